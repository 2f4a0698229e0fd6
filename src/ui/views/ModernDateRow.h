// A caption above one date field: the invoice date, the due date, a payment date.
#pragma once

#include "ui/DateShortcut.h"

#include <QWidget>

#include <optional>

class DateBinding;
class ModernDateField;
class StyledLabel;

class ModernDateRow : public QWidget
{
    Q_OBJECT

public:
    // `titleKey` names the caption in the string tables; without an icon the field shows "calendar".
    ModernDateRow(const QString& titleKey, DateBinding* date, const std::optional<QString>& icon = std::nullopt,
        const std::optional<Date>& partner = std::nullopt, const DateShortcuts& shortcuts = {},
        QWidget* parent = nullptr);

    StyledLabel* caption() const { return m_caption; }
    ModernDateField* field() const { return m_field; }

private:
    StyledLabel* m_caption;
    ModernDateField* m_field;
};
