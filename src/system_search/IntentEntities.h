// Invoices and clients as the desktop and scripts see them: value snapshots of one record each, with
// the record's identifier, its company and the texts worked out when the value was made.
#pragma once

#include "company/scope/CompanyScope.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "store/Date.h"
#include "tax/Currency.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <optional>

class Client;
class CompanyProfile;
class Invoice;
class InvoicePaymentLedger;
class ObjectContext;

// What every builder of entities receives, made once per request.
struct EntityCompanyLookup
{
    // More than one company is in use (not archived).
    bool showsCompanyName = false;
    QHash<CompanyScope, CompanyProfile*> profiles;
};

EntityCompanyLookup entityCompanyLookup(ObjectContext& context);
// The same with the company-name choice made elsewhere, for a context on a thread of its own (the
// active companies belong to the main thread).
EntityCompanyLookup entityCompanyLookup(ObjectContext& context, bool showsCompanyName);
// CHF for a Swiss company; the active company's currency when the scope has no profile.
Currency companyCurrency(const CompanyScope& scope, const QHash<CompanyScope, CompanyProfile*>& profiles);
// The profile's display name, trimmed; "company.unnamed" when it is empty or missing.
QString companyDisplayName(const CompanyScope& scope, const QHash<CompanyScope, CompanyProfile*>& profiles);
// The company's name where records of several companies show it, else nothing.
std::optional<QString> shownCompanyName(const CompanyScope& scope, const EntityCompanyLookup& lookup);
// The snapshot of an issued invoice, else the linked client's name, else the snapshot.
QString invoiceClientName(const Invoice& invoice);
// The same from the stored snapshot, whether the invoice is issued, and its client (if any).
QString invoiceClientName(const QString& snapshot, bool issued, const Client* client);
// The effective status, overdue for a sent invoice past its due date today.
DocumentStatus invoiceDisplayStatus(const Invoice& invoice, const Date& now = Date::now());

struct InvoiceEntityTexts
{
    QString title;
    QString subtitle;
    QString clientName;
    QString statusText;
};
// With the invoice's payment ledger when the caller has it already.
InvoiceEntityTexts invoiceEntityTexts(const Invoice& invoice, Currency currency,
    const std::optional<QString>& companyName, const Date& now = Date::now(),
    const InvoicePaymentLedger* ledger = nullptr);
QString clientEntitySubtitle(const Client& client, const std::optional<QString>& companyName);

struct InvoiceEntity
{
    InvoiceEntity(const Invoice& invoice, const EntityCompanyLookup& lookup, const Date& now = Date::now(),
        const InvoicePaymentLedger* ledger = nullptr);

    QUuid id;
    CompanyScope scope;
    bool isDraft = false;
    QString title;
    QString subtitle;
    QString number;
    QString clientName;
    double amount = 0;
    // "EUR" or "CHF".
    QString currencyCode;
    Date date;
    Date dueDate;
    QString status;
    QString companyName;

    static QString typeDisplayName();
};

struct ClientEntity
{
    ClientEntity(const Client& client, const EntityCompanyLookup& lookup);

    QUuid id;
    CompanyScope scope;
    QString subtitle;
    QString name;
    QString customerNumber;
    QString city;
    QString companyName;

    static QString typeDisplayName();
};
