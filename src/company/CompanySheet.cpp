// The company sheets.
#include "company/CompanySheet.h"

// Converts company sheets to and from text. fromRawValue() runs every enumerator through
// rawValue() and compares exactly, so each spelling is kept in one place and unknown text gives
// nullopt.
QString CompanySheets::rawValue(CompanySheet sheet)
{
    switch (sheet) {
    case CompanySheet::add:
        return QStringLiteral("add");
    case CompanySheet::manage:
        return QStringLiteral("manage");
    case CompanySheet::newCompanyProfile:
        return QStringLiteral("newCompanyProfile");
    }
    // Reached only by a value outside the enumerators, which gives a null string.
    return {};
}

std::optional<CompanySheet> CompanySheets::fromRawValue(const QString& text)
{
    // A new enumerator must join this list as well as the switch, or its text would not be read
    // back.
    for (CompanySheet sheet : { CompanySheet::add, CompanySheet::manage, CompanySheet::newCompanyProfile }) {
        if (rawValue(sheet) == text)
            return sheet;
    }
    return std::nullopt;
}
