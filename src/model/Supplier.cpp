// The entity Supplier.
#include "model/Supplier.h"

#include "model/Expense.h"

#include <QDateTime>

#define TW_CLASS Supplier
TALLWICK_DEFINE_ENTITY(Supplier, TALLWICK_SUPPLIER_PROPERTIES,
    .index({QStringLiteral("companyID")}))
#undef TW_CLASS

void Supplier::awakeFromInsert()
{
    const Date now = Date::now();
    setName(QString());
    setDefaultPaymentTermDays(0);
    setCreatedAt(now);
    setUpdatedAt(now);
}
