// File sizes as the desktop's file managers write them: decimal units ("6 MB", "1,5 MB", "820 kB",
// "12 Byte"), in German notation.
#pragma once

#include <QString>

namespace ByteCountText {

// Bytes below 1,000 in full; kilobytes without decimals; megabytes with one and gigabytes with two,
// trailing zeros dropped.
QString fileStyle(qint64 bytes);

} // namespace ByteCountText
