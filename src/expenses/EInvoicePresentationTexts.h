// The German texts with which a received e-invoice is shown: its codes (document types, VAT
// categories, payment means, note subjects, exemption reasons, identifier schemes, units), its days,
// rates, amounts and IBANs, and the titles and details of its calculation checks. Pure functions over
// values; the code sets and the exemption table are built once. Amounts are written as the expense
// screens write them (ExpenseAmountFormatter), which is why these texts live beside the expense logic;
// the profile label is receipts/EInvoicePresentation.h.
#pragma once

#include "receipts/EInvoicePresentation.h"

#include "einvoice_reading/CheckResult.h"
#include "einvoice_reading/Decimal.h"
#include "einvoice_reading/EInvoiceDocument.h"

#include <QDate>
#include <QSet>
#include <QString>

#include <optional>

namespace EInvoicePresentation {

// The codes that have a text of their own: UNTDID 1001 document types, 5305 VAT categories, 4461
// payment means and 4451 text subjects.
const QSet<QString>& knownTypeCodes();
const QSet<QString>& knownVATCategories();
const QSet<QString>& knownPaymentMeans();
const QSet<QString>& knownNoteSubjects();

// The document's type: a known code (blanks trimmed), else credit note for the credit-note syntax,
// else "document type <code>", else invoice.
QString typeCodeLabel(const EInvoiceDocument& document);
QString typeCodeLabel(const std::optional<QString>& typeCode, bool isCreditNoteSyntax);
std::optional<QString> knownTypeCodeLabel(const QString& typeCode);
QString paymentMeansLabel(const QString& code);
// Upper-cased first; unknown categories named with their code as written.
QString vatCategoryName(const QString& code);
// The text of an exemption reason code (compared exactly); none for other codes.
std::optional<QString> exemptionLabel(const QString& code);
std::optional<QString> noteSubjectLabel(const QString& code);
// The name of an identifier scheme ("Leitweg-ID", "USt-IdNr. (DE)" …); none for unknown schemes.
std::optional<QString> schemeName(const std::optional<QString>& scheme);
// The unit of a UN/ECE Recommendation 20 code; the code itself when unknown, empty for none.
QString unitName(const std::optional<QString>& code);

// "31.03.2024", the e-invoice's calendar day; "–" without one.
QString dateText(const std::optional<QDate>& day);
// A rate in percent with up to two decimals ("19 %", "7,5 %"); "–" without one.
QString percentText(const std::optional<Decimal>& rate);
// Up to four decimals; "–" without a value.
QString decimalText(const std::optional<Decimal>& value);
// As the expense screens write amounts; with more than two decimals up to six of them; without a code
// in the default currency (CHF for a Swiss active company, else EUR). "–" without an amount.
QString amountText(const std::optional<Decimal>& amount, const std::optional<QString>& currency);
// Upper case, in groups of four separated by single blanks.
QString formattedIBAN(const QString& iban);

QString checkTitle(const CheckResult& check);
std::optional<QString> checkDetail(const CheckResult& check, const std::optional<QString>& currency);
// "erwartet … , angegeben …" when the check carries both amounts; none otherwise.
std::optional<QString> expectedActualText(const CheckResult& check, const std::optional<QString>& currency);

} // namespace EInvoicePresentation
