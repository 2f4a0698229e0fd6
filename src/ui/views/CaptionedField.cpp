// The frame the text controls share.
#include "ui/views/CaptionedField.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/FocusRing.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"

#include "store/LocalizedStrings.h"

#include <QVBoxLayout>

// Stacks the optional caption and the box in one column. The hint line is left to makeHint, which
// appends it to this same column and so puts it beneath the box.
CaptionedField::CaptionedField(const QString& captionKey, const Look& look, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(look.columnSpacing);
    // Without a key m_caption stays null; captionText then answers with an empty string, and
    // callers of caption() must expect null.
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

QColor CaptionedField::hintColor(HintKind kind)
{
    switch (kind) {
    case HintKind::refusal:
        return DesignTokens::red();
    case HintKind::unusual:
        return DesignTokens::orange();
    // A note leaves the switch for the secondary colour below.
    case HintKind::note:
        break;
    }
    return DesignTokens::secondary();
}

void CaptionedField::setHint(const std::optional<QString>& hint, HintKind kind)
{
    // Clearing a hint that was never set makes no label.
    if (!hint && !m_hint)
        return;
    makeHint();
    m_hintKind = kind;
    m_hint->setColor(hintColor(kind));
    m_hint->setText(hint.value_or(QString()));
    // Visibility follows whether a hint was given, not its text: an empty string still shows the
    // line, blank.
    m_hint->setVisible(hint.has_value());
}

void CaptionedField::keepHintRoomFor(const QStringList& hints)
{
    // The line is made hidden, so hintKind and hintText go on reporting no hint.
    makeHint();
    m_hint->keepRoomFor(hints);
}

void CaptionedField::makeHint()
{
    if (m_hint)
        return;
    m_hint = new StyledLabel(QString(), { TextStyle::Caption }, hintColor(m_hintKind), this);
    m_hint->setObjectName(QStringLiteral("fieldHint"));
    m_hint->setWordWrap(true);
    m_hint->hide();
    layout()->addWidget(m_hint);
}

std::optional<CaptionedField::HintKind> CaptionedField::hintKind() const
{
    // isHidden asks about the label's own state, so a hint set before the form is on screen
    // already counts; isVisible would miss it.
    if (!m_hint || m_hint->isHidden())
        return std::nullopt;
    return m_hintKind;
}

StyledLabel* CaptionedField::hintLine()
{
    makeHint();
    return m_hint;
}

QString CaptionedField::hintText() const
{
    return m_hint && !m_hint->isHidden() ? m_hint->text() : QString();
}
