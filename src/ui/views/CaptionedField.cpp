// The frame the text controls share.
#include "ui/views/CaptionedField.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/FocusRing.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"

#include "store/LocalizedStrings.h"

#include <QVBoxLayout>

CaptionedField::CaptionedField(const QString& captionKey, const Look& look, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(look.columnSpacing);
    if (!captionKey.isEmpty()) {
        m_caption = new StyledLabel(LocalizedStrings::text(captionKey), look.captionFont, DesignTokens::secondary());
        column->addWidget(m_caption);
    }
    m_box = new RoundedBox(8);
    m_box->setFill(DesignTokens::withOpacity(DesignTokens::secondary(), look.boxFillOpacity));
    m_box->setBorder(DesignTokens::border(), 1);
    m_box->setProperty(FocusRing::hostProperty, true);
    m_boxRow = new QHBoxLayout(m_box);
    m_boxRow->setContentsMargins(look.boxMargins);
    column->addWidget(m_box);
}

QString CaptionedField::captionText() const
{
    return m_caption ? m_caption->text() : QString();
}
