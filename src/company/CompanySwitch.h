// Switching the active company from a screen: nothing for the active one, a question first while
// any editor of any window holds unsaved input, otherwise at once.
#pragma once

#include "company/scope/CompanyScope.h"

#include <functional>
#include <optional>

class ActiveCompany;
class ObjectContext;

class CompanySwitch
{
public:
    enum class Outcome { unchanged, needsConfirmation, switched };

    CompanySwitch() = delete;

    // The application tells whether an editor anywhere holds unsaved input.
    static void setUnsavedInputProbe(std::function<bool()> probe);
    static bool hasUnsavedInput();

    // With unsaved input the target waits in `pending` for the screen's question; the switch then
    // happens through confirm().
    static Outcome request(const CompanyScope& target, ObjectContext& context,
        std::optional<CompanyScope>& pending, ActiveCompany& activeCompany);
    // The user chose to discard the input: switches to the pending company and clears it.
    static void confirm(std::optional<CompanyScope>& pending, ObjectContext& context, ActiveCompany& activeCompany);
};
