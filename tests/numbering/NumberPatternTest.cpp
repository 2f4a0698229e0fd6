// Number patterns, counting periods, per-customer sequences and the year-token suggestion.
#include "NumberingTestSupport.h"

#include "numbering/NumberPattern.h"
#include "numbering/SequenceKey.h"

#include <gtest/gtest.h>

using NumberingTestSupport::localNoon;

// Pins down how a number pattern turns into text and how the same pattern steers counting. The
// first four tests call the pattern functions directly with fixed inputs. The last two run on the
// NumberingTest fixture and change the company's patterns between expectations, so each
// expectation holds for the settings made just before it. There the pattern decides the counting
// period and, through {KD}, whether invoices are counted per customer.
TEST(NumberPatternTest, ExpandsTokensLongestFirst)
{
    struct Case
    {
        QString pattern;
        qint64 number;
        QString expected;
    };
    // The count of N gives a minimum width: {NNNN} pads 42 to 0042 but keeps all five digits of
    // 12345. Tokens are case-sensitive, so {yyyy} stays as written, and {KD} also passes through
    // this function untouched.
    const QList<Case> cases = {
        { "{YYYY}-{NNNN}", 42, "2025-0042" },
        { "{YY}{MM}{DD}-{NN}", 42, "250307-42" },
        { "{M}/{D}/{N}", 42, "3/7/42" },
        { "{NNNN}", 12345, "12345" },
        { "{N}", 7, "7" },
        { "{NNN}", 7, "007" },
        { "{yyyy}-{N}", 7, "{yyyy}-7" },
        { "{KD}-{N}", 7, "{KD}-7" },
        { "RE{YYYY}{YY}", 1, "RE202525" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandNumberPattern(c.pattern, 2025, 3, 7, c.number), c.expected) << qPrintable(c.pattern);
    // The two-digit year keeps its leading zero, so 2009 gives 09.
    EXPECT_EQ(expandNumberPattern(QStringLiteral("{YY}/{MM}/{DD}"), 2009, 11, 30, 0), QStringLiteral("09/11/30"));
}

TEST(NumberPatternTest, FullDateNeedsYearMonthAndDay)
{
    // Short and padded forms count alike, and no number token is needed; leaving out either the
    // day or the year is enough to fail.
    EXPECT_TRUE(DocumentNumbering::patternHasFullDate(QStringLiteral("{YY}{M}{D}-{N}")));
    EXPECT_TRUE(DocumentNumbering::patternHasFullDate(QStringLiteral("{YYYY}{MM}{DD}")));
    EXPECT_FALSE(DocumentNumbering::patternHasFullDate(QStringLiteral("{YYYY}{MM}-{N}")));
    EXPECT_FALSE(DocumentNumbering::patternHasFullDate(QStringLiteral("{MM}{DD}-{N}")));
}

TEST(NumberPatternTest, StandaloneNumbersDoNotTouchDigits)
{
    EXPECT_EQ(findStandaloneNumber(QStringLiteral("2025"), QStringLiteral("RE2025-")), 2);
    // The 2025 at index 1 has a digit on both sides and is passed over, so the search goes on to
    // the one after the hyphen at index 7.
    EXPECT_EQ(findStandaloneNumber(QStringLiteral("2025"), QStringLiteral("120251-2025")), 7);
    // A digit on one side alone, after the year or before it, already rules the match out.
    EXPECT_FALSE(findStandaloneNumber(QStringLiteral("2025"), QStringLiteral("RE20251")).has_value());
    EXPECT_FALSE(findStandaloneNumber(QStringLiteral("2025"), QStringLiteral("RE-32025")).has_value());
}

TEST(NumberPatternTest, YearTokenSuggestion)
{
    using Suggestion = DocumentNumbering::YearTokenSuggestion;
    // The prefix is cut at the year, and what followed it moves to the front of the pattern:
    // RE2025- becomes prefix RE and pattern {YYYY}-.
    EXPECT_EQ(DocumentNumbering::yearTokenSuggestion(QStringLiteral("RE2025-"), QString(), 2025),
        (Suggestion { QStringLiteral("RE"), QStringLiteral("{YYYY}-") }));
    // With no year in the prefix, the literal year in the pattern is replaced and the prefix stays
    // whole.
    EXPECT_EQ(DocumentNumbering::yearTokenSuggestion(QStringLiteral("RE"), QStringLiteral("2025/{NNN}"), 2025),
        (Suggestion { QStringLiteral("RE"), QStringLiteral("{YYYY}/{NNN}") }));
    // The year glued to another digit in the prefix gives no suggestion from the prefix.
    EXPECT_FALSE(
        DocumentNumbering::yearTokenSuggestion(QStringLiteral("RE20251-"), QStringLiteral("{NNN}"), 2025).has_value());
    // The prefix is passed over because 2025 follows the digit 1, yet the pattern is still
    // searched.
    EXPECT_EQ(DocumentNumbering::yearTokenSuggestion(QStringLiteral("RE12025"), QStringLiteral("-2025-{N}"), 2025),
        (Suggestion { QStringLiteral("RE12025"), QStringLiteral("-{YYYY}-{N}") }));
    // The pattern already carries {YY}, so the literal year in the prefix brings no suggestion.
    EXPECT_FALSE(
        DocumentNumbering::yearTokenSuggestion(QStringLiteral("RE2025"), QStringLiteral("{YY}-{N}"), 2025).has_value());
}

TEST_F(NumberingTest, CountingPeriodsFollowThePatterns)
{
    const Date day = localNoon(2025, 3, 7);
    m_company->setInvoiceNumberDailyReset(true);
    m_company->setInvoiceNumberPattern(QStringLiteral("{YY}{M}{D}-{N}"));
    m_company->setQuoteNumberPattern(QStringLiteral("{YYYY}{MM}{DD}-{N}"));
    const QString clientKey = SequenceKey::clientKey(QStringLiteral("K-7"));
    // A daily period is coded as year * 10000 + month * 100 + day, here 20250307. It needs both
    // the daily reset and a full date in the pattern.
    EXPECT_EQ(DocumentNumbering::sequenceYear(QStringLiteral("invoice"), m_company, day), 20250307);
    EXPECT_EQ(DocumentNumbering::sequenceYear(clientKey, m_company, day), 20250307);
    // The quote pattern has a full date too, but the invoice reset setting does not reach quotes,
    // so they count by year.
    EXPECT_EQ(DocumentNumbering::sequenceYear(QStringLiteral("quote"), m_company, day), 2025);

    // The reset is still on; without a day token the period falls back to the year.
    m_company->setInvoiceNumberPattern(QStringLiteral("{YY}{M}-{N}"));
    EXPECT_EQ(DocumentNumbering::sequenceYear(QStringLiteral("invoice"), m_company, day), 2025);
    m_company->setInvoiceNumberPattern(QStringLiteral("{MM}-{N}"));
    EXPECT_EQ(DocumentNumbering::sequenceYear(QStringLiteral("invoice"), m_company, day), 0);
    // Period 0 is one count for all time, so another year gives the same result.
    EXPECT_EQ(DocumentNumbering::sequenceYear(QStringLiteral("invoice"), m_company, localNoon(1999, 1, 1)), 0);
    EXPECT_EQ(DocumentNumbering::sequenceYear(QStringLiteral("customer"), m_company, day), 0);
    EXPECT_EQ(DocumentNumbering::sequenceYear(QStringLiteral("article"), nullptr, day), 0);
    EXPECT_EQ(DocumentNumbering::sequenceYear(QStringLiteral("expense"), m_company, day), 2025);
    EXPECT_EQ(DocumentNumbering::sequenceYear(QStringLiteral("invoice"), nullptr, day), 2025);

    // An additional company's keys are read through their text form.
    AdditionalCompany* other = addCompany();
    other->setCreditNoteNumberPattern(QStringLiteral("GS-{N}"));
    EXPECT_EQ(
        DocumentNumbering::sequenceYear(SequenceKey::storageKey(QStringLiteral("creditNote"), other), other, day), 0);
}

TEST_F(NumberingTest, PerCustomerSequencesAndTheSequenceOfEachDocumentType)
{
    m_company->setInvoiceNumberPattern(QStringLiteral("{KD}-{YYYY}-{NN}"));
    EXPECT_TRUE(DocumentNumbering::usesClientSequences(m_company));
    EXPECT_FALSE(DocumentNumbering::usesClientSequences(nullptr));
    // The customer number is trimmed before it enters the key, and a final invoice counts with the
    // invoices.
    EXPECT_EQ(DocumentNumbering::sequenceKey(DocumentType::finalInvoice, m_company, QStringLiteral(" K-7 ")),
        QStringLiteral("invoice-kd-K-7"));
    EXPECT_EQ(DocumentNumbering::sequenceKey(std::nullopt, m_company, QStringLiteral("K-7")),
        QStringLiteral("invoice-kd-K-7"));
    // A blank customer number falls back to the shared invoice sequence.
    EXPECT_EQ(DocumentNumbering::sequenceKey(DocumentType::standard, m_company, QStringLiteral("  ")),
        QStringLiteral("invoice"));
    // Credit notes keep their own sequence even though the invoice pattern asks for one per
    // customer.
    EXPECT_EQ(DocumentNumbering::sequenceKey(DocumentType::creditNote, m_company, QStringLiteral("K-7")),
        QStringLiteral("creditNote"));
    EXPECT_EQ(DocumentNumbering::sequenceKey(DocumentType::cancellation, m_company, std::nullopt),
        QStringLiteral("cancellation"));

    AdditionalCompany* other = addCompany();
    other->setInvoiceNumberPattern(QStringLiteral("{KD}{N}"));
    EXPECT_EQ(DocumentNumbering::sequenceKey(DocumentType::standard, other, QStringLiteral("K-7")),
        SequenceKey(CompanyScope::additional(other->id()), SequenceKey::Base(QStringLiteral("invoice-kd-K-7")))
            .description());

    // A French company numbers invoices in the shared sequence whatever its pattern says.
    m_company->setCountry(QStringLiteral("fr"));
    // The pattern still holds {KD} from the top of the test, so the country alone makes the
    // difference.
    EXPECT_FALSE(DocumentNumbering::usesClientSequences(m_company));
    EXPECT_EQ(DocumentNumbering::sequenceKey(DocumentType::standard, m_company, QStringLiteral("K-7")),
        QStringLiteral("invoice"));
}
