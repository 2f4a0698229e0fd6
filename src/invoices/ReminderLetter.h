// The letter of a reminder: drawn once with the company's design, stored with the reminder and
// handed over from then on as stored, so that a mail or an export later shows the letter the
// client received.
#pragma once

#include "payments/reminders/ReminderService.h"

#include "store/Result.h"

#include <QByteArray>

#include <optional>

class CompanyProfile;
class Invoice;
class ObjectContext;
class Reminder;

namespace ReminderLetter {

// The stored letter; when none is stored, the letter drawn now, stored and saved. A failed drawing
// or save leaves the reminder as it was and returns the error.
Result<QByteArray> stored(Reminder& reminder, const CompanyProfile& company);

struct Created
{
    Reminder* reminder = nullptr;
    // The letter, stored with the reminder; none when it could not be drawn or saved (it is drawn
    // again the first time the reminder is mailed or exported).
    std::optional<QByteArray> letter;
};

// Numbers, fills and saves the reminder, then draws its letter and saves it with the reminder.
// Fails, with nothing created, when the reminder cannot be saved.
Result<Created> create(
    Invoice& invoice, const CompanyProfile& company, const ReminderService::Request& request, ObjectContext& context);

} // namespace ReminderLetter
