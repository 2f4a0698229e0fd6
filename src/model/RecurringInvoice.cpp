// The entity RecurringInvoice.
#include "model/RecurringInvoice.h"

#include "model/Client.h"
#include "model/Invoice.h"

#include "tax/FlatRateScheme.h"
#include "tax/TaxMode.h"

#include <QDateTime>

// Stores the template and schedule of a recurring invoice and converts its raw fields to typed
// values and back. Line templates are kept as encoded bytes in one field, so they are replaced as
// a whole list. The active state has two fields, and the presence of a company id decides which
// one carries it.
#define TW_CLASS RecurringInvoice
TALLWICK_DEFINE_ENTITY(RecurringInvoice, TALLWICK_RECURRING_INVOICE_PROPERTIES,
    .index({QStringLiteral("companyID")})
    // Two processes generating the same recurring due date: only the first save advances the schedule.
    .comparedOnSave({QStringLiteral("nextGenerationDate")})
    .recordName(QStringLiteral("Die Serienrechnung"))
    .dateOnly({QStringLiteral("endDate")}))
#undef TW_CLASS

void RecurringInvoice::awakeFromInsert()
{
    setName(QString());
    setIsActive(true);
    setIntervalRaw(QStringLiteral("monthly"));
    setStartDate(Date::now());
    // The first generation is due at once, not one interval after the start.
    setNextGenerationDate(Date::now());
    setTaxModeRaw(QStringLiteral("regular"));
    setPricesIncludeVat(false);
    setDiscountValue(0);
    setDiscountIsPercentage(false);
    setPaymentTermDays(14);
    setSkontoPercent(0);
    setSkontoDays(0);
    setSkonto2Percent(0);
    setSkonto2Days(0);
    setLineItemsJSON(QByteArray(""));
    setAutoSend(false);
    setUseDirectDebit(true);
    setServicePeriodModeRaw(QStringLiteral("generationDay"));
    setCreatedAt(Date::now());
    setUpdatedAt(Date::now());
}

bool RecurringInvoice::appliesAgriculturalFlatRate(CompanyCountry companyCountry) const
{
    return !FlatRateScheme::isExcluded(flatRateSchemeRaw(), TaxMode::fromStored(taxModeRaw()), companyCountry);
}

std::optional<OperationNature> RecurringInvoice::operationNature() const
{
    return OperationNature::fromStored(operationNatureRaw());
}

void RecurringInvoice::setOperationNature(std::optional<OperationNature> nature)
{
    setOperationNatureRaw(OperationNature::toStored(nature));
}

QList<RecurringLineItemTemplate> RecurringInvoice::lineItemTemplates() const
{
    // Missing data is passed to the decoder as empty bytes, so the decoder alone decides what
    // comes of it.
    return RecurringLineItemTemplate::decodeList(lineItemsJSON().value_or(QByteArray()));
}

// Changing one line means reading the list, editing it and setting it again in full.
void RecurringInvoice::setLineItemTemplates(const QList<RecurringLineItemTemplate>& lines)
{
    setLineItemsJSON(RecurringLineItemTemplate::encodeList(lines).value_or(QByteArray("")));
}

void RecurringInvoice::setEffectiveIsActive(bool active)
{
    // With a company, the company field holds the state and isActive is forced to false even when
    // switching on, so isActive alone does not show whether the schedule runs. Without a company,
    // isActive holds the state and the company field stays untouched.
    if (companyID()) {
        setActiveInCompany(active);
        setIsActive(false);
    } else {
        setIsActive(active);
    }
}
