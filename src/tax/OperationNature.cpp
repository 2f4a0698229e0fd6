// The nature of a document's operations.
#include "tax/OperationNature.h"

#include "store/LocalizedStrings.h"

const QList<OperationNature>& OperationNature::allCases()
{
    static const QList<OperationNature> cases = { goods, services, mixed };
    return cases;
}

std::optional<OperationNature> OperationNature::fromRawValue(QStringView text)
{
    for (OperationNature nature : allCases()) {
        if (text == nature.rawValue())
            return nature;
    }
    return std::nullopt;
}

QString OperationNature::rawValue() const
{
    switch (m_value) {
    case goods:
        return QStringLiteral("goods");
    case services:
        return QStringLiteral("services");
    case mixed:
        return QStringLiteral("mixed");
    }
    return QStringLiteral("services");
}

QString OperationNature::localizedName() const
{
    return LocalizedStrings::text(QStringLiteral("operationNature.") + rawValue());
}

std::optional<OperationNature> OperationNature::fromStored(const std::optional<QString>& text)
{
    return text ? fromRawValue(*text) : std::nullopt;
}

std::optional<QString> OperationNature::toStored(std::optional<OperationNature> nature)
{
    return nature ? std::optional<QString>(nature->rawValue()) : std::nullopt;
}
