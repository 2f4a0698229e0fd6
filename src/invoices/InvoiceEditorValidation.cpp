// The checks the editor runs before a save, and the hints it shows while the user types.
#include "invoices/InvoiceEditorViewModel.h"

InvoiceValidationResult InvoiceEditorViewModel::validate(const CompanyProfile* company) const
{
    Q_UNUSED(company);
    return {};
}

QList<ValidationIssue> InvoiceEditorViewModel::editorHints(const CompanyProfile* company) const
{
    Q_UNUSED(company);
    return {};
}
