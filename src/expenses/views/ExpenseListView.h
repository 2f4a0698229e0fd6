// The "Ausgaben" section of a window: the active company's expenses newest first, narrowed by the
// search field, the status chips and the period and category menus, summed in a card above the rows,
// with the review and storage banners, the "Beleg erfassen" menu, a context menu per row (paid/open,
// duplicate, trash) and the empty states. A row opens the expense's detail over the list.
#pragma once

#include "company/scope/CompanyScope.h"
#include "expenses/ExpenseListFilter.h"
#include "expenses/views/ExpenseEmptyState.h"
#include "ui/views/CardListView.h"

#include <QMap>
#include <QWidget>

#include <functional>

class CompanyProfile;
class DocumentListEmptyState;
class Expense;
class ExpenseListController;
class ExpenseReviewBanner;
class ExpenseRowDelegate;
class ExpenseRowsModel;
class ExpenseSummaryCard;
class FilterChip;
class FilterMenuChip;
class LegacySheetSearchField;
class ObjectContext;
class PeriodChip;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class UserDefaults;

class ExpenseListView : public QWidget
{
    Q_OBJECT

public:
    // Where the list leads; an empty entry is not offered.
    struct Handlers
    {
        // The expense's detail, pushed over the list; `close` returns to the list.
        std::function<QWidget*(Expense& expense, std::function<void()> close)> expenseDetail;
        // A new expense without a file, in the capture flow.
        std::function<void()> captureManually;
        // The capture flow with a copy of the expense.
        std::function<void(Expense& source)> duplicate;
        // Receipt files or photos picked by the user, into this window's intake.
        std::function<void(ExpenseEmptyState::Source source)> importReceipts;
        // The review of the given expenses, in their order.
        std::function<void(const QList<Expense*>& expenses)> startReview;
        // The banner shown while the storage of the originals is full; it hides itself otherwise.
        std::function<QWidget*(QWidget* parent)> storageBanner;
    };

    // The user default that keeps the summary's input tax per rate expanded, in every window.
    static constexpr char showsTaxByRateKey[] = "expenses.showsTaxByRate";
    static constexpr int compactWidth = 600;

    // `profile` answers the company's profile when asked (may be null); `defaults` is the installation's.
    ExpenseListView(ObjectContext& context, const CompanyScope& scope, std::function<CompanyProfile*()> profile,
        UserDefaults& defaults, const ExpenseListFilter& initialFilter, Handlers handlers, QWidget* parent = nullptr);
    ~ExpenseListView() override;

    ExpenseListController& controller() const { return *m_controller; }
    const ExpenseListFilter& filter() const;
    void resetFilter();
    void selectStatus(ExpenseStatusFilter status);

    // The row's context menu, built for the expense as it is now; the caller owns it.
    QMenu* contextMenu(int row);
    // Marks the expense paid or open, unless its state is no longer the one the menu was built for.
    static void togglePaid(Expense* expense, bool wasPaid);
    void openRow(int row);
    void popToList();

    // ---- Parts (tests) --------------------------------------------------------------------------
    CardListView* list() const { return m_list; }
    ExpenseRowsModel& rows() const { return *m_rows; }
    ExpenseRowDelegate& delegate() const { return *m_delegate; }
    LegacySheetSearchField* searchField() const { return m_search; }
    FilterChip* statusChip(ExpenseStatusFilter status) const { return m_statusChips.value(status.rawValue()); }
    PeriodChip* periodChip() const { return m_periodChip; }
    FilterMenuChip* categoryChip() const { return m_categoryChip; }
    ExpenseSummaryCard* summaryCard() const { return m_summary; }
    ExpenseReviewBanner* reviewBanner() const { return m_reviewBanner; }
    QWidget* bannerArea() const { return m_banners; }
    DocumentListEmptyState* noMatchState() const { return m_noMatch; }
    ExpenseEmptyState* emptyState() const { return m_empty; }
    // The list, the no-match state or the invitation, whichever the screen shows.
    QWidget* shownContent() const;
    QToolButton* captureButton() const { return m_capture; }
    // The category menu as it opens now; the caller owns it.
    QMenu* makeCategoryMenu(QWidget* parent);
    QWidget* pushedScreen() const { return m_pushedScreen; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildListPage();
    void addHeader(QVBoxLayout* column);
    void addBanners(QVBoxLayout* column);
    void addFilterBar(QVBoxLayout* column);
    void addContent(QVBoxLayout* column);
    void refresh();
    void showsTaxByRateChanged();
    void flipTaxByRate();
    void relayoutRows();
    void chooseSource(ExpenseEmptyState::Source source);
    std::function<void(ExpenseEmptyState::Source)> sourceChoice();
    std::function<void()> manualCapture();

    ObjectContext& m_context;
    std::function<CompanyProfile*()> m_profile;
    UserDefaults& m_defaults;
    Handlers m_handlers;
    ExpenseListController* m_controller;
    ExpenseRowsModel* m_rows;
    ExpenseRowDelegate* m_delegate;
    QStackedWidget* m_pages;
    QWidget* m_listPage;
    QWidget* m_pushedPage = nullptr;
    QWidget* m_pushedScreen = nullptr;
    LegacySheetSearchField* m_search = nullptr;
    QToolButton* m_capture = nullptr;
    QWidget* m_banners = nullptr;
    QWidget* m_storageBanner = nullptr;
    ExpenseReviewBanner* m_reviewBanner = nullptr;
    QMap<QString, FilterChip*> m_statusChips;
    PeriodChip* m_periodChip = nullptr;
    FilterMenuChip* m_categoryChip = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_rowsPage = nullptr;
    ExpenseSummaryCard* m_summary = nullptr;
    CardListView* m_list = nullptr;
    DocumentListEmptyState* m_noMatch = nullptr;
    ExpenseEmptyState* m_empty = nullptr;
    QScrollArea* m_emptyScroll = nullptr;
};
