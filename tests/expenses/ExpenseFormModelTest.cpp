// The expense form's fields, their change signals and the effects and guards between them.
#include "expenses/ExpenseFormModel.h"

#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"

#include "ExpenseTestSupport.h"
#include "StoreTestSupport.h"

#include <QMetaMethod>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Records the names of the form's own signals in the order they are emitted.
class SignalLog : public QObject
{
public:
    // Walks only the signals the form class declares itself: starting at methodOffset() leaves out
    // those inherited from QObject, such as destroyed and objectNameChanged, which would otherwise
    // add to the number of spies. The form has to outlive any use of the log that expects new
    // emissions.
    explicit SignalLog(ExpenseFormModel& form)
    {
        const QMetaObject& meta = ExpenseFormModel::staticMetaObject;
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            const QMetaMethod method = meta.method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            const QString name = QString::fromLatin1(method.name());
            // Built from the QMetaMethod rather than a member pointer, so a signal added to the
            // form is watched without touching this class. The unique_ptr in the next line takes
            // ownership.
            auto* spy = new QSignalSpy(&form, method);
            spies.emplace_back(name, std::unique_ptr<QSignalSpy>(spy));
        }
    }
    // Goes through the spies in the order the form declares its signals and repeats a name once
    // per emission. Two emissions of one signal therefore give the name twice, and an expected
    // list with several names has to follow the declaration order.
    QStringList emitted() const
    {
        QStringList names;
        for (const auto& [name, spy] : spies) {
            for (int i = 0; i < spy->count(); ++i)
                names.append(name);
        }
        return names;
    }
    void clear()
    {
        for (auto& entry : spies)
            entry.second->clear();
    }
    // One entry per signal, in meta-object order. The tests read its size directly to count the
    // signals.
    std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
};

// Builds a line as if the gross amount had been typed in, with the net following from the rate:
// 119 at 0.19 gives a net of 100, and 107 at 0.07 gives 100 as well.
ExpenseVATLineInput enteredLine(double rate, double gross)
{
    ExpenseVATLineInput line = ExpenseVATLineInput::empty(rate);
    line.setGross(gross);
    return line;
}

TEST(ExpenseFormModel, ANewFormStartsAtTheDefaults)
{
    // Taken before the form exists, so the form's own dates can only be equal or later, even if
    // the day changes in between.
    const Date before = Date::now();
    ExpenseFormModel form;
    EXPECT_EQ(form.documentKind(), ExpenseDocumentKind::invoice);
    EXPECT_EQ(form.taxTreatment(), ExpenseTaxTreatment::standard);
    EXPECT_EQ(form.currencyCode(), QStringLiteral("EUR"));
    EXPECT_EQ(form.baseCurrencyCode(), QStringLiteral("EUR"));
    EXPECT_TRUE(form.vatLines().isEmpty());
    EXPECT_FALSE(form.paymentMethod().has_value());
    EXPECT_EQ(form.rateOptions(), (QList<double> { 0.19, 0.07, 0.0 }));
    EXPECT_DOUBLE_EQ(form.defaultRate(), 0.19);
    EXPECT_EQ(form.serviceMode(), ExpenseServiceMode::none);
    EXPECT_GE(form.invoiceDate(), before);
    EXPECT_GE(form.dueDate(), before);
    EXPECT_FALSE(form.isLoading() || form.isApplyingDefaults() || form.paymentTouched() || form.dueDateIsDerived());
}

TEST(ExpenseFormModel, ServiceModesReadBackFromTheirRawValues)
{
    QStringList raw;
    // Collects the raw values in the order of allCases() while checking the round trip, so the
    // list comparison below pins both spelling and order.
    for (const ExpenseServiceMode mode : ExpenseServiceMode::allCases()) {
        raw.append(mode.rawValue());
        EXPECT_EQ(ExpenseServiceMode::fromRawValue(mode.rawValue()), mode);
    }
    EXPECT_EQ(raw, (QStringList { QStringLiteral("none"), QStringLiteral("date"), QStringLiteral("period") }));
    // The lookup is case sensitive: "date" is a mode, "Date" gives no value instead of falling
    // back to none.
    EXPECT_FALSE(ExpenseServiceMode::fromRawValue(u"Date").has_value());
}

TEST(ExpenseFormModel, EveryObservedFieldHasItsOwnSignal)
{
    ExpenseFormModel form;
    SignalLog log(form);
    // Has to be raised or lowered together with the signals declared in the form; a new field
    // without a signal of its own leaves the number unchanged.
    EXPECT_EQ(log.spies.size(), 39u);
}

// A write of each observed field: the same value is silent, another value emits its own signal (and
// those of its effects, listed).
struct WriteCase
{
    // Doubles as the test name, so it must be unique within the suite and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* field;
    // Must write what the form holds right after the setup in the test body, since it runs before
    // the other write.
    std::function<void(ExpenseFormModel&)> same;
    std::function<void(ExpenseFormModel&)> other;
    // Compared as a whole list, so an extra, missing or repeated signal fails the case. Names
    // stand in the order SignalLog::emitted() returns them.
    QStringList signalsOfOther;
};

class FieldWrites : public ::testing::TestWithParam<WriteCase>
{
};

// Each case runs on a fresh form with company defaults loaded. The equal write comes first,
// because the second one changes the value that it has to match.
TEST_P(FieldWrites, AnEqualWriteIsSilentAndAChangeSignalsOnce)
{
    const WriteCase c = GetParam();
    ExpenseFormModel form;
    form.loadCompanyDefaults(nullptr);
    // The paid date the defaults would write, so that only the field's own signal can follow.
    form.setIsLoading(true);
    // Written while loading because a paid date set outside of it counts as the user's decision.
    // That would turn paymentTouched on here already, and the isPaid case would then miss its
    // paymentTouchedChanged.
    form.setPaidDate(form.invoiceDate());
    form.setIsLoading(false);
    // Created only after the setup, so the spies start empty and the setup's own signals are not
    // counted.
    SignalLog log(form);
    c.same(form);
    EXPECT_TRUE(log.emitted().isEmpty()) << c.field << ": " << log.emitted().join(u',').toStdString();
    c.other(form);
    EXPECT_EQ(log.emitted(), c.signalsOfOther) << c.field << ": " << log.emitted().join(u',').toStdString();
}

// Most cases expect one signal. The isPaid case expects two, as the first paid state set by the
// user also turns paymentTouched on. Cases that read the form, such as vatLines and rateOptions,
// write back its current value as the equal one.
INSTANTIATE_TEST_SUITE_P(Fields, FieldWrites,
    ::testing::Values(
        WriteCase { "documentKind", [](auto& f) { f.setDocumentKind(ExpenseDocumentKind::invoice); },
            [](auto& f) { f.setDocumentKind(ExpenseDocumentKind::creditNote); }, { "documentKindChanged" } },
        WriteCase { "sellerName", [](auto& f) { f.setSellerName(QString()); },
            [](auto& f) { f.setSellerName(QStringLiteral("Kiosk")); }, { "sellerNameChanged" } },
        WriteCase { "eInvoiceSeller", [](auto& f) { f.setEInvoiceSeller(std::nullopt); },
            [](auto& f) { f.setEInvoiceSeller(sellerNamed(QStringLiteral("A"))); }, { "eInvoiceSellerChanged" } },
        WriteCase { "createsSupplierOnSave", [](auto& f) { f.setCreatesSupplierOnSave(false); },
            [](auto& f) { f.setCreatesSupplierOnSave(true); }, { "createsSupplierOnSaveChanged" } },
        WriteCase { "taxTreatment", [](auto& f) { f.setTaxTreatment(ExpenseTaxTreatment::standard); },
            [](auto& f) { f.setTaxTreatment(ExpenseTaxTreatment::foreignVAT); }, { "taxTreatmentChanged" } },
        WriteCase { "vatLines", [](auto& f) { f.setVatLines(f.vatLines()); },
            [](auto& f) { f.setVatLines({ ExpenseVATLineInput::empty(0.07) }); }, { "vatLinesChanged" } },
        WriteCase { "isPaid", [](auto& f) { f.setIsPaid(false); }, [](auto& f) { f.setIsPaid(true); },
            { "isPaidChanged", "paymentTouchedChanged" } },
        WriteCase { "grossInBaseCurrency", [](auto& f) { f.setGrossInBaseCurrency(std::nullopt); },
            [](auto& f) { f.setGrossInBaseCurrency(12.5); }, { "grossInBaseCurrencyChanged" } },
        WriteCase { "rateOptions", [](auto& f) { f.setRateOptions(f.rateOptions()); },
            [](auto& f) { f.setRateOptions({ 0.2 }); }, { "rateOptionsChanged" } },
        WriteCase { "pendingOriginal", [](auto& f) { f.setPendingOriginal(std::nullopt); },
            [](auto& f) {
                f.setPendingOriginal(PendingOriginal::inMemory(
                    "x", QStringLiteral("a.pdf"), QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf));
            },
            { "pendingOriginalChanged" } }),
    [](const auto& info) { return std::string(info.param.field); });

// Uses the paid state as a marker for whether a derivation ran: card payment derives paid, so a
// value forced to false turns true again as soon as the form derives anew.
TEST(ExpenseFormModel, AnEqualInvoiceDateStartsNoDerivation)
{
    ExpenseFormModel form;
    form.setPaymentMethod(ExpensePaymentMethod::card);
    ASSERT_TRUE(form.isPaid());
    form.setIsLoading(true);
    // Forced to false while loading, so it does not count as the user's decision; otherwise the
    // later derivation would leave it alone. Ending the loading does not derive anything by
    // itself.
    form.setIsPaid(false);
    form.setIsLoading(false);
    form.setInvoiceDate(form.invoiceDate());
    EXPECT_FALSE(form.isPaid());
    // One day earlier is a real change, so the paid state is derived from the card payment again.
    form.setInvoiceDate(form.invoiceDate().addingDays(-1));
    EXPECT_TRUE(form.isPaid());
}

// ---- Document kind and tax treatment ---------------------------------------------------------------

struct ZeroingCase
{
    const char* name;
    std::function<void(ExpenseFormModel&)> change;
    // Whether the change is expected to set the rates of the lines to 0.
    bool zeroes;
};

class RateZeroing : public ::testing::TestWithParam<ZeroingCase>
{
};

// Zeroing keeps the gross and recomputes the net: 119 at rate 0 has a net of 119, while the
// untouched line stays at 119 / 1.19 = 100. Checking the net as well as the rate shows that the
// amounts were recomputed and not just the rate overwritten.
TEST_P(RateZeroing, OwnReceiptsAndReverseChargeZeroTheRatesExceptWhileLoading)
{
    const ZeroingCase c = GetParam();
    ExpenseFormModel form;
    // Two lines with different rates, so that a change reaching only the first line is noticed.
    form.setVatLines({ enteredLine(0.19, 119), enteredLine(0.07, 107) });
    c.change(form);
    const QList<ExpenseVATLineInput> lines = form.vatLines();
    if (c.zeroes) {
        EXPECT_EQ(lines.at(0).rate, 0) << c.name;
        EXPECT_DOUBLE_EQ(lines.at(0).net, 119.00) << c.name;
        EXPECT_EQ(lines.at(1).rate, 0) << c.name;
    } else {
        EXPECT_DOUBLE_EQ(lines.at(0).rate, 0.19) << c.name;
        EXPECT_DOUBLE_EQ(lines.at(0).net, 100.00) << c.name;
        EXPECT_DOUBLE_EQ(lines.at(1).rate, 0.07) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RateZeroing,
    ::testing::Values(
        ZeroingCase { "ownReceipt", [](auto& f) { f.setDocumentKind(ExpenseDocumentKind::ownReceipt); }, true },
        ZeroingCase { "receipt", [](auto& f) { f.setDocumentKind(ExpenseDocumentKind::receipt); }, false },
        ZeroingCase { "reverseCharge", [](auto& f) { f.setTaxTreatment(ExpenseTaxTreatment::reverseCharge); }, true },
        ZeroingCase { "intraCommunity", [](auto& f) { f.setTaxTreatment(ExpenseTaxTreatment::intraCommunity); }, true },
        ZeroingCase { "foreignVAT", [](auto& f) { f.setTaxTreatment(ExpenseTaxTreatment::foreignVAT); }, false },
        ZeroingCase { "ownReceiptWhileLoading",
            [](auto& f) {
                // Loaded data must keep its rates as they were stored, so the effect of the kind
                // is held back while the flag is set, and clearing the flag does not make up for
                // it.
                f.setIsLoading(true);
                f.setDocumentKind(ExpenseDocumentKind::ownReceipt);
                f.setIsLoading(false);
            },
            false },
        ZeroingCase { "reverseChargeWhileLoading",
            [](auto& f) {
                f.setIsLoading(true);
                f.setTaxTreatment(ExpenseTaxTreatment::reverseCharge);
                f.setIsLoading(false);
            },
            false },
        ZeroingCase { "ownReceiptAfterLoading",
            [](auto& f) {
                // The guard covers only the writes made during loading: the receipt set here has
                // no effect, and the own receipt chosen afterwards zeroes the rates as usual.
                f.setIsLoading(true);
                f.setDocumentKind(ExpenseDocumentKind::receipt);
                f.setIsLoading(false);
                f.setDocumentKind(ExpenseDocumentKind::ownReceipt);
            },
            true }),
    [](const auto& info) { return std::string(info.param.name); });

// The paid state is derived again in both directions, but the zeroed rate is lost for good: the
// 0.19 is not remembered, so the line still has rate 0 after the return to an invoice.
TEST(ExpenseFormModel, SwitchingBackFromAnOwnReceiptRederivesButRestoresNoRate)
{
    ExpenseFormModel form;
    // The line needs an amount, because a total of zero would count as settled and keep the form
    // paid after the switch back.
    form.setVatLines({ enteredLine(0.19, 119) });
    EXPECT_FALSE(form.isPaid());
    form.setDocumentKind(ExpenseDocumentKind::ownReceipt);
    EXPECT_TRUE(form.isPaid());
    EXPECT_EQ(form.paidDate(), form.invoiceDate());
    form.setDocumentKind(ExpenseDocumentKind::invoice);
    EXPECT_FALSE(form.isPaid());
    EXPECT_EQ(form.vatLines().first().rate, 0);
}

TEST(ExpenseFormModel, LinesAddingUpToNothingCountAsSettled)
{
    ExpenseFormModel form;
    form.loadCompanyDefaults(nullptr);
    // Lines are addressed by their id, not their position, so the id remains usable while other
    // lines are added or removed.
    const QUuid first = form.vatLines().first().id;
    form.setGross(50, first);
    EXPECT_FALSE(form.isPaid());
    form.addVATLine();
    const QUuid second = form.vatLines().at(1).id;
    // An added line without amount changes nothing of the total.
    EXPECT_FALSE(form.isPaid());
    // 50 and -50 add up to 0, which makes the expense paid on the invoice date. Removing the
    // second line brings the total back to 50 and the state back to unpaid.
    form.setGross(-50, second);
    EXPECT_TRUE(form.isPaid());
    EXPECT_EQ(form.paidDate(), form.invoiceDate());
    form.removeVATLine(second);
    EXPECT_FALSE(form.isPaid());
    // Once the user has decided, the total no longer moves the paid state.
    form.setIsPaid(true);
    form.setGross(0, first);
    // Going from 0 to 10 would derive unpaid, as the removal above did; the state set by the user
    // stops that.
    form.setGross(10, first);
    EXPECT_TRUE(form.isPaid());
}

TEST(ExpenseFormModel, ForeignCurrencyIgnoresBlanksAndCase)
{
    ExpenseFormModel form;
    // Compared trimmed and without regard to case, so " eur " equals the base currency EUR.
    form.setCurrencyCode(QStringLiteral(" eur "));
    EXPECT_FALSE(form.isForeignCurrency());
    form.setCurrencyCode(QStringLiteral("CHF"));
    EXPECT_TRUE(form.isForeignCurrency());
}

TEST(ExpenseFormModel, GroupedIBANRemovesOnlySpaces)
{
    // Existing gaps are dropped, letters are raised to upper case and the result is split into
    // groups of four, the last of which may be shorter.
    EXPECT_EQ(ExpenseFormModel::groupedIBAN(QStringLiteral("de89 37040044 0532 013000")),
        QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(ExpenseFormModel::groupedIBAN(QString()), QString());
    // A tab is kept and counts as a character: A, B, tab and C fill the first group, which leaves
    // D alone in the second.
    EXPECT_EQ(ExpenseFormModel::groupedIBAN(QStringLiteral("ab\tcd")), QStringLiteral("AB\tC D"));
}

// ---- Payment decisions -------------------------------------------------------------------------------

TEST(ExpenseFormModel, PaidStateCountsAsTheUsersOnlyOutsideLoadingAndDefaults)
{
    struct Case
    {
        const char* name;
        bool loading;
        bool applyingDefaults;
        bool touched;
    };
    for (const Case c : { Case { "user", false, false, true }, Case { "loading", true, false, false },
             Case { "defaults", false, true, false } }) {
        // The paid flag and the paid date are two ways to decide on the payment, and both have to
        // follow the same rule.
        for (const bool viaDate : { false, true }) {
            ExpenseFormModel form;
            form.setIsLoading(c.loading);
            form.setIsApplyingDefaults(c.applyingDefaults);
            // Moved by three days so that the write is a real change; an equal date would be
            // ignored and prove nothing.
            if (viaDate)
                form.setPaidDate(form.paidDate().addingDays(-3));
            else
                form.setIsPaid(true);
            EXPECT_EQ(form.paymentTouched(), c.touched) << c.name << viaDate;
        }
    }
}

// Card payment alone derives paid. Once the user has set unpaid, the change of the invoice date,
// which would otherwise derive paid again, leaves it as it is.
TEST(ExpenseFormModel, UsersOwnPaidStateSurvivesLaterChanges)
{
    ExpenseFormModel form;
    form.setPaymentMethod(ExpensePaymentMethod::card);
    ASSERT_TRUE(form.isPaid());
    form.setIsPaid(false);
    form.setInvoiceDate(form.invoiceDate().addingDays(-5));
    EXPECT_FALSE(form.isPaid());
}

class SupplierForm : public StoreTest
{
protected:
    // Inserts into the test's view without saving. No company is set, which the company switching
    // test relies on to have a supplier of the main company.
    Supplier* supplier(const QString& name)
    {
        auto* s = view().insert<Supplier>();
        s->setName(name);
        return s;
    }
};

// Covers both sides with one supplier: a form without values takes each default, a form with
// values of its own keeps them.
TEST_F(SupplierForm, DefaultsFillOnlyWhatTheFormLacks)
{
    Supplier* cash = supplier(QStringLiteral("Bäckerei"));
    cash->setDefaultPaymentMethodRaw(QStringLiteral("cash"));
    cash->setDefaultCategoryKey(QStringLiteral("office"));
    cash->setIban(QStringLiteral("de89 37040044 053201 3000"));
    cash->setBic(QStringLiteral("COBADEFFXXX"));

    ExpenseFormModel empty;
    // An IBAN of blanks only counts as missing, so the supplier's is filled in, regrouped into
    // blocks of four.
    empty.setSupplierIBAN(QStringLiteral("   "));
    empty.setSupplier(cash);
    EXPECT_EQ(empty.paymentMethod(), ExpensePaymentMethod::cash);
    EXPECT_EQ(empty.categoryKey(), QStringLiteral("office"));
    EXPECT_EQ(empty.supplierIBAN(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(empty.supplierBIC(), QStringLiteral("COBADEFFXXX"));

    ExpenseFormModel filled;
    filled.setPaymentMethod(ExpensePaymentMethod::card);
    filled.setCategoryKey(QStringLiteral("travel"));
    filled.setSupplierIBAN(QStringLiteral("AT61 1904 3002 3457 3201"));
    filled.setSupplier(cash);
    EXPECT_EQ(filled.paymentMethod(), ExpensePaymentMethod::card);
    EXPECT_EQ(filled.categoryKey(), QStringLiteral("travel"));
    EXPECT_EQ(filled.supplierIBAN(), QStringLiteral("AT61 1904 3002 3457 3201"));
    // The BIC belongs to the IBAN: since the form keeps its own IBAN, the supplier's BIC is not
    // taken either, although the field is empty. Otherwise it would stand next to another bank's
    // account.
    EXPECT_EQ(filled.supplierBIC(), QString());
}

// Without an IBAN on the supplier, its BIC is not taken over. A stored payment method that matches
// no known raw value leaves the form's method unset.
TEST_F(SupplierForm, ASupplierWithoutAccountLeavesTheBICAlone)
{
    Supplier* s = supplier(QStringLiteral("Ohne Konto"));
    s->setBic(QStringLiteral("GENODEF1XXX"));
    s->setDefaultPaymentMethodRaw(QStringLiteral("carrierPigeon"));
    ExpenseFormModel form;
    form.setSupplier(s);
    EXPECT_EQ(form.supplierBIC(), QString());
    EXPECT_FALSE(form.paymentMethod().has_value());
}

TEST_F(SupplierForm, NoDefaultsForTheSameSupplierForNoneOrWhileLoading)
{
    Supplier* s = supplier(QStringLiteral("Verlag"));
    s->setDefaultCategoryKey(QStringLiteral("software"));
    ExpenseFormModel form;
    form.setSupplier(s);
    // Cleared so that a second run of the defaults would show up as "software" again.
    form.setCategoryKey(std::nullopt);
    form.setSupplier(s);
    EXPECT_FALSE(form.categoryKey().has_value());
    form.setSupplier(nullptr);
    EXPECT_FALSE(form.categoryKey().has_value());
    form.setIsLoading(true);
    // The supplier was null before, so this is a real change; the link is made, but the defaults
    // are skipped because of the loading flag.
    form.setSupplier(s);
    form.setIsLoading(false);
    EXPECT_FALSE(form.categoryKey().has_value());
    EXPECT_EQ(form.supplier(), s);
}

TEST_F(SupplierForm, ADerivedDueDateFollowsTheInvoiceDateUntilTheUserSetsOne)
{
    Supplier* s = supplier(QStringLiteral("Großhandel"));
    s->setDefaultPaymentTermDays(14);
    s->setDefaultPaymentMethodRaw(QStringLiteral("bankTransfer"));
    ExpenseFormModel form;
    // An amount above zero keeps the form from counting as settled, which the unpaid check below
    // depends on.
    form.setVatLines({ enteredLine(0.19, 119) });
    form.setSupplier(s);
    EXPECT_TRUE(form.hasDueDate());
    EXPECT_TRUE(form.dueDateIsDerived());
    EXPECT_EQ(form.dueDate(), form.invoiceDate().addingDays(14));
    EXPECT_FALSE(form.isPaid());

    // The due date moves along by the same ten days, since it is still derived from the 14-day
    // term.
    form.setInvoiceDate(form.invoiceDate().addingDays(-10));
    EXPECT_EQ(form.dueDate(), form.invoiceDate().addingDays(14));

    const Date own = form.invoiceDate().addingDays(30);
    // Setting a date ends the derivation. After the next change the invoice date lies 33 days
    // before this date, where a derived one would lie 14 days after the invoice.
    form.setDueDate(own);
    EXPECT_FALSE(form.dueDateIsDerived());
    form.setInvoiceDate(form.invoiceDate().addingDays(-3));
    EXPECT_EQ(form.dueDate(), own);
    EXPECT_TRUE(form.hasDueDate());

    // Without a due date of the user's, the supplier's term gives one again.
    form.setHasDueDate(false);
    EXPECT_TRUE(form.hasDueDate());
    EXPECT_TRUE(form.dueDateIsDerived());
    EXPECT_EQ(form.dueDate(), form.invoiceDate().addingDays(14));
    // Without a term, switching it off stays off.
    form.setSupplier(nullptr);
    form.setHasDueDate(false);
    EXPECT_FALSE(form.hasDueDate());
    EXPECT_FALSE(form.dueDateIsDerived());
}

TEST_F(SupplierForm, DirectDebitIsPaidOnTheDerivedDueDateAndCashDropsIt)
{
    Supplier* s = supplier(QStringLiteral("Stadtwerke"));
    s->setDefaultPaymentTermDays(30);
    ExpenseFormModel form;
    form.setVatLines({ enteredLine(0.19, 119) });
    form.setSupplier(s);
    form.setPaymentMethod(ExpensePaymentMethod::directDebit);
    EXPECT_TRUE(form.isPaid());
    // Direct debit is taken to be collected when due, so the paid date is the invoice date plus
    // the 30 days of the term, not the invoice date itself.
    EXPECT_EQ(form.paidDate(), form.invoiceDate().addingDays(30));
    EXPECT_EQ(form.dueDate(), form.invoiceDate().addingDays(30));

    form.setDocumentKind(ExpenseDocumentKind::receipt);
    // Cash is settled on the invoice date, so the derived due date goes away even though the
    // supplier with its 30-day term is still linked.
    form.setPaymentMethod(ExpensePaymentMethod::cash);
    EXPECT_TRUE(form.isPaid());
    EXPECT_EQ(form.paidDate(), form.invoiceDate());
    EXPECT_FALSE(form.hasDueDate());
    EXPECT_FALSE(form.dueDateIsDerived());
}

TEST_F(SupplierForm, NewSupplierDraftTakesTheFormsSellerDataAndOnlyAValidIBAN)
{
    ExpenseFormModel form;
    // A draft needs a name; blanks and line breaks, in the form's field or in the e-invoice
    // seller, do not count as one.
    EXPECT_FALSE(form.newSupplierDraft().has_value());
    form.setEInvoiceSeller(sellerNamed(QStringLiteral("  ")));
    form.setSellerName(QStringLiteral(" \n"));
    EXPECT_FALSE(form.newSupplierDraft().has_value());

    SupplierDraft seller = sellerNamed(QStringLiteral("Muster GmbH"));
    seller.iban = QStringLiteral("DE02120300000000202051");
    seller.bic = QStringLiteral("BYLADEM1001");
    form.setEInvoiceSeller(seller);
    // The name in the form wins over the e-invoice seller's and is trimmed.
    form.setSellerName(QStringLiteral("  Muster Handel GmbH "));
    form.setSellerVATID(QStringLiteral("DE123456788"));
    // The last digit is off, so the checksum fails and the draft falls back to the seller's
    // account. IBAN and BIC change together: the form's BIC is well formed, but is not combined
    // with the seller's IBAN.
    form.setSupplierIBAN(QStringLiteral("de89 3704 0044 0532 0130 01"));
    form.setSupplierBIC(QStringLiteral(" cobadeffxxx "));
    std::optional<SupplierDraft> draft = form.newSupplierDraft();
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->name, QStringLiteral("Muster Handel GmbH"));
    EXPECT_EQ(draft->vatID, QStringLiteral("DE123456788"));
    EXPECT_EQ(draft->iban, QStringLiteral("DE02120300000000202051"));
    EXPECT_EQ(draft->bic, QStringLiteral("BYLADEM1001"));

    // With a valid IBAN the form's own pair is used, stored without blanks, in upper case and with
    // the BIC trimmed.
    form.setSupplierIBAN(QStringLiteral("de89 3704 0044 0532 0130 00"));
    draft = form.newSupplierDraft();
    EXPECT_EQ(draft->iban, QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(draft->bic, QStringLiteral("COBADEFFXXX"));

    // What the shared checks find fault with stays out of the new supplier: a VAT ID whose check
    // digit is off, the BIC "XYZ", an IBAN one character short of its country's length.
    form.setSellerVATID(QStringLiteral("DE123456789"));
    form.setSupplierBIC(QStringLiteral("XYZ"));
    draft = form.newSupplierDraft();
    EXPECT_EQ(draft->vatID, std::nullopt);
    // The form's IBAN is still valid here, so the rejected BIC is left empty and not replaced by
    // the seller's, which belongs to another account.
    EXPECT_EQ(draft->bic, std::nullopt);
    // 21 characters, where a German IBAN has 22.
    form.setSupplierIBAN(QStringLiteral("DE5137040044053201300"));
    EXPECT_EQ(form.newSupplierDraft()->iban, QStringLiteral("DE02120300000000202051")) << "the seller's own";
}

TEST_F(SupplierForm, OriginalsOfALockedExpenseStay)
{
    const PendingOriginal file = PendingOriginal::inMemory(
        "%PDF", QStringLiteral("b.pdf"), QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
    Expense* withOriginal = Expense::create(QStringLiteral("pdf"), nullptr, view());
    // The original has to be stored before the lock, as the test needs an expense that is locked
    // with a file already in place.
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*withOriginal, "%PDF-1.4", QStringLiteral("a.pdf"), std::nullopt).ok());
    withOriginal->lock(Date::now());
    Expense* bare = Expense::create(QStringLiteral("manual"), nullptr, view());
    bare->lock(Date::now());
    ASSERT_SAVED(view());

    ExpenseFormModel locked;
    locked.load(*withOriginal);
    EXPECT_FALSE(locked.canChangeOriginal());
    // Both calls are ignored: nothing becomes pending, and the stored file is neither hidden nor
    // marked for removal.
    locked.attachOriginal(file);
    locked.removeOriginal();
    EXPECT_FALSE(locked.pendingOriginal().has_value());
    EXPECT_FALSE(locked.removesStoredOriginal());
    EXPECT_EQ(locked.storedOriginal(), withOriginal->originalDocument());

    ExpenseFormModel lockedBare;
    lockedBare.load(*bare);
    // The lock protects an existing original only. An expense locked without one may still get its
    // first, and there is nothing to mark for removal.
    EXPECT_TRUE(lockedBare.canChangeOriginal());
    lockedBare.attachOriginal(file);
    EXPECT_EQ(lockedBare.pendingOriginal(), file);
    EXPECT_FALSE(lockedBare.removesStoredOriginal());
}

TEST_F(SupplierForm, ReplacingAnOriginalOfAnOpenExpenseMarksTheStoredOneForRemoval)
{
    Expense* expense = Expense::create(QStringLiteral("pdf"), nullptr, view());
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*expense, "%PDF-1.4", QStringLiteral("a.pdf"), std::nullopt).ok());
    ASSERT_SAVED(view());
    ExpenseFormModel form;
    form.load(*expense);
    ASSERT_NE(form.storedOriginal(), nullptr);
    // The stored file is only marked, and from then on storedOriginal() gives null, so the form
    // shows the pending file alone.
    form.attachOriginal(PendingOriginal::inMemory(
        "img", QStringLiteral("c.jpg"), QStringLiteral("public.jpeg"), ExpenseSourceKind::image));
    EXPECT_TRUE(form.removesStoredOriginal());
    EXPECT_EQ(form.storedOriginal(), nullptr);
    // Drops the pending replacement without bringing the stored file back: the mark for removal
    // stays.
    form.removeOriginal();
    EXPECT_FALSE(form.pendingOriginal().has_value());
    EXPECT_TRUE(form.removesStoredOriginal());
}

TEST_F(SupplierForm, SwitchingCompanyKeepsAForeignCurrencyAndDropsAnotherCompanysSupplier)
{
    auto* swiss = view().insert<AdditionalCompany>();
    swiss->setCountry(QStringLiteral("CH"));
    swiss->setTaxRegionRaw(QStringLiteral("CH"));
    Supplier* mainSupplier = supplier(QStringLiteral("Hauptlieferant"));
    Supplier* swissSupplier = supplier(QStringLiteral("Zulieferer AG"));
    // Ties this supplier to the Swiss company; mainSupplier keeps no company and so counts as the
    // main company's.
    swissSupplier->setCompanyID(swiss->id());

    struct Case
    {
        const char* name;
        QString currency;
        Supplier* linked;
        QString currencyAfter;
        Supplier* linkedAfter;
    };
    // The first case keeps USD, which is not the old base currency, and loses the main company's
    // supplier. The second follows the base currency from EUR to CHF and keeps the supplier that
    // belongs to the new company.
    const std::vector<Case> cases {
        { "dollars and main supplier", QStringLiteral("USD"), mainSupplier, QStringLiteral("USD"), nullptr },
        { "euros and swiss supplier", QStringLiteral("EUR"), swissSupplier, QStringLiteral("CHF"), swissSupplier },
    };
    for (const Case& c : cases) {
        ExpenseFormModel form;
        form.loadCompanyDefaults(nullptr);
        form.setCurrencyCode(c.currency);
        // The supplier is linked while loading, so its defaults cannot run and what is checked
        // below comes from the company switch.
        form.setIsLoading(true);
        form.setSupplier(c.linked);
        form.setIsLoading(false);
        form.applyCompany(swiss);
        EXPECT_EQ(form.currencyCode(), c.currencyAfter) << c.name;
        EXPECT_EQ(form.baseCurrencyCode(), QStringLiteral("CHF")) << c.name;
        EXPECT_EQ(form.supplier(), c.linkedAfter) << c.name;
    }

    // The way back to the main company, given as null: CHF was the base currency and turns into
    // EUR, and the Swiss supplier is dropped.
    ExpenseFormModel back;
    back.loadCompanyDefaults(swiss);
    back.setIsLoading(true);
    back.setSupplier(swissSupplier);
    back.setIsLoading(false);
    back.applyCompany(nullptr);
    EXPECT_EQ(back.currencyCode(), QStringLiteral("EUR"));
    EXPECT_EQ(back.supplier(), nullptr);
}

} // namespace
