// The one day that stands for the time of supply of an invoice.
#pragma once

#include "model/Date.h"

#include <QString>

#include <optional>

// The first that exists of: the delivery date, the end of the service period (both ends set), the
// latest end among the stored service days (`serviceDaysData`), the invoice date.
Date serviceDate(std::optional<Date> deliveryDate, std::optional<Date> servicePeriodStart,
    std::optional<Date> servicePeriodEnd, const std::optional<QString>& serviceDaysData, Date invoiceDate);
