// What the form rows share whose number is typed into an amount box: the box with the message
// beneath it, the number written while the user types, and a text that is no number kept as typed.
#pragma once

#include "format/AmountInput.h"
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
    // Reads the text and writes the number when it differs; a text the row refuses changes nothing.
    void commit();
    // The text the row refuses, none while it holds a number. Only the user replaces such a text:
    // leaving the box, a new value from outside and the row appearing again all keep it.
    std::optional<QString> refusedText() const;
    // Puts back a refused text that a form kept for the row (a position opened again), marked.
    void restoreText(const QString& text);
    // Writes the number in place of whatever the box holds, a refused text too: for the user's own
    // action that gives up what was typed (a discount removed).
    void replaceText(double value);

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
    // What the row takes: its range and its decimals.
    virtual AmountInput::Limits limits() const = 0;
    // The name a refusal gives the box.
    void setBoxName(const QString& name);
    // What the message beneath the box asks for while the text is no number.
    virtual TypedInputCheck::Expected expected() const = 0;

    // Writes the number into the box in the row's own notation, unless the box holds a refused text.
    void showValue();
    void showReadability();
    void showEvent(QShowEvent* event) override;

private:
    void writeValue(double value);
    void textEdited();
    void editingFinished();
    void setTextValue(const QString& text);
    AmountInput::Reading reading() const;

    double m_value;
    // The number held when the user began to type, until Return or focus loss takes the text.
    std::optional<double> m_beforeTyping;
    QHBoxLayout* m_line;
    AmountBox* m_box = nullptr;
    StyledLabel* m_hint = nullptr;
};
