// Issuing of invoice documents and the steps every issue shares.
#include "numbering/issuing/DocumentIssuing.h"

#include "numbering/issuing/InvoiceCorrectionService.h"
#include "numbering/issuing/IssuingInProgress.h"
#include "numbering/issuing/IssuingLock.h"

#include "company/CompanyConsistency.h"
#include "company/CompanyDirectory.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/InvoiceAmountRules.h"
#include "model/Entities.h"
#include "numbering/CustomNumberValidator.h"
#include "numbering/NumberPattern.h"
#include "numbering/SequenceKey.h"
#include "numbering/NumberUsage.h"
#include "payments/InvoicePaymentLedger.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

namespace {

// Missing text and text of blanks only both come back as an empty string, so callers need a single
// isEmpty() test to tell "nothing given" from a real value.
QString trimmedOrEmpty(const std::optional<QString>& text)
{
    return text ? text->trimmed() : QString();
}

// A status text that fromRawValue cannot read counts as a draft, so such an invoice can still be
// issued. Only a readable status other than draft blocks it.
bool isDraftOrUnknown(const QString& statusRaw)
{
    const std::optional<DocumentStatus> status = DocumentStatus::fromRawValue(statusRaw);
    return !status || *status == DocumentStatus::draft;
}

// Standard and final invoices share the base "invoice", and so one pattern and one prefix; the
// other four types each have their own base. The base also decides whether {KD} is filled in,
// which happens for "invoice" alone.
QString baseOfType(DocumentType type)
{
    switch (type) {
    case DocumentType::cancellation:
        return QStringLiteral("cancellation");
    case DocumentType::creditNote:
        return QStringLiteral("creditNote");
    case DocumentType::deposit:
        return QStringLiteral("deposit");
    case DocumentType::correction:
        return QStringLiteral("correction");
    case DocumentType::standard:
    case DocumentType::finalInvoice:
        break;
    }
    return QStringLiteral("invoice");
}

QString trashedMessage()
{
    return LocalizedStrings::text(QStringLiteral("invoice.trashed.message"));
}

// The validity test has to come first: the two that follow are reached only for an object that is
// still valid. An object without a context counts as gone too, since there is nothing left to save
// it through.
bool isGone(const ManagedObject& object)
{
    return !object.isValid() || object.isDeleted() || !object.managedObjectContext();
}

} // namespace

// The clock is copied into the numbering before it is moved into m_now, so both read the same
// source. The context is kept as a plain pointer and must outlive this object and every copy of
// it, including those held by pending callbacks.
DocumentIssuing::DocumentIssuing(ObjectContext& viewContext, bool reportsSaveFailures,
    std::shared_ptr<NumberAuthority> authority, std::function<Date()> now, InvoiceArchiving archiving)
    : m_context(&viewContext)
    , m_numbering(viewContext, now)
    , m_issuer(m_numbering, std::move(authority))
    , m_reportsSaveFailures(reportsSaveFailures)
    , m_now(std::move(now))
    , m_archiving(std::move(archiving))
{ }

// ---- Shared steps --------------------------------------------------------------------------------

std::optional<QString> DocumentIssuing::checkCompany(const ManagedObject& document, const CompanyProfile& company) const
{
    const QVariant stored = document.value(u"companyID");
    // A null companyID becomes "no company" here instead of a null QUuid, so a document without an
    // owner is compared as such and agrees only with a record whose scope is equal to that.
    const CompanyScope own = CompanyScope::fromCompanyID(
        stored.isNull() ? std::nullopt : std::optional<QUuid>(stored.toUuid()));
    const CompanyScope related = CompanyDirectory::scope(company);
    if (own == related)
        return std::nullopt;
    CompanyConsistency::logMismatch({ { document.entity().name(), QStringLiteral("profile"), own, related } });
    return LocalizedStrings::text(QStringLiteral("company.issue.wrongCompany"));
}

void DocumentIssuing::failSave(const Error& error, const ChangeSnapshot& snapshot) const
{
    // The rollback comes before any report, because the alert says that the change was reverted
    // and that must already be true when it appears. One of the two branches always records the
    // error.
    m_context->rollBack(snapshot);
    if (m_reportsSaveFailures)
        reportSaveFailure(error, QStringLiteral("Aktion"), AfterSaveFailure::Reverted);
    else
        logSaveFailure(error, QStringLiteral("Ausstellen"));
}

DocumentIssuing DocumentIssuing::at(const Date& moment) const
{
    // The clock given here returns the same moment on each call. Context, authority and archive
    // functions are shared with this object, so a snapshot taken here is also the right one for
    // work done through the result.
    DocumentIssuing pinned(*m_context, m_reportsSaveFailures, m_issuer.authority(), [moment] { return moment; },
        m_archiving);
    // The storage-full handler is not a constructor argument, so the new issuer would start
    // without it unless it is carried over by hand.
    pinned.m_issuer.setStorageFullHandler(m_issuer.storageFullHandler());
    return pinned;
}

bool DocumentIssuing::saveAfterIssue(const ChangeSnapshot& snapshot) const
{
    // Everything set on the document, its client and the counters since the snapshot goes out in
    // this one save, so it is stored together or taken back together.
    const Status saved = m_context->saveIfChanged();
    if (saved.ok())
        return true;
    failSave(saved.error(), snapshot);
    return false;
}

Error DocumentIssuing::customerNumberError(CustomerNumberError code)
{
    // Enum values start at 0, so one is added to keep the codes above zero: noClient becomes 1.
    // Code 100 in the same domain is used for a missing archive function.
    return Error(QString::fromLatin1(errorDomain), qint64(code) + 1,
        LocalizedStrings::text(QStringLiteral("invoiceNumber.perCustomer.noClient")));
}

// ---- Number texts and claims ---------------------------------------------------------------------

QString DocumentIssuing::invoiceNumberText(DocumentType type, qint64 number,
    const std::optional<QString>& customerNumber, const CompanyProfile& company) const
{
    // Builds the text from the prefix and the expanded pattern and changes nothing, so the
    // searches can call it for one candidate after another.
    const QString base = baseOfType(type);
    const DocumentNumbering::DateParts parts = DocumentNumbering::dateParts(m_now());
    QString text = expandNumberPattern(DocumentNumbering::pattern(base, &company).value_or(QString()), parts.year,
        parts.month, parts.day, number);
    // The customer number goes in after the pattern has been expanded, so braces inside it are not
    // read as pattern fields. With customer number "C-5", an expanded "{KD}-7" becomes "C-5-7",
    // and the prefix is then put in front.
    const QString customer = trimmedOrEmpty(customerNumber);
    if (base == QLatin1String("invoice") && !customer.isEmpty())
        text.replace(QLatin1String("{KD}"), customer);
    return DocumentNumbering::prefix(base, &company).value_or(QString()) + text;
}

Result<bool> DocumentIssuing::invoiceNumberTaken(const QString& text, const CompanyProfile& company) const
{
    // Compares the finished text, not the counter value, and only within the scope of this
    // company, so two companies may use the same number.
    return NumberUsage::invoiceNumberExists(text, CompanyDirectory::scope(company), *m_context);
}

// Claims a number, then walks upward from it until a text is free. What follows depends on the
// issuer: without an authority the local counter is moved to the free number, with one the number
// is claimed again. `done` receives no value when a claim, a check or a counter write fails.
void DocumentIssuing::findFreeNumber(const QString& key, qint32 period, std::function<QString(qint64)> text,
    std::function<Result<bool>(const QString&)> taken, std::function<void(std::optional<QString>)> done) const
{
    // Holds all that the search needs once this method has returned, because a claim may answer
    // later. Issuer and numbering are copies, so the search does not depend on the DocumentIssuing
    // object that started it.
    struct Search
    {
        DocumentIssuer issuer;
        DocumentNumbering numbering;
        QString key;
        qint32 period;
        std::function<QString(qint64)> text;
        std::function<Result<bool>(const QString&)> taken;
        std::function<void(std::optional<QString>)> done;
        int collisions = 0;
        std::function<void(std::optional<qint64>)> step;
    };
    auto search = std::make_shared<Search>(
        Search { m_issuer, m_numbering, key, period, std::move(text), std::move(taken), std::move(done), 0, {} });
    // The step holds its own Search only weakly. A strong pointer would make the Search own itself
    // through `step`, and it would never be freed.
    std::weak_ptr<Search> weak = search;
    search->step = [weak](std::optional<qint64> claimed) {
        std::shared_ptr<Search> s = weak.lock();
        if (!s)
            return;
        auto finish = [s](std::optional<QString> result) {
            // The callback is moved out before it runs, so the Search no longer holds it, and
            // whatever it captured, such as the issuing lock, is let go when the call returns.
            auto done = std::move(s->done);
            done(std::move(result));
        };
        if (!claimed) {
            finish(std::nullopt);
            return;
        }
        std::optional<qint64> free;
        // The upper bound is included, so candidateLimit + 1 texts are tried, beginning with the
        // claimed number itself.
        for (qint64 candidate = *claimed; candidate <= *claimed + DocumentNumbering::candidateLimit; ++candidate) {
            const Result<bool> isTaken = s->taken(s->text(candidate));
            if (!isTaken) {
                // A number whose use could not be checked is never handed out.
                finish(std::nullopt);
                return;
            }
            if (!isTaken.value()) {
                free = candidate;
                break;
            }
        }
        if (!free) {
            finish(std::nullopt);
            return;
        }
        // The usual case: the claimed number is free, the counter already stands right and nothing
        // more has to be written.
        if (*free == *claimed) {
            finish(s->text(*free));
            return;
        }
        // With no authority the local counter alone decides. If 12 was claimed, 12 and 13 are
        // taken and 14 is free, the counter is set to 14 and 14 is handed out, so the next claim
        // starts after it.
        if (!s->issuer.authority()) {
            if (!s->numbering.setLastNumber(s->key, s->period, *free).ok()) {
                finish(std::nullopt);
                return;
            }
            finish(s->text(*free));
            return;
        }
        // With an authority the free number is not used directly. In the same example the counter
        // is set to 13 and a new claim is made, so that the number handed out is one that was
        // really claimed. The new claim passes through the same search, and the hundredth
        // collision ends it without a number.
        if (++s->collisions >= 100 || !s->numbering.setLastNumber(s->key, s->period, *free - 1).ok()) {
            finish(std::nullopt);
            return;
        }
        // This strong reference keeps the Search alive until the claim answers. With only the weak
        // one inside the step, the Search could be gone by then and `done` would never be called.
        auto keep = s;
        s->issuer.claimNumber(s->key, s->period, [keep](std::optional<qint64> next) {
            if (keep->step)
                keep->step(next);
        });
    };
    auto keep = search;
    m_issuer.claimNumber(key, period, [keep](std::optional<qint64> claimed) {
        if (keep->step)
            keep->step(claimed);
    });
}

Result<QString> DocumentIssuing::nextLocalFree(const QString& key, qint32 period, std::function<QString(qint64)> text,
    std::function<Result<bool>(const QString&)> taken, bool lastWhenExhausted) const
{
    DocumentNumbering numbering = m_numbering;
    // The counters are refreshed before the read, because the search starts from the value read
    // next and an outdated one would start it too low.
    DocumentIssuer::refreshCounters(*m_context, key);
    const Result<qint32> last = numbering.lastNumber(key, period);
    if (!last)
        return last.error();
    const Result<qint64> chosen = firstFreeAfter(last.value(), text, taken, lastWhenExhausted);
    if (!chosen)
        return chosen.error();
    // The counter jumps to the chosen number, past any taken ones: with counter 7, and 8 taken, it
    // goes to 9. It is written before the text is returned, so a failed write hands out no number.
    // Callers need a snapshot from before this call to undo it.
    const Status raised = numbering.setLastNumber(key, period, chosen.value());
    if (!raised.ok())
        return raised.error();
    return text(chosen.value());
}

Result<qint64> DocumentIssuing::firstFreeAfter(qint64 last, const std::function<QString(qint64)>& text,
    const std::function<Result<bool>(const QString&)>& taken, bool lastWhenExhausted)
{
    // With last = 7 the candidates run from 8 to 8 + candidateLimit inclusive. If 8 is taken and 9
    // is free, the result is 9. If none is free, the result is 8, or the last candidate when
    // lastWhenExhausted is set.
    const qint64 first = last + 1;
    const qint64 lastCandidate = first + DocumentNumbering::candidateLimit;
    for (qint64 candidate = first; candidate <= lastCandidate; ++candidate) {
        const Result<bool> isTaken = taken(text(candidate));
        // A failed check ends the search with the error. Going on to the next candidate would
        // treat "could not be read" as "taken".
        if (!isTaken)
            return isTaken.error();
        if (!isTaken.value())
            return candidate;
    }
    return lastWhenExhausted ? lastCandidate : first;
}

void DocumentIssuing::claimInvoiceNumber(DocumentType type, const std::optional<QString>& customerNumber,
    const CompanyProfile& company, std::function<void(std::optional<QString>)> done) const
{
    // The key names the sequence and may depend on the customer number; the period is derived from
    // that key and the date. Both must match those used in freezeAndSave, or a later confirmation
    // would concern another counter.
    const QString key = DocumentNumbering::sequenceKey(type, &company, customerNumber);
    const qint32 period = DocumentNumbering::sequenceYear(key, &company, m_now());
    // The company is kept by address, so it must stay alive until `done` has been called. This
    // object is copied instead, since it may be a temporary that is gone when the claim answers.
    const CompanyProfile* profile = &company;
    const DocumentIssuing self = *this;
    findFreeNumber(
        key, period,
        [self, type, customerNumber, profile](qint64 n) {
            return self.invoiceNumberText(type, n, customerNumber, *profile);
        },
        [self, profile](const QString& text) { return self.invoiceNumberTaken(text, *profile); }, std::move(done));
}

Result<QString> DocumentIssuing::nextLocalInvoiceNumber(
    DocumentType type, const std::optional<QString>& customerNumber, const CompanyProfile& company) const
{
    const QString key = DocumentNumbering::sequenceKey(type, &company, customerNumber);
    const qint32 period = DocumentNumbering::sequenceYear(key, &company, m_now());
    // Capturing by reference is fine here, unlike in claimInvoiceNumber, because nextLocalFree
    // runs both functions before it returns and keeps neither.
    return nextLocalFree(
        key, period, [&](qint64 n) { return invoiceNumberText(type, n, customerNumber, company); },
        [&](const QString& text) { return invoiceNumberTaken(text, company); });
}

// ---- Invoice documents ---------------------------------------------------------------------------

std::optional<QString> DocumentIssuing::customInvoiceNumber(const Invoice& invoice)
{
    // The stored type is asked first, so a custom number left on a cancellation, for example, is
    // ignored and the document draws from its sequence.
    if (!DocumentType::isOrdinaryInvoice(invoice.storedDocumentType()))
        return std::nullopt;
    const QString trimmed = trimmedOrEmpty(invoice.customInvoiceNumber());
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

Result<std::optional<QString>> DocumentIssuing::ensureCustomerNumber(Invoice& invoice, const CompanyProfile& company) const
{
    const DocumentType type = invoice.documentType();
    // These types have patterns of their own, and invoiceNumberText fills {KD} only for the base
    // "invoice", so claiming a customer number for them would use one up for nothing.
    if (type == DocumentType::cancellation || type == DocumentType::creditNote || type == DocumentType::deposit
        || type == DocumentType::correction)
        return std::optional<QString>();
    if (!company.invoiceNumberPattern().contains(QLatin1String("{KD}")))
        return std::optional<QString>();
    Client* client = invoice.client();
    // The pattern asks for a customer number and there is nobody to give one to, so this is an
    // error and not an empty result. An empty result means that the document does not need one.
    if (!client)
        return customerNumberError(CustomerNumberError::noClient);
    const QString existing = trimmedOrEmpty(client->customerNumber());
    if (!existing.isEmpty())
        return std::optional<QString>(existing);
    DocumentNumbering numbering = m_numbering;
    DocumentIssuer::refreshCounters(*m_context, SequenceKey::storageKey(QStringLiteral("customer"), &company));
    // The new number is set on the client but not saved here. It reaches the store with the save
    // of the invoice, and the snapshot that both issuing roads take beforehand removes it again if
    // the issue stops.
    const Result<QString> claimed = numbering.claimCustomerNumber(company);
    if (!claimed)
        return claimed.error();
    client->setCustomerNumber(claimed.value());
    client->setUpdatedAt(m_now());
    return std::optional<QString>(claimed.value());
}

std::optional<QString> DocumentIssuing::invoiceChecks(Invoice& invoice, const CompanyProfile& company, bool force) const
{
    // Returns the first objection as text for the user, or nothing when the invoice may be issued.
    // Company, correction and flat-rate checks cannot be skipped; `force` skips only the two
    // warnings further down. No number has been claimed yet at this point.
    if (std::optional<QString> text = checkCompany(invoice, company))
        return text;
    if (const auto refusal = InvoiceCorrectionService(*m_context, m_archiving).validateBeforeIssue(invoice))
        return refusal->localizedDescription();
    if (std::optional<QString> text = invoice.flatRateIssueCheck(company.companyCountry()))
        return text;
    if (!force) {
        if (std::optional<QString> text = invoice.zeroQuantityWarning())
            return text;
        if (std::optional<QString> text = InvoiceAmountRules::staleLineItemsWarning(invoice))
            return text;
    }
    return std::nullopt;
}

DocumentIssuing::IssueOutcome DocumentIssuing::freezeAndSave(Invoice& invoice, const QString& number,
    const CompanyProfile& company, bool needsConfirmation, const ChangeSnapshot& snapshot) const
{
    // Every field is set before the archive is built, since the archive function receives the
    // invoice itself. The caller must hold the issuing lock and pass a snapshot from before its
    // own first change, so that a rollback here also undoes the counter and a new customer number.
    invoice.setInvoiceNumber(number);
    // The version is fixed before the amounts are computed, so the totals stored below belong to
    // the version stored with them.
    invoice.setAmountsVersion(invoice.effectiveAmountsVersion());
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
    invoice.setNetTotal(amounts.taxBasisTotal());
    invoice.setVatTotal(amounts.taxTotal());
    // Gross is the sum of the two totals just stored, so the three always agree: 100.00 net and
    // 19.00 tax give 119.00.
    invoice.setGrossTotal(amounts.taxBasisTotal() + amounts.taxTotal());
    const InvoicePaymentLedger ledger(invoice, EInvoiceAmounts::forInvoice(invoice));
    // An invoice whose payments already cover it goes straight from draft to paid, without passing
    // through sent.
    invoice.setStatusRaw(DocumentStatus(ledger.isSettled() ? DocumentStatus::paid : DocumentStatus::sent).rawValue());
    const Date now = m_now();
    if (needsConfirmation) {
        invoice.setNumberNeedsConfirmation(true);
        // The counting period the number belongs to, so that its confirmation later raises that
        // period's counter, whatever the date it runs on.
        const Client* client = invoice.client();
        // The key is built again from the client's current customer number, which
        // ensureCustomerNumber may have set moments ago, so it names the same sequence the number
        // was drawn from.
        const QString key = DocumentNumbering::sequenceKey(
            invoice.documentType(), &company, client ? client->customerNumber() : std::nullopt);
        invoice.setNumberPeriod(DocumentNumbering::sequenceYear(key, &company, now));
    }
    invoice.setUpdatedAt(now);
    const InvoiceCorrectionService corrections(*m_context, m_archiving);
    // These run before the archive and the save, so their effects belong to the same change and
    // are rolled back with it.
    corrections.applyIssuedCancellation(invoice);
    corrections.applyIssuedCreditNote(invoice);

    // No invoice is issued without its archive: a failed build takes the whole issue back.
    const Status archived = m_archiving.build
        ? m_archiving.build(invoice, company, now)
        : Status(Error(QString::fromLatin1(errorDomain), 100,
              LocalizedStrings::text(QStringLiteral("Das Archiv der Rechnung kann nicht erstellt werden."))));
    // A failed archive is logged and its text returned to the caller, whereas a failed save goes
    // through failSave, which may show the alert itself. That is why saveFailed carries no text.
    if (!archived.ok()) {
        m_context->rollBack(snapshot);
        logSaveFailure(archived.error(), QStringLiteral("Ausstellen"));
        return IssueOutcome::withMessage(archived.error().description());
    }
    return saveAfterIssue(snapshot) ? IssueOutcome::of(IssueOutcome::Kind::issued)
                                    : IssueOutcome::of(IssueOutcome::Kind::saveFailed);
}

DocumentIssuing::IssueOutcome DocumentIssuing::issueWithCustomNumber(
    Invoice& invoice, const QString& number, const CompanyProfile& company) const
{
    // Makes no draft or company check of its own; both issuing roads do that before calling. This
    // first validation runs without the lock, so a number that is plainly unusable is refused
    // without waiting for it.
    const Result<CustomNumberCheck> check
        = CustomNumberValidator::validate(number, &company, *m_context, &invoice, false);
    if (!check)
        return IssueOutcome::withMessage(check.error().description());
    if (check.value() != CustomNumberCheck::valid)
        return IssueOutcome::withMessage(CustomNumberValidator::message(check.value()));
    // Checked again under the lock, so that another process cannot take the number in between.
    const std::shared_ptr<IssuingLock> lock = IssuingLock::acquire(*m_context);
    if (!lock)
        return IssueOutcome::of(IssueOutcome::Kind::uncertain);
    const Result<bool> taken = invoiceNumberTaken(number, company);
    if (!taken)
        return IssueOutcome::withMessage(taken.error().description());
    if (taken.value())
        return IssueOutcome::withMessage(CustomNumberValidator::message(CustomNumberCheck::alreadyUsed));
    // Nothing has been changed up to here, so the snapshot can be this late. No counter is
    // touched, and since the number comes from the user it needs no confirmation.
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    return freezeAndSave(invoice, number, company, false, snapshot);
}

void DocumentIssuing::issueInvoiceAsync(Invoice& invoice, const CompanyProfile& company, bool force, IssueDone done) const
{
    if (invoice.isTrashed()) {
        done(IssueOutcome::of(IssueOutcome::Kind::uncertain));
        return;
    }
    if (!isDraftOrUnknown(invoice.statusRaw())) {
        done(IssueOutcome::of(IssueOutcome::Kind::notDraft));
        return;
    }
    // Marks the invoice as being issued, so a second call for it, while the claim is pending, is
    // turned away. From here on every way out must go through `finish`, or the mark stays and the
    // invoice could not be issued again.
    if (!IssuingInProgress::shared().begin(&invoice)) {
        done(IssueOutcome::of(IssueOutcome::Kind::alreadyInProgress));
        return;
    }
    Invoice* document = &invoice;
    auto finish = [document, done](IssueOutcome outcome) {
        // The mark is removed before the caller hears the outcome, so `done` may start a new
        // attempt for the same invoice.
        IssuingInProgress::shared().end(document);
        done(std::move(outcome));
    };
    if (std::optional<QString> text = invoiceChecks(invoice, company, force)) {
        finish(IssueOutcome::withMessage(*text));
        return;
    }
    // A custom number replaces the whole claim: no sequence is used and no customer number is
    // created. This road ends within the call.
    if (const std::optional<QString> custom = customInvoiceNumber(invoice)) {
        finish(issueWithCustomNumber(invoice, *custom, company));
        return;
    }
    // Must stay ahead of ensureCustomerNumber, which may already raise the customer counter and
    // change the client.
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    std::shared_ptr<IssuingLock> lock = IssuingLock::acquire(*m_context);
    if (!lock) {
        finish(IssueOutcome::of(IssueOutcome::Kind::uncertain));
        return;
    }
    const Result<std::optional<QString>> customer = ensureCustomerNumber(invoice, company);
    if (!customer) {
        m_context->rollBack(snapshot);
        finish(IssueOutcome::withMessage(customer.error().description()));
        return;
    }
    const DocumentType type = invoice.documentType();
    const DocumentIssuing self = *this;
    const CompanyProfile* profile = &company;
    // The callback owns the lock, so it is held from the claim to the save even after this method
    // has returned. Invoice and company are held by address and must live until then.
    claimInvoiceNumber(type, customer.value(), company,
        [self, document, profile, force, snapshot, lock, finish](std::optional<QString> number) {
            ObjectContext& context = self.viewContext();
            if (!number) {
                // Nothing of the attempt stays behind: no raised counter, no new customer number.
                context.rollBack(snapshot);
                finish(IssueOutcome::of(IssueOutcome::Kind::uncertain));
                return;
            }
            auto refuse = [&](IssueOutcome outcome) {
                context.rollBack(snapshot);
                finish(std::move(outcome));
            };
            // The claim may have answered much later, so the state is tested again before anything
            // is written. Whether the object still exists comes first, as the next tests read its
            // fields.
            if (isGone(*document))
                return refuse(IssueOutcome::withMessage(trashedMessage()));
            if (!isDraftOrUnknown(document->statusRaw()))
                return refuse(IssueOutcome::of(IssueOutcome::Kind::notDraft));
            if (document->isTrashed())
                return refuse(IssueOutcome::withMessage(trashedMessage()));
            if (const auto refusal = InvoiceCorrectionService(context, self.m_archiving).validateBeforeIssue(*document))
                return refuse(IssueOutcome::withMessage(refusal->localizedDescription()));
            if (!force) {
                if (std::optional<QString> text = InvoiceAmountRules::staleLineItemsWarning(*document))
                    return refuse(IssueOutcome::withMessage(*text));
            }
            finish(self.freezeAndSave(*document, *number, *profile, false, snapshot));
        });
}

bool DocumentIssuing::issueInvoice(Invoice& invoice, const CompanyProfile& company, bool force) const
{
    if (invoice.isTrashed() || !isDraftOrUnknown(invoice.statusRaw()))
        return false;
    // Only asks and sets no mark, since this road runs from start to end within the call. It keeps
    // an invoice whose asynchronous claim is still pending from getting a second number.
    if (IssuingInProgress::shared().contains(&invoice))
        return false;
    // Any objection refuses the issue and its text is dropped, because the result can only say yes
    // or no.
    if (invoiceChecks(invoice, company, force))
        return false;
    if (const std::optional<QString> custom = customInvoiceNumber(invoice))
        return issueWithCustomNumber(invoice, *custom, company).kind == IssueOutcome::Kind::issued;
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    const std::shared_ptr<IssuingLock> lock = IssuingLock::acquire(*m_context);
    if (!lock)
        return false;
    const Result<std::optional<QString>> customer = ensureCustomerNumber(invoice, company);
    if (!customer) {
        m_context->rollBack(snapshot);
        return false;
    }
    // One stopped clock serves both the number and the freezing. Otherwise a number drawn just
    // before midnight on 31 December could carry the old year while its counting period is stored
    // as the new one.
    const DocumentIssuing pinned = at(m_now());
    const Result<QString> number = pinned.nextLocalInvoiceNumber(invoice.documentType(), customer.value(), company);
    if (!number) {
        m_context->rollBack(snapshot);
        logSaveFailure(number.error(), QStringLiteral("Ausstellen"));
        return false;
    }
    // The number comes from the local counter without a claim through the issuer, so it is marked
    // as needing confirmation. Only a saved issue gives true; a failed archive or save has already
    // been rolled back.
    return pinned.freezeAndSave(invoice, number.value(), company, true, snapshot).kind == IssueOutcome::Kind::issued;
}
