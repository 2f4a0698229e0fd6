// The small square chevron button that pages the calendar and month popovers back and forth.
#pragma once

#include <QAbstractButton>

class CalendarNavButton : public QAbstractButton
{
    Q_OBJECT

public:
    // `labelKey` names the spoken label in the string tables.
    CalendarNavButton(const QString& symbol, const QString& labelKey, QWidget* parent = nullptr);

    const QString& symbol() const { return m_symbol; }
    void setLabelKey(const QString& labelKey);
    bool isHovered() const { return m_hovered; }

    // Fixed at every text size.
    static constexpr int edge = 26;
    QSize sizeHint() const override { return { edge, edge }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QString m_symbol;
    bool m_hovered = false;
};
