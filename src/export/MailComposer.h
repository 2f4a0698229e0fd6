// Opening a new mail in the desktop's mail program through xdg-email: the attachments are written
// to a private folder of their own, the arguments are passed one by one, never through a shell.
#pragma once

#include "export/MailDraft.h"
#include "store/Result.h"

#include <QString>
#include <QStringList>

#include <optional>

class MailComposer
{
public:
    MailComposer() = delete;

    // Whether xdg-email is on the PATH; looked up once for the life of the process.
    static bool canComposeMail();
    // Tests fix the answer; none returns to the lookup.
    static void overrideCanComposeMail(std::optional<bool> value);

    // The xdg-email arguments of a draft whose attachments were written to the given paths.
    static QStringList arguments(const MailDraft& draft, const QStringList& attachmentPaths);

    // Writes the attachments and starts the mail program; the failure says in German what went wrong.
    static Status compose(const MailDraft& draft);
};
