// Whether an export, print or mail of an invoice may run now: an issued invoice runs at once, a
// trashed one or a draft that fails an issue check is refused with the reason, a draft waits for
// the user to confirm its issue, and nothing starts while the draft is being issued.
#pragma once

#include "tax/CompanyCountry.h"

#include <QString>

#include <optional>

class CompanyProfile;
class Invoice;

class IssuedDocumentGuard
{
public:
    enum class Outcome : quint8 {
        // Issued (sent, paid, overdue, cancelled): the action runs now.
        runNow,
        // Trashed, or a draft whose issue check failed: `message` is shown, nothing runs.
        refused,
        // A draft that may be issued: the screen asks to issue it and runs the action afterwards.
        confirmIssue,
        // The draft is being issued at this moment: nothing happens.
        busy,
    };

    struct Decision
    {
        Outcome outcome = Outcome::runNow;
        // The German reason of a refusal.
        QString message;
    };

    IssuedDocumentGuard() = delete;

    // `company` is the invoice's company profile; none or an unknown country counts as Germany.
    static Decision decide(const Invoice& invoice, const CompanyProfile* company);
};
