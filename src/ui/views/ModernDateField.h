// The date input of the forms: a button-like field showing the bound date (and, where asked, how
// far it lies from today) that opens the calendar popover below itself.
#pragma once

#include "ui/DateShortcut.h"
#include "ui/views/DateFieldButton.h"

#include <QPointer>

class DateBinding;
#include "ui/views/DateCalendarPopover.h"

class ModernDateField : public DateFieldButton
{
    Q_OBJECT

public:
    struct Options
    {
        QString icon = QStringLiteral("calendar");
        bool compact = false;
        bool showsRelativeHint = false;
        std::optional<Date> partner;
        DateShortcuts shortcuts;
        QString accessibilityTitle;
    };

    ModernDateField(DateBinding* date, const Options& options, QWidget* parent = nullptr);

    DateBinding* date() const { return m_date; }
    void setPartner(const std::optional<Date>& partner);
    // The distance from today, only for a non-compact field with the hint and within 31 days.
    std::optional<QString> hint() const;
    QString accessibilityLabel() const;
    QString accessibilityValue() const;
    // The open popover, if any.
    DateCalendarPopover* popover() const { return m_popover; }
    // Opens the popover below the field, as a click does.
    void open();

protected:
    Content content() const override;

private:
    void refresh();

    DateBinding* m_date;
    Options m_options;
    QPointer<DateCalendarPopover> m_popover;
};
