// The text helpers the unit screens share.
#include "catalog/views/WrappedLabel.h"

#include "store/LocalizedStrings.h"
#include "ui/views/StyledLabel.h"

namespace WrappedLabel {

QString localized(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

StyledLabel* make(const QString& text, const FontSpec& font, const QColor& color)
{
    auto* label = new StyledLabel(text, font, color);
    label->setWordWrap(true);
    return label;
}

} // namespace WrappedLabel
