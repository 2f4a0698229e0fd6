// The change snapshot of the invoice editor: the values the user edits, compared exactly.
#include "invoices/InvoiceEditorViewModel.h"

#include "model/Client.h"

#include <QStringList>

namespace {

// A flag, number or text as its own value; QVariant compares doubles exactly.
template <typename T> QVariant value(const T& field)
{
    return QVariant::fromValue(field);
}

} // namespace

InvoiceEditorViewModel::Snapshot InvoiceEditorViewModel::changeSnapshot() const
{
    QStringList attachments;
    for (const InvoiceAttachment& attachment : m_attachmentList.items)
        attachments.append(attachment.sha256 + QLatin1Char('|') + attachment.name);

    return {
        { QStringLiteral("selectedClient"), value(static_cast<ManagedObject*>(m_selectedClient)) },
        { QStringLiteral("invoiceDate"), value(m_invoiceDate) },
        { QStringLiteral("deliveryDate"), value(m_deliveryDate) },
        { QStringLiteral("hasDeliveryDate"), value(m_hasDeliveryDate) },
        { QStringLiteral("deliveryIsPeriod"), value(m_deliveryIsPeriod) },
        { QStringLiteral("servicePeriodStart"), value(m_servicePeriodStart) },
        { QStringLiteral("servicePeriodEnd"), value(m_servicePeriodEnd) },
        { QStringLiteral("deliveryIsMonth"), value(m_deliveryIsMonth) },
        { QStringLiteral("deliveryIsDays"), value(m_deliveryIsDays) },
        { QStringLiteral("serviceDayDrafts"), value(m_serviceDayDrafts) },
        { QStringLiteral("customInvoiceNumber"), value(m_customInvoiceNumber) },
        { QStringLiteral("purchaseOrderReference"), value(m_purchaseOrderReference) },
        { QStringLiteral("contractReference"), value(m_contractReference) },
        { QStringLiteral("quoteReference"), value(m_quoteReference) },
        { QStringLiteral("orderConfirmationReference"), value(m_orderConfirmationReference) },
        { QStringLiteral("hasDeliveryAddress"), value(m_hasDeliveryAddress) },
        { QStringLiteral("deliveryAddress"), value(m_deliveryAddress) },
        { QStringLiteral("operationNature"), value(m_operationNature.rawValue()) },
        { QStringLiteral("paymentTermDays"), value(m_paymentTermDays) },
        { QStringLiteral("taxMode"), value(m_taxMode.rawValue()) },
        { QStringLiteral("flatRateScheme"), m_flatRateScheme ? value(m_flatRateScheme->rawValue()) : QVariant() },
        { QStringLiteral("vatExemption"), value(m_vatExemption) },
        { QStringLiteral("pricesIncludeVat"), value(m_pricesIncludeVat) },
        { QStringLiteral("discountValue"), value(m_discountValue) },
        { QStringLiteral("discountIsPercentage"), value(m_discountIsPercentage) },
        { QStringLiteral("discountLabel"), value(m_discountLabel) },
        // A text the discount box refuses is input as much as a number.
        { QStringLiteral("discountRefusedText"), m_discountRefusedText ? QVariant(*m_discountRefusedText) : QVariant() },
        { QStringLiteral("lineItems"), value(m_lineItems) },
        { QStringLiteral("attachmentList"), value(attachments) },
        { QStringLiteral("headerNote"), value(m_headerNote) },
        { QStringLiteral("footerNote"), value(m_footerNote) },
        { QStringLiteral("payments"), value(m_payments) },
        { QStringLiteral("useDirectDebit"), value(m_useDirectDebit) },
        { QStringLiteral("skontoEnabled"), value(m_skontoEnabled) },
        { QStringLiteral("skontoPercent"), value(m_skontoPercent) },
        { QStringLiteral("skontoDays"), value(m_skontoDays) },
        { QStringLiteral("skonto2Enabled"), value(m_skonto2Enabled) },
        { QStringLiteral("skonto2Percent"), value(m_skonto2Percent) },
        { QStringLiteral("skonto2Days"), value(m_skonto2Days) },
        { QStringLiteral("selectedDepositIDs"), value(m_selectedDepositIDs) },
        { QStringLiteral("correctionDueDate"), value(m_correctionDueDate) },
    };
}

bool InvoiceEditorViewModel::hasUnsavedChanges(const std::optional<Snapshot>& loadedSnapshot) const
{
    return loadedSnapshot && *loadedSnapshot != changeSnapshot();
}
