// What kind of document an expense is.
#include "company/ExpenseDocumentKind.h"

#include "company/RawTextCases.h"

#include "store/LocalizedStrings.h"

#include <array>

namespace {

constexpr std::array<const char16_t*, 4> rawTexts = { u"invoice", u"creditNote", u"receipt", u"ownReceipt" };

} // namespace

const QList<ExpenseDocumentKind>& ExpenseDocumentKind::allCases()
{
    static const QList<ExpenseDocumentKind> cases = { invoice, creditNote, receipt, ownReceipt };
    return cases;
}

std::optional<ExpenseDocumentKind> ExpenseDocumentKind::fromRawValue(QStringView text)
{
    return rawTextCase<ExpenseDocumentKind>(text);
}

std::optional<ExpenseDocumentKind> ExpenseDocumentKind::fromJson(const QJsonValue& value)
{
    return rawTextCaseFromJson<ExpenseDocumentKind>(value);
}

QString ExpenseDocumentKind::rawValue() const
{
    return QString::fromUtf16(rawTexts[m_value]);
}

QString ExpenseDocumentKind::localizedName() const
{
    return LocalizedStrings::text(QStringLiteral("expense.kind.") + rawValue());
}

QString ExpenseDocumentKind::shortName() const
{
    return m_value == receipt ? LocalizedStrings::text(QStringLiteral("expense.kind.short.receipt")) : localizedName();
}
