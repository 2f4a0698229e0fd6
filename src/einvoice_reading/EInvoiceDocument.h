// A received e-invoice as its business terms, whatever syntax and container it came in.
#pragma once

#include "einvoice_reading/Decimal.h"
#include "einvoice_reading/EInvoiceProfile.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

// Values keep the form the XML wrote them in; amounts are exact decimals, dates calendar days of
// the Gregorian calendar (the day the XML names, never shifted by a zone). Records with an `id`
// get a random one when made; it never comes from the XML.
class EInvoiceDocument
{
public:
    using Text = std::optional<QString>;
    using Amount = std::optional<Decimal>;
    using Day = std::optional<QDate>;

    enum class Syntax { cii, ubl };
    // "UN/CEFACT CII" and "OASIS UBL".
    static QString syntaxLabel(Syntax syntax);
    static std::optional<Syntax> syntaxFromLabel(const QString& label);

    struct Note
    {
        QUuid id = QUuid::createUuid();
        QString text;
        Text subjectCode;
    };

    struct Period
    {
        Day start;
        Day end;
    };

    struct PrecedingInvoice
    {
        QUuid id = QUuid::createUuid();
        Text number;
        Day issueDate;
    };

    struct IdentifierValue
    {
        QString value;
        Text schemeID;
    };

    struct Address
    {
        Text line1;
        Text line2;
        Text line3;
        Text city;
        Text postalCode;
        Text subdivision;
        Text countryCode;
        // Line 2, line 3 and the subdivision alone do not make an address.
        bool isEmpty() const { return !line1 && !city && !postalCode && !countryCode; }
    };

    struct Contact
    {
        Text name;
        Text phone;
        Text email;
    };

    struct Party
    {
        Text name;
        Text tradingName;
        QList<IdentifierValue> identifiers;
        std::optional<IdentifierValue> legalRegistrationID;
        Text vatID;
        Text taxRegistrationID;
        Text additionalLegalInfo;
        std::optional<IdentifierValue> electronicAddress;
        Address address;
        std::optional<Contact> contact;
        bool isEmpty() const { return !name && !tradingName && !vatID && identifiers.isEmpty() && address.isEmpty(); }
    };

    struct Delivery
    {
        Text partyName;
        std::optional<IdentifierValue> locationID;
        Day date;
        std::optional<Address> address;
    };

    struct PaymentInstructions
    {
        struct CreditTransfer
        {
            QUuid id = QUuid::createUuid();
            Text iban;
            Text accountName;
            Text bic;
        };
        struct Card
        {
            Text maskedNumber;
            Text holderName;
        };
        struct DirectDebit
        {
            Text mandateReference;
            Text creditorID;
            Text debitedIBAN;
        };
        Text meansTypeCode;
        Text meansText;
        Text remittanceInfo;
        QList<CreditTransfer> creditTransfers;
        std::optional<Card> card;
        std::optional<DirectDebit> directDebit;
    };

    struct AllowanceCharge
    {
        QUuid id = QUuid::createUuid();
        bool isCharge = false;
        Amount amount;
        Amount baseAmount;
        Amount percent;
        Text vatCategory;
        Amount vatRate;
        Text reason;
        Text reasonCode;
    };

    struct Totals
    {
        Amount lineTotal;
        Amount allowanceTotal;
        Amount chargeTotal;
        Amount netTotal;
        Amount vatTotal;
        Text vatTotalCurrency;
        Amount vatTotalInTaxCurrency;
        Amount grossTotal;
        Amount prepaid;
        Amount roundingAmount;
        Amount due;
        // Payments by third parties that the XRechnung extension adds to the amount due (UBL
        // PrepaidPayment): each amount as written.
        QList<Decimal> thirdPartyPayments;

        // Every VAT total amount of the document with the currency written on it, in document order:
        // the one in the document currency (or without one) is the VAT total, one in another
        // currency the VAT total in the accounting currency.
        void applyVATTotals(
            const QList<std::pair<Amount, Text>>& amounts, const Text& documentCurrency, const Text& taxCurrency);
    };

    struct VATBreakdownEntry
    {
        QUuid id = QUuid::createUuid();
        Amount basisAmount;
        Amount taxAmount;
        Text categoryCode;
        Amount rate;
        Text taxTypeCode;
        Text exemptionReason;
        Text exemptionReasonCode;
    };

    struct Attachment
    {
        QUuid id = QUuid::createUuid();
        Text documentID;
        Text description;
        Text externalURL;
        std::optional<QByteArray> data;
        Text mimeCode;
        Text fileName;
    };

    struct Line
    {
        struct Price
        {
            Amount netPrice;
            Amount priceDiscount;
            Amount grossPrice;
            Amount baseQuantity;
            Text baseQuantityUnit;
        };
        struct LineVAT
        {
            Text categoryCode;
            Amount rate;
        };
        struct ItemAttribute
        {
            QUuid id = QUuid::createUuid();
            QString name;
            QString value;
        };
        struct Item
        {
            Text name;
            Text description;
            Text sellerAssignedID;
            Text buyerAssignedID;
            std::optional<IdentifierValue> standardID;
            QList<IdentifierValue> classifications;
            Text originCountryCode;
            QList<ItemAttribute> attributes;
        };

        QUuid id = QUuid::createUuid();
        Text lineID;
        Text note;
        std::optional<IdentifierValue> objectID;
        Amount quantity;
        Text unitCode;
        Amount lineTotal;
        Text orderLineReference;
        Text accountingCost;
        std::optional<Period> period;
        QList<AllowanceCharge> allowances;
        QList<AllowanceCharge> charges;
        Price price;
        LineVAT vat;
        Item item;
    };

    struct EmbeddedFile
    {
        QUuid id = QUuid::createUuid();
        QString name = QStringLiteral("unbenannt");
        QByteArray data;
        Text mimeType;
        Text description;
    };

    Syntax syntax = Syntax::cii;
    bool isCreditNoteSyntax = false;
    Text customizationID;
    Text businessProcessID;
    EInvoiceProfile profile;
    Text number;
    Day issueDate;
    Text typeCode;
    Text currencyCode;
    Text taxCurrencyCode;
    Day taxPointDate;
    Text taxPointDateCode;
    Day dueDate;
    Text buyerReference;
    Text projectReference;
    Text contractReference;
    Text orderReference;
    Text salesOrderReference;
    Text receivingAdviceReference;
    Text despatchAdviceReference;
    Text tenderReference;
    Text invoicedObjectID;
    Text accountingCost;
    Text paymentTermsText;
    QList<Note> notes;
    std::optional<Period> billingPeriod;
    QList<PrecedingInvoice> precedingInvoices;
    Party seller;
    Party buyer;
    std::optional<Party> payee;
    std::optional<Party> taxRepresentative;
    std::optional<Delivery> delivery;
    std::optional<PaymentInstructions> payment;
    QList<AllowanceCharge> allowances;
    QList<AllowanceCharge> charges;
    Totals totals;
    QList<VATBreakdownEntry> vatBreakdown;
    QList<Attachment> attachments;
    QList<Line> lines;
    QByteArray sourceXML;
    Text sourceFileName;
    std::optional<QByteArray> containerPDF;
    QList<EmbeddedFile> extraEmbeddedFiles;

    // Derived values -------------------------------------------------------------------------
    // The document's own breakdown when it has one, else the one derived from lines and allowances.
    QList<VATBreakdownEntry> effectiveVATBreakdown() const;
    // Per VAT category and rate from line totals and document allowances and charges; empty when a
    // line or an allowance lacks what the sum needs.
    QList<VATBreakdownEntry> derivedVATBreakdown() const;
    bool hasDerivedVATBreakdown() const;
    // Profile and syntax on one line ("XRechnung 3.0 · UBL").
    QString formatSummary() const;
    // The German name of the kind of document: from the type code's list name, else from the syntax.
    QString documentKindText() const;

    // Helpers of the mappings ----------------------------------------------------------------
    // The Gregorian day; absent for an impossible one (30 February, month 13).
    static Day calendarDate(std::optional<qint64> year, std::optional<qint64> month, std::optional<qint64> day);
    // Without any whitespace (IBANs written in groups); absent when nothing is left.
    static Text compactIdentifier(const Text& text);
};
