// The Peppol pre-check.
#include "einvoice/checks/PeppolPrecheck.h"

#include "einvoice/parties/EInvoiceClientValues.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "einvoice/parties/PeppolParticipantID.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "tax/TextTrimming.h"

namespace {

using LocalizedStrings::text;

// Fills a value into a localised text whose key carries the placeholder %@, so that the message
// shows the user the number that could not be used.
QString format(const char* key, const QString& value)
{
    return LocalizedStrings::format(QString::fromUtf8(key), { value });
}

QString fullyTrimmed(const std::optional<QString>& value)
{
    return TextTrimming::trimmed(value.value_or(QString()));
}

// Used for the contact data, through trimmedBlanks where fullyTrimmed goes through trimmed. An
// absent value becomes an empty string in both.
QString peppolBlanksTrimmed(const std::optional<QString>& value)
{
    return TextTrimming::trimmedBlanks(value.value_or(QString()));
}

bool isDutch(const EInvoiceSellerValues& seller)
{
    return seller.companyCountry == CompanyCountry::netherlands;
}

} // namespace

// Normalises the code so that callers can compare it with upper-case literals: " nl " becomes NL.
// No client, no code and a blank code all give DE, so a buyer of unknown country is treated as
// German by the contact rules.
QString PeppolPrecheck::buyerCountry(const Invoice& invoice)
{
    const std::optional<EInvoiceClientValues> client = EInvoiceClientValues::of(invoice);
    if (!client || !client->countryCode || client->countryCode->trimmed().isEmpty())
        return QStringLiteral("DE");
    return client->countryCode->trimmed().toUpper();
}

// Each side adds at most one text, the first branch that applies, and the seller's comes before
// the buyer's. EInvoiceValidator relies on both facts to assign the texts to form fields.
QStringList PeppolPrecheck::identifierIssues(const Invoice& invoice, const EInvoiceSellerValues& seller)
{
    QStringList issues;
    if (!PeppolParticipantID::forSeller(seller)) {
        const QString vatID = fullyTrimmed(seller.vatID);
        // Tested before the VAT number, so a Dutch seller is asked for the KvK number even if a
        // VAT number is present.
        if (isDutch(seller))
            issues.append(text("einvoice.nl.kvkRequired"));
        else if (!vatID.isEmpty())
            issues.append(format("peppol.precheck.sellerVATUnusable %@", vatID));
        else if (seller.country.trimmed().toUpper() == QLatin1String("FR"))
            issues.append(text("peppol.precheck.sellerMissing.fr"));
        else
            issues.append(text("peppol.precheck.sellerMissing"));
    }
    if (!PeppolParticipantID::forClient(invoice)) {
        const QString vatID = fullyTrimmed(invoice.clientVATIDSnapshot());
        const QString leitwegID = fullyTrimmed(invoice.clientLeitwegIDSnapshot());
        // The VAT number is named before the Leitweg-ID when both are filled in but neither leads
        // to a participant ID. The buyer's country only decides the wording when both are empty.
        if (!vatID.isEmpty())
            issues.append(format("peppol.precheck.buyerVATUnusable %@", vatID));
        else if (!leitwegID.isEmpty())
            issues.append(format("peppol.precheck.buyerReferenceNotLeitwegID %@", leitwegID));
        else if (buyerCountry(invoice) == QLatin1String("FR"))
            issues.append(text("peppol.precheck.buyerMissing.fr"));
        else
            issues.append(text("peppol.precheck.buyerMissing"));
    }
    return issues;
}

QStringList PeppolPrecheck::contactIssues(const Invoice& invoice, const EInvoiceSellerValues& seller)
{
    // Both parties must be German, and a buyer without a country counts as such. A seller whose
    // country is empty does not, so no contact data is demanded then.
    const bool domesticGerman
        = seller.country.trimmed().toUpper() == QLatin1String("DE") && buyerCountry(invoice) == QLatin1String("DE");
    if (!domesticGerman)
        return {};
    QStringList issues;
    if (peppolBlanksTrimmed(seller.phone).isEmpty())
        issues.append(text("peppol.precheck.sellerPhone"));
    if (peppolBlanksTrimmed(seller.email).isEmpty())
        issues.append(text("peppol.precheck.sellerEmail"));
    return issues;
}

QStringList PeppolPrecheck::dutchAddressIssues(const Invoice& invoice, const EInvoiceSellerValues& seller)
{
    if (!isDutch(seller))
        return {};
    QStringList issues;
    // Street, postal code and town share one message, so a seller lacking all three still gets a
    // single entry.
    if (TextTrimming::trimmed(seller.street).isEmpty() || TextTrimming::trimmed(seller.postalCode).isEmpty()
        || TextTrimming::trimmed(seller.city).isEmpty())
        issues.append(text("peppol.precheck.nl.sellerAddress"));
    // The buyer's address is only examined when both sides are Dutch.
    if (buyerCountry(invoice) == QLatin1String("NL")) {
        const QStringList lines = invoice.clientAddressLines();
        // Takes the line before the last as the street, as EInvoiceValidator::fileDuties does. The
        // size test keeps a one-line or empty address from being indexed out of range and lets it
        // count as having no street.
        const QString street = lines.size() >= 2 ? TextTrimming::trimmed(lines[lines.size() - 2]) : QString();
        const AddressParsing::PostalCodeAndTown town = invoice.clientPostalCodeAndTown();
        if (street.isEmpty() || TextTrimming::trimmed(town.postalCode).isEmpty() || TextTrimming::trimmed(town.town).isEmpty())
            issues.append(text("peppol.precheck.nl.buyerAddress"));
    }
    return issues;
}

// Joins the three lists into one text, with identifiers first, then contact data, then Dutch
// addresses. No finding gives no text, so a caller can test the optional alone.
std::optional<QString> PeppolPrecheck::warning(const Invoice& invoice, const EInvoiceSellerValues& seller)
{
    const QStringList identifier = identifierIssues(invoice, seller);
    const QStringList issues = identifier + contactIssues(invoice, seller) + dutchAddressIssues(invoice, seller);
    if (issues.isEmpty())
        return std::nullopt;
    // join only puts the bullet between entries, so the first bullet is part of the text after the
    // title.
    QString warning = text("peppol.precheck.title") + QStringLiteral("\n\n• ") + issues.join(QStringLiteral("\n• "));
    // The closing advice concerns participant identifiers, which is why that list is kept apart
    // from the combined one. Missing contact or address data alone does not bring it up.
    if (!identifier.isEmpty())
        warning += QStringLiteral("\n\n") + text("peppol.precheck.footer");
    return warning;
}
