// How every screen shows an expense: title, number, gross, seller, payment state with its texts and
// colours, and the badges.
#include "expenses/ExpenseDisplay.h"
#include "expenses/ExpenseAmountFormatter.h"
#include "expenses/ExpenseBadge.h"

#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Expected texts go through the same string store as the code under test, so these tests compare
// keys and do not depend on the wording of a translation.
QString localized(const char* key)
{
    return LocalizedStrings::text(QString::fromLatin1(key));
}

// Local time on a day of March 2024: the reference day is the 10th.
Date march(int day, int hour = 12)
{
    return Date::fromDateTime(QDateTime(QDate(2024, 3, day), QTime(hour, 0)));
}

// Pins the active company country, because an expense without a currency code takes its currency
// from there and the currency badge is judged against it.
class ExpenseDisplayTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
    }
    void TearDown() override
    {
        // The country outlives a test: one test below ends on CH, and a failed assertion can leave
        // another there too. Setting it back here keeps that from reaching tests of other
        // fixtures.
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        StoreTest::TearDown();
    }
    Expense* expense() { return view().insert<Expense>(); }
};

// Status and kind are raw stored strings, not enum values, so a row can also hold text that the
// model does not know.
struct StateCase
{
    const char* status;
    const char* kind;
    std::optional<Date> paid;
    std::optional<Date> due;
    ExpensePaymentState state;
};

} // namespace

TEST_F(ExpenseDisplayTest, PaymentStateOnTheTenth)
{
    // States go by calendar day, not by elapsed time. Against the 10th at 08:00, a payment on the
    // 10th at 23:00 is already paid, while one on the 11th at 00:00 is scheduled. A due date on
    // the 10th at 00:00 lies eight hours back and is still due; the 9th at 23:00 is overdue. A
    // credit note never becomes overdue here, and an empty or unknown status counts as unpaid.
    const QList<StateCase> cases = {
        { "paid", "invoice", march(9), march(1), ExpensePaymentState::paid(march(9)) },
        { "paid", "invoice", march(10, 23), march(1), ExpensePaymentState::paid(march(10, 23)) },
        { "paid", "invoice", march(11, 0), march(1), ExpensePaymentState::scheduled(march(11, 0)) },
        { "paid", "invoice", std::nullopt, march(1), ExpensePaymentState::paid(std::nullopt) },
        { "open", "invoice", std::nullopt, march(9, 23), ExpensePaymentState::overdue(march(9, 23)) },
        { "open", "invoice", std::nullopt, march(10, 0), ExpensePaymentState::due(march(10, 0)) },
        { "open", "invoice", std::nullopt, std::nullopt, ExpensePaymentState::open() },
        { "open", "creditNote", std::nullopt, march(1), ExpensePaymentState::open() },
        { "", "receipt", std::nullopt, march(9), ExpensePaymentState::overdue(march(9)) },
        { "bezahlt", "receipt", std::nullopt, march(9), ExpensePaymentState::overdue(march(9)) },
    };
    for (const StateCase& c : cases) {
        Expense* e = expense();
        e->setPaymentStatusRaw(QString::fromLatin1(c.status));
        e->setDocumentKindRaw(QString::fromLatin1(c.kind));
        e->setPaidDate(c.paid);
        e->setDueDate(c.due);
        EXPECT_TRUE(ExpenseDisplay::paymentState(*e, march(10, 8)) == c.state) << c.status << " " << c.kind;
    }
    // The table above relies on equality comparing the date as well as the kind of state. If it
    // ignored the date, a state carrying the wrong day would pass.
    EXPECT_FALSE(ExpensePaymentState::paid(std::nullopt) == ExpensePaymentState::paid(march(9)));
}

TEST_F(ExpenseDisplayTest, StateTextsAndColours)
{
    const QString fifth = QStringLiteral("05.03.2024");
    EXPECT_EQ(ExpensePaymentState::paid(std::nullopt).text(std::nullopt), localized("expense.state.paid"));
    EXPECT_EQ(ExpensePaymentState::paid(march(5)).text(std::nullopt),
        LocalizedStrings::format(QStringLiteral("expense.state.paidOn %@"), { fifth }));
    // The expectation before this one is built with the same format call, so a translation that
    // lost its placeholder would satisfy it. This one proves that the day really appears in the
    // text.
    EXPECT_TRUE(ExpensePaymentState::paid(march(5)).text(std::nullopt).contains(fifth));
    // Only direct debit changes the wording of a scheduled payment. Transfer, card and no method
    // at all share the general text, as the loop below checks.
    EXPECT_EQ(ExpensePaymentState::scheduled(march(5)).text(ExpensePaymentMethod::directDebit),
        LocalizedStrings::format(QStringLiteral("expense.state.debitOn %@"), { fifth }));
    for (const std::optional<ExpensePaymentMethod> method :
        { std::optional<ExpensePaymentMethod>(ExpensePaymentMethod::bankTransfer),
            std::optional<ExpensePaymentMethod>(ExpensePaymentMethod::card), std::optional<ExpensePaymentMethod>() })
        EXPECT_EQ(ExpensePaymentState::scheduled(march(5)).text(method),
            LocalizedStrings::format(QStringLiteral("expense.state.scheduledOn %@"), { fifth }));
    // The short text leaves out the date, so a due expense reads just like an open one.
    EXPECT_EQ(ExpensePaymentState::due(march(5)).shortText(), localized("expense.state.open"));
    EXPECT_EQ(ExpensePaymentState::due(march(5)).text(std::nullopt),
        LocalizedStrings::format(QStringLiteral("expense.state.dueOn %@"), { fifth }));
    EXPECT_EQ(ExpensePaymentState::overdue(march(5)).text(std::nullopt),
        LocalizedStrings::format(QStringLiteral("expense.state.overdueSince %@"), { fifth }));

    EXPECT_EQ(ExpensePaymentState::paid(std::nullopt).color(), ExpenseColor::green);
    EXPECT_EQ(ExpensePaymentState::scheduled(march(5)).color(), ExpenseColor::blue);
    EXPECT_EQ(ExpensePaymentState::overdue(march(5)).color(), ExpenseColor::red);
    EXPECT_EQ(ExpensePaymentState::due(march(5)).color(), ExpenseColor::orange);
    EXPECT_EQ(ExpensePaymentState::open().color(), ExpenseColor::orange);
    // Guards the comparisons above: if the lookup merely handed back its key, both sides would
    // match without any real text behind them.
    EXPECT_NE(localized("expense.state.open"), QStringLiteral("expense.state.open"));
}

TEST_F(ExpenseDisplayTest, AmountTextsByCurrency)
{
    // The code is trimmed and read without regard to case, and the euro amount keeps its German
    // grouping even for a Swiss company. An empty code falls back to the currency of the country:
    // francs here, euros after the switch to DE.
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    EXPECT_EQ(ExpenseAmountFormatter::format(QStringLiteral(" eur "), 1234.5), QStringLiteral("1.234,50\u00a0€"));
    EXPECT_EQ(ExpenseAmountFormatter::format(QString(), 1234.5), CurrencyStore::format(1234.5, Currency::chf));
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
    EXPECT_EQ(
        ExpenseAmountFormatter::format(QStringLiteral("chf"), 1234.5), CurrencyStore::format(1234.5, Currency::chf));
    EXPECT_EQ(ExpenseAmountFormatter::format(QString(), 1234.5), QStringLiteral("1.234,50\u00a0€"));
    // Yen have no fraction digits in CLDR.
    EXPECT_EQ(ExpenseAmountFormatter::format(QStringLiteral("JPY"), 1234), QStringLiteral("1.234\u00a0¥"));
    EXPECT_EQ(ExpenseAmountFormatter::format(QStringLiteral("USD"), 12.5), QStringLiteral("12,50\u00a0$"));
}

TEST_F(ExpenseDisplayTest, TitleNumberSellerAndGross)
{
    Expense* e = expense();
    EXPECT_EQ(ExpenseDisplay::displayTitle(*e), localized("expense.untitled"));
    // Only the last extension is dropped, so "scan.v2.pdf" becomes "scan.v2" and not "scan".
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*e, QByteArray("x"), QStringLiteral("scan.v2.pdf"), std::nullopt).ok());
    EXPECT_EQ(ExpenseDisplay::displayTitle(*e), QStringLiteral("scan.v2"));
    e->setReviewedAt(march(1));
    EXPECT_EQ(ExpenseDisplay::displayTitle(*e), localized("expense.untitled"))
        << "a reviewed expense shows no file name";
    e->setSellerName(QStringLiteral("  Seller GmbH \n"));
    EXPECT_EQ(ExpenseDisplay::displayTitle(*e), QStringLiteral("Seller GmbH"));
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral(" Lieferant "));
    supplier->setVatID(QStringLiteral("DE123"));
    // The title prefers the linked supplier, while the seller name keeps the expense's own value.
    // The expense has no VAT ID of its own, so the supplier's is shown.
    e->setSupplier(supplier);
    EXPECT_EQ(ExpenseDisplay::displayTitle(*e), QStringLiteral("Lieferant"));
    EXPECT_EQ(ExpenseDisplay::sellerDisplayName(*e), QStringLiteral("Seller GmbH"));
    EXPECT_EQ(ExpenseDisplay::sellerDisplayVATID(*e), QStringLiteral("DE123"));
    // The supplier is saved first and its deletion is not, so the expense is read while the
    // deletion is still pending.
    ASSERT_SAVED(view());
    view().deleteObject(supplier);
    EXPECT_EQ(ExpenseDisplay::displayTitle(*e), QStringLiteral("Seller GmbH")) << "a supplier being deleted is skipped";
    EXPECT_EQ(ExpenseDisplay::sellerDisplayVATID(*e), std::nullopt);

    // A number of nothing but spaces counts as missing, and the internal number steps in. Trimming
    // here removes spaces but keeps the line break, unlike the title, where "  Seller GmbH \n"
    // loses both.
    e->setSupplierInvoiceNumber(QStringLiteral("   "));
    e->setInternalNumber(QStringLiteral(" A-7\n"));
    EXPECT_EQ(ExpenseDisplay::displayNumber(*e), QStringLiteral("A-7\n"));

    e->setDocumentKindRaw(QStringLiteral("creditNote"));
    // The total is stored as a positive number; the minus sign comes from the document kind alone.
    e->setGrossTotal(119);
    EXPECT_EQ(ExpenseDisplay::formattedGross(*e, QStringLiteral("EUR")), QStringLiteral("-119,00\u00a0€"));
    e->setCurrencyCode(QStringLiteral("USD"));
    e->setDocumentKindRaw(QStringLiteral("invoice"));
    // The half cent is rounded up: 12.505 reads as 12,51.
    e->setGrossTotal(12.505);
    EXPECT_EQ(ExpenseDisplay::formattedGross(*e, QStringLiteral("EUR")), QStringLiteral("12,51\u00a0$"))
        << "without its converted amount a foreign expense reads in its own currency";
    // Once a converted amount exists, it is shown in the base currency passed in, although the
    // expense itself still says USD.
    e->setGrossInBaseCurrencyValue(11);
    EXPECT_EQ(ExpenseDisplay::formattedGross(*e, QStringLiteral("EUR")), QStringLiteral("11,00\u00a0€"));
}

TEST_F(ExpenseDisplayTest, BadgesInTheirOrder)
{
    // The result has fixed slots: kind, review, lock, currency. A badge that does not apply leaves
    // its slot empty instead of moving the others up, which is why the checks below can use fixed
    // indexes.
    Expense* plain = expense();
    plain->setReviewedAt(march(1));
    for (const std::optional<ExpenseBadge>& badge : ExpenseBadge::badges(*plain))
        EXPECT_FALSE(badge.has_value());

    Expense* credit = expense();
    credit->setDocumentKindRaw(QStringLiteral("creditNote"));
    credit->setLockedAt(march(1));
    credit->setCurrencyCode(QStringLiteral("usd"));
    const auto badges = ExpenseBadge::badges(*credit);
    // Has to stop the test on failure, because the lines below dereference all four slots.
    ASSERT_TRUE(badges[0] && badges[1] && badges[2] && badges[3]);
    EXPECT_EQ(badges[0]->color, ExpenseColor::purple);
    EXPECT_EQ(badges[1]->title, localized("expense.filter.toReview"));
    EXPECT_EQ(badges[1]->systemImage, QStringLiteral("exclamationmark.circle"));
    EXPECT_EQ(badges[1]->color, ExpenseColor::orange);
    EXPECT_EQ(badges[2]->title, localized("expense.badge.locked"));
    EXPECT_EQ(badges[2]->systemImage, QStringLiteral("lock.fill"));
    EXPECT_EQ(*badges[3], (ExpenseBadge { QStringLiteral("USD"), std::nullopt, ExpenseColor::blue }));

    Expense* receipt = expense();
    receipt->setReviewedAt(march(1));
    receipt->setDocumentKindRaw(QStringLiteral("receipt"));
    EXPECT_EQ(ExpenseBadge::badges(*receipt)[0]->color, ExpenseColor::secondary);

    // The currency badge appears only when the code differs from the currency of the company's
    // country. The same euro expense has none in DE, gets one in CH, and loses it again once it is
    // in francs.
    Expense* euro = expense();
    euro->setReviewedAt(march(1));
    euro->setCurrencyCode(QStringLiteral("eur"));
    EXPECT_FALSE(ExpenseBadge::badges(*euro)[3].has_value());
    CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
    EXPECT_EQ(ExpenseBadge::badges(*euro)[3]->title, QStringLiteral("EUR"));
    euro->setCurrencyCode(QStringLiteral("CHF"));
    EXPECT_FALSE(ExpenseBadge::badges(*euro)[3].has_value());
}
