// The clients section of a window: the searchable, sortable cards of the company's clients, the
// detail of one pushed in place (also for a routed client), the editor for a new client, deletion
// from a card's menu and, in selection mode, of several clients at once.
#pragma once

#include "company/scope/CompanyScope.h"
#include "partners/views/ClientDetailView.h"
#include "ui/views/CardListParts.h"
#include "ui/views/CardListView.h"

#include <QMessageBox>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>

class ActiveCompany;
class Client;
class ClientEditorView;
class ClientListModel;
class ClientRowCardDelegate;
class CompanyProfile;
class ObjectContext;
class QMenu;
class QPushButton;
class QToolButton;
class SelectionDeleteBar;
class UserDefaults;

class ClientListView : public QWidget
{
    Q_OBJECT

public:
    // Below this width the cards take the compact form.
    static constexpr int compactWidth = 600;

    // `currentProfile` is the window's company profile (null while none exists); `activeCompany`
    // lets the editor name its company while the store holds several.
    ClientListView(ObjectContext& context, const CompanyScope& scope, CompanyProfile* currentProfile,
        UserDefaults& defaults, ActiveCompany* activeCompany = nullptr, QWidget* parent = nullptr);

    // ---- Seams the application installs -----------------------------------------------------------
    // New documents for a client and opening its documents, handed to every client detail.
    void setDocumentHandlers(ClientDocumentHandlers handlers);
    // Shows a screen over the client detail (a document opened from a sheet the detail started),
    // replacing any shown there.
    void pushOverDetail(QWidget* screen);
    // Takes away the screen pushed over the client detail (a template's detail that closes itself).
    void popOverDetail();
    // Opens the CSV import for clients; without it "Import" is disabled.
    void setImportHandler(std::function<void()> handler);

    ClientListModel& model() const { return *m_model; }
    LegacySheetSearchField* searchField() const { return m_search; }
    CardListView* list() const { return m_list; }
    ClientRowCardDelegate* delegate() const { return m_delegate; }
    QToolButton* sortButton() const { return m_sortButton; }
    QPushButton* selectButton() const { return m_selectButton; }
    QToolButton* importButton() const { return m_importButton; }
    ModernActionButton* newClientButton() const { return m_newClient; }
    QWidget* emptyState() const { return m_empty.widget; }
    StyledLabel* emptyTitle() const { return m_empty.title; }
    StyledLabel* emptyMessage() const { return m_empty.message; }
    ModernActionButton* emptyAction() const { return m_empty.action; }
    SelectionDeleteBar* selectionBar() const { return m_selectionBar; }
    ClientDetailView* detail() const { return m_detail; }
    ClientEditorView* editor() const;
    QMessageBox* openAlert() const { return m_alert; }

    void showNewClient();
    void openClient(Client* client);
    // A routed client: its detail when it exists in the store; an unknown identifier is consumed
    // and shows nothing. Always true: the route is taken.
    bool openRoutedClient(const QUuid& clientID);
    void setSelecting(bool selecting);
    // The card menu's "Löschen": the confirmation, offering the deletion only while nothing blocks it.
    void requestDeletion(int row);
    QMenu* contextMenu(int row);
    QMenu* sortMenu();
    // Back from a pushed screen to the cards.
    void popToList();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The construction steps, in the order the list page shows them.
    void addHeader();
    void addSortRow();
    void addCards();
    void connectSignals();
    void refresh();
    void rowClicked(const QModelIndex& index);
    void push(QWidget* screen, std::function<void()> back = {});
    void readFiguresInView();

    ObjectContext& m_context;
    CompanyScope m_scope;
    CompanyProfile* m_currentProfile;
    ActiveCompany* m_activeCompany;
    ClientListModel* m_model;
    ClientDocumentHandlers m_handlers;
    std::function<void()> m_import;
    CardListParts::Page m_page;
    QStackedWidget* m_content;
    LegacySheetSearchField* m_search;
    QToolButton* m_sortButton;
    QPushButton* m_selectButton;
    QToolButton* m_importButton;
    ModernActionButton* m_newClient;
    CardListView* m_list;
    ClientRowCardDelegate* m_delegate;
    CardListParts::EmptyState m_empty;
    SelectionDeleteBar* m_selectionBar;
    QWidget* m_pushedPage = nullptr;
    QWidget* m_nestedPage = nullptr;
    QPointer<ClientDetailView> m_detail;
    QPointer<ClientEditorView> m_editor;
    QPointer<QMessageBox> m_alert;
};
