// File sizes as the desktop's file managers write them: decimal units ("6 MB", "1,5 MB", "820 kB",
// "12 Byte"), in German notation.
#pragma once

#include <QString>

namespace ByteCountText {

// Bytes below 1,000 in full; kilobytes without decimals; megabytes with one and gigabytes with two,
// trailing zeros dropped.
QString fileStyle(qint64 bytes);
// Limits in binary units as they are set ("64 MiB", "1 GiB", "512 KiB", "1,5 MiB"): the largest
// unit the value reaches, one decimal where it is not whole.
QString binary(qint64 bytes);

} // namespace ByteCountText
