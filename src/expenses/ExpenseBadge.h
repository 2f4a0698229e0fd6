// The small coloured labels that mark an expense's special cases on every screen.
#pragma once

#include "expenses/ExpenseColor.h"

#include <QString>

#include <array>
#include <optional>

class Expense;

struct ExpenseBadge
{
    QString title;
    // The icon table's name of a symbol before the title.
    std::optional<QString> systemImage;
    ExpenseColor color = ExpenseColor::secondary;

    bool operator==(const ExpenseBadge&) const = default;

    // In their fixed order: document kind, to review, locked, foreign currency; each absent unless it applies.
    // The base currency is the active company's.
    static std::array<std::optional<ExpenseBadge>, 4> badges(const Expense& expense);
};
