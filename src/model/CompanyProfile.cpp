// The entity CompanyProfile.
#include "model/CompanyProfile.h"

#include "model/Client.h"
#include "model/IBANChecks.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/TextTrimming.h"

#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <cmath>

// Gives a company profile its starting values, its typed view of raw stored settings and the texts
// that new documents begin with. Readers such as taxMode() and designSettings() turn a stored text
// or JSON into a value, with a fallback when nothing usable is stored, and their setters write the
// raw form back. fetchAll() sorts the profiles by isPreferred(), and mergeDuplicates() relies on
// that order to choose the profile that stays. The note methods pick between the document kind's
// default, the client's template and the company's general text. Apart from mergeDuplicates(),
// nothing here saves; the caller has to.
#define TW_CLASS CompanyProfile
TALLWICK_DEFINE_ENTITY(CompanyProfile, TALLWICK_COMPANY_PROFILE_PROPERTIES,
    .recordName(QStringLiteral("Das Firmenprofil")))
#undef TW_CLASS

void CompanyProfile::awakeFromInsert()
{
    // The core texts start empty, so filledFieldCount() gives an untouched profile 0 and a profile
    // with real entries is preferred over it.
    setCompanyName(QString());
    setOwnerFirstName(QString());
    setOwnerLastName(QString());
    setStreet(QString());
    setPostalCode(QString());
    setCity(QString());
    setCountry(QStringLiteral("DE"));
    setTaxModeRaw(QStringLiteral("regular"));
    setEmail(QString());
    setDefaultPaymentTermDays(14);
    setQuoteValidityDays(30);
    // Rates are fractions, so 0.19 is 19 %. The default category stays unset, which defaultVAT()
    // reads as a taxed choice at this rate.
    setDefaultVATRate(0.19);
    // One pattern serves all document kinds, so in a new profile only the prefixes keep an invoice
    // number and a quote number apart.
    const QString pattern = QStringLiteral("{YYYY}-{NNN}");
    setInvoiceNumberPrefix(QStringLiteral("RE-"));
    setInvoiceNumberPattern(pattern);
    setInvoiceNumberDailyReset(false);
    setCustomInvoiceNumbers(false);
    setQuoteNumberPrefix(QStringLiteral("AN-"));
    setQuoteNumberPattern(pattern);
    setCancellationNumberPrefix(QStringLiteral("ST-"));
    setCancellationNumberPattern(pattern);
    setCorrectionNumberPrefix(QStringLiteral("RB-"));
    setCorrectionNumberPattern(pattern);
    setCreditNoteNumberPrefix(QStringLiteral("GS-"));
    setCreditNoteNumberPattern(pattern);
    setDepositNumberPrefix(QStringLiteral("AZ-"));
    setDepositNumberPattern(pattern);
    setOrderConfirmationNumberPrefix(QStringLiteral("AB-"));
    setOrderConfirmationNumberPattern(pattern);
    setDeliveryNoteNumberPrefix(QStringLiteral("LS-"));
    setDeliveryNoteNumberPattern(pattern);
    setCustomerNumberPrefix(QStringLiteral("K-"));
    setArticleNumberPrefix(QStringLiteral("ART-"));
    setTaxRegionRaw(QStringLiteral("DE"));
    setShowSenderLine(false);
    setDefaultPricesIncludeVat(false);
    setPaymentQRCodeEnabled(true);
    setDatevEnabled(false);
    setDatevFiscalYearStartMonth(1);
    setDatevSachkontenLength(4);
    setDatevFestschreibung(false);
    // The creation time decides in isPreferred() between profiles with equally many filled core
    // fields.
    setCreatedAt(Date::now());
    setUpdatedAt(Date::now());
}

CompanyCountry CompanyProfile::companyCountry() const
{
    return CompanyCountry::fromStored(country());
}

CompanyCountry CompanyProfile::countryOf(const CompanyProfile *company)
{
    return company ? company->companyCountry() : CompanyCountry(CompanyCountry::germany);
}

std::optional<FlatRateScheme> CompanyProfile::flatRateScheme() const
{
    // A country text that is none of the six counts as Germany, as everywhere else.
    return FlatRateScheme::ofCompany(flatRateSchemeRaw(), companyCountry());
}

OperationNature CompanyProfile::defaultOperationNature() const
{
    return OperationNature::fromStored(defaultOperationNatureRaw()).value_or(OperationNature::services);
}

// ---- Profiles of the main company ------------------------------------------------------------

QList<CompanyProfile *> CompanyProfile::fetchAll(ObjectContext &context)
{
    auto fetched = context.fetch<CompanyProfile>(fetchRequest());
    if (!fetched)
        return {};
    QList<CompanyProfile *> profiles = std::move(fetched).value();
    // isPreferred() is a strict order, false for two equal profiles, as the sort requires. Its
    // final comparison by id makes the result independent of the order in which the store returns
    // the profiles.
    std::stable_sort(profiles.begin(), profiles.end(),
        [](const CompanyProfile *a, const CompanyProfile *b) { return a->isPreferred(*b); });
    return profiles;
}

CompanyProfile *CompanyProfile::mergeDuplicates(ObjectContext &context)
{
    const QList<CompanyProfile *> profiles = fetchAll(context);
    // With a single profile there is nothing to merge, and it is returned untouched. Without any,
    // also after a failed fetch, the result is null, so callers must check it.
    if (profiles.size() < 2)
        return profiles.value(0, nullptr);
    CompanyProfile *keeper = profiles.first();
    // Taken before the first change, so that a rollback undoes the copied fields and the deletions
    // together.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    // The duplicates come in order of preference and a field is filled only while the keeper lacks
    // it. If the second and third profile both have a letterhead, the second one's is kept.
    for (CompanyProfile *duplicate : profiles.mid(1)) {
        if (!keeper->letterheadPDFData() && duplicate->letterheadPDFData())
            keeper->setLetterheadPDFData(duplicate->letterheadPDFData());
        // A skipped standard design leaves the keeper's field empty, so a later duplicate with a
        // design of its own can still supply it.
        if (!keeper->designSettingsData() && duplicate->designSettingsData()) {
            // A duplicate made by a second device's first start carries only the new-company design.
            if (duplicate->designSettings() != DesignSettings::standard())
                keeper->setDesignSettingsData(duplicate->designSettingsData());
        }
        // Deleted only after its letterhead and design have been read.
        context.deleteObject(duplicate);
    }
    const Status saved = context.saveIfChanged();
    if (!saved) {
        context.rollBack(snapshot);
        logSaveFailure(saved.error(), QStringLiteral("Firmenprofile zusammenführen"));
    }
    // Returned after a failed save as well, then without the merged changes.
    return keeper;
}

DesignSettings CompanyProfile::designSettings() const
{
    const std::optional<QByteArray> data = designSettingsData();
    // Empty data is treated like absent data and never reaches the JSON decoder.
    return data && !data->isEmpty() ? DesignSettings::fromJSON(*data) : DesignSettings::fallback();
}

void CompanyProfile::setDesignSettings(const DesignSettings &design)
{
    // Matches designSettings(), which reads absent data as the fallback. A profile without stored
    // data therefore follows the fallback design if that ever changes.
    if (design == DesignSettings::fallback()) {
        setDesignSettingsData(std::nullopt);
        return;
    }
    const QByteArray json = design.toJSON();
    setDesignSettingsData(json.isEmpty() ? std::nullopt : std::optional<QByteArray>(json));
}

int CompanyProfile::filledFieldCount() const
{
    // Only emptiness is tested, without trimming, so a text of one blank counts as filled.
    const auto filled = [](const std::optional<QString> &text) { return text && !text->isEmpty() ? 1 : 0; };
    // A profile with company name, city and logo counts 3. The country is left out; it is preset
    // on insert and would say nothing about how far a profile has been filled in.
    return filled(companyName()) + filled(ownerLastName()) + filled(street()) + filled(postalCode()) + filled(city())
        + filled(iban()) + filled(taxNumber()) + filled(vatID()) + (logoData() ? 1 : 0);
}

bool CompanyProfile::isPreferred(const CompanyProfile &other) const
{
    // Five filled fields beat three even if the other profile is older; age matters only on a tie,
    // and the id only when the creation times are equal too.
    const int count = filledFieldCount();
    const int otherCount = other.filledFieldCount();
    if (count != otherCount)
        return count > otherCount;
    if (createdAt() != other.createdAt())
        return createdAt() < other.createdAt();
    return id().toString(QUuid::WithoutBraces).toUpper() < other.id().toString(QUuid::WithoutBraces).toUpper();
}

// ---- Tax --------------------------------------------------------------------------------------

TaxRegion CompanyProfile::taxRegion() const
{
    return TaxRegion::fromRawValue(taxRegionRaw()).value_or(TaxRegion(TaxRegion::germany));
}

void CompanyProfile::setTaxRegion(TaxRegion region)
{
    setTaxRegionRaw(region.rawValue());
}

TaxMode CompanyProfile::taxMode() const
{
    return TaxMode::fromStored(taxModeRaw());
}

void CompanyProfile::setTaxMode(TaxMode mode)
{
    setTaxModeRaw(mode.rawValue());
}

QList<VATRate> CompanyProfile::vatRateOptions() const
{
    const DocumentLanguage language = DocumentLanguage::interfaceLanguage();
    const TaxRegion region = taxRegion();
    // Own rates count only in the custom region. Those stored under another region stay in the
    // profile but are ignored until the region is custom again.
    if (region == TaxRegion::custom && customVATRatesData()) {
        // Data that cannot be decoded, or that holds no rates, falls through to the region's
        // presets, so the custom region also has a list to offer.
        std::optional<QList<VATRate>> own = VATRate::decodeList(*customVATRatesData());
        if (own && !own->isEmpty()) {
            // The stored labels are not shown: they may come from another interface language.
            for (VATRate &rate : *own) {
                rate.label = rate.rate == 0
                    ? DocumentLanguage::localizedString(QStringLiteral("0 % (steuerfrei)"), language)
                    : VATRate::percentLabel(rate.rate, language);
            }
            return *own;
        }
    }
    return region.presetRates(language);
}

void CompanyProfile::setCustomVATRates(const QList<VATRate> &rates)
{
    // An empty encoding is stored as no data, which vatRateOptions() answers with the presets.
    const QByteArray encoded = VATRate::encodeList(rates);
    setCustomVATRatesData(encoded.isEmpty() ? std::nullopt : std::optional<QByteArray>(encoded));
}

bool CompanyProfile::entersGrossPrices() const
{
    // The stored flag is not changed by the tax mode: it has no effect outside the regular mode
    // and applies again once that mode returns.
    return defaultPricesIncludeVat() && taxMode() == TaxMode::regular;
}

VATChoice CompanyProfile::defaultVAT() const
{
    // The category is checked before the rate, because an exempt default and a plain zero rate
    // both store 0. A stored "Z" therefore gives the rate 0 without exemption.
    if (defaultVATCategoryRaw() == QLatin1String("E"))
        return VATChoice::exempt();
    return VATChoice { defaultVATRate(), false };
}

void CompanyProfile::setDefaultVAT(const VATChoice &choice)
{
    // An exempt choice stores 0 whatever rate it carries. Exempt becomes 0 with "E", a taxed zero
    // rate 0 with "Z", and 0.19 is stored as 0.19 without a category; defaultVAT() restores the
    // same kind of choice from each.
    setDefaultVATRate(choice.isExempt ? 0 : choice.rate);
    if (choice.isExempt)
        setDefaultVATCategoryRaw(QStringLiteral("E"));
    else if (choice.rate == 0)
        setDefaultVATCategoryRaw(QStringLiteral("Z"));
    else
        setDefaultVATCategoryRaw(std::nullopt);
}

void CompanyProfile::adjustDefaultVATRate()
{
    const QList<VATRate> options = vatRateOptions();
    const double stored = defaultVATRate();
    // Rates are doubles, possibly decoded from stored data, so they are matched within a tolerance
    // instead of exactly.
    const auto offered = [&](double rate) {
        return std::any_of(options.cbegin(), options.cend(), [&](const VATRate &option) {
            return std::fabs(option.rate - rate) <= VATRate::matchTolerance;
        });
    };
    // A zero default stays even when no zero rate is offered. This also protects an exempt
    // default, whose category would otherwise be cleared below.
    if (stored == 0 || offered(stored))
        return;
    double replacement = companyCountry().standardVATRate().rate;
    // With 0.19 stored and 0.20, 0.10 and 0 offered, a standard rate of 0.20 is taken directly. If
    // the standard rate is not offered, the first positive option in list order replaces it; if
    // there is no positive option, the standard rate is used all the same.
    if (!offered(replacement)) {
        const auto positive = std::find_if(
            options.cbegin(), options.cend(), [](const VATRate &option) { return option.rate > 0; });
        if (positive != options.cend())
            replacement = positive->rate;
    }
    setDefaultVATRate(replacement);
    // The categories written by setDefaultVAT() belong to a zero rate, so an old one must not stay
    // beside the replacement.
    setDefaultVATCategoryRaw(std::nullopt);
}

// ---- Names and bank ---------------------------------------------------------------------------

QString CompanyProfile::displayName() const
{
    return companyName().isEmpty() ? ownerName(true) : companyName();
}

QString CompanyProfile::displayNameWithoutTitle() const
{
    return companyName().isEmpty() ? ownerName(false) : companyName();
}

QString CompanyProfile::ownerName(bool includingTitle) const
{
    return ownerName(ownerFirstName(), ownerLastName(), ownerAcademicTitle(), includingTitle);
}

// Blank parts are skipped, so no double or trailing space appears: the title "Dr.", the first name
// " Eva " and an empty last name give "Dr. Eva".
QString CompanyProfile::ownerName(const QString &firstName, const QString &lastName, const std::optional<QString> &title,
                                  bool includingTitle)
{
    QStringList parts;
    for (const QString &name : { firstName, lastName }) {
        const QString trimmed = TextTrimming::trimmedBlanks(name);
        if (!trimmed.isEmpty())
            parts.append(trimmed);
    }
    // Checked before the title is added, since a title alone is not a name and must give an empty
    // text.
    if (parts.isEmpty())
        return {};
    if (includingTitle && title) {
        const QString trimmedTitle = TextTrimming::trimmedBlanks(*title);
        if (!trimmedTitle.isEmpty())
            parts.prepend(trimmedTitle);
    }
    return parts.join(QLatin1Char(' '));
}

namespace {

// A document text counts only when something remains after trimming blanks and line breaks.
bool isNonBlank(const std::optional<QString> &text)
{
    return text && !TextTrimming::trimmed(*text).isEmpty();
}

} // namespace

std::optional<QString> CompanyProfile::secondIBANForDisplay() const
{
    if (!secondIBAN())
        return std::nullopt;
    const QString second = TextTrimming::trimmed(*secondIBAN());
    if (second.isEmpty())
        return std::nullopt;
    // Both numbers are compared in their compactUppercased() form, so the same account is
    // recognised despite a different spelling. The text returned is the user's own, only trimmed.
    if (iban() && compactUppercased(*iban()) == compactUppercased(second))
        return std::nullopt;
    return second;
}

std::optional<QString> CompanyProfile::secondBankNameForDisplay() const
{
    // Asking secondIBANForDisplay() ties the bank to its account: when the second IBAN repeats the
    // first, its bank name disappears too.
    if (!secondIBANForDisplay() || !secondBankName())
        return std::nullopt;
    const QString bank = TextTrimming::trimmed(*secondBankName());
    return bank.isEmpty() ? std::nullopt : std::optional<QString>(bank);
}

// ---- Texts of new documents -------------------------------------------------------------------

namespace {

// The client's own template when it says something, else the company's general default.
std::optional<QString> clientOrGeneral(const std::optional<QString> &clientTemplate, const std::optional<QString> &general)
{
    // The general text is returned unchecked, so the result can be absent or blank.
    return isNonBlank(clientTemplate) ? clientTemplate : general;
}

// The kind's own default wins whenever it is stored, even empty: the user cleared it on purpose.
std::optional<QString> ownOrFallback(const std::optional<QString> &own, const std::optional<QString> &clientTemplate,
    const std::optional<QString> &general)
{
    // Tests whether a text is stored, not what it says. An own default of "" gives "" even if the
    // client has a template; with no own default and a client template of blanks only, the general
    // text is used.
    return own ? own : clientOrGeneral(clientTemplate, general);
}

std::optional<QString> headerTemplate(const Client *client)
{
    // Without a client there is no template, so the note methods accept null and go on to the
    // general text.
    return client ? client->headerNoteTemplate() : std::nullopt;
}

std::optional<QString> footerTemplate(const Client *client)
{
    return client ? client->footerNoteTemplate() : std::nullopt;
}

} // namespace

std::optional<QString> CompanyProfile::invoiceHeaderNote(DocumentType kind, const Client *client) const
{
    // Deposit and final invoice have defaults of their own, which win whenever stored, even empty.
    // Other kinds, and these two without an own default, go on to the client's template and then
    // the general header.
    if (kind == DocumentType::deposit && defaultDepositHeaderNote())
        return defaultDepositHeaderNote();
    if (kind == DocumentType::finalInvoice && defaultFinalInvoiceHeaderNote())
        return defaultFinalInvoiceHeaderNote();
    return clientOrGeneral(headerTemplate(client), defaultHeaderNote());
}

std::optional<QString> CompanyProfile::invoiceFooterNote(DocumentType kind, const Client *client) const
{
    if (kind == DocumentType::deposit && defaultDepositFooterNote())
        return defaultDepositFooterNote();
    if (kind == DocumentType::finalInvoice && defaultFinalInvoiceFooterNote())
        return defaultFinalInvoiceFooterNote();
    // The general footer for every kind is defaultInvoiceNotes, so changing it also affects quotes
    // and order confirmations that have no footer of their own.
    return clientOrGeneral(footerTemplate(client), defaultInvoiceNotes());
}

std::optional<QString> CompanyProfile::quoteHeaderNote(const Client *client) const
{
    return ownOrFallback(defaultQuoteHeaderNote(), headerTemplate(client), defaultHeaderNote());
}

std::optional<QString> CompanyProfile::quoteFooterNote(const Client *client) const
{
    return ownOrFallback(defaultQuoteFooterNote(), footerTemplate(client), defaultInvoiceNotes());
}

std::optional<QString> CompanyProfile::orderConfirmationHeaderNote(const Client *client) const
{
    // A missing order confirmation text falls back to the client and the general header, not to
    // the quote's default.
    return ownOrFallback(defaultOrderConfirmationHeaderNote(), headerTemplate(client), defaultHeaderNote());
}

std::optional<QString> CompanyProfile::orderConfirmationFooterNote(const Client *client) const
{
    return ownOrFallback(defaultOrderConfirmationFooterNote(), footerTemplate(client), defaultInvoiceNotes());
}
