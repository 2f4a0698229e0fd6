// The typed quantity of one position.
#include "invoices/editor_views/QuantityField.h"

#include "format/AmountInput.h"
#include "tax/CurrencyStore.h"
#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/TypedInputCheck.h"


// Turns typed text into a quantity and back. Each edit goes through textWasEdited, which parses
// it, stores the number and emits quantityChanged; showQuantity writes the stored number back in
// its standard form on Return, on leaving the field, or after a change from outside. Parsing and
// formatting both ask CurrencyStore for the notation at the time of the call, so they follow the
// same number form.
QuantityField::QuantityField(double quantity, QWidget* parent)
    : QLineEdit(parent)
    , m_quantity(quantity)
{
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setAccessibleName(LocalizedStrings::text(QStringLiteral("Menge")));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    AppScaledFontModifier::apply(this, FontSpec(TextStyle::Subheadline, std::nullopt, true));
    showQuantity();
    TypedInputCheck::watch(this, TypedInputCheck::Expected::quantity, &QuantityField::isReadable);
    connect(this, &QLineEdit::textEdited, this, &QuantityField::textWasEdited);
    connect(this, &QLineEdit::returnPressed, this, &QuantityField::showQuantity);
}

QString QuantityField::format(double quantity)
{
    return AmountInput::quantityText(quantity, CurrencyStore::notation());
}

bool QuantityField::isReadable(const QString& text)
{
    return AmountInput::parse(text, CurrencyStore::notation()).has_value();
}

void QuantityField::setQuantity(double quantity)
{
    // Also ends the round trip of an edit: textWasEdited stores the number before it emits, so a
    // listener that passes the same number back changes nothing.
    if (quantity == m_quantity)
        return;
    m_quantity = quantity;
    // While the user types, the new quantity is held but not shown; focusOutEvent shows it later.
    if (!hasFocus())
        showQuantity();
}

void QuantityField::textWasEdited(const QString& text)
{
    // An emptied field keeps the last quantity and reports nothing, so clearing it to type a new
    // number does not pass through 0.
    if (!hasFocus() || text.isEmpty())
        return;
    const std::optional<double> number = AmountInput::parse(text, CurrencyStore::notation());
    if (!number || *number == m_quantity)
        return;
    m_quantity = *number;
    Q_EMIT quantityChanged(m_quantity);
}

void QuantityField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showQuantity();
}

void QuantityField::showQuantity()
{
    // Text that is no quantity stays as typed and marked: the quantity held was never typed.
    if (!isReadable(text()))
        return;
    const QString shown = format(m_quantity);
    // setText moves the cursor to the end, so it is skipped when the text already matches. It does
    // not emit textEdited, so the rewrite is not taken for typing.
    if (text() != shown)
        setText(shown);
}
