// What the form rows share whose number is typed into an amount box: the box with the message
// beneath it, the number written while the user types, and a text that is no number kept as typed.
#pragma once

#include "ui/views/TypedInputCheck.h"

#include <QWidget>

#include <functional>
#include <initializer_list>
#include <optional>

class AmountBox;
class QHBoxLayout;
class QLineEdit;
class StyledLabel;

class TypedNumberRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int boxWidth = 96;

    ~TypedNumberRow() override;

    double value() const { return m_value; }
    void setValue(double value);

    QString textValue() const;
    // Reads the text, brings the number into the row's range and writes it when it differs.
    void commit();

    AmountBox* box() const { return m_box; }
    QLineEdit* lineEdit() const;
    // False while the box holds a text that is no number; the row then says what it expects
    // beneath the box, keeps that text on Return and focus loss, and the form's actions refuse.
    bool isTextReadable() const;
    StyledLabel* hint() const { return m_hint; }

Q_SIGNALS:
    void valueChanged(double value);

protected:
    TypedNumberRow(double value, QWidget* parent);

    // The line of the row, above the message; the row fills it with its label and controls.
    QHBoxLayout* line() const { return m_line; }
    // Adds the box to the line and the message beneath the line. `room`: every kind of number the
    // row may ask for, so that the message keeps the room of the tallest; it starts with the first.
    void addBox(std::function<QString()> unit, std::initializer_list<TypedInputCheck::Expected> room);

    // The text the box shows for a number when it is not being typed into.
    virtual QString shownText(double value) const = 0;
    // The typed number brought into the row's range.
    virtual double limited(double typed) const = 0;
    // What the message beneath the box asks for while the text is no number.
    virtual TypedInputCheck::Expected expected() const = 0;

    // Writes the number into the box in the row's own notation.
    void showValue();
    void showReadability();
    void showEvent(QShowEvent* event) override;

private:
    void writeValue(double value);
    void textEdited();
    void editingFinished();
    void setTextValue(const QString& text);

    double m_value;
    // The number held when the user began to type, until Return or focus loss takes the text.
    std::optional<double> m_beforeTyping;
    QHBoxLayout* m_line;
    AmountBox* m_box = nullptr;
    StyledLabel* m_hint = nullptr;
};
