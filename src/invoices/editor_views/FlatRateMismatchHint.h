// The warning that positions do not carry the agricultural flat rates of the decisive date, with
// the button that brings them in line.
#pragma once

#include "store/Date.h"

#include <QWidget>

#include <functional>

class QPushButton;
class SymbolCaption;

class FlatRateMismatchHint : public QWidget
{
    Q_OBJECT

public:
    FlatRateMismatchHint(const Date& date, std::function<void()> adjust, QWidget* parent = nullptr);

    // The warning for the date: its numeric text in the current locale and the three valid rates.
    static QString message(const Date& date);
    SymbolCaption* caption() const { return m_caption; }
    QPushButton* adjustButton() const { return m_button; }

private:
    SymbolCaption* m_caption;
    QPushButton* m_button;
};
