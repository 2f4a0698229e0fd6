// A label and a value on one line, for detail screens; the value can be monospaced so that
// amounts and numbers line up across rows.
#pragma once

#include <QWidget>

class StyledLabel;

class ModernInfoRow : public QWidget
{
    Q_OBJECT

public:
    ModernInfoRow(const QString& labelKey, const QString& value, bool isMono = false, QWidget* parent = nullptr);

    StyledLabel* label() const { return m_label; }
    StyledLabel* value() const { return m_value; }

private:
    StyledLabel* m_label;
    StyledLabel* m_value;
};
