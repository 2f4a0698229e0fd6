// Filling the expense form: the company's defaults, an existing expense, a copy of another, and the
// payment defaults kept consistent while the user edits.
#include "expenses/ExpenseFormModel.h"

#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/Supplier.h"

#include "numbering/vocabulary/DocumentLanguage.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/TaxMode.h"
#include "tax/TaxRegion.h"
#include "tax/TextTrimming.h"

#include <algorithm>

namespace {

// Empty when the stored seller is just the supplier's own name.
QString loadedSellerName(const Expense& expense)
{
    // Absent and equal to the supplier's name both end as an empty text. Only the supplier's name
    // is trimmed for the comparison, and any other difference keeps the stored name.
    const std::optional<QString> stored = expense.sellerName();
    if (!stored)
        return QString();
    if (const Supplier* supplier = expense.supplier()) {
        if (*stored == TextTrimming::trimmed(supplier->name()))
            return QString();
    }
    return *stored;
}

// An unknown stored kind is shown as an invoice, so the form has a valid kind in every case.
ExpenseDocumentKind loadedKind(const Expense& expense)
{
    return ExpenseDocumentKind::fromRawValue(expense.documentKindRaw()).value_or(ExpenseDocumentKind::invoice);
}

ExpenseTaxTreatment loadedTreatment(const Expense& expense)
{
    return ExpenseTaxTreatment::fromRawValue(expense.taxTreatmentRaw()).value_or(ExpenseTaxTreatment::standard);
}

std::optional<ExpensePaymentMethod> loadedMethod(const Expense& expense)
{
    const std::optional<QString> raw = expense.paymentMethodRaw();
    // Unlike kind and treatment, a missing method has no fallback and stays unset;
    // applySupplierDefaults() and the payment defaults tell unset from chosen.
    return raw ? ExpensePaymentMethod::fromRawValue(*raw) : std::nullopt;
}

} // namespace

void ExpenseFormModel::loadCompanyDefaults(const CompanyProfile* company)
{
    // While this is set, the setters store and signal but trigger no payment defaults, supplier
    // defaults or zeroed rates, and do not mark the payment as touched. It has to be cleared on
    // the way out, or those effects would stay off.
    m_isLoading = true;
    setBaseCurrencyCode(company && company->companyCountry() == CompanyCountry::switzerland ? QStringLiteral("CHF")
                                                                                            : QStringLiteral("EUR"));
    // Reads the base currency set just above, so the two calls cannot change places.
    setCurrencyCode(m_baseCurrencyCode);
    setOwnSmallBusiness(company && company->taxMode() == TaxMode::kleinunternehmer);
    const bool flatRate = company && company->flatRateScheme().has_value();
    setOffersInputTaxFlatRate(flatRate);
    setInputTaxFlatRate(flatRate);

    QList<double> rates;
    // Without a profile the German preset rates are offered.
    const QList<VATRate> offered = company
        ? company->vatRateOptions()
        : TaxRegion(TaxRegion::germany).presetRates(DocumentLanguage::interfaceLanguage());
    for (const VATRate& entry : offered)
        rates.append(entry.rate);
    // A German company may book expenses of the agricultural scheme whether or not it uses it itself.
    if (!company || company->taxRegionRaw() == QLatin1String("DE")
        || !TaxRegion::fromRawValue(company->taxRegionRaw())) {
        rates.append(AgriculturalFlatRates::rates(Date::now()).general);
        rates.append(0.055);
    }
    // Zero is offered in every case, so the list below is never empty.
    rates.append(0.0);
    // Keeps each rate at its first place. The order matters because addVATLine() takes the first
    // unused option.
    QList<double> distinct;
    for (const double rate : std::as_const(rates)) {
        if (!distinct.contains(rate))
            distinct.append(rate);
    }
    setRateOptions(distinct);
    // The highest offered rate becomes the default, for example 0.19 out of 0.19, 0.07 and 0.
    setDefaultRate(distinct.isEmpty() ? 0 : *std::max_element(distinct.cbegin(), distinct.cend()));
    // Lines already in the form stay as they are, so a change of company does not discard entered
    // amounts. The default rate has to be set before this.
    if (m_vatLines.isEmpty())
        setVatLines({ ExpenseVATLineInput::empty(m_defaultRate) });
    m_isLoading = false;
}

// Fills the form from a stored expense and keeps a pointer to it. It reads the default rate and
// the flat-rate offer as they stand, so loadCompanyDefaults() belongs before it.
void ExpenseFormModel::load(Expense& expense)
{
    m_isLoading = true;
    setExistingExpense(&expense);
    setDocumentKind(loadedKind(expense));
    setSupplier(expense.supplier());
    setSellerName(loadedSellerName(expense));
    setSupplierInvoiceNumber(expense.supplierInvoiceNumber().value_or(QString()));
    setPrecedingInvoiceNumber(expense.precedingInvoiceNumber().value_or(QString()));
    setSellerVATID(expense.sellerVATID());
    setEInvoiceTypeCode(expense.typeCode());
    setInvoiceDate(expense.invoiceDate());
    setReceivedDate(expense.receivedDate());
    // A period needs both ends; with only one stored, the single service date is tried, then no
    // service date at all.
    if (expense.servicePeriodStart() && expense.servicePeriodEnd()) {
        setServiceMode(ExpenseServiceMode::period);
        setServicePeriodStart(*expense.servicePeriodStart());
        setServicePeriodEnd(*expense.servicePeriodEnd());
    } else if (expense.serviceDate()) {
        setServiceMode(ExpenseServiceMode::date);
        setServiceDate(*expense.serviceDate());
    } else {
        setServiceMode(ExpenseServiceMode::none);
    }
    setCategoryKey(expense.categoryKey());
    setTaxTreatment(loadedTreatment(expense));
    setCurrencyCode(expense.currencyCode());
    setGrossInBaseCurrency(expense.grossInBaseCurrencyValue());
    setVatLines(lineInputs(expense, m_defaultRate));
    setPaymentMethod(loadedMethod(expense));
    // Any status other than "paid" loads as unpaid.
    setIsPaid(expense.paymentStatusRaw() == QLatin1String("paid"));
    // The invoice date fills in for a missing paid day, so the field has a usable date when the
    // user switches to paid. The due date below does the same.
    setPaidDate(expense.paidDate().value_or(expense.invoiceDate()));
    setHasDueDate(expense.dueDate().has_value());
    setDueDate(expense.dueDate().value_or(expense.invoiceDate()));
    setSupplierIBAN(groupedIBAN(expense.supplierIBAN().value_or(QString())));
    setSupplierBIC(expense.supplierBIC().value_or(QString()));
    setPaymentReference(expense.paymentReference().value_or(QString()));
    setNotes(expense.notes().value_or(QString()));
    // Taken from the expense, replacing the company's present setting, so an older expense keeps
    // the status it was booked under.
    setOwnSmallBusiness(expense.ownSmallBusiness());
    setInputTaxFlatRate(expense.inputTaxFlatRate());
    // A stored flat-rate choice stays visible and changeable.
    if (!m_offersInputTaxFlatRate)
        setOffersInputTaxFlatRate(expense.inputTaxFlatRate());
    // A reviewed expense's payment data are the user's.
    const bool reviewed = expense.reviewedAt().has_value();
    setPaymentTouched(reviewed);
    // A stored due date counts as given, not derived, so derivePaymentDefaults() keeps it.
    m_dueDateIsDerived = false;
    m_isLoading = false;
    // Runs after loading has ended, since derivePaymentDefaults() returns at once while
    // m_isLoading is set. Only an unreviewed expense with an entered total of zero gets its
    // payment state derived again.
    if (!reviewed && hasZeroTotal(m_vatLines))
        derivePaymentDefaults();
}

// Takes over what describes the seller, the category, the tax, the amounts and the way of paying.
// The source's invoice number, payment reference and original are not read, and those fields keep
// whatever the form already holds.
void ExpenseFormModel::loadCopy(const Expense& source)
{
    m_isLoading = true;
    setDocumentKind(loadedKind(source));
    setSupplier(source.supplier());
    setSellerName(loadedSellerName(source));
    setSellerVATID(source.sellerVATID());
    setCategoryKey(source.categoryKey());
    setTaxTreatment(loadedTreatment(source));
    // Unlike load(), which keeps a stored flat-rate choice visible, a copy takes it only if the
    // company offers it now.
    setInputTaxFlatRate(m_offersInputTaxFlatRate && source.inputTaxFlatRate());
    setCurrencyCode(source.currencyCode());
    setGrossInBaseCurrency(std::nullopt);
    setVatLines(lineInputs(source, m_defaultRate));
    setPaymentMethod(loadedMethod(source));
    setSupplierIBAN(groupedIBAN(source.supplierIBAN().value_or(QString())));
    setSupplierBIC(source.supplierBIC().value_or(QString()));
    setNotes(source.notes().value_or(QString()));
    // Read once, so the invoice date and the received date are the same moment.
    const Date now = Date::now();
    setInvoiceDate(now);
    setReceivedDate(now);
    setServiceMode(ExpenseServiceMode::none);
    setHasDueDate(false);
    m_isLoading = false;
    // Has to come before deriving: a payment still marked as touched would keep its old paid state
    // and day.
    setPaymentTouched(false);
    m_dueDateIsDerived = false;
    derivePaymentDefaults();
}

void ExpenseFormModel::derivePaymentDefaults()
{
    // The setters called below call back into this method or mark the payment as touched;
    // m_isApplyingDefaults stops both.
    if (m_isLoading || m_isApplyingDefaults)
        return;
    m_isApplyingDefaults = true;
    // Only a due date that was entered or loaded is kept. One derived earlier is left out and
    // worked out anew, so it follows changes of invoice date or supplier.
    const std::optional<Date> kept
        = m_hasDueDate && !m_dueDateIsDerived ? std::optional<Date>(m_dueDate) : std::nullopt;
    std::optional<int> term;
    // A term of 0 or fewer days counts as no term.
    if (m_supplier && m_supplier->defaultPaymentTermDays() >= 1)
        term = m_supplier->defaultPaymentTermDays();
    const std::optional<QString> method
        = m_paymentMethod ? std::optional<QString>(m_paymentMethod->rawValue()) : std::nullopt;
    const ExpensePaymentDefaults defaults = Expense::paymentDefaults(
        hasZeroTotal(m_vatLines), m_documentKind.rawValue(), method, m_invoiceDate, kept, term);
    if (!kept) {
        if (defaults.dueDate) {
            setHasDueDate(true);
            setDueDate(*defaults.dueDate);
            // Remembers that this date is the form's own, so that a later run may replace or
            // remove it.
            m_dueDateIsDerived = true;
        } else if (m_dueDateIsDerived) {
            // Removes only a due date that was derived before.
            setHasDueDate(false);
            m_dueDateIsDerived = false;
        }
    }
    // Once the user has set the paid switch or the paid day, both are left alone, while the due
    // date is still derived.
    if (!m_paymentTouched) {
        setIsPaid(defaults.isPaid);
        setPaidDate(defaults.paidDate.value_or(m_invoiceDate));
    }
    m_isApplyingDefaults = false;
}
