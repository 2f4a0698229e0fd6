// The charts of accounts and their stored and header texts.
#include "datev/DatevKontenrahmen.h"

// Maps the two charts to their stored texts and header codes and back; fromRawValue refuses
// unknown text, while fromStored and the two text getters treat whatever is not skr04 as skr03.
const QList<DatevKontenrahmen>& DatevKontenrahmen::allCases()
{
    static const QList<DatevKontenrahmen> cases = { skr03, skr04 };
    return cases;
}

std::optional<DatevKontenrahmen> DatevKontenrahmen::fromRawValue(const QString& text)
{
    if (text == QLatin1String("SKR03"))
        return skr03;
    if (text == QLatin1String("SKR04"))
        return skr04;
    return std::nullopt;
}

DatevKontenrahmen DatevKontenrahmen::fromStored(const std::optional<QString>& text)
{
    // The presence test must come first, because dereferencing an absent optional is undefined.
    return text && *text == QLatin1String("SKR04") ? skr04 : skr03;
}

QString DatevKontenrahmen::rawValue() const
{
    return m_value == skr04 ? QStringLiteral("SKR04") : QStringLiteral("SKR03");
}

QString DatevKontenrahmen::headerCode() const
{
    return m_value == skr04 ? QStringLiteral("04") : QStringLiteral("03");
}
