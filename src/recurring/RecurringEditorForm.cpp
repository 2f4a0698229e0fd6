// The recurring editor's state: preparation, loading, the client's defaults, checks and snapshot.
#include "recurring/RecurringEditorForm.h"

#include "invoices/InvoiceSummaryRows.h"
#include "invoices/LineItemRules.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "payments/SkontoTier.h"
#include "store/LocalizedStrings.h"
#include "store/StoredRecordWatch.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CompanyCountry.h"
#include "tax/CountryNameNormalizer.h"
#include "tax/TaxModeRules.h"
#include "tax/VATExemptionReason.h"

#include <algorithm>
#include <utility>

namespace {

// Holds what the user enters for a recurring invoice template. The template's own values, such as
// interval, dates and lead days, live here; client, lines, tax, discount and payment terms live in
// an InvoiceEditorViewModel that the form owns. Changes from both sides run through notify, and a
// Batch folds several of them into one changed signal. The constructor seeds the dates, prepare
// then fills the form once from the profile and an existing template, and the snapshot taken at
// its end is the state that later edits are measured against.
template <typename T> QVariant value(const T& field)
{
    return QVariant::fromValue(field);
}

} // namespace

RecurringEditorForm::RecurringEditorForm(
    ObjectContext& context, const CompanyScope& scope, CompanyProfile* profile, Inputs inputs, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_scope(scope)
    , m_profile(profile)
    , m_inputs(inputs)
    , m_storedRecord(new StoredRecordWatch(this))
    , m_now(&Date::now)
    , m_document(new InvoiceEditorViewModel(this))
{
    m_startDate = m_now();
    // The end date gets a value even while no end date is switched on, so switching it on shows
    // one year after the start. Should the calendar give no date, it equals the start.
    m_endDate = m_calendar.adding(m_startDate, RecurrenceCalendar::Unit::year, 1).value_or(m_startDate);
    m_document->setDocumentType(DocumentType::standard);
    // The flat rates of new and re-rated lines follow the template's reference date, which the
    // document reads as its invoice date without a service date.
    m_document->setHasDeliveryDate(false);
    // Needs m_startDate, which referenceDate returns for a new template.
    m_document->setInvoiceDate(referenceDate());
    // The document's changes take the same way as the form's own, so a Batch holds them back too.
    connect(m_document, &InvoiceEditorViewModel::changed, this, [this] { notify(); });
    m_storedRecord->watch(m_inputs.existingItem);
}

RecurringEditorForm::~RecurringEditorForm() = default;

void RecurringEditorForm::setClock(std::function<Date()> now)
{
    m_now = std::move(now);
    // Before preparation the dates are only seeds and are computed again from the new clock.
    // Afterwards they may be loaded or entered values, so only the clock is replaced.
    if (!isPrepared()) {
        m_startDate = m_now();
        m_endDate = m_calendar.adding(m_startDate, RecurrenceCalendar::Unit::year, 1).value_or(m_startDate);
        m_document->setInvoiceDate(referenceDate());
    }
}

void RecurringEditorForm::setCalendar(const RecurrenceCalendar& calendar)
{
    // Dates already seeded with the former calendar are not computed again.
    m_calendar = calendar;
}

RecurringEditorForm::Batch::Batch(RecurringEditorForm& form)
    : m_form(form)
{
    // A counter instead of a flag lets batches nest: prepare opens one, and setSelectedClient
    // opens another inside it.
    ++m_form.m_batchDepth;
}

RecurringEditorForm::Batch::~Batch()
{
    // Only the outermost batch emits, and only if something changed in between. The pending mark
    // is cleared before the signal, so a slot that opens a batch of its own starts clean.
    if (--m_form.m_batchDepth == 0 && std::exchange(m_form.m_pending, false))
        Q_EMIT m_form.changed();
}

void RecurringEditorForm::notify()
{
    // Inside a batch any number of calls leaves a single mark.
    if (m_batchDepth > 0) {
        m_pending = true;
        return;
    }
    Q_EMIT changed();
}

// ---- Own values ----------------------------------------------------------------------------------

void RecurringEditorForm::setName(const QString& name)
{
    assign(m_name, name);
}

void RecurringEditorForm::setActive(bool active)
{
    assign(m_isActive, active);
}

void RecurringEditorForm::setInterval(RecurrenceInterval interval)
{
    // An unchanged interval sends no signal and leaves the lead days alone.
    if (interval == m_interval)
        return;
    // Lowering the lead is lasting: 40 days under a quarterly interval become 6 on a switch to
    // weekly, and stay 6 on the way back.
    m_interval = interval;
    // Also outside the current-period mode, so a later switch back shows a value within the cap.
    m_leadDays = std::min(m_leadDays, leadDayCap(interval));
    notify();
}

void RecurringEditorForm::setStartDate(const Date& date)
{
    if (date == m_startDate)
        return;
    m_startDate = date;
    // Moves the document's date only for a new template. With an existing one, referenceDate gives
    // its next generation date, whatever start is entered.
    m_document->setInvoiceDate(referenceDate());
    notify();
}

void RecurringEditorForm::setHasEndDate(bool hasEndDate)
{
    assign(m_hasEndDate, hasEndDate);
}

void RecurringEditorForm::setEndDate(const Date& date)
{
    assign(m_endDate, date);
}

void RecurringEditorForm::setAutoSend(bool autoSend)
{
    assign(m_autoSend, autoSend);
}

void RecurringEditorForm::setServicePeriodMode(RecurringServicePeriodMode mode)
{
    assign(m_servicePeriodMode, mode);
}

void RecurringEditorForm::setLeadDays(int days)
{
    // Only the lower bound is applied here; effectiveLeadDays applies the interval's cap when the
    // value is used.
    assign(m_leadDays, std::max(0, days));
}

void RecurringEditorForm::addLead()
{
    // Both proposals lie within the caps of leadDayCap: 6 of 6 days for weekly, 14 of 27 for
    // monthly and 14 of 60 for the longer intervals.
    setLeadDays(m_interval == RecurrenceInterval::weekly ? 6 : 14);
}

void RecurringEditorForm::setShowsPurchaseOrderField(bool shown)
{
    assign(m_showPurchaseOrderField, shown);
}

void RecurringEditorForm::setShowsContractField(bool shown)
{
    assign(m_showContractField, shown);
}

void RecurringEditorForm::setShowsDiscountField(bool shown)
{
    assign(m_showDiscountField, shown);
}

void RecurringEditorForm::removePurchaseOrderField()
{
    // Clearing the text and hiding the field reach observers as one change. The text must go as
    // well, since a hidden reference would still belong to the document.
    const Batch batch(*this);
    m_document->setPurchaseOrderReference(QString());
    setShowsPurchaseOrderField(false);
}

void RecurringEditorForm::removeContractField()
{
    const Batch batch(*this);
    m_document->setContractReference(QString());
    setShowsContractField(false);
}

void RecurringEditorForm::removeDiscount()
{
    const Batch batch(*this);
    m_document->setDiscountValue(0);
    m_document->setDiscountLabel(QString());
    // A discount input that was refused is dropped too; it is part of the snapshot and would
    // otherwise still count as a change.
    m_document->setDiscountRefusedText(std::nullopt);
    setShowsDiscountField(false);
}

void RecurringEditorForm::addDeliveryPlace()
{
    const Batch batch(*this);
    DeliveryAddress address = m_document->deliveryAddress();
    // Only an empty address gets a country proposed; one already entered is kept as it is.
    if (address.isEmpty()) {
        // The client's country is turned into its ISO code if the name is recognised and is
        // otherwise taken as written. Without a client the company's own country is proposed.
        if (Client* client = selectedClient())
            address.country = CountryNameNormalizer::isoCode(client->country()).value_or(client->country());
        else
            address.country = homeCountryCode();
        m_document->setDeliveryAddress(address);
    }
    m_document->setHasDeliveryAddress(true);
}

void RecurringEditorForm::removeDeliveryPlace()
{
    const Batch batch(*this);
    m_document->setHasDeliveryAddress(false);
    // The address is emptied along with the switch, so adding the place again starts from a fresh
    // country proposal.
    m_document->setDeliveryAddress(DeliveryAddress());
}

// ---- Client --------------------------------------------------------------------------------------

Client* RecurringEditorForm::selectedClient() const
{
    return m_document->selectedClient();
}

void RecurringEditorForm::setSelectedClient(Client* client)
{
    InvoiceEditorViewModel& document = *m_document;
    Client* previous = document.selectedClient();
    // Also ends the loading of a template that has no client, since both sides are null then.
    if (client == previous)
        return;
    const Batch batch(*this);
    // Read before the client changes, because the last line puts this value back when there was no
    // client before.
    const bool directDebit = document.useDirectDebit();
    // Loading an edited template sets its client from none: only the seeds of the payment term and
    // the tax setting are refreshed, so the form still equals what was loaded.
    const bool loading = !isNew() && !previous;
    // Kept to be restored after the client is set, as both seeds are replaced for that moment
    // while loading.
    const QString seededHeader = document.seededHeaderNote();
    const QString seededFooter = document.seededFooterNote();
    if (loading) {
        // Seeds that differ from the values keep the document's client rule from replacing them.
        document.setSeededHeaderNote(document.headerNote() + QChar(0x1));
        document.setSeededFooterNote(document.footerNote() + QChar(0x1));
        // One day more is enough to differ: with a term of 14 the seed becomes 15, so the 14 looks
        // like a value the user entered.
        document.setSeededPaymentTermDays(document.paymentTermDays() + 1);
        // Picks the opposite of the present state: no scheme if one is set, a scheme if none is.
        // The seed below therefore differs from the document even though the tax mode is the same.
        const std::optional<FlatRateScheme> flipped = document.flatRateScheme()
            ? std::nullopt
            : std::optional(FlatRateScheme(FlatRateScheme::germanAgriculture));
        document.setSeededTaxSetting(TaxSetting { document.taxMode(), flipped });
    }
    document.setSelectedClient(client);
    if (loading) {
        // Only the two text seeds go back to their former values. The seeds for payment term and
        // tax setting keep what setting the client made of them.
        document.setSeededHeaderNote(seededHeader);
        document.setSeededFooterNote(seededFooter);
    }
    // Another client is asked again for its mandate; the first choice of a client keeps the switch.
    document.setUseDirectDebit(previous ? true : directDebit);
}

// ---- Derived values ------------------------------------------------------------------------------

int RecurringEditorForm::leadDayCap(RecurrenceInterval interval)
{
    // The weekly and monthly caps stay below the length of a period: 6 of 7 days, and 27 of the 28
    // days of the shortest month.
    switch (interval.value()) {
    case RecurrenceInterval::weekly:
        return 6;
    case RecurrenceInterval::monthly:
        return 27;
    case RecurrenceInterval::quarterly:
    case RecurrenceInterval::yearly:
        break;
    }
    // Quarterly and yearly templates share this cap, and a value that matches no case ends here
    // too.
    return 60;
}

int RecurringEditorForm::effectiveLeadDays() const
{
    // The entered lead stays stored in the other modes but has no effect there.
    if (m_servicePeriodMode != RecurringServicePeriodMode::currentPeriod)
        return 0;
    // In current-period mode, 40 entered days count as 27 for a monthly template and as 40 for a
    // quarterly one.
    return std::clamp(m_leadDays, 0, leadDayCap(m_interval));
}

bool RecurringEditorForm::offersDirectDebit() const
{
    // A Swiss company gets no direct debit offered, even for a client that is set up for it.
    if (m_profile && m_profile->companyCountry() == CompanyCountry::switzerland)
        return false;
    Client* client = selectedClient();
    return client && client->usesDirectDebit();
}

QString RecurringEditorForm::homeCountryCode() const
{
    // Without a profile the home country is Germany.
    if (!m_profile)
        return QStringLiteral("DE");
    return m_profile->companyCountry().rawValue();
}

bool RecurringEditorForm::isFrenchCompany() const
{
    return m_profile && m_profile->companyCountry() == CompanyCountry::france;
}

Date RecurringEditorForm::referenceDate() const
{
    // For an existing template the next invoice decides, not the start, which may lie long in the
    // past.
    if (m_inputs.existingItem)
        return m_inputs.existingItem->nextGenerationDate();
    return m_startDate;
}

FieldRefusals RecurringEditorForm::refusals() const
{
    const InvoiceEditorViewModel& document = *m_document;
    FieldRefusals refusals;
    QStringList& missing = refusals.missing;
    // Takes the text key of the reason and stores the translated text; the field name is kept as
    // the untranslated key.
    const auto wrong = [&refusals](const QString& field, const QString& reason) {
        refusals.wrong.append({ field, LocalizedStrings::text(reason) });
    };
    if (m_name.isEmpty())
        missing.append(QStringLiteral("Bezeichnung"));
    if (!selectedClient())
        missing.append(QStringLiteral("Kunde"));
    if (document.lineItems().isEmpty())
        missing.append(QStringLiteral("Positionen"));
    // The address is checked only while the delivery place is switched on.
    if (document.hasDeliveryAddress() && !document.deliveryAddress().isUsable())
        missing.append(QStringLiteral("Liefer-/Leistungsort (Straße, PLZ, Ort, Land)"));
    if (document.needsExemptionReason() && !document.vatExemption())
        missing.append(QStringLiteral("vatExemption.title"));
    // A template whose invoices are collected by direct debit grants no early-payment discount.
    if (skontoInUse()) {
        const double first = document.skontoPercent();
        // Both limits are excluded, so 0 % and 100 % are refused.
        if (first <= 0 || first >= 100)
            wrong(QStringLiteral("Skontosatz"), QStringLiteral("Skontosatz muss zwischen 0 und 100 % liegen"));
        // A discount period equal to the payment term passes; with a term of 14 days, 14 is
        // accepted and 15 is refused.
        if (document.paymentTermDays() < document.skontoDays())
            wrong(QStringLiteral("Skonto-Frist"), QStringLiteral("Skonto-Frist liegt nach dem Zahlungsziel"));
        if (document.skonto2Enabled()) {
            const double second = document.skonto2Percent();
            // An invalid rate is reported alone; the comparison with the first tier runs only for
            // a valid rate, so the second tier adds at most one entry.
            if (second <= 0 || second >= 100)
                wrong(QStringLiteral("Skontosatz 2"),
                    QStringLiteral("Zweite Skonto-Staffel: Skontosatz muss zwischen 0 und 100 % liegen"));
            else if (!(document.skonto2Days() > document.skontoDays() && second < first
                           && document.skonto2Days() <= document.paymentTermDays()))
                wrong(QStringLiteral("Zweite Skonto-Staffel"),
                    QStringLiteral(
                        "Zweite Skonto-Staffel: spätere Frist und kleinerer Prozentsatz als Staffel 1 nötig"));
        }
    }
    return refusals;
}

QStringList RecurringEditorForm::taxModeWarnings() const
{
    const InvoiceEditorViewModel& document = *m_document;
    TaxModeRules::Input input;
    input.taxMode = document.taxMode();
    input.companyCountry = CompanyProfile::countryOf(m_profile);
    input.companyVATID = m_profile ? m_profile->vatID() : std::nullopt;
    // Without a client the client fields of the input keep their defaults.
    if (Client* client = selectedClient()) {
        input.clientCountry = client->country();
        input.clientVATID = client->vatID();
        input.clientIsBusiness = client->isCompany();
    }
    // A template states its service dates and asks for no purchase prices or flat-rate notes here.
    input.hasDeliveryInfo = true;
    input.positionsWithoutPurchasePrice = 0;
    input.documentType = DocumentType::standard;
    input.grossTotal = document.amounts().grandTotal();
    const QList<LineItemFormData>& lines = document.lineItems();
    // Needed because all_of is true for an empty list: without it, a template with no lines or
    // none of the standard kind would count as having only exempt lines.
    const bool anyStandard = std::any_of(lines.cbegin(), lines.cend(), [](const LineItemFormData& row) { return row.isStandard(); });
    input.onlyExemptLines = anyStandard
        && std::all_of(lines.cbegin(), lines.cend(),
            [](const LineItemFormData& row) { return !row.isStandard() || row.isExempt(); });
    input.companyUsesAgriculturalFlatRate = false;
    QStringList messages;
    for (const ValidationIssue& issue : TaxModeRules::warnings(input))
        messages.append(issue.message);
    return messages;
}

std::optional<QString> RecurringEditorForm::legalNote() const
{
    const InvoiceEditorViewModel& document = *m_document;
    const CompanyCountry country = CompanyProfile::countryOf(m_profile);
    // The note of the tax mode takes precedence; an exemption is looked at only if the mode has
    // none.
    if (std::optional<QString> note = document.taxMode().invoiceNote(country))
        return note;
    const std::optional<VATExemption>& exemption = document.vatExemption();
    // A chosen exemption can remain in the document when the tax setting no longer needs one, so
    // its presence alone does not bring up a note.
    if (!document.needsExemptionReason() || !exemption)
        return std::nullopt;
    // Text the user wrote is shown unchanged, while a preset is looked up and translated below.
    if (!exemption->isPreset())
        return exemption->customText();
    // A stored preset that matches no known reason gives no note.
    const std::optional<VATExemptionReason> reason = VATExemptionReason::fromRawValue(exemption->storedValue());
    if (!reason)
        return std::nullopt;
    return DocumentLanguage::localizedString(reason->legalText(), std::nullopt);
}

std::optional<QString> RecurringEditorForm::flatRateNote() const
{
    if (!m_document->appliesFlatRate())
        return std::nullopt;
    // Only the taxable lines are handed on, so other rows have no part in the note.
    return AgriculturalFlatRates::lineNotes(LineItemRules::taxableLineItems(m_document->lineItems()), std::nullopt);
}

QString RecurringEditorForm::shownDiscountLabel() const
{
    return InvoiceSummaryRows::discountLabel(m_document->discountLabel());
}

bool RecurringEditorForm::showsLaborCost() const
{
    return m_document->showsLaborCost(m_profile);
}

// ---- Preparation ---------------------------------------------------------------------------------

void RecurringEditorForm::prepare()
{
    // The snapshot doubles as the mark that preparation is done; a second call would overwrite the
    // user's input.
    if (m_loadedSnapshot)
        return;
    const Batch batch(*this);
    // The prefilled client has to be set before configure, which picks texts and terms for the
    // client it finds.
    if (isNew() && m_inputs.prefilledClient)
        setSelectedClient(m_inputs.prefilledClient);
    // Term clamped to 0…365, tax setting, exemption, nature of operation, gross prices and the
    // texts of a standard invoice for the client, each with its seed.
    m_document->configure(nullptr, m_profile);
    // Comes after configure, so that the template's stored values replace the defaults seeded
    // there.
    if (m_inputs.existingItem)
        loadTemplate(*m_inputs.existingItem);
    // An optional field starts visible only if it holds something, which is known only after
    // loading.
    m_showPurchaseOrderField = !m_document->purchaseOrderReference().isEmpty();
    m_showContractField = !m_document->contractReference().isEmpty();
    m_showDiscountField = m_document->discountValue() > 0;
    // Taken after all seeds and loaded values are in, so they do not count as edits.
    m_loadedSnapshot = changeSnapshot();
    // Makes the batch send changed when it closes, even if no setter reported a change.
    m_pending = true;
}

// ---- The stored template ------------------------------------------------------------------------

void RecurringEditorForm::detachFromStoredTemplate()
{
    if (!m_inputs.existingItem)
        return;
    // The entered values stay. From here on, referenceDate returns the start date, as for a new
    // template.
    m_inputs.existingItem = nullptr;
    m_storedRecord->watch(nullptr);
    notify();
}

void RecurringEditorForm::acceptInputAsLoaded()
{
    // Before preparation there must be no snapshot, because prepare would take it as a sign that
    // it had already run.
    if (m_loadedSnapshot)
        m_loadedSnapshot = changeSnapshot();
    notify();
}

QList<LineItemFormData> RecurringEditorForm::formLines(const QList<RecurringLineItemTemplate>& lines)
{
    QList<LineItemFormData> rows;
    rows.reserve(lines.size());
    for (const RecurringLineItemTemplate& line : lines) {
        LineItemFormData row;
        // Rows get new ids here; loadTemplate then passes them through reloaded together with the
        // rows the document already has.
        row.id = QUuid::createUuid();
        row.position = line.position;
        row.name = line.name;
        row.itemDescription = line.itemDescription.value_or(QString());
        row.unit = line.unit;
        row.quantity = line.quantity;
        row.unitPrice = line.unitPrice;
        row.vatRate = line.vatRate;
        row.catalogItemID = line.catalogItemID;
        // Fields a stored line may lack get neutral values: a standard line, no discount, no
        // labour cost. The percentage default has no effect on a discount of 0.
        row.itemType = line.itemType.value_or(QStringLiteral("standard"));
        row.discountValue = line.discountValue.value_or(0);
        row.discountIsPercentage = line.discountIsPercentage.value_or(true);
        row.isLaborCost = line.isLaborCost.value_or(false);
        row.vatCategoryRaw = line.vatCategoryRaw;
        rows.append(row);
    }
    return rows;
}

void RecurringEditorForm::loadTemplate(RecurringInvoice& recurring)
{
    InvoiceEditorViewModel& document = *m_document;
    // The client first: its seeds are refreshed, the values below are the template's.
    setSelectedClient(recurring.client());
    // The form's own members are assigned directly, without their setters, so nothing is adjusted
    // or signalled on the way; prepare sends the one signal.
    m_name = recurring.name();
    m_isActive = RecurringTemplateOrder::effectiveIsActive(recurring);
    m_interval = RecurrenceInterval::of(recurring);
    m_startDate = recurring.startDate();
    m_hasEndDate = recurring.endDate().has_value();
    // Without a stored end date the seeded one remains as the proposal for switching it on.
    if (recurring.endDate())
        m_endDate = *recurring.endDate();
    m_autoSend = recurring.autoSend();
    m_servicePeriodMode = RecurringServicePeriodMode::of(recurring);
    m_leadDays = RecurringTemplateOrder::effectiveLeadDays(recurring);
    // Set before the lines are loaded, because flat rates go by this date.
    document.setInvoiceDate(referenceDate());

    document.setTaxMode(TaxMode::fromStored(recurring.taxModeRaw()));
    document.storeFlatRateScheme(FlatRateScheme::fromStored(recurring.flatRateSchemeRaw()));
    std::optional<VATExemption> exemption = VATExemption::fromStoredValue(recurring.vatExemptionRaw());
    // A template without a readable exemption takes over the one from the company profile.
    if (!exemption && m_profile)
        exemption = VATExemption::fromStoredValue(m_profile->vatExemptionRaw());
    document.setVatExemption(exemption);
    document.setPricesIncludeVat(recurring.pricesIncludeVat());
    document.setDiscountValue(recurring.discountValue());
    document.setDiscountIsPercentage(recurring.discountIsPercentage());
    document.setDiscountLabel(recurring.discountLabel().value_or(QString()));
    document.setPaymentTermDays(recurring.paymentTermDays());
    // Replaces whatever setting the client left in the switch with the template's own choice.
    document.setUseDirectDebit(recurring.useDirectDebit());
    document.setHeaderNote(recurring.headerNote().value_or(QString()));
    document.setFooterNote(recurring.footerNote().value_or(QString()));
    document.setPurchaseOrderReference(recurring.purchaseOrderReference().value_or(QString()));
    document.setContractReference(recurring.contractReference().value_or(QString()));
    // If the stored text gives no address, the delivery place is left untouched.
    if (const std::optional<DeliveryAddress> address = DeliveryAddress::fromJson(recurring.deliveryAddressJSON())) {
        document.setDeliveryAddress(*address);
        document.setHasDeliveryAddress(true);
    }
    // A template without this value keeps the one configure has set.
    if (const std::optional<OperationNature> nature = recurring.operationNature())
        document.setOperationNature(*nature);
    const QList<SkontoTier> tiers = SkontoTier::tiers(
        recurring.skontoPercent(), recurring.skontoDays(), recurring.skonto2Percent(), recurring.skonto2Days());
    // The number of tiers decides both switches: none turns both off, one turns on the first, two
    // turn on both. Percentages and days of a missing tier keep their former values.
    document.setSkontoEnabled(!tiers.isEmpty());
    if (!tiers.isEmpty()) {
        document.setSkontoPercent(tiers.at(0).percent);
        document.setSkontoDays(tiers.at(0).days);
    }
    document.setSkonto2Enabled(tiers.size() > 1);
    if (tiers.size() > 1) {
        document.setSkonto2Percent(tiers.at(1).percent);
        document.setSkonto2Days(tiers.at(1).days);
    }
    // The lines come last, when tax mode, price basis and reference date are those of the
    // template.
    document.setLineItems(LineItemFormData::reloaded(formLines(recurring.lineItemTemplates()), document.lineItems()));
}

RecurringEditorForm::Snapshot RecurringEditorForm::changeSnapshot() const
{
    const InvoiceEditorViewModel& document = *m_document;
    // The scheme may be absent and is then recorded as an empty QVariant, which differs from any
    // set scheme.
    const std::optional<FlatRateScheme>& flatRate = document.flatRateScheme();
    // Every value that an edit should be noticed by needs an entry here. The switches that show
    // optional fields are left out, so opening an empty field is no change. The client is recorded
    // as a pointer: choosing another client counts, editing the same client's data does not.
    return {
        { QStringLiteral("name"), value(m_name) },
        { QStringLiteral("isActive"), value(m_isActive) },
        { QStringLiteral("selectedClient"), value(static_cast<ManagedObject*>(document.selectedClient())) },
        { QStringLiteral("interval"), value(m_interval.rawValue()) },
        { QStringLiteral("startDate"), value(m_startDate) },
        { QStringLiteral("hasEndDate"), value(m_hasEndDate) },
        { QStringLiteral("endDate"), value(m_endDate) },
        { QStringLiteral("taxMode"), value(document.taxMode().rawValue()) },
        { QStringLiteral("flatRate"), flatRate ? value(flatRate->rawValue()) : QVariant() },
        { QStringLiteral("vatExemption"), value(document.vatExemption()) },
        { QStringLiteral("pricesIncludeVat"), value(document.pricesIncludeVat()) },
        { QStringLiteral("discountValue"), value(document.discountValue()) },
        { QStringLiteral("discountIsPercentage"), value(document.discountIsPercentage()) },
        { QStringLiteral("discountRefusedText"),
            document.discountRefusedText() ? QVariant(*document.discountRefusedText()) : QVariant() },
        { QStringLiteral("discountLabel"), value(document.discountLabel()) },
        { QStringLiteral("paymentTermDays"), value(document.paymentTermDays()) },
        { QStringLiteral("lineItems"), value(document.lineItems()) },
        { QStringLiteral("headerNote"), value(document.headerNote()) },
        { QStringLiteral("footerNote"), value(document.footerNote()) },
        { QStringLiteral("autoSend"), value(m_autoSend) },
        { QStringLiteral("useDirectDebit"), value(document.useDirectDebit()) },
        { QStringLiteral("servicePeriodMode"), value(m_servicePeriodMode.rawValue()) },
        { QStringLiteral("leadDays"), value(m_leadDays) },
        { QStringLiteral("purchaseOrderReference"), value(document.purchaseOrderReference()) },
        { QStringLiteral("contractReference"), value(document.contractReference()) },
        { QStringLiteral("hasDeliveryAddress"), value(document.hasDeliveryAddress()) },
        { QStringLiteral("deliveryAddress"), value(document.deliveryAddress()) },
        { QStringLiteral("operationNature"), value(document.operationNature().rawValue()) },
        { QStringLiteral("skontoEnabled"), value(document.skontoEnabled()) },
        { QStringLiteral("skontoPercent"), value(document.skontoPercent()) },
        { QStringLiteral("skontoDays"), value(document.skontoDays()) },
        { QStringLiteral("skonto2Enabled"), value(document.skonto2Enabled()) },
        { QStringLiteral("skonto2Percent"), value(document.skonto2Percent()) },
        { QStringLiteral("skonto2Days"), value(document.skonto2Days()) },
    };
}
