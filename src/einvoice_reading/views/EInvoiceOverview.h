// The first tab of the readable e-invoice view: the document as a column of cards, from the amounts
// and the early-payment discounts over payment, parties, references and delivery to the VAT
// breakdown, the allowances and charges and the notes. It only reads.
#pragma once

#include "einvoice_reading/views/EInvoiceScroll.h"
#include "receipts/EInvoiceReading.h"

#include <QList>
#include <QString>

class CardContainer;

class EInvoiceOverview : public EInvoiceScroll
{
    Q_OBJECT

public:
    struct ReferenceRow
    {
        QString label;
        QString value;
        bool isMono = false;
        bool copyable = false;
        bool operator==(const ReferenceRow&) const = default;
    };

    explicit EInvoiceOverview(const EInvoiceReading& reading, QWidget* parent = nullptr);

    // The document's references in the order the section lists them; a field absent or empty adds none.
    static QList<ReferenceRow> references(const EInvoiceDocument& document);
    // The cards shown, top to bottom; each card's object name is "section.<title key>".
    QList<CardContainer*> sections() const;

private:
    CardContainer* addCard(const QString& title, const QString& icon, int spacing);
    void addAmounts(const EInvoiceReading& reading);
    void addSkonto(const EInvoiceReading& reading);
    void addPayment(const EInvoiceDocument& document);
    void addReferences(const EInvoiceDocument& document);
    void addDelivery(const EInvoiceDocument& document);
    void addVATBreakdown(const EInvoiceDocument& document);
    void addAllowancesAndCharges(const EInvoiceDocument& document);
    void addNotes(const EInvoiceDocument& document);

    QString m_currency;
    QList<CardContainer*> m_sections;
};
