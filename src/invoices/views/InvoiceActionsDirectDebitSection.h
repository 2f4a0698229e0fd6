// The content of the "Lastschrift" card: "Rücklastschrift melden" while the debit stands; after a
// reported return the state with its day and "Rücklastschrift zurücknehmen". Both actions save at
// once and are undone when the save fails.
#pragma once

#include <QWidget>

class InvoiceActionEntryRow;
class InvoiceActionsHost;
class StyledLabel;

class InvoiceActionsDirectDebitSection : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceActionsDirectDebitSection(InvoiceActionsHost& host, QWidget* parent = nullptr);

    InvoiceActionEntryRow* reportEntry() const { return m_report; }
    InvoiceActionEntryRow* withdrawEntry() const { return m_withdraw; }
    StyledLabel* returnedCaption() const { return m_caption; }

    void reportReturn();
    void withdrawReturn();

private:
    InvoiceActionsHost& m_host;
    InvoiceActionEntryRow* m_report = nullptr;
    InvoiceActionEntryRow* m_withdraw = nullptr;
    StyledLabel* m_caption = nullptr;
};
