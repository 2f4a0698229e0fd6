// Search-text cleaning and matching, and the parameter value sets with their rules.
#include "IntentsTestSupport.h"

#include "system_search/IntentParameters.h"
#include "system_search/SearchQuery.h"

namespace {

// Typed text is cleaned into a query and matched against a record's terms, raw strings are turned
// into parameter cases, and those cases are asked for their date interval or whether they take an
// invoice. The text, raw value and interval tests work on plain values and need no store. Only the
// status filter test builds on IntentsTest, because it needs invoices in a context. Each date that
// counts is passed in, so no result depends on the clock.
TEST(SearchQueryTest, FoldsCaseDiacriticsAndWidthAndKeepsLettersAndDigits)
{
    const std::optional<SearchQuery> query = normalizedSearchQuery(QStringLiteral("Müller-Lüdenscheid  GmbH"));
    ASSERT_TRUE(query);
    // Tokens are split at white space, not at punctuation: the hyphen just drops out, so the
    // double name stays one token, and the double space yields no empty token between the two.
    EXPECT_EQ(query->tokens, (QStringList { QStringLiteral("mullerludenscheid"), QStringLiteral("gmbh") }));
    EXPECT_EQ(query->compact, QStringLiteral("mullerludenscheidgmbh"));
    // Full-width letters and digits read as their plain forms.
    EXPECT_EQ(cleanedSearchText(QStringLiteral("ＲＥ－２０２４")), QStringLiteral("re2024"));
    // Stripping combining marks would not be enough here, since ø and ł have no Unicode
    // decomposition. The letter æ stays as it is, and the space is dropped because cleaned text is
    // one run.
    EXPECT_EQ(cleanedSearchText(QStringLiteral("Ærø Łódź")), QStringLiteral("ærolodz"));
}

TEST(SearchQueryTest, SharpSFoldsToDoubleS)
{
    // "ß" folds fully, as the store's searches do: Straße, STRASSE and strasse find one another.
    EXPECT_EQ(cleanedSearchText(QStringLiteral("Straße")), QStringLiteral("strasse"));
    const std::optional<SearchQuery> query = normalizedSearchQuery(QStringLiteral("STRASSE"));
    ASSERT_TRUE(query);
    // The term cleans to "hauptstrasse5", which contains "strasse" in its middle; a match need not
    // start at a word.
    EXPECT_TRUE(searchTermsMatch({ QStringLiteral("Hauptstraße 5") }, *query));
}

// Text with no letter or digit gives no query at all. An empty query text would be contained in
// any term and so match every record.
TEST(SearchQueryTest, PunctuationOnlyGivesNoQuery)
{
    EXPECT_FALSE(normalizedSearchQuery(QStringLiteral(" -- / ... \n ")));
    EXPECT_FALSE(normalizedSearchQuery(QString()));
}

// The typed text is read as UTF-8, so this source file has to stay in that encoding.
struct MatchCase
{
    const char* typed;
    QStringList terms;
    bool matches;
};

class SearchMatchTest : public ::testing::TestWithParam<MatchCase>
{ };

TEST_P(SearchMatchTest, MatchesByCompactTextOrEveryToken)
{
    const MatchCase& test = GetParam();
    const std::optional<SearchQuery> query = normalizedSearchQuery(QString::fromUtf8(test.typed));
    ASSERT_TRUE(query);
    EXPECT_EQ(searchTermsMatch(test.terms, *query), test.matches) << test.typed;
}

// "RE 2024 17" is "re202417" as a whole, which "re2024017" does not contain, but "re", "2024" and
// "17" each occur in it. With 18 the last token is found nowhere, and one missing token is enough
// to fail. In the last case both terms clean to nothing and must not count as a match.
INSTANTIATE_TEST_SUITE_P(Cases, SearchMatchTest,
    ::testing::Values(MatchCase { "müller gmbh", { QStringLiteral("Müller GmbH") }, true },
        // Not contained as a whole, but each token lies in the number.
        MatchCase { "RE 2024 17", { QStringLiteral("RE-2024-017") }, true },
        MatchCase { "RE 2024 18", { QStringLiteral("RE-2024-017") }, false },
        // Tokens may match different terms.
        MatchCase { "sommer K-12", { QStringLiteral("Bäckerei Sommer"), QString(), QStringLiteral("K-12") }, true },
        MatchCase { "sommer", { QString(), QStringLiteral("--") }, false }));

// Raw values are compared with case and spelling intact; an unknown or empty string gives no value
// instead of a default case.
TEST(RevenuePeriodTest, RawValuesAreMatchedExactly)
{
    EXPECT_EQ(RevenuePeriod::fromRawValue(QStringLiteral("lastMonth")), RevenuePeriod::lastMonth);
    EXPECT_FALSE(RevenuePeriod::fromRawValue(QStringLiteral("LastMonth")));
    EXPECT_FALSE(RevenuePeriod::fromRawValue(QString()));
    EXPECT_EQ(OpenInvoiceFilter::fromRawValue(QStringLiteral("overdue")), OpenInvoiceFilter::overdue);
    EXPECT_FALSE(OpenInvoiceFilter::fromRawValue(QStringLiteral("Open")));
    EXPECT_EQ(InvoiceStatusFilter::fromRawValue(QStringLiteral("cancelled")), InvoiceStatusFilter::cancelled);
    EXPECT_FALSE(InvoiceStatusFilter::fromRawValue(QStringLiteral("canceled")));
    // The round trip runs over allCases(), so a case listed there whose raw value does not parse
    // back fails here.
    for (const RevenuePeriod period : RevenuePeriod::allCases())
        EXPECT_EQ(RevenuePeriod::fromRawValue(period.rawValue()), period);
}

// The end is the midnight that starts the following month or year, not the last day of the period.
struct IntervalCase
{
    RevenuePeriod period;
    Date now;
    Date start;
    Date end;
};

class RevenueIntervalTest : public ::testing::TestWithParam<IntervalCase>
{ };

TEST_P(RevenueIntervalTest, IsTheWholeLocalMonthOrYear)
{
    const IntervalCase& test = GetParam();
    const std::optional<std::pair<Date, Date>> interval = test.period.interval(test.now);
    ASSERT_TRUE(interval);
    EXPECT_EQ(interval->first, test.start);
    EXPECT_EQ(interval->second, test.end);
}

// The dates sit on the edges: 15 January 2025 has its last month in the previous year, 1 December
// 2024 to 1 January 2025. Midnight on 1 March already belongs to March, and 23:59 on 31 December
// still to the old year.
INSTANTIATE_TEST_SUITE_P(Cases, RevenueIntervalTest,
    ::testing::Values(IntervalCase { RevenuePeriod::lastMonth, at(2025, 1, 15), at(2024, 12, 1, 0), at(2025, 1, 1, 0) },
        IntervalCase { RevenuePeriod::lastYear, at(2025, 1, 1, 0), at(2024, 1, 1, 0), at(2025, 1, 1, 0) },
        IntervalCase { RevenuePeriod::thisMonth, at(2025, 3, 1, 0), at(2025, 3, 1, 0), at(2025, 4, 1, 0) },
        // A month back from 31 March is February; the month of the clock change ends at local midnight.
        IntervalCase { RevenuePeriod::lastMonth, at(2025, 3, 31), at(2025, 2, 1, 0), at(2025, 3, 1, 0) },
        IntervalCase { RevenuePeriod::thisYear, at(2025, 12, 31, 23, 59), at(2025, 1, 1, 0), at(2026, 1, 1, 0) }));

class StatusFilterTest : public IntentsTest
{ };

TEST_F(StatusFilterTest, OverdueIsTheStricterSetAndDirectDebitIsNeverOverdueByDate)
{
    const Date day = at(2025, 6, 20);
    Invoice* pastDue = invoice(100, 0.19, QStringLiteral("sent"), at(2025, 6, 1));
    pastDue->setDueDate(at(2025, 6, 19));
    Invoice* dueToday = invoice(100, 0.19, QStringLiteral("sent"), at(2025, 6, 1));
    dueToday->setDueDate(day);
    // The stored status decides here: the invoice counts as overdue although its due date, 30
    // July, is still ahead of the day asked about.
    Invoice* storedOverdue = invoice(100, 0.19, QStringLiteral("overdue"), at(2025, 6, 1));
    storedOverdue->setDueDate(at(2025, 7, 30));
    Invoice* paid = invoice(100, 0.19, QStringLiteral("paid"), at(2025, 6, 1));
    Invoice* draft = invoice(100, 0.19, QStringLiteral("draft"), at(2025, 6, 1));
    // Due on 15 May, 36 days before the day asked about; only the direct debit keeps it out of the
    // overdue set.
    Invoice* debit = invoice(100, 0.19, QStringLiteral("sent"), at(2025, 5, 1));
    debit->setDueDate(at(2025, 5, 15));
    debit->setUsesDirectDebit(true);
    ASSERT_SAVED(view());

    const InvoiceStatusFilter open = InvoiceStatusFilter::open;
    const InvoiceStatusFilter overdue = InvoiceStatusFilter::overdue;
    EXPECT_TRUE(open.matches(*pastDue, day));
    EXPECT_TRUE(overdue.matches(*pastDue, day));
    EXPECT_TRUE(open.matches(*dueToday, day));
    // An invoice is not overdue on its due date itself: due 20 June is still in time on 20 June,
    // due 19 June is late.
    EXPECT_FALSE(overdue.matches(*dueToday, day));
    EXPECT_TRUE(overdue.matches(*storedOverdue, day));
    EXPECT_FALSE(open.matches(*paid, day));
    EXPECT_FALSE(overdue.matches(*paid, day));
    EXPECT_TRUE(InvoiceStatusFilter(InvoiceStatusFilter::paid).matches(*paid, day));
    // A draft belongs to the draft filter alone, so any other case that lets it through, open
    // included, fails here with its raw value printed.
    for (const InvoiceStatusFilter filter : InvoiceStatusFilter::allCases())
        EXPECT_EQ(filter.matches(*draft, day), filter == InvoiceStatusFilter::draft) << qPrintable(filter.rawValue());
    EXPECT_TRUE(open.matches(*debit, day));
    EXPECT_FALSE(overdue.matches(*debit, day));
}

} // namespace
