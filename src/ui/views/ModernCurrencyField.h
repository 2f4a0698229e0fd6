// A field for one money amount: it writes the amount while the user types, so totals elsewhere
// follow each keystroke, and writes the text anew in German notation on Return or when the box
// loses the focus. While its text is no amount it is marked and says what it expects.
#pragma once

#include "format/AmountInput.h"

#include <QWidget>

#include <optional>

class AmountBox;
class QLineEdit;
class StyledLabel;

class ModernCurrencyField : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        // True where a negative amount means something (a credit line's price); false refuses
        // negative amounts with their own message.
        bool allowsNegative = false;
        // An optional field may be emptied, which makes the amount absent.
        bool isOptional = false;
        bool focusesOnAppear = false;
        // A field standing among text fields takes their caption's size; among other amounts and
        // their small captions it keeps the small one.
        bool captionLikeTextFields = false;
    };

    ModernCurrencyField(
        const QString& labelKey, std::optional<double> value, Options options, QWidget* parent = nullptr);

    std::optional<double> value() const { return m_value; }
    // A change from outside: shown at once unless the user's text already denotes the amount.
    void setValue(std::optional<double> value);
    const Options& options() const { return m_options; }
    QString labelText() const;

    // The text derived from an amount: empty for none, "1.234,50" otherwise.
    static QString displayText(std::optional<double> value);
    QString textValue() const;
    // Takes the text as the amount and shows it anew in German notation (Return, focus loss). A
    // text that is no amount stays as typed, marked, so that nobody acts on an amount not typed.
    void commit();
    // False while the box holds a text that is no amount the field takes (a required field
    // emptied by the user included); the field then says what it expects beneath the box.
    bool isTextReadable() const;
    // The text the field refuses, none while it holds an amount. Only the user replaces such a text:
    // leaving the box, a new amount from outside and the field appearing again all keep it.
    std::optional<QString> refusedText() const;
    // Puts back a refused text that a form kept for the field (a position opened again), marked.
    void restoreText(const QString& text);
    StyledLabel* hint() const { return m_hint; }

    AmountBox* box() const { return m_box; }
    QLineEdit* lineEdit() const;

Q_SIGNALS:
    void valueChanged(std::optional<double> value);
    void readabilityChanged(bool readable);

protected:
    void showEvent(QShowEvent* event) override;

private:
    AmountInput::Reading reading(const QString& text) const;
    std::optional<double> readAmount(const QString& text) const;
    void writeValue(std::optional<double> value);
    void textEdited(const QString& text);
    void valueDidChange();
    void setTextValue(const QString& text);
    void showReadability();

    std::optional<double> m_value;
    // The amount held when the user began to type, until Return or focus loss takes the text.
    std::optional<std::optional<double>> m_beforeTyping;
    Options m_options;
    StyledLabel* m_label = nullptr;
    AmountBox* m_box;
    StyledLabel* m_hint;
    bool m_readable = true;
    bool m_appeared = false;
};
