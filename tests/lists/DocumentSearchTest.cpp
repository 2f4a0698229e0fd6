// The search of both lists: amounts in every notation (and as ICU writes them), words, the search
// tables and texts read from the store and kept up to date, and which documents a query finds.
#include "lists/DocumentSearchIndex.h"
#include "lists/InvoiceListController.h"
#include "lists/DocumentPeriodFilter.h"
#include "lists/SearchAmount.h"

#include "ListsFixture.h"
#include "EventLoopPasses.h"
#include "TestSupport.h"

#include "store/BackgroundReading.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <unicode/unum.h>

#include <random>

namespace {

using Kind = SearchAmount::Reading::Kind;

// Turns "no amount" into an empty list, so the table below can write {} for texts that must not be
// read as amounts.
QList<SearchAmount::Reading> readings(const QString& text)
{
    const std::optional<SearchAmount> amount = SearchAmount::parse(text);
    return amount ? amount->readings : QList<SearchAmount::Reading>{};
}

TEST(SearchAmountTest, ReadsEveryNotationAsItsCentsOrUnits)
{
    struct Case {
        QString text;
        QList<SearchAmount::Reading> expected;
    };
    // Three digits after a single separator may be a thousands group. "1.500" is 1.50 or 1500 and
    // gets both readings, while "1.234" would need a third decimal place and stays 1234 units.
    // "1234.500" has four digits in front, so it cannot be grouped and is 123450 cents. Twelve
    // digits are read, thirteen are refused. The lists are compared in order, cents before units.
    const QList<Case> cases = {
        { QStringLiteral("1234"), { { Kind::units, 1234 } } },
        { QStringLiteral("1.234"), { { Kind::units, 1234 } } },
        { QStringLiteral("1.500"), { { Kind::cents, 150 }, { Kind::units, 1500 } } },
        { QStringLiteral("12,5"), { { Kind::cents, 1250 } } },
        { QStringLiteral("12,340"), { { Kind::cents, 1234 }, { Kind::units, 12340 } } },
        { QStringLiteral("1234.500"), { { Kind::cents, 123450 } } },
        { QStringLiteral("1.234,56"), { { Kind::cents, 123456 } } },
        { QStringLiteral("1,234.56"), { { Kind::cents, 123456 } } },
        { QStringLiteral("1 234,56"), { { Kind::cents, 123456 } } },
        { QStringLiteral("1'234.56"), { { Kind::cents, 123456 } } },
        { QStringLiteral("1\u2019234.56"), { { Kind::cents, 123456 } } },
        { QStringLiteral("1\u202F234,56"), { { Kind::cents, 123456 } } },
        { QStringLiteral("€ 1.234,56"), { { Kind::cents, 123456 } } },
        { QStringLiteral("1.234,56 EUR"), { { Kind::cents, 123456 } } },
        { QStringLiteral("1.234,56 eur"), { { Kind::cents, 123456 } } },
        { QStringLiteral("1.234.567"), { { Kind::units, 1234567 } } },
        { QStringLiteral("1.234.567,89"), { { Kind::cents, 123456789 } } },
        { QStringLiteral("-5"), { { Kind::units, 5 } } },
        { QStringLiteral("\u22125"), { { Kind::units, 5 } } },
        { QStringLiteral("5."), { { Kind::units, 5 } } },
        { QStringLiteral("5 €"), { { Kind::units, 5 } } },
        { QStringLiteral("49,90 zł"), { { Kind::cents, 4990 } } },
        { QStringLiteral("999999999999"), { { Kind::units, 999999999999 } } },
        // No amounts.
        { QStringLiteral("1 23"), {} },
        { QStringLiteral("1..5"), {} },
        { QStringLiteral("2024-001"), {} },
        { QStringLiteral("RE-2024"), {} },
        { QStringLiteral("abc"), {} },
        { QStringLiteral("1234567890123"), {} },
        { QStringLiteral("12,345"), { { Kind::units, 12345 } } },
        { QStringLiteral("12,3456"), {} },
        { QStringLiteral("1.234 567"), {} },
        { QStringLiteral("€"), {} },
        { QStringLiteral(""), {} },
    };
    for (const Case& c : cases)
        EXPECT_EQ(readings(c.text), c.expected) << qPrintable(c.text);
}

// A reading in cents has to match exactly, one in units matches any cents behind the whole number.
TEST(SearchAmountTest, MatchesAbsoluteCentsAndWholeUnitsWithoutOverflow)
{
    // Holds two readings, 150 cents and 1500 units.
    const SearchAmount fifteen = *SearchAmount::parse(QStringLiteral("1.500"));
    EXPECT_TRUE(fifteen.matches(1.50));
    // 1500.40 has 1500 whole units, so the units reading matches and the 40 cents do not count.
    EXPECT_TRUE(fifteen.matches(1500.40));
    // 15.00 is 1500 cents, but the text was read as 150 cents or 1500 units, and neither fits.
    EXPECT_FALSE(fifteen.matches(15.00));
    const SearchAmount units = *SearchAmount::parse(QStringLiteral("1.234"));
    EXPECT_TRUE(units.matches(1234.00));
    // The units are cut off, not rounded: 1234.99 still belongs to 1234.
    EXPECT_TRUE(units.matches(1234.99));
    // "1.234" must not be shortened to 1.23; it has no reading in cents at all.
    EXPECT_FALSE(units.matches(1.23));
    EXPECT_FALSE(units.matches(1235.00));
    const SearchAmount price = *SearchAmount::parse(QStringLiteral("49,90 €"));
    EXPECT_TRUE(price.matches(49.90));
    EXPECT_TRUE(price.matches(-49.90)) << "a credit note is found by its positive amount";
    // 49.899999999 times 100 is 4989.9999999. Cutting that off would give 4989, so the cents have
    // to be rounded to 4990.
    EXPECT_TRUE(price.matches(49.899999999));
    // 9.3e16 times 100 is 9.3e18, just above the largest 64-bit integer of about 9.22e18.
    // Converting such values, infinity or NaN to an integer is undefined, so they must be refused
    // before the conversion.
    for (double huge : { 1e300, -1e300, 9.3e16, std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN() })
        EXPECT_FALSE(units.matches(huge)) << huge;
}

// Amounts as ICU writes them with currency signs in five locales are read back as their cents.
TEST(SearchAmountTest, ReadsIcuCurrencyTextsOfFiveLocales)
{
    // A fixed seed makes every run with the same standard library test the same amounts, so a
    // failing text can be reproduced.
    std::mt19937_64 random(20241216);
    // The upper bound is 9,999,999,999 cents, that is 99,999,999.99.
    std::uniform_int_distribution<qint64> centsOf(0, 99'999'999'99LL);
    // The locales differ in the side of the currency sign, the grouping character and the decimal
    // separator.
    const struct {
        const char* locale;
        const char* currency;
    } locales[] = { { "de_DE", "EUR" }, { "de_CH", "CHF" }, { "fr_FR", "EUR" }, { "en_US", "USD" }, { "pl_PL", "PLN" } };
    for (const auto& locale : locales) {
        // ICU calls do nothing when the status already holds an error, so the check after
        // formatting also catches a currency code that was refused.
        UErrorCode status = U_ZERO_ERROR;
        UNumberFormat* format = unum_open(UNUM_CURRENCY, nullptr, 0, locale.locale, nullptr, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << locale.locale;
        // Three letters and the closing zero. The codes are plain ASCII, so each char can be
        // widened on its own.
        UChar currency[4];
        for (int i = 0; i < 4; ++i)
            currency[i] = UChar(locale.currency[i]);
        // The length 3 leaves out the closing zero.
        unum_setTextAttribute(format, UNUM_CURRENCY_CODE, currency, 3, &status);
        for (int i = 0; i < 400; ++i) {
            // The first eight amounts are 0, 111, 222 and so on up to 777 cents, so zero and small
            // values are always among them; the rest are random.
            const qint64 cents = i < 8 ? qint64(i) * 111 : centsOf(random);
            // Every third amount is negative, and i = 0 gives minus zero, which has to be read
            // back as well.
            const double amount = (i % 3 == 0 ? -1 : 1) * double(cents) / 100.0;
            UChar buffer[128];
            // A text too long for the buffer sets an error status, which the next check catches
            // before the buffer is used.
            const int32_t length = unum_formatDouble(format, amount, buffer, 128, nullptr, &status);
            ASSERT_TRUE(U_SUCCESS(status));
            // UChar and QChar are both 16-bit units. The explicit length copies exactly what ICU
            // wrote.
            const QString text = QString(reinterpret_cast<const QChar*>(buffer), length);
            const std::optional<SearchAmount> parsed = SearchAmount::parse(text);
            // Fatal, because parsed is dereferenced in the checks below.
            ASSERT_TRUE(parsed.has_value()) << locale.locale << " " << qPrintable(text);
            EXPECT_TRUE(parsed->matches(amount)) << locale.locale << " " << qPrintable(text);
            // Readings carry no sign, so the positive cents are looked for even when the amount is
            // negative. A whole amount may also be read as units, such as 500 cents as 5 units.
            EXPECT_TRUE(parsed->readings.contains(SearchAmount::Reading { Kind::cents, cents })
                || (cents % 100 == 0 && parsed->readings.contains(SearchAmount::Reading { Kind::units, cents / 100 })))
                << locale.locale << " " << qPrintable(text);
        }
        // The formatter belongs to one round of the loop and has to be closed by hand; ICU's C
        // interface does not do it.
        unum_close(format);
    }
}

TEST(DocumentSearchQueryTest, SplitsWordsUnlessTheWholeTextIsAnAmount)
{
    // Text of nothing but white space gives no query at all, which is why callers must not
    // dereference the result for such input.
    EXPECT_FALSE(DocumentSearchIndex::query(QStringLiteral(" \t\n ")).has_value());
    // The no-break space and the line break part words like a plain space does, and runs of them
    // leave no empty words.
    const DocumentSearchQuery words = *DocumentSearchIndex::query(QStringLiteral("  Müller \u00A0 Bau\nGmbH "));
    EXPECT_EQ(words.words, QStringList({ QStringLiteral("Müller"), QStringLiteral("Bau"), QStringLiteral("GmbH") }));
    EXPECT_FALSE(words.amount.has_value());
    // The whole text is tried as an amount first. Splitting it at once would give the words "1"
    // and "234,56" and lose the 1234.56.
    const DocumentSearchQuery amount = *DocumentSearchIndex::query(QStringLiteral(" 1 234,56 "));
    EXPECT_EQ(amount.words, QStringList({ QStringLiteral("1 234,56") }));
    ASSERT_TRUE(amount.amount.has_value());
}

TEST(DocumentSearchMatchTest, EveryWordMustBeSatisfied)
{
    const QStringList muller = { QStringLiteral("RE-2024-001"), QStringLiteral("Müller Bau") };
    // Wraps the query and the match for one document. The text must not be blank, as the query is
    // dereferenced without a check.
    auto finds = [](const QStringList& fields, const char* text, double gross) {
        return DocumentSearchIndex::matches(fields, *DocumentSearchIndex::query(QString::fromUtf8(text)), gross);
    };
    EXPECT_TRUE(finds(muller, "müller", 10));
    // Case does not matter, and both words are found in the same field.
    EXPECT_TRUE(finds(muller, "MÜLLER bau", 10));
    EXPECT_FALSE(finds(muller, "Muller", 10)) << "accents count";
    // The words may be satisfied in different ways: "Müller" by the name, "49,90" by the gross
    // total.
    EXPECT_TRUE(finds(muller, "Müller 49,90", 49.90));
    // The amount fits, but "Müller" is found nowhere, and one unsatisfied word rules the document
    // out.
    EXPECT_FALSE(finds({ QStringLiteral("Schmidt") }, "Müller 49,90", 49.90));
    // This is no amount, so it can be found as a part of "RE-2024-001" and in no other way.
    EXPECT_TRUE(finds(muller, "2024-001", 5));
    EXPECT_TRUE(finds(muller, "2024", 7)) << "found by its number text";
    // 2024 is read as whole units, so the 50 cents do not matter.
    EXPECT_TRUE(finds({ QStringLiteral("X") }, "2024", 2024.50)) << "found by its amount";
    // Thirteen digits are too many for an amount, which leaves the texts, and "X" does not hold
    // them.
    EXPECT_FALSE(finds({ QStringLiteral("X") }, "1234567890123", 5));
}

TEST(DocumentPeriodFilterTest, StartIncludedEndExcluded)
{
    // The bounds are local midnights, so the test needs a known zone to compare them with.
    LocalTimeZone zone("Europe/Berlin");
    // Clocks in Berlin went forward on 31 March 2024, so the month starts in winter time and ends
    // in summer time. A length of 31 times 24 hours would put the end an hour off.
    const DocumentPeriodFilter march = DocumentPeriodFilter::around(ExpensePeriod::thisMonth, localDay(2024, 3, 31, 23));
    EXPECT_TRUE(march.contains(localDay(2024, 3, 1, 0)));
    // One second before the start is still 29 February.
    EXPECT_FALSE(march.contains(Date(localDay(2024, 3, 1, 0).secondsSinceReference() - 1)));
    // Midnight of 1 April is the end itself and belongs to the next period.
    EXPECT_FALSE(march.contains(localDay(2024, 4, 1, 0)));
    // Seen from February, the last quarter lies in the previous year: from 1 October 2023 up to 1
    // January 2024.
    const DocumentPeriodFilter lastQuarter = DocumentPeriodFilter::around(ExpensePeriod::lastQuarter, localDay(2024, 2, 10));
    EXPECT_TRUE(lastQuarter.contains(localDay(2023, 10, 1, 0)));
    EXPECT_FALSE(lastQuarter.contains(localDay(2024, 1, 1, 0)));
    // One month back from the 31st has no such day in February. The period must still be February,
    // with its 29th in this leap year.
    const DocumentPeriodFilter lastMonth = DocumentPeriodFilter::around(ExpensePeriod::lastMonth, localDay(2024, 3, 31));
    EXPECT_TRUE(lastMonth.contains(localDay(2024, 2, 29)));
    EXPECT_FALSE(lastMonth.contains(localDay(2024, 3, 1, 0)));
    // The date lies a billion seconds, over 31 years, before the reference date; the filter for
    // everything has no lower bound to exclude it.
    EXPECT_TRUE(DocumentPeriodFilter::around(ExpensePeriod::all, localDay(2024, 3, 1)).contains(Date(-1e9)));
}

// Adds nothing to ListsTest but a name of its own for this group of tests.
class DocumentSearchIndexTest : public ListsTest
{
};

// Covers the texts that are not on the invoice itself but are reached through its lines, its
// client and its source quote.
TEST_F(DocumentSearchIndexTest, FindsLineTextsCustomerNumbersAndSourceQuotes)
{
    Invoice* withLines = invoice(QStringLiteral("RE-1"), 100);
    auto* line = view().insert<InvoiceLineItem>();
    line->setName(QStringLiteral("Fliesenarbeiten"));
    line->setItemDescription(QStringLiteral("Badezimmer im Obergeschoss"));
    line->setInvoice(withLines);
    Invoice* ofClient = invoice(QStringLiteral("RE-2"), 200);
    ofClient->setClient(client(QStringLiteral("Adler"), QStringLiteral("K-1007")));
    Quote* source = quote(QStringLiteral("AN-2024-17"), 300);
    Invoice* fromQuote = invoice(QStringLiteral("RE-3"), 300);
    // The invoice holds just the ID of the quote. The number has to be looked up in the table that
    // rebuild() fills.
    fromQuote->setSourceQuoteID(source->id());
    Quote* quoted = quote(QStringLiteral("AN-2"), 50);
    auto* quoteLine = view().insert<QuoteLineItem>();
    quoteLine->setName(QStringLiteral("Dachrinne"));
    quoteLine->setQuote(quoted);
    // The quote shares the client of RE-2, so it has to be found by the same customer number
    // K-1007.
    quoted->setClient(ofClient->client());
    ASSERT_SAVED(view());

    DocumentSearchIndex index;
    index.rebuild(DocumentSearchIndex::Kind::invoices, 1, view());
    // Builds the fields from the tables of the index and matches them, with the document's own
    // total for words that are amounts.
    auto finds = [&](Invoice* document, const char* text) {
        return DocumentSearchIndex::matches(index.invoiceSearchFields(*document),
            *DocumentSearchIndex::query(QString::fromUtf8(text)), document->grossTotal());
    };
    EXPECT_TRUE(finds(withLines, "obergeschoss"));
    // The two words are found in different fields, "fliesen" in the line's name and "bad" in its
    // description, both as beginnings of longer words.
    EXPECT_TRUE(finds(withLines, "fliesen bad"));
    EXPECT_FALSE(finds(ofClient, "obergeschoss"));
    EXPECT_TRUE(finds(ofClient, "k-1007"));
    EXPECT_TRUE(finds(fromQuote, "AN-2024-17")) << "no quote reference text, found by the source quote's number";
    // The table holds both quotes of the store, AN-2024-17 and AN-2, although just one is the
    // source of an invoice.
    EXPECT_EQ(index.quoteNumbers().size(), 2);

    DocumentSearchIndex quotes;
    quotes.rebuild(DocumentSearchIndex::Kind::quotes, 1, view());
    // Quote numbers are needed to resolve the source of an invoice, so an index built for quotes
    // leaves that table empty.
    EXPECT_TRUE(quotes.quoteNumbers().isEmpty());
    EXPECT_TRUE(DocumentSearchIndex::matches(quotes.quoteSearchFields(*quoted), *DocumentSearchIndex::query(QStringLiteral("dachrinne K-1007")), 50));
}

TEST_F(DocumentSearchIndexTest, TextsReadInTheBackgroundEqualTheTextsOfTheDocuments)
{
    // The store's columns and the documents' own objects give the same words, whichever a search uses.
    Invoice* withLines = invoice(QStringLiteral("RE-1"), 100);
    withLines->lineItems().first()->setName(QStringLiteral("Fliesenarbeiten"));
    withLines->lineItems().first()->setItemDescription(QStringLiteral("Badezimmer im Obergeschoss"));
    withLines->setPurchaseOrderReference(QStringLiteral("BE-77"));
    Invoice* ofClient = invoice(QStringLiteral("RE-2"), 200);
    ofClient->setClient(client(QStringLiteral("Adler"), QStringLiteral("K-1007")));
    Quote* source = quote(QStringLiteral("AN-2024-17"), 300);
    source->setClient(ofClient->client());
    invoice(QStringLiteral("RE-3"), 300)->setSourceQuoteID(source->id());
    ASSERT_SAVED(view());

    for (const auto kind : {DocumentSearchIndex::Kind::invoices, DocumentSearchIndex::Kind::quotes}) {
        // Reads the texts without an index object, keyed by document, so they can be compared with
        // those made from the objects.
        const QHash<ObjectID, QString> read = DocumentSearchIndex::readFoldedTexts(kind, view());
        // No rebuild(): documentText() has to manage with the document's own objects and without
        // prepared tables.
        DocumentSearchIndex fromObjects;
        const QList<ManagedObject*> documents = kind == DocumentSearchIndex::Kind::invoices
            ? view().fetch(Invoice::fetchRequest()).value()
            : view().fetch(Quote::fetchRequest()).value();
        // Equal sizes first. A document missing from the read texts would otherwise show up as a
        // confusing comparison with an empty text.
        ASSERT_EQ(read.size(), documents.size());
        for (const ManagedObject* document : documents) {
            // The order of the fields and empty fields between them may differ between the two
            // ways, so the lines are compared sorted and without blanks.
            QStringList stored = read.value(document->objectID()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            QStringList own = fromObjects.documentText(*document).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            stored.sort();
            own.sort();
            EXPECT_EQ(stored, own);
        }
    }
    // The description was entered as "Obergeschoss". Finding it in lower case shows that the texts
    // come folded, ready for searching.
    EXPECT_TRUE(DocumentSearchIndex::readFoldedTexts(DocumentSearchIndex::Kind::invoices, view())
                    .value(withLines->objectID())
                    .contains(QStringLiteral("obergeschoss")));
}

TEST_F(DocumentSearchIndexTest, ListReadsItsTextsOnceAndFollowsEditsOfLinesAndClients)
{
    Invoice* document = invoice(QStringLiteral("RE-1"), 100);
    Client* adler = client(QStringLiteral("Adler"), QStringLiteral("K-1007"));
    document->setClient(adler);
    invoice(QStringLiteral("RE-2"), 200);
    ASSERT_SAVED(view());

    InvoiceListController list(view(), CompanyScope::main(), defaults());
    // The reading is started by the constructor, and its result cannot have arrived before the
    // event loop turns.
    EXPECT_TRUE(list.searchIndex().isReading());
    TestSupport::waitUntil([&] { return list.searchIndex().hasReadTexts(); });
    // The wait above may also end by running out of time, so its outcome is checked here.
    ASSERT_TRUE(list.searchIndex().hasReadTexts());
    // Sets the search and reads the rows directly afterwards: the list has to filter within the
    // call, without a turn of the event loop.
    auto found = [&list](const char* text) {
        list.setSearchText(QString::fromUtf8(text));
        QStringList numbers;
        for (const Invoice* row : list.result().rows)
            numbers.append(row->invoiceNumber());
        return numbers;
    };
    EXPECT_EQ(found("k-1007"), QStringList{QStringLiteral("RE-1")});
    // The search is cleared so that the edits below happen while none is active.
    list.setSearchText(QString());

    // A line and a client change after the texts were read: searches follow them at once, from the
    // changed documents alone.
    document->lineItems().first()->setName(QStringLiteral("Dachdecker"));
    // This change is on the client, not on the invoice. The list has to carry it over to the
    // documents of that client.
    adler->setCustomerNumber(QStringLiteral("K-2000"));
    ASSERT_SAVED(view());
    // No new reading has been started, so the finds below come from texts updated in place.
    EXPECT_FALSE(list.searchIndex().isReading());
    EXPECT_EQ(found("dachdecker"), QStringList{QStringLiteral("RE-1")});
    EXPECT_EQ(found("k-2000"), QStringList{QStringLiteral("RE-1")});
    // The old number has to be gone as well, not just the new one added.
    EXPECT_TRUE(found("k-1007").isEmpty());
    // An index without a prepared revision has not run rebuild(), whose tables are the slower way
    // to the same texts.
    EXPECT_FALSE(list.searchIndex().preparedRevision().has_value()) << "no tables read on the interface thread";
}

TEST_F(DocumentSearchIndexTest, AnEditBetweenKeystrokesIsFoundWhileTheOtherTextsStayAsTheyWere)
{
    // RE-100 to RE-129. Every third is a Nordbau, which gives ten of them and twenty Weber.
    QList<Invoice*> documents;
    for (int i = 0; i < 30; ++i) {
        Invoice* document = invoice(QStringLiteral("RE-%1").arg(100 + i), 10.0 + i);
        document->setClientNameSnapshot(i % 3 ? QStringLiteral("Weber") : QStringLiteral("Nordbau"));
        documents.append(document);
    }
    ASSERT_SAVED(view());
    InvoiceListController list(view(), CompanyScope::main(), defaults());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.searchIndex().hasReadTexts(); }, 20000));
    auto found = [&list](const QString& text) {
        list.setSearchText(text);
        QStringList numbers;
        for (const Invoice* row : list.result().rows)
            numbers.append(row->invoiceNumber());
        // Sorted, because this test compares which documents are found and not their order.
        numbers.sort();
        return numbers;
    };
    // What the rule finds, document by document.
    auto expected = [&](const QString& text) {
        // Asks the matching rule for every document on its own, so a mistake in the list's joined
        // search cannot hide in the expected value.
        const DocumentSearchQuery query = *DocumentSearchIndex::query(text);
        QStringList numbers;
        for (const Invoice* document : std::as_const(documents)) {
            if (DocumentSearchIndex::matches(list.searchIndex().invoiceSearchFields(*document), query, document->grossTotal()))
                numbers.append(document->invoiceNumber());
        }
        numbers.sort();
        return numbers;
    };
    // Beginnings, whole words, parts of numbers and a word beside a number. "gmbh" finds nothing
    // until an edit below brings it in.
    const QStringList searches = { QStringLiteral("web"), QStringLiteral("weber"), QStringLiteral("nord"),
        QStringLiteral("re-11"), QStringLiteral("weber 13"), QStringLiteral("gmbh") };
    // Each search, and the further ones, finds what the rule finds.
    const auto searchAll = [&](const QStringList& further) {
        // The earlier searches run again after every edit, because results remembered from before
        // would be wrong by then.
        for (const QString& text : searches + further)
            EXPECT_EQ(found(text), expected(text)) << qPrintable(text);
    };
    // A first round on unchanged texts, so the later rounds meet an index that has already
    // answered these words.
    searchAll({});
    list.setSearchText(QString());

    // Texts in the middle grow and shrink; the words searched before are looked for again.
    documents.at(10)->setClientNameSnapshot(QStringLiteral("Nordmann-Weberei GmbH"));
    // "Weber" shrinks to "N". The old letters must not be found any longer in the place the text
    // leaves behind.
    documents.at(11)->setClientNameSnapshot(QStringLiteral("N"));
    // RE-129 becomes RE-1129 and so begins to match "re-11", a search already answered before the
    // edit.
    documents.at(29)->setInvoiceNumber(QStringLiteral("RE-1129"));
    ASSERT_SAVED(view());
    searchAll({ QStringLiteral("weberei"), QStringLiteral("re-1129") });
    // Just the document edited a moment ago holds the word, although the same search found nothing
    // in the first round.
    EXPECT_EQ(found(QStringLiteral("gmbh")), QStringList { QStringLiteral("RE-110") });

    // A text that outgrew its place grows on, one grows back into more than its place, and a
    // third shrinks: each is found by its new words only.
    documents.at(10)->setClientNameSnapshot(QStringLiteral("Nordmann-Weberei GmbH & Co. KG Dachbau"));
    // This text was "N" and now becomes longer than the "Weber" it began as.
    documents.at(11)->setClientNameSnapshot(QStringLiteral("Weber Holzbau und Söhne"));
    // "Nordbau" becomes "W", so RE-112 has to drop out of the search for "nord" without turning up
    // under "weber".
    documents.at(12)->setClientNameSnapshot(QStringLiteral("W"));
    ASSERT_SAVED(view());
    searchAll({ QStringLiteral("dachbau"), QStringLiteral("söhne") });
    EXPECT_EQ(found(QStringLiteral("holzbau")), QStringList { QStringLiteral("RE-111") });
}

TEST_F(DocumentSearchIndexTest, TablesAreReadOncePerRevisionAndDroppedOnReset)
{
    Invoice* document = invoice(QStringLiteral("RE-1"), 100);
    ASSERT_SAVED(view());
    DocumentSearchIndex index;
    // The second argument is the revision the tables stand for; rebuild() compares it with the one
    // it has prepared.
    index.rebuild(DocumentSearchIndex::Kind::invoices, 4, view());
    EXPECT_EQ(index.preparedRevision(), 4);
    auto finds = [&](const char* text) {
        return DocumentSearchIndex::matches(index.invoiceSearchFields(*document),
            *DocumentSearchIndex::query(QString::fromUtf8(text)), document->grossTotal());
    };
    // Searched before the edit, so the later find can come from nothing but the renamed line.
    EXPECT_FALSE(finds("Dachdecker"));
    document->lineItems().first()->setName(QStringLiteral("Dachdecker"));
    ASSERT_SAVED(view());
    // The saved edit is not picked up here: a caller has to raise the revision whenever the stored
    // texts have changed.
    index.rebuild(DocumentSearchIndex::Kind::invoices, 4, view());
    EXPECT_FALSE(finds("Dachdecker")) << "same revision: the tables stay as they were";
    index.rebuild(DocumentSearchIndex::Kind::invoices, 5, view());
    EXPECT_TRUE(finds("Dachdecker"));
    // Drops the tables together with their revision. Were the revision kept, a rebuild with the
    // same number would leave the index empty.
    index.reset();
    EXPECT_FALSE(index.preparedRevision().has_value());
    EXPECT_TRUE(index.lineTexts().isEmpty());
    EXPECT_TRUE(index.quoteNumbers().isEmpty());
    EXPECT_TRUE(index.customerNumbers().isEmpty());
}

TEST_F(DocumentSearchIndexTest, TypingOnNarrowsToTheSameMatchesAsAFreshSearch)
{
    // Names that share beginnings: "m" and "mü" fit four of them, "müll" three, so typing on
    // narrows the matches step by step.
    const char* names[] = { "Müller Bau", "Müller-Lüdenscheidt", "Mühle Nord", "Schmidt & Müller", "Bäckerei 12" };
    QList<const ManagedObject*> documents;
    // Runs parallel to documents: the total at a position belongs to the document at the same
    // position, so both are appended together.
    QList<double> totals;
    int i = 0;
    for (const char* name : names) {
        ++i;
        Invoice* document = invoice(QStringLiteral("RE-%1").arg(i), 12.0 * i);
        document->setClientNameSnapshot(QString::fromUtf8(name));
        documents.append(document);
        totals.append(document->grossTotal());
    }
    // Enough others that a word held by a few documents is then looked for in their texts alone.
    for (int other = 0; other < 40; ++other) {
        // Amounts from 1000 up and numbers beginning with "AB-" keep these documents apart from
        // the five above.
        Invoice* document = invoice(QStringLiteral("AB-%1").arg(other), 1000.0 + other);
        document->setClientNameSnapshot(other % 2 ? QStringLiteral("Nordbau") : QStringLiteral("Weber"));
        documents.append(document);
        totals.append(document->grossTotal());
    }
    ASSERT_SAVED(view());
    // One index answers all queries in a row and may build on its earlier results; the fresh one
    // inside the loop has none to build on.
    DocumentSearchIndex typing;
    typing.rebuild(DocumentSearchIndex::Kind::invoices, 1, view());
    // The texts grow, shrink and change entirely. "müller 24" needs the name and the amount of the
    // second invoice. "weber 1.024" is read as 1024 units and belongs to a Weber, since 24 is
    // even, while 1025 belongs to a Nordbau.
    const QStringList texts = { QStringLiteral("m"), QStringLiteral("mü"), QStringLiteral("müll"), QStringLiteral("müller"),
        QStringLiteral("müller b"), QStringLiteral("müller ba"), QStringLiteral("müller"), QStringLiteral("1"),
        QStringLiteral("12"), QStringLiteral("12 b"), QStringLiteral("b"), QStringLiteral("bä"),
        // Words read as amounts beside words: the rows of an amount come back as the words change.
        QStringLiteral("müller 24"), QStringLiteral("müller 24 b"), QStringLiteral("müller 24 ba"), QStringLiteral("müller 2"),
        QStringLiteral("re-1"), QStringLiteral("re-12"), QStringLiteral("36"), QStringLiteral("36 mühle"), QStringLiteral("mühle"),
        QStringLiteral("mühle nord 36"), QStringLiteral("nord"), QStringLiteral("nordb"), QStringLiteral("1024 nord"),
        QStringLiteral("weber 1024"), QStringLiteral("weber 1.024"), QStringLiteral("müller 1.025") };
    for (const QString& text : texts) {
        const DocumentSearchQuery query = *DocumentSearchIndex::query(text);
        DocumentSearchIndex fresh;
        fresh.rebuild(DocumentSearchIndex::Kind::invoices, 1, view());
        // The fresh index gets the same documents, totals and last argument, so a difference can
        // come from nothing but the earlier queries.
        const QList<bool> expected = fresh.matchAll(documents, totals, query, 7);
        EXPECT_EQ(typing.matchAll(documents, totals, query, 7), expected) << qPrintable(text);
        // Checks the fresh result against the rule document by document; two indexes that agree on
        // a wrong answer would otherwise pass.
        for (qsizetype row = 0; row < documents.size(); ++row) {
            const auto* document = ManagedObject::as<Invoice>(documents.at(row));
            EXPECT_EQ(expected.at(row), DocumentSearchIndex::matches(fresh.invoiceSearchFields(*document), query, totals.at(row)))
                << qPrintable(text) << " " << row;
        }
    }
}

TEST_F(DocumentSearchIndexTest, AListOfManyShowsItsNewestAtOnceAndTheRestWithTheirTextsOnceRead)
{
    QList<Invoice*> documents;
    // More than the first page, so the list has to show a part at once and read the rest in the
    // background.
    const int count = InvoiceListController::firstPageSize + 120;
    for (int i = 0; i < count; ++i) {
        // The year rises every hundred invoices while month and day go round within it, so the
        // order by date differs from the order of creation. Days stop at 28 and are valid in every
        // month.
        Invoice* document = invoice(QStringLiteral("RE-%1").arg(1000 + i), 10.0 + i, i % 4 ? QStringLiteral("sent") : QStringLiteral("paid"),
            QStringLiteral("standard"), localDay(2020 + i / 100, 1 + i % 12, 1 + i % 28));
        document->setClientNameSnapshot(i % 3 ? QStringLiteral("Weber") : QStringLiteral("Nordbau"));
        documents.append(document);
    }
    ASSERT_SAVED(view());
    // What a list of all of them shows, counted at once from this context.
    auto expected = [&](const QString& text, bool newestOnly) {
        // Same sort keys as the list, newest date first and then the later creation, so the rows
        // can be compared in order.
        FetchRequest request = Invoice::fetchRequest();
        request.sortedBy(QStringLiteral("invoiceDate"), false).sortedBy(QStringLiteral("createdAt"), false);
        if (newestOnly)
            request.limit(InvoiceListController::firstPageSize);
        // An index of its own, so the expected rows owe nothing to the one the list keeps.
        DocumentSearchIndex index;
        InvoiceListFilter filter;
        filter.searchText = text;
        return InvoiceListPipeline::compute(view().fetch<Invoice>(request).value(), filter, index, 0, view(), Date::now());
    };

    InvoiceListController list(view(), CompanyScope::main(), defaults());
    // Fatal: if everything were read at once, the rest of the test would not cover the background
    // reading.
    ASSERT_FALSE(list.isComplete());
    // Before the event loop has turned, the list already shows the newest page in its final order.
    EXPECT_EQ(list.result().rows, expected(QString(), true).rows);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.isComplete(); }, 20000));
    EXPECT_TRUE(list.searchIndex().hasReadTexts()) << "the rows come with their texts";
    EXPECT_EQ(list.result().rows, expected(QString(), false).rows);
    // The counts have to cover all documents once complete, not just those of the first page.
    EXPECT_EQ(list.result().chipCounts, expected(QString(), false).chipCounts);
    // Objects read in the background must not end up in the rows: they belong to another context,
    // and edits here would not reach them.
    for (const Invoice* row : list.result().rows)
        ASSERT_EQ(row->managedObjectContext(), &view());
    for (const QString& text : { QStringLiteral("nord"), QStringLiteral("re-105"), QStringLiteral("weber 13") }) {
        list.setSearchText(text);
        EXPECT_EQ(list.result().rows, expected(text, false).rows) << qPrintable(text);
    }
    list.setSearchText(QString());

    // An edit of an old invoice, one of those read in the background: its row follows at once.
    Invoice* oldest = list.result().rows.last();
    // Paying the whole total changes which status the invoice counts under, so the chip counts
    // have to follow.
    payment(oldest, oldest->grossTotal());
    oldest->setClientNameSnapshot(QStringLiteral("Zimmerei Ost"));
    ASSERT_SAVED(view());
    // Lets the work that the list has put off until the next turn run before the counts are
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(list.result().chipCounts, expected(QString(), false).chipCounts);
    list.setSearchText(QStringLiteral("zimmerei"));
    // The new name is found although this invoice came with the background reading and not with
    // the first page.
    EXPECT_EQ(list.result().rows, QList<Invoice*> { oldest });
}

// The reading of many invoices is bound to the window's objects a slice per turn: a document moved to
// the trash and a search typed between the slices are in the rows once the list is complete.
TEST_F(DocumentSearchIndexTest, ATrashingAndASearchBetweenTheSlicesOfTheReadingAreInTheCompleteList)
{
    QList<Invoice*> oldestDocuments;
    const int count = InvoiceListController::firstPageSize + 300;
    for (int i = 0; i < count; ++i) {
        Invoice* document = invoice(QStringLiteral("RE-%1").arg(1000 + i), 10.0 + i, QStringLiteral("sent"),
            QStringLiteral("standard"), localDay(2020 + i / 100, 1 + i % 12, 1 + i % 28));
        document->setClientNameSnapshot(QStringLiteral("Weber"));
        if (i < 10)
            oldestDocuments.append(document);
    }
    ASSERT_SAVED(view());
    // Taken before the reset below, after which the pointers in oldestDocuments must not be used;
    // the IDs stay valid.
    const QList<ObjectID> oldest = BackgroundReading::idsOf(oldestDocuments);
    auto expected = [&](const QString& text) {
        FetchRequest request = Invoice::fetchRequest();
        // Comparing with a null value selects the documents that are not in the trash.
        request.where(Predicate::equal(QStringLiteral("trashedAt"), QVariant()));
        request.sortedBy(QStringLiteral("invoiceDate"), false).sortedBy(QStringLiteral("createdAt"), false);
        DocumentSearchIndex index;
        InvoiceListFilter filter;
        filter.searchText = text;
        return InvoiceListPipeline::compute(view().fetch<Invoice>(request).value(), filter, index, 0, view(), Date::now());
    };
    // The window's context holds none of the invoices, so that the binding makes their objects here.
    view().reset();
    // With no time allowed per slice, the binding has to give way as early as it can, which opens
    // the gap between slices this test needs. The setting is shared, so it is put back below.
    BackgroundReading::setBindingSliceNs(0);
    InvoiceListController list(view(), CompanyScope::main(), defaults());
    ASSERT_FALSE(list.isComplete());
    // The number of objects after the first page; any growth beyond it shows that a slice of the
    // reading has been bound.
    const qsizetype newestBound = view().registeredObjectCount();
    // Until the first slice of the reading was bound, and no further.
    TestSupport::turnUntil([&] { return view().registeredObjectCount() > newestBound || list.isComplete(); });
    // Both conditions end the wait above. If the list were complete already, the edits below would
    // not fall between two slices.
    ASSERT_FALSE(list.isComplete()) << "the reading was bound in one turn";
    // Finds a document by its place in the order of creation, so old(1) is RE-1001.
    auto old = [&](int i) { return static_cast<Invoice*>(view().objectWithID(oldest.at(i))); };
    // Of the documents only the reading brought: one into the trash, which asks for no new reading.
    old(1)->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    // The search is set while the list is still incomplete, so it has to apply to rows that arrive
    // later.
    list.setSearchText(QStringLiteral("re-100"));
    // The outcome is kept instead of asserted directly, so the slice length is restored even when
    // the wait fails.
    const bool completed = TestSupport::waitUntil([&] { return list.isComplete(); }, 20000);
    // Four milliseconds.
    BackgroundReading::setBindingSliceNs(4'000'000);
    ASSERT_TRUE(completed);
    // The search texts of the edits may still be read anew: the rows are right once they are.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.searchIndex().hasReadTexts() && !list.searchIndex().isReading(); }));
    // "re-100" fits RE-1000 to RE-1009. Those are ten, and RE-1001 is in the trash.
    EXPECT_EQ(list.result().rows.size(), 9);
    EXPECT_FALSE(list.result().rows.contains(old(1)));
    // After the search typed during the reading, an empty one and one that fits every document
    // have to agree with a fresh computation too.
    for (const QString& text : { QStringLiteral("re-100"), QString(), QStringLiteral("weber") }) {
        list.setSearchText(text);
        EXPECT_EQ(list.result().rows, expected(text).rows) << qPrintable(text);
        EXPECT_EQ(list.result().chipCounts, expected(text).chipCounts) << qPrintable(text);
    }
    list.setSearchText(QString());
    // Every invoice but the trashed one, so no slice was lost or added twice.
    EXPECT_EQ(list.result().rows.size(), count - 1);
    EXPECT_FALSE(list.result().rows.contains(old(1)));
    for (const Invoice* row : list.result().rows)
        ASSERT_EQ(row->managedObjectContext(), &view());
}

// A document of a complete list of many moved to the trash: the list is read again, and that reading
// sees the trash, though the change was told before its save was written.
TEST_F(DocumentSearchIndexTest, ADocumentTrashedInACompleteListOfManyLeavesItOnceReadAgain)
{
    const int count = InvoiceListController::firstPageSize + 50;
    for (int i = 0; i < count; ++i)
        invoice(QStringLiteral("RE-%1").arg(1000 + i), 10.0 + i, QStringLiteral("sent"), QStringLiteral("standard"),
            localDay(2020 + i / 100, 1 + i % 12, 1 + i % 28));
    ASSERT_SAVED(view());
    InvoiceListController list(view(), CompanyScope::main(), defaults());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.isComplete(); }, 20000));
    ASSERT_EQ(list.result().rows.size(), count);
    // The last, the first and a middle row. The list shrinks by one per round, and the positions
    // are still valid: after two rounds count / 2 lies within the count - 2 rows left.
    for (const int row : { count - 1, 0, count / 2 }) {
        Invoice* trashed = list.result().rows.at(row);
        trashed->setTrashedAt(Date::now());
        ASSERT_SAVED(view());
        // The trashing makes the list read again, so it has to become complete once more before
        // its rows are judged.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return list.isComplete(); }, 20000));
        EXPECT_FALSE(list.result().rows.contains(trashed)) << row;
    }
    // Three documents went and no other one was lost in the repeated readings.
    EXPECT_EQ(list.result().rows.size(), count - 3);
}

// A save of very many documents of a list read in the background has their texts read again: that
// reading sees the save, though the change was told before its save was written, its texts replace
// the old ones, and the list keeps its rows.
TEST_F(DocumentSearchIndexTest, TextsReadAgainAfterASaveOfManyDocumentsHoldWhatItWrote)
{
    const int count = 700;
    // Checked when compiling: with a larger first page the list would not read in the background,
    // and the test would pass without testing it.
    static_assert(count > InvoiceListController::firstPageSize);
    QList<Invoice*> documents;
    for (int i = 0; i < count; ++i) {
        Invoice* document = invoice(QStringLiteral("RE-%1").arg(1000 + i), 10.0 + i);
        document->setClientNameSnapshot(QStringLiteral("Weber"));
        documents.append(document);
    }
    ASSERT_SAVED(view());
    InvoiceListController list(view(), CompanyScope::main(), defaults());
    // Complete rows are not enough: the texts have to be there and no further reading under way,
    // or the first save would fall into an unfinished one.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        return list.isComplete() && list.searchIndex().hasReadTexts() && !list.searchIndex().isReading();
    }, 20000));
    auto found = [&list](const QString& text) {
        list.setSearchText(text);
        return list.result().rows.size();
    };
    // The starting point: every document is found by the old name, so the zeros expected later
    // mean something.
    ASSERT_EQ(found(QStringLiteral("weber")), count);

    for (int round = 0; round < 3; ++round) {
        // A name of its own per round, so a find cannot come from the texts of the round before.
        const QString name = QStringLiteral("Zimmerei%1").arg(round);
        for (Invoice* document : std::as_const(documents))
            document->setClientNameSnapshot(name);
        ASSERT_SAVED(view());
        // The list may show old texts until the new reading is done, so the searches wait for it.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !list.searchIndex().isReading(); }, 20000));
        // An empty search has to show all rows: reading the texts again must not drop any.
        EXPECT_EQ(found(QString()), documents.size()) << round;
        EXPECT_EQ(found(name.toLower()), documents.size()) << round;
        // The old name must be gone everywhere; one text that was not replaced would show here.
        EXPECT_EQ(found(QStringLiteral("weber")), 0) << round;
        // A document joins: the list's texts are joined again from those the index keeps.
        Invoice* joining = invoice(QStringLiteral("RE-%1").arg(5000 + round), 5.0);
        joining->setClientNameSnapshot(name);
        // The expected size grows with the documents: 701, 702 and 703 after the three rounds.
        documents.append(joining);
        ASSERT_SAVED(view());
        // found() also clears the search each time the condition is tried, so the comparison is
        // made with all rows showing.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            return list.isComplete() && !list.searchIndex().isReading() && found(QString()) == documents.size();
        }, 20000)) << round;
        EXPECT_EQ(found(name.toLower()), documents.size()) << round;
        EXPECT_EQ(found(QStringLiteral("weber")), 0) << round;
    }
}

} // namespace

TEST_F(DocumentSearchIndexTest, AClearedSearchShowsWhatAListOpenedAfreshShowsAndFindsTheEditsMadeMeanwhile)
{
    QList<Invoice*> documents;
    for (int i = 0; i < 12; ++i) {
        // Numbers 0, 4 and 8 are paid from the start, which gives the status filter below
        // something to show.
        Invoice* document = invoice(QStringLiteral("RE-%1").arg(200 + i), 50.0 + i, i % 4 ? QStringLiteral("sent") : QStringLiteral("paid"),
            QStringLiteral("standard"), localDay(2024, 1 + i % 6, 3 + i));
        // Numbers 0, 3, 6 and 9 are the four Nordbau invoices that the first search counts.
        document->setClientNameSnapshot(i % 3 ? QStringLiteral("Weber") : QStringLiteral("Nordbau"));
        documents.append(document);
    }
    ASSERT_SAVED(view());
    InvoiceListController list(view(), CompanyScope::main(), defaults());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return list.searchIndex().hasReadTexts(); }, 20000));
    // A list opened now, its texts read from the store: what the one kept open must show.
    const auto expectAsOpenedAfresh = [&](const QString& search, const char* after) {
        InvoiceListController opened(view(), CompanyScope::main(), defaults());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return opened.searchIndex().hasReadTexts(); }, 20000));
        // A new list has no status filter, so it takes over the one set on the list under test;
        // otherwise the rows could not be compared.
        if (list.filter().status)
            opened.toggleStatus(*list.filter().status);
        opened.setSearchText(search);
        // Both lists get the same search, but this one has lived through all the edits and may
        // still hold older results.
        list.setSearchText(search);
        EXPECT_EQ(list.result().rows, opened.result().rows) << after << ", searched for " << qPrintable(search);
        EXPECT_EQ(list.result().chipCounts, opened.result().chipCounts) << after;
        EXPECT_EQ(list.result().allCount, opened.result().allCount) << after;
    };

    // A copy of the rows, so it keeps the order from before the search while the list changes its
    // own.
    const QList<Invoice*> before = list.result().rows;
    ASSERT_EQ(before.size(), 12);
    list.setSearchText(QStringLiteral("nordbau"));
    ASSERT_EQ(list.result().rows.size(), 4);
    list.setSearchText(QString());
    EXPECT_EQ(list.result().rows, before) << "the rows in their order, as before the search";

    // Each change is made while a search shows, and saved; the loop turns before the next search.
    const QList<std::pair<const char*, std::function<void()>>> changes = {
        {"paid", [&] { documents.at(1)->setStatusRaw(QStringLiteral("paid")); }},
        {"client renamed", [&] { documents.at(2)->setClientNameSnapshot(QStringLiteral("Nordbau Süd")); }},
        {"line renamed", [&] { documents.at(4)->lineItems().first()->setName(QStringLiteral("Nordbau Gerüst")); }},
        {"trashed", [&] { documents.at(3)->setTrashedAt(Date::now()); }},
        {"cancelled", [&] { documents.at(5)->setStatusRaw(QStringLiteral("cancelled")); }},
        {"added", [&] { invoice(QStringLiteral("RE-900"), 12)->setClientNameSnapshot(QStringLiteral("Nordbau Ost")); }},
    };
    // The changes add up from round to round. "nordbau" finds four invoices at first, five after
    // the client is renamed, six with the renamed line of number 4, and five again once number 3
    // is in the trash.
    for (const auto& [name, change] : changes) {
        // With this search set, a changed document may be outside the rows shown, and the list
        // still has to notice the change.
        list.setSearchText(QStringLiteral("weber"));
        change();
        ASSERT_SAVED(view());
        // The condition never holds, so the event loop simply turns until the limit is reached and
        // put-off work gets its chance.
        TestSupport::turnUntil([] { return false; }, 3);
        expectAsOpenedAfresh(QStringLiteral("nordbau"), name);
        // Clearing the search has to bring back all rows with the change in them, not the rows
        // remembered from before it.
        expectAsOpenedAfresh(QString(), name);
        // Compares again under the filter for paid documents, which the fresh list takes over
        // inside the lambda.
        list.toggleStatus(DocumentStatus::paid);
        expectAsOpenedAfresh(QString(), name);
        // Toggling the same status again removes the filter, so the next change starts without
        // one.
        list.toggleStatus(DocumentStatus::paid);
    }
}
