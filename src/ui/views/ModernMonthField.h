// A month of a year in a form (the service month of an invoice): a title line and the date-field
// chrome with the month and year; a click opens the month popover. The field holds no month of its
// own: it shows what its owner passes in and reports a pick, after which the owner passes it back.
#pragma once

#include "ui/views/DateFieldButton.h"

#include <QPointer>
#include <QWidget>

#include <functional>

#include "ui/views/MonthPickerPopover.h"
class StyledLabel;

class ModernMonthField : public QWidget
{
    Q_OBJECT

public:
    using OnSelect = std::function<void(int year, int month)>;

    ModernMonthField(const QString& titleKey, int year, int month, OnSelect onSelect, QWidget* parent = nullptr);

    int year() const { return m_year; }
    int month() const { return m_month; }
    // The owner passes a stored pair back.
    void setValue(int year, int month);
    StyledLabel* titleLabel() const { return m_title; }
    DateFieldButton* button() const { return m_button; }
    MonthPickerPopover* popover() const { return m_popover; }
    void open();

private:
    class Button;

    int m_year;
    int m_month;
    OnSelect m_onSelect;
    StyledLabel* m_title;
    DateFieldButton* m_button;
    QPointer<MonthPickerPopover> m_popover;
};
