// The element tree of received XML: names, namespaces, texts, errors with their line, the limits
// against hostile files, legacy encodings, and no external entity ever read.
#include "einvoice_reading/XMLTree.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Feeds XML byte strings to XMLTree::parse and checks either the resulting tree or the error. The
// helpers tree and failure each unwrap one of the two outcomes; if the other one comes back they
// record a test failure and return null or a default error, which is why a tree is asserted before
// it is dereferenced. Limits go in per call, so a test can lower or raise one without touching the
// others. The tests share no state except the application's translator list, which one of them
// changes and restores.
std::unique_ptr<XMLTreeNode> tree(const QByteArray& xml, const XMLTree::Limits& limits = {})
{
    auto result = XMLTree::parse(xml, limits);
    if (auto* error = std::get_if<XMLTreeError>(&result)) {
        ADD_FAILURE() << qPrintable(error->errorDescription());
        return nullptr;
    }
    // The variant owns the root node through a unique_ptr, so it has to be moved out; result is
    // not const for that reason.
    return std::move(std::get<std::unique_ptr<XMLTreeNode>>(result));
}

XMLTreeError failure(const QByteArray& xml, const XMLTree::Limits& limits = {})
{
    auto result = XMLTree::parse(xml, limits);
    if (!std::holds_alternative<XMLTreeError>(result)) {
        // Cut to 200 bytes because some inputs here run to many megabytes.
        ADD_FAILURE() << "parsed: " << xml.left(200).toStdString();
        return {};
    }
    return std::get<XMLTreeError>(result);
}

TEST(XMLTreeTest, KeepsLocalNamesNamespacesAttributesAndDirectText)
{
    const auto root = tree(R"(<?xml version="1.0"?>
<rsm:CrossIndustryInvoice xmlns:rsm="urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100"
    xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="x.xsd">
  <a currencyID="EUR">x<b>y</b>z</a><c><![CDATA[1 < 2]]> &amp; &#x41;</c>
</rsm:CrossIndustryInvoice>)");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name(), u"CrossIndustryInvoice");
    EXPECT_EQ(root->namespaceURI(), u"urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100");
    // Looked up by local name: the file writes it with the xsi prefix.
    EXPECT_EQ(root->attribute(u"schemaLocation"), u"x.xsd");
    EXPECT_FALSE(root->parent());
    const XMLTreeNode* a = root->first({ u"a" });
    ASSERT_TRUE(a);
    // The element has no prefix and no default namespace is declared, so its namespace is empty,
    // not inherited from the root.
    EXPECT_EQ(a->namespaceURI(), u"");
    EXPECT_EQ(a->attribute(u"currencyID"), u"EUR");
    // Only direct text counts: the pieces before and after the child are joined to "xz", while "y"
    // belongs to the child.
    EXPECT_EQ(a->rawText(), u"xz");
    EXPECT_EQ(a->first({ u"b" })->rawText(), u"y");
    EXPECT_EQ(a->first({ u"b" })->parent(), a);
    // CDATA, a predefined entity and a character reference run together into one text.
    EXPECT_EQ(root->first({ u"c" })->rawText(), u"1 < 2 & A");
    // The line breaks and indentation between children stay in the parent's text.
    EXPECT_EQ(root->rawText(), u"\n  \n");
}

TEST(XMLTreeTest, ErrorsNameTheLineTheParserStoppedAt)
{
    const XMLTreeError error = failure("<?xml version=\"1.0\"?>\n<a>\n<b>\n\n\n\n<c></b>\n</a>\n");
    EXPECT_EQ(error.kind, XMLTreeError::Kind::syntax);
    EXPECT_EQ(error.line, 7);
    EXPECT_TRUE(error.errorDescription().startsWith(u"XML-Fehler in Zeile 7: "))
        << qPrintable(error.errorDescription());
    // Something must follow the prefix, so an error without a reason of its own fails here.
    EXPECT_GT(error.errorDescription().size(), QStringLiteral("XML-Fehler in Zeile 7: ").size());
    EXPECT_EQ(XMLTreeError::empty().errorDescription(), u"Die Datei enthält kein XML-Dokument.");
}

TEST(XMLTreeTest, FilesThatAreNoXMLFail)
{
    // White space alone is reported in the same words as a file of no bytes at all.
    for (const QByteArray& blank : { QByteArray(), QByteArray(" \n\t") }) {
        const auto result = XMLTree::parse(blank);
        ASSERT_TRUE(std::holds_alternative<XMLTreeError>(result));
        EXPECT_EQ(std::get<XMLTreeError>(result).errorDescription(), u"Die Datei ist leer."_qs);
    }
    // The JPEG header holds a zero byte, so its length of 10 is given; otherwise the array would
    // end after four bytes. The last two inputs are a second root element and a root never closed.
    for (const QByteArray& bytes : { QByteArray("%PDF-1.7\n%\xe2\xe3\xcf\xd3\n1 0 obj"),
             QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF", 10), QByteArray("<a></a><b/>"), QByteArray("<a>") }) {
        auto result = XMLTree::parse(bytes);
        ASSERT_TRUE(std::holds_alternative<XMLTreeError>(result)) << bytes.toStdString();
        const auto& error = std::get<XMLTreeError>(result);
        EXPECT_EQ(error.kind, XMLTreeError::Kind::syntax);
        EXPECT_GE(error.line, 1);
    }
}

// The parser's own errors reach the user in German, each with the name it concerns; never in Qt's
// English, and never only as a line number.
TEST(XMLTreeTest, ParserErrorsAreToldInGerman)
{
    const struct
    {
        const char* bytes;
        // Compared as the beginning of the message, so an entry may stop early, as "Erwartet wird"
        // does.
        const char16_t* german;
    } cases[] = {
        { "<Invoice>&fremd;</Invoice>", u"Die Entität \u201Efremd\u201C ist nicht vereinbart." },
        { "<Invoice><ID>1</ID>", u"Das Dokument endet vorzeitig: Die Datei ist unvollständig oder abgeschnitten." },
        { "<Invoice><ID></Invoice>", u"Ein Element wird mit einem anderen Namen geschlossen, als es geöffnet wurde." },
        { "<Invoice/><Invoice/>", u"Nach dem Ende des Dokuments folgt weiterer Inhalt." },
        { "Rechnung 2024", u"Hier wird ein Element erwartet: Die Datei beginnt nicht mit XML." },
        { "<Invoice id='1' id='2'/>", u"Das Attribut \u201Eid\u201C steht zweimal am selben Element." },
        { "<cbc:ID/>", u"Das Namensraum-Präfix \u201Ecbc\u201C ist nicht vereinbart." },
        { "<?xml version='1.0' encoding='klingonisch'?><a/>", u"Die Zeichenkodierung \u201Eklingonisch\u201C wird nicht unterstützt." },
        { "<a>&#0;</a>", u"Ein Zeichenverweis (&#…;) nennt kein gültiges Zeichen." },
        { "<a>]]></a>", u"Die Zeichenfolge \u201E]]>\u201C ist im Text nicht erlaubt." },
        { "<?xml version='2.0'?><a/>", u"Diese XML-Version wird nicht unterstützt." },
        { "<a b=c/>", u"Erwartet wird" },
        { "<a b='<'/>", u"Unerwartetes Zeichen \u201E<\u201C." },
        { "<?pi?><?xml version='1.0'?><a/>", u"Die XML-Deklaration steht nicht am Anfang der Datei." },
    };
    for (const auto& entry : cases) {
        const auto result = XMLTree::parse(QByteArray(entry.bytes));
        ASSERT_TRUE(std::holds_alternative<XMLTreeError>(result)) << entry.bytes;
        const QString description = std::get<XMLTreeError>(result).errorDescription();
        EXPECT_TRUE(description.startsWith(u"XML-Fehler in Zeile 1: "_qs + QString::fromUtf16(entry.german)))
            << entry.bytes << " -> " << qPrintable(description);
        // The search is case-sensitive: "expected" needs both spellings, and "document" does not
        // match the German "Dokument".
        for (const char* english : { "expected", "Expected", "declared", "Premature", "document", "Unexpected" })
            EXPECT_FALSE(description.contains(QLatin1String(english))) << entry.bytes << " -> " << qPrintable(description);
    }
}

// Where no German translation of Qt is installed the parser speaks English; the user still reads
// German.
TEST(XMLTreeTest, ParserErrorsAreToldInGermanWhateverLanguageQtSpeaks)
{
    // Asked first, this translator gives Qt's own English texts.
    class English : public QTranslator
    {
    public:
        // The base class reports itself empty while no translation data is loaded; this one has
        // texts without loading a file.
        bool isEmpty() const override { return false; }
        QString translate(const char* context, const char* source, const char*, int) const override
        {
            // Handing back the source text pins the parser's messages to English. A null string
            // for other contexts makes Qt go on to the next translator.
            return qstrcmp(context, "QXmlStream") == 0 ? QString::fromLatin1(source) : QString();
        }
    } english;
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    // Qt searches the latest installed translator first, so this one wins over a German Qt
    // translation that may be loaded.
    QCoreApplication::installTranslator(&english);
    // Proves the translator is in effect; otherwise the checks below could pass without any
    // English text being involved.
    EXPECT_EQ(QCoreApplication::translate("QXmlStream", "Entity '%1' not declared."), u"Entity '%1' not declared."_qs);
    const auto description = [](const char* bytes) {
        // A successful parse yields an empty string, which then fails the comparison with the
        // German text.
        const auto result = XMLTree::parse(QByteArray(bytes));
        return std::holds_alternative<XMLTreeError>(result) ? std::get<XMLTreeError>(result).errorDescription() : QString();
    };
    const QString undeclared = description("<Invoice>&fremd;</Invoice>");
    const QString cut = description("<Invoice><ID>1</ID>");
    // Both descriptions are fetched while the translator is installed, and it is removed before
    // they are compared, so it does not reach later tests.
    QCoreApplication::removeTranslator(&english);
    EXPECT_EQ(undeclared, u"XML-Fehler in Zeile 1: Die Entität \u201Efremd\u201C ist nicht vereinbart."_qs);
    EXPECT_EQ(cut, u"XML-Fehler in Zeile 1: Das Dokument endet vorzeitig: Die Datei ist unvollständig oder abgeschnitten."_qs);
}

TEST(XMLTreeTest, LegacyEncodingsAreDecoded)
{
    // The literal is split after \xdf because the following "e" is a hex digit and would be taken
    // into the escape.
    const auto latin1 = tree(QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>M\xfcller Stra\xdf"
                                        "e</a>"));
    ASSERT_TRUE(latin1);
    EXPECT_EQ(latin1->rawText(), u"Müller Straße");
    // The bytes 0x80, 0x84 and 0x93 are the euro sign and German quotes only in windows-1252; in
    // ISO-8859-1 they are control characters.
    const auto windows
        = tree(QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?><a>\x80 12 \x84gut\x93</a>"));
    ASSERT_TRUE(windows);
    EXPECT_EQ(windows->rawText(), u"€ 12 „gut“");
}

// Neither a file nor a server named by an external entity or DTD is ever read or contacted.
TEST(XMLTreeTest, ExternalEntitiesAndDTDsAreNeverRead)
{
    QTemporaryDir folder;
    const QString secretPath = folder.filePath(QStringLiteral("secret.txt"));
    QFile secret(secretPath);
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("GEHEIM");
    // Closing writes the buffered text to disk, so a parser that did follow the path would find
    // it.
    secret.close();
    QTcpServer server;
    // No port is given, so the system picks a free one; the URL below asks the server for it.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray url = "http://127.0.0.1:" + QByteArray::number(server.serverPort()) + "/x";
    const QByteArray fileURL = "file://" + secretPath.toUtf8();

    // Covers a general entity, a parameter entity and the document type itself, pointing at the
    // local server or, for the two kinds of entity, at the file.
    const QList<QByteArray> documents = {
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY s SYSTEM \"" + fileURL + "\">]><a>&s;</a>",
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY s SYSTEM \"" + url + "\">]><a>&s;</a>",
        "<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"" + url + "\"><a>x</a>",
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><a>x</a>",
        "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY % p SYSTEM \"" + fileURL + "\"> %p;]><a>&s;</a>",
    };
    for (const QByteArray& xml : documents) {
        auto result = XMLTree::parse(xml);
        // Either outcome passes this loop as long as the file's text does not appear; which
        // documents must be refused is checked further down.
        if (auto* root = std::get_if<std::unique_ptr<XMLTreeNode>>(&result)) {
            EXPECT_FALSE((*root)->rawText().contains(u"GEHEIM")) << xml.toStdString();
        }
        // Waits up to 50 ms for a connection, so the five documents add about a quarter of a
        // second when none arrives.
        EXPECT_FALSE(server.waitForNewConnection(50)) << xml.toStdString();
    }
    // An external entity is refused, not read as an empty field; a document type naming an outside
    // DTD without entities of its own is read as it stands.
    for (const QByteArray& xml : { documents.at(0), documents.at(1), documents.at(3), documents.at(4) }) {
        EXPECT_TRUE(failure(xml).message.contains(u"Entitäten")) << xml.toStdString();
    }
    ASSERT_TRUE(tree(documents.at(2)));
    // A reference to an entity the outside DTD would declare is refused by name.
    const XMLTreeError unresolved
        = failure("<?xml version=\"1.0\"?><!DOCTYPE a SYSTEM \"" + url + "\"><a>\n&fremd;</a>");
    EXPECT_EQ(unresolved.message, u"Die Datei verweist auf die Entität \u201Efremd\u201C, die sie nicht enthält."_qs);
    // The reference stands after the line break, so the error names the line of the reference, not
    // that of the document type.
    EXPECT_EQ(unresolved.line, 2);
}

TEST(XMLTreeTest, DocumentTypesDeclaringEntitiesAreRefusedBeforeAnyExpansion)
{
    // One entity of 4,000 characters referenced 100,000 times: 400 million characters once expanded.
    QByteArray references;
    for (int i = 0; i < 100'000; ++i)
        references += "&e;";
    // The file itself stays small, about 304,000 bytes, so the input size limit cannot be what
    // refuses it.
    const QByteArray blowUp = "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"" + QByteArray(4000, 'x')
        + "\">]>\n<a>" + references + "</a>";
    // Nested instead of repeated: l2 holds ten l1 and each of those ten l0, so one reference
    // stands for a hundred copies.
    const QByteArray laughs = R"(<?xml version="1.0"?><!DOCTYPE a [
<!ENTITY l0 "lollollollollollollollollollol">
<!ENTITY l1 "&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;&l0;">
<!ENTITY l2 "&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;&l1;">
]>
<a>&l2;</a>)";
    // Expands to a single character, which shows that the declaration is refused whatever its
    // size.
    const QByteArray small = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>";
    // Declares its entity through a parameter entity and never uses it in the content; that is
    // refused with the same message.
    const QByteArray parameter = "<!DOCTYPE a [<!ENTITY % p \"<!ENTITY e 'x'>\"> %p;]><a/>";
    for (const QByteArray& xml : { blowUp, laughs, small, parameter }) {
        const XMLTreeError error = failure(xml);
        EXPECT_EQ(error.kind, XMLTreeError::Kind::syntax);
        EXPECT_EQ(error.message,
            u"Die Dokumenttypdeklaration vereinbart Entitäten. E-Rechnungen enthalten keine; die Datei wird nicht "
            "gelesen."_qs)
            << qPrintable(error.message);
    }
    // A document type without declarations, the predefined entities and character references stay.
    const auto plain = tree("<!DOCTYPE a><a>&lt;&#252;&gt;</a>");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->rawText(), u"<ü>");
}

TEST(XMLTreeTest, EncodingErrorsNameTheLineOfTheFirstBadByte)
{
    const XMLTreeError error = failure("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>\n<b>gut</b>\n<c>M\xfc"
                                       "ller</c>\n</a>\n");
    EXPECT_EQ(error.line, 4);
    EXPECT_EQ(error.errorDescription(),
        u"XML-Fehler in Zeile 4: Die Datei ist nicht gültig UTF-8-kodiert (Byte 5 dieser Zeile)."_qs);
    // Without a declaration UTF-8 is meant as well.
    EXPECT_EQ(failure("<a>\n\n\xc3</a>").line, 3);
}

TEST(XMLTreeTest, NestingDepthHasALimitAndDeepTreesAreReleasedWithoutRecursion)
{
    const auto nested = [](int depth) {
        QByteArray xml;
        for (int i = 0; i < depth; ++i)
            xml += "<e>";
        for (int i = 0; i < depth; ++i)
            xml += "</e>";
        return xml;
    };
    const XMLTree::Limits limits;
    // The limit is inclusive: a chain of exactly maxDepth elements is read, and one more level
    // fails.
    EXPECT_TRUE(tree(nested(limits.maxDepth)));
    const XMLTreeError error = failure(nested(limits.maxDepth + 1));
    EXPECT_EQ(error.kind, XMLTreeError::Kind::syntax);
    // The 256 is written out, so changing the default of maxDepth breaks this line and the message
    // has to be looked at too.
    EXPECT_EQ(error.message, u"Die Elemente sind tiefer als 256 Ebenen verschachtelt."_qs);

    // A chain far deeper than any stack would survive in a recursive release.
    XMLTree::Limits deep;
    // Only the depth limit is raised. A million levels take 7 bytes each, 7,000,000 in all, which
    // stays within the default input size.
    deep.maxDepth = 2'000'000;
    auto root = tree(nested(1'000'000), deep);
    ASSERT_TRUE(root);
    // Released here on purpose: freeing children recursively would need at least one stack frame
    // per level, a million in all, and would crash the test program instead of failing an
    // expectation.
    root.reset();
}

TEST(XMLTreeTest, InputSizeAndElementCountHaveLimits)
{
    XMLTree::Limits limits;
    // The 7 bytes are the opening and closing tag, so the file is exactly as large as allowed and
    // the one space added below puts it over.
    const QByteArray fits = "<a>" + QByteArray(limits.maxInputBytes - 7, ' ') + "</a>";
    ASSERT_EQ(fits.size(), limits.maxInputBytes);
    EXPECT_TRUE(tree(fits));
    const QByteArray tooLarge = fits + ' ';
    const XMLTreeError error = failure(tooLarge);
    EXPECT_EQ(error.kind, XMLTreeError::Kind::syntax);
    EXPECT_EQ(error.line, 1);
    EXPECT_EQ(error.message, u"Die Datei ist größer als 20 MiB."_qs);

    limits.maxElements = 100;
    const auto elements = [](int count) {
        QByteArray xml = "<a>";
        // Counting from 1 includes the root: elements(100) is the root and 99 children.
        for (int i = 1; i < count; ++i)
            xml += "<b/>";
        return xml + "</a>";
    };
    EXPECT_TRUE(tree(elements(100), limits));
    EXPECT_EQ(failure(elements(101), limits).message, u"Die Datei hat mehr als 100 Elemente."_qs);
    XMLTree::Limits siblings;
    siblings.maxChildren = 10;
    // Eleven elements are the root and exactly 10 children, the most allowed; twelve give it an
    // eleventh child.
    EXPECT_TRUE(tree(elements(11), siblings));
    const XMLTreeError crowded = failure(elements(12), siblings);
    EXPECT_EQ(crowded.message, u"Das Element \u201Ea\u201C hat mehr als 10 Unterelemente."_qs);
    EXPECT_EQ(crowded.crowdedElement, u"a"_qs);
    // The earlier size error has no crowded element, so the field tells this error apart from
    // others of the same kind.
    EXPECT_TRUE(error.crowdedElement.isEmpty());
    limits.maxElements = 1'000'000;
    limits.maxTextCharacters = 2'000;
    // One character over the limit; the number in the message carries the German thousands
    // separator.
    EXPECT_EQ(failure("<a>" + QByteArray(2'001, 'x') + "</a>", limits).message,
        u"Die Datei enthält mehr als 2.000 Zeichen Text."_qs);
}

} // namespace
