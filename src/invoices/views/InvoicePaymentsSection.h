// The "Zahlungen" section of the editor's payment card: the payments already received, what they
// leave open, and the chip for a further payment. Rows are kept by payment id, so typing in one row
// survives the others changing.
#pragma once

#include <QHash>
#include <QUuid>
#include <QWidget>

class AddFieldChip;
class EditorPaymentRow;
class InvoiceEditorViewModel;
class OptionalFieldSection;
class QVBoxLayout;
class SummaryRow;

class InvoicePaymentsSection : public QWidget
{
    Q_OBJECT

public:
    explicit InvoicePaymentsSection(InvoiceEditorViewModel& model, QWidget* parent = nullptr);

    void refresh();
    OptionalFieldSection* section() const { return m_section; }
    EditorPaymentRow* row(const QUuid& id) const { return m_rows.value(id); }
    // The row of the payment added last, where a new payment's amount is typed; none without payments.
    EditorPaymentRow* lastRow() const;
    SummaryRow* paidRow() const { return m_paid; }
    SummaryRow* remainingRow() const { return m_remaining; }
    AddFieldChip* furtherPaymentChip() const { return m_further; }

private:
    InvoiceEditorViewModel& m_model;
    OptionalFieldSection* m_section;
    QVBoxLayout* m_rowsLayout;
    QHash<QUuid, EditorPaymentRow*> m_rows;
    QList<QWidget*> m_dividers;
    QWidget* m_summary;
    SummaryRow* m_paid;
    SummaryRow* m_remaining;
    AddFieldChip* m_further;
};
