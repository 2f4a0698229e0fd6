// The legal preconditions of the tax modes.
#include "tax/TaxModeRules.h"

#include "tax/CountryNameNormalizer.h"
#include "tax/EuMemberStates.h"
#include "tax/TextTrimming.h"

#include "store/LocalizedStrings.h"

#include <algorithm>
#include <cmath>

namespace {

// Checks whether a document's data meets the conditions of its tax mode and collects the findings
// as errors and warnings tied to a field. It works out where the buyer sits from the country text
// and the VAT identifier, then applies the rules of the mode, and last the Austrian rules on
// invoice amounts. That order matters, because the Austrian step reads and may replace what the
// mode rules have already reported. A narrower query keeps only the findings on the two VAT
// identifiers, recognised by the field names defined here.
const QString companyVATIDField = QStringLiteral("company.vatID");
// Both field names also serve as filter keys in hasIssueWithField and vatIDWarnings, so an issue
// about an identifier has to use these constants to be found again.
const QString clientVATIDField = QStringLiteral("client.vatID");

using LocalizedStrings::text;

// The first two letters of a VAT identifier when they name a country: "EL", "XI" or a region code.
std::optional<QString> vatIDPrefix(const std::optional<QString>& vatID)
{
    // Only the ends are trimmed here. Unlike countryFromVATID, this does not drop punctuation
    // between the first letters, so "D-E123" gives no prefix.
    const std::optional<QString> trimmed = TextTrimming::nonEmptyTrimmed(vatID);
    if (!trimmed)
        return std::nullopt;
    const QString upper = trimmed->toUpper();
    if (upper.size() < 2)
        return std::nullopt;
    const QString prefix = upper.left(2);
    // EL (Greece) and XI (Northern Ireland) are VAT prefixes, not ISO country codes, so they are
    // named explicitly. They are returned as they stand, and buyerLocation turns them into GR and
    // GB.
    if (prefix == QLatin1String("EL") || prefix == QLatin1String("XI") || CountryNameNormalizer::isKnownCode(prefix))
        return prefix;
    return std::nullopt;
}

// Called for intra-Community supplies and exports, the modes where a flat-rate company would
// otherwise expect an exemption. It is a warning on the tax mode, so it adds to the other findings
// without replacing them.
void flatRateCheck(const TaxModeRules::Input& input, QList<ValidationIssue>& issues)
{
    if (input.companyUsesAgriculturalFlatRate)
        issues.append(ValidationIssue::warning(text("flatRate.de24.noExemption"), QStringLiteral("taxMode")));
}

// With errorsOnly set, a mere warning on the field does not count. The Austrian rules use both
// forms: an own-number warning may be upgraded, while any finding on the client's number is
// enough.
bool hasIssueWithField(const QList<ValidationIssue>& issues, const QString& field, bool errorsOnly)
{
    return std::any_of(issues.cbegin(), issues.cend(), [&](const ValidationIssue& issue) {
        return issue.field == field && (!errorsOnly || issue.severity == ValidationIssue::Severity::error);
    });
}

} // namespace

// Answers only for EU prefixes and the two special ones. Separators are dropped first, so "at
// u-123" becomes "ATU123" and gives AT, while "CHE-123" gives nullopt because CH is not in the EU.
std::optional<QString> TaxModeRules::countryFromVATID(const std::optional<QString>& vatID)
{
    if (!vatID)
        return std::nullopt;
    QString cleaned;
    for (QChar c : vatID->toUpper()) {
        if (c.isLetterOrNumber())
            cleaned.append(c);
    }
    if (cleaned.size() < 2)
        return std::nullopt;
    const QString prefix = cleaned.left(2);
    if (prefix == QLatin1String("EL"))
        return QStringLiteral("GR");
    // An XI number therefore counts as a recognised number, although GB itself is not in the EU
    // list and a number starting with GB gives nullopt.
    if (prefix == QLatin1String("XI"))
        return QStringLiteral("GB");
    if (euMemberStateCodes().contains(prefix))
        return prefix;
    return std::nullopt;
}

// The country text wins whenever it can be resolved, even if the VAT identifier points elsewhere;
// the identifier is only a fallback. An Austrian company with no client country and the number
// "DE123" gets DE, hence euMemberState.
BuyerLocation TaxModeRules::buyerLocation(CompanyCountry companyCountry, const std::optional<QString>& clientCountry,
    const std::optional<QString>& clientVATID)
{
    std::optional<QString> buyer = CountryNameNormalizer::isoCode(clientCountry);
    if (!buyer) {
        const std::optional<QString> prefix = vatIDPrefix(clientVATID);
        if (!prefix)
            return BuyerLocation::undetermined;
        if (*prefix == QLatin1String("EL"))
            buyer = QStringLiteral("GR");
        else if (*prefix == QLatin1String("XI"))
            buyer = QStringLiteral("GB");
        else
            buyer = prefix;
    }
    const QString company = companyCountry.rawValue();
    // Tested before the EU check, which a domestic buyer of an EU company would pass as well.
    if (*buyer == company)
        return BuyerLocation::domestic;
    // Both sides have to be in the EU. For a Swiss company a German buyer is therefore in a third
    // country.
    if (euMemberStateCodes().contains(company) && euMemberStateCodes().contains(*buyer))
        return BuyerLocation::euMemberState;
    return BuyerLocation::thirdCountry;
}

// Takes the first source that gives a country: delivery address, client address, VAT identifier,
// company. Goods delivered to FR for a client in AT are taxed under FR. The identifier helps only
// with the prefixes that countryFromVATID accepts.
QString TaxModeRules::taxCountry(const std::optional<QString>& deliveryCountry,
    const std::optional<QString>& clientCountry, const std::optional<QString>& clientVATID,
    CompanyCountry companyCountry)
{
    if (const std::optional<QString> code = CountryNameNormalizer::isoCode(deliveryCountry))
        return *code;
    if (const std::optional<QString> code = CountryNameNormalizer::isoCode(clientCountry))
        return *code;
    if (const std::optional<QString> code = countryFromVATID(clientVATID))
        return *code;
    // Nothing on the document names the buyer's country: the supply counts as domestic.
    return companyCountry.rawValue();
}

// The checks within a mode are mostly independent, so one document can collect several issues.
// Regular and kleinunternehmer have no rules of their own here, but still go through the Austrian
// step at the end.
QList<ValidationIssue> TaxModeRules::warnings(const Input& input)
{
    QList<ValidationIssue> issues;
    const bool companyVATIDBlank = TextTrimming::isBlank(input.companyVATID);
    const bool clientVATIDBlank = TextTrimming::isBlank(input.clientVATID);
    // The numbers are named as the company's country names them: "UID-Nummer" in Austria.
    const auto own = [&input](const char* key) { return input.companyCountry.localizedText(QString::fromUtf8(key)); };

    switch (input.taxMode) {
    case TaxMode::regular:
    case TaxMode::kleinunternehmer:
        break;
    case TaxMode::reverseCharge: {
        const BuyerLocation buyer = buyerLocation(input.companyCountry, input.clientCountry, input.clientVATID);
        // The company's own number is demanded only for a buyer in another EU country; an
        // undetermined buyer does not trigger it.
        if (buyer == BuyerLocation::euMemberState && companyVATIDBlank) {
            issues.append(ValidationIssue::error(
                own("Eigene USt-IdNr. in Einstellungen fehlt (Pflicht bei Reverse Charge mit Kunden im EU-Ausland)"),
                companyVATIDField));
        }
        // A buyer who cannot be located is treated as strictly as one in the EU. With a blank
        // number, AT to AT gives an error, DE to DE does not, and a third-country buyer does not
        // either.
        const bool needsClientVATID = buyer == BuyerLocation::euMemberState || buyer == BuyerLocation::undetermined
            || (buyer == BuyerLocation::domestic && input.companyCountry != CompanyCountry::germany);
        if (clientVATIDBlank && needsClientVATID) {
            // The number has the company's country's name: "MWST-Nr." for a Swiss company.
            issues.append(ValidationIssue::error(
                LocalizedStrings::format(QStringLiteral("reverseCharge.clientVATIDMissing %@"),
                    { input.companyCountry.vatIDLabel() }),
                clientVATIDField));
        }
        break;
    }
    case TaxMode::intraCommunitySupply:
        if (companyVATIDBlank) {
            issues.append(ValidationIssue::error(
                own("Eigene USt-IdNr. in Einstellungen fehlt (Pflicht bei innergemeinschaftlicher Lieferung)"),
                companyVATIDField));
        }
        if (clientVATIDBlank) {
            issues.append(ValidationIssue::error(
                own("USt-IdNr. des Kunden fehlt (Pflicht bei innergemeinschaftlicher Lieferung)"), clientVATIDField));
        } else {
            // Nothing found means that the number has no EU or XI prefix, and the company's own
            // country means a domestic supply. For an Austrian company "CHE123" fails the first
            // test, "ATU123" the second, and "DE123" passes both.
            const std::optional<QString> country = countryFromVATID(input.clientVATID);
            if (!country) {
                issues.append(ValidationIssue::error(
                    own("Die USt-IdNr. des Kunden ist keine EU-Nummer. Für Lieferungen außerhalb der EU passt die "
                        "Ausfuhr."),
                    clientVATIDField));
            } else if (*country == input.companyCountry.rawValue()) {
                issues.append(ValidationIssue::error(own("Die USt-IdNr. des Kunden stammt aus dem eigenen Land. "
                                                         "Innergemeinschaftlich geliefert wird nur "
                                                         "an Unternehmen in einem anderen EU-Land."),
                    clientVATIDField));
            }
        }
        if (!input.hasDeliveryInfo) {
            issues.append(
                ValidationIssue::error(text("Lieferdatum fehlt (Pflicht bei innergemeinschaftlicher Lieferung)"),
                    QStringLiteral("deliveryDate")));
        }
        flatRateCheck(input, issues);
        break;
    case TaxMode::exportSupply: {
        // Only a warning, whereas the intra-Community case above reports the same gap as an error.
        if (companyVATIDBlank) {
            issues.append(ValidationIssue::warning(
                own("Eigene USt-IdNr. in Einstellungen fehlt: Für die E-Rechnung einer Ausfuhr ist sie Pflicht."),
                companyVATIDField));
        }
        // Uses the country text alone. Without a readable country there is no warning, even if the
        // VAT identifier carries an EU prefix.
        const std::optional<QString> buyer = CountryNameNormalizer::isoCode(input.clientCountry);
        const QString company = input.companyCountry.rawValue();
        // The last condition leaves out domestic clients, who are also in the EU list but not in
        // another EU country.
        if (buyer && euMemberStateCodes().contains(company) && euMemberStateCodes().contains(*buyer)
            && *buyer != company) {
            issues.append(ValidationIssue::warning(
                text("Der Kunde sitzt in einem anderen EU-Land. Steuerfrei ist dorthin die innergemeinschaftliche "
                     "Lieferung, nicht die Ausfuhr."),
                QStringLiteral("taxMode")));
        }
        flatRateCheck(input, issues);
        break;
    }
    case TaxMode::notTaxable: {
        const BuyerLocation buyer = buyerLocation(input.companyCountry, input.clientCountry, input.clientVATID);
        if (buyer == BuyerLocation::domestic) {
            issues.append(ValidationIssue::warning(text("notTaxable.domesticClient"), QStringLiteral("taxMode")));
        } else if (buyer == BuyerLocation::euMemberState && !clientVATIDBlank) {
            issues.append(ValidationIssue::warning(text("notTaxable.euBusinessClient"), QStringLiteral("taxMode")));
        }
        break;
    }
    case TaxMode::marginSecondHand:
    case TaxMode::marginArt:
    case TaxMode::marginCollectors:
        // Credit notes are exempt from this check. For other documents one position without a
        // purchase price is enough, and the count goes into the message.
        if (input.positionsWithoutPurchasePrice >= 1 && input.documentType != DocumentType::creditNote) {
            issues.append(ValidationIssue::warning(
                LocalizedStrings::plural(
                    QStringLiteral("Einkaufspreis fehlt bei %lld Positionen: Die Marge und die darin enthaltene "
                                   "Umsatzsteuer lassen sich dort nicht berechnen (Auswertung, DATEV-Export)."),
                    input.positionsWithoutPurchasePrice),
                QStringLiteral("lineItems")));
        }
        break;
    }

    // Has to follow the switch, since it looks at the issues gathered there to avoid reporting the
    // same number twice.
    addAustrianUIDIssues(input, issues);
    return issues;
}

void TaxModeRules::addAustrianUIDIssues(const Input& input, QList<ValidationIssue>& issues)
{
    // Without a gross total the amount limits cannot be tested, so the Austrian rules are skipped.
    if (input.companyCountry != CompanyCountry::austria || !input.grossTotal)
        return;
    // The sign is dropped so that negative totals are measured against the same limits: -500
    // counts as 500.
    const double gross = std::fabs(*input.grossTotal);

    const bool exemptRegular = input.taxMode == TaxMode::regular && input.onlyExemptLines;
    // The limit is exclusive: 400.00 passes, 400.01 needs the company's own number. Small
    // businesses and regular documents with nothing but exempt lines are left out.
    if (gross > 400 && input.taxMode != TaxMode::kleinunternehmer && !exemptRegular
        && TextTrimming::isBlank(input.companyVATID)) {
        // An error of a mode rule on the own UID already stands for this one.
        if (!hasIssueWithField(issues, companyVATIDField, true)) {
            // Only warnings on this field can be left at this point, such as the one for exports.
            // They are removed so that the error replaces them and the user does not see the same
            // gap twice.
            issues.removeIf([](const ValidationIssue& issue) { return issue.field == companyVATIDField; });
            issues.append(ValidationIssue::error(text("at.rules.ownUID"), companyVATIDField));
        }
    }

    // Also an exclusive limit, for business clients only. The client's number is blank here, so
    // buyerLocation can rely only on the country text; an unreadable country gives undetermined,
    // which still brings the warning. An earlier issue on the client's number suppresses it.
    if (gross > 10000 && input.clientIsBusiness && TextTrimming::isBlank(input.clientVATID)
        && input.taxMode != TaxMode::kleinunternehmer
        && buyerLocation(CompanyCountry::austria, input.clientCountry, input.clientVATID) != BuyerLocation::thirdCountry
        && !hasIssueWithField(issues, clientVATIDField, false)) {
        issues.append(ValidationIssue::warning(text("at.rules.clientUID"), clientVATIDField));
    }
}

// Runs the full check and filters the result, so it cannot drift from warnings(). An
// intra-Community supply lacking both numbers and the delivery date loses the date issue here and
// keeps the two on the numbers.
QList<ValidationIssue> TaxModeRules::vatIDWarnings(const Input& input)
{
    QList<ValidationIssue> issues = warnings(input);
    issues.removeIf([](const ValidationIssue& issue) {
        return issue.field != companyVATIDField && issue.field != clientVATIDField;
    });
    return issues;
}
