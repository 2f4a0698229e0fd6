// What the recogniser reads for what was printed, in one table, with what each confusion costs a reading that
// takes it: a word's digits read for letters ("Kauf1and"), an amount's and a date's letters read for digits
// ("8,O0", "l4.05.2020"), an identifier's both ways (a country code read "0E", an account number's "O"), a
// name's rings read for the O of its logo ("R@SSMANN"), a label word's letters read for others ("MuSt" for
// "MwSt", "5umme", "USt-1d"), and an amount's decimal comma read as a blank or with a blank after it ("EUR 12 47",
// "48, 77"). The token makers read their tokens through it once: each amount, date
// and identifier token carries the cost of the look-alikes its reading took, 0 where it reads as printed.
#pragma once

#include "Murello/TextRange.h"

#include <QChar>
#include <QList>
#include <QString>

namespace Murello::Lookalikes {

enum Use : unsigned {
    // Inside a word, between letters or beside one: the digit stands for a letter.
    inWord = 1u << 0,
    // In an amount's cents.
    inAmount = 1u << 1,
    // In a dotted date's digits.
    inDate = 1u << 2,
    // In the two letters of an IBAN's country code: each character read may stand for the letters listed, in turn.
    inCountryCode = 1u << 3,
    // In the digits of an account number that holds digits alone.
    inAccountDigits = 1u << 4,
    // Between two capitals of a name: a logo's ring.
    inName = 1u << 5,
    // In a label word the lexicon matches ("mwst", "summe", "id", "inh"): its patterns take each reading.
    inLabel = 1u << 6,
};

// How a token maker reads its text: as printed, or through the table.
enum class Read { asPrinted, throughTable };

struct Lookalike
{
    char16_t shown;
    char16_t printed;
    unsigned uses;
    // What a reading pays for taking it: 1 for the confusions the recogniser makes all the time, 2 for the rarer.
    int cost;
};

// In the order in which the readings of one character are tried.
inline constexpr Lookalike table[] {
    { u'0', u'o', inWord, 1 },
    { u'1', u'l', inWord, 1 },
    { u'5', u's', inWord, 1 },
    { u'8', u'b', inWord, 2 },
    { u'O', u'0', inAmount | inAccountDigits, 1 },
    { u'o', u'0', inAmount | inDate, 1 },
    { u'l', u'1', inDate, 1 },
    { u'i', u'1', inDate, 2 },
    { u'0', u'D', inCountryCode, 1 },
    { u'0', u'O', inCountryCode, 1 },
    { u'O', u'D', inCountryCode, 2 },
    { u'1', u'I', inCountryCode, 1 },
    { u'1', u'L', inCountryCode, 1 },
    { u'5', u'S', inCountryCode, 1 },
    { u'8', u'B', inCountryCode, 1 },
    { u'2', u'Z', inCountryCode, 2 },
    { u'D', u'0', inAccountDigits, 1 },
    { u'Q', u'0', inAccountDigits, 2 },
    { u'I', u'1', inAccountDigits, 1 },
    { u'L', u'1', inAccountDigits, 1 },
    { u'Z', u'2', inAccountDigits, 2 },
    { u'S', u'5', inAccountDigits, 1 },
    { u'G', u'6', inAccountDigits, 2 },
    { u'B', u'8', inAccountDigits, 1 },
    { u'n', u'm', inLabel, 1 },
    { u'h', u'm', inLabel, 1 },
    { u'u', u'w', inLabel, 1 },
    { u'h', u'w', inLabel, 1 },
    { u'5', u's', inLabel, 1 },
    { u'v', u'u', inLabel, 1 },
    { u'c', u'e', inLabel, 1 },
    { u'l', u'i', inLabel, 1 },
    { u'1', u'i', inLabel, 1 },
    { u'@', u'O', inName, 1 },
    { u'\u00AE', u'O', inName, 1 },
    { u'\u00A9', u'O', inName, 2 },
};

// What a reading pays for taking the printed character where the shown one stands; 0 where the table does not
// allow the kind that confusion.
int costOf(QChar shown, QChar printed, Use use);

// A separator read amiss beside digits, found by its pattern (the digits in groups) and written as printed from
// them: each keeps the text's length, so that a token's place in the text stays where it was read.
struct SeparatorLookalike
{
    const char16_t *shown;
    const char16_t *printed;
    unsigned uses;
    int cost;
};

// In the order in which they are taken.
inline constexpr SeparatorLookalike separatorTable[] {
    // A blank read after an amount's decimal comma ("48, 77").
    { u"(?<![\\d,.])(\\d{1,5}), (\\d{2})(?!\\d)", u"\\1,\\2 ", inAmount, 1 },
    // An amount's decimal comma read as a blank, the amount closing its line ("SUMME EUR 12 47").
    { u"(?<![\\d,.])(\\d{1,5}) (\\d{2})(?=\\s*(?:EUR|Eur|eur|€)?\\s*$)", u"\\1,\\2", inAmount, 1 },
};

// Two characters read for one printed one in a label word: the lexicon's patterns take them beside the table's
// single characters.
struct PieceLookalike
{
    const char16_t *shown;
    char16_t printed;
};

inline constexpr PieceLookalike labelPieceTable[] {
    { u"rn", u'm' },
};

// A dotted date whose dot was lost or read as a comma, a colon or a blank ("1402.2020", "02.03,2020",
// "18.03:2020", "09.03 2020 07:48"): the date parser's passes that allow it give their tokens this cost, read
// through the table or not, since the shapes they take are no amount's and no number's.
inline constexpr int dateSeparatorCost = 1;

// A text read through the table: the text with the look-alikes taken, as long as the text shown, and at each
// place what taking its look-alike cost (0 where the character stands as shown).
struct Reading
{
    QString text;
    QList<int> costs;

    // The text as shown, nothing taken.
    explicit Reading(const QString &shown);
    // What the reading of the range took.
    int costOf(TextRange range) const;
    bool tookAny() const;
    // The separators the kind mends, where their patterns find them.
    void takeSeparators(Use use);
    // The characters of the range that the kind mends, each read as its first reading in the table.
    void takeCharacters(TextRange range, Use use);
};

// A regular expression that matches the folded label word as printed or with any of its letters read as the
// table's label look-alikes ("mwst" gives "(?:m|n|h|rn)[wu][s5]t"). The word holds letters and digits alone.
QString labelPattern(const QString &word);

// The folded text with every digit inside a word or beside one read as the letter it stands for ("kauf1and").
QString asWords(const QString &folded);
// The text with each ring between two capitals read as the O of a logo ("R@SSMANN").
QString asName(const QString &text);

// What was printed where the character shows in a token of the kind: its first reading in the table, or the
// character itself.
inline QChar printedFor(QChar shown, Use use)
{
    for (const Lookalike &lookalike : table) {
        if (lookalike.shown == shown.unicode() && (lookalike.uses & use))
            return QChar(lookalike.printed);
    }
    return shown;
}

// Every character that may have been printed where the character shows, in the table's order.
inline QString printedReadings(QChar shown, Use use)
{
    QString readings;
    for (const Lookalike &lookalike : table) {
        if (lookalike.shown == shown.unicode() && (lookalike.uses & use))
            readings += QChar(lookalike.printed);
    }
    return readings;
}

// The characters that a token of the kind mends, once each in the table's order: for a regular expression's class.
inline QString shownIn(Use use)
{
    QString shown;
    for (const Lookalike &lookalike : table) {
        if ((lookalike.uses & use) && !shown.contains(QChar(lookalike.shown)))
            shown += QChar(lookalike.shown);
    }
    return shown;
}

} // namespace Murello::Lookalikes
