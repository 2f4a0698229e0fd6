// The shared pieces of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceViewParts.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace EInvoiceViewParts {

StyledLabel* text(const QString& value, const FontSpec& font, const QColor& color, TextOptions options)
{
    auto* label = new StyledLabel(value, font, color);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(options.wraps);
    label->setAlignment(options.alignment);
    if (options.selectable) {
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setCursor(Qt::IBeamCursor);
    }
    return label;
}

QWidget* divider(int margin)
{
    auto* holder = new QWidget;
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, margin, 0, margin);
    auto* line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, DesignTokens::withOpacity(DesignTokens::secondary(), 0.25));
    line->setPalette(palette);
    layout->addWidget(line);
    return holder;
}

QVBoxLayout* column(QWidget* owner, int spacing)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QHBoxLayout* row(QWidget* owner, int spacing)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QWidget* detailRow(const QString& label, const QString& value)
{
    auto* holder = new QWidget;
    QHBoxLayout* layout = row(holder, 8);
    StyledLabel* name = text(label, { TextStyle::Caption }, DesignTokens::secondary(), { .wraps = true });
    StyledLabel* shown = text(value, { TextStyle::Caption, std::nullopt, true }, DesignTokens::primary(),
        { .selectable = true, .wraps = true, .alignment = Qt::AlignTrailing | Qt::AlignTop });
    layout->addWidget(name, 0, Qt::AlignTop);
    layout->addStretch(1);
    layout->addWidget(shown, 0, Qt::AlignTop);
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return holder;
}

} // namespace EInvoiceViewParts
