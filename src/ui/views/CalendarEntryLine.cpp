// The typed-entry line at the top of the calendar popover.
#include "ui/views/CalendarEntryLine.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

// Lays a frameless text field between two symbols and paints the rounded box around all three
// itself. The field's base colour is transparent so that this box shows through it. setInvalid
// only stores the flag and requests a repaint; the paint event then asks outlineColor for the
// matching outline.
CalendarEntryLine::CalendarEntryLine(QWidget* parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(6);
    auto* keyboard = new SymbolView(QStringLiteral("keyboard"), { TextStyle::Body }, DesignTokens::tertiary(), this);
    keyboard->setAccessibleName(QString());
    row->addWidget(keyboard);
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(palette);
    m_field->setAccessibleName(LocalizedStrings::text(QStringLiteral("calendar.entry")));
    AppScaledFontModifier::apply(m_field, { TextStyle::Body, std::nullopt, true });
    row->addWidget(m_field, 1);
    auto* enter = new SymbolView(QStringLiteral("return"), { TextStyle::Caption }, DesignTokens::tertiary(), this);
    enter->setAccessibleName(QString());
    row->addWidget(enter);
}

void CalendarEntryLine::setInvalid(bool invalid)
{
    // An unchanged flag returns early, so setting it again after every keystroke causes no
    // repaint.
    if (invalid == m_invalid)
        return;
    m_invalid = invalid;
    update();
}

QColor CalendarEntryLine::outlineColor() const
{
    return m_invalid ? DesignTokens::withOpacity(DesignTokens::red(), 0.7) : DesignTokens::border();
}

void CalendarEntryLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // Half a pixel inwards on each side keeps the outline inside the widget: at a width of 200 the
    // path runs from 0.5 to 199.5, and the pen, 1 wide, covers 0 to 200.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
    painter.fillPath(shape, DesignTokens::withOpacity(DesignTokens::secondary(), 0.06));
    painter.setPen(QPen(outlineColor(), 1));
    painter.drawPath(shape);
}
