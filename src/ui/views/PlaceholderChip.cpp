// One placeholder chip.
#include "ui/views/PlaceholderChip.h"

#include "ui/views/DesignTokens.h"

#include "store/LocalizedStrings.h"

// Switches a chip between its token and a copy confirmation. The title is overwritten meanwhile,
// so m_token keeps the text that setConfirming() brings back.
PlaceholderChip::PlaceholderChip(const QString& token, QWidget* parent)
    : ChipButton(token, QStringLiteral("doc.on.doc"), { TextStyle::Subheadline, std::nullopt, false, true },
        QSize(12, 6), parent)
    , m_token(token)
{ }

void PlaceholderChip::setConfirming(bool confirming)
{
    // PlaceholderChipsView calls this on each of its chips at every change; those already in the
    // wanted state stop here.
    if (confirming == m_confirming)
        return;
    m_confirming = confirming;
    setTitle(confirming ? LocalizedStrings::text(QStringLiteral("placeholders.copied")) : m_token);
    setSymbol(confirming ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"));
}

ChipButton::Colors PlaceholderChip::colors() const
{
    return { DesignTokens::primary(), DesignTokens::withOpacity(DesignTokens::secondary(), 0.06),
        DesignTokens::border() };
}
