// The log category of recurring invoices ("Serienrechnungen").
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcRecurring)
