// The text forms of the partner editors.
#include "partners/PartnerTextForms.h"

#include "model/IBANChecks.h"
#include "tax/TextTrimming.h"

namespace PartnerTextForms {

std::optional<QString> trimmedNonEmptyText(QStringView text)
{
    QString trimmed = TextTrimming::trimmed(text);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

std::optional<QString> unlessEmpty(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString ibanDisplayForm(QStringView text)
{
    return ibanInGroupsOfFour(text);
}

std::optional<qint64> wholeNumber(QStringView text)
{
    const QString trimmed = TextTrimming::trimmedBlanks(text);
    qsizetype start = 0;
    bool negative = false;
    if (!trimmed.isEmpty() && (trimmed.front() == QLatin1Char('+') || trimmed.front() == QLatin1Char('-'))) {
        negative = trimmed.front() == QLatin1Char('-');
        start = 1;
    }
    if (start == trimmed.size())
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = start; i < trimmed.size(); ++i) {
        const char16_t c = trimmed.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Longer numbers than any term are out of range anyway; stop before the value overflows.
        if (value > 1'000'000'000'000LL)
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return negative ? -value : value;
}

} // namespace PartnerTextForms
