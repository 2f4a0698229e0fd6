// The VATEX code of each tax mode.
#include "einvoice/amounts/VATExemptionCode.h"

// Maps a tax mode to its exemption code in one switch; the two modes without a code share the
// first return.
std::optional<QString> vatExemptionCode(TaxMode mode)
{
    switch (mode) {
    case TaxMode::regular:
    case TaxMode::kleinunternehmer:
        return std::nullopt;
    case TaxMode::reverseCharge:
        return QStringLiteral("VATEX-EU-AE");
    case TaxMode::intraCommunitySupply:
        return QStringLiteral("VATEX-EU-IC");
    case TaxMode::exportSupply:
        return QStringLiteral("VATEX-EU-G");
    case TaxMode::notTaxable:
        return QStringLiteral("VATEX-EU-O");
    case TaxMode::marginSecondHand:
        return QStringLiteral("VATEX-EU-F");
    case TaxMode::marginArt:
        return QStringLiteral("VATEX-EU-I");
    case TaxMode::marginCollectors:
        return QStringLiteral("VATEX-EU-J");
    }
    // Reached only by a value outside the cases above, which then has no code either.
    return std::nullopt;
}
