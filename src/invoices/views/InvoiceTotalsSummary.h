// The body of the "Zusammenfassung" card: the document discount entry, then the live totals rows
// of the editor model (subtotal, discount, net, VAT per rate, gross, deductions, payments, labour
// cost, margin figures) and the legal notes of the tax treatment.
#pragma once

#include "invoices/InvoiceSummaryRows.h"

#include <QWidget>

class AddFieldChip;
class CompanyProfile;
class DiscountFieldRow;
class InvoiceEditorViewModel;
class QVBoxLayout;

class InvoiceTotalsSummary : public QWidget
{
    Q_OBJECT

public:
    InvoiceTotalsSummary(InvoiceEditorViewModel& model, CompanyProfile* company, QWidget* parent = nullptr);

    void setCompany(CompanyProfile* company);
    // Opens the discount entry when the loaded document carries a discount.
    void setDiscountFieldShown(bool shown);
    bool showsDiscountField() const { return m_showDiscount; }
    void refresh();

    const QList<InvoiceSummaryRow>& rows() const { return m_rows; }
    AddFieldChip* discountButton() const { return m_discountButton; }
    DiscountFieldRow* discountField() const { return m_discountField; }
    // The label and the formatted value of every amount row shown, in order.
    QList<QPair<QString, QString>> shownAmounts() const;

private:
    // Every figure shows as withheld while the document holds a refused text.
    void withholdFigures();

    InvoiceEditorViewModel& m_model;
    CompanyProfile* m_company;
    bool m_showDiscount = false;
    QWidget* m_discountArea;
    AddFieldChip* m_discountButton;
    DiscountFieldRow* m_discountField;
    QWidget* m_discountDivider;
    QVBoxLayout* m_rowsLayout;
    QList<InvoiceSummaryRow> m_rows;
};
