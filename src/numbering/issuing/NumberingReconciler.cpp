// The numbering reconciliation.
#include "numbering/issuing/NumberingReconciler.h"

#include "company/CompanyDirectory.h"
#include "model/DuplicateNumbers.h"
#include "model/Entities.h"
#include "numbering/SequenceKey.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include <QLoggingCategory>
#include <QSet>

namespace {

// Confirms number counters with the authority and clears the confirmation flag of documents whose
// numbers then prove unique within their company. The work is a chain of tasks, each of which
// calls a continuation when finished, so the order holds whether the authority answers at once or
// later. run() chains the companies, reconcile() chains the kinds of document within one company,
// and both kinds of task go through confirm() before they touch a flag. Tasks change flags only in
// the context and note it in the shared m_cleared; the one save comes at the end of run().
Q_LOGGING_CATEGORY(reconcileLog, "com.vorlix.Tallwick.Nummern-Abgleich")

using Next = std::function<void()>;
using Task = std::function<void(Next)>;

// Starts the task at index and hands it a continuation that starts the next, so one task finishes
// before another begins. A task must call its continuation exactly once: without the call the
// chain stops and done never runs, with a second call the remaining tasks run again. The shared
// pointer keeps the list alive when an answer arrives after the caller has returned.
void runTasks(std::shared_ptr<QList<Task>> tasks, qsizetype index, Next done)
{
    if (index >= tasks->size()) {
        if (done)
            done();
        return;
    }
    (*tasks)[index]([tasks, index, done] { runTasks(tasks, index + 1, done); });
}

// A failed fetch looks like an empty result here: the caller finds nothing to do and the flags
// stay set.
template<typename T>
QList<T*> flagged(ObjectContext& context, const CompanyScope& scope, const QString& flag)
{
    FetchRequest request = T::fetchRequest();
    request.where(scope.predicate(QStringLiteral("companyID"), Predicate::equal(flag, true)));
    const Result<QList<T*>> found = context.fetch<T>(request);
    return found ? found.value() : QList<T*>();
}

// The numbers more than one issued document of the company carries; none when the fetch failed.
template<typename T>
std::optional<QSet<QString>> duplicates(ObjectContext& context, const CompanyScope& scope, const QString& attribute)
{
    FetchRequest request = T::fetchRequest();
    // Drafts do not count, so a draft with the same number does not keep an issued document
    // flagged.
    request.where(scope.predicate(QStringLiteral("companyID"),
        Predicate::notEqual(QStringLiteral("statusRaw"), QStringLiteral("draft"))
            && Predicate::notEqual(attribute, QString()) && Predicate::notEqual(attribute, QVariant())));
    const Result<QList<T*>> found = context.fetch<T>(request);
    // An empty set would say that every number is unique and let flags be cleared, so a failed
    // fetch has to be told apart from it.
    if (!found)
        return std::nullopt;
    QStringList numbers;
    for (const T* document : found.value())
        numbers.append(document->value(attribute).toString());
    const QStringList twice = numbersUsedMoreThanOnce(numbers);
    return QSet<QString>(twice.cbegin(), twice.cend());
}

// A sequence and one of its counting periods.
struct Counter
{
    QString key;
    qint32 period = 0;
    // Used by QList::contains to ask for each counter once and to find the confirmed ones; key and
    // period must both match.
    bool operator==(const Counter&) const = default;
};

// The counting period a flagged document's number was drawn in, as issuing kept it. A document
// flagged before the period was kept falls back to the period of its own date.
template<typename T>
qint32 periodOf(const T& document, const QString& key, const CompanyProfile* profile, const Date& documentDate)
{
    // The kept period wins, so a later change of the profile or the document's date does not lead
    // to another counter.
    if (const std::optional<int> kept = document.numberPeriod())
        return *kept;
    return DocumentNumbering::sequenceYear(key, profile, documentDate);
}

// One confirmation per counter, to run one after another; each confirmed counter is added to the list.
std::shared_ptr<QList<Task>> confirmations(
    const NumberingReconciler& self, const QList<Counter>& counters, std::shared_ptr<QList<Counter>> confirmed)
{
    auto tasks = std::make_shared<QList<Task>>();
    for (const Counter& counter : counters) {
        // Capturing by value copies the reconciler behind the reference, so the task does not
        // depend on the caller's object still existing.
        tasks->append([self, counter, confirmed](Next step) {
            self.confirm(counter.key, counter.period, [counter, confirmed, step](bool ok) {
                if (ok)
                    confirmed->append(counter);
                // Runs after a refusal too: the counter is then merely absent from the list, and
                // the others still get their turn.
                step();
            });
        });
    }
    return tasks;
}

using ArchivedNumbers = std::function<std::optional<QStringList>(const QByteArray& archiveList)>;

// The documents of one kind whose number awaits confirmation: each counter they drew from is
// confirmed, then a document's flag is cleared when its counter was confirmed and no other issued
// document of the company carries its number.
template<typename T, typename CounterOf, typename NumberOf>
Task documentNumbersTask(const NumberingReconciler& self, ObjectContext* context, const CompanyScope& scope,
    CounterOf counterOf, const QString& numberAttribute, NumberOf numberOf, std::shared_ptr<bool> cleared)
{
    return [self, context, scope, counterOf, numberAttribute, numberOf, cleared](Next next) {
        const QList<T*> documents = flagged<T>(*context, scope, QStringLiteral("numberNeedsConfirmation"));
        if (documents.isEmpty())
            return next();
        QList<Counter> counters;
        for (const T* document : documents) {
            // Three documents with the same key and period give one entry, so the authority is
            // asked once for all of them.
            if (!counters.contains(counterOf(document)))
                counters.append(counterOf(document));
        }
        auto confirmed = std::make_shared<QList<Counter>>();
        runTasks(confirmations(self, counters, confirmed), 0,
            [context, scope, documents, counterOf, numberAttribute, numberOf, confirmed, cleared, next] {
                // Fetched after the confirmations, so numbers issued during the wait are counted.
                // Without a result no flag is touched.
                if (const std::optional<QSet<QString>> twice = duplicates<T>(*context, scope, numberAttribute)) {
                    for (T* document : documents) {
                        // A document may have been deleted while the authority was answering, so
                        // this is tested before its attributes are read. Example: A and B carry
                        // number 17 and C carries 18, all from a confirmed counter; 17 is in the
                        // set, so only C loses its flag.
                        if (document->isValid() && !document->isDeleted() && confirmed->contains(counterOf(document))
                            && !twice->contains(numberOf(*document))) {
                            document->setNumberNeedsConfirmation(false);
                            *cleared = true;
                        }
                    }
                }
                next();
            });
    };
}

// The numbers in the archive lists under `dataKey` of every quote (and with `withInvoices` every
// invoice) of the company; none when a fetch failed.
std::optional<QStringList> archivedNumbersOfCompany(ObjectContext& context, const CompanyScope& scope,
    const QString& dataKey, bool withInvoices, const ArchivedNumbers& archivedNumbers)
{
    QStringList all;
    auto collect = [&](const QList<ManagedObject*>& holders) {
        for (const ManagedObject* holder : holders) {
            const QVariant data = holder->value(dataKey);
            if (data.isNull())
                continue;
            const std::optional<QStringList> numbers
                = archivedNumbers ? archivedNumbers(data.toByteArray()) : std::nullopt;
            if (numbers)
                all.append(*numbers);
        }
    };
    FetchRequest quotes = Quote::fetchRequest();
    quotes.where(scope.predicate());
    const Result<QList<ManagedObject*>> allQuotes = context.fetch(quotes);
    bool readable = allQuotes.ok();
    if (allQuotes)
        collect(allQuotes.value());
    if (withInvoices) {
        FetchRequest invoices = Invoice::fetchRequest();
        invoices.where(scope.predicate());
        const Result<QList<ManagedObject*>> allInvoices = context.fetch(invoices);
        readable = readable && allInvoices.ok();
        if (allInvoices)
            collect(allInvoices.value());
    }
    // With one of the two fetches missing, the second use of a number could go unnoticed, so a
    // partial list is not returned.
    if (!readable)
        return std::nullopt;
    return all;
}

// Clears `flag` on every live document none of whose archived numbers is among `twice`; a document
// whose list does not read keeps its flag.
void clearUnduplicated(const QList<ManagedObject*>& documents, const QString& flag, const QString& dataKey,
    const QStringList& twice, const ArchivedNumbers& archivedNumbers, bool& cleared)
{
    for (ManagedObject* document : documents) {
        // The list was collected before the confirmation, so entries may have been deleted since.
        if (!document->isValid() || document->isDeleted())
            continue;
        const QVariant data = document->value(dataKey);
        QStringList numbers;
        // A document without archive data has no numbers that could collide; the list stays empty
        // and the flag is cleared below.
        if (!data.isNull()) {
            const std::optional<QStringList> decoded
                = archivedNumbers ? archivedNumbers(data.toByteArray()) : std::nullopt;
            if (!decoded)
                continue;
            numbers = *decoded;
        }
        // The flag covers the whole document: with archived numbers 5 and 6, a second use of 6
        // alone keeps it set.
        const bool duplicated = std::any_of(
            numbers.cbegin(), numbers.cend(), [&](const QString& number) { return twice.contains(number); });
        if (!duplicated) {
            document->setValue(flag, false);
            cleared = true;
        }
    }
}

// Order confirmations, or delivery notes, whose numbers live in the documents' archive lists: one
// counter of the present period is confirmed, then the flags of documents without a number used
// twice are cleared.
Task followUpNumbersTask(const NumberingReconciler& self, ObjectContext* context, const CompanyScope& scope,
    const CompanyProfile* profile, const Date& now, bool deliveryNotes, ArchivedNumbers archivedNumbers,
    std::shared_ptr<bool> cleared)
{
    return [self, context, scope, profile, now, deliveryNotes, archivedNumbers, cleared](Next next) {
        const QString flag = deliveryNotes ? QStringLiteral("deliveryNotesNeedConfirmation")
                                           : QStringLiteral("orderConfirmationNeedsConfirmation");
        const QString dataKey
            = deliveryNotes ? QStringLiteral("deliveryNotesArchiveData") : QStringLiteral("orderConfirmationArchiveData");
        // Held as the base type because flagged delivery notes can belong to quotes and invoices
        // alike; attributes are therefore reached by name.
        QList<ManagedObject*> documents;
        for (Quote* quote : flagged<Quote>(*context, scope, flag))
            documents.append(quote);
        if (deliveryNotes) {
            for (Invoice* invoice : flagged<Invoice>(*context, scope, flag))
                documents.append(invoice);
        }
        if (documents.isEmpty())
            return next();
        const QString key = SequenceKey::storageKey(
            deliveryNotes ? QStringLiteral("deliveryNote") : QStringLiteral("orderConfirmation"), profile);
        self.confirm(key, DocumentNumbering::sequenceYear(key, profile, now),
            [context, scope, documents, flag, dataKey, deliveryNotes, archivedNumbers, cleared, next](bool ok) {
                // Without confirmation all flags of this kind stay set, but the chain must still
                // go on to the next task.
                if (!ok)
                    return next();
                // Every archived number of the company, to find the ones used twice.
                const std::optional<QStringList> all
                    = archivedNumbersOfCompany(*context, scope, dataKey, deliveryNotes, archivedNumbers);
                if (!all)
                    return next();
                clearUnduplicated(documents, flag, dataKey, numbersUsedMoreThanOnce(*all), archivedNumbers, *cleared);
                next();
            });
    };
}

} // namespace

void NumberingReconciler::confirm(const QString& key, qint32 period, std::function<void(bool)> done) const
{
    // Without an authority there is nothing to compare with, so the counter counts as confirmed
    // and uniqueness alone decides about the flags.
    if (!m_authority)
        return done(true);
    const Result<qint32> local = m_numbering.lastNumber(key, period);
    const Result<QList<qint32>> legacy = m_numbering.legacyYears(key, period, m_numbering.now());
    // A counter that cannot be read is reported as unconfirmed instead of raising the remote one
    // to an unknown value.
    if (!local || !legacy)
        return done(false);
    // The local last number becomes the lower bound of the remote counter: with 41 here, the
    // remote one ends at 41 or more, and the next claim gives at least 42.
    m_authority->raise(key, period, local.value(), legacy.value(), [key, period, done](std::optional<NumberAuthorityError> error) {
        if (error) {
            qCCritical(reconcileLog, "Zähler %s/%ld nicht bestätigt, Kennzeichen bleiben: %s", qPrintable(key),
                long(period), qPrintable(numberAuthorityErrorDescription(*error)));
            return done(false);
        }
        done(true);
    });
}

void NumberingReconciler::run(std::function<void()> done) const
{
    ObjectContext& context = *m_context;
    // Taken before any task can clear a flag, since a failed save returns the context to this
    // state.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    auto tasks = std::make_shared<QList<Task>>();
    // The tasks work on copies of the reconciler, which share m_cleared but hold the context only
    // as a pointer, so the context must outlive the whole run.
    const NumberingReconciler self = *this;
    for (const CompanyScope& scope : CompanyDirectory::allScopes(context)) {
        CompanyProfile* profile = CompanyDirectory::profile(scope, context);
        // A company without a profile is skipped, except the main one, which is reconciled with a
        // null profile.
        if (!profile && !scope.isMain())
            continue;
        tasks->append([self, scope, profile](Next next) { self.reconcile(scope, profile, next); });
    }
    ObjectContext* contextPointer = m_context;
    *m_cleared = false;
    auto cleared = m_cleared;
    runTasks(tasks, 0, [contextPointer, snapshot, done, cleared] {
        // When no flag was cleared nothing is saved, so other unsaved changes in the context are
        // not written by this run.
        if (!*cleared) {
            if (done)
                done();
            return;
        }
        const Status saved = contextPointer->saveIfChanged();
        // The failure is logged and the cleared flags come back; done still runs and is not told
        // of it.
        if (!saved.ok()) {
            contextPointer->rollBack(snapshot);
            logSaveFailure(saved.error(), QStringLiteral("Nummern-Abgleich"));
        }
        if (done)
            done();
    });
}

// Queues four tasks for one company: invoices, quotes, order confirmations, delivery notes. The
// profile may be null and is kept as a bare pointer in the tasks, so it must stay alive until done
// runs.
void NumberingReconciler::reconcile(const CompanyScope& scope, const CompanyProfile* profile, std::function<void()> done) const
{
    ObjectContext* context = m_context;
    const NumberingReconciler self = *this;
    auto tasks = std::make_shared<QList<Task>>();

    // Invoices: each flagged invoice by its own sequence and counting period.
    auto invoiceCounter = [profile](const Invoice* invoice) {
        // An invoice may have no client; the sequence key is then formed without a customer
        // number.
        const Client* client = invoice->client();
        const QString key = DocumentNumbering::sequenceKey(
            invoice->storedDocumentType(), profile, client ? client->customerNumber() : std::nullopt);
        return Counter { key, periodOf(*invoice, key, profile, invoice->invoiceDate()) };
    };
    tasks->append(documentNumbersTask<Invoice>(self, context, scope, invoiceCounter, QStringLiteral("invoiceNumber"),
        [](const Invoice& invoice) { return invoice.invoiceNumber(); }, m_cleared));

    // Quotes: one sequence, each flagged quote by its counting period.
    auto quoteCounter = [profile](const Quote* quote) {
        const QString key = SequenceKey::storageKey(QStringLiteral("quote"), profile);
        return Counter { key, periodOf(*quote, key, profile, quote->quoteDate()) };
    };
    tasks->append(documentNumbersTask<Quote>(self, context, scope, quoteCounter, QStringLiteral("quoteNumber"),
        [](const Quote& quote) { return quote.quoteNumber(); }, m_cleared));

    // Read once, so both follow-up tasks use the same date even if an answer arrives after
    // midnight.
    const Date now = m_numbering.now();
    tasks->append(followUpNumbersTask(self, context, scope, profile, now, false, m_archiving.archivedNumbers, m_cleared));
    tasks->append(followUpNumbersTask(self, context, scope, profile, now, true, m_archiving.archivedNumbers, m_cleared));
    runTasks(tasks, 0, std::move(done));
}
