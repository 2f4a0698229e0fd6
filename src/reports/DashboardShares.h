// The dashboard's figures kept per record in the store (`DashboardShare`): each save replaces the
// rows of the invoices and expenses it changes, together with the originals and refunding documents
// whose amounts hang on them, in the same transaction. This is the save hook, installed where the
// store is made; the first computation for a store of an earlier version (`DashboardShareComputation`)
// hands its batches to it, and the figures are summed from the rows (`DashboardSharesReading`).
#pragma once

#include "reports/DashboardShareRows.h"

#include "company/scope/CompanyScope.h"
#include "store/PersistentHistory.h"

class ObjectContext;
class PersistentStore;

class DashboardShares
{
public:
    DashboardShares() = delete;

    // Every context of the store writes the shares of what it saves from now on.
    static void install(PersistentStore& store);
    // Whether the store's saves write the shares.
    static bool isInstalled(const PersistentStore& store);

    // The hook's work in a save, inside its transaction: replaces the rows of the records the
    // context is about to save, and puts the batch the context carries in place.
    static void writeChanged(ObjectContext& context);

    // A batch of the first computation: the company's rows of a range of records, computed from
    // the store as it was at `readAt`, inserted into the context before its save. The save puts them
    // in place of the rows the store holds for that range; when a record they hang on was saved
    // since, the rows are computed again inside the save's transaction, which no other writer comes
    // between.
    struct Batch
    {
        CompanyScope scope;
        DashboardShareRows::Records records = DashboardShareRows::Records::invoices;
        DashboardShareRows::Range range;
        HistoryToken readAt;
    };
    // The context's next save carries the batch.
    static void carry(ObjectContext& context, const Batch& batch);
};
