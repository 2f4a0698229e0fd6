// Files handed out by exports.
#include "export/ExportFile.h"

// The MIME type and the content type both come from one enum value, so a caller cannot pass a pair
// that disagrees.
ExportFile ExportFile::pdf(QByteArray data, QString fileName)
{
    return { std::move(data), std::move(fileName), ExportContentTypes::mimeType(ExportContentType::pdf),
        ExportContentType::pdf };
}

ExportFile ExportFile::xml(QByteArray data, QString fileName)
{
    return { std::move(data), std::move(fileName), ExportContentTypes::mimeType(ExportContentType::xml),
        ExportContentType::xml };
}

ExportFile ExportFile::attachment(QByteArray data, QString fileName, QString mimeType)
{
    // Must run before the return below moves the string away. An unknown type becomes generic
    // data, while the given MIME type is kept.
    const ExportContentType type = ExportContentTypes::fromMIMEType(mimeType);
    return { std::move(data), std::move(fileName), std::move(mimeType), type };
}
