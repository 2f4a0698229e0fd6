// The rows of a list's snapshot put in a new order of the same documents: a snapshot keeps its rows,
// documents and totals side by side, one of each per document.
#pragma once

#include "store/ManagedObject.h"

#include <QHash>
#include <QList>

namespace SnapshotOrder {

// Documents of `order` that the snapshot has no row for are left out.
template <typename Snapshot, typename Document>
void reorder(Snapshot &snapshot, const QList<Document *> &order)
{
    QHash<const ManagedObject *, qsizetype> at;
    at.reserve(snapshot.documents.size());
    for (qsizetype i = 0; i < snapshot.documents.size(); ++i)
        at.insert(snapshot.documents.at(i), i);
    decltype(snapshot.rows) rows;
    decltype(snapshot.documents) documents;
    decltype(snapshot.grossTotals) totals;
    rows.reserve(snapshot.rows.size());
    documents.reserve(snapshot.documents.size());
    totals.reserve(snapshot.grossTotals.size());
    for (const Document *document : order) {
        const auto found = at.constFind(document);
        if (found == at.cend())
            continue;
        rows.append(snapshot.rows.at(*found));
        documents.append(snapshot.documents.at(*found));
        totals.append(snapshot.grossTotals.at(*found));
    }
    snapshot.rows = std::move(rows);
    snapshot.documents = std::move(documents);
    snapshot.grossTotals = std::move(totals);
}

} // namespace SnapshotOrder
