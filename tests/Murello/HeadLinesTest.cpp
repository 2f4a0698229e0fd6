// The bands of a receipt's head that stand taller than its print, the images read of them, and the vote
// between their readings.
#include "Murello/HeadLines.h"
#include "Murello/Lookalikes.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace Murello;

namespace {

// A receipt's head as the preparation leaves it: white paper, a heavy logo 70 pixels tall and two lines of
// print 24 pixels tall under it, a speck of dust in the margin.
QImage receiptHead()
{
    QImage image(600, 260, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter painter(&image);
    painter.fillRect(QRect(200, 20, 200, 70), QColor(30, 30, 30));
    painter.fillRect(QRect(290, 5, 20, 10), QColor(30, 30, 30));
    painter.fillRect(QRect(120, 130, 360, 24), QColor(40, 40, 40));
    painter.fillRect(QRect(160, 180, 280, 24), QColor(40, 40, 40));
    painter.fillRect(QRect(20, 60, 2, 2), QColor(0, 0, 0));
    return image;
}

} // namespace

TEST(HeadLinesTest, OnlyInkTallerThanThePrintAboveTheFirstSureLineIsABand)
{
    const QImage head = receiptHead();
    // The logo with its dot above: the gap between them belongs to the band; the print lines are too low.
    const QList<QRect> bands = HeadLines::tallBands(head, 120, 24);
    ASSERT_EQ(bands.size(), 1);
    EXPECT_EQ(bands.first(), QRect(200, 5, 200, 85));
    // The first sure line higher up leaves nothing to read again; print no taller than its line is no band.
    EXPECT_TRUE(HeadLines::tallBands(head, 4, 24).isEmpty());
    EXPECT_TRUE(HeadLines::tallBands(head, 260, 70).isEmpty());
    // Nothing but a Grayscale8 page is searched.
    EXPECT_TRUE(HeadLines::tallBands(head.convertToFormat(QImage::Format_RGB32), 120, 24).isEmpty());
}

TEST(HeadLinesTest, ABandImageIsBlackInkOnWhiteWithAMargin)
{
    QImage grey(100, 40, QImage::Format_Grayscale8);
    grey.fill(255);
    // Grainy ink: one pixel in four of the stroke paper-white, as thermal print's heavy strokes come.
    for (int y = 10; y < 30; ++y) {
        for (int x = 20; x < 80; ++x)
            grey.setPixel(x, y, x % 2 == 0 && y % 2 == 0 ? 0xFFFFFFFF : 0xFF202020);
    }
    const QRect band(20, 10, 60, 20);
    const QImage plain = HeadLines::bandImage(grey, band, 1, 0);
    const int margin = HeadLines::bandMargin();
    EXPECT_EQ(plain.size(), QSize(60 + 2 * margin, 20 + 2 * margin));
    EXPECT_EQ(qGray(plain.pixel(0, 0)), 255);
    const QImage smoothed = HeadLines::bandImage(grey, band, 1, 1.0);
    const QImage half = HeadLines::bandImage(grey, band, 0.5, 1.0);
    EXPECT_EQ(half.size(), QSize(30 + 2 * margin, 10 + 2 * margin));
    // Unsmoothed the stroke keeps its holes; smoothed it is one black stroke.
    int plainWhite = 0, smoothedWhite = 0;
    for (int y = margin + 3; y < margin + 17; ++y) {
        for (int x = margin + 3; x < margin + 57; ++x) {
            const int p = qGray(plain.pixel(x, y)), s = qGray(smoothed.pixel(x, y));
            EXPECT_TRUE(p == 0 || p == 255);
            plainWhite += p == 255;
            smoothedWhite += s == 255;
        }
    }
    EXPECT_GT(plainWhite, 150);
    EXPECT_EQ(smoothedWhite, 0);
}

TEST(HeadLinesTest, AReadingCountsWhenMostImagesAgreeOnItsLetters)
{
    struct Case
    {
        QStringList readings;
        std::optional<QString> agreed;
    };
    // Readings of real logos at the sizes and smoothings (softmatic/vision-data, 2D/Receipts, CC-BY-4.0).
    const QList<Case> cases {
        { { u"LIDL"_qs, u"LIDL"_qs, u"L$DL"_qs, u"IL DIE"_qs }, u"LIDL"_qs },
        { { u"ROLLER"_qs, u"ROLLER."_qs, u"R0LLER"_qs }, u"ROLLER"_qs },
        // The vote compares letters and digits only, case apart; the first reading of the winner is kept.
        { { u"Lone"_qs, u"LIDL"_qs, u"lidl"_qs, u"Lone"_qs, u"L.I.D.L"_qs }, u"LIDL"_qs },
        // A tie goes to the reading that reached its count first.
        { { u"Lone"_qs, u"LIDL"_qs, u"LIDL"_qs, u"Lone"_qs }, u"LIDL"_qs },
        // No two alike, or alike in fewer than three letters: a picture's edges, not a name.
        { { u"LIE"_qs, u"Lenk."_qs, u"LéDL"_qs, u"Lown."_qs }, std::nullopt },
        { { u"| |"_qs, u"| |"_qs, u"=I"_qs, u"=I"_qs }, std::nullopt },
        { {}, std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(HeadLines::agreedReading(c.readings), c.agreed) << c.readings.join(u" / ").toStdString();
}

TEST(HeadLinesTest, TheVoteIsSettledOnceNoFurtherReadingCouldChangeIt)
{
    struct Case
    {
        QStringList readings;
        bool settled;
    };
    // Four views in all.
    const QList<Case> cases {
        { {}, false },
        { { u"LIDL"_qs }, false },
        // Two more alike would only tie, and a tie goes to the first to reach its count.
        { { u"LIDL"_qs, u"lidl"_qs }, true },
        { { u"LIDL"_qs, u"L$DL"_qs }, false },
        { { u"LIDL"_qs, u"L$DL"_qs, u"LIDL"_qs }, true },
        { { u"LIDL"_qs, u"L$DL"_qs, u"L$DL"_qs }, true },
        { { u"LIDL"_qs, u"L$DL"_qs, u"IL DIE"_qs }, false },
        // Readings without a vote leave too few views for two alike.
        { { u"| |"_qs, u"=I"_qs, u"LIE"_qs }, false },
        { { u"| |"_qs, u"=I"_qs, u"| |"_qs }, true },
        { { u"LIE"_qs, u"Lenk."_qs, u"LéDL"_qs, u"Lown."_qs }, true },
    };
    for (const Case &c : cases) {
        EXPECT_EQ(HeadLines::readingIsSettled(c.readings, 4), c.settled) << c.readings.join(u" / ").toStdString();
        // Whenever it says so, the vote is the one every view would give.
        if (c.settled) {
            for (const QString &more : { u"LIDL"_qs, u"L$DL"_qs, u"Lown."_qs }) {
                QStringList all = c.readings;
                while (all.size() < 4)
                    all.append(more);
                EXPECT_EQ(HeadLines::agreedReading(all), HeadLines::agreedReading(c.readings))
                    << all.join(u" / ").toStdString();
            }
        }
    }
}

TEST(HeadLinesTest, ALogosRingBetweenCapitalsIsTheLetterO)
{
    const QList<std::pair<QString, QString>> cases {
        { u"R@SSMANN"_qs, u"ROSSMANN"_qs },
        { u"R®SSMANN"_qs, u"ROSSMANN"_qs },
        { u"info@shop.de"_qs, u"info@shop.de"_qs },
        { u"©2020 SHOP"_qs, u"©2020 SHOP"_qs },
        { u"SHOP®"_qs, u"SHOP®"_qs },
    };
    for (const auto &[read, meant] : cases)
        EXPECT_EQ(Lookalikes::asName(read), meant) << read.toStdString();
}
