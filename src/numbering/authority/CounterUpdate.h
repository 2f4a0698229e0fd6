// The load-decide-save loop that every user of the counter store runs on one record: load, decide
// what to write from the loaded value, save by compare-and-set, and after a conflict load again,
// up to a bounded number of saves.
#pragma once

#include "numbering/authority/CounterStore.h"
#include "numbering/issuing/NumberAuthority.h"

#include <functional>

namespace CounterUpdate {

// What to write for a loaded counter: none ends the update successfully without writing; an error
// ends it with that error.
using Decision = std::variant<std::optional<qint64>, NumberAuthorityError>;
using Decide = std::function<Decision(const LoadedCounter&)>;

// maxRetries 0 fails at once without touching the store. A failing load, an unconfirmed or refused
// save and conflicts on every allowed save are couldNotClaim; a full storage is counterStoreFull.
std::optional<NumberAuthorityError> run(CounterStore& store, const QString& recordName, int maxRetries,
    const Decide& decide);

}
