// Tests of the supplier's derived values, of suppliers made from drafts and of the IBAN checks.
#include "PartnersTestSupport.h"

#include "model/IBANChecks.h"
#include "model/SupplierDraft.h"

namespace {

// Keeps a missing text apart from an empty one: nullptr gives no value, "" gives a present, empty
// text. Passing nullptr straight to fromUtf8() would yield an empty QString, and the field would
// count as set.
std::optional<QString> supplierText(const char* text)
{
    return text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt;
}

} // namespace

class SupplierTest : public PartnersTest
{
protected:
    // Sets nothing but the name, so address, bank and tax fields stay as a new supplier has them.
    Supplier* supplier(const char* name)
    {
        auto* s = view().insert<Supplier>();
        s->setName(QString::fromUtf8(name));
        return s;
    }
};

TEST_F(SupplierTest, NewSupplierTakesItsDefaultsAtOneInstant)
{
    auto* s = view().insert<Supplier>();
    EXPECT_FALSE(s->id().isNull());
    // QString() equals any empty text in Qt, so this checks that the name is empty, not that it is
    // null.
    EXPECT_EQ(s->name(), QString());
    EXPECT_EQ(s->defaultPaymentTermDays(), 0);
    // Both times must come from one reading of the clock; two readings could differ and make a new
    // supplier look edited.
    EXPECT_EQ(s->createdAt(), s->updatedAt());
    EXPECT_FALSE(s->isTrashed());
    // Saving shows that the defaults alone are enough for the store to accept a supplier.
    ASSERT_SAVED(view());
}

TEST_F(SupplierTest, SupplierInsertedWithItsIdentityKeepsItsValues)
{
    const QUuid id = QUuid::createUuid();
    const Date created = Date::fromUnixSeconds(1700000000);
    // Inserting through the entity description takes the given values as they are. insertObject()
    // does not return a Supplier pointer, hence the cast, which is right only because the
    // description is the supplier's own.
    auto* s = static_cast<Supplier*>(view().insertObject(Supplier::entityDescription(),
        { { QStringLiteral("id"), QVariant::fromValue(id) }, { QStringLiteral("name"), QStringLiteral("Alt GmbH") },
            { QStringLiteral("createdAt"), QVariant::fromValue(created) } }));
    EXPECT_EQ(s->id(), id);
    EXPECT_EQ(s->name(), QStringLiteral("Alt GmbH"));
    EXPECT_EQ(s->createdAt(), created);
    // The new-object defaults are not filled in around given values: updatedAt was not passed and
    // stays unset.
    EXPECT_FALSE(s->value(u"updatedAt").isValid());
}

// Each part is trimmed and the space is added only between two parts that have text. A city of
// blanks therefore leaves "50667" without a space at its end, and two missing parts give an empty
// line.
TEST_F(SupplierTest, CityLine)
{
    auto* s = supplier("Papier AG");
    EXPECT_EQ(s->cityLine(), QString());
    s->setCity(QStringLiteral(" Köln "));
    EXPECT_EQ(s->cityLine(), QStringLiteral("Köln"));
    s->setPostalCode(QStringLiteral("\t50667"));
    EXPECT_EQ(s->cityLine(), QStringLiteral("50667 Köln"));
    s->setCity(QStringLiteral("  "));
    EXPECT_EQ(s->cityLine(), QStringLiteral("50667"));
}

struct SupplierAddressCase
{
    const char* name;
    const char* supplierName;
    const char* addressLine2;
    const char* street;
    const char* postalCode;
    const char* city;
    const char* countryCode;
    // The country the letter is sent from; an address in the same country gets no country line.
    const char* home;
    const char* expected;
};

class SupplierAddressTest : public PartnersTest, public ::testing::WithParamInterface<SupplierAddressCase>
{
};

TEST_P(SupplierAddressTest, AddressBlock)
{
    const SupplierAddressCase& c = GetParam();
    auto* s = view().insert<Supplier>();
    // The name is not optional, unlike the fields below, which go through supplierText() so that
    // nullptr leaves them unset.
    s->setName(QString::fromUtf8(c.supplierName));
    s->setAddressLine2(supplierText(c.addressLine2));
    s->setStreet(supplierText(c.street));
    s->setPostalCode(supplierText(c.postalCode));
    s->setCity(supplierText(c.city));
    s->setCountryCode(supplierText(c.countryCode));
    EXPECT_EQ(s->addressLines(QString::fromUtf8(c.home)), QString::fromUtf8(c.expected));
}

// The country code is trimmed and upper-cased before it is compared with the home code: "de"
// equals "DE" and adds nothing, while " at " differs and ends the block as "AT". Missing and blank
// parts are treated alike and leave no empty line, and the name loses its outer line breaks.
const SupplierAddressCase supplierAddressCases[] = {
    { "Full", "Papier AG", "Lager 3", "Ring 1", "50667", "Köln", "DE", "DE", "Papier AG\nLager 3\nRing 1\n50667 Köln" },
    { "HomeCodeInSmallLetters", "Papier AG", nullptr, "Ring 1", "50667", "Köln", "de", "DE",
        "Papier AG\nRing 1\n50667 Köln" },
    { "ForeignCodeIsTheLastLine", "Holz GmbH", nullptr, "Gasse 2", "1010", "Wien", " at ", "DE",
        "Holz GmbH\nGasse 2\n1010 Wien\nAT" },
    { "NoStreetNoEmptyLine", "Holz GmbH", nullptr, nullptr, "1010", "Wien", nullptr, "DE", "Holz GmbH\n1010 Wien" },
    { "BlankPartsLeftOut", " \n Holz GmbH \n", "  ", "\tGasse 2 ", nullptr, nullptr, "  ", "DE", "Holz GmbH\nGasse 2" },
};

INSTANTIATE_TEST_SUITE_P(Cases, SupplierAddressTest, ::testing::ValuesIn(supplierAddressCases),
    [](const ::testing::TestParamInfo<SupplierAddressCase>& info) { return std::string(info.param.name); });

struct SupplierSearchCase
{
    const char* query;
    bool expected;
};

class SupplierSearchTest : public PartnersTest, public ::testing::WithParamInterface<SupplierSearchCase>
{
protected:
    // Everything but the IBAN is fixed, so the same queries can run against both ways of storing
    // it. The blanks around the name are there on purpose.
    Supplier* searched(const char* iban)
    {
        auto* s = view().insert<Supplier>();
        s->setName(QStringLiteral(" Büro Schmidt KG "));
        s->setPostalCode(QStringLiteral("20095"));
        s->setCity(QStringLiteral("Hamburg"));
        s->setEmail(QStringLiteral("rechnung@schmidt.example"));
        s->setVatID(QStringLiteral("DE811907980"));
        s->setTaxNumber(QStringLiteral("22/815/08150"));
        s->setIban(supplierText(iban));
        return s;
    }
};

TEST_P(SupplierSearchTest, IbanStoredCompact)
{
    const SupplierSearchCase& c = GetParam();
    // These rows have no names, so the query is printed to tell which one failed.
    EXPECT_EQ(searched("DE89370400440532013000")->matchesSearch(QString::fromUtf8(c.query)), c.expected) << c.query;
}

// The expected results are the same as for the compact form: how the IBAN was stored must not
// decide whether it is found.
TEST_P(SupplierSearchTest, IbanStoredInGroups)
{
    const SupplierSearchCase& c = GetParam();
    EXPECT_EQ(searched("DE89 3704 0044 0532 0130 00")->matchesSearch(QString::fromUtf8(c.query)), c.expected)
        << c.query;
}

// A blank query matches every supplier. Case is ignored but accents are not, so "büro" matches and
// "buro" does not. "20095 ham" runs across postal code and city, so the two must be searched as
// one text, and "0532 0130" has to match the IBAN with or without its spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SupplierSearchTest,
    ::testing::Values(SupplierSearchCase { "", true }, SupplierSearchCase { "  \t", true },
        SupplierSearchCase { "büro", true }, SupplierSearchCase { "  SCHMIDT kg ", true },
        SupplierSearchCase { "buro", false }, SupplierSearchCase { "20095 ham", true },
        SupplierSearchCase { "schmidt.example", true }, SupplierSearchCase { "de8119", true },
        SupplierSearchCase { "815/08", true }, SupplierSearchCase { "DE89 3704 0044", true },
        SupplierSearchCase { "de8937040044", true }, SupplierSearchCase { "0532 0130", true },
        SupplierSearchCase { "DE00 9999", false }, SupplierSearchCase { "München", false }));

TEST_F(SupplierTest, ActiveExpensesLeaveOutTrashedOnesButKeepLockedOnes)
{
    auto* s = supplier("Papier AG");
    const Date day = Date::fromDateTime(QDateTime(QDate(2026, 2, 10), QTime(12, 0)));
    // The offset in seconds gives each expense its own creation time, which settles the order of
    // two expenses with the same invoice date.
    auto expense = [&](const Date& invoiceDate, double createdOffset) {
        auto* e = view().insert<Expense>();
        e->setInvoiceDate(invoiceDate);
        e->setCreatedAt(day.addingSeconds(createdOffset));
        e->setSupplier(s);
        return e;
    };
    Expense* old = expense(day.addingDays(-10), 0);
    Expense* sameDayEarlier = expense(day, 1);
    Expense* sameDayLater = expense(day, 2);
    // By its date this one would come second, so the expected list shows that it is really left
    // out and not merely sorted elsewhere.
    Expense* trashed = expense(day.addingDays(1), 3);
    trashed->setTrashedAt(day);
    Expense* lockedInTrash = expense(day.addingDays(2), 4);
    lockedInTrash->setTrashedAt(day);
    // The lock outweighs the trash: with both dates set the expense stays in the list.
    lockedInTrash->setLockedAt(day);
    // The latest invoice date comes first; on the same day the expense created later, with offset
    // 2, comes before the one with offset 1.
    EXPECT_EQ(s->activeExpenses(), (QList<Expense*> { lockedInTrash, sameDayLater, sameDayEarlier, old }));
}

TEST_F(SupplierTest, ATrashedExpenseIsStillALiveReference)
{
    auto* s = supplier("Papier AG");
    EXPECT_FALSE(s->hasLiveExpenses());
    auto* expense = view().insert<Expense>();
    expense->setTrashedAt(Date::now());
    expense->setSupplier(s);
    ASSERT_SAVED(view());
    // The two questions differ: a trashed expense is not listed as active, yet it still refers to
    // the supplier. Code that decides whether a supplier can go must therefore ask
    // hasLiveExpenses() and not look at the list.
    EXPECT_TRUE(s->activeExpenses().isEmpty());
    EXPECT_TRUE(s->hasLiveExpenses());
    view().deleteObject(expense);
    // Deleting the expense in the view is enough; the answer changes before the next save.
    EXPECT_FALSE(s->hasLiveExpenses());
}

// ---- Drafts -------------------------------------------------------------------------------------------

TEST_F(SupplierTest, DraftsAreEqualOnlyFieldByFieldExactly)
{
    SupplierDraft a;
    a.name = QStringLiteral("Papier AG");
    a.city = QStringLiteral("Köln");
    SupplierDraft b = a;
    EXPECT_EQ(a, b);
    b.city = QStringLiteral("köln");
    EXPECT_NE(a, b);
    b.city = a.city;
    // A present but empty phone is not the same as no phone, so the drafts differ although both
    // would show nothing.
    b.phone = QString();
    EXPECT_NE(a, b);
}

// Texts are trimmed and blank ones become missing values. Country code, VAT ID, IBAN and BIC are
// also upper-cased, while the email keeps its small letters.
TEST_F(SupplierTest, SupplierFromDraftIsCleanedAndStoredForItsCompany)
{
    SupplierDraft draft;
    draft.name = QStringLiteral("  Papier AG \n");
    draft.street = QStringLiteral(" Ring 1 ");
    draft.addressLine2 = QStringLiteral("   ");
    draft.postalCode = QStringLiteral("50667");
    draft.city = QStringLiteral("Köln\t");
    draft.countryCode = QStringLiteral(" de ");
    draft.vatID = QStringLiteral("de 811907980");
    draft.taxNumber = QStringLiteral("\n");
    draft.iban = QStringLiteral(" de89 3704 0044\t0532 0130 00 ");
    draft.bic = QStringLiteral(" cobadeffxxx ");
    draft.email = QStringLiteral(" info@papier.example ");
    const QUuid company = QUuid::createUuid();
    Supplier* s = draft.makeSupplier(company, view());
    EXPECT_TRUE(s->isInserted());
    EXPECT_EQ(s->companyID(), company);
    EXPECT_EQ(s->name(), QStringLiteral("Papier AG"));
    EXPECT_EQ(s->street(), QStringLiteral("Ring 1"));
    EXPECT_FALSE(s->addressLine2().has_value());
    EXPECT_EQ(s->postalCode(), QStringLiteral("50667"));
    EXPECT_EQ(s->city(), QStringLiteral("Köln"));
    EXPECT_EQ(s->countryCode(), QStringLiteral("DE"));
    // Only the outer blanks go and the space inside stays, unlike in the IBAN, which loses every
    // blank.
    EXPECT_EQ(s->vatID(), QStringLiteral("DE 811907980"));
    EXPECT_FALSE(s->taxNumber().has_value());
    EXPECT_EQ(s->iban(), QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(s->bic(), QStringLiteral("COBADEFFXXX"));
    EXPECT_EQ(s->email(), QStringLiteral("info@papier.example"));
    EXPECT_FALSE(s->phone().has_value());
    ASSERT_SAVED(view());
}

TEST_F(SupplierTest, DraftWithAMistypedIbanGivesNeitherIbanNorBic)
{
    SupplierDraft draft;
    draft.name = QStringLiteral("Papier AG");
    // The form is right but the check digits are wrong, 88 instead of 89. The checksum therefore
    // decides, not the form alone, and the BIC is dropped along with the IBAN it belongs to. The
    // supplier is still made with the rest of the draft.
    draft.iban = QStringLiteral("DE88370400440532013000");
    draft.bic = QStringLiteral("COBADEFFXXX");
    Supplier* s = draft.makeSupplier(std::nullopt, view());
    EXPECT_FALSE(s->companyID().has_value());
    EXPECT_FALSE(s->iban().has_value());
    EXPECT_FALSE(s->bic().has_value());
    EXPECT_EQ(s->name(), QStringLiteral("Papier AG"));
}

// The name cannot be missing, so blanks become an empty text here instead of no value. An empty
// name does not stop the supplier from being made or the IBAN from being taken over.
TEST_F(SupplierTest, DraftNameOfBlanksGivesAnEmptyName)
{
    SupplierDraft draft;
    draft.name = QStringLiteral(" \n\t ");
    draft.iban = QStringLiteral("DE89370400440532013000");
    Supplier* s = draft.makeSupplier(std::nullopt, view());
    EXPECT_EQ(s->name(), QString());
    EXPECT_EQ(s->iban(), QStringLiteral("DE89370400440532013000"));
    EXPECT_FALSE(s->bic().has_value());
}

struct IBANCase
{
    const char* text;
    // The result of isValidIBAN(), which looks at the shape only; a text can pass it and still
    // fail the checksum.
    bool form;
    bool checksum;
};

class IBANChecksTest : public ::testing::TestWithParam<IBANCase>
{
};

TEST_P(IBANChecksTest, Checks)
{
    const IBANCase& c = GetParam();
    EXPECT_EQ(isValidIBAN(QString::fromUtf8(c.text)), c.form) << c.text;
    EXPECT_EQ(isValidIBANChecksum(QString::fromUtf8(c.text)), c.checksum) << c.text;
}

// For the checksum the first four characters move to the end, letters become numbers (D = 13, E =
// 14), and the remainder by 97 must be 1. DE89 gives 1; DE88 makes the number one smaller, gives 0
// and fails. Blanks and small letters are accepted by both checks, but hyphens pass only the form.
INSTANTIATE_TEST_SUITE_P(Cases, IBANChecksTest,
    ::testing::Values(IBANCase { "DE89370400440532013000", true, true },
        IBANCase { "de89 3704 0044 0532 0130 00", true, true }, IBANCase { "DE88370400440532013000", true, false },
        IBANCase { "CH9300762011623852957", true, true }, IBANCase { "GB29NWBK60161331926819", true, true },
        IBANCase { "AT611904300234573201", true, true }, IBANCase { "DE8937040044", false, false },
        IBANCase { "1289370400440532013000", false, false }, IBANCase { "DE89-3704-0044-0532-0130-00", true, false },
        IBANCase { "DEXX370400440532013000", false, false }, IBANCase { "", false, false }));

// Blanks, tabs and line breaks are removed inside the text as well as at its ends. The length is
// not checked: this shortened IBAN comes back as its 16 characters.
TEST(IBANCompactTest, CompactUppercasedRemovesEveryWhiteSpace)
{
    EXPECT_EQ(compactUppercased(u" de89 3704\t0044\n0532 "), QStringLiteral("DE89370400440532"));
}
