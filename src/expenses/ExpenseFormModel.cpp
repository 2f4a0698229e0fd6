// The editable state of one expense: its fields, their effects and the small operations around them.
#include "expenses/ExpenseFormModel.h"

#include "model/AdditionalCompany.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/IBANChecks.h"
#include "model/Supplier.h"

#include "company/scope/CompanyScope.h"
#include "store/StoredRecordWatch.h"
#include "tax/TextTrimming.h"

// Holds the fields of one expense while it is edited and keeps dependent fields in step. The
// setters go through store(), which assigns, signals and reports whether the value changed; some
// then start follow-up work such as zeroing rates or deriving payment defaults. Two shared flags,
// m_isLoading and m_isApplyingDefaults, separate the form's own writes from the user's, so that
// only the latter mark the payment as touched. The rest handles the attached original, the draft
// of a new supplier and a change of company or supplier.
ExpenseFormModel::ExpenseFormModel(QObject* parent)
    : QObject(parent)
    , m_storedRecord(new StoredRecordWatch(this))
{
    // An expense moved to the trash elsewhere is gone for the form, as it is for its detail.
    m_storedRecord->setGoneTest([](const ManagedObject& record) {
        // A record that is not an expense gives null here and is not reported as gone.
        const Expense* expense = ManagedObject::as<Expense>(&record);
        return expense && expense->isTrashed();
    });
}

// Returns true only for a real change, which is what the setters with effects act on. The field is
// assigned before the signal, so receivers read the new value, but they run before the setter's
// follow-up work.
template <typename T> bool ExpenseFormModel::store(T& field, const T& value, void (ExpenseFormModel::*changed)())
{
    if (field == value) {
        // Assigned even when equal, so a part of the value that its comparison leaves out is still
        // taken over, without a signal.
        field = value;
        return false;
    }
    field = value;
    Q_EMIT(this->*changed)();
    return true;
}

// ---- Fields with effects ------------------------------------------------------------------------------

void ExpenseFormModel::setDocumentKind(ExpenseDocumentKind value)
{
    if (!store(m_documentKind, value, &ExpenseFormModel::documentKindChanged))
        return;
    // One way only: changing back to another kind does not bring the earlier rates back.
    if (value == ExpenseDocumentKind::ownReceipt)
        zeroLineRates();
    derivePaymentDefaults();
}

void ExpenseFormModel::setSupplier(Supplier* value)
{
    // Setting null clears the link and nothing else; category, payment method and account filled
    // from the supplier stay.
    if (store(m_supplier, value, &ExpenseFormModel::supplierChanged))
        applySupplierDefaults();
}

// Uses the loading flag to keep the supplier's defaults out of the form; supplierChanged is still
// sent. The earlier flag is put back rather than cleared, so a call during loading does not end
// the loading state.
void ExpenseFormModel::setSupplierQuietly(Supplier* value)
{
    const bool wasLoading = m_isLoading;
    m_isLoading = true;
    setSupplier(value);
    m_isLoading = wasLoading;
}

void ExpenseFormModel::setTaxTreatment(ExpenseTaxTreatment value)
{
    if (!store(m_taxTreatment, value, &ExpenseFormModel::taxTreatmentChanged))
        return;
    // Payment defaults do not depend on the treatment, so only the rates are adjusted here.
    if (carriesNoVAT(value))
        zeroLineRates();
}

bool ExpenseFormModel::carriesNoVAT(ExpenseTaxTreatment treatment)
{
    return treatment == ExpenseTaxTreatment::reverseCharge || treatment == ExpenseTaxTreatment::intraCommunity;
}

void ExpenseFormModel::setVatLines(const QList<ExpenseVATLineInput>& value)
{
    // Has to be read before the lines are replaced. Payment defaults are renewed only when the
    // total becomes or stops being zero: going from 119 to 238 leaves them alone, going from 119
    // to 0 does not.
    const bool wasZero = hasZeroTotal(m_vatLines);
    store(m_vatLines, value, &ExpenseFormModel::vatLinesChanged);
    if (hasZeroTotal(m_vatLines) != wasZero)
        derivePaymentDefaults();
}

void ExpenseFormModel::setPaymentMethod(const std::optional<ExpensePaymentMethod>& value)
{
    // The method is one of the inputs of the payment defaults, as is the invoice date below.
    if (store(m_paymentMethod, value, &ExpenseFormModel::paymentMethodChanged))
        derivePaymentDefaults();
}

void ExpenseFormModel::setInvoiceDate(const Date& value)
{
    if (store(m_invoiceDate, value, &ExpenseFormModel::invoiceDateChanged))
        derivePaymentDefaults();
}

void ExpenseFormModel::setIsPaid(bool value)
{
    // A change made by the user turns off the derived paid state. Writes during loading or
    // deriving do not count, and neither does setting the value it already has.
    if (store(m_isPaid, value, &ExpenseFormModel::isPaidChanged) && !m_isLoading && !m_isApplyingDefaults)
        setPaymentTouched(true);
}

void ExpenseFormModel::setPaidDate(const Date& value)
{
    if (store(m_paidDate, value, &ExpenseFormModel::paidDateChanged) && !m_isLoading && !m_isApplyingDefaults)
        setPaymentTouched(true);
}

void ExpenseFormModel::setHasDueDate(bool value)
{
    // Stops here for the form's own writes; otherwise the derived mark would be cleared by the
    // very call that derives the date.
    if (!store(m_hasDueDate, value, &ExpenseFormModel::hasDueDateChanged) || m_isLoading || m_isApplyingDefaults)
        return;
    m_dueDateIsDerived = false;
    derivePaymentDefaults();
}

void ExpenseFormModel::setDueDate(const Date& value)
{
    if (!store(m_dueDate, value, &ExpenseFormModel::dueDateChanged) || m_isLoading || m_isApplyingDefaults)
        return;
    // Cleared before deriving, or derivePaymentDefaults() would take the user's date for its own
    // and replace it.
    m_dueDateIsDerived = false;
    derivePaymentDefaults();
}

// ---- Plain fields -------------------------------------------------------------------------------------

void ExpenseFormModel::setSellerName(const QString& value)
{
    store(m_sellerName, value, &ExpenseFormModel::sellerNameChanged);
}

void ExpenseFormModel::setSupplierInvoiceNumber(const QString& value)
{
    store(m_supplierInvoiceNumber, value, &ExpenseFormModel::supplierInvoiceNumberChanged);
}

void ExpenseFormModel::setPrecedingInvoiceNumber(const QString& value)
{
    store(m_precedingInvoiceNumber, value, &ExpenseFormModel::precedingInvoiceNumberChanged);
}

void ExpenseFormModel::setSellerVATID(const std::optional<QString>& value)
{
    store(m_sellerVATID, value, &ExpenseFormModel::sellerVATIDChanged);
}

void ExpenseFormModel::setEInvoiceTypeCode(const std::optional<QString>& value)
{
    store(m_eInvoiceTypeCode, value, &ExpenseFormModel::eInvoiceTypeCodeChanged);
}

void ExpenseFormModel::setEInvoiceSeller(const std::optional<SupplierDraft>& value)
{
    store(m_eInvoiceSeller, value, &ExpenseFormModel::eInvoiceSellerChanged);
}

void ExpenseFormModel::setCreatesSupplierOnSave(bool value)
{
    store(m_createsSupplierOnSave, value, &ExpenseFormModel::createsSupplierOnSaveChanged);
}

void ExpenseFormModel::setReceivedDate(const Date& value)
{
    store(m_receivedDate, value, &ExpenseFormModel::receivedDateChanged);
}

void ExpenseFormModel::setServiceMode(ExpenseServiceMode value)
{
    store(m_serviceMode, value, &ExpenseFormModel::serviceModeChanged);
}

void ExpenseFormModel::setServiceDate(const Date& value)
{
    store(m_serviceDate, value, &ExpenseFormModel::serviceDateChanged);
}

void ExpenseFormModel::setServicePeriodStart(const Date& value)
{
    store(m_servicePeriodStart, value, &ExpenseFormModel::servicePeriodStartChanged);
}

void ExpenseFormModel::setServicePeriodEnd(const Date& value)
{
    store(m_servicePeriodEnd, value, &ExpenseFormModel::servicePeriodEndChanged);
}

void ExpenseFormModel::setCategoryKey(const std::optional<QString>& value)
{
    store(m_categoryKey, value, &ExpenseFormModel::categoryKeyChanged);
}

void ExpenseFormModel::setCurrencyCode(const QString& value)
{
    // Stored as typed. isForeignCurrency() ignores case and outer spaces when it compares the
    // code.
    store(m_currencyCode, value, &ExpenseFormModel::currencyCodeChanged);
}

void ExpenseFormModel::setGrossInBaseCurrency(const std::optional<double>& value)
{
    store(m_grossInBaseCurrency, value, &ExpenseFormModel::grossInBaseCurrencyChanged);
}

void ExpenseFormModel::setSupplierIBAN(const QString& value)
{
    store(m_supplierIBAN, value, &ExpenseFormModel::supplierIBANChanged);
}

void ExpenseFormModel::setSupplierBIC(const QString& value)
{
    store(m_supplierBIC, value, &ExpenseFormModel::supplierBICChanged);
}

void ExpenseFormModel::setPaymentReference(const QString& value)
{
    store(m_paymentReference, value, &ExpenseFormModel::paymentReferenceChanged);
}

void ExpenseFormModel::setNotes(const QString& value)
{
    store(m_notes, value, &ExpenseFormModel::notesChanged);
}

void ExpenseFormModel::setPendingOriginal(const std::optional<PendingOriginal>& value)
{
    store(m_pendingOriginal, value, &ExpenseFormModel::pendingOriginalChanged);
}

void ExpenseFormModel::setRemovesStoredOriginal(bool value)
{
    store(m_removesStoredOriginal, value, &ExpenseFormModel::removesStoredOriginalChanged);
}

void ExpenseFormModel::setExistingExpense(Expense* value)
{
    // Loaded or just saved: from here on the expense is as this form read or left it.
    m_storedRecord->watch(value);
    // Setting the same expense again sends no signal, but the watch has still been renewed above.
    store(m_existingExpense, value, &ExpenseFormModel::existingExpenseChanged);
}

void ExpenseFormModel::detachFromStoredExpense()
{
    // Only the link to the stored expense is dropped; the other fields stay as entered.
    if (!m_existingExpense)
        return;
    // The stored original belongs to the stored expense; the new one starts without it.
    setRemovesStoredOriginal(false);
    setExistingExpense(nullptr);
}

void ExpenseFormModel::setBaseCurrencyCode(const QString& value)
{
    store(m_baseCurrencyCode, value, &ExpenseFormModel::baseCurrencyCodeChanged);
}

void ExpenseFormModel::setOwnSmallBusiness(bool value)
{
    store(m_ownSmallBusiness, value, &ExpenseFormModel::ownSmallBusinessChanged);
}

void ExpenseFormModel::setInputTaxFlatRate(bool value)
{
    store(m_inputTaxFlatRate, value, &ExpenseFormModel::inputTaxFlatRateChanged);
}

void ExpenseFormModel::setOffersInputTaxFlatRate(bool value)
{
    store(m_offersInputTaxFlatRate, value, &ExpenseFormModel::offersInputTaxFlatRateChanged);
}

void ExpenseFormModel::setRateOptions(const QList<double>& value)
{
    store(m_rateOptions, value, &ExpenseFormModel::rateOptionsChanged);
}

void ExpenseFormModel::setDefaultRate(double value)
{
    store(m_defaultRate, value, &ExpenseFormModel::defaultRateChanged);
}

void ExpenseFormModel::setPaymentTouched(bool value)
{
    // Resetting this to false does not derive anything by itself; the next derivePaymentDefaults()
    // then sets the paid state again.
    store(m_paymentTouched, value, &ExpenseFormModel::paymentTouchedChanged);
}

// ---- Derived values and small operations --------------------------------------------------------------

bool ExpenseFormModel::isForeignCurrency() const
{
    // With base "CHF" the code " chf " is not foreign. An empty code is, as soon as a base
    // currency is set.
    return m_currencyCode.trimmed().toUpper() != m_baseCurrencyCode.toUpper();
}

ExpenseDocument* ExpenseFormModel::storedOriginal() const
{
    // An original marked for removal is hidden from the form at once, although the expense still
    // has it.
    if (m_removesStoredOriginal || !m_existingExpense)
        return nullptr;
    return m_existingExpense->originalDocument();
}

bool ExpenseFormModel::canChangeOriginal() const
{
    // A locked expense refuses only the replacement or removal of an original it has; one without
    // an original can still receive it.
    return !(m_existingExpense && m_existingExpense->isLocked() && m_existingExpense->originalDocument());
}

void ExpenseFormModel::attachOriginal(const PendingOriginal& file)
{
    if (!canChangeOriginal())
        return;
    setPendingOriginal(file);
    // The mark is set only if there is a stored original to replace; for a new expense it becomes
    // false.
    setRemovesStoredOriginal(m_existingExpense && m_existingExpense->originalDocument());
}

void ExpenseFormModel::removeOriginal()
{
    if (!canChangeOriginal())
        return;
    // Drops the pending file and marks the stored original in one step, so removing a replacement
    // does not bring the earlier original back.
    setPendingOriginal(std::nullopt);
    setRemovesStoredOriginal(m_existingExpense && m_existingExpense->originalDocument());
}

std::optional<SupplierDraft> ExpenseFormModel::newSupplierDraft() const
{
    // A draft exists only for an expense with seller data from an e-invoice; a typed name alone
    // gives none.
    if (!m_eInvoiceSeller)
        return std::nullopt;
    SupplierDraft draft = *m_eInvoiceSeller;
    const QString name = TextTrimming::trimmed(m_sellerName);
    // The typed name wins over the seller's; a blank one leaves the seller's name in place.
    if (!name.isEmpty())
        draft.name = name;
    if (TextTrimming::trimmed(draft.name).isEmpty())
        return std::nullopt;
    // Only what passes the shared checks goes into the new supplier.
    if (m_sellerVATID && IdentifierChecks::isValidVATID(*m_sellerVATID))
        draft.vatID = m_sellerVATID;
    const QString iban = compactUppercased(m_supplierIBAN);
    // If the typed account fails the check, the draft keeps the seller's own IBAN and BIC.
    if (IdentifierChecks::isValidIBAN(iban)) {
        draft.iban = iban;
        // A BIC typed beside the account replaces the seller's, and one that is no BIC leaves none.
        const QString bic = TextTrimming::trimmed(m_supplierBIC);
        if (!bic.isEmpty())
            draft.bic = IdentifierChecks::isValidBIC(bic) ? std::optional<QString>(bic.toUpper()) : std::nullopt;
    }
    return draft;
}

void ExpenseFormModel::applyCompany(const CompanyProfile* company)
{
    // A currency equal to the old base follows the new company: EUR becomes CHF for a Swiss one.
    // Any other choice, such as USD, is kept.
    if (m_currencyCode == m_baseCurrencyCode) {
        loadCompanyDefaults(company);
    } else {
        // Copied first, because loadCompanyDefaults() overwrites the currency code.
        const QString chosen = m_currencyCode;
        loadCompanyDefaults(company);
        setCurrencyCode(chosen);
    }
    if (!m_supplier)
        return;
    // A profile that is not an additional company is treated as the main one.
    const AdditionalCompany* additional = ManagedObject::as<AdditionalCompany>(company);
    const CompanyScope target = additional ? CompanyScope::additional(additional->id()) : CompanyScope::main();
    // Suppliers belong to one company, so one from another company is unlinked. What it had filled
    // in stays in the form.
    if (CompanyScope::fromCompanyID(m_supplier->companyID()) != target)
        setSupplier(nullptr);
}

// Fills gaps only: a category, payment method, IBAN or BIC already in the form is not replaced.
void ExpenseFormModel::applySupplierDefaults()
{
    if (m_isLoading || !m_supplier)
        return;
    if (!m_categoryKey)
        setCategoryKey(m_supplier->defaultCategoryKey());
    if (!m_paymentMethod) {
        if (const std::optional<QString> raw = m_supplier->defaultPaymentMethodRaw())
            setPaymentMethod(ExpensePaymentMethod::fromRawValue(*raw));
    }
    const QString supplierIBAN = TextTrimming::trimmed(m_supplier->iban().value_or(QString()));
    // The supplier's BIC is taken only together with its IBAN, so it is never added beside an
    // account entered by hand.
    if (TextTrimming::trimmed(m_supplierIBAN).isEmpty() && !supplierIBAN.isEmpty()) {
        setSupplierIBAN(groupedIBAN(m_supplier->iban().value_or(QString())));
        if (TextTrimming::trimmed(m_supplierBIC).isEmpty())
            setSupplierBIC(m_supplier->bic().value_or(QString()));
    }
    // Needed even if no field above was filled, because the supplier's payment term can change the
    // due date.
    derivePaymentDefaults();
}

QString ExpenseFormModel::groupedIBAN(const QString& iban)
{
    return ibanInGroupsOfFour(iban);
}
