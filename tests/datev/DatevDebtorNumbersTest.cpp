// The next free debtor number over the range of the account length, and the numbering of a
// company's clients without one.
#include "DatevTestSupport.h"

#include "datev/DatevDebtorNumbers.h"

#include <gtest/gtest.h>

namespace {

// One call of next(). An empty expected value means that no number can be given.
struct Case
{
    const char* what;
    QStringList existing;
    int length;
    std::optional<QString> collective;
    std::optional<QString> expected;
};

TEST(DatevDebtorNumbersTest, NextFreeNumber)
{
    const std::optional<QString> none;
    // The next number is one above the highest valid number in the range, not the first gap: a
    // client at 69999 uses up the range although lower numbers are free. The collective account
    // counts as taken when it lies in the range, and otherwise the lower end does, so an empty
    // company starts at 10001 and not at 10000. Lengths are held between 4 and 8.
    const Case cases[] = {
        {"empty company", {}, 4, none, QStringLiteral("10001")},
        {"outside the range ignored", {QStringLiteral("10004"), QStringLiteral("70000")}, 4, none,
            QStringLiteral("10005")},
        {"range used up", {QStringLiteral("69999")}, 4, none, none},
        {"length 12 counts as 8", {}, 12, none, QStringLiteral("100000001")},
        {"length 0 counts as 4", {QStringLiteral("10010")}, 0, none, QStringLiteral("10011")},
        {"collective account is the start", {}, 4, QStringLiteral("12000"), QStringLiteral("12001")},
        {"collective account with blanks", {QStringLiteral("11000")}, 4, QStringLiteral(" \t12000 "),
            QStringLiteral("12001")},
        {"higher client number wins over the collective account", {QStringLiteral("12500")}, 4,
            QStringLiteral("12000"), QStringLiteral("12501")},
        {"collective account outside the range", {}, 4, QStringLiteral("9000"), QStringLiteral("10001")},
        {"collective account no number", {}, 4, QStringLiteral("12a"), QStringLiteral("10001")},
        {"numbers trimmed of blanks, texts skipped",
            {QStringLiteral(" 10020\t"), QStringLiteral("K-99999"), QStringLiteral(""), QStringLiteral("1 0030")}, 4,
            none, QStringLiteral("10021")},
        {"five digits", {QStringLiteral("10004"), QStringLiteral("100007")}, 5, none, QStringLiteral("100008")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DatevDebtorNumbers::next(c.existing, c.length, c.collective), c.expected) << c.what;
}

TEST(DatevDebtorNumbersTest, RangeOfEachLength)
{
    // Debtor numbers have one digit more than the account length, so length 4 gives five digits,
    // from 10000 to 69999.
    EXPECT_EQ(DatevDebtorNumbers::range(4).lowest, 10000);
    EXPECT_EQ(DatevDebtorNumbers::range(4).highest, 69999);
    EXPECT_EQ(DatevDebtorNumbers::range(8).lowest, 100000000);
    EXPECT_EQ(DatevDebtorNumbers::range(8).highest, 699999999);
    // A negative length is treated as 4.
    EXPECT_EQ(DatevDebtorNumbers::range(-3).highest, 69999);
}

} // namespace

namespace {

class DatevDebtorNumberingTest : public DatevStoreTest
{
protected:
    Client* clientCreatedAt(const QString& name, const std::optional<QString>& debtor, int minute)
    {
        Client* customer = client(name, debtor);
        // Sets the creation time explicitly, since numbering follows it; the minute is the sort
        // key between the clients of a test.
        customer->setCreatedAt(datevDay(2025, 1, 1, 10, minute));
        return customer;
    }
};

TEST_F(DatevDebtorNumberingTest, NumbersInCreationOrderBehindTheCollectiveDebtor)
{
    CompanyProfile* profile = company();
    profile->setDatevSammeldebitorAccount(QStringLiteral("12000"));
    // Inserted before "Erster" but created a minute later, so an order taken from insertion would
    // swap the two numbers.
    Client* second = clientCreatedAt(QStringLiteral("Zweiter"), std::nullopt, 2);
    // A number made of blanks counts as missing.
    Client* first = clientCreatedAt(QStringLiteral("Erster"), QStringLiteral("  "), 1);
    // Lies in the range but below 12000, so the collective account decides where numbering begins.
    clientCreatedAt(QStringLiteral("Alt"), QStringLiteral("10500"), 0);
    auto* other = view().insert<AdditionalCompany>();
    Client* foreign = clientCreatedAt(QStringLiteral("Fremd"), std::nullopt, 3);
    // Belongs to another company, so the run for the main company must neither count nor number
    // this client.
    foreign->setCompanyID(other->id());
    ASSERT_SAVED(view());

    EXPECT_EQ(DatevDebtorNumbers::missingCount(CompanyScope::main(), view()), 2);
    EXPECT_EQ(DatevDebtorNumbers::assignMissing(*profile, view()), 2);
    EXPECT_EQ(first->datevDebitorNumber(), QStringLiteral("12001"));
    EXPECT_EQ(second->datevDebitorNumber(), QStringLiteral("12002"));
    EXPECT_EQ(foreign->datevDebitorNumber(), std::nullopt);
    EXPECT_EQ(DatevDebtorNumbers::missingCount(CompanyScope::main(), view()), 0);
    // The other company's client is still open and is counted under its own scope.
    EXPECT_EQ(DatevDebtorNumbers::missingCount(CompanyScope::additional(other->id()), view()), 1);
}

TEST_F(DatevDebtorNumberingTest, UsedUpRangeAssignsNone)
{
    CompanyProfile* profile = company();
    // The collective account sits on the last number of the range, so its successor 70000 is not
    // allowed and the client stays without a number.
    profile->setDatevSammeldebitorAccount(QStringLiteral("69999"));
    Client* open = clientCreatedAt(QStringLiteral("Offen"), std::nullopt, 1);
    ASSERT_SAVED(view());
    EXPECT_EQ(DatevDebtorNumbers::assignMissing(*profile, view()), 0);
    EXPECT_EQ(open->datevDebitorNumber(), std::nullopt);
    EXPECT_EQ(DatevDebtorNumbers::lowerBound(5), 100000);
    // Length 2 is raised to 4, as in range().
    EXPECT_EQ(DatevDebtorNumbers::upperBound(2), 69999);
}

} // namespace
