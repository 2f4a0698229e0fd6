// The input of the company profile form.
#include "company/CompanyProfileForm.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "company/LegalForm.h"
#include "company/RegistrationFieldConfig.h"
#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "store/Date.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/KvKNumber.h"
#include "tax/TextTrimming.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

using LocalizedStrings::text;

// Missing optional texts read as empty.
QString orEmpty(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

// "nil if empty": the text exactly as typed, nothing for no characters.
std::optional<QString> nilIfEmpty(const QString& value)
{
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

// "trimmed, nil if empty": blanks and line breaks cut from both ends.
std::optional<QString> trimmedNonEmpty(const QString& value)
{
    return TextTrimming::nonEmptyTrimmed(value);
}

// Text made only of blanks counts as missing here, so a stored "  " does not open an optional
// block when the profile is loaded.
bool hasVisibleText(const std::optional<QString>& value)
{
    return !TextTrimming::trimmed(orEmpty(value)).isEmpty();
}

} // namespace

CompanyProfileForm::CompanyProfileForm(QObject* parent)
    : QObject(parent)
{ }

CompanyProfileForm::~CompanyProfileForm() = default;

// ---- Company -------------------------------------------------------------------------------------

void CompanyProfileForm::loadIfNeeded(const CompanyScope& scope, CompanyProfile* profile)
{
    // The snapshot doubles as the "loaded" mark. A repeated call for the same company returns
    // before touching anything, even when a different profile object is passed; only reload() or
    // another scope replaces the input.
    if (m_loadedSnapshot && scope == m_scope)
        return;
    load(scope, profile);
}

void CompanyProfileForm::reload(CompanyProfile* profile)
{
    load(m_scope, profile);
}

// Shared by the first load, a change of company and reload(). A null profile is valid: the initial
// values stay, the snapshot is taken from them, and the form counts as loaded.
void CompanyProfileForm::load(const CompanyScope& scope, CompanyProfile* profile)
{
    // Read before anything is reset, because notify() needs the old state to tell whether the
    // unsaved mark flipped.
    const bool wasChanged = hasUnsavedChanges();
    // Another company starts from the initial values, so that nothing of the previous one remains.
    m_scope = scope;
    m_values = Values();
    // These fields are not part of Values, so resetting m_values alone would carry open blocks, a
    // half-typed rate or a waiting country over to the next company.
    m_showsFurtherManagers = m_showsSupervisoryBoard = m_showsSecondAccount = false;
    m_newCustomRate.clear();
    m_pendingCountry.reset();
    loadFromProfile(profile);
    // Taken before the signals go out, so a view that asks hasUnsavedChanges() while handling
    // loaded() already gets false.
    m_loadedSnapshot = m_values;
    Q_EMIT loaded();
    Q_EMIT pendingCountryChanged();
    notify(wasChanged);
}

bool CompanyProfileForm::storedReadsAsLoaded(const CompanyProfile& profile) const
{
    if (!m_loadedSnapshot)
        return false;
    // A temporary form reads the profile through the same loadFromProfile(), so missing texts and
    // defaults turn into the same values on both sides. The comparison is with the snapshot and
    // not with m_values: the user's own edits do not make the stored profile look different.
    CompanyProfileForm stored;
    stored.loadFromProfile(&profile);
    return stored.m_values == *m_loadedSnapshot;
}

// Fills m_values and the three block flags without any signal and without touching the snapshot,
// which lets storedReadsAsLoaded() use it too. It does not clear first, so load() has to reset the
// values beforehand. A value added to Values needs a line here and one in writeProfile(), or it is
// lost between loading and saving.
void CompanyProfileForm::loadFromProfile(const CompanyProfile* profile)
{
    if (!profile)
        return;
    Values& v = m_values;
    v.companyName = profile->companyName();
    // A profile without a legal form reads as the same default that Values starts with.
    v.legalFormID = profile->legalFormID().value_or(QStringLiteral("einzelunternehmen"));
    v.legalFormCustom = orEmpty(profile->legalFormCustom());
    v.ownerAcademicTitle = orEmpty(profile->ownerAcademicTitle());
    v.ownerFirstName = profile->ownerFirstName();
    v.ownerLastName = profile->ownerLastName();
    v.furtherManagers = orEmpty(profile->furtherManagers());
    v.supervisoryBoardChair = orEmpty(profile->supervisoryBoardChair());
    v.ownerChairsBoard = profile->ownerChairsBoard();
    // A block opens only if it holds something to see. The flags follow from the stored texts and
    // are not stored themselves.
    m_showsFurtherManagers = hasVisibleText(profile->furtherManagers());
    m_showsSupervisoryBoard = hasVisibleText(profile->supervisoryBoardChair());
    v.generalPartnerName = orEmpty(profile->generalPartnerName());
    v.generalPartnerSeat = orEmpty(profile->generalPartnerSeat());
    v.generalPartnerRegisterCourt = orEmpty(profile->generalPartnerRegisterCourt());
    v.generalPartnerRegisterNumber = orEmpty(profile->generalPartnerRegisterNumber());
    v.street = profile->street();
    v.postalCode = profile->postalCode();
    v.city = profile->city();
    v.country = profile->country();
    v.email = profile->email();
    v.phone = orEmpty(profile->phone());
    v.website = orEmpty(profile->website());
    v.taxNumber = orEmpty(profile->taxNumber());
    v.vatID = orEmpty(profile->vatID());
    v.taxMode = profile->taxMode();
    v.flatRate = profile->flatRateScheme();
    v.taxRegion = profile->taxRegion();
    v.defaultOperationNature = profile->defaultOperationNature();
    v.vatOnDebits = profile->vatOnDebits();
    v.cashAccounting = profile->cashAccounting();
    const std::optional<QList<VATRate>> rates
        = profile->customVATRatesData() ? VATRate::decodeList(*profile->customVATRatesData()) : std::nullopt;
    // A missing or undecodable list becomes the single rate 0. A list that decodes but is empty
    // stays empty.
    v.customVATRates = rates ? *rates : QList<VATRate> { zeroRate() };
    v.registerCourt = orEmpty(profile->registerCourt());
    v.registerNumber = orEmpty(profile->registerNumber());
    v.rcs = orEmpty(profile->rcs());
    v.siret = orEmpty(profile->siret());
    v.shareCapital = orEmpty(profile->shareCapital());
    v.businessPermitNumber = orEmpty(profile->businessPermitNumber());
    v.registeredSeat = orEmpty(profile->registeredSeat());
    v.bankName = orEmpty(profile->bankName());
    v.iban = orEmpty(profile->iban());
    v.bic = orEmpty(profile->bic());
    v.accountHolder = orEmpty(profile->accountHolder());
    v.secondIBAN = orEmpty(profile->secondIBAN());
    v.secondBankName = orEmpty(profile->secondBankName());
    // Joining both texts opens the block as soon as either the IBAN or the bank name has visible
    // text.
    m_showsSecondAccount = !TextTrimming::trimmed(v.secondIBAN + v.secondBankName).isEmpty();
    v.qrIban = orEmpty(profile->qrIban());
    v.glaeubigerID = orEmpty(profile->glaeubigerID());
    v.paymentQRCodeEnabled = profile->paymentQRCodeEnabled();
    v.logoData = profile->logoData();
}

// ---- Values --------------------------------------------------------------------------------------

void CompanyProfileForm::edit(const std::function<void(Values&)>& change)
{
    const bool wasChanged = hasUnsavedChanges();
    // A full copy is compared afterwards, so a change that writes the same values again stays
    // silent and views do not redraw for nothing.
    const Values before = m_values;
    change(m_values);
    if (m_values == before)
        return;
    notify(wasChanged);
}

bool CompanyProfileForm::hasUnsavedChanges() const
{
    // False before the first load. Because values are compared instead of edits being counted,
    // typing "Bonn" over "Köln" and then "Köln" again leaves the form unchanged.
    return m_loadedSnapshot && *m_loadedSnapshot != m_values;
}

// Expects the unsaved state from before the change. changed() goes out each time, the second
// signal only when the state flips: the first edit after a load sends it with true, further edits
// do not, and a save sends it with false.
void CompanyProfileForm::notify(bool wasChanged)
{
    Q_EMIT changed();
    if (hasUnsavedChanges() != wasChanged)
        Q_EMIT hasUnsavedChangesChanged(hasUnsavedChanges());
}

// Showing or hiding a block is no input: it redraws the views but does not mark the form as
// unsaved. The texts of a hidden block stay in the values; removeFurtherManagers() is the call
// that clears them.
void CompanyProfileForm::setShowsFurtherManagers(bool shown)
{
    if (shown == m_showsFurtherManagers)
        return;
    m_showsFurtherManagers = shown;
    Q_EMIT changed();
}

void CompanyProfileForm::setShowsSupervisoryBoard(bool shown)
{
    if (shown == m_showsSupervisoryBoard)
        return;
    m_showsSupervisoryBoard = shown;
    Q_EMIT changed();
}

void CompanyProfileForm::setShowsSecondAccount(bool shown)
{
    if (shown == m_showsSecondAccount)
        return;
    m_showsSecondAccount = shown;
    Q_EMIT changed();
}

// The text being typed lives outside Values, so an unfinished rate does not count as unsaved
// input.
void CompanyProfileForm::setNewCustomRate(const QString& text)
{
    if (text == m_newCustomRate)
        return;
    m_newCustomRate = text;
    Q_EMIT changed();
}

void CompanyProfileForm::removeFurtherManagers()
{
    // Hidden before the edit, so views that redraw on the edit's signal already see the block
    // gone.
    m_showsFurtherManagers = false;
    edit([](Values& v) {
        v.furtherManagers.clear();
        // Cleared together with the names, so that the flag does not outlive the block it is
        // removed with.
        v.ownerChairsBoard = false;
    });
    // edit() stays silent when the block was already empty; this signal then is the one that tells
    // the views it is hidden.
    Q_EMIT changed();
}

void CompanyProfileForm::removeSupervisoryBoard()
{
    m_showsSupervisoryBoard = false;
    edit([](Values& v) { v.supervisoryBoardChair.clear(); });
    Q_EMIT changed();
}

void CompanyProfileForm::removeSecondAccount()
{
    // While this flag is false, identifierFields() leaves the second IBAN out of the checks.
    m_showsSecondAccount = false;
    edit([](Values& v) {
        v.secondIBAN.clear();
        v.secondBankName.clear();
    });
    Q_EMIT changed();
}

// ---- Derived values ------------------------------------------------------------------------------

CompanyCountry CompanyProfileForm::companyCountry() const
{
    return CompanyCountry::fromStored(m_values.country);
}

std::optional<CompanyCountry> CompanyProfileForm::knownCountry() const
{
    // Unlike companyCountry(), an unknown code stays unknown here. Rules that must not treat such
    // a code as German use this one; labels and lists that need some country use the other.
    return CompanyCountry::fromRawValue(m_values.country.toUpper());
}

QString CompanyProfileForm::representativeLabel() const
{
    // A legal form in the user's own words says nothing about the owner's role, so the neutral
    // label is used. Without the own text the ordinary lookup below decides.
    if (m_values.legalFormID == QLatin1String("sonstige") && !m_values.legalFormCustom.isEmpty())
        return text("Vertretungsberechtigte Person");
    if (const std::optional<LegalForm> form = LegalForm::find(m_values.legalFormID, companyCountry()))
        return form->representativeLabel;
    return text("Inhaber");
}

std::optional<ManagementKind> CompanyProfileForm::managementKind() const
{
    return LegalForm::managementKind(m_values.legalFormID, companyCountry());
}

bool CompanyProfileForm::showsRegistrationCard() const
{
    // The card appears only for countries that have registration fields configured, so a new
    // country needs no change here.
    return !RegistrationFieldConfig::fields(companyCountry()).isEmpty();
}

QString CompanyProfileForm::registrationCardTitle() const
{
    switch (companyCountry()) {
    case CompanyCountry::austria:
        return text("Firmenbuch");
    case CompanyCountry::luxembourg:
        return text("Registrierung");
    case CompanyCountry::france:
        return text("Immatriculation");
    default:
        return text("Handelsregister");
    }
}

bool CompanyProfileForm::showsGeneralPartnerCard() const
{
    // An unknown kind is an empty optional, which equals no kind, so the card stays hidden.
    return managementKind() == ManagementKind::generalPartner;
}

bool CompanyProfileForm::showsKvKWarning() const
{
    return companyCountry() == CompanyCountry::netherlands && !KvKNumber::normalized(m_values.registerNumber);
}

// ---- Tax -----------------------------------------------------------------------------------------

QList<TaxModeChoice> CompanyProfileForm::taxModeChoices() const
{
    return TaxModeChoice::companyOptions(companyCountry());
}

std::optional<TaxModeChoice> CompanyProfileForm::taxModeChoice() const
{
    const TaxModeChoice choice = TaxModeChoice::of(m_values.taxMode, m_values.flatRate);
    // A stored mode may be one the current country does not offer. No card is then selected, and
    // the mode itself stays as it is until the user picks one.
    if (!taxModeChoices().contains(choice))
        return std::nullopt;
    return choice;
}

void CompanyProfileForm::setTaxModeChoice(TaxModeChoice choice)
{
    // Scheme and mode change in one edit, so views never see a new scheme beside the old mode. Any
    // choice other than the agricultural one clears the scheme.
    edit([&](Values& v) {
        v.flatRate = choice == TaxModeChoice::agriculturalFlatRate
            ? std::optional<FlatRateScheme>(FlatRateScheme::germanAgriculture)
            : std::nullopt;
        // The current mode is passed along with the choice, so the result can depend on both; v
        // still holds the old mode at this point.
        v.taxMode = choice.taxMode(v.taxMode, companyCountry());
    });
}

bool CompanyProfileForm::showsFrenchOptions() const
{
    return knownCountry() == CompanyCountry::france;
}

// Hiding the switch does not reset vatOnDebits. The value stays in the form and comes back with
// the country and mode, while writeProfile() stores false for as long as the switch does not
// apply.
bool CompanyProfileForm::showsVATOnDebits() const
{
    return showsFrenchOptions() && m_values.taxMode == TaxMode::regular;
}

bool CompanyProfileForm::showsCashAccounting() const
{
    return knownCountry() == CompanyCountry::luxembourg && m_values.taxMode == TaxMode::regular;
}

bool CompanyProfileForm::showsTaxNumberField() const
{
    return knownCountry() != CompanyCountry::netherlands;
}

bool CompanyProfileForm::isTaxIdentifierMissing() const
{
    const std::optional<CompanyCountry> country = knownCountry();
    // Switzerland never warns, and a VAT ID is enough everywhere else.
    if (country == CompanyCountry::switzerland || !m_values.vatID.isEmpty())
        return false;
    // With only a tax number entered, a German company passes and a Dutch one still warns, because
    // the Netherlands needs the VAT ID. The Dutch form has no tax number field, so a number left
    // from another country must not silence the warning.
    return m_values.taxNumber.isEmpty() || country == CompanyCountry::netherlands;
}

QString CompanyProfileForm::taxIdentifierWarning() const
{
    // The general text offers the tax number as an alternative, which does not hold for the
    // Netherlands.
    if (knownCountry() == CompanyCountry::netherlands)
        return text("nl.vatIDRequired");
    const CompanyCountry country = companyCountry();
    return LocalizedStrings::format(
        QStringLiteral("Für E-Rechnungen wird mindestens eine steuerliche Kennung benötigt (%@ oder %@)."),
        { country.taxNumberLabel(), country.vatIDLabel() });
}

QString CompanyProfileForm::taxWarningTitle()
{
    return text("Steuerliche Kennung fehlt");
}

QString CompanyProfileForm::taxWarningMessage() const
{
    return LocalizedStrings::format(QStringLiteral("Für die Erstellung von E-Rechnungen wird mindestens eine "
                                                   "steuerliche Kennung benötigt (Steuernummer oder %@)."),
        { companyCountry().vatIDLabel() });
}

QString CompanyProfileForm::availableRatesText() const
{
    const DocumentLanguage language = DocumentLanguage::interfaceLanguage();
    // Only a custom region uses the own list. Rates kept from an earlier custom region have no
    // effect on this text.
    const QList<VATRate> rates
        = m_values.taxRegion == TaxRegion::custom ? m_values.customVATRates : m_values.taxRegion.presetRates(language);
    QStringList labels;
    for (const VATRate& rate : rates) {
        // The rate 0 is left out: 0.19, 0.07 and 0 list two rates.
        if (rate.rate > 0)
            labels.append(m_values.taxRegion.percentLabel(rate.rate, language));
    }
    return text("Verfügbare Sätze") + QStringLiteral(": ") + labels.join(QStringLiteral(", "));
}

VATRate CompanyProfileForm::zeroRate()
{
    return { 0, QStringLiteral("0 % (steuerfrei)") };
}

QString CompanyProfileForm::customRateRowText(const VATRate& rate)
{
    const DocumentLanguage language = DocumentLanguage::interfaceLanguage();
    if (rate.rate == 0)
        return DocumentLanguage::localizedString(QStringLiteral("0 % (steuerfrei)"), language);
    return VATRate::percentLabel(rate.rate, language);
}

// Works from the percent text to a stored fraction: "10,5" becomes "10.5", then 10.5, then the
// rate 0.105 with the label "10,5 %". Each refusal returns before any change, so the typed text is
// kept.
bool CompanyProfileForm::addCustomRate()
{
    QString typed = m_newCustomRate;
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    typed = TextTrimming::trimmedBlanks(typed);
    // The locale-independent number form: digits with an optional point and exponent.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!number.match(typed).hasMatch())
        return false;
    bool ok = false;
    const double value = typed.toDouble(&ok);
    // An exponent can still overflow, as in "1e999", which clears ok. The range applies to the
    // percent value, before the division by 100.
    if (!ok || !std::isfinite(value) || value <= 0 || value > 100)
        return false;
    const double fraction = value / 100;
    const QList<VATRate>& rates = m_values.customVATRates;
    // The tolerance is on the fraction, so 0.001 means 0.1 percentage points. Beside a listed 19
    // %, an entered 19.05 differs by 0.0005 and is refused, while 19.5 differs by 0.005 and is
    // added. A tolerance also keeps rounding in the division from letting the same rate in twice.
    if (std::any_of(rates.cbegin(), rates.cend(),
            [&](const VATRate& rate) { return std::fabs(rate.rate - fraction) < 0.001; }))
        return false;
    QString label;
    // Whole percents get no decimals ("19 %"), others one decimal with a comma. The range check
    // above keeps the value at 100 or less, so the integer conversion cannot overflow.
    if (value == std::floor(value))
        label = QString::number(static_cast<qint64>(value)) + QStringLiteral(" %");
    else
        label = QString::number(value, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %");
    edit([&](Values& v) {
        v.customVATRates.append({ fraction, label });
        // Adding 19 to the rates 0.105 and 0 gives 0.19, 0.105, 0. Sorting highest first is what
        // brings the rate 0 to the end.
        std::stable_sort(v.customVATRates.begin(), v.customVATRates.end(),
            [](const VATRate& a, const VATRate& b) { return a.rate > b.rate; });
        // Comes after the sort, since the rate 0 is appended at the place where it belongs. This
        // also restores it if the user had removed it.
        if (std::none_of(v.customVATRates.cbegin(), v.customVATRates.cend(),
                [](const VATRate& rate) { return rate.rate == 0; }))
            v.customVATRates.append(zeroRate());
    });
    setNewCustomRate(QString());
    return true;
}

void CompanyProfileForm::removeCustomRate(double rate)
{
    edit([&](Values& v) {
        // Compares exactly, unlike the tolerance in addCustomRate(), so the caller has to pass the
        // fraction as it stands in the list: 0.19 for 19 %, not 19. Without a match the edit
        // changes nothing and no signal is sent.
        v.customVATRates.removeIf([&](const VATRate& entry) { return entry.rate == rate; });
    });
}

// ---- Bank ----------------------------------------------------------------------------------------

QList<IdentifierChecks::Field> CompanyProfileForm::identifierFields() const
{
    using IdentifierChecks::Kind;
    const Values& v = m_values;
    // The labels and the postal code check need some country, so an unknown code is handled as
    // Germany here.
    const CompanyCountry country = companyCountry();
    const auto label = [](const char* key) { return LocalizedStrings::text(QString::fromUtf8(key)); };
    QList<IdentifierChecks::Field> fields {
        { Kind::postalCode, QStringLiteral("postalCode"), label("PLZ"), v.postalCode, country.rawValue() },
        { Kind::email, QStringLiteral("email"), label("E-Mail"), v.email },
        { Kind::phone, QStringLiteral("phone"), label("Telefon"), v.phone },
        { Kind::vatID, QStringLiteral("vatID"), country.vatIDLabel(), v.vatID },
    };
    // The Swiss UID is the company number the VAT ID is made of.
    if (country == CompanyCountry::switzerland)
        fields.append({ Kind::vatID, QStringLiteral("taxNumber"), country.taxNumberLabel(), v.taxNumber });
    fields.append({ Kind::iban, QStringLiteral("iban"), QStringLiteral("IBAN"), v.iban });
    // Only a visible field is checked, so the user is not asked about an IBAN that cannot be seen
    // in the form.
    if (m_showsSecondAccount)
        fields.append({ Kind::iban, QStringLiteral("secondIBAN"), label("Zweite IBAN"), v.secondIBAN });
    fields.append({ Kind::bic, QStringLiteral("bic"), QStringLiteral("BIC"), v.bic });
    if (showsSwissBankFields())
        fields.append({ Kind::qrIBAN, QStringLiteral("qrIban"), QStringLiteral("QR-IBAN"), v.qrIban });
    return fields;
}

QList<IdentifierChecks::Finding> CompanyProfileForm::identifierFindings() const
{
    return IdentifierChecks::findings(identifierFields());
}

QList<IdentifierChecks::Finding> CompanyProfileForm::unconfirmedFindings() const
{
    // Only findings that ask for the user's agreement are considered, and those whose key was
    // confirmed before are dropped. After confirmFindings() the list is empty until the input
    // produces a new key.
    QList<IdentifierChecks::Finding> open;
    for (const IdentifierChecks::Finding& finding : IdentifierChecks::asking(identifierFindings())) {
        if (!m_confirmedFindings.contains(IdentifierChecks::confirmationKey(finding)))
            open.append(finding);
    }
    return open;
}

void CompanyProfileForm::confirmFindings()
{
    // The loop runs over a list made beforehand, so adding to the set does not disturb it.
    // Confirmations are not part of Values: they send no signal and do not mark the form as
    // changed.
    for (const IdentifierChecks::Finding& finding : unconfirmedFindings())
        m_confirmedFindings.insert(IdentifierChecks::confirmationKey(finding));
}

bool CompanyProfileForm::showsSwissBankFields() const
{
    return knownCountry() == CompanyCountry::switzerland;
}

bool CompanyProfileForm::showsCreditorID() const
{
    return !showsSwissBankFields();
}

bool CompanyProfileForm::showsPaymentQRSwitch() const
{
    const std::optional<CompanyCountry> country = knownCountry();
    // An unknown code is treated like Germany and keeps the switch.
    return !country || *country == CompanyCountry::germany || *country == CompanyCountry::austria;
}

// ---- Country change ------------------------------------------------------------------------------

CompanyProfileForm::CountryRequest CompanyProfileForm::requestCountry(
    CompanyCountry country, const CompanyProfile* storedProfile, const std::function<bool()>& hasIssuedDocuments)
{
    // Compared with the form's value, not the stored one: picking the country already shown does
    // nothing.
    if (country.rawValue() == m_values.country)
        return CountryRequest::unchanged;
    // Compared with the stored country, because that is the one the issued documents belong to. If
    // DE is stored and the form was switched to AT without saving, going back to DE needs no
    // confirmation. Without a stored profile each other country counts as a change.
    const bool placeChanges = !storedProfile || storedProfile->companyCountry() != country;
    // The order matters: the possibly costly question is asked only for a real change of place,
    // and an empty function, which would throw when called, counts as "none issued".
    if (placeChanges && hasIssuedDocuments && hasIssuedDocuments()) {
        // The form's own country stays as it was until confirmPendingCountry(), so cancelling has
        // nothing to undo.
        m_pendingCountry = country;
        Q_EMIT pendingCountryChanged();
        return CountryRequest::needsConfirmation;
    }
    applyCountry(country);
    return CountryRequest::applied;
}

void CompanyProfileForm::confirmPendingCountry()
{
    // Copied first, because cancelPendingCountry() empties the member. The request is closed
    // before the country is applied, so views handling the change no longer see one waiting.
    // Without a pending country nothing happens.
    const std::optional<CompanyCountry> pending = m_pendingCountry;
    cancelPendingCountry();
    if (pending)
        applyCountry(*pending);
}

void CompanyProfileForm::cancelPendingCountry()
{
    if (!m_pendingCountry)
        return;
    m_pendingCountry.reset();
    Q_EMIT pendingCountryChanged();
}

void CompanyProfileForm::applyCountry(CompanyCountry country)
{
    // Country, region, legal form and VAT ID follow from one another and change in one edit, so
    // views redraw once with a matching set.
    edit([&](Values& v) {
        v.country = country.rawValue();
        // Replaces a custom region too. The own rates stay in the values and are there again if
        // the user returns to the custom region.
        v.taxRegion = TaxRegion::fromCompanyCountry(country);
        // A legal form the new country also has is kept. Otherwise the default is set, and the own
        // text goes with the form it described.
        if (!LegalForm::find(v.legalFormID, country)) {
            v.legalFormID = QStringLiteral("einzelunternehmen");
            v.legalFormCustom.clear();
        }
        // A VAT ID the user has already entered is never overwritten.
        if (country == CompanyCountry::switzerland && !v.taxNumber.isEmpty() && v.vatID.isEmpty()) {
            // A Swiss UID is the VAT number with the suffix "MWST".
            const QString uid = TextTrimming::trimmedBlanks(v.taxNumber);
            // "CHE-123.456.789" gives "CHE-123.456.789 MWST". Text with another beginning is no
            // UID in this form, and text that already ends in the suffix is left alone, so it is
            // never doubled.
            if (!uid.isEmpty() && uid.startsWith(QLatin1String("CHE")) && !uid.endsWith(QLatin1String("MWST")))
                v.vatID = uid + QStringLiteral(" MWST");
        }
    });
}

QString CompanyProfileForm::countryChangeTitle()
{
    return text("company.countryChange.title");
}

QString CompanyProfileForm::countryChangeMessage(CompanyCountry pending, const CompanyProfile* storedProfile) const
{
    QStringList parts { text("company.countryChange.message") };
    if (storedProfile) {
        const CompanyCountry stored = storedProfile->companyCountry();
        const auto code = [](CompanyCountry country) {
            return country == CompanyCountry::switzerland ? QStringLiteral("CHF") : QStringLiteral("EUR");
        };
        // True only when exactly one of the two countries is Switzerland. From DE to AT the
        // currency stays EUR and the sentence is dropped; from DE to CH it names CHF and EUR. The
        // stored country is used, not one picked but not yet saved.
        if ((pending == CompanyCountry::switzerland) != (stored == CompanyCountry::switzerland))
            parts.append(LocalizedStrings::format(
                QStringLiteral("company.countryChange.currency %@ %@"), { code(pending), code(stored) }));
    }
    parts.append(text("company.countryChange.advice"));
    return parts.join(QLatin1Char(' '));
}

// ---- Saving --------------------------------------------------------------------------------------

Result<CompanyProfile*> CompanyProfileForm::writeProfile(CompanyProfile* profile, ObjectContext& context) const
{
    if (!profile) {
        // Only the main company may get a profile here. The check stands before the insert, so a
        // refusal leaves no new object in the context.
        if (!m_scope.isMain())
            return Error::rule(text("company.profileMissing"));
        profile = context.insert<CompanyProfile>();
        // A main company made here starts with the design new companies get in the onboarding.
        profile->setDesignSettings(DesignSettings::standard());
    } else if (CompanyDirectory::scope(*profile) != m_scope) {
        // The form holds the input of its own company only.
        return Error::rule(text("company.profileOfOtherCompany"));
    }
    const Values& v = m_values;
    // Has to be read before the setters below overwrite the old country and region. For a newly
    // inserted profile the comparison is with the values it was created with.
    const bool countryChanged = profile->country() != v.country || profile->taxRegion() != v.taxRegion;

    profile->setCompanyName(v.companyName);
    profile->setLegalFormID(v.legalFormID);
    // Two ways of storing empty input follow: nilIfEmpty keeps the text exactly as typed, so a
    // lone blank is stored, while trimmedNonEmpty cuts both ends and stores nothing for blanks.
    profile->setLegalFormCustom(nilIfEmpty(v.legalFormCustom));
    profile->setOwnerAcademicTitle(nilIfEmpty(TextTrimming::trimmedBlanks(v.ownerAcademicTitle)));
    profile->setOwnerFirstName(v.ownerFirstName);
    profile->setOwnerLastName(v.ownerLastName);
    profile->setFurtherManagers(trimmedNonEmpty(v.furtherManagers));
    profile->setSupervisoryBoardChair(trimmedNonEmpty(v.supervisoryBoardChair));
    profile->setOwnerChairsBoard(v.ownerChairsBoard);
    profile->setRegisteredSeat(trimmedNonEmpty(v.registeredSeat));
    profile->setGeneralPartnerName(trimmedNonEmpty(v.generalPartnerName));
    profile->setGeneralPartnerSeat(trimmedNonEmpty(v.generalPartnerSeat));
    profile->setGeneralPartnerRegisterCourt(trimmedNonEmpty(v.generalPartnerRegisterCourt));
    profile->setGeneralPartnerRegisterNumber(trimmedNonEmpty(v.generalPartnerRegisterNumber));
    profile->setStreet(v.street);
    profile->setPostalCode(v.postalCode);
    profile->setCity(v.city);
    profile->setCountry(v.country);
    profile->setEmail(v.email);
    profile->setPhone(nilIfEmpty(v.phone));
    profile->setWebsite(nilIfEmpty(v.website));
    profile->setTaxNumber(nilIfEmpty(v.taxNumber));
    profile->setVatID(nilIfEmpty(v.vatID));

    const std::optional<CompanyCountry> country = knownCountry();
    const bool regular = v.taxMode == TaxMode::regular;
    profile->setTaxMode(v.taxMode);
    // The scheme is stored only with the regular mode and for Germany or an unknown code. After a
    // switch to Austria the form may still hold the scheme, but the profile gets none.
    const bool keepsFlatRate = regular && v.flatRate && (!country || *country == CompanyCountry::germany);
    profile->setFlatRateSchemeRaw(keepsFlatRate ? std::optional<QString>(v.flatRate->rawValue()) : std::nullopt);
    profile->setTaxRegion(v.taxRegion);
    // For other countries the stored value is left untouched, whereas the two switches below are
    // written as false when they do not apply.
    if (country == CompanyCountry::france)
        profile->setDefaultOperationNatureRaw(v.defaultOperationNature.rawValue());
    profile->setVatOnDebits(country == CompanyCountry::france && regular && v.vatOnDebits);
    profile->setCashAccounting(country == CompanyCountry::luxembourg && regular && v.cashAccounting);
    // With a preset region the stored own rates remain as they are, so passing through another
    // region does not erase them.
    if (v.taxRegion == TaxRegion::custom)
        profile->setCustomVATRates(v.customVATRates);
    // Works on the profile itself, so it has to follow the writing of country, region and own
    // rates. Without a change of place the default rate is left alone.
    if (countryChanged)
        profile->adjustDefaultVATRate();

    profile->setRegisterCourt(nilIfEmpty(v.registerCourt));
    profile->setRegisterNumber(nilIfEmpty(v.registerNumber));
    profile->setRcs(nilIfEmpty(v.rcs));
    profile->setSiret(nilIfEmpty(v.siret));
    profile->setShareCapital(nilIfEmpty(v.shareCapital));
    profile->setBusinessPermitNumber(nilIfEmpty(v.businessPermitNumber));
    profile->setBankName(nilIfEmpty(v.bankName));
    profile->setIban(nilIfEmpty(v.iban));
    profile->setBic(nilIfEmpty(v.bic));
    profile->setAccountHolder(nilIfEmpty(v.accountHolder));
    profile->setSecondIBAN(trimmedNonEmpty(v.secondIBAN));
    profile->setSecondBankName(trimmedNonEmpty(v.secondBankName));
    profile->setQrIban(nilIfEmpty(v.qrIban));
    profile->setGlaeubigerID(trimmedNonEmpty(v.glaeubigerID));
    profile->setPaymentQRCodeEnabled(v.paymentQRCodeEnabled);
    profile->setLogoData(v.logoData);
    profile->setUpdatedAt(Date::now());
    return profile;
}

Status CompanyProfileForm::save(CompanyProfile* profile, ObjectContext& context, ActiveCompany* activeCompany)
{
    // Taken before writeProfile(), which may insert a profile and changes many fields. Both
    // failure paths return to this point, so changes the context already held before the call are
    // not thrown away.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    Result<CompanyProfile*> written = writeProfile(profile, context);
    if (!written.ok()) {
        context.rollBack(snapshot);
        return written.error();
    }
    if (Status saved = context.saveIfChanged(); !saved.ok()) {
        context.rollBack(snapshot);
        return saved.error();
    }
    // Runs only after a successful save and before the form's own signals, so views reacting to
    // them find the active company up to date. The pointer may be null.
    if (activeCompany)
        activeCompany->refresh(context);
    const bool wasChanged = hasUnsavedChanges();
    // The saved input becomes the new base of comparison. The old state has to be read first;
    // otherwise notify() could not see the step from changed to unchanged.
    m_loadedSnapshot = m_values;
    notify(wasChanged);
    return {};
}

QString CompanyProfileForm::saveFailureMessage(const Error& error)
{
    // Joins the reason for the failure with the note that the input was kept, which holds because
    // save() leaves m_values and the snapshot untouched when it fails.
    return SaveFailure::fromError(error).errorDescription() + QLatin1Char(' ') + text("saveFailure.inputKept");
}
