// The client editor's model on a real store: start values, customer-number proposals and claims, the
// save with its rollback, the DATEV suggestion, and what a save keeps of the stored record.
#include "partners/ClientEditorModel.h"

#include "StoreTestSupport.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/DocumentSequence.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "store/SqliteConnection.h"
#include "store/StoredRecordWatch.h"

#include "TestSupport.h"

#include <QCoreApplication>

namespace {

// Runs the client editor's model against a store on disk and compares what the form shows with
// what the records hold afterwards. A test puts its records into the shared view context, opens a
// model through editor(), changes the form with edit() or setText(), and looks at the clients and
// the number counter after save(). The profile and the list of captured alerts belong to the
// fixture and are shared by its helpers. Alerts and changes from other contexts arrive later than
// the call that causes them, so tests process events or wait before they look.
class ClientEditorModelTest : public StoreTest
{
protected:
    // The base class goes first because the profile is inserted into view(). The profile is saved
    // at the end, so a test body starts without pending changes.
    void SetUp() override
    {
        StoreTest::SetUp();
        // The presenter captures this fixture, which is why TearDown has to remove it before the
        // fixture goes away.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            m_alerts.append({title, message});
        });
        m_profile = view().insert<CompanyProfile>();
        m_profile->setCountry(QStringLiteral("DE"));
        // Expected proposals are built on this prefix: with nothing claimed yet the first one is
        // K-001.
        m_profile->setCustomerNumberPrefix(QStringLiteral("K-"));
        m_profile->setGlaeubigerID(QStringLiteral("DE98ZZZ09999999999"));
        ASSERT_SAVED(view());
    }
    void TearDown() override
    {
        // Delivers alerts that are still queued while the presenter and m_alerts exist. Removing
        // the presenter first would leave them without their receiver.
        QCoreApplication::processEvents();
        setSaveFailureAlertPresenter(nullptr);
        StoreTest::TearDown();
    }

    // Opens a model on the view context; a null client means a new one. With withProfile false the
    // model gets no profile, although the profile record stays in the store.
    std::unique_ptr<ClientEditorModel> editor(Client* existing = nullptr, bool withProfile = true)
    {
        auto model = std::make_unique<ClientEditorModel>(
            view(), CompanyScope::main(), withProfile ? m_profile : nullptr, existing);
        // Start values are taken at this moment, so two editors opened before either one saves
        // propose the same number.
        model->load();
        return model;
    }

    // Fills what a private person needs to be saved and leaves the customer number as proposed, so
    // a following save() takes the path that claims it.
    static void fillPerson(ClientEditorModel& model, const QString& lastName)
    {
        model.edit([&](ClientForm& form) {
            form.lastName = lastName;
            form.street = QStringLiteral("Hauptstraße 1");
            form.postalCode = QStringLiteral("80331");
            form.city = QStringLiteral("München");
        });
    }

    // Inserts the client but does not save it. The caller may set more fields and then has to save
    // view() before another context or a suggestion is meant to see the record.
    Client* storedClient(const QString& lastName)
    {
        auto* client = view().insert<Client>();
        client->setLastName(lastName);
        client->setStreet(QStringLiteral("Ring 2"));
        client->setPostalCode(QStringLiteral("50667"));
        client->setCity(QStringLiteral("Köln"));
        return client;
    }

    QList<Client*> clients() { return view().fetch<Client>(Client::fetchRequest()).value(); }
    // Reads the first sequence row without asking what it counts, which holds as long as customer
    // numbers are the only sequence in the store. No row means that nothing has been claimed and
    // gives 0.
    int customerCounter()
    {
        const auto rows = view().fetch<DocumentSequence>(DocumentSequence::fetchRequest()).value();
        return rows.isEmpty() ? 0 : rows.first()->lastNumber();
    }

    // Reopens the store with room for only two more pages: a long text cannot be saved.
    void reopenWithLittleRoom()
    {
        // Closed first, so that the page count is read while the fixture's own controller no
        // longer works on the store.
        closeController();
        auto connection = SqliteConnection::open(storePath(), {});
        ASSERT_TRUE(connection.ok());
        PersistentStore::Options limited;
        // A store of 40 pages gets a limit of 42. Even at SQLite's largest page size of 65536
        // bytes, two pages hold 131072 bytes, less than the 300000 characters the failing save
        // tries to write.
        limited.maxPageCount = connection.value()->queryValue(QStringLiteral("PRAGMA page_count")).value().toInt() + 2;
        // Drops the measuring connection before the controller opens the store under the new
        // limit.
        connection.value().reset();
        openController(limited);
        // The old pointer belongs to the closed controller's context, so the profile is fetched
        // again from the new one.
        m_profile = CompanyProfile::fetchAll(view()).value(0);
    }

    // Points to a record of view(); the fixture does not delete it.
    CompanyProfile* m_profile = nullptr;
    // Title and message of the alerts in the order in which they were delivered.
    QList<QPair<QString, QString>> m_alerts;
};

// Values the editor fills in by itself must not count as input, or closing an untouched editor
// would look like a loss.
TEST_F(ClientEditorModelTest, NewClientStartValuesAreNoChange)
{
    // Changed without a save: the model reads the live record it was given, not the stored row.
    m_profile->setCountry(QStringLiteral("nl"));
    auto model = editor();
    EXPECT_EQ(model->title(), QStringLiteral("Neuer Kunde"));
    EXPECT_EQ(model->form().country, QStringLiteral("nl")) << "the profile's country as stored";
    EXPECT_EQ(model->form().languageCode, QStringLiteral("nl"));
    EXPECT_EQ(model->form().customerNumber, QStringLiteral("K-001"));
    EXPECT_FALSE(model->hasChanges());
    model->setDocumentTextsShown(true);
    EXPECT_FALSE(model->hasChanges());
    model->addContact();
    EXPECT_FALSE(model->hasChanges());
    model->setText(&ClientForm::city, QStringLiteral("Utrecht"));
    EXPECT_TRUE(model->hasChanges());

    // Without a profile the country falls back to DE, and neither a number nor a language is
    // proposed.
    auto withoutProfile = editor(nullptr, false);
    EXPECT_EQ(withoutProfile->form().country, QStringLiteral("DE"));
    EXPECT_TRUE(withoutProfile->form().customerNumber.isEmpty());
    EXPECT_TRUE(withoutProfile->form().languageCode.isEmpty());
}

// A proposal is only shown; the counter moves when a save keeps it. The counter goes from 0 to 1
// with Abel and stays at 1 for the two saves after that.
TEST_F(ClientEditorModelTest, KeptNumberIsClaimedTypedNumberLeavesTheCounter)
{
    auto first = editor();
    fillPerson(*first, QStringLiteral("Abel"));
    ASSERT_TRUE(first->save());
    EXPECT_EQ(clients().value(0)->customerNumber(), QStringLiteral("K-001"));
    EXPECT_EQ(customerCounter(), 1);

    auto second = editor();
    EXPECT_EQ(second->form().customerNumber, QStringLiteral("K-002"));
    fillPerson(*second, QStringLiteral("Bauer"));
    second->setText(&ClientForm::customerNumber, QStringLiteral("VIP-1"));
    ASSERT_TRUE(second->save());
    EXPECT_EQ(customerCounter(), 1) << "a typed number claims nothing";

    auto third = editor();
    // VIP-1 took the place of the proposed K-002, so that number is still free and is proposed
    // again.
    EXPECT_EQ(third->form().customerNumber, QStringLiteral("K-002"));

    // Changing an existing client never claims.
    auto existing = editor(clients().value(0));
    // K-002 is exactly the number a new client would claim now, and the counter still has to stay
    // at 1.
    existing->setText(&ClientForm::customerNumber, QStringLiteral("K-002"));
    ASSERT_TRUE(existing->save());
    EXPECT_EQ(customerCounter(), 1);
}

// Both models are loaded before either saves, so both show K-001. The second save has to notice
// that the number is taken and claim the next one, K-002, which moves the counter to 2.
TEST_F(ClientEditorModelTest, TwoNewClientEditorsNeverShareANumber)
{
    auto first = editor();
    auto second = editor();
    EXPECT_EQ(first->form().customerNumber, QStringLiteral("K-001"));
    EXPECT_EQ(second->form().customerNumber, QStringLiteral("K-001"));
    fillPerson(*first, QStringLiteral("Abel"));
    fillPerson(*second, QStringLiteral("Bauer"));
    ASSERT_TRUE(first->save());
    ASSERT_TRUE(second->save());
    QStringList numbers;
    for (Client* client : clients())
        numbers.append(client->customerNumber().value_or(QString()));
    // Sorted because only the set of numbers matters, not the order of the fetch.
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList{QStringLiteral("K-001"), QStringLiteral("K-002")}));
    EXPECT_EQ(customerCounter(), 2);
}

TEST_F(ClientEditorModelTest, FailedSaveGivesTheNumberBackAndKeepsTheForm)
{
    reopenWithLittleRoom();
    auto model = editor();
    fillPerson(*model, QStringLiteral("Abel"));
    model->edit([](ClientForm& form) {
        form.showDocumentTexts = true;
        form.footerNoteTemplate = QString(300000, QLatin1Char('x'));
    });
    // Copied before the save, so that the comparison below shows a failed save leaves the form
    // alone.
    const ClientForm typed = model->form();
    EXPECT_FALSE(model->save());
    // The alert is delivered through the event loop; without this the list would still be empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(clients().isEmpty());
    EXPECT_EQ(customerCounter(), 0) << "the claim went back with the rollback";
    EXPECT_EQ(model->form(), typed);
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_EQ(m_alerts.first().first, QStringLiteral("Speichern fehlgeschlagen"));

    // The same model is saved again with a text that fits. As the counter is back at 0, the client
    // still gets K-001.
    model->edit([](ClientForm& form) { form.footerNoteTemplate = QStringLiteral("Danke"); });
    ASSERT_TRUE(model->save());
    ASSERT_EQ(clients().size(), 1);
    EXPECT_EQ(clients().first()->customerNumber(), QStringLiteral("K-001"));
    EXPECT_EQ(customerCounter(), 1);
}

// Without company facts the form cannot judge direct debit or tax mode, so a save must leave the
// stored values as they are instead of clearing them.
TEST_F(ClientEditorModelTest, WithoutProfileAnExistingClientKeepsDirectDebitAndTaxMode)
{
    Client* client = storedClient(QStringLiteral("Abel"));
    client->setUsesDirectDebit(true);
    client->setMandateReference(QStringLiteral("MND-7"));
    client->setDebtorIBAN(QStringLiteral("DE89370400440532013000"));
    client->setDefaultTaxModeRaw(QStringLiteral("agriculturalFlatRate"));
    ASSERT_SAVED(view());

    auto model = editor(client, false);
    model->setText(&ClientForm::city, QStringLiteral("Bonn"));
    ASSERT_TRUE(model->save());
    EXPECT_EQ(client->city(), QStringLiteral("Bonn"));
    EXPECT_TRUE(client->usesDirectDebit());
    EXPECT_EQ(client->mandateReference(), QStringLiteral("MND-7"));
    EXPECT_EQ(client->debtorIBAN(), QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(client->defaultTaxModeRaw(), QStringLiteral("agriculturalFlatRate"));

    auto picking = editor(client, false);
    // A mode picked in the form is input and is written even without a profile.
    picking->setText(&ClientForm::defaultTaxModeRaw, QStringLiteral("reverseCharge"));
    ASSERT_TRUE(picking->save());
    EXPECT_EQ(client->defaultTaxModeRaw(), QStringLiteral("reverseCharge"));

    // With the profile the form decides: a German company without the flat rate clears it.
    client->setDefaultTaxModeRaw(QStringLiteral("agriculturalFlatRate"));
    ASSERT_SAVED(view());
    auto withProfile = editor(client);
    // Saved without an edit: the flat rate is not offered to this company, so loading and saving
    // alone remove the mode.
    ASSERT_TRUE(withProfile->save());
    EXPECT_FALSE(client->defaultTaxModeRaw());
}

// Another window or process deletes or changes the client while the form holds input; the view
// context merges that save.
TEST_F(ClientEditorModelTest, AClientDeletedElsewhereIsNeverSavedSilentlyAndTheInputBecomesANewClient)
{
    Client* client = storedClient(QStringLiteral("Abel"));
    ASSERT_SAVED(view());
    auto model = editor(client);
    model->setText(&ClientForm::city, QStringLiteral("Bonn"));
    saveInAnotherContext(controller(), *client, [](ObjectContext& context, ManagedObject& record) { context.deleteObject(&record); });
    // The deletion reaches the view context by a merge, so the test waits until the record turns
    // invalid.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !client->isValid(); }));
    EXPECT_EQ(model->storedRecord().state(), StoredRecordWatch::State::deletedElsewhere);

    EXPECT_FALSE(model->save()) << "a save that writes nothing is no success";
    QCoreApplication::processEvents();
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_TRUE(m_alerts.first().second.contains(LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.client"))))
        << qPrintable(m_alerts.first().second);
    EXPECT_TRUE(clients().isEmpty());
    // A refused save may leave nothing pending, since the next save of this shared context would
    // write it.
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(model->form().city, QStringLiteral("Bonn")) << "the input stays";

    // Turns the editor into one for a new client and keeps the form, so the next save inserts a
    // record instead of looking for the deleted one.
    model->detachFromStoredClient();
    EXPECT_TRUE(model->isNew());
    ASSERT_TRUE(model->save());
    ASSERT_EQ(clients().size(), 1);
    EXPECT_NE(clients().first(), client);
    EXPECT_EQ(clients().first()->lastName(), QStringLiteral("Abel"));
    EXPECT_EQ(clients().first()->city(), QStringLiteral("Bonn"));
}

// Unlike a deletion, a foreign change is only reported: the merge puts Aachen into the record, the
// form keeps Bonn, and the save writes Bonn over it.
TEST_F(ClientEditorModelTest, AClientChangedElsewhereIsSaidAndTheFormsSaveReplacesTheChange)
{
    Client* client = storedClient(QStringLiteral("Abel"));
    ASSERT_SAVED(view());
    auto model = editor(client);
    model->setText(&ClientForm::city, QStringLiteral("Bonn"));
    saveInAnotherContext(controller(), *client,
        [](ObjectContext&, ManagedObject& record) { static_cast<Client&>(record).setCity(QStringLiteral("Aachen")); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return client->city() == QStringLiteral("Aachen"); }));
    EXPECT_EQ(model->storedRecord().state(), StoredRecordWatch::State::changedElsewhere);
    EXPECT_EQ(model->form().city, QStringLiteral("Bonn"));
    ASSERT_TRUE(model->save());
    EXPECT_EQ(client->city(), QStringLiteral("Bonn"));
}

TEST_F(ClientEditorModelTest, UnreadableContactsStayAsStored)
{
    Client* client = storedClient(QStringLiteral("Abel"));
    // Valid JSON, but the name is a number where text is expected. The bytes must survive, as an
    // empty contact list written back would destroy them.
    const QByteArray unreadable("[{\"name\": 5}]");
    client->setAdditionalContactsData(unreadable);
    ASSERT_SAVED(view());
    auto model = editor(client);
    EXPECT_TRUE(model->contactsUnreadable());
    EXPECT_TRUE(model->form().additionalContacts.isEmpty());
    // The second address would normally become a contact. Here that would overwrite the unreadable
    // data, so the whole text stays in the e-mail field.
    model->setText(&ClientForm::email, QStringLiteral("a@nord.de; b@nord.de"));
    ASSERT_TRUE(model->save());
    EXPECT_EQ(client->additionalContactsData(), unreadable);
    EXPECT_EQ(client->email(), QStringLiteral("a@nord.de; b@nord.de"));
}

// An input field may still read or write a contact whose row was just removed. Reading gives a
// default contact with the same id, and writing it back must not bring the row back.
TEST_F(ClientEditorModelTest, ContactBindingOfAGoneContactChangesNothing)
{
    auto model = editor();
    model->addContact();
    const QUuid id = model->form().additionalContacts.first().id;
    model->removeContact(id);
    ClientContact gone = model->contact(id);
    EXPECT_EQ(gone.id, id);
    EXPECT_TRUE(gone.receivesDocuments);
    gone.name = QStringLiteral("Buchhaltung");
    model->setContact(gone);
    EXPECT_TRUE(model->form().additionalContacts.isEmpty());
}

TEST_F(ClientEditorModelTest, DatevSuggestionAmongTheCompanysOtherClients)
{
    m_profile->setDatevEnabled(true);
    // With this length the suggestions stay between five-digit limits: 10001 comes first while
    // none is stored, and 69999 is the last usable number.
    m_profile->setDatevSachkontenLength(4);
    auto model = editor();
    EXPECT_TRUE(model->showsDatev());
    EXPECT_EQ(model->suggestedDatevDebitorNumber(), QStringLiteral("10001"));

    storedClient(QStringLiteral("A"))->setDatevDebitorNumber(QStringLiteral("10004"));
    storedClient(QStringLiteral("B"))->setDatevDebitorNumber(QStringLiteral("70000"));
    Client* other = storedClient(QStringLiteral("C"));
    // A random company id puts this client outside the main company. If it counted, the suggestion
    // for client D would be 20001 instead of 10005.
    other->setCompanyID(QUuid::createUuid());
    other->setDatevDebitorNumber(QStringLiteral("20000"));
    Client* edited = storedClient(QStringLiteral("D"));
    edited->setDatevDebitorNumber(QStringLiteral("30000"));
    ASSERT_SAVED(view());
    // The same model answered 10001 before, so the suggestion is worked out from the clients at
    // each call: the highest in range is 30000, plus one.
    EXPECT_EQ(model->suggestedDatevDebitorNumber(), QStringLiteral("30001"));
    EXPECT_EQ(editor(edited)->suggestedDatevDebitorNumber(), QStringLiteral("10005"))
        << "the edited client and other companies are left out, 70000 lies outside the range";

    // A blank counts as an empty field and still gets the offer, while a single typed digit
    // withdraws it.
    model->setText(&ClientForm::datevDebitorNumber, QStringLiteral(" "));
    EXPECT_TRUE(model->offersDatevSuggestion());
    model->setText(&ClientForm::datevDebitorNumber, QStringLiteral("1"));
    EXPECT_FALSE(model->offersDatevSuggestion());

    storedClient(QStringLiteral("E"))->setDatevDebitorNumber(QStringLiteral("69999"));
    ASSERT_SAVED(view());
    // The field is emptied first, so that the missing offer can only come from the used-up range
    // and not from typed text.
    model->setText(&ClientForm::datevDebitorNumber, QString());
    EXPECT_FALSE(model->suggestedDatevDebitorNumber());
    EXPECT_FALSE(model->offersDatevSuggestion());

    m_profile->setDatevEnabled(false);
    EXPECT_FALSE(editor()->showsDatev());
}

TEST_F(ClientEditorModelTest, UnknownSalutationAndLanguageSurviveASave)
{
    Client* client = storedClient(QStringLiteral("Abel"));
    client->setSalutation(QStringLiteral("Herr"));
    client->setLanguageCode(QStringLiteral("it"));
    ASSERT_SAVED(view());
    auto model = editor(client);
    EXPECT_EQ(model->title(), QStringLiteral("Kunde bearbeiten"));
    // Only the phone number is edited; salutation and language have to pass through load and save
    // unchanged.
    model->setText(&ClientForm::phone, QStringLiteral("0221 1"));
    ASSERT_TRUE(model->save());
    EXPECT_EQ(client->salutation(), QStringLiteral("Herr"));
    EXPECT_EQ(client->languageCode(), QStringLiteral("it"));
}

TEST_F(ClientEditorModelTest, DocumentTextPlaceholdersFollowTheCompany)
{
    // The company's own note is shown trimmed, while a note of blanks counts as none and gives way
    // to the general placeholder.
    m_profile->setDefaultHeaderNote(QStringLiteral("  Vielen Dank für Ihren Auftrag.\n"));
    m_profile->setDefaultInvoiceNotes(QStringLiteral("   "));
    auto model = editor();
    EXPECT_EQ(model->headerPlaceholder(), QStringLiteral("Vielen Dank für Ihren Auftrag."));
    EXPECT_EQ(model->footerPlaceholder(), LocalizedStrings::text(QStringLiteral("client.documentTexts.emptyPlaceholder")));
}

} // namespace
