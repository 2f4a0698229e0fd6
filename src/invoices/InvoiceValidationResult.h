// The findings of the invoice validation in their order, and what the save dialogs list of them.
#pragma once

#include "tax/ValidationIssue.h"

#include <QList>
#include <QStringList>

struct InvoiceValidationResult
{
    QList<ValidationIssue> issues;

    bool hasErrors() const;
    bool hasWarnings() const;
    QList<ValidationIssue> errors() const;
    QList<ValidationIssue> warnings() const;
    // The error messages in order, repeats kept: the blocking alert lists each finding.
    QStringList errorMessages() const;
    // The warning messages in order, each text once.
    QStringList warningMessages() const;
    // The findings that belong to the field ("lineItem.3", "payments", …).
    QList<ValidationIssue> issuesFor(const QString& field) const;

    bool operator==(const InvoiceValidationResult&) const = default;
};
