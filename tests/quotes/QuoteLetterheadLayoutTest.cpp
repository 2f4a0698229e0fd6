// The page set-up of a quote's PDF on the company's letterhead: continuation pages start 4 mm below
// the letterhead's printed head when that reaches below the usual top, or where the design says,
// never higher than 15 mm and never so low that no content fits above the footer.
#include "FollowUpTestSupport.h"

#include "pdf/design/PDFPageLayout.h"
#include "pdf/render/PDFGenerator.h"
#include "pdf/settings/DesignSettings.h"

#include <cairo-pdf.h>
#include <cairo.h>

namespace {

cairo_status_t appendQuoteLetterheadBytes(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// A two-page A4 letterhead: a logo on the first page and, on the second, a head band from 12 mm
// down to `headBottomMM`.
QByteArray quoteLetterhead(double headBottomMM)
{
    QByteArray pdf;
    constexpr double mm = PDFPageLayout::pointsPerMM;
    cairo_surface_t* surface
        = cairo_pdf_surface_create_for_stream(&appendQuoteLetterheadBytes, &pdf, PDFPageLayout::a4Width, PDFPageLayout::a4Height);
    cairo_t* cr = cairo_create(surface);
    cairo_rectangle(cr, 140 * mm, 15 * mm, 50 * mm, 20 * mm);
    cairo_fill(cr);
    cairo_show_page(cr);
    cairo_rectangle(cr, 20 * mm, 12 * mm, 170 * mm, (headBottomMM - 12) * mm);
    cairo_fill(cr);
    cairo_show_page(cr);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

} // namespace

using QuoteLetterheadLayoutTest = FollowUpTest;

TEST_F(QuoteLetterheadLayoutTest, ContinuationTopOfTheQuotePDF)
{
    struct Case
    {
        const char* name;
        double headBottomMM;
        std::optional<double> designMM;
        std::optional<double> expectedMM;
    };
    const Case cases[] = {
        { "head ending at 30 mm", 30, std::nullopt, 34.0 },
        { "head above the usual top", 18, std::nullopt, std::nullopt },
        { "design 5 mm", 30, 5.0, 15.0 },
        { "design 50 mm wins over the head", 30, 50.0, 50.0 },
        { "design 300 mm", 30, 300.0, 200.0 },
    };
    for (const Case& c : cases) {
        DesignSettings design = DesignSettings::standard();
        design.letterhead.enabled = true;
        design.letterhead.continuationTopMM = c.designMM;
        m_company->setDesignSettingsData(design.toJSON());
        m_company->setLetterheadPDFData(quoteLetterhead(c.headBottomMM));
        const PDFGenerator generator = PDFGenerator::forCompany(*m_company);
        ASSERT_EQ(generator.layout.continuationTopMM.has_value(), c.expectedMM.has_value()) << c.name;
        if (c.expectedMM) {
            EXPECT_NEAR(*generator.layout.continuationTopMM, *c.expectedMM, 0.2) << c.name;
        }
    }

    // Without the letterhead switched on the design's top is not applied.
    DesignSettings plain = DesignSettings::standard();
    plain.letterhead.continuationTopMM = 5.0;
    m_company->setDesignSettingsData(plain.toJSON());
    EXPECT_FALSE(PDFGenerator::forCompany(*m_company).layout.continuationTopMM.has_value());

    // A quote drawn on it is a PDF.
    Quote* q = quote({ { 1, 100 } });
    const Result<QByteArray> pdf = PDFGenerator::forCompany(*m_company).makeQuotePDF(*q);
    ASSERT_TRUE(pdf.ok());
    EXPECT_TRUE(pdf.value().startsWith("%PDF"));
}
