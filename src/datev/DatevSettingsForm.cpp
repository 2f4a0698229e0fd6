// The DATEV settings form: loading with fallbacks, the rate tables, and storing.
#include "datev/DatevSettingsForm.h"

#include "datev/DatevAccountMapping.h"
#include "datev/DatevDebtorNumbers.h"
#include "datev/DatevExportConfig.h"
#include "datev/DatevValidationIssue.h"

#include "company/CompanyDirectory.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/TextTrimming.h"
#include "tax/VATRate.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Holds the DATEV settings of one company as editable values between the profile and the user.
// Loading fills gaps with the defaults of the stored chart and takes a snapshot as the baseline;
// the edits then change only the form's own fields, until save checks the identifiers, writes the
// fields to the profile and saves the context. Loading a profile has to come first, because saving
// and assigning debtor numbers find their profile through the company remembered there. Both undo
// their changes in the context when the save fails.
constexpr double formRateTolerance = 0.0001;

// Rates are fractions, so the tolerance is 0.01 percentage points: 0.19 and 0.19005 are the same
// rate, 0.19 and 0.1902 are two. Comparing doubles exactly would miss a rate that was computed,
// such as 7 / 100, against a stored one.
bool isSameFormRate(double a, double b)
{
    return std::abs(a - b) < formRateTolerance;
}

// The sort is stable, so rows with equal rates keep their order and the list does not jump when a
// row is added.
void sortHighestRateFirst(QList<DatevRateMappingEntry>& rows)
{
    std::stable_sort(rows.begin(), rows.end(),
        [](const DatevRateMappingEntry& a, const DatevRateMappingEntry& b) { return a.rate > b.rate; });
}

// The result points into the given list and is valid only while that list lives unchanged; null
// means the chart has no row for the rate.
const DatevRateMappingEntry* chartRowFor(const QList<DatevRateMappingEntry>& defaults, double rate)
{
    const auto found = std::find_if(defaults.begin(), defaults.end(),
        [rate](const DatevRateMappingEntry& entry) { return isSameFormRate(entry.rate, rate); });
    return found == defaults.end() ? nullptr : &*found;
}

// What the export writes as BU key: none for an automatic account or an empty key.
std::optional<QString> effectiveTaxKey(const DatevRateMappingEntry& row)
{
    // A key left over on an automatic row counts as none, so it does not make the row look edited.
    if (row.isAutomatik || !row.buKey || row.buKey->isEmpty())
        return std::nullopt;
    return row.buKey;
}

// Rows the user left as the previous chart had them take the new chart's values.
void moveUntouchedRows(QList<DatevRateMappingEntry>& rows, const QList<DatevRateMappingEntry>& previous,
    const QList<DatevRateMappingEntry>& next)
{
    for (DatevRateMappingEntry& row : rows) {
        const DatevRateMappingEntry* before = chartRowFor(previous, row.rate);
        const DatevRateMappingEntry* after = chartRowFor(next, row.rate);
        // A rate that either chart lacks, such as 16 %, has no default to compare with or move to,
        // so its row stays as it is.
        if (!before || !after)
            continue;
        // All three values must match the old default. A 0 % row with the default account but a BU
        // key of its own counts as edited and keeps everything.
        const bool untouched = row.revenueAccount == before->revenueAccount && row.isAutomatik == before->isAutomatik
            && effectiveTaxKey(row) == effectiveTaxKey(*before);
        if (!untouched)
            continue;
        // Id and rate stay, so lookups by id still find the row after the chart has changed.
        row.revenueAccount = after->revenueAccount;
        row.isAutomatik = after->isAutomatik;
        row.buKey = after->buKey;
    }
}

// An empty field counts as untouched too and is filled with the new chart's account; any other
// text that differs from the old default is kept.
void moveUntouched(QString& value, const QString& previous, const QString& next)
{
    if (value.isEmpty() || value == previous)
        value = next;
}

// Only an absent value takes the fallback; a stored empty text stays empty.
QString storedOrFallback(const std::optional<QString>& stored, const QString& fallback)
{
    return stored ? *stored : fallback;
}

// Blank input becomes absent, not an empty text, so the next load shows the fallback again where
// the field has one.
std::optional<QString> trimmedOrNone(const QString& text)
{
    const QString trimmed = TextTrimming::trimmedBlanks(text);
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

// Without a profile the fields and the remembered company stay as they are, and only the snapshot
// is taken anew.
void DatevSettingsForm::load(const CompanyProfile* profile, ObjectContext& context)
{
    if (profile) {
        // The scope is kept instead of the profile pointer; the debtor count below already needs
        // it.
        m_company = CompanyDirectory::scope(*profile);
        enabled = profile->datevEnabled();
        beraterNumber = profile->datevBeraterNumber().value_or(QString());
        mandantNumber = profile->datevMandantNumber().value_or(QString());
        const int month = profile->datevFiscalYearStartMonth();
        // A stored month outside 1 to 12, such as 0 or 13, becomes January.
        fiscalYearStartMonth = month >= 1 && month <= 12 ? month : 1;
        // Chart and account length have to be read before the accounts, because the fallbacks
        // below are chosen by them.
        kontenrahmen = DatevExportConfig::kontenrahmenOf(*profile);
        sachkontenLength = DatevExportConfig::sachkontenLengthOf(*profile);
        sammeldebitor = storedOrFallback(profile->datevSammeldebitorAccount(), defaultSammeldebitor(sachkontenLength));
        const DatevAccountMapping::ChartDefaults& chart = DatevAccountMapping::chartDefaults(kontenrahmen);
        kleinunternehmerAccount = storedOrFallback(profile->datevKleinunternehmerAccount(), chart.kleinunternehmer);
        reverseChargeAccount = storedOrFallback(profile->datevReverseChargeAccount(), chart.reverseCharge);
        reverseChargeEUAccount = storedOrFallback(profile->datevReverseChargeEUAccount(), chart.reverseChargeEU);
        notTaxableAccount = storedOrFallback(profile->datevNotTaxableAccount(), chart.notTaxable);
        flatRateAccount = storedOrFallback(profile->datevFlatRateAccount(), chart.flatRate);
        // The beverage account has no chart default, so it stays empty when nothing is stored.
        flatRateBeverageAccount = profile->datevFlatRateBeverageAccount().value_or(QString());
        supplyAccounts = {
            storedOrFallback(profile->datevIntraCommunityAccount(), chart.intraCommunity),
            storedOrFallback(profile->datevExportAccount(), chart.exportSupply),
            storedOrFallback(profile->datevMarginTaxedAccount(), chart.marginTaxed),
            storedOrFallback(profile->datevMarginUntaxedAccount(), chart.marginUntaxed),
        };
        festschreibung = profile->datevFestschreibung();
        missingDebitorCount = DatevDebtorNumbers::missingCount(*m_company, context);

        // The defaults step in only when no table is returned; an empty table is kept and then
        // gets rows just for the offered rates.
        QList<DatevRateMappingEntry> rows = DatevExportConfig::rateEntriesOf(*profile).value_or(
            DatevRateMappingEntry::defaultRevenueEntries(kontenrahmen));
        depositEntries = DatevExportConfig::depositEntriesOf(*profile).value_or(
            DatevRateMappingEntry::defaultDepositEntries(kontenrahmen));
        // Every rate the company offers gets a row to fill in.
        for (const VATRate& offered : profile->vatRateOptions()) {
            // With rows for 19 % and 7 % and offered rates of 19 % and 5.5 %, only a 5.5 % row is
            // added. It starts with an empty account and is not automatic. Deposit rows are not
            // extended this way.
            const bool covered = std::any_of(rows.begin(), rows.end(),
                [&](const DatevRateMappingEntry& row) { return isSameFormRate(row.rate, offered.rate); });
            if (covered)
                continue;
            DatevRateMappingEntry added;
            added.rate = offered.rate;
            rows.append(added);
        }
        sortHighestRateFirst(rows);
        rateEntries = rows;
    }
    // Taken last, so fallbacks and added rows belong to the baseline and do not count as edits by
    // the user.
    m_loadedSnapshot = snapshot();
}

// Covers the values that apply writes to the profile. The text for a new rate and the debtor
// counts are left out, since they are not settings. A new setting has to be added here as well as
// in load and apply, or a change to it would not show in the snapshot.
QVariantMap DatevSettingsForm::snapshot() const
{
    return {
        { QStringLiteral("enabled"), enabled },
        { QStringLiteral("beraterNumber"), beraterNumber },
        { QStringLiteral("mandantNumber"), mandantNumber },
        { QStringLiteral("fiscalYearStartMonth"), fiscalYearStartMonth },
        { QStringLiteral("kontenrahmen"), kontenrahmen.rawValue() },
        { QStringLiteral("sachkontenLength"), sachkontenLength },
        { QStringLiteral("sammeldebitor"), sammeldebitor },
        { QStringLiteral("kleinunternehmerAccount"), kleinunternehmerAccount },
        { QStringLiteral("reverseChargeAccount"), reverseChargeAccount },
        { QStringLiteral("reverseChargeEUAccount"), reverseChargeEUAccount },
        { QStringLiteral("notTaxableAccount"), notTaxableAccount },
        { QStringLiteral("flatRateAccount"), flatRateAccount },
        { QStringLiteral("flatRateBeverageAccount"), flatRateBeverageAccount },
        { QStringLiteral("supplyAccounts"),
            QStringList { supplyAccounts.intraCommunity, supplyAccounts.exportSupply, supplyAccounts.marginTaxed,
                supplyAccounts.marginUntaxed } },
        { QStringLiteral("festschreibung"), festschreibung },
        // The coding keeps every field of every row, the id included, in list order.
        { QStringLiteral("rateEntries"), DatevRateMappingEntry::encodeList(rateEntries) },
        { QStringLiteral("depositEntries"), DatevRateMappingEntry::encodeList(depositEntries) },
    };
}

// Looks the profile up again on each call, in the context the caller passes; null as long as no
// profile has been loaded.
CompanyProfile* DatevSettingsForm::loadedProfile(ObjectContext& context) const
{
    return m_company ? CompanyDirectory::profile(*m_company, context) : nullptr;
}

// Moves the values that still equal the other chart's defaults to the given chart and keeps what
// the user entered. It does not set the kontenrahmen field. The collective debtor account is not
// touched, as its default depends on the account length and not on the chart.
void DatevSettingsForm::applyChartDefaults(DatevKontenrahmen chart)
{
    // With two charts, the previous one is simply the other one; a third chart would need the
    // previous chart passed in.
    const DatevKontenrahmen previous = chart == DatevKontenrahmen::skr03 ? DatevKontenrahmen::skr04
                                                                         : DatevKontenrahmen::skr03;
    moveUntouchedRows(rateEntries, DatevRateMappingEntry::defaultRevenueEntries(previous),
        DatevRateMappingEntry::defaultRevenueEntries(chart));
    moveUntouchedRows(depositEntries, DatevRateMappingEntry::defaultDepositEntries(previous),
        DatevRateMappingEntry::defaultDepositEntries(chart));
    const DatevAccountMapping::ChartDefaults& before = DatevAccountMapping::chartDefaults(previous);
    const DatevAccountMapping::ChartDefaults& after = DatevAccountMapping::chartDefaults(chart);
    moveUntouched(kleinunternehmerAccount, before.kleinunternehmer, after.kleinunternehmer);
    moveUntouched(reverseChargeAccount, before.reverseCharge, after.reverseCharge);
    moveUntouched(reverseChargeEUAccount, before.reverseChargeEU, after.reverseChargeEU);
    moveUntouched(notTaxableAccount, before.notTaxable, after.notTaxable);
    moveUntouched(flatRateAccount, before.flatRate, after.flatRate);
    moveUntouched(supplyAccounts.intraCommunity, before.intraCommunity, after.intraCommunity);
    moveUntouched(supplyAccounts.exportSupply, before.exportSupply, after.exportSupply);
    moveUntouched(supplyAccounts.marginTaxed, before.marginTaxed, after.marginTaxed);
    moveUntouched(supplyAccounts.marginUntaxed, before.marginUntaxed, after.marginUntaxed);
}

// Overwrites edited accounts too, and drops rows for rates outside the chart's three defaults. The
// beverage account stays, as it has no default.
void DatevSettingsForm::restoreStandardAccounts()
{
    // The new rows get new ids, so the snapshot differs from the loaded one even if the accounts
    // are the same, and ids held from before no longer find a row.
    rateEntries = DatevRateMappingEntry::defaultRevenueEntries(kontenrahmen);
    depositEntries = DatevRateMappingEntry::defaultDepositEntries(kontenrahmen);
    const DatevAccountMapping::ChartDefaults& chart = DatevAccountMapping::chartDefaults(kontenrahmen);
    kleinunternehmerAccount = chart.kleinunternehmer;
    reverseChargeAccount = chart.reverseCharge;
    reverseChargeEUAccount = chart.reverseChargeEU;
    notTaxableAccount = chart.notTaxable;
    flatRateAccount = chart.flatRate;
    supplyAccounts = { chart.intraCommunity, chart.exportSupply, chart.marginTaxed, chart.marginUntaxed };
    sammeldebitor = defaultSammeldebitor(sachkontenLength);
}

QString DatevSettingsForm::defaultSammeldebitor(int sachkontenLength)
{
    // The clamp keeps a length outside the permitted range from reaching the account computation.
    return DatevAccountMapping::defaultSammeldebitor(
        std::clamp(sachkontenLength, DatevDebtorNumbers::minimumAccountLength, DatevDebtorNumbers::maximumAccountLength));
}

bool DatevSettingsForm::showsFlatRateAccounts(const CompanyProfile* profile) const
{
    // An account already entered keeps the fields visible after the scheme is switched off, so it
    // can still be seen and cleared.
    return (profile && profile->flatRateScheme()) || !flatRateBeverageAccount.isEmpty();
}

// Reads the typed percentage as a fraction: "7,5" becomes "7.5" and gives 0.075. Nothing is
// returned for unreadable text, a number outside 0 to 100, or a rate that already has a row.
std::optional<double> DatevSettingsForm::parsedNewRate() const
{
    // The bytes need a variable of their own, because the pointers below point into them. A comma
    // counts as a decimal point, so "1.234,5" becomes "1.234.5" and is refused.
    const QByteArray text = QString(newRateText).replace(QLatin1Char(','), QLatin1Char('.')).toUtf8();
    if (text.isEmpty())
        return std::nullopt;
    // A leading plus sign reads as the number; blanks around it make the text unreadable.
    const char* begin = text.constData() + (text.startsWith('+') ? 1 : 0);
    const char* end = text.constData() + text.size();
    double number = 0;
    // from_chars ignores the locale and accepts no plus sign, which is why the sign is skipped
    // above. It also stops quietly at the first character it cannot use, so only rest == end
    // proves that the whole text was a number.
    const auto [rest, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || rest != end || begin == end)
        return std::nullopt;
    // Written as a negated range so that "nan", which from_chars can read, fails as well; a plain
    // number < 0 || number > 100 would let it through.
    if (!(number >= 0 && number <= 100))
        return std::nullopt;
    const double rate = number / 100;
    // With a row for 19 %, an entry of "19,005" is taken as well, because the two fractions differ
    // by only 0.00005.
    const bool taken = std::any_of(rateEntries.begin(), rateEntries.end(),
        [rate](const DatevRateMappingEntry& row) { return isSameFormRate(row.rate, rate); });
    return taken ? std::nullopt : std::optional<double>(rate);
}

bool DatevSettingsForm::addRate()
{
    // On failure the typed text stays, so the user can correct it; it is cleared only once the row
    // exists.
    const std::optional<double> rate = parsedNewRate();
    if (!rate)
        return false;
    DatevRateMappingEntry added;
    added.rate = *rate;
    rateEntries.append(added);
    sortHighestRateFirst(rateEntries);
    newRateText.clear();
    return true;
}

void DatevSettingsForm::removeRate(const QUuid& id)
{
    rateEntries.removeIf([&id](const DatevRateMappingEntry& row) { return row.id == id; });
}

// The pointer goes into the list, so adding, removing or sorting rows can make it dangle or point
// to another row. Null means no row has the id.
DatevRateMappingEntry* DatevSettingsForm::row(QList<DatevRateMappingEntry>& rows, const QUuid& id)
{
    const auto found
        = std::find_if(rows.begin(), rows.end(), [&id](const DatevRateMappingEntry& row) { return row.id == id; });
    return found == rows.end() ? nullptr : &*found;
}

QString DatevSettingsForm::rateTitle(double rate)
{
    // The title follows C-format rules: "%%" writes one "%"; the number holds none.
    return LocalizedStrings::format(QStringLiteral("Erlöse %@ %%"), { DatevValidationIssue::rateLabel(rate) })
        .replace(QLatin1String("%%"), QLatin1String("%"));
}

// Keeps the first four ASCII digits and skips everything else: "9a4012" gives "9401". Text without
// a digit gives no key.
std::optional<QString> DatevSettingsForm::filteredTaxKey(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 4)
            digits.append(c);
    }
    return digits.isEmpty() ? std::nullopt : std::optional<QString>(digits);
}

QString DatevSettingsForm::monthName(int month)
{
    // Uses a fixed German locale, whatever the system language. The clamp turns 0 into Januar and
    // 13 into Dezember.
    return QLocale(QLocale::German, QLocale::Germany).monthName(std::clamp(month, 1, 12), QLocale::LongFormat);
}

// Only sets values on the profile; checking, saving and rolling back are left to save. The form
// keeps its untrimmed texts, as this method is const.
void DatevSettingsForm::apply(CompanyProfile& profile, const Date& now) const
{
    profile.setDatevEnabled(enabled);
    profile.setDatevBeraterNumber(trimmedOrNone(beraterNumber));
    profile.setDatevMandantNumber(trimmedOrNone(mandantNumber));
    profile.setDatevFiscalYearStartMonth(fiscalYearStartMonth);
    profile.setDatevKontenrahmenRaw(kontenrahmen.rawValue());
    profile.setDatevSachkontenLength(sachkontenLength);
    profile.setDatevSammeldebitorAccount(trimmedOrNone(sammeldebitor));
    profile.setDatevKleinunternehmerAccount(trimmedOrNone(kleinunternehmerAccount));
    profile.setDatevReverseChargeAccount(trimmedOrNone(reverseChargeAccount));
    profile.setDatevIntraCommunityAccount(trimmedOrNone(supplyAccounts.intraCommunity));
    profile.setDatevExportAccount(trimmedOrNone(supplyAccounts.exportSupply));
    profile.setDatevMarginTaxedAccount(trimmedOrNone(supplyAccounts.marginTaxed));
    profile.setDatevMarginUntaxedAccount(trimmedOrNone(supplyAccounts.marginUntaxed));
    profile.setDatevReverseChargeEUAccount(trimmedOrNone(reverseChargeEUAccount));
    profile.setDatevNotTaxableAccount(trimmedOrNone(notTaxableAccount));
    profile.setDatevFlatRateAccount(trimmedOrNone(flatRateAccount));
    profile.setDatevFlatRateBeverageAccount(trimmedOrNone(flatRateBeverageAccount));
    profile.setDatevFestschreibung(festschreibung);
    // The tables are always written, even when they equal the defaults, so a later change of the
    // chart defaults does not reach a company stored this way.
    profile.setDatevAccountMappingData(DatevRateMappingEntry::encodeList(rateEntries));
    profile.setDatevDepositMappingData(DatevRateMappingEntry::encodeList(depositEntries));
    profile.setUpdatedAt(now);
}

QList<IdentifierChecks::Field> DatevSettingsForm::identifierFields() const
{
    using IdentifierChecks::Kind;
    return {
        { Kind::datevAdviserNumber, QStringLiteral("beraterNumber"),
            LocalizedStrings::text(QStringLiteral("Beraternummer")), beraterNumber },
        { Kind::datevClientNumber, QStringLiteral("mandantNumber"),
            LocalizedStrings::text(QStringLiteral("Mandantennummer")), mandantNumber },
    };
}

// False means either that nothing was written, for lack of a profile or because an identifier was
// refused, or that the save failed and was rolled back. Only the last case is reported here.
bool DatevSettingsForm::save(ObjectContext& context, const Date& now)
{
    CompanyProfile* profile = loadedProfile(context);
    if (!profile || !IdentifierChecks::refusing(IdentifierChecks::findings(identifierFields())).isEmpty())
        return false;
    // Must come before apply, or the rollback would have no state without the new values to return
    // to.
    const ChangeSnapshot before = context.changeSnapshot();
    apply(*profile, now);
    const Status saved = context.saveIfChanged();
    if (!saved) {
        // Only the context goes back; the form keeps the input and its old baseline, so the user
        // can try again.
        context.rollBack(before);
        reportSaveFailure(saved.error(), QStringLiteral("Aktion"), AfterSaveFailure::InputKept);
        return false;
    }
    // The baseline moves only after a successful save.
    m_loadedSnapshot = snapshot();
    return true;
}

// Works on the stored profile and does not apply the form, so an account length edited but not yet
// saved is not used. Nothing is returned without a profile or after a failed save, which differs
// from a count of 0.
std::optional<int> DatevSettingsForm::assignDebtorNumbers(ObjectContext& context)
{
    CompanyProfile* profile = loadedProfile(context);
    if (!profile)
        return std::nullopt;
    const ChangeSnapshot before = context.changeSnapshot();
    const int assigned = DatevDebtorNumbers::assignMissing(*profile, context);
    if (!saveOrRollBack(context, before, QStringLiteral("Aktion")))
        return std::nullopt;
    // Both counts change only after the save, so a failure leaves the shown numbers as they were.
    // The missing ones are counted again, not reduced by the number assigned.
    lastAssignedCount = assigned;
    missingDebitorCount = DatevDebtorNumbers::missingCount(CompanyDirectory::scope(*profile), context);
    return assigned;
}
