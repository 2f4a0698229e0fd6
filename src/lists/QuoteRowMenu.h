// The context-menu entries a quote row offers, and the two changes the menu saves itself: a
// status answer and the move to the trash.
#pragma once

#include "lists/DocumentMenuAction.h"
#include "model/QuoteStatus.h"

#include <QList>
#include <QString>

#include <optional>

class ObjectContext;
class Quote;

struct QuoteRowMenuEntry
{
    enum class Kind { status, documentAction, divider, duplicate, remove };
    Kind kind;
    QString title;
    QString symbol;
    bool destructive = false;
    std::optional<QuoteStatus> target;
    std::optional<DocumentMenuAction> action;
};

namespace QuoteRowMenu {

// The answers the quote may still take; fewer once an order confirmation or an invoice rests on it.
QList<QuoteStatus> transitions(const Quote &quote, ObjectContext &context);
QList<QuoteRowMenuEntry> entries(const Quote &quote, ObjectContext &context, bool canMail);
bool offersDeletion(const Quote &quote);

// Saved at once; a failed save is rolled back and shown. True when the status changed and saved.
bool changeStatus(Quote &quote, QuoteStatus target);
// Sets the trash date and saves; refused for a quote with an order confirmation or delivery notes.
bool moveToTrash(Quote &quote);

} // namespace QuoteRowMenu
