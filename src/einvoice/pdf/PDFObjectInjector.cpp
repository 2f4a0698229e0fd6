// The incremental update of a PDF file.
#include "einvoice/pdf/PDFObjectInjector.h"

#include "einvoice/pdf/PDFSyntax.h"

#include <QCryptographicHash>
#include <QSet>

#include <zlib.h>

#include <algorithm>

using PDFSyntax::decimalInteger;
using PDFSyntax::skipWhitespaceAndComments;

namespace {

bool isLineWhitespace(char c)
{
    return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x20;
}

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

QList<QByteArrayView> tokens(QByteArrayView text)
{
    QList<QByteArrayView> result;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool separator = i == text.size() || isLineWhitespace(text[i]);
        if (separator) {
            if (start >= 0)
                result.append(text.sliced(start, i - start));
            start = -1;
        } else if (start < 0) {
            start = i;
        }
    }
    return result;
}

QByteArrayView trimmedLineWhitespace(QByteArrayView text)
{
    while (!text.isEmpty() && isLineWhitespace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isLineWhitespace(text.back()))
        text.chop(1);
    return text;
}

QByteArray decimal(qint64 value)
{
    return QByteArray::number(value);
}

} // namespace

QString PDFObjectInjector::describe(InjectorError error)
{
    switch (error) {
    case InjectorError::missingEOFMarker: return QStringLiteral("Die PDF-Datei hat keine Endmarke (%%EOF).");
    case InjectorError::missingStartxref: return QStringLiteral("Die PDF-Datei nennt keinen Querverweis (startxref).");
    case InjectorError::invalidXrefOffset: return QStringLiteral("Die Position des Querverweises ist ungültig.");
    case InjectorError::malformedXref: return QStringLiteral("Die Querverweistabelle ist beschädigt.");
    case InjectorError::missingTrailer: return QStringLiteral("Der Trailer der PDF-Datei fehlt oder ist unlesbar.");
    case InjectorError::missingRootReference: return QStringLiteral("Der Trailer verweist auf keinen Katalog.");
    case InjectorError::catalogObjectNotFound: return QStringLiteral("Der Katalog der PDF-Datei wurde nicht gefunden.");
    case InjectorError::unreadableStream: return QStringLiteral("Ein Datenstrom der PDF-Datei ist nicht lesbar.");
    case InjectorError::crossReferenceStream:
        return QStringLiteral("Die PDF-Datei verwendet Querverweis-Streams; sie kann nicht ergänzt werden.");
    case InjectorError::encrypted: return QStringLiteral("Die PDF-Datei ist verschlüsselt; sie kann nicht ergänzt werden.");
    }
    return QString();
}

Result<PDFObjectInjector, PDFObjectInjector::InjectorError> PDFObjectInjector::open(const QByteArray& pdfData)
{
    PDFObjectInjector injector;
    injector.m_data = pdfData;
    injector.m_original = pdfData;
    const QByteArrayView input(injector.m_original);

    const qsizetype eof = input.lastIndexOf(QByteArrayView("%%EOF"));
    if (eof < 0)
        return InjectorError::missingEOFMarker;
    const qsizetype startxref = PDFSyntax::lastIndexEndingBefore(input, "startxref", eof);
    if (startxref < 0)
        return InjectorError::missingStartxref;
    const qsizetype numberStart = startxref + qsizetype(sizeof("startxref") - 1);
    const QByteArrayView numberText = input.sliced(numberStart, eof - numberStart);
    if (!isAscii(numberText))
        return InjectorError::invalidXrefOffset;
    const std::optional<qint64> offset = decimalInteger(trimmedLineWhitespace(numberText));
    if (!offset)
        return InjectorError::invalidXrefOffset;
    injector.m_previousXrefOffset = *offset;

    if (*offset >= 0 && *offset < input.size() && injector.startsCrossReferenceStream(*offset))
        return InjectorError::crossReferenceStream;
    Result<PDFDictionary, InjectorError> trailer = injector.readTrailer(*offset);
    if (!trailer)
        return trailer.error();
    const std::optional<qint64> size = trailer->integer(QStringLiteral("Size"));
    if (!size || *size < 1)
        return InjectorError::missingTrailer;
    if (trailer->value(QStringLiteral("Encrypt")))
        return InjectorError::encrypted;
    injector.nextObjectNumber = *size;
    injector.m_originalTrailer = *trailer;

    const std::optional<QString> root = trailer->value(QStringLiteral("Root"));
    const std::optional<qint64> catalogNumber = root ? PDFSyntax::referencedObjectNumber(*root) : std::nullopt;
    if (!catalogNumber)
        return InjectorError::missingRootReference;
    injector.m_catalogObjectNumber = *catalogNumber;
    const std::optional<PDFDictionary> catalog = injector.findDictionary(*catalogNumber, *offset);
    if (!catalog)
        return InjectorError::catalogObjectNotFound;
    injector.m_catalog = *catalog;

    if (!injector.m_data.endsWith('\n') && !injector.m_data.endsWith('\r')) {
        injector.reserveFor(1);
        injector.m_data.append('\n');
    }
    return injector;
}

// The offset names an object ("N G obj") whose dictionary is of /Type /XRef, and no "trailer"
// keyword follows: a file of PDF 1.5 or later with compressed cross-references only.
bool PDFObjectInjector::startsCrossReferenceStream(qint64 offset) const
{
    const QByteArrayView input(m_original);
    const qsizetype start = skipWhitespaceAndComments(input, offset);
    const qsizetype window = std::min<qsizetype>(64, input.size() - start);
    const QByteArrayView head = input.sliced(start, window);
    const qsizetype obj = head.indexOf(QByteArrayView("obj"));
    if (obj < 0 || head.startsWith("xref"))
        return false;
    const std::optional<PDFDictionary> dictionary = PDFDictionary::parse(input.sliced(start + obj + 3));
    return dictionary && dictionary->value(QStringLiteral("Type")) == QLatin1String("/XRef")
        && input.indexOf(QByteArrayView("trailer"), offset) < 0;
}

Result<PDFDictionary, PDFObjectInjector::InjectorError> PDFObjectInjector::readTrailer(qint64 offset) const
{
    const QByteArrayView input(m_original);
    if (offset < 0 || offset >= input.size())
        return InjectorError::invalidXrefOffset;
    const qsizetype keyword = input.indexOf(QByteArrayView("trailer"), offset);
    if (keyword < 0)
        return InjectorError::missingTrailer;
    const qsizetype start = skipWhitespaceAndComments(input, keyword + 7);
    if (start + 1 >= input.size() || input[start] != '<' || input[start + 1] != '<')
        return InjectorError::missingTrailer;
    const std::optional<qsizetype> end = PDFSyntax::valueEnd(input, start);
    if (!end)
        return InjectorError::missingTrailer;
    const std::optional<PDFDictionary> dictionary = PDFDictionary::parse(input.sliced(start, *end - start));
    if (!dictionary)
        return InjectorError::missingTrailer;
    return *dictionary;
}

QMap<qint64, qint64> PDFObjectInjector::readXrefChain(qint64 startOffset) const
{
    const QByteArrayView input(m_original);
    QMap<qint64, qint64> offsets;
    QSet<qint64> visited;
    QSet<qint64> seen;
    qint64 offset = startOffset;
    for (;;) {
        if (offset < 0 || offset >= input.size() || visited.contains(offset))
            break;
        visited.insert(offset);
        const qsizetype keyword = input.indexOf(QByteArrayView("trailer"), offset);
        if (keyword < 0)
            break;
        const QByteArrayView section = input.sliced(offset, keyword - offset);
        if (!isAscii(section))
            break;
        const QList<QByteArrayView> words = tokens(section);
        if (words.isEmpty() || words.front() != "xref")
            break;
        qsizetype index = 1;
        while (words.size() - index >= 2) {
            const std::optional<qint64> first = decimalInteger(words[index]);
            const std::optional<qint64> count = decimalInteger(words[index + 1]);
            if (!first || !count || *first < 0 || *count < 0)
                break;
            index += 2;
            for (qint64 i = 0; i < *count && words.size() - index >= 3; ++i, index += 3) {
                if (*first > std::numeric_limits<qint64>::max() - i)
                    break;
                const qint64 number = *first + i;
                if (seen.contains(number))
                    continue;
                seen.insert(number);
                const std::optional<qint64> entryOffset = decimalInteger(words[index]);
                if (words[index + 2] == "n" && entryOffset)
                    offsets.insert(number, *entryOffset);
            }
        }
        const Result<PDFDictionary, InjectorError> trailer = readTrailer(offset);
        if (!trailer)
            break;
        const std::optional<qint64> previous = trailer->integer(QStringLiteral("Prev"));
        if (!previous || *previous < 0)
            break;
        offset = *previous;
    }
    return offsets;
}

const QMap<qint64, qint64>& PDFObjectInjector::objectOffsets()
{
    if (!m_objectOffsets)
        m_objectOffsets = readXrefChain(m_previousXrefOffset);
    return *m_objectOffsets;
}

std::optional<qint64> PDFObjectInjector::objectBodyStart(qint64 offset, qint64 number) const
{
    const QByteArrayView input(m_original);
    if (offset < 0 || offset >= input.size())
        return std::nullopt;
    if (offset != 0 && !PDFSyntax::isWhitespace(input[offset - 1]))
        return std::nullopt;
    const QByteArrayView window = input.sliced(offset, std::min<qsizetype>(64, input.size() - offset));
    const QByteArray prefix = decimal(number);
    if (!window.startsWith(prefix))
        return std::nullopt;
    qsizetype p = prefix.size();
    auto run = [&window, &p](auto predicate) {
        const qsizetype start = p;
        while (p < window.size() && predicate(window[p]))
            ++p;
        return p > start;
    };
    const auto white = [](char c) { return PDFSyntax::isWhitespace(c); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!run(white) || !run(digit) || p >= window.size() || !run(white))
        return std::nullopt;
    if (p + 3 > window.size() || window.sliced(p, 3) != "obj")
        return std::nullopt;
    return offset + p + 3;
}

std::optional<qint64> PDFObjectInjector::scanForObject(qint64 number) const
{
    const QByteArrayView input(m_original);
    const QByteArray needle = decimal(number) + " 0 obj";
    qsizetype from = 0;
    for (;;) {
        const qsizetype found = input.indexOf(QByteArrayView(needle), from);
        if (found < 0)
            return std::nullopt;
        if (found == 0 || PDFSyntax::isWhitespace(input[found - 1]))
            return found + needle.size();
        from = found + 1;
    }
}

namespace {

// The dictionary that begins at the position (after white space and comments) and its end.
std::optional<std::pair<PDFDictionary, qsizetype>> dictionaryAt(QByteArrayView input, qsizetype position)
{
    const qsizetype start = skipWhitespaceAndComments(input, position);
    if (start + 1 >= input.size() || input[start] != '<' || input[start + 1] != '<')
        return std::nullopt;
    const std::optional<qsizetype> end = PDFSyntax::valueEnd(input, start);
    if (!end)
        return std::nullopt;
    const std::optional<PDFDictionary> dictionary = PDFDictionary::parse(input.sliced(start, *end - start));
    if (!dictionary)
        return std::nullopt;
    return std::make_pair(*dictionary, *end);
}

} // namespace

std::optional<PDFDictionary> PDFObjectInjector::findDictionary(qint64 number, qint64 xrefOffset) const
{
    const QMap<qint64, qint64> offsets = readXrefChain(xrefOffset);
    std::optional<qint64> body;
    if (const auto found = offsets.constFind(number); found != offsets.constEnd())
        body = objectBodyStart(*found, number);
    if (!body)
        body = scanForObject(number);
    if (!body)
        return std::nullopt;
    const auto dictionary = dictionaryAt(QByteArrayView(m_original), *body);
    if (!dictionary)
        return std::nullopt;
    return dictionary->first;
}

std::optional<qint64> PDFObjectInjector::integerObjectValue(qint64 number)
{
    const auto found = objectOffsets().constFind(number);
    if (found == objectOffsets().constEnd())
        return std::nullopt;
    const std::optional<qint64> body = objectBodyStart(*found, number);
    if (!body)
        return std::nullopt;
    const QByteArrayView input(m_original);
    const qsizetype start = skipWhitespaceAndComments(input, *body);
    const std::optional<qsizetype> end = PDFSyntax::valueEnd(input, start);
    if (!end)
        return std::nullopt;
    const QByteArrayView text = input.sliced(start, *end - start);
    return isAscii(text) ? decimalInteger(text) : std::nullopt;
}

std::optional<PDFObjectInjector::ExistingObject> PDFObjectInjector::existingObject(qint64 number, qint64 offset)
{
    const std::optional<qint64> body = objectBodyStart(offset, number);
    if (!body)
        return std::nullopt;
    const QByteArrayView input(m_original);
    const auto dictionary = dictionaryAt(input, *body);
    if (!dictionary)
        return std::nullopt;
    ExistingObject object { number, dictionary->first, false, std::nullopt };
    const qsizetype after = skipWhitespaceAndComments(input, dictionary->second);
    if (!PDFSyntax::hasKeyword("stream", input, after))
        return object;
    object.isStream = true;
    qsizetype p = after + 6;
    if (p < input.size() && input[p] == '\r')
        ++p;
    std::optional<qint64> length = object.dictionary.integer(QStringLiteral("Length"));
    if (!length) {
        const std::optional<QString> value = object.dictionary.value(QStringLiteral("Length"));
        if (const std::optional<qint64> reference = value ? PDFSyntax::referencedObjectNumber(*value) : std::nullopt)
            length = integerObjectValue(*reference);
    }
    if (p < input.size() && input[p] == '\n' && length && *length >= 0 && *length <= input.size() - (p + 1))
        object.streamRange = std::make_pair(qint64(p + 1), qint64(p + 1 + *length));
    return object;
}

std::optional<QByteArray> PDFObjectInjector::inflate(const QByteArray& data)
{
    if (data.size() < 3)
        return std::nullopt;
    const auto first = static_cast<unsigned char>(data[0]);
    const auto second = static_cast<unsigned char>(data[1]);
    if ((first & 0x0F) != 8 || (second & 0x20) != 0)
        return std::nullopt;
    z_stream stream {};
    if (inflateInit2(&stream, -15) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData() + 2));
    stream.avail_in = uInt(data.size() - 2);
    QByteArray output;
    char buffer[16384];
    int status = Z_OK;
    do {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof(buffer);
        status = ::inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&stream);
            return std::nullopt;
        }
        output.append(buffer, qsizetype(sizeof(buffer) - stream.avail_out));
        // Input used up without the end of the stream: a cut stream.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            inflateEnd(&stream);
            return std::nullopt;
        }
    } while (status != Z_STREAM_END);
    inflateEnd(&stream);
    return output;
}

std::optional<QByteArray> PDFObjectInjector::streamData(const ExistingObject& object) const
{
    if (!object.streamRange)
        return std::nullopt;
    const QByteArray raw
        = m_original.sliced(object.streamRange->first, object.streamRange->second - object.streamRange->first);
    const std::optional<QString> filter = object.dictionary.value(QStringLiteral("Filter"));
    if (!filter)
        return raw;
    const bool flate = *filter == QLatin1String("/FlateDecode") || *filter == QLatin1String("[/FlateDecode]")
        || *filter == QLatin1String("[ /FlateDecode ]");
    if (!flate || object.dictionary.value(QStringLiteral("DecodeParms")))
        return std::nullopt;
    return inflate(raw);
}

void PDFObjectInjector::record(qint64 number, const QByteArray& bytes)
{
    m_newEntries.append(XrefEntry { number, qint64(m_data.size()) });
    reserveFor(bytes.size());
    m_data.append(bytes);
}

void PDFObjectInjector::reserveFor(qsizetype more)
{
    // The first write copies the input into room for as much again (a hybrid invoice about doubles
    // its PDF): the file is then copied once, not at every object.
    if (!m_data.isDetached() || m_data.capacity() - m_data.size() < more)
        m_data.reserve(m_data.size() + std::max(more, m_data.size()));
}

void PDFObjectInjector::appendObject(qint64 number, const QString& body)
{
    record(number, decimal(number) + " 0 obj\n<<" + body.toUtf8() + ">>\nendobj\n");
}

void PDFObjectInjector::appendStreamObject(qint64 number, const QString& body, const QByteArray& stream)
{
    // Straight into the file: a stream (an embedded file, a colour profile) is not copied on its way.
    m_newEntries.append(XrefEntry { number, qint64(m_data.size()) });
    const QByteArray head = decimal(number) + " 0 obj\n<<" + body.toUtf8() + " /Length " + decimal(stream.size()) + ">>\nstream\n";
    static constexpr QByteArrayView tail("\nendstream\nendobj\n");
    reserveFor(head.size() + stream.size() + tail.size());
    m_data.append(head).append(stream).append(tail);
}

Result<void, PDFObjectInjector::InjectorError> PDFObjectInjector::replaceObject(
    const ExistingObject& object, const PDFDictionary& dictionary)
{
    QByteArray bytes = decimal(object.number) + " 0 obj\n" + dictionary.serializedData();
    if (object.isStream) {
        if (!object.streamRange)
            return InjectorError::unreadableStream;
        bytes += "\nstream\n"
            + m_original.sliced(object.streamRange->first, object.streamRange->second - object.streamRange->first)
            + "\nendstream";
    }
    record(object.number, bytes + "\nendobj\n");
    return {};
}

void PDFObjectInjector::replaceCatalog(const PDFDictionary& dictionary)
{
    record(m_catalogObjectNumber, decimal(m_catalogObjectNumber) + " 0 obj\n" + dictionary.serializedData() + "\nendobj\n");
}

QList<PDFObjectInjector::XrefSubsection> PDFObjectInjector::subsections(QList<XrefEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
        [](const XrefEntry& a, const XrefEntry& b) { return a.objectNumber < b.objectNumber; });
    QList<XrefSubsection> result;
    for (const XrefEntry& entry : entries) {
        if (result.isEmpty() || result.back().entries.back().objectNumber + 1 != entry.objectNumber)
            result.append(XrefSubsection { entry.objectNumber, {} });
        result.back().entries.append(entry);
    }
    return result;
}

QString PDFObjectInjector::hexString(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QByteArray PDFObjectInjector::fileIdentifierDigest(const QByteArray& original)
{
    // What tells two files apart, cheaply: their size, their beginning, and their end, where the
    // cross-reference table gives the place of every object. Hashing every byte of a page full of
    // fonts took a third of the time of a whole update.
    constexpr qsizetype head = 1024;
    constexpr qsizetype tail = 4096;
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(decimal(original.size()));
    if (original.size() <= head + tail) {
        hash.addData(original);
    } else {
        hash.addData(QByteArrayView(original).first(head));
        hash.addData(QByteArrayView(original).last(tail));
    }
    return hash.result();
}

QByteArray PDFObjectInjector::writeXrefAndTrailer(std::optional<qint64> infoObjectNumber)
{
    const qint64 xrefOffset = m_data.size();
    QByteArray text = "xref\n";
    for (const XrefSubsection& subsection : subsections(m_newEntries)) {
        text += decimal(subsection.firstObjectNumber) + ' ' + decimal(subsection.entries.size()) + '\n';
        for (const XrefEntry& entry : subsection.entries)
            text += QByteArray::number(entry.byteOffset).rightJustified(10, '0') + " 00000 n \n";
    }
    PDFDictionary trailer = m_originalTrailer;
    trailer.set(std::nullopt, QStringLiteral("Prev"));
    trailer.set(std::nullopt, QStringLiteral("XRefStm"));
    qint64 size = nextObjectNumber;
    for (const XrefEntry& entry : m_newEntries)
        size = std::max(size, entry.objectNumber + 1);
    trailer.set(QString::number(size), QStringLiteral("Size"));
    if (infoObjectNumber)
        trailer.set(QString::number(*infoObjectNumber) + QStringLiteral(" 0 R"), QStringLiteral("Info"));
    if (!trailer.value(QStringLiteral("ID"))) {
        const QString digest = hexString(fileIdentifierDigest(m_original));
        trailer.set(QStringLiteral("[<") + digest + QStringLiteral("> <") + digest + QStringLiteral(">]"),
            QStringLiteral("ID"));
    }
    trailer.set(QString::number(m_previousXrefOffset), QStringLiteral("Prev"));
    const QByteArray end = text + "trailer\n" + trailer.serializedData() + "\nstartxref\n" + decimal(xrefOffset) + "\n%%EOF";
    reserveFor(end.size());
    m_data += end;
    return m_data;
}
