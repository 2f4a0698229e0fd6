// The screen of one expense: a header that sums it up, the review and lock notices, its original
// beside the data (or an "Original" card when it has none), the document, amount, payment, supplier,
// note and change-log cards, and the actions: edit, paid/open, duplicate, save the original, lock
// and move to the trash. It works in the expense's own company whatever the window shows, and asks
// to be closed when the expense is deleted or trashed elsewhere.
#pragma once

#include "expenses/views/ExpenseEInvoiceSupport.h"
#include "expenses/ExpenseChangeFormatter.h"

#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>

class CardContainer;
class CompanyProfile;
class Expense;
class ExpenseNoticeCard;
class ExpenseOriginalPreview;
class ModernActionButton;
class ObjectContext;
class QMenu;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;
class StyledLabel;
class Supplier;

class ExpenseDetailView : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        // The window's company profile, reused when it is the expense's company.
        CompanyProfile* currentProfile = nullptr;
        ExpenseEInvoiceSupport eInvoice = ExpenseEInvoiceSupport::standard();
        // The expense editor in place of the detail (edit, review, add a file); `dismiss` returns to
        // the detail. Without it those buttons are not offered.
        std::function<QWidget*(Expense& expense, std::function<void()> dismiss)> editor;
        // The editor of a duplicate in a sheet over `anchor` (at least 960 by 700, ideally 1100 by
        // 780); `saved` is called with the new expense's id.
        std::function<void(QWidget* anchor, Expense& source, std::function<void(const QUuid&)> saved)> presentDuplicate;
        // The supplier's own screen, pushed over the detail; without it the supplier shows unlinked.
        std::function<QWidget*(Supplier& supplier)> supplierDetail;
        // The detail of another expense, pushed over this one (a saved duplicate).
        std::function<QWidget*(Expense& expense)> expenseDetail;
    };

    // Below this width the layout takes the compact paddings.
    static constexpr int compactWidth = 600;

    ExpenseDetailView(ObjectContext& context, Expense& expense, Services services, QWidget* parent = nullptr);
    ~ExpenseDetailView() override;

    // min(560, max(300, 0.45 × width)).
    static int originalPaneWidth(int availableWidth);

    // ---- Actions --------------------------------------------------------------------------------
    void showEditor();
    void showOriginal();
    void togglePayment();
    void requestDuplicate();
    // Pushes the detail of the saved duplicate, after the editor's callback has returned.
    void openDuplicate(const QUuid& id);
    // Reads the bytes off the interface thread, then the save panel under the derived name.
    void saveOriginal();
    // The confirmation naming the 30 days of the trash, and its destructive button.
    void requestTrash();
    void moveToTrash();
    // The country's lock confirmation, and its "Festschreiben".
    void requestLock();
    void confirmLock();
    // Locks and saves; false (rolled back, alert shown) when the save fails.
    bool lockExpense();

    // ---- Parts (tests) --------------------------------------------------------------------------
    Expense* expense() const;
    bool showsSplitLayout() const;
    QWidget* originalPane() const { return m_pane; }
    ExpenseOriginalPreview* preview() const { return m_preview; }
    StyledLabel* retentionNote() const { return m_retention; }
    ExpenseNoticeCard* reviewNotice() const { return m_reviewNotice; }
    ExpenseNoticeCard* lockNotice() const { return m_lockNotice; }
    // The card with the given title, none when it is not shown.
    CardContainer* card(const QString& title) const;
    QMenu* menu() const { return m_menu; }
    ModernActionButton* editButton() const { return m_edit; }
    QMessageBox* openAlert() const { return m_alert; }
    // The screen pushed over the detail (supplier, duplicate, editor), while one shows.
    QWidget* pushedScreen() const;
    int lockFeedback() const { return m_lockFeedback; }
    bool showsAllChanges() const { return m_showsAllChanges; }
    void showAllChanges();

Q_SIGNALS:
    // The expense was trashed here or is gone: the screen is to be left.
    void closeRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void contextChanged();
    void rebuild();
    void rebuildMenu();
    QWidget* buildHeader();
    QWidget* buildDataColumn(bool withOriginalCard);
    // The parts of the data column, top to bottom.
    void addNotices(QVBoxLayout* column, const CompanyCountry& country);
    void fillOriginalCard(CardContainer* card);
    void fillPaymentCard(CardContainer* card);
    void fillSupplierCard(CardContainer* card);
    void fillChangeLogCard(CardContainer* card, const QList<ExpenseChangeFormatter::Entry>& entries);
    QWidget* buildOriginalPane();
    void updatePaneWidth();
    void push(QWidget* screen, bool withBackBar = true);
    void popToDetail();
    void showAlert(QMessageBox* alert);
    void close();
    bool isGone() const;

    ObjectContext& m_context;
    Expense* m_expense;
    Services m_services;
    QStackedWidget* m_pages;
    QWidget* m_main;
    QWidget* m_body = nullptr;
    QWidget* m_pane = nullptr;
    ExpenseOriginalPreview* m_preview = nullptr;
    StyledLabel* m_retention = nullptr;
    QWidget* m_pushed = nullptr;
    StyledLabel* m_title;
    QToolButton* m_menuButton;
    QMenu* m_menu;
    ModernActionButton* m_edit;
    ExpenseNoticeCard* m_reviewNotice = nullptr;
    ExpenseNoticeCard* m_lockNotice = nullptr;
    QList<CardContainer*> m_cards;
    QPointer<QMessageBox> m_alert;
    int m_lockFeedback = 0;
    bool m_showsAllChanges = false;
    bool m_closing = false;
    bool m_rebuildPending = false;
};
