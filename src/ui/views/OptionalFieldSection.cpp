// A framed group around a field the user added.
#include "ui/views/OptionalFieldSection.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/FieldFrame.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"

#include "store/LocalizedStrings.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

// Stacks a heading row above the caller's content and paints the field frame behind both. The
// layout makes the content a child of the section, which from then on deletes it. A click on the
// remove button is only passed on as removeRequested(); hiding the section or clearing its value
// is left to whoever listens.
OptionalFieldSection::OptionalFieldSection(
    const QString& titleKey, const QString& captionKey, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(contentSpacing);

    auto* heading = new QHBoxLayout;
    heading->setSpacing(8);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title = new StyledLabel(
        LocalizedStrings::text(titleKey), { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::primary());
    texts->addWidget(m_title);
    // Without a caption key no label is created, so caption() returns null and callers have to
    // check it.
    if (!captionKey.isEmpty()) {
        m_caption
            = new StyledLabel(LocalizedStrings::text(captionKey), { TextStyle::Caption }, DesignTokens::secondary());
        m_caption->setWordWrap(true);
        texts->addWidget(m_caption);
    }
    heading->addLayout(texts, 1);
    m_remove = new SymbolButton(QStringLiteral("xmark.circle.fill"), { TextStyle::Body });
    m_remove->setColors(DesignTokens::tertiary(), DesignTokens::tertiary());
    m_remove->setAccessibleName(LocalizedStrings::text(QStringLiteral("Entfernen")));
    // Aligned to the top, the button stays beside the title when a long caption wraps over several
    // lines.
    heading->addWidget(m_remove, 0, Qt::AlignTop);
    column->addLayout(heading);
    column->addWidget(m_content);
    connect(m_remove, &SymbolButton::clicked, this, &OptionalFieldSection::removeRequested);
}

void OptionalFieldSection::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FieldFrame::paintFieldBackground(painter, rect(), cornerRadius);
    FieldFrame::paintFieldBorder(painter, rect(), cornerRadius);
}
