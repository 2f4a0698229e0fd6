// The renderer of one document while it is drawn: the PDF bytes, the page count, the layout in
// force and the furniture of every page (letterhead, repeated head, footer), and the text
// operations the document flow uses between its blocks.
#pragma once

#include "pdf/blocks/PDFFooterComponent.h"
#include "pdf/blocks/PDFHeaderComponent.h"
#include "pdf/blocks/PDFMetadataBlock.h"
#include "pdf/design/PDFLetterhead.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFDeferredImages.h"

#include "store/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

typedef struct _cairo_surface cairo_surface_t;

// One document at a time, on one thread; it may render the same document again (each
// `beginDocument` starts over). Coordinates are PDF user space: y grows upwards, and every drawing
// operation takes a baseline and returns the baseline below what it drew.
class PDFTemplateRenderer
{
public:
    enum class FooterMode { full, pageNumberOnly, none };

    struct RepeatedHead
    {
        PDFHeaderComponent header;
        PDFMetadataBlock metadata;
    };

    // What the footer shows under a design: nothing or only the page number when an enabled
    // letterhead hides the footer, the full footer otherwise.
    static FooterMode footerModeFor(const DesignSettings& design);

    PDFTemplateRenderer(PDFPageLayout layout, PDFStyleConfiguration style, PDFFooterComponent footer,
        std::optional<PDFLetterhead> letterhead = std::nullopt, FooterMode footerMode = FooterMode::full);
    ~PDFTemplateRenderer();
    PDFTemplateRenderer(const PDFTemplateRenderer&) = delete;
    PDFTemplateRenderer& operator=(const PDFTemplateRenderer&) = delete;

    // The layout in force (the flow writes `repeatedHeadBottomY`); reset to `baseLayout` by every
    // `beginDocument`.
    PDFPageLayout layout;
    PDFPageLayout baseLayout;
    PDFStyleConfiguration style;
    PDFFooterComponent footer;
    std::optional<PDFLetterhead> letterhead;
    FooterMode footerMode;
    // Set by the flow for a second pass, when the final page count is known.
    std::optional<int> totalPagesOverride;
    // The first-page head drawn again at the top of every continuation page.
    std::optional<RepeatedHead> repeatedHead;

    // ---- Pages --------------------------------------------------------------------------------
    // Starts a new A4 document with an empty buffer, page count 0, the base layout and no repeated
    // head; the canvas stays valid until `endDocument`. The PDF carries no title, author, creator
    // or subject.
    Result<PDFCanvas*> beginDocument();
    // Begins the next page and draws its letterhead and, from page 2 on, the repeated head.
    void beginPage();
    // Draws the footer of the current page as `footerMode` says.
    void drawFooter();
    void endPage();
    // Closes the document and hands out its bytes; an error when the PDF could not be written or
    // has no page, never empty bytes.
    Result<QByteArray> endDocument();
    int pageCount() const { return m_pageCount; }
    // The bytes written so far; complete only after `endDocument`.
    const QByteArray& pdfData() const { return m_pdfData; }

    // ---- Head ---------------------------------------------------------------------------------
    // Header block, metadata block and the document title; returns where the body starts.
    double drawHead(const PDFHeaderComponent& header, const PDFMetadataBlock& metadata, PDFCanvas& canvas) const;
    // The head of the catalog price list: header, title and subtitle, clear of the logo.
    double drawCatalogHead(const PDFHeaderComponent& header, const PDFMetadataBlock& metadata, const QString& subtitle,
        bool letterheadEnabled, PDFCanvas& canvas) const;
    // Where content resumes after a page break of the flow.
    double continuationContentTop() const;

    // ---- Text between the blocks --------------------------------------------------------------
    double drawWrappedText(const QString& text, PDFCanvas& canvas, const PDFFont& font, const PDFColor& color, double x,
        double y, double width, double extraLineSpacing) const;
    double drawBodyText(const QString& text, PDFCanvas& canvas, double y) const;
    // The same, starting 8 pt lower.
    double drawSpacedBodyText(const QString& text, PDFCanvas& canvas, double y) const;
    double drawNoteText(const QString& text, PDFCanvas& canvas, double y) const;
    // "Label text": the label and its blank in bold, the text regular, broken as one paragraph.
    double drawLabeledText(const QString& label, const QString& text, PDFCanvas& canvas, double y) const;

private:
    void drawTitle(const PDFMetadataBlock& metadata, double baseline, PDFCanvas& canvas) const;
    void closeSurface();

    QByteArray m_pdfData;
    int m_pageCount = 0;
    cairo_surface_t* m_surface = nullptr;
    std::unique_ptr<PDFCanvas> m_canvas;
    // The document's images, put into the file at its end: each is compressed once per process.
    PDFDeferredImages m_images;
};
