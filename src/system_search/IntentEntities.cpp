/*
 * Turns invoice and client records into value snapshots with ready-made texts for title, subtitle
 * and status. A lookup of company profiles is built once and passed to each entity, which takes
 * its currency and company name from it. The invoice constructor gets its texts from
 * invoiceEntityTexts, which reads payments only while the invoice awaits payment and can reuse a
 * ledger the caller already holds. Subtitles are joined from parts, and empty parts drop out.
 */
#include "system_search/IntentEntities.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "numbering/vocabulary/DocumentType.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/InvoicePaymentRules.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "tax/TextTrimming.h"

#include <algorithm>

namespace {

const QString separator = QStringLiteral(" \u00B7 ");

// Empty parts are left out before joining, so "A", "" and "B" give "A · B" without a doubled
// separator.
QString joinedParts(const QStringList& parts)
{
    QStringList kept;
    for (const QString& part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(separator);
}

} // namespace

std::optional<QString> shownCompanyName(const CompanyScope& scope, const EntityCompanyLookup& lookup)
{
    if (!lookup.showsCompanyName)
        return std::nullopt;
    return companyDisplayName(scope, lookup.profiles);
}

EntityCompanyLookup entityCompanyLookup(ObjectContext& context)
{
    // Reads the active companies and so belongs on the main thread; other threads use the overload
    // below with the choice already made.
    return entityCompanyLookup(context, ActiveCompany::shared().companies().size() > 1);
}

EntityCompanyLookup entityCompanyLookup(ObjectContext& context, bool showsCompanyName)
{
    EntityCompanyLookup lookup;
    // Profiles are collected even when names are not shown, because the currency and the
    // companyName field need them too. The hash holds plain pointers to this context's objects and
    // does not own them.
    for (CompanyProfile* profile : CompanyDirectory::allCompanies(context))
        lookup.profiles.insert(CompanyDirectory::scope(*profile), profile);
    lookup.showsCompanyName = showsCompanyName;
    return lookup;
}

Currency companyCurrency(const CompanyScope& scope, const QHash<CompanyScope, CompanyProfile*>& profiles)
{
    const auto found = profiles.constFind(scope);
    // A scope without an entry and an entry holding null are treated alike.
    if (found == profiles.cend() || !*found)
        return CurrencyStore::current();
    return (*found)->country().toUpper() == QLatin1String("CH") ? Currency::chf : Currency::eur;
}

QString companyDisplayName(const CompanyScope& scope, const QHash<CompanyScope, CompanyProfile*>& profiles)
{
    const auto found = profiles.constFind(scope);
    if (found != profiles.cend() && *found) {
        const QString name = (*found)->displayName().trimmed();
        if (!name.isEmpty())
            return name;
    }
    return LocalizedStrings::text(QStringLiteral("company.unnamed"));
}

QString invoiceClientName(const Invoice& invoice)
{
    return invoiceClientName(invoice.clientNameSnapshot(), invoice.isIssued(), invoice.client());
}

// An issued invoice keeps the name it was issued with, even if the client is renamed later. A
// draft follows the linked client, and the snapshot serves it only when no client is linked.
QString invoiceClientName(const QString& snapshot, bool issued, const Client* client)
{
    const QString trimmed = snapshot.trimmed();
    if (issued && !trimmed.isEmpty())
        return trimmed;
    if (client)
        return client->displayName();
    return trimmed;
}

DocumentStatus invoiceDisplayStatus(const Invoice& invoice, const Date& now)
{
    const DocumentStatus status = InvoicePaymentRules::effectiveStatus(invoice);
    // Only a sent invoice is raised to overdue. Any other effective status, such as paid, is
    // returned unchanged even after the due date.
    if (status == DocumentStatus::sent && invoice.isOverdue(now))
        return DocumentStatus::overdue;
    return status;
}

InvoiceEntityTexts invoiceEntityTexts(const Invoice& invoice, Currency currency,
    const std::optional<QString>& companyName, const Date& now, const InvoicePaymentLedger* known)
{
    InvoiceEntityTexts texts;
    const QString typeName = DocumentType::fromStored(invoice.documentTypeRaw()).displayName();
    const QString customNumber = invoice.customInvoiceNumber().value_or(QString()).trimmed();
    // A draft shows a number only if one was entered by hand; otherwise the title is the type with
    // the draft mark, such as "Rechnung (Entwurf)".
    if (!invoice.isIssued() && customNumber.isEmpty())
        texts.title = LocalizedStrings::format(QStringLiteral("%@ (Entwurf)"), { typeName });
    else
        texts.title = typeName + QLatin1Char(' ') + invoice.displayNumber();
    texts.clientName = invoiceClientName(invoice);

    const DocumentStatus shown = invoiceDisplayStatus(invoice, now);
    QString remainder;
    // The payments count only for an invoice awaiting payment: the others' are not read.
    const bool awaiting = invoice.isAwaitingPayment();
    // A ledger is built only when the invoice awaits payment and the caller gave none. The
    // optional owns it, and the pointer below may point into it, so it has to live to the end of
    // the function.
    const std::optional<InvoicePaymentLedger> built = known || !awaiting
        ? std::nullopt
        : std::optional(InvoicePaymentLedger(invoice, EInvoiceAmounts::forInvoice(invoice)));
    const InvoicePaymentLedger* ledger = !awaiting ? nullptr : known ? known : &*built;
    const double paid = ledger ? InvoicePaymentLedger::total(ledger->entries) : 0;
    // Payments of less than one cent in total count as none, so the plain status name is shown.
    if (!ledger || ledger->isSettled() || Money::wholeCents(paid) < 1) {
        texts.statusText = shown.displayName();
    } else {
        texts.statusText = LocalizedStrings::text(shown == DocumentStatus::overdue
                ? QStringLiteral("Überfällig, teilweise bezahlt")
                : QStringLiteral("Teilweise bezahlt"));
        // With 119.00 due and 19.00 paid, the remainder shown is 100.00. It is zero when the
        // ledger requests no payment, and never negative.
        const double open = ledger->requestsPayment ? std::max(0.0, Money::roundedToCents(ledger->amountDue - paid)) : 0.0;
        remainder = LocalizedStrings::format(QStringLiteral("Restbetrag: %@"), { CurrencyStore::format(open, currency) });
    }
    // The amount is the invoice's full gross total, also when part of it is paid; the open part
    // appears only in the remainder.
    texts.subtitle = joinedParts({ texts.clientName, CurrencyStore::format(invoice.grossTotal(), currency),
        texts.statusText, remainder, companyName.value_or(QString()) });
    return texts;
}

QString clientEntitySubtitle(const Client& client, const std::optional<QString>& companyName)
{
    QString number;
    if (const std::optional<QString> stored = client.customerNumber()) {
        // The number is trimmed before the test, so one made only of spaces gives no label at all.
        const QString trimmed = TextTrimming::trimmedSpacesAndTabs(*stored).toString();
        if (!trimmed.isEmpty())
            number = LocalizedStrings::format(QStringLiteral("Kunde %@"), { trimmed });
    }
    return joinedParts({ number, TextTrimming::trimmedSpacesAndTabs(client.city()).toString(), companyName.value_or(QString()) });
}

// The scope is set in the initializer list because the body needs it for the currency and the
// company name.
InvoiceEntity::InvoiceEntity(
    const Invoice& invoice, const EntityCompanyLookup& lookup, const Date& now, const InvoicePaymentLedger* ledger)
    : id(invoice.id())
    , scope(CompanyScope::fromCompanyID(invoice.companyID()))
    , isDraft(!invoice.isIssued())
{
    const Currency currency = companyCurrency(scope, lookup.profiles);
    const InvoiceEntityTexts texts = invoiceEntityTexts(invoice, currency, shownCompanyName(scope, lookup), now, ledger);
    title = texts.title;
    subtitle = texts.subtitle;
    // The number stays empty for a draft without a custom number, so that no display number is
    // passed off as assigned.
    if (!isDraft || !invoice.customInvoiceNumber().value_or(QString()).isEmpty())
        number = invoice.displayNumber();
    clientName = texts.clientName;
    status = texts.statusText;
    amount = invoice.grossTotal();
    currencyCode = currency == Currency::chf ? QStringLiteral("CHF") : QStringLiteral("EUR");
    date = invoice.invoiceDate();
    dueDate = invoice.dueDate();
    // Set even with a single company, unlike the name in the subtitle, which depends on
    // showsCompanyName.
    companyName = companyDisplayName(scope, lookup.profiles);
}

QString InvoiceEntity::typeDisplayName()
{
    // Looked up on the first call and kept for the life of the process.
    static const QString name = LocalizedStrings::text(QStringLiteral("Rechnung"));
    return name;
}

// Members are initialized in the order of their declaration, and the subtitle reads scope. In the
// struct, scope must therefore stay declared before subtitle and companyName.
ClientEntity::ClientEntity(const Client& client, const EntityCompanyLookup& lookup)
    : id(client.id())
    , scope(CompanyScope::fromCompanyID(client.companyID()))
    , subtitle(clientEntitySubtitle(client, shownCompanyName(scope, lookup)))
    , name(client.displayName())
    , customerNumber(client.customerNumber().value_or(QString()))
    , city(client.city())
    , companyName(companyDisplayName(scope, lookup.profiles))
{ }

QString ClientEntity::typeDisplayName()
{
    static const QString name = LocalizedStrings::text(QStringLiteral("Kunde"));
    return name;
}
