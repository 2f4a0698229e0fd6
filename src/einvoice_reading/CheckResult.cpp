// The raw values of the field lists of a check finding.
#include "einvoice_reading/CheckResult.h"

QString CheckResult::name(TotalField field)
{
    // Without a default label, a compiler that checks enum switches can report an enumerator added
    // later but not handled here.
    switch (field) {
    case TotalField::lineTotal:
        return QStringLiteral("lineTotal");
    case TotalField::netTotal:
        return QStringLiteral("netTotal");
    case TotalField::grossTotal:
        return QStringLiteral("grossTotal");
    case TotalField::amountDue:
        return QStringLiteral("amountDue");
    case TotalField::vatBreakdown:
        return QStringLiteral("vatBreakdown");
    }
    // Reached only with a value outside the enumerators, such as one cast from an integer; the
    // result is then a null QString.
    return {};
}

QString CheckResult::name(CoreField field)
{
    // As above, a new enumerator needs its own case, or its name comes back null.
    switch (field) {
    case CoreField::number:
        return QStringLiteral("number");
    case CoreField::issueDate:
        return QStringLiteral("issueDate");
    case CoreField::currency:
        return QStringLiteral("currency");
    case CoreField::sellerName:
        return QStringLiteral("sellerName");
    case CoreField::buyerName:
        return QStringLiteral("buyerName");
    }
    return {};
}
