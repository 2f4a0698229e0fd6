// The nature of a document's operations.
#include "tax/OperationNature.h"

#include "store/RawValueTable.h"

namespace {

// The names are the texts of "operationNature." + raw text.
constexpr auto operationNatureTable = rawValueTable<OperationNature>({
    { OperationNature::goods, u"goods" },
    { OperationNature::services, u"services" },
    { OperationNature::mixed, u"mixed" },
}, u"operationNature.");

} // namespace

// Returns a reference, so the list is a function-local static that is built on the first call and
// outlives it.
const QList<OperationNature>& OperationNature::allCases()
{
    static const QList<OperationNature> cases = operationNatureTable.allCases();
    return cases;
}

std::optional<OperationNature> OperationNature::fromRawValue(QStringView text)
{
    return operationNatureTable.fromRawValue(text);
}

QString OperationNature::rawValue() const
{
    return operationNatureTable.rawValue(*this);
}

// The text key is the table's prefix plus the raw value, such as "operationNature.goods"; renaming
// a raw value changes both the stored form and this key.
QString OperationNature::localizedName() const
{
    return operationNatureTable.localizedName(*this);
}

std::optional<OperationNature> OperationNature::fromStored(const std::optional<QString>& text)
{
    return operationNatureTable.fromStored(text);
}

// An absent nature stays absent and does not turn into `services`, the constructor's default.
std::optional<QString> OperationNature::toStored(std::optional<OperationNature> nature)
{
    return nature ? std::optional<QString>(nature->rawValue()) : std::nullopt;
}
