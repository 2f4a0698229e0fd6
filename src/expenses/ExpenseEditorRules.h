// The small rules of the expense editor that need no widget: the number label of a document kind,
// the currencies offered, the note under the paid switch, the service dates the "Leistungsdatum" chip
// fills in, and the company's own identity that receipt recognition tells from the seller's.
#pragma once

#include "company/ExpenseDocumentKind.h"
#include "company/ExpensePaymentMethod.h"
#include "receipts/ReceiptRecognition.h"
#include "store/Date.h"

#include <QString>
#include <QStringList>

#include <optional>

class CompanyProfile;

namespace ExpenseEditorRules {

// "Rechnungsnummer" for an invoice or credit note, "Belegnummer" for a receipt or own receipt.
QString numberLabel(ExpenseDocumentKind kind);

// The base currency, then the usual currencies, then the current code trimmed and upper-cased; empty codes
// skipped, each code once at its first place.
QStringList currencyChoices(const QString& baseCurrencyCode, const QString& currentCode);
// "USD · US-Dollar": the code and the currency's name in the language (the code again when the
// locale data has no name for it).
QString currencyChoiceTitle(const QString& code, const QString& language);

// The subtitle of the paid switch: for a paid expense whose paid day lies after today, the scheduled
// debit (direct debit) or the scheduled payment with the day as dd.MM.yyyy; none otherwise.
std::optional<QString> paymentNote(
    bool isPaid, const Date& paidDate, const std::optional<ExpensePaymentMethod>& method, const Date& now);

// The service data the "Leistungsdatum" chip proposes from the document date: the date itself, and the
// period from the first of its month to the date.
struct ServiceProposal
{
    Date date;
    Date periodStart;
    Date periodEnd;
};
ServiceProposal serviceProposal(const Date& invoiceDate);

// What the company calls its own: names, VAT IDs, tax numbers and accounts (keys as the supplier
// matching forms them), its country, currency and offered rates. Without a profile: an empty identity
// of a German company in euros.
ReceiptRecognition::OwnIdentity ownIdentity(const CompanyProfile* company);

} // namespace ExpenseEditorRules
