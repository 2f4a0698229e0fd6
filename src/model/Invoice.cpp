// The entity Invoice.
#include "model/Invoice.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/CountryLines.h"
#include "model/DocumentArchive.h"
#include "model/DocumentLine.h"
#include "model/DuplicateNumbers.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "model/Quote.h"
#include "model/QuoteLineItem.h"
#include "model/RecurringInvoice.h"
#include "model/RecurringTemplateOrder.h"
#include "model/Reminder.h"
#include "model/StaleDocumentChecks.h"

#include "format/CleanedXMLText.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/PropertyList.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/FlatRateScheme.h"
#include "tax/FrenchRules.h"
#include "tax/TaxModeRules.h"
#include "tax/TextTrimming.h"

#include <QDateTime>

#include <algorithm>

// Answers what an invoice stands for and what may be done with it, derived from its stored columns
// rather than kept as state of its own. Statuses, types and tax modes are stored as raw text and
// decoded on each read, so a text that cannot be decoded has a defined fallback here. Snapshots of
// the client hold what the document says, while the live client fills in where no snapshot is
// used. Dates, deposit deductions and line items feed the totals, the texts and the tax and
// reminder rules, whose decisions sit in helper classes that get their input from here. Most
// setters only write the column; moveInvoiceDate, applyDirectDebit and releaseQuoteLinks change
// several values that must stay in step.
#define TW_CLASS Invoice
TALLWICK_DEFINE_ENTITY(Invoice, TALLWICK_INVOICE_PROPERTIES,
    .index({ QStringLiteral("companyID"), QStringLiteral("invoiceDate") }).index({ QStringLiteral("invoiceNumber") })
    .index({QStringLiteral("companyID"), QStringLiteral("trashedAt IS NOT NULL")})
    .index({ QStringLiteral("numberNeedsConfirmation") })
    .index({ QStringLiteral("deliveryNotesNeedConfirmation") })
    // The cancellations and credit notes of an original are looked up for every refund.
    .index({ QStringLiteral("originalInvoiceID") })
    // The dashboard reads the invoices paid since the start of its periods, and those still owed,
    // without reading every invoice of a long history.
    .index({ QStringLiteral("companyID"), QStringLiteral("paidDate") })
    .index({ QStringLiteral("companyID"), QStringLiteral("statusRaw") })
    // The dashboard finds the few documents of cancelled cases and the recurring occurrences by
    // these, rather than go through every invoice.
    .index({ QStringLiteral("companyID"), QStringLiteral("documentTypeRaw") })
    .index({ QStringLiteral("companyID"), QStringLiteral("cancelledByInvoiceID IS NOT NULL") })
    .index({ QStringLiteral("companyID"), QStringLiteral("recurringInvoice IS NOT NULL") })
    .recordName(QStringLiteral("Die Rechnung"))
    .dateOnly({QStringLiteral("invoiceDate"), QStringLiteral("dueDate"), QStringLiteral("deliveryDate"),
               QStringLiteral("servicePeriodStart"), QStringLiteral("servicePeriodEnd"),
               QStringLiteral("paidDate"), QStringLiteral("directDebitReturnDate"),
               QStringLiteral("originalInvoiceDateSnapshot")}))
#undef TW_CLASS

namespace {

// Takes the type as stored, so an unreadable type subtracts nothing; the fallback to a standard
// invoice has the same effect, as that type is not in the list either.
bool isSubtractingType(std::optional<DocumentType> type)
{
    return type == DocumentType::cancellation || type == DocumentType::finalInvoice || type == DocumentType::correction;
}

// None when the stored text is no known status. Callers must decide what that means: here such an
// invoice counts neither as issued nor as awaiting payment.
std::optional<DocumentStatus> readStatus(const Invoice& invoice)
{
    return DocumentStatus::fromRawValue(invoice.statusRaw());
}

// An unreadable status matches no list, not even one that contains draft.
bool statusIsOneOf(const Invoice& invoice, std::initializer_list<DocumentStatus::Value> statuses)
{
    const std::optional<DocumentStatus> status = readStatus(invoice);
    return status && std::find(statuses.begin(), statuses.end(), DocumentStatus::Value(*status)) != statuses.end();
}

// Text without characters XML does not allow, line breaks as blanks, trimmed of blanks and tabs.
QString cleanedAddressLine(const QString& line)
{
    // The order matters: the line breaks become blanks before the trim, so that a break at either
    // end disappears with the blanks. "\nHof 2\r" gives "Hof 2", while a break inside the line
    // leaves one blank in its place.
    QString text = cleanedXMLText(line);
    for (QChar& c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85) || c == QChar(0x2028)
            || c == QChar(0x2029))
            c = u' ';
    }
    return TextTrimming::trimmedSpacesAndTabs(text).toString();
}

QStringList cleanedLines(const QStringList& lines)
{
    QStringList result;
    for (const QString& line : lines) {
        const QString cleaned = cleanedAddressLine(line);
        // A line that held nothing but blanks or disallowed characters is dropped, so that joined
        // lines get no empty part and the comparison of names with address lines is not shifted by
        // one.
        if (!cleaned.isEmpty())
            result.append(cleaned);
    }
    return result;
}

// The buyer's country as the e-invoices name it: the archived client's of an issued invoice,
// else the live client's ISO code (or its country as entered); none without either.
std::optional<QString> clientOutputCountry(const Invoice& invoice)
{
    const Client* live = invoice.client();
    // Evaluated only where the archive gives no country. None means there is no client at all,
    // which callers can tell from a client whose country is empty.
    auto liveCountry = [live]() { return live ? std::optional<QString>(live->outputCountry()) : std::nullopt; };
    const std::optional<QByteArray> archive = invoice.documentArchiveData();
    // A draft is never read from an archive, even if one is stored, because its client may still
    // change. Data that is not recognised as an archive is passed over as well.
    if (invoice.isIssued() && archive && DocumentArchive::isArchive(*archive)) {
        const PropertyList::Node root = PropertyList::fromBinary(*archive);
        plist_t archived = root ? plist_dict_get_item(root.get(), "client") : nullptr;
        if (PropertyList::isDictionary(archived)) {
            if (const std::optional<QString> country
                = PropertyList::string(plist_dict_get_item(archived, "outputCountry")))
                return *country;
            // The archive names a client but no country: the live client's country stands in, and
            // without a live client the result is an empty text rather than none.
            return liveCountry().value_or(QString());
        }
    }
    return liveCountry();
}

// Makes a missing reference and one of blanks alone the same thing, so that callers need to test
// only for none.
std::optional<QString> trimmedReference(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
}

} // namespace

// Gives a new draft a value for its number, status, dates, terms and totals before any form
// touches it. The due date of 14 days from now and the payment term of 14 days belong together:
// whoever changes one default must change the other.
void Invoice::awakeFromInsert()
{
    setInvoiceNumber(QString());
    setStatusRaw(DocumentStatus(DocumentStatus::draft).rawValue());
    setInvoiceDate(Date::now());
    setDueDate(Date::fromDateTime(QDateTime::currentDateTime().addDays(14)));
    setClientNameSnapshot(QString());
    setClientAddressSnapshot(QString());
    setTaxModeRaw(QStringLiteral("regular"));
    setPricesIncludeVat(false);
    // A version above 0 is what usesGrossPricing asks for, so a new invoice can be switched to
    // gross prices without further preparation.
    setAmountsVersion(1);
    setDiscountValue(0);
    setDiscountIsPercentage(false);
    setUsesDirectDebit(false);
    setDirectDebitReturned(false);
    setSkontoPercent(0);
    setSkontoDays(0);
    setSkonto2Percent(0);
    setSkonto2Days(0);
    setNetTotal(0);
    setVatTotal(0);
    setGrossTotal(0);
    setPaymentTermDays(14);
    setDocumentTypeRaw(DocumentType(DocumentType::standard).rawValue());
    setNumberNeedsConfirmation(false);
    setCreatedAt(Date::now());
    setUpdatedAt(Date::now());
}

std::optional<Error> Invoice::validateForUpdate() const
{
    return InvoiceAttachmentList::rejectChangeOnIssuedInvoice(*this);
}

// ---- Lines, reminders and raw values ------------------------------------------------------------

QList<InvoiceLineItem*> Invoice::sortedLineItems() const
{
    return DocumentLine::sortedByPosition(lineItems());
}

QList<Reminder*> Invoice::sortedReminders() const
{
    // Sorts a copy by date and then by level, so that two reminders of the same date still come in
    // the order of escalation. reminderRulesInput hands them on in this order.
    QList<Reminder*> list = reminders();
    std::stable_sort(list.begin(), list.end(), [](const Reminder* a, const Reminder* b) {
        if (a->reminderDate() != b->reminderDate())
            return a->reminderDate() < b->reminderDate();
        return a->level() < b->level();
    });
    return list;
}

// Rows marked as deleted can still hang on the relationship until the deletion is carried through;
// they are left out so that a removed payment is no longer counted.
QList<InvoicePayment*> Invoice::paymentRows() const
{
    QList<InvoicePayment*> rows;
    for (InvoicePayment* row : payments()) {
        if (!row->isDeleted())
            rows.append(row);
    }
    return rows;
}

std::optional<DocumentType> Invoice::storedDocumentType() const
{
    // Read for nearly every invoice of every list and figure: the stored text is compared in place.
    return DocumentType::firstMatching(
        [this](QStringView raw) { return primitiveTextEquals(int(Prop::documentTypeRaw), raw); });
}

// Unreadable or missing text counts as a standard invoice. Code that must tell "standard" from
// "unknown" has to use storedDocumentType instead.
DocumentType Invoice::documentType() const
{
    return storedDocumentType().value_or(DocumentType(DocumentType::standard));
}

void Invoice::setDocumentType(DocumentType type)
{
    setDocumentTypeRaw(type.rawValue());
}

void Invoice::setTaxMode(TaxMode mode)
{
    setTaxModeRaw(mode.rawValue());
}

// Decodes the stored text, which holds either a listed reason or a text of the user's own;
// exemptionNoteText tells the two apart.
std::optional<VATExemption> Invoice::vatExemption() const
{
    return VATExemption::fromStoredValue(vatExemptionRaw());
}

void Invoice::setVatExemption(const std::optional<VATExemption>& exemption)
{
    setVatExemptionRaw(exemption ? std::optional<QString>(exemption->storedValue()) : std::nullopt);
}

void Invoice::setPaidMethod(std::optional<PaymentMethod> method)
{
    setPaidMethodRaw(method ? std::optional<QString>(method->rawValue()) : std::nullopt);
}

std::optional<DocumentLanguage> Invoice::documentLanguage() const
{
    const std::optional<QString> code = languageCodeSnapshot();
    return code ? DocumentLanguage::fromRawValue(*code) : std::nullopt;
}

// ---- Document state -----------------------------------------------------------------------------

bool Invoice::isIssued() const
{
    const std::optional<DocumentStatus> status = readStatus(*this);
    return status && *status != DocumentStatus::draft;
}

bool Invoice::isCancellable() const
{
    if (!isIssued())
        return false;
    const DocumentType type = documentType();
    // An invoice that already has its cancellation is not cancelled twice.
    if (!type.isOrdinaryInvoice() || cancelledByInvoiceID())
        return false;
    // A deposit that a final invoice has deducted must stay as it is, because the final invoice's
    // amounts rest on it. paymentsLocked closes its payments on the same condition.
    return !(type == DocumentType::deposit && isSettledByFinalInvoice());
}

// Accepts both stored statuses of an open invoice and does not look at direct debit, so an invoice
// still to be collected is awaiting payment although isRemindable refuses it.
bool Invoice::isAwaitingPayment() const
{
    return statusIsOneOf(*this, { DocumentStatus::sent, DocumentStatus::overdue })
        && documentType().isOrdinaryInvoice();
}

bool Invoice::isOverdue(const Date& on) const
{
    if (!documentType().isOrdinaryInvoice())
        return false;
    // Money that is collected from the client's account cannot be late through the client's doing;
    // the due date counts again once the debit has been returned.
    if (usesDirectDebit() && !directDebitReturned())
        return false;
    // Only "sent" passes, so an invoice already stored as overdue gives false here. To find every
    // late invoice, the stored status has to be looked at as well.
    if (readStatus(*this) != DocumentStatus::sent)
        return false;
    // Compares calendar days, so the time of day plays no part and the due day itself is still in
    // time: due on 10 May, the invoice is overdue from 11 May.
    return dueDate().localDay() < on.localDay();
}

bool Invoice::isRemindable() const
{
    if (!documentType().isOrdinaryInvoice())
        return false;
    if (!statusIsOneOf(*this, { DocumentStatus::sent, DocumentStatus::overdue }))
        return false;
    return !usesDirectDebit() || directDebitReturned();
}

// Falls back in steps: the assigned number, then the number the user entered by hand unless it is
// blank, then a placeholder saying that the number will follow.
QString Invoice::displayNumber() const
{
    const QString number = invoiceNumber();
    if (!number.isEmpty())
        return number;
    if (const std::optional<QString> custom = trimmedReference(customInvoiceNumber()))
        return *custom;
    return LocalizedStrings::text(QStringLiteral("Nr. folgt"));
}

int Invoice::effectiveAmountsVersion() const
{
    const int stored = amountsVersion();
    // An old draft is raised to version 1, so that it can use gross prices. An issued invoice
    // keeps its stored version, since its amounts are already out, and so does a document that
    // refers to an original.
    if (stored < 1 && !isIssued() && !documentType().referencesOriginalInvoice())
        return 1;
    return stored;
}

// Gross prices need all three: the user's choice, the regular tax mode and an amounts version
// above 0. The stored flag alone does not tell how the prices are meant.
bool Invoice::usesGrossPricing() const
{
    return pricesIncludeVat() && TaxMode::fromStored(taxModeRaw()) == TaxMode::regular && effectiveAmountsVersion() > 0;
}

// ---- Dates and terms ----------------------------------------------------------------------------

std::optional<std::pair<Date, Date>> Invoice::servicePeriod() const
{
    // Needs both ends; a period with one end counts as none. Ends entered the wrong way round are
    // put in order, so 31 May to 1 May is read as 1 May to 31 May and callers may rely on first <=
    // second.
    const std::optional<Date> start = servicePeriodStart();
    const std::optional<Date> end = servicePeriodEnd();
    if (!start || !end)
        return std::nullopt;
    return std::make_pair(std::min(*start, *end), std::max(*start, *end));
}

bool Invoice::isDatedBefore(const Date& date) const
{
    return invoiceDate().localDay() < date.localDay();
}

bool Invoice::isDueImmediately() const
{
    return dueDate().localDay() <= invoiceDate().localDay();
}

bool Invoice::lacksServiceDate() const
{
    const std::optional<DocumentType> type = storedDocumentType();
    // These types need no service date of their own. An unreadable type is not among them and is
    // checked like an invoice.
    if (type == DocumentType::cancellation || type == DocumentType::creditNote || type == DocumentType::deposit)
        return false;
    if (deliveryDate())
        return false;
    return !servicePeriod();
}

// Tells by how many days a draft from a recurring template had its payment term lengthened because
// it is dated before the day the template would create it. 0 means no such lengthening can be
// recognised, and moveInvoiceDate then leaves the term alone.
int Invoice::recurringTermExtensionDays() const
{
    if (isIssued())
        return 0;
    const std::optional<DocumentType> type = storedDocumentType();
    if (type && *type != DocumentType::standard)
        return 0;
    const RecurringInvoice* recurring = recurringInvoice();
    // The template may have been deleted or taken out of its context while the draft still points
    // to it; its terms must not be read then.
    if (!recurring || recurring->isDeleted() || !recurring->isValid() || !recurring->managedObjectContext())
        return 0;

    // The anchor is the start of the period the draft was created for, worked back from the
    // draft's own dates. With "previousPeriod" the billed period ended the day before, so a period
    // up to 28 February 2023 gives 1 March.
    std::optional<Date> anchor;
    const QString mode = recurring->servicePeriodModeRaw();
    if (mode == QLatin1String("currentPeriod")) {
        anchor = servicePeriodStart();
    } else if (mode == QLatin1String("previousPeriod")) {
        if (const std::optional<Date> end = servicePeriodEnd())
            anchor = end->addingDays(1);
    } else {
        anchor = deliveryDate();
    }
    if (!anchor)
        return 0;
    const int days = daysBetween(invoiceDate(), RecurringTemplateOrder::creationDate(*recurring, *anchor));
    if (days < 1)
        return 0;
    // The term must be exactly the template's plus the gap, otherwise somebody has changed it by
    // hand. Example: dated 1 March, creation day 11 March, template term 14 days. A term of 24
    // gives 10, because 24 - 10 = 14; a term of 30 gives 0.
    return paymentTermDays() - days == recurring->paymentTermDays() ? days : 0;
}

void Invoice::moveInvoiceDate(const Date& date)
{
    if (isIssued())
        return;
    // The extension and the distance moved both depend on the current invoice date, so they have
    // to be read before the new date is set.
    const int extension = recurringTermExtensionDays();
    const int moved = daysBetween(invoiceDate(), date);
    setInvoiceDate(date);
    // A correction gets the new date only; its due date and terms stay as they were.
    if (storedDocumentType() == DocumentType::correction) {
        setUpdatedAt(Date::now());
        return;
    }
    if (extension != 0) {
        // Keeps the due date in place until the extension is used up. With a term of 24 days, 10
        // of them extension, and a date of 1 March, a move to 5 March takes off 4 days and the
        // invoice stays due on 25 March. A move to 21 March takes off just 10, which leaves the
        // template's 14 days and a due date of 4 April.
        const int shortening = std::min(extension, moved);
        setPaymentTermDays(std::max(0, paymentTermDays() - shortening));
        // A discount for early payment that is in use shrinks by the same days but keeps at least
        // one, because 0 days would switch it off: 8 days less 10 gives 1, not 0.
        if (skontoPercent() > 0 && skontoDays() > 0)
            setSkontoDays(std::max(1, skontoDays() - shortening));
        if (skonto2Percent() > 0 && skonto2Days() > 0)
            setSkonto2Days(std::max(1, skonto2Days() - shortening));
    }
    // Must follow the change of the term above, since the due date is counted from the new date
    // with the shortened term.
    setDueDate(date.addingDays(paymentTermDays()));
    setUpdatedAt(Date::now());
}

// ---- Texts and references -----------------------------------------------------------------------

std::optional<QString> Invoice::zeroQuantityWarning() const
{
    const std::optional<DocumentType> type = storedDocumentType();
    // Both types relate to an earlier invoice, so a quantity of 0 is no sign of a forgotten entry
    // there.
    if (type == DocumentType::cancellation || type == DocumentType::correction)
        return std::nullopt;
    QStringList warnings;
    for (const auto& [number, line] : numberedLines(sortedLineItems())) {
        if (DocumentLine::isStandard(line->itemType()) && line->quantity() == 0)
            warnings.append(LocalizedStrings::format(QStringLiteral("invoice.zeroQuantity %lld"), { number }));
    }
    if (warnings.isEmpty())
        return std::nullopt;
    return warnings.join(QLatin1Char('\n'));
}

bool Invoice::hasTaxExemptLines() const
{
    const std::optional<TaxMode> mode = TaxMode::fromRawValue(taxModeRaw());
    // Exempt lines exist only beside taxed ones in the regular mode; any other mode covers the
    // whole invoice. An unreadable mode is treated as regular here.
    if (mode && *mode != TaxMode::regular)
        return false;
    const QList<InvoiceLineItem*> lines = sortedLineItems();
    return std::any_of(lines.cbegin(), lines.cend(), [](const InvoiceLineItem* line) {
        return DocumentLine::isStandard(line->itemType()) && line->vatCategoryRaw() == QStringLiteral("E");
    });
}

std::optional<QString> Invoice::exemptionNoteText(std::optional<DocumentLanguage> language) const
{
    if (!hasTaxExemptLines())
        return std::nullopt;
    const std::optional<VATExemption> exemption = vatExemption();
    if (!exemption)
        return std::nullopt;
    // A listed reason has a legal text that is translated into the document's language; a text of
    // the user's own is given out as written, whatever the language.
    if (const std::optional<VATExemptionReason> reason = exemption->reason())
        return DocumentLanguage::localizedString(reason->legalText(), language);
    return exemption->customText();
}

std::optional<QString> Invoice::purchaseOrderReferenceText() const
{
    return trimmedReference(purchaseOrderReference());
}

std::optional<QString> Invoice::contractReferenceText() const
{
    return trimmedReference(contractReference());
}

std::optional<QString> Invoice::quoteReferenceText() const
{
    return trimmedReference(quoteReference());
}

std::optional<QString> Invoice::orderConfirmationReferenceText() const
{
    return trimmedReference(orderConfirmationReference());
}

// One reference for both documents: the order confirmation wins, and the quote is named only when
// there is no confirmation.
std::optional<QString> Invoice::salesOrderReference() const
{
    if (std::optional<QString> confirmation = orderConfirmationReferenceText())
        return confirmation;
    return quoteReferenceText();
}

std::optional<QList<ServiceDays::Entry>> Invoice::serviceDays() const
{
    return ServiceDays::entries(serviceDaysData());
}

std::optional<QString> Invoice::serviceDaysText(std::optional<DocumentLanguage> language) const
{
    const std::optional<QList<ServiceDays::Entry>> entries = serviceDays();
    if (!entries)
        return std::nullopt;
    return DocumentLanguage::localizedString(QStringLiteral("pdf.serviceDays"), language) + QLatin1Char(' ')
        + ServiceDays::text(*entries, language);
}

QStringList Invoice::clientAddressLines() const
{
    QStringList lines = clientAddressSnapshot().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The country line is removed only from three lines up, so that street and town remain. The
    // last line is then the town, which clientPostalCodeAndTown and clientAdditionalAddressText
    // rely on.
    if (lines.size() > 2) {
        const Client* live = client();
        const std::optional<QString> hint = live ? std::optional<QString>(live->country()) : std::nullopt;
        if (CountryLines::isCountryLine(lines.last(), hint))
            lines.removeLast();
    }
    return lines;
}

AddressParsing::PostalCodeAndTown Invoice::clientPostalCodeAndTown() const
{
    const QStringList lines = clientAddressLines();
    return AddressParsing::postalCodeAndTown(lines.isEmpty() ? QString() : lines.last(), clientOutputCountry(*this));
}

// Finds what stands between the client's name and the street. From "Muster GmbH", "Hinterhaus",
// "Hauptstr. 1", "10115 Berlin" the last two lines are cut, the name is taken out and "Hinterhaus"
// remains.
std::optional<QString> Invoice::clientAdditionalAddressText() const
{
    const QStringList lines = clientAddressLines();
    if (lines.size() < 3)
        return std::nullopt;
    QStringList candidates = cleanedLines(lines.mid(0, lines.size() - 2));
    const QStringList names = cleanedLines(clientNameSnapshot().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    if (!names.isEmpty() && candidates.size() >= names.size()) {
        // Looks for the name as an unbroken run of lines, since it can span several and need not
        // come first. Both sides were cleaned the same way, so stray blanks do not prevent a
        // match. The first match alone is removed, and the loop must end there because the list
        // has become shorter.
        for (qsizetype start = 0; start + names.size() <= candidates.size(); ++start) {
            if (candidates.mid(start, names.size()) == names) {
                candidates.remove(start, names.size());
                break;
            }
        }
    }
    if (candidates.isEmpty())
        return std::nullopt;
    return candidates.join(QStringLiteral(", "));
}

std::optional<QString> Invoice::remittanceText(std::optional<DocumentLanguage> language) const
{
    // A correction is paid under the number of the invoice it corrects, which is the one the
    // payment has to be matched with.
    const QString number = storedDocumentType() == DocumentType::correction
        ? originalInvoiceNumberSnapshot().value_or(QString())
        : invoiceNumber();
    // True for an empty number too, so a draft without a number gives no text instead of one with
    // a gap.
    const bool blank = std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
    if (blank)
        return std::nullopt;
    return DocumentLanguage::localizedFormat(QStringLiteral("pdf.qr.remittance"), language, { number });
}

// Copies the mandate, the account and the creditor identifier onto the invoice, so that it keeps
// them whatever happens to the client later. Without direct debit all of them are cleared, so
// calling it again after a change of client leaves nothing of the old one behind.
void Invoice::applyDirectDebit(const Client* client, const CompanyProfile* company)
{
    // A Swiss company gets no direct debit even if the client has agreed to it. The country is
    // upper-cased first, so "ch" is recognised too.
    const bool swiss
        = company && CompanyCountry::fromRawValue(company->country().toUpper()) == CompanyCountry::switzerland;
    if (client && client->usesDirectDebit() && company && !swiss) {
        setUsesDirectDebit(true);
        setMandateReferenceSnapshot(client->mandateReference());
        setDebtorIBANSnapshot(client->debtorIBAN());
        setCreditorIDSnapshot(company->glaeubigerID());
        setDirectDebitTextSnapshot(client->effectiveDirectDebitText());
        return;
    }
    setUsesDirectDebit(false);
    setMandateReferenceSnapshot(std::nullopt);
    setDebtorIBANSnapshot(std::nullopt);
    setCreditorIDSnapshot(std::nullopt);
    setDirectDebitTextSnapshot(std::nullopt);
}

// ---- Deposit deductions and labour cost ---------------------------------------------------------

QList<DepositDeduction> Invoice::depositDeductions() const
{
    const std::optional<QByteArray> json = depositDeductionsJSON();
    if (!json)
        return {};
    // Data that cannot be decoded gives an empty list, the same as no data; the totals below then
    // subtract nothing.
    return DepositDeduction::decodeList(*json).value_or(QList<DepositDeduction>());
}

void Invoice::setDepositDeductions(const QList<DepositDeduction>& deductions)
{
    // An empty list is stored as no value, so there is just one stored form of "no deductions".
    setDepositDeductionsJSON(
        deductions.isEmpty() ? std::nullopt : std::optional<QByteArray>(DepositDeduction::encodeList(deductions)));
}

double Invoice::depositDeductionsGross() const
{
    double sum = 0;
    for (const DepositDeduction& deduction : depositDeductions())
        sum += deduction.grossTotal;
    return sum;
}

// The type decides as well as the list: deductions stored on another type, such as a standard
// invoice, do not lower its totals.
bool Invoice::subtractsDepositDeductions() const
{
    return isSubtractingType(storedDocumentType()) && !depositDeductions().isEmpty();
}

// With a net total of 1000 and deposits of 300 and 200 net the result is 500. The stored netTotal
// stays the full amount, so a caller must not subtract the deposits a second time.
double Invoice::netTotalLessDeductions() const
{
    if (!subtractsDepositDeductions())
        return netTotal();
    double deducted = 0;
    for (const DepositDeduction& deduction : depositDeductions())
        deducted += deduction.netTotal;
    return netTotal() - deducted;
}

double Invoice::grossAfterDeductions() const
{
    return subtractsDepositDeductions() ? grossTotal() - depositDeductionsGross() : grossTotal();
}

bool Invoice::hasLaborCostLines() const
{
    const QList<InvoiceLineItem*> lines = sortedLineItems();
    return std::any_of(lines.cbegin(), lines.cend(),
        [](const InvoiceLineItem* line) { return line->isLaborCost() && DocumentLine::isStandard(line->itemType()); });
}

// Labour cost for each tax rate before the invoice's discount, which documentTotals takes into
// account and this does not. Headings and other lines that are not standard are left out, even
// when marked as labour.
QList<DocumentTotals::RateAmount> Invoice::laborCostNetByRate() const
{
    QList<InvoiceLineItem*> labour = sortedLineItems();
    labour.removeIf([](const InvoiceLineItem* line) {
        return !line->isLaborCost() || !DocumentLine::isStandard(line->itemType());
    });
    return unroundedNetsByRate(labour);
}

// Calculates from the present lines and discount, not from the stored netTotal, vatTotal and
// grossTotal, so the two can differ until the stored ones are written again.
DocumentTotals Invoice::documentTotals() const
{
    return DocumentTotals::build(unroundedNetsByRate(sortedLineItems()), discountValue(), discountIsPercentage(),
        pricesIncludeVat(), TaxMode::fromStored(taxModeRaw()));
}

// ---- Payments -----------------------------------------------------------------------------------

bool Invoice::paymentsLocked() const
{
    const DocumentType type = documentType();
    if (!type.isOrdinaryInvoice())
        return true;
    if (DocumentStatus::fromStored(statusRaw()) == DocumentStatus::cancelled)
        return true;
    return type == DocumentType::deposit && isSettledByFinalInvoice();
}

// ---- Attachments --------------------------------------------------------------------------------

std::optional<InvoiceAttachmentList> Invoice::attachmentList() const
{
    const std::optional<QByteArray> data = attachmentsData();
    // No data is an empty list, not a failure. None can therefore come only from stored data that
    // does not decode, and must not be taken for "no attachments".
    if (!data)
        return InvoiceAttachmentList();
    return InvoiceAttachmentList::fromPropertyList(*data);
}

void Invoice::setAttachmentList(const InvoiceAttachmentList& list)
{
    setAttachmentsData(list.items.isEmpty() ? std::nullopt : std::optional<QByteArray>(list.toPropertyList()));
}

// ---- Lookups and links --------------------------------------------------------------------------

Invoice* Invoice::fetch(const QUuid& id, ObjectContext& context)
{
    return context.fetchFirst<Invoice>(fetchRequest().where(Predicate::equal(QStringLiteral("id"), id)));
}

bool Invoice::numberExists(const QString& number, const CompanyScope& company, ObjectContext& context)
{
    const Result<int> count = context.count(fetchRequest().where(
        company.predicate(QStringLiteral("companyID"), Predicate::equal(QStringLiteral("invoiceNumber"), number))));
    // A failed count gives false as well, so false means "not found" rather than "proved free".
    return count && count.value() > 0;
}

QStringList Invoice::duplicateNumbers(const CompanyScope& company, ObjectContext& context)
{
    // Drafts are left out because their numbers are not yet final, and empty numbers because
    // several invoices without one would otherwise be reported as duplicates of each other.
    const Predicate issued = Predicate::notEqual(QStringLiteral("statusRaw"), QStringLiteral("draft"))
        && Predicate::notEqual(QStringLiteral("invoiceNumber"), QString());
    return numbersUsedMoreThanOnce(fetchRequest().where(company.predicate(QStringLiteral("companyID"), issued)),
        QStringLiteral("invoiceNumber"), context);
}

// Gives the deposits that are not in the trash, oldest first. A failed fetch gives an empty list,
// just as a quote without deposits does.
QList<Invoice*> Invoice::depositsOfQuote(const QUuid& quoteID, ObjectContext& context)
{
    const Predicate deposits = Predicate::equal(QStringLiteral("sourceQuoteID"), quoteID)
        && Predicate::equal(QStringLiteral("documentTypeRaw"), DocumentType(DocumentType::deposit).rawValue())
        && Predicate::equal(QStringLiteral("trashedAt"), QVariant());
    Result<QList<Invoice*>> found = context.fetch<Invoice>(fetchRequest().where(deposits));
    if (!found)
        return {};
    QList<Invoice*> result = std::move(found).value();
    std::stable_sort(result.begin(), result.end(),
        [](const Invoice* a, const Invoice* b) { return a->createdAt() < b->createdAt(); });
    return result;
}

// Makes a quote billable again when its invoice goes away: first the quote lines this invoice had
// billed, then the mark on the quote itself. It needs the invoice's identifier and its source
// quote, so it has to run while both are still set. Nothing is saved here; that is left to the
// caller.
void Invoice::releaseQuoteLinks(Invoice& invoice, ObjectContext& context)
{
    const std::optional<QUuid> quoteID = invoice.sourceQuoteID();
    if (!quoteID)
        return;
    const Result<QList<QuoteLineItem*>> lines = context.fetch<QuoteLineItem>(
        QuoteLineItem::fetchRequest().where(Predicate::equal(QStringLiteral("invoicedInvoiceID"), invoice.id())));
    if (lines) {
        for (QuoteLineItem* line : lines.value())
            line->setInvoicedInvoiceID(std::nullopt);
    }
    Quote* quote = Quote::fetch(*quoteID, context);
    // The quote may meanwhile be marked as converted into a different invoice, and that mark has
    // to stay.
    if (quote && quote->convertedToInvoiceID() == invoice.id()) {
        quote->setConvertedToInvoiceID(std::nullopt);
        quote->setUpdatedAt(Date::now());
    }
}

// ---- Tax rules ----------------------------------------------------------------------------------

std::optional<DeliveryAddress> Invoice::deliveryAddress() const
{
    return DeliveryAddress::fromJson(deliveryAddressJSON());
}

std::optional<OperationNature> Invoice::operationNature() const
{
    return OperationNature::fromStored(operationNatureRaw());
}

void Invoice::setOperationNature(std::optional<OperationNature> nature)
{
    setOperationNatureRaw(OperationNature::toStored(nature));
}

// Goes from the most exact statement to the least: delivery date, end of the service period, end
// of the last service day, and the invoice date when nothing else is given. A period from 1 to 31
// May thus counts as 31 May, which can decide the tax rate.
Date Invoice::serviceDate() const
{
    if (const std::optional<Date> delivery = deliveryDate())
        return *delivery;
    if (const std::optional<std::pair<Date, Date>> period = servicePeriod())
        return period->second;
    // Normalised entries are ordered and disjoint: the last one ends latest.
    if (const std::optional<QList<ServiceDays::Entry>> days = serviceDays())
        return days->last().end;
    return invoiceDate();
}

namespace {

// The country of the client object as entered; nothing without one.
std::optional<QString> clientCountry(const Invoice& invoice)
{
    const Client* client = invoice.client();
    return client ? std::optional<QString>(client->country()) : std::nullopt;
}

} // namespace

bool Invoice::clientIsBusiness() const
{
    const Client* buyer = client();
    // "No client" is passed on as none and not as "private person", so that the rule can tell the
    // two apart and look at the snapshots of the identifiers.
    return FrenchRules::clientIsBusiness(
        buyer ? std::optional<bool>(buyer->isCompany()) : std::nullopt, clientVATIDSnapshot(), clientSiretSnapshot());
}

BuyerLocation Invoice::buyerLocation(CompanyCountry companyCountry) const
{
    return TaxModeRules::buyerLocation(companyCountry, clientCountry(*this), clientVATIDSnapshot());
}

// Unlike buyerLocation, this also hands over the country the goods are delivered to, which can
// differ from the buyer's own.
QString Invoice::taxCountry(CompanyCountry companyCountry) const
{
    const std::optional<DeliveryAddress> address = deliveryAddress();
    return TaxModeRules::taxCountry(address ? std::optional<QString>(address->country) : std::nullopt,
        clientCountry(*this), clientVATIDSnapshot(), companyCountry);
}

bool Invoice::appliesAgriculturalFlatRate(CompanyCountry companyCountry) const
{
    return !FlatRateScheme::isExcluded(flatRateSchemeRaw(), TaxMode::fromStored(taxModeRaw()), companyCountry);
}

QList<double> Invoice::flatRateLineRates() const
{
    return AgriculturalFlatRates::lineRates(sortedLineItems());
}

std::optional<QString> Invoice::flatRateIssueCheck(CompanyCountry companyCountry) const
{
    // The rates are checked only where the scheme applies; none therefore means either "does not
    // apply" or "no objection".
    if (!appliesAgriculturalFlatRate(companyCountry))
        return std::nullopt;
    return AgriculturalFlatRates::issueCheck(documentType(), serviceDate(), flatRateLineRates());
}

ReminderRules::Input Invoice::reminderRulesInput(const CompanyProfile* company) const
{
    ReminderRules::Input input;
    if (company)
        input.companyCountry = company->companyCountry();
    const Client* buyer = client();
    // Without a client the buyer counts as a consumer. The test for null must come first, as the
    // second half reads the client.
    input.consumer = !buyer || !buyer->isCompany();
    input.dueDate = dueDate();
    for (const Reminder* reminder : sortedReminders()) {
        input.reminders.append({ reminder->reminderDate(), reminder->newDueDate(), reminder->feeAmount(),
            reminder->originalAmount(), reminder->level() });
    }
    return input;
}

int Invoice::reminderPaymentDays(const CompanyProfile* company, Date reminderDate) const
{
    return ReminderRules::reminderPaymentDays(reminderRulesInput(company), reminderDate);
}

std::optional<ReminderRules::CollectionCostsDue> Invoice::dutchCollectionCosts(const CompanyProfile* company) const
{
    return ReminderRules::dutchCollectionCosts(reminderRulesInput(company));
}

// An invoice without any service date compares its own date with itself, because serviceDate falls
// back to the invoice date.
bool Invoice::isIssuedWithinOneMonthOfService() const
{
    return ReminderRules::isIssuedWithinOneMonthOfService(serviceDate(), invoiceDate());
}
