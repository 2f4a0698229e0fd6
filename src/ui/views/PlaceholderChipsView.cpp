// The placeholders available under a document-text or e-mail field as chips.
#include "ui/views/PlaceholderChipsView.h"

#include "ui/ChipFlowLayout.h"
#include "ui/views/CustomLayout.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/PlaceholderChip.h"
#include "ui/views/StyledLabel.h"

#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>

PlaceholderChipsView::PlaceholderChipsView(
    const QString& title, const QString& hint, const QStringList& tokens, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    // The faint rule of the forms around it, not the frame's own black line.
    divider->setStyleSheet(QStringLiteral("color: rgba(0,0,0,28);"));
    column->addWidget(divider);
    m_title = new StyledLabel(title, { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::primary());
    column->addWidget(m_title);
    auto* chipArea = new QWidget;
    auto* flow = new CustomLayout(ChipFlowLayout(8), chipArea);
    for (const QString& token : tokens) {
        auto* chip = new PlaceholderChip(token);
        connect(chip, &PlaceholderChip::clicked, this, [this, token] { copy(token); });
        flow->addWidget(chip);
        m_chips.append(chip);
    }
    column->addWidget(chipArea);
    m_hint = new StyledLabel(hint, { TextStyle::Caption }, DesignTokens::secondary());
    m_hint->setWordWrap(true);
    column->addWidget(m_hint);
}

void PlaceholderChipsView::copy(const QString& token)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(token);
    setCopiedToken(token);
    // Only the latest click's confirmation is cleared by its own timer; an older timer finds
    // another token and leaves it.
    QTimer::singleShot(confirmationMs, this, [this, token] {
        if (m_copiedToken == token)
            setCopiedToken(std::nullopt);
    });
}

void PlaceholderChipsView::setCopiedToken(const std::optional<QString>& token)
{
    m_copiedToken = token;
    for (PlaceholderChip* chip : std::as_const(m_chips))
        chip->setConfirming(token && chip->token() == *token);
}
