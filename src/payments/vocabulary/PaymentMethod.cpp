// How a payment was made.
#include "payments/vocabulary/PaymentMethod.h"

#include "store/RawValueTable.h"

namespace {

// Ties each payment method to its raw text and its display text in one table, from which the list
// of cases and the conversions are answered. Only the display name of paypal bypasses the table. A
// new enum value needs a row here to appear in allCases().
constexpr auto paymentMethodTable = rawValueTable<PaymentMethod>({
    { PaymentMethod::bankTransfer, u"bankTransfer", u"Überweisung" },
    { PaymentMethod::cash, u"cash", u"Bar" },
    { PaymentMethod::paypal, u"paypal", u"PayPal" },
    { PaymentMethod::creditCard, u"creditCard", u"Kreditkarte" },
    { PaymentMethod::other, u"other", u"Sonstige" },
});

} // namespace

const QList<PaymentMethod>& PaymentMethod::allCases()
{
    // Static because callers get a reference: a list local to the call would be gone on return.
    static const QList<PaymentMethod> cases = paymentMethodTable.allCases();
    return cases;
}

std::optional<PaymentMethod> PaymentMethod::fromRawValue(QStringView text)
{
    return paymentMethodTable.fromRawValue(text);
}

std::optional<PaymentMethod> PaymentMethod::fromStored(const std::optional<QString>& text)
{
    return paymentMethodTable.fromStored(text);
}

QString PaymentMethod::rawValue() const
{
    return paymentMethodTable.rawValue(*this);
}

QString PaymentMethod::displayName() const
{
    // "PayPal" is a name and the same in every language.
    if (m_value == paypal)
        return QStringLiteral("PayPal");
    return paymentMethodTable.localizedName(*this);
}
