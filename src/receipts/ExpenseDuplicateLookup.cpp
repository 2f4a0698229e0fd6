/*
 * Finds expenses that may repeat a receipt already entered, either by the digest of an original or
 * by invoice number and seller. The digest path fetches pairs of digest and expense ID and
 * resolves the IDs to live objects. The number path reduces the number to a normalised form, lets
 * the store narrow the candidates, compares them in memory and then loads the expenses behind the
 * matching texts. Sellers are compared through sets of normalised keys, which also serve the test
 * for the company itself. Both searches end in the same step, which removes repeats and fixes the
 * order.
 */
#include "receipts/ExpenseDuplicateLookup.h"

#include "receipts/SupplierMatcher.h"

#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "store/ObjectContext.h"

#include <algorithm>

namespace {

// An absent key is left out of the set, so two sellers that both lack a detail never match on the
// gap.
void addKey(QSet<QString>& keys, const std::optional<QString>& key)
{
    if (key)
        keys.insert(*key);
}

bool intersects(const QSet<QString>& a, const QSet<QString>& b)
{
    return a.intersects(b);
}

// Whether the number's normalised form is `normalized`, without building it for plain ASCII numbers.
bool hasNormalizedNumber(const QString& number, const QString& normalized)
{
    // Counts how much of the normalised form has been met: for "RE-12a" against "RE12A" the hyphen
    // is skipped, the a is compared as A, and the count ends at 5, the full length.
    qsizetype matched = 0;
    for (const QChar c : number) {
        const char16_t u = c.unicode();
        // Letters and marks beyond ASCII need the Unicode rules, so the first such character hands
        // the whole number to the full normalisation and the count so far is dropped.
        if (u >= 0x80)
            return ExpenseDuplicateLookup::normalizedInvoiceNumber(number) == normalized;
        const bool isDigit = u >= u'0' && u <= u'9';
        const bool isLower = u >= u'a' && u <= u'z';
        if (!isDigit && !isLower && !(u >= u'A' && u <= u'Z'))
            continue;
        const char16_t upper = isLower ? char16_t(u - u'a' + u'A') : u;
        // The length is tested first, because at() must not be called with an index past the end.
        if (matched == normalized.size() || normalized.at(matched).unicode() != upper)
            return false;
        ++matched;
    }
    // A number that stops short, such as "RE1" against "RE12", is only a prefix and does not
    // match.
    return matched == normalized.size();
}

bool isLive(const ManagedObject* object)
{
    return object && !object->isDeleted();
}

} // namespace

SellerKeys SellerKeys::of(
    const Supplier* supplier, const std::optional<QString>& sellerName, const std::optional<QString>& sellerVATID)
{
    SellerKeys keys;
    // A deleted supplier's details are not read, but the separately given name and VAT ID below
    // still yield keys.
    if (!isLive(supplier))
        supplier = nullptr;
    if (supplier) {
        addKey(keys.vatIDs, SupplierMatcher::normalizedVATID(supplier->vatID()));
        addKey(keys.taxNumbers, SupplierMatcher::normalizedTaxNumber(supplier->taxNumber()));
        addKey(keys.names, SupplierMatcher::normalizedName(supplier->name()));
    }
    // These join the supplier's keys in the same sets, so a set can hold two different VAT IDs or
    // names, and one hit among them is enough.
    addKey(keys.vatIDs, SupplierMatcher::normalizedVATID(sellerVATID));
    addKey(keys.names, SupplierMatcher::normalizedName(sellerName));
    return keys;
}

SellerKeys SellerKeys::of(const CompanyProfile& profile)
{
    SellerKeys keys;
    addKey(keys.vatIDs, SupplierMatcher::normalizedVATID(profile.vatID()));
    addKey(keys.taxNumbers, SupplierMatcher::normalizedTaxNumber(profile.taxNumber()));
    addKey(keys.names, SupplierMatcher::normalizedName(profile.companyName()));
    return keys;
}

bool SellerKeys::sameSeller(const SellerKeys& a, const SellerKeys& b)
{
    // A shared tax number decides here even if the VAT IDs differ, because the difference is
    // looked at only afterwards.
    if (intersects(a.vatIDs, b.vatIDs) || intersects(a.taxNumbers, b.taxNumbers))
        return true;
    // With VAT IDs on both sides and none in common, an equal name no longer counts. If either
    // side has no VAT ID, the name decides.
    if (!a.vatIDs.isEmpty() && !b.vatIDs.isEmpty())
        return false;
    return intersects(a.names, b.names);
}

namespace ExpenseDuplicateLookup {

QList<DigestPair> digestPairs(const QSet<QString>& digests, ObjectContext& context)
{
    if (digests.isEmpty())
        return {};
    QVariantList values;
    values.reserve(digests.size());
    for (const QString& digest : digests)
        values.append(digest);
    FetchRequest request(ExpenseDocument::entityDescription());
    // The second condition leaves out originals that belong to no expense.
    request.predicate = Predicate::in(QStringLiteral("sha256"), values)
        && Predicate::notEqual(QStringLiteral("expense"), QVariant());
    request.propertiesToFetch = { FetchExpression::property(QStringLiteral("sha256")),
        FetchExpression::property(QStringLiteral("expense")) };
    const Result<QList<QVariantMap>> rows = context.fetchDictionaries(request);
    if (!rows)
        return {};
    QList<DigestPair> pairs;
    for (const QVariantMap& row : rows.value()) {
        const QVariant digest = row.value(QStringLiteral("sha256"));
        const QVariant expense = row.value(QStringLiteral("expense"));
        // The types must match exactly, since QVariant could otherwise quietly convert a value
        // into an empty text or a default ID.
        if (digest.metaType() != QMetaType::fromType<QString>()
            || expense.metaType() != QMetaType::fromType<ObjectID>())
            continue;
        pairs.append({ digest.toString(), expense.value<ObjectID>() });
    }
    return pairs;
}

QSet<QString> storedDigests(const QSet<QString>& digests, ObjectContext& context)
{
    QSet<QString> stored;
    for (const DigestPair& pair : digestPairs(digests, context))
        stored.insert(pair.sha256);
    return stored;
}

QList<Expense*> expenses(const QString& digest, const Expense* excluding, ObjectContext& context)
{
    QList<Expense*> found;
    for (const DigestPair& pair : digestPairs({ digest }, context)) {
        // The text is compared again here, so the result does not hinge on how the store compares
        // strings.
        if (pair.sha256 != digest)
            continue;
        const Result<ManagedObject*> object = context.existingObject(pair.expense);
        // An ID that can't be resolved is passed over and the other pairs still count.
        if (!object)
            continue;
        auto* expense = ManagedObject::as<Expense>(object.value());
        if (!isLive(expense) || expense == excluding)
            continue;
        found.append(expense);
    }
    // An expense that holds the same file twice comes from two pairs and is reduced to one here.
    return orderedUnique(found);
}

std::optional<QString> normalizedInvoiceNumber(const std::optional<QString>& number)
{
    if (!number)
        return std::nullopt;
    const QString& input = *number;
    QString kept;
    kept.reserve(input.size());
    // Remembers whether the last character that was not a mark was kept; a mark at the very start
    // is therefore dropped.
    bool keepingMarks = false;
    for (qsizetype i = 0; i < input.size();) {
        char32_t c = input.at(i).unicode();
        qsizetype length = 1;
        // A surrogate pair is classified as one code point. A lone surrogate is neither letter nor
        // number and drops out.
        if (QChar::isHighSurrogate(c) && i + 1 < input.size() && input.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(input.at(i), input.at(i + 1));
            length = 2;
        }
        const QChar::Category category = QChar::category(c);
        const bool isMark = category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing;
        // A combining mark belongs to the character before it and goes with it.
        if (isMark ? keepingMarks : QChar::isLetterOrNumber(c)) {
            kept.append(input.constData() + i, length);
            keepingMarks = true;
        } else if (!isMark) {
            keepingMarks = false;
        }
        i += length;
    }
    if (kept.isEmpty())
        return std::nullopt;
    // "re 2024-001" becomes "RE2024001". Leading zeros stay, so "001" and "1" remain different
    // numbers.
    return kept.toUpper();
}

QList<Expense*> expenses(const std::optional<QString>& invoiceNumber, const Supplier* supplier,
    const std::optional<QString>& sellerName, const std::optional<QString>& sellerVATID, const CompanyScope& scope,
    const Expense* excluding, ObjectContext& context)
{
    const std::optional<QString> number = normalizedInvoiceNumber(invoiceNumber);
    if (!number)
        return {};
    const SellerKeys keys = SellerKeys::of(supplier, sellerName, sellerVATID);
    // A supplier without any keys still passes, because the same supplier object is enough for a
    // match further down. Without supplier and keys nothing could match, so the store is not
    // asked.
    if (!supplier && keys.vatIDs.isEmpty() && keys.taxNumbers.isEmpty() && keys.names.isEmpty())
        return {};
    const Predicate scoped = scope.predicate(
        QStringLiteral("companyID"), Predicate::notEqual(QStringLiteral("supplierInvoiceNumber"), QVariant()));

    // Only the numbers are read from the store (from the index of the company's numbers) and compared
    // here; the expenses are then loaded by the numbers that match. Expenses changed or inserted in the
    // context count with their unsaved number. A stored number whose normalised form is the given one
    // holds each of its decimal digits unchanged (digits have no case), so the store passes on only
    // numbers that contain all of them.
    QSet<QString> matching;
    for (ManagedObject* object : context.insertedObjects() + context.updatedObjects()) {
        const auto* expense = ManagedObject::as<Expense>(object);
        // The number is present at this point, so equality proves that the expense has one too and
        // it can be dereferenced. It is collected as written, because the last fetch selects by
        // the raw text.
        if (expense && CompanyScope::fromCompanyID(expense->companyID()) == scope
            && normalizedInvoiceNumber(expense->supplierInvoiceNumber()) == number)
            matching.insert(*expense->supplierInvoiceNumber());
    }
    QList<Predicate> digits { scoped };
    QSet<QChar> seenDigits;
    // For "RE20240012" the store must find 2, 0, 4 and 1 somewhere in the text. Order and
    // repetition are not tested, so "4201" passes too and is refused by the comparison below; a
    // number without digits narrows nothing.
    for (const QChar c : *number) {
        // A digit stored as a surrogate pair is not recognised here and adds no condition, which
        // only lets more candidates through.
        if (c.category() == QChar::Number_DecimalDigit && !seenDigits.contains(c)) {
            seenDigits.insert(c);
            digits.append(Predicate::contains(QStringLiteral("supplierInvoiceNumber"), QString(c)));
        }
    }
    FetchRequest stored(Expense::entityDescription());
    stored.predicate = Predicate::all(digits);
    stored.propertiesToFetch = { FetchExpression::property(QStringLiteral("supplierInvoiceNumber")) };
    const Result<QList<QVariantMap>> rows = context.fetchDictionaries(stored);
    if (!rows)
        return {};
    for (const QVariantMap& row : rows.value()) {
        const QString text = row.value(QStringLiteral("supplierInvoiceNumber")).toString();
        // Spellings such as "RE-12" and "RE 12" both match "RE12" and are collected as separate
        // texts.
        if (hasNormalizedNumber(text, *number))
            matching.insert(text);
    }
    if (matching.isEmpty())
        return {};

    QVariantList texts;
    for (const QString& text : std::as_const(matching))
        texts.append(text);
    FetchRequest request(Expense::entityDescription());
    // The scope is applied again, since another company may use the same number text.
    request.predicate = scoped && Predicate::in(QStringLiteral("supplierInvoiceNumber"), texts);
    const Result<QList<Expense*>> fetched = context.fetch<Expense>(request);
    if (!fetched)
        return {};
    QList<Expense*> taken;
    for (Expense* expense : fetched.value()) {
        if (expense == excluding || expense->isDeleted())
            continue;
        // A text taken from the store's rows can lag behind an unsaved edit, so the number the
        // object holds now is compared once more.
        if (normalizedInvoiceNumber(expense->supplierInvoiceNumber()) != number)
            continue;
        // The same supplier object settles the match even where the VAT IDs noted on the receipts
        // differ; otherwise the keys decide.
        if ((supplier && expense->supplier() == supplier)
            || SellerKeys::sameSeller(
                keys, SellerKeys::of(expense->supplier(), expense->sellerName(), expense->sellerVATID())))
            taken.append(expense);
    }
    return orderedUnique(taken);
}

bool isOwnCompany(const Supplier* supplier, const std::optional<QString>& sellerName,
    const std::optional<QString>& sellerVATID, const CompanyProfile* profile)
{
    if (!profile)
        return false;
    // The profile is compared like any other seller, so a supplier with the company's name but a
    // different VAT ID is not taken for the company, unless they share a tax number.
    return SellerKeys::sameSeller(SellerKeys::of(*profile), SellerKeys::of(supplier, sellerName, sellerVATID));
}

QList<Expense*> orderedUnique(const QList<Expense*>& expenses)
{
    QList<Expense*> unique;
    QSet<ObjectID> seen;
    for (Expense* expense : expenses) {
        if (seen.contains(expense->objectID()))
            continue;
        seen.insert(expense->objectID());
        unique.append(expense);
    }
    // The fetches set no sort order, so the order is made here; the ID breaks ties to keep it the
    // same from call to call.
    std::stable_sort(unique.begin(), unique.end(), [](const Expense* a, const Expense* b) {
        if (a->createdAt() != b->createdAt())
            return a->createdAt() < b->createdAt();
        return a->id().toString(QUuid::WithoutBraces).toUpper() < b->id().toString(QUuid::WithoutBraces).toUpper();
    });
    return unique;
}

} // namespace ExpenseDuplicateLookup
