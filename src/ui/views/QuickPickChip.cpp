// A capsule chip for a common value.
#include "ui/views/QuickPickChip.h"

#include "ui/views/DesignTokens.h"

// Draws its look from m_selected and mirrors that into the checked state, so the two are always
// set together; hovering animates m_hover, whose changes trigger the repaints that read colors()
// anew.
QuickPickChip::QuickPickChip(const QString& title, bool isSelected, QWidget* parent)
    : ChipButton(title, QString(), { TextStyle::Subheadline, std::nullopt, true }, QSize(10, 4), parent)
    , m_selected(isSelected)
    , m_hover(false, this)
{
    // Checked stands for the selected trait of assistive technologies; clicks do not toggle it.
    setCheckable(true);
    setChecked(isSelected);
    connect(&m_hover, &AnimatedProgress::valueChanged, this, qOverload<>(&QWidget::update));
}

void QuickPickChip::setSelected(bool selected)
{
    m_selected = selected;
    setChecked(selected);
    update();
}

void QuickPickChip::hoverChanged()
{
    m_hover.animateTo(isHovered(), SpringAnimation::quickSpring());
}

ChipButton::Colors QuickPickChip::colors() const
{
    if (m_selected)
        return { DesignTokens::accent(), DesignTokens::withOpacity(DesignTokens::accent(), 0.12),
            DesignTokens::withOpacity(DesignTokens::accent(), 0.35) };
    // The hover progress lifts the fill from 0.06 at 0 to 0.12 at 1, so halfway gives 0.09; a
    // selected chip has returned above and keeps its colours under the pointer.
    const double fillOpacity = 0.06 + 0.06 * m_hover.value();
    return { DesignTokens::primary(), DesignTokens::withOpacity(DesignTokens::secondary(), fillOpacity),
        DesignTokens::border() };
}
