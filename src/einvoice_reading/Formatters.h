// German display texts of the values of a received e-invoice: amounts, rates, days, IBANs, sizes.
#pragma once

#include "einvoice_reading/Decimal.h"

#include <QDate>
#include <QString>

#include <optional>

// Numbers go from the decimal's own digits to ICU in the locale de_DE, never through a double, and
// round ties to even at the last digit shown. An absent value reads "–". Any thread.
class Formatters
{
public:
    // With a currency: its symbol and its own fraction digits; without: exactly two fraction digits.
    static QString amount(const std::optional<Decimal>& value, const std::optional<QString>& currency);
    // As amount(), with up to six fraction digits.
    static QString preciseAmount(const std::optional<Decimal>& value, const std::optional<QString>& currency);
    // 0 to 2 fraction digits, then " %".
    static QString percent(const std::optional<Decimal>& value);
    // 0 to 4 fraction digits.
    static QString decimal(const std::optional<Decimal>& value);
    // A German number with the given range of fraction digits; the decimal's plain text when ICU
    // cannot format it.
    static QString number(const Decimal& value, int minFractionDigits, int maxFractionDigits);
    // "dd.MM.yyyy"; the days of a received e-invoice are already the UTC day.
    static QString date(const std::optional<QDate>& value);
    // Blanks (U+0020 only) removed, then a blank after every fourth character.
    static QString groupedIBAN(const std::optional<QString>& iban);
    // Decimal units (kB = 1000 bytes), German.
    static QString byteCount(qint64 bytes);
    // Binary units as limits are set ("64 MiB", "1,5 KiB", "900 Byte"), German.
    static QString binaryByteCount(qint64 bytes);
    // A whole number with German digit grouping ("1.000.000").
    static QString count(qint64 value);
    // A name from the file (an element's, a namespace, an embedded file's) as a refusal quotes it: at
    // most 60 characters, its start and end around "…", control characters as blanks.
    static QString quotedName(QStringView name);
};
