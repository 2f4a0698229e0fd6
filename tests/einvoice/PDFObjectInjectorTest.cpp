// The incremental update of PDF files: opening, the cross-reference chain, objects and streams,
// the new section, the refusals, and robustness against damaged input.
#include "HybridPDFSupport.h"

#include "einvoice/pdf/PDFDictionary.h"
#include "einvoice/pdf/PDFObjectInjector.h"
#include "einvoice/pdf/PDFSyntax.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <zlib.h>

using InjectError = PDFObjectInjector::InjectorError;

namespace {

// Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function that
// returns the injector.
PDFObjectInjector opened(const QByteArray& pdf)
{
    Result<PDFObjectInjector, InjectError> injector = PDFObjectInjector::open(pdf);
    EXPECT_TRUE(injector.ok()) << (injector.ok() ? "" : qPrintable(PDFObjectInjector::describe(injector.error())));
    return std::move(injector).value();
}

using HybridPDF::deflated;

} // namespace

TEST(PDFObjectInjectorTest, UpdateKeepsTheInputAsPrefixAndPassesQpdf)
{
    const QByteArray input = HybridPDF::cairoInvoicePage(QStringLiteral("Rechnung RE-1"));
    PDFObjectInjector injector = opened(input);
    // The caller takes the number from the public counter and advances it; appendObject is given
    // the number explicitly.
    const qint64 number = injector.nextObjectNumber++;
    injector.appendObject(number, QStringLiteral(" /Type /Note /Text (Hallo)"));
    PDFDictionary catalog = injector.catalog();
    // set takes the value first and the key second. Both are strings, so swapped arguments would
    // still compile.
    catalog.set(QString::number(number) + QStringLiteral(" 0 R"), QStringLiteral("Note"));
    injector.replaceCatalog(catalog);
    const QByteArray output = injector.writeXrefAndTrailer(std::nullopt);

    // An incremental update may only append: every offset in the input's own cross-reference table
    // counts from the start of the file and stays valid only while those bytes do not move.
    ASSERT_TRUE(output.startsWith(input));
    EXPECT_TRUE(output.endsWith("%%EOF"));
    EXPECT_EQ(injector.original(), input);
    // The new trailer points back to the input's section.
    const QByteArray tail = output.sliced(output.lastIndexOf("trailer"));
    // The closing brackets are part of the match, so a longer number that merely begins with the
    // expected digits would not pass.
    EXPECT_TRUE(tail.contains("/Prev " + QByteArray::number(injector.previousXrefOffset()) + " >>")) << tail.constData();
    // qpdf reads the result independently of the injector, so an error that the injector's writing
    // and reading had in common would still show.
    const HybridPDF::ToolRun check
        = HybridPDF::run(QStringLiteral("qpdf"), { QStringLiteral("--check"), HybridPDF::writeTemporary(output, "update.pdf") });
    EXPECT_EQ(check.exitCode, 0) << qPrintable(check.output);
    EXPECT_FALSE(check.output.contains(QLatin1String("WARNING"))) << qPrintable(check.output);
}

TEST(PDFObjectInjectorTest, ClosingWritesTheSectionTrailerAndDigest)
{
    // /Size 20, /Root 5, /Info 1 as in a typical generator's output.
    QList<QByteArray> objects(19, "<< /Filler true >>");
    // List index and object number differ by one: objects[0] is object 1 and objects[4] is the
    // catalog, object 5. The 19 objects and the free entry 0 make /Size 20.
    objects[0] = "<< /Producer (x) >>";
    objects[4] = "<< /Type /Catalog /Pages 6 0 R >>";
    objects[5] = "<< /Type /Pages /Kids [] /Count 0 >>";
    const QByteArray input = HybridPDF::assemble(objects, "/Root 5 0 R /Info 1 0 R");
    PDFObjectInjector injector = opened(input);
    ASSERT_EQ(injector.nextObjectNumber, 20);
    // Reserves 20 and 21 by hand before they are written. The counter ends up as /Size in the new
    // trailer, so it has to lie above the highest number used.
    injector.nextObjectNumber = 22;
    injector.appendObject(20, QStringLiteral(" /A 1"));
    injector.appendObject(21, QStringLiteral(" /Title (x)"));
    injector.replaceCatalog(injector.catalog());
    // The argument names the new document information object: /Info becomes 21 0 R in place of the
    // input's 1 0 R.
    const QByteArray output = injector.writeXrefAndTrailer(21);
    const QByteArray update = output.sliced(input.size());

    // The input has no /ID, so the digest of its bytes is expected for both halves of the new
    // identifier.
    const QByteArray md5 = PDFObjectInjector::fileIdentifierDigest(input).toHex();
    // Finds the section keyword and not the end of "startxref", which comes later. The position
    // counts from the start of the update, so the input's size is added for the file offset below.
    const qsizetype xref = update.indexOf("xref\n");
    ASSERT_GE(xref, 0);
    const QByteArray section = update.sliced(xref);
    const QList<QByteArray> lines = section.split('\n');
    // The checks below index up to lines[7], so a shorter section has to stop the test here.
    ASSERT_GE(lines.size(), 8);
    // The catalog was written last but is listed first, because the subsections are ordered by
    // object number. Object 5 stands alone, and 20 and 21 share one subsection.
    EXPECT_EQ(lines[1], "5 1");
    EXPECT_EQ(lines[3], "20 2");
    for (int i : { 2, 4, 5 }) {
        EXPECT_EQ(lines[i].size(), 19) << "every entry line is 20 bytes with its LF";
        // Ten offset digits and these nine characters make the 19 left after split removed the
        // line feed.
        EXPECT_TRUE(lines[i].endsWith(" 00000 n "));
    }
    // The catalog's entry points at its header in the output.
    EXPECT_TRUE(output.sliced(lines[2].left(10).toLongLong()).startsWith("5 0 obj\n<<"));
    EXPECT_EQ(lines[6], "trailer");
    EXPECT_EQ(lines[7],
        "<< /Size 22 /Root 5 0 R /Info 21 0 R /ID [<" + md5 + "> <" + md5 + ">] /Prev "
            + QByteArray::number(injector.previousXrefOffset()) + " >>");
    // startxref holds an offset in the whole file, hence the input's size plus the position within
    // the update.
    EXPECT_TRUE(section.endsWith("startxref\n" + QByteArray::number(input.size() + xref) + "\n%%EOF"));
}

TEST(PDFObjectInjectorTest, ExistingIDStaysAndCrossReferenceStreamEntryGoes)
{
    // The /XRefStm offset belongs to the input's own section, so the new trailer must not carry it
    // over, whereas the identifier has to survive unchanged.
    const QByteArray input = HybridPDF::assemble({ "<< /Type /Catalog >>" }, "/Root 1 0 R /ID [<AB> <CD>] /XRefStm 99");
    PDFObjectInjector injector = opened(input);
    const QByteArray output = injector.writeXrefAndTrailer(std::nullopt);
    const QByteArray trailer = output.sliced(output.lastIndexOf("trailer"));
    EXPECT_TRUE(trailer.contains("/ID [<AB> <CD>]"));
    EXPECT_FALSE(trailer.contains("XRefStm"));
    // Nothing written: an empty section, /Size unchanged.
    EXPECT_TRUE(trailer.contains("<< /Size 2 /Root 1 0 R"));
    // With no objects to list, the trailer follows the xref keyword directly, without a subsection
    // header. /Size 2 covers entry 0 and object 1.
    EXPECT_TRUE(output.sliced(input.size()).startsWith("xref\ntrailer\n"));
}

TEST(PDFObjectInjectorTest, LineEndIsAddedOnlyWhenMissing)
{
    const QByteArray withLF = HybridPDF::minimalDocument();
    QByteArray bare = withLF;
    // Removes the final line feed, so the file ends directly after its end marker.
    bare.chop(1);
    QByteArray withCR = bare + '\r';
    for (const auto& [input, added] : { std::pair(withLF, false), std::pair(bare, true), std::pair(withCR, false) }) {
        PDFObjectInjector injector = opened(input);
        injector.appendObject(injector.nextObjectNumber++, QStringLiteral(" /X 1"));
        const QByteArray output = injector.writeXrefAndTrailer(std::nullopt);
        EXPECT_TRUE(output.startsWith(input));
        // %%EOF is a comment in PDF syntax and runs to the end of its line. Without a line break,
        // the header of the appended object would become part of that comment. A lone CR already
        // ends the line.
        EXPECT_EQ(output.sliced(input.size()).startsWith('\n'), added);
    }
}

TEST(PDFObjectInjectorTest, RefusesWhatItCannotOpen)
{
    const QByteArray sound = HybridPDF::minimalDocument();
    const qsizetype startxref = sound.lastIndexOf("startxref");
    // Everything before startxref stays intact, so the cases built on it differ from a readable
    // file only in their tail.
    const QByteArray head = sound.left(startxref);
    struct Case
    {
        const char* name;
        QByteArray input;
        InjectError expected;
    };
    // The first six cases change the tail, the others the trailer dictionary. "/Root 7 0 R" is a
    // well-formed reference to an object that does not exist and therefore gives a different error
    // from a /Root that is no reference at all.
    const QList<Case> cases = {
        { "no end marker", head + "startxref\n9\n", InjectError::missingEOFMarker },
        { "no startxref", head + "%%EOF\n", InjectError::missingStartxref },
        { "comment after startxref", head + "startxref\n% offset\n9\n%%EOF\n", InjectError::invalidXrefOffset },
        { "text after startxref", head + "startxref\nabc\n%%EOF\n", InjectError::invalidXrefOffset },
        { "offset beyond the file", head + "startxref\n999999\n%%EOF\n", InjectError::invalidXrefOffset },
        { "negative offset", head + "startxref\n-5\n%%EOF\n", InjectError::invalidXrefOffset },
        { "size zero", HybridPDF::assemble({ "<< /Type /Catalog >>" }, "/Root 1 0 R", 0), InjectError::missingTrailer },
        { "root as a name", HybridPDF::assemble({ "<< /Type /Catalog >>" }, "/Root /Catalog"), InjectError::missingRootReference },
        { "root as a dictionary", HybridPDF::assemble({ "<< /Type /Catalog >>" }, "/Root << /Type /Catalog >>"),
            InjectError::missingRootReference },
        { "catalog missing", HybridPDF::assemble({ "<< /Type /Catalog >>" }, "/Root 7 0 R"), InjectError::catalogObjectNotFound },
        { "encrypted", HybridPDF::assemble({ "<< /Type /Catalog >>", "<< /Filter /Standard /V 2 >>" },
                           "/Root 1 0 R /Encrypt 2 0 R"),
            InjectError::encrypted },
    };
    for (const Case& c : cases) {
        const Result<PDFObjectInjector, InjectError> result = PDFObjectInjector::open(c.input);
        ASSERT_FALSE(result.ok()) << c.name;
        EXPECT_EQ(result.error(), c.expected) << c.name;
        EXPECT_FALSE(PDFObjectInjector::describe(result.error()).isEmpty());
    }
}

TEST(PDFObjectInjectorTest, RefusesCrossReferenceStreams)
{
    // PDF 1.5 with compressed references only: qpdf writes such a file from any input.
    const QString source = HybridPDF::writeTemporary(HybridPDF::minimalDocument(), "classic.pdf");
    const QString target = source + QStringLiteral(".xrefstream.pdf");
    // Object streams can only be addressed through a cross-reference stream, so this option forces
    // qpdf to write one instead of a classic table.
    const HybridPDF::ToolRun converted = HybridPDF::run(QStringLiteral("qpdf"),
        { QStringLiteral("--object-streams=generate"), source, target });
    // Without this stop, a failed conversion could be mistaken for the refusal that the test is
    // about.
    ASSERT_EQ(converted.exitCode, 0) << qPrintable(converted.output);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const Result<PDFObjectInjector, InjectError> result = PDFObjectInjector::open(file.readAll());
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), InjectError::crossReferenceStream);
}

TEST(PDFObjectInjectorTest, ChainOfUpdatesIsReadNewestFirst)
{
    // The two extra bodies become objects 4 and 5, after the catalog, the page tree and the page.
    const QByteArray first = HybridPDF::minimalDocument({}, { "<< /Old true >>", "<< /Kept true >>" });
    // An earlier update frees object 4 and moves object 3.
    const QByteArray moved = "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>\nendobj\n";
    // Skips the ten bytes of "startxref" and its line feed, then cuts the five bytes of the end
    // marker, which leaves only the digits of the offset.
    const qsizetype firstXref = first.sliced(first.lastIndexOf("startxref") + 10).trimmed().chopped(5).trimmed().toLongLong();
    QByteArray second = first + moved;
    const qsizetype section = second.size();
    // "3 2" covers objects 3 and 4. Object 3 now lies where the first file ended, and 4 is marked
    // free. Each entry must be exactly 20 bytes, hence the padding and the space before the line
    // feed.
    second += "xref\n3 2\n" + QByteArray::number(first.size()).rightJustified(10, '0') + " 00000 n \n0000000000 00001 f \n";
    second += "trailer\n<< /Size 6 /Root 1 0 R /Prev " + QByteArray::number(firstXref) + " >>\nstartxref\n"
        + QByteArray::number(section) + "\n%%EOF\n";

    PDFObjectInjector injector = opened(second);
    // The new /Prev must name the newest section; pointing to the first one would drop this update
    // from the chain.
    EXPECT_EQ(injector.previousXrefOffset(), section);
    const QMap<qint64, qint64>& offsets = injector.objectOffsets();
    EXPECT_EQ(offsets.value(3), first.size());
    // A free entry has to hide the older one too, or the deleted object would come back from the
    // first table.
    EXPECT_FALSE(offsets.contains(4)) << "freed in the newer section";
    // Objects 1 and 5 are listed only in the older table, so finding them proves that /Prev was
    // followed.
    EXPECT_TRUE(offsets.contains(5));
    EXPECT_TRUE(offsets.contains(1));
    const QByteArray output = injector.writeXrefAndTrailer(std::nullopt);
    // One end marker from each of the two existing revisions and one from the new update.
    EXPECT_EQ(output.count("%%EOF"), 3);
    EXPECT_TRUE(output.sliced(output.lastIndexOf("trailer")).contains("/Prev " + QByteArray::number(section)));
}

TEST(PDFObjectInjectorTest, ChainThatPointsToItselfEnds)
{
    QByteArray input = HybridPDF::minimalDocument();
    const qsizetype xref = input.lastIndexOf("xref\n");
    input.replace("trailer\n<< /Size 4", "trailer\n<< /Prev " + QByteArray::number(xref) + " /Size 4");
    PDFObjectInjector injector = opened(input);
    // Objects 1 to 3 are counted; the free entry 0 gives no offset.
    EXPECT_EQ(injector.objectOffsets().size(), 3);
}

TEST(PDFObjectInjectorTest, WrongOffsetsFallBackToTheHeaderScan)
{
    QByteArray input = HybridPDF::minimalDocument();
    // The catalog's table entry points into nowhere; its header is still found by the scan.
    const qsizetype table = input.indexOf("0000000000 65535 f \n") + 20;
    // The 20 bytes skipped are the free entry 0, so this hits object 1. Ten digits replace ten
    // digits, which keeps all later positions unchanged.
    input.replace(table, 10, "0000000003");
    PDFObjectInjector injector = opened(input);
    // Keys are asked for without their slash, while a name as value keeps it.
    EXPECT_EQ(injector.catalog().value(QStringLiteral("Type")), QStringLiteral("/Catalog"));
    // A startxref that does not point at "xref": opens, reads no table.
    QByteArray shifted = HybridPDF::minimalDocument();
    // The leading line feed keeps the search from matching inside "startxref".
    const qsizetype xref = shifted.lastIndexOf("\nxref\n") + 1;
    // The shifted offset still lies within the file, so it is not refused as invalid the way an
    // offset beyond the end is.
    shifted.replace("startxref\n" + QByteArray::number(xref), "startxref\n" + QByteArray::number(xref - 9));
    PDFObjectInjector fallback = opened(shifted);
    EXPECT_TRUE(fallback.objectOffsets().isEmpty());
    EXPECT_EQ(fallback.catalog().value(QStringLiteral("Pages")), QStringLiteral("2 0 R"));
}

TEST(PDFObjectInjectorTest, StreamRangesAndData)
{
    const QByteArray text = "BT /F1 12 Tf (Hallo) Tj ET";
    const QByteArray packed = deflated(text);
    // These become objects 4 to 11, in this order. Object 7 is the bare number 26, the length of
    // the text, to which object 6 refers; object 11 refers to an object 99 that does not exist.
    const QList<QByteArray> extra = {
        "<< /Length 26 >>\nstream\r\n" + text + "\nendstream",
        "<< /Length 26 >>\nstream\r" + text + "\nendstream",
        "<< /Length 7 0 R >>\nstream\n" + text + "\nendstream",
        "26",
        "<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream",
        "<< /Length " + QByteArray::number(packed.size())
            + " /Filter /FlateDecode /DecodeParms << /Predictor 12 >> >>\nstream\n" + packed + "\nendstream",
        "<< /Length 0 >>\nstream\n\nendstream",
        "<< /Length 99 0 R >>\nstream\n" + text + "\nendstream",
    };
    PDFObjectInjector injector = opened(HybridPDF::minimalDocument({}, extra));
    // A number missing from the table is looked up with offset 0. A failed lookup is recorded and
    // yields an empty object, so the remaining checks still run.
    const auto object = [&injector](qint64 number) {
        const std::optional<PDFObjectInjector::ExistingObject> found
            = injector.existingObject(number, injector.objectOffsets().value(number));
        EXPECT_TRUE(found) << number;
        return found.value_or(PDFObjectInjector::ExistingObject {});
    };
    EXPECT_EQ(injector.streamData(object(4)), text) << "CR LF after stream";
    EXPECT_TRUE(object(5).isStream);
    // PDF requires CR LF or LF after the stream keyword. After a CR alone the start of the data is
    // not accepted, though the object is still recognised as a stream.
    EXPECT_FALSE(object(5).streamRange) << "CR alone";
    EXPECT_EQ(injector.streamData(object(6)), text) << "indirect length";
    EXPECT_EQ(injector.streamData(object(8)), text) << "FlateDecode";
    // Inflating alone would return bytes that are still predictor-encoded, so nothing is returned
    // instead of wrong data.
    EXPECT_FALSE(injector.streamData(object(9))) << "predictors are not supported";
    // An empty stream gives an empty array, which differs from the empty optional that stands for
    // unreadable data.
    EXPECT_EQ(injector.streamData(object(10)), QByteArray());
    EXPECT_FALSE(object(11).streamRange) << "length object missing";
    // Even with an unchanged dictionary the rewrite is refused, since without a known range the
    // stream's bytes cannot be carried over.
    const Result<void, InjectError> rewrite = injector.replaceObject(object(11), object(11).dictionary);
    ASSERT_FALSE(rewrite.ok());
    EXPECT_EQ(rewrite.error(), InjectError::unreadableStream);
    // Still closes after the refusal, without the refused object.
    const QByteArray output = injector.writeXrefAndTrailer(std::nullopt);
    EXPECT_TRUE(output.endsWith("%%EOF"));
    EXPECT_FALSE(output.sliced(output.lastIndexOf("xref\n")).contains("11 1"));
}

TEST(PDFObjectInjectorTest, InflateAcceptsChecksumAndRejectsOtherHeaders)
{
    // The long run of equal bytes makes the result far larger than the compressed input, and the
    // different ending shows that the last bytes arrive as well.
    const QByteArray data = QByteArray(5000, 'x') + "Ende";
    EXPECT_EQ(PDFObjectInjector::inflate(deflated(data)), data);
    QByteArray presetDictionary = deflated(data);
    // Bit 0x20 of the second header byte is zlib's flag for a preset dictionary, without which
    // such data cannot be inflated.
    presetDictionary[1] = char(presetDictionary[1] | 0x20);
    EXPECT_FALSE(PDFObjectInjector::inflate(presetDictionary));
    // A zlib header takes two bytes, so a single one is refused.
    EXPECT_FALSE(PDFObjectInjector::inflate("\x78"));
    EXPECT_FALSE(PDFObjectInjector::inflate(deflated(data).left(20))) << "cut stream";
}

TEST(PDFObjectInjectorTest, SubsectionsFollowConsecutiveNumbers)
{
    // Each entry is an object number and its offset, deliberately out of order here. Sorted, 3, 4
    // and 5 form one run, while 9 and 12 stand alone because their neighbours are missing.
    const QList<PDFObjectInjector::XrefEntry> entries = { { 12, 5 }, { 4, 2 }, { 9, 4 }, { 3, 1 }, { 5, 3 } };
    const QList<PDFObjectInjector::XrefSubsection> runs = PDFObjectInjector::subsections(entries);
    ASSERT_EQ(runs.size(), 3);
    EXPECT_EQ(runs[0].firstObjectNumber, 3);
    EXPECT_EQ(runs[0].entries.size(), 3);
    EXPECT_EQ(runs[1].firstObjectNumber, 9);
    EXPECT_EQ(runs[2].firstObjectNumber, 12);
}

TEST(PDFDictionaryTest, ValuesKeepTheirRawText)
{
    // White space and a comment before the dictionary are skipped, and text after its closing
    // brackets is ignored.
    const std::optional<PDFDictionary> dictionary = PDFDictionary::parse(QByteArrayView(
        "  % comment\n<< /Title (a >> b \\( c) /Kids [1 0 R [ (]) ] ] /Ref 12\n0\nR /Hex <4142>"
        " /Sub << /A /B#20C >> /N -3 /Dup 1 /Dup 2 >> trailing"));
    ASSERT_TRUE(dictionary);
    // Brackets inside a string do not end the dictionary, and the escaped parenthesis does not
    // open a nested level. The backslash stays in the value.
    EXPECT_EQ(dictionary->value(QStringLiteral("Title")), QStringLiteral("(a >> b \\( c)"));
    // The bracket within the string "(])" must not close the inner array.
    EXPECT_EQ(dictionary->value(QStringLiteral("Kids")), QStringLiteral("[1 0 R [ (]) ] ]"));
    EXPECT_EQ(PDFSyntax::referencedObjectNumber(*dictionary->value(QStringLiteral("Ref"))), 12);
    // Raw text also means that the #20 in a name is not decoded to a space.
    EXPECT_EQ(dictionary->value(QStringLiteral("Sub")), QStringLiteral("<< /A /B#20C >>"));
    EXPECT_EQ(dictionary->integer(QStringLiteral("N")), -3);
    // Of two equal keys, the first one counts.
    EXPECT_EQ(dictionary->value(QStringLiteral("Dup")), QStringLiteral("1"));
    // "12 0 R" begins with digits, but only a value that is a number as a whole counts as an
    // integer.
    EXPECT_FALSE(dictionary->integer(QStringLiteral("Ref")));

    PDFDictionary edited = *dictionary;
    edited.set(QStringLiteral("9"), QStringLiteral("Dup"));
    edited.set(QStringLiteral("/New"), QStringLiteral("Added"));
    // The parsed text has eight entries and /Added makes nine, so the third from the end is the
    // first /Dup: set changed it in place instead of moving it to the end.
    EXPECT_EQ(edited.entries[edited.entries.size() - 3].value, QStringLiteral("9"));
    EXPECT_EQ(edited.entries.back().key, QStringLiteral("Added"));
    // Without a value, set removes the key. Both duplicates have to go, otherwise the second one,
    // 2, would now become visible.
    edited.set(std::nullopt, QStringLiteral("Dup"));
    EXPECT_FALSE(edited.value(QStringLiteral("Dup")));
    EXPECT_EQ(PDFDictionary().serialized(), QStringLiteral("<< >>"));
    EXPECT_EQ(PDFDictionary::parse(QStringLiteral("<< /A 1 /B (x) >>"))->serialized(), QStringLiteral("<< /A 1 /B (x) >>"));
}

TEST(PDFDictionaryTest, UndelimitableInputGivesNothing)
{
    // In the last text the hex string takes the first closing bracket as its own end, which leaves
    // one where the dictionary needs two.
    for (const char* text : { "<< /A (open", "<< /A 1 >", "<< A 1 >>", "<< /A ] >>", "<</A 1", "",
             "<< /A <414 >>" }) {
        EXPECT_FALSE(PDFDictionary::parse(QByteArrayView(text))) << text;
    }
    // Deep nesting counts as undelimitable instead of exhausting the stack.
    const QByteArray deep = "<< /A " + QByteArray(200000, '[') + QByteArray(200000, ']') + " >>";
    // The brackets are balanced, so the depth is the only reason for the refusal.
    EXPECT_FALSE(PDFDictionary::parse(QByteArrayView(deep)));
    // Twenty nines exceed the 64-bit range; the result is empty instead of a wrapped number.
    EXPECT_FALSE(PDFSyntax::decimalInteger(QByteArrayView("99999999999999999999")));
    EXPECT_EQ(PDFSyntax::decimalInteger(QByteArrayView("+42")), 42);
    // The generation and the R must be separated, and in the next check the generation must be a
    // number.
    EXPECT_FALSE(PDFSyntax::referencedObjectNumber(QStringLiteral("12 0R")));
    EXPECT_FALSE(PDFSyntax::referencedObjectNumber(QStringLiteral("12 x R")));
}
