// The application's string tables.
#include "store/LocalizedStrings.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QRegularExpression>

namespace LocalizedStrings {

namespace {

const QStringList supportedLanguages = {QStringLiteral("de"), QStringLiteral("en"), QStringLiteral("fr"),
                                        QStringLiteral("pl")};

QMutex mutex;
QString overriddenLanguage;

const QHash<QString, QString> &table(const QString &language)
{
    static QHash<QString, QHash<QString, QString>> tables;
    static QMutex tablesMutex;
    QMutexLocker locker(&tablesMutex);
    auto it = tables.find(language);
    if (it == tables.end()) {
        // Each subsystem keeps its own table file per language: strings/<language>/<folder>.json.
        QHash<QString, QString> entries;
        const QDir folder(QStringLiteral(":/strings/%1").arg(language));
        for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
            for (auto entry = object.begin(); entry != object.end(); ++entry)
                entries.insert(entry.key(), entry.value().toString());
        }
        it = tables.insert(language, entries);
    }
    return *it;
}

} // namespace

QString interfaceLanguage()
{
    {
        QMutexLocker locker(&mutex);
        if (!overriddenLanguage.isEmpty())
            return overriddenLanguage;
    }
    for (const QString &preferred : QLocale().uiLanguages()) {
        const QString language = preferred.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
        if (supportedLanguages.contains(language))
            return language;
    }
    return QStringLiteral("de");
}

void setInterfaceLanguage(const QString &language)
{
    QMutexLocker locker(&mutex);
    overriddenLanguage = supportedLanguages.contains(language) ? language : QString();
}

QString text(const QString &key, const QString &language)
{
    const auto &entries = table(language);
    auto it = entries.constFind(key);
    if (it != entries.cend())
        return *it;
    const auto &german = table(QStringLiteral("de"));
    it = german.constFind(key);
    return it != german.cend() ? *it : key;
}

QString text(const QString &key)
{
    return text(key, interfaceLanguage());
}

QString format(const QString &key, const QVariantList &arguments)
{
    return fill(text(key), arguments);
}

QString fill(const QString &pattern, const QVariantList &arguments)
{
    static const QRegularExpression placeholder(QStringLiteral("%(@|lld|ld|d|[1-9])"));
    QString result;
    qsizetype last = 0;
    int next = 0;
    auto it = placeholder.globalMatch(pattern);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(pattern).mid(last, match.capturedStart() - last);
        const QString kind = match.captured(1);
        const int index = kind.front().isDigit() ? kind.toInt() - 1 : next++;
        result += index < arguments.size() ? arguments.at(index).toString() : match.captured(0);
        last = match.capturedEnd();
    }
    result += QStringView(pattern).mid(last);
    return result;
}

} // namespace LocalizedStrings
