// The log category of recurring invoices.
#include "recurring/RecurringLog.h"

Q_LOGGING_CATEGORY(lcRecurring, "com.vorlix.Tallwick.Serienrechnungen")
