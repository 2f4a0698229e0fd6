// Filling the expense form from the company, from an existing expense and from a copy, and the payment
// defaults kept consistent afterwards.
#include "expenses/ExpenseFormModel.h"

#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/Supplier.h"

#include "tax/AgriculturalFlatRates.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FormLoading : public StoreTest
{
protected:
    // Country, tax region, tax mode and flat-rate scheme are set as raw values and independently
    // of each other, so a test can combine a known country with an unknown region. Without a
    // scheme the company has no flat rate.
    CompanyProfile* company(const QString& country, const QString& region,
        const QString& taxMode = QStringLiteral("regular"), std::optional<QString> scheme = std::nullopt)
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCountry(country);
        profile->setTaxRegionRaw(region);
        profile->setTaxModeRaw(taxMode);
        profile->setFlatRateSchemeRaw(scheme);
        return profile;
    }
    // The default term of 0 days stands for a supplier without a payment term of its own in these
    // tests.
    Supplier* supplier(const QString& name, int termDays = 0)
    {
        auto* s = view().insert<Supplier>();
        s->setName(name);
        s->setDefaultPaymentTermDays(termDays);
        return s;
    }
    // The invoice date lies 20 days back, so a date the form takes from the invoice cannot be
    // mistaken for one it takes from today.
    Expense* expense()
    {
        auto* e = Expense::create(QStringLiteral("manual"), nullptr, view());
        e->setInvoiceDate(Date::now().addingDays(-20));
        return e;
    }
};

TEST_F(FormLoading, CompanyDefaultsByProfile)
{
    // The general agricultural rate depends on the date, so it is looked up for today instead of
    // being written as a number that would go out of date.
    const double general = AgriculturalFlatRates::rates(Date::now()).general;
    // For the case without a profile, rates is the exact list expected. For the others it only
    // says whether the agricultural rates belong in the list, as the list itself is built from the
    // profile.
    struct Case
    {
        const char* name;
        CompanyProfile* profile;
        QString currency;
        bool smallBusiness;
        bool flatRate;
        QList<double> rates;
    };
    // The cases include country codes in lower case, which must give the same currency as upper
    // case, and an unknown region, which must fall back to the German rates.
    const std::vector<Case> cases {
        { "no profile", nullptr, QStringLiteral("EUR"), false, false, { 0.19, 0.07, 0.0, general, 0.055 } },
        { "German", company(QStringLiteral("DE"), QStringLiteral("DE")), QStringLiteral("EUR"), false, false,
            { 0.19, 0.07, 0.0, general, 0.055 } },
        { "German small business",
            company(QStringLiteral("de"), QStringLiteral("DE"), QStringLiteral("kleinunternehmer")),
            QStringLiteral("EUR"), true, false, { 0.19, 0.07, 0.0, general, 0.055 } },
        { "German flat rate",
            company(QStringLiteral("DE"), QStringLiteral("DE"), QStringLiteral("regular"), QStringLiteral("de.24")),
            QStringLiteral("EUR"), false, true, { 0.19, 0.07, 0.0, general, 0.055 } },
        { "Swiss", company(QStringLiteral("ch"), QStringLiteral("CH")), QStringLiteral("CHF"), false, false,
            { 0.081, 0.026, 0.038, 0.0 } },
        { "Austrian", company(QStringLiteral("AT"), QStringLiteral("AT")), QStringLiteral("EUR"), false, false,
            { 0.20, 0.13, 0.10, 0.0 } },
        { "unknown region", company(QStringLiteral("DE"), QStringLiteral("XX")), QStringLiteral("EUR"), false, false,
            { 0.19, 0.07, 0.0, general, 0.055 } },
    };
    for (const Case& c : cases) {
        ExpenseFormModel form;
        // A foreign currency is set beforehand, so that the check below proves the defaults
        // overwrite it and do not merely fill an empty field.
        form.setCurrencyCode(QStringLiteral("USD"));
        form.loadCompanyDefaults(c.profile);
        EXPECT_EQ(form.baseCurrencyCode(), c.currency) << c.name;
        EXPECT_EQ(form.currencyCode(), c.currency) << c.name;
        EXPECT_EQ(form.ownSmallBusiness(), c.smallBusiness) << c.name;
        EXPECT_EQ(form.offersInputTaxFlatRate(), c.flatRate) << c.name;
        // For a company with a flat-rate scheme the option is not only offered but already
        // switched on.
        EXPECT_EQ(form.inputTaxFlatRate(), c.flatRate) << c.name;
        QList<double> expected = c.rates;
        if (c.profile) {
            // The region's own list, as the company offers it, then what the expense form adds.
            expected.clear();
            // The region's rates come first and in the order the company offers them, because the
            // comparison below also checks positions.
            for (const VATRate& rate : c.profile->vatRateOptions())
                expected.append(rate.rate);
            // The two agricultural rates are expected only in the German cases, recognised by
            // 0.055 in their list. They are left out if the company's own list already has the
            // general rate.
            if (c.rates.contains(0.055) && !expected.contains(general))
                expected << general << 0.055;
            // A rate of zero must be on offer in each case, but must not be listed twice. It comes
            // last when the region lacks it, as in the Swiss list 0.081, 0.026, 0.038, 0.0.
            if (!expected.contains(0.0))
                expected << 0.0;
        }
        EXPECT_EQ(form.rateOptions(), expected) << c.name;
        // Spot checks independent of the region table.
        EXPECT_EQ(form.rateOptions().contains(0.055), c.rates.contains(0.055)) << c.name;
        // The list above is partly built by the same rules as the form's, so membership is also
        // checked against the rates written in the case.
        EXPECT_EQ(form.rateOptions().contains(general), c.rates.contains(general)) << c.name;
        // The highest rate on offer becomes the default, for example 0.081 for the Swiss and 0.20
        // for the Austrian company. The list cannot be empty here, as it holds at least 0.0.
        EXPECT_DOUBLE_EQ(form.defaultRate(), *std::max_element(expected.cbegin(), expected.cend())) << c.name;
        ASSERT_EQ(form.vatLines().size(), 1) << c.name;
        EXPECT_EQ(form.vatLines().first().rate, form.defaultRate()) << c.name;
        // The line carries a rate but no amount, so the form keeps asking for the amount until one
        // is entered.
        EXPECT_FALSE(form.vatLines().first().hasAmount) << c.name;
    }
}

TEST_F(FormLoading, DefaultsAddNoLineToAFormWithLines)
{
    ExpenseFormModel form;
    // The line has a rate other than the default of 0.19, so replacing it or adding a second line
    // would show in the comparison.
    ExpenseVATLineInput line = ExpenseVATLineInput::empty(0.07);
    line.setGross(10);
    form.setVatLines({ line });
    form.loadCompanyDefaults(nullptr);
    EXPECT_EQ(form.vatLines(), (QList<ExpenseVATLineInput> { line }));
}

// One stored state and what the form must make of it: prepare alters the expense and its possible
// supplier before saving, check reads the form after loading. The supplier is linked only if
// prepare does so.
struct LoadCase
{
    const char* name;
    std::function<void(Expense&, Supplier&)> prepare;
    std::function<void(const ExpenseFormModel&, const Expense&)> check;
};

TEST_F(FormLoading, LoadingAnExpense)
{
    const std::vector<LoadCase> cases {
        { "seller name of the supplier",
            [](Expense& e, Supplier& s) {
                // The names differ only in the blanks around the supplier's name, and that counts
                // as the same name. The form then leaves its seller name empty and relies on the
                // linked supplier.
                s.setName(QStringLiteral("  Muster GmbH "));
                e.setSupplier(&s);
                e.setSellerName(QStringLiteral("Muster GmbH"));
            },
            [](const ExpenseFormModel& f, const Expense&) {
                EXPECT_EQ(f.sellerName(), QString());
                EXPECT_NE(f.supplier(), nullptr);
            } },
        { "own seller name",
            [](Expense& e, Supplier& s) {
                // A seller name that really differs from the supplier's is kept next to the link.
                e.setSupplier(&s);
                e.setSellerName(QStringLiteral("Muster Filiale"));
            },
            [](const ExpenseFormModel& f, const Expense&) {
                EXPECT_EQ(f.sellerName(), QStringLiteral("Muster Filiale"));
            } },
        { "half a period and a service date",
            [](Expense& e, Supplier&) {
                // A period needs both its ends. With the start alone it is passed over, and the
                // service date decides the mode.
                e.setServicePeriodStart(Date::now().addingDays(-40));
                e.setServiceDate(Date::now().addingDays(-30));
            },
            [](const ExpenseFormModel& f, const Expense& e) {
                EXPECT_EQ(f.serviceMode(), ExpenseServiceMode::date);
                EXPECT_EQ(f.serviceDate(), *e.serviceDate());
            } },
        { "a whole period",
            [](Expense& e, Supplier&) {
                e.setServicePeriodStart(Date::now().addingDays(-40));
                e.setServicePeriodEnd(Date::now().addingDays(-10));
            },
            [](const ExpenseFormModel& f, const Expense& e) {
                EXPECT_EQ(f.serviceMode(), ExpenseServiceMode::period);
                EXPECT_EQ(f.servicePeriodEnd(), *e.servicePeriodEnd());
            } },
        { "no due and no paid date", [](Expense& e, Supplier&) { e.setReviewedAt(Date::now()); },
            [](const ExpenseFormModel& f, const Expense& e) {
                // Neither date is stored, so both fields are prefilled with the invoice date while
                // hasDueDate stays off. A caller must look at that flag and not take the due date
                // at face value.
                EXPECT_FALSE(f.hasDueDate());
                EXPECT_EQ(f.dueDate(), e.invoiceDate());
                EXPECT_EQ(f.paidDate(), e.invoiceDate());
                EXPECT_EQ(f.serviceMode(), ExpenseServiceMode::none);
                // A reviewed expense counts as having its payment settled by the user, so later
                // defaults must not overwrite it.
                EXPECT_TRUE(f.paymentTouched());
            } },
        { "unknown raw values",
            [](Expense& e, Supplier&) {
                // Unknown raw values do not stop the loading: the kind becomes invoice, the
                // treatment standard and the method none. The status is compared with its exact
                // spelling, so "PAID" does not count as paid.
                e.setDocumentKindRaw(QStringLiteral("bill"));
                e.setTaxTreatmentRaw(QStringLiteral("exempt"));
                e.setPaymentMethodRaw(QStringLiteral("barter"));
                e.setPaymentStatusRaw(QStringLiteral("PAID"));
            },
            [](const ExpenseFormModel& f, const Expense&) {
                EXPECT_EQ(f.documentKind(), ExpenseDocumentKind::invoice);
                EXPECT_EQ(f.taxTreatment(), ExpenseTaxTreatment::standard);
                EXPECT_FALSE(f.paymentMethod().has_value());
                EXPECT_FALSE(f.isPaid());
            } },
        { "texts and account",
            [](Expense& e, Supplier&) {
                e.setSupplierIBAN(QStringLiteral("DE89370400440532013000"));
                e.setSupplierBIC(QStringLiteral("COBADEFFXXX"));
                e.setNotes(QStringLiteral("Notiz"));
                e.setTypeCode(QStringLiteral("380"));
                e.setSupplierInvoiceNumber(QStringLiteral("R-7"));
                e.setCurrencyCode(QStringLiteral("USD"));
                e.setGrossInBaseCurrencyValue(92.5);
                e.setInputTaxFlatRate(true);
                e.setOwnSmallBusiness(true);
                e.setReviewedAt(Date::now());
            },
            [](const ExpenseFormModel& f, const Expense& e) {
                // Stored without blanks, the IBAN is shown in groups of four. The form therefore
                // holds a different text from the expense and needs it ungrouped for storing.
                EXPECT_EQ(f.supplierIBAN(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
                EXPECT_EQ(f.supplierBIC(), QStringLiteral("COBADEFFXXX"));
                EXPECT_EQ(f.notes(), QStringLiteral("Notiz"));
                EXPECT_EQ(f.eInvoiceTypeCode(), QStringLiteral("380"));
                EXPECT_EQ(f.supplierInvoiceNumber(), QStringLiteral("R-7"));
                EXPECT_EQ(f.precedingInvoiceNumber(), QString());
                EXPECT_EQ(f.currencyCode(), QStringLiteral("USD"));
                EXPECT_EQ(f.grossInBaseCurrency(), 92.5);
                EXPECT_TRUE(f.inputTaxFlatRate());
                // The form was set up without a company, so the flat rate was not on offer. An
                // expense that already uses it brings the option back, and the small-business flag
                // likewise comes from the expense.
                EXPECT_TRUE(f.offersInputTaxFlatRate());
                EXPECT_TRUE(f.ownSmallBusiness());
                EXPECT_EQ(f.existingExpense(), &e);
            } },
        { "unreviewed with lines adding up to nothing",
            [](Expense& e, Supplier&) {
                // The lines cancel out: 59.50 minus 59.50 is 0. They still count as an amount, so
                // the payment defaults apply and the form shows paid, unlike the next case, which
                // has no lines. A failing ASSERT here leaves only this lambda, not the test.
                ASSERT_TRUE(e.applyVATLines({ ExpenseVATLine(0.19, 50, 9.5), ExpenseVATLine(0.19, -50, -9.5) }).ok());
                e.setDueDate(Date::now().addingDays(5));
            },
            [](const ExpenseFormModel& f, const Expense& e) {
                EXPECT_TRUE(f.isPaid());
                EXPECT_EQ(f.paidDate(), e.invoiceDate());
                EXPECT_EQ(f.dueDate(), *e.dueDate());
                EXPECT_FALSE(f.paymentTouched());
            } },
        { "unreviewed without lines and nothing in total",
            [](Expense& e, Supplier&) { e.setDueDate(Date::now().addingDays(5)); },
            [](const ExpenseFormModel& f, const Expense& e) {
                // With no lines and a total of 0 the form offers one empty line to fill in, and
                // the payment stays open with the stored due date.
                ASSERT_EQ(f.vatLines().size(), 1);
                EXPECT_FALSE(f.vatLines().first().hasAmount);
                EXPECT_FALSE(f.isPaid());
                EXPECT_EQ(f.dueDate(), *e.dueDate());
                EXPECT_TRUE(f.hasDueDate());
            } },
        { "reviewed without lines",
            [](Expense& e, Supplier&) {
                // Only a total is stored. The form turns it into one line at the default rate of
                // 0.19: 119 / 1.19 = 100 net and 19 VAT.
                e.setGrossTotal(119);
                e.setReviewedAt(Date::now());
            },
            [](const ExpenseFormModel& f, const Expense&) {
                ASSERT_EQ(f.vatLines().size(), 1);
                EXPECT_TRUE(f.vatLines().first().hasAmount);
                EXPECT_DOUBLE_EQ(f.vatLines().first().net, 100.00);
                EXPECT_DOUBLE_EQ(f.vatLines().first().vat, 19.00);
            } },
    };
    for (const LoadCase& c : cases) {
        // Each case gets its own supplier and expense, so nothing set by an earlier prepare
        // carries over.
        Supplier* s = supplier(QStringLiteral("Muster GmbH"));
        Expense* e = expense();
        c.prepare(*e, *s);
        ASSERT_SAVED(view());
        ExpenseFormModel form;
        // The company defaults come before the load, so that the values of the expense win over
        // them.
        form.loadCompanyDefaults(nullptr);
        form.load(*e);
        // The checks run inside lambdas that do not know their case; the trace adds its name to
        // their failure messages.
        SCOPED_TRACE(c.name);
        c.check(form, *e);
        EXPECT_FALSE(form.isLoading());
        // A due date taken from an expense is not tied to the invoice date, so moving the invoice
        // date later must not move it.
        EXPECT_FALSE(form.dueDateIsDerived());
    }
}

TEST_F(FormLoading, ReviewedPaymentStaysTheUsersUnreviewedFollowsTheDefaults)
{
    for (const bool reviewed : { true, false }) {
        Expense* e = expense();
        // The expense needs an amount, since the form does not apply the paid default to one
        // without lines and total.
        ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine::fromGross(119, 0.19) }).ok());
        e->setPaymentMethodRaw(QStringLiteral("bankTransfer"));
        if (reviewed)
            e->setReviewedAt(Date::now());
        ExpenseFormModel form;
        form.loadCompanyDefaults(nullptr);
        form.load(*e);
        EXPECT_FALSE(form.isPaid());
        // Card payment counts as paid at once. The unreviewed expense follows that default and
        // switches to paid, while the reviewed one keeps the open status it was stored with.
        form.setPaymentMethod(ExpensePaymentMethod::card);
        EXPECT_EQ(form.isPaid(), !reviewed) << reviewed;
    }
}

TEST_F(FormLoading, ACopyStartsFreshWithTheSuppliersTerm)
{
    // The supplier's term of 14 days differs from the 3 days of the source's own due date, so the
    // test can tell which of them the copy uses.
    Supplier* s = supplier(QStringLiteral("Großhandel"), 14);
    Expense* source = expense();
    source->setSupplier(s);
    source->setPaymentMethodRaw(QStringLiteral("bankTransfer"));
    source->setPaymentStatusRaw(QStringLiteral("paid"));
    source->setPaidDate(source->invoiceDate());
    source->setDueDate(source->invoiceDate().addingDays(3));
    source->setSupplierInvoiceNumber(QStringLiteral("R-1"));
    source->setPaymentReference(QStringLiteral("Ref"));
    source->setServiceDate(source->invoiceDate());
    source->setCurrencyCode(QStringLiteral("USD"));
    source->setGrossInBaseCurrencyValue(90);
    source->setCategoryKey(QStringLiteral("goods"));
    source->setInputTaxFlatRate(true);
    source->setNotes(QStringLiteral("Wiederkehrend"));
    ASSERT_TRUE(source->applyVATLines({ ExpenseVATLine::fromGross(119, 0.19) }).ok());
    ASSERT_SAVED(view());

    ExpenseFormModel form;
    form.loadCompanyDefaults(nullptr);
    // Taken just before the copy, this is the lower bound for its invoice date, which must be
    // today's and not the one from 20 days ago.
    const Date before = Date::now();
    form.loadCopy(*source);
    // The copy must not point to its source, or saving it would change the existing expense
    // instead of creating another.
    EXPECT_EQ(form.existingExpense(), nullptr);
    EXPECT_EQ(form.supplier(), s);
    EXPECT_FALSE(form.isPaid());
    EXPECT_TRUE(form.hasDueDate());
    EXPECT_TRUE(form.dueDateIsDerived());
    EXPECT_GE(form.invoiceDate(), before);
    // The due date is worked out anew from the copy's invoice date and the supplier's term; the
    // paid status and date of the source are dropped as well.
    EXPECT_EQ(form.dueDate(), form.invoiceDate().addingDays(14));
    EXPECT_EQ(form.supplierInvoiceNumber(), QString());
    EXPECT_EQ(form.paymentReference(), QString());
    EXPECT_EQ(form.serviceMode(), ExpenseServiceMode::none);
    EXPECT_EQ(form.currencyCode(), QStringLiteral("USD"));
    // The currency is carried over but not the converted amount of 90, so a copy in a foreign
    // currency starts without a value in the base currency.
    EXPECT_FALSE(form.grossInBaseCurrency().has_value());
    EXPECT_EQ(form.categoryKey(), QStringLiteral("goods"));
    // The source used the flat rate, but the copy keeps the setting of the company defaults, which
    // is off here.
    EXPECT_FALSE(form.inputTaxFlatRate());
    EXPECT_EQ(form.notes(), QStringLiteral("Wiederkehrend"));
    EXPECT_DOUBLE_EQ(form.vatLines().first().gross, 119.00);

    // While the due date is derived it follows the invoice date: seven days earlier for one means
    // seven days earlier for the other.
    form.setInvoiceDate(form.invoiceDate().addingDays(-7));
    EXPECT_EQ(form.dueDate(), form.invoiceDate().addingDays(14));
    const Date own = form.invoiceDate().addingDays(60);
    // Setting the due date by hand ends the derivation. Moving the invoice date by two days
    // afterwards leaves it in place, now 58 days after the invoice instead of 60.
    form.setDueDate(own);
    form.setInvoiceDate(form.invoiceDate().addingDays(2));
    EXPECT_EQ(form.dueDate(), own);
}

} // namespace
