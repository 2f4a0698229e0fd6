// Switching the active company from a screen.
#include "company/CompanySwitch.h"

#include "company/ActiveCompany.h"

namespace {

std::function<bool()>& probe()
{
    // A function-local static is built on first use, so the probe can be installed at any point of
    // start-up.
    static std::function<bool()> installed;
    return installed;
}

} // namespace

void CompanySwitch::setUnsavedInputProbe(std::function<bool()> unsavedInput)
{
    probe() = std::move(unsavedInput);
}

bool CompanySwitch::hasUnsavedInput()
{
    // Calling an empty std::function throws, so it is tested first; with no probe installed the
    // answer is false.
    return probe() && probe()();
}

CompanySwitch::Outcome CompanySwitch::request(const CompanyScope& target, ObjectContext& context,
    std::optional<CompanyScope>& pending, ActiveCompany& activeCompany)
{
    // Checked before the probe, so picking the active company never raises the question.
    if (target == activeCompany.scope())
        return Outcome::unchanged;
    if (hasUnsavedInput()) {
        pending = target;
        return Outcome::needsConfirmation;
    }
    activeCompany.select(target, context);
    return Outcome::switched;
}

void CompanySwitch::confirm(std::optional<CompanyScope>& pending, ObjectContext& context, ActiveCompany& activeCompany)
{
    if (!pending)
        return;
    // Copied first, because reset() destroys the value that `pending` holds.
    const CompanyScope target = *pending;
    pending.reset();
    activeCompany.select(target, context);
}
