// Trash retention, purge and emptying.
#include "numbering/issuing/TrashRetention.h"

#include "numbering/issuing/DraftTemplateHook.h"

#include "model/Entities.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

namespace {

// Deletes expired or all trashed invoices, quotes, expenses and suppliers, after taking out of the
// trash those that have to stay. purge() and emptyTrash() both go through run(), one with a
// cut-off for all companies, the other with a company and no cut-off. The changes stay unsaved in
// the context, and follow-ups of the template hook wait in m_afterSave. A caller therefore saves
// first and calls finishSaved() next, as purgeExpired() does; moveDraftToTrash() saves and runs
// its follow-up itself. A failed fetch gives an empty list, so its loop does nothing.
template<typename T>
QList<T*> trashed(ObjectContext& context, const std::optional<CompanyScope>& company, Predicate condition)
{
    FetchRequest request = T::fetchRequest();
    const Predicate inTrash = Predicate::notEqual(QStringLiteral("trashedAt"), QVariant()) && condition;
    request.where(company ? company->predicate(QStringLiteral("companyID"), inTrash) : inTrash);
    request.sortedBy(QStringLiteral("trashedAt"), false);
    const Result<QList<T*>> found = context.fetch<T>(request);
    return found ? found.value() : QList<T*>();
}

// Without a cut-off everything counts as expired. The comparison is strict: with a cut-off of 1
// March 12:00, an item trashed at 12:00 stays and one trashed at 11:59 goes. A missing trash date
// counts as now.
template<typename T>
bool expired(const T& item, const std::optional<Date>& cutOff, const Date& now)
{
    return !cutOff || item.trashedAt().value_or(now) < *cutOff;
}

template<typename T>
void takeOutOfTrash(T& item, const Date& now)
{
    item.setTrashedAt(std::nullopt);
    item.setUpdatedAt(now);
}

// Every recognised status other than draft counts as issued, cancelled included.
bool isIssued(const Invoice& invoice)
{
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(invoice.statusRaw());
    return status && *status != DocumentStatus::draft;
}

} // namespace

void TrashRetention::purgeExpired(const Date& now) const
{
    const Date cutOff = now.addingDays(-retentionDays);
    // Taken before the purge, so that a failed save can undo its deletions, restores and released
    // links together.
    const ChangeSnapshot snapshot = m_context.changeSnapshot();
    purge(cutOff, now);
    const Status saved = m_context.saveIfChanged();
    if (!saved.ok()) {
        m_context.rollBack(snapshot);
        // These follow-ups belong to deletions that were just undone; left in the list, they would
        // run after the next successful save.
        m_afterSave.clear();
        logSaveFailure(saved.error(), QStringLiteral("Papierkorb leeren (Frist)"));
        return;
    }
    finishSaved();
}

void TrashRetention::purge(const Date& cutOff, const Date& now) const
{
    run(std::nullopt, cutOff, now);
}

void TrashRetention::emptyTrash(const CompanyScope& company, const Date& now) const
{
    run(company, std::nullopt, now);
}

void TrashRetention::run(const std::optional<CompanyScope>& company, const std::optional<Date>& cutOff, const Date& now) const
{
    // Issued documents are kept: out of the trash, in every company.
    for (Invoice* invoice : trashed<Invoice>(m_context, std::nullopt, Predicate())) {
        if (isIssued(*invoice))
            takeOutOfTrash(*invoice, now);
    }
    for (Invoice* invoice : trashed<Invoice>(m_context, company, Predicate())) {
        // The status is tested again because expired() is true for everything when the trash is
        // emptied, so it alone would not hold back an issued invoice.
        if (!isIssued(*invoice) && expired(*invoice, cutOff, now))
            deleteInvoice(*invoice, now);
    }

    for (Quote* quote : trashed<Quote>(m_context, std::nullopt, Predicate())) {
        // An order confirmation number or either kind of archived data is enough to keep a quote.
        if (!quote->orderConfirmationNumber().value_or(QString()).isEmpty() || quote->orderConfirmationArchiveData()
            || quote->deliveryNotesArchiveData())
            takeOutOfTrash(*quote, now);
    }
    for (Quote* quote : trashed<Quote>(m_context, company, Predicate())) {
        // A quote restored by the loop above has no trash date any more. Without a cut-off
        // expired() would still accept it, so the date is tested first.
        if (quote->trashedAt() && expired(*quote, cutOff, now))
            m_context.deleteObject(quote);
    }

    for (Expense* expense :
        trashed<Expense>(m_context, std::nullopt, Predicate::notEqual(QStringLiteral("lockedAt"), QVariant())))
        takeOutOfTrash(*expense, now);
    // The two expense queries exclude each other through lockedAt, so no second test of the lock
    // is needed here.
    for (Expense* expense :
        trashed<Expense>(m_context, company, Predicate::equal(QStringLiteral("lockedAt"), QVariant()))) {
        if (expired(*expense, cutOff, now))
            m_context.deleteObject(expense);
    }

    // Suppliers come after the expenses, so hasLiveExpenses() is asked once expenses have been
    // restored or deleted.
    for (Supplier* supplier : trashed<Supplier>(m_context, std::nullopt, Predicate())) {
        if (supplier->hasLiveExpenses())
            takeOutOfTrash(*supplier, now);
    }
    for (Supplier* supplier : trashed<Supplier>(m_context, company, Predicate())) {
        if (supplier->trashedAt() && !supplier->hasLiveExpenses() && expired(*supplier, cutOff, now))
            m_context.deleteObject(supplier);
    }
}

bool TrashRetention::deleteDraft(Invoice& invoice, const Date& now) const
{
    // Issued documents fall under the retention duties: never deleted, whatever asks for it.
    if (isIssued(invoice))
        return false;
    // Only marks the deletion and may queue a follow-up; true does not mean that anything is saved
    // yet.
    deleteInvoice(invoice, now);
    return true;
}

void TrashRetention::deleteInvoice(Invoice& invoice, const Date& now) const
{
    // The links are released while the invoice still exists, since these steps read its fields;
    // deleteObject() has to stay last.
    InvoicePaymentRules::releaseSettledDeposits(invoice, m_context);
    Invoice::releaseQuoteLinks(invoice, m_context);
    releaseCancelledOriginal(invoice, now);
    // Only a non-empty follow-up is queued, because finishSaved() calls each entry without testing
    // it.
    if (DraftTemplateHook::AfterSave after
        = DraftTemplateHook::release(invoice, DraftTemplateHook::Reason::deleted, m_context, now))
        m_afterSave.append(std::move(after));
    m_context.deleteObject(&invoice);
}

void TrashRetention::releaseCancelledOriginal(const Invoice& document, const Date& now) const
{
    const std::optional<DocumentType> type = document.storedDocumentType();
    if (!type || *type != DocumentType::cancellation || !document.originalInvoiceID())
        return;
    ObjectContext* context = document.managedObjectContext();
    Invoice* original = context ? Invoice::fetch(*document.originalInvoiceID(), *context) : nullptr;
    // The original is touched only if it points back to this very document; one cancelled by
    // another document keeps its link and status.
    if (!original || original->cancelledByInvoiceID() != document.id())
        return;
    original->setCancelledByInvoiceID(std::nullopt);
    if (original->statusRaw() == DocumentStatus(DocumentStatus::cancelled).rawValue()) {
        // Runs while the original still has the cancelled status; the new status is set
        // afterwards.
        if (m_archiving.refreshPaymentState)
            m_archiving.refreshPaymentState(*original);
        // A numbered original becomes sent, then its payments decide: with payment rows the ledger
        // sets the status, without rows a paid date makes it paid, and with neither it stays sent.
        // An original whose number is blank or only spaces goes back to draft.
        if (!original->invoiceNumber().trimmed().isEmpty()) {
            original->setStatusRaw(DocumentStatus(DocumentStatus::sent).rawValue());
            if (!original->paymentRows().isEmpty())
                InvoicePaymentLedger::applyStatus(*original);
            else if (original->paidDate())
                original->setStatusRaw(DocumentStatus(DocumentStatus::paid).rawValue());
        } else {
            original->setStatusRaw(DocumentStatus(DocumentStatus::draft).rawValue());
        }
    }
    original->setUpdatedAt(now);
}

void TrashRetention::finishSaved() const
{
    // The list is emptied before the first call, so a follow-up that queues another does not
    // disturb this loop, and a second finishSaved() runs nothing twice.
    for (const DraftTemplateHook::AfterSave& after : std::exchange(m_afterSave, {}))
        after();
}

int TrashRetention::daysRemaining(const Date& trashedAt, const Date& now)
{
    const Date deadline = trashedAt.addingDays(retentionDays);
    // Counts local calendar days, not hours: trashed on 1 March and seen on 10 March, the deadline
    // is 31 March and 21 days remain. On 31 March and later the result is 0.
    const qint64 days = now.localDay().daysTo(deadline.localDay());
    return days < 1 ? 0 : int(days);
}

bool TrashRetention::moveDraftToTrash(Invoice& invoice, const Date& date) const
{
    if (invoice.isIssued() || !invoice.managedObjectContext())
        return false;
    // Works on the invoice's own context, not on m_context, so the snapshot, the hook and the save
    // all concern the same one.
    ObjectContext& context = *invoice.managedObjectContext();
    const ChangeSnapshot snapshot = context.changeSnapshot();
    invoice.setTrashedAt(date);
    invoice.setUpdatedAt(date);
    // Kept in a local instead of m_afterSave because the save follows right here; if it fails, the
    // follow-up is dropped with the rolled-back change.
    const DraftTemplateHook::AfterSave after
        = DraftTemplateHook::release(invoice, DraftTemplateHook::Reason::trashed, context, date);
    if (!saveOrRollBack(context, snapshot, QStringLiteral("Aktion")))
        return false;
    if (after)
        after();
    return true;
}
