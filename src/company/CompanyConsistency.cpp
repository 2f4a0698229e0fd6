// The last safety net before every save: links that cross from one company to another.
#include "company/CompanyConsistency.h"

#include "company/CompanyOwned.h"

#include "model/Entities.h"
#include "store/ObjectContext.h"

#include <QSet>

#include <optional>

// Compares the company of a record with that of each record it links to, and logs the pairs that
// differ. install() hooks the comparison to a context's willSave signal, check() walks the records
// by type, and a Run carries the mismatches and the loaded objects through one such walk. Nothing
// is written to the records, so a mismatch leaves a log entry and the save goes on.
Q_LOGGING_CATEGORY(lcCompanyConsistency, "com.vorlix.Tallwick.CompanyConsistency")

namespace {

// Contexts already equipped. A destroyed context leaves the set, so that a new context at the same
// address is equipped again.
QSet<const ObjectContext*>& equippedContexts()
{
    // The addresses serve only as keys and are not dereferenced through this set.
    static QSet<const ObjectContext*> contexts;
    return contexts;
}

// Lives for one call of check(): it keeps raw pointers to objects of the context, which could
// dangle if it were held beyond that.
class Run
{
public:
    explicit Run(ObjectContext& context)
        : m_context(context)
    { }

    void checkRelation(const ManagedObject& record, const ManagedObject* linked, const QString& relation)
    {
        // Null covers both an empty relationship and an identifier that findRegistered() could not
        // resolve, so callers pass either result straight on. A linked record that is deleted or
        // without a context has no company worth comparing.
        if (!linked || linked->isDeleted() || !linked->isValid() || !linked->managedObjectContext())
            return;
        // An update is tested again only when the link or the company changed.
        if (!record.isInserted()) {
            // An invoice whose note alone was edited is skipped here, so an old mismatch is not
            // logged again at every save. Moving it to another company changes "companyID" and
            // tests all the links passed in, though none of them changed.
            const QStringList changed = record.changedKeys();
            if (!changed.contains(relation) && !changed.contains(QStringLiteral("companyID")))
                return;
        }
        const CompanyScope own = CompanyOwned::companyScope(record);
        const CompanyScope related = CompanyOwned::companyScope(*linked);
        if (own != related)
            mismatches.append({ record.entity().name(), relation, own, related });
    }

    // The record of the entity with the identifier among the loaded objects of the context; none when
    // it is not in memory (no fetch during a save).
    const ManagedObject* findRegistered(const EntityDescription& entity, const QUuid& id)
    {
        // Built on the first lookup and reused for the rest of the run, so a save without
        // identifier links never walks the registered objects. Faults are left out because their
        // values are not loaded.
        if (!m_registered) {
            m_registered.emplace();
            for (ManagedObject* object : m_context.registeredObjects()) {
                if (!object->isFault())
                    m_registered->append(object);
            }
        }
        for (const ManagedObject* object : std::as_const(*m_registered)) {
            // Entities are compared by address, before the identifier is read, so a quote with the
            // same identifier cannot stand in for an invoice.
            if (&object->entity() == &entity && object->value(u"id").toUuid() == id)
                return object;
        }
        return nullptr;
    }

    QList<CompanyConsistency::Mismatch> mismatches;

private:
    ObjectContext& m_context;
    std::optional<QList<const ManagedObject*>> m_registered;
};

} // namespace

QString CompanyConsistency::Mismatch::description() const
{
    return entity + QLatin1Char('.') + relation + QStringLiteral(": ") + ownScope.storedValue() + QStringLiteral(" ≠ ")
        + relatedScope.storedValue();
}

void CompanyConsistency::install(ObjectContext& context)
{
    if (equippedContexts().contains(&context))
        return;
    equippedContexts().insert(&context);
    // Connected without a receiver, so it still runs while the context is being destroyed. The
    // lambda uses the pointer as a key only; by then the object must not be used as an
    // ObjectContext.
    QObject::connect(&context, &QObject::destroyed, [pointer = &context] { equippedContexts().remove(pointer); });
    // Direct: it runs on the saving thread, before the save.
    QObject::connect(
        &context, &ObjectContext::willSave, &context,
        [pointer = &context] {
            // Deleted records are not passed in, and check() skips those marked deleted among the
            // others.
            const QList<Mismatch> found = check(pointer->insertedObjects() + pointer->updatedObjects(), *pointer);
            if (!found.isEmpty())
                logMismatch(found);
        },
        Qt::DirectConnection);
}

QList<CompanyConsistency::Mismatch> CompanyConsistency::check(
    const QList<ManagedObject*>& records, ObjectContext& context)
{
    Run run(context);
    for (const ManagedObject* record : records) {
        if (!record || record->isDeleted())
            continue;
        if (const auto* invoice = ManagedObject::as<Invoice>(record)) {
            run.checkRelation(*invoice, invoice->client(), QStringLiteral("client"));
            run.checkRelation(*invoice, invoice->recurringInvoice(), QStringLiteral("recurringInvoice"));
            // These two links are plain identifiers, not relationships, and are tested on
            // insertion only. An invoice made from a quote is compared with that quote when first
            // saved, provided the quote is loaded; otherwise the lookup gives null and nothing is
            // logged.
            if (invoice->isInserted()) {
                if (const std::optional<QUuid> original = invoice->originalInvoiceID()) {
                    run.checkRelation(*invoice, run.findRegistered(Invoice::entityDescription(), *original),
                        QStringLiteral("originalInvoiceID"));
                }
                if (const std::optional<QUuid> quote = invoice->sourceQuoteID()) {
                    run.checkRelation(*invoice, run.findRegistered(Quote::entityDescription(), *quote),
                        QStringLiteral("sourceQuoteID"));
                }
            }
        } else if (const auto* quote = ManagedObject::as<Quote>(record)) {
            run.checkRelation(*quote, quote->client(), QStringLiteral("client"));
        } else if (const auto* expense = ManagedObject::as<Expense>(record)) {
            run.checkRelation(*expense, expense->supplier(), QStringLiteral("supplier"));
        } else if (const auto* recurring = ManagedObject::as<RecurringInvoice>(record)) {
            run.checkRelation(*recurring, recurring->client(), QStringLiteral("client"));
        }
    }
    return run.mismatches;
}

void CompanyConsistency::logMismatch(const QList<Mismatch>& mismatches)
{
    for (const Mismatch& mismatch : mismatches)
        qCCritical(lcCompanyConsistency, "Firma passt nicht zur Quelle: %s", qUtf8Printable(mismatch.description()));
}
