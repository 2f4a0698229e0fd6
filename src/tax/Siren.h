// The French company identifier: the SIREN inside a SIREN or SIRET, and its Luhn check digit.
#pragma once

#include <QString>

#include <optional>

// The first nine digits of the text's digits (the SIREN of a SIREN or SIRET); nothing with fewer.
std::optional<QString> sirenFromIdentifier(const QString& text);

// The Luhn check: from the rightmost digit every second digit doubled (less 9 above 9), the sum
// divisible by 10. False for an empty text or any character that is not a digit.
bool isValidSIREN(const QString& text);

// Nine digits as three groups of three ("732 829 320"); any other text unchanged.
QString formattedSIREN(const QString& text);
