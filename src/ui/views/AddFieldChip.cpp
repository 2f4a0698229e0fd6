// A small chip that adds a rarely used field to a form.
#include "ui/views/AddFieldChip.h"

#include "ui/views/DesignTokens.h"

#include "store/LocalizedStrings.h"

AddFieldChip::AddFieldChip(const QString& titleKey, QWidget* parent)
    : ChipButton(
        LocalizedStrings::text(titleKey), QStringLiteral("plus"), { TextStyle::Subheadline }, QSize(12, 6), parent)
{ }

ChipButton::Colors AddFieldChip::colors() const
{
    return { DesignTokens::primary(), DesignTokens::withOpacity(DesignTokens::secondary(), 0.06),
        DesignTokens::border() };
}
