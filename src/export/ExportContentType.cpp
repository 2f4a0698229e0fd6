// Content types of exported files.
#include "export/ExportContentType.h"

#include "store/LocalizedStrings.h"

namespace ExportContentTypes {

ExportContentType fromMIMEType(const QString& mimeType)
{
    const QString type = mimeType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (type == QLatin1String("application/pdf"))
        return ExportContentType::pdf;
    if (type == QLatin1String("image/jpeg"))
        return ExportContentType::jpeg;
    if (type == QLatin1String("image/png"))
        return ExportContentType::png;
    if (type == QLatin1String("text/csv"))
        return ExportContentType::commaSeparatedText;
    if (type == QLatin1String("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"))
        return ExportContentType::spreadsheetML;
    if (type == QLatin1String("application/vnd.oasis.opendocument.spreadsheet"))
        return ExportContentType::openDocumentSpreadsheet;
    if (type == QLatin1String("application/xml") || type == QLatin1String("text/xml"))
        return ExportContentType::xml;
    return ExportContentType::data;
}

QString mimeType(ExportContentType type)
{
    switch (type) {
    case ExportContentType::pdf: return QStringLiteral("application/pdf");
    case ExportContentType::xml: return QStringLiteral("application/xml");
    case ExportContentType::jpeg: return QStringLiteral("image/jpeg");
    case ExportContentType::png: return QStringLiteral("image/png");
    case ExportContentType::commaSeparatedText: return QStringLiteral("text/csv");
    case ExportContentType::spreadsheetML:
        return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    case ExportContentType::openDocumentSpreadsheet:
        return QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");
    case ExportContentType::data: break;
    }
    return QStringLiteral("application/octet-stream");
}

QString suffix(ExportContentType type)
{
    switch (type) {
    case ExportContentType::pdf: return QStringLiteral("pdf");
    case ExportContentType::xml: return QStringLiteral("xml");
    case ExportContentType::jpeg: return QStringLiteral("jpg");
    case ExportContentType::png: return QStringLiteral("png");
    case ExportContentType::commaSeparatedText: return QStringLiteral("csv");
    case ExportContentType::spreadsheetML: return QStringLiteral("xlsx");
    case ExportContentType::openDocumentSpreadsheet: return QStringLiteral("ods");
    case ExportContentType::data: break;
    }
    return QString();
}

QString fileFilter(ExportContentType type)
{
    const auto filter = [](const char* name, const char* patterns) {
        return LocalizedStrings::text(QString::fromUtf8(name)) + QStringLiteral(" (") + QLatin1String(patterns)
            + QLatin1Char(')');
    };
    switch (type) {
    case ExportContentType::pdf: return filter("PDF-Dokumente", "*.pdf");
    case ExportContentType::xml: return filter("XML-Dateien", "*.xml");
    case ExportContentType::jpeg: return filter("JPEG-Bilder", "*.jpg *.jpeg");
    case ExportContentType::png: return filter("PNG-Bilder", "*.png");
    case ExportContentType::commaSeparatedText: return filter("CSV-Dateien", "*.csv");
    case ExportContentType::spreadsheetML:
    case ExportContentType::openDocumentSpreadsheet: return filter("Tabellen", "*.xlsx *.ods");
    case ExportContentType::data: break;
    }
    return filter("Alle Dateien", "*");
}

} // namespace ExportContentTypes
