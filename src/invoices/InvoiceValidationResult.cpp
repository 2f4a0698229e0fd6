// What the save dialogs and the fields take of the validation's findings.
#include "invoices/InvoiceValidationResult.h"

#include <algorithm>

namespace {

// Answers questions about one ordered list of findings by scanning it afresh on each call, with
// nothing cached. The message lists build on errors() and warnings(), which both filter through
// this helper, so the stored order carries through to the dialogs.
QList<ValidationIssue> withSeverity(const QList<ValidationIssue>& issues, ValidationIssue::Severity severity)
{
    QList<ValidationIssue> result;
    for (const ValidationIssue& issue : issues) {
        if (issue.severity == severity)
            result.append(issue);
    }
    return result;
}

} // namespace

bool InvoiceValidationResult::hasErrors() const
{
    // An empty list gives false, and the scan stops at the first error without copying findings.
    return std::any_of(issues.cbegin(), issues.cend(),
        [](const ValidationIssue& issue) { return issue.severity == ValidationIssue::Severity::error; });
}

bool InvoiceValidationResult::hasWarnings() const
{
    return std::any_of(issues.cbegin(), issues.cend(),
        [](const ValidationIssue& issue) { return issue.severity == ValidationIssue::Severity::warning; });
}

QList<ValidationIssue> InvoiceValidationResult::errors() const
{
    return withSeverity(issues, ValidationIssue::Severity::error);
}

QList<ValidationIssue> InvoiceValidationResult::warnings() const
{
    return withSeverity(issues, ValidationIssue::Severity::warning);
}

QStringList InvoiceValidationResult::errorMessages() const
{
    QStringList messages;
    for (const ValidationIssue& issue : errors())
        messages.append(issue.message);
    return messages;
}

QStringList InvoiceValidationResult::warningMessages() const
{
    QStringList messages;
    for (const ValidationIssue& issue : warnings()) {
        // The first occurrence sets the place: warnings A, B, A come out as A, B.
        if (!messages.contains(issue.message))
            messages.append(issue.message);
    }
    return messages;
}

QList<ValidationIssue> InvoiceValidationResult::issuesFor(const QString& field) const
{
    QList<ValidationIssue> result;
    for (const ValidationIssue& issue : issues) {
        // The field name must match exactly, so "lineItem.3" does not pick up "lineItem.30".
        if (issue.field == field)
            result.append(issue);
    }
    return result;
}
