// The shared pieces of the readable e-invoice view.
#include "einvoice_reading/views/EInvoiceViewParts.h"

#include "ui/views/DesignTokens.h"
#include "ui/views/StyledLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>

#include <QVBoxLayout>
#include <algorithm>

namespace EInvoiceViewParts {

namespace {

// A hairline in the secondary colour, drawn rather than styled so that every platform style shows it.
class Hairline : public QWidget
{
public:
    Hairline()
    {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), DesignTokens::withOpacity(DesignTokens::secondary(), 0.3));
    }
};

// A wrapping text that asks for the width of its longest line, so that a layout gives it that room
// while it has it and wraps the text only once it is narrower (a plain wrapping label asks for a
// guessed narrow width and wraps short texts early).
class FittingLabel : public StyledLabel
{
public:
    using StyledLabel::StyledLabel;

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        int widest = 0;
        for (const QString& line : text().split(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        const QMargins margins = contentsMargins();
        const int width = widest + margins.left() + margins.right() + 2 * margin() + 1;
        return { width, heightForWidth(width) };
    }
};

} // namespace

StyledLabel* text(const QString& value, const FontSpec& font, const QColor& color, TextOptions options)
{
    StyledLabel* label = options.wraps ? new FittingLabel(value, font, color) : new StyledLabel(value, font, color);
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
    layout->addWidget(new Hairline);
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
    // The value takes the room the label leaves and wraps only when that room is used up.
    name->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    shown->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    layout->addWidget(name, 0, Qt::AlignTop);
    layout->addWidget(shown, 1, Qt::AlignTop);
    return holder;
}

} // namespace EInvoiceViewParts
