// The income and expense journal the tax adviser receives with an export: one row per booking line
// of the period's invoices (per VAT rate, or per VAT share of each payment on the payment basis) and
// expenses (per VAT line), written as a semicolon-separated UTF-8 file with a byte order mark.
#pragma once

#include "reports/AccountingScope.h"

#include "store/Date.h"
#include "tax/CompanyCountry.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

class Expense;
class Invoice;

struct JournalRow
{
    enum class Kind : quint8 { income, expense };

    Kind kind = Kind::income;
    QString documentType;
    QString number;
    std::optional<QString> supplierInvoiceNumber;
    Date documentDate;
    std::optional<Date> serviceStart;
    std::optional<Date> serviceEnd;
    std::optional<Date> receivedDate;
    std::optional<Date> dueDate;
    std::optional<Date> paidDate;
    QString status;
    QString partner;
    std::optional<QString> partnerVATID;
    std::optional<QString> category;
    std::optional<double> rate;
    std::optional<QString> taxTreatment;
    double net = 0;
    double tax = 0;
    double gross = 0;
    std::optional<double> inputTax;
    QString currency;
    std::optional<double> grossInBaseCurrency;
    std::optional<QString> paymentMethod;
    std::optional<QString> reference;
    std::optional<QString> file;
    std::optional<QString> notes;
    // Orders the rows; not a column.
    Date sortDate;

    bool operator==(const JournalRow&) const = default;

    // The 26 column keys in file order ("kind", "documentType" … "notes").
    static const QStringList& columnKeys();

    // The rows of the period's invoices and expenses, ordered. `files` maps an expense's object id to
    // the path of its original inside the archive (key: the id in upper case without braces).
    static QList<JournalRow> rows(const QList<Invoice*>& invoices, const QList<Expense*>& expenses,
        const AccountingScope& scope, const QString& currencyCode, CompanyCountry country,
        const QHash<QString, QString>& files = {});
    static QList<JournalRow> invoiceRows(const Invoice& invoice, const AccountingScope& scope, const QString& currencyCode,
        CompanyCountry country);
    static QList<JournalRow> expenseRows(const Expense& expense, const AccountingScope& scope, const QString& currencyCode,
        std::optional<QString> file);
    // Earlier first; on one day income before expenses, then the number with digits by value
    // (R-9 before R-10); stable.
    static void order(QList<JournalRow>& rows);

    // The file: BOM, the header line and one line per row, each ended by CR LF. Dates are days of
    // the zone; numbers take the decimal separator.
    static QByteArray csvData(const QList<JournalRow>& rows, const QString& currencyCode, const QString& decimalSeparator,
        const QTimeZone& zone);
    // The separator of the company's locale: de_CH for francs, de_DE otherwise.
    static QString decimalSeparator(const QString& currencyCode);
    // 0.19 → "19", 0.077 → "7,7", 0 → "0".
    static QString rateText(double rate, const QString& decimalSeparator);
    static QString columnTitle(const QString& key, const QString& currencyCode);
    // The payment status text of an invoice as of now.
    static QString invoiceStatusText(const Invoice& invoice, const Date& now);
};
