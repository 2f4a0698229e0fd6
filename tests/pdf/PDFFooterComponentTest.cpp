// The footer columns per company country, the line breaking of their items and the drawn footer.
#include "PDFTestSupport.h"

#include "pdf/blocks/PDFFooterComponent.h"
#include "pdf/design/PDFPageLayout.h"
#include "pdf/design/PDFStyleConfiguration.h"
#include "pdf/render/PDFTemplateRenderer.h"

#include <gtest/gtest.h>

namespace {

// Checks the footer from its texts to the drawn page. The fixture builds a footer component on the
// shared company, and the tests change company fields and compare the three columns by their plain
// texts, country by country. Further tests feed the static text helpers and the wrapping directly,
// without a company. The last one follows a column that is too long through wrapping, the growth
// of the footer zone and a rendered page read back as text.
QStringList texts(const QList<PDFFooterEntry>& entries)
{
    QStringList result;
    for (const PDFFooterEntry& entry : entries)
        result.append(entry.text);
    return result;
}

} // namespace

class PDFFooterComponentTest : public PDFCompanyTest
{
protected:
    // Builds a new component on each call, so a test can change the company between two calls and
    // compare the columns before and after.
    PDFFooterComponent::Columns columns() const
    {
        return PDFFooterComponent(company, DocumentLanguage::german).columns();
    }
};

TEST_F(PDFFooterComponentTest, GermanGmbH)
{
    company->setRegisteredSeat(u"Potsdam"_qs);
    company->setAccountHolder(u" bäckerei sonnenschein "_qs);
    const PDFFooterComponent::Columns c = columns();
    EXPECT_EQ(texts(c[0]),
        (QStringList { u"Bäckerei Sonnenschein GmbH"_qs, u"Lindenstraße 12"_qs, u"10115 Berlin"_qs, u"Sitz: Potsdam"_qs,
            u"Amtsgericht Charlottenburg, HRB 123456 B"_qs, u"Geschäftsführung: Anna Sommer"_qs }));
    // The layout text differs from the printed text only in its blanks: no-break ones hold "HRB
    // 123456 B" together, while the plain blank after the comma still lets the line break there.
    EXPECT_EQ(c[0].at(4).layoutText, u"Amtsgericht Charlottenburg, HRB\u00A0123456\u00A0B"_qs);
    EXPECT_EQ(texts(c[1]),
        (QStringList { u"Tel.: 030 1234567"_qs, u"E-Mail: info@sonnenschein.de"_qs, u"Web: www.sonnenschein.de"_qs }));
    // The account holder equals the company name apart from case and blanks: no line.
    EXPECT_EQ(texts(c[2]),
        (QStringList { u"Steuernr.: 27/123/45678"_qs, u"USt-IdNr.: DE123456789"_qs, u"Bank: Berliner Sparkasse"_qs,
            u"IBAN: DE89 3704 0044 0532 0130 00"_qs }));
}

TEST_F(PDFFooterComponentTest, SecondAccountAndAccountHolder)
{
    company->setSecondBankName(u"Volksbank"_qs);
    company->setSecondIBAN(u"de89370400440532013000"_qs);
    company->setAccountHolder(u"Anna Sommer"_qs);
    QStringList third = texts(columns()[2]);
    // The same account written differently is no second account.
    EXPECT_FALSE(third.contains(u"Bank: Volksbank"_qs));
    // The account holder is printed because it differs from the company name, and it closes the
    // column after the bank lines.
    EXPECT_EQ(third.last(), u"Kontoinhaber: Anna Sommer"_qs);

    company->setSecondIBAN(u"DE02 1001 0010 0006 8201 01"_qs);
    third = texts(columns()[2]);
    // Skips the tax number and the VAT ID at positions 0 and 1. The four entries after them show
    // that each bank name stands directly before its own IBAN.
    EXPECT_EQ(third.mid(2, 4),
        (QStringList { u"Bank: Berliner Sparkasse"_qs, u"IBAN: DE89 3704 0044 0532 0130 00"_qs, u"Bank: Volksbank"_qs,
            u"IBAN: DE02 1001 0010 0006 8201 01"_qs }));
}

TEST_F(PDFFooterComponentTest, CountriesChooseTheirLines)
{
    // One country with the lines it should print. firstColumnTail is what follows name, street and
    // town in the first column; the other two are the first entries of the third column.
    struct Case
    {
        const char* country;
        QStringList firstColumnTail;
        QString taxLine;
        QString vatLine;
    };
    // The fields of several countries are filled at once, so a case passes only if the country
    // picks its own lines and leaves the rest out. The RCS number, for example, shows up for FR
    // and LU but not for AT or CH.
    company->setRcs(u"B123456"_qs);
    company->setSiret(u"732 829 320 00074"_qs);
    company->setShareCapital(u"10 000 €"_qs);
    company->setBusinessPermitNumber(u" 10012345/0 "_qs);
    // With this legal form the expected tails hold neither seat nor managers, which leaves the
    // register lines of the country on their own.
    company->setLegalFormID(u"sonstige"_qs);
    const Case cases[] = {
        { "AT", { u"FN HRB 123456 B"_qs }, u"Steuernr.: 27/123/45678"_qs, u"UID-Nr.: DE123456789"_qs },
        { "CH", {}, u"UID: 27/123/45678"_qs, u"MWST-Nr.: DE123456789"_qs },
        { "FR", { u"RCS: B123456"_qs, u"SIRET: 732 829 320 00074"_qs, u"Capital social\u00A0: 10 000 €"_qs },
            u"Steuernr.: 27/123/45678"_qs, u"USt-IdNr.: DE123456789"_qs },
        { "LU", { u"R.C.S. Luxembourg B123456"_qs, u"Niederlassungsgenehmigung: 10012345/0"_qs },
            u"Matrikelnr.: 27/123/45678"_qs, u"USt-IdNr.: DE123456789"_qs },
        // Unknown codes count as Germany.
        { "XX", { u"Amtsgericht Charlottenburg, HRB 123456 B"_qs }, u"Steuernr.: 27/123/45678"_qs,
            u"USt-IdNr.: DE123456789"_qs },
    };
    for (const Case& c : cases) {
        // Stored in lower case ("at", "ch"), so the choice of the country must not depend on the
        // case of the code.
        company->setCountry(QString::fromLatin1(c.country).toLower());
        const PDFFooterComponent::Columns columns = this->columns();
        // mid(3) drops the company name, the street and the line with postal code and town. For CH
        // nothing may remain after them.
        EXPECT_EQ(texts(columns[0]).mid(3), c.firstColumnTail) << c.country;
        EXPECT_EQ(texts(columns[2]).value(0), c.taxLine) << c.country;
        EXPECT_EQ(texts(columns[2]).value(1), c.vatLine) << c.country;
    }
    // A Dutch company prints its KvK number without label and never a tax number.
    company->setCountry(u"NL"_qs);
    company->setLegalFormID(u"bv"_qs);
    company->setRegisterNumber(u"12345678"_qs);
    const PDFFooterComponent::Columns dutch = columns();
    EXPECT_EQ(texts(dutch[0]).mid(3), (QStringList { u"Sitz: Berlin"_qs, u"KvK 12345678"_qs }));
    EXPECT_EQ(texts(dutch[2]).value(0), u"USt-IdNr.: DE123456789"_qs);
    // The name was not touched in this test, yet it ends in B.V. where the German test reads GmbH:
    // the suffix follows the legal form ID.
    EXPECT_EQ(texts(dutch[0]).value(0), u"Bäckerei Sonnenschein B.V."_qs);
}

TEST(PDFFooterTextsTest, CountryTexts)
{
    // The prefix may be missing, in any of these cases, or joined to the number; each input ends
    // as one "FN" and one blank before the number.
    for (const QString& entered : { u"fn 123456a"_qs, u"FN123456a"_qs, u" 123456a "_qs, u"Fn  123456a"_qs })
        EXPECT_EQ(PDFFooterComponent::austrianRegisterText(entered), u"FN 123456a"_qs) << qPrintable(entered);
    EXPECT_EQ(PDFFooterComponent::luxembourgRegisterText(u"B123456"_qs), u"R.C.S. Luxembourg B123456"_qs);
    // A text that already brings its own label is only trimmed and gets no second prefix; its
    // spelling stays as entered. A bare number like B123456 receives the full label.
    EXPECT_EQ(PDFFooterComponent::luxembourgRegisterText(u" r.c.s. Luxembourg B1 "_qs), u"r.c.s. Luxembourg B1"_qs);
    EXPECT_EQ(PDFFooterComponent::luxembourgRegisterText(u"Registre B1"_qs), u"Registre B1"_qs);
    EXPECT_EQ(PDFFooterComponent::frenchShareCapitalText(u" 5000 € "_qs), u"Capital social\u00A0: 5000 €"_qs);

    const PDFFooterEntry labeled = PDFFooterEntry::labeled(u"USt-IdNr.:"_qs, u"DE 123"_qs);
    EXPECT_EQ(labeled.text, u"USt-IdNr.: DE 123"_qs);
    // Each replacement is one character for one character: the hyphen and the blank inside the
    // value become no-break, the blank after the colon stays a place to break. Equal lengths let a
    // break position found in the layout text be applied to the printed text.
    EXPECT_EQ(labeled.layoutText, u"USt\u2011IdNr.: DE\u00A0123"_qs);
    // A layout text of another length is not trusted.
    EXPECT_EQ(PDFFooterEntry::make(u"abc"_qs, u"ab"_qs).layoutText, u"abc"_qs);
}

TEST(PDFFooterWrapTest, ItemsBreakOnlyWhereTheirLayoutTextAllows)
{
    const PDFFont font { u"HelveticaNeue"_qs, 6.5 };
    const PDFFooterEntry iban = PDFFooterEntry::labeled(u"IBAN:"_qs, u"DE89 3704 0044 0532 0130 00"_qs);
    // Measures the value without its label, so that the widths below can be set just above and
    // well below it.
    const double ibanWidth = PDFTypesetter::textWidth(u"DE89 3704 0044 0532 0130 00"_qs, font);
    // Two points more than the value is too narrow for label and value together. The blanks in the
    // value are no-break in the layout text, so the one possible break is after the label, and the
    // lines come back with the plain blanks of the printed text.
    EXPECT_EQ(PDFFooterComponent::wrap(iban, font, ibanWidth + 2),
        (QStringList { u"IBAN:"_qs, u"DE89 3704 0044 0532 0130 00"_qs }));
    // Fits: one line, even an empty one.
    EXPECT_EQ(PDFFooterComponent::wrap(iban, font, 500), QStringList { iban.text });
    EXPECT_EQ(PDFFooterComponent::wrap(PDFFooterEntry::plain(QString()), font, 10), QStringList { QString() });
    // Wider than the column even alone: broken where the typesetter must, nothing lost.
    const QStringList narrow = PDFFooterComponent::wrap(iban, font, ibanWidth / 2);
    EXPECT_GT(narrow.size(), 2);
    // Compared without blanks, since a break may take the blank it falls on; every other character
    // has to survive in its order.
    EXPECT_EQ(narrow.join(QString()).remove(QLatin1Char(' ')), QString(iban.text).remove(QLatin1Char(' ')));
}

TEST_F(PDFFooterComponentTest, LongColumnGrowsTheZoneAndAllLinesAreDrawn)
{
    // The managers and the board chair are printed in the first column, so this list makes that
    // column the long one.
    company->setFurtherManagers(u"Ben Berg, Carla Clausen, Dieter Dorn, Emil Eck, Frieda Fuchs, Gustav Gans, "
                                u"Hanna Huber, Ida Iske, Jens Jung, Karla Kraus"_qs);
    company->setSupervisoryBoardChair(u"Dora Dahl"_qs);
    const PDFPageLayout layout = PDFPageLayout::make(DesignSettings::standard(), false);
    const PDFStyleConfiguration style
        = PDFStyleConfiguration::make(company->accentColorHex(), DesignSettings::standard());
    const PDFFooterComponent footer(company, DocumentLanguage::german);
    const PDFFooterComponent::ColumnLines lines = footer.columnLines(layout, style);
    ASSERT_GT(lines[0].size(), 6);
    // Six lines fit the zone as it is and each further one adds 6.5 + 3 = 9.5 pt; eight lines
    // would give 19 pt. The assertion before it makes sure that there is growth to measure.
    EXPECT_DOUBLE_EQ(footer.extraZoneHeight(layout, style), double(lines[0].size() - 6) * (6.5 + 3));

    PDFTemplateRenderer renderer(layout, style, footer);
    // The footer is drawn through the renderer, so the canvas itself is not needed, but the
    // document has to be begun before its first page.
    PDFCanvas* canvas = renderer.beginDocument().value();
    (void)canvas;
    renderer.beginPage();
    renderer.drawFooter();
    renderer.endPage();
    const Result<QByteArray> pdf = renderer.endDocument();
    ASSERT_TRUE(pdf.ok());
    const QString drawn = PDFReadBack::text(*pdf);
    // The last name of the list stands far down the column, so finding it shows that the lines
    // beyond the usual six reach the page.
    EXPECT_TRUE(drawn.contains(u"Karla Kraus"_qs)) << qPrintable(drawn);
    EXPECT_TRUE(drawn.contains(u"Seite 1 von 1"_qs)) << qPrintable(drawn);
}
