// The currency symbol the amount fields write beside the number: "€" or "CHF", read from the
// active company's currency each time a field is drawn.
#pragma once

#include <QString>

#include <functional>

namespace CurrencySymbol {

// Installed once by whoever owns the active company's currency; "€" until then.
void setProvider(std::function<QString()> provider);
QString current();

} // namespace CurrencySymbol
