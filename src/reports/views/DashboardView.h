// The start screen of every window, for the active company: banners, the greeting with today's
// date and the gross/net switch, the figure cards, the hint on unconverted expenses, the six-month
// chart, the open expenses and the latest invoices, and the receipt capture menu. The figures are
// computed when the records or the settings change, never on a mere repaint.
#pragma once

#include "reports/DashboardFigures.h"
#include "reports/DashboardMetrics.h"
#include "reports/ReportPeriod.h"

#include "expenses/ExpenseListFilter.h"
#include "recurring/RecurringDuplicate.h"
#include "store/Date.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class ActiveCompany;
class BackgroundReading;
class RecentDocumentRow;
class KPICardView;
class Expense;
class ExpenseReviewBanner;
class Invoice;
class EntityDescription;
class ObjectContext;
class OtherCompaniesBanner;

class QGridLayout;
class QLabel;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class RecurringDuplicateBanner;
class RevenueChartView;
class SegmentedPicker;
class UserDefaults;

class DashboardView : public QWidget
{
    Q_OBJECT

public:
    static constexpr char showNetAmountsKey[] = "dashboard.showNetAmounts";
    static constexpr char showCancelledKey[] = "invoiceList.showCancelled";
    // The width of the figure grid from which four columns fit.
    static constexpr double fourColumnWidth = 720;
    static constexpr int captureDelayMs = 450;

    struct Services
    {
        ObjectContext& viewContext;
        ActiveCompany& activeCompany;
        UserDefaults& defaults;
        std::function<Date()> now = &Date::now;
        // A store of an earlier version has the company's shares computed once. With fewer
        // invoices and expenses than this, at once; from this many on, off the interface thread,
        // while the screen shows the figures computed from the records meanwhile.
        int sharesOffThreadFrom = 1000;
        // Runs on the computation's thread after each batch of the shares it saved (tests hold the
        // computation there to save beside it).
        std::function<void()> afterShareBatch = {};
    };

    // Where the screen leads; each host wires what exists in its window.
    struct Navigation
    {
        std::function<void(ReportGranularity)> openReport;
        std::function<void(Invoice*)> openInvoice;
        std::function<void(const ExpenseListFilter&)> openExpenseList;
        std::function<void(Expense*)> openExpense;
        // The review of the queued expenses, in queue order.
        std::function<void(const QList<Expense*>&)> startReview;
        // A new expense without file.
        std::function<void()> captureManually;
        // Files picked for the receipt inbox of this window.
        std::function<void(const QStringList&)> receiveFiles;
        // The photo picker, whose photos go to the receipt inbox of this window.
        std::function<void()> choosePhotos;
        // The banner that the number server's storage is full, as the expense list shows it; it
        // shows and hides itself.
        std::function<QWidget*(QWidget* parent)> storageBanner;
    };

    explicit DashboardView(Services services, QWidget* parent = nullptr);
    ~DashboardView() override;

    // Wires the destinations; the storage banner, when given, stands first from now on.
    void setNavigation(Navigation navigation);

    // ---- What it shows ----------------------------------------------------------------------------
    QString greeting() const;
    const DashboardMetrics& metrics() const { return m_metrics; }
    // How often the figures were read: once per change of the data or settings.
    int computations() const { return m_computations; }
    // Of them, those computed from the records while the company's shares were not complete.
    int readingsFromRecords() const { return m_readingsFromRecords; }
    // The one-time computation of the shares is under way, or the reading from the records before it.
    bool isReading() const;
    int kpiColumns() const { return m_columns; }
    QList<KPICardView*> figureCards() const { return m_cards; }
    RevenueChartView* chart() const { return m_chart; }
    QList<RecentDocumentRow*> openExpenseRows() const { return m_expenseRows; }
    QList<RecentDocumentRow*> invoiceRows() const { return m_invoiceRows; }
    QList<RecurringDuplicateBanner*> duplicateBanners() const { return m_duplicateBanners; }
    ExpenseReviewBanner* reviewBanner() const { return m_reviewBanner; }
    QWidget* storageBanner() const { return m_storageBanner; }
    QLabel* conversionHint() const { return m_conversionHint; }
    QLabel* showAllLink() const { return m_showAllLink; }
    QLabel* invoiceCount() const { return m_invoiceCount; }
    QWidget* emptyInvoices() const { return m_emptyInvoices; }
    OtherCompaniesBanner* otherCompaniesBanner() const { return m_otherCompanies; }
    SegmentedPicker* amountMode() const { return m_amountMode; }
    QToolButton* captureMenuButton() const { return m_captureButton; }
    QFileDialog* filePicker() const { return m_filePicker; }
    // The grid's bottom spacing: smaller while the conversion hint follows it.
    int gridBottomSpacing() const { return m_gridBottom; }

    // ---- Actions ----------------------------------------------------------------------------------
    // A capture routed from outside: the file picker opens after a short delay, once the window
    // has come forward.
    bool requestCapture();
    // The file picker at once; picked files go to the window's receipt inbox.
    void openFilePicker();
    void startReview(const QList<Expense*>& queue);
    void dismissDuplicate(const RecurringDuplicate& duplicate);
    // Computes the figures again at once (normally they follow changes on their own).
    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr qint64 mergedReadingIntervalMs = 1000;
    static const QList<const EntityDescription*>& readEntities();

    void scheduleRefresh();
    // What the store holds or what is asked of it changed: a reading from the records that did
    // not see it yet is made again.
    void readAgainFromStore();
    void rebuild();
    DashboardFigures::Request figuresRequest() const;
    // The company's shares are not complete: they are computed once, at once or off the interface
    // thread after a reading from the records.
    void computeShares(const DashboardFigures::Request& request);
    void readFromRecords(const DashboardFigures::Request& request);
    // Has the company's shares computed once off the interface thread, and reads again when done.
    void completeShares(const CompanyScope& scope);
    void showFigures(const DashboardFigures& figures, const DashboardFigures::Request& request);
    void showReading();
    void layoutGrid();
    void applySizeClass();
    bool isCompact() const;
    QWidget* makeHeader();
    QWidget* makeOpenExpenses(const QList<Expense*>& first, qsizetype count);
    QWidget* makeRecentInvoices(const QList<Invoice*>& first, qsizetype count);
    void replaceBody();

    Services m_services;
    Navigation m_navigation;
    // The reading from the records and the computation of the shares, on contexts of their own;
    // dropping one under way never waits for it.
    std::unique_ptr<BackgroundReading> m_reading;
    std::unique_ptr<BackgroundReading> m_completing;
    // Invoices and expenses of the company, counted when its shares are missing; none before.
    int m_recordCount = -1;
    // A change came while the reading from the records ran: it is read again when that is done.
    bool m_readAgain = false;
    bool m_storeChanged = false;
    // Computations of the shares that ended complete: a reading from the records begun before one
    // of them is older than the shares.
    int m_sharesCompleted = 0;
    // Since the last reading for saves of other contexts, and whether one waits for the interval.
    QElapsedTimer m_mergedClock;
    // Since the last reading from the records began.
    QElapsedTimer m_readingClock;
    bool m_mergedWaiting = false;

    QScrollArea* m_scroll;
    QWidget* m_page;
    QVBoxLayout* m_column;
    OtherCompaniesBanner* m_otherCompanies;
    QWidget* m_body = nullptr;
    QToolButton* m_captureButton;
    QPointer<QFileDialog> m_filePicker;
    SegmentedPicker* m_amountMode = nullptr;
    QWidget* m_gridHost = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<KPICardView*> m_cards;
    RevenueChartView* m_chart = nullptr;
    ExpenseReviewBanner* m_reviewBanner = nullptr;
    QWidget* m_storageBanner = nullptr;
    QLabel* m_conversionHint = nullptr;
    QLabel* m_showAllLink = nullptr;
    QLabel* m_invoiceCount = nullptr;
    QWidget* m_emptyInvoices = nullptr;
    QList<RecentDocumentRow*> m_expenseRows;
    QList<RecentDocumentRow*> m_invoiceRows;
    QList<RecurringDuplicateBanner*> m_duplicateBanners;
    DashboardMetrics m_metrics;
    int m_columns = 2;
    bool m_gridArranged = false;
    int m_gridBottom = 28;
    int m_computations = 0;
    int m_readingsFromRecords = 0;
    bool m_refreshScheduled = false;
};
