// The answers given without a window: the revenue of a period, the open or overdue invoices, the
// invoice search and the archived PDF of an invoice. Each refuses while the app lock is switched on.
#pragma once

#include "company/scope/CompanyScope.h"
#include "payments/InvoicePaymentLedger.h"
#include "system_search/AppIntentFailure.h"
#include "system_search/IntentEntities.h"
#include "system_search/IntentParameters.h"
#include "tax/CompanyCountry.h"
#include "tax/Currency.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class Invoice;
class ObjectContext;
struct IntentEnvironment;

// ---- Candidates and the open-invoice summary ----------------------------------------------------
// The company's sent or overdue invoices outside the trash.
QList<Invoice*> openInvoices(const CompanyScope& scope, ObjectContext& context);
// Not drafts, not trashed, with payment information, or cancellations and credit notes.
QList<Invoice*> revenueInvoices(const CompanyScope& scope, ObjectContext& context);

struct OpenInvoicesSummary
{
    QList<Invoice*> invoices;
    // The payment ledger of each of the invoices, in their order.
    QList<InvoicePaymentLedger> ledgers;
    int overdueCount = 0;
    bool showsNet = false;
    double openSum = 0;
};

// Earlier due date first, then earlier invoice date.
bool openInvoiceOrder(const Invoice& a, const Invoice& b);
OpenInvoicesSummary openInvoicesSummary(const QList<Invoice*>& invoices, OpenInvoiceFilter filter, bool showsNet,
    CompanyCountry country, const Date& day);
QString openInvoicesDialog(const OpenInvoicesSummary& summary, OpenInvoiceFilter filter, Currency currency,
    const std::optional<QString>& companyName);
// "Name: text" when a name is given, else the text.
QString companyPrefixed(const QString& text, const std::optional<QString>& companyName);
// "März 2025" for a month, "2025" for a year, in the interface language.
QString revenuePeriodLabel(const Date& start, bool isMonth);

// ---- Answers ------------------------------------------------------------------------------------
struct RevenueAnswer
{
    // Rounded to cents; never minus zero.
    double amount = 0;
    QString currencyCode;
    QString dialog;
};

struct OpenInvoicesAnswer
{
    QList<InvoiceEntity> invoices;
    QString dialog;
};

struct InvoicePDFAnswer
{
    QByteArray data;
    QString fileName;
    QString contentType;
};

struct FindInvoicesRequest
{
    std::optional<QString> text;
    std::optional<InvoiceStatusFilter> status;
    std::optional<QUuid> clientID;
    int limit = 20;
};

IntentResult<RevenueAnswer> answerRevenue(const IntentEnvironment& environment, RevenuePeriod period);
IntentResult<OpenInvoicesAnswer> answerOpenInvoices(const IntentEnvironment& environment, OpenInvoiceFilter filter);
IntentResult<QList<InvoiceEntity>> answerFindInvoices(const IntentEnvironment& environment, const FindInvoicesRequest& request);
IntentResult<InvoicePDFAnswer> answerInvoicePDF(const IntentEnvironment& environment, const QUuid& invoiceID);
