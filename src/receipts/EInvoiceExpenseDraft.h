// The expense values of a received e-invoice, already normalised, and the tax treatment suggested
// from its categories and the seller's country.
#pragma once

#include "company/ExpenseDocumentKind.h"
#include "company/ExpensePaymentMethod.h"
#include "company/ExpenseTaxTreatment.h"
#include "model/ExpenseVATLine.h"
#include "model/SupplierDraft.h"
#include "store/Date.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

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
    QList<ExpenseVATLine> vatLines;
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

    // Reverse charge for the category "AE", intra-community for "K"; foreign VAT when a line bears VAT
    // and the seller charges it in another country than the company's; standard otherwise.
    ExpenseTaxTreatment suggestedTaxTreatment(const std::optional<QString>& companyCountry) const;
};

// The country a VAT ID begins with ("EL" read as "GR", "XI" as "GB"), else the fallback trimmed and
// upper-cased; none when neither gives one.
std::optional<QString> vatCountryCode(const std::optional<QString>& vatID, const std::optional<QString>& fallback);
