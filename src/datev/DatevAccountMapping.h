// A company's DATEV accounts and the two lookups that pick the account and BU key of one amount.
#pragma once

#include "datev/DatevKontenrahmen.h"
#include "datev/DatevRateMappingEntry.h"
#include "datev/DatevSupplyAccounts.h"

#include "store/Result.h"
#include "tax/BuyerLocation.h"
#include "tax/CompanyCountry.h"
#include "tax/TaxMode.h"

#include <QList>
#include <QString>

#include <optional>

struct DatevAccountMapping
{
    // Why a lookup found no account. Carries no text: the export service words it.
    struct ResolutionError
    {
        enum class Kind : quint8 { missingRateMapping, missingFlatRateBeverageAccount };
        Kind kind = Kind::missingRateMapping;
        // The rate looked up (for `missingRateMapping`).
        double rate = 0;

        static ResolutionError missingRate(double rate) { return { Kind::missingRateMapping, rate }; }
        static ResolutionError missingBeverageAccount() { return { Kind::missingFlatRateBeverageAccount, 0 }; }
        bool operator==(const ResolutionError&) const = default;
    };

    struct Resolution
    {
        QString account;
        std::optional<QString> buKey;
        bool operator==(const Resolution&) const = default;
    };

    // The fixed accounts of one chart.
    struct ChartDefaults
    {
        QString revenue19, revenue7, revenue0;
        QString deposit19, deposit7, deposit0;
        QString intraCommunity, exportSupply, marginTaxed, marginUntaxed;
        QString reverseChargeEU, notTaxable, flatRate, kleinunternehmer, reverseCharge;
    };
    static const ChartDefaults& chartDefaults(DatevKontenrahmen kontenrahmen);
    // "1" followed by as many zeros as the account length.
    static QString defaultSammeldebitor(int sachkontenLength);

    DatevKontenrahmen kontenrahmen;
    QString sammeldebitor;
    QString kleinunternehmerAccount;
    QString reverseChargeAccount;
    QList<DatevRateMappingEntry> rateEntries;
    QList<DatevRateMappingEntry> depositEntries;
    // Absent means the chart's defaults.
    std::optional<DatevSupplyAccounts> supplyAccounts;
    std::optional<QString> reverseChargeEUAccount;
    std::optional<QString> notTaxableAccount;
    CompanyCountry companyCountry;
    std::optional<QString> flatRateAccount;
    // Never defaulted.
    std::optional<QString> flatRateBeverageAccount;

    bool operator==(const DatevAccountMapping&) const = default;

    DatevSupplyAccounts effectiveSupplyAccounts() const;
    // The accounts as answered when the optional fields are absent: the chart's defaults.
    QString effectiveReverseChargeEUAccount() const;
    QString effectiveNotTaxableAccount() const;
    QString effectiveFlatRateAccount() const;

    // The revenue account of one amount of a document. Margin-scheme modes are not looked up here.
    Result<Resolution, ResolutionError> revenueAccount(
        TaxMode taxMode, BuyerLocation clientLocation, bool flatRate, double rate) const;
    // The deposit account: every mode but regular, and every flat-rate document, books on 0 %.
    Result<Resolution, ResolutionError> depositAccount(TaxMode taxMode, bool flatRate, double rate) const;

    // The first row of the table within 0.0001 of the rate decides.
    static Result<Resolution, ResolutionError> rateMatch(const QList<DatevRateMappingEntry>& entries, double rate);
};
