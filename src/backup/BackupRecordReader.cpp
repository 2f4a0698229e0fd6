// Splitting an entity file into its records as it streams in.
#include "backup/BackupRecordReader.h"

#include "backup/BackupError.h"

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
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
            if (*p == '{') {
                m_state = State::inRecord;
                m_depth = 0;
                m_inString = false;
                m_escaped = false;
            } else if (*p == ']' && m_state == State::beforeFirst) {
                m_state = State::done;
                ++p;
            } else if (isSpace(*p)) {
                ++p;
            } else {
                return malformed("no record");
            }
            break;
        case State::inRecord: {
            // Up to the end of the record or of these bytes, whichever comes first.
            const char* q = p;
            bool ended = false;
            for (; q < end; ++q) {
                const char c = *q;
                if (m_inString) {
                    if (m_escaped)
                        m_escaped = false;
                    else if (c == '\\')
                        m_escaped = true;
                    else if (c == '"')
                        m_inString = false;
                } else if (c == '"') {
                    m_inString = true;
                } else if (c == '{' || c == '[') {
                    if (++m_depth > depthLimit)
                        return malformed("nested too deeply");
                } else if (c == '}' || c == ']') {
                    if (--m_depth == 0) {
                        ++q;
                        ended = true;
                        break;
                    }
                }
            }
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
    return m_state == State::failed ? Status(m_failure) : Status();
}

Status BackupRecordReader::finish()
{
    if (m_state == State::failed)
        return m_failure;
    if (m_state != State::done)
        return malformed("array not closed");
    return {};
}
