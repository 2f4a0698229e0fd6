// Scraps of print that the page reading gives a second time, over the top half of a line in double height.
#include "Murello/PrintReadTwice.h"

#include <gtest/gtest.h>

using namespace Murello;

namespace {

using Word = PrintReadTwice::Word;

// A till receipt's total in double height as a page reading gave it on an A4 scan: the line it is sure of,
// and over the top half of its print a line of scraps.
const QList<Word> totalLine {
    { QRectF(125, 472, 73, 17), 0.85f, 33 }, // SUMME
    { QRectF(224, 473, 44, 17), 0.85f, 33 }, // EUR
    { QRectF(340, 473, 73, 18), 0.85f, 33 }, // 28,81
};
const QList<Word> scrapsOverIt {
    { QRectF(123, 472, 13, 10), 0.21f, 32 }, // ET
    { QRectF(163, 473, 35, 9), 0.21f, 32 }, // IMAIMACT
    { QRectF(233, 473, 4, 8), 0.21f, 32 }, // 7
    { QRectF(392, 473, 19, 7), 0.21f, 32 }, // "yf
};

} // namespace

TEST(PrintReadTwiceTest, ScrapsOverTheTopHalfOfASureLineGoTheLineStays)
{
    const QList<bool> scraps = PrintReadTwice::scraps(scrapsOverIt + totalLine);
    EXPECT_EQ(scraps, QList<bool>({ true, true, true, true, false, false, false }));
}

TEST(PrintReadTwiceTest, PrintOfItsOwnStays)
{
    struct Case
    {
        const char *what;
        Word word;
    };
    const Case cases[] {
        // The line below reaching into the word by a tilt stands as tall as the word.
        { "a neighbouring line as tall", { QRectF(130, 478, 60, 17), 0.3f, 34 } },
        // A line read nearly as sure is print the engine saw as such.
        { "a line read nearly as sure", { QRectF(130, 473, 40, 9), 0.6f, 32 } },
        // Beside the sure words, between them or past their end, nothing covers it.
        { "beside the words", { QRectF(200, 473, 20, 9), 0.2f, 32 } },
        { "past the line's end", { QRectF(420, 473, 30, 9), 0.2f, 32 } },
        // Half inside a word is not most of it.
        { "half inside", { QRectF(180, 473, 36, 9), 0.2f, 32 } },
        // A word of the same line is no second reading of it.
        { "the same line", { QRectF(130, 473, 40, 9), 0.2f, 33 } },
    };
    for (const Case &c : cases) {
        const QList<bool> scraps = PrintReadTwice::scraps(totalLine + QList<Word> { c.word });
        EXPECT_FALSE(scraps.last()) << c.what;
    }
    // Under a line the engine is unsure of, the scrap is as likely the print as the line is.
    QList<Word> unsure = totalLine;
    for (Word &word : unsure)
        word.lineConfidence = 0.7f;
    const QList<bool> underUnsure = PrintReadTwice::scraps(unsure + QList<Word> { scrapsOverIt.first() });
    EXPECT_FALSE(underUnsure.last());
    EXPECT_TRUE(PrintReadTwice::scraps({}).isEmpty());
}
