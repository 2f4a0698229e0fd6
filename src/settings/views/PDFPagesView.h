// The pages of one PDF document, drawn by poppler one below the other and fitted to the view's
// width; pages are rendered when they come into sight and again at every zoom step, so they stay
// sharp. Pages are drawn one at a time off the interface thread within a limit on the drawing: a
// received page of a flood of drawing operators says so in its place instead of freezing the
// window. Marked areas of a highlight are drawn over their pages.
#pragma once

#include "settings/PDFHighlight.h"
#include "settings/PDFHighlightCoordinator.h"

#include <QAbstractScrollArea>
#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSizeF>
#include <QTimer>

#include <memory>
#include <optional>

namespace Poppler {
class Document;
}

class PDFPagesView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int pageGap = 12;
    static constexpr int outerMargin = 16;
    static constexpr double minimumZoom = 0.5;
    static constexpr double maximumZoom = 4;

    explicit PDFPagesView(QWidget* parent = nullptr);
    ~PDFPagesView() override;

    // ---- Document and highlight -----------------------------------------------------------------
    // A different document object replaces the shown one; the same object changes nothing.
    void setDocument(std::shared_ptr<Poppler::Document> document);
    const std::shared_ptr<Poppler::Document>& document() const { return m_document; }
    void setHighlight(const std::optional<PDFHighlight>& highlight);
    const PDFHighlightCoordinator& coordinator() const { return m_coordinator; }

    // ---- Zoom -----------------------------------------------------------------------------------
    // 1 fits the widest page to the view.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Points to device-independent pixels at the present width and zoom.
    double scale() const;
    // Where a page stands in the scrolled content, in device-independent pixels.
    QRectF pageRect(int page) const;
    // The drawn image of a page at the present scale; null while it is still being drawn or when it
    // could not be drawn in time.
    QImage renderedPage(int page) const;
    // Whether drawing the page took longer than it may; it is not tried again for this document.
    bool pageNotDrawnInTime(int page) const { return m_notDrawnInTime.contains(page); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct CachedPage
    {
        QImage image;
        double scale = 0;
    };

    struct Drawing
    {
        std::optional<QImage> image;
        int page = 0;
        double scale = 0;
        std::shared_ptr<Poppler::Document> document;
    };

    void relayout();
    QList<int> visiblePages() const;
    void renderMissingPages();
    void takeDrawing();
    void scrollToTarget(const PDFHighlightCoordinator::ScrollTarget& target);
    QRectF displayedRect(int page, const QRectF& pageSpaceRect) const;

    std::shared_ptr<Poppler::Document> m_document;
    // Page sizes as displayed, in points.
    QList<QSizeF> m_pageSizes;
    QList<int> m_rotations;
    double m_widestPage = 0;
    double m_zoom = 1;
    QHash<int, CachedPage> m_cache;
    QSet<int> m_notDrawnInTime;
    QTimer m_renderTimer;
    // The one page being drawn; the drawing keeps its document alive.
    QFutureWatcher<Drawing>* m_drawing = nullptr;
    PDFHighlightCoordinator m_coordinator;
};
