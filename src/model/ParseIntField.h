// The reading of a payment-term field: a whole number of days from 0 to 365.
#pragma once

#include <QStringView>

#include <optional>

// The text trimmed of white space and line breaks, an optional "+" or "-" and ASCII digits only, with a
// value from 0 to 365 ("-0" is 0); none for anything else, the empty text included.
std::optional<int> parseIntField(QStringView text);
