// The body of the "Abschläge absetzen" card of a final invoice: the client's open deposit invoices,
// each ticked for deduction or not, with the money actually received on it.
#pragma once

#include <QUuid>
#include <QWidget>

class InvoiceEditorViewModel;
class QVBoxLayout;

class InvoiceDepositsCard : public QWidget
{
    Q_OBJECT

public:
    explicit InvoiceDepositsCard(InvoiceEditorViewModel& model, QWidget* parent = nullptr);

    void refresh();
    // The row button of an offered deposit; null when it is not listed.
    QWidget* row(const QUuid& depositID) const;
    // The texts of the card now, in order: hint texts, or per row number, date, note and amount.
    QStringList shownTexts() const;

private:
    InvoiceEditorViewModel& m_model;
    QVBoxLayout* m_layout;
};
