// The installed archive functions.
#include "numbering/issuing/InvoiceArchiving.h"

namespace {
// Built at first use, with its functions empty until something is installed.
InvoiceArchiving& installedArchiving()
{
    static InvoiceArchiving archiving;
    return archiving;
}
} // namespace

const InvoiceArchiving& InvoiceArchiving::installed()
{
    return installedArchiving();
}

void InvoiceArchiving::install(InvoiceArchiving archiving)
{
    // Replaces all functions together; one left empty becomes empty.
    installedArchiving() = std::move(archiving);
}
