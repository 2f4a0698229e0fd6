// Where an expense came from.
#include "company/ExpenseSourceKind.h"

#include "store/RawValueTable.h"

namespace {

constexpr auto table = rawValueTable<ExpenseSourceKind>({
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
    static const QList<ExpenseSourceKind> cases = table.allCases();
    return cases;
}

std::optional<ExpenseSourceKind> ExpenseSourceKind::fromRawValue(QStringView text)
{
    return table.fromRawValue(text);
}

std::optional<ExpenseSourceKind> ExpenseSourceKind::fromJson(const QJsonValue& value)
{
    return table.fromJson(value);
}

QString ExpenseSourceKind::rawValue() const
{
    return table.rawValue(*this);
}
