// Fetches: pending changes, store-only reads, conditions, order, limits, counts and dictionaries.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "store/ObjectContext.h"
#include "store/PersistentContainer.h"
#include "store/SqliteConnection.h"
#include "store/StringFolding.h"


#include <memory>
#include <optional>

namespace {

// The object is only inserted, not saved: callers decide with ASSERT_SAVED whether a test sees it
// as pending or stored. Without a city the attribute is set to an empty text.
Client *client(ObjectContext &context, const QString &lastName, const QString &city = {})
{
    auto *object = context.insert<Client>();
    object->setLastName(lastName);
    object->setCity(city);
    return object;
}

// Reads the result's value directly, so the fetch must have succeeded. An absent name appears as
// <nil> and can't be mistaken for an empty one.
QStringList lastNames(const Result<QList<Client *>> &clients)
{
    QStringList names;
    for (Client *c : clients.value())
        names.append(c->lastName().value_or(QStringLiteral("<nil>")));
    return names;
}

// Background contexts of the store, owned here and listed for the calls that take several.
struct BackgroundContexts
{
    BackgroundContexts(PersistentContainer &container, int count)
    {
        for (int i = 0; i < count; ++i) {
            owned.push_back(container.newBackgroundContext());
            list.append(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<ObjectContext>> owned;
    QList<ObjectContext *> list;
};

} // namespace

// A fetch combines the stored rows with what the context has not saved yet. Each kind of pending
// change is made once, then the same request is answered with and without them.
TEST_F(StoreTest, FetchesSeePendingInsertsChangesAndDeletions)
{
    client(view(), QStringLiteral("Adler"), QStringLiteral("Berlin"));
    Client *bauer = client(view(), QStringLiteral("Bauer"), QStringLiteral("Berlin"));
    Client *weber = client(view(), QStringLiteral("Weber"), QStringLiteral("Köln"));
    ASSERT_SAVED(view());

    const auto inBerlin = Client::fetchRequest()
                              .where(Predicate::equal(QStringLiteral("city"), QStringLiteral("Berlin")))
                              .sortedBy(QStringLiteral("lastName"));
    client(view(), QStringLiteral("Aachen"), QStringLiteral("Berlin")); // pending insert
    view().deleteObject(bauer);                                          // pending deletion
    weber->setCity(QStringLiteral("Berlin"));                           // pending change into the result

    // Stored in Berlin are Adler and Bauer. Bauer is deleted, Aachen inserted and Weber moved in,
    // which leaves three names, sorted together and not appended after the stored ones.
    EXPECT_EQ(lastNames(view().fetch<Client>(inBerlin)), (QStringList{"Aachen", "Adler", "Weber"}));
    EXPECT_EQ(view().count(inBerlin).value(), 3);
    FetchRequest limited = inBerlin;
    // The limit applies to the merged result: the pending Aachen takes one of the two places.
    // Cutting the stored rows first and merging afterwards would give another list.
    limited.fetchLimit = 2;
    EXPECT_EQ(lastNames(view().fetch<Client>(limited)), (QStringList{"Aachen", "Adler"}));

    // The store alone knows only what was saved.
    FetchRequest stored = inBerlin;
    stored.includesPendingChanges = false;
    // Bauer is still there because the deletion is unsaved, while Aachen and Weber are missing for
    // the same reason.
    EXPECT_EQ(lastNames(view().fetch<Client>(stored)), (QStringList{"Adler", "Bauer"}));
    EXPECT_EQ(view().count(stored).value(), 2);

    // A pending change out of the result removes a stored match.
    weber->setCity(QStringLiteral("Köln"));
    // With Weber back in Köln the result is Aachen and Adler. The first of them, Aachen, moves to
    // Bonn, so Adler alone remains.
    view().fetch<Client>(inBerlin).value().first()->setCity(QStringLiteral("Bonn"));
    EXPECT_EQ(lastNames(view().fetch<Client>(inBerlin)), (QStringList{"Adler"}));
}

// A limited count stops at its limit and skips its offset, whatever order the rows are found in.
TEST_F(StoreTest, CountsHonourLimitAndOffset)
{
    // Odd numbers go to Berlin and even ones to Bonn: three and four of the seven.
    for (int i = 0; i < 7; ++i)
        client(view(), QStringLiteral("Kunde %1").arg(i), i % 2 ? QStringLiteral("Berlin") : QStringLiteral("Bonn"));
    ASSERT_SAVED(view());
    struct Case
    {
        int limit;
        int offset;
        int count;
    };
    // A limit of 0 means no limit. With 7 rows, limit 5 from offset 4 leaves 3, no limit from
    // offset 6 leaves 1, and an offset of 9 lies past the end and gives 0 instead of a negative
    // number.
    for (const Case& c : { Case { 0, 0, 7 }, Case { 5, 0, 5 }, Case { 10, 0, 7 }, Case { 5, 4, 3 }, Case { 0, 6, 1 }, Case { 3, 9, 0 } }) {
        FetchRequest request = Client::fetchRequest().sortedBy(QStringLiteral("lastName"), false);
        request.fetchLimit = c.limit;
        request.fetchOffset = c.offset;
        EXPECT_EQ(view().count(request).value(), c.count) << c.limit << " from " << c.offset;
    }
    FetchRequest inBerlin = Client::fetchRequest().where(Predicate::equal(QStringLiteral("city"), QStringLiteral("Berlin")));
    // Three clients match, so the limit of two decides the count and not the condition.
    inBerlin.fetchLimit = 2;
    EXPECT_EQ(view().count(inBerlin).value(), 2);
}

// With pending inserts, changes and deletions of the entity, a count and a limited, sorted fetch
// read only part of the stored rows: both must agree with the whole merged result cut to the limit,
// when changed objects move across the cut, into the result and out of it.
TEST_F(StoreTest, CountsAndLimitedFetchesWithPendingChangesAgreeWithTheWholeResult)
{
    // Names run from K00 to K29 with two digits, so text order equals number order. Even numbers
    // are in Berlin, odd ones in Köln.
    QList<Client *> clients;
    for (int i = 0; i < 30; ++i)
        clients.append(client(view(), QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')),
                              i % 2 ? QStringLiteral("Köln") : QStringLiteral("Berlin")));
    ASSERT_SAVED(view());
    // One deletion in each city, so both the full result and the Berlin result lose a stored row.
    view().deleteObject(clients[2]);
    view().deleteObject(clients[5]);
    // These renames move a client across the whole order: K03 goes from near the start to the end,
    // K20 from the second half to the very front. A limited read must notice both, though only one
    // end of the table is needed.
    clients[3]->setLastName(QStringLiteral("Z03"));
    clients[20]->setLastName(QStringLiteral("A20"));
    // K26 leaves the Berlin result and K09 enters it, while their places in the order stay the
    // same.
    clients[26]->setCity(QStringLiteral("Köln"));
    clients[9]->setCity(QStringLiteral("Berlin"));
    // B99 sorts before all stored names, K155 between K15 and K16, so pending inserts have to be
    // merged at the front and in the middle.
    client(view(), QStringLiteral("B99"), QStringLiteral("Berlin"));
    client(view(), QStringLiteral("K155"), QStringLiteral("Köln"));

    struct Cut
    {
        int limit;
        int offset;
    };
    // An empty predicate matches everything and gives 30 clients. Berlin has 15: the 15 even
    // numbers without K02 and K26, plus K09 and B99.
    for (const Predicate &condition : {Predicate(), Predicate::equal(QStringLiteral("city"), QStringLiteral("Berlin"))}) {
        for (const bool ascending : {true, false}) {
            FetchRequest whole = Client::fetchRequest().where(condition).sortedBy(QStringLiteral("lastName"), ascending);
            // The unlimited fetch is the reference: the limited one and the count are compared
            // with a slice of it, not with names written out here.
            const QStringList all = lastNames(view().fetch<Client>(whole));
            // Fifteen is just enough for the cut of 2 from 13 to reach the last two rows of the
            // smaller result.
            ASSERT_GE(all.size(), 15);
            // Covers a cut at the start, one in the middle, an offset without a limit, the last
            // rows of the Berlin result, a limit above the total and an offset past the end.
            for (const Cut cut : {Cut{3, 0}, Cut{5, 2}, Cut{0, 4}, Cut{2, 13}, Cut{40, 0}, Cut{4, 50}}) {
                FetchRequest request = whole;
                request.fetchLimit = cut.limit;
                request.fetchOffset = cut.offset;
                // A length of -1 makes mid() return the rest of the list, matching a limit of 0.
                // An offset past the end gives an empty list.
                const QStringList expected = all.mid(cut.offset, cut.limit > 0 ? cut.limit : -1);
                const QString label = QStringLiteral("%1 %2 %3 from %4")
                                          .arg(condition.toString(), ascending ? QStringLiteral("up") : QStringLiteral("down"))
                                          .arg(cut.limit)
                                          .arg(cut.offset);
                EXPECT_EQ(lastNames(view().fetch<Client>(request)), expected) << qPrintable(label);
                EXPECT_EQ(view().count(request).value(), expected.size()) << qPrintable(label);
            }
        }
    }
}

// Stored values come from the store alone, in the request's order, without objects for them.
TEST_F(StoreTest, StoredValuesLeaveOutPendingChangesAndRegisterNothing)
{
    Client *adler = client(view(), QStringLiteral("Adler"), QStringLiteral("Berlin"));
    Client *bauer = client(view(), QStringLiteral("Bauer"), QStringLiteral("Berlin"));
    client(view(), QStringLiteral("Weber"), QStringLiteral("Köln"));
    ASSERT_SAVED(view());
    // IDs are taken after the save, when they are permanent, and before the reset that drops the
    // objects.
    const QList<ObjectID> ids{adler->objectID(), bauer->objectID()};
    view().reset();
    FetchRequest inBerlin = Client::fetchRequest()
                                .where(Predicate::equal(QStringLiteral("city"), QStringLiteral("Berlin")))
                                .sortedBy(QStringLiteral("lastName"), false);
    // Cramer matches the condition but is never saved, so it must not appear in the rows.
    client(view(), QStringLiteral("Cramer"), QStringLiteral("Berlin"));
    // Counted after Cramer's insert, so any increase later on can only come from the read itself.
    const qsizetype registered = view().registeredObjectCount();
    inBerlin.propertiesToFetch = {FetchExpression::property(QStringLiteral("lastName"))};
    QList<ObjectID> stored;
    QStringList names;
    ASSERT_TRUE(view()
                    .fetchStoredValues(inBerlin,
                                       [&](const ObjectID &id, const QVariantList &row) {
                                           // The row holds the requested properties in their
                                           // order, here the last name alone; the ID comes
                                           // separately and needs no property.
                                           stored.append(id);
                                           names.append(row.value(0).toString());
                                       })
                    .ok());
    // Descending by name puts Bauer, the second ID, before Adler.
    EXPECT_EQ(stored, (QList<ObjectID>{ids[1], ids[0]}));
    EXPECT_EQ(names, (QStringList{QStringLiteral("Bauer"), QStringLiteral("Adler")}));
    // The rows were read without creating objects, so the number registered in the context is
    // unchanged.
    EXPECT_EQ(view().registeredObjectCount(), registered);
}

TEST_F(StoreTest, OneObjectPerRowInAContext)
{
    client(view(), QStringLiteral("Adler"));
    ASSERT_SAVED(view());
    auto first = view().fetch<Client>(Client::fetchRequest());
    auto second = view().fetch<Client>(Client::fetchRequest().where(Predicate::beginsWith(QStringLiteral("lastName"), QStringLiteral("Ad"))));
    ASSERT_EQ(first.value().size(), 1);
    ASSERT_EQ(second.value().size(), 1);
    // Compares pointers: two different requests that hit the same row return the same object, so a
    // change made through one result is visible through the other.
    EXPECT_EQ(first.value().first(), second.value().first());
}

// One invoice has no company and the other has one. In plain SQL a comparison with NULL is neither
// true nor false and the row drops out; here an absent value is a value that can be matched, in
// memory as in the store.
TEST_F(StoreTest, NotEqualIsNullAwareAndEqualFindsAbsentValues)
{
    auto *main = view().insert<Invoice>();
    auto *other = view().insert<Invoice>();
    const QUuid company = QUuid::createUuid();
    other->setCompanyID(company);
    for (bool saved : {false, true}) {
        if (saved)
            ASSERT_SAVED(view());
        // An invalid QVariant asks for rows in which the attribute is absent.
        auto ofMain = view().fetch<Invoice>(Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("companyID"), QVariant())));
        EXPECT_EQ(ofMain.value(), QList<Invoice *>{main}) << saved;
        // The invoice without a company counts as different from the given one. A bare SQL
        // inequality would leave it out.
        auto notOther = view().fetch<Invoice>(Invoice::fetchRequest().where(Predicate::notEqual(QStringLiteral("companyID"), company)));
        EXPECT_EQ(notOther.value(), QList<Invoice *>{main}) << saved;
        auto notAbsent = view().fetch<Invoice>(Invoice::fetchRequest().where(!Predicate::equal(QStringLiteral("companyID"), QVariant())));
        EXPECT_EQ(notAbsent.value(), QList<Invoice *>{other}) << saved;
        // NOT over a comparison with an absent value is true, in the store as in memory.
        auto negated = view().count(Invoice::fetchRequest().where(!Predicate::equal(QStringLiteral("companyID"), company)));
        // Only the invoice without a company remains: its comparison is false, so the negation is
        // true.
        EXPECT_EQ(negated.value(), 1) << saved;
    }
}

// Each case: stored text, search text, options, expected beginsWith, expected contains.
struct TextCase
{
    // UTF-8 text, converted before use, as the cases contain letters beyond Latin-1.
    const char *stored;
    const char *query;
    Predicate::Options options;
    // Whether the query equals the whole stored text under the options; contains below asks
    // whether it occurs anywhere in it.
    bool equal;
    bool contains;
};

class TextMatching : public StoreTest, public ::testing::WithParamInterface<TextCase>
{
};

// Each case is asked twice with the same expectation: while the client is pending, when the
// condition is evaluated in memory, and after the save, when the store evaluates it. The two
// evaluations have separate ways to go wrong with folding and wildcards.
TEST_P(TextMatching, SameResultInStoreAndInMemory)
{
    const TextCase c = GetParam();
    const QString stored = QString::fromUtf8(c.stored);
    const QString query = QString::fromUtf8(c.query);
    // Both requests are built once and reused, so the only thing that changes between the two
    // halves is the save.
    const auto equal = Client::fetchRequest().where(Predicate::equal(QStringLiteral("city"), query, c.options));
    const auto contains = Client::fetchRequest().where(Predicate::contains(QStringLiteral("city"), query, c.options));
    client(view(), QStringLiteral("x"), stored);
    EXPECT_EQ(view().count(equal).value(), c.equal ? 1 : 0) << "pending " << c.stored << " / " << c.query;
    EXPECT_EQ(view().count(contains).value(), c.contains ? 1 : 0) << "pending " << c.stored << " / " << c.query;
    ASSERT_SAVED(view());
    EXPECT_EQ(view().count(equal).value(), c.equal ? 1 : 0) << "stored " << c.stored << " / " << c.query;
    EXPECT_EQ(view().count(contains).value(), c.contains ? 1 : 0) << "stored " << c.stored << " / " << c.query;
}

// CI ignores case only; CD also ignores accents and similar marks, so it matches at least what CI
// does in the cases below.
constexpr auto CI = Predicate::CaseInsensitive;
constexpr auto CD = Predicate::CaseInsensitive | Predicate::DiacriticInsensitive;

// Case folding turns ß into ss, so "Straße" equals "STRASSE" and "Großhandel" contains "ss".
// Ignoring case alone keeps ü apart from u and Ł apart from L, which is why "LÓDŹ" fails while
// "lodz" succeeds with marks ignored. The ligature ĳ matches the two letters ij in the same way.
// The last cases use no option: they are exact, and percent sign, underscore and quotes in a query
// stand for themselves.
INSTANTIATE_TEST_SUITE_P(
    Letters, TextMatching,
    ::testing::Values(
        TextCase{"Müller", "MÜLLER", CI, true, true}, TextCase{"Müller", "muller", CI, false, false},
        TextCase{"Müller", "muller", CD, true, true}, TextCase{"Straße", "STRASSE", CI, true, true},
        TextCase{"Großhandel", "ss", CI, false, true}, TextCase{"Ærø", "ærø", CI, true, true},
        TextCase{"Crème Brûlée", "creme brulee", CD, true, true}, TextCase{"Français", "FRANCAIS", CD, true, true},
        TextCase{"Œuvre", "œuvre", CI, true, true}, TextCase{"Łódź", "lodz", CD, true, true},
        TextCase{"Łódź", "LÓDŹ", CI, false, false}, TextCase{"Zażółć gęślą", "ZAZOLC GESLA", CD, true, true},
        TextCase{"IJsselmeer", "ijssel", CI, false, true}, TextCase{"ĳssel", "ijssel", CD, true, true},
        TextCase{"Café", "cafe", Predicate::NoOption, false, false}, TextCase{"Café", "Café", Predicate::NoOption, true, true},
        TextCase{"Köln", "köln", Predicate::NoOption, false, false}, TextCase{"100%_rabatt", "%_", Predicate::NoOption, false, true},
        TextCase{"a'b\"c;--", "'b\"c;--", Predicate::NoOption, false, true}));

// In SQL's LIKE an underscore stands for any one character and a percent sign for any text. The
// names are chosen so that a prefix passed on unescaped would return more rows than expected.
TEST_F(StoreTest, BeginsWithTreatsUnderscoreAndPercentLiterally)
{
    for (const char *type : {"coabc-invoice", "co1234_invoice", "invoice", "invoice_2", "invoiceX2"}) {
        auto *sequence = view().insert<DocumentSequence>();
        sequence->setType(QString::fromLatin1(type));
    }
    // Returns the matching types in sorted order, so a whole list can be compared and an extra
    // match shows by name.
    const auto prefixed = [this](const QString &prefix) {
        QStringList types;
        auto found = view().fetch<DocumentSequence>(DocumentSequence::fetchRequest()
                                                        .where(Predicate::beginsWith(QStringLiteral("type"), prefix))
                                                        .sortedBy(QStringLiteral("type")));
        for (DocumentSequence *s : found.value())
            types.append(s->type());
        return types;
    };
    for (bool saved : {false, true}) {
        if (saved)
            ASSERT_SAVED(view());
        // As a wildcard the underscore would also match invoiceX2. The plain "invoice" is shorter
        // than the prefix and doesn't match either.
        EXPECT_EQ(prefixed(QStringLiteral("invoice_")), QStringList{"invoice_2"}) << saved;
        EXPECT_EQ(prefixed(QStringLiteral("co1234_")), QStringList{"co1234_invoice"}) << saved;
        // No type begins with a percent sign; as a wildcard it would return all five.
        EXPECT_EQ(prefixed(QStringLiteral("%")), QStringList{}) << saved;
        // Without an option the case counts. SQLite's LIKE ignores it for ASCII letters by
        // default, which would find three types here.
        EXPECT_EQ(prefixed(QStringLiteral("Invoice")), QStringList{}) << saved;
    }
}

// Invoice A has a total of 100, no client and a payment on day 10; invoice B has 250.5, a client
// and a payment on day 90. Each condition is checked on pending and on saved objects and separates
// the two by one of these facts.
TEST_F(StoreTest, ComparisonsInListsAndRelationshipConditions)
{
    auto *a = view().insert<Invoice>();
    a->setInvoiceNumber(QStringLiteral("A"));
    a->setGrossTotal(100);
    auto *b = view().insert<Invoice>();
    b->setInvoiceNumber(QStringLiteral("B"));
    b->setGrossTotal(250.5);
    auto *customer = view().insert<Client>();
    b->setClient(customer);
    auto *early = view().insert<InvoicePayment>();
    // Dates are given in seconds from the reference date, so 86400.0 * 10 is ten days after it.
    // The condition below asks for day 50, between the two payments.
    early->setDate(Date(86400.0 * 10));
    early->setAmount(10);
    a->addToPayments(early);
    auto *late = view().insert<InvoicePayment>();
    late->setDate(Date(86400.0 * 90));
    late->setAmount(20);
    b->addToPayments(late);

    auto numbers = [this](const Predicate &condition) {
        QStringList result;
        for (Invoice *invoice : view().fetch<Invoice>(Invoice::fetchRequest().where(condition).sortedBy(QStringLiteral("invoiceNumber"))).value())
            result.append(invoice->invoiceNumber());
        return result;
    };
    for (bool saved : {false, true}) {
        if (saved)
            ASSERT_SAVED(view());
        // A's total is exactly 100, so the strict comparison leaves it out and the next one takes
        // it in.
        EXPECT_EQ(numbers(Predicate::greater(QStringLiteral("grossTotal"), 100)), QStringList{"B"}) << saved;
        EXPECT_EQ(numbers(Predicate::greaterOrEqual(QStringLiteral("grossTotal"), 100)), (QStringList{"A", "B"})) << saved;
        EXPECT_EQ(numbers(Predicate::less(QStringLiteral("grossTotal"), 250.4)), QStringList{"A"}) << saved;
        // An entry without a match, here C, has no effect on the others.
        EXPECT_EQ(numbers(Predicate::in(QStringLiteral("invoiceNumber"), {QStringLiteral("B"), QStringLiteral("C")})), QStringList{"B"}) << saved;
        // An empty list matches nothing; it is neither an error nor a missing condition.
        EXPECT_EQ(numbers(Predicate::in(QStringLiteral("invoiceNumber"), {})), QStringList{}) << saved;
        // True for an invoice if at least one of its payments is later than day 50.
        EXPECT_EQ(numbers(Predicate::any(QStringLiteral("payments"), Predicate::greater(QStringLiteral("date"), QVariant::fromValue(Date(86400.0 * 50))))),
                  QStringList{"B"}) << saved;
        // Relationships are compared by object. The template argument stores the pointer as its
        // base type, the form in which the model handles related objects.
        EXPECT_EQ(numbers(Predicate::equal(QStringLiteral("client"), QVariant::fromValue<ManagedObject *>(customer))), QStringList{"B"}) << saved;
        EXPECT_EQ(numbers(Predicate::equal(QStringLiteral("client"), QVariant())), QStringList{"A"}) << saved;
        // The country was not set in this test and comes from the client's insert defaults.
        // Invoice A has no client, so its path leads to no value and simply doesn't match.
        EXPECT_EQ(numbers(Predicate::equal(QStringLiteral("client.country"), QStringLiteral("DE"))), QStringList{"B"}) << saved;
        // A matches by its number alone and B by its total alone, so losing either side of the
        // condition would show.
        EXPECT_EQ(numbers(Predicate::equal(QStringLiteral("invoiceNumber"), QStringLiteral("A")) || Predicate::greater(QStringLiteral("grossTotal"), 200)),
                  (QStringList{"A", "B"})) << saved;
    }
    // An unknown key is an error, not an empty result.
    EXPECT_FALSE(view().fetch(Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("nope"), 1))).ok());
}

// Pending objects are sorted in memory and saved ones by the store. The order before the save is
// kept as the reference for the order after it, for both kinds of comparison.
TEST_F(StoreTest, SortOrdersMatchInStoreAndWithPendingChanges)
{
    const QStringList names = {"Zander", "äpfel", "Apfel", "R10", "R2", "Öl"};
    for (const QString &name : names)
        client(view(), name);
    const auto order = [this](SortDescriptor::Comparison comparison, bool ascending) {
        return lastNames(view().fetch<Client>(Client::fetchRequest().sortedBy(QStringLiteral("lastName"), ascending, comparison)));
    };
    const QStringList pendingLocalized = order(SortDescriptor::Comparison::Localized, true);
    const QStringList pendingBinary = order(SortDescriptor::Comparison::Binary, false);
    ASSERT_SAVED(view());
    EXPECT_EQ(order(SortDescriptor::Comparison::Localized, true), pendingLocalized);
    EXPECT_EQ(order(SortDescriptor::Comparison::Binary, false), pendingBinary);
    // Descending by code point: ä is U+00E4 and Ö is U+00D6, both above the ASCII letters. R2
    // comes before R10 because the digits 2 and 1 decide, not the numbers.
    EXPECT_EQ(pendingBinary, (QStringList{"äpfel", "Öl", "Zander", "R2", "R10", "Apfel"}));
    // Localized order reads digits as a number, so 2 precedes 10, the opposite of character order.
    EXPECT_LT(pendingLocalized.indexOf(QStringLiteral("R2")), pendingLocalized.indexOf(QStringLiteral("R10")));
    // Ö sorts with O and so before R, where its code point would put it after Z. Only these
    // relations are checked, not the whole localized order.
    EXPECT_LT(pendingLocalized.indexOf(QStringLiteral("Öl")), pendingLocalized.indexOf(QStringLiteral("R2")));
}

// Three invoices without a company add up to 60.75, and one of another company has 1000. A sum
// that ignores the condition would be far off and not just slightly.
TEST_F(StoreTest, DictionaryResultsSumAndGroup)
{
    const QUuid other = QUuid::createUuid();
    for (double amount : {10.0, 20.5, 30.25}) {
        auto *invoice = view().insert<Invoice>();
        invoice->setGrossTotal(amount);
    }
    auto *foreign = view().insert<Invoice>();
    foreign->setGrossTotal(1000);
    foreign->setCompanyID(other);
    ASSERT_SAVED(view());
    FetchRequest sum(Invoice::entityDescription());
    sum.predicate = Predicate::equal(QStringLiteral("companyID"), QVariant());
    sum.propertiesToFetch = {FetchExpression::sum(QStringLiteral("total"), QStringLiteral("grossTotal")),
                             FetchExpression::count(QStringLiteral("n"))};
    auto rows = view().fetchDictionaries(sum);
    ASSERT_TRUE(rows.ok());
    // Aggregates without grouping reduce the result to a single row.
    ASSERT_EQ(rows.value().size(), 1);
    EXPECT_DOUBLE_EQ(rows.value().first().value(QStringLiteral("total")).toDouble(), 60.75);
    EXPECT_EQ(rows.value().first().value(QStringLiteral("n")).toInt(), 3);

    FetchRequest grouped(Invoice::entityDescription());
    grouped.propertiesToFetch = {FetchExpression::property(QStringLiteral("companyID")),
                                 FetchExpression::count(QStringLiteral("n"))};
    grouped.propertiesToGroupBy = {QStringLiteral("companyID")};
    // Ordering by the group key makes the positions below predictable: the group without a company
    // comes first.
    grouped.sortDescriptors = {SortDescriptor{QStringLiteral("companyID")}};
    rows = view().fetchDictionaries(grouped);
    ASSERT_EQ(rows.value().size(), 2);
    // Absent values form a group of their own, whose key is absent as well.
    EXPECT_FALSE(rows.value().at(0).value(QStringLiteral("companyID")).isValid());
    EXPECT_EQ(rows.value().at(0).value(QStringLiteral("n")).toInt(), 3);
    EXPECT_EQ(rows.value().at(1).value(QStringLiteral("companyID")).toUuid(), other);
}

// Rows of plain values come in the order the objects of the same request come, ties included, in
// either direction and with or without a limit; grouped rows sort by their keys alone.
TEST_F(StoreTest, DictionaryRowsSortLikeObjectsInBothDirections)
{
    // Only two different days for five invoices: A, C and E share the early one, B and D the late
    // one, so most of the order is decided by how ties are broken.
    const Date early = Date::fromUnixSeconds(1'700'000'000);
    const Date late = early.addingSeconds(86400);
    for (const auto &[number, day] : {std::pair{"A", early}, {"B", late}, {"C", early}, {"D", late}, {"E", early}}) {
        auto *invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(QString::fromLatin1(number));
        invoice->setInvoiceDate(day);
    }
    ASSERT_SAVED(view());
    for (const bool ascending : {true, false}) {
        for (const int limit : {0, 3}) {
            FetchRequest request = Invoice::fetchRequest();
            request.sortedBy(QStringLiteral("invoiceDate"), ascending).limit(limit);
            // The names in object order are the expectation. The test sets no tie order of its
            // own, it only demands that both kinds of fetch agree on one.
            QStringList objects;
            for (Invoice *invoice : view().fetch<Invoice>(request).value())
                objects.append(invoice->invoiceNumber());
            // Added to the same request after the object fetch, so order and limit are certainly
            // identical in both.
            request.propertiesToFetch = {FetchExpression::property(QStringLiteral("invoiceNumber"))};
            const Result<QList<QVariantMap>> rows = view().fetchDictionaries(request);
            ASSERT_TRUE(rows.ok()) << (ascending ? "ascending" : "descending") << " limit " << limit << ": "
                                   << qPrintable(rows.error().fullDescription());
            QStringList numbers;
            for (const QVariantMap &row : rows.value())
                numbers.append(row.value(QStringLiteral("invoiceNumber")).toString());
            EXPECT_EQ(numbers, objects) << (ascending ? "ascending" : "descending") << " limit " << limit;
            // A limit of 0 returns all five rows, a limit of 3 cuts through a group of equal
            // dates.
            EXPECT_EQ(numbers.size(), limit ? limit : 5);
        }
    }
    FetchRequest grouped(Invoice::entityDescription());
    grouped.propertiesToFetch = {FetchExpression::property(QStringLiteral("invoiceDate")),
                                 FetchExpression::count(QStringLiteral("n"))};
    grouped.propertiesToGroupBy = {QStringLiteral("invoiceDate")};
    grouped.sortDescriptors = {SortDescriptor{QStringLiteral("invoiceDate"), false}};
    const Result<QList<QVariantMap>> rows = view().fetchDictionaries(grouped);
    ASSERT_TRUE(rows.ok()) << qPrintable(rows.error().fullDescription());
    ASSERT_EQ(rows.value().size(), 2);
    // Descending puts the late day with its two invoices first, then the early day with three.
    EXPECT_EQ(rows.value().at(0).value(QStringLiteral("n")).toInt(), 2);
    EXPECT_EQ(rows.value().at(1).value(QStringLiteral("n")).toInt(), 3);
}

// Value rows come in the order and limit of the objects, absent values as none and to-one
// relationships, also through a key path, as stored values; aggregates are refused.
TEST_F(StoreTest, ValueRowsFollowTheRequestAndReadRelationshipsAsIDs)
{
    // A and C belong to this client and B to none. All three have the same date, so order and
    // limit depend on ties alone.
    Client *firm = client(view(), QStringLiteral("Adler"), QStringLiteral("Berlin"));
    for (const char *number : {"A", "B", "C"}) {
        auto *invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(QString::fromLatin1(number));
        invoice->setInvoiceDate(Date::fromUnixSeconds(1'700'000'000));
        if (*number != 'B')
            invoice->setClient(firm);
    }
    ASSERT_SAVED(view());
    FetchRequest request = Invoice::fetchRequest();
    // Two of three rows are read. Which two is left open: the checks below go by the invoice
    // number in the row.
    request.sortedBy(QStringLiteral("invoiceDate"), false).limit(2);
    QStringList objects;
    for (Invoice *invoice : view().fetch<Invoice>(request).value())
        objects.append(invoice->invoiceNumber());
    // The order given here fixes the positions in each row: number at 0, client at 1, the client's
    // city at 2.
    request.propertiesToFetch = {FetchExpression::property(QStringLiteral("invoiceNumber")),
                                 FetchExpression::property(QStringLiteral("client")),
                                 FetchExpression::property(QStringLiteral("client.city"))};
    QStringList numbers;
    QList<QVariantList> rows;
    const Status read = view().fetchValues(request, [&](const QVariantList &row) {
        numbers.append(row.at(0).toString());
        rows.append(row);
    });
    ASSERT_TRUE(read.ok()) << qPrintable(read.error().fullDescription());
    EXPECT_EQ(numbers, objects);
    ASSERT_EQ(rows.size(), 2);
    for (const QVariantList &row : rows) {
        const bool linked = row.at(0).toString() != QStringLiteral("B");
        EXPECT_EQ(row.at(1).isValid(), linked) << qPrintable(row.at(0).toString());
        if (linked) {
            // A relationship arrives as the ID of the related object, so reading it needs no
            // object in the context.
            EXPECT_EQ(row.at(1).value<ObjectID>(), firm->objectID());
            EXPECT_EQ(row.at(2).toString(), QStringLiteral("Berlin"));
        } else {
            // Without a client the path has nothing to read and gives an absent value; the row
            // itself is still delivered.
            EXPECT_FALSE(row.at(2).isValid());
        }
    }

    // Aggregates belong to fetchDictionaries; here they give an error, as does the unknown
    // property below.
    request.propertiesToFetch = {FetchExpression::count(QStringLiteral("n"))};
    EXPECT_FALSE(view().fetchValues(request, [](const QVariantList &) {}).ok());
    request.propertiesToFetch = {FetchExpression::property(QStringLiteral("nope"))};
    EXPECT_FALSE(view().fetchValues(request, [](const QVariantList &) {}).ok());
}

// A background context keeps its inserts to itself until it saves, after which the view finds them
// through the store.
TEST_F(StoreTest, BackgroundContextSeesItsOwnUnsavedInsertsAndSavesIntoTheStore)
{
    auto background = controller().container().newBackgroundContext();
    // Work on a background context goes through performAndWait, which returns only when it is
    // done, so the captured references stay valid and the final count runs after the save.
    background->performAndWait([&] {
        auto *sequence = background->insert<DocumentSequence>();
        sequence->setType(QStringLiteral("invoice"));
        sequence->setYear(2026);
        // Counted before the save: the context has to include its own pending insert.
        auto pending = background->count(DocumentSequence::fetchRequest().where(Predicate::equal(QStringLiteral("year"), 2026)));
        EXPECT_EQ(pending.value(), 1);
        EXPECT_TRUE(background->saveIfChanged().ok());
    });
    EXPECT_EQ(view().count(DocumentSequence::fetchRequest()).value(), 1);
}

// While a read transaction is open, the reader keeps seeing the store as it was at the start,
// whatever the view saves in the meantime.
TEST_F(StoreTest, ReadTransactionKeepsOneStateWhileOthersWrite)
{
    client(view(), QStringLiteral("Adler"));
    ASSERT_SAVED(view());
    auto reader = controller().container().newBackgroundContext();
    // The state must be fixed at this point and not at the first read, which comes only after the
    // second client is saved. An ASSERT inside the lambda leaves the lambda only and not the test.
    reader->performAndWait([&] { ASSERT_TRUE(reader->beginReadTransaction().ok()); });
    client(view(), QStringLiteral("Bauer"));
    ASSERT_SAVED(view());
    reader->performAndWait([&] {
        // Bauer is already saved, but the open transaction still shows one client.
        EXPECT_EQ(reader->count(Client::fetchRequest()).value(), 1);
        // Ending the transaction releases the old state, and the next count on the same context
        // finds both.
        reader->endReadTransaction();
        EXPECT_EQ(reader->count(Client::fetchRequest()).value(), 2);
    });
}

// Large data is held only while needed: a save releases it, a fetch doesn't load it, and reading
// the attribute brings it in.
TEST_F(StoreTest, LargeDataIsReadWhenUsedAndReleasedAfterSave)
{
    // 3 MiB, or 3145728 bytes, of a visible character.
    const QByteArray original(3 * 1024 * 1024, 'p');
    auto *document = view().insert<ExpenseDocument>();
    document->setFileData(original);
    // Before the save memory has the only copy, so the value has to stay loaded.
    ASSERT_TRUE(document->hasLoadedValue(u"fileData"));
    ASSERT_SAVED(view());
    EXPECT_FALSE(document->hasLoadedValue(u"fileData"));
    // This read loads the value again, as the next line confirms; the order of these checks
    // matters.
    EXPECT_EQ(document->fileData(), original);
    EXPECT_TRUE(document->hasLoadedValue(u"fileData"));

    closeController();
    openController();
    auto documents = view().fetch<ExpenseDocument>(ExpenseDocument::fetchRequest());
    ASSERT_EQ(documents.value().size(), 1);
    ExpenseDocument *stored = documents.value().first();
    // The role was never set and comes from the insert defaults. Checking it first also shows that
    // reading one attribute doesn't load the file.
    EXPECT_EQ(stored->roleRaw(), QStringLiteral("original"));
    EXPECT_FALSE(stored->hasLoadedValue(u"fileData"));
    EXPECT_EQ(stored->fileData(), original);
    // A stored original keeps its file; a document without one stands for the absent value.
    view().insert<ExpenseDocument>();
    ASSERT_SAVED(view());
    // The document with data must not match, though its value may not be in memory.
    EXPECT_EQ(view().count(ExpenseDocument::fetchRequest().where(Predicate::equal(QStringLiteral("fileData"), QVariant()))).value(), 1);
}

// The condition concerns a related object while the fetched invoice itself is unchanged. A fetch
// that looked only at pending changes of its own entity would answer from outdated rows.
TEST_F(StoreTest, KeyPathsThroughRelationshipsSeeUnsavedChangesOfTheRelatedObjects)
{
    Client *koeln = client(view(), QStringLiteral("Kölner"), QStringLiteral("Köln"));
    Client *hamburg = client(view(), QStringLiteral("Hanseat"), QStringLiteral("Hamburg"));
    for (Client *owner : {koeln, hamburg}) {
        auto *invoice = view().insert<Invoice>();
        // The invoice is named after its client, so a result tells directly whose invoice was
        // found.
        invoice->setInvoiceNumber(owner->lastName().value());
        invoice->setClient(owner);
        auto *line = view().insert<InvoiceLineItem>();
        line->setName(QStringLiteral("Beratung"));
        line->setInvoice(invoice);
    }
    ASSERT_SAVED(view());

    // Only the clients change, not the invoices that are fetched.
    koeln->setCity(QStringLiteral("Hamburg"));
    // The two clients swap roles: the one stored in Hamburg moves away and the other moves in, so
    // the stored and the pending answer have no invoice in common.
    hamburg->setCity(QStringLiteral("Bremen"));
    const auto inHamburg = Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("client.city"), QStringLiteral("Hamburg")));
    auto found = view().fetch<Invoice>(inHamburg);
    ASSERT_TRUE(found.ok());
    ASSERT_EQ(found.value().size(), 1);
    // Found through an unsaved city: in the store this client still lives in Köln.
    EXPECT_EQ(found.value().first()->invoiceNumber(), QStringLiteral("Kölner"));
    EXPECT_EQ(view().count(inHamburg).value(), 1);
    FetchRequest storeOnly = inHamburg;
    storeOnly.includesPendingChanges = false;
    // The store alone still connects Hamburg with the other client's invoice.
    EXPECT_EQ(view().fetch<Invoice>(storeOnly).value().first()->invoiceNumber(), QStringLiteral("Hanseat"));

    // The same through a to-many relationship: a line renamed in memory only.
    Invoice *hanseat = hamburg->invoices().first();
    hanseat->lineItems().first()->setName(QStringLiteral("Montage"));
    const auto withMontage = Invoice::fetchRequest().where(
        Predicate::any(QStringLiteral("lineItems"), Predicate::equal(QStringLiteral("name"), QStringLiteral("Montage"))));
    auto montage = view().fetch<Invoice>(withMontage);
    ASSERT_EQ(montage.value().size(), 1);
    // The renamed line is found through its invoice, and the result is the object already in this
    // context.
    EXPECT_EQ(montage.value().first(), hanseat);
}

// A stored value reads as its attribute's type, whatever form the row holds it in: texts, numbers
// and truth values as SQLite converts them, identifiers as QUuid reads their text in any spelling,
// an unreadable or nil identifier as none.
TEST_F(StoreTest, StoredValuesReadInTheFormOfTheirAttribute)
{
    // The first five columns of a case are written into the row as SQL, so quotes inside the text
    // decide whether SQLite receives a text or a number. The rest is what the object must then
    // return.
    struct Case
    {
        QString id;   // SQL literal stored in the identifier column
        QString city; // SQL literal stored in the city column
        QString createdAt;
        QString isCompany;
        QUuid expectedID;
        QString expectedCity;
        double expectedCreatedAt;
        bool expectedIsCompany;
    };
    const QUuid known = QUuid::fromString(QStringLiteral("8f0e2b7c-1d3a-4e5f-9a6b-7c8d9e0f1a2b"));
    // The first three spell one identifier in lower case, in capitals and in braces. The fourth is
    // the nil identifier with 2 as a truth value, which reads as true. The fifth ends in z, not a
    // hexadecimal digit, and the sixth is no identifier at all; both read as none. The sixth also
    // leaves city, date and flag at NULL, which read as empty, 0 and false.
    const QList<Case> cases = {
        {QStringLiteral("'8f0e2b7c-1d3a-4e5f-9a6b-7c8d9e0f1a2b'"), QStringLiteral("'Köln'"), QStringLiteral("12.5"),
         QStringLiteral("1"), known, QStringLiteral("Köln"), 12.5, true},
        {QStringLiteral("'8F0E2B7C-1D3A-4E5F-9A6B-7C8D9E0F1A2B'"), QStringLiteral("50667"), QStringLiteral("7"),
         QStringLiteral("0"), known, QStringLiteral("50667"), 7, false},
        {QStringLiteral("'{8f0e2b7c-1d3a-4e5f-9a6b-7c8d9e0f1a2b}'"), QStringLiteral("2.5"), QStringLiteral("'3.25'"),
         QStringLiteral("'1'"), known, QStringLiteral("2.5"), 3.25, true},
        {QStringLiteral("'00000000-0000-0000-0000-000000000000'"), QStringLiteral("''"), QStringLiteral("0"),
         QStringLiteral("2"), QUuid(), QString(), 0, true},
        {QStringLiteral("'8f0e2b7c-1d3a-4e5f-9a6b-7c8d9e0f1a2z'"), QStringLiteral("'Bonn'"), QStringLiteral("-1"),
         QStringLiteral("0"), QUuid(), QStringLiteral("Bonn"), -1, false},
        {QStringLiteral("'kein Bezeichner'"), QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("NULL"),
         QUuid(), QString(), 0, false},
    };
    // The rows are first created through the model, so they are complete, and then altered by SQL
    // to hold forms the model's own setters don't write.
    for (qsizetype i = 0; i < cases.size(); ++i) {
        auto *client = view().insert<Client>();
        client->setLastName(QStringLiteral("Fall %1").arg(i));
    }
    ASSERT_SAVED(view());
    {
        // A second connection to the same file, confined to this block so that it is closed before
        // the context reads.
        auto connection = SqliteConnection::open(storePath(), {});
        ASSERT_TRUE(connection.ok());
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const Case &c = cases.at(i);
            // The five texts are filled in by one arg() call, so a percent sign in a literal could
            // not be taken for a placeholder; the number then replaces %6.
            ASSERT_TRUE(connection.value()
                            ->exec(QStringLiteral("UPDATE %1 SET id = %2, city = %3, createdAt = %4, isCompany = %5 "
                                                  "WHERE lastName = 'Fall %6'")
                                       .arg(PersistentStore::tableName(Client::entityDescription()), c.id, c.city,
                                            c.createdAt, c.isCompany)
                                       .arg(i))
                            .ok());
        }
    }
    // The inserted objects still hold their old values. Dropping them makes the fetch read the
    // altered rows.
    view().reset();
    // Read one by one and as a page of the list, where the rows are read together.
    for (const bool asFaults : {true, false}) {
        // The name ends in the case number, so position i in the result belongs to case i. That
        // holds for up to ten cases: "Fall 10" would sort before "Fall 2".
        FetchRequest request = Client::fetchRequest().sortedBy(QStringLiteral("lastName"));
        request.returnsObjectsAsFaults = asFaults;
        const QList<Client *> clients = view().fetch<Client>(request).value();
        ASSERT_EQ(clients.size(), cases.size());
        for (qsizetype i = 0; i < cases.size(); ++i) {
            const Case &c = cases.at(i);
            const Client *client = clients.at(i);
            EXPECT_EQ(client->id(), c.expectedID) << i;
            // An unreadable or nil identifier has to be absent, not present with a nil value.
            EXPECT_EQ(client->value(u"id").isValid(), !c.expectedID.isNull()) << i;
            EXPECT_EQ(client->city(), c.expectedCity) << i;
            EXPECT_EQ(client->createdAt().secondsSinceReference(), c.expectedCreatedAt) << i;
            EXPECT_EQ(client->isCompany(), c.expectedIsCompany) << i;
        }
        // Without this the second round would find the objects of the first with their values
        // already read.
        view().reset();
    }
}

// The first value read of a fetched object reads its neighbours of the fetch with it, in any order
// of their keys; rows that another connection deleted meanwhile leave their objects gone.
TEST_F(StoreTest, AFirstReadLoadsTheFetchedNeighboursAndFindsRowsDeletedElsewhere)
{
    // Enough rows that loading neighbours together matters, and an even number, so both cities
    // have the same share.
    constexpr int clientCount = 40;
    for (int i = 0; i < clientCount; ++i) {
        // Two digits with a leading zero, so sorting by text gives the order of the numbers.
        auto *object = client(view(), QStringLiteral("Kunde %1").arg(i, 2, 10, QLatin1Char('0')),
                              i % 2 ? QStringLiteral("Köln") : QStringLiteral("Berlin"));
        object->setCustomerNumber(QStringLiteral("K-%1").arg(i));
    }
    ASSERT_SAVED(view());
    view().reset();

    // Newest name first: the keys come in the opposite order of the table.
    const QList<Client *> clients =
        view().fetch<Client>(Client::fetchRequest().sortedBy(QStringLiteral("lastName"), false)).value();
    ASSERT_EQ(clients.size(), clientCount);
    // The deleted rows lie near the start, in the middle and near the end, none of them being the
    // first object that is read.
    const QSet<QString> deleted = {QStringLiteral("Kunde 03"), QStringLiteral("Kunde 17"), QStringLiteral("Kunde 38")};
    {
        // Deleting by SQL on another connection bypasses the context, which holds objects for all
        // 40 rows and learns nothing of it.
        auto connection = SqliteConnection::open(storePath(), {});
        ASSERT_TRUE(connection.ok());
        for (const QString &name : deleted) {
            ASSERT_TRUE(connection.value()
                            ->exec(QStringLiteral("DELETE FROM %1 WHERE lastName = '%2'")
                                       .arg(PersistentStore::tableName(Client::entityDescription()), name))
                            .ok());
        }
    }
    // Confirms that no values have been read yet; otherwise the deleted rows would go unnoticed
    // and the test would prove nothing.
    for (const Client *object : clients)
        ASSERT_TRUE(object->isFault());

    // The one read that starts the loading. Kunde 39 is first in descending order.
    EXPECT_EQ(clients.first()->lastName(), QStringLiteral("Kunde 39"));
    for (int i = 0; i < clientCount; ++i) {
        const Client *object = clients.at(i);
        // The list runs backwards: position 0 is number 39 and position 39 is number 0.
        const int number = clientCount - 1 - i;
        const QString name = QStringLiteral("Kunde %1").arg(number, 2, 10, QLatin1Char('0'));
        // Checked before any value of this object is read, so for all but the first it can only
        // have been resolved along with that one. Objects whose row is gone are resolved as well,
        // to the finding that they don't exist.
        EXPECT_FALSE(object->isFault()) << qPrintable(name);
        if (deleted.contains(name)) {
            EXPECT_FALSE(object->isValid()) << qPrintable(name);
            // A deleted object has no values left to compare.
            continue;
        }
        EXPECT_TRUE(object->isValid()) << qPrintable(name);
        EXPECT_EQ(object->lastName(), name);
        // City and customer number are derived from the number again, so values assigned to the
        // wrong neighbour would show.
        EXPECT_EQ(object->city(), number % 2 ? QStringLiteral("Köln") : QStringLiteral("Berlin"));
        EXPECT_EQ(object->customerNumber(), QStringLiteral("K-%1").arg(number));
    }
}
