// The two standard charts of accounts a DATEV export can book on.
#pragma once

#include <QList>
#include <QString>

#include <optional>

class DatevKontenrahmen
{
public:
    enum Value : quint8 { skr03, skr04 };

    constexpr DatevKontenrahmen(Value value = skr03)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<DatevKontenrahmen>& allCases();
    // "SKR03" or "SKR04", compared exactly.
    static std::optional<DatevKontenrahmen> fromRawValue(const QString& text);
    // A stored chart: only the exact text "SKR04" is SKR04; absent or any other text is SKR03.
    static DatevKontenrahmen fromStored(const std::optional<QString>& text);
    QString rawValue() const;
    // The code of the EXTF header: "03" or "04".
    QString headerCode() const;
    QString id() const { return rawValue(); }

private:
    Value m_value;
};
