// The numbering service: counter rows, patterns and counting periods, previews and claims.
#include "numbering/DocumentNumbering.h"

#include "numbering/NumberPattern.h"
#include "numbering/NumberUsage.h"
#include "numbering/SequenceKey.h"

#include "company/CompanyDirectory.h"
#include "model/Entities.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CompanyCountry.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <limits>

namespace {

// Counts numbers in DocumentSequence rows, found by storage key and period; the period is a day, a
// year, or 0 for a counter that never restarts. The company's pattern chooses the period, the row
// gives the last number, and the previews try the numbers after it until one is not in use,
// leaving the row as it is. Claims, raises and resets do change rows, but leave saving to the
// caller. Failed fetches are passed on as errors, except in the question whether documents were
// issued, which then answers false.
constexpr qint32 largest32 = std::numeric_limits<qint32>::max();

// A value outside 32 bits goes to the nearest limit instead of wrapping round: 3000000000 becomes
// 2147483647, not a negative number.
qint32 clamped32(qint64 value)
{
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(), largest32));
}

// These two bases have a prefix but no pattern, and their counters run on in period 0.
bool isMasterDataBase(const QString& base)
{
    return base == QLatin1String("customer") || base == QLatin1String("article");
}

QString baseOf(const QString& key)
{
    return SequenceKey::fromStorageKey(key).base().rawValue();
}

// Writes the date as one number: 7 March 2024 gives 20240307. Such a key lies far above 9999, so
// it cannot be confused with the period of a year.
qint32 dayKey(const DocumentNumbering::DateParts& parts)
{
    return parts.year * 10000 + parts.month * 100 + parts.day;
}

// The counting period of a base for a pattern, as the stored or an edited pattern chooses it.
qint32 periodOfPattern(
    const QString& base, const QString& pattern, bool dailyReset, const DocumentNumbering::DateParts& parts)
{
    // The counter may restart daily only if the number itself shows the day. With "{YYYY}-{NNN}" a
    // daily restart would produce the same numbers again each day, so such a pattern goes on to
    // the yearly period even when the daily reset is on.
    if (dailyReset && SequenceKey::isInvoiceBase(base) && DocumentNumbering::patternHasFullDate(pattern))
        return dayKey(parts);
    if (DocumentNumbering::patternHasYearToken(pattern))
        return parts.year;
    // Without a year in the number a restart would repeat old numbers, so the counter runs on in
    // period 0.
    return 0;
}

// More than one row can answer to the same pair, so callers must not rely on a single result.
FetchRequest rowsOfPairRequest(const QString& type, qint32 year)
{
    FetchRequest request = DocumentSequence::fetchRequest();
    request.where(Predicate::equal(QStringLiteral("type"), type) && Predicate::equal(QStringLiteral("year"), year));
    return request;
}

// Gives the one row of the pair, inserting it when there is none and merging duplicates otherwise.
// If the rows hold 5, 9 and 7 in keeper order, the first is kept and raised to 9 and the other two
// are deleted, so no number already counted is given out again. `created` may be null; it tells a
// caller whether undoing means deleting the row.
Result<DocumentSequence*> fetchOrCreate(const QString& type, qint32 year, ObjectContext& context, bool* created)
{
    auto fetched = context.fetch<DocumentSequence>(rowsOfPairRequest(type, year));
    if (!fetched)
        return fetched.error();
    QList<DocumentSequence*> rows = std::move(fetched).value();
    if (created)
        *created = rows.isEmpty();
    if (rows.isEmpty()) {
        auto* row = context.insert<DocumentSequence>();
        row->setType(type);
        row->setYear(year);
        return row;
    }
    // The sort decides which row survives, so it has to come before the first one is taken as
    // keeper; the highest number is moved to it afterwards.
    DocumentSequence::sortInKeeperOrder(rows);
    DocumentSequence* keeper = rows.first();
    for (qsizetype i = 1; i < rows.size(); ++i) {
        if (rows.at(i)->lastNumber() > keeper->lastNumber())
            keeper->setLastNumber(rows.at(i)->lastNumber());
        context.deleteObject(rows.at(i));
    }
    return keeper;
}

} // namespace

Error DocumentNumbering::error(NumberingError code)
{
    // There is no default case, so that a compiler that checks enum switches points here when a
    // code is added.
    switch (code) {
    case NumberingError::exhausted:
        break;
    }
    return Error(QString::fromLatin1(errorDomain), qint64(code),
        LocalizedStrings::text(QStringLiteral("Es konnte keine freie Belegnummer ermittelt werden.")));
}

bool DocumentNumbering::isError(const Error& error, NumberingError code)
{
    // The code alone is not enough, as another domain may use the same number.
    return error.domain() == QLatin1String(errorDomain) && error.code() == qint64(code);
}

bool DocumentNumbering::hasNoIssuedDocuments(const CompanyScope& scope, ObjectContext& context)
{
    // Whatever is not a draft counts as issued. The trash date is not asked for, so an issued
    // document in the trash still counts.
    const Predicate issued = Predicate::notEqual(QStringLiteral("statusRaw"), QStringLiteral("draft"));
    FetchRequest invoices = Invoice::fetchRequest();
    // One hit settles the question, so the count stops at one.
    invoices.where(scope.predicate(QStringLiteral("companyID"), issued)).limit(1);
    // A count that fails proves nothing: the answer is then "issued documents may exist", so that
    // a reset or a country change never goes through on a guess.
    if (const Result<int> count = context.count(invoices); !count.ok() || count.value() > 0)
        return false;
    FetchRequest quotes = Quote::fetchRequest();
    quotes.where(scope.predicate(QStringLiteral("companyID"), issued)).limit(1);
    const Result<int> count = context.count(quotes);
    return count.ok() && count.value() == 0;
}

DocumentNumbering::DocumentNumbering(ObjectContext& viewContext, std::function<Date()> now)
    : m_context(viewContext)
    , m_now(std::move(now))
{ }

// ---- Counter rows ----------------------------------------------------------------------------

Result<DocumentSequence*> DocumentNumbering::fetchOrCreateSequence(
    const QString& type, qint64 year, ObjectContext& context)
{
    // Unlike counter, this carries nothing over from the rows of earlier years: a new row for
    // period 0 is not raised to their highest number.
    return fetchOrCreate(type, clamped32(year), context, nullptr);
}

// Reads without inserting or merging. With duplicate rows it reports the highest number, the same
// one that the merge in fetchOrCreate would keep, so previews and later claims start from the same
// point.
Result<qint32> DocumentNumbering::lastNumber(const QString& key, qint64 year) const
{
    const qint32 period = clamped32(year);
    auto rows = m_context.fetch<DocumentSequence>(rowsOfPairRequest(key, period));
    if (!rows)
        return rows.error();
    if (rows.value().isEmpty()) {
        // A year or day without a row has not been counted yet and starts at 1. Only the counter
        // without a year has to look at the dated rows, because its numbers could meet theirs.
        if (period != 0)
            return 0;
        auto floor = yearlessFloor(key);
        if (!floor)
            return floor.error();
        return floor.value().value_or(0);
    }
    qint32 highest = rows.value().first()->lastNumber();
    for (const DocumentSequence* row : rows.value())
        highest = std::max(highest, row->lastNumber());
    return highest;
}

// The number from which a counter without a year goes on when the pattern lost its year. With rows
// for 2023 at 40 and for 2024 at 12, the floor is 40 and the next number 41. There is none for
// customer and article numbers, or without dated rows.
Result<std::optional<qint32>> DocumentNumbering::yearlessFloor(const QString& key) const
{
    if (isMasterDataBase(baseOf(key)))
        return std::optional<qint32>();
    auto yearless = sequenceExists(key, 0);
    if (!yearless)
        return yearless.error();
    // Once the row for period 0 exists, it alone decides. Otherwise a deliberate reset to a lower
    // number would be undone by the old years.
    if (yearless.value())
        return std::optional<qint32>();
    auto dated = datedSequences(key);
    if (!dated)
        return dated.error();
    std::optional<qint32> floor;
    // The maximum starts from the first row itself, so an empty list leaves no floor, which is
    // different from a floor of 0.
    for (const DocumentSequence* row : dated.value())
        floor = std::max(floor.value_or(row->lastNumber()), row->lastNumber());
    return floor;
}

Result<bool> DocumentNumbering::sequenceExists(const QString& key, qint64 year) const
{
    auto count = m_context.count(rowsOfPairRequest(key, clamped32(year)));
    if (!count)
        return count.error();
    return count.value() > 0;
}

Result<QList<DocumentSequence*>> DocumentNumbering::datedSequences(const QString& key) const
{
    FetchRequest request = DocumentSequence::fetchRequest();
    // The range picks the yearly rows only: it leaves out the running counter in period 0 and
    // daily rows such as 20240307.
    request.where(Predicate::all({ Predicate::equal(QStringLiteral("type"), key),
        Predicate::greaterOrEqual(QStringLiteral("year"), 1), Predicate::lessOrEqual(QStringLiteral("year"), 9999) }));
    return m_context.fetch<DocumentSequence>(request);
}

// The writing counterpart of lastNumber: it makes sure that the row exists, without duplicates,
// and that a new row for period 0 starts at the floor of the earlier years. An error leaves the
// caller without a row.
Result<DocumentSequence*> DocumentNumbering::counter(const QString& key, qint64 year)
{
    const qint32 period = clamped32(year);
    if (period != 0)
        return fetchOrCreate(key, period, m_context, nullptr);
    // The floor is read before the row exists: the row itself would hide it.
    auto floor = yearlessFloor(key);
    if (!floor)
        return floor.error();
    auto row = fetchOrCreate(key, 0, m_context, nullptr);
    if (!row)
        return row;
    if (floor.value() && row.value()->lastNumber() < *floor.value()) {
        row.value()->setLastNumber(*floor.value());
        row.value()->setUpdatedAt(now());
    }
    return row;
}

// Only ever raises the counter: a row at 12 stays at 12, with its change date, when 9 is passed.
// Lowering it takes resetNextNumber. The row is inserted if it is missing, even when the number
// does not raise it.
Status DocumentNumbering::setLastNumber(const QString& key, qint64 year, qint64 number)
{
    const qint32 target = clamped32(number);
    auto row = counter(key, clamped32(year));
    if (!row)
        return row.error();
    if (row.value()->lastNumber() < target) {
        row.value()->setLastNumber(target);
        row.value()->setUpdatedAt(now());
    }
    return {};
}

// Sets the counter of the period that today's date and the company's pattern give, and may also
// lower it. Numbers already in use are not looked up here.
Status DocumentNumbering::resetNextNumber(const QString& key, const CompanyProfile* company, qint64 next)
{
    auto row = counter(key, sequenceYear(key, company, now()));
    if (!row)
        return row.error();
    // The row holds the last number, one less than the next: 101 is stored as 100, and 1 or less
    // as 0. The upper bound is compared in 64 bits, since largest32 + 1 is itself a valid next
    // number that no longer fits into 32.
    qint32 last = 0;
    if (next < 1)
        last = 0;
    else if (next > qint64(largest32) + 1)
        last = largest32;
    else
        last = qint32(next - 1);
    row.value()->setLastNumber(last);
    row.value()->setUpdatedAt(now());
    return {};
}

Result<QList<std::pair<QString, qint32>>> DocumentNumbering::clientSequences(const CompanyScope& scope) const
{
    const QString prefix
        = SequenceKey(scope, SequenceKey::Base(QString::fromLatin1(SequenceKey::clientBasePrefix))).description();
    // The rows are found by the beginning of their key, which holds the company's scope and the
    // marker of customer sequences, so no list of customers is needed.
    FetchRequest request = DocumentSequence::fetchRequest();
    request.where(Predicate::beginsWith(QStringLiteral("type"), prefix));
    auto rows = m_context.fetch<DocumentSequence>(request);
    if (!rows)
        return rows.error();
    QList<std::pair<QString, qint32>> pairs;
    QSet<QString> seen;
    for (const DocumentSequence* row : rows.value()) {
        // Duplicate rows of one key and period give a single pair. The order is that of the fetch.
        if (!seen.contains(row->type() + QLatin1Char('#') + QString::number(row->year()))) {
            seen.insert(row->type() + QLatin1Char('#') + QString::number(row->year()));
            pairs.append({ row->type(), row->year() });
        }
    }
    return pairs;
}

// The years in which a counter that now runs without a year may have numbers. For a date in 2024
// and rows for 2021 and 2024 the result is 2021, 2023 and 2024: the current and the previous year
// are included even without a row. A sequence with a period of its own gives an empty list.
Result<QList<qint32>> DocumentNumbering::legacyYears(const QString& key, qint64 year, const Date& date) const
{
    if (year != 0 || isMasterDataBase(baseOf(key)))
        return QList<qint32>();
    auto dated = datedSequences(key);
    if (!dated)
        return dated.error();
    const int current = dateParts(date).year;
    QList<qint32> years { current - 1, current };
    for (const DocumentSequence* row : dated.value())
        years.append(row->year());
    // std::unique removes only neighbouring duplicates, so the list must be sorted first.
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

// ---- Patterns and counting periods -------------------------------------------------------------

DocumentNumbering::DateParts DocumentNumbering::dateParts(const Date& date)
{
    // The local calendar day counts, so the yearly and daily counters change at local midnight.
    const QDate day = date.toLocalDateTime().date();
    return { day.year(), day.month(), day.day() };
}

// Uses today's date and does not add the company's prefix.
QString DocumentNumbering::format(const QString& pattern, qint64 number) const
{
    const DateParts parts = dateParts(now());
    return expandNumberPattern(pattern, parts.year, parts.month, parts.day, number);
}

bool DocumentNumbering::patternHasYearToken(const QString& pattern)
{
    return pattern.contains(QLatin1String("{YYYY}")) || pattern.contains(QLatin1String("{YY}"));
}

bool DocumentNumbering::patternHasFullDate(const QString& pattern)
{
    // A month without a day is not enough: "{YYYY}{MM}-{NNN}" is no full date, so its counter
    // restarts yearly even with the daily reset on.
    return patternHasYearToken(pattern)
        && (pattern.contains(QLatin1String("{MM}")) || pattern.contains(QLatin1String("{M}")))
        && (pattern.contains(QLatin1String("{DD}")) || pattern.contains(QLatin1String("{D}")));
}

namespace {

// The company attributes of a sequence base; customer and article numbers have a prefix only.
struct SequenceAttributes
{
    // Pointers to the getters let one table serve every company. A null pattern marks a base with
    // a prefix only; both null mark an unknown base.
    QString (CompanyProfile::*prefix)() const = nullptr;
    QString (CompanyProfile::*pattern)() const = nullptr;
};

SequenceAttributes attributesOf(const QString& base)
{
    if (SequenceKey::isInvoiceBase(base))
        return { &CompanyProfile::invoiceNumberPrefix, &CompanyProfile::invoiceNumberPattern };
    static const QHash<QString, SequenceAttributes> others = {
        { QStringLiteral("quote"), { &CompanyProfile::quoteNumberPrefix, &CompanyProfile::quoteNumberPattern } },
        { QStringLiteral("cancellation"),
            { &CompanyProfile::cancellationNumberPrefix, &CompanyProfile::cancellationNumberPattern } },
        { QStringLiteral("creditNote"),
            { &CompanyProfile::creditNoteNumberPrefix, &CompanyProfile::creditNoteNumberPattern } },
        { QStringLiteral("deposit"), { &CompanyProfile::depositNumberPrefix, &CompanyProfile::depositNumberPattern } },
        { QStringLiteral("correction"),
            { &CompanyProfile::correctionNumberPrefix, &CompanyProfile::correctionNumberPattern } },
        { QStringLiteral("orderConfirmation"),
            { &CompanyProfile::orderConfirmationNumberPrefix, &CompanyProfile::orderConfirmationNumberPattern } },
        { QStringLiteral("deliveryNote"),
            { &CompanyProfile::deliveryNoteNumberPrefix, &CompanyProfile::deliveryNoteNumberPattern } },
        { QStringLiteral("customer"), { &CompanyProfile::customerNumberPrefix, nullptr } },
        { QStringLiteral("article"), { &CompanyProfile::articleNumberPrefix, nullptr } },
    };
    // An unknown base gives a default entry with two null pointers, which pattern and prefix
    // answer with none.
    return others.value(base);
}

} // namespace

// None means that there is no company or that the base has no pattern; an empty text is a pattern
// that the company left empty. sequenceYear treats the two differently: none counts by year, an
// empty pattern runs on in period 0.
std::optional<QString> DocumentNumbering::pattern(const QString& base, const CompanyProfile* company)
{
    const SequenceAttributes attributes = attributesOf(base);
    if (!company || !attributes.pattern)
        return std::nullopt;
    return (company->*attributes.pattern)();
}

std::optional<QString> DocumentNumbering::prefix(const QString& base, const CompanyProfile* company)
{
    const SequenceAttributes attributes = attributesOf(base);
    if (!company || !attributes.prefix)
        return std::nullopt;
    return (company->*attributes.prefix)();
}

// On 7 March 2024 an invoice pattern "{YYYY}{MM}{DD}-{NN}" with the daily reset gives 20240307,
// "{YY}-{NNN}" gives 2024 and "{NNNN}" gives 0. Reading and writing a counter must both use this
// period, or they would work on different rows.
qint32 DocumentNumbering::sequenceYear(const QString& key, const CompanyProfile* company, const Date& date)
{
    const QString base = baseOf(key);
    if (isMasterDataBase(base))
        return 0;
    const DateParts parts = dateParts(date);
    const std::optional<QString> stored = pattern(base, company);
    if (!stored)
        return parts.year;
    return periodOfPattern(base, *stored, company && company->invoiceNumberDailyReset(), parts);
}

bool DocumentNumbering::usesClientSequences(const CompanyProfile* company)
{
    if (!company)
        return false;
    // France is ruled out before the pattern is looked at, so "{KD}" in the pattern of a French
    // company does not split the sequence by customer.
    if (CompanyCountry::fromRawValue(company->country().toUpper()) == CompanyCountry::france)
        return false;
    return company->invoiceNumberPattern().contains(QLatin1String("{KD}"));
}

QString DocumentNumbering::sequenceKey(
    std::optional<DocumentType> type, const CompanyProfile* company, const std::optional<QString>& customerNumber)
{
    // A document without a type is counted as a standard invoice, and final invoices share that
    // sequence.
    switch (type.value_or(DocumentType::standard)) {
    case DocumentType::cancellation:
        return SequenceKey::storageKey(QStringLiteral("cancellation"), company);
    case DocumentType::creditNote:
        return SequenceKey::storageKey(QStringLiteral("creditNote"), company);
    case DocumentType::deposit:
        return SequenceKey::storageKey(QStringLiteral("deposit"), company);
    case DocumentType::correction:
        return SequenceKey::storageKey(QStringLiteral("correction"), company);
    case DocumentType::standard:
    case DocumentType::finalInvoice:
        break;
    }
    // A missing or blank customer number falls back to the common invoice sequence instead of
    // opening one for an empty customer.
    const QString customer = customerNumber ? customerNumber->trimmed() : QString();
    if (usesClientSequences(company) && !customer.isEmpty())
        return SequenceKey::storageKey(SequenceKey::clientKey(customer), company);
    return SequenceKey::storageKey(QStringLiteral("invoice"), company);
}

// Offers to replace a year typed as plain text with the token. For 2024, the prefix "RE-2024-" and
// the pattern "{NNN}" become "RE-" and "{YYYY}-{NNN}". The rest of the prefix moves into the
// pattern because tokens are expanded only there.
std::optional<DocumentNumbering::YearTokenSuggestion> DocumentNumbering::yearTokenSuggestion(
    const QString& prefix, const QString& pattern, int year)
{
    if (patternHasYearToken(pattern))
        return std::nullopt;
    const QString text = QString::number(year);
    const QString token = QStringLiteral("{YYYY}");
    // The prefix is searched first, and only one place is replaced: a year in the pattern is
    // considered only when the prefix has none.
    if (const std::optional<qsizetype> at = findStandaloneNumber(text, prefix))
        return YearTokenSuggestion { prefix.left(*at), token + prefix.mid(*at + text.size()) + pattern };
    if (const std::optional<qsizetype> at = findStandaloneNumber(text, pattern))
        return YearTokenSuggestion { prefix, pattern.left(*at) + token + pattern.mid(*at + text.size()) };
    return std::nullopt;
}

// ---- Previews and master-data numbers ------------------------------------------------------------

Result<qint64> DocumentNumbering::peekNext(
    const QString& key, const CompanyProfile* company, const std::optional<QString>& pattern) const
{
    // A pattern passed in stands for the stored one, so an edited pattern can be previewed with
    // the period it would count in. Customer and article numbers stay in period 0 either way.
    qint32 period = 0;
    const QString base = baseOf(key);
    if (!pattern)
        period = sequenceYear(key, company, now());
    else if (!isMasterDataBase(base))
        period = periodOfPattern(base, *pattern, company && company->invoiceNumberDailyReset(), dateParts(now()));
    auto last = lastNumber(key, period);
    if (!last)
        return last.error();
    // The sum is made in 64 bits, as a counter at the 32-bit limit would overflow.
    return qint64(last.value()) + 1;
}

// Tries the numbers after the last one until one is free: with the counter at 16 and 17 already in
// use, the text for 18 is returned. The row is not changed, so a second call gives the same result
// until something is claimed or issued.
Result<QString> DocumentNumbering::previewDocumentNumber(
    const QString& base, const CompanyProfile& company, const std::optional<QString>& customerNumber) const
{
    const bool isInvoice = base == QLatin1String("invoice");
    // Other bases ignore the customer number, so it selects a sequence and fills "{KD}" for
    // invoices only.
    const QString customer = isInvoice && customerNumber ? customerNumber->trimmed() : QString();
    const QString keyBase
        = isInvoice && usesClientSequences(&company) && !customer.isEmpty() ? SequenceKey::clientKey(customer) : base;
    const QString key = SequenceKey::storageKey(keyBase, &company);
    auto last = lastNumber(key, sequenceYear(key, &company, now()));
    if (!last)
        return last.error();
    // Pattern and prefix are read by the plain base, not by the customer's key: a customer's own
    // sequence has a separate counter but the same format as the other invoices.
    const QString numberPattern = pattern(base, &company).value_or(QString());
    const QString numberPrefix = prefix(base, &company).value_or(QString());
    const CompanyScope scope = CompanyDirectory::scope(company);
    for (int i = 1; i <= candidateLimit; ++i) {
        const DateParts parts = dateParts(now());
        QString text = expandNumberPattern(numberPattern, parts.year, parts.month, parts.day, qint64(last.value()) + i);
        // The customer number goes in after the tokens are expanded, so braces within it are not
        // taken for tokens. The prefix is added last and stays literal for the same reason.
        if (!customer.isEmpty())
            text.replace(QLatin1String("{KD}"), customer);
        text.prepend(numberPrefix);
        const Result<bool> taken = base == QLatin1String("quote")
            ? NumberUsage::quoteNumberExists(text, scope, m_context)
            : NumberUsage::invoiceNumberExists(text, scope, m_context);
        // A failed check ends the preview, since the candidate might be in use.
        if (!taken)
            return taken.error();
        if (!taken.value())
            return text;
    }
    return error(NumberingError::exhausted);
}

Result<QString> DocumentNumbering::previewInvoiceNumber(
    const CompanyProfile& company, const std::optional<QString>& customerNumber) const
{
    return previewDocumentNumber(QStringLiteral("invoice"), company, customerNumber);
}

Result<QString> DocumentNumbering::previewQuoteNumber(const CompanyProfile& company) const
{
    return previewDocumentNumber(QStringLiteral("quote"), company, std::nullopt);
}

Result<QString> DocumentNumbering::previewNumber(const QString& base, const CompanyProfile& company) const
{
    return previewDocumentNumber(base, company, std::nullopt);
}

Result<QString> DocumentNumbering::previewCancellationNumber(const CompanyProfile& company) const
{
    return previewNumber(QStringLiteral("cancellation"), company);
}

Result<QString> DocumentNumbering::previewCorrectionNumber(const CompanyProfile& company) const
{
    return previewNumber(QStringLiteral("correction"), company);
}

Result<QString> DocumentNumbering::previewCreditNoteNumber(const CompanyProfile& company) const
{
    return previewNumber(QStringLiteral("creditNote"), company);
}

Result<QString> DocumentNumbering::previewDepositNumber(const CompanyProfile& company) const
{
    return previewNumber(QStringLiteral("deposit"), company);
}

namespace {

// Whatever is not "customer" is looked up among the articles, so callers must pass one of these
// two bases.
Result<bool> masterDataNumberExists(
    const QString& base, const QString& number, const CompanyScope& scope, ObjectContext& context)
{
    return base == QLatin1String("customer") ? NumberUsage::customerNumberExists(number, scope, context)
                                             : NumberUsage::articleNumberExists(number, scope, context);
}

} // namespace

// Suggests a number without reserving it: the counter stays where it is, and two calls in a row
// can give the same one. claimMasterDataNumber is the method that moves the counter.
Result<QString> DocumentNumbering::nextMasterDataNumber(const QString& base, const CompanyProfile& company) const
{
    const QString key = SequenceKey::storageKey(base, &company);
    auto last = lastNumber(key, 0);
    if (!last)
        return last.error();
    const QString numberPrefix = prefix(base, &company).value_or(QString());
    const CompanyScope scope = CompanyDirectory::scope(company);
    for (int i = 1; i <= candidateLimit; ++i) {
        const QString candidate = masterDataNumber(numberPrefix, qint64(last.value()) + i);
        const Result<bool> taken = masterDataNumberExists(base, candidate, scope, m_context);
        if (!taken)
            return taken.error();
        if (!taken.value())
            return candidate;
    }
    return error(NumberingError::exhausted);
}

// Moves the counter to the number it returns, passing over those in use: with the row at 7, the
// prefix "K-" and "K-008" taken, it returns "K-009" and leaves the row at 9. The change is not
// saved here.
Result<QString> DocumentNumbering::claimMasterDataNumber(const QString& base, const CompanyProfile& company)
{
    bool created = false;
    auto fetched = fetchOrCreate(SequenceKey::storageKey(base, &company), 0, m_context, &created);
    if (!fetched)
        return fetched.error();
    DocumentSequence* row = fetched.value();
    // Both values are noted before the loop changes the row, so that a failed check can put them
    // back.
    const qint32 initialNumber = row->lastNumber();
    const Date initialUpdate = row->updatedAt();
    const Date stamp = now();
    const QString numberPrefix = prefix(base, &company).value_or(QString());
    const CompanyScope scope = CompanyDirectory::scope(company);
    // The second condition ends the loop at the 32-bit limit, before adding one would overflow.
    for (int i = 0; i < candidateLimit && row->lastNumber() < largest32; ++i) {
        row->setLastNumber(row->lastNumber() + 1);
        row->setUpdatedAt(stamp);
        const QString candidate = masterDataNumber(numberPrefix, row->lastNumber());
        const Result<bool> taken = masterDataNumberExists(base, candidate, scope, m_context);
        if (!taken) {
            // Nothing is claimed on a check that could not be made.
            if (created) {
                // A row inserted by this call is removed altogether; one that existed before only
                // gets its old values back.
                m_context.deleteObject(row);
            } else {
                row->setLastNumber(initialNumber);
                row->setUpdatedAt(initialUpdate);
            }
            return taken.error();
        }
        if (!taken.value())
            return candidate;
    }
    return error(NumberingError::exhausted);
}

Result<QString> DocumentNumbering::nextCustomerNumber(const CompanyProfile& company) const
{
    return nextMasterDataNumber(QStringLiteral("customer"), company);
}

Result<QString> DocumentNumbering::nextArticleNumber(const CompanyProfile& company) const
{
    return nextMasterDataNumber(QStringLiteral("article"), company);
}

Result<QString> DocumentNumbering::claimCustomerNumber(const CompanyProfile& company)
{
    return claimMasterDataNumber(QStringLiteral("customer"), company);
}

Result<QString> DocumentNumbering::claimArticleNumber(const CompanyProfile& company)
{
    return claimMasterDataNumber(QStringLiteral("article"), company);
}

// Replaces the invoice prefix with that of reminders and adds the level from the second on:
// "RE-2024-017" with the prefix "RE-" becomes "MA-2024-017" at level 1 and "MA-2024-017-2" at
// level 2. An invoice number that does not begin with the current prefix is kept whole, and "MA-"
// stands in only when the company has no reminder prefix set.
QString DocumentNumbering::reminderNumber(const QString& invoiceNumber, const CompanyProfile& company, int level)
{
    const QString invoicePrefix = company.invoiceNumberPrefix();
    const QString rest
        = invoiceNumber.startsWith(invoicePrefix) ? invoiceNumber.mid(invoicePrefix.size()) : invoiceNumber;
    QString number = company.reminderPrefix().value_or(QStringLiteral("MA-")) + rest;
    if (level >= 2)
        number += QLatin1Char('-') + QString::number(level);
    return number;
}

// Pads to three digits, so 7 with the prefix "K-" gives "K-007". Preview and claim both build
// their candidates here, which keeps the suggested and the claimed number in the same form.
QString DocumentNumbering::masterDataNumber(const QString& prefix, qint64 number)
{
    return prefix + zeroPadded(number, 3);
}
