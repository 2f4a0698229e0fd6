// A typed quantity, read whole or not at all.
#include "ui/views/QuantityField.h"

#include "format/AmountInput.h"
#include "tax/CurrencyStore.h"
#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/FigureFit.h"
#include "ui/views/TypedInputCheck.h"

#include <QEvent>


namespace {

constexpr AmountInput::Limits quantityLimits = AmountInput::quantityLimits();
const FontSpec quantityFont(TextStyle::Subheadline, std::nullopt, true);

} // namespace

QuantityField::QuantityField(double quantity, QWidget* parent)
    : QLineEdit(parent)
    , m_quantity(quantity)
{
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setAccessibleName(LocalizedStrings::text(QStringLiteral("Menge")));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    AppScaledFontModifier::apply(this, quantityFont);
    setText(format(m_quantity));
    m_hint = TypedInputCheck::hintLabel(TypedInputCheck::Expected::quantity, this);
    TypedInputCheck::watch(this, TypedInputCheck::Expected::quantity, quantityLimits, m_hint);
    TypedInputCheck::setBoxName(this, accessibleName());
    connect(this, &QLineEdit::textEdited, this, &QuantityField::textWasEdited);
    connect(this, &QLineEdit::textChanged, this, [this] { fitText(); });
    connect(this, &QLineEdit::returnPressed, this, &QuantityField::showQuantity);
}

QString QuantityField::format(double quantity)
{
    return AmountInput::quantityText(quantity, CurrencyStore::notation());
}

AmountInput::Reading QuantityField::reading(const QString& text)
{
    return AmountInput::read(text, quantityLimits, CurrencyStore::notation());
}

std::optional<QString> QuantityField::refusedText() const
{
    if (isReadable(text()))
        return std::nullopt;
    return text();
}

void QuantityField::restoreText(const QString& typed)
{
    setText(typed);
}

void QuantityField::setQuantity(double quantity)
{
    if (quantity == m_quantity)
        return;
    m_quantity = quantity;
    if (!hasFocus())
        showQuantity();
}

void QuantityField::textWasEdited(const QString& text)
{
    if (!hasFocus())
        return;
    if (!m_beforeTyping)
        m_beforeTyping = m_quantity;
    // "1" on the way to "1o0" wrote 1: no number read from part of a text stays.
    const double number = reading(text).number.value_or(*m_beforeTyping);
    if (number == m_quantity)
        return;
    m_quantity = number;
    Q_EMIT quantityChanged(m_quantity);
}

void QuantityField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showQuantity();
    fitText();
}

void QuantityField::focusInEvent(QFocusEvent* event)
{
    fitText();
    QLineEdit::focusInEvent(event);
}

void QuantityField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    fitText();
}

void QuantityField::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    // The text size changed: the quantity fits again at the new size.
    if (event->type() == QEvent::FontChange && !m_fitting)
        fitText();
}

void QuantityField::fitText()
{
    m_fitting = true;
    // The field keeps its height at the style's size; a quantity too wide for it is drawn smaller.
    const QFont base = ScaledFont::font(quantityFont);
    setFixedHeight(QFontMetrics(base).height() + 2);
    // Typed or shown, the whole text stands in the box: never its end alone.
    FigureFit::fit(*this, base, text(), contentsRect().width() - 4);
    m_fitting = false;
}

void QuantityField::showQuantity()
{
    // Text that is no quantity stays as typed and marked: the quantity held was never typed.
    if (!isReadable(text()))
        return;
    m_beforeTyping.reset();
    const QString shown = format(m_quantity);
    if (text() != shown)
        setText(shown);
    if (!hasFocus())
        fitText();
    // The start of the quantity stands in view, never its end alone.
    setCursorPosition(0);
}
