// One file handed out by an export, a print or a mail: its bytes, the suggested name, its MIME type
// and its content type.
#pragma once

#include "export/ExportContentType.h"

#include <QByteArray>
#include <QString>

struct ExportFile
{
    QByteArray data;
    // The suggested name with its extension; made safe before it reaches a folder.
    QString fileName;
    QString mimeType;
    ExportContentType contentType = ExportContentType::data;

    bool operator==(const ExportFile&) const = default;

    static ExportFile pdf(QByteArray data, QString fileName);
    static ExportFile xml(QByteArray data, QString fileName);
    // An attachment of a document: the content type follows its MIME type.
    static ExportFile attachment(QByteArray data, QString fileName, QString mimeType);
};
