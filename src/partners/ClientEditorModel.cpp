// The client editor's state, rules and save.
#include "partners/ClientEditorModel.h"

#include "datev/DatevDebtorNumbers.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "numbering/DocumentNumbering.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "store/StoredRecordWatch.h"
#include "tax/TextTrimming.h"

// Runs one editing session for a client: load() fills m_form and takes a snapshot, input goes
// through edit() and setForm(), and save() writes the whole form into a stored client or rolls
// everything back. The company facts are taken once here, so the tax, direct debit and DATEV rules
// judge by the same m_company. m_existing decides between updating and inserting, and
// detachFromStoredClient() can clear it during the session. For an existing client load() has to
// come before save(), because the save replaces the client's fields with whatever the form holds.
ClientEditorModel::ClientEditorModel(ObjectContext& context, const CompanyScope& scope,
    const CompanyProfile* profile, Client* existingClient, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_scope(scope)
    , m_profile(profile)
    , m_company(ClientCompanyFacts::of(profile))
    , m_existing(existingClient)
    , m_storedRecord(new StoredRecordWatch(this))
{
    m_storedRecord->watch(existingClient);
}

QString ClientEditorModel::title() const
{
    return LocalizedStrings::text(isNew() ? QStringLiteral("Neuer Kunde") : QStringLiteral("Kunde bearbeiten"));
}

std::optional<QString> ClientEditorModel::currentProposal() const
{
    if (!m_profile)
        return std::nullopt;
    // A numbering failure is treated like a missing profile, so the editor still opens, only
    // without a proposed number. save() asks again, and the answer may then differ from the one at
    // load time.
    const Result<QString> proposal = DocumentNumbering(m_context).nextCustomerNumber(*m_profile);
    if (!proposal)
        return std::nullopt;
    return proposal.value();
}

void ClientEditorModel::load()
{
    // The snapshot doubles as the loaded mark. A second run would overwrite what the user has
    // typed.
    if (m_loadedSnapshot)
        return;
    if (m_existing) {
        m_form = ClientForm::fromClient(*m_existing, m_company);
        // fromClient() does not report whether decoding failed, so the stored bytes are decoded
        // once more for that. save() passes the flag on; without it the form's contact list would
        // replace contacts nobody could read.
        m_contactsUnreadable = ClientContact::decodeStored(m_existing->additionalContactsData()).unreadable;
    } else {
        m_form = ClientForm();
        m_form.country = m_company.homeCountry();
        if (m_company.hasProfile && m_company.country.toUpper() == QLatin1String("NL"))
            m_form.languageCode = QStringLiteral("nl");
        m_proposedCustomerNumber = currentProposal().value_or(QString());
        m_form.customerNumber = m_proposedCustomerNumber;
    }
    // Taken from the filled form, not from the client: a stored tax mode the company does not
    // offer is not taken over by fromClient(). save() compares with this value to see whether the
    // user chose another one.
    m_loadedTaxModeRaw = m_form.defaultTaxModeRaw;
    m_loadedSnapshot = m_form.snapshot();
    Q_EMIT formChanged();
}

void ClientEditorModel::setForm(const ClientForm& form)
{
    // An equal form sends no signal, so a widget that writes its value back on formChanged() does
    // not set off another round.
    if (form == m_form)
        return;
    m_form = form;
    Q_EMIT formChanged();
}

void ClientEditorModel::edit(const std::function<void(ClientForm&)>& change)
{
    // The change works on a copy, so an edit touching several fields still ends in one comparison
    // and at most one signal.
    ClientForm changed = m_form;
    change(changed);
    setForm(changed);
}

void ClientEditorModel::setText(QString ClientForm::*field, const QString& text)
{
    // The field is a member pointer: setText(&ClientForm::city, "Ulm") changes the city alone.
    edit([&](ClientForm& form) { form.*field = text; });
}

void ClientEditorModel::setFlag(bool ClientForm::*field, bool value)
{
    edit([&](ClientForm& form) { form.*field = value; });
}

bool ClientEditorModel::hasChanges() const
{
    // Compares content, not history: typing a letter and removing it again leaves no change.
    // Before load() there is nothing to compare with and the answer is false.
    return m_loadedSnapshot && *m_loadedSnapshot != m_form.snapshot();
}

bool ClientEditorModel::showsSiret() const
{
    return m_form.countryCode() == QLatin1String("FR");
}

std::optional<QString> ClientEditorModel::suggestedDatevDebitorNumber() const
{
    if (!m_company.hasProfile)
        return std::nullopt;
    // An existing client is numbered within its own company, which need not be the scope the
    // window shows.
    const CompanyScope company = m_existing ? CompanyScope::fromCompanyID(m_existing->companyID()) : m_scope;
    QStringList numbers;
    // A failed fetch counts as a company without clients.
    const Result<QList<Client*>> clients = m_context.fetch<Client>(Client::fetchRequest().where(company.predicate()));
    if (clients) {
        for (const Client* client : clients.value()) {
            // The client's own number does not count as taken, nor do those of clients already
            // deleted but still returned by the fetch.
            if (client == m_existing || client->isDeleted())
                continue;
            if (const std::optional<QString> number = client->datevDebitorNumber())
                numbers.append(*number);
        }
    }
    const int length = m_company.datevAccountLength;
    // A length outside the range is not moved to the nearer bound: one above the maximum also
    // becomes the minimum.
    const bool usable = length >= DatevDebtorNumbers::minimumAccountLength
        && length <= DatevDebtorNumbers::maximumAccountLength;
    return DatevDebtorNumbers::next(
        numbers, usable ? length : DatevDebtorNumbers::minimumAccountLength, m_company.datevCollectiveDebtorAccount);
}

bool ClientEditorModel::offersDatevSuggestion() const
{
    // The blank test comes first, so the clients are fetched only while the field is empty.
    return TextTrimming::trimmedBlanks(m_form.datevDebitorNumber).isEmpty() && suggestedDatevDebitorNumber();
}

namespace {

QString notePlaceholder(const std::optional<QString>& companyText)
{
    const QString trimmed = TextTrimming::trimmed(companyText.value_or(QString()));
    return trimmed.isEmpty() ? LocalizedStrings::text(QStringLiteral("client.documentTexts.emptyPlaceholder")) : trimmed;
}

} // namespace

QString ClientEditorModel::headerPlaceholder() const
{
    return notePlaceholder(m_company.defaultHeaderNote);
}

QString ClientEditorModel::footerPlaceholder() const
{
    return notePlaceholder(m_company.defaultFooterNote);
}

void ClientEditorModel::addContact()
{
    edit([](ClientForm& form) { form.additionalContacts.append(ClientContact()); });
}

void ClientEditorModel::removeContact(const QUuid& id)
{
    edit([&](ClientForm& form) {
        // When no contact has this identifier the form stays equal, and setForm() sends no signal.
        form.additionalContacts.removeIf([&](const ClientContact& contact) { return contact.id == id; });
    });
}

ClientContact ClientEditorModel::contact(const QUuid& id) const
{
    for (const ClientContact& contact : m_form.additionalContacts) {
        if (contact.id == id)
            return contact;
    }
    // The fresh contact is not added to the form. Handing it to setContact() changes nothing as
    // long as no entry has its identifier.
    ClientContact fresh;
    fresh.id = id;
    return fresh;
}

void ClientEditorModel::setContact(const ClientContact& contact)
{
    edit([&](ClientForm& form) {
        for (ClientContact& existing : form.additionalContacts) {
            if (existing.id == contact.id) {
                existing = contact;
                // Leaves only the lambda, after the first match; edit() still passes the changed
                // copy to setForm().
                return;
            }
        }
    });
}

void ClientEditorModel::setEmailTemplateShown(bool shown)
{
    // Hiding keeps the texts in the form, so showing the section again brings them back. While
    // hidden they count as empty in the snapshot and are removed from the client on save.
    setFlag(&ClientForm::showEmailTemplate, shown);
}

void ClientEditorModel::setDocumentTextsShown(bool shown)
{
    setFlag(&ClientForm::showDocumentTexts, shown);
}

void ClientEditorModel::detachFromStoredClient()
{
    if (!m_existing)
        return;
    // From here on isNew() holds and save() inserts. The proposal is still empty, since load()
    // makes one only for new clients, so a number is claimed only if it equals the one free at
    // that moment.
    m_existing = nullptr;
    m_storedRecord->watch(nullptr);
    // A typed customer number stays as typed; the deleted client's own number is free again.
    Q_EMIT formChanged();
}

void ClientEditorModel::acceptInputAsLoaded()
{
    // Without a load no snapshot is made here, as it would keep a later load() from filling the
    // form.
    if (m_loadedSnapshot)
        m_loadedSnapshot = m_form.snapshot();
    Q_EMIT formChanged();
}

bool ClientEditorModel::save()
{
    // Checked before anything is inserted or written, so this refusal needs no rollback.
    if (m_existing && m_storedRecord->isDeletedElsewhere()) {
        // Writing into a client deleted elsewhere would write nothing; the input waits for the user's word.
        reportSaveFailure(Error::rule(LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.client"))),
            QStringLiteral("Aktion"), AfterSaveFailure::InputKept);
        return false;
    }
    // Has to be taken before the insert, so that a rollback also removes the new client.
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    Client* client = m_existing;
    if (!client) {
        client = m_context.insert<Client>();
        client->setCompanyID(m_scope.companyID());
    }
    ClientForm::WriteOptions options;
    options.keepStoredContacts = m_contactsUnreadable;
    // Without a profile nothing tells whether the stored direct debit and tax mode still fit the
    // company: they stay unless the user chose another tax mode.
    options.keepStoredDirectDebit = m_existing && !m_company.hasProfile;
    options.keepStoredTaxMode = m_existing && !m_company.hasProfile && m_form.defaultTaxModeRaw == m_loadedTaxModeRaw;
    bool claims = false;
    if (!m_existing && m_profile && !m_form.customerNumber.isEmpty()) {
        // The number is automatic when it is the one offered at the start or the one free now;
        // another editor may have taken the first meanwhile, the claim then gives the next free one.
        const std::optional<QString> proposal = currentProposal();
        // Example: 1007 was offered at the start and 1008 is free now. Either of them in the field
        // is claimed, while 1050 is stored as typed.
        claims = m_form.customerNumber == m_proposedCustomerNumber || m_form.customerNumber == proposal;
        // Keeps writeTo() from storing the form's number before the claim has decided which one
        // the client gets.
        if (claims)
            options.customerNumber = QString();
    }
    m_form.writeTo(*client, m_company, options);
    if (claims) {
        // The client holds no number yet, so the claim does not count it as taken.
        client->setCustomerNumber(std::nullopt);
        const Result<QString> claimed = DocumentNumbering(m_context).claimCustomerNumber(*m_profile);
        // If the claim fails, the number in the field is used and the save goes on.
        client->setCustomerNumber(claimed ? claimed.value() : m_form.customerNumber);
    }
    const Status status = [&] {
        // Has to live exactly as long as the save runs. The lambda's scope ends it before a
        // rollback or a failure message follows.
        const StoredRecordWatch::OwnSave own(*m_storedRecord);
        return m_context.saveIfChanged();
    }();
    if (!status.ok()) {
        // The form is left untouched, so another attempt starts from the same input. A newly
        // inserted client must not be used after this point.
        m_context.rollBack(snapshot);
        reportSaveFailure(status.error(), QStringLiteral("Aktion"), AfterSaveFailure::InputKept);
        return false;
    }
    Q_EMIT saved(client);
    return true;
}
