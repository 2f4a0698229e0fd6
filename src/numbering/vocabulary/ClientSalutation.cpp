// The salutation of a client.
#include "numbering/vocabulary/ClientSalutation.h"

const QList<ClientSalutation>& ClientSalutation::allCases()
{
    static const QList<ClientSalutation> cases = { herr, frau, neutral };
    return cases;
}

std::optional<ClientSalutation> ClientSalutation::fromRawValue(QStringView text)
{
    for (ClientSalutation salutation : allCases()) {
        if (text == salutation.rawValue())
            return salutation;
    }
    return std::nullopt;
}

std::optional<ClientSalutation> ClientSalutation::fromStored(const std::optional<QString>& text)
{
    return text ? fromRawValue(*text) : std::nullopt;
}

QString ClientSalutation::rawValue() const
{
    switch (m_value) {
    case herr:
        return QStringLiteral("herr");
    case frau:
        return QStringLiteral("frau");
    case neutral:
        return QStringLiteral("neutral");
    }
    return QStringLiteral("neutral");
}
