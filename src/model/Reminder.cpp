// The entity Reminder.
#include "model/Reminder.h"

#include "model/Invoice.h"

#include "tax/ReminderRules.h"

#include <QDateTime>

#include <algorithm>

#define TW_CLASS Reminder
TALLWICK_DEFINE_ENTITY(Reminder, TALLWICK_REMINDER_PROPERTIES)
#undef TW_CLASS

void Reminder::awakeFromInsert()
{
    setReminderNumber(QString());
    setLevel(1);
    setReminderDate(Date::now());
    setNewDueDate(Date::fromDateTime(QDateTime::currentDateTime().addDays(14)));
    setFeeAmount(0);
    setInterestRate(0);
    setInterestAmount(0);
    setInvoiceNumber(QString());
    setClientNameSnapshot(QString());
    setClientAddressSnapshot(QString());
    setOriginalAmount(0);
    setTotalAmount(0);
    setNumberNeedsConfirmation(false);
    setCreatedAt(Date::now());
}

bool Reminder::isDutchCollectionNotice(const CompanyProfile *company) const
{
    const Invoice *owner = invoice();
    if (!owner)
        return false;
    // The rules name the reminder by its place among the invoice's reminders.
    const QList<Reminder *> siblings = owner->reminders();
    const auto self = std::find(siblings.cbegin(), siblings.cend(), this);
    if (self == siblings.cend())
        return false;
    return ReminderRules::isDutchCollectionNotice(owner->reminderRulesInput(company), self - siblings.cbegin());
}
