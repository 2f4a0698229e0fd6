// A window's receipt intake without widgets, on a clock of the test's own: the delivery watch that
// takes deliveries one after the other when the window is free, the failure reports and their texts,
// the pause between two presentations, the batch path over a real store, and two windows side by side.
#include "IntakeTestClock.h"

#include "receipts/intake/ReceiptBatchNumbering.h"
#include "receipts/intake/ReceiptIntakeState.h"

#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "store/LocalizedStrings.h"

#include "StoreTestSupport.h"
#include "TestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using LoadResult = ReceiptFileLoader::LoadResult;

PendingOriginal file(const QByteArray& bytes, const QString& name = QStringLiteral("beleg.pdf"))
{
    return PendingOriginal::inMemory(bytes, name, QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
}

QList<PendingOriginal> files(int count, const char* prefix = "beleg")
{
    QList<PendingOriginal> list;
    for (int i = 0; i < count; ++i)
        list.append(file(QByteArray(prefix) + QByteArray::number(i), QStringLiteral("%1-%2.pdf").arg(QLatin1String(prefix)).arg(i)));
    return list;
}

ReceiptLoadFailure failure(int index)
{
    return ReceiptLoadFailure::make(QStringLiteral("kaputt-%1.pdf").arg(index), ReceiptLoadError::Kind::unreadable);
}

QString format(const char* key, const QVariantList& arguments)
{
    return LocalizedStrings::format(QString::fromUtf8(key), arguments);
}

QString counted(const char* key, qint64 count, const QVariantList& arguments = {})
{
    return LocalizedStrings::plural(QString::fromUtf8(key), double(count), arguments);
}

class ReceiptIntakeStateTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        inbox.setScheduler([this](std::chrono::milliseconds delay, std::function<void()> action) {
            clock.schedule(delay, std::move(action));
        });
        inbox.setWindowOpener([] {});
        company = view().insert<CompanyProfile>();
        company->setCompanyName(QStringLiteral("Muster Design"));
        ASSERT_SAVED(view());
    }

    std::unique_ptr<ReceiptIntakeState> window(ReceiptIntakeState::Services services = {})
    {
        services.context = &view();
        if (!services.windowShowsSheet)
            services.windowShowsSheet = [this] { return sheetShown; };
        if (!services.bringForward)
            services.bringForward = [this] { ++broughtForward; };
        if (!services.createExpenses)
            services.createExpenses = [this](const QList<PendingOriginal>& given, auto progress, auto done) {
                creations.append(given);
                heldProgress = progress;
                heldDone = done;
            };
        if (!services.storedDigests)
            services.storedDigests = [this](const QSet<QString>& digests) { return digests & stored; };
        if (!services.assignNumbers)
            services.assignNumbers = [this](const QList<ObjectID>& ids) { numbered.append(ids); };
        auto state = std::make_unique<ReceiptIntakeState>(
            inbox, std::move(services), [this](std::chrono::milliseconds delay, std::function<void()> action) {
                clock.schedule(delay, std::move(action));
            });
        return state;
    }
    // A delivery loaded at once, addressed to the preferred receiver when one is given.
    void deliver(LoadResult result, std::optional<QUuid> preferred = std::nullopt)
    {
        inbox.receive([result](std::function<void(LoadResult)> finish) { finish(result); }, ReceiptOrigin::openIn,
            preferred);
        QCoreApplication::sendPostedEvents();
        clock.advance();
    }
    // Expenses as the creation would make them, by their IDs.
    QList<ObjectID> expenses(const QStringList& kinds)
    {
        QList<Expense*> made;
        for (const QString& kind : kinds)
            made.append(Expense::create(kind, company, view()));
        EXPECT_TRUE(view().saveIfChanged().ok());
        QList<ObjectID> ids;
        for (Expense* expense : made)
            ids.append(expense->objectID());
        return ids;
    }

public:
    ReceiptInbox inbox;
    IntakeTestClock clock;
    CompanyProfile* company = nullptr;
    bool sheetShown = false;
    int broughtForward = 0;
    QSet<QString> stored;
    QList<QList<PendingOriginal>> creations;
    std::function<void(qint64)> heldProgress;
    std::function<void(ReceiptIntakeState::BatchOutcome)> heldDone;
    QList<ObjectID> numbered;
};

} // namespace

// ---- Delivery watch ----------------------------------------------------------------------------------

TEST_F(ReceiptIntakeStateTest, TheWatchWaitsWhileTheWindowCannotTakeADeliveryAndTakesItWhenFree)
{
    struct Case
    {
        const char* name;
        std::function<void(ReceiptIntakeStateTest&, ReceiptIntakeState&)> hold;
        std::function<void(ReceiptIntakeStateTest&, ReceiptIntakeState&)> release;
        // Waiting on a sheet goes in 0.4 s steps; the other holds restart the watch at once.
        std::chrono::milliseconds afterRelease;
    };
    const std::vector<Case> cases {
        { "blocked", [](auto&, ReceiptIntakeState& s) { s.setBlocked(true); },
            [](auto&, ReceiptIntakeState& s) { s.setBlocked(false); }, 0ms },
        { "locked", [](auto&, ReceiptIntakeState& s) { s.setLocked(true); },
            [](auto&, ReceiptIntakeState& s) { s.setLocked(false); }, 0ms },
        { "busy with a capture", [](auto&, ReceiptIntakeState& s) {
              ReceiptDelivery delivery;
              delivery.files = files(1);
              s.take(delivery);
          },
            [](auto&, ReceiptIntakeState& s) { s.closeCapture(); }, 0ms },
        { "sheet of another part", [](ReceiptIntakeStateTest& t, auto&) { t.sheetShown = true; },
            [](ReceiptIntakeStateTest& t, auto&) { t.sheetShown = false; }, 400ms },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto state = window();
        state->windowAppeared(true);
        c.hold(*this, *state);
        deliver({ files(1, "neu"), {} });
        clock.advance(2000ms);
        EXPECT_TRUE(inbox.hasDelivery(state->receiverID())) << "the delivery waits in the inbox";
        c.release(*this, *state);
        clock.advance(c.afterRelease - 1ms > 0ms ? c.afterRelease - 1ms : 0ms);
        if (c.afterRelease > 0ms) {
            EXPECT_TRUE(inbox.hasDelivery(state->receiverID())) << "the next look comes on the 0.4 s step";
            clock.advance(1ms);
        }
        EXPECT_FALSE(inbox.hasDelivery(state->receiverID()));
        ASSERT_TRUE(state->captureFile().has_value());
        EXPECT_EQ(state->captureFile()->fileName, QStringLiteral("neu-0.pdf"));
        state.reset();
        clock.advance(1000ms);
    }
}

TEST_F(ReceiptIntakeStateTest, DeliveriesAreTakenOneAfterTheOther)
{
    auto state = window();
    state->windowAppeared(true);
    deliver({ files(1, "erste"), {} }, state->receiverID());
    deliver({ files(1, "zweite"), {} }, state->receiverID());
    ASSERT_TRUE(state->captureFile().has_value());
    EXPECT_EQ(state->captureFile()->fileName, QStringLiteral("erste-0.pdf"));
    EXPECT_TRUE(state->isBusy());
    clock.advance(5000ms);
    EXPECT_TRUE(inbox.hasDelivery(state->receiverID())) << "the second waits while the first is shown";
    state->closeCapture();
    clock.advance();
    ASSERT_TRUE(state->captureFile().has_value());
    EXPECT_EQ(state->captureFile()->fileName, QStringLiteral("zweite-0.pdf"));
    EXPECT_EQ(broughtForward, 0) << "the window's own files leave it where it is";
}

TEST_F(ReceiptIntakeStateTest, ADropStaysInItsWindowAndAnOpenedFileGoesToTheActiveOneAndRaisesIt)
{
    auto a = window();
    auto b = window();
    a->windowAppeared(false);
    b->windowAppeared(true);
    deliver({ files(1, "drop"), {} }, a->receiverID());
    ASSERT_TRUE(a->captureFile().has_value());
    EXPECT_FALSE(b->captureFile().has_value());
    EXPECT_EQ(broughtForward, 0);

    deliver({ files(1, "geoeffnet"), {} });
    ASSERT_TRUE(b->captureFile().has_value());
    EXPECT_EQ(b->captureFile()->fileName, QStringLiteral("geoeffnet-0.pdf"));
    EXPECT_EQ(broughtForward, 1) << "an opened file brings its window forward";
}

TEST_F(ReceiptIntakeStateTest, ADropIsRefusedWhileLockedOrBlockedAndReachesNothing)
{
    auto state = window();
    state->windowAppeared(true);
    int loads = 0;
    const auto loading = [&loads](std::function<void(LoadResult)> finish) {
        ++loads;
        finish({ files(1), {} });
    };
    state->setLocked(true);
    EXPECT_FALSE(state->receive(loading, ReceiptOrigin::drop));
    state->setLocked(false);
    state->setBlocked(true);
    EXPECT_FALSE(state->receive(loading, ReceiptOrigin::drop));
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(inbox.loadingCount(), 0);
    state->setBlocked(false);
    EXPECT_TRUE(state->receive(loading, ReceiptOrigin::drop));
    QCoreApplication::sendPostedEvents();
    clock.advance();
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(state->captureFile().has_value());
}

// ---- Failure reports ------------------------------------------------------------------------------------

TEST_F(ReceiptIntakeStateTest, TooManyFilesAreReportedWithTheCountAndTheLimitAndNothingElse)
{
    auto state = window();
    state->windowAppeared(true);
    QStringList paths;
    for (int i = 0; i < 101; ++i)
        paths.append(QStringLiteral("/tmp/beleg-%1.pdf").arg(i));
    ASSERT_TRUE(state->receive(paths, ReceiptOrigin::drop));
    clock.advance();
    ASSERT_TRUE(state->failureReport().has_value());
    EXPECT_EQ(state->failureReport()->title(), QStringLiteral("Zu viele Dateien"));
    EXPECT_EQ(state->failureReport()->message(), counted("receipt.tooMany.message %lld %lld", 101, { 101, 100 }));
    EXPECT_TRUE(state->failureReport()->message().contains(QStringLiteral("101")));
    EXPECT_TRUE(state->failureReport()->message().contains(QStringLiteral("100")));
    state->closeFailureReport();
    EXPECT_FALSE(state->isBusy());
    clock.advance(1000ms);
    EXPECT_FALSE(state->isBusy()) << "nothing follows the refusal";
}

TEST_F(ReceiptIntakeStateTest, OneFailureAndTwoFilesReportFirstThenTheBatchAfterThePause)
{
    auto state = window();
    state->windowAppeared(true);
    deliver({ files(2), { failure(1) } }, state->receiverID());
    ASSERT_TRUE(state->failureReport().has_value());
    EXPECT_EQ(state->failureReport()->title(), QStringLiteral("Datei nicht übernommen"));
    EXPECT_EQ(state->failureReport()->message(),
        QStringLiteral("kaputt-1.pdf: ") + ReceiptLoadError(ReceiptLoadError::Kind::unreadable).message());

    state->closeFailureReport();
    EXPECT_TRUE(state->isTransitioning());
    clock.advance(349ms);
    EXPECT_TRUE(creations.isEmpty()) << "the report leaves before the batch begins";
    clock.advance(1ms);
    EXPECT_FALSE(state->isTransitioning());
    ASSERT_EQ(creations.size(), 1);
    EXPECT_EQ(creations.first().size(), 2);
    ASSERT_TRUE(state->importProgress().has_value());
}

TEST_F(ReceiptIntakeStateTest, NineFailuresNameSixAndCountTheRest)
{
    QList<ReceiptLoadFailure> nine;
    for (int i = 1; i <= 9; ++i)
        nine.append(failure(i));
    const struct
    {
        int failures;
        int lines;
        std::optional<qint64> more;
    } cases[] = { { 9, 7, 3 }, { 7, 7, 1 }, { 6, 6, std::nullopt }, { 2, 2, std::nullopt } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.failures);
        ReceiptFailureReport report;
        report.failures = nine.mid(0, c.failures);
        if (c.failures > 1) {
            EXPECT_EQ(report.title(), counted("receipt.failures.title %lld", c.failures));
        }
        const QStringList lines = report.message().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_TRUE(lines.first().startsWith(QStringLiteral("kaputt-1.pdf: ")));
        if (c.more)
            EXPECT_EQ(lines.last(), counted("receipt.failures.more %lld", *c.more));
        else
            EXPECT_TRUE(lines.last().startsWith(QStringLiteral("kaputt-%1.pdf").arg(c.failures)));
    }
    EXPECT_EQ(counted("receipt.failures.title %lld", 9), QStringLiteral("9 Dateien nicht übernommen"));

    auto state = window();
    state->windowAppeared(true);
    deliver({ {}, nine }, state->receiverID());
    ASSERT_TRUE(state->failureReport().has_value());
    state->closeFailureReport();
    EXPECT_FALSE(state->isBusy()) << "with no loaded file the intake ends at OK";
}

// A file of a megabyte's name that is not there: one short line, the name in it once.
TEST(ReceiptFailureReportTest, ALongNameIsShortenedAndNamedOnce)
{
    const QString name = QString(1 << 20, QLatin1Char('a')) + QStringLiteral(".pdf");
    ReceiptFailureReport report;
    report.failures = { ReceiptLoadFailure::make(name, ReceiptLoadError::missingFile(name)) };
    const QString shown
        = QString(39, QLatin1Char('a')) + QChar(0x2026) + QString(16, QLatin1Char('a')) + QStringLiteral(".pdf");
    EXPECT_EQ(report.message(),
        shown + QStringLiteral(": ") + LocalizedStrings::text(QStringLiteral("expense.error.fileMissing")));
    EXPECT_EQ(report.message().count(QChar(0x2026)), 1) << "the shortened name, once";
    // Alone, the error names the file itself, as shortened.
    EXPECT_TRUE(ReceiptLoadError::missingFile(name).message().contains(shown));
    EXPECT_LT(ReceiptLoadError::missingFile(name).message().size(), 200);

    ReceiptBatchResult result;
    result.failures = report.failures;
    EXPECT_TRUE(result.message().contains(shown));
    EXPECT_LT(result.message().size(), 300);
}

// ---- Progress badge ------------------------------------------------------------------------------------

TEST_F(ReceiptIntakeStateTest, ReadingShowsOnlyInTheActiveWindowAndTheImportInTheImportingOne)
{
    auto a = window();
    auto b = window();
    a->windowAppeared(false);
    b->windowAppeared(true);
    std::function<void(LoadResult)> finishLater;
    inbox.receive([&finishLater](std::function<void(LoadResult)> finish) { finishLater = finish; }, ReceiptOrigin::drop,
        a->receiverID());
    EXPECT_EQ(a->progressText(), std::nullopt);
    EXPECT_EQ(b->progressText(), QStringLiteral("Dateien werden gelesen …"));

    a->importBatch(files(3), 0);
    EXPECT_EQ(a->progressText(), format("receipt.progress.importing %lld %lld", { 0, 3 }));
    heldProgress(2);
    EXPECT_EQ(a->progressText(), format("receipt.progress.importing %lld %lld", { 2, 3 }));
    EXPECT_EQ(b->progressText(), QStringLiteral("Dateien werden gelesen …"));
    finishLater({ files(1), {} });
    QCoreApplication::sendPostedEvents();
}

// ---- Batch path ----------------------------------------------------------------------------------------

TEST_F(ReceiptIntakeStateTest, ThreeIdenticalFilesImportOneAndSkipTwo)
{
    auto state = window();
    state->windowAppeared(true);
    const PendingOriginal same = file("gleich");
    deliver({ { same, file("gleich"), file("gleich") }, {} }, state->receiverID());
    EXPECT_FALSE(state->batchConfirmation().has_value()) << "nothing is stored, so nothing is asked";
    ASSERT_EQ(creations.size(), 1);
    ASSERT_EQ(creations.first().size(), 1);
    EXPECT_EQ(creations.first().first(), same);
    heldDone({ expenses({ QStringLiteral("pdf") }), {}, 0, 0 });
    ASSERT_TRUE(state->batchResult().has_value());
    EXPECT_FALSE(state->importProgress().has_value());
    EXPECT_EQ(state->batchResult()->title(), QStringLiteral("1 Beleg übernommen"));
    EXPECT_EQ(state->batchResult()->skipped, 2);
    EXPECT_EQ(state->batchResult()->message(), LocalizedStrings::text(QStringLiteral("receipt.batch.toReview")) + QLatin1Char(' ')
            + counted("receipt.batch.skipped %lld", 2));
}

TEST_F(ReceiptIntakeStateTest, FiveFilesWithARepeatAndTwoStoredAskAndImportOnlyTheNewOnes)
{
    auto state = window();
    state->windowAppeared(true);
    const QList<PendingOriginal> four = files(4);
    stored = { four[1].sha256, four[3].sha256 };
    deliver({ { four[0], four[1], file("beleg0"), four[2], four[3] }, {} }, state->receiverID());
    ASSERT_TRUE(state->batchConfirmation().has_value());
    const ReceiptBatchConfirmation& confirmation = *state->batchConfirmation();
    EXPECT_EQ(confirmation.repeatedInSelection, 1);
    EXPECT_EQ(confirmation.files.size(), 4);
    EXPECT_EQ(confirmation.title(), format("receipt.batch.someStored %lld %lld", { 2, 4 }));
    EXPECT_EQ(confirmation.onlyNewTitle(), counted("receipt.batch.onlyNew %lld", 2));
    EXPECT_TRUE(creations.isEmpty());

    state->importOnlyNew();
    EXPECT_FALSE(state->batchConfirmation().has_value());
    ASSERT_EQ(creations.size(), 1);
    EXPECT_EQ(creations.first(), (QList<PendingOriginal> { four[0], four[2] }));
    heldDone({ expenses({ QStringLiteral("pdf"), QStringLiteral("eInvoiceXML") }), {}, 1, 0 });
    ASSERT_TRUE(state->batchResult().has_value());
    EXPECT_EQ(state->batchResult()->skipped, 3);
    EXPECT_EQ(state->batchResult()->eInvoiceCount, 1);
    EXPECT_EQ(state->batchResult()->title(), counted("receipt.batch.created %lld", 2));
}

TEST_F(ReceiptIntakeStateTest, TheConfirmationTitlesAndTakingAllOrCancelling)
{
    auto state = window();
    state->windowAppeared(true);
    const QList<PendingOriginal> two = files(2);
    stored = { two[0].sha256, two[1].sha256 };
    deliver({ two, {} }, state->receiverID());
    ASSERT_TRUE(state->batchConfirmation().has_value());
    EXPECT_EQ(state->batchConfirmation()->title(), LocalizedStrings::text(QStringLiteral("receipt.batch.allStored")));
    EXPECT_TRUE(state->batchConfirmation()->onlyNewTitle().isEmpty()) << "no button for new files";
    state->importAll();
    ASSERT_EQ(creations.size(), 1);
    EXPECT_EQ(creations.first().size(), 2);

    ReceiptBatchConfirmation four;
    four.files = files(4, "vier");
    four.storedHashes = { four.files[2].sha256 };
    EXPECT_EQ(four.title(), counted("receipt.batch.oneStored %lld", 4));

    heldDone({});
    state->closeResult();
    deliver({ two, {} }, state->receiverID());
    ASSERT_TRUE(state->batchConfirmation().has_value());
    state->cancelConfirmation();
    EXPECT_FALSE(state->isBusy());
    EXPECT_EQ(creations.size(), 1) << "cancelling imports nothing";
}

TEST_F(ReceiptIntakeStateTest, FailuresOfTheCreationAreNamedUpToFourAndCounted)
{
    ReceiptBatchResult result;
    for (int i = 1; i <= 7; ++i)
        result.failures.append(failure(i));
    EXPECT_EQ(result.title(), QStringLiteral("Keine Belege übernommen"));
    EXPECT_EQ(result.message(), counted("receipt.batch.failed %lld %@", 7,
                                    { 7, QStringLiteral("kaputt-1.pdf, kaputt-2.pdf, kaputt-3.pdf, kaputt-4.pdf") }));
    result.failures = result.failures.mid(0, 1);
    result.recognizedCount = 1;
    result.otherCompanyCount = 2;
    result.unreadFiles = { QStringLiteral("Foto_leer.jpg") };
    EXPECT_EQ(result.message(),
        counted("receipt.batch.otherCompany %lld", 2) + QLatin1Char(' ')
            + LocalizedStrings::text(QStringLiteral("receipt.batch.recognized.one")) + QLatin1Char(' ')
            + counted("receipt.batch.unread %lld %@", 1, { 1, QStringLiteral("Foto_leer.jpg") }) + QLatin1Char(' ')
            + format("receipt.batch.failed.one %@", { QStringLiteral("kaputt-1.pdf") }));
    // The photos nothing was read from are named apart from those read, in their own plural, so that the user finds
    // the expenses to complete.
    EXPECT_TRUE(result.message().contains(QStringLiteral("1 Beleg ohne erkennbaren Text (Foto_leer.jpg)")));
    result.unreadFiles.append(QStringLiteral("Scan_0002.jpg"));
    EXPECT_TRUE(result.message().contains(QStringLiteral("2 Belege ohne erkennbaren Text (Foto_leer.jpg, Scan_0002.jpg)")));
    // Recognised receipts whose total was not read are named right after those recognised: stored without an
    // amount, they would pass for 0,00 € unnoticed.
    result.recognizedCount = 3;
    result.withoutTotalFiles = { QStringLiteral("Bon Bäckerei.jpg") };
    EXPECT_TRUE(result.message().contains(counted("receipt.batch.recognized %lld", 3) + QLatin1Char(' ')
        + QStringLiteral("Bei 1 davon wurde kein Betrag erkannt (Bon Bäckerei.jpg)")))
        << qPrintable(result.message());
    for (int i = 2; i <= 6; ++i)
        result.withoutTotalFiles.append(QStringLiteral("Scan_%1.jpg").arg(i));
    EXPECT_TRUE(result.message().contains(QStringLiteral("Bei 6 davon wurde kein Betrag erkannt (Bon Bäckerei.jpg, Scan_2.jpg, "
                                                         "Scan_3.jpg, Scan_4.jpg, …): Diese Ausgaben haben noch keinen Betrag")))
        << qPrintable(result.message());
}

TEST_F(ReceiptIntakeStateTest, NumbersAreClaimedAfterTheResultShowsAndReviewOpensAfterThePause)
{
    auto state = window();
    state->windowAppeared(true);
    deliver({ files(3), {} }, state->receiverID());
    heldProgress(1);
    EXPECT_EQ(state->importProgress()->done, 1);
    const QList<ObjectID> made = expenses({ QStringLiteral("pdf"), QStringLiteral("image"), QStringLiteral("pdf") });
    ReceiptRecognitionDraft read;
    read.sellerName = QStringLiteral("Bäckerei Korn");
    const QList<std::optional<ReceiptRecognitionDraft>> readings { std::nullopt,
        ReceiptRecognitionDraft::nothingRead(ReceiptTextSource::ocr), read };
    heldDone({ made, {}, 1, 0, { QStringLiteral("Foto.jpg") }, readings });
    ASSERT_TRUE(state->batchResult().has_value());
    EXPECT_EQ(state->batchResult()->unreadFiles, QStringList { QStringLiteral("Foto.jpg") });
    EXPECT_TRUE(numbered.isEmpty()) << "the numbers follow the result";
    clock.advance();
    ASSERT_EQ(numbered.size(), 3);
    EXPECT_EQ(numbered[0], made[0]);
    EXPECT_EQ(numbered[2], made[2]);

    state->reviewNow();
    EXPECT_FALSE(state->batchResult().has_value());
    EXPECT_FALSE(state->reviewRequest().has_value());
    clock.advance(350ms);
    ASSERT_TRUE(state->reviewRequest().has_value());
    EXPECT_EQ(state->reviewRequest()->expenseIDs, numbered) << "in creation order";
    EXPECT_EQ(state->reviewRequest()->recognitions, readings) << "what the intake read goes with the review";
    state->closeReview();
    EXPECT_FALSE(state->isBusy());
}

TEST_F(ReceiptIntakeStateTest, AnEmptyImportShowsItsResultAfterThePause)
{
    auto state = window();
    state->importBatch({}, 3);
    EXPECT_TRUE(state->isTransitioning());
    EXPECT_FALSE(state->batchResult().has_value());
    clock.advance(350ms);
    ASSERT_TRUE(state->batchResult().has_value());
    EXPECT_EQ(state->batchResult()->skipped, 3);
    EXPECT_TRUE(state->batchResult()->created.isEmpty());
}

TEST_F(ReceiptIntakeStateTest, TheNewExpensesAreNumberedOneAfterTheOtherInCreationOrder)
{
    const QList<ObjectID> made
        = expenses({ QStringLiteral("pdf"), QStringLiteral("image"), QStringLiteral("pdf"), QStringLiteral("pdf") });
    auto* numberedBefore = ManagedObject::as<Expense>(view().existingObject(made[1]).value());
    numberedBefore->setInternalNumber(QStringLiteral("ER-2020-0042"));
    view().deleteObject(view().existingObject(made[3]).value());
    ASSERT_SAVED(view());
    std::optional<int> numberedCount;
    ReceiptBatchNumbering::assign(view(), made, nullptr, [&numberedCount](int count) { numberedCount = count; });
    ASSERT_TRUE(TestSupport::waitUntil([&numberedCount] { return numberedCount.has_value(); }));
    EXPECT_EQ(*numberedCount, 3) << "the one already numbered counts, the deleted one does not";
    const QString year = QString::number(QDate::currentDate().year());
    const auto number = [this](const ObjectID& id) {
        return ManagedObject::as<Expense>(view().existingObject(id).value())->internalNumber().value_or(QString());
    };
    EXPECT_EQ(number(made[0]), QStringLiteral("ER-%1-0001").arg(year));
    EXPECT_EQ(number(made[1]), QStringLiteral("ER-2020-0042"));
    EXPECT_EQ(number(made[2]), QStringLiteral("ER-%1-0002").arg(year));
    EXPECT_FALSE(view().hasChanges()) << "each number was saved";
}
