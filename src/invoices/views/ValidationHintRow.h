// One row of the editor's hints card: a red cross for an error, an orange triangle for a warning,
// and the finding's message.
#pragma once

#include "invoices/editor_views/SymbolCaption.h"
#include "tax/ValidationIssue.h"

class ValidationHintRow : public SymbolCaption
{
    Q_OBJECT

public:
    explicit ValidationHintRow(const ValidationIssue& issue, QWidget* parent = nullptr);

    static QString symbolFor(ValidationIssue::Severity severity);
};
