// A window's receipt intake offscreen: the drop overlay and a dropped file that opens the capture
// sheet, a refused drop while locked, the failure report that leads into the batch path with its
// confirmation, badge and result, the review sheet with its steps and completion, the recognition
// card, the capture menu and the import dialogs. Pictures land in the build folder.
#include "../intake/IntakeTestClock.h"
#include "../ReceiptTestFiles.h"
#include "LayoutCheck.h"
#include "UnsavedChangesQuestion.h"

#include "receipts/views/ExpenseReviewFlow.h"
#include "receipts/views/ReceiptDropOverlay.h"
#include "receipts/views/ReceiptImportSources.h"
#include "receipts/views/ReceiptIntakeHost.h"
#include "receipts/views/ReceiptProgressBadge.h"
#include "expenses/editor_views/ReceiptRecognitionCard.h"

#include "app/logic/AppLockManager.h"
#include "expenses/editor_views/ExpenseCaptureFlow.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "receipts/intake/ReceiptRecognitionCardContent.h"
#include "store/LocalizedStrings.h"
#include "store/UserDefaults.h"
#include "ui/AppRatingPrompt.h"
#include "ui/RatingPromptWatcher.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernCheckBox.h"
#include "ui/views/SheetDialog.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/UnsavedChangesGuard.h"

#include "StoreTestSupport.h"
#include "TestSupport.h"
#include "UnsavedChangesQuestion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>
#include <QThreadPool>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using LoadResult = ReceiptFileLoader::LoadResult;

// Wraps the key lookup so that expectations compare against the localized string itself. Used for
// plain keys; texts with numbers go through LocalizedStrings::plural or format in the tests.
QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// Settles the layout first, since a grab taken earlier could show geometry that is not final. Both
// checks are EXPECTs, so a picture that can't be saved or a layout problem fails the test but lets
// the steps after it run. The folder is a string literal joined to the slash at compile time.
void picture(QWidget* widget, const QString& name)
{
    LayoutCheck::settle(widget);
    const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + name;
    EXPECT_TRUE(widget->grab().save(path)) << qPrintable(path);
    EXPECT_THAT(LayoutCheck::problems(widget), testing::IsEmpty()) << qPrintable(name);
}

// The window with the dialog drawn over its upper middle, as a window-modal alert appears.
void pictureWithDialog(QWidget* window, QWidget* dialog, const QString& name)
{
    LayoutCheck::settle(window);
    LayoutCheck::settle(dialog);
    // The dialog is a top-level window of its own and so isn't part of the window's grab; the two
    // pictures are put together by hand.
    QPixmap base = window->grab();
    const QPixmap over = dialog->grab();
    QPainter painter(&base);
    painter.fillRect(base.rect(), QColor(0, 0, 0, 40));
    // Centred across and 60 from the top: over a window 1100 wide, a dialog 400 wide is drawn at x
    // = (1100 - 400) / 2 = 350.
    painter.drawPixmap((base.width() - over.width()) / 2, 60, over);
    // The painter has to let go of the pixmap before it is saved.
    painter.end();
    const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + name;
    EXPECT_TRUE(base.save(path)) << qPrintable(path);
}

// The name is added to the bytes as a trailing PDF comment, so two files with the same page count
// still differ in content. The batch test relies on this: it marks one file of three as stored by
// its sha256, and equal bytes would make the other two count as stored as well.
PendingOriginal pdfFile(const QString& name, int pages = 1)
{
    QByteArray bytes = ReceiptTestFiles::pdf(pages);
    bytes.append("\n% " + name.toUtf8());
    return PendingOriginal::inMemory(bytes, name, QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
}

// A path load held until the test finishes it.
struct HeldLoad
{
    // What the inbox asked for, so that a test can check the paths without any of those files
    // existing.
    QStringList paths;
    // Calling this delivers the result to the inbox. Until then the load counts as running, which
    // is how a test can look at the reading badge.
    std::function<void(LoadResult)> finish;
};

// Replaces the slow or outside parts of the intake with ones the test drives: time comes from the
// clock, path loads wait in held, and batch creation waits in heldProgress and heldDone. Stored
// receipts are whatever digests a test puts into stored. The views, the state and the inbox are
// the real ones.
class ReceiptIntakeViewsTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        // Installed before any editor exists, as the capture sheet test expects the question about
        // unsaved input when it leaves the sheet.
        UnsavedChangesGuard::watchEditors();
        // The company every window works for. Its name is what the recognition identity carries,
        // which the import test checks, so changing it here means changing it there.
        main = view().insert<CompanyProfile>();
        main->setCompanyName(QStringLiteral("Muster Design"));
        main->setCountry(QStringLiteral("DE"));
        ASSERT_SAVED(view());
        // Delays run on the test clock, so a pause of 350 ms passes when a test advances the
        // clock, not by waiting.
        inbox.setScheduler([this](std::chrono::milliseconds delay, std::function<void()> action) {
            clock.schedule(delay, std::move(action));
        });
        inbox.setWindowOpener([] {});
        // Every path load is parked, in the order asked. The source kind and the callback before
        // finish are ignored, so a test sees just the paths and decides itself when and with what
        // the load ends.
        inbox.setPathLoader([this](const QStringList& paths, std::optional<ExpenseSourceKind>, std::function<void()>,
                                std::function<void(LoadResult)> finish) { held.push_back({ paths, std::move(finish) }); });
    }
    // The order matters: dialogs and menus are closed first, then the windows go, then running
    // pool work is waited for and what it posted is delivered. All of that happens while the
    // fixture and the store still exist, because late results may reach objects that use them.
    void TearDown() override
    {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog*>(top) || qobject_cast<QMenu*>(top))
                top->close();
        }
        windows.clear();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        StoreTest::TearDown();
    }

    // The setting is written before the manager is made, so that it starts in the wanted state.
    // The manager is given the fixture's settings object by reference, which therefore has to
    // outlive it.
    std::unique_ptr<AppLockManager> makeLock(bool locked)
    {
        lockDefaults->setValue(QStringLiteral("appLock.enabled"), locked);
        return std::make_unique<AppLockManager>(*lockDefaults, [] { return nullptr; }, [] { return QDateTime(); });
    }
    ExpenseEditorView::Environment environment()
    {
        ExpenseEditorView::Environment made;
        made.currentProfile = main;
        // As in the app: an editor without an original offers to choose a file or a photo.
        made.openImportSource = [this](ReceiptImportSource source, QWidget*, ReceiptImportTarget::Single) {
            // The choice is recorded and no dialog opens, so a click on one of the editor's import
            // buttons can be checked through openedSources.
            openedSources.append(source);
        };
        return made;
    }
    // A window whose content wears an intake host.
    ReceiptIntakeHost* window(AppLockManager& lock)
    {
        // Owned here until the end of the method, then handed to windows, which keeps it until
        // TearDown. Layout, content and host hang below it and are deleted with it.
        auto top = std::make_unique<QWidget>();
        top->setWindowTitle(QStringLiteral("Quorvel"));
        auto* layout = new QVBoxLayout(top.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        // Besides filling the picture, this label is the child from which the overlay test looks
        // up the window's receiver ID.
        auto* heading = new QLabel(QStringLiteral("Ausgaben"));
        QFont font = heading->font();
        font.setPointSize(20);
        font.setBold(true);
        heading->setFont(font);
        column->addWidget(heading);
        column->addStretch(1);
        layout->addWidget(content);
        // The first three are references to what the host works with; the six empty services are
        // filled in below, before the host is made.
        ReceiptIntakeHost::Services services { inbox, lock, view(), {}, {}, {}, {}, {}, {} };
        services.identity = [this] { return ReceiptRecognition::ownIdentity(main, { main }); };
        // Builds the content of the capture sheet around the dropped file. The close callback is
        // moved into the flow's inputs, so that closing the flow is what ends the sheet. The view
        // of a finished expense is a plain label, as no test here looks at it.
        services.captureFlow = [this](const PendingOriginal& file, std::function<void()> close) -> QWidget* {
            ExpenseCaptureFlow::Inputs inputs;
            inputs.incomingFile = file;
            inputs.isInSheet = true;
            inputs.onClose = std::move(close);
            return new ExpenseCaptureFlow(view(), environment(),
                [](Expense&, std::function<void()>) -> QWidget* { return new QLabel(QStringLiteral("Ausgabe")); },
                std::move(inputs));
        };
        // The editor comes with the fixture's environment, so its import buttons end up in
        // openedSources too.
        services.reviewEditor = [this](ExpenseEditorView::Inputs inputs) {
            return new ExpenseEditorView(view(), environment(), std::move(inputs));
        };
        // Answers with those of the asked digests that are in stored. With stored left empty, no
        // file counts as known, and a batch starts without a confirmation.
        services.storedDigests = [this](const QSet<QString>& digests) { return digests & stored; };
        // Nothing is created here: the files are noted and both callbacks kept. A test may call
        // heldProgress or heldDone once creations has an entry; before that they are empty
        // functions, and calling one would throw.
        services.createExpenses = [this](const QList<PendingOriginal>& files, auto progress, auto done) {
            creations.append(files);
            heldProgress = progress;
            heldDone = done;
        };
        // The same clock as the inbox, so one advance moves both.
        services.scheduler = [this](std::chrono::milliseconds delay, std::function<void()> action) {
            clock.schedule(delay, std::move(action));
        };
        auto* host = new ReceiptIntakeHost(content, std::move(services));
        top->resize(1100, 760);
        top->show();
        // Activation makes this window the inbox's active receiver, which the overlay test checks
        // and the open panel needs to find its window.
        QApplication::setActiveWindow(top.get());
        TestSupport::waitUntil([&top] { return top->isVisible(); });
        windows.push_back(std::move(top));
        clock.advance();
        return host;
    }
    // Relies on window() making the content the host's parent.
    static QWidget* content(ReceiptIntakeHost* host) { return qobject_cast<QWidget*>(host->parent()); }
    // The expenses the creation makes for the files, saved, with their IDs.
    ReceiptIntakeState::BatchOutcome create(const QList<PendingOriginal>& files)
    {
        ReceiptIntakeState::BatchOutcome outcome;
        QList<Expense*> made;
        for (const PendingOriginal& file : files) {
            Expense* expense = Expense::create(QStringLiteral("pdf"), main, view());
            // The part of the name before the first dot becomes the seller: "Bahnticket.pdf" gives
            // "Bahnticket".
            expense->setSellerName(file.fileName.section(QLatin1Char('.'), 0, 0));
            made.append(expense);
        }
        EXPECT_TRUE(view().saveIfChanged().ok());
        for (Expense* expense : made)
            outcome.expenseIDs.append(expense->objectID());
        return outcome;
    }
    // Looks a button up by its object name, not its caption, so the tests don't depend on the
    // language. A missing alert gives null as well, which lets an ASSERT_NE report it instead of a
    // crash.
    static QPushButton* button(QMessageBox* alert, const char* name)
    {
        return alert ? alert->findChild<QPushButton*>(QString::fromUtf8(name)) : nullptr;
    }

    CompanyProfile* main = nullptr;
    // Initialised from the base class's folder, which exists by then because the base is
    // constructed first.
    std::unique_ptr<UserDefaults> lockDefaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("lock.ini")));
    ReceiptInbox inbox;
    IntakeTestClock clock;
    std::vector<HeldLoad> held;
    QSet<QString> stored;
    QList<QList<PendingOriginal>> creations;
    QList<ReceiptImportSource> openedSources;
    std::function<void(qint64)> heldProgress;
    std::function<void(ReceiptIntakeState::BatchOutcome)> heldDone;
    // Declared last, so that windows would be destroyed before the inbox and the clock their hosts
    // refer to, even without the clearing in TearDown.
    std::vector<std::unique_ptr<QWidget>> windows;
};

} // namespace

// Follows one file all the way: drag, drop, held load, capture sheet, the question on leaving, and
// closing. Each stage depends on the one before, which is why the later ones use ASSERT where a
// null pointer would follow.
TEST_F(ReceiptIntakeViewsTest, ADraggedFileShowsTheOverlayAndItsDropOpensTheCaptureSheet)
{
    auto lock = makeLock(false);
    ReceiptIntakeHost* host = window(*lock);
    QWidget* target = content(host);
    // A child deep in the content has to resolve to the same receiver as its window, so that a
    // file taken in by any view there comes back to this window.
    EXPECT_EQ(ReceiptIntakeHost::receiverID(target->findChild<QLabel*>()), host->state().receiverID());
    EXPECT_EQ(inbox.activeReceiver(), host->state().receiverID());

    // Shared by the enter and the drop event, which keep just a pointer to it. The path need not
    // exist, as the load is held.
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/Tankbeleg.pdf")) });
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_TRUE(host->overlay()->isVisible());
    EXPECT_EQ(host->overlay()->titleLabel()->text(), QStringLiteral("Beleg hier ablegen"));
    picture(target->window(), QStringLiteral("receipt-intake-overlay.png"));

    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The overlay fades out over a fifth of a second, which takes longer on a busy machine.
    TestSupport::waitUntil([&] { return !host->overlay()->isVisible() && !held.empty(); }, 15000);
    EXPECT_FALSE(host->overlay()->isVisible());
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].paths, QStringList { QStringLiteral("/tmp/Tankbeleg.pdf") });
    EXPECT_EQ(host->badge()->text(), QStringLiteral("Dateien werden gelesen …"));

    // One file and no failures leads straight to the capture sheet. The result arrives through
    // posted events and then through the clock, so both are driven before looking.
    held[0].finish({ { pdfFile(QStringLiteral("Tankbeleg.pdf")) }, {} });
    QCoreApplication::sendPostedEvents();
    clock.advance();
    ASSERT_NE(host->sheet(), nullptr);
    EXPECT_TRUE(host->sheet()->isVisible());
    // The sheet must not simply go away on Escape; the loop below shows that it asks instead.
    EXPECT_TRUE(host->sheet()->isInteractiveDismissDisabled());
    EXPECT_GE(host->sheet()->minimumWidth(), 960);
    auto* flow = host->sheet()->findChild<ExpenseCaptureFlow*>();
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(flow->editor(), nullptr);
    EXPECT_FALSE(host->badge()->isVisible());

    // The file and what was read from it are not saved yet: Escape and the close box ask first,
    // and keeping the input keeps the sheet.
    for (const auto way : { UnsavedChangesQuestion::Way::escape, UnsavedChangesQuestion::Way::closeButton }) {
        SCOPED_TRACE(UnsavedChangesQuestion::name(way));
        UnsavedChangesQuestion::leave(host->sheet(), way);
        QMessageBox* question = UnsavedChangesQuestion::shown(flow->editor());
        ASSERT_NE(question, nullptr) << "the read receipt was thrown away without asking";
        // The reject role keeps the input. The question has to be gone before the next round, or
        // that round would find the old one.
        UnsavedChangesQuestion::answer(question, QMessageBox::RejectRole);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !UnsavedChangesQuestion::isOpen(); }));
        EXPECT_TRUE(host->sheet() && host->sheet()->isVisible());
    }
    // Closing through the flow ends the sheet without an answer being given, unlike the two ways
    // above, and leaves the state free for the next file.
    flow->close();
    TestSupport::waitUntil([&] { return host->sheet() == nullptr; }, 15000);
    EXPECT_EQ(host->sheet(), nullptr);
    EXPECT_FALSE(host->state().isBusy());
}

// Checks two separate reasons for a refusal, the lock and the block, each with nothing else in the
// way.
TEST_F(ReceiptIntakeViewsTest, WhileLockedOrBlockedADropIsRefusedWithoutOverlay)
{
    auto lock = makeLock(true);
    ASSERT_TRUE(lock->isLocked());
    ReceiptIntakeHost* host = window(*lock);
    QWidget* target = content(host);
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(QStringLiteral("/tmp/Tankbeleg.pdf")) });
    QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_FALSE(host->overlay()->isVisible());
    // Sent although the enter event was refused. Normally no drop follows a refused enter, so this
    // shows that the drop handler checks the lock itself and starts no load.
    QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_TRUE(held.empty());
    EXPECT_EQ(inbox.loadingCount(), 0);

    // Unlocked first, so that the second refusal can come from the block alone.
    host->state().setLocked(false);
    host->setBlocked(true);
    QDragEnterEvent again(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &again);
    EXPECT_FALSE(again.isAccepted()) << "a blocked window refuses as well";
    EXPECT_FALSE(host->overlay()->isVisible());
}

// Walks the chain of dialogs from a mixed delivery: report of the failed file, confirmation
// because one file is stored, badge, result, review. At most one of them is shown at a time, and
// the next often waits for a pause on the clock.
TEST_F(ReceiptIntakeViewsTest, AReportLeadsIntoTheBatchWhoseResultOpensTheReview)
{
    auto lock = makeLock(false);
    ReceiptIntakeHost* host = window(*lock);
    QWidget* top = content(host)->window();
    const QList<PendingOriginal> files { pdfFile(QStringLiteral("Bürobedarf Sommer.pdf")),
        pdfFile(QStringLiteral("Tankstelle Nord.pdf")), pdfFile(QStringLiteral("Bahnticket.pdf")) };
    // Marks the middle file as stored, so the numbers below are 3 files, 1 stored, 2 new. Taking
    // the middle one also shows that the order of the rest is kept.
    stored = { files[1].sha256 };
    const LoadResult loaded { files, { ReceiptLoadFailure::make(QStringLiteral("Scan kaputt.pdf"), ReceiptLoadError::Kind::unreadable) } };
    // This load finishes at once instead of being held. It is addressed to the window by its
    // receiver ID, just as a drop on it would be.
    inbox.receive([loaded](std::function<void(LoadResult)> finish) { finish(loaded); }, ReceiptOrigin::drop,
        host->state().receiverID());
    QCoreApplication::sendPostedEvents();
    clock.advance();

    QMessageBox* report = host->alert();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->objectName(), QStringLiteral("failureReport"));
    EXPECT_EQ(report->text(), QStringLiteral("Datei nicht übernommen"));
    EXPECT_TRUE(report->informativeText().startsWith(QStringLiteral("Scan kaputt.pdf: ")));
    EXPECT_EQ(report->windowModality(), Qt::WindowModal);
    pictureWithDialog(top, report, QStringLiteral("receipt-intake-report.png"));
    report->buttons().first()->click();
    TestSupport::deliverQueued();
    EXPECT_EQ(host->alert(), nullptr);
    // The confirmation follows the report after a pause; without this step there would be no alert
    // to find yet.
    clock.advance(350ms);

    QMessageBox* confirmation = host->alert();
    ASSERT_NE(confirmation, nullptr);
    EXPECT_EQ(confirmation->text(), LocalizedStrings::plural(QStringLiteral("receipt.batch.oneStored %lld"), 3));
    ASSERT_NE(button(confirmation, "onlyNew"), nullptr);
    EXPECT_EQ(button(confirmation, "onlyNew")->text(), LocalizedStrings::plural(QStringLiteral("receipt.batch.onlyNew %lld"), 2));
    pictureWithDialog(top, confirmation, QStringLiteral("receipt-intake-confirmation.png"));
    button(confirmation, "onlyNew")->click();
    TestSupport::waitUntil([&] { return creations.size() == 1; });
    ASSERT_EQ(creations.size(), 1);
    // The stored file is left out and the others keep their order, so the creation gets the first
    // and the third.
    EXPECT_EQ(creations.first(), (QList<PendingOriginal> { files[0], files[2] }));

    // Reports one finished file of the two being created, which the badge shows as 1 of 2.
    heldProgress(1);
    EXPECT_TRUE(host->badge()->isVisible());
    EXPECT_EQ(host->badge()->text(),
        LocalizedStrings::format(QStringLiteral("receipt.progress.importing %lld %lld"), { 1, 2 }));
    picture(top, QStringLiteral("receipt-intake-badge.png"));
    heldDone(create(creations.first()));
    TestSupport::deliverQueued();
    EXPECT_FALSE(host->badge()->isVisible());

    QMessageBox* result = host->alert();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->text(), LocalizedStrings::plural(QStringLiteral("receipt.batch.created %lld"), 2));
    // Two sentences joined by a space: the receipts that wait for review, and the one stored file
    // that was skipped.
    EXPECT_EQ(result->informativeText(), text("receipt.batch.toReview") + QLatin1Char(' ') + text("receipt.batch.skipped.one"));
    EXPECT_NE(qobject_cast<HouseAlert*>(result), nullptr);
    // Qt gives the message label of a QMessageBox this object name; there is no public accessor
    // for it.
    auto* headline = result->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(headline, nullptr);
    EXPECT_GE(headline->font().weight(), QFont::DemiBold) << "the house alert's headline stays semibold";
    pictureWithDialog(top, result, QStringLiteral("receipt-intake-result.png"));
    ASSERT_NE(button(result, "reviewNow"), nullptr);
    button(result, "reviewNow")->click();
    TestSupport::deliverQueued();
    // Checked before the clock moves: the alert must be gone and the pause over before the sheet
    // comes up. The next line lets the 350 ms pass.
    EXPECT_EQ(host->sheet(), nullptr) << "the review waits for the pause";
    clock.advance(350ms);
    ASSERT_NE(host->sheet(), nullptr);
    auto* flow = host->sheet()->findChild<ExpenseReviewFlow*>();
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(flow->editor(), nullptr);
    auto* position = flow->editor()->findChild<StyledLabel*>(QStringLiteral("reviewPosition"));
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->text(), QStringLiteral("Beleg 1 von 2"));
    auto* chooseFile = flow->editor()->findChild<QAbstractButton*>(QStringLiteral("chooseFile"));
    auto* choosePhoto = flow->editor()->findChild<QAbstractButton*>(QStringLiteral("choosePhoto"));
    ASSERT_NE(chooseFile, nullptr) << "a receipt without its original offers to add one";
    ASSERT_NE(choosePhoto, nullptr);
    EXPECT_TRUE(chooseFile->isVisible());
    EXPECT_TRUE(choosePhoto->isVisible());
    picture(host->sheet(), QStringLiteral("receipt-review-step.png"));
    // The same step is drawn at the smallest size and at a tall one, since the layout check in
    // picture() can pass at one size and fail at another. The ideal size is set again before the
    // test goes on.
    host->sheet()->resize(ReceiptIntakeHost::sheetMinimumSize);
    picture(host->sheet(), QStringLiteral("receipt-review-step-minimum.png"));
    host->sheet()->resize(1100, 1150);
    picture(host->sheet(), QStringLiteral("receipt-review-step-tall.png"));
    host->sheet()->resize(ReceiptIntakeHost::sheetIdealSize);
    QTest::mouseClick(choosePhoto, Qt::LeftButton);
    // Exactly one source was asked for, the photos, and the editor is still open behind it.
    EXPECT_EQ(openedSources, QList<ReceiptImportSource> { ReceiptImportSource::photos });

    flow->editor()->skipReview();
    TestSupport::deliverQueued();
    // Skipping replaces the editor with the one for the second expense, so the pointer has to be
    // fetched again; one kept from before the skip must not be used.
    ASSERT_NE(flow->editor(), nullptr);
    // The last of the two, so the completion appears instead of another editor.
    flow->editor()->discardReview();
    TestSupport::waitUntil([&] { return flow->completion() != nullptr; });
    ASSERT_NE(flow->completion(), nullptr);
    ASSERT_NE(flow->summaryLabel(), nullptr);
    // One skipped and one discarded add up to the two created. The counts are joined in this order
    // with a middle dot.
    EXPECT_EQ(flow->summaryLabel()->text(),
        LocalizedStrings::plural(QStringLiteral("expense.review.skipped %lld"), 1, { 1 }) + QStringLiteral(" · ")
            + LocalizedStrings::plural(QStringLiteral("expense.review.discarded %lld"), 1, { 1 }));
    EXPECT_NE(flow->completion()->findChild<QWidget*>(QStringLiteral("skippedHint")), nullptr);
    picture(host->sheet(), QStringLiteral("receipt-review-done.png"));
    QTest::mouseClick(flow->completion()->findChild<QAbstractButton*>(QStringLiteral("closeReview")), Qt::LeftButton);
    TestSupport::deliverQueued();
    EXPECT_EQ(host->sheet(), nullptr);
    EXPECT_FALSE(host->state().isBusy());
}

// Uses the flow on its own, without a host. Three expenses are made so that two are still open
// when the first editor is cancelled; the flow must neither go on to them nor show its completion.
TEST_F(ReceiptIntakeViewsTest, CancellingTheEditorEndsTheReviewAtOnce)
{
    QList<Expense*> made;
    for (int i = 0; i < 3; ++i) {
        made.append(Expense::create(QStringLiteral("pdf"), main, view()));
        made.last()->setSellerName(QStringLiteral("Lieferant %1").arg(i + 1));
    }
    ASSERT_SAVED(view());
    QList<ObjectID> ids;
    for (Expense* expense : made)
        ids.append(expense->objectID());
    int closes = 0;
    auto* flow = new ExpenseReviewFlow(view(), ids, {},
        [this](ExpenseEditorView::Inputs inputs) { return new ExpenseEditorView(view(), environment(), std::move(inputs)); },
        [&closes] { ++closes; });
    auto top = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(top.get());
    layout->addWidget(flow);
    top->resize(1100, 780);
    top->show();
    TestSupport::deliverQueued();
    ASSERT_NE(flow->editor(), nullptr);
    flow->editor()->cancel();
    TestSupport::deliverQueued();
    // Exactly one call: a second one would tell the owner to close twice.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(flow->completion(), nullptr) << "no completion screen after a cancel";
}

TEST_F(ReceiptIntakeViewsTest, EachReviewedEditorGetsWhatTheIntakeReadFromItsFile)
{
    QList<Expense*> made;
    for (int i = 0; i < 2; ++i)
        made.append(Expense::create(QStringLiteral("image"), main, view()));
    ASSERT_SAVED(view());
    const QList<ObjectID> ids { made.at(0)->objectID(), made.at(1)->objectID() };
    // Goes with the IDs by position: the first expense has a draft saying that nothing was read,
    // the second has none. These are two different cases, and the editor must be able to tell them
    // apart.
    const QList<std::optional<ReceiptRecognitionDraft>> read { ReceiptRecognitionDraft::nothingRead(ReceiptTextSource::ocr),
        std::nullopt };
    QList<std::optional<ReceiptRecognitionDraft>> handed;
    std::optional<ExpenseReviewContext> review;
    auto* flow = new ExpenseReviewFlow(view(), ids, read,
        [&](ExpenseEditorView::Inputs inputs) {
            // Both copies have to be taken before the inputs are moved into the editor below.
            handed.append(inputs.recognition);
            review = inputs.review;
            return new ExpenseEditorView(view(), environment(), std::move(inputs));
        },
        {});
    auto top = std::make_unique<QWidget>();
    (new QVBoxLayout(top.get()))->addWidget(flow);
    // One editor so far, made with the flow itself: the next is built when the review moves on,
    // not in advance.
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first(), read.first()) << "the first expense's editor shows that no text was read";
    ASSERT_TRUE(review);
    // Calls the context's own callback, as the editor does on a skip, without going through its
    // buttons.
    review->onSkip();
    TestSupport::deliverQueued();
    ASSERT_EQ(handed.size(), 2);
    EXPECT_FALSE(handed.last()) << "nothing known of the second: its editor reads the file itself";
}

// Shows the same draft in two cards, before and after it was applied, and checks what differs: the
// tint, the apply button, the changed marks and the status text.
TEST_F(ReceiptIntakeViewsTest, TheRecognitionCardAppliedAndNotApplied)
{
    ReceiptRecognitionDraft draft;
    draft.sellerName = QStringLiteral("Bürobedarf Sommer GmbH");
    draft.number = QStringLiteral("R-2026-118");
    draft.invoiceDate = Date::fromDateTime(QDateTime(QDate(2026, 3, 5), QTime(12, 0)));
    draft.currencyCode = QStringLiteral("EUR");
    draft.gross = Murello::Decimal::parse(QStringLiteral("126.90"));
    // The amounts fit together: net 100.00 + 7.38 = 107.38, tax 19.00 + 0.52 = 19.52, and both
    // give the gross of 126.90. Keep that when changing a number, as the next line claims it.
    draft.vatLines = { DraftVATLine { .rate = 0.19, .netCents = 10000, .vatCents = 1900 }, DraftVATLine { .rate = 0.07, .netCents = 738, .vatCents = 52 } };
    draft.amountsAreConsistent = true;
    // Written in lower case and without spaces on purpose; the chip is expected to show it in
    // capitals and in groups of four.
    draft.iban = QStringLiteral("de89370400440532013000");
    // Seller and amounts have a place in the receipt to point to, the number has none. The clicks
    // further down depend on this difference.
    draft.evidence[ReceiptRecognitionDraft::Field::seller] = { Murello::ReceiptEvidence {} };
    draft.evidence[ReceiptRecognitionDraft::Field::amounts] = { Murello::ReceiptEvidence {} };

    QList<ReceiptRecognitionDraft::Field> shown;
    int applies = 0;
    bool createsOnSave = false;
    ReceiptRecognitionCard::Inputs inputs;
    inputs.draft = draft;
    inputs.newSupplierName = QStringLiteral("Bürobedarf Sommer GmbH");
    inputs.createsSupplierOnSave = [&createsOnSave] { return createsOnSave; };
    inputs.setCreatesSupplierOnSave = [&createsOnSave](bool on) { createsOnSave = on; };
    int changedAsked = 0;
    // Counts how often it is asked, to show that a card not yet applied doesn't ask at all. Of the
    // fields, the amounts alone count as changed.
    inputs.isChanged = [&changedAsked](ReceiptRecognitionDraft::Field field) {
        ++changedAsked;
        return field == ReceiptRecognitionDraft::Field::amounts;
    };
    inputs.onShow = [&shown](ReceiptRecognitionDraft::Field field) { shown.append(field); };
    inputs.onApply = [&applies] { ++applies; };
    int created = 0;
    inputs.onCreateSupplier = [&created] { ++created; };

    const auto showCard = [this](ReceiptRecognitionCard* card) {
        auto top = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(top.get());
        layout->addWidget(card);
        layout->addStretch(1);
        top->resize(620, 320);
        top->show();
        TestSupport::deliverQueued();
        // The window is handed to the fixture, so the card lives on after this lambda and can be
        // clicked and drawn.
        windows.push_back(std::move(top));
    };
    auto* notApplied = new ReceiptRecognitionCard(inputs);
    showCard(notApplied);
    EXPECT_EQ(changedAsked, 0) << "before applying nothing counts as changed";
    EXPECT_EQ(notApplied->tint(), DesignTokens::accent());
    ASSERT_NE(notApplied->applyButton(), nullptr);
    QTest::mouseClick(notApplied->applyButton(), Qt::LeftButton);
    EXPECT_EQ(applies, 1);
    QAbstractButton* seller = notApplied->chip(ReceiptRecognitionDraft::Field::seller);
    ASSERT_NE(seller, nullptr);
    QTest::mouseClick(seller, Qt::LeftButton);
    EXPECT_EQ(shown, QList<ReceiptRecognitionDraft::Field> { ReceiptRecognitionDraft::Field::seller });
    QTest::mouseClick(notApplied->chip(ReceiptRecognitionDraft::Field::number), Qt::LeftButton);
    // Still one entry, from the seller: the click on the number added nothing.
    EXPECT_EQ(shown.size(), 1) << "no evidence, no click";
    EXPECT_EQ(notApplied->chip(ReceiptRecognitionDraft::Field::number)->findChild<QWidget*>(QStringLiteral("evidenceMark")), nullptr);
    EXPECT_NE(seller->findChild<QWidget*>(QStringLiteral("evidenceMark")), nullptr);
    EXPECT_EQ(notApplied->chip(ReceiptRecognitionDraft::Field::iban)->accessibleName(), QStringLiteral("IBAN: DE89 3704 0044 0532 0130 00"));
    // "Jetzt anlegen" is a button of the house in the style of the secondary actions.
    auto* createNow = notApplied->findChild<QPushButton*>(QStringLiteral("createSupplierNow"));
    ASSERT_NE(createNow, nullptr);
    EXPECT_EQ(createNow->styleSheet(), ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    QTest::mouseClick(createNow, Qt::LeftButton);
    EXPECT_EQ(created, 1);
    picture(notApplied->window(), QStringLiteral("receipt-recognition-card.png"));
    // Creating the supplier on saving is chosen with the forms' check box, by its title as well.
    auto* onSave = qobject_cast<ModernCheckBox*>(notApplied->findChild<QWidget*>(QStringLiteral("createsSupplierOnSave")));
    ASSERT_NE(onSave, nullptr);
    EXPECT_FALSE(onSave->isChecked());
    // Clicks 4 pixels from the right edge, at half height, which is on the title and not on the
    // box at the left.
    QTest::mouseClick(onSave, Qt::LeftButton, {}, QPoint(onSave->width() - 4, onSave->height() / 2));
    EXPECT_TRUE(createsOnSave);
    picture(notApplied->window(), QStringLiteral("receipt-recognition-card-create-on-save.png"));

    // From here on the card stands for values already taken into the form, with the tax lines
    // worked out rather than read.
    inputs.isApplied = true;
    inputs.draft.vatLinesAreDerived = true;
    auto* applied = new ReceiptRecognitionCard(inputs);
    showCard(applied);
    EXPECT_GT(changedAsked, 0);
    EXPECT_EQ(applied->applyButton(), nullptr);
    EXPECT_EQ(applied->tint(), DesignTokens::orange());
    // The mark follows the isChanged answer for each field: the amounts have it, the seller
    // doesn't.
    EXPECT_NE(applied->chip(ReceiptRecognitionDraft::Field::amounts)->findChild<QWidget*>(QStringLiteral("changedMark")), nullptr);
    EXPECT_EQ(applied->chip(ReceiptRecognitionDraft::Field::seller)->findChild<QWidget*>(QStringLiteral("changedMark")), nullptr);
    EXPECT_TRUE(applied->statusLabel()->text().contains(text("expense.recognition.derivedVAT")));
    picture(applied->window(), QStringLiteral("receipt-recognition-card-applied.png"));
}

// Checks how the dialogs attach to a free window and to one that already shows a sheet, then
// passes chosen paths on for both kinds of target: the inbox and a single screen.
TEST_F(ReceiptIntakeViewsTest, ImportDialogsAttachToTheirWindowAndFeedTheInbox)
{
    auto lock = makeLock(false);
    ReceiptIntakeHost* host = window(*lock);
    QWidget* top = content(host)->window();
    const ReceiptImportTarget toInbox { ReceiptImportTarget::Inbox { host->state().receiverID() } };
    QFileDialog* files = ReceiptImportSources::open(ReceiptImportSource::files, content(host), toInbox, inbox);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->windowModality(), Qt::WindowModal);
    EXPECT_EQ(files->parentWidget(), top);
    EXPECT_EQ(files->fileMode(), QFileDialog::ExistingFiles);
    // Closed before the next one opens, as an open dialog on the window changes how another
    // attaches.
    files->reject();
    QFileDialog* photos = ReceiptImportSources::open(ReceiptImportSource::photos, content(host), toInbox, inbox);
    ASSERT_NE(photos, nullptr);
    EXPECT_TRUE(photos->nameFilters().join(QString()).contains(QStringLiteral("*.jpg")));
    EXPECT_FALSE(photos->nameFilters().join(QString()).contains(QStringLiteral("*.pdf")));
    photos->reject();
    // The scanner has no dialog here, so a caller has to be ready for null.
    EXPECT_EQ(ReceiptImportSources::open(ReceiptImportSource::scanner, content(host), toInbox, inbox), nullptr);
    // Occupies the window, so the next file dialog can't be attached to it and comes up without a
    // parent, modal for the whole application.
    auto* sheet = new SheetDialog(top);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->present();
    TestSupport::deliverQueued();
    QFileDialog* overSheet = ReceiptImportSources::open(ReceiptImportSource::files, content(host), toInbox, inbox);
    EXPECT_EQ(overSheet->windowModality(), Qt::ApplicationModal) << "the window already shows a dialog";
    EXPECT_EQ(overSheet->parentWidget(), nullptr);
    overSheet->reject();
    sheet->reject();
    TestSupport::deliverQueued();
    EXPECT_EQ(ReceiptImportSources::fromRawValue(QStringLiteral("photos")), ReceiptImportSource::photos);
    // A name that matches no source gives no value, not some default source.
    EXPECT_EQ(ReceiptImportSources::fromRawValue(QStringLiteral("kamera")), std::nullopt);

    // Passes the paths on directly, as if they had been picked in the dialog. Both go into one
    // load, so they come back together as one batch instead of two single files.
    ReceiptImportSources::chosen(ReceiptImportSource::files, { QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.pdf") },
        toInbox, inbox, ReceiptIntakeHost::reading(content(host)));
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].paths.size(), 2);
    held[0].finish({ { pdfFile(QStringLiteral("a.pdf")), pdfFile(QStringLiteral("b.pdf")) }, {} });
    QCoreApplication::sendPostedEvents();
    clock.advance();
    EXPECT_EQ(creations.size(), 1) << "the files came back to this window as a batch";

    // The single target loads one file for one screen and reports it.
    QTemporaryDir dir;
    const QString pdfPath = dir.filePath(QStringLiteral("Rechnung.pdf"));
    {
        QFile out(pdfPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(ReceiptTestFiles::pdf());
    }
    QList<bool> loading;
    std::optional<std::variant<PendingOriginal, ReceiptLoadFailure>> result;
    // The first callback is told when loading starts and ends, the second gets either the file or
    // the failure.
    ReceiptImportTarget single { ReceiptImportTarget::Single {
        [&loading](bool on) { loading.append(on); },
        [&result](const std::variant<PendingOriginal, ReceiptLoadFailure>& got) { result = got; }, std::nullopt } };
    const ReceiptFileLoader::Reading reading = ReceiptIntakeHost::reading(content(host));
    EXPECT_TRUE(reading.identity.names.contains(QStringLiteral("Muster Design"))) << "read for the window's company";
    // Two paths for a target that takes one: the first is used, and the missing second one causes
    // no failure.
    ReceiptImportSources::chosen(
        ReceiptImportSource::files, { pdfPath, dir.filePath(QStringLiteral("fehlt.pdf")) }, single, inbox, reading);
    // Loading is reported before the call returns, while the result comes later. When it has
    // arrived, the end of loading has been reported too.
    EXPECT_EQ(loading, QList<bool> { true });
    ASSERT_TRUE(TestSupport::waitUntil([&result] { return result.has_value(); }));
    EXPECT_EQ(loading, (QList<bool> { true, false }));
    ASSERT_TRUE(std::holds_alternative<PendingOriginal>(*result));
    EXPECT_EQ(std::get<PendingOriginal>(*result).fileName, QStringLiteral("Rechnung.pdf"));
}

TEST_F(ReceiptIntakeViewsTest, TheMenuOpenDialogIsASheetUnlessTheWindowShowsOne)
{
    auto lock = makeLock(false);
    ReceiptIntakeHost* host = window(*lock);
    QWidget* top = content(host)->window();
    QApplication::setActiveWindow(top);
    // The open panel is given no window, just the inbox, so it has to find the active one. The
    // test can't go on before this window is it.
    ASSERT_TRUE(TestSupport::waitUntil([top] { return QApplication::activeWindow() == top; }));
    QFileDialog* panel = ReceiptImportSources::presentOpenPanel(inbox);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->windowModality(), Qt::WindowModal);
    EXPECT_EQ(panel->parentWidget(), top);
    // Emits the dialog's signal in place of a choice by the user; one load must start from it.
    Q_EMIT panel->filesSelected({ QStringLiteral("/tmp/Beleg.pdf") });
    ASSERT_EQ(held.size(), 1u);
    panel->reject();
    TestSupport::deliverQueued();

    auto* sheet = new SheetDialog(top);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->present();
    TestSupport::deliverQueued();
    // The sheet may have taken the activation, so the window is made active again before the
    // second panel is asked for.
    QApplication::setActiveWindow(top);
    QFileDialog* modal = ReceiptImportSources::presentOpenPanel(inbox);
    ASSERT_NE(modal, nullptr);
    EXPECT_EQ(modal->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(modal->parentWidget(), nullptr);
    modal->reject();
    sheet->reject();
}

TEST_F(ReceiptIntakeViewsTest, ARatingRequestWaitsUntilTheWindowShowsNothingOfTheIntake)
{
    auto lock = makeLock(false);
    ReceiptIntakeHost* host = window(*lock);
    ReceiptIntakeState& state = host->state();
    ReceiptDelivery refused;
    // A delivery with a count of refused files and no file at all; it is enough to bring up the
    // report, which keeps the window busy.
    refused.rejectedCount = 101;
    state.take(refused);
    ASSERT_NE(host->alert(), nullptr);
    AppRatingPrompt::shared().setRequest(AppRatingPrompt::Request { QUuid::createUuid(), state.receiverID() });
    // Past the window's second look at the request, both while the report is shown.
    TestSupport::waitPastTimersOf(2 * RatingPromptWatcher::busyRetryMs);
    EXPECT_TRUE(AppRatingPrompt::shared().request().has_value()) << "the report is shown, the request waits";
    host->alert()->buttons().first()->click();
    // The prompt is shared by the whole process, so taking the request here also means none is
    // left over for a later test.
    EXPECT_TRUE(TestSupport::waitUntil([] { return !AppRatingPrompt::shared().request().has_value(); }, 3000))
        << "taken once the window is free";
}

TEST_F(ReceiptIntakeViewsTest, AWindowBroughtForwardIsRestoredFromMinimised)
{
    auto lock = makeLock(false);
    ReceiptIntakeHost* host = window(*lock);
    QWidget* top = content(host)->window();
    top->showMinimized();
    TestSupport::waitUntil([&] { return top->isMinimized(); });
    ASSERT_TRUE(top->isMinimized());
    // The wait before this makes sure that the window really is minimised; otherwise the checks
    // below would hold without bringForward doing anything.
    host->bringForward();
    TestSupport::waitUntil([&] { return !top->isMinimized(); });
    EXPECT_FALSE(top->isMinimized());
    EXPECT_TRUE(top->isVisible());
}

TEST_F(ReceiptIntakeViewsTest, DroppedPictureDataIsReadForTheWindowAndComesBackToIt)
{
    auto lock = makeLock(false);
    ReceiptIntakeHost* host = window(*lock);
    QMimeData data;
    // The bytes of a picture without a URL, as when an image is dragged out of another program.
    data.setData(QStringLiteral("image/png"), ReceiptTestFiles::encoded(ReceiptTestFiles::quadrants(60, 40), "PNG"));
    QDragEnterEvent enter(QPoint(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(content(host), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(300, 200), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(content(host), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(held.empty()) << "no paths: the bytes are read by the window's own load";
    ASSERT_TRUE(TestSupport::waitUntil([this, host] {
        // Advanced on every look: the bytes are read in real time, while the steps after that wait
        // on the test clock, and it isn't known beforehand when the first part is done.
        clock.advance();
        return host->sheet() != nullptr;
    }));
    auto* flow = host->sheet()->findChild<ExpenseCaptureFlow*>();
    ASSERT_NE(flow, nullptr);
    ASSERT_NE(flow->editor(), nullptr);
    flow->close();
}
