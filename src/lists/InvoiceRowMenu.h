// The context-menu entries an invoice row offers, in menu order; what they do is the list's.
#pragma once

#include "lists/DocumentMenuAction.h"

#include <QList>
#include <QString>

#include <optional>

class Invoice;

struct InvoiceRowMenuEntry
{
    enum class Kind { markPaid, markUnpaid, divider, documentAction, duplicate, cancel, remove };
    Kind kind;
    QString title;
    QString symbol;
    bool destructive = false;
    std::optional<DocumentMenuAction> action;
};

namespace InvoiceRowMenu {

// Empty for an invoice that is deleted or has left its context.
QList<InvoiceRowMenuEntry> entries(const Invoice &invoice, bool canMail);
// Issued, cancellable, and no credit note or correction issued for it yet.
bool offersCancellation(const Invoice &invoice);

} // namespace InvoiceRowMenu
