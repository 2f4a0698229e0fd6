// The salutation of a client, stored as its raw text in the client's `salutation`.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

class ClientSalutation
{
public:
    enum Value : quint8 { herr, frau, neutral };

    constexpr ClientSalutation(Value value = neutral)
        : m_value(value)
    { }
    constexpr operator Value() const { return m_value; }

    static const QList<ClientSalutation>& allCases();
    // "herr", "frau", "neutral", compared exactly: "Herr" is no salutation.
    static std::optional<ClientSalutation> fromRawValue(QStringView text);
    static std::optional<ClientSalutation> fromStored(const std::optional<QString>& text);
    QString rawValue() const;
    QString id() const { return rawValue(); }

private:
    Value m_value;
};
