// A drawing surface of a document page in PDF user space (points, origin at the bottom-left
// corner, y upwards): the PDF page itself, or a throw-away bitmap for measuring.
#pragma once

#include "pdf/design/PDFColor.h"
#include "pdf/design/PDFFont.h"
#include "pdf/design/PDFRect.h"
#include "pdf/render/PDFTypesetter.h"

#include <QImage>
#include <QList>
#include <QString>

typedef struct _cairo cairo_t;
class PDFDeferredImages;

class PDFCanvas
{
public:
    // Draws on a cairo context whose page is `pageHeight` points high; the context stays the caller's.
    PDFCanvas(cairo_t* context, double pageHeight);
    // Takes over the context (destroyed with the canvas).
    static PDFCanvas adopt(cairo_t* context, double pageHeight);
    // A 1 × 1 bitmap of an A4 page's coordinates: blocks draw into it to learn their height.
    static PDFCanvas measuring();
    PDFCanvas(PDFCanvas&& other) noexcept;
    PDFCanvas& operator=(PDFCanvas&&) = delete;
    PDFCanvas(const PDFCanvas&) = delete;
    ~PDFCanvas();

    cairo_t* context() const { return m_context; }
    double pageHeight() const { return m_pageHeight; }

    // One line of text with its baseline at (x, y), unwrapped, between a save and a restore.
    void drawTextLine(const QString& text, const PDFFont& font, const PDFColor& color, double x, double y);
    // Runs in several fonts set as one line.
    void drawTextRuns(const QList<PDFTextRun>& runs, const PDFColor& color, double x, double y);
    // The runs broken into lines for the width by the typesetter (line feeds end lines too), the
    // first baseline at y and each next one `lineStep` lower; returns the baseline after the last.
    double drawParagraph(
        const QList<PDFTextRun>& runs, const PDFColor& color, double x, double y, double width, double lineStep);
    // A text split at line feeds (an empty piece is one empty line step), each piece broken for the
    // width; returns the baseline after the last line.
    double drawParagraphs(const QString& text, const PDFFont& font, const PDFColor& color, double x, double y,
        double width, double lineStep);
    // A straight rule between two points.
    void strokeLine(double x1, double y1, double x2, double y2, double width, const PDFColor& color);
    void fillRect(const PDFRect& rect, const PDFColor& color);
    // The image scaled into the rectangle without interpolation, losslessly.
    void drawImage(const QImage& image, const PDFRect& rect);
    // Images are drawn as stand-ins that the images replace in the finished file (null: drawn as
    // they are). Only for a canvas on a PDF surface whose file is handed to `images` at its end.
    void deferImagesTo(PDFDeferredImages* images) { m_deferredImages = images; }

private:
    cairo_t* m_context = nullptr;
    double m_pageHeight = 0;
    bool m_owned = false;
    PDFDeferredImages* m_deferredImages = nullptr;
};
