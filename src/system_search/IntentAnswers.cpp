/*
 * Answers questions about a company's invoices as plain values: revenue of a period, open or
 * overdue invoices, a search, and an archived PDF. Each answer function first passes mayAnswer,
 * and only then dereferences the environment's context. The two answers with sums then gather the
 * active company's scope, currency and country, fetch candidate invoices, prefetch their line
 * items and payments, and add up amounts in memory. The predicates only narrow what is loaded; the
 * summary loop and the accounting scope decide what counts. Amounts are rounded to cents before
 * they go into a dialog text, which starts with the company's name when several companies are in
 * use.
 */
#include "system_search/IntentAnswers.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/archive/InvoiceArchive.h"
#include "export/ExportFileNames.h"
#include "format/IcuText.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "reports/AccountingScope.h"
#include "reports/DashboardMetrics.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "system_search/EntityQueries.h"
#include "system_search/IntentEnvironment.h"
#include "system_search/SearchQuery.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include <algorithm>
#include <iterator>
#include <memory>

namespace {

// The invoices with their values, read in the statement that finds them: each is read anyway.
QList<Invoice*> companyInvoices(const CompanyScope& scope, const Predicate& base, ObjectContext& context)
{
    // The base predicate is combined with the company's scope here, so callers pass only their own
    // condition. A failed fetch comes back as an empty list, which callers cannot tell from a
    // company without matching invoices.
    FetchRequest request = Invoice::fetchRequest().where(scope.predicate(QStringLiteral("companyID"), base));
    request.returnsObjectsAsFaults = false;
    return context.fetch<Invoice>(request).valueOr({});
}

// Reads the line items and payments the amounts of the invoices ask for in a few statements,
// rather than one invoice after the other; a failed read leaves them to be read one by one.
void prefetchAmounts(const QList<Invoice*>& invoices, ObjectContext& context)
{
    for (const QString& relationship : { QStringLiteral("lineItems"), QStringLiteral("payments") })
        (void)context.prefetchRelationship(invoices, relationship).ok();
}

// Two routes lead to overdue: the stored status, which counts whatever the day is, and the
// invoice's own check against the given day. The filter and the overdue count both use this test,
// so they agree.
bool isOverdueOn(const Invoice& invoice, const Date& day)
{
    return invoice.statusRaw() == QLatin1String("overdue") || invoice.isOverdue(day);
}

// The answers that hand out data: the store is ready and the app lock is off.
IntentResult<void> mayAnswer(const IntentEnvironment& environment)
{
    // The store comes first, so a store that is not ready is reported as such even while the app
    // lock is on.
    if (const IntentResult<void> ready = ensureStoreReady(environment); !ready)
        return ready;
    // The callback may be unset, so it is tested before it is called.
    if (environment.appLockEnabled && environment.appLockEnabled())
        return AppIntentFailure(AppIntentFailure::appLocked);
    return {};
}

// The active company's scope, currency and country, and its name when several companies are in use.
struct CompanyContext
{
    CompanyScope scope;
    Currency currency;
    CompanyCountry country = CompanyCountry::germany;
    // Empty with a single company, and the dialog then has no prefix.
    std::optional<QString> prefixName;
    // Kept after the prefix is made, because the invoice entities of the same answer take their
    // currency and company name from it.
    EntityCompanyLookup lookup;
};

// Currency and country are settled together from one source: the profile when there is one, else
// the values of CurrencyStore. The two are not mixed.
CompanyContext activeCompanyContext(ObjectContext& context)
{
    CompanyContext company;
    company.scope = ActiveCompany::shared().scope();
    company.lookup = entityCompanyLookup(context);
    if (CompanyProfile* profile = CompanyDirectory::profile(company.scope, context)) {
        // The country is upper-cased first, so a stored "ch" is found as well as "CH".
        const std::optional<CompanyCountry> country = CompanyCountry::fromRawValue(profile->country().toUpper());
        // Switzerland alone gives CHF. An unknown country compares unequal here and gives EUR, and
        // the next line turns it into Germany.
        company.currency = country == CompanyCountry::switzerland ? Currency::chf : Currency::eur;
        company.country = country.value_or(CompanyCountry::germany);
    } else {
        company.currency = CurrencyStore::current();
        company.country = CurrencyStore::companyCountry();
    }
    if (ActiveCompany::shared().companies().size() >= 2)
        company.prefixName = companyDisplayName(company.scope, company.lookup.profiles);
    return company;
}

QString basisText(bool showsNet)
{
    return LocalizedStrings::text(showsNet ? QStringLiteral("intent.basis.net") : QStringLiteral("intent.basis.gross"));
}

// Negative zero compares equal to zero, so the test catches both and returns the positive one. A
// sum such as -0.004 can round to -0.0, which would otherwise be shown with a minus sign.
double withoutNegativeZero(double amount)
{
    return amount == 0 ? 0.0 : amount;
}

} // namespace

QList<Invoice*> openInvoices(const CompanyScope& scope, ObjectContext& context)
{
    return companyInvoices(scope, DashboardMetrics::outstandingInvoicesPredicate(), context);
}

// The paid invoices that can bring income into the period: an ordinary invoice is paid on its
// payment rows' days or on its paid day (else its issue day), so the others are left in the store;
// cancellations, credit notes and corrections follow their originals and all come.
QList<Invoice*> revenueInvoices(const CompanyScope& scope, const AccountingScope& period, ObjectContext& context)
{
    // The start belongs to the period and the end does not, so a payment stamped exactly at the
    // end of March counts for April alone.
    const auto inside = [&period](const QString& key) {
        return Predicate::greaterOrEqual(key, QVariant::fromValue(period.start))
            && Predicate::less(key, QVariant::fromValue(period.end));
    };
    const QString paidDate = QStringLiteral("paidDate");
    const Predicate referring = Predicate::in(QStringLiteral("documentTypeRaw"),
        { QStringLiteral("cancellation"), QStringLiteral("creditNote"), QStringLiteral("correction") });
    // The issue day stands in only when no paid day is stored. An invoice issued on 20 December
    // and paid on 5 January matches January through this condition, not December.
    const Predicate paidDay = Predicate::either({ Predicate::notEqual(paidDate, QVariant()) && inside(paidDate),
        Predicate::equal(paidDate, QVariant()) && inside(QStringLiteral("invoiceDate")) });
    // One payment row inside the period is enough, so an invoice paid in instalments is found for
    // each period that holds one of them.
    const Predicate paymentRow = Predicate::any(QStringLiteral("payments"), inside(QStringLiteral("date")));
    return companyInvoices(scope,
        DashboardMetrics::paidInvoicesPredicate() && Predicate::either({ referring, paidDay, paymentRow }), context);
}

// Both comparisons are strict, so two invoices with equal dates give false either way round, as
// the standard sorts require of a comparator.
bool openInvoiceOrder(const Invoice& a, const Invoice& b)
{
    if (a.dueDate() != b.dueDate())
        return a.dueDate() < b.dueDate();
    return a.invoiceDate() < b.invoiceDate();
}

// Works in two passes: the first picks and sorts the invoices, the second builds one ledger for
// each in the sorted order and adds up what is still open. The sum is gross or net according to
// showsNet; the net share of a partly paid invoice is taken in proportion.
OpenInvoicesSummary openInvoicesSummary(
    const QList<Invoice*>& invoices, OpenInvoiceFilter filter, bool showsNet, CompanyCountry country, const Date& day)
{
    OpenInvoicesSummary summary;
    summary.showsNet = showsNet;
    for (Invoice* invoice : invoices) {
        // The state is checked again in memory, since the list comes from the caller and an object
        // may have been deleted or detached from its context. The null and deletion tests stand
        // first, so the later getters run on live objects only.
        if (!invoice || invoice->isDeleted() || !invoice->managedObjectContext() || invoice->isTrashed()
            || !invoice->isAwaitingPayment())
            continue;
        if (filter == OpenInvoiceFilter::overdue && !isOverdueOn(*invoice, day))
            continue;
        summary.invoices.append(invoice);
    }
    // A stable sort keeps invoices with the same due and invoice dates in the order they were
    // passed in.
    std::stable_sort(summary.invoices.begin(), summary.invoices.end(),
        [](const Invoice* a, const Invoice* b) { return openInvoiceOrder(*a, *b); });
    double sum = 0;
    summary.ledgers.reserve(summary.invoices.size());
    for (const Invoice* invoice : std::as_const(summary.invoices)) {
        if (isOverdueOn(*invoice, day))
            ++summary.overdueCount;
        // The ledger is appended before any continue below, so ledgers and invoices keep the same
        // length and order. answerOpenInvoices pairs them by index.
        summary.ledgers.append(InvoicePaymentLedger(*invoice, EInvoiceAmounts::forInvoice(*invoice)));
        const InvoicePaymentLedger& ledger = summary.ledgers.constLast();
        const double paid = InvoicePaymentLedger::total(ledger.entries);
        const double due = ledger.amountDue;
        // Stays zero for an invoice that requests no payment or is settled. Otherwise it is the
        // amount due less the payments, and an overpayment is held at zero so that it cannot
        // reduce the sum of the others.
        double openGross = 0;
        if (ledger.requestsPayment && !ledger.isSettled())
            openGross = std::max(0.0, Money::roundedToCents(due - paid));
        if (!showsNet) {
            sum += openGross;
            continue;
        }
        // Whole cents make the comparisons below exact, which doubles would not. Skipping a due
        // amount of zero also prevents a division by zero.
        const qint64 openCents = Money::wholeCents(openGross);
        const qint64 dueCents = Money::wholeCents(due);
        if (openCents < 1 || dueCents == 0)
            continue;
        const double net = InvoicePaymentRules::netAfterDeductions(*invoice, country);
        // An untouched invoice adds its net as it is, without going through the proportion. With
        // 119.00 due, 19.00 paid and a net of 100.00, the open part is 10000 of 11900 cents, so
        // 100.00 * 10000 / 11900 adds 84.03.
        sum += openCents == dueCents ? net
                                     : Money::roundedToCents(net * static_cast<double>(openCents) / static_cast<double>(dueCents));
    }
    summary.openSum = withoutNegativeZero(Money::roundedToCents(sum));
    return summary;
}

// An empty list gives a sentence without an amount. Otherwise the plural form for the count is
// made first and then set into the sentence with the sum and the net or gross wording.
QString openInvoicesDialog(const OpenInvoicesSummary& summary, OpenInvoiceFilter filter, Currency currency,
    const std::optional<QString>& companyName)
{
    const bool overdue = filter == OpenInvoiceFilter::overdue;
    const qsizetype count = summary.invoices.size();
    QString text;
    if (count < 1) {
        text = LocalizedStrings::text(overdue ? QStringLiteral("intent.overdue.none") : QStringLiteral("intent.open.none"));
    } else {
        const QString countText = LocalizedStrings::plural(
            overdue ? QStringLiteral("intent.overdue.count %lld") : QStringLiteral("intent.open.count %lld"),
            static_cast<double>(count), { static_cast<qlonglong>(count) });
        text = LocalizedStrings::format(QStringLiteral("intent.open.sum %@ %@ %@"),
            { countText, CurrencyStore::format(summary.openSum, currency), basisText(summary.showsNet) });
        // The overdue share is added only to the answer about all open invoices, for example five
        // open of which two are overdue. Under the overdue filter it would repeat the count.
        if (!overdue && summary.overdueCount > 0) {
            text += QLatin1Char(' ')
                + LocalizedStrings::plural(QStringLiteral("intent.open.overdueShare %lld"),
                    summary.overdueCount, { static_cast<qlonglong>(summary.overdueCount) });
        }
    }
    return companyPrefixed(text, companyName);
}

QString companyPrefixed(const QString& text, const std::optional<QString>& companyName)
{
    if (!companyName || companyName->isEmpty())
        return text;
    return *companyName + QStringLiteral(": ") + text;
}

// ICU chooses the order and punctuation of the parts for the language. If it fails, the label is
// empty and the caller's sentence is still built.
QString revenuePeriodLabel(const Date& start, bool isMonth)
{
    // ICU calls do nothing once this status holds a failure, so the single check after the
    // formatter is made also covers the pattern lookup.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale locale = IcuText::gregorianLocale(LocalizedStrings::interfaceLanguage());
    // createInstance hands over ownership of the generator, hence the unique_ptr.
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status) || !generator)
        return {};
    // This is a skeleton that names the wanted fields, not a finished pattern; getBestPattern
    // turns it into the locale's own form.
    const icu::UnicodeString pattern
        = generator->getBestPattern(icu::UnicodeString(isMonth ? u"MMMMyyyy" : u"yyyy"), status);
    icu::SimpleDateFormat format(pattern, locale, status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString text;
    // UDate counts milliseconds since the epoch, so the seconds are multiplied by 1000.
    format.format(static_cast<UDate>(start.unixSeconds() * 1000.0), text);
    return IcuText::fromUnicode(text);
}

IntentResult<RevenueAnswer> answerRevenue(const IntentEnvironment& environment, RevenuePeriod period)
{
    if (const IntentResult<void> allowed = mayAnswer(environment); !allowed)
        return allowed.error();
    ObjectContext& context = *environment.context;
    const CompanyContext company = activeCompanyContext(context);
    // The environment may supply its own clock. It is read once, so the interval and the
    // accounting scope rest on the same moment.
    const Date now = environment.now ? environment.now() : Date::now();
    const std::optional<std::pair<Date, Date>> interval = period.interval(now);
    if (!interval)
        return AppIntentFailure(AppIntentFailure::storeUnavailable);
    const bool showsNet = environment.showsNetAmounts && environment.showsNetAmounts();
    // Income is dated by payment, not by issue, which matches the conditions revenueInvoices
    // selects by.
    const AccountingScope scope = AccountingScope::make(interval->first, interval->second, ReportDateBasis::payment, now);
    const QList<Invoice*> invoices = revenueInvoices(company.scope, scope, context);
    prefetchAmounts(invoices, context);
    double sum = 0;
    for (const Invoice* invoice : invoices) {
        // One invoice can give several entries, or none for this period. They are added unrounded,
        // and the total is rounded once below.
        for (const AccountingScope::IncomeEntry& entry : scope.incomeEntries(*invoice, company.country))
            sum += showsNet ? entry.net : entry.gross;
    }
    RevenueAnswer answer;
    answer.amount = withoutNegativeZero(Money::roundedToCents(sum));
    answer.currencyCode = company.currency.rawValue();
    const QString text = LocalizedStrings::format(
        period.isMonth() ? QStringLiteral("intent.revenue.month %@ %@ %@") : QStringLiteral("intent.revenue.year %@ %@ %@"),
        { revenuePeriodLabel(interval->first, period.isMonth()), CurrencyStore::format(answer.amount, company.currency),
            basisText(showsNet) });
    answer.dialog = companyPrefixed(text, company.prefixName);
    return answer;
}

IntentResult<OpenInvoicesAnswer> answerOpenInvoices(const IntentEnvironment& environment, OpenInvoiceFilter filter)
{
    if (const IntentResult<void> allowed = mayAnswer(environment); !allowed)
        return allowed.error();
    ObjectContext& context = *environment.context;
    const CompanyContext company = activeCompanyContext(context);
    const Date now = environment.now ? environment.now() : Date::now();
    const bool showsNet = environment.showsNetAmounts && environment.showsNetAmounts();
    const QList<Invoice*> invoices = openInvoices(company.scope, context);
    // Must come before the summary, which builds a ledger for each invoice it keeps and would
    // otherwise read line items and payments one invoice at a time.
    prefetchAmounts(invoices, context);
    const OpenInvoicesSummary summary = openInvoicesSummary(invoices, filter, showsNet, company.country, now);
    OpenInvoicesAnswer answer;
    answer.dialog = openInvoicesDialog(summary, filter, company.currency, company.prefixName);
    answer.invoices.reserve(summary.invoices.size());
    // The ledger made for the sum is passed on, so the entity does not build it a second time and
    // its remainder rests on the same payments.
    for (qsizetype i = 0; i < summary.invoices.size(); ++i)
        answer.invoices.append(InvoiceEntity(*summary.invoices.at(i), company.lookup, now, &summary.ledgers.at(i)));
    return answer;
}

// The search covers the client's own company when a client is given, else the active companies.
// Text, status and limit are handed to searchInvoices together, and the hits become entities in
// the order it returns them.
IntentResult<QList<InvoiceEntity>> answerFindInvoices(const IntentEnvironment& environment, const FindInvoicesRequest& request)
{
    if (const IntentResult<void> allowed = mayAnswer(environment); !allowed)
        return allowed.error();
    ObjectContext& context = *environment.context;
    const std::optional<SearchQuery> query = request.text ? normalizedSearchQuery(*request.text) : std::nullopt;
    const Date now = environment.now ? environment.now() : Date::now();
    QList<CompanyScope> scopes;
    Client* client = nullptr;
    if (request.clientID) {
        // The client's own company; a client that no longer exists has no invoices to find.
        const QList<Client*> clients = fetchClients(QList<QUuid> { *request.clientID }, context);
        if (clients.isEmpty())
            return QList<InvoiceEntity>();
        client = clients.first();
        scopes = { CompanyScope::fromCompanyID(client->companyID()) };
    } else {
        scopes = CompanyDirectory::activeScopes(context);
    }
    const EntityCompanyLookup lookup = entityCompanyLookup(context);
    std::function<bool(const Invoice&)> keeps;
    // Left empty without a status, meaning no further condition. The lambda refers to the request
    // and to the local time, so it must not be kept beyond this call.
    if (request.status)
        keeps = [&request, &now](const Invoice& invoice) { return request.status->matches(invoice, now); };
    // A limit of zero or less is raised to 1.
    const QList<Invoice*> invoices = searchInvoices(scopes, client, query, keeps, std::max(request.limit, 1), context);
    // Only the texts of invoices awaiting payment read their amounts and payments.
    QList<Invoice*> awaiting;
    std::copy_if(invoices.cbegin(), invoices.cend(), std::back_inserter(awaiting),
        [](const Invoice* invoice) { return invoice->isAwaitingPayment(); });
    prefetchAmounts(awaiting, context);
    QList<InvoiceEntity> found;
    found.reserve(invoices.size());
    for (const Invoice* invoice : invoices)
        found.append(InvoiceEntity(*invoice, lookup, now));
    return found;
}

// The refusals go from general to specific: no such invoice, still a draft, nothing archived. The
// bytes come from the archive as stored; no PDF is drawn here.
IntentResult<InvoicePDFAnswer> answerInvoicePDF(const IntentEnvironment& environment, const QUuid& invoiceID)
{
    if (const IntentResult<void> allowed = mayAnswer(environment); !allowed)
        return allowed.error();
    const QList<Invoice*> found = fetchInvoices(QList<QUuid> { invoiceID }, *environment.context);
    if (found.isEmpty())
        return AppIntentFailure(AppIntentFailure::invoiceNotFound);
    const Invoice& invoice = *found.first();
    if (!invoice.isIssued())
        return AppIntentFailure(AppIntentFailure::draftHasNoPDF);
    const std::optional<InvoiceArchive> archive = InvoiceArchive::load(invoice);
    if (!archive || archive->pdf.isEmpty())
        return AppIntentFailure(AppIntentFailure::pdfNotArchived);
    // Only the number is sanitized, and the extension is added afterwards. An invoice number may
    // hold characters that a file name cannot.
    return InvoicePDFAnswer { archive->pdf, ExportFileNames::sanitized(invoice.displayNumber()) + QStringLiteral(".pdf"),
        QStringLiteral("application/pdf") };
}
