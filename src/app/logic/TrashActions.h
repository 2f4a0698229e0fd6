// What the trash does with its records: restore, delete for good and empty the trash of a company.
// Every action saves at once; a failed save is rolled back to the state before the action, logged
// and shown. Issued invoices fall under the retention duties of the tax law: the trash never deletes
// them for good (emptying and the retention purge take them back out of the trash instead).
#pragma once

#include "company/scope/CompanyScope.h"
#include "store/Date.h"

#include <QString>

#include <optional>

class Expense;
class Invoice;
class ObjectContext;
class Quote;
class Supplier;

class TrashActions
{
public:
    enum class Outcome {
        done,
        // Nothing changed: the record must be kept (issued invoice, locked expense, supplier with
        // expenses) or is gone.
        refused,
        // The save failed; everything is as before the action.
        failed,
    };

    explicit TrashActions(ObjectContext& context);

    // Takes the record out of the trash; number, status and links stay as they are.
    Outcome restore(Invoice& invoice, const Date& now);
    Outcome restore(Quote& quote, const Date& now);
    Outcome restore(Expense& expense, const Date& now);
    Outcome restore(Supplier& supplier, const Date& now);

    // After a restore: the notice that the document's number was given to another document of the
    // company in the meantime; none when it is unique or still pending.
    static std::optional<QString> reusedNumberNotice(const Invoice& invoice);
    static std::optional<QString> reusedNumberNotice(const Quote& quote);

    // Deletes for good. A draft invoice first frees the deposits it settled, its quote links, the
    // invoice it cancelled and its recurring template.
    Outcome deleteInvoice(Invoice& invoice, const Date& now);
    Outcome deleteQuote(Quote& quote);
    Outcome deleteExpense(Expense& expense);
    Outcome deleteSupplier(Supplier& supplier);
    // Everything of the company in the trash, with the take-backs of what must be kept.
    Outcome emptyTrash(const CompanyScope& company, const Date& now);

    // Whether the trash may delete the invoice for good.
    static bool isDeletable(const Invoice& invoice);

private:
    template<typename Change>
    Outcome save(Change&& change);
    template<typename T>
    Outcome restoreRecord(T& record, const Date& now);

    ObjectContext& m_context;
};
