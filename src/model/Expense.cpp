// The entity Expense.
#include "model/Expense.h"

#include "model/AdditionalCompany.h"
#include "model/ExpenseChange.h"
#include "model/ExpenseDocument.h"
#include "model/ExpenseRow.h"
#include "model/ExpenseRuleError.h"
#include "model/Supplier.h"

#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/Money.h"
#include "tax/TextTrimming.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

// Registers the expense entity with the store and implements its rules, from creation through
// payment and locking to its tax amounts. Rules that also apply to a fetched row are templates
// near the top, which Expense and ExpenseRow both call, so a live object and a row give the same
// answer. VAT lines are stored as JSON; applyVATLines writes them together with the three totals,
// and the amounts are later derived from those totals, not from the lines. The setters change the
// object in its context without saving, and the two validate methods guard a lock when changes are
// saved or deleted.
#define TW_CLASS Expense
// Every index leads with companyID, so it helps queries that fix the company. Properties are named
// by strings here, so renaming one in the property list does not make the compiler point to these
// places.
TALLWICK_DEFINE_ENTITY(Expense, TALLWICK_EXPENSE_PROPERTIES,
    .index({QStringLiteral("companyID"), QStringLiteral("invoiceDate")})
    .index({QStringLiteral("companyID"), QStringLiteral("internalNumber")})
    .index({QStringLiteral("companyID"), QStringLiteral("trashedAt IS NOT NULL")})
    .index({QStringLiteral("companyID"), QStringLiteral("supplierInvoiceNumber")})
    // The dashboard reads the expenses paid since the start of its periods; it counts the unpaid
    // ones and reads their first few in the order of their due dates, and counts the review queue,
    // from the index alone: a long history may hold very many of them.
    .index({QStringLiteral("companyID"), QStringLiteral("paidDate")})
    .index({QStringLiteral("companyID"), QStringLiteral("paymentStatusRaw"), QStringLiteral("documentKindRaw"),
        QStringLiteral("trashedAt"), QStringLiteral("lockedAt"), QStringLiteral("dueDate"), QStringLiteral("invoiceDate"),
        QStringLiteral("id")})
    .index({QStringLiteral("companyID"), QStringLiteral("reviewedAt"), QStringLiteral("trashedAt"), QStringLiteral("lockedAt")})
    .recordName(QStringLiteral("Die Ausgabe"))
    .dateOnly({QStringLiteral("invoiceDate"), QStringLiteral("receivedDate"), QStringLiteral("serviceDate"),
               QStringLiteral("servicePeriodStart"), QStringLiteral("servicePeriodEnd"),
               QStringLiteral("dueDate"), QStringLiteral("paidDate")}))
#undef TW_CLASS

using Money::roundedToCents;

// The rules that an expense and a stored row of one follow alike.
namespace {

bool isPaidStatus(const QString &raw)
{
    return raw == QLatin1String("paid");
}

// The lines are asked last because reading them decodes JSON; a gross other than 0 or a finished
// review settles the answer first. Line data that cannot be read counts as no lines.
template <typename E> bool isEmptyDraftOf(const E &expense)
{
    return expense.grossTotal() == 0 && expense.needsReview() && expense.vatLines().isEmpty();
}

// Compares whole local days: an expense due on 10 March is not overdue on that day but is on 11
// March. Without a due date it is never overdue, and a paid status rules it out even when the paid
// date is still to come.
template <typename E> bool isOverdueOf(const E &expense, const Date &day)
{
    if (isPaidStatus(expense.paymentStatusRaw()) || expense.documentKindRaw() == QLatin1String("creditNote"))
        return false;
    const std::optional<Date> due = expense.dueDate();
    return due && due->localDay() < day.localDay();
}

// Works from the stored VAT total, so taxes of another type, which applyVATLines keeps out of that
// total, are never deducted.
template <typename E> double deductibleInputTaxOf(const E &expense)
{
    const double start = expense.documentKindRaw() == QLatin1String("ownReceipt") ? 0 : expense.vatTotal();
    const QString treatment = expense.taxTreatmentRaw();
    const bool deductsNothing = expense.ownSmallBusiness() || expense.inputTaxFlatRate()
        || treatment == QLatin1String("reverseCharge") || treatment == QLatin1String("intraCommunity")
        || treatment == QLatin1String("foreignVAT");
    return deductsNothing ? 0 : start;
}

// Calculates with positive amounts and applies the sign last. In the base currency, a gross of 119
// with 19 deductible gives 119, 19 and 100; as a credit note it gives -119, -19 and -100. Currency
// codes are compared without regard to case.
template <typename E> std::optional<ExpenseAmounts> amountsOf(const E &expense, const QString &baseCurrencyCode)
{
    const double sign = expense.documentKindRaw() == QLatin1String("creditNote") ? -1 : 1;
    const double deductible = expense.deductibleInputTax();
    const double grossTotal = expense.grossTotal();
    if (expense.currencyCode().toUpper() == baseCurrencyCode.toUpper()) {
        return ExpenseAmounts{roundedToCents(grossTotal * sign), roundedToCents(deductible * sign),
                              roundedToCents(roundedToCents(grossTotal - deductible) * sign)};
    }
    // A gross of 0 is 0 in any currency and needs no converted value. An empty draft is the
    // exception: its 0 means nothing has been entered, so without a converted value its amounts
    // stay unknown.
    const bool needsConversion = grossTotal != 0 || expense.isEmptyDraft();
    const std::optional<double> converted = expense.grossInBaseCurrencyValue();
    if (needsConversion && !converted)
        return std::nullopt;
    const double baseGross = needsConversion ? *converted : 0;
    // The tax is converted in the proportion of the two gross amounts: gross 238 with 38
    // deductible and a converted gross of 200 gives 31.93 tax and 168.07 net cost. The test for 0
    // prevents a division by zero for an empty draft that has a converted value.
    const double baseTax = grossTotal != 0 ? roundedToCents(deductible * baseGross / grossTotal) : 0;
    return ExpenseAmounts{roundedToCents(baseGross * sign), roundedToCents(baseTax * sign),
                          roundedToCents((baseGross - baseTax) * sign)};
}

QList<ExpenseVATLine> vatLinesOf(const std::optional<QByteArray> &data)
{
    if (!data || data->isEmpty())
        return {};
    // Unreadable data becomes an empty list here, so callers that must tell it from an expense
    // without lines have to use decodeVATLines.
    return Expense::decodeVATLines(*data).value_or(QList<ExpenseVATLine>());
}

} // namespace

// One instant is used for all four dates, so they are equal on a new expense. create() overwrites
// some of these defaults; without a company, the currency and the two tax flags stay as set here.
void Expense::awakeFromInsert()
{
    const Date now = Date::now();
    setCreatedAt(now);
    setUpdatedAt(now);
    setInvoiceDate(now);
    setReceivedDate(now);
    setDocumentKindRaw(QStringLiteral("invoice"));
    setCurrencyCode(QStringLiteral("EUR"));
    setNetTotal(0);
    setVatTotal(0);
    setGrossTotal(0);
    setTaxTreatmentRaw(QStringLiteral("standard"));
    setOwnSmallBusiness(false);
    setInputTaxFlatRate(false);
    setPaymentStatusRaw(QStringLiteral("open"));
    setSourceKindRaw(QStringLiteral("manual"));
}

std::optional<Error> Expense::validateForDelete() const
{
    // The lock holds whichever context deletes: a background context may not remove what the books
    // rely on either.
    if (isLocked())
        return ExpenseRuleError::lockedExpenseCannotBeDeleted().toError();
    return std::nullopt;
}

// Compares the lock with its last saved value. The first lock passes because nothing was saved
// before; afterwards both clearing it and moving it to another date are refused. Locking an
// expense already in the trash passes while trashedAt itself is unchanged.
std::optional<Error> Expense::validateForUpdate() const
{
    const PropertyDescription &lock = *entity().property(u"lockedAt");
    const QVariant saved = committedValue(lock);
    if (saved.isValid() && value(lock) != saved) {
        ExpenseRuleError::printRefusal(QStringLiteral("Festschreibung ist endgültig, Änderung verworfen"));
        return ExpenseRuleError::lockCannotBeUndone().toError();
    }
    // Leaving the trash stays allowed; only a locked expense going into it is refused.
    if (lockedAt() && trashedAt() && changedKeys().contains(QStringLiteral("trashedAt"))) {
        ExpenseRuleError::printRefusal(QStringLiteral("Festgeschriebene Ausgabe bleibt außerhalb des Papierkorbs"));
        return ExpenseRuleError::lockedExpenseCannotBeTrashed().toError();
    }
    return std::nullopt;
}

// ---- Creating and finding -------------------------------------------------------------------------

Expense *Expense::create(const QString &sourceKindRaw, const CompanyProfile *company, ObjectContext &context)
{
    auto *expense = context.insert<Expense>();
    // When the company is not an additional one, the cast gives null, and companyID and the
    // internal number stay as the insert left them.
    if (const AdditionalCompany *additional = ManagedObject::as<AdditionalCompany>(company)) {
        expense->setCompanyID(additional->id());
        // Not numbered yet; the numbering gives additional companies' expenses their numbers later.
        expense->setInternalNumber(QString());
    }
    expense->setSourceKindRaw(sourceKindRaw);
    if (company) {
        expense->setCurrencyCode(company->companyCountry() == CompanyCountry::switzerland ? QStringLiteral("CHF")
                                                                                          : QStringLiteral("EUR"));
        // The tax status is copied into the expense, and deductibleInputTax reads these copies. A
        // later change to the company's settings therefore does not alter the deduction of
        // existing expenses.
        expense->setOwnSmallBusiness(company->taxMode() == TaxMode::kleinunternehmer);
        expense->setInputTaxFlatRate(company->flatRateScheme().has_value());
    }
    return expense;
}

Expense *Expense::fetch(const QUuid &id, ObjectContext &context)
{
    return context.fetchFirst<Expense>(fetchRequest().where(Predicate::equal(QStringLiteral("id"), id)));
}

Result<bool> Expense::internalNumberExists(const QString &number, const CompanyScope &company, ObjectContext &context)
{
    FetchRequest request = fetchRequest();
    request.where(company.predicate(QStringLiteral("companyID"), Predicate::equal(QStringLiteral("internalNumber"), number)));
    const Result<int> count = context.count(request);
    if (!count)
        return count.error();
    return count.value() > 0;
}

// ---- Originals and history ------------------------------------------------------------------------

QList<ExpenseDocument *> Expense::sortedDocuments() const
{
    QList<ExpenseDocument *> sorted = documents();
    // std::sort does not keep the order of equal elements, so the id decides between documents
    // imported at the same instant and the result stays the same from call to call.
    std::sort(sorted.begin(), sorted.end(), [](const ExpenseDocument *a, const ExpenseDocument *b) {
        if (a->importedAt() != b->importedAt())
            return a->importedAt() < b->importedAt();
        return a->id().toString(QUuid::WithoutBraces).toUpper() < b->id().toString(QUuid::WithoutBraces).toUpper();
    });
    return sorted;
}

ExpenseDocument *Expense::originalDocument() const
{
    for (ExpenseDocument *document : sortedDocuments()) {
        if (document->roleRaw() == QLatin1String("original"))
            return document;
    }
    return nullptr;
}

QList<ExpenseChange *> Expense::sortedChangeLog() const
{
    QList<ExpenseChange *> sorted = changeLog();
    // An absent field key compares as an empty text and so comes before named fields changed at
    // the same instant.
    std::sort(sorted.begin(), sorted.end(), [](const ExpenseChange *a, const ExpenseChange *b) {
        if (a->changedAt() != b->changedAt())
            return a->changedAt() < b->changedAt();
        return a->fieldKey().value_or(QString()) < b->fieldKey().value_or(QString());
    });
    return sorted;
}

// ---- States ----------------------------------------------------------------------------------------

bool Expense::isEmptyDraft() const
{
    return isEmptyDraftOf(*this);
}

// A second call returns at once, so the first lock date stands. The seller details are completed
// before the lock is set, from a supplier that still belongs to a context and is neither deleted
// nor invalid. The lock becomes final once saved, when validateForUpdate starts to refuse changes
// to it.
void Expense::lock(const Date &date)
{
    if (isLocked())
        return;
    const Supplier *current = supplier();
    if (current && !current->isDeleted() && current->managedObjectContext() && current->isValid()) {
        // Only blank fields are filled; a seller name or VAT identifier already on the expense
        // wins over the supplier's current one.
        if (TextTrimming::isBlank(sellerName())) {
            const QString name = TextTrimming::trimmed(current->name());
            if (!name.isEmpty())
                setSellerName(name);
        }
        if (TextTrimming::isBlank(sellerVATID())) {
            if (const std::optional<QString> vatID = TextTrimming::nonEmptyTrimmed(current->vatID()))
                setSellerVATID(vatID);
        }
    }
    setLockedAt(date);
    setUpdatedAt(Date::now());
}

// Fills gaps only. Switching from one supplier to another keeps the category and payment method
// taken from the first, and unlinking clears none of these values.
void Expense::assignSupplier(Supplier *newSupplier)
{
    setSupplier(newSupplier);
    setUpdatedAt(Date::now());
    if (!newSupplier)
        return;
    if (!categoryKey())
        setCategoryKey(newSupplier->defaultCategoryKey());
    if (!paymentMethodRaw())
        setPaymentMethodRaw(newSupplier->defaultPaymentMethodRaw());
    // The BIC only ever comes together with its account.
    if (TextTrimming::isBlank(supplierIBAN()) && !TextTrimming::isBlank(newSupplier->iban())) {
        // The supplier's BIC is considered only when its IBAN was just taken over, so an expense
        // with its own IBAN never gets the BIC of a different account. A BIC already entered
        // stays.
        setSupplierIBAN(newSupplier->iban());
        if (TextTrimming::isBlank(supplierBIC()))
            setSupplierBIC(newSupplier->bic());
    }
}

// ---- Payment ---------------------------------------------------------------------------------------

ExpensePaymentDefaults Expense::paymentDefaults(std::optional<int> termDays) const
{
    // An empty draft also has a gross of 0, but that is an amount not yet entered; without this
    // exception a new draft would start as paid.
    const bool costsNothing = grossTotal() == 0 && !isEmptyDraft();
    return paymentDefaults(costsNothing, documentKindRaw(), paymentMethodRaw(), invoiceDate(), dueDate(), termDays);
}

ExpensePaymentDefaults Expense::paymentDefaults(bool costsNothing, const QString &kind,
    const std::optional<QString> &paymentMethodRaw, const Date &invoiceDate, const std::optional<Date> &keptDueDate,
    std::optional<int> termDays)
{
    // An absent method becomes an empty text, which matches none of the methods below and leads to
    // an open expense unless its kind or amount decides otherwise.
    const QString method = paymentMethodRaw.value_or(QString());
    const bool isReceipt = kind == QLatin1String("receipt") || kind == QLatin1String("ownReceipt");
    const bool paidOnTheSpot = method == QLatin1String("card") || method == QLatin1String("cash")
        || method == QLatin1String("paypal") || method == QLatin1String("privateFunds");
    // Tested before the direct debit, so a receipt paid by direct debit counts as paid on its
    // invoice date. The payment term is ignored here, and a due date already present is handed
    // back unchanged.
    if (costsNothing || isReceipt || paidOnTheSpot)
        return {true, invoiceDate, keptDueDate};

    std::optional<Date> due = keptDueDate;
    // A kept due date wins over the term, and a term of zero or less gives none. An invoice of 1
    // March with 14 days is due on 15 March; if adding the days does not move the date, no due
    // date is set.
    if (!due && termDays && *termDays > 0) {
        const Date moved = invoiceDate.addingDays(*termDays);
        if (moved != invoiceDate)
            due = moved;
    }
    // The paid date may lie in the future. With a due date of 15 March, isPaymentScheduled is true
    // and isPaid false until that day comes. Without a due date, the invoice date is the paid date
    // and the due date stays empty.
    if (method == QLatin1String("directDebit"))
        return {true, due.value_or(invoiceDate), due};
    return {false, std::nullopt, due};
}

// The stored due date goes in as the one to keep, so a second call with another term does not move
// it. The paid date is not kept: it is replaced, or cleared when the expense is open.
void Expense::applyPaymentDefaults(std::optional<int> termDays)
{
    const ExpensePaymentDefaults defaults = paymentDefaults(termDays);
    setPaymentStatusRaw(defaults.isPaid ? QStringLiteral("paid") : QStringLiteral("open"));
    setPaidDate(defaults.paidDate);
    setDueDate(defaults.dueDate);
}

// Without a given method the stored one stays, and the due date is not touched. A date in the
// future makes the payment scheduled, not yet paid.
void Expense::markPaid(const Date &date, const std::optional<QString> &paymentMethodRaw)
{
    setPaymentStatusRaw(QStringLiteral("paid"));
    setPaidDate(date);
    if (paymentMethodRaw)
        setPaymentMethodRaw(paymentMethodRaw);
    setUpdatedAt(Date::now());
}

// Compares local days, so the time of day does not matter. A paid status without a date counts as
// paid for every day asked about.
bool Expense::isPaid(const Date &asOf) const
{
    if (!isPaidStatus(paymentStatusRaw()))
        return false;
    const std::optional<Date> paid = paidDate();
    return !paid || paid->localDay() <= asOf.localDay();
}

// For an expense with paid status, exactly one of isPaid and this is true on a given day.
bool Expense::isPaymentScheduled(const Date &asOf) const
{
    return isPaidStatus(paymentStatusRaw()) && !isPaid(asOf);
}

bool Expense::isOverdue(const Date &day) const
{
    return isOverdueOf(*this, day);
}

// ---- VAT lines and amounts -------------------------------------------------------------------------

QList<ExpenseVATLine> Expense::vatLines() const
{
    return vatLinesOf(vatLinesData());
}

// Works in two passes: all lines are checked and rounded before anything is stored, so a refused
// list leaves the old lines and totals intact. An empty list removes the stored data and sets the
// totals to 0. Neither updatedAt nor the converted gross is written here.
Status Expense::applyVATLines(const QList<ExpenseVATLine> &lines)
{
    QList<ExpenseVATLine> rounded;
    rounded.reserve(lines.size());
    for (const ExpenseVATLine &line : lines) {
        // A line that cannot be written would leave totals the store cannot keep.
        if (!line.isFinite())
            return Error::rule(LocalizedStrings::text(QStringLiteral("expense.error.amountNotFinite")));
        rounded.append(line.roundedToCents());
    }
    double net = 0;
    double vat = 0;
    double gross = 0;
    // The totals add up the rounded lines, so they match what is stored. Net 100 with 19 VAT and
    // net 50 with 2.50 of another tax give net 150, VAT 19 and gross 171.50; net plus VAT need not
    // equal gross.
    for (const ExpenseVATLine &line : std::as_const(rounded)) {
        net += line.net;
        if (line.isValueAddedTax())
            vat += line.vat;
        gross += line.net + line.vat;
    }
    setVatLinesData(rounded.isEmpty() ? std::nullopt : encodeVATLines(rounded));
    // Rounds again because adding doubles can leave tiny binary remainders even when each line is
    // exact to the cent.
    setNetTotal(roundedToCents(net));
    setVatTotal(roundedToCents(vat));
    setGrossTotal(roundedToCents(gross));
    return {};
}

// One line that is not finite rejects the whole list, so a partial list is never returned.
std::optional<QByteArray> Expense::encodeVATLines(const QList<ExpenseVATLine> &lines)
{
    QJsonArray array;
    for (const ExpenseVATLine &line : lines) {
        // JSON has no form for a number that is not finite.
        if (!line.isFinite())
            return std::nullopt;
        // A JSON object writes its keys in sorted order.
        QJsonObject object{{QStringLiteral("rate"), line.rate},
                           {QStringLiteral("net"), line.net},
                           {QStringLiteral("vat"), line.vat}};
        if (line.category)
            object.insert(QStringLiteral("category"), *line.category);
        if (line.taxType)
            object.insert(QStringLiteral("taxType"), *line.taxType);
        if (line.isDerivedFromGross)
            object.insert(QStringLiteral("derived"), true);
        array.append(object);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

namespace {

// A missing key reads as undefined and an explicit JSON null as null; both count as not given.
bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

// A present key of the wrong kind makes the whole list unreadable.
bool readNumber(const QJsonObject &object, QLatin1String key, double &target)
{
    const QJsonValue value = object.value(key);
    // An absent key counts as success and leaves the target alone, so the line keeps the default
    // it was constructed with.
    if (isAbsent(value))
        return true;
    if (!value.isDouble())
        return false;
    target = value.toDouble();
    return true;
}

// Follows the same rule as readNumber: absent is fine, and a value of another kind is a failure,
// never converted.
bool readText(const QJsonObject &object, QLatin1String key, std::optional<QString> &target)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return true;
    if (!value.isString())
        return false;
    target = value.toString();
    return true;
}

} // namespace

// Reads all or nothing: one bad element discards the lines already read, so no caller adds up part
// of a list. An empty array is readable and gives an empty list, which differs from no result.
std::optional<QList<ExpenseVATLine>> Expense::decodeVATLines(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<ExpenseVATLine> lines;
    for (const QJsonValue &element : document.array()) {
        if (!element.isObject())
            return std::nullopt;
        const QJsonObject object = element.toObject();
        ExpenseVATLine line;
        const bool readable = readNumber(object, QLatin1String("rate"), line.rate)
            && readNumber(object, QLatin1String("net"), line.net) && readNumber(object, QLatin1String("vat"), line.vat)
            && readText(object, QLatin1String("category"), line.category)
            && readText(object, QLatin1String("taxType"), line.taxType);
        if (!readable)
            return std::nullopt;
        const QJsonValue derived = object.value(QLatin1String("derived"));
        if (!isAbsent(derived)) {
            if (!derived.isBool())
                return std::nullopt;
            line.isDerivedFromGross = derived.toBool();
        }
        lines.append(line);
    }
    return lines;
}

double Expense::deductibleInputTax() const
{
    return deductibleInputTaxOf(*this);
}

// Selects the lines that applyVATLines leaves out of the VAT total. With 19 VAT on one line and
// 2.50 of another tax on a second, the result is 2.50. Unreadable line data gives 0.
double Expense::otherTaxTotal() const
{
    double sum = 0;
    for (const ExpenseVATLine &line : vatLines()) {
        if (!line.isValueAddedTax())
            sum += line.vat;
    }
    return roundedToCents(sum);
}

std::optional<ExpenseAmounts> Expense::amounts(const QString &baseCurrencyCode) const
{
    return amountsOf(*this, baseCurrencyCode);
}

// ---- A stored row ----------------------------------------------------------------------------------

namespace {

// The columns of a row, in the order of `ExpenseRow::properties`.
enum RowColumn {
    // These values index both the names in properties() and the values in fromValues. A new column
    // has to go in at the same position in both lists, ahead of rowColumnCount; otherwise fields
    // are filled from the wrong column.
    documentKindColumn,
    currencyColumn,
    taxTreatmentColumn,
    paymentStatusColumn,
    grossColumn,
    vatColumn,
    convertedGrossColumn,
    smallBusinessColumn,
    flatRateColumn,
    invoiceDateColumn,
    dueDateColumn,
    paidDateColumn,
    trashedColumn,
    lockedColumn,
    reviewedColumn,
    vatLinesColumn,
    rowColumnCount,
};

std::optional<Date> optionalDate(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional<Date>(value.value<Date>());
}

} // namespace

// The list is built on the first call and then shared, so the returned reference stays valid while
// the program runs.
const QList<FetchExpression> &ExpenseRow::properties()
{
    static const QList<FetchExpression> columns = [] {
        // The array size makes the compiler reject too many names, but it does not notice too few
        // or a changed order.
        const char *names[rowColumnCount] = {"documentKindRaw", "currencyCode", "taxTreatmentRaw", "paymentStatusRaw",
            "grossTotal", "vatTotal", "grossInBaseCurrencyValue", "ownSmallBusiness", "inputTaxFlatRate", "invoiceDate",
            "dueDate", "paidDate", "trashedAt", "lockedAt", "reviewedAt", "vatLinesData"};
        QList<FetchExpression> list;
        for (const char *name : names)
            list.append(FetchExpression::property(QString::fromLatin1(name)));
        return list;
    }();
    return columns;
}

// Expects the values in the order of properties(). A list that is too short gives a row with its
// default values instead of reading past the end; further values after the known columns are
// ignored.
ExpenseRow ExpenseRow::fromValues(const QVariantList &values)
{
    ExpenseRow row;
    if (values.size() < rowColumnCount)
        return row;
    row.m_documentKindRaw = values[documentKindColumn].toString();
    row.m_currencyCode = values[currencyColumn].toString();
    row.m_taxTreatmentRaw = values[taxTreatmentColumn].toString();
    row.m_paymentStatusRaw = values[paymentStatusColumn].toString();
    row.m_grossTotal = values[grossColumn].toDouble();
    row.m_vatTotal = values[vatColumn].toDouble();
    // Null is kept apart from 0: a missing converted gross makes amounts() return none for a
    // foreign currency, while a 0 would be taken as a real amount.
    if (!values[convertedGrossColumn].isNull())
        row.m_grossInBaseCurrencyValue = values[convertedGrossColumn].toDouble();
    row.m_ownSmallBusiness = values[smallBusinessColumn].toBool();
    row.m_inputTaxFlatRate = values[flatRateColumn].toBool();
    // The invoice date is not optional in a row, so a null becomes a default Date.
    row.m_invoiceDate = optionalDate(values[invoiceDateColumn]).value_or(Date());
    row.m_dueDate = optionalDate(values[dueDateColumn]);
    row.m_paidDate = optionalDate(values[paidDateColumn]);
    row.m_trashedAt = optionalDate(values[trashedColumn]);
    row.m_lockedAt = optionalDate(values[lockedColumn]);
    row.m_reviewedAt = optionalDate(values[reviewedColumn]);
    if (!values[vatLinesColumn].isNull())
        row.m_vatLinesData = values[vatLinesColumn].toByteArray();
    return row;
}

// Decodes the JSON anew on every call; a caller that needs the lines more than once can keep the
// list.
QList<ExpenseVATLine> ExpenseRow::vatLines() const
{
    return vatLinesOf(m_vatLinesData);
}

// Looks at the status alone; a paid date still to come does not change the answer.
bool ExpenseRow::hasPaidStatus() const
{
    return isPaidStatus(m_paymentStatusRaw);
}

bool ExpenseRow::isEmptyDraft() const
{
    return isEmptyDraftOf(*this);
}

bool ExpenseRow::isOverdue(const Date &day) const
{
    return isOverdueOf(*this, day);
}

// The shared amounts rule calls this method by name on either type, so the row has to offer it
// just as Expense does.
double ExpenseRow::deductibleInputTax() const
{
    return deductibleInputTaxOf(*this);
}

std::optional<ExpenseAmounts> ExpenseRow::amounts(const QString &baseCurrencyCode) const
{
    return amountsOf(*this, baseCurrencyCode);
}
