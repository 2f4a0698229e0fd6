// The trailing chevron of a list row.
#include "ui/views/DocumentRowChevron.h"

#include "ui/views/DesignTokens.h"

DocumentRowChevron::DocumentRowChevron(QWidget* parent)
    : SymbolView(
        QStringLiteral("chevron.right"), { TextStyle::Subheadline, QFont::DemiBold }, DesignTokens::tertiary(), parent)
{
    // Decoration only: assistive technologies pass over it.
    setAccessibleName(QString());
    setFocusPolicy(Qt::NoFocus);
}
