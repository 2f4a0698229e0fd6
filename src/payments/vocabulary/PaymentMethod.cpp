// How a payment was made.
#include "payments/vocabulary/PaymentMethod.h"

#include "store/LocalizedStrings.h"

const QList<PaymentMethod>& PaymentMethod::allCases()
{
    static const QList<PaymentMethod> cases = { bankTransfer, cash, paypal, creditCard, other };
    return cases;
}

std::optional<PaymentMethod> PaymentMethod::fromRawValue(QStringView text)
{
    for (PaymentMethod method : allCases()) {
        if (text == method.rawValue())
            return method;
    }
    return std::nullopt;
}

std::optional<PaymentMethod> PaymentMethod::fromStored(const std::optional<QString>& text)
{
    return text ? fromRawValue(*text) : std::nullopt;
}

QString PaymentMethod::rawValue() const
{
    switch (m_value) {
    case bankTransfer:
        return QStringLiteral("bankTransfer");
    case cash:
        return QStringLiteral("cash");
    case paypal:
        return QStringLiteral("paypal");
    case creditCard:
        return QStringLiteral("creditCard");
    case other:
        return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

QString PaymentMethod::displayName() const
{
    switch (m_value) {
    case bankTransfer:
        return LocalizedStrings::text(QStringLiteral("Überweisung"));
    case cash:
        return LocalizedStrings::text(QStringLiteral("Bar"));
    case paypal:
        return QStringLiteral("PayPal");
    case creditCard:
        return LocalizedStrings::text(QStringLiteral("Kreditkarte"));
    case other:
        return LocalizedStrings::text(QStringLiteral("Sonstige"));
    }
    return {};
}
