// The duplicate lookups: the number key, the seller rules, files across companies and the trash, the
// company's own invoices, and the creation order of what is found.
#include "receipts/ReceiptDuplicates.h"

#include "StoreTestSupport.h"
#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"

namespace {

using std::nullopt;

// Turns a null pointer into "not given", while an empty literal stays a given, empty string.
// Decoding as UTF-8 keeps the umlauts in the names intact.
std::optional<QString> maybe(const char* value)
{
    return value ? std::optional<QString>(QString::fromUtf8(value)) : nullopt;
}

// The key keeps letters and digits in capitals and drops blanks and punctuation, so different
// spellings of one number meet. Letters beyond ASCII survive, as the Ä shows. A number made of
// separators alone gives an empty key.
TEST(ReceiptDuplicatesKeysTest, NumberKeys)
{
    EXPECT_EQ(ReceiptDuplicates::numberKey(QStringLiteral("re-2026/0815")), QStringLiteral("RE20260815"));
    EXPECT_EQ(ReceiptDuplicates::numberKey(QStringLiteral("RE 2026 0815")), QStringLiteral("RE20260815"));
    EXPECT_EQ(ReceiptDuplicates::numberKey(QStringLiteral("Nr. 7a – Ä")), QStringLiteral("NR7AÄ"));
    EXPECT_TRUE(ReceiptDuplicates::numberKey(QStringLiteral(" -/. ")).isEmpty());
}

TEST(ReceiptDuplicatesKeysTest, SameSellerRules)
{
    struct Case
    {
        const char* name;
        const char* vatID;
        const char* otherName;
        const char* otherVATID;
        bool same;
    };
    // Two VAT IDs settle the matter, for or against; in all other cases the names decide. IDs
    // compare without blanks and case, names without case and without a legal form such as GmbH.
    const Case cases[] = {
        // Names alone decide when neither side has a VAT ID.
        { "Bürobedarf Sommer GmbH", nullptr, "BÜROBEDARF SOMMER", nullptr, true },
        { "Bürobedarf Sommer GmbH", nullptr, "Papeterie Winter", nullptr, false },
        // Equal VAT IDs written differently.
        { "Sommer", "DE 123 456 789", "Winter", "de123456789", true },
        // Two different VAT IDs are two sellers, however equal the names.
        { "Sommer GmbH", "DE123456789", "Sommer GmbH", "DE987654321", false },
        // One VAT ID only: the names still count.
        { "Sommer GmbH", "DE123456789", "Sommer GmbH", nullptr, true },
    };
    for (const Case& c : cases) {
        // Both sides go through the same key function before they are compared. No supplier record
        // is linked here, so the keys come from the name and VAT ID alone.
        const auto one = ReceiptDuplicates::sellerKeys(nullptr, maybe(c.name), maybe(c.vatID));
        const auto other = ReceiptDuplicates::sellerKeys(nullptr, maybe(c.otherName), maybe(c.otherVATID));
        EXPECT_EQ(ReceiptDuplicates::sameSeller(one, other), c.same) << c.name << " / " << c.otherName;
    }
}

// Gives each test a saved main company with a name, a VAT ID and a tax number, and two helpers:
// one creates expenses with fixed creation times, the other runs the number lookup with short
// arguments. Tests save the view themselves once their expenses are complete.
class ReceiptDuplicatesTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The override replaces the base class's set-up, so that has to be called here before the
        // view is used.
        StoreTest::SetUp();
        main = view().insert<CompanyProfile>();
        main->setCompanyName(QStringLiteral("Muster Design"));
        main->setVatID(QStringLiteral("DE111222333"));
        main->setTaxNumber(QStringLiteral("12/345/67890"));
        ASSERT_SAVED(view());
    }
    // Expenses are created a minute apart in the order of the calls.
    Expense* expense(const QString& seller, const std::optional<QString>& number, CompanyProfile* company = nullptr,
        Supplier* supplier = nullptr, const std::optional<QString>& vatID = nullopt)
    {
        // Without a company the expense belongs to the main one, which is also the default scope
        // of byNumber.
        Expense* e = Expense::create(QStringLiteral("pdf"), company ? company : main, view());
        e->setSellerName(seller);
        e->setSellerVATID(vatID);
        e->setSupplierInvoiceNumber(number);
        e->setSupplier(supplier);
        // The first expense gets 800000000, the second 800000060 and so on. Fixed times make the
        // order of the results independent of the clock and of how fast the test runs.
        e->setCreatedAt(Date(800000000.0 + 60.0 * count++));
        return e;
    }
    // The main company is searched unless a scope is passed. A null name or VAT ID reaches the
    // lookup as "not given", not as an empty string.
    QList<Expense*> byNumber(const QString& number, const Supplier* supplier, const char* name, const char* vatID = nullptr,
        const Expense* excluding = nullptr, const CompanyScope& scope = CompanyScope::main())
    {
        return ReceiptDuplicates::expensesWithNumber(number, supplier, maybe(name), maybe(vatID), scope, excluding, view());
    }

    CompanyProfile* main = nullptr;
    // GoogleTest makes a new fixture object for each test, so the count starts at zero every time.
    int count = 0;
};

TEST_F(ReceiptDuplicatesTest, TheSameFileInAnyCompanyAndInTheTrashOldestFirst)
{
    auto* second = view().insert<AdditionalCompany>();
    second->setCompanyName(QStringLiteral("Zweitfirma"));
    const QByteArray bytes("%PDF-1.4 the same receipt");
    Expense* newest = expense(QStringLiteral("C"), nullopt);
    Expense* trashed = expense(QStringLiteral("A"), nullopt, second);
    Expense* middle = expense(QStringLiteral("B"), nullopt);
    // Moves the expense created first behind the other two, which stand at 800000060 and
    // 800000120. The results must therefore follow the creation date and not the order of
    // insertion.
    newest->setCreatedAt(Date(900000000.0));
    // This expense is both in the trash and in the second company, and neither may keep it out of
    // the file lookup.
    trashed->setTrashedAt(Date::now());
    for (Expense* e : { newest, trashed, middle })
        ASSERT_TRUE(ExpenseDocument::storeOriginal(*e, bytes, QStringLiteral("beleg.pdf"), QStringLiteral("com.adobe.pdf")).ok());
    // Other bytes mean another digest, so this expense must appear in none of the lists below.
    Expense* other = expense(QStringLiteral("D"), nullopt);
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*other, QByteArray("another"), nullopt, nullopt).ok());
    ASSERT_SAVED(view());

    const QString digest = ExpenseDocument::sha256Hex(bytes);
    EXPECT_EQ(ReceiptDuplicates::expensesWithFile(digest, nullptr, view()), (QList<Expense*> { trashed, middle, newest }));
    EXPECT_EQ(ReceiptDuplicates::expensesWithFile(digest, middle, view()), (QList<Expense*> { trashed, newest }))
        << "the edited expense is never its own duplicate";
    // An empty digest stands for no file and finds nothing.
    EXPECT_TRUE(ReceiptDuplicates::expensesWithFile(QString(), nullptr, view()).isEmpty());
    // A deleted expense is gone from the list before the deletion is saved.
    view().deleteObject(newest);
    EXPECT_EQ(ReceiptDuplicates::expensesWithFile(digest, nullptr, view()), (QList<Expense*> { trashed, middle }));
}

// Five expenses share the key RE20260815 in different spellings and differ in seller, company or
// trash; a sixth has another number. Each lookup below must pick its own part of them, in order of
// creation.
TEST_F(ReceiptDuplicatesTest, NumbersOfTheSameSellerWithinTheCompany)
{
    auto* second = view().insert<AdditionalCompany>();
    second->setCompanyName(QStringLiteral("Zweitfirma"));
    auto* sommer = view().insert<Supplier>();
    sommer->setName(QStringLiteral("Bürobedarf Sommer GmbH"));
    sommer->setVatID(QStringLiteral("DE123456789"));
    // The seller name is left empty, so this expense can be found only through the name or VAT ID
    // of its linked supplier.
    Expense* bySupplier = expense(QStringLiteral(""), QStringLiteral("RE-2026/0815"), nullptr, sommer);
    Expense* byName = expense(QStringLiteral("Bürobedarf Sommer"), QStringLiteral("re 2026 0815"));
    // The name and number match the others, but the VAT ID differs from the supplier's. It is left
    // out when the supplier is given and found when only a name is.
    Expense* otherVAT = expense(QStringLiteral("Bürobedarf Sommer GmbH"), QStringLiteral("RE20260815"), nullptr, nullptr,
        QStringLiteral("DE987654321"));
    Expense* otherCompany = expense(QStringLiteral("Bürobedarf Sommer GmbH"), QStringLiteral("RE-2026/0815"), second);
    Expense* trashed = expense(QStringLiteral("Bürobedarf Sommer GmbH"), QStringLiteral("RE-2026-0815"));
    trashed->setTrashedAt(Date::now());
    // One digit further on and thus another key. It needs no variable, as no lookup may return it.
    expense(QStringLiteral("Bürobedarf Sommer GmbH"), QStringLiteral("RE-2026-0816"));
    ASSERT_SAVED(view());

    // With the supplier linked: its own expenses, and those naming its VAT ID or its name.
    EXPECT_EQ(byNumber(QStringLiteral("re-2026-0815"), sommer, nullptr), (QList<Expense*> { bySupplier, byName, trashed }));
    // Known by name only: a VAT ID on the other side does not stop a name match, two VAT IDs that differ do.
    EXPECT_EQ(byNumber(QStringLiteral("RE20260815"), nullptr, "BÜROBEDARF SOMMER GMBH"),
        (QList<Expense*> { bySupplier, byName, otherVAT, trashed }));
    // Only the VAT ID matches here. The short name "Sommer" does not match "Bürobedarf Sommer",
    // since names compare as a whole and not in part.
    EXPECT_EQ(byNumber(QStringLiteral("RE20260815"), nullptr, "Sommer", "DE 987 654 321"), (QList<Expense*> { otherVAT }));
    // Leaves out the expense being edited and nothing else. The one with the differing VAT ID
    // stays in, because the search itself gives no VAT ID.
    EXPECT_EQ(byNumber(QStringLiteral("RE20260815"), nullptr, "Bürobedarf Sommer", nullptr, byName),
        (QList<Expense*> { bySupplier, otherVAT, trashed }));
    // The other company's expense counts only there.
    EXPECT_EQ(byNumber(QStringLiteral("RE20260815"), nullptr, "Bürobedarf Sommer", nullptr, nullptr,
                  CompanyScope::additional(second->id())),
        (QList<Expense*> { otherCompany }));
    // No number key, or a seller without any key: nothing to compare.
    EXPECT_TRUE(byNumber(QStringLiteral(" / "), sommer, nullptr).isEmpty());
    // Numbers with this key exist, so the empty result comes from the seller: a name of one letter
    // is too little to compare.
    EXPECT_TRUE(byNumber(QStringLiteral("RE20260815"), nullptr, "X").isEmpty());
}

TEST_F(ReceiptDuplicatesTest, TheOwnCompanyByVATIDTaxNumberOrName)
{
    struct Case
    {
        const char* name;
        const char* vatID;
        bool own;
    };
    // The own company follows the same rules as any seller. A name without its legal form or an ID
    // written with blanks is enough, but a different VAT ID outweighs an equal name.
    const Case cases[] = {
        { "Muster Design GmbH", nullptr, true },
        { "Ganz anders", "de 111 222 333", true },
        { "Muster Design", "DE999999999", false },
        { "Bürobedarf Sommer", nullptr, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReceiptDuplicates::isOwnCompanyInvoice(main, nullptr, maybe(c.name), maybe(c.vatID)), c.own) << c.name;
    // The name differs and there is no VAT ID, so the tax number alone decides. It matches because
    // the slashes in 12/345/67890 do not count.
    auto* byTaxNumber = view().insert<Supplier>();
    byTaxNumber->setName(QStringLiteral("Unbekannt"));
    byTaxNumber->setTaxNumber(QStringLiteral("1234567890"));
    EXPECT_TRUE(ReceiptDuplicates::isOwnCompanyInvoice(main, byTaxNumber, nullopt, nullopt));
    // Without a company there is nothing to compare with, and even the right name gives false.
    EXPECT_FALSE(ReceiptDuplicates::isOwnCompanyInvoice(nullptr, nullptr, maybe("Muster Design"), nullopt));
}

} // namespace
