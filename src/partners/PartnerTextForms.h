// The text forms in which the partner editors show and store identifiers and optional texts.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace PartnerTextForms {

// The text without white space and line breaks at both ends; none when nothing remains.
std::optional<QString> trimmedNonEmptyText(QStringView text);

// The text as it stands; none when it is empty.
std::optional<QString> unlessEmpty(const QString& text);

// An IBAN as shown in a form: spaces removed, upper-cased, a space after every fourth character
// ("DE89 3704 0044 0532 0130 00"). Only the space character goes; the save removes all white space.
QString ibanDisplayForm(QStringView text);

// A whole number of days typed into a form, trimmed of blanks (not of line breaks): an optional
// sign, then decimal digits only. None for anything else, the empty text too.
std::optional<qint64> wholeNumber(QStringView text);

} // namespace PartnerTextForms
