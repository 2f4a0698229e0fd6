// Issuing the cancellation of an issued invoice: created, numbered, frozen and archived in the same
// saved change that marks its original cancelled.
#include "numbering/issuing/DocumentIssuing.h"

#include "numbering/issuing/InvoiceCorrectionService.h"
#include "numbering/issuing/IssuingInProgress.h"
#include "numbering/issuing/IssuingLock.h"

#include "model/Entities.h"
#include "store/ObjectContext.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"

namespace {

using Outcome = DocumentIssuing::CancellationOutcome;

// Turns a failed step into an outcome that carries its error; `ofKind` below serves the outcomes
// whose kind says enough.
Outcome failedWith(Error error)
{
    Outcome outcome;
    outcome.kind = Outcome::Kind::failed;
    outcome.error = std::move(error);
    return outcome;
}

Outcome ofKind(Outcome::Kind kind)
{
    Outcome outcome;
    outcome.kind = kind;
    return outcome;
}

// The checks before anything changes; a refusal as its outcome.
std::optional<Outcome> precheck(const Invoice& original, ObjectContext& context)
{
    // Judges the invoice by its own fields, so it comes before the check that has to fetch.
    if (const auto refusal = InvoiceCorrectionService::validateSource(original))
        return failedWith(refusal->toError());
    // A cancellation turns every line in full, so it may not stand beside an issued credit note:
    // 100 invoiced, 30 credited and 100 cancelled would give back 130. An original outside a
    // context has nothing to look up.
    if (original.managedObjectContext() && !InvoiceCorrectionService::issuedCreditNotes(original, context).isEmpty())
        return failedWith(
            InvoiceCorrectionService::CorrectionError(InvoiceCorrectionService::CorrectionError::Kind::creditNoteIssued)
                .toError());
    return std::nullopt;
}

} // namespace

namespace {

// Builds the cancellation with the number and issues it; the outcome after the snapshot.
Outcome buildAndIssue(const DocumentIssuing& issuing, Invoice& original, const CompanyProfile& profile,
    const QString& number, bool needsConfirmation, const ChangeSnapshot& snapshot,
    const InvoiceArchiving& archiving)
{
    ObjectContext& context = issuing.viewContext();
    const Result<Invoice*> made = InvoiceCorrectionService(context, archiving).makeCancellation(original);
    if (!made) {
        // The snapshot dates from before the number was drawn, so this also takes back what
        // drawing it changed in the context.
        context.rollBack(snapshot);
        return failedWith(made.error());
    }
    Invoice* cancellation = made.value();
    // The snapshot goes along with the document, so the outcomes below are only translated,
    // without a rollback here.
    const DocumentIssuing::IssueOutcome issued = issuing.freezeCancellation(*cancellation, number, profile,
        needsConfirmation, snapshot);
    switch (issued.kind) {
    case DocumentIssuing::IssueOutcome::Kind::issued: {
        Outcome outcome = ofKind(Outcome::Kind::issued);
        outcome.cancellation = cancellation;
        return outcome;
    }
    case DocumentIssuing::IssueOutcome::Kind::saveFailed:
        return ofKind(Outcome::Kind::saveFailed);
    default:
        // Every other refusal of the issue becomes an error with code 101 and the text of that
        // refusal.
        return failedWith(Error(QString::fromLatin1(DocumentIssuing::errorDomain), 101, issued.text));
    }
}

} // namespace

// Passes straight on to `freezeAndSave`, so that `buildAndIssue`, a free function, reaches it
// through a `DocumentIssuing`.
DocumentIssuing::IssueOutcome DocumentIssuing::freezeCancellation(Invoice& cancellation, const QString& number,
    const CompanyProfile& profile, bool needsConfirmation, const ChangeSnapshot& snapshot) const
{
    return freezeAndSave(cancellation, number, profile, needsConfirmation, snapshot);
}

// Checks, marks the original as in progress, takes the lock and claims a number; the answer to the
// claim builds and issues the cancellation. The callback keeps plain pointers to `original` and
// `profile`, so both must live until `done` has been called.
void DocumentIssuing::issueCancellation(Invoice& original, const CompanyProfile& profile, CancellationDone done) const
{
    if (std::optional<Outcome> refusal = precheck(original, *m_context)) {
        done(*refusal);
        return;
    }
    // Up to here `done` is called directly, as the mark is not ours. From here on every way out
    // goes through `finish`, or the original would stay marked and refuse later attempts.
    if (!IssuingInProgress::shared().begin(&original)) {
        done(ofKind(Outcome::Kind::alreadyInProgress));
        return;
    }
    Invoice* source = &original;
    auto finish = [source, done](Outcome outcome) {
        // The mark goes before `done` runs, so `done` may itself start another issue of the same
        // invoice.
        IssuingInProgress::shared().end(source);
        done(std::move(outcome));
    };
    if (std::optional<QString> text = checkCompany(original, profile)) {
        finish(failedWith(SaveFailure(SaveFailure::Cause::Rule, *text).toError()));
        return;
    }
    // Taken before the lock and the claim, so that a rollback reaches back to the state before
    // either.
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    // The callback below holds a share of the lock, which keeps it until the number is used and
    // the document saved, even after this method has returned.
    std::shared_ptr<IssuingLock> lock = IssuingLock::acquire(*m_context);
    if (!lock) {
        finish(ofKind(Outcome::Kind::uncertain));
        return;
    }
    const DocumentIssuing self = *this;
    const CompanyProfile* company = &profile;
    claimInvoiceNumber(DocumentType::cancellation, std::nullopt, profile,
        [self, source, company, snapshot, lock, finish](std::optional<QString> number) {
            if (!number) {
                self.viewContext().rollBack(snapshot);
                finish(ofKind(Outcome::Kind::uncertain));
                return;
            }
            // The original may have been deleted while the claim was waiting, so it is looked at
            // again before anything is built from it.
            if (!source->isValid() || source->isDeleted() || !source->managedObjectContext()) {
                self.viewContext().rollBack(snapshot);
                finish(failedWith(Error(QString::fromLatin1(errorDomain), 102,
                    LocalizedStrings::text(QStringLiteral("invoice.trashed.message")))));
                return;
            }
            // `false`: a claimed number needs no confirmation, unlike the local one in
            // `issueCancellationLocally`.
            finish(buildAndIssue(self, *source, *company, *number, false, snapshot, self.m_archiving));
        });
}

// The same steps in one go, with the number from the local counter and the outcome as return
// value. It asks for the in-progress mark but does not set it.
DocumentIssuing::CancellationOutcome DocumentIssuing::issueCancellationLocally(
    Invoice& original, const CompanyProfile& profile) const
{
    if (std::optional<Outcome> refusal = precheck(original, *m_context))
        return *refusal;
    if (IssuingInProgress::shared().contains(&original))
        return ofKind(Outcome::Kind::alreadyInProgress);
    if (std::optional<QString> text = checkCompany(original, profile))
        return failedWith(SaveFailure(SaveFailure::Cause::Rule, *text).toError());
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    // Held to the end of the method, so over the drawing, the build and the save.
    const std::shared_ptr<IssuingLock> lock = IssuingLock::acquire(*m_context);
    if (!lock)
        return failedWith(Error(QString::fromLatin1(errorDomain), 103,
            LocalizedStrings::text(QStringLiteral("Die nächste Belegnummer konnte nicht eindeutig reserviert werden."))));
    // One reading of the clock serves the number and the issue, so that they cannot fall on two
    // sides of a change of year.
    const DocumentIssuing pinned = at(m_now());
    const Result<QString> number = pinned.nextLocalInvoiceNumber(DocumentType::cancellation, std::nullopt, profile);
    if (!number) {
        m_context->rollBack(snapshot);
        return failedWith(number.error());
    }
    return buildAndIssue(pinned, original, profile, number.value(), true, snapshot, m_archiving);
}
