// The Factur-X hybrid PDF.
#include "einvoice/pdf/FacturXPDFEmbedder.h"

#include "einvoice/cii/XMLText.h"
#include "einvoice/pdf/PDFSyntax.h"
#include "store/LocalizedStrings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QStringDecoder>
#include <QStringList>
#include <QTimeZone>

#include <cmath>
#include <string_view>

namespace {

// Turns an invoice PDF and its XML into one hybrid PDF by adding objects through a
// PDFObjectInjector. embed drives the work: it opens the file, reads the existing objects if a
// byte search gives cause, reserves a block of object numbers, appends the new objects, then
// points the catalog at them and lets the injector write the cross-reference table. The text
// helpers build the contents of those objects and keep no state. What outlives a call is the
// profile source of the embedder and two process-wide caches of colour profiles. A failed step
// returns an EmbedError and no bytes.
const QString producer = QStringLiteral("Quorvel");
// Goes into a literal string without escapedLiteral, so it must hold no backslash and no
// unbalanced parenthesis.
const QString iccRegistry = QStringLiteral("http://www.color.org");

// The profile as the data of a FlateDecode stream: compressed once for the profile the process embeds,
// so that every hybrid invoice carries about 7 kB of it instead of 20 kB, at no cost per invoice.
QByteArray compressedProfile(const QByteArray& profile)
{
    // The lock covers the compression too, so a second thread asking for the same profile waits
    // and then finds it ready.
    static QMutex mutex;
    static QByteArray lastProfile;
    static QByteArray lastCompressed;
    const QMutexLocker lock(&mutex);
    // One profile is remembered, compared by its whole content; two profiles used in turn would be
    // compressed at each change. The isEmpty test makes the first call compress even an empty
    // profile, which would equal the initial lastProfile.
    if (profile != lastProfile || lastCompressed.isEmpty()) {
        // qCompress puts the length in four bytes before the zlib data.
        lastCompressed = qCompress(profile, 9).sliced(4);
        lastProfile = profile;
    }
    return lastCompressed;
}

// Whether the bytes hold the name followed by white space and, where given, that word: /N as an ICC
// profile gives it (no longer name such as /Names matches), /Interpolate true as an image may.
bool mayHoldEntry(std::string_view bytes, std::string_view name, std::string_view word = {})
{
    // std::string_view searches with memchr, many times faster over a whole file than a rolling hash.
    for (std::size_t at = bytes.find(name); at != std::string_view::npos; at = bytes.find(name, at + name.size())) {
        std::size_t p = at + name.size();
        // The byte after the name decides: "/N 3" passes, "/Names" does not, and a name at the
        // very end of the bytes does not count.
        if (p >= bytes.size() || !PDFSyntax::isWhitespace(bytes[p]))
            continue;
        // A run of white space of any length is skipped. Without a word the test below always
        // holds, so the name and one white space are enough.
        while (p < bytes.size() && PDFSyntax::isWhitespace(bytes[p]))
            ++p;
        if (bytes.substr(p).starts_with(word))
            return true;
    }
    // The answer is a hint, since matching bytes may also lie inside a string or a stream; embed
    // still checks the parsed dictionaries before it acts on them.
    return false;
}

// Uses floor because a plain cast rounds toward zero: -0.5 becomes -1 and 1.9 becomes 1. pdfDate
// and isoDate both pass through here, so one timestamp names the same second in both forms.
QDateTime utcDateTime(const Date& date)
{
    // The whole second at or below the moment.
    const qint64 seconds = qint64(std::floor(date.unixSeconds()));
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

} // namespace

QString FacturXPDFEmbedder::EmbedError::errorDescription() const
{
    // Without a default case, compilers can warn when a new Kind has no text here.
    switch (kind) {
    case Kind::pdfParseFailed: return LocalizedStrings::text(QStringLiteral("einvoice.embedError.pdfParse"));
    case Kind::injectionFailed: return LocalizedStrings::text(QStringLiteral("einvoice.embedError.injection"));
    case Kind::missingColorProfile: return LocalizedStrings::text(QStringLiteral("einvoice.embedError.colorProfile"));
    }
    return QString();
}

FacturXPDFEmbedder::FacturXPDFEmbedder()
    : m_colorProfile(&FacturXPDFEmbedder::systemSRGBProfile)
{ }

// An empty function is accepted; outputIntent treats it like a source that has no profile.
FacturXPDFEmbedder::FacturXPDFEmbedder(ColorProfileSource colorProfile)
    : m_colorProfile(std::move(colorProfile))
{ }

// The initialiser of the static runs once even when threads call together. A failed search is
// remembered as well, so a profile installed later is found only after a restart.
std::optional<QByteArray> FacturXPDFEmbedder::systemSRGBProfile()
{
    // Read once a process: every hybrid invoice carries it, and the system's file does not change
    // while the application runs.
    static const std::optional<QByteArray> profile = []() -> std::optional<QByteArray> {
        // The paths are tried in the order of the macro, and the first match wins; a file that
        // cannot be opened passes the search on to the next path.
        for (const char* path : { TALLWICK_SRGB_PROFILE_PATHS }) {
            QFile file(QString::fromUtf8(path));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = file.readAll();
            const std::optional<QString> description = iccProfileDescription(bytes);
            // The description inside the profile decides, not the file name, because outputIntent
            // declares whatever comes from here as sRGB.
            if (description && description->startsWith(QLatin1String("sRGB")))
                return bytes;
        }
        return std::nullopt;
    }();
    return profile;
}

// The result belongs between parentheses, which the caller writes. An unescaped parenthesis or
// backslash could end the string early or change it: "a(1).xml" becomes "a\(1\).xml".
QString FacturXPDFEmbedder::escapedLiteral(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'\\': result += QStringLiteral("\\\\"); break;
        case u'(': result += QStringLiteral("\\("); break;
        case u')': result += QStringLiteral("\\)"); break;
        case u'\n': result += QStringLiteral("\\n"); break;
        // PDF readers take a raw CR inside a literal string as LF, so it survives only when
        // escaped.
        case u'\r': result += QStringLiteral("\\r"); break;
        case u'\t': result += QStringLiteral("\\t"); break;
        default: result += c;
        }
    }
    return result;
}

// The leading byte-order mark tells readers that the string is UTF-16. Each unit is padded to four
// digits: "é" gives FEFF00E9, U+1F600 gives FEFFD83DDE00, and an empty text gives FEFF alone.
QString FacturXPDFEmbedder::utf16HexString(const QString& text)
{
    QString result = QStringLiteral("FEFF");
    for (QChar c : text) {
        // QString holds UTF-16 already: a scalar above U+FFFF is its surrogate pair.
        result += QStringLiteral("%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    }
    return result;
}

QString FacturXPDFEmbedder::upperHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex()).toUpper();
}

// The quotes in the format keep D: and Z as plain text; Z holds because utcDateTime yields UTC.
// Second 0 gives D:19700101000000Z.
QString FacturXPDFEmbedder::pdfDate(const Date& date)
{
    return utcDateTime(date).toString(QStringLiteral("'D:'yyyyMMddHHmmss'Z'"));
}

QString FacturXPDFEmbedder::isoDate(const Date& date)
{
    return utcDateTime(date).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

// A version that reaches the minimum keeps its own spelling. With a minimum of 1.7, "2.0" gives
// "/2.0", while "1.4", "abc" or none gives "/1.7". The existing version must come without its
// slash, or it would not parse as a number.
QString FacturXPDFEmbedder::catalogVersion(const std::optional<QString>& existing, double minimum)
{
    if (existing) {
        bool ok = false;
        const double version = existing->toDouble(&ok);
        if (ok && version >= minimum)
            return u'/' + *existing;
    }
    return u'/' + QString::number(minimum, 'f', 1);
}

std::optional<quint32> FacturXPDFEmbedder::readUInt32BE(const QByteArray& data, qint64 offset)
{
    // Fewer than four bytes make the upper bound negative, so every offset is refused. In 132
    // bytes the last readable offset is 128.
    if (offset < 0 || offset > data.size() - 4)
        return std::nullopt;
    // Unsigned bytes keep values from 0x80 up from being sign-extended, and widening before the
    // shift keeps the top byte out of the sign bit of an int. The bytes 00 00 02 0C give 524.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData() + offset);
    return (quint32(bytes[0]) << 24) | (quint32(bytes[1]) << 16) | (quint32(bytes[2]) << 8) | quint32(bytes[3]);
}

std::optional<QString> FacturXPDFEmbedder::iccProfileDescription(const QByteArray& profile)
{
    // An ICC profile has a 128-byte header, then the tag count, then the tag table.
    const std::optional<quint32> count = readUInt32BE(profile, 128);
    // The upper limit keeps damaged or foreign data from driving a very long loop.
    if (!count || *count < 1 || *count > 999)
        return std::nullopt;
    for (quint32 i = 0; i < *count; ++i) {
        // Each table entry has 12 bytes: signature, offset and size, four bytes each. Entry 2
        // starts at 132 + 24 = 156.
        const qint64 entry = 132 + 12 * qint64(i);
        const std::optional<quint32> signature = readUInt32BE(profile, entry);
        if (!signature || *signature != 0x64657363) // "desc"
            continue;
        const std::optional<quint32> offset = readUInt32BE(profile, entry + 4);
        const std::optional<quint32> size = readUInt32BE(profile, entry + 8);
        // The sum is taken in 64 bits, as two large 32-bit values would wrap and pass the check.
        // An entry reaching past the end is skipped, and the search goes on with the next one.
        if (!offset || !size || qint64(*offset) + qint64(*size) > profile.size())
            continue;
        const std::optional<quint32> type = readUInt32BE(profile, *offset);
        if (!type)
            continue;
        const qint64 start = *offset;
        // This type holds one record per language. The first record is used whatever its language
        // is: its length stands at byte 20 of the tag and its string offset at byte 24.
        if (*type == 0x6D6C7563) { // "mluc"
            const std::optional<quint32> records = readUInt32BE(profile, start + 8);
            const std::optional<quint32> length = readUInt32BE(profile, start + 20);
            const std::optional<quint32> stringOffset = readUInt32BE(profile, start + 24);
            if (!records || *records == 0 || !length || !stringOffset)
                return std::nullopt;
            // The string offset counts from the start of the tag, not of the profile. With a tag
            // at 400 and an offset of 28, the text starts at 428.
            const qint64 from = start + qint64(*stringOffset);
            if (from + qint64(*length) > profile.size())
                return std::nullopt;
            QStringDecoder decoder(QStringDecoder::Utf16BE);
            const QString text = decoder(profile.sliced(from, *length));
            // The decoder does its work when its result becomes the QString above, so the error
            // state can be asked only now.
            if (decoder.hasError())
                return std::nullopt;
            return text;
        }
        if (*type == 0x64657363) { // "desc"
            const std::optional<quint32> characters = readUInt32BE(profile, start + 8);
            // The count includes the terminating null, which is why zero is refused and one less
            // is sliced below. For "sRGB" the count is 5 and four bytes are taken from byte 12 of
            // the tag.
            if (!characters || *characters == 0 || start + qint64(*characters) + 12 > profile.size())
                return std::nullopt;
            const QByteArray text = profile.sliced(start + 12, *characters - 1);
            for (char c : text)
                if (static_cast<unsigned char>(c) > 0x7F)
                    return std::nullopt;
            return QString::fromLatin1(text);
        }
        // A description tag of another type ends the search instead of trying further entries.
        return std::nullopt;
    }
    return std::nullopt;
}

// The texts passed in are escaped here, so they must arrive as plain text. The packet claims
// PDF/A-3B; embed has to back that claim with the output intent and the associated file.
QString FacturXPDFEmbedder::xmpMetadata(const QString& conformanceLevel, const QString& fileName, const QString& title,
    const QString& producerName, const Date& date)
{
    const QString when = isoDate(date);
    const auto line = [](int indent, const QString& text) { return QString(indent, u' ') + text; };
    QStringList lines;
    // The begin attribute holds the byte-order mark, which shows readers the encoding of the
    // packet. It becomes EF BB BF only if the caller encodes the result as UTF-8, as embed does.
    lines << QStringLiteral("<?xpacket begin=\"") + QChar(0xFEFF) + QStringLiteral("\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>")
          << QStringLiteral("<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">")
          << line(2, QStringLiteral("<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"))
          << line(4, QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">"))
          << line(6, QStringLiteral("<pdfaid:part>3</pdfaid:part>"))
          << line(6, QStringLiteral("<pdfaid:conformance>B</pdfaid:conformance>"))
          << line(4, QStringLiteral("</rdf:Description>"))
          << line(4, QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"))
          << line(6, QStringLiteral("<dc:format>application/pdf</dc:format>"));
    // An empty title leaves the element out altogether, just as embed then leaves /Title out of
    // the information dictionary.
    if (!title.isEmpty()) {
        lines << line(6, QStringLiteral("<dc:title>")) << line(8, QStringLiteral("<rdf:Alt>"))
              << line(10, QStringLiteral("<rdf:li xml:lang=\"x-default\">") + XMLText::escape(title) + QStringLiteral("</rdf:li>"))
              << line(8, QStringLiteral("</rdf:Alt>")) << line(6, QStringLiteral("</dc:title>"));
    }
    const QString escapedProducer = XMLText::escape(producerName);
    lines << line(6, QStringLiteral("<dc:creator>")) << line(8, QStringLiteral("<rdf:Seq>"))
          << line(10, QStringLiteral("<rdf:li>") + escapedProducer + QStringLiteral("</rdf:li>"))
          << line(8, QStringLiteral("</rdf:Seq>")) << line(6, QStringLiteral("</dc:creator>"))
          << line(4, QStringLiteral("</rdf:Description>"))
          << line(4, QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">"))
          << line(6, QStringLiteral("<xmp:CreatorTool>") + escapedProducer + QStringLiteral("</xmp:CreatorTool>"))
          << line(6, QStringLiteral("<xmp:CreateDate>") + when + QStringLiteral("</xmp:CreateDate>"))
          << line(6, QStringLiteral("<xmp:ModifyDate>") + when + QStringLiteral("</xmp:ModifyDate>"))
          << line(6, QStringLiteral("<xmp:MetadataDate>") + when + QStringLiteral("</xmp:MetadataDate>"))
          << line(4, QStringLiteral("</rdf:Description>"))
          << line(4, QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">"))
          << line(6, QStringLiteral("<pdf:Producer>") + escapedProducer + QStringLiteral("</pdf:Producer>"))
          << line(4, QStringLiteral("</rdf:Description>"))
          << line(4, QStringLiteral("<rdf:Description rdf:about=\"\" xmlns:fx=\"urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#\">"))
          << line(6, QStringLiteral("<fx:DocumentType>INVOICE</fx:DocumentType>"))
          << line(6, QStringLiteral("<fx:DocumentFileName>") + XMLText::escape(fileName) + QStringLiteral("</fx:DocumentFileName>"))
          << line(6, QStringLiteral("<fx:Version>1.0</fx:Version>"))
          << line(6, QStringLiteral("<fx:ConformanceLevel>") + XMLText::escape(conformanceLevel) + QStringLiteral("</fx:ConformanceLevel>"))
          << line(4, QStringLiteral("</rdf:Description>"))
          << line(4, QStringLiteral("<rdf:Description rdf:about=\"\""))
          << line(8, QStringLiteral("xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\""))
          << line(8, QStringLiteral("xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\""))
          << line(8, QStringLiteral("xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">"))
          << line(6, QStringLiteral("<pdfaExtension:schemas>")) << line(8, QStringLiteral("<rdf:Bag>"))
          << line(10, QStringLiteral("<rdf:li rdf:parseType=\"Resource\">"))
          << line(12, QStringLiteral("<pdfaSchema:schema>Factur-X PDFA Extension Schema</pdfaSchema:schema>"))
          << line(12, QStringLiteral("<pdfaSchema:namespaceURI>urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#</pdfaSchema:namespaceURI>"))
          << line(12, QStringLiteral("<pdfaSchema:prefix>fx</pdfaSchema:prefix>"))
          << line(12, QStringLiteral("<pdfaSchema:property>")) << line(14, QStringLiteral("<rdf:Seq>"));
    // PDF/A accepts properties outside its predefined schemas only when the packet describes them.
    // This list must therefore name the same four fx properties written above, and the namespace
    // URI and prefix of the schema must match the xmlns:fx declaration.
    const QList<std::pair<QString, QString>> properties = {
        { QStringLiteral("DocumentFileName"), QStringLiteral("The name of the embedded XML document") },
        { QStringLiteral("DocumentType"),
            QStringLiteral("The type of the hybrid document in capital letters, e.g. INVOICE or ORDER") },
        { QStringLiteral("Version"), QStringLiteral("The actual version of the standard applying to the embedded XML document") },
        { QStringLiteral("ConformanceLevel"), QStringLiteral("The conformance level of the embedded XML document") },
    };
    for (const auto& [name, description] : properties) {
        lines << line(16, QStringLiteral("<rdf:li rdf:parseType=\"Resource\">"))
              << line(18, QStringLiteral("<pdfaProperty:name>") + name + QStringLiteral("</pdfaProperty:name>"))
              << line(18, QStringLiteral("<pdfaProperty:valueType>Text</pdfaProperty:valueType>"))
              << line(18, QStringLiteral("<pdfaProperty:category>external</pdfaProperty:category>"))
              << line(18, QStringLiteral("<pdfaProperty:description>") + description + QStringLiteral("</pdfaProperty:description>"))
              << line(16, QStringLiteral("</rdf:li>"));
    }
    lines << line(14, QStringLiteral("</rdf:Seq>")) << line(12, QStringLiteral("</pdfaSchema:property>"))
          << line(10, QStringLiteral("</rdf:li>")) << line(8, QStringLiteral("</rdf:Bag>"))
          << line(6, QStringLiteral("</pdfaExtension:schemas>")) << line(4, QStringLiteral("</rdf:Description>"))
          << line(2, QStringLiteral("</rdf:RDF>")) << QStringLiteral("</x:xmpmeta>") << QStringLiteral("<?xpacket end=\"w\"?>");
    return lines.join(u'\n');
}

// Returns the value for the catalog's /Names entry and keeps the other name trees where it can
// read them. Only a dictionary held in an object of its own makes it write to the injector.
Result<QString, FacturXPDFEmbedder::EmbedError> FacturXPDFEmbedder::namesValue(
    const std::optional<QString>& existing, qint64 treeObjectNumber, PDFObjectInjector& injector) const
{
    const QString reference = QString::number(treeObjectNumber) + QStringLiteral(" 0 R");
    const QString fresh = QStringLiteral("<< /EmbeddedFiles ") + reference + QStringLiteral(" >>");
    if (!existing)
        return fresh;
    // A dictionary written directly in the catalog is extended in place: "<< /Dests 5 0 R >>" with
    // tree object 23 becomes "<< /Dests 5 0 R /EmbeddedFiles 23 0 R >>".
    if (std::optional<PDFDictionary> inline_ = PDFDictionary::parse(*existing)) {
        inline_->set(reference, QStringLiteral("EmbeddedFiles"));
        return inline_->serialized();
    }
    // Anything that is neither a dictionary nor a reference to a known, readable, non-stream
    // object counts as no names at all and gets the fresh dictionary.
    const std::optional<qint64> number = PDFSyntax::referencedObjectNumber(*existing);
    const auto offset = number ? injector.objectOffsets().constFind(*number) : injector.objectOffsets().constEnd();
    if (offset == injector.objectOffsets().constEnd())
        return fresh;
    const std::optional<PDFObjectInjector::ExistingObject> object = injector.existingObject(*number, *offset);
    if (!object || object->isStream)
        return fresh;
    PDFDictionary names = object->dictionary;
    names.set(reference, QStringLiteral("EmbeddedFiles"));
    const Result<void, PDFObjectInjector::InjectorError> written = injector.replaceObject(*object, names);
    if (!written)
        return EmbedError { EmbedError::Kind::injectionFailed, written.error() };
    // The reference stays as it was, because the object behind it has been replaced under its own
    // number.
    return *existing;
}

// Prefers an sRGB profile already in the file, so that a second copy is not added. None means that
// neither the file nor the source has one; embed then gives up.
std::optional<QString> FacturXPDFEmbedder::outputIntent(
    const QList<PDFObjectInjector::ExistingObject>& objects, PDFObjectInjector& injector) const
{
    std::optional<qint64> profileNumber;
    for (const PDFObjectInjector::ExistingObject& object : objects) {
        // An RGB profile has three components. Profile streams carry no /Type, whereas object
        // streams have /Type /ObjStm and an /N of their own, a count that may well be 3. The test
        // runs before streamData, so streams that do not qualify are not decoded.
        if (!object.isStream || object.dictionary.integer(QStringLiteral("N")) != 3
            || object.dictionary.value(QStringLiteral("Type")))
            continue;
        const std::optional<QByteArray> data = injector.streamData(object);
        const std::optional<QString> description = data ? iccProfileDescription(*data) : std::nullopt;
        if (description && description->startsWith(QLatin1String("sRGB"))) {
            profileNumber = object.number;
            break;
        }
    }
    if (!profileNumber) {
        // Asked only after the search has failed, so a file with its own profile needs none from
        // the system.
        const std::optional<QByteArray> profile = m_colorProfile ? m_colorProfile() : std::nullopt;
        if (!profile)
            return std::nullopt;
        // Lies beyond the five numbers embed has reserved, so it cannot collide with them.
        profileNumber = injector.nextObjectNumber++;
        injector.appendStreamObject(*profileNumber, QStringLiteral(" /N 3 /Filter /FlateDecode"), compressedProfile(*profile));
    }
    // GTS_PDFA1 is the output intent subtype for every part of PDF/A, part 3 included.
    return QStringLiteral("<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB IEC61966-2.1) "
                          "/RegistryName (")
        + iccRegistry + QStringLiteral(") /Info (sRGB IEC61966-2.1) /DestOutputProfile ")
        + QString::number(*profileNumber) + QStringLiteral(" 0 R >>");
}

Result<QByteArray, FacturXPDFEmbedder::EmbedError> FacturXPDFEmbedder::embed(
    const QByteArray& pdf, const QByteArray& xml, const Options& options) const
{
    // A file the injector cannot open fails here, before anything is built.
    Result<PDFObjectInjector, PDFObjectInjector::InjectorError> opened = PDFObjectInjector::open(pdf);
    if (!opened)
        return EmbedError { EmbedError::Kind::pdfParseFailed, opened.error() };
    PDFObjectInjector& injector = opened.value();

    // The objects are read only where the bytes may hold what is looked for among them: an image to
    // draw without interpolation or a colour profile to reuse. Most files, ours among them, have
    // neither, and reading every object is most of an embedding's time.
    QList<PDFObjectInjector::ExistingObject> objects;
    const std::string_view bytes(pdf.constData(), std::size_t(pdf.size()));
    // The two searches match the two later uses: images in the loop below and profiles in
    // outputIntent. If both fail, objects stays empty and both uses simply find nothing. A new use
    // of objects needs its own search here.
    if (mayHoldEntry(bytes, "/Interpolate", "true") || mayHoldEntry(bytes, "/N")) {
        // Collected before anything is appended, so the list holds objects of the original file
        // and none of this update.
        const QMap<qint64, qint64> offsets = injector.objectOffsets();
        for (auto it = offsets.constBegin(); it != offsets.constEnd(); ++it)
            if (std::optional<PDFObjectInjector::ExistingObject> object = injector.existingObject(it.key(), it.value()))
                objects.append(*object);
    }

    const QString date = pdfDate(options.timestamp);
    // Sanitized once, so the XMP packet and the information dictionary carry the same title.
    const QString title = XMLText::sanitize(options.invoiceTitle);
    // Reserves five numbers at once, because the objects refer to each other. With first = 20, 20
    // is the XML stream, 21 its file specification, 22 the metadata, 23 the name tree and 24 the
    // information dictionary; the next free number is 25.
    const qint64 first = injector.nextObjectNumber;
    injector.nextObjectNumber += 5;
    const QString ref = QStringLiteral(" 0 R");
    const QString fileName = escapedLiteral(options.xmlFileName);

    // A slash cannot stand inside a PDF name, so text/xml is written with #2F. The stream has no
    // filter; /Size and /CheckSum describe the XML bytes exactly as passed in.
    injector.appendStreamObject(first,
        QStringLiteral(" /Type /EmbeddedFile /Subtype /text#2Fxml /Params << /ModDate (") + date
            + QStringLiteral(") /Size ") + QString::number(xml.size()) + QStringLiteral(" /CheckSum <")
            + upperHex(QCryptographicHash::hash(xml, QCryptographicHash::Md5)) + QStringLiteral("> >>"),
        xml);
    // Both /F and /UF of /EF point to the same stream, for readers that know only one of them. The
    // relationship is written as given, so it must already be valid as a PDF name.
    injector.appendObject(first + 1,
        QStringLiteral(" /Type /Filespec /F (") + fileName + QStringLiteral(") /UF <") + utf16HexString(options.xmlFileName)
            + QStringLiteral("> /EF << /F ") + QString::number(first) + ref + QStringLiteral(" /UF ")
            + QString::number(first) + ref + QStringLiteral(" >> /AFRelationship /") + options.afRelationship
            + QStringLiteral(" /Desc (") + escapedLiteral(options.fileDescription) + u')');
    injector.appendStreamObject(first + 2, QStringLiteral(" /Type /Metadata /Subtype /XML"),
        xmpMetadata(options.conformanceLevel, options.xmlFileName, title, producer, options.timestamp).toUtf8());
    // A name tree whose root is its only leaf: one key, the file name, and the file specification
    // it leads to.
    injector.appendObject(first + 3,
        QStringLiteral(" /Names [ (") + fileName + QStringLiteral(") ") + QString::number(first + 1) + ref + QStringLiteral(" ]"));
    // Written as UTF-16 hexadecimal, since an invoice title may hold characters that a literal
    // string cannot carry in its default encoding.
    const QString titleEntry
        = title.isEmpty() ? QString() : QStringLiteral(" /Title <") + utf16HexString(title) + u'>';
    injector.appendObject(first + 4,
        titleEntry + QStringLiteral(" /Creator (") + escapedLiteral(producer) + QStringLiteral(") /Producer (")
            + escapedLiteral(producer) + QStringLiteral(") /CreationDate (") + date + QStringLiteral(") /ModDate (")
            + date + u')');

    // PDF/A forbids images that ask for interpolation. A missing /Subtype or /Interpolate compares
    // as different, so such objects are skipped.
    for (const PDFObjectInjector::ExistingObject& object : objects) {
        const std::optional<QString> subtype = object.dictionary.value(QStringLiteral("Subtype"));
        if (subtype != QLatin1String("/Image") || object.dictionary.value(QStringLiteral("Interpolate")) != QLatin1String("true"))
            continue;
        PDFDictionary image = object.dictionary;
        // Removing the entry is enough, as its default is false.
        image.set(std::nullopt, QStringLiteral("Interpolate"));
        const Result<void, PDFObjectInjector::InjectorError> written = injector.replaceObject(object, image);
        if (!written)
            return EmbedError { EmbedError::Kind::injectionFailed, written.error() };
    }

    PDFDictionary catalog = injector.catalog();
    std::optional<QString> version = catalog.value(QStringLiteral("Version"));
    // The value is raw text such as "/1.4", while catalogVersion wants "1.4". A value that is not
    // a name is dropped, which leads to the minimum.
    if (version && version->startsWith(u'/'))
        version = version->mid(1);
    else
        version.reset();
    // The header at the front of the file stays untouched, so the version is raised in the
    // catalog, where a later one overrides the header.
    catalog.set(catalogVersion(version, 1.7), QStringLiteral("Version"));
    catalog.set(QString::number(first + 2) + ref, QStringLiteral("Metadata"));
    // The catalog's /AF array ties the XML to the document as a whole; the name tree entry below
    // makes the same file appear among the attachments.
    catalog.set(u'[' + QString::number(first + 1) + ref + u']', QStringLiteral("AF"));
    const Result<QString, EmbedError> names
        = namesValue(catalog.value(QStringLiteral("Names")), first + 3, injector);
    if (!names)
        return names.error();
    catalog.set(*names, QStringLiteral("Names"));
    // An output intent the file already declares is kept, and no colour profile is looked for.
    if (!catalog.value(QStringLiteral("OutputIntents"))) {
        const std::optional<QString> intent = outputIntent(objects, injector);
        if (!intent)
            return EmbedError { EmbedError::Kind::missingColorProfile, std::nullopt };
        catalog.set(u'[' + *intent + u']', QStringLiteral("OutputIntents"));
    }
    injector.replaceCatalog(catalog);
    // Has to come last, after every object and the catalog have been handed over. The number
    // passed is the information dictionary's.
    return injector.writeXrefAndTrailer(first + 4);
}
