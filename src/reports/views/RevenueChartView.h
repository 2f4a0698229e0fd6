// The income-and-expense chart of the dashboard and the reports: a card with title, subtitle and a
// legend over grouped monthly bars on a currency axis. Moving the pointer over a month selects it:
// the other months fade, a rule marks it and a bubble beside it, within the plot, names its amounts. Painted rather than
// built on Qt Charts, whose bar series draw neither rounded bars nor a rule carrying a bubble.
#pragma once

#include "reports/AccountingScope.h"

#include <QWidget>

#include <optional>

class RevenueChartView : public QWidget
{
    Q_OBJECT

public:
    // The opacity of the months that are not selected while one is.
    static constexpr double dimmedOpacity = 0.35;

    RevenueChartView(const QString& title, const QString& subtitle, QList<IncomeExpensePoint> points, bool showsExpenses,
        double axisLabelSize = 10, QWidget* parent = nullptr);

    // "Jan.", "Feb." … below 13 points, "Jan. 25" … from 13 on; in the user's locale.
    static QStringList monthLabels(const QList<IncomeExpensePoint>& points, const QString& locale);
    // "März 2026".
    static QString monthTitle(const Date& start, const QString& locale);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    const QList<IncomeExpensePoint>& points() const { return m_points; }
    bool showsExpenses() const { return m_showsExpenses; }
    const QStringList& labels() const { return m_labels; }

    // The label of the selected month; empty when none is.
    QString selectedLabel() const { return m_selectedLabel; }
    void setSelectedLabel(const QString& label);
    // The opacity of the bars of point i.
    double opacity(qsizetype index) const;
    // The plot's area, the band of point i, and the bubble of the selected month (none without one).
    QRectF plotRect() const;
    QRectF band(qsizetype index) const;
    std::optional<QRectF> bubbleRect() const;
    // Income is series 0, expenses series 1 (only while they show).
    int seriesCount() const { return m_showsExpenses ? 2 : 1; }
    QRectF barRect(qsizetype index, int series) const;
    // What assistive technology reads for a bar: "Monat: Jan., Art: Einnahmen, Betrag: 1.234,56 €".
    QString barDescription(qsizetype index, int series) const;
    // The values of the vertical axis's marks, lowest first.
    QList<double> axisMarks() const;

    // Room beside the card for its shadow: the card's sides line up with the cards of the screen that
    // holds it (the figure cards' 6 points unless the host says otherwise).
    void setSideRoom(double room);
    double sideRoom() const { return m_sideRoom; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double plotHeight() const { return m_showsExpenses ? 176 : 200; }
    double headerHeight() const;
    QFont axisFont() const;
    double axisLabelWidth() const;
    QSizeF bubbleSize(qsizetype index) const;
    std::optional<qsizetype> selectedIndex() const;
    void paintBubble(QPainter& painter, qsizetype index, const QRectF& rect) const;

    QString m_title;
    QString m_subtitle;
    double m_sideRoom = 6;
    QList<IncomeExpensePoint> m_points;
    bool m_showsExpenses;
    double m_axisLabelSize;
    QStringList m_labels;
    QString m_incomeName;
    QString m_expenseName;
    QString m_selectedLabel;
};
