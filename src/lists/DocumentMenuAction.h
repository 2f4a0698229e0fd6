// The document actions a list row hands to a detail screen, which of them a document offers, and
// the route that opens a document with one of them.
#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>

class Invoice;
class ObjectContext;
class Quote;

enum class DocumentMenuAction { email, exportPDF, print, reminder, convertToInvoice };

namespace DocumentMenuActions {

// Mail (when mail can be composed), PDF, print, and the reminder for a remindable invoice.
QList<DocumentMenuAction> invoiceActions(const Invoice &invoice, bool canMail);
// Conversion (when allowed), mail (when mail can be composed), PDF, print.
QList<DocumentMenuAction> quoteActions(const Quote &quote, ObjectContext &context, bool canMail);
// The menu entry text and the symbol name.
QString title(DocumentMenuAction action);
QString symbol(DocumentMenuAction action);

// Not converted, no billed line, draft, sent or accepted, and every live deposit invoice made from
// it cancelled (a draft deposit blocks too).
bool canConvertToInvoice(const Quote &quote, ObjectContext &context);

} // namespace DocumentMenuActions

struct DocumentActionRoute
{
    QUuid documentID;
    DocumentMenuAction action = DocumentMenuAction::exportPDF;
    bool operator==(const DocumentActionRoute &) const = default;
};

inline size_t qHash(const DocumentActionRoute &route, size_t seed = 0)
{
    return qHashMulti(seed, route.documentID, int(route.action));
}
