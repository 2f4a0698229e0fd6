// The few members of the entities that the letterhead's company lookup names. The fuzz target reads
// raw bytes and never reaches that lookup; should it ever, it stops at once instead of reading a store.
#include "model/CompanyProfile.h"

#include <cstdlib>

DesignSettings CompanyProfile::designSettings() const
{
    std::abort();
}

void ManagedObject::loadSlot(int) const
{
    std::abort();
}

template <> std::optional<QByteArray> SlotValues::typed<QByteArray>(int) const
{
    std::abort();
}
