// The typed-entry line at the top of the calendar popover: a keyboard symbol, the text field and a
// return symbol on a faint rounded box, outlined red while the typed text is marked invalid.
#pragma once

#include <QWidget>

class QLineEdit;

class CalendarEntryLine : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarEntryLine(QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    bool isInvalid() const { return m_invalid; }
    void setInvalid(bool invalid);
    // The outline colour drawn now.
    QColor outlineColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* m_field;
    bool m_invalid = false;
};
