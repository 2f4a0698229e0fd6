// The Factur-X hybrid PDF: the update on real and hand-made files, read back by qpdf and poppler.
#include "HybridPDFSupport.h"

#include "einvoice/pdf/FacturXPDFEmbedder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimeZone>

// Runs FacturXPDFEmbedder on drawn, hand-assembled and damaged PDFs and checks both the bytes it
// appends and the document that other readers see. The helpers supply one small XML, a fixed title
// and a fixed time, which is why expected dates and object texts can be written as literals. The
// input stays in front of the result, so tests cut it off with sliced(input.size()) and search the
// appended update alone. Finished files are also kept on disk and given to qpdf and pdfdetach. The
// macro has to be defined before the first qpdf header, which reads it to settle on
// std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <gtest/gtest.h>

namespace {

// The umlauts take two bytes each in UTF-8, so size, checksum and detached copy only match when
// the XML is handled as bytes and not as characters.
const QByteArray invoiceXML = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice>\n"
                              "  <ram:Name>Müller &amp; Söhne</ram:Name>\n</rsm:CrossIndustryInvoice>\n";

// Takes wall-clock time in the named zone: 10:05 in Europe/Berlin on 1 March is 09:05 UTC, the
// hour that the expected dates show.
Date moment(int year, int month, int day, int hour, int minute, int second, const char* zone)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second),
        QTimeZone(QByteArray(zone))));
}

FacturXPDFEmbedder::Options options(const QString& title = QStringLiteral("RE-2025-0042"))
{
    FacturXPDFEmbedder::Options o;
    o.invoiceTitle = title;
    // The fraction of a second shows that dates are cut to whole seconds: 10:05:00.75 has to
    // appear as 09:05:00Z.
    o.timestamp = moment(2025, 3, 1, 10, 5, 0, "Europe/Berlin").addingSeconds(0.75);
    return o;
}

// A failed embedding is recorded as a test failure and gives an empty array. The embedder can be
// replaced to control where the colour profile comes from.
QByteArray embedded(const QByteArray& pdf, const FacturXPDFEmbedder::Options& o = options(),
    const FacturXPDFEmbedder& embedder = FacturXPDFEmbedder())
{
    const Result<QByteArray, FacturXPDFEmbedder::EmbedError> result = embedder.embed(pdf, invoiceXML, o);
    EXPECT_TRUE(result.ok());
    return result.ok() ? result.value() : QByteArray();
}

std::string streamText(QPDFObjectHandle stream)
{
    // getStreamData() undoes the stream's filters. The size is passed explicitly because binary
    // data such as an ICC profile contains zero bytes.
    const std::shared_ptr<Buffer> data = stream.getStreamData();
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// The text of one XMP element.
QString xmpValue(const QString& xmp, const QString& element)
{
    // Finds only an opening tag without attributes; a missing one gives a null string. In
    // "<pdfaid:part>3</pdfaid:part>" the name has 11 characters, so with the two brackets the text
    // begins at 13 and ends before the closing tag at 14.
    const qsizetype start = xmp.indexOf(u'<' + element + u'>');
    if (start < 0)
        return QString();
    const qsizetype from = start + element.size() + 2;
    return xmp.mid(from, xmp.indexOf(QStringLiteral("</") + element, from) - from);
}

// "D:20250301090500Z" → "2025-03-01T09:05:00Z".
QString isoOfPdfDate(const QString& pdfDate)
{
    // Drops "D:" and cuts the digits at fixed places. The closing Z is written regardless of the
    // input, so the result is right only for dates in UTC.
    const QString d = pdfDate.mid(2);
    return d.mid(0, 4) + u'-' + d.mid(4, 2) + u'-' + d.mid(6, 2) + u'T' + d.mid(8, 2) + u':' + d.mid(10, 2) + u':'
        + d.mid(12, 2) + u'Z';
}

} // namespace

class HybridFixtureTest : public ::testing::Test
{
protected:
    // Keeps the file for other tools to check and returns its path.
    static QString keep(const QByteArray& bytes, const QString& name)
    {
        const QString path = QDir(HybridPDF::embedderDirectory()).filePath(name);
        // The destructor closes the file on return, so the bytes are on disk before a caller
        // starts a tool on the path. A file of the same name from an earlier run is overwritten.
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(HybridFixtureTest, HybridOfADrawnInvoiceIsSoundPDFA3WithTheXMLInside)
{
    const QByteArray pdf = HybridPDF::cairoInvoicePage(QStringLiteral("Rechnung RE-2025-0042"));
    const QByteArray hybrid = embedded(pdf);
    ASSERT_TRUE(hybrid.startsWith(pdf)) << "the invoice PDF's bytes stay in front, unchanged";
    const QString path = keep(hybrid, QStringLiteral("cairo-invoice.pdf"));

    // qpdf ends with a code other than 0 for warnings as well as for errors. The output is
    // searched too, so that a warning shows up by its text.
    const HybridPDF::ToolRun check = HybridPDF::run(QStringLiteral("qpdf"), { QStringLiteral("--check"), path });
    EXPECT_EQ(check.exitCode, 0) << qPrintable(check.output);
    EXPECT_FALSE(check.output.contains(QLatin1String("WARNING"))) << qPrintable(check.output);

    const HybridPDF::ToolRun listed = HybridPDF::run(QStringLiteral("pdfdetach"), { QStringLiteral("-list"), path });
    // Checks count and name together: a second attachment would change the first line of the list.
    EXPECT_TRUE(listed.output.contains(QLatin1String("1 embedded files\n1: factur-x.xml"))) << qPrintable(listed.output);
    const QString detached = HybridPDF::writeTemporary({}, QFileInfo(path).fileName() + QStringLiteral(".xml"));
    const HybridPDF::ToolRun detach = HybridPDF::run(QStringLiteral("pdfdetach"),
        { QStringLiteral("-save"), QStringLiteral("1"), QStringLiteral("-o"), detached, path });
    ASSERT_EQ(detach.exitCode, 0) << qPrintable(detach.output);
    QFile xml(detached);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    EXPECT_EQ(xml.readAll(), invoiceXML);

    QPDF reader;
    // qpdf reads from this memory without copying it, so hybrid has to outlive the reader.
    reader.processMemoryFile("hybrid", hybrid.constData(), size_t(hybrid.size()));
    QPDFObjectHandle root = reader.getRoot();
    // The header belongs to the unchanged front part, so an update can raise the PDF version only
    // through the catalog.
    EXPECT_EQ(root.getKey("/Version").getName(), "/1.7");

    // The associated file and the name tree point at the same file entry.
    QPDFObjectHandle af = root.getKey("/AF");
    ASSERT_TRUE(af.isArray());
    ASSERT_EQ(af.getArrayNItems(), 1);
    QPDFObjectHandle filespec = af.getArrayItem(0);
    EXPECT_EQ(filespec.getKey("/Type").getName(), "/Filespec");
    EXPECT_EQ(filespec.getKey("/F").getUTF8Value(), "factur-x.xml");
    EXPECT_EQ(filespec.getKey("/UF").getUTF8Value(), "factur-x.xml");
    EXPECT_EQ(filespec.getKey("/AFRelationship").getName(), "/Alternative");
    EXPECT_EQ(filespec.getKey("/Desc").getUTF8Value(), "Factur-X / ZUGFeRD Invoice Data");
    QPDFObjectHandle names = root.getKey("/Names").getKey("/EmbeddedFiles").getKey("/Names");
    ASSERT_TRUE(names.isArray());
    // A name tree lists keys and values in turn, so two items are one attachment.
    ASSERT_EQ(names.getArrayNItems(), 2);
    EXPECT_EQ(names.getArrayItem(0).getUTF8Value(), "factur-x.xml");
    // Equal object and generation numbers prove that both places refer to the same object, not to
    // two copies with equal content.
    EXPECT_EQ(names.getArrayItem(1).getObjGen(), filespec.getObjGen());
    QPDFObjectHandle file = filespec.getKey("/EF").getKey("/F");
    EXPECT_EQ(filespec.getKey("/EF").getKey("/UF").getObjGen(), file.getObjGen());
    EXPECT_EQ(file.getDict().getKey("/Type").getName(), "/EmbeddedFile");
    // qpdf returns the name decoded. In the file the slash inside it is written as #2F.
    EXPECT_EQ(file.getDict().getKey("/Subtype").getName(), "/text/xml");
    QPDFObjectHandle params = file.getDict().getKey("/Params");
    EXPECT_EQ(params.getKey("/Size").getIntValue(), invoiceXML.size());
    // The checksum is the 16 raw bytes of the MD5 sum, so it is read with getStringValue(), which
    // does no text conversion.
    EXPECT_EQ(QByteArray::fromStdString(params.getKey("/CheckSum").getStringValue()),
        QCryptographicHash::hash(invoiceXML, QCryptographicHash::Md5));
    EXPECT_EQ(params.getKey("/ModDate").getUTF8Value(), "D:20250301090500Z");

    // The output intent with its sRGB profile.
    QPDFObjectHandle intents = root.getKey("/OutputIntents");
    ASSERT_TRUE(intents.isArray());
    ASSERT_EQ(intents.getArrayNItems(), 1);
    QPDFObjectHandle intent = intents.getArrayItem(0);
    EXPECT_EQ(intent.getKey("/S").getName(), "/GTS_PDFA1");
    EXPECT_EQ(intent.getKey("/OutputConditionIdentifier").getUTF8Value(), "sRGB IEC61966-2.1");
    QPDFObjectHandle profile = intent.getKey("/DestOutputProfile");
    ASSERT_TRUE(profile.isStream());
    // Three components stand for RGB, which has to agree with the sRGB profile in the stream.
    EXPECT_EQ(profile.getDict().getKey("/N").getIntValue(), 3);
    const std::string icc = streamText(profile);
    const std::optional<QString> description
        = FacturXPDFEmbedder::iccProfileDescription(QByteArray(icc.data(), qsizetype(icc.size())));
    ASSERT_TRUE(description);
    EXPECT_TRUE(description->startsWith(QLatin1String("sRGB")));

    // XMP and document information say the same, to the second.
    QPDFObjectHandle metadata = root.getKey("/Metadata");
    EXPECT_EQ(metadata.getDict().getKey("/Subtype").getName(), "/XML");
    const QString xmp = QString::fromStdString(streamText(metadata));
    EXPECT_EQ(xmpValue(xmp, QStringLiteral("pdfaid:part")), QStringLiteral("3"));
    EXPECT_EQ(xmpValue(xmp, QStringLiteral("pdfaid:conformance")), QStringLiteral("B"));
    EXPECT_EQ(xmpValue(xmp, QStringLiteral("fx:DocumentFileName")), QStringLiteral("factur-x.xml"));
    EXPECT_EQ(xmpValue(xmp, QStringLiteral("fx:ConformanceLevel")), QStringLiteral("EN 16931"));
    QPDFObjectHandle info = reader.getTrailer().getKey("/Info");
    // The first section() takes everything after the opening tag, the second stops at the next
    // "<". The title has no characters that XML escapes, so the raw text can be compared.
    EXPECT_EQ(QString::fromStdString(info.getKey("/Title").getUTF8Value()),
        xmp.section(QStringLiteral("<rdf:li xml:lang=\"x-default\">"), 1).section(u'<', 0, 0));
    EXPECT_EQ(QString::fromStdString(info.getKey("/Creator").getUTF8Value()), xmpValue(xmp, QStringLiteral("xmp:CreatorTool")));
    EXPECT_EQ(QString::fromStdString(info.getKey("/Producer").getUTF8Value()), xmpValue(xmp, QStringLiteral("pdf:Producer")));
    // The document information uses the PDF date form and XMP the ISO form, so one side is
    // converted before the comparison.
    EXPECT_EQ(isoOfPdfDate(QString::fromStdString(info.getKey("/CreationDate").getUTF8Value())),
        xmpValue(xmp, QStringLiteral("xmp:CreateDate")));
    EXPECT_EQ(isoOfPdfDate(QString::fromStdString(info.getKey("/ModDate").getUTF8Value())),
        xmpValue(xmp, QStringLiteral("xmp:ModifyDate")));
    EXPECT_EQ(xmpValue(xmp, QStringLiteral("xmp:CreateDate")), QStringLiteral("2025-03-01T09:05:00Z"));
    EXPECT_EQ(xmpValue(xmp, QStringLiteral("xmp:MetadataDate")), QStringLiteral("2025-03-01T09:05:00Z"));
    EXPECT_EQ(info.getKey("/Producer").getUTF8Value(), "Quorvel");
    EXPECT_TRUE(reader.getTrailer().getKey("/ID").isArray());

    // The logo no longer asks for interpolation (PDF/A forbids it).
    int images = 0;
    // qpdf shows the newest version of each object, so a rewritten image hides the one in the
    // front part of the file.
    for (QPDFObjectHandle object : reader.getAllObjects()) {
        // The type is checked first because many objects have no /Subtype, and getName() expects a
        // name.
        if (object.isStream() && object.getDict().getKey("/Subtype").isName()
            && object.getDict().getKey("/Subtype").getName() == "/Image") {
            ++images;
            EXPECT_FALSE(object.getDict().hasKey("/Interpolate"));
        }
    }
    // Without an image the loop would pass having checked nothing.
    EXPECT_GE(images, 1);
    EXPECT_TRUE(pdf.contains("/Interpolate true")) << "the drawn page asked for interpolation";
}

TEST_F(HybridFixtureTest, SameInputGivesTheSameBytes)
{
    const QByteArray pdf = HybridPDF::cairoInvoicePage(QStringLiteral("Rechnung"));
    // The page is drawn once and embedded twice, so a difference could only come from the
    // embedder, for instance from a clock or a random file identifier.
    EXPECT_EQ(embedded(pdf), embedded(pdf));
}

TEST_F(HybridFixtureTest, WithoutColorProfileNoPDFAIsClaimed)
{
    // Stands for a system without an sRGB profile: the function is there but returns nothing.
    const FacturXPDFEmbedder embedder([] { return std::optional<QByteArray>(); });
    const Result<QByteArray, FacturXPDFEmbedder::EmbedError> result
        = embedder.embed(HybridPDF::minimalDocument(), invoiceXML, options());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().kind, FacturXPDFEmbedder::EmbedError::Kind::missingColorProfile);
    EXPECT_FALSE(result.error().errorDescription().isEmpty());
    // An intent already in the file is kept and needs no profile of the system.
    const QByteArray withIntent = HybridPDF::minimalDocument("/OutputIntents [<< /S /GTS_PDFX >>]");
    const Result<QByteArray, FacturXPDFEmbedder::EmbedError> kept = embedder.embed(withIntent, invoiceXML, options());
    ASSERT_TRUE(kept.ok());
    // The input holds the same text, so it is cut off first. The match then has to come from the
    // rewritten catalog.
    EXPECT_TRUE(kept.value().sliced(withIntent.size()).contains("/OutputIntents [<< /S /GTS_PDFX >>]"));
}

TEST_F(HybridFixtureTest, ObjectNumbersFollowTheInputSize)
{
    // List index n is object n + 1. With 19 objects the first free number is 20, and the update
    // takes 20 to 25: XML, file entry, metadata, name tree, document information and profile.
    QList<QByteArray> objects(19, "<< /Filler true >>");
    // The old version and the old /AF entry are there to be replaced: the rewritten catalog, still
    // object 1, has to say /1.7 and point to object 21.
    objects[0] = "<< /Type /Catalog /Pages 2 0 R /Version /1.4 /AF [9 0 R] >>";
    objects[1] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595.28 841.89] >>";
    const QByteArray input = HybridPDF::assemble(objects);
    const QByteArray hybrid = embedded(input);
    const QByteArray update = hybrid.sliced(input.size());
    EXPECT_TRUE(update.startsWith("20 0 obj\n<< /Type /EmbeddedFile /Subtype /text#2Fxml /Params << /ModDate (D:20250301090500Z) /Size "));
    // /UF is UTF-16 in hexadecimal behind the byte order mark FEFF: 0066 is "f", 0061 is "a". The
    // expected text stops in the middle of the name.
    EXPECT_TRUE(update.contains("21 0 obj\n<< /Type /Filespec /F (factur-x.xml) /UF <FEFF0066006100630074007500720"));
    EXPECT_TRUE(update.contains("22 0 obj\n<< /Type /Metadata /Subtype /XML /Length "));
    EXPECT_TRUE(update.contains("23 0 obj\n<< /Names [ (factur-x.xml) 21 0 R ]>>"));
    EXPECT_TRUE(update.contains("24 0 obj\n<< /Title <FEFF00520045002D0032003000320035002D0030003000340032> /Creator (Quorvel)"));
    EXPECT_TRUE(update.contains("25 0 obj\n<< /N 3 /Filter /FlateDecode /Length "));
    EXPECT_TRUE(update.contains("1 0 obj\n<< /Type /Catalog /Pages 2 0 R /Version /1.7 /AF [21 0 R] /Metadata 22 0 R "
                                "/Names << /EmbeddedFiles 23 0 R >> /OutputIntents [<< /Type /OutputIntent"));
    // /Size is one more than the highest object number, 25.
    EXPECT_TRUE(update.contains("/Size 26 /Root 1 0 R /Info 24 0 R"));
    // The checksum is upper case, the file identifier lower case.
    const QByteArray checksum = QCryptographicHash::hash(invoiceXML, QCryptographicHash::Md5).toHex().toUpper();
    EXPECT_TRUE(update.contains("/CheckSum <" + checksum + ">"));
    const QByteArray identifier = PDFObjectInjector::fileIdentifierDigest(input).toHex();
    // Both halves of /ID are the digest of the input, so the identifier depends on the file and
    // not on the time of embedding.
    EXPECT_TRUE(update.contains("/ID [<" + identifier + "> <" + identifier + ">]"));

    // Another page gives another identifier.
    objects[2] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612.00 792.00] >>";
    EXPECT_NE(PDFObjectInjector::fileIdentifierDigest(HybridPDF::assemble(objects)),
        PDFObjectInjector::fileIdentifierDigest(input));
}

// The three cases differ in how the catalog holds /Names: inline, by a reference that resolves,
// and by one that does not. Destinations have to survive wherever they can be found, while an old
// /EmbeddedFiles entry gives way to the new tree.
TEST_F(HybridFixtureTest, NamesOfTheCatalogAreKeptOrReplaced)
{
    struct Case
    {
        const char* name;
        QByteArray catalogEntries;
        QList<QByteArray> extra;
        QByteArray expectedInCatalog;
        QByteArray expectedRewrite;
    };
    // The minimal document ends at object 3 and the name tree is the fourth new object. One extra
    // object therefore puts the tree at 8, two put it at 9 and none at 7.
    const QList<Case> cases = {
        { "inline with destinations", "/Names << /Dests 4 0 R /EmbeddedFiles 9 0 R >>", { "<< /Names [] >>" },
            "/Names << /Dests 4 0 R /EmbeddedFiles 8 0 R >>", {} },
        { "reference to a dictionary", "/Names 4 0 R", { "<< /Dests 5 0 R >>", "<< /Names [] >>" }, "/Names 4 0 R",
            "4 0 obj\n<< /Dests 5 0 R /EmbeddedFiles 9 0 R >>\nendobj" },
        { "unresolved reference", "/Names 40 0 R", {}, "/Names << /EmbeddedFiles 7 0 R >>", {} },
    };
    for (const Case& c : cases) {
        const QByteArray input = HybridPDF::minimalDocument(c.catalogEntries, c.extra);
        const QByteArray update = embedded(input).sliced(input.size());
        // The line break in front keeps the search from stopping at a number that merely ends in
        // 1, such as "11 0 obj".
        const QByteArray catalog = update.sliced(update.indexOf("\n1 0 obj\n"));
        EXPECT_TRUE(catalog.left(catalog.indexOf("endobj")).contains(c.expectedInCatalog)) << c.name << catalog.constData();
        // An empty text means that no rewritten object is expected outside the catalog.
        if (!c.expectedRewrite.isEmpty()) {
            EXPECT_TRUE(update.contains(c.expectedRewrite)) << c.name << update.constData();
        }
    }
}

TEST_F(HybridFixtureTest, ProfileInTheFileIsReused)
{
    const std::optional<QByteArray> icc = FacturXPDFEmbedder::systemSRGBProfile();
    ASSERT_TRUE(icc) << "colord-data provides the sRGB profile";
    const QByteArray raw = "<< /N 3 /Length " + QByteArray::number(icc->size()) + " >>\nstream\n" + *icc + "\nendstream";
    const QByteArray input = HybridPDF::minimalDocument({}, { raw });
    // This embedder has no profile of its own, so it can only succeed with the one in the file,
    // object 4.
    const QByteArray update = embedded(input, options(), FacturXPDFEmbedder([] { return std::optional<QByteArray>(); }))
                                  .sliced(input.size());
    EXPECT_TRUE(update.contains("/DestOutputProfile 4 0 R")) << update.constData();
    // The profile is object 4 and the update adds 5 to 9. A new profile would be object 10 and
    // raise /Size to 11.
    EXPECT_TRUE(update.contains("/Size 10 ")) << "no new profile object";

    // With /DecodeParms the profile is not recognised and a new one is added.
    const QByteArray packed = HybridPDF::deflated(*icc);
    const QByteArray compressed = "<< /N 3 /Filter /FlateDecode /Length " + QByteArray::number(packed.size())
        + " >>\nstream\n" + packed + "\nendstream";
    // The filler moves the compressed profile to object 5. The default embedder could add its own
    // as object 11, so the number shows which one was used.
    const QByteArray flate = HybridPDF::minimalDocument({}, { "<< /Filler true >>", compressed });
    EXPECT_TRUE(embedded(flate).sliced(flate.size()).contains("/DestOutputProfile 5 0 R"));
    const QByteArray withParms = "<< /N 3 /Filter /FlateDecode /DecodeParms << /Colors 3 >> /Length "
        + QByteArray::number(packed.size()) + " >>\nstream\n" + packed + "\nendstream";
    const QByteArray second = HybridPDF::minimalDocument({}, { withParms });
    // Here the profile in the file is object 4 and the other new objects take 5 to 9, so 10 is the
    // added one.
    EXPECT_TRUE(embedded(second).sliced(second.size()).contains("/DestOutputProfile 10 0 R"));
}

TEST_F(HybridFixtureTest, TextsDatesAndVersions)
{
    // 0.9 seconds are dropped, not rounded up to 09:05:01.
    EXPECT_EQ(FacturXPDFEmbedder::pdfDate(moment(2025, 3, 1, 10, 5, 0, "Europe/Berlin").addingSeconds(0.9)),
        QStringLiteral("D:20250301090500Z"));
    EXPECT_EQ(FacturXPDFEmbedder::isoDate(moment(2025, 3, 1, 10, 5, 0, "Europe/Berlin")),
        QStringLiteral("2025-03-01T09:05:00Z"));
    EXPECT_EQ(FacturXPDFEmbedder::escapedLiteral(QStringLiteral("a\\b(c)\n\r\tä")), QStringLiteral("a\\\\b\\(c\\)\\n\\r\\tä"));
    EXPECT_EQ(FacturXPDFEmbedder::utf16HexString(QString()), QStringLiteral("FEFF"));
    // The emoji is U+1F600, beyond 16 bits, so it is written as the surrogate pair D83D DE00.
    EXPECT_EQ(FacturXPDFEmbedder::utf16HexString(QString::fromUcs4(U"A😀")), QStringLiteral("FEFF0041D83DDE00"));
    // The minimum applies when the catalog has no version, a lower one or one that is not a
    // number. A higher version stays, so a 2.0 file is not set back.
    EXPECT_EQ(FacturXPDFEmbedder::catalogVersion(std::nullopt, 1.7), QStringLiteral("/1.7"));
    EXPECT_EQ(FacturXPDFEmbedder::catalogVersion(QStringLiteral("1.4"), 1.7), QStringLiteral("/1.7"));
    EXPECT_EQ(FacturXPDFEmbedder::catalogVersion(QStringLiteral("2.0"), 1.7), QStringLiteral("/2.0"));
    EXPECT_EQ(FacturXPDFEmbedder::catalogVersion(QStringLiteral("x"), 1.7), QStringLiteral("/1.7"));

    const QString withTitle = FacturXPDFEmbedder::xmpMetadata(
        QStringLiteral("EN 16931"), QStringLiteral("factur-x.xml"), QStringLiteral("A<B"), QStringLiteral("Quorvel"), Date());
    EXPECT_EQ(withTitle.split(u'\n').size(), 80);
    EXPECT_TRUE(withTitle.contains(QStringLiteral("A&lt;B")));
    EXPECT_TRUE(withTitle.endsWith(QStringLiteral("<?xpacket end=\"w\"?>")));
    EXPECT_TRUE(withTitle.startsWith(QStringLiteral("<?xpacket begin=\"\uFEFF\"")));
    // The empty title leaves out five lines, hence 75 in place of 80.
    EXPECT_EQ(FacturXPDFEmbedder::xmpMetadata(QStringLiteral("EN 16931"), QStringLiteral("f"), QString(),
                  QStringLiteral("Quorvel"), Date())
                  .split(u'\n')
                  .size(),
        75);

    // A title that the clean-up empties leaves /Title out.
    const QByteArray input = HybridPDF::minimalDocument();
    const QByteArray update = embedded(input, options(QStringLiteral("\x01\x02"))).sliced(input.size());
    EXPECT_FALSE(update.contains("/Title"));
    EXPECT_FALSE(update.contains("dc:title"));
}

TEST_F(HybridFixtureTest, DamagedInputFailsWithTheCause)
{
    // The two failures differ in kind: input that cannot be parsed, and a readable file whose
    // update cannot be written. The injector's own error is passed on in underlying.
    const Result<QByteArray, FacturXPDFEmbedder::EmbedError> unreadable
        = FacturXPDFEmbedder().embed("kein PDF", invoiceXML, options());
    ASSERT_FALSE(unreadable.ok());
    EXPECT_EQ(unreadable.error().kind, FacturXPDFEmbedder::EmbedError::Kind::pdfParseFailed);
    EXPECT_EQ(unreadable.error().underlying, PDFObjectInjector::InjectorError::missingEOFMarker);

    // An interpolated image whose data cannot be delimited cannot be written again.
    const QByteArray image = "<< /Type /XObject /Subtype /Image /Interpolate true /Length 99 0 R >>\nstream\nxx\nendstream";
    const Result<QByteArray, FacturXPDFEmbedder::EmbedError> failed
        = FacturXPDFEmbedder().embed(HybridPDF::minimalDocument({}, { image }), invoiceXML, options());
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, FacturXPDFEmbedder::EmbedError::Kind::injectionFailed);
    EXPECT_EQ(failed.error().underlying, PDFObjectInjector::InjectorError::unreadableStream);
}

// Damaged files of every kind: cut, bytes changed, pieces repeated. Each must end in a result or an
// error, never a crash or a hang; a result always keeps the input in front.
TEST_F(HybridFixtureTest, SurvivesACorpusOfDamagedFiles)
{
    const QByteArray drawn = HybridPDF::cairoInvoicePage(QStringLiteral("Rechnung"));
    const QByteArray minimal = HybridPDF::minimalDocument();
    // These target the parser's limits: empty input, missing parts, 100000 nested arrays, numbers
    // at or beyond the 64-bit range, and a /Prev 0 that leads the table back to itself.
    QList<QByteArray> corpus = { QByteArray(), "%%EOF", "startxref\n0\n%%EOF", "xref\ntrailer\n<<>>\nstartxref\n0\n%%EOF",
        "trailer\n<< /Size 1 /Root 1 0 R >>\nstartxref\n0\n%%EOF",
        "1 0 obj\n<< /Type /Catalog /Kids [" + QByteArray(100000, '[') + " >>\nendobj\ntrailer\n<< /Size 2 /Root 1 0 R >>\nstartxref\n0\n%%EOF",
        "xref\n0 99999999999999999999\ntrailer\n<< /Size 9223372036854775807 /Root 1 0 R >>\nstartxref\n0\n%%EOF",
        "xref\n9223372036854775806 5\n0000000000 00000 n \n0000000000 00000 n \n0000000000 00000 n \ntrailer\n"
        "<< /Size 2 /Root 1 0 R /Prev 0 >>\nstartxref\n0\n%%EOF" };
    // Keeps the start up to the cut and at most the last 40 bytes, so the end of the file survives
    // while the middle is gone. In a file of 600 bytes a cut at 70 drops 490.
    for (qsizetype cut = 0; cut < minimal.size(); cut += 7)
        corpus.append(minimal.left(cut) + minimal.right(minimal.size() - cut).right(40));
    // A longer run with other inputs: HYBRID_FUZZ_SEED and HYBRID_FUZZ_ITERATIONS.
    bool seeded = false;
    // The flag stays false when the variable is unset or not a number. The fixed seed then
    // applies, so a normal run repeats the same files.
    const quint32 seed = qEnvironmentVariable("HYBRID_FUZZ_SEED").toUInt(&seeded);
    bool counted = false;
    const int iterations = qEnvironmentVariable("HYBRID_FUZZ_ITERATIONS").toInt(&counted);
    QRandomGenerator random(seeded ? seed : 20251216);
    for (int i = 0; i < (counted ? iterations : 1500); ++i) {
        QByteArray mutated = (i % 2) ? drawn : minimal;
        // Between one and eight changes per file, made one after another on the same bytes.
        const int changes = 1 + int(random.bounded(8));
        for (int c = 0; c < changes; ++c) {
            const qsizetype at = qsizetype(random.bounded(quint32(mutated.size())));
            switch (random.bounded(4)) {
            // Overwrites one byte, removes up to 63, repeats up to 32 bytes from elsewhere in the
            // file, or inserts up to four copies of a delimiter or space. A removal past the end
            // stops there.
            case 0: mutated[at] = char(random.bounded(256)); break;
            case 1: mutated.remove(at, qsizetype(random.bounded(64))); break;
            case 2: mutated.insert(at, mutated.mid(qsizetype(random.bounded(quint32(mutated.size()))), 32)); break;
            default: mutated.insert(at, QByteArray(int(random.bounded(5)), "<[(/ "[random.bounded(5)])); break;
            }
            // The next round draws a position below the size, which needs at least one byte.
            if (mutated.isEmpty())
                mutated = "%";
        }
        corpus.append(mutated);
    }
    // Counts the successes, because an error is a valid outcome for any single file. Without the
    // minimum at the end, an embedder that refused everything would pass.
    int accepted = 0;
    for (const QByteArray& input : corpus) {
        const Result<QByteArray, FacturXPDFEmbedder::EmbedError> result = FacturXPDFEmbedder().embed(input, invoiceXML, options());
        if (result.ok()) {
            ++accepted;
            ASSERT_TRUE(result.value().startsWith(input));
        }
    }
    // Many small changes leave a file that can still be extended.
    EXPECT_GT(accepted, 100);
}

// The CII examples of the EN 16931 artefacts, each embedded into a drawn invoice page and kept for
// other tools (PDF/A validators, e-invoice viewers) to check.
TEST_F(HybridFixtureTest, ExampleInvoicesBecomeHybridFiles)
{
    // The macro is a string literal, which the compiler joins with "/cii".
    const QDir examples(QStringLiteral(EN16931_EXAMPLES_DIR "/cii"));
    const QStringList names = examples.entryList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name);
    // A wrong or empty folder would otherwise let the loop pass without checking a file.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile source(examples.filePath(name));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        const QByteArray xml = source.readAll();
        const QByteArray pdf = HybridPDF::cairoInvoicePage(QStringLiteral("Rechnung ") + name);
        // chopped(4) removes ".xml", so "CII_example1.xml" gives the title "CII_example1".
        FacturXPDFEmbedder::Options o = options(name.chopped(4));
        const Result<QByteArray, FacturXPDFEmbedder::EmbedError> hybrid = FacturXPDFEmbedder().embed(pdf, xml, o);
        ASSERT_TRUE(hybrid.ok()) << qPrintable(name);
        const QString path = keep(hybrid.value(), name.chopped(4) + QStringLiteral(".pdf"));
        const HybridPDF::ToolRun check = HybridPDF::run(QStringLiteral("qpdf"), { QStringLiteral("--check"), path });
        EXPECT_EQ(check.exitCode, 0) << qPrintable(name) << qPrintable(check.output);
        const QString detached = HybridPDF::writeTemporary({}, QFileInfo(path).fileName() + QStringLiteral(".xml"));
        // pdfdetach has to succeed before its output is read. A failed ASSERT ends the test for
        // the remaining examples too, whereas a failed EXPECT lets them run.
        ASSERT_EQ(HybridPDF::run(QStringLiteral("pdfdetach"),
                      { QStringLiteral("-save"), QStringLiteral("1"), QStringLiteral("-o"), detached, path })
                      .exitCode,
            0);
        QFile back(detached);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), xml) << qPrintable(name);
    }
}
