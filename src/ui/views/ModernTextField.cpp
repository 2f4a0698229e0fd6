// A labelled one-line text entry with an optional leading symbol.
#include "ui/views/ModernTextField.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/SymbolView.h"

#include "store/LocalizedStrings.h"

#include <QHBoxLayout>
#include <QLineEdit>

// Puts a frameless line edit into the box of the captioned field and passes its text changes on as
// the field's own signal; the text itself is held only by the line edit.
ModernTextField::ModernTextField(
    const QString& labelKey, const QString& placeholderKey, const QString& icon, QWidget* parent)
    : CaptionedField(labelKey, { 5, { TextStyle::Subheadline }, QMargins(12, 10, 12, 10), 0.04 }, parent)
{
    boxRow()->setSpacing(8);
    // Without a symbol name no view is made and icon() stays null, so callers must check it.
    if (!icon.isEmpty()) {
        m_icon = new SymbolView(icon, { TextStyle::Body }, DesignTokens::secondary());
        m_icon->setColumnWidth(20);
        boxRow()->addWidget(m_icon);
    }
    m_edit = new QLineEdit;
    m_edit->setFrame(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_edit->setPlaceholderText(LocalizedStrings::text(placeholderKey));
    AppScaledFontModifier::apply(m_edit, { TextStyle::Body });
    boxRow()->addWidget(m_edit, 1);
    connect(m_edit, &QLineEdit::textChanged, this, &ModernTextField::textChanged);
}

QString ModernTextField::text() const
{
    return m_edit->text();
}

void ModernTextField::setText(const QString& text)
{
    // Setting equal text again would move the cursor to the end and drop the selection and undo
    // history while the user types.
    if (text != m_edit->text())
        m_edit->setText(text);
}
