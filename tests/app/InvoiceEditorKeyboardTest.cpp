// The keyboard in the invoice editor: from the client to "+ Position" takes a few presses of Tab, at
// the smallest and the standard size; a save refused for a box far down the tall form brings the box
// and its message into view and gives it the focus.
#include "LayoutCheck.h"
#include "ShellFixture.h"
#include "TextSizeFixture.h"

#include "app/AppMenus.h"
#include "invoices/editor_views/LineItemListView.h"
#include "invoices/views/InvoiceClientCard.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/views/InvoiceEditorView.h"
#include "invoices/views/InvoiceTotalsSummary.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/TypedInputCheck.h"
#include "ui/views/ModernActionButton.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

class InvoiceEditorKeyboard : public TextSizeTest
{
protected:
    AppTextSize::Case textSize() const override { return AppTextSize::Standard; }

    void TearDown() override
    {
        rejectOpenDialogs();
        TextSizeTest::TearDown();
    }

    InvoiceEditorView* openNewInvoice(AppWindow* window)
    {
        EXPECT_TRUE(activate(window));
        m_app->menus().newItems().newInvoice()->trigger();
        InvoiceEditorView* editor = nullptr;
        EXPECT_TRUE(TestSupport::waitUntil([&] { return (editor = shownWidget<InvoiceEditorView>()) != nullptr; }));
        TestSupport::deliverQueued();
        return editor;
    }

    static bool grabPicture(QWidget* window, const QString& name)
    {
        return window->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/%1.png").arg(name));
    }

    // Whether the widget lies wholly inside the visible part of the scroll area.
    static bool inView(QScrollArea* scroll, QWidget* widget)
    {
        const QRect shown(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size());
        return scroll->viewport()->rect().contains(shown);
    }

    // The presses of Tab from `from` until "+ Position" has the focus, and the controls passed.
    static int pressesToAddPosition(QWidget* from, QWidget* addPosition, QStringList& passed)
    {
        from->setFocus(Qt::TabFocusReason);
        for (int presses = 1; presses <= 60; ++presses) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            if (!focus)
                return -1;
            if (focus == addPosition)
                return presses;
            const auto* button = qobject_cast<QAbstractButton*>(focus);
            passed << QStringLiteral("%1 %2").arg(QLatin1String(focus->metaObject()->className()),
                          button ? button->text() : focus->objectName());
        }
        return -1;
    }
};

TEST_F(InvoiceEditorKeyboard, FromTheClientToTheFirstPositionTakesAtMostEightPresses)
{
    constexpr int most = 8;
    InvoiceEditorView* editor = openNewInvoice(standardWindow());
    ASSERT_NE(editor, nullptr);
    QWidget* window = editor->window();
    QWidget* addPosition = editor->findChild<LineItemListView*>()->addButton(0);
    ASSERT_NE(addPosition, nullptr);
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow }) {
        window->resize(size);
        TestSupport::deliverQueued();
        QStringList passed;
        const int presses = pressesToAddPosition(editor->clientCard()->chooseButton(), addPosition, passed);
        EXPECT_GT(presses, 0) << "Tab never reaches \"+ Position\": " << passed.join(u", ").toStdString();
        RecordProperty(QStringLiteral("presses%1").arg(size.width()).toStdString(), presses);
        EXPECT_LE(presses, most) << size.width() << "×" << size.height() << " passes "
                                 << passed.join(u", ").toStdString();
    }
}

// The discount stands at the foot of the form; scrolled to the top at the window's smallest size, the
// save it refuses brings it and the line beneath it that says why into view.
TEST_F(InvoiceEditorKeyboard, ASaveRefusedForABoxFarDownShowsTheBoxAndItsMessage)
{
    Client* client = addClient();
    InvoiceEditorView* editor = openNewInvoice(standardWindow());
    ASSERT_NE(editor, nullptr);
    QWidget* window = editor->window();
    editor->model().setSelectedClient(client);
    editor->model().addLineItem();
    LineItemFormData line = editor->model().lineItems().first();
    line.name = QStringLiteral("Beratung");
    line.unitPrice = 120;
    editor->model().updateLineItem(line);
    window->resize(LayoutCheck::minimumWindow);
    TestSupport::deliverQueued();
    ASSERT_TRUE(editor->saveButton()->isEnabled()) << "the invoice is not ready to be saved";

    auto* summary = editor->findChild<InvoiceTotalsSummary*>();
    ASSERT_NE(summary, nullptr);
    summary->discountButton()->click();
    TestSupport::deliverQueued();
    ASSERT_NE(summary->discountField(), nullptr);
    QLineEdit* box = summary->discountField()->lineEdit();
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, QStringLiteral("zehn"));
    ASSERT_TRUE(TypedInputCheck::isMarked(box));
    QWidget* message = TypedInputCheck::messageLine(box);
    ASSERT_NE(message, nullptr);
    auto* scroll = qobject_cast<QScrollArea*>(editor->findChild<QScrollArea*>());
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(0);
    editor->clientCard()->setFocus(Qt::TabFocusReason);
    TestSupport::deliverQueued();
    ASSERT_FALSE(inView(scroll, box)) << "the sheet is not tall enough to hide the box";

    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    QPointer<QMessageBox> refusal;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (refusal = shownWidget<QMessageBox>()) != nullptr; }));
    TestSupport::deliverQueued();
    EXPECT_TRUE(inView(scroll, box)) << "the refused box stays out of view";
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(inView(scroll, message)) << "its message stays out of view";
    refusal->accept();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !refusal || !refusal->isVisible(); }));
    ASSERT_TRUE(activate(window));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return QApplication::focusWidget() == box; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    EXPECT_TRUE(inView(scroll, box));
    EXPECT_TRUE(editor->model().lineItems().size() == 1) << "nothing was saved";
    ASSERT_TRUE(grabPicture(window, QStringLiteral("invoice-editor-refused-discount")));
}

// The positions stand right below the client where the columns stand one above the other, beside
// it where they stand side by side: nothing of the form is cut or overlaps at any size.
class InvoiceEditorSizes : public InvoiceEditorKeyboard, public ::testing::WithParamInterface<AppTextSize::Case>
{
protected:
    AppTextSize::Case textSize() const override { return GetParam(); }
};

TEST_P(InvoiceEditorSizes, ThePositionsFollowTheClientAtEverySize)
{
    InvoiceEditorView* editor = openNewInvoice(standardWindow());
    ASSERT_NE(editor, nullptr);
    QWidget* window = editor->window();
    QWidget* client = editor->clientCard();
    QWidget* positions = editor->findChild<LineItemListView*>();
    // At the largest text the smallest window grows as far as the sidebar beside the editor needs.
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        window->resize(size);
        const QString name = QStringLiteral("invoice-editor-%1x%2").arg(size.width()).arg(size.height());
        TestSupport::deliverQueued();
        expectReadable(window, name);
        const QPoint clientAt = client->mapTo(window, QPoint(0, 0));
        const QPoint positionsAt = positions->mapTo(window, QPoint(0, 0));
        // Below the client in one column, else beside it at the top of the other.
        EXPECT_TRUE(positionsAt.y() > clientAt.y() || positionsAt.x() > clientAt.x() + client->width()) << name.toStdString();
        const QList<QWidget*> order = ReadingOrder::controls(window);
        const qsizetype after = order.indexOf(editor->clientCard()->chooseButton());
        ASSERT_GE(after, 0);
        ASSERT_LT(after + 1, order.size());
        EXPECT_TRUE(positions->isAncestorOf(order.at(after + 1))) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(TextSizes, InvoiceEditorSizes, ::testing::Values(AppTextSize::Standard, AppTextSize::Large));

} // namespace
