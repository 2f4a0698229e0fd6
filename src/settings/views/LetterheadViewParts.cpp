// The shared pieces of the letterhead views.
#include "settings/views/LetterheadViewParts.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolIcon.h"

#include <QPushButton>

namespace LetterheadViewParts {

QString text(const char* key)
{
    // The key is read as Latin-1, which is exact for plain ASCII keys; a key with other characters
    // would reach the lookup altered.
    return LocalizedStrings::text(QString::fromLatin1(key));
}

StyledLabel* footnote(const QString& text)
{
    // Created without a parent: the label belongs to the caller until a widget's layout takes it
    // in.
    auto* label = new StyledLabel(text, FontSpec(TextStyle::Footnote), DesignTokens::secondary());
    label->setWordWrap(true);
    return label;
}

QPushButton* plainButton(const char* key, const QString& symbol, bool destructive)
{
    // One colour serves both symbol and label, so that they match while the button is enabled.
    const QColor color = destructive ? DesignTokens::red() : DesignTokens::accent();
    auto* button = new QPushButton(SymbolIcon::icon(symbol, color), text(key));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // Resting (while a file is checked), the button looks it.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; padding: 2px 0; text-align: left; }"
                                         "QPushButton:disabled { color: %2; }")
                              .arg(color.name(), DesignTokens::secondary().name()));
    // The style sheet names no font, which leaves the size to this modifier.
    AppScaledFontModifier::apply(button, FontSpec(TextStyle::Subheadline));
    return button;
}

} // namespace LetterheadViewParts
