// The client picker on screen: rows in the setting's order, search, a click that chooses and closes,
// Escape that keeps the choice, a new client that is listed but not chosen, and the empty state.
#include "partners/views/ClientPickerView.h"

#include "LayoutCheck.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "partners/ClientPickerModel.h"
#include "partners/views/ClientEditorView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/SymbolButton.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Fixture that runs the picker against a store each test fills for itself. A test adds clients
// with stored(), saves them with ASSERT_SAVED, opens the picker with show(), then drives it with
// mouse and key events and reads the outcome from the model, the signals and the sheet's
// visibility. The fixture owns the sheet and the sheet owns the picker, so a picker pointer is
// good until the next show() or TearDown.
class ClientPickerViewTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base comes first because the lines below already insert into view().
        StoreTest::SetUp();
        // The tests compare against German texts such as "Keine Kunden gefunden", so the language
        // is fixed here and not taken from the machine.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        m_profile = view().insert<CompanyProfile>();
        m_profile->setCountry(QStringLiteral("DE"));
        // The empty-state test relies on this prefix: the first number proposed there is "K-001".
        m_profile->setCustomerNumberPrefix(QStringLiteral("K-"));
        ASSERT_SAVED(view());
    }
    void TearDown() override
    {
        // The picker was built on view(), defaults() and the profile, so it has to go before the
        // base fixture takes its store down.
        m_sheet.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }

    // Inserts a client but does not save it; the test calls ASSERT_SAVED once after its last
    // insert. The name goes into the company name or, with company false, into the last name.
    // Without a number the client has no customer number at all, which matters when sorting by it.
    Client* stored(const QString& name, const QString& postalCode, const QString& city,
        std::optional<QString> number = std::nullopt, bool company = true)
    {
        auto* client = view().insert<Client>();
        client->setIsCompany(company);
        if (company)
            client->setCompanyName(name);
        else
            client->setLastName(name);
        client->setPostalCode(postalCode);
        client->setCity(city);
        client->setCustomerNumber(number);
        // Each client is 60 seconds younger than the one before: 1700000000, 1700000060,
        // 1700000120. Distinct times keep sorting by age unambiguous even though the inserts
        // happen within moments.
        client->setCreatedAt(Date::fromUnixSeconds(1700000000.0 + 60 * m_added++));
        return client;
    }

    // Opens the picker in a plain dialog, with nothing chosen unless a selection is passed. A
    // second call destroys the earlier sheet together with its picker.
    ClientPickerView* show(Client* selection = nullptr)
    {
        m_sheet = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(m_sheet.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* picker = new ClientPickerView(view(), CompanyScope::main(), m_profile, defaults(), selection);
        // The picker is created without a parent; adding it to the sheet's layout hands it to the
        // sheet, which deletes it later.
        layout->addWidget(picker);
        m_sheet->resize(480, 420);
        m_sheet->show();
        QApplication::setActiveWindow(m_sheet.get());
        TestSupport::waitUntil([this] { return m_sheet->isVisible(); });
        return picker;
    }

    // Reads the rows from the model, not from the screen. The message shown when a search finds
    // nothing is a row too, so such a search yields one text and not an empty list.
    static QStringList rowTexts(ClientPickerView* picker)
    {
        QStringList texts;
        for (int row = 0; row < picker->model().rowCount(); ++row)
            texts.append(picker->model().index(row).data(ClientPickerModel::NameRole).toString());
        return texts;
    }

    static void clickRow(ClientPickerView* picker, int row)
    {
        // visualRect answers in viewport coordinates, which is why the click goes to the viewport
        // and not to the list itself. The row has to be scrolled into view for its centre to be
        // hit.
        const QRect rect = picker->list()->visualRect(picker->model().index(row));
        QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The sheet at its minimum, the standard and a tall size, each checked by the layout check.
    void render(const QString& name)
    {
        EXPECT_THAT(LayoutCheck::picture(m_sheet.get(), QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
    }

    CompanyProfile* m_profile = nullptr;
    // Closing only hides this dialog, so tests can still ask isVisible() after a choice.
    std::unique_ptr<QDialog> m_sheet;
    // Counts the clients added in one test; it starts at 0 each time because every test gets a new
    // fixture object.
    int m_added = 0;
};

TEST_F(ClientPickerViewTest, ListsInTheSettingsOrderAndAClickChoosesAndCloses)
{
    Client* chosen = stored(QStringLiteral("Nordlicht Design GmbH"), QStringLiteral("24103"), QStringLiteral("Kiel"),
        QStringLiteral("K-10"));
    Client* two = stored(QStringLiteral("Bäckerei Sommer"), QStringLiteral("80331"), QStringLiteral("München"),
        QStringLiteral("K-2"));
    stored(QStringLiteral("Hoffmann"), QStringLiteral("10115"), QStringLiteral("Berlin"), std::nullopt, false);
    ASSERT_SAVED(view());
    ClientSortOrder(ClientSortOrder::customerNumber).store(defaults());
    ClientPickerView* picker = show(chosen);
    // Numbers sort by value: K-2 comes before K-10, although plain text order would put "K-10"
    // first. The client without a number comes last.
    EXPECT_EQ(rowTexts(picker), (QStringList{QStringLiteral("Bäckerei Sommer"), QStringLiteral("Nordlicht Design GmbH"),
                                   QStringLiteral("Hoffmann")}));
    EXPECT_TRUE(picker->searchField()->isVisible());
    render(QStringLiteral("client-picker-list.png"));

    // The list's menu changes the setting while the picker is open.
    ClientSortOrder(ClientSortOrder::newest).store(defaults());
    // Hoffmann was added third and so is the newest. There is no wait here: the model must have
    // reordered by the time store() returns.
    EXPECT_EQ(rowTexts(picker).first(), QStringLiteral("Hoffmann"));

    QSignalSpy chosenSpy(picker, &ClientPickerView::selectionChanged);
    QSignalSpy finished(picker, &ClientPickerView::finished);
    // Newest first gives Hoffmann, Sommer, Nordlicht, so row 1 is Sommer, a different client from
    // the one the picker opened with.
    clickRow(picker, 1);
    ASSERT_EQ(chosenSpy.size(), 1);
    EXPECT_EQ(picker->selection(), two);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(m_sheet->isVisible());
}

TEST_F(ClientPickerViewTest, SearchesAsTypedAndEscapeKeepsTheChoice)
{
    Client* chosen = stored(QStringLiteral("Nordlicht Design GmbH"), QStringLiteral("24103"), QStringLiteral("Kiel"));
    stored(QStringLiteral("Bäckerei Sommer"), QStringLiteral("80331"), QStringLiteral("München"));
    ASSERT_SAVED(view());
    ClientPickerView* picker = show(chosen);
    // "803" occurs only in the postal code 80331, in neither name nor in 24103, so this shows that
    // the search covers more than names. No Return is sent; typing alone filters.
    QTest::keyClicks(picker->searchField()->lineEdit(), QStringLiteral("803"));
    EXPECT_EQ(rowTexts(picker), QStringList{QStringLiteral("Bäckerei Sommer")});
    // The key is added to the text already there, making "803x", which matches nobody.
    QTest::keyClicks(picker->searchField()->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(rowTexts(picker), QStringList{QStringLiteral("Keine Kunden gefunden")});
    QSignalSpy chosenSpy(picker, &ClientPickerView::selectionChanged);
    // Row 0 is now the message, and clicking it must not count as a choice.
    clickRow(picker, 0);
    EXPECT_TRUE(chosenSpy.isEmpty());
    // The search still holds "803x", yet a single Escape closes the sheet instead of clearing the
    // text first.
    QTest::keyClick(picker->searchField()->lineEdit(), Qt::Key_Escape);
    EXPECT_TRUE(chosenSpy.isEmpty());
    EXPECT_EQ(picker->selection(), chosen);
    EXPECT_FALSE(m_sheet->isVisible());
}

TEST_F(ClientPickerViewTest, ANewClientIsListedButNotChosen)
{
    Client* chosen = stored(QStringLiteral("Nordlicht Design GmbH"), QStringLiteral("24103"), QStringLiteral("Kiel"));
    ASSERT_SAVED(view());
    ClientPickerView* picker = show(chosen);
    QSignalSpy chosenSpy(picker, &ClientPickerView::selectionChanged);
    QTest::mouseClick(picker->newClientButton(), Qt::LeftButton);
    // editor() can still be null right after the click, so the condition checks the pointer before
    // asking for visibility.
    ASSERT_TRUE(TestSupport::waitUntil([picker] { return picker->editor() && picker->editor()->isVisible(); }));
    ClientEditorView* editor = picker->editor();
    editor->model().edit([](ClientForm& form) {
        form.lastName = QStringLiteral("Krüger");
        form.street = QStringLiteral("Markt 1");
        form.postalCode = QStringLiteral("04109");
        form.city = QStringLiteral("Leipzig");
    });
    // Escape does not throw typed input away.
    QTest::keyClick(editor->field(&ClientForm::city)->lineEdit(), Qt::Key_Escape);
    // Lets a pending close take effect first; otherwise the check below could pass just before the
    // editor disappeared.
    QApplication::processEvents();
    ASSERT_TRUE(picker->editorSheet() && picker->editorSheet()->isVisible());
    editor->save();
    ASSERT_TRUE(TestSupport::waitUntil([picker] { return !picker->editorSheet(); }));
    // The editor closing and the list gaining its row are awaited separately, so the test does not
    // depend on which comes first.
    ASSERT_TRUE(TestSupport::waitUntil([picker] { return picker->model().rowCount() == 2; }));
    EXPECT_EQ(rowTexts(picker).first(), QStringLiteral("Krüger"));
    EXPECT_TRUE(chosenSpy.isEmpty());
    EXPECT_EQ(picker->selection(), chosen);
    // Unlike a click on a row, saving a new client leaves the picker open.
    EXPECT_TRUE(m_sheet->isVisible());
}

TEST_F(ClientPickerViewTest, EmptyStateWithoutClients)
{
    ClientPickerView* picker = show();
    EXPECT_TRUE(picker->emptyState()->isVisible());
    EXPECT_FALSE(picker->searchField()->isVisible());
    EXPECT_TRUE(picker->newClientButton()->isVisible());
    render(QStringLiteral("client-picker-empty.png"));
    QTest::mouseClick(picker->emptyStateNewClientButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([picker] { return picker->editor() && picker->editor()->isVisible(); }));
    EXPECT_EQ(picker->editor()->field(&ClientForm::customerNumber)->text(), QStringLiteral("K-001"));
    picker->editor()->cancel();
}

} // namespace

namespace {

// The picker in the sheet its callers give it, where a stray Return would press "Abbrechen".
class ClientPickerKeyboardTest : public ClientPickerViewTest
{
protected:
    // Opens the picker in a SheetDialog over a host window and gives it that sheet as its last
    // argument. m_sheet stays null on this path, so helpers that use it, such as render(), do not
    // apply here.
    ClientPickerView* showInSheet()
    {
        m_host = std::make_unique<QWidget>();
        m_host->resize(600, 500);
        m_host->show();
        auto* sheet = new SheetDialog(m_host.get());
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* picker = new ClientPickerView(view(), CompanyScope::main(), m_profile, defaults(), nullptr, sheet);
        layout->addWidget(picker);
        sheet->resize(480, 420);
        // open() returns at once, unlike exec(), so the test can go on sending keys.
        sheet->open();
        QApplication::setActiveWindow(sheet);
        // Qt reports a focus widget only while one of the application's windows is active, and
        // press() depends on it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
        m_keyboardSheet = sheet;
        return picker;
    }
    // Sends the key to whatever has the focus, so a wrong focus shows up as a wrong result. A
    // failed assertion here leaves only this helper, not the calling test.
    static void press(Qt::Key key)
    {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key);
    }

    std::unique_ptr<QWidget> m_host;
    // Becomes null if the sheet is deleted after closing. The checks "m_keyboardSheet &&
    // isVisible()" therefore accept a hidden sheet and a deleted one alike.
    QPointer<SheetDialog> m_keyboardSheet;
};

} // namespace

TEST_F(ClientPickerKeyboardTest, TypingFiltersAndReturnChoosesTheOnlyOrTheHighlightedMatch)
{
    Client* nordlicht = stored(QStringLiteral("Nordlicht Design GmbH"), QStringLiteral("24103"), QStringLiteral("Kiel"));
    Client* sommer = stored(QStringLiteral("Bäckerei Sommer"), QStringLiteral("80331"), QStringLiteral("München"));
    stored(QStringLiteral("Bäckerei Winter"), QStringLiteral("80333"), QStringLiteral("München"));
    ASSERT_SAVED(view());

    struct Case
    {
        const char* name;
        QString typed;
        QList<Qt::Key> keys;
        Client* chosen; // none: the sheet stays open with nothing chosen
    };
    // "Nordl" and "24103" each match one client, by name and by postal code; "ckerei" matches both
    // bakeries from the middle of the name. No sort order is stored in this test, so the case
    // expecting Sommer as the second match depends on the default order. The last case shows that
    // a highlight does not survive the return to the search.
    const Case cases[] = {
        {"Return on the only match", QStringLiteral("Nordl"), {Qt::Key_Return}, nordlicht},
        {"Enter on the only match", QStringLiteral("24103"), {Qt::Key_Enter}, nordlicht},
        {"Down and Return on the only match", QStringLiteral("Nordl"), {Qt::Key_Down, Qt::Key_Return}, nordlicht},
        {"Down, Down, Return picks the second match", QStringLiteral("ckerei"),
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, sommer},
        {"Return with several matches and none highlighted", QStringLiteral("ckerei"), {Qt::Key_Return}, nullptr},
        {"Return without any match", QStringLiteral("xyz"), {Qt::Key_Return}, nullptr},
        {"Up from the list goes back to the search", QStringLiteral("ckerei"),
         {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own sheet, so typed text, focus and highlight do not carry over.
        ClientPickerView* picker = showInSheet();
        QList<Client*> chosen;
        QObject::connect(picker, &ClientPickerView::selectionChanged, [&chosen](Client* client) { chosen.append(client); });
        // The sheet opens ready for typing.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return picker->searchField()->lineEdit()->hasFocus(); }));
        QTest::keyClicks(QApplication::focusWidget(), c.typed);
        for (Qt::Key key : c.keys)
            press(key);
        // Delivers what is still queued, so a late choice or a late closing is seen by the checks
        // below.
        TestSupport::deliverQueued();
        if (c.chosen) {
            ASSERT_EQ(chosen.size(), 1);
            EXPECT_EQ(chosen.first(), c.chosen);
            EXPECT_FALSE(m_keyboardSheet && m_keyboardSheet->isVisible());
        } else {
            EXPECT_TRUE(chosen.isEmpty());
            ASSERT_TRUE(m_keyboardSheet);
            EXPECT_TRUE(m_keyboardSheet->isVisible()) << "Return must not press \"Abbrechen\"";
            // Escape leaves without a choice.
            press(Qt::Key_Escape);
            TestSupport::deliverQueued();
            EXPECT_FALSE(m_keyboardSheet && m_keyboardSheet->isVisible());
            EXPECT_TRUE(chosen.isEmpty());
        }
        // Deletes the sheet and picker while the list captured by reference above still exists.
        m_host.reset();
    }
}

// Return with nothing typed takes the only client listed, from the search and from the list alike;
// "Neuer Kunde" opens from its own button only.
TEST_F(ClientPickerKeyboardTest, ReturnInTheEmptySearchTakesTheOnlyClientListed)
{
    Client* only = stored(QStringLiteral("Julia Hoffmann"), QStringLiteral("80331"), QStringLiteral("München"));
    ASSERT_SAVED(view());
    for (const bool fromList : { false, true }) {
        SCOPED_TRACE(fromList ? "from the list" : "from the search");
        ClientPickerView* picker = showInSheet();
        QList<Client*> chosen;
        QObject::connect(
            picker, &ClientPickerView::selectionChanged, [&chosen](Client* client) { chosen.append(client); });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return picker->searchField()->lineEdit()->hasFocus(); }));
        // One Tab leads from the search to the list. No Down follows, so Return has to work
        // without the row being highlighted by hand first.
        if (fromList)
            press(Qt::Key_Tab);
        press(Qt::Key_Return);
        TestSupport::deliverQueued();
        // Comparing the whole list catches a missing choice as well as one reported twice.
        EXPECT_EQ(chosen, QList<Client*> { only });
        EXPECT_EQ(picker->editor(), nullptr) << "Return opened \"Neuer Kunde\"";
        EXPECT_FALSE(m_keyboardSheet && m_keyboardSheet->isVisible());
        m_host.reset();
    }
}

TEST_F(ClientPickerKeyboardTest, TabWalksSearchListNewClientAndCancel)
{
    stored(QStringLiteral("Nordlicht Design GmbH"), QStringLiteral("24103"), QStringLiteral("Kiel"));
    stored(QStringLiteral("Bäckerei Sommer"), QStringLiteral("80331"), QStringLiteral("München"));
    ASSERT_SAVED(view());
    ClientPickerView* picker = showInSheet();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return picker->searchField()->lineEdit()->hasFocus(); }));
    // The order after the search field, which stands last so that the fourth Tab also proves the
    // walk wraps around.
    const QList<QWidget*> expected{picker->list(), picker->newClientButton(), picker->cancelButton(),
                                   picker->searchField()->lineEdit()};
    for (QWidget* next : expected) {
        press(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next) << next->metaObject()->className();
    }
    // Focus is already on the last entry, so the way back starts one before it: cancel, new
    // client, list. It ends on the list, where the next step needs it.
    for (auto it = expected.rbegin() + 1; it != expected.rend(); ++it) {
        press(Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), *it) << (*it)->metaObject()->className();
    }
    // Return in the list chooses the highlighted row.
    ASSERT_EQ(QApplication::focusWidget(), picker->list());
    QSignalSpy chosen(picker, &ClientPickerView::selectionChanged);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(chosen.size(), 1);
}
