// Several saves of one context as one transaction of the store: each save writes at once (later
// fetches of the context see it, and its objects can be let go), but nothing is committed, and no
// other context learns of it, until the whole is committed; a rollback undoes every save since the
// start. Other writers wait meanwhile. Used where a long import must be all or nothing without
// holding all of it in memory.
#pragma once

#include "store/Result.h"

class ObjectContext;

namespace EnclosingTransaction {

// From now on the context's saves stay open; on the context's own thread.
Status begin(ObjectContext& context);
// Commits every save since begin(), with pending changes of the context saved first.
Status commit(ObjectContext& context);
// Undoes every save since begin() and drops the context's unsaved changes.
void rollback(ObjectContext& context);

// How the requests reach the context's save; not for other use.
inline constexpr char requestKey[] = "EnclosingTransaction.request";

} // namespace EnclosingTransaction
