// The one-time rewrite of stored document totals that no longer match the documents' lines.
#pragma once

#include <optional>

class ObjectContext;
class UserDefaults;

namespace StoredTotalsRepair {

// User-defaults key: 1 once a repair has been saved; nothing resets it.
inline constexpr char versionKey[] = "storedTotalsRepairVersion";
// A stored amount this close to the recomputed one is left as it is.
inline constexpr double tolerance = 0.0005;

// Runs the repair once per installation: repairs, saves, then records the version. Returns the
// number of documents rewritten; 0 when it ran before or its save failed (the changes are then
// rolled back, the failure logged, and the next call tries again).
int runOnce(ObjectContext& context, UserDefaults& defaults);
// The same in parts, for a context of another thread: whether the repair is still to run; the
// repair and its save in the context, with the number rewritten or nothing when the save failed
// (rolled back and logged); and the record that it ran, on the thread of the settings.
bool isDue(UserDefaults& defaults);
std::optional<int> repairAndSave(ObjectContext& context);
void recordDone(UserDefaults& defaults);

// Rewrites net, VAT and gross of the draft invoices and draft quotes of all companies whose stored
// totals are off by more than the tolerance, and counts them. Issued, cancelled and trashed
// documents keep their totals: their archive and PDF were made from them. Does not save.
void repairAll(ObjectContext& context, int& counter);

} // namespace StoredTotalsRepair
