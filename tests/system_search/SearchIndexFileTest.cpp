// The index file: what it keeps, who may read it, and a file that cannot be read.
#include "system_search/SearchIndexFile.h"
#include "system_search/SearchIndexReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Search items are written to an index file and read back in three ways: by reopening it, by the
// static read(), and by a SearchIndexReader that follows the file while a writer changes it. The
// writing calls return an optional error, so ASSERT_FALSE around them means success. The reader
// takes in changes only at refresh(), which therefore comes before each look at its items. Two
// sample items, an invoice and a client, serve most tests; the last one compares the reader with
// the plain matcher over 3000 generated items.
SearchIndexItem invoiceItem()
{
    return { QStringLiteral("tallwick://store/Invoice/p7"), QStringLiteral("invoice"), QStringLiteral("RE-2025-0007"),
        QStringLiteral("Müller GmbH · 1.190,00 € · Offen"),
        { QStringLiteral("RE-2025-0007"), QStringLiteral("Müller GmbH"), QStringLiteral("  "), QStringLiteral("Rechnung") },
        QDate(2025, 3, 7), QDate(2025, 3, 21) };
}

// Shares "Müller GmbH" with the invoice, so that name finds both, while "Berlin" and "K-1001" find
// the client alone. Both dates are left null.
SearchIndexItem clientItem()
{
    return { QStringLiteral("tallwick://store/Client/p3"), QStringLiteral("client"), QStringLiteral("Müller GmbH"),
        QStringLiteral("K-1001 · Berlin"), { QStringLiteral("Müller GmbH"), QStringLiteral("Berlin") }, {}, {} };
}

TEST(SearchIndexFileTest, KeepsItemsAcrossReopeningAndIsPrivateToTheUser)
{
    QTemporaryDir dir;
    // The folder "data" does not exist yet, so opening the index has to create it as well.
    const QString path = dir.filePath(QStringLiteral("data/search-index.json"));
    {
        SearchIndexFile index(path);
        ASSERT_TRUE(index.isOpen());
        ASSERT_FALSE(index.indexItems({ invoiceItem(), clientItem() }));
    }
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    // The mask drops the file type bits; 0600 leaves reading and writing to the owner and nothing
    // to group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const auto stored = SearchIndexFile::read(path);
    ASSERT_TRUE(stored);
    ASSERT_EQ(stored->size(), 2);
    EXPECT_TRUE(stored->contains(invoiceItem()));
    EXPECT_TRUE(stored->contains(clientItem()));

    SearchIndexFile reopened(path);
    // Deleting an identifier that is not in the index, here p99, is no error and does not stop the
    // others from being deleted.
    ASSERT_FALSE(reopened.deleteItems({ clientItem().identifier, QStringLiteral("tallwick://store/Client/p99") }));
    EXPECT_EQ(SearchIndexFile::read(path), QList<SearchIndexItem> { invoiceItem() });
    ASSERT_FALSE(reopened.deleteAllItems());
    // An emptied index reads as an empty list, which differs from the missing value that read()
    // gives for a file it cannot read.
    EXPECT_EQ(SearchIndexFile::read(path), QList<SearchIndexItem> {});
}

TEST(SearchIndexFileTest, ALineCutShortByAnInterruptedWriteIsDroppedWhenOpened)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("search-index.json"));
    // The temporary index is destroyed at the end of this statement, before the file is changed by
    // hand below.
    ASSERT_FALSE(SearchIndexFile(path).indexItems({ invoiceItem() }));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    // Stops inside a key, with no closing brace and no line end, as a write broken off midway
    // would.
    file.write("{\"id\":\"tallwick://store/Client/p9\",\"ti");
    file.close();

    SearchIndexFile reopened(path);
    ASSERT_TRUE(reopened.isOpen());
    // Had the fragment stayed, the new line would run on from it and the client would be lost;
    // reading back both items shows that it was cut away first.
    ASSERT_FALSE(reopened.indexItems({ clientItem() }));
    EXPECT_EQ(SearchIndexFile::read(path), (QList<SearchIndexItem> { invoiceItem(), clientItem() }));
}

// The old content is dropped, not converted: p3 is gone afterwards, and wasEmptied() tells the
// caller that the items must be indexed again.
TEST(SearchIndexFileTest, AFileOfTheEarlierFormatIsEmptiedForARebuild)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("search-index.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"items\":[{\"id\":\"tallwick://store/Client/p3\"}],\"version\":1}");
    file.close();
    SearchIndexFile index(path);
    EXPECT_TRUE(index.isOpen());
    EXPECT_TRUE(index.wasEmptied());
    EXPECT_EQ(SearchIndexFile::read(path), QList<SearchIndexItem> {});
    // The flag belongs to the opening that did the emptying; a later opening finds a current file
    // and reports false.
    EXPECT_FALSE(SearchIndexFile(path).wasEmptied());
}

// Broken JSON that is not merely a cut last line keeps the index closed, and read() gives no value
// for it, just as for a missing file.
TEST(SearchIndexFileTest, UnreadableFileDoesNotOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("search-index.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"version\": 1, \"items\": [");
    file.close();
    EXPECT_FALSE(SearchIndexFile(path).isOpen());
    EXPECT_FALSE(SearchIndexFile::read(path));
    EXPECT_FALSE(SearchIndexFile::read(dir.filePath(QStringLiteral("missing.json"))));
}

TEST(SearchIndexFileTest, WriteErrorIsReported)
{
    QTemporaryDir dir;
    // A folder stands where the file should be.
    const QString path = dir.filePath(QStringLiteral("search-index.json"));
    ASSERT_TRUE(QDir().mkpath(path));
    SearchIndexFile index(path);
    // The failure shows as a returned error, so a caller that ignores the result would not notice
    // it.
    EXPECT_TRUE(index.indexItems({ clientItem() }).has_value());
}

} // namespace

namespace {

// The expected identifiers are in the order of the items searched, invoice before client.
struct TypedCase
{
    const char *typed;
    bool lockEnabled;
    QStringList expected;
};

class MatchingSearchItemsTest : public ::testing::TestWithParam<TypedCase>
{
};

TEST_P(MatchingSearchItemsTest, MatchesTitleDescriptionAndKeywordsFolded)
{
    const TypedCase &c = GetParam();
    const QList<SearchIndexItem> items { invoiceItem(), clientItem() };
    QStringList found;
    // The split leaves empty pieces, " -- " becoming "", "--" and "", and folds nothing; the
    // matcher has to cope with both.
    for (const SearchIndexItem &item : matchingSearchItems(items, QString::fromUtf8(c.typed).split(QLatin1Char(' ')), c.lockEnabled))
        found << item.identifier;
    EXPECT_EQ(found, c.expected);
}

// These must stay equal to the identifiers that invoiceItem() and clientItem() give.
const QString invoiceID = QStringLiteral("tallwick://store/Invoice/p7");
const QString clientID = QStringLiteral("tallwick://store/Client/p3");

// "MUELLER" finds nothing because ü folds to u, not to ue. "k-1001" occurs only in the client's
// description and "rechnung" only in the invoice's keywords, so each proves that field is
// searched. With the lock enabled even "muller", which otherwise finds both, gives nothing.
INSTANTIATE_TEST_SUITE_P(Cases, MatchingSearchItemsTest,
    ::testing::Values(TypedCase { "re 2025 7", false, { invoiceID } },
        TypedCase { "MUELLER", false, {} },
        TypedCase { "muller", false, { invoiceID, clientID } },
        TypedCase { "Müller berlin", false, { clientID } },
        TypedCase { "k-1001", false, { clientID } },
        TypedCase { "rechnung", false, { invoiceID } },
        TypedCase { "muller", true, {} },
        TypedCase { " -- ", false, {} }));

} // namespace

namespace {

QStringList identifiers(const SearchIndexReader &reader)
{
    QStringList found;
    for (const SearchIndexItem &item : reader.items())
        found << item.identifier;
    return found;
}

// One reader lives through the steps up to the change of format, so each refresh() has to build on
// what it took in before.
TEST(SearchIndexReaderTest, TakesInAppendedLinesReplacedFilesAndWaitsForACutLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("search-index.json"));
    SearchIndexFile writer(path);
    ASSERT_FALSE(writer.deleteAllItems());
    ASSERT_FALSE(writer.indexItems({ invoiceItem() }));
    SearchIndexReader reader(path);
    ASSERT_TRUE(reader.refresh());
    EXPECT_EQ(identifiers(reader), QStringList { invoiceID });

    // A changed item keeps its place and is matched by its new texts.
    SearchIndexItem renamed = invoiceItem();
    renamed.description = QStringLiteral("Schmidt KG · 1.190,00 €");
    // The old keywords hold "Müller GmbH" too; unless they go as well, the invoice would still
    // match its former name.
    renamed.keywords = { QStringLiteral("RE-2025-0007") };
    // The client is passed first, yet the invoice stays ahead of it below, since it was already in
    // the index.
    ASSERT_FALSE(writer.indexItems({ clientItem(), renamed }));
    ASSERT_TRUE(reader.refresh());
    EXPECT_EQ(identifiers(reader), (QStringList { invoiceID, clientID }));
    EXPECT_EQ(reader.item(invoiceID)->description, renamed.description);
    EXPECT_EQ(reader.matching(*normalizedSearchQuery(QStringLiteral("schmidt"))).size(), 1);
    // The client still matches "müller", so the kind is needed to show that the invoice's old
    // words are gone.
    EXPECT_TRUE(reader.matching(*normalizedSearchQuery(QStringLiteral("müller")), QStringLiteral("invoice")).isEmpty());

    ASSERT_FALSE(writer.deleteItems({ invoiceID }));
    ASSERT_TRUE(reader.refresh());
    EXPECT_EQ(identifiers(reader), QStringList { clientID });
    EXPECT_EQ(reader.item(invoiceID), nullptr);

    // A line still being written counts once it is whole.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("{\"id\":\"tallwick://store/Client/p4\",\"domain\":\"client\",\"title\":\"Sch");
    // Pushes the half line out of QFile's buffer into the file; without it the reader would have
    // nothing incomplete to meet.
    file.flush();
    ASSERT_TRUE(reader.refresh());
    EXPECT_EQ(identifiers(reader), QStringList { clientID });
    EXPECT_EQ(SearchIndexFile::read(path)->size(), 1);
    // Completes the title to "Schmitt KG" and ends the line, which is what makes the item count.
    file.write("mitt KG\",\"description\":\"\",\"keywords\":[]}\n");
    file.close();
    ASSERT_TRUE(reader.refresh());
    EXPECT_EQ(identifiers(reader), (QStringList { clientID, QStringLiteral("tallwick://store/Client/p4") }));

    // Emptying replaces the file; the reader starts over.
    ASSERT_FALSE(writer.deleteAllItems());
    ASSERT_FALSE(writer.indexItems({ invoiceItem() }));
    // One refresh covers both the emptying and the new item, so the reader must notice by itself
    // that p3 and p4 no longer apply.
    ASSERT_TRUE(reader.refresh());
    EXPECT_EQ(identifiers(reader), QStringList { invoiceID });

    // A file of another format reads as no index at all.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Here "version" comes first and the text has spaces; it is refused, whereas the
    // earlier-format text above is emptied and opened. Keep the exact wording of both.
    file.write("{\"version\": 1, \"items\": []}\n");
    file.close();
    EXPECT_FALSE(SearchIndexReader(path).refresh());
    EXPECT_FALSE(SearchIndexFile(path).isOpen());
}

} // namespace

namespace {

// The plain matcher, which looks at the items one by one, supplies the expected result; the reader
// must give the same items in the same order.
TEST(SearchIndexReaderTest, FindsWhatMatchingEachItemFindsWhateverHowCommonItsWords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("search-index.json"));
    QList<SearchIndexItem> items;
    // Every fourth item is a client. For n = 17 the result is an invoice titled RE-2025-0017, with
    // "Kunde 17 · 17,00 € · Offen" and the keywords Zürich and K-10017.
    for (int n = 0; n < 3000; ++n) {
        const bool invoice = n % 4 != 0;
        items.append({ QStringLiteral("tallwick://store/%1/p%2").arg(invoice ? QStringLiteral("Invoice") : QStringLiteral("Client")).arg(n),
            invoice ? QStringLiteral("invoice") : QStringLiteral("client"),
            invoice ? QStringLiteral("RE-2025-%1").arg(n, 4, 10, QLatin1Char('0')) : QStringLiteral("Kunde %1 GmbH").arg(n),
            QStringLiteral("Kunde %1 · %2,00 € · %3").arg(n % 700).arg(n % 97).arg(n % 2 ? QStringLiteral("Offen") : QStringLiteral("Bezahlt")),
            { n % 5 ? QStringLiteral("Zürich") : QStringLiteral("Köln"), QStringLiteral("K-%1").arg(10000 + n) }, {}, {} });
    }
    SearchIndexFile writer(path);
    ASSERT_FALSE(writer.deleteAllItems());
    ASSERT_FALSE(writer.indexItems(items));
    SearchIndexReader reader(path);
    ASSERT_TRUE(reader.refresh());

    // The words range from "kunde", found in all items, to "nirgendwo", found in none, which must
    // empty the result despite its common partner. Two queries hold the same words in a different
    // order.
    for (const char *typed : { "kunde 17", "zurich kunde 12", "re 2025 0042", "offen koln 3", "k-10017", "kunde", "nirgendwo kunde",
             "00 offen", "12 kunde zurich" }) {
        const std::optional<SearchQuery> query = normalizedSearchQuery(QString::fromUtf8(typed));
        ASSERT_TRUE(query);
        QStringList expected;
        for (const SearchIndexItem &item : matchingSearchItems(items, QString::fromUtf8(typed).split(QLatin1Char(' ')), false))
            expected << item.identifier;
        QStringList found;
        for (const SearchIndexItem *item : reader.matching(*query))
            found << item->identifier;
        EXPECT_EQ(found, expected) << typed;
        // A bound and a kind keep the first of them in order.
        QStringList clients;
        for (const QString &identifier : expected)
            if (identifier.contains(QLatin1String("/Client/")) && clients.size() < 5)
                clients << identifier;
        found.clear();
        // The bound has to count after the kind is applied: for "kunde" the first five hits, n = 0
        // to 4, hold only two clients, while the five expected are n = 0, 4, 8, 12 and 16.
        for (const SearchIndexItem *item : reader.matching(*query, QStringLiteral("client"), 5))
            found << item->identifier;
        EXPECT_EQ(found, clients) << typed;
    }
}

} // namespace
