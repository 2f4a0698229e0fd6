// From the company's invoices to the rows of the invoice list: hidden cancelled cases, period,
// status filter and search, with the chip counts, the cancelled-case count and the empty state.
#pragma once

#include "lists/DocumentSearchIndex.h"
#include "model/ExpensePeriod.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "store/Date.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

class Invoice;
class ManagedObject;
class ObjectContext;

struct InvoiceListFilter
{
    QString searchText;
    std::optional<DocumentStatus> status;
    ExpensePeriod period = ExpensePeriod::all;
    bool showCancelled = false;
    bool operator==(const InvoiceListFilter &) const = default;
};

struct InvoiceListResult
{
    QList<Invoice *> rows;
    // Per effective status over the visible list: they follow the period and the cancelled switch,
    // never the status filter or the search.
    QMap<DocumentStatus::Value, int> chipCounts;
    int allCount = 0;
    // The chips shown after "Alle": statuses with invoices, and the selected one even at 0.
    QList<DocumentStatus> visibleChips;
    // Cancelled cases hidden in the period, whatever the switch says.
    int hiddenCaseCount = 0;
    bool hasQuery = false;
    // False: the company has nothing to show at all ("Keine Rechnungen").
    bool anyInvoices = false;
    // The cancelled switch shows only without a search and with at least one case.
    bool showsCancelledSwitch() const { return !hasQuery && hiddenCaseCount > 0; }
};

// What the pipeline reads of each live invoice, read once per list revision: every keystroke then
// works on these plain values.
struct InvoiceListSnapshot
{
    struct Row
    {
        Invoice *invoice;
        double invoiceDate;
        double grossTotal;
        DocumentStatus status;
        bool hidden;
        // The case a hidden document counts under: a cancellation's or correction's original.
        QUuid caseKey;
    };
    QList<Row> rows;
    // The same documents and totals as plain lists for the search, and a number naming this list.
    QList<const ManagedObject *> documents;
    QList<double> grossTotals;
    quint64 generation = 0;
    bool anyUnhidden = false;

    // `invoices` are the company's invoices outside the trash, newest first.
    static InvoiceListSnapshot of(const QList<Invoice *> &invoices);
    // Reads the rows of the changed invoices again in place, keeping their place and hidden case,
    // under a new generation; the others are not read at all.
    void refresh(const QSet<const ManagedObject *> &changed);
    // Hands a snapshot made from another context's invoices to this context's objects, one for each
    // row in the order of the rows.
    void rebind(const QList<Invoice *> &objects);
    // Puts the rows in the order of `order`, the same documents, under a new generation.
    void reorder(const QList<Invoice *> &order);
};

namespace InvoiceListPipeline {

// The index gives each document's search text: read in the background, or else from the document.
InvoiceListResult compute(const InvoiceListSnapshot &snapshot, const InvoiceListFilter &filter,
                          DocumentSearchIndex &index, int revision, ObjectContext &context, const Date &now);
inline InvoiceListResult compute(const QList<Invoice *> &invoices, const InvoiceListFilter &filter,
                                 DocumentSearchIndex &index, int revision, ObjectContext &context, const Date &now)
{
    return compute(InvoiceListSnapshot::of(invoices), filter, index, revision, context, now);
}

QList<DocumentStatus> visibleStatusChips(const std::optional<DocumentStatus> &selected,
                                         const QMap<DocumentStatus::Value, int> &counts);

} // namespace InvoiceListPipeline
