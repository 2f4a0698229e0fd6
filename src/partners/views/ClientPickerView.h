// The sheet in which the invoice, quote and recurring editors choose their client: search, the
// company's clients in the client list's order, and a new client created on the spot.
#pragma once

#include "company/scope/CompanyScope.h"
#include "partners/views/PartnerPickerFrame.h"

class ActiveCompany;
class Client;
class ClientEditorView;
class ClientPickerModel;
class CompanyProfile;
class ObjectContext;
class UserDefaults;

class ClientPickerView : public PartnerPickerFrame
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

    SymbolButton* newClientButton() const { return newRecordButton(); }
    ModernActionButton* emptyStateNewClientButton() const { return emptyStateNewRecordButton(); }
    // The editor sheet while it is open.
    ClientEditorView* editor() const { return m_editor; }

    // Opens the client editor for a new client in a sheet of its own; the picker stays open.
    void showNewClient() { showNewRecord(); }
    // Chooses the client of a row and closes.
    void activateRow(int row) override;

Q_SIGNALS:
    // A row was clicked, also the row of the client already chosen.
    void selectionChanged(Client* client);

protected:
    void showNewRecord() override;

private:
    void close(bool changed, Client* client);

    ObjectContext& m_context;
    CompanyScope m_scope;
    const CompanyProfile* m_profile;
    ActiveCompany* m_activeCompany = nullptr;
    ClientPickerModel* m_model;
    QPointer<ClientEditorView> m_editor;
};
