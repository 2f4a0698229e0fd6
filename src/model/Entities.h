// All entities of the store, and the object model they make up.
#pragma once

#include "model/AdditionalCompany.h"
#include "model/CatalogItem.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/DashboardShare.h"
#include "model/DeviceReport.h"
#include "model/DocumentSequence.h"
#include "model/Expense.h"
#include "model/ExpenseChange.h"
#include "model/ExpenseDocument.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "model/RecurringInvoice.h"
#include "model/Reminder.h"
#include "model/Supplier.h"

class ObjectModel;

namespace TallwickModel {

// The schema version of the store; raise it with every change of the entities.
inline constexpr int version = 4;

// The eighteen entities of the application's store.
const ObjectModel &shared();

} // namespace TallwickModel
