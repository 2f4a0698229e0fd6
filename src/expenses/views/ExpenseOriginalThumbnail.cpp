// The original thumbnail.
#include "expenses/views/ExpenseOriginalThumbnail.h"

#include "receipts/ExpenseOriginalRendering.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ScaledFont.h"
#include "ui/views/SymbolIcon.h"

#include <QFutureWatcher>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent/QtConcurrent>

using LocalizedStrings::text;

// Draws an original's first page, or a placeholder, entirely in paintEvent(), without child
// widgets. load() resets m_image and m_failed and has a worker read and render the bytes; the
// finished handler stores the picture and asks for a repaint. What is painted follows from the
// source, m_image and m_failed: XML first, then a picture, then failure, and otherwise the loading
// dots. m_generation ties a result to the load that asked for it.
ExpenseOriginalThumbnail::ExpenseOriginalThumbnail(const ExpenseOriginalSource& source, int height, QWidget* parent)
    : QWidget(parent)
    , m_source(source)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    load();
}

QSize ExpenseOriginalThumbnail::sizeHint() const
{
    // The width is only a preference, as the policy lets the widget expand; the height is the
    // fixed one.
    return { 200, height() };
}

void ExpenseOriginalThumbnail::setSource(const ExpenseOriginalSource& source)
{
    m_source = source;
    load();
}

void ExpenseOriginalThumbnail::load()
{
    const QString key = m_source.id();
    if (m_loadedKey == key)
        return;
    const quint64 generation = ++m_generation;
    // A null image without a failure means "loading", both for isLoading() and for paintEvent().
    m_image = QImage();
    m_failed = false;
    update();
    // An XML e-invoice has no page: its placeholder needs no bytes.
    if (m_source.isXML())
        return;
    // Copied for the worker, which must not read m_source while setSource() can replace it.
    const ExpenseOriginalSource::BytesReader readBytes = m_source.bytesReader();
    const std::optional<QString> contentType = m_source.contentType();
    auto* watcher = new QFutureWatcher<std::optional<QImage>>(this);
    connect(watcher, &QFutureWatcher<std::optional<QImage>>::finished, this, [this, watcher, generation, key] {
        watcher->deleteLater();
        if (generation != m_generation)
            return;
        const std::optional<QImage> image = watcher->result();
        // No value leaves the key unset, so giving the same original again starts another try. A
        // value holding a null image does record the key, yet counts as failed below.
        if (image)
            m_loadedKey = key;
        m_image = image.value_or(QImage());
        m_failed = m_image.isNull();
        update();
    });
    watcher->setFuture(QtConcurrent::run([readBytes, contentType]() -> std::optional<QImage> {
        const std::optional<QByteArray> bytes = readBytes();
        if (!bytes)
            return std::nullopt;
        return ExpenseOriginalRendering::thumbnailImage(*bytes, contentType, ExpenseOriginalRendering::thumbnailPixels);
    }));
}

void ExpenseOriginalThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    // Paints a symbol with lines of text below it, centred as one block. Heights are summed first
    // to find the top: a symbol of 30 with lines of 16 and 12 makes 30 + 8 + 16 + 8 + 12 = 74, so
    // drawing starts 37 above the centre. The gap of 8 must be the same in both loops or the block
    // sits off centre.
    const auto centredTexts = [&](const QString& symbol, const QColor& symbolColor,
                                  const QList<std::pair<QString, FontSpec>>& lines, const QColor& textColor) {
        const QFont symbolFont = ScaledFont::font(FontSpec(TextStyle::LargeTitle));
        const double symbolSize = SymbolIcon::edge(symbolFont);
        double total = symbolSize;
        for (const auto& line : lines)
            total += 8 + QFontMetricsF(ScaledFont::font(line.second)).height();
        double y = area.center().y() - total / 2;
        SymbolIcon::paint(painter, QRectF(area.center().x() - symbolSize / 2, y, symbolSize, symbolSize), symbol,
            symbolFont, symbolColor);
        y += symbolSize;
        for (const auto& line : lines) {
            const QFont font = ScaledFont::font(line.second);
            painter.setFont(font);
            painter.setPen(textColor);
            const double lineHeight = QFontMetricsF(font).height();
            y += 8;
            painter.drawText(QRectF(area.left() + 8, y, area.width() - 16, lineHeight), Qt::AlignCenter, line.first);
            y += lineHeight;
        }
    };
    if (m_source.isXML()) {
        QPainterPath background;
        background.addRoundedRect(area.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(background, DesignTokens::withOpacity(DesignTokens::accent(), 0.05));
        centredTexts(QStringLiteral("doc.text.magnifyingglass"), DesignTokens::accent(),
            { { text("expense.original.eInvoiceXML"), FontSpec(TextStyle::Subheadline, QFont::Medium) },
                { text("expense.original.eInvoiceXML.hint"), FontSpec(TextStyle::Caption) } },
            DesignTokens::secondary());
        return;
    }
    if (!m_image.isNull()) {
        // Four pixels stay free on each side, which leaves room for the shadow. In an area of 200
        // x 120, a picture of 900 x 1200 is fitted into 192 x 112 and becomes 84 x 112. Pictures
        // smaller than the area are enlarged.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(area.size() - QSizeF(8, 8), Qt::KeepAspectRatio);
        const QRectF target(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2,
            fitted.width(), fitted.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(DesignTokens::withOpacity(QColor(Qt::black), 0.12));
        // The shadow is painted before the picture, which then covers all but its rim: one pixel
        // left and right, two below, none above.
        painter.drawRoundedRect(target.translated(0, 1).adjusted(-1, -1, 1, 1), 6, 6);
        QPainterPath clip;
        clip.addRoundedRect(target, 6, 6);
        // The rounded clip must end with the picture; otherwise it would also apply to the badge
        // drawn afterwards.
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(target, m_image);
        painter.restore();
        if (m_source.carriesEInvoice()) {
            const QFont font = ScaledFont::font(FontSpec(TextStyle::Caption2, QFont::DemiBold));
            const QString label = text("E-Rechnung");
            const QFontMetricsF metrics(font);
            const double iconSize = SymbolIcon::edge(font);
            // Padding 7, icon, gap 4, text, padding 7: an icon of 12 and a text of 60 give a width
            // of 90. The icon and label positions below repeat these numbers and have to change
            // with them.
            const QRectF capsule(target.left() + 6, target.top() + 6,
                7 + iconSize + 4 + metrics.horizontalAdvance(label) + 7, metrics.height() + 6);
            painter.setPen(Qt::NoPen);
            painter.setBrush(DesignTokens::withOpacity(QColor(Qt::white), 0.85));
            painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
            SymbolIcon::paint(painter, QRectF(capsule.left() + 7, capsule.top() + 3, iconSize, iconSize),
                QStringLiteral("checkmark.seal.fill"), font, DesignTokens::accent());
            painter.setFont(font);
            painter.setPen(DesignTokens::accent());
            painter.drawText(capsule.adjusted(7 + iconSize + 4, 0, -7, 0), Qt::AlignVCenter | Qt::AlignLeft, label);
        }
        return;
    }
    if (m_failed) {
        centredTexts(QStringLiteral("doc"), DesignTokens::secondary(),
            { { text("Keine Vorschau"), FontSpec(TextStyle::Subheadline) } }, DesignTokens::secondary());
        return;
    }
    // Loading: three dots stand in for the spinner of a drawn-only widget.
    painter.setPen(Qt::NoPen);
    painter.setBrush(DesignTokens::secondary());
    // The dots sit 10 pixels apart around the centre and do not move; the finished handler's
    // update() replaces them.
    for (int i = -1; i <= 1; ++i)
        painter.drawEllipse(area.center() + QPointF(i * 10, 0), 2.5, 2.5);
}
