// The e-mail check the host installed for the feedback form.
#include "Pellaro/views/PellaroEmailCheck.h"

#include <utility>

namespace PellaroEmailCheck {

namespace {

Check& current()
{
    static Check check;
    return check;
}

} // namespace

void install(Check check)
{
    current() = std::move(check);
}

const Check& installed()
{
    return current();
}

} // namespace PellaroEmailCheck
