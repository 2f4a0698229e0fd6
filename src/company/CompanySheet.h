// The company sheets a window can show: adding a company, managing the companies, and the profile
// of a newly added company.
#pragma once

#include <QString>

#include <optional>

enum class CompanySheet { add, manage, newCompanyProfile };

namespace CompanySheets {
// "add", "manage", "newCompanyProfile".
QString rawValue(CompanySheet sheet);
std::optional<CompanySheet> fromRawValue(const QString& text);
} // namespace CompanySheets
