// One row of the editor's hints card.
#include "invoices/views/ValidationHintRow.h"

#include "ui/views/DesignTokens.h"

// Turns a finding's severity into the symbol and colour of a caption and leaves the layout to the
// base class.
ValidationHintRow::ValidationHintRow(const ValidationIssue& issue, QWidget* parent)
    : SymbolCaption(symbolFor(issue.severity),
          issue.severity == ValidationIssue::Severity::error ? DesignTokens::red() : DesignTokens::orange(),
          issue.message, FontSpec(TextStyle::Subheadline), DesignTokens::primary(), parent)
{
}

// Static, so the constructor can call it before the base class exists. Anything but an error gets
// the triangle.
QString ValidationHintRow::symbolFor(ValidationIssue::Severity severity)
{
    return severity == ValidationIssue::Severity::error ? QStringLiteral("xmark.circle.fill")
                                                        : QStringLiteral("exclamationmark.triangle.fill");
}
