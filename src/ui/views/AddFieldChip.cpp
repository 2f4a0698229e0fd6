// A small chip that adds a rarely used field to a form.
#include "ui/views/AddFieldChip.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/ReadingOrder.h"

#include "store/LocalizedStrings.h"

AddFieldChip::AddFieldChip(const QString& titleKey, QWidget* parent)
    : ChipButton(
        LocalizedStrings::text(titleKey), QStringLiteral("plus"), { TextStyle::Subheadline }, QSize(12, 6), parent)
{
    // The form's own action runs on the same click; the focus follows once the field is shown.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (reveals())
            ReadingOrder::focusRevealed(m_owner, m_part);
    });
}

ChipButton::Colors AddFieldChip::colors() const
{
    return { DesignTokens::primary(), DesignTokens::withOpacity(DesignTokens::secondary(), 0.06),
        DesignTokens::border() };
}

void AddFieldChip::setReveals(QObject* owner, std::function<QWidget*()> part)
{
    m_owner = owner;
    m_part = std::move(part);
}

void AddFieldChip::setReveals(QWidget* form, const QString& partName)
{
    setReveals(form, [form, partName] { return shownChild(form, partName); });
}
