// The UBL 2.1 Invoice or CreditNote of one invoice-family document in the form of Peppol BIS
// Billing 3.0: header, notes, references, parties, delivery, payment, allowances, tax total, lines.
#pragma once

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "catalog/CustomUnit.h"
#include "einvoice/cii/EInvoiceParty.h"
#include "einvoice/parties/PeppolParticipantID.h"

#include "store/Date.h"
#include "model/InvoiceAttachment.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/CompanyCountry.h"
#include "tax/TaxMode.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class CompanyProfile;
class Invoice;
class InvoiceLineItem;
struct EInvoiceSellerValues;

class PeppolBISGenerator
{
public:
    // One party, seller or buyer, as the party block writes it.
    struct PartyData : EInvoiceParty
    {
        std::optional<QString> sepaCreditorID;
        std::optional<PeppolParticipantID> endpoint;
    };

    // The UTF-8 bytes of the document; never fails on incomplete data.
    QByteArray generate(const Invoice& invoice, const CompanyProfile& company,
        const QList<InvoiceAttachment>& attachments = {}) const;
    QByteArray generate(const Invoice& invoice, const EInvoiceSellerValues& seller,
        const QList<InvoiceAttachment>& attachments = {}) const;

    // Two decimals with a point and no grouping: 1234.5 → "1234.50".
    static QString amountText(double amount);
    // "yyyy-MM-dd" of the date's local day.
    static QString dateText(const Date& date);
    static QString typeCode(const Invoice& invoice, bool isCreditNote, bool isDomesticGerman);
    // Seller and buyer both in Germany (a buyer without client counts as German).
    static bool isDomesticGerman(const Invoice& invoice, const EInvoiceSellerValues& seller);
    static PartyData sellerPartyData(
        const EInvoiceSellerValues& seller, const std::optional<QString>& creditorID, const Invoice& invoice);
    static PartyData buyerPartyData(const Invoice& invoice);
    QString partyXML(const PartyData& party, const QString& element, bool isSupplier) const;
    // Empty when the invoice has no usable delivery address and is no intra-community supply.
    QString deliveryXML(const Invoice& invoice) const;
    QString invoiceLineXML(const InvoiceLineItem& item, int position, const EInvoiceAmounts& amounts, TaxMode taxMode,
        const QString& discountLabel, const QList<CustomUnit>& customUnits, bool negated) const;
    QString taxTotalXML(const QList<EInvoiceAmounts::Category>& categories, const Invoice& invoice,
        const EInvoiceSellerValues& seller, std::optional<DocumentLanguage> language, bool negated) const;
    // Empty when no payment means code applies (between two Dutch parties with nothing due).
    QString paymentMeansXML(const Invoice& invoice, const EInvoiceSellerValues& seller,
        std::optional<DocumentLanguage> language, bool creditNote, const EInvoiceAmounts& amounts) const;
    QString paymentTermsXML(const Invoice& invoice, std::optional<DocumentLanguage> language, bool swiss,
        const EInvoiceAmounts& amounts) const;

    // The payment means codes allowed between a Dutch seller and a Dutch buyer.
    static const QSet<QString>& dutchPaymentMeansCodes();

private:
    // The currency of every amount attribute: the seller's.
    QString m_currency = QStringLiteral("EUR");
    // The seller's country, where the tax country of a delivery falls back to.
    CompanyCountry m_companyCountry = CompanyCountry::germany;
    QString amount(const QString& indent, const QString& element, double value) const;
};
