// Sending a generated PDF by mail: the desktop's mail program (xdg-email) opens a new message with
// the PDF attached, written to a temporary file under the name the document suggests.
#pragma once

#include "store/Result.h"

#include <QByteArray>
#include <QString>

class PDFMailComposer
{
public:
    PDFMailComposer() = delete;

    // Whether the desktop offers a mail program; looked up once for the life of the process.
    static bool canComposeMail();
    // The folder of the temporary attachments under the system's temporary folder; emptied at start.
    static QString attachmentFolderName() { return QStringLiteral("MailAttachments"); }
    // The file name made safe for one folder: no path separators, no leading dots, ".pdf" when it
    // carries no extension.
    static QString safeFileName(const QString& fileName);

    // Writes the bytes and opens the message; the failure says what went wrong in German.
    static Status composeWithAttachment(const QByteArray& pdf, const QString& fileName);
};
