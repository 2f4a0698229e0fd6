// The nature of a document's operations (goods, services or both), which French invoices state.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class OperationNature
{
public:
    enum Value : quint8 { goods, services, mixed };

    constexpr OperationNature(Value value = services)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<OperationNature>& allCases();
    static std::optional<OperationNature> fromRawValue(QStringView text);
    QString rawValue() const;
    QString localizedName() const;

    // A stored raw value; absent or unknown reads as nothing.
    static std::optional<OperationNature> fromStored(const std::optional<QString>& text);
    // The raw value to store; nothing clears the attribute.
    static std::optional<QString> toStored(std::optional<OperationNature> nature);

private:
    Value m_value;
};
