// A label and a value on one line, for detail screens.
#include "ui/views/ModernInfoRow.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include "store/LocalizedStrings.h"

#include <QHBoxLayout>

// Places a translated label at the start of the row and the value, shown as given, at its end,
// with a stretch between them that takes the spare width.
ModernInfoRow::ModernInfoRow(const QString& labelKey, const QString& value, bool isMono, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_label = new StyledLabel(LocalizedStrings::text(labelKey), { TextStyle::Body }, DesignTokens::secondary());
    m_value = new StyledLabel(value,
        isMono ? FontSpec { TextStyle::Body, QFont::DemiBold, false, true }
               : FontSpec { TextStyle::Body, QFont::Medium },
        DesignTokens::primary());
    // Lets the user mark the value with the mouse to copy it, which a plain label does not allow.
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(m_value, 0, Qt::AlignVCenter);
}
