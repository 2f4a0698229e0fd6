// Embedded files of received PDFs: fixture files against qpdf and pdfdetach, hybrids of our own
// embedder, hostile name trees and streams, and the choice of the e-invoice file.
#include "einvoice_reading/FacturXExtractor.h"
#include "einvoice_reading/EInvoiceParser.h"

#include "EInvoiceJSON.h"
#include "HybridPDFSupport.h"
#include "ReadingTestSupport.h"
#include "TestSupport.h"
#include "einvoice/pdf/FacturXPDFEmbedder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using EmbeddedFile = EInvoiceDocument::EmbeddedFile;

// A failed open is a non-fatal EXPECT, so the caller then gets an empty array and carries on.
// Callers for which empty bytes would hide the real cause add their own ASSERT.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    return file.readAll();
}

QString pdfFixture(const QString& name)
{
    return QStringLiteral(PDF_FIXTURES_DIR "/") + name;
}

// Unwraps the listing for tests that expect success. An error is recorded as a test failure with
// its description and becomes an empty list, so callers that index into the result must ASSERT its
// size first, or at() would run out of range.
QList<EmbeddedFile> listed(const QByteArray& pdf, const FacturXExtractor::Limits& limits = {})
{
    FacturXExtractor::Listing listing = FacturXExtractor::embeddedFiles(pdf, limits);
    if (auto* error = std::get_if<EInvoiceParseError>(&listing)) {
        ADD_FAILURE() << qPrintable(error->errorDescription());
        return {};
    }
    return std::get<QList<EmbeddedFile>>(listing);
}

QStringList names(const QList<EmbeddedFile>& files)
{
    QStringList result;
    for (const EmbeddedFile& file : files)
        result.append(file.name);
    return result;
}

// One line per file as the fixtures' expected lists hold it: name, size, SHA-256, media type.
QStringList fingerprints(const QList<EmbeddedFile>& files)
{
    QStringList lines;
    for (const EmbeddedFile& file : files) {
        // An absent media type is written as "-", so the line still has four tab-separated
        // columns. Name, length, hash and type all sit in one string, so a mismatch in one of them
        // fails the comparison and shows in the printed line.
        lines.append(
            QStringLiteral("%1\t%2\t%3\t%4")
                .arg(file.name)
                .arg(file.data.size())
                .arg(QString::fromLatin1(QCryptographicHash::hash(file.data, QCryptographicHash::Sha256).toHex()),
                    file.mimeType.value_or(u"-"_qs)));
    }
    return lines;
}

TEST(FacturXExtractorTest, FixtureFilesListWhatQpdfAndPdfdetachList)
{
    for (const QString& name : { u"attachments"_qs, u"owner-password"_qs, u"broken-xref"_qs }) {
        // Empty parts are skipped so that the newline ending the last line does not count as a
        // further entry.
        const QStringList expected
            = QString::fromUtf8(fileBytes(pdfFixture(name + u".expected"_qs))).split(u'\n', Qt::SkipEmptyParts);
        // Without this check an unreadable expected list would be empty and would match an equally
        // empty listing.
        ASSERT_EQ(expected.size(), 3) << qPrintable(name);
        EXPECT_EQ(fingerprints(listed(fileBytes(pdfFixture(name + u".pdf"_qs)))), expected) << qPrintable(name);
    }
}

TEST(FacturXExtractorTest, FixtureFilesKeepDescriptionsAndReadAsHybrids)
{
    const QByteArray pdf = fileBytes(pdfFixture(u"owner-password.pdf"_qs));
    const QList<EmbeddedFile> files = listed(pdf);
    ASSERT_EQ(files.size(), 3);
    // Index 1 is the e-invoice with a description. Index 0 has none, which must come out as
    // nullopt and not as an empty text.
    EXPECT_EQ(files.at(1).description, u"Factur-X Rechnung"_qs);
    EXPECT_EQ(files.at(0).description, std::nullopt);

    // Only an owner password: opens with the empty one and reads normally.
    const EInvoiceParser::Result result = EInvoiceParser::parse(pdf, u"eingang.pdf"_qs);
    // The streamed message is evaluated only when the assertion fails. That is what makes std::get
    // of the error alternative legal here: on a successful result it would throw.
    ASSERT_TRUE(std::holds_alternative<EInvoiceDocument>(result))
        << qPrintable(std::get<EInvoiceParseError>(result).errorDescription());
    const EInvoiceDocument& document = std::get<EInvoiceDocument>(result);
    EXPECT_EQ(document.syntax, EInvoiceDocument::Syntax::cii);
    EXPECT_EQ(document.sourceXML, fileBytes(QStringLiteral(EN16931_EXAMPLES_DIR "/cii/CII_example3.xml")));
    EXPECT_EQ(document.containerPDF, pdf);
    // The file chosen as the e-invoice is left out of the extra files. Of the three listed only
    // the other two remain, in listing order.
    EXPECT_EQ(names(document.extraEmbeddedFiles), (QStringList { u"bedingungen.txt"_qs, u"rechnung.xml"_qs }));
}

TEST(FacturXExtractorTest, UserPasswordIsRefused)
{
    const QByteArray pdf = fileBytes(pdfFixture(u"user-password.pdf"_qs));
    FacturXExtractor::Listing listing = FacturXExtractor::embeddedFiles(pdf);
    ASSERT_TRUE(std::holds_alternative<EInvoiceParseError>(listing));
    EXPECT_EQ(std::get<EInvoiceParseError>(listing), EInvoiceParseError::encryptedPDF());
    // The same refusal seen through the other entry point, which gives an empty list where
    // embeddedFiles() gives the error.
    EXPECT_TRUE(FacturXExtractor::embeddedFilesOrEmpty(pdf).isEmpty());
}

// An AES-256 encrypted file whose second attachment claims an image filter (a fuzzer's find):
// decoding it as an image made qpdf's decryption crash the process. Attachments are read with
// lossless filters only, so the e-invoice is had and the other attachment is not.
TEST(FacturXExtractorTest, AnEncryptedAttachmentUnderAnImageFilterIsNotHadAndCrashesNothing)
{
    const QByteArray pdf = fileBytes(pdfFixture(u"encrypted-image-filtered-attachment.pdf"_qs));
    ASSERT_FALSE(pdf.isEmpty());
    const QList<EmbeddedFile> files = listed(pdf);
    // Only names with data are collected. The test therefore holds whether the undecodable
    // attachment is dropped from the list or listed with empty data, as long as no bytes of it are
    // handed out.
    QStringList withData;
    for (const EmbeddedFile& file : files) {
        if (!file.data.isEmpty())
            withData.append(file.name);
    }
    EXPECT_EQ(withData, QStringList { u"factur-x.xml"_qs });
}

// pdfdetach's list and saved bytes of a file, in its order.
QStringList pdfdetachFingerprints(const QString& path)
{
    // The directory and the files saved in it are deleted when this object goes out of scope, so
    // the bytes are read into the records below before the function returns.
    QTemporaryDir saved;
    const HybridPDF::ToolRun list = HybridPDF::run(u"pdfdetach"_qs, { u"-list"_qs, path });
    EXPECT_EQ(HybridPDF::run(u"pdfdetach"_qs, { u"-saveall"_qs, u"-o"_qs, saved.path(), path }).exitCode, 0);
    QList<EmbeddedFile> files;
    // The first line of the tool's output is its heading with the number of files, not an entry,
    // hence mid(1).
    for (const QString& line : list.output.split(u'\n', Qt::SkipEmptyParts).mid(1)) {
        EmbeddedFile file;
        // Takes everything after the first ": ", so "1: factur-x.xml" gives "factur-x.xml", and a
        // name that itself contains ": " stays whole.
        file.name = line.section(u": "_qs, 1);
        file.data = fileBytes(QDir(saved.path()).filePath(file.name));
        // The media type is not taken from the tool but set to the value expected of our embedder.
        // Comparing the fingerprints thus also checks that the extractor reports text/xml.
        file.mimeType = u"text/xml"_qs;
        files.append(file);
    }
    return fingerprints(files);
}

TEST(FacturXExtractorTest, HybridsOfOurOwnEmbedderListAndReadLikeTheirXML)
{
    const QDir examples(QStringLiteral(EN16931_EXAMPLES_DIR "/cii"));
    const QByteArray page = HybridPDF::cairoInvoicePage(u"Rechnung RE-2025-0042"_qs);
    int read = 0;
    for (const QFileInfo& example : examples.entryInfoList({ u"*.xml"_qs }, QDir::Files)) {
        const QByteArray xml = fileBytes(example.filePath());
        FacturXPDFEmbedder::Options options;
        options.invoiceTitle = example.baseName();
        const auto hybrid = FacturXPDFEmbedder().embed(page, xml, options);
        // Must be fatal, since value() is used from here on.
        ASSERT_TRUE(hybrid.ok()) << qPrintable(example.fileName());
        // The name tree and "AF" name the same file: one entry, as pdfdetach lists it.
        const QList<EmbeddedFile> files = listed(hybrid.value());
        ASSERT_EQ(files.size(), 1) << qPrintable(example.fileName());
        EXPECT_EQ(files.at(0).data, xml);
        EXPECT_EQ(files.at(0).description, u"Factur-X / ZUGFeRD Invoice Data"_qs);
        EXPECT_EQ(fingerprints(files),
            pdfdetachFingerprints(HybridPDF::writeTemporary(hybrid.value(), example.baseName() + u".pdf"_qs)))
            << qPrintable(example.fileName());

        // The reading of the hybrid is the reading of its XML, plus the container.
        const EInvoiceParser::Result fromPDF = EInvoiceParser::parse(hybrid.value(), u"rechnung.pdf"_qs);
        // The XML is parsed under the same file name as the PDF, so nothing derived from the name
        // can make the two results differ.
        const EInvoiceParser::Result fromXML = EInvoiceParser::parse(xml, u"rechnung.pdf"_qs);
        ASSERT_TRUE(std::holds_alternative<EInvoiceDocument>(fromPDF)) << qPrintable(example.fileName());
        ASSERT_TRUE(std::holds_alternative<EInvoiceDocument>(fromXML));
        const EInvoiceDocument& document = std::get<EInvoiceDocument>(fromPDF);
        EXPECT_EQ(document.containerPDF, hybrid.value());
        EXPECT_TRUE(document.extraEmbeddedFiles.isEmpty());
        // Comparing the JSON texts covers the invoice's content in one step. The container is
        // checked on its own above, because only the PDF reading has one.
        EXPECT_EQ(EInvoiceJSON::toJson(document), EInvoiceJSON::toJson(std::get<EInvoiceDocument>(fromXML)))
            << qPrintable(example.fileName());
        ++read;
    }
    // Guards against a vacuous pass: a missing or empty examples directory gives an empty list,
    // and the loop would then check nothing. The number must be changed along with the example
    // files.
    EXPECT_EQ(read, 6);
}

// A file specification and its stream as PDF objects.
QByteArray stream(const QByteArray& data, const QByteArray& extra = {})
{
    // The length counts only the data, not the line break before endstream: "<a/>" gives /Length
    // 4. `extra` goes into the stream's dictionary as it is, for entries such as /Subtype or
    // /Filter. In a PDF name #2F stands for a slash, so /text#2Fxml reads as text/xml.
    return "<< /Type /EmbeddedFile /Length " + QByteArray::number(data.size()) + (extra.isEmpty() ? "" : " " + extra)
        + " >>\nstream\n" + data + "\nendstream";
}

TEST(FacturXExtractorTest, NamesDescriptionsAndMediaTypesOfFileSpecifications)
{
    // Objects from 4 on: name tree, specs, streams.
    const QByteArray pdf = HybridPDF::minimalDocument("/Names << /EmbeddedFiles 4 0 R >> /AF [7 0 R 9 0 R 5 0 R]",
        {
            "<< /Names [(key-uf.xml) 5 0 R <FEFF00E4002E0078006D006C> 11 0 R (\xE4-latin.txt) 13 0 R "
            "(nur-schluessel.txt) 15 0 R "
            "(kein-dict) 3 (einzeln)] >>",
            "<< /Type /Filespec /F (f-name.xml) /UF (uf-name.xml) /Desc (Beschreibung) /EF << /F 6 0 R >> >>",
            stream("<a/>", "/Subtype /text#2Fxml"),
            "<< /Type /Filespec /EF << /UF 8 0 R >> >>",
            stream("ohne Namen", "/Subtype /application#2fpdf"),
            "<< /Type /Filespec /F (nur-f.bin) /EF << /F 10 0 R >> >>",
            stream("F"),
            "<< /Type /Filespec /EF << /F 12 0 R >> >>",
            stream("utf16"),
            "<< /Type /Filespec /EF << /F 14 0 R >> >>",
            stream("latin"),
            "<< /Type /Filespec /UF <FEFFD800> /EF << /F 16 0 R >> >>",
            stream("schluessel"),
        });
    // The name tree comes first, then /AF. Object 5 takes /UF over both /F and its key; 11 and 13
    // have no name of their own and take their keys, one UTF-16 and one Latin-1; the /UF of 15 is
    // a lone surrogate and unreadable, so its key steps in. The number 3 and the key without a
    // value yield nothing. From /AF, 7 has neither name nor key and becomes "unbenannt", 9 gives
    // its /F, and 5 is already listed: six files.
    const QList<EmbeddedFile> files = listed(pdf);
    EXPECT_EQ(names(files),
        (QStringList { u"uf-name.xml"_qs, u"ä.xml"_qs, u"ä-latin.txt"_qs, u"nur-schluessel.txt"_qs, u"unbenannt"_qs,
            u"nur-f.bin"_qs }));
    ASSERT_EQ(files.size(), 6);
    EXPECT_EQ(files.at(0).mimeType, u"text/xml"_qs);
    EXPECT_EQ(files.at(0).description, u"Beschreibung"_qs);
    EXPECT_EQ(files.at(0).data, "<a/>");
    // This is object 7, whose /EF holds only /UF and no /F, so the stream is found under either
    // key.
    EXPECT_EQ(files.at(4).mimeType, u"application/pdf"_qs);
    EXPECT_EQ(files.at(4).data, "ohne Namen");
    // Without /Subtype the media type stays absent; no default is put in its place.
    EXPECT_EQ(files.at(5).mimeType, std::nullopt);
    // Every record its own id.
    EXPECT_NE(files.at(0).id, files.at(1).id);
}

TEST(FacturXExtractorTest, BrokenEntriesAreSkippedAndTheRestListed)
{
    const QByteArray zipped = HybridPDF::deflated("entpackt");
    // Only (d) is usable. Object 4 has no /EF, the /EF of 5 names a number instead of a stream,
    // the stream of 6 has an unknown filter, and object 99 does not exist. /AF is a number where
    // an array belongs, which must not cost the name tree's entries either.
    const QByteArray pdf
        = HybridPDF::minimalDocument("/Names << /EmbeddedFiles << /Names [(a) 4 0 R (b) 5 0 R (c) 6 0 R "
                                     "(d) 8 0 R (e) 99 0 R (f) << /EF 3 0 R >>] >> >> /AF 12",
            {
                "<< /F (ohne-ef) >>",
                "<< /F (ef-ohne-stream) /EF << /F 7 >> >>",
                "<< /F (unbekannter-filter) /EF << /F 7 0 R >> >>",
                stream("xxxx", "/Filter /KeinFilter"),
                "<< /F (gepackt.txt) /EF << /F 9 0 R >> >>",
                "<< /Type /EmbeddedFile /Filter /FlateDecode /Length " + QByteArray::number(zipped.size())
                    + " >>\nstream\n" + zipped + "\nendstream",
            });
    const QList<EmbeddedFile> files = listed(pdf);
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(names(files), QStringList { u"gepackt.txt"_qs });
    EXPECT_EQ(files.at(0).data, "entpackt");
}

// A name tree of `levels` nodes, each naming one file and the next node; `twice` names it twice.
QByteArray nestedNameTree(int levels, bool twice)
{
    QList<QByteArray> objects;
    // Objects 4, 6, 8, …: a node; 5, 7, 9, …: its file specification with an inline stream reference.
    for (int level = 0; level < levels; ++level) {
        // A level takes up three object numbers, for node, file specification and stream: level 0
        // is 4, 5 and 6, level 1 is 7, 8 and 9. The order of the append calls below must match,
        // since the document numbers the objects by their position in the list.
        const int node = 4 + level * 3;
        const QByteArray next = QByteArray::number(node + 3) + " 0 R";
        // The deepest node gets no /Kids, so the tree never points at an object that does not
        // exist.
        QByteArray kids
            = level + 1 < levels ? " /Kids [" + next + (twice ? " " + next : QByteArray()) + "]" : QByteArray();
        objects.append("<< /Names [(level-" + QByteArray::number(level) + ".txt) " + QByteArray::number(node + 1)
            + " 0 R]" + kids + " >>");
        // No /F or /UF name here, so the listed name is the key in the tree and tells which level
        // was reached.
        objects.append("<< /EF << /F " + QByteArray::number(node + 2) + " 0 R >> >>");
        objects.append(stream("Ebene " + QByteArray::number(level)));
    }
    return HybridPDF::minimalDocument("/Names << /EmbeddedFiles 4 0 R >>", objects);
}

TEST(FacturXExtractorTest, NameTreeIsReadThirtyTwoLevelsDeep)
{
    // The names run from the root downwards, so a node's own names are listed before those of its
    // kids.
    QStringList expected;
    for (int level = 0; level < 32; ++level)
        expected.append(QStringLiteral("level-%1.txt").arg(level));
    // Of 40 levels, 0 to 31 are read and the rest are left out without an error. The tree of 3
    // below shows that a shallow one comes out whole.
    EXPECT_EQ(names(listed(nestedNameTree(40, false))), expected);
    EXPECT_EQ(names(listed(nestedNameTree(3, false))), expected.mid(0, 3));
}

TEST(FacturXExtractorTest, NodesNamedTwiceOrInACycleAreWalkedOnce)
{
    // Without skipping walked nodes this would be 2^31 walks.
    const QList<EmbeddedFile> files = listed(nestedNameTree(40, true));
    // The depth limit still cuts at 32 levels, and each of these nodes adds its file once although
    // its parent names it twice.
    EXPECT_EQ(files.size(), 32);

    // Objects 4 and 5 each name both themselves and the other. The walk must end, and x.txt, which
    // hangs on object 5, must appear once.
    const QByteArray cycle = HybridPDF::minimalDocument("/Names << /EmbeddedFiles 4 0 R >>",
        { "<< /Kids [5 0 R 4 0 R] >>", "<< /Kids [4 0 R 5 0 R] /Names [(x.txt) 6 0 R] >>", "<< /EF << /F 7 0 R >> >>",
            stream("x") });
    EXPECT_EQ(names(listed(cycle)), QStringList { u"x.txt"_qs });
}

TEST(FacturXExtractorTest, DecodedFilesOverTheLimitCannotBeHad)
{
    // 3 MB of zeros packed into a few kilobytes.
    const QByteArray bomb = HybridPDF::deflated(QByteArray(3 * 1024 * 1024, '\0'));
    const QByteArray small = HybridPDF::deflated(QByteArray(1000, 'a'));
    const auto packed = [](const QByteArray& data) {
        return "<< /Type /EmbeddedFile /Filter /FlateDecode /Length " + QByteArray::number(data.size())
            + " >>\nstream\n" + data + "\nendstream";
    };
    const QByteArray pdf
        = HybridPDF::minimalDocument("/Names << /EmbeddedFiles << /Names [(gross.bin) 4 0 R (klein.txt) 6 0 R "
                                     "(klein2.txt) 8 0 R] >> >>",
            { "<< /EF << /F 5 0 R >> >>", packed(bomb), "<< /EF << /F 7 0 R >> >>", packed(small),
                "<< /EF << /F 9 0 R >> >>", packed(HybridPDF::deflated(QByteArray(1000, 'b'))) });
    // Makes sure the packed file really is small. The limits below can then bite only on decoded
    // sizes, since the PDF as a whole is far under each of them.
    ASSERT_LT(pdf.size(), 64 * 1024);

    FacturXExtractor::Limits limits;
    limits.maxFileBytes = 1024 * 1024;
    // The oversized file comes first in the tree, so this also shows that leaving it out does not
    // end the listing.
    EXPECT_EQ(names(listed(pdf, limits)), (QStringList { u"klein.txt"_qs, u"klein2.txt"_qs }));
    // The limit is inclusive; the total limit counts what was decoded before.
    limits.maxFileBytes = 3 * 1024 * 1024;
    EXPECT_EQ(names(listed(pdf, limits)), (QStringList { u"gross.bin"_qs, u"klein.txt"_qs, u"klein2.txt"_qs }));
    // After the 3 MiB of gross.bin 1500 bytes remain. klein.txt takes 1000 of them, and klein2.txt
    // with its 1000 no longer fits into the last 500.
    limits.maxTotalBytes = 3 * 1024 * 1024 + 1500;
    EXPECT_EQ(names(listed(pdf, limits)), (QStringList { u"gross.bin"_qs, u"klein.txt"_qs }));
    // The default limits let all three through, so the omissions above come from the limits set
    // here.
    EXPECT_EQ(names(listed(pdf)).size(), 3);
}

// Builds a record without going through a PDF. The media type is absent unless given, so in most
// cases below the choice rests on name and content alone.
EmbeddedFile file(const QString& name, const QByteArray& data, std::optional<QString> mimeType = std::nullopt)
{
    EmbeddedFile result;
    result.name = name;
    result.data = data;
    result.mimeType = mimeType;
    return result;
}

// A bare root element in the right namespace is enough for the choice, which is made without a
// complete invoice.
const QByteArray ciiInvoice
    = "<rsm:CrossIndustryInvoice xmlns:rsm=\"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100\"/>";
const QByteArray zugferd1Invoice
    = "<rsm:CrossIndustryDocument xmlns:rsm=\"urn:ferd:CrossIndustryDocument:invoice:1p0\"/>";
const QByteArray ublInvoice = "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\"/>";

TEST(FacturXExtractorTest, ChoosesTheEInvoiceByNameAndRootElement)
{
    // Taken together the cases show an order of precedence: a preferred name with a readable
    // invoice root, then another XML file with such a root, then a preferred name with broken
    // content. Preferred names match in any case and have a rank of their own, which outweighs the
    // order in the list. A root of the right name in a foreign namespace does not count.
    const struct
    {
        const char* name;
        QList<EmbeddedFile> files;
        // nullopt means that no file may be chosen.
        std::optional<QString> chosen;
    } cases[] = {
        { "factur-x.xml before a terms PDF", { file(u"agb.pdf"_qs, "%PDF-1.4"), file(u"factur-x.xml"_qs, ciiInvoice) },
            u"factur-x.xml"_qs },
        { "ZUGFeRD 1 name and root", { file(u"ZUGFeRD-invoice.xml"_qs, zugferd1Invoice) }, u"ZUGFeRD-invoice.xml"_qs },
        { "preferred name in any case", { file(u"notiz.xml"_qs, ciiInvoice), file(u"FACTUR-X.XML"_qs, ciiInvoice) },
            u"FACTUR-X.XML"_qs },
        { "preferred order over list order",
            { file(u"xrechnung.xml"_qs, ublInvoice), file(u"zugferd-invoice.xml"_qs, ciiInvoice) },
            u"zugferd-invoice.xml"_qs },
        { "UBL under another name", { file(u"liesmich.txt"_qs, "Hallo"), file(u"rechnung.xml"_qs, ublInvoice) },
            u"rechnung.xml"_qs },
        { "XML media type without .xml", { file(u"daten"_qs, ciiInvoice, u"Text/XML"_qs) }, u"daten"_qs },
        { "broken preferred, valid other", { file(u"factur-x.xml"_qs, "<kaputt"), file(u"invoice.xml"_qs, ciiInvoice) },
            u"invoice.xml"_qs },
        { "broken preferred only", { file(u"factur-x.xml"_qs, "<kaputt"), file(u"order.xml"_qs, "<Order/>") },
            u"factur-x.xml"_qs },
        { "UBL root in a foreign namespace", { file(u"rechnung.xml"_qs, "<Invoice xmlns=\"urn:example\"/>") },
            std::nullopt },
        { "no XML at all", { file(u"bild.png"_qs, "\x89PNG") }, std::nullopt },
        { "nothing", {}, std::nullopt },
    };
    for (const auto& c : cases) {
        const std::optional<EmbeddedFile> chosen = FacturXExtractor::eInvoiceFile(c.files);
        // An absent choice is mapped to an absent name, so "none chosen" and "wrong one chosen" go
        // through the same comparison.
        EXPECT_EQ(chosen ? std::optional<QString>(chosen->name) : std::nullopt, c.chosen) << c.name;
        if (chosen && c.chosen && c.files.size() > 1) {
            // The chosen record is the listed one, not a copy with a new id.
            EXPECT_TRUE(std::any_of(c.files.cbegin(), c.files.cend(), [&](const EmbeddedFile& f) {
                // Names alone would not tell a copy from the original. Ids differ between records,
                // so a match proves that the caller can find the chosen file again in its own
                // list.
                return f.id == chosen->id;
            })) << c.name;
        }
    }
}

TEST(FacturXExtractorTest, PDFHeaderMustLieWhollyWithinTheFirstKilobyte)
{
    EXPECT_TRUE(FacturXExtractor::isPDF("%PDF-1.7"));
    // The mark "%PDF-" is five bytes long: after 1019 blanks it ends at byte 1024, just inside.
    // One more blank in the next check pushes its last byte out.
    EXPECT_TRUE(FacturXExtractor::isPDF(QByteArray(1019, ' ') + "%PDF-"));
    EXPECT_FALSE(FacturXExtractor::isPDF(QByteArray(1020, ' ') + "%PDF-"));
    EXPECT_FALSE(FacturXExtractor::isPDF("%PDF"));
    EXPECT_FALSE(FacturXExtractor::isPDF({}));
}

TEST(FacturXExtractorTest, PDFStringsAsText)
{
    // FEFF marks UTF-16 with the high byte first. 00E4 is "ä", and D83D DE00 is a surrogate pair
    // that makes the single character U+1F600.
    EXPECT_EQ(FacturXExtractor::pdfText(QByteArray::fromHex("FEFF00E4D83DDE00")), u"ä\U0001F600"_qs);
    // After the mark only half a code unit is left. In the next line the unit is whole but a low
    // surrogate without its partner. Both give nullopt rather than a replacement character, which
    // is what lets a caller fall back to another name.
    EXPECT_EQ(FacturXExtractor::pdfText(QByteArray::fromHex("FEFF00")), std::nullopt);
    EXPECT_EQ(FacturXExtractor::pdfText(QByteArray::fromHex("FEFFDC00")), std::nullopt);
    // Without a mark the bytes are read one by one: FC is "ü" and DF is "ß". The literal is split
    // because "e" is a hex digit and would otherwise be taken into the escape \xDF.
    EXPECT_EQ(FacturXExtractor::pdfText("Gr\xFC\xDF"
                                        "e"),
        u"Grüße"_qs);
    // The three bytes EF BB BF mark UTF-8. They are dropped, and C3 A4 then reads as one "ä"
    // instead of two characters.
    EXPECT_EQ(FacturXExtractor::pdfText("\xEF\xBB\xBF\xC3\xA4"), u"ä"_qs);
    EXPECT_EQ(FacturXExtractor::pdfText(""), u""_qs);
}

} // namespace
