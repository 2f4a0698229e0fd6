// The reports screen ("Auswertung"): for one period of the active company what came in and went
// out, on the payment or the document basis, gross or net, with the difference, the input tax, hints,
// the planned recurring invoices, the monthly chart, the expenses by category and the way into the
// export for the tax adviser. It computes nothing itself: the builder and the forecast count with
// the period's accounting scope.
#pragma once

#include "reports/AccountingScope.h"
#include "reports/BackgroundReport.h"
#include "reports/FinancialReport.h"
#include "reports/PlannedRecurringInvoice.h"
#include "reports/ReportPeriod.h"

#include "store/Date.h"
#include "tax/CompanyCountry.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ActiveCompany;
class CardContainer;
class CompanyFetchRequest;
class DateBinding;
class Expense;
class Invoice;
class ObjectContext;
class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class RecurringInvoice;
class ReportCategoryRow;
class ReportFigureRow;
class ReportListView;
class RevenueChartView;
class SegmentedPicker;
class UserDefaults;

class ReportView : public QWidget
{
    Q_OBJECT

public:
    static constexpr char dateBasisKey[] = "report.dateBasis";
    static constexpr char showsTaxByRateKey[] = "report.showsTaxByRate";
    static constexpr char showNetAmountsKey[] = "dashboard.showNetAmounts";

    using Builder = BackgroundReport::Builder;
    using Forecaster = BackgroundReport::Forecaster;

    struct Services
    {
        ObjectContext& viewContext;
        ActiveCompany& activeCompany;
        UserDefaults& defaults;
        Builder build;
        Forecaster forecast;
        std::function<Date()> now = &Date::now;
        // From this many invoices and expenses of the company together, the report is counted off the
        // interface thread and shown once it is ready.
        int backgroundFrom = 5000;
    };

    struct Navigation
    {
        std::function<void(Invoice*)> openInvoice;
        std::function<void(Expense*)> openExpense;
        std::function<void(RecurringInvoice*)> openTemplate;
        // The export for the tax adviser over the period's interval; `close` ends it.
        std::function<void(std::pair<Date, Date> interval, std::function<void()> close)> presentExport;
    };

    ReportView(Services services, ReportGranularity granularity, QWidget* parent = nullptr);
    ~ReportView() override;

    void setNavigation(Navigation navigation) { m_navigation = std::move(navigation); }

    // ---- State ------------------------------------------------------------------------------------
    const ReportPeriod& period() const { return m_period; }
    void setPeriod(const ReportPeriod& period);
    // The granularity picker's choice, with the switching rules of the period.
    void chooseGranularity(ReportGranularity granularity);
    void stepPeriod(int periods);
    ReportDateBasis basis() const;
    AccountingScope scope() const;
    const FinancialReport& report() const { return m_report; }
    const PlannedRecurringInvoice::Forecast& forecast() const { return m_forecast; }
    int revision() const { return m_revision; }
    bool showingExport() const { return m_showingExport; }

    // ---- Parts, for the tests ---------------------------------------------------------------------
    SegmentedPicker* granularityPicker() const { return m_granularity; }
    SegmentedPicker* amountMode() const { return m_amountMode; }
    SegmentedPicker* basisPicker() const { return m_basis; }
    QToolButton* previousButton() const { return m_previous; }
    QToolButton* nextButton() const { return m_next; }
    QLabel* periodLabel() const { return m_periodLabel; }
    QWidget* dateRange() const { return m_dateRange; }
    ReportFigureRow* incomeRow() const { return m_incomeRow; }
    ReportFigureRow* expenseRow() const { return m_expenseRow; }
    QLabel* difference() const { return m_difference; }
    QPushButton* inputTaxButton() const { return m_inputTaxButton; }
    QList<QLabel*> inputTaxRates() const { return m_rateLines; }
    QList<QLabel*> hints() const { return m_hints; }
    QList<QLabel*> notes() const { return m_notes; }
    CardContainer* plannedCard() const { return m_plannedCard; }
    ReportFigureRow* plannedRow() const { return m_plannedRow; }
    RevenueChartView* chart() const { return m_chart; }
    QList<ReportCategoryRow*> categoryRows() const { return m_categoryRows; }
    QPushButton* exportButton() const { return m_exportButton; }
    // The list pushed over the report, when one is.
    ReportListView* pushedList() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void scheduleRender();
    void render();
    // Builds the page from the report counted last.
    void showReport();
    // A large company's changes that its report counts: the counting runs again.
    void followChangesInBackground();
    QWidget* makeControls();
    QWidget* makePeriodCard(bool net);
    QWidget* makePlannedCard(bool net);
    QWidget* makeCategories(bool net);
    QWidget* makeExportCard();
    void push(ReportListView* list);
    void pop();
    void openExport();
    QString currencyCode() const;

    Services m_services;
    Navigation m_navigation;
    // The counted documents in the view context; none while the report is counted in the background.
    CompanyFetchRequest* m_invoices = nullptr;
    CompanyFetchRequest* m_expenses = nullptr;
    std::unique_ptr<BackgroundReport> m_background;
    // Something the report counts changed while it was being counted.
    bool m_countAgain = false;
    // The forecast's templates and drafts; none while the report is counted in the background, which
    // counts the forecast with it.
    CompanyFetchRequest* m_templates = nullptr;
    CompanyFetchRequest* m_drafts = nullptr;
    ReportPeriod m_period;
    FinancialReport m_report;
    PlannedRecurringInvoice::Forecast m_forecast;
    int m_revision = 0;
    bool m_renderScheduled = false;
    bool m_showingExport = false;
    bool m_compact = false;

    QStackedWidget* m_pages;
    QWidget* m_reportPage;
    QVBoxLayout* m_pageColumn;
    class QHBoxLayout* m_pageRow;
    QWidget* m_body = nullptr;
    DateBinding* m_customStart;
    DateBinding* m_customEnd;
    SegmentedPicker* m_granularity = nullptr;
    SegmentedPicker* m_amountMode = nullptr;
    SegmentedPicker* m_basis = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QLabel* m_periodLabel = nullptr;
    QWidget* m_dateRange = nullptr;
    ReportFigureRow* m_incomeRow = nullptr;
    ReportFigureRow* m_expenseRow = nullptr;
    QLabel* m_difference = nullptr;
    QPushButton* m_inputTaxButton = nullptr;
    QList<QLabel*> m_rateLines;
    QList<QLabel*> m_hints;
    QList<QLabel*> m_notes;
    CardContainer* m_plannedCard = nullptr;
    ReportFigureRow* m_plannedRow = nullptr;
    RevenueChartView* m_chart = nullptr;
    QList<ReportCategoryRow*> m_categoryRows;
    QPushButton* m_exportButton = nullptr;
};
