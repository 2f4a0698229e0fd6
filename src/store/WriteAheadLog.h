// What a store's write-ahead log holds, judged from its header and size without SQLite.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace WriteAheadLog {

// The header SQLite writes at the start of a log: magic, format, page size and its own checksum.
constexpr int headerBytes = 32;
// Each frame carries one page behind a header of its own.
constexpr int frameHeaderBytes = 24;

// Whether SQLite would read anything from the log at `logPath`: a header it accepts (magic, format,
// page size, checksum) followed by at least one whole frame. A log left by a writer that died
// before its first frame (a bare header, a torn header, nothing at all) holds nothing: SQLite reads
// the store file alone and starts the log anew at the next write. A log that cannot be read counts
// as holding data, so that SQLite itself reports what is wrong with it.
bool holdsFrames(const QString& logPath);
// The same judged from the log's first bytes (its header, at most `headerBytes` are read) and its size.
bool holdsFrames(QByteArrayView start, qint64 logSize);

} // namespace WriteAheadLog
