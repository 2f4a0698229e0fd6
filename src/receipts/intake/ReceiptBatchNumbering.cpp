// The internal numbers of a batch's new expenses, one after the other.
#include "receipts/intake/ReceiptBatchNumbering.h"

#include "model/Expense.h"
#include "numbering/issuing/NumberAuthority.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "store/ObjectContext.h"

namespace ReceiptBatchNumbering {

namespace {

struct Run
{
    DocumentIssuing issuing;
    QList<ObjectID> expenses;
    qsizetype next = 0;
    int numbered = 0;
    std::function<void(int)> done;
};

void step(const std::shared_ptr<Run>& run)
{
    while (run->next < run->expenses.size()) {
        const ObjectID id = run->expenses[run->next++];
        const Result<ManagedObject*> loaded = run->issuing.viewContext().existingObject(id);
        auto* expense = loaded.ok() ? ManagedObject::as<Expense>(loaded.value()) : nullptr;
        if (!expense || expense->isDeleted())
            continue;
        // The next claim starts from this one's answer, which may come later from a shared counter.
        run->issuing.assignInternalNumber(*expense, [run](bool numbered) {
            if (numbered)
                ++run->numbered;
            step(run);
        });
        return;
    }
    if (run->done)
        std::exchange(run->done, {})(run->numbered);
}

} // namespace

void assign(ObjectContext& context, const QList<ObjectID>& expenses, std::shared_ptr<NumberAuthority> authority,
    std::function<void(int numbered)> done)
{
    auto run = std::make_shared<Run>(Run { DocumentIssuing(context, true, std::move(authority)), expenses, 0, 0, std::move(done) });
    step(run);
}

} // namespace ReceiptBatchNumbering
