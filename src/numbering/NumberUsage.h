// Whether a number is already carried by a record of a company: the uniqueness checks of numbering.
// A fetch that fails is an error, never "the number is free".
#pragma once

#include "company/scope/CompanyScope.h"
#include "store/Result.h"

#include <QString>

class EntityDescription;
class ObjectContext;

class NumberUsage
{
public:
    NumberUsage() = delete;

    // Which records are judged: the saved ones with the context's pending changes, or the saved ones
    // alone (for a caller that knows what its pending changes hold).
    enum class Among { pendingAndSaved, savedOnly };

    // Any status, drafts and trashed records included; pending changes of the context count unless
    // only the saved records are asked for.
    static Result<bool> invoiceNumberExists(const QString& number, const CompanyScope& scope, ObjectContext& context);
    static Result<bool> quoteNumberExists(const QString& number, const CompanyScope& scope, ObjectContext& context);
    static Result<bool> customerNumberExists(const QString& number, const CompanyScope& scope, ObjectContext& context);
    static Result<bool> articleNumberExists(const QString& number, const CompanyScope& scope, ObjectContext& context);
    static Result<bool> expenseInternalNumberExists(const QString& number, const CompanyScope& scope,
        ObjectContext& context, Among among = Among::pendingAndSaved);

    // Whether a record of the entity in the company has exactly that text in the attribute.
    static Result<bool> exists(const EntityDescription& entity, const QString& attribute, const QString& number,
        const CompanyScope& scope, ObjectContext& context, Among among = Among::pendingAndSaved);
};
