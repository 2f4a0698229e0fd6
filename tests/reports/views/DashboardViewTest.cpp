// The dashboard offscreen: an empty and a busy company, the grid's columns, the sections and their
// limits, the amount mode, duplicate reports, the capture route, and figures that follow a payment
// booked in another window but not a repaint. Pictures land in the build folder.
#include "CapturedLog.h"
#include "DashboardOracle.h"
#include "LayoutCheck.h"
#include "MenuPicture.h"
#include "ReportsTestSupport.h"

#include "reports/DashboardShareComputation.h"
#include "reports/DashboardShareMarker.h"
#include "reports/DashboardShares.h"
#include "reports/views/DashboardView.h"
#include "reports/views/RecentDocumentRow.h"
#include "reports/views/KPICardView.h"
#include "reports/views/RecurringDuplicateBanner.h"
#include "reports/views/ReportStyle.h"
#include "reports/views/RevenueChartView.h"

#include "company/ActiveCompany.h"
#include "model/AdditionalCompany.h"
#include "company/views/OtherCompaniesBanner.h"
#include "expenses/ExpenseNoticeTexts.h"
#include "expenses/views/ExpenseReviewBanner.h"
#include "ui/views/StyledLabel.h"
#include "store/UserDefaults.h"
#include "tax/CurrencyStore.h"
#include "ui/AppFontScale.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SegmentedPicker.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <condition_variable>
#include <mutex>

namespace {

class DashboardViewTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        m_active = std::make_unique<ActiveCompany>(defaults());
    }

    void TearDown() override
    {
        m_view.reset();
        m_active.reset();
        ReportsTest::TearDown();
    }

    // The program's store keeps the shares from its start, before any window shows.
    DashboardView& show(int width = 1100, int height = 800)
    {
        DashboardShares::install(*view().store());
        m_view = std::make_unique<DashboardView>(DashboardView::Services { view(), *m_active, defaults(), [this] { return m_now; } });
        m_view->resize(width, height);
        m_view->show();
        LayoutCheck::settle(m_view.get());
        return *m_view;
    }

    // A dashboard that computes missing shares off the interface thread whatever the company's size,
    // shown without waiting for it.
    DashboardView& showComputingOffThread(std::function<void()> afterShareBatch = {})
    {
        DashboardShares::install(*view().store());
        DashboardView::Services services { view(), *m_active, defaults(), [this] { return m_now; } };
        services.sharesOffThreadFrom = 1;
        services.afterShareBatch = std::move(afterShareBatch);
        m_view = std::make_unique<DashboardView>(services);
        m_view->resize(1100, 800);
        m_view->show();
        return *m_view;
    }

    // What the screen shows of the records.
    struct Shown
    {
        DashboardMetrics metrics;
        QStringList cards;
        qsizetype expenseRows;
        qsizetype invoiceRows;
        QString showAll;
        QString invoiceCount;
        qsizetype duplicates;
        bool reviewBanner;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const
    {
        return Shown { m_view->metrics(), cardTitles(), m_view->openExpenseRows().size(), m_view->invoiceRows().size(),
            m_view->showAllLink()->text(), m_view->invoiceCount()->text(), m_view->duplicateBanners().size(),
            m_view->reviewBanner() != nullptr };
    }

    // What a dashboard that reads on the interface thread shows at once; the screen is closed again.
    Shown shownAtOnce()
    {
        show();
        const Shown content = shown();
        m_view.reset();
        return content;
    }

    void savePicture(const QString& name)
    {
        const QString folder = QStringLiteral(TALLWICK_PNG_DIR "/reports-screens");
        QDir().mkpath(folder);
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(m_view.get(), folder, name + QStringLiteral(".png")), testing::IsEmpty());
    }

    QStringList cardTitles() const
    {
        QStringList titles;
        for (const KPICardView* card : m_view->figureCards())
            titles.append(card->title());
        return titles;
    }

    KPICardView* card(const QString& title) const
    {
        for (KPICardView* card : m_view->figureCards()) {
            if (card->title() == title)
                return card;
        }
        return nullptr;
    }

    // Invoices with payments this month and earlier, open expenses, one unconverted, a partly paid
    // invoice and a recurring template that produced one period twice.
    // A store of this version keeps the shares of every save; one of an earlier version has none.
    enum class Written { keepingShares, byAnEarlierVersion };
    void fillBusyCompany(Written written = Written::keepingShares)
    {
        if (written == Written::keepingShares)
            DashboardShares::install(*view().store());
        for (int i = 0; i < 9; ++i) {
            Invoice* paid = invoice(100 + i * 10, 0.19, QStringLiteral("paid"), at(2026, 3 - i % 3, 2 + i));
            pay(paid, paid->grossTotal(), at(2026, 3 - i % 3, 3 + i));
        }
        Invoice* partial = invoice(100, 0, QStringLiteral("sent"), at(2026, 3, 10));
        partial->setDueDate(at(2026, 4, 10));
        pay(partial, 40, at(2026, 3, 12));
        auto* recurring = view().insert<RecurringInvoice>();
        recurring->setName(QStringLiteral("Wartungsvertrag"));
        for (int i = 0; i < 2; ++i) {
            Invoice* twin = invoice(50, 0, QStringLiteral("draft"), at(2026, 3, 1));
            twin->setRecurringInvoice(recurring);
            twin->setServicePeriodStart(at(2026, 3, 1));
            twin->setCreatedAt(at(2026, 3, 1, 8 + i));
        }
        for (int i = 0; i < 6; ++i) {
            Expense* open = expense(50 + i, at(2026, 2, 1 + i));
            open->setDueDate(at(2026, 3, 10 + i));
            open->setSellerName(QStringLiteral("Lieferant %1").arg(i + 1));
            open->setReviewedAt(at(2026, 2, 2));
        }
        Expense* paid = expense(238, at(2026, 3, 1), at(2026, 3, 5));
        paid->setSellerName(QStringLiteral("Bürobedarf Klein"));
        paid->setReviewedAt(at(2026, 3, 2));
        Expense* dollars = expense(80, at(2026, 3, 2));
        dollars->setCurrencyCode(QStringLiteral("USD"));
        dollars->setReviewedAt(at(2026, 3, 2));
        defaults().setValue(QLatin1String(RecurringDuplicate::reportingStartKey), at(2026, 1, 1).toDateTime());
        ASSERT_SAVED(view());
        if (written == Written::keepingShares)
            ASSERT_TRUE(DashboardShareComputation::completeOnOwnContext(*view().store(), CompanyScope::main()).ok());
    }

    // A bank transfer booked on the invoice in another window's context and saved there.
    void payInAnotherWindow(Invoice& invoice, double amount, const Date& date)
    {
        saveInAnotherContext(controller(), invoice, [amount, date](ObjectContext& context, ManagedObject& record) {
            auto* payment = context.insert<InvoicePayment>();
            payment->setKindRaw(QStringLiteral("payment"));
            payment->setAmount(amount);
            payment->setDate(date);
            payment->setMethodRaw(QStringLiteral("bankTransfer"));
            payment->setInvoice(ManagedObject::as<Invoice>(&record));
        });
    }

    template <typename T> QList<T*> all(const Predicate& condition)
    {
        FetchRequest request(T::entityDescription());
        request.where(condition);
        return view().fetch<T>(request).value();
    }

    // The figures computed in full from the records of the main company in the view context.
    DashboardMetrics fullComputation(bool net = false)
    {
        const CompanyScope main = CompanyScope::main();
        DashboardMetrics::Inputs inputs;
        inputs.paidInvoices = all<Invoice>(main.predicate(QStringLiteral("companyID"), DashboardMetrics::paidInvoicesPredicate()));
        inputs.outstandingInvoices
            = all<Invoice>(main.predicate(QStringLiteral("companyID"), DashboardMetrics::outstandingInvoicesPredicate()));
        inputs.expenses = all<Expense>(main.predicate(QStringLiteral("companyID"), DashboardMetrics::expensesPredicate()));
        inputs.openQuoteCount = int(all<Quote>(main.predicate(QStringLiteral("companyID"), DashboardMetrics::openQuotesPredicate())).size());
        inputs.net = net;
        inputs.now = m_now;
        return DashboardOracle::compute(inputs);
    }

    Date m_now = at(2026, 3, 18, 10);
    std::unique_ptr<ActiveCompany> m_active;
    std::unique_ptr<DashboardView> m_view;
};

TEST_F(DashboardViewTest, EmptyCompanyShowsFourCardsNoChartAndTheEmptyInvoiceState)
{
    DashboardView& dashboard = show();
    EXPECT_EQ(cardTitles(), (QStringList { QStringLiteral("Umsatz (Monat)"), QStringLiteral("Umsatz (Jahr)"),
                                QStringLiteral("Ausstehend"), QStringLiteral("Offene Angebote") }));
    EXPECT_EQ(dashboard.kpiColumns(), 2);
    EXPECT_EQ(dashboard.chart(), nullptr);
    ASSERT_NE(dashboard.emptyInvoices(), nullptr);
    EXPECT_TRUE(dashboard.emptyInvoices()->findChildren<QAbstractButton*>().isEmpty())
        << "the dashboard's empty invoice state has no action, so it shows no button";
    EXPECT_EQ(dashboard.invoiceCount(), nullptr);
    EXPECT_TRUE(dashboard.openExpenseRows().isEmpty());
    EXPECT_EQ(dashboard.reviewBanner(), nullptr);
    EXPECT_EQ(dashboard.greeting(), QStringLiteral("Guten Morgen"));
    // Placed though hidden: nothing turns the banner on yet.
    ASSERT_NE(dashboard.otherCompaniesBanner(), nullptr);
    EXPECT_FALSE(dashboard.otherCompaniesBanner()->isShown());
    savePicture(QStringLiteral("dashboard-empty"));
}

TEST_F(DashboardViewTest, TheCaptureMenuOpensInThePickersLookUnderItsButton)
{
    DashboardView& dashboard = show();
    QToolButton* capture = dashboard.captureMenuButton();
    QMenu* menu = capture->menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(MenuPicture::hasPickerLook(menu));
    ASSERT_TRUE(MenuPicture::openUnder(menu, capture, true));
    QDir().mkpath(QStringLiteral(TALLWICK_PNG_DIR "/reports-screens"));
    EXPECT_TRUE(MenuPicture::of(&dashboard, { menu }).save(QStringLiteral(TALLWICK_PNG_DIR "/reports-screens/dashboard-capture-menu.png")));
    menu->close();

    // The entries of the expense list's menu, worded and ordered alike, each leading where it says.
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->isSeparator() ? QStringLiteral("—") : action->text());
    EXPECT_EQ(entries, (QStringList { QStringLiteral("Datei wählen …"), QStringLiteral("Foto wählen …"), QStringLiteral("—"),
                           QStringLiteral("Ohne Datei erfassen") }));
    QStringList calls;
    DashboardView::Navigation navigation;
    navigation.choosePhotos = [&calls] { calls << QStringLiteral("photos"); };
    navigation.captureManually = [&calls] { calls << QStringLiteral("manual"); };
    dashboard.setNavigation(std::move(navigation));
    menu->findChild<QAction*>(QStringLiteral("photos"))->trigger();
    menu->findChild<QAction*>(QStringLiteral("manual"))->trigger();
    EXPECT_EQ(calls, (QStringList { QStringLiteral("photos"), QStringLiteral("manual") }));
    EXPECT_EQ(dashboard.filePicker(), nullptr);
    menu->findChild<QAction*>(QStringLiteral("files"))->trigger();
    ASSERT_NE(dashboard.filePicker(), nullptr);
    dashboard.filePicker()->reject();
}

TEST_F(DashboardViewTest, BusyCompanyShowsEveryCardTheLimitsAndTheHints)
{
    fillBusyCompany();
    DashboardView& dashboard = show();
    EXPECT_EQ(dashboard.figureCards().size(), 8);
    EXPECT_EQ(dashboard.kpiColumns(), 4);
    ASSERT_NE(dashboard.chart(), nullptr);
    EXPECT_EQ(dashboard.chart()->title(), QStringLiteral("Einnahmen und Ausgaben"));
    EXPECT_EQ(dashboard.chart()->points().size(), 6);

    EXPECT_EQ(dashboard.openExpenseRows().size(), 5);
    ASSERT_NE(dashboard.showAllLink(), nullptr);
    EXPECT_TRUE(dashboard.showAllLink()->text().contains(QStringLiteral("Alle 7 anzeigen")));
    {
        // The link reads as a plain button: its letters in the accent colour, with no underline
        // beneath them.
        const QImage link = dashboard.showAllLink()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor accent = DesignTokens::accent();
        // Small letters are never inked fully: a pixel of the accent's hue counts.
        const auto isAccent = [&accent](QRgb pixel) {
            const QColor colour(pixel);
            const int apart = std::abs(colour.hslHue() - accent.hslHue());
            return colour.hslSaturationF() > 0.25 && std::min(apart, 360 - apart) <= 10;
        };
        int accentPixels = 0;
        int longestRun = 0;
        for (int y = 0; y < link.height(); ++y) {
            int run = 0;
            for (int x = 0; x < link.width(); ++x) {
                const bool inked = isAccent(link.pixel(x, y));
                accentPixels += inked ? 1 : 0;
                run = inked ? run + 1 : 0;
                longestRun = std::max(longestRun, run);
            }
        }
        EXPECT_GT(accentPixels, 20);
        EXPECT_LT(longestRun, link.width() / 3);
    }
    // 9 paid, 1 partial and 2 drafts of the template.
    EXPECT_EQ(dashboard.invoiceRows().size(), 10);
    EXPECT_EQ(dashboard.invoiceCount()->text(), QStringLiteral("12 gesamt"));

    ASSERT_NE(dashboard.conversionHint(), nullptr);
    EXPECT_TRUE(dashboard.conversionHint()->text().contains(QStringLiteral("1 Ausgabe ohne Betrag in EUR")));
    EXPECT_EQ(dashboard.gridBottomSpacing(), 10);
    ASSERT_EQ(dashboard.duplicateBanners().size(), 1);
    EXPECT_EQ(dashboard.duplicateBanners()[0]->chips().size(), 2);

    bool foundPartial = false;
    for (const RecentDocumentRow* row : dashboard.invoiceRows()) {
        if (row->status() == QStringLiteral("Teilweise bezahlt")) {
            foundPartial = true;
            EXPECT_TRUE(row->subtitle().endsWith(QStringLiteral("Restbetrag: ") + CurrencyStore::format(60)));
        }
    }
    EXPECT_TRUE(foundPartial);
    EXPECT_EQ(card(QStringLiteral("Offene Ausgaben"))->detail(), QStringLiteral("6 überfällig"));
    savePicture(QStringLiteral("dashboard-busy"));
}

TEST_F(DashboardViewTest, GridHasFourColumnsFromSevenHundredTwentyPointsOnly)
{
    fillBusyCompany();
    DashboardView& dashboard = show(1100);
    EXPECT_EQ(dashboard.kpiColumns(), 4);
    // The grid is the window less the scroll bar and 2 × 24 points of padding.
    dashboard.resize(740, 800);
    LayoutCheck::settle(&dashboard);
    EXPECT_EQ(dashboard.kpiColumns(), 2);
    const int computed = dashboard.computations();
    dashboard.resize(1100, 800);
    LayoutCheck::settle(&dashboard);
    EXPECT_EQ(dashboard.kpiColumns(), 4);
    EXPECT_EQ(dashboard.computations(), computed);
    dashboard.resize(620, 900);
    LayoutCheck::settle(&dashboard);
    dashboard.grab().save(QStringLiteral(TALLWICK_PNG_DIR "/reports-screens/dashboard-narrow.png"));
    EXPECT_EQ(dashboard.kpiColumns(), 2);
}

TEST_F(DashboardViewTest, FiguresOfOneRowStandOnOneLineInOneSizeOnCardsOfEqualWidth)
{
    // The busy company has a two-line title ("Einnahmen minus Ausgaben (Jahr)"), a detail line
    // ("6 überfällig") and values of different lengths in its rows.
    fillBusyCompany();
    DashboardView& dashboard = show(1100);
    for (const int width : { 1100, 800, 620, 480 }) {
        dashboard.resize(width, 900);
        LayoutCheck::settle(&dashboard);
        QMap<int, QList<KPICardView*>> rows;
        for (KPICardView* card : dashboard.figureCards())
            rows[card->y()].append(card);
        ASSERT_EQ(rows.size(), 8 / dashboard.kpiColumns()) << width;
        for (const QList<KPICardView*>& row : std::as_const(rows)) {
            const KPICardView* first = row.first();
            for (const KPICardView* card : row) {
                const QString which = QStringLiteral("%1 at %2").arg(card->title()).arg(width);
                EXPECT_LE(std::abs(card->width() - first->width()), 1) << which.toStdString();
                EXPECT_DOUBLE_EQ(card->valuePointSize(), first->valuePointSize()) << which.toStdString();
                EXPECT_NEAR(card->y() + card->valueBaseline(), first->y() + first->valueBaseline(), 0.5) << which.toStdString();
            }
        }
    }
}

TEST_F(DashboardViewTest, ANarrowDashboardTakesCompactCardsAndWithLargerTextStackedRows)
{
    fillBusyCompany();
    DashboardView& dashboard = show(1100);
    const auto compactCards = [&dashboard] {
        int count = 0;
        for (const KPICardView* card : dashboard.figureCards())
            count += card->isCompact() ? 1 : 0;
        return count;
    };
    const auto stackedRows = [&dashboard] {
        int count = 0;
        for (const RecentDocumentRow* row : dashboard.invoiceRows() + dashboard.openExpenseRows())
            count += row->isStacked() ? 1 : 0;
        return count;
    };
    EXPECT_EQ(compactCards(), 0);
    dashboard.resize(ReportStyle::compactWidth - 40, 900);
    LayoutCheck::settle(&dashboard);
    EXPECT_EQ(compactCards(), 8);
    EXPECT_EQ(stackedRows(), 0);
    AppFontScale::shared().setFactor(1.3);
    LayoutCheck::settle(&dashboard);
    EXPECT_EQ(stackedRows(), 15);
    dashboard.grab().save(QStringLiteral(TALLWICK_PNG_DIR "/reports-screens/dashboard-compact-large-text.png"));
    EXPECT_THAT(LayoutCheck::problems(&dashboard), testing::IsEmpty());
    // A wide window keeps the regular rows at any text size.
    dashboard.resize(1100, 900);
    LayoutCheck::settle(&dashboard);
    EXPECT_EQ(compactCards(), 0);
    EXPECT_EQ(stackedRows(), 0);
    AppFontScale::shared().setFactor(1.0);
}

TEST_F(DashboardViewTest, NetModeChangesTheCurrencyCardsButNotTheQuoteCount)
{
    Invoice* document = invoice(100, 0.19, QStringLiteral("paid"), at(2026, 3, 2));
    pay(document, 119, at(2026, 3, 3));
    auto* quote = view().insert<Quote>();
    quote->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    DashboardView& dashboard = show();
    EXPECT_EQ(card(QStringLiteral("Umsatz (Monat)"))->value(), CurrencyStore::format(119));
    EXPECT_EQ(card(QStringLiteral("Offene Angebote"))->value(), QStringLiteral("1"));
    dashboard.amountMode()->segment(1)->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return card(QStringLiteral("Umsatz (Monat)"))->value() == CurrencyStore::format(100); }));
    EXPECT_EQ(card(QStringLiteral("Offene Angebote"))->value(), QStringLiteral("1"));
    EXPECT_TRUE(defaults().boolValue(QLatin1String(DashboardView::showNetAmountsKey)));
}

TEST_F(DashboardViewTest, PaymentBookedInAnotherWindowChangesTheFiguresButARepaintDoesNot)
{
    Invoice* document = invoice(100, 0, QStringLiteral("sent"), at(2026, 3, 2));
    document->setDueDate(at(2026, 4, 2));
    ASSERT_SAVED(view());
    DashboardView& dashboard = show();
    EXPECT_EQ(dashboard.metrics().revenueThisMonth, 0);
    EXPECT_EQ(cents(dashboard.metrics().outstandingReceivables), 10000);
    const int computed = dashboard.computations();
    dashboard.update();
    dashboard.repaint();
    TestSupport::deliverQueued();
    EXPECT_EQ(dashboard.computations(), computed);

    payInAnotherWindow(*document, 30, at(2026, 3, 10));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return cents(dashboard.metrics().revenueThisMonth) == 3000; }));
    EXPECT_EQ(cents(dashboard.metrics().outstandingReceivables), 7000);
}

TEST_F(DashboardViewTest, DismissingADuplicateStoresItAndRemovesTheBanner)
{
    fillBusyCompany();
    DashboardView& dashboard = show();
    ASSERT_EQ(dashboard.duplicateBanners().size(), 1);
    dashboard.duplicateBanners()[0]->dismissButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dashboard.duplicateBanners().isEmpty(); }));
    EXPECT_EQ(RecurringDuplicate::dismissed(defaults()).size(), 1);
}

TEST_F(DashboardViewTest, CaptureRouteOpensTheFilePickerAfterTheDelay)
{
    DashboardView& dashboard = show();
    EXPECT_TRUE(dashboard.requestCapture());
    TestSupport::deliverQueued();
    EXPECT_EQ(dashboard.filePicker(), nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dashboard.filePicker() != nullptr; }, 2000));
    EXPECT_TRUE(dashboard.filePicker()->isVisible());
    dashboard.filePicker()->reject();
}

TEST_F(DashboardViewTest, CardsOpenTheReportOfTheirPeriod)
{
    Expense* cost = expense(10, at(2026, 3, 1), at(2026, 3, 2));
    Q_UNUSED(cost);
    ASSERT_SAVED(view());
    DashboardView& dashboard = show();
    QList<ReportGranularity> opened;
    std::optional<ExpenseListFilter> expenseFilter;
    DashboardView::Navigation navigation;
    navigation.openReport = [&](ReportGranularity granularity) { opened.append(granularity); };
    navigation.openExpenseList = [&](const ExpenseListFilter& filter) { expenseFilter = filter; };
    dashboard.setNavigation(navigation);
    card(QStringLiteral("Umsatz (Monat)"))->click();
    card(QStringLiteral("Ausgaben (Jahr)"))->click();
    card(QStringLiteral("Einnahmen minus Ausgaben (Jahr)"))->click();
    card(QStringLiteral("Offene Ausgaben"))->click();
    card(QStringLiteral("Ausstehend"))->click();
    EXPECT_EQ(opened, (QList<ReportGranularity> { ReportGranularity::month, ReportGranularity::year, ReportGranularity::year }));
    ASSERT_TRUE(expenseFilter);
    EXPECT_EQ(expenseFilter->status, ExpenseStatusFilter::open);
    EXPECT_EQ(expenseFilter->period, ExpensePeriod::all);
}

} // namespace

// Once the company's shares exist the window reads them on its own context, at once, however many
// records it has: the figures from the shares with its unsaved changes on top, and the lists.
TEST_F(DashboardViewTest, OnceTheSharesExistTheWindowReadsThemHereAtOnce)
{
    fillBusyCompany();
    const Shown atOnce = shownAtOnce();
    showComputingOffThread();
    EXPECT_FALSE(m_view->isReading());
    EXPECT_EQ(m_view->computations(), 1);
    EXPECT_EQ(m_view->readingsFromRecords(), 0);
    EXPECT_EQ(shown(), atOnce);
    EXPECT_EQ(m_view->metrics(), fullComputation());

    // A payment saved in another window is read again here.
    Invoice* open = view().fetchFirst<Invoice>(
        Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("sent"))));
    ASSERT_NE(open, nullptr);
    const double before = m_view->metrics().revenueThisMonth;
    payInAnotherWindow(*open, 20, at(2026, 3, 15));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return cents(m_view->metrics().revenueThisMonth) == cents(before + 20); }));
    EXPECT_FALSE(m_view->isReading());

    // Unsaved changes of this window count at once.
    const int computed = m_view->computations();
    Invoice* unsaved = invoice(500, 0, QStringLiteral("sent"), at(2026, 3, 16));
    unsaved->setDueDate(at(2026, 4, 16));
    const double outstanding = m_view->metrics().outstandingReceivables;
    m_view->refresh();
    EXPECT_FALSE(m_view->isReading());
    EXPECT_EQ(m_view->computations(), computed + 1);
    EXPECT_EQ(cents(m_view->metrics().outstandingReceivables), cents(outstanding + 500));
    EXPECT_EQ(m_view->metrics(), fullComputation());
    view().rollback();
}

// After the first reading the figures follow each saved change, here or in another window, and a
// new amount mode.
TEST_F(DashboardViewTest, FiguresFollowSavedChangesHereAndElsewhere)
{
    fillBusyCompany();
    show();
    EXPECT_EQ(m_view->computations(), 1);
    const DashboardMetrics before = m_view->metrics();

    Invoice* open = view().fetchFirst<Invoice>(
        Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("sent"))));
    ASSERT_NE(open, nullptr);
    pay(open, 20, at(2026, 3, 15));
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return cents(m_view->metrics().revenueThisMonth) == cents(before.revenueThisMonth + 20); }));
    EXPECT_EQ(cents(m_view->metrics().outstandingReceivables), cents(before.outstandingReceivables - 20));
    Expense* cost = view().fetchFirst<Expense>(
        Expense::fetchRequest().where(Predicate::equal(QStringLiteral("sellerName"), QStringLiteral("Lieferant 1"))));
    ASSERT_NE(cost, nullptr);
    saveInAnotherContext(controller(), *cost, [](ObjectContext& context, ManagedObject& record) { context.deleteObject(&record); });
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !m_view->isReading() && cents(m_view->metrics().openPayables) == cents(before.openPayables - 50); }));
    // What the screen shows equals the figures computed in full.
    EXPECT_EQ(m_view->metrics(), fullComputation());

    defaults().setValue(QLatin1String(DashboardView::showNetAmountsKey), true);
    const DashboardMetrics net = fullComputation(true);
    ASSERT_NE(net, fullComputation());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_view->isReading() && m_view->metrics() == net; }));
}

// A window that holds unsaved changes while the shares are computed off the interface thread for a
// store written before they were kept: the figures computed from the saved records come first, and
// once the shares are there the screen shows them with the window's changes on top, as a full
// computation of the window's own context gives them.
TEST_F(DashboardViewTest, UnsavedChangesCountOnceTheSharesAreComputedOffTheInterfaceThread)
{
    fillBusyCompany(Written::byAnEarlierVersion);
    const DashboardMetrics stored = fullComputation();

    Invoice* added = invoice(400, 0.19, QStringLiteral("paid"), at(2026, 3, 11));
    pay(added, 476, at(2026, 3, 12));
    Invoice* partial = view().fetchFirst<Invoice>(
        Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("sent"))));
    ASSERT_NE(partial, nullptr);
    ASSERT_EQ(partial->payments().size(), 1);
    view().deleteObject(partial->payments().value(0));
    Expense* cost = view().fetchFirst<Expense>(
        Expense::fetchRequest().where(Predicate::equal(QStringLiteral("sellerName"), QStringLiteral("Lieferant 1"))));
    ASSERT_NE(cost, nullptr);
    view().deleteObject(cost);
    Expense* office = view().fetchFirst<Expense>(
        Expense::fetchRequest().where(Predicate::equal(QStringLiteral("sellerName"), QStringLiteral("Bürobedarf Klein"))));
    ASSERT_NE(office, nullptr);
    ASSERT_TRUE(office->applyVATLines({ ExpenseVATLine { 0.19, 300, 57 } }).ok());
    expense(99, at(2026, 3, 14))->setReviewedAt(at(2026, 3, 14));
    ASSERT_TRUE(view().hasChanges());
    // Told of before the screen comes, the changes ask for no second reading.
    view().processPendingChanges();
    TestSupport::deliverQueued();

    showComputingOffThread();
    EXPECT_TRUE(m_view->isReading());
    EXPECT_TRUE(m_view->figureCards().isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_view->isReading() && m_view->computations() >= 2; }));
    EXPECT_EQ(m_view->computations(), 2);
    EXPECT_EQ(m_view->readingsFromRecords(), 1);
    EXPECT_TRUE(DashboardShareMarker::areComplete(view(), CompanyScope::main(), CompanyCountry::germany).valueOr(false));
    Shown offThread = shown();
    savePicture(QStringLiteral("dashboard-unsaved"));
    const DashboardMetrics expected = fullComputation();
    EXPECT_EQ(m_view->metrics(), expected);
    // Each of the changes moved the figures away from the stored ones.
    EXPECT_EQ(cents(m_view->metrics().revenueThisMonth), cents(stored.revenueThisMonth + 476 - 40));
    EXPECT_EQ(cents(m_view->metrics().outstandingReceivables), cents(stored.outstandingReceivables + 40));
    EXPECT_EQ(cents(m_view->metrics().expensesThisMonth), cents(stored.expensesThisMonth - 238 + 357));
    EXPECT_EQ(cents(m_view->metrics().openPayables), cents(stored.openPayables - 50 + 99));

    // From here on the figures follow the changes, saved or not.
    pay(partial, 10, at(2026, 3, 17));
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_view->isReading() && m_view->metrics() != expected; }));
    EXPECT_EQ(m_view->metrics(), fullComputation());
    // A dashboard that reads here shows what the one off the interface thread showed before the save.
    offThread.metrics = fullComputation();
    EXPECT_EQ(shownAtOnce(), offThread);
}

// An edit in this window while the shares of a store of an earlier version are being computed
// spoils nothing: the reading from the records takes the stored records, and once the shares are
// there the edit counts on top of them; asking again meanwhile starts no second computation.
TEST_F(DashboardViewTest, AnEditDuringTheComputationCountsOnceTheSharesAreThere)
{
    fillBusyCompany(Written::byAnEarlierVersion);
    showComputingOffThread();
    ASSERT_TRUE(m_view->isReading());
    Invoice* added = invoice(400, 0.19, QStringLiteral("paid"), at(2026, 3, 11));
    pay(added, 476, at(2026, 3, 12));
    view().processPendingChanges();
    m_view->refresh();
    ASSERT_TRUE(m_view->isReading());
    const DashboardMetrics expected = fullComputation();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_view->isReading() && m_view->computations() >= 2; }));
    EXPECT_EQ(m_view->computations(), 2);
    EXPECT_EQ(m_view->readingsFromRecords(), 1);
    EXPECT_EQ(m_view->metrics(), expected);
    TestSupport::deliverQueued();
    EXPECT_FALSE(m_view->isReading());
    EXPECT_EQ(m_view->metrics(), expected);
    view().rollback();
}

namespace {

// Holds the computation of the shares after its first batch until it is let go; it lets go when it
// goes, so that a failed test never leaves the computation waiting.
class BatchGate
{
public:
    ~BatchGate() { open(); }
    std::function<void()> hold()
    {
        return [state = m_state] {
            std::unique_lock lock(state->mutex);
            state->held = true;
            state->changed.wait(lock, [&] { return state->open; });
        };
    }
    bool isHeld() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->held;
    }
    void open()
    {
        {
            std::lock_guard lock(m_state->mutex);
            m_state->open = true;
        }
        m_state->changed.notify_all();
    }

private:
    struct State
    {
        mutable std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        bool open = false;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace

// While the shares of a store of an earlier version are being computed, every save moves the
// figures shown: an expense marked paid here (its record not reached by the computation yet) and a
// payment booked in another window (on an invoice whose rows it has written), each to the figures
// of a full computation; once the shares are complete they stay there.
TEST_F(DashboardViewTest, EverySaveDuringTheComputationMovesTheFiguresShown)
{
    fillBusyCompany(Written::byAnEarlierVersion);
    BatchGate gate;
    showComputingOffThread(gate.hold());
    // The invoices' batch is written, the expenses' not yet.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return gate.isHeld() && m_view->computations() >= 1; }));
    ASSERT_TRUE(m_view->isReading());
    const DashboardMetrics first = m_view->metrics();
    EXPECT_EQ(first, fullComputation());

    Expense* cost = view().fetchFirst<Expense>(
        Expense::fetchRequest().where(Predicate::equal(QStringLiteral("sellerName"), QStringLiteral("Lieferant 2"))));
    ASSERT_NE(cost, nullptr);
    cost->setPaymentStatusRaw(QStringLiteral("paid"));
    cost->setPaidDate(at(2026, 3, 17));
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return cents(m_view->metrics().openPayables) == cents(first.openPayables - 51); }));
    EXPECT_EQ(cents(m_view->metrics().expensesThisMonth), cents(first.expensesThisMonth + 51));
    EXPECT_EQ(m_view->metrics(), fullComputation());
    EXPECT_TRUE(gate.isHeld());

    Invoice* open = view().fetchFirst<Invoice>(
        Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("sent"))));
    ASSERT_NE(open, nullptr);
    const DashboardMetrics paidHere = m_view->metrics();
    payInAnotherWindow(*open, 20, at(2026, 3, 15));
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return cents(m_view->metrics().revenueThisMonth) == cents(paidHere.revenueThisMonth + 20); }));
    EXPECT_EQ(cents(m_view->metrics().outstandingReceivables), cents(paidHere.outstandingReceivables - 20));
    EXPECT_EQ(m_view->metrics(), fullComputation());
    EXPECT_FALSE(
        DashboardShareMarker::areComplete(view(), CompanyScope::main(), CompanyCountry::germany).valueOr(true));

    const DashboardMetrics during = m_view->metrics();
    gate.open();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_view->isReading(); }));
    EXPECT_TRUE(
        DashboardShareMarker::areComplete(view(), CompanyScope::main(), CompanyCountry::germany).valueOr(false));
    EXPECT_EQ(m_view->metrics(), during);
    EXPECT_EQ(m_view->metrics(), fullComputation());
}

// A store written before it kept the shares: the first reading computes the figures from the
// records, and then the shares are computed off the interface thread; the figures are summed from
// them from then on, saved changes and this window's unsaved ones alike, to the figures of a full
// computation.
TEST_F(DashboardViewTest, TheFiguresComeFromTheRecordsUntilTheSharesAreComputed)
{
    fillBusyCompany(Written::byAnEarlierVersion);
    EXPECT_FALSE(DashboardShareMarker::areComplete(view(), CompanyScope::main(), CompanyCountry::germany).valueOr(true));
    showComputingOffThread();
    EXPECT_TRUE(m_view->figureCards().isEmpty());
    // Shown before the shares are computed, which start only then.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_view->computations() >= 1; }));
    EXPECT_EQ(m_view->readingsFromRecords(), 1);
    EXPECT_FALSE(m_view->figureCards().isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_view->isReading(); }));
    EXPECT_EQ(m_view->computations(), 2);
    EXPECT_EQ(m_view->readingsFromRecords(), 1);
    EXPECT_TRUE(DashboardShareMarker::areComplete(view(), CompanyScope::main(), CompanyCountry::germany).valueOr(false));
    EXPECT_EQ(m_view->metrics(), fullComputation());

    Invoice* open = view().fetchFirst<Invoice>(
        Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("sent"))));
    ASSERT_NE(open, nullptr);
    const DashboardMetrics before = m_view->metrics();
    pay(open, 20, at(2026, 3, 15));
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !m_view->isReading() && cents(m_view->metrics().revenueThisMonth) == cents(before.revenueThisMonth + 20); }));
    EXPECT_EQ(m_view->metrics(), fullComputation());

    Invoice* unsaved = invoice(500, 0, QStringLiteral("sent"), at(2026, 3, 16));
    unsaved->setDueDate(at(2026, 4, 16));
    m_view->refresh();
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return !m_view->isReading() && cents(m_view->metrics().outstandingReceivables) == cents(before.outstandingReceivables - 20 + 500);
    }));
    EXPECT_EQ(m_view->metrics(), fullComputation());
    view().rollback();
}

// A store of an earlier version with two companies, opened by two windows one after the other, the
// first switching to the other company and back, the second with unsaved changes: the dashboard
// never asks a reading the store refuses, and each company ends with the figures of a full
// computation.
TEST_F(DashboardViewTest, NoReadingIsRefusedAtAStartWithTwoCompanies)
{
    fillBusyCompany(Written::byAnEarlierVersion);
    auto* other = view().insert<AdditionalCompany>();
    other->setCompanyName(QStringLiteral("Zweitfirma GmbH"));
    Invoice* theirs = invoice(250, 0.19, QStringLiteral("paid"), at(2026, 3, 3));
    theirs->setCompanyID(other->id());
    pay(theirs, 297.5, at(2026, 3, 6));
    ASSERT_SAVED(view());
    const CompanyScope second = CompanyScope::additional(other->id());
    const CapturedLog log({ QString(), QStringLiteral("[Dashboard]") });

    showComputingOffThread();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_view->isReading() && m_view->computations() >= 2; }));
    EXPECT_EQ(m_view->metrics(), fullComputation());
    m_active->setScope(second);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return !m_view->isReading() && cents(m_view->metrics().revenueThisMonth) == 29750;
    }));
    EXPECT_TRUE(DashboardShareMarker::areComplete(view(), second, CompanyCountry::germany).valueOr(false));
    m_active->setScope(CompanyScope::main());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_view->isReading() && m_view->metrics() == fullComputation(); }));
    m_view.reset();

    // A second window of another start, with an unsaved payment, on shares of the first.
    pay(view().fetchFirst<Invoice>(Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("statusRaw"), QStringLiteral("sent")))),
        5, at(2026, 3, 16));
    showComputingOffThread();
    EXPECT_FALSE(m_view->isReading());
    EXPECT_EQ(m_view->metrics(), fullComputation());
    EXPECT_EQ(CapturedLog::lines(), QStringList());
    view().rollback();
}

TEST_F(DashboardViewTest, TheStorageAndReviewBannersAreTheExpenseListsOwn)
{
    expense(120, at(2026, 3, 2));
    expense(80, at(2026, 3, 3));
    ASSERT_SAVED(view());
    DashboardView& dashboard = show();
    ExpenseReviewBanner* review = dashboard.reviewBanner();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->title()->text(), ExpenseHintTexts::reviewBannerTitle(2));
    QList<Expense*> reviewed;
    DashboardView::Navigation navigation;
    navigation.startReview = [&reviewed](const QList<Expense*>& expenses) { reviewed = expenses; };
    QPointer<QWidget> storage;
    navigation.storageBanner = [&storage](QWidget* parent) {
        storage = new QLabel(QStringLiteral("Nummernspeicher voll"), parent);
        storage->hide();
        return storage.data();
    };
    dashboard.setNavigation(std::move(navigation));
    ASSERT_NE(review->reviewButton(), nullptr);
    review->reviewButton()->click();
    EXPECT_EQ(reviewed.size(), 2);

    // The storage banner stands first, above every other banner, and takes its room only while shown.
    ASSERT_EQ(dashboard.storageBanner(), storage.data());
    QWidget* frame = storage->parentWidget();
    EXPECT_FALSE(frame->isVisibleTo(&dashboard));
    storage->show();
    LayoutCheck::settle(&dashboard);
    EXPECT_TRUE(frame->isVisibleTo(&dashboard));
    EXPECT_LT(frame->mapTo(&dashboard, QPoint()).y(), review->mapTo(&dashboard, QPoint()).y());
    savePicture(QStringLiteral("dashboard-banners"));
    storage->hide();
    EXPECT_FALSE(frame->isVisibleTo(&dashboard));
}
