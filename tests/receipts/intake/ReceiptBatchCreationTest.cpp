// Creating expenses from confirmed received files: when chunks are saved, the size limit, a failed save
// in the middle of a batch, filing e-invoices under the company they are addressed to, the identity the
// recognition draft is applied with, that only the batch's own objects are saved, and that the bytes of
// saved files leave memory.
#include "receipts/intake/ReceiptBatchCreation.h"

#include "StoreTestSupport.h"

#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "store/SaveFailure.h"

#include <QCoreApplication>
#include <QFile>

namespace {

constexpr qint64 mebibyte = 1024 * 1024;

// A file of the given size whose bytes differ from those of every other index.
QByteArray bytesOf(int index, qint64 size)
{
    // The letter repeats after 26 files, so the index is written over the start: files 1 and 27
    // are both filled with "b" but begin with "1" and "27". The stamp is cut to the size, so a
    // file shorter than its number does not grow.
    QByteArray bytes(size, char('a' + index % 26));
    const QByteArray stamp = QByteArray::number(index);
    bytes.replace(0, std::min<qint64>(stamp.size(), size), stamp.left(size));
    return bytes;
}

QString nameOf(int index)
{
    return QStringLiteral("Beleg %1.pdf").arg(index);
}

PendingOriginal smallFile(int index, qint64 size = 2048)
{
    // The bytes exist from the start and stay with the file, which suits small files; large ones
    // go through generatedFile.
    return PendingOriginal::inMemory(
        bytesOf(index, size), nameOf(index), QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
}

// A file whose bytes are made only when the batch reads them, so that the test itself holds none.
PendingOriginal generatedFile(int index, qint64 size)
{
    // The reader runs later, during the batch, so it holds index and size by value. The size is
    // stated beside it and is therefore known before a byte has been made.
    return PendingOriginal::withReader([index, size]() -> Result<QByteArray> { return bytesOf(index, size); },
        nameOf(index), QStringLiteral("com.adobe.pdf"), size, QString(), ExpenseSourceKind::pdf);
}

// The resident set of this process in bytes.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm counts resident pages, here taken as 4096 bytes each. An
    // unreadable file gives -1, which a caller can tell from a real size.
    return fields.size() > 1 ? fields.at(1).toLongLong() * 4096 : -1;
}

// Fixture that runs a batch to its end and records what happened on the way: m_progress takes each
// progress report, m_savesAfter the file at which each save took place. settings() supplies limits
// and a save function tied to these lists, run() turns the callbacks into a plain return value,
// and storedFileNames() checks the result against the store.
class ReceiptBatchTest : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_company = view().insert<CompanyProfile>();
        m_company->setCompanyName(QStringLiteral("Malerei Weiß GmbH"));
        // The tests of buyer VAT IDs rely on this number: an invoice addressed to another one does
        // not belong to the main company.
        m_company->setVatID(QStringLiteral("DE123456789"));
        m_company->setCountry(QStringLiteral("DE"));
        ASSERT_SAVED(view());
    }

    ReceiptBatchSettings settings()
    {
        ReceiptBatchSettings settings;
        settings.context = &view();
        settings.company = m_company;
        settings.companies = { m_company };
        // Two limits decide when a chunk is saved, 50 MiB or ten files, whichever is reached
        // first. Tests that need another limit change their copy of the settings.
        settings.maxPendingBytes = 50 * mebibyte;
        settings.maxPendingCount = 10;
        // Counts the saves and notes after which file each happened.
        settings.save = [this](ObjectContext& context) {
            // A file is reported as handled only after the save it sets off. At the save for the
            // tenth file nine reports are in the list, hence the added one.
            m_savesAfter.append(m_progress.size() + 1);
            // m_failingSave counts from 1. As the list has just grown, its size is at least 1
            // here, so the default of 0 lets every save through. The refusal returns before
            // saveIfChanged, so nothing of that chunk is written.
            if (m_failingSave == m_savesAfter.size())
                return Status(Error::rule(QStringLiteral("Die Ablage ist gesperrt.")));
            return context.saveIfChanged();
        };
        return settings;
    }

    // Waits for a batch that reports through callbacks. The second callback fills a local variable
    // by reference, which holds because the function does not return before the outcome is there.
    ReceiptBatchOutcome run(const QList<PendingOriginal>& files, const ReceiptBatchSettings& settings)
    {
        std::optional<ReceiptBatchOutcome> outcome;
        ReceiptBatchCreation::createExpenses(
            files, settings,
            [this](qint64 handled) {
                m_progress.append(handled);
                // Sampled at each report, thus after the save of a finished chunk as well as while
                // a chunk is still filling up.
                if (m_measure)
                    m_peakResident = std::max(m_peakResident, residentBytes());
            },
            [&outcome](ReceiptBatchOutcome result) { outcome = std::move(result); });
        // The batch needs the event loop to go on. Waiting for events lets the thread sleep
        // between them, and an outcome that is already there skips the loop altogether.
        while (!outcome)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return *outcome;
    }

    // The file names of the originals of the saved expenses, read back through the view context.
    QStringList storedFileNames(const ReceiptBatchOutcome& outcome)
    {
        QStringList names;
        for (const ObjectID& id : outcome.expenseIDs) {
            // The ids must be those of stored rows; a temporary one would mean that it was taken
            // before the save.
            EXPECT_FALSE(id.isTemporary());
            const Result<ManagedObject*> found = view().existingObject(id);
            if (!found) {
                // A missing expense leaves a placeholder instead of a gap, so the list keeps its
                // length and the comparison shows which file is affected.
                names << QStringLiteral("(fehlt)");
                continue;
            }
            const ExpenseDocument* original = static_cast<Expense*>(found.value())->originalDocument();
            names << (original ? original->fileName().value_or(QString()) : QStringLiteral("(kein Original)"));
        }
        return names;
    }

    int storedCount(const EntityDescription& entity)
    {
        // Counts only what is in the store and leaves out objects still waiting in the context. A
        // failed count gives -1, which no expected number equals.
        return view().count(FetchRequest(entity).storeOnly()).valueOr(-1);
    }

    static QList<qint64> oneToN(qint64 n)
    {
        QList<qint64> list;
        for (qint64 i = 1; i <= n; ++i)
            list << i;
        return list;
    }

    CompanyProfile* m_company = nullptr;
    QList<qint64> m_progress;
    QList<qint64> m_savesAfter;
    qsizetype m_failingSave = 0;
    bool m_measure = false;
    qint64 m_peakResident = 0;
};

TEST_F(ReceiptBatchTest, ChunksAreSavedByCountByBytesAndAfterTheLastFile)
{
    struct Case
    {
        int files;
        qint64 size;
        QList<qint64> savesAfter;
    };
    // 25 small files reach the count limit twice and leave five for the end. Three files of 18 MiB
    // make 54 MiB: 36 after the second is below the limit of 50, and the third passes it while
    // also being the last, so there is one save and no empty one after it. A single file is saved
    // without reaching either limit.
    const Case cases[] = {
        { 25, 2048, { 10, 20, 25 } },
        { 3, 18 * mebibyte, { 3 } },
        { 1, 10, { 1 } },
    };
    int stored = 0;
    for (const Case& c : cases) {
        // Both lists must start empty for each case, since the file number of a save is worked out
        // from the length of m_progress.
        m_progress.clear();
        m_savesAfter.clear();
        QList<PendingOriginal> files;
        QStringList names;
        for (int i = 1; i <= c.files; ++i) {
            files << generatedFile(i, c.size);
            names << nameOf(i);
        }
        const ReceiptBatchOutcome outcome = run(files, settings());
        EXPECT_EQ(m_savesAfter, c.savesAfter) << c.files << " files of " << c.size;
        EXPECT_EQ(m_progress, oneToN(c.files)) << "progress once per file";
        EXPECT_TRUE(outcome.failures.isEmpty());
        EXPECT_EQ(storedFileNames(outcome), names);
        // The cases share one store, so the count grows from case to case: 25, then 28, then 29.
        stored += c.files;
    }
    EXPECT_EQ(storedCount(Expense::entityDescription()), stored);
    EXPECT_EQ(storedCount(ExpenseDocument::entityDescription()), stored);
}

TEST_F(ReceiptBatchTest, TwentyMebibytesAreStoredOneByteMoreIsTooLarge)
{
    // The first file has exactly the permitted size, the second one byte more, so the pair pins
    // the limit from both sides.
    const QByteArray exact = bytesOf(1, ExpenseDocument::maximumByteSize);
    const QList<PendingOriginal> files = {
        PendingOriginal::inMemory(exact, nameOf(1), QStringLiteral("public.jpeg"), ExpenseSourceKind::image),
        generatedFile(2, ExpenseDocument::maximumByteSize + 1),
    };
    const ReceiptBatchOutcome outcome = run(files, settings());
    ASSERT_EQ(outcome.expenseIDs.size(), 1) << "the pending file is saved although the last one failed";
    ASSERT_EQ(outcome.failures.size(), 1);
    EXPECT_EQ(outcome.failures.first().fileName, nameOf(2));
    EXPECT_EQ(outcome.failures.first().error, ReceiptLoadError(ReceiptLoadError::Kind::tooLarge));
    // A file that is turned down counts as handled too, so the progress reaches the number of
    // files.
    EXPECT_EQ(m_progress, oneToN(2));

    auto* expense = static_cast<Expense*>(view().existingObject(outcome.expenseIDs.first()).valueOr(nullptr));
    ASSERT_TRUE(expense);
    EXPECT_EQ(expense->sourceKindRaw(), QStringLiteral("image"));
    const ExpenseDocument* original = expense->originalDocument();
    ASSERT_TRUE(original);
    EXPECT_EQ(original->byteSize(), ExpenseDocument::maximumByteSize);
    // The expected hash is computed from the test's own bytes, so it also shows that they were not
    // altered on the way.
    EXPECT_EQ(original->sha256(), ExpenseDocument::sha256Hex(exact));
    EXPECT_EQ(original->contentType(), QStringLiteral("public.jpeg"));
    EXPECT_EQ(original->roleRaw(), QStringLiteral("original"));
    EXPECT_EQ(original->fileData(), exact);
    // The file that was too large leaves no document behind.
    EXPECT_EQ(storedCount(ExpenseDocument::entityDescription()), 1);
}

TEST_F(ReceiptBatchTest, AFailedSaveReportsItsChunkAndKeepsTheOthers)
{
    // The second save covers files 11 to 20, so the failing chunk has a good one on either side.
    m_failingSave = 2;
    QList<PendingOriginal> files;
    for (int i = 1; i <= 25; ++i)
        files << smallFile(i);
    const ReceiptBatchOutcome outcome = run(files, settings());

    // Built from the same error that the save function in settings() returns; if one text changes,
    // the other has to follow.
    const QString reason = SaveFailure::fromError(Error::rule(QStringLiteral("Die Ablage ist gesperrt."))).errorDescription();
    QStringList failed;
    for (const ReceiptLoadFailure& failure : outcome.failures) {
        failed << failure.fileName;
        EXPECT_EQ(failure.error, ReceiptLoadError::notSaved(reason));
    }
    QStringList expectedFailed;
    QStringList expectedStored;
    // The condition picks the list to append to: 11 to 20 are expected among the failures, the
    // other fifteen in the store.
    for (int i = 1; i <= 25; ++i)
        (i > 10 && i <= 20 ? expectedFailed : expectedStored) << nameOf(i);
    EXPECT_EQ(failed, expectedFailed);
    EXPECT_EQ(storedFileNames(outcome), expectedStored);
    // The refused save appears in the list as well, and the batch goes on to the last five files
    // after it.
    EXPECT_EQ(m_savesAfter, (QList<qint64> { 10, 20, 25 }));
    EXPECT_EQ(storedCount(Expense::entityDescription()), 15);
    EXPECT_EQ(storedCount(ExpenseDocument::entityDescription()), 15);
    EXPECT_FALSE(view().hasChanges()) << "nothing of the failed chunk reached the window's context";
    EXPECT_EQ(orphanRowCount(storePath()), 0);
}

TEST_F(ReceiptBatchTest, OnlyTheBatchsOwnObjectsAreSaved)
{
    // Another window's input, not saved yet.
    auto* supplier = view().insert<Supplier>();
    // Two kinds of foreign input wait in the view context, a new supplier and a changed name of
    // the very company the batch works for. The batch may save neither.
    supplier->setName(QStringLiteral("Halb eingegeben"));
    m_company->setCompanyName(QStringLiteral("Noch nicht gesichert"));

    const ReceiptBatchOutcome outcome = run({ smallFile(1), smallFile(2) }, settings());
    EXPECT_EQ(outcome.expenseIDs.size(), 2);
    EXPECT_EQ(storedCount(Supplier::entityDescription()), 0);
    // The input must still be pending afterwards: not saved, not rolled back, and the company name
    // not overwritten by the stored one.
    EXPECT_TRUE(view().hasChanges());
    EXPECT_TRUE(view().insertedObjects().contains(supplier));
    EXPECT_EQ(m_company->companyName(), QStringLiteral("Noch nicht gesichert"));
    EXPECT_EQ(storedFileNames(outcome), (QStringList { nameOf(1), nameOf(2) }));
}

TEST_F(ReceiptBatchTest, EInvoicesAreFiledUnderTheCompanyTheyAreAddressedTo)
{
    auto* branch = view().insert<AdditionalCompany>();
    branch->setCompanyName(QStringLiteral("Weiß Immobilien"));
    branch->setVatID(QStringLiteral("DE987654321"));
    branch->setCountry(QStringLiteral("DE"));
    auto* painter = view().insert<Supplier>();
    painter->setName(QStringLiteral("Farbenhaus Nord"));
    painter->setVatID(QStringLiteral("DE111222333"));
    // Ties the supplier to the branch and not to the main company, which the expectations for the
    // first two invoices depend on.
    painter->setCompanyID(branch->id());
    ASSERT_SAVED(view());

    // The invoices differ only in number and buyer. The seller is written unlike the stored
    // supplier, with blanks in the VAT ID and a legal form in the name, so a hit needs the
    // normalised keys.
    auto eInvoice = [](int index, const char* buyerVATID) {
        PendingOriginal file = smallFile(index);
        file.sourceKind = ExpenseSourceKind::eInvoiceXML;
        EInvoiceExpenseDraft draft;
        draft.number = QStringLiteral("R-%1").arg(index);
        draft.buyerVATID = QString::fromLatin1(buyerVATID);
        draft.seller.name = QStringLiteral("Farbenhaus Nord GmbH");
        draft.seller.vatID = QStringLiteral("DE 111 222 333");
        file.eInvoice = draft;
        return file;
    };
    // Carries both drafts with different numbers, so the stored number shows which of them was
    // used: "R-3", not the text from the recognition.
    PendingOriginal both = eInvoice(3, "DE000000000");
    ReceiptRecognitionDraft recognised;
    recognised.number = QStringLiteral("aus dem Bild");
    both.recognition = recognised;
    PendingOriginal plain = smallFile(4);
    plain.sourceKind = ExpenseSourceKind::scan;

    ReceiptBatchSettings batch = settings();
    // Only companies in this list can receive an invoice; settings() alone names just the main
    // company.
    batch.companies = { m_company, branch };
    const ReceiptBatchOutcome outcome = run({ eInvoice(1, "DE987654321"), eInvoice(2, "DE000000000"), both, plain }, batch);
    ASSERT_EQ(outcome.expenseIDs.size(), 4);
    // Only the first invoice names the branch as its buyer. The other three files stay with the
    // main company and are not counted.
    EXPECT_EQ(outcome.otherCompanyCount, 1);
    EXPECT_EQ(outcome.recognizedCount, 0) << "the e-invoice draft wins over the recognition draft";

    // The ids stand in the order of the files as long as none fails, so index 0 belongs to the
    // first file. That all four exist is asserted before the values are read.
    auto expense = [&](int i) {
        return static_cast<Expense*>(view().existingObject(outcome.expenseIDs.at(i)).valueOr(nullptr));
    };
    ASSERT_TRUE(expense(0) && expense(1) && expense(2) && expense(3));
    EXPECT_EQ(expense(0)->companyID(), branch->id());
    EXPECT_EQ(expense(0)->supplier(), painter) << "the supplier is looked up among the branch's";
    EXPECT_EQ(expense(0)->supplierInvoiceNumber(), QStringLiteral("R-1"));
    // An expense without a company id belongs to the main company, which is where an invoice goes
    // when its buyer is unknown.
    EXPECT_EQ(expense(1)->companyID(), std::nullopt) << "no company has the buyer's VAT ID";
    EXPECT_EQ(expense(1)->supplier(), nullptr) << "the main company has no such supplier";
    EXPECT_EQ(expense(2)->supplierInvoiceNumber(), QStringLiteral("R-3"));
    EXPECT_EQ(expense(3)->sourceKindRaw(), QStringLiteral("scan"));
    // A scan without any draft is stored as a bare file, with no number and a total of zero.
    EXPECT_EQ(expense(3)->supplierInvoiceNumber(), std::nullopt);
    EXPECT_EQ(expense(3)->grossTotal(), 0.0);
}

TEST_F(ReceiptBatchTest, RecognitionDraftsGetTheWindowCompanysOwnIdentity)
{
    // The company becomes Austrian and is saved before the batch starts, so its country differs
    // from the "DE" set up by the fixture.
    m_company->setCountry(QStringLiteral("AT"));
    m_company->setTaxRegionRaw(QStringLiteral("AT"));
    ASSERT_SAVED(view());

    PendingOriginal file = smallFile(1);
    ReceiptRecognitionDraft draft;
    // The draft states a total and a seller but no rate, which leaves open what tax the total
    // contains.
    draft.gross = Murello::Decimal(120);
    draft.sellerName = QStringLiteral("Baumarkt Linz");
    file.recognition = draft;
    const ReceiptBatchOutcome outcome = run({ file }, settings());
    ASSERT_EQ(outcome.expenseIDs.size(), 1);
    EXPECT_EQ(outcome.recognizedCount, 1);
    auto* expense = static_cast<Expense*>(view().existingObject(outcome.expenseIDs.first()).valueOr(nullptr));
    ASSERT_TRUE(expense);
    EXPECT_EQ(expense->sellerName(), QStringLiteral("Baumarkt Linz"));
    // No rate was read: neither the Austrian company's rate nor the German one is booked, and no input tax claimed.
    EXPECT_TRUE(expense->vatLines().isEmpty());
    EXPECT_DOUBLE_EQ(expense->grossTotal(), 120.0);
    EXPECT_DOUBLE_EQ(expense->vatTotal(), 0.0);
}

TEST_F(ReceiptBatchTest, DraftsBecomeExpensesByTheEditorsRules)
{
    // A Swiss company: the rates and the currency are its own, never the German defaults.
    m_company->setCountry(QStringLiteral("CH"));
    m_company->setTaxRegionRaw(QStringLiteral("CH"));
    ASSERT_SAVED(view());
    // Noon keeps the date well away from midnight, so a small shift of the time does not land on a
    // neighbouring day.
    const Date may2 = Date::fromDateTime(QDateTime(QDate(2024, 5, 2), QTime(12, 0)));

    ReceiptRecognitionDraft grossOnly;
    grossOnly.sellerName = QStringLiteral("Velowerk Bern GmbH");
    grossOnly.gross = Murello::Decimal::parse(QStringLiteral("324.30"));
    grossOnly.currencyCode = QStringLiteral("EUR");
    grossOnly.otherCurrencyCode = QStringLiteral("CHF");
    // Three decimal places on purpose: the stored amount in francs must be rounded to the cent,
    // from 310.995 to 311.00.
    grossOnly.otherCurrencyAmount = Murello::Decimal::parse(QStringLiteral("310.995"));
    grossOnly.isPaid = true;
    grossOnly.invoiceDate = may2;
    // A copy that keeps the total, the payment and the date, so only the tax hint and the currency
    // differ. The amount in the other currency is copied too, but with the receipt itself in
    // francs it must not be stored.
    ReceiptRecognitionDraft smallBusiness = grossOnly;
    smallBusiness.taxHint = ReceiptTaxHint::smallBusiness;
    smallBusiness.currencyCode = QStringLiteral("CHF");
    ReceiptRecognitionDraft withLines;
    withLines.sellerName = QStringLiteral("Hotel Bellevue Sils AG");
    withLines.gross = Murello::Decimal::parse(QStringLiteral("402.00"));
    // The draft holds whole cents. 387.28 at 3.8 percent is 14.72 after rounding, and both
    // together give the total of 402.00.
    withLines.vatLines = { DraftVATLine { .rate = 0.038, .netCents = 38728, .vatCents = 1472, .category = QStringLiteral("S") } };
    withLines.number = QStringLiteral("55120");

    QList<PendingOriginal> files;
    for (const ReceiptRecognitionDraft& draft : { grossOnly, smallBusiness, withLines }) {
        // The size is read before the file is added, so the names count from 1.
        files << smallFile(int(files.size()) + 1);
        files.last().recognition = draft;
    }
    const ReceiptBatchOutcome outcome = run(files, settings());
    ASSERT_EQ(outcome.expenseIDs.size(), 3);
    EXPECT_EQ(outcome.recognizedCount, 3);
    ASSERT_EQ(outcome.recognitions.size(), 3);
    // The recognitions run parallel to the expense ids: index 2 in both stands for the third file.
    EXPECT_EQ(outcome.recognitions.at(2), withLines) << "each expense keeps what its file was read into";
    auto expense = [&](int i) {
        return static_cast<Expense*>(view().existingObject(outcome.expenseIDs.at(i)).valueOr(nullptr));
    };
    ASSERT_TRUE(expense(0) && expense(1) && expense(2));

    EXPECT_TRUE(expense(0)->vatLines().isEmpty()) << "a gross alone books no rate: the review asks for it";
    EXPECT_DOUBLE_EQ(expense(0)->grossTotal(), 324.30);
    EXPECT_DOUBLE_EQ(expense(0)->vatTotal(), 0.0);
    EXPECT_EQ(expense(0)->currencyCode(), QStringLiteral("EUR"));
    EXPECT_EQ(expense(0)->grossInBaseCurrencyValue(), 311.0) << "the francs stated beside it, to the cent";
    EXPECT_EQ(expense(0)->paymentStatusRaw(), QStringLiteral("paid"));
    EXPECT_EQ(expense(0)->paidDate(), may2) << "paid on its invoice date";
    EXPECT_FALSE(expense(0)->reviewedAt()) << "a batch expense still waits for its review";

    // One line at rate 0 that holds the whole total, unlike the first expense, which has no line
    // at all. The first says that there is no tax, the other that the rate is still open.
    EXPECT_EQ(expense(1)->vatLines(), QList<ExpenseVATLine> { ExpenseVATLine::fromGross(324.30, 0) })
        << "a small business's gross holds no input VAT";
    EXPECT_FALSE(expense(1)->grossInBaseCurrencyValue()) << "a receipt in the base currency has none";

    // The cents of the draft become francs on the expense, while rate and category pass through
    // unchanged.
    EXPECT_EQ(expense(2)->vatLines(), QList<ExpenseVATLine> { ExpenseVATLine(0.038, 387.28, 14.72, QStringLiteral("S")) });
    EXPECT_EQ(expense(2)->sellerName(), QStringLiteral("Hotel Bellevue Sils AG"));
    EXPECT_EQ(expense(2)->supplierInvoiceNumber(), QStringLiteral("55120"));
    EXPECT_EQ(expense(2)->currencyCode(), QStringLiteral("CHF")) << "the company's currency where none was read";
}

TEST_F(ReceiptBatchTest, AnEInvoiceDraftBecomesAnExpenseByTheEditorsRules)
{
    const Date march31 = Date::fromDateTime(QDateTime(QDate(2024, 3, 31), QTime(12, 0)));
    EInvoiceExpenseDraft draft;
    // The kind is carried separately from the sign: the amounts below are positive in the draft,
    // and they stay positive on the expense.
    draft.documentKind = ExpenseDocumentKind::creditNote;
    draft.typeCode = QStringLiteral("381");
    draft.number = QStringLiteral("GS-1");
    draft.invoiceDate = march31;
    draft.vatLines = { DraftVATLine { .rate = 0.2, .netCents = 10000, .vatCents = 2000, .category = QStringLiteral("S") } };
    draft.taxCategories = { QStringLiteral("S") };
    // The draft is marked as paid but names no means of payment, so the expense must come out as
    // paid with the payment method left empty.
    draft.isPrepaid = true;
    draft.seller.name = QStringLiteral("Wiener Farben GmbH");
    draft.seller.vatID = QStringLiteral("ATU12345678");
    // The seller taxes in Austria while the fixture's company sits in Germany; this difference
    // leads to the tax treatment expected below.
    draft.sellerTaxCountryCode = QStringLiteral("AT");
    PendingOriginal file = smallFile(1);
    file.sourceKind = ExpenseSourceKind::eInvoiceXML;
    file.eInvoice = draft;
    const ReceiptBatchOutcome outcome = run({ file }, settings());
    ASSERT_EQ(outcome.expenseIDs.size(), 1);
    // This number counts recognition drafts only; values taken from an e-invoice do not raise it.
    EXPECT_EQ(outcome.recognizedCount, 0);
    const auto* expense = static_cast<Expense*>(view().existingObject(outcome.expenseIDs.first()).valueOr(nullptr));
    ASSERT_NE(expense, nullptr);
    EXPECT_EQ(expense->documentKindRaw(), QStringLiteral("creditNote"));
    EXPECT_EQ(expense->typeCode(), QStringLiteral("381"));
    EXPECT_EQ(expense->supplierInvoiceNumber(), QStringLiteral("GS-1"));
    EXPECT_EQ(expense->currencyCode(), QStringLiteral("EUR")) << "no currency read: the company's";
    EXPECT_FALSE(expense->paymentMethodRaw());
    EXPECT_EQ(expense->vatLines(), QList<ExpenseVATLine> { ExpenseVATLine(0.2, 100, 20, QStringLiteral("S")) });
    EXPECT_EQ(expense->taxTreatmentRaw(), QStringLiteral("foreignVAT")) << "Austrian VAT on a German company's expense";
    EXPECT_EQ(expense->sellerName(), QStringLiteral("Wiener Farben GmbH"));
    EXPECT_EQ(expense->sellerVATID(), QStringLiteral("ATU12345678"));
    EXPECT_EQ(expense->paymentStatusRaw(), QStringLiteral("paid"));
    EXPECT_EQ(expense->paidDate(), march31) << "prepaid: paid on its invoice date";
    EXPECT_FALSE(expense->reviewedAt()) << "it still waits for its review";
}

TEST_F(ReceiptBatchTest, APhotoNothingWasReadFromIsStoredAndCountedApart)
{
    PendingOriginal noise = smallFile(1);
    noise.fileName = QStringLiteral("Rauschen.jpg");
    // A recognition that ran and found nothing is still a draft and not a missing one. This is how
    // the batch can list the file as unread instead of treating it like a file that was not
    // recognised at all.
    noise.recognition = ReceiptRecognitionDraft::nothingRead(ReceiptTextSource::ocr);
    PendingOriginal read = smallFile(2);
    ReceiptRecognitionDraft draft;
    draft.gross = Murello::Decimal::parse(QStringLiteral("12.50"));
    read.recognition = draft;
    // A seller and a day read, but no total: stored without an amount, and the result says so.
    PendingOriginal noTotal = smallFile(3);
    ReceiptRecognitionDraft named;
    named.sellerName = QStringLiteral("Drogerie Lindner");
    named.invoiceDate = Date::fromDateTime(QDateTime(QDate(2024, 3, 14), QTime(12, 0)));
    noTotal.recognition = named;
    const ReceiptBatchOutcome outcome = run({ noise, read, noTotal }, settings());
    ASSERT_EQ(outcome.expenseIDs.size(), 3) << "the photo is kept, for the user to fill in";
    // The file without a total counts as recognised, since a seller and a date were taken from it;
    // only the noise is left out.
    EXPECT_EQ(outcome.recognizedCount, 2) << "no values were taken from the photo";
    EXPECT_EQ(outcome.unreadFiles, QStringList { QStringLiteral("Rauschen.jpg") });
    // The unread photo has no total either, but it appears only in the list of unread files, so no
    // file is reported twice.
    EXPECT_EQ(outcome.withoutTotalFiles, QStringList { noTotal.fileName }) << "named for the user to find it";
    const auto* unpriced = static_cast<Expense*>(view().existingObject(outcome.expenseIDs.at(2)).valueOr(nullptr));
    ASSERT_NE(unpriced, nullptr);
    EXPECT_TRUE(unpriced->vatLines().isEmpty()) << "no amount made up for it";
    EXPECT_EQ(unpriced->sellerName(), QStringLiteral("Drogerie Lindner"));
    // The list has an entry for each expense, the unread photo included, so that its indexes keep
    // matching those of the ids.
    ASSERT_EQ(outcome.recognitions.size(), 3);
    ASSERT_TRUE(outcome.recognitions.first());
    EXPECT_TRUE(outcome.recognitions.first()->isNothingRead()) << "its review says that no text was recognised";
}

TEST_F(ReceiptBatchTest, SavedFileBytesLeaveMemory)
{
    // 40 files of 6 MiB: 240 MiB in all, three files (18 MiB) to a chunk. The store they land in lies
    // in the temporary folder, so the batch stays far larger than what may be held, yet small on disk.
    constexpr int count = 40;
    constexpr qint64 size = 6 * mebibyte;
    QList<PendingOriginal> files;
    // The files must be generated on demand: made in advance, their 240 MiB would already be part
    // of the baseline and the growth would say nothing.
    for (int i = 1; i <= count; ++i)
        files << generatedFile(i, size);
    ReceiptBatchSettings chunked = settings();
    // Two files make 12 MiB and stay below the limit, the third brings 18 and sets off the save.
    // The limit of ten files is not reached this way.
    chunked.maxPendingBytes = 16 * mebibyte;
    // Taken after the list of files is built and right before the run, so only what the batch
    // itself adds is measured.
    const qint64 before = residentBytes();
    // Stops the test where the memory size cannot be read, as -1 would make the growth
    // meaningless.
    ASSERT_GT(before, 0);
    // Sampling is switched on for this test alone; the others do not need to read the process
    // status at each report.
    m_measure = true;
    const ReceiptBatchOutcome outcome = run(files, chunked);
    ASSERT_EQ(outcome.expenseIDs.size(), count);
    const qint64 growth = m_peakResident - before;
    RecordProperty("peakGrowthMiB", int(growth / mebibyte));
    // Two chunks of file data, plus room for the store's page cache and the copy a blob takes while
    // it is bound; a batch that kept the bytes grows by the whole 240 MiB.
    EXPECT_LT(growth, 2 * 3 * size + 48 * mebibyte) << "peak growth " << growth / mebibyte << " MiB";
}

} // namespace
