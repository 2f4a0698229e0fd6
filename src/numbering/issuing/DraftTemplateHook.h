// Where a draft generated from a recurring template tells its template that it leaves: moved to the
// trash, or deleted for good (by the trash screen, emptying the trash or the retention purge). The
// recurring invoices install what that means for their schedule. The installed function runs
// before the change is saved, changing objects only (a rollback undoes it), and returns what to do
// once the save has succeeded. Without an installed function nothing more happens.
#pragma once

#include "store/Date.h"

#include <functional>

class Invoice;
class ObjectContext;

class DraftTemplateHook
{
public:
    enum class Reason { trashed, deleted };
    using AfterSave = std::function<void()>;
    using Function = std::function<AfterSave(Invoice& draft, Reason reason, ObjectContext& context, const Date& now)>;

    static void install(Function function);
    // For a draft that came from a template: the installed function's after-save step; else none.
    static AfterSave release(Invoice& draft, Reason reason, ObjectContext& context, const Date& now);
};
