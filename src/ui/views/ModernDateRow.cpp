// A caption above one date field.
#include "ui/views/ModernDateRow.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernDateField.h"
#include "ui/views/StyledLabel.h"

#include <QVBoxLayout>

// Puts a caption above a date field and gives the same text to the field as its accessibility
// title, so that the date goes into the accessible description. The partner is only the initial
// one; a later change has to go through field()->setPartner().
ModernDateRow::ModernDateRow(const QString& titleKey, DateBinding* date, const std::optional<QString>& icon,
    const std::optional<Date>& partner, const DateShortcuts& shortcuts, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    const QString title = LocalizedStrings::text(titleKey);
    m_caption = new StyledLabel(title, { TextStyle::Subheadline }, DesignTokens::secondary(), this);
    column->addWidget(m_caption);
    ModernDateField::Options options;
    options.icon = icon.value_or(QStringLiteral("calendar"));
    // Off by default in the field; it takes effect because the options stay non-compact.
    options.showsRelativeHint = true;
    options.partner = partner;
    options.shortcuts = shortcuts;
    options.accessibilityTitle = title;
    m_field = new ModernDateField(date, options, this);
    column->addWidget(m_field);
}
