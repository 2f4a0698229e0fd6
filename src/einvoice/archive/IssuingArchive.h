// What issuing needs of the invoice archive, served by the archive itself: the build at issue, the
// refresh of the archived payment state and the numbers in archived lists of follow-up documents.
#pragma once

#include "numbering/issuing/InvoiceArchiving.h"

namespace IssuingArchive {

// The functions the application installs for issuing once at start.
InvoiceArchiving functions();

} // namespace IssuingArchive
