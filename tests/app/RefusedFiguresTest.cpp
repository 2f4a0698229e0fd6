// Every figure follows what is on screen now: while a position's price box holds a text it refuses,
// every total of the document editor shows as withheld, whichever position is open, and comes back
// from the mended text, in the invoice, quote and recurring template editors alike.
#include "ShellFixture.h"
#include "TextSizeFixture.h"

#include "app/AppMenus.h"
#include "app/AppState.h"
#include "invoices/editor_views/LineItemEditForm.h"
#include "invoices/editor_views/LineItemListView.h"
#include "invoices/editor_views/LineItemRow.h"
#include "invoices/views/InvoiceEditorView.h"
#include "quotes/views/QuoteEditorView.h"
#include "recurring/views/RecurringInvoiceEditorView.h"
#include "tax/CurrencyStore.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/TypedInputCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gmock/gmock.h>

namespace refused_figures {

// One editor kind the parameterized tests run against. The name becomes the test's suffix and part
// of a picture name, so it holds letters only, with no spaces.
struct Case
{
    const char* name;
    // Answers the opened editor, or null when it did not appear; the tests assert on that before
    // going on. The window is passed for the recurring editor, which is reached through its tab
    // and not a menu.
    QWidget* (*open)(TallwickApp& app, AppWindow* window);
};

// Polls until a widget of the type shows and keeps the last answer in editor, so a wait that runs
// out yields null here and fails in the caller's assertion. Queued events are delivered before the
// editor is handed out.
template <typename Editor> QWidget* shownEditor()
{
    Editor* editor = nullptr;
    TestSupport::waitUntil([&] { return (editor = shownWidget<Editor>()) != nullptr; });
    TestSupport::deliverQueued();
    return editor;
}

QWidget* openInvoice(TallwickApp& app, AppWindow*)
{
    app.menus().newItems().newInvoice()->trigger();
    return shownEditor<InvoiceEditorView>();
}

QWidget* openQuote(TallwickApp& app, AppWindow*)
{
    app.menus().newItems().newQuote()->trigger();
    return shownEditor<QuoteEditorView>();
}

QWidget* openRecurring(TallwickApp&, AppWindow* window)
{
    window->appState()->select(AppTab::recurring);
    QAbstractButton* create = nullptr;
    // The button is looked for anew on each poll, since the tab's screen may not be there yet when
    // the tab is selected. It is matched by its exact German label, so a reworded label ends in
    // null.
    TestSupport::waitUntil([&] {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->text() == QStringLiteral("Neue wiederkehrende Rechnung"))
                create = button;
        }
        return create != nullptr;
    });
    if (!create)
        return nullptr;
    create->click();
    return shownEditor<RecurringInvoiceEditorView>();
}

// Each entry runs both parameterized tests below, so three editors make six tests.
const Case cases[] = {
    { "Invoice", openInvoice },
    { "Quote", openQuote },
    { "RecurringTemplate", openRecurring },
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const Case& editor, std::ostream* out)
{
    *out << editor.name;
}

// The summary's figures as they stand on screen.
QStringList summaryFigures(QWidget* editor)
{
    QStringList figures;
    // Hidden rows are left out, so two lists are equal only if the same rows show in the same
    // order with the same values.
    for (SummaryRow* row : editor->findChildren<SummaryRow*>()) {
        if (row->isVisible())
            figures.append(row->titleLabel()->text() + QStringLiteral(": ") + row->valueLabel()->text());
    }
    return figures;
}

// Keeps the title before the first ": " and puts the withheld sign in place of the value, so the
// expected list has the same rows in the same order as the readable one.
QStringList withheld(const QStringList& figures)
{
    QStringList all;
    for (const QString& figure : figures)
        all.append(
            figure.section(QStringLiteral(": "), 0, 0) + QStringLiteral(": ") + TypedInputCheck::withheldFigure());
    return all;
}

// What the row shows as its sum: the open form's sum, else the closed line's total.
QString rowSum(LineItemListView& list, const QUuid& id)
{
    // A missing row answers a plain text, so the comparison in the test fails with "no row" in its
    // message instead of crashing on null.
    auto* row = qobject_cast<LineItemRow*>(list.rowWidget(id));
    if (!row)
        return QStringLiteral("no row");
    // A form can exist while hidden, so both are asked; a closed position falls through to the
    // total cell.
    if (row->editForm() && row->editForm()->isVisible())
        return row->editForm()->sumLabel()->text();
    return row->totalCell()->text();
}

// Opens the position first and lets queued work run, as its form is looked up only afterwards.
// Null when the row or its form is missing.
QLineEdit* openPrice(LineItemListView& list, const QUuid& id)
{
    list.setEditingLineItemID(id);
    TestSupport::deliverQueued();
    auto* row = qobject_cast<LineItemRow*>(list.rowWidget(id));
    return row && row->editForm() ? row->editForm()->priceField()->lineEdit() : nullptr;
}

// Types as a user does, key by key, because setText would bypass the box's validator and emit no
// textEdited. The box therefore passes through the empty text and each prefix: "-5" arrives as "",
// "-", "-5".
void typeOver(QLineEdit* box, const QString& text)
{
    // A widget has keyboard focus only while its window is the active one, so the window comes
    // first.
    QApplication::setActiveWindow(box->window());
    box->setFocus(Qt::OtherFocusReason);
    TestSupport::waitUntil([box] { return box->hasFocus(); });
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
    TestSupport::deliverQueued();
}

// A new position with the given name and price; answers its id.
QUuid addPosition(LineItemListView& list, const QString& name, const QString& price)
{
    list.addPosition();
    TestSupport::deliverQueued();
    // The new position is the one open.
    const QUuid added = list.editingLineItemID().value_or(QUuid());
    // Without a form nothing is typed and the id is returned as it is, a null one if no position
    // is open.
    auto* row = qobject_cast<LineItemRow*>(list.rowWidget(added));
    if (!row || !row->editForm())
        return added;
    QTest::keyClicks(row->editForm()->nameField(), name);
    typeOver(row->editForm()->priceField()->lineEdit(), price);
    return added;
}

class RefusedFigures : public TextSizeTest, public ::testing::WithParamInterface<Case>
{
protected:
    AppTextSize::Case textSize() const override { return AppTextSize::Standard; }

    // GoogleTest calls this after a failed assertion too, so a dialog left open by a broken-off
    // test is also rejected, ahead of the base class's own teardown.
    void TearDown() override
    {
        rejectOpenDialogs();
        TextSizeTest::TearDown();
    }
};

TEST_P(RefusedFigures, EveryTotalIsWithheldWhicheverPositionIsOpen)
{
    ASSERT_TRUE(activate(standardWindow()));
    QWidget* editor = GetParam().open(*m_app, standardWindow());
    ASSERT_NE(editor, nullptr);
    auto* list = editor->findChild<LineItemListView*>();
    ASSERT_NE(list, nullptr);
    const QUuid first = addPosition(*list, QStringLiteral("Beratung"), QStringLiteral("100"));
    const QUuid second = addPosition(*list, QStringLiteral("Fahrtkosten"), QStringLiteral("50"));
    list->setEditingLineItemID(std::nullopt);
    TestSupport::deliverQueued();
    // Taken with both positions closed and readable: 100 + 50 = 150, with 19 % tax 178.50. Its
    // titles and order are the pattern for the withheld lists below.
    const QStringList readable = summaryFigures(editor);
    ASSERT_THAT(readable, testing::Contains(QStringLiteral("Gesamtbetrag: ") + CurrencyStore::format(178.5)));
    ASSERT_EQ(rowSum(*list, second), CurrencyStore::format(50));

    // "-5" first, a credit the price may carry: the totals follow it; then "abc", which the box refuses,
    // and every total is withheld rather than resting on the -5 before it.
    QLineEdit* price = openPrice(*list, first);
    ASSERT_NE(price, nullptr);
    typeOver(price, QStringLiteral("-5"));
    // -5 + 50 = 45, with 19 % tax 53.55.
    EXPECT_THAT(
        summaryFigures(editor), testing::Contains(QStringLiteral("Gesamtbetrag: ") + CurrencyStore::format(53.55)));
    EXPECT_EQ(rowSum(*list, first), CurrencyStore::format(-5));
    typeOver(price, QStringLiteral("abc"));
    // The whole list is compared, so a single row still showing an amount fails, and so does a row
    // that vanished.
    EXPECT_EQ(summaryFigures(editor), withheld(readable)) << "the first position open";
    EXPECT_EQ(rowSum(*list, first), TypedInputCheck::withheldFigure());

    // The refused text has to outlast its form being closed, reopened, and closed with no other
    // position open. Each step starts from the state the one before left, so their order is part
    // of the test; nullopt means no position is open.
    const struct
    {
        const char* step;
        std::optional<QUuid> open;
    } steps[] = {
        { "the second position open", second },
        { "the first position open again", first },
        { "every position closed", std::nullopt },
        { "the first position open once more", first },
    };
    for (const auto& step : steps) {
        list->setEditingLineItemID(step.open);
        TestSupport::deliverQueued();
        EXPECT_EQ(summaryFigures(editor), withheld(readable)) << step.step;
        EXPECT_EQ(rowSum(*list, first), TypedInputCheck::withheldFigure()) << step.step;
        // A position holding no refused text keeps its own sum.
        EXPECT_EQ(rowSum(*list, second), CurrencyStore::format(50)) << step.step;
    }

    // The box is fetched again because the form was closed and reopened since price was taken. 120
    // + 50 = 170, with 19 % tax 202.30.
    typeOver(openPrice(*list, first), QStringLiteral("120"));
    EXPECT_THAT(
        summaryFigures(editor), testing::Contains(QStringLiteral("Gesamtbetrag: ") + CurrencyStore::format(202.3)));
    // The total alone could recover while another row stays withheld, so all rows are joined and
    // searched for the sign.
    EXPECT_THAT(summaryFigures(editor).join(u'|').toStdString(),
        testing::Not(testing::HasSubstr(TypedInputCheck::withheldFigure().toStdString())));
    EXPECT_EQ(rowSum(*list, first), CurrencyStore::format(120));
}

// The generator ends the test names in "/Invoice" and the like, where GoogleTest would otherwise
// put the index.
INSTANTIATE_TEST_SUITE_P(Editors, RefusedFigures, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A fixed discount larger than the positions it is taken from is capped at them, as the amount
// engine takes it, and the row says so with the amount taken; a discount within them says nothing.
// Pictures the capped row at the three window sizes.
void expectCappedDiscountSaid(QWidget* editor, const QString& picture)
{
    // An ASSERT leaves only this function, not the test that called it, so callers put nothing
    // after the call that relies on its success.
    auto* list = editor->findChild<LineItemListView*>();
    ASSERT_NE(list, nullptr);
    addPosition(*list, QStringLiteral("Beratung"), QStringLiteral("100"));
    addPosition(*list, QStringLiteral("Fahrtkosten"), QStringLiteral("50"));
    list->setEditingLineItemID(std::nullopt);
    TestSupport::deliverQueued();
    AddFieldChip* chip = nullptr;
    // Chips inside the position list are passed over, so the one clicked belongs to the document
    // as a whole.
    for (AddFieldChip* candidate : editor->findChildren<AddFieldChip*>()) {
        if (candidate->isVisible() && candidate->text() == QStringLiteral("Rabatt") && !list->isAncestorOf(candidate))
            chip = candidate;
    }
    ASSERT_NE(chip, nullptr);
    chip->click();
    const auto discountRow = [&]() -> DiscountFieldRow* {
        DiscountFieldRow* found = nullptr;
        for (DiscountFieldRow* row : editor->findChildren<DiscountFieldRow*>()) {
            if (row->isVisible() && !list->isAncestorOf(row))
                found = row;
        }
        return found;
    };
    // The lines below use the row without a null check and rely on this wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return discountRow() != nullptr; }));
    // Set before typing, so that 5000 is read as an amount and not as a percentage.
    discountRow()->setPercentage(false);
    typeOver(discountRow()->lineEdit(), QStringLiteral("5000"));
    // Asked anew each time: an editor may build its discount row anew with the summary.
    EXPECT_TRUE(discountRow()->cappedNote()->isVisible());
    // 5000 against positions of 150 takes off 150, so the note names 150 and the total is 0 rather
    // than negative.
    EXPECT_EQ(discountRow()->cappedNote()->text(),
        QStringLiteral("Höher als die Summe, von der er abgeht: abgezogen werden nur %1.")
            .arg(CurrencyStore::format(150)));
    EXPECT_THAT(summaryFigures(editor), testing::Contains(QStringLiteral("Gesamtbetrag: ") + CurrencyStore::format(0)));
    EXPECT_EQ(discountRow()->lineEdit()->text(), QStringLiteral("5000")) << "the box keeps what the user typed";
    // The box has focus from the typing, and Qt sends no focus event to a widget that already has
    // it. Dropping it first makes the next call a real change of focus.
    discountRow()->lineEdit()->clearFocus();
    ReadingOrder::focusRevealing(discountRow()->lineEdit(), discountRow()->cappedNote(), Qt::OtherFocusReason);
    // Has to run while 5000 is in the box, as the note is gone for the amounts typed after it.
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(editor->window(), QStringLiteral(TALLWICK_PNG_DIR), picture),
        testing::IsEmpty());

    // The limit itself: 150 from 150 is not more than the sum, so no note shows.
    typeOver(discountRow()->lineEdit(), QStringLiteral("150"));
    EXPECT_FALSE(discountRow()->cappedNote()->isVisible()) << "a discount of the whole sum is taken whole";
    typeOver(discountRow()->lineEdit(), QStringLiteral("20"));
    EXPECT_FALSE(discountRow()->cappedNote()->isVisible());
    // 150 - 20 = 130, with 19 % tax 154.70.
    EXPECT_THAT(
        summaryFigures(editor), testing::Contains(QStringLiteral("Gesamtbetrag: ") + CurrencyStore::format(154.7)));
}

TEST_P(RefusedFigures, AFixedDiscountAboveThePositionsSaysItIsCapped)
{
    ASSERT_TRUE(activate(standardWindow()));
    QWidget* editor = GetParam().open(*m_app, standardWindow());
    ASSERT_NE(editor, nullptr);
    expectCappedDiscountSaid(editor, QStringLiteral("capped-discount-%1").arg(QLatin1String(GetParam().name)));
}

// The text size comes from a virtual method and not from the test parameter, so the larger size
// needs a fixture of its own.
class CappedDiscountAtTheLargestText : public TextSizeTest
{
protected:
    AppTextSize::Case textSize() const override { return AppTextSize::Large; }
    void TearDown() override
    {
        rejectOpenDialogs();
        TextSizeTest::TearDown();
    }
};

TEST_F(CappedDiscountAtTheLargestText, TheInvoiceSaysItIsCapped)
{
    ASSERT_TRUE(activate(standardWindow()));
    QWidget* editor = openInvoice(*m_app, standardWindow());
    ASSERT_NE(editor, nullptr);
    expectCappedDiscountSaid(editor, QStringLiteral("capped-discount-Invoice-largest-text"));
}
} // namespace refused_figures
