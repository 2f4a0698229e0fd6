// The chart defaults and the account lookups of the DATEV export.
#include "datev/DatevAccountMapping.h"

#include <cmath>

namespace {

// Finds the DATEV account, and where needed the BU key, for an amount from its tax mode, buyer
// location, flat-rate flag and rate. Modes with an account of their own are answered directly; the
// rest goes through a rate table in which the first row close enough decides. Optional accounts
// that are absent fall back to the defaults of the chosen chart. Rates are fractions, 0.19 for 19
// %, and a failed lookup comes back as an error value.
constexpr double rateTolerance = 0.0001;
constexpr double beverageRate = 0.19;

} // namespace

// The values are matched to the members of ChartDefaults by position alone. All are strings, so
// reordering the members would shift accounts without a compile error; the seventh, "8125" or
// "4125", is intraCommunity. Any chart other than skr04 gets the skr03 set.
const DatevAccountMapping::ChartDefaults& DatevAccountMapping::chartDefaults(DatevKontenrahmen kontenrahmen)
{
    static const ChartDefaults skr03 = {
        QStringLiteral("8400"),
        QStringLiteral("8300"),
        QStringLiteral("8110"),
        QStringLiteral("1718"),
        QStringLiteral("1711"),
        QStringLiteral("1710"),
        QStringLiteral("8125"),
        QStringLiteral("8120"),
        QStringLiteral("8199"),
        QStringLiteral("8197"),
        QStringLiteral("8336"),
        QStringLiteral("8338"),
        QStringLiteral("8190"),
        QStringLiteral("8192"),
        QStringLiteral("8337"),
    };
    static const ChartDefaults skr04 = {
        QStringLiteral("4400"),
        QStringLiteral("4300"),
        QStringLiteral("4110"),
        QStringLiteral("3272"),
        QStringLiteral("3260"),
        QStringLiteral("3250"),
        QStringLiteral("4125"),
        QStringLiteral("4120"),
        QStringLiteral("4134"),
        QStringLiteral("4132"),
        QStringLiteral("4336"),
        QStringLiteral("4338"),
        QStringLiteral("4180"),
        QStringLiteral("4184"),
        QStringLiteral("4337"),
    };
    return kontenrahmen == DatevKontenrahmen::skr04 ? skr04 : skr03;
}

// Length 4 gives "10000", one digit more than the length; 0 or a negative length gives "1".
QString DatevAccountMapping::defaultSammeldebitor(int sachkontenLength)
{
    return QLatin1Char('1') + QString(std::max(sachkontenLength, 0), QLatin1Char('0'));
}

// A stored set is taken whole: its single accounts are not filled up from the chart, even if one
// is empty.
DatevSupplyAccounts DatevAccountMapping::effectiveSupplyAccounts() const
{
    if (supplyAccounts)
        return *supplyAccounts;
    const ChartDefaults& chart = chartDefaults(kontenrahmen);
    return { chart.intraCommunity, chart.exportSupply, chart.marginTaxed, chart.marginUntaxed };
}

// Only an absent value is replaced; a stored empty string is returned as it is.
QString DatevAccountMapping::effectiveReverseChargeEUAccount() const
{
    return reverseChargeEUAccount.value_or(chartDefaults(kontenrahmen).reverseChargeEU);
}

QString DatevAccountMapping::effectiveNotTaxableAccount() const
{
    return notTaxableAccount.value_or(chartDefaults(kontenrahmen).notTaxable);
}

QString DatevAccountMapping::effectiveFlatRateAccount() const
{
    return flatRateAccount.value_or(chartDefaults(kontenrahmen).flatRate);
}

Result<DatevAccountMapping::Resolution, DatevAccountMapping::ResolutionError> DatevAccountMapping::rateMatch(
    const QList<DatevRateMappingEntry>& entries, double rate)
{
    for (const DatevRateMappingEntry& entry : entries) {
        // Written as a negated "less than" so that a NaN rate, for which every comparison is
        // false, is skipped and not matched.
        if (!(std::abs(entry.rate - rate) < rateTolerance))
            continue;
        // A matching row without an account ends the search with an error; later rows for the same
        // rate are not tried.
        if (entry.revenueAccount.isEmpty())
            return ResolutionError::missingRate(rate);
        // An Automatik account goes out without a BU key even if the row has one, and an empty key
        // counts as none.
        if (entry.isAutomatik || !entry.buKey || entry.buKey->isEmpty())
            return Resolution { entry.revenueAccount, std::nullopt };
        return Resolution { entry.revenueAccount, entry.buKey };
    }
    return ResolutionError::missingRate(rate);
}

Result<DatevAccountMapping::Resolution, DatevAccountMapping::ResolutionError> DatevAccountMapping::revenueAccount(
    TaxMode taxMode, BuyerLocation clientLocation, bool flatRate, double rate) const
{
    // Flat rate comes before the mode switch but only for regular documents with a positive rate;
    // at 0 the amount falls through to the rate table.
    if (flatRate && taxMode == TaxMode::regular && rate > 0) {
        // At 0.19 the beverage account is required and has no chart default, so a missing one is
        // an error; another rate such as 0.07 takes the flat-rate account.
        if (std::abs(rate - beverageRate) < rateTolerance) {
            if (!flatRateBeverageAccount || flatRateBeverageAccount->isEmpty())
                return ResolutionError::missingBeverageAccount();
            return Resolution { *flatRateBeverageAccount, std::nullopt };
        }
        return Resolution { effectiveFlatRateAccount(), std::nullopt };
    }
    switch (taxMode) {
    case TaxMode::kleinunternehmer:
        return Resolution { kleinunternehmerAccount, std::nullopt };
    case TaxMode::reverseCharge:
        switch (clientLocation) {
        case BuyerLocation::euMemberState:
            return Resolution { effectiveReverseChargeEUAccount(), std::nullopt };
        case BuyerLocation::thirdCountry:
            return Resolution { effectiveNotTaxableAccount(), std::nullopt };
        case BuyerLocation::domestic:
        // An undetermined location is booked like a domestic one.
        case BuyerLocation::undetermined:
            return Resolution { reverseChargeAccount, std::nullopt };
        }
        break;
    case TaxMode::intraCommunitySupply:
        return Resolution { effectiveSupplyAccounts().intraCommunity, std::nullopt };
    case TaxMode::exportSupply:
        return Resolution { effectiveSupplyAccounts().exportSupply, std::nullopt };
    case TaxMode::notTaxable:
        return Resolution { effectiveNotTaxableAccount(), std::nullopt };
    default:
        break;
    }
    return rateMatch(rateEntries, rate);
}

Result<DatevAccountMapping::Resolution, DatevAccountMapping::ResolutionError> DatevAccountMapping::depositAccount(
    TaxMode taxMode, bool flatRate, double rate) const
{
    // A reverse-charge deposit passed with 0.19 is looked up as 0.0, so the deposit table needs a
    // row for 0 or the result is a missing rate of 0.
    const double looked = (taxMode != TaxMode::regular || flatRate) ? 0.0 : rate;
    return rateMatch(depositEntries, looked);
}
