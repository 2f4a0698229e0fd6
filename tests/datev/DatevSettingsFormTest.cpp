// The DATEV settings form on a real store: loading with fallbacks, the comparison with what was
// loaded, the chart switch and restore, the rate rows, storing with its rollback, the numbering of
// clients, and the export's period presets.
#include "DatevTestSupport.h"

#include "../catalog/CatalogTestSupport.h"

#include "datev/DatevAccountMapping.h"
#include "datev/DatevExportPeriods.h"
#include "datev/DatevSettingsForm.h"

#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "tax/VATRate.h"

namespace {

// The id is not set here and stays as the row type creates it. The removal test depends on two
// rows built this way having different ids.
DatevRateMappingEntry rateRow(double rate, const QString& account, bool automatik = false,
    std::optional<QString> buKey = std::nullopt)
{
    DatevRateMappingEntry row;
    row.rate = rate;
    row.revenueAccount = account;
    row.isAutomatik = automatik;
    row.buKey = std::move(buKey);
    return row;
}

// Keeps the order of the rows, so comparing the result with a list checks the sorting as well as
// which rates are there.
QList<double> ratesOf(const QList<DatevRateMappingEntry>& rows)
{
    QList<double> rates;
    for (const DatevRateMappingEntry& row : rows)
        rates.append(row.rate);
    return rates;
}

// One call of the save failure presenter, recorded instead of shown.
struct Alert
{
    QString title;
    QString message;
};

} // namespace

class DatevSettingsFormTest : public DatevStoreTest
{
protected:
    void SetUp() override
    {
        DatevStoreTest::SetUp();
        // The lambda holds a pointer to this fixture, so it may stay installed only as long as the
        // fixture lives; TearDown() takes it out again.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            alerts.append({ title, message });
        });
    }
    void TearDown() override
    {
        // The presenter goes before the base class is torn down. Left in place, it would write
        // into the alerts of a destroyed fixture when a later test reports a failure.
        setSaveFailureAlertPresenter({});
        DatevStoreTest::TearDown();
    }

    // A company offering exactly these rates.
    CompanyProfile* offering(const QList<double>& rates)
    {
        CompanyProfile* profile = company();
        QList<VATRate> own;
        for (double rate : rates)
            own.append({ rate, QString() });
        // The region and the rate data belong together: the list set below is the company's own,
        // and "custom" is the region that goes with it. The rates carry no names, because these
        // tests look at the numbers alone.
        profile->setTaxRegionRaw(QStringLiteral("custom"));
        profile->setCustomVATRatesData(VATRate::encodeList(own));
        return profile;
    }
    DatevSettingsForm loaded(CompanyProfile* profile)
    {
        // Saves what the test has set on the profile before the form reads it. Since this writes
        // to the store, a test that wants writes to fail must arrange that after calling loaded(),
        // or the failure would already happen here.
        EXPECT_TRUE(view().saveIfChanged().ok());
        DatevSettingsForm form;
        form.load(profile, view());
        return form;
    }

    // Filled by the presenter from SetUp(). The tests that expect an entry call deliverQueued()
    // before they look.
    QList<Alert> alerts;
};

// ---- Loading ----------------------------------------------------------------------------------------

TEST_F(DatevSettingsFormTest, LoadingReplacesOutOfRangeNumbersAndMissingAccountsButKeepsStoredEmptyTexts)
{
    struct Case
    {
        int month, length, loadedMonth, loadedLength;
    };
    // The first two cases lie just outside or beyond both ends of the ranges: months 0 and 13 both
    // become 1, lengths 9 and 3 both become 4. The third shows that usable values, month 7 and
    // length 6, are not replaced.
    for (const Case& c : { Case { 0, 9, 1, 4 }, Case { 13, 3, 1, 4 }, Case { 7, 6, 7, 6 } }) {
        CompanyProfile* profile = company();
        profile->setDatevFiscalYearStartMonth(c.month);
        profile->setDatevSachkontenLength(c.length);
        profile->setDatevKontenrahmenRaw(QStringLiteral("SKR04"));
        // Sets the field to an empty text, which is not the same as leaving it unset: the form
        // must show it empty and not fill in the chart's account.
        profile->setDatevReverseChargeAccount(QString());
        const DatevSettingsForm form = loaded(profile);
        EXPECT_EQ(form.fiscalYearStartMonth, c.loadedMonth) << c.month;
        EXPECT_EQ(form.sachkontenLength, c.loadedLength) << c.length;
        // The collective debtor is a 1 followed by as many zeros as the account length, so it has
        // one digit more than the other accounts: length 4 gives 10000, length 6 gives 1000000. It
        // follows the corrected length, not the stored 9 or 3.
        EXPECT_EQ(form.sammeldebitor, QLatin1Char('1') + QString(c.loadedLength, QLatin1Char('0')));
        // Absent: the chart's default; stored empty: empty.
        EXPECT_EQ(form.kleinunternehmerAccount, QStringLiteral("4184"));
        EXPECT_EQ(form.reverseChargeAccount, QString());
        EXPECT_EQ(form.supplyAccounts.marginTaxed, QStringLiteral("4134"));
        // Nothing in this test sets the beverage account, and it still loads empty, unlike the
        // accounts above that fall back to a chart number.
        EXPECT_EQ(form.flatRateBeverageAccount, QString());
        // The next turn makes a profile of its own, so this one is removed first.
        view().deleteObject(profile);
    }
}

TEST_F(DatevSettingsFormTest, OfferedRatesWithoutARowGetOneAndRowsComeHighestRateFirst)
{
    // The rate 0.0700001 differs from 0.07 by only a ten-millionth and must count as the same
    // rate. An exact comparison of doubles would give it a second 7 % row.
    CompanyProfile* profile = offering({ 0.19, 0.07, 0.0, 0.0700001 });
    // Stored with 7 % before 19 %, so the expected order below can only come from sorting on load.
    profile->setDatevAccountMappingData(DatevRateMappingEntry::encodeList(
        { rateRow(0.07, QStringLiteral("8300"), true), rateRow(0.19, QStringLiteral("8400"), true) }));
    const DatevSettingsForm form = loaded(profile);
    EXPECT_EQ(ratesOf(form.rateEntries), (QList<double> { 0.19, 0.07, 0.0 }));
    // Zero is the lowest rate and therefore last, which makes this the row that loading added. It
    // starts blank, because no account may be guessed for a rate the user has not mapped.
    const DatevRateMappingEntry& added = form.rateEntries.last();
    EXPECT_EQ(added.revenueAccount, QString());
    EXPECT_FALSE(added.buKey.has_value());
    EXPECT_FALSE(added.isAutomatik);
    // Unreadable or missing deposit rows are the chart's.
    EXPECT_EQ(form.depositEntries.size(), DatevRateMappingEntry::defaultDepositEntries(DatevKontenrahmen::skr03).size());
}

// Two fallbacks meet here: rows that cannot be decoded are replaced by the chart's, and offered
// rates without a row get a blank one. The chart's rows must come first, so that 19, 7 and 0 % are
// already covered and no blank row is added.
TEST_F(DatevSettingsFormTest, UnreadableStoredRowsGiveTheChartsRowsWithoutEmptyAdditions)
{
    CompanyProfile* profile = offering({ 0.19, 0.07, 0.0 });
    profile->setDatevAccountMappingData(QByteArray("{not json"));
    const DatevSettingsForm form = loaded(profile);
    ASSERT_EQ(form.rateEntries.size(), 3);
    for (const DatevRateMappingEntry& row : form.rateEntries)
        EXPECT_FALSE(row.revenueAccount.isEmpty()) << row.rate;
}

TEST_F(DatevSettingsFormTest, TheSnapshotHoldsSeventeenValuesAndAnEditBackToTheLoadedValueIsNoChange)
{
    DatevSettingsForm form = loaded(company());
    // The count is fixed on purpose: a setting added to the form but not to the snapshot would
    // never be seen as a change. Whoever extends the snapshot has to raise this number.
    EXPECT_EQ(form.snapshot().size(), 17);
    EXPECT_FALSE(form.hasChanges());
    form.beraterNumber = QStringLiteral("12345");
    EXPECT_TRUE(form.hasChanges());
    // 29098 is the number the test company carries. Typing it again ends the change, so
    // hasChanges() has to compare values and cannot be a flag that is set on the first edit.
    form.beraterNumber = QStringLiteral("29098");
    EXPECT_FALSE(form.hasChanges());
    form.rateEntries[0].revenueAccount += QLatin1Char('1');
    EXPECT_TRUE(form.hasChanges());
    form.rateEntries[0].revenueAccount.chop(1);
    EXPECT_FALSE(form.hasChanges());
    // The order of the rows is part of the comparison: the same two rows the other way round are a
    // change.
    std::swap(form.rateEntries[0], form.rateEntries[1]);
    EXPECT_TRUE(form.hasChanges());
    std::swap(form.rateEntries[0], form.rateEntries[1]);
    // The add field, the counters and the saved label are not compared.
    form.newRateText = QStringLiteral("5");
    // Neither value is a setting of the profile. If they were compared, a mere recount of clients
    // would make the form look edited.
    form.missingDebitorCount = 9;
    EXPECT_FALSE(form.hasChanges());
}

TEST_F(DatevSettingsFormTest, WithoutAProfileTheFormKeepsItsInitialValuesUnchanged)
{
    DatevSettingsForm form;
    // A load without a profile still counts as loaded and takes its snapshot from the initial
    // values, which is why hasChanges() is false afterwards.
    form.load(nullptr, view());
    EXPECT_TRUE(form.isLoaded());
    EXPECT_FALSE(form.hasChanges());
    EXPECT_EQ(form.supplyAccounts.intraCommunity, QStringLiteral("8125"));
    EXPECT_EQ(form.loadedProfile(view()), nullptr);
    EXPECT_FALSE(form.save(view()));
    // No value means that nothing could be assigned; it is different from a count of 0.
    EXPECT_FALSE(form.assignDebtorNumbers(view()).has_value());
}

// ---- Chart and restore --------------------------------------------------------------------------------

TEST_F(DatevSettingsFormTest, AChartSwitchMovesOnlyValuesTheUserLeftAtThePreviousChartsDefault)
{
    DatevSettingsForm form = loaded(company());
    // Each row tests one condition for moving. The first matches the old default in account and
    // automatic flag, the second has another account, the third has the default account but
    // another flag, and the fourth has a rate the chart does not know. Only the first may change.
    form.rateEntries = { rateRow(0.19, QStringLiteral("8400"), true, QStringLiteral("3")),
        rateRow(0.19, QStringLiteral("8401"), true), rateRow(0.07, QStringLiteral("8300"), false),
        rateRow(0.05, QStringLiteral("8310"), true) };
    form.kleinunternehmerAccount = QStringLiteral("8192");
    // An emptied account counts as not chosen by the user, so the switch fills it with the new
    // chart's 4337 instead of leaving it blank.
    form.reverseChargeAccount = QString();
    form.notTaxableAccount = QStringLiteral("8195");
    form.sammeldebitor = QStringLiteral("10000");
    // The field already holds the new chart when applyChartDefaults() runs, so the method cannot
    // read from it which chart is being left.
    form.kontenrahmen = DatevKontenrahmen::skr04;
    form.applyChartDefaults(DatevKontenrahmen::skr04);

    // An automatic row's key is not written, so it does not make the row the user's own.
    EXPECT_EQ(form.rateEntries[0].revenueAccount, QStringLiteral("4400"));
    EXPECT_TRUE(form.rateEntries[0].isAutomatik);
    EXPECT_EQ(form.rateEntries[1].revenueAccount, QStringLiteral("8401"));
    // Automatic in the chart, not in the row: the user's.
    EXPECT_EQ(form.rateEntries[2].revenueAccount, QStringLiteral("8300"));
    // No default for 5 %.
    EXPECT_EQ(form.rateEntries[3].revenueAccount, QStringLiteral("8310"));
    EXPECT_EQ(form.kleinunternehmerAccount, QStringLiteral("4184"));
    EXPECT_EQ(form.reverseChargeAccount, QStringLiteral("4337"));
    EXPECT_EQ(form.notTaxableAccount, QStringLiteral("8195"));
    // The default of the collective debtor depends on the account length and not on the chart. The
    // length is still the same, so the number is too.
    EXPECT_EQ(form.sammeldebitor, QStringLiteral("10000"));
    EXPECT_EQ(form.supplyAccounts.marginUntaxed, QStringLiteral("4132"));
}

TEST_F(DatevSettingsFormTest, SwitchingToTheOtherChartAndBackRestoresDefaultsAndLeavesOwnValues)
{
    DatevSettingsForm form = loaded(company());
    // 8401 is no default of SKR03, so neither switch may touch it; the rows left at their default
    // go to SKR04 and return.
    form.rateEntries[0].revenueAccount = QStringLiteral("8401");
    form.reverseChargeEUAccount = QString();
    const QList<DatevRateMappingEntry> before = form.rateEntries;
    form.applyChartDefaults(DatevKontenrahmen::skr04);
    form.applyChartDefaults(DatevKontenrahmen::skr03);
    EXPECT_EQ(form.rateEntries, before);
    // The way there and back does not bring back an emptied account. The first switch fills it
    // with a default, and the second moves that default on to 8336.
    EXPECT_EQ(form.reverseChargeEUAccount, QStringLiteral("8336"));
}

// Unlike a chart switch, a restore does not ask whether a value is the user's own: 9999 is
// overwritten and the 5 % row disappears.
TEST_F(DatevSettingsFormTest, RestoreOverwritesEveryAccountOfTheChartButNotTheBeverageAccount)
{
    DatevSettingsForm form = loaded(company());
    form.kontenrahmen = DatevKontenrahmen::skr04;
    // Changing the length alone does not adjust the collective debtor in this test; the restore
    // derives it anew, a 1 and six zeros.
    form.sachkontenLength = 6;
    form.kleinunternehmerAccount = QStringLiteral("9999");
    form.flatRateBeverageAccount = QStringLiteral("4711");
    form.rateEntries = { rateRow(0.05, QStringLiteral("1")) };
    form.restoreStandardAccounts();
    EXPECT_EQ(form.sammeldebitor, QStringLiteral("1000000"));
    EXPECT_EQ(form.kleinunternehmerAccount, QStringLiteral("4184"));
    EXPECT_EQ(form.supplyAccounts.marginTaxed, QStringLiteral("4134"));
    EXPECT_EQ(form.supplyAccounts.marginUntaxed, QStringLiteral("4132"));
    // Kept because the restore has no chart account to put in its place, and clearing it would
    // lose the user's entry.
    EXPECT_EQ(form.flatRateBeverageAccount, QStringLiteral("4711"));
    EXPECT_EQ(ratesOf(form.rateEntries), ratesOf(DatevRateMappingEntry::defaultRevenueEntries(DatevKontenrahmen::skr04)));
    EXPECT_EQ(form.rateEntries[0].revenueAccount, QStringLiteral("4400"));
}

// ---- Rate rows ----------------------------------------------------------------------------------------

TEST_F(DatevSettingsFormTest, TheRateFieldReadsNumbersFromZeroToHundredThatNoRowHolds)
{
    DatevSettingsForm form;
    form.rateEntries = { rateRow(0.19, QString()), rateRow(0.07, QString()) };
    // The user types a percentage with a decimal comma and the result is a fraction, so "7,5"
    // gives 0.075. Both ends, 0 and 100, are allowed. "19,00005" is 0.1900005, close enough to the
    // 19 % row to count as already there, while "19,5" is a rate of its own. "nan" needs its own
    // case: every comparison with it is false, so a check that merely rejects values below 0 or
    // above 100 would let it pass.
    const std::pair<QString, std::optional<double>> cases[] = {
        { QStringLiteral("7,5"), 0.075 },
        { QStringLiteral("19,5"), 0.195 },
        { QStringLiteral("100"), 1.0 },
        { QStringLiteral("0"), 0.0 },
        { QStringLiteral("19"), std::nullopt },
        { QStringLiteral("19,00005"), std::nullopt },
        { QStringLiteral(" 7"), std::nullopt },
        { QStringLiteral("7 "), std::nullopt },
        { QString(), std::nullopt },
        { QStringLiteral("100,5"), std::nullopt },
        { QStringLiteral("-1"), std::nullopt },
        { QStringLiteral("nan"), std::nullopt },
        { QStringLiteral("7%"), std::nullopt },
    };
    for (const auto& [typed, expected] : cases) {
        form.newRateText = typed;
        const std::optional<double> parsed = form.parsedNewRate();
        // Stops the test on a mismatch, because the dereference below is only allowed when there
        // is a value.
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << qPrintable(typed);
        if (expected) {
            EXPECT_DOUBLE_EQ(*parsed, *expected) << qPrintable(typed);
        }
    }
}

TEST_F(DatevSettingsFormTest, AddingARateSortsItInAndEmptiesTheFieldWhileAnUnreadableOneAddsNothing)
{
    DatevSettingsForm form;
    form.rateEntries = { rateRow(0.19, QStringLiteral("8400")), rateRow(0.07, QStringLiteral("8300")),
        rateRow(0.0, QStringLiteral("8200")) };
    form.newRateText = QStringLiteral("7,5");
    ASSERT_TRUE(form.addRate());
    // 7.5 % lands between 19 and 7 %, at index 1, where the next checks look for the new blank
    // row.
    EXPECT_EQ(ratesOf(form.rateEntries), (QList<double> { 0.19, 0.075, 0.07, 0.0 }));
    EXPECT_EQ(form.rateEntries[1].revenueAccount, QString());
    EXPECT_FALSE(form.rateEntries[1].isAutomatik);
    EXPECT_TRUE(form.newRateText.isEmpty());
    for (const QString& typed : { QStringLiteral(" 7"), QStringLiteral("100,5"), QStringLiteral("-1") }) {
        form.newRateText = typed;
        EXPECT_FALSE(form.addRate());
        EXPECT_EQ(form.rateEntries.size(), 4);
        // A refused text stays in the field so that the user can correct it; only a successful add
        // empties it.
        EXPECT_EQ(form.newRateText, typed);
    }
}

TEST_F(DatevSettingsFormTest, RowsAreFoundByTheirIdAfterOthersWereRemoved)
{
    DatevSettingsForm form;
    form.rateEntries = { rateRow(0.19, QStringLiteral("8400")), rateRow(0.07, QStringLiteral("8300")) };
    // The ids are copied before the removal, because afterwards the second row stands at index 0
    // and its old position no longer finds it.
    const QUuid first = form.rateEntries[0].id;
    const QUuid second = form.rateEntries[1].id;
    form.removeRate(first);
    ASSERT_NE(DatevSettingsForm::row(form.rateEntries, second), nullptr);
    EXPECT_EQ(DatevSettingsForm::row(form.rateEntries, second)->revenueAccount, QStringLiteral("8300"));
    // The id of a removed row gives a null pointer, so callers have to check the result before
    // using it.
    EXPECT_EQ(DatevSettingsForm::row(form.rateEntries, first), nullptr);
}

TEST_F(DatevSettingsFormTest, TitlesTaxKeysAndMonthNames)
{
    EXPECT_EQ(DatevSettingsForm::rateTitle(0.19), QStringLiteral("Erlöse 19 %"));
    // Decimals appear only where the rate has them, and with a comma: 0.055 becomes 5,5, while
    // 0.19 above stays 19.
    EXPECT_EQ(DatevSettingsForm::rateTitle(0.055), QStringLiteral("Erlöse 5,5 %"));
    EXPECT_EQ(DatevSettingsForm::rateTitle(0.0), QStringLiteral("Erlöse 0 %"));
    EXPECT_EQ(DatevSettingsForm::rateTitle(0.078), QStringLiteral("Erlöse 7,8 %"));

    EXPECT_EQ(DatevSettingsForm::filteredTaxKey(QStringLiteral("3a")), QStringLiteral("3"));
    // Digits are kept from the left up to four; the fifth is dropped.
    EXPECT_EQ(DatevSettingsForm::filteredTaxKey(QStringLiteral("12345")), QStringLiteral("1234"));
    // Without a single digit left the result is no value, not an empty text.
    EXPECT_EQ(DatevSettingsForm::filteredTaxKey(QStringLiteral("a")), std::nullopt);
    // This is an Arabic-Indic digit three. QChar::isDigit() accepts it, so the filter has to
    // compare with 0 to 9 itself.
    EXPECT_EQ(DatevSettingsForm::filteredTaxKey(QStringLiteral("٣")), std::nullopt);

    EXPECT_EQ(DatevSettingsForm::monthName(1), QStringLiteral("Januar"));
    EXPECT_EQ(DatevSettingsForm::monthName(3), QStringLiteral("März"));
    EXPECT_EQ(DatevSettingsForm::monthName(12), QStringLiteral("Dezember"));
}

// ---- Storing ------------------------------------------------------------------------------------------

TEST_F(DatevSettingsFormTest, SaveStoresTrimmedTextsEmptyOnesAsNoneAndTheRowsAsTyped)
{
    CompanyProfile* profile = company();
    DatevSettingsForm form = loaded(profile);
    form.beraterNumber = QStringLiteral(" 29099\t");
    // Nothing but blanks remains empty after trimming and is stored as no value. An empty text
    // would be kept as empty at the next load, whereas no value lets the chart's default return.
    form.reverseChargeAccount = QStringLiteral("   ");
    form.rateEntries[0].revenueAccount = QStringLiteral(" 8400 ");
    form.kontenrahmen = DatevKontenrahmen::skr04;
    // The second argument is the time of the save, which ends up in updatedAt and can therefore be
    // checked exactly.
    ASSERT_TRUE(form.save(view(), datevDay(2025, 3, 10)));
    // The typed number still has its blank and tab while the stored one has not. That difference
    // must not count as a change, or the form would look unsaved right after saving.
    EXPECT_FALSE(form.hasChanges());
    // The form keeps what was typed.
    EXPECT_EQ(form.beraterNumber, QStringLiteral(" 29099\t"));

    // Makes the profile read its values from the store again, so the checks below see what was
    // written and not what was set in memory.
    view().refreshAllObjects();
    EXPECT_EQ(profile->datevBeraterNumber(), QStringLiteral("29099"));
    EXPECT_EQ(profile->datevReverseChargeAccount(), std::nullopt);
    EXPECT_EQ(profile->datevKontenrahmenRaw(), QStringLiteral("SKR04"));
    EXPECT_EQ(profile->updatedAt(), datevDay(2025, 3, 10));
    const std::optional<QList<DatevRateMappingEntry>> rows
        = DatevRateMappingEntry::decodeList(profile->datevAccountMappingData().value_or(QByteArray()));
    // Rows that are missing or cannot be decoded must end the test here, before the list is used.
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->first().revenueAccount, QStringLiteral(" 8400 "));
    // A cleared special account shows its chart default at the next opening.
    DatevSettingsForm reopened = loaded(profile);
    EXPECT_EQ(reopened.reverseChargeAccount, QStringLiteral("4337"));
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(DatevSettingsFormTest, AFailedSaveRollsTheProfileBackKeepsTheInputAndTellsSo)
{
    CompanyProfile* profile = company();
    DatevSettingsForm form = loaded(profile);
    // Comes after loaded(), which itself saves the new profile and would otherwise fail.
    CatalogTestSupport::failWritesTo(storePath(), QStringLiteral("CompanyProfile"));
    form.beraterNumber = QStringLiteral("12345");
    EXPECT_FALSE(form.save(view()));
    TestSupport::deliverQueued();
    // The rollback concerns the profile only: it has its old number back and leaves nothing
    // pending that a later save could write by accident, while the form still holds 12345 for
    // another try.
    EXPECT_EQ(profile->datevBeraterNumber(), QStringLiteral("29098"));
    EXPECT_FALSE(view().hasPendingChanges());
    EXPECT_TRUE(form.hasChanges());
    EXPECT_EQ(form.beraterNumber, QStringLiteral("12345"));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, QStringLiteral("Speichern fehlgeschlagen"));
    EXPECT_TRUE(alerts[0].message.endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.inputKept"))));
}

TEST_F(DatevSettingsFormTest, DebtorNumbersGoOldestClientFirstBehindTheCollectiveDebtor)
{
    CompanyProfile* profile = company();
    Client* newest = client(QStringLiteral("Neu GmbH"), std::nullopt);
    newest->setCreatedAt(datevDay(2025, 3, 1));
    // A number of blanks only counts as missing, so three of the four clients are without one. The
    // clients are also created in another order than their dates, which shows that createdAt
    // decides.
    Client* oldest = client(QStringLiteral("Alt KG"), QStringLiteral("  "));
    oldest->setCreatedAt(datevDay(2024, 1, 1));
    Client* numbered = client(QStringLiteral("Mitte AG"), QStringLiteral("10005"));
    numbered->setCreatedAt(datevDay(2024, 6, 1));
    Client* middle = client(QStringLiteral("Zwischen OHG"), std::nullopt);
    middle->setCreatedAt(datevDay(2024, 9, 1));
    DatevSettingsForm form = loaded(profile);
    EXPECT_EQ(form.missingDebitorCount, 3);

    EXPECT_EQ(form.assignDebtorNumbers(view()), 3);
    EXPECT_EQ(form.lastAssignedCount, 3);
    EXPECT_EQ(form.missingDebitorCount, 0);
    EXPECT_FALSE(view().hasPendingChanges());
    // Numbering continues above the highest number in use, 10005, and does not fill the gap from
    // 10001 on. By date, January 2024 gets 10006, September 10007 and March 2025 10008; the client
    // from June keeps its own.
    EXPECT_EQ(oldest->datevDebitorNumber(), QStringLiteral("10006"));
    EXPECT_EQ(middle->datevDebitorNumber(), QStringLiteral("10007"));
    EXPECT_EQ(newest->datevDebitorNumber(), QStringLiteral("10008"));
}

TEST_F(DatevSettingsFormTest, AFailedAssignmentTakesEveryNumberBackAndKeepsTheCounts)
{
    CompanyProfile* profile = company();
    Client* customer = client(QStringLiteral("Alt KG"), std::nullopt);
    DatevSettingsForm form = loaded(profile);
    CatalogTestSupport::failWritesTo(storePath(), QStringLiteral("Client"));
    EXPECT_FALSE(form.assignDebtorNumbers(view()).has_value());
    TestSupport::deliverQueued();
    // The number was set on the client before the save failed, so it has to be taken back there;
    // otherwise the next save would store it after all.
    EXPECT_EQ(customer->datevDebitorNumber(), std::nullopt);
    EXPECT_EQ(form.missingDebitorCount, 1);
    // Still without a value, so the form cannot report an assignment that did not last.
    EXPECT_FALSE(form.lastAssignedCount.has_value());
    ASSERT_EQ(alerts.size(), 1);
    // The ending differs from that of a failed form save: no typed input is kept here, the numbers
    // are simply withdrawn.
    EXPECT_TRUE(alerts[0].message.endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.reverted"))));
}

// ---- Period presets -----------------------------------------------------------------------------------

TEST_F(DatevSettingsFormTest, PeriodPresetsFormWholeMonthsQuartersAndFiscalYears)
{
    using DatevExportPeriods::currentFiscalYear;
    using DatevExportPeriods::lastMonth;
    using DatevExportPeriods::lastQuarter;
    using Period = DatevExportPeriods::Period;
    const auto day = [](int y, int m, int d) { return DatevExportPeriods::startOfDay(QDate(y, m, d)); };
    struct Case
    {
        Date now;
        Period expected;
        Period got;
    };
    const Date march10 = datevDay(2025, 3, 10, 15);
    // Periods include their last day. From 15 January the last month lies in the previous year,
    // and from 31 March 2024 it ends on 29 February. The last quarter is the last complete one, so
    // even 31 December gives July to September. A fiscal year runs up to the current day: with a
    // start in July, 10 March 2025 still belongs to the year begun in July 2024, and on 1 July
    // itself the period is that single day. Without a start month the year begins in January.
    const Case cases[] = {
        { march10, { day(2025, 2, 1), day(2025, 2, 28) }, lastMonth(march10) },
        { datevDay(2025, 1, 15), { day(2024, 12, 1), day(2024, 12, 31) }, lastMonth(datevDay(2025, 1, 15)) },
        { datevDay(2024, 3, 31), { day(2024, 2, 1), day(2024, 2, 29) }, lastMonth(datevDay(2024, 3, 31)) },
        { march10, { day(2024, 10, 1), day(2024, 12, 31) }, lastQuarter(march10) },
        { datevDay(2025, 4, 1), { day(2025, 1, 1), day(2025, 3, 31) }, lastQuarter(datevDay(2025, 4, 1)) },
        { datevDay(2025, 12, 31), { day(2025, 7, 1), day(2025, 9, 30) }, lastQuarter(datevDay(2025, 12, 31)) },
        { march10, { day(2025, 1, 1), day(2025, 3, 10) }, currentFiscalYear(march10, 1) },
        { march10, { day(2024, 7, 1), day(2025, 3, 10) }, currentFiscalYear(march10, 7) },
        { datevDay(2025, 7, 1), { day(2025, 7, 1), day(2025, 7, 1) }, currentFiscalYear(datevDay(2025, 7, 1), 7) },
        { march10, { day(2025, 1, 1), day(2025, 3, 10) }, currentFiscalYear(march10, std::nullopt) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.from.localDay(), c.expected.from.localDay()) << qPrintable(c.now.localDay().toString());
        EXPECT_EQ(c.got.to.localDay(), c.expected.to.localDay()) << qPrintable(c.now.localDay().toString());
        // The start must be local midnight whatever the time of day in now, or entries from early
        // on the first day would be left out.
        EXPECT_EQ(c.got.from.toLocalDateTime().time(), QTime(0, 0));
    }
}
