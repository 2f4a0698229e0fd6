// Issuing of quotes, and the numbers of order confirmations and delivery notes.
#include "numbering/issuing/DocumentIssuing.h"

#include "numbering/issuing/IssuingInProgress.h"
#include "numbering/issuing/IssuingLock.h"

#include "company/CompanyDirectory.h"
#include "einvoice/amounts/QuoteAmountRules.h"
#include "model/Entities.h"
#include "numbering/NumberPattern.h"
#include "numbering/NumberUsage.h"
#include "numbering/SequenceKey.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"

namespace {

using QuoteOutcome = DocumentIssuing::IssueOutcome;

// A status that does not read counts as a draft, so such a quote can still be issued.
bool isDraftOrUnknown(const Quote& quote)
{
    const std::optional<QuoteStatus> status = QuoteStatus::fromRawValue(quote.statusRaw());
    return !status || *status == QuoteStatus::draft;
}

// Prefix and expanded pattern, either one empty when the profile gives none. With the prefix "Q-"
// and the pattern "{YYYY}-{NNNN}", number 7 on a day in 2025 reads "Q-2025-0007".
QString numberText(const CompanyProfile& profile, const QString& base, const Date& date, qint64 number)
{
    const DocumentNumbering::DateParts parts = DocumentNumbering::dateParts(date);
    return DocumentNumbering::prefix(base, &profile).value_or(QString())
        + expandNumberPattern(DocumentNumbering::pattern(base, &profile).value_or(QString()), parts.year, parts.month,
            parts.day, number);
}

// The base picks the counter as well as the prefix and pattern, so order confirmations and
// delivery notes are each numbered under their own.
QString followUpBase(bool isDeliveryNote)
{
    return isDeliveryNote ? QStringLiteral("deliveryNote") : QStringLiteral("orderConfirmation");
}

// Changes the quote in memory; the caller saves or rolls back. Number and status are set together,
// so that a sent quote has its number.
void issueQuoteNow(Quote& quote, const QString& number, bool needsConfirmation, const Date& now)
{
    quote.setQuoteNumber(number);
    quote.setStatusRaw(QuoteStatus(QuoteStatus::sent).rawValue());
    // Raises the flag but never clears one that is already set.
    if (needsConfirmation)
        quote.setNumberNeedsConfirmation(true);
    quote.setUpdatedAt(now);
}

} // namespace

// ---- Quotes --------------------------------------------------------------------------------------

void DocumentIssuing::claimQuoteNumber(const CompanyProfile& profile, std::function<void(std::optional<QString>)> done) const
{
    // The key names the counter and the period its year; both come from the same `now` as the
    // number's text, so that text and counter agree.
    const QString key = SequenceKey::storageKey(QStringLiteral("quote"), &profile);
    const Date now = m_now();
    const qint32 period = DocumentNumbering::sequenceYear(key, &profile, now);
    const CompanyProfile* company = &profile;
    ObjectContext* context = m_context;
    // The answer may come after this method has returned, so the functions capture pointers and
    // values instead of references to locals. The profile and the context must live until `done`
    // has been called.
    findFreeNumber(
        key, period, [company, now](qint64 n) { return numberText(*company, QStringLiteral("quote"), now, n); },
        [company, context](const QString& text) {
            // A number counts as taken within the company's own scope, so two companies may use
            // the same text.
            return NumberUsage::quoteNumberExists(text, CompanyDirectory::scope(*company), *context);
        },
        std::move(done));
}

// The counterpart of `claimQuoteNumber` on the local counter, with the same key, period, text and
// check. The result is returned directly, so the functions may refer to locals. The caller holds
// the issuing lock.
Result<QString> DocumentIssuing::nextLocalQuoteNumber(const CompanyProfile& profile) const
{
    const QString key = SequenceKey::storageKey(QStringLiteral("quote"), &profile);
    const Date now = m_now();
    return nextLocalFree(
        key, DocumentNumbering::sequenceYear(key, &profile, now),
        [&](qint64 n) { return numberText(profile, QStringLiteral("quote"), now, n); },
        [&](const QString& text) {
            return NumberUsage::quoteNumberExists(text, CompanyDirectory::scope(profile), *m_context);
        });
}

// Issues in two halves: the checks before the claim spare a number for a quote that cannot be
// issued, and the callback repeats those on the quote itself because it may have changed while the
// claim was waiting. `quote` must live until `done` has been called.
void DocumentIssuing::issueQuote(Quote& quote, const CompanyProfile& profile, IssueDone done) const
{
    // A quote already in the trash gives `uncertain` here; one that lands there during the claim
    // gives the message about the trash.
    if (quote.isTrashed())
        return done(QuoteOutcome::of(QuoteOutcome::Kind::uncertain));
    if (!isDraftOrUnknown(quote))
        return done(QuoteOutcome::of(QuoteOutcome::Kind::notDraft));
    if (std::optional<QString> text = checkCompany(quote, profile))
        return done(QuoteOutcome::withMessage(*text));
    if (std::optional<QString> text = QuoteAmountRules::staleLineItemsWarning(quote))
        return done(QuoteOutcome::withMessage(*text));
    // From here on the quote is marked, and every way out goes through `finish`, which removes the
    // mark before it calls `done`.
    if (!IssuingInProgress::shared().begin(&quote))
        return done(QuoteOutcome::of(QuoteOutcome::Kind::alreadyInProgress));
    Quote* document = &quote;
    auto finish = [document, done](QuoteOutcome outcome) {
        IssuingInProgress::shared().end(document);
        done(std::move(outcome));
    };
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    std::shared_ptr<IssuingLock> lock = IssuingLock::acquire(*m_context);
    if (!lock)
        return finish(QuoteOutcome::of(QuoteOutcome::Kind::uncertain));
    const DocumentIssuing self = *this;
    // The copy of the lock keeps it held until the callback is gone, so nothing else in this
    // process draws between the number and its save.
    claimQuoteNumber(profile, [self, document, snapshot, lock, finish](std::optional<QString> number) {
        ObjectContext& context = self.viewContext();
        // Each refusal after the claim first takes back the changes since the snapshot, then ends
        // the mark. It refers to locals of the callback and is used only within it.
        auto refuse = [&](QuoteOutcome outcome) {
            context.rollBack(snapshot);
            finish(std::move(outcome));
        };
        if (!number)
            return refuse(QuoteOutcome::of(QuoteOutcome::Kind::uncertain));
        const QString trashed = LocalizedStrings::text(QStringLiteral("invoice.trashed.message"));
        // Comes first, as the checks below read fields of the quote, which a deleted one may no
        // longer have.
        if (!document->isValid() || document->isDeleted() || !document->managedObjectContext())
            return refuse(QuoteOutcome::withMessage(trashed));
        // Had the quote been issued meanwhile, going on would overwrite the number it already
        // carries.
        if (!isDraftOrUnknown(*document))
            return refuse(QuoteOutcome::of(QuoteOutcome::Kind::notDraft));
        if (document->isTrashed())
            return refuse(QuoteOutcome::withMessage(trashed));
        if (std::optional<QString> text = QuoteAmountRules::staleLineItemsWarning(*document))
            return refuse(QuoteOutcome::withMessage(*text));
        issueQuoteNow(*document, *number, false, self.m_now());
        // `saveAfterIssue` gets the snapshot and answers whether the save succeeded; nothing is
        // rolled back here.
        finish(self.saveAfterIssue(snapshot) ? QuoteOutcome::of(QuoteOutcome::Kind::issued)
                                             : QuoteOutcome::of(QuoteOutcome::Kind::saveFailed));
    });
}

// Issues with a number from the local counter and returns at once. Each refusal is a plain
// `false`, without its reason.
bool DocumentIssuing::issueQuoteLocally(Quote& quote, const CompanyProfile& profile) const
{
    if (quote.isTrashed() || !isDraftOrUnknown(quote) || IssuingInProgress::shared().contains(&quote)
        || checkCompany(quote, profile) || QuoteAmountRules::staleLineItemsWarning(quote))
        return false;
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    const std::shared_ptr<IssuingLock> lock = IssuingLock::acquire(*m_context);
    if (!lock)
        return false;
    // One reading of the clock for the number, the change date and the period below. Read anew
    // around New Year, the quote could carry a number of one year and the period of the next.
    const Date now = m_now();
    const Result<QString> number = at(now).nextLocalQuoteNumber(profile);
    if (!number) {
        m_context->rollBack(snapshot);
        return false;
    }
    issueQuoteNow(quote, number.value(), true, now);
    // Records which period the number was drawn from. Key and date must be the ones
    // `nextLocalQuoteNumber` used, or the period would point at another counter.
    quote.setNumberPeriod(
        DocumentNumbering::sequenceYear(SequenceKey::storageKey(QStringLiteral("quote"), &profile), &profile, now));
    return saveAfterIssue(snapshot);
}

// ---- Order confirmations and delivery notes -----------------------------------------------------------

Result<bool> DocumentIssuing::followUpNumberTaken(
    bool isDeliveryNote, const QString& text, const CompanyProfile& company) const
{
    // Order confirmations keep a number in a field of the quote, which the store can look up; that
    // comes first. Delivery notes are looked for in the archives alone.
    const CompanyScope scope = CompanyDirectory::scope(company);
    if (!isDeliveryNote) {
        const Result<bool> stored = NumberUsage::exists(
            Quote::entityDescription(), QStringLiteral("orderConfirmationNumber"), text, scope, *m_context);
        // Returns a failure as well as a hit: a store that cannot be read must not make the number
        // look free.
        if (!stored || stored.value())
            return stored;
    }
    // Without a function to read the archives, the field checked above decides alone, and a
    // delivery note number counts as free.
    if (!m_archiving.archivedNumbers)
        return false;
    // A missing archive, or one whose bytes do not read, counts as not holding the number.
    auto listed = [&](const std::optional<QByteArray>& data) {
        if (!data)
            return false;
        const std::optional<QStringList> numbers = m_archiving.archivedNumbers(*data);
        return numbers && numbers->contains(text);
    };
    // The numbers sit inside the archive bytes, where no predicate reaches them, so the company's
    // quotes are fetched and read one by one until a hit.
    FetchRequest quotes = Quote::fetchRequest();
    quotes.where(scope.predicate());
    const Result<QList<Quote*>> foundQuotes = m_context->fetch<Quote>(quotes);
    if (!foundQuotes)
        return foundQuotes.error();
    for (const Quote* quote : foundQuotes.value()) {
        if (listed(isDeliveryNote ? quote->deliveryNotesArchiveData() : quote->orderConfirmationArchiveData()))
            return true;
    }
    // Archived order confirmations are looked for at quotes only; delivery notes can hang on
    // invoices too, so the search goes on for them.
    if (!isDeliveryNote)
        return false;
    FetchRequest invoices = Invoice::fetchRequest();
    invoices.where(scope.predicate());
    const Result<QList<Invoice*>> foundInvoices = m_context->fetch<Invoice>(invoices);
    if (!foundInvoices)
        return foundInvoices.error();
    for (const Invoice* invoice : foundInvoices.value()) {
        if (listed(invoice->deliveryNotesArchiveData()))
            return true;
    }
    return false;
}

// Period and text follow the `date` passed in, not the clock: a delivery note dated 2024 but
// numbered in 2025 asks for the sequence year of its own date. `profile` must live until `done`
// has been called.
void DocumentIssuing::claimFollowUpNumber(bool isDeliveryNote, const Date& date, const CompanyProfile& profile,
    std::function<void(std::optional<QString>)> done) const
{
    const QString base = followUpBase(isDeliveryNote);
    const QString key = SequenceKey::storageKey(base, &profile);
    const CompanyProfile* company = &profile;
    // A copy, because the check may run after this method has returned.
    const DocumentIssuing self = *this;
    findFreeNumber(
        key, DocumentNumbering::sequenceYear(key, &profile, date),
        [company, base, date](qint64 n) { return numberText(*company, base, date, n); },
        [self, isDeliveryNote, company](const QString& text) {
            return self.followUpNumberTaken(isDeliveryNote, text, *company);
        },
        std::move(done));
}

// The same number from the local counter, returned directly. A failed check in
// `followUpNumberTaken` is handed on as an error, not as a free number.
Result<QString> DocumentIssuing::nextLocalFollowUpNumber(
    bool isDeliveryNote, const Date& date, const CompanyProfile& profile) const
{
    const QString base = followUpBase(isDeliveryNote);
    const QString key = SequenceKey::storageKey(base, &profile);
    return nextLocalFree(
        key, DocumentNumbering::sequenceYear(key, &profile, date),
        [&](qint64 n) { return numberText(profile, base, date, n); },
        [&](const QString& text) { return followUpNumberTaken(isDeliveryNote, text, profile); });
}
