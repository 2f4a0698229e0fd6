// Every dotted text key the code asks for has its text: in the German string table, or, for a
// document text, in each document language.
#include "numbering/vocabulary/DocumentTextTable.h"
#include "store/LocalizedStrings.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Keys passed as literals to the lookups (text, format, plural and the files' own wrappers).
QMap<QString, QString> dottedKeysInSources()
{
    static const QRegularExpression call(
        QStringLiteral(R"re(\b(?:text|format|plural|localizedString)\(\s*(?:QStringLiteral\(\s*)?"((?:[^"\\]|\\.)+)")re"));
    static const QRegularExpression dotted(QStringLiteral(R"re(^[a-z][A-Za-z0-9]*(\.[A-Za-z0-9]+)+( %(@|lld|d))*$)re"));
    QMap<QString, QString> keys;
    QDirIterator files(QStringLiteral(TALLWICK_SOURCE_DIR "/src"), { QStringLiteral("*.cpp") }, QDir::Files,
        QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The feedback package carries its texts compiled in and looks them up in its own table.
        if (path.contains(QStringLiteral("/src/Pellaro/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        auto it = call.globalMatch(source);
        while (it.hasNext()) {
            const QString key = it.next().captured(1);
            if (dotted.match(key).hasMatch())
                keys.insert(key, path.mid(path.indexOf(QStringLiteral("/src/")) + 1));
        }
    }
    return keys;
}

TEST(TextKeysTest, everyKeyTheCodeUsesHasItsTextInEveryLanguageItIsShownIn)
{
    const QMap<QString, QString> used = dottedKeysInSources();
    ASSERT_GT(used.size(), 300);
    const QStringList germanKeys = LocalizedStrings::keys(QStringLiteral("de"));
    const QSet<QString> german(germanKeys.cbegin(), germanKeys.cend());
    const DocumentTextTable& documents = DocumentTextTable::shared();
    for (auto it = used.cbegin(); it != used.cend(); ++it) {
        const QString& key = it.key();
        const std::string where = key.toStdString() + " (" + it.value().toStdString() + ")";
        if (german.contains(key))
            continue;
        ASSERT_TRUE(documents.contains(key)) << "no text at all: " << where;
        for (const DocumentLanguage language : { DocumentLanguage::german, DocumentLanguage::english,
                 DocumentLanguage::french, DocumentLanguage::polish }) {
            EXPECT_NE(documents.text(key, language), key) << where << " in " << language.rawValue().toStdString();
        }
        documents.text(key, DocumentLanguage::dutch);
        EXPECT_FALSE(documents.missingDutchKeys().contains(key)) << where << " in nl";
    }
}

} // namespace
