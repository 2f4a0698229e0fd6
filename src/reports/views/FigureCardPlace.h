// One figure of the dashboard: title, value, an optional detail line, in a clickable card when it
// leads somewhere. Marked place: the figure card of the report views (its symbol, hover state and
// rolling number) replaces this plain face; callers only hand over what it shows.
#pragma once

#include <QAbstractButton>
#include <QColor>

class FigureCardPlace : public QAbstractButton
{
    Q_OBJECT

public:
    FigureCardPlace(const QString& title, const QString& value, const QColor& color, bool showsDisclosure,
        QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString value() const { return m_value; }
    QString detail() const { return m_detail; }
    void setDetail(const QString& detail, const QColor& color);
    bool showsDisclosure() const { return m_showsDisclosure; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_value;
    QString m_detail;
    QColor m_color;
    QColor m_detailColor;
    bool m_showsDisclosure;
};
