// The characters the recogniser reads for one another, in one table: what it showed, what was printed, and the
// kinds of token in which the one is taken for the other. Each kind mends only the look-alikes the table allows
// it: a word's digits read for letters ("Kauf1and"), an amount's and a date's letters read for digits ("8,O0",
// "l4.05.2020"), an identifier's both ways (a country code read "0E", an account number's "O"), and a name's
// rings read for the O of its logo ("R@SSMANN").
#pragma once

#include <QChar>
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
};

struct Lookalike
{
    char16_t shown;
    char16_t printed;
    unsigned uses;
};

// In the order in which the readings of one character are tried.
inline constexpr Lookalike table[] {
    { u'0', u'o', inWord },
    { u'1', u'l', inWord },
    { u'5', u's', inWord },
    { u'8', u'b', inWord },
    { u'O', u'0', inAmount | inAccountDigits },
    { u'o', u'0', inAmount | inDate },
    { u'l', u'1', inDate },
    { u'i', u'1', inDate },
    { u'0', u'D', inCountryCode },
    { u'0', u'O', inCountryCode },
    { u'O', u'D', inCountryCode },
    { u'1', u'I', inCountryCode },
    { u'1', u'L', inCountryCode },
    { u'5', u'S', inCountryCode },
    { u'8', u'B', inCountryCode },
    { u'2', u'Z', inCountryCode },
    { u'D', u'0', inAccountDigits },
    { u'Q', u'0', inAccountDigits },
    { u'I', u'1', inAccountDigits },
    { u'L', u'1', inAccountDigits },
    { u'Z', u'2', inAccountDigits },
    { u'S', u'5', inAccountDigits },
    { u'G', u'6', inAccountDigits },
    { u'B', u'8', inAccountDigits },
    { u'@', u'O', inName },
    { u'\u00AE', u'O', inName },
    { u'\u00A9', u'O', inName },
};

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
