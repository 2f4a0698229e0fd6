// A labelled percentage from 0 to 99.99, written while the user types.
#pragma once

#include <QWidget>

#include <optional>

class AmountBox;
class QLineEdit;
class StyledLabel;

class PercentFieldRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int boxWidth = 96;
    static constexpr double maximumPercent = 99.99;

    PercentFieldRow(const QString& labelKey, double value, QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);

    // Empty for 0 (the placeholder "0" shows), "7,5" otherwise.
    static QString displayText(double value);
    QString textValue() const;
    // Reads the text, limits the number to 0 … 99.99 and writes it when it differs.
    void commit();

    StyledLabel* label() const { return m_label; }
    AmountBox* box() const { return m_box; }
    QLineEdit* lineEdit() const;
    // False while the box holds a text that is no number; the row then says what it expects
    // beneath the box, keeps that text on Return and focus loss, and the form's actions refuse.
    bool isTextReadable() const;
    StyledLabel* hint() const { return m_hint; }

Q_SIGNALS:
    void valueChanged(double value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void writeValue(double value);
    void setTextValue(const QString& text);
    void showReadability();

    double m_value;
    // The number held when the user began to type, until Return or focus loss takes the text.
    std::optional<double> m_beforeTyping;
    StyledLabel* m_label;
    AmountBox* m_box;
    StyledLabel* m_hint;
};
