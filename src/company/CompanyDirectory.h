// The lookups of companies, their profiles and scopes on a given context, and the changes of a
// company as a whole: archive, restore and delete.
#pragma once

#include "company/scope/CompanyScope.h"
#include "store/Date.h"
#include "store/FetchRequest.h"
#include "store/Result.h"
#include "tax/Currency.h"

#include <QList>

class AdditionalCompany;
class CompanyProfile;
class ManagedObject;
class ObjectContext;

class CompanyDirectory
{
public:
    CompanyDirectory() = delete;

    // The company a profile stands for: its own scope for an additional company, else the main company.
    static CompanyScope scope(const CompanyProfile& profile);

    // ---- Lookups (a failed fetch counts as an empty result) ---------------------------------
    // The main company's preferred profile, or the additional company with the scope's identifier.
    static CompanyProfile* profile(const CompanyScope& scope, ObjectContext& context);
    // The given profile when it is still in a context and of the record's company; else looked up.
    static CompanyProfile* profile(const ManagedObject& record, CompanyProfile* reusing, ObjectContext& context);
    // The currency the company's documents are written in, whichever company is active; euro for a
    // company without profile.
    static Currency currency(const CompanyScope& scope, ObjectContext& context);
    // The main profile (when there is one), then every additional company, archived ones included.
    static QList<CompanyProfile*> allCompanies(ObjectContext& context);
    // Additional companies by creation, then by identifier.
    static QList<AdditionalCompany*> additionalCompanies(bool includingArchived, ObjectContext& context);
    static QList<CompanyProfile*> profiles(bool includingArchived, ObjectContext& context);
    // The main company unless its profile is archived, then every additional company not archived.
    static QList<CompanyScope> activeScopes(ObjectContext& context);
    // The main company, then every additional company, archived ones included.
    static QList<CompanyScope> allScopes(ObjectContext& context);
    // Whether the company owns an invoice, quote, client, catalog item, expense, supplier or recurring
    // invoice (trashed ones count). A count that fails is an error, never "no records".
    static Result<bool> hasRecords(const CompanyScope& scope, ObjectContext& context);

    static FetchRequest profileFetchRequest(const CompanyScope& scope);
    // Among fetched profiles: the preferred plain profile for the main company, else the additional
    // company with the scope's identifier.
    static CompanyProfile* matchProfile(const QList<CompanyProfile*>& profiles, const CompanyScope& scope);

    // ---- Archive, restore, delete ------------------------------------------------------------
    // Only a company that is not archived while another one is not archived either.
    static bool canArchive(const CompanyScope& scope, ObjectContext& context);
    // These refuse silently (no change, no error) where their rules say no. A failed save rolls the
    // context back to its state before the change and returns the save's error.
    static Status archive(const CompanyScope& scope, const Date& date, ObjectContext& context);
    static Status restore(const CompanyScope& scope, const Date& date, ObjectContext& context);
    // Deletes an additional company that owns no records, with its number counters. When the records
    // cannot be counted nothing is deleted and the count's error is returned.
    static Status deleteCompany(const CompanyScope& scope, ObjectContext& context);

    // The start of the `type` of every number counter of an additional company: "co", its identifier
    // as 32 lower-case hexadecimal digits, "-".
    static QString sequenceTypePrefix(const QUuid& companyID);
};
