// Storage figures of stored originals, the digest and invoice-number lookups and the seller rule.
#include "receipts/ExpenseDuplicateLookup.h"
#include "receipts/ExpenseStorageUsage.h"

#include "StoreTestSupport.h"

#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"

namespace {

using std::nullopt;

// Keeps a null pointer apart from an empty text: null becomes nullopt, while "" becomes a present
// but empty value. The tables below rely on both.
std::optional<QString> optText(const char* value)
{
    return value ? std::optional<QString>(QString::fromUtf8(value)) : nullopt;
}

// Normalizing drops punctuation and blanks and puts the rest in capitals, so "Rg.-Nr. ß-7" becomes
// RGNRSS7, with ß widened to SS. A combining accent stays with its letter. If nothing remains the
// result is nullopt rather than an empty text, so that two numbers made of dashes never count as
// equal.
TEST(ExpenseDuplicateLookupKeys, NormalizedInvoiceNumbers)
{
    const std::pair<const char*, const char*> cases[] = {
        { "RE-2024/001", "RE2024001" },
        { "re 2024 001", "RE2024001" },
        { "RE2024001", "RE2024001" },
        { "Rg.-Nr. ß-7", "RGNRSS7" },
        { "nº 12", "Nº12" },
        { "re\u0301-1", "RE\u03011" },
        { " - / . ", nullptr },
        { "", nullptr },
        { nullptr, nullptr },
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(ExpenseDuplicateLookup::normalizedInvoiceNumber(optText(input)), optText(expected)) << input;
}

// The cases fix the order of the rule. A shared VAT ID or a shared tax number settles it as the
// same seller. If both sides have VAT IDs but share none, they differ even with equal names. The
// name counts only when at least one side has no VAT ID, and two sides without any keys are not
// the same seller.
TEST(ExpenseDuplicateLookupKeys, TheSellerRule)
{
    auto keys = [](QSet<QString> vat, QSet<QString> tax, QSet<QString> names) {
        return SellerKeys { std::move(vat), std::move(tax), std::move(names) };
    };
    struct Case
    {
        SellerKeys a;
        SellerKeys b;
        bool same;
        const char* why;
    };
    const QString vat1 = QStringLiteral("DE111111111");
    const QString vat2 = QStringLiteral("DE222222222");
    const QString tax = QStringLiteral("1234567890");
    const QString name = QStringLiteral("farbenhaus nord");
    const Case cases[] = {
        { keys({ vat1 }, {}, {}), keys({ vat1, vat2 }, {}, {}), true, "a shared VAT ID" },
        { keys({ vat1 }, { tax }, {}), keys({ vat2 }, { tax }, {}), true, "a shared tax number before the VAT IDs" },
        { keys({ vat1 }, {}, { name }), keys({ vat2 }, {}, { name }), false, "different VAT IDs, same name" },
        { keys({ vat1 }, {}, { name }), keys({}, {}, { name }), true, "a VAT ID on one side only, same name" },
        { keys({}, {}, { name }), keys({}, {}, { QStringLiteral("other") }), false, "different names" },
        { keys({}, {}, {}), keys({}, {}, {}), false, "no keys at all" },
    };
    // Each pair is also compared the other way round, since the answer must not depend on which
    // side is the stored expense.
    for (const Case& c : cases) {
        EXPECT_EQ(SellerKeys::sameSeller(c.a, c.b), c.same) << c.why;
        EXPECT_EQ(SellerKeys::sameSeller(c.b, c.a), c.same) << c.why << " (swapped)";
    }
    // The name key is in lower case and without the legal form, and the VAT ID loses its blanks
    // and becomes upper case. Texts too short to identify anyone, such as "X" or a bare "DE", give
    // no key at all; otherwise unrelated sellers would match through them.
    const SellerKeys built = SellerKeys::of(nullptr, optText("Farbenhaus Nord GmbH"), optText("de 111 111 111"));
    EXPECT_EQ(built, keys({ vat1 }, {}, { name }));
    EXPECT_EQ(SellerKeys::of(nullptr, optText("X"), optText("DE")), SellerKeys()) << "no matching forms, no keys";
}

class ExpenseDuplicateLookupTest : public StoreTest
{
protected:
    // Expenses are created a minute apart in the order of the calls.
    Expense* expense(const char* number = nullptr, Supplier* supplier = nullptr, const char* sellerName = nullptr,
        const char* sellerVATID = nullptr, const CompanyProfile* company = nullptr)
    {
        Expense* created = Expense::create(QStringLiteral("pdf"), company, view());
        // Distinct creation times give the lookups a definite order, which the tests compare as
        // lists.
        created->setCreatedAt(Date(m_clock += 60));
        created->setSupplierInvoiceNumber(optText(number));
        created->setSupplier(supplier);
        created->setSellerName(optText(sellerName));
        created->setSellerVATID(optText(sellerVATID));
        return created;
    }
    // Size and digest are computed from the same bytes, so the storage figures and the digest
    // lookups agree with the content. A null owner makes an original that belongs to no expense.
    ExpenseDocument* original(Expense* owner, const QByteArray& bytes)
    {
        ExpenseDocument* document = view().insert<ExpenseDocument>();
        document->setFileData(bytes);
        document->setByteSize(bytes.size());
        document->setSha256(ExpenseDocument::sha256Hex(bytes));
        document->setExpense(owner);
        return document;
    }
    Supplier* supplier(const char* name, const char* vatID = nullptr)
    {
        auto* created = view().insert<Supplier>();
        created->setName(QString::fromUtf8(name));
        created->setVatID(optText(vatID));
        return created;
    }

    // Counted in seconds. Each test gets a fixture of its own, so the clock starts from this value
    // every time.
    double m_clock = 800000000;
};

TEST_F(ExpenseDuplicateLookupTest, StorageFigures)
{
    EXPECT_EQ(ExpenseStorageUsage::measure(view()), ExpenseStorageUsage()) << "nothing stored";

    Expense* live = expense();
    Expense* trashed = expense();
    trashed->setTrashedAt(Date(m_clock));
    Expense* locked = expense();
    locked->setTrashedAt(Date(m_clock));
    locked->setLockedAt(Date(m_clock));
    // The sizes use different decimal places, so a sum shows which originals went into it: 100 +
    // 20 + 3 + 400 + 5000 = 5523 in total, and 20 + 3 = 23 for the trashed expense. A wrongly
    // counted locked original would turn the 23 into 423.
    original(live, QByteArray(100, 'a'));
    original(trashed, QByteArray(20, 'b'));
    original(trashed, QByteArray(3, 'c'));
    original(locked, QByteArray(400, 'd'));
    original(nullptr, QByteArray(5000, 'e'));
    ASSERT_SAVED(view());

    EXPECT_EQ(ExpenseStorageUsage::measure(view()), (ExpenseStorageUsage { 5, 5523, 23 }))
        << "a locked expense never counts as trashed; an original without expense counts in the totals";
    // The same totals can be limited by a predicate; this digest belongs to the original of 100
    // bytes alone.
    const auto totals = ExpenseStorageUsage::totals(
        Predicate::equal(QStringLiteral("sha256"), ExpenseDocument::sha256Hex(QByteArray(100, 'a'))), view());
    EXPECT_EQ(totals, (ExpenseStorageUsage::Totals { 1, 100 }));
}

TEST_F(ExpenseDuplicateLookupTest, DigestLookups)
{
    const QByteArray file("%PDF-1.4 Rechnung");
    const QString digest = ExpenseDocument::sha256Hex(file);
    auto* branch = view().insert<AdditionalCompany>();
    branch->setCompanyName(QStringLiteral("Weiß Immobilien"));
    // The order of creation matters: the originals are attached to the second expense before the
    // first, so the expected order can only come from the expenses themselves.
    Expense* first = expense();
    Expense* second = expense(nullptr, nullptr, nullptr, nullptr, branch);
    Expense* editing = expense();
    // Stored twice on the second expense, once on the first, once without expense.
    original(second, file);
    original(second, file);
    original(first, file);
    original(editing, file);
    original(nullptr, QByteArray("lose Datei"));
    ASSERT_SAVED(view());

    EXPECT_EQ(ExpenseDuplicateLookup::expenses(digest, editing, view()), (QList<Expense*> { first, second }))
        << "each expense once, the earlier first, of every company, without the one being edited";
    // The stored digests are in lower case, so the same digest in capitals finds nothing. Callers
    // have to pass it in the form that sha256Hex returns.
    EXPECT_EQ(ExpenseDuplicateLookup::expenses(digest.toUpper(), nullptr, view()), QList<Expense*>())
        << "digests compare as exact texts";
    const QString loose = ExpenseDocument::sha256Hex(QByteArray("lose Datei"));
    const QString unknown = ExpenseDocument::sha256Hex(QByteArray("neu"));
    EXPECT_EQ(ExpenseDuplicateLookup::storedDigests({ digest, loose, unknown }, view()), QSet<QString> { digest })
        << "an original without expense is never found";
    EXPECT_TRUE(ExpenseDuplicateLookup::digestPairs({}, view()).isEmpty());
    // Pairs are not merged per expense: two come from the second expense and one each from the
    // first and the one being edited.
    EXPECT_EQ(ExpenseDuplicateLookup::digestPairs({ digest }, view()).size(), 4);

    // Not saved afterwards, so the store still holds the expense when the lookup runs. This time
    // no expense is excluded, which brings the edited one into the result.
    view().deleteObject(first);
    EXPECT_EQ(ExpenseDuplicateLookup::expenses(digest, nullptr, view()), (QList<Expense*> { second, editing }))
        << "an expense deleted in the context is left out";
}

TEST_F(ExpenseDuplicateLookupTest, InvoiceNumberLookup)
{
    auto* branch = view().insert<AdditionalCompany>();
    branch->setCompanyName(QStringLiteral("Weiß Immobilien"));
    Supplier* nord = supplier("Farbenhaus Nord GmbH", "DE111111111");
    Supplier* renamed = supplier("Ganz anders AG");

    // Each expense differs from the searched one in a single respect, so a wrong result points to
    // the rule that failed. This one matches through the VAT ID, which here contains blanks.
    Expense* byVATID = expense("RE-2024/001", nullptr, "Farbenhaus Nord", "DE 111 111 111");
    // Same number and same name, but a different VAT ID, which rules out a match by name.
    Expense* otherVATID = expense("re 2024 001", nullptr, "Farbenhaus Nord", "DE222222222");
    // Has no VAT ID, so the name decides, and the differing legal forms KG and GmbH do not count.
    Expense* byName = expense("RE2024001", nullptr, "Farbenhaus Nord KG");
    // Its seller text fits no supplier here; only the link to the supplier object connects it with
    // the search further down.
    Expense* sameSupplierObject = expense("RE 2024 001", renamed, "Irgendwer");
    Expense* otherNumber = expense("RE-2024/002", nord);
    Expense* inBranch = expense("RE-2024/001", nord, nullptr, nullptr, branch);
    Expense* trashedLocked = expense("RE-2024-001", nord);
    trashedLocked->setTrashedAt(Date(m_clock));
    trashedLocked->setLockedAt(Date(m_clock));
    Expense* editing = expense("RE-2024/001", nord);
    ASSERT_SAVED(view());
    (void)otherVATID;
    (void)otherNumber;
    (void)inBranch;

    using ExpenseDuplicateLookup::expenses;
    const CompanyScope main = CompanyScope::main();
    EXPECT_EQ(expenses(optText("RE-2024/001"), nord, nullopt, nullopt, main, editing, view()),
        (QList<Expense*> { byVATID, byName, trashedLocked }))
        << "same number in every writing, same seller by VAT ID or by name; trashed and locked count";
    EXPECT_EQ(expenses(optText("RE-2024/001"), renamed, nullopt, nullopt, main, editing, view()),
        QList<Expense*> { sameSupplierObject })
        << "the same supplier object whatever the seller texts say";
    EXPECT_EQ(expenses(optText("RE-2024/001"), nord, nullopt, nullopt, CompanyScope::additional(branch->id()), nullptr,
                  view()),
        QList<Expense*> { inBranch })
        << "limited to the scope";
    EXPECT_EQ(expenses(optText("--/--"), nord, nullopt, nullopt, main, nullptr, view()), QList<Expense*>());
    // Without a supplier or seller texts there is nothing to compare, and an equal number alone is
    // not enough to report a duplicate.
    EXPECT_EQ(expenses(optText("RE-2024/001"), nullptr, nullopt, nullopt, main, nullptr, view()), QList<Expense*>())
        << "no supplier and no seller keys";

    // Unsaved input of the context counts: a new expense with the number, a stored one whose number was
    // changed away, and one deleted.
    Expense* unsaved = expense("RE/2024/001", nord);
    byVATID->setSupplierInvoiceNumber(QStringLiteral("RE-2024/009"));
    view().deleteObject(byName);
    // The new expense comes last because it was created last. The edited one stays excluded,
    // although its number and supplier match.
    EXPECT_EQ(expenses(optText("RE-2024/001"), nord, nullopt, nullopt, main, editing, view()),
        (QList<Expense*> { trashedLocked, unsaved }));
}

// Applies the seller rule to the user's own company, with the seller given as a supplier, as texts
// or both.
TEST_F(ExpenseDuplicateLookupTest, TheSellerIsTheCompanyItself)
{
    auto* profile = view().insert<CompanyProfile>();
    profile->setCompanyName(QStringLiteral("Malerei Weiß GmbH"));
    profile->setVatID(QStringLiteral("DE123456789"));
    // The name fits nothing on purpose, so only the VAT ID can connect this supplier with the
    // company.
    Supplier* self = supplier("Irgendein Name", "DE 123 456 789");
    ASSERT_SAVED(view());
    using ExpenseDuplicateLookup::isOwnCompany;
    EXPECT_TRUE(isOwnCompany(self, nullopt, nullopt, profile));
    // "Weiss" and "Weiß" give the same name key, and the missing GmbH makes no difference either.
    EXPECT_TRUE(isOwnCompany(nullptr, optText("Malerei Weiss"), nullopt, profile)) << "the name when one VAT ID is missing";
    // The name would fit, but two different VAT IDs outweigh it.
    EXPECT_FALSE(isOwnCompany(nullptr, optText("Malerei Weiß"), optText("DE999999999"), profile));
    EXPECT_FALSE(isOwnCompany(self, nullopt, nullopt, nullptr));
    // The same pointer is passed again after the deletion, and its VAT ID must no longer produce a
    // match.
    view().deleteObject(self);
    EXPECT_FALSE(isOwnCompany(self, nullopt, nullopt, profile)) << "a deleted supplier counts as absent";
}

} // namespace
