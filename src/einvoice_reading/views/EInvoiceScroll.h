// The page of each tab of the readable e-invoice view: a vertical scroll area holding a column of
// sections, 14 points apart, at most 820 points wide and centred.
#pragma once

#include <QScrollArea>

class QVBoxLayout;

class EInvoiceScroll : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int maximumColumnWidth = 820;

    explicit EInvoiceScroll(QWidget* parent = nullptr);

    void addSection(QWidget* section);
    QWidget* column() const { return m_column; }
    QVBoxLayout* columnLayout() const { return m_columnLayout; }

private:
    QWidget* m_column;
    QVBoxLayout* m_columnLayout;
};
