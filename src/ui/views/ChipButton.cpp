// The capsule chip that the chip controls share.
#include "ui/views/ChipButton.h"

#include "ui/views/ButtonMnemonics.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/SymbolIcon.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
// Counted in both sizeHint() and paintEvent(): the two must agree, or the title no longer fits the
// width the chip asked for.
constexpr double symbolGap = 4;
}

ChipButton::ChipButton(
    const QString& title, const QString& symbol, const FontSpec& font, QSize padding, QWidget* parent)
    : QAbstractButton(parent)
    , m_title(title)
    , m_symbol(symbol)
    , m_padding(padding)
{
    AppScaledFontModifier::apply(this, font);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // With a fixed policy a layout gives the chip exactly its sizeHint(), so each change of title
    // or symbol has to call updateGeometry().
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(title);
}

void ChipButton::setTitle(const QString& title)
{
    m_title = title;
    // The base class takes the Alt shortcut from the "&" in its text, so its copy has to change
    // along with m_title.
    setText(title);
    updateGeometry();
    update();
}

void ChipButton::setSymbol(const QString& symbol)
{
    if (symbol == m_symbol)
        return;
    // A symbol that comes or goes changes the chip's width and simply shows or goes.
    if (isVisible() && !m_symbol.isEmpty() && !symbol.isEmpty())
        m_replacement.replace(m_symbol);
    // Assigned only after the replacement has been handed the old symbol, which would be lost
    // otherwise.
    m_symbol = symbol;
    updateGeometry();
    update();
}

QString ChipButton::replacedSymbol() const
{
    return m_replacement.replaced();
}

QSize ChipButton::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The text is the title, with the letter a dialog marks in it for Alt ("&Skonto"), drawn underlined.
    double width = metrics.size(Qt::TextShowMnemonic, ButtonMnemonics::drawnTitle(*this)).width();
    if (!m_symbol.isEmpty())
        width += double(SymbolIcon::edge(font())) + symbolGap;
    // Padding counts on both sides and fractions round up: a 40.3 wide title with a 12 wide symbol
    // makes 56.3, so 57, and with a padding width of 10 the chip is 77 wide.
    return { int(std::ceil(width)) + 2 * m_padding.width(), int(std::ceil(metrics.height())) + 2 * m_padding.height() };
}

void ChipButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Colors current = colors();
    // A radius of half the height rounds the ends into full semicircles.
    FieldFrame::paintRoundedRect(painter, rect(), height() / 2.0, current.fill, current.border, 1);
    const QRectF content
        = QRectF(rect()).adjusted(m_padding.width(), m_padding.height(), -m_padding.width(), -m_padding.height());
    const QFontMetricsF metrics(font());
    double x = content.left();
    if (!m_symbol.isEmpty()) {
        const double symbolWidth = double(SymbolIcon::edge(font()));
        m_replacement.paint(
            painter, QRectF(x, content.top(), symbolWidth, content.height()), m_symbol, font(), current.text);
        // Without a symbol x stays at the left padding, so the title starts there with no gap.
        x += symbolWidth + symbolGap;
    }
    painter.setPen(current.text);
    painter.drawText(QRectF(x, content.top(), content.right() - x, content.height()),
        Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic, ButtonMnemonics::drawnTitle(*this));
}

void ChipButton::enterEvent(QEnterEvent* event)
{
    // Set before hoverChanged(), so that an override asking isHovered() gets the new state.
    m_hovered = true;
    hoverChanged();
    update();
    QAbstractButton::enterEvent(event);
}

void ChipButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    hoverChanged();
    update();
    QAbstractButton::leaveEvent(event);
}
