// The marker and the progress of a company's dashboard shares.
#include "reports/DashboardShareMarker.h"

#include "company/CompanyDirectory.h"
#include "model/CompanyProfile.h"
#include "model/DashboardShare.h"
#include "store/ObjectContext.h"

namespace {

QString progressKind(DashboardShareRows::Records records)
{
    return records == DashboardShareRows::Records::invoices ? DashboardShare::invoicesWritten() : DashboardShare::expensesWritten();
}

bool isBookkeeping(const QString& kind)
{
    return kind == DashboardShare::marker() || kind == DashboardShare::invoicesWritten() || kind == DashboardShare::expensesWritten();
}

// The company's rows of the kinds as the request finds them, with their values.
Result<QList<DashboardShare*>> rowsOf(ObjectContext& context, const CompanyScope& scope, const QStringList& kinds, bool storeOnly)
{
    FetchRequest request(DashboardShare::entityDescription());
    request.where(DashboardShareRows::companyIs(scope.companyID())
        && Predicate::in(QStringLiteral("kindRaw"), QVariantList(kinds.cbegin(), kinds.cend())));
    request.returnsObjectsAsFaults = false;
    request.includesPendingChanges = !storeOnly;
    return context.fetch<DashboardShare>(request);
}

// The companies whose profile the save changes: shares computed under another country no longer
// count, and their computation starts anew.
void dropChangedCountries(ObjectContext& context)
{
    for (ManagedObject* record : context.insertedObjects() + context.updatedObjects()) {
        auto* profile = ManagedObject::as<CompanyProfile>(record);
        if (!profile || profile->isDeleted() || !profile->isValid())
            continue;
        const CompanyScope scope = CompanyDirectory::scope(*profile);
        const Result<QList<DashboardShare*>> rows = rowsOf(context, scope,
            { DashboardShare::marker(), DashboardShare::invoicesWritten(), DashboardShare::expensesWritten() }, false);
        if (!rows)
            continue;
        const QString country = CompanyProfile::countryOf(CompanyDirectory::profile(scope, context)).rawValue();
        for (DashboardShare* row : rows.value()) {
            if (row->countryRaw().value_or(QString()) != country)
                context.deleteObject(row);
        }
    }
}

QString idText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

// A marker or row of progress that the save inserts, in step with what the store holds now (two
// computations at once, one of them done): a marker takes the company's rows of progress away and
// stands once; a row of progress moves the one stored on to the further of the two positions, and
// is not needed once the company's shares are complete.
void keepOneEach(ObjectContext& context)
{
    for (ManagedObject* record : context.insertedObjects()) {
        auto* inserted = ManagedObject::as<DashboardShare>(record);
        if (!inserted || inserted->isDeleted() || !isBookkeeping(inserted->kindRaw()))
            continue;
        const CompanyScope scope = CompanyScope::fromCompanyID(inserted->companyID());
        const bool marker = inserted->kindRaw() == DashboardShare::marker();
        const Result<QList<DashboardShare*>> stored = rowsOf(context, scope,
            { DashboardShare::marker(), DashboardShare::invoicesWritten(), DashboardShare::expensesWritten() }, true);
        if (!stored)
            continue;
        bool twin = false;
        for (DashboardShare* row : stored.value()) {
            if (row->isDeleted())
                continue;
            const bool sameCountry = row->countryRaw() == inserted->countryRaw();
            if (marker) {
                if (row->kindRaw() == DashboardShare::marker())
                    twin = twin || sameCountry;
                else
                    context.deleteObject(row);
                continue;
            }
            if (row->kindRaw() == DashboardShare::marker() && sameCountry) {
                twin = true;
            } else if (row->kindRaw() == inserted->kindRaw() && sameCountry && !twin) {
                if (idText(row->ownerID()) < idText(inserted->ownerID()))
                    row->setOwnerID(inserted->ownerID());
                twin = true;
            }
        }
        if (twin)
            context.deleteObject(inserted);
    }
}

} // namespace

Result<bool> DashboardShareMarker::areComplete(ObjectContext& context, const CompanyScope& scope, CompanyCountry country)
{
    FetchRequest request(DashboardShare::entityDescription());
    request.where(Predicate::equal(QStringLiteral("kindRaw"), DashboardShare::marker())
        && DashboardShareRows::companyIs(scope.companyID()) && Predicate::equal(QStringLiteral("countryRaw"), country.rawValue()));
    // The saved marker alone: the rows are written with the saves.
    request.fetchLimit = 1;
    const Result<QList<ObjectID>> markers = DashboardShareRows::storedIDs(context, request, QStringLiteral("kindRaw"));
    if (!markers)
        return markers.error();
    return !markers.value().isEmpty();
}

Result<std::optional<QUuid>> DashboardShareMarker::writtenThrough(
    ObjectContext& context, const CompanyScope& scope, CompanyCountry country, DashboardShareRows::Records records)
{
    const Result<QList<DashboardShare*>> rows = rowsOf(context, scope, { progressKind(records) }, true);
    if (!rows)
        return rows.error();
    std::optional<QUuid> through;
    for (const DashboardShare* row : rows.value()) {
        if (row->countryRaw() == country.rawValue()
            && (!through || idText(*through) < idText(row->ownerID())))
            through = row->ownerID();
    }
    return through;
}

void DashboardShareMarker::noteWritten(ObjectContext& context, const CompanyScope& scope, CompanyCountry country,
    DashboardShareRows::Records records, const QUuid& through)
{
    // Always a row of its own: the save's hook moves the stored one on, as the store holds it then.
    DashboardShareRows::Row progress;
    progress.owner = through;
    progress.companyID = scope.companyID();
    progress.kind = progressKind(records);
    DashboardShareRows::insert(context, progress)->setCountryRaw(country.rawValue());
}

void DashboardShareMarker::markComplete(ObjectContext& context, const CompanyScope& scope, CompanyCountry country)
{
    // The save's hook takes the rows of progress away.
    DashboardShareRows::Row marker;
    marker.companyID = scope.companyID();
    marker.kind = DashboardShare::marker();
    DashboardShareRows::insert(context, marker)->setCountryRaw(country.rawValue());
}

void DashboardShareMarker::keepInStep(ObjectContext& context)
{
    dropChangedCountries(context);
    keepOneEach(context);
}
