// How an expense was paid.
#include "company/ExpensePaymentMethod.h"

#include "company/RawTextCases.h"

#include "store/LocalizedStrings.h"

#include <array>

namespace {

constexpr std::array<const char16_t*, 7> rawTexts
    = { u"bankTransfer", u"directDebit", u"card", u"cash", u"paypal", u"privateFunds", u"other" };

} // namespace

const QList<ExpensePaymentMethod>& ExpensePaymentMethod::allCases()
{
    static const QList<ExpensePaymentMethod> cases
        = { bankTransfer, directDebit, card, cash, paypal, privateFunds, other };
    return cases;
}

std::optional<ExpensePaymentMethod> ExpensePaymentMethod::fromRawValue(QStringView text)
{
    return rawTextCase<ExpensePaymentMethod>(text);
}

std::optional<ExpensePaymentMethod> ExpensePaymentMethod::fromJson(const QJsonValue& value)
{
    return rawTextCaseFromJson<ExpensePaymentMethod>(value);
}

QString ExpensePaymentMethod::rawValue() const
{
    return QString::fromUtf16(rawTexts[m_value]);
}

QString ExpensePaymentMethod::localizedName() const
{
    // The brand name is the same in every language.
    if (m_value == paypal)
        return QStringLiteral("PayPal");
    return LocalizedStrings::text(QStringLiteral("expense.payment.") + rawValue());
}
