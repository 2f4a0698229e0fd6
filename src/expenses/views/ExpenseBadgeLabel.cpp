// The badge label of an expense.
#include "expenses/views/ExpenseBadgeLabel.h"

#include "expenses/views/ExpenseColors.h"

// Passes the badge's title, symbol and palette colour to the capsule, in bold Caption2 with a 14 %
// fill.
ExpenseBadgeLabel::ExpenseBadgeLabel(const ExpenseBadge& badge, QWidget* parent)
    : ExpenseCapsule(badge.title, badge.systemImage, ExpenseColors::color(badge.color),
        Look { FontSpec(TextStyle::Caption2, QFont::Bold), 7, 3, 0.14 }, parent)
{ }
