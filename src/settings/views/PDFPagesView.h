// The pages of one PDF document, drawn by poppler one below the other and fitted to the view's
// width; pages are rendered when they come into sight and again at every zoom step, so they stay
// sharp. Nothing of poppler's runs on the interface thread: the pages are looked up for their sizes
// beside it within a limit on the processor time (a page tree too deep or too large to be laid out
// in it says so in the view), and drawn one at a time within a limit that counts the page's lookup
// too, so that a received page of a flood of drawing operators says so in its place instead of
// freezing the window. Marked areas of a highlight are drawn over their pages.
#pragma once

#include "receipts/opening/PDFPreviewOpening.h"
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
    // A different document object replaces the shown one; the same object changes nothing. Its
    // pages are laid out from `pages` where the opening looked them up already, else looked up
    // beside the interface; a highlight set meanwhile is shown once they are.
    void setDocument(std::shared_ptr<Poppler::Document> document,
        std::optional<QList<PDFPreviewOpening::Page>> pages = std::nullopt);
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
    // While the pages of the document are looked up; after, whether that took longer than it may
    // (the view then says so and draws no page).
    bool isLayingOut() const { return m_layingOut != nullptr; }
    bool notLaidOutInTime() const { return m_notLaidOutInTime; }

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

    struct Layout
    {
        std::optional<QList<PDFPreviewOpening::Page>> pages;
        std::shared_ptr<Poppler::Document> document;
    };

    struct Drawing
    {
        std::optional<QImage> image;
        int page = 0;
        double scale = 0;
        std::shared_ptr<Poppler::Document> document;
    };

    void takePages(const QList<PDFPreviewOpening::Page>& pages);
    void takeLayout();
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
    // The lookup of the pages under way; it keeps its document alive.
    QFutureWatcher<Layout>* m_layingOut = nullptr;
    bool m_notLaidOutInTime = false;
    // A highlight given before the pages were laid out.
    std::optional<PDFHighlight> m_waitingHighlight;
    PDFHighlightCoordinator m_coordinator;
};
