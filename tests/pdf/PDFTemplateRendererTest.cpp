// A one-page document with header, info block, title and footer: positions read back with poppler,
// the properties an archive PDF needs, and the failures a caller must see.
#include "PDFTestSupport.h"

#include "pdf/render/PDFTemplateRenderer.h"
#include "pdf/render/PDFTypesetter.h"

#include <QDateTime>
#include <QDir>
#include <QPainter>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

namespace {

constexpr double mmInPoints = 2.83465;
constexpr double pageHeight = 841.89;

Date noonOn(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0)));
}

QImage redLogo(int width, int height)
{
    QImage logo(width, height, QImage::Format_ARGB32);
    logo.fill(QColor(200, 0, 0));
    return logo;
}

// The box of the pixels that are clearly red, in PDF points (origin bottom-left).
PDFRect redBox(const QImage& page)
{
    int left = page.width(), right = -1, top = page.height(), bottom = -1;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 80 && c.blue() < 80) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0)
        return {};
    return PDFRect { double(left), pageHeight - (bottom + 1), double(right - left + 1), double(bottom - top + 1) };
}

} // namespace

class PDFTemplateRendererTest : public PDFCompanyTest
{
protected:
    PDFHeaderComponent header(const DesignSettings& design) const
    {
        PDFHeaderComponent head;
        head.company = company;
        head.clientName = u"Müller Haustechnik GmbH"_qs;
        head.clientAddress = u"Müller Haustechnik GmbH\n\nz. Hd. Herrn Jörg Müller\nAm Markt 3\n80331 München"_qs;
        head.logoImage = redLogo(400, 100);
        head.showSenderLine = !(design.letterhead.enabled && design.letterhead.hideSenderLine);
        return head;
    }

    PDFMetadataBlock metadata() const
    {
        PDFMetadataBlock block;
        block.title = u"RECHNUNG"_qs;
        block.documentNumber = u"RE-2026-0042"_qs;
        block.documentDate = noonOn(2026, 3, 2);
        block.deliveryDate = noonOn(2026, 2, 27);
        block.customerNumber = u"K-1001"_qs;
        block.dueDate = noonOn(2026, 3, 16);
        block.language = DocumentLanguage::german;
        return block;
    }

    // Renders the head and the footer of one page in the design.
    Result<QByteArray> render(
        const DesignSettings& design, PDFTemplateRenderer::FooterMode mode = PDFTemplateRenderer::FooterMode::full)
    {
        company->setDesignSettings(design);
        const PDFPageLayout layout
            = PDFPageLayout::make(design, company->companyCountry() == CompanyCountry::switzerland);
        const PDFStyleConfiguration style = PDFStyleConfiguration::make(*company, design);
        PDFTemplateRenderer renderer(
            layout, style, PDFFooterComponent(company, DocumentLanguage::german), std::nullopt, mode);
        Result<PDFCanvas*> canvas = renderer.beginDocument();
        if (!canvas)
            return canvas.error();
        renderer.beginPage();
        bodyTop = renderer.drawHead(header(design), metadata(), **canvas);
        renderer.drawFooter();
        renderer.endPage();
        return renderer.endDocument();
    }

    static void save(const QByteArray& pdf, const QString& name)
    {
        const QDir dir(QStringLiteral(PDF_TEST_OUTPUT_DIR));
        QFile file(dir.filePath(name + u".pdf"_qs));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
        file.close();
        const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(pdf);
        ASSERT_TRUE(document);
        document->setRenderHint(Poppler::Document::Antialiasing);
        document->setRenderHint(Poppler::Document::TextAntialiasing);
        EXPECT_TRUE(document->page(0)->renderToImage(150, 150).save(dir.filePath(name + u".png"_qs)));
    }

    double bodyTop = 0;
};

TEST_F(PDFTemplateRendererTest, HeadAndFooterStandAtTheirPlaces)
{
    const Result<QByteArray> pdf = render(DesignSettings::fallback());
    ASSERT_TRUE(pdf.ok()) << qPrintable(pdf.error().description());
    save(*pdf, u"sample-head-footer"_qs);
    const QList<PDFWord> words = PDFReadBack::words(*pdf);

    // Sender line: baseline 45 mm below the top edge, 20 mm from the left.
    const PDFWord sender = PDFReadBack::find(words, u"Bäckerei"_qs);
    ASSERT_FALSE(sender.text.isEmpty()) << qPrintable(PDFReadBack::text(*pdf));
    EXPECT_NEAR(sender.x, 20 * mmInPoints, 0.6);
    EXPECT_LT(sender.bottom, pageHeight - 45 * mmInPoints);
    EXPECT_GT(sender.top, pageHeight - 45 * mmInPoints);

    // Address: first line 50 mm down, blank lines skipped, one line step apart.
    const PDFWord name = PDFReadBack::find(words, u"Müller"_qs);
    const PDFWord attention = PDFReadBack::find(words, u"z."_qs);
    const PDFWord town = PDFReadBack::find(words, u"München"_qs);
    EXPECT_NEAR(name.x, 20 * mmInPoints, 0.6);
    EXPECT_LT(name.bottom, pageHeight - 50 * mmInPoints);
    EXPECT_GT(name.top, pageHeight - 50 * mmInPoints);
    EXPECT_NEAR(name.bottom - attention.bottom, 9 + 4, 0.3);
    EXPECT_NEAR(attention.bottom - town.bottom, 2 * 13, 0.3);

    // Info block in DIN placement: labels at 125 mm, values 108 pt further.
    const PDFWord label = PDFReadBack::find(words, u"Rechnungsnr.:"_qs);
    const PDFWord number = PDFReadBack::find(words, u"RE-2026-0042"_qs);
    EXPECT_NEAR(label.x, 354.33125, 0.6);
    EXPECT_NEAR(number.x, 462.33125, 0.6);
    EXPECT_LT(label.bottom, pageHeight - 45 * mmInPoints);
    EXPECT_GT(label.top, pageHeight - 45 * mmInPoints);
    const PDFWord due = PDFReadBack::find(words, u"16.03.2026"_qs);
    // Five rows, each 7.5 + 4 + 2 pt below the one before.
    EXPECT_NEAR(number.bottom - due.bottom, 4 * 13.5, 0.3);

    // Title at the content top, 93 mm down; the body starts one title size and a section lower.
    const PDFWord title = PDFReadBack::find(words, u"RECHNUNG"_qs);
    EXPECT_NEAR(title.x, 50, 0.8);
    EXPECT_LT(title.bottom, pageHeight - 93 * mmInPoints);
    EXPECT_GT(title.top, pageHeight - 93 * mmInPoints);
    EXPECT_NEAR(bodyTop, pageHeight - 93 * mmInPoints - 20 - 16, 1e-9);

    // Footer columns a third of the content width apart, the first line 6 pt + one line below the rule.
    // The street stands in the sender line too: the footer's is the lower one.
    const PDFWord street = PDFReadBack::findLast(words, u"Lindenstraße"_qs);
    const PDFWord phone = PDFReadBack::find(words, u"Tel.:"_qs);
    const PDFWord tax = PDFReadBack::find(words, u"Steuernr.:"_qs);
    EXPECT_NEAR(street.x, 50, 0.6);
    EXPECT_NEAR(phone.x, 50 + 495.28 / 3, 0.6);
    EXPECT_NEAR(tax.x, 50 + 2 * 495.28 / 3, 0.6);
    const double firstFooterBaseline = 30 + 65 - 6 - 9.5;
    EXPECT_LT(phone.bottom, firstFooterBaseline);
    EXPECT_GT(phone.top, firstFooterBaseline);
    // Page number centred in the content width, 2 pt above the bottom margin.
    const PDFWord page = PDFReadBack::find(words, u"Seite"_qs);
    const PDFWord total = PDFReadBack::find(words, u"von"_qs);
    EXPECT_LT(page.bottom, 32);
    EXPECT_GT(page.top, 32);
    const double pageTextWidth = PDFTypesetter::textWidth(u"Seite 1 von 1"_qs, { u"HelveticaNeue"_qs, 6.5 });
    EXPECT_NEAR(page.x, 50 + (495.28 - pageTextWidth) / 2, 0.6);
    EXPECT_LT(page.x, total.x);

    // The logo without a frame: 150 × 37.5 pt in the top-right corner inside the margins.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(*pdf);
    const PDFRect logo = redBox(document->page(0)->renderToImage(72, 72));
    EXPECT_NEAR(logo.x, 395.28, 1.5);
    EXPECT_NEAR(logo.maxX(), 545.28, 1.5);
    EXPECT_NEAR(logo.maxY(), pageHeight - 50, 1.5);
    EXPECT_NEAR(logo.height, 37.5, 1.5);
}

TEST_F(PDFTemplateRendererTest, DesignsMoveLogoInfoBlockAndTitle)
{
    DesignSettings design = DesignSettings::standard();
    design.logoPosition = DesignSettings::LogoPosition::center;
    design.logoSize = DesignSettings::LogoSize::s;
    design.fontFamily = DesignSettings::FontFamily::lato;
    design.templateKind = DesignSettings::Template::serif;
    design.footerTextSize = DesignSettings::FooterTextSize::large;
    company->setAccentColorHex(u"#1F6F4A"_qs);
    const Result<QByteArray> pdf = render(design);
    ASSERT_TRUE(pdf.ok());
    save(*pdf, u"sample-head-footer-lato-right"_qs);
    const QList<PDFWord> words = PDFReadBack::words(*pdf);

    // Right-aligned info block: values end at the right margin.
    const PDFWord number = PDFReadBack::find(words, u"RE-2026-0042"_qs);
    const PDFWord due = PDFReadBack::find(words, u"16.03.2026"_qs);
    EXPECT_NEAR(number.right, 545.28, 0.6);
    EXPECT_NEAR(due.right, 545.28, 0.6);
    const PDFWord label = PDFReadBack::find(words, u"Rechnungsnr.:"_qs);
    EXPECT_GE(label.x, 305.63825 - 0.5);

    // Footer in 8.5 pt: first line one larger line step under the rule of the 77 pt zone.
    const PDFWord phone = PDFReadBack::find(words, u"Tel.:"_qs);
    const double firstBaseline = 30 + 77 - 6 - 11.5;
    EXPECT_LT(phone.bottom, firstBaseline);
    EXPECT_GT(phone.top, firstBaseline);

    // The logo frame of size s, centred, touching the frame's top edge; 100 × 25 pt.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(*pdf);
    const PDFRect logo = redBox(document->page(0)->renderToImage(72, 72));
    EXPECT_NEAR(logo.midX(), 595.28 / 2, 1.5);
    EXPECT_NEAR(logo.width, 100, 1.5);
    EXPECT_NEAR(logo.maxY(), 791.89, 1.5);

    // Every font is Lato, embedded.
    for (const Poppler::FontInfo& font : document->fonts())
        EXPECT_TRUE(font.name().contains(u"Lato"_qs)) << qPrintable(font.name());
}

TEST_F(PDFTemplateRendererTest, ArchiveReadyPDF)
{
    const Result<QByteArray> pdf = render(DesignSettings::standard());
    ASSERT_TRUE(pdf.ok());
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(*pdf);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 1);
    const QSizeF size = document->page(0)->pageSizeF();
    EXPECT_NEAR(size.width(), 595.28, 0.001);
    EXPECT_NEAR(size.height(), 841.89, 0.001);
    // No document information at all: no title, author, creator, subject, not even cairo's producer.
    EXPECT_EQ(document->infoKeys(), QStringList {});

    const QList<Poppler::FontInfo> fonts = document->fonts();
    ASSERT_GE(fonts.size(), 2);
    for (const Poppler::FontInfo& font : fonts) {
        EXPECT_TRUE(font.isEmbedded()) << qPrintable(font.name());
        EXPECT_NE(font.type(), Poppler::FontInfo::Type3) << qPrintable(font.name());
        EXPECT_TRUE(font.name().contains(u"LiberationSans"_qs)) << qPrintable(font.name());
    }
    // A classic cross-reference table that an incremental update can extend; a lossless image that
    // is not interpolated.
    EXPECT_TRUE(pdf->contains("\nxref\n"));
    EXPECT_FALSE(pdf->contains("/XRef"));
    EXPECT_FALSE(pdf->contains("/ObjStm"));
    EXPECT_TRUE(pdf->contains("/Subtype /Image"));
    EXPECT_FALSE(pdf->contains("/Interpolate true"));
    EXPECT_FALSE(pdf->contains("/DCTDecode"));
}

TEST_F(PDFTemplateRendererTest, MeasuredWidthsAreTheDrawnWidths)
{
    const PDFPageLayout layout = PDFPageLayout::make(DesignSettings::standard(), false);
    PDFTemplateRenderer renderer(layout, PDFStyleConfiguration::base(), PDFFooterComponent(company, std::nullopt));
    PDFCanvas* canvas = renderer.beginDocument().value();
    renderer.beginPage();
    const QList<PDFFont> fonts = { { u"HelveticaNeue"_qs, 7.5 }, { u"Lato-Bold"_qs, 13 }, { u"Roboto-Regular"_qs, 6.5 },
        { u"Montserrat-Regular"_qs, 9 } };
    double y = 700;
    for (const PDFFont& font : fonts) {
        canvas->drawTextLine(u"Zahlbar bis 16.03.2026"_qs, font, PDFColor {}, 100, y);
        y -= 40;
    }
    renderer.endPage();
    const Result<QByteArray> pdf = renderer.endDocument();
    ASSERT_TRUE(pdf.ok());
    const QList<PDFWord> words = PDFReadBack::words(*pdf);
    QList<PDFWord> lastWords;
    for (const PDFWord& word : words) {
        if (word.text == u"16.03.2026"_qs)
            lastWords.append(word);
    }
    ASSERT_EQ(lastWords.size(), fonts.size());
    // TrueType and OpenType (CFF) faces alike are embedded as subsets, never as Type 3.
    const std::unique_ptr<Poppler::Document> document = Poppler::Document::loadFromData(*pdf);
    const QList<Poppler::FontInfo> embedded = document->fonts();
    EXPECT_EQ(embedded.size(), fonts.size());
    for (const Poppler::FontInfo& font : embedded) {
        EXPECT_TRUE(font.isEmbedded()) << qPrintable(font.name());
        EXPECT_NE(font.type(), Poppler::FontInfo::Type3) << qPrintable(font.name());
    }
    for (qsizetype i = 0; i < fonts.size(); ++i)
        EXPECT_NEAR(
            lastWords.at(i).right, 100 + PDFTypesetter::textWidth(u"Zahlbar bis 16.03.2026"_qs, fonts.at(i)), 0.2)
            << qPrintable(fonts.at(i).name);
}

TEST_F(PDFTemplateRendererTest, FailuresAreErrorsNeverEmptyBytes)
{
    PDFTemplateRenderer renderer(
        PDFPageLayout {}, PDFStyleConfiguration::base(), PDFFooterComponent(company, std::nullopt));
    const Result<QByteArray> notBegun = renderer.endDocument();
    ASSERT_FALSE(notBegun.ok());
    EXPECT_TRUE(notBegun.error().description().startsWith(u"Das PDF-Dokument konnte nicht erstellt werden"_qs));

    ASSERT_TRUE(renderer.beginDocument().ok());
    const Result<QByteArray> noPage = renderer.endDocument();
    ASSERT_FALSE(noPage.ok());
    EXPECT_TRUE(noPage.error().description().contains(u"keine Seite"_qs));

    // A page size cairo refuses: the beginning fails with the reason, and so does the end.
    PDFPageLayout impossible;
    impossible.pageWidth = -5;
    PDFTemplateRenderer broken(impossible, PDFStyleConfiguration::base(), PDFFooterComponent(company, std::nullopt));
    const Result<PDFCanvas*> begun = broken.beginDocument();
    ASSERT_FALSE(begun.ok());
    EXPECT_TRUE(begun.error().description().startsWith(u"Das PDF-Dokument konnte nicht erstellt werden: "_qs));
    broken.beginPage();
    EXPECT_FALSE(broken.endDocument().ok());
}

TEST_F(PDFTemplateRendererTest, EachBeginStartsAFreshDocumentAndPageNumbersCount)
{
    const PDFPageLayout layout = PDFPageLayout::make(DesignSettings::standard(), false);
    PDFTemplateRenderer renderer(layout, PDFStyleConfiguration::base(),
        PDFFooterComponent(company, DocumentLanguage::english), std::nullopt,
        PDFTemplateRenderer::FooterMode::pageNumberOnly);
    ASSERT_TRUE(renderer.beginDocument().ok());
    for (int i = 0; i < 3; ++i) {
        renderer.beginPage();
        renderer.drawFooter();
        renderer.endPage();
    }
    const Result<QByteArray> first = renderer.endDocument();
    ASSERT_TRUE(first.ok());
    EXPECT_TRUE(PDFReadBack::text(*first, 1).contains(u"Page 2 of 2"_qs)) << qPrintable(PDFReadBack::text(*first, 1));

    renderer.totalPagesOverride = 3;
    renderer.layout.repeatedHeadBottomY = 500;
    ASSERT_TRUE(renderer.beginDocument().ok());
    EXPECT_TRUE(renderer.pdfData().isEmpty());
    EXPECT_EQ(renderer.pageCount(), 0);
    EXPECT_FALSE(renderer.layout.repeatedHeadBottomY.has_value());
    renderer.beginPage();
    renderer.drawFooter();
    renderer.endPage();
    const Result<QByteArray> second = renderer.endDocument();
    ASSERT_TRUE(second.ok());
    const QString text = PDFReadBack::text(*second);
    EXPECT_TRUE(text.contains(u"Page 1 of 3"_qs)) << qPrintable(text);
    // Only the page number: no footer columns.
    EXPECT_FALSE(text.contains(u"Lindenstraße"_qs));
}

TEST(PDFFooterModeTest, TheLetterheadChoosesWhatTheFooterShows)
{
    DesignSettings design = DesignSettings::standard();
    design.letterhead.hideFooter = true;
    design.letterhead.showPageNumbers = true;
    EXPECT_EQ(PDFTemplateRenderer::footerModeFor(design), PDFTemplateRenderer::FooterMode::full);
    design.letterhead.enabled = true;
    EXPECT_EQ(PDFTemplateRenderer::footerModeFor(design), PDFTemplateRenderer::FooterMode::pageNumberOnly);
    design.letterhead.showPageNumbers = false;
    EXPECT_EQ(PDFTemplateRenderer::footerModeFor(design), PDFTemplateRenderer::FooterMode::none);
    design.letterhead.hideFooter = false;
    EXPECT_EQ(PDFTemplateRenderer::footerModeFor(design), PDFTemplateRenderer::FooterMode::full);
}

TEST_F(PDFTemplateRendererTest, WrappedTextOperations)
{
    const PDFPageLayout layout = PDFPageLayout::make(DesignSettings::standard(), false);
    PDFTemplateRenderer renderer(layout, PDFStyleConfiguration::base(), PDFFooterComponent(company, std::nullopt));
    PDFCanvas measuring = PDFCanvas::measuring();
    const double step = 7.5 + 4;
    // Only line feeds: one step per line feed plus one, nothing drawn.
    EXPECT_DOUBLE_EQ(renderer.drawBodyText(u"\n\n"_qs, measuring, 500), 500 - 3 * step);
    EXPECT_DOUBLE_EQ(renderer.drawSpacedBodyText(u"eine Zeile"_qs, measuring, 500), 500 - 8 - step);
    // A long paragraph breaks into as many lines as the typesetter makes for the content width.
    const QString paragraph = QString(u"Wir danken für Ihren Auftrag und bitten um Überweisung. "_qs).repeated(8);
    const int lines = int(PDFTypesetter::lineEnds(paragraph, { u"Helvetica Neue"_qs, 7.5 }, 495.28).size());
    EXPECT_GT(lines, 1);
    EXPECT_NEAR(renderer.drawNoteText(paragraph, measuring, 500), 500 - lines * step, 1e-9);
    // A word wider than the line still ends.
    EXPECT_LT(renderer.drawWrappedText(
                  QString(400, u'W'), measuring, { u"HelveticaNeue"_qs, 9 }, PDFColor {}, 50, 500, 20, 0),
        500);
    EXPECT_NEAR(renderer.drawLabeledText(u"Hinweis:"_qs, u"kurz"_qs, measuring, 500), 500 - step, 1e-9);
}
