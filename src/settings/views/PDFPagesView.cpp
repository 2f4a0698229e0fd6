// The pages of one PDF document drawn by poppler.
#include "settings/views/PDFPagesView.h"

#include "ui/views/DesignTokens.h"

#include <poppler-qt6.h>

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// How far beyond the visible area pages are rendered ahead of scrolling.
constexpr int renderAhead = 400;

int rotationOf(Poppler::Page::Orientation orientation)
{
    switch (orientation) {
    case Poppler::Page::Landscape:
        return 90;
    case Poppler::Page::UpsideDown:
        return 180;
    case Poppler::Page::Seascape:
        return 270;
    case Poppler::Page::Portrait:
        break;
    }
    return 0;
}

} // namespace

PDFPagesView::PDFPagesView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(24);
    m_renderTimer.setSingleShot(true);
    m_renderTimer.setInterval(0);
    connect(&m_renderTimer, &QTimer::timeout, this, &PDFPagesView::renderMissingPages);
}

PDFPagesView::~PDFPagesView() = default;

void PDFPagesView::setDocument(std::shared_ptr<Poppler::Document> document)
{
    if (document == m_document)
        return;
    m_document = std::move(document);
    m_cache.clear();
    m_pageSizes.clear();
    m_rotations.clear();
    m_widestPage = 0;
    // The shown highlight belonged to the old pages.
    m_coordinator = PDFHighlightCoordinator();
    if (m_document) {
        m_document->setRenderHint(Poppler::Document::Antialiasing);
        m_document->setRenderHint(Poppler::Document::TextAntialiasing);
        m_document->setRenderHint(Poppler::Document::TextHinting);
        for (int i = 0; i < m_document->numPages(); ++i) {
            const std::unique_ptr<Poppler::Page> page = m_document->page(i);
            const QSizeF size = page ? page->pageSizeF() : QSizeF(595.28, 841.89);
            m_pageSizes.append(size);
            m_rotations.append(page ? rotationOf(page->orientation()) : 0);
            m_widestPage = std::max(m_widestPage, size.width());
        }
    }
    relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void PDFPagesView::setHighlight(const std::optional<PDFHighlight>& highlight)
{
    const auto lookup = [this](int page) -> std::optional<PDFHighlightCoordinator::PageGeometry> {
        if (page < 0 || page >= m_pageSizes.size())
            return std::nullopt;
        const int rotation = m_rotations.at(page);
        QSizeF size = m_pageSizes.at(page);
        // The crop box lies unrotated in page space.
        if (rotation == 90 || rotation == 270)
            size.transpose();
        return PDFHighlightCoordinator::PageGeometry { QRectF(QPointF(0, 0), size), rotation };
    };
    const std::optional<PDFHighlightCoordinator::ScrollTarget> target = m_coordinator.apply(
        highlight, m_document ? PDFHighlightCoordinator::PageLookup(lookup) : PDFHighlightCoordinator::PageLookup());
    if (target)
        scrollToTarget(*target);
    viewport()->update();
}

void PDFPagesView::setZoom(double zoom)
{
    zoom = std::clamp(zoom, minimumZoom, maximumZoom);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // The point at the middle of the view stays where it is.
    const double oldScale = scale();
    const double middle = verticalScrollBar()->value() + viewport()->height() / 2.0;
    m_zoom = zoom;
    relayout();
    if (oldScale > 0)
        verticalScrollBar()->setValue(int(middle * scale() / oldScale - viewport()->height() / 2.0));
    viewport()->update();
}

double PDFPagesView::scale() const
{
    if (m_widestPage <= 0)
        return 1;
    const double available = std::max(100, viewport()->width() - 2 * outerMargin);
    return available / m_widestPage * m_zoom;
}

QRectF PDFPagesView::pageRect(int page) const
{
    const double s = scale();
    double top = outerMargin;
    for (int i = 0; i < page && i < m_pageSizes.size(); ++i)
        top += m_pageSizes.at(i).height() * s + pageGap;
    if (page < 0 || page >= m_pageSizes.size())
        return {};
    const QSizeF size = m_pageSizes.at(page) * s;
    const double contentWidth = std::max<double>(viewport()->width(), m_widestPage * s + 2 * outerMargin);
    return { (contentWidth - size.width()) / 2, top, size.width(), size.height() };
}

void PDFPagesView::relayout()
{
    const double s = scale();
    double height = outerMargin;
    for (const QSizeF& size : m_pageSizes)
        height += size.height() * s + pageGap;
    height += outerMargin - pageGap;
    const double width = m_widestPage * s + 2 * outerMargin;
    // A page fitted to the width comes out a rounding error over it, which must not make a scroll range.
    const auto pixels = [](double length) { return int(std::ceil(length - 1e-6)); };
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, pixels(height) - viewport()->height()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, pixels(width) - viewport()->width()));
}

QList<int> PDFPagesView::visiblePages() const
{
    QList<int> pages;
    const double top = verticalScrollBar()->value() - renderAhead;
    const double bottom = verticalScrollBar()->value() + viewport()->height() + renderAhead;
    for (int i = 0; i < m_pageSizes.size(); ++i) {
        const QRectF rect = pageRect(i);
        if (rect.bottom() >= top && rect.top() <= bottom)
            pages.append(i);
        if (rect.top() > bottom)
            break;
    }
    return pages;
}

QImage PDFPagesView::render(int page, double s) const
{
    if (!m_document)
        return {};
    const std::unique_ptr<Poppler::Page> popplerPage = m_document->page(page);
    if (!popplerPage)
        return {};
    const double ratio = devicePixelRatioF();
    const double dpi = 72.0 * s * ratio;
    QImage image = popplerPage->renderToImage(dpi, dpi);
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage PDFPagesView::renderedPage(int page)
{
    const double s = scale();
    auto it = m_cache.find(page);
    if (it == m_cache.end() || !qFuzzyCompare(it->scale, s))
        it = m_cache.insert(page, CachedPage { render(page, s), s });
    return it->image;
}

void PDFPagesView::renderMissingPages()
{
    const double s = scale();
    const QList<int> pages = visiblePages();
    for (int page : pages) {
        const auto it = m_cache.constFind(page);
        if (it == m_cache.cend() || !qFuzzyCompare(it->scale, s))
            m_cache.insert(page, CachedPage { render(page, s), s });
    }
    // Pages far out of sight give their memory back.
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (!pages.contains(it.key()))
            it = m_cache.erase(it);
        else
            ++it;
    }
    viewport()->update();
}

QRectF PDFPagesView::displayedRect(int page, const QRectF& pageSpaceRect) const
{
    const int rotation = m_rotations.value(page);
    QSizeF size = m_pageSizes.value(page);
    if (rotation == 90 || rotation == 270)
        size.transpose();
    const QRectF cropBox(QPointF(0, 0), size);
    const QPointF a = PDFHighlightCoordinator::unitPoint(pageSpaceRect.topLeft(), cropBox, rotation);
    const QPointF b = PDFHighlightCoordinator::unitPoint(pageSpaceRect.bottomRight(), cropBox, rotation);
    const QRectF frame = pageRect(page);
    const QRectF unit = QRectF(a, b).normalized();
    return { frame.x() + unit.x() * frame.width(), frame.y() + unit.y() * frame.height(),
        unit.width() * frame.width(), unit.height() * frame.height() };
}

void PDFPagesView::scrollToTarget(const PDFHighlightCoordinator::ScrollTarget& target)
{
    const QRectF rect = displayedRect(target.page, target.rect);
    QScrollBar* vertical = verticalScrollBar();
    if (rect.top() < vertical->value())
        vertical->setValue(int(rect.top()));
    else if (rect.bottom() > vertical->value() + viewport()->height())
        vertical->setValue(int(std::min(rect.top(), rect.bottom() - viewport()->height())));
    QScrollBar* horizontal = horizontalScrollBar();
    if (rect.left() < horizontal->value())
        horizontal->setValue(int(rect.left()));
    else if (rect.right() > horizontal->value() + viewport()->width())
        horizontal->setValue(int(rect.right() - viewport()->width()));
}

void PDFPagesView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    // Pages stand on a grey desk so that their edges show.
    const QPalette& colors = palette();
    painter.fillRect(viewport()->rect(),
        DesignTokens::blend(colors.color(QPalette::Window), colors.color(QPalette::WindowText), 0.12));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const double s = scale();
    bool missing = false;
    for (int page : visiblePages()) {
        const QRectF frame = pageRect(page);
        painter.fillRect(frame.translated(0, 1.5), DesignTokens::withOpacity(Qt::black, 0.12));
        painter.fillRect(frame, Qt::white);
        const auto it = m_cache.constFind(page);
        if (it != m_cache.cend() && !it->image.isNull()) {
            // A page of an older zoom step stands in, stretched, until its sharp image is ready.
            painter.drawImage(frame, it->image);
            missing = missing || !qFuzzyCompare(it->scale, s);
        } else {
            missing = true;
        }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor orange = DesignTokens::orange();
    for (const PDFHighlightCoordinator::Annotation& annotation : m_coordinator.annotations()) {
        const QRectF rect = displayedRect(annotation.page, annotation.rect);
        painter.setPen(QPen(orange, 2));
        painter.setBrush(DesignTokens::withOpacity(DesignTokens::yellow(), 0.28));
        painter.drawRect(rect);
    }
    if (missing && !m_renderTimer.isActive())
        m_renderTimer.start();
}

void PDFPagesView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void PDFPagesView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        const double steps = event->angleDelta().y() / 120.0;
        setZoom(m_zoom * std::pow(1.1, steps));
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PDFPagesView::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            setZoom(m_zoom * 1.25);
            return;
        case Qt::Key_Minus:
            setZoom(m_zoom / 1.25);
            return;
        case Qt::Key_0:
            setZoom(1);
            return;
        default:
            break;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PDFPagesView::scrollContentsBy(int, int)
{
    viewport()->update();
}
