// The kinds of files the system hands out, read from a MIME type, with the save panel's filter and
// the file extension of each.
#pragma once

#include <QString>

enum class ExportContentType : quint8 {
    pdf,
    xml,
    jpeg,
    png,
    commaSeparatedText,
    spreadsheetML,
    openDocumentSpreadsheet,
    data,
};

namespace ExportContentTypes {

// The content type of an attachment by its MIME type (case and parameters ignored); any type the
// table does not know is generic data.
ExportContentType fromMIMEType(const QString& mimeType);
// The MIME type written for the content type; generic data is "application/octet-stream".
QString mimeType(ExportContentType type);
// The save panel's filter, such as "PDF-Dokumente (*.pdf)"; generic data allows every file.
QString fileFilter(ExportContentType type);
// The extension without dot ("pdf", "xml", …); empty for generic data.
QString suffix(ExportContentType type);

} // namespace ExportContentTypes
