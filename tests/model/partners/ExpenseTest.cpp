// Tests of the expense entity: insert defaults, creation for a company, lookups, states, locking,
// supplier assignment and the payment operations.
#include "PartnersTestSupport.h"

namespace {

// Builds the date from local time. Noon lies far from both ends of the day, so a test that
// compares calendar days does not depend on what happens near midnight.
Date noon(int year, int month, int day)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(12, 0)));
}

} // namespace

// Adds nothing to the shared fixture, but gives these tests a suite name of their own.
class ExpenseTest : public PartnersTest
{
};

// ---- Insertion and creation ---------------------------------------------------------------------------

TEST_F(ExpenseTest, NewExpenseTakesItsDefaultsAtOneInstant)
{
    auto* expense = view().insert<Expense>();
    EXPECT_FALSE(expense->id().isNull());
    EXPECT_EQ(expense->documentKindRaw(), QStringLiteral("invoice"));
    EXPECT_EQ(expense->taxTreatmentRaw(), QStringLiteral("standard"));
    EXPECT_EQ(expense->paymentStatusRaw(), QStringLiteral("open"));
    EXPECT_EQ(expense->sourceKindRaw(), QStringLiteral("manual"));
    EXPECT_EQ(expense->currencyCode(), QStringLiteral("EUR"));
    EXPECT_EQ(expense->netTotal(), 0);
    EXPECT_EQ(expense->vatTotal(), 0);
    EXPECT_EQ(expense->grossTotal(), 0);
    EXPECT_FALSE(expense->ownSmallBusiness());
    EXPECT_FALSE(expense->inputTaxFlatRate());
    // The three comparisons ask for exact equality. They hold only if one reading of the clock is
    // used for all four dates; separate readings could differ slightly.
    EXPECT_EQ(expense->invoiceDate(), expense->createdAt());
    EXPECT_EQ(expense->receivedDate(), expense->createdAt());
    EXPECT_EQ(expense->updatedAt(), expense->createdAt());
    EXPECT_FALSE(expense->internalNumber().has_value());
    EXPECT_FALSE(expense->companyID().has_value());
    // Without a review date an expense needs review, even when it has just been created. Together
    // with its zero totals it counts as an empty draft.
    EXPECT_TRUE(expense->needsReview());
    EXPECT_TRUE(expense->isEmptyDraft());
    ASSERT_SAVED(view());
}

TEST_F(ExpenseTest, CreatedForASwissMainCompany)
{
    auto* company = view().insert<CompanyProfile>();
    // The country is in lower case on purpose: the choice of Swiss francs must not depend on the
    // case of the code.
    company->setCountry(QStringLiteral("ch"));
    Expense* expense = Expense::create(QStringLiteral("pdf"), company, view());
    EXPECT_TRUE(expense->isInserted());
    EXPECT_EQ(expense->currencyCode(), QStringLiteral("CHF"));
    // An expense of the main company carries no company id. The absent id itself is what marks it
    // as belonging there.
    EXPECT_FALSE(expense->companyID().has_value());
    EXPECT_FALSE(expense->internalNumber().has_value());
    EXPECT_EQ(expense->sourceKindRaw(), QStringLiteral("pdf"));
    EXPECT_FALSE(expense->ownSmallBusiness());
    EXPECT_FALSE(expense->inputTaxFlatRate());
}

TEST_F(ExpenseTest, CreatedForAnAdditionalSmallBusiness)
{
    auto* company = view().insert<AdditionalCompany>();
    company->setCountry(QStringLiteral("AT"));
    company->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    Expense* expense = Expense::create(QStringLiteral("scan"), company, view());
    EXPECT_EQ(expense->companyID(), company->id());
    // An additional company's expense gets an internal number that is present but empty, unlike
    // the main company's, where there is none. Code that only asks whether a value exists sees
    // these two differently.
    EXPECT_EQ(expense->internalNumber(), QString());
    EXPECT_EQ(expense->currencyCode(), QStringLiteral("EUR"));
    EXPECT_TRUE(expense->ownSmallBusiness());
    EXPECT_FALSE(expense->inputTaxFlatRate());
}

TEST_F(ExpenseTest, CreatedForAFarmerWithTheFlatRateScheme)
{
    auto* company = view().insert<CompanyProfile>();
    company->setCountry(QStringLiteral("DE"));
    company->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    // The flag is taken from the company's scheme when the expense is created and is then a value
    // of the expense.
    EXPECT_TRUE(Expense::create(QStringLiteral("manual"), company, view())->inputTaxFlatRate());
    // No company is a permitted argument. The expense then falls back to euros and to no special
    // tax scheme.
    Expense* withoutCompany = Expense::create(QStringLiteral("image"), nullptr, view());
    EXPECT_EQ(withoutCompany->currencyCode(), QStringLiteral("EUR"));
    EXPECT_FALSE(withoutCompany->inputTaxFlatRate());
    EXPECT_FALSE(withoutCompany->companyID().has_value());
}

TEST_F(ExpenseTest, ExpenseInsertedWithItsIdentityKeepsItsValues)
{
    const QUuid id = QUuid::createUuid();
    // Inserting with given values including the id skips the defaults altogether. Nothing is
    // filled in for the values left out, so a caller that uses this way must supply whatever it
    // needs.
    auto* expense = static_cast<Expense*>(view().insertObject(Expense::entityDescription(),
        { { QStringLiteral("id"), QVariant::fromValue(id) },
            { QStringLiteral("documentKindRaw"), QStringLiteral("receipt") } }));
    EXPECT_EQ(expense->documentKindRaw(), QStringLiteral("receipt"));
    // The value is read by name, because the point is that nothing is stored there, not even the
    // usual currency.
    EXPECT_FALSE(expense->value(u"currencyCode").isValid());
}

// ---- Lookups -----------------------------------------------------------------------------------------

TEST_F(ExpenseTest, FetchByIdentity)
{
    auto* expense = view().insert<Expense>();
    ASSERT_SAVED(view());
    // The pointers are compared, not the ids: within one context a stored expense is represented
    // by a single object.
    EXPECT_EQ(Expense::fetch(expense->id(), view()), expense);
    EXPECT_EQ(Expense::fetch(QUuid::createUuid(), view()), nullptr);
    // A context without a store finds nothing and returns null, the same answer as for an unknown
    // id.
    ObjectContext withoutStore(nullptr, ObjectContext::Concurrency::MainQueue);
    EXPECT_EQ(Expense::fetch(expense->id(), withoutStore), nullptr);
}

TEST_F(ExpenseTest, InternalNumberExistsWithinItsCompanyOnly)
{
    const QUuid other = QUuid::createUuid();
    // No company id is set here, so this number belongs to the main company. The second one
    // belongs to the additional company.
    view().insert<Expense>()->setInternalNumber(QStringLiteral("A-2026-001"));
    auto* foreign = view().insert<Expense>();
    foreign->setCompanyID(other);
    foreign->setInternalNumber(QStringLiteral("A-2026-002"));
    ASSERT_SAVED(view());
    // EXPECT is used because the lambda returns a value, and GoogleTest's ASSERT macros work only
    // in functions that return void. The value is read only after ok() has confirmed it.
    auto exists = [&](const char* number, const CompanyScope& scope) {
        const Result<bool> result = Expense::internalNumberExists(QString::fromUtf8(number), scope, view());
        EXPECT_TRUE(result.ok());
        return result.ok() && result.value();
    };
    EXPECT_TRUE(exists("A-2026-001", CompanyScope::main()));
    EXPECT_FALSE(exists("A-2026-002", CompanyScope::main()));
    EXPECT_TRUE(exists("A-2026-002", CompanyScope::additional(other)));
    // The beginning of a stored number is no match; the comparison covers the whole number.
    EXPECT_FALSE(exists("A-2026-00", CompanyScope::main()));
    EXPECT_FALSE(exists("", CompanyScope::main()));

    ObjectContext withoutStore(nullptr, ObjectContext::Concurrency::MainQueue);
    // Here a missing store is an error and not "does not exist". A caller that read it as false
    // could give out a number that is already taken.
    EXPECT_FALSE(Expense::internalNumberExists(QStringLiteral("A-2026-001"), CompanyScope::main(), withoutStore).ok());
}

TEST_F(ExpenseTest, OriginalsAndHistoryInTheirOrder)
{
    auto* expense = view().insert<Expense>();
    const Date instant = noon(2026, 1, 5);
    // The documents are inserted with a chosen id and import time, which the order depends on. As
    // this way skips the defaults, the role and the size have to be given as well.
    auto document = [&](const char* id, const Date& importedAt, const char* role) {
        auto* d = static_cast<ExpenseDocument*>(view().insertObject(ExpenseDocument::entityDescription(),
            { { QStringLiteral("id"), QVariant::fromValue(QUuid::fromString(QString::fromUtf8(id))) },
                { QStringLiteral("importedAt"), QVariant::fromValue(importedAt) },
                { QStringLiteral("roleRaw"), QString::fromUtf8(role) },
                { QStringLiteral("byteSize"), qlonglong(0) } }));
        d->setExpense(expense);
        return d;
    };
    // Equal instants are ordered by the upper-case text of the id, not by the id's own order.
    ExpenseDocument* later = document("00000000-0000-0000-0000-000000000001", instant.addingSeconds(1), "original");
    ExpenseDocument* b = document("b0000000-0000-0000-0000-000000000000", instant, "original");
    ExpenseDocument* a = document("A0000000-0000-0000-0000-000000000000", instant, "attachment");
    // The import time decides first: the document with the smallest id comes last because it was
    // imported one second later. Only the two with equal times are ordered by id.
    EXPECT_EQ(expense->sortedDocuments(), (QList<ExpenseDocument*> { a, b, later }));
    // The first document in order, a, is an attachment, so it is passed over. The original is the
    // first one whose role is "original".
    EXPECT_EQ(expense->originalDocument(), b);

    auto change = [&](const Date& at, const char* key) {
        // The insertion stamps the current time, which the next line replaces so that the entries
        // have known times.
        auto* c = view().insert<ExpenseChange>();
        c->setChangedAt(at);
        c->setFieldKey(key ? std::optional<QString>(QString::fromUtf8(key)) : std::nullopt);
        c->setExpense(expense);
        return c;
    };
    ExpenseChange* last = change(instant.addingSeconds(5), "notes");
    ExpenseChange* keyed = change(instant, "@documentAdded");
    ExpenseChange* unkeyed = change(instant, nullptr);
    // Times are compared first, then keys, and an entry without a key comes before one that has a
    // key. The entries were created in the reverse order, so the order of insertion cannot produce
    // this result.
    EXPECT_EQ(expense->sortedChangeLog(), (QList<ExpenseChange*> { unkeyed, keyed, last }));
    ASSERT_SAVED(view());
}

TEST_F(ExpenseTest, NewChangeEntryIsStampedAtInsertion)
{
    // As the entry stamps itself, its time can only be bounded by readings taken before and after
    // the insertion.
    const Date before = Date::now();
    auto* change = view().insert<ExpenseChange>();
    EXPECT_FALSE(change->id().isNull());
    EXPECT_GE(change->changedAt(), before);
    EXPECT_LE(change->changedAt(), Date::now());
    EXPECT_FALSE(change->fieldKey().has_value());
}

// ---- States ------------------------------------------------------------------------------------------

TEST_F(ExpenseTest, TrashLockAndReviewStates)
{
    auto* expense = view().insert<Expense>();
    EXPECT_FALSE(expense->isTrashed());
    expense->setTrashedAt(Date::now());
    EXPECT_TRUE(expense->isTrashed());
    expense->setLockedAt(Date::now());
    EXPECT_TRUE(expense->isLocked());
    // The trash date is still set, but the lock outranks it: a locked expense does not count as
    // trashed.
    EXPECT_FALSE(expense->isTrashed());
    // A lock does not replace the review. Only the review date ends the need for one.
    EXPECT_TRUE(expense->needsReview());
    expense->setReviewedAt(Date::now());
    EXPECT_FALSE(expense->needsReview());
}

TEST_F(ExpenseTest, LockingCompletesSellerDataFromTheSupplierWithoutReplacingIt)
{
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral("  Papier AG \n"));
    supplier->setVatID(QStringLiteral(" DE811907980 "));
    auto* expense = view().insert<Expense>();
    expense->setSupplier(supplier);
    // A name of spaces counts as missing and is filled from the supplier, trimmed. The VAT ID set
    // below is real content and must survive although the supplier has another one.
    expense->setSellerName(QStringLiteral("   "));
    expense->setSellerVATID(QStringLiteral("ATU12345678"));
    const Date lockDay = noon(2026, 4, 1);
    // With the oldest possible marker any renewal of the time is visible, however little time
    // passes between two calls. The tests below use Date(0) in the same way.
    expense->setUpdatedAt(Date(0));
    expense->lock(lockDay);
    EXPECT_EQ(expense->sellerName(), QStringLiteral("Papier AG"));
    EXPECT_EQ(expense->sellerVATID(), QStringLiteral("ATU12345678"));
    EXPECT_EQ(expense->lockedAt(), lockDay);
    EXPECT_GT(expense->updatedAt(), Date(0));

    // Locking again changes nothing, not even the time of the last change.
    const Date updated = expense->updatedAt();
    supplier->setName(QStringLiteral("Anders GmbH"));
    expense->setSellerName(std::nullopt);
    // The supplier's new name and the cleared seller name are bait. If the second call did its
    // work again, it would enter "Anders GmbH", the later lock date and a new time of change.
    expense->lock(noon(2026, 5, 1));
    EXPECT_EQ(expense->lockedAt(), lockDay);
    EXPECT_EQ(expense->updatedAt(), updated);
    EXPECT_FALSE(expense->sellerName().has_value());
}

TEST_F(ExpenseTest, LockingWithABlankSupplierNameKeepsTheSellerName)
{
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral(" \t"));
    auto* expense = view().insert<Expense>();
    expense->setSupplier(supplier);
    expense->setSellerName(QStringLiteral("  "));
    expense->lock(Date::now());
    // The supplier's name is blank once trimmed, so there is nothing to take over. The seller name
    // keeps its own two spaces instead of being emptied.
    EXPECT_EQ(expense->sellerName(), QStringLiteral("  "));
    EXPECT_FALSE(expense->sellerVATID().has_value());
}

TEST_F(ExpenseTest, LockingIgnoresADeletedSupplier)
{
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral("Papier AG"));
    auto* expense = view().insert<Expense>();
    expense->setSupplier(supplier);
    ASSERT_SAVED(view());
    // The deletion is marked but not saved when the lock runs. A supplier in that state must no
    // longer provide any data.
    view().deleteObject(supplier);
    expense->lock(Date::now());
    EXPECT_FALSE(expense->sellerName().has_value());
}

TEST_F(ExpenseTest, AssigningASupplierTakesOverOnlyWhatIsMissing)
{
    auto* supplier = view().insert<Supplier>();
    supplier->setDefaultCategoryKey(QStringLiteral("office"));
    supplier->setDefaultPaymentMethodRaw(QStringLiteral("directDebit"));
    supplier->setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
    supplier->setBic(QStringLiteral("COBADEFFXXX"));

    auto* fresh = view().insert<Expense>();
    fresh->setUpdatedAt(Date(0));
    // Everything is empty in this expense, so it takes the category, the payment method and the
    // bank details from the supplier.
    fresh->assignSupplier(supplier);
    EXPECT_EQ(fresh->supplier(), supplier);
    EXPECT_EQ(fresh->categoryKey(), QStringLiteral("office"));
    EXPECT_EQ(fresh->paymentMethodRaw(), QStringLiteral("directDebit"));
    EXPECT_EQ(fresh->supplierIBAN(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(fresh->supplierBIC(), QStringLiteral("COBADEFFXXX"));
    EXPECT_GT(fresh->updatedAt(), Date(0));

    auto* filled = view().insert<Expense>();
    filled->setCategoryKey(QStringLiteral("rent"));
    filled->setPaymentMethodRaw(QStringLiteral("cash"));
    filled->setSupplierIBAN(QStringLiteral("AT611904300234573201"));
    filled->assignSupplier(supplier);
    EXPECT_EQ(filled->categoryKey(), QStringLiteral("rent"));
    EXPECT_EQ(filled->paymentMethodRaw(), QStringLiteral("cash"));
    EXPECT_EQ(filled->supplierIBAN(), QStringLiteral("AT611904300234573201"));
    // IBAN and BIC are treated as one pair. The expense has its own IBAN, so the supplier's BIC is
    // not taken over even though the field is empty; otherwise the BIC of one bank would stand
    // beside an account at another.
    EXPECT_FALSE(filled->supplierBIC().has_value());

    // This supplier has a BIC but no IBAN. Without an IBAN to go with it the BIC is not taken
    // over, and the blank IBAN of the expense stays as it was.
    auto* withoutBank = view().insert<Supplier>();
    withoutBank->setBic(QStringLiteral("COBADEFFXXX"));
    auto* blankIBAN = view().insert<Expense>();
    blankIBAN->setSupplierIBAN(QStringLiteral("  "));
    blankIBAN->assignSupplier(withoutBank);
    EXPECT_EQ(blankIBAN->supplierIBAN(), QStringLiteral("  "));
    EXPECT_FALSE(blankIBAN->supplierBIC().has_value());
    EXPECT_FALSE(blankIBAN->categoryKey().has_value());
}

TEST_F(ExpenseTest, AssigningNoSupplierClearsItAndRenewsTheTimestamp)
{
    auto* supplier = view().insert<Supplier>();
    auto* expense = view().insert<Expense>();
    expense->assignSupplier(supplier);
    expense->setUpdatedAt(Date(0));
    expense->assignSupplier(nullptr);
    EXPECT_EQ(expense->supplier(), nullptr);
    EXPECT_GT(expense->updatedAt(), Date(0));
    // The supplier's own list is checked too, because clearing one end of the relationship must
    // also update the other.
    EXPECT_TRUE(supplier->expenses().isEmpty());
}

// ---- Payment defaults ---------------------------------------------------------------------------------

namespace {

// States the expected paid date relative to the case, so that the table needs no dates.
enum class PaidAt { none, invoiceDate, dueDate };

// One row of the table below. Due dates are given in days after the invoice date: storedDueOffset
// is set before the defaults are applied, expectDueOffset is what must be there afterwards. A null
// method means that none is set, and an empty offset means no due date.
struct PaymentCase
{
    const char* name;
    const char* kind;
    const char* method;
    double gross;
    bool reviewed;
    std::optional<int> storedDueOffset;
    std::optional<int> termDays;
    bool expectPaid;
    PaidAt expectPaidAt;
    std::optional<int> expectDueOffset;
};

} // namespace

// Combines the shared fixture, which supplies the contexts, with GoogleTest's parameter interface,
// which supplies the row.
class PaymentDefaultsTest : public PartnersTest, public ::testing::WithParamInterface<PaymentCase>
{
};

TEST_P(PaymentDefaultsTest, Defaults)
{
    const PaymentCase& c = GetParam();
    const Date invoiceDate = noon(2026, 3, 10);
    auto* expense = view().insert<Expense>();
    expense->setInvoiceDate(invoiceDate);
    expense->setDocumentKindRaw(QString::fromUtf8(c.kind));
    expense->setPaymentMethodRaw(c.method ? std::optional<QString>(QString::fromUtf8(c.method)) : std::nullopt);
    // A gross of 0 gets no VAT line at all, so the expense keeps the totals of a new one. Whether
    // it then counts as an empty draft is left to the review date below.
    if (c.gross != 0) {
        ASSERT_TRUE(expense->applyVATLines({ ExpenseVATLine::fromGross(c.gross, 0.19) }).ok());
    }
    if (c.reviewed)
        expense->setReviewedAt(invoiceDate);
    if (c.storedDueOffset)
        expense->setDueDate(invoiceDate.addingDays(*c.storedDueOffset));
    // A paid date from before is replaced, also by none.
    expense->setPaidDate(noon(2020, 1, 1));
    // Read after all the setters, just before the call, so that only the call itself could make a
    // difference.
    const Date updated = expense->updatedAt();

    expense->applyPaymentDefaults(c.termDays);

    EXPECT_EQ(expense->paymentStatusRaw(), c.expectPaid ? QStringLiteral("paid") : QStringLiteral("open"));
    const std::optional<Date> expectedDue
        = c.expectDueOffset ? std::optional<Date>(invoiceDate.addingDays(*c.expectDueOffset)) : std::nullopt;
    EXPECT_EQ(expense->dueDate(), expectedDue);
    switch (c.expectPaidAt) {
    case PaidAt::none:
        EXPECT_FALSE(expense->paidDate().has_value());
        break;
    case PaidAt::invoiceDate:
        EXPECT_EQ(expense->paidDate(), invoiceDate);
        break;
    case PaidAt::dueDate:
        EXPECT_EQ(expense->paidDate(), expectedDue);
        break;
    }
    // Applying the defaults leaves the time of the last change alone, unlike markPaid and
    // assignSupplier, which renew it.
    EXPECT_EQ(expense->updatedAt(), updated);
    // The calculation without side effects must agree with what was applied. It runs on the
    // changed expense, so this also shows that a second pass changes nothing: a due date set from
    // a term of 10 days is now the stored one and gives the same result.
    EXPECT_EQ(expense->paymentDefaults(c.termDays),
        (ExpensePaymentDefaults { c.expectPaid, expense->paidDate(), expense->dueDate() }));
}

// Receipts and methods that pay at once are paid at the invoice date, and the term sets no due
// date for them. OwnReceiptIsPaid keeps its stored 5 days but ignores the term of 14. For the
// others a stored due date wins over the term, 3 over 30, and a term of 0 or less sets none.
// Direct debit is paid when due, or at the invoice date without a due date. A zero amount is paid
// only once it has been reviewed. Unknown methods and kinds fall back to none and to an invoice.
const PaymentCase paymentCases[] = {
    { "ReceiptIsPaidAtItsDateWhateverTheMethod", "receipt", "bankTransfer", 50, false, std::nullopt, 14, true,
        PaidAt::invoiceDate, std::nullopt },
    { "OwnReceiptIsPaid", "ownReceipt", nullptr, 20, false, 5, 14, true, PaidAt::invoiceDate, 5 },
    { "CardIsPaidOnTheSpot", "invoice", "card", 100, false, std::nullopt, 14, true, PaidAt::invoiceDate, std::nullopt },
    { "CashIsPaid", "invoice", "cash", 100, false, std::nullopt, std::nullopt, true, PaidAt::invoiceDate,
        std::nullopt },
    { "PaypalCreditNoteIsPaid", "creditNote", "paypal", 100, false, std::nullopt, 30, true, PaidAt::invoiceDate,
        std::nullopt },
    { "PrivateFundsArePaid", "invoice", "privateFunds", 100, false, std::nullopt, 30, true, PaidAt::invoiceDate,
        std::nullopt },
    { "BankTransferWithTermIsDueLater", "invoice", "bankTransfer", 119, false, std::nullopt, 14, false, PaidAt::none,
        14 },
    { "TermOfZeroLeavesNoDueDate", "invoice", "bankTransfer", 119, false, std::nullopt, 0, false, PaidAt::none,
        std::nullopt },
    { "NegativeTermLeavesNoDueDate", "invoice", "bankTransfer", 119, false, std::nullopt, -3, false, PaidAt::none,
        std::nullopt },
    { "StoredDueDateWinsOverTheTerm", "invoice", nullptr, 119, false, 3, 30, false, PaidAt::none, 3 },
    { "DirectDebitWithoutDueDateIsPaidAtTheInvoiceDate", "invoice", "directDebit", 119, false, std::nullopt,
        std::nullopt, true, PaidAt::invoiceDate, std::nullopt },
    { "DirectDebitWithTermIsPaidWhenDue", "invoice", "directDebit", 119, false, std::nullopt, 10, true, PaidAt::dueDate,
        10 },
    { "ReviewedZeroAmountIsPaid", "invoice", "bankTransfer", 0, true, std::nullopt, 14, true, PaidAt::invoiceDate,
        std::nullopt },
    { "EmptyDraftFollowsTheNormalRules", "invoice", "bankTransfer", 0, false, std::nullopt, 7, false, PaidAt::none, 7 },
    { "UnknownMethodCountsAsNone", "invoice", "barter", 119, false, std::nullopt, 5, false, PaidAt::none, 5 },
    { "UnknownKindCountsAsInvoice", "weird", nullptr, 119, false, std::nullopt, 5, false, PaidAt::none, 5 },
};

// The row's name becomes part of the test's name, so it must be unique in the table and may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PaymentDefaultsTest, ::testing::ValuesIn(paymentCases),
    [](const ::testing::TestParamInfo<PaymentCase>& info) { return std::string(info.param.name); });

TEST_F(ExpenseTest, TermCountsCalendarDaysAcrossMonthEnds)
{
    auto* expense = view().insert<Expense>();
    // Thirty days from 31 January 2026 pass through the 28 days of February: day 28 is 28
    // February, day 29 is 1 March and day 30 is 2 March. Adding one month instead would end in
    // February.
    expense->setInvoiceDate(noon(2026, 1, 31));
    expense->applyPaymentDefaults(30);
    ASSERT_TRUE(expense->dueDate().has_value());
    EXPECT_EQ(expense->dueDate()->localDay(), QDate(2026, 3, 2));
}

// ---- Paid, scheduled and overdue ---------------------------------------------------------------------

TEST_F(ExpenseTest, MarkPaidSetsStatusDateAndOnlyAGivenMethod)
{
    auto* expense = view().insert<Expense>();
    expense->setPaymentMethodRaw(QStringLiteral("bankTransfer"));
    expense->setUpdatedAt(Date(0));
    const Date day = noon(2026, 3, 12);
    // Without a method the call must keep the one already set. A method that is given, as in the
    // second call, replaces it.
    expense->markPaid(day, std::nullopt);
    EXPECT_EQ(expense->paymentStatusRaw(), QStringLiteral("paid"));
    EXPECT_EQ(expense->paidDate(), day);
    EXPECT_EQ(expense->paymentMethodRaw(), QStringLiteral("bankTransfer"));
    EXPECT_GT(expense->updatedAt(), Date(0));
    expense->markPaid(day, QStringLiteral("card"));
    EXPECT_EQ(expense->paymentMethodRaw(), QStringLiteral("card"));
}

TEST_F(ExpenseTest, PaidAndScheduledCompareWholeDays)
{
    auto* expense = view().insert<Expense>();
    const Date day = noon(2026, 3, 12);
    EXPECT_FALSE(expense->isPaid(day));
    expense->setPaymentStatusRaw(QStringLiteral("paid"));
    // The status is "paid" and there is no paid date, which counts as paid right away. A payment
    // is only scheduled when there is a date and it lies ahead.
    EXPECT_TRUE(expense->isPaid(day));
    EXPECT_FALSE(expense->isPaymentScheduled(day));
    // Paid late in the evening of the same day is still paid on that day.
    expense->setPaidDate(Date::fromDateTime(QDateTime(QDate(2026, 3, 12), QTime(23, 30))));
    EXPECT_TRUE(expense->isPaid(day));
    expense->setPaidDate(noon(2026, 3, 13));
    // A paid date of the following day turns the same status into a scheduled payment. For a given
    // day the two answers exclude each other.
    EXPECT_FALSE(expense->isPaid(day));
    EXPECT_TRUE(expense->isPaymentScheduled(day));
    // The status is compared exactly. In capitals it is not recognised, so the expense is neither
    // paid nor scheduled in spite of its date.
    expense->setPaymentStatusRaw(QStringLiteral("PAID"));
    EXPECT_FALSE(expense->isPaid(day));
    EXPECT_FALSE(expense->isPaymentScheduled(day));
}

TEST_F(ExpenseTest, OverdueFromTheDayAfterTheDueDay)
{
    auto* expense = view().insert<Expense>();
    const Date due = noon(2026, 3, 12);
    // Without a due date an expense is not overdue, however late the day asked about.
    EXPECT_FALSE(expense->isOverdue(noon(2026, 4, 1)));
    expense->setDueDate(due);
    // The whole due day still counts as in time. One minute before midnight the expense is not
    // overdue, and two minutes later, on the 13th, it is.
    EXPECT_FALSE(expense->isOverdue(Date::fromDateTime(QDateTime(QDate(2026, 3, 12), QTime(23, 59)))));
    EXPECT_TRUE(expense->isOverdue(Date::fromDateTime(QDateTime(QDate(2026, 3, 13), QTime(0, 1)))));
    // The due date has long passed, but a credit note does not become overdue. The kind is then
    // set back to invoice so that the last check depends on the paid status alone.
    expense->setDocumentKindRaw(QStringLiteral("creditNote"));
    EXPECT_FALSE(expense->isOverdue(noon(2026, 4, 1)));
    expense->setDocumentKindRaw(QStringLiteral("invoice"));
    expense->setPaymentStatusRaw(QStringLiteral("paid"));
    EXPECT_FALSE(expense->isOverdue(noon(2026, 4, 1)));
}
