// The recurring editor's writing of the template, the invoices a new template makes at once, and
// the save with its rollback.
#include "recurring/RecurringEditorForm.h"

#include "company/CompanyDirectory.h"
#include "invoices/DocumentSaveWrites.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "store/StoredRecordWatch.h"
#include "tax/Money.h"
#include "tax/TextTrimming.h"

namespace {

using DocumentSaveWrites::noneWhenEmpty;

} // namespace

// Turns one row of the form into the shape the template stores; writeTemplate calls it for each
// row with the document's tax mode. Optional fields stay unset where the row holds the default,
// and makeInvoice puts the same defaults back: type "standard", discount 0, no labour cost.
RecurringLineItemTemplate RecurringEditorForm::lineTemplate(const LineItemFormData& line, TaxMode taxMode)
{
    RecurringLineItemTemplate stored;
    // Line ids are not kept between saves.
    stored.id = QUuid::createUuid();
    stored.position = line.position;
    stored.name = line.name;
    stored.itemDescription = noneWhenEmpty(line.itemDescription);
    stored.unit = line.unit;
    stored.quantity = line.quantity;
    stored.unitPrice = line.unitPrice;
    // The condition covers both tests before the choice is made: a row at 19 keeps 19 under
    // regular taxation, while the same row marked exempt, or under another tax mode, is stored
    // with 0.
    stored.vatRate = taxMode == TaxMode::regular && !line.isExempt() ? line.vatRate : 0;
    stored.catalogItemID = line.catalogItemID;
    if (line.itemType != QLatin1String("standard"))
        stored.itemType = line.itemType;
    // Value and kind are stored as a pair or not at all. A row with discount 0 loses its kind too,
    // so makeInvoice reads it back as 0 percent even if the row was set to a fixed amount.
    if (line.discountValue > 0) {
        stored.discountValue = line.discountValue;
        stored.discountIsPercentage = line.discountIsPercentage;
    }
    if (line.isLaborCost)
        stored.isLaborCost = true;
    stored.vatCategoryRaw = line.zeroRateCategory();
    return stored;
}

// Both refusals come before the insert, so a refused input leaves no half-filled template in the
// context. Past that point the fields are written one after another without a way back; the
// caller, save(), holds the snapshot that undoes them.
Result<RecurringInvoice*> RecurringEditorForm::writeTemplate()
{
    const InvoiceEditorViewModel& document = *m_document;
    // A box of a position holds a text it refuses: nothing of the template is written.
    if (const std::optional<QString> refused = LineItemFormData::refusedSaveText(document.lineItems(), document.discountRefusedText()))
        return Error::rule(*refused, QString::fromLatin1(saveErrorDomain));
    QList<RecurringLineItemTemplate> lines;
    for (const LineItemFormData& line : document.lineItems())
        lines.append(lineTemplate(line, document.taxMode()));
    // A template without its lines would generate empty invoices: refuse before anything is written.
    const std::optional<QByteArray> encoded = RecurringLineItemTemplate::encodeList(lines);
    if (!encoded)
        return Error::rule(LocalizedStrings::text(QStringLiteral("recurring.editor.linesNotEncodable")),
            QString::fromLatin1(saveErrorDomain));

    Client* client = selectedClient();
    RecurringInvoice* recurring = m_inputs.existingItem;
    // Only a new template is given a company: the client's, or the scope's without a client. An
    // edited one keeps its company even when another client is chosen.
    if (!recurring) {
        recurring = m_context.insert<RecurringInvoice>();
        recurring->setCompanyID(client ? client->companyID() : m_scope.companyID());
    }
    recurring->setName(m_name);
    recurring->setEffectiveIsActive(m_isActive);
    recurring->setClient(client);
    recurring->setIntervalRaw(m_interval.rawValue());
    // A new template starts at noon of the chosen day and has its first generation there. For an
    // edited one only the start date is written; its next generation date is left alone, so that
    // changing other fields does not move the schedule back to the start.
    if (m_inputs.existingItem) {
        recurring->setStartDate(m_startDate);
    } else {
        const Date start = m_calendar.noon(m_startDate);
        recurring->setStartDate(start);
        recurring->setNextGenerationDate(start);
    }
    recurring->setEndDate(m_hasEndDate ? std::optional(m_endDate) : std::nullopt);
    recurring->setTaxModeRaw(document.taxMode().rawValue());
    recurring->setFlatRateSchemeRaw(document.appliesFlatRate()
            ? std::optional(FlatRateScheme(FlatRateScheme::germanAgriculture).rawValue())
            : std::nullopt);
    // Stored only while the document needs a reason and one is chosen. Left unset, makeInvoice
    // falls back to the company's exemption.
    recurring->setVatExemptionRaw(document.needsExemptionReason() && document.vatExemption()
            ? std::optional(document.vatExemption()->storedValue())
            : std::nullopt);
    recurring->setPricesIncludeVat(document.pricesIncludeVat());
    recurring->setDiscountValue(document.discountValue());
    recurring->setDiscountIsPercentage(document.discountIsPercentage());
    // Trimming comes before the cut, so leading blanks do not use up the 30 characters. Without a
    // discount the label is dropped, even if one was typed.
    recurring->setDiscountLabel(
        document.discountValue() > 0 ? TextTrimming::nonEmptyTrimmed(document.discountLabel().trimmed().left(30)) : std::nullopt);
    recurring->setPaymentTermDays(document.paymentTermDays());
    recurring->setHeaderNote(noneWhenEmpty(document.headerNote()));
    recurring->setFooterNote(noneWhenEmpty(document.footerNote()));
    recurring->setAutoSend(m_autoSend);
    recurring->setUseDirectDebit(document.useDirectDebit());
    recurring->setServicePeriodModeRaw(m_servicePeriodMode.rawValue());
    // Writes the value in force, not the one entered: 20 days on a weekly template in the
    // current-period mode are stored as 6, and as 0 in any other mode. save() compares the same
    // effective value.
    recurring->setLeadDays(effectiveLeadDays());
    recurring->setPurchaseOrderReference(TextTrimming::nonEmptyTrimmed(document.purchaseOrderReference()));
    recurring->setContractReference(TextTrimming::nonEmptyTrimmed(document.contractReference()));
    recurring->setDeliveryAddressJSON(
        document.hasDeliveryAddress() ? document.deliveryAddress().normalized().jsonString() : std::nullopt);
    recurring->setOperationNature(isFrenchCompany() ? std::optional(document.operationNature()) : std::nullopt);
    // Tiers hidden under direct debit are stored as off, so that a generated invoice never carries
    // a discount the form did not show.
    const bool first = skontoInUse();
    // The second tier hangs on the first: with the first off, both are written as 0, whatever the
    // second one's switch says.
    const bool second = first && document.skonto2Enabled();
    recurring->setSkontoPercent(first ? Money::roundedToDecimals(document.skontoPercent(), 2) : 0);
    recurring->setSkontoDays(first ? document.skontoDays() : 0);
    recurring->setSkonto2Percent(second ? Money::roundedToDecimals(document.skonto2Percent(), 2) : 0);
    recurring->setSkonto2Days(second ? document.skonto2Days() : 0);
    recurring->setUpdatedAt(m_now());
    recurring->setLineItemsJSON(*encoded);
    return recurring;
}

// Walks the occurrences from the start date without creating anything. Monthly from 5 January,
// with today 15 March and 27 lead days: January, February and March count as past, 5 April as
// ahead, and 5 May lies beyond the horizon, giving (3, 1).
RecurringEditorForm::ImmediateCounts RecurringEditorForm::immediateInvoiceCounts() const
{
    if (m_inputs.existingItem)
        return {};
    const Date now = m_now();
    const Date first = m_calendar.noon(m_startDate);
    const Date today = m_calendar.startOfNextDay(now);
    const Date horizon = m_calendar.dateAfterDays(effectiveLeadDays(), now);
    // The end is turned into an exclusive bound at the start of the following day, so an
    // occurrence at noon of the end date itself still counts.
    const std::optional<Date> end = m_hasEndDate ? std::optional(m_calendar.startOfNextDay(m_endDate)) : std::nullopt;
    ImmediateCounts counts;
    Date date = first;
    // The limit is tested before each count: at 100 the loop runs once more and stops at 101,
    // which tells "more than 100" from exactly 100 and bounds the walk for a start date long ago.
    while (date < horizon && (!end || date < *end) && counts.past + counts.ahead <= 100) {
        // An occurrence on today counts as past: it is generated at once like the earlier ones.
        if (date < today)
            ++counts.past;
        else
            ++counts.ahead;
        date = m_interval.nextOccurrence(first, date, m_calendar);
    }
    return counts;
}

QString RecurringEditorForm::pastInvoicesMessage() const
{
    const ImmediateCounts counts = immediateInvoiceCounts();
    QString message = LocalizedStrings::plural(QStringLiteral("recurring.start.pastPeriods %lld"), counts.past);
    // The sentence about invoices made ahead is added without their number; only the past count
    // goes into the text.
    if (counts.ahead > 0)
        message += QLatin1Char(' ') + LocalizedStrings::text(QStringLiteral("recurring.lead.pastWarning.ahead"));
    return message;
}

Result<RecurringEditorForm::Saved> RecurringEditorForm::save()
{
    // Writing into a template deleted elsewhere would write nothing; the input waits for the user's word.
    if (m_inputs.existingItem && m_storedRecord->isDeletedElsewhere())
        return Error::rule(LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.recurring")),
            QString::fromLatin1(saveErrorDomain));
    // Compared with what is stored before anything is written.
    const bool leadChanged = m_inputs.existingItem
        ? RecurringTemplateOrder::effectiveLeadDays(*m_inputs.existingItem) != effectiveLeadDays()
        : true;
    // Taken before writeTemplate, so that a rollback also removes a template inserted there.
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    const Result<RecurringInvoice*> written = writeTemplate();
    // Lives until save() returns, so it spans the store access and a possible rollback.
    const StoredRecordWatch::OwnSave own(*m_storedRecord);
    // A refusal by writeTemplate skips the store and takes the same failure path as a store error.
    // The written template may be read only after this check.
    Status saved = written.ok() ? m_context.saveIfChanged() : Status(written.error());
    if (!saved) {
        m_context.rollBack(snapshot);
        logSaveFailure(saved.error(), QStringLiteral("Aktion"));
        return saved.error();
    }
    Saved result;
    result.recurring = written.value();
    // The template's own company: a new template belongs to its client's.
    result.company = CompanyDirectory::profile(*result.recurring, m_profile, m_context);
    result.runsSchedule = leadChanged && result.company;
    // What is saved is the new starting point of the form.
    m_loadedSnapshot = changeSnapshot();
    return result;
}

QString RecurringEditorForm::saveFailureMessage(const Error& error)
{
    // The leading :: is needed: without it the name finds this one-argument member, which hides
    // the free function, and the call does not compile.
    return ::saveFailureMessage(error, AfterSaveFailure::InputKept);
}
