// Note boxes and preview chips of the document defaults screen.
#include "settings/defaults/views/InvoiceDefaultsParts.h"

#include "company/views/FormPieces.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/RoundedBox.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QHBoxLayout>

namespace InvoiceDefaultsParts {

// Decodes the key as UTF-8, so a literal with umlauts matches the QString keys used elsewhere.
QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// The box comes back without a parent, so the caller has to place it in a layout; the symbol and
// label belong to the box through its row. Only the fill takes the opacity, the symbol keeps the
// colour as passed in.
NoteBox noteBox(const QString& symbol, const QColor& color, double opacity, const QString& text)
{
    auto* box = new RoundedBox(8);
    box->setFill(DesignTokens::withOpacity(color, opacity));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    // Aligned to the top so the symbol stays beside the first line when the label wraps.
    row->addWidget(new SymbolView(symbol, { TextStyle::Subheadline }, color), 0, Qt::AlignTop);
    auto* label = FormPieces::wrapped(new StyledLabel(text, { TextStyle::Caption }, DesignTokens::secondary()));
    row->addWidget(label, 1);
    return { box, label };
}

PreviewChip previewChip()
{
    auto* box = new RoundedBox(6);
    box->setObjectName(QStringLiteral("previewChip"));
    box->setFill(DesignTokens::withOpacity(DesignTokens::accent(), 0.08));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(6);
    row->addWidget(new StyledLabel(LocalizedStrings::text(QStringLiteral("Vorschau")) + QLatin1Char(':'),
        { TextStyle::Subheadline }, DesignTokens::secondary()));
    // Starts empty; the caller writes the sample number through the returned pointer.
    auto* value = new StyledLabel(QString(), FontSpec(TextStyle::Subheadline, std::nullopt, false, true),
        DesignTokens::primary());
    value->setObjectName(QStringLiteral("previewValue"));
    row->addWidget(value);
    // Maximum makes the size hint the upper limit, so the chip hugs its text instead of filling
    // the row.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return { box, value };
}

} // namespace InvoiceDefaultsParts
