// The first computation of a company's dashboard shares, for a store of an earlier version and a
// company whose country changed: its invoices and then its expenses, a range of ids at a time, each
// range read from the store and written as an ordinary save that the save hook puts in place. A
// long history never stands in memory at once, saves of other contexts and processes go between
// the batches, and a computation stopped (the program ends) goes on where its last batch ended.
#pragma once

#include "company/scope/CompanyScope.h"
#include "store/Result.h"

#include <functional>

class ObjectContext;
class PersistentStore;

class DashboardShareComputation
{
public:
    DashboardShareComputation() = delete;

    // Computes the company's shares and marks them complete under its country. For a context of its
    // own, which holds no changes, on a store whose saves write the shares (`DashboardShares`); it
    // forgets each batch once saved. Ends early, and says so, once the context is asked to stop.
    // `afterBatch`, when given, runs on the context's thread after each batch is saved.
    static Status complete(
        ObjectContext& context, const CompanyScope& scope, const std::function<void()>& afterBatch = {});
    // The same on a context made for it and waited for: for a store of few records.
    static Status completeOnOwnContext(PersistentStore& store, const CompanyScope& scope);

    // Records of one batch.
    static constexpr qsizetype invoicesPerBatch = 500;
    static constexpr qsizetype expensesPerBatch = 500;
};
