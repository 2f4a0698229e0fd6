// The values of one object's slots, packed.
#include "store/SlotValues.h"

#include "store/Date.h"
#include "store/ManagedObject.h"

#include <QUuid>

#include <algorithm>
#include <cstring>

namespace {

template <typename T>
T readAt(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof(T));
    return value;
}

// The set bits of a word. A build for baseline x86-64 has no popcount instruction, and
// std::popcount there becomes a call into libgcc on every value read; these few operations stay inline.
size_t bitCount(quint64 bits)
{
    bits -= (bits >> 1) & 0x5555555555555555ull;
    bits = (bits & 0x3333333333333333ull) + ((bits >> 2) & 0x3333333333333333ull);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return size_t((bits * 0x0101010101010101ull) >> 56);
}

// The bits of present values at the head of a row, in whole words.
size_t presenceBytes(int count)
{
    return (size_t(count) + 63) / 64 * 8;
}

// Short stored texts repeat across objects (status, type and currency codes): the last text seen
// at each place of a small table is kept per thread and shared, so that reading one allocates and
// decodes nothing. The table is bounded; a text that does not fit it is decoded as usual.
class ShortTextCache
{
public:
    static constexpr qsizetype longest = 24;

    QString text(const char *utf8, qsizetype bytes)
    {
        Entry &entry = m_entries[hashOf(utf8, bytes) & (entryCount - 1)];
        if (entry.bytes == bytes && std::memcmp(entry.utf8, utf8, size_t(bytes)) == 0 && !entry.text.isNull())
            return entry.text;
        entry.text = QString::fromUtf8(utf8, bytes);
        entry.bytes = quint8(bytes);
        std::memcpy(entry.utf8, utf8, size_t(bytes));
        return entry.text;
    }

private:
    static constexpr size_t entryCount = 512;
    struct Entry
    {
        QString text;
        quint8 bytes = 0;
        char utf8[longest];
    };
    // The first and last eight bytes and the length tell the repeated codes apart well enough.
    static quint32 hashOf(const char *data, qsizetype bytes)
    {
        const size_t part = size_t(std::min<qsizetype>(bytes, 8));
        quint64 head = 0;
        quint64 tail = 0;
        std::memcpy(&head, data, part);
        std::memcpy(&tail, data + bytes - qsizetype(part), part);
        const quint64 mixed = head * 0x9E3779B97F4A7C15ull ^ (tail + quint64(bytes)) * 0xC2B2AE3D27D4EB4Full;
        return quint32(mixed >> 32) ^ quint32(mixed);
    }
    Entry m_entries[entryCount];
};

QString decodedText(const char *utf8, qsizetype bytes)
{
    if (bytes == 0 || bytes > ShortTextCache::longest)
        return QString::fromUtf8(utf8, bytes);
    thread_local ShortTextCache cache;
    return cache.text(utf8, bytes);
}

} // namespace

SlotValues::SlotValues(const SlotValues &other)
    : m_set(other.m_set ? std::make_unique<Entries>(*other.m_set) : nullptr), m_count(other.m_count), m_rowSize(other.m_rowSize), m_wideOffsets(other.m_wideOffsets)
{
    if (other.m_row) {
        m_row.reset(new char[other.m_rowSize]);
        std::memcpy(m_row.get(), other.m_row.get(), other.m_rowSize);
    }
}

SlotValues &SlotValues::operator=(const SlotValues &other)
{
    if (this != &other) {
        SlotValues copy(other);
        *this = std::move(copy);
    }
    return *this;
}

void SlotValues::assign(int count)
{
    m_row.reset();
    m_rowSize = 0;
    if (m_set)
        m_set->clear();
    m_count = count;
}

void SlotValues::clear()
{
    assign(0);
    m_set.reset();
}

const QVariant *SlotValues::overridden(int slot) const
{
    // The entries are sorted by distinct slots: one standing at its own slot's place is that slot's.
    const Entries &held = entries();
    if (slot >= 0 && size_t(slot) < held.size() && held[size_t(slot)].first == slot)
        return &held[size_t(slot)].second;
    const auto it = std::lower_bound(held.cbegin(), held.cend(), slot,
                                     [](const std::pair<int, QVariant> &entry, int key) { return entry.first < key; });
    return it != held.cend() && it->first == slot ? &it->second : nullptr;
}

const char *SlotValues::storedPayload(int slot) const
{
    if (!m_row || slot < 0 || slot >= m_count)
        return nullptr;
    const char *row = m_row.get();
    const size_t word = size_t(slot) / 64;
    const quint64 bit = quint64(1) << (size_t(slot) % 64);
    const quint64 bits = readAt<quint64>(row + word * 8);
    if (!(bits & bit))
        return nullptr;
    // The value's place among the present ones: the present slots before it.
    size_t index = bitCount(bits & (bit - 1));
    for (size_t before = 0; before < word; ++before)
        index += bitCount(readAt<quint64>(row + before * 8));
    const char *offsets = row + presenceBytes(m_count);
    const quint32 offset = m_wideOffsets ? readAt<quint32>(offsets + index * 4) : readAt<quint16>(offsets + index * 2);
    return row + offset;
}

QVariant SlotValues::stored(int slot) const
{
    const char *payload = storedPayload(slot);
    if (!payload)
        return {};
    const char *data = payload + 1;
    switch (Tag(*payload)) {
    case Text: {
        const auto bytes = readAt<quint32>(data);
        return decodedText(data + 4, qsizetype(bytes));
    }
    case Number: return readAt<double>(data);
    case DateValue: return QVariant::fromValue(Date(readAt<double>(data)));
    case Int32: return readAt<qint32>(data);
    case Int64: return qlonglong(readAt<qint64>(data));
    case False: return false;
    case True: return true;
    case Uuid: return QVariant::fromValue(QUuid::fromRfc4122(QByteArrayView(data, 16)));
    case Blob: {
        const auto bytes = readAt<quint32>(data);
        return QByteArray(data + 4, qsizetype(bytes));
    }
    case Object: return QVariant::fromValue(readAt<ManagedObject *>(data));
    }
    return {};
}

namespace {

// The tag a value of T is stored under, and its reading from the payload after the tag.
template <typename T> struct StoredForm;
template <> struct StoredForm<QString>
{
    static bool matches(char tag) { return tag == SlotValues::Text; }
    static QString read(const char *data) { return decodedText(data + 4, qsizetype(readAt<quint32>(data))); }
};
template <> struct StoredForm<double>
{
    static bool matches(char tag) { return tag == SlotValues::Number; }
    static double read(const char *data) { return readAt<double>(data); }
};
template <> struct StoredForm<Date>
{
    static bool matches(char tag) { return tag == SlotValues::DateValue; }
    static Date read(const char *data) { return Date(readAt<double>(data)); }
};
template <> struct StoredForm<int>
{
    static bool matches(char tag) { return tag == SlotValues::Int32; }
    static int read(const char *data) { return readAt<qint32>(data); }
};
template <> struct StoredForm<qlonglong>
{
    static bool matches(char tag) { return tag == SlotValues::Int64; }
    static qlonglong read(const char *data) { return readAt<qint64>(data); }
};
template <> struct StoredForm<bool>
{
    static bool matches(char tag) { return tag == SlotValues::False || tag == SlotValues::True; }
    static bool read(const char *data) { return data[-1] == SlotValues::True; }
};
template <> struct StoredForm<QUuid>
{
    static bool matches(char tag) { return tag == SlotValues::Uuid; }
    static QUuid read(const char *data) { return QUuid::fromRfc4122(QByteArrayView(data, 16)); }
};
template <> struct StoredForm<QByteArray>
{
    static bool matches(char tag) { return tag == SlotValues::Blob; }
    static QByteArray read(const char *data) { return QByteArray(data + 4, qsizetype(readAt<quint32>(data))); }
};

} // namespace

template <typename T>
std::optional<T> SlotValues::typed(int slot) const
{
    if (const QVariant *value = overridden(slot))
        return value->isValid() ? std::optional<T>(value->value<T>()) : std::nullopt;
    const char *payload = storedPayload(slot);
    if (!payload)
        return std::nullopt;
    if (StoredForm<T>::matches(*payload))
        return StoredForm<T>::read(payload + 1);
    // Stored in another form: converted as the QVariant would be.
    const QVariant value = stored(slot);
    return value.isValid() ? std::optional<T>(value.value<T>()) : std::nullopt;
}

template std::optional<QString> SlotValues::typed<QString>(int) const;
template std::optional<double> SlotValues::typed<double>(int) const;
template std::optional<Date> SlotValues::typed<Date>(int) const;
template std::optional<int> SlotValues::typed<int>(int) const;
template std::optional<qlonglong> SlotValues::typed<qlonglong>(int) const;
template std::optional<bool> SlotValues::typed<bool>(int) const;
template std::optional<QUuid> SlotValues::typed<QUuid>(int) const;
template std::optional<QByteArray> SlotValues::typed<QByteArray>(int) const;

bool SlotValues::textEquals(int slot, QStringView text) const
{
    if (const QVariant *value = overridden(slot))
        return value->isValid() && value->value<QString>() == text;
    const char *payload = storedPayload(slot);
    if (!payload)
        return false;
    if (*payload != Text) {
        const std::optional<QString> stored = typed<QString>(slot);
        return stored && *stored == text;
    }
    const auto bytes = qsizetype(readAt<quint32>(payload + 1));
    const char *utf8 = payload + 5;
    // Plain ASCII compares unit by unit; anything else is decoded first.
    for (qsizetype i = 0; i < bytes; ++i) {
        if (static_cast<unsigned char>(utf8[i]) >= 0x80)
            return QString::fromUtf8(utf8, bytes) == text;
    }
    if (bytes != text.size())
        return false;
    for (qsizetype i = 0; i < bytes; ++i) {
        if (char16_t(utf8[i]) != text[i].unicode())
            return false;
    }
    return true;
}

QVariant SlotValues::get(int slot) const
{
    if (const QVariant *value = overridden(slot))
        return *value;
    return stored(slot);
}

ManagedObject *SlotValues::object(int slot) const
{
    if (const QVariant *value = overridden(slot))
        return value->value<ManagedObject *>();
    const char *payload = storedPayload(slot);
    return payload && *payload == Object ? readAt<ManagedObject *>(payload + 1) : nullptr;
}

void SlotValues::set(int slot, const QVariant &value)
{
    // An object without a stored row reads every value from here, and an absent entry reads as no
    // value: such an object gets an entry for each slot at once, found at its own place afterwards
    // instead of being inserted value by value.
    Entries &changed = entriesToChange();
    if (!m_row && changed.empty() && slot >= 0 && slot < m_count) {
        changed.resize(size_t(m_count));
        for (int each = 0; each < m_count; ++each)
            changed[size_t(each)].first = each;
    }
    if (slot >= 0 && size_t(slot) < changed.size() && changed[size_t(slot)].first == slot) {
        changed[size_t(slot)].second = value;
        return;
    }
    const auto it = std::lower_bound(changed.begin(), changed.end(), slot,
                                     [](const std::pair<int, QVariant> &entry, int key) { return entry.first < key; });
    if (it != changed.end() && it->first == slot)
        it->second = value;
    else
        changed.insert(it, {slot, value});
}

// ---- Building a row -----------------------------------------------------------------------------

SlotValues::RowBuilder::RowBuilder(int count) : m_count(count), m_offsets(size_t(count), 0)
{
    grow(1024);
}

void SlotValues::RowBuilder::grow(size_t needed)
{
    const size_t capacity = std::max(needed, m_capacity * 2);
    std::unique_ptr<char[]> larger(new char[capacity]);
    if (m_size)
        std::memcpy(larger.get(), m_payload.get(), m_size);
    m_payload = std::move(larger);
    m_capacity = capacity;
}

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The 16 bytes of an UUID written as stored, 8-4-4-4-12 hexadecimal digits; false for any other text.
bool parseCanonicalUuid(const char *text, int bytes, unsigned char (&out)[16])
{
    if (bytes != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return false;
    int at = 0;
    for (unsigned char &byte : out) {
        if (text[at] == '-')
            ++at;
        const int high = hexDigit(text[at]);
        const int low = hexDigit(text[at + 1]);
        if (high < 0 || low < 0)
            return false;
        byte = static_cast<unsigned char>(high << 4 | low);
        at += 2;
    }
    return true;
}

} // namespace

void SlotValues::RowBuilder::uuid(int slot, const char *text, int bytes)
{
    unsigned char parsed[16];
    if (!parseCanonicalUuid(text, bytes, parsed)) {
        // Braces or other spellings: read as QUuid reads them.
        const QByteArray other = QUuid::fromString(QLatin1StringView(text, bytes)).toRfc4122();
        std::memcpy(parsed, other.constData(), sizeof(parsed));
    }
    // The nil UUID is what QUuid makes of an unreadable text: absent either way.
    if (std::all_of(std::begin(parsed), std::end(parsed), [](unsigned char byte) { return byte == 0; }))
        return;
    std::memcpy(begin(slot, Uuid, sizeof(parsed)), parsed, sizeof(parsed));
}

void SlotValues::RowBuilder::finish(SlotValues &values)
{
    values.m_set.reset();
    values.m_count = m_count;
    // Only present values have an offset: most slots of a row are empty.
    const size_t presence = presenceBytes(m_count);
    const size_t present = size_t(std::count_if(m_offsets.cbegin(), m_offsets.cend(), [](quint32 offset) { return offset != 0; }));
    // Narrow offsets while the row is small enough for them, as nearly every row is.
    const bool wide = presence + present * 2 + m_size >= 0xffff;
    const size_t tableSize = presence + present * (wide ? 4 : 2);
    const size_t size = tableSize + m_size;
    values.m_wideOffsets = wide;
    values.m_rowSize = quint32(size);
    values.m_row.reset(new char[size]);
    char *row = values.m_row.get();
    std::memset(row, 0, presence);
    size_t index = 0;
    for (int slot = 0; slot < m_count; ++slot) {
        if (!m_offsets[size_t(slot)])
            continue;
        char *word = row + size_t(slot) / 64 * 8;
        const quint64 bits = readAt<quint64>(word) | quint64(1) << (size_t(slot) % 64);
        std::memcpy(word, &bits, sizeof(bits));
        const quint32 offset = m_offsets[size_t(slot)] - 1 + quint32(tableSize);
        if (wide) {
            std::memcpy(row + presence + index * 4, &offset, 4);
        } else {
            const auto narrow = quint16(offset);
            std::memcpy(row + presence + index * 2, &narrow, 2);
        }
        ++index;
    }
    std::memcpy(row + tableSize, m_payload.get(), m_size);
    // Ready for the next row of the same size, with the buffers kept.
    std::fill(m_offsets.begin(), m_offsets.end(), 0);
    m_size = 0;
}
