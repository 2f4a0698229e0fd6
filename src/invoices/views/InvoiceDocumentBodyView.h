// The invoice as a document on the detail screen: the cards "Details", "Positionen (n)", "Beträge"
// and "Notizen", read-only and rebuilt from the invoice on every refresh.
#pragma once

#include <QWidget>

class CardContainer;
class CompanyProfile;
class Invoice;
class QVBoxLayout;

class InvoiceDocumentBodyView : public QWidget
{
    Q_OBJECT

public:
    // `company` is the invoice's company profile (none reads as a German company).
    InvoiceDocumentBodyView(Invoice& invoice, CompanyProfile* company, QWidget* parent = nullptr);

    void refresh();

    CardContainer* detailsCard() const { return m_details; }
    CardContainer* positionsCard() const { return m_positions; }
    CardContainer* totalsCard() const { return m_totals; }
    // None when the invoice has neither header nor footer text.
    CardContainer* notesCard() const { return m_notes; }

private:
    void clear();
    QWidget* lineItemsTable();

    Invoice& m_invoice;
    CompanyProfile* m_company;
    QVBoxLayout* m_column;
    CardContainer* m_details = nullptr;
    CardContainer* m_positions = nullptr;
    CardContainer* m_totals = nullptr;
    CardContainer* m_notes = nullptr;
};
