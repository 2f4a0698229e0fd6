// The document actions a list row offers and hands on.
#include "lists/DocumentMenuAction.h"

#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/QuoteStatus.h"
#include "store/LocalizedStrings.h"

namespace DocumentMenuActions {

// The actions come in the order they are appended: with mail and a remindable invoice that is
// email, exportPDF, print, reminder; with neither it is exportPDF, print.
QList<DocumentMenuAction> invoiceActions(const Invoice &invoice, bool canMail)
{
    QList<DocumentMenuAction> actions;
    if (canMail)
        actions.append(DocumentMenuAction::email);
    actions.append({DocumentMenuAction::exportPDF, DocumentMenuAction::print});
    if (invoice.isRemindable())
        actions.append(DocumentMenuAction::reminder);
    return actions;
}

// The context serves only the conversion check, which may fetch deposit invoices from it on each
// call.
QList<DocumentMenuAction> quoteActions(const Quote &quote, ObjectContext &context, bool canMail)
{
    QList<DocumentMenuAction> actions;
    if (canConvertToInvoice(quote, context))
        actions.append(DocumentMenuAction::convertToInvoice);
    if (canMail)
        actions.append(DocumentMenuAction::email);
    actions.append({DocumentMenuAction::exportPDF, DocumentMenuAction::print});
    return actions;
}

QString title(DocumentMenuAction action)
{
    switch (action) {
    case DocumentMenuAction::email: return LocalizedStrings::text(QStringLiteral("Per Mail senden"));
    case DocumentMenuAction::exportPDF: return LocalizedStrings::text(QStringLiteral("PDF speichern"));
    case DocumentMenuAction::print: return LocalizedStrings::text(QStringLiteral("Drucken"));
    case DocumentMenuAction::reminder: return LocalizedStrings::text(QStringLiteral("Mahnung erstellen"));
    case DocumentMenuAction::convertToInvoice: return LocalizedStrings::text(QStringLiteral("In Rechnung umwandeln"));
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new action lacks its text.
    return {};
}

QString symbol(DocumentMenuAction action)
{
    switch (action) {
    case DocumentMenuAction::email: return QStringLiteral("envelope");
    case DocumentMenuAction::exportPDF: return QStringLiteral("arrow.down.doc");
    case DocumentMenuAction::print: return QStringLiteral("printer");
    case DocumentMenuAction::reminder: return QStringLiteral("exclamationmark.bubble");
    case DocumentMenuAction::convertToInvoice: return QStringLiteral("arrow.right.doc.on.clipboard");
    }
    return {};
}

bool canConvertToInvoice(const Quote &quote, ObjectContext &context)
{
    if (quote.isConverted() || !quote.invoicedBillableLineItems().isEmpty())
        return false;
    // A quote whose status() is empty counts as a draft here and so passes the next check.
    const QuoteStatus status = quote.status().value_or(QuoteStatus::draft);
    if (status != QuoteStatus::draft && status != QuoteStatus::sent && status != QuoteStatus::accepted)
        return false;
    // Fetched last, so a quote that the checks above rule out costs no fetch.
    const QList<Invoice *> deposits = Invoice::depositsOfQuote(quote.id(), context);
    // Without deposits all_of is true and the quote can be converted; with one cancelled and one
    // draft deposit it is false. The raw status must equal this text exactly, so a deposit with
    // another value blocks.
    return std::all_of(deposits.cbegin(), deposits.cend(),
                       [](const Invoice *deposit) { return deposit->statusRaw() == QLatin1String("cancelled"); });
}

} // namespace DocumentMenuActions
