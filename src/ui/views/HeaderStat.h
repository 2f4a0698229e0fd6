// A figure with its caption below, for screen headers; neither is ever compressed.
#pragma once

#include <QWidget>

class StyledLabel;

class HeaderStat : public QWidget
{
    Q_OBJECT

public:
    // The value comes formatted; the label is a key or a German caption.
    HeaderStat(const QString& value, const QString& labelKey, QWidget* parent = nullptr);

    StyledLabel* value() const { return m_value; }
    StyledLabel* label() const { return m_label; }
    void setValue(const QString& value);

private:
    StyledLabel* m_value;
    StyledLabel* m_label;
};
