// A small symbol beside a wrapping text.
#include "invoices/editor_views/SymbolCaption.h"

#include "store/LocalizedStrings.h"
#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QPushButton>

// Places a symbol and a text side by side in the same font, each with its own colour. The text is
// shown as passed in, so the caller has to localise it first. makeActionButton is independent of
// any caption: it looks its title up by key and returns a button that the caller places.
SymbolCaption::SymbolCaption(const QString& symbol, const QColor& symbolColor, const QString& text,
    const FontSpec& font, const QColor& textColor, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_symbol = new SymbolView(symbol, font, symbolColor, this);
    // Top alignment keeps the symbol beside the first line when the text wraps over several.
    row->addWidget(m_symbol, 0, Qt::AlignTop);
    m_text = new StyledLabel(text, font, textColor, this);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    row->addWidget(m_text, 1);
}

QString SymbolCaption::text() const
{
    return m_text->text();
}

QPushButton* SymbolCaption::makeActionButton(const QString& titleKey, std::function<void()> action, QWidget* parent)
{
    auto* button = new QPushButton(LocalizedStrings::text(titleKey), parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; text-align: left; color: %1; }")
                              .arg(DesignTokens::accent().name()));
    AppScaledFontModifier::apply(button, FontSpec(TextStyle::Caption, QFont::Medium));
    // The button is the context of its own connection, so the action lives as long as the button
    // and needs no other owner. An empty action makes the click do nothing.
    QObject::connect(button, &QPushButton::clicked, button, [action = std::move(action)] {
        if (action)
            action();
    });
    return button;
}
