// Originals of expenses: identity, caption, kind, and bytes read away from the window's context.
#include "expenses/ExpenseOriginalSource.h"

#include "model/Expense.h"
#include "model/ExpenseDocument.h"

#include "StoreTestSupport.h"

#include <QtConcurrent/QtConcurrent>

#include <gtest/gtest.h>

namespace {

// Stores originals in the test store or builds them as pending ones, then compares the identity,
// caption, kind and bytes that an ExpenseOriginalSource reports for them. The fixture attaches
// bytes to an inserted expense, and the tests wrap the resulting document in a source. Bytes are
// read through a reader that runs on a pool thread, while inserts, saves and deletes stay on the
// test's thread. Several tests keep one source across such changes, so its answers have to follow
// the current state of the document.
class ExpenseOriginalSourceTest : public StoreTest
{
protected:
    ExpenseDocument* original(Expense& expense, const QByteArray& bytes, const QString& name, const QString& type)
    {
        auto stored = ExpenseDocument::storeOriginal(expense, bytes, name, type);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // helper returns a pointer.
        EXPECT_TRUE(stored);
        return stored ? stored.value() : nullptr;
    }
    // What a worker thread reads.
    static std::optional<QByteArray> readOnWorker(const ExpenseOriginalSource& source)
    {
        // The reader is created on the calling thread and only its call moves to the pool;
        // result() then blocks until the bytes are there.
        return QtConcurrent::run(source.bytesReader()).result();
    }
};

} // namespace

TEST_F(ExpenseOriginalSourceTest, StoredBytesAreReadOnAConnectionOfTheirOwn)
{
    Expense* expense = view().insert<Expense>();
    ExpenseDocument* document = original(*expense, "%PDF-1.4 saved", "Beleg.pdf", "com.adobe.pdf");
    const ExpenseOriginalSource source = ExpenseOriginalSource::stored(*document);
    // Not saved yet: only the object holds the bytes.
    EXPECT_EQ(readOnWorker(source), QByteArray("%PDF-1.4 saved"));
    // Taken before the save on purpose: the same source object must give another ID afterwards, so
    // id() may not be fixed when the source is built.
    const QString before = source.id();
    ASSERT_SAVED(view());
    const QString after = source.id();
    EXPECT_NE(before, after) << "the permanent ID is a new identity";
    EXPECT_TRUE(after.startsWith(QStringLiteral("stored-tallwick://"))) << qPrintable(after);
    EXPECT_TRUE(after.endsWith(QLatin1Char('-') + *document->sha256())) << qPrintable(after);
    EXPECT_EQ(readOnWorker(ExpenseOriginalSource::stored(*document)), QByteArray("%PDF-1.4 saved"));

    // Unsaved changes of the window's context are not what the second connection reads.
    expense->setNotes(QStringLiteral("pending"));
    EXPECT_EQ(readOnWorker(source), QByteArray("%PDF-1.4 saved"));

    // The expense is deleted, not the document, and no save follows. Unlike the pending note
    // above, this already has to turn the read into nullopt.
    view().deleteObject(expense);
    EXPECT_EQ(readOnWorker(source), std::nullopt) << "a deleted original reads nothing";
}

TEST_F(ExpenseOriginalSourceTest, PendingOriginals)
{
    // The source kind is pdf although the type is XML, so the e-invoice answer below can only come
    // from the type.
    PendingOriginal file
        = PendingOriginal::inMemory("<Invoice/>", "rechnung.xml", "public.xml", ExpenseSourceKind::pdf);
    const ExpenseOriginalSource source = ExpenseOriginalSource::pending(file);
    EXPECT_EQ(source.id(), QStringLiteral("pending-") + file.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_TRUE(source.isXML());
    EXPECT_TRUE(source.carriesEInvoice()) << "every XML original counts";
    EXPECT_EQ(readOnWorker(source), QByteArray("<Invoice/>"));
    EXPECT_TRUE(source == ExpenseOriginalSource::pending(file));
    // Name, type, kind and bytes are the same here, yet a second PendingOriginal is a different
    // original: equal content does not make two sources equal.
    EXPECT_FALSE(source
        == ExpenseOriginalSource::pending(
            PendingOriginal::inMemory("<Invoice/>", "rechnung.xml", "public.xml", ExpenseSourceKind::pdf)));

    // The reader returns an error, which must reach the caller as nullopt. The e-invoice answer
    // comes from the kind and must not need the bytes.
    const PendingOriginal failing = PendingOriginal::withReader(
        [] { return Result<QByteArray>(Error::store(StoreErrorCode::StoreOpen, QStringLiteral("weg"))); }, "scan.pdf",
        "com.adobe.pdf", 10, QString(), ExpenseSourceKind::eInvoicePDF);
    EXPECT_EQ(readOnWorker(ExpenseOriginalSource::pending(failing)), std::nullopt);
    EXPECT_TRUE(ExpenseOriginalSource::pending(failing).carriesEInvoice());
    EXPECT_FALSE(ExpenseOriginalSource::pending(failing).isXML());
}

TEST_F(ExpenseOriginalSourceTest, AStoredPDFCarriesAnEInvoiceOnlyByItsExpensesSource)
{
    Expense* expense = view().insert<Expense>();
    ExpenseDocument* document = original(*expense, "%PDF-1.4", "Beleg.pdf", "com.adobe.pdf");
    const ExpenseOriginalSource source = ExpenseOriginalSource::stored(*document);
    // The source is built once and the kind changes underneath it, so carriesEInvoice() has to
    // look at the expense on each call.
    for (const char* kind : { "pdf", "image", "scan", "manual", "unknown" }) {
        expense->setSourceKindRaw(QString::fromLatin1(kind));
        EXPECT_FALSE(source.carriesEInvoice()) << kind;
    }
    for (const char* kind : { "eInvoiceXML", "eInvoicePDF" }) {
        expense->setSourceKindRaw(QString::fromLatin1(kind));
        EXPECT_TRUE(source.carriesEInvoice()) << kind;
    }
}

TEST_F(ExpenseOriginalSourceTest, CaptionInDecimalUnits)
{
    Expense* expense = view().insert<Expense>();
    // 1,500,000 bytes are 1.5 MB when divided by 1,000,000; units of 1,048,576 would give about
    // 1.4.
    ExpenseDocument* document = original(*expense, QByteArray(1'500'000, 'x'), "Tankbeleg.jpg", "public.jpeg");
    EXPECT_EQ(ExpenseOriginalSource::stored(*document).caption(), QStringLiteral("Tankbeleg.jpg · 1,5 MB"));
    // Without a file name the separator has to go too, leaving the size alone.
    document->setFileName(QString());
    EXPECT_EQ(ExpenseOriginalSource::stored(*document).caption(), QStringLiteral("1,5 MB"));
    EXPECT_FALSE(ExpenseOriginalSource::stored(*document).isXML());
}
