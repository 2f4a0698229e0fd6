// The client detail's content.
#include "partners/ClientDetailModel.h"

#include "partners/ClientInvoiceFigures.h"
#include "payments/InvoiceAmountFigures.h"

#include "company/CompanyDirectory.h"
#include "format/DateFormatting.h"
#include "model/ClientContact.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/Quote.h"
#include "model/QuoteStatus.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "payments/InvoicePaymentRules.h"
#include "recurring/RecurrenceInterval.h"
#include "recurring/RecurringLineAmounts.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CompanyCountry.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"

#include <algorithm>

namespace {

using LocalizedStrings::text;

using DateFormatting::germanDate;

// Turns one client and its invoices, quotes and recurring templates into texts and rows for the
// detail screen. Nothing is cached: the accessors read the client when they are called, and the
// changed signal tells the screen to ask again. It is emitted when a context notification concerns
// the client or its documents. isGone guards the reads, so that after a deletion the accessors
// give empty or neutral answers instead of touching the client's data.
RowTint invoiceTint(DocumentStatus status)
{
    switch (status) {
    case DocumentStatus::draft: return RowTint::gray;
    case DocumentStatus::sent: return RowTint::blue;
    case DocumentStatus::paid: return RowTint::green;
    case DocumentStatus::overdue: return RowTint::red;
    case DocumentStatus::cancelled: return RowTint::orange;
    }
    return RowTint::gray;
}

// Shares its colours with invoiceTint, so an accepted quote looks like a paid invoice and a
// rejected one like an overdue invoice.
RowTint quoteTint(QuoteStatus status)
{
    switch (status) {
    case QuoteStatus::draft: return RowTint::gray;
    case QuoteStatus::sent: return RowTint::blue;
    case QuoteStatus::accepted: return RowTint::green;
    case QuoteStatus::rejected: return RowTint::red;
    case QuoteStatus::expired: return RowTint::orange;
    }
    return RowTint::gray;
}

} // namespace

ClientDetailModel::ClientDetailModel(Client& client, CompanyProfile* currentProfile, QObject* parent)
    : QObject(parent)
    , m_client(&client)
    , m_context(client.managedObjectContext())
    , m_currentProfile(currentProfile)
{
    // A client without a context has nothing to listen to, and isGone then stays true for the life
    // of the model.
    if (m_context)
        connect(m_context, &ObjectContext::objectsDidChange, this, &ClientDetailModel::contextChanged);
}

Client* ClientDetailModel::client() const
{
    return isGone() ? nullptr : m_client;
}

bool ClientDetailModel::isGone() const
{
    // The checks run from left to right, and the stored context comes first. A client that has
    // lost its own context counts as gone even if it is not marked as deleted.
    return !m_context || m_client->isDeleted() || !m_client->isValid() || !m_client->managedObjectContext();
}

// Searches the notification for the first object that concerns this client and stops there, so one
// notification leads to at most one changed signal however many documents it holds.
void ClientDetailModel::contextChanged(const ObjectChanges& changes)
{
    // Deleting the client is not a change of its documents; the screen must still learn of it.
    const bool clientDeleted = changes.deleted.contains(m_client);
    // Starting with the deletion flag lets the loops below be skipped when the client itself was
    // deleted.
    bool touched = clientDeleted;
    for (const QList<ManagedObject*>* list : { &changes.inserted, &changes.updated, &changes.refreshed }) {
        if (touched)
            break;
        for (const ManagedObject* object : *list) {
            if (object == m_client) {
                touched = true;
            } else if (const auto* invoice = dynamic_cast<const Invoice*>(object)) {
                // Plain assignment is enough here and in the branches below: the loop ends as soon
                // as touched is true, so a later object cannot reset it to false.
                touched = invoice->client() == m_client;
            } else if (const auto* quote = dynamic_cast<const Quote*>(object)) {
                touched = quote->client() == m_client;
            } else if (const auto* recurring = dynamic_cast<const RecurringInvoice*>(object)) {
                touched = recurring->client() == m_client;
            }
            if (touched)
                break;
        }
    }
    // A document or template deleted from the store no longer names its client.
    if (!touched) {
        // Since the owner can no longer be asked, a deleted invoice, quote or template of another
        // client counts too. That costs a needless refresh, whereas ignoring it could leave a
        // deleted document on the screen.
        touched = std::any_of(changes.deleted.cbegin(), changes.deleted.cend(), [](const ManagedObject* object) {
            return dynamic_cast<const Invoice*>(object) || dynamic_cast<const Quote*>(object)
                || dynamic_cast<const RecurringInvoice*>(object);
        });
    }
    if (touched)
        Q_EMIT changed();
}

QString ClientDetailModel::title() const
{
    return isGone() ? QString() : m_client->displayName();
}

bool ClientDetailModel::isCompany() const
{
    return !isGone() && m_client->isCompany();
}

QString ClientDetailModel::initials() const
{
    if (isGone())
        return {};
    // A missing name adds no letter: "anna" and "weber" give "AW", and a last name alone gives
    // "W".
    return (m_client->firstName().value_or(QString()).left(1) + m_client->lastName().value_or(QString()).left(1))
        .toUpper();
}

std::optional<QString> ClientDetailModel::customerNumber() const
{
    // A client that is gone, a missing number and an empty one all become the empty text first, so
    // the caller has only one absent case to handle.
    const QString number = isGone() ? QString() : m_client->customerNumber().value_or(QString());
    if (number.isEmpty())
        return std::nullopt;
    return number;
}

QString ClientDetailModel::kindText() const
{
    // A client that is gone reads as a private person, because isCompany is false for it.
    return text(isCompany() ? "Unternehmen" : "Privatperson");
}

int ClientDetailModel::invoiceCount() const
{
    return isGone() ? 0 : int(m_client->activeInvoices().size());
}

int ClientDetailModel::quoteCount() const
{
    return isGone() ? 0 : int(m_client->activeQuotes().size());
}

std::optional<QString> ClientDetailModel::totalText() const
{
    if (isGone())
        return std::nullopt;
    const ClientInvoiceFigures figures = ClientInvoiceFigures::of(*m_client);
    // Both values must be zero to hide the line. Invoices that add up to 0 still show an amount,
    // and so does a total other than 0 with a count of 0.
    if (figures.count == 0 && figures.total == 0)
        return std::nullopt;
    return CurrencyStore::format(figures.total);
}

CompanyProfile* ClientDetailModel::companyProfile() const
{
    if (isGone())
        return nullptr;
    // The context can be dereferenced because isGone has already ruled out a null one.
    return CompanyDirectory::profile(*m_client, m_currentProfile, *m_context);
}

QString ClientDetailModel::homeCountry() const
{
    // The client's own company decides what is abroad, not the company the window shows: a client
    // opened from another company's route would otherwise get a wrong country line.
    const CompanyProfile* profile = companyProfile();
    // The stored code is trimmed and raised to upper case before the exact lookup, so " ch " is
    // looked up as "CH". No profile or an unrecognised code ends at "DE" below.
    const std::optional<CompanyCountry> country
        = CompanyCountry::fromRawValue(profile ? profile->country().trimmed().toUpper() : QString());
    return country ? country->rawValue() : QStringLiteral("DE");
}

QString ClientDetailModel::addressText() const
{
    if (isGone())
        return {};
    const std::optional<QString> code = m_client->languageCode();
    // A missing code and one that names no document language both pass on no language, which
    // leaves the choice to addressLines.
    const std::optional<DocumentLanguage> language
        = code ? DocumentLanguage::fromRawValue(*code) : std::optional<DocumentLanguage>();
    return m_client->addressLines(homeCountry(), language);
}

QList<ClientDetailModel::InfoRow> ClientDetailModel::contactRows() const
{
    QList<InfoRow> rows;
    if (isGone())
        return rows;
    // An empty text counts as no entry, here and for the phone. hasNoContactData and the divider
    // in contacts rely on this, as both only ask whether there are rows.
    if (const QString email = m_client->email().value_or(QString()); !email.isEmpty())
        rows.append({ text("E-Mail"), email });
    if (const QString phone = m_client->phone().value_or(QString()); !phone.isEmpty())
        rows.append({ text("Telefon"), phone });
    return rows;
}

bool ClientDetailModel::hasNoContactData() const
{
    return contactRows().isEmpty() && contacts().isEmpty();
}

QList<ClientDetailModel::ContactEntry> ClientDetailModel::contacts() const
{
    QList<ContactEntry> entries;
    if (isGone())
        return entries;
    // Decides whether the first further contact needs a divider, which it does only if the
    // client's own rows stand above it.
    const bool ownRows = !contactRows().isEmpty();
    for (const ClientContact& contact : ClientContact::decodeList(m_client->additionalContactsData())) {
        ContactEntry entry;
        entry.hasName = !contact.name.isEmpty();
        // The substitute label fills the name, while hasName stays false so that the screen can
        // still tell it from a real name.
        entry.name = entry.hasName ? contact.name : text("Weiterer Kontakt");
        if (!contact.email.isEmpty())
            entry.rows.append({ text("E-Mail"), contact.email });
        if (!contact.phone.isEmpty())
            entry.rows.append({ text("Telefon"), contact.phone });
        // Whether documents are mailed only means something with an address, so a contact that has
        // just a phone number gets no note and keeps the default flag.
        if (!contact.email.isEmpty()) {
            entry.receivesDocuments = contact.receivesDocuments;
            entry.mailNote = text(contact.receivesDocuments ? "Bekommt Belege per Mail" : "Bekommt keine Belege per Mail");
        }
        // This has to be worked out before the entry is appended, or the list would never be empty
        // here. With two contacts and no rows of the client's own, the first gets no divider and
        // the second does; with such rows both get one.
        entry.dividerAbove = ownRows || !entries.isEmpty();
        entries.append(entry);
    }
    return entries;
}

QList<ClientDetailModel::InfoRow> ClientDetailModel::taxRows() const
{
    QList<InfoRow> rows;
    if (isGone())
        return rows;
    // Shown as stored: a VAT ID of blanks is still a VAT ID here.
    if (const QString vatID = m_client->vatID().value_or(QString()); !vatID.isEmpty())
        rows.append({ CompanyCountry::fromStored(homeCountry()).vatIDLabel(), vatID, true });
    const CompanyProfile* profile = companyProfile();
    // Without a default tax mode the row is left out altogether instead of showing a substitute.
    if (const std::optional<TaxModeChoice> choice = m_client->defaultTaxModeChoice(profile)) {
        // The mode's name depends on the company's country, and Germany stands in when there is no
        // profile or its code is not recognised.
        const CompanyCountry country = CompanyCountry::fromRawValue(profile ? profile->country().toUpper() : QString())
                                           .value_or(CompanyCountry(CompanyCountry::germany));
        rows.append({ text("Besteuerung"), choice->displayName(country), false });
    }
    return rows;
}

std::optional<QString> ClientDetailModel::paymentTermText() const
{
    if (isGone())
        return std::nullopt;
    const std::optional<qint32> days = m_client->defaultPaymentTermDaysValue();
    if (!days)
        return std::nullopt;
    // Only the display is limited: a stored 400 shows as 365 days and -5 as 0 days. A stored 0 is
    // a real term and is shown, while an absent value has returned above.
    return LocalizedStrings::plural(QStringLiteral("%lld Tage"), std::clamp(*days, 0, 365));
}

QString ClientDetailModel::invoicesTitle() const
{
    // Counts the full list of active invoices, so the number can be higher than the number of rows
    // that invoiceRows returns.
    return LocalizedStrings::plural(QStringLiteral("Rechnungen (%lld)"), double(invoiceCount()));
}

QString ClientDetailModel::quotesTitle() const
{
    return LocalizedStrings::plural(QStringLiteral("Angebote (%lld)"), double(quoteCount()));
}

ClientDetailModel::DocumentRow ClientDetailModel::rowFor(Invoice& invoice)
{
    // Name and tint are both taken from this one effective status, so they cannot contradict each
    // other even where it differs from the stored one.
    const DocumentStatus status = InvoicePaymentRules::effectiveStatus(invoice);
    DocumentRow row;
    row.invoice = &invoice;
    row.number = invoice.displayNumber();
    row.status = status.displayName();
    row.tint = invoiceTint(status);
    // Shows the amount due, whereas a quote row shows the gross total.
    row.amount = CurrencyStore::format(InvoiceAmountFigures::of(invoice).amountDue);
    row.date = germanDate(invoice.invoiceDate());
    return row;
}

ClientDetailModel::DocumentRow ClientDetailModel::rowFor(Quote& quote)
{
    // The stored status; a validity that has run out is not looked at here.
    const QuoteStatus status = QuoteStatus::fromRawValue(quote.statusRaw()).value_or(QuoteStatus(QuoteStatus::draft));
    // A quote row sets no date, unlike an invoice row.
    DocumentRow row;
    row.quote = &quote;
    row.number = quote.displayNumber();
    row.status = status.label();
    row.tint = quoteTint(status);
    row.amount = CurrencyStore::format(quote.grossTotal());
    return row;
}

QList<ClientDetailModel::DocumentRow> ClientDetailModel::invoiceRows() const
{
    QList<DocumentRow> rows;
    if (isGone())
        return rows;
    // mid gives the whole list when it is shorter than the limit, so no length check is needed.
    // The rows are the first ones in the order that activeInvoices delivers.
    for (Invoice* invoice : m_client->activeInvoices().mid(0, listedInvoices))
        rows.append(rowFor(*invoice));
    return rows;
}

QList<ClientDetailModel::DocumentRow> ClientDetailModel::quoteRows() const
{
    QList<DocumentRow> rows;
    if (isGone())
        return rows;
    for (Quote* quote : m_client->activeQuotes().mid(0, listedQuotes))
        rows.append(rowFor(*quote));
    return rows;
}

ClientDetailModel::TemplateRow ClientDetailModel::rowFor(RecurringInvoice& recurring)
{
    TemplateRow row;
    row.recurring = &recurring;
    row.name = recurring.name();
    row.isActive = RecurringTemplateOrder::effectiveIsActive(recurring);
    row.amount = CurrencyStore::format(Money::roundedToCents(RecurringLineAmounts::grossPerInterval(recurring)));
    row.schedule = RecurrenceInterval::of(recurring).title();
    // An inactive template creates nothing next, so its schedule is the interval title alone.
    if (row.isActive) {
        // The stored next date goes through creationDate first, so the date shown is the one that
        // rule yields and may differ from the stored value.
        const Date next = RecurringTemplateOrder::creationDate(recurring, recurring.nextGenerationDate());
        row.schedule += QStringLiteral(" \u00B7 ") + text("Nächste") + QStringLiteral(": ") + germanDate(next);
    }
    return row;
}

QList<ClientDetailModel::TemplateRow> ClientDetailModel::templateRows() const
{
    QList<TemplateRow> rows;
    if (isGone())
        return rows;
    // There is no limit here as there is for invoices and quotes, so the number in templatesTitle
    // matches the rows.
    for (RecurringInvoice* recurring : m_client->existingRecurringInvoices())
        rows.append(rowFor(*recurring));
    return rows;
}

QString ClientDetailModel::templatesTitle() const
{
    const qsizetype count = isGone() ? 0 : m_client->existingRecurringInvoices().size();
    return LocalizedStrings::plural(QStringLiteral("Wiederkehrende Rechnungen (%lld)"), double(count));
}

bool ClientDetailModel::showsNoDocuments() const
{
    // Looks at the same three lists that fill the rows. A client that is gone answers false, so
    // the hint about missing documents does not appear for a deleted client.
    return !isGone() && m_client->activeInvoices().isEmpty() && m_client->activeQuotes().isEmpty()
        && m_client->existingRecurringInvoices().isEmpty();
}
