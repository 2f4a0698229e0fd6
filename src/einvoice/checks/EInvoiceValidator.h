// The checks run before an e-invoice is written: what the seller's and the buyer's data lack, in
// a fixed order, so that an empty list means the file will be accepted.
#pragma once

#include "einvoice/checks/EInvoiceValidationIssue.h"
#include "einvoice/parties/EInvoiceFormat.h"

#include <QList>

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
    // and intra-community supplies, the delivery date or invoicing period of an intra-community
    // supply, and the XRechnung duties (Leitweg-ID, seller's telephone and e-mail, payment
    // instructions). Each names the form field it concerns.
    static QList<EInvoiceValidationIssue> fileDuties(
        const Invoice& invoice, const EInvoiceSellerValues& seller, EInvoiceFormat format);
    static QStringList fileIssues(const Invoice& invoice, const EInvoiceSellerValues& seller, EInvoiceFormat format);

    // The one answer to "may this file be written": the format's own pre-check first (for CII and
    // Peppol the seller fields, the export VAT number and the invoice issues; for XRechnung the
    // XRechnung pre-check; for Peppol then the Peppol addresses and country duties), then every
    // duty of the file whose field no earlier issue names. Empty means ready: the file passes.
    // The archive, the issue and every export of the invoice screen ask this.
    static QList<EInvoiceValidationIssue> readinessIssues(
        const Invoice& invoice, const EInvoiceSellerValues& seller, EInvoiceFormat format);
    // The messages of `readinessIssues`.
    static QStringList allIssues(const Invoice& invoice, const EInvoiceSellerValues& seller, EInvoiceFormat format);
};

