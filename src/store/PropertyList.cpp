// Binary property lists through libplist.
#include "store/PropertyList.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr char magic[] = "bplist00";
// The eight characters of magic without its terminating zero; also the offset at which the first
// object starts.
constexpr int headerSize = 8;
constexpr quint8 dateMarker = 0x33;

} // namespace

PropertyList::Node PropertyList::fromBinary(const QByteArray& bytes)
{
    // libplist takes a 32-bit length, so a larger array is refused here before the cast below
    // could cut its size short.
    if (bytes.size() < headerSize || !bytes.startsWith(magic) || bytes.size() > qsizetype(UINT32_MAX))
        return nullptr;
    // Stays null when parsing fails, so the returned Node is then empty.
    plist_t root = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &root);
    return Node(root);
}

// The node is borrowed, not consumed. libplist allocates the buffer, so it is copied into the
// QByteArray before being released with libplist's own function. If nothing is written, the result
// is empty.
QByteArray PropertyList::toBinary(plist_t node)
{
    char* bytes = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &bytes, &length);
    const QByteArray result(bytes, qsizetype(length));
    plist_to_bin_free(bytes);
    return result;
}

// The caller owns the returned node and must free it or hand it to a container. The list is 50
// bytes long: 8 header, 1 marker, 8 double, 1 offset, 32 trailer.
plist_t PropertyList::newDate(const Date& date)
{
    // A property list of one object: the header, the date (marker and big-endian double), the
    // offset table with its one entry, and the trailer.
    QByteArray bytes(magic, headerSize);
    bytes.append(char(dateMarker));
    char value[8];
    qToBigEndian(date.secondsSinceReference(), value);
    bytes.append(value, 8);
    // The offset table's single entry: object 0 begins at byte 8.
    bytes.append(char(headerSize));
    QByteArray trailer(32, '\0');
    trailer[6] = 1; // offset size
    trailer[7] = 1; // object reference size
    trailer[15] = 1; // one object
    // The last byte of a big-endian 64-bit field: 8 + 9 = 17. The root object's index, in the
    // bytes before it, stays 0.
    trailer[31] = char(headerSize + 9); // the offset table follows the object
    bytes.append(trailer);
    plist_t node = nullptr;
    plist_from_bin(bytes.constData(), uint32_t(bytes.size()), &node);
    return node;
}

// The text passes as a C string, so it ends at the first embedded U+0000. Ownership of the node
// goes to the caller, as with newDate().
plist_t PropertyList::newString(const QString& text)
{
    return plist_new_string(text.toUtf8().constData());
}

std::optional<Date> PropertyList::date(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_DATE)
        return std::nullopt;
    // The one-object form written back gives the stored double itself.
    const Node copy(plist_copy(node));
    // With a single object its marker sits at byte 8 and its double in bytes 9 to 16, the layout
    // newDate() writes.
    const QByteArray bytes = toBinary(copy.get());
    if (bytes.size() >= headerSize + 9 && quint8(bytes[headerSize]) == dateMarker)
        return Date(qFromBigEndian<double>(bytes.constData() + headerSize + 1));
    int32_t seconds = 0;
    int32_t microseconds = 0;
    plist_get_date_val(node, &seconds, &microseconds);
    // Reached when the written form has another layout. The microseconds follow the sign of the
    // seconds: -5 and 250000 give -5.25.
    return Date(double(seconds) + (seconds < 0 ? -1 : 1) * double(microseconds) / 1000000);
}

std::optional<double> PropertyList::real(plist_t node)
{
    if (!node)
        return std::nullopt;
    if (plist_get_node_type(node) == PLIST_REAL) {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    if (plist_get_node_type(node) == PLIST_UINT) {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The cast through qint64 restores negative numbers: a node holding 2^64 - 1 reads as -1.
        // Integers beyond 2^53 may be rounded in a double.
        return double(qint64(value));
    }
    return std::nullopt;
}

std::optional<bool> PropertyList::boolean(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_BOOLEAN)
        return std::nullopt;
    uint8_t value = 0;
    plist_get_bool_val(node, &value);
    return value != 0;
}

std::optional<QString> PropertyList::string(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_STRING)
        return std::nullopt;
    uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    // The pointer belongs to the node, so the text is copied out. A null pointer yields a null
    // QString inside a filled optional, since none is kept for a wrong type.
    return text ? QString::fromUtf8(text, qsizetype(length)) : QString();
}

// Unlike real(), this does not convert between kinds: a real node gives none.
std::optional<qint64> PropertyList::integer(plist_t node)
{
    if (!node || plist_get_node_type(node) != PLIST_UINT)
        return std::nullopt;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return qint64(value);
}

std::optional<QByteArray> PropertyList::data(plist_t node)
{
    if (!isData(node))
        return std::nullopt;
    uint64_t length = 0;
    const char* bytes = plist_get_data_ptr(node, &length);
    // Copies by length, so zero bytes inside the data survive.
    return bytes ? QByteArray(bytes, qsizetype(length)) : QByteArray();
}

bool PropertyList::isDictionary(plist_t node)
{
    return node && plist_get_node_type(node) == PLIST_DICT;
}

bool PropertyList::isArray(plist_t node)
{
    return node && plist_get_node_type(node) == PLIST_ARRAY;
}

bool PropertyList::isData(plist_t node)
{
    return node && plist_get_node_type(node) == PLIST_DATA;
}
