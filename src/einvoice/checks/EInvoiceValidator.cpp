// Pre-export checks of e-invoices.
#include "payments/InvoicePaymentRules.h"
#include "einvoice/checks/EInvoiceValidator.h"

#include "einvoice/parties/EInvoiceClientValues.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "einvoice/parties/PeppolParticipantID.h"
#include "einvoice/parties/VATSchemeID.h"
#include "model/IBANChecks.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "store/LocalizedStrings.h"
#include "model/VATIDPrefix.h"
#include "tax/Siren.h"
#include "tax/TextTrimming.h"

namespace {

using LocalizedStrings::text;

bool isEmptyTrimmed(const std::optional<QString>& value)
{
    return TextTrimming::trimmed(value.value_or(QString())).isEmpty();
}

bool hasNineDigits(const std::optional<QString>& value)
{
    return value && sirenFromIdentifier(*value).has_value();
}

TaxMode taxModeOf(const Invoice& invoice)
{
    return TaxMode::fromStored(invoice.taxModeRaw());
}

} // namespace

QStringList EInvoiceValidator::sellerMissingFields(const EInvoiceSellerValues& seller)
{
    QStringList missing;
    const bool noVATID = isEmptyTrimmed(seller.vatID);
    const std::optional<QString> taxNumber = seller.normalizedTaxNumber();
    if (noVATID && (!taxNumber || taxNumber->isEmpty()))
        missing.append(text("USt-IdNr. oder Steuernummer"));
    if (seller.companyCountry == CompanyCountry::france) {
        if (noVATID && isEmptyTrimmed(seller.email))
            missing.append(text("E-Mail-Adresse"));
        if (!hasNineDigits(seller.siret))
            missing.append(text("SIRET (Frankreich)"));
    }
    if (vatIDLacksCountryPrefix(seller.vatID))
        missing.append(text("einvoice.missing.sellerVATPrefix"));
    return missing;
}

QStringList EInvoiceValidator::sellerMissingFields(const CompanyProfile& company)
{
    return sellerMissingFields(EInvoiceSellerValues::fromCompany(company));
}

bool EInvoiceValidator::needsSellerVATIDForExport(const Invoice& invoice, const EInvoiceSellerValues& seller)
{
    return taxModeOf(invoice).vatCategoryCode() == QStringLiteral("G") && isEmptyTrimmed(seller.vatID);
}

QStringList EInvoiceValidator::sellerVATIDExportIssues(const Invoice& invoice, const EInvoiceSellerValues& seller)
{
    if (needsSellerVATIDForExport(invoice, seller))
        return { text("einvoice.missing.sellerVATIDExport") };
    return {};
}

bool EInvoiceValidator::isBuyerCountryMissing(const Invoice& invoice)
{
    const std::optional<EInvoiceClientValues> client = EInvoiceClientValues::of(invoice);
    return client && !client->countryCode;
}

bool EInvoiceValidator::isReverseChargeBuyerIDMissing(const Invoice& invoice)
{
    if (taxModeOf(invoice) != TaxMode::reverseCharge || !isEmptyTrimmed(invoice.clientVATIDSnapshot()))
        return false;
    const std::optional<EInvoiceClientValues> client = EInvoiceClientValues::of(invoice);
    if (!client)
        return true;
    return !(client->countryCode == QLatin1String("FR") && hasNineDigits(invoice.clientSiretSnapshot()));
}

QStringList EInvoiceValidator::issues(const Invoice& invoice)
{
    QStringList found;
    if (invoice.hasTaxExemptLines() && !VATExemption::fromStoredValue(invoice.vatExemptionRaw()))
        found.append(text("vatExemption.title"));
    if (isBuyerCountryMissing(invoice))
        found.append(text("einvoice.missing.buyerCountry"));
    if (vatIDLacksCountryPrefix(invoice.clientVATIDSnapshot()))
        found.append(text("einvoice.missing.buyerVATPrefix"));
    if (isReverseChargeBuyerIDMissing(invoice))
        found.append(text("einvoice.missing.buyerVATIDReverseCharge"));
    if (InvoicePaymentRules::paymentMeans(invoice) == EInvoicePaymentMeans::directDebit) {
        if (isEmptyTrimmed(invoice.creditorIDSnapshot()))
            found.append(text("Gläubiger-ID (für Lastschrift)"));
        if (isEmptyTrimmed(invoice.mandateReferenceSnapshot()))
            found.append(text("Mandatsreferenz (für Lastschrift)"));
        const QString debtorIBAN = TextTrimming::trimmed(invoice.debtorIBANSnapshot().value_or(QString()));
        if (debtorIBAN.isEmpty())
            found.append(text("Schuldner-IBAN (für Lastschrift)"));
        else if (!isValidIBAN(debtorIBAN) || !isValidIBANChecksum(debtorIBAN))
            found.append(text("Schuldner-IBAN ungültig (für Lastschrift)"));
    }
    return found;
}

std::optional<std::pair<QString, QString>> EInvoiceValidator::buyerElectronicAddress(const Invoice& invoice)
{
    const std::optional<EInvoiceClientValues> client = EInvoiceClientValues::of(invoice);
    if (client && client->email && !client->email->isEmpty())
        return std::pair { *client->email, QStringLiteral("EM") };
    const QString vatID = TextTrimming::trimmed(invoice.clientVATIDSnapshot().value_or(QString())).toUpper();
    if (!vatID.isEmpty())
        if (const std::optional<QString> scheme
            = VATSchemeID::forCountry(client ? client->outputCountry : QStringLiteral("DE")))
            return std::pair { vatID, *scheme };
    if (const std::optional<QString> leitweg = validatedLeitwegID(invoice.clientLeitwegIDSnapshot());
        leitweg && !leitweg->isEmpty())
        return std::pair { *leitweg, QStringLiteral("0204") };
    return std::nullopt;
}

QStringList EInvoiceValidator::fileIssues(const Invoice& invoice, const EInvoiceSellerValues& seller, EInvoiceFormat format)
{
    QStringList found;
    const auto require = [&found](bool missing, const char* key) {
        if (missing)
            found.append(text(key));
    };
    const bool xrechnung = format == EInvoiceFormat::xrechnung;
    const bool peppol = format == EInvoiceFormat::peppol;

    require(TextTrimming::trimmed(seller.displayName).isEmpty(), "einvoice.missing.sellerName");
    require(TextTrimming::trimmed(seller.street).isEmpty(), "einvoice.missing.sellerStreet");
    require(TextTrimming::trimmed(seller.postalCode).isEmpty(), "einvoice.missing.sellerPostalCode");
    require(TextTrimming::trimmed(seller.city).isEmpty(), "einvoice.missing.sellerCity");

    const QStringList addressLines = invoice.clientAddressLines();
    const AddressParsing::PostalCodeAndTown town = invoice.clientPostalCodeAndTown();
    require(TextTrimming::trimmed(invoice.clientNameSnapshot()).isEmpty(), "einvoice.missing.buyerName");
    require(addressLines.size() < 2 || TextTrimming::trimmed(addressLines.at(addressLines.size() - 2)).isEmpty(),
        "einvoice.missing.buyerStreet");
    require(TextTrimming::trimmed(town.postalCode).isEmpty(), "einvoice.missing.buyerPostalCode");
    require(TextTrimming::trimmed(town.town).isEmpty(), "einvoice.missing.buyerCity");

    bool hasLine = false;
    for (const InvoiceLineItem* item : invoice.sortedLineItems())
        hasLine = hasLine || item->itemType() == QLatin1String("standard");
    require(!hasLine, "einvoice.missing.lines");

    const TaxMode mode = taxModeOf(invoice);
    const bool noSellerVATID = isEmptyTrimmed(seller.vatID);
    require((mode == TaxMode::reverseCharge || mode == TaxMode::intraCommunitySupply) && noSellerVATID,
        "einvoice.missing.sellerVATIDReverseCharge");
    require(mode == TaxMode::intraCommunitySupply && isEmptyTrimmed(invoice.clientVATIDSnapshot()),
        "einvoice.missing.buyerVATIDIntraCommunity");

    if (peppol) {
        require(!PeppolParticipantID::forSeller(seller), "einvoice.missing.sellerEndpoint");
        require(!PeppolParticipantID::forClient(invoice), "einvoice.missing.buyerEndpoint");
    }
    if (xrechnung) {
        const bool sellerAddress = !seller.email.isEmpty()
            || (!noSellerVATID && VATSchemeID::forCountry(seller.companyCountry.rawValue()));
        require(!sellerAddress, "einvoice.missing.sellerElectronicAddress");
        require(!buyerElectronicAddress(invoice), "einvoice.missing.buyerElectronicAddress");
        require(isEmptyTrimmed(invoice.clientLeitwegIDSnapshot()), "einvoice.missing.buyerReference");
        require(isEmptyTrimmed(seller.phone), "einvoice.missing.sellerPhone");
        require(TextTrimming::trimmed(seller.email).isEmpty(), "einvoice.missing.sellerEmail");
        require(InvoicePaymentRules::paymentMeans(invoice) == EInvoicePaymentMeans::creditTransfer && isEmptyTrimmed(seller.iban),
            "einvoice.missing.sellerIBAN");
    }
    return found;
}

QStringList EInvoiceValidator::allIssues(const Invoice& invoice, const EInvoiceSellerValues& seller, EInvoiceFormat format)
{
    return sellerMissingFields(seller) + sellerVATIDExportIssues(invoice, seller) + issues(invoice)
        + fileIssues(invoice, seller, format);
}
