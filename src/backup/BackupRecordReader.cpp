// Splitting an entity file into its records as it streams in.
#include "backup/BackupRecordReader.h"

#include "backup/BackupError.h"

#include <cstring>

namespace {

// These four are the only whitespace JSON allows between tokens, whatever the locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// The first quote or backslash from `q` on, or `end`: eight bytes at a time while none of them is
// one, the rest byte by byte.
const char* stringStop(const char* q, const char* end)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    constexpr quint64 quotes = ones * quint64('"');
    constexpr quint64 backslashes = ones * quint64('\\');
    while (end - q >= 8) {
        quint64 word;
        std::memcpy(&word, q, sizeof word);
        // A matching byte becomes zero, and the test below finds zero bytes: 0x00 - 0x01 gives
        // 0xFF, whose high bit passes the mask, while 'a' (0x61 ^ 0x22 = 0x43) gives 0x42 & 0xBC =
        // 0x00. A borrow can only arise from a true match, so the answer for the whole word is
        // exact; the byte loop then finds the place.
        const quint64 quote = word ^ quotes;
        const quint64 backslash = word ^ backslashes;
        if ((((quote - ones) & ~quote) | ((backslash - ones) & ~backslash)) & highs)
            break;
        q += 8;
    }
    while (q < end && *q != '"' && *q != '\\')
        ++q;
    return q;
}

} // namespace

BackupRecordReader::BackupRecordReader(Take take)
    : m_take(std::move(take))
{
}

BackupRecordReader::BackupRecordReader(Count count)
    : m_count(std::move(count))
{
}

// Makes the failure permanent: feed and finish return the stored error from now on, and the
// partial record's memory is released.
Status BackupRecordReader::fail(const Error& error)
{
    m_state = State::failed;
    m_failure = error;
    m_record = QByteArray();
    return error;
}

Status BackupRecordReader::malformed(const char* reason)
{
    return fail(BackupError::damaged(Error(QString::fromLatin1(BackupError::domain), 0, QString::fromLatin1(reason))));
}

// Hands over the record that feed has just closed. Counting mode passes on the size alone, since
// m_record was never filled; otherwise the text is decoded and given to m_take. Both paths reset
// m_recordSize first, so the limit applies to each record afresh.
Status BackupRecordReader::recordEnded()
{
    if (m_count) {
        const qint64 size = m_recordSize;
        m_recordSize = 0;
        if (Status counted = m_count(size); !counted.ok())
            return fail(counted.error());
        m_state = State::afterRecord;
        return {};
    }
    std::optional<BackupRecord> record = BackupRecord::fromJson(m_record, m_keep, &m_valueCount);
    if (!record)
        return malformed("malformed record");
    const qint64 size = m_record.size();
    // The buffer keeps its capacity for the next record.
    m_record.resize(0);
    m_recordSize = 0;
    if (Status taken = m_take(std::move(*record), size); !taken.ok())
        return fail(taken.error());
    m_state = State::afterRecord;
    return {};
}

// A state machine that keeps its position in members, so a chunk may end anywhere, even between a
// backslash and the character it escapes. The callbacks run inside this call, once for each record
// that closes in these bytes.
Status BackupRecordReader::feed(QByteArrayView bytes)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        switch (m_state) {
        case State::failed: return m_failure;
        case State::beforeArray:
            if (*p == '[')
                m_state = State::beforeFirst;
            else if (!isSpace(*p))
                return malformed("no array");
            ++p;
            break;
        case State::beforeFirst:
        case State::beforeRecord:
            // The brace is not consumed: inRecord reads it again, which raises the depth from 0 to
            // 1 and makes it part of the record's text.
            if (*p == '{') {
                m_state = State::inRecord;
                m_depth = 0;
                m_inString = false;
                m_escaped = false;
            } else if (*p == ']' && m_state == State::beforeFirst) {
                // Only an empty array may close here; after a comma the state is beforeRecord, so
                // "[{},]" fails.
                m_state = State::done;
                ++p;
            } else if (isSpace(*p)) {
                ++p;
            } else {
                return malformed("no record");
            }
            break;
        case State::inRecord: {
            // Up to the end of the record or of these bytes, whichever comes first; the state is
            // kept in locals on the way, where the compiler holds it in registers.
            const char* q = p;
            bool inString = m_inString;
            bool escaped = m_escaped;
            int depth = m_depth;
            bool ended = false;
            bool tooDeep = false;
            while (q < end) {
                if (inString) {
                    if (escaped) {
                        escaped = false;
                        ++q;
                        continue;
                    }
                    q = stringStop(q, end);
                    if (q == end)
                        break;
                    if (*q == '\\')
                        escaped = true;
                    else
                        inString = false;
                    ++q;
                    continue;
                }
                const char c = *q++;
                if (c == '"') {
                    inString = true;
                } else if (c == '{' || c == '[') {
                    if (++depth > depthLimit) {
                        tooDeep = true;
                        break;
                    }
                } else if (c == '}' || c == ']') {
                    if (--depth == 0) {
                        ended = true;
                        break;
                    }
                }
            }
            m_inString = inString;
            m_escaped = escaped;
            m_depth = depth;
            if (tooDeep)
                return malformed("nested too deeply");
            // Checked before the append, so m_record never grows beyond recordLimit, even for a
            // record that never closes.
            if (m_recordSize + (q - p) > recordLimit)
                return fail(BackupError::tooLarge(recordLimit));
            m_recordSize += q - p;
            if (!m_count)
                m_record.append(p, q - p);
            p = q;
            if (ended)
                if (Status taken = recordEnded(); !taken.ok())
                    return taken;
            break;
        }
        case State::afterRecord:
            if (*p == ',')
                m_state = State::beforeRecord;
            else if (*p == ']')
                m_state = State::done;
            else if (!isSpace(*p))
                return malformed("no separator");
            ++p;
            break;
        case State::done:
            if (!isSpace(*p))
                return malformed("bytes after the array");
            ++p;
            break;
        }
    }
    // A failed state gets here only when `bytes` is empty; otherwise the loop has already returned
    // the error.
    return m_state == State::failed ? Status(m_failure) : Status();
}

// An empty file, or one cut off between two records, ends in a state other than done and so counts
// as damaged.
Status BackupRecordReader::finish()
{
    if (m_state == State::failed)
        return m_failure;
    if (m_state != State::done)
        return malformed("array not closed");
    return {};
}
