// The row of one expense category on the reports screen: its symbol, name and amount, a bar of its
// share with the share as a whole percentage, and the number of its receipts.
#pragma once

#include "reports/FinancialReport.h"

#include <QAbstractButton>

class ReportCategoryRow : public QAbstractButton
{
    Q_OBJECT

public:
    ReportCategoryRow(const FinancialReport::CategoryRow& row, double amount, double share, const QString& currencyCode,
        QWidget* parent = nullptr);

    QString name() const { return m_name; }
    QString symbol() const { return m_symbol; }
    QString amountText() const { return m_amount; }
    QString percentText() const { return m_percent; }
    QString countText() const { return m_count; }
    // The bar's fill: the share held within 0 and 1.
    double barValue() const { return m_bar; }

    // The rows of one card end their bars at one place: each is given the widest receipt count of
    // them all, and keeps that room beside its own count.
    int countWidth() const;
    void setCountColumnWidth(int width);
    // The bar's track as drawn at the current size, in the row's coordinates.
    QRectF barTrack() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QString m_symbol;
    QString m_amount;
    QString m_percent;
    QString m_count;
    double m_bar = 0;
    int m_countColumn = 0;
};
