// The rules that pick a receipt's lines of digits for a second reading and judge the days it gives.
#include "Murello/DateLines.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Murello;

TEST(DateLinesTest, ALineOfDigitsWithoutAmountsIsReadAgain)
{
    struct Case
    {
        QStringList words;
        bool digits;
    };
    // Lines as the recogniser read them from real receipts (softmatic/vision-data, 2D/Receipts, CC-BY-4.0).
    const QList<Case> cases {
        { { u"3182"_qs, u"295069/02"_qs, u"0.0420"_qs, u"09:58"_qs }, true },
        { { u"4"_qs, u"MN"_qs, u"ul"_qs, u"0"_qs, u"15:59"_qs }, true },
        { { u"3182"_qs }, true },
        // What is left of the day under a barcode reads as an amount; the time beside it says what it is.
        { { u"3182"_qs, u"295069/02"_qs, u"4.20"_qs, u"09:58"_qs }, true },
        { { u"3182"_qs, u"295069/02"_qs, u"4.20"_qs }, false },
        { { u"Bar"_qs, u"10,00"_qs }, false },
        { { u"A"_qs, u"7%"_qs, u"0,47"_qs, u"6,69"_qs }, false },
        { { u"UST-ID-NR:"_qs, u"DE814689550"_qs }, false },
        { { u"Warburger"_qs, u"Straße"_qs, u"130"_qs }, false },
        { { u"12"_qs }, false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateLines::isDigitLine(c.words), c.digits) << c.words.join(u' ').toStdString();
    EXPECT_TRUE(DateLines::isTime(u"09:58"_qs));
    EXPECT_TRUE(DateLines::isTime(u"16:14:45"_qs));
    EXPECT_FALSE(DateLines::isTime(u"25:10"_qs));
    EXPECT_FALSE(DateLines::isTime(u"15159"_qs));
    EXPECT_TRUE(DateLines::holdsDate(u"3182 748433/01 02.03.20 15:59"_qs));
    EXPECT_FALSE(DateLines::holdsDate(u"3182 295069/02 0.0420 09:58"_qs));
}

TEST(DateLinesTest, ADayIsTakenOnlyWhereMostReadingsAgreeOnAValidDay)
{
    struct Case
    {
        const char *word;
        std::optional<QString> day;
    };
    const QList<Case> words {
        { "30,04.20", u"30.04.20"_qs },
        { "02.03.2020", u"02.03.2020"_qs },
        { "30.04.20.", u"30.04.20"_qs },
        { "2.3.2020", u"02.03.2020"_qs },
        { "..14,05,2020", u"14.05.2020"_qs },
        { "-14.05.2020", std::nullopt },
        { "40,04.20", std::nullopt },
        { "29.02.21", std::nullopt },
        { "02.13.20", std::nullopt },
        { "0420", std::nullopt },
        { "15:59", std::nullopt },
    };
    for (const Case &c : words)
        EXPECT_EQ(DateLines::dateWord(QString::fromLatin1(c.word)), c.day) << c.word;

    const auto reading = [](const char *text) { return QString::fromLatin1(text).split(u' '); };
    // Five views; a day given by three is taken at once, before the rest are read.
    EXPECT_EQ(DateLines::agreedDate({ reading("3182 02.03.20 15:59"), reading("3182 02.03.20 15:59"),
                                        reading("3182 02.03.20 15:59") },
                  5),
        u"02.03.20"_qs);
    // An invalid day has no vote; two against none is enough once every view is read.
    EXPECT_EQ(DateLines::agreedDate({ reading("40,04.20"), reading("40,04.20"), reading("30,04.20"),
                                        reading("30.04.20"), reading("0420") },
                  5),
        u"30.04.20"_qs);
    // Two misreadings alike do not win while the rest are unread, and a tie gives nothing.
    EXPECT_EQ(DateLines::agreedDate({ reading("02.03.20"), reading("02.09.20"), reading("02.09.20") }, 5),
        std::nullopt);
    EXPECT_EQ(DateLines::agreedDate({ reading("02.03.20"), reading("02.09.20"), reading("02.09.20"),
                                        reading("02.03.20"), reading("1") },
                  5),
        std::nullopt);
    EXPECT_EQ(DateLines::agreedDate({ reading("3182"), reading("02.03.20") }, 2), std::nullopt);
    // The page reading dropped the leading zero the line's own image shows: both are the same day.
    EXPECT_EQ(DateLines::agreedDate({ reading("3182 748433/01 2.03.20 19:59"), reading("02.03.20") }, 2),
        u"02.03.20"_qs);
    // A digits-only reading that set a space beside a separator still gives its day.
    EXPECT_EQ(DateLines::agreedDate({ reading("Datum 06.05.2020"), reading("06,05 ,2020") }, 2), u"06.05.2020"_qs);
}

TEST(DateLinesTest, ThePageReadingsDayStandsOnceAViewReadsItAndNoneReadsAnother)
{
    const auto reading = [](const char *text) { return QString::fromLatin1(text).split(u' '); };
    struct Case
    {
        QList<QStringList> readings;
        std::optional<QString> day;
    };
    const Case cases[] {
        // A view that read no day does not stand against the one that confirms it.
        { { reading("Datum 06.05.2020"), reading("06 05,2020"), reading("06 ,05 ,2020") }, u"06.05.2020"_qs },
        { { reading("Datum 06.05.2020") }, std::nullopt },
        // One view reading another day leaves it to the vote of all of them.
        { { reading("3182 12.05.20 09:55"), reading("12.09.20"), reading("12.05.20") }, std::nullopt },
        { { reading("02.06.2020 16:39"), reading("02.05.2020") }, std::nullopt },
        // Two views alike are not the page reading's day when it gave none.
        { { reading("Datum: O4.04.2020"), reading("04.04,2020"), reading("4,04,2020") }, std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(DateLines::unopposedDate(c.readings), c.day) << c.readings.first().join(u' ').toStdString();
}

TEST(DateLinesTest, ADaySplitAtASeparatorIsFoundWithTheWordsItStandsIn)
{
    struct Case
    {
        const char *reading;
        std::optional<QString> day;
        qsizetype first;
        qsizetype last;
    };
    // Readings of the lines of digits of real receipts (softmatic/vision-data, 2D/Receipts, CC-BY-4.0).
    const Case cases[] {
        { "3182 748433/01 02.03.20 15:59", u"02.03.20"_qs, 2, 2 },
        { "06 ,05 ,2020", u"06.05.2020"_qs, 0, 2 },
        { "02. 05. 2020 1", u"02.05.2020"_qs, 0, 2 },
        { "Datum: 14,05, 2020", u"14.05.2020"_qs, 1, 2 },
        { "Datum: „04. 04. 2020", u"04.04.2020"_qs, 1, 3 },
        { "30.04.20. 12:55", u"30.04.20"_qs, 0, 0 },
        // A day cut short before the digits that follow its separator is none.
        { "1.04.04, 2020", std::nullopt, 0, 0 },
        // Words apart without a separator between them are not one day.
        { "06 05,2020", std::nullopt, 0, 0 },
        { "3182 12.05 20", std::nullopt, 0, 0 },
        { "1450322020", std::nullopt, 0, 0 },
    };
    for (const Case &c : cases) {
        const std::optional<DateLines::DayWords> found = DateLines::dayIn(QString::fromUtf8(c.reading).split(u' '));
        ASSERT_EQ(found.has_value(), c.day.has_value()) << c.reading;
        if (!found)
            continue;
        EXPECT_EQ(found->day, *c.day) << c.reading;
        EXPECT_EQ(found->first, c.first) << c.reading;
        EXPECT_EQ(found->last, c.last) << c.reading;
    }
}

TEST(DateLinesTest, ViewsAreReadOnlyWhileTheyCouldStillGiveADay)
{
    const auto reading = [](const char *text) { return QString::fromLatin1(text).split(u' '); };
    struct Case
    {
        QList<QStringList> readings;
        qsizetype views;
        bool worthReading;
    };
    const Case cases[] {
        { {}, 4, true },
        // Three views without a day leave one: a single vote is never taken.
        { { reading("3182"), reading("748433/01"), reading("15:59") }, 4, false },
        { { reading("3182"), reading("748433/01") }, 4, true },
        // A day read once still wins with one more vote.
        { { reading("3182"), reading("02.03.20"), reading("15:59") }, 4, true },
        // The page reading's vote counts like any other.
        { { reading("UST 02.03.20"), reading("3182") }, 3, true },
        { { reading("02.03.20"), reading("02.09.20"), reading("02.08.20") }, 3, false },
        { { reading("40.04.20"), reading("0420") }, 2, false },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DateLines::canStillAgree(c.readings, c.views), c.worthReading)
            << c.readings.size() << " of " << c.views;
    }
}

TEST(DateLinesTest, ALineIsCutAboveTheTopsOfTheLineBelow)
{
    // Two lines of print close together, as on a receipt whose day stands right above its time: the band
    // around the upper line's box reaches into the lower one.
    QImage page(300, 100, QImage::Format_Grayscale8);
    page.fill(255);
    const auto ink = [&page](int top, int bottom) {
        for (int x = 20; x < 280; x += 12) {
            for (int y = top; y <= bottom; ++y)
                std::fill_n(page.scanLine(y) + x, 8, uchar(30));
        }
    };
    ink(20, 40);
    ink(47, 67);
    // A speck of grain between the lines does not join them.
    page.scanLine(44)[150] = 0;
    const QRect band(0, 12, 300, 45);
    EXPECT_EQ(DateLines::lineRows(page, band, 30), QRect(0, 12, 300, 35));
    // The lower line from its own middle: up to the upper line's ink, down to the band's end.
    EXPECT_EQ(DateLines::lineRows(page, QRect(0, 30, 300, 50), 57), QRect(0, 41, 300, 39));
    // A middle without ink says nothing of where the line stands.
    EXPECT_EQ(DateLines::lineRows(page, band, 43), band);
}

TEST(DateLinesTest, ABarcodesBarsRunningIntoTheLineAreWipedOnFadedPaperToo)
{
    // A band cut under a barcode: two bars run down from its top edge and end a row above a digit's stroke.
    const auto band = [](int paper, int bar, int digit) {
        QImage image(60, 40, QImage::Format_Grayscale8);
        image.fill(paper);
        for (int y = 0; y < 18; ++y) {
            image.scanLine(y)[10] = uchar(bar);
            image.scanLine(y)[30] = uchar(bar);
        }
        for (int y = 20; y < 36; ++y) {
            for (int x = 10; x < 34; x += 6)
                image.scanLine(y)[x] = uchar(digit);
        }
        return image;
    };
    const int margin = DateLines::lineMargin();
    const auto pixel = [margin](const QImage &image, int x, int y) {
        return int(image.constScanLine(y + margin)[x + margin]);
    };
    struct Case
    {
        const char *paper;
        QImage band;
    };
    const Case cases[] {
        { "fresh", band(250, 20, 20) },
        // Faded thermal paper: the bars as grey as the digits, lighter than ink on fresh paper.
        { "faded", band(235, 175, 170) },
    };
    for (const Case &c : cases) {
        const QImage image = DateLines::lineImage(c.band, c.band.rect(), 1, 0);
        EXPECT_EQ(pixel(image, 10, 5), 255) << c.paper;
        EXPECT_EQ(pixel(image, 30, 17), 255) << c.paper;
        // The digit's strokes under and beside the bars stay.
        EXPECT_LT(pixel(image, 10, 25), 200) << c.paper;
        EXPECT_LT(pixel(image, 16, 30), 200) << c.paper;
    }
}
