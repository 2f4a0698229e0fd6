// What the receipt text analysis read from one PDF or photo, in the application's own types, with the
// supplier draft, the new-supplier offer and the tax treatment suggested from it.
#pragma once

#include "receipts/DraftVATLine.h"
#include "receipts/ReceiptOwnIdentity.h"

#include "company/ExpenseDocumentKind.h"
#include "company/ExpensePaymentMethod.h"
#include "company/ExpenseTaxTreatment.h"
#include "model/SupplierDraft.h"
#include "store/Date.h"

#include "Murello/ReceiptReading.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <optional>

class CompanyScope;
class Expense;
class ObjectContext;
class Supplier;

// Where the analysed text came from.
enum class ReceiptTextSource { pdfText, ocr, mixed };

// What the receipt says about its VAT.
enum class ReceiptTaxHint { reverseCharge, intraCommunity, smallBusiness };

struct ReceiptRecognitionDraft
{
    // The recognised fields the recognition card shows as chips, in this order.
    enum class Field : quint8 {
        seller,
        number,
        invoiceDate,
        serviceDate,
        dueDate,
        amounts,
        currency,
        vatID,
        iban,
        paymentMethod,
        paid,
        documentKind,
        taxTreatment,
    };
    static const QList<Field>& allFields();
    // The case name ("seller", "invoiceDate" …).
    static QString rawValue(Field field);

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
    // Exact as printed; it becomes a number of the form only when the form takes it.
    std::optional<Murello::Decimal> gross;
    // To the cent as read; they become numbers of the form only when the form takes them, as the gross does.
    QList<DraftVATLine> vatLines;
    bool amountsAreConsistent = false;
    bool vatLinesAreDerived = false;
    // What speaks against the total, for the card to name: a total line that says otherwise, VAT lines that add up
    // to another amount, no rate read, VAT computed from the total. Empty where the amounts are consistent.
    QList<Murello::ReceiptAmountDoubt> amountDoubts;
    // The same total stated in a second currency.
    std::optional<QString> otherCurrencyCode;
    std::optional<Murello::Decimal> otherCurrencyAmount;
    // An invoice is read as no kind at all.
    std::optional<ExpenseDocumentKind> documentKind;
    std::optional<ExpensePaymentMethod> paymentMethod;
    bool isPaid = false;
    std::optional<Date> paidDate;
    std::optional<ReceiptTaxHint> taxHint;
    std::optional<QString> paymentReference;
    // Where each field was read (page and box), for the fields that carry evidence.
    QMap<Field, QList<Murello::ReceiptEvidence>> evidence;

    bool operator==(const ReceiptRecognitionDraft&) const = default;

    // The draft of a reading: none when the reading has none of the six key values (seller name, invoice
    // number, invoice date, amounts, seller VAT ID, IBAN). Days become 12:00 of that day in the zone,
    // rates fractions rounded half away from zero to four decimals; an invoice is read as no kind.
    static std::optional<ReceiptRecognitionDraft> make(
        const Murello::ReceiptReading& reading, const QTimeZone& zone = QTimeZone::systemTimeZone());
    // One draft line of a recognised tax line, its amounts rounded to cents half away from zero.
    static DraftVATLine vatLine(const Murello::ReceiptTaxLine& line, const Murello::ReceiptAmounts& amounts);
    // An exact amount in whole cents, rounded half away from zero.
    static qint64 cents(const Murello::Decimal& amount);
    // Whether the draft holds a value for the field's chip.
    bool hasValue(Field field) const;
    // The stand-in for a photo recognition read nothing from: no field, no VAT line, no identifier.
    static ReceiptRecognitionDraft nothingRead(ReceiptTextSource source);
    bool isNothingRead() const;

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

    // The company's supplier that issued the receipt, first hit: the matcher on the seller's keys, then
    // every further VAT ID and IBAN read (the company's own skipped), then the one supplier at the
    // e-mail domain (public mail services skipped). Main thread; a failed fetch finds nothing.
    Supplier* findSupplier(
        const CompanyScope& scope, ObjectContext& context, const ReceiptRecognition::OwnIdentity& identity) const;
    // An exact amount read as the number a form field holds, to the cent; none stays none.
    static std::optional<double> formAmount(const std::optional<Murello::Decimal>& amount);
};
