// The invoice as a document on the detail screen: the cards "Details", "Positionen (n)", "Beträge"
// and "Notizen", read-only, built from the invoice once per build of the screen's content.
#pragma once

#include <QList>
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

    // Takes the "Details" card and, when shown, the "Notizen" card out of the body, for a screen
    // that places them in a column of their own; the body keeps the positions and the amounts.
    QList<CardContainer*> takeLeadingCards();

    CardContainer* detailsCard() const { return m_details; }
    CardContainer* positionsCard() const { return m_positions; }
    CardContainer* totalsCard() const { return m_totals; }
    // None when the invoice has neither header nor footer text.
    CardContainer* notesCard() const { return m_notes; }

private:
    void build();
    QWidget* lineItemsTable();

    Invoice& m_invoice;
    CompanyProfile* m_company;
    QVBoxLayout* m_column;
    CardContainer* m_details = nullptr;
    CardContainer* m_positions = nullptr;
    CardContainer* m_totals = nullptr;
    CardContainer* m_notes = nullptr;
};
