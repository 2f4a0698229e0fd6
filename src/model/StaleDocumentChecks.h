// The two checks behind the warnings before a draft invoice or quote is issued: whether the
// document changed in the store behind this context, and whether its stored gross still fits its lines.
#pragma once

#include "store/ManagedObject.h"

#include <QList>
#include <QString>

#include <optional>

// True when a save outside this context changed the document (another `updatedAt` in the store
// than the one this context last read or saved, or no row at all) or the set of its children. The
// store is read directly, without this context's pending changes; children inserted here and not
// saved count neither way, children deleted here and not saved are not expected. A document
// without context or never saved, or a failed fetch, counts as unchanged.
bool documentChangedInStore(const ManagedObject& document, const QList<ManagedObject*>& children,
    const QString& childEntityName, const QString& key);

template <typename Child>
bool documentChangedInStore(
    const ManagedObject& document, const QList<Child*>& children, const QString& childEntityName, const QString& key)
{
    return documentChangedInStore(
        document, QList<ManagedObject*>(children.cbegin(), children.cend()), childEntityName, key);
}

// "document.staleTotals %@ %@" with both amounts in the company's currency when the two differ by
// more than one cent; none otherwise or when either is not finite.
std::optional<QString> staleTotalsWarning(double stored, double computed);
