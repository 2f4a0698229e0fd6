// The listed reminders and the reminder mail.
#include "payments/reminders/ReminderMail.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "model/Reminder.h"
#include "numbering/DocumentPlaceholders.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "numbering/vocabulary/DocumentPlaceholderContext.h"

#include <algorithm>

namespace ReminderMail {

// Orders an invoice's reminders for display and puts together the mail for one of them. A draft is
// only a set of values; nothing is sent or stored here. Its language comes from the reminder's own
// invoice where there is one, and the passed invoice fills the gaps.
QList<Reminder*> listed(const Invoice& invoice)
{
    QList<Reminder*> reminders = invoice.sortedReminders();
    // std::sort could shuffle reminders of equal level and lose the date order.
    std::stable_sort(reminders.begin(), reminders.end(),
        [](const Reminder* a, const Reminder* b) { return a->level() < b->level(); });
    return reminders;
}

QString fileName(const Reminder& reminder)
{
    return reminder.reminderNumber() + QStringLiteral(".pdf");
}

Draft draft(const Reminder& reminder, const Invoice& fallbackInvoice)
{
    const Invoice* owner = reminder.invoice() ? reminder.invoice() : &fallbackInvoice;
    const std::optional<DocumentLanguage> language = DocumentPlaceholders::language(owner->languageCodeSnapshot());
    // The client falls back separately from the invoice: an owner without a client takes the
    // passed invoice's client but keeps its own language. The client can still be null, and the
    // mail then has no recipients.
    const Client* client = owner->client() ? owner->client() : fallbackInvoice.client();
    const QString greeting = DocumentPlaceholderContext::greeting(DocumentPlaceholders::recipient(client), language);

    Draft mail;
    mail.subject = DocumentLanguage::localizedFormat(
        QStringLiteral("email_reminder_subject"), language, { reminder.title(language), reminder.invoiceNumber() });
    // Only level 1 gets the reminder text; every other level uses the Mahnung text.
    const QString bodyKey
        = reminder.level() == 1 ? QStringLiteral("email_reminder_body") : QStringLiteral("email_mahnung_body");
    mail.body = DocumentLanguage::localizedFormat(bodyKey, language, { greeting, reminder.invoiceNumber() });
    mail.recipients = client ? client->emailRecipients() : QStringList();
    mail.attachmentName = fileName(reminder);
    return mail;
}

} // namespace ReminderMail
