// The settings a new company takes over from the active one when the user asks for it: numbering,
// texts, defaults, own units and look, never identity, address, tax and bank data, logo or letterhead.
#pragma once

#include "tax/CompanyCountry.h"

#include <QStringList>

class CompanyProfile;

namespace CompanySettingsCopy {

// The 44 attributes always copied, in copy order.
const QStringList& generalAttributes();
// The 18 bookkeeping-export attributes, copied only between companies of one country.
const QStringList& datevAttributes();

// Copies onto `target` (the caller saves): the general settings, empty values included; the DATEV
// settings when the source's country (none or unknown counts as Germany) is `country`; the design with
// the letterhead switched off and its margins back at 93 and 33.5 mm; custom invoice numbers off for a
// company in France.
void copyCompanySettings(const CompanyProfile& source, CompanyProfile& target, CompanyCountry country);

} // namespace CompanySettingsCopy
