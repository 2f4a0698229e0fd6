// From the company's invoices to the rows of the invoice list.
#include "lists/InvoiceListPipeline.h"
#include "lists/SnapshotOrder.h"

#include "lists/CancelledDocuments.h"
#include "lists/DocumentPeriodFilter.h"
#include "model/Invoice.h"
#include "payments/InvoiceAmountFigures.h"
#include "payments/InvoicePaymentRules.h"

#include <array>
#include <atomic>

namespace InvoiceListPipeline {

QList<DocumentStatus> visibleStatusChips(const std::optional<DocumentStatus> &selected,
                                         const QMap<DocumentStatus::Value, int> &counts)
{
    QList<DocumentStatus> chips;
    // The chips follow the order of allCases, not that of the map. A status missing from the map
    // counts as 0.
    for (DocumentStatus status : DocumentStatus::allCases()) {
        if (counts.value(status, 0) > 0 || selected == status)
            chips.append(status);
    }
    return chips;
}

// One pass narrows the rows by period, cancelled switch, status and search, in that order. The
// counts are taken before the status filter: with 3 sent and 2 paid invoices visible and paid
// selected, the rows are 2 while allCount stays 5.
InvoiceListResult compute(const InvoiceListSnapshot &snapshot, const InvoiceListFilter &filter,
                          DocumentSearchIndex &index, int /*revision*/, ObjectContext & /*context*/,
                        const Date &now)
{
    InvoiceListResult result;
    const DocumentPeriodFilter period = DocumentPeriodFilter::around(filter.period, now);
    const std::optional<DocumentSearchQuery> query = DocumentSearchIndex::query(filter.searchText);
    result.hasQuery = query.has_value();
    // Without a search and with the switch off, a company whose invoices are all hidden gets false
    // here. Period and status play no part.
    result.anyInvoices = query ? !snapshot.rows.isEmpty() : (filter.showCancelled ? !snapshot.rows.isEmpty() : snapshot.anyUnhidden);

    QList<bool> matches;
    // Read by row index below, so it must hold one entry per row in the same order. Without a
    // query it stays empty and is not read.
    if (query)
        matches = index.matchAll(snapshot.documents, snapshot.grossTotals, *query, snapshot.generation);
    QSet<QUuid> hiddenCases;
    // Indexed by the status value itself, so the five slots fit only while those values run from 0
    // to 4.
    std::array<int, 5> counts{};
    for (qsizetype i = 0; i < snapshot.rows.size(); ++i) {
        const InvoiceListSnapshot::Row &row = snapshot.rows.at(i);
        if (period.interval && !period.contains(Date(row.invoiceDate)))
            continue;
        // A set, so that a hidden invoice and its cancellation, which share a case key, count as
        // one case. It is filled before the switch is applied.
        if (row.hidden)
            hiddenCases.insert(row.caseKey);
        const bool visible = filter.showCancelled || !row.hidden;
        if (visible) {
            // A hidden document found by a search is not counted, so the rows can hold more than
            // allCount.
            ++counts[row.status];
            ++result.allCount;
        }
        // A search looks through the hidden cases too.
        if (!visible && !query)
            continue;
        if (filter.status && row.status != *filter.status)
            continue;
        if (query && !matches.at(i))
            continue;
        result.rows.append(row.invoice);
    }
    for (DocumentStatus status : DocumentStatus::allCases()) {
        if (counts[status] > 0)
            result.chipCounts.insert(status, counts[status]);
    }
    result.visibleChips = visibleStatusChips(filter.status, result.chipCounts);
    result.hiddenCaseCount = int(hiddenCases.size());
    return result;
}

} // namespace InvoiceListPipeline

namespace {

quint64 nextInvoiceGeneration()
{
    // Atomic, so that snapshots made on different threads still get different numbers. The first
    // one handed out is 1; 0 is what a default snapshot carries.
    static std::atomic<quint64> generations{0};
    return ++generations;
}

// Sorted and searched by what the document asks for, as its row shows it.
InvoiceListSnapshot::Row invoiceRowOf(Invoice &invoice, bool hidden, const QUuid &caseKey)
{
    // The values are matched to the fields of Row by position. The one named grossTotal receives
    // the stored amount due.
    return {&invoice, invoice.invoiceDate().secondsSinceReference(), InvoiceAmountFigures::storedAmountDue(invoice),
            InvoicePaymentRules::effectiveStatus(invoice), hidden, caseKey};
}

} // namespace

InvoiceListSnapshot InvoiceListSnapshot::of(const QList<Invoice *> &invoices)
{
    InvoiceListSnapshot snapshot;
    QList<Invoice *> live;
    live.reserve(invoices.size());
    for (Invoice *invoice : invoices) {
        // Dropped before anything else is read from them, so there can be fewer rows than invoices
        // passed in.
        if (invoice && !invoice->isDeleted() && invoice->managedObjectContext() && invoice->isValid())
            live.append(invoice);
    }
    const CancelledDocuments::Hidden hidden = CancelledDocuments::hiddenIDs(live);
    snapshot.rows.reserve(live.size());
    for (Invoice *invoice : std::as_const(live)) {
        const QUuid id = invoice->id();
        const bool isHidden = hidden.ids.contains(id);
        // A document is its own case unless it is a hidden cancellation or correction; that one
        // takes its original's identifier, or its own when none is stored.
        QUuid caseKey = id;
        if (isHidden) {
            const std::optional<DocumentType> type = invoice->storedDocumentType();
            if (type == DocumentType::cancellation || type == DocumentType::correction)
                caseKey = invoice->originalInvoiceID().value_or(id);
        }
        snapshot.rows.append(invoiceRowOf(*invoice, isHidden, caseKey));
        snapshot.anyUnhidden = snapshot.anyUnhidden || !isHidden;
        // Appended in step with the rows: index i means the same invoice in all three lists, and
        // every later change must keep it so.
        snapshot.documents.append(invoice);
        snapshot.grossTotals.append(snapshot.rows.last().grossTotal);
    }
    snapshot.generation = nextInvoiceGeneration();
    return snapshot;
}

void InvoiceListSnapshot::refresh(const QSet<const ManagedObject *> &changed)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        Row &row = rows[i];
        // A changed invoice that is deleted or invalid keeps its last values; no row is removed
        // here.
        if (!changed.contains(row.invoice) || row.invoice->isDeleted() || !row.invoice->isValid())
            continue;
        // Hidden state and case key are carried over, because `of` works them out from the whole
        // list and not from one invoice.
        row = invoiceRowOf(*row.invoice, row.hidden, row.caseKey);
        grossTotals[i] = row.grossTotal;
    }
    generation = nextInvoiceGeneration();
}

void InvoiceListSnapshot::rebind(const QList<Invoice *> &objects)
{
    // The loop is bounded by both sizes as well, so it stays inside the lists where asserts are
    // compiled out. The generation is kept, since only the pointers change.
    Q_ASSERT(objects.size() == rows.size());
    for (qsizetype i = 0; i < rows.size() && i < objects.size(); ++i) {
        rows[i].invoice = objects[i];
        documents[i] = objects[i];
    }
}

void InvoiceListSnapshot::reorder(const QList<Invoice *> &order)
{
    SnapshotOrder::reorder(*this, order);
    // The order belongs to what a generation names, so the same documents in another order need a
    // new number.
    generation = nextInvoiceGeneration();
}
