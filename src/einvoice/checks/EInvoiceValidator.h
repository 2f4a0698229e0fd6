// The checks run before an e-invoice is written: what the seller's and the buyer's data lack, in
// a fixed order, so that an empty list means the file will be accepted.
#pragma once

#include "einvoice/parties/EInvoiceFormat.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class CompanyProfile;
class Invoice;
struct EInvoiceSellerValues;

class EInvoiceValidator
{
public:
    EInvoiceValidator() = delete;

    // VAT number or tax number; for a French seller e-mail (without VAT number) and SIRET; the
    // country prefix of the VAT number.
    static QStringList sellerMissingFields(const EInvoiceSellerValues& seller);
    static QStringList sellerMissingFields(const CompanyProfile& company);
    // An export delivery whose seller has no VAT number.
    static bool needsSellerVATIDForExport(const Invoice& invoice, const EInvoiceSellerValues& seller);
    static QStringList sellerVATIDExportIssues(const Invoice& invoice, const EInvoiceSellerValues& seller);

    // Exemption reason, buyer country, buyer VAT prefix, reverse-charge buyer VAT number, direct-debit data.
    static QStringList issues(const Invoice& invoice);
    static bool isBuyerCountryMissing(const Invoice& invoice);
    static bool isReverseChargeBuyerIDMissing(const Invoice& invoice);
    // (identifier, scheme): the e-mail, else the VAT number with its country's scheme, else the Leitweg-ID.
    static std::optional<std::pair<QString, QString>> buyerElectronicAddress(const Invoice& invoice);

    // What else the file of the format needs to pass its validator: names and postal addresses of
    // both parties, at least one line, the electronic addresses, the VAT numbers of reverse charge
    // and intra-community supplies, and the XRechnung duties (Leitweg-ID, seller's telephone and
    // e-mail, payment instructions).
    static QStringList fileIssues(const Invoice& invoice, const EInvoiceSellerValues& seller, EInvoiceFormat format);

    // Everything in this order: seller fields, export VAT number, invoice issues, file issues.
    // Empty means ready.
    static QStringList allIssues(const Invoice& invoice, const EInvoiceSellerValues& seller, EInvoiceFormat format);
};

