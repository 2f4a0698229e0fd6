// What the receipt text analysis read from one PDF or photo, in the application's own types, with the
// supplier draft, the new-supplier offer and the tax treatment suggested from it.
#pragma once

#include "receipts/ReceiptRecognition.h"

#include "company/ExpenseDocumentKind.h"
#include "company/ExpensePaymentMethod.h"
#include "company/ExpenseTaxTreatment.h"
#include "model/ExpenseVATLine.h"
#include "model/SupplierDraft.h"
#include "store/Date.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Where the analysed text came from.
enum class ReceiptTextSource { pdfText, ocr, mixed };

// What the receipt says about its VAT.
enum class ReceiptTaxHint { reverseCharge, intraCommunity, smallBusiness };

struct ReceiptRecognitionDraft
{
    ReceiptTextSource source = ReceiptTextSource::pdfText;
    std::optional<QString> sellerName;
    std::optional<QString> sellerVATID;
    std::optional<QString> sellerTaxNumber;
    // Every VAT ID found, as the analysis gives them.
    QStringList vatIDs;
    std::optional<QString> iban;
    QStringList ibans;
    std::optional<QString> bic;
    QStringList emails;
    std::optional<QString> sellerCountryCode;
    std::optional<QString> number;
    // Calendar days at noon.
    std::optional<Date> invoiceDate;
    std::optional<Date> dueDate;
    std::optional<Date> serviceDate;
    std::optional<Date> servicePeriodStart;
    std::optional<Date> servicePeriodEnd;
    std::optional<QString> currencyCode;
    std::optional<double> gross;
    QList<ExpenseVATLine> vatLines;
    bool amountsAreConsistent = false;
    bool vatLinesAreDerived = false;
    // The same total stated in a second currency.
    std::optional<QString> otherCurrencyCode;
    std::optional<double> otherCurrencyAmount;
    // An invoice is read as no kind at all.
    std::optional<ExpenseDocumentKind> documentKind;
    std::optional<ExpensePaymentMethod> paymentMethod;
    bool isPaid = false;
    std::optional<Date> paidDate;
    std::optional<ReceiptTaxHint> taxHint;
    std::optional<QString> paymentReference;

    bool operator==(const ReceiptRecognitionDraft&) const = default;

    // The lower-case domains of public mail services, never used to identify or describe a supplier.
    static const QSet<QString>& commonMailboxDomains();
    // The text after the last "@", lower-cased; none without one or with nothing after it.
    static std::optional<QString> emailDomain(const QString& address);

    // A new supplier from the seller: none without a seller name (a name of blanks still counts).
    std::optional<SupplierDraft> supplierDraft() const;
    // Not a receipt (no kind counts as not a receipt), and a seller VAT ID or an IBAN was read.
    bool offersNewSupplier() const;
    // Reverse charge or intra-community when the receipt says so; otherwise from the VAT-bearing lines'
    // rates and the seller's country against the company's.
    ExpenseTaxTreatment suggestedTaxTreatment(const ReceiptRecognition::OwnIdentity& identity) const;
};
