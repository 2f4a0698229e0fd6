// Listing a PDF's embedded files with qpdf: opened from memory, walked within limits.
#include "einvoice_reading/PDFEmbeddedFileReader.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QUtil.hh>

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// Collects decoded bytes and gives up as soon as they pass the limit, so a bomb is never expanded.
class BoundedSink final : public Pipeline
{
public:
    explicit BoundedSink(qint64 limit)
        : Pipeline("embedded file", nullptr)
        , m_limit(limit)
    { }

    // Once over the limit the sink drops its bytes and throws on any further write as well. The
    // flag outlives the exception, so decoded() can tell an oversized stream from a broken one.
    void write(unsigned char const* data, size_t length) override
    {
        // Compared with the room left rather than with a sum, which cannot overflow. A chunk that
        // fills the limit exactly is accepted.
        if (m_overflow || static_cast<qint64>(length) > m_limit - m_bytes.size()) {
            m_overflow = true;
            m_bytes.clear();
            throw std::length_error("embedded file over the size limit");
        }
        m_bytes.append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
    }
    void finish() override { }

    bool overflow() const { return m_overflow; }
    // Moves the bytes out and leaves the sink empty, so it yields them once.
    QByteArray take() { return std::exchange(m_bytes, {}); }

private:
    qint64 m_limit;
    QByteArray m_bytes;
    bool m_overflow = false;
};

// Built with the explicit length because PDF strings may contain zero bytes, as UTF-16 text does.
QByteArray rawBytes(const std::string& text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<QString> stringText(QPDFObjectHandle object)
{
    if (!object.isString())
        return std::nullopt;
    return PDFEmbeddedFileReader::pdfText(rawBytes(object.getStringValue()));
}

// One listing: the limits, what was decoded so far and the nodes walked.
class EmbeddedFileWalk
{
public:
    explicit EmbeddedFileWalk(const PDFEmbeddedFileReader::Limits& limits)
        : m_limits(limits)
    { }

    QList<PDFEmbeddedFileReader::File> files;
    QList<PDFEmbeddedFileReader::Oversized> oversized;

    // Visits the entries of a node, then its kids, one level deeper each time. The depth limit
    // also bounds nodes written directly inside their parent, which have no object number to
    // remember. Exceptions from broken objects leave this method and end the walk in
    // PDFEmbeddedFileReader::read(); what is in the lists by then stays.
    void walkNameTree(QPDFObjectHandle node, int depth)
    {
        if (depth >= m_limits.maxDepth || !node.isDictionary())
            return;
        // A node named twice (or an ancestor named by its kid) is walked once.
        if (node.isIndirect()) {
            const std::pair<int, int> key = objectKey(node);
            if (m_walked.contains(key))
                return;
            m_walked.insert(key);
        }
        QPDFObjectHandle names = node.getKey("/Names");
        if (names.isArray()) {
            const int count = names.getArrayNItems();
            // The array alternates key and value: [k1 v1 k2 v2]. The step of two with the check on
            // i + 1 leaves out a last key that has no value.
            for (int i = 0; i + 1 < count; i += 2) {
                const std::optional<QString> key = stringText(names.getArrayItem(i));
                QPDFObjectHandle specification = names.getArrayItem(i + 1);
                if (specification.isDictionary())
                    add(specification, key);
            }
        }
        QPDFObjectHandle kids = node.getKey("/Kids");
        if (kids.isArray()) {
            const int count = kids.getArrayNItems();
            for (int i = 0; i < count; ++i) {
                QPDFObjectHandle kid = kids.getArrayItem(i);
                if (kid.isDictionary())
                    walkNameTree(kid, depth + 1);
            }
        }
    }

    // Shared by the name tree and the "AF" array, which is how a file named in both is recognised.
    // Two entries count as the same when name and bytes agree; equal bytes under another name are
    // listed again.
    void add(QPDFObjectHandle specification, const std::optional<QString>& fallbackName)
    {
        std::optional<PDFEmbeddedFileReader::File> file;
        try {
            file = read(specification, fallbackName);
        } catch (const std::exception&) {
            // An object qpdf cannot resolve only loses this entry.
            return;
        }
        if (!file)
            return;
        // A set, not a scan of the list: a tree naming thousands of files stays linear.
        std::pair<QString, QByteArray> key { file->name, file->data };
        // The first entry wins, so its type and description are the ones kept.
        if (m_listed.contains(key))
            return;
        m_listed.insert(std::move(key));
        files.append(std::move(*file));
    }

private:
    static std::pair<int, int> objectKey(QPDFObjectHandle object)
    {
        const QPDFObjGen id = object.getObjGen();
        return { id.getObj(), id.getGen() };
    }

    // Absent when the specification embeds no stream or decoded() gives no bytes. A missing name,
    // type or description does not lose the file.
    std::optional<PDFEmbeddedFileReader::File> read(
        QPDFObjectHandle specification, const std::optional<QString>& fallbackName)
    {
        PDFEmbeddedFileReader::File file;
        file.name = QStringLiteral("unbenannt");
        // The Unicode name "/UF" goes before "/F", then comes the key from the name tree. An entry
        // whose text cannot be decoded counts as missing and the next source is tried.
        if (auto name = stringText(specification.getKey("/UF")))
            file.name = *name;
        else if (auto plainName = stringText(specification.getKey("/F")))
            file.name = *plainName;
        else if (fallbackName)
            file.name = *fallbackName;
        file.description = stringText(specification.getKey("/Desc"));

        QPDFObjectHandle embedded = specification.getKey("/EF");
        if (!embedded.isDictionary())
            return std::nullopt;
        QPDFObjectHandle stream = embedded.getKey("/F");
        if (!stream.isStream())
            stream = embedded.getKey("/UF");
        if (!stream.isStream())
            return std::nullopt;
        // The name has to be settled by now, since decoded() records it when the stream is over a
        // limit.
        std::optional<QByteArray> data = decoded(stream, file.name);
        if (!data)
            return std::nullopt;
        file.data = std::move(*data);

        QPDFObjectHandle subtype = stream.getDict().getKey("/Subtype");
        if (subtype.isName()) {
            // qpdf gives the name with its slash and with #xx escapes already resolved; a name
            // written with "#2F" for the solidus thus reads text/xml either way.
            QString type = QString::fromUtf8(rawBytes(subtype.getName()).sliced(1));
            type.replace(QStringLiteral("#2F"), QStringLiteral("/"), Qt::CaseInsensitive);
            file.mimeType = type;
        }
        return file;
    }

    // Gives the stream's bytes, or nothing when it is over a limit, broken or not decodable.
    // Results are remembered by object number, so a stream named several times is inflated and
    // charged to the total once.
    std::optional<QByteArray> decoded(QPDFObjectHandle stream, const QString& name)
    {
        const bool indirect = stream.isIndirect();
        if (indirect) {
            const auto cached = m_decoded.constFind(objectKey(stream));
            if (cached != m_decoded.cend())
                return *cached;
            // A stream over the limit, named again (in the name tree and in "AF"), is not inflated twice.
            if (m_oversizedStreams.contains(objectKey(stream)))
                return std::nullopt;
        }
        // What earlier files left of the total. No stream may decode to more than this, so it does
        // not go below zero: with 96 MiB in all and 90 MiB used, the next file may have 6 MiB even
        // if the limit per file is higher.
        const qint64 budget = m_limits.maxTotalBytes - m_totalBytes;
        const qint64 limit = std::min(m_limits.maxFileBytes, budget);
        BoundedSink sink(limit);
        bool filtered = false;
        bool complete = false;
        try {
            // Lossless filters only: an attached file is never an image, and the image decoder's
            // failure on an encrypted stream sends qpdf's decryption into a crash.
            complete = stream.pipeStreamData(&sink, &filtered, 0, qpdf_dl_specialized, true, false);
        } catch (const std::exception&) {
            complete = false;
        }
        // Checked before completeness, because an overflow also leaves the stream incomplete and
        // would otherwise pass for damage. The recorded limit is the smaller of the file limit and
        // the remaining budget.
        if (sink.overflow()) {
            oversized.append({ name, limit });
            if (indirect)
                m_oversizedStreams.insert(objectKey(stream));
            return std::nullopt;
        }
        // Without filtering, the sink would hold the stream's still encoded bytes, which are not
        // the file's content.
        if (!complete || !filtered)
            return std::nullopt;
        QByteArray data = sink.take();
        // Charged only for streams decoded in full; failed and oversized ones use up none of the
        // budget.
        m_totalBytes += data.size();
        if (indirect)
            m_decoded.insert(objectKey(stream), data);
        return data;
    }

    PDFEmbeddedFileReader::Limits m_limits;
    // Object and generation numbers of the name-tree nodes visited, which stops cycles.
    QSet<std::pair<int, int>> m_walked;
    QSet<std::pair<QString, QByteArray>> m_listed;
    QHash<std::pair<int, int>, QByteArray> m_decoded;
    QSet<std::pair<int, int>> m_oversizedStreams;
    qint64 m_totalBytes = 0;
};

} // namespace

namespace {

// The catalog of the opened file, or why it cannot be opened.
std::variant<QPDFObjectHandle, PDFEmbeddedFileReader::Failure> openedCatalog(QPDF& document, const QByteArray& pdf)
{
    using Failure = PDFEmbeddedFileReader::Failure;
    // The file is expected to be flawed at times; without this qpdf would write its warnings to
    // the error stream.
    document.setSuppressWarnings(true);
    QPDFObjectHandle catalog;
    // The returned handle belongs to the QPDF object, which is why the caller owns it and passes
    // it in: it must live as long as the catalog is used. The PDF's bytes must stay in place as
    // well, since qpdf reads objects from them on demand.
    try {
        // Opening with the empty password unlocks a file that has only an owner password.
        document.processMemoryFile("received PDF", pdf.constData(), static_cast<size_t>(pdf.size()), "");
        catalog = document.getRoot();
    } catch (const QPDFExc& error) {
        if (error.getErrorCode() == qpdf_e_password)
            return Failure::encrypted;
        return Failure::damaged;
    } catch (const std::exception&) {
        return Failure::damaged;
    }
    if (!catalog.isDictionary())
        return Failure::damaged;
    return catalog;
}

} // namespace

// Opens the file and reads its catalog, nothing more; embedded files are neither listed nor
// decoded.
std::optional<PDFEmbeddedFileReader::Failure> PDFEmbeddedFileReader::openingFailure(const QByteArray& pdf)
{
    QPDF document;
    const auto opened = openedCatalog(document, pdf);
    if (const Failure* failure = std::get_if<Failure>(&opened))
        return *failure;
    return std::nullopt;
}

// Fails only if the file cannot be opened or has no catalog dictionary. After that, one walk
// object serves both sources, so its limits, caches and duplicate check span the name tree and the
// "AF" array.
PDFEmbeddedFileReader::Result PDFEmbeddedFileReader::read(const QByteArray& pdf, const Limits& limits)
{
    QPDF document;
    const auto opened = openedCatalog(document, pdf);
    if (const Failure* failure = std::get_if<Failure>(&opened))
        return *failure;
    QPDFObjectHandle catalog = std::get<QPDFObjectHandle>(opened);

    EmbeddedFileWalk listing(limits);
    try {
        QPDFObjectHandle names = catalog.getKey("/Names");
        if (names.isDictionary()) {
            QPDFObjectHandle tree = names.getKey("/EmbeddedFiles");
            if (tree.isDictionary())
                listing.walkNameTree(tree, 0);
        }
    } catch (const std::exception&) {
        // What was listed before the broken object stays.
    }
    // A try block of its own, so that a broken name tree does not keep the "AF" array from being
    // read.
    try {
        QPDFObjectHandle associated = catalog.getKey("/AF");
        if (associated.isArray()) {
            const int count = associated.getArrayNItems();
            for (int i = 0; i < count; ++i) {
                QPDFObjectHandle specification = associated.getArrayItem(i);
                if (specification.isDictionary())
                    listing.add(specification, std::nullopt);
            }
        }
    } catch (const std::exception&) { }
    return Listing { std::move(listing.files), std::move(listing.oversized) };
}

std::optional<QString> PDFEmbeddedFileReader::pdfText(const QByteArray& raw)
{
    if (raw.startsWith("\xFE\xFF")) {
        const QByteArrayView units = QByteArrayView(raw).sliced(2);
        // UTF-16 takes two bytes per unit, so an odd count means a truncated text.
        if (units.size() % 2 != 0)
            return std::nullopt;
        QString text;
        text.reserve(units.size() / 2);
        for (qsizetype i = 0; i < units.size(); i += 2)
            text.append(
                QChar(static_cast<char16_t>((static_cast<uchar>(units[i]) << 8) | static_cast<uchar>(units[i + 1]))));
        // Surrogates must come in pairs.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            // Skips the low half of a valid pair; a surrogate met in any other place stands alone
            // and makes the text invalid.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            else if (c.isSurrogate())
                return std::nullopt;
        }
        return text;
    }
    if (raw.startsWith("\xEF\xBB\xBF")) {
        const QByteArray utf8 = raw.sliced(3);
        QStringDecoder decoder(QStringDecoder::Utf8);
        // The conversion to QString is what runs the decoder, so hasError() has an answer only
        // after this line.
        QString text = decoder(utf8);
        if (decoder.hasError())
            return std::nullopt;
        return text;
    }
    return QString::fromStdString(QUtil::pdf_doc_to_utf8(raw.toStdString()));
}
