// What the expense list makes of its expenses: periods around a day, the filter's match, the summary
// with its input tax per rate, the review queue, the prepared list and the paid/open action.
#include "expenses/ExpenseListFilter.h"
#include "expenses/ExpenseListIndex.h"
#include "expenses/ExpenseListSummary.h"
#include "expenses/ExpensePaymentToggle.h"
#include "expenses/ExpenseReviewQueue.h"
#include "expenses/ExpenseRoute.h"

#include "company/ExpenseCategory.h"
#include "model/Expense.h"
#include "model/ExpenseChange.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"

#include "LocalTimeZone.h"
#include "StoreTestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <random>

namespace {

// The time is read in the zone in force at the call, so the same arguments give another instant
// under another LocalTimeZone. Noon is the default to stay clear of the ends of the day.
Date localMoment(int year, int month, int day, int hour = 12, int minute = 0)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute)));
}

// ---- Periods --------------------------------------------------------------------------------------

// The intervals of every period around each "zone unix-seconds" line, from the calendar rules written
// anew with zoneinfo: "none" or the start and end in unix seconds, one line per period in its order.
const char* periodScript = R"PY(
import sys
from datetime import datetime, date
from zoneinfo import ZoneInfo
def months_back(d, n):
    m = d.year * 12 + d.month - 1 - n
    return date(m // 12, m % 12 + 1, 1)
for row in sys.stdin:
    zone, ts = row.split()
    z = ZoneInfo(zone)
    d = datetime.fromtimestamp(float(ts), z).date()
    def midnight(day): return int(datetime(day.year, day.month, day.day, tzinfo=z).timestamp())
    month = date(d.year, d.month, 1)
    quarter = date(d.year, (d.month - 1) // 3 * 3 + 1, 1)
    year = date(d.year, 1, 1)
    spans = [None,
             (month, months_back(month, -1)),
             (months_back(month, 1), month),
             (quarter, months_back(quarter, -3)),
             (months_back(quarter, 3), quarter),
             (year, date(d.year + 1, 1, 1)),
             (date(d.year - 1, 1, 1), year)]
    for span in spans:
        print("none" if span is None else "%d %d" % (midnight(span[0]), midnight(span[1])))
)PY";

// The intervals computed here are checked against a second calculation in Python with its own zone
// data. Both sides work through zones, moments and periods in the same nesting, and the results
// are matched by position.
TEST(ExpensePeriodTest, IntervalsAgreeWithZoneinfoAcrossTheClockChanges)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // A missing Python fails the test instead of skipping it, so the comparison cannot drop out
    // unnoticed.
    ASSERT_FALSE(python.isEmpty()) << "python3 is needed for the comparison";
    // Around the changes of the clocks in both hemispheres, month and year ends, a leap day.
    const QList<QList<int>> moments = {
        { 2024, 3, 31, 12, 0 }, { 2024, 3, 31, 23, 59 }, { 2024, 3, 31, 1, 30 }, { 2024, 10, 27, 2, 30 },
        { 2024, 10, 1, 0, 0 }, { 2024, 11, 3, 1, 30 }, { 2024, 4, 7, 2, 30 }, { 2024, 1, 1, 0, 0 },
        { 2024, 2, 29, 18, 0 }, { 2024, 12, 31, 23, 59 }, { 2025, 3, 9, 3, 0 }, { 2024, 7, 1, 0, 0 },
    };
    // Two zones north of the equator, one south of it, where the clocks change the other way
    // round, and one without changes.
    const QList<const char*> zones = { "Europe/Berlin", "America/New_York", "Australia/Sydney", "UTC" };
    QStringList inputs;
    QList<std::optional<std::pair<Date, Date>>> actual;
    for (const char* zone : zones) {
        // Set before the moments are made: the moment and its intervals must both be taken in this
        // zone.
        LocalTimeZone local(zone);
        for (const QList<int>& m : moments) {
            const Date at = localMoment(m[0], m[1], m[2], m[3], m[4]);
            // The script is given the instant and not the local time. On 27 October 2024 half past
            // two comes twice in Berlin, and the two sides could otherwise choose differently.
            inputs.append(QString::fromLatin1(zone) + u' ' + QString::number(qint64(at.unixSeconds())));
            // Seven results are added per input, in the order in which the script prints its
            // spans. A change in the order of the periods needs the same change there.
            for (ExpensePeriod period : ExpensePeriod::allCases())
                actual.append(period.dateInterval(at));
        }
    }
    QProcess process;
    process.start(python, { QStringLiteral("-c"), QString::fromUtf8(periodScript) });
    ASSERT_TRUE(process.waitForStarted());
    process.write((inputs.join(u'\n') + u'\n').toUtf8());
    // The script reads until its input ends, so without closing the channel it would wait on and
    // the test would run into the time limit.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    // The output ends with a line break; skipping empty parts keeps that from counting as one more
    // row.
    const QStringList rows = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Guards the loop below, which uses the index of a row for `actual` as well.
    ASSERT_EQ(rows.size(), actual.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString got = actual[i] ? QStringLiteral("%1 %2")
                                            .arg(qint64(actual[i]->first.unixSeconds()))
                                            .arg(qint64(actual[i]->second.unixSeconds()))
                                      : QStringLiteral("none");
        // Seven rows belong to one input: row 16 is input 16 / 7 = 2 with period 16 % 7 = 2.
        EXPECT_EQ(got, rows[i]) << inputs[i / 7].toStdString() << " period "
                                << ExpensePeriod::allCases()[i % 7].rawValue().toStdString();
    }
}

// The 31st is the hard day: simply going back one month would give 31 February. The interval has
// to start from the first of the month.
TEST(ExpensePeriodTest, LastMonthAndQuarterOnTheThirtyFirstOfMarch)
{
    LocalTimeZone berlin("Europe/Berlin");
    const Date march31 = localMoment(2024, 3, 31, 20);
    const auto lastMonth = ExpensePeriod(ExpensePeriod::lastMonth).dateInterval(march31);
    ASSERT_TRUE(lastMonth);
    EXPECT_EQ(lastMonth->first, localMoment(2024, 2, 1, 0));
    // The end is the first instant after the period, here the start of March, so leap days and
    // month lengths need no special end.
    EXPECT_EQ(lastMonth->second, localMoment(2024, 3, 1, 0));
    const auto lastQuarter = ExpensePeriod(ExpensePeriod::lastQuarter).dateInterval(march31);
    ASSERT_TRUE(lastQuarter);
    // From the first quarter the previous one lies in the year before: October to December 2023.
    EXPECT_EQ(lastQuarter->first, localMoment(2023, 10, 1, 0));
    EXPECT_EQ(lastQuarter->second, localMoment(2024, 1, 1, 0));
    EXPECT_EQ(ExpensePeriod::fromRawValue(QStringLiteral("lastQuarter")), ExpensePeriod::lastQuarter);
    // Raw values are matched exactly, including case; an unknown one gives nothing instead of a
    // default.
    EXPECT_FALSE(ExpensePeriod::fromRawValue(QStringLiteral("LastQuarter")));
    EXPECT_EQ(ExpenseStatusFilter::fromRawValue(QStringLiteral("toReview")), ExpenseStatusFilter::toReview);
    EXPECT_FALSE(ExpenseStatusFilter::fromRawValue(QStringLiteral("due")));
    EXPECT_EQ(ExpenseStatusFilter(ExpenseStatusFilter::overdue).title(), QStringLiteral("Überfällig"));
}

// ---- Filter, summary, queue ---------------------------------------------------------------------------

class ExpenseListTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // The country is held outside the fixture, through a static setter, so it is set before
        // each test and does not depend on what ran earlier.
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
    }

    // Sets nothing but the gross; everything else keeps the defaults of the model, such as the
    // payment status open. There are no VAT lines behind the amount.
    Expense* expense(double gross = 0)
    {
        auto* expense = view().insert<Expense>();
        expense->setGrossTotal(gross);
        return expense;
    }

    // An expense whose totals come from its VAT lines.
    Expense* withLines(const QList<ExpenseVATLine>& lines, const char* kind = "invoice")
    {
        auto* e = expense();
        e->setDocumentKindRaw(QString::fromLatin1(kind));
        // The totals follow from the lines: net 100 with 19 and net 10 with 0.70 give a gross of
        // 129.70.
        EXPECT_TRUE(e->applyVATLines(lines).ok());
        return e;
    }
};

// One expense with a different text in each field is held against a table of filters, so that a
// match shows which field was searched.
TEST_F(ExpenseListTest, FilterMatchesPeriodCategoryAndSearch)
{
    const Date now = localMoment(2024, 3, 15);
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral("  Müller GmbH \n"));
    auto* e = expense(12.5);
    e->setSupplier(supplier);
    e->setSellerName(QStringLiteral("Bürobedarf Nord"));
    e->setSupplierInvoiceNumber(QStringLiteral("RE-2024-77"));
    e->setNotes(QStringLiteral("Toner\nfür den Drucker"));
    e->setCategoryKey(QStringLiteral("rent"));
    e->setPaymentReference(QStringLiteral("Kd 4711"));
    // Exactly midnight on the first, the earliest instant that still belongs to March.
    e->setInvoiceDate(localMoment(2024, 3, 1, 0));
    // The name comes from the localisation, so the expectations that depend on it are worked out
    // from it and not written down.
    const QString rentName = ExpenseCategory::fromRawValue(u"rent")->localizedName();

    struct Case
    {
        const char* name;
        ExpenseListFilter filter;
        bool matches;
    };
    const auto search = [](const QString& text) {
        ExpenseListFilter filter;
        filter.searchText = text;
        return filter;
    };
    const auto category = [](std::optional<QString> key) {
        ExpenseListFilter filter;
        filter.categoryKey = std::move(key);
        return filter;
    };
    ExpenseListFilter thisMonth;
    thisMonth.period = ExpensePeriod::thisMonth;
    ExpenseListFilter lastMonth;
    lastMonth.period = ExpensePeriod::lastMonth;
    // The text is compared without regard to case but with accents, and blanks around it are
    // dropped. The amount is found in its German spelling, so "12,5" hits 12.50 and "12.50" does
    // not. The seller ends in "Nord" and the number begins with "RE"; a search with a separator
    // character between them must not match across the two fields.
    const Case cases[] = {
        { "no filter", ExpenseListFilter(), true },
        { "first instant of the month", thisMonth, true },
        { "not last month", lastMonth, false },
        { "supplier in another case", search(QStringLiteral("MÜLLER")), true },
        { "accents count", search(QStringLiteral("Muller")), false },
        { "seller", search(QStringLiteral("bürobedarf")), true },
        { "number", search(QStringLiteral("2024-77")), true },
        { "notes across their line break", search(QStringLiteral("toner\nfür")), true },
        { "category name", search(rentName.toUpper()), true },
        { "category key is not searched", search(QStringLiteral("rent")), rentName.contains(u"rent", Qt::CaseInsensitive) },
        { "payment reference", search(QStringLiteral("kd 4711")), true },
        { "blanks around the text", search(QStringLiteral(" \t4711 ")), true },
        { "only blanks", search(QStringLiteral("  \t ")), true },
        { "German gross text", search(QStringLiteral("12,5")), true },
        { "the gross with a full stop is no text", search(QStringLiteral("12.50")), false },
        { "letters never look at the amount", search(QStringLiteral("abc")), false },
        { "two fields do not join", search(QStringLiteral("nord\u001Fre")), false },
        { "exact category", category(QStringLiteral("rent")), true },
        { "other category", category(QStringLiteral("goods")), false },
        { "without category", category(QString::fromLatin1(ExpenseListFilter::noCategoryKey)), false },
    };
    // EXPECT with the name of the case goes through the whole table even if some entries fail.
    for (const Case& c : cases)
        EXPECT_EQ(c.filter.matches(*e, now), c.matches) << c.name;

    // The first instant of the next month lies outside; an empty category is still a category.
    e->setInvoiceDate(localMoment(2024, 4, 1, 0));
    // The interval excludes its end: midnight on 1 April is no longer in March.
    EXPECT_FALSE(thisMonth.matches(*e, now));
    // An empty text is a value that was set, unlike std::nullopt. Only the latter counts as having
    // no category.
    e->setCategoryKey(QString());
    EXPECT_FALSE(category(QString::fromLatin1(ExpenseListFilter::noCategoryKey)).matches(*e, now));
    e->setCategoryKey(std::nullopt);
    EXPECT_TRUE(category(QString::fromLatin1(ExpenseListFilter::noCategoryKey)).matches(*e, now));
    EXPECT_FALSE(category(QStringLiteral("rent")).matches(*e, now));
}

TEST_F(ExpenseListTest, StatusFilters)
{
    // Noon on the 10th lies between the due dates, one on the day before and one later the same
    // day.
    const Date now = localMoment(2024, 3, 10);
    auto* overdue = expense(10);
    overdue->setDueDate(localMoment(2024, 3, 9));
    auto* dueToday = expense(10);
    dueToday->setDueDate(localMoment(2024, 3, 10, 23));
    auto* paid = expense(10);
    paid->setPaymentStatusRaw(QStringLiteral("paid"));
    // The due date is past, so it is the payment alone that keeps this expense out of the overdue
    // ones.
    paid->setDueDate(localMoment(2024, 3, 1));
    paid->setReviewedAt(now);
    auto* credit = expense(10);
    // A credit note past its date is open but not overdue.
    credit->setDocumentKindRaw(QStringLiteral("creditNote"));
    credit->setDueDate(localMoment(2024, 3, 1));
    const QList<Expense*> all = { overdue, dueToday, paid, credit };
    // Keeps the order of `all`, so the results can be compared as lists.
    const auto kept = [&](ExpenseStatusFilter status) {
        QList<Expense*> result;
        for (Expense* e : all)
            if (status.keeps(*e, now))
                result.append(e);
        return result;
    };
    EXPECT_EQ(kept(ExpenseStatusFilter::all), all);
    // Open means everything that is not paid: overdue, due later and the credit note.
    EXPECT_EQ(kept(ExpenseStatusFilter::open), (QList<Expense*> { overdue, dueToday, credit }));
    EXPECT_EQ(kept(ExpenseStatusFilter::overdue), (QList<Expense*> { overdue }));
    EXPECT_EQ(kept(ExpenseStatusFilter::paid), (QList<Expense*> { paid }));
    // Decided by the missing review date; payment and due date play no part for these four.
    EXPECT_EQ(kept(ExpenseStatusFilter::toReview), (QList<Expense*> { overdue, dueToday, credit }));
}

// Seven expenses, each with one peculiarity, are added up together. The expected sums show for
// each what it adds to gross, input tax and the rows per rate.
TEST_F(ExpenseListTest, SummarySignsConvertsAndSplitsTheInputTaxByRate)
{
    auto* invoice = withLines({ ExpenseVATLine(0.19, 100, 19), ExpenseVATLine(0.07, 10, 0.7) });
    invoice->setPaymentStatusRaw(QStringLiteral("paid"));
    auto* credit = withLines({ ExpenseVATLine(0.19, 100, 19) }, "creditNote");
    // The tax type is recognised in lower case too: its 1.40 counts as input tax.
    auto* lowerCase = withLines({ ExpenseVATLine(0.07, 20, 1.4, std::nullopt, QStringLiteral("vat")) });
    // The gross is 50 + 9.5 + 100 + 5 = 164.5, but the 5 of the other tax type are a cost and no
    // input tax.
    auto* otherTax = withLines({ ExpenseVATLine(0.19, 50, 9.5), ExpenseVATLine(0.05, 100, 5, std::nullopt, QStringLiteral("ENERGY")) });
    // A foreign currency without a converted gross: it is counted, and reported as unconverted,
    // but adds nothing to the totals.
    auto* foreign = withLines({ ExpenseVATLine(0.19, 100, 19) });
    foreign->setCurrencyCode(QStringLiteral("USD"));
    auto* converted = withLines({ ExpenseVATLine(0.19, 100, 19) });
    converted->setCurrencyCode(QStringLiteral("USD"));
    // The converted gross is half of the 119 on the document, so the tax of 19 is halved to 9.50
    // as well.
    converted->setGrossInBaseCurrencyValue(59.5);
    auto* smallBusiness = withLines({ ExpenseVATLine(0.19, 100, 19) });
    // The full 119 goes into the gross, but a small business deducts nothing, so its tax adds 0.
    smallBusiness->setOwnSmallBusiness(true);

    const ExpenseListSummary summary = ExpenseListSummary::of(
        { invoice, credit, lowerCase, otherTax, foreign, converted, smallBusiness }, QStringLiteral("EUR"), true);
    EXPECT_EQ(summary.count, 7);
    EXPECT_EQ(summary.unconvertedCount, 1);
    // 129.7 − 119 + 21.4 + 164.5 + 59.5 + 119
    EXPECT_DOUBLE_EQ(summary.totals.gross, 375.1);
    // 19.7 − 19 + 1.4 + 9.5 + 9.5 (half of the converted gross) + 0
    EXPECT_DOUBLE_EQ(summary.totals.inputTax, 21.1);
    // Gross less input tax: 375.1 - 21.1 = 354.
    EXPECT_DOUBLE_EQ(summary.totals.netCost, 354);
    // The paid invoice is left out: 375.1 - 129.7 = 245.4. The credit note still takes its 119
    // off.
    EXPECT_DOUBLE_EQ(summary.openGross, 245.4);
    // The credit note takes its 19 back; the other tax type is in no row.
    const QList<ExpenseListSummary::RateAmount> expected = { { 0.19, 19.0 }, { 0.07, 2.1 } };
    // The 19 % row is 19 - 19 + 9.5 + 9.5 = 19, the 7 % row 0.7 + 1.4 = 2.1.
    EXPECT_EQ(summary.inputTaxByRate, expected);
    // Without the flag the rows stay empty although there is input tax.
    EXPECT_TRUE(ExpenseListSummary::of({ invoice, credit }, QStringLiteral("EUR"), false).inputTaxByRate.isEmpty());

    // A rate whose shares cancel out is not listed.
    const ExpenseListSummary cancelled = ExpenseListSummary::of({ credit, withLines({ ExpenseVATLine(0.19, 100, 19) }) },
        QStringLiteral("EUR"), true);
    // 19 - 19 leaves 0, and the row is dropped instead of being shown with a zero.
    EXPECT_TRUE(cancelled.inputTaxByRate.isEmpty());
    EXPECT_DOUBLE_EQ(cancelled.totals.gross, 0);
}

TEST_F(ExpenseListTest, SummaryRoundsEachAdditionAndTheRateSharesOnlyAtTheEnd)
{
    // Three lines of a third of a cent each: the shares add up to a cent before they are rounded.
    QList<Expense*> thirds;
    for (int i = 0; i < 3; ++i) {
        auto* e = expense(1);
        e->setVatTotal(0.01);
        // The lines are written directly, past applyVATLines, with two shares of 0.005 beside a
        // stored tax total of 0.01.
        e->setVatLinesData(Expense::encodeVATLines({ ExpenseVATLine(0.19, 0.5, 0.005), ExpenseVATLine(0.19, 0.49, 0.005) }));
        thirds.append(e);
    }
    const ExpenseListSummary summary = ExpenseListSummary::of(thirds, QStringLiteral("EUR"), true);
    EXPECT_DOUBLE_EQ(summary.totals.inputTax, 0.03);
    ASSERT_EQ(summary.inputTaxByRate.size(), 1);
    // Six shares of 0.005 make 0.03. Rounded one by one they would come to 0.06 or to 0, depending
    // on the direction.
    EXPECT_DOUBLE_EQ(summary.inputTaxByRate[0].amount, 0.03);
    // Gross values of a tenth of a cent are rounded away at each addition.
    const ExpenseListSummary small = ExpenseListSummary::of({ expense(0.004), expense(0.004) }, QStringLiteral("EUR"), false);
    // 0.004 rounds to 0 after the first addition and again after the second; adding first would
    // have given 0.008 and so 0.01.
    EXPECT_DOUBLE_EQ(small.totals.gross, 0);
}

// The queue runs from the oldest creation to the newest, with the text of the id deciding between
// equal times. The plain function and the prepared index must give the same.
TEST_F(ExpenseListTest, ReviewQueueByCreationThenIdText)
{
    const Date created = localMoment(2024, 1, 2);
    auto* later = expense();
    later->setCreatedAt(created.addingSeconds(1));
    // Made before `a` and given the same time, so that neither the order of insertion nor the time
    // can put `a` first.
    auto* b = expense();
    b->setId(QUuid(QStringLiteral("{bbbbbbbb-0000-0000-0000-000000000000}")));
    b->setCreatedAt(created);
    auto* a = expense();
    a->setId(QUuid(QStringLiteral("{aaaaaaaa-0000-0000-0000-000000000000}")));
    a->setCreatedAt(created);
    auto* lockedInTrash = expense();
    lockedInTrash->setCreatedAt(created.addingSeconds(2));
    // Locked and in the trash at once: the lock wins, and the expense still waits for its review.
    lockedInTrash->setLockedAt(created);
    lockedInTrash->setTrashedAt(created);
    auto* trashed = expense();
    trashed->setTrashedAt(created);
    auto* reviewed = expense();
    reviewed->setReviewedAt(created);
    auto* deleted = expense();
    ASSERT_SAVED(view());
    // Deleted but not saved, so the pointer is still in the input; the queue has to leave it out
    // by itself.
    view().deleteObject(deleted);

    // Deliberately out of order, so a queue that merely kept its input would fail.
    const QList<Expense*> all = { later, lockedInTrash, b, trashed, a, reviewed, deleted };
    const QList<Expense*> expected = { a, b, later, lockedInTrash };
    EXPECT_EQ(ExpenseReviewQueue::of(all), expected);
    ExpenseListIndex index;
    index.prepare(all, QStringLiteral("EUR"), false);
    EXPECT_EQ(index.evaluate(ExpenseListFilter(), Date::now()).reviewQueue, expected);

    EXPECT_EQ(ExpenseRoute { a->id() }, ExpenseRoute { a->id() });
    // Hashes may coincide in general; these two fixed ids are known to give different ones.
    EXPECT_NE(qHash(ExpenseRoute { a->id() }), qHash(ExpenseRoute { b->id() }));
}

// The prepared list gives what the plain functions give, for every filter over varied expenses.
TEST_F(ExpenseListTest, PreparedListAgreesWithThePlainFunctions)
{
    // A fixed day, passed on to each call, keeps the periods and due dates independent of when the
    // test runs.
    const Date now = localMoment(2024, 5, 10);
    std::mt19937 random(7);
    // Names with and without the umlaut, one with digits that a search for a number can hit, and
    // an empty one.
    const QStringList names = { QStringLiteral("Müller"), QStringLiteral("Muller"), QStringLiteral("Schmidt 12"),
        QStringLiteral("Office"), QString() };
    const QStringList categories = { QStringLiteral("rent"), QStringLiteral("goods"), QString() };
    QList<Expense*> expenses;
    // The properties repeat at different intervals, so that they occur together in many
    // combinations.
    for (int i = 0; i < 120; ++i) {
        const double rate = i % 3 == 0 ? 0.07 : 0.19;
        auto* e = withLines({ ExpenseVATLine(rate, 10.0 * (i % 9) + 0.5, rate * (10.0 * (i % 9) + 0.5)) },
            i % 7 == 0 ? "creditNote" : "invoice");
        e->setSellerName(names[i % names.size()]);
        // One in four gets no category at all, while others get an empty one; the filter for
        // "without category" has to tell them apart.
        if (i % 4 != 3)
            e->setCategoryKey(categories[i % categories.size()]);
        // Up to 399 days back from May 2024 reaches into April 2023, so the periods of last year
        // have expenses too.
        e->setInvoiceDate(now.addingDays(-int(random() % 400)));
        if (i % 5 == 0)
            e->setPaymentStatusRaw(QStringLiteral("paid"));
        // Due between ten days before and nine days after the given day, on both sides of overdue.
        if (i % 3 == 1)
            e->setDueDate(now.addingDays(int(random() % 20) - 10));
        if (i % 6 == 2)
            e->setReviewedAt(now);
        // No converted gross is set, so these count as unconverted in the summary.
        if (i % 11 == 0)
            e->setCurrencyCode(QStringLiteral("CHF"));
        expenses.append(e);
    }
    ExpenseListIndex index;
    // Prepared once and then asked for all filters: 7 periods, 11 texts, 3 category choices and
    // the statuses. What one evaluation keeps must not distort the next.
    index.prepare(expenses, QStringLiteral("EUR"), true);
    for (ExpensePeriod period : ExpensePeriod::allCases()) {
        // Typed on letter by letter, so that the prepared list narrows its last matches.
        for (const QString& text : { QString(), QStringLiteral("m"), QStringLiteral("mü"), QStringLiteral("müller"),
                 QStringLiteral("s"), QStringLiteral("schmidt"), QStringLiteral("schmidt 1"), QStringLiteral("1"),
                 QStringLiteral("12"), QStringLiteral("0,5"), QStringLiteral("0") }) {
            for (const std::optional<QString>& key :
                { std::optional<QString>(), std::optional<QString>(QStringLiteral("__none__")),
                    std::optional<QString>(QStringLiteral("rent")) }) {
                for (ExpenseStatusFilter status : ExpenseStatusFilter::allCases()) {
                    const ExpenseListFilter filter { period, status, key, text };
                    QList<Expense*> shown;
                    std::array<int, 5> counts {};
                    for (Expense* e : expenses) {
                        // matches() leaves the status aside, so the counts below cover the
                        // expenses of the other statuses as well.
                        if (!filter.matches(*e, now))
                            continue;
                        // Counted before the chosen status is applied: the numbers on the chips
                        // stay the same whichever status is selected.
                        for (ExpenseStatusFilter each : ExpenseStatusFilter::allCases())
                            counts[size_t(int(each))] += each.keeps(*e, now) ? 1 : 0;
                        if (status.keeps(*e, now))
                            shown.append(e);
                    }
                    // The texts do not only grow: after "müller" comes "s", after "0,5" the
                    // shorter "0". Matches narrowed for the previous text must then be widened
                    // again.
                    const ExpenseListIndex::Evaluation evaluation = index.evaluate(filter, now);
                    const std::string what = period.rawValue().toStdString() + " " + text.toStdString() + " "
                        + key.value_or(QStringLiteral("-")).toStdString() + " " + status.rawValue().toStdString();
                    EXPECT_EQ(evaluation.shown, shown) << what;
                    EXPECT_EQ(evaluation.statusCounts, counts) << what;
                    EXPECT_EQ(evaluation.summary, ExpenseListSummary::of(shown, QStringLiteral("EUR"), true)) << what;
                }
            }
        }
    }
}

// ---- Paid or open -----------------------------------------------------------------------------------

class PaymentToggleTest : public ExpenseListTest
{
protected:
    void SetUp() override
    {
        ExpenseListTest::SetUp();
        // Keeps title and message of each alert; the test of a failed save compares both.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            alerts.append({ title, message });
        });
    }
    void TearDown() override
    {
        // The presenter holds this fixture and must be gone before the fixture is.
        setSaveFailureAlertPresenter({});
        ExpenseListTest::TearDown();
    }
    QList<std::pair<QString, QString>> alerts;
};

TEST_F(PaymentToggleTest, FlipsBetweenPaidAndOpen)
{
    const Date now = localMoment(2024, 3, 10, 15);
    auto* e = expense(10);
    // Whatever is not "paid" is treated as open, so an unknown status becomes paid with the first
    // toggle.
    e->setPaymentStatusRaw(QStringLiteral("unexpected"));
    ExpensePaymentToggle::togglePaymentStatus(*e, now);
    EXPECT_EQ(e->paymentStatusRaw(), QStringLiteral("paid"));
    EXPECT_EQ(e->paidDate(), now);
    EXPECT_EQ(e->updatedAt(), now);
    // A later time shows that going back to open also renews updatedAt, while the paid date is
    // cleared.
    ExpensePaymentToggle::togglePaymentStatus(*e, now.addingSeconds(60));
    EXPECT_EQ(e->paymentStatusRaw(), QStringLiteral("open"));
    EXPECT_FALSE(e->paidDate());
    EXPECT_EQ(e->updatedAt(), now.addingSeconds(60));
}

TEST_F(PaymentToggleTest, SavesAtOnceAlsoWhenLockedAndRecordsTheChange)
{
    auto* e = expense(10);
    e->setReviewedAt(Date::now());
    // The lock does not cover the payment: an expense that is final in other respects can still be
    // marked paid.
    e->setLockedAt(Date::now());
    ASSERT_SAVED(view());
    // Taken before the toggle, as the day may change in between; for this reason the paid day is
    // checked for not being earlier instead of for equality.
    const Date before = Date::now();
    ExpensePaymentToggle::toggleAndSavePaymentStatus(e);
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(e->paymentStatusRaw(), QStringLiteral("paid"));
    ASSERT_TRUE(e->paidDate());
    // Paid dates are days: the store keeps them at noon of the local day.
    EXPECT_GE(e->paidDate()->localDay(), before.localDay());
    // Collects the fields named in the change log; both the status and the paid date must have an
    // entry of their own.
    QStringList keys;
    for (ExpenseChange* change : e->sortedChangeLog())
        keys.append(change->fieldKey().value_or(QString()));
    EXPECT_TRUE(keys.contains(QStringLiteral("paymentStatusRaw"))) << keys.join(u',').toStdString();
    EXPECT_TRUE(keys.contains(QStringLiteral("paidDate")));
    EXPECT_TRUE(alerts.isEmpty());

    // Not in a context: nothing happens.
    auto* gone = expense(5);
    ASSERT_SAVED(view());
    // After this save the object no longer belongs to the context, though the pointer is still
    // held here and passed on.
    view().deleteObject(gone);
    ASSERT_SAVED(view());
    ExpensePaymentToggle::toggleAndSavePaymentStatus(gone);
    ExpensePaymentToggle::toggleAndSavePaymentStatus(nullptr);
    // Alerts arrive on a later turn, so without this pass the check for no alerts would hold even
    // if one were waiting.
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_FALSE(view().hasChanges());
}

// Makes the save fail through another expense, then checks that the toggle is undone, logged and
// reported, and that the same action works once the cause is gone.
TEST_F(PaymentToggleTest, AFailedSaveRevertsLogsAndAlerts)
{
    auto* e = expense(10);
    auto* locked = expense(20);
    // The lock must be saved first, since the store refuses to undo one that is already stored.
    locked->setLockedAt(Date::now());
    ASSERT_SAVED(view());
    // Read by the hook at each save, which lets the test end the failure later without removing
    // the hook.
    bool failing = true;
    // Undoing a saved lock is refused by the store's rules: the save fails as a full disk would.
    view().addWillSaveHook([&failing, locked](ObjectContext&) {
        if (failing)
            locked->setLockedAt(std::nullopt);
    });
    QStringList logged;
    // A message handler is a plain function pointer, so the lambda cannot capture `logged` and
    // reaches it through this static pointer.
    static QStringList* sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
        sink->append(text);
    });
    ExpensePaymentToggle::toggleAndSavePaymentStatus(e);
    // Put back before the assertions: one of them may end the test, and the handler would then
    // write to a list that is gone.
    qInstallMessageHandler(previous);
    // The alert comes on the next turn of the event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(e->paymentStatusRaw(), QStringLiteral("open"));
    EXPECT_FALSE(e->paidDate());
    // The whole context is taken back, including the lock the hook had removed from the other
    // expense.
    EXPECT_FALSE(view().hasChanges());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].first, QStringLiteral("Speichern fehlgeschlagen"));
    // The message joins the reason, that a lock is final, and the note that the change was undone,
    // with a blank between them.
    const QString expectedMessage = LocalizedStrings::text(QStringLiteral("expense.error.lockIsFinal")) + u' '
        + LocalizedStrings::text(QStringLiteral("saveFailure.reverted"));
    EXPECT_EQ(alerts[0].second, expectedMessage);
    EXPECT_TRUE(std::any_of(logged.cbegin(), logged.cend(), [](const QString& line) { return line.startsWith(u"Aktion"); }))
        << logged.join(u'\n').toStdString();

    // The reverted expense is open again, so the next toggle leads to paid and this time the save
    // goes through.
    failing = false;
    ExpensePaymentToggle::toggleAndSavePaymentStatus(e);
    EXPECT_EQ(e->paymentStatusRaw(), QStringLiteral("paid"));
    EXPECT_FALSE(view().hasChanges());
}

} // namespace
