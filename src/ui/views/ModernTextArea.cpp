// A labelled multi-line text entry with a placeholder.
#include "ui/views/ModernTextArea.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/RoundedBox.h"

#include "store/LocalizedStrings.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>

ModernTextArea::ModernTextArea(const QString& labelKey, const QString& placeholderKey, QWidget* parent)
    : CaptionedField(labelKey, { 5, { TextStyle::Subheadline }, QMargins(8, 6, 8, 6), 0.04 }, parent)
{
    // Made in its box, so that its style sheet is applied once rather than again when it moves there.
    m_editor = new QPlainTextEdit(box());
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setMinimumHeight(minimumEditorHeight);
    // A tab character has no place in a note; Tab walks on to the next control.
    m_editor->setTabChangesFocus(true);
    // The editor's own background stays hidden so that the box fill shows through; the built-in
    // placeholder sits at the document margin, 12 by 10 points from the box edge.
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setStyleSheet(QStringLiteral("QPlainTextEdit { background: transparent; }"));
    m_editor->document()->setDocumentMargin(4);
    m_editor->setPlaceholderText(LocalizedStrings::text(placeholderKey));
    QPalette palette = m_editor->palette();
    palette.setColor(QPalette::PlaceholderText, DesignTokens::tertiary());
    m_editor->setPalette(palette);
    AppScaledFontModifier::apply(m_editor, { TextStyle::Body });
    boxRow()->addWidget(m_editor);
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { Q_EMIT textChanged(text()); });
}

QString ModernTextArea::text() const
{
    return m_editor->toPlainText();
}

void ModernTextArea::setText(const QString& text)
{
    if (text != this->text())
        m_editor->setPlainText(text);
}

bool ModernTextArea::showsPlaceholder() const
{
    return m_editor->document()->isEmpty();
}
