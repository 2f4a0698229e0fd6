// The changes of a company as a whole: archive, restore and delete.
#include "company/CompanyDirectory.h"

#include "model/Entities.h"
#include "store/ObjectContext.h"

namespace {

// Saves what the change did; a failed save undoes it, so that the screen shows the stored state again.
Status saveOrRollBack(ObjectContext& context, const ChangeSnapshot& snapshot)
{
    // The save comes first and the rollback only on failure; the caller gets the save's own status
    // either way, so an error is still reported after the changes are undone.
    const Status saved = context.saveIfChanged();
    if (!saved)
        context.rollBack(snapshot);
    return saved;
}

} // namespace

bool CompanyDirectory::canArchive(const CompanyScope& scope, ObjectContext& context)
{
    // Both tests below read this one list, so the count and the membership agree with each other.
    const QList<CompanyProfile*> active = profiles(false, context);
    // The last active company cannot be archived. With A and B active, A may go; after that the
    // list holds one entry and the same question about B gives false.
    if (active.size() < 2)
        return false;
    return std::any_of(active.cbegin(), active.cend(),
        [&](const CompanyProfile* profile) { return CompanyDirectory::scope(*profile) == scope; });
}

Status CompanyDirectory::archive(const CompanyScope& scope, const Date& date, ObjectContext& context)
{
    // A refused request returns before the snapshot, with nothing changed and nothing saved.
    if (!canArchive(scope, context))
        return {};
    CompanyProfile* company = profile(scope, context);
    if (!company)
        return {};
    // Taken before the first setter, so that a failed save takes back both dates together.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    company->setArchivedAt(date);
    company->setUpdatedAt(date);
    return saveOrRollBack(context, snapshot);
}

Status CompanyDirectory::restore(const CompanyScope& scope, const Date& date, ObjectContext& context)
{
    CompanyProfile* company = profile(scope, context);
    // A company that is not archived is left alone, so its update date does not move without a
    // restore.
    if (!company || !company->archivedAt())
        return {};
    const ChangeSnapshot snapshot = context.changeSnapshot();
    company->setArchivedAt(std::nullopt);
    company->setUpdatedAt(date);
    return saveOrRollBack(context, snapshot);
}

Status CompanyDirectory::deleteCompany(const CompanyScope& scope, ObjectContext& context)
{
    if (scope.isMain())
        return {};
    CompanyProfile* company = profile(scope, context);
    if (!company)
        return {};
    // A failed check ends the deletion with its error; not knowing whether records exist does not
    // count as having none.
    const Result<bool> owned = hasRecords(scope, context);
    if (!owned)
        return owned.error();
    if (owned.value())
        return {};
    FetchRequest request = DocumentSequence::fetchRequest();
    // The identifier can be dereferenced here because the main scope has already returned above.
    request.where(Predicate::beginsWith(QStringLiteral("type"), sequenceTypePrefix(*scope.companyID())));
    const QList<ManagedObject*> counters = context.fetch(request).valueOr({});
    // The counters and the company are deleted after one snapshot and stored by one save, so a
    // failed save undoes both deletions.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    for (ManagedObject* counter : counters)
        context.deleteObject(counter);
    context.deleteObject(company);
    return saveOrRollBack(context, snapshot);
}
