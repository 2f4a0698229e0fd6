// The dashboard's figures kept per record in the store (`DashboardShare`): each save replaces the
// rows of the invoices and expenses it changes, together with the originals and refunding documents
// whose amounts hang on them, in the same transaction. A company's shares count once its marker
// says they are complete under its country; a store of an earlier version, and a company whose
// country changed, get theirs computed once from the records (`complete`).
#pragma once

#include "reports/DashboardMetrics.h"

#include "company/scope/CompanyScope.h"
#include "store/Result.h"
#include "tax/CompanyCountry.h"

#include <QList>

#include <optional>

class ObjectContext;
class PersistentStore;

class DashboardShares
{
public:
    DashboardShares() = delete;

    // Every context of the store writes the shares of what it saves from now on.
    static void install(PersistentStore& store);

    // Replaces the rows of the records that the context is about to save: the hook's work.
    static void writeChanged(ObjectContext& context);

    // Whether the company's shares are complete and computed under this country.
    static Result<bool> areComplete(ObjectContext& context, const CompanyScope& scope, CompanyCountry country);
    // Computes the company's shares from its records, marks them complete under its country and
    // saves. For a context of its own, which holds no changes: a long history takes a while, a batch
    // of records at a time, each read and written in one transaction of the store and forgotten by
    // the context once saved; saves of other contexts and processes meanwhile, and another run at
    // the same time, leave each record's rows as its saved state gives them.
    static Status complete(ObjectContext& context, const CompanyScope& scope);
    // The same on a context made for it and waited for: for a store of few records.
    static Status completeOnOwnContext(PersistentStore& store, const CompanyScope& scope);

    // The figures of the company's saved records, summed from their shares by a few aggregate
    // queries: the settings of `inputs` (amount mode, country, day, chart length), without its
    // records; the waiting quotes are counted apart. None while the shares are not complete under
    // the country.
    static Result<std::optional<DashboardMetrics>> metrics(
        ObjectContext& context, const CompanyScope& scope, const DashboardMetrics::Inputs& inputs);
    // The same figures computed in full from the company's records, a batch at a time: what a
    // reading shows while the shares are being computed. For a context of its own that holds no
    // records yet, which forgets each batch once counted.
    static Result<DashboardMetrics> metricsFromRecords(
        ObjectContext& context, const CompanyScope& scope, const DashboardMetrics::Inputs& inputs);
};
