// The entity Invoice.
#include "model/Invoice.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "model/RecurringInvoice.h"
#include "model/Reminder.h"

#include "numbering/vocabulary/DocumentType.h"
#include "tax/FlatRateScheme.h"
#include "tax/FrenchRules.h"
#include "tax/ServiceDate.h"
#include "tax/TaxMode.h"
#include "tax/TaxModeRules.h"

#include <QDateTime>

#define TW_CLASS Invoice
TALLWICK_DEFINE_ENTITY(Invoice, TALLWICK_INVOICE_PROPERTIES,
    .index({QStringLiteral("companyID"), QStringLiteral("invoiceDate")})
    .index({QStringLiteral("invoiceNumber")}))
#undef TW_CLASS

void Invoice::awakeFromInsert()
{
    setInvoiceNumber(QString());
    setStatusRaw(QStringLiteral("draft"));
    setInvoiceDate(Date::now());
    setDueDate(Date::fromDateTime(QDateTime::currentDateTime().addDays(14)));
    setClientNameSnapshot(QString());
    setClientAddressSnapshot(QString());
    setTaxModeRaw(QStringLiteral("regular"));
    setPricesIncludeVat(false);
    setAmountsVersion(1);
    setDiscountValue(0);
    setDiscountIsPercentage(false);
    setUsesDirectDebit(false);
    setDirectDebitReturned(false);
    setSkontoPercent(0);
    setSkontoDays(0);
    setSkonto2Percent(0);
    setSkonto2Days(0);
    setNetTotal(0);
    setVatTotal(0);
    setGrossTotal(0);
    setPaymentTermDays(14);
    setDocumentTypeRaw(QStringLiteral("standard"));
    setNumberNeedsConfirmation(false);
    setCreatedAt(Date::now());
    setUpdatedAt(Date::now());
}

std::optional<DeliveryAddress> Invoice::deliveryAddress() const
{
    return DeliveryAddress::fromJson(deliveryAddressJSON());
}

std::optional<OperationNature> Invoice::operationNature() const
{
    return OperationNature::fromStored(operationNatureRaw());
}

void Invoice::setOperationNature(std::optional<OperationNature> nature)
{
    setOperationNatureRaw(OperationNature::toStored(nature));
}

Date Invoice::serviceDate() const
{
    return ::serviceDate(deliveryDate(), servicePeriodStart(), servicePeriodEnd(), serviceDaysData(), invoiceDate());
}

namespace {

// The country of the client object as entered; nothing without one.
std::optional<QString> clientCountry(const Invoice &invoice)
{
    const Client *client = invoice.client();
    return client ? std::optional<QString>(client->country()) : std::nullopt;
}

} // namespace

bool Invoice::clientIsBusiness() const
{
    const Client *buyer = client();
    return FrenchRules::clientIsBusiness(buyer ? std::optional<bool>(buyer->isCompany()) : std::nullopt,
                                         clientVATIDSnapshot(), clientSiretSnapshot());
}

BuyerLocation Invoice::buyerLocation(CompanyCountry companyCountry) const
{
    return TaxModeRules::buyerLocation(companyCountry, clientCountry(*this), clientVATIDSnapshot());
}

QString Invoice::taxCountry(CompanyCountry companyCountry) const
{
    const std::optional<DeliveryAddress> address = deliveryAddress();
    return TaxModeRules::taxCountry(address ? std::optional<QString>(address->country) : std::nullopt,
                                    clientCountry(*this), clientVATIDSnapshot(), companyCountry);
}

QList<ValidationIssue> Invoice::austrianVATIDIssues(const CompanyProfile *company, double grossTotal) const
{
    if (!company || company->companyCountry() != CompanyCountry::austria)
        return {};
    TaxModeRules::Input input;
    input.taxMode = TaxMode::fromStored(taxModeRaw());
    input.companyCountry = CompanyCountry::austria;
    input.companyVATID = company->vatID();
    input.clientCountry = clientCountry(*this);
    input.clientVATID = clientVATIDSnapshot();
    input.hasDeliveryInfo = true;
    input.positionsWithoutPurchasePrice = 0;
    input.documentType = DocumentType::fromStored(documentTypeRaw());
    input.grossTotal = grossTotal;
    input.clientIsBusiness = clientIsBusiness();
    bool hasStandardLine = false;
    bool allExempt = true;
    for (const InvoiceLineItem *line : lineItems()) {
        if (line->itemType() != QLatin1String("standard"))
            continue;
        hasStandardLine = true;
        allExempt = allExempt && line->vatCategoryRaw() == QStringLiteral("E");
    }
    input.onlyExemptLines = hasStandardLine && allExempt;
    input.companyUsesAgriculturalFlatRate = false;
    return TaxModeRules::austrianVATIDIssues(input);
}

bool Invoice::appliesAgriculturalFlatRate(CompanyCountry companyCountry) const
{
    return !FlatRateScheme::isExcluded(flatRateSchemeRaw(), TaxMode::fromStored(taxModeRaw()), companyCountry);
}

QList<double> Invoice::flatRateLineRates() const
{
    return AgriculturalFlatRates::lineRates(lineItems());
}

std::optional<QString> Invoice::flatRateIssueCheck(CompanyCountry companyCountry) const
{
    if (!appliesAgriculturalFlatRate(companyCountry))
        return std::nullopt;
    return AgriculturalFlatRates::issueCheck(DocumentType::fromStored(documentTypeRaw()), serviceDate(),
                                             flatRateLineRates());
}

ReminderRules::Input Invoice::reminderRulesInput(const CompanyProfile *company) const
{
    ReminderRules::Input input;
    if (company)
        input.companyCountry = company->companyCountry();
    const Client *buyer = client();
    input.consumer = !buyer || !buyer->isCompany();
    input.dueDate = dueDate();
    for (const Reminder *reminder : reminders()) {
        input.reminders.append({reminder->reminderDate(), reminder->newDueDate(), reminder->feeAmount(),
                                reminder->originalAmount(), reminder->level()});
    }
    return input;
}

int Invoice::reminderPaymentDays(const CompanyProfile *company, Date reminderDate) const
{
    return ReminderRules::reminderPaymentDays(reminderRulesInput(company), reminderDate);
}

std::optional<ReminderRules::CollectionCostsDue> Invoice::dutchCollectionCosts(const CompanyProfile *company) const
{
    return ReminderRules::dutchCollectionCosts(reminderRulesInput(company));
}

bool Invoice::isIssuedWithinOneMonthOfService() const
{
    return ReminderRules::isIssuedWithinOneMonthOfService(serviceDate(), invoiceDate());
}
