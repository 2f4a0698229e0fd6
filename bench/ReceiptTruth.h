// The truth of a receipt photo of the development set: its merchant, day and total from its file name
// (`MERCHANT_DDMMYYYY[_ITEMS]_TOTALCENTS[_B].jpg`), and the reference reading that lies beside it
// (`*_blocks.json`: a strong recogniser's lines and words with geometry). The receipt benchmark judges the
// intake against them; the case writer writes them into a receipt case's expected fields.
#pragma once

#include "Murello/TextPage.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>

#include <optional>

namespace ReceiptTruth {

struct Truth
{
    QString merchant;
    QDate date;
    qint64 cents = 0;
};

inline std::optional<Truth> truthOf(const QString &fileName)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([a-z]+)_(\\d{2})(\\d{2})(\\d{4})(?:_\\d+)?_(\\d+)(?:_B)?\\.[a-z]+$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    if (!match.hasMatch())
        return std::nullopt;
    return Truth { match.captured(1),
        QDate(match.captured(4).toInt(), match.captured(3).toInt(), match.captured(2).toInt()),
        match.captured(5).toLongLong() };
}

inline QString folded(const QString &text)
{
    QString result;
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 0x300)
            result += c.toLower();
    }
    return result;
}

// The reference reading: its words (for recall) and a page of them with line groups (for the analysis).
struct Reference
{
    // In reading order, grouped by their lines.
    QList<Murello::TextWord> words;
    // The words it reads with at least 90 % confidence: its mirrored readings of print showing through from
    // the back and of logos fall below, and a reading that drops those is not worse for it.
    QList<Murello::TextWord> sureWords;
    Murello::TextPage page;
};

inline Reference referenceOf(const QString &jsonPath, double aspectRatio)
{
    Reference reference;
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly))
        return reference;
    const QJsonArray blocks = QJsonDocument::fromJson(file.readAll()).array();
    QHash<QString, int64_t> lineOfWord;
    int64_t line = 0;
    for (const QJsonValue &value : blocks) {
        const QJsonObject block = value.toObject();
        if (block.value(QStringLiteral("BlockType")).toString() != QStringLiteral("LINE"))
            continue;
        for (const QJsonValue &relation : block.value(QStringLiteral("Relationships")).toArray()) {
            for (const QJsonValue &id : relation.toObject().value(QStringLiteral("Ids")).toArray())
                lineOfWord.insert(id.toString(), line);
        }
        ++line;
    }
    reference.page.source = Murello::ReceiptTextSource::ocr;
    reference.page.aspectRatio = aspectRatio;
    for (const QJsonValue &value : blocks) {
        const QJsonObject block = value.toObject();
        if (block.value(QStringLiteral("BlockType")).toString() != QStringLiteral("WORD"))
            continue;
        const QString text = block.value(QStringLiteral("Text")).toString();
        const QJsonObject box
            = block.value(QStringLiteral("Geometry")).toObject().value(QStringLiteral("BoundingBox")).toObject();
        reference.page.words.append(Murello::TextWord { text,
            Murello::Rect { box.value(QStringLiteral("Left")).toDouble(), box.value(QStringLiteral("Top")).toDouble(),
                box.value(QStringLiteral("Width")).toDouble(), box.value(QStringLiteral("Height")).toDouble() },
            float(block.value(QStringLiteral("Confidence")).toDouble() / 100.0),
            lineOfWord.value(block.value(QStringLiteral("Id")).toString(), -1) });
        reference.words.append(reference.page.words.last());
        if (block.value(QStringLiteral("Confidence")).toDouble() >= 90)
            reference.sureWords.append(reference.page.words.last());
    }
    return reference;
}

} // namespace ReceiptTruth
