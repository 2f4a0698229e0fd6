// Read-only questions about stored originals and the expenses they belong to: whether a file with a
// digest is stored already, which expenses of the company carry the same supplier invoice number from
// the same seller, and whether a seller is the company itself. Nothing here writes; a failed fetch
// counts as no result and is not logged. Digests are compared as exact texts.
#pragma once

#include "company/scope/CompanyScope.h"
#include "store/ObjectID.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class CompanyProfile;
class Expense;
class ObjectContext;
class Supplier;

// The matching keys of one seller, in the forms of the supplier matching; a set may be empty.
struct SellerKeys
{
    QSet<QString> vatIDs;
    QSet<QString> taxNumbers;
    QSet<QString> names;

    // A supplier that is absent or deleted in its context counts as absent.
    static SellerKeys of(
        const Supplier* supplier, const std::optional<QString>& sellerName, const std::optional<QString>& sellerVATID);
    static SellerKeys of(const CompanyProfile& profile);
    // A shared VAT ID, else a shared tax number; two different VAT IDs are two sellers; else a shared name.
    static bool sameSeller(const SellerKeys& a, const SellerKeys& b);

    bool operator==(const SellerKeys&) const = default;
};

namespace ExpenseDuplicateLookup {

struct DigestPair
{
    QString sha256;
    ObjectID expense;
    bool operator==(const DigestPair&) const = default;
};

// One pair per stored original with one of the digests that belongs to an expense, of every company,
// trashed and locked ones included; only digest and expense are read.
QList<DigestPair> digestPairs(const QSet<QString>& digests, ObjectContext& context);
// Those of the digests that are stored as an original of some expense.
QSet<QString> storedDigests(const QSet<QString>& digests, ObjectContext& context);
// The expenses holding an original with the digest, without `excluding`.
QList<Expense*> expenses(const QString& digest, const Expense* excluding, ObjectContext& context);

// The letters and numbers of the text upper-cased; none when nothing remains.
std::optional<QString> normalizedInvoiceNumber(const std::optional<QString>& number);
// The expenses of the scope whose supplier invoice number has the same normalised form and that come
// from the same supplier object or the same seller, without `excluding`; trashed and locked included.
QList<Expense*> expenses(const std::optional<QString>& invoiceNumber, const Supplier* supplier,
    const std::optional<QString>& sellerName, const std::optional<QString>& sellerVATID, const CompanyScope& scope,
    const Expense* excluding, ObjectContext& context);

// Whether the seller is the company itself; false without a profile.
bool isOwnCompany(const Supplier* supplier, const std::optional<QString>& sellerName,
    const std::optional<QString>& sellerVATID, const CompanyProfile* profile);

// Each expense once, earliest created first; equal times by the upper-case text of the id.
QList<Expense*> orderedUnique(const QList<Expense*>& expenses);

} // namespace ExpenseDuplicateLookup
