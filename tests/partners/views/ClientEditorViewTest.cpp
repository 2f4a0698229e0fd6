// The client editor on screen: the banner and Save, the type switch, the sections that come and go
// with the company profile and the input, the DATEV button, contacts, and the rendered screens.
#include "partners/views/ClientEditorView.h"

#include "ElsewhereSteps.h"
#include "LayoutCheck.h"
#include "ShownSizes.h"
#include "StoreTestSupport.h"
#include "TabWalk.h"
#include "TestSupport.h"
#include "model/Client.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"
#include "model/CompanyProfile.h"
#include "partners/views/ClientTypeOption.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CardContainer.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Puts a client editor on screen over a real store and works it as a user does: typing, clicking,
// choosing, and reading back banner, hints and stored clients. The set-up saves a German company
// profile, and show() builds an editor for it in m_window, which owns the editor. Closing is not
// done by the editor itself but reported through onDismiss and counted in m_dismissed. Tests that
// need another company change m_profile and save it before show(). Several tests go round in a
// loop and drop the window between rounds, so an editor pointer holds only until the next show()
// or reset().
class ClientEditorViewTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the profile is inserted into the context it
        // provides. The language is fixed because the expected texts are German, and the prefix
        // "K-" is what makes the first proposed customer number "K-001".
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        m_profile = view().insert<CompanyProfile>();
        m_profile->setCountry(QStringLiteral("DE"));
        m_profile->setCustomerNumberPrefix(QStringLiteral("K-"));
        ASSERT_SAVED(view());
    }
    // A complete private client, saved.
    Client* storedClient()
    {
        // Last name, street, postal code and city are the four fields a private client must have,
        // so an editor opened on this one starts without a banner.
        auto* client = view().insert<Client>();
        client->setLastName(QStringLiteral("Abel"));
        client->setStreet(QStringLiteral("Ring 2"));
        client->setPostalCode(QStringLiteral("50667"));
        client->setCity(QStringLiteral("Köln"));
        // An ASSERT cannot be used here, since it returns without a value and this method returns
        // the client.
        EXPECT_TRUE(view().saveIfChanged().ok());
        return client;
    }
    void TearDown() override
    {
        // The window goes first, as its editor works on the context and the profile that the base
        // class then takes down. The language is a static setting and would otherwise carry over
        // into later tests.
        m_window.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }

    // Replaces the window of an earlier call, which deletes that window's editor too. The call
    // returns once the window is visible, because the tests ask for isVisible(), which is false
    // for a widget whose window is not shown.
    ClientEditorView* show(ClientEditorView::Inputs inputs = {}, int height = 1000)
    {
        // A test may bring its own onDismiss; otherwise closing is counted, so that it can be
        // checked for happening exactly once.
        if (!inputs.onDismiss)
            inputs.onDismiss = [this] { ++m_dismissed; };
        // Created without a parent; addWidget() below hands it to m_window, which deletes it.
        auto* editor = new ClientEditorView(view(), CompanyScope::main(), m_profile, std::move(inputs));
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(editor);
        m_window->resize(1000, height);
        m_window->show();
        // Keyboard focus needs an active window, and type() sets the focus before it sends keys.
        QApplication::setActiveWindow(m_window.get());
        TestSupport::waitUntil([this] { return m_window->isVisible(); });
        return editor;
    }

    // Replaces the whole content of a field. The old text is selected and deleted with a key
    // first, so typing an empty text empties the field as a user would.
    static void type(ClientEditorView* editor, QString ClientForm::*field, const QString& text)
    {
        QLineEdit* edit = editor->field(field)->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // QTest::keyClicks turns characters into key codes and is meant for ASCII. A text such as
        // "Lindenstraße 4" therefore goes in whole through insert(), which still runs the line
        // edit's validation.
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }

    // Picks an entry by its stored value, not by its label, so the tests do not depend on the
    // wording in the list.
    static void choose(QComboBox* picker, const QString& value)
    {
        const int index = picker->findData(value);
        // A missing value ends this helper but not the calling test, which runs on with the
        // failure noted.
        ASSERT_GE(index, 0) << qPrintable(value);
        picker->setCurrentIndex(index);
        // setCurrentIndex() does not emit activated(), which Qt reserves for a choice made by the
        // user. It is emitted by hand so that the editor sees a user's choice.
        Q_EMIT picker->activated(index);
    }

    void render(const QString& name)
    {
        // The check returns the problems it found, so an empty list is the pass.
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(m_window.get(), QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
    }

    // Fetches anew on each call and without a filter, so the tests can count what is really in the
    // store after a save or a discard.
    QList<Client*> clients() { return view().fetch<Client>(Client::fetchRequest()).value(); }

    // Belongs to the context that inserted it; the editor gets the same pointer.
    CompanyProfile* m_profile = nullptr;
    std::unique_ptr<QWidget> m_window;
    int m_dismissed = 0;
};

// The client on the form is deleted in another window while the form holds input: the notice says
// so, and each of its two ways on does what it says.
TEST_F(ClientEditorViewTest, AClientDeletedElsewhereIsNamedAndItsInputSavedAsNewOrDiscarded)
{
    // Both ways on run against one store, so each round has to leave it without clients; the
    // second one expects an empty list.
    for (const bool asNew : { true, false }) {
        SCOPED_TRACE(asNew ? "saved as new" : "discarded");
        m_dismissed = 0;
        Client* client = storedClient();
        ClientEditorView::Inputs inputs;
        inputs.existingClient = client;
        ClientEditorView* editor = show(std::move(inputs));
        // attach() also serves to look the notice up: the later calls reach the one that has
        // meanwhile become visible.
        ASSERT_NE(StoredRecordNotice::attach(editor), nullptr);
        EXPECT_FALSE(StoredRecordNotice::attach(editor)->isVisible());
        // The editor must hold input before the deletion, otherwise there would be nothing to keep
        // or to discard.
        type(editor, &ClientForm::city, QStringLiteral("Bonn"));
        ASSERT_TRUE(editor->hasChanges());

        // The deletion is made in another context, as another window would make it, and reaches
        // the editor with a delay; hence the wait. The client pointer is not used after this.
        saveInAnotherContext(
            controller(), *client, [](ObjectContext& context, ManagedObject& record) { context.deleteObject(&record); });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return StoredRecordNotice::attach(editor)->isVisible(); }));
        EXPECT_EQ(StoredRecordNotice::attach(editor)->messageLabel()->text(),
            LocalizedStrings::text(QStringLiteral("storedRecord.deleted.client")));
        EXPECT_TRUE(editor->hasChanges()) << "the input stays";
        if (asNew)
            render(QStringLiteral("client-editor-deleted-elsewhere.png"));

        if (asNew) {
            StoredRecordNotice::attach(editor)->saveAsNewButton()->click();
            // One client with the typed city and the old last name: the new record is made from
            // the whole form, not just from the field that was edited.
            ASSERT_EQ(clients().size(), 1);
            EXPECT_EQ(clients().first()->city(), QStringLiteral("Bonn"));
            EXPECT_EQ(clients().first()->lastName(), QStringLiteral("Abel"));
        } else {
            StoredRecordNotice::attach(editor)->discardButton()->click();
            EXPECT_TRUE(clients().isEmpty());
            EXPECT_FALSE(editor->hasChanges()) << "nothing is left for a guard to ask about";
        }
        EXPECT_EQ(m_dismissed, 1);
        // The editor goes before the leftover clients do, so it does not see them deleted under
        // it. After "saved as new" there is one to delete, after "discarded" none.
        m_window.reset();
        for (Client* left : clients())
            view().deleteObject(left);
        ASSERT_SAVED(view());
    }
}

// Follows one private client from the empty form to the stored record: what is missing, the switch
// of type and back, the wrong terms, then the save.
TEST_F(ClientEditorViewTest, PersonIsCheckedThenSavedWithTheProposedNumber)
{
    ClientEditorView* editor = show();
    // The banner lists the fields in the form's order, and the first of them changes with the
    // type: "Nachname" for a person, "Firmenname" for a company.
    EXPECT_EQ(editor->banner()->missingFields(), (QStringList{QStringLiteral("Nachname"),
        QStringLiteral("Straße und Hausnummer"), QStringLiteral("PLZ"), QStringLiteral("Ort")}));
    EXPECT_TRUE(editor->saveButton()->isDisabled());
    // Strg+S then says which fields are missing instead of saving.
    EXPECT_TRUE(editor->saveButton()->acts());
    EXPECT_EQ(editor->field(&ClientForm::customerNumber)->text(), QStringLiteral("K-001"));
    // The proposed number is filled in by the editor, not by the user, so closing the untouched
    // form must not count as losing input.
    EXPECT_FALSE(editor->hasChanges());
    EXPECT_FALSE(editor->field(&ClientForm::companyName)->isVisible());
    // The star marks a required field and has to follow the type: a company's contact may stay
    // without a last name.
    EXPECT_EQ(editor->field(&ClientForm::lastName)->captionText(), QStringLiteral("Nachname *"));

    QTest::mouseClick(editor->companyOption(), Qt::LeftButton);
    EXPECT_EQ(editor->banner()->missingFields().value(0), QStringLiteral("Firmenname"));
    EXPECT_TRUE(editor->field(&ClientForm::companyName)->isVisible());
    EXPECT_EQ(editor->field(&ClientForm::lastName)->captionText(), QStringLiteral("Nachname"));
    // Back to a person, so that the rest of the test does not need a company name.
    QTest::mouseClick(editor->personOption(), Qt::LeftButton);

    choose(editor->salutationPicker(), QStringLiteral("frau"));
    // Typed with blanks around it; the display name checked at the end, "Dr. Julia Hoffmann",
    // shows they are gone.
    type(editor, &ClientForm::academicTitle, QStringLiteral(" Dr. "));
    type(editor, &ClientForm::firstName, QStringLiteral("Julia"));
    type(editor, &ClientForm::lastName, QStringLiteral("Hoffmann"));
    type(editor, &ClientForm::street, QStringLiteral("Lindenstraße 4"));
    type(editor, &ClientForm::postalCode, QStringLiteral("10115"));
    type(editor, &ClientForm::city, QStringLiteral("Berlin"));
    // Two addresses in one field: the first becomes the client's e-mail address, and both become
    // recipients when the client is saved.
    type(editor, &ClientForm::email, QStringLiteral("julia@hoffmann.example; buero@hoffmann.example"));
    EXPECT_EQ(editor->field(&ClientForm::email)->hintText(), LocalizedStrings::text(QStringLiteral("client.email.multipleHint")));
    // A term that is no whole number of days says why beneath the box and keeps the client from being saved.
    for (const auto& [typed, why] : { std::pair { "abc", "Bitte eine Anzahl Tage wie 14 eingeben" },
             std::pair { "12,5,3", "Bitte eine Anzahl Tage wie 14 eingeben" },
             std::pair { "-5", "Die Anzahl Tage darf nicht negativ sein" },
             std::pair { "12345678901", "Die Anzahl Tage ist zu groß" } }) {
        SCOPED_TRACE(typed);
        type(editor, &ClientForm::defaultPaymentTermDays, QString::fromLatin1(typed));
        QLineEdit* box = editor->field(&ClientForm::defaultPaymentTermDays)->lineEdit();
        // The wrong text has to stay in the box as typed, so the user can mend it instead of
        // starting over.
        EXPECT_EQ(box->text(), QString::fromLatin1(typed));
        // The line beneath the box names the particular fault, while the banner's refusal further
        // down gives the same general range for each of the four inputs. The last one,
        // 12345678901, is beyond a 32-bit integer, whose largest value is 2147483647.
        EXPECT_EQ(TypedInputCheck::markedMessage(box), QString::fromUtf8(why));
        EXPECT_EQ(editor->banner()->missingFields(), QStringList { QStringLiteral("Zahlungsziel in Tagen") });
        // A term that is there but wrong is no missing field: the banner asks to check it, the line
        // beneath the box says why, and the refusal names both.
        EXPECT_EQ(editor->banner()->titleLabel()->text(), QStringLiteral("Eingabe prüfen"));
        EXPECT_EQ(editor->banner()->messageLabel()->text(),
            QStringLiteral("Um speichern zu können, prüfen Sie bitte: Zahlungsziel in Tagen"));
        EXPECT_EQ(MissingFieldsBanner::reasons(editor->banner()->shownRefusals()),
            QStringLiteral("Zahlungsziel in Tagen: Bitte eine ganze Zahl von 0 bis 365 eingeben"));
        EXPECT_TRUE(editor->saveButton()->isDisabled());
    }
    // The first number past the limit of 365. It is a proper whole number, so here it is the range
    // that refuses it and not the reading of the text.
    type(editor, &ClientForm::defaultPaymentTermDays, QStringLiteral("366"));
    EXPECT_EQ(editor->banner()->missingFields(), QStringList { QStringLiteral("Zahlungsziel in Tagen") });
    EXPECT_EQ(MissingFieldsBanner::reasons(editor->banner()->shownRefusals()),
        QStringLiteral("Zahlungsziel in Tagen: Bitte eine ganze Zahl von 0 bis 365 eingeben"));
    // A valid term has to undo the whole refusal: the banner empties and Save is enabled again.
    type(editor, &ClientForm::defaultPaymentTermDays, QStringLiteral("21"));
    EXPECT_TRUE(editor->banner()->missingFields().isEmpty());
    EXPECT_FALSE(editor->saveButton()->isDisabled());
    EXPECT_TRUE(editor->hasChanges());
    render(QStringLiteral("client-editor-person.png"));

    // Goes through the shortcut's action instead of a click on the button, so the keyboard's way
    // to save is covered.
    editor->saveButton()->shortcutAction()->trigger();
    // The size is asserted, not expected, because first() on an empty list would be undefined.
    ASSERT_EQ(clients().size(), 1);
    Client* client = clients().first();
    EXPECT_EQ(m_dismissed, 1);
    EXPECT_EQ(client->displayName(), QStringLiteral("Dr. Julia Hoffmann"));
    EXPECT_EQ(client->salutation(), QStringLiteral("frau"));
    EXPECT_EQ(client->customerNumber(), QStringLiteral("K-001"));
    EXPECT_EQ(client->email(), QStringLiteral("julia@hoffmann.example"));
    EXPECT_EQ(client->emailRecipients(),
        (QStringList{QStringLiteral("julia@hoffmann.example"), QStringLiteral("buero@hoffmann.example")}));
    EXPECT_EQ(client->defaultPaymentTermDaysValue(), 21);
}

// Follows a company through the VAT ID check, the DATEV number and direct debit, whose creditor ID
// comes from the company profile and is missing there.
TEST_F(ClientEditorViewTest, CompanyWithDirectDebitAndTheCreditorWarning)
{
    m_profile->setDatevEnabled(true);
    // With a general ledger account length of 4 the first suggested customer account has five
    // digits, 10001.
    m_profile->setDatevSachkontenLength(4);
    // Saved before the editor is built, so it opens with the DATEV block in place.
    ASSERT_SAVED(view());
    // Taller than the default of 1000, to give the DATEV block and the direct debit card room.
    ClientEditorView* editor = show({}, 1650);
    QTest::mouseClick(editor->companyOption(), Qt::LeftButton);
    type(editor, &ClientForm::companyName, QStringLiteral("Nordlicht Design GmbH"));
    type(editor, &ClientForm::additionalLine, QStringLiteral("Buchhaltung"));
    type(editor, &ClientForm::firstName, QStringLiteral("Jan"));
    type(editor, &ClientForm::lastName, QStringLiteral("Petersen"));
    type(editor, &ClientForm::street, QStringLiteral("Hafenstraße 12"));
    type(editor, &ClientForm::postalCode, QStringLiteral("24103"));
    type(editor, &ClientForm::city, QStringLiteral("Kiel"));
    // First a number without its country, then a wrong check digit, then the right one. For the
    // digits 12345678 the check by ISO 7064 modulo 11, 10 ends at 3, and 11 - 3 = 8, so
    // DE123456788 is valid and DE123456789 is not.
    type(editor, &ClientForm::vatID, QStringLiteral("123456789"));
    EXPECT_TRUE(editor->vatHint()->isVisible());
    type(editor, &ClientForm::vatID, QStringLiteral("DE123456789"));
    EXPECT_TRUE(editor->vatHint()->isVisible()) << "its check digit would be 8";
    type(editor, &ClientForm::vatID, QStringLiteral("DE123456788"));
    EXPECT_FALSE(editor->vatHint()->isVisible());

    // DATEV: the suggestion goes in by the button, which then goes.
    ASSERT_TRUE(editor->datevBlock()->isVisible());
    // The suggestion is shown as the placeholder as well, but the field stays empty until the
    // button is clicked; a placeholder is not a value.
    EXPECT_EQ(editor->field(&ClientForm::datevDebitorNumber)->lineEdit()->placeholderText(), QStringLiteral("10001"));
    ASSERT_TRUE(editor->datevSuggestionButton()->isVisible());
    EXPECT_EQ(editor->datevSuggestionButton()->text(), QStringLiteral("Nächste freie Nummer einsetzen (10001)"));
    QTest::mouseClick(editor->datevSuggestionButton(), Qt::LeftButton);
    EXPECT_EQ(editor->field(&ClientForm::datevDebitorNumber)->text(), QStringLiteral("10001"));
    // Once the number is in the field there is nothing left to offer, so the button has to go.
    EXPECT_FALSE(editor->datevSuggestionButton()->isVisible());

    choose(editor->taxModePicker(), QStringLiteral("reverseCharge"));
    EXPECT_EQ(editor->taxModeNote()->text(), LocalizedStrings::text(QStringLiteral("client.taxMode.hint")))
        << "domestic client of a German company: no warning";

    ASSERT_TRUE(editor->directDebitCard()->isVisible());
    // A missing creditor ID matters only to a client who pays by direct debit, so the warning
    // waits for the toggle.
    EXPECT_FALSE(editor->creditorWarning()->isVisible());
    QTest::mouseClick(editor->directDebitToggle(), Qt::LeftButton);
    EXPECT_TRUE(editor->creditorWarning()->isVisible());
    type(editor, &ClientForm::mandateReference, QStringLiteral("MND-2026-014"));
    // The last digit breaks the IBAN's check sum; the same number ending in 00 is valid and
    // follows below.
    type(editor, &ClientForm::debtorIBAN, QStringLiteral("DE89 3704 0044 0532 0130 01"));
    // Two kinds of trouble share the banner. The creditor ID is missing and has to be filled in,
    // the IBAN is there but wrong and has to be checked, and the message gives each its own verb.
    // The title speaks of missing fields as soon as one is missing; with wrong input alone it
    // would read "Eingabe prüfen", as for the payment term.
    EXPECT_EQ(editor->banner()->missingFields(),
        (QStringList { QStringLiteral("Gläubiger-ID im Unternehmensprofil"), QStringLiteral("Schuldner-IBAN") }));
    EXPECT_EQ(editor->banner()->titleLabel()->text(), QStringLiteral("Pflichtfelder fehlen"));
    EXPECT_EQ(editor->banner()->messageLabel()->text(),
        QStringLiteral("Um speichern zu können, füllen Sie bitte: Gläubiger-ID im Unternehmensprofil und prüfen Sie: "
                       "Schuldner-IBAN"));
    type(editor, &ClientForm::debtorIBAN, QStringLiteral("DE89 3704 0044 0532 0130 00"));
    // Mending the IBAN removes its entry and leaves the other, so Save stays blocked by something
    // that is entered in the company profile.
    EXPECT_EQ(editor->banner()->missingFields(), QStringList{QStringLiteral("Gläubiger-ID im Unternehmensprofil")});
    render(QStringLiteral("client-editor-company-direct-debit.png"));

    // Switching direct debit off removes every entry of it.
    QTest::mouseClick(editor->directDebitToggle(), Qt::LeftButton);
    // With the toggle off, the creditor ID that is still missing no longer counts against the
    // client.
    EXPECT_TRUE(editor->banner()->missingFields().isEmpty());
}

TEST_F(ClientEditorViewTest, SectionsFollowTheCompanyAndTheCountry)
{
    // Written in small letters on purpose: the sections have to recognise the country whichever
    // way it is stored.
    m_profile->setCountry(QStringLiteral("ch"));
    ASSERT_SAVED(view());
    ClientEditorView* editor = show();
    EXPECT_FALSE(editor->directDebitCard()->isVisible());
    EXPECT_FALSE(editor->datevBlock()->isVisible());
    // Intra-community supply is not offered at all to a Swiss company, so the value is not found
    // in the list; it is not merely disabled.
    EXPECT_EQ(editor->taxModePicker()->findData(QStringLiteral("intraCommunitySupply")), -1);
    EXPECT_FALSE(editor->field(&ClientForm::siret)->isVisible());
    type(editor, &ClientForm::siret, QStringLiteral("12345678901234"));
    // Set on the model instead of typed, so the view has to follow the model's change. The
    // country's name works here as well as the code "CH" does further down.
    editor->model().setText(&ClientForm::country, QStringLiteral("Frankreich"));
    EXPECT_TRUE(editor->field(&ClientForm::siret)->isVisible());
    // Reverse charge to a client abroad outside the EU needs nothing; at home a Swiss company needs
    // the client's VAT identifier.
    choose(editor->taxModePicker(), QStringLiteral("reverseCharge"));
    EXPECT_EQ(editor->taxModeNote()->text(), LocalizedStrings::text(QStringLiteral("client.taxMode.hint")));
    // The tax mode stays the same and only the client's country changes, which makes the client a
    // domestic one. The note has to be worked out again without the picker being touched.
    editor->model().setText(&ClientForm::country, QStringLiteral("CH"));
    EXPECT_EQ(editor->taxModeNote()->text(), QStringLiteral("MWST-Nr. des Kunden fehlt (Pflicht bei Reverse Charge)"));
}

// The examples in the empty fields and the number's caption come from the company's country.
TEST_F(ClientEditorViewTest, PlaceholdersAndCaptionsFollowTheCompanysCountry)
{
    struct Case
    {
        const char* country;
        QString vatIDCaption;
        QString vatID;
        QString phone;
        QString street;
        QString email;
    };
    const QList<Case> cases = {
        { "DE", QStringLiteral("USt-IdNr. (optional)"), QStringLiteral("DE123456788"), QStringLiteral("+49 …"),
            QStringLiteral("z. B. Lindenstraße 1"), QStringLiteral("rechnung@kunde.de") },
        { "CH", QStringLiteral("MWST-Nr. (optional)"), QStringLiteral("CHE-123.456.788 MWST"), QStringLiteral("+41 …"),
            QStringLiteral("z. B. Bahnhofstrasse 1"), QStringLiteral("rechnung@kunde.ch") },
        { "AT", QStringLiteral("UID-Nummer (optional)"), QStringLiteral("ATU12345675"), QStringLiteral("+43 …"),
            QStringLiteral("z. B. Mariahilfer Straße 1"), QStringLiteral("rechnung@kunde.at") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        // The profile is saved before show(), which then builds a new editor for the country; the
        // editor of the round before is deleted with its window.
        m_profile->setCountry(QString::fromLatin1(c.country));
        ASSERT_SAVED(view());
        ClientEditorView* editor = show();
        // The example has to be a number of the company's own country, with the caption naming it
        // as that country does.
        EXPECT_EQ(editor->field(&ClientForm::vatID)->lineEdit()->placeholderText(), c.vatID);
        EXPECT_EQ(editor->field(&ClientForm::vatID)->captionText(), c.vatIDCaption);
        EXPECT_EQ(editor->field(&ClientForm::phone)->lineEdit()->placeholderText(), c.phone);
        EXPECT_EQ(editor->field(&ClientForm::street)->lineEdit()->placeholderText(), c.street);
        EXPECT_EQ(editor->field(&ClientForm::email)->lineEdit()->placeholderText(), c.email);
        // The Leitweg-ID stays for every country: a Swiss studio may bill a German authority.
        ASSERT_NE(editor->field(&ClientForm::leitwegID), nullptr);
        // isVisibleTo() asks whether the field would show if the editor did, so the answer depends
        // on the form's sections and not on the state of the window.
        EXPECT_TRUE(editor->field(&ClientForm::leitwegID)->isVisibleTo(editor));
        // Wrapped in a QByteArray so the characters are compared; with two plain pointers it would
        // be their addresses.
        if (QByteArray(c.country) == "CH") {
            EXPECT_TRUE(m_window->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/client-editor-swiss.png")));
        }
    }
}

// Identifiers typed into the form are checked as they are typed: a wrong check digit or form shows
// its German hint at the field, and mending the text takes the hint away.
TEST_F(ClientEditorViewTest, TypedIdentifiersGetTheirHintAtTheField)
{
    ClientEditorView* editor = show();
    struct Typed {
        QString ClientForm::*field;
        const char* wrong;
        const char* right;
        const char* hintKey;
    };
    // The two Leitweg-IDs differ only in their check digits, 07 and 06, so a check of the form
    // alone would not tell them apart. The postal code has four digits where a German one has
    // five.
    const Typed cases[] = {
        { &ClientForm::leitwegID, "04011000-1234512345-07", "04011000-1234512345-06", "identifier.leitwegID.invalid" },
        { &ClientForm::phone, "0170 abc", "+49 30 1234567", "identifier.phone.invalid" },
        { &ClientForm::postalCode, "1234", "10115", "identifier.postalCode.invalid" },
    };
    for (const Typed& c : cases) {
        type(editor, c.field, QString::fromUtf8(c.wrong));
        EXPECT_EQ(editor->field(c.field)->hintText(), LocalizedStrings::text(QString::fromLatin1(c.hintKey))) << c.wrong;
        // The right text goes into the same field that has just shown a hint, which proves that
        // the hint is taken away and not merely absent from the start.
        type(editor, c.field, QString::fromUtf8(c.right));
        EXPECT_TRUE(editor->field(c.field)->hintText().isEmpty()) << c.right;
    }
}

// Optional parts of the form open when they hold something. Here the stored e-mail template opens
// its editor and hides the chip that would add it, while the document texts, which are not set,
// stay closed.
TEST_F(ClientEditorViewTest, ContactsTemplatesAndTextsComeAndGo)
{
    auto* client = view().insert<Client>();
    client->setLastName(QStringLiteral("Abel"));
    client->setStreet(QStringLiteral("Ring 1"));
    client->setPostalCode(QStringLiteral("50667"));
    client->setCity(QStringLiteral("Köln"));
    client->setEmailBodyTemplate(QStringLiteral("Hallo"));
    ASSERT_SAVED(view());
    ClientEditorView::Inputs inputs;
    inputs.existingClient = client;
    ClientEditorView* editor = show(std::move(inputs));
    EXPECT_TRUE(editor->emailTemplateEditor()->isVisible());
    EXPECT_FALSE(editor->emailTemplateChip()->isVisible());
    EXPECT_FALSE(editor->documentTextsEditor()->isVisible());
    EXPECT_FALSE(editor->contactsNote()->isVisible());

    QTest::mouseClick(editor->addContactChip(), Qt::LeftButton);
    ASSERT_EQ(editor->contactBlockCount(), 1);
    // The block alone must not count, or a mere look at an empty contact would make the form ask
    // about unsaved input.
    EXPECT_FALSE(editor->hasChanges()) << "a blank contact is no change";
    // Takes the third text field of the contact block as the phone number, so a new order of the
    // fields there breaks this line. value() gives null when there are fewer, which the next
    // assertion catches.
    auto* phone = editor->contactBlock(0)->findChildren<ModernTextField*>().value(2);
    ASSERT_NE(phone, nullptr);
    QTest::keyClicks(phone->lineEdit(), QStringLiteral("0221 99"));
    EXPECT_TRUE(editor->hasChanges());

    QTest::mouseClick(editor->documentTextsChip(), Qt::LeftButton);
    EXPECT_TRUE(editor->documentTextsEditor()->isVisible());
    // Closes the template without emptying its text first; the save below has to treat the closed
    // section as no template.
    editor->model().setEmailTemplateShown(false);
    EXPECT_FALSE(editor->emailTemplateEditor()->isVisible());
    editor->save();
    EXPECT_FALSE(client->emailBodyTemplate()) << "a closed template clears the stored one";
    // Contacts are stored as one block of bytes, so they are decoded again to see what was
    // written. Only the phone was typed, and that is enough for the contact to be kept.
    const QList<ClientContact> contacts = ClientContact::decodeList(client->additionalContactsData());
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts.first().phone, QStringLiteral("0221 99"));
}

// Contacts that cannot be read must not look like a client without contacts, or the user would
// start a new list over them.
TEST_F(ClientEditorViewTest, UnreadableContactsAreSaidAndKept)
{
    auto* client = view().insert<Client>();
    client->setLastName(QStringLiteral("Abel"));
    // Not valid JSON, so decoding the stored list has to fail.
    client->setAdditionalContactsData(QByteArray("{not json"));
    ASSERT_SAVED(view());
    ClientEditorView::Inputs inputs;
    inputs.existingClient = client;
    ClientEditorView* editor = show(std::move(inputs));
    EXPECT_TRUE(editor->contactsNote()->isVisible());
    // No contact can be added from here while the stored list cannot be read.
    EXPECT_FALSE(editor->addContactChip()->isVisible());
}

} // namespace

// In the sheet the client picker opens it in, Return in a one-line field neither cancels the form
// nor closes the sheet: the form has no default action.
TEST_F(ClientEditorViewTest, ReturnInAOneLineFieldNeverCancelsTheSheet)
{
    // The host owns the sheet as its child, so the sheet is also deleted when an assertion leaves
    // the test early.
    QWidget host;
    host.resize(1000, 900);
    host.show();
    auto* sheet = new SheetDialog(&host);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    ClientEditorView::Inputs inputs;
    inputs.onDismiss = [this] { ++m_dismissed; };
    // Built by hand instead of by show(), because the editor has to sit in a dialog: in a QDialog,
    // Return can press a push button even if none was made the default.
    auto* editor = new ClientEditorView(view(), CompanyScope::main(), m_profile, std::move(inputs));
    layout->addWidget(editor);
    sheet->resize(960, 760);
    sheet->open();
    QApplication::setActiveWindow(sheet);
    // Without an active window the fields would not get the focus the loop waits for.
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));

    for (QString ClientForm::*field : {&ClientForm::lastName, &ClientForm::customerNumber}) {
        QLineEdit* edit = editor->field(field)->lineEdit();
        edit->setFocus();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return edit->hasFocus(); }));
        QTest::keyClicks(edit, QStringLiteral("Hoffmann"));
        // Return and the keypad's Enter are two different keys in Qt, and a dialog acts on both.
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Enter);
        // A close that was only queued by the key gets its chance here; without this the checks
        // could pass too early.
        TestSupport::deliverQueued();
        EXPECT_TRUE(sheet->isVisible());
        EXPECT_EQ(m_dismissed, 0);
        EXPECT_TRUE(edit->hasFocus());
    }
    // Return must not save either, so the store is still without clients.
    EXPECT_TRUE(clients().isEmpty());
    // Deleted before the host, taking the editor with it while the context and profile it uses
    // still exist.
    delete sheet;
}

namespace {

// The notice of a change or deletion elsewhere and the banner of a city emptied in a client that
// opened complete come and go without moving a control, at each window size and at the largest text.
TEST_F(ClientEditorViewTest, NoControlMovesWhenTheNoticeOrALateBannerComesOrGoes)
{
    // Each round gets its own client, since the last step deletes the one it worked on.
    for (const auto& [size, textScale] : ShownSizes::withLargestText()) {
        SCOPED_TRACE(size.height());
        SCOPED_TRACE(textScale);
        // Set before the editor is built, so it is laid out with this text size from the start.
        AppFontScale::shared().setFactor(textScale);
        Client* client = storedClient();
        ClientEditorView::Inputs inputs;
        inputs.existingClient = client;
        ClientEditorView* editor = show(std::move(inputs));
        m_window->resize(size);
        // The resized layout has to come to rest first; otherwise its own late moves would be
        // taken for moves caused by a step.
        LayoutCheck::settle(m_window.get());
        // The client is complete, so the banner is not there at the start and its first appearance
        // falls within the steps.
        ASSERT_TRUE(editor->banner()->isHidden());
        StoredRecordNotice* notice = StoredRecordNotice::attach(editor);
        // A step has a name, an action and the condition that tells when it has taken effect. They
        // run in this order and build on each other: what one brings, a later one takes away, as
        // with the emptied city that is typed again. The deletion comes last, because there is no
        // stored client to change after it. The lambdas capture by reference and so are valid only
        // within this round.
        const QList<LayoutCheck::Step> steps {
            ElsewhereSteps::changed(controller(), *client, notice,
                [](ManagedObject& record) { static_cast<Client&>(record).setStreet(QStringLiteral("Ring 4")); }),
            { QStringLiteral("city emptied"), [&] { type(editor, &ClientForm::city, QString()); },
                [&] { return editor->banner()->isVisible(); } },
            { QStringLiteral("city typed again"), [&] { type(editor, &ClientForm::city, QStringLiteral("Bonn")); },
                [&] { return editor->banner()->isHidden(); } },
            { QStringLiteral("an e-mail address begun"), [&] { type(editor, &ClientForm::email, QStringLiteral("abel@")); },
                [&] { return !editor->field(&ClientForm::email)->hintText().isEmpty(); } },
            { QStringLiteral("the e-mail address complete"),
                [&] { type(editor, &ClientForm::email, QStringLiteral("abel@example.de")); },
                [&] { return editor->field(&ClientForm::email)->hintText().isEmpty(); } },
            { QStringLiteral("a VAT ID without its country"), [&] { type(editor, &ClientForm::vatID, QStringLiteral("123456789")); },
                [&] { return editor->vatHint()->isVisible(); } },
            { QStringLiteral("the VAT ID emptied"), [&] { type(editor, &ClientForm::vatID, QString()); },
                [&] { return !editor->vatHint()->isVisible(); } },
            { QStringLiteral("a Leitweg-ID mistyped"), [&] { type(editor, &ClientForm::leitwegID, QStringLiteral("04011000-1")); },
                [&] { return !editor->field(&ClientForm::leitwegID)->hintText().isEmpty(); } },
            { QStringLiteral("the Leitweg-ID emptied"), [&] { type(editor, &ClientForm::leitwegID, QString()); },
                [&] { return editor->field(&ClientForm::leitwegID)->hintText().isEmpty(); } },
            ElsewhereSteps::deleted(controller(), *client, notice, QStringLiteral("client")),
        };
        // The height and the text size go into the name of the pictures, so the rounds do not
        // write over each other.
        EXPECT_THAT(LayoutCheck::movedThrough(m_window.get(), steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("client-editor-notice-%1%2")
                            .arg(size.height())
                            .arg(textScale > 1.0 ? QStringLiteral("-largest-text") : QString())),
            testing::IsEmpty());
        EXPECT_THAT(LayoutCheck::problems(m_window.get()), testing::IsEmpty());
        m_window.reset();
    }
    // The scale is shared by the whole process, so it is put back for the tests that follow.
    AppFontScale::shared().setFactor(1.0);
}

} // namespace

namespace {

// The notice of a client deleted elsewhere comes into the band above the form with its buttons while
// the user has typed: Tab reaches them where they stand, above the form, and the walk stays in
// reading order, Shift+Tab too.
TEST_F(ClientEditorViewTest, TabReachesTheButtonsOfANoticeThatCameLate)
{
    Client* client = storedClient();
    ClientEditorView::Inputs inputs;
    inputs.existingClient = client;
    ClientEditorView* editor = show(std::move(inputs));
    LayoutCheck::settle(m_window.get());
    // Typed before the deletion, so the notice arrives while the form holds input and the focus is
    // already in one of its fields.
    type(editor, &ClientForm::city, QStringLiteral("Berlin"));
    StoredRecordNotice* notice = StoredRecordNotice::attach(editor);
    const LayoutCheck::Step deleted = ElsewhereSteps::deleted(controller(), *client, notice, QStringLiteral("client"));
    // The step is run by hand here, action first and then the wait for its condition, because this
    // test looks at the tab order and not at movement.
    deleted.apply();
    ASSERT_TRUE(TestSupport::waitUntil(deleted.done));
    LayoutCheck::settle(m_window.get());
    ASSERT_TRUE(notice->saveAsNewButton()->isVisible());
    // Taken after the notice has come, so the list includes its buttons at the place where they
    // stand on screen.
    const QList<QWidget*> order = ReadingOrder::controls(m_window.get());
    const qsizetype at = order.indexOf(notice->saveAsNewButton());
    // The button must have a control before it and one after it. A widget created late tends to
    // end up at the end of the focus chain, which is the mistake looked for here. The check for
    // more than 0 also covers a button that was not found, which gives -1.
    ASSERT_GT(at, 0);
    ASSERT_LT(at, order.size() - 1);
    // Both positions are mapped to the window, since the y of a widget counts from its own parent
    // and could not be compared directly.
    EXPECT_LT(notice->mapTo(m_window.get(), QPoint(0, 0)).y(), order.last()->mapTo(m_window.get(), QPoint(0, 0)).y());
    // Walks the window with the Tab key and returns what strays from the reading order; an empty
    // list is the pass.
    EXPECT_THAT(TabWalk::strays(m_window.get()), testing::IsEmpty());
}

} // namespace

namespace {

// A second e-mail address, and tax-mode choices that bring warnings about the client's VAT ID or the
// mode itself, come and go without moving a control, at each window size.
TEST_F(ClientEditorViewTest, NoControlMovesWhenATaxModeWarningOrTheSeveralAddressesNoteComesOrGoes)
{
    // The editor is built anew for each size with a client of its own, so no input of one round is
    // present in the next.
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        ClientEditorView::Inputs inputs;
        inputs.existingClient = storedClient();
        ClientEditorView* editor = show(std::move(inputs));
        m_window->resize(size);
        LayoutCheck::settle(m_window.get());
        // Returns a condition to be asked later, so the inner lambda copies its captures;
        // references to the parameter would be dangling by then. warns(true) holds when the list
        // of warnings is not empty, warns(false) when it is.
        const auto warns = [editor](bool expected) {
            return [editor, expected] { return editor->model().taxModeWarnings().isEmpty() != expected; };
        };
        const auto several = [editor](bool expected) {
            return [editor, expected] { return editor->model().form().hasSeveralEmailAddresses() == expected; };
        };
        // Keeps just the pointer to the mode's name, which is fine for the string literals passed
        // below, as they last as long as the program.
        const auto chosen = [editor](const char* mode) {
            return [editor, mode] { choose(editor->taxModePicker(), QString::fromLatin1(mode)); };
        };
        // The steps share one form, so the tax mode chosen in the third one still applies while
        // the VAT ID changes. The German number does not end the warning, because supply within
        // the EU needs a client in another member state; the French one does. The next warning
        // comes from the mode itself, as the client's address is at home.
        const QList<LayoutCheck::Step> steps {
            { QStringLiteral("a second e-mail address"),
                [&] { type(editor, &ClientForm::email, QStringLiteral("abel@example.de, buero@example.de")); }, several(true) },
            { QStringLiteral("one address again"), [&] { type(editor, &ClientForm::email, QStringLiteral("abel@example.de")); },
                several(false) },
            { QStringLiteral("intra-community supply without a VAT ID"), chosen("intraCommunitySupply"), warns(true) },
            { QStringLiteral("a VAT ID of the company's own country"),
                [&] { type(editor, &ClientForm::vatID, QStringLiteral("DE136695976")); }, warns(true) },
            { QStringLiteral("a VAT ID of another member state"),
                [&] { type(editor, &ClientForm::vatID, QStringLiteral("FR40303265045")); }, warns(false) },
            { QStringLiteral("not taxable for a client at home"), chosen("notTaxable"), warns(true) },
            { QStringLiteral("the company's taxation again"), chosen(""), warns(false) },
        };
        EXPECT_THAT(LayoutCheck::movedThrough(m_window.get(), steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("client-editor-tax-notes-%1").arg(size.height())),
            testing::IsEmpty());
        // Movement and layout are separate questions: controls may all stay in place and still
        // overlap or be cut off, so the final state is checked as well.
        EXPECT_THAT(LayoutCheck::problems(m_window.get()), testing::IsEmpty());
        m_window.reset();
    }
}

} // namespace
