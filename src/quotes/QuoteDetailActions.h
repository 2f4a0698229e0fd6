// What the quote detail screen offers for a quote: the invoicing tiles, the cards of its follow-up
// documents, the status choices, the header's state and the final-invoice confirmation text.
#pragma once

#include "model/QuoteStatus.h"
#include "store/Date.h"

#include <QList>
#include <QString>

class Invoice;
class ObjectContext;
class Quote;

class QuoteDetailActions
{
public:
    // The elements of the action area, top to bottom; an element that does not apply is left out.
    enum class Element {
        finalInvoice,
        remainingLines,
        convert,
        partialInvoice,
        deposit,
        markSent,
        convertedBanner,
        depositsCard,
        partialInvoicesCard,
        documentsCard,
        orderConfirmationCard,
        deliveryNotesCard,
        duplicateCard,
        statusCard,
    };

    // The stored status; missing or unreadable counts as draft.
    static QuoteStatus storedStatus(const Quote& quote);
    // Not converted and draft, sent, accepted or unknown.
    static bool canConvertToInvoice(const Quote& quote);
    // The live deposit invoices of the quote that are not cancelled (unknown statuses stay).
    static QList<Invoice*> activeDeposits(const Quote& quote, ObjectContext& context);
    static QList<Element> elements(const Quote& quote, ObjectContext& context);
    // The manual status targets; empty when none.
    static QList<QuoteStatus> statusChoices(const Quote& quote, ObjectContext& context);

    static QString convertSubtitle(const Quote& quote);
    static QString depositSubtitle(const Quote& quote);
    static QString convertMessage(const Quote& quote);
    // The paid deposits with their received sum, then, when some are unpaid, their count.
    static QString finalInvoiceMessage(const Quote& quote, ObjectContext& context);

    // The header's state: the stored status (unknown reads as draft); a sent quote past its
    // validity is tinted orange and marked expired.
    struct Header
    {
        QString label;
        QString colorName;
        bool expired = false;
        // The symbol of the stored status: a sent quote past its validity keeps its paper plane.
        QString symbol;
    };
    static Header header(const Quote& quote, const Date& today);
    // The screen's title: the number of an issued quote, "Entwurf" for a draft, "Angebot" for one
    // that is no draft but has no number (accepted before it was sent).
    static QString navigationTitle(const Quote& quote);
};
