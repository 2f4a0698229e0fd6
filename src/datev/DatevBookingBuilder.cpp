// The DATEV bookings of one document: revenue, margin split, deposit clearing, deposit payments and
// the reversal of a cancelled deposit.
#include "datev/DatevBookingBuilder.h"

#include "datev/DatevCSVWriter.h"
#include "datev/DatevExportConfig.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "payments/MarginScheme.h"
#include "payments/PaymentAllocationLookup.h"
#include "store/ObjectContext.h"
#include "tax/TextTrimming.h"

#include <QSet>

#include <cmath>

namespace {

// Turns one invoice document into debtor bookings and computes, by a separate route, the total
// they should add up to. bookings() first rejects amounts that do not fit into cents, then gathers
// the shared fields and chooses a path: payments for a deposit, reversed receipts for the
// cancellation of a deposit, otherwise revenue or margin, with deposit clearing added for final
// invoices and cancellations. Each path works in signed cents, skips zeros, picks an account and
// lets booking() translate the sign into Soll or Haben. expectedTotalCents() takes the same
// branches but rounds the document total and the deductions as sums. A Memo handed to both shares
// lookups between documents.
constexpr double centLimit = 9e15;
// The same 60 that DatevCSVWriter::bookingTextField() cuts to. bookingText() fits the tax suffix
// in beforehand, because that later cut takes from the end, where the suffix stands.
constexpr qsizetype bookingTextLength = 60;

// The product rounded half away from zero; it may still be infinite or out of range.
double roundedCentsProduct(double amount)
{
    // The addend is the largest double below 0.5. With 0.5 itself, a product of
    // 0.49999999999999994 would be rounded up to 1 by the addition alone. Exact halves still move
    // outwards: 0.125 gives 12.5 and then 13, and -0.125 gives -13. 1.005 gives 100, since its
    // product is slightly below 100.5.
    const double product = amount * 100;
    return std::trunc(product + std::copysign(0.49999999999999994, product));
}

// Values shared by the bookings of one document, worked out once by commonFields(). Date and text
// are defaults: a deposit payment brings its own date and a clearing its own text. When a deposit
// is cancelled they come from the cancellation, not from the deposit.
struct CommonFields
{
    QString date;
    QString documentField;
    QString text;
    QString debtor;
    BuyerLocation location = BuyerLocation::undetermined;
    std::optional<QString> euVATID;
    bool flatRate = false;
    TaxMode taxMode;
};

QString dayMonthText(const Date& date, DatevBookingBuilder::Memo* memo)
{
    return memo ? memo->dayMonthText(date) : DatevBookingBuilder::dayMonthText(date);
}

CommonFields commonFields(const Invoice& invoice, const DatevAccountMapping& mapping, DatevBookingBuilder::Memo* memo)
{
    CommonFields fields;
    fields.taxMode = TaxMode::fromStored(invoice.taxModeRaw());
    fields.date = dayMonthText(invoice.invoiceDate(), memo);
    fields.documentField = DatevCSVWriter::documentFieldText(invoice.invoiceNumber());
    const QString text = DatevBookingBuilder::bookingText(invoice);
    // Cleaned here once, so the paths hand fields.text on unchanged.
    fields.text = memo ? memo->bookingTextField(text) : DatevCSVWriter::bookingTextField(text);
    fields.debtor = DatevBookingBuilder::debtorAccount(invoice, mapping);
    fields.location = invoice.buyerLocation(mapping.companyCountry);
    // Reverse charge alone does not bring in a VAT ID; the buyer must also be in an EU member
    // state. revenueBookings() is the one path that writes the ID, the others pass none.
    if (fields.taxMode == TaxMode::intraCommunitySupply
        || (fields.taxMode == TaxMode::reverseCharge && fields.location == BuyerLocation::euMemberState))
        fields.euVATID = DatevBookingBuilder::normalizedEUVATID(invoice.clientVATIDSnapshot());
    fields.flatRate = invoice.appliesAgriculturalFlatRate(mapping.companyCountry);
    return fields;
}

// Splits a signed amount into an unsigned one and a side. With negativeIsHaben, 11900 becomes Soll
// and -11900 Haben; without it the sides swap. Zero would still get a side, so callers drop it
// first. The debtor is always konto and the resolved account gegenkonto, which is why the side
// alone carries the direction.
DatevBooking booking(qint64 signedCents, bool negativeIsHaben, const CommonFields& fields, const QString& date,
    const DatevAccountMapping::Resolution& account, const std::optional<QString>& euVATID, const QString& text)
{
    DatevBooking result;
    result.umsatzCents = signedCents < 0 ? -signedCents : signedCents;
    const bool haben = negativeIsHaben ? signedCents < 0 : signedCents >= 0;
    result.sollHaben = haben ? DatevSollHaben::haben : DatevSollHaben::soll;
    result.konto = fields.debtor;
    result.gegenkonto = account.account;
    result.buKey = account.buKey;
    result.belegdatumTTMM = date;
    result.belegfeld1 = fields.documentField;
    result.buchungstext = text;
    result.euVATID = euVATID;
    return result;
}

// Sums in euro without rounding any category, so the caller rounds once. A line net of 100.00 with
// an allowance of 10.00 and tax of 17.10 adds 107.10.
double categoriesTotal(const DatevBookingBuilder::Categories& categories)
{
    double net = 0;
    double tax = 0;
    for (const EInvoiceAmounts::Category& category : categories) {
        net += category.lineNet - category.allowance;
        tax += category.tax;
    }
    return net + tax;
}

// Needed before any booking is built: cents() turns an amount it cannot hold into 0, and the paths
// skip zeros, so such a category or deduction line would vanish without an error.
bool allBookable(const Invoice& invoice, const DatevBookingBuilder::Categories& categories)
{
    for (const EInvoiceAmounts::Category& category : categories) {
        if (!DatevBookingBuilder::isBookable(category.lineNet - category.allowance)
            || !DatevBookingBuilder::isBookable(category.tax))
            return false;
    }
    // Parts that fit can have a sum that does not: two nets of 5e13 euro are 5e15 cents each, but
    // 1e16 together.
    if (!DatevBookingBuilder::isBookable(categoriesTotal(categories)))
        return false;
    for (const DepositDeduction& deduction : invoice.depositDeductions()) {
        for (const DepositDeduction::VatLine& line : deduction.vatBreakdown) {
            if (!DatevBookingBuilder::isBookable(line.net) || !DatevBookingBuilder::isBookable(line.vat))
                return false;
        }
    }
    return true;
}

using Outcome = Result<QList<DatevBooking>, DatevBookingBuilder::Failure>;

// Books what was paid, not what was invoiced: one booking per payment event in the period and VAT
// share. A deposit without payments in the period gives an empty list, which is a success.
Outcome depositPaymentBookings(const Invoice& invoice, const DatevBookingBuilder::Period& period,
    const DatevAccountMapping& mapping, const CommonFields& fields, DatevBookingBuilder::Memo* memo)
{
    QList<DatevBooking> result;
    for (const PaymentEvent& event :
        DatevBookingBuilder::paymentEvents(invoice, period, memo ? &memo->payments : nullptr)) {
        // The day of the payment, not the invoice date in fields.date.
        const QString date = dayMonthText(event.date, memo);
        for (const PaymentShare& share : event.shares) {
            const qint64 amount = DatevBookingBuilder::cents(share.gross);
            // Tested before the account is looked up, so a rate without an account fails the
            // document only if there is money to book on it.
            if (amount == 0)
                continue;
            const auto account = mapping.depositAccount(fields.taxMode, fields.flatRate, share.rate);
            if (!account)
                return DatevBookingBuilder::Failure(account.error());
            result.append(booking(amount, true, fields, date, account.value(), std::nullopt, fields.text));
        }
    }
    return result;
}

// Mirrors depositPaymentBookings(). The receipts arrive negated, so 119.00 received, once booked
// as Soll, comes back as -11900 and is booked as Haben. No period is applied: the receipts are
// reversed together, under the date of the cancellation.
Outcome depositCancellationBookings(
    const Invoice& deposit, const DatevAccountMapping& mapping, const CommonFields& fields)
{
    QList<DatevBooking> result;
    for (const PaymentAllocation::DueCategory& receipt : DatevBookingBuilder::reversedDepositReceipts(deposit)) {
        const qint64 amount = DatevBookingBuilder::cents(receipt.gross);
        if (amount == 0)
            continue;
        const auto account = mapping.depositAccount(fields.taxMode, fields.flatRate, receipt.rate);
        if (!account)
            return DatevBookingBuilder::Failure(account.error());
        result.append(booking(amount, true, fields, fields.date, account.value(), std::nullopt, fields.text));
    }
    return result;
}

// One gross booking per VAT category. A single unresolved account discards the bookings already
// collected, so a document is never exported in part.
Outcome revenueBookings(
    const DatevBookingBuilder::Categories& categories, const DatevAccountMapping& mapping, const CommonFields& fields)
{
    QList<DatevBooking> result;
    for (const EInvoiceAmounts::Category& category : categories) {
        // Net and tax are rounded separately, which may differ by a cent from rounding their sum:
        // 10.004 and 1.004 give 1000 + 100 = 1100, while 11.008 gives 1101. expectedTotalCents()
        // rounds the sum.
        const qint64 amount = DatevBookingBuilder::cents(category.lineNet - category.allowance)
            + DatevBookingBuilder::cents(category.tax);
        if (amount == 0)
            continue;
        const auto account = mapping.revenueAccount(fields.taxMode, fields.location, fields.flatRate, category.rate);
        if (!account)
            return DatevBookingBuilder::Failure(account.error());
        result.append(booking(amount, true, fields, fields.date, account.value(), fields.euVATID, fields.text));
    }
    return result;
}

// Splits the document total over two accounts, the margin and the rest. It returns a plain list
// because the accounts come ready from the mapping and nothing here can fail to resolve.
QList<DatevBooking> marginBookings(const Invoice& invoice, const DatevBookingBuilder::Categories& categories,
    const DatevAccountMapping& mapping, const CommonFields& fields)
{
    const CompanyCountry country = mapping.companyCountry;
    const std::optional<MarginScheme> scheme
        = MarginScheme::forInvoice(invoice, country.standardVATRate().rate, country == CompanyCountry::switzerland);
    // Without a scheme for the invoice the margin is 0 and the whole total goes to the untaxed
    // account.
    const qint64 margin = scheme ? DatevBookingBuilder::cents(scheme->margin()) : 0;
    const qint64 total = DatevBookingBuilder::cents(categoriesTotal(categories));
    const DatevSupplyAccounts accounts = mapping.effectiveSupplyAccounts();
    QList<DatevBooking> result;
    // The second part is the remainder, not a rounded amount of its own, so both always add up to
    // the total: 500.00 with a margin of 120.00 gives 12000 and 38000.
    const std::pair<qint64, QString> parts[]
        = { { margin, accounts.marginTaxed }, { total - margin, accounts.marginUntaxed } };
    for (const auto& [amount, account] : parts) {
        if (amount != 0)
            result.append(
                booking(amount, true, fields, fields.date, { account, std::nullopt }, std::nullopt, fields.text));
    }
    return result;
}

// Takes the deposits already booked off the debtor again, one booking per deduction and VAT line.
// It uses the same depositAccount() lookup as the payment path, so that tax mode, flat rate and
// rate lead back to the same account.
Outcome depositClearingBookings(const Invoice& invoice, const DatevAccountMapping& mapping, const CommonFields& fields)
{
    QList<DatevBooking> result;
    for (const DepositDeduction& deduction : invoice.depositDeductions()) {
        // The text names the deducted deposit and therefore differs from fields.text; it has to be
        // cleaned here on its own.
        const QString text = DatevCSVWriter::bookingTextField(
            QStringLiteral("Verr. Abschlag ") + deduction.number + QLatin1Char(' ') + invoice.clientNameSnapshot());
        for (const DepositDeduction::VatLine& line : deduction.vatBreakdown) {
            const qint64 amount = DatevBookingBuilder::cents(line.net) + DatevBookingBuilder::cents(line.vat);
            if (amount == 0)
                continue;
            const auto account = mapping.depositAccount(fields.taxMode, fields.flatRate, line.rate);
            if (!account)
                return DatevBookingBuilder::Failure(account.error());
            // A deducted deposit credits the debtor; a negated one (a cancelled final invoice) debits it.
            result.append(booking(amount, false, fields, fields.date, account.value(), std::nullopt, text));
        }
    }
    return result;
}

} // namespace

qint64 DatevBookingBuilder::cents(double amount)
{
    const double rounded = roundedCentsProduct(amount);
    // Below 9e15 a double still holds every whole number exactly, as 2^53 is about 9.007e15, and
    // the conversion to qint64 is defined. NaN and infinity fail the first test.
    if (!std::isfinite(rounded) || std::abs(rounded) >= centLimit)
        return 0;
    return qint64(rounded);
}

bool DatevBookingBuilder::isBookable(double amount)
{
    // Must apply the same test as cents(); otherwise an accepted amount could still turn into 0.
    const double rounded = roundedCentsProduct(amount);
    return std::isfinite(rounded) && std::abs(rounded) < centLimit;
}

Result<QList<DatevBooking>, DatevBookingBuilder::Failure> DatevBookingBuilder::bookings(const Invoice& invoice,
    const Categories& categories, const Period& period, const DatevAccountMapping& mapping, Memo* memo)
{
    // Runs first and for every document type, so the paths can take a zero from these amounts as a
    // real zero.
    if (!allBookable(invoice, categories))
        return Failure(UnbookableAmountError {});
    const CommonFields fields = commonFields(invoice, mapping, memo);
    const DocumentType type = invoice.documentType();
    if (type == DocumentType::deposit)
        return depositPaymentBookings(invoice, period, mapping, fields, memo);
    // Has to come before the revenue branch, which would otherwise book the cancelled deposit as
    // negative or positive revenue instead of undoing its receipts.
    if (const Invoice* deposit = cancelledDepositInvoice(invoice, memo))
        return depositCancellationBookings(*deposit, mapping, fields);

    QList<DatevBooking> result;
    if (fields.taxMode.isMarginScheme()) {
        result = marginBookings(invoice, categories, mapping, fields);
    } else {
        Outcome revenue = revenueBookings(categories, mapping, fields);
        if (!revenue)
            return revenue;
        result = revenue.value();
    }
    // A cancellation is included because it may cancel a final invoice and then carries deductions
    // too. Without deductions the clearing adds nothing.
    if (type == DocumentType::finalInvoice || type == DocumentType::cancellation) {
        Outcome clearing = depositClearingBookings(invoice, mapping, fields);
        if (!clearing)
            return clearing;
        result.append(clearing.value());
    }
    return result;
}

// Kept apart from the booking lists on purpose of comparison with signedTotalCents(): it never
// looks up an account, so a lost or doubled booking shows as a difference. Its branches must stay
// in step with bookings().
qint64 DatevBookingBuilder::expectedTotalCents(
    const Invoice& invoice, const Categories& categories, const Period& period, Memo* memo)
{
    const DocumentType type = invoice.documentType();
    qint64 total = 0;
    if (type == DocumentType::deposit) {
        // Rounds the gross of the event, while the bookings round each share.
        for (const PaymentEvent& event : paymentEvents(invoice, period, memo ? &memo->payments : nullptr))
            total += cents(event.gross);
        return total;
    }
    if (const Invoice* deposit = cancelledDepositInvoice(invoice, memo)) {
        for (const PaymentAllocation::DueCategory& receipt : reversedDepositReceipts(*deposit))
            total += cents(receipt.gross);
        return total;
    }
    total = cents(categoriesTotal(categories));
    if (type == DocumentType::finalInvoice || type == DocumentType::cancellation) {
        // Deductions are summed in euro and rounded once. A total of 1190.00 with deposits of
        // 357.00 gives 119000 - 35700 = 83300.
        double deducted = 0;
        for (const DepositDeduction& deduction : invoice.depositDeductions())
            deducted += deduction.grossTotal;
        total -= cents(deducted);
    }
    return total;
}

qint64 DatevBookingBuilder::signedTotalCents(const QList<DatevBooking>& bookings)
{
    // Adds signedCents() and not umsatzCents, which has lost its sign in booking().
    qint64 total = 0;
    for (const DatevBooking& booking : bookings)
        total += booking.signedCents();
    return total;
}

QString DatevBookingBuilder::bookingText(const Invoice& invoice)
{
    QString prefix;
    switch (invoice.documentType()) {
    case DocumentType::standard:
        break;
    case DocumentType::cancellation: {
        // With an original number RE-17 the text begins "Storno RE-17 "; a missing or empty number
        // leaves just "Storno ", without a doubled blank.
        const std::optional<QString> original = invoice.originalInvoiceNumberSnapshot();
        prefix = original && !original->isEmpty() ? QStringLiteral("Storno ") + *original + QLatin1Char(' ')
                                                  : QStringLiteral("Storno ");
        break;
    }
    case DocumentType::creditNote:
        prefix = QStringLiteral("Gutschrift ");
        break;
    case DocumentType::deposit:
        prefix = QStringLiteral("Abschlag ");
        break;
    case DocumentType::finalInvoice:
        prefix = QStringLiteral("Schlussrechnung ");
        break;
    case DocumentType::correction:
        prefix = QStringLiteral("Berichtigung ");
        break;
    }
    const QString text = prefix + invoice.clientNameSnapshot();

    QString suffix;
    switch (TaxMode::fromStored(invoice.taxModeRaw())) {
    case TaxMode::regular:
        // The flat-rate note applies only in the regular mode; in the other modes the suffix comes
        // from the mode itself.
        if (invoice.flatRateSchemeRaw() == QStringLiteral("de.24"))
            suffix = QStringLiteral(" § 24 UStG");
        break;
    case TaxMode::kleinunternehmer:
        suffix = QStringLiteral(" § 19 UStG");
        break;
    case TaxMode::reverseCharge:
        suffix = QStringLiteral(" § 13b UStG");
        break;
    case TaxMode::intraCommunitySupply:
        suffix = QStringLiteral(" § 4 Nr. 1b UStG");
        break;
    case TaxMode::exportSupply:
        suffix = QStringLiteral(" § 4 Nr. 1a UStG");
        break;
    case TaxMode::notTaxable:
        suffix = QStringLiteral(" nicht steuerbar");
        break;
    case TaxMode::marginSecondHand:
    case TaxMode::marginArt:
    case TaxMode::marginCollectors:
        suffix = QStringLiteral(" § 25a UStG");
        break;
    }
    // Returned uncut: the cut to 60 is left to bookingTextField(), as there is no suffix to
    // protect.
    if (suffix.isEmpty())
        return text;
    const qsizetype suffixLength = DatevCSVWriter::graphemeCount(suffix);
    if (DatevCSVWriter::graphemeCount(text) + suffixLength <= bookingTextLength)
        return text + suffix;
    // Shortens the front so the suffix stays whole. " § 13b UStG" has 11 graphemes, so a text of
    // 70 keeps its first 49 and the result has 60.
    QString cut = DatevCSVWriter::leftGraphemes(text, std::max<qsizetype>(bookingTextLength - suffixLength, 0));
    // The suffix begins with a blank of its own; a blank left at the cut would double it.
    qsizetype start = 0;
    qsizetype end = cut.size();
    while (start < end && (cut.at(start) == u' ' || cut.at(start) == u'\t'))
        ++start;
    while (end > start && (cut.at(end - 1) == u' ' || cut.at(end - 1) == u'\t'))
        --end;
    return cut.mid(start, end - start) + suffix;
}

// The number is read from the client object, while name and VAT ID come from the invoice. No
// client, no number or a number with other characters all end at the collective account. It stays
// text, so leading zeros survive.
QString DatevBookingBuilder::debtorAccount(const Invoice& invoice, const DatevAccountMapping& mapping)
{
    if (const Client* client = invoice.client()) {
        if (const std::optional<QString> stored = client->datevDebitorNumber()) {
            const QString number = TextTrimming::trimmedBlanks(*stored);
            if (DatevExportConfig::isDigitsOnly(number))
                return number;
        }
    }
    return mapping.sammeldebitor;
}

std::optional<QString> DatevBookingBuilder::normalizedEUVATID(const std::optional<QString>& vatID)
{
    if (!vatID)
        return std::nullopt;
    QString result;
    // "de 123.456.789" becomes "DE123456789". The ranges are spelled out so that letters beyond
    // ASCII drop out as well.
    for (const QChar c : vatID->toUpper()) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9'))
            result.append(c);
    }
    // Cut after filtering, so blanks and dots do not use up the 15 places.
    result.truncate(15);
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

QString DatevBookingBuilder::dayMonthText(const Date& date)
{
    const QDate day = date.localDay();
    // Padded to two digits each, so the text has four characters and no year: day 7 of month 11
    // gives "0711".
    return QStringLiteral("%1%2").arg(day.day(), 2, 10, QLatin1Char('0')).arg(day.month(), 2, 10, QLatin1Char('0'));
}

const Invoice* DatevBookingBuilder::cancelledDepositInvoice(const Invoice& invoice, Memo* memo)
{
    // The original is looked up through the context of the cancellation, so an invoice outside a
    // context counts as no deposit cancellation.
    if (invoice.documentType() != DocumentType::cancellation || !invoice.managedObjectContext())
        return nullptr;
    const std::optional<QUuid> originalID = invoice.originalInvoiceID();
    if (!originalID)
        return nullptr;
    ObjectContext& context = *invoice.managedObjectContext();
    const Invoice* original = memo ? memo->original(*originalID, context) : Invoice::fetch(*originalID, context);
    // An original that is not found is treated like one of another type, and the document then
    // takes the ordinary revenue path.
    if (!original || original->storedDocumentType() != DocumentType::deposit)
        return nullptr;
    return original;
}

QList<PaymentEvent> DatevBookingBuilder::paymentEvents(
    const Invoice& invoice, const Period& period, PaymentAllocationLookup* lookup)
{
    PaymentAllocationLookup fresh;
    QList<PaymentEvent> inside;
    // Both arms are lvalues, so a given lookup is used itself and not copied; what it keeps serves
    // later calls. The local one serves this call alone.
    for (const PaymentEvent& event : (lookup ? *lookup : fresh).events(invoice)) {
        // With the end excluded, two exports that meet at a boundary do not both book the payment
        // lying on it.
        if (period.contains(event.date))
            inside.append(event);
    }
    return inside;
}

QList<PaymentAllocation::DueCategory> DatevBookingBuilder::reversedDepositReceipts(const Invoice& depositInvoice)
{
    QList<PaymentAllocation::DueCategory> receipts = PaymentAllocation::receiptsByCategory(depositInvoice);
    // Changes the local list only. A receipt of 119.00 with 19.00 tax becomes -119.00 and -19.00.
    for (PaymentAllocation::DueCategory& receipt : receipts) {
        receipt.gross = -receipt.gross;
        receipt.tax = -receipt.tax;
    }
    return receipts;
}

// ---- Memo of one preparation -----------------------------------------------------------------------

void DatevBookingBuilder::Memo::readOriginals(const QList<Invoice*>& documents)
{
    QVariantList ids;
    QSet<QUuid> wanted;
    ObjectContext* context = nullptr;
    for (const Invoice* document : documents) {
        if (document->documentType() != DocumentType::cancellation || !document->managedObjectContext())
            continue;
        // Ids already known or already collected are passed over, so several cancellations of one
        // original ask for it once.
        const std::optional<QUuid> id = document->originalInvoiceID();
        if (id && !m_originals.contains(*id) && !wanted.contains(*id)) {
            wanted.insert(*id);
            ids.append(*id);
            // One context serves the whole fetch, and the memo is keyed by id alone. The documents
            // of one memo must therefore belong to the same context.
            context = document->managedObjectContext();
        }
    }
    if (!context)
        return;
    // Bound parameters per statement stay well below SQLite's limit.
    constexpr qsizetype chunk = 5000;
    QHash<QUuid, const Invoice*> found;
    // 12000 ids are read in steps of 5000, 5000 and 2000. The memo is filled only after the last
    // step, so a failed step leaves it as it was.
    for (qsizetype start = 0; start < ids.size(); start += chunk) {
        const auto fetched = context->fetch<Invoice>(
            Invoice::fetchRequest().where(Predicate::in(QStringLiteral("id"), ids.mid(start, chunk))));
        // Left to be fetched one by one.
        if (!fetched)
            return;
        // The first of an id, as a fetch of that id alone finds it.
        for (const Invoice* invoice : fetched.value()) {
            if (!found.contains(invoice->id()))
                found.insert(invoice->id(), invoice);
        }
    }
    // An id without an invoice has none: it is not asked again.
    for (const QUuid& id : std::as_const(wanted))
        m_originals.insert(id, found.value(id));
}

const Invoice* DatevBookingBuilder::Memo::original(const QUuid& id, ObjectContext& context)
{
    const auto known = m_originals.constFind(id);
    // Tests whether the id is known, not whether the pointer is set: a stored null means the
    // invoice does not exist and is returned without another fetch.
    if (known != m_originals.cend())
        return *known;
    const Invoice* fetched = Invoice::fetch(id, context);
    m_originals.insert(id, fetched);
    return fetched;
}

QString DatevBookingBuilder::Memo::dayMonthText(const Date& date)
{
    // The key is the exact instant, so two times on one day have an entry each. The kept text
    // depends on the time zone in force when it was made.
    const auto known = m_dayTexts.constFind(date.secondsSinceReference());
    if (known != m_dayTexts.cend())
        return *known;
    const QString text = DatevBookingBuilder::dayMonthText(date);
    m_dayTexts.insert(date.secondsSinceReference(), text);
    return text;
}

QString DatevBookingBuilder::Memo::bookingTextField(const QString& text)
{
    // Keyed by the text before cleaning, which saves the grapheme walk and folding for repeated
    // texts.
    const auto known = m_textFields.constFind(text);
    if (known != m_textFields.cend())
        return *known;
    const QString field = DatevCSVWriter::bookingTextField(text);
    m_textFields.insert(text, field);
    return field;
}
