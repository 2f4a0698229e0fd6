// The EN 16931 VAT exemption reason code (VATEX) that a tax mode gives a whole document.
#pragma once

#include "tax/TaxMode.h"

#include <QString>

#include <optional>

// "VATEX-EU-AE" for reverse charge, "-IC" intra-community supply, "-G" export, "-O" not taxable,
// "-F", "-I", "-J" for the three margin schemes; none for regular taxation and the small-business
// exemption. The category code of each mode is `TaxMode::vatCategoryCode`.
std::optional<QString> vatExemptionCode(TaxMode mode);
