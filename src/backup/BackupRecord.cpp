// Reading the records of an entity file.
#include "backup/BackupRecord.h"

#include "backup/BackupRecordReader.h"

#include <QHash>
#include <QSet>

#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Attribute and relationship names are few and repeat in every record: each record shares one
// copy of a name instead of holding its own.
QString sharedName(const QString& name)
{
    thread_local QSet<QString> names;
    const auto known = names.constFind(name);
    if (known != names.cend())
        return *known;
    // A file cannot make the table grow without bound: past a few thousand names each keeps its own.
    if (names.size() < 4096)
        names.insert(name);
    return name;
}

// The same for a name of plain ASCII, looked up by its bytes.
QString sharedName(QByteArrayView ascii)
{
    thread_local QHash<QByteArray, QString> names;
    const auto known = names.constFind(QByteArray::fromRawData(ascii.data(), ascii.size()));
    if (known != names.cend())
        return *known;
    const QString decoded = QString::fromLatin1(ascii.data(), ascii.size());
    if (names.size() < 4096)
        names.insert(ascii.toByteArray(), decoded);
    return decoded;
}

// A reader of one record's JSON straight into its values: what QJsonDocument accepts it accepts,
// with the same values, and everything else it refuses. Like QJsonDocument it takes control
// characters inside texts and numbers without digits on one side of their point, strings keep
// lone surrogates written as escapes, and a name given twice keeps its last value.
// Nesting is bounded by the record splitter before any record gets here.
class RecordParser
{
public:
    RecordParser(QByteArrayView json, const std::function<bool(const QString&)>& keep)
        : m_p(json.data())
        , m_end(json.data() + json.size())
        , m_keep(keep)
    {
    }

    std::optional<BackupRecord> record(qsizetype* valueCount)
    {
        m_nameOrdinal = 0;
        skipSpace();
        if (!take('{'))
            return std::nullopt;
        bool haveID = false;
        bool haveAttributes = false;
        bool haveRelationships = false;
        BackupRecord record;
        qsizetype values = 0;
        // A member of the wrong kind is refused only when no later member of its name replaces it.
        const auto wrongKind = [this](bool& have) {
            have = false;
            return skipValue(1);
        };
        if (!members([&](const QString& key) {
                if (key == QLatin1String("id")) {
                    if (m_p >= m_end || *m_p != '"')
                        return wrongKind(haveID);
                    std::optional<QString> text = string();
                    if (!text)
                        return false;
                    record.id = std::move(*text);
                    haveID = true;
                    return true;
                }
                if (key == QLatin1String("attributes")) {
                    record.attributes.clear();
                    m_wrongAttributes.clear();
                    values = 0;
                    if (m_p >= m_end || *m_p != '{')
                        return wrongKind(haveAttributes);
                    haveAttributes = true;
                    return attributes(record, values);
                }
                if (key == QLatin1String("relationships")) {
                    record.relationships.clear();
                    m_wrongRelationships.clear();
                    if (m_p >= m_end || *m_p != '{')
                        return wrongKind(haveRelationships);
                    haveRelationships = true;
                    return relationships(record);
                }
                return skipValue(1);
            }))
            return std::nullopt;
        skipSpace();
        if (m_p != m_end || !haveID || !haveAttributes || !haveRelationships || !m_wrongAttributes.isEmpty()
            || !m_wrongRelationships.isEmpty())
            return std::nullopt;
        if (valueCount)
            *valueCount = values + record.relationships.size();
        return record;
    }

private:
    void skipSpace()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    bool take(char c)
    {
        if (m_p < m_end && *m_p == c) {
            ++m_p;
            return true;
        }
        return false;
    }

    bool literal(const char* word)
    {
        const qsizetype length = qsizetype(std::strlen(word));
        if (m_end - m_p < length || std::memcmp(m_p, word, size_t(length)) != 0)
            return false;
        m_p += length;
        return true;
    }

    // The members of an object whose "{" was read; `member` reads each value after its name.
    template <typename Member>
    bool members(const Member& member)
    {
        skipSpace();
        if (take('}'))
            return true;
        for (;;) {
            skipSpace();
            std::optional<QString> key = name();
            if (!key)
                return false;
            skipSpace();
            if (!take(':'))
                return false;
            skipSpace();
            if (!member(*key))
                return false;
            skipSpace();
            if (take('}'))
                return true;
            if (!take(','))
                return false;
        }
    }

    enum class Read : quint8 { value, wrongKind, malformed };

    bool attributes(BackupRecord& record, qsizetype& values)
    {
        ++m_p;
        return members([&](const QString& key) {
            ++values;
            const bool kept = !m_keep || m_keep(key);
            BackupValue read;
            switch (value(kept, read)) {
            case Read::malformed: return false;
            case Read::wrongKind:
                m_wrongAttributes.insert(key);
                record.attributes.remove(key);
                return true;
            case Read::value: break;
            }
            if (!m_wrongAttributes.isEmpty())
                m_wrongAttributes.remove(key);
            // The names come in their order: each goes after the last, without a search.
            if (kept)
                record.attributes.insert(record.attributes.cend(), key, read);
            return true;
        });
    }

    bool relationships(BackupRecord& record)
    {
        ++m_p;
        return members([&](const QString& key) {
            if (m_p >= m_end || *m_p != '"') {
                m_wrongRelationships.insert(key);
                record.relationships.remove(key);
                return skipValue(2);
            }
            std::optional<QString> target = string();
            if (!target)
                return false;
            if (!m_wrongRelationships.isEmpty())
                m_wrongRelationships.remove(key);
            record.relationships.insert(record.relationships.cend(), key, *target);
            return true;
        });
    }

    // An attribute's value in the six forms of the archive; one that is not kept is only checked.
    Read value(bool kept, BackupValue& read)
    {
        if (m_p >= m_end)
            return Read::malformed;
        switch (*m_p) {
        case '"': {
            if (!kept)
                return skipString() ? Read::value : Read::malformed;
            std::optional<QString> text = string();
            if (!text)
                return Read::malformed;
            read = BackupValue::ofString(std::move(*text));
            return Read::value;
        }
        case 't':
            read = BackupValue::ofBoolean(true);
            return literal("true") ? Read::value : Read::malformed;
        case 'f':
            read = BackupValue::ofBoolean(false);
            return literal("false") ? Read::value : Read::malformed;
        case 'n': return literal("null") ? Read::wrongKind : Read::malformed;
        case '[': return skipValue(2) ? Read::wrongKind : Read::malformed;
        case '{': return fileOrBytes(kept, read);
        default: {
            std::optional<BackupValue> number = this->number();
            if (!number)
                return Read::malformed;
            read = std::move(*number);
            return Read::value;
        }
        }
    }

    // {"file": text} or {"base64": text}, other members ignored; a "file" text wins.
    Read fileOrBytes(bool kept, BackupValue& read)
    {
        ++m_p;
        std::optional<QString> file;
        std::optional<QString> base64;
        if (!members([&](const QString& key) {
                const bool isFile = key == QLatin1String("file");
                if (!isFile && key != QLatin1String("base64"))
                    return skipValue(3);
                std::optional<QString>& target = isFile ? file : base64;
                if (m_p < m_end && *m_p == '"') {
                    target = string();
                    return target.has_value();
                }
                target.reset();
                return skipValue(3);
            }))
            return Read::malformed;
        if (file) {
            read = BackupValue::ofFile(std::move(*file));
            return Read::value;
        }
        if (!base64)
            return Read::wrongKind;
        // A value left out is decoded all the same: damaged base64 refuses the record already when
        // the archive is first read, not only when it is restored.
        auto decoded = QByteArray::fromBase64Encoding(base64->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return Read::wrongKind;
        read = BackupValue::ofBytes(kept ? std::move(*decoded) : QByteArray());
        return Read::value;
    }

    // A number as Qt's JSON reader takes it (digits may be left out before or after the point, not
    // both), and as the archive's values take it: an integral one within 64 bits is an integer.
    std::optional<BackupValue> number()
    {
        const char* start = m_p;
        take('-');
        const char* whole = m_p;
        if (m_p < m_end && *m_p == '0')
            ++m_p;
        else
            digits();
        const bool hasWhole = m_p > whole;
        bool integral = true;
        bool hasFraction = false;
        if (take('.')) {
            integral = false;
            hasFraction = digits();
        }
        if (!hasWhole && !hasFraction)
            return std::nullopt;
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            integral = false;
            ++m_p;
            if (!take('+'))
                take('-');
            if (!digits())
                return std::nullopt;
        }
        if (integral) {
            qint64 integer = 0;
            const auto [end, error] = std::from_chars(start, m_p, integer);
            if (error == std::errc() && end == m_p)
                return BackupValue::ofInteger(integer);
        }
        double real = 0;
        const auto [end, error] = std::from_chars(start, m_p, real);
        if (error != std::errc() || end != m_p || !std::isfinite(real))
            return std::nullopt;
        // -2^63 up to, not including, 2^63.
        if (std::trunc(real) == real && real >= -9223372036854775808.0 && real < 9223372036854775808.0)
            return BackupValue::ofInteger(qint64(real));
        return BackupValue::ofReal(real);
    }

    bool digits()
    {
        const char* start = m_p;
        while (m_p < m_end && *m_p >= '0' && *m_p <= '9')
            ++m_p;
        return m_p > start;
    }

    // A value that is only checked: `depth` objects and arrays around it already.
    bool skipValue(int depth)
    {
        if (m_p >= m_end || depth > BackupRecordReader::depthLimit)
            return false;
        switch (*m_p) {
        case '"': return skipString();
        case 't': return literal("true");
        case 'f': return literal("false");
        case 'n': return literal("null");
        case '{':
            ++m_p;
            return members([&](const QString&) { return skipValue(depth + 1); });
        case '[': {
            ++m_p;
            skipSpace();
            if (take(']'))
                return true;
            for (;;) {
                skipSpace();
                if (!skipValue(depth + 1))
                    return false;
                skipSpace();
                if (take(']'))
                    return true;
                if (!take(','))
                    return false;
            }
        }
        default: return number().has_value();
        }
    }

    bool skipString() { return readString(nullptr); }

    // A member's name, shared with the records before; one of plain ASCII is looked up by its bytes
    // before it is decoded. The records of a file name their members in the same order: the name
    // the last record had at the same place is tried first.
    std::optional<QString> name()
    {
        if (m_p < m_end && *m_p == '"') {
            const char* start = m_p + 1;
            const char* q = start;
            while (q < m_end && *q != '"' && *q != '\\' && quint8(*q) < 0x80)
                ++q;
            if (q < m_end && *q == '"') {
                m_p = q + 1;
                const QByteArrayView bytes(start, q - start);
                thread_local std::vector<std::pair<QByteArray, QString>> byPlace;
                const size_t place = m_nameOrdinal++;
                if (place < byPlace.size() && byPlace[place].first.size() == bytes.size()
                    && std::memcmp(byPlace[place].first.constData(), bytes.data(), size_t(bytes.size())) == 0)
                    return byPlace[place].second;
                QString shared = sharedName(bytes);
                // As many places and as long names as a genuine record has, and a few more: what a
                // file leaves here stays small.
                if (place < 512 && bytes.size() <= 64) {
                    if (place >= byPlace.size())
                        byPlace.resize(place + 1);
                    byPlace[place] = { bytes.toByteArray(), shared };
                }
                return shared;
            }
        }
        std::optional<QString> text = string();
        if (!text)
            return std::nullopt;
        return sharedName(*text);
    }

    // A string, from its quote on.
    std::optional<QString> string()
    {
        QString text;
        if (!readString(&text))
            return std::nullopt;
        return text;
    }

    // Reads a string into `text`, or only checks it without one.
    bool readString(QString* text)
    {
        if (!take('"'))
            return false;
        // Plain ASCII up to the closing quote is the common case.
        const char* q = m_p;
        while (q < m_end && *q != '"' && *q != '\\' && quint8(*q) < 0x80)
            ++q;
        if (q < m_end && *q == '"') {
            if (text)
                *text = QString::fromLatin1(m_p, q - m_p);
            m_p = q + 1;
            return true;
        }
        QString scratch;
        QString& out = text ? *text : scratch;
        if (text) {
            out.reserve(q - m_p + 16);
            out.append(QLatin1String(m_p, q - m_p));
        }
        m_p = q;
        while (m_p < m_end) {
            const quint8 c = quint8(*m_p);
            if (c == '"') {
                ++m_p;
                return true;
            }
            if (c == '\\') {
                if (!escape(out))
                    return false;
                continue;
            }
            if (c < 0x80) {
                if (text)
                    out.append(QChar(c));
                ++m_p;
                continue;
            }
            if (!utf8(out))
                return false;
        }
        return false;
    }

    bool escape(QString& text)
    {
        ++m_p;
        if (m_p >= m_end)
            return false;
        const char c = *m_p++;
        switch (c) {
        case '"': text.append(u'"'); return true;
        case '\\': text.append(u'\\'); return true;
        case '/': text.append(u'/'); return true;
        case 'b': text.append(u'\b'); return true;
        case 'f': text.append(u'\f'); return true;
        case 'n': text.append(u'\n'); return true;
        case 'r': text.append(u'\r'); return true;
        case 't': text.append(u'\t'); return true;
        case 'u': {
            if (m_end - m_p < 4)
                return false;
            char16_t unit = 0;
            for (int i = 0; i < 4; ++i) {
                const char h = *m_p++;
                unit = char16_t(unit << 4);
                if (h >= '0' && h <= '9')
                    unit |= char16_t(h - '0');
                else if (h >= 'a' && h <= 'f')
                    unit |= char16_t(h - 'a' + 10);
                else if (h >= 'A' && h <= 'F')
                    unit |= char16_t(h - 'A' + 10);
                else
                    return false;
            }
            // Each escape is one UTF-16 unit: a pair arrives as two escapes, a lone half stays as it is.
            text.append(QChar(unit));
            return true;
        }
        default:
            // Another character of ASCII stands for itself, as QJsonDocument reads it.
            if (quint8(c) >= 0x80)
                return false;
            text.append(QChar(char16_t(c)));
            return true;
        }
    }

    // One character of two to four bytes, checked: no overlong forms, no surrogates, none past U+10FFFF.
    bool utf8(QString& text)
    {
        const quint8 lead = quint8(*m_p);
        int length = 0;
        char32_t point = 0;
        char32_t least = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            point = lead & 0x1F;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            point = lead & 0x0F;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            point = lead & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (m_end - m_p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            const quint8 next = quint8(m_p[i]);
            if ((next & 0xC0) != 0x80)
                return false;
            point = (point << 6) | (next & 0x3F);
        }
        if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
            return false;
        m_p += length;
        if (point >= 0x10000) {
            text.append(QChar(QChar::highSurrogate(point)));
            text.append(QChar(QChar::lowSurrogate(point)));
        } else {
            text.append(QChar(char16_t(point)));
        }
        return true;
    }

    const char* m_p;
    const char* const m_end;
    // How many names this record has read.
    size_t m_nameOrdinal = 0;
    const std::function<bool(const QString&)>& m_keep;
    // Names whose last value so far is of a kind a record cannot hold.
    QSet<QString> m_wrongAttributes;
    QSet<QString> m_wrongRelationships;
};

} // namespace

std::optional<BackupRecord> BackupRecord::fromJson(QByteArrayView json)
{
    return fromJson(json, {}, nullptr);
}

std::optional<BackupRecord> BackupRecord::fromJson(QByteArrayView json, const std::function<bool(const QString&)>& keep,
    qsizetype* valueCount)
{
    return RecordParser(json, keep).record(valueCount);
}

std::optional<QList<BackupRecord>> BackupRecord::listFromJson(const QByteArray& json)
{
    QList<BackupRecord> records;
    BackupRecordReader reader([&records](BackupRecord&& record, qint64) -> Status {
        records.append(std::move(record));
        return {};
    });
    if (!reader.feed(json).ok() || !reader.finish().ok())
        return std::nullopt;
    return records;
}
