// The recurring-template release of trashed and deleted drafts.
#include "numbering/issuing/RecurringDraftRelease.h"

#include "model/Invoice.h"

namespace {

// Holds one process-wide function in a function-local static, created at first use so that
// install() works even during static initialisation; a later install() replaces the earlier
// function.
RecurringDraftRelease::Function& installed()
{
    static RecurringDraftRelease::Function function;
    return function;
}

} // namespace

void RecurringDraftRelease::install(Function release)
{
    installed() = std::move(release);
}

void RecurringDraftRelease::release(Invoice& draft, Reason reason, ObjectContext& context)
{
    // Calling an empty std::function throws, so it is tested first.
    if (installed() && draft.recurringInvoice() && !draft.isIssued())
        installed()(draft, reason, context);
}
