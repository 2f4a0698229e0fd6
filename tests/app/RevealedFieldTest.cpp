// A field revealed is a field focused: every chip of an editor that adds a field puts the caret in it,
// so that what the user types next lands there ("+ Bestellnummer", then "PO-4711").
#include "ManualExpense.h"
#include "ShellFixture.h"
#include "TextSizeFixture.h"

#include "app/AppMenus.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/views/InvoiceEditorView.h"
#include "partners/views/ClientEditorView.h"
#include "quotes/views/QuoteEditorView.h"
#include "ui/views/AddFieldChip.h"

#include <QApplication>
#include <QSet>
#include <QTest>

namespace revealed_field {

// Walks each document editor from a table of openers. The parameterised test opens one editor,
// keeps asking nextChip for a visible chip whose title is not in the list of pressed ones, clicks
// it and waits for the focus to reach a widget that was not on screen before. The growing list of
// titles is what ends the walk. A second fixture types after one chip of the invoice editor and
// reads the text back from the model.
struct Case
{
    const char* name;
    QWidget* (*open)(TallwickApp& app, AppWindow* window);
    // How many chips a new document of the kind offers at least.
    int chips;
};

// Polls until the editor is on screen. When the wait runs out the pointer stays null, and the
// caller's ASSERT_NE reports it.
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

QWidget* openClient(TallwickApp& app, AppWindow*)
{
    app.menus().newItems().newClient()->trigger();
    return shownEditor<ClientEditorView>();
}

QWidget* openExpense(TallwickApp&, AppWindow* window)
{
    return openManualExpense(window);
}

const Case cases[] = {
    { "Invoice", openInvoice, 7 },
    { "Quote", openQuote, 1 },
    { "Client", openClient, 3 },
    { "Expense", openExpense, 4 },
};

// Hidden widgets are left out, so a field that existed hidden and is merely shown by the chip
// still counts as new.
QSet<QWidget*> shownWidgets(QWidget* window)
{
    QSet<QWidget*> shown;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->isVisible())
            shown.insert(widget);
    }
    return shown;
}

// The first chip on screen that adds a field and has not been pressed yet.
AddFieldChip* nextChip(QWidget* editor, const QStringList& pressed)
{
    for (AddFieldChip* chip : editor->findChildren<AddFieldChip*>()) {
        // Chips are told apart by their text: one that stays visible after its press is passed
        // over, which keeps the walk finite.
        if (chip->isVisible() && chip->reveals() && !pressed.contains(chip->text()))
            return chip;
    }
    return nullptr;
}

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& walked, std::ostream* out)
{
    *out << walked.name;
}

class RevealedField : public TextSizeTest, public ::testing::WithParamInterface<Case>
{
protected:
    AppTextSize::Case textSize() const override { return AppTextSize::Standard; }

    void TearDown() override
    {
        rejectOpenDialogs();
        TextSizeTest::TearDown();
    }
};

TEST_P(RevealedField, EveryChipPutsTheFocusInTheFieldItAdds)
{
    ASSERT_TRUE(activate(standardWindow()));
    QWidget* editor = GetParam().open(*m_app, standardWindow());
    ASSERT_NE(editor, nullptr);
    QWidget* window = editor->window();
    window->resize(LayoutCheck::standardWindow);
    TestSupport::deliverQueued();
    QStringList pressed;
    while (AddFieldChip* chip = nextChip(editor, pressed)) {
        const QString title = chip->text();
        // Noted before the click, so the title is at hand for the message whatever the click does
        // to the chip.
        pressed.append(title);
        const QSet<QWidget*> before = shownWidgets(window);
        // The chip itself starts with the focus and belongs to the snapshot, so a click that moves
        // nothing fails the check.
        chip->setFocus(Qt::TabFocusReason);
        chip->click();
        const bool focused = TestSupport::waitUntil(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                return focus && focus->isVisible() && !before.contains(focus) && window->isAncestorOf(focus);
            },
            2000);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focused) << "\"" << title.toStdString() << "\" leaves the focus on "
                             << (focus ? focus->metaObject()->className() : "nothing");
    }
    // Without a minimum, an editor that shows no chips would pass with nothing checked; the
    // invoice must offer at least 7.
    EXPECT_GE(pressed.size(), GetParam().chips)
        << "the editor offers too few chips to walk: " << pressed.join(u", ").toStdString();
    RecordProperty("chips", pressed.join(u", ").toStdString());
}

// The name becomes the suffix of the test, as in
// Editors/RevealedField.EveryChipPutsTheFocusInTheFieldItAdds/Invoice, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Editors, RevealedField, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class RevealedPurchaseOrder : public TextSizeTest
{
protected:
    AppTextSize::Case textSize() const override { return AppTextSize::Standard; }
};

TEST_F(RevealedPurchaseOrder, TextTypedRightAfterTheChipLandsInTheOrderNumber)
{
    ASSERT_TRUE(activate(standardWindow()));
    auto* editor = static_cast<InvoiceEditorView*>(openInvoice(*m_app, standardWindow()));
    ASSERT_NE(editor, nullptr);
    auto* chip = editor->findChild<AddFieldChip*>(QStringLiteral("Bestellnummer"));
    ASSERT_NE(chip, nullptr);
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        QWidget* focus = QApplication::focusWidget();
        return focus && focus->inherits("QLineEdit") && focus->isVisible();
    }));
    // The keys go to whatever holds the focus, not to a field looked up by name, so a wrong target
    // shows in the model.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("PO-4711"));
    EXPECT_EQ(editor->model().purchaseOrderReference(), QStringLiteral("PO-4711"));
}

} // namespace revealed_field
