// Internal numbers of expenses ("ER-2025-0007") and their catch-up.
#include "numbering/issuing/DocumentIssuing.h"

#include "numbering/issuing/IssuingLock.h"

#include "model/Entities.h"
#include "numbering/NumberPattern.h"
#include "numbering/NumberUsage.h"
#include "numbering/SequenceKey.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

namespace {

QString expenseNumberText(const Date& date, qint64 number)
{
    const DocumentNumbering::DateParts parts = DocumentNumbering::dateParts(date);
    return QStringLiteral("ER-")
        + expandNumberPattern(QStringLiteral("{YYYY}-{NNNN}"), parts.year, parts.month, parts.day, number);
}

bool& catchUpRunning()
{
    static bool running = false;
    return running;
}

} // namespace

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
    auto local = [self, key, period, now, scope, snapshot, store, done]() {
        ObjectContext& context = self.viewContext();
        const Result<QString> text = self.nextLocalFree(
            key, period, [now](qint64 n) { return expenseNumberText(now, n); },
            [&context, scope](const QString& candidate) {
                return NumberUsage::expenseInternalNumberExists(candidate, scope, context);
            },
            true);
        if (!text) {
            context.rollBack(snapshot);
            logSaveFailure(text.error(), QStringLiteral("Interne Nummer der Ausgabe"));
            return done(false);
        }
        store(text.value());
    };
    if (!m_issuer.authority())
        return local();
    m_issuer.claimNumber(key, period, [now, store, local](std::optional<qint64> number) {
        if (number)
            store(expenseNumberText(now, *number));
        else
            local();
    });
}

void DocumentIssuing::assignMissingExpenseNumbers(
    const QList<CompanyScope>& companies, const Date& now, double minimumAgeSeconds, std::function<void()> done) const
{
    if (catchUpRunning()) {
        if (done)
            done();
        return;
    }
    catchUpRunning() = true;
    const Date cutOff = now.addingSeconds(-minimumAgeSeconds);
    auto pending = std::make_shared<QList<Expense*>>();
    for (const CompanyScope& scope : companies) {
        FetchRequest request = Expense::fetchRequest();
        request.where(scope.predicate(QStringLiteral("companyID"),
            Predicate::either({ Predicate::equal(QStringLiteral("internalNumber"), QVariant()),
                Predicate::equal(QStringLiteral("internalNumber"), QString()) })
                && Predicate::less(QStringLiteral("createdAt"), QVariant::fromValue(cutOff))));
        request.sortedBy(QStringLiteral("createdAt"));
        const Result<QList<Expense*>> found = m_context->fetch<Expense>(request);
        if (found)
            pending->append(found.value());
    }
    const DocumentIssuing self = *this;
    auto next = std::make_shared<std::function<void(qsizetype)>>();
    std::weak_ptr<std::function<void(qsizetype)>> weakNext = next;
    *next = [self, pending, weakNext, done](qsizetype index) {
        if (index >= pending->size()) {
            catchUpRunning() = false;
            if (done)
                done();
            return;
        }
        auto step = weakNext.lock();
        self.assignInternalNumber(*pending->at(index), [step, index](bool) { (*step)(index + 1); });
    };
    // The chain keeps itself alive through the step in flight.
    auto start = next;
    (*start)(0);
}
