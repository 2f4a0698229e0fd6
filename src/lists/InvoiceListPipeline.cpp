// From the company's invoices to the rows of the invoice list.
#include "lists/InvoiceListPipeline.h"

#include "lists/CancelledDocuments.h"
#include "lists/DocumentPeriodFilter.h"
#include "model/Invoice.h"
#include "payments/InvoicePaymentRules.h"

namespace InvoiceListPipeline {

QList<DocumentStatus> visibleStatusChips(const std::optional<DocumentStatus> &selected,
                                         const QMap<DocumentStatus::Value, int> &counts)
{
    QList<DocumentStatus> chips;
    for (DocumentStatus status : DocumentStatus::allCases()) {
        if (counts.value(status, 0) > 0 || selected == status)
            chips.append(status);
    }
    return chips;
}

InvoiceListResult compute(const QList<Invoice *> &invoices, const InvoiceListFilter &filter, DocumentSearchIndex &index,
                          int revision, ObjectContext &context, const Date &now)
{
    InvoiceListResult result;
    QList<Invoice *> live;
    live.reserve(invoices.size());
    for (Invoice *invoice : invoices) {
        if (invoice && !invoice->isDeleted() && invoice->managedObjectContext() && invoice->isValid())
            live.append(invoice);
    }
    const CancelledDocuments::Hidden hidden = CancelledDocuments::hiddenIDs(live);

    QList<Invoice *> periodList;
    if (filter.period == ExpensePeriod::all) {
        periodList = live;
    } else {
        const DocumentPeriodFilter period = DocumentPeriodFilter::around(filter.period, now);
        for (Invoice *invoice : std::as_const(live)) {
            if (period.contains(invoice->invoiceDate()))
                periodList.append(invoice);
        }
    }
    const std::optional<DocumentSearchQuery> query = DocumentSearchIndex::query(filter.searchText);
    result.hasQuery = query.has_value();

    auto withoutHidden = [&](const QList<Invoice *> &list) {
        if (filter.showCancelled || hidden.ids.isEmpty())
            return list;
        QList<Invoice *> visible;
        visible.reserve(list.size());
        for (Invoice *invoice : list) {
            if (!hidden.ids.contains(invoice->id()))
                visible.append(invoice);
        }
        return visible;
    };
    const QList<Invoice *> visible = withoutHidden(periodList);

    // Effective statuses are read once per invoice: a correction's follows its original.
    QHash<Invoice *, DocumentStatus> statuses;
    statuses.reserve(periodList.size());
    auto statusOf = [&statuses](Invoice *invoice) {
        auto found = statuses.constFind(invoice);
        if (found != statuses.cend())
            return *found;
        const DocumentStatus status = InvoicePaymentRules::effectiveStatus(*invoice);
        statuses.insert(invoice, status);
        return status;
    };
    for (Invoice *invoice : visible)
        ++result.chipCounts[statusOf(invoice)];
    result.allCount = int(visible.size());
    result.visibleChips = visibleStatusChips(filter.status, result.chipCounts);
    result.hiddenCaseCount = CancelledDocuments::hiddenCaseCount(periodList, hidden.ids);
    result.anyInvoices = query ? !live.isEmpty() : !withoutHidden(live).isEmpty();

    const QList<Invoice *> &base = query ? periodList : visible;
    if (query)
        index.rebuild(DocumentSearchIndex::Kind::invoices, revision, context);
    for (Invoice *invoice : base) {
        if (filter.status && statusOf(invoice) != *filter.status)
            continue;
        if (query && !DocumentSearchIndex::matches(index.invoiceSearchFields(*invoice), *query, invoice->grossTotal()))
            continue;
        result.rows.append(invoice);
    }
    return result;
}

} // namespace InvoiceListPipeline
