// Pre-export checks of e-invoices.
#include "payments/InvoicePaymentRules.h"
#include "einvoice/checks/EInvoiceValidator.h"

#include "einvoice/checks/EInvoicePrecheck.h"
#include "einvoice/checks/PeppolPrecheck.h"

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
#include "tax/VATExemption.h"

#include <algorithm>

namespace {

using LocalizedStrings::text;

// An absent value and one that trims to nothing count alike as empty, so callers need no separate
// null test before asking whether a datum is there.
bool isEmptyTrimmed(const std::optional<QString>& value)
{
    return TextTrimming::trimmed(value.value_or(QString())).isEmpty();
}

// Passes when sirenFromIdentifier finds a SIREN in the text, so a SIRET, which begins with the
// nine-digit SIREN, can be handed in as it is. An absent value fails.
bool hasNineDigits(const std::optional<QString>& value)
{
    return value && sirenFromIdentifier(*value).has_value();
}

// Each tax rule below compares the mode obtained here instead of the stored raw text, so a stored
// spelling is interpreted in one place.
TaxMode taxModeOf(const Invoice& invoice)
{
    return TaxMode::fromStored(invoice.taxModeRaw());
}

// Keeps the order of the issues and drops their ids and fields. The QStringList methods are thin
// wrappers over the structured lists through this function, so both forms report the same
// findings.
QStringList messagesOf(const QList<EInvoiceValidationIssue>& issues)
{
    QStringList messages;
    for (const EInvoiceValidationIssue& issue : issues)
        messages.append(issue.message);
    return messages;
}

// Collects findings in the order of the require calls, which is the order the user reads them in.
// Moving a call therefore moves its message.
class FieldIssues
{
public:
    // Records an issue when the condition holds. The condition is an ordinary argument and is
    // evaluated before the call, so a test that depends on another one, such as an index that
    // needs a size check, must short-circuit within the same expression.
    void require(bool missing, const char* key, const char* field)
    {
        if (missing)
            m_issues.append({ QUuid::createUuid(), text(key), QString::fromUtf8(field) });
    }
    // Moves the list out, so this is the last call on a collector; it must not be relied on to
    // hold its findings afterwards.
    QList<EInvoiceValidationIssue> take() { return std::move(m_issues); }

private:
    QList<EInvoiceValidationIssue> m_issues;
};

// The seller rules that do not depend on the invoice. readinessIssues applies them directly to the
// formats other than XRechnung, whose findings come from EInvoicePrecheck instead.
QList<EInvoiceValidationIssue> sellerFieldIssues(const EInvoiceSellerValues& seller)
{
    FieldIssues found;
    const bool noVATID = isEmptyTrimmed(seller.vatID);
    const std::optional<QString> taxNumber = seller.normalizedTaxNumber();
    // One of the two numbers is enough: a seller with a tax number and no VAT number passes, and
    // so does the reverse. A normalised tax number that is empty counts as none.
    found.require(noVATID && (!taxNumber || taxNumber->isEmpty()), "USt-IdNr. oder Steuernummer", "company.tax");
    if (seller.companyCountry == CompanyCountry::france) {
        // A French seller with a VAT number may leave out the e-mail address here; the SIRET below
        // is required either way.
        found.require(noVATID && isEmptyTrimmed(seller.email), "E-Mail-Adresse", "company.email");
        found.require(!hasNineDigits(seller.siret), "SIRET (Frankreich)", "company.siret");
    }
    found.require(vatIDLacksCountryPrefix(seller.vatID), "einvoice.missing.sellerVATPrefix", "company.vatID");
    return found.take();
}

// The rules on the buyer, the exemption reason and direct debit. Several findings can name the
// same field, for example client.vatID, and they are all kept, since fields are only compared when
// the file duties are added.
QList<EInvoiceValidationIssue> invoiceIssues(const Invoice& invoice)
{
    FieldIssues found;
    // A stored reason that fromStoredValue cannot map counts as missing, just like none at all.
    // Without tax-exempt lines the reason is not asked for.
    found.require(invoice.hasTaxExemptLines() && !VATExemption::fromStoredValue(invoice.vatExemptionRaw()),
        "vatExemption.title", "invoice.vatExemption");
    found.require(EInvoiceValidator::isBuyerCountryMissing(invoice), "einvoice.missing.buyerCountry", "client.country");
    found.require(vatIDLacksCountryPrefix(invoice.clientVATIDSnapshot()), "einvoice.missing.buyerVATPrefix", "client.vatID");
    found.require(EInvoiceValidator::isReverseChargeBuyerIDMissing(invoice), "einvoice.missing.buyerVATIDReverseCharge",
        "client.vatID");
    // Creditor ID, mandate reference and debtor IBAN only matter when the seller collects the
    // money, so invoices paid in another way skip the whole block.
    if (InvoicePaymentRules::paymentMeans(invoice) == EInvoicePaymentMeans::directDebit) {
        found.require(isEmptyTrimmed(invoice.creditorIDSnapshot()), "Gläubiger-ID (für Lastschrift)", "company.glaeubigerID");
        found.require(isEmptyTrimmed(invoice.mandateReferenceSnapshot()), "Mandatsreferenz (für Lastschrift)",
            "invoice.mandateReference");
        const QString debtorIBAN = TextTrimming::trimmed(invoice.debtorIBANSnapshot().value_or(QString()));
        found.require(debtorIBAN.isEmpty(), "Schuldner-IBAN (für Lastschrift)", "invoice.debtorIBAN");
        // Excludes the empty case that the line above already reports, so an IBAN yields either
        // the missing or the invalid message and not both. The checksum is only computed once the
        // format has passed.
        found.require(!debtorIBAN.isEmpty() && (!isValidIBAN(debtorIBAN) || !isValidIBANChecksum(debtorIBAN)),
            "Schuldner-IBAN ungültig (für Lastschrift)", "invoice.debtorIBAN");
    }
    return found.take();
}

// The Peppol pre-check's texts with the field of the address each concerns, so that the file's
// own address duties do not say the same again.
QList<EInvoiceValidationIssue> peppolIssues(const Invoice& invoice, const EInvoiceSellerValues& seller)
{
    QList<EInvoiceValidationIssue> found;
    // The list holds at most one text for the seller and one for the buyer, seller first, but does
    // not say whose text it is. The two steps below take them off the front in that order.
    QStringList identifier = PeppolPrecheck::identifierIssues(invoice, seller);
    // Asking forSeller again tells whose text comes first. If only the buyer is unreachable, the
    // list has one entry, this step leaves it alone and the next one files it under
    // client.endpoint.
    if (!identifier.isEmpty() && !PeppolParticipantID::forSeller(seller))
        found.append({ QUuid::createUuid(), identifier.takeFirst(), QStringLiteral("company.endpoint") });
    if (!identifier.isEmpty())
        found.append({ QUuid::createUuid(), identifier.takeFirst(), QStringLiteral("client.endpoint") });
    for (const QString& message : PeppolPrecheck::contactIssues(invoice, seller))
        found.append({ QUuid::createUuid(), message, QStringLiteral("company.contact") });
    for (const QString& message : PeppolPrecheck::dutchAddressIssues(invoice, seller))
        found.append({ QUuid::createUuid(), message, QStringLiteral("company.address") });
    return found;
}

} // namespace

QStringList EInvoiceValidator::sellerMissingFields(const EInvoiceSellerValues& seller)
{
    return messagesOf(sellerFieldIssues(seller));
}

QStringList EInvoiceValidator::sellerMissingFields(const CompanyProfile& company)
{
    return sellerMissingFields(EInvoiceSellerValues::fromCompany(company));
}

// Looks at the VAT category of the tax mode, where G stands for an export outside the EU, so every
// mode that maps to G is covered without being listed here.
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

// Reports only a client that exists but has no country code. An invoice for which
// EInvoiceClientValues yields no client gives false here.
bool EInvoiceValidator::isBuyerCountryMissing(const Invoice& invoice)
{
    const std::optional<EInvoiceClientValues> client = EInvoiceClientValues::of(invoice);
    return client && !client->countryCode;
}

// True when a reverse-charge invoice does not identify its buyer. A VAT number settles it at once;
// without one, a French buyer can be identified by the SIRET instead.
bool EInvoiceValidator::isReverseChargeBuyerIDMissing(const Invoice& invoice)
{
    if (taxModeOf(invoice) != TaxMode::reverseCharge || !isEmptyTrimmed(invoice.clientVATIDSnapshot()))
        return false;
    const std::optional<EInvoiceClientValues> client = EInvoiceClientValues::of(invoice);
    // Without client values the French exception cannot be established, so the VAT number stays
    // required.
    if (!client)
        return true;
    // A client without a country code does not equal FR and so remains reported. With FR and a
    // SIRET that contains a SIREN the result is false.
    return !(client->countryCode == QLatin1String("FR") && hasNineDigits(invoice.clientSiretSnapshot()));
}

QStringList EInvoiceValidator::issues(const Invoice& invoice)
{
    return messagesOf(invoiceIssues(invoice));
}

// Follows the same order as CIIDocument::writeElectronicAddress: e-mail, VAT number, Leitweg-ID.
// The two must stay in step, or this check would accept a buyer for whom the file carries no
// address, or carries another one.
std::optional<std::pair<QString, QString>> EInvoiceValidator::buyerElectronicAddress(const Invoice& invoice)
{
    const std::optional<EInvoiceClientValues> client = EInvoiceClientValues::of(invoice);
    if (client && client->email && !client->email->isEmpty())
        return std::pair { *client->email, QStringLiteral("EM") };
    const QString vatID = TextTrimming::trimmed(invoice.clientVATIDSnapshot().value_or(QString())).toUpper();
    // A VAT number only helps if its country has a scheme. If forCountry yields none, control
    // falls through to the Leitweg-ID instead of giving up. Without client values the country is
    // taken as DE.
    if (!vatID.isEmpty())
        if (const std::optional<QString> scheme
            = VATSchemeID::forCountry(client ? client->outputCountry : QStringLiteral("DE")))
            return std::pair { vatID, *scheme };
    if (const std::optional<QString> leitweg = validatedLeitwegID(invoice.clientLeitwegIDSnapshot());
        leitweg && !leitweg->isEmpty())
        return std::pair { *leitweg, QStringLiteral("0204") };
    return std::nullopt;
}

// Lists what the file itself needs, whatever the pre-checks have said, so one field may appear
// several times: a seller without street, postal code and town gives three issues for
// company.address. readinessIssues thins these out.
QList<EInvoiceValidationIssue> EInvoiceValidator::fileDuties(
    const Invoice& invoice, const EInvoiceSellerValues& seller, EInvoiceFormat format)
{
    FieldIssues found;
    const bool xrechnung = format == EInvoiceFormat::xrechnung;
    const bool peppol = format == EInvoiceFormat::peppol;

    found.require(TextTrimming::trimmed(seller.displayName).isEmpty(), "einvoice.missing.sellerName", "company.name");
    found.require(TextTrimming::trimmed(seller.street).isEmpty(), "einvoice.missing.sellerStreet", "company.address");
    found.require(TextTrimming::trimmed(seller.postalCode).isEmpty(), "einvoice.missing.sellerPostalCode", "company.address");
    found.require(TextTrimming::trimmed(seller.city).isEmpty(), "einvoice.missing.sellerCity", "company.address");

    const QStringList addressLines = invoice.clientAddressLines();
    const AddressParsing::PostalCodeAndTown town = invoice.clientPostalCodeAndTown();
    found.require(TextTrimming::trimmed(invoice.clientNameSnapshot()).isEmpty(), "einvoice.missing.buyerName", "client.name");
    // The street is read from the line before the last. With three lines that is index 1; with
    // fewer than two there is no such line, and the size test must come first so that at() is not
    // called with a negative index.
    found.require(addressLines.size() < 2 || TextTrimming::trimmed(addressLines.at(addressLines.size() - 2)).isEmpty(),
        "einvoice.missing.buyerStreet", "client.address");
    found.require(TextTrimming::trimmed(town.postalCode).isEmpty(), "einvoice.missing.buyerPostalCode", "client.address");
    found.require(TextTrimming::trimmed(town.town).isEmpty(), "einvoice.missing.buyerCity", "client.address");

    bool hasLine = false;
    // A single item of type standard is enough. An invoice made up only of other item types counts
    // as having no lines.
    for (const InvoiceLineItem* item : invoice.sortedLineItems())
        hasLine = hasLine || item->itemType() == QLatin1String("standard");
    found.require(!hasLine, "einvoice.missing.lines", "lineItems");

    const TaxMode mode = taxModeOf(invoice);
    const bool noSellerVATID = isEmptyTrimmed(seller.vatID);
    found.require((mode == TaxMode::reverseCharge || mode == TaxMode::intraCommunitySupply) && noSellerVATID,
        "einvoice.missing.sellerVATIDReverseCharge", "company.vatID");
    found.require(mode == TaxMode::intraCommunitySupply && isEmptyTrimmed(invoice.clientVATIDSnapshot()),
        "einvoice.missing.buyerVATIDIntraCommunity", "client.vatID");
    // An intra-community supply states when it was delivered: the delivery date or the invoicing period.
    found.require(mode == TaxMode::intraCommunitySupply && !invoice.deliveryDate() && !invoice.servicePeriod(),
        "einvoice.missing.deliveryDateIntraCommunity", "deliveryDate");

    // Asks the same participant lookups as the Peppol pre-check and uses the same endpoint fields,
    // so readinessIssues does not repeat an endpoint that peppolIssues has already reported.
    if (peppol) {
        found.require(!PeppolParticipantID::forSeller(seller), "einvoice.missing.sellerEndpoint", "company.endpoint");
        found.require(!PeppolParticipantID::forClient(invoice), "einvoice.missing.buyerEndpoint", "client.endpoint");
    }
    if (xrechnung) {
        // The seller needs an e-mail address or a VAT number whose country has a scheme, the same
        // two sources CIIDocument uses for the seller's electronic address. The e-mail is required
        // on its own further down, as part of the seller contact.
        const bool sellerAddress = !seller.email.isEmpty()
            || (!noSellerVATID && VATSchemeID::forCountry(seller.companyCountry.rawValue()));
        found.require(!sellerAddress, "einvoice.missing.sellerElectronicAddress", "company.email");
        found.require(!buyerElectronicAddress(invoice), "einvoice.missing.buyerElectronicAddress", "client.email");
        found.require(isEmptyTrimmed(invoice.clientLeitwegIDSnapshot()), "einvoice.missing.buyerReference", "client.leitwegID");
        found.require(isEmptyTrimmed(seller.phone), "einvoice.missing.sellerPhone", "company.phone");
        found.require(TextTrimming::trimmed(seller.email).isEmpty(), "einvoice.missing.sellerEmail", "company.email");
        // The seller's IBAN is only needed when the buyer is to transfer the money; with direct
        // debit, cash or card it is not asked for.
        found.require(
            InvoicePaymentRules::paymentMeans(invoice) == EInvoicePaymentMeans::creditTransfer && isEmptyTrimmed(seller.iban),
            "einvoice.missing.sellerIBAN", "company.iban");
    }
    return found.take();
}

QStringList EInvoiceValidator::fileIssues(const Invoice& invoice, const EInvoiceSellerValues& seller, EInvoiceFormat format)
{
    return messagesOf(fileDuties(invoice, seller, format));
}

QList<EInvoiceValidationIssue> EInvoiceValidator::readinessIssues(
    const Invoice& invoice, const EInvoiceSellerValues& seller, EInvoiceFormat format)
{
    QList<EInvoiceValidationIssue> found;
    // EInvoicePrecheck already covers the general rules for XRechnung, so the seller and invoice
    // rules are only added by hand for the other formats. Running both would report the same datum
    // twice.
    if (format == EInvoiceFormat::xrechnung) {
        found = EInvoicePrecheck::issues(invoice, seller);
    } else {
        found = sellerFieldIssues(seller);
        if (needsSellerVATIDForExport(invoice, seller))
            found.append({ QUuid::createUuid(), text("einvoice.missing.sellerVATIDExport"), QStringLiteral("company.vatID") });
        found.append(invoiceIssues(invoice));
        if (format == EInvoiceFormat::peppol)
            found.append(peppolIssues(invoice, seller));
    }
    // The pre-check's message stands for its field; a duty of the file adds only what none names.
    for (const EInvoiceValidationIssue& duty : fileDuties(invoice, seller, format)) {
        // The comparison runs over found while it grows, so a duty is also dropped when an earlier
        // duty has named its field. If a CII invoice lacks the seller's street and town, both
        // belong to company.address and only the street message appears; the town follows once the
        // street is filled in.
        const bool named = std::any_of(found.cbegin(), found.cend(),
            [&duty](const EInvoiceValidationIssue& issue) { return issue.field == duty.field; });
        if (!named)
            found.append(duty);
    }
    return found;
}

QStringList EInvoiceValidator::allIssues(const Invoice& invoice, const EInvoiceSellerValues& seller, EInvoiceFormat format)
{
    return messagesOf(readinessIssues(invoice, seller, format));
}
