// Where a draft generated from a recurring template lets go of its template when it is moved to the
// trash or deleted for good (by the trash screen, emptying the trash or the retention purge). The
// recurring invoices install what that means for their schedule; without an installed function
// nothing more happens. Runs before the change is saved, in the same save.
#pragma once

#include <functional>

class Invoice;
class ObjectContext;

class RecurringDraftRelease
{
public:
    enum class Reason { trashed, deleted };
    using Function = std::function<void(Invoice& draft, Reason reason, ObjectContext& context)>;

    static void install(Function release);
    // Calls the installed function for a draft that came from a recurring template.
    static void release(Invoice& draft, Reason reason, ObjectContext& context);
};
