// The sheet in which the invoice, quote and recurring editors choose their client: search, the
// company's clients in the client list's order, and a new client created on the spot.
#pragma once

#include "company/scope/CompanyScope.h"

#include <QPointer>
#include <QWidget>

class ActiveCompany;
class Client;
class ClientEditorView;
class ClientPickerModel;
class CompanyProfile;
class LegacySheetSearchField;
class ModernActionButton;
class ObjectContext;
class QDialog;
class QListView;
class QPushButton;
class QStackedWidget;
class SymbolButton;
class UserDefaults;

class ClientPickerView : public QWidget
{
    Q_OBJECT

public:
    static constexpr QSize minimumSheetSize{400, 350};
    static constexpr QSize editorSheetMinimumSize{450, 500};

    // `selection` is the caller's current client; `profile` the window's company profile (null while
    // none is known); the order follows the "clients.sortOrder" setting of `defaults`.
    ClientPickerView(ObjectContext& context, const CompanyScope& scope, const CompanyProfile* profile,
        UserDefaults& defaults, Client* selection, QWidget* parent = nullptr);

    Client* selection() const;
    ClientPickerModel& model() const { return *m_model; }
    // With it the new-client editor names its company while the store holds several.
    void setActiveCompany(ActiveCompany* activeCompany) { m_activeCompany = activeCompany; }

    LegacySheetSearchField* searchField() const { return m_search; }
    QListView* list() const { return m_list; }
    QWidget* emptyState() const { return m_empty; }
    SymbolButton* newClientButton() const { return m_newClient; }
    ModernActionButton* emptyStateNewClientButton() const { return m_emptyNewClient; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The editor sheet while it is open.
    ClientEditorView* editor() const { return m_editor; }
    QDialog* editorSheet() const { return m_editorSheet; }

    // Opens the client editor for a new client in a sheet of its own; the picker stays open.
    void showNewClient();
    // Chooses the client of a row and closes.
    void activateRow(int row);
    // Closes without changing the choice.
    void cancel();

Q_SIGNALS:
    // A row was clicked, also the row of the client already chosen.
    void selectionChanged(Client* client);
    // The picker is done; the caller's sheet closes.
    void finished();

private:
    void refresh();
    void close(bool changed, Client* client);

    ObjectContext& m_context;
    CompanyScope m_scope;
    const CompanyProfile* m_profile;
    ActiveCompany* m_activeCompany = nullptr;
    ClientPickerModel* m_model;
    LegacySheetSearchField* m_search;
    SymbolButton* m_newClient;
    QPushButton* m_cancel;
    QStackedWidget* m_content;
    QListView* m_list;
    QWidget* m_empty;
    ModernActionButton* m_emptyNewClient;
    QPointer<QDialog> m_editorSheet;
    QPointer<ClientEditorView> m_editor;
};
