// The small read-only pieces of the invoice detail's actions column: the panel of documents that
// need no payment, the stamp of a cancelled invoice, the line that states when an invoice was paid,
// and the inset dividers between the entries of a card.
#pragma once

#include "numbering/vocabulary/DocumentType.h"
#include "store/Date.h"

#include <QString>

class InvoicePaymentLedger;
class QFrame;
class QVBoxLayout;
class QWidget;

namespace InvoiceActionsPanels {

// "Keine Zahlung erforderlich" for cancellations and credit notes.
QWidget* noPaymentRequired();
// "Diese Rechnung wurde storniert", the document named by its own kind.
QWidget* cancelledStamp(std::optional<DocumentType> type);
// "Bezahlt am 03.04.2024" ("Bar bezahlt am" when every payment was cash) with the paid amount.
QWidget* paidLine(const InvoicePaymentLedger& ledger, const Date& date);
// The label of the paid line.
QString paidLineText(const InvoicePaymentLedger& ledger, const Date& date);
// The column a section of the actions column stacks its entries in: no margins and no spacing, since
// the entries and dividers bring their own room.
QVBoxLayout* sectionColumn(QWidget* section);
// A hairline inset from the leading edge.
QWidget* divider(int leadingInset);
// The hairline itself, across the whole width: filled with the border colour rather than styled.
QFrame* dividerLine();

} // namespace InvoiceActionsPanels
