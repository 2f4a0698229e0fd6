// One clickable figure row of the reports screen: a coloured bar, title and count, the amount and
// a chevron.
#pragma once

#include <QAbstractButton>
#include <QColor>

class ReportFigureRow : public QAbstractButton
{
    Q_OBJECT

public:
    ReportFigureRow(const QString& title, const QString& subtitle, const QString& amount, const QColor& color,
        QWidget* parent = nullptr);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString amount() const { return m_amount; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_subtitle;
    QString m_amount;
    QColor m_color;
};
