// The editing state behind one open invoice form: dates and service period, client, references,
// taxation, rows, attachments, texts, payment terms, payments and deposits, with the company and
// client defaults, the change snapshot and the operations the form calls while the user types.
#pragma once

#include "invoices/EditorStateFields.h"
#include "invoices/InvoiceValidationResult.h"
#include "invoices/LineItemEditing.h"
#include "invoices/LineItemFormData.h"

#include "model/DepositDeduction.h"
#include "model/InvoiceAttachmentList.h"
#include "model/ServiceDays.h"
#include "numbering/CustomNumberCheck.h"
#include "numbering/issuing/CreditNoteBalance.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "numbering/vocabulary/DocumentType.h"
#include "payments/MarginScheme.h"
#include "payments/PaymentDraft.h"
#include "store/Date.h"
#include "store/Error.h"
#include "store/Result.h"
#include "tax/DeliveryAddress.h"
#include "tax/FlatRateScheme.h"
#include "tax/OperationNature.h"
#include "tax/TaxMode.h"
#include "tax/TaxSetting.h"
#include "tax/VATChoice.h"
#include "tax/VATExemption.h"
#include "tax/ValidationIssue.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>

class CatalogItem;
class Client;
class CompanyProfile;
class Invoice;
class InvoiceLineItem;
class ObjectContext;
class StoredRecordWatch;

// One row of the service-days list: a single day, or a range when `isRange` is set.
struct ServiceDayDraft
{
    QUuid id;
    Date start;
    // Ignored while `isRange` is clear.
    Date end;
    bool isRange = false;

    bool operator==(const ServiceDayDraft&) const = default;
};

// How the form asks for the time of supply. Derived from the flags, never stored on its own.
enum class DeliveryEntryMode { date, period, month, days };

// Every stored property of the editor, in declaration order: type, name, and the name in setters.
// The properties of the second kind run a rule when assigned and have hand-written setters.
#define TALLWICK_INVOICE_EDITOR_STATE(FIELD, FIELD_WITH_RULE)                                                          \
    FIELD_WITH_RULE(Client*, selectedClient, SelectedClient)                                                           \
    FIELD(Date, invoiceDate, InvoiceDate)                                                                              \
    FIELD(Date, deliveryDate, DeliveryDate)                                                                            \
    FIELD(bool, hasDeliveryDate, HasDeliveryDate)                                                                      \
    FIELD(bool, deliveryIsPeriod, DeliveryIsPeriod)                                                                    \
    FIELD(Date, servicePeriodStart, ServicePeriodStart)                                                                \
    FIELD(Date, servicePeriodEnd, ServicePeriodEnd)                                                                    \
    FIELD(bool, deliveryIsMonth, DeliveryIsMonth)                                                                      \
    FIELD(bool, deliveryIsDays, DeliveryIsDays)                                                                        \
    FIELD(QList<ServiceDayDraft>, serviceDayDrafts, ServiceDayDrafts)                                                  \
    FIELD(QString, customInvoiceNumber, CustomInvoiceNumber)                                                           \
    FIELD(QString, purchaseOrderReference, PurchaseOrderReference)                                                     \
    FIELD(QString, contractReference, ContractReference)                                                               \
    FIELD(QString, quoteReference, QuoteReference)                                                                     \
    FIELD(QString, orderConfirmationReference, OrderConfirmationReference)                                             \
    FIELD(bool, hasDeliveryAddress, HasDeliveryAddress)                                                                \
    FIELD(DeliveryAddress, deliveryAddress, DeliveryAddress)                                                           \
    FIELD(OperationNature, operationNature, OperationNature)                                                           \
    FIELD(bool, isFrenchCompany, IsFrenchCompany)                                                                      \
    FIELD(std::optional<bool>, carriedVATOnDebits, CarriedVATOnDebits)                                                 \
    FIELD(int, paymentTermDays, PaymentTermDays)                                                                       \
    FIELD_WITH_RULE(TaxMode, taxMode, TaxMode)                                                                         \
    FIELD_WITH_RULE(std::optional<FlatRateScheme>, flatRateScheme, FlatRateScheme)                                     \
    FIELD(std::optional<VATExemption>, vatExemption, VatExemption)                                                     \
    TALLWICK_DOCUMENT_EDITOR_ROWS_STATE(FIELD)                                                                         \
    FIELD(InvoiceAttachmentList, attachmentList, AttachmentList)                                                       \
    FIELD(bool, attachmentsAreEditable, AttachmentsAreEditable)                                                        \
    FIELD(QString, headerNote, HeaderNote)                                                                             \
    FIELD(QString, footerNote, FooterNote)                                                                             \
    FIELD(QList<PaymentDraft>, payments, Payments)                                                                     \
    FIELD(bool, useDirectDebit, UseDirectDebit)                                                                        \
    FIELD(bool, skontoEnabled, SkontoEnabled)                                                                          \
    FIELD(double, skontoPercent, SkontoPercent)                                                                        \
    FIELD(int, skontoDays, SkontoDays)                                                                                 \
    FIELD(bool, skonto2Enabled, Skonto2Enabled)                                                                        \
    FIELD(double, skonto2Percent, Skonto2Percent)                                                                      \
    FIELD(int, skonto2Days, Skonto2Days)                                                                               \
    FIELD(QList<Invoice*>, availableDeposits, AvailableDeposits)                                                       \
    FIELD(QSet<QUuid>, selectedDepositIDs, SelectedDepositIDs)                                                         \
    FIELD(QList<DepositDeduction>, carriedDeductions, CarriedDeductions)                                               \
    FIELD(Date, correctionDueDate, CorrectionDueDate)                                                                  \
    FIELD(qint32, amountsVersion, AmountsVersion)                                                                      \
    FIELD(QList<ValidationIssue>, validationIssues, ValidationIssues)                                                  \
    FIELD(QString, previewInvoiceNumber, PreviewInvoiceNumber)                                                         \
    FIELD(Invoice*, existingInvoice, ExistingInvoice)                                                                  \
    FIELD(QSet<QUuid>, knownLineItemIDs, KnownLineItemIDs)                                                             \
    FIELD(DocumentType, documentType, DocumentType)                                                                    \
    FIELD(std::optional<QUuid>, originalInvoiceID, OriginalInvoiceID)                                                  \
    FIELD(std::optional<QString>, originalInvoiceNumberSnapshot, OriginalInvoiceNumberSnapshot)                        \
    FIELD(std::optional<Date>, originalInvoiceDateSnapshot, OriginalInvoiceDateSnapshot)                               \
    FIELD(std::optional<CreditNoteBalance>, creditNoteBalance, CreditNoteBalance)                                      \
    FIELD(ObjectContext*, viewContext, ViewContext)                                                                    \
    FIELD(bool, companySupportsSEPADirectDebit, CompanySupportsSEPADirectDebit)                                        \
    FIELD(CompanyProfile*, profile, Profile)                                                                           \
    FIELD(QString, seededHeaderNote, SeededHeaderNote)                                                                 \
    FIELD(QString, seededFooterNote, SeededFooterNote)                                                                 \
    FIELD(int, seededPaymentTermDays, SeededPaymentTermDays)                                                           \
    FIELD(TaxSetting, seededTaxSetting, SeededTaxSetting)

class InvoiceEditorViewModel : public QObject, public LineItemEditing
{
    Q_OBJECT

public:
    // Names each stored property in the change signals.
    TALLWICK_EDITOR_FIELDS(TALLWICK_INVOICE_EDITOR_STATE)

    // The editable values under fixed keys; two snapshots differ when some key's values differ.
    using Snapshot = QHash<QString, QVariant>;

    // Dates start now, each with its own reading of the clock; a term of 14 days; regular taxation
    // with net prices; direct debit and a service date given; discounts of 2 % for 7 days and 1 %
    // for 14 days, both off; an empty attachment list of the current version.
    explicit InvoiceEditorViewModel(QObject* parent = nullptr);
    ~InvoiceEditorViewModel() override;

    // ---- State ---------------------------------------------------------------------------------
    // Assigning the value a property holds announces nothing; any other value is announced before
    // and after it is stored. Values compare exactly; records by identity.
    TALLWICK_EDITOR_ACCESSORS(TALLWICK_INVOICE_EDITOR_STATE)

    // Stores the client, also the one already chosen, and then derives again what follows it.
    void setSelectedClient(Client* client);
    // A new mode other than regular puts every row at 0 %; switching back restores nothing.
    // Categories, the exemption and the flat-rate scheme stay.
    void setTaxMode(TaxMode mode);
    // Stores the scheme without re-rating the rows (set-up and prefill); `setFlatRateScheme` is the
    // switch the user flips.
    void storeFlatRateScheme(const std::optional<FlatRateScheme>& scheme);

    // ---- Company and client defaults -----------------------------------------------------------
    // Keeps the context and the profile and fills in the company's defaults; without a profile the
    // defaults keep their initial values.
    void configure(ObjectContext* context, CompanyProfile* company);
    // Direct debit, the deposits offered, texts, term and tax setting by the seeded rule, and the
    // number preview, in that order.
    void clientDidChange();
    // A final invoice is offered the client's sent, paid or overdue deposits outside the trash that
    // no other final invoice settled, oldest first; the choice keeps only offered deposits.
    void refreshAvailableDeposits();
    // The client's default texts, payment term and tax setting replace the current ones only while
    // the user has not changed them since they were last filled in. Ordinary invoice types only.
    void refreshClientTexts();
    void refreshClientPaymentTerm();
    void refreshClientTaxSetting();
    // The number a new document of the type would get; empty when the service fails, and for an
    // invoice numbered per customer while no client is chosen.
    void refreshPreviewNumber();

    // ---- Document data -------------------------------------------------------------------------
    // Standard, deposit and final invoices of a company that allows own numbers, or an invoice
    // saved with one.
    bool showsCustomNumberField(const CompanyProfile* company) const;
    // What is wrong with the trimmed own number; none for an empty one, for the other document
    // types, without company or context, and when the duplicate search fails.
    std::optional<CustomNumberCheck> customNumberIssue(const CompanyProfile* company) const;
    // While attachments are editable: the attachment renamed or removed as one edit. A list of a
    // newer version refuses, and stays as it is.
    void renameAttachment(const QUuid& id, const QString& newName);
    void removeAttachment(const QUuid& id);

    // ---- Service dates -------------------------------------------------------------------------
    DeliveryEntryMode deliveryEntryMode() const;
    // Sets the flags of the mode; the month mode takes the month of the period's start, the days
    // mode starts with one row of today when it has none. The values of the other modes stay.
    void setDeliveryEntryMode(DeliveryEntryMode mode);
    // The first and the last day of the month (at the start of each day); an impossible month
    // changes nothing.
    void applyServiceMonth(int year, int month);
    // The day rows as sorted ranges, touching and overlapping ones merged.
    QList<ServiceDays::Entry> serviceDayRanges() const;
    // The first and the last day of one calendar month, at any time of day.
    static bool isWholeMonth(const Date& start, const Date& end);
    // The day that decides the VAT rates and flat rates: the invoice date without a service date,
    // else the last service day, the later bound of the period, or the delivery date.
    Date taxReferenceDate() const;

    // ---- Taxation ------------------------------------------------------------------------------
    // Switching the scheme on or off re-rates the rows (regular mode only); setting the state it
    // already has changes nothing.
    void setFlatRateScheme(const std::optional<FlatRateScheme>& scheme);
    // Every taxable row to a flat rate valid at the reference date.
    void applyCurrentFlatRates();
    bool companyUsesFlatRate() const;
    // Regular mode, the scheme set and a German company.
    bool appliesFlatRate() const;
    // The company works under the scheme, this document does not, and a row holds a flat rate the
    // company does not offer.
    bool hasFlatRateMismatch() const;
    // The company works under the scheme and this document does not: a row may come to hold one.
    bool mayHaveFlatRateMismatch() const;
    // Rates of taxable rows that are no flat rate of the reference date, each once, ascending;
    // empty when the scheme does not apply and for cancellations and credit notes.
    QList<double> nonFlatRatesInUse() const;
    // The flat rates of the reference date, else the company's rates, else the German presets; a
    // taxable 0 % and the exempt choice are always among them.
    QList<VATChoice> vatChoices() const;
    bool needsExemptionReason() const;
    bool hasZeroRateLineWithoutCategory() const;
    bool usesGrossPricing() const;

    // ---- Rows ----------------------------------------------------------------------------------
    // Finding, replacing and adding rows, and their first rates: see LineItemEditing.
    // Offsets refer to the list before the removal; the rest is renumbered.
    void removeLineItems(const QSet<qsizetype>& offsets);
    // Swaps the row with its neighbour and renumbers; nothing happens at either end.
    void moveLineItemUp(qsizetype index);
    void moveLineItemDown(qsizetype index);
    // Every row's position becomes its list index plus one, in one edit.
    void renumberLineItems();

    // ---- Set-up from existing invoices -----------------------------------------------------------
    // Each runs once, after `configure`, before the form takes its snapshot; none reports an error.
    // Editing a stored invoice of any type: every stored value, the ledger's payments of ordinary
    // invoices, the deductions, and positive quantities on cancellations and credit notes.
    void loadInvoice(Invoice& invoice);
    // A credit note over the whole invoice: its client, taxation, discount, service dates, references
    // and rows (copied without purchase prices), dated now, due at once, with the header "Gutschrift
    // zu Rechnung <Nummer> vom <Datum>".
    void prefillCreditNote(Invoice& source);
    // As the credit note, with one lump-sum row per VAT part still open instead of the copied rows;
    // the copied rows stay when no balance can be computed.
    void prefillRemainderCreditNote(Invoice& source);
    // A correction of the original on the basis of its latest issued correction (or the original
    // itself): rows, client, taxation and dates of the basis; number, date, due date and term of the
    // original; the correction note in the original's document language.
    void prefillCorrection(Invoice& original, Invoice& basis);
    // A new document of the source's type with its content, dated now; a whole-month service period
    // moves to the current month; no payments, deposits, references or attachments.
    void prefillDuplicate(Invoice& source);

    // The invoice a cancellation, credit note or correction refers to; none without context or link.
    Invoice* originalInvoice() const;
    // Unreadable attachment data loads as an empty list that cannot be edited, so that the save keeps it.
    void loadAttachments(const Invoice& invoice);
    void loadDeliveryAddress(const Invoice& invoice);
    void loadServiceDays(const Invoice& invoice);
    // For a credit note with a findable original: what may still be credited, leaving out the given
    // document; none otherwise.
    void loadCreditNoteBalance(const Invoice* excluding);

    // ---- Payment terms, payments, deposits ---------------------------------------------------------
    // The correction's own date; else the invoice date plus the term in calendar days.
    Date dueDate() const;
    // A picked date: for a correction its due date, else the term in whole days clamped to 0…365.
    void setDueDate(const Date& date);
    // Early-payment discounts matter: ordinary invoices only, and not while a client's mandate is used.
    bool skontoApplies() const;
    Date skontoDeadline() const;
    Date skonto2Deadline() const;
    // A payment row dated today at noon holding what is still open (never below 0), without method.
    void addPayment();
    void removePayment(const QUuid& id);
    // Each row rounded to cents, the sum rounded again.
    double paymentsTotal() const;
    // The rows cover the amount due and every one of them was paid in cash.
    bool isPaidInCashInFull() const;
    // The offered deposits that are chosen, in the order offered.
    QList<Invoice*> selectedDeposits() const;
    // What the chosen issued deposits actually received, rounded to cents each.
    double deductionsTotal() const;

    // ---- Totals --------------------------------------------------------------------------------------
    // A row or the document's discount holds a text its box refused: every total rests on a number the
    // user did not type, and each shows as withheld, whichever row is open.
    bool holdsRefusedText() const;
    // The rows' amounts under the document's tax settings, by the engine of the e-invoice; no
    // deductions, no payments.
    EInvoiceAmounts amounts() const;
    // The gross total, less the deductions on a final invoice, rounded to cents; may be negative.
    double amountDue() const;
    // The amount due less the payment rows, rounded to cents, never below 0.
    double amountStillOpen() const;
    // The labour-cost share after its part of the document discount: gross under regular taxation,
    // net otherwise; rounded to cents.
    double laborCostTotal() const;
    // Whether the form shows the labour-cost line: a German company (or none or an unknown country),
    // labour rows, and not paid entirely in cash.
    bool showsLaborCost(const CompanyProfile* company) const;
    // Under the three margin modes only.
    std::optional<MarginScheme> marginScheme() const;
    // The VAT contained in the margin, rounded to cents; none outside the margin modes or while no
    // line has a purchase amount.
    std::optional<double> marginVAT() const;
    // The net sum of the rows (gross prices divided by 1 + rate).
    double rateNetAmount(const QList<LineItemFormData>& rows, double rate) const;
    struct RateReduction
    {
        double rate = 0;
        double net = 0;
        double reduction = 0;
        bool operator==(const RateReduction&) const = default;
    };
    struct DiscountReductions
    {
        // Ascending by rate.
        QList<RateReduction> entries;
        // The labour cost is given net (every tax mode but regular).
        bool labourCostIsNet = false;
    };
    DiscountReductions discountReductionsByRate() const;

    // ---- Form rules of the cards --------------------------------------------------------------------
    // The period stays in order: a start after the end takes the end along, an end before the start
    // takes the start along; equal dates stay.
    void setServicePeriodStartInOrder(const Date& start);
    void setServicePeriodEndInOrder(const Date& end);
    // The day "+ Tag" and "+ Zeitraum" start with: today without service days, else two days after
    // the end of the last merged range, so that the new day does not join it in the printed text.
    Date proposedServiceDay() const;
    void addServiceDay(bool isRange);
    // Every row with the id goes.
    void removeServiceDay(const QUuid& id);
    // Replaces the row with the id; a range keeps itself in order the way the period does (`startMoved`
    // tells which end the user changed).
    void updateServiceDay(const ServiceDayDraft& row, bool startMoved);
    // The company's own mandate is used for this invoice: supported, a client that pays by direct
    // debit, and the switch on.
    bool directDebitInEffect() const;
    // The entered payments reach the amount due, compared in whole cents.
    bool paymentsCoverAmountDue() const;
    // A reverse-charge document lacks the client's VAT ID that the e-invoice needs: a client outside
    // the EU, or a domestic one of a German company; never for a Swiss company or without a client.
    bool lacksReverseChargeVATID(const CompanyProfile* company) const;
    // The country code the company's documents are at home in: DE, AT, CH, FR, LU or NL; DE without
    // a company or for any other country.
    static QString homeCountryCode(const CompanyProfile* company);
    // Shows the delivery address; an empty one first takes the client's country (its ISO code when
    // known, else the text as stored) or, without a client, the home country.
    void addDeliveryAddress(const CompanyProfile* company);
    // Hides the delivery address and empties all six fields.
    void removeDeliveryAddress();
    // Ticks an offered deposit, or unticks a ticked one.
    void toggleDeposit(const QUuid& id);

    // ---- Validation --------------------------------------------------------------------------------
    // The checks in their fixed order; changes nothing. Without a profile the company checks are skipped.
    InvoiceValidationResult validate(const CompanyProfile* company) const;
    // The findings shown while the user edits: the validation without the errors of the client, the
    // rows, the company's tax number and the own number, with the cash and zero-quantity hints.
    QList<ValidationIssue> editorHints(const CompanyProfile* company) const;
    // What the validation and the save say of a credit note above what may still be credited: the
    // gross amount still open when gross amounts are compared, else the net one.
    static QString creditExceededMessage(const CreditNoteBalance& balance);

    // ---- Save --------------------------------------------------------------------------------------
    // The refusals of the save itself; every other failure (the credit-note checks, the store's save)
    // passes through as it came.
    enum class SaveError { noContext, issuedInvoiceImmutable, originalInvoiceMissing, deletedElsewhere };
    static constexpr char saveErrorDomain[] = "Tallwick.InvoiceEditor";
    // A rule error with the German text of the refusal.
    static Error saveError(SaveError kind);
    // Writes the draft with its rows, client snapshots, totals, deductions and payments and saves the
    // context. The company is the profile of the document's own company (the draft's, or the source
    // invoice's); see `InvoiceEditorSetup::documentCompany`. On failure the context is rolled back
    // to where it was and the editor keeps every value.
    Result<Invoice*> save(CompanyProfile* company);
    // ---- The stored draft ----------------------------------------------------------------------------
    // What another window or process did to the draft being edited since it was loaded or saved
    // here. While it is deleted elsewhere the save refuses, and the input stays.
    StoredRecordWatch& storedRecord() const { return *m_storedRecord; }
    // Lets go of the stored draft, so that the next save writes the input as a new invoice; its rows
    // get new identities. Nothing without a stored draft.
    void detachFromStoredInvoice();
    // The alert text of a failed save: the failure's description, a blank, and that the input is kept.
    static QString saveFailureMessage(const Error& error);
    // The writer of a row's stored id map: items of the invoice by id, the first of a repeated id
    // under it and every later one under a fresh key; deleted items skipped.
    static QHash<QUuid, InvoiceLineItem*> existingLineItemsByID(Invoice& invoice, ObjectContext& context);
    // Issued deposits outside the trash that received at least one payment, in the given order.
    static QList<Invoice*> deductibleDeposits(const QList<Invoice*>& deposits);
    // A deposit invoice, sent, paid or overdue, not in the trash: one whose receipts may be deducted.
    static bool isIssuedDeposit(const Invoice& invoice);

    // ---- Unsaved changes -----------------------------------------------------------------------
    // The 40 editable values; set-up values, derived values and the seeded copies stay out.
    Snapshot changeSnapshot() const;
    // False before the form took its snapshot; else whether a fresh one differs from it.
    bool hasUnsavedChanges(const std::optional<Snapshot>& loadedSnapshot) const;

protected:
    const QList<LineItemFormData>& editedRows() const override { return m_lineItems; }
    void editRows(const std::function<void(QList<LineItemFormData>&)>& edit) override { editLineItems(edit); }
    RowRating rowRating() const override;

Q_SIGNALS:
    // Around every change of one property, also of one in-place edit of a list.
    void aboutToChange(InvoiceEditorViewModel::Field field);
    void changed(InvoiceEditorViewModel::Field field);

private:
    template <typename T> void assign(T& member, const T& value, Field field)
    {
        if (member == value)
            return;
        Q_EMIT aboutToChange(field);
        member = value;
        Q_EMIT changed(field);
    }
    // Each row's position becomes its index plus one.
    static void renumber(QList<LineItemFormData>& rows);
    // One announced in-place edit of the rows.
    template <typename Edit> void editLineItems(Edit edit)
    {
        Q_EMIT aboutToChange(Field::lineItems);
        edit(m_lineItems);
        Q_EMIT changed(Field::lineItems);
    }
    // The groups of values the prefills take from one source invoice.
    void takeTaxSetting(const Invoice& source);
    void takeDiscount(const Invoice& source);
    void takeServiceDates(const Invoice& source);
    void takeReferences(const Invoice& source);
    void takeSkontoTiers(const Invoice& source);
    void editAttachments(const std::function<bool(InvoiceAttachmentList&)>& edit);
    // The steps of validate(), each appending its findings in the fixed order.
    bool hasServiceDate() const;
    void checkClientRowsAndNumber(QList<ValidationIssue>& issues, const CompanyProfile* company) const;
    void checkServiceDate(QList<ValidationIssue>& issues) const;
    void checkCompanyTaxIDs(QList<ValidationIssue>& issues, const CompanyProfile& company) const;
    void checkTaxMode(QList<ValidationIssue>& issues, const CompanyProfile* company, const EInvoiceAmounts& computed) const;
    void checkFrenchRules(QList<ValidationIssue>& issues, const CompanyProfile* company) const;
    void checkCreditNote(QList<ValidationIssue>& issues, const EInvoiceAmounts& computed) const;
    void checkPayments(QList<ValidationIssue>& issues) const;
    void checkDeductions(QList<ValidationIssue>& issues, const EInvoiceAmounts& computed) const;
    void checkSkonto(QList<ValidationIssue>& issues) const;
    // The steps of save(): the refusals before anything is written, then the writes into the draft.
    std::optional<Error> saveRefusal(const Invoice* original, const EInvoiceAmounts& computed) const;
    Invoice* draftToWrite(ObjectContext& context, const Invoice* original, const CompanyProfile* company);
    void writeClientAndDates(Invoice& invoice, CompanyProfile* company) const;
    void writeTimeOfSupply(Invoice& invoice) const;
    void writeTaxAndTexts(Invoice& invoice, const CompanyProfile* company) const;
    void writeSkontoTiers(Invoice& invoice) const;
    void writeLineItems(Invoice& invoice, ObjectContext& context, bool isNew, double sign) const;
    void writeDepositDeductions(Invoice& invoice, ObjectContext& context) const;
    void adoptSavedInvoice(Invoice& invoice);
    StoredRecordWatch* m_storedRecord;
    // Standard, deposit and final invoices follow the company's and the client's defaults.
    bool isOrdinaryInvoiceType() const
    {
        return m_documentType.isOrdinaryInvoice();
    }

    TALLWICK_EDITOR_MEMBERS(TALLWICK_INVOICE_EDITOR_STATE)
};
