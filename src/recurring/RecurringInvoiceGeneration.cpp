// One invoice of one due date of a recurring template, and its issue.
#include "recurring/RecurringInvoiceScheduler.h"

#include "recurring/RecurringSchedule.h"

#include "company/scope/CompanyScope.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "store/ObjectContext.h"
#include "tax/AgriculturalFlatRates.h"

#include <algorithm>
#include <cmath>

// Builds the invoice for one due date of a template and, if asked, issues it. Client data, tax
// settings, dates, terms and lines are copied from the template first; flat rates and the
// exemption are then corrected on the finished lines, and the totals are calculated last, because
// they depend on both. A given invoice date marks an invoice made outside the regular day, whose
// deadlines still follow that day. The result pairs the invoice with whether issue() reported
// success; an invoice that was not issued is returned all the same.
RecurringInvoiceScheduler::Generated RecurringInvoiceScheduler::makeInvoice(RecurringInvoice& recurring,
    const CompanyProfile& company, const Date& dueDate, const std::optional<Date>& invoiceDate, const Date& now,
    bool issue)
{
    auto* invoice = m_context->insert<Invoice>();
    invoice->setCompanyID(CompanyScope::fromCompanyID(recurring.companyID()).companyID());
    invoice->setPaymentTermDays(recurring.paymentTermDays());
    Client* client = recurring.client();
    invoice->setClient(client);
    const CompanyCountry country = company.companyCountry();
    if (client) {
        invoice->setClientNameSnapshot(client->displayName());
        // A missing or unknown language code gives the address lines no language; the raw code is
        // still copied to the invoice below.
        const std::optional<DocumentLanguage> language
            = client->languageCode() ? DocumentLanguage::fromRawValue(*client->languageCode()) : std::nullopt;
        invoice->setClientAddressSnapshot(client->addressLines(country.rawValue(), language));
        invoice->setClientVATIDSnapshot(client->vatID());
        invoice->setClientLeitwegIDSnapshot(client->leitwegID());
        invoice->setClientSiretSnapshot(client->siret());
        invoice->setLanguageCodeSnapshot(client->languageCode());
    }
    invoice->applyDirectDebit(recurring.useDirectDebit() ? client : nullptr, &company);

    invoice->setTaxModeRaw(recurring.taxModeRaw());
    invoice->setFlatRateSchemeRaw(recurring.flatRateSchemeRaw());
    // The company's exemption is only a provisional fallback: it is cleared again further down if
    // no line turns out to be exempt.
    invoice->setVatExemptionRaw(recurring.vatExemptionRaw() ? recurring.vatExemptionRaw() : company.vatExemptionRaw());
    invoice->setPricesIncludeVat(recurring.pricesIncludeVat());
    invoice->setDiscountValue(recurring.discountValue());
    invoice->setDiscountIsPercentage(recurring.discountIsPercentage());
    invoice->setDiscountLabel(recurring.discountLabel());

    // Without lead days an invoice carries its due date, also when it is made late; inside the lead
    // window it carries the moment it is made.
    const int lead = RecurringTemplateOrder::effectiveLeadDays(recurring);
    Date dated = dueDate;
    if (invoiceDate) {
        dated = *invoiceDate;
    } else if (lead >= 1) {
        // Example with due date 15 March and 10 lead days, so creation on 5 March: made on 8 March
        // the invoice is dated 8 March, made on 20 March it is dated 15 March, never later than
        // the due date. Before 5 March it carries 5 March.
        const Date creation = m_calendar.addingDays(dueDate, -lead).value_or(dueDate);
        dated = creation < now ? std::min(dueDate, now) : creation;
    }
    invoice->setInvoiceDate(dated);

    // Worked out from the due date, not from the invoice date, so an invoice made early or late
    // still bills its own period.
    const RecurringSchedule::ServiceDates service = RecurringSchedule::serviceDates(recurring, dueDate, m_calendar);
    invoice->setDeliveryDate(service.deliveryDate);
    invoice->setServicePeriodStart(service.periodStart);
    invoice->setServicePeriodEnd(service.periodEnd);

    const Date regularCreation = RecurringTemplateOrder::creationDate(recurring, dueDate);
    // With a given invoice date the payment term counts from the regular creation day; otherwise
    // from the date on the invoice.
    const Date termBase = invoiceDate ? regularCreation : dated;
    invoice->setDueDate(m_calendar.addingDays(termBase, recurring.paymentTermDays()).value_or(termBase));

    invoice->setHeaderNote(recurring.headerNote());
    invoice->setFooterNote(recurring.footerNote());
    invoice->setPurchaseOrderReference(recurring.purchaseOrderReference());
    invoice->setContractReference(recurring.contractReference());
    invoice->setDeliveryAddressJSON(recurring.deliveryAddressJSON());
    if (country == CompanyCountry::france) {
        invoice->setOperationNature(recurring.operationNature().value_or(company.defaultOperationNature()));
        invoice->setVatOnDebits(company.vatOnDebits());
    }

    invoice->setSkontoPercent(recurring.skontoPercent());
    invoice->setSkontoDays(recurring.skontoDays());
    invoice->setSkonto2Percent(recurring.skonto2Percent());
    invoice->setSkonto2Days(recurring.skonto2Days());
    if (invoiceDate) {
        // An invoice made early keeps the deadlines of its regular creation day.
        const int shift = std::max(0, m_calendar.daysBetween(*invoiceDate, regularCreation));
        // The term grows by the days gained, to agree with the due date set above: regular
        // creation 15 March, made on 5 March, 14 days become 24, and both ways end on 29 March.
        // Made after the regular day, the shift is 0.
        invoice->setPaymentTermDays(invoice->paymentTermDays() + shift);
        // A tier that is off keeps its 0 days; adding the shift would give it a deadline without a
        // discount.
        if (recurring.skontoPercent() > 0 && recurring.skontoDays() > 0)
            invoice->setSkontoDays(recurring.skontoDays() + shift);
        if (recurring.skonto2Percent() > 0 && recurring.skonto2Days() > 0)
            invoice->setSkonto2Days(recurring.skonto2Days() + shift);
    }
    invoice->setRecurringInvoice(&recurring);

    for (const RecurringLineItemTemplate& line : recurring.lineItemTemplates()) {
        auto* item = m_context->insert<InvoiceLineItem>();
        item->setPosition(line.position);
        item->setName(line.name);
        item->setUnit(line.unit);
        item->setQuantity(line.quantity);
        item->setUnitPrice(line.unitPrice);
        // Category "E" wins over a rate still held by the line.
        item->setVatRate(line.vatCategoryRaw == QStringLiteral("E") ? 0 : line.vatRate);
        item->setVatCategoryRaw(line.vatCategoryRaw);
        item->setItemDescription(line.itemDescription);
        item->setCatalogItemID(line.catalogItemID);
        item->setItemType(line.itemType.value_or(QStringLiteral("standard")));
        item->setDiscountValue(line.discountValue.value_or(0));
        item->setDiscountIsPercentage(line.discountIsPercentage.value_or(true));
        item->setIsLaborCost(line.isLaborCost.value_or(false));
        item->setInvoice(invoice);
    }

    if (invoice->appliesAgriculturalFlatRate(country)) {
        // The rates are those of the day of supply: the start of the service period, else the
        // delivery date, else the invoice date.
        const Date reference = service.periodStart ? *service.periodStart
            : service.deliveryDate                  ? *service.deliveryDate
                                                    : dated;
        const AgriculturalFlatRates::Rates rates = AgriculturalFlatRates::rates(reference);
        for (InvoiceLineItem* item : invoice->sortedLineItems()) {
            if (item->itemType() != QLatin1String("standard") || item->vatCategoryRaw() == QStringLiteral("E"))
                continue;
            // A rate that matches one of the three in force on that day stays; any other becomes
            // the general rate. This has to happen before the totals are taken.
            if (!AgriculturalFlatRates::isFlatRate(item->vatRate(), rates.general, rates.beverages, rates.forestry))
                item->setVatRate(rates.general);
        }
    }
    // Can be decided only now that the lines are attached to the invoice.
    if (!invoice->hasTaxExemptLines())
        invoice->setVatExemptionRaw(std::nullopt);

    // Reads the lines, so later changes to them would leave these totals stale. Gross is the sum
    // of the other two: 100 net and 19 tax give 119.
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(*invoice);
    invoice->setNetTotal(amounts.taxBasisTotal());
    invoice->setVatTotal(amounts.taxTotal());
    invoice->setGrossTotal(amounts.taxBasisTotal() + amounts.taxTotal());

    if (!issue)
        return { invoice, false };
    return { invoice, this->issue(*invoice, company) };
}

// Reduces the outcome of issuing to the one flag makeInvoice returns. Only an answer that is there
// when the call returns is looked at.
bool RecurringInvoiceScheduler::issue(Invoice& invoice, const CompanyProfile& company) const
{
    const DocumentIssuing issuing(*m_context, false, m_authority, &Date::now, m_archiving);
    std::optional<DocumentIssuing::IssueOutcome> outcome;
    issuing.issueInvoiceAsync(invoice, company, true, [&outcome](DocumentIssuing::IssueOutcome result) { outcome = result; });
    // Without an answer yet (an authority that answers later) the invoice counts as not issued.
    if (!outcome)
        return false;
    switch (outcome->kind) {
    case DocumentIssuing::IssueOutcome::Kind::issued:
    // An invoice that is no longer a draft counts as success, since there is nothing left to
    // issue.
    case DocumentIssuing::IssueOutcome::Kind::notDraft:
        return true;
    // An unclear outcome is followed by one direct call, whose answer is final.
    case DocumentIssuing::IssueOutcome::Kind::uncertain:
        return issuing.issueInvoice(invoice, company, true);
    case DocumentIssuing::IssueOutcome::Kind::saveFailed:
    case DocumentIssuing::IssueOutcome::Kind::alreadyInProgress:
    case DocumentIssuing::IssueOutcome::Kind::message:
        break;
    }
    return false;
}
