// The document numbers that occur more than once in a list, for the numbering reconciliation.
#pragma once

#include <QStringList>

// Each number found twice or more (exact text equality), once, sorted by code points.
QStringList numbersUsedMoreThanOnce(const QStringList& numbers);
