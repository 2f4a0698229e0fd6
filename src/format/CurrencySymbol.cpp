// The currency symbol the amount fields write beside the number.
#include "format/CurrencySymbol.h"

namespace CurrencySymbol {

namespace {
std::function<QString()>& provider()
{
    static std::function<QString()> instance;
    return instance;
}
} // namespace

void setProvider(std::function<QString()> newProvider)
{
    provider() = std::move(newProvider);
}

QString current()
{
    return provider() ? provider()() : QStringLiteral("€");
}

} // namespace CurrencySymbol
