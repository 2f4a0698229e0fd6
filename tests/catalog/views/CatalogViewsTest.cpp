// The catalog screens offscreen on a real store: the list with its sections, compact cards,
// selection mode and bulk deletion, the export menu and both exports, the item editor and the
// picker in both modes; each renders PNGs into the build folder.
#include "ElsewhereSteps.h"
#include "../CatalogTestSupport.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "catalog/CatalogItemEditorModel.h"
#include "catalog/CatalogListModel.h"
#include "catalog/CatalogPickerModel.h"
#include "catalog/views/CatalogItemEditorView.h"
#include "ui/views/QuantityField.h"
#include "ui/views/TypedInputCheck.h"
#include "ui/views/ModernCurrencyField.h"
#include "tax/CurrencyStore.h"
#include "catalog/views/CatalogItemPickerView.h"
#include "catalog/views/CatalogListView.h"
#include "catalog/views/CatalogRowDelegate.h"
#include "ui/views/CancelToolbarButton.h"
#include "catalog/views/SelectionDeleteBar.h"
#include "model/CatalogItem.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "ui/views/CardContainer.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/QuickPickChip.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QAction>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "LayoutCheck.h"
#include "UnsavedChangesQuestion.h"
#include "MenuPicture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using CatalogTestSupport::addItem;

namespace {

// Draws the widget into the build's picture folder and expects an empty result from LayoutCheck.
// The check is an EXPECT, so a bad picture marks the test as failed while the steps after it still
// run.
void render(QWidget* widget, const QString& name)
{
    EXPECT_THAT(LayoutCheck::picture(widget, QStringLiteral(RENDER_DIR), name), testing::IsEmpty());
}

// Flattens a menu into strings so that a whole menu can be compared in one expectation, order
// included. A separator that carries text, such as a section heading, comes out in brackets, for
// example "[10 Positionen]", and a bare one as a dash.
QStringList actionTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            texts.append(action->text().isEmpty() ? QStringLiteral("—") : QStringLiteral("[") + action->text() + QStringLiteral("]"));
        else
            texts.append(action->text());
    }
    return texts;
}

// Clicks the middle of a row as a user would. Rows are counted as the model counts them, section
// headers included, so in a list with headers row 0 is a header and row 1 the first item.
void clickRow(QListView* list, int row)
{
    // visualRect answers in viewport coordinates, which is why the click goes to the viewport and
    // not to the list itself. A row the model doesn't have gives an empty rectangle, so the row
    // must exist and be scrolled into view.
    const QRect rect = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// Finds a button by what it does and not by its translated text. The first button with the role
// wins, and null comes back when the box has none, so callers check the result before clicking.
QAbstractButton* buttonOfRole(QMessageBox* box, QMessageBox::ButtonRole role)
{
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == role)
            return button;
    }
    return nullptr;
}

} // namespace

// Fixture for the tests below: each gets the store from StoreTest, a saved company profile and
// German texts. The catalog itself starts empty, because some tests need that state; the others
// call fillCatalog() first and then open a screen with listView() or build the editor or picker
// themselves.
class CatalogViewsTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the profile below is inserted through view().
        StoreTest::SetUp();
        // The expectations compare literal German texts and a decimal comma, so the language is
        // fixed here and not left to the machine that runs the tests.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        alerts = 0;
        // Save failures are counted here instead of being handed to the presenter that was set
        // before. The lambda holds this fixture's pointer, so it must not outlive the test;
        // TearDown takes it out again.
        setSaveFailureAlertPresenter([this](const QString&, const QString&) { ++alerts; });
        profile = view().insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Malerbetrieb Berg"));
        // The prefix matches the article numbers in fillCatalog(), which is what lets the editor
        // propose the next one in the series.
        profile->setArticleNumberPrefix(QStringLiteral("ART-"));
        ASSERT_SAVED(view());
    }
    void TearDown() override
    {
        // Drops the lambda that points at this fixture before the fixture goes away; a later save
        // failure would otherwise call into a destroyed object.
        setSaveFailureAlertPresenter({});
        StoreTest::TearDown();
    }
    // Stores ten items: three in Malerarbeiten (one of them spelled differently), two in
    // Arbeitszeit, two in Material and three without a group. Tests rely on these counts, on row
    // positions and on the numbers ART-001 to ART-007, so adding or renaming an item here means
    // checking their expectations too.
    void fillCatalog()
    {
        // Group, article number and description are plain C strings so that nullptr can stand for
        // a value that is absent; it becomes an empty optional, which is not the same as an empty
        // text. Rate and type have defaults because nearly all items share them.
        auto add = [this](const char* name, const char* group, const char* unit, double price, const char* article,
                       const char* description, double vat = 0.19, const char* type = "standard") {
            CatalogItem* item = addItem(view(), { QString::fromUtf8(name),
                group ? std::optional<QString>(QString::fromUtf8(group)) : std::nullopt, QString::fromUtf8(unit), price,
                QString::fromUtf8(type), article ? std::optional<QString>(QString::fromUtf8(article)) : std::nullopt,
                description ? std::optional<QString>(QString::fromUtf8(description)) : std::nullopt });
            // The rate isn't among the values passed to addItem, so it is set on the item
            // afterwards.
            item->setVatRate(vat);
            return item;
        };
        add("Innenanstrich Wand", "Malerarbeiten", "m²", 14.5, "ART-001", "Dispersionsfarbe, zweifach deckend");
        add("Lackierung Tür", "Malerarbeiten", "Stück", 89, "ART-002", "Beidseitig inkl. Zarge");
        // The group differs from Malerarbeiten in its first letter and by a trailing blank, to
        // have an untidy spelling among the data.
        add("Tapezieren Raufaser", "malerarbeiten ", "m²", 9.8, "ART-003", nullptr);
        add("Gesellenstunde", "Arbeitszeit", "Stunden", 58, "ART-004", "Arbeitszeit vor Ort");
        add("Anfahrt", "Arbeitszeit", "km", 0.65, "ART-005", nullptr);
        add("Abdeckfolie 4 × 5 m", "Material", "Stück", 6.9, "ART-006", nullptr);
        // The one item at 7 percent, beside those at the default 19.
        add("Fachbuch Farbenlehre", "Material", "Stück", 24.9, "ART-007", nullptr, 0.07);
        add("Entsorgung Altfarbe", nullptr, "Pauschal", 35, nullptr, "Nach Abfallschlüssel 08 01 11");
        // A free text item: type "text", with price and rate both 0. Its long name also gives the
        // cards more than one short line to lay out.
        CatalogItem* note = add("Die Arbeiten werden nach VOB/C ausgeführt. Mehrkosten entstehen nur nach Rücksprache.",
            nullptr, "Stück", 0, nullptr, nullptr, 0, "text");
        (void)note;
        // A rate of 0 on an ordinary item with a price; the category set on the next line tells it
        // apart from the free text above, which has rate 0 as well.
        CatalogItem* exempt = add("Versicherungsgutachten", nullptr, "Stück", 120, nullptr, nullptr, 0);
        exempt->setVatCategoryRaw(QStringLiteral("E"));
        // One save for all ten items, after the last of them is complete.
        ASSERT_SAVED(view());
    }
    // Opens the list as a window of its own with the fixture's profile. The caller owns the screen
    // and has to let go of it before deleting the items it shows. The store should be filled
    // before the call if the list is to open with content.
    std::unique_ptr<CatalogListView> listView(int width = 900, int height = 700)
    {
        auto screen = std::make_unique<CatalogListView>(view(), CompanyScope::main(), profile);
        screen->resize(width, height);
        screen->show();
        // Lets queued work run after showing, so that callers can click rows and read states
        // straight away.
        TestSupport::deliverQueued();
        return screen;
    }

    // Inserted and saved by SetUp; screens and editors are handed this pointer. The tests for a
    // missing profile pass nullptr instead of clearing it.
    CompanyProfile* profile = nullptr;
    int alerts = 0;
};

TEST_F(CatalogViewsTest, ListShowsSectionsAndRendersRegularAndCompactCards)
{
    fillCatalog();
    auto screen = listView();
    CatalogListModel& model = screen->model();
    EXPECT_TRUE(model.showsHeaders());
    // Row 0 is a section header, and Arbeitszeit comes first among the group names.
    EXPECT_EQ(model.data(model.index(0), CatalogRowsModel::TitleRole).toString(), QStringLiteral("Arbeitszeit"));
    // The section without a group stands last and holds three items, so its header is the fourth
    // row from the end: with four headers and ten items that is row 14 - 4 = 10.
    EXPECT_EQ(model.data(model.index(model.rowCount() - 4), CatalogRowsModel::TitleRole).toString(), QStringLiteral("Ohne Gruppe"));
    EXPECT_TRUE(screen->filterButton()->isVisible());
    EXPECT_TRUE(screen->selectButton()->isEnabled());
    render(screen.get(), QStringLiteral("catalog-list.png"));

    // The group filter ticks only the current choice.
    QMenu* groups = screen->filterButton()->menu();
    ASSERT_TRUE(MenuPicture::openUnder(groups, screen->filterButton()));
    EXPECT_THAT(MenuPicture::markFaults(groups), testing::IsEmpty());
    EXPECT_TRUE(MenuPicture::of(screen.get(), { groups }).save(QStringLiteral(RENDER_DIR "/catalog-filter-menu.png")));
    // The menu is closed before its screen is replaced below.
    groups->close();

    // Inside a narrow detail area (a top-level window would keep the width it was first shown with).
    screen.reset();
    // The host is declared after the screen and is therefore destroyed first, which matters for
    // the last line of this test.
    QWidget host;
    host.resize(520, 700);
    screen = std::make_unique<CatalogListView>(view(), CompanyScope::main(), profile);
    screen->setParent(&host);
    screen->setGeometry(0, 0, 520, 700);
    host.show();
    TestSupport::deliverQueued();
    // Makes sure that the chosen width really lies below the threshold, so the next expectation
    // tests the switch to compact cards and not just a default.
    EXPECT_LT(screen->width(), CatalogListView::compactWidth);
    EXPECT_TRUE(screen->delegate()->isCompact());
    render(screen.get(), QStringLiteral("catalog-list-compact.png"));
    // Takes the screen out of the host again. A QWidget deletes its children, and the host goes
    // before the unique_ptr does, so without this line the screen would be deleted twice.
    screen->setParent(nullptr);
}

TEST_F(CatalogViewsTest, ClickingARowOpensTheEditorAndSavingReturnsToTheList)
{
    fillCatalog();
    auto screen = listView();
    clickRow(screen->list(), 1);
    ASSERT_NE(screen->editor(), nullptr);
    EXPECT_EQ(screen->editor()->titleLabel()->text(), QStringLiteral("Position bearbeiten"));
    // The stored object is kept for the checks after saving, when the editor may already be gone.
    CatalogItem* opened = screen->editor()->model().existingItem();
    ASSERT_NE(opened, nullptr);
    // The focus is checked only after queued work has run, not directly after the click.
    TestSupport::deliverQueued();
    ASSERT_NE(screen->editor()->deleteButton(), nullptr);
    EXPECT_EQ(screen->editor()->window()->focusWidget(), screen->editor()->nameField()->lineEdit())
        << "the editor opens ready for typing, not on the toolbar's Löschen";
    // With everything selected, the first key replaces the old name, so the result doesn't depend
    // on which item row 1 holds.
    screen->editor()->nameField()->lineEdit()->selectAll();
    QTest::keyClicks(screen->editor()->nameField()->lineEdit(), QStringLiteral("Gesellenstunde Meister"));
    EXPECT_TRUE(screen->editor()->hasChanges());
    screen->editor()->saveButton()->click();
    // The editor may be deleted or just hidden when it closes, so both count as left, and the null
    // test has to come first. The result of the wait isn't checked here: the three expectations
    // below repeat its parts and thereby show which one failed after a timeout.
    TestSupport::waitUntil([&] {
        return opened->name() == QStringLiteral("Gesellenstunde Meister")
            && (screen->editor() == nullptr || !screen->editor()->isVisible()) && screen->list()->isVisible();
    });
    EXPECT_EQ(opened->name(), QStringLiteral("Gesellenstunde Meister"));
    EXPECT_TRUE(screen->editor() == nullptr || !screen->editor()->isVisible());
    EXPECT_TRUE(screen->list()->isVisible());
}

TEST_F(CatalogViewsTest, TypedInputOffersAbbrechenThatAsksBeforeLeaving)
{
    fillCatalog();
    auto screen = listView();
    clickRow(screen->list(), 1);
    CatalogItemEditorView* editor = screen->editor();
    ASSERT_NE(editor, nullptr);
    CatalogItem* opened = editor->model().existingItem();
    ASSERT_NE(opened, nullptr);
    // A copy of the name from before the typing, to prove at the end that discarding left the
    // stored item alone.
    const QString stored = opened->name();
    // Without input the page's back bar leaves; typing brings the way out that asks.
    EXPECT_FALSE(editor->cancelButton()->isVisible());
    QTest::keyClicks(editor->nameField()->lineEdit(), QStringLiteral(" XL"));
    ASSERT_TRUE(editor->cancelButton()->isVisible());

    // First round: the question is answered with the role that keeps the input, and the editor has
    // to stay open.
    editor->cancelButton()->click();
    QMessageBox* question = UnsavedChangesQuestion::shown(editor);
    ASSERT_NE(question, nullptr);
    UnsavedChangesQuestion::answer(question, QMessageBox::RejectRole);
    TestSupport::deliverQueued();
    EXPECT_TRUE(editor->isVisible()) << "keeping the input stays in the editor";

    // Second round on the same editor. The question is looked up anew, because the pointer from
    // the first round belongs to a box that has already been answered.
    editor->cancelButton()->click();
    question = UnsavedChangesQuestion::shown(editor);
    ASSERT_NE(question, nullptr);
    UnsavedChangesQuestion::answer(question, QMessageBox::DestructiveRole);
    TestSupport::waitUntil([&] { return screen->list()->isVisible(); });
    EXPECT_TRUE(screen->list()->isVisible());
    EXPECT_EQ(opened->name(), stored);
}

// The item on the form is changed, then deleted in another window while the form holds input: the
// notice says which, and each of its two ways on does what it says, as in the client editor.
TEST_F(CatalogViewsTest, AnItemChangedOrDeletedElsewhereIsNamedAndItsInputSavedAsNewOrDiscarded)
{
    // Fetches afresh at each call, so that counts taken after a deletion or a save reflect the
    // store at that moment.
    const auto items = [this] { return view().fetch<CatalogItem>(CatalogItem::fetchRequest()).value(); };
    // The notice can be left in only one way per editor, so each way gets a pass of its own with a
    // new catalog and a new screen.
    for (const bool asNew : { true, false }) {
        SCOPED_TRACE(asNew ? "saved as new" : "discarded");
        fillCatalog();
        const qsizetype before = items().size();
        auto screen = listView();
        clickRow(screen->list(), 1);
        CatalogItemEditorView* editor = screen->editor();
        ASSERT_NE(editor, nullptr);
        CatalogItem* opened = editor->model().existingItem();
        ASSERT_NE(opened, nullptr);
        // Expects the keys to land behind the loaded name, so the text to look for later is the
        // old name with " XL" added.
        const QString typed = opened->name() + QStringLiteral(" XL");
        EXPECT_FALSE(StoredRecordNotice::attach(editor)->isVisible());
        QTest::keyClicks(editor->nameField()->lineEdit(), QStringLiteral(" XL"));
        ASSERT_TRUE(editor->hasChanges());

        // Changes only the price, a field the user hasn't touched, from a second context. The
        // notice has to appear even though the typed name isn't in conflict with it.
        saveInAnotherContext(controller(), *opened,
            [](ObjectContext&, ManagedObject& record) { static_cast<CatalogItem&>(record).setUnitPrice(99); });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return StoredRecordNotice::attach(editor)->isVisible(); }));
        EXPECT_EQ(StoredRecordNotice::attach(editor)->messageLabel()->text(),
            LocalizedStrings::text(QStringLiteral("storedRecord.changed.catalogItem")));
        // The same item is then deleted elsewhere. The notice is already visible by now, so the
        // wait looks for its new text; waiting for visibility would succeed at once and prove
        // nothing.
        saveInAnotherContext(
            controller(), *opened, [](ObjectContext& context, ManagedObject& record) { context.deleteObject(&record); });
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return StoredRecordNotice::attach(editor)->messageLabel()->text()
                == LocalizedStrings::text(QStringLiteral("storedRecord.deleted.catalogItem"));
        }));
        EXPECT_TRUE(editor->hasChanges()) << "the input stays";

        if (asNew) {
            StoredRecordNotice::attach(editor)->saveAsNewButton()->click();
            // Ten items, less the one deleted elsewhere, plus the new one make ten again. The
            // count alone would also fit a deletion that never arrived, hence the search for the
            // typed name.
            ASSERT_EQ(items().size(), before);
            bool found = false;
            for (CatalogItem* item : items())
                found = found || item->name() == typed;
            EXPECT_TRUE(found) << "the input became a new item";
        } else {
            StoredRecordNotice::attach(editor)->discardButton()->click();
            // Nothing is added here, so ten items less the deleted one leave nine.
            EXPECT_EQ(items().size(), before - 1);
            EXPECT_FALSE(editor->hasChanges()) << "nothing is left for a guard to ask about";
        }
        TestSupport::waitUntil([&] { return screen->list()->isVisible(); });
        EXPECT_TRUE(screen->list()->isVisible()) << "the editor was left";
        // The screen goes first, so that none is open on the items while they are deleted. Without
        // this clean-up the second pass would put its ten items on top of those left by the first.
        screen.reset();
        for (CatalogItem* left : items())
            view().deleteObject(left);
        ASSERT_SAVED(view());
    }
}

TEST_F(CatalogViewsTest, SelectionModeDeletesTheMarkedItemsAfterConfirmation)
{
    fillCatalog();
    auto screen = listView();
    screen->selectButton()->click();
    ASSERT_TRUE(screen->model().isSelecting());
    EXPECT_TRUE(screen->selectionBar()->isVisible());
    EXPECT_FALSE(screen->exportButton()->isVisible());
    // Nothing is marked yet, so there is nothing to delete and the button stays off.
    EXPECT_FALSE(screen->selectionBar()->deleteButton()->isEnabled());
    // Rows 1 and 2 are the two items under the Arbeitszeit header; row 3 would already be the next
    // header.
    clickRow(screen->list(), 1);
    clickRow(screen->list(), 2);
    EXPECT_EQ(screen->model().selectedCount(), 2);
    EXPECT_EQ(screen->selectionBar()->countLabel()->text(), QStringLiteral("2 ausgewählt"));
    EXPECT_EQ(screen->selectionBar()->selectAllButton()->text(), QStringLiteral("Alle auswählen"));
    render(screen.get(), QStringLiteral("catalog-list-selection.png"));

    // Taken before the deletion: 10 items now, so 8 are expected after it.
    const int before = int(screen->model().liveItems().size());
    screen->selectionBar()->deleteButton()->click();
    // The confirmation is fetched from the bar after the click, and nothing is deleted until its
    // destructive button is pressed.
    QMessageBox* box = screen->selectionBar()->confirmation();
    ASSERT_NE(box, nullptr);
    render(box, QStringLiteral("catalog-bulk-delete-confirmation.png"));
    QAbstractButton* remove = buttonOfRole(box, QMessageBox::DestructiveRole);
    ASSERT_NE(remove, nullptr);
    remove->click();
    TestSupport::waitUntil([&] { return int(screen->model().liveItems().size()) == before - 2; });
    EXPECT_EQ(int(screen->model().liveItems().size()), before - 2);
    // A finished deletion also ends selection mode, so the user doesn't return to a bar with
    // nothing marked.
    EXPECT_FALSE(screen->model().isSelecting());
    EXPECT_FALSE(screen->selectionBar()->isVisible());
}

TEST_F(CatalogViewsTest, ExportMenuOffersExportsOnlyWithShownItemsAndAProfile)
{
    // Opened before fillCatalog(), to see the screen with no items at all.
    auto empty = listView();
    EXPECT_EQ(empty->emptyTitle()->text(), QStringLiteral("Keine Positionen"));
    EXPECT_FALSE(empty->selectButton()->isEnabled());
    EXPECT_FALSE(empty->filterButton()->isVisible());
    // The import shows only once an import is installed; until then nothing leads there.
    EXPECT_EQ(actionTexts(empty->exportMenu()), QStringList());
    int imports = 0;
    empty->setImportHandler([&] { ++imports; });
    // The menu is asked for again after the handler is set; the one checked above was taken
    // without it.
    QMenu* withImport = empty->exportMenu();
    EXPECT_EQ(actionTexts(withImport), QStringList{ QStringLiteral("Importieren…") });
    // The action is found by its object name, which stays the same in every interface language.
    withImport->findChild<QAction*>(QStringLiteral("import"))->trigger();
    EXPECT_EQ(imports, 1);
    empty.reset();

    fillCatalog();
    auto screen = listView();
    screen->setPriceListDrawer([](const CompanyProfile&, const QList<CatalogItem*>&, Date) { return QByteArray("%PDF"); });
    // The heading counts all ten items, the free text and the tax-exempt one included. No import
    // entry appears, since this screen was given no import handler.
    EXPECT_EQ(actionTexts(screen->exportMenu()),
        (QStringList{ QStringLiteral("[10 Positionen]"), QStringLiteral("Katalog als PDF…"), QStringLiteral("CSV exportieren…") }));
    QMenu* menu = screen->exportMenu();
    // popup() returns at once, whereas exec() would wait for a choice and block the test.
    menu->popup(screen->mapToGlobal(QPoint(600, 60)));
    render(menu, QStringLiteral("catalog-export-menu.png"));
    menu->hide();

    // The catalog is still full here, so the missing profile alone accounts for the empty menu.
    auto noProfile = std::make_unique<CatalogListView>(view(), CompanyScope::main(), nullptr);
    EXPECT_EQ(actionTexts(noProfile->exportMenu()), QStringList());
}

TEST_F(CatalogViewsTest, ExportsHoldExactlyTheShownItems)
{
    fillCatalog();
    auto screen = listView();
    // The filter takes the group in lower case although the items say "Material". It leaves two
    // items, and the search for "folie" then leaves only the Abdeckfolie, so both restrictions are
    // in force when the exports run.
    screen->model().setGroupFilter(CatalogGroupFilter::group(QStringLiteral("material")));
    screen->searchField()->setText(QStringLiteral("folie"));
    TestSupport::deliverQueued();
    ASSERT_EQ(screen->model().shownItems().size(), 1);

    std::optional<CatalogExport::File> saved;
    // The saver receives the finished file in place of a file dialog, and the copy is examined
    // below.
    screen->setCSVSaver([&](const CatalogExport::File& file) { saved = file; });
    screen->exportCatalogCSV();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->fileName, QStringLiteral("Katalog %1.csv").arg(QDate::currentDate().toString(u"yyyy-MM-dd")));
    const QList<QByteArray> lines = saved->data.split('\n');
    // Splitting at the line feed gives one piece more than there are line ends: two lines, of
    // which one is the item, and the empty rest behind the last line end.
    EXPECT_EQ(lines.size(), 3);
    // A price of 6.9 is written as 6,90 and the rate 0.19 as 19, with semicolons between the
    // fields and CR LF at the end.
    EXPECT_TRUE(saved->data.contains("Abdeckfolie 4 × 5 m;ART-006;;Stück;6,90;19;1;Material;Position;nein\r\n"));

    QList<CatalogItem*> drawn;
    // Records which items the export asks to have drawn and returns fixed bytes, so the checks
    // below can follow those bytes into the preview and the mail.
    screen->setPriceListDrawer([&](const CompanyProfile&, const QList<CatalogItem*>& items, Date) {
        drawn = items;
        return QByteArray("%PDF-1.7 Preisliste");
    });
    std::optional<CatalogExport::PreviewItem> previewed;
    screen->setPreviewPresenter([&](const CatalogExport::PreviewItem& item) { previewed = item; });
    screen->exportCatalogPDF();
    ASSERT_TRUE(previewed.has_value());
    // Compares pointers in order: the drawing has to get the same items in the same sequence as
    // the list shows them.
    EXPECT_EQ(drawn, screen->model().shownItems());
    EXPECT_EQ(previewed->title, QStringLiteral("Katalog"));
    EXPECT_TRUE(previewed->fileName.endsWith(QStringLiteral(".pdf")));
    EXPECT_EQ(previewed->data, QByteArray("%PDF-1.7 Preisliste"));
    EXPECT_TRUE(screen->catalogPDF().has_value());

    // The mail carries the price list under its name, with the title as subject.
    EXPECT_EQ(previewed->mail.subject, QStringLiteral("Katalog"));
    ASSERT_EQ(previewed->mail.attachments.size(), 1);
    EXPECT_EQ(previewed->mail.attachments.first().data, previewed->data);
    EXPECT_EQ(previewed->mail.attachments.first().fileName, previewed->fileName);
    EXPECT_EQ(previewed->mail.attachments.first().contentType, ExportContentType::pdf);
}

TEST_F(CatalogViewsTest, EditorCreatesAnItemWithTheProposedNumberAndRenders)
{
    fillCatalog();
    bool dismissed = false;
    // The null in fourth place is the item to edit; without one the editor creates a new item. The
    // callback at the end is how the editor reports that it is done, and here it only sets the
    // flag.
    CatalogItemEditorView editor(view(), CompanyScope::main(), profile, nullptr, nullptr, [&] { dismissed = true; });
    editor.resize(980, 900);
    editor.show();
    TestSupport::deliverQueued();
    EXPECT_EQ(editor.titleLabel()->text(), QStringLiteral("Neue Position"));
    // ART-001 to ART-007 are taken by fillCatalog(), so the next number is 008, padded to three
    // digits like the others.
    EXPECT_EQ(editor.articleNumberField()->text(), QStringLiteral("ART-008"));
    // A name is still missing, so saving is off and the banner is shown; typing one below switches
    // the button on.
    EXPECT_FALSE(editor.saveButton()->isEnabled());
    EXPECT_TRUE(editor.banner()->isVisible());
    render(&editor, QStringLiteral("catalog-editor-empty.png"));

    QTest::keyClicks(editor.nameField()->lineEdit(), QStringLiteral("Fassadenanstrich"));
    EXPECT_TRUE(editor.saveButton()->isEnabled());
    EXPECT_TRUE(editor.previewCard()->isVisible());
    QuickPickChip* hours = nullptr;
    for (QuickPickChip* chip : editor.unitChips()) {
        if (chip->title() == QStringLiteral("m²"))
            hours = chip;
    }
    // Stops here if no chip offers m², since the next line uses the pointer.
    ASSERT_NE(hours, nullptr);
    hours->click();
    EXPECT_EQ(editor.model().form().unit, QStringLiteral("m²"));
    // Price and group go straight into the model; how the price box treats typing is tested
    // separately below.
    editor.model().setUnitPrice(18.75);
    editor.model().setGroupName(QStringLiteral("Malerarbeiten"));
    render(&editor, QStringLiteral("catalog-editor.png"));
    // A default quantity that is no quantity is said beneath its box, and saving refuses it.
    QApplication::setActiveWindow(&editor);
    editor.quantityField()->setFocus();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor.quantityField()->hasFocus(); }));
    editor.quantityField()->selectAll();
    QTest::keyClicks(editor.quantityField(), QStringLiteral("-2"));
    // The refused text doesn't reach the form, which keeps its earlier value of 1 while the box
    // still shows -2.
    EXPECT_EQ(editor.model().form().defaultQuantity, 1);
    EXPECT_EQ(TypedInputCheck::markedMessage(editor.quantityField()), QStringLiteral("Die Menge darf nicht negativ sein"));
    render(&editor, QStringLiteral("catalog-editor-negative-quantity.png"));
    editor.saveButton()->click();
    EXPECT_FALSE(dismissed);
    // findChildren returns a list of its own, so deleting the boxes while walking through it is
    // fine. They are removed so that no refusal stays open over the editor during the steps that
    // follow.
    for (QMessageBox* refusal : editor.findChildren<QMessageBox*>()) {
        EXPECT_EQ(refusal->informativeText(), QStringLiteral("Menge: Die Menge darf nicht negativ sein"));
        delete refusal;
    }
    editor.quantityField()->selectAll();
    QTest::keyClicks(editor.quantityField(), QStringLiteral("2,5"));
    // The comma is read as the decimal sign, and the corrected text reaches the form at once,
    // without the box losing focus.
    EXPECT_EQ(editor.model().form().defaultQuantity, 2.5);

    // Switches to free text and back. The price of 18.75 and the quantity of 2.5 are still
    // expected in the stored item, so hiding the cards must not clear what they hold.
    editor.freeTextChip()->click();
    EXPECT_FALSE(editor.priceCard()->isVisible());
    EXPECT_FALSE(editor.vatCard()->isVisible());
    render(&editor, QStringLiteral("catalog-editor-freetext.png"));
    editor.standardChip()->click();

    editor.saveButton()->click();
    EXPECT_TRUE(dismissed);
    const QList<CatalogItem*> items = view().fetch<CatalogItem>(FetchRequest(CatalogItem::entityDescription())).value();
    auto stored = std::find_if(items.cbegin(), items.cend(), [](CatalogItem* item) { return item->name() == QStringLiteral("Fassadenanstrich"); });
    // Guards the dereferences below: without a match the iterator would point past the end.
    ASSERT_NE(stored, items.cend());
    EXPECT_EQ((*stored)->unit(), QStringLiteral("m²"));
    EXPECT_EQ((*stored)->unitPrice(), 18.75);
    EXPECT_EQ((*stored)->defaultQuantity(), 2.5);
    // The first number no item carries yet.
    EXPECT_EQ((*stored)->articleNumber(), QStringLiteral("ART-008"));
}

// A refused text in a stored item's price or default quantity leaves the item as loaded, but it is
// typed input: the editor says so to its guard, and stops once the box is mended.
TEST_F(CatalogViewsTest, ARefusedTextCountsAsInputForTheGuard)
{
    fillCatalog();
    CatalogItem* item = view().fetch<CatalogItem>(CatalogItem::fetchRequest()).value().first();
    CatalogItemEditorView editor(view(), CompanyScope::main(), profile, item, nullptr, [] {});
    editor.resize(980, 900);
    editor.show();
    TestSupport::deliverQueued();
    QApplication::setActiveWindow(&editor);
    // The baseline: merely opening a stored item must not count as a change.
    ASSERT_FALSE(editor.hasChanges());
    QSignalSpy announced(&editor, &CatalogItemEditorView::hasChangesChanged);
    // The price field wraps a line edit while the quantity field is one itself; the cast gives
    // both the same type for the list.
    for (QLineEdit* box : { editor.priceField()->lineEdit(), static_cast<QLineEdit*>(editor.quantityField()) }) {
        // The text as the box displays it, to be typed back later.
        const QString loaded = box->text();
        box->setFocus();
        ASSERT_TRUE(TestSupport::waitUntil([box] { return box->hasFocus(); }));
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("abc"));
        EXPECT_TRUE(editor.hasChanges()) << box->objectName().toStdString();
        // last() may not be called on an empty list, so a missing signal has to stop the test
        // here.
        ASSERT_FALSE(announced.isEmpty());
        // The signal carries the new state as its first argument. In the second pass the last
        // entry is the false from the first box, so true can only come from a new announcement.
        EXPECT_TRUE(announced.last().first().toBool());
        box->selectAll();
        QTest::keyClicks(box, loaded);
        // Typing the loaded text back makes the editor unchanged again, so it judges by content
        // and not by whether a box was ever touched.
        EXPECT_FALSE(editor.hasChanges()) << loaded.toStdString();
        EXPECT_FALSE(announced.last().first().toBool());
    }
}

// The preview card shows no price while the price box holds a text it refuses, whichever the text,
// and keeps the text when the box is left; the save refuses.
TEST_F(CatalogViewsTest, ThePreviewShowsNoPriceWhileThePriceBoxIsRefused)
{
    fillCatalog();
    bool dismissed = false;
    CatalogItemEditorView editor(view(), CompanyScope::main(), profile, nullptr, nullptr, [&] { dismissed = true; });
    editor.resize(980, 900);
    editor.show();
    TestSupport::deliverQueued();
    QApplication::setActiveWindow(&editor);
    // The name is filled in so that the save button is enabled and the refusal at the end is about
    // the price, not about a missing name.
    QTest::keyClicks(editor.nameField()->lineEdit(), QStringLiteral("Fassadenanstrich"));
    QLineEdit* price = editor.priceField()->lineEdit();
    price->setFocus();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return price->hasFocus(); }));
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("18,75"));
    // A valid price comes first, to show that the label does follow the box and that a figure is
    // there to be withheld.
    ASSERT_EQ(editor.previewPriceLabel()->text(), CurrencyStore::format(18.75));
    // Letters, a very long number, an exponent, three decimals and an empty box. The empty one
    // stands last and is what the box holds when saving is tried.
    for (const QString& typed : { QStringLiteral("abc"), QStringLiteral("99999999999"), QStringLiteral("1e5"),
             QStringLiteral("1.234,567"), QString() }) {
        price->setFocus();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return price->hasFocus(); }));
        price->selectAll();
        // Clears the box explicitly, because typing an empty text sends no key at all and would
        // leave the previous text standing.
        QTest::keyClick(price, Qt::Key_Backspace);
        QTest::keyClicks(price, typed);
        EXPECT_EQ(editor.previewPriceLabel()->text(), TypedInputCheck::withheldFigure()) << typed.toStdString();
        // Moves the focus away to check that leaving the box neither rewrites the refused text nor
        // brings a price back.
        editor.nameField()->lineEdit()->setFocus();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !price->hasFocus(); }));
        EXPECT_EQ(price->text(), typed);
        EXPECT_EQ(editor.previewPriceLabel()->text(), TypedInputCheck::withheldFigure()) << typed.toStdString();
    }
    editor.saveButton()->click();
    EXPECT_FALSE(dismissed);
    for (QMessageBox* refusal : editor.findChildren<QMessageBox*>()) {
        // Only the end is compared, since the message puts further text before it.
        EXPECT_TRUE(refusal->informativeText().endsWith(QStringLiteral("Bitte einen Betrag eingeben")));
        delete refusal;
    }
}

TEST_F(CatalogViewsTest, PickerHandsOverOneRowOrTheMarkedRowsAndRendersBothModes)
{
    fillCatalog();
    QList<QList<CatalogItem*>> handedOver;
    QWidget host;
    host.resize(800, 600);
    host.show();
    // Returns the open dialog at once, so the test can go on to operate it; the chosen items
    // arrive later through the callback.
    QDialog* sheet = CatalogItemPickerView::present(&host, view(), CompanyScope::main(),
        [&](const QList<CatalogItem*>& items) { handedOver.append(items); });
    ASSERT_NE(sheet, nullptr);
    // Becomes null by itself if the dialog is deleted on closing, so the check after the handover
    // never touches a dead pointer.
    QPointer<QDialog> guard(sheet);
    auto* picker = sheet->findChild<CatalogItemPickerView*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(picker->commitButton()->isVisible());
    render(sheet, QStringLiteral("catalog-picker.png"));

    picker->selectToggle()->click();
    EXPECT_TRUE(picker->commitButton()->isVisible());
    EXPECT_FALSE(picker->commitButton()->isEnabled());
    // Clicked in reverse on purpose: row 2 before row 1, to see which order the handover keeps.
    clickRow(picker->list(), 2);
    clickRow(picker->list(), 1);
    EXPECT_EQ(picker->commitButton()->text(), QStringLiteral("2 Artikel übernehmen"));
    render(sheet, QStringLiteral("catalog-picker-selection.png"));
    // Read before committing, as the picker may be gone afterwards.
    const CatalogItem* first = picker->model().itemAt(2);
    const CatalogItem* second = picker->model().itemAt(1);
    picker->commitButton()->click();
    TestSupport::waitUntil([&] { return handedOver.size() == 1; });
    ASSERT_EQ(handedOver.size(), 1);
    // The items come in the order they were clicked, not in the order of the list. The casts are
    // needed because itemAt() returns const pointers and the callback's list doesn't.
    EXPECT_EQ(handedOver[0], (QList<CatalogItem*>{ const_cast<CatalogItem*>(first), const_cast<CatalogItem*>(second) }));
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());

    // Single choice: one click, one item.
    handedOver.clear();
    QDialog* again = CatalogItemPickerView::present(&host, view(), CompanyScope::main(),
        [&](const QList<CatalogItem*>& items) { handedOver.append(items); });
    auto* single = again->findChild<CatalogItemPickerView*>();
    single->searchField()->setText(QStringLiteral("Anfahrt"));
    TestSupport::deliverQueued();
    // The search leaves one section, so row 0 is its header and row 1 the only hit. No commit
    // button is involved outside selection mode.
    clickRow(single->list(), 1);
    ASSERT_EQ(handedOver.size(), 1);
    ASSERT_EQ(handedOver[0].size(), 1);
    EXPECT_EQ(handedOver[0][0]->name(), QStringLiteral("Anfahrt"));

    // A search without hits: the magnifier state, the toggle stays usable.
    QDialog* third = CatalogItemPickerView::present(&host, view(), CompanyScope::main(), [](const QList<CatalogItem*>&) {});
    auto* empty = third->findChild<CatalogItemPickerView*>();
    empty->searchField()->setText(QStringLiteral("Zzz"));
    TestSupport::deliverQueued();
    EXPECT_EQ(empty->emptyTitle()->text(), QStringLiteral("Keine Treffer"));
    EXPECT_TRUE(empty->selectToggle()->isEnabled());
    third->reject();
}

namespace {

// The notice of a change or deletion elsewhere and the banner of a name emptied in an item that
// opened complete come and go without moving a control, at each window size.
TEST_F(CatalogViewsTest, NoControlMovesWhenTheNoticeOrALateBannerComesOrGoes)
{
    const auto items = [this] { return view().fetch<CatalogItem>(CatalogItem::fetchRequest()).value(); };
    // Each size gets a fresh catalog and screen, since the last step deletes the item that is
    // open. The height labels the trace and the pictures.
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        fillCatalog();
        auto screen = listView(size.width(), size.height());
        clickRow(screen->list(), 1);
        CatalogItemEditorView* editor = screen->editor();
        ASSERT_NE(editor, nullptr);
        CatalogItem* opened = editor->model().existingItem();
        ASSERT_NE(opened, nullptr);
        // The layout has to come to rest first, or its own last movements would be taken for
        // controls moved by a step.
        LayoutCheck::settle(screen.get());
        // The item opened complete, so the banner that shows up later is caused by emptying the
        // name.
        ASSERT_TRUE(editor->banner()->isHidden());
        QLineEdit* name = editor->nameField()->lineEdit();
        const QString typed = name->text();
        StoredRecordNotice* notice = StoredRecordNotice::attach(editor);
        // Each step has a name, an action and a condition that tells when its effect has arrived.
        // The order matters: the deletion comes last because the earlier steps need the item to
        // exist. The lambdas refer to the editor and its name box, so the list must be used while
        // the screen is alive.
        const QList<LayoutCheck::Step> steps {
            ElsewhereSteps::changed(controller(), *opened, notice,
                [](ManagedObject& record) { static_cast<CatalogItem&>(record).setUnitPrice(99); }),
            { QStringLiteral("name emptied"), [&] { name->clear(); }, [&] { return editor->banner()->isVisible(); } },
            { QStringLiteral("name typed again"), [&] { name->setText(typed); },
                [&] { return editor->banner()->isHidden(); } },
            ElsewhereSteps::deleted(controller(), *opened, notice, QStringLiteral("catalogItem")),
        };
        EXPECT_THAT(LayoutCheck::movedThrough(screen.get(), steps, QStringLiteral(RENDER_DIR),
                        QStringLiteral("catalog-item-editor-notice-%1").arg(size.height())),
            testing::IsEmpty());
        // Checked once more in the final state, with the notice of the deletion still on show.
        EXPECT_THAT(LayoutCheck::problems(screen.get()), testing::IsEmpty());
        // The screen is released before its items are deleted, and the store is emptied so that
        // the next size starts with the same ten items and the same row 1.
        screen.reset();
        for (CatalogItem* left : items())
            view().deleteObject(left);
        ASSERT_SAVED(view());
    }
}

} // namespace
