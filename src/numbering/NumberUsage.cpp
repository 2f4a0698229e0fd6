// The uniqueness checks of numbering.
#include "numbering/NumberUsage.h"

#include "model/Entities.h"
#include "store/ObjectContext.h"

// Answers whether a number is in use by counting the records of a company whose attribute equals
// it. The named checks only choose the entity and its attribute and leave the request, the count
// and the error handling to exists(). The answer holds for the moment of the count; nothing is
// reserved for the caller.
Result<bool> NumberUsage::exists(const EntityDescription& entity, const QString& attribute, const QString& number,
    const CompanyScope& scope, ObjectContext& context, Among among)
{
    FetchRequest request(entity);
    request.where(scope.predicate(QStringLiteral("companyID"), Predicate::equal(attribute, number)));
    // Without this, a record that is numbered in the context but not yet saved counts as well.
    if (among == Among::savedOnly)
        request.storeOnly();
    const Result<int> count = context.count(request);
    if (!count)
        return count.error();
    return count.value() > 0;
}

Result<bool> NumberUsage::invoiceNumberExists(const QString& number, const CompanyScope& scope, ObjectContext& context)
{
    return exists(Invoice::entityDescription(), QStringLiteral("invoiceNumber"), number, scope, context);
}

Result<bool> NumberUsage::quoteNumberExists(const QString& number, const CompanyScope& scope, ObjectContext& context)
{
    return exists(Quote::entityDescription(), QStringLiteral("quoteNumber"), number, scope, context);
}

Result<bool> NumberUsage::customerNumberExists(const QString& number, const CompanyScope& scope, ObjectContext& context)
{
    return exists(Client::entityDescription(), QStringLiteral("customerNumber"), number, scope, context);
}

Result<bool> NumberUsage::articleNumberExists(const QString& number, const CompanyScope& scope, ObjectContext& context)
{
    return exists(CatalogItem::entityDescription(), QStringLiteral("articleNumber"), number, scope, context);
}

// Here the caller may choose which records are judged; the other named checks keep the default of
// exists().
Result<bool> NumberUsage::expenseInternalNumberExists(
    const QString& number, const CompanyScope& scope, ObjectContext& context, Among among)
{
    return exists(Expense::entityDescription(), QStringLiteral("internalNumber"), number, scope, context, among);
}
