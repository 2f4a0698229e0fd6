// The expense form's snapshot of unsaved input and the labels of what is missing or invalid.
#include "expenses/ExpenseFormModel.h"

#include "model/Supplier.h"

#include "ExpenseTestSupport.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The expected texts are spelled out here in full, so a changed wording in the form fails these
// tests. Their declaration order is also the order in which the form reports them.
const QString supplierLabel = QStringLiteral("Lieferant oder Verkäufer");
const QString amountLabel = QStringLiteral("Betrag");
const QString reasonLabel = QStringLiteral("Begründung des Eigenbelegs");
const QString currencyLabel = QStringLiteral("Währung");
const QString periodLabel = QStringLiteral("Leistungszeitraum");
const QString ibanLabel = QStringLiteral("IBAN");

// A form that passes every check.
void makeSaveable(ExpenseFormModel& form)
{
    // The defaults have to come first: on a form without lines they add the one VAT line whose id
    // the gross amount is set on. Without that line, first() would be called on an empty list.
    form.loadCompanyDefaults(nullptr);
    form.setSellerName(QStringLiteral("Kiosk"));
    form.setGross(11.9, form.vatLines().first().id);
}

TEST(ExpenseFormChecks, ANewFormLacksSupplierAndAmountInThisOrder)
{
    ExpenseFormModel form;
    EXPECT_EQ(form.missingFields(), (QStringList { supplierLabel, amountLabel }));
    // The defaults add an empty VAT line, but a line without an entered amount does not satisfy
    // the amount check, so the result stays the same.
    form.loadCompanyDefaults(nullptr);
    EXPECT_EQ(form.missingFields(), (QStringList { supplierLabel, amountLabel }));
}

TEST(ExpenseFormChecks, AllSixLabelsInTheirOrder)
{
    ExpenseFormModel form;
    // A seller name made only of blanks, line breaks and tabs counts as missing, and so do the
    // notes below when they have to give the reason.
    form.setSellerName(QStringLiteral(" \n\t"));
    form.setIsLoading(true);
    form.setDocumentKind(ExpenseDocumentKind::ownReceipt);
    form.setIsLoading(false);
    form.setNotes(QStringLiteral("\n "));
    form.setCurrencyCode(QStringLiteral("EURO"));
    form.setServiceMode(ExpenseServiceMode::period);
    form.setServicePeriodStart(Date::now());
    // The period ends a day before it starts, which is what makes it invalid; both dates are
    // present.
    form.setServicePeriodEnd(Date::now().addingDays(-1));
    // This is a valid IBAN with its last digit raised from 0 to 1, so the length is right and only
    // the check digits no longer fit.
    form.setSupplierIBAN(QStringLiteral("DE89 3704 0044 0532 0130 01"));
    // Comparing whole lists checks the order and also that no label appears twice or in addition.
    EXPECT_EQ(form.missingFields(),
        (QStringList { supplierLabel, amountLabel, reasonLabel, currencyLabel, periodLabel, ibanLabel }));
}

// One change to a form that could be saved, with the exact list of labels it must lead to. An
// empty list means the form still passes.
struct CheckCase
{
    const char* name;
    // The cases pass generic lambdas with an auto& parameter; this signature fixes that parameter
    // to ExpenseFormModel.
    std::function<void(ExpenseFormModel&)> change;
    QStringList missing;
};

class SingleChecks : public ::testing::TestWithParam<CheckCase>
{
};

TEST_P(SingleChecks, EachCheckOnItsOwn)
{
    const CheckCase c = GetParam();
    ExpenseFormModel form;
    makeSaveable(form);
    // The starting form must pass every check, otherwise a reported label could not be put down to
    // the change of the case.
    ASSERT_TRUE(form.missingFields().isEmpty());
    c.change(form);
    EXPECT_EQ(form.missingFields(), c.missing) << c.name;
}

// The hour can be chosen so that an end can lie earlier than the start in time and still fall on
// the same day.
Date at(int day, int hour)
{
    return Date::fromDateTime(QDateTime(QDate(2026, 3, day), QTime(hour, 0)));
}

// The names become part of the test names, so they must be unique and made of letters and digits
// only. Among the cases, a gross of 0 that was entered counts as an amount, while an untouched
// empty line or no line at all does not. The currency needs three characters of whatever kind once
// surrounding blanks are removed, but a line break is not removed and counts as a fourth.
INSTANTIATE_TEST_SUITE_P(Cases, SingleChecks,
    ::testing::Values(
        CheckCase { "blankSeller", [](auto& f) { f.setSellerName(QStringLiteral(" \n ")); }, { supplierLabel } },
        CheckCase { "typedZeroCounts", [](auto& f) { f.setGross(0, f.vatLines().first().id); }, {} },
        CheckCase {
            "untouchedZero", [](auto& f) { f.setVatLines({ ExpenseVATLineInput::empty(0.19) }); }, { amountLabel } },
        CheckCase { "noLines", [](auto& f) { f.setVatLines({}); }, { amountLabel } },
        CheckCase { "ownReceiptWithReason",
            [](auto& f) {
                // An own receipt needs its reason in the notes. The two cases after this one show
                // that the label appears without notes, and that an ordinary receipt does not need
                // them.
                f.setDocumentKind(ExpenseDocumentKind::ownReceipt);
                f.setNotes(QStringLiteral("Parkautomat ohne Beleg"));
            },
            {} },
        CheckCase { "ownReceiptWithoutReason", [](auto& f) { f.setDocumentKind(ExpenseDocumentKind::ownReceipt); },
            { reasonLabel } },
        CheckCase { "receiptWithoutNotes", [](auto& f) { f.setDocumentKind(ExpenseDocumentKind::receipt); }, {} },
        CheckCase { "currencyWithBlanks", [](auto& f) { f.setCurrencyCode(QStringLiteral(" EUR ")); }, {} },
        CheckCase { "anyThreeCharacters", [](auto& f) { f.setCurrencyCode(QStringLiteral("e1x")); }, {} },
        CheckCase { "twoLetters", [](auto& f) { f.setCurrencyCode(QStringLiteral("EU")); }, { currencyLabel } },
        CheckCase { "fourLetters", [](auto& f) { f.setCurrencyCode(QStringLiteral("EURO")); }, { currencyLabel } },
        CheckCase {
            "lineBreakIsNoBlank", [](auto& f) { f.setCurrencyCode(QStringLiteral("EUR\n")); }, { currencyLabel } },
        CheckCase { "sameDayPeriod",
            [](auto& f) {
                // The end at 09:00 lies nine hours before the start at 18:00, but both fall on the
                // 10th. The check compares days, so a period of one day passes.
                f.setServiceMode(ExpenseServiceMode::period);
                f.setServicePeriodStart(at(10, 18));
                f.setServicePeriodEnd(at(10, 9));
            },
            {} },
        CheckCase { "periodEndingBefore",
            [](auto& f) {
                // Here the end falls on the 9th, a day before the start. Only five hours less one
                // day separate it from the passing case's idea of a valid end, so the day alone
                // decides.
                f.setServiceMode(ExpenseServiceMode::period);
                f.setServicePeriodStart(at(10, 18));
                f.setServicePeriodEnd(at(9, 23));
            },
            { periodLabel } },
        CheckCase { "periodUncheckedInDateMode",
            [](auto& f) {
                // The same dates as in the refused case pass here, because the period is checked
                // only while the form is in period mode. Leftover dates from another mode do not
                // block saving.
                f.setServiceMode(ExpenseServiceMode::date);
                f.setServicePeriodStart(at(10, 18));
                f.setServicePeriodEnd(at(9, 23));
            },
            {} },
        CheckCase { "blankIBAN", [](auto& f) { f.setSupplierIBAN(QStringLiteral("   ")); }, {} },
        CheckCase { "ibanWrongCheckDigit", [](auto& f) { f.setSupplierIBAN(QStringLiteral("DE88370400440532013000")); },
            { ibanLabel } },
        CheckCase { "ibanTooShort", [](auto& f) { f.setSupplierIBAN(QStringLiteral("DE89 3704")); }, { ibanLabel } },
        // Right check digits, one character short of the German length: refused as in every form.
        CheckCase { "ibanShortOfItsCountrysLength",
            [](auto& f) { f.setSupplierIBAN(QStringLiteral("DE5137040044053201300")); }, { ibanLabel } },
        // An unusual BIC or seller VAT ID is asked about when saving, never refused.
        CheckCase { "bicUnusual", [](auto& f) { f.setSupplierBIC(QStringLiteral("XYZ")); }, {} },
        CheckCase { "sellerVATIDUnusual", [](auto& f) { f.setSellerVATID(QStringLiteral("DE123456789")); }, {} },
        CheckCase { "ibanLowerCaseWithTab",
            [](auto& f) { f.setSupplierIBAN(QStringLiteral("de89 3704\t0044 0532 0130 00")); }, {} }),
    [](const auto& info) { return std::string(info.param.name); });

// Examples of the IBAN registry (SWIFT), one per country.
const QStringList registryExamples {
    QStringLiteral("DE89370400440532013000"),
    QStringLiteral("AT611904300234573201"),
    QStringLiteral("CH9300762011623852957"),
    QStringLiteral("FR1420041010050500013M02606"),
    QStringLiteral("LU280019400644750000"),
    QStringLiteral("NL91ABNA0417164300"),
    QStringLiteral("BE68539007547034"),
    QStringLiteral("GB29NWBK60161331926819"),
    QStringLiteral("IT60X0542811101000000123456"),
    QStringLiteral("ES9121000418450200051332"),
    QStringLiteral("PL61109010140000071219812874"),
    QStringLiteral("NO9386011117947"),
    QStringLiteral("MT84MALT011000012345MTLCAST001S"),
    QStringLiteral("LC55HEMM000100010012001200023015"),
};

// Changing one digit shifts the number behind the check by d times a power of ten, with d between
// 1 and 9. As 97 is prime and divides neither factor, the remainder must change, so each such
// change has to be refused whatever the country.
TEST(ExpenseFormChecks, RegistryIBANsPassAndEveryOneDigitChangeFails)
{
    ExpenseFormModel form;
    makeSaveable(form);
    int changes = 0;
    for (const QString& iban : registryExamples) {
        // The valid number is entered in its grouped form with blanks, as the form displays it,
        // while the changed ones below are entered without blanks.
        form.setSupplierIBAN(ExpenseFormModel::groupedIBAN(iban));
        EXPECT_TRUE(form.missingFields().isEmpty()) << iban.toStdString();
        // The loop starts behind the two letters of the country code and so includes the check
        // digits themselves.
        for (qsizetype i = 2; i < iban.size(); ++i) {
            // Letters are left alone: the argument about a single changed digit does not cover
            // swapping a letter for a digit, which also changes the format.
            if (!iban.at(i).isDigit())
                continue;
            for (char digit = '0'; digit <= '9'; ++digit) {
                // Putting in the same digit would leave a valid number, so nine changes remain for
                // each digit.
                if (iban.at(i) == QLatin1Char(digit))
                    continue;
                QString changed = iban;
                changed[i] = QLatin1Char(digit);
                form.setSupplierIBAN(changed);
                EXPECT_EQ(form.missingFields(), QStringList { ibanLabel }) << changed.toStdString();
                ++changes;
            }
        }
    }
    // Guards against loops that pass because they tested nothing. The examples hold 269 digits
    // behind their country codes, which gives 269 times 9 = 2421 changes; removing examples can
    // bring the count below the bound.
    EXPECT_GT(changes, 2000);
}

// ---- Snapshot ------------------------------------------------------------------------------------

class Snapshot : public StoreTest
{
};

TEST_F(Snapshot, EachOfThe32FieldsCountsAndTheOthersDoNot)
{
    ExpenseFormModel form;
    makeSaveable(form);
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral("Lieferant"));
    // The file lives in memory, so a pending original can be set without anything on disk.
    const PendingOriginal file = PendingOriginal::inMemory(
        "%PDF", QStringLiteral("a.pdf"), QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
    const Date later = Date::now().addingDays(3);
    using Change = std::function<void(ExpenseFormModel&)>;
    // Each entry changes one field and must alter the snapshot. Several differ only in form: a
    // trailing blank after the seller name, "eur" in lower case, a blank IBAN, or a base amount of
    // 0.0 instead of none. The snapshot therefore holds the input as entered, not a tidied
    // version, and such edits count as unsaved.
    const std::vector<std::pair<const char*, Change>> counted {
        { "documentKind", [](auto& f) { f.setDocumentKind(ExpenseDocumentKind::creditNote); } },
        { "supplier", [&](auto& f) { f.setSupplier(supplier); } },
        { "sellerName", [](auto& f) { f.setSellerName(QStringLiteral("Kiosk ")); } },
        { "supplierInvoiceNumber", [](auto& f) { f.setSupplierInvoiceNumber(QStringLiteral("R-1")); } },
        { "precedingInvoiceNumber", [](auto& f) { f.setPrecedingInvoiceNumber(QStringLiteral("R-0")); } },
        { "sellerVATID", [](auto& f) { f.setSellerVATID(QString()); } },
        { "eInvoiceTypeCode", [](auto& f) { f.setEInvoiceTypeCode(QStringLiteral("380")); } },
        { "eInvoiceSeller", [](auto& f) { f.setEInvoiceSeller(sellerNamed(QStringLiteral("X"))); } },
        { "createsSupplierOnSave", [](auto& f) { f.setCreatesSupplierOnSave(true); } },
        { "invoiceDate", [&](auto& f) { f.setInvoiceDate(later); } },
        { "receivedDate", [&](auto& f) { f.setReceivedDate(later); } },
        { "serviceMode", [](auto& f) { f.setServiceMode(ExpenseServiceMode::date); } },
        { "serviceDate", [&](auto& f) { f.setServiceDate(later); } },
        { "servicePeriodStart", [&](auto& f) { f.setServicePeriodStart(later); } },
        { "servicePeriodEnd", [&](auto& f) { f.setServicePeriodEnd(later); } },
        { "categoryKey", [](auto& f) { f.setCategoryKey(QStringLiteral("office")); } },
        { "taxTreatment", [](auto& f) { f.setTaxTreatment(ExpenseTaxTreatment::foreignVAT); } },
        { "inputTaxFlatRate", [](auto& f) { f.setInputTaxFlatRate(true); } },
        { "currencyCode", [](auto& f) { f.setCurrencyCode(QStringLiteral("eur")); } },
        { "grossInBaseCurrency", [](auto& f) { f.setGrossInBaseCurrency(0.0); } },
        { "vatLines",
            [](auto& f) { f.setVatLines({ ExpenseVATLineInput::fromStored(f.vatLines().first().stored()) }); } },
        { "paymentMethod", [](auto& f) { f.setPaymentMethod(ExpensePaymentMethod::bankTransfer); } },
        { "isPaid", [](auto& f) { f.setIsPaid(!f.isPaid()); } },
        { "paidDate", [&](auto& f) { f.setPaidDate(later); } },
        { "hasDueDate", [](auto& f) { f.setHasDueDate(!f.hasDueDate()); } },
        { "dueDate", [&](auto& f) { f.setDueDate(later); } },
        { "supplierIBAN", [](auto& f) { f.setSupplierIBAN(QStringLiteral(" ")); } },
        { "supplierBIC", [](auto& f) { f.setSupplierBIC(QStringLiteral("X")); } },
        { "paymentReference", [](auto& f) { f.setPaymentReference(QStringLiteral("Kd 4")); } },
        { "notes", [](auto& f) { f.setNotes(QStringLiteral("n")); } },
        { "pendingOriginal", [&](auto& f) { f.setPendingOriginal(file); } },
        { "removesStoredOriginal", [](auto& f) { f.setRemovesStoredOriginal(true); } },
    };
    // Keeps this table in step with the number in the test's name. It counts the entries here, not
    // the members of the snapshot, so a new snapshot field needs its own entry added by hand.
    EXPECT_EQ(counted.size(), 32u);
    for (const auto& [name, change] : counted) {
        // Each field gets a new form, so that an earlier change cannot make the snapshot differ in
        // place of the one under test.
        ExpenseFormModel changed;
        makeSaveable(changed);
        // The same state as `form`, line ids included.
        changed.setInvoiceDate(form.invoiceDate());
        // The two forms are created at different instants, so dates taken from the clock would
        // differ between them; they are copied over before comparing.
        changed.setReceivedDate(form.receivedDate());
        changed.setServiceDate(form.serviceDate());
        changed.setServicePeriodStart(form.servicePeriodStart());
        changed.setServicePeriodEnd(form.servicePeriodEnd());
        // The payment dates are set in the loading state, which has to end before the change under
        // test so that its setter acts as on an open form.
        changed.setIsLoading(true);
        changed.setPaidDate(form.paidDate());
        changed.setDueDate(form.dueDate());
        changed.setIsLoading(false);
        // Replaces the line created by makeSaveable, whose id belongs to this form alone, with the
        // reference form's line.
        changed.setVatLines(form.vatLines());
        // Without equal snapshots at the start, the inequality expected below would hold for a
        // field that is not counted at all.
        ASSERT_EQ(changed.snapshot(), form.snapshot()) << name;
        change(changed);
        EXPECT_NE(changed.snapshot(), form.snapshot()) << name;
    }

    // These values steer the form's behaviour or its choices and are not unsaved input. The
    // entries also show that their setters leave the counted fields alone: a new base currency,
    // for instance, does not touch the document's currency.
    const std::vector<std::pair<const char*, Change>> ignored {
        { "supplierCreationChosen", [](auto& f) { f.setSupplierCreationChosen(true); } },
        { "paymentTouched", [](auto& f) { f.setPaymentTouched(true); } },
        { "rateOptions", [](auto& f) { f.setRateOptions({ 0.2 }); } },
        { "defaultRate", [](auto& f) { f.setDefaultRate(0.07); } },
        { "baseCurrencyCode", [](auto& f) { f.setBaseCurrencyCode(QStringLiteral("CHF")); } },
        { "ownSmallBusiness", [](auto& f) { f.setOwnSmallBusiness(true); } },
        { "offersInputTaxFlatRate", [](auto& f) { f.setOffersInputTaxFlatRate(true); } },
        { "dueDateIsDerived", [](auto& f) { f.setDueDateIsDerived(true); } },
    };
    for (const auto& [name, change] : ignored) {
        // All these changes pile up on the one form, so the snapshot to compare with is taken
        // again before each of them.
        const ExpenseFormSnapshot before = form.snapshot();
        change(form);
        EXPECT_EQ(form.snapshot(), before) << name;
    }
}

TEST_F(Snapshot, RelinkingTheSameSupplierAndAnAttachedThenRemovedFileAreNoChange)
{
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral("Lieferant"));
    ExpenseFormModel form;
    makeSaveable(form);
    form.setSupplier(supplier);
    // The reference is taken after the supplier is linked, since the first link is itself a
    // change. Only linking the same supplier again must leave the snapshot as it was.
    const ExpenseFormSnapshot loaded = form.snapshot();
    EXPECT_EQ(form.snapshot(), loaded);
    form.setSupplier(supplier);
    EXPECT_EQ(form.snapshot(), loaded);
    form.attachOriginal(PendingOriginal::inMemory(
        "%PDF", QStringLiteral("a.pdf"), QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf));
    EXPECT_NE(form.snapshot(), loaded);
    // The form has no stored original, so removing the attached file must only drop the pending
    // one. Setting removesStoredOriginal as well would leave a difference, because the snapshot
    // counts that flag.
    form.removeOriginal();
    EXPECT_EQ(form.snapshot(), loaded);
}

} // namespace
