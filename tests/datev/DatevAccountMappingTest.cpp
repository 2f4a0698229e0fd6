// The account lookups of the mapping, the configuration read from a profile and its checks.
#include "DatevTestSupport.h"

#include "datev/DatevAccountMapping.h"
#include "datev/DatevExportConfig.h"
#include "datev/DatevExportService.h"

namespace {

using Resolution = DatevAccountMapping::Resolution;
using ResolutionError = DatevAccountMapping::ResolutionError;

// Fills the mapping by hand, so the lookups run without the fallbacks of fromProfile. The supply
// accounts and the flat-rate beverage account keep their initial values, on which the default and
// missing-account cases below depend.
DatevAccountMapping skr03Mapping()
{
    DatevAccountMapping mapping;
    mapping.kontenrahmen = DatevKontenrahmen::skr03;
    mapping.sammeldebitor = QStringLiteral("10000");
    mapping.kleinunternehmerAccount = QString();
    mapping.reverseChargeAccount = QStringLiteral("8337");
    mapping.rateEntries = DatevRateMappingEntry::defaultRevenueEntries(DatevKontenrahmen::skr03);
    mapping.depositEntries = DatevRateMappingEntry::defaultDepositEntries(DatevKontenrahmen::skr03);
    return mapping;
}

// Turns an error into nullopt so that one comparison covers both outcomes. Which error it was gets
// lost, so failing lookups are compared through error() instead.
std::optional<Resolution> resolved(const Result<Resolution, ResolutionError>& result)
{
    return result.ok() ? std::optional<Resolution>(result.value()) : std::nullopt;
}

TEST(DatevAccountMappingTest, RevenueLookup)
{
    DatevAccountMapping mapping = skr03Mapping();
    mapping.rateEntries.prepend({ QUuid::createUuid(), 0.05, QStringLiteral("8500"), QStringLiteral("3"), false });
    // Same rate as a default row but placed behind it. The 19 % case still gives 8400, so the
    // order of the rows decides between duplicates.
    mapping.rateEntries.append({ QUuid::createUuid(), 0.19, QStringLiteral("8999"), std::nullopt, true });
    // Matches by rate but has no account, and is therefore reported as a missing rate further
    // down.
    mapping.rateEntries.append({ QUuid::createUuid(), 0.16, QString(), std::nullopt, true });
    struct Case
    {
        const char* what;
        TaxMode mode;
        BuyerLocation location;
        bool flatRate;
        double rate;
        std::optional<Resolution> expected;
    };
    const std::optional<QString> none;
    // A rate matches within a small tolerance: 0.19009 is 0.00009 away from 0.19 and finds 8400,
    // while 0.1902 further down is 0.0002 away and does not. Reverse charge picks its account by
    // the buyer's location and takes the configured 8337 when the country is undetermined. The
    // flat-rate flag leads to 8190 at 7.8 %, but at 0 % the normal rate rows answer with 8110.
    const Case cases[] = {
        { "first 19 % row wins", TaxMode::regular, BuyerLocation::domestic, false, 0.19,
            Resolution { QStringLiteral("8400"), none } },
        { "0.19009 matches", TaxMode::regular, BuyerLocation::domestic, false, 0.19009,
            Resolution { QStringLiteral("8400"), none } },
        { "BU key of a non-automatic row", TaxMode::regular, BuyerLocation::domestic, false, 0.05,
            Resolution { QStringLiteral("8500"), QStringLiteral("3") } },
        { "small business answers its account even empty", TaxMode::kleinunternehmer, BuyerLocation::domestic, false,
            0.19, Resolution { QString(), none } },
        { "reverse charge in France", TaxMode::reverseCharge, BuyerLocation::euMemberState, false, 0,
            Resolution { QStringLiteral("8336"), none } },
        { "reverse charge in Switzerland", TaxMode::reverseCharge, BuyerLocation::thirdCountry, false, 0,
            Resolution { QStringLiteral("8338"), none } },
        { "reverse charge unknown country", TaxMode::reverseCharge, BuyerLocation::undetermined, false, 0,
            Resolution { QStringLiteral("8337"), none } },
        { "intra-community default", TaxMode::intraCommunitySupply, BuyerLocation::euMemberState, false, 0,
            Resolution { QStringLiteral("8125"), none } },
        { "export default", TaxMode::exportSupply, BuyerLocation::thirdCountry, false, 0,
            Resolution { QStringLiteral("8120"), none } },
        { "flat rate general", TaxMode::regular, BuyerLocation::domestic, true, 0.078,
            Resolution { QStringLiteral("8190"), none } },
        { "flat rate at 0 % falls through", TaxMode::regular, BuyerLocation::domestic, true, 0,
            Resolution { QStringLiteral("8110"), none } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolved(mapping.revenueAccount(c.mode, c.location, c.flatRate, c.rate)), c.expected) << c.what;

    const auto missing = mapping.revenueAccount(TaxMode::regular, BuyerLocation::domestic, false, 0.1902);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), ResolutionError::missingRate(0.1902));
    EXPECT_EQ(mapping.revenueAccount(TaxMode::regular, BuyerLocation::domestic, false, 0.16).error(),
        ResolutionError::missingRate(0.16));
    // With the flat-rate flag, 19 % asks for the beverage account. While that is unset, the lookup
    // fails with its own error and does not fall back on the 19 % row with 8400.
    EXPECT_EQ(mapping.revenueAccount(TaxMode::regular, BuyerLocation::domestic, true, 0.19).error(),
        ResolutionError::missingBeverageAccount());
    mapping.flatRateBeverageAccount = QString();
    EXPECT_FALSE(mapping.revenueAccount(TaxMode::regular, BuyerLocation::domestic, true, 0.19).ok());
    // Supply accounts set as a group replace the defaults even where one is empty: the export
    // lookup succeeds with an empty account instead of 8120. In a rate row an empty account is an
    // error.
    mapping.supplyAccounts
        = DatevSupplyAccounts { QStringLiteral("8126"), QString(), QStringLiteral("8198"), QStringLiteral("8196") };
    EXPECT_EQ(resolved(mapping.revenueAccount(TaxMode::exportSupply, BuyerLocation::thirdCountry, false, 0)),
        Resolution({ QString(), none }));
}

// Small business, margin and flat-rate documents have their rate replaced by 0 before the rows are
// searched. A small business asking for 19 % gets 1710 instead of 1718, and with no rows left the
// error names 0, not 0.19.
TEST(DatevAccountMappingTest, DepositLookupBooksNonRegularOnZero)
{
    const DatevAccountMapping mapping = skr03Mapping();
    EXPECT_EQ(mapping.depositAccount(TaxMode::regular, false, 0.19).value().account, QStringLiteral("1718"));
    EXPECT_EQ(mapping.depositAccount(TaxMode::regular, false, 0.07).value().account, QStringLiteral("1711"));
    EXPECT_EQ(mapping.depositAccount(TaxMode::kleinunternehmer, false, 0.19).value().account, QStringLiteral("1710"));
    EXPECT_EQ(mapping.depositAccount(TaxMode::regular, true, 0.19).value().account, QStringLiteral("1710"));
    DatevAccountMapping skr04 = mapping;
    // The copy's kontenrahmen still says SKR03. Getting 3272 shows that the lookup reads the rows
    // and not the chart setting.
    skr04.depositEntries = DatevRateMappingEntry::defaultDepositEntries(DatevKontenrahmen::skr04);
    EXPECT_EQ(skr04.depositAccount(TaxMode::regular, false, 0.19).value().account, QStringLiteral("3272"));
    skr04.depositEntries.clear();
    EXPECT_EQ(skr04.depositAccount(TaxMode::marginArt, false, 0.19).error(), ResolutionError::missingRate(0));
}

TEST(DatevAccountMappingTest, RateRowsRoundTripAndRejectMalformedData)
{
    QList<DatevRateMappingEntry> rows = DatevRateMappingEntry::defaultRevenueEntries(DatevKontenrahmen::skr04);
    rows[2].buKey = QStringLiteral("40");
    EXPECT_EQ(DatevRateMappingEntry::decodeList(DatevRateMappingEntry::encodeList(rows)), rows);
    // An empty array is readable and gives an empty list, not nullopt. The profile test depends on
    // this difference: "[]" leaves the mapping without rows, while unreadable data brings back the
    // defaults.
    EXPECT_EQ(DatevRateMappingEntry::decodeList("[]"), QList<DatevRateMappingEntry>());
    // A malformed row makes decoding fail instead of being skipped, which would have given an
    // empty list here.
    for (const char* bad : { "{}", "[{\"rate\":0.19,\"revenueAccount\":\"8400\",\"isAutomatik\":true}]",
             "[{\"id\":\"1\",\"rate\":0.19,\"revenueAccount\":\"8400\",\"isAutomatik\":true}]", "[1]", "nonsense" })
        EXPECT_FALSE(DatevRateMappingEntry::decodeList(bad).has_value()) << bad;
}

class DatevExportConfigTest : public DatevStoreTest
{
};

// Reads the same profile twice. Whatever is not overwritten before the second reading, such as the
// empty small business account, carries over from the first and then falls back to the SKR04
// default.
TEST_F(DatevExportConfigTest, FallbacksOfEveryStoredValue)
{
    auto* profile = view().insert<CompanyProfile>();
    profile->setCountry(QStringLiteral("ch"));
    // The chart name is matched with its case: skr04 is unknown and falls back to SKR03, together
    // with the default accounts.
    profile->setDatevKontenrahmenRaw(QStringLiteral("skr04"));
    profile->setDatevSachkontenLength(9);
    profile->setDatevFiscalYearStartMonth(13);
    profile->setDatevBeraterNumber(QStringLiteral(" 29098\t"));
    // Blanks are treated differently from account to account. The collective and reverse charge
    // accounts keep them, and the small business account falls back to 8192 because it is truly
    // empty. The supply accounts are trimmed first, so two blanks give 8125 and " 8121 " gives
    // 8121.
    profile->setDatevSammeldebitorAccount(QStringLiteral("   "));
    profile->setDatevKleinunternehmerAccount(QString());
    profile->setDatevReverseChargeAccount(QStringLiteral(" 8337 "));
    profile->setDatevIntraCommunityAccount(QStringLiteral("  "));
    profile->setDatevExportAccount(QStringLiteral(" 8121 "));
    profile->setDatevFlatRateBeverageAccount(QStringLiteral("  "));
    profile->setDatevAccountMappingData(QByteArray("[]"));
    profile->setDatevDepositMappingData(QByteArray("not json"));

    const DatevExportConfig config = DatevExportConfig::fromProfile(*profile);
    EXPECT_EQ(config.kontenrahmen, DatevKontenrahmen::skr03);
    EXPECT_EQ(config.sachkontenLength, 4);
    EXPECT_EQ(config.fiscalYearStartMonth, 1);
    EXPECT_EQ(config.beraterNumber, QStringLiteral("29098"));
    EXPECT_EQ(config.mandantNumber, QString());
    EXPECT_EQ(config.currency, Currency::chf);
    EXPECT_EQ(config.mapping.companyCountry, CompanyCountry::switzerland);
    // Blanks are no empty text: kept, and reported by the checks.
    EXPECT_EQ(config.mapping.sammeldebitor, QStringLiteral("   "));
    EXPECT_EQ(config.mapping.kleinunternehmerAccount, QStringLiteral("8192"));
    EXPECT_EQ(config.mapping.reverseChargeAccount, QStringLiteral(" 8337 "));
    EXPECT_TRUE(config.mapping.rateEntries.isEmpty());
    ASSERT_EQ(config.mapping.depositEntries.size(), 3);
    EXPECT_EQ(config.mapping.depositEntries[0].revenueAccount, QStringLiteral("1718"));
    EXPECT_EQ(config.mapping.effectiveSupplyAccounts(),
        (DatevSupplyAccounts {
            QStringLiteral("8125"), QStringLiteral("8121"), QStringLiteral("8199"), QStringLiteral("8197") }));
    EXPECT_EQ(config.mapping.reverseChargeEUAccount, QStringLiteral("8336"));
    EXPECT_EQ(config.mapping.notTaxableAccount, QStringLiteral("8338"));
    EXPECT_EQ(config.mapping.flatRateAccount, QStringLiteral("8190"));
    // Holds for a value that is set but empty; an unset one would fail here. Storing nullopt, as
    // done next, keeps the account unset.
    EXPECT_EQ(config.mapping.flatRateBeverageAccount, QString());

    profile->setDatevFlatRateBeverageAccount(std::nullopt);
    profile->setDatevKontenrahmenRaw(QStringLiteral("SKR04"));
    profile->setDatevSachkontenLength(6);
    profile->setDatevSammeldebitorAccount(std::nullopt);
    profile->setCountry(QString());
    profile->setDatevAccountMappingData(std::nullopt);
    const DatevExportConfig skr04 = DatevExportConfig::fromProfile(*profile);
    EXPECT_FALSE(skr04.mapping.flatRateBeverageAccount.has_value());
    // The default collective account is one digit longer than the configured Sachkonto length,
    // here 6 + 1 = 7 digits. The check of the settings applies the same rule and asks for 5 digits
    // at length 4.
    EXPECT_EQ(skr04.mapping.sammeldebitor, QStringLiteral("1000000"));
    EXPECT_EQ(skr04.mapping.kleinunternehmerAccount, QStringLiteral("4184"));
    EXPECT_EQ(skr04.mapping.rateEntries.size(), 3);
    EXPECT_EQ(skr04.mapping.rateEntries[0].revenueAccount, QStringLiteral("4400"));
    EXPECT_EQ(skr04.mapping.flatRateAccount, QStringLiteral("4180"));
    EXPECT_EQ(skr04.currency, Currency::eur);
    EXPECT_EQ(skr04.mapping.companyCountry, CompanyCountry::germany);
}

// The year begins at midnight on the first of the start month. With July as the start, 15 March
// 2025 still belongs to the year from 1 July 2024, while midnight on 1 July 2025 already opens the
// next one.
TEST_F(DatevExportConfigTest, FiscalYearStart)
{
    DatevExportConfig config;
    config.fiscalYearStartMonth = 7;
    EXPECT_EQ(config.fiscalYearStart(datevDay(2025, 3, 15)), datevDay(2024, 7, 1, 0));
    EXPECT_EQ(config.fiscalYearStart(datevDay(2025, 7, 1, 0)), datevDay(2025, 7, 1, 0));
    config.fiscalYearStartMonth = 1;
    EXPECT_EQ(config.fiscalYearStart(datevDay(2025, 12, 31, 23)), datevDay(2025, 1, 1, 0));
}

TEST_F(DatevExportConfigTest, ChecksOfTheSettings)
{
    // Flattens a finding to one line, with B for blocking and W for a warning, so that comparing
    // the lists checks severity, wording and order at once.
    const auto messages = [](const DatevExportConfig& config) {
        DatevValidationIssues issues;
        config.validate(issues);
        QStringList texts;
        for (const DatevValidationIssue& issue : issues)
            texts.append(
                (issue.severity == DatevValidationIssue::Severity::block ? QStringLiteral("B ") : QStringLiteral("W "))
                + issue.message);
        return texts;
    };
    DatevExportConfig config;
    config.mapping = skr03Mapping();
    config.mapping.kleinunternehmerAccount = QStringLiteral("8192");
    EXPECT_EQ(messages(config),
        QStringList({ QStringLiteral("B Die Beraternummer fehlt oder ist ungültig (4–7 Ziffern, 1001–9999999)."),
            QStringLiteral("B Die Mandantennummer fehlt oder ist ungültig (1–5 Ziffern, größer 0).") }));

    struct NumberCase
    {
        const char* berater;
        const char* mandant;
        int findings;
    };
    // The Berater number must consist of ASCII digits, so the full-width 1001 fails, and it is
    // judged by value: 01001 passes, 1000 does not. The Mandant number may have five digits but
    // must not be zero, hence 99999 passes and 00000 fails.
    const NumberCase numbers[] = { { "1000", "1", 1 }, { "10000000", "1", 1 }, { "1001", "99999", 0 },
        { "9999999", "1", 0 }, { "01001", "1", 0 }, { "12 345", "1", 1 }, { "1001", "0", 1 }, { "1001", "00000", 1 },
        { "1001", "100000", 1 }, { "１００１", "1", 1 } };
    for (const NumberCase& c : numbers) {
        config.beraterNumber = QString::fromUtf8(c.berater);
        config.mandantNumber = QString::fromUtf8(c.mandant);
        EXPECT_EQ(messages(config).size(), c.findings) << c.berater << " " << c.mandant;
    }

    config.beraterNumber = QStringLiteral("29098");
    config.mandantNumber = QStringLiteral("55003");
    // An account made of digits but of the wrong length or range gives a warning, while one that
    // is no number blocks.
    config.mapping.sammeldebitor = QStringLiteral("1400");
    // The accounts of the rows are checked before the BU keys, so the 5,5 % account is reported
    // ahead of the missing 7 % key although its row comes later. The 0 % row needs no key, as
    // there is no tax to lose. The last row has no account and is skipped, even with its
    // five-digit key.
    config.mapping.rateEntries = {
        { QUuid::createUuid(), 0.19, QStringLiteral("84000"), std::nullopt, true },
        { QUuid::createUuid(), 0.07, QStringLiteral("8300"), std::nullopt, false },
        { QUuid::createUuid(), 0.055, QStringLiteral("84a0"), QStringLiteral("A1"), false },
        { QUuid::createUuid(), 0.0, QStringLiteral("8110"), std::nullopt, false },
        { QUuid::createUuid(), 0.077, QString(), QStringLiteral("12345"), true },
    };
    config.mapping.reverseChargeAccount = QStringLiteral("83370");
    EXPECT_EQ(messages(config),
        QStringList({
            QStringLiteral("W Das Sammeldebitor-Konto 1400 liegt nicht im Debitoren-Personenkontenbereich (5-stellig, "
                           "beginnend mit 1–6). Sachkonten wie 1400/1200 sind bei DATEV für Direktbuchungen gesperrt."),
            QStringLiteral("W Das Erlöskonto 84000 hat nicht die konfigurierte Sachkontenlänge (4 Stellen)."),
            QStringLiteral("B Das Erlöskonto für 5,5 % ist keine Kontonummer."),
            QStringLiteral(
                "W Für 7 % ist kein Automatikkonto gesetzt und kein BU-Schlüssel hinterlegt – DATEV bucht den "
                "Bruttobetrag ohne Umsatzsteuer. Bitte BU-Schlüssel eintragen (z. B. 3 für 19 %, 2 für 7 %) "
                "oder Automatikkonto aktivieren."),
            QStringLiteral("B Der BU-Schlüssel für 5,5 % ist ungültig (nur Ziffern, max. 4 Stellen)."),
            QStringLiteral(
                "W Das Reverse-Charge-Erlöskonto 83370 hat nicht die konfigurierte Sachkontenlänge (4 Stellen)."),
        }));
    config.mapping.sammeldebitor = QStringLiteral("1OOOO");
    config.mapping.kleinunternehmerAccount = QString();
    // A trailing line break must be refused too. A regular expression ending in $ would accept it,
    // since $ also matches before a final newline.
    config.mapping.reverseChargeAccount = QStringLiteral("8337\n");
    config.mapping.rateEntries.clear();
    EXPECT_EQ(messages(config),
        QStringList({ QStringLiteral("B Das Sammeldebitor-Konto fehlt oder ist keine Kontonummer."),
            QStringLiteral("B Das Kleinunternehmer-Erlöskonto fehlt oder ist keine Kontonummer."),
            QStringLiteral("B Das Reverse-Charge-Erlöskonto (§ 13b UStG) fehlt oder ist keine Kontonummer.") }));
    // Five digits, but the first lies outside 1 to 6. The other two accounts give two findings, so
    // a total of 3 means that 70000 is still reported.
    config.mapping.sammeldebitor = QStringLiteral("70000");
    EXPECT_EQ(messages(config).size(), 3);
}

TEST(DatevValidationIssueTest, RateLabelsAndAccountCheck)
{
    const std::pair<double, const char*> labels[]
        = { { 0.055, "5,5" }, { 0.19, "19" }, { 0.077, "7,7" }, { 0, "0" }, { 0.16, "16" }, { 0.0810, "8,1" } };
    for (const auto& [rate, label] : labels)
        EXPECT_EQ(DatevValidationIssue::rateLabel(rate), QString::fromLatin1(label)) << rate;

    DatevValidationIssues issues;
    // The three calls append to one list, so 81250 becomes issue 0 and 81;25 issue 1. The latter
    // is five characters long as well, yet gives one finding: a text that is no number is not
    // measured.
    DatevExportService::checkAccount(QStringLiteral("8125"), QStringLiteral("Ausfuhrlieferungen"), 4, issues);
    EXPECT_TRUE(issues.isEmpty());
    DatevExportService::checkAccount(QStringLiteral("81250"), QStringLiteral("Ausfuhrlieferungen"), 4, issues);
    DatevExportService::checkAccount(QStringLiteral("81;25"), QStringLiteral("Ausfuhrlieferungen"), 4, issues);
    ASSERT_EQ(issues.size(), 2);
    EXPECT_EQ(issues[0].severity, DatevValidationIssue::Severity::warning);
    EXPECT_EQ(issues[0].message,
        QStringLiteral(
            "Das Erlöskonto 81250 (Ausfuhrlieferungen) hat nicht die konfigurierte Sachkontenlänge (4 Stellen)."));
    EXPECT_EQ(issues[1].severity, DatevValidationIssue::Severity::block);
    EXPECT_EQ(
        issues[1].message, QStringLiteral("Das Erlöskonto für Ausfuhrlieferungen fehlt oder ist keine Kontonummer."));
    // In whole numbers -5 / 100 is 0, which has no sign, so the minus must be handled apart from
    // the euros. A no-break space precedes the euro sign.
    EXPECT_EQ(DatevExportService::centsText(-5), QStringLiteral("-0,05\u00A0€"));
    EXPECT_EQ(DatevExportService::centsText(123456), QStringLiteral("1.234,56\u00A0€"));
    EXPECT_EQ(DatevExportService::centsText(0), QStringLiteral("0,00\u00A0€"));
}

} // namespace
