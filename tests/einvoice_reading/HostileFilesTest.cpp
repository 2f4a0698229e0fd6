// The hostile files of the e-invoice reader are refused, each with its own German reason; what they
// cost before the refusal is measured by the hostile input benchmark.
#include "HostileFiles.h"

#include "einvoice_reading/EInvoiceParser.h"
#include "einvoice_reading/FacturXExtractor.h"
#include "einvoice_reading/XMLTree.h"

#include "HybridPDFSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs the reader against inputs built by HostileFiles and compares its German refusal texts, then
// checks one document that must still be read. Each hostile file names the reader it is meant for,
// and that choice sends its bytes either straight to the XML tree or through the whole invoice
// parser. Both ways end in one string, where empty means the bytes were accepted. The last test
// works one level lower, on the extractor, with a PDF assembled in place and a lowered size limit.
QString refusalOf(const HostileFiles::File& file, const QByteArray& bytes)
{
    if (file.reader == HostileFiles::Reader::xmlTree) {
        const XMLTree::Result tree = XMLTree::parse(bytes);
        const auto* error = std::get_if<XMLTreeError>(&tree);
        return error ? error->errorDescription() : QString();
    }
    const EInvoiceParser::Result parsed = EInvoiceParser::parse(bytes, QString::fromLatin1(file.name));
    const auto* error = std::get_if<EInvoiceParseError>(&parsed);
    return error ? error->errorDescription() : QString();
}

TEST(HostileFilesTest, EveryHostileFileOfTheReaderIsRefusedWithItsReason)
{
    using HostileFiles::Reader;
    int tested = 0;
    for (const HostileFiles::File& file : HostileFiles::all()) {
        // The shared list also holds files for other readers; these four kinds are the ones
        // refusalOf can judge.
        if (file.reader != Reader::xmlTree && file.reader != Reader::ciiMapping && file.reader != Reader::ublMapping
            && file.reader != Reader::pdfEmbeddedFiles)
            continue;
        ++tested;
        const QByteArray bytes = HostileFiles::bytes(file);
        // Fatal, because a file that could not be built would otherwise be judged on empty input.
        ASSERT_FALSE(bytes.isEmpty()) << file.name;
        // The bound is 409600 bytes: the input itself stays small, however much it expands to.
        EXPECT_LT(bytes.size(), 400 * 1024) << file.name;
        const QString refusal = refusalOf(file, bytes);
        EXPECT_TRUE(refusal.contains(QString::fromUtf8(file.refusal))) << file.name << ": " << qPrintable(refusal);
    }
    // Keeps the loop from passing with nothing tested; adding or removing a file of these four
    // kinds means changing this number.
    EXPECT_EQ(tested, 5);
}

TEST(HostileFilesTest, RefusalsSayWhatWasTooLargeInTheUsersWords)
{
    const auto refusal = [](const char* name) {
        for (const HostileFiles::File& file : HostileFiles::all()) {
            // The QByteArray makes this a comparison of contents; two plain char pointers would be
            // compared by address. An unknown name falls through to an empty string, which fails
            // the expectation.
            if (QByteArray(file.name) == name)
                return refusalOf(file, HostileFiles::bytes(file));
        }
        return QString();
    };
    EXPECT_EQ(refusal("embedded-file-bomb.pdf"),
        u"Die eingebettete E-Rechnung \u201Efactur-x.xml\u201C ist größer als 20 MiB und wird deshalb nicht gelesen."_qs);
    EXPECT_EQ(refusal("cii-line-flood.pdf"),
        u"Die Rechnung hat mehr als 100.000 Positionen und wird deshalb nicht gelesen."_qs);
    EXPECT_EQ(refusal("facturx-entity-expansion.pdf"),
        u"Die XML-Datei ist fehlerhaft: XML-Fehler in Zeile 2: Die Dokumenttypdeklaration vereinbart Entitäten. "
        "E-Rechnungen enthalten keine; die Datei wird nicht gelesen."_qs);
}

TEST(HostileFilesTest, AnOversizedAttachmentBesideTheEInvoiceDoesNotStopIt)
{
    // A valid factur-x.xml and an XML attachment over the limit: the invoice is read; without the
    // invoice the oversized one is named instead of "no e-invoice".
    const QByteArray invoice
        = "<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\"/>";
    const auto packed = [](const QByteArray& data) {
        const QByteArray deflated = HybridPDF::deflated(data);
        // Length counts the compressed bytes, not those of the data.
        return "<< /Type /EmbeddedFile /Filter /FlateDecode /Length " + QByteArray::number(deflated.size())
            + " >>\nstream\n" + deflated + "\nendstream";
    };
    // The four objects must land on numbers 4 to 7 in list order: the name tree points to 4 and 6,
    // which point to the streams 5 and 7.
    const QByteArray both = HybridPDF::minimalDocument(
        "/Names << /EmbeddedFiles << /Names [(factur-x.xml) 4 0 R (lieferschein.xml) 6 0 R] >> >>",
        { "<< /EF << /F 5 0 R >> >>", packed(invoice), "<< /EF << /F 7 0 R >> >>",
            packed("<a>" + QByteArray(2 * 1024 * 1024, ' ') + "</a>") });
    FacturXExtractor::Limits limits;
    // The blanks inflate to 2097159 bytes with their tags, over this limit of 1048576, while the
    // invoice stays far below it.
    limits.maxFileBytes = 1024 * 1024;
    const FacturXExtractor::Reading reading = FacturXExtractor::read(both, limits);
    ASSERT_TRUE(std::holds_alternative<FacturXExtractor::Contents>(reading));
    const FacturXExtractor::Contents& contents = std::get<FacturXExtractor::Contents>(reading);
    ASSERT_EQ(contents.files.size(), 1);
    EXPECT_EQ(contents.files.at(0).name, u"factur-x.xml"_qs);
    ASSERT_EQ(contents.oversized.size(), 1);
    EXPECT_EQ(contents.oversized.at(0).name, u"lieferschein.xml"_qs);
    EXPECT_EQ(contents.oversized.at(0).limitBytes, 1024 * 1024);
    EXPECT_TRUE(FacturXExtractor::eInvoiceFile(contents.files).has_value());
    EXPECT_EQ(FacturXExtractor::oversizedCandidate(contents.oversized)->name, u"lieferschein.xml"_qs);
    // An oversized file that is no XML, such as a picture, is not offered as the possible invoice.
    EXPECT_FALSE(FacturXExtractor::oversizedCandidate({ { u"foto.jpg"_qs, 1024 } }).has_value());
}

} // namespace
