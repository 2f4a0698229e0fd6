// A supporting file of an invoice.
#include "model/InvoiceAttachment.h"

#include "store/LocalizedStrings.h"

#include <QMimeDatabase>

// Maps between a file kind and its MIME code, extension and database type, and cleans the names an
// attachment is shown under. The MIME code is the link: an attachment stores the code, and its
// kind is worked out from it on demand, which then decides the fallback extension and whether a
// preview is possible.
const QList<InvoiceAttachment::Kind>& InvoiceAttachment::Kind::allCases()
{
    // A kind missing from this list is not recognised by fromMimeCode, which searches nothing
    // else.
    static const QList<Kind> cases = { pdf, jpeg, png, csv, xlsx, ods };
    return cases;
}

std::optional<InvoiceAttachment::Kind> InvoiceAttachment::Kind::fromMimeCode(QStringView mimeCode)
{
    for (Kind kind : allCases()) {
        if (mimeCode == kind.mimeCode())
            return kind;
    }
    return std::nullopt;
}

QString InvoiceAttachment::Kind::mimeCode() const
{
    switch (m_value) {
    case pdf:
        return QStringLiteral("application/pdf");
    case jpeg:
        return QStringLiteral("image/jpeg");
    case png:
        return QStringLiteral("image/png");
    case csv:
        return QStringLiteral("text/csv");
    case xlsx:
        return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    case ods:
        return QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");
    }
    // Reached only by a value outside the enumeration.
    return QStringLiteral("application/pdf");
}

QString InvoiceAttachment::Kind::fileExtension() const
{
    switch (m_value) {
    case pdf:
        return QStringLiteral("pdf");
    case jpeg:
        return QStringLiteral("jpg");
    case png:
        return QStringLiteral("png");
    case csv:
        return QStringLiteral("csv");
    case xlsx:
        return QStringLiteral("xlsx");
    case ods:
        return QStringLiteral("ods");
    }
    return QStringLiteral("pdf");
}

QMimeType InvoiceAttachment::Kind::utType() const
{
    const QMimeDatabase database;
    const QMimeType type = database.mimeTypeForName(mimeCode());
    // Only the two spreadsheet kinds have a substitute; an unknown csv, for instance, is returned
    // as an invalid type.
    if (type.isValid() || (m_value != xlsx && m_value != ods))
        return type;
    return database.mimeTypeForName(QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"));
}

QString InvoiceAttachment::fileExtension() const
{
    const QString lastComponent = fileName.section(QLatin1Char('/'), -1);
    // The last dot counts, so "report.tar.gz" gives "gz", while "report." has nothing after its
    // dot and falls back to the kind.
    const qsizetype dot = lastComponent.lastIndexOf(QLatin1Char('.'));
    // A leading dot names a hidden file, not an extension.
    if (dot > 0 && dot + 1 < lastComponent.size())
        return lastComponent.mid(dot + 1);
    if (const std::optional<Kind> known = kind())
        return known->fileExtension();
    return {};
}

bool InvoiceAttachment::isPreviewable() const
{
    const std::optional<Kind> known = kind();
    return known && (*known == Kind::pdf || *known == Kind::jpeg || *known == Kind::png);
}

QString InvoiceAttachment::sanitizedName(const QString& name)
{
    QString text = name;
    for (QChar& c : text) {
        if (c == u'/' || c == u':' || c == u'\\')
            c = u'-';
    }
    // Trimming follows the removal because a dropped character can expose blanks at the ends, and
    // the dots come last: " .env" becomes "env".
    text = removingControlCharacters(text).trimmed();
    while (text.startsWith(QLatin1Char('.')))
        text.remove(0, 1);
    if (text.isEmpty())
        return LocalizedStrings::text(QStringLiteral("attachment.defaultName"));
    return text;
}

QString removingControlCharacters(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is classified as one code point; looked at singly, its halves would
        // hide a format character above U+FFFF.
        const char32_t code = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
            ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
            : char32_t(text.at(i).unicode());
        const qsizetype length = code > 0xFFFF ? 2 : 1;
        const QChar::Category category = QChar::category(code);
        // Tabs and line breaks are control characters too and leave no blank behind: "a", line
        // break, "b" becomes "ab".
        if (category != QChar::Other_Control && category != QChar::Other_Format)
            result.append(QStringView(text).mid(i, length));
        i += length - 1;
    }
    return result;
}
