// Custom invoice numbers and the check of the next number of a sequence.
#include "NumberingTestSupport.h"

#include "numbering/CustomNumberValidator.h"
#include "numbering/TakenNumbers.h"
#include "store/LocalizedStrings.h"

#include <gtest/gtest.h>

using NumberingTestSupport::BrokenTable;

namespace {

// Holds the interface in German while the object lives. The language is shared by the whole
// process, so the destructor resets it even when a failed ASSERT leaves the test early. It sets an
// empty language, not the one it found, so two of these objects must not overlap.
class GermanInterface
{
public:
    GermanInterface() { LocalizedStrings::setInterfaceLanguage(QStringLiteral("de")); }
    ~GermanInterface() { LocalizedStrings::setInterfaceLanguage(QString()); }
};

} // namespace

TEST_F(NumberingTest, CustomNumbersAreAllowedOutsideFranceOnly)
{
    // Without a company there is no setting to read, and the answer is no.
    EXPECT_FALSE(CustomNumberValidator::isAllowed(nullptr));
    EXPECT_FALSE(CustomNumberValidator::isAllowed(m_company));
    // The setting is off in the fixture's company; turning it on is enough as long as the country
    // does not forbid it.
    m_company->setCustomInvoiceNumbers(true);
    EXPECT_TRUE(CustomNumberValidator::isAllowed(m_company));
    m_company->setCountry(QStringLiteral("XY"));
    EXPECT_TRUE(CustomNumberValidator::isAllowed(m_company));
    // The country code is compared without regard to case, and France wins over the setting, which
    // is still on here.
    m_company->setCountry(QStringLiteral("fr"));
    EXPECT_FALSE(CustomNumberValidator::isAllowed(m_company));
}

TEST_F(NumberingTest, CustomNumbersAreCheckedInTheRulesOrder)
{
    // No invoice is excluded and drafts are counted. Calling value() is fine because the tables
    // can be read in this test.
    auto check = [&](const QString& number) {
        return CustomNumberValidator::validate(number, m_company, view(), nullptr, true).value();
    };
    EXPECT_EQ(check(QStringLiteral("2024/A-17_b")), CustomNumberCheck::valid);
    // Letters outside A–Z are refused even though Unicode counts them as letters. The line feed at
    // the end needs its own case because a regular expression's $ also matches before a final line
    // feed. The last text holds a zero-width space, which nobody would see on screen.
    for (const QString& text : { QStringLiteral("A 17"), QStringLiteral("A.17"), QStringLiteral("Aö17"),
             QStringLiteral("Maß1"), QStringLiteral("A17\n"), QStringLiteral("A\u200B17") })
        EXPECT_EQ(check(text), CustomNumberCheck::invalidCharacters) << qPrintable(text);
    // The limit is inclusive: 36 characters pass and 37 fail.
    EXPECT_EQ(check(QString(36, QLatin1Char('x'))), CustomNumberCheck::valid);
    EXPECT_EQ(check(QString(37, QLatin1Char('x'))), CustomNumberCheck::tooLong);
    // The characters are tested before the length.
    EXPECT_EQ(check(QString(37, QLatin1Char('x')) + QLatin1Char(' ')), CustomNumberCheck::invalidCharacters);

    // The checks above compare enum values and need no language; from here on the texts themselves
    // are compared.
    GermanInterface german;
    EXPECT_EQ(CustomNumberValidator::message(CustomNumberCheck::tooLong),
        QStringLiteral("Die Nummer darf höchstens 36 Zeichen lang sein."));
    EXPECT_EQ(CustomNumberValidator::message(CustomNumberCheck::invalidCharacters),
        QStringLiteral("Die Nummer darf nur Buchstaben A–Z, Ziffern sowie - / _ enthalten."));
    EXPECT_EQ(CustomNumberValidator::message(CustomNumberCheck::matchesAutomaticFormat),
        QStringLiteral("Die Nummer hat das Format der automatischen Nummern. Bitte wählen Sie eine andere Nummer."));
    EXPECT_EQ(CustomNumberValidator::message(CustomNumberCheck::alreadyUsed),
        QStringLiteral("Diese Nummer ist bereits vergeben."));
    EXPECT_EQ(CustomNumberValidator::message(CustomNumberCheck::valid), QString());
}

TEST_F(NumberingTest, CustomNumbersMustNotLookLikeTheCompanysOwnNumbers)
{
    // The company gets two formats, bare "2024-0815" for invoices and "AZ.12" for deposits. A
    // custom number is held against both, as the checks with each of them show.
    m_company->setInvoiceNumberPrefix(QString());
    m_company->setInvoiceNumberPattern(QStringLiteral("{YYYY}-{NNNN}"));
    m_company->setDepositNumberPrefix(QStringLiteral("AZ."));
    m_company->setDepositNumberPattern(QStringLiteral("{N}"));
    auto matches = [&](const QString& text) { return CustomNumberValidator::matchesAutomaticFormat(text, m_company); };
    EXPECT_TRUE(matches(QStringLiteral("2024-0815")));
    // The number of N is a minimum, not an exact width: {NNNN} takes 0815 and 08150 but not 815.
    // This keeps numbers that outgrow their padding reserved for the counter.
    EXPECT_TRUE(matches(QStringLiteral("2024-08150")));
    EXPECT_FALSE(matches(QStringLiteral("2024-815")));
    // Case is ignored, so "az.12" counts as the deposit format "AZ." followed by {N}.
    EXPECT_TRUE(matches(QStringLiteral("az.12")));
    // The prefix is a literal: its full stop matches only a full stop.
    EXPECT_FALSE(matches(QStringLiteral("AZx12")));
    // No invoice carries this number. Its shape alone is enough to refuse it, because the counter
    // could reach it later.
    EXPECT_EQ(CustomNumberValidator::validate(QStringLiteral("2024-0815"), m_company, view(), nullptr, true).value(),
        CustomNumberCheck::matchesAutomaticFormat);

    const auto expression
        = CustomNumberValidator::formatExpression(QStringLiteral("RE-"), QStringLiteral("{YYYY}-{NNNN}"));
    ASSERT_TRUE(expression.has_value());
    EXPECT_TRUE(expression->match(QStringLiteral("re-2024-0815")).hasMatch());
    // Fails on both tokens: {YYYY} needs four digits and finds 24, {NNNN} needs at least four and
    // finds 1.
    EXPECT_FALSE(expression->match(QStringLiteral("RE-24-1")).hasMatch());
    const auto customer = CustomNumberValidator::formatExpression(QStringLiteral("R"), QStringLiteral("{KD}/{M}.{D}"));
    ASSERT_TRUE(customer.has_value());
    // {KD} takes free text, blanks included, but at least one character, so "R/3.7" below fails.
    // {M} and {D} accept single digits. The full stop between them is literal, which is why "3x7"
    // fails.
    EXPECT_TRUE(customer->match(QStringLiteral("Rany thing/3.7")).hasMatch());
    EXPECT_FALSE(customer->match(QStringLiteral("R/3.7")).hasMatch());
    EXPECT_FALSE(customer->match(QStringLiteral("Rx/3x7")).hasMatch());
    // Both brackets have a meaning of their own in a regular expression. They must be escaped
    // before the expression is built, or a prefix such as "(" would leave it invalid.
    EXPECT_TRUE(CustomNumberValidator::formatExpression(QStringLiteral("("), QStringLiteral("[{N}")).has_value());
}

TEST_F(NumberingTest, CustomNumbersAlreadyUsedInTheCompany)
{
    // This is the invoice being numbered; it has no number yet and is passed as the excluded one
    // in the checks below.
    Invoice* own = addInvoice(QString());
    Invoice* other = addInvoice(QStringLiteral("a-17"));
    addInvoice(QStringLiteral("B-5"), addCompany());
    Invoice* draft = addInvoice(QString());
    draft->setCustomInvoiceNumber(QStringLiteral("C-9"));
    Invoice* trashedDraft = addInvoice(QString());
    trashedDraft->setCustomInvoiceNumber(QStringLiteral("D-1"));
    trashedDraft->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    auto check = [&](const QString& number, const Invoice* excluding, bool includeDrafts) {
        return CustomNumberValidator::validate(number, m_company, view(), excluding, includeDrafts).value();
    };
    // The stored number is "a-17"; numbers that differ only in case count as the same.
    EXPECT_EQ(check(QStringLiteral("A-17"), own, true), CustomNumberCheck::alreadyUsed);
    // Excluding the invoice that carries the number keeps it from colliding with itself.
    EXPECT_EQ(check(QStringLiteral("A-17"), other, true), CustomNumberCheck::valid);
    // B-5 belongs to an invoice of the additional company, and each company has its own numbers.
    EXPECT_EQ(check(QStringLiteral("B-5"), own, true), CustomNumberCheck::valid);
    // The editor counts other drafts' custom numbers (not those in the trash); issuing does not.
    EXPECT_EQ(check(QStringLiteral("c-9"), own, true), CustomNumberCheck::alreadyUsed);
    EXPECT_EQ(check(QStringLiteral("C-9"), own, false), CustomNumberCheck::valid);
    EXPECT_EQ(check(QStringLiteral("C-9"), draft, true), CustomNumberCheck::valid);
    EXPECT_EQ(check(QStringLiteral("D-1"), own, true), CustomNumberCheck::valid);

    // A failed fetch is an error, not a free number.
    BrokenTable broken(storePath(), QStringLiteral("Invoice"));
    // Z-1 is well formed and used nowhere, so the failure can only come from the invoice fetch.
    EXPECT_FALSE(CustomNumberValidator::validate(QStringLiteral("Z-1"), m_company, view(), own, true).ok());
}

TEST_F(NumberingTest, TakenNumbersAreCollectedPerCompanyAndSequence)
{
    addInvoice(QStringLiteral("RE-2025-001"));
    // An invoice without a number must add nothing to the set, not even an empty text; the same
    // holds for the client without one below.
    addInvoice(QString());
    addInvoice(QStringLiteral("RE-2025-009"), addCompany());
    addQuote(QStringLiteral("AN-2025-001"));
    addClient(QStringLiteral("K-001"));
    addClient(std::nullopt);
    view().insert<CatalogItem>()->setArticleNumber(QStringLiteral("ART-001"));
    ASSERT_SAVED(view());

    auto loaded = TakenNumbers::load(CompanyScope::main(), view());
    ASSERT_TRUE(loaded.ok());
    // A reference into the result, so loaded must outlive every use of it.
    const TakenNumbers& taken = loaded.value();
    EXPECT_EQ(taken.invoices, QSet<QString> { QStringLiteral("RE-2025-001") });
    EXPECT_EQ(taken.quotes, QSet<QString> { QStringLiteral("AN-2025-001") });
    EXPECT_EQ(taken.customers, QSet<QString> { QStringLiteral("K-001") });
    EXPECT_EQ(taken.articles, QSet<QString> { QStringLiteral("ART-001") });

    // The sequence key picks the set to search. Cancellations and per-customer invoice counters
    // are both looked up among the invoices, since their numbers are stored on invoices.
    EXPECT_TRUE(taken.contains(QStringLiteral("RE-2025-001"), QStringLiteral("cancellation"), true));
    EXPECT_TRUE(taken.contains(QStringLiteral("RE-2025-001"), QStringLiteral("invoice-kd-K-7"), true));
    EXPECT_FALSE(taken.contains(QStringLiteral("RE-2025-001"), QStringLiteral("invoice"), false));
    // A quote is compared with quotes only, so an invoice's number does not block it.
    EXPECT_FALSE(taken.contains(QStringLiteral("RE-2025-001"), QStringLiteral("quote"), true));
    EXPECT_TRUE(taken.contains(QStringLiteral("K-001"), QStringLiteral("customer"), true));
    // Order confirmations and delivery notes are not looked up among the invoices either.
    EXPECT_FALSE(taken.contains(QStringLiteral("RE-2025-001"), QStringLiteral("orderConfirmation"), true));
    EXPECT_FALSE(taken.contains(QStringLiteral("RE-2025-001"), QStringLiteral("deliveryNote"), true));

    BrokenTable broken(storePath(), QStringLiteral("Quote"));
    // One unreadable table fails the whole load. Sets with the quotes left out would make used
    // quote numbers look free.
    EXPECT_FALSE(TakenNumbers::load(CompanyScope::main(), view()).ok());
}

TEST(TakenNumbersTest, NextNumberCheckNamesTheNextFreeNumber)
{
    GermanInterface german;
    // The date is fixed because it fills {YYYY}; the expected texts below depend on 2025.
    const Date today = NumberingTestSupport::localNoon(2025, 3, 7);
    const TakenNumbers::TextOfNumber text = [&](qint64 n) {
        return TakenNumbers::numberText(n, QStringLiteral("RE-"), QStringLiteral("{YYYY}-{NNN}"), today);
    };
    // Only RE-2025-040 is taken at first. The lambda below holds this set by reference, so the
    // later insert takes effect without building it again.
    QSet<QString> used { text(40) };
    const TakenNumbers::IsTaken taken = [&](const QString& t) { return used.contains(t); };

    // The counter stands at 41, so 42 is the regular next number; it is free and there is nothing
    // to report.
    EXPECT_EQ(TakenNumbers::checkNextNumber(42, 41, text, taken), std::nullopt);
    // 39 is carried by no document, but the counter has passed it. The proposal starts after the
    // counter, at 41 + 1.
    EXPECT_EQ(TakenNumbers::checkNextNumber(39, 41, text, taken),
        QStringLiteral("Der Zähler ist schon weiter. Die nächste freie Nummer ist RE-2025-042."));
    // 40 is both behind the counter and taken; the message about the taken number comes first.
    EXPECT_EQ(TakenNumbers::checkNextNumber(40, 41, text, taken),
        QStringLiteral("Die Nummer RE-2025-040 ist bereits vergeben. Die nächste freie Nummer ist RE-2025-042."));
    used.insert(text(42));
    // 42 is in line with the counter but now taken, so the search moves on to 43.
    EXPECT_EQ(TakenNumbers::checkNextNumber(42, 41, text, taken),
        QStringLiteral("Die Nummer RE-2025-042 ist bereits vergeben. Die nächste freie Nummer ist RE-2025-043."));
    // Without a counter value the search begins at the wanted number itself, and 5 is free.
    EXPECT_EQ(TakenNumbers::nextFreeNumber(5, std::nullopt, text, taken), 5);

    // After 10000 taken numbers none is proposed: an untested one could be taken too.
    const TakenNumbers::IsTaken everyNumber = [](const QString&) { return true; };
    EXPECT_EQ(TakenNumbers::nextFreeNumber(7, 3, text, everyNumber), std::nullopt);
    EXPECT_EQ(TakenNumbers::checkNextNumber(7, 3, text, everyNumber),
        QStringLiteral("Die Nummer RE-2025-007 ist bereits vergeben, und unter den folgenden 10.000 Nummern ist "
                       "keine frei. Bitte prüfen Sie das Nummernformat."));
    // Without a pattern the number is the prefix and at least three digits, and no date is needed.
    EXPECT_EQ(TakenNumbers::numberText(7, QStringLiteral("K-"), std::nullopt), QStringLiteral("K-007"));
}
