// The reader's entry: PDF or XML, the mapping by root element, foreign formats, the German errors
// in their order and the source fields.
#include "einvoice_reading/EInvoiceParser.h"

#include "HybridPDFSupport.h"
#include "ReadingTestSupport.h"
#include "TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QByteArray ciiXML
    = "<?xml version=\"1.0\"?>\n"
      "<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\" "
      "xmlns:ram=\"urn:un:unece:uncefact:data:standard:ReusableAggregateBusinessInformationEntity:100\">"
      "<rsm:ExchangedDocument><ram:ID>RE-7</ram:ID></rsm:ExchangedDocument></rsm:CrossIndustryInvoice>";

QString errorText(const EInvoiceParser::Result& result)
{
    if (const auto* error = std::get_if<EInvoiceParseError>(&result))
        return error->errorDescription();
    return u"<document>"_qs;
}

// A PDF naming one embedded file "factur-x.xml" with the given bytes, and optionally a second one.
QByteArray pdfWith(const QByteArray& xml, const QByteArray& secondName = {})
{
    const QByteArray second = secondName.isEmpty() ? QByteArray() : " (" + secondName + ") 6 0 R";
    return HybridPDF::minimalDocument("/Names << /EmbeddedFiles << /Names [(factur-x.xml) 4 0 R" + second + "] >> >>",
        { "<< /F (factur-x.xml) /EF << /F 5 0 R >> >>",
            "<< /Length " + QByteArray::number(xml.size()) + " >>\nstream\n" + xml + "\nendstream",
            "<< /F (" + secondName + ") /EF << /F 7 0 R >> >>", "<< /Length 4 >>\nstream\nAGB!\nendstream" });
}

TEST(EInvoiceParserTest, ErrorTextsAreTheSixGermanSentences)
{
    const struct
    {
        EInvoiceParseError error;
        QString text;
    } cases[] = {
        { EInvoiceParseError::unreadableFile(u"Keine Berechtigung zum Lesen."_qs),
            u"Die Datei konnte nicht gelesen werden: Keine Berechtigung zum Lesen."_qs },
        { EInvoiceParseError::xmlSyntax(u"XML-Fehler in Zeile 3: kaputt"_qs),
            u"Die XML-Datei ist fehlerhaft: XML-Fehler in Zeile 3: kaputt"_qs },
        { EInvoiceParseError::unknownRoot(u"FatturaPA"_qs),
            u"Das Format \u201EFatturaPA\u201C wird nicht unterstützt. Lesbar sind UN/CEFACT CII (Factur-X, ZUGFeRD ab "
            u"Version 1.0, XRechnung) und UBL (Invoice, CreditNote)."_qs },
        // A name UBL reads, in a namespace no format read here has: not called a format UBL would read.
        { EInvoiceParseError::foreignNamespace(u"Invoice"_qs, u"urn:example:invoice"_qs),
            u"Die XML-Datei hat das Wurzelelement \u201EInvoice\u201C im Namensraum \u201Eurn:example:invoice\u201C, "
            u"den "
            u"Quorvel nicht kennt: Sie ist in keinem lesbaren Format. Lesbar sind UN/CEFACT CII (Factur-X, ZUGFeRD ab "
            u"Version 1.0, XRechnung) und UBL (Invoice, CreditNote)."_qs },
        // Names from the file are quoted at most 60 characters long.
        { EInvoiceParseError::unknownRoot(QString(100, u'R')),
            u"Das Format \u201E"_qs + QString(39, u'R') + u"\u2026"_qs + QString(20, u'R')
                + u"\u201C wird nicht unterstützt. Lesbar sind UN/CEFACT CII (Factur-X, ZUGFeRD ab Version 1.0, "
                  u"XRechnung) "
                  u"und UBL (Invoice, CreditNote)."_qs },
        { EInvoiceParseError::noXMLInPDF(),
            u"In diesem PDF steckt keine E-Rechnung. Es enthält keine eingebettete XML-Rechnung (Factur-X/ZUGFeRD)."_qs },
        { EInvoiceParseError::encryptedPDF(),
            u"Dieses PDF ist mit einem Kennwort geschützt. Eine eingebettete E-Rechnung lässt sich deshalb nicht lesen."_qs },
        { EInvoiceParseError::damagedPDF(), u"Die PDF-Datei ist beschädigt und lässt sich nicht öffnen."_qs },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.error.errorDescription(), c.text);
}

TEST(EInvoiceParserTest, FailuresOfAPDFInTheirOrder)
{
    QFile encrypted(QStringLiteral(PDF_FIXTURES_DIR "/user-password.pdf"));
    ASSERT_TRUE(encrypted.open(QIODevice::ReadOnly));
    const struct
    {
        const char* name;
        QByteArray bytes;
        EInvoiceParseError error;
    } cases[] = {
        { "garbage after the header", "%PDF-1.7\nkein PDF", EInvoiceParseError::damagedPDF() },
        { "truncated", HybridPDF::minimalDocument().first(40), EInvoiceParseError::damagedPDF() },
        { "user password", encrypted.readAll(), EInvoiceParseError::encryptedPDF() },
        { "no attachments", HybridPDF::minimalDocument(), EInvoiceParseError::noXMLInPDF() },
        { "only a non-XML attachment",
            HybridPDF::minimalDocument(
                "/AF [4 0 R]", { "<< /F (bild.png) /EF << /F 5 0 R >> >>", "<< /Length 3 >>\nstream\nPNG\nendstream" }),
            EInvoiceParseError::noXMLInPDF() },
        { "broken factur-x.xml", pdfWith("<CrossIndustryInvoice>\n<a>\n</b>"),
            EInvoiceParseError::xmlSyntax(u"XML-Fehler in Zeile 3: Opening and ending tag mismatch."_qs) },
        { "foreign root in factur-x.xml",
            pdfWith("<p:FatturaElettronica xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it\"/>"),
            EInvoiceParseError::unknownRoot(u"FatturaPA"_qs) },
    };
    for (const auto& c : cases) {
        const EInvoiceParser::Result result = EInvoiceParser::parse(c.bytes, u"eingang.pdf"_qs);
        ASSERT_TRUE(std::holds_alternative<EInvoiceParseError>(result)) << c.name;
        const EInvoiceParseError& error = std::get<EInvoiceParseError>(result);
        EXPECT_EQ(error.kind, c.error.kind) << c.name << ": " << qPrintable(error.errorDescription());
        if (c.error.kind == EInvoiceParseError::Kind::unknownRoot) {
            EXPECT_EQ(error.payload, c.error.payload) << c.name;
        }
        if (c.error.kind == EInvoiceParseError::Kind::xmlSyntax) {
            EXPECT_TRUE(error.payload.startsWith(u"XML-Fehler in Zeile 3: "_qs)) << qPrintable(error.payload);
        }
    }
}

TEST(EInvoiceParserTest, HybridKeepsContainerAndOtherFiles)
{
    const QByteArray pdf = u"\n\n"_qs.toUtf8() + pdfWith(ciiXML, "agb.pdf");
    const EInvoiceParser::Result result = EInvoiceParser::parse(pdf, u"RE-7.pdf"_qs);
    ASSERT_TRUE(std::holds_alternative<EInvoiceDocument>(result)) << qPrintable(errorText(result));
    const EInvoiceDocument& document = std::get<EInvoiceDocument>(result);
    EXPECT_EQ(document.number, u"RE-7"_qs);
    EXPECT_EQ(document.sourceXML, ciiXML);
    EXPECT_EQ(document.sourceFileName, u"RE-7.pdf"_qs);
    EXPECT_EQ(document.containerPDF, pdf);
    ASSERT_EQ(document.extraEmbeddedFiles.size(), 1);
    EXPECT_EQ(document.extraEmbeddedFiles.at(0).name, u"agb.pdf"_qs);
    EXPECT_EQ(document.extraEmbeddedFiles.at(0).data, "AGB!");
}

TEST(EInvoiceParserTest, DispatchByRootAndForeignFormatsByName)
{
    const struct
    {
        const char* name;
        QByteArray xml;
        std::optional<EInvoiceParseError> foreign;
        EInvoiceDocument::Syntax syntax = EInvoiceDocument::Syntax::cii;
        bool creditNote = false;
    } cases[] = {
        { "CII", ciiXML, std::nullopt },
        { "CII in any namespace", "<CrossIndustryInvoice xmlns=\"urn:anders\"/>", std::nullopt },
        { "ZUGFeRD 1", "<rsm:CrossIndustryDocument xmlns:rsm=\"urn:ferd:CrossIndustryDocument:invoice:1p0\"/>",
            std::nullopt },
        { "UBL Invoice", "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"/>", std::nullopt,
            EInvoiceDocument::Syntax::ubl },
        { "UBL CreditNote", "<CreditNote xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2\"/>",
            std::nullopt, EInvoiceDocument::Syntax::ubl, true },
        { "UBL without namespace", "<Invoice/>", std::nullopt, EInvoiceDocument::Syntax::ubl },
        { "UBL name in another namespace", "<Invoice xmlns=\"urn:example:invoice\"/>",
            EInvoiceParseError::foreignNamespace(u"Invoice"_qs, u"urn:example:invoice"_qs) },
        { "UBL credit note name in another namespace", "<c:CreditNote xmlns:c=\"http://example.com/gutschrift\"/>",
            EInvoiceParseError::foreignNamespace(u"CreditNote"_qs, u"http://example.com/gutschrift"_qs) },
        // The drafts before ZUGFeRD 1.0, whose root was an Invoice of their own namespace.
        { "ZUGFeRD draft", "<rsm:Invoice xmlns:rsm=\"urn:ferd:invoice:rc:comfort\"/>",
            EInvoiceParseError::unknownRoot(u"ZUGFeRD-Vorabversion (vor 1.0)"_qs) },
        { "ebInterface", "<eb:Invoice xmlns:eb=\"http://www.ebInterface.at/schema/6p1/\"/>",
            EInvoiceParseError::unknownRoot(u"ebInterface"_qs) },
        { "FatturaPA",
            "<p:FatturaElettronica xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\"/>",
            EInvoiceParseError::unknownRoot(u"FatturaPA"_qs) },
        { "Order-X",
            "<rsm:SCRDMCCBDACIOMessageStructure "
            "xmlns:rsm=\"urn:un:unece:uncefact:data:SCRDMCCBDACIOMessageStructure:100\"/>",
            EInvoiceParseError::unknownRoot(u"Order-X"_qs) },
        { "Catalogue", "<Catalogue xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Catalogue-2\"/>",
            EInvoiceParseError::unknownRoot(u"Catalogue"_qs) },
        { "HTML", "<html><body/></html>", EInvoiceParseError::unknownRoot(u"html"_qs) },
    };
    for (const auto& c : cases) {
        const EInvoiceParser::Result result = EInvoiceParser::parse(c.xml);
        if (c.foreign) {
            ASSERT_TRUE(std::holds_alternative<EInvoiceParseError>(result)) << c.name;
            EXPECT_EQ(std::get<EInvoiceParseError>(result), *c.foreign) << c.name;
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<EInvoiceDocument>(result))
            << c.name << ": " << qPrintable(errorText(result));
        const EInvoiceDocument& document = std::get<EInvoiceDocument>(result);
        EXPECT_EQ(document.syntax, c.syntax) << c.name;
        EXPECT_EQ(document.isCreditNoteSyntax, c.creditNote) << c.name;
        EXPECT_EQ(document.sourceXML, c.xml) << c.name;
        EXPECT_EQ(document.sourceFileName, std::nullopt) << c.name;
        EXPECT_EQ(document.containerPDF, std::nullopt) << c.name;
    }
}

TEST(EInvoiceParserTest, XMLErrorsNameTheirLine)
{
    const QByteArray broken = "<?xml version=\"1.0\"?>\n<Invoice>\n<a>\n<b/>\n</a>\n<c>\n</d>\n</Invoice>";
    const EInvoiceParser::Result result = EInvoiceParser::parse(broken, u"x.xml"_qs);
    EXPECT_TRUE(errorText(result).startsWith(u"Die XML-Datei ist fehlerhaft: XML-Fehler in Zeile 7: "_qs))
        << qPrintable(errorText(result));
    EXPECT_EQ(errorText(EInvoiceParser::parse(QByteArray())), u"Die XML-Datei ist fehlerhaft: Die Datei ist leer."_qs);
    EXPECT_EQ(std::get<EInvoiceParseError>(EInvoiceParser::parse(QByteArray("\x89PNG\r\n"))).kind,
        EInvoiceParseError::Kind::xmlSyntax);
}

TEST(EInvoiceParserTest, PDFHeaderOutsideTheFirstKilobyteMeansXML)
{
    const QByteArray late = QByteArray(1020, '\n') + HybridPDF::minimalDocument();
    EXPECT_EQ(std::get<EInvoiceParseError>(EInvoiceParser::parse(late)).kind, EInvoiceParseError::Kind::xmlSyntax);
    const QByteArray early = QByteArray(1019, '\n') + HybridPDF::minimalDocument();
    EXPECT_EQ(std::get<EInvoiceParseError>(EInvoiceParser::parse(early)).kind, EInvoiceParseError::Kind::noXMLInPDF);
}

TEST(EInvoiceParserTest, XMLMentioningThePDFHeaderIsReadAsXML)
{
    QByteArray xml = ciiXML;
    xml.insert(xml.indexOf('\n') + 1, "<!-- aus %PDF-1.7 erzeugt -->\n");
    const EInvoiceParser::Result result = EInvoiceParser::parse(xml, u"rechnung.xml"_qs);
    ASSERT_TRUE(std::holds_alternative<EInvoiceDocument>(result)) << qPrintable(errorText(result));
    EXPECT_EQ(std::get<EInvoiceDocument>(result).number, u"RE-7"_qs);
    EXPECT_EQ(std::get<EInvoiceDocument>(result).sourceFileName, u"rechnung.xml"_qs);
    EXPECT_EQ(std::get<EInvoiceDocument>(result).containerPDF, std::nullopt);
    // A foreign format keeps its own refusal, and a broken PDF stays a broken PDF.
    EXPECT_EQ(std::get<EInvoiceParseError>(EInvoiceParser::parse(QByteArray("<!-- %PDF- --><Order/>"))),
        EInvoiceParseError::unknownRoot(u"Order"_qs));
    EXPECT_EQ(std::get<EInvoiceParseError>(EInvoiceParser::parse(QByteArray("<!-- %PDF- --><Order>"))),
        EInvoiceParseError::damagedPDF());
}

TEST(EInvoiceParserTest, ReadsFilesAndRefusesWhatCannotBeRead)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"RE-7.xml"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ciiXML);
    file.close();
    const EInvoiceParser::Result result = EInvoiceParser::parseContentsOf(path);
    ASSERT_TRUE(std::holds_alternative<EInvoiceDocument>(result)) << qPrintable(errorText(result));
    EXPECT_EQ(std::get<EInvoiceDocument>(result).sourceFileName, u"RE-7.xml"_qs);

    EXPECT_EQ(errorText(EInvoiceParser::parseContentsOf(folder.filePath(u"fehlt.xml"_qs))),
        u"Die Datei konnte nicht gelesen werden: Die Datei ist nicht vorhanden."_qs);
    EXPECT_EQ(errorText(EInvoiceParser::parseContentsOf(folder.path())),
        u"Die Datei konnte nicht gelesen werden: Der Pfad bezeichnet einen Ordner."_qs);

    // A sparse file one byte over the limit: refused before anything is read.
    const QString large = folder.filePath(u"gross.pdf"_qs);
    QFile big(large);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(EInvoiceParser::maxFileBytes + 1));
    big.close();
    EXPECT_EQ(errorText(EInvoiceParser::parseContentsOf(large)),
        u"Die Datei konnte nicht gelesen werden: Die Datei ist größer als die erlaubten 20 MiB."_qs);
    // Bytes in hand have the same limit: an e-invoice read by any way is refused there.
    EXPECT_EQ(errorText(EInvoiceParser::parse(QByteArray(EInvoiceParser::maxFileBytes + 1, ' '))),
        u"Die Datei konnte nicht gelesen werden: Die Datei ist größer als die erlaubten 20 MiB."_qs);
}

} // namespace

// One limit, whichever way the e-invoice comes: an XML of the limit is read bare and deflated inside
// a PDF, one byte more is refused either way, naming the same limit.
TEST(EInvoiceParserTest, AnEInvoiceInAPDFHasTheLimitOfABareOne)
{
    const auto xmlOf = [](qint64 size) {
        const QByteArray open = "<CrossIndustryInvoice>";
        const QByteArray close = "</CrossIndustryInvoice>";
        return open + QByteArray(size - open.size() - close.size(), ' ') + close;
    };
    const auto deflatedInPDF = [](const QByteArray& xml) {
        const QByteArray deflated = qCompress(xml, 9).sliced(4);
        return HybridPDF::minimalDocument("/Names << /EmbeddedFiles << /Names [(factur-x.xml) 4 0 R] >> >>",
            { "<< /F (factur-x.xml) /EF << /F 5 0 R >> >>",
                "<< /Length " + QByteArray::number(deflated.size()) + " /Filter /FlateDecode >>\nstream\n" + deflated
                    + "\nendstream" });
    };
    const QByteArray fits = xmlOf(EInvoiceParser::maxFileBytes);
    EXPECT_TRUE(std::holds_alternative<EInvoiceDocument>(EInvoiceParser::parse(fits)))
        << qPrintable(errorText(EInvoiceParser::parse(fits)));
    const EInvoiceParser::Result hybrid = EInvoiceParser::parse(deflatedInPDF(fits));
    EXPECT_TRUE(std::holds_alternative<EInvoiceDocument>(hybrid)) << qPrintable(errorText(hybrid));

    const QByteArray over = xmlOf(EInvoiceParser::maxFileBytes + 1);
    EXPECT_EQ(errorText(EInvoiceParser::parse(over)),
        u"Die Datei konnte nicht gelesen werden: Die Datei ist größer als die erlaubten 20 MiB."_qs);
    EXPECT_EQ(std::get<EInvoiceParseError>(EInvoiceParser::parse(deflatedInPDF(over))),
        EInvoiceParseError::embeddedFileTooLarge(u"factur-x.xml"_qs, EInvoiceParser::maxFileBytes));
    EXPECT_EQ(errorText(EInvoiceParser::parse(deflatedInPDF(over))),
        u"Die eingebettete E-Rechnung \u201Efactur-x.xml\u201C ist größer als 20 MiB und wird deshalb nicht gelesen."_qs);
}
