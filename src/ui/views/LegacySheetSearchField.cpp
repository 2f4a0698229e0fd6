// The search field of older sheets.
#include "ui/views/LegacySheetSearchField.h"

#include "ui/views/AppScaledFontModifier.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/FocusRing.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QLineEdit>

// Composes the field from a symbol, a frameless line edit and a clear button. The line edit holds
// the only copy of the text: setText and the clear button both change it there, and its
// textChanged signal then updates the button and is passed on as this class's own.
LegacySheetSearchField::LegacySheetSearchField(const QString& prompt, QWidget* parent)
    : RoundedBox(8, parent)
{
    setFill(DesignTokens::withOpacity(DesignTokens::secondary(), 0.08));
    setBorder(DesignTokens::border(), 1);
    setProperty(FocusRing::hostProperty, true);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);
    row->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), { TextStyle::Body }, DesignTokens::secondary()));
    m_edit = new QLineEdit;
    m_edit->setFrame(false);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_edit->setPlaceholderText(prompt);
    AppScaledFontModifier::apply(m_edit, { TextStyle::Body });
    row->addWidget(m_edit, 1);
    m_clear = new SymbolButton(QStringLiteral("xmark.circle.fill"), { TextStyle::Body });
    m_clear->setColors(DesignTokens::secondary(), DesignTokens::secondary());
    // Hidden by hand, because the edit starts empty and textChanged reports only later changes.
    m_clear->setVisible(false);
    row->addWidget(m_clear);
    connect(m_clear, &SymbolButton::clicked, m_edit, &QLineEdit::clear);
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        Q_EMIT textChanged(text);
    });
    setFocusProxy(m_edit);
}

QSize LegacySheetSearchField::minimumSizeHint() const
{
    QSize hint = RoundedBox::minimumSizeHint();
    // The line edit keeps a few pixels of its own on each side of the text.
    constexpr int editTextMargins = 6;
    // The width the prompt needs, against the edit's own minimum: a prompt 150 wide needs 156, so
    // an edit minimum of 60 adds 96 to the hint. A shorter prompt leaves the hint alone.
    const int prompt = m_edit->fontMetrics().horizontalAdvance(m_edit->placeholderText()) + editTextMargins;
    const int missing = prompt - m_edit->minimumSizeHint().width();
    if (missing > 0)
        hint.rwidth() += missing;
    return hint;
}

QString LegacySheetSearchField::text() const
{
    return m_edit->text();
}

void LegacySheetSearchField::setText(const QString& text)
{
    // QLineEdit::setText moves the cursor to the end and drops the undo history even for equal
    // text, so writing back what was just typed must not reach it.
    if (text != m_edit->text())
        m_edit->setText(text);
}
