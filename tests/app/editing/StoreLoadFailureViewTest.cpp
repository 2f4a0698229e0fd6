// The store-load failure screen: its details, retry, copy and report, and a corrupt store file that
// stays as it was.
#include "LayoutCheck.h"
#include "TestSupport.h"

#include "ui/views/SheetDialog.h"
#include "app/StoreLoadFailureView.h"
#include "model/PersistenceController.h"
#include "store/LocalizedStrings.h"
#include "store/StoreLoadState.h"

#include <QCoreApplication>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

using LocalizedStrings::text;

// Checks the store-load failure screen at three levels: the details text as a pure function, the
// view over a hand-made state with a scripted retry, and the view over a real controller whose
// file cannot be loaded. In the view tests the error lives in the load state, the retry closure
// reports success as a bool, and the labels follow that state. This bundle gives the text tests
// fixed version values to compare against.
const StoreLoadFailureView::BundleInfo bundle { QStringLiteral("1.4.2"), QStringLiteral("318"),
    QStringLiteral("Debian GNU/Linux 12 (bookworm)") };

// Serves both as the fixture's starting error and as the source of expected texts, so its code and
// wording must match the literals in the tests below.
Error openFailure()
{
    return Error::store(134110, QStringLiteral("Die Datei ist kein Datenbestand von Quorvel."));
}

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// against content known to be non-empty or check for emptiness.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves this helper but not the
// calling test. Opening for writing alone truncates what was there, and the file is closed when
// the function returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A sound SQLite file of another program: a table of its own, no store metadata.
QByteArray foreignDatabase(const QString& path)
{
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(
        db, "CREATE TABLE kunden (name TEXT); INSERT INTO kunden VALUES ('Muster GmbH');", nullptr, nullptr, nullptr);
    // The connection is closed before the bytes are read, so the copy is taken from a finished
    // file that nothing holds open when it is removed.
    sqlite3_close(db);
    const QByteArray bytes = readFile(path);
    QFile::remove(path);
    return bytes;
}

} // namespace

// Fixes the layout: domain, code and description on the first line, then version, build in
// brackets and system on the second.
TEST(StoreLoadFailureDetailsTest, ErrorLineAndVersionLine)
{
    EXPECT_EQ(StoreLoadFailureView::detailsText(openFailure(), bundle),
        QStringLiteral("Tallwick.Store 134110: Die Datei ist kein Datenbestand von Quorvel.\n"
                       "Quorvel 1.4.2 (318), Debian GNU/Linux 12 (bookworm)"));
}

TEST(StoreLoadFailureDetailsTest, UnderlyingErrorGetsALineOfItsOwn)
{
    // The underlying error goes between the two usual lines, so the split gives three and the
    // SQLite text sits at index 1.
    Error error = openFailure();
    error.setUnderlying(Error::sqlite(26, QStringLiteral("file is not a database")));
    const QStringList lines = StoreLoadFailureView::detailsText(error, bundle).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], QStringLiteral("SQLite 26: file is not a database"));
}

TEST(StoreLoadFailureDetailsTest, WithoutErrorOnlyTheVersionLineAndQuestionMarksForMissingVersions)
{
    EXPECT_EQ(StoreLoadFailureView::detailsText(std::nullopt, bundle),
        QStringLiteral("Quorvel 1.4.2 (318), Debian GNU/Linux 12 (bookworm)"));
    // An invalid variant and a number both become a question mark. QVariant(42) would convert to
    // "42", so the check must look at the stored type and not at whether a conversion works.
    const StoreLoadFailureView::BundleInfo missing { QVariant(), QVariant(42), QStringLiteral("Linux") };
    EXPECT_EQ(StoreLoadFailureView::detailsText(std::nullopt, missing), QStringLiteral("Quorvel ? (?), Linux"))
        << "a build that is not a text counts as missing";
}

TEST(StoreLoadFailureDetailsTest, TheCurrentVersionIsTheApplicationsEvenBeforeTheProcessNamedIt)
{
    // The application version is global to the process, so it is saved here and restored at the
    // end for the other tests.
    const QString before = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(QString());
    const StoreLoadFailureView::BundleInfo built = StoreLoadFailureView::BundleInfo::current();
    EXPECT_FALSE(built.version.toString().isEmpty());
    EXPECT_FALSE(built.build.toString().isEmpty());
    EXPECT_FALSE(StoreLoadFailureView::detailsText(std::nullopt, built).contains(QLatin1Char('?')));
    // A version set on the application takes precedence over the value used while it was empty.
    QCoreApplication::setApplicationVersion(QStringLiteral("7.3.1"));
    EXPECT_EQ(StoreLoadFailureView::BundleInfo::current().version.toString(), QStringLiteral("7.3.1"));
    QCoreApplication::setApplicationVersion(before);
}

// Gives each test a visible view over a state that already holds an error. The retry closure
// stands in for the controller: it counts calls and, when told to succeed, clears the error before
// returning true.
class StoreLoadFailureViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        state.setError(openFailure());
        view = std::make_unique<StoreLoadFailureView>(&state, [this] {
            ++retries;
            if (retrySucceeds)
                state.setError(std::nullopt);
            return retrySucceeds;
        });
        view->resize(700, 760);
        view->show();
        // The view starts as the active window so that a test can take activation away and give it
        // back.
        QApplication::setActiveWindow(view.get());
        TestSupport::waitUntil([this] { return view->isVisible(); });
    }

    // Members are destroyed in reverse order, so the view goes before the state it points to and
    // before the counters its closure uses.
    StoreLoadState state;
    int retries = 0;
    // Read at the moment of each retry, so a test can switch the outcome between two clicks.
    bool retrySucceeds = false;
    std::unique_ptr<StoreLoadFailureView> view;
};

TEST_F(StoreLoadFailureViewTest, ShowsItsTextsAndTheDetailsAndRendersToAPicture)
{
    for (const char* key :
        { "storeLoadFailure.title", "storeLoadFailure.message", "storeLoadFailure.hint", "storeLoadFailure.details" }) {
        const QString shown = text(key);
        // A key without a text comes back as itself, so a difference proves that a translation
        // exists.
        EXPECT_NE(shown, QString::fromLatin1(key)) << key << " has a text";
        bool found = false;
        for (const QWidget* widget : view->findChildren<QWidget*>()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget); label && label->text() == shown)
                found = true;
            // Some texts may sit in a widget's title property instead of a label. A widget without
            // that property yields an empty string, which cannot match.
            if (widget->property("title").toString() == shown)
                found = true;
        }
        EXPECT_TRUE(found) << key;
    }
    // The cause stands on the screen's face in the error's own words, not only in the details.
    EXPECT_TRUE(view->causeLabel()->isVisible());
    // The label may contain zero-width spaces, which are invisible but would break the comparison,
    // so they are removed first.
    EXPECT_EQ(view->causeLabel()->text().remove(QChar(0x200B)), openFailure().description());
    EXPECT_EQ(view->retryButton()->text(), QStringLiteral("Erneut versuchen"));
    EXPECT_GE(view->retryButton()->minimumWidth(), 180);
    EXPECT_TRUE(view->detailsLabel()->text().startsWith(QStringLiteral("Tallwick.Store 134110: ")));
    EXPECT_TRUE(view->detailsLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);
    // isHidden reports the widget's own hidden state, whereas isVisible would also depend on its
    // parents being shown.
    EXPECT_TRUE(view->stillFailingLabel()->isHidden());
    // Layouts and scroll bars settle in the event loop after the first show.
    LayoutCheck::settle(view->window());
    EXPECT_TRUE(view->grab().save(QDir::current().filePath(QStringLiteral("store-load-failure.png"))));
    EXPECT_THAT(LayoutCheck::problems(view->window()), testing::IsEmpty());
}

TEST_F(StoreLoadFailureViewTest, FailedRetriesShowTheRedLineAndASuccessHidesIt)
{
    view->retryButton()->click();
    // The second failure must leave the line showing, not toggle it off.
    view->retryButton()->click();
    EXPECT_EQ(retries, 2);
    EXPECT_TRUE(view->retryFailed());
    EXPECT_FALSE(view->stillFailingLabel()->isHidden());
    EXPECT_EQ(view->stillFailingLabel()->text(), text("storeLoadFailure.stillFailing"));

    // The details follow the error the latest retry stored.
    state.setError(Error::store(134080, QStringLiteral("Datei gesperrt")));
    // No button was pressed after the state changed, so the labels must be following the state
    // itself.
    EXPECT_TRUE(view->detailsLabel()->text().startsWith(QStringLiteral("Tallwick.Store 134080: Datei gesperrt")));
    EXPECT_EQ(view->causeLabel()->text(), QStringLiteral("Datei gesperrt"));

    retrySucceeds = true;
    view->retryButton()->click();
    EXPECT_FALSE(view->retryFailed());
    EXPECT_TRUE(view->stillFailingLabel()->isHidden());
}

TEST_F(StoreLoadFailureViewTest, BecomingActiveAgainRetriesOnceAndKeepsTheRedLine)
{
    view->retryButton()->click();
    // Exactly one retry so far also shows that the activation during setup did not trigger one.
    ASSERT_EQ(retries, 1);
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    // Activation changes may arrive through the event loop, so the test waits before it checks the
    // counter.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !view->isActiveWindow(); }));
    EXPECT_EQ(retries, 1) << "losing the focus retries nothing";
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->isActiveWindow(); }));
    // The count goes from 1 to 2: coming back starts a single retry, without a click.
    EXPECT_EQ(retries, 2);
    EXPECT_TRUE(view->retryFailed()) << "an automatic retry leaves the flag as it was";
}

TEST_F(StoreLoadFailureViewTest, CopyPutsTheCurrentDetailsOnTheClipboardEveryTime)
{
    EXPECT_EQ(view->copyButton()->text(), text("storeLoadFailure.copy"));
    view->copyButton()->click();
    // Leaving out the bundle makes the expected text use the default version information, as the
    // view does.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), StoreLoadFailureView::detailsText(state.error()));
    EXPECT_EQ(view->copyButton()->text(), text("storeLoadFailure.copied"));

    // Foreign text replaces the first copy, so the next check cannot pass on what was left in the
    // clipboard. The new error then shows that the details are read at the time of the click.
    QGuiApplication::clipboard()->setText(QStringLiteral("etwas anderes"));
    state.setError(Error::store(134080, QStringLiteral("Datei gesperrt")));
    view->copyButton()->click();
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Tallwick.Store 134080")));
    EXPECT_EQ(view->copyButton()->text(), text("storeLoadFailure.copied"));
}

TEST_F(StoreLoadFailureViewTest, ReportOpensASheetThatDoneCloses)
{
    EXPECT_EQ(view->reportButton()->text(), text("storeLoadFailure.report"));
    view->reportButton()->click();
    ASSERT_TRUE(view->showingReport());
    SheetDialog* sheet = view->reportSheet();
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_GE(sheet->minimumWidth(), 560);
    EXPECT_GE(sheet->minimumHeight(), 600);
    auto* done = sheet->findChild<QPushButton*>(QStringLiteral("storeLoadFailureReportDone"));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->text(), QStringLiteral("Fertig"));
    done->click();
    // The sheet may close only once events are processed, hence the wait.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !view->showingReport(); }));
    // Opening and closing the sheet must not count as returning to the window, and must not mark
    // the details as copied.
    EXPECT_EQ(retries, 0);
    EXPECT_FALSE(view->copied());
}

TEST(CorruptStoreTest, AFileThatIsNoStoreStaysByteIdenticalThroughLoadAndRetry)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    // Plain garbage, a damaged file that still carries the SQLite header, and another program's database.
    QByteArray damaged("SQLite format 3", 16);
    damaged.append(QByteArray(4080, '\xA5'));
    const QList<QByteArray> files { QByteArray(8192, '\x5A') + "Kein Datenbestand", damaged,
        foreignDatabase(dir.filePath(QStringLiteral("fremd.sqlite"))) };
    // The helper returns an empty array if the database could not be created or read, which would
    // turn this case into a test of an empty file.
    ASSERT_FALSE(files.last().isEmpty());
    for (const QByteArray& bytes : files) {
        const QString path = dir.filePath(QStringLiteral("Tallwick.sqlite"));
        writeFile(path, bytes);
        {
            // The inner scope destroys the view and then the controller before the bytes are
            // compared, so whatever closing the store does to the file is covered too.
            PersistenceController controller(false, path, &defaults);
            ASSERT_TRUE(controller.loadState()->error().has_value());
            EXPECT_FALSE(controller.retryLoadingStores());
            EXPECT_FALSE(controller.retryLoadingStores());
            EXPECT_TRUE(controller.loadState()->error().has_value());

            StoreLoadFailureView view(controller.loadState(), [&] { return controller.retryLoadingStores(); });
            // This is the third retry on the same file, now through the button, after two direct
            // calls.
            view.retryButton()->click();
            EXPECT_TRUE(view.retryFailed());
            EXPECT_FALSE(view.detailsLabel()->text().isEmpty());
        }
        EXPECT_EQ(readFile(path), bytes) << "the corrupt file is never overwritten";
        QFile::remove(path);
        // SQLite may leave these companion files beside a database. They must go before the next
        // round, which puts different content under the same name.
        QFile::remove(path + QStringLiteral("-wal"));
        QFile::remove(path + QStringLiteral("-shm"));
    }
}

TEST(CorruptStoreTest, ARetryAfterTheFileWasMovedAsideLoadsTheStore)
{
    QTemporaryDir dir;
    UserDefaults defaults(dir.filePath(QStringLiteral("defaults.ini")));
    const QString path = dir.filePath(QStringLiteral("Tallwick.sqlite"));
    const QByteArray garbage(4096, '\x13');
    writeFile(path, garbage);
    PersistenceController controller(false, path, &defaults);
    ASSERT_TRUE(controller.loadState()->error().has_value());
    StoreLoadFailureView view(controller.loadState(), [&] { return controller.retryLoadingStores(); });
    view.retryButton()->click();
    EXPECT_TRUE(view.retryFailed());

    // Renaming frees the store's path while keeping the damaged bytes, so the next retry finds no
    // file there and can start a new store.
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".beschaedigt")));
    // The same controller and view recover here, without being rebuilt: the flag drops and the
    // error is cleared.
    view.retryButton()->click();
    EXPECT_FALSE(view.retryFailed());
    EXPECT_FALSE(controller.loadState()->error().has_value());
    // The file moved aside must still hold its 4096 original bytes after the successful load.
    EXPECT_EQ(readFile(path + QStringLiteral(".beschaedigt")), garbage);
}
