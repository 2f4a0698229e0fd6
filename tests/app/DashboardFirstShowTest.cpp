// The first dashboard after a start, read through the application's own wiring over a stored Swiss
// company: its figures are in francs from the first showing, not only after leaving and coming back.
#include "LayoutCheck.h"
#include "ShellFixture.h"

#include "app/SidebarView.h"
#include "numbering/DocumentNumbering.h"
#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"
#include "numbering/issuing/DocumentIssuer.h"
#include "receipts/CounterStoreMonitor.h"
#include "receipts/views/CounterStoreFullBanner.h"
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
#include <QScopeGuard>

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

// The dashboard of the application's first main window once it has appeared; null when it never did.
DashboardView* firstDashboard(TallwickApp& app, AppWindow*& window)
{
    app.openMainWindow();
    if (app.windows().windows().size() != 1)
        return nullptr;
    window = app.windows().windows().first();
    ContentView* content = static_cast<MainWindowRoot&>(window->root()).contentView();
    if (!TestSupport::waitUntil([&] { return content->hasAppeared(); }))
        return nullptr;
    SidebarView& sidebar = content->sidebar();
    if (!TestSupport::waitUntil([&] { return sidebar.screen() && sidebar.screen()->findChild<DashboardView*>(); }))
        return nullptr;
    return sidebar.screen()->findChild<DashboardView*>();
}

TEST_F(DashboardFirstShow, ASwissCompanysFirstDashboardIsInFrancs)
{
    m_app = std::make_unique<TallwickApp>([this] { return services(); });
    AppWindow* window = nullptr;
    DashboardView* dashboard = firstDashboard(*m_app, window);
    ASSERT_NE(dashboard, nullptr);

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

// A number claim that the shared number store refuses for its full storage reaches the dashboard
// through the reporting the application wires at its start: the banner stands first on the page.
TEST_F(DashboardFirstShow, ANumberStoreThatIsFullShowsTheStorageBannerFirstOnTheDashboard)
{
    m_app = std::make_unique<TallwickApp>([this] { return services(); });
    const auto restore = qScopeGuard([] { CounterStoreMonitor::shared().clearStorageFull(); });
    AppWindow* window = nullptr;
    DashboardView* dashboard = firstDashboard(*m_app, window);
    ASSERT_NE(dashboard, nullptr);
    auto* banner = dashboard->findChild<CounterStoreFullBanner*>();
    ASSERT_NE(banner, nullptr) << "the dashboard holds the banner, hidden while the store has room";
    EXPECT_FALSE(banner->isVisible());

    auto store = std::make_shared<MemoryCounterStore>();
    store->setStorageFull(true);
    const DocumentIssuer issuer(DocumentNumbering(view()), std::make_shared<CasNumberAuthority>(store, 3));
    std::optional<std::optional<qint64>> answer;
    issuer.claimNumber(QStringLiteral("invoice"), 2027, [&](std::optional<qint64> number) { answer = number; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(*answer) << "no number from a full store";
    EXPECT_TRUE(CounterStoreMonitor::shared().isStorageFull());

    ASSERT_TRUE(TestSupport::waitUntil([&] { return banner->isVisible(); }));
    const QWidget* frame = dashboard->findChild<QWidget*>(QStringLiteral("storageBannerFrame"));
    ASSERT_NE(frame, nullptr);
    for (const KPICardView* figures : dashboard->figureCards())
        EXPECT_LT(frame->mapTo(dashboard, QPoint()).y(), figures->mapTo(dashboard, QPoint()).y())
            << "the banner stands above the figures";
    const QString folder = QStringLiteral(TALLWICK_PNG_DIR "/reports-screens");
    QDir().mkpath(folder);
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(window, folder, QStringLiteral("dashboard-storage-full")), testing::IsEmpty());
}

} // namespace
