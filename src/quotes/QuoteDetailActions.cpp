// The offer of the quote detail screen, read from the quote and its documents.
#include "quotes/QuoteDetailActions.h"

#include "numbering/vocabulary/DocumentKindWords.h"

#include "quotes/QuoteToInvoiceConverter.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "payments/InvoicePaymentRules.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

// Works out from the quote and its invoices what the screen offers, without keeping any state. A
// missing status is settled to draft here, and the conversion check, the status choices, the
// convert subtitle and the header build on that. The list of elements combines the conversion
// check, the deposits that are not cancelled and the status choices. The final-invoice text counts
// the same deposits that make the final-invoice tile appear, so both must keep using one filter.
QuoteStatus QuoteDetailActions::storedStatus(const Quote& quote)
{
    return quote.status().value_or(QuoteStatus::draft);
}

// The converted flag outranks the status. Rejected and expired quotes are out, but the validity
// date is not consulted: a quote still stored as sent stays convertible after it.
bool QuoteDetailActions::canConvertToInvoice(const Quote& quote)
{
    if (quote.isConverted())
        return false;
    const QuoteStatus status = storedStatus(quote);
    return status == QuoteStatus::draft || status == QuoteStatus::sent || status == QuoteStatus::accepted;
}

QList<Invoice*> QuoteDetailActions::activeDeposits(const Quote& quote, ObjectContext& context)
{
    QList<Invoice*> result;
    for (Invoice* deposit : Invoice::depositsOfQuote(quote.id(), context)) {
        if (deposit->statusRaw() != QLatin1String("cancelled"))
            result.append(deposit);
    }
    return result;
}

QList<QuoteDetailActions::Element> QuoteDetailActions::elements(const Quote& quote, ObjectContext& context)
{
    QList<Element> result;
    // Billed lines steer two decisions below: they replace the convert tile with the remaining
    // lines, and they end the offer of deposits.
    const bool invoicedSome = !quote.invoicedBillableLineItems().isEmpty();
    if (canConvertToInvoice(quote)) {
        // At most one way to the closing invoice is offered. An active deposit comes first, even
        // when some lines are already billed.
        if (!activeDeposits(quote, context).isEmpty()) {
            result.append(Element::finalInvoice);
        } else if (invoicedSome) {
            // Once every line is billed there is nothing left to offer; the sheet would be empty.
            if (!quote.openBillableLineItems().isEmpty())
                result.append(Element::remainingLines);
        } else {
            result.append(Element::convert);
            // With a single billable line a partial invoice would be the same as the full one.
            if (quote.billableLineItems().size() >= 2)
                result.append(Element::partialInvoice);
        }
        // Stands outside the chain above, so a further deposit can be offered next to the final
        // invoice. A quote with a gross of zero gets none.
        if (quote.grossTotal() > 0.005 && !invoicedSome)
            result.append(Element::deposit);
    }
    // Depends on the stored status alone, so a quote with a missing status gets it too.
    if (storedStatus(quote) == QuoteStatus::draft)
        result.append(Element::markSent);
    if (quote.isConverted())
        result.append(Element::convertedBanner);
    // Asks for the deposits unfiltered: when all of them are cancelled the card stays, while the
    // final-invoice tile gives way to the other tiles.
    if (!Invoice::depositsOfQuote(quote.id(), context).isEmpty())
        result.append(Element::depositsCard);
    if (!quote.partialInvoices(context).isEmpty())
        result.append(Element::partialInvoicesCard);
    result.append(Element::documentsCard);
    if (quote.hasOrderConfirmation())
        result.append(Element::orderConfirmationCard);
    if (DocumentArchiveList::hasArchivedDeliveryNotes(quote))
        result.append(Element::deliveryNotesCard);
    result.append(Element::duplicateCard);
    if (!statusChoices(quote, context).isEmpty())
        result.append(Element::statusCard);
    return result;
}

QList<QuoteStatus> QuoteDetailActions::statusChoices(const Quote& quote, ObjectContext& context)
{
    // An order confirmation or a linked invoice is enough to lock; the status itself decides which
    // targets remain under the lock.
    const bool locked = quote.hasOrderConfirmation() || quote.hasLinkedInvoices(context);
    return storedStatus(quote).allowedTransitions(locked);
}

QString QuoteDetailActions::convertSubtitle(const Quote& quote)
{
    // Draft, sent and missing statuses get the second wording, which names the acceptance as part
    // of the step.
    return storedStatus(quote) == QuoteStatus::accepted && quote.status()
        ? QStringLiteral("Rechnung aus dem angenommenen Angebot erstellen")
        : QStringLiteral("Angebot annehmen und Rechnung erstellen");
}

QString QuoteDetailActions::depositSubtitle(const Quote& quote)
{
    // Once a line is left out of the order, the wording speaks of the order's sum instead of the
    // quote's.
    return quote.hasUnorderedLines() ? QStringLiteral("Prozentsatz oder fester Betrag der Auftragssumme")
                                     : QStringLiteral("Prozentsatz oder fester Betrag der Angebotssumme");
}

QString QuoteDetailActions::convertMessage(const Quote& quote)
{
    return quote.hasUnorderedLines() ? QStringLiteral("Es wird eine neue Rechnung mit den beauftragten Positionen erstellt.")
                                     : QStringLiteral("Es wird eine neue Rechnung mit den Positionen dieses Angebots erstellt.");
}

QString QuoteDetailActions::finalInvoiceMessage(const Quote& quote, ObjectContext& context)
{
    int paidCount = 0;
    int unpaidCount = 0;
    double received = 0;
    for (Invoice* deposit : activeDeposits(quote, context)) {
        // Each deposit lands in one of three groups: deducted, unpaid, or already settled by a
        // final invoice, which is counted nowhere.
        if (QuoteToInvoiceConverter::deductsDeposit(*deposit)) {
            ++paidCount;
            // Sums the money received, not the deposits' gross. Two deducted deposits with 500 and
            // 300 received give a count of 2 and 800.
            received += InvoicePaymentRules::receivedAmount(*deposit);
        } else if (!deposit->isSettledByFinalInvoice()) {
            ++unpaidCount;
        }
    }
    const bool ordered = quote.hasUnorderedLines();
    // Without a paid deposit there is nothing to deduct, and no "0 bezahlte Abschlagsrechnungen" to count.
    QString text = paidCount == 0
        ? LocalizedStrings::text(ordered ? QStringLiteral("quote.convert.noDeposits.ordered")
                                         : QStringLiteral("quote.convert.noDeposits.all"))
        : LocalizedStrings::plural(ordered ? QStringLiteral("quote.convert.deposits.ordered %lld %@")
                                           : QStringLiteral("quote.convert.deposits.all %lld %@"),
              paidCount, { paidCount, CurrencyStore::format(Money::roundedToCents(received)) });
    // The unpaid count goes on its own line and also follows the text for no paid deposits.
    if (unpaidCount > 0)
        text += QLatin1Char('\n') + LocalizedStrings::plural(QStringLiteral("quote.convert.deposits.unpaid %lld"), unpaidCount);
    return text;
}

QString QuoteDetailActions::navigationTitle(const Quote& quote)
{
    const std::optional<QuoteStatus> status = quote.status();
    // The status is tested before the number, so a draft that carries a number is still titled as
    // a draft.
    if (!status || *status == QuoteStatus::draft)
        return LocalizedStrings::text(QStringLiteral("Entwurf"));
    // A quote accepted (converted) while still a draft has no number and never gets one: it is no
    // draft any more, and the title names what it is.
    return quote.quoteNumber().isEmpty() ? DocumentKindWords(DocumentKind::quote).name() : quote.quoteNumber();
}

QuoteDetailActions::Header QuoteDetailActions::header(const Quote& quote, const Date& today)
{
    const QuoteStatus status = storedStatus(quote);
    // The stored status stays in the header; a sent quote past its validity is tinted orange and
    // carries the expiry badge.
    const QString symbol = [status] {
        switch (status) {
        case QuoteStatus::sent: return QStringLiteral("paperplane");
        case QuoteStatus::accepted: return QStringLiteral("checkmark.circle");
        case QuoteStatus::rejected: return QStringLiteral("xmark.circle");
        case QuoteStatus::expired: return QStringLiteral("clock");
        // Draft leaves the switch and takes the document symbol below.
        case QuoteStatus::draft: break;
        }
        return QStringLiteral("doc");
    }();
    // Must come before the colours by status, or a sent quote past its validity would return blue
    // without the badge. Label and symbol still follow the stored status.
    if (quote.isExpired(today))
        return { status.label(), QStringLiteral("#E8890C"), true, symbol };
    switch (status) {
    case QuoteStatus::draft: return { status.label(), QStringLiteral("#8E8E93"), false, symbol };
    case QuoteStatus::sent: return { status.label(), QStringLiteral("#0A84FF"), false, symbol };
    case QuoteStatus::accepted: return { status.label(), QStringLiteral("#30A14E"), false, symbol };
    case QuoteStatus::rejected: return { status.label(), QStringLiteral("#D70015"), false, symbol };
    // The same orange as above, but without the badge: here the label comes from the stored
    // expired status.
    case QuoteStatus::expired: return { status.label(), QStringLiteral("#E8890C"), false, symbol };
    }
    // A status added without a case above would end here with an empty header.
    return {};
}
