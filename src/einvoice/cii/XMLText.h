// The text helpers of every XML the system writes: characters XML cannot hold removed, the five
// special characters escaped, and numbers in their locale-free form.
#pragma once

#include <QString>

namespace XMLText {

// Whether the text holds a control character other than tab, line feed and carriage return, or U+FFFE/U+FFFF.
bool needsSanitizing(const QString& text);
// Vertical tab and form feed become line feeds, the other disallowed characters are dropped.
QString sanitize(const QString& text);
// Sanitized, then & < > " ' as entities (the ampersand first); for element content and attributes.
QString escape(const QString& text);
// Two decimals with a point, no grouping, never "-0.00": 1234.5 → "1234.50".
QString amount(double value);
// Four decimals with a point: a quantity of 2 → "2.0000".
QString quantity(double value);
// The rate of a fraction in percent with two decimals: 0.19 → "19.00".
QString percent(double rate);
// A price with two to four decimals: 12 → "12.00", 2.125 → "2.125".
QString price(double value);
// Standard Base64 with padding and no line breaks.
QString base64(const QByteArray& data);

} // namespace XMLText
