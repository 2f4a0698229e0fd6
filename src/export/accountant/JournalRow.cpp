// The journal's rows, their order and the file they make.
#include "export/accountant/JournalRow.h"

#include "company/ExpenseCategory.h"
#include "company/ExpenseDocumentKind.h"
#include "company/ExpensePaymentMethod.h"
#include "company/ExpenseTaxTreatment.h"
#include "csv_import/CSVCell.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/amounts/ProportionalCentSplit.h"
#include "expenses/ExpenseDisplay.h"
#include "expenses/ExpensePaymentState.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "model/Supplier.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "numbering/vocabulary/DocumentType.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "payments/MarginScheme.h"
#include "payments/PaymentAllocation.h"
#include "payments/vocabulary/PaymentMethod.h"
#include "store/LocalizedStrings.h"
#include "store/StringFolding.h"
#include "tax/Money.h"
#include "tax/TaxMode.h"
#include "tax/TextTrimming.h"

#include <QLocale>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace {

using LocalizedStrings::text;

// Cent rounding that never leaves a negative zero behind.
double cents(double amount)
{
    const double rounded = Money::roundedToCents(amount);
    // Negative zero compares equal to zero, so it is replaced here. A credit note's sign of -1
    // times an amount of 0 would otherwise print as "-0.00".
    return rounded == 0 ? 0.0 : rounded;
}

// Text of nothing but white space counts as absent, which gives an empty cell and lets a fallback
// such as the supplier's VAT ID take over.
std::optional<QString> trimmedText(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    QString trimmed = TextTrimming::trimmed(*value);
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

// Guards rows() against an expense that was deleted or lost its context after the caller collected
// it.
bool isLive(const ManagedObject& object)
{
    return !object.isDeleted() && object.managedObjectContext() && object.isValid();
}

// A final invoice refers to the deposit invoices it deducts, joined as "RE-1, RE-2", and skips
// deductions without a number. Other types give the stored number of the original invoice or an
// empty string, which the caller turns into an absent value.
QString invoiceReference(const Invoice& invoice, DocumentType type)
{
    if (type == DocumentType::finalInvoice) {
        QStringList numbers;
        for (const DepositDeduction& deduction : invoice.depositDeductions()) {
            if (!deduction.number.isEmpty())
                numbers.append(deduction.number);
        }
        return numbers.join(QStringLiteral(", "));
    }
    if (type.referencesOriginalInvoice())
        return trimmedText(invoice.originalInvoiceNumberSnapshot()).value_or(QString());
    return QString();
}

std::optional<QString> nonEmpty(const QString& value)
{
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

QString amountText(double amount, const QString& separator)
{
    // QString::asprintf writes a point whatever the locale, so the replacement below is enough:
    // 1234.5 becomes "1234,50" with a comma, without grouping of thousands.
    QString value = QString::asprintf("%.2f", cents(amount));
    value.replace(QLatin1Char('.'), separator);
    return value;
}

QString dayText(const std::optional<Date>& date, const QTimeZone& zone)
{
    if (!date)
        return QString();
    // The day depends on the zone: 2025-03-31 22:30 UTC is 2025-04-01 in Berlin.
    return date->toDateTime().toTimeZone(zone).date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString cell(const std::optional<QString>& value)
{
    return value ? CSVCell::escaped(*value, false) : QString();
}

} // namespace

// The order of the keys is the order of the columns. The cells in csvData() are listed by hand in
// the same order, so a column added, removed or moved here needs the same change there. Each key
// is also the end of the text key that columnTitle() looks up.
const QStringList& JournalRow::columnKeys()
{
    static const QStringList keys { QStringLiteral("kind"), QStringLiteral("documentType"), QStringLiteral("number"),
        QStringLiteral("supplierInvoiceNumber"), QStringLiteral("documentDate"), QStringLiteral("serviceStart"),
        QStringLiteral("serviceEnd"), QStringLiteral("receivedDate"), QStringLiteral("dueDate"), QStringLiteral("paidDate"),
        QStringLiteral("status"), QStringLiteral("partner"), QStringLiteral("partnerVATID"), QStringLiteral("category"),
        QStringLiteral("rate"), QStringLiteral("taxTreatment"), QStringLiteral("net"), QStringLiteral("tax"),
        QStringLiteral("gross"), QStringLiteral("inputTax"), QStringLiteral("currency"), QStringLiteral("grossInBaseCurrency"),
        QStringLiteral("paymentMethod"), QStringLiteral("reference"), QStringLiteral("file"), QStringLiteral("notes") };
    return keys;
}

// A partial payment goes before the plain overdue text and before the stored status. The ledger is
// built only for an invoice awaiting payment, and the text needs an open balance and at least one
// whole cent paid. A stored status that is not recognised reads as draft.
QString JournalRow::invoiceStatusText(const Invoice& invoice, const Date& now)
{
    const bool overdue = invoice.isOverdue(now);
    if (invoice.isAwaitingPayment()) {
        const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(invoice);
        const InvoicePaymentLedger ledger(invoice, amounts);
        if (!ledger.isSettled() && Money::wholeCents(InvoicePaymentLedger::total(ledger.entries)) > 0)
            return text(overdue ? QStringLiteral("Überfällig, teilweise bezahlt") : QStringLiteral("Teilweise bezahlt"));
    }
    if (overdue)
        return text(QStringLiteral("Überfällig"));
    return DocumentStatus::fromRawValue(invoice.statusRaw()).value_or(DocumentStatus::draft).displayName();
}

// Fills a base row with what all rows of the invoice share, then copies it per tax rate. On the
// document basis the rows come from the amounts due, on the payment basis from each payment event,
// so an invoice without events yields none there.
QList<JournalRow> JournalRow::invoiceRows(
    const Invoice& invoice, const AccountingScope& scope, const QString& currencyCode, CompanyCountry country)
{
    const DocumentType type = DocumentType::fromStored(invoice.documentTypeRaw());
    JournalRow base;
    base.kind = Kind::income;
    base.documentType = type.displayName();
    base.number = invoice.invoiceNumber();
    base.documentDate = invoice.invoiceDate();
    // A single delivery date is both the start and the end of the service and goes before a stored
    // period. Without either, both cells stay empty.
    if (invoice.deliveryDate()) {
        base.serviceStart = invoice.deliveryDate();
        base.serviceEnd = invoice.deliveryDate();
    } else if (const auto period = invoice.servicePeriod()) {
        base.serviceStart = period->first;
        base.serviceEnd = period->second;
    }
    if (type.isOrdinaryInvoice())
        base.dueDate = invoice.dueDate();
    // Only a starting value on the payment basis, where each event replaces it with its own date.
    base.paidDate = scope.paymentDate(invoice);
    base.status = invoiceStatusText(invoice, scope.now);
    base.partner = invoice.clientNameSnapshot();
    base.partnerVATID = trimmedText(invoice.clientVATIDSnapshot());
    // The agricultural flat rate goes before the name of the tax mode.
    base.taxTreatment = invoice.appliesAgriculturalFlatRate(country)
        ? text(QStringLiteral("flatRate.de24.name"))
        : TaxMode::fromStored(invoice.taxModeRaw()).displayName(country);
    base.currency = currencyCode.toUpper();
    // A recorded payment method goes before the direct debit arrangement. On the payment basis the
    // event's own method, where known, replaces both.
    if (const std::optional<PaymentMethod> method = PaymentMethod::fromStored(invoice.paidMethodRaw()))
        base.paymentMethod = method->displayName();
    else if (invoice.usesDirectDebit())
        base.paymentMethod = text(QStringLiteral("expense.payment.directDebit"));
    base.reference = nonEmpty(invoiceReference(invoice, type));
    // On the payment basis this is the fallback order of dates; the rows made from events take the
    // event's date instead.
    base.sortDate = scope.basis == ReportDateBasis::document ? invoice.invoiceDate()
                                                              : base.paidDate.value_or(invoice.invoiceDate());

    const double standardRate = country.standardVATRate().rate;
    const std::optional<MarginScheme> margin
        = MarginScheme::forInvoice(invoice, standardRate, country == CompanyCountry::switzerland);
    QList<JournalRow> rows;

    if (scope.basis == ReportDateBasis::document) {
        struct Entry
        {
            double rate;
            double net;
            double tax;
        };
        QList<Entry> entries;
        const QList<PaymentAllocation::DueCategory> categories = PaymentAllocation::dueCategories(invoice);
        for (const PaymentAllocation::DueCategory& category : categories) {
            // The net is the difference of gross and tax. Categories that come to zero in both
            // after rounding make no row.
            const Entry entry { category.rate, cents(category.gross - category.tax), cents(category.tax) };
            if (entry.net != 0 || entry.tax != 0)
                entries.append(entry);
        }
        // If every category came to zero, the first is kept, so that the invoice still has a row.
        // Two categories of 0.00 at 19 % and 7 % give one row of 0.00 at the first one's rate.
        if (entries.isEmpty() && !categories.isEmpty())
            entries.append({ categories.first().rate, cents(categories.first().gross - categories.first().tax),
                cents(categories.first().tax) });
        // The margin scheme gives one row at the standard rate whatever the categories are. The
        // tax is taken out of the margin, not out of the price: with a rate of 0.19, a margin of
        // 119.00 holds 19.00 of tax, so a gross of 500.00 has a net of 481.00.
        if (margin) {
            JournalRow row = base;
            row.rate = standardRate;
            double gross = 0;
            for (const Entry& entry : std::as_const(entries))
                gross += entry.net + entry.tax;
            // Without categories the invoice's own gross after deductions stands in for their sum.
            row.gross = cents(entries.isEmpty() ? invoice.grossAfterDeductions() : gross);
            const double marginAmount = cents(margin->margin());
            row.tax = cents(marginAmount * standardRate / (1 + standardRate));
            row.net = cents(row.gross - row.tax);
            rows.append(row);
        } else if (!entries.isEmpty()) {
            for (const Entry& entry : std::as_const(entries)) {
                JournalRow row = base;
                row.rate = entry.rate;
                row.net = entry.net;
                row.tax = entry.tax;
                // Added up from the rounded parts, so that net and tax of the row give exactly its
                // gross.
                row.gross = cents(entry.net + entry.tax);
                rows.append(row);
            }
        } else {
            // No categories at all: one row without a rate from the invoice's totals, with the tax
            // as the remainder, so that the three amounts agree.
            JournalRow row = base;
            row.net = cents(InvoicePaymentRules::netAfterDeductions(invoice, country));
            row.gross = cents(invoice.grossAfterDeductions());
            row.tax = cents(row.gross - row.net);
            rows.append(row);
        }
        return rows;
    }

    // One payment can make several rows, one for each of its tax shares, all with the payment's
    // date as both paid date and sort date.
    for (const PaymentEvent& event : scope.paymentEvents(invoice)) {
        JournalRow paid = base;
        paid.paidDate = event.date;
        paid.sortDate = event.date;
        if (event.method)
            paid.paymentMethod = event.method->displayName();
        // The event supplies its own tax on the margin; the shares are not looked at.
        if (margin) {
            JournalRow row = paid;
            row.rate = standardRate;
            row.gross = cents(event.gross);
            row.tax = cents(event.marginTax(country));
            row.net = cents(row.gross - row.tax);
            rows.append(row);
            continue;
        }
        bool anyShare = false;
        for (const PaymentShare& share : event.shares) {
            // A share counts as empty only when gross and tax are both zero.
            if (share.gross == 0 && share.tax == 0)
                continue;
            anyShare = true;
            JournalRow row = paid;
            row.rate = share.rate;
            row.net = cents(share.gross - share.tax);
            row.tax = cents(share.tax);
            row.gross = cents(share.gross);
            rows.append(row);
        }
        // A payment without a usable share still has to appear in the journal, so its total goes
        // into one row without a rate.
        if (!anyShare) {
            JournalRow row = paid;
            row.gross = cents(event.gross);
            row.net = cents(event.netAmount(country));
            row.tax = cents(row.gross - row.net);
            rows.append(row);
        }
    }
    return rows;
}

// Makes one row per VAT line, or one from the totals when there are no lines, and then spreads the
// amount in the base currency over them.
QList<JournalRow> JournalRow::expenseRows(
    const Expense& expense, const AccountingScope& scope, const QString& currencyCode, std::optional<QString> file)
{
    // Credit notes reduce the costs, so each amount below is multiplied by this sign: a line of
    // 100.00 net and 19.00 VAT gives -100.00, -19.00 and -119.00. An unknown kind is treated as an
    // invoice and keeps the plus sign.
    const double sign = expense.documentKindRaw() == QLatin1String("creditNote") ? -1 : 1;
    const ExpenseDocumentKind kind = ExpenseDocumentKind::fromRawValue(expense.documentKindRaw()).value_or(ExpenseDocumentKind::invoice);
    const ExpenseTaxTreatment treatment
        = ExpenseTaxTreatment::fromRawValue(expense.taxTreatmentRaw()).value_or(ExpenseTaxTreatment::standard);

    JournalRow base;
    base.kind = Kind::expense;
    base.documentType = kind.localizedName();
    base.number = trimmedText(expense.internalNumber()).value_or(QString());
    base.supplierInvoiceNumber = trimmedText(expense.supplierInvoiceNumber());
    base.documentDate = expense.invoiceDate();
    if (expense.serviceDate()) {
        base.serviceStart = expense.serviceDate();
        base.serviceEnd = expense.serviceDate();
    } else {
        base.serviceStart = expense.servicePeriodStart();
        base.serviceEnd = expense.servicePeriodEnd();
    }
    base.receivedDate = expense.receivedDate();
    base.dueDate = expense.dueDate();
    // A paid date is shown only while the status says paid; one stored with another status is left
    // out.
    if (expense.paymentStatusRaw() == QLatin1String("paid"))
        base.paidDate = expense.paidDate();
    const QString state = ExpenseDisplay::paymentState(expense, scope.now).shortText();
    // An expense still to review keeps its payment state, wrapped into the text that marks it.
    base.status = expense.needsReview() ? LocalizedStrings::format(QStringLiteral("journal.status.toReview %@"), { state }) : state;
    base.partner = ExpenseDisplay::sellerDisplayName(expense);
    base.partnerVATID = trimmedText(expense.sellerVATID());
    // The VAT ID on the expense itself goes first; the supplier's record only fills a gap.
    if (!base.partnerVATID && expense.supplier())
        base.partnerVATID = trimmedText(expense.supplier()->vatID());
    if (const std::optional<QString> key = expense.categoryKey()) {
        const std::optional<ExpenseCategory> category = ExpenseCategory::fromRawValue(*key);
        // A key that is not among the known categories is written as it is stored, so the
        // information is not lost.
        base.category = category ? category->localizedName() : *key;
    }
    base.taxTreatment = treatment.localizedName();
    // Set to zero rather than left absent, so a line of another tax shows a zero amount and not an
    // empty cell.
    base.inputTax = 0.0;
    base.currency = expense.currencyCode().toUpper();
    if (const std::optional<QString> raw = expense.paymentMethodRaw()) {
        if (const std::optional<ExpensePaymentMethod> method = ExpensePaymentMethod::fromRawValue(*raw))
            base.paymentMethod = method->localizedName();
    }
    base.reference = trimmedText(expense.precedingInvoiceNumber());
    base.file = std::move(file);
    base.notes = trimmedText(expense.notes());
    base.sortDate = scope.reportDate(expense);

    // Decides the input tax of rows made from VAT lines. One reason is enough: an own receipt, a
    // treatment other than the standard one, small business status or a flat rate for input tax.
    // The row's tax still shows the VAT of the line.
    const bool noInputTax = kind == ExpenseDocumentKind::ownReceipt || treatment != ExpenseTaxTreatment::standard
        || expense.ownSmallBusiness() || expense.inputTaxFlatRate();
    QList<JournalRow> rows;
    const QList<ExpenseVATLine> lines = expense.vatLines();
    for (const ExpenseVATLine& line : lines) {
        JournalRow row = base;
        row.rate = line.rate;
        row.net = cents(sign * line.net);
        row.tax = cents(sign * line.vat);
        row.gross = cents(sign * (line.net + line.vat));
        // A line without a tax type counts as VAT. For another tax the treatment text names the
        // type, and the input tax stays at the zero of the base row.
        if (line.taxType && line.taxType->toUpper() != QLatin1String("VAT"))
            row.taxTreatment = LocalizedStrings::format(QStringLiteral("journal.otherTax %@"), { *line.taxType });
        else
            row.inputTax = noInputTax ? 0.0 : cents(sign * line.vat);
        rows.append(row);
    }
    // Without lines there is no rate to show, and the input tax comes from the expense's own
    // figure instead of the rule above.
    if (lines.isEmpty()) {
        JournalRow row = base;
        row.net = cents(sign * expense.netTotal());
        row.tax = cents(sign * expense.vatTotal());
        row.gross = cents(sign * expense.grossTotal());
        row.inputTax = cents(sign * expense.deductibleInputTax());
        rows.append(row);
    }

    // Filled only for an expense in a foreign currency with a known base amount. If its gross
    // total is zero, the base amount is shown only while the expense is to be reviewed and has no
    // VAT lines.
    const std::optional<double> baseGross = expense.grossInBaseCurrencyValue();
    if (expense.currencyCode().toUpper() != currencyCode.toUpper() && baseGross
        && (expense.grossTotal() != 0 || (expense.needsReview() && lines.isEmpty()))) {
        const double amount = cents(sign * *baseGross);
        QList<double> weights;
        for (const JournalRow& row : std::as_const(rows))
            weights.append(row.gross);
        // The rows' gross amounts are the weights: a base amount of 110.00 over rows of 75.00 and
        // 25.00 gives 82.50 and 27.50. Splitting the rounded total, rather than converting each
        // row, ties the shares to that total.
        const QList<double> shares = proportionalCentSplit(amount, weights);
        for (qsizetype i = 0; i < shares.size() && i < rows.size(); ++i)
            rows[i].grossInBaseCurrency = cents(shares[i]);
        // A single row takes the whole amount even when its gross of zero gives the split nothing
        // to weigh.
        if (rows.size() == 1 && (shares.isEmpty() || rows[0].gross == 0))
            rows[0].grossInBaseCurrency = amount;
    }
    return rows;
}

void JournalRow::order(QList<JournalRow>& rows)
{
    // Orders by date, then income before expenses, then number. The sort must be stable: the rows
    // of one document can agree in all three, and they keep the order of their tax rates that way.
    std::stable_sort(rows.begin(), rows.end(), [](const JournalRow& a, const JournalRow& b) {
        if (a.sortDate != b.sortDate)
            return a.sortDate < b.sortDate;
        if (a.kind != b.kind)
            return a.kind == Kind::income;
        return StringFolding::compare(a.number, b.number, SortDescriptor::Comparison::Localized) < 0;
    });
}

// Checks the scope again for each record, so it can be given unfiltered lists as well. The order
// is applied once at the end, over income and expenses together.
QList<JournalRow> JournalRow::rows(const QList<Invoice*>& invoices, const QList<Expense*>& expenses,
    const AccountingScope& scope, const QString& currencyCode, CompanyCountry country, const QHash<QString, QString>& files)
{
    QList<JournalRow> result;
    for (Invoice* invoice : invoices) {
        if (invoice && scope.includes(*invoice))
            result.append(invoiceRows(*invoice, scope, currencyCode, country));
    }
    for (Expense* expense : expenses) {
        if (!expense || !isLive(*expense) || !scope.includes(*expense))
            continue;
        // Same spelling as the keys that AccountingExporter::run() puts into `files`. An expense
        // without an entry gets an empty file cell.
        const QString key = expense->id().toString(QUuid::WithoutBraces).toUpper();
        const auto file = files.constFind(key);
        result.append(expenseRows(*expense, scope, currencyCode,
            file == files.cend() ? std::nullopt : std::optional<QString>(*file)));
    }
    order(result);
    return result;
}

QString JournalRow::decimalSeparator(const QString& currencyCode)
{
    // Swiss francs take the Swiss point, any other currency the German comma.
    const QLocale locale(currencyCode.toUpper() == QLatin1String("CHF") ? QStringLiteral("de_CH") : QStringLiteral("de_DE"));
    const QString separator = locale.decimalPoint();
    return separator.isEmpty() ? QStringLiteral(",") : separator;
}

QString JournalRow::rateText(double rate, const QString& decimalSeparator)
{
    // Turns the fraction into a percentage with at most two decimals, and rounding first removes
    // floating-point remainders: 0.19 gives "19.00" and then "19", 0.081 gives "8.10" and then
    // "8,1" with a comma.
    const double percent = std::round(rate * 100 * 100) / 100;
    QString value = QString::asprintf("%.2f", percent == 0 ? 0.0 : percent);
    // Stops at the point, so zeros of the whole number survive: "20.00" becomes "20." here and
    // "20" after the next step.
    while (value.endsWith(QLatin1Char('0')) && value.contains(QLatin1Char('.')))
        value.chop(1);
    if (value.endsWith(QLatin1Char('.')))
        value.chop(1);
    value.replace(QLatin1Char('.'), decimalSeparator);
    return value;
}

QString JournalRow::columnTitle(const QString& key, const QString& currencyCode)
{
    // The only title that carries a currency, because its amounts are in the base currency while
    // the other amounts are in the currency of their row.
    if (key == QLatin1String("grossInBaseCurrency"))
        return LocalizedStrings::format(QStringLiteral("journal.column.grossInBaseCurrency %@"), { currencyCode.toUpper() });
    return text(QStringLiteral("journal.column.") + key);
}

QByteArray JournalRow::csvData(
    const QList<JournalRow>& rows, const QString& currencyCode, const QString& decimalSeparator, const QTimeZone& zone)
{
    QStringList lines;
    QStringList header;
    for (const QString& key : columnKeys())
        header.append(CSVCell::escaped(columnTitle(key, currencyCode), false));
    // Semicolons separate the cells, so a decimal comma needs no quoting.
    lines.append(header.join(QLatin1Char(';')));
    // An absent amount gives an empty cell, which keeps it apart from a zero amount.
    const auto amount = [&](std::optional<double> value) { return value ? amountText(*value, decimalSeparator) : QString(); };
    for (const JournalRow& row : rows) {
        // Must match columnKeys() in number and order, 26 in both. Free text goes through cell()
        // for escaping; dates, amounts and rates are formatted here and are joined as they are.
        const QStringList cells {
            cell(text(row.kind == Kind::income ? QStringLiteral("journal.kind.income") : QStringLiteral("journal.kind.expense"))),
            cell(nonEmpty(row.documentType)),
            cell(nonEmpty(row.number)),
            cell(row.supplierInvoiceNumber),
            dayText(row.documentDate, zone),
            dayText(row.serviceStart, zone),
            dayText(row.serviceEnd, zone),
            dayText(row.receivedDate, zone),
            dayText(row.dueDate, zone),
            dayText(row.paidDate, zone),
            cell(nonEmpty(row.status)),
            cell(nonEmpty(row.partner)),
            cell(row.partnerVATID),
            cell(row.category),
            row.rate ? rateText(*row.rate, decimalSeparator) : QString(),
            cell(row.taxTreatment),
            amount(row.net),
            amount(row.tax),
            amount(row.gross),
            amount(row.inputTax),
            cell(nonEmpty(row.currency)),
            amount(row.grossInBaseCurrency),
            cell(row.paymentMethod),
            cell(row.reference),
            cell(row.file),
            cell(row.notes),
        };
        lines.append(cells.join(QLatin1Char(';')));
    }
    // The UTF-8 byte order mark, which lets spreadsheet programs recognise the encoding and show
    // umlauts correctly. toUtf8() does not add one itself.
    QByteArray data("\xEF\xBB\xBF");
    // Lines end in CR LF, the last one too.
    data += (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
    return data;
}
