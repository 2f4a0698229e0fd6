// A new mail as the system hands it to the desktop's mail program: recipients, subject, body and
// the files to attach.
#pragma once

#include "export/ExportFile.h"

#include <QList>
#include <QString>
#include <QStringList>

struct MailDraft
{
    QStringList recipients;
    QString subject;
    QString body;
    QList<ExportFile> attachments;

    bool operator==(const MailDraft&) const = default;
};
