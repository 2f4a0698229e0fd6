// Everything a quote's row card shows.
#include "lists/QuoteRowCardContent.h"

#include "format/DateFormatting.h"
#include "model/Quote.h"
#include "model/QuoteStatus.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

std::optional<QuoteRowCardContent> QuoteRowCardContent::of(const Quote &quote, const Date &now)
{
    // Tested before anything else is read, so the caller gets no card instead of one built from a
    // dead object.
    if (quote.isDeleted() || !quote.managedObjectContext() || !quote.isValid())
        return std::nullopt;
    QuoteRowCardContent card;
    // A quote without a readable status counts as a draft, as in the list's rows, so chip and card
    // agree.
    const QuoteStatus status = quote.status().value_or(QuoteStatus::draft);
    card.isPastValidity = quote.isExpired(now);
    switch (status) {
    case QuoteStatus::draft: card.statusTint = RowTint::gray; break;
    // Only a sent quote changes its tint with the validity date. The label below still names the
    // stored status, so an overdue one reads as sent but is orange.
    case QuoteStatus::sent: card.statusTint = card.isPastValidity ? RowTint::orange : RowTint::blue; break;
    case QuoteStatus::accepted: card.statusTint = RowTint::green; break;
    case QuoteStatus::rejected: card.statusTint = RowTint::red; break;
    case QuoteStatus::expired: card.statusTint = RowTint::orange; break;
    }
    card.statusLabel = status.label();
    // The first matching case wins, as the card has room for one extra badge. A quote with an
    // order confirmation, one invoiced line item and two open ones shows TEILABGERECHNET, and
    // AUFTRAG only appears while neither invoice case applies.
    if (quote.isConverted()) {
        card.secondBadge = LocalizedStrings::text(QStringLiteral("RECHNUNG"));
        card.secondBadgeTint = RowTint::green;
    } else if (!quote.invoicedBillableLineItems().isEmpty() && !quote.openBillableLineItems().isEmpty()) {
        card.secondBadge = LocalizedStrings::text(QStringLiteral("TEILABGERECHNET"));
        card.secondBadgeTint = RowTint::mint;
    } else if (quote.hasOrderConfirmation()) {
        card.secondBadge = LocalizedStrings::text(QStringLiteral("AUFTRAG"));
        card.secondBadgeTint = RowTint::indigo;
    }
    const NumericDateStyle &dates = DateFormatting::recentDocumentDateStyle();
    card.number = quote.displayNumber();
    card.amount = CurrencyStore::format(quote.grossTotal());
    card.client = quote.clientNameSnapshot().isEmpty() ? LocalizedStrings::text(QStringLiteral("Kein Kunde"))
                                                       : quote.clientNameSnapshot();
    card.quoteDate = dates.format(quote.quoteDate());
    card.validUntil = dates.format(quote.validUntilDate());
    return card;
}
