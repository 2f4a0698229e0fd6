// Copying a recognised receipt or a received e-invoice into the expense form: which values overwrite a
// field and which only fill it when one was read.
#include "expenses/ExpenseFormModel.h"

#include "model/Expense.h"
#include "model/Supplier.h"

#include "store/LocalizedStrings.h"
#include "tax/TextTrimming.h"

#include <algorithm>

namespace {

// Where a draft's exact lines become numbers of the form: each amount is its cents, a hundredth at a time.
QList<ExpenseVATLineInput> converted(const QList<DraftVATLine>& lines)
{
    QList<ExpenseVATLineInput> inputs;
    for (const DraftVATLine& line : lines) {
        inputs.append(ExpenseVATLineInput::fromStored(ExpenseVATLine(line.rate, double(line.netCents) / 100,
            double(line.vatCents) / 100, line.category, line.taxType, line.isDerivedFromGross)));
    }
    return inputs;
}

// Empty when the name read is exactly the matched supplier's own, so that the supplier's name shows.
QString sellerNameBeside(const QString& read, const Supplier* supplier)
{
    if (supplier && TextTrimming::trimmed(supplier->name()) == read)
        return QString();
    return read;
}

// Why a receipt's total came without a rate, as the recognition card says it.
QString rateQuestionOf(const ReceiptRecognitionDraft& draft)
{
    const bool ratesWithoutAmounts = std::any_of(draft.amountDoubts.cbegin(), draft.amountDoubts.cend(),
        [](const Murello::ReceiptAmountDoubt& doubt) {
            return doubt.kind == Murello::ReceiptAmountDoubt::Kind::taxAmountsNotRead;
        });
    return LocalizedStrings::text(ratesWithoutAmounts ? QStringLiteral("expense.recognition.doubt.taxAmounts")
                                                      : QStringLiteral("expense.recognition.doubt.noRate"));
}

} // namespace

bool ExpenseFormModel::applyService(
    const std::optional<Date>& date, const std::optional<Date>& periodStart, const std::optional<Date>& periodEnd)
{
    if (periodStart && periodEnd) {
        setServiceMode(ExpenseServiceMode::period);
        setServicePeriodStart(*periodStart);
        setServicePeriodEnd(*periodEnd);
        return true;
    }
    if (date) {
        setServiceMode(ExpenseServiceMode::date);
        setServiceDate(*date);
        return true;
    }
    return false;
}

void ExpenseFormModel::finishApplying(const std::optional<Date>& paidOn, Supplier* supplier)
{
    if (paidOn) {
        setIsPaid(true);
        setPaidDate(*paidOn);
        setPaymentTouched(true);
    }
    m_isLoading = false;
    // The supplier's defaults, or else the payment defaults, once, from the final state.
    if (supplier && supplier != m_supplier)
        setSupplier(supplier);
    else
        derivePaymentDefaults();
}

void ExpenseFormModel::suggestSupplierCreation(bool offered)
{
    if (m_supplierCreationChosen)
        return;
    const bool unreviewed = !m_existingExpense || !m_existingExpense->reviewedAt();
    setCreatesSupplierOnSave(offered && unreviewed);
}

void ExpenseFormModel::applyRecognition(
    const ReceiptRecognitionDraft& draft, Supplier* supplier, const ReceiptRecognition::OwnIdentity& identity)
{
    m_isLoading = true;
    if (draft.documentKind)
        setDocumentKind(*draft.documentKind);
    if (draft.sellerVATID)
        setSellerVATID(draft.sellerVATID);
    if (const std::optional<SupplierDraft> seller = draft.supplierDraft()) {
        setEInvoiceSeller(seller);
        suggestSupplierCreation(draft.offersNewSupplier());
    }
    if (draft.sellerName)
        setSellerName(sellerNameBeside(*draft.sellerName, supplier));
    if (draft.number)
        setSupplierInvoiceNumber(*draft.number);
    if (draft.invoiceDate)
        setInvoiceDate(*draft.invoiceDate);
    applyService(draft.serviceDate, draft.servicePeriodStart, draft.servicePeriodEnd);
    if (draft.currencyCode) {
        setCurrencyCode(*draft.currencyCode);
        if (*draft.currencyCode != m_baseCurrencyCode && draft.otherCurrencyCode == m_baseCurrencyCode
            && draft.otherCurrencyAmount)
            setGrossInBaseCurrency(ReceiptRecognitionDraft::formAmount(draft.otherCurrencyAmount));
    }
    setTaxTreatment(draft.suggestedTaxTreatment(identity));
    if (!draft.vatLines.isEmpty()) {
        setVatLines(converted(draft.vatLines));
    } else if (draft.gross) {
        const double gross = *ReceiptRecognitionDraft::formAmount(draft.gross);
        // A small business charges no VAT, and the paper of some treatments carries none: their gross holds no
        // input tax. Any other rate is the paper's to give, and the user's to choose when it was not read.
        const bool noVAT = draft.taxHint == ReceiptTaxHint::smallBusiness || carriesNoVAT(m_taxTreatment);
        ExpenseVATLineInput line = ExpenseVATLineInput::unreadRate(gross);
        if (noVAT)
            line.zeroRate();
        m_rateQuestion = rateQuestionOf(draft);
        setVatLines({ line });
    }
    if (draft.paymentMethod)
        setPaymentMethod(draft.paymentMethod);
    if (draft.iban)
        setSupplierIBAN(groupedIBAN(*draft.iban));
    if (draft.bic)
        setSupplierBIC(*draft.bic);
    if (draft.paymentReference)
        setPaymentReference(*draft.paymentReference);
    if (draft.dueDate) {
        setHasDueDate(true);
        setDueDate(*draft.dueDate);
        m_dueDateIsDerived = false;
    }
    finishApplying(draft.isPaid ? std::optional<Date>(draft.paidDate.value_or(m_invoiceDate)) : std::nullopt, supplier);
}

void ExpenseFormModel::applyEInvoice(
    const EInvoiceExpenseDraft& draft, Supplier* supplier, const std::optional<QString>& countryCode)
{
    m_isLoading = true;
    setDocumentKind(draft.documentKind);
    setEInvoiceTypeCode(draft.typeCode);
    setSellerVATID(draft.seller.vatID);
    setEInvoiceSeller(draft.seller.name.isEmpty() ? std::nullopt : std::optional<SupplierDraft>(draft.seller));
    suggestSupplierCreation(m_eInvoiceSeller.has_value());
    setSellerName(sellerNameBeside(draft.seller.name, supplier));
    setSupplierInvoiceNumber(draft.number.value_or(QString()));
    setPrecedingInvoiceNumber(draft.precedingInvoiceNumber.value_or(QString()));
    if (draft.invoiceDate)
        setInvoiceDate(*draft.invoiceDate);
    if (!applyService(draft.serviceDate, draft.servicePeriodStart, draft.servicePeriodEnd))
        setServiceMode(ExpenseServiceMode::none);
    if (draft.currencyCode)
        setCurrencyCode(*draft.currencyCode);
    setTaxTreatment(draft.suggestedTaxTreatment(countryCode));
    if (!draft.vatLines.isEmpty())
        setVatLines(converted(draft.vatLines));
    setPaymentMethod(draft.paymentMethod);
    setSupplierIBAN(draft.iban ? groupedIBAN(*draft.iban) : QString());
    setSupplierBIC(draft.bic.value_or(QString()));
    setPaymentReference(draft.paymentReference.value_or(QString()));
    setHasDueDate(draft.dueDate.has_value());
    setDueDate(draft.dueDate.value_or(m_invoiceDate));
    m_dueDateIsDerived = false;
    finishApplying(draft.isPrepaid ? std::optional<Date>(m_invoiceDate) : std::nullopt, supplier);
}
