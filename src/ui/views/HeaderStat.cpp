// A figure with its caption below, for screen headers.
#include "ui/views/HeaderStat.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include "store/LocalizedStrings.h"

#include <QVBoxLayout>

// Stacks the value over its translated caption in a tight column, both centred and held at their
// size hints.
HeaderStat::HeaderStat(const QString& value, const QString& labelKey, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    m_value = new StyledLabel(value, { TextStyle::Body, QFont::Bold, true }, DesignTokens::primary());
    m_label = new StyledLabel(LocalizedStrings::text(labelKey), { TextStyle::Subheadline }, DesignTokens::secondary());
    for (StyledLabel* text : { m_value, m_label }) {
        text->setAlignment(Qt::AlignHCenter);
        text->setWordWrap(false);
        // Fixed means the size hint, not a set number of pixels: a longer text still gets more
        // room.
        text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        column->addWidget(text, 0, Qt::AlignHCenter);
    }
    // The widget itself must be fixed too, or a header's layout could stretch or squeeze it around
    // its labels.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void HeaderStat::setValue(const QString& value)
{
    m_value->setText(value);
}
