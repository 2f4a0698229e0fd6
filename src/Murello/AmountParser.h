// Money amounts written in a piece of unfolded text: exact values, the currency beside them and their places.
#pragma once

#include "Murello/Decimal.h"
#include "Murello/Lookalikes.h"
#include "Murello/TextRange.h"

#include <QList>
#include <QString>

#include <optional>

namespace Murello {

struct AmountToken
{
    // Negative when a sign or a trailing minus was written.
    Decimal value;
    // EUR, USD, CAD, AUD, GBP, CHF or PLN.
    std::optional<QString> currency;
    // Sign, currencies, number and trailing minus with the blanks between them.
    TextRange range;
    // Written without a fraction and read only because a currency stands directly beside it.
    bool isWhole = false;
    // What its reading took from the look-alike table; 0 where it reads as printed.
    int cost = 0;

    friend bool operator==(const AmountToken&, const AmountToken&) = default;
};

namespace AmountParser {

struct Style
{
    // Blanks, no-break and narrow no-break spaces may separate thousands.
    bool allowsSpaceGrouping = false;
};

// Every amount of the text in text order. The separator before a final two-digit (or hyphen) fraction is the
// decimal one, every earlier one groups; a fraction is required unless a currency stands beside the number.
// Read through the look-alike table, a decimal comma read as a blank or with a blank after it and a zero of the
// cents read as the letter O count as printed ("SUMME EUR 12 47", "48, 77", "8,O0"), at their cost.
QList<AmountToken> amounts(const QString &text, Style style = {}, Lookalikes::Read read = Lookalikes::Read::asPrinted);
// The ISO code of a currency sign or code ("€", " eur ", "Fr.", "zł"); nothing for any other text.
std::optional<QString> currencyCode(const std::optional<QString> &text);

} // namespace AmountParser

} // namespace Murello
