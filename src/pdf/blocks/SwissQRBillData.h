// Whether an invoice or a reminder ends with a Swiss QR bill, and the bill's payload and label
// language when it does.
#pragma once

#include "numbering/vocabulary/DocumentLanguage.h"
#include "pdf/blocks/SwissQRPayload.h"
#include "store/Result.h"

#include <QStringList>

#include <optional>

class CompanyProfile;
class Invoice;
class Reminder;

struct SwissQRBillData
{
    // Why a document that is due a bill cannot have one: the document must tell its reader.
    enum class Failure { noAccount, incompleteAddress };
    // The sentence the document prints in its own language (the preview's language without one);
    // the issue confirmation asks for it in German.
    static QString description(Failure failure, std::optional<DocumentLanguage> language);

    SwissQRPayload payload;
    // The invoice's document language; none lets the labels follow the application's language.
    std::optional<DocumentLanguage> language;

    bool operator==(const SwissQRBillData&) const = default;

    // No bill (and no failure) unless the company is Swiss, the document is a standard, deposit or
    // final invoice that is not settled and more than half a cent is due.
    static Result<std::optional<SwissQRBillData>, Failure> forInvoice(
        const Invoice& invoice, const CompanyProfile& company);
    // The bill of a Swiss company's reminder: its total and the reminder's title with the invoice
    // number as message. No bill without the reminder's invoice.
    static Result<std::optional<SwissQRBillData>, Failure> forReminder(
        const Reminder& reminder, const CompanyProfile& company);

    // The language of the labels: the document's, else the first of the preferred localizations
    // ("de_CH", "fr", …) that names one of the five document languages, else German.
    static DocumentLanguage labelLanguage(
        std::optional<DocumentLanguage> language, const QStringList& preferredLocalizations);
};
