// Days, periods, percentages and identifiers written in a piece of text, with the month names, the known tax
// rates and the identifier tables they rely on.
#pragma once

#include "Murello/Decimal.h"
#include "Murello/Lookalikes.h"
#include "Murello/ReceiptDay.h"
#include "Murello/TextRange.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <cstdint>
#include <optional>

namespace Murello {

struct DateToken
{
    enum class Order { fixed, slashAmbiguous };

    // The day-first reading of an ambiguous slash date.
    ReceiptDay day;
    Order order = Order::fixed;
    // Filled for slashAmbiguous only.
    std::optional<ReceiptDay> dayFirst;
    std::optional<ReceiptDay> monthFirst;
    TextRange range;
    // What its reading took from the look-alike table; 0 where it reads as printed.
    int cost = 0;

    friend bool operator==(const DateToken&, const DateToken&) = default;
};

struct PeriodToken
{
    ReceiptDay start;
    // Never before start.
    ReceiptDay end;
    TextRange range;

    friend bool operator==(const PeriodToken&, const PeriodToken&) = default;
};

struct PercentToken
{
    // 23 for "23 %".
    Decimal value;
    TextRange range;

    friend bool operator==(const PercentToken&, const PercentToken&) = default;
};

// A found identifier, compact and upper case, with its range in the searched text.
struct IdentifierToken
{
    QString value;
    TextRange range;
    // What its reading took from the look-alike table (an IBAN's country letters and account digits); 0 where it
    // reads as printed.
    int cost = 0;

    friend bool operator==(const IdentifierToken&, const IdentifierToken&) = default;
};

namespace ValueParsers {

// ---- Dates, periods and percentages (folded text for dates and periods, text for percentages) -----------
// Read through the look-alike table, the letters of a dotted date read for its digits count as printed
// ("25.o2.2020", "l4.05.2020"), at their cost; a token with fewer than four digits stays as it is, as a word does.
QList<DateToken> dates(const QString &folded, int64_t referenceYear, Lookalikes::Read read = Lookalikes::Read::asPrinted);
QList<PeriodToken> periods(const QString &folded, const QList<DateToken> &dates);
QList<PercentToken> percents(const QString &text);
// Two-digit years go to the nearest century of the reference year, the earlier one on a tie.
int64_t expandedYear(int64_t year, int64_t referenceYear);

// Folded month names of seven languages to month numbers.
const QHash<QString, int> &monthNumbers();
// The month names as one alternation, longest first, so that "marzo" wins over "marz".
const QString &monthNamePattern();
// VAT rates in per cent that the amount analysis accepts.
const QSet<Decimal> &knownTaxRates();
// The VAT rates in per cent of a country the application serves (ISO code, any case), past ones still on
// receipts included; the known rates for any other country or none.
const QSet<Decimal> &taxRatesOf(const std::optional<QString> &countryCode);

// ---- IBANs, VAT identifiers and BICs (unfolded text) -------------------------------------------------
QList<IdentifierToken> ibans(const QString &text);
// The IBAN a compact upper-case candidate stands for, with misread country letters and, for numeric account
// parts, misread digits repaired; the check digits are never changed.
std::optional<QString> repairedIBAN(const QString &candidate);
bool isValidIBAN(const QString &text);
int ibanRemainder(const QString &iban);
QList<QString> ibanCountryCandidates(const QString &twoCharacters);
const QHash<QString, int> &ibanLengths();

QList<IdentifierToken> vatIDs(const QString &text);
std::optional<QString> normalizedVATID(const QString &candidate, const QString &countryCode);
bool isValidGermanVATID(const QString &id);
bool isValidAustrianVATID(const QString &id);
// The compact identifier when the first format whose prefix and pattern fit it accepts it, German and
// Austrian ones also by their check digit.
std::optional<QString> checkedVATID(const QString &compact);

QList<IdentifierToken> bics(const QString &text);

} // namespace ValueParsers

} // namespace Murello
