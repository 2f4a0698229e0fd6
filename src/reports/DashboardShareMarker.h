// Whether a company's dashboard shares are complete, and how far their first computation got: a
// marker row per company once they are, and until then a row of progress per kind of records, each
// under the country the shares were computed under. The figures count a company's shares once its
// marker names its country; a company whose country changes has its shares computed anew.
#pragma once

#include "reports/DashboardShareRows.h"

#include "company/scope/CompanyScope.h"
#include "store/Result.h"
#include "tax/CompanyCountry.h"

#include <QUuid>

#include <optional>

class ObjectContext;

class DashboardShareMarker
{
public:
    DashboardShareMarker() = delete;

    // Whether the company's saved marker names the country.
    static Result<bool> areComplete(ObjectContext& context, const CompanyScope& scope, CompanyCountry country);
    // Through which id the company's rows of the records are written under the country, as saved;
    // none before the first batch.
    static Result<std::optional<QUuid>> writtenThrough(
        ObjectContext& context, const CompanyScope& scope, CompanyCountry country, DashboardShareRows::Records records);
    // In the context, saved with the rows of a batch: they are written through `through`.
    static void noteWritten(ObjectContext& context, const CompanyScope& scope, CompanyCountry country,
        DashboardShareRows::Records records, const QUuid& through);
    // In the context: the company's shares are complete under the country, and its rows of
    // progress go with the save.
    static void markComplete(ObjectContext& context, const CompanyScope& scope, CompanyCountry country);

    // The save hook's part, inside the save's transaction: a company whose country the save
    // changes loses its marker and progress under the old one, and no company gets a second marker
    // or row of progress of one kind (two windows or processes computing at once).
    static void keepInStep(ObjectContext& context);
};
