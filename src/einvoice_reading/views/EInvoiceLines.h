// The lines tab of the readable e-invoice view: one card per invoice line with its position, name,
// amount, quantity and price, VAT, allowances and charges and item details; then the number of
// lines and the document's stated total of the line amounts. An empty state for a document without.
#pragma once

#include "einvoice_reading/EInvoiceDocument.h"
#include "einvoice_reading/views/EInvoiceScroll.h"

#include <QList>
#include <QPair>

class EInvoiceLines : public EInvoiceScroll
{
    Q_OBJECT

public:
    using DetailRow = QPair<QString, QString>;

    explicit EInvoiceLines(const EInvoiceDocument& document, QWidget* parent = nullptr);

    // The net unit price (up to six fraction digits where it has more than two), per base quantity
    // when that is not 1.
    static QString priceText(const EInvoiceDocument& document, const EInvoiceDocument::Line& line);
    // The item details of a line as label and value, in the card's order.
    static QList<DetailRow> detailRows(const EInvoiceDocument::Line& line);
    // The card of one line, its position counted from 1.
    static QWidget* lineCard(const EInvoiceDocument& document, const EInvoiceDocument::Line& line, int position);
};
