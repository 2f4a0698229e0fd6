// The lookups of companies, their profiles and scopes.
#include "company/CompanyDirectory.h"

#include "company/CompanyOwned.h"

#include "model/Entities.h"
#include "store/ObjectContext.h"

namespace {

// Changes the request passed in and returns the same object, so the result may be ignored or
// returned. The identifier breaks ties between companies created at the same moment and keeps
// their order stable.
FetchRequest& inAdditionalCompanyOrder(FetchRequest& request)
{
    return request.sortedBy(QStringLiteral("createdAt")).sortedBy(QStringLiteral("id"));
}

bool isArchived(const CompanyProfile& profile)
{
    return profile.archivedAt().has_value();
}

} // namespace

// The type of the object alone decides: a profile that is not an AdditionalCompany stands for the
// main company, whatever its identifier.
CompanyScope CompanyDirectory::scope(const CompanyProfile& profile)
{
    return ManagedObject::as<AdditionalCompany>(&profile) ? CompanyScope::additional(profile.id())
                                                          : CompanyScope::main();
}

CompanyProfile* CompanyDirectory::profile(const CompanyScope& scope, ObjectContext& context)
{
    if (scope.isMain())
        return CompanyProfile::fetchAll(context).value(0, nullptr);
    auto fetched = context.fetch<CompanyProfile>(profileFetchRequest(scope));
    return fetched ? matchProfile(fetched.value(), scope) : nullptr;
}

// Saves a fetch when many records of one company are handled in a row: the caller passes the
// profile found last. The state checks come before scope(), which reads the profile's identifier
// and so needs a usable object.
CompanyProfile* CompanyDirectory::profile(const ManagedObject& record, CompanyProfile* reusing, ObjectContext& context)
{
    const CompanyScope recordScope = CompanyOwned::companyScope(record);
    if (reusing && reusing->isValid() && !reusing->isDeleted() && reusing->managedObjectContext()
        && scope(*reusing) == recordScope)
        return reusing;
    return profile(recordScope, context);
}

Currency CompanyDirectory::currency(const CompanyScope& scope, ObjectContext& context)
{
    // Without a profile an empty country is passed on, which gives the default currency instead of
    // an error.
    const CompanyProfile* found = profile(scope, context);
    return Currency::ofCompanyCountry(found ? found->country() : QString());
}

QList<CompanyProfile*> CompanyDirectory::allCompanies(ObjectContext& context)
{
    return profiles(true, context);
}

QList<AdditionalCompany*> CompanyDirectory::additionalCompanies(bool includingArchived, ObjectContext& context)
{
    FetchRequest request = AdditionalCompany::fetchRequest();
    inAdditionalCompanyOrder(request);
    if (!includingArchived)
        request.where(Predicate::equal(QStringLiteral("archivedAt"), QVariant()));
    return context.fetch<AdditionalCompany>(request).valueOr({});
}

// A main company without a profile adds nothing here, while activeScopes() and allScopes() still
// list its scope. The main profile goes first, which makes it the first choice wherever a caller
// takes the first entry.
QList<CompanyProfile*> CompanyDirectory::profiles(bool includingArchived, ObjectContext& context)
{
    QList<CompanyProfile*> result;
    CompanyProfile* main = profile(CompanyScope::main(), context);
    if (main && (includingArchived || !isArchived(*main)))
        result.append(main);
    for (AdditionalCompany* company : additionalCompanies(includingArchived, context))
        result.append(company);
    return result;
}

QList<CompanyScope> CompanyDirectory::activeScopes(ObjectContext& context)
{
    QList<CompanyScope> result;
    CompanyProfile* main = profile(CompanyScope::main(), context);
    // Only an archived profile takes the main company out. With no profile yet, or after a failed
    // fetch, its scope stays in the list.
    if (!main || !isArchived(*main))
        result.append(CompanyScope::main());
    for (AdditionalCompany* company : additionalCompanies(false, context))
        result.append(CompanyScope::additional(company->id()));
    return result;
}

QList<CompanyScope> CompanyDirectory::allScopes(ObjectContext& context)
{
    QList<CompanyScope> result { CompanyScope::main() };
    for (AdditionalCompany* company : additionalCompanies(true, context))
        result.append(CompanyScope::additional(company->id()));
    return result;
}

Result<bool> CompanyDirectory::hasRecords(const CompanyScope& scope, ObjectContext& context)
{
    // One record is enough to answer, so each count is limited to 1 and the loop ends at the first
    // entity that has any. "No records" is returned only after every entity was counted without
    // error.
    for (const EntityDescription* entity : CompanyOwned::entities()) {
        FetchRequest request(*entity);
        request.where(scope.predicate()).limit(1);
        // A failed count must not read as "no records": deleting the company would orphan them.
        const Result<int> count = context.count(request);
        if (!count)
            return count.error();
        if (count.value() > 0)
            return true;
    }
    return false;
}

FetchRequest CompanyDirectory::profileFetchRequest(const CompanyScope& scope)
{
    if (scope.isMain())
        return CompanyProfile::fetchRequest().sortedBy(QStringLiteral("createdAt"));
    FetchRequest request = AdditionalCompany::fetchRequest();
    // The identifier can be dereferenced because the main scope, which has none, has returned
    // above.
    request.where(Predicate::equal(QStringLiteral("id"), QVariant::fromValue(*scope.companyID())));
    return inAdditionalCompanyOrder(request);
}

// The list may mix both kinds of profile, since an additional company is a CompanyProfile too. For
// the main company those are passed over and isPreferred() decides among the rest, the earlier one
// staying unless a later one is preferred to it.
CompanyProfile* CompanyDirectory::matchProfile(const QList<CompanyProfile*>& profiles, const CompanyScope& scope)
{
    if (scope.isMain()) {
        CompanyProfile* preferred = nullptr;
        for (CompanyProfile* candidate : profiles) {
            if (ManagedObject::as<AdditionalCompany>(candidate))
                continue;
            if (!preferred || candidate->isPreferred(*preferred))
                preferred = candidate;
        }
        return preferred;
    }
    for (CompanyProfile* candidate : profiles) {
        if (ManagedObject::as<AdditionalCompany>(candidate) && candidate->id() == *scope.companyID())
            return candidate;
    }
    return nullptr;
}

// Id128 writes the identifier without braces or hyphens, so the prefix has 2 + 32 + 1 = 35
// characters. With that fixed length and the closing hyphen, the prefix of one company cannot be
// the beginning of another's.
QString CompanyDirectory::sequenceTypePrefix(const QUuid& companyID)
{
    return QStringLiteral("co") + companyID.toString(QUuid::Id128).toLower() + QLatin1Char('-');
}
