// The text of one UN/CEFACT Cross Industry Invoice, built block by block: one element per line,
// two blanks of indentation per level, and the exact bytes of the finished document.
#pragma once

#include "einvoice/cii/EInvoiceParty.h"
#include "einvoice/cii/ZUGFeRDProfile.h"

#include "store/Date.h"
#include "model/EInvoicePaymentMeans.h"
#include "model/InvoiceAttachment.h"
#include "numbering/vocabulary/DocumentLanguage.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// One note of the document header, with its UNTDID 4451 subject code ("AAB", "PMD", …).
struct CIINote
{
    QString content;
    std::optional<QString> subjectCode;
    bool operator==(const CIINote&) const = default;
};

// The seller or the buyer of the trade agreement; the CII writes no phone number.
using TradeParty = EInvoiceParty;

class CIIDocument
{
public:
    struct ShipToAddress
    {
        QString name;
        QString street;
        QString additionalLine;
        QString postalCode;
        QString city;
    };

    struct SellerContact
    {
        QString personName;
        QString phone;
        QString email;
    };

    // One row of the VAT breakdown.
    struct TaxCategory
    {
        double rate = 0;
        QString categoryCode;
        double basis = 0;
        double tax = 0;
    };

    // One document-level allowance (the document discount of one category).
    struct Allowance
    {
        double rate = 0;
        QString categoryCode;
        double amount = 0;
    };

    // What the settlement block states, with the EN 16931 terms it carries.
    struct Settlement
    {
        QString currencyCode;                              // BT-5
        std::optional<QString> paymentTermsDescription;    // BT-20
        std::optional<Date> dueDate;                       // BT-9
        std::optional<std::pair<Date, Date>> billingPeriod; // BG-14
        double allowanceTotal = 0;                         // BT-107
        double lineTotal = 0;                              // BT-106
        double taxBasisTotal = 0;                          // BT-109
        double taxTotal = 0;                               // BT-110
        double grandTotal = 0;                             // BT-112
        double prepaidTotal = 0;                           // BT-113
        double duePayable = 0;                             // BT-115
        std::optional<QString> creditorIBAN;               // BT-84
        std::optional<QString> bic;                        // BT-86
        std::optional<QString> accountName;                // BT-85
        EInvoicePaymentMeans paymentMeans = EInvoicePaymentMeans::creditTransfer; // BT-81
        std::optional<QString> paymentMeansInformation;    // BT-82
        std::optional<QString> paymentReference;           // BT-83
        std::optional<QString> mandateID;                  // BT-89
        std::optional<QString> creditorReferenceID;        // BT-90
        std::optional<QString> debtorIBAN;                 // BT-91
        std::optional<QString> exemptionReason;            // BT-120
        std::optional<QString> exemptionReasonCode;        // BT-121
        std::optional<QString> dueDateTypeCode;            // BT-8
        QList<TaxCategory> taxCategories;                  // BG-23
        QList<Allowance> allowances;                       // BG-20
        QString allowanceReason;                           // BT-97
    };

    static inline const QString rsm = QStringLiteral("urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100");
    static inline const QString ram
        = QStringLiteral("urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100");
    static inline const QString qdt = QStringLiteral("urn:un:unece:uncefact:data:standard:QualifiedDataType:100");
    static inline const QString udt = QStringLiteral("urn:un:unece:uncefact:data:standard:UnqualifiedDataType:100");

    CIIDocument() = default;

    int indent() const { return m_indent; }
    ZUGFeRDProfile profile() const { return m_profile; }
    // The body's lines so far, each indented, joined by line feeds.
    const QString& body() const { return m_body; }

    void openElement(const QString& name);
    // A leaf element; at most one attribute is ever passed.
    void element(const QString& name, const QString& value, const QList<std::pair<QString, QString>>& attributes = {});
    void closeElement(const QString& name);
    void quantityElement(const QString& name, const QString& unitCode, double value);

    void writeContext(ZUGFeRDProfile profile, const std::optional<QString>& businessProcess);
    void writeHeader(const QString& number, const QString& typeCode, const Date& issueDate, const QList<CIINote>& notes);
    // Remembers a preceding invoice for the settlement; an empty number is not kept. The settlement
    // states the first one.
    void addBillingReference(const QString& invoiceID, const std::optional<Date>& issueDate);
    void writeAgreement(const TradeParty& seller, const TradeParty& buyer, const std::optional<QString>& buyerReference,
        const std::optional<SellerContact>& sellerContact, const std::optional<QString>& purchaseOrderReference,
        const std::optional<QString>& contractReference, const std::optional<QString>& salesOrderReference,
        const QList<InvoiceAttachment>& attachments);
    void writeDelivery(const std::optional<Date>& date, const std::optional<QString>& shipToCountry,
        const std::optional<ShipToAddress>& shipTo);
    void write(const Settlement& settlement);

    // The declaration, the root element with its four namespaces, the body lines; UTF-8 without mark.
    QByteArray data() const;

    // "PayPal" for PayPal, the document-language word for a card payment; none otherwise.
    static std::optional<QString> paymentMeansText(std::optional<DocumentLanguage> language, EInvoicePaymentMeans means);
    // The UNTDID 4461 code of a payment means: 58, 59, 10, 68, ZZZ, 1.
    static QString paymentMeansCode(EInvoicePaymentMeans means);

private:
    void startLine();
    void appendLine(const QString& text);
    void writePostalAddress(const TradeParty& party);
    void writeElectronicAddress(const TradeParty& party, const std::optional<QString>& fallbackID,
        const QString& fallbackScheme);
    void writeDateTime(const QString& container, const QString& dateElement, const Date& date);
    void writeLegalOrganization(const QString& id, const QString& scheme);
    void writeTaxRegistration(const QString& id, const QString& scheme);

    int m_indent = 0;
    ZUGFeRDProfile m_profile = ZUGFeRDProfile::comfort;
    // One text for the whole body: a line of its own for each element would cost an allocation each.
    QString m_body;
    QList<std::pair<QString, std::optional<Date>>> m_billingReferences;
};
