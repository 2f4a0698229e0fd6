// The invoice editor by keyboard alone: the first field has the focus, Tab walks every control in
// reading order, the client picker is driven by typing and Return, a position is typed in, and
// Ctrl+S saves.
#include "invoices/views/InvoiceEditorView.h"

#include "InvoiceEditorScreenFixture.h"
#include "InvoiceEditorTestSupport.h"
#include "TestSupport.h"
#include "invoices/editor_views/LineItemEditForm.h"
#include "invoices/editor_views/LineItemListView.h"
#include "invoices/editor_views/LineItemRow.h"
#include "ui/views/QuantityField.h"
#include "invoices/views/InvoiceClientCard.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
// The picker hands out its client editor, which it only declares.
#include "partners/views/ClientEditorView.h"
#include "partners/views/ClientPickerView.h"
#include "ui/views/FocusRing.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ReadingOrder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

namespace {

class InvoiceKeyboardTest : public InvoiceEditorScreenTest
{
protected:
    InvoiceEditorView& open(InvoiceEditorView::Inputs inputs)
    {
        m_screen = std::make_unique<InvoiceEditorView>(
            view(), CompanyScope::main(), m_company, defaults(), std::move(inputs));
        m_screen->resize(1180, 860);
        m_screen->show();
        QApplication::setActiveWindow(m_screen.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_screen.get()));
        return *m_screen;
    }
    Client* client(const QString& name, const QString& city)
    {
        Client* made = addClient();
        made->setCompanyName(name);
        made->setStreet(QStringLiteral("Lindenstraße 12"));
        made->setPostalCode(QStringLiteral("80331"));
        made->setCity(city);
        made->setCountry(QStringLiteral("DE"));
        return made;
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Class and object names of a widget and its parents, for a failure message.
    static std::string describe(const QWidget* widget)
    {
        QStringList names;
        for (; widget; widget = widget->parentWidget())
            names.append(
                QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('#') + widget->objectName());
        return names.join(QStringLiteral(" < ")).toStdString();
    }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        ASSERT_NE(focused(), nullptr);
        QTest::keyClick(focused(), key, modifiers);
    }
    // Presses Tab until the focus is on a widget that `wanted` accepts; false after a full round.
    static bool tabTo(const std::function<bool(QWidget*)>& wanted, int limit = 120)
    {
        for (int i = 0; i < limit; ++i) {
            if (focused() && wanted(focused()))
                return true;
            QTest::keyClick(focused(), Qt::Key_Tab);
            TestSupport::deliverQueued();
        }
        return focused() && wanted(focused());
    }
};

} // namespace

TEST_F(InvoiceKeyboardTest, AWholeInvoiceIsTypedAndSavedWithoutTheMouse)
{
    Client* mueller = client(QStringLiteral("Müller Fliesen GmbH"), QStringLiteral("München"));
    client(QStringLiteral("Nordlicht Design GmbH"), QStringLiteral("Kiel"));
    ASSERT_SAVED(view());
    QList<QUuid> saved;
    InvoiceEditorView::Inputs inputs;
    inputs.onSave = [&](const QUuid& id) { saved.append(id); };
    InvoiceEditorView& screen = open(std::move(inputs));

    // The new invoice opens with the focus in its first field, the client, ready for Return or
    // Space, and the ring shows where that is from the start.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return focused() == screen.clientCard()->chooseButton(); }));
    TestSupport::waitUntil([] { return FocusRing::current() && FocusRing::current()->isVisible(); });
    ASSERT_NE(FocusRing::current(), nullptr);
    EXPECT_TRUE(FocusRing::current()->isVisible());
    EXPECT_EQ(FocusRing::current()->widget(), screen.clientCard()->chooseButton());
    ASSERT_TRUE(screen.grab().save(QStringLiteral(TALLWICK_PNG_DIR "/invoice-keyboard-first-field.png")));

    // The picker opens with Return on "Kunde auswählen": typing filters, Return takes the only match.
    press(Qt::Key_Return);
    QPointer<ClientPickerView> picker;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        picker = screen.findChild<ClientPickerView*>();
        return picker && picker->isVisible() && picker->searchField()->lineEdit()->hasFocus();
    }));
    QTest::keyClicks(focused(), QStringLiteral("ller F"));
    press(Qt::Key_Return);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.model().selectedClient() == mueller; }));
    // The window manager gives the window back its activation when the sheet closes; the offscreen
    // platform has none.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !picker || !picker->isVisible(); }));
    QApplication::setActiveWindow(&screen);
    // The keyboard goes on to the field after the client card.
    const auto afterTheCard = [&] {
        const QList<QWidget*> order = ReadingOrder::controls(&screen);
        const qsizetype at = order.indexOf(focused());
        return at > 0 && !screen.clientCard()->isAncestorOf(order.at(at))
            && screen.clientCard()->isAncestorOf(order.at(at - 1));
    };
    ASSERT_TRUE(TestSupport::waitUntil(afterTheCard)) << describe(focused());

    // One chord, named in the tooltip of "+ Position", adds a position and opens it for typing.
    EXPECT_TRUE(screen.lineItems()->addButton(0)->toolTip().contains(QStringLiteral("Strg+Umschalt+P")));
    press(Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        auto* opened = screen.lineItems()->findChild<LineItemEditForm*>();
        return opened && opened->nameField() == focused();
    }));
    LineItemEditForm* form = screen.lineItems()->findChild<LineItemEditForm*>();
    QTest::keyClicks(focused(), QStringLiteral("Bad fliesen"));
    ASSERT_TRUE(tabTo([&](QWidget* widget) { return widget == form->quantityField(); }));
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), QStringLiteral("3"));
    ASSERT_TRUE(tabTo([&](QWidget* widget) { return widget == form->priceField()->lineEdit(); }));
    // Shift+Tab walks back the same way.
    press(Qt::Key_Backtab);
    EXPECT_NE(focused(), form->priceField()->lineEdit());
    ASSERT_TRUE(tabTo([&](QWidget* widget) { return widget == form->priceField()->lineEdit(); }, 5));
    press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(focused(), QStringLiteral("120,50"));
    press(Qt::Key_Tab);

    // Ctrl+S saves; a question on the way is answered with the keyboard too.
    press(Qt::Key_S, Qt::ControlModifier);
    for (int round = 0; round < 3 && saved.isEmpty(); ++round) {
        TestSupport::deliverQueued();
        if (QMessageBox* alert = screen.alert(); alert && alert->isVisible()) {
            QApplication::setActiveWindow(alert);
            press(Qt::Key_Return);
        }
    }
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !saved.isEmpty(); }));
    Invoice* invoice = Invoice::fetch(saved.first(), view());
    ASSERT_NE(invoice, nullptr);
    EXPECT_EQ(invoice->client(), mueller);
    const QList<InvoiceLineItem*> lines = invoice->sortedLineItems();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first()->name(), QStringLiteral("Bad fliesen"));
    EXPECT_DOUBLE_EQ(lines.first()->quantity(), 3);
    EXPECT_DOUBLE_EQ(lines.first()->unitPrice(), 120.5);
}

TEST_F(InvoiceKeyboardTest, TabAndShiftTabWalkEveryControlInReadingOrder)
{
    InvoiceEditorView& screen = open({});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return focused() == screen.clientCard()->chooseButton(); }));
    const QList<QWidget*> order = ReadingOrder::controls(&screen);
    ASSERT_GT(order.size(), 10);
    // Toolbar first, then the client card as the first card.
    EXPECT_EQ(order.indexOf(screen.cancelButton()), 0);
    const qsizetype start = order.indexOf(screen.clientCard()->chooseButton());
    ASSERT_GE(start, 0);
    for (qsizetype step = 1; step <= order.size(); ++step) {
        press(Qt::Key_Tab);
        const QWidget* expected = order[(start + step) % order.size()];
        ASSERT_TRUE(focused() == expected || expected->isAncestorOf(focused()))
            << "step " << step << ": " << describe(focused()) << "\nexpected " << describe(expected);
    }
    for (qsizetype step = 1; step <= order.size(); ++step) {
        press(Qt::Key_Backtab);
        const QWidget* expected = order[(start - step % order.size() + order.size()) % order.size()];
        ASSERT_TRUE(focused() == expected || expected->isAncestorOf(focused())) << "back step " << step;
    }
}
