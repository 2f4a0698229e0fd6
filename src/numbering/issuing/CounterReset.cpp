// The reset of a company's number counters.
#include "numbering/issuing/CounterReset.h"

#include "numbering/SequenceKey.h"

#include "company/CompanyDirectory.h"
#include "model/Entities.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include <algorithm>

// Sets a company's counters to 0 as one unit of work in the object context. It first collects a
// list of steps, then runs them one after another, each at the authority first if there is one and
// then in the local row. The next step starts only when the previous one has succeeded, and the
// save follows the last. A failure on the way rolls the context back to the snapshot taken at the
// start and answers false. Without an authority the whole chain, including the answer, runs before
// resetAll() returns.
const QStringList& CounterReset::resetBases()
{
    static const QStringList bases { QStringLiteral("invoice"), QStringLiteral("cancellation"),
        QStringLiteral("creditNote"), QStringLiteral("quote"), QStringLiteral("deposit"), QStringLiteral("correction"),
        QStringLiteral("orderConfirmation"), QStringLiteral("deliveryNote") };
    return bases;
}

namespace {

// One counter to set to 0. The list is complete before the first step runs, so a failure to read
// the periods ends the reset before it sets a counter.
struct Step
{
    QString key;
    qint32 period = 0;
    // The current period always ends with a row; others only when one exists.
    bool createsRow = false;
};

} // namespace

void CounterReset::resetAll(const CompanyProfile& profile, std::function<void(bool)> done) const
{
    ObjectContext& context = *m_context;
    const CompanyScope scope = CompanyDirectory::scope(profile);
    if (!DocumentNumbering::hasNoIssuedDocuments(scope, context))
        return done(false);
    // Taken before any row is touched; each later failure path returns to this state.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    const Date now = m_numbering.now();
    auto steps = std::make_shared<QList<Step>>();
    for (const QString& base : resetBases()) {
        const QString key = SequenceKey::storageKey(base, &profile);
        const qint32 current = DocumentNumbering::sequenceYear(key, &profile, now);
        QList<qint32> periods { current, 0 };
        const Result<QList<qint32>> legacy = m_numbering.legacyYears(key, 0, now);
        if (!legacy) {
            context.rollBack(snapshot);
            return done(false);
        }
        periods.append(legacy.value());
        std::sort(periods.begin(), periods.end());
        // unique() removes only neighbouring duplicates, hence the sort. With current 2025 and a
        // legacy year 2023 the list is 0, 2023, 2025; with current 0 and no legacy years the two
        // zeros become one.
        periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
        for (qint32 period : std::as_const(periods))
            steps->append({ key, period, period == current });
    }
    const Result<QList<std::pair<QString, qint32>>> clients = m_numbering.clientSequences(scope);
    if (!clients) {
        context.rollBack(snapshot);
        return done(false);
    }
    // These steps skip the existence check in resetLocally.
    for (const auto& [type, year] : clients.value())
        steps->append({ type, year, true });

    ObjectContext* contextPointer = m_context;
    auto resetLocally = [contextPointer, now](const Step& step) -> bool {
        ObjectContext& context = *contextPointer;
        if (!step.createsRow) {
            // A missing row counts as success and stays missing, while a failed lookup ends the
            // reset.
            const Result<bool> exists = DocumentNumbering(context).sequenceExists(step.key, step.period);
            if (!exists)
                return false;
            if (!exists.value())
                return true;
        }
        const Result<DocumentSequence*> row = DocumentNumbering::fetchOrCreateSequence(step.key, step.period, context);
        if (!row)
            return false;
        row.value()->setLastNumber(0);
        row.value()->setUpdatedAt(now);
        return true;
    };
    auto authority = m_authority;
    auto next = std::make_shared<std::function<void(qsizetype)>>();
    // The function captures itself weakly, since a strong pointer inside its own closure would be
    // a cycle that is never freed.
    std::weak_ptr<std::function<void(qsizetype)>> weakNext = next;
    *next = [steps, snapshot, done, resetLocally, authority, weakNext, contextPointer](qsizetype index) {
        ObjectContext& context = *contextPointer;
        if (index >= steps->size())
            return done(saveOrRollBack(context, snapshot, QStringLiteral("Aktion")));
        const Step step = steps->at(index);
        // The strong pointer goes into the step's continuation and keeps the chain alive while the
        // authority's answer is pending, after resetAll() has returned.
        auto self = weakNext.lock();
        auto local = [contextPointer, snapshot, done, resetLocally, step, self, index]() {
            if (!resetLocally(step)) {
                contextPointer->rollBack(snapshot);
                return done(false);
            }
            (*self)(index + 1);
        };
        if (!authority)
            return local();
        // The local row is set only after the authority has confirmed its own reset.
        authority->reset(step.key, step.period, 0, [contextPointer, snapshot, done, local](std::optional<NumberAuthorityError> error) {
            if (error) {
                contextPointer->rollBack(snapshot);
                return done(false);
            }
            local();
        });
    };
    auto start = next;
    (*start)(0);
}
