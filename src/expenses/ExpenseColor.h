// The named colours of expense states and badges; the views map them to the system's palette.
#pragma once

enum class ExpenseColor { green, blue, red, orange, purple, secondary };
