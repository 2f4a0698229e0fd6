// The write-if-changed helpers of the invoice and quote saves: an equal value leaves the stored
// object untouched, a stored or new NaN is always replaced.
#include "invoices/DocumentSaveWrites.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace {

// Counts the writes, as the store counts a changed value.
struct WriteCountingItem
{
    double storedQuantity = 0;
    std::optional<QString> storedDescription {};
    // Both setters raise this on every call, even for an equal value, so a needless write by the
    // helper shows up in the count.
    int writes = 0;

    double quantity() const { return storedQuantity; }
    void setQuantity(double value)
    {
        storedQuantity = value;
        ++writes;
    }
    std::optional<QString> itemDescription() const { return storedDescription; }
    void setItemDescription(const std::optional<QString>& value)
    {
        storedDescription = value;
        ++writes;
    }
};

} // namespace

TEST(DocumentSaveWritesTest, NumbersAreWrittenOnlyWhenTheyDifferOrAreNotANumber)
{
    // NaN compares unequal to everything, itself included, so even the pair of two NaNs counts as
    // a difference and is written.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double stored;
        double value;
        bool written;
    };
    // 2.5 and 2.75 have exact binary forms, so no rounding blurs the comparison.
    const Case cases[] = {
        { 2.5, 2.5, false },
        { 2.5, 2.75, true },
        { 0, -1, true },
        { nan, 2.5, true },
        { 2.5, nan, true },
        { nan, nan, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " -> " << c.value);
        // Setting the field directly bypasses the setter, so the count starts at 0 and shows only
        // what the helper does.
        WriteCountingItem item { .storedQuantity = c.stored };
        DocumentSaveWrites::assignNumberIfChanged(
            item, &WriteCountingItem::quantity, &WriteCountingItem::setQuantity, c.value);
        EXPECT_EQ(item.writes, c.written ? 1 : 0);
    }
}

TEST(DocumentSaveWritesTest, OptionalTextsAreComparedByValueAndEmptyMeansNone)
{
    WriteCountingItem item;
    // One item serves all calls, so the count adds up: 0 after the empty text, 1 after two equal
    // texts, 2 after clearing.
    const auto write = [&](const QString& text) {
        DocumentSaveWrites::assignIfChanged(item, &WriteCountingItem::itemDescription,
            &WriteCountingItem::setItemDescription, DocumentSaveWrites::noneWhenEmpty(text));
    };
    write(QString());
    EXPECT_EQ(item.writes, 0) << "none stays none";
    write(QStringLiteral("Montage"));
    write(QStringLiteral("Montage"));
    EXPECT_EQ(item.writes, 1);
    EXPECT_EQ(item.storedDescription, QStringLiteral("Montage"));
    // An empty text now replaces a stored one, so it counts as a change and leaves no value rather
    // than an empty string.
    write(QString());
    EXPECT_EQ(item.writes, 2);
    EXPECT_EQ(item.storedDescription, std::nullopt);
}
