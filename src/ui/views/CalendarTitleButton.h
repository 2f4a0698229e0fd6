// The title of the calendar popover: the month (or the year in the month choice) with a chevron
// that turns over while the month choice is shown; a click switches between the two.
#pragma once

#include <QAbstractButton>

class CalendarTitleButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit CalendarTitleButton(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setChevronTurned(bool turned);
    bool isChevronTurned() const { return m_turned; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_turned = false;
};
