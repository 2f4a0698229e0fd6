// Saving the expense form: the supplier asked for, every field written into the expense, the original
// stored, replaced or removed, and everything undone in the context when a step fails.
#include "expenses/ExpenseFormModel.h"

#include "model/AdditionalCompany.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/IBANChecks.h"
#include "model/Supplier.h"

#include "company/scope/CompanyScope.h"
#include "receipts/SupplierMatcher.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/StoredRecordWatch.h"
#include "tax/Money.h"
#include "tax/TextTrimming.h"

namespace {

std::optional<QString> trimmedOrNone(const QString& text)
{
    return TextTrimming::nonEmptyTrimmed(text);
}

// Any profile that is not an `AdditionalCompany` ends up in the main company's scope.
CompanyScope scopeOfCompany(const CompanyProfile* company)
{
    if (const AdditionalCompany* additional = ManagedObject::as<AdditionalCompany>(company))
        return CompanyScope::additional(additional->id());
    return CompanyScope::main();
}

} // namespace

// Runs as one unit: supplier, fields, original, then a single store save. The form's own state
// moves on only after that save succeeded, so after a failure the pending original and the removal
// request are still set and the next attempt repeats them.
Result<Expense*> ExpenseFormModel::save(ObjectContext& context, const CompanyProfile* company)
{
    // Writing into an expense deleted elsewhere would write nothing; the input waits for the user's word.
    if (m_existingExpense && m_storedRecord->isDeletedElsewhere())
        return Error::rule(LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.expense")));
    // Lives until the function returns, so it spans the store save, the rollback and the form
    // updates that follow.
    const StoredRecordWatch::OwnSave own(*m_storedRecord);
    // Must be read before `createSupplierIfNeeded`, which may replace `m_supplier`.
    Supplier* former = m_supplier;
    // Taken before the supplier is made, so that one rollback removes a new supplier together with
    // the changes to the expense.
    const ChangeSnapshot before = context.changeSnapshot();
    createSupplierIfNeeded(context, company);
    Result<Expense*> written = writeExpense(context, company);
    std::optional<Error> failure;
    if (!written) {
        failure = written.error();
    } else if (const Status saved = context.saveIfChanged(); !saved) {
        failure = saved.error();
    }
    if (failure) {
        context.rollBack(before);
        // The supplier made for this save is gone with the rollback; the one linked before comes back.
        setSupplierQuietly(former);
        return *failure;
    }
    // From here on the form edits the stored expense: a second save updates it instead of creating
    // another, and neither stores the same original again nor repeats the removal.
    Expense* expense = written.value();
    setExistingExpense(expense);
    setPendingOriginal(std::nullopt);
    setRemovesStoredOriginal(false);
    return expense;
}

// Leaves the form without a supplier when no draft can be made from its input; the expense is then
// saved with the seller's name only.
void ExpenseFormModel::createSupplierIfNeeded(ObjectContext& context, const CompanyProfile* company)
{
    if (!m_createsSupplierOnSave || m_supplier)
        return;
    const std::optional<SupplierDraft> draft = newSupplierDraft();
    if (!draft)
        return;
    // An existing expense decides the scope by its own company; `company` counts only for a new
    // one.
    const CompanyScope scope
        = m_existingExpense ? CompanyScope::fromCompanyID(m_existingExpense->companyID()) : scopeOfCompany(company);
    const SupplierMatcher::Identity identity { draft->name, draft->vatID, draft->taxNumber, draft->iban };
    Supplier* supplier = nullptr;
    // A supplier already known in this scope is linked rather than entered a second time.
    if (const std::optional<SupplierMatcher::Match> match = SupplierMatcher::findMatch(identity, scope, context))
        supplier = match->supplier;
    else
        supplier = draft->makeSupplier(scope.companyID(), context);
    // Has to happen before `writeExpense`, because `writeFields` links whatever `m_supplier`
    // holds.
    setSupplierQuietly(supplier);
}

// Changes the context without saving it. An error may return after some fields are already
// written, so the caller has to roll back on failure.
Result<Expense*> ExpenseFormModel::writeExpense(ObjectContext& context, const CompanyProfile* company)
{
    Expense* expense = m_existingExpense;
    const bool isNew = !expense;
    if (isNew) {
        const QString source = m_pendingOriginal ? m_pendingOriginal->sourceKind.rawValue() : QStringLiteral("manual");
        expense = Expense::create(source, company, context);
        // Set only at creation; later saves leave the value of an existing expense as it is.
        expense->setOwnSmallBusiness(m_ownSmallBusiness);
    }
    if (const Status written = writeFields(*expense); !written)
        return written.error();
    const Date now = Date::now();
    // The first save from the form counts as the review, and later saves keep that first moment.
    if (!expense->reviewedAt())
        expense->setReviewedAt(now);
    expense->setUpdatedAt(now);

    // The original of a locked expense stays, whatever the form asks.
    if (m_removesStoredOriginal && !expense->lockedAt()) {
        if (ExpenseDocument* original = expense->originalDocument()) {
            context.deleteObject(original);
            expense->setSourceKindRaw(QStringLiteral("manual"));
        }
    }
    // Comes after the removal, so when the form asks for both, the source kind ends as that of the
    // new original and not as "manual".
    if (m_pendingOriginal) {
        const Result<QByteArray> bytes = m_pendingOriginal->readData();
        if (!bytes)
            return bytes.error();
        const Result<ExpenseDocument*> stored = ExpenseDocument::storeOriginal(
            *expense, bytes.value(), m_pendingOriginal->fileName, m_pendingOriginal->contentType);
        if (!stored)
            return stored.error();
        expense->setSourceKindRaw(m_pendingOriginal->sourceKind.rawValue());
    }
    return expense;
}

// Only reads the form and fails only through `applyVATLines`; the fields set before that point
// then stay changed until `save` rolls back.
Status ExpenseFormModel::writeFields(Expense& expense) const
{
    expense.setInputTaxFlatRate(m_inputTaxFlatRate);
    expense.setDocumentKindRaw(m_documentKind.rawValue());
    expense.setSupplier(m_supplier);
    // A blank seller name falls back to the name of the linked supplier.
    std::optional<QString> seller = trimmedOrNone(m_sellerName);
    if (!seller && m_supplier)
        seller = TextTrimming::trimmed(m_supplier->name());
    expense.setSellerName(seller);
    expense.setSupplierInvoiceNumber(trimmedOrNone(m_supplierInvoiceNumber));
    expense.setPrecedingInvoiceNumber(trimmedOrNone(m_precedingInvoiceNumber));
    expense.setSellerVATID(m_sellerVATID);
    expense.setTypeCode(m_eInvoiceTypeCode);
    expense.setInvoiceDate(m_invoiceDate);
    expense.setReceivedDate(m_receivedDate);
    // Only the dates of the chosen mode are stored and the others are cleared, so switching from a
    // period to a single date leaves no old period on the expense.
    const bool dated = m_serviceMode == ExpenseServiceMode::date;
    const bool period = m_serviceMode == ExpenseServiceMode::period;
    expense.setServiceDate(dated ? std::optional<Date>(m_serviceDate) : std::nullopt);
    expense.setServicePeriodStart(period ? std::optional<Date>(m_servicePeriodStart) : std::nullopt);
    expense.setServicePeriodEnd(period ? std::optional<Date>(m_servicePeriodEnd) : std::nullopt);
    expense.setCategoryKey(m_categoryKey);
    expense.setTaxTreatmentRaw(m_taxTreatment.rawValue());
    expense.setCurrencyCode(m_currencyCode.trimmed().toUpper());
    // The converted gross is kept only for a foreign currency, a total other than zero and an
    // entered amount; otherwise an earlier value is cleared.
    const bool convertible = isForeignCurrency() && !hasZeroTotal(m_vatLines) && m_grossInBaseCurrency;
    expense.setGrossInBaseCurrencyValue(
        convertible ? std::optional<double>(Money::roundedToCents(*m_grossInBaseCurrency)) : std::nullopt);
    if (const Status applied = expense.applyVATLines(storedVATLines()); !applied)
        return applied;
    // A gross whose rate was not read is stored as the expense's amount with no VAT line: no rate is booked for it
    // and no input tax claimed until one is chosen, and the form asks for it again when the expense is opened.
    if (const double unreadGross = unreadRateGross(); unreadGross != 0) {
        // Relies on the totals left by `applyVATLines`, so it must follow it. With net 100 and
        // gross 119 from the lines, an unread gross of 50 gives 150 and 169: the difference, the
        // VAT of 19, does not change.
        expense.setNetTotal(Money::roundedToCents(expense.netTotal() + unreadGross));
        expense.setGrossTotal(Money::roundedToCents(expense.grossTotal() + unreadGross));
    }
    expense.setPaymentMethodRaw(m_paymentMethod ? std::optional<QString>(m_paymentMethod->rawValue()) : std::nullopt);
    expense.setPaymentStatusRaw(m_isPaid ? QStringLiteral("paid") : QStringLiteral("open"));
    // Marking the expense as open again also drops its paid date.
    expense.setPaidDate(m_isPaid ? std::optional<Date>(m_paidDate) : std::nullopt);
    expense.setDueDate(m_hasDueDate ? std::optional<Date>(m_dueDate) : std::nullopt);
    const QString iban = compactUppercased(m_supplierIBAN);
    expense.setSupplierIBAN(iban.isEmpty() ? std::nullopt : std::optional<QString>(iban));
    const std::optional<QString> bic = trimmedOrNone(m_supplierBIC);
    expense.setSupplierBIC(bic ? std::optional<QString>(bic->toUpper()) : std::nullopt);
    expense.setPaymentReference(trimmedOrNone(m_paymentReference));
    expense.setNotes(trimmedOrNone(m_notes));
    return {};
}

// Tests the same conditions as `createSupplierIfNeeded`, apart from the user's choice to create
// one.
bool ExpenseFormModel::canCreateSupplier() const
{
    return !m_supplier && newSupplierDraft().has_value();
}

// The first seller adopted wins: a later draft is ignored while one is held, as is a draft with a
// blank name.
void ExpenseFormModel::adoptSellerDraft(const std::optional<SupplierDraft>& draft, bool suggest)
{
    if (m_eInvoiceSeller || !draft || TextTrimming::trimmed(draft->name).isEmpty())
        return;
    setEInvoiceSeller(draft);
    suggestSupplierCreation(suggest);
}
