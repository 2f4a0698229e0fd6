// The capsule quick-choice button under the calendar and month grids.
#include "ui/views/ShortcutChip.h"

#include "ui/views/DesignTokens.h"

ShortcutChip::ShortcutChip(const QString& title, QWidget* parent)
    : ChipButton(title, QString(), { TextStyle::Subheadline }, QSize(10, 4), parent)
{
    setAccessibleName(title);
}

ChipButton::Colors ShortcutChip::colors() const
{
    return { DesignTokens::primary(), DesignTokens::withOpacity(DesignTokens::secondary(), isHovered() ? 0.12 : 0.06),
        DesignTokens::border() };
}
