// Internal numbers of expenses ("ER-2025-0007") and their catch-up.
#include "numbering/issuing/DocumentIssuing.h"

#include "numbering/issuing/IssuingLock.h"

#include "model/Entities.h"
#include "numbering/NumberPattern.h"
#include "numbering/NumberUsage.h"
#include "numbering/SequenceKey.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <atomic>

namespace {

QString expenseNumberText(const Date& date, qint64 number)
{
    const DocumentNumbering::DateParts parts = DocumentNumbering::dateParts(date);
    return QStringLiteral("ER-")
        + expandNumberPattern(QStringLiteral("{YYYY}-{NNNN}"), parts.year, parts.month, parts.day, number);
}

std::atomic<bool>& catchUpRunning()
{
    static std::atomic<bool> running = false;
    return running;
}

// The expense behind the identifier while it still waits for its number.
Expense* unnumbered(ObjectContext& context, const ObjectID& id)
{
    auto* expense = static_cast<Expense*>(context.objectWithID(id));
    if (!expense || !expense->isValid() || expense->isDeleted()
        || !expense->internalNumber().value_or(QString()).isEmpty())
        return nullptr;
    return expense;
}

// The time one slice of the catch-up may hold the interface thread; on a background context a
// slice may run longer (fewer saves, each waiting for the disk), yet still lets the issuing lock go
// so that the interface thread can number what the user saves meanwhile.
constexpr qint64 catchUpSliceMs = 8;
constexpr qint64 backgroundCatchUpSliceMs = 60;

qint64 sliceMs(const ObjectContext& context)
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && context.contextThread() != application->thread() ? backgroundCatchUpSliceMs : catchUpSliceMs;
}

} // namespace

DocumentIssuing::ExpenseCatchUp::~ExpenseCatchUp()
{
    release();
}

void DocumentIssuing::ExpenseCatchUp::release()
{
    if (running)
        catchUpRunning() = false;
    running = false;
}

Result<QString> DocumentIssuing::nextLocalExpenseNumber(const CompanyScope& scope, const Date& now) const
{
    const QString key = SequenceKey(scope, SequenceKey::Base::expense()).description();
    ObjectContext& context = *m_context;
    return nextLocalFree(
        key, DocumentNumbering::dateParts(now).year, [now](qint64 n) { return expenseNumberText(now, n); },
        [&context, scope](const QString& candidate) {
            return NumberUsage::expenseInternalNumberExists(candidate, scope, context);
        },
        true);
}

Result<QString> DocumentIssuing::drawExpenseNumber(
    SliceCounters& counters, const CompanyScope& scope, const Date& now) const
{
    const QString key = SequenceKey(scope, SequenceKey::Base::expense()).description();
    auto counter = counters.last.find(key);
    if (counter == counters.last.end()) {
        DocumentIssuer::refreshCounters(*m_context, key);
        const Result<qint32> last = m_numbering.lastNumber(key, DocumentNumbering::dateParts(now).year);
        if (!last)
            return last.error();
        counter = counters.last.insert(key, last.value());
    }
    ObjectContext& context = *m_context;
    const auto text = [now](qint64 n) { return expenseNumberText(now, n); };
    // Judging the context's unsaved changes would go through all the slice has numbered, for each number.
    const NumberUsage::Among among
        = counters.onlyItsOwnChanges ? NumberUsage::Among::savedOnly : NumberUsage::Among::pendingAndSaved;
    const auto taken = [&context, among, scope](const QString& candidate) {
        return NumberUsage::expenseInternalNumberExists(candidate, scope, context, among);
    };
    const Result<qint64> chosen = firstFreeAfter(counter.value(), text, taken, true);
    if (!chosen)
        return chosen.error();
    counter.value() = chosen.value();
    return text(chosen.value());
}

Status DocumentIssuing::writeCounters(const SliceCounters& counters, const Date& now) const
{
    DocumentNumbering numbering = m_numbering;
    for (auto counter = counters.last.cbegin(); counter != counters.last.cend(); ++counter) {
        if (const Status raised
            = numbering.setLastNumber(counter.key(), DocumentNumbering::dateParts(now).year, counter.value());
            !raised.ok())
            return raised;
    }
    return {};
}

void DocumentIssuing::assignInternalNumber(Expense& expense, std::function<void(bool)> done) const
{
    if (!expense.internalNumber().value_or(QString()).isEmpty())
        return done(true);
    const CompanyScope scope = CompanyScope::fromCompanyID(expense.companyID());
    const QString key = SequenceKey(scope, SequenceKey::Base::expense()).description();
    const Date now = m_now();
    const qint32 period = DocumentNumbering::dateParts(now).year;
    const ChangeSnapshot snapshot = m_context->changeSnapshot();
    std::shared_ptr<IssuingLock> lock = IssuingLock::acquire(*m_context);
    if (!lock)
        return done(false);
    Expense* target = &expense;
    const DocumentIssuing self = *this;
    auto store = [self, target, snapshot, lock, done](const QString& text) {
        ObjectContext& context = self.viewContext();
        if (!target->isValid() || target->isDeleted() || !target->managedObjectContext())
            return done(false);
        target->setInternalNumber(text);
        const Status saved = context.saveIfChanged();
        if (!saved.ok()) {
            context.rollBack(snapshot);
            logSaveFailure(saved.error(), QStringLiteral("Interne Nummer der Ausgabe"));
            return done(false);
        }
        done(true);
    };
    auto local = [self, now, scope, snapshot, store, done]() {
        ObjectContext& context = self.viewContext();
        const Result<QString> text = self.nextLocalExpenseNumber(scope, now);
        if (!text) {
            context.rollBack(snapshot);
            logSaveFailure(text.error(), QStringLiteral("Interne Nummer der Ausgabe"));
            return done(false);
        }
        store(text.value());
    };
    if (!m_issuer.authority())
        return local();
    ObjectContext* context = m_context;
    m_issuer.claimNumber(key, period, [context, now, store, local](std::optional<qint64> number) {
        // The shared counter may answer on another thread than the context's (a background catch-up).
        auto answer = [now, store, local, number] {
            if (number)
                store(expenseNumberText(now, *number));
            else
                local();
        };
        if (context->isOnOwnThread())
            answer();
        else
            context->perform(answer);
    });
}

void DocumentIssuing::assignMissingExpenseNumbers(const QList<CompanyScope>& companies, const Date& now,
    double minimumAgeSeconds, std::function<void()> done, CatchUpProgress progress) const
{
    if (catchUpRunning().exchange(true)) {
        if (done)
            done();
        return;
    }
    const Date cutOff = now.addingSeconds(-minimumAgeSeconds);
    auto run = std::make_shared<ExpenseCatchUp>();
    run->done = std::move(done);
    run->progress = std::move(progress);
    // Identifiers only: a store of many years may hold a hundred thousand of them.
    for (const CompanyScope& scope : companies) {
        FetchRequest request = Expense::fetchRequest();
        // Each way of having no number on its own, so that the store looks both up in the index
        // of the numbers instead of reading every expense of the company.
        request.where(Predicate::either({
                          scope.predicate(QStringLiteral("companyID"),
                              Predicate::equal(QStringLiteral("internalNumber"), QVariant())),
                          scope.predicate(QStringLiteral("companyID"),
                              Predicate::equal(QStringLiteral("internalNumber"), QString())),
                      })
            && Predicate::less(QStringLiteral("createdAt"), QVariant::fromValue(cutOff)));
        request.sortedBy(QStringLiteral("createdAt"));
        const Result<QList<ObjectID>> found = m_context->fetchObjectIDs(request);
        if (found)
            run->pending.append(found.value());
    }
    continueCatchUp(run);
}

void DocumentIssuing::continueCatchUp(std::shared_ptr<ExpenseCatchUp> run) const
{
    // Each slice gives the interface a turn before the next, so a long catch-up never blocks it and
    // never nests one step inside the other.
    const DocumentIssuing self = *this;
    auto later = [self, run] { self.m_context->perform([self, run] { self.continueCatchUp(run); }); };
    auto finish = [run] {
        run->release();
        if (run->progress)
            run->progress(run->next, run->pending.size());
        if (run->done)
            run->done();
    };
    const qint64 sliceLimit = sliceMs(*m_context);
    QElapsedTimer slice;
    slice.start();
    if (!m_issuer.authority()) {
        // From the local counter: the numbers of a slice drawn under one lock and saved together.
        std::shared_ptr<IssuingLock> lock = IssuingLock::acquire(*m_context);
        if (!lock)
            return finish();
        const ChangeSnapshot snapshot = m_context->changeSnapshot();
        const Date now = m_now();
        QList<Expense*> numbered;
        // Each counter is read once for the slice and written with its numbers: the lock keeps
        // every other drawing of this process out meanwhile, and the save writes both at once.
        SliceCounters counters;
        counters.onlyItsOwnChanges = !m_context->hasChanges();
        while (run->next < run->pending.size() && slice.elapsed() < sliceLimit) {
            Expense* expense = unnumbered(*m_context, run->pending.at(run->next++));
            if (!expense)
                continue;
            numbered.append(expense);
            const Result<QString> text
                = drawExpenseNumber(counters, CompanyScope::fromCompanyID(expense->companyID()), now);
            if (!text) {
                m_context->rollBack(snapshot);
                logSaveFailure(text.error(), QStringLiteral("Interne Nummer der Ausgabe"));
                return finish();
            }
            expense->setInternalNumber(text.value());
        }
        const Status raised = writeCounters(counters, now);
        const Status saved = raised.ok() ? m_context->saveIfChanged() : raised;
        if (!saved.ok()) {
            m_context->rollBack(snapshot);
            logSaveFailure(saved.error(), QStringLiteral("Interne Nummer der Ausgabe"));
            return finish();
        }
        // Saved, the slice's expenses are read no more: their values go, so that a run over a
        // hundred thousand of them holds one slice at a time.
        for (Expense* expense : std::as_const(numbered))
            m_context->refreshObject(expense, false);
        if (run->next >= run->pending.size())
            return finish();
        if (run->progress)
            run->progress(run->next, run->pending.size());
        return later();
    }
    while (run->next < run->pending.size()) {
        Expense* expense = unnumbered(*m_context, run->pending.at(run->next++));
        if (!expense)
            continue;
        bool answered = false;
        auto asynchronous = std::make_shared<bool>(false);
        assignInternalNumber(*expense, [&answered, asynchronous, later](bool) {
            if (*asynchronous)
                return later();
            answered = true;
        });
        if (!answered) {
            // A claim at the shared counter database answers later; the run goes on from there.
            *asynchronous = true;
            return;
        }
        if (run->next < run->pending.size() && slice.elapsed() >= sliceLimit) {
            if (run->progress)
                run->progress(run->next, run->pending.size());
            return later();
        }
    }
    finish();
}
