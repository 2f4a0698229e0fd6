// Images put into a finished PDF file in place of the stand-ins cairo drew.
#include "pdf/render/PDFDeferredImages.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <QHash>
#include <QList>
#include <QMutex>

#include <algorithm>
#include <array>
#include <optional>

namespace {

// A stand-in is 3 × 1 opaque pixels whose colours spell its number within the document; they are
// not grey, so cairo keeps them as RGB.
constexpr int standInWidth = 3;
constexpr int standInHeight = 1;
// Three bytes per pixel, red, green and blue: 3 × 1 × 3 = 9.
constexpr qsizetype standInBytes = standInWidth * standInHeight * 3;

std::array<uchar, standInBytes> standInColours(int index)
{
    return { 0x54, 0x57, 0x49, 0x6d, 0x67, 0x21, uchar((index >> 8) & 0xff), uchar(index & 0xff), 0x2a };
}

cairo_surface_t* createStandIn(int index)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, standInWidth, standInHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    auto* pixels = reinterpret_cast<quint32*>(cairo_image_surface_get_data(surface));
    const std::array<uchar, standInBytes> colours = standInColours(index);
    // cairo's pixel is a 32-bit value with red in bits 16 to 23, green in 8 to 15 and blue in 0 to
    // 7. For number 258 the third pixel is 0x01022a. With a single row the stride plays no part.
    for (int x = 0; x < standInWidth; ++x)
        pixels[x] = quint32(colours[3 * x]) << 16 | quint32(colours[3 * x + 1]) << 8 | colours[3 * x + 2];
    cairo_surface_mark_dirty(surface);
    return surface;
}

// The data for a FlateDecode stream: a zlib stream without the length Qt puts in front.
QByteArray deflated(const QByteArray& data)
{
    return qCompress(data).mid(4);
}

// Encoded images of the process, most recently used last: a handful, and not more than a few
// letterheads' worth of memory.
class EncodedImageCache
{
public:
    // Looks first by Qt's cache key, which is cheap, then by content, and encodes only if both
    // fail. The lock covers just the list, not the hashing or encoding, so a large image doesn't
    // hold up other threads. Two threads may therefore encode the same image at once; both results
    // are valid.
    std::shared_ptr<const PDFEncodedImage> get(const QImage& image)
    {
        const qint64 key = image.cacheKey();
        {
            QMutexLocker locker(&m_lock);
            if (auto hit = takeIf([key](const Entry& entry) { return entry.key == key; }))
                return hit;
        }
        // Another image with the same pixels: the logo of a company is decoded anew for each document.
        const size_t hash = qHashMulti(0,
            QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()), image.width(),
            image.height(), int(image.format()));
        {
            QMutexLocker locker(&m_lock);
            // The hash sorts out nearly all entries cheaply; the full comparison behind it rules
            // out two images that merely share a hash.
            if (auto hit = takeIf([&](const Entry& entry) { return entry.hash == hash && entry.source == image; }))
                return hit;
        }
        auto encoded = std::make_shared<const PDFEncodedImage>(PDFEncodedImage::encode(image));
        QMutexLocker locker(&m_lock);
        // The source image is kept for that comparison, which is why its pixels count towards the
        // memory limit as well.
        m_entries.push_back(Entry { image, key, hash, encoded });
        qsizetype bytes = 0;
        for (const Entry& entry : m_entries)
            bytes += entry.bytes();
        // Eviction starts at the front, with the entry unused for longest. The newest entry stays
        // even if it exceeds the byte limit alone. Whoever still holds a shared pointer to an
        // evicted encoding can go on using it.
        while (m_entries.size() > 1 && (m_entries.size() > capacity || bytes > byteCapacity)) {
            bytes -= m_entries.front().bytes();
            m_entries.erase(m_entries.begin());
        }
        return encoded;
    }

private:
    static constexpr size_t capacity = 8;
    static constexpr qsizetype byteCapacity = 160 * 1024 * 1024;

    struct Entry
    {
        QImage source;
        qint64 key = 0;
        size_t hash = 0;
        std::shared_ptr<const PDFEncodedImage> encoded;

        qsizetype bytes() const { return source.sizeInBytes() + encoded->colours.size() + encoded->mask.size(); }
    };

    // The entry that matches, moved to the end as the most recently used.
    template <typename Match> std::shared_ptr<const PDFEncodedImage> takeIf(Match match)
    {
        const auto found = std::find_if(m_entries.begin(), m_entries.end(), match);
        if (found == m_entries.end())
            return nullptr;
        // Moves only the hit and keeps the order of the rest: a hit on A in A, B, C leaves B, C,
        // A.
        std::rotate(found, found + 1, m_entries.end());
        return m_entries.back().encoded;
    }

    QMutex m_lock;
    std::vector<Entry> m_entries;
};

// ---- The finished file --------------------------------------------------------------------------
// cairo writes each object once, uncompressed, with a classic cross-reference table of one section
// and a trailer; a stream's length is an object of its own.

// Part of the bytes, clamped to them like QByteArray::mid.
QByteArrayView slice(QByteArrayView bytes, qsizetype from, qsizetype length = -1)
{
    // Clamping first keeps sliced() within its bounds, which it requires. A negative length means
    // up to the end.
    from = std::clamp<qsizetype>(from, 0, bytes.size());
    const qsizetype available = bytes.size() - from;
    return bytes.sliced(from, length < 0 ? available : std::min(length, available));
}

// The whole stretch apart from surrounding white space has to be a number that isn't negative.
// Leading zeros are fine: "0000003900" gives 3900. Callers check separately that the search for
// the end position succeeded.
std::optional<qint64> numberAt(const QByteArray& pdf, qsizetype from, qsizetype to)
{
    bool ok = false;
    const qint64 value = pdf.mid(from, to - from).trimmed().toLongLong(&ok);
    return ok && value >= 0 ? std::optional<qint64>(value) : std::nullopt;
}

struct CrossReference
{
    qsizetype table = 0;
    // Per object number: its offset, or -1 for a free entry (kept as written).
    QList<qsizetype> offsets;
    // Runs parallel to offsets and is empty for objects in use, so both lists can be indexed by
    // object number.
    QList<QByteArray> freeEntries;
    // The trailer dictionary after its size entry.
    QByteArray trailerRest;
};

// Accepts just the layout described above and returns nothing on the first deviation. substitute
// then gives up before it has changed a byte.
std::optional<CrossReference> readCrossReference(const QByteArray& pdf)
{
    // Searched from the end, since the valid entry is the last one and the same word could occur
    // earlier inside stream data. The 10 added below is the length of this marker.
    const qsizetype start = pdf.lastIndexOf("startxref\n");
    if (start < 0)
        return std::nullopt;
    const qsizetype startEnd = pdf.indexOf('\n', start + 10);
    const std::optional<qint64> table = numberAt(pdf, start + 10, startEnd);
    if (startEnd < 0 || !table || *table >= start || !slice(pdf, *table).startsWith("xref\n0 "))
        return std::nullopt;
    CrossReference reference;
    reference.table = qsizetype(*table);
    // Skips the 7 bytes of "xref", line feed, "0" and space that were checked above; the number of
    // entries follows.
    const qsizetype countEnd = pdf.indexOf('\n', reference.table + 7);
    const std::optional<qint64> count = numberAt(pdf, reference.table + 7, countEnd);
    // Entries are exactly 20 bytes long, so 12 of them take 240. Checking that they end before
    // startxref keeps the reads in the loop inside the file.
    if (countEnd < 0 || !count || *count < 1 || countEnd + 1 + *count * 20 > start)
        return std::nullopt;
    const qsizetype entries = countEnd + 1;
    for (qsizetype i = 0; i < *count; ++i) {
        const qsizetype entry = entries + i * 20;
        // An entry is a ten-digit offset, a space, a five-digit generation and a space, which puts
        // the kind at 10 + 1 + 5 + 1 = 17.
        const char kind = pdf.at(entry + 17);
        if (kind == 'f') {
            // The -1 holds the place, so that a position in the list stays equal to the object
            // number.
            reference.offsets.append(-1);
            reference.freeEntries.append(pdf.mid(entry, 20));
            continue;
        }
        const std::optional<qint64> offset = numberAt(pdf, entry, entry + 10);
        // Objects all lie before the table, so an offset at or beyond it means the file isn't laid
        // out as expected.
        if (kind != 'n' || !offset || *offset >= reference.table)
            return std::nullopt;
        reference.offsets.append(qsizetype(*offset));
        reference.freeEntries.append(QByteArray());
    }
    const QByteArray trailerHead = "trailer\n<< /Size " + QByteArray::number(*count);
    const qsizetype trailer = entries + *count * 20;
    if (!slice(pdf, trailer).startsWith(trailerHead))
        return std::nullopt;
    // Keeps what follows the size, such as the reference to the document's root, to be written
    // back unchanged behind the new size.
    reference.trailerRest = pdf.mid(trailer + trailerHead.size(), start - trailer - trailerHead.size());
    return reference;
}

QByteArray objectHead(qsizetype number)
{
    return QByteArray::number(number) + " 0 obj\n";
}

QByteArray imageObject(qsizetype number, const PDFEncodedImage& image, bool mask, qsizetype maskNumber)
{
    const QByteArray& data = mask ? image.mask : image.colours;
    QByteArray text = objectHead(number) + "<< /Length " + QByteArray::number(data.size())
        + "\n   /Filter /FlateDecode\n   /Type /XObject\n   /Subtype /Image\n   /Width "
        + QByteArray::number(image.width) + "\n   /Height " + QByteArray::number(image.height)
        + (mask ? "\n   /ColorSpace /DeviceGray" : "\n   /ColorSpace /DeviceRGB")
        + "\n   /Interpolate false\n   /BitsPerComponent 8\n";
    if (maskNumber > 0)
        text += "   /SMask " + QByteArray::number(maskNumber) + " 0 R\n";
    text += ">>\nstream\n";
    text += data;
    text += "\nendstream\nendobj\n";
    return text;
}

} // namespace

PDFEncodedImage PDFEncodedImage::encode(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    PDFEncodedImage encoded;
    encoded.width = pixels.width();
    encoded.height = pixels.height();
    // Widened before multiplying, so the pixel count of a very large image isn't calculated in
    // int.
    const qsizetype count = qsizetype(encoded.width) * encoded.height;
    // May stay uninitialised because each branch of the loop writes three colour bytes and one
    // alpha byte per pixel.
    QByteArray colours(count * 3, Qt::Uninitialized);
    QByteArray mask(count, Qt::Uninitialized);
    char* colour = colours.data();
    char* alpha = mask.data();
    bool opaque = true;
    // The colours without the alpha premultiplied, rounded as cairo rounds them.
    const auto plain = [](int channel, int a) { return char((channel * 255 + a / 2) / a); };
    for (int y = 0; y < encoded.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < encoded.width; ++x) {
            const QRgb pixel = line[x];
            const int a = qAlpha(pixel);
            *alpha++ = char(a);
            if (a == 255) {
                *colour++ = char(qRed(pixel));
                *colour++ = char(qGreen(pixel));
                *colour++ = char(qBlue(pixel));
                continue;
            }
            opaque = false;
            // Has to come before the calls of plain, which divide by alpha. Fully transparent
            // pixels become black, which also compresses well. For other values, a premultiplied
            // 50 at alpha 100 gives (50 × 255 + 50) / 100 = 128.
            if (a == 0) {
                colour = std::fill_n(colour, 3, char(0));
                continue;
            }
            *colour++ = plain(qRed(pixel), a);
            *colour++ = plain(qGreen(pixel), a);
            *colour++ = plain(qBlue(pixel), a);
        }
    }
    encoded.colours = deflated(colours);
    // An empty mask is the sign for an opaque image: substitute then writes no mask object and no
    // reference to one.
    if (!opaque)
        encoded.mask = deflated(mask);
    return encoded;
}

std::shared_ptr<const PDFEncodedImage> PDFEncodedImage::shared(const QImage& image)
{
    // Shared by all documents and threads of the process; the cache does its own locking.
    static EncodedImageCache cache;
    return cache.get(image);
}

PDFDeferredImages::~PDFDeferredImages()
{
    clear();
}

void PDFDeferredImages::clear()
{
    // Gives back the one reference that each entry holds. A surface that cairo still uses lives on
    // through cairo's own.
    for (const Placed& placed : m_placed)
        cairo_surface_destroy(placed.standIn);
    m_placed.clear();
}

cairo_surface_t* PDFDeferredImages::standIn(const QImage& image)
{
    std::shared_ptr<const PDFEncodedImage> encoded = PDFEncodedImage::shared(image);
    for (const Placed& placed : m_placed) {
        if (placed.image == encoded)
            return cairo_surface_reference(placed.standIn);
    }
    // The number is the position the new entry is about to take in m_placed. substitute uses it as
    // an index, so entries must not be reordered or removed singly before the file is finished.
    cairo_surface_t* surface = createStandIn(int(m_placed.size()));
    if (!surface)
        return nullptr;
    m_placed.push_back(Placed { std::move(encoded), surface });
    return cairo_surface_reference(surface);
}

bool PDFDeferredImages::substitute(QByteArray& pdf) const
{
    if (m_placed.empty())
        return true;
    if (m_placed.size() > 0xffff)
        return false;
    std::optional<CrossReference> reference = readCrossReference(pdf);
    if (!reference)
        return false;
    QList<qsizetype>& offsets = reference->offsets;
    // Includes object 0, so this is also the first free number, which the first appended mask
    // receives.
    const qsizetype objectCount = offsets.size();

    // The bytes from start up to but not including end in the old file, and the text that takes
    // their place.
    struct Replacement
    {
        qsizetype start = 0;
        qsizetype end = 0;
        qsizetype number = 0;
        QByteArray text;
    };
    std::vector<Replacement> replacements;
    // Masks become objects of their own after the last one.
    std::vector<qsizetype> maskNumbers(m_placed.size(), 0);
    std::vector<QByteArray> appended;
    std::vector<bool> found(m_placed.size(), false);
    const QByteArray standInSize = "\n   /Width " + QByteArray::number(standInWidth) + "\n   /Height "
        + QByteArray::number(standInHeight) + "\n";
    // Object 0 is the head of the list of free entries and never holds content.
    for (qsizetype number = 1; number < objectCount; ++number) {
        const qsizetype start = offsets.at(number);
        if (start < 0)
            continue;
        const QByteArray head = objectHead(number);
        const QByteArrayView rest = slice(pdf, start);
        if (!rest.startsWith(head))
            return false;
        // An image's dictionary is short; nothing else cairo writes has this one's size.
        const QByteArrayView window = slice(rest, head.size(), 400);
        if (!window.startsWith("<< /Length ") || !window.contains("   /Subtype /Image\n")
            || !window.contains(standInSize))
            continue;
        const qsizetype dictionaryEnd = window.indexOf(">>\nstream\n");
        if (dictionaryEnd < 0 || !window.contains("   /Filter /FlateDecode\n")
            || window.first(dictionaryEnd).contains("/SMask"))
            continue;
        // The length is written as a reference such as "7 0 R". Its number begins after the 11
        // characters of "<< /Length ".
        const qsizetype lengthEnd = window.indexOf(" 0 R\n");
        const std::optional<qint64> lengthObject
            = numberAt(pdf, start + head.size() + 11, start + head.size() + std::max<qsizetype>(lengthEnd, 0));
        if (lengthEnd < 0 || !lengthObject || *lengthObject <= 0 || *lengthObject >= objectCount
            || offsets.at(*lengthObject) < 0)
            return false;
        // The length object holds nothing but the number between its head and endobj.
        const qsizetype lengthStart = offsets.at(*lengthObject) + objectHead(*lengthObject).size();
        const std::optional<qint64> length = numberAt(pdf, lengthStart, pdf.indexOf("endobj", lengthStart));
        // dictionaryEnd counts from behind the object's head; the 10 skips the closing brackets
        // and the stream keyword with their line feeds.
        const qsizetype dataStart = start + head.size() + dictionaryEnd + 10;
        if (!length || dataStart + *length > reference->table)
            return false;
        // The reverse of deflated: qUncompress expects the unpacked size in four bytes, highest
        // first. 9 fits into the last, so the others stay zero.
        QByteArray sized(4, '\0');
        sized[3] = char(standInBytes);
        const QByteArray colours = qUncompress(sized + pdf.mid(dataStart, *length));
        // Only the six bytes that don't depend on the number are compared, so number 0 serves for
        // all. A real 3 × 1 image in the document fails this test and is left as it is.
        const std::array<uchar, standInBytes> expected = standInColours(0);
        if (colours.size() != standInBytes || !colours.startsWith(QByteArrayView(expected.data(), 6)))
            continue;
        // Puts the number together again: bytes 1 and 2 give 1 × 256 + 2 = 258. Without the uchar
        // conversion, values above 127 could turn negative.
        const size_t index = size_t(uchar(colours.at(6))) << 8 | uchar(colours.at(7));
        // Searched only behind the data, because compressed bytes might happen to contain the same
        // word.
        const qsizetype end = pdf.indexOf("endobj\n", dataStart + *length);
        if (index >= m_placed.size() || end < 0 || end > reference->table)
            return false;
        const PDFEncodedImage& image = *m_placed.at(index).image;
        // Several objects may show the same image; its mask is written just for the first and then
        // shared. With 12 objects in the file, the masks get the numbers 12, 13 and so on.
        if (!image.mask.isEmpty() && maskNumbers[index] == 0) {
            maskNumbers[index] = objectCount + qsizetype(appended.size());
            appended.push_back(imageObject(maskNumbers[index], image, true, 0));
        }
        replacements.push_back(Replacement { start, end + 7, number, imageObject(number, image, false, maskNumbers[index]) });
        found[index] = true;
    }
    if (std::find(found.begin(), found.end(), false) != found.end())
        return false;

    // Objects were visited by number, but the bytes are copied in file order, and the two orders
    // can differ.
    std::sort(replacements.begin(), replacements.end(),
        [](const Replacement& a, const Replacement& b) { return a.start < b.start; });
    for (size_t i = 1; i < replacements.size(); ++i) {
        if (replacements[i].start < replacements[i - 1].end)
            return false;
    }
    QByteArray out;
    // Only for reserving memory in one go: the change in size, 20 bytes for each new table entry
    // and a little room for longer numbers.
    qsizetype grown = 0;
    for (const Replacement& replacement : replacements)
        grown += replacement.text.size() - (replacement.end - replacement.start);
    for (const QByteArray& text : appended)
        grown += text.size();
    out.reserve(pdf.size() + grown + qsizetype(appended.size()) * 20 + 64);
    // Every object moves by what the replacements before it added.
    QList<qsizetype> moved = offsets;
    // The first byte of the old file that hasn't been copied or replaced yet.
    qsizetype cursor = 0;
    for (const Replacement& replacement : replacements) {
        out.append(slice(pdf, cursor, replacement.start - cursor));
        // Taken before the text is appended, so it is the exact place where the object begins in
        // the new file.
        moved[replacement.number] = out.size();
        out.append(replacement.text);
        cursor = replacement.end;
    }
    // Objects that aren't replaced move by the growth of all replacements before them. If the one
    // at 500 grew by 3000, an object at 900 moves to 3900 and one at 200 stays put.
    for (qsizetype number = 1; number < objectCount; ++number) {
        const qsizetype offset = offsets.at(number);
        if (offset < 0)
            continue;
        qsizetype shift = 0;
        bool replaced = false;
        for (const Replacement& replacement : replacements) {
            if (replacement.number == number)
                replaced = true;
            else if (replacement.start < offset)
                shift += replacement.text.size() - (replacement.end - replacement.start);
        }
        if (!replaced)
            moved[number] = offset + shift;
    }
    // Copies up to the old table only; the masks follow, and then a new table and trailer are
    // written.
    out.append(slice(pdf, cursor, reference->table - cursor));
    for (const QByteArray& text : appended) {
        // Appended in the order in which the numbers were given out, so the position in moved is
        // again the object number.
        moved.append(out.size());
        out.append(text);
    }

    const qsizetype table = out.size();
    out += "xref\n0 " + QByteArray::number(moved.size()) + "\n";
    // Entries must keep their 20 bytes: ten digits padded with zeros plus a fixed ending of ten
    // characters. Free entries are copied as they were, and the bounds test comes first because
    // masks have no entry in freeEntries.
    for (qsizetype number = 0; number < moved.size(); ++number) {
        if (number < objectCount && moved.at(number) < 0)
            out += reference->freeEntries.at(number);
        else
            out += QByteArray::number(moved.at(number)).rightJustified(10, '0') + " 00000 n \n";
    }
    out += "trailer\n<< /Size " + QByteArray::number(moved.size()) + reference->trailerRest;
    out += "startxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    pdf = std::move(out);
    return true;
}

// Tries the whole path once on a tiny document and remembers the answer for the life of the
// process. It depends on the cairo in use writing the layout that substitute can read.
bool PDFDeferredImages::available()
{
    // A small page with an image that has a mask: what every later document relies on.
    static const bool works = [] {
        QByteArray pdf;
        const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<QByteArray*>(closure)->append(reinterpret_cast<const char*>(data), qsizetype(length));
            return CAIRO_STATUS_SUCCESS;
        };
        cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &pdf, 20, 20);
        PDFDeferredImages images;
        // One opaque and one fully transparent pixel, so that the test also covers the mask object
        // and its reference.
        QImage probe(2, 1, QImage::Format_ARGB32);
        probe.setPixel(0, 0, qRgba(200, 10, 10, 255));
        probe.setPixel(1, 0, qRgba(0, 0, 0, 0));
        cairo_surface_t* standIn = images.standIn(probe);
        cairo_t* context = cairo_create(surface);
        if (standIn) {
            cairo_scale(context, 10.0 / standInWidth, 5.0 / standInHeight);
            cairo_set_source_surface(context, standIn, 0, 0);
            cairo_paint(context);
            cairo_surface_destroy(standIn);
        }
        cairo_show_page(context);
        cairo_destroy(context);
        // The table and trailer are written only on finishing, so substitute can't run earlier.
        // The buffer must outlive this call, as cairo appends to it through the callback.
        cairo_surface_finish(surface);
        const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS && standIn;
        cairo_surface_destroy(surface);
        return written && images.substitute(pdf);
    }();
    return works;
}
