// A title and a number with its unit, changed in steps of one between a lower and an upper bound.
#pragma once

#include <QWidget>

class RoundedBox;
class StyledLabel;
class SymbolButton;

class ModernStepper : public QWidget
{
    Q_OBJECT

public:
    static constexpr int buttonWidth = 36;
    static constexpr int buttonHeight = 32;
    static constexpr int minimumNumberWidth = 60;

    ModernStepper(
        const QString& titleKey, int value, int minimum, int maximum, const QString& suffix, QWidget* parent = nullptr);

    int value() const { return m_value; }
    void setValue(int value);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }
    // The number with its unit as shown: "14 Tage".
    QString numberText() const;
    void decrease();
    void increase();

    SymbolButton* minusButton() const { return m_minus; }
    SymbolButton* plusButton() const { return m_plus; }
    StyledLabel* numberLabel() const { return m_number; }
    RoundedBox* controlGroup() const { return m_group; }

Q_SIGNALS:
    void valueChanged(int value);

private:
    void refresh();

    int m_value;
    int m_minimum;
    int m_maximum;
    QString m_suffix;
    SymbolButton* m_minus;
    SymbolButton* m_plus;
    StyledLabel* m_number;
    RoundedBox* m_group;
};
