// The typed quantity of one position: keeps the user's text while the field has the focus, writes
// every readable number at once, and shows the quantity in the company's notation otherwise.
#pragma once

#include <QLineEdit>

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
    // Whether a text is a quantity; a field holding another text is marked and keeps it.
    static bool isReadable(const QString& text);

Q_SIGNALS:
    // Every readable number the user types that differs from the quantity held.
    void quantityChanged(double quantity);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void textWasEdited(const QString& text);
    void showQuantity();

    double m_quantity;
};
