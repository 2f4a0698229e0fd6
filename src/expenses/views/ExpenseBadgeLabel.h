// One expense badge as a small bold capsule, with its symbol when it has one.
#pragma once

#include "expenses/ExpenseBadge.h"
#include "expenses/views/ExpenseCapsule.h"

class ExpenseBadgeLabel : public ExpenseCapsule
{
    Q_OBJECT

public:
    explicit ExpenseBadgeLabel(const ExpenseBadge& badge, QWidget* parent = nullptr);
};
