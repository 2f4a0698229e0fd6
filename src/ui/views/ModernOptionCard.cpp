// One card of a group of which the user picks exactly one.
#include "ui/views/ModernOptionCard.h"

#include "ui/views/ChoiceRowContent.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SelectionBinding.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/SymbolView.h"

#include "store/LocalizedStrings.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// Draws a selectable card whose state lives in a shared selection binding rather than in the card.
// A click only writes the card's value to the binding; the binding's change signal then reaches
// the connected cards, so the newly chosen one and the one losing the choice both update through
// selectionDidChange(). That method recolours the symbol and starts the progress animation, and
// each progress step repaints the card. Fill, border and radio mark are all derived from that one
// progress value, so they move together.
ModernOptionCard::ModernOptionCard(const QString& titleKey, const QString& subtitleKey, const QString& icon,
    const QVariant& value, SelectionBinding* selection, QWidget* parent)
    : WrappingButton(parent)
    , m_value(value)
    , m_selection(selection)
    , m_progress(selection && selection->value() == value, this)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(padding, padding, padding, padding);
    row->setSpacing(spacing);
    m_content = std::make_unique<ChoiceRowContent>(row,
        ChoiceRowContent::Look { { TextStyle::Title3 }, iconColumnWidth, { TextStyle::Subheadline, QFont::Medium }, 2,
            QSize(radioSize, radioSize) },
        titleKey, subtitleKey, icon);

    setText(m_content->accessibleText());
    setAccessibleName(text());
    connect(&m_progress, &AnimatedProgress::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Clicking the selected card sets the same value again; a card cannot be deselected.
        if (m_selection)
            m_selection->setValue(m_value);
    });
    if (m_selection)
        connect(m_selection, &SelectionBinding::valueChanged, this, &ModernOptionCard::selectionDidChange);
    // Colours the symbol for the first time; the jump after it puts the progress at its end value,
    // so a new card does not animate into its state.
    selectionDidChange();
    m_progress.jumpTo(isSelected());
}

bool ModernOptionCard::isSelected() const
{
    // The guarded pointer becomes null when the binding is destroyed, and the card then counts as
    // not selected.
    return m_selection && m_selection->value() == m_value;
}

void ModernOptionCard::selectionDidChange()
{
    const bool selected = isSelected();
    if (m_content->icon)
        m_content->icon->setColor(selected ? DesignTokens::accent() : DesignTokens::secondary());
    m_progress.animateTo(selected, SpringAnimation::standardSpring());
}

QRect ModernOptionCard::radioRect() const
{
    // The layout places an empty item where the mark belongs, and painting follows its geometry.
    return m_content->markSpace->geometry();
}

QColor ModernOptionCard::fillColor() const
{
    return DesignTokens::blend(
        DesignTokens::withOpacity(DesignTokens::secondary(), 0.03), DesignTokens::selectedFill(), m_progress.value());
}

QColor ModernOptionCard::borderColor() const
{
    return DesignTokens::blend(DesignTokens::border(), DesignTokens::selectedBorder(), m_progress.value());
}

void ModernOptionCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FieldFrame::paintRoundedRect(painter, rect(), cornerRadius, fillColor(), borderColor(), 1);

    // Inset by half of the 1.5 pen, so the stroke stays inside the reserved square: 18.5 + 1.5 =
    // 20.
    const QRectF radio = QRectF(radioRect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const double selected = m_progress.value();
    painter.setRenderHint(QPainter::Antialiasing);
    // Ring and disc cross-fade: at progress 0.5 the ring has opacity 0.15 and the disc 0.5. At
    // either end only one of them is drawn.
    if (selected < 1) {
        painter.setPen(QPen(DesignTokens::withOpacity(DesignTokens::secondary(), 0.3 * (1 - selected)), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(radio);
    }
    if (selected > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignTokens::withOpacity(DesignTokens::accent(), selected));
        painter.drawEllipse(radio);
        QFont check = ScaledFont::font({ TextStyle::Caption2, QFont::Bold });
        SymbolIcon::paint(
            painter, radio, QStringLiteral("checkmark"), check, DesignTokens::withOpacity(Qt::white, selected));
    }
}
