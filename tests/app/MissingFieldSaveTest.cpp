// A save refused for a required field still empty says which, by Strg+S and by the menu's
// "Speichern" alike, and takes the user to the field: it is focused and in view.
#include "ShellFixture.h"
#include "TextSizeFixture.h"

#include "app/AppMenus.h"
#include "app/EditorMenu.h"
#include "invoices/views/InvoiceClientCard.h"
#include "invoices/views/InvoiceEditorView.h"
#include "partners/views/ClientEditorView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/SaveToolbarButton.h"

#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace missing_field_save {

enum class Way { key, menu };

struct Case
{
    const char* name;
    // Opens the editor from the menu and answers it.
    QWidget* (*open)(TallwickApp& app);
    // The first field the banner names.
    const char* missing;
    // The control that fills it.
    QWidget* (*box)(QWidget* editor);
    Way way;
};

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

QWidget* clientLastName(QWidget* editor)
{
    return static_cast<ClientEditorView*>(editor)->field(&ClientForm::lastName)->lineEdit();
}

QWidget* invoiceClientChoice(QWidget* editor)
{
    return static_cast<InvoiceEditorView*>(editor)->clientCard()->chooseButton();
}

const Case cases[] = {
    { "ClientWithoutNameByKey", openClient, "Nachname", clientLastName, Way::key },
    { "ClientWithoutNameByMenu", openClient, "Nachname", clientLastName, Way::menu },
    { "InvoiceWithoutClientByKey", openInvoice, "Kunde", invoiceClientChoice, Way::key },
    { "InvoiceWithoutClientByMenu", openInvoice, "Kunde", invoiceClientChoice, Way::menu },
};

class MissingFieldSave : public TextSizeTest, public ::testing::WithParamInterface<Case>
{
protected:
    AppTextSize::Case textSize() const override { return AppTextSize::Standard; }

    void TearDown() override
    {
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
    window->resize(LayoutCheck::minimumWindow);
    ASSERT_TRUE(activate(window));
    auto* save = editor->findChild<SaveToolbarButton*>();
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isDisabled());
    MissingFieldsBanner* banner = MissingFieldsBanner::naming(window);
    ASSERT_NE(banner, nullptr);
    ASSERT_EQ(banner->missingFields().value(0), QString::fromUtf8(row.missing));
    QWidget* box = row.box(editor);
    ASSERT_NE(box, nullptr);

    // The user has scrolled away and works elsewhere in the form.
    auto* scroll = editor->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    const QList<QWidget*> controls = editor->findChildren<QWidget*>();
    for (auto control = controls.crbegin(); control != controls.crend(); ++control) {
        if (((*control)->focusPolicy() & Qt::TabFocus) && (*control)->isEnabled() && (*control)->isVisible()
            && *control != box) {
            (*control)->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    TestSupport::deliverQueued();
    ASSERT_NE(QApplication::focusWidget(), box);
    const auto inView = [&] {
        const QRect shown(box->mapTo(scroll->viewport(), QPoint(0, 0)), box->size());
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
        ASSERT_TRUE(entry->isEnabled()) << "the menu's save is off while the form lacks a field";
        entry->trigger();
    }
    QPointer<QMessageBox> refusal;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (refusal = shownWidget<QMessageBox>()) != nullptr; }));
    TestSupport::deliverQueued();
    EXPECT_TRUE(refusal->informativeText().contains(LocalizedStrings::text(QString::fromUtf8(row.missing))))
        << refusal->informativeText().toStdString();
    EXPECT_TRUE(inView()) << "the missing field stays out of view";
    refusal->accept();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !refusal || !refusal->isVisible(); }));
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
