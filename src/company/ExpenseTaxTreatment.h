// How the VAT of an expense is treated; stored in `taxTreatmentRaw`.
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class ExpenseTaxTreatment
{
public:
    enum Value : quint8 { standard, reverseCharge, intraCommunity, foreignVAT };

    constexpr ExpenseTaxTreatment(Value value = standard)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<ExpenseTaxTreatment>& allCases();
    // The raw text compared exactly; any other text, the empty one too, is no case.
    static std::optional<ExpenseTaxTreatment> fromRawValue(QStringView text);
    static std::optional<ExpenseTaxTreatment> fromJson(const QJsonValue& value);
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QJsonValue toJson() const { return rawValue(); }
    // The name shown to the user, in the interface language.
    QString localizedName() const;

private:
    Value m_value;
};
