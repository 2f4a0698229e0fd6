// The values of one object's slots: the row read from the store packed into one block, and the
// values set in memory since then beside it.
#pragma once

#include <QByteArray>
#include <QVariant>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ManagedObject;

class SlotValues
{
public:
    // The form of a stored value in the packed row.
    enum Tag : char {
        Text = 1,
        Number,
        DateValue,
        Int32,
        Int64,
        False,
        True,
        Uuid,
        Blob,
        Object,
    };

    SlotValues() = default;
    SlotValues(const SlotValues &other);
    SlotValues &operator=(const SlotValues &other);
    SlotValues(SlotValues &&) noexcept = default;
    SlotValues &operator=(SlotValues &&) noexcept = default;

    // `count` slots, every value absent.
    void assign(int count);
    // No slots at all: the values are not loaded.
    void clear();
    bool empty() const { return m_count == 0; }
    int size() const { return m_count; }

    // The value of a slot: the one set in memory, else the stored one; absent as an invalid QVariant.
    QVariant get(int slot) const;
    void set(int slot, const QVariant &value);
    // The value set in memory for a slot, read in place without a copy; null while the slot holds
    // the stored value.
    const QVariant *inMemory(int slot) const { return overridden(slot); }
    // The target of a to-one slot, without building a QVariant.
    ManagedObject *object(int slot) const;
    // The value of a slot as T (QString, Date, QUuid, QByteArray, bool, int, qlonglong or double),
    // read from the row without building a QVariant when it is stored in that form; none when absent.
    template <typename T>
    std::optional<T> typed(int slot) const;
    // Whether the slot holds exactly this text, compared in the row without building a QString.
    bool textEquals(int slot, QStringView text) const;

    // Builds the packed row of stored values, slot by slot in ascending order; slots not given are
    // absent. Replaces every value of the object.
    // A row is built value after value, dozens per row: the values are written in place into one
    // buffer that is kept from row to row.
    class RowBuilder
    {
    public:
        explicit RowBuilder(int count);
        void text(int slot, const char *utf8, int bytes) { sized(slot, Text, utf8, bytes); }
        void number(int slot, double value) { fixed(slot, Number, value); }
        void date(int slot, double secondsSinceReference) { fixed(slot, DateValue, secondsSinceReference); }
        void integer32(int slot, int value) { fixed(slot, Int32, qint32(value)); }
        void integer64(int slot, qint64 value) { fixed(slot, Int64, value); }
        void boolean(int slot, bool value) { begin(slot, value ? True : False, 0); }
        // An UUID from its text; an unreadable text stays absent.
        void uuid(int slot, const char *text, int bytes);
        void blob(int slot, const void *data, int bytes) { sized(slot, Blob, data, bytes); }
        void object(int slot, ManagedObject *target)
        {
            if (target)
                fixed(slot, Object, target);
        }
        void finish(SlotValues &values);

    private:
        // Places the tag of a slot's value with room for `bytes` more; returns where they go.
        char *begin(int slot, char tag, size_t bytes)
        {
            if (m_size + 1 + bytes > m_capacity)
                grow(m_size + 1 + bytes);
            // Offsets count from the start of the payload here; finish() moves them past the offset table.
            m_offsets[size_t(slot)] = quint32(m_size) + 1;
            char *at = m_payload.get() + m_size;
            *at = tag;
            m_size += 1 + bytes;
            return at + 1;
        }
        template <typename T>
        void fixed(int slot, char tag, const T &value)
        {
            std::memcpy(begin(slot, tag, sizeof(T)), &value, sizeof(T));
        }
        void sized(int slot, char tag, const void *data, int bytes)
        {
            const auto length = quint32(bytes);
            char *at = begin(slot, tag, sizeof(length) + length);
            std::memcpy(at, &length, sizeof(length));
            if (length)
                std::memcpy(at + sizeof(length), data, length);
        }
        void grow(size_t needed);
        int m_count;
        std::vector<quint32> m_offsets;
        std::unique_ptr<char[]> m_payload;
        size_t m_size = 0;
        size_t m_capacity = 0;
    };

private:
    const char *storedPayload(int slot) const;
    QVariant stored(int slot) const;
    const QVariant *overridden(int slot) const;

    // The packed row: a bit per slot for a present value, the offsets of the present values (16 or
    // 32 bits each) in the order of their slots, and their tagged payloads.
    std::unique_ptr<char[]> m_row;
    // Values set in memory since the row was read, by slot, sorted; none at all for most objects,
    // which then pay a pointer for it, not an empty list.
    using Entries = std::vector<std::pair<int, QVariant>>;
    std::unique_ptr<Entries> m_set;
    const Entries &entries() const
    {
        static const Entries none;
        return m_set ? *m_set : none;
    }
    Entries &entriesToChange()
    {
        if (!m_set)
            m_set = std::make_unique<Entries>();
        return *m_set;
    }
    int m_count = 0;
    quint32 m_rowSize = 0;
    bool m_wideOffsets = false;
};
