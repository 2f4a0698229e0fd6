// The last step of the trash: items trashed more than 30 days ago are deleted for good, the trash
// view empties it, and what must be kept is taken back out instead. Issued invoices (cancellations
// and credit notes included) fall under the retention duties of the tax law and are never deleted
// here: they are taken out of the trash like locked expenses, so a purge never turns a cancelled
// invoice back into an open one.
#pragma once

#include "numbering/issuing/InvoiceArchiving.h"

#include "company/scope/CompanyScope.h"
#include "store/Date.h"

#include <QList>

#include <functional>

#include <optional>

class Invoice;
class ObjectContext;
class Quote;

class TrashRetention
{
public:
    static constexpr int retentionDays = 30;

    explicit TrashRetention(ObjectContext& context, InvoiceArchiving archiving = InvoiceArchiving::installed())
        : m_context(context)
        , m_archiving(std::move(archiving))
    { }

    // Deletes what expired 30 days before now and saves; a failed save is rolled back and logged.
    void purgeExpired(const Date& now) const;
    // Deletes what was trashed strictly before the cut-off; does not save.
    void purge(const Date& cutOff, const Date& now) const;
    // Deletes everything of the company in the trash, whatever its age; does not save.
    void emptyTrash(const CompanyScope& company, const Date& now) const;
    // Deletes one trashed invoice for good after releasing what links to it; an issued invoice is
    // kept (false, nothing changed). Does not save.
    bool deleteDraft(Invoice& invoice, const Date& now) const;
    // After the caller saved what purge(), emptyTrash() or deleteDraft() changed: the templates of
    // deleted drafts finish their release.
    void finishSaved() const;
    // For a cancellation about to be deleted for good: its original is no longer cancelled by it.
    void releaseCancelledOriginal(const Invoice& document, const Date& now) const;
    // Whole days left before an item is deleted; 0 on its last day.
    static int daysRemaining(const Date& trashedAt, const Date& now);
    // Moves a draft to the trash and saves; an issued invoice is refused (false, nothing changed).
    // A failed save is rolled back, logged and shown.
    bool moveDraftToTrash(Invoice& invoice, const Date& date) const;

private:
    void run(const std::optional<CompanyScope>& company, const std::optional<Date>& cutOff, const Date& now) const;
    void deleteInvoice(Invoice& invoice, const Date& now) const;

    ObjectContext& m_context;
    InvoiceArchiving m_archiving;
    mutable QList<std::function<void()>> m_afterSave;
};
