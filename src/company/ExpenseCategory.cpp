// What an expense was spent on.
#include "company/ExpenseCategory.h"

#include "company/RawTextCases.h"

#include "store/LocalizedStrings.h"

#include <array>

namespace {

constexpr std::array<const char16_t*, 18> rawTexts = { u"goods", u"subcontracting", u"rent", u"telecom", u"software",
    u"office", u"advertising", u"travel", u"vehicle", u"training", u"consulting", u"insurance", u"equipmentRental",
    u"fees", u"assets", u"entertainment", u"gifts", u"other" };

} // namespace

const QList<ExpenseCategory>& ExpenseCategory::allCases()
{
    static const QList<ExpenseCategory> cases = { goods, subcontracting, rent, telecom, software, office, advertising,
        travel, vehicle, training, consulting, insurance, equipmentRental, fees, assets, entertainment, gifts, other };
    return cases;
}

std::optional<ExpenseCategory> ExpenseCategory::fromRawValue(QStringView text)
{
    return rawTextCase<ExpenseCategory>(text);
}

std::optional<ExpenseCategory> ExpenseCategory::fromJson(const QJsonValue& value)
{
    return rawTextCaseFromJson<ExpenseCategory>(value);
}

QString ExpenseCategory::rawValue() const
{
    return QString::fromUtf16(rawTexts[m_value]);
}

QString ExpenseCategory::localizedName() const
{
    return LocalizedStrings::text(QStringLiteral("expense.category.") + rawValue());
}

QString ExpenseCategory::symbolName() const
{
    static constexpr std::array<const char16_t*, 18> symbols = { u"shippingbox", u"person.2", u"building.2", u"phone",
        u"desktopcomputer", u"paperclip", u"megaphone", u"airplane", u"car", u"graduationcap", u"briefcase",
        u"umbrella", u"printer", u"creditcard", u"cart", u"fork.knife", u"gift", u"square.grid.2x2" };
    return QString::fromUtf16(symbols[m_value]);
}
