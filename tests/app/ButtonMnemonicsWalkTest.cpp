// The keyboard presses every button of a dialog, sheet or alert with Alt and a letter: the sheets
// and dialogs the application opens are walked, and while Alt is held each shown button that carries
// a text marks a letter of it, no two controls of one window the same.
#include "ShellFixture.h"
#include "TextSizeFixture.h"

#include "app/AppMenus.h"
#include "app/AppState.h"
#include "invoices/editor_views/LineItemListView.h"
#include "invoices/views/InvoiceClientCard.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceEditorView.h"
#include "invoices/views/InvoiceExportMenu.h"
#include "lists/views/InvoiceListView.h"
#include "ui/views/ButtonMnemonics.h"
#include "ui/views/SaveToolbarButton.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QTest>

#include <gmock/gmock.h>

#include <functional>

namespace {

// What the keyboard cannot reach by letter in a dialog: a button with a text and no letter of its
// own, and two controls marking the same letter.
QStringList mnemonicFaults(QWidget* dialog)
{
    QStringList faults;
    QMap<QChar, QString> owners;
    const auto name = [](const QAbstractButton* button) {
        return QStringLiteral("%1 \"%2\"").arg(QLatin1String(button->metaObject()->className()), button->text());
    };
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->window() != dialog || !button->isVisibleTo(dialog) || button->text().trimmed().isEmpty())
            continue;
        const std::optional<QChar> letter = ButtonMnemonics::letter(*button);
        // A choice (a check box) may go without; a command may not.
        const bool choice = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button) || button->isCheckable();
        if (!letter) {
            if (!choice)
                faults << name(button) + QStringLiteral(" has no letter");
            continue;
        }
        if (owners.contains(*letter))
            faults << name(button) + QStringLiteral(" marks \"%1\" as %2 does").arg(*letter).arg(owners.value(*letter));
        owners.insert(*letter, name(button));
    }
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->buddy() || !label->isVisibleTo(dialog))
            continue;
        if (const std::optional<QChar> letter = ButtonMnemonics::letter(label->text())) {
            if (owners.contains(*letter))
                faults << QStringLiteral("label \"%1\" marks \"%2\" as %3 does").arg(label->text()).arg(*letter).arg(owners.value(*letter));
            owners.insert(*letter, label->text());
        }
    }
    return faults;
}

class ButtonMnemonicsWalk : public TextSizeTest
{
protected:
    AppTextSize::Case textSize() const override { return AppTextSize::Standard; }

    void TearDown() override
    {
        closeDialogs();
        TextSizeTest::TearDown();
    }

    static QList<QPointer<QDialog>> shownDialogs()
    {
        QList<QPointer<QDialog>> dialogs;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<QDialog*>(widget); dialog && dialog->isVisible())
                dialogs.append(dialog);
        }
        return dialogs;
    }

    static void closeDialogs()
    {
        // The latest first: an alert over a sheet closes before the sheet.
        for (int round = 0; round < 4 && !shownDialogs().isEmpty(); ++round) {
            for (const QPointer<QDialog>& dialog : shownDialogs()) {
                if (dialog && dialog->isVisible())
                    dialog->done(QDialog::Rejected);
            }
            TestSupport::deliverQueued();
        }
    }

    // Runs the step, waits for a dialog of the type and checks every dialog shown then.
    template <typename Dialog = QDialog>
    void expectLettered(const char* name, const std::function<void()>& open, const QString& objectName = {})
    {
        SCOPED_TRACE(name);
        open();
        Dialog* shown = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            for (const QPointer<QDialog>& dialog : shownDialogs()) {
                auto* typed = qobject_cast<Dialog*>(dialog.data());
                if (typed && (objectName.isEmpty() || typed->objectName() == objectName || typed->template findChild<QWidget*>(objectName)))
                    shown = typed;
            }
            return shown != nullptr;
        })) << name << " opened no dialog";
        TestSupport::deliverQueued();
        // The topmost dialog is the one the keyboard is in.
        QWidget* keys = QApplication::activeWindow() && qobject_cast<QDialog*>(QApplication::activeWindow())
            ? QApplication::activeWindow()
            : static_cast<QWidget*>(shown);
        QWidget* target = keys->focusWidget() ? keys->focusWidget() : keys;
        QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
        EXPECT_THAT(mnemonicFaults(keys), testing::IsEmpty())
            << name << ": " << keys->metaObject()->className() << " " << keys->objectName().toStdString();
        // The letters as the user sees them while Alt is held.
        EXPECT_TRUE(keys->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/dialog-letters-%1.png").arg(m_walked + 1)));
        QTest::keyRelease(target, Qt::Key_Alt);
        TestSupport::deliverQueued();
        ++m_walked;
    }

    int m_walked = 0;
};

TEST_F(ButtonMnemonicsWalk, EveryButtonOfTheDialogsCarriesALetterOfItsOwn)
{
    Invoice* invoice = addOverdueInvoice();
    AppWindow* window = standardWindow();
    AppMenus& menus = m_app->menus();

    expectLettered("Über Quorvel", [&] { menus.about()->trigger(); });
    closeDialogs();

    expectLettered<QFileDialog>("Belege importieren", [&] {
        ASSERT_TRUE(activate(window));
        menus.appCommands().importReceipts()->trigger();
    });
    closeDialogs();

    // The question Escape asks once a new invoice holds input.
    ASSERT_TRUE(activate(window));
    menus.newItems().newInvoice()->trigger();
    InvoiceEditorView* editor = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (editor = shownWidget<InvoiceEditorView>()) != nullptr; }));
    // The pickers the new invoice opens in sheets, as a click on the client card and "Katalog" ask.
    expectLettered("Kunde auswählen", [&] { Q_EMIT editor->clientCard()->pickRequested(); });
    closeDialogs();
    expectLettered("Katalog", [&] { Q_EMIT editor->findChild<LineItemListView*>()->catalogRequested(); });
    closeDialogs();
    const QString header = editor->model().headerNote();
    editor->model().setHeaderNote(header + QStringLiteral(" Danke."));
    TestSupport::deliverQueued();
    expectLettered<QMessageBox>("Ungesicherte Änderungen", [&] { QTest::keyClick(static_cast<QWidget*>(editor->saveButton()), Qt::Key_Escape); });
    closeDialogs();
    editor->model().setHeaderNote(header);
    editor->cancelButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return shownWidget<InvoiceEditorView>() == nullptr; }));

    // The sheets the detail of an invoice opens from its export menu.
    ASSERT_TRUE(activate(window));
    InvoiceDetailView* detail = openInvoiceDetail(window, invoice);
    ASSERT_NE(detail, nullptr);
    auto* menu = detail->findChild<InvoiceExportMenu*>();
    ASSERT_NE(menu, nullptr);
    expectLettered("Lieferschein", [&] {
        auto* entry = qobject_cast<QAbstractButton*>(menu->rowWidget(QStringLiteral("deliveryNote")));
        ASSERT_NE(entry, nullptr);
        entry->click();
    });
    closeDialogs();
    EXPECT_EQ(m_walked, 6);
}

} // namespace
