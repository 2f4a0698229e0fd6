// The IBAN checks and the compact spelling by which two ways of writing one account compare equal.
#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

// The text with every white space character removed, upper-cased: "de89 3704 0044" → "DE8937040044".
QString compactUppercased(QStringView text);

// An IBAN as printed: blanks removed, upper-cased, in groups of four from the left ("DE89 3704 0044 …").
QString ibanInGroupsOfFour(QStringView text);

// The form of an IBAN: without spaces and upper-cased, 15 to 34 characters, two letters, then two digits.
bool isValidIBAN(QStringView text);

// The ISO 7064 check (mod 97) of an IBAN, without spaces and upper-cased: at least 15 characters, only
// digits and the letters A to Z, and the rearranged number leaves the remainder 1.
bool isValidIBANChecksum(QStringView text);

// Form and check digits together, after every white space character is removed.
bool isValidIBANWithChecksum(QStringView text);

// Whether a compact, upper-cased beginning can still grow into a valid IBAN: letters, then digits,
// only ASCII letters and digits, and fewer characters than the country's IBAN (34 for a country
// not in the table). The empty text is plausible.
bool isPlausibleIBANPrefix(QStringView compact);

// The full IBAN length by two-letter country code, for the 77 countries of the IBAN registry this
// application knows; a country not in the table is unknown.
const QHash<QString, int>& ibanLengthByCountry();
