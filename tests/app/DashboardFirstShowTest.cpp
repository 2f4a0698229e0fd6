// The first dashboard after a start, read through the application's own wiring over a stored Swiss
// company: its figures are in francs from the first showing, not only after leaving and coming back.
#include "LayoutCheck.h"
#include "ShellFixture.h"

#include "app/SidebarView.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "reports/views/DashboardView.h"
#include "reports/views/KPICardView.h"
#include "reports/views/RecentDocumentRow.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

#include <QDir>
#include <QLabel>

namespace {

class DashboardFirstShow : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Atelier Brunner GmbH"));
        profile->setCountry(QStringLiteral("CH"));
        const Date today = Date::now();

        auto* invoice = view().insert<Invoice>();
        invoice->setStatusRaw(QStringLiteral("sent"));
        invoice->setDocumentTypeRaw(QStringLiteral("standard"));
        invoice->setInvoiceDate(today);
        invoice->setDueDate(today.addingDays(30));
        invoice->setInvoiceNumber(QStringLiteral("RE-2026-001"));
        invoice->setClientNameSnapshot(QStringLiteral("Kunstverein Basel"));
        auto* line = view().insert<InvoiceLineItem>();
        line->setQuantity(1);
        line->setUnitPrice(5800.50);
        line->setVatRate(0.081);
        line->setInvoice(invoice);
        invoice->setNetTotal(5800.50);
        invoice->setVatTotal(469.84);
        invoice->setGrossTotal(6270.34);

        auto* expense = view().insert<Expense>();
        expense->setDocumentKindRaw(QStringLiteral("invoice"));
        expense->setInvoiceDate(today);
        expense->setDueDate(today.addingDays(10));
        expense->setCurrencyCode(QStringLiteral("CHF"));
        expense->setSellerName(QStringLiteral("Papeterie Zürich"));
        EXPECT_TRUE(expense->applyVATLines({ ExpenseVATLine { 0.081, 220.17, 17.83 } }).ok());
        expense->setPaymentStatusRaw(QStringLiteral("open"));
        expense->setReviewedAt(today);
        ASSERT_TRUE(view().saveIfChanged().ok());

        // A new process writes euro until it has read the active company.
        CurrencyStore::setActiveCompanyCountry(std::nullopt);
    }

    void TearDown() override
    {
        m_app.reset();
        ShellTest::TearDown();
        CurrencyStore::setActiveCompanyCountry(std::nullopt);
    }

    std::unique_ptr<TallwickApp> m_app;
};

KPICardView* card(DashboardView* dashboard, const QString& title)
{
    for (KPICardView* card : dashboard->figureCards()) {
        if (card->title() == title)
            return card;
    }
    return nullptr;
}

TEST_F(DashboardFirstShow, ASwissCompanysFirstDashboardIsInFrancs)
{
    m_app = std::make_unique<TallwickApp>([this] { return services(); });
    m_app->openMainWindow();
    ASSERT_EQ(m_app->windows().windows().size(), 1);
    AppWindow* window = m_app->windows().windows().first();
    ContentView* content = static_cast<MainWindowRoot&>(window->root()).contentView();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return content->hasAppeared(); }));
    SidebarView& sidebar = content->sidebar();
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return sidebar.screen() && sidebar.screen()->findChild<DashboardView*>(); }));
    DashboardView* dashboard = sidebar.screen()->findChild<DashboardView*>();

    // The open expense is in the company's own currency: in the sum, and no hint on a missing amount.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dashboard->metrics().openPayables == 238.00; }))
        << "open expenses read as " << dashboard->metrics().openPayables << " with "
        << dashboard->metrics().unconvertedExpenseCount << " unconverted";
    EXPECT_EQ(dashboard->metrics().unconvertedExpenseCount, 0);
    // The figures read in euro before the company was known go with their page.
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return dashboard->findChild<QWidget*>(QStringLiteral("conversionHint")) == nullptr; }));

    KPICardView* outstanding = card(dashboard, QStringLiteral("Ausstehend"));
    ASSERT_NE(outstanding, nullptr);
    EXPECT_EQ(outstanding->value(), CurrencyStore::format(6270.34, Currency::chf));
    EXPECT_TRUE(outstanding->value().startsWith(QStringLiteral("CHF"))) << qPrintable(outstanding->value());
    KPICardView* open = card(dashboard, QStringLiteral("Offene Ausgaben"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->value(), CurrencyStore::format(238.00, Currency::chf));
    ASSERT_EQ(dashboard->openExpenseRows().size(), 1);
    EXPECT_EQ(dashboard->openExpenseRows().first()->amount(), CurrencyStore::format(238.00, Currency::chf));
    for (const QLabel* label : dashboard->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("€"))) << qPrintable(label->text());

    const QString folder = QStringLiteral(TALLWICK_PNG_DIR "/reports-screens");
    QDir().mkpath(folder);
    // Taken once the figures' cards have laid out and painted, at each of the window's sizes.
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(window, folder, QStringLiteral("dashboard-first-show-swiss")),
        testing::IsEmpty());
}

} // namespace
