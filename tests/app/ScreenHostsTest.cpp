// Every host opens the same detail screens with the same actions: a quote and a recurring template
// reached from their own section, from a client's detail and from the new-template flow offer edit,
// duplicate and their invoices; editors open the profile of the document's company; the sidebar's
// company header switches companies; the lock rests the new-item and company commands.
#include "MenuPicture.h"
#include "ShellFixture.h"
#include "logic/ScriptedAuthenticator.h"

#include "app/logic/AppLockManager.h"
#include "app/AppState.h"
#include "app/CompanyCommands.h"
#include "app/FocusedWindowTracker.h"
#include "app/NewItemCommands.h"
#include "app/SidebarView.h"
#include "company/views/CompanyContextLine.h"
#include "company/views/CompanyProfileView.h"
#include "company/views/CompanySidebarHeader.h"
#include "invoices/views/InvoiceCaptureFlow.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceEditorView.h"
#include "lists/views/QuoteListView.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "model/RecurringInvoice.h"
#include "partners/views/ClientDetailView.h"
#include "partners/views/ClientListView.h"
#include "quotes/views/QuoteDetailView.h"
#include "quotes/views/QuoteEditorView.h"
#include "recurring/views/RecurringCaptureFlow.h"
#include "recurring/views/RecurringInvoiceDetailView.h"
#include "recurring/views/RecurringInvoiceEditorView.h"
#include "recurring/views/RecurringInvoiceListView.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ProfileIncompleteBanner.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/StyledLabel.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gmock/gmock.h>

namespace {

// A sheet of the given object name shown over any window of the application.
SheetDialog* shownSheet(const QString& name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* sheet = qobject_cast<SheetDialog*>(widget);
        // An empty name matches any visible sheet; otherwise the object name has to be equal.
        if (sheet && sheet->isVisible() && (name.isEmpty() || sheet->objectName() == name))
            return sheet;
    }
    return nullptr;
}

// Looks through the visible sheets for a child of type T. A sheet without one is passed over, so
// it also finds its target when several sheets are open at once. Null means that none holds a T
// yet, which lets callers poll it.
template<typename T>
T* inAnySheet()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* sheet = qobject_cast<SheetDialog*>(widget); sheet && sheet->isVisible()) {
            if (T* found = sheet->findChild<T*>())
                return found;
        }
    }
    return nullptr;
}

// Rejects the sheets that are visible now, in one pass over a list taken at the start. A sheet
// that appears while the others close is not in that list, so a caller who expects one has to call
// this again.
void closeSheets()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* sheet = qobject_cast<SheetDialog*>(widget); sheet && sheet->isVisible())
            sheet->done(QDialog::Rejected);
    }
    // Lets the work queued by the closing run before the caller goes on to close the window or
    // tear down the fixture.
    TestSupport::deliverQueued();
}

// Sets up one client with a quote, a template and an invoice generated from that template, linked
// so that each can be reached from the client's detail. The open helpers bring a screen up through
// a named host and return null when it does not appear, so each test has to assert on the result.
class ScreenHosts : public AppShellTest
{
protected:
    void SetUp() override
    {
        AppShellTest::SetUp();
        m_client = view().insert<Client>();
        m_client->setIsCompany(true);
        m_client->setCompanyName(QStringLiteral("Bäckerei Sommer"));
        m_quote = view().insert<Quote>();
        m_quote->setQuoteNumber(QStringLiteral("AN-2026-004"));
        m_quote->setStatusRaw(QStringLiteral("sent"));
        // Without this link the client's detail would have no quote to show, and the "client" host
        // could not reach it.
        m_quote->setClient(m_client);
        auto* line = view().insert<QuoteLineItem>();
        line->setName(QStringLiteral("Brötchen-Lieferung"));
        line->setItemType(QStringLiteral("standard"));
        line->setQuantity(10);
        line->setUnitPrice(4.5);
        line->setPosition(1);
        line->setQuote(m_quote);
        m_recurring = view().insert<RecurringInvoice>();
        m_recurring->setName(QStringLiteral("Wartungsvertrag"));
        m_recurring->setClient(m_client);
        m_recurring->setIntervalRaw(QStringLiteral("monthly"));
        // Both dates lie 60 days ahead, so the template is not due while the test runs and the
        // invoice below stays the one set up by hand.
        m_recurring->setStartDate(Date::now().addingDays(60));
        m_recurring->setNextGenerationDate(Date::now().addingDays(60));
        m_generated = view().insert<Invoice>();
        m_generated->setInvoiceNumber(QStringLiteral("RE-2026-020"));
        m_generated->setStatusRaw(QStringLiteral("sent"));
        m_generated->setClient(m_client);
        // Ties the invoice to the template; the template test later looks for its number among the
        // rows of the template's detail.
        m_generated->setRecurringInvoice(m_recurring);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on records
        // that were not saved.
        ASSERT_TRUE(view().saveIfChanged().ok());
    }
    void TearDown() override
    {
        // Sheets are closed first, while the windows and services of the base fixture still exist.
        closeSheets();
        AppShellTest::TearDown();
    }

    // Selects the clients section, waits for its list and routes to the client by id. ASSERT
    // cannot be used in a function that returns a pointer, so a missing list is recorded with
    // EXPECT and null goes back to the caller.
    ClientDetailView* openClient(AppWindow* window)
    {
        window->appState()->select(AppTab::clients);
        ClientListView* list = nullptr;
        EXPECT_TRUE(TestSupport::waitUntil([&] { return (list = visibleChild<ClientListView>(window)) != nullptr; }));
        if (!list)
            return nullptr;
        list->openRoutedClient(m_client->id());
        return list->detail();
    }
    static void clickRow(QWidget* root, const QString& name)
    {
        auto* row = root->findChild<QWidget*>(name);
        // A failed ASSERT leaves only this helper. The caller runs on, and the missing row shows
        // again there as a screen that does not open.
        ASSERT_NE(row, nullptr) << qPrintable(name);
        QTest::mouseClick(row, Qt::LeftButton);
    }

    // The quote's detail as the host shows it.
    QuoteDetailView* openQuoteFrom(AppWindow* window, const QString& host)
    {
        // Any name other than "quotes" takes the way through the client's detail.
        if (host == QStringLiteral("quotes")) {
            window->appState()->select(AppTab::quotes);
            QuoteListView* list = nullptr;
            EXPECT_TRUE(TestSupport::waitUntil([&] { return (list = visibleChild<QuoteListView>(window)) != nullptr; }));
            if (list)
                list->openQuote(m_quote->id());
        } else {
            ClientDetailView* detail = openClient(window);
            if (detail)
                clickRow(detail->content(), QStringLiteral("quoteRow"));
        }
        // The result of the wait is dropped on purpose: on a timeout the pointer is still null,
        // and the test asserts on that.
        QuoteDetailView* shown = nullptr;
        TestSupport::waitUntil([&] { return (shown = visibleChild<QuoteDetailView>(window)) != nullptr; });
        return shown;
    }

    // The template's detail as the host shows it.
    RecurringInvoiceDetailView* openTemplateFrom(AppWindow* window, const QString& host)
    {
        if (host == QStringLiteral("recurring")) {
            window->appState()->select(AppTab::recurring);
            RecurringInvoiceListView* list = nullptr;
            EXPECT_TRUE(
                TestSupport::waitUntil([&] { return (list = visibleChild<RecurringInvoiceListView>(window)) != nullptr; }));
            if (list)
                list->openDetail(0);
        } else if (host == QStringLiteral("client")) {
            ClientDetailView* detail = openClient(window);
            if (detail)
                clickRow(detail->content(), QStringLiteral("templateRow"));
        } else {
            // "Neue wiederkehrende Rechnung" on the client: the flow's detail after the save.
            ClientDetailView* detail = openClient(window);
            if (detail)
                clickRow(detail->content(), QStringLiteral("newRecurring"));
            RecurringCaptureFlow* flow = nullptr;
            EXPECT_TRUE(TestSupport::waitUntil([&] { return (flow = inAnySheet<RecurringCaptureFlow>()) != nullptr; }));
            if (!flow)
                return nullptr;
            // Hands the flow a template that is already saved, so its detail shows without filling
            // in and saving the editor.
            flow->showDetail(m_recurring);
            // This detail sits in the flow's sheet, so it is taken from the flow itself instead of
            // being searched for in the window as in the other two hosts.
            return flow->detail();
        }
        RecurringInvoiceDetailView* shown = nullptr;
        TestSupport::waitUntil([&] { return (shown = visibleChild<RecurringInvoiceDetailView>(window)) != nullptr; });
        return shown;
    }

    // Plain pointers to objects inserted through view(); the fixture does not delete them.
    Client* m_client = nullptr;
    Quote* m_quote = nullptr;
    RecurringInvoice* m_recurring = nullptr;
    Invoice* m_generated = nullptr;
};

TEST_F(ScreenHosts, AQuoteOffersEditDuplicateAndItsInvoicesFromEveryHost)
{
    // The client's host comes first: before the fix it lacked what the quotes section installed.
    for (const QString& host : { QStringLiteral("client"), QStringLiteral("quotes") }) {
        SCOPED_TRACE(host.toStdString());
        // Each host gets a window of its own, closed at the end of the pass, so the search for a
        // visible detail cannot find the one left by the host before.
        AppWindow* window = openWindow();
        QuoteDetailView* detail = openQuoteFrom(window, host);
        ASSERT_NE(detail, nullptr);
        // Compares addresses: the screen has to work on the very object of the fixture, not on
        // another with equal values.
        EXPECT_EQ(&detail->quote(), m_quote);

        // "Bearbeiten": the editor takes the detail's place, in the quote's company.
        ASSERT_NE(detail->editButton(), nullptr);
        detail->editButton()->click();
        EXPECT_TRUE(detail->isEditing());
        auto* editor = detail->findChild<QuoteEditorView*>();
        ASSERT_NE(editor, nullptr);
        editor->cancel();
        // Leaving the editor is awaited, not checked at once, so that the invoice opens over the
        // detail and not over an editor still closing.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !detail->isEditing(); }));

        // An invoice of the quote opens over it as its detail, and closes back to the quote.
        detail->openInvoice(m_generated->id());
        // The cast gives null for a missing screen and for one of another type, so the next
        // assertion covers both.
        auto* invoiceScreen = qobject_cast<InvoiceDetailView*>(detail->invoiceScreen());
        ASSERT_NE(invoiceScreen, nullptr);
        EXPECT_EQ(&invoiceScreen->invoice(), m_generated);
        detail->closeInvoice();
        EXPECT_EQ(detail->invoiceScreen(), nullptr);

        // "Angebot duplizieren": the copy is written in a sheet, and once saved its detail opens in
        // the host in place of the source.
        QAbstractButton* duplicate = detail->actionRow(QStringLiteral("duplicateQuote"));
        ASSERT_NE(duplicate, nullptr);
        duplicate->click();
        ASSERT_TRUE(TestSupport::waitUntil([] { return shownSheet(QStringLiteral("quoteDuplicateSheet")) != nullptr; }));
        // Counted while the sheet is open and before the save, so the difference of one belongs to
        // the save. The number has to be relative: the second host starts with the first one's
        // copy already in the store.
        const qsizetype quotesBefore = view().fetch<Quote>(Quote::fetchRequest()).value().size();
        auto* copyEditor = shownSheet(QStringLiteral("quoteDuplicateSheet"))->findChild<QuoteEditorView*>();
        ASSERT_NE(copyEditor, nullptr);
        copyEditor->save();
        QuoteDetailView* copyDetail = nullptr;
        // A visible detail is not enough, since the source's own detail may still be showing. The
        // wait ends only when the visible one holds another quote.
        EXPECT_TRUE(TestSupport::waitUntil([&] {
            copyDetail = visibleChild<QuoteDetailView>(window);
            return copyDetail && &copyDetail->quote() != m_quote;
        })) << "the saved copy opens";
        EXPECT_EQ(view().fetch<Quote>(Quote::fetchRequest()).value().size(), quotesBefore + 1);
        closeSheets();
        window->close();
        TestSupport::deliverQueued();
    }
}

// Follows the links in both directions: from the quote's banner to the invoice, then from the
// invoice back to a quote screen.
TEST_F(ScreenHosts, AConvertedQuoteAndItsInvoiceLeadToEachOther)
{
    // As the conversion leaves them: the quote names its invoice, the invoice its quote.
    auto* invoice = view().insert<Invoice>();
    invoice->setInvoiceNumber(QStringLiteral("RE-2026-031"));
    invoice->setStatusRaw(QStringLiteral("draft"));
    invoice->setClient(m_client);
    // Each direction has its own field. This one serves the way from the invoice to the quote, and
    // setConvertedToInvoiceID the way back.
    invoice->setSourceQuoteID(m_quote->id());
    m_quote->setStatusRaw(QStringLiteral("accepted"));
    m_quote->setConvertedToInvoiceID(invoice->id());
    ASSERT_TRUE(view().saveIfChanged().ok());

    AppWindow* window = openWindow();
    QuoteDetailView* detail = openQuoteFrom(window, QStringLiteral("quotes"));
    ASSERT_NE(detail, nullptr);
    auto* open = detail->findChild<QPushButton*>(QStringLiteral("openConvertedInvoice"));
    ASSERT_NE(open, nullptr) << "the converted banner links to the invoice";
    // The number in the button's text shows that the stored id was resolved to the invoice, not
    // just that a button is there.
    EXPECT_TRUE(open->text().contains(QStringLiteral("RE-2026-031"))) << qPrintable(open->text());
    open->click();
    auto* invoiceScreen = qobject_cast<InvoiceDetailView*>(detail->invoiceScreen());
    ASSERT_NE(invoiceScreen, nullptr);
    EXPECT_EQ(&invoiceScreen->invoice(), invoice);

    auto* back = invoiceScreen->findChild<QAbstractButton*>(QStringLiteral("sourceQuote"));
    ASSERT_NE(back, nullptr) << "the invoice links back to its quote";
    back->click();
    QuoteDetailView* quoteAgain = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // Searched below the invoice screen and not in the window, because the quote's detail that
        // was opened first is in the window too and would satisfy the wait without any link being
        // followed.
        for (QuoteDetailView* screen : invoiceScreen->findChildren<QuoteDetailView*>()) {
            if (screen->isVisible())
                quoteAgain = screen;
        }
        return quoteAgain != nullptr;
    }));
    EXPECT_EQ(&quoteAgain->quote(), m_quote);
}

TEST_F(ScreenHosts, ATemplateOffersEditAndItsInvoicesFromEveryHost)
{
    // "newTemplate" is neither "client" nor "recurring", so it takes the last branch of
    // openTemplateFrom, where the detail lives in a sheet.
    for (const QString& host : { QStringLiteral("client"), QStringLiteral("newTemplate"), QStringLiteral("recurring") }) {
        SCOPED_TRACE(host.toStdString());
        AppWindow* window = openWindow();
        RecurringInvoiceDetailView* detail = openTemplateFrom(window, host);
        ASSERT_NE(detail, nullptr);
        EXPECT_EQ(detail->recurring(), m_recurring);

        // "Bearbeiten" opens the template's editor in a sheet.
        ASSERT_TRUE(detail->editButton()->isEnabled());
        detail->editButton()->click();
        RecurringInvoiceEditorView* editor = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* sheet = qobject_cast<SheetDialog*>(widget);
                // The sheet of the new-template flow is skipped: it can hold an editor of the same
                // type, which would be taken for the one that the edit button opens.
                if (sheet && sheet->isVisible() && !sheet->findChild<RecurringCaptureFlow*>())
                    editor = sheet->findChild<RecurringInvoiceEditorView*>();
                if (editor)
                    return true;
            }
            return false;
        }));
        // Closes the editor's sheet alone. closeSheets would also take the flow's sheet in the
        // "newTemplate" pass, and with it the detail that is used next.
        editor->window()->close();
        TestSupport::deliverQueued();

        // The generated invoice's row opens its detail.
        QAbstractButton* invoiceRow = nullptr;
        // The row is found by the number on one of its labels, so the check also proves that the
        // invoice is listed under its template.
        for (QAbstractButton* button : detail->findChildren<QAbstractButton*>()) {
            for (StyledLabel* label : button->findChildren<StyledLabel*>()) {
                if (label->text() == QStringLiteral("RE-2026-020"))
                    invoiceRow = button;
            }
        }
        ASSERT_NE(invoiceRow, nullptr);
        invoiceRow->click();
        InvoiceDetailView* invoiceDetail = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return (invoiceDetail = visibleChild<InvoiceDetailView>(window)) != nullptr; }));
        EXPECT_EQ(&invoiceDetail->invoice(), m_generated);
        closeSheets();
        window->close();
        TestSupport::deliverQueued();
    }
}

// Moves the client and its documents to a second company while the window stays in the main one,
// then checks which company the editors name and whose profile the banner opens.
TEST_F(ScreenHosts, EditorsForAClientOfAnotherCompanyOpenThatCompanysProfile)
{
    // The window works in the main company; the client belongs to a second one without tax data.
    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    // Client, quote, template and invoice move together, so no record still points to the main
    // company and could lend the editor its scope.
    m_client->setCompanyID(other->id());
    m_quote->setCompanyID(other->id());
    m_recurring->setCompanyID(other->id());
    m_generated->setCompanyID(other->id());
    ASSERT_TRUE(view().saveIfChanged().ok());
    const CompanyScope otherScope = CompanyScope::additional(other->id());

    for (const QString& action : { QStringLiteral("newInvoice"), QStringLiteral("newRecurring") }) {
        SCOPED_TRACE(action.toStdString());
        // A new window for each action, since the first leaves an invoice editor open over the
        // client's detail.
        AppWindow* window = openWindow();
        ClientDetailView* detail = openClient(window);
        ASSERT_NE(detail, nullptr);
        clickRow(detail->content(), action);
        // Held as QWidget because the two actions open editors of different types; the checks
        // below need only its children.
        QWidget* editor = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            // A new invoice is written over the client's detail, a template in a sheet.
            editor = action == QStringLiteral("newInvoice") ? static_cast<QWidget*>(visibleChild<InvoiceEditorView>(window))
                                                            : static_cast<QWidget*>(inAnySheet<RecurringInvoiceEditorView>());
            return editor && editor->isVisible();
        }));
        // The editor names the client's company, as the quote editor does.
        auto* companyLine = editor->findChild<CompanyContextLine*>();
        ASSERT_NE(companyLine, nullptr);
        // The scope is compared as well as the visibility, because a line that shows but names the
        // window's company would be just as wrong.
        EXPECT_EQ(companyLine->namedScope(), otherScope);
        EXPECT_TRUE(companyLine->isShown());
        ProfileIncompleteBanner* banner = visibleChild<ProfileIncompleteBanner>(editor);
        ASSERT_NE(banner, nullptr) << "the other company has no tax number";
        banner->openProfileButton()->click();
        CompanyProfileView* profile = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            SheetDialog* sheet = shownSheet(QStringLiteral("companyProfileSheet"));
            // The profile is assigned inside the condition, so the wait goes on until the sheet is
            // visible and its content exists.
            return sheet && (profile = sheet->findChild<CompanyProfileView*>()) != nullptr;
        }));
        EXPECT_EQ(profile->scope(), otherScope) << "the document's company, not the window's";
        closeSheets();
        // A second pass takes a sheet that is still visible after the first, as the profile opens
        // on top of the template's own sheet.
        closeSheets();
        window->close();
        TestSupport::deliverQueued();
    }

    // The editor that opens inside the invoice's detail names the invoice's company too.
    m_generated->setStatusRaw(QStringLiteral("draft"));
    // The invoice was set up as sent. The change to draft is saved before the next window opens,
    // so its detail is built from a draft.
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = openWindow();
    ClientDetailView* client = openClient(window);
    ASSERT_NE(client, nullptr);
    clickRow(client->content(), QStringLiteral("invoiceRow"));
    InvoiceDetailView* invoiceDetail = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (invoiceDetail = visibleChild<InvoiceDetailView>(window)) != nullptr; }));
    invoiceDetail->requestEdit();
    InvoiceEditorView* editor = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (editor = visibleChild<InvoiceEditorView>(window)) != nullptr; }));
    auto* companyLine = editor->findChild<CompanyContextLine*>();
    ASSERT_NE(companyLine, nullptr);
    EXPECT_EQ(companyLine->namedScope(), otherScope);
    EXPECT_TRUE(companyLine->isShown());
    window->close();
    TestSupport::deliverQueued();
}

// Starts with one company, adds a second while the window is open and then switches through the
// header's menu.
TEST_F(ScreenHosts, TheSidebarHeaderShowsWithSeveralCompaniesAndSwitches)
{
    AppWindow* window = openWindow();
    SidebarView* sidebar = window->findChild<SidebarView*>();
    ASSERT_NE(sidebar, nullptr);
    ASSERT_NE(sidebar->companyHeader(), nullptr);
    // The header exists from the start and is only hidden, so the pointer check above and this one
    // do not contradict each other.
    EXPECT_FALSE(sidebar->companyHeader()->isVisible()) << "one company: no header";

    AdditionalCompany* other = addAdditionalCompany(QStringLiteral("Tochter KG"));
    // The window is not opened again: the header has to notice the new company by itself, which is
    // why this is awaited.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sidebar->companyHeader()->isVisible(); }));
    // Adding a company must not switch to it, so the header still names the first one.
    EXPECT_EQ(sidebar->companyHeader()->nameText(), QStringLiteral("Muster GmbH"));
    window->resize(1100, 700);
    TestSupport::deliverQueued();
    // The picture is written next to the test program, and a folder that cannot be written to
    // fails the test.
    EXPECT_TRUE(window->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sidebar-company-header.png"))));

    QMenu* companies = sidebar->companyHeader()->companyMenu();
    ASSERT_TRUE(MenuPicture::openUnder(companies, sidebar->companyHeader()));
    EXPECT_THAT(MenuPicture::markFaults(companies), testing::IsEmpty());
    EXPECT_TRUE(MenuPicture::of(window, { companies })
            .save(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("sidebar-company-menu.png"))));
    companies->close();

    // Filled again before the lookup, so the action triggered below belongs to the current list of
    // companies.
    sidebar->companyHeader()->fillMenu();
    // The object name is built from the stored value of the scope, so the choice is found by
    // company and not by its place or its title.
    QAction* choice = sidebar->companyHeader()->companyMenu()->findChild<QAction*>(
        QStringLiteral("company-") + CompanyScope::additional(other->id()).storedValue());
    ASSERT_NE(choice, nullptr);
    choice->trigger();
    EXPECT_EQ(m_company->scope(), CompanyScope::additional(other->id()));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        // The sidebar is looked up again on each poll instead of using the pointer from above, so
        // the check still works if the switch replaces it.
        SidebarView* shown = window->findChild<SidebarView*>();
        return shown && shown->companyHeader()->nameText() == QStringLiteral("Tochter KG");
    }));
}

// Gives each test a real lock manager that starts out unlocked, with a scripted answer in place of
// the system's login. The tests then lock it themselves and compare the commands before and after.
class LockedCommands : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Written before the manager is built, so that it finds the lock enabled from the start.
        m_defaults->setValue(QString::fromLatin1(AppLockManager::enabledKey), true);
        m_lock = std::make_unique<AppLockManager>(
            *m_defaults, [this] { return std::make_unique<ScriptedAuthenticator>(m_script); },
            [] { return QDateTime(); });
        // An enabled lock starts locked, as at launch: the user logs in first.
        if (m_lock->isLocked()) {
            // The request comes first and the scripted answer second, then the state is awaited,
            // so no test begins with the lock still on.
            m_lock->unlock();
            m_script.answer(true);
            ASSERT_TRUE(TestSupport::waitUntil([this] { return !m_lock->isLocked(); }));
        }
    }
    void TearDown() override
    {
        // The lock was built on the defaults of the base fixture, so it goes before the base tears
        // them down.
        m_lock.reset();
        ShellTest::TearDown();
    }

    // Declared before the lock, and so destroyed after it, because the authenticators made for the
    // lock use this script.
    Script m_script;
    std::unique_ptr<AppLockManager> m_lock;
};

TEST_F(LockedCommands, TheCompanyMenuRestsWhileTheApplicationIsLocked)
{
    addMainProfile(QStringLiteral("Muster GmbH"));
    addAdditionalCompany(QStringLiteral("Tochter KG"));
    // Both companies were just inserted; the refresh makes them known before the menu is filled
    // from them.
    m_company->refresh(view());
    FocusedWindowTracker focus;
    CompanyCommands commands(focus, services(), *m_lock);
    QMenu menu;
    commands.fill(&menu);
    ASSERT_FALSE(menu.actions().isEmpty());
    // Reads the menu's actions anew on each call, so it can be used again after a refill.
    // Separators are left out because they are no commands.
    const auto enabledCount = [&] {
        return std::count_if(menu.actions().cbegin(), menu.actions().cend(),
            [](QAction* action) { return !action->isSeparator() && action->isEnabled(); });
    };
    // Proves that there was something to switch off; otherwise the count of 0 below would also
    // hold for a menu with no usable entry.
    EXPECT_GT(enabledCount(), 0);

    m_lock->lock();
    ASSERT_TRUE(m_lock->isLocked());
    // Filled again after locking, as the test looks at the state the entries get when the menu is
    // filled.
    commands.fill(&menu);
    EXPECT_EQ(enabledCount(), 0);
    // Reached another way (a stale shortcut), the switch does nothing.
    const CompanyScope before = m_company->scope();
    commands.select(m_company->companies().last().scope);
    EXPECT_EQ(m_company->scope(), before);
}

// Checks both ways to a new item: the actions, which have to be disabled, and the direct request,
// which has to leave nothing pending in the window.
TEST_F(LockedCommands, TheNewItemCommandsRestWhileTheApplicationIsLocked)
{
    addMainProfile(QStringLiteral("Muster GmbH"));
    TallwickApp app([this] { return services(); });
    AppWindow* window = app.windows().openAdditionalWindow();
    // The commands go by the focused window, so it has to be active before the tracker starts to
    // watch it.
    ASSERT_TRUE(activate(window));
    FocusedWindowTracker focus;
    focus.watch(window);
    NewItemCommands commands(focus, *m_lock, [] {});
    commands.updateEnabled();
    // Enabled first, so that the disabled state below can be put down to the lock and not to a
    // missing window.
    ASSERT_TRUE(commands.newInvoice()->isEnabled());

    m_lock->lock();
    // updateEnabled is not called again after the lock, so the actions have to follow its change
    // by themselves.
    for (QAction* action : { commands.newInvoice(), commands.newQuote(), commands.newClient() })
        EXPECT_FALSE(action->isEnabled()) << qPrintable(action->text());
    // Goes past the disabled actions straight to the request, which has to check the lock on its
    // own.
    commands.requestNewItem(NewItem::invoice);
    EXPECT_FALSE(window->appState()->pendingNewItem().has_value());
}

} // namespace
