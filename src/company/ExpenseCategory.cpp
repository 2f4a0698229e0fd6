// What an expense was spent on.
#include "company/ExpenseCategory.h"

#include "store/LocalizedStrings.h"
#include "store/RawValueTable.h"

#include <array>

namespace {

// Pairs each enumerator with its raw text. These texts are stored with expenses and suppliers, so
// renaming one would leave the values already stored without a match, while an enumerator's own
// name can change freely.
constexpr auto expenseCategoryTable = rawValueTable<ExpenseCategory>({
    { ExpenseCategory::goods, u"goods" },
    { ExpenseCategory::subcontracting, u"subcontracting" },
    { ExpenseCategory::rent, u"rent" },
    { ExpenseCategory::telecom, u"telecom" },
    { ExpenseCategory::software, u"software" },
    { ExpenseCategory::office, u"office" },
    { ExpenseCategory::advertising, u"advertising" },
    { ExpenseCategory::travel, u"travel" },
    { ExpenseCategory::vehicle, u"vehicle" },
    { ExpenseCategory::training, u"training" },
    { ExpenseCategory::consulting, u"consulting" },
    { ExpenseCategory::insurance, u"insurance" },
    { ExpenseCategory::equipmentRental, u"equipmentRental" },
    { ExpenseCategory::fees, u"fees" },
    { ExpenseCategory::assets, u"assets" },
    { ExpenseCategory::entertainment, u"entertainment" },
    { ExpenseCategory::gifts, u"gifts" },
    { ExpenseCategory::other, u"other" },
}, u"expense.category.");

} // namespace

// Counterpart of the TALLWICK_RAW_VALUE_TYPE line in the class; it ties the type to the table
// above.
TALLWICK_DEFINE_RAW_VALUE_TYPE(ExpenseCategory, expenseCategoryTable)

QString ExpenseCategory::localizedName() const
{
    return expenseCategoryTable.localizedName(*this);
}

QString ExpenseCategory::symbolName() const
{
    // Indexed by the enumerator's number, so the order must follow the enum: goods is 0 and gives
    // "shippingbox", other is 17 and gives "square.grid.2x2". A category inserted in the middle
    // needs its symbol at the same position, or every later category shows its neighbour's.
    static constexpr std::array<const char16_t*, 18> symbols = { u"shippingbox", u"person.2", u"building.2", u"phone",
        u"desktopcomputer", u"paperclip", u"megaphone", u"airplane", u"car", u"graduationcap", u"briefcase",
        u"umbrella", u"printer", u"creditcard", u"cart", u"fork.knife", u"gift", u"square.grid.2x2" };
    // operator[] does not check the range, so the array must have an entry for every enumerator.
    return QString::fromUtf16(symbols[m_value]);
}
