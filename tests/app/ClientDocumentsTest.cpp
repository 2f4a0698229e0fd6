// New documents started from a client's screen in the running window: a quote for the client is
// written over the client's detail, in the client's own company, guarded while its input is unsaved,
// and shows its detail in place once saved.
// The client edited in one window while a second window deletes it: the first keeps its editor and
// the input.
#include "ShellFixture.h"
#include "LayoutCheck.h"

#include "app/AppState.h"
#include "app/AppWindow.h"
#include "app/AppWindows.h"
#include "app/ContentView.h"
#include "app/MainWindowRoot.h"
#include "app/TallwickApp.h"
#include "ui/views/UnsavedChangesRegistry.h"
#include "invoices/views/InvoiceDetailView.h"
#include "company/views/CompanyContextLine.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/Quote.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringLineItemTemplate.h"
#include "partners/ClientDetailModel.h"
#include "partners/ClientEditorModel.h"
#include "partners/views/ClientDetailView.h"
#include "partners/views/ClientEditorView.h"
#include "partners/views/ClientListView.h"
#include "quotes/QuoteEditorViewModel.h"
#include "quotes/views/QuoteDetailView.h"
#include "quotes/views/QuoteEditorView.h"
#include "recurring/views/RecurringInvoiceDetailView.h"
#include "reports/views/DashboardView.h"
#include "store/FetchRequest.h"
#include "store/LocalizedStrings.h"
#include "ui/views/FocusRing.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Works through the real widgets of a running window: records are inserted and saved through the
// fixture's view, the client's detail is opened, and clicks lead on to quotes, templates, invoices
// or the editor. The results are read from three places: which page is visible, what the window's
// registry of unsaved changes holds, and what is stored. The helpers return null when a widget is
// missing, so the tests assert on each result before using it. Pages change with a delay, which is
// why most steps poll instead of checking once.
class ClientDocuments : public AppShellTest
{
protected:
    // A window showing the detail of `client`, reached as a routed client is.
    ClientDetailView* openClient(AppWindow*& window, Client& client)
    {
        // The window goes out through the reference parameter before any lookup, so the caller has
        // it even if null is returned.
        window = openWindow();
        window->appState()->select(AppTab::clients);
        ClientListView* list = nullptr;
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            list = window->findChild<ClientListView*>();
            return list && list->isVisible();
        }));
        // The expectation above only records a failure. This check is what keeps a missing list
        // from being dereferenced.
        if (!list)
            return nullptr;
        list->openRoutedClient(client.id());
        // Read straight after routing, without a wait: the list has to have its detail ready when
        // openRoutedClient returns.
        return list->detail();
    }

    // Pages covered by others stay in the widget tree with their own back buttons, so the name
    // alone is not enough. The first visible one wins, and null means that no page offers a way
    // back.
    static QAbstractButton* visibleBack(QWidget* window)
    {
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>(QStringLiteral("back"))) {
            if (button->isVisible())
                return button;
        }
        return nullptr;
    }

    // Finds the box by its object name below the given window, so a question belonging to another
    // window is not picked up. The result of the wait is not reported here; the callers assert
    // that the box is there.
    static QMessageBox* waitForQuestion(QWidget* window)
    {
        QMessageBox* question = nullptr;
        TestSupport::waitUntil([&] {
            question = window->findChild<QMessageBox*>(QStringLiteral("unsavedChangesConfirmation"));
            return question && question->isVisible();
        });
        return question;
    }

    // The action is searched inside the client's detail but the editor in the whole window,
    // because the editor is a page over the detail and not a child of it. A disabled action is
    // recorded as a failure and still clicked.
    static QuoteEditorView* startQuote(QWidget* window, ClientDetailView& detail)
    {
        auto* action = detail.content()->findChild<QWidget*>(QStringLiteral("newQuote"));
        EXPECT_NE(action, nullptr);
        if (!action)
            return nullptr;
        EXPECT_TRUE(action->isEnabled());
        QTest::mouseClick(action, Qt::LeftButton);
        QuoteEditorView* editor = nullptr;
        TestSupport::waitUntil([&] {
            editor = window->findChild<QuoteEditorView*>();
            return editor && editor->isVisible();
        });
        return editor;
    }

    // The line is a copy of the model's last entry, so the changes reach the model only through
    // updateLineItem. Fields not set here keep what addLineItem gave them.
    static void addPosition(QuoteEditorViewModel& model)
    {
        model.addLineItem();
        LineItemFormData line = model.lineItems().last();
        line.name = QStringLiteral("Hochzeitstorte");
        line.quantity = 1;
        line.unit = QStringLiteral("Stück");
        line.unitPrice = 240;
        model.updateLineItem(line);
    }

};

TEST_F(ClientDocuments, ANewQuoteStartsWithTheClientInItsCompanyAndAsksBeforeInputIsLost)
{
    // The window works in the main company; the client belongs to the other one.
    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    auto* client = view().insert<Client>();
    client->setIsCompany(true);
    client->setCompanyName(QStringLiteral("Bäckerei Sonnenschein GmbH"));
    client->setStreet(QStringLiteral("Lindenstraße 12"));
    client->setPostalCode(QStringLiteral("80331"));
    client->setCity(QStringLiteral("München"));
    client->setCompanyID(other->id());
    // The records are saved before the window opens, so the client can be reached by its id.
    ASSERT_TRUE(view().saveIfChanged().ok());

    AppWindow* window = nullptr;
    ClientDetailView* detail = openClient(window, *client);
    ASSERT_NE(detail, nullptr);
    QuoteEditorView* editor = startQuote(window, *detail);
    ASSERT_NE(editor, nullptr);
    // Compares pointers: the editor has to hold this very record, not another one with the same
    // data.
    EXPECT_EQ(editor->model().selectedClient(), client);
    auto* companyLine = editor->findChild<CompanyContextLine*>();
    ASSERT_NE(companyLine, nullptr);
    EXPECT_EQ(companyLine->namedScope(), CompanyScope::additional(other->id())) << "the client's company, not the window's";
    EXPECT_TRUE(companyLine->isShown());
    EXPECT_FALSE(detail->isVisible()) << "pushed over the client's detail";
    QAbstractButton* back = visibleBack(window);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), detail->model().title()) << "the way back leads to the client";
    // The loop also passes when no dashboard is left, so it holds both before and after the old
    // section is deleted.
    for (const DashboardView* left : window->findChildren<DashboardView*>())
        EXPECT_FALSE(left->isVisible()) << "the section left shows no more, also before it is deleted";
    window->resize(1200, 800);
    // The new size has to be worked into the layout before focus, ring and picture are looked at.
    LayoutCheck::settle(window);
    // The editor opened with the focus on its first control, "Kunde ändern", and its ring shows
    // where Return and Space go from the start.
    EXPECT_TRUE(editor->isAncestorOf(QApplication::focusWidget()));
    // Asserted rather than expected because the next line dereferences it.
    ASSERT_NE(FocusRing::current(), nullptr);
    EXPECT_TRUE(FocusRing::current()->isVisible());
    EXPECT_TRUE(window->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("client-new-quote.png"))));

    // Typed input holds the window; the back button and "Abbrechen" ask before throwing it away.
    addPosition(editor->model());
    // The back button asks only once the window knows of the input, so leaving before the editor
    // is registered could skip the question.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !window->appState()->unsavedChanges().editorIDs().isEmpty(); }));
    back->click();
    QMessageBox* question = waitForQuestion(window);
    ASSERT_NE(question, nullptr);
    // Rejecting the box is the answer that keeps editing; nothing may be discarded by it.
    question->reject();
    // Queued work gets its turn first, so that a page removed late would be noticed by the checks
    // below.
    TestSupport::deliverQueued();
    // The same pointer is expected: an editor built anew would have lost the typed position.
    ASSERT_EQ(window->findChild<QuoteEditorView*>(), editor);
    EXPECT_TRUE(editor->isVisible()) << "kept editing";
    editor->cancelButton()->click();
    question = waitForQuestion(window);
    ASSERT_NE(question, nullptr);
    // The button is picked by its role, so the test does not depend on its wording.
    QAbstractButton* discard = nullptr;
    for (QAbstractButton* button : question->buttons()) {
        if (question->buttonRole(button) == QMessageBox::DestructiveRole)
            discard = button;
    }
    ASSERT_NE(discard, nullptr);
    discard->click();
    // Waits until the editor is out of the tree, not just hidden. startQuote below takes the first
    // QuoteEditorView it finds, and a leftover would be mistaken for the new one.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !window->findChild<QuoteEditorView*>() && detail->isVisible(); }));
    EXPECT_TRUE(window->appState()->unsavedChanges().editorIDs().isEmpty());
    // A count that fails becomes -1 and so cannot pass for an empty store.
    EXPECT_EQ(view().count(Quote::fetchRequest()).valueOr(-1), 0) << "discarded input stores nothing";

    // Saved, the quote is the client's, in the client's company, and the page becomes its detail.
    editor = startQuote(window, *detail);
    ASSERT_NE(editor, nullptr);
    addPosition(editor->model());
    // Saving replaces the page and may delete the editor. The guarded pointer turns null then,
    // where the plain one would dangle inside the polling below.
    QPointer<QuoteEditorView> written(editor);
    editor->save();
    QuoteDetailView* quoteDetail = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        quoteDetail = window->findChild<QuoteDetailView*>();
        // The old page counts as left when it is deleted or merely hidden; either may be the case
        // at the moment the detail appears.
        return quoteDetail && quoteDetail->isVisible() && (!written || !written->isVisible());
    }));
    const QList<Quote*> quotes = view().fetch<Quote>(Quote::fetchRequest()).value();
    // Exactly one quote: the discarded attempt left nothing behind and the save did not store
    // twice.
    ASSERT_EQ(quotes.size(), 1);
    EXPECT_EQ(quotes.first()->client(), client);
    // Compared as an optional, so a quote without a company fails here instead of being read as
    // some id.
    EXPECT_EQ(quotes.first()->companyID(), std::optional<QUuid>(other->id()));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->appState()->unsavedChanges().editorIDs().isEmpty(); }));

    // From the saved quote the way back goes to the client at once.
    back = visibleBack(window);
    ASSERT_NE(back, nullptr);
    // Guarded for the same reason as the editor: going back may delete the quote's page while the
    // wait still asks for its visibility.
    QPointer<QuoteDetailView> shownQuote(quoteDetail);
    back->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return detail->isVisible() && (!shownQuote || !shownQuote->isVisible()); }));
    // findChild also returns hidden boxes, so the two questions answered earlier have to be gone
    // from the tree as well.
    EXPECT_EQ(window->findChild<QMessageBox*>(QStringLiteral("unsavedChangesConfirmation")), nullptr);
}

} // namespace

// Goes two levels deep, from the client to the template and from there to the invoice, and checks
// that each return leads up one level only. The last part removes the invoice while its page is
// open, where no back button is pressed.
TEST_F(ClientDocuments, AnInvoiceGeneratedFromTheClientsTemplateOpensOverItAndGoesBack)
{
    auto* client = view().insert<Client>();
    client->setIsCompany(true);
    client->setCompanyName(QStringLiteral("Bäckerei Sommer"));
    auto* recurring = view().insert<RecurringInvoice>();
    recurring->setName(QStringLiteral("Wartungsvertrag"));
    recurring->setClient(client);
    recurring->setIntervalRaw(QStringLiteral("monthly"));
    // Both dates lie 60 days ahead, so by its dates the template is not due during the test and
    // the invoice inserted below stays the only one expected.
    recurring->setStartDate(Date::now().addingDays(60));
    recurring->setNextGenerationDate(Date::now().addingDays(60));
    RecurringLineItemTemplate maintenance;
    maintenance.id = QUuid::createUuid();
    maintenance.position = 1;
    maintenance.name = QStringLiteral("Wartung Backöfen");
    maintenance.unit = QStringLiteral("Pauschal");
    maintenance.quantity = 1;
    maintenance.unitPrice = 240;
    maintenance.vatRate = 0.19;
    recurring->setLineItemTemplates({ maintenance });
    // The invoice the template issued ten days ago: its line and its frozen totals, as the scheduler
    // leaves a sent invoice.
    auto* generated = view().insert<Invoice>();
    generated->setInvoiceNumber(QStringLiteral("RE-2026-020"));
    generated->setStatusRaw(QStringLiteral("sent"));
    // Issued ten days ago and due in four, which makes a term of 14 days that has not yet run out.
    generated->setInvoiceDate(Date::now().addingDays(-10));
    generated->setDueDate(Date::now().addingDays(4));
    generated->setClient(client);
    generated->setClientNameSnapshot(QStringLiteral("Bäckerei Sommer"));
    // This link ties the invoice to the template, whose detail is expected to list it.
    generated->setRecurringInvoice(recurring);
    auto* line = view().insert<InvoiceLineItem>();
    line->setItemType(QStringLiteral("standard"));
    line->setName(maintenance.name);
    line->setUnit(maintenance.unit);
    line->setQuantity(1);
    line->setUnitPrice(240);
    line->setVatRate(0.19);
    line->setPosition(1);
    line->setInvoice(generated);
    // The totals are set by hand and have to fit the one line: 1 × 240 is 240 net, 19 percent of
    // that is 45.6, and together they give 285.6 gross.
    generated->setNetTotal(240);
    generated->setVatTotal(45.6);
    generated->setGrossTotal(285.6);
    ASSERT_TRUE(view().saveIfChanged().ok());

    AppWindow* window = nullptr;
    ClientDetailView* detail = openClient(window, *client);
    ASSERT_NE(detail, nullptr);
    // The client has a single template, so the first row with this name is the right one.
    auto* templateRow = detail->content()->findChild<QWidget*>(QStringLiteral("templateRow"));
    ASSERT_NE(templateRow, nullptr);
    QTest::mouseClick(templateRow, Qt::LeftButton);
    RecurringInvoiceDetailView* templateDetail = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        templateDetail = window->findChild<RecurringInvoiceDetailView*>();
        return templateDetail && templateDetail->isVisible();
    }));

    // The generated invoice's row on the template's detail.
    const auto invoiceRow = [&]() -> QAbstractButton* {
        // The row has no name of its own to search for, so it is found by the label that carries
        // the invoice number. The search runs anew on each call and therefore also finds a row
        // rebuilt after coming back.
        for (QAbstractButton* button : templateDetail->findChildren<QAbstractButton*>()) {
            for (StyledLabel* label : button->findChildren<StyledLabel*>()) {
                if (label->text() == QStringLiteral("RE-2026-020"))
                    return button;
            }
        }
        return nullptr;
    };
    // Looks at all invoice pages, not just the first: when the invoice is opened a second time,
    // the page from the first visit may still be in the tree, hidden.
    const auto visibleInvoiceDetail = [&]() -> InvoiceDetailView* {
        for (InvoiceDetailView* screen : window->findChildren<InvoiceDetailView*>()) {
            if (screen->isVisible())
                return screen;
        }
        return nullptr;
    };
    ASSERT_NE(invoiceRow(), nullptr);
    invoiceRow()->click();
    InvoiceDetailView* invoiceDetail = nullptr;
    // The assignment inside the condition keeps the page that ended the wait, for use below.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (invoiceDetail = visibleInvoiceDetail()) != nullptr; }));
    EXPECT_EQ(&invoiceDetail->invoice(), generated);
    EXPECT_FALSE(templateDetail->isVisible());
    window->resize(1200, 800);
    LayoutCheck::settle(window);
    EXPECT_TRUE(window->grab().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("client-template-invoice.png"))));
    QAbstractButton* back = nullptr;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>(QStringLiteral("back"))) {
        // Visibility and title are both checked, since the button has to lead to the template and
        // not past it to the client.
        if (button->isVisible() && button->text() == QStringLiteral("Wartungsvertrag"))
            back = button;
    }
    ASSERT_NE(back, nullptr) << "the way back leads to the template";
    back->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return templateDetail->isVisible(); }));

    // Deleted in another window while open: the template's detail shows again.
    invoiceRow()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (invoiceDetail = visibleInvoiceDetail()) != nullptr; }));
    // The fixture's view plays the part of the other window; the deletion is saved at once, while
    // the invoice's page is still showing.
    view().deleteObject(generated);
    ASSERT_TRUE(view().saveIfChanged().ok());
    // The page has to give way by itself, without a click.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return templateDetail->isVisible(); }));
}

// Both windows show the same record. The first holds unsaved input when the second deletes it, so
// the input has to outlive the record it came from and can then be stored as a new client.
TEST_F(ClientDocuments, AClientDeletedInTheSecondWindowKeepsTheFirstWindowsEditorAndInput)
{
    auto* client = view().insert<Client>();
    client->setFirstName(QStringLiteral("Anna"));
    client->setLastName(QStringLiteral("Berg"));
    client->setStreet(QStringLiteral("Ring 2"));
    client->setPostalCode(QStringLiteral("50667"));
    client->setCity(QStringLiteral("Köln"));
    ASSERT_TRUE(view().saveIfChanged().ok());

    AppWindow* first = nullptr;
    ClientDetailView* editing = openClient(first, *client);
    ASSERT_NE(editing, nullptr);
    QTest::mouseClick(editing->editButton(), Qt::LeftButton);
    // Read right after the click, so the detail has to create its editor while handling it; only
    // the editor's appearance is waited for.
    ClientEditorView* editor = editing->editor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return editor->isVisible(); }));
    // Only the city changes. The other fields keep what was loaded from the record, which the last
    // check relies on.
    editor->model().edit([](ClientForm& form) { form.city = QStringLiteral("Bonn"); });
    ASSERT_TRUE(first->appState()->unsavedChanges().editorIDs().size() == 1);

    AppWindow* second = nullptr;
    ClientDetailView* deleting = openClient(second, *client);
    ASSERT_NE(deleting, nullptr);
    QTest::mouseClick(deleting->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return deleting->openAlert() && deleting->openAlert()->isVisible(); }));
    QAbstractButton* confirm = nullptr;
    for (QAbstractButton* button : deleting->openAlert()->buttons()) {
        // The title goes through the same lookup as the app's own texts instead of being compared
        // with a fixed word.
        if (button->text() == LocalizedStrings::text(QStringLiteral("Löschen")))
            confirm = button;
    }
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    // From here on the record is dead, and its fields are not read again: the checks below use the
    // form and the store.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !client->isValid(); }));

    // The first window: the editor and its input stay, and it says what happened where.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return StoredRecordNotice::attach(editor)->isVisible(); }));
    TestSupport::deliverQueued();
    // Same pointer as before the deletion: the editor was neither closed nor built again.
    EXPECT_EQ(editing->editor(), editor);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->model().form().city, QStringLiteral("Bonn"));
    EXPECT_EQ(StoredRecordNotice::attach(editor)->messageLabel()->text(),
        LocalizedStrings::text(QStringLiteral("storedRecord.deleted.client")));
    // The comparison above would hold even if the lookup gave back a useless text on both sides,
    // so part of the German wording is checked too.
    EXPECT_TRUE(StoredRecordNotice::attach(editor)->messageLabel()->text().contains(QStringLiteral("anderen Fenster gelöscht")));
    EXPECT_EQ(first->appState()->unsavedChanges().editorIDs().size(), 1) << "the window still guards the input";

    // Saving as new is the way out of this state: it stores the input under a new record and
    // releases the window's guard.
    StoredRecordNotice::attach(editor)->saveAsNewButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return first->appState()->unsavedChanges().editorIDs().isEmpty(); }));
    FetchRequest request(Client::entityDescription());
    // Leaves out changes not yet saved, so the client counts only if it really reached the store.
    request.includesPendingChanges = false;
    const QList<ManagedObject*> stored = view().fetch(request).valueOr({});
    // One record means that the deleted client is gone and the new one was stored once.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(static_cast<Client*>(stored.first())->city(), QStringLiteral("Bonn"));
    // The last name was never edited, so it shows that the whole form was stored and not just the
    // changed field.
    EXPECT_EQ(static_cast<Client*>(stored.first())->lastName(), QStringLiteral("Berg"));
}
