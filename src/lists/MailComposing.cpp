// Whether this machine can open a new mail with attachments.
#include "lists/MailComposing.h"

#include <QStandardPaths>

namespace MailComposing {

bool isAvailable()
{
    static const bool available = !QStandardPaths::findExecutable(QStringLiteral("xdg-email")).isEmpty();
    return available;
}

} // namespace MailComposing
