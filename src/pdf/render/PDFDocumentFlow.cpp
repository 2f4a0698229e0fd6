// The document flow.
#include "pdf/render/PDFDocumentFlow.h"

#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFTemplateRenderer.h"
#include "pdf/render/PDFTypesetter.h"

#include <cairo.h>

#include <algorithm>
#include <functional>

// One rendering of the document from the first page to the last.
class PDFDocumentFlow::Pass
{
public:
    // Both arguments are held by reference and must outlive the pass. The scratch canvas takes the
    // trial drawings, so that measuring leaves the page untouched.
    Pass(PDFTemplateRenderer& renderer, const PDFDocumentBody& body)
        : m_renderer(renderer)
        , m_body(body)
        , m_scratch(PDFCanvas::measuring())
    { }

    // The canvas exists only once beginDocument has succeeded, so its error is returned before
    // anything is drawn. The pages that breakPage adds come from within placeBlocks.
    Result<QByteArray> run()
    {
        Result<PDFCanvas*> begun = m_renderer.beginDocument();
        if (!begun)
            return begun.error();
        m_canvas = *begun;
        m_renderer.beginPage();
        y = m_renderer.drawHead(m_body.header, m_body.metadata, *m_canvas);
        // Settled before the blocks are placed, as they may already break pages. With the content
        // limit at 100, a head ending at 500 leaves 400 and repeats; one ending at 200 leaves 100,
        // less than 113.386, and does not.
        if (layout().repeatsFirstPageHead && y - layout().contentBottomY() >= repeatedHeadMinimumRoom) {
            m_renderer.layout.repeatedHeadBottomY = y;
            m_renderer.repeatedHead = PDFTemplateRenderer::RepeatedHead { m_body.header, m_body.metadata };
        }
        placeBlocks();
        if (m_body.swissQRBill)
            placeQRBill();
        else
            m_renderer.drawFooter();
        m_renderer.endPage();
        return m_renderer.endDocument();
    }

private:
    using Drawing = std::function<double(PDFCanvas& canvas, double y)>;

    const PDFPageLayout& layout() const { return m_renderer.layout; }
    const PDFStyleConfiguration& style() const { return m_renderer.style; }

    // The footer belongs to the page being left, so it is drawn before endPage. Afterwards y is
    // the top of the new page and a position worked out from the old y no longer holds.
    void breakPage()
    {
        m_renderer.drawFooter();
        m_renderer.endPage();
        m_renderer.beginPage();
        y = m_renderer.continuationContentTop();
    }

    // The height the drawing takes from y, drawn on the scratch canvas.
    double measure(const Drawing& drawing, double from) { return from - drawing(m_scratch, from); }

    // Moves to the next page unless the block fits above the bottom limit. Without accurate page
    // breaks a block also moves when less than 80 pt are left; a block is never let run over the
    // footer because it was only estimated.
    void fit(double height)
    {
        // With the limit at 100 and y at 170, a block 30 high stays when page breaks are accurate,
        // but moves otherwise: 80 is asked for and only 70 is left.
        const double needed = layout().accuratePageBreaks ? height : std::max(height, minimumRoom);
        if (layout().contentBottomY() > y - needed)
            breakPage();
    }

    // The drawing runs twice, first on the scratch canvas and then on the page, so it must take
    // the same height both times. The spacing is not part of the fit test; it may carry y below
    // the limit, and the next block then moves.
    void place(const Drawing& drawing, double spacingAfter = 0)
    {
        fit(measure(drawing, y));
        y = drawing(*m_canvas, y) - spacingAfter;
    }

    // A free text: moved whole when it fits a fresh page, else set line by line across pages.
    void placeText(
        const QString& text, const PDFFont& font, const PDFColor& color, double startOffset, double spacingAfter)
    {
        const double step = font.size + style().lineSpacing;
        const double width = layout().contentWidth();
        const auto whole = [&](PDFCanvas& canvas, double from) {
            return m_renderer.drawWrappedText(
                text, canvas, font, color, layout().marginLeft, from - startOffset, width, style().lineSpacing);
        };
        const double height = measure(whole, y);
        const double bottom = layout().contentBottomY();
        // A text taller than this would not fit even after a page break, so it is split instead of
        // moved.
        const double freshRoom = m_renderer.continuationContentTop() - bottom;
        if (height <= freshRoom) {
            fit(height);
            y = whole(*m_canvas, y) - spacingAfter;
            return;
        }
        y -= startOffset;
        for (const QString& piece : text.split(QLatin1Char('\n'))) {
            // An empty piece is a blank line of the text; the single end at 0 runs the loop once,
            // which takes one step of height and draws nothing.
            const QList<int> ends = piece.isEmpty() ? QList<int> { 0 } : PDFTypesetter::lineEnds(piece, font, width);
            int start = 0;
            for (int end : ends) {
                // Tested for each line, so a piece can go on across pages while start and end keep
                // their place in it. With the limit at 100 and a step of 12, a line at 112 still
                // prints and one at 111 breaks.
                if (bottom > y - step)
                    breakPage();
                if (!piece.isEmpty())
                    m_canvas->drawTextLine(PDFTypesetter::withoutTrailingWhiteSpace(piece.mid(start, end - start)),
                        font, color, layout().marginLeft, y);
                y -= step;
                start = end;
            }
        }
        y -= spacingAfter;
    }

    void placeNote(const QString& text)
    {
        placeText(text, style().regular(style().smallFontSize), style().secondaryTextColor, 0, style().sectionSpacing);
    }

    void placeBlocks()
    {
        const PDFStyleConfiguration& s = style();
        if (const auto& line = m_body.extras.deliveryAddressLine) {
            place([&](PDFCanvas& canvas,
                      double from) { return m_renderer.drawLabeledText(line->first, line->second, canvas, from); },
                s.sectionSpacing);
        }
        if (!m_body.headerText.isEmpty())
            placeNote(m_body.headerText);
        // No fit test here: the table is handed the renderer as well as the canvas, and the flow
        // goes on from the y it returns.
        if (m_body.lineItemTable)
            y = m_body.lineItemTable->draw(*m_canvas, layout(), s, m_renderer, y);
        if (const auto& box = m_body.receiptBox) {
            fit(measure([&](PDFCanvas& canvas, double from) { return box->draw(canvas, layout(), s, from); }, y));
            y = box->draw(*m_canvas, layout(), s, y);
        }
        if (const auto& totals = m_body.totals)
            place([&](PDFCanvas& canvas, double from) { return totals->draw(canvas, layout(), s, from); });
        if (const auto& deductions = m_body.depositDeductions)
            place([&](PDFCanvas& canvas, double from) {
                return PDFPaymentsBlock::drawDeductions(*deductions, canvas, layout(), s, from);
            });
        // placePayments reserves the room for its totals together with the last line, so it needs
        // at least one line.
        if (m_body.payments && !m_body.payments->lines.isEmpty())
            placePayments(*m_body.payments);
        if (!m_body.extras.notesAfterPayments.isEmpty())
            placeNote(m_body.extras.notesAfterPayments.join(QLatin1Char('\n')));
        if (m_body.laborCostNote)
            placeNote(*m_body.laborCostNote);
        if (const auto& info = m_body.paymentInfo)
            place([&](PDFCanvas& canvas, double from) { return info->draw(canvas, layout(), s, from); });
        if (!m_body.extras.notesAfterPaymentInfo.isEmpty())
            placeNote(m_body.extras.notesAfterPaymentInfo.join(QLatin1Char('\n')));
        if (!m_body.closingText.isEmpty())
            placeText(m_body.closingText, s.regular(s.smallFontSize), s.textColor, 8, 0);
        if (m_body.attachmentsNote)
            placeText(*m_body.attachmentsNote, s.regular(s.smallFontSize), s.textColor, 8, 0);
        if (const auto& signature = m_body.signature) {
            // The gap is taken before the fit test, so it counts towards the room on this page and
            // vanishes when the signature moves to a new one.
            y -= s.sectionSpacing;
            fit(measure([&](PDFCanvas& canvas, double from) { return signature->draw(canvas, layout(), s, from); }, y));
            y = signature->draw(*m_canvas, layout(), s, y);
        }
        if (m_body.paymentInfo && m_body.paymentInfo->epcQR) {
            const PDFPaymentInfo::EPCQRDisplay& display = *m_body.paymentInfo->epcQR;
            place([&](PDFCanvas& canvas, double from) {
                return PDFPaymentInfo::drawEPCQR(display, canvas, layout(), s, from);
            });
        }
    }

    void placePayments(const PDFPaymentsBlock& payments)
    {
        const PDFStyleConfiguration& s = style();
        // The rows take the right part of the content: with a left margin of 50 and a content
        // width of 500 they run from 325 to 546.
        const double x = layout().marginLeft + 0.55 * layout().contentWidth();
        const double right = layout().marginLeft + layout().contentWidth() - 4;
        for (qsizetype i = 0; i < payments.lines.size(); ++i) {
            const bool last = i == payments.lines.size() - 1;
            // The last line stays on the page of the total and the remaining amount.
            fit(measure(
                [&](PDFCanvas& canvas, double from) {
                    const double below = payments.drawLine(i, canvas, layout(), s, from);
                    return last ? payments.drawTotals(canvas, layout(), s, below) : below;
                },
                y));
            const PDFPaymentsBlock::Line& line = payments.lines.at(i);
            // The amount goes in negated, as a payment lowers what is owed: 50 paid is passed as
            // -50.
            y = PDFPaymentsBlock::drawAmountRow(line.label, line.detail, *m_canvas, s, -line.amount, x, right, y, false,
                payments.currency, payments.numberFormatter);
        }
        // Needs no fit test of its own, because the test for the last line included this height.
        y = payments.drawTotals(*m_canvas, layout(), s, y);
    }

    void placeQRBill()
    {
        const double mm = PDFPageLayout::pointsPerMM;
        const double billHeight = qrBillHeightMM * mm;
        // 105 mm are about 298 pt, so content that ends below about 318 sends the bill to a new
        // page.
        if (y < qrBillGap + billHeight) {
            m_renderer.drawFooter();
            m_renderer.endPage();
            m_renderer.beginPage();
            y = layout().continuationContentTop();
        }
        // Covers what the page already shows in the area of the bill; y counts from the bottom
        // edge, so the rectangle starts at 0.
        if (m_renderer.letterhead)
            m_canvas->fillRect(PDFRect { 0, 0, layout().pageWidth, billHeight }, PDFColor { 1, 1, 1, 1 });
        m_body.swissQRBill(*m_canvas, layout().pageWidth);

        double needed = 0;
        switch (m_renderer.footerMode) {
        case PDFTemplateRenderer::FooterMode::full:
            needed = layout().footerZoneHeight;
            break;
        case PDFTemplateRenderer::FooterMode::pageNumberOnly:
            needed = style().tinyFontSize + 4;
            break;
        case PDFTemplateRenderer::FooterMode::none:
            return;
        }
        // The footer stands 4 mm above the bill, where the content leaves it room.
        const double shift = billHeight + 4 * mm - layout().marginBottom;
        // The bottom margin cancels out, leaving the bill, 4 mm and the footer's height. For a
        // footer of 50 that is about 359, so content ending at 340 leaves the page without a
        // footer.
        if (y < layout().marginBottom + shift + needed)
            return;
        cairo_t* context = m_canvas->context();
        cairo_save(context);
        // The footer is drawn at its usual coordinates and the whole context is moved instead.
        // Cairo's y axis points down, hence the minus sign to move it up; save and restore keep
        // the shift from outlasting the footer.
        cairo_translate(context, 0, -shift);
        m_renderer.drawFooter();
        cairo_restore(context);
    }

    PDFTemplateRenderer& m_renderer;
    const PDFDocumentBody& m_body;
    PDFCanvas m_scratch;
    // Null until run has begun the document; obtained from the renderer and not deleted here.
    PDFCanvas* m_canvas = nullptr;
    // Where the next block starts, in points from the bottom edge; it falls as the page fills.
    double y = 0;
};

Result<QByteArray> PDFDocumentFlow::drawBody(PDFTemplateRenderer& renderer, const PDFDocumentBody& body)
{
    renderer.totalPagesOverride.reset();
    Result<QByteArray> result = Pass(renderer, body).run();
    // The first pass serves to count the pages and its bytes are dropped. If the second pass
    // fails, its error is what the caller gets.
    if (result && renderer.pageCount() > 1 && renderer.footerMode != PDFTemplateRenderer::FooterMode::none) {
        renderer.totalPagesOverride = renderer.pageCount();
        result = Pass(renderer, body).run();
    }
    renderer.totalPagesOverride.reset();
    return result;
}
