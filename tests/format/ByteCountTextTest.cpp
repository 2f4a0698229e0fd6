// Limits in binary units, as refusals quote them.
#include "format/ByteCountText.h"

#include <gtest/gtest.h>

// Checks that a byte count is written in the largest binary unit it fills at least once, so 1023
// stays in bytes and 1024 becomes 1 KiB.
TEST(ByteCountText, LimitsInTheLargestBinaryUnitTheyReach)
{
    // 3 << 19 is 1,572,864 bytes, or 1.5 times 1 << 20, and needs the German decimal comma.
    const std::pair<qint64, const char*> cases[] = {
        { 0, "0 Byte" },
        { 1023, "1023 Byte" },
        { 1024, "1 KiB" },
        { 512LL << 10, "512 KiB" },
        { 16LL << 20, "16 MiB" },
        { 64LL << 20, "64 MiB" },
        { (3LL << 19), "1,5 MiB" },
        { 1LL << 30, "1 GiB" },
        { 64LL << 30, "64 GiB" },
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(ByteCountText::binary(bytes), QString::fromUtf8(text)) << bytes;
}
