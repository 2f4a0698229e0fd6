// The tree builder over Qt's pull parser, which never resolves external entities.
#include "einvoice_reading/XMLTree.h"

#include "einvoice_reading/Formatters.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>


QString XMLTreeError::errorDescription() const
{
    if (kind == Kind::noContent)
        return QStringLiteral("Die Datei ist leer.");
    if (kind == Kind::empty)
        return QStringLiteral("Die Datei enthält kein XML-Dokument.");
    return QStringLiteral("XML-Fehler in Zeile %1: %2").arg(line).arg(message);
}

namespace {

QString attributeKey(const QString& name)
{
    const QStringList pieces = name.split(u':', Qt::SkipEmptyParts);
    return pieces.isEmpty() ? name : pieces.last();
}

// Where the first byte sequence that is not UTF-8 begins; none when all of it is.
std::optional<qsizetype> firstInvalidUTF8(QByteArrayView bytes)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        int continuation = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            continuation = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuation = 2;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            continuation = 3;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return i;
        }
        if (i + continuation >= size)
            return i;
        for (int k = 1; k <= continuation; ++k) {
            const unsigned char next = data[i + k];
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return i;
        }
        i += continuation + 1;
    }
    return std::nullopt;
}

// Qt names no place for an encoding error. For UTF-8, the encoding of nearly every e-invoice, the
// line of the first bad byte is found here; the error names it.
// Only a bad byte among the first `read` bytes counts: the parser saw no other.
std::optional<XMLTreeError> encodingError(const QByteArray& bytes, qsizetype read)
{
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith("\xFF\xFE"))
        return std::nullopt;
    const QByteArrayView head = QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 200));
    const qsizetype declarationEnd = head.startsWith("<?xml") ? head.indexOf("?>") : -1;
    if (declarationEnd > 0) {
        const QByteArray declaration = head.first(declarationEnd).toByteArray().toLower();
        const qsizetype encoding = declaration.indexOf("encoding");
        if (encoding >= 0 && !declaration.sliced(encoding).contains("utf-8") && !declaration.sliced(encoding).contains("utf8"))
            return std::nullopt;
    }
    const std::optional<qsizetype> bad = firstInvalidUTF8(bytes);
    if (!bad || *bad >= read)
        return std::nullopt;
    const qint64 line = QByteArrayView(bytes).first(*bad).count('\n') + 1;
    return XMLTreeError::syntax(line,
        QStringLiteral("Die Datei ist nicht gültig UTF-8-kodiert (Byte %1 dieser Zeile).")
            .arg(*bad - QByteArrayView(bytes).first(*bad).lastIndexOf('\n')));
}

// Qt's parser explains its errors in English (or in whatever language a translator installed):
// each of its texts, with its placeholders, next to the German one the user reads.
struct ParserMessage
{
    const char* qt;
    const char* german;
};

const ParserMessage parserMessages[] = {
    { "Premature end of document.", "Das Dokument endet vorzeitig: Die Datei ist unvollständig oder abgeschnitten." },
    { "Entity '%1' not declared.", "Die Entität \u201E%1\u201C ist nicht vereinbart." },
    { "Opening and ending tag mismatch.", "Ein Element wird mit einem anderen Namen geschlossen, als es geöffnet wurde." },
    { "Attribute '%1' redefined.", "Das Attribut \u201E%1\u201C steht zweimal am selben Element." },
    { "Extra content at end of document.", "Nach dem Ende des Dokuments folgt weiterer Inhalt." },
    { "Start tag expected.", "Hier wird ein Element erwartet: Die Datei beginnt nicht mit XML." },
    { "Unexpected '%1'.", "Unerwartetes Zeichen \u201E%1\u201C." },
    { "Expected %1, but got '%2'.", "Erwartet wird %1, gefunden wurde \u201E%2\u201C." },
    { "Invalid character reference.", "Ein Zeichenverweis (&#…;) nennt kein gültiges Zeichen." },
    { "Namespace prefix '%1' not declared", "Das Namensraum-Präfix \u201E%1\u201C ist nicht vereinbart." },
    { "Unsupported XML version.", "Diese XML-Version wird nicht unterstützt." },
    { "Encoding %1 is unsupported", "Die Zeichenkodierung \u201E%1\u201C wird nicht unterstützt." },
    { "Sequence ']]>' not allowed in content.", "Die Zeichenfolge \u201E]]>\u201C ist im Text nicht erlaubt." },
    { "Standalone accepts only yes or no.", "Die Angabe \u201Estandalone\u201C erlaubt nur \u201Eyes\u201C oder \u201Eno\u201C." },
    { "XML declaration not at start of document.", "Die XML-Deklaration steht nicht am Anfang der Datei." },
    { "The standalone pseudo attribute must appear after the encoding.",
        "Die Angabe \u201Estandalone\u201C muss nach der Zeichenkodierung stehen." },
    { "Invalid XML character.", "Die Datei enthält ein in XML unzulässiges Zeichen." },
    { "Invalid XML name.", "Ein Name ist in XML unzulässig." },
    { "Invalid XML version string.", "Die Versionsangabe der XML-Deklaration ist ungültig." },
    { "Invalid attribute in XML declaration.", "Die XML-Deklaration enthält ein unzulässiges Attribut." },
    { "Invalid document.", "Das Dokument ist ungültig." },
    { "Invalid entity value.", "Der Wert einer Entität ist ungültig." },
    { "Invalid processing instruction name.", "Der Name einer Verarbeitungsanweisung ist ungültig." },
    { "%1 is an invalid processing instruction name.", "\u201E%1\u201C ist kein gültiger Name einer Verarbeitungsanweisung." },
    { "%1 is an invalid encoding name.", "\u201E%1\u201C ist kein gültiger Name einer Zeichenkodierung." },
    { "%1 is an invalid PUBLIC identifier.", "\u201E%1\u201C ist kein gültiger öffentlicher Bezeichner." },
    { "Illegal namespace declaration.", "Eine Namensraum-Vereinbarung ist unzulässig." },
    { "Reference to unparsed entity '%1'.", "Verweis auf die nicht lesbare Entität \u201E%1\u201C." },
    { "Reference to external entity '%1' in attribute value.",
        "Ein Attributwert verweist auf die externe Entität \u201E%1\u201C." },
    { "Self-referencing entity detected.", "Eine Entität verweist auf sich selbst." },
    { "Recursive entity detected.", "Eine Entität verweist auf sich selbst." },
    { "Entity expands to more characters than the entity expansion limit.",
        "Eine Entität ergibt mehr Zeichen, als erlaubt sind." },
    { "Encountered incorrectly encoded content.", "Die Datei enthält Bytes, die nicht zu ihrer Zeichenkodierung passen." },
    { "Expected character data.", "Hier wird Text erwartet." },
    { "NDATA in parameter entity declaration.", "Eine Parameter-Entität ist unzulässig vereinbart." },
    { "Unexpected character '%1' in public id literal.",
        "Unerwartetes Zeichen \u201E%1\u201C in einem öffentlichen Bezeichner." },
};

// A pattern of one of the parser's texts, its placeholders standing for any text.
QRegularExpression messagePattern(const QString& text)
{
    QStringList pieces;
    for (const QString& piece : text.split(QRegularExpression(QStringLiteral("%[12]"))))
        pieces.append(QRegularExpression::escape(piece));
    return QRegularExpression(QStringLiteral("^%1$").arg(pieces.join(QStringLiteral("(.*)"))));
}

// The German text of one of the parser's own errors, told from its English source text or from the
// translation Qt has installed; a text the table does not know is told by its kind, never passed on.
// The errors raised here are German already.
QString germanParserMessage(const QXmlStreamReader& reader)
{
    if (reader.error() == QXmlStreamReader::CustomError)
        return reader.errorString();
    const QString qt = reader.errorString();
    for (const ParserMessage& message : parserMessages) {
        const QString source = QString::fromLatin1(message.qt);
        const QString translated = QCoreApplication::translate("QXmlStream", message.qt);
        QRegularExpressionMatch match = messagePattern(source).match(qt);
        if (!match.hasMatch() && translated != source)
            match = messagePattern(translated).match(qt);
        if (!match.hasMatch())
            continue;
        QString german = QString::fromUtf8(message.german);
        for (int i = 1; i <= match.lastCapturedIndex(); ++i)
            german = german.arg(match.captured(i).left(80));
        return german;
    }
    if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QString::fromUtf8(parserMessages[0].german);
    return QStringLiteral("Die Datei ist kein wohlgeformtes XML.");
}

} // namespace

XMLTree::Result XMLTree::parse(const QByteArray& bytes)
{
    return parse(bytes, Limits());
}

XMLTree::Result XMLTree::parse(const QByteArray& bytes, const Limits& limits)
{
    if (bytes.size() > limits.maxInputBytes) {
        return XMLTreeError::syntax(1,
            QStringLiteral("Die Datei ist größer als %1.").arg(Formatters::binaryByteCount(limits.maxInputBytes)));
    }
    if (QByteArrayView(bytes).trimmed().isEmpty())
        return XMLTreeError::noContent();
    // Read through a device: Qt then decodes the bytes a piece at a time as the parser advances, so
    // a limit that stops the parsing early also spares the decoding of the rest (given the bytes
    // themselves, Qt decodes all of them to UTF-16 before the first element).
    QBuffer source;
    source.setData(bytes);
    source.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&source);
    reader.setNamespaceProcessing(true);
    reader.setEntityExpansionLimit(limits.maxEntityExpansion);

    std::unique_ptr<XMLTreeNode> root;
    std::vector<XMLTreeNode*> stack;
    // Element names and namespaces repeat thousands of times; one shared copy each. Siblings mostly
    // repeat the name just read, which is then taken without a lookup.
    QSet<QString> names;
    qint64 elements = 0;
    qint64 textCharacters = 0;
    const auto shared = [&names](QStringView text, QString& last) {
        if (last != text)
            last = *names.insert(text.toString());
        return last;
    };
    QString lastName;
    QString lastNamespace;
    QString crowded;

    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (static_cast<qint64>(stack.size()) >= limits.maxDepth) {
                reader.raiseError(QStringLiteral("Die Elemente sind tiefer als %1 Ebenen verschachtelt.")
                                      .arg(Formatters::count(limits.maxDepth)));
                break;
            }
            if (++elements > limits.maxElements) {
                reader.raiseError(
                    QStringLiteral("Die Datei hat mehr als %1 Elemente.").arg(Formatters::count(limits.maxElements)));
                break;
            }
            QHash<QString, QString> attributes;
            for (const QXmlStreamAttribute& attribute : reader.attributes()) {
                textCharacters += attribute.value().size();
                attributes.insert(attributeKey(attribute.name().toString()), attribute.value().toString());
            }
            if (!stack.empty() && static_cast<qint64>(stack.back()->children().size()) >= limits.maxChildren) {
                crowded = stack.back()->name();
                reader.raiseError(QStringLiteral("Das Element \u201E%1\u201C hat mehr als %2 Unterelemente.")
                                      .arg(stack.back()->name(), Formatters::count(limits.maxChildren)));
                break;
            }
            auto node = std::make_unique<XMLTreeNode>(shared(reader.name(), lastName),
                shared(reader.namespaceUri(), lastNamespace), std::move(attributes));
            if (stack.empty()) {
                root = std::move(node);
                stack.push_back(root.get());
            } else {
                stack.push_back(stack.back()->appendChild(std::move(node)));
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!stack.empty())
                stack.pop_back();
            break;
        case QXmlStreamReader::Characters:
            textCharacters += reader.text().size();
            if (!stack.empty())
                stack.back()->appendText(reader.text());
            break;
        case QXmlStreamReader::DTD:
            // The parser expands an entity at every reference before the text reaches this loop, so
            // a small file could cost gigabytes before any limit here saw it. E-invoices declare no
            // entities: a document type that does is refused before its content is read.
            if (!reader.entityDeclarations().isEmpty() || reader.text().contains(u"<!ENTITY")) {
                reader.raiseError(QStringLiteral("Die Dokumenttypdeklaration vereinbart Entitäten. "
                                                 "E-Rechnungen enthalten keine; die Datei wird nicht gelesen."));
            }
            break;
        case QXmlStreamReader::EntityReference:
            // An entity the parser does not expand (declared elsewhere, never fetched) would leave
            // its field silently empty.
            reader.raiseError(QStringLiteral("Die Datei verweist auf die Entität \u201E%1\u201C, die sie nicht "
                                             "enthält.")
                                  .arg(reader.name().left(80)));
            break;
        default:
            // Comments, processing instructions and a document type without entities leave the tree
            // as it is.
            break;
        }
        if (textCharacters > limits.maxTextCharacters && !reader.hasError()) {
            reader.raiseError(QStringLiteral("Die Datei enthält mehr als %1 Zeichen Text.")
                                  .arg(Formatters::count(limits.maxTextCharacters)));
        }
    }
    if (reader.hasError()) {
        // Qt's message may be translated, and it stands where the parser was when the piece holding
        // the bad bytes was decoded: an error once bytes that are no UTF-8 have been read is the
        // encoding's.
        if (reader.error() == QXmlStreamReader::NotWellFormedError) {
            if (std::optional<XMLTreeError> encoding = encodingError(bytes, source.pos()))
                return *encoding;
        }
        XMLTreeError error = XMLTreeError::syntax(reader.lineNumber(), germanParserMessage(reader));
        error.crowdedElement = crowded;
        return error;
    }
    if (!root)
        return XMLTreeError::empty();
    return root;
}
