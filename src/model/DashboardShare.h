// The entity DashboardShare: what one invoice or expense adds to the dashboard's figures, kept with
// the record so that the figures are sums over these rows rather than a pass over all documents. An
// invoice has one row per payment event (its day, gross and net) and one for what is still
// receivable; an expense one row, paid or payable. Amounts are whole millionths of a cent, so that
// the sums of the store are exact. A marker row per company tells that its shares are complete and
// under which country they were computed; until then a row per kind of records tells through which
// id (`ownerID`) the first computation has written them, so that it goes on there after a quit.
#pragma once

#include "store/ManagedObject.h"

#include <QString>

#define TALLWICK_DASHBOARD_SHARE_PROPERTIES(ATTR, TO_ONE, TO_MANY) \
    ATTR(Uuid, id, Id) \
    ATTR(Uuid, ownerID, OwnerID) \
    ATTR(OptUuid, companyID, CompanyID) \
    ATTR(Text, kindRaw, KindRaw) \
    ATTR(OptDate, date, Date) \
    ATTR(OptDate, paidDate, PaidDate) \
    ATTR(Int64, gross, Gross) \
    ATTR(Int64, net, Net) \
    ATTR(Bool, unconverted, Unconverted) \
    ATTR(OptText, countryRaw, CountryRaw)

class DashboardShare : public ManagedObject
{
    TALLWICK_ENTITY(DashboardShare, TALLWICK_DASHBOARD_SHARE_PROPERTIES)

public:
    // The kinds of rows, as stored in `kindRaw`.
    static QString income() { return QStringLiteral("income"); }
    static QString receivable() { return QStringLiteral("receivable"); }
    // A paid expense: dated by its paid date or its invoice date, counted once paid as of the day.
    static QString paidExpense() { return QStringLiteral("paidExpense"); }
    // An unpaid expense, dated by its due date.
    static QString payable() { return QStringLiteral("payable"); }
    static QString marker() { return QStringLiteral("marker"); }
    // The first computation's progress over the invoices and over the expenses.
    static QString invoicesWritten() { return QStringLiteral("invoicesWritten"); }
    static QString expensesWritten() { return QStringLiteral("expensesWritten"); }

protected:
    void awakeFromInsert() override;
};
