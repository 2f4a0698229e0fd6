// One finding of a validation.
#include "tax/ValidationIssue.h"

// Builds findings under a fresh random id, so two issues with equal text and field still compare
// unequal.
ValidationIssue ValidationIssue::error(QString message, QString field)
{
    return { QUuid::createUuid(), Severity::error, std::move(message), std::move(field) };
}

ValidationIssue ValidationIssue::warning(QString message, QString field)
{
    return { QUuid::createUuid(), Severity::warning, std::move(message), std::move(field) };
}
