// A save refused for a required field still empty says which, by Strg+S and by the menu's
// "Speichern" alike, and takes the user to the field: it is focused and in view. A value that is there
// but wrong ("abc" for a payment term, an amount) is named to be checked with why, not as missing,
// and its box comes into view with the line beneath it that says why.
#include "ManualExpense.h"
#include "ShellFixture.h"
#include "TextSizeFixture.h"

#include "app/AppMenus.h"
#include "app/EditorMenu.h"
#include "expenses/ExpenseFormModel.h"
#include "expenses/editor_views/ExpenseEditorView.h"
#include "expenses/views/ExpenseAmountField.h"
#include "expenses/views/ExpenseVATLineFields.h"
#include "invoices/views/InvoiceClientCard.h"
#include "invoices/views/InvoiceEditorView.h"
#include "partners/views/ClientEditorView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/TypedInputCheck.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace missing_field_save {

// Selects the branch that asks for the save in the test: key sends Ctrl+S to the editor's window,
// menu triggers the first entry that EditorMenu::fill puts into a menu.
enum class Way { key, menu };

// One row of the table, filled by position, so the order of the fields is part of every row. The
// fields from typeWrong on have defaults; a row that leaves a field empty stops after way.
struct Case
{
    // Serves as the test's name suffix and as part of its picture's file name, so it must be
    // unique and hold only characters that GoogleTest accepts.
    const char* name;
    // Opens the editor from the menu and answers it.
    QWidget* (*open)(TallwickApp& app);
    // The first field the banner names.
    const char* missing;
    // The control that fills it.
    QWidget* (*box)(QWidget* editor);
    Way way;
    // What the user typed before the save, when anything; the alert's headline, and what it says.
    void (*typeWrong)(QWidget* editor) = nullptr;
    const char* title = "Pflichtfelder fehlen";
    // Null checks only that the alert's text contains the field's name; when set, the whole text
    // must match exactly.
    const char* said = nullptr;
};

// The result of the wait is not looked at here: if no editor appears in time, editor is still null
// and the test's assertion on it ends the row.
QWidget* openClient(TallwickApp& app)
{
    app.menus().newItems().newClient()->trigger();
    ClientEditorView* editor = nullptr;
    TestSupport::waitUntil([&] { return (editor = shownWidget<ClientEditorView>()) != nullptr; });
    return editor;
}

QWidget* openInvoice(TallwickApp& app)
{
    app.menus().newItems().newInvoice()->trigger();
    InvoiceEditorView* editor = nullptr;
    TestSupport::waitUntil([&] { return (editor = shownWidget<InvoiceEditorView>()) != nullptr; });
    return editor;
}

// The cast is unchecked, so a row may pair this only with openClient.
QWidget* clientLastName(QWidget* editor)
{
    return static_cast<ClientEditorView*>(editor)->field(&ClientForm::lastName)->lineEdit();
}

QWidget* invoiceClientChoice(QWidget* editor)
{
    return static_cast<InvoiceEditorView*>(editor)->clientCard()->chooseButton();
}

// openManualExpense uses the window at once, so one must already be open; the test calls
// standardWindow() before it calls open.
QWidget* openExpense(TallwickApp& app)
{
    return openManualExpense(app.windows().windows().value(0));
}

QWidget* clientPaymentTerm(QWidget* editor)
{
    return static_cast<ClientEditorView*>(editor)->field(&ClientForm::defaultPaymentTermDays)->lineEdit();
}

QWidget* expenseGross(QWidget* editor)
{
    auto* line = editor->findChild<ExpenseVATLineFields*>();
    return line ? line->grossField()->lineEdit() : nullptr;
}

// Sends real keystrokes, so the box itself handles the text. The queued events are delivered
// before returning, so that what the typing sets off has run when the caller reads the banner.
void typeInto(QWidget* box, const QString& text)
{
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(box, text);
    TestSupport::deliverQueued();
}

// Fills the other fields through the model so that the payment term is the first one the banner
// names. With an empty form that would be "Nachname", as the ClientWithoutName rows expect.
void typeClientTerm(QWidget* editor)
{
    static_cast<ClientEditorView*>(editor)->model().edit([](ClientForm& form) {
        form.lastName = QStringLiteral("Hoffmann");
        form.street = QStringLiteral("Lindenstraße 5");
        form.postalCode = QStringLiteral("80331");
        form.city = QStringLiteral("München");
    });
    typeInto(clientPaymentTerm(editor), QStringLiteral("abc"));
}

void typeExpenseGross(QWidget* editor)
{
    // With the seller set, "Betrag" is the banner's first entry, which the test compares with the
    // row.
    static_cast<ExpenseEditorView*>(editor)->form().setSellerName(QStringLiteral("Bürobedarf Sommer GmbH"));
    typeInto(expenseGross(editor), QStringLiteral("abc"));
}

const Case cases[] = {
    { "ClientWithoutNameByKey", openClient, "Nachname", clientLastName, Way::key },
    { "ClientWithoutNameByMenu", openClient, "Nachname", clientLastName, Way::menu },
    { "InvoiceWithoutClientByKey", openInvoice, "Kunde", invoiceClientChoice, Way::key },
    { "InvoiceWithoutClientByMenu", openInvoice, "Kunde", invoiceClientChoice, Way::menu },
    { "ClientTermThatIsNoNumberByKey", openClient, "Zahlungsziel in Tagen", clientPaymentTerm, Way::key, typeClientTerm,
        "Eingabe prüfen", "Zahlungsziel in Tagen: Bitte eine ganze Zahl von 0 bis 365 eingeben" },
    { "ExpenseAmountThatIsNoNumberByKey", openExpense, "Betrag", expenseGross, Way::key, typeExpenseGross,
        "Eingabe prüfen", "Betrag: Bitte einen Betrag wie 1.234,56 eingeben" },
};

class MissingFieldSave : public TextSizeTest, public ::testing::WithParamInterface<Case>
{
protected:
    AppTextSize::Case textSize() const override { return AppTextSize::Standard; }

    void TearDown() override
    {
        // A failed ASSERT leaves the test body at once, possibly with the alert still open, so
        // dialogs are closed here before the base class tears down.
        rejectOpenDialogs();
        TextSizeTest::TearDown();
    }
};

TEST_P(MissingFieldSave, SaysWhichFieldIsMissingAndTakesTheUserToIt)
{
    const Case& row = GetParam();
    AppWindow* main = standardWindow();
    ASSERT_TRUE(activate(main));
    QWidget* editor = row.open(*m_app);
    ASSERT_NE(editor, nullptr);
    TestSupport::deliverQueued();
    QWidget* window = editor->window();
    // The smallest window makes the form scroll; in a taller one the field could stay visible and
    // the check that it is hidden would fail.
    window->resize(LayoutCheck::minimumWindow);
    ASSERT_TRUE(activate(window));
    if (row.typeWrong)
        row.typeWrong(editor);
    auto* save = editor->findChild<SaveToolbarButton*>();
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isDisabled());
    MissingFieldsBanner* banner = MissingFieldsBanner::naming(window);
    ASSERT_NE(banner, nullptr);
    // value(0) gives an empty string for an empty list, so a banner without entries fails the
    // comparison instead of reading out of range.
    ASSERT_EQ(banner->missingFields().value(0), QString::fromUtf8(row.missing));
    QWidget* box = row.box(editor);
    ASSERT_NE(box, nullptr);

    // The user has scrolled away and works elsewhere in the form.
    auto* scroll = editor->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const QList<QWidget*> controls = editor->findChildren<QWidget*>();
    // Searched from the back, so the focus lands on the last visible, enabled control that takes
    // Tab and is not the box.
    for (auto control = controls.crbegin(); control != controls.crend(); ++control) {
        if (((*control)->focusPolicy() & Qt::TabFocus) && (*control)->isEnabled() && (*control)->isVisible()
            && *control != box) {
            (*control)->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    TestSupport::deliverQueued();
    // If the box had the focus already, the focus check at the end would pass without the save
    // having moved it.
    ASSERT_NE(QApplication::focusWidget(), box);
    const auto inView = [&] {
        // Measured in the viewport's coordinates: a box 120 pixels down the form, scrolled by 300,
        // has its top at -180 and is out of view. The box must be a descendant of the viewport for
        // mapTo to work.
        QRect shown(box->mapTo(scroll->viewport(), QPoint(0, 0)), box->size());
        // A box that refuses its text comes with the line beneath it that says why.
        if (QWidget* message = TypedInputCheck::isMarked(box) ? TypedInputCheck::messageLine(box) : nullptr;
            message && message->isVisible())
            shown = shown.united(QRect(message->mapTo(scroll->viewport(), QPoint(0, 0)), message->size()));
        return scroll->viewport()->rect().contains(shown);
    };
    ASSERT_FALSE(inView()) << "the form is not tall enough to hide the field";

    if (row.way == Way::key) {
        QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    } else {
        QMenu menu;
        EditorMenu::fill(menu, window);
        QAction* entry = menu.actions().value(0);
        ASSERT_NE(entry, nullptr);
        // The toolbar's button is disabled at this point, yet the menu's entry must be enabled,
        // since triggering it is what brings up the alert.
        ASSERT_TRUE(entry->isEnabled()) << "the menu's save is off while the form lacks a field";
        entry->trigger();
    }
    // Becomes null by itself if the alert is deleted on closing, which the wait after accept()
    // relies on.
    QPointer<QMessageBox> refusal;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (refusal = shownWidget<QMessageBox>()) != nullptr; }));
    TestSupport::deliverQueued();
    EXPECT_EQ(refusal->text(), QString::fromUtf8(row.title));
    EXPECT_TRUE(refusal->informativeText().contains(LocalizedStrings::text(QString::fromUtf8(row.missing))))
        << refusal->informativeText().toStdString();
    if (row.said)
        EXPECT_EQ(refusal->informativeText(), QString::fromUtf8(row.said));
    // Checked while the alert is still open, so the scrolling must happen before the user answers
    // it; the focus is checked after closing.
    EXPECT_TRUE(inView()) << "the missing field stays out of view";
    refusal->accept();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !refusal || !refusal->isVisible(); }));
    // Qt reports a focus widget only for the active window, so the editor's window must be active
    // again before the focus is compared.
    ASSERT_TRUE(activate(window));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return QApplication::focusWidget() == box; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    // Nothing was saved: the editor is still there, refusing.
    EXPECT_TRUE(editor->isVisible());
    EXPECT_TRUE(save->isDisabled());
    ASSERT_TRUE(window->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/missing-field-%1.png").arg(QLatin1String(row.name))));
}

INSTANTIATE_TEST_SUITE_P(Editors, MissingFieldSave, ::testing::ValuesIn(cases),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace missing_field_save
