// The recurring-duplicate row of the invoice detail.
#include "recurring/RecurringDuplicateRow.h"

#include "recurring/RecurringDuplicate.h"

#include "model/Invoice.h"
#include "store/LocalizedStrings.h"

namespace RecurringDuplicateRow {

// Builds the related row that points from an invoice to its duplicates. It asks RecurringDuplicate
// for the invoice's report, drops a dismissed one and lists the other invoices of the group.
std::optional<InvoiceDetailRules::RelatedRow> forInvoice(const Invoice& invoice, UserDefaults& defaults)
{
    // May write: the first call stores the reporting start, which is why the defaults are not
    // const.
    const Date start = RecurringDuplicate::reportingStart(defaults);
    const std::optional<RecurringDuplicate> report = RecurringDuplicate::forInvoice(invoice, start);
    if (!report || RecurringDuplicate::dismissed(defaults).contains(report->id()))
        return std::nullopt;
    QList<Invoice*> others;
    for (Invoice* other : report->invoices()) {
        if (other->id() != invoice.id())
            others.append(other);
    }
    if (others.isEmpty())
        return std::nullopt;
    InvoiceDetailRules::RelatedRow row;
    row.symbol = QStringLiteral("doc.on.doc.fill");
    row.tint = InvoiceDetailRules::Tint::orange;
    row.title = LocalizedStrings::text(QStringLiteral("recurring.duplicate.detail.title"));
    row.subtitle = InvoiceDetailRules::recurringDuplicateText(others);
    // With two or more others the target stays unset, as no single invoice could be opened.
    if (others.size() == 1)
        row.target = others.first()->id();
    return row;
}

} // namespace RecurringDuplicateRow
