// The head of the readable e-invoice view: badges of type, profile and check state, the number, the
// parties, and the amount due (else the gross total) with its caption. Side by side while the
// width allows, the amount under the identity otherwise.
#pragma once

#include "receipts/EInvoiceReading.h"

#include <QWidget>

class EInvoiceAdaptiveRow;
class EInvoiceBadge;
class StyledLabel;

class EInvoiceHeader : public QWidget
{
    Q_OBJECT

public:
    explicit EInvoiceHeader(const EInvoiceReading& reading, QWidget* parent = nullptr);

    // The amount text and its caption, as the header shows them.
    static QString amountText(const EInvoiceDocument& document);
    static QString amountCaption(const EInvoiceDocument& document);

    QList<EInvoiceBadge*> badges() const { return m_badges; }
    StyledLabel* title() const { return m_title; }
    QWidget* parties() const { return m_parties; }
    StyledLabel* amount() const { return m_amount; }
    StyledLabel* caption() const { return m_caption; }
    EInvoiceAdaptiveRow* arrangement() const { return m_row; }

private:
    QList<EInvoiceBadge*> m_badges;
    StyledLabel* m_title;
    QWidget* m_parties;
    StyledLabel* m_amount;
    StyledLabel* m_caption;
    EInvoiceAdaptiveRow* m_row;
};
