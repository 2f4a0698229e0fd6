// The context-menu entries a quote row offers and the changes it saves itself.
#include "lists/QuoteRowMenu.h"

#include "model/Quote.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

namespace {

// Every entry point that shows or changes a row asks this, since a menu can outlive the state its
// quote had when it opened.
bool isLive(const Quote &quote)
{
    return quote.managedObjectContext() && !quote.isDeleted() && quote.isValid();
}

// The snapshot has to be taken before the first change, because a failed save returns the context
// to exactly that point. The failure is reported after the rollback, so the message that the
// action was reverted is already true.
bool saveOrRollBack(ObjectContext &context, const ChangeSnapshot &snapshot)
{
    const Status saved = context.saveIfChanged();
    if (saved)
        return true;
    context.rollBack(snapshot);
    reportSaveFailure(saved.error(), QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
    return false;
}

// Titles are read as UTF-8 because they contain umlauts. Target and action start empty, and the
// caller fills in the one that belongs to the kind.
QuoteRowMenuEntry entry(QuoteRowMenuEntry::Kind kind, const char *title, const char *symbol)
{
    return {kind, LocalizedStrings::text(QString::fromUtf8(title)), QString::fromLatin1(symbol), false, std::nullopt,
            std::nullopt};
}

} // namespace

namespace QuoteRowMenu {

QList<QuoteStatus> transitions(const Quote &quote, ObjectContext &context)
{
    // Either an order confirmation or a linked invoice locks the quote; the status itself then
    // decides which answers remain.
    const bool locked = quote.hasOrderConfirmation() || quote.hasLinkedInvoices(context);
    return quote.status().value_or(QuoteStatus::draft).allowedTransitions(locked);
}

bool offersDeletion(const Quote &quote)
{
    return !quote.hasOrderConfirmation() && !quote.deliveryNotesArchiveData().has_value();
}

// The order is status answers, conversion to an invoice, divider, the other document actions,
// divider, duplicate and, where allowed, delete. A quote that is no longer live gets an empty
// menu.
QList<QuoteRowMenuEntry> entries(const Quote &quote, ObjectContext &context, bool canMail)
{
    using Kind = QuoteRowMenuEntry::Kind;
    QList<QuoteRowMenuEntry> menu;
    if (!isLive(quote))
        return menu;
    const QuoteStatus stored = quote.status().value_or(QuoteStatus::draft);
    for (QuoteStatus target : transitions(quote, context)) {
        QuoteRowMenuEntry item = [&] {
            switch (target) {
            case QuoteStatus::accepted: return entry(Kind::status, "Als angenommen markieren", "checkmark.circle");
            case QuoteStatus::rejected: return entry(Kind::status, "Als abgelehnt markieren", "xmark.circle");
            default:
                // Any other target takes an answer back, so the title follows the stored status: a
                // rejected quote offers to withdraw the rejection, otherwise the acceptance.
                return stored == QuoteStatus::rejected ? entry(Kind::status, "Ablehnung zurücknehmen", "arrow.uturn.backward")
                                                       : entry(Kind::status, "Annahme zurücknehmen", "arrow.uturn.backward");
            }
        }();
        item.target = target;
        menu.append(item);
    }
    QList<DocumentMenuAction> actions = DocumentMenuActions::quoteActions(quote, context, canMail);
    // Taken out of the list so that it stands beside the status answers and does not appear a
    // second time in the loop below.
    if (actions.removeAll(DocumentMenuAction::convertToInvoice) > 0) {
        QuoteRowMenuEntry convert = entry(Kind::documentAction, "In Rechnung umwandeln", "doc.badge.arrow.up");
        convert.action = DocumentMenuAction::convertToInvoice;
        menu.append(convert);
    }
    // Without a status answer or a conversion there is nothing to separate, and the menu would
    // open with a divider.
    if (!menu.isEmpty())
        menu.append(entry(Kind::divider, "", ""));
    for (DocumentMenuAction action : std::as_const(actions)) {
        QuoteRowMenuEntry item = action == DocumentMenuAction::exportPDF
            ? entry(Kind::documentAction, "PDF exportieren", "square.and.arrow.up")
            : QuoteRowMenuEntry{Kind::documentAction, DocumentMenuActions::title(action),
                                DocumentMenuActions::symbol(action), false, std::nullopt, std::nullopt};
        item.action = action;
        menu.append(item);
    }
    menu.append(entry(Kind::divider, "", ""));
    menu.append(entry(Kind::duplicate, "Duplizieren", "plus.square.on.square"));
    if (offersDeletion(quote)) {
        QuoteRowMenuEntry remove = entry(Kind::remove, "Löschen", "trash");
        remove.destructive = true;
        menu.append(remove);
    }
    return menu;
}

bool changeStatus(Quote &quote, QuoteStatus target)
{
    if (!isLive(quote))
        return false;
    ObjectContext &context = *quote.managedObjectContext();
    // Checked again at the moment of the change, so a target that a menu offered earlier is
    // refused once the quote no longer allows it.
    if (!transitions(quote, context).contains(target))
        return false;
    const ChangeSnapshot snapshot = context.changeSnapshot();
    if (!quote.setStatus(target, context))
        return false;
    return saveOrRollBack(context, snapshot);
}

bool moveToTrash(Quote &quote)
{
    if (!offersDeletion(quote) || !isLive(quote))
        return false;
    ObjectContext &context = *quote.managedObjectContext();
    const ChangeSnapshot snapshot = context.changeSnapshot();
    // One moment serves both fields, so the trash date and the update date are equal.
    const Date now = Date::now();
    quote.setTrashedAt(now);
    quote.setUpdatedAt(now);
    return saveOrRollBack(context, snapshot);
}

} // namespace QuoteRowMenu
