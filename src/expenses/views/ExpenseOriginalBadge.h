// The "Original" capsule beside an expense's original: a lock once the expense is locked.
#pragma once

#include "expenses/views/ExpenseCapsule.h"

class ExpenseOriginalBadge : public ExpenseCapsule
{
    Q_OBJECT

public:
    explicit ExpenseOriginalBadge(bool isLocked, QWidget* parent = nullptr);

    bool isLocked() const { return m_locked; }

private:
    bool m_locked;
};
