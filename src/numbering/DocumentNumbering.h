// The numbering service over the view context: the counter rows of every sequence and counting
// period, the number patterns, the previews of next numbers and the claims of customer and article
// numbers. Its operations never save (the caller does); reads that fail are errors, never an empty
// result, so that no number is handed out on a guess.
#pragma once

#include "company/scope/CompanyScope.h"
#include "numbering/vocabulary/DocumentType.h"
#include "store/Date.h"
#include "store/Error.h"
#include "store/Result.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class CompanyProfile;
class CompanyScope;
class DocumentSequence;
class ObjectContext;

class DocumentNumbering
{
public:
    // The service's own errors; a failed fetch is passed on as the store's error.
    static constexpr char errorDomain[] = "Tallwick.Numbering";
    enum class NumberingError { exhausted = 1 };
    // "Es konnte keine freie Belegnummer ermittelt werden." in the interface language.
    static Error error(NumberingError code);
    static bool isError(const Error& error, NumberingError code);

    // Every search for a free number stops after this many candidates.
    static constexpr int candidateLimit = 10000;

    // `now` gives the current time (the date of numbering); the clock of the system by default.
    explicit DocumentNumbering(ObjectContext& viewContext, std::function<Date()> now = &Date::now);

    ObjectContext& viewContext() const { return m_context; }

    // Whether the company has neither an invoice nor a quote that left the draft state; false when
    // either count fails.
    static bool hasNoIssuedDocuments(const CompanyScope& scope, ObjectContext& context);
    Date now() const { return m_now(); }

    // ---- Counter rows ------------------------------------------------------------------------
    // Keys are the text form of a `SequenceKey`; years and numbers beyond 32 bits are clamped.

    // The one row of the pair: duplicates of it are merged into the keeper (highest number, then
    // smallest id text) and deleted; a new row (at 0) when there is none.
    static Result<DocumentSequence*> fetchOrCreateSequence(const QString& type, qint64 year, ObjectContext& context);
    // The highest number stored for the pair; for year 0 without a row the yearless floor; else 0.
    Result<qint32> lastNumber(const QString& key, qint64 year) const;
    // Where a new yearless counter starts while rows of calendar years exist for the key: their
    // highest number. None once the yearless row exists, and never for customer and article numbers.
    Result<std::optional<qint32>> yearlessFloor(const QString& key) const;
    Result<bool> sequenceExists(const QString& key, qint64 year) const;
    // The key's rows of calendar years (1 to 9999); day keys do not count.
    Result<QList<DocumentSequence*>> datedSequences(const QString& key) const;
    // The row to count in, created when missing; a new yearless row starts at the floor.
    Result<DocumentSequence*> counter(const QString& key, qint64 year);
    // Raises the counter to the number; never lowers it.
    Status setLastNumber(const QString& key, qint64 year, qint64 number);
    // Makes `next` the next number of the sequence in today's counting period, lowering the counter
    // if need be: below 1 stores 0, above 2147483648 stores 2147483647.
    Status resetNextNumber(const QString& key, const CompanyProfile* company, qint64 next);
    // The (type, year) pairs of the company's per-customer invoice counters, in fetch order.
    Result<QList<std::pair<QString, qint32>>> clientSequences(const CompanyScope& scope) const;
    // For a yearless counter: the years of the key's dated rows with the last and the current
    // calendar year of the date, ascending. Empty for other years and for customer and article keys.
    Result<QList<qint32>> legacyYears(const QString& key, qint64 year, const Date& date) const;

    // ---- Patterns and counting periods ---------------------------------------------------------
    struct DateParts
    {
        int year = 0;
        int month = 0;
        int day = 0;
    };
    // Year, month and day in the Gregorian calendar of the current time zone.
    static DateParts dateParts(const Date& date);
    // The pattern expanded with the date of today and the number.
    QString format(const QString& pattern, qint64 number) const;
    static bool patternHasYearToken(const QString& pattern);
    // The pattern has a year ({YYYY} or {YY}), a month ({MM} or {M}) and a day ({DD} or {D}) token.
    static bool patternHasFullDate(const QString& pattern);
    // The company's pattern and prefix of a sequence base; none for bases without a pattern
    // (customer, article and expense numbers, or no company).
    static std::optional<QString> pattern(const QString& base, const CompanyProfile* company);
    static std::optional<QString> prefix(const QString& base, const CompanyProfile* company);
    // The counting period of the key on the date: 0 for yearless counters, the calendar year, or the
    // day key year × 10000 + month × 100 + day of invoice counters with daily reset.
    static qint32 sequenceYear(const QString& key, const CompanyProfile* company, const Date& date);
    // Whether the company numbers invoices per customer: "{KD}" in its invoice pattern, never in France.
    static bool usesClientSequences(const CompanyProfile* company);
    // The key text of the sequence that numbers a document of the type.
    static QString sequenceKey(
        std::optional<DocumentType> type, const CompanyProfile* company, const std::optional<QString>& customerNumber);

    struct YearTokenSuggestion
    {
        QString prefix;
        QString pattern;
        bool operator==(const YearTokenSuggestion&) const = default;
    };
    // A literal year in the prefix or pattern, offered to be replaced by "{YYYY}".
    static std::optional<YearTokenSuggestion> yearTokenSuggestion(
        const QString& prefix, const QString& pattern, int year);

    // ---- Previews and master-data numbers ----------------------------------------------------
    // The number the sequence would hand out next today. A given pattern (one being edited) chooses
    // the counting period in place of the stored one.
    Result<qint64> peekNext(const QString& key, const CompanyProfile* company = nullptr,
        const std::optional<QString>& pattern = std::nullopt) const;
    // The next document number that no document of the company carries yet.
    Result<QString> previewInvoiceNumber(
        const CompanyProfile& company, const std::optional<QString>& customerNumber) const;
    Result<QString> previewQuoteNumber(const CompanyProfile& company) const;
    // Cancellation, correction, credit-note and deposit numbers by their base.
    Result<QString> previewNumber(const QString& base, const CompanyProfile& company) const;
    Result<QString> previewCancellationNumber(const CompanyProfile& company) const;
    Result<QString> previewCorrectionNumber(const CompanyProfile& company) const;
    Result<QString> previewCreditNoteNumber(const CompanyProfile& company) const;
    Result<QString> previewDepositNumber(const CompanyProfile& company) const;
    // The next customer and article numbers that no record of the company has, without claiming.
    Result<QString> nextCustomerNumber(const CompanyProfile& company) const;
    Result<QString> nextArticleNumber(const CompanyProfile& company) const;
    // Claims: raise the counter in the context until a free number is found; the caller saves it
    // with the new record. When a uniqueness check fails the counter is left as it was.
    Result<QString> claimCustomerNumber(const CompanyProfile& company);
    Result<QString> claimArticleNumber(const CompanyProfile& company);
    // The number of a reminder: the invoice number without the invoice prefix, behind the reminder
    // prefix ("MA-" when the company has none), with "-" and the level from level 2 on.
    static QString reminderNumber(const QString& invoiceNumber, const CompanyProfile& company, int level);
    // A master-data number: the prefix and the number with at least three digits.
    static QString masterDataNumber(const QString& prefix, qint64 number);

private:
    Result<QString> previewDocumentNumber(
        const QString& base, const CompanyProfile& company, const std::optional<QString>& customerNumber) const;
    Result<QString> nextMasterDataNumber(const QString& base, const CompanyProfile& company) const;
    Result<QString> claimMasterDataNumber(const QString& base, const CompanyProfile& company);

    ObjectContext& m_context;
    std::function<Date()> m_now;
};
