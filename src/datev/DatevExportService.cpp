// Preparing and rendering the DATEV booking batch of a period.
#include "datev/DatevExportService.h"

#include "datev/DatevBookingBuilder.h"

#include "company/CompanyDirectory.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "model/AdditionalCompany.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/DuplicateNumbers.h"
#include "model/Invoice.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "payments/MarginScheme.h"
#include "payments/PaymentAllocation.h"
#include "payments/PaymentAllocationLookup.h"
#include "store/LocalizedStrings.h"
#include "store/EntityDescription.h"
#include "store/ObjectContext.h"
#include "store/PersistentHistory.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CurrencyStore.h"
#include "tax/TextTrimming.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

const QString listSeparator = QStringLiteral(", ");

// A shorter list is joined whole, since mid() stops at its end. Entries beyond the count are
// dropped without a mark in the text, so a finding built with this shows examples and not a
// complete list.
QString firstOf(const QStringList& entries, qsizetype count)
{
    return entries.mid(0, count).join(listSeparator);
}

// Numbers noted once each, in order of first appearance.
struct NoteList
{
    // The list keeps the order for the message, the set answers whether an entry is known without
    // searching the list. Both must change together, which note() does; appending to the list
    // directly would let a repeat in.
    QStringList entries;
    QSet<QString> seen;
    void note(const QString& entry)
    {
        if (!seen.contains(entry)) {
            seen.insert(entry);
            entries.append(entry);
        }
    }
    bool isEmpty() const { return entries.isEmpty(); }
};

// What the documents of a period use, noted while booking them.
struct Notes
{
    QList<double> missingRates;
    bool missingBeverageAccount = false;
    NoteList invalidDebtors;
    // Unlike the note lists this has no order of its own, so appendNoteFindings sorts what it
    // reports from it.
    QSet<QString> debtorNumbers;
    // A plain list and not a NoteList, as is the one for unbooked deposit cancellations: prepare()
    // subtracts both sizes from the number of documents, so two documents sharing one number must
    // count twice here.
    QStringList zeroAmount;
    QStringList unbookedDepositCancellations;
    NoteList numberAdjusted;
    NoteList textAdjusted;
    NoteList controlTotal;
    // This and the revenue flags below are set by noteRevenueKind, which bookDocument reaches
    // after a document has produced bookings. A document that failed or came to no booking
    // therefore triggers none of the account checks tied to them.
    bool taxFree = false;
    bool smallBusiness = false;
    bool flatRate = false;
    bool domesticReverseCharge = false;
    bool euReverseCharge = false;
    NoteList euReverseChargeWithoutVATID;
    bool notTaxable = false;
    bool intraCommunity = false;
    NoteList intraCommunityWithoutVATID;
    bool exportSupply = false;
    bool marginScheme = false;
    NoteList marginWithoutPurchase;

    // Rates are compared exactly and kept once, so thirty documents with the same unmapped rate
    // lead to one finding.
    void noteMissingRate(double rate)
    {
        for (double known : missingRates) {
            if (known == rate)
                return;
        }
        missingRates.append(rate);
    }
};

Date startOfDay(const Date& date)
{
    return Date::fromDateTime(date.localDay().startOfDay());
}

// The start of the day after; none when the calendar cannot form it.
std::optional<Date> startOfNextDay(const Date& date)
{
    // Going through the calendar day instead of adding 86,400 seconds keeps the result at the
    // start of a day when the clocks change and the day has 23 or 25 hours.
    const QDateTime next = date.localDay().addDays(1).startOfDay();
    if (!next.isValid())
        return std::nullopt;
    return Date::fromDateTime(next);
}

// Common ground of the three queries for a period's documents: not a draft, with a number, not
// trashed. Cancelled documents pass, so a caller that does not want them must say so in its
// condition, as unpaidDepositNumbers does.
Predicate issuedDocuments(const CompanyScope& company, const Predicate& condition)
{
    return company.predicate(QStringLiteral("companyID"),
        Predicate::notEqual(QStringLiteral("statusRaw"), QStringLiteral("draft"))
            && Predicate::notEqual(QStringLiteral("invoiceNumber"), QString())
            && Predicate::equal(QStringLiteral("trashedAt"), QVariant()) && condition);
}

// Half-open: the start belongs to the period, the end does not. With the end at midnight of 1
// April, a document dated 31 March 23:59:59.5 is still in, and one dated at that midnight falls to
// April alone.
Predicate datedIn(const Date& from, const Date& end)
{
    return Predicate::greaterOrEqual(QStringLiteral("invoiceDate"), QVariant::fromValue(from))
        && Predicate::less(QStringLiteral("invoiceDate"), QVariant::fromValue(end));
}

Predicate typeIs(const QString& type)
{
    return Predicate::equal(QStringLiteral("documentTypeRaw"), type);
}

// Keeps the order and any repeated number; duplicateNumbers removes the repeats itself before it
// asks the store.
QStringList numbersOf(const QList<Invoice*>& documents)
{
    QStringList numbers;
    for (const Invoice* document : documents)
        numbers.append(document->invoiceNumber());
    return numbers;
}

// The kind of revenue of one booked document, for the account checks and notes at the end.
void noteRevenueKind(const Invoice& invoice, const DatevBookingBuilder::Categories& categories,
    const DatevAccountMapping& mapping, Notes& notes)
{
    const QString number = invoice.invoiceNumber();
    const TaxMode mode = TaxMode::fromStored(invoice.taxModeRaw());
    // Taken from the snapshot on the document and not from the client, so a later change of the
    // client's number does not alter the finding.
    const bool hasEUVATID = DatevBookingBuilder::normalizedEUVATID(invoice.clientVATIDSnapshot()).has_value();
    switch (mode) {
    case TaxMode::regular:
        // One category at rate 0 is enough, even when the other lines of the document are taxed: a
        // document with 19 and 0 percent still sets the flag.
        for (const EInvoiceAmounts::Category& category : categories) {
            if (category.rate == 0)
                notes.taxFree = true;
        }
        if (invoice.appliesAgriculturalFlatRate(mapping.companyCountry))
            notes.flatRate = true;
        break;
    case TaxMode::kleinunternehmer:
        notes.smallBusiness = true;
        break;
    case TaxMode::reverseCharge:
        // Reverse charge splits by where the buyer is, because the groups are booked to different
        // accounts. An undetermined location is treated as domestic, and a buyer in a third
        // country is noted as not taxable, so that account is checked instead of a reverse-charge
        // one.
        switch (invoice.buyerLocation(mapping.companyCountry)) {
        case BuyerLocation::domestic:
        case BuyerLocation::undetermined:
            notes.domesticReverseCharge = true;
            break;
        case BuyerLocation::euMemberState:
            notes.euReverseCharge = true;
            if (!hasEUVATID)
                notes.euReverseChargeWithoutVATID.note(number);
            break;
        case BuyerLocation::thirdCountry:
            notes.notTaxable = true;
            break;
        }
        break;
    case TaxMode::intraCommunitySupply:
        notes.intraCommunity = true;
        if (!hasEUVATID)
            notes.intraCommunityWithoutVATID.note(number);
        break;
    case TaxMode::exportSupply:
        notes.exportSupply = true;
        break;
    case TaxMode::notTaxable:
        notes.notTaxable = true;
        break;
    case TaxMode::marginSecondHand:
    case TaxMode::marginArt:
    case TaxMode::marginCollectors: {
        notes.marginScheme = true;
        // A deposit still sets the margin flag above, so the margin accounts are checked, but its
        // lines are not searched for missing purchase prices.
        if (invoice.documentType() == DocumentType::deposit)
            break;
        const CompanyCountry country = mapping.companyCountry;
        const std::optional<MarginScheme> scheme
            = MarginScheme::forInvoice(invoice, country.standardVATRate().rate, country == CompanyCountry::switzerland);
        // Without a margin scheme for the document there are no lines to examine; the flag set
        // above stays.
        if (!scheme)
            break;
        for (const MarginScheme::Line& line : scheme->lines) {
            // The limit lies below half a cent, so a free line whose amount is merely a
            // floating-point remainder is passed over while one of 0.01 counts. The sign does not
            // matter, which covers negative lines. One such line is enough to note the document.
            if (!line.purchase && std::abs(line.sale) > 0.004) {
                notes.marginWithoutPurchase.note(number);
                break;
            }
        }
        break;
    }
    }
}

// Every account and BU key that would reach the file must be digits: a ";" or a line break would
// break the record apart, a letter makes DATEV refuse the whole batch.
void checkBookedAccounts(const QList<DatevBooking>& bookings, DatevValidationIssues& issues)
{
    // Note lists, so an account used by two hundred bookings gives one finding, in the order in
    // which the bookings first show it.
    NoteList badAccounts;
    NoteList badKeys;
    for (const DatevBooking& booking : bookings) {
        for (const QString& account : { booking.konto, booking.gegenkonto }) {
            // Both sides are tested, whatever setting or client the account came from. This is
            // also the upper limit for debtor numbers: bookDocument accepts digits of any length,
            // so a booked one of ten digits is stopped here.
            if (!DatevExportConfig::isDigits(account, 1, 9))
                badAccounts.note(account);
        }
        // An absent key and an empty one both mean a booking without a key and pass; 1 to 4 digits
        // pass as well, while \"12345\" or \"9a\" is noted.
        if (booking.buKey && !booking.buKey->isEmpty() && !DatevExportConfig::isDigits(*booking.buKey, 1, 4))
            badKeys.note(*booking.buKey);
    }
    for (const QString& account : badAccounts.entries)
        issues.append(DatevValidationIssue::block(
            QStringLiteral(
                "Das Konto „%@“ ist keine Kontonummer (1–9 Ziffern) und kann nicht gebucht werden. Bitte die "
                "DATEV-Einstellungen prüfen."),
            { account }));
    for (const QString& key : badKeys.entries)
        issues.append(DatevValidationIssue::block(
            QStringLiteral("Der BU-Schlüssel „%@“ ist ungültig (nur Ziffern, max. 4 Stellen). Bitte die "
                           "DATEV-Einstellungen prüfen."),
            { key }));
}

// Every document's client and lines, and the payments of the deposits, in a few statements instead
// of three reads a document; what fails to be read here is read document by document while booking.
void readRelated(const QList<Invoice*>& documents, ObjectContext& context)
{
    // The client first: it reads each document's own row, which tells the deposits apart.
    (void)context.prefetchRelationship(documents, QStringLiteral("client")).ok();
    (void)context.prefetchRelationship(documents, QStringLiteral("lineItems")).ok();
    // Only deposits are booked by their payments; the payments of any other document are never read.
    QList<Invoice*> deposits;
    // The filter runs after the client prefetch, which has already loaded the rows that
    // documentType() needs.
    for (Invoice* document : documents) {
        if (document->documentType() == DocumentType::deposit)
            deposits.append(document);
    }
    (void)context.prefetchRelationship(deposits, QStringLiteral("payments")).ok();
}

// Books one document into the preparation, noting what the findings at the end report of it.
void bookDocument(const Invoice& document, const DatevBookingBuilder::Period& period, const DatevAccountMapping& mapping,
    DatevBookingBuilder::Memo& memo, Notes& notes, DatevExportService::Preparation& preparation)
{
    const QString number = document.invoiceNumber();
    // Deposits are booked by their payments, so a deposit that received none has no booking that
    // its cancellation could reverse. Such a cancellation is noted and left out before any amounts
    // are worked out. The receipts come through the memo, which keeps them for the steps that
    // follow.
    if (const Invoice* deposit = DatevBookingBuilder::cancelledDepositInvoice(document, &memo)) {
        if (memo.payments.receipts(*deposit).isEmpty()) {
            notes.unbookedDepositCancellations.append(number);
            return;
        }
    }
    // The same categories feed the bookings, the notes on revenue kinds and the expected total
    // below, so the three speak about the same split of the document.
    const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(document);
    const auto booked = DatevBookingBuilder::bookings(document, amounts.categories, period, mapping, &memo);
    if (!booked) {
        const DatevBookingBuilder::Failure& failure = booked.error();
        // Missing accounts are gathered in the notes, because one gap in the settings can affect
        // many documents and should give one finding. Another kind of failure concerns this
        // document itself and is reported at once under its number. Either way the outcome blocks
        // the export, so the document cannot drop out of a written file unnoticed.
        if (const auto* resolution = std::get_if<DatevAccountMapping::ResolutionError>(&failure)) {
            if (resolution->kind == DatevAccountMapping::ResolutionError::Kind::missingRateMapping)
                notes.noteMissingRate(resolution->rate);
            else
                notes.missingBeverageAccount = true;
        } else {
            preparation.issues.append(DatevValidationIssue::block(
                QStringLiteral("Rechnung %@ konnte nicht verarbeitet werden."), { document.displayNumber() }));
        }
        return;
    }
    if (const Client* client = document.client()) {
        // Blanks around the number are ignored, and a number made of blanks counts as none, which
        // is no finding.
        const QString debtor = TextTrimming::trimmedBlanks(client->datevDebitorNumber().value_or(QString()));
        if (!debtor.isEmpty()) {
            // Here the test is for digits alone. Length and first digit depend on the configured
            // account length and are judged later in appendNoteFindings, as a warning.
            if (DatevExportConfig::isDigitsOnly(debtor))
                notes.debtorNumbers.insert(debtor);
            else
                notes.invalidDebtors.note(client->displayName());
        }
    }
    const QList<DatevBooking>& bookings = booked.value();
    // No failure, but nothing to book, such as a document whose amounts come to zero. The return
    // also guards the calls of first() further down, which need at least one booking.
    if (bookings.isEmpty()) {
        notes.zeroAmount.append(number);
        return;
    }
    preparation.bookings.append(bookings);
    noteRevenueKind(document, amounts.categories, mapping, notes);
    // Every booking of the document carries its document field.
    if (bookings.first().belegfeld1 != number)
        notes.numberAdjusted.note(LocalizedStrings::format(
            QStringLiteral("datev.documentField.adjusted.entry %@ %@"), { number, bookings.first().belegfeld1 }));
    // The text is compared with the form that goes into the field; any difference means that it
    // was cut or characters were replaced.
    const QString text = DatevBookingBuilder::bookingText(document);
    if (memo.bookingTextField(text) != text)
        notes.textAdjusted.note(number);
    // A cross-check of two separate calculations: the signed sum of the bookings against the total
    // expected from the document for this period. Both are whole cents, so they are compared
    // without a tolerance, and a difference of one cent already shows. It leads to a warning and
    // does not stop the export.
    if (DatevBookingBuilder::signedTotalCents(bookings)
        != DatevBookingBuilder::expectedTotalCents(document, amounts.categories, period, &memo))
        notes.controlTotal.note(number);
}

// The findings of what the booked documents used, in the order the screen lists them.
void appendNoteFindings(Notes& notes, const DatevExportConfig& config, DatevValidationIssues& issues)
{
    const DatevAccountMapping& mapping = config.mapping;
    const int length = config.sachkontenLength;
    // Ascending, so the findings come in the same order whichever document met a rate first: 19,
    // 5.5 and 7 are listed as 5.5, 7, 19.
    std::sort(notes.missingRates.begin(), notes.missingRates.end());
    for (double rate : notes.missingRates)
        issues.append(
            DatevValidationIssue::block(QStringLiteral("Für den Steuersatz %@ %% ist kein Erlöskonto konfiguriert."),
                { DatevValidationIssue::rateLabel(rate) }));
    if (!notes.invalidDebtors.isEmpty())
        issues.append(DatevValidationIssue::warning(
            QStringLiteral("Ungültige DATEV-Debitorennummer (keine Kontonummer) bei: %@ – diese Belege werden auf den "
                           "Sammeldebitor gebucht."),
            { firstOf(notes.invalidDebtors.entries, 3) }));
    QStringList outside;
    // The numbers in this set are already known to be digits; what is tested here is whether they
    // fit the range for the configured length.
    for (const QString& debtor : notes.debtorNumbers) {
        if (DatevExportService::isOutsideDebtorRange(debtor, length))
            outside.append(debtor);
    }
    // The set yields its elements in no fixed order, so without sorting, the five numbers shown
    // could change from run to run. The order is that of text, not of value: \"100000\" stands
    // before \"7000\".
    std::sort(outside.begin(), outside.end());
    if (!outside.isEmpty())
        issues.append(DatevValidationIssue::warning(
            QStringLiteral(
                "Debitorennummern außerhalb des Personenkontenbereichs (%lld-stellig, beginnend mit 1–6): %@"),
            { qint64(length + 1), firstOf(outside, 5) }));
    // Listed in full, unlike the findings that show three or five examples, since these documents
    // are not in the file and the user has to know which they are.
    if (!notes.zeroAmount.isEmpty())
        issues.append(DatevValidationIssue::countedWarning(QStringLiteral("datev.zeroAmount %lld %@"),
            notes.zeroAmount.size(), { qint64(notes.zeroAmount.size()), notes.zeroAmount.join(listSeparator) }));
    if (!notes.unbookedDepositCancellations.isEmpty())
        issues.append(DatevValidationIssue::countedWarning(QStringLiteral("datev.unbookedDepositCancellations %lld %@"),
            notes.unbookedDepositCancellations.size(),
            { qint64(notes.unbookedDepositCancellations.size()),
                notes.unbookedDepositCancellations.join(listSeparator) }));
    // Every number, with what it becomes: the adviser matches open items by it.
    if (!notes.numberAdjusted.isEmpty())
        issues.append(DatevValidationIssue::countedWarning(QStringLiteral("datev.documentField.adjusted %lld %@"),
            notes.numberAdjusted.entries.size(),
            { qint64(notes.numberAdjusted.entries.size()), notes.numberAdjusted.entries.join(listSeparator) }));
    if (!notes.textAdjusted.isEmpty())
        issues.append(DatevValidationIssue::warning(
            QStringLiteral("Buchungstexte werden gekürzt oder umgeschrieben (max. 60 Zeichen, Windows-1252): %@"),
            { firstOf(notes.textAdjusted.entries, 3) }));
    if (!notes.controlTotal.isEmpty())
        issues.append(DatevValidationIssue::warning(QStringLiteral("Interne Kontrollsumme weicht ab bei: %@"),
            { notes.controlTotal.entries.join(listSeparator) }));
    if (notes.taxFree)
        issues.append(DatevValidationIssue::warning(
            QStringLiteral("Der Export enthält steuerfreie Umsätze (0 %). Bitte das Erlöskonto mit dem Steuerberater "
                           "abstimmen (Inland / EU-Lieferung / Ausfuhr).")));
    if (notes.smallBusiness)
        issues.append(DatevValidationIssue::warning(
            QStringLiteral("Der Export enthält Kleinunternehmer-Belege (§ 19 UStG). Bitte das Erlöskonto mit dem "
                           "Steuerberater bestätigen.")));
    // Blocking, because the documents concerned produced no bookings; the confirmation that
    // follows for flat-rate revenue is a warning, since those documents are booked.
    if (notes.missingBeverageAccount)
        issues.append(DatevValidationIssue::block(QStringLiteral("datev.flatRate.beverageMissing %@"),
            { AgriculturalFlatRates::beverageSurchargeLabel(Date::now()) }));
    if (notes.flatRate)
        issues.append(DatevValidationIssue::warning(QStringLiteral("datev.flatRate.confirm")));
    // No checkAccount call here: the domestic account is covered by DatevExportConfig::validate,
    // which prepare() has run before.
    if (notes.domesticReverseCharge)
        issues.append(DatevValidationIssue::warning(
            QStringLiteral("Der Export enthält Reverse-Charge-Belege im Inland (§ 13b UStG) auf Konto %@. Bitte das "
                           "Erlöskonto mit dem Steuerberater bestätigen."),
            { mapping.reverseChargeAccount }));
    // The label is put into checkAccount's message as an argument, so it has to pass through
    // LocalizedStrings by itself first.
    const auto label = [](const char* german) { return LocalizedStrings::text(QString::fromUtf8(german)); };
    // From here on an account is checked when a booked document of the period needs its kind of
    // revenue. A missing account for exports, say, does not hold up a month without exports.
    if (notes.euReverseCharge)
        DatevExportService::checkAccount(mapping.effectiveReverseChargeEUAccount(), label("Reverse Charge mit Kunden im EU-Ausland"),
            length, issues);
    if (notes.notTaxable)
        DatevExportService::checkAccount(mapping.effectiveNotTaxableAccount(), label("nicht im Inland steuerbare Umsätze"), length, issues);
    if (!notes.euReverseChargeWithoutVATID.isEmpty())
        issues.append(DatevValidationIssue::warning(
            QStringLiteral("Reverse Charge mit Kunden im EU-Ausland ohne USt-IdNr. des Kunden: %@. Für die "
                           "Zusammenfassende Meldung fehlt die Nummer."),
            { firstOf(notes.euReverseChargeWithoutVATID.entries, 5) }));
    // Resolved once, so the accounts checked below and the account named in the last warning are
    // the same.
    const DatevSupplyAccounts supply = mapping.effectiveSupplyAccounts();
    if (notes.intraCommunity)
        DatevExportService::checkAccount(supply.intraCommunity, label("innergemeinschaftliche Lieferungen"), length, issues);
    if (notes.exportSupply)
        DatevExportService::checkAccount(supply.exportSupply, label("Ausfuhrlieferungen"), length, issues);
    // Both accounts are checked for one flag, because the scheme divides revenue between a taxed
    // margin and an untaxed rest.
    if (notes.marginScheme) {
        DatevExportService::checkAccount(supply.marginTaxed, label("Differenzbesteuerung (Marge)"), length, issues);
        DatevExportService::checkAccount(supply.marginUntaxed, label("Differenzbesteuerung (ohne USt)"), length, issues);
    }
    if (!notes.intraCommunityWithoutVATID.isEmpty())
        issues.append(DatevValidationIssue::warning(
            QStringLiteral("Innergemeinschaftliche Lieferung ohne USt-IdNr. des Kunden: %@ – für die Zusammenfassende "
                           "Meldung fehlt die Nummer."),
            { firstOf(notes.intraCommunityWithoutVATID.entries, 5) }));
    // A warning and not a block: the amount can be booked, but without a purchase price the margin
    // is unknown and the taxed part has to be settled by hand.
    if (!notes.marginWithoutPurchase.isEmpty())
        issues.append(DatevValidationIssue::warning(
            QStringLiteral("Differenzbesteuerung ohne Einkaufspreis bei: %@ – der Betrag dieser Positionen steht "
                           "vollständig auf Konto %@ (ohne USt). Die Marge bitte mit dem Steuerberater buchen."),
            { firstOf(notes.marginWithoutPurchase.entries, 5), supply.marginUntaxed }));
}

} // namespace

// ---- Preparation -----------------------------------------------------------------------------------

bool DatevExportService::Preparation::hasBlockingIssues() const
{
    // Warnings do not count, and a list without findings gives false. A preparation can still be
    // refused by exportBatch for having no bookings.
    return std::any_of(issues.cbegin(), issues.cend(),
        [](const DatevValidationIssue& issue) { return issue.severity == DatevValidationIssue::Severity::block; });
}

// Added in whole cents, so the sum is exact whatever the number of bookings; floating-point euros
// would drift. Together with habenCents it divides the bookings by their side, and a side without
// bookings gives 0.
qint64 DatevExportService::Preparation::sollCents() const
{
    qint64 sum = 0;
    for (const DatevBooking& booking : bookings) {
        if (booking.sollHaben == DatevSollHaben::soll)
            sum += booking.umsatzCents;
    }
    return sum;
}

qint64 DatevExportService::Preparation::habenCents() const
{
    qint64 sum = 0;
    for (const DatevBooking& booking : bookings) {
        if (booking.sollHaben == DatevSollHaben::haben)
            sum += booking.umsatzCents;
    }
    return sum;
}

// Two groups are selected by different dates. Ordinary documents belong to the period of their
// invoice date, deposits to the period in which money came in: a deposit issued in March and paid
// in April is found for April, not for March.
QList<Invoice*> DatevExportService::fetchDocuments(
    const Date& from, const Date& end, bool includeCorrections, const CompanyScope& company, ObjectContext& context)
{
    // Deposits are left to the second branch, or one issued and paid in the same period would also
    // match by its invoice date. Documents of type correction stay out whatever includeCorrections
    // says; the flag concerns the types removed below.
    Predicate byDate = datedIn(from, end)
        && Predicate::notEqual(QStringLiteral("documentTypeRaw"), QStringLiteral("deposit"))
        && Predicate::notEqual(QStringLiteral("documentTypeRaw"), QStringLiteral("correction"));
    // A list of what may stay, not of what must go: a type added later is left out here until it
    // is named. Documents without a stored type are kept along with the standard ones.
    if (!includeCorrections)
        byDate = byDate
            && Predicate::either({ Predicate::equal(QStringLiteral("documentTypeRaw"), QVariant()),
                typeIs(QStringLiteral("standard")), typeIs(QStringLiteral("finalInvoice")) });
    // Either the paid date or one of the payments is enough. A deposit paid half in March and half
    // in May is therefore found for both months, and the period handed to the booking builder
    // limits what is booked from it.
    const Predicate paidIn = Predicate::notEqual(QStringLiteral("paidDate"), QVariant())
        && Predicate::greaterOrEqual(QStringLiteral("paidDate"), QVariant::fromValue(from))
        && Predicate::less(QStringLiteral("paidDate"), QVariant::fromValue(end));
    const Predicate paymentIn = Predicate::any(QStringLiteral("payments"),
        Predicate::greaterOrEqual(QStringLiteral("date"), QVariant::fromValue(from))
            && Predicate::less(QStringLiteral("date"), QVariant::fromValue(end)));
    const Predicate byPayment = typeIs(QStringLiteral("deposit")) && Predicate::either({ paidIn, paymentIn });

    // The sort by date and then number also fixes the order of the bookings, since prepare() books
    // the documents as they come. A failed fetch gives an empty list; without bookings exportBatch
    // then refuses to write a file.
    FetchRequest request(Invoice::entityDescription());
    // The company and issue conditions stand in each branch: so SQLite reads the days of the period
    // and the deposits through their indexes instead of every invoice of the company.
    request.where(Predicate::either({ issuedDocuments(company, byDate), issuedDocuments(company, byPayment) }))
        .sortedBy(QStringLiteral("invoiceDate"))
        .sortedBy(QStringLiteral("invoiceNumber"));
    // Keys only: SQLite sorts the documents of both branches together, and sorting whole rows costs
    // more than reading them afterwards by key, a batch of neighbours at a time.
    return context.fetch<Invoice>(request).valueOr({});
}

// The counterpart to fetchDocuments without corrections: it names the cancellations and credit
// notes that were left out, using the same dates, so the user sees what is absent from the batch.
QStringList DatevExportService::excludedCreditNumbers(
    const Date& from, const Date& end, const CompanyScope& company, ObjectContext& context)
{
    FetchRequest request(Invoice::entityDescription());
    request
        .where(issuedDocuments(company,
            datedIn(from, end)
                && Predicate::either({ typeIs(QStringLiteral("cancellation")), typeIs(QStringLiteral("creditNote")) })))
        .sortedBy(QStringLiteral("invoiceNumber"));
    return numbersOf(context.fetch<Invoice>(request).valueOr({}));
}

// Goes by the invoice date, unlike the selection of deposits for booking: the finding tells which
// deposits issued in the period will not appear because no money has arrived. Cancelled ones are
// left out, as no payment is awaited for them.
QStringList DatevExportService::unpaidDepositNumbers(const Date& from, const Date& end, const CompanyScope& company,
    ObjectContext& context, PaymentAllocationLookup* lookup)
{
    FetchRequest request(Invoice::entityDescription());
    request
        .where(issuedDocuments(company,
            typeIs(QStringLiteral("deposit")) && datedIn(from, end)
                && Predicate::equal(QStringLiteral("paidDate"), QVariant())
                && Predicate::notEqual(QStringLiteral("statusRaw"), QStringLiteral("cancelled"))))
        .sortedBy(QStringLiteral("invoiceNumber"));
    QStringList numbers;
    for (const Invoice* deposit : context.fetch<Invoice>(request).valueOr({})) {
        // The query can rule out a paid date but not single payments, so a partly paid deposit
        // still reaches this point and is dropped by its receipts. With a lookup the result is
        // shared with the booking that follows; without one it is worked out directly.
        if ((lookup ? lookup->receipts(*deposit) : PaymentAllocation::receipts(*deposit)).isEmpty())
            numbers.append(deposit->invoiceNumber());
    }
    return numbers;
}

// Checks the settings, fixes the period, reads the documents, books them and then turns the notes
// into findings. Apart from a missing profile nothing ends it early: a disabled export or a wrong
// date range is recorded as blocking and the work goes on, so the user sees the findings together
// instead of one per attempt. Nothing is written here; exportBatch decides from the findings
// whether a file may be made.
DatevExportService::Preparation DatevExportService::prepare(
    const Date& from, const Date& to, bool includeCorrections, const CompanyScope& company, ObjectContext& context)
{
    Preparation preparation;
    const CompanyProfile* profile = CompanyDirectory::profile(company, context);
    // Without a profile there are no accounts to book to. The config stays unset, and the dates
    // are handed back as given, not widened to whole days.
    if (!profile) {
        preparation.dateFrom = from;
        preparation.dateTo = to;
        preparation.issues.append(DatevValidationIssue::block(QStringLiteral("Kein Unternehmensprofil vorhanden.")));
        return preparation;
    }

    const DatevExportConfig config = DatevExportConfig::fromProfile(*profile);
    preparation.config = config;
    // A reference into the preparation, not a second list: bookDocument appends to the same list
    // through the preparation, so the findings stand in the order in which the steps found them.
    DatevValidationIssues& issues = preparation.issues;
    if (!config.enabled)
        issues.append(DatevValidationIssue::block(QStringLiteral("DATEV-Export ist nicht aktiviert.")));
    if (config.currency == Currency::chf)
        issues.append(DatevValidationIssue::block(QStringLiteral(
            "DATEV-Export unterstützt nur EUR-Belege (Firmensitz Schweiz/CHF wird nicht unterstützt).")));
    config.validate(issues);

    const Date lastDayStart = startOfDay(to);
    preparation.dateFrom = startOfDay(from);
    const std::optional<Date> nextDay = startOfNextDay(to);
    // Two forms of the same end. The preparation carries the last second of the last day, for the
    // header and file name; the queries use the midnight after it as an excluded limit. For 31
    // March these are 23:59:59 on that day and 00:00 on 1 April. If no next day can be formed,
    // both fall back to the given date.
    preparation.dateTo = nextDay ? nextDay->addingSeconds(-1) : to;
    const Date end = nextDay.value_or(preparation.dateTo);
    // The fiscal years are compared only when the dates are in order, so a reversed range gives
    // one finding and not two. With a fiscal year from July, 1 June to 31 July spans two years,
    // because June belongs to the year begun the July before, and is blocked.
    if (preparation.dateFrom > preparation.dateTo)
        issues.append(DatevValidationIssue::block(QStringLiteral("Das Von-Datum liegt nach dem Bis-Datum.")));
    else if (config.fiscalYearStart(preparation.dateFrom) != config.fiscalYearStart(lastDayStart))
        issues.append(DatevValidationIssue::block(QStringLiteral(
            "Der Zeitraum überschreitet die Wirtschaftsjahr-Grenze. Bitte je Wirtschaftsjahr eine eigene "
            "Datei exportieren.")));
    // The work goes on after a reversed range has been reported, so the builder is given an empty
    // period instead of one that runs backwards: from 10 May to 5 May the end is 6 May, and the
    // period becomes 10 May to 10 May.
    const DatevBookingBuilder::Period period = end < preparation.dateFrom
        ? DatevBookingBuilder::Period { preparation.dateFrom, preparation.dateFrom }
        : DatevBookingBuilder::Period { preparation.dateFrom, end };

    const QList<Invoice*> documents = fetchDocuments(preparation.dateFrom, end, includeCorrections, company, context);
    // Has to precede the loop over the documents below, which asks each one for its client and
    // would otherwise read them singly.
    readRelated(documents, context);

    if (!includeCorrections) {
        const QStringList excluded = excludedCreditNumbers(preparation.dateFrom, end, company, context);
        if (!excluded.isEmpty())
            issues.append(DatevValidationIssue::countedWarning(QStringLiteral("datev.excludedCorrections %lld %@"),
                excluded.size(), { qint64(excluded.size()), excluded.join(listSeparator) }));
    }
    // One memo for this preparation: it caches each deposit's receipts and payment events for
    // findings, bookings and control sum, and the originals of cancellations; it is dropped with
    // the preparation.
    DatevBookingBuilder::Memo memo;
    // Before the loop, because bookDocument looks up the cancelled deposit of a document through
    // the memo.
    memo.readOriginals(documents);
    // Handing over the memo's payments lets the receipts worked out for this finding serve the
    // bookings too.
    const QStringList unpaid = unpaidDepositNumbers(preparation.dateFrom, end, company, context, &memo.payments);
    if (!unpaid.isEmpty())
        issues.append(DatevValidationIssue::countedWarning(QStringLiteral("datev.unpaidDeposits %lld %@"),
            unpaid.size(), { qint64(unpaid.size()), unpaid.join(listSeparator) }));

    Notes notes;
    for (const Invoice* document : documents)
        bookDocument(*document, period, config.mapping, memo, notes, preparation);
    // Needs the finished loop: the notes are complete once the last document has been booked.
    appendNoteFindings(notes, config, issues);
    // Asks about the numbers of the selected documents, but the second holder of a number may lie
    // outside the period; open items would be ambiguous then as well.
    const QStringList duplicates = DatevExportService::duplicateNumbers(numbersOf(documents), company, context);
    if (!duplicates.isEmpty())
        issues.append(DatevValidationIssue::warning(
            QStringLiteral("Doppelte Rechnungsnummern im Zeitraum: %@ – offene Posten sind beim Steuerberater nicht "
                           "eindeutig zuordenbar."),
            { duplicates.join(listSeparator) }));
    // Checks the finished bookings rather than the settings, so accounts taken from clients are
    // covered too.
    checkBookedAccounts(preparation.bookings, issues);

    // The documents that reach the file: of 20 found, 2 without an amount and 1 cancellation of an
    // unpaid deposit leave 17. A document that failed to book is still counted, but its finding
    // blocks the export.
    preparation.invoiceCount
        = int(documents.size() - notes.zeroAmount.size() - notes.unbookedDepositCancellations.size());
    return preparation;
}

// ---- Export ----------------------------------------------------------------------------------------

Result<DatevExportService::ExportResult, DatevExportService::ExportFailure> DatevExportService::exportBatch(
    const Preparation& preparation, const Date& generatedAt)
{
    // The findings are tested again here, so a caller cannot write a blocked batch by skipping its
    // own check. A period without bookings is refused in the same way, even if no finding blocks.
    // The last test is needed before the config is dereferenced below.
    if (preparation.hasBlockingIssues() || preparation.bookings.isEmpty() || !preparation.config)
        return ExportFailure(ExportError::blocked);
    const DatevExportConfig& config = *preparation.config;
    DatevCSVWriter::Header header;
    // The time comes from the caller and no clock is read here.
    header.generatedAt = generatedAt;
    header.beraterNumber = config.beraterNumber;
    header.mandantNumber = config.mandantNumber;
    header.sachkontenLength = config.sachkontenLength;
    header.festschreibung = config.festschreibung;
    header.kontenrahmen = config.kontenrahmen;
    // The first day is enough to find the fiscal year, because prepare() blocks a period that
    // reaches into another one.
    header.fiscalYearStart = config.fiscalYearStart(preparation.dateFrom);
    header.dateFrom = preparation.dateFrom;
    header.dateTo = preparation.dateTo;
    header.bezeichnung = QStringLiteral("Rechnungsausgang");
    // Rendering gives the text, encoding turns it into bytes and can fail; the writer's error is
    // then passed on as it is, and description() finds the words for it.
    const auto bytes = DatevCSVWriter::encoded(DatevCSVWriter::render(preparation.bookings, header));
    if (!bytes)
        return ExportFailure(bytes.error());
    return ExportResult { bytes.value(), DatevCSVWriter::fileName(preparation.dateFrom, preparation.dateTo) };
}

// The failure holds either an error of the writer, which describes itself, or the refusal of
// exportBatch, for which there is one general text. The findings of the preparation tell the
// actual reasons.
QString DatevExportService::description(const ExportFailure& failure)
{
    if (const auto* write = std::get_if<DatevCSVWriter::WriteError>(&failure))
        return DatevCSVWriter::description(*write);
    return LocalizedStrings::text(QStringLiteral("datev.exportBlocked"));
}

// ---- Helpers ---------------------------------------------------------------------------------------

const QStringList& DatevExportService::watchedEntityNames()
{
    static const QStringList names = { QStringLiteral("Invoice"), QStringLiteral("InvoiceLineItem"),
        QStringLiteral("InvoicePayment"), QStringLiteral("Client"), QStringLiteral("CompanyProfile") };
    return names;
}

bool DatevExportService::isRelevantChange(const ObjectChanges& changes)
{
    // Sub-entities count: an additional company's profile is a CompanyProfile too, and the export
    // of that company reads it.
    return changes.touches(Invoice::entityDescription()) || changes.touches(InvoiceLineItem::entityDescription())
        || changes.touches(InvoicePayment::entityDescription()) || changes.touches(Client::entityDescription())
        || changes.touches(CompanyProfile::entityDescription(), true);
}

// The counterpart to isRelevantChange for changes that arrive as object IDs. Deletions count like
// insertions and updates, since a removed payment or line changes the bookings too.
bool DatevExportService::isRelevantMerge(const SavedChanges& changes)
{
    const EntityDescription* watched[] = { &Invoice::entityDescription(), &InvoiceLineItem::entityDescription(),
        &InvoicePayment::entityDescription(), &Client::entityDescription(), &CompanyProfile::entityDescription() };
    const auto relevant = [&watched](const QList<ObjectID>& ids) {
        return std::any_of(ids.begin(), ids.end(), [&watched](const ObjectID& id) {
            // An ID without an entity is skipped before it is dereferenced. isKindOf accepts
            // sub-entities for all five, which lets an additional company's profile match as well.
            return id.entity()
                && std::any_of(std::begin(watched), std::end(watched),
                    [&id](const EntityDescription* entity) { return id.entity()->isKindOf(*entity); });
        });
    };
    return relevant(changes.inserted) || relevant(changes.updated) || relevant(changes.deleted);
}

// The division happens for display alone: 746339 cents become 7463.39, while the sums themselves
// stay whole numbers.
QString DatevExportService::centsText(qint64 cents)
{
    // DATEV books in euro; the screen groups thousands like every other amount ("7.463,39 €").
    return CurrencyStore::format(double(cents) / 100.0, Currency::eur);
}

// Three outcomes, shown for a length of 4: \"8400\" passes silently, \"84000\" is a number of the
// wrong length and gives a warning, and an empty text or \"84A0\" is no account number and blocks.
// The label tells the user which kind of revenue the account is for.
void DatevExportService::checkAccount(
    const QString& account, const QString& label, int length, DatevValidationIssues& issues)
{
    if (DatevExportConfig::isDigits(account, 1, 9)) {
        if (account.size() != length)
            issues.append(DatevValidationIssue::warning(
                QStringLiteral("Das Erlöskonto %@ (%@) hat nicht die konfigurierte Sachkontenlänge (%lld Stellen)."),
                { account, label, qint64(length) }));
        return;
    }
    issues.append(DatevValidationIssue::block(
        QStringLiteral("Das Erlöskonto für %@ fehlt oder ist keine Kontonummer."), { label }));
}

// Asks only for the selected numbers: reading every invoice of the store would cost more than the
// rest of the preparation.
QStringList DatevExportService::duplicateNumbers(
    const QStringList& selected, const CompanyScope& company, ObjectContext& context)
{
    // A number selected twice is asked for once; its documents are counted from what the store
    // returns, not from the selection.
    const QSet<QString> unique(selected.cbegin(), selected.cend());
    // Sorted, SQLite builds its list of the values and walks the index along it instead of all over it.
    QStringList numbers(unique.cbegin(), unique.cend());
    std::sort(numbers.begin(), numbers.end());
    // Bound parameters per statement stay well below SQLite's limit.
    constexpr qsizetype chunk = 5000;
    // One statement for up to 5000 numbers from the given start; mid() shortens the last one.
    // 12,000 numbers take three statements, starting at 0, 5000 and 10,000. As the numbers are
    // unique, the holders of one number come back from a single statement.
    const auto requestFor = [](const QStringList& wanted, qsizetype start) {
        QVariantList values;
        for (const QString& number : wanted.mid(start, chunk))
            values.append(number);
        FetchRequest request(Invoice::entityDescription());
        request.where(Predicate::in(QStringLiteral("invoiceNumber"), values));
        return request;
    };
    // One entry for each document that counts, repeats included: a number that stands here twice
    // is held by two documents. Both ways below fill it by the same rule, this company and no
    // draft.
    QStringList carried;
    // Rows of a few columns are ten times cheaper than objects; they come from the store only, so
    // unsaved changes need the objects.
    if (context.hasChanges()) {
        for (qsizetype start = 0; start < numbers.size(); start += chunk) {
            FetchRequest request = requestFor(numbers, start);
            // Here company and status belong to the statement, as the objects are loaded anyway.
            request.where(company.predicate(QStringLiteral("companyID"),
                Predicate::notEqual(QStringLiteral("statusRaw"), QStringLiteral("draft")) && request.predicate));
            for (const Invoice* invoice : context.fetch<Invoice>(request).valueOr({}))
                carried.append(invoice->invoiceNumber());
        }
        return numbersUsedMoreThanOnce(carried);
    }
    // The numbers alone come from the number's index without visiting a row; only those stored more
    // than once are read again with status and company, which are compared here: in the statement
    // they would keep SQLite from the index.
    QHash<QString, int> stored;
    // Counts over all companies and drafts, so the result is a preselection: a number held once by
    // this company and once by a draft reaches 2 and is read again, and the second pass drops the
    // draft.
    for (qsizetype start = 0; start < numbers.size(); start += chunk) {
        FetchRequest request = requestFor(numbers, start);
        request.propertiesToFetch = { FetchExpression::property(QStringLiteral("invoiceNumber")) };
        (void)context.fetchValues(request, [&stored](const QVariantList& row) { ++stored[row.at(0).toString()]; });
    }
    QStringList candidates;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        // A number stored once cannot be a duplicate under any company, so it needs no second
        // reading. Usually few or none remain.
        if (it.value() > 1)
            candidates.append(it.key());
    }
    for (qsizetype start = 0; start < candidates.size(); start += chunk) {
        FetchRequest request = requestFor(candidates, start);
        request.propertiesToFetch = { FetchExpression::property(QStringLiteral("invoiceNumber")),
            FetchExpression::property(QStringLiteral("statusRaw")),
            FetchExpression::property(QStringLiteral("companyID")) };
        (void)context.fetchValues(request, [&](const QVariantList& row) {
            // The positions in the row follow propertiesToFetch: 0 is the number, 1 the status, 2
            // the company. Changing the order there means changing it here.
            const QVariant& owner = row.at(2);
            // A missing company gives an empty optional, which equals the scope's ID when that is
            // empty too. The ID may come as a UUID or as text: when the value does not convert to
            // a UUID directly, its text is parsed.
            const std::optional<QUuid> ownerID = owner.isNull() || !owner.isValid()
                ? std::nullopt
                : std::optional<QUuid>(
                    owner.value<QUuid>().isNull() ? QUuid::fromString(owner.toString()) : owner.value<QUuid>());
            if (ownerID == company.companyID() && row.at(1).toString() != QLatin1String("draft"))
                carried.append(row.at(0).toString());
        });
    }
    // Candidates whose other holders were drafts or belong to another company stand in the list
    // once by now and fall out here.
    return numbersUsedMoreThanOnce(carried);
}

// Debtor accounts are one digit longer than the general accounts: with a length of 4, \"10000\" to
// \"69999\" are inside, while \"1000\" is too short and \"70000\" starts too high. Only length and
// first character are tested, so the caller has to make sure that the text consists of digits, as
// bookDocument does before it notes a number.
bool DatevExportService::isOutsideDebtorRange(const QString& number, int accountLength)
{
    return number.size() != accountLength + 1 || number.isEmpty() || number.front() < u'1' || number.front() > u'6';
}
