// Where a generated draft tells its template that it leaves.
#include "numbering/issuing/DraftTemplateHook.h"

#include "model/Invoice.h"

namespace {

// Built at first use, so installing does not depend on the order in which static objects are set
// up.
DraftTemplateHook::Function& installed()
{
    static DraftTemplateHook::Function function;
    return function;
}

} // namespace

void DraftTemplateHook::install(Function function)
{
    installed() = std::move(function);
}

DraftTemplateHook::AfterSave DraftTemplateHook::release(Invoice& draft, Reason reason, ObjectContext& context, const Date& now)
{
    // The empty function returned here throws when called, so callers test it first.
    if (!installed() || !draft.recurringInvoice() || draft.isIssued())
        return {};
    return installed()(draft, reason, context, now);
}
