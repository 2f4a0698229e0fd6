// The entity Reminder.
#include "model/Reminder.h"

#include "model/Invoice.h"

#include "tax/ReminderRules.h"

#include <QDateTime>

#include <algorithm>

#define TW_CLASS Reminder
TALLWICK_DEFINE_ENTITY(Reminder, TALLWICK_REMINDER_PROPERTIES,
    .recordName(QStringLiteral("Die Mahnung"))
    .dateOnly({QStringLiteral("reminderDate"), QStringLiteral("newDueDate"),
               QStringLiteral("interestStartDate")}))
#undef TW_CLASS

void Reminder::awakeFromInsert()
{
    setReminderNumber(QString());
    setLevel(1);
    setReminderDate(Date::now());
    setNewDueDate(Date::now().addingDays(14));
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

QString Reminder::title(std::optional<DocumentLanguage> language) const
{
    if (level() == 1)
        return DocumentLanguage::localizedString(QStringLiteral("Zahlungserinnerung"), language);
    return DocumentLanguage::localizedFormat(QStringLiteral("%lld. Mahnung"), language, { qlonglong(level()) - 1 });
}

bool Reminder::isDutchCollectionNotice(const CompanyProfile *company) const
{
    const Invoice *owner = invoice();
    if (!owner)
        return false;
    // The rules name the reminder by its place among the invoice's reminders in their date order,
    // the order in which the rules' input lists them (the relationship itself has none).
    const QList<Reminder *> siblings = owner->sortedReminders();
    const auto self = std::find(siblings.cbegin(), siblings.cend(), this);
    if (self == siblings.cend())
        return false;
    return ReminderRules::isDutchCollectionNotice(owner->reminderRulesInput(company), self - siblings.cbegin());
}
