// The inactive delivery note row with its hint.
#include "quotes/views/DeliveryNoteHintRow.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Builds a static row from a symbol, a fixed title and the given hint, all in the secondary colour
// so that it reads as inactive. It is a plain QWidget and handles no clicks. The hint label is the
// only part kept, since hintText() reads the text back from it.
DeliveryNoteHintRow::DeliveryNoteHintRow(const QString& hint, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(12);
    auto* icon = new SymbolView(QStringLiteral("shippingbox"), { TextStyle::Body }, DesignTokens::secondary());
    icon->setColumnWidth(32);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString title = LocalizedStrings::text(QStringLiteral("Lieferschein erstellen"));
    texts->addWidget(new StyledLabel(title, { TextStyle::Body, QFont::Medium }, DesignTokens::secondary()));
    m_hint = new StyledLabel(hint, { TextStyle::Subheadline }, DesignTokens::secondary());
    // The hint wraps instead of being shortened, so the whole reason stays readable in a narrow
    // card.
    m_hint->setWordWrap(true);
    texts->addWidget(m_hint);
    row->addLayout(texts, 1);
    // One element for screen readers.
    setAccessibleName(title + QStringLiteral(", ") + hint);
}

QString DeliveryNoteHintRow::hintText() const
{
    return m_hint->text();
}
