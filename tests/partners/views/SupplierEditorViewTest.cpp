// The supplier editor on screen: the banner and the disabled Save and Ctrl+S, the captions of the
// company's country, the duplicate note, the category symbol, and the rendered screens.
#include "partners/views/SupplierEditorView.h"

#include "../ManualTimer.h"
#include "StoreTestSupport.h"
#include "ElsewhereSteps.h"
#include "LayoutCheck.h"
#include "TestSupport.h"
#include "store/LocalizedStrings.h"
#include "model/Supplier.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Drives a real supplier editor inside a shown window and checks both what the form displays and
// what reaches the store. Each test builds its inputs, opens the editor through show(), enters
// text through type() as a user would, and then reads the widgets or fetches suppliers back. The
// window owns the editor and the fixture owns the window, so an editor pointer is good only until
// the window is reset or show() is called again. The duplicate search waits on a hand-fired timer,
// so its pause is under the test's control. Interface texts are compared in German, which the
// fixture sets before each test.
class SupplierEditorViewTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    }
    void TearDown() override
    {
        // The editor was built on view(), so the window and the editor in it go before the base
        // class tears down what lies beneath them.
        m_window.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }

    // Opens an editor for a company in the given country and returns it, owned by m_window. A
    // second call in the same test replaces both the window and the timer state, which ends the
    // editor returned earlier.
    SupplierEditorView* show(const QString& country, SupplierEditorView::Inputs inputs = {})
    {
        // The state is shared between the fixture and the timer handed to the editor. The editor
        // owns its timer, while the test keeps this end to fire it.
        m_timer = std::make_shared<ManualTimerState>();
        auto* editor = new SupplierEditorView(view(), CompanyScope::main(), country, std::move(inputs),
            std::make_unique<ManualTimer>(m_timer));
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // Adding the editor to the layout makes it a child of the window, which from then on
        // deletes it.
        layout->addWidget(editor);
        m_window->resize(960, 900);
        m_window->show();
        // Keyboard focus and shortcuts belong to the active window. Without this, the focus test
        // and the Ctrl+S steps would depend on what the desktop happens to activate.
        QApplication::setActiveWindow(m_window.get());
        TestSupport::waitUntil([this] { return m_window->isVisible(); });
        return editor;
    }

    // Replaces a field's whole content: it selects what is there, deletes it with a real key press
    // and then enters the text. The field is named by its member in SupplierForm, the same key the
    // editor uses to find it. With an empty text only the deletion happens, which is how a test
    // empties a field.
    static void type(SupplierEditorView* editor, QString SupplierForm::*field, const QString& text)
    {
        QLineEdit* edit = editor->field(field)->lineEdit();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        // Qt Test types ASCII only; other texts go in as an input method would insert them.
        bool ascii = true;
        // One character beyond ASCII sends the whole text the other way: "Berlin" is typed key by
        // key, while "Lindenstraße 4" is inserted in one piece because of its ß.
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }

    int supplierCount() { return int(view().count(Supplier::fetchRequest()).value()); }

    void render(const QString& name)
    {
        // The check returns a list of findings, so an unexpected one is printed with the failure
        // instead of only a false result.
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(m_window.get(), QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
    }

    std::shared_ptr<ManualTimerState> m_timer;
    std::unique_ptr<QWidget> m_window;
};

// The supplier on the form is changed, then deleted in another window while the form holds input:
// the notice says which, and each of its two ways on does what it says, as in the client editor.
TEST_F(SupplierEditorViewTest, ASupplierChangedOrDeletedElsewhereIsNamedAndItsInputSavedAsNewOrDiscarded)
{
    // Fetches anew at each call, so the checks after a button click see the store as it is then
    // and not an earlier list.
    const auto suppliers = [this] { return view().fetch<Supplier>(Supplier::fetchRequest()).value(); };
    // Both ways on run against the same store, so the first pass has to leave it empty for the
    // counts of the second to hold.
    for (const bool asNew : { true, false }) {
        SCOPED_TRACE(asNew ? "saved as new" : "discarded");
        int dismissed = 0;
        auto* supplier = view().insert<Supplier>();
        supplier->setName(QStringLiteral("Bauer Druck KG"));
        // The supplier must be stored before a different context can change or delete it.
        ASSERT_SAVED(view());
        SupplierEditorView::Inputs inputs;
        inputs.existingSupplier = supplier;
        inputs.onDismiss = [&dismissed] { ++dismissed; };
        SupplierEditorView* editor = show(QStringLiteral("DE"), std::move(inputs));
        // The notice exists from the start but stays hidden. The later calls to attach() count on
        // getting this same notice back.
        ASSERT_NE(StoredRecordNotice::attach(editor), nullptr);
        EXPECT_FALSE(StoredRecordNotice::attach(editor)->isVisible());
        // The input goes into the city, while the change elsewhere touches the name. "Bonn" in the
        // store at the end can therefore have come only from this form.
        type(editor, &SupplierForm::city, QStringLiteral("Bonn"));
        ASSERT_TRUE(editor->hasChanges());

        saveInAnotherContext(controller(), *supplier,
            [](ObjectContext&, ManagedObject& record) { static_cast<Supplier&>(record).setName(QStringLiteral("Bauer Druck GmbH")); });
        // News of the other context's save may need the event loop to arrive, so the test waits
        // for the notice instead of checking at once.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return StoredRecordNotice::attach(editor)->isVisible(); }));
        EXPECT_EQ(StoredRecordNotice::attach(editor)->messageLabel()->text(),
            LocalizedStrings::text(QStringLiteral("storedRecord.changed.supplier")));
        saveInAnotherContext(
            controller(), *supplier, [](ObjectContext& context, ManagedObject& record) { context.deleteObject(&record); });
        // The notice is already visible from the change before, so visibility would prove nothing
        // here. Only the new text shows that the deletion has arrived.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return StoredRecordNotice::attach(editor)->messageLabel()->text()
                == LocalizedStrings::text(QStringLiteral("storedRecord.deleted.supplier"));
        }));
        EXPECT_TRUE(editor->hasChanges()) << "the input stays";
        // The form is in the same state in both passes up to this point, so one rendering is
        // enough.
        if (asNew)
            render(QStringLiteral("supplier-editor-deleted-elsewhere.png"));

        if (asNew) {
            StoredRecordNotice::attach(editor)->saveAsNewButton()->click();
            // The original is deleted by now, so a count of one is the newly created supplier
            // alone: neither the old one revived beside it nor two copies.
            ASSERT_EQ(suppliers().size(), 1);
            EXPECT_EQ(suppliers().first()->city(), QStringLiteral("Bonn"));
        } else {
            StoredRecordNotice::attach(editor)->discardButton()->click();
            EXPECT_TRUE(suppliers().isEmpty());
            EXPECT_FALSE(editor->hasChanges()) << "nothing is left for a guard to ask about";
        }
        // Either button has to close the editor through onDismiss exactly once; a second call
        // would show as 2.
        EXPECT_EQ(dismissed, 1);
        // The window closes before its supplier is deleted, so no open editor watches the cleanup.
        // After "saved as new" one supplier is left to delete, after "discarded" none.
        m_window.reset();
        for (Supplier* left : suppliers())
            view().deleteObject(left);
        ASSERT_SAVED(view());
    }
}

TEST_F(SupplierEditorViewTest, BannerListsTheIssuesAndDisablesSaveAndCtrlS)
{
    int savedCount = 0;
    SupplierEditorView::Inputs inputs;
    inputs.onSaved = [&](Supplier*) { ++savedCount; };
    inputs.onDismiss = [] {};
    SupplierEditorView* editor = show(QStringLiteral("DE"), std::move(inputs));
    // In an empty German form only the name is demanded. An empty IBAN and an empty payment term
    // are acceptable; they appear in the list further down because they are filled in wrongly.
    EXPECT_EQ(editor->banner()->missingFields(), QStringList{QStringLiteral("Name")});
    EXPECT_TRUE(editor->banner()->isVisible());
    EXPECT_TRUE(editor->saveButton()->isDisabled());

    type(editor, &SupplierForm::name, QStringLiteral("  Kunz  "));
    // The valid number ends in 00. With 01 the length and form are still right but the check
    // digits 89 no longer fit, so this reaches the checksum and not merely a length test.
    type(editor, &SupplierForm::iban, QStringLiteral("DE89 3704 0044 0532 0130 01"));
    // One above the top of the accepted range of 0 to 999. The name has left the banner by the
    // next check, its surrounding spaces being no obstacle.
    type(editor, &SupplierForm::paymentTermDays, QStringLiteral("1000"));
    EXPECT_EQ(editor->banner()->missingFields(),
        (QStringList { QStringLiteral("IBAN"), QStringLiteral("Zahlungsziel in Tagen") }));
    EXPECT_TRUE(editor->saveButton()->isDisabled());
    // Saving is tried both ways. The click lands on a disabled button and does nothing, while the
    // shortcut still answers with an alert; neither may store a supplier.
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    QTest::keyClick(editor->field(&SupplierForm::name)->lineEdit(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(savedCount, 0);
    EXPECT_EQ(supplierCount(), 0);
    // Strg+S says what keeps the supplier from being saved.
    QMessageBox* refusal = nullptr;
    // The alert is a window of its own and the test has no accessor for it, so it is looked for
    // among the visible top-level windows until it appears.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
                refusal = box;
        }
        return refusal != nullptr;
    }));
    // Both are there but wrong: the alert asks to check them, each with why, and says nothing is missing.
    EXPECT_EQ(refusal->text(), QStringLiteral("Eingabe prüfen"));
    EXPECT_EQ(refusal->informativeText(),
        QStringLiteral("IBAN: ") + LocalizedStrings::text(QStringLiteral("identifier.iban.invalid"))
            + QStringLiteral("\nZahlungsziel in Tagen: Bitte eine ganze Zahl von 0 bis 999 eingeben"))
        << refusal->informativeText().toStdString();
    refusal->accept();
    // The alert has to be gone before typing goes on, or it could still hold the keyboard.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !refusal->isVisible(); }));

    // Lower case and spaces are accepted on entry, and the store receives the compact upper-case
    // form. The term "030" likewise passes and is stored as the number 30.
    type(editor, &SupplierForm::iban, QStringLiteral("de89 3704 0044 0532 0130 00"));
    type(editor, &SupplierForm::paymentTermDays, QStringLiteral("030"));
    EXPECT_TRUE(editor->banner()->missingFields().isEmpty());
    EXPECT_FALSE(editor->banner()->isVisible());
    ASSERT_FALSE(editor->saveButton()->isDisabled());
    // The shortcut is sent to the city field this time, so it has to work wherever the focus is in
    // the form. The save is finished when the key press returns, which is why no wait follows.
    QTest::keyClick(editor->field(&SupplierForm::city)->lineEdit(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(savedCount, 1);
    auto* saved = view().fetchFirst<Supplier>(Supplier::fetchRequest());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->name(), QStringLiteral("Kunz"));
    EXPECT_EQ(saved->iban(), QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(saved->defaultPaymentTermDays(), 30);
}

// Identifiers get a German hint at their field while their form or check digit is wrong; a hint never
// keeps the supplier from being saved.
TEST_F(SupplierEditorViewTest, OpensWithTheFocusInTheNameFieldRatherThanOnAbbrechen)
{
    SupplierEditorView* editor = show(QStringLiteral("DE"));
    // Lets events still queued from showing the window run first, since focus may be settled by
    // one of them.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), editor->field(&SupplierForm::name)->lineEdit());
    EXPECT_FALSE(editor->cancelButton()->hasFocus());
}

TEST_F(SupplierEditorViewTest, TypedIdentifiersGetTheirHintAtTheField)
{
    SupplierEditorView::Inputs inputs;
    inputs.onDismiss = [] {};
    SupplierEditorView* editor = show(QStringLiteral("DE"), std::move(inputs));
    // A missing name would disable Save by itself, and the checks below that a hint leaves it
    // enabled could not pass.
    type(editor, &SupplierForm::name, QStringLiteral("Kunz"));
    // One row per field: the member that names it, a value that must raise the hint, one that must
    // clear it, and the key of the hint's text.
    struct Typed {
        QString SupplierForm::*field;
        const char* wrong;
        const char* right;
        const char* hintKey;
    };
    // Each wrong value misses by one thing. For the VAT number, the check digit worked out from
    // 12345678 is 8, so 123456788 passes and 123456789 does not. A BIC has 8 or 11 characters, and
    // COBADEFF1 has 9. The German postal code 1011 is one digit short.
    const Typed cases[] = {
        { &SupplierForm::vatID, "DE123456789", "de 123 456 788", "identifier.vatID.invalid" },
        { &SupplierForm::bic, "COBADEFF1", "COBADEFFXXX", "identifier.bic.invalid" },
        { &SupplierForm::email, "rechnung@kunz", "rechnung@kunz.de", "identifier.email.invalid" },
        { &SupplierForm::phone, "0170 abc", "0170 1234567", "identifier.phone.invalid" },
        { &SupplierForm::postalCode, "1011", "10115", "identifier.postalCode.invalid" },
    };
    for (const Typed& c : cases) {
        type(editor, c.field, QString::fromUtf8(c.wrong));
        EXPECT_EQ(editor->field(c.field)->hintText(), LocalizedStrings::text(QString::fromLatin1(c.hintKey))) << c.wrong;
        EXPECT_FALSE(editor->saveButton()->isDisabled()) << c.wrong;
        // The right value replaces the wrong one before the next row, so a hint or a disabled
        // button can be put down to the row being tested.
        type(editor, c.field, QString::fromUtf8(c.right));
        EXPECT_TRUE(editor->field(c.field)->hintText().isEmpty()) << c.right;
    }
}

TEST_F(SupplierEditorViewTest, CaptionsFollowTheCompanysCountryNotTheSuppliers)
{
    SupplierEditorView::Inputs inputs;
    SupplierDraft draft;
    draft.name = QStringLiteral("Müller GmbH");
    // The draft names Germany while show() is given Switzerland. Only with two different countries
    // can the captions tell which of them they follow.
    draft.countryCode = QStringLiteral("DE");
    inputs.draft = draft;
    SupplierEditorView* editor = show(QStringLiteral("CH"), std::move(inputs));
    EXPECT_EQ(editor->field(&SupplierForm::vatID)->captionText(), QStringLiteral("MWST-Nr."));
    EXPECT_EQ(editor->field(&SupplierForm::taxNumber)->captionText(), QStringLiteral("UID"));
    EXPECT_EQ(editor->field(&SupplierForm::taxNumber)->lineEdit()->placeholderText(), QStringLiteral("CHE-123.456.788"));
    EXPECT_EQ(editor->field(&SupplierForm::postalCode)->lineEdit()->placeholderText(), QStringLiteral("8001"));
    EXPECT_EQ(editor->field(&SupplierForm::city)->lineEdit()->placeholderText(), QStringLiteral("Zürich"));
    EXPECT_EQ(editor->field(&SupplierForm::name)->text(), QStringLiteral("Müller GmbH"));
    // Values prefilled from a draft are the starting point and not input, so an untouched form may
    // close without a question.
    EXPECT_FALSE(editor->hasChanges());
}

TEST_F(SupplierEditorViewTest, UnknownCategoryKeyShowsTheNeutralSymbolAndIsKept)
{
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral("Kunz"));
    // No category has this key. The picker then has nothing to select, index -1, and the symbol
    // falls back to the neutral one.
    supplier->setDefaultCategoryKey(QStringLiteral("gibtEsNicht"));
    ASSERT_SAVED(view());
    SupplierEditorView::Inputs inputs;
    inputs.existingSupplier = supplier;
    inputs.onDismiss = [] {};
    SupplierEditorView* editor = show(QStringLiteral("DE"), std::move(inputs));
    EXPECT_EQ(editor->categoryPicker()->currentIndex(), -1);
    EXPECT_EQ(editor->categorySymbol()->symbol(), QStringLiteral("square.grid.2x2"));
    // The entry is found by its stored key, so neither the translated caption nor the position in
    // the list matters.
    editor->categoryPicker()->setCurrentIndex(editor->categoryPicker()->findData(QStringLiteral("travel")));
    // QComboBox emits activated only when a user chooses an entry, not when the index is set from
    // code, so the test sends the signal itself.
    Q_EMIT editor->categoryPicker()->activated(editor->categoryPicker()->currentIndex());
    EXPECT_EQ(editor->categorySymbol()->symbol(), QStringLiteral("airplane"));
    EXPECT_TRUE(editor->hasChanges());
}

// The note must recognise a supplier although names and VAT numbers are written differently.
// "Sommer Büro" stands against "Bürobedarf Sommer GmbH", and "de 123 456 789" against
// "DE123456789". For the Swiss company the stored number has dots and a MWST suffix while the
// typed one is bare.
TEST_F(SupplierEditorViewTest, DuplicateNoteShowsAfterThePauseAndRendersForBothCompanies)
{
    auto* other = view().insert<Supplier>();
    other->setName(QStringLiteral("Bürobedarf Sommer GmbH"));
    other->setVatID(QStringLiteral("DE123456789"));
    auto* swiss = view().insert<Supplier>();
    swiss->setName(QStringLiteral("Papeterie Bern AG"));
    swiss->setVatID(QStringLiteral("CHE-123.456.789 MWST"));
    ASSERT_SAVED(view());

    SupplierEditorView* editor = show(QStringLiteral("DE"));
    type(editor, &SupplierForm::name, QStringLiteral("Sommer Büro"));
    type(editor, &SupplierForm::vatID, QStringLiteral("de 123 456 789"));
    // Typing alone shows nothing yet. The note appears only once the timer runs out, which here is
    // when the test fires it.
    EXPECT_FALSE(editor->duplicateNote()->isVisible());
    m_timer->fire();
    ASSERT_TRUE(editor->duplicateNote()->isVisible());
    EXPECT_TRUE(editor->duplicateText()->text().contains(QStringLiteral("Bürobedarf Sommer GmbH")));
    // A likely duplicate is only pointed out; the user may still save.
    EXPECT_FALSE(editor->saveButton()->isDisabled());
    type(editor, &SupplierForm::street, QStringLiteral("Lindenstraße 4"));
    type(editor, &SupplierForm::postalCode, QStringLiteral("10115"));
    type(editor, &SupplierForm::city, QStringLiteral("Berlin"));
    render(QStringLiteral("supplier-editor-de.png"));

    // This replaces the window and the timer state, so the German editor is gone from here on and
    // the next fire() reaches the Swiss one.
    SupplierEditorView* swissEditor = show(QStringLiteral("CH"));
    type(swissEditor, &SupplierForm::name, QStringLiteral("Papeterie Bern"));
    type(swissEditor, &SupplierForm::vatID, QStringLiteral("CHE123456789"));
    type(swissEditor, &SupplierForm::city, QStringLiteral("Bern"));
    type(swissEditor, &SupplierForm::iban, QStringLiteral("CH93 0076 2011 6238 5295 7"));
    m_timer->fire();
    ASSERT_TRUE(swissEditor->duplicateNote()->isVisible());
    EXPECT_TRUE(swissEditor->duplicateText()->text().contains(QStringLiteral("Papeterie Bern AG")));
    render(QStringLiteral("supplier-editor-ch.png"));
}

TEST_F(SupplierEditorViewTest, UnusualIdentifiersAreAskedAboutOnceBeforeSaving)
{
    int savedCount = 0;
    SupplierEditorView::Inputs inputs;
    inputs.onSaved = [&](Supplier*) { ++savedCount; };
    inputs.onDismiss = [] {};
    SupplierEditorView* editor = show(QStringLiteral("DE"), std::move(inputs));
    type(editor, &SupplierForm::name, QStringLiteral("Kunz"));
    type(editor, &SupplierForm::email, QStringLiteral("anna@firma"));
    type(editor, &SupplierForm::bic, QStringLiteral("XYZ"));
    // Unlike a wrong IBAN, a doubtful e-mail address or BIC leaves Save enabled; the question
    // comes only after the click.
    ASSERT_FALSE(editor->saveButton()->isDisabled());
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    // The question is already open when the click returns, so it does not block the caller, and
    // the test can read and answer it directly.
    ASSERT_NE(editor->identifierConfirmation(), nullptr);
    const QString asked = editor->identifierConfirmation()->informativeText();
    EXPECT_TRUE(
        asked.contains(QStringLiteral("E-Mail: ") + LocalizedStrings::text(QStringLiteral("identifier.email.invalid"))))
        << qPrintable(asked);
    EXPECT_TRUE(
        asked.contains(QStringLiteral("BIC: ") + LocalizedStrings::text(QStringLiteral("identifier.bic.invalid"))));
    // Declining must store nothing and must also release the question, so that the next attempt
    // can ask again.
    editor->identifierConfirmation()->reject();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->identifierConfirmation() == nullptr; }));
    EXPECT_EQ(supplierCount(), 0);

    // The earlier refusal is not remembered: the same values bring up the question a second time.
    QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
    ASSERT_NE(editor->identifierConfirmation(), nullptr);
    // The button is picked by its translated caption, which sets it apart from the one that goes
    // back to the form.
    for (QAbstractButton* button : editor->identifierConfirmation()->buttons()) {
        if (button->text() == LocalizedStrings::text(QStringLiteral("Trotzdem sichern")))
            button->click();
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return savedCount == 1; }));
    auto* saved = view().fetchFirst<Supplier>(Supplier::fetchRequest());
    ASSERT_NE(saved, nullptr);
    // Confirmed values are stored as typed, without being corrected or dropped.
    EXPECT_EQ(saved->email(), QStringLiteral("anna@firma"));
}

} // namespace

namespace {

// The notice of a change or deletion elsewhere and the banner of a name emptied in a supplier that
// opened complete come and go without moving a control, at each window size.
TEST_F(SupplierEditorViewTest, NoControlMovesWhenTheNoticeOrALateBannerComesOrGoes)
{
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        // The last step deletes the supplier, so each window size needs a new one.
        auto* supplier = view().insert<Supplier>();
        supplier->setName(QStringLiteral("Bauer Druck KG"));
        ASSERT_SAVED(view());
        SupplierEditorView::Inputs inputs;
        inputs.existingSupplier = supplier;
        inputs.onDismiss = [] {};
        SupplierEditorView* editor = show(QStringLiteral("DE"), std::move(inputs));
        m_window->resize(size);
        // The layout has to come to rest at the new size first; otherwise movement caused by
        // resizing would be blamed on the notice or the banner.
        LayoutCheck::settle(m_window.get());
        ASSERT_TRUE(editor->banner()->isHidden());
        StoredRecordNotice* notice = StoredRecordNotice::attach(editor);
        // Each step has a name, an action and a condition that tells when its effect has arrived.
        // The deletion comes last because nothing can be changed elsewhere once the record is
        // gone.
        const QList<LayoutCheck::Step> steps {
            ElsewhereSteps::changed(controller(), *supplier, notice,
                [](ManagedObject& record) { static_cast<Supplier&>(record).setCity(QStringLiteral("Köln")); }),
            { QStringLiteral("name emptied"), [&] { type(editor, &SupplierForm::name, QString()); },
                [&] { return editor->banner()->isVisible(); } },
            { QStringLiteral("name typed again"), [&] { type(editor, &SupplierForm::name, QStringLiteral("Bauer")); },
                [&] { return editor->banner()->isHidden(); } },
            ElsewhereSteps::deleted(controller(), *supplier, notice, QStringLiteral("supplier")),
        };
        // The height goes into the name, so the pictures of one window size do not overwrite those
        // of another.
        EXPECT_THAT(LayoutCheck::movedThrough(m_window.get(), steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("supplier-editor-notice-%1").arg(size.height())),
            testing::IsEmpty());
        // The last step leaves the deletion notice showing, so this checks the layout in its
        // fullest state as well as for movement.
        EXPECT_THAT(LayoutCheck::problems(m_window.get()), testing::IsEmpty());
        m_window.reset();
    }
}

} // namespace
