// The receipt and e-invoice drafts: the supplier draft, the new-supplier offer and the suggested tax
// treatment.
#include "receipts/EInvoiceExpenseDraft.h"
#include "receipts/PendingOriginal.h"
#include "receipts/ReceiptRecognitionDraft.h"

#include <gtest/gtest.h>

namespace {

// A German company that knows the rates 19 % and 7 %. The cases below depend on both parts: the
// country tells which sellers are foreign, and the rates tell which tax could be domestic.
ReceiptRecognition::OwnIdentity germanCompany()
{
    ReceiptRecognition::OwnIdentity identity;
    identity.countryCode = QStringLiteral("DE");
    identity.rates = { 0.19, 0.07 };
    return identity;
}

TEST(ReceiptRecognitionDraft, SuggestedTaxTreatment)
{
    struct Case
    {
        const char* name;
        std::optional<QString> vatID;
        std::optional<QString> sellerCountry;
        double rate;
        std::optional<ReceiptTaxHint> hint;
        ExpenseTaxTreatment expected;
    };
    // Foreign VAT needs a foreign seller and a rate the company does not have. An Austrian seller
    // at 20 % meets both, at 19 % only the first, and a German seller at 20 % only the second. The
    // Greek row shows that the VAT ID's prefix outweighs a stated country of DE. Hints for reverse
    // charge and intra-community supply decide by themselves, even at the domestic 19 %.
    const std::vector<Case> cases {
        { "Austrian seller at 20 %", QStringLiteral("ATU12345678"), std::nullopt, 0.20, std::nullopt,
            ExpenseTaxTreatment::foreignVAT },
        { "Austrian seller at 19 %", QStringLiteral("ATU12345678"), std::nullopt, 0.19, std::nullopt,
            ExpenseTaxTreatment::standard },
        { "EU scheme number at 20 %", QStringLiteral("EU372000041"), std::nullopt, 0.20, std::nullopt,
            ExpenseTaxTreatment::foreignVAT },
        { "no country at 19 %", std::nullopt, std::nullopt, 0.19, std::nullopt, ExpenseTaxTreatment::standard },
        { "German seller at 20 %", QStringLiteral("DE123456789"), std::nullopt, 0.20, std::nullopt,
            ExpenseTaxTreatment::standard },
        { "Greek prefix", QStringLiteral("EL123456789"), QStringLiteral("DE"), 0.24, std::nullopt,
            ExpenseTaxTreatment::foreignVAT },
        { "small business hint", std::nullopt, std::nullopt, 0.19, ReceiptTaxHint::smallBusiness,
            ExpenseTaxTreatment::standard },
        { "reverse charge hint", std::nullopt, std::nullopt, 0.19, ReceiptTaxHint::reverseCharge,
            ExpenseTaxTreatment::reverseCharge },
        { "intra-community hint", std::nullopt, std::nullopt, 0.19, ReceiptTaxHint::intraCommunity,
            ExpenseTaxTreatment::intraCommunity },
    };
    for (const Case& c : cases) {
        ReceiptRecognitionDraft draft;
        draft.sellerVATID = c.vatID;
        draft.sellerCountryCode = c.sellerCountry;
        draft.taxHint = c.hint;
        // Rounding keeps the cents exact where the product is a binary fraction: 10000 × 0.19
        // becomes 1900. Designated initialisers have to follow the order in which the fields are
        // declared.
        draft.vatLines = { DraftVATLine { .rate = c.rate, .netCents = 10000, .vatCents = qRound64(10000 * c.rate),
            .isDerivedFromGross = true } };
        EXPECT_EQ(draft.suggestedTaxTreatment(germanCompany()), c.expected) << c.name;
    }
    // The same seller and rate as in the first case, but with no tax charged. Without a VAT amount
    // there is no foreign VAT to report, and the treatment stays standard.
    ReceiptRecognitionDraft noVAT;
    noVAT.sellerVATID = QStringLiteral("ATU12345678");
    noVAT.vatLines = { DraftVATLine { .rate = 0.20, .netCents = 10000, .vatCents = 0 } };
    EXPECT_EQ(noVAT.suggestedTaxTreatment(germanCompany()), ExpenseTaxTreatment::standard);
    // Neither the company nor the seller has a country here, so the odd rate alone must not lead
    // to foreign VAT.
    ReceiptRecognitionDraft unknownCompany;
    unknownCompany.vatLines = { DraftVATLine { .rate = 0.20, .netCents = 10000, .vatCents = 2000 } };
    EXPECT_EQ(unknownCompany.suggestedTaxTreatment({}), ExpenseTaxTreatment::standard);
}

// Builds one draft up step by step, so the order of the lines matters: the first expectation holds
// only while no field is set.
TEST(ReceiptRecognitionDraft, SupplierDraftSkipsCommonMailboxes)
{
    ReceiptRecognitionDraft draft;
    EXPECT_FALSE(draft.supplierDraft());
    draft.sellerName = QStringLiteral("  ");
    // A name that is set but blank is still enough for a supplier draft.
    ASSERT_TRUE(draft.supplierDraft());
    draft.sellerName = QStringLiteral("Weinhandel Süd");
    // The first address belongs to a common mailbox provider and the second has no @, so both are
    // passed over and the third is taken.
    draft.emails
        = { QStringLiteral("chef@gmx.de"), QStringLiteral("kein-at"), QStringLiteral("info@weinhandel-sued.de") };
    draft.sellerVATID = QStringLiteral("ATU12345678");
    draft.iban = QStringLiteral("AT611904300234573201");
    const std::optional<SupplierDraft> supplier = draft.supplierDraft();
    ASSERT_TRUE(supplier);
    EXPECT_EQ(supplier->email, QStringLiteral("info@weinhandel-sued.de"));
    // sellerCountryCode was never set. The country has to be derived from the other fields, here a
    // VAT ID and an IBAN that both begin with AT.
    EXPECT_EQ(supplier->countryCode, QStringLiteral("AT"));
    EXPECT_EQ(supplier->iban, draft.iban);
    EXPECT_FALSE(supplier->city);
    // Pins the length of the list, so adding or removing a domain means changing this number as
    // well.
    EXPECT_EQ(ReceiptRecognitionDraft::commonMailboxDomains().size(), 32);
}

TEST(EInvoiceExpenseDraft, SuggestedTaxTreatment)
{
    EInvoiceExpenseDraft draft;
    draft.vatLines = { DraftVATLine { .rate = 0.20, .netCents = 10000, .vatCents = 2000 } };
    draft.sellerTaxCountryCode = QStringLiteral("AT");
    // The own country is compared without regard to case. AT differs from "de", and the line
    // carries tax, which makes it foreign VAT.
    EXPECT_EQ(draft.suggestedTaxTreatment(QStringLiteral("de")), ExpenseTaxTreatment::foreignVAT);
    EXPECT_EQ(draft.suggestedTaxTreatment(QStringLiteral("AT")), ExpenseTaxTreatment::standard);
    // With the own country unknown nothing can be called foreign, and the treatment falls back to
    // standard.
    EXPECT_EQ(draft.suggestedTaxTreatment(std::nullopt), ExpenseTaxTreatment::standard);
    // A tax category goes before the comparison of countries: the same line gave foreign VAT
    // above.
    draft.taxCategories = { QStringLiteral("K") };
    EXPECT_EQ(draft.suggestedTaxTreatment(QStringLiteral("DE")), ExpenseTaxTreatment::intraCommunity);
    // AE wins over K although K stands first in the list, so the order of the categories does not
    // decide.
    draft.taxCategories = { QStringLiteral("K"), QStringLiteral("AE") };
    EXPECT_EQ(draft.suggestedTaxTreatment(QStringLiteral("DE")), ExpenseTaxTreatment::reverseCharge);
}

// A prefix in the VAT ID comes first, in either case, and EL and XI are turned into the country
// codes GR and GB. Digits alone have no prefix, so the second argument is used, trimmed and in
// capitals. A blank one gives no value, not an empty string.
TEST(EInvoiceExpenseDraft, CountryOfAVATID)
{
    EXPECT_EQ(vatCountryCode(QStringLiteral("el 123456789"), std::nullopt), QStringLiteral("GR"));
    EXPECT_EQ(vatCountryCode(QStringLiteral("XI123456789"), std::nullopt), QStringLiteral("GB"));
    EXPECT_EQ(vatCountryCode(QStringLiteral("123456789"), QStringLiteral(" de ")), QStringLiteral("DE"));
    EXPECT_EQ(vatCountryCode(std::nullopt, QStringLiteral(" ")), std::nullopt);
}

TEST(PendingOriginal, CopiesShareTheBytesAndOneFileIsOneOriginal)
{
    const PendingOriginal file = PendingOriginal::inMemory(
        "abc", QStringLiteral("a.pdf"), QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
    EXPECT_EQ(file.byteSize, 3);
    // As sha256sum prints it for "abc".
    EXPECT_EQ(file.sha256, QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    const PendingOriginal copy = file;
    EXPECT_EQ(copy, file);
    EXPECT_EQ(copy.readData().value(), QByteArray("abc"));
    int reads = 0;
    // This original holds no bytes, only a function that fetches them, so the caller states the
    // size of 10. The lambda names its return type so that the error converts to a Result. It
    // refers to the local counter and must not be called after the test ends.
    const PendingOriginal lazy = PendingOriginal::withReader(
        [&reads]() -> Result<QByteArray> {
            ++reads;
            return Error::rule(QStringLiteral("weg"));
        },
        QStringLiteral("b.jpg"), QStringLiteral("public.jpeg"), 10, QString(), ExpenseSourceKind::image);
    // The reader's error reaches the caller as a failed result and not as empty data.
    EXPECT_FALSE(lazy.readData().ok());
    // One run in total: making the original and asking it once for its data must not call the
    // reader twice.
    EXPECT_EQ(reads, 1);
    EXPECT_NE(lazy, file);
}

} // namespace
