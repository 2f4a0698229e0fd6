// The input of the onboarding wizard.
#include "company/onboarding/OnboardingForm.h"

#include "company/BankAccountHints.h"
#include "model/CompanyProfile.h"
#include "model/IBANChecks.h"
#include "store/LocalizedStrings.h"
#include "tax/TaxRegion.h"
#include "tax/TextTrimming.h"

#include <QLocale>

namespace {

// Trimmed of blanks and line breaks; none when nothing is left.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = TextTrimming::trimmed(text);
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Does not trim, unlike trimmedOrNone(): a text of one blank is kept as a value.
std::optional<QString> noneWhenEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// Decides whether required fields and tax identifiers count as given. It looks at a trimmed copy
// only; the input itself keeps its blanks.
bool isFilled(const QString& text)
{
    return !TextTrimming::trimmed(text).isEmpty();
}

} // namespace

// Turns the territory of the default locale into its code and leaves the choice of the country to
// the other constructor.
OnboardingForm::OnboardingForm()
    : OnboardingForm(QLocale().territory() == QLocale::AnyTerritory
              ? QString()
              : QLocale::territoryToCode(QLocale().territory()))
{ }

// Upper-casing lets a region such as "at" match the country's code. A region outside the supported
// countries, "US" for example, gives Germany.
OnboardingForm::OnboardingForm(const QString& localeRegion)
    : country(CompanyCountry::fromRawValue(localeRegion.toUpper()).value_or(CompanyCountry::germany))
{ }

// Sets each of its attributes on every call, also to none, so values already in the profile, such
// as copied ones, do not survive beside the form's. The form stays unchanged and can be applied
// again.
void OnboardingForm::apply(CompanyProfile& profile) const
{
    profile.setCountry(country.rawValue());
    profile.setTaxRegion(TaxRegion::fromCompanyCountry(country));
    profile.setDefaultVATRate(country.standardVATRate().rate);
    profile.setCompanyName(companyName);
    profile.setOwnerFirstName(ownerFirstName);
    profile.setOwnerLastName(ownerLastName);
    profile.setStreet(street);
    profile.setPostalCode(postalCode);
    profile.setCity(city);
    profile.setEmail(TextTrimming::trimmed(email));
    profile.setPhone(trimmedOrNone(phone));
    profile.setTaxMode(taxMode);
    // Setting the country alone does not clear the scheme in the form. With the German
    // agricultural scheme chosen and the country then set to Austria, the form still holds the
    // scheme, but the profile gets none.
    const bool keepsFlatRate = taxMode == TaxMode::regular && country == CompanyCountry::germany && flatRate;
    profile.setFlatRateSchemeRaw(keepsFlatRate ? std::optional<QString>(flatRate->rawValue()) : std::nullopt);
    // A number typed before the country was set to the Netherlands stays in the form, where its
    // field is no longer shown; it must not reach the profile.
    profile.setTaxNumber(country == CompanyCountry::netherlands ? std::nullopt : trimmedOrNone(taxNumber));
    profile.setVatID(trimmedOrNone(vatID));
    profile.setBankName(noneWhenEmpty(bankName));
    profile.setIban(noneWhenEmpty(iban));
    profile.setBic(noneWhenEmpty(bic));
    profile.setAccountHolder(noneWhenEmpty(accountHolder));
}

// Company name and first name may stay empty. The four fields are the same ones for which
// problem() reports a missing input, so both must change together.
bool OnboardingForm::isCompanyStepComplete() const
{
    return isFilled(ownerLastName) && isFilled(street) && isFilled(postalCode) && isFilled(city);
}

// The order of the tests matters: Switzerland never lacks an identifier, a VAT ID is enough in any
// country, and the Netherlands is decided before the tax number is looked at. With only a tax
// number, an Austrian form gives false and a Dutch one true.
bool OnboardingForm::isMissingTaxID() const
{
    if (country == CompanyCountry::switzerland)
        return false;
    if (isFilled(vatID))
        return false;
    if (country == CompanyCountry::netherlands)
        return true;
    return !isFilled(taxNumber);
}

QString OnboardingForm::taxIDWarningMessage() const
{
    // The general text offers either identifier, which would mislead here, as a tax number does
    // not count for this country.
    if (country == CompanyCountry::netherlands)
        return LocalizedStrings::text(QStringLiteral("nl.vatIDRequired"));
    return LocalizedStrings::format(
        QStringLiteral("Für E-Rechnungen wird mindestens eine steuerliche Kennung benötigt (%@ oder %@)."),
        { country.taxNumberLabel(), country.vatIDLabel() });
}

// Worked out from mode and scheme on each call, so there is no separate selection that could
// disagree with them.
TaxModeChoice OnboardingForm::selectedTaxChoice() const
{
    return TaxModeChoice::of(taxMode, flatRate);
}

QList<TaxModeChoice> OnboardingForm::taxChoices() const
{
    return TaxModeChoice::companyOptions(country);
}

// Keeps mode and scheme in step. A choice other than the agricultural flat rate clears the scheme;
// otherwise selectedTaxChoice() would still be derived from the old one.
void OnboardingForm::selectTaxChoice(TaxModeChoice choice)
{
    flatRate = choice == TaxModeChoice::agriculturalFlatRate ? std::optional<FlatRateScheme>(FlatRateScheme::germanAgriculture)
                                                             : std::nullopt;
    // The current mode goes in as an argument, so the new mode can depend on the one held before.
    taxMode = choice.taxMode(taxMode, country);
}

bool OnboardingForm::showsTaxNumberField() const
{
    return country != CompanyCountry::netherlands;
}

std::optional<QString> OnboardingForm::problem(Field field) const
{
    const auto required = [](const QString& value, const char* message) -> std::optional<QString> {
        if (isFilled(value))
            return std::nullopt;
        // The messages are UTF-8 bytes; reading them as Latin-1 would garble the "ß" in "Straße".
        return LocalizedStrings::text(QString::fromUtf8(message));
    };
    switch (field) {
    case Field::ownerLastName:
        return required(ownerLastName, "Bitte geben Sie den Nachnamen ein.");
    case Field::street:
        return required(street, "Bitte geben Sie Straße und Hausnummer ein.");
    case Field::postalCode:
        return required(postalCode, "Bitte geben Sie die Postleitzahl ein.");
    case Field::city:
        return required(city, "Bitte geben Sie den Ort ein.");
    case Field::vatID: {
        const QString compact = compactUppercased(vatID);
        const QString prefix = vatIDPrefix(country);
        // Only the start is compared. For Germany "DE" alone passes, while "D" is already reported
        // because the prefix is not complete; for Austria "AT1" is reported, since "ATU" is
        // expected. An empty field is no problem here; isMissingTaxID() deals with that.
        if (compact.isEmpty() || compact.startsWith(prefix))
            return std::nullopt;
        // One text per country: the country name takes its article in running text ("in der Schweiz").
        return LocalizedStrings::format(
            QStringLiteral("onboarding.vatID.wrongPrefix.%1 %@ %@").arg(country.rawValue()), { country.vatIDLabel(), prefix });
    }
    case Field::iban:
        return BankAccountHints::validateIBAN(iban, false);
    // These fields have no problem of their own, so they never block a step. For them fieldText()
    // goes on to the shared identifier checks.
    case Field::taxNumber:
    case Field::email:
    case Field::phone:
    case Field::bic:
        break;
    }
    return std::nullopt;
}

// Finds the texts by running problem() on a deliberately wrong form for each country, so a new
// message there turns up here without a second list. Texts come in the order of the countries,
// each once: the missing city reads the same everywhere and gives one entry. Fields without a
// problem of their own give an empty list.
QStringList OnboardingForm::possibleProblems(Field field)
{
    QStringList texts;
    for (const CompanyCountry country : CompanyCountry::allCases()) {
        // Required fields empty, a VAT ID and an IBAN that cannot be right.
        OnboardingForm form(country.rawValue());
        // Begins with no country's prefix, so the VAT ID is wrong in each of them.
        form.vatID = QStringLiteral("XX0");
        form.iban = QStringLiteral("XX00");
        if (const std::optional<QString> found = form.problem(field); found && !texts.contains(*found))
            texts.append(*found);
    }
    return texts;
}

// Entries follow the order of the given fields, but there can be fewer of them, because a field
// without a shared check adds nothing.
QList<IdentifierChecks::Field> OnboardingForm::identifierFields(const QList<Field>& fields) const
{
    using IdentifierChecks::Kind;
    QList<IdentifierChecks::Field> checked;
    for (const Field field : fields) {
        switch (field) {
        case Field::postalCode:
            // The only entry that passes the country along, as the form of a postal code depends
            // on it.
            checked.append({ Kind::postalCode, QStringLiteral("postalCode"),
                LocalizedStrings::text(QStringLiteral("PLZ")), postalCode, country.rawValue() });
            break;
        case Field::email:
            checked.append(
                { Kind::email, QStringLiteral("email"), LocalizedStrings::text(QStringLiteral("E-Mail")), email });
            break;
        case Field::phone:
            checked.append(
                { Kind::phone, QStringLiteral("phone"), LocalizedStrings::text(QStringLiteral("Telefon")), phone });
            break;
        case Field::vatID:
            checked.append({ Kind::vatID, QStringLiteral("vatID"), country.vatIDLabel(), vatID });
            break;
        // Outside Switzerland a tax number adds no entry and so is never asked about.
        case Field::taxNumber:
            // The Swiss UID is the company number the VAT ID is made of, with the same check digit.
            if (country == CompanyCountry::switzerland)
                checked.append({ Kind::vatID, QStringLiteral("taxNumber"), country.taxNumberLabel(), taxNumber });
            break;
        case Field::iban:
            checked.append({ Kind::iban, QStringLiteral("iban"), QStringLiteral("IBAN"), iban });
            break;
        case Field::bic:
            checked.append({ Kind::bic, QStringLiteral("bic"), QStringLiteral("BIC"), bic });
            break;
        case Field::ownerLastName:
        case Field::street:
        case Field::city:
            break;
        }
    }
    return checked;
}

// The form's own problem goes first, so a field shows one text at a time.
std::optional<QString> OnboardingForm::fieldText(Field field) const
{
    if (std::optional<QString> found = problem(field))
        return found;
    const QList<IdentifierChecks::Field> checked = identifierFields({ field });
    // One field gives at most one entry, so the first is the whole result. The test for an empty
    // list must stay, because first() needs an element.
    return checked.isEmpty() ? std::nullopt : IdentifierChecks::hint(checked.first());
}

// Austria and Switzerland need more than the two-letter code; the default label covers the others,
// and would also take in a newly added country without a warning. Prefixes must be upper case,
// because problem() compares them with upper-cased input.
QString OnboardingForm::vatIDPrefix(CompanyCountry country)
{
    switch (country) {
    case CompanyCountry::austria:
        return QStringLiteral("ATU");
    case CompanyCountry::switzerland:
        return QStringLiteral("CHE");
    default:
        return country.rawValue();
    }
}

QString OnboardingForm::taxNumberExample(CompanyCountry country)
{
    switch (country) {
    case CompanyCountry::germany:
        return QStringLiteral("12/345/67890");
    case CompanyCountry::austria:
        return QStringLiteral("12-3456789");
    case CompanyCountry::switzerland:
        return QStringLiteral("CHE-123.456.788");
    case CompanyCountry::france:
        return QStringLiteral("1234567890123");
    case CompanyCountry::luxembourg:
        return QStringLiteral("20192400123");
    // No example is needed, since showsTaxNumberField() hides the field for this country.
    case CompanyCountry::netherlands:
        return QString();
    }
    return QString();
}

// Each example begins with the country's vatIDPrefix(); one that did not would be reported by
// problem() if the user typed it as shown.
QString OnboardingForm::vatIDExample(CompanyCountry country)
{
    switch (country) {
    case CompanyCountry::germany:
        return QStringLiteral("DE123456788");
    case CompanyCountry::austria:
        return QStringLiteral("ATU12345675");
    case CompanyCountry::switzerland:
        return QStringLiteral("CHE-123.456.788 MWST");
    case CompanyCountry::france:
        return QStringLiteral("FR40303265045");
    case CompanyCountry::luxembourg:
        return QStringLiteral("LU12345613");
    case CompanyCountry::netherlands:
        return QStringLiteral("NL123456789B13");
    }
    return QString();
}
