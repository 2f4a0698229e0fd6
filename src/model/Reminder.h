// The entity Reminder: one reminder letter of an invoice, with fee and interest.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/ManagedObject.h"

#include <optional>

class CompanyProfile;
class Invoice;

#define TALLWICK_REMINDER_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(Text, reminderNumber, ReminderNumber) \
    ATTR(Bool, numberNeedsConfirmation, NumberNeedsConfirmation) \
    ATTR(Int32, level, Level) \
    ATTR(DateTime, reminderDate, ReminderDate) \
    ATTR(DateTime, newDueDate, NewDueDate) \
    ATTR(Double, feeAmount, FeeAmount) \
    ATTR(Double, interestRate, InterestRate) \
    ATTR(Double, interestAmount, InterestAmount) \
    ATTR(OptDate, interestStartDate, InterestStartDate) \
    ATTR(Data, interestSegmentsJSON, InterestSegmentsJSON) \
    ATTR(Text, invoiceNumber, InvoiceNumber) \
    ATTR(Text, clientNameSnapshot, ClientNameSnapshot) \
    ATTR(Text, clientAddressSnapshot, ClientAddressSnapshot) \
    ATTR(Double, originalAmount, OriginalAmount) \
    ATTR(Double, totalAmount, TotalAmount) \
    ATTR(OptText, notes, Notes) \
    TO_ONE(invoice, Invoice, Invoice, reminders, Nullify) \
    ATTR(LargeData, pdfData, PdfData) \
    ATTR(DateTime, createdAt, CreatedAt)

class Reminder : public ManagedObject
{
    TALLWICK_ENTITY(Reminder, TALLWICK_REMINDER_PROPERTIES)

public:
    // The heading of the letter in the document language: "Zahlungserinnerung" for level 1, then
    // "1. Mahnung", "2. Mahnung", … Without a language, the interface's string tables answer.
    QString title(std::optional<DocumentLanguage> language) const;

    // Whether the reminder is the Dutch notice after which statutory collection costs are due: no
    // fee, at least 15 days to pay, after an expired earlier reminder, no earlier reminder with a fee.
    bool isDutchCollectionNotice(const CompanyProfile *company) const;

protected:
    void awakeFromInsert() override;
};
