// The client editor without its widgets: the form filled once (with the defaults of a new client and
// a proposed customer number), the unsaved-change test, the sections' rules, the DATEV suggestion and
// the save with its customer-number claim and its rollback.
#pragma once

#include "company/scope/CompanyScope.h"
#include "partners/ClientCompanyFacts.h"
#include "partners/ClientForm.h"

#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

class Client;
class CompanyProfile;
class ObjectContext;
class StoredRecordWatch;

class ClientEditorModel : public QObject
{
    Q_OBJECT

public:
    // Without `existingClient` a new client of `scope` is made. `profile` is the company profile of
    // the window, null while none is known.
    ClientEditorModel(ObjectContext& context, const CompanyScope& scope, const CompanyProfile* profile,
        Client* existingClient = nullptr, QObject* parent = nullptr);

    bool isNew() const { return m_existing == nullptr; }
    Client* existingClient() const { return m_existing; }
    // "Neuer Kunde" or "Kunde bearbeiten".
    QString title() const;
    const ClientCompanyFacts& company() const { return m_company; }
    const CompanyScope& scope() const { return m_scope; }

    // Fills the form the first time and takes the snapshot later input is compared with; later calls
    // change nothing. A new client starts in the company's country (Dutch companies also with Dutch
    // documents) with the next customer number proposed, none of which counts as a change.
    void load();
    bool isLoaded() const { return m_loadedSnapshot.has_value(); }

    const ClientForm& form() const { return m_form; }
    void setForm(const ClientForm& form);
    // Changes the form through the given edit.
    void edit(const std::function<void(ClientForm&)>& change);
    void setText(QString ClientForm::*field, const QString& text);
    void setFlag(bool ClientForm::*field, bool value);

    bool hasChanges() const;
    QStringList missingFields() const { return m_form.missingFields(m_company); }
    FieldRefusals refusals() const { return m_form.refusals(m_company); }
    bool canSave() const { return missingFields().isEmpty(); }

    // The customer number proposed when the form was filled; empty when none was.
    const QString& proposedCustomerNumber() const { return m_proposedCustomerNumber; }

    bool hasCreditorID() const { return m_company.hasCreditorID; }
    bool showsDirectDebit() const { return m_company.allowsDirectDebit(); }
    bool showsDatev() const { return m_company.hasProfile && m_company.datevEnabled; }
    // The form's country is France.
    bool showsSiret() const;
    // The next free DATEV debtor number among the other clients of the client's company.
    std::optional<QString> suggestedDatevDebitorNumber() const;
    // The button that puts the suggestion in is offered while the field holds only blanks.
    bool offersDatevSuggestion() const;

    QList<TaxModeChoice> offeredTaxModeChoices() const { return m_company.offeredTaxModeChoices(); }
    std::optional<TaxModeChoice> selectedTaxModeChoice() const { return m_form.selectedTaxModeChoice(m_company); }
    QStringList taxModeWarnings() const { return m_form.taxModeWarnings(m_company); }
    // The placeholders of the header and footer fields: the company's texts, or the empty hint.
    QString headerPlaceholder() const;
    QString footerPlaceholder() const;

    // The stored contacts could not be read: they are kept as stored and the form offers none.
    bool contactsUnreadable() const { return m_contactsUnreadable; }
    void addContact();
    void removeContact(const QUuid& id);
    // The contact with the identifier; a fresh one when it is gone.
    ClientContact contact(const QUuid& id) const;
    // Replaces the contact of that identifier; nothing when there is none.
    void setContact(const ClientContact& contact);
    void setEmailTemplateShown(bool shown);
    void setDocumentTextsShown(bool shown);

    // Writes and saves. A kept automatic customer number is claimed (the next free one when another
    // editor took it meanwhile); a typed one is stored as typed. On failure the context returns to
    // where it was, the failure is logged and shown, the form keeps the input and false is returned.
    bool save();

    // ---- The stored client ---------------------------------------------------------------------
    // What another window or process did to the client being edited since the editor opened. While
    // it is deleted elsewhere the save refuses with the German reason, and the form keeps the input.
    StoredRecordWatch& storedRecord() const { return *m_storedRecord; }
    // Lets go of the stored client, so that the next save writes the input as a new client of the
    // same company with its own customer number. Nothing for a new client.
    void detachFromStoredClient();
    // The input counts as unchanged from here on (the user chose to discard it).
    void acceptInputAsLoaded();

Q_SIGNALS:
    void formChanged();
    void saved(Client* client);

private:
    std::optional<QString> currentProposal() const;

    ObjectContext& m_context;
    CompanyScope m_scope;
    const CompanyProfile* m_profile;
    ClientCompanyFacts m_company;
    Client* m_existing;
    ClientForm m_form;
    std::optional<QMap<QString, QString>> m_loadedSnapshot;
    QString m_proposedCustomerNumber;
    QString m_loadedTaxModeRaw;
    bool m_contactsUnreadable = false;
    StoredRecordWatch* m_storedRecord;
};
