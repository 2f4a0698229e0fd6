// The income-and-expense chart of the dashboard and the reports: a card with title and subtitle
// holding the monthly points. Marked place: the bar chart of the report views (Qt Charts) fills this
// card; callers only hand over its points.
#pragma once

#include "reports/AccountingScope.h"

#include <QWidget>

class RevenueChartPlace : public QWidget
{
    Q_OBJECT

public:
    RevenueChartPlace(const QString& title, const QString& subtitle, QList<IncomeExpensePoint> points,
        bool showsExpenses, QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    const QList<IncomeExpensePoint>& points() const { return m_points; }
    bool showsExpenses() const { return m_showsExpenses; }

    QSize sizeHint() const override { return { 320, 220 }; }
    QSize minimumSizeHint() const override { return { 10, 220 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_subtitle;
    QList<IncomeExpensePoint> m_points;
    bool m_showsExpenses;
};
