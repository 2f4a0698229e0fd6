// A drawing surface of a document page in PDF user space.
#include "pdf/render/PDFCanvas.h"

#include "pdf/design/PDFPageLayout.h"
#include "pdf/render/PDFDeferredImages.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <QHash>

#include <algorithm>
#include <cstring>

// Ownership stays off by default here, so the destructor leaves the context alone. adopt is the
// way to switch it on.
PDFCanvas::PDFCanvas(cairo_t* context, double pageHeight)
    : m_context(context)
    , m_pageHeight(pageHeight)
{ }

PDFCanvas PDFCanvas::adopt(cairo_t* context, double pageHeight)
{
    PDFCanvas canvas(context, pageHeight);
    canvas.m_owned = true;
    return canvas;
}

PDFCanvas PDFCanvas::measuring()
{
    // One pixel is enough, since only the positions computed while drawing matter. cairo_create
    // takes its own reference to the surface, so ours can be dropped right away and the bitmap
    // lives as long as the canvas's context.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    PDFCanvas canvas = adopt(cairo_create(surface), PDFPageLayout::a4Height);
    cairo_surface_destroy(surface);
    return canvas;
}

// Ownership moves with the context. The source is left with a null context and no ownership, so
// cairo_destroy runs once; it may then only be destroyed, not drawn on.
PDFCanvas::PDFCanvas(PDFCanvas&& other) noexcept
    : m_context(other.m_context)
    , m_pageHeight(other.m_pageHeight)
    , m_owned(other.m_owned)
    , m_deferredImages(other.m_deferredImages)
{
    other.m_context = nullptr;
    other.m_owned = false;
    other.m_deferredImages = nullptr;
}

PDFCanvas::~PDFCanvas()
{
    if (m_owned && m_context)
        cairo_destroy(m_context);
}

void PDFCanvas::drawTextLine(const QString& text, const PDFFont& font, const PDFColor& color, double x, double y)
{
    drawTextRuns({ { text, font } }, color, x, y);
}

void PDFCanvas::drawTextRuns(const QList<PDFTextRun>& runs, const PDFColor& color, double x, double y)
{
    // Returns before a layout is created if no run has any text; an empty list counts as empty
    // too.
    bool empty = true;
    for (const PDFTextRun& run : runs)
        empty = empty && run.text.isEmpty();
    if (empty)
        return;
    PangoLayout* layout = PDFTypesetter::createLayout(runs);
    cairo_save(m_context);
    cairo_set_source_rgba(m_context, color.red, color.green, color.blue, color.alpha);
    // Callers count y upwards, cairo downwards. On a page 800 high, a baseline at y = 100 lands at
    // 700 in cairo.
    cairo_move_to(m_context, x, m_pageHeight - y);
    pango_cairo_show_layout_line(m_context, pango_layout_get_line_readonly(layout, 0));
    cairo_restore(m_context);
    g_object_unref(layout);
}

double PDFCanvas::drawParagraph(
    const QList<PDFTextRun>& runs, const PDFColor& color, double x, double y, double width, double lineStep)
{
    // A negative width, as from columns that leave no room, is raised to 0 before it reaches the
    // layout.
    PangoLayout* layout = PDFTypesetter::createLayout(runs, std::max(width, 0.0));
    cairo_save(m_context);
    cairo_set_source_rgba(m_context, color.red, color.green, color.blue, color.alpha);
    const int count = pango_layout_get_line_count(layout);
    // Lines are placed by lineStep, not by the layout's own spacing. Three lines from y = 700 with
    // a step of 12 sit at 700, 688 and 676, and 664 is returned, ready as the next baseline.
    for (int i = 0; i < count; ++i) {
        cairo_move_to(m_context, x, m_pageHeight - y);
        pango_cairo_show_layout_line(m_context, pango_layout_get_line_readonly(layout, i));
        y -= lineStep;
    }
    cairo_restore(m_context);
    g_object_unref(layout);
    return y;
}

double PDFCanvas::drawParagraphs(
    const QString& text, const PDFFont& font, const PDFColor& color, double x, double y, double width, double lineStep)
{
    // The split keeps empty pieces, so "a", blank, "b" takes three steps. An empty text is one
    // empty piece and still moves y down by one step.
    for (const QString& piece : text.split(QLatin1Char('\n'))) {
        if (piece.isEmpty())
            y -= lineStep;
        else
            y = drawParagraph({ { piece, font } }, color, x, y, width, lineStep);
    }
    return y;
}

void PDFCanvas::strokeLine(double x1, double y1, double x2, double y2, double width, const PDFColor& color)
{
    cairo_save(m_context);
    cairo_set_source_rgba(m_context, color.red, color.green, color.blue, color.alpha);
    cairo_set_line_width(m_context, width);
    cairo_move_to(m_context, x1, m_pageHeight - y1);
    cairo_line_to(m_context, x2, m_pageHeight - y2);
    cairo_stroke(m_context);
    cairo_restore(m_context);
}

void PDFCanvas::fillRect(const PDFRect& rect, const PDFColor& color)
{
    cairo_save(m_context);
    cairo_set_source_rgba(m_context, color.red, color.green, color.blue, color.alpha);
    // cairo wants the upper edge as the start of the rectangle, hence maxY(): with maxY() at 150
    // on a page 800 high it begins at 650 and extends downwards by the height.
    cairo_rectangle(m_context, rect.x, m_pageHeight - rect.maxY(), rect.width, rect.height);
    cairo_fill(m_context);
    cairo_restore(m_context);
}

namespace {

// Pixels of images in the form cairo draws, kept per thread for the images drawn last: a logo is
// converted once, not on every page of every document.
class ImageSurfaceCache
{
public:
    ~ImageSurfaceCache() { clear(); }

    // A new reference to the image's surface, or null when cairo has no memory for it.
    cairo_surface_t* surface(const QImage& image)
    {
        if (cairo_surface_t* known = m_surfaces.value(image.cacheKey()))
            return cairo_surface_reference(known);
        // This Qt format has the same memory layout as CAIRO_FORMAT_ARGB32, 32-bit pixels with
        // premultiplied alpha, so rows can be copied without touching single pixels.
        const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        cairo_surface_t* created = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width(), pixels.height());
        // cairo reports failure through the status of a non-null error surface, so a null check
        // would not notice it.
        if (cairo_surface_status(created) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(created);
            return nullptr;
        }
        cairo_surface_flush(created);
        unsigned char* target = cairo_image_surface_get_data(created);
        const int stride = cairo_image_surface_get_stride(created);
        // Qt and cairo may pad rows differently, so each row is copied on its own and only its
        // real pixels, 4 bytes each.
        const size_t rowBytes = size_t(pixels.width()) * 4;
        for (int row = 0; row < pixels.height(); ++row)
            std::memcpy(target + size_t(row) * size_t(stride), pixels.constScanLine(row), rowBytes);
        cairo_surface_mark_dirty(created);
        // A full cache is emptied as a whole: the ninth image drops the eight before it. Surfaces
        // still in use elsewhere survive, because the cache gives up only its own reference.
        if (m_surfaces.size() >= capacity)
            clear();
        // The cache keeps the reference from creation and the caller gets a second one, which it
        // must release.
        m_surfaces.insert(image.cacheKey(), created);
        return cairo_surface_reference(created);
    }

private:
    static constexpr qsizetype capacity = 8;

    void clear()
    {
        for (cairo_surface_t* surface : std::as_const(m_surfaces))
            cairo_surface_destroy(surface);
        m_surfaces.clear();
    }

    QHash<qint64, cairo_surface_t*> m_surfaces;
};

} // namespace

void PDFCanvas::drawImage(const QImage& image, const PDFRect& rect)
{
    // A rectangle without area would lead to a scale of 0. cairo can't invert that, and the error
    // would stick to the context and stop all later drawing.
    if (image.isNull() || rect.width <= 0 || rect.height <= 0)
        return;
    // One cache per thread, so no lock is needed.
    thread_local ImageSurfaceCache cache;
    // The surface is never written to again: the PDF surface may keep it until the page ends. A
    // stand-in maps onto the rectangle as the image would: a PDF image always fills its unit square.
    cairo_surface_t* surface = m_deferredImages ? m_deferredImages->standIn(image) : cache.surface(image);
    if (!surface)
        return;
    const double pixelWidth = cairo_image_surface_get_width(surface);
    const double pixelHeight = cairo_image_surface_get_height(surface);

    cairo_save(m_context);
    // The move has to come before the scaling, or the offset would be scaled as well. A 200 × 100
    // image in a 100 × 50 rectangle is then scaled by 0.5 both ways.
    cairo_translate(m_context, rect.x, m_pageHeight - rect.maxY());
    cairo_scale(m_context, rect.width / pixelWidth, rect.height / pixelHeight);
    cairo_set_source_surface(m_context, surface, 0, 0);
    // Nearest neighbour: the PDF says the image is not to be interpolated.
    cairo_pattern_set_filter(cairo_get_source(m_context), CAIRO_FILTER_NEAREST);
    cairo_paint(m_context);
    cairo_restore(m_context);
    // Releases the reference received above; cairo holds its own for as long as it needs the
    // pixels.
    cairo_surface_destroy(surface);
}
