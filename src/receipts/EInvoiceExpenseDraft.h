// The expense values of a received e-invoice, already normalised, and the tax treatment suggested
// from its categories and the seller's country.
#pragma once

#include "receipts/DraftVATLine.h"
#include "receipts/EInvoiceReading.h"

#include "company/ExpenseDocumentKind.h"
#include "company/ExpensePaymentMethod.h"
#include "company/ExpenseTaxTreatment.h"
#include "model/SupplierDraft.h"
#include "store/Date.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class CompanyProfile;
class CompanyScope;
class ObjectContext;
class Supplier;

struct EInvoiceExpenseDraft
{
    // The profile label, naming profile and syntax.
    QString formatSummary;
    // False only for the profiles that carry no invoice lines.
    bool isCompleteInvoice = true;
    int warningCount = 0;
    // Invoice or credit note, never a receipt.
    ExpenseDocumentKind documentKind = ExpenseDocumentKind::invoice;
    std::optional<QString> typeCode;
    std::optional<QString> number;
    // Calendar days at noon.
    std::optional<Date> invoiceDate;
    std::optional<Date> serviceDate;
    std::optional<Date> servicePeriodStart;
    std::optional<Date> servicePeriodEnd;
    std::optional<Date> dueDate;
    std::optional<QString> currencyCode;
    // To the cent as the invoice states them, until the expense form takes them.
    QList<DraftVATLine> vatLines;
    bool vatLinesAreDerived = false;
    // Distinct VAT category codes, upper-cased, in order of first appearance.
    QStringList taxCategories;
    std::optional<ExpensePaymentMethod> paymentMethod;
    bool isPrepaid = false;
    std::optional<QString> iban;
    std::optional<QString> bic;
    std::optional<QString> paymentReference;
    std::optional<QString> precedingInvoiceNumber;
    SupplierDraft seller;
    // The country in which the seller charges VAT.
    std::optional<QString> sellerTaxCountryCode;
    std::optional<QString> buyerName;
    std::optional<QString> buyerVATID;

    bool operator==(const EInvoiceExpenseDraft&) const = default;

    // The eleven document type codes of credit notes.
    static const QStringList& creditNoteTypeCodes();
    // The rates tried, in order, when a rate must be inferred from a net and a VAT amount.
    static const QList<double>& knownVATRates();

    // The draft of a reading: texts trimmed (empty counts as absent), codes upper-cased, days at noon in
    // the zone, VAT lines with their amounts rounded to cents, a credit note's lines positive.
    static EInvoiceExpenseDraft make(
        const EInvoiceReading& reading, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // One line per entry of the effective VAT breakdown (another tax than VAT books its amount as the
    // line's VAT with a net of 0, plus an exempt "E" line for the net it alone bears); without any, one
    // line from the net and VAT totals or from the gross total. The flag: the lines were derived.
    static std::pair<QList<DraftVATLine>, bool> vatLinesOf(const EInvoiceDocument& document);
    // 0 for a net of 0; else the first known rate that gives the VAT within max(0.02, 0.05 % of the net),
    // else VAT / net to four decimals.
    static double inferredRate(double net, double vat);
    // From the payment means code, else from the instructions' blocks; none without instructions.
    static std::optional<ExpensePaymentMethod> paymentMethodOf(
        const std::optional<EInvoiceDocument::PaymentInstructions>& payment);

    // The one company the invoice is addressed to: by the buyer's VAT ID, else by its name; none when
    // neither decides on exactly one.
    CompanyProfile* buyerCompany(const QList<CompanyProfile*>& companies) const;
    // The company's supplier that issued the invoice: the matcher on the seller's name, VAT ID and tax number
    // and the invoice's IBAN. Main thread; a failed fetch finds nothing. The expense form takes the draft with
    // it (ExpenseFormModel::applyEInvoice), in the editor and in a batch alike.
    Supplier* findSupplier(const CompanyScope& scope, ObjectContext& context) const;

    // Reverse charge for the category "AE", intra-community for "K"; foreign VAT when a line bears VAT
    // and the seller charges it in another country than the company's; standard otherwise.
    ExpenseTaxTreatment suggestedTaxTreatment(const std::optional<QString>& companyCountry) const;
};

// The country a VAT ID begins with ("EL" read as "GR", "XI" as "GB"), else the fallback trimmed and
// upper-cased; none when neither gives one.
std::optional<QString> vatCountryCode(const std::optional<QString>& vatID, const std::optional<QString>& fallback);
