// The original capsule.
#include "expenses/views/ExpenseOriginalBadge.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"

// Only the symbol follows the lock state. Text, accent colour and metrics are fixed, and m_locked
// keeps the value given here for isLocked().
ExpenseOriginalBadge::ExpenseOriginalBadge(bool isLocked, QWidget* parent)
    : ExpenseCapsule(LocalizedStrings::text(QStringLiteral("Original")),
        isLocked ? QStringLiteral("lock.fill") : QStringLiteral("doc.badge.checkmark"), DesignTokens::accent(),
        Look { FontSpec(TextStyle::Caption, QFont::DemiBold), 8, 4, 0.12 }, parent)
    , m_locked(isLocked)
{ }
