// The supplier editor's form: what it shows of a stored supplier or a draft, what it writes back,
// and the checks that keep Save disabled.
#include "partners/SupplierForm.h"

#include "StoreTestSupport.h"
#include "model/Supplier.h"
#include "model/SupplierDraft.h"
#include "partners/PartnerTextForms.h"

namespace {

using std::nullopt;

// Moves supplier data between the store, a draft and the form's plain text fields, and pins what
// each direction does to the text. The tests that need a Supplier record take this fixture and its
// view(); those for drafts, issues and snapshots build a SupplierForm on its own and need no
// store. Reading goes through fromSupplier() or fromDraft(), writing through applyTo(), so a rule
// such as the IBAN's grouping has to be undone on the way back. fieldIssues() and snapshot() look
// at the typed text alone, before anything is written.
class SupplierFormTest : public StoreTest
{ };

// The cases share one supplier and run in order, so a case starts from what the ones before it
// stored. The blank street is such a pair: "Hauptstr. 1" is written first, then " \n " has to
// clear it.
TEST_F(SupplierFormTest, WritingTrimsClearsAndNormalises)
{
    // One field typed into an otherwise filled form, and the attribute it becomes.
    struct Case
    {
        // A pointer to member lets a table row name the form field to type into. The attribute is
        // listed separately because the names differ for some fields: categoryKey is stored as
        // defaultCategoryKey.
        QString SupplierForm::*field;
        QString typed;
        const char* attribute;
        QVariant stored;
    };
    // An invalid QVariant stands for an attribute without a value. It does not equal an empty
    // string, so a case expecting it fails if blank text is stored as "".
    const QVariant none;
    // Blanks are treated per field. The IBAN loses its spaces, the tab and the no-break space
    // inside, while the VAT ID keeps its inner spaces and is only trimmed and put in capitals. A
    // country name becomes its code, "Österreich" to AT, but an unknown one is kept in capitals,
    // not dropped. The term becomes a number: "030" gives 30, " +14\t" gives 14, and no text gives
    // 0.
    const Case cases[] = {
        {&SupplierForm::name, QStringLiteral("  Bürobedarf Kunz GmbH \n"), "name", QStringLiteral("Bürobedarf Kunz GmbH")},
        {&SupplierForm::street, QStringLiteral("  Hauptstr. 1 "), "street", QStringLiteral("Hauptstr. 1")},
        {&SupplierForm::street, QStringLiteral(" \n "), "street", none},
        {&SupplierForm::addressLine2, QString(), "addressLine2", none},
        {&SupplierForm::city, QStringLiteral("Berlin\t"), "city", QStringLiteral("Berlin")},
        {&SupplierForm::email, QStringLiteral(" info@kunz.de "), "email", QStringLiteral("info@kunz.de")},
        {&SupplierForm::countryCode, QStringLiteral("Österreich"), "countryCode", QStringLiteral("AT")},
        {&SupplierForm::countryCode, QStringLiteral("ch"), "countryCode", QStringLiteral("CH")},
        {&SupplierForm::countryCode, QStringLiteral("  atlantis "), "countryCode", QStringLiteral("ATLANTIS")},
        {&SupplierForm::countryCode, QStringLiteral("  "), "countryCode", none},
        {&SupplierForm::vatID, QStringLiteral(" de 123 456 789 "), "vatID", QStringLiteral("DE 123 456 789")},
        {&SupplierForm::taxNumber, QStringLiteral(" 12/345/67890 "), "taxNumber", QStringLiteral("12/345/67890")},
        {&SupplierForm::iban, QStringLiteral(" de89 3704\t0044 0532\u00a00130 00 "), "iban",
            QStringLiteral("DE89370400440532013000")},
        {&SupplierForm::iban, QString(), "iban", none},
        {&SupplierForm::bic, QStringLiteral(" cobadeffxxx"), "bic", QStringLiteral("COBADEFFXXX")},
        {&SupplierForm::categoryKey, QStringLiteral("keineKategorie"), "defaultCategoryKey", QStringLiteral("keineKategorie")},
        {&SupplierForm::categoryKey, QString(), "defaultCategoryKey", none},
        {&SupplierForm::paymentMethodRaw, QStringLiteral("card"), "defaultPaymentMethodRaw", QStringLiteral("card")},
        {&SupplierForm::paymentTermDays, QStringLiteral("030"), "defaultPaymentTermDays", 30},
        {&SupplierForm::paymentTermDays, QStringLiteral(" +14\t"), "defaultPaymentTermDays", 14},
        {&SupplierForm::paymentTermDays, QString(), "defaultPaymentTermDays", 0},
        {&SupplierForm::notes, QStringLiteral("  Nur per Lastschrift.\n"), "notes", QStringLiteral("Nur per Lastschrift.")},
        {&SupplierForm::notes, QStringLiteral("\n"), "notes", none},
    };
    // The supplier starts with values so that the clearing cases have something to clear. On a
    // fresh record the single addressLine2 case would pass even if applyTo() skipped the field.
    auto* supplier = view().insert<Supplier>();
    supplier->setStreet(QStringLiteral("Alte Straße 5"));
    supplier->setAddressLine2(QStringLiteral("Hinterhaus"));
    supplier->setIban(QStringLiteral("DE02120300000000202051"));
    supplier->setDefaultCategoryKey(QStringLiteral("office"));
    supplier->setDefaultPaymentTermDays(10);
    supplier->setNotes(QStringLiteral("alt"));
    for (const Case& c : cases) {
        // Refilling the form from the supplier makes c.field the one difference to what is stored;
        // the other fields go back as they were read.
        SupplierForm form = SupplierForm::fromSupplier(*supplier);
        form.*c.field = c.typed;
        form.applyTo(*supplier);
        EXPECT_EQ(supplier->value(QString::fromLatin1(c.attribute)), c.stored) << c.attribute << " " << qPrintable(c.typed);
    }
}

TEST_F(SupplierFormTest, FillingShowsTheStoredValuesInTheirFormFormsAndRoundTrips)
{
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral("Kunz GmbH"));
    supplier->setIban(QStringLiteral("DE89370400440532013000"));
    // A category key the app does not know has to pass through the form unchanged, or opening and
    // saving a supplier would lose it.
    supplier->setDefaultCategoryKey(QStringLiteral("gibtEsNicht"));
    // Zero days is shown as an empty box, and an empty box is written as 0, so the two conversions
    // undo each other.
    supplier->setDefaultPaymentTermDays(0);
    SupplierForm form = SupplierForm::fromSupplier(*supplier);
    EXPECT_EQ(form.iban, QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(form.paymentTermDays, QString());
    EXPECT_EQ(form.street, QString());
    EXPECT_EQ(form.categoryKey, QStringLiteral("gibtEsNicht"));

    // Saving the form unchanged writes back what was stored: the unknown key, the term 0.
    form.applyTo(*supplier);
    EXPECT_EQ(supplier->defaultCategoryKey(), QStringLiteral("gibtEsNicht"));
    EXPECT_EQ(supplier->defaultPaymentTermDays(), 0);
    EXPECT_EQ(supplier->iban(), QStringLiteral("DE89370400440532013000"));
    // The street had no value, was shown as empty text and comes back without a value, not as an
    // empty string.
    EXPECT_EQ(supplier->street(), nullopt);

    // A negative term is shown like 0, as an empty box: -3 gives no text, 45 gives "45".
    supplier->setDefaultPaymentTermDays(-3);
    EXPECT_EQ(SupplierForm::fromSupplier(*supplier).paymentTermDays, QString());
    supplier->setDefaultPaymentTermDays(45);
    EXPECT_EQ(SupplierForm::fromSupplier(*supplier).paymentTermDays, QStringLiteral("45"));
}

// The country is taken from the draft first, then from the company, and falls back to DE when
// neither names one. With a draft from FR and a company in AT the form shows FR.
TEST(SupplierFormDraftTest, ANewSupplierStartsFromTheDraftOrTheCompanysCountry)
{
    const SupplierForm empty = SupplierForm::fromDraft(nullopt, QString());
    // Comparing whole forms also shows that nothing but the country is filled in beforehand.
    SupplierForm expected;
    expected.countryCode = QStringLiteral("DE");
    EXPECT_EQ(empty, expected);
    EXPECT_EQ(SupplierForm::fromDraft(nullopt, QStringLiteral("CH")).countryCode, QStringLiteral("CH"));

    SupplierDraft draft;
    draft.name = QStringLiteral("Seller SARL");
    draft.countryCode = QStringLiteral("FR");
    draft.iban = QStringLiteral("de89370400440532013000");
    draft.bic = QStringLiteral("COBADEFFXXX");
    const SupplierForm filled = SupplierForm::fromDraft(draft, QStringLiteral("AT"));
    EXPECT_EQ(filled.name, QStringLiteral("Seller SARL"));
    EXPECT_EQ(filled.countryCode, QStringLiteral("FR"));
    // The placeholder's IBAN typed small and without blanks shows exactly as the placeholder.
    EXPECT_EQ(filled.iban, QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(filled.bic, QStringLiteral("COBADEFFXXX"));
    EXPECT_EQ(filled.paymentTermDays, QString());
}

// The issues are the field labels in the order name, IBAN, term, whatever mix of them applies; an
// empty list means there is nothing to object to.
TEST(SupplierFormIssuesTest, TheBannerNamesFieldsInOrder)
{
    struct Case
    {
        QString name;
        QString iban;
        QString term;
        QStringList issues;
    };
    const QString nameIssue = QStringLiteral("Name");
    const QString ibanIssue = QStringLiteral("IBAN");
    const QString termIssue = QStringLiteral("Zahlungsziel in Tagen");
    // IBAN and term may be left out but must be right once given. Raising the last IBAN digit from
    // 0 to 1 adds 1000000 to the rearranged check number, which is 27 modulo 97, so the remainder
    // is 28 instead of 1. The term runs from 0 to 999. A box of space and tab counts as empty, yet
    // "14\n" is an issue.
    const Case cases[] = {
        {QStringLiteral("Kunz"), QString(), QString(), {}},
        {QStringLiteral(" \n "), QString(), QString(), {nameIssue}},
        {QStringLiteral("Kunz"), QStringLiteral("de89 3704 0044 0532 0130 00"), QStringLiteral("999"), {}},
        {QStringLiteral("Kunz"), QStringLiteral("DE89 3704 0044 0532 0130 01"), QString(), {ibanIssue}},
        {QStringLiteral("Kunz"), QStringLiteral("XX89370400440532013000"), QString(), {ibanIssue}},
        {QStringLiteral("Kunz"), QStringLiteral("DE89"), QString(), {ibanIssue}},
        {QStringLiteral("Kunz"), QString(), QStringLiteral("0"), {}},
        {QStringLiteral("Kunz"), QString(), QStringLiteral(" \t "), {}},
        {QStringLiteral("Kunz"), QString(), QStringLiteral("1000"), {termIssue}},
        {QStringLiteral("Kunz"), QString(), QStringLiteral("-1"), {termIssue}},
        {QStringLiteral("Kunz"), QString(), QStringLiteral("14 Tage"), {termIssue}},
        {QStringLiteral("Kunz"), QString(), QStringLiteral("14\n"), {termIssue}},
        {QString(), QStringLiteral("DE00"), QStringLiteral("x"), {nameIssue, ibanIssue, termIssue}},
    };
    for (const Case& c : cases) {
        SupplierForm form;
        form.name = c.name;
        form.iban = c.iban;
        form.paymentTermDays = c.term;
        EXPECT_EQ(form.fieldIssues(), c.issues) << qPrintable(c.name + u'|' + c.iban + u'|' + c.term);
    }
}

// A field left out of snapshot() could not be told from an untouched one by comparing snapshots,
// so the loop changes the fields one at a time.
TEST(SupplierFormSnapshotTest, SixteenKeysThatFollowEveryField)
{
    SupplierForm form;
    const auto before = form.snapshot();
    // The count and the table below belong together: a new form field needs an entry in
    // snapshot(), in this number and in the table.
    EXPECT_EQ(before.size(), 16);
    QString SupplierForm::*fields[] = {&SupplierForm::name, &SupplierForm::street, &SupplierForm::addressLine2,
        &SupplierForm::postalCode, &SupplierForm::city, &SupplierForm::countryCode, &SupplierForm::email,
        &SupplierForm::phone, &SupplierForm::vatID, &SupplierForm::taxNumber, &SupplierForm::iban, &SupplierForm::bic,
        &SupplierForm::categoryKey, &SupplierForm::paymentMethodRaw, &SupplierForm::paymentTermDays, &SupplierForm::notes};
    for (auto field : fields) {
        // A fresh form per field is needed; on a shared one the first change alone would make the
        // later comparisons differ.
        SupplierForm changed;
        changed.*field = QStringLiteral("x");
        EXPECT_NE(changed.snapshot(), before);
    }
}

} // namespace
