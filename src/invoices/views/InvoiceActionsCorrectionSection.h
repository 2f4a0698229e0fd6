// The entries of the "Korrektur" card: cancellation, credit note for the open rest, free credit
// note and formal correction, each under its condition, separated by inset dividers. Credits are
// checked before their editor opens; a refusal goes to the screen's error alert.
#pragma once

#include "invoices/InvoiceCorrectionOptions.h"

#include <QWidget>

class InvoiceActionEntryRow;
class InvoiceActionsHost;

class InvoiceActionsCorrectionSection : public QWidget
{
    Q_OBJECT

public:
    InvoiceActionsCorrectionSection(InvoiceActionsHost& host, const InvoiceCorrectionOptions& options, QWidget* parent = nullptr);

    // The entries on screen in order; null where an entry is not offered.
    InvoiceActionEntryRow* cancellationEntry() const { return m_cancellation; }
    InvoiceActionEntryRow* remainderCreditEntry() const { return m_remainderCredit; }
    InvoiceActionEntryRow* creditNoteEntry() const { return m_creditNote; }
    InvoiceActionEntryRow* correctionEntry() const { return m_correction; }
    int dividerCount() const { return m_dividers; }

    // The actions of the entries.
    void openCredit(bool remainder);
    void openCorrection();

private:
    InvoiceActionsHost& m_host;
    InvoiceActionEntryRow* m_cancellation = nullptr;
    InvoiceActionEntryRow* m_remainderCredit = nullptr;
    InvoiceActionEntryRow* m_creditNote = nullptr;
    InvoiceActionEntryRow* m_correction = nullptr;
    int m_dividers = 0;
};
