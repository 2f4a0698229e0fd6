// The entity Reminder.
#include "model/Reminder.h"

#include "model/Invoice.h"

#include <QDateTime>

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
