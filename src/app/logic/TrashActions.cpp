// What the trash does with its records.
#include "app/logic/TrashActions.h"

#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/Supplier.h"
#include "numbering/issuing/TrashRetention.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

namespace {

// Restores records from the trash and deletes them for good, with every operation saved as one
// step on an ObjectContext. Operations on a single record first refuse one that may not change,
// then hand their edit to save(), which takes a snapshot, runs the edit and saves or rolls back.
// Deleting an invoice and emptying the trash go through TrashRetention, whose finishSaved() runs
// only after a successful save. This label is passed to saveOrRollBack() with each of these
// changes.
const QString actionLabel = QStringLiteral("Aktion");

template<typename T>
bool isLive(const T& record)
{
    // A record without a context or already marked deleted is not live, so a second request to
    // delete it ends as refused.
    return record.managedObjectContext() && !record.isDeleted();
}

// Another live document of the company carries the number.
template<typename T>
bool numberTakenElsewhere(const T& document, const QString& attribute, const QString& number)
{
    ObjectContext* context = document.managedObjectContext();
    if (!context || number.isEmpty())
        return false;
    const CompanyScope company = CompanyScope::fromCompanyID(document.companyID());
    FetchRequest request = T::fetchRequest();
    // A null trashedAt marks a live record, so documents in the trash do not count as holders of
    // the number.
    request.where(company.predicate(QStringLiteral("companyID"),
        Predicate::equal(attribute, number) && Predicate::equal(QStringLiteral("trashedAt"), QVariant())));
    const Result<QList<T*>> found = context->template fetch<T>(request);
    // A failed query gives no notice, the same as a number nobody else holds.
    if (!found)
        return false;
    for (const T* other : found.value()) {
        // The query can return the document itself once it is restored; comparing addresses leaves
        // it out, so only another holder counts.
        if (other != &document)
            return true;
    }
    return false;
}

} // namespace

TrashActions::TrashActions(ObjectContext& context)
    : m_context(context)
{ }

template<typename Change>
TrashActions::Outcome TrashActions::save(Change&& change)
{
    // Has to be taken before the change runs, since a failed save is rolled back to this state.
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    // A change that declines ends here, with neither a save nor a rollback.
    if (!change())
        return Outcome::refused;
    // A restored record goes back into the trash; a deleted one comes back with every released link.
    return saveOrRollBack(m_context, snapshot, actionLabel) ? Outcome::done : Outcome::failed;
}

template<typename T>
TrashActions::Outcome TrashActions::restoreRecord(T& record, const Date& now)
{
    ObjectContext* context = record.managedObjectContext();
    if (!context || record.isDeleted())
        return Outcome::refused;
    // The record's own context saves it.
    TrashActions actions(*context);
    return actions.save([&] {
        // Clearing the date is what takes the record out of the trash. Its number is not compared
        // here; reusedNumberNotice() does that separately.
        record.setTrashedAt(std::nullopt);
        record.setUpdatedAt(now);
        return true;
    });
}

TrashActions::Outcome TrashActions::restore(Invoice& invoice, const Date& now) { return restoreRecord(invoice, now); }
TrashActions::Outcome TrashActions::restore(Quote& quote, const Date& now) { return restoreRecord(quote, now); }
TrashActions::Outcome TrashActions::restore(Expense& expense, const Date& now) { return restoreRecord(expense, now); }
TrashActions::Outcome TrashActions::restore(Supplier& supplier, const Date& now) { return restoreRecord(supplier, now); }

std::optional<QString> TrashActions::reusedNumberNotice(const Invoice& invoice)
{
    // Trimmed so that a number made of blanks counts as empty and raises no notice.
    const QString number = invoice.invoiceNumber().trimmed();
    if (!numberTakenElsewhere(invoice, QStringLiteral("invoiceNumber"), number))
        return std::nullopt;
    return LocalizedStrings::text(QStringLiteral("Die Nummer %1 wurde inzwischen einem anderen Dokument gegeben. "
                                                 "Die wiederhergestellte Rechnung trägt sie weiterhin; bitte prüfen."))
        .arg(number);
}

std::optional<QString> TrashActions::reusedNumberNotice(const Quote& quote)
{
    const QString number = quote.quoteNumber().trimmed();
    if (!numberTakenElsewhere(quote, QStringLiteral("quoteNumber"), number))
        return std::nullopt;
    return LocalizedStrings::text(QStringLiteral("Die Nummer %1 wurde inzwischen einem anderen Dokument gegeben. "
                                                 "Das wiederhergestellte Angebot trägt sie weiterhin; bitte prüfen."))
        .arg(number);
}

bool TrashActions::isDeletable(const Invoice& invoice)
{
    return !invoice.isIssued();
}

TrashActions::Outcome TrashActions::deleteInvoice(Invoice& invoice, const Date& now)
{
    if (!isLive(invoice) || !isDeletable(invoice))
        return Outcome::refused;
    const TrashRetention retention(m_context);
    const Outcome outcome = save([&] { return retention.deleteDraft(invoice, now); });
    // Uses the same retention object that prepared the deletion, and only once the save succeeded;
    // after a failure the invoice has been brought back.
    if (outcome == Outcome::done)
        retention.finishSaved();
    return outcome;
}

TrashActions::Outcome TrashActions::deleteQuote(Quote& quote)
{
    if (!isLive(quote))
        return Outcome::refused;
    return save([&] {
        m_context.deleteObject(&quote);
        return true;
    });
}

TrashActions::Outcome TrashActions::deleteExpense(Expense& expense)
{
    if (!isLive(expense) || expense.isLocked())
        return Outcome::refused;
    return save([&] {
        m_context.deleteObject(&expense);
        return true;
    });
}

TrashActions::Outcome TrashActions::deleteSupplier(Supplier& supplier)
{
    // Any expense, even a trashed one, still refers to the supplier.
    if (!isLive(supplier) || supplier.hasLiveExpenses())
        return Outcome::refused;
    return save([&] {
        m_context.deleteObject(&supplier);
        return true;
    });
}

TrashActions::Outcome TrashActions::emptyTrash(const CompanyScope& company, const Date& now)
{
    const TrashRetention retention(m_context);
    // The whole trash is one change, so a failed save rolls back all of it and not just the last
    // record.
    const Outcome outcome = save([&] {
        retention.emptyTrash(company, now);
        return true;
    });
    if (outcome == Outcome::done)
        retention.finishSaved();
    return outcome;
}
