// Everything an invoice's row card shows.
#include "lists/InvoiceRowCardContent.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "format/DateFormatting.h"
#include "model/Invoice.h"
#include "payments/InvoiceAmountFigures.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

namespace {

using LocalizedStrings::text;

QString dateText(const Date &date)
{
    return DateFormatting::recentDocumentDateStyle().format(date);
}

// None means no type badge at all: `of` sets one only when there is a tint.
std::optional<RowTint> typeTint(DocumentType type)
{
    switch (type) {
    case DocumentType::standard: return std::nullopt;
    case DocumentType::cancellation: return RowTint::orange;
    case DocumentType::creditNote: return RowTint::purple;
    case DocumentType::deposit: return RowTint::teal;
    case DocumentType::finalInvoice: return RowTint::indigo;
    case DocumentType::correction: return RowTint::brown;
    }
    return std::nullopt;
}

} // namespace

RowTint InvoiceRowCardContent::statusTintOf(const Invoice &invoice, const Date &now)
{
    switch (InvoicePaymentRules::effectiveStatus(invoice)) {
    case DocumentStatus::draft: return RowTint::gray;
    // A sent invoice past its due date turns red although its effective status still reads sent.
    case DocumentStatus::sent: return invoice.isOverdue(now) ? RowTint::red : RowTint::blue;
    case DocumentStatus::paid: return RowTint::green;
    case DocumentStatus::overdue: return RowTint::red;
    case DocumentStatus::cancelled: return RowTint::orange;
    }
    return RowTint::gray;
}

std::optional<InvoiceRowCardContent> InvoiceRowCardContent::of(const Invoice &invoice, const Date &now)
{
    // Checked before any other value is read, so the code below can rely on a live invoice.
    if (invoice.isDeleted() || !invoice.managedObjectContext() || !invoice.isValid())
        return std::nullopt;
    InvoiceRowCardContent card;
    // The two can differ. The stored status decides on the overdue badge and on the paid or due
    // line; the effective one gives the status badge its text and colour.
    const DocumentStatus stored = DocumentStatus::fromStored(invoice.statusRaw());
    const DocumentStatus shown = InvoicePaymentRules::effectiveStatus(invoice);
    const bool overdueNow = invoice.isOverdue(now);
    card.statusTint = statusTintOf(invoice, now);

    // Read once and handed to the figures, so that the settled check and the amounts rest on the
    // same payments.
    const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
    const InvoiceAmountFigures figures = InvoiceAmountFigures::of(invoice, ledger);
    // All three must hold: payment still awaited, ledger not settled, something received.
    // Comparing whole cents keeps a tiny remainder of floating-point sums from passing as a
    // payment.
    card.showsPartial = invoice.isAwaitingPayment() && !ledger.isSettled() && Money::wholeCents(figures.received) > 0;
    card.openAmount = figures.open;

    card.number = invoice.displayNumber();
    // What the document asks for, as its PDF: a final invoice less its deposits.
    card.amount = CurrencyStore::format(figures.amountDue);
    // The name kept on the invoice is used; a placeholder text stands in when it is empty.
    card.client = invoice.clientNameSnapshot().isEmpty() ? text("Kein Kunde") : invoice.clientNameSnapshot();
    card.invoiceDate = dateText(invoice.invoiceDate());

    // A document with no stored type gets no badge, just like a standard invoice.
    if (const std::optional<DocumentType> type = invoice.storedDocumentType()) {
        if (const std::optional<RowTint> tint = typeTint(*type))
            card.typeBadge = Badge{type->shortName(), *tint, Badge::Style::tinted, true};
    }
    card.statusBadge = Badge{shown.displayName(), card.statusTint};
    // Tied to the stored sent status: with any other, this extra badge stays away even if the
    // invoice is overdue.
    if (overdueNow && stored == DocumentStatus::sent)
        card.overdueBadge = Badge{text("ÜBERFÄLLIG"), RowTint::red, Badge::Style::solid, true};
    // Badge and remaining amount are set together, so a card has both or neither.
    if (card.showsPartial) {
        card.partialBadge = Badge{text("Teilweise bezahlt"), RowTint::orange};
        card.remainingAmount = LocalizedStrings::format(QStringLiteral("Restbetrag: %@"), {CurrencyStore::format(card.openAmount)});
    }
    // Without reminders the badge stays unset. The last two values turn bold off and the warning
    // symbol on.
    if (const qsizetype reminders = invoice.sortedReminders().size(); reminders > 0) {
        card.remindedBadge = Badge { LocalizedStrings::plural(QStringLiteral("%lld× gemahnt"), double(reminders)),
            RowTint::orange, Badge::Style::tinted, false, true };
    }
    // A card has a paid line or a due line, not both. An invoice stored as paid but without a paid
    // date gets neither, because the second branch asks for sent.
    if (stored == DocumentStatus::paid && invoice.paidDate()) {
        card.paidDate = dateText(*invoice.paidDate());
        card.paidLine = LocalizedStrings::format(QStringLiteral("Bezahlt %@"), {*card.paidDate});
    } else if (stored == DocumentStatus::sent && invoice.documentType().isOrdinaryInvoice()) {
        card.dueLine = LocalizedStrings::format(QStringLiteral("invoiceRow.due %@"), {dateText(invoice.dueDate())});
        card.dueLineIsOverdue = overdueNow;
    }
    // Amount and date may each be missing. With both, the note ends in a colon, the amount, a
    // comma and the date; with one, the comma goes; with neither, the colon goes too.
    if (const std::optional<InvoicePaymentLedger::LegacyMark> mark = ledger.legacyMark) {
        QString note = text("Auf einem Gerät mit älterer App-Version als bezahlt markiert");
        QStringList details;
        if (mark->amount)
            details.append(CurrencyStore::format(*mark->amount));
        if (mark->date)
            details.append(dateText(*mark->date));
        if (!details.isEmpty())
            note += QStringLiteral(": ") + details.join(QStringLiteral(", "));
        card.legacyNote = note;
    }
    return card;
}
