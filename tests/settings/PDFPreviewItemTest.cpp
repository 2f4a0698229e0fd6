// Which actions the PDF preview offers for the fields a caller fills, and the print job's title.
#include "settings/PDFPreviewItem.h"

#include <gtest/gtest.h>

namespace {

// The fields from data to email, except for the name, fill the item; those from bar to printTitle
// are the answers expected of it.
struct OfferCase
{
    // Becomes the suffix of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    const char* name;
    bool data;
    std::optional<QString> fileName;
    std::optional<QString> printJobTitle;
    bool email;
    bool bar;
    bool exports;
    bool mailWithComposer;
    // Empty means that no print job is expected at all, not one with an empty title.
    std::optional<QString> printTitle;
};

class PDFPreviewItemOffers : public ::testing::TestWithParam<OfferCase>
{ };

} // namespace

TEST_P(PDFPreviewItemOffers, FollowTheFilledFields)
{
    const OfferCase& c = GetParam();
    PDFPreviewItem item;
    // Otherwise the data stays unset, which is not the same as set to an empty array.
    if (c.data)
        item.data = QByteArray("%PDF-1.4");
    item.fileName = c.fileName;
    item.printJobTitle = c.printJobTitle;
    if (c.email)
        item.email = [] { };
    EXPECT_EQ(item.showsActionBar(), c.bar);
    EXPECT_EQ(item.showsExport(), c.exports);
    EXPECT_EQ(item.showsMail(true), c.mailWithComposer);
    // Without a mail program there is never a mail button.
    EXPECT_FALSE(item.showsMail(false));
    const std::optional<PDFPreviewItem::PrintJob> job = item.printJob();
    // Stops the test on a mismatch, so the expected title below is not dereferenced while empty.
    ASSERT_EQ(job.has_value(), c.printTitle.has_value());
    if (job) {
        EXPECT_EQ(job->title, *c.printTitle);
        EXPECT_EQ(job->data, QByteArray("%PDF-1.4"));
    }
}

// A mail action alone is not enough: "neither" sets one and gets no bar, and "printTitleOnly" gets
// a bar but no mail button, because the file name is missing.
INSTANTIATE_TEST_SUITE_P(Cases, PDFPreviewItemOffers,
    ::testing::Values(
        OfferCase { "fileNameOnly", true, QStringLiteral("Katalog.pdf"), std::nullopt, true, true, true, true,
            QStringLiteral("Katalog") },
        OfferCase { "fileNameWithoutMail", true, QStringLiteral("Lieferschein LS-7.pdf"), std::nullopt, false, true,
            true, false, QStringLiteral("Lieferschein LS-7") },
        OfferCase { "printTitleOnly", true, std::nullopt, QStringLiteral("RE-2026-0042"), true, true, false, false,
            QStringLiteral("RE-2026-0042") },
        OfferCase { "printTitleWinsOverFileName", true, QStringLiteral("a.b.pdf"), QStringLiteral("Rechnung"), true,
            true, true, true, QStringLiteral("Rechnung") },
        OfferCase { "neither", true, std::nullopt, std::nullopt, true, false, false, false, std::nullopt },
        OfferCase { "noBytes", false, QStringLiteral("Katalog.pdf"), QStringLiteral("Katalog"), true, false, false,
            false, std::nullopt }),
    [](const ::testing::TestParamInfo<OfferCase>& info) { return std::string(info.param.name); });

// The steps build on one item, so their order matters.
TEST(PDFPreviewItem, TitleFallsBackAndOpenDataIsAskedWhenOpening)
{
    PDFPreviewItem item;
    EXPECT_EQ(item.displayTitle(), QStringLiteral("PDF-Vorschau"));
    item.data = QByteArray("shown");
    EXPECT_EQ(item.bytesToOpen(), QByteArray("shown"));
    int asked = 0;
    // The bytes differ from the item's data, so the result shows which source was used, and the
    // counter shows when it was asked.
    item.openData = [&asked]() -> std::optional<QByteArray> {
        ++asked;
        return QByteArray("fresh");
    };
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(item.bytesToOpen(), QByteArray("fresh"));
    EXPECT_EQ(asked, 1);
    // A draft that can only be opened elsewhere still gets the bar, with the open action alone.
    EXPECT_FALSE(item.showsActionBar());
    item.openFileName = QStringLiteral("Entwurf.pdf");
    EXPECT_TRUE(item.showsOpen());
    EXPECT_TRUE(item.showsActionBar());
    EXPECT_FALSE(item.printJob());
    EXPECT_FALSE(item.showsExport());
    // The open file name and the callback stay set, so the missing data alone takes the action and
    // the bar away.
    item.data.reset();
    EXPECT_FALSE(item.showsOpen());
    EXPECT_FALSE(item.showsActionBar());
}
