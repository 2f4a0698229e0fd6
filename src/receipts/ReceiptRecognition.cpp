// The company's own identity and the recognition runs.
#include "receipts/ReceiptRecognition.h"

#include "receipts/SupplierMatcher.h"

#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CompanyCountry.h"
#include "tax/TaxRegion.h"

#include "tax/TextTrimming.h"


#include <algorithm>

namespace ReceiptRecognition {

namespace {

// Collects the names and identifiers of the user's companies into an OwnIdentity, answers whether
// and in which languages receipts are read, and runs the analysis on a file's bytes. ownIdentity()
// merges the companies through appendOnce(), which skips absent values and exact repeats.
// context() turns that identity into the analysis settings, and recognize() hands them to the
// analysis and converts the reading into a draft. recognize() does not consult
// recognizesReceipts(), so callers have to ask for the switch themselves.
void appendOnce(QStringList& list, const std::optional<QString>& value)
{
    if (value && !list.contains(*value))
        list.append(*value);
}

} // namespace

QStringList ownNames(const CompanyProfile& profile)
{
    QStringList owner;
    for (const QString& part : { profile.ownerFirstName(), profile.ownerLastName() }) {
        // Empty parts are left out before joining, so an owner with only a last name gets no
        // leading space.
        const QString trimmed = TextTrimming::trimmedSpacesAndTabs(part).toString();
        if (!trimmed.isEmpty())
            owner.append(trimmed);
    }
    QStringList names;
    for (const QString& candidate : { profile.companyName(), owner.join(QLatin1Char(' ')),
             profile.accountHolder().value_or(QString()) }) {
        const QString trimmed = candidate.trimmed();
        // The length is tested after trimming: "AB" is dropped and "ABC" kept. An empty owner or
        // an absent account holder falls out here too.
        if (trimmed.size() > 2)
            names.append(trimmed);
    }
    return names;
}

OwnIdentity ownIdentity(const CompanyProfile* company, const QList<CompanyProfile*>& companies)
{
    OwnIdentity identity;
    if (!company)
        return identity;
    // The company itself goes first, so its names and identifiers lead the lists. The pointer
    // comparison keeps it from being added again when the list contains it, and null entries are
    // skipped.
    QList<const CompanyProfile*> profiles { company };
    for (const CompanyProfile* other : companies) {
        if (other && other != company)
            profiles.append(other);
    }
    for (const CompanyProfile* profile : profiles) {
        for (const QString& name : ownNames(*profile))
            appendOnce(identity.names, name);
        appendOnce(identity.vatIDs, SupplierMatcher::normalizedVATID(profile->vatID()));
        appendOnce(identity.taxNumbers, SupplierMatcher::normalizedTaxNumber(profile->taxNumber()));
        appendOnce(identity.ibans, SupplierMatcher::normalizedIBAN(profile->iban()));
        appendOnce(identity.ibans, SupplierMatcher::normalizedIBAN(profile->secondIBAN()));
    }
    // An empty country leaves the code unset. suggestedTaxTreatment() then cannot judge by rates
    // and answers standard unless a tax hint decides.
    const QString country = company->country().toUpper();
    if (!country.isEmpty())
        identity.countryCode = country;
    // Only Switzerland gives CHF; a country that is empty or not known falls to EUR as well.
    identity.baseCurrencyCode = CompanyCountry::fromRawValue(country) == CompanyCountry(CompanyCountry::switzerland)
        ? QStringLiteral("CHF")
        : QStringLiteral("EUR");
    for (const VATRate& option : company->vatRateOptions())
        identity.rates.append(option.rate);
    const std::optional<TaxRegion> region = TaxRegion::fromRawValue(company->taxRegionRaw());
    // A region that cannot be read counts as Germany here. A flat rate may repeat one of the
    // company's rates, which makes no difference to suggestedTaxTreatment(), as it gathers the
    // rates in a set.
    if (!region || *region == TaxRegion(TaxRegion::germany)) {
        QList<double> flatRates = AgriculturalFlatRates::knownRates();
        std::sort(flatRates.begin(), flatRates.end());
        identity.rates.append(flatRates);
    }
    return identity;
}

bool recognizesReceipts()
{
    return recognizesReceipts(UserDefaults::standard());
}

bool recognizesReceipts(const UserDefaults& defaults)
{
    const QVariant value = defaults.value(QString::fromLatin1(recognizeReceiptsKey));
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    // The settings file keeps a Boolean as its text; any other value counts as on.
    if (value.typeId() == QMetaType::QString) {
        // Only the exact lower-case text "false" switches recognition off; "False" or "0" leaves
        // it on.
        const QString text = value.toString();
        if (text == QLatin1String("false"))
            return false;
    }
    return true;
}

QStringList recognitionLanguages()
{
    return recognitionLanguages(LocalizedStrings::interfaceLanguage());
}

QStringList recognitionLanguages(const QString& interfaceLanguage)
{
    // Cuts region and script at either separator: "de-CH", "de_CH" and "de" all give "de".
    const QString first = interfaceLanguage.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0);
    if (first == QLatin1String("en"))
        return { QStringLiteral("en-US"), QStringLiteral("de-DE"), QStringLiteral("fr-FR"), QStringLiteral("it-IT") };
    if (first == QLatin1String("fr"))
        return { QStringLiteral("fr-FR"), QStringLiteral("de-DE"), QStringLiteral("en-US"), QStringLiteral("it-IT") };
    if (first == QLatin1String("pl"))
        return { QStringLiteral("pl-PL"), QStringLiteral("de-DE"), QStringLiteral("en-US"), QStringLiteral("fr-FR"),
            QStringLiteral("it-IT") };
    return { QStringLiteral("de-DE"), QStringLiteral("en-US"), QStringLiteral("fr-FR"), QStringLiteral("it-IT") };
}

Murello::MurelloContext context(const OwnIdentity& identity, const QDateTime& now)
{
    // The languages are looked up at each call and are not part of the identity.
    return Murello::MurelloContext(identity.names, identity.vatIDs, identity.taxNumbers, identity.ibans, now,
        QCalendar(QCalendar::System::Gregorian), identity.countryCode, recognitionLanguages(), true,
        maximumRecognizedPages, false);
}

std::optional<ReceiptRecognitionDraft> recognize(
    const QByteArray& data, const OwnIdentity& identity, const Murello::TextExtraction& extraction)
{
    // A draft can be absent for two reasons: the analysis gave no reading, or make() found the
    // reading empty. Both are handled alike below.
    const std::optional<Murello::ReceiptReading> reading
        = Murello::read(data, context(identity), Murello::AnalysisSteps::standard(), extraction);
    std::optional<ReceiptRecognitionDraft> draft = reading ? ReceiptRecognitionDraft::make(*reading) : std::nullopt;
    // A photo is only ever taken for its text: when nothing could be read from it, the draft says so, so
    // that the intake, the review and the editor tell it instead of treating the photo as not looked at.
    if (!draft && !Murello::isPDF(data))
        draft = ReceiptRecognitionDraft::nothingRead(ReceiptTextSource::ocr);
    return draft;
}

} // namespace ReceiptRecognition
