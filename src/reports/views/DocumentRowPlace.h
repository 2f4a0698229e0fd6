// The row of one document or expense in the dashboard's cards: title and subtitle, amount, a
// coloured status and the date, clickable. Marked place: the document and expense rows of the report
// views (hover state, text sizes) replace this plain face; callers only hand over what it shows.
#pragma once

#include <QAbstractButton>
#include <QColor>

class DocumentRowPlace : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DocumentRowPlace(QWidget* parent = nullptr);

    void setContent(const QString& title, const QString& subtitle, const QString& amount, const QString& status,
        const QColor& statusColor, const QString& date);

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    QString amount() const { return m_amount; }
    QString status() const { return m_status; }
    QColor statusColor() const { return m_statusColor; }
    QString date() const { return m_date; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QString m_subtitle;
    QString m_amount;
    QString m_status;
    QColor m_statusColor;
    QString m_date;
};
