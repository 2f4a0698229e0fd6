// The trash of the window's company: the trashed invoices, quotes, expenses and suppliers with the
// days left until their final deletion; restore, delete for good after a confirmation, and empty the
// whole trash after a confirmation.
#pragma once

#include "app/logic/TrashActions.h"
#include "ui/views/CardListView.h"

#include <QPointer>
#include <QWidget>

class ActiveCompany;
class EmptyStateView;
class ManagedObject;
class ObjectContext;
class QAbstractButton;
class QListView;
class QMenu;
class QMessageBox;
class QStackedWidget;
class TrashListModel;

class TrashView : public QWidget
{
    Q_OBJECT

public:
    TrashView(ObjectContext& context, ActiveCompany& activeCompany, QWidget* parent = nullptr);
    ~TrashView() override;

    TrashListModel& model() const { return *m_model; }
    CardListView& list() const { return *m_list; }
    EmptyStateView& emptyView() const { return *m_empty; }
    QAbstractButton& emptyTrashButton() const { return *m_emptyButton; }
    // The confirmation or notice shown last, while it is open.
    QMessageBox* dialog() const { return m_dialog; }

    // Restores the record of a row; tells when its number was given again meanwhile.
    void restore(int row);
    // Asks before deleting the record of a row for good.
    void confirmDelete(int row);
    // Asks before emptying the trash of the company.
    void confirmEmptyTrash();
    // The confirmation's title and message for the record of a row.
    std::pair<QString, QString> deleteConfirmation(int row) const;

private:
    void rebuildModel();
    void updateEmpty();
    // The row's menu: restore, and delete for good unless the record is kept.
    QMenu* rowMenu(int row);
    void deleteRecord(ManagedObject* record);
    void inform(const QString& text);

    ObjectContext& m_context;
    ActiveCompany& m_activeCompany;
    TrashListModel* m_model = nullptr;
    QStackedWidget* m_stack;
    CardListView* m_list;
    EmptyStateView* m_empty;
    QAbstractButton* m_emptyButton;
    QPointer<QMessageBox> m_dialog;
};
