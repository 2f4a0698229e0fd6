// What an expense was spent on; stored in `categoryKey` of expenses and `defaultCategoryKey` of suppliers.
#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class ExpenseCategory
{
public:
    enum Value : quint8 {
        goods,
        subcontracting,
        rent,
        telecom,
        software,
        office,
        advertising,
        travel,
        vehicle,
        training,
        consulting,
        insurance,
        equipmentRental,
        fees,
        assets,
        entertainment,
        gifts,
        other
    };

    constexpr ExpenseCategory(Value value = goods)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<ExpenseCategory>& allCases();
    // The raw text compared exactly; any other text, the empty one too, is no case.
    static std::optional<ExpenseCategory> fromRawValue(QStringView text);
    static std::optional<ExpenseCategory> fromJson(const QJsonValue& value);
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QJsonValue toJson() const { return rawValue(); }
    // The name shown to the user, in the interface language.
    QString localizedName() const;
    QString symbolName() const;

private:
    Value m_value;
};
