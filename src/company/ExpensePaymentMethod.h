// How an expense was paid; stored in `paymentMethodRaw` of expenses and `defaultPaymentMethodRaw` of suppliers.
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class ExpensePaymentMethod
{
public:
    enum Value : quint8 { bankTransfer, directDebit, card, cash, paypal, privateFunds, other };

    constexpr ExpensePaymentMethod(Value value = bankTransfer)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<ExpensePaymentMethod>& allCases();
    // The raw text compared exactly; any other text, the empty one too, is no case.
    static std::optional<ExpensePaymentMethod> fromRawValue(QStringView text);
    static std::optional<ExpensePaymentMethod> fromJson(const QJsonValue& value);
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QJsonValue toJson() const { return rawValue(); }
    // The name shown to the user, in the interface language.
    QString localizedName() const;

private:
    Value m_value;
};
