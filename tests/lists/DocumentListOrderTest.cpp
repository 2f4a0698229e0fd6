// An open list keeps its documents newest first while they are edited: a document whose date
// changes moves to its new place at once, in a short list and in one read in the background, and a
// quote list does the same.
#include "lists/InvoiceListController.h"
#include "lists/QuoteListController.h"

#include "ListsFixture.h"
#include "TestSupport.h"

namespace {

QString numberOf(const Invoice* invoice) { return invoice->invoiceNumber(); }
QString numberOf(const Quote* quote) { return quote->quoteNumber(); }

class DocumentListOrderTest : public ListsTest
{
protected:
    template <typename List>
    static QStringList shown(const List& list)
    {
        QStringList numbers;
        for (const auto* row : list.result().rows)
            numbers.append(numberOf(row));
        return numbers;
    }
    template <typename List>
    static QStringList listed(const List& list)
    {
        QStringList numbers;
        for (const auto* document : list.documents())
            numbers.append(numberOf(document));
        return numbers;
    }
    // The numbers as a fresh fetch of the store orders them.
    template <typename Document>
    QStringList stored(const char* dateAttribute)
    {
        FetchRequest request = Document::fetchRequest();
        request.where(Predicate::equal(QStringLiteral("trashedAt"), QVariant()));
        request.sortedBy(QString::fromLatin1(dateAttribute), false).sortedBy(QStringLiteral("createdAt"), false);
        QStringList numbers;
        for (const Document* document : view().fetch<Document>(request).value())
            numbers.append(numberOf(document));
        return numbers;
    }
    Quote* quote(const QString& number, const Date& date, const Date& created)
    {
        auto* document = view().insert<Quote>();
        document->setId(QUuid::createUuid());
        document->setQuoteNumber(number);
        document->setQuoteDate(date);
        document->setCreatedAt(created);
        document->setStatusRaw(QStringLiteral("draft"));
        return document;
    }
};

TEST_F(DocumentListOrderTest, AnInvoiceWhoseDateChangesMovesToItsPlaceAtOnce)
{
    Invoice* oldest = invoice(QStringLiteral("RE-1"), 100, QStringLiteral("sent"), QStringLiteral("standard"), localDay(2024, 1, 5));
    invoice(QStringLiteral("RE-2"), 100, QStringLiteral("sent"), QStringLiteral("standard"), localDay(2024, 2, 5));
    Invoice* newest = invoice(QStringLiteral("RE-3"), 100, QStringLiteral("sent"), QStringLiteral("standard"), localDay(2024, 3, 5));
    ASSERT_SAVED(view());
    InvoiceListController list(view(), CompanyScope::main(), defaults());
    ASSERT_EQ(listed(list), (QStringList { QStringLiteral("RE-3"), QStringLiteral("RE-2"), QStringLiteral("RE-1") }));

    oldest->setInvoiceDate(localDay(2024, 4, 1));
    ASSERT_SAVED(view());
    EXPECT_EQ(listed(list), stored<Invoice>("invoiceDate"));
    EXPECT_EQ(shown(list), (QStringList { QStringLiteral("RE-1"), QStringLiteral("RE-3"), QStringLiteral("RE-2") }));

    // Unsaved, as an editor changes it: the list follows the document as it stands.
    newest->setInvoiceDate(localDay(2023, 12, 1));
    view().processPendingChanges();
    EXPECT_EQ(shown(list), (QStringList { QStringLiteral("RE-1"), QStringLiteral("RE-2"), QStringLiteral("RE-3") }));
    // A search keeps the new order too.
    list.setSearchText(QStringLiteral("Kunde"));
    EXPECT_EQ(shown(list), (QStringList { QStringLiteral("RE-1"), QStringLiteral("RE-2"), QStringLiteral("RE-3") }));
}

TEST_F(DocumentListOrderTest, AListOfManyMovesTheDocumentsEditedDuringAndAfterItsReading)
{
    const int count = InvoiceListController::firstPageSize + 60;
    QList<Invoice*> documents;
    for (int i = 0; i < count; ++i) {
        documents.append(invoice(QStringLiteral("RE-%1").arg(1000 + i), 10.0 + i, QStringLiteral("sent"),
            QStringLiteral("standard"), localDay(2020 + i / 100, 1 + i % 12, 1 + i % 28)));
    }
    ASSERT_SAVED(view());
    InvoiceListController list(view(), CompanyScope::main(), defaults());
    ASSERT_FALSE(list.isComplete());
    // Changed while the others are read, unsaved, so that the reading cannot bring the new order:
    // one of the oldest becomes the newest, the newest the oldest.
    documents.at(3)->setInvoiceDate(localDay(2030, 1, 1));
    documents.at(count - 1)->setInvoiceDate(localDay(2010, 1, 1));
    view().processPendingChanges();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.isComplete(); }, 20000));
    EXPECT_EQ(listed(list), stored<Invoice>("invoiceDate"));
    EXPECT_EQ(shown(list), stored<Invoice>("invoiceDate"));
    ASSERT_SAVED(view());
    EXPECT_EQ(shown(list), stored<Invoice>("invoiceDate"));

    // And once complete: one moves within the list, one to its end.
    documents.at(100)->setInvoiceDate(localDay(2021, 6, 15));
    documents.at(count - 2)->setInvoiceDate(localDay(2009, 1, 1));
    ASSERT_SAVED(view());
    EXPECT_EQ(listed(list), stored<Invoice>("invoiceDate"));
    EXPECT_EQ(shown(list), stored<Invoice>("invoiceDate"));
}

TEST_F(DocumentListOrderTest, AQuoteOfTheSameDayGoesByWhenItWasMade)
{
    const Date day = localDay(2024, 5, 6);
    quote(QStringLiteral("AN-1"), localDay(2024, 5, 1), localDay(2024, 5, 1, 8));
    Quote* later = quote(QStringLiteral("AN-2"), localDay(2024, 5, 2), localDay(2024, 5, 2, 9));
    Quote* earlier = quote(QStringLiteral("AN-3"), localDay(2024, 5, 3), localDay(2024, 5, 3, 10));
    ASSERT_SAVED(view());
    QuoteListController list(view(), CompanyScope::main());
    ASSERT_EQ(shown(list), (QStringList { QStringLiteral("AN-3"), QStringLiteral("AN-2"), QStringLiteral("AN-1") }));

    // Both on one day: the one made later comes first.
    later->setQuoteDate(day);
    earlier->setQuoteDate(day);
    earlier->setCreatedAt(localDay(2024, 5, 1, 7));
    ASSERT_SAVED(view());
    EXPECT_EQ(shown(list), stored<Quote>("quoteDate"));
    EXPECT_EQ(shown(list), (QStringList { QStringLiteral("AN-2"), QStringLiteral("AN-3"), QStringLiteral("AN-1") }));
}

} // namespace
