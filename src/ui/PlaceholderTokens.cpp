// The placeholder tokens offered under document-text and e-mail template fields.
#include "ui/PlaceholderTokens.h"

#include "store/LocalizedStrings.h"

namespace PlaceholderTokens {

QStringList split(const QString& emailTokens, const QString& tokens)
{
    return (emailTokens + QLatin1Char(' ') + tokens).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QStringList list()
{
    return split(LocalizedStrings::text(QStringLiteral("placeholders.emailTokens")),
        LocalizedStrings::text(QStringLiteral("placeholders.tokens")));
}

} // namespace PlaceholderTokens
