// The text forms of the partner editors.
#include "partners/PartnerTextForms.h"

#include "model/IBANChecks.h"
#include "tax/TextTrimming.h"
#include "tax/WholeNumberText.h"

namespace PartnerTextForms {

std::optional<QString> trimmedNonEmptyText(QStringView text)
{
    // White space alone counts as no text, whereas `unlessEmpty` keeps it as a value.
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
    // Only blanks are trimmed before parsing: " 14 " gives 14, while "14" followed by a line break
    // is refused, as the break stays in.
    return wholeNumberText(TextTrimming::trimmedBlanks(text));
}

} // namespace PartnerTextForms
