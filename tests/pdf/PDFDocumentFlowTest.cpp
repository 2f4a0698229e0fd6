// The document flow: where the Swiss QR bill goes, the footer above it, blocks that move to the next
// page, and long rows and texts split across pages.
#include "PDFTestSupport.h"

#include "pdf/blocks/PDFLineItemTable.h"
#include "pdf/render/PDFCanvas.h"
#include "pdf/render/PDFDocumentFlow.h"
#include "pdf/render/PDFTemplateRenderer.h"

#include <poppler-qt6.h>

namespace {

// Draws document bodies through PDFDocumentFlow::drawBody and reads the bytes back to see which
// words landed on which page and at what height. The helpers supply a renderer, a body whose rows
// are named Posten1, Posten2 and so on, and a bill drawer that leaves a word to search for.
// Heights are in points from the bottom edge of the page, so a greater value is higher up. Layout
// switches are set on the renderer's baseLayout before drawing, and the lower limit for content is
// read from its layout afterwards.
int flowPageCount(const QByteArray& pdf)
{
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
    // Bytes that cannot be loaded count as 0 pages, so the caller's page check fails instead of a
    // null document being used.
    return document ? document->numPages() : 0;
}

PDFLineItemData row(int position, const QString& name, const std::optional<QString>& description = std::nullopt)
{
    PDFLineItemData data;
    data.position = position;
    data.name = name;
    data.description = description;
    data.quantity = 1;
    // The baseline test searches for this word to find a row's cells, so names and descriptions
    // there must not contain it.
    data.unit = QStringLiteral("Stück");
    data.unitPrice = 10;
    data.vatRate = 0.19;
    data.lineTotal = 10;
    return data;
}

// Where the test drawer put the bill.
struct DrawnBill
{
    // Adds up over all passes of a drawing, so a bill drawn in more than one pass shows as a count
    // above 1.
    int calls = 0;
    double pageWidth = 0;
};

} // namespace

class PDFDocumentFlowTest : public PDFCompanyTest
{
protected:
    // Passing false makes a layout without the Swiss zone; a body may still bring a bill, as the
    // test with a bill that does not fit does.
    std::unique_ptr<PDFTemplateRenderer> renderer(bool swissZone = true)
    {
        DesignSettings design;
        return std::make_unique<PDFTemplateRenderer>(PDFPageLayout::make(design, swissZone),
            PDFStyleConfiguration::make(*company, design), PDFFooterComponent(company, DocumentLanguage::german));
    }

    // With 0 rows the body still has a table, an empty one, so a test can put its own rows into
    // lineItemTable.
    PDFDocumentBody body(int rows)
    {
        PDFDocumentBody result;
        result.header.company = company;
        result.header.clientAddress = QStringLiteral("Kunde GmbH\nWeg 1\n12345 Ort");
        result.metadata.title = QStringLiteral("RECHNUNG");
        result.metadata.documentNumber = QStringLiteral("RE-1");
        PDFLineItemTable table;
        table.language = DocumentLanguage::german;
        for (int i = 1; i <= rows; ++i)
            table.items.append(row(i, QStringLiteral("Posten%1").arg(i)));
        result.lineItemTable = table;
        return result;
    }

    // A bill drawer that writes a marker into the bill's zone.
    SwissQRBillDrawer marker(DrawnBill& drawn)
    {
        // The lambda keeps a reference to the caller's DrawnBill, which therefore has to outlive
        // the body holding the drawer; the tests declare it first.
        return [&drawn](PDFCanvas& canvas, double pageWidth) {
            ++drawn.calls;
            drawn.pageWidth = pageWidth;
            // Covers the full 105 mm of the bill, about 297.6 pt at 72 points to the inch. The
            // marker's baseline at 200 lies well inside.
            canvas.fillRect(PDFRect { 0, 0, pageWidth, 105 * PDFPageLayout::pointsPerMM }, PDFColor::grey(0.9));
            canvas.drawTextLine(
                QStringLiteral("QRBILLMARK"), PDFFont { QStringLiteral("Helvetica"), 10 }, PDFColor {}, 20, 200);
        };
    }
};

TEST_F(PDFDocumentFlowTest, RowNamesStandOnTheBaselineOfTheirNumberCells)
{
    // Fonts of different ascent: the name's first line and the cells share one baseline in each.
    for (DesignSettings::FontFamily family : { DesignSettings::FontFamily::helveticaNeue, DesignSettings::FontFamily::raleway,
             DesignSettings::FontFamily::montserrat, DesignSettings::FontFamily::lato, DesignSettings::FontFamily::barlow }) {
        SCOPED_TRACE(qPrintable(DesignSettings::rawValue(family)));
        DesignSettings design;
        design.fontFamily = family;
        // A new renderer is needed for each family, because layout and style are made from the
        // design when it is constructed.
        PDFTemplateRenderer flowRenderer(PDFPageLayout::make(design, false), PDFStyleConfiguration::make(*company, design),
            PDFFooterComponent(company, DocumentLanguage::german));
        PDFDocumentBody content = body(0);
        // One row has a description below its name and the other has none, since the two could
        // place the name's first line differently.
        content.lineItemTable->items = { row(1, QStringLiteral("Wartung"), QStringLiteral("Kältetechnik vor Ort")), row(2, QStringLiteral("Montage")) };
        const Result<QByteArray> pdf = PDFDocumentFlow::drawBody(flowRenderer, content);
        ASSERT_TRUE(pdf.ok());
        const QList<PDFWord> words = PDFReadBack::words(*pdf, 0);
        const PDFWord name = PDFReadBack::find(words, QStringLiteral("Wartung"));
        const PDFWord unit = PDFReadBack::find(words, QStringLiteral("Stück"));
        ASSERT_FALSE(name.text.isEmpty());
        ASSERT_FALSE(unit.text.isEmpty());
        // Same face and size: equal boxes from the baseline down mean equal baselines.
        EXPECT_NEAR(name.bottom, unit.bottom, 0.05);
        // A name without a description too.
        const PDFWord second = PDFReadBack::find(words, QStringLiteral("Montage"));
        // Both rows carry the same unit, so the second row's cell is the last match on the page.
        const PDFWord secondUnit = PDFReadBack::findLast(words, QStringLiteral("Stück"));
        ASSERT_FALSE(second.text.isEmpty());
        EXPECT_NEAR(second.bottom, secondUnit.bottom, 0.05);
    }
}

TEST_F(PDFDocumentFlowTest, BillGoesUnderTheContentWithTheFooterAboveIt)
{
    DrawnBill drawn;
    PDFDocumentBody short_ = body(2);
    short_.swissQRBill = marker(drawn);
    auto shortRenderer = renderer();
    const Result<QByteArray> pdf = PDFDocumentFlow::drawBody(*shortRenderer, short_);
    ASSERT_TRUE(pdf.ok());
    ASSERT_EQ(flowPageCount(*pdf), 1);
    // Drawn in both passes? One page: one pass, one bill.
    EXPECT_EQ(drawn.calls, 1);
    // The drawer is given the width of the whole sheet, not that of the content between the
    // margins.
    EXPECT_DOUBLE_EQ(drawn.pageWidth, PDFPageLayout::a4Width);
    const QList<PDFWord> words = PDFReadBack::words(*pdf, 0);
    const PDFWord mark = PDFReadBack::find(words, QStringLiteral("QRBILLMARK"));
    ASSERT_FALSE(mark.text.isEmpty());
    // The marker's baseline is at 200; the word's box may end somewhat below it, hence the
    // tolerance of 4 pt.
    EXPECT_NEAR(mark.bottom, 200, 4);
    // The footer stands 4 mm above the bill.
    const PDFWord page = PDFReadBack::find(words, QStringLiteral("Seite"));
    ASSERT_FALSE(page.text.isEmpty());
    // The page number has to clear the bill's upper edge at about 297.6 pt.
    EXPECT_GT(page.bottom, 105 * PDFPageLayout::pointsPerMM);
}

TEST_F(PDFDocumentFlowTest, BillThatDoesNotFitGetsAPageOfItsOwn)
{
    // Rows until the content ends low on the first page.
    int billAlone = 0;
    // The row count at which the bill stops fitting depends on the row height, so seven counts are
    // tried instead of one fixed number.
    for (int rows = 18; rows <= 24; ++rows) {
        SCOPED_TRACE(rows);
        DrawnBill drawn;
        bool billShared = false;
        PDFDocumentBody full = body(rows);
        full.swissQRBill = marker(drawn);
        auto flowRenderer = renderer(false);
        const Result<QByteArray> pdf = PDFDocumentFlow::drawBody(*flowRenderer, full);
        ASSERT_TRUE(pdf.ok());
        const int pages = flowPageCount(*pdf);
        const QList<PDFWord> last = PDFReadBack::words(*pdf, pages - 1);
        ASSERT_FALSE(PDFReadBack::find(last, QStringLiteral("QRBILLMARK")).text.isEmpty());
        // Nothing of the content reaches into the bill's zone and its 20 pt gap.
        for (const PDFWord& word : last) {
            if (word.text.startsWith(QStringLiteral("Posten"))) {
                // The limit is about 305.6 pt: 297.6 pt for the bill plus the 20 pt gap, less an
                // allowance of 12 pt for the word's box.
                EXPECT_GT(word.bottom, 105 * PDFPageLayout::pointsPerMM + 20 - 12) << qPrintable(word.text);
                billShared = true;
            }
        }
        // No row name on the last page means that the bill stands there without any part of the
        // table.
        if (!billShared)
            ++billAlone;
        if (pages > 1) {
            // Each page before the last keeps its own footer; the bill is only on the last.
            EXPECT_TRUE(PDFReadBack::find(PDFReadBack::words(*pdf, 0), QStringLiteral("QRBILLMARK")).text.isEmpty());
        }
    }
    // Without this the test would also pass if the bill had shared its page with rows at every
    // count, and the case it is named after would never have occurred.
    EXPECT_GT(billAlone, 0);
}

TEST_F(PDFDocumentFlowTest, DescriptionLongerThanAPageSplitsWithHeaderOnEveryPage)
{
    // Each of the 140 lines starts with its own numbered word, so the lines can be counted across
    // pages after the split.
    QStringList paragraph;
    for (int i = 1; i <= 140; ++i)
        paragraph.append(QStringLiteral("Zeile%1 der sehr langen Beschreibung").arg(i));
    PDFDocumentBody longRow = body(0);
    longRow.lineItemTable->items.append(row(1, QStringLiteral("Erster")));
    longRow.lineItemTable->items.append(row(2, QStringLiteral("Langer"), paragraph.join(QLatin1Char('\n'))));
    longRow.lineItemTable->items.append(row(3, QStringLiteral("Letzter")));
    auto flowRenderer = renderer(false);
    const Result<QByteArray> pdf = PDFDocumentFlow::drawBody(*flowRenderer, longRow);
    ASSERT_TRUE(pdf.ok());
    const int pages = flowPageCount(*pdf);
    ASSERT_GE(pages, 2);
    const double bottom = flowRenderer->layout.contentBottomY();
    int lines = 0;
    for (int page = 0; page < pages; ++page) {
        const QList<PDFWord> words = PDFReadBack::words(*pdf, page);
        for (const PDFWord& word : words) {
            if (!word.text.startsWith(QStringLiteral("Zeile")))
                continue;
            ++lines;
            // Allows the word's box to reach 2 pt below the content limit.
            EXPECT_GE(word.bottom, bottom - 2) << qPrintable(word.text);
        }
        if (page > 0) {
            EXPECT_FALSE(PDFReadBack::find(words, QStringLiteral("Beschreibung")).text.isEmpty()) << page;
        }
    }
    // A line lost at a page break would lower the count, and one drawn on both pages would raise
    // it.
    EXPECT_EQ(lines, 140);
    // The cells of the split row come with its first part, the next row after its last.
    EXPECT_FALSE(PDFReadBack::find(PDFReadBack::words(*pdf, 0), QStringLiteral("Langer")).text.isEmpty());
    EXPECT_FALSE(PDFReadBack::find(PDFReadBack::words(*pdf, pages - 1), QStringLiteral("Letzter")).text.isEmpty());
}

TEST_F(PDFDocumentFlowTest, LongClosingTextRunsOnToTheNextPageInsteadOfOverTheFooter)
{
    // The 15 rows take up part of the first page, so the 60 closing lines start in the middle of
    // it and have to break.
    PDFDocumentBody texts = body(15);
    QStringList closing;
    for (int i = 1; i <= 60; ++i)
        closing.append(QStringLiteral("Schlusszeile%1").arg(i));
    texts.closingText = closing.join(QLatin1Char('\n'));
    auto flowRenderer = renderer(false);
    // Switches to the simpler page break rule; even then a long text has to be split line by line
    // at the limit.
    flowRenderer->baseLayout.accuratePageBreaks = false;
    const Result<QByteArray> pdf = PDFDocumentFlow::drawBody(*flowRenderer, texts);
    ASSERT_TRUE(pdf.ok());
    const double bottom = flowRenderer->layout.contentBottomY();
    int lines = 0;
    for (int page = 0; page < flowPageCount(*pdf); ++page) {
        for (const PDFWord& word : PDFReadBack::words(*pdf, page)) {
            if (!word.text.startsWith(QStringLiteral("Schlusszeile")))
                continue;
            ++lines;
            EXPECT_GE(word.bottom, bottom - 3) << qPrintable(word.text);
        }
    }
    EXPECT_EQ(lines, 60);
}

TEST_F(PDFDocumentFlowTest, OnePageIsRenderedOnceTwoPagesPrintTheirTotal)
{
    auto onePage = renderer(false);
    ASSERT_TRUE(PDFDocumentFlow::drawBody(*onePage, body(3)).ok());
    // A document of one page leaves the override empty, as no total has to be carried into another
    // pass.
    EXPECT_FALSE(onePage->totalPagesOverride);

    auto twoPages = renderer(false);
    const Result<QByteArray> pdf = PDFDocumentFlow::drawBody(*twoPages, body(30));
    ASSERT_TRUE(pdf.ok());
    // The footers below name a total of 2, so 30 rows must give exactly two pages; a change in row
    // height may call for another row count here.
    ASSERT_EQ(flowPageCount(*pdf), 2);
    EXPECT_TRUE(PDFReadBack::text(*pdf, 0).contains(QStringLiteral("Seite 1 von 2")));
    EXPECT_TRUE(PDFReadBack::text(*pdf, 1).contains(QStringLiteral("Seite 2 von 2")));
    // The override is empty again after drawing, so the renderer does not carry this total into
    // its next document.
    EXPECT_FALSE(twoPages->totalPagesOverride);
}

TEST_F(PDFDocumentFlowTest, RepeatedHeadStandsOnEveryPageAndTheTableResumesBelowIt)
{
    auto flowRenderer = renderer(false);
    flowRenderer->baseLayout.repeatsFirstPageHead = true;
    const Result<QByteArray> pdf = PDFDocumentFlow::drawBody(*flowRenderer, body(45));
    ASSERT_TRUE(pdf.ok());
    ASSERT_GE(flowPageCount(*pdf), 2);
    const QList<PDFWord> second = PDFReadBack::words(*pdf, 1);
    const PDFWord number = PDFReadBack::find(second, QStringLiteral("RE-1"));
    ASSERT_FALSE(number.text.isEmpty());
    const PDFWord title = PDFReadBack::find(second, QStringLiteral("RECHNUNG"));
    ASSERT_FALSE(title.text.isEmpty());
    for (const PDFWord& word : second) {
        if (word.text.startsWith(QStringLiteral("Posten"))) {
            // A row's top must lie under the title's lower edge, which catches a table that
            // resumes at the height of a page without the repeated head.
            EXPECT_LT(word.top, title.bottom) << qPrintable(word.text);
        }
    }
}

TEST_F(PDFDocumentFlowTest, WithoutAccurateBreaksABlockMovesWhenLessThan80PointsAreLeft)
{
    int movedThoughItWouldFit = 0;
    // Each added row ends the table a little lower, so that at some count the space left falls
    // between what one line needs and 80 pt.
    for (int rows = 14; rows <= 26; ++rows) {
        SCOPED_TRACE(rows);
        PDFDocumentBody withInfo = body(rows);
        PDFPaymentInfo info;
        info.language = DocumentLanguage::german;
        // Only this one sentence is filled in, which keeps the block far shorter than the 80 pt
        // asked for.
        info.directDebitText = QStringLiteral("Lastschrifthinweis");
        withInfo.paymentInfo = info;
        auto flowRenderer = renderer(false);
        flowRenderer->baseLayout.accuratePageBreaks = false;
        const Result<QByteArray> pdf = PDFDocumentFlow::drawBody(*flowRenderer, withInfo);
        ASSERT_TRUE(pdf.ok());
        const double bottom = flowRenderer->layout.contentBottomY();
        const QList<PDFWord> first = PDFReadBack::words(*pdf, 0);
        const PDFWord sentence = PDFReadBack::find(first, QStringLiteral("Lastschrifthinweis"));
        if (!sentence.text.isEmpty()) {
            // The block has to start with 80 pt left. The sentence stands inside it, so its lower
            // edge may be up to two small font sizes further down.
            EXPECT_GT(sentence.bottom, bottom + 80 - 2 * flowRenderer->style.smallFontSize);
            continue;
        }
        // Moved: the table ended on the first page with room for the one line but not for 80 pt.
        double lowest = 1e9;
        // Finds the lowest row name on the first page. If there is none, the start value of 1e9
        // remains and the range check below rejects it.
        for (const PDFWord& word : first)
            if (word.text.startsWith(QStringLiteral("Posten")))
                lowest = std::min(lowest, word.bottom);
        // Counts a move only when the last row name stands between 30 and 80 pt above the limit.
        // With 50 pt left, for example, the sentence would fit, but the space is under 80 pt, so
        // the block goes to the next page.
        if (PDFReadBack::find(PDFReadBack::words(*pdf, 1), QStringLiteral("Posten1")).text.isEmpty()
            && lowest > bottom + 30 && lowest < bottom + 80)
            ++movedThoughItWouldFit;
    }
    // At least one row count must really have shown such an early move, or the loop would have
    // proved nothing about the 80 pt rule.
    EXPECT_GT(movedThoughItWouldFit, 0);
}

TEST_F(PDFDocumentFlowTest, LetterheadArtIsBlankedUnderTheBill)
{
    // One flat colour makes each point that is not blanked comparable exactly, and 120 to 170 is
    // close to the proportions of an A4 page.
    QImage art(120, 170, QImage::Format_RGB32);
    art.fill(QColor(40, 40, 120));
    DesignSettings design;
    PDFTemplateRenderer withLetterhead(PDFPageLayout::make(design, true), PDFStyleConfiguration::make(*company, design),
        PDFFooterComponent(company, DocumentLanguage::german), PDFLetterhead { art, std::nullopt, std::nullopt });
    PDFDocumentBody billed = body(2);
    // Unlike marker(), this drawer paints no background, so white in the bill's zone can only come
    // from the flow blanking the letterhead.
    billed.swissQRBill = [](PDFCanvas& canvas, double) {
        canvas.drawTextLine(QStringLiteral("BILL"), PDFFont { QStringLiteral("Helvetica"), 10 }, PDFColor {}, 20, 200);
    };
    const Result<QByteArray> pdf = PDFDocumentFlow::drawBody(withLetterhead, billed);
    ASSERT_TRUE(pdf.ok());
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(*pdf);
    ASSERT_TRUE(document);
    const QImage page = document->page(0)->renderToImage(36, 36);
    ASSERT_FALSE(page.isNull());
    const double scale = 36.0 / 72.0;
    // Turns page coordinates, counted from the bottom, into image pixels, counted from the top. At
    // 36 dpi a point is half a pixel, so (500, 100) becomes x 250 and y about 370.
    const auto pixelAt = [&](double x, double y) {
        return page.pixelColor(int(x * scale), int((PDFPageLayout::a4Height - y) * scale));
    };
    // Inside the bill's 105 mm: white; above it the letterhead's colour.
    EXPECT_EQ(pixelAt(500, 100), QColor(Qt::white));
    // At 290 pt this is just under the bill's upper edge at 297.6 pt, so the blanking has to reach
    // nearly the full height.
    EXPECT_EQ(pixelAt(500, 290), QColor(Qt::white));
    EXPECT_EQ(pixelAt(500, 500), QColor(40, 40, 120));
}
