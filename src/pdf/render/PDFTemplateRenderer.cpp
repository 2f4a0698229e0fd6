// The renderer of one document while it is drawn.
#include "pdf/render/PDFTemplateRenderer.h"

#include "pdf/render/PDFTypesetter.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

constexpr char errorDomain[] = "Tallwick.PDF";

// cairo hands over the file in pieces, some of them only when the surface is finished, so the byte
// array behind the closure must outlive the surface.
cairo_status_t appendToBuffer(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// cairo always writes a document-information dictionary (producer, creator, creation date). The
// documents carry none: the dictionary's entries are overwritten with blanks of the same length, so
// that every offset of the cross-reference table stays right and the dictionary is empty.
void emptyDocumentInformation(QByteArray& pdf)
{
    // The search starts from the end because page content could hold the same word earlier; a file
    // without a trailer is left as it is.
    const qsizetype trailer = pdf.lastIndexOf("trailer");
    if (trailer < 0)
        return;
    const qsizetype info = pdf.indexOf("/Info ", trailer);
    if (info < 0)
        return;
    qsizetype end = info + 6;
    while (end < pdf.size() && std::isdigit(static_cast<unsigned char>(pdf.at(end))))
        ++end;
    // For "/Info 12 0 R" this looks for object 12; the leading line break keeps it from matching
    // the end of "112 0 obj".
    const QByteArray objectHead = "\n" + pdf.mid(info + 6, end - info - 6) + " 0 obj\n";
    const qsizetype object = pdf.lastIndexOf(objectHead, trailer);
    if (end == info + 6 || object < 0)
        return;
    const qsizetype open = pdf.indexOf("<<", object);
    const qsizetype close = pdf.indexOf(">>", open + 2);
    const qsizetype objectEnd = pdf.indexOf("endobj", object);
    // The closing brackets must come before the object's end; otherwise they belong to something
    // later, and blanking up to them would destroy other objects.
    if (open < 0 || close < 0 || objectEnd < close)
        return;
    for (qsizetype i = open + 2; i < close; ++i) {
        if (pdf.at(i) != '\n')
            pdf[i] = ' ';
    }
}

// Each failure in this file passes its own code, so the code alone tells which step failed; keep
// new codes distinct.
Error pdfError(int code, const QString& reason)
{
    return Error(QString::fromLatin1(errorDomain), code,
        QStringLiteral("Das PDF-Dokument konnte nicht erstellt werden: %1").arg(reason));
}

} // namespace

// The layout is stored twice: `layout` may change while a document is drawn, and `baseLayout` is
// what beginDocument restores.
PDFTemplateRenderer::PDFTemplateRenderer(PDFPageLayout layout_, PDFStyleConfiguration style_,
    PDFFooterComponent footer_, std::optional<PDFLetterhead> letterhead_, FooterMode footerMode_)
    : layout(layout_)
    , baseLayout(layout_)
    , style(std::move(style_))
    , footer(footer_)
    , letterhead(std::move(letterhead_))
    , footerMode(footerMode_)
{ }

// The hide-footer choice counts only while the letterhead is enabled; a disabled letterhead leaves
// the full footer in place.
PDFTemplateRenderer::FooterMode PDFTemplateRenderer::footerModeFor(const DesignSettings& design)
{
    const DesignSettings::Letterhead& letterhead = design.letterhead;
    if (letterhead.enabled && letterhead.hideFooter)
        return letterhead.showPageNumbers ? FooterMode::pageNumberOnly : FooterMode::none;
    return FooterMode::full;
}

PDFTemplateRenderer::~PDFTemplateRenderer()
{
    closeSurface();
}

// Releases the canvas before the surface it draws on. Finishing can still write into m_pdfData, so
// the buffer must exist at this point. Clearing the pointer makes repeated calls harmless, as when
// the destructor follows endDocument.
void PDFTemplateRenderer::closeSurface()
{
    m_canvas.reset();
    if (m_surface) {
        cairo_surface_finish(m_surface);
        cairo_surface_destroy(m_surface);
        m_surface = nullptr;
    }
    m_images.clear();
}

// Starts a new document and discards an unfinished one. The returned canvas belongs to the
// renderer and is gone after endDocument, the next beginDocument or destruction, so callers must
// not keep it.
Result<PDFCanvas*> PDFTemplateRenderer::beginDocument()
{
    // Closing comes before the buffer is emptied, since finishing the old surface may append its
    // last bytes.
    closeSurface();
    m_pdfData = QByteArray();
    m_pageCount = 0;
    layout = baseLayout;
    repeatedHead.reset();

    // PDF viewers accept pages of up to 200 inches a side; cairo itself would write any size.
    const auto validSide = [](double side) { return std::isfinite(side) && side > 0 && side <= 14400; };
    // The limit is 200 inches times 72 points, 14400. NaN and infinite sides fail as well, before
    // any surface is created.
    if (!validSide(layout.pageWidth) || !validSide(layout.pageHeight))
        return pdfError(8,
            QStringLiteral("Die Seitengröße %1 × %2 pt ist ungültig.")
                .arg(QString::number(layout.pageWidth, 'f', 2), QString::number(layout.pageHeight, 'f', 2)));
    m_surface = cairo_pdf_surface_create_for_stream(&appendToBuffer, &m_pdfData, layout.pageWidth, layout.pageHeight);
    // cairo reports a failed creation through an error surface rather than a null pointer, so the
    // status has to be asked.
    if (cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS) {
        const QString reason = QString::fromUtf8(cairo_status_to_string(cairo_surface_status(m_surface)));
        closeSurface();
        return pdfError(1, reason);
    }
    cairo_t* context = cairo_create(m_surface);
    if (cairo_status(context) != CAIRO_STATUS_SUCCESS) {
        const QString reason = QString::fromUtf8(cairo_status_to_string(cairo_status(context)));
        cairo_destroy(context);
        closeSurface();
        return pdfError(2, reason);
    }
    // The canvas keeps its own reference to the context.
    m_canvas = std::make_unique<PDFCanvas>(PDFCanvas::adopt(context, layout.pageHeight));
    // Images collected here are put into the finished bytes by endDocument.
    if (PDFDeferredImages::available())
        m_canvas->deferImagesTo(&m_images);
    return m_canvas.get();
}

// Counts the page first, because the choice of letterhead and the repeated head depend on its
// number. The letterhead is drawn before everything else so that text lies on top of it.
void PDFTemplateRenderer::beginPage()
{
    if (!m_canvas)
        return;
    ++m_pageCount;
    PDFCanvas& canvas = *m_canvas;
    if (letterhead) {
        const QImage* image = nullptr;
        if (m_pageCount == 1)
            image = &letterhead->firstPage;
        else if (letterhead->continuationPage)
            image = &*letterhead->continuationPage;
        else if (repeatedHead)
            image = &letterhead->firstPage;
        if (image)
            canvas.drawImage(*image, PDFRect { 0, 0, layout.pageWidth, layout.pageHeight });
    }
    // The end position of the repeated head is dropped here; the start of the content on later
    // pages comes from continuationContentTop().
    if (m_pageCount >= 2 && repeatedHead)
        (void)drawHead(repeatedHead->header, repeatedHead->metadata, canvas);
}

void PDFTemplateRenderer::drawFooter()
{
    if (!m_canvas)
        return;
    // Pages still to come are not counted yet: without the override, page 1 of a three-page
    // document would be numbered 1 of 1.
    const int totalPages = totalPagesOverride.value_or(std::max(m_pageCount, 1));
    switch (footerMode) {
    case FooterMode::full:
        footer.draw(*m_canvas, layout, style, m_pageCount, totalPages);
        break;
    case FooterMode::pageNumberOnly: {
        const QString text = DocumentLanguage::localizedFormat(
            QStringLiteral("pdf.pageNumber"), footer.language(), { qlonglong(m_pageCount), qlonglong(totalPages) });
        const PDFFont font = style.regular(style.tinyFontSize);
        const double width = PDFTypesetter::textWidth(text, font);
        // Centres the text between the side margins: with a content width of 480 and a text width
        // of 60 it starts 210 points right of the left margin.
        m_canvas->drawTextLine(text, font, style.secondaryTextColor,
            layout.marginLeft + (layout.contentWidth() - width) / 2, layout.marginBottom + 2);
        break;
    }
    case FooterMode::none:
        break;
    }
}

// Closes the current page in the output, so the footer has to be drawn before this call.
void PDFTemplateRenderer::endPage()
{
    if (m_canvas)
        cairo_show_page(m_canvas->context());
}

// Finishes the surface, checks for errors and only then edits the bytes. The surface is released
// on each path past the first check, so a second call reports that no document was begun.
Result<QByteArray> PDFTemplateRenderer::endDocument()
{
    if (!m_surface)
        return pdfError(3, QStringLiteral("Das Dokument wurde nicht begonnen."));
    const int pages = m_pageCount;
    // The drawing status must be read before the canvas is released, as it lives in the context.
    const cairo_status_t drawing = m_canvas ? cairo_status(m_canvas->context()) : CAIRO_STATUS_SUCCESS;
    m_canvas.reset();
    cairo_surface_finish(m_surface);
    // The status is read after finishing because write errors may show up only then.
    const cairo_status_t status = cairo_surface_status(m_surface);
    cairo_surface_destroy(m_surface);
    m_surface = nullptr;
    if (drawing != CAIRO_STATUS_SUCCESS)
        return pdfError(4, QString::fromUtf8(cairo_status_to_string(drawing)));
    if (status != CAIRO_STATUS_SUCCESS)
        return pdfError(5, QString::fromUtf8(cairo_status_to_string(status)));
    if (pages == 0)
        return pdfError(6, QStringLiteral("Das Dokument hat keine Seite."));
    if (m_pdfData.isEmpty())
        return pdfError(7, QStringLiteral("Es wurden keine Daten geschrieben."));
    const bool imagesPlaced = m_images.substitute(m_pdfData);
    m_images.clear();
    // A document whose images could not be placed is refused as a whole instead of being returned
    // incomplete.
    if (!imagesPlaced)
        return pdfError(9, QStringLiteral("Die Bilder konnten nicht eingefügt werden."));
    emptyDocumentInformation(m_pdfData);
    return m_pdfData;
}

void PDFTemplateRenderer::drawTitle(const PDFMetadataBlock& metadata, double baseline, PDFCanvas& canvas) const
{
    PDFFont font = style.bold(style.titleFontSize);
    PDFColor color = style.primaryColor;
    switch (style.titleStyle) {
    case PDFStyleConfiguration::TitleStyle::accentBold:
        break;
    case PDFStyleConfiguration::TitleStyle::plainBold:
        color = style.textColor;
        break;
    case PDFStyleConfiguration::TitleStyle::subduedGray:
        font = style.regular(style.titleFontSize);
        color = style.secondaryTextColor;
        break;
    }
    canvas.drawTextLine(metadata.title, font, color, layout.marginLeft, baseline);
}

// Draws header, info block and title, and returns the y where the body may start. Positions count
// upwards from the page's bottom, so a smaller y is lower.
double PDFTemplateRenderer::drawHead(
    const PDFHeaderComponent& header, const PDFMetadataBlock& metadata, PDFCanvas& canvas) const
{
    const double headerY = header.draw(canvas, layout, style);
    const double metadataY = metadata.draw(canvas, layout, style);
    // An info block that starts at or below the content top stands beside the title: the title
    // moves one line lower and the body starts below whichever ends lower.
    const bool infoBesideTitle = layout.infoBlockTopMM >= layout.contentTopMM;
    const double titleBaseline = infoBesideTitle ? headerY - style.titleFontSize : headerY;
    drawTitle(metadata, titleBaseline, canvas);
    const double belowTitle = titleBaseline - style.titleFontSize - style.sectionSpacing;
    // With a header end of 600, title size 18 and section spacing 12, the body starts at 570.
    // Beside an info block the title drops to 582 and the body limit to 552; a block ending at 530
    // lowers the start to 530.
    return infoBesideTitle && metadataY < belowTitle ? metadataY : belowTitle;
}

double PDFTemplateRenderer::drawCatalogHead(const PDFHeaderComponent& header, const PDFMetadataBlock& metadata,
    const QString& subtitle, bool letterheadEnabled, PDFCanvas& canvas) const
{
    (void)header.draw(canvas, layout, style);
    // Without a letterhead the title keeps clear of the logo: the lowest point of the head.
    std::optional<double> logoBottom;
    double top = layout.pageHeight - layout.marginTop;
    if (letterheadEnabled) {
        top = layout.pageHeight - layout.contentTopMM * PDFPageLayout::pointsPerMM;
    } else if (const std::optional<PDFRect> logo = header.logoRect(layout, style)) {
        logoBottom = logo->y;
        const double widest = std::max(PDFTypesetter::textWidth(metadata.title, style.bold(style.titleFontSize)),
            PDFTypesetter::textWidth(subtitle, style.regular(style.smallFontSize)));
        // The logo pushes the title down only if the wider of title and subtitle would come near
        // it. With a left margin of 50, a text width of 300 and a spacing of 12 the limit is 362:
        // a logo at 340 moves the title, one at 400 does not.
        if (logo->x < layout.marginLeft + widest + style.sectionSpacing)
            top = logo->y - style.sectionSpacing;
    }
    const double titleBaseline = top - style.titleFontSize;
    drawTitle(metadata, titleBaseline, canvas);
    const double subtitleY = titleBaseline - style.smallFontSize - 2 * style.lineSpacing;
    const double afterSubtitle = drawWrappedText(subtitle, canvas, style.regular(style.smallFontSize),
        style.secondaryTextColor, layout.marginLeft, subtitleY, layout.contentWidth(), style.lineSpacing);
    // The table must clear the logo even when the title stands beside it: a subtitle ending at 720
    // and a logo bottom at 700 give 700 less the section spacing.
    return std::min(afterSubtitle, logoBottom.value_or(afterSubtitle)) - style.sectionSpacing;
}

// A repeated head takes precedence over the letterhead's continuation distance, since content
// placed by that distance alone could run into the head. In the distance case one body font size
// is taken off to leave room for the first line.
double PDFTemplateRenderer::continuationContentTop() const
{
    if (!layout.repeatedHeadBottomY && layout.continuationTopMM)
        return layout.pageHeight - *layout.continuationTopMM * PDFPageLayout::pointsPerMM - style.bodyFontSize;
    return layout.continuationContentTop();
}

// The extra spacing is added to the font size to give the line height, so 9 points with 3 extra
// advance 12 per line. The result is the y to go on from.
double PDFTemplateRenderer::drawWrappedText(const QString& text, PDFCanvas& canvas, const PDFFont& font,
    const PDFColor& color, double x, double y, double width, double extraLineSpacing) const
{
    return canvas.drawParagraphs(text, font, color, x, y, width, font.size + extraLineSpacing);
}

double PDFTemplateRenderer::drawBodyText(const QString& text, PDFCanvas& canvas, double y) const
{
    return drawWrappedText(text, canvas, style.regular(style.smallFontSize), style.textColor, layout.marginLeft, y,
        layout.contentWidth(), style.lineSpacing);
}

// Leaves a gap of 8 points above the text; the returned y already includes it.
double PDFTemplateRenderer::drawSpacedBodyText(const QString& text, PDFCanvas& canvas, double y) const
{
    return drawBodyText(text, canvas, y - 8);
}

double PDFTemplateRenderer::drawNoteText(const QString& text, PDFCanvas& canvas, double y) const
{
    return drawWrappedText(text, canvas, style.regular(style.smallFontSize), style.secondaryTextColor,
        layout.marginLeft, y, layout.contentWidth(), style.lineSpacing);
}

// Label and text are two runs of one paragraph, so the text follows the bold label on the same
// line and wraps back to the left margin.
double PDFTemplateRenderer::drawLabeledText(
    const QString& label, const QString& text, PDFCanvas& canvas, double y) const
{
    const QList<PDFTextRun> runs { { label + QLatin1Char(' '), style.bold(style.smallFontSize) },
        { text, style.regular(style.smallFontSize) } };
    return canvas.drawParagraph(
        runs, style.textColor, layout.marginLeft, y, layout.contentWidth(), style.smallFontSize + style.lineSpacing);
}
