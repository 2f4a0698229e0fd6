// The pages of one PDF document drawn by poppler.
#include "settings/views/PDFPagesView.h"

#include "receipts/opening/PDFPageDrawing.h"
#include "store/LocalizedStrings.h"
#include "store/process/DrawingDeadline.h"
#include "ui/views/DesignTokens.h"

#include <poppler-qt6.h>

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// How far beyond the visible area pages are rendered ahead of scrolling.
constexpr int renderAhead = 400;

} // namespace

PDFPagesView::PDFPagesView(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    verticalScrollBar()->setSingleStep(24);
    // Interval zero runs the slot once control returns to the event loop, so several paints in a
    // row lead to one rendering pass, and no rendering is started from inside paintEvent.
    m_renderTimer.setSingleShot(true);
    m_renderTimer.setInterval(0);
    connect(&m_renderTimer, &QTimer::timeout, this, &PDFPagesView::renderMissingPages);
}

// The watchers are children of the view and go with it. Their background work captures the
// document and plain values, never the view, so it may still be running at this point.
PDFPagesView::~PDFPagesView() = default;

void PDFPagesView::setDocument(
    std::shared_ptr<Poppler::Document> document, std::optional<QList<PDFPreviewOpening::Page>> pages)
{
    if (document == m_document)
        return;
    // Everything below belongs to the old document and must be emptied before new pages arrive. A
    // page drawing under way is left running: takeDrawing drops its result by comparing documents,
    // and the new document's first page waits for it to end.
    m_document = std::move(document);
    m_cache.clear();
    m_notDrawnInTime.clear();
    m_notLaidOutInTime = false;
    m_waitingHighlight.reset();
    // A lookup of the old pages ends unseen; its result is dropped.
    if (QFutureWatcher<Layout>* old = std::exchange(m_layingOut, nullptr)) {
        old->disconnect(this);
        connect(old, &QFutureWatcherBase::finished, old, &QObject::deleteLater);
    }
    // Empties the layout and scrolls to the top, so that nothing is painted from the old page
    // sizes while the new lookup runs.
    takePages({});
    // The shown highlight belonged to the old pages.
    m_coordinator = PDFHighlightCoordinator();
    if (!m_document)
        return;
    // The hints are set before any background work starts on this document.
    m_document->setRenderHint(Poppler::Document::Antialiasing);
    m_document->setRenderHint(Poppler::Document::TextAntialiasing);
    m_document->setRenderHint(Poppler::Document::TextHinting);
    if (pages) {
        takePages(*pages);
        return;
    }
    // The signal is connected before the future is set, so that even a lookup that ends at once is
    // noticed.
    m_layingOut = new QFutureWatcher<Layout>(this);
    connect(m_layingOut, &QFutureWatcherBase::finished, this, &PDFPagesView::takeLayout);
    // The result carries its document along, which lets takeLayout tell whom the pages belong to.
    m_layingOut->setFuture(QtConcurrent::run([document = m_document] {
        return Layout { PDFPreviewOpening::pages(
                            *document, DrawingDeadline::startingNow(PDFPreviewOpening::processorMilliseconds)),
            document };
    }));
    viewport()->update();
}

void PDFPagesView::takeLayout()
{
    // The member must be null before setHighlight is called below, or the waiting highlight would
    // only be put back to wait. The watcher is sending the signal being handled, hence deleteLater
    // instead of a direct delete.
    QFutureWatcher<Layout>* watcher = std::exchange(m_layingOut, nullptr);
    watcher->deleteLater();
    const Layout layout = watcher->result();
    if (layout.document != m_document)
        return;
    // An absent list means the time limit was passed; an empty list is a valid result. Without a
    // list the view is laid out with no pages, and the waiting highlight is discarded.
    m_notLaidOutInTime = !layout.pages;
    takePages(layout.pages.value_or(QList<PDFPreviewOpening::Page>()));
    if (const std::optional<PDFHighlight> highlight = std::exchange(m_waitingHighlight, std::nullopt);
        highlight && layout.pages)
        setHighlight(highlight);
}

void PDFPagesView::takePages(const QList<PDFPreviewOpening::Page>& pages)
{
    m_pageSizes.clear();
    m_rotations.clear();
    // The widest page is settled before relayout, because scale() divides by it.
    m_widestPage = 0;
    for (const PDFPreviewOpening::Page& page : pages) {
        m_pageSizes.append(page.size);
        m_rotations.append(page.rotation);
        m_widestPage = std::max(m_widestPage, page.size.width());
    }
    relayout();
    verticalScrollBar()->setValue(0);
    viewport()->update();
}

void PDFPagesView::setHighlight(const std::optional<PDFHighlight>& highlight)
{
    // Without page sizes there is nothing to place a highlight on. A later call replaces the
    // waiting one, and an empty highlight clears it.
    if (m_layingOut) {
        m_waitingHighlight = highlight;
        return;
    }
    const auto lookup = [this](int page) -> std::optional<PDFHighlightCoordinator::PageGeometry> {
        if (page < 0 || page >= m_pageSizes.size())
            return std::nullopt;
        const int rotation = m_rotations.at(page);
        // Stored sizes are as displayed, so a quarter turn is undone here: a page shown 842 by 595
        // with rotation 90 has a crop box of 595 by 842.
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
    // The wheel and the keys pass unchecked products, so the limits are kept here. At a limit the
    // value equals the present zoom and the next check ends the call.
    zoom = std::clamp(zoom, minimumZoom, maximumZoom);
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    // The point at the middle of the view stays where it is.
    const double oldScale = scale();
    const double middle = verticalScrollBar()->value() + viewport()->height() / 2.0;
    m_zoom = zoom;
    relayout();
    // Must follow relayout, as the scroll bar cuts the value to its range. With a view 600 high
    // scrolled to 400 the middle is 700; zooming from 1 to 1.25 moves it to 875, so the new value
    // is 575.
    if (oldScale > 0)
        verticalScrollBar()->setValue(int(middle * scale() / oldScale - viewport()->height() / 2.0));
    viewport()->update();
}

double PDFPagesView::scale() const
{
    if (m_widestPage <= 0)
        return 1;
    // The floor of 100 keeps the scale positive in a very narrow view. A view 932 wide leaves 900
    // between the margins; with a widest page of 600 points that gives 1.5, and 3 at zoom 2.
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
    // Pages are centred in the view or in the content, whichever is wider. In a view 932 wide, a
    // page 450 wide at zoom 0.5 starts at 241.
    const double contentWidth = std::max<double>(viewport()->width(), m_widestPage * s + 2 * outerMargin);
    return { (contentWidth - size.width()) / 2, top, size.width(), size.height() };
}

void PDFPagesView::relayout()
{
    const double s = scale();
    double height = outerMargin;
    for (const QSizeF& size : m_pageSizes)
        height += size.height() * s + pageGap;
    // The loop also adds a gap after the last page, which is swapped for the margin here. Two
    // pages 300 high at scale 1 give 16 + 312 + 312 + 4 = 644.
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
    // Scrolled to 1000 in a view 600 high, pages touching 600 to 2000 count. The same list decides
    // what is painted, what is rendered and what stays in the cache.
    const double top = verticalScrollBar()->value() - renderAhead;
    const double bottom = verticalScrollBar()->value() + viewport()->height() + renderAhead;
    for (int i = 0; i < m_pageSizes.size(); ++i) {
        const QRectF rect = pageRect(i);
        if (rect.bottom() >= top && rect.top() <= bottom)
            pages.append(i);
        // Page tops only increase, so no later page can reach the area.
        if (rect.top() > bottom)
            break;
    }
    return pages;
}

QImage PDFPagesView::renderedPage(int page) const
{
    const auto it = m_cache.constFind(page);
    // An image of another zoom step counts as not drawn here, although paintEvent still shows it
    // stretched.
    if (it == m_cache.cend() || !qFuzzyCompare(it->scale, scale()))
        return {};
    return it->image;
}

void PDFPagesView::renderMissingPages()
{
    const double s = scale();
    const QList<int> pages = visiblePages();
    // Pages far out of sight give their memory back.
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (!pages.contains(it.key()))
            it = m_cache.erase(it);
        else
            ++it;
    }
    // The drawing under way asks for the next page when it ends.
    if (m_drawing || !m_document)
        return;
    // At most one drawing is started per call; takeDrawing calls again for the next page, until
    // each page in the list is sharp or has failed.
    for (int page : pages) {
        const auto it = m_cache.constFind(page);
        if (m_notDrawnInTime.contains(page) || (it != m_cache.cend() && qFuzzyCompare(it->scale, s)))
            continue;
        // Read here because the background work must not touch the widget.
        const double ratio = devicePixelRatioF();
        m_drawing = new QFutureWatcher<Drawing>(this);
        connect(m_drawing, &QFutureWatcherBase::finished, this, &PDFPagesView::takeDrawing);
        m_drawing->setFuture(QtConcurrent::run([document = m_document, page, s, ratio] {
            Drawing drawing { std::nullopt, page, s, document };
            // Finding the page in the tree is part of its drawing's time.
            const QVariant deadline = DrawingDeadline::startingNow(PDFPageDrawing::processorMilliseconds);
            if (const std::unique_ptr<Poppler::Page> popplerPage = document->page(page)) {
                // A point is 1/72 inch, so scale 1.5 on a screen with ratio 2 asks for 216 dots
                // per inch: a page 600 points wide becomes 1800 pixels, shown 900 wide.
                drawing.image = PDFPageDrawing::drawWithinLimit(*popplerPage, 72.0 * s * ratio, deadline);
                if (drawing.image)
                    drawing.image->setDevicePixelRatio(ratio);
            }
            return drawing;
        }));
        return;
    }
}

void PDFPagesView::takeDrawing()
{
    // Cleared first, or renderMissingPages below would take a drawing to be under way and start
    // nothing.
    QFutureWatcher<Drawing>* watcher = std::exchange(m_drawing, nullptr);
    watcher->deleteLater();
    const Drawing drawing = watcher->result();
    // A drawing of a document shown no longer is dropped; one of an older zoom step stands in until
    // the sharp one is drawn.
    if (drawing.document == m_document) {
        // No image means the limit was passed or the page was not found. Remembering the page
        // keeps renderMissingPages from starting it again without end.
        if (drawing.image)
            m_cache.insert(drawing.page, CachedPage { *drawing.image, drawing.scale });
        else
            m_notDrawnInTime.insert(drawing.page);
    }
    // Needed for a dropped result too, since the pages of the new document were waiting for it. It
    // also evicts the image just stored if its page has scrolled away meanwhile.
    renderMissingPages();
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
    // Rotation can swap which corner comes out left or top, so the two are put in order before the
    // fractions are scaled to the page's frame.
    const QRectF unit = QRectF(a, b).normalized();
    return { frame.x() + unit.x() * frame.width(), frame.y() + unit.y() * frame.height(),
        unit.width() * frame.width(), unit.height() * frame.height() };
}

void PDFPagesView::scrollToTarget(const PDFHighlightCoordinator::ScrollTarget& target)
{
    const QRectF rect = displayedRect(target.page, target.rect);
    QScrollBar* vertical = verticalScrollBar();
    // Scrolls only as far as needed, and not at all when the area is already in sight. Below the
    // view, an area taller than it is shown from its top: from 1000 to 1800 in a view 600 high,
    // the smaller of 1000 and 1200 wins.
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
    if (m_notLaidOutInTime) {
        painter.setPen(DesignTokens::secondary());
        painter.drawText(viewport()->rect().adjusted(32, 32, -32, -32), Qt::AlignCenter | Qt::TextWordWrap,
            LocalizedStrings::text(QStringLiteral("pdf.pages.notLaidOutInTime")));
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // From here on everything is painted in content coordinates, the ones pageRect and
    // displayedRect return.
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
        } else if (m_notDrawnInTime.contains(page)) {
            // At the page's top, where it is seen also on a page taller than the window.
            const QRectF band(frame.left() + 24, frame.top() + 24, std::max(0.0, frame.width() - 48),
                std::clamp(frame.height() - 48, 0.0, 120.0));
            painter.setPen(DesignTokens::blend(Qt::white, Qt::black, 0.6));
            painter.drawText(band, Qt::AlignCenter | Qt::TextWordWrap,
                LocalizedStrings::text(QStringLiteral("pdf.pages.notDrawnInTime")));
        } else {
            missing = true;
        }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor orange = DesignTokens::orange();
    // Drawn after all pages, so that no page covers a mark. The marks follow the present scale at
    // once, even over a stretched image.
    for (const PDFHighlightCoordinator::Annotation& annotation : m_coordinator.annotations()) {
        const QRectF rect = displayedRect(annotation.page, annotation.rect);
        painter.setPen(QPen(orange, 2));
        painter.setBrush(DesignTokens::withOpacity(DesignTokens::yellow(), 0.28));
        painter.drawRect(rect);
    }
    // Pages that failed without an image do not count as missing, so they do not keep the timer
    // going.
    if (missing && !m_renderTimer.isActive())
        m_renderTimer.start();
}

void PDFPagesView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The fitted scale follows the width, so cached images may be outdated now; the next paint
    // notices and has them drawn again.
    relayout();
}

void PDFPagesView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // One notch of a usual wheel is 120 and zooms by 1.1; finer devices send parts of it, so
        // 60 zooms by about 1.05.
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
        // On many keyboards plus shares its key with equal, so the shortcut also works without
        // Shift.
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
    // The whole view is repainted because paintEvent is what finds pages newly in sight and asks
    // for their rendering.
    viewport()->update();
}
