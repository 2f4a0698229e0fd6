// A labelled value on one line of the readable e-invoice view: the label on the leading side, the
// selectable value on the trailing side, and a copy button when the row offers one.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class EInvoiceCopyButton;
class StyledLabel;

struct EInvoiceRowOptions
{
    // Monospaced wins over monospaced digits.
    bool isMono = false;
    bool isAmount = false;
    // What the copy button copies; no button without it.
    std::optional<QString> copyValue = std::nullopt;
};

class EInvoiceRow : public QWidget
{
    Q_OBJECT

public:
    using Options = EInvoiceRowOptions;

    EInvoiceRow(const QString& label, const QString& value, Options options = {}, QWidget* parent = nullptr);

    StyledLabel* label() const { return m_label; }
    StyledLabel* value() const { return m_value; }
    EInvoiceCopyButton* copyButton() const { return m_copy; }

    // Rows of one card end their values on one edge: when any row in the container has a copy
    // button, the rows without one keep the room a button takes, so a value without one does not
    // stand further right than its neighbours.
    static void alignValues(QWidget* container);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void keepAccentsInside();

    StyledLabel* m_label;
    StyledLabel* m_value;
    EInvoiceCopyButton* m_copy = nullptr;
    // An invisible stand-in that holds a copy button's room; it follows the text size as a button does.
    EInvoiceCopyButton* m_copyRoom = nullptr;
};
