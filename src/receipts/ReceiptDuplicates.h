// The lookups that warn before a receipt is captured twice: earlier expenses holding the same file,
// earlier expenses of the company with the same supplier invoice number from the same seller, and
// whether the seller is the company itself. Failed fetches find nothing: a lookup never blocks saving.
#pragma once

#include "company/scope/CompanyScope.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class CompanyProfile;
class Expense;
class ObjectContext;
class Supplier;

namespace ReceiptDuplicates {

// A seller's identifiers in the supplier matcher's normalised forms; values without a key are left out.
struct SellerKeys
{
    QSet<QString> vatIDs;
    QSet<QString> taxNumbers;
    QSet<QString> names;

    bool isEmpty() const { return vatIDs.isEmpty() && taxNumbers.isEmpty() && names.isEmpty(); }
};

// The letters and digits of an invoice number, upper-cased: "re-2024/07" and "RE 2024 07" are one key.
QString numberKey(const QString& number);

// The keys of a linked supplier (a deleted one gives none) together with a seller name and VAT ID.
SellerKeys sellerKeys(
    const Supplier* supplier, const std::optional<QString>& sellerName, const std::optional<QString>& sellerVATID);
// The keys a stored expense names its seller by: its supplier's and its own seller name and VAT ID.
SellerKeys sellerKeys(const Expense& expense);
// Same VAT ID, or same tax number, or, unless both sides carry a VAT ID, the same name.
bool sameSeller(const SellerKeys& one, const SellerKeys& other);

// Earlier expenses, in every company and in the trash too, that hold a stored file with this SHA-256
// digest; without `excluding`, deleted and unreadable ones. Creation order.
QList<Expense*> expensesWithFile(const QString& sha256, const Expense* excluding, ObjectContext& context);
// The company's expenses, in the trash too, with the same number key from the same seller: the same
// linked supplier, or the same keys by `sameSeller`. None without a number key, and none without a
// supplier when the seller gives no key at all. Creation order.
QList<Expense*> expensesWithNumber(const QString& number, const Supplier* supplier,
    const std::optional<QString>& sellerName, const std::optional<QString>& sellerVATID, const CompanyScope& scope,
    const Expense* excluding, ObjectContext& context);
// The seller is the company itself, by its VAT ID, tax number or name (`sameSeller`); false without a
// company.
bool isOwnCompanyInvoice(const CompanyProfile* company, const Supplier* supplier,
    const std::optional<QString>& sellerName, const std::optional<QString>& sellerVATID);

// Oldest first; equal creation times by the text of `id`; each expense once.
void sortByCreation(QList<Expense*>& expenses);

} // namespace ReceiptDuplicates
