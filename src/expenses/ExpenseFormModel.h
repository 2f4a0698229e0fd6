// The editable state of one expense while its editor is open: the fields with one change signal each,
// the effects one field has on others, the VAT lines, loading, recognised values, the checks and saving.
#pragma once

#include "expenses/ExpenseFormSnapshot.h"
#include "expenses/ExpenseServiceMode.h"
#include "expenses/ExpenseVATLineInput.h"

#include "company/ExpenseDocumentKind.h"
#include "company/ExpensePaymentMethod.h"
#include "company/ExpenseTaxTreatment.h"
#include "model/IdentifierChecks.h"
#include "model/SupplierDraft.h"
#include "receipts/EInvoiceExpenseDraft.h"
#include "receipts/PendingOriginal.h"
#include "receipts/ReceiptRecognition.h"
#include "receipts/ReceiptRecognitionDraft.h"
#include "store/Date.h"
#include "store/FieldRefusals.h"
#include "store/Result.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CompanyProfile;
class StoredRecordWatch;
class Expense;
class ExpenseDocument;
class ObjectContext;
class Supplier;

class ExpenseFormModel final : public QObject
{
    Q_OBJECT

public:
    // Every field at its default; the seven dates at the current moment.
    explicit ExpenseFormModel(QObject* parent = nullptr);

    // ---- Fields ----------------------------------------------------------------------------------
    // Writing a value equal to the current one is silent and starts no effect. Effects: the document
    // kind, payment method, invoice date and the lines' zero total re-derive the payment defaults (an
    // own receipt first zeroes the rates); reverse charge and intra-community zero the rates; a new
    // supplier fills what the form lacks of its defaults; a changed paid state or date counts as the
    // user's; a changed due date stops being derived.
    ExpenseDocumentKind documentKind() const { return m_documentKind; }
    Supplier* supplier() const { return m_supplier; }
    const QString& sellerName() const { return m_sellerName; }
    const QString& supplierInvoiceNumber() const { return m_supplierInvoiceNumber; }
    const QString& precedingInvoiceNumber() const { return m_precedingInvoiceNumber; }
    const std::optional<QString>& sellerVATID() const { return m_sellerVATID; }
    const std::optional<QString>& eInvoiceTypeCode() const { return m_eInvoiceTypeCode; }
    const std::optional<SupplierDraft>& eInvoiceSeller() const { return m_eInvoiceSeller; }
    bool createsSupplierOnSave() const { return m_createsSupplierOnSave; }
    const Date& invoiceDate() const { return m_invoiceDate; }
    const Date& receivedDate() const { return m_receivedDate; }
    ExpenseServiceMode serviceMode() const { return m_serviceMode; }
    const Date& serviceDate() const { return m_serviceDate; }
    const Date& servicePeriodStart() const { return m_servicePeriodStart; }
    const Date& servicePeriodEnd() const { return m_servicePeriodEnd; }
    const std::optional<QString>& categoryKey() const { return m_categoryKey; }
    ExpenseTaxTreatment taxTreatment() const { return m_taxTreatment; }
    const QString& currencyCode() const { return m_currencyCode; }
    const std::optional<double>& grossInBaseCurrency() const { return m_grossInBaseCurrency; }
    const QList<ExpenseVATLineInput>& vatLines() const { return m_vatLines; }
    const std::optional<ExpensePaymentMethod>& paymentMethod() const { return m_paymentMethod; }
    bool isPaid() const { return m_isPaid; }
    const Date& paidDate() const { return m_paidDate; }
    bool hasDueDate() const { return m_hasDueDate; }
    const Date& dueDate() const { return m_dueDate; }
    const QString& supplierIBAN() const { return m_supplierIBAN; }
    const QString& supplierBIC() const { return m_supplierBIC; }
    const QString& paymentReference() const { return m_paymentReference; }
    const QString& notes() const { return m_notes; }
    const std::optional<PendingOriginal>& pendingOriginal() const { return m_pendingOriginal; }
    bool removesStoredOriginal() const { return m_removesStoredOriginal; }
    Expense* existingExpense() const { return m_existingExpense; }
    // Whether the expense being edited was changed or deleted in another window or process.
    StoredRecordWatch& storedRecord() const { return *m_storedRecord; }
    // The input no longer belongs to the stored expense (deleted or changed elsewhere): the next save
    // makes a new expense of it, with the original only when one is pending.
    void detachFromStoredExpense();
    const QString& baseCurrencyCode() const { return m_baseCurrencyCode; }
    bool ownSmallBusiness() const { return m_ownSmallBusiness; }
    bool inputTaxFlatRate() const { return m_inputTaxFlatRate; }
    bool offersInputTaxFlatRate() const { return m_offersInputTaxFlatRate; }
    const QList<double>& rateOptions() const { return m_rateOptions; }
    double defaultRate() const { return m_defaultRate; }
    bool paymentTouched() const { return m_paymentTouched; }

    void setDocumentKind(ExpenseDocumentKind value);
    void setSupplier(Supplier* value);
    void setSellerName(const QString& value);
    void setSupplierInvoiceNumber(const QString& value);
    void setPrecedingInvoiceNumber(const QString& value);
    void setSellerVATID(const std::optional<QString>& value);
    void setEInvoiceTypeCode(const std::optional<QString>& value);
    void setEInvoiceSeller(const std::optional<SupplierDraft>& value);
    void setCreatesSupplierOnSave(bool value);
    void setInvoiceDate(const Date& value);
    void setReceivedDate(const Date& value);
    void setServiceMode(ExpenseServiceMode value);
    void setServiceDate(const Date& value);
    void setServicePeriodStart(const Date& value);
    void setServicePeriodEnd(const Date& value);
    void setCategoryKey(const std::optional<QString>& value);
    void setTaxTreatment(ExpenseTaxTreatment value);
    void setCurrencyCode(const QString& value);
    void setGrossInBaseCurrency(const std::optional<double>& value);
    void setVatLines(const QList<ExpenseVATLineInput>& value);
    void setPaymentMethod(const std::optional<ExpensePaymentMethod>& value);
    void setIsPaid(bool value);
    void setPaidDate(const Date& value);
    void setHasDueDate(bool value);
    void setDueDate(const Date& value);
    void setSupplierIBAN(const QString& value);
    void setSupplierBIC(const QString& value);
    void setPaymentReference(const QString& value);
    void setNotes(const QString& value);
    void setPendingOriginal(const std::optional<PendingOriginal>& value);
    void setRemovesStoredOriginal(bool value);
    void setExistingExpense(Expense* value);
    void setBaseCurrencyCode(const QString& value);
    void setOwnSmallBusiness(bool value);
    void setInputTaxFlatRate(bool value);
    void setOffersInputTaxFlatRate(bool value);
    void setRateOptions(const QList<double>& value);
    void setDefaultRate(double value);
    void setPaymentTouched(bool value);

    // Plain flags: they never notify and start no effect.
    // The user has chosen whether to create the supplier; suggestions leave `createsSupplierOnSave` alone.
    bool supplierCreationChosen() const { return m_supplierCreationChosen; }
    void setSupplierCreationChosen(bool value) { m_supplierCreationChosen = value; }
    // The due date came from the payment defaults and may be replaced or removed by them.
    bool dueDateIsDerived() const { return m_dueDateIsDerived; }
    void setDueDateIsDerived(bool value) { m_dueDateIsDerived = value; }
    // Set while the form is filled from stored or recognised data: no effect runs.
    bool isLoading() const { return m_isLoading; }
    void setIsLoading(bool value) { m_isLoading = value; }
    // Set while the payment defaults are written: their own writes start no effect.
    bool isApplyingDefaults() const { return m_isApplyingDefaults; }
    void setIsApplyingDefaults(bool value) { m_isApplyingDefaults = value; }

    // ---- Derived values and small operations ----------------------------------------------------
    // The trimmed, upper-cased currency differs from the upper-cased base currency.
    bool isForeignCurrency() const;
    // The existing expense's original, unless it is to be removed.
    ExpenseDocument* storedOriginal() const;
    // False only for a locked expense that already has its original.
    bool canChangeOriginal() const;
    void attachOriginal(const PendingOriginal& file);
    void removeOriginal();
    // The seller's party data with the form's seller name, VAT ID and a valid IBAN and BIC; none without
    // a seller or a name.
    std::optional<SupplierDraft> newSupplierDraft() const;
    // Moves a new expense to another company (none: the main company without a profile): its defaults,
    // a foreign currency kept, a supplier of another company dropped.
    void applyCompany(const CompanyProfile* company);
    // Fills an empty category, payment method, IBAN and BIC from the linked supplier.
    void applySupplierDefaults();
    // Blanks removed, upper-cased, in groups of four.
    static QString groupedIBAN(const QString& iban);

    // ---- VAT lines ----------------------------------------------------------------------------------
    // Each finds its line by id and does nothing for an unknown one.
    void setGross(double amount, const QUuid& line);
    void setNet(double amount, const QUuid& line);
    void setVAT(double amount, const QUuid& line);
    void setRate(double rate, const QUuid& line);
    // Puts a line back as it was (by its id): a typed amount turned into a text that is no number, and
    // no amount read from part of it may stay.
    void restoreLine(const ExpenseVATLineInput& line);
    // The text as a percentage kept to one decimal; unreadable text or a percentage outside 0 to 100
    // changes nothing.
    void applyCustomRate(const QString& text, const QUuid& line);
    // A line at the first offered rate no line uses, else at the default rate.
    void addVATLine();
    // The last line is never removed.
    void removeVATLine(const QUuid& line);
    // Rate 0 on every line, unless the form is loading.
    void zeroLineRates();
    // The offered rates and the rates of the lines, highest first.
    QList<double> rateChoices() const;
    // The lines to store: those with any amount that is not 0 and a rate.
    QList<ExpenseVATLine> storedVATLines() const;
    // A line waits for its rate to be chosen (see ExpenseVATLineInput::rateUnread), and why the receipt gave none.
    bool asksForRate() const;
    QString rateQuestion() const;
    static QList<ExpenseVATLineInput> lineInputs(const Expense& expense, double defaultRate);
    double linesNetTotal() const;
    double linesGrossTotal() const;
    // The VAT of the lines that are value added tax.
    double linesInputTax() const;
    // Nothing for an own receipt, the input-tax flat rate, a small business or a treatment other than
    // standard.
    double deductibleInputTax() const;
    bool hasAnyAmount() const;
    // Entered lines whose gross adds up to 0 to the cent: the expense counts as settled.
    static bool hasZeroTotal(const QList<ExpenseVATLineInput>& lines);
    bool hasImplausibleVAT() const;

    // ---- Loading ------------------------------------------------------------------------------------
    // The company's currency, tax flags and rates (none: the defaults of a German company).
    void loadCompanyDefaults(const CompanyProfile* company);
    // An existing expense to edit.
    void load(Expense& expense);
    // A new expense that starts as a copy of another.
    void loadCopy(const Expense& source);
    // The due date, paid state and paid date as the kind, method, amounts, invoice date and supplier's
    // term give them; a due date or paid state the user set stays.
    void derivePaymentDefaults();

    // ---- Recognised values --------------------------------------------------------------------------
    void applyRecognition(
        const ReceiptRecognitionDraft& draft, Supplier* supplier, const ReceiptRecognition::OwnIdentity& identity);
    void applyEInvoice(
        const EInvoiceExpenseDraft& draft, Supplier* supplier, const std::optional<QString>& countryCode);
    // Offers to create the supplier on save, unless the user has decided or the expense was reviewed.
    void suggestSupplierCreation(bool offered);

    // ---- Checks -------------------------------------------------------------------------------------
    // The fields the user can change, for telling unsaved input.
    ExpenseFormSnapshot snapshot() const;
    // What keeps the form from being saved: the German labels of the empty required fields, then those
    // whose value is there but wrong with why, in a fixed order; empty when the form can be saved.
    FieldRefusals refusals() const;
    // The labels of both, the empty ones first.
    QStringList missingFields() const { return refusals().fields(); }
    // The identifiers of the expense under the checks every form shares: the supplier's IBAN and BIC
    // as typed, and the VAT ID the seller's document gave.
    QList<IdentifierChecks::Field> identifierFields() const;

    // ---- Saving -------------------------------------------------------------------------------------
    // Links or creates the supplier asked for, writes the expense, stores or removes the original and
    // saves the context. On failure the context is rolled back, the former supplier is linked again and
    // every other input stays; on success further saves update the same expense.
    // A save into an expense deleted elsewhere is refused with the input kept.
    Result<Expense*> save(ObjectContext& context, const CompanyProfile* company);
    void createSupplierIfNeeded(ObjectContext& context, const CompanyProfile* company);
    // The created or updated expense with every field written; not saved.
    Result<Expense*> writeExpense(ObjectContext& context, const CompanyProfile* company);
    // Every field of the form written into the expense, as saving writes them, without the review stamp,
    // the original or a save: how a receipt imported in a batch takes what was read from it.
    Status writeFields(Expense& expense) const;
    // No supplier linked and a new-supplier draft at hand.
    bool canCreateSupplier() const;
    // Takes a seller read from a stored original, unless the form already has one.
    void adoptSellerDraft(const std::optional<SupplierDraft>& draft, bool suggest);

Q_SIGNALS:
    void documentKindChanged();
    void supplierChanged();
    void sellerNameChanged();
    void supplierInvoiceNumberChanged();
    void precedingInvoiceNumberChanged();
    void sellerVATIDChanged();
    void eInvoiceTypeCodeChanged();
    void eInvoiceSellerChanged();
    void createsSupplierOnSaveChanged();
    void invoiceDateChanged();
    void receivedDateChanged();
    void serviceModeChanged();
    void serviceDateChanged();
    void servicePeriodStartChanged();
    void servicePeriodEndChanged();
    void categoryKeyChanged();
    void taxTreatmentChanged();
    void currencyCodeChanged();
    void grossInBaseCurrencyChanged();
    void vatLinesChanged();
    void paymentMethodChanged();
    void isPaidChanged();
    void paidDateChanged();
    void hasDueDateChanged();
    void dueDateChanged();
    void supplierIBANChanged();
    void supplierBICChanged();
    void paymentReferenceChanged();
    void notesChanged();
    void pendingOriginalChanged();
    void removesStoredOriginalChanged();
    void existingExpenseChanged();
    void baseCurrencyCodeChanged();
    void ownSmallBusinessChanged();
    void inputTaxFlatRateChanged();
    void offersInputTaxFlatRateChanged();
    void rateOptionsChanged();
    void defaultRateChanged();
    void paymentTouchedChanged();

private:
    template <typename T> bool store(T& field, const T& value, void (ExpenseFormModel::*changed)());
    void assignLine(const QUuid& line, const std::function<void(ExpenseVATLineInput&)>& change);
    // The gross of the lines waiting for a rate, counted whole as net.
    double unreadRateGross() const;
    // Reverse charge and intra-community supplies carry no VAT on the paper: their gross holds no input tax.
    static bool carriesNoVAT(ExpenseTaxTreatment treatment);
    void setSupplierQuietly(Supplier* supplier);
    // Marks the draft's payment as the user's, ends the loading and links the matched supplier.
    void finishApplying(const std::optional<Date>& paidOn, Supplier* supplier);
    // A period when both ends are given, else a date; false when neither is, and nothing changes then.
    bool applyService(
        const std::optional<Date>& date, const std::optional<Date>& periodStart, const std::optional<Date>& periodEnd);

    ExpenseDocumentKind m_documentKind = ExpenseDocumentKind::invoice;
    Supplier* m_supplier = nullptr;
    QString m_sellerName;
    QString m_supplierInvoiceNumber;
    QString m_precedingInvoiceNumber;
    std::optional<QString> m_sellerVATID;
    std::optional<QString> m_eInvoiceTypeCode;
    std::optional<SupplierDraft> m_eInvoiceSeller;
    bool m_createsSupplierOnSave = false;
    Date m_invoiceDate = Date::now();
    Date m_receivedDate = Date::now();
    ExpenseServiceMode m_serviceMode = ExpenseServiceMode::none;
    Date m_serviceDate = Date::now();
    Date m_servicePeriodStart = Date::now();
    Date m_servicePeriodEnd = Date::now();
    std::optional<QString> m_categoryKey;
    ExpenseTaxTreatment m_taxTreatment = ExpenseTaxTreatment::standard;
    QString m_currencyCode = QStringLiteral("EUR");
    std::optional<double> m_grossInBaseCurrency;
    QList<ExpenseVATLineInput> m_vatLines;
    std::optional<ExpensePaymentMethod> m_paymentMethod;
    bool m_isPaid = false;
    Date m_paidDate = Date::now();
    bool m_hasDueDate = false;
    Date m_dueDate = Date::now();
    QString m_supplierIBAN;
    QString m_supplierBIC;
    QString m_paymentReference;
    QString m_notes;
    std::optional<PendingOriginal> m_pendingOriginal;
    bool m_removesStoredOriginal = false;
    Expense* m_existingExpense = nullptr;
    StoredRecordWatch* m_storedRecord;
    QString m_baseCurrencyCode = QStringLiteral("EUR");
    bool m_ownSmallBusiness = false;
    bool m_inputTaxFlatRate = false;
    bool m_offersInputTaxFlatRate = false;
    QList<double> m_rateOptions = { 0.19, 0.07, 0.0 };
    double m_defaultRate = 0.19;
    bool m_paymentTouched = false;
    QString m_rateQuestion;
    bool m_supplierCreationChosen = false;
    bool m_dueDateIsDerived = false;
    bool m_isLoading = false;
    bool m_isApplyingDefaults = false;
};
