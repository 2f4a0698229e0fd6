// The calendar quarter around a date, moved by whole quarters: one computation for the report
// periods, the expense list's quarter filters and the export's previous-quarter preset.
#pragma once

#include "store/Date.h"

#include <optional>
#include <utility>

// From the first moment of the quarter's first month (in the current time zone), moved by three
// months per offset, to the first moment three months later; offsets cross year boundaries. None
// when the date has no calendar day or a moment cannot be formed.
std::optional<std::pair<Date, Date>> quarterInterval(const Date& containing, int offset);
