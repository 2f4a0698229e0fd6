// Files opened with the application: the first backup archive becomes the restore request, every
// other file goes to the receipt inbox.
#include "TestSupport.h"

#include "app/AppDelegate.h"
#include "receipts/ReceiptInbox.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

namespace {

// A delegate with a request queue of its own: a backup it receives is not left waiting in the
// application's shared queue for the windows of later tests.
struct IsolatedDelegate
{
    // Declared before the delegate because members are built in this order and destroyed in
    // reverse: the delegate takes the address of this queue in its initializer, and the queue
    // outlives it.
    BackupOpenRequests requests;
    AppDelegate delegate { nullptr, &requests };
};

} // namespace

TEST(OpenedFiles, FirstBackupArchiveOfAnyCaseIsRestoredAndTheRestGoesToTheReceipts)
{
    IsolatedDelegate isolated;
    AppDelegate& delegate = isolated.delegate;
    QList<AppDelegate::BackupRestoreItem> restores;
    QObject::connect(&delegate, &AppDelegate::backupRestoreRequested,
        [&](const AppDelegate::BackupRestoreItem& item) { restores.append(item); });
    delegate.setHasReceivingWindow([] { return true; });

    delegate.openFiles({ QStringLiteral("/home/u/Rechnung.pdf"), QStringLiteral("/home/u/Sicherung.TWBACKUP"),
        QStringLiteral("/home/u/Zweite.twbackup"), QStringLiteral("/home/u/Beleg.jpg") });

    // Of the four paths two are archives. Zweite.twbackup turns up neither among the restores nor
    // among the receipts below: a second archive in one opening is passed over, not queued.
    ASSERT_EQ(restores.size(), 1);
    EXPECT_EQ(restores.first().path, QStringLiteral("/home/u/Sicherung.TWBACKUP"));
    EXPECT_FALSE(restores.first().id.isNull());
    ASSERT_TRUE(delegate.pendingBackup());
    // The item announced by the signal is also kept as the pending one, until it is taken below.
    EXPECT_EQ(*delegate.pendingBackup(), restores.first());
    // Without an inbox yet the receipts wait in the delegate.
    EXPECT_EQ(delegate.takePendingReceipts(),
        (QStringList { QStringLiteral("/home/u/Rechnung.pdf"), QStringLiteral("/home/u/Beleg.jpg") }));
    EXPECT_TRUE(delegate.pendingReceipts().isEmpty());
    // Taking hands the item out and empties the slot, so the checks that dereference the pending
    // backup have to come before this.
    EXPECT_EQ(delegate.takePendingBackup(), restores.first());
    EXPECT_FALSE(delegate.pendingBackup());
}

TEST(OpenedFiles, OnlyBackupArchivesHandNothingToTheReceipts)
{
    IsolatedDelegate isolated;
    AppDelegate& delegate = isolated.delegate;
    delegate.setHasReceivingWindow([] { return true; });
    delegate.openFiles({ QStringLiteral("/a/Eins.twbackup"), QStringLiteral("/a/Zwei.TwBackup") });
    EXPECT_TRUE(delegate.pendingReceipts().isEmpty());
    ASSERT_TRUE(delegate.pendingBackup());
    EXPECT_EQ(delegate.pendingBackup()->path, QStringLiteral("/a/Eins.twbackup"));
}

TEST(OpenedFiles, AWindowIsOpenedOnlyWhenNoneReceives)
{
    IsolatedDelegate isolated;
    AppDelegate& delegate = isolated.delegate;
    int opened = 0;
    bool hasWindow = true;
    delegate.setWindowOpener([&] { ++opened; });
    // Reads the flag by reference, so flipping it further down changes the answer without setting
    // the function again.
    delegate.setHasReceivingWindow([&] { return hasWindow; });

    // One opening of each kind, so that both the backup and the receipt route run while a window
    // receives.
    delegate.openFiles({ QStringLiteral("/a/Sicherung.twbackup") });
    delegate.openFiles({ QStringLiteral("/a/Beleg.pdf") });
    EXPECT_EQ(opened, 0);

    hasWindow = false;
    delegate.openFiles({ QStringLiteral("/a/Beleg.pdf") });
    EXPECT_EQ(opened, 1);
    // An empty opening opens no window although none receives: the count stays at 1.
    delegate.openFiles({});
    EXPECT_EQ(opened, 1);
}

TEST(OpenedFiles, BackupExtensionIsRecognisedInAnyCaseOnly)
{
    EXPECT_TRUE(AppDelegate::isBackupArchive(QStringLiteral("/x/a.twbackup")));
    EXPECT_TRUE(AppDelegate::isBackupArchive(QStringLiteral("/x/a.TWBACKUP")));
    // Only the last extension counts, so an archive name followed by .pdf is no archive, and the
    // bare name in the next line has no extension at all.
    EXPECT_FALSE(AppDelegate::isBackupArchive(QStringLiteral("/x/a.twbackup.pdf")));
    EXPECT_FALSE(AppDelegate::isBackupArchive(QStringLiteral("/x/twbackup")));
    EXPECT_FALSE(AppDelegate::isBackupArchive(QStringLiteral("/x/a.zip")));
}

// With the inbox attached, the files waiting in the delegate and every later opening go there; the
// inbox's delay, not the delegate, decides whether a window opens.
TEST(OpenedFiles, AttachedInboxTakesWaitingAndLaterFilesAndOpensAWindowOnlyAfterItsDelay)
{
    IsolatedDelegate isolated;
    AppDelegate& delegate = isolated.delegate;
    int delegateOpened = 0;
    delegate.setWindowOpener([&] { ++delegateOpened; });
    delegate.setHasReceivingWindow([] { return false; });
    // With neither an inbox nor a receiving window the delegate opens a window itself. This is the
    // one opening it may make: the count is still 1 at the end.
    delegate.openFiles({ QStringLiteral("/a/Erster.pdf") });
    ASSERT_EQ(delegateOpened, 1);

    ReceiptInbox inbox;
    QList<QStringList> loads;
    QList<ReceiptOrigin> origins;
    // Takes the place of reading files: it notes the paths of each load and finishes at once with
    // a failure, so the paths need not exist on disk.
    inbox.setPathLoader([&](const QStringList& paths, std::optional<ExpenseSourceKind>, std::function<void()>,
                            std::function<void(ReceiptFileLoader::LoadResult)> finish) {
        loads.append(paths);
        ReceiptFileLoader::LoadResult result;
        result.failures.append(ReceiptLoadFailure::make(paths.first(), ReceiptLoadError::Kind::unreadable));
        finish(result);
    });
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
    // Keeps each action with its delay instead of running it, so the test fires a timer by hand
    // and no real time passes.
    inbox.setScheduler([&](std::chrono::milliseconds delay, std::function<void()> action) {
        timers.emplace_back(delay, std::move(action));
    });
    int inboxOpened = 0;
    inbox.setWindowOpener([&] { ++inboxOpened; });

    delegate.attachReceiptInbox(&inbox);
    EXPECT_TRUE(delegate.pendingReceipts().isEmpty());
    delegate.openFiles({ QStringLiteral("/a/Zweiter.pdf"), QStringLiteral("/a/Dritter.jpg") });
    // Runs what was posted to the event loop before the loads are compared.
    QCoreApplication::sendPostedEvents();

    // The openings stay separate loads in their order: the file that waited in the delegate alone,
    // then the two later ones together.
    EXPECT_EQ(loads,
        (QList<QStringList> { { QStringLiteral("/a/Erster.pdf") },
            { QStringLiteral("/a/Zweiter.pdf"), QStringLiteral("/a/Dritter.jpg") } }));
    EXPECT_TRUE(delegate.pendingReceipts().isEmpty());
    EXPECT_EQ(delegateOpened, 1);
    ASSERT_EQ(inbox.deliveries().size(), 2);
    EXPECT_EQ(inbox.deliveries().first().origin, ReceiptOrigin::openIn);
    EXPECT_FALSE(inbox.deliveries().first().preferredReceiver.has_value());
    // One timer for each delivery. Nothing has opened until the first is fired, and firing that
    // one alone opens one window.
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers.front().first, std::chrono::milliseconds(900));
    EXPECT_EQ(inboxOpened, 0);
    timers.front().second();
    EXPECT_EQ(inboxOpened, 1);
}
