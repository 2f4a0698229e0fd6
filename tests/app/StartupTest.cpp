// The start-up sequence of the application type and the first appearance of a window, in order,
// each with what its steps leave behind.
#include "ShellFixture.h"

#include "app/AppDelegate.h"
#include "app/AppWindow.h"
#include "app/AppWindows.h"
#include "backup/CounterStoreImportState.h"
#include "app/ContentView.h"
#include "app/MainWindowRoot.h"
#include "app/TallwickApp.h"
#include "einvoice/amounts/StoredTotalsRepair.h"
#include "model/DocumentSequence.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/RecurringInvoice.h"
#include "numbering/issuing/DocumentIssuer.h"
#include "receipts/CounterStoreMonitor.h"
#include "store/UserDefaults.h"

using Startup = ShellTest;

namespace {

// The cast is unchecked, so the window's root must really be a MainWindowRoot; the tests here pass
// only windows the application opened itself. The result can be null, so look at it before reading
// hasAppeared().
ContentView* startupContentOf(AppWindow* window)
{
    return static_cast<MainWindowRoot&>(window->root()).contentView();
}

} // namespace

// The app records each step's name as it starts up, and the test compares the whole list, so a
// step that is added, dropped or moved fails here even if its effect stays the same.
TEST_F(Startup, RunsItsStepsInOrderAndOpensTheStoreOnce)
{
    int storeOpened = 0;
    // A storage-full date left by an earlier run.
    CounterStoreMonitor::shared().markStorageFull(Date::now());
    // The application takes its services through this function instead of being handed them, so
    // the counter shows how often it asked. The counter is captured by reference and must be
    // declared before the app.
    TallwickApp app([&] {
        ++storeOpened;
        return services();
    });
    EXPECT_EQ(app.startupSteps(),
        (QStringList {
            QStringLiteral("appDelegate"), QStringLiteral("persistence"), QStringLiteral("updateChecker"),
            QStringLiteral("appLockCoordinator"), QStringLiteral("temporaryFolders"),
            QStringLiteral("storageFullState"), QStringLiteral("importState"),
            QStringLiteral("receiptWindowOpener"), QStringLiteral("feedbackConfiguration") }));
    EXPECT_EQ(storeOpened, 1);
    // The start clears the mark set above in both places, the monitor's own state and the stored
    // date. The monitor is shared by the whole process, so a mark left standing would carry over
    // into later tests.
    EXPECT_FALSE(CounterStoreMonitor::shared().isStorageFull());
    EXPECT_FALSE(UserDefaults::standard().value(QLatin1String(CounterStoreMonitor::storageFullSinceKey)).isValid());
    EXPECT_TRUE(DocumentIssuer::installedStorageFullHandler()) << "the issuer reports to the monitor";
    // The store is local: nothing imports, so a restore need not wait.
    EXPECT_TRUE(CounterStoreImportState::shared().hasFinishedImport());
    // Compares addresses: the app must work on the fixture's own controller, not on a second one
    // over the same store.
    EXPECT_EQ(&app.services().persistence, m_controller.get());
    // The start opens no window by itself; the main window is the first scene.
    EXPECT_TRUE(app.windows().windows().isEmpty());
}

// The app is already running when the duplicates are saved, so the merge has to come as a reaction
// to that save and not from a start-up step.
TEST_F(Startup, TheControllerMergesDuplicateSequencesWrittenElsewhere)
{
    TallwickApp app([&] { return services(); });
    // Two machines (here: a background context) created the same counter.
    std::unique_ptr<ObjectContext> background = m_controller->container().newBackgroundContext();
    // An ASSERT inside this lambda leaves only the lambda. If the save fails, the test still goes
    // on to the wait below, which then runs into its time limit.
    background->performAndWait([&] {
        // Both rows share type and year and differ only in the last number. Of 4 and 9 the merge
        // has to keep 9: going on from 4 would hand out 5 to 9 a second time.
        for (int number : { 4, 9 }) {
            auto* sequence = background->insert<DocumentSequence>();
            sequence->setType(QStringLiteral("invoice"));
            sequence->setYear(2026);
            sequence->setLastNumber(number);
        }
        ASSERT_TRUE(background->saveIfChanged().ok());
    });
    const FetchRequest sequences(DocumentSequence::entityDescription());
    // The view's count can pass through 0 (nothing arrived yet) and 2 (both rows arrived) before
    // it settles at 1. A failed count reads as 0, so it keeps the wait going and never passes for
    // success.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view().count(sequences).valueOr(0) == 1; }, 10000));
    const QList<DocumentSequence*> kept = view().fetch<DocumentSequence>(sequences).value();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first()->lastNumber(), 9);
}

TEST_F(Startup, NumbersTakenWithoutConfirmationAreConfirmedAtStartAndAfterMerges)
{
    addMainProfile(QStringLiteral("Muster GmbH"));
    // Takes the context as a parameter because the test needs such an invoice both in the view and
    // in a background context. It does not save; each caller does that in its own context.
    auto flagged = [](ObjectContext& context, const QString& number) {
        auto* invoice = context.insert<Invoice>();
        invoice->setInvoiceNumber(number);
        invoice->setStatusRaw(QStringLiteral("sent"));
        invoice->setNumberNeedsConfirmation(true);
        return invoice;
    };
    // Saved before the app exists, so no later merge can announce it: only the start itself can
    // confirm this number.
    Invoice* before = flagged(view(), QStringLiteral("RE-2026-001"));
    ASSERT_TRUE(view().saveIfChanged().ok());

    TallwickApp app([&] { return services(); });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !before->numberNeedsConfirmation(); }, 10000));

    // Another process saved a flagged invoice: the merge confirms it as well.
    std::unique_ptr<ObjectContext> background = m_controller->container().newBackgroundContext();
    // Only the id leaves the background block. The object belongs to the background context, so
    // the view has to look up its own copy.
    QUuid laterID;
    background->performAndWait([&] {
        laterID = flagged(*background, QStringLiteral("RE-2026-002"))->id();
        ASSERT_TRUE(background->saveIfChanged().ok());
    });
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        // The lookup is repeated on each round and gives null until the other context's save has
        // reached the view, so null means keep waiting.
        const Invoice* later = Invoice::fetch(laterID, view());
        return later && !later->numberNeedsConfirmation();
    }, 10000));
}

TEST_F(Startup, OpenedFilesWithoutAWindowOpenOneThroughNewWindow)
{
    TallwickApp app([&] { return services(); });
    ASSERT_TRUE(app.windows().contentWindows().isEmpty());
    app.openFiles({ QStringLiteral("/tmp/Beleg.pdf") });
    // The receipt inbox waits a moment for a window before it opens one.
    EXPECT_TRUE(app.windows().contentWindows().isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !app.windows().contentWindows().isEmpty(); }, 5000));
    ASSERT_EQ(app.windows().contentWindows().size(), 1);
    // The window is an additional one and not the main window, which this test never opens.
    EXPECT_EQ(app.windows().contentWindows().first()->kind(), AppWindow::Kind::additional);
    // Once the window is there, the delegate's queue is empty: the receipt was taken over and
    // cannot be delivered a second time.
    EXPECT_TRUE(app.delegate().pendingReceipts().isEmpty());
    // With a window open, files wait for it and no further window opens.
    app.openFiles({ QStringLiteral("/tmp/Sicherung.twbackup") });
    EXPECT_EQ(app.windows().contentWindows().size(), 1);
}

// The store is filled before the app starts: two main profiles to merge, one further company that
// must survive, and an invoice with its credit note to settle.
TEST_F(Startup, FirstAppearanceRunsInOrderAndMergesDuplicateProfiles)
{
    addMainProfile(QStringLiteral("Muster GmbH"));
    addMainProfile(QStringLiteral("Muster GmbH (Kopie)"));
    addAdditionalCompany(QStringLiteral("Tochter KG"));
    // An invoice credited in full by an earlier version, which left it open.
    auto* original = view().insert<Invoice>();
    original->setInvoiceNumber(QStringLiteral("RE-2025-001"));
    original->setStatusRaw(QStringLiteral("sent"));
    original->setGrossTotal(2450);
    auto* line = view().insert<InvoiceLineItem>();
    line->setQuantity(1);
    line->setUnitPrice(2450);
    line->setVatRate(0);
    line->setInvoice(original);
    auto* credit = view().insert<Invoice>();
    credit->setDocumentTypeRaw(QStringLiteral("creditNote"));
    credit->setInvoiceNumber(QStringLiteral("GS-2025-001"));
    credit->setStatusRaw(QStringLiteral("sent"));
    // The credit note names its original by id, not through a relationship. Its line comes to -1 ×
    // 2450 = -2450, which takes the original's 2450 down to 0, hence "paid" at the end.
    credit->setOriginalInvoiceID(original->id());
    auto* creditLine = view().insert<InvoiceLineItem>();
    creditLine->setQuantity(-1);
    creditLine->setUnitPrice(2450);
    creditLine->setVatRate(0);
    creditLine->setInvoice(credit);
    ASSERT_TRUE(view().saveIfChanged().ok());
    TallwickApp app([&] { return services(); });
    app.openMainWindow();
    ASSERT_EQ(app.windows().windows().size(), 1);
    ContentView* content = startupContentOf(app.windows().windows().first());
    ASSERT_NE(content, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return content->hasAppeared(); }));

    // These are the steps run by the time the window has appeared. Some of them only start work
    // that ends later, which is why the totals repair and the settlement are waited for below
    // instead of being checked at once.
    EXPECT_EQ(content->firstAppearanceSteps(),
        (QStringList { QStringLiteral("evaluateStartState"), QStringLiteral("activeCompany"),
            QStringLiteral("recurringInvoices"), QStringLiteral("recurringDuplicateReport"), QStringLiteral("trashPurge"),
            QStringLiteral("expenseNumbers"), QStringLiteral("storedTotalsRepair"),
            QStringLiteral("creditNoteSettlements"), QStringLiteral("vectorLogos"),
            QStringLiteral("automaticBackup"), QStringLiteral("searchIndex"), QStringLiteral("routerRegister"), QStringLiteral("consumePendingRoute"),
            QStringLiteral("feedbackRefresh"), QStringLiteral("backupOpenRequests") }));
    EXPECT_EQ(content->appState().context(), &view());
    EXPECT_FALSE(content->appState().showOnboarding());
    // Two main profiles went in and one is left. Had activeCompany run before the merge, the
    // company list would hold three entries instead of two.
    EXPECT_EQ(mainProfileCount(), 1);
    // The active company was loaded after the merge: one main and one additional company.
    EXPECT_EQ(m_company->companies().size(), 2);
    EXPECT_EQ(content->onboardingSheet(), nullptr);
    // The one-time repair of stored totals ran as a task after the appearance.
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return m_defaults->value(QString::fromLatin1(StoredTotalsRepair::versionKey)).toInt() == 1; }));
    // The credit note took its amount off the original, on a context of its own.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return original->statusRaw() == QStringLiteral("paid"); }));
}

// Calls runActivation() directly, so the test does not depend on window focus; the next test
// covers the way there through a real activation.
TEST_F(Startup, ActivationRefreshesReevaluatesAndReloadsTheCompanies)
{
    CompanyProfile* profile = addMainProfile(QStringLiteral("Muster GmbH"));
    TallwickApp app([&] { return services(); });
    app.openMainWindow();
    ContentView* content = startupContentOf(app.windows().windows().first());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return content->hasAppeared(); }));
    ASSERT_EQ(m_company->companies().size(), 1);

    // Elsewhere the only company went and another came.
    view().deleteObject(profile);
    ASSERT_TRUE(view().saveIfChanged().ok());
    content->runActivation();
    // Shorter than the first appearance: the totals repair, the credit note settlement and the
    // router registration are not repeated, while refreshObjects comes early so that the later
    // steps see what changed elsewhere.
    EXPECT_EQ(content->activationSteps(),
        (QStringList { QStringLiteral("routerCurrent"), QStringLiteral("refreshObjects"), QStringLiteral("searchIndex"),
            QStringLiteral("evaluateStartState"),
            QStringLiteral("automaticBackup"), QStringLiteral("activeCompanyRefresh"), QStringLiteral("recurringInvoices"),
            QStringLiteral("trashPurge"), QStringLiteral("expenseNumbers"), QStringLiteral("vectorLogos"),
            QStringLiteral("feedbackRefresh") }));
    EXPECT_TRUE(content->appState().showOnboarding());
    ASSERT_TRUE(
        TestSupport::waitUntil([&] { return content->onboardingSheet() && content->onboardingSheet()->isVisible(); }));

    // A further company without any main profile is enough to end the onboarding, and the sheet is
    // gone as soon as runActivation() returns.
    addAdditionalCompany(QStringLiteral("Neue KG"));
    content->runActivation();
    EXPECT_FALSE(content->appState().showOnboarding());
    EXPECT_EQ(content->onboardingSheet(), nullptr);
    EXPECT_EQ(m_company->companies().size(), 1);
}

TEST_F(Startup, AWindowThatBecomesActiveAgainRunsTheActivation)
{
    addMainProfile(QStringLiteral("Muster GmbH"));
    TallwickApp app([&] { return services(); });
    app.openMainWindow();
    AppWindow* first = app.windows().windows().first();
    ContentView* content = startupContentOf(first);
    ASSERT_TRUE(activate(first));
    ASSERT_TRUE(content->hasAppeared());
    EXPECT_TRUE(content->activationSteps().isEmpty()) << "the first activation belongs to the appearance";

    // The second window has to take the activation away first; otherwise activating the first one
    // again would change nothing and run no steps.
    AppWindow* second = app.windows().openAdditionalWindow();
    ASSERT_TRUE(activate(second));
    ASSERT_TRUE(activate(first));
    // Eleven is the length of the list in the test above, so a change to the activation steps has
    // to be made in both places.
    EXPECT_EQ(content->activationSteps().size(), 11);
}

TEST_F(Startup, TheWindowGeneratesDueRecurringInvoicesAfterItAppears)
{
    addMainProfile(QStringLiteral("Muster GmbH"));
    auto* client = view().insert<Client>();
    client->setCompanyName(QStringLiteral("Bäckerei Sommer"));
    client->setIsCompany(true);
    auto* recurring = view().insert<RecurringInvoice>();
    recurring->setName(QStringLiteral("Wartung"));
    recurring->setClient(client);
    // Two months back: two due dates.
    recurring->setStartDate(Date::now().addingDays(-40));
    // The first due date is the start date itself. No interval is set here, so the test rests on
    // the default; with a monthly one, 40 and about 10 days ago are due and the next date lies
    // about 20 days ahead.
    recurring->setNextGenerationDate(recurring->startDate());
    ASSERT_TRUE(view().saveIfChanged().ok());

    TallwickApp app([&] { return services(); });
    app.openMainWindow();
    ContentView* content = startupContentOf(app.windows().windows().first());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return content->hasAppeared(); }));
    // The run waits until the window is drawn.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return recurring->generatedInvoices().size() == 2; }));
    // The date has moved past today, so a further run finds nothing due and creates no third
    // invoice.
    EXPECT_GT(recurring->nextGenerationDate(), Date::now());
}
