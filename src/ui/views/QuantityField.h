// A typed quantity (a position's, a catalog item's default): keeps the user's text while the field
// has the focus, writes every readable number at once, and shows the quantity in the company's
// notation otherwise, whole: a quantity wider than the field is drawn smaller, never cut.
#pragma once

#include "format/AmountInput.h"

#include <QLineEdit>

#include <optional>

class QuantityField : public QLineEdit
{
    Q_OBJECT

public:
    explicit QuantityField(double quantity, QWidget* parent = nullptr);

    double quantity() const { return m_quantity; }
    // A change from elsewhere (a catalog item, another control): shown only while nobody types here.
    void setQuantity(double quantity);

    // "1.234,5", "2", "0,123457" with 0 to 6 fraction digits, or "1’234.5" for a Swiss company: the
    // company's number form, as its documents write the quantity.
    static QString format(double quantity);
    // The whole text read as a quantity: a number of zero or more with at most six decimals. An emptied field, a negative
    // number (a credit document takes its sign from its kind) and any other text hold none; the
    // field is then marked, keeps the text and says why beneath it.
    static AmountInput::Reading reading(const QString& text);
    static bool isReadable(const QString& text) { return reading(text).isReadable(); }
    // The text the field refuses, none while it holds a quantity. Only the user replaces it.
    std::optional<QString> refusedText() const;
    // Puts back a refused text that a form kept for the field (a position opened again), marked.
    void restoreText(const QString& text);
    // The line that says why the text is refused; the form places it beneath the field.
    QWidget* hint() const { return m_hint; }

Q_SIGNALS:
    // Every readable number the user types that differs from the quantity held.
    void quantityChanged(double quantity);

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void textWasEdited(const QString& text);
    void showQuantity();
    // A text wider than the field, typed or shown, is drawn smaller and whole.
    void fitText();

    double m_quantity;
    // The quantity held when the user began to type, until Return or focus loss takes the text.
    std::optional<double> m_beforeTyping;
    QWidget* m_hint;
    bool m_fitting = false;
};
