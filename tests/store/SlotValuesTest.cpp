// The packed row of an object's values: every slot reads back what was stored in it, or nothing,
// whatever the number of slots and however large the row.
#include "store/SlotValues.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

struct RowCase
{
    const char *name;
    int slots;
    // Every `step`-th slot holds a value, starting at `first`.
    int first;
    int step;
    // Bytes of each text: beyond 64 KiB in all the row takes wide offsets.
    int textBytes;
};

class SlotValuesRows : public ::testing::TestWithParam<RowCase>
{
};

bool holdsValue(const RowCase &row, int slot)
{
    return slot >= row.first && (slot - row.first) % row.step == 0;
}

QByteArray textFor(int slot, int bytes)
{
    QByteArray text = QByteArray::number(slot) + ':';
    text.append(QByteArray(std::max<qsizetype>(0, bytes - text.size()), char('a' + slot % 26)));
    return text;
}

TEST_P(SlotValuesRows, EverySlotReadsBackWhatWasStoredOrNothing)
{
    const RowCase row = GetParam();
    SlotValues values;
    SlotValues::RowBuilder builder(row.slots);
    for (int slot = 0; slot < row.slots; ++slot) {
        if (!holdsValue(row, slot))
            continue;
        // Texts, numbers and truth values by turns, so that payloads of every size lie side by side.
        if (slot % 3 == 0) {
            const QByteArray text = textFor(slot, row.textBytes);
            builder.text(slot, text.constData(), int(text.size()));
        } else if (slot % 3 == 1) {
            builder.integer64(slot, qint64(slot) * 1000003);
        } else {
            builder.boolean(slot, slot % 2 == 0);
        }
    }
    builder.finish(values);
    // A copy reads the same as the row it was made from.
    const SlotValues copy = values;
    for (const SlotValues *read : {static_cast<const SlotValues *>(&values), &copy}) {
        for (int slot = 0; slot < row.slots; ++slot) {
            const QVariant value = read->get(slot);
            if (!holdsValue(row, slot)) {
                EXPECT_FALSE(value.isValid()) << "slot " << slot;
                continue;
            }
            if (slot % 3 == 0)
                EXPECT_EQ(value.toString(), QString::fromLatin1(textFor(slot, row.textBytes))) << "slot " << slot;
            else if (slot % 3 == 1)
                EXPECT_EQ(value.toLongLong(), qint64(slot) * 1000003) << "slot " << slot;
            else
                EXPECT_EQ(value.toBool(), slot % 2 == 0) << "slot " << slot;
        }
    }
    // Past the last slot nothing is read.
    EXPECT_FALSE(values.get(row.slots).isValid());
    EXPECT_FALSE(values.get(-1).isValid());
}

INSTANTIATE_TEST_SUITE_P(Rows, SlotValuesRows,
                         ::testing::Values(RowCase{"one", 1, 0, 1, 8}, RowCase{"allOfAWord", 64, 0, 1, 8},
                                           RowCase{"pastAWord", 65, 0, 1, 8},
                                           RowCase{"sparseOverThreeWords", 150, 2, 7, 12},
                                           RowCase{"onlyTheLast", 129, 128, 1, 5},
                                           RowCase{"empty", 90, 90, 1, 8},
                                           RowCase{"wide", 100, 0, 3, 3000}),
                         [](const ::testing::TestParamInfo<RowCase> &info) { return std::string(info.param.name); });

} // namespace
