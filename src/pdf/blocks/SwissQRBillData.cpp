// Whether a document ends with a Swiss QR bill, and its data.
#include "pdf/blocks/SwissQRBillData.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Reminder.h"
#include "numbering/vocabulary/DocumentType.h"
#include "payments/DocumentPaymentState.h"
#include "pdf/blocks/SwissQRAccount.h"
#include "tax/CompanyCountry.h"
#include "tax/Money.h"

namespace {

// Decides whether an invoice or reminder gets a Swiss QR bill and builds its data. Both entry
// points first sort out documents that need no bill and return an empty optional as success; what
// remains goes to billOf, where a missing payload becomes a failure the document can print. A
// reminder reuses its invoice's payload with another amount and message, then replaces the payer
// where its own address allows.
bool isSwiss(const CompanyProfile& company)
{
    return CompanyCountry::fromStored(company.country()) == CompanyCountry::switzerland;
}

Result<std::optional<SwissQRBillData>, SwissQRBillData::Failure> billOf(const Invoice& invoice,
    const CompanyProfile& company, std::optional<double> amount, const std::optional<QString>& message)
{
    if (const std::optional<SwissQRPayload> payload = SwissQRPayload::fromInvoice(invoice, company, amount, message))
        return std::optional<SwissQRBillData>(SwissQRBillData { *payload, invoice.documentLanguage() });
    // The payload is missing for one of two reasons, so the account lookup is repeated here to
    // tell them apart. With an account present, the creditor's name, postal code or town must have
    // come out empty.
    if (!SwissQRAccount::preferred(company))
        return SwissQRBillData::Failure::noAccount;
    return SwissQRBillData::Failure::incompleteAddress;
}

} // namespace

QString SwissQRBillData::description(Failure failure, std::optional<DocumentLanguage> language)
{
    switch (failure) {
    case Failure::noAccount:
        return DocumentLanguage::localizedString(QStringLiteral("pdf.swissQR.noAccount"), language);
    case Failure::incompleteAddress:
        break;
    }
    return DocumentLanguage::localizedString(QStringLiteral("pdf.swissQR.incompleteAddress"), language);
}

Result<std::optional<SwissQRBillData>, SwissQRBillData::Failure> SwissQRBillData::forInvoice(
    const Invoice& invoice, const CompanyProfile& company)
{
    // An empty optional inside a successful result: no bill is due, which callers must keep apart
    // from a Failure.
    const std::optional<SwissQRBillData> none;
    if (!isSwiss(company))
        return none;
    const DocumentType type = invoice.documentType();
    if (type != DocumentType::standard && type != DocumentType::deposit && type != DocumentType::finalInvoice)
        return none;
    if (DocumentPaymentState::forInvoice(invoice, EInvoiceAmounts::forInvoice(invoice)).isSettled)
        return none;
    const double due = SwissQRPayload::amountDue(invoice);
    // The rounded value serves this test alone. The unrounded amount goes on to the payload, which
    // rounds when it prints.
    if (!(Money::roundedToCents(due) > 0))
        return none;
    return billOf(invoice, company, due, std::nullopt);
}

Result<std::optional<SwissQRBillData>, SwissQRBillData::Failure> SwissQRBillData::forReminder(
    const Reminder& reminder, const CompanyProfile& company)
{
    const Invoice* invoice = reminder.invoice();
    if (!isSwiss(company) || !invoice)
        return std::optional<SwissQRBillData>();
    // The message replaces the invoice's remittance text. A QR reference still derives from the
    // invoice, so the reminder's payment carries the same one.
    const QString message = reminder.title(invoice->documentLanguage()) + QLatin1Char(' ') + invoice->invoiceNumber();
    Result<std::optional<SwissQRBillData>, Failure> bill = billOf(*invoice, company, reminder.totalAmount(), message);
    // The payer is the letter's addressee, as its address field names them; the invoice's client
    // serves when the letter's address does not make one.
    if (bill && *bill) {
        // A reference into the result, so setDebtor changes the bill that is returned. Without a
        // usable letter address the payer found by fromInvoice stays.
        SwissQRPayload& payload = (*bill)->payload;
        if (const std::optional<SwissQRPayload::Debtor> debtor = SwissQRPayload::Debtor::fromAddress(
                reminder.clientNameSnapshot(), reminder.clientAddressSnapshot(), invoice->client(),
                payload.creditorCountry))
            payload.setDebtor(*debtor);
    }
    return bill;
}

DocumentLanguage SwissQRBillData::labelLanguage(
    std::optional<DocumentLanguage> language, const QStringList& preferredLocalizations)
{
    if (language)
        return *language;
    for (const QString& localization : preferredLocalizations) {
        if (const std::optional<DocumentLanguage> match = DocumentLanguage::fromRawValue(localization.left(2)))
            return *match;
    }
    return DocumentLanguage::german;
}
