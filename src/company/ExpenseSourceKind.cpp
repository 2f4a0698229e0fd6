// Where an expense came from.
#include "company/ExpenseSourceKind.h"

#include "company/RawTextCases.h"

#include <array>

namespace {

constexpr std::array<const char16_t*, 6> rawTexts
    = { u"eInvoiceXML", u"eInvoicePDF", u"pdf", u"image", u"scan", u"manual" };

} // namespace

const QList<ExpenseSourceKind>& ExpenseSourceKind::allCases()
{
    static const QList<ExpenseSourceKind> cases = { eInvoiceXML, eInvoicePDF, pdf, image, scan, manual };
    return cases;
}

std::optional<ExpenseSourceKind> ExpenseSourceKind::fromRawValue(QStringView text)
{
    return rawTextCase<ExpenseSourceKind>(text);
}

std::optional<ExpenseSourceKind> ExpenseSourceKind::fromJson(const QJsonValue& value)
{
    return rawTextCaseFromJson<ExpenseSourceKind>(value);
}

QString ExpenseSourceKind::rawValue() const
{
    return QString::fromUtf16(rawTexts[m_value]);
}
