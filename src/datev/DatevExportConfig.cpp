// Reading the DATEV settings of a company profile and checking them before an export.
#include "datev/DatevExportConfig.h"

#include "model/CompanyProfile.h"
#include "model/IdentifierChecks.h"
#include "tax/TextTrimming.h"

#include <QDateTime>

#include <algorithm>
#include <climits>

namespace {

// Absent, empty and blank texts all come out as the empty string, so callers need a single
// isEmpty() test.
QString trimmedOrEmpty(const std::optional<QString>& text)
{
    return text ? TextTrimming::trimmedBlanks(*text) : QString();
}

// The stored text when present and not empty, unchanged; else the fallback.
QString storedOr(const std::optional<QString>& text, const QString& fallback)
{
    return text && !text->isEmpty() ? *text : fallback;
}

// The trimmed text when not empty; else the fallback.
QString trimmedOr(const std::optional<QString>& text, const QString& fallback)
{
    const QString trimmed = trimmedOrEmpty(text);
    return trimmed.isEmpty() ? fallback : trimmed;
}

// Only the first character is looked at; callers check separately that the rest are digits. The
// empty test must come first because front() needs at least one character.
bool startsWithOneToSix(const QString& digits)
{
    return !digits.isEmpty() && digits.front() >= u'1' && digits.front() <= u'6';
}

} // namespace

DatevKontenrahmen DatevExportConfig::kontenrahmenOf(const CompanyProfile& profile)
{
    return DatevKontenrahmen::fromStored(profile.datevKontenrahmenRaw());
}

// None when nothing is stored or when decoding gives none; fromProfile then takes the default
// entries of the chart. A list that decodes is kept as it is, even when empty.
std::optional<QList<DatevRateMappingEntry>> DatevExportConfig::rateEntriesOf(const CompanyProfile& profile)
{
    const std::optional<QByteArray> data = profile.datevAccountMappingData();
    return data ? DatevRateMappingEntry::decodeList(*data) : std::nullopt;
}

std::optional<QList<DatevRateMappingEntry>> DatevExportConfig::depositEntriesOf(const CompanyProfile& profile)
{
    const std::optional<QByteArray> data = profile.datevDepositMappingData();
    return data ? DatevRateMappingEntry::decodeList(*data) : std::nullopt;
}

int DatevExportConfig::sachkontenLengthOf(const CompanyProfile& profile)
{
    const int stored = profile.datevSachkontenLength();
    // A length outside 4 to 8 becomes 4, not the nearest bound: a stored 9 gives 4 here, whereas
    // DatevDebtorNumbers::range would read it as 8. assignMissing takes its length from here, so
    // there the clamp has nothing left to change.
    return stored >= 4 && stored <= 8 ? stored : 4;
}

QString DatevExportConfig::sammeldebitorOf(const CompanyProfile& profile)
{
    // The stored account is returned without trimming, and the default is chosen for the corrected
    // length, so both follow the same account length.
    return storedOr(
        profile.datevSammeldebitorAccount(), DatevAccountMapping::defaultSammeldebitor(sachkontenLengthOf(profile)));
}

DatevExportConfig DatevExportConfig::fromProfile(const CompanyProfile& profile)
{
    DatevExportConfig config;
    // The chart of accounts and the length are settled first, because the fallback accounts and
    // default entries below are picked by them.
    config.kontenrahmen = kontenrahmenOf(profile);
    config.sachkontenLength = sachkontenLengthOf(profile);
    const DatevAccountMapping::ChartDefaults& chart = DatevAccountMapping::chartDefaults(config.kontenrahmen);

    DatevAccountMapping& mapping = config.mapping;
    mapping.kontenrahmen = config.kontenrahmen;
    mapping.sammeldebitor = sammeldebitorOf(profile);
    // These two accounts keep their stored text, including surrounding blanks. Such a text then
    // fails the digit check in validate and is reported instead of being altered silently.
    mapping.kleinunternehmerAccount = storedOr(profile.datevKleinunternehmerAccount(), chart.kleinunternehmer);
    mapping.reverseChargeAccount = storedOr(profile.datevReverseChargeAccount(), chart.reverseCharge);
    mapping.rateEntries
        = rateEntriesOf(profile).value_or(DatevRateMappingEntry::defaultRevenueEntries(config.kontenrahmen));
    mapping.depositEntries
        = depositEntriesOf(profile).value_or(DatevRateMappingEntry::defaultDepositEntries(config.kontenrahmen));
    // Unlike the accounts above, these are trimmed, so a text of blanks alone counts as not set
    // and gives way to the chart's account.
    mapping.supplyAccounts = DatevSupplyAccounts {
        trimmedOr(profile.datevIntraCommunityAccount(), chart.intraCommunity),
        trimmedOr(profile.datevExportAccount(), chart.exportSupply),
        trimmedOr(profile.datevMarginTaxedAccount(), chart.marginTaxed),
        trimmedOr(profile.datevMarginUntaxedAccount(), chart.marginUntaxed),
    };

    config.beraterNumber = trimmedOrEmpty(profile.datevBeraterNumber());
    config.mandantNumber = trimmedOrEmpty(profile.datevMandantNumber());
    const int month = profile.datevFiscalYearStartMonth();
    // fiscalYearStart builds a date from this month, so anything outside 1 to 12 is replaced by
    // January.
    config.fiscalYearStartMonth = month >= 1 && month <= 12 ? month : 1;
    config.festschreibung = profile.datevFestschreibung();

    mapping.reverseChargeEUAccount = trimmedOr(profile.datevReverseChargeEUAccount(), chart.reverseChargeEU);
    mapping.notTaxableAccount = trimmedOr(profile.datevNotTaxableAccount(), chart.notTaxable);
    mapping.flatRateAccount = trimmedOr(profile.datevFlatRateAccount(), chart.flatRate);
    // This account has no chart fallback. When absent, the mapping keeps its initial value; when
    // stored as blanks, it becomes the empty string.
    if (const std::optional<QString> beverage = profile.datevFlatRateBeverageAccount())
        mapping.flatRateBeverageAccount = TextTrimming::trimmedBlanks(*beverage);

    mapping.companyCountry = CompanyCountry::fromStored(profile.country());
    // The currency follows from the company country just read: francs for Switzerland, euros for
    // every other value.
    config.currency = mapping.companyCountry == CompanyCountry::switzerland ? Currency::chf : Currency::eur;
    config.enabled = profile.datevEnabled();
    return config;
}

// Gives local midnight of the first day of the fiscal year that holds the date. With a start month
// of 4, 15 February 2025 belongs to the year begun on 1 April 2024, and 10 May 2025 to the one
// begun on 1 April 2025.
Date DatevExportConfig::fiscalYearStart(const Date& containing) const
{
    const QDate day = containing.localDay();
    int year = day.year();
    if (day.month() < fiscalYearStartMonth)
        --year;
    const QDate start(year, fiscalYearStartMonth, 1);
    // startOfDay gives the first moment that exists on that day, which is later than 00:00 where a
    // clock change skips midnight.
    const QDateTime midnight = start.startOfDay();
    // When no valid start can be formed, the given date itself is returned, so the result need not
    // be the first of a month.
    if (!start.isValid() || !midnight.isValid())
        return containing;
    return Date::fromDateTime(midnight);
}

// Both length bounds are inclusive. Only ASCII 0 to 9 pass; digits of other scripts, signs and
// blanks are refused.
bool DatevExportConfig::isDigits(const QString& text, int minLength, int maxLength)
{
    if (text.size() < minLength || text.size() > maxLength)
        return false;
    for (const QChar c : text) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    }
    return true;
}

bool DatevExportConfig::isDigitsOnly(const QString& text)
{
    // The upper bound is the text's own length, so in effect only the characters are tested. It is
    // raised to at least 1, and the empty text still fails the minimum of 1. The cap keeps the
    // conversion to int in range.
    return isDigits(text, 1, int(std::min<qsizetype>(std::max<qsizetype>(text.size(), 1), INT_MAX)));
}

// QString::trimmed strips whitespace at both ends, so a number that still carries any differs from
// its trimmed form and is blocked before its digits are judged.
void DatevExportConfig::validateNumbers(DatevValidationIssues& issues) const
{
    // The settings screen checks with the same rules before it saves.
    if (beraterNumber != beraterNumber.trimmed() || !IdentifierChecks::isValidDatevAdviserNumber(beraterNumber))
        issues.append(DatevValidationIssue::block(
            QStringLiteral("Die Beraternummer fehlt oder ist ungültig (4–7 Ziffern, 1001–9999999).")));
    if (mandantNumber != mandantNumber.trimmed() || !IdentifierChecks::isValidDatevClientNumber(mandantNumber))
        issues.append(DatevValidationIssue::block(
            QStringLiteral("Die Mandantennummer fehlt oder ist ungültig (1–5 Ziffern, größer 0).")));
}

void DatevExportConfig::validate(DatevValidationIssues& issues) const
{
    // Widened to 64 bits to match the %lld placeholders in the messages below. Checks do not stop
    // at the first finding, so one call collects all issues.
    const qint64 length = sachkontenLength;
    validateNumbers(issues);

    const QString& debtor = mapping.sammeldebitor;
    // A text that is no number blocks the export; a number of the wrong shape only warns. With
    // length 4, 10000 passes, while 1400 (four digits) and 70000 (leading 7) each give a warning.
    if (!isDigits(debtor, 1, 9))
        issues.append(
            DatevValidationIssue::block(QStringLiteral("Das Sammeldebitor-Konto fehlt oder ist keine Kontonummer.")));
    else if (debtor.size() != length + 1 || !startsWithOneToSix(debtor))
        issues.append(DatevValidationIssue::warning(
            QStringLiteral("Das Sammeldebitor-Konto %@ liegt nicht im Debitoren-Personenkontenbereich (%lld-stellig, "
                           "beginnend mit 1–6). Sachkonten wie 1400/1200 sind bei DATEV für Direktbuchungen gesperrt."),
            { debtor, length + 1 }));

    for (const DatevRateMappingEntry& entry : mapping.rateEntries) {
        // An entry without an account is passed over here and gives no issue of its own.
        if (entry.revenueAccount.isEmpty())
            continue;
        if (!isDigits(entry.revenueAccount, 1, 9))
            issues.append(DatevValidationIssue::block(QStringLiteral("Das Erlöskonto für %@ %% ist keine Kontonummer."),
                { DatevValidationIssue::rateLabel(entry.rate) }));
        else if (entry.revenueAccount.size() != length)
            issues.append(DatevValidationIssue::warning(
                QStringLiteral("Das Erlöskonto %@ hat nicht die konfigurierte Sachkontenlänge (%lld Stellen)."),
                { entry.revenueAccount, length }));
    }
    for (const DatevRateMappingEntry& entry : mapping.rateEntries) {
        // Automatic accounts need no tax key, so a key stored with one is not checked either.
        if (entry.isAutomatik)
            continue;
        if (entry.buKey && !entry.buKey->isEmpty()) {
            if (!isDigits(*entry.buKey, 1, 4))
                issues.append(DatevValidationIssue::block(
                    QStringLiteral("Der BU-Schlüssel für %@ %% ist ungültig (nur Ziffern, max. 4 Stellen)."),
                    { DatevValidationIssue::rateLabel(entry.rate) }));
        } else if (entry.rate > 0 && !entry.revenueAccount.isEmpty()) {
            // Reached only with a rate above zero, an account and no key. An entry at 0 % or one
            // without an account stays silent, since no tax would be lost there.
            issues.append(DatevValidationIssue::warning(
                QStringLiteral(
                    "Für %@ %% ist kein Automatikkonto gesetzt und kein BU-Schlüssel hinterlegt – DATEV bucht "
                    "den Bruttobetrag ohne Umsatzsteuer. Bitte BU-Schlüssel eintragen (z. B. 3 für 19 %%, 2 "
                    "für 7 %%) oder Automatikkonto aktivieren."),
                { DatevValidationIssue::rateLabel(entry.rate) }));
        }
    }

    // Unlike a rate entry, an empty account is not skipped here: the minimum length of 1 turns it
    // into a blocking issue.
    if (!isDigits(mapping.kleinunternehmerAccount, 1, 9))
        issues.append(DatevValidationIssue::block(
            QStringLiteral("Das Kleinunternehmer-Erlöskonto fehlt oder ist keine Kontonummer.")));
    // As with the rate accounts, the length is compared only once the text is known to be a
    // number, so this account yields at most one issue.
    if (!isDigits(mapping.reverseChargeAccount, 1, 9))
        issues.append(DatevValidationIssue::block(
            QStringLiteral("Das Reverse-Charge-Erlöskonto (§ 13b UStG) fehlt oder ist keine Kontonummer.")));
    else if (mapping.reverseChargeAccount.size() != length)
        issues.append(DatevValidationIssue::warning(
            QStringLiteral(
                "Das Reverse-Charge-Erlöskonto %@ hat nicht die konfigurierte Sachkontenlänge (%lld Stellen)."),
            { mapping.reverseChargeAccount, length }));
}
