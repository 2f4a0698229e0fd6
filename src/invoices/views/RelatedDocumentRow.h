// One row of the detail screen's related documents and of its recurring-duplicate card: a tinted
// symbol, a title over a subtitle and, when the row leads somewhere, a chevron; only such a row
// can be clicked.
#pragma once

#include "invoices/InvoiceDetailRules.h"

#include <QAbstractButton>

class RelatedDocumentRow : public QAbstractButton
{
    Q_OBJECT

public:
    explicit RelatedDocumentRow(const InvoiceDetailRules::RelatedRow& row, QWidget* parent = nullptr);

    const InvoiceDetailRules::RelatedRow& row() const { return m_row; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    InvoiceDetailRules::RelatedRow m_row;
};
