// Nothing typed is lost: every editor, opened from each of its places in the running window, asks
// before its input goes by any way out, keeps everything when the user keeps editing, and leaves at
// once while it holds no input.
#include "ShellFixture.h"

#include "app/AppMenus.h"
#include "app/AppState.h"
#include "app/CompanyCommands.h"
#include "app/SidebarView.h"
#include "catalog/views/CatalogItemEditorView.h"
#include "catalog/views/CatalogListView.h"
#include "invoices/views/InvoiceClientCard.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceEditorView.h"
#include "lists/views/InvoiceListView.h"
#include "model/CatalogItem.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/RecurringInvoice.h"
#include "model/Supplier.h"
#include "partners/views/ClientDetailView.h"
#include "partners/views/ClientEditorView.h"
#include "partners/views/ClientListView.h"
#include "partners/views/ClientPickerView.h"
#include "partners/SupplierListModel.h"
#include "partners/views/SupplierDetailView.h"
#include "partners/views/SupplierEditorView.h"
#include "partners/views/SupplierListView.h"
#include "quotes/views/QuoteEditorView.h"
#include "recurring/views/RecurringInvoiceEditorView.h"
#include "store/LocalizedStrings.h"
#include "ui/views/GuardedEditor.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

namespace {

// The ways a user can leave an editor and throw its input away.
enum class Way { cancelButton, escape, backBar, sheetClose, sectionChange, companySwitch, windowClose, quit };

// Names the way in the failure trace of checkEditor, which runs all of them in one loop.
QString wayName(Way way)
{
    switch (way) {
    case Way::cancelButton: return QStringLiteral("Abbrechen");
    case Way::escape: return QStringLiteral("Escape");
    case Way::backBar: return QStringLiteral("back bar");
    case Way::sheetClose: return QStringLiteral("sheet's close button");
    case Way::sectionChange: return QStringLiteral("sidebar section");
    case Way::companySwitch: return QStringLiteral("company switch");
    case Way::windowClose: return QStringLiteral("window close");
    case Way::quit: return QStringLiteral("Strg+Q");
    }
    return {};
}

// Where an editor opens: over a page of the window (with a back bar or in place), or in a sheet.
enum class Place { page, inPlace, sheet };

// The ways are tried in this order on one and the same editor, so each has to leave it open for
// the next. A page has the back bar and the sidebar, a sheet has its own close button instead. A
// new enumerator of Way is tested only once it is listed here.
QList<Way> waysOut(Place place)
{
    switch (place) {
    case Place::page:
        return { Way::cancelButton, Way::escape, Way::backBar, Way::sectionChange, Way::companySwitch,
            Way::windowClose, Way::quit };
    case Place::inPlace:
        return { Way::cancelButton, Way::escape, Way::backBar, Way::sectionChange, Way::companySwitch,
            Way::windowClose, Way::quit };
    case Place::sheet:
        // The sheet holds the window: its sidebar and company menu are out of reach.
        return { Way::cancelButton, Way::escape, Way::sheetClose, Way::companySwitch, Way::windowClose, Way::quit };
    }
    return {};
}

// The visible alert of any kind (discard question, section, company switch, quit), if one is shown.
QMessageBox* shownAlert()
{
    // A message box is a window of its own, so it is found among the top-level widgets whatever
    // its parent is. The first visible one is taken, which relies on one question being shown at a
    // time.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

QMessageBox* waitForAlert()
{
    QMessageBox* box = nullptr;
    // The result of the wait is not needed, since box stays null on a timeout. Finding that nobody
    // asked therefore takes the full waiting time.
    TestSupport::waitUntil([&] { return (box = shownAlert()) != nullptr; });
    return box;
}

// Clicks the button whose label is the translation of the key, then waits until the box is gone.
// The box must not be null. A missing button is recorded as a failure with the box's text, and the
// box stays open.
void answer(QMessageBox* box, const char* key)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == LocalizedStrings::text(QString::fromLatin1(key))) {
            button->click();
            // The click may delete the box, so the wait holds it through a QPointer and accepts
            // both deleted and hidden. Returning earlier would let the next shownAlert() pick up
            // the old question.
            TestSupport::waitUntil([box = QPointer<QMessageBox>(box)] { return !box || !box->isVisible(); });
            // The loop must end here: once the box is deleted, its other buttons in this list are
            // gone as well.
            return;
        }
    }
    ADD_FAILURE() << "no button " << key << " in " << box->text().toStdString();
}

// Returns the first match in the object tree, or null. Hidden buttons are passed over, because
// pages that are not shown can hold buttons with the same label or name.
QAbstractButton* visibleButton(QWidget* root, const QString& text, const QString& objectName = {})
{
    for (QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->isVisible())
            continue;
        // An empty criterion is left out, so it does not match buttons that have no text or no
        // name. With {} and "back" only the name counts; when both are given, either one is
        // enough.
        if ((!objectName.isEmpty() && button->objectName() == objectName) || (!text.isEmpty() && button->text() == text))
            return button;
    }
    return nullptr;
}

// Types one character into the editor's first text field (one line or several) that makes it hold
// unsaved input, as the user would; returns how to read that field's text again.
std::function<QString()> typeInto(QWidget* editor)
{
    // A null widget or one that is not a guarded editor gives an empty function, which checkEditor
    // reports as a failure.
    auto* guarded = dynamic_cast<GuardedEditor*>(editor);
    if (!guarded)
        return {};
    // Collects the fields a user could type into; hidden, disabled and read-only ones would not
    // take the key. The order is that of the object tree, which need not be the tab order.
    QList<QWidget*> fields;
    for (QWidget* widget : editor->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled())
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(widget); line && !line->isReadOnly())
            fields.append(line);
        else if (auto* text = qobject_cast<QTextEdit*>(widget); text && !text->isReadOnly())
            fields.append(text);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget); plain && !plain->isReadOnly())
            fields.append(plain);
    }
    for (QWidget* field : fields) {
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral("7"));
        // The editor may learn of the new text through a queued event, so the queue is emptied
        // before hasChanges() is asked.
        TestSupport::deliverQueued();
        // The field is held weakly: if it has been deleted, the three casts give null and the text
        // reads as empty. The three classes share no common way to read their text, so each is
        // tried in turn.
        const std::function<QString()> read = [field = QPointer<QWidget>(field)]() -> QString {
            if (auto* line = qobject_cast<QLineEdit*>(field.data()))
                return line->text();
            if (auto* text = qobject_cast<QTextEdit*>(field.data()))
                return text->toPlainText();
            if (auto* plain = qobject_cast<QPlainTextEdit*>(field.data()))
                return plain->toPlainText();
            return {};
        };
        if (guarded->hasChanges())
            return read;
        // This field took the key without the editor counting it as input, so the character is
        // removed again before the next field is tried.
        QTest::keyClick(field, Qt::Key_Backspace);
    }
    // An empty function is false in a condition, so the caller can assert on it.
    return {};
}

class EditorExits : public AppShellTest
{
protected:
    // Stores a second company to switch to, and a client, a supplier and an invoice to open
    // editors on. The window is opened last, after the save, so its sections find the records.
    void SetUp() override
    {
        AppShellTest::SetUp();
        m_other = addAdditionalCompany(QStringLiteral("Tochter KG"));
        m_client = view().insert<Client>();
        m_client->setCompanyName(QStringLiteral("Bäckerei Sommer"));
        m_client->setLastName(QStringLiteral("Sommer"));
        m_supplier = view().insert<Supplier>();
        m_supplier->setName(QStringLiteral("Papierhaus Lange"));
        m_draft = view().insert<Invoice>();
        m_draft->setClient(m_client);
        m_draft->setInvoiceDate(Date::now());
        ASSERT_TRUE(view().saveIfChanged().ok());
        m_window = openWindow();
    }

    SidebarView& sidebar() { return contentOf(m_window)->sidebar(); }

    // Selects the section and waits for its visible list. The result is null when none appears in
    // time.
    template <typename List> List* section(AppTab::Value tab)
    {
        m_window->appState()->select(tab);
        List* list = nullptr;
        // The shown one: a section left before waits hidden for its deletion.
        TestSupport::waitUntil([&] {
            // Reset on every poll, since the list found in an earlier round may have been hidden
            // or deleted since.
            list = nullptr;
            for (List* found : m_window->findChildren<List*>()) {
                if (found->isVisible())
                    list = found;
            }
            return list != nullptr;
        });
        return list;
    }

    // Waits for a visible editor of this type and returns it as a plain widget, the type
    // checkEditor works with. Callers that need the concrete class cast it back. The result is
    // null after a timeout.
    template <typename Editor> QWidget* waitForEditor()
    {
        Editor* editor = nullptr;
        TestSupport::waitUntil([&] { return (editor = shownWidget<Editor>()) != nullptr; });
        // Work the editor queued while opening is done before anything is typed into it.
        TestSupport::deliverQueued();
        return editor;
    }

    // Runs one way out and tells whether the user was asked. Keeps editing when asked.
    bool askedAndKept(QWidget* editor, Way way)
    {
        // For an editor on a page this is the main window, for one in a sheet it is the sheet's
        // own window. The back bar is searched in it, and the sheet is closed through it.
        QWidget* window = editor->window();
        switch (way) {
        case Way::cancelButton: {
            QAbstractButton* cancel = visibleButton(editor, LocalizedStrings::text(QStringLiteral("Abbrechen")));
            if (!cancel) {
                ADD_FAILURE() << "no Abbrechen";
                return false;
            }
            cancel->click();
            break;
        }
        case Way::escape: {
            // Escape goes to the focused widget when that lies inside the editor, as it would from
            // the keyboard. Otherwise it goes to the editor itself, so a focus elsewhere in the
            // window cannot swallow the key.
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && editor->isAncestorOf(focus) ? focus : editor, Qt::Key_Escape);
            break;
        }
        case Way::backBar: {
            QAbstractButton* back = visibleButton(window, {}, QStringLiteral("back"));
            if (!back) {
                ADD_FAILURE() << "no back bar";
                return false;
            }
            back->click();
            break;
        }
        case Way::sheetClose:
            window->close();
            break;
        case Way::sectionChange:
            // No editor in these tests is opened from this section, so the request is a real
            // change of section for each of them.
            sidebar().requestSection(AppTab::trash);
            break;
        case Way::companySwitch:
            // The company in use is the main one, so choosing the other is a real switch.
            // checkEditor confirms afterwards that it did not take place.
            m_app->menus().companies().select(CompanyScope::additional(m_other->id()));
            break;
        case Way::windowClose:
            m_window->close();
            break;
        case Way::quit: {
            // The key as the keyboard sends it: to the active window, where the menu's shortcut lives.
            EXPECT_TRUE(activateAfterAlert(window));
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier);
            QApplication::sendEvent(window, &press);
            break;
        }
        }
        // All ways meet here: whatever was tried, the question has to show up within the waiting
        // time, or the way counts as not asked.
        QMessageBox* box = waitForAlert();
        if (!box)
            return false;
        // Keeping the input puts the editor back into the state the next way starts from.
        answer(box, "unsavedChanges.keepEditing");
        TestSupport::deliverQueued();
        return true;
    }

    // The editor opened by `open`: every way asks and keeping the input keeps it; discarding through
    // "Abbrechen" stores nothing; opened again untouched, Escape leaves at once.
    // The offscreen platform is left without a focus window when a window-modal alert closes, and it
    // answers no later request to activate a window; on a desktop the window manager gives the focus
    // back to the window the alert belonged to, as this does.
    static bool activateAfterAlert(QWidget* window)
    {
        window->show();
        window->activateWindow();
        QCoreApplication::processEvents();
        // The window is made active by hand only when neither a focus window nor an active window
        // exists; otherwise the ordinary activation above is left to work.
        if (!QGuiApplication::focusWindow() && !QApplication::activeWindow())
            QApplication::setActiveWindow(window);
        return activate(window);
    }

    // Runs the whole check for one place: open, type, try each way out while keeping the input,
    // discard, then open again and leave untouched. The callback therefore runs twice and has to
    // work from whatever screen the discard leaves, as well as from the starting one. Pass false
    // for hasCancelButton when the editor has no "Abbrechen".
    void checkEditor(const QString& host, Place place, const std::function<QWidget*()>& open, bool hasCancelButton = true)
    {
        SCOPED_TRACE(host.toStdString());
        // The counts are taken before the editor opens, so a record created by opening it and left
        // behind after the discard would show up as well.
        const int invoices = view().count(Invoice::fetchRequest()).valueOr(-1);
        const int quotes = view().count(Quote::fetchRequest()).valueOr(-1);
        const int clients = view().count(Client::fetchRequest()).valueOr(-1);
        ASSERT_TRUE(activateAfterAlert(m_window));
        // Held weakly, because leaving the editor may delete it; the waits below accept a deleted
        // editor as closed.
        QPointer<QWidget> editor = open();
        ASSERT_NE(editor, nullptr);
        const std::function<QString()> typed = typeInto(editor);
        ASSERT_TRUE(typed) << "no field made the editor hold input";
        const QString text = typed();
        // On a page or in place, the window's own registry has to know of the input. For a sheet
        // this is not required, and the registry of the whole application in the next check has to
        // be enough.
        EXPECT_FALSE(m_window->appState()->unsavedChanges().isEmpty() && place != Place::sheet)
            << "the window knows of the input";
        EXPECT_FALSE(UnsavedChangesRegistry::allEditorIDs().isEmpty());
        // Text is typed once, before the loop. Every round has to hand over the same editor with
        // the same text, so a way that loses the input also stops the rounds after it.
        for (Way way : waysOut(place)) {
            if (way == Way::cancelButton && !hasCancelButton)
                continue;
            SCOPED_TRACE(wayName(way).toStdString());
            const bool asked = askedAndKept(editor, way);
            // With a sheet open the company menu may only beep; either way nothing is lost.
            if (way != Way::companySwitch || place != Place::sheet) {
                // The question is required for every way except the company switch from a sheet.
                // There the checks below still demand that the editor, its text and the company
                // are unchanged.
                EXPECT_TRUE(asked);
            }
            ASSERT_TRUE(editor && editor->isVisible()) << "the editor is still there";
            EXPECT_EQ(typed(), text) << "and so is the input";
            EXPECT_TRUE(dynamic_cast<GuardedEditor*>(editor.data())->hasChanges());
            // The question alone is not enough: the main company must still be the one in use
            // after each way.
            EXPECT_EQ(m_company->scope(), CompanyScope::main());
        }
        // Discarding leaves and stores nothing.
        QAbstractButton* cancel = visibleButton(editor, LocalizedStrings::text(QStringLiteral("Abbrechen")));
        // Editors without the button are left through the back bar, which asks the same question.
        if (cancel) {
            cancel->click();
            QMessageBox* box = waitForAlert();
            ASSERT_NE(box, nullptr);
            answer(box, "unsavedChanges.discard");
        } else {
            visibleButton(editor->window(), {}, QStringLiteral("back"))->click();
            answer(waitForAlert(), "unsavedChanges.discard");
        }
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !editor || !editor->isVisible(); }));
        // The second opening must start with no registered input anywhere, or its Escape could be
        // asked about input left from the first round.
        EXPECT_TRUE(TestSupport::waitUntil([] { return UnsavedChangesRegistry::allEditorIDs().isEmpty(); }));
        EXPECT_EQ(view().count(Invoice::fetchRequest()).valueOr(-1), invoices);
        EXPECT_EQ(view().count(Quote::fetchRequest()).valueOr(-1), quotes);
        EXPECT_EQ(view().count(Client::fetchRequest()).valueOr(-1), clients);

        // Untouched, Escape leaves without a question.
        TestSupport::deliverQueued();
        // The menu commands act on the active window, as after a click into it.
        ASSERT_TRUE(activateAfterAlert(m_window));
        // Nothing is typed this time, so the editor holds only what it was opened with.
        editor = open();
        ASSERT_NE(editor, nullptr);
        QWidget* focus = QApplication::focusWidget();
        // data() is needed because the two branches must have one type: a raw pointer and a
        // QPointer convert into each other, which the conditional operator rejects as ambiguous.
        QTest::keyClick(focus && editor->isAncestorOf(focus) ? focus : editor.data(), Qt::Key_Escape);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !editor || !editor->isVisible(); }));
        // Checked after the editor has gone, so a question raised on the way out would still be on
        // the screen.
        EXPECT_EQ(shownAlert(), nullptr);
        // Whatever the closing queued is done before the next place is checked in the same window.
        TestSupport::deliverQueued();
    }

    AdditionalCompany* m_other = nullptr;
    Client* m_client = nullptr;
    Supplier* m_supplier = nullptr;
    Invoice* m_draft = nullptr;
    AppWindow* m_window = nullptr;
};

} // namespace

TEST_F(EditorExits, ClientEditorFromTheMenuTheDetailAndThePicker)
{
    checkEditor(QStringLiteral("Neuer Kunde from the menu"), Place::page, [this] {
        m_app->menus().newItems().newClient()->trigger();
        return waitForEditor<ClientEditorView>();
    });
    checkEditor(QStringLiteral("client detail"), Place::inPlace, [this]() -> QWidget* {
        auto* list = section<ClientListView>(AppTab::clients);
        // On the second run the detail may still be open from the first, and then its editor is
        // shown again without going through the list.
        if (!list->detail())
            list->openRoutedClient(m_client->id());
        list->detail()->showEditor();
        return waitForEditor<ClientEditorView>();
    });
    checkEditor(QStringLiteral("client picker of a new invoice"), Place::sheet, [this]() -> QWidget* {
        // The picker belongs to an invoice editor underneath. It stays open when the client sheet
        // closes, so the second run reuses it. It was opened without typing, so it should add no
        // input of its own to the registry checks.
        auto* invoice = static_cast<InvoiceEditorView*>(shownWidget<InvoiceEditorView>());
        if (!invoice) {
            m_app->menus().newItems().newInvoice()->trigger();
            invoice = static_cast<InvoiceEditorView*>(waitForEditor<InvoiceEditorView>());
        }
        // As a click on the client card asks for it.
        Q_EMIT invoice->findChild<InvoiceClientCard*>()->pickRequested();
        ClientPickerView* picker = nullptr;
        TestSupport::waitUntil([&] { return (picker = shownWidget<ClientPickerView>()) != nullptr; });
        // The client editor opens from within the picker, which makes this the sheet case: it is
        // left by the sheet's close button instead of a back bar.
        picker->showNewClient();
        return waitForEditor<ClientEditorView>();
    });
}

TEST_F(EditorExits, InvoiceEditorFromTheMenuAndTheDetail)
{
    checkEditor(QStringLiteral("Neue Rechnung from the menu"), Place::page, [this] {
        m_app->menus().newItems().newInvoice()->trigger();
        return waitForEditor<InvoiceEditorView>();
    });
    checkEditor(QStringLiteral("draft edited in its detail"), Place::inPlace, [this]() -> QWidget* {
        auto* list = section<InvoiceListView>(AppTab::invoices);
        // A detail can still be in the window while it is hidden, so finding one is not enough.
        // The invoice is opened again unless the detail is really visible.
        auto* detail = m_window->findChild<InvoiceDetailView*>();
        if (!detail || !detail->isVisible()) {
            list->openInvoice(m_draft->id());
            TestSupport::waitUntil([&] { return (detail = shownWidget<InvoiceDetailView>()) != nullptr; });
        }
        detail->requestEdit();
        return waitForEditor<InvoiceEditorView>();
    });
    checkEditor(QStringLiteral("duplicate from the detail"), Place::sheet, [this]() -> QWidget* {
        // The detail left open by the check before is used when it is still shown; otherwise the
        // stored invoice is opened first.
        auto* detail = shownWidget<InvoiceDetailView>();
        if (!detail) {
            section<InvoiceListView>(AppTab::invoices)->openInvoice(m_draft->id());
            TestSupport::waitUntil([&] { return (detail = shownWidget<InvoiceDetailView>()) != nullptr; });
        }
        // The duplicate opens as unsaved input. The count of invoices in checkEditor confirms that
        // discarding it leaves no second invoice behind.
        detail->openFollowUp(InvoiceDetailView::FollowUp::duplicate);
        return waitForEditor<InvoiceEditorView>();
    });
}

TEST_F(EditorExits, QuoteEditorFromTheMenuAndTheClient)
{
    checkEditor(QStringLiteral("Neues Angebot from the menu"), Place::page, [this] {
        m_app->menus().newItems().newQuote()->trigger();
        return waitForEditor<QuoteEditorView>();
    });
    checkEditor(QStringLiteral("new quote over the client"), Place::page, [this]() -> QWidget* {
        auto* list = section<ClientListView>(AppTab::clients);
        if (!list->detail())
            list->openRoutedClient(m_client->id());
        QWidget* action = nullptr;
        // The detail's content may be filled after the detail itself appears, so the action is
        // looked up again on each poll until it is visible.
        TestSupport::waitUntil([&] {
            action = list->detail()->content()->findChild<QWidget*>(QStringLiteral("newQuote"));
            return action && action->isVisible();
        });
        if (!action)
            return nullptr;
        QTest::mouseClick(action, Qt::LeftButton);
        return waitForEditor<QuoteEditorView>();
    });
}

TEST_F(EditorExits, CatalogItemAndRecurringTemplateEditors)
{
    // The last argument is false: the cancel button is left out of the ways, and the input is
    // discarded through the back bar. Escape and the other ways are still tried.
    checkEditor(QStringLiteral("new catalog item"), Place::page, [this] {
        section<CatalogListView>(AppTab::catalog)->showNewItem();
        return waitForEditor<CatalogItemEditorView>();
    }, false);
    checkEditor(QStringLiteral("new recurring template"), Place::sheet, [this]() -> QWidget* {
        m_window->appState()->select(AppTab::recurring);
        QAbstractButton* create = nullptr;
        // The button is searched afresh on each poll, since the section is built after it has been
        // selected.
        TestSupport::waitUntil([&] {
            create = visibleButton(m_window, QStringLiteral("Neue wiederkehrende Rechnung"));
            return create != nullptr;
        });
        create->click();
        return waitForEditor<RecurringInvoiceEditorView>();
    });
}

TEST_F(EditorExits, SupplierEditorFromTheListAndTheDetail)
{
    checkEditor(QStringLiteral("new supplier"), Place::page, [this] {
        section<SupplierListView>(AppTab::suppliers)->showNewSupplier();
        return waitForEditor<SupplierEditorView>();
    });
    checkEditor(QStringLiteral("supplier detail"), Place::inPlace, [this]() -> QWidget* {
        auto* list = section<SupplierListView>(AppTab::suppliers);
        if (!list->detail()) {
            // openDetail takes a row number, so the list must have its rows first. SetUp stores
            // one supplier, so row 0 is that one.
            TestSupport::waitUntil([&] { return list->model().rowCount() > 0; });
            list->openDetail(0);
        }
        // Null makes checkEditor fail at its check of the opened editor, with the name of this
        // place in the trace.
        if (!list->detail())
            return nullptr;
        list->detail()->showEditor();
        return waitForEditor<SupplierEditorView>();
    });
}

TEST_F(EditorExits, StrgNOpensANewInvoiceWithTheFocusInItsFirstField)
{
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_window));
    // The shortcut belongs to the active window, hence the activation above. The key goes to the
    // widget with the focus, or to the window when nothing has it.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(m_window), Qt::Key_N,
                    Qt::ControlModifier);
    auto* invoice = static_cast<InvoiceEditorView*>(waitForEditor<InvoiceEditorView>());
    ASSERT_NE(invoice, nullptr);
    // The focus may be set after the editor becomes visible, so it is waited for. The first field
    // here is the client card's button for choosing a client, not a text field.
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return QApplication::focusWidget() == invoice->clientCard()->chooseButton(); }));
}
