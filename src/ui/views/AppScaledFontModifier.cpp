// Fonts declared as a text style, kept at the application text size.
#include "ui/views/AppScaledFontModifier.h"
#include "ui/AppFontScale.h"

#include <QWidget>

namespace {

// Gives a widget a font and sets it again when the application text size changes. A named child
// object of the widget holds the function that makes the font for a factor, and the style if there
// is one. Both ways of setting a font end in declare, and declaredFont finds the child by its name
// to read the style back.
const QString& declarationName()
{
    static const QString name = QStringLiteral("_tallwick_fontDeclaration");
    return name;
}

// Lives as a child of the widget, so that the connection ends with the widget.
struct Declaration : QObject
{
    Declaration(QWidget* widget, AppScaledFontModifier::FontForFactor font, std::optional<FontSpec> style)
        : QObject(widget)
        , font(std::move(font))
        , style(std::move(style))
    {
        setObjectName(declarationName());
    }
    AppScaledFontModifier::FontForFactor font;
    std::optional<FontSpec> style;
};

Declaration* declarationOf(const QWidget* widget)
{
    // Looks at direct children only, or the declaration of a nested widget could be taken for this
    // one's.
    return dynamic_cast<Declaration*>(widget->findChild<QObject*>(declarationName(), Qt::FindDirectChildrenOnly));
}

} // namespace

void AppScaledFontModifier::apply(QWidget* widget, const FontSpec& font)
{
    declare(
        widget, [font](double factor) { return ScaledFont::font(font, factor); }, font);
}

std::optional<FontSpec> AppScaledFontModifier::declaredFont(const QWidget* widget)
{
    if (const Declaration* declaration = declarationOf(widget))
        return declaration->style;
    return std::nullopt;
}

void AppScaledFontModifier::declare(QWidget* widget, FontForFactor font, std::optional<FontSpec> style)
{
    // A new declaration replaces the old one. Deleting it also ends its connection, which would
    // otherwise set the old font again at the next change of size.
    delete declarationOf(widget);
    auto* declaration = new Declaration(widget, std::move(font), std::move(style));
    widget->setFont(declaration->font(AppFontScale::shared().factor()));
    QObject::connect(&AppFontScale::shared(), &AppFontScale::factorChanged, declaration,
        [widget, declaration](double factor) { widget->setFont(declaration->font(factor)); });
}
