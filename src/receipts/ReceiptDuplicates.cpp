// Duplicate lookups over stored expenses and their files, by digest and by number and seller.
#include "receipts/ReceiptDuplicates.h"

#include "receipts/SupplierMatcher.h"

#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "store/ObjectContext.h"

#include <algorithm>

namespace ReceiptDuplicates {

namespace {

void insert(QSet<QString>& keys, const std::optional<QString>& key)
{
    // A missing value adds no key, so two sellers that both lack a VAT ID do not come to share
    // one.
    if (key)
        keys.insert(*key);
}

bool shares(const QSet<QString>& one, const QSet<QString>& other)
{
    return one.intersects(other);
}

bool usable(const ManagedObject* object)
{
    // The order matters: the null test guards the two calls after it.
    return object && object->isValid() && !object->isDeleted();
}

} // namespace

QString numberKey(const QString& number)
{
    // "re-2024/07" becomes "RE202407". A number made of punctuation alone, such as "---", gives an
    // empty key, which `expensesWithNumber` treats as no number at all.
    QString key;
    key.reserve(number.size());
    for (const QChar c : number) {
        if (c.isLetterOrNumber())
            key.append(c.toUpper());
    }
    return key;
}

SellerKeys sellerKeys(
    const Supplier* supplier, const std::optional<QString>& sellerName, const std::optional<QString>& sellerVATID)
{
    SellerKeys keys;
    // The supplier's values and the receipt's own are gathered side by side, so a set can hold two
    // different VAT IDs; one shared entry is enough for a match. Tax numbers come from the
    // supplier alone.
    if (usable(supplier)) {
        insert(keys.vatIDs, SupplierMatcher::normalizedVATID(supplier->vatID()));
        insert(keys.taxNumbers, SupplierMatcher::normalizedTaxNumber(supplier->taxNumber()));
        insert(keys.names, SupplierMatcher::normalizedName(supplier->name()));
    }
    insert(keys.vatIDs, SupplierMatcher::normalizedVATID(sellerVATID));
    insert(keys.names, SupplierMatcher::normalizedName(sellerName));
    return keys;
}

SellerKeys sellerKeys(const Expense& expense)
{
    return sellerKeys(expense.supplier(), expense.sellerName(), expense.sellerVATID());
}

bool sameSeller(const SellerKeys& one, const SellerKeys& other)
{
    // A shared VAT ID or tax number settles the question before names are looked at, and an equal
    // tax number counts even when the VAT IDs differ.
    if (shares(one.vatIDs, other.vatIDs) || shares(one.taxNumbers, other.taxNumbers))
        return true;
    // Two VAT IDs that differ name two sellers, however alike their names are.
    if (!one.vatIDs.isEmpty() && !other.vatIDs.isEmpty())
        return false;
    // Reached when at least one side has no VAT ID. Sellers with VAT IDs A and B and the same name
    // are two sellers; if one of them has no VAT ID, the same name makes them one.
    return shares(one.names, other.names);
}

void sortByCreation(QList<Expense*>& expenses)
{
    // The ID breaks ties, so the result does not depend on the order in which the fetch returned
    // the expenses.
    std::sort(expenses.begin(), expenses.end(), [](const Expense* a, const Expense* b) {
        if (a->createdAt() != b->createdAt())
            return a->createdAt() < b->createdAt();
        return a->id().toString() < b->id().toString();
    });
    // `std::unique` drops only neighbouring repeats, so it relies on the sort having put equal
    // pointers next to each other.
    expenses.erase(std::unique(expenses.begin(), expenses.end()), expenses.end());
}

QList<Expense*> expensesWithFile(const QString& sha256, const Expense* excluding, ObjectContext& context)
{
    if (sha256.isEmpty())
        return {};
    FetchRequest request = ExpenseDocument::fetchRequest();
    // The comparison is exact, so the digest is brought to the lower case in which digests are
    // kept.
    request.where(Predicate::equal(QStringLiteral("sha256"), sha256.toLower()));
    const Result<QList<ExpenseDocument*>> documents = context.fetch<ExpenseDocument>(request);
    if (!documents)
        return {};
    QList<Expense*> found;
    for (ExpenseDocument* document : documents.value()) {
        Expense* expense = usable(document) ? document->expense() : nullptr;
        // An expense can hold the same file in several documents but is reported once. Without an
        // `excluding` expense the comparison with null leaves nothing out.
        if (!usable(expense) || expense == excluding || found.contains(expense))
            continue;
        found.append(expense);
    }
    sortByCreation(found);
    return found;
}

QList<Expense*> expensesWithNumber(const QString& number, const Supplier* supplier,
    const std::optional<QString>& sellerName, const std::optional<QString>& sellerVATID, const CompanyScope& scope,
    const Expense* excluding, ObjectContext& context)
{
    const QString key = numberKey(number);
    if (key.isEmpty())
        return {};
    // A deleted supplier counts as none, so its pointer is not compared below and the lookup rests
    // on the seller's name and VAT ID.
    const Supplier* linked = usable(supplier) ? supplier : nullptr;
    const SellerKeys seller = sellerKeys(linked, sellerName, sellerVATID);
    // A linked supplier without any keys can still match by identity, so the lookup gives up only
    // when both are missing.
    if (!linked && seller.isEmpty())
        return {};
    FetchRequest request = Expense::fetchRequest();
    // The query can narrow by company and by the presence of a number, but not by the normalised
    // key; that is computed and compared in memory for each candidate.
    request.where(scope.predicate(
        QStringLiteral("companyID"), Predicate::notEqual(QStringLiteral("supplierInvoiceNumber"), QVariant())));
    const Result<QList<Expense*>> candidates = context.fetch<Expense>(request);
    if (!candidates)
        return {};
    QList<Expense*> found;
    for (Expense* expense : candidates.value()) {
        if (!usable(expense) || expense == excluding)
            continue;
        if (numberKey(expense->supplierInvoiceNumber().value_or(QString())) != key)
            continue;
        // The same linked supplier is enough by itself. Otherwise the keys decide, so an expense
        // entered without a supplier is still found by its seller's VAT ID or name.
        if ((linked && expense->supplier() == linked) || sameSeller(seller, sellerKeys(*expense)))
            found.append(expense);
    }
    sortByCreation(found);
    return found;
}

bool isOwnCompanyInvoice(const CompanyProfile* company, const Supplier* supplier,
    const std::optional<QString>& sellerName, const std::optional<QString>& sellerVATID)
{
    if (!company)
        return false;
    SellerKeys own;
    insert(own.vatIDs, SupplierMatcher::normalizedVATID(company->vatID()));
    insert(own.taxNumbers, SupplierMatcher::normalizedTaxNumber(company->taxNumber()));
    insert(own.names, SupplierMatcher::normalizedName(company->companyName()));
    // The rule of `sameSeller` holds here too: a seller with the company's name but another VAT ID
    // is not the company, unless the tax numbers agree.
    return sameSeller(own, sellerKeys(supplier, sellerName, sellerVATID));
}

} // namespace ReceiptDuplicates
