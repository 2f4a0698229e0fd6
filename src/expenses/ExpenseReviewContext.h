// The place of an expense inside a review of several received receipts: which one of how many, and
// how the review goes on when the user skips or discards it.
#pragma once

#include <functional>

struct ExpenseReviewContext
{
    int position = 1;
    int total = 1;
    // Leave this expense for later.
    std::function<void()> onSkip;
    // Discard this expense.
    std::function<void()> onDiscard;
};
