// The reading of a whole number that a form or a stored record holds as text.
#pragma once

#include <QStringView>
#include <QtGlobal>

#include <optional>

// An optional sign, then ASCII digits only, at most 18 of them, so that every number read fits 64
// bits; none for anything else, the empty text too. The text is taken as it is: the caller trims it
// by its own rule.
std::optional<qint64> wholeNumberText(QStringView text);
