// Whether this machine can open a new mail with attachments (through xdg-email), asked once per run.
#pragma once

namespace MailComposing {

bool isAvailable();

} // namespace MailComposing
