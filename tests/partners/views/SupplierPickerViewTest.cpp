// The supplier picker on screen: natural order, search, the clearing row, new suppliers from the
// caller's draft or the search text, Escape, and the rendered list and empty state.
#include "partners/views/SupplierPickerView.h"

#include "LayoutCheck.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"
#include "store/LocalizedStrings.h"
#include "model/Supplier.h"
#include "partners/SupplierPickerModel.h"
#include "partners/views/SupplierEditorView.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/SymbolButton.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Opens the supplier picker in a dialog over a store filled by each test, and checks its rows, its
// signals and the editor it opens for a new supplier. stored() inserts suppliers without saving,
// so a test saves before it calls show(). Rows are read from the model but clicked in the list,
// which ties the two together. A choice is reported by selectionChanged, and the end of the sheet
// by finished. The dialog owns the picker, so picker pointers end when the sheet is replaced or
// reset.
class SupplierPickerViewTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    }
    void TearDown() override
    {
        // The picker was given view() and goes with its sheet, before the base class tears down
        // the store.
        m_sheet.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        StoreTest::TearDown();
    }

    // Inserts a supplier and leaves the saving to the caller, so several can be added, or one
    // moved to the trash, before a single save. Empty arguments leave their property untouched
    // instead of setting it to an empty text.
    Supplier* stored(const QString& name, const QString& postalCode = {}, const QString& city = {},
        const QString& iban = {})
    {
        auto* supplier = view().insert<Supplier>();
        supplier->setName(name);
        if (!postalCode.isEmpty())
            supplier->setPostalCode(postalCode);
        if (!city.isEmpty())
            supplier->setCity(city);
        if (!iban.isEmpty())
            supplier->setIban(iban);
        return supplier;
    }

    // The picker in a sheet of its own, as the expense editor presents it.
    SupplierPickerView* show(Supplier* selection = nullptr, std::optional<SupplierDraft> draft = std::nullopt)
    {
        // A second call deletes the earlier sheet together with its picker; the Escape and Cancel
        // test relies on this to start each pass afresh.
        m_sheet = std::make_unique<QDialog>();
        auto* layout = new QVBoxLayout(m_sheet.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* picker = new SupplierPickerView(view(), CompanyScope::main(), QStringLiteral("DE"), selection, std::move(draft));
        layout->addWidget(picker);
        m_sheet->resize(480, 420);
        m_sheet->show();
        // The search field can hold the keyboard focus only while its window is the active one.
        QApplication::setActiveWindow(m_sheet.get());
        TestSupport::waitUntil([this] { return m_sheet->isVisible(); });
        return picker;
    }

    // Collects the text of every row in the model, including those that are not suppliers: the
    // clearing row and the message that nothing was found. Row numbers in the tests count these
    // too.
    static QStringList rowTexts(SupplierPickerView* picker)
    {
        QStringList texts;
        for (int row = 0; row < picker->model().rowCount(); ++row)
            texts.append(picker->model().index(row).data(SupplierPickerModel::NameRole).toString());
        return texts;
    }

    static void clickRow(SupplierPickerView* picker, int row)
    {
        // The rectangle is in the coordinates of the list's viewport, so the click has to go to
        // the viewport and not to the list itself.
        const QRect rect = picker->list()->visualRect(picker->model().index(row));
        QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, rect.center());
    }

    // The sheet at its minimum, the standard and a tall size, each checked by the layout check.
    void render(const QString& name)
    {
        EXPECT_THAT(LayoutCheck::picture(m_sheet.get(), QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
    }

    std::unique_ptr<QDialog> m_sheet;
};

TEST_F(SupplierPickerViewTest, ListsInNaturalOrderAndAClickChoosesAndCloses)
{
    // Stored before "Druckerei 2" although it belongs after it. Compared character by character,
    // "10" would come first because 1 is less than 2, so the expected order proves that the
    // numbers are compared as numbers and that insertion order plays no part.
    stored(QStringLiteral("Druckerei 10"), QStringLiteral("80331"), QStringLiteral("München"));
    Supplier* two = stored(QStringLiteral("Druckerei 2"), QStringLiteral("10115"), QStringLiteral("Berlin"));
    Supplier* chosen = stored(QStringLiteral("Bürobedarf Sommer GmbH"), {}, QStringLiteral("Hamburg"));
    // A supplier in the trash must not be offered; it is missing from the expected rows.
    stored(QStringLiteral("Alte Firma"))->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    SupplierPickerView* picker = show(chosen);
    EXPECT_EQ(rowTexts(picker), (QStringList{QStringLiteral("Keinen Lieferanten zuordnen"),
                                   QStringLiteral("Bürobedarf Sommer GmbH"), QStringLiteral("Druckerei 2"),
                                   QStringLiteral("Druckerei 10")}));
    EXPECT_TRUE(picker->searchField()->isVisible());
    render(QStringLiteral("supplier-picker-list.png"));

    // The spies are attached after the picker is open, so they record the click alone and nothing
    // sent while it was set up.
    QSignalSpy chosenSpy(picker, &SupplierPickerView::selectionChanged);
    QSignalSpy finished(picker, &SupplierPickerView::finished);
    // Row 0 is the clearing row and row 1 "Bürobedarf Sommer GmbH", so row 2 is "Druckerei 2".
    clickRow(picker, 2);
    ASSERT_EQ(chosenSpy.size(), 1);
    EXPECT_EQ(chosenSpy.first().first().value<Supplier*>(), two);
    EXPECT_EQ(finished.size(), 1);
    EXPECT_FALSE(m_sheet->isVisible());
}

TEST_F(SupplierPickerViewTest, TheClearingRowClearsAlsoWhileNothingMatches)
{
    Supplier* chosen = stored(QStringLiteral("Kunz"));
    ASSERT_SAVED(view());
    SupplierPickerView* picker = show(chosen);
    // A text no supplier contains. The clearing row stays on top, and the message takes the place
    // of the matches.
    QTest::keyClicks(picker->searchField()->lineEdit(), QStringLiteral("niemand"));
    EXPECT_EQ(rowTexts(picker),
        (QStringList{QStringLiteral("Keinen Lieferanten zuordnen"), QStringLiteral("Keine Lieferanten gefunden")}));
    QSignalSpy chosenSpy(picker, &SupplierPickerView::selectionChanged);
    // The message is a row like the others but no choice: clicking it must send nothing. The row
    // above it then reports a null supplier, which means that none is assigned.
    clickRow(picker, 1);
    EXPECT_TRUE(chosenSpy.isEmpty());
    clickRow(picker, 0);
    ASSERT_EQ(chosenSpy.size(), 1);
    EXPECT_EQ(chosenSpy.first().first().value<Supplier*>(), nullptr);
}

TEST_F(SupplierPickerViewTest, AnIBANTypedInGroupsFindsTheCompactOne)
{
    stored(QStringLiteral("Kunz"), {}, {}, QStringLiteral("DE89370400440532013000"));
    stored(QStringLiteral("Maier"));
    ASSERT_SAVED(view());
    SupplierPickerView* picker = show();
    // Without its spaces and in capitals the text reads DE8937040044, the beginning of the stored
    // IBAN. Since no selection was passed to show(), there is no clearing row either, and Kunz is
    // the only row left.
    QTest::keyClicks(picker->searchField()->lineEdit(), QStringLiteral(" de89 3704 0044 "));
    EXPECT_EQ(rowTexts(picker), QStringList{QStringLiteral("Kunz")});
}

TEST_F(SupplierPickerViewTest, EscapeAndCancelKeepTheChoice)
{
    Supplier* chosen = stored(QStringLiteral("Kunz"));
    ASSERT_SAVED(view());
    // Both ways out have to behave alike. Each closes the sheet, so every pass opens a new one.
    for (bool escape : {true, false}) {
        SupplierPickerView* picker = show(chosen);
        QSignalSpy chosenSpy(picker, &SupplierPickerView::selectionChanged);
        QSignalSpy finished(picker, &SupplierPickerView::finished);
        if (escape)
            QTest::keyClick(picker->searchField()->lineEdit(), Qt::Key_Escape);
        else
            QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
        EXPECT_TRUE(chosenSpy.isEmpty());
        // finished without selectionChanged is how the caller learns that the sheet was closed and
        // the earlier choice stands.
        EXPECT_EQ(finished.size(), 1);
        EXPECT_EQ(picker->selection(), chosen);
        EXPECT_FALSE(m_sheet->isVisible());
    }
}

TEST_F(SupplierPickerViewTest, ANewSupplierStartsFromTheSearchAndBecomesTheChoice)
{
    stored(QStringLiteral("Kunz"));
    ASSERT_SAVED(view());
    SupplierPickerView* picker = show();
    // The spaces around the text are meant to go: the editor opens with "Neue Firma GmbH" as the
    // name.
    QTest::keyClicks(picker->searchField()->lineEdit(), QStringLiteral("  Neue Firma GmbH "));
    QSignalSpy chosenSpy(picker, &SupplierPickerView::selectionChanged);
    QTest::mouseClick(picker->newSupplierButton(), Qt::LeftButton);
    // The editor pointer is checked before its visibility, because there is none until the button
    // has opened it.
    ASSERT_TRUE(TestSupport::waitUntil([picker] { return picker->editor() && picker->editor()->isVisible(); }));
    EXPECT_EQ(picker->editor()->field(&SupplierForm::name)->text(), QStringLiteral("Neue Firma GmbH"));

    // Cancelling the editor returns to the open picker, choice unchanged.
    picker->editor()->cancel();
    // The editor's sheet has to be gone, and not merely hidden, before the button opens another
    // one.
    ASSERT_TRUE(TestSupport::waitUntil([picker] { return !picker->editorSheet(); }));
    EXPECT_TRUE(m_sheet->isVisible());
    EXPECT_TRUE(chosenSpy.isEmpty());

    // The search text is still in the field, so this second editor starts from the same name.
    QTest::mouseClick(picker->newSupplierButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([picker] { return picker->editor() && picker->editor()->isVisible(); }));
    // The window manager's part: the sheet just opened is the active window, the picker's is not.
    picker->editorSheet()->activateWindow();
    ASSERT_TRUE(TestSupport::waitUntil([picker] { return QApplication::activeWindow() == picker->editorSheet(); }));
    // Escape in the editor asks before typed input is thrown away; keeping it keeps the sheet.
    QTest::keyClick(picker->editor()->field(&SupplierForm::city)->lineEdit(), Qt::Key_B);
    // The "b" typed just before is what makes the form hold input. Without it there would be
    // nothing to ask about and no question to find.
    QTest::keyClick(picker->editor()->field(&SupplierForm::city)->lineEdit(), Qt::Key_Escape);
    QMessageBox* question = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // Looked up by object name below the editor's sheet, so no other message box can be
        // mistaken for it.
        question = picker->editorSheet()->findChild<QMessageBox*>(QStringLiteral("unsavedChangesConfirmation"));
        return question && question->isVisible();
    }));
    question->reject();
    // Runs what is still queued, so a sheet that was wrongly about to close would be gone before
    // the next check.
    QApplication::processEvents();
    ASSERT_TRUE(picker->editorSheet() && picker->editorSheet()->isVisible());
    EXPECT_EQ(picker->editor()->field(&SupplierForm::city)->text(), QStringLiteral("b"));
    picker->editor()->save();
    // The spy was still empty after the cancelled editor, so the first signal it holds comes from
    // this save.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !chosenSpy.isEmpty(); }));
    auto* created = chosenSpy.first().first().value<Supplier*>();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->name(), QStringLiteral("Neue Firma GmbH"));
    EXPECT_EQ(picker->selection(), created);
    // Kunz and the new supplier. The editor cancelled earlier must have left nothing behind, or
    // there would be three.
    EXPECT_EQ(view().count(Supplier::fetchRequest()).value(), 2);
    EXPECT_FALSE(m_sheet->isVisible());
}

TEST_F(SupplierPickerViewTest, TheCallersDraftWinsOverTheSearch)
{
    // Gives the picker a draft and a search text that disagree, so the name in the editor shows
    // which of them was used.
    SupplierDraft draft;
    draft.name = QStringLiteral("Beleg GmbH");
    draft.iban = QStringLiteral("de89370400440532013000");
    SupplierPickerView* picker = show(nullptr, draft);
    QTest::keyClicks(picker->searchField()->lineEdit(), QStringLiteral("anders"));
    QTest::mouseClick(picker->newSupplierButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([picker] { return picker->editor() && picker->editor()->isVisible(); }));
    EXPECT_EQ(picker->editor()->field(&SupplierForm::name)->text(), QStringLiteral("Beleg GmbH"));
    // The compact lower-case IBAN of the draft is shown in capitals and in groups of four: 22
    // characters make five full groups and one of two.
    EXPECT_EQ(picker->editor()->field(&SupplierForm::iban)->text(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    picker->editor()->cancel();
}

TEST_F(SupplierPickerViewTest, EmptyStateWithoutSuppliers)
{
    Supplier* trashed = stored(QStringLiteral("Alt"));
    trashed->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    // The only supplier is in the trash and is even the current selection. Neither counts as
    // something to list, so the empty state replaces both the search field and the list.
    SupplierPickerView* picker = show(trashed);
    EXPECT_TRUE(picker->emptyState()->isVisible());
    EXPECT_FALSE(picker->searchField()->isVisible());
    EXPECT_FALSE(picker->list()->isVisible());
    render(QStringLiteral("supplier-picker-empty.png"));
    QTest::mouseClick(picker->emptyStateNewSupplierButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([picker] { return picker->editor() && picker->editor()->isVisible(); }));
    // With neither a draft nor a search text the editor starts without a name.
    EXPECT_EQ(picker->editor()->field(&SupplierForm::name)->text(), QString());
    picker->editor()->cancel();
}

} // namespace

TEST_F(SupplierPickerViewTest, ReturnChoosesTheOnlyMatchAndNeverCancels)
{
    stored(QStringLiteral("Druckerei Kunz"), QStringLiteral("80331"), QStringLiteral("München"));
    Supplier* maier = stored(QStringLiteral("Maier Bürobedarf"), QStringLiteral("10115"), QStringLiteral("Berlin"));
    ASSERT_SAVED(view());
    SupplierPickerView* picker = show();
    QList<Supplier*> chosen;
    // Collects the reported suppliers in order, so the test can check both that Return chose
    // nothing at first and that it later chose exactly one.
    QObject::connect(picker, &SupplierPickerView::selectionChanged, [&chosen](Supplier* supplier) { chosen.append(supplier); });
    QLineEdit* search = picker->searchField()->lineEdit();
    // Return is meant for the search field, so it must hold the focus before any key is sent.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return search->hasFocus(); }));
    // Two matches and none highlighted: Return chooses nothing and leaves the sheet open.
    QTest::keyClicks(search, QStringLiteral("er"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_TRUE(m_sheet->isVisible());
    // One match beside the clearing row: Return takes it.
    QTest::keyClicks(search, QStringLiteral(" B"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first(), maier);
    EXPECT_FALSE(m_sheet->isVisible());
}
