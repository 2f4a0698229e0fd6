// Helpers of the tests of the tax rules (also of the entities' tax values): local days and
// findings in short.
#pragma once

#include "TestSupport.h"

#include "store/Date.h"
#include "tax/ValidationIssue.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

namespace TaxTestSupport {

// 12:00 of a local calendar day, the form date-only attributes are stored in.
inline Date noon(int year, int month, int day)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(12, 0), Qt::LocalTime));
}

// The issues as "E:field" / "W:field", in order.
inline QStringList issueSummary(const QList<ValidationIssue>& issues)
{
    QStringList result;
    for (const ValidationIssue& issue : issues)
        result.append((issue.severity == ValidationIssue::Severity::error ? QStringLiteral("E:") : QStringLiteral("W:"))
            + issue.field.value_or(QString()));
    return result;
}

} // namespace TaxTestSupport
