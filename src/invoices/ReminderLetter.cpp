// Drawing a reminder's letter once and keeping it.
#include "invoices/ReminderLetter.h"

#include "model/Reminder.h"
#include "pdf/render/PDFGenerator.h"
#include "store/ObjectContext.h"

namespace ReminderLetter {

// Hands out a reminder's letter from its stored bytes and draws it only when those are missing or
// empty. A new drawing is set on the reminder and saved at once. Creating a reminder runs through
// the same path, after the service has made the record.
Result<QByteArray> stored(Reminder& reminder, const CompanyProfile& company)
{
    if (const std::optional<QByteArray> letter = reminder.pdfData(); letter && !letter->isEmpty())
        return *letter;
    const Result<QByteArray> drawn = PDFGenerator::forCompany(company).makeReminderPDF(reminder);
    if (!drawn)
        return drawn.error();
    ObjectContext* context = reminder.managedObjectContext();
    // Without a context nothing can be saved, so the drawing is returned without being set.
    if (!context)
        return drawn;
    // Taken before the letter is set, because a failed save rolls back to it.
    const ChangeSnapshot before = context->changeSnapshot();
    reminder.setPdfData(drawn.value());
    const Status saved = context->saveIfChanged();
    if (!saved) {
        context->rollBack(before);
        return saved.error();
    }
    return drawn;
}

Result<Created> create(
    Invoice& invoice, const CompanyProfile& company, const ReminderService::Request& request, ObjectContext& context)
{
    const Result<Reminder*> made = ReminderService(context).createReminder(invoice, company, request);
    if (!made)
        return made.error();
    Created created;
    created.reminder = made.value();
    // A failed letter is no error here: the reminder already exists and is returned without one.
    if (const Result<QByteArray> letter = stored(*created.reminder, company))
        created.letter = letter.value();
    return created;
}

} // namespace ReminderLetter
