// The records of an entity file as its bytes arrive: the JSON array is split at its top level and
// each record decoded on its own once it is complete, so that no entity file is ever held whole.
#pragma once

#include "backup/BackupRecord.h"
#include "store/Result.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

class BackupRecordReader
{
public:
    // One record's JSON may take at most this many bytes; large values live in entries of their own.
    static constexpr qint64 recordLimit = 16LL << 20;
    // Objects and arrays inside one record nest no deeper than this.
    static constexpr int depthLimit = 64;

    // Called with each decoded record and the size of its JSON; an error stops the reading.
    using Take = std::function<Status(BackupRecord&& record, qint64 jsonSize)>;
    explicit BackupRecordReader(Take take);
    // Splits only, decoding nothing: called with the size of each record's JSON. A first pass of this
    // kind costs a fraction of the decoding, so what the manifest and the memory allow is known before
    // any record is decoded.
    using Count = std::function<Status(qint64 jsonSize)>;
    explicit BackupRecordReader(Count count);

    // Records keep only the attributes `keep` accepts; the others are checked all the same.
    void setAttributeFilter(std::function<bool(const QString& attribute)> keep) { m_keep = std::move(keep); }
    // The number of values of the record last handed to `take`, those the filter left out included.
    qsizetype lastValueCount() const { return m_valueCount; }

    // The next bytes of the file. Fails with damaged for anything but an array of records, with
    // tooLarge for a record over recordLimit, or with the error `take` returned; after a failure
    // every further call fails too.
    Status feed(QByteArrayView bytes);
    // The end of the file: damaged when the array is not closed.
    Status finish();

private:
    enum class State : quint8 { beforeArray, beforeFirst, beforeRecord, inRecord, afterRecord, done, failed };
    Status fail(const Error& error);
    Status malformed(const char* reason);
    Status recordEnded();

    Take m_take;
    Count m_count;
    std::function<bool(const QString&)> m_keep;
    qsizetype m_valueCount = 0;
    State m_state = State::beforeArray;
    QByteArray m_record;
    qint64 m_recordSize = 0;
    int m_depth = 0;
    bool m_inString = false;
    bool m_escaped = false;
    Error m_failure;
};
