// The position list on the invoice editor's model: numbering, moves, deletion, adding with focus,
// the lock of a correction, the hints that come and go, and rows updated in place while typing.
#include "invoices/editor_views/LineItemListView.h"

#include "InvoiceEditorTestSupport.h"
#include "LayoutCheck.h"
#include "TestSupport.h"
#include "invoices/editor_views/LineItemEditForm.h"
#include "invoices/editor_views/LineItemRow.h"
#include "invoices/editor_views/PageBreakRow.h"
#include "invoices/editor_views/TextItemRow.h"
#include "invoices/editor_views/VATChoiceHint.h"
#include "invoices/editor_views/VATExemptionPicker.h"
#include "invoices/editor_views/VATRateMenu.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/VATExemptionReason.h"
#include "ui/views/ItemMoveButtons.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/QuantityField.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

using namespace InvoiceEditorTestSupport;

namespace {

// The fixture holds the editor model and the list built on it, so that a test can change one and
// read the answer from the other. positions() and ids() go through m_editor, which is null until
// makeList() has run or the test has set it. Tests that put the list into a scroll area or a form
// of their own set m_editor alone and leave m_list empty.
class LineItemListViewTest : public InvoiceEditorTest
{
protected:
    // The base has to run first: m_company is not set here, yet it is used right after that call.
    void SetUp() override
    {
        InvoiceEditorTest::SetUp();
        // Shown texts are compared with German literals such as "Position 2", so the language is
        // fixed here and not left to the machine the tests run on.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        m_company->setCountry(QStringLiteral("DE"));
    }
    void TearDown() override
    {
        // The list goes before the editor it was built on, and both go before the language and the
        // base's own state are put back, so no widget of the test is alive while those change.
        m_list.reset();
        m_editor.reset();
        LocalizedStrings::setInterfaceLanguage(QString());
        InvoiceEditorTest::TearDown();
    }

    // Builds a fresh editor and a list on it and shows the list in an active window. Meant for one
    // call in a test: the editor is replaced before the list, so a second call would take the
    // editor from under the first list.
    LineItemListView& makeList(DocumentType type = DocumentType::standard, const CompanyProfile* profile = nullptr)
    {
        m_editor = makeEditor(type);
        // Without a profile of its own the list gets m_company, so a null argument here does not
        // test a list without a profile.
        m_list = std::make_unique<LineItemListView>(*m_editor, profile ? profile : m_company);
        m_list->resize(820, 600);
        m_list->show();
        // A widget reports hasFocus() only in the active window. Without this line the tests that
        // wait for the focus in a name field or text area could wait in vain.
        QApplication::setActiveWindow(m_list.get());
        return *m_list;
    }
    // The rows' stored positions and kinds in list order.
    QList<int> positions() const
    {
        QList<int> result;
        for (const LineItemFormData& row : m_editor->lineItems())
            result.append(row.position);
        return result;
    }
    // Ids stay with their line while positions are dealt out again. A snapshot taken before a move
    // or a deletion therefore names the same rows afterwards, and comparing it with a new call
    // shows the order.
    QList<QUuid> ids() const
    {
        QList<QUuid> result;
        for (const LineItemFormData& row : m_editor->lineItems())
            result.append(row.id);
        return result;
    }

    // Declared before m_list, so that the list is destroyed first even where no reset() is
    // reached.
    std::unique_ptr<InvoiceEditorViewModel> m_editor;
    std::unique_ptr<LineItemListView> m_list;
};

TEST_F(LineItemListViewTest, EmptyDocumentShowsTheEmptyStateAndTheAddButtons)
{
    LineItemListView& list = makeList();
    // isHidden() reads the widget's own flag and does not depend on whether its window is on
    // screen, so it tells what the list decided for each part.
    EXPECT_TRUE(list.header()->isHidden());
    EXPECT_FALSE(list.emptyState()->isHidden());
    EXPECT_FALSE(list.addBar()->isHidden());
    EXPECT_TRUE(list.lockNotice()->isHidden());
    // The click goes through the button and not through addPosition(), so the wiring of the add
    // bar is tested as well. One line is enough to swap the empty state for the header.
    list.addButton(0)->click();
    EXPECT_FALSE(list.header()->isHidden());
    EXPECT_TRUE(list.emptyState()->isHidden());
}

// Two counts run side by side. The number a row shows counts the standard lines alone, while the
// stored position counts all kinds. With position, text, position and page break, the third row is
// stored at 3 and shows 2.
TEST_F(LineItemListViewTest, PositionsCountStandardLinesWhileStoredPositionsCountAll)
{
    LineItemListView& list = makeList();
    list.addPosition();
    list.addFreeText();
    list.addPosition();
    list.addPageBreak();
    const QList<QUuid> lines = ids();
    EXPECT_EQ(list.positionRow(lines[0])->inputs().number, 1);
    EXPECT_EQ(list.positionRow(lines[2])->inputs().number, 2);
    EXPECT_NE(list.textRow(lines[1]), nullptr);
    EXPECT_NE(list.pageBreakRow(lines[3]), nullptr);
    EXPECT_EQ(positions(), (QList<int> { 1, 2, 3, 4 }));
    // A line without a name is shown by its number, so this text has to follow the number 2 and
    // not the stored position 3.
    EXPECT_EQ(list.positionRow(lines[2])->nameLabel()->text(), QStringLiteral("Position 2"));
}

TEST_F(LineItemListViewTest, MovesSwapNeighboursRenumberAndStopAtTheEnds)
{
    LineItemListView& list = makeList();
    for (int i = 0; i < 3; ++i)
        list.addPosition();
    const QList<QUuid> start = ids();
    // The arrows tell where a row stands: the first has no way up, the last no way down, and the
    // first of three can still go down.
    EXPECT_FALSE(list.positionRow(start[0])->moveButtons()->upButton()->isEnabled());
    EXPECT_TRUE(list.positionRow(start[0])->moveButtons()->downButton()->isEnabled());
    EXPECT_FALSE(list.positionRow(start[2])->moveButtons()->downButton()->isEnabled());

    // The middle row changes places with the one above: 0, 1, 2 becomes 1, 0, 2. The ids travel
    // with the rows, while the stored positions are dealt out again from the top and read 1, 2, 3
    // as before.
    list.positionRow(start[1])->moveButtons()->upButton()->click();
    EXPECT_EQ(ids(), (QList<QUuid> { start[1], start[0], start[2] }));
    EXPECT_EQ(positions(), (QList<int> { 1, 2, 3 }));
    // The shown order follows, and the moved row lost its up arrow.
    EXPECT_EQ(list.orderedRows().first(), list.rowWidget(start[1]));
    EXPECT_FALSE(list.positionRow(start[1])->moveButtons()->upButton()->isEnabled());

    // The opposite move has to restore the first order exactly.
    list.positionRow(start[1])->moveButtons()->downButton()->click();
    EXPECT_EQ(ids(), start);
    EXPECT_EQ(positions(), (QList<int> { 1, 2, 3 }));
    // Called directly, past the disabled arrows: the list itself has to refuse a move beyond
    // either end and leave the order alone.
    list.moveUp(start[0]);
    list.moveDown(start[2]);
    EXPECT_EQ(ids(), start);
}

// The edit selection is an id and not an index. After the deletion it still names the deleted
// line, matches no row, and so must not pass to the row that moved into its place.
TEST_F(LineItemListViewTest, DeletingRenumbersAndLeavesTheEditSelectionDangling)
{
    LineItemListView& list = makeList();
    list.addPosition();
    list.addFreeText();
    list.addPosition();
    const QList<QUuid> start = ids();
    list.setEditingLineItemID(start[0]);
    // The delete button sits in a slot of the row and can be missing, as in a locked list, so it
    // is looked up and asserted before the click dereferences it.
    SymbolButton* trash = PositionRowParts::deleteButton(list.positionRow(start[0])->deleteSlot());
    ASSERT_NE(trash, nullptr);
    trash->click();
    EXPECT_EQ(ids(), (QList<QUuid> { start[1], start[2] }));
    EXPECT_EQ(positions(), (QList<int> { 1, 2 }));
    EXPECT_EQ(list.editingLineItemID(), start[0]);
    EXPECT_FALSE(list.positionRow(start[2])->inputs().isEditing);
    // The text row now comes first but is not counted, so the remaining standard line is number 1
    // although its stored position is 2.
    EXPECT_EQ(list.positionRow(start[2])->inputs().number, 1);
    // The row widget is looked up only after the queued events were delivered. The test thus
    // leaves open whether the widget goes at once or a little later.
    TestSupport::deliverQueued();
    EXPECT_EQ(list.rowWidget(start[0]), nullptr);
}

// Removing or moving a row also renumbers others, and all of this has to reach listeners as a
// single changed signal. Otherwise they would see a state in between, with a gap or a double
// position.
TEST_F(LineItemListViewTest, DeletingAndMovingAreOneChangeAndRowsBelowLearnTheirNewPlace)
{
    LineItemListView& list = makeList();
    for (int i = 0; i < 4; ++i)
        list.addPosition();
    const QList<QUuid> start = ids();
    // The last row is opened so that the deletion happens above an open form, which then has to
    // learn that its line has moved from position 4 to 3.
    list.setEditingLineItemID(start[3]);
    // The spy starts after the rows were added and one was opened, so it counts nothing but what
    // follows.
    QSignalSpy changes(m_editor.get(), &InvoiceEditorViewModel::changed);

    list.remove(start[0]);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(positions(), (QList<int> { 1, 2, 3 }));
    // Unnamed rows show their new numbers; the new first row can no longer move up.
    EXPECT_EQ(list.positionRow(start[1])->nameLabel()->text(), QStringLiteral("Position 1"));
    EXPECT_EQ(list.positionRow(start[3])->nameLabel()->text(), QStringLiteral("Position 3"));
    EXPECT_FALSE(list.positionRow(start[1])->moveButtons()->upButton()->isEnabled());
    EXPECT_TRUE(list.positionRow(start[2])->moveButtons()->upButton()->isEnabled());

    // The open row's form writes the row at its new position.
    QLineEdit* name = list.positionRow(start[3])->editForm()->nameField();
    // Typing sends the form's line back to the model. A form that still held the old position 4
    // would write it back with the first key, which is why the positions are read once more after
    // the typing.
    QTest::keyClicks(name, QStringLiteral("Fliesen"));
    EXPECT_EQ(m_editor->lineItems().last().name, QStringLiteral("Fliesen"));
    EXPECT_EQ(positions(), (QList<int> { 1, 2, 3 }));

    // The typing above raised changes of its own, so the count starts again before the move.
    changes.clear();
    // The first of the three remaining rows goes down, so 1, 2, 3 of the old ids becomes 2, 1, 3.
    // Names and arrows of both rows concerned have to follow, not just those of the row that was
    // moved.
    list.moveDown(start[1]);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(ids(), (QList<QUuid> { start[2], start[1], start[3] }));
    EXPECT_EQ(positions(), (QList<int> { 1, 2, 3 }));
    EXPECT_EQ(list.positionRow(start[2])->nameLabel()->text(), QStringLiteral("Position 1"));
    EXPECT_EQ(list.positionRow(start[1])->nameLabel()->text(), QStringLiteral("Position 2"));
    EXPECT_FALSE(list.positionRow(start[2])->moveButtons()->upButton()->isEnabled());
    EXPECT_TRUE(list.positionRow(start[1])->moveButtons()->upButton()->isEnabled());
}

TEST_F(LineItemListViewTest, RowsBelowMakeRoomWhenARowOpensAndCloses)
{
    LineItemListView& list = makeList();
    for (int i = 0; i < 3; ++i)
        list.addPosition();
    // Adding a position opens it. All rows are closed and the events delivered first, so that the
    // height and the place measured below are those of a list at rest.
    list.setEditingLineItemID(std::nullopt);
    TestSupport::deliverQueued();
    const QList<QUuid> rows = ids();
    // A row's own y would be relative to its direct parent. Mapping to the list puts the tops of
    // different rows on one scale.
    const auto top = [&](const QUuid& id) { return list.rowWidget(id)->mapTo(&list, QPoint(0, 0)).y(); };
    const int closedHeight = list.rowWidget(rows[1])->height();
    const int closedTop = top(rows[2]);

    list.setEditingLineItemID(rows[1]);
    // The pointer is taken once and used for the closing too, so the same row widget has to grow
    // and shrink again; a row made anew would leave it behind.
    QWidget* open = list.rowWidget(rows[1]);
    QWidget* form = list.positionRow(rows[1])->editForm();
    ASSERT_NE(form, nullptr);
    // The list lays its rows out by their height for its width, which a wrapping line of the form may
    // make differ from the row's plain size hint.
    const auto openHeight = [&] { return open->heightForWidth(open->width()); };
    // The new height comes through the event loop, so the test waits for it. Being visible is not
    // enough: the row must be more than 40 pixels taller than when closed and must have all the
    // height its content needs at its width.
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        return form->isVisible() && open->height() > closedHeight + 40 && open->height() >= openHeight();
    })) << open->height() << " of " << openHeight();
    // The row below may stand lower, because of spacing, but must not overlap the open one.
    EXPECT_GE(top(rows[2]), top(rows[1]) + open->height());

    list.setEditingLineItemID(std::nullopt);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return open->height() == closedHeight; })) << open->height();
    // After closing, the row below has to be back at exactly its old place, so no leftover height
    // may remain.
    EXPECT_EQ(top(rows[2]), closedTop);
}

// Counts the paint events that reach each watched row or anything inside it.
class RowPaints : public QObject
{
public:
    // A filter on the application sees the events of all widgets in its thread before they are
    // delivered, so neither the rows nor their children need to be touched. The rows are not
    // owned, and their stored pointers are compared but not dereferenced. QObject drops the filter
    // when this object is destroyed.
    explicit RowPaints(QList<QWidget*> rows)
        : m_rows(std::move(rows))
    {
        qApp->installEventFilter(this);
    }
    // value() answers 0 for a row that was not painted and adds no entry for it.
    int of(const QWidget* row) const { return m_counts.value(row); }
    void clear() { m_counts.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Objects that are no widgets also pass through here, and the cast below is valid for
        // widgets only.
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        // Painting often reaches a label or button inside a row and not the row itself. The loop
        // climbs from the painted widget to the nearest watched one, counts there and stops, so
        // one event counts for one row at most.
        for (auto* widget = static_cast<QWidget*>(watched); widget; widget = widget->parentWidget()) {
            if (m_rows.contains(widget)) {
                ++m_counts[widget];
                break;
            }
        }
        // Returning true would swallow the event, and the widget would stay unpainted.
        return false;
    }

private:
    QList<QWidget*> m_rows;
    QHash<const QWidget*, int> m_counts;
};

TEST_F(LineItemListViewTest, RowsThatKeepTheirPlaceAreNotDrawnAgainWhenRowsComeAndGo)
{
    // makeList() is not used here, because the list has to sit inside a scroll area. The twelve
    // lines exist before the list does, so they are part of its first display.
    m_editor = makeEditor(DocumentType::standard);
    for (int i = 0; i < 12; ++i)
        m_editor->addLineItem();
    // In a scrolling view, as in the editor: a few rows in view, the rest below.
    QScrollArea scroll;
    auto* list = new LineItemListView(*m_editor, m_company);
    scroll.setWidgetResizable(true);
    // The scroll area takes ownership of the list. It is a local of the test, so both are gone
    // before TearDown() drops the editor.
    scroll.setWidget(list);
    scroll.resize(820, 400);
    scroll.show();
    TestSupport::deliverQueued();
    const QList<QUuid> rows = ids();
    QList<QWidget*> watched { list->header() };
    for (const QUuid& id : rows)
        watched.append(list->rowWidget(id));
    // Any overlap with the viewport counts as in view, even a row that is partly cut off at the
    // edge.
    const auto inView = [&](const QUuid& id) {
        QWidget* row = list->rowWidget(id);
        return scroll.viewport()->rect().intersects(QRect(row->mapTo(scroll.viewport(), QPoint(0, 0)), row->size()));
    };
    // These make the paint counts below mean something. Row 4 must be in view, since it is
    // expected to be painted, and row 10 must be out of view, so that row 11 under it can go
    // without anything visible moving.
    ASSERT_TRUE(inView(rows[4]));
    ASSERT_FALSE(inView(rows[10]));
    const int headerHeight = list->header()->height();
    // Created after the first display was delivered, so the initial painting is not counted.
    RowPaints paints(watched);

    // A row in view goes: the rows above it and the header stay as they are, those below move up.
    list->remove(rows[3]);
    // Paint events are delivered through the event loop. Reading the counts before this would find
    // zeros that prove nothing.
    TestSupport::deliverQueued();
    EXPECT_EQ(paints.of(list->header()), 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(paints.of(list->rowWidget(rows[i])), 0) << "row " << i;
    EXPECT_GT(paints.of(list->rowWidget(rows[4])), 0);
    EXPECT_EQ(list->header()->height(), headerHeight);

    // A row below the view goes, and one is added at the end: nothing in view is drawn again.
    paints.clear();
    // The removal and the addition are delivered separately, so that the two cannot merge into one
    // update.
    list->remove(rows[11]);
    TestSupport::deliverQueued();
    m_editor->addLineItem();
    TestSupport::deliverQueued();
    EXPECT_EQ(paints.of(list->header()), 0);
    for (int i = 0; i < 11; ++i) {
        // Row 3 was removed above and has no widget to ask about. The loop ends before 11 for the
        // same reason, as that row has just gone.
        if (i != 3) {
            EXPECT_EQ(paints.of(list->rowWidget(rows[i])), 0) << "row " << i;
        }
    }
    // Twelve rows, less the two removed, plus the one added.
    EXPECT_EQ(list->orderedRows().size(), 11);
}

// A new row's request for the focus is separate from the edit selection: it is used up once the
// row has taken it, while the selection stays. A page break has nothing to type into, so it
// changes neither.
TEST_F(LineItemListViewTest, NewPositionAndTextOpenWithFocusOncePageBreakDoesNot)
{
    LineItemListView& list = makeList();
    list.addButton(0)->click();
    const QUuid position = ids().last();
    EXPECT_EQ(list.editingLineItemID(), position);
    EXPECT_EQ(list.focusLineItemID(), std::nullopt) << "the row took the request";
    LineItemEditForm* form = list.positionRow(position)->editForm();
    ASSERT_NE(form, nullptr);
    // The focus arrives through the event loop, hence the wait and not a direct check.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return form->nameField()->hasFocus(); }));

    list.addButton(2)->click();
    const QUuid text = ids().last();
    EXPECT_EQ(list.editingLineItemID(), text);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.textRow(text)->editor()->hasFocus(); }));
    // The opened position closed when the text took the edit selection.
    EXPECT_EQ(list.positionRow(position)->editForm(), nullptr);

    // The page break is added while the text is open: the text has to stay selected for editing,
    // and no request for the focus may be left waiting.
    list.addButton(3)->click();
    EXPECT_EQ(list.editingLineItemID(), text);
    EXPECT_EQ(list.focusLineItemID(), std::nullopt);
}

TEST_F(LineItemListViewTest, APositionOpenedByAClickTakesWhatIsTypedRightAfter)
{
    LineItemListView& list = makeList();
    list.addButton(0)->click();
    list.addButton(0)->click();
    const QList<QUuid> rows = ids();
    list.setEditingLineItemID(std::nullopt);
    QApplication::processEvents();
    // The focus is parked outside the rows. If the name field has it later, it can only have come
    // there through the click.
    list.addButton(0)->setFocus();

    QTest::mouseClick(list.positionRow(rows[0])->nameLabel(), Qt::LeftButton);
    EXPECT_EQ(list.editingLineItemID(), rows[0]);
    LineItemEditForm* form = list.positionRow(rows[0])->editForm();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return form->nameField()->hasFocus(); }));
    // The keys go to whichever widget has the focus, as a user's would, and not to the name field
    // by name. A focus that landed elsewhere would show as a missing name in the model.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Fliesen"));
    EXPECT_EQ(m_editor->lineItems().first().name, QStringLiteral("Fliesen"));

    // A click that closes the open row asks nothing of the focus.
    QTest::mouseClick(list.positionRow(rows[0])->nameLabel(), Qt::LeftButton);
    EXPECT_EQ(list.editingLineItemID(), std::nullopt);
    EXPECT_EQ(list.focusLineItemID(), std::nullopt);
}

// The focusable widgets Tab reaches after `from`, up to and including the first one outside `within`.
QList<QWidget*> tabWalk(QWidget* from, const QWidget* within)
{
    QList<QWidget*> walk;
    // The focus chain is a ring, so coming back to the start ends the loop even if no widget
    // outside is found.
    for (QWidget* next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain()) {
        // The chain also holds widgets that Tab passes over: those without tab focus, hidden ones
        // and disabled ones.
        if (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible() || !next->isEnabled())
            continue;
        walk.append(next);
        // The widget is added before this check, so when the walk leaves `within`, its last entry
        // is the place where Tab comes out.
        if (!within->isAncestorOf(next))
            break;
    }
    return walk;
}

// The focusable widget Shift+Tab reaches before `from`.
QWidget* tabBack(QWidget* from)
{
    for (QWidget* previous = from->previousInFocusChain(); previous != from; previous = previous->previousInFocusChain()) {
        if ((previous->focusPolicy() & Qt::TabFocus) && previous->isVisible() && previous->isEnabled())
            return previous;
    }
    return nullptr;
}

// Opening a new position closes the open one and takes over its form. The test fills that form
// with as much state as it can hold, then checks that none of it shows in the new line, none is
// lost from the old one, and the keyboard order still fits the row the form now sits in.
TEST_F(LineItemListViewTest, ANewPositionOpensWithTheClosedRowsFormMadeNew)
{
    LineItemListView& list = makeList();
    list.addPosition();
    const QUuid first = ids().first();
    LineItemEditForm* form = list.positionRow(first)->editForm();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return form->nameField()->hasFocus(); }));
    QTest::keyClicks(form->nameField(), QStringLiteral("Beratung"));
    form->descriptionField()->editor()->setFocus();
    QTest::keyClicks(form->descriptionField()->editor(), QStringLiteral("vor Ort"));
    // An open discount row is state beyond the texts: it changes which widgets the form has, so it
    // needs resetting too.
    form->openDiscount();
    ASSERT_NE(form->discountRow(), nullptr);
    // A copy of the whole line, to be compared as a whole later. Anything written back to the old
    // line while the form changes hands would show as a difference.
    const LineItemFormData typed = m_editor->lineItems().first();
    ASSERT_EQ(typed.name, QStringLiteral("Beratung"));

    list.addPosition();
    const QUuid second = ids().last();
    LineItemRow* row = list.positionRow(second);
    LineItemEditForm* taken = row->editForm();
    // The same pointer in another row is the proof that the form was taken over.
    EXPECT_EQ(taken, form) << "the closed row's form is taken rather than built";
    EXPECT_EQ(list.positionRow(first)->editForm(), nullptr);
    EXPECT_EQ(m_editor->lineItems().first(), typed) << "the closed row keeps what was typed";
    EXPECT_EQ(list.positionRow(first)->nameLabel()->text(), QStringLiteral("Beratung"));
    ASSERT_EQ(m_editor->lineItems().size(), 2);
    EXPECT_EQ(m_editor->lineItems().last().name, QString()) << "making the form new writes nothing";
    EXPECT_EQ(m_editor->lineItems().last().itemDescription, QString());

    // As a new form: the new line's empty texts, nothing to undo, the discount row closed.
    EXPECT_EQ(taken->nameField()->text(), QString());
    // Clearing the text by an ordinary edit would leave an undo step, and undoing it would bring
    // the name of the other line into this one.
    EXPECT_FALSE(taken->nameField()->isUndoAvailable());
    EXPECT_EQ(taken->descriptionField()->text(), QString());
    EXPECT_FALSE(taken->descriptionField()->editor()->document()->isUndoAvailable());
    // The discount is shown either as an open row or as a chip that opens it, so a form made new
    // must have lost the one and gained the other.
    EXPECT_EQ(taken->discountRow(), nullptr);
    EXPECT_NE(taken->discountChip(), nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return taken->isVisible() && taken->nameField()->hasFocus(); }));

    // Tab walks its fields as it walks those of a form built new, and Shift+Tab from the name goes
    // back into its own row.
    auto otherEditor = makeEditor(DocumentType::standard);
    // A second list on an editor of its own gives the order to compare with. Two positions are
    // added here as well, so that the form compared is again the one in the last of two rows.
    LineItemListView other(*otherEditor, m_company);
    other.resize(820, 600);
    other.show();
    other.addPosition();
    other.addPosition();
    LineItemEditForm* built = other.positionRow(otherEditor->lineItems().last().id)->editForm();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return built->isVisible(); }));
    const QList<QWidget*> walk = tabWalk(taken->nameField(), taken);
    const QList<QWidget*> builtWalk = tabWalk(built->nameField(), built);
    // Asserted before the loop, which uses one index for both walks.
    ASSERT_EQ(walk.size(), builtWalk.size());
    ASSERT_GT(walk.size(), 3);
    EXPECT_EQ(walk.first(), taken->descriptionField()->editor());
    EXPECT_EQ(walk.at(1), taken->quantityField());
    // Stops one short of the end, since the last entry is the widget outside the form. With five
    // entries, 0 to 3 are compared.
    for (qsizetype i = 0; i + 1 < walk.size(); ++i) {
        EXPECT_TRUE(taken->isAncestorOf(walk.at(i))) << i;
        // The two forms hold different objects, so the walks are compared by the class of the
        // widget at each step.
        EXPECT_STREQ(walk.at(i)->metaObject()->className(), builtWalk.at(i)->metaObject()->className()) << i;
    }
    EXPECT_FALSE(taken->isAncestorOf(walk.last()));
    QWidget* back = tabBack(taken->nameField());
    ASSERT_NE(back, nullptr);
    // Going back from the name has to end in the same row but outside the form, so in the row's
    // own controls. A form that kept its old place in the focus chain would lead into the first
    // row.
    EXPECT_TRUE(row->isAncestorOf(back) && !taken->isAncestorOf(back)) << back->metaObject()->className();
    QWidget* builtBack = tabBack(built->nameField());
    EXPECT_STREQ(back->metaObject()->className(), builtBack->metaObject()->className());
}

// Changes elsewhere in the model must leave the row being typed in untouched. If its widgets were
// rebuilt, the focus, the cursor and the half-typed word would be lost.
TEST_F(LineItemListViewTest, TypingInARowKeepsItsFieldWhileOtherRowsComeAndGo)
{
    LineItemListView& list = makeList();
    list.addPosition();
    const QUuid first = ids().first();
    LineItemEditForm* form = list.positionRow(first)->editForm();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return form->nameField()->hasFocus(); }));
    QLineEdit* name = form->nameField();
    QTest::keyClicks(name, QStringLiteral("Bera"));
    // Rows arrive and leave through the model while the name is being typed.
    m_editor->addPageBreak();
    m_editor->addLineItem();
    m_editor->removeLineItems({ 2 });
    QTest::keyClicks(name, QStringLiteral("tung"));
    // Compared by pointer: an equal-looking new field with the same text would not do.
    EXPECT_EQ(list.positionRow(first)->editForm()->nameField(), name);
    EXPECT_TRUE(name->hasFocus());
    EXPECT_EQ(name->text(), QStringLiteral("Beratung"));
    EXPECT_EQ(m_editor->lineItems().first().name, QStringLiteral("Beratung"));
    EXPECT_EQ(list.positionRow(first)->nameLabel()->text(), QStringLiteral("Beratung"));
}

// The lock is tested at each way in: the add bar is hidden, the arrows are disabled, the move call
// has no effect and the delete button is missing. What stays open is the category of a line at 0
// %, because choosing it leaves the amounts as they are.
TEST_F(LineItemListViewTest, CorrectionLocksAddingMovingDeletingButNotTheZeroRateCategory)
{
    LineItemListView& list = makeList(DocumentType::correction);
    // One line at 0 %, one at 19 % and one text, so that the lock is checked on both kinds of row.
    m_editor->setLineItems({ rated(0), rated(0.19), rated(0, std::nullopt, QStringLiteral("text")) });
    m_editor->renumberLineItems();
    EXPECT_TRUE(list.addBar()->isHidden());
    EXPECT_FALSE(list.lockNotice()->isHidden());
    for (const QUuid& id : ids()) {
        // Found through the row widget, because a position and a text are different row classes
        // but both contain these buttons.
        auto* moves = list.rowWidget(id)->findChild<ItemMoveButtons*>();
        ASSERT_NE(moves, nullptr);
        EXPECT_FALSE(moves->upButton()->isEnabled());
        EXPECT_FALSE(moves->downButton()->isEnabled());
    }
    const QList<QUuid> start = ids();
    list.moveDown(start[0]);
    EXPECT_EQ(ids(), start);
    EXPECT_EQ(PositionRowParts::deleteButton(list.positionRow(start[0])->deleteSlot()), nullptr);
    // The slot keeps its width without the button, so the columns of a locked list stay where they
    // are in an open one.
    EXPECT_EQ(list.positionRow(start[0])->deleteSlot()->width(), PositionRowParts::deleteColumnWidth);
    EXPECT_EQ(PositionRowParts::deleteButton(list.textRow(start[2])->deleteSlot()), nullptr);

    list.toggleEditing(start[0]);
    LineItemEditForm* form = list.positionRow(start[0])->editForm();
    ASSERT_NE(form, nullptr);
    ASSERT_NE(form->vatMenu(), nullptr);
    EXPECT_EQ(form->priceField(), nullptr);
    // The entries are filled into a menu of the test's own and triggered there, so no popup has to
    // open, which would wait for a user.
    QMenu menu;
    form->vatMenu()->populateMenu(menu);
    // The second entry is the exemption and the first the plain zero rate. Triggering both in turn
    // shows that each replaces the category of the other, while the rate stays 0.
    menu.actions().at(1)->trigger();
    EXPECT_EQ(m_editor->lineItems().first().vatCategoryRaw, QStringLiteral("E"));
    menu.actions().at(0)->trigger();
    EXPECT_EQ(m_editor->lineItems().first().vatCategoryRaw, QStringLiteral("Z"));
    EXPECT_EQ(m_editor->lineItems().first().vatRate, 0);
}

TEST_F(LineItemListViewTest, ZeroRateHintAndExemptionPickerFollowTheLines)
{
    LineItemListView& list = makeList();
    list.addPosition();
    const QUuid id = ids().first();
    EXPECT_TRUE(list.vatChoiceHint()->isHidden());
    EXPECT_EQ(list.exemptionPicker(), nullptr);

    LineItemFormData row = m_editor->lineItems().first();
    row.vatRate = 0;
    // A rate of 0 without a category is the undecided case that the hint is there for: it does not
    // say whether the line is zero-rated or exempt.
    row.vatCategoryRaw = std::nullopt;
    m_editor->updateLineItem(row);
    EXPECT_FALSE(list.vatChoiceHint()->isHidden());

    QMenu menu;
    list.positionRow(id)->editForm()->vatMenu()->populateMenu(menu);
    // The entry is found by its text, so the test does not depend on where the exemption stands in
    // the full menu.
    for (QAction* action : menu.actions()) {
        if (action->text() == LocalizedStrings::text(QStringLiteral("vat.exempt.short")))
            action->trigger();
    }
    EXPECT_EQ(m_editor->lineItems().first().vatCategoryRaw, QStringLiteral("E"));
    EXPECT_TRUE(list.vatChoiceHint()->isHidden());
    // The picker exists only once there is an exempt line; above, before the choice, it was null.
    ASSERT_NE(list.exemptionPicker(), nullptr);
    list.exemptionPicker()->choose(QStringLiteral("de.4.14a"));
    // The reason belongs to the document and not to the line, so it is read from the editor.
    EXPECT_EQ(m_editor->vatExemption(), VATExemption::preset(VATExemptionReason::deMedical));
    // The row shows its exempt badge in the compact line once it is closed.
    list.toggleEditing(id);
    EXPECT_TRUE(list.positionRow(id)->badgeLabel()->text().contains(LocalizedStrings::text(QStringLiteral("vat.exempt.short"))));
}

TEST_F(LineItemListViewTest, LabourCostIsOfferedInGermanyAndWithoutProfileOnly)
{
    EXPECT_TRUE(LineItemListView::offersLaborCost(nullptr));
    EXPECT_TRUE(LineItemListView::offersLaborCost(m_company));
    // The small letters are deliberate: "at" has to be understood as Austria. Were it taken for an
    // unknown code, it would be treated like "XX" below and the labour cost would be offered.
    m_company->setCountry(QStringLiteral("at"));
    EXPECT_FALSE(LineItemListView::offersLaborCost(m_company));
    m_company->setCountry(QStringLiteral("XX"));
    EXPECT_TRUE(LineItemListView::offersLaborCost(m_company));
}

TEST_F(LineItemListViewTest, EditingAQuantityWritesTheModelAndTheCompactLine)
{
    LineItemListView& list = makeList();
    list.addPosition();
    const QUuid id = ids().first();
    LineItemEditForm* form = list.positionRow(id)->editForm();
    form->priceField()->setValue(20);
    QTest::keyClicks(form->priceField()->lineEdit(), QString());
    // The price is also written through the model, so that the sum below does not depend on
    // whether a value set by code is reported as an edit.
    LineItemFormData row = m_editor->lineItems().first();
    row.unitPrice = 20;
    m_editor->updateLineItem(row);
    form->quantityField()->setFocus();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return form->quantityField()->hasFocus(); }));
    // The old quantity is selected so that the typing replaces it and does not add to it.
    form->quantityField()->selectAll();
    QTest::keyClicks(form->quantityField(), QStringLiteral("2,5"));
    EXPECT_EQ(m_editor->lineItems().first().quantity, 2.5);
    // 2.5 times the price of 20 gives 50. The open form's sum and the closed row's total have to
    // agree on it.
    EXPECT_EQ(form->sumLabel()->text(), CurrencyStore::format(50));
    list.toggleEditing(id);
    EXPECT_EQ(list.positionRow(id)->totalCell()->text(), CurrencyStore::format(50));
}

} // namespace

namespace {

// A correction shows its lock notice where the other documents have their add buttons: it takes
// their room, so that the field under the list stands where it stands below an invoice's list,
// however far the notice wraps. (The rows of a correction differ from an invoice's on their own: the
// list here has none.)
TEST_F(LineItemListViewTest, TheLockNoticeStandsInTheAddButtonsRoom)
{
    m_editor = makeEditor(DocumentType::standard);
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    column->setContentsMargins(0, 0, 0, 0);
    // The form owns the list and the field under it. Being a local, it is gone before TearDown()
    // drops the editor.
    auto* list = new LineItemListView(*m_editor, m_company, &form);
    column->addWidget(list);
    auto* below = new QLineEdit(&form);
    below->setObjectName(QStringLiteral("below"));
    column->addWidget(below);
    // The stretch takes the height left over, so the field stands directly under the list and
    // moves as soon as the list's height changes.
    column->addStretch(1);
    form.show();
    // Different widths make the notice wrap differently, and its height must not show in any of
    // them.
    for (const int width : { 480, 700, 1000 }) {
        SCOPED_TRACE(width);
        form.resize(width, 900);
        LayoutCheck::settle(&form);
        // Each width starts from an invoice. That holds in later rounds because the last step sets
        // the type back.
        ASSERT_TRUE(list->lockNotice()->isHidden());
        // A step is a name, the change itself and a condition that holds once the change is on
        // screen.
        const QList<LayoutCheck::Step> steps {
            { QStringLiteral("a correction"), [this] { m_editor->setDocumentType(DocumentType::correction); },
                [list] { return list->lockNotice()->isVisible() && list->addBar()->isHidden(); } },
            { QStringLiteral("an invoice again"), [this] { m_editor->setDocumentType(DocumentType::standard); },
                [list] { return list->lockNotice()->isHidden() && list->addBar()->isVisible(); } },
        };
        EXPECT_THAT(LayoutCheck::movedThrough(&form, steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("position-list-lock-notice-%1").arg(width)),
            testing::IsEmpty());
    }
}

// The rows of a list whose lock changes are made anew, and shown, in the same order.
TEST_F(LineItemListViewTest, RowsMadeAnewForTheLockAreShown)
{
    LineItemListView& list = makeList();
    m_editor->setLineItems({ rated(0.19), rated(0.07), rated(0, std::nullopt, QStringLiteral("text")) });
    m_editor->renumberLineItems();
    // The list was made for an invoice, so both entries change the lock and the rows are made anew
    // twice, once locked and once open.
    for (const DocumentType type : { DocumentType::correction, DocumentType::standard }) {
        m_editor->setDocumentType(type);
        LayoutCheck::settle(&list);
        // Starts below zero, so that a first row at y 0 passes the comparison.
        int top = -1;
        for (const QUuid& id : ids()) {
            QWidget* row = list.rowWidget(id);
            ASSERT_NE(row, nullptr);
            // Asks whether the row would show if the list did, so it finds a new row that nobody
            // has shown without depending on the window.
            EXPECT_TRUE(row->isVisibleTo(&list));
            // The row sits inside a parent of its own. Its y would be relative to that, so the
            // parent's place tells the order.
            EXPECT_GT(row->parentWidget()->y(), top) << "in the lines' order";
            top = row->parentWidget()->y();
        }
    }
}

} // namespace
