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

class Expense;
class Invoice;
class ObjectContext;
class PersistentStore;

class DashboardShares
{
public:
    DashboardShares() = delete;

    // Every context of the store writes the shares of what it saves from now on.
    static void install(PersistentStore& store);
    static bool isInstalled(const PersistentStore& store);

    // Replaces the rows of the records that the context is about to save: the hook's work.
    static void writeChanged(ObjectContext& context);
    // Replaces the rows of these records (pending, not saved) as they are in the context now;
    // deleted or trashed ones lose theirs.
    static void write(ObjectContext& context, const QList<Invoice*>& invoices, const QList<Expense*>& expenses);

    // Whether the company's shares are complete and computed under this country.
    static Result<bool> areComplete(ObjectContext& context, const CompanyScope& scope, CompanyCountry country);
    // Computes the company's shares from its records, marks them complete under its country and
    // saves; then takes in again the records other contexts saved meanwhile. For a context of its
    // own, off the interface thread: a long history takes a while, a batch of records at a time,
    // and the context forgets each batch once it is saved.
    static Status complete(ObjectContext& context, const CompanyScope& scope);

    // The figures of the company's saved records, summed from their shares by a few aggregate
    // queries: the settings of `inputs` (amount mode, country, day, chart length), without its
    // records; the waiting quotes are counted apart. None while the shares are not complete under
    // the country.
    static Result<std::optional<DashboardMetrics>> metrics(
        ObjectContext& context, const CompanyScope& scope, const DashboardMetrics::Inputs& inputs);
};
