// The recurring section of a window: the cards of the active company's templates, the detail of one
// pushed in place, and from a card's menu switching on or off (asking first when that makes invoices
// for past periods), generating the next invoice early and deleting (the invoices stay).
#pragma once

#include "company/scope/CompanyScope.h"
#include "store/Date.h"
#include "ui/views/CardListView.h"

#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

class EarlyRecurringGeneration;
class Invoice;
class ModernActionButton;
class ObjectContext;
class QMenu;
class QStackedWidget;
class RecurringInvoice;
class RecurringInvoiceDetailView;
class RecurringListModel;
class RecurringRowCardDelegate;

class RecurringInvoiceListView : public QWidget
{
    Q_OBJECT

public:
    // Below this width the cards take the compact layout.
    static constexpr int compactWidth = 600;

    RecurringInvoiceListView(ObjectContext& context, const CompanyScope& scope, std::function<Date()> now = &Date::now,
        QWidget* parent = nullptr);

    // Who opens the template editor (none: a new template) and a generated invoice.
    void setEditorHandler(std::function<void(RecurringInvoice*)> openEditor);
    void setInvoiceHandler(std::function<void(Invoice*)> openInvoice);

    RecurringListModel& model() const { return *m_model; }
    CardListView* list() const { return m_list; }
    RecurringRowCardDelegate* delegate() const { return m_delegate; }
    QWidget* emptyState() const { return m_empty; }
    ModernActionButton* newButton() const { return m_new; }
    EarlyRecurringGeneration& early() const { return *m_early; }
    RecurringInvoiceDetailView* detail() const;
    QMessageBox* openAlert() const { return m_alert; }

    // The card menu of a row: "Aktivieren" or "Deaktivieren", the early generation when offered, "Löschen".
    QMenu* contextMenu(int row);
    void openDetail(int row);
    void popToList();
    // Switching on asks first when the template would at once make invoices for past periods.
    void requestActive(int row, bool active);
    void requestDelete(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void setActive(RecurringInvoice* recurring, bool active);
    void showAlert(QMessageBox* alert);

    ObjectContext& m_context;
    std::function<Date()> m_now;
    RecurringListModel* m_model;
    EarlyRecurringGeneration* m_early;
    QStackedWidget* m_pages;
    QWidget* m_listPage;
    QStackedWidget* m_content;
    ModernActionButton* m_new;
    CardListView* m_list;
    RecurringRowCardDelegate* m_delegate;
    QWidget* m_empty;
    ModernActionButton* m_emptyAction;
    QWidget* m_pushedPage = nullptr;
    QPointer<RecurringInvoiceDetailView> m_detail;
    QPointer<QMessageBox> m_alert;
    std::function<void(RecurringInvoice*)> m_openEditor;
    std::function<void(Invoice*)> m_openInvoice;
};
