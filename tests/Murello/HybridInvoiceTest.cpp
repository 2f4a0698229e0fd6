// Invoices whose embedded e-invoice gives the true amounts: the public EN 16931 example invoices are drawn
// as PDF pages, made hybrid with their XML inside, and the amounts read from the page are held against the
// XML's grand total and VAT breakdown.
#include "MurelloTestSupport.h"

#include "Murello/Murello.h"
#include "einvoice/pdf/FacturXPDFEmbedder.h"
#include "pdf/render/PDFCanvas.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace Murello;

namespace {

// What the XML states about the amounts.
struct InvoiceXMLValues
{
    // Text fields stay empty when the XML lacks the element. Amounts are kept as the XML writes
    // them and are parsed only when they are printed or compared.
    QString id;
    QString seller;
    QString currency;
    QList<std::pair<QString, QString>> items;
    QString lineTotal;
    QString chargeTotal;
    QString allowanceTotal;
    QString taxBasis;
    QString grandTotal;
    // Rates are fractions, so 19 percent is held as 0.19.
    QList<ReceiptTaxLine> taxLines;
};

// Reading the text also consumes the element's end tag, so the caller gets no EndElement for it.
// Text of nested elements is joined in instead of raising an error.
QString childText(QXmlStreamReader &xml)
{
    return xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
}

// Walks the XML once and keeps the names of the open elements in path, since one name can mean
// different things: LineTotalAmount is an item's total inside a line item and the sum of the items
// inside the header summation. Names are compared without their namespace prefix.
InvoiceXMLValues valuesOf(const QByteArray &data)
{
    InvoiceXMLValues values;
    QXmlStreamReader xml(data);
    QStringList path;
    // Holds the product name until the item's LineTotalAmount arrives, so the name has to come
    // before the total.
    QString itemName;
    ReceiptTaxLine tax;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            // A header tax line is complete when its element closes. The path test keeps the tax
            // elements of single items out.
            if (xml.name() == u"ApplicableTradeTax" && path.contains(u"ApplicableHeaderTradeSettlement"_qs))
                values.taxLines.append(tax);
            path.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        const bool inHeaderTax = path.contains(u"ApplicableHeaderTradeSettlement"_qs)
            && path.contains(u"ApplicableTradeTax"_qs);
        const bool inSummation = path.contains(u"SpecifiedTradeSettlementHeaderMonetarySummation"_qs);
        const auto decimal = [&xml] { return *Decimal::parse(childText(xml)); };
        // Elements read as text end themselves: they never enter the path.
        if (name == u"ID" && path.endsWith(u"ExchangedDocument"_qs))
            values.id = childText(xml);
        else if (name == u"Name" && path.endsWith(u"SellerTradeParty"_qs))
            values.seller = childText(xml);
        else if (name == u"Name" && path.endsWith(u"SpecifiedTradeProduct"_qs))
            itemName = childText(xml);
        else if (name == u"LineTotalAmount" && path.contains(u"IncludedSupplyChainTradeLineItem"_qs))
            values.items.append({ itemName, childText(xml) });
        else if (name == u"InvoiceCurrencyCode")
            values.currency = childText(xml);
        else if (inHeaderTax && name == u"CalculatedAmount")
            tax.tax = decimal();
        else if (inHeaderTax && name == u"BasisAmount")
            tax.net = decimal();
        else if (inHeaderTax && name == u"RateApplicablePercent")
            tax.rate = decimal() / Decimal(100);
        else if (inSummation && name == u"LineTotalAmount")
            values.lineTotal = childText(xml);
        else if (inSummation && name == u"ChargeTotalAmount")
            values.chargeTotal = childText(xml);
        else if (inSummation && name == u"AllowanceTotalAmount")
            values.allowanceTotal = childText(xml);
        else if (inSummation && name == u"TaxBasisTotalAmount")
            values.taxBasis = childText(xml);
        else if (inSummation && name == u"GrandTotalAmount")
            values.grandTotal = childText(xml);
        else
            path.append(name);
    }
    // A syntax error also ends the loop, because atEnd turns true on it; without this check a
    // broken file would look merely incomplete.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return values;
}

// German notation with thousands points and two places: 1460.5 gives 1.460,50.
QString germanAmount(const QString &xmlAmount)
{
    // Traced for 1460.5: cents is 146050, the whole part 1460 becomes 1.460 and the remainder is
    // 50. The sign is taken off first and put back at the end, so -0.5 keeps its minus although
    // its whole part is 0.
    const Decimal value = *Decimal::parse(xmlAmount);
    const Decimal cents = value.abs() * Decimal(100);
    // Taking the text before the decimal point cuts off fractions of a cent instead of rounding:
    // 12.345 prints as 12,34.
    const long long units = cents.toString().section(u'.', 0, 0).toLongLong();
    QString whole = QString::number(units / 100);
    // Works from the right, so an inserted point does not shift the positions still to come; at >
    // 0 keeps a point from landing in front of 123.
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u'.');
    return (value.isNegative() ? u"-"_qs : QString()) + whole + u',' + QString::number(units % 100).rightJustified(2, u'0');
}

// Cairo hands the PDF over in pieces, and closure is the byte array that collects them.
cairo_status_t appendPDFBytes(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

// The invoice as a plain German invoice layout prints it: items, subtotals, a VAT line per rate, the total.
QByteArray invoicePage(const InvoiceXMLValues &values)
{
    constexpr double width = 595.28, height = 841.89, left = 56, amountColumn = 430;
    QByteArray pdf;
    // The surface writes into pdf until it is finished, so pdf has to outlive it.
    cairo_surface_t *surface = cairo_pdf_surface_create_for_stream(&appendPDFBytes, &pdf, width, height);
    {
        // The canvas has its own block so that it is gone before the surface is finished.
        PDFCanvas canvas = PDFCanvas::adopt(cairo_create(surface), height);
        const PDFFont font { u"Helvetica"_qs, 10 };
        const PDFColor black = PDFColor::grey(0);
        // Heights count upwards from the bottom edge, so the page is filled by lowering y.
        double y = height - 60;
        const auto line = [&](const QString &label, const QString &amount) {
            canvas.drawTextLine(label, font, black, left, y);
            if (!amount.isEmpty())
                canvas.drawTextLine(amount, font, black, amountColumn, y);
            y -= 15;
        };
        line(values.seller, {});
        y -= 30;
        line(u"Rechnung Nr. "_qs + values.id, {});
        y -= 15;
        line(u"Pos.  Bezeichnung"_qs, u"Betrag"_qs);
        // Names are cut to 40 characters to keep long ones out of the amount column.
        for (qsizetype i = 0; i < values.items.size(); ++i)
            line(u"%1  %2"_qs.arg(i + 1).arg(values.items[i].first.left(40)), germanAmount(values.items[i].second));
        y -= 10;
        line(u"Summe Positionen"_qs, germanAmount(values.lineTotal));
        if (!values.chargeTotal.isEmpty())
            line(u"Zuschläge"_qs, germanAmount(values.chargeTotal));
        // The minus is added here so that the row reads as a deduction: 14.00 prints as -14,00.
        if (!values.allowanceTotal.isEmpty())
            line(u"Nachlässe"_qs, germanAmount(u"-"_qs + values.allowanceTotal));
        line(u"Nettobetrag"_qs, germanAmount(values.taxBasis));
        for (const ReceiptTaxLine &tax : values.taxLines) {
            line(u"MwSt %1 % auf %2"_qs.arg((tax.rate * Decimal(100)).toString(), germanAmount(tax.net.toString())),
                germanAmount(tax.tax.toString()));
        }
        line(u"Rechnungsbetrag"_qs, germanAmount(values.grandTotal) + u' ' + values.currency);
    }
    // Finishing writes the rest of the document through appendPDFBytes; before that, pdf is not a
    // whole file.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return pdf;
}

// An unreadable file gives an empty array, which the test turns into a failure before it parses
// anything.
QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(EN16931_CII_DIR) + u'/' + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each XML supplies both the page and the expected values: valuesOf reads it, invoicePage draws
// it, the embedder joins the two, and read has to find the amounts again. A failing ASSERT leaves
// the test, so the cases after it do not run.
TEST(HybridInvoiceTest, AmountsOnThePageMatchTheEmbeddedInvoice)
{
    const struct
    {
        const char *file;
        // The currency the reader knows by its sign or code; absent where the amount parser has no such code.
        std::optional<QString> currency;
        // Why the page reading cannot give the XML's VAT lines.
        const char *gap;
    } cases[] = {
        { "CII_example1.xml", u"EUR"_qs, nullptr },
        { "CII_example3.xml", std::nullopt, nullptr },
        { "CII_example4.xml", std::nullopt, nullptr },
        { "CII_business_example_01.xml", std::nullopt,
            "the exempt line's basis is negative (-25,00) and is passed over, so the lines read add up to 25 more "
            "than the total" },
    };
    // Recognition is off because the page carries real text, and the fixed date keeps the result
    // independent of the day of the run.
    const MurelloContext context({}, {}, {}, {}, QDateTime(QDate(2024, 3, 10), QTime(12, 0)), QCalendar(), u"DE"_qs,
        {}, false, 0, false);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray xml = fixture(QString::fromLatin1(c.file));
        ASSERT_FALSE(xml.isEmpty());
        const InvoiceXMLValues expected = valuesOf(xml);
        ASSERT_FALSE(expected.taxLines.isEmpty());

        FacturXPDFEmbedder::Options options;
        options.timestamp = Date::fromDateTime(QDateTime(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC));
        const Result<QByteArray, FacturXPDFEmbedder::EmbedError> hybrid
            = FacturXPDFEmbedder().embed(invoicePage(expected), xml, options);
        ASSERT_TRUE(hybrid.ok()) << hybrid.error().errorDescription().toStdString();

        const std::optional<ReceiptReading> reading
            = read(hybrid.value(), context, AnalysisSteps::standard(), TextExtraction::inProcess());
        ASSERT_TRUE(reading.has_value());
        ASSERT_TRUE(reading->amounts.has_value());
        EXPECT_EQ(reading->amounts->gross, *Decimal::parse(expected.grandTotal));
        if (c.gap) {
            // The gap: the total is right, but no VAT split is given rather than a wrong one.
            EXPECT_FALSE(reading->amounts->isConsistent) << c.gap;
            EXPECT_TRUE(reading->amounts->taxLines.isEmpty()) << c.gap;
        } else {
            EXPECT_TRUE(reading->amounts->isConsistent);
            // The reading is expected to list rates in ascending order, whatever the XML's order:
            // 0.19 and 0.07 become 0.07 and 0.19. The stable sort keeps the XML's order among
            // equal rates.
            QList<ReceiptTaxLine> expectedLines = expected.taxLines;
            std::stable_sort(expectedLines.begin(), expectedLines.end(),
                [](const ReceiptTaxLine &a, const ReceiptTaxLine &b) { return a.rate < b.rate; });
            EXPECT_EQ(reading->amounts->taxLines, expectedLines);
        }
        // Both sides are optionals, so a reading without a currency matches only a case that
        // expects none.
        EXPECT_EQ(reading->currencyCode ? std::optional<QString>(reading->currencyCode->value) : std::nullopt,
            c.currency);
    }
}
