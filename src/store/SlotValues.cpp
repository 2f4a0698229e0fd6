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

template <typename T>
void appendRaw(QByteArray &payload, const T &value)
{
    payload.append(reinterpret_cast<const char *>(&value), qsizetype(sizeof(T)));
}

} // namespace

SlotValues::SlotValues(const SlotValues &other)
    : m_set(other.m_set), m_count(other.m_count), m_rowSize(other.m_rowSize), m_wideOffsets(other.m_wideOffsets)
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
    m_set.clear();
    m_count = count;
}

void SlotValues::clear()
{
    assign(0);
    m_set.shrink_to_fit();
}

const QVariant *SlotValues::overridden(int slot) const
{
    const auto it = std::lower_bound(m_set.cbegin(), m_set.cend(), slot,
                                     [](const std::pair<int, QVariant> &entry, int key) { return entry.first < key; });
    return it != m_set.cend() && it->first == slot ? &it->second : nullptr;
}

const char *SlotValues::storedPayload(int slot) const
{
    if (!m_row || slot < 0 || slot >= m_count)
        return nullptr;
    const quint32 offset = m_wideOffsets ? readAt<quint32>(m_row.get() + size_t(slot) * 4)
                                         : readAt<quint16>(m_row.get() + size_t(slot) * 2);
    return offset ? m_row.get() + offset : nullptr;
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
        return QString::fromUtf8(data + 4, qsizetype(bytes));
    }
    case Number: return readAt<double>(data);
    case DateValue: return QVariant::fromValue(Date(readAt<double>(data)));
    case Int32: return readAt<qint32>(data);
    case Int64: return qlonglong(readAt<qint64>(data));
    case False: return false;
    case True: return true;
    case Uuid: {
        QByteArray rfc(data, 16);
        return QVariant::fromValue(QUuid::fromRfc4122(rfc));
    }
    case Blob: {
        const auto bytes = readAt<quint32>(data);
        return QByteArray(data + 4, qsizetype(bytes));
    }
    case Object: return QVariant::fromValue(readAt<ManagedObject *>(data));
    }
    return {};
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
    const auto it = std::lower_bound(m_set.begin(), m_set.end(), slot,
                                     [](const std::pair<int, QVariant> &entry, int key) { return entry.first < key; });
    if (it != m_set.end() && it->first == slot)
        it->second = value;
    else
        m_set.insert(it, {slot, value});
}

// ---- Building a row -----------------------------------------------------------------------------

SlotValues::RowBuilder::RowBuilder(int count) : m_count(count), m_offsets(size_t(count), 0)
{
    m_payload.reserve(1024);
}

void SlotValues::RowBuilder::begin(int slot, char tag)
{
    // Offsets count from the start of the payload here; finish() moves them past the offset table.
    m_offsets[size_t(slot)] = quint32(m_payload.size()) + 1;
    m_payload.append(tag);
}

void SlotValues::RowBuilder::text(int slot, const char *utf8, int bytes)
{
    begin(slot, Text);
    appendRaw(m_payload, quint32(bytes));
    m_payload.append(utf8, bytes);
}

void SlotValues::RowBuilder::number(int slot, double value)
{
    begin(slot, Number);
    appendRaw(m_payload, value);
}

void SlotValues::RowBuilder::date(int slot, double secondsSinceReference)
{
    begin(slot, DateValue);
    appendRaw(m_payload, secondsSinceReference);
}

void SlotValues::RowBuilder::integer32(int slot, int value)
{
    begin(slot, Int32);
    appendRaw(m_payload, qint32(value));
}

void SlotValues::RowBuilder::integer64(int slot, qint64 value)
{
    begin(slot, Int64);
    appendRaw(m_payload, value);
}

void SlotValues::RowBuilder::boolean(int slot, bool value)
{
    begin(slot, value ? True : False);
}

void SlotValues::RowBuilder::uuid(int slot, const char *text, int bytes)
{
    const QUuid parsed = QUuid::fromString(QLatin1StringView(text, bytes));
    if (parsed.isNull())
        return;
    begin(slot, Uuid);
    m_payload.append(parsed.toRfc4122());
}

void SlotValues::RowBuilder::blob(int slot, const void *data, int bytes)
{
    begin(slot, Blob);
    appendRaw(m_payload, quint32(bytes));
    m_payload.append(static_cast<const char *>(data), bytes);
}

void SlotValues::RowBuilder::object(int slot, ManagedObject *target)
{
    if (!target)
        return;
    begin(slot, Object);
    appendRaw(m_payload, target);
}

void SlotValues::RowBuilder::finish(SlotValues &values)
{
    values.m_set.clear();
    values.m_count = m_count;
    // Narrow offsets while the row is small enough for them, as nearly every row is.
    const bool wide = size_t(m_count) * 2 + size_t(m_payload.size()) >= 0xffff;
    const size_t tableSize = size_t(m_count) * (wide ? 4 : 2);
    const size_t size = tableSize + size_t(m_payload.size());
    values.m_wideOffsets = wide;
    values.m_rowSize = quint32(size);
    values.m_row.reset(new char[size]);
    char *row = values.m_row.get();
    for (int slot = 0; slot < m_count; ++slot) {
        const quint32 offset = m_offsets[size_t(slot)] ? m_offsets[size_t(slot)] - 1 + quint32(tableSize) : 0;
        if (wide) {
            std::memcpy(row + size_t(slot) * 4, &offset, 4);
        } else {
            const auto narrow = quint16(offset);
            std::memcpy(row + size_t(slot) * 2, &narrow, 2);
        }
    }
    std::memcpy(row + tableSize, m_payload.constData(), size_t(m_payload.size()));
    // Ready for the next row of the same size, with the buffers kept.
    std::fill(m_offsets.begin(), m_offsets.end(), 0);
    m_payload.resize(0);
}
