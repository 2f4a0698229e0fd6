// The accountant export: names of originals and files, the preview's figures, and runs in both
// formats, checked with unzip and Python's zipfile where they are installed.
#include "ReportsTestSupport.h"

#include "export/accountant/AccountingExporter.h"

#include "export/ArchiveFileNames.h"
#include "export/TemporaryFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Adds to ReportsTest what an export needs: expenses with a stored original, fetches of everything
// in the view, and a request for the first quarter of 2025. The tests pass these to
// AccountingExporter's single steps, to its preview or to a full run.
class AccountingExporterTest : public ReportsTest
{
protected:
    // Makes a reviewed expense with one original and saves it. The digest and the content type are
    // parameters because the original's path in the export is built from them; without a content
    // type the extension has to come from the file name "scan.JPEG".
    Expense* withOriginal(const Date& date, const QString& seller, std::optional<QString> sha256,
        const std::optional<QString>& contentType = QStringLiteral("com.adobe.pdf"))
    {
        Expense* cost = expense(119, date, date, true);
        cost->setSellerName(seller);
        cost->setReviewedAt(date);
        auto* document = view().insert<ExpenseDocument>();
        document->setRoleRaw(QStringLiteral("original"));
        document->setFileData(QByteArray("%PDF-1.7 original of ") + seller.toUtf8());
        // A fixed figure, not the length of the data above. The preview tests count on 100 bytes
        // for each original made here.
        document->setByteSize(100);
        document->setSha256(std::move(sha256));
        document->setContentType(contentType);
        document->setFileName(QStringLiteral("scan.JPEG"));
        document->setImportedAt(date);
        document->setExpense(cost);
        // Originals of expenses never saved are left out.
        EXPECT_TRUE(view().save().ok());
        return cost;
    }

    // Fetches anew on each call, so a test that has reset the view gets current objects and not
    // the pointers it held before.
    QList<Expense*> allExpenses()
    {
        return view().fetch<Expense>(FetchRequest(Expense::entityDescription())).value();
    }

    QList<Invoice*> allInvoices()
    {
        return view().fetch<Invoice>(FetchRequest(Invoice::entityDescription())).value();
    }

    AccountingExportRequest request(AccountingExportRequest::Format format) const
    {
        // The end is exclusive: midnight of 1 April closes a period whose last day is 31 March.
        // The moment of the export is fixed too, so no result depends on the clock.
        AccountingExportRequest request;
        request.start = at(2025, 1, 1, 0);
        request.end = at(2025, 4, 1, 0);
        request.basis = ReportDateBasis::document;
        request.format = format;
        request.now = at(2025, 5, 15);
        return request;
    }
};

TEST_F(AccountingExporterTest, SafeNamesAgreeWithTheIcuTransform)
{
    EXPECT_EQ(ArchiveFileNames::safeFileName(QStringLiteral("Müller & Söhne GmbH"), 40), QStringLiteral("Mueller-Soehne-GmbH"));
    EXPECT_EQ(ArchiveFileNames::safeFileName(QStringLiteral(" ../../etc/passwd"), 40), QStringLiteral("etc-passwd"));
    // Dots alone leave nothing usable, and the result is an empty string, so callers need a
    // fallback of their own.
    EXPECT_EQ(ArchiveFileNames::safeFileName(QStringLiteral(".."), 8), QString());
    const QString uconv = QStandardPaths::findExecutable(QStringLiteral("uconv"));
    // The skip leaves the test here, but the fixed cases above have already been checked.
    if (uconv.isEmpty())
        GTEST_SKIP() << "uconv is not installed";
    QProcess process;
    process.start(uconv, { QStringLiteral("-x"), QStringLiteral("Any-Latin; Latin-ASCII") });
    process.write(QStringLiteral("Żółć Москва 東京").toUtf8());
    // uconv reads its input to the end. With the channel left open it would keep waiting, and
    // waitForFinished would run into its timeout.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished());
    // The output of uconv goes through safeFileName as well, so folding and cutting are the same
    // on both sides and only the transliteration is compared.
    const QString expected = ArchiveFileNames::safeFileName(QString::fromUtf8(process.readAllStandardOutput()), 40);
    EXPECT_EQ(ArchiveFileNames::safeFileName(QStringLiteral("Żółć Москва 東京"), 40), expected);
}

TEST_F(AccountingExporterTest, FileNameOfAQuarterEndsOnItsLastDay)
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    // The exclusive end of 1 April, 0:00 shows as 2025-03-31, and the blank in the title becomes a
    // hyphen.
    EXPECT_EQ(AccountingExporter::fileName(QStringLiteral("Steuerberater Export"), at(2025, 1, 1, 0), at(2025, 4, 1, 0), zone),
        QStringLiteral("Steuerberater-Export_2025-01-01_2025-03-31"));
}

TEST_F(AccountingExporterTest, EqualPathsAreNumberedWithoutRegardToCaseAndDigestsAreMadeSafe)
{
    // These three collide on purpose: the date is the same, the sellers differ only in case, and
    // so do the first eight characters of the digests, which are all that enters the path.
    Expense* first = withOriginal(at(2025, 2, 3), QStringLiteral("Müller & Söhne GmbH"), QStringLiteral("abcdef0123"));
    Expense* second = withOriginal(at(2025, 2, 3), QStringLiteral("MÜLLER & SÖHNE GMBH"), QStringLiteral("ABCDEF0199"));
    Expense* third = withOriginal(at(2025, 2, 3), QStringLiteral("Müller & Söhne GmbH"), QStringLiteral("abcdef01ff"));
    // Of the digest "../../x/" only "x" may remain, and with no content type the extension comes
    // from "scan.JPEG".
    Expense* hostile = withOriginal(at(2025, 2, 4), QStringLiteral("Hacker"), QStringLiteral("../../x/"), std::nullopt);
    const QList<Expense*> expenses { first, second, third, hostile };
    const auto originals = AccountingExporter::originalFiles(expenses);
    const auto paths = AccountingExporter::originalPaths(expenses, originals, QTimeZone::systemTimeZone());
    // Numbers are given out in the order of the ids as upper-case text, not in the order of the
    // list. The ids differ from run to run, so the test sorts the same way to know which expense
    // comes first.
    QList<Expense*> byId { first, second, third };
    std::sort(byId.begin(), byId.end(), [](Expense* a, Expense* b) {
        return a->id().toString(QUuid::WithoutBraces).toUpper() < b->id().toString(QUuid::WithoutBraces).toUpper();
    });
    // Which of the three spellings gets which number depends on the ids, so the paths are compared
    // in lower case.
    QStringList lower;
    for (Expense* expense : byId)
        lower.append(paths.value(expense->objectID()).toLower());
    // The first path keeps its plain name; the following ones get "-2" and "-3" before the
    // extension.
    EXPECT_EQ(lower[0], QStringLiteral("ausgaben/2025-02-03_mueller-soehne-gmbh_abcdef01.pdf"));
    EXPECT_EQ(lower[1], QStringLiteral("ausgaben/2025-02-03_mueller-soehne-gmbh_abcdef01-2.pdf"));
    EXPECT_EQ(lower[2], QStringLiteral("ausgaben/2025-02-03_mueller-soehne-gmbh_abcdef01-3.pdf"));
    const QString unsafe = paths.value(hostile->objectID());
    EXPECT_EQ(unsafe, QStringLiteral("Ausgaben/2025-02-04_Hacker_x.jpeg"));
    // The one slash is that between folder and file; another would mean the digest had added a
    // level.
    EXPECT_EQ(unsafe.count(QLatin1Char('/')), 1);
    EXPECT_FALSE(unsafe.contains(QStringLiteral("..")));
}

TEST_F(AccountingExporterTest, ExtensionFromTypeThenFileNameThenBin)
{
    // The content type wins over the file name, so this is "pdf" despite "scan.JPEG". Once the
    // type is gone the file name decides, in lower case, and with neither the answer is "bin".
    OriginalFileInfo original;
    original.contentType = QStringLiteral("com.adobe.pdf");
    original.fileName = QStringLiteral("scan.JPEG");
    EXPECT_EQ(AccountingExporter::originalExtension(original), QStringLiteral("pdf"));
    original.contentType.reset();
    EXPECT_EQ(AccountingExporter::originalExtension(original), QStringLiteral("jpeg"));
    original.fileName.reset();
    EXPECT_EQ(AccountingExporter::originalExtension(original), QStringLiteral("bin"));
    // XML is worth compressing, whereas a PDF is stored as it is; the content type alone decides
    // here, as the file name is already cleared.
    original.contentType = QStringLiteral("public.xml");
    EXPECT_TRUE(AccountingExporter::compresses(original));
    original.contentType = QStringLiteral("com.adobe.pdf");
    EXPECT_FALSE(AccountingExporter::compresses(original));
}

TEST_F(AccountingExporterTest, PreviewCountsOriginalsOnceAndLockableReviewedOnes)
{
    Expense* reviewed = withOriginal(at(2025, 2, 3), QStringLiteral("A"), QStringLiteral("11111111"));
    // A second original for the same expense, imported about a month after the first. Its 5000
    // bytes must not show up in the figures: one original counts per expense, the one imported
    // first.
    auto* later = view().insert<ExpenseDocument>();
    later->setRoleRaw(QStringLiteral("original"));
    later->setByteSize(5000);
    later->setImportedAt(at(2025, 3, 1));
    later->setExpense(reviewed);
    // An expense without original or review, and in a currency other than the EUR passed to the
    // preview.
    Expense* open = expense(50, at(2025, 2, 10));
    open->setCurrencyCode(QStringLiteral("USD"));
    invoice(100, 0.19, QStringLiteral("sent"), at(2025, 1, 20));
    ASSERT_SAVED(view());
    const AccountingScope scope = AccountingScope::make(at(2025, 1, 1, 0), at(2025, 4, 1, 0), ReportDateBasis::document, at(2025, 5, 15));
    const AccountingExportPreview figures
        = AccountingExporter::preview(allInvoices(), allExpenses(), scope, true, true, QStringLiteral("EUR"));
    // The first four figures are one invoice, two expenses, one original and its 100 bytes.
    EXPECT_EQ(figures, (AccountingExportPreview { 1, 2, 1, 100, 1, 1, 0, 1 }));
    // With the last flag off, expenses drop out of every figure and only the invoice remains;
    // members not named in the braces have their default values.
    EXPECT_EQ(AccountingExporter::preview(allInvoices(), allExpenses(), scope, true, false, QStringLiteral("EUR")),
        (AccountingExportPreview { 1 }));
}

// The preview reads the lines of possible invoices and the documents of the expenses together:
// read so from objects that are still faults, or with a document not saved yet, it counts as it
// does with everything loaded.
TEST_F(AccountingExporterTest, PreviewCountsTheSameFromFaultsAndWithUnsavedDocuments)
{
    // Dated before the quarter but paid within it, so it counts when payment is the basis.
    Invoice* paidInside = invoice(100, 0.19, QStringLiteral("sent"), at(2024, 12, 1));
    pay(paidInside, 119, at(2025, 2, 1));
    // Paid in November 2024, so it must not be counted.
    Invoice* paidBefore = invoice(100, 0.19, QStringLiteral("sent"), at(2024, 11, 1));
    pay(paidBefore, 119, at(2024, 11, 20));
    // 200 at 7 % makes 214, paid as 100 on 2 April and 114 on 31 March. The part inside the
    // quarter is enough to count the invoice, although it is entered after the later one.
    Invoice* partly = invoice(200, 0.07, QStringLiteral("sent"), at(2025, 3, 30));
    pay(partly, 100, at(2025, 4, 2));
    pay(partly, 114, at(2025, 3, 31));
    withOriginal(at(2025, 2, 3), QStringLiteral("A"), QStringLiteral("11111111"));
    withOriginal(at(2025, 3, 3), QStringLiteral("B"), QStringLiteral("22222222"));
    // This expense has no document, which is why three expenses come with only two originals.
    Expense* without = expense(60, at(2025, 3, 5), at(2025, 3, 6), true);
    without->setSellerName(QStringLiteral("C"));
    ASSERT_SAVED(view());
    const auto quarter = [] {
        return AccountingScope::make(at(2025, 1, 1, 0), at(2025, 4, 1, 0), ReportDateBasis::payment, at(2025, 5, 15));
    };
    const AccountingExportPreview loaded
        = AccountingExporter::preview(allInvoices(), allExpenses(), quarter(), true, true, QStringLiteral("EUR"));
    EXPECT_EQ(loaded.invoiceCount, 2);
    EXPECT_EQ(loaded.expenseCount, 3);
    EXPECT_EQ(loaded.originalCount, 2);

    // Drops the loaded objects, so the next fetch starts from faults. The whole preview is
    // compared, not just its counts.
    view().reset();
    EXPECT_EQ(AccountingExporter::preview(allInvoices(), allExpenses(), quarter(), true, true, QStringLiteral("EUR")),
        loaded);

    view().reset();
    // The list is kept because the new document hangs on one of exactly these objects, and the
    // preview has to be given the same ones.
    const QList<Expense*> expenses = allExpenses();
    // Searched by name, since the pointer from before the reset must not be used any more.
    const auto seller = std::find_if(
        expenses.cbegin(), expenses.cend(), [](const Expense* e) { return e->sellerName() == QStringLiteral("C"); });
    ASSERT_NE(seller, expenses.cend());
    auto* added = view().insert<ExpenseDocument>();
    added->setRoleRaw(QStringLiteral("original"));
    // Adds 7 to the 200 bytes of the two saved originals, so the total shows that the unsaved
    // document was read.
    added->setByteSize(7);
    added->setImportedAt(at(2025, 3, 7));
    added->setExpense(*seller);
    const AccountingExportPreview unsaved
        = AccountingExporter::preview(allInvoices(), expenses, quarter(), true, true, QStringLiteral("EUR"));
    EXPECT_EQ(unsaved.originalCount, 3);
    EXPECT_EQ(unsaved.originalBytes, loaded.originalBytes + 7);
    EXPECT_EQ(unsaved.invoiceCount, loaded.invoiceCount);
}

TEST_F(AccountingExporterTest, NothingToExportLeavesNoFolder)
{
    QTemporaryDir parent;
    AccountingExportRequest empty = request(AccountingExportRequest::Format::archive);
    // With neither invoices nor expenses the run fails with a message for the user, and the parent
    // folder must be as empty afterwards as before.
    const Result<AccountingExportResult> result = AccountingExporter::run(empty, {}, {}, parent.path());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().description(), QStringLiteral("Im gewählten Zeitraum gibt es nichts zu exportieren."));
    EXPECT_TRUE(QDir(parent.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
}

TEST_F(AccountingExporterTest, ArchiveHasTheJournalFirstNamesMissingOriginalsAndPassesUnzip)
{
    withOriginal(at(2025, 2, 3), QStringLiteral("Müller & Söhne GmbH"), QStringLiteral("abcdef0123"));
    Expense* gone = withOriginal(at(2025, 2, 5), QStringLiteral("Weg GmbH"), QStringLiteral("99999999"));
    invoice(100, 0.19, QStringLiteral("sent"), at(2025, 1, 20));
    ASSERT_SAVED(view());
    // Only the data goes, after saving. The record keeps its digest and type, so the export can
    // still name the path of the original it cannot deliver.
    for (ExpenseDocument* document : gone->documents())
        document->setFileData(std::nullopt);

    // A fixed folder that outlives the test. It is emptied first, so files of an earlier run
    // cannot influence this one.
    const QString folder = QStringLiteral(TALLWICK_OUTPUT_DIR "/accountant-export");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    QList<double> steps;
    const Result<AccountingExportResult> result = AccountingExporter::run(request(AccountingExportRequest::Format::archive),
        allInvoices(), allExpenses(), folder, [&steps](double step) { steps.append(step); });
    ASSERT_TRUE(result.ok()) << result.error().description().toStdString();
    EXPECT_TRUE(result->filePath.endsWith(QStringLiteral("Steuerberater-Export_2025-01-01_2025-03-31.zip")));
    EXPECT_EQ(result->originalCount, 1);
    // The missing original is no error: the run succeeds and lists the path the file would have
    // had, while originalCount covers just the one delivered.
    EXPECT_EQ(result->missingOriginals, QStringList { QStringLiteral("Ausgaben/2025-02-05_Weg-GmbH_99999999.pdf") });
    // Progress arrives as a share of the whole and has to end at exactly 1.0.
    EXPECT_EQ(steps, (QList<double> { 0.5, 1.0 }));

    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // A missing tool only drops its own check. A skip here would also leave out the unzip check
    // below.
    if (!python.isEmpty()) {
        QProcess check;
        // testzip returns None if every entry reads back with a matching checksum; otherwise the
        // assert ends Python with a nonzero exit code. namelist keeps the archive's order, so the
        // comparison below also proves that the journal comes first.
        check.start(python, { QStringLiteral("-c"),
                                QStringLiteral("import sys,zipfile; z=zipfile.ZipFile(sys.argv[1]); assert z.testzip() is None; "
                                               "print('\\n'.join(z.namelist()))"),
                                result->filePath });
        ASSERT_TRUE(check.waitForFinished());
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(check.readAllStandardOutput()).trimmed().split(QLatin1Char('\n')),
            (QStringList { QStringLiteral("Einnahmen-Ausgaben-Journal_2025-01-01_2025-03-31.csv"),
                QStringLiteral("Ausgaben/2025-02-03_Mueller-Soehne-GmbH_abcdef01.pdf") }));
    }
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (!unzip.isEmpty()) {
        QProcess test;
        test.start(unzip, { QStringLiteral("-t"), result->filePath });
        ASSERT_TRUE(test.waitForFinished());
        EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardOutput().toStdString();
    }
}

TEST_F(AccountingExporterTest, JournalFormatNamesOriginalsButHoldsNone)
{
    withOriginal(at(2025, 2, 3), QStringLiteral("Müller & Söhne GmbH"), QStringLiteral("abcdef0123"));
    QTemporaryDir base;
    // Besides making the folder, this registers it as live, a state that lasts until it is removed
    // or released.
    const Result<QString> folder = TemporaryFolders::makeExportFolder(QDateTime::currentDateTime(), base.path());
    ASSERT_TRUE(folder.ok());
    const Result<AccountingExportResult> result
        = AccountingExporter::run(request(AccountingExportRequest::Format::journal), {}, allExpenses(), *folder);
    ASSERT_TRUE(result.ok());
    // Counts originals written out, so it is 0 although the journal names one.
    EXPECT_EQ(result->originalCount, 0);
    // The file lies in the live export folder it was given, which the clean-up leaves alone.
    EXPECT_EQ(QFileInfo(result->filePath).absolutePath(), *folder);
    EXPECT_EQ(result->folderPath, *folder);
    EXPECT_TRUE(TemporaryFolders::isLiveExportFolder(QFileInfo(result->filePath).absolutePath()));
    QFile journal(result->filePath);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    // The semicolons on both sides make sure the path fills a whole field of the journal.
    EXPECT_TRUE(QString::fromUtf8(journal.readAll()).contains(QStringLiteral(";Ausgaben/2025-02-03_Mueller-Soehne-GmbH_abcdef01.pdf;")));
    journal.close();
    // Deletes the folder with the journal and ends its live state, so nothing is carried over into
    // other tests.
    TemporaryFolders::removeExportFolder(*folder, base.path());
    EXPECT_FALSE(QFileInfo::exists(result->filePath));
}

} // namespace
