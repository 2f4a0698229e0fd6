// The Dutch Chamber of Commerce (KvK) number: eight digits, and how it is printed.
#pragma once

#include <QString>

#include <optional>

namespace KvKNumber {

// The eight digits of a text such as "KvK-Nr. 12345678" or "12.34.56.78"; nothing when the text
// holds another number of digits or, besides "KVK", "NUMMER", "NR", anything but digits, white
// space and ". : - /".
std::optional<QString> normalized(const QString& text);

// The printed form: "KvK 12345678"; a text that does not normalise stays as typed after a "KvK "
// prefix, unless it already begins with "KvK".
QString displayText(const QString& text);

} // namespace KvKNumber
