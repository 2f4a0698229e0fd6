// The checks of French invoices.
#include "tax/FrenchRules.h"

#include "tax/CountryNameNormalizer.h"
#include "tax/Siren.h"
#include "tax/TextTrimming.h"

#include "store/LocalizedStrings.h"

namespace {

// Collects warnings on French invoices and decides whether a client counts as a business.
// documentIssues returns nothing unless the company is French; otherwise it checks the company,
// then the client if there is one, then the document number, and the warnings keep that order.
// Each warning pairs a localised text with the name of the field it concerns. clientIssues can
// also be called alone and does not look at the company's country.
bool isAllowedNumberCharacter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'+' || c == U'-'
        || c == U'_' || c == U'/';
}

bool isBlankText(const std::optional<QString>& text)
{
    return !text || TextTrimming::trimmedBlanks(*text).isEmpty();
}

} // namespace

bool FrenchRules::containsDisallowedCharacter(const QString& text)
{
    // The text is read as whole code points, so a character stored as two UTF-16 units is judged
    // once. An empty text has nothing disallowed in it.
    for (char32_t scalar : text.toUcs4()) {
        if (!isAllowedNumberCharacter(scalar))
            return true;
    }
    return false;
}

QList<ValidationIssue> FrenchRules::clientIssues(const ClientFacts& client)
{
    QList<ValidationIssue> issues;
    // A country that does not resolve compares unequal to "FR", so such a client skips the SIREN
    // check just like a private or foreign one.
    if (client.isCompany && CountryNameNormalizer::isoCode(client.country) == QStringLiteral("FR")) {
        const std::optional<QString> siren = sirenFromIdentifier(client.siret.value_or(QString()));
        if (!siren) {
            issues.append(ValidationIssue::warning(
                LocalizedStrings::text(QStringLiteral("fr.rules.clientSIREN")), QStringLiteral("client.siret")));
        } else if (!isValidSIREN(*siren)) {
            issues.append(ValidationIssue::warning(
                LocalizedStrings::text(QStringLiteral("fr.rules.clientSIRENInvalid")), QStringLiteral("client.siret")));
        }
    }
    // This applies to every client, not only French companies, and one of the two values is
    // enough.
    if (isBlankText(client.email) && isBlankText(client.vatID)) {
        issues.append(
            ValidationIssue::warning(LocalizedStrings::text(QStringLiteral("fr.rules.clientElectronicAddress")),
                QStringLiteral("client.email")));
    }
    return issues;
}

QList<ValidationIssue> FrenchRules::documentIssues(const Input& input)
{
    QList<ValidationIssue> issues;
    if (input.companyCountry != CompanyCountry::france)
        return issues;
    if (!sirenFromIdentifier(input.companySIRET.value_or(QString()))) {
        issues.append(ValidationIssue::warning(
            LocalizedStrings::text(QStringLiteral("fr.rules.companySIREN")), QStringLiteral("company.siret")));
    }
    if (input.client)
        issues.append(clientIssues(*input.client));
    const QString& number = input.documentNumber;
    // Length counts code points: 35 pass, 36 give the warning. An empty number gives none, and a
    // number that is both too long and has a disallowed character gives just one.
    if (!number.isEmpty() && (number.toUcs4().size() > 35 || containsDisallowedCharacter(number))) {
        issues.append(ValidationIssue::warning(
            LocalizedStrings::text(QStringLiteral("fr.rules.documentNumber")), QStringLiteral("invoiceNumber")));
    }
    return issues;
}

bool FrenchRules::clientIsBusiness(std::optional<bool> clientIsCompany,
    const std::optional<QString>& clientVATIDSnapshot, const std::optional<QString>& clientSiretSnapshot)
{
    // An explicit answer wins, even a "no" beside a filled VAT ID. The snapshots are consulted
    // only when the answer is absent: first the VAT ID, then whether a SIREN can be read from the
    // other identifier.
    if (clientIsCompany)
        return *clientIsCompany;
    if (!isBlankText(clientVATIDSnapshot))
        return true;
    return sirenFromIdentifier(clientSiretSnapshot.value_or(QString())).has_value();
}
