// The cards of the quote detail about what followed the quote: its deposit invoices with their sum
// and the warning when they exceed the quote, its partial invoices with what is billed and still
// open, and its order confirmations (the current one with its actions, the replaced ones folded).
#pragma once

#include "einvoice/archive/DocumentArchiveList.h"

#include <QList>
#include <QUuid>

#include <functional>

class CardContainer;
class Invoice;
class Quote;

class QuoteDetailFollowUps
{
public:
    QuoteDetailFollowUps() = delete;

    // What the rows start; a step left empty leaves its row out.
    struct Actions
    {
        std::function<void(const QUuid& invoiceID)> openInvoice;
        std::function<void(const DocumentArchiveList::Entry&)> previewConfirmation;
        // A replaced confirmation is only viewed.
        std::function<void(const DocumentArchiveList::Entry&)> viewReplacedConfirmation;
        std::function<void(const DocumentArchiveList::Entry&)> exportConfirmation;
        std::function<void(const DocumentArchiveList::Entry&)> mailConfirmation;
        // "Neu erstellen": only while another confirmation may be made.
        std::function<void()> recreateConfirmation;
    };

    // Cancelled deposits are listed too; none when the list is empty.
    static CardContainer* deposits(const Quote& quote, const QList<Invoice*>& depositInvoices, const Actions& actions);
    // A trashed invoice is listed with "Im Papierkorb" and does not open; none when the list is empty.
    static CardContainer* partialInvoices(const Quote& quote, const QList<Invoice*>& invoices, const Actions& actions);
    static CardContainer* orderConfirmation(const Quote& quote, const Actions& actions);
};
