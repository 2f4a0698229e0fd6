// libFuzzer target of the judgement of a write-ahead log left by a writer that died: any first bytes
// with any size behind them. A log shorter than a header and one frame never counts as holding data,
// and the answer for a header never depends on bytes past it.
#include "store/WriteAheadLog.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < sizeof(std::int64_t))
        return 0;
    std::int64_t logSize = 0;
    std::memcpy(&logSize, data, sizeof logSize);
    const QByteArrayView start(reinterpret_cast<const char*>(data) + sizeof logSize, qsizetype(size - sizeof logSize));
    const bool holds = WriteAheadLog::holdsFrames(start, logSize);
    if (holds && logSize < WriteAheadLog::headerBytes + WriteAheadLog::frameHeaderBytes + 512)
        std::abort();
    if (start.size() > WriteAheadLog::headerBytes
        && WriteAheadLog::holdsFrames(start.first(WriteAheadLog::headerBytes), logSize) != holds)
        std::abort();
    return 0;
}
