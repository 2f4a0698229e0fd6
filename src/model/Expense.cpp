// The entity Expense.
#include "model/Expense.h"

#include "model/ExpenseChange.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "model/LocalizedStrings.h"

#include <QDateTime>

#define TW_CLASS Expense
TALLWICK_DEFINE_ENTITY(Expense, TALLWICK_EXPENSE_PROPERTIES,
    .index({QStringLiteral("companyID"), QStringLiteral("invoiceDate")}))
#undef TW_CLASS

void Expense::awakeFromInsert()
{
    const Date now = Date::now();
    setCreatedAt(now);
    setUpdatedAt(now);
    setInvoiceDate(now);
    setReceivedDate(now);
    setDocumentKindRaw(QStringLiteral("invoice"));
    setCurrencyCode(QStringLiteral("EUR"));
    setNetTotal(0);
    setVatTotal(0);
    setGrossTotal(0);
    setTaxTreatmentRaw(QStringLiteral("standard"));
    setOwnSmallBusiness(false);
    setInputTaxFlatRate(false);
    setPaymentStatusRaw(QStringLiteral("open"));
    setSourceKindRaw(QStringLiteral("manual"));
}

std::optional<Error> Expense::validateForDelete() const
{
    // A locked ("festgeschrieben") expense stays, whichever context tries to delete it.
    if (lockedAt())
        return Error::rule(LocalizedStrings::text(QStringLiteral("expense.error.lockedCannotBeDeleted")),
                           QStringLiteral("Tallwick.ExpenseRuleError"), 1);
    return std::nullopt;
}
