// Where an expense came from.
#include "company/ExpenseSourceKind.h"

#include "store/RawValueTable.h"

namespace {

constexpr auto expenseSourceKindTable = rawValueTable<ExpenseSourceKind>({
    { ExpenseSourceKind::eInvoiceXML, u"eInvoiceXML" },
    { ExpenseSourceKind::eInvoicePDF, u"eInvoicePDF" },
    { ExpenseSourceKind::pdf, u"pdf" },
    { ExpenseSourceKind::image, u"image" },
    { ExpenseSourceKind::scan, u"scan" },
    { ExpenseSourceKind::manual, u"manual" },
});

} // namespace

const QList<ExpenseSourceKind>& ExpenseSourceKind::allCases()
{
    static const QList<ExpenseSourceKind> cases = expenseSourceKindTable.allCases();
    return cases;
}

std::optional<ExpenseSourceKind> ExpenseSourceKind::fromRawValue(QStringView text)
{
    return expenseSourceKindTable.fromRawValue(text);
}

std::optional<ExpenseSourceKind> ExpenseSourceKind::fromJson(const QJsonValue& value)
{
    return expenseSourceKindTable.fromJson(value);
}

QString ExpenseSourceKind::rawValue() const
{
    return expenseSourceKindTable.rawValue(*this);
}
