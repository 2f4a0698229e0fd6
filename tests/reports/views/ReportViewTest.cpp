// The reports screen offscreen with reports made by hand: the controls and their switching rules,
// the period card with difference, input tax, hints and notes, the planned card, the chart and the
// categories under their conditions, the lists behind the rows, the export, and figures that follow a
// payment booked in another window. Pictures land in the build folder.
#include "LayoutCheck.h"
#include "ReportsTestSupport.h"

#include "reports/views/ReportCategoryRow.h"
#include "reports/views/ReportFigureRow.h"
#include "reports/views/ReportListView.h"
#include "reports/views/ReportView.h"
#include "reports/views/RevenueChartView.h"

#include "company/ActiveCompany.h"
#include "company/ExpenseCategory.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "store/UserDefaults.h"
#include "ui/views/CardContainer.h"
#include "ui/views/SegmentedPicker.h"
#include "ui/views/SymbolIcon.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// Holds what the screen is built from: a clock, a hand-made report and a forecast. show() hands
// these to the screen through callbacks that read them at each build, so a test can change a
// member and have it appear with the next build; counted() uses the real calculation instead.
class ReportViewTest : public ReportsTest
{
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // The company is made from the defaults of the base fixture, so the base has to be set up
        // first.
        m_active = std::make_unique<ActiveCompany>(defaults());
    }

    void TearDown() override
    {
        // The reverse of the order of creation: the screen works with the company and with
        // callbacks into this fixture, and both depend on the base fixture's context and defaults,
        // so the screen goes first.
        m_view.reset();
        m_active.reset();
        ReportsTest::TearDown();
    }

    // The hand-made report: income from the scope's entries of the given invoices, the rest as set.
    ReportView& show(ReportGranularity granularity, int width = 1100)
    {
        ReportView::Services services { view(), *m_active, defaults(),
            [this](const QList<Invoice*>& invoices, const QList<Expense*>&, const AccountingScope& scope, const QString&,
                CompanyCountry country) {
                ++m_builds;
                // Kept so that tests can check which period and basis the screen really asked for,
                // not only what its controls say.
                m_lastScope = scope;
                // Works on a copy. Adding the income to m_report itself would count it again with
                // every build.
                FinancialReport report = m_report;
                for (Invoice* invoice : invoices) {
                    // The scope decides which entries of an invoice count. An invoice partly paid
                    // in the period adds just that part, and one without entries there adds
                    // nothing and is not listed either.
                    const QList<AccountingScope::IncomeEntry> entries = scope.incomeEntries(*invoice, country);
                    for (const AccountingScope::IncomeEntry& entry : entries) {
                        report.incomeGross += entry.gross;
                        report.incomeNet += entry.net;
                    }
                    if (!entries.isEmpty())
                        report.invoices.append(invoice);
                }
                return report;
            },
            [this](const QList<RecurringInvoice*>&, const QList<Invoice*>&, const AccountingScope&, CompanyCountry) {
                // Returned whatever the period is, so a test can see what the screen itself does
                // with a forecast for a past period.
                return m_forecast;
            },
            [this] { return m_now; } };
        // Replaces the screen of an earlier call, so references returned before must not be used
        // afterwards.
        m_view = std::make_unique<ReportView>(services, granularity);
        m_view->resize(width, 900);
        m_view->show();
        LayoutCheck::settle(m_view.get());
        return *m_view;
    }

    // The screen as the application builds it, with the real builder; from `backgroundFrom` documents
    // on, counted in the background.
    std::unique_ptr<ReportView> counted(ReportGranularity granularity, int backgroundFrom)
    {
        // The last value is the number of documents from which the count moves to the background;
        // show() leaves it at its default.
        ReportView::Services services { view(), *m_active, defaults(), &FinancialReport::build,
            &PlannedRecurringInvoice::forecast, [this] { return m_now; }, backgroundFrom };
        auto screen = std::make_unique<ReportView>(services, granularity);
        screen->resize(1100, 900);
        // Returned without waiting, as a count in the background may still be running; the caller
        // waits for the rows it needs. The caller also owns the screen, which therefore goes
        // before TearDown takes the company away.
        screen->show();
        return screen;
    }

    void savePicture(const QString& name)
    {
        const QString folder = QStringLiteral(TALLWICK_PNG_DIR "/reports-screens");
        QDir().mkpath(folder);
        // Checks the layout and saves pictures at the window sizes of the layout check. It works
        // on m_view, so show() must have been called first.
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(m_view.get(), folder, name + QStringLiteral(".png")), testing::IsEmpty());
    }

    static FinancialReport::CategoryRow category(std::optional<QString> key, double gross, double netCost, int count)
    {
        FinancialReport::CategoryRow row;
        row.key = std::move(key);
        // The amounts stand in the order gross, input tax, net. The tax is the rest: 952 gross
        // with 800 net leaves 152.
        row.amounts = { gross, gross - netCost, netCost };
        // Null entries only give the row its count. fillExpenses() puts real expenses in their
        // place before a screen is shown, since the rows open the list behind them.
        for (int i = 0; i < count; ++i)
            row.expenses.append(nullptr);
        return row;
    }

    // Expenses of 1,190.00 gross with 190.00 input tax in two categories, one not reviewed, and two
    // expenses in US dollars without an amount in the base currency: listed without a category, counted
    // as receipts, in no sum. All paid in March 2026, the month of today.
    void fillExpenses()
    {
        // 952 is 800 plus 19 per cent and 238 is 200 plus 19 per cent. Together they make the
        // totals set below: 1190 gross, 190 tax and 1000 net.
        Expense* rent = expense(952, at(2026, 3, 1), at(2026, 3, 2));
        rent->setCategoryKey(QStringLiteral("rent"));
        Expense* software = expense(238, at(2026, 3, 10), at(2026, 3, 12));
        software->setCategoryKey(QStringLiteral("software"));
        QList<Expense*> unconverted;
        for (int i = 0; i < 2; ++i) {
            Expense* foreign = expense(1000, at(2026, 3, 15), at(2026, 3, 16));
            foreign->setCurrencyCode(QStringLiteral("USD"));
            // Confirms the assumption this data rests on: a dollar expense without a converted
            // amount has no value in euros, so it can be counted but not added up.
            EXPECT_FALSE(foreign->amounts(QStringLiteral("EUR")).has_value());
            unconverted.append(foreign);
        }
        ASSERT_SAVED(view());
        // All four expenses are listed although only two have a share in the totals, which is why
        // the screen shows 4 receipts beside 1,190.00.
        m_report.expenses = { rent, software, unconverted[0], unconverted[1] };
        m_report.expenseTotals = { 1190, 190, 1000 };
        m_report.toReviewCount = 1;
        m_report.unconvertedCount = 2;
        FinancialReport::CategoryRow rentRow = category(QStringLiteral("rent"), 952, 800, 1);
        rentRow.expenses = { rent };
        FinancialReport::CategoryRow softwareRow = category(QStringLiteral("software"), 238, 200, 1);
        softwareRow.expenses = { software };
        FinancialReport::CategoryRow uncategorised = category(std::nullopt, 0, 0, 0);
        uncategorised.expenses = unconverted;
        // Deliberately in the wrong order, with the uncategorised row first and the smaller amount
        // before the larger. The callback passes the list on unchanged, so the order seen on the
        // screen is the screen's own work.
        m_report.categories = { uncategorised, softwareRow, rentRow };
    }

    // The screen takes this as the present moment, so the tests do not depend on the real date.
    // Month, quarter and year therefore open on March 2026, Q1 2026 and 2026.
    Date m_now = at(2026, 3, 18, 10);
    // Read at each build; a change made while a screen is open appears only when something makes
    // it build again, such as a step to another period.
    FinancialReport m_report;
    PlannedRecurringInvoice::Forecast m_forecast;
    int m_builds = 0;
    AccountingScope m_lastScope;
    std::unique_ptr<ActiveCompany> m_active;
    std::unique_ptr<ReportView> m_view;
};

TEST_F(ReportViewTest, MonthShowsItsFiguresWithoutChartAndANegativeDifferenceInRed)
{
    fillExpenses();
    Invoice* document = invoice(500, 0.19, QStringLiteral("paid"), at(2026, 3, 1));
    // The payment covers the full 595 of the invoice and falls in March. Against expenses of 1190
    // the difference is 595 - 1190 = -595.
    pay(document, 595, at(2026, 3, 4));
    ASSERT_SAVED(view());
    // A month's point is provided, so the missing chart below is due to the granularity and not to
    // a lack of data.
    m_report.months = { { at(2026, 3, 1, 0), 595, 500, 1190, 1000 } };
    ReportView& report = show(ReportGranularity::month);
    EXPECT_EQ(report.periodLabel()->text(), QStringLiteral("März 2026"));
    EXPECT_EQ(report.incomeRow()->subtitle(), QStringLiteral("1 Rechnung"));
    EXPECT_EQ(report.expenseRow()->subtitle(), QStringLiteral("4 Belege"));
    EXPECT_TRUE(report.expenseRow()->amount().contains(QStringLiteral("1.190,00")));
    EXPECT_EQ(report.chart(), nullptr);
    EXPECT_TRUE(report.difference()->text().contains(QStringLiteral("595,00")));
    // Locales differ in their minus sign, so both the hyphen and the real minus character are
    // accepted.
    EXPECT_TRUE(report.difference()->text().startsWith(QLatin1Char('-')) || report.difference()->text().contains(QChar(0x2212)));
    EXPECT_EQ(static_cast<StyledLabel*>(report.difference())->color(), DesignTokens::red());
    // fillExpenses() left two counts above zero, one expense to review and two unconverted ones,
    // and each count gives one hint however large it is.
    EXPECT_EQ(report.hints().size(), 2);
    ASSERT_EQ(report.notes().size(), 1);
    EXPECT_EQ(report.notes()[0]->text(), LocalizedStrings::text(QStringLiteral("report.note.gross")));
    // Nothing is stored for the basis in this test, so this is the value a new user starts with.
    EXPECT_EQ(report.scope().basis, ReportDateBasis::payment);
    savePicture(QStringLiteral("report-month"));
}

TEST_F(ReportViewTest, InputTaxStaysCollapsedUntilExpandedAndTheChoicePersists)
{
    fillExpenses();
    ReportView& report = show(ReportGranularity::month);
    ASSERT_NE(report.inputTaxButton(), nullptr);
    // While collapsed, the rates are not on the screen at all, rather than built and hidden.
    EXPECT_TRUE(report.inputTaxRates().isEmpty());
    // The theme's chevron says open or closed; the title is the plain text.
    const auto showsChevron = [&](const char* symbol) {
        // An icon cannot be asked for its symbol's name, so the drawn pixels are compared with a
        // fresh drawing of the expected symbol at the same size and colour.
        const QImage drawn = report.inputTaxButton()->icon().pixmap(16).toImage();
        return drawn == SymbolIcon::icon(QString::fromLatin1(symbol), DesignTokens::secondary()).pixmap(16).toImage();
    };
    EXPECT_EQ(report.inputTaxButton()->text(), LocalizedStrings::text(QStringLiteral("report.inputTax")));
    EXPECT_TRUE(showsChevron("chevron.right"));
    report.inputTaxButton()->click();
    // The screen may rebuild its cards later than the click, so the test waits and asks for the
    // button and the rates anew each time instead of keeping pointers to them.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !report.inputTaxRates().isEmpty(); }));
    EXPECT_EQ(report.inputTaxRates()[0]->text(), QStringLiteral("19 %"));
    EXPECT_TRUE(showsChevron("chevron.down"));
    EXPECT_FALSE(showsChevron("chevron.right"));
    // The choice is written to the defaults with the click, not when the screen closes.
    EXPECT_TRUE(defaults().boolValue(QLatin1String(ReportView::showsTaxByRateKey)));

    // The new value reaches the screen through the build that the step back starts. Without input
    // tax there is nothing to expand, so the button goes although the stored choice is still open.
    m_report.expenseTotals.inputTax = 0;
    report.stepPeriod(-1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return report.inputTaxButton() == nullptr; }));
}

TEST_F(ReportViewTest, FlatRateNoteOnlyInNetMode)
{
    // The flag is set from the start, yet just one note shows at first: in gross mode the flat
    // rate is not mentioned.
    m_report.includesAgriculturalFlatRate = true;
    ReportView& report = show(ReportGranularity::month);
    EXPECT_EQ(report.notes().size(), 1);
    // Segment 1 is the net mode. Its note replaces the one for gross, and the flat-rate note
    // follows it.
    report.amountMode()->segment(1)->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return report.notes().size() == 2; }));
    EXPECT_EQ(report.notes()[0]->text(), LocalizedStrings::text(QStringLiteral("report.note.net")));
    EXPECT_EQ(report.notes()[1]->text(), LocalizedStrings::text(QStringLiteral("report.note.flatRate")));
}

TEST_F(ReportViewTest, QuarterShowsTheChartAndCategoriesWithTheUncategorisedLast)
{
    fillExpenses();
    // The two payments of 1190 and 595 add up to the 1785 expected for the quarter. The points set
    // below repeat them by month, because the callback does not work out the months itself.
    pay(invoice(1000, 0.19, QStringLiteral("paid"), at(2026, 1, 5)), 1190, at(2026, 1, 20));
    pay(invoice(500, 0.19, QStringLiteral("paid"), at(2026, 2, 3)), 595, at(2026, 2, 10));
    ASSERT_SAVED(view());
    m_report.months = { { at(2026, 1, 1, 0), 1190, 1000, 0, 0 }, { at(2026, 2, 1, 0), 595, 500, 0, 0 },
        { at(2026, 3, 1, 0), 0, 0, 1190, 1000 } };
    ReportView& report = show(ReportGranularity::quarter);
    // The figures agree with the chart and the categories on the same screen.
    EXPECT_TRUE(report.incomeRow()->amount().contains(QStringLiteral("1.785,00")));
    EXPECT_EQ(report.incomeRow()->subtitle(), QStringLiteral("2 Rechnungen"));
    EXPECT_TRUE(report.expenseRow()->amount().contains(QStringLiteral("1.190,00")));
    EXPECT_EQ(report.periodLabel()->text(), QStringLiteral("Q1 2026"));
    ASSERT_NE(report.chart(), nullptr);
    EXPECT_EQ(report.chart()->points().size(), 3);
    EXPECT_EQ(report.chart()->subtitle(), QStringLiteral("Q1 2026"));
    const QList<ReportCategoryRow*> rows = report.categoryRows();
    ASSERT_EQ(rows.size(), 3);
    // Rent comes first as the larger amount, and the row without a category is last although it
    // came first in the report.
    EXPECT_EQ(rows[0]->name(), ExpenseCategory(ExpenseCategory::rent).localizedName());
    EXPECT_EQ(rows[2]->name(), QStringLiteral("Ohne Kategorie"));
    // 952 of 1,190 gross; the expenses without an amount in the base currency add nothing.
    EXPECT_EQ(rows[0]->percentText(), QStringLiteral("80\u00A0%"));
    EXPECT_TRUE(rows[2]->amountText().contains(QStringLiteral("0,00")));
    // Adding the two dollar expenses at face value would show 2.000 here.
    EXPECT_FALSE(rows[2]->amountText().contains(QStringLiteral("2.000")));
    EXPECT_EQ(rows[2]->countText(), QStringLiteral("2 Belege"));
    EXPECT_EQ(rows[0]->countText(), QStringLiteral("1 Beleg"));
    // "2 Belege" is wider than "1 Beleg": the bars still end at one place.
    for (const ReportCategoryRow* row : rows)
        EXPECT_EQ(row->barTrack().right(), rows[0]->barTrack().right()) << row->name().toStdString();
    savePicture(QStringLiteral("report-quarter"));

    // A quarter that has not begun has no chart.
    report.stepPeriod(1);
    // The label is checked for null first, since it may be missing while the cards are being
    // rebuilt.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return report.periodLabel() && report.periodLabel()->text() == QStringLiteral("Q2 2026"); }));
    // The callback still returns three months of points, so the chart is left out because Q2
    // starts after the present date of 18 March.
    EXPECT_EQ(report.chart(), nullptr);
}

TEST_F(ReportViewTest, CategoryRowOpensItsExpensesAndDeletedOnesLeaveThePlaceholder)
{
    fillExpenses();
    ReportView& report = show(ReportGranularity::quarter);
    ASSERT_EQ(report.categoryRows().size(), 3);
    // Row 1 is software, after rent in the sorted order, with a single expense behind it.
    report.categoryRows()[1]->click();
    ReportListView* list = report.pushedList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->rows().size(), 1);
    list->backButton()->click();
    EXPECT_EQ(report.pushedList(), nullptr);

    // The report keeps its entries for the deleted expenses, so the list has to leave them out
    // itself when it opens and show its placeholder instead of empty rows.
    for (Expense* expense : m_report.expenses) {
        view().deleteObject(expense);
    }
    report.expenseRow()->click();
    ASSERT_NE(report.pushedList(), nullptr);
    EXPECT_TRUE(report.pushedList()->rows().isEmpty());
    EXPECT_NE(report.pushedList()->emptyState(), nullptr);
}

TEST_F(ReportViewTest, CustomRangeStartsAsTheQuarterShownAndReturnsToToday)
{
    ReportView& report = show(ReportGranularity::quarter);
    // Segment 3 is the custom range and segment 0 the month.
    report.granularityPicker()->segment(3)->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return report.dateRange() != nullptr; }));
    // The end is the first moment after the period, so 1 April at midnight still means a range up
    // to and including 31 March.
    EXPECT_EQ(report.period().interval(), std::make_pair(at(2026, 1, 1, 0), at(2026, 4, 1, 0)));
    EXPECT_EQ(report.previousButton(), nullptr);
    // The range must also reach the calculation, not just the controls.
    EXPECT_EQ(m_lastScope.start, at(2026, 1, 1, 0));
    EXPECT_EQ(m_lastScope.end, at(2026, 4, 1, 0));
    savePicture(QStringLiteral("report-custom"));

    ReportPeriod future = report.period();
    // Moves the end of the range far beyond the present date. Going back to months must then show
    // the current month and not the one in which the range ended.
    future.customEnd = at(2026, 12, 31);
    report.setPeriod(future);
    report.granularityPicker()->segment(0)->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return report.periodLabel() && report.previousButton(); }));
    EXPECT_EQ(report.period().anchor, m_now);
}

TEST_F(ReportViewTest, BasisIsStoredAndAnyOtherTextMeansPayment)
{
    // Stored before the screen is made, and not one of the values the screen writes itself. It
    // must be read as payment, the same as no value.
    defaults().setValue(QLatin1String(ReportView::dateBasisKey), QStringLiteral("Rechnung"));
    ReportView& report = show(ReportGranularity::year);
    EXPECT_EQ(m_lastScope.basis, ReportDateBasis::payment);
    EXPECT_EQ(report.basisPicker()->currentIndex(), 0);
    report.basisPicker()->segment(1)->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_lastScope.basis == ReportDateBasis::document; }));
    // The stored text is a fixed key, not the label of the segment, so it does not change with the
    // language.
    EXPECT_EQ(defaults().stringValue(QLatin1String(ReportView::dateBasisKey)), QStringLiteral("document"));
}

TEST_F(ReportViewTest, NextIsDisabledFiveYearsAheadAndPreviousNeverIs)
{
    ReportView& report = show(ReportGranularity::year);
    EXPECT_TRUE(report.nextButton()->isEnabled());
    // Four steps from 2026 lead to 2030, still within the limit. The fifth reaches 2031, and there
    // the button has to switch off.
    for (int i = 0; i < 4; ++i)
        report.stepPeriod(1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return report.periodLabel() && report.periodLabel()->text() == QStringLiteral("2030"); }));
    EXPECT_TRUE(report.nextButton()->isEnabled());
    report.nextButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return report.periodLabel()->text() == QStringLiteral("2031"); }));
    EXPECT_FALSE(report.nextButton()->isEnabled());
    EXPECT_TRUE(report.previousButton()->isEnabled());
}

TEST_F(ReportViewTest, PlannedCardWithTemplatesButNoPlannedInvoiceShowsZeroAndAnEmptyList)
{
    // The flag is set while the forecast holds no items: there are active templates, but none of
    // them falls due in the period.
    m_forecast.hasUpcomingTemplates = true;
    ReportView& report = show(ReportGranularity::year);
    ASSERT_NE(report.plannedCard(), nullptr);
    EXPECT_EQ(report.plannedRow()->subtitle(), QStringLiteral("0 Rechnungen"));
    EXPECT_TRUE(report.plannedRow()->amount().contains(QStringLiteral("0,00")));
    report.plannedRow()->click();
    ASSERT_NE(report.pushedList(), nullptr);
    // Even with nothing planned the row can be opened, and it leads to the placeholder.
    EXPECT_NE(report.pushedList()->emptyState(), nullptr);

    // A past period gets no planned card from the template flag alone.
    report.pushedList()->backButton()->click();
    report.stepPeriod(-1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return report.periodLabel() && report.periodLabel()->text() == QStringLiteral("2025"); }));
    // The callback still reports upcoming templates for 2025, so it is the screen that leaves the
    // card out for a past period.
    EXPECT_EQ(report.plannedCard(), nullptr);
}

TEST_F(ReportViewTest, PaymentBookedInAnotherWindowUpdatesTheIncomeAtOnce)
{
    // Sent but not paid, and by payment date it therefore adds no income until the booking below.
    Invoice* document = invoice(100, 0, QStringLiteral("sent"), at(2026, 3, 2));
    ASSERT_SAVED(view());
    ReportView& report = show(ReportGranularity::month);
    EXPECT_EQ(report.report().incomeGross, 0);
    const int revision = report.revision();
    // The callback gets the invoice as the other context knows it. The payment must be linked to
    // that record and not to `document`, which belongs to the window's context.
    saveInAnotherContext(controller(), *document, [](ObjectContext& context, ManagedObject& record) {
        auto* payment = context.insert<InvoicePayment>();
        payment->setKindRaw(QStringLiteral("payment"));
        payment->setAmount(40);
        payment->setDate(at(2026, 3, 10));
        payment->setMethodRaw(QStringLiteral("bankTransfer"));
        payment->setInvoice(ManagedObject::as<Invoice>(&record));
    });
    // Compared in whole cents, so that a rounding difference in the floating-point sum cannot make
    // the wait fail. 40.00 is 4000.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return cents(report.report().incomeGross) == 4000; }));
    // The higher revision shows that the screen built again by itself; nothing in the test asked
    // it to.
    EXPECT_GT(report.revision(), revision);
    EXPECT_TRUE(report.incomeRow()->amount().contains(QStringLiteral("40,00")));
}

TEST_F(ReportViewTest, ALargeCompanysReportIsCountedInTheBackgroundAndShowsWhatACountAtOnceShows)
{
    // Each month gets different amounts, so a figure that lands in the wrong month or is counted
    // twice changes the totals. The invoices are paid only in part: 119 gross with 50 paid in
    // January, for example.
    for (int month = 1; month <= 3; ++month) {
        Invoice* document = invoice(100 * month, 0.19, QStringLiteral("sent"), at(2026, month, 2));
        pay(document, 50 * month, at(2026, month, 20));
        expense(119 * month, at(2026, month, 5), at(2026, month, 6))->setCategoryKey(QStringLiteral("software"));
    }
    // Neither paid nor given a category, so the two counts also have to agree on an expense that
    // is incomplete.
    expense(59.5, at(2026, 2, 8));
    // A monthly template still to generate in the quarter, and a draft it generated.
    auto* recurring = view().insert<RecurringInvoice>();
    recurring->setName(QStringLiteral("Wartung"));
    recurring->setClient(view().insert<Client>());
    recurring->setIntervalRaw(QStringLiteral("monthly"));
    recurring->setStartDate(at(2025, 10, 1));
    // After the present date of 18 March but before the quarter ends, so the template still has an
    // invoice to come in the period shown.
    recurring->setNextGenerationDate(at(2026, 3, 25));
    recurring->setIsActive(true);
    RecurringLineItemTemplate line;
    line.id = QUuid::createUuid();
    line.position = 1;
    line.name = QStringLiteral("Wartung");
    line.quantity = 1;
    line.unitPrice = 100;
    line.vatRate = 0.19;
    recurring->setLineItemTemplates({ line });
    Invoice* generated = invoice(100, 0.19, QStringLiteral("draft"), at(2026, 3, 1));
    generated->setRecurringInvoice(recurring);
    ASSERT_SAVED(view());
    // The threshold lies far above the few documents of this test, so this screen counts at once
    // and provides the expected result. The other one starts its background count from a single
    // document.
    std::unique_ptr<ReportView> atOnce = counted(ReportGranularity::quarter, 1'000'000);
    std::unique_ptr<ReportView> inBackground = counted(ReportGranularity::quarter, 1);
    // The income row does not exist until the first background count has arrived.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return inBackground->incomeRow() != nullptr; }));
    EXPECT_EQ(inBackground->report(), atOnce->report());
    // Guards the comparison above: two empty reports would be equal as well.
    EXPECT_FALSE(inBackground->report().invoices.isEmpty());
    EXPECT_FALSE(inBackground->report().categories.isEmpty());
    // The lists behind the figures hold the objects of the window's own context.
    for (Invoice* document : inBackground->report().invoices)
        EXPECT_EQ(document->managedObjectContext(), &view());
    EXPECT_EQ(inBackground->incomeRow()->amount(), atOnce->incomeRow()->amount());
    EXPECT_EQ(inBackground->expenseRow()->amount(), atOnce->expenseRow()->amount());
    // The forecast is counted with it, its template and draft those of the window's context.
    ASSERT_FALSE(atOnce->forecast().items.isEmpty());
    // Comparing the items covers more than the total, since different plans could add up to the
    // same sum.
    EXPECT_EQ(inBackground->forecast().items, atOnce->forecast().items);
    EXPECT_EQ(inBackground->forecast().grossTotal, atOnce->forecast().grossTotal);
    for (const PlannedRecurringInvoice& planned : inBackground->forecast().items)
        EXPECT_TRUE(planned.draft() == generated || planned.recurringTemplate() == recurring);
    ASSERT_NE(inBackground->plannedRow(), nullptr);
    EXPECT_EQ(inBackground->plannedRow()->amount(), atOnce->plannedRow()->amount());

    // A payment booked elsewhere and a period stepped back are counted again, and only the count of
    // the period shown is shown.
    Invoice* march = inBackground->report().invoices.first();
    // Changes the stored data while both screens are open. Each has to notice it and count again,
    // one of them in the background.
    saveInAnotherContext(controller(), *march, [](ObjectContext& context, ManagedObject& record) {
        auto* payment = context.insert<InvoicePayment>();
        payment->setKindRaw(QStringLiteral("payment"));
        payment->setAmount(30);
        payment->setDate(at(2026, 3, 25));
        payment->setMethodRaw(QStringLiteral("bankTransfer"));
        payment->setInvoice(ManagedObject::as<Invoice>(&record));
    });
    const double before = atOnce->report().incomeGross;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return atOnce->report().incomeGross != before; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return inBackground->report() == atOnce->report(); }));
    // Three changes of period follow each other without a pause, so counts for periods already
    // left may still be under way. Their results must not replace the one for the month finally
    // chosen.
    for (ReportView* screen : { inBackground.get(), atOnce.get() }) {
        screen->stepPeriod(-1);
        screen->stepPeriod(1);
        screen->chooseGranularity(ReportGranularity::month);
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // An empty list of months tells the month's report from the quarter's, so the wait cannot
        // end on the equal reports both screens had before the switch. The values streamed after
        // it appear only if the wait fails.
        return atOnce->report().months.isEmpty() && inBackground->report() == atOnce->report()
            && inBackground->periodLabel() && inBackground->periodLabel()->text() == atOnce->periodLabel()->text();
    })) << atOnce->report().months.size() << " " << (inBackground->report() == atOnce->report()) << " "
        << inBackground->report().incomeGross << " " << atOnce->report().incomeGross << " "
        << (inBackground->periodLabel() ? inBackground->periodLabel()->text().toStdString() : "-") << " "
        << (atOnce->periodLabel() ? atOnce->periodLabel()->text().toStdString() : "-");
    EXPECT_EQ(inBackground->incomeRow()->amount(), atOnce->incomeRow()->amount());
}

TEST_F(ReportViewTest, ExportOpensForThePeriodOnce)
{
    ReportView& report = show(ReportGranularity::quarter);
    std::optional<std::pair<Date, Date>> interval;
    std::function<void()> close;
    ReportView::Navigation navigation;
    // Stands in for the export window: it notes the period and keeps the closing callback instead
    // of calling it, so the export counts as open until the test closes it.
    navigation.presentExport = [&](std::pair<Date, Date> asked, std::function<void()> done) {
        interval = asked;
        close = std::move(done);
    };
    report.setNavigation(navigation);
    report.exportButton()->click();
    // Stops the test if the click did not ask for an export, because the interval is read and the
    // callback called below.
    ASSERT_TRUE(interval);
    EXPECT_EQ(*interval, std::make_pair(at(2026, 1, 1, 0), at(2026, 4, 1, 0)));
    EXPECT_TRUE(report.showingExport());
    close();
    // The screen learns that the export is over only through the callback it passed along.
    EXPECT_FALSE(report.showingExport());
}

} // namespace
