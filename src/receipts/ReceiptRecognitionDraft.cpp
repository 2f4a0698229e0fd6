// What the receipt text analysis read from one PDF or photo.
#include "receipts/ReceiptRecognitionDraft.h"

#include "receipts/EInvoiceExpenseDraft.h"
#include "receipts/SupplierMatcher.h"

#include "model/Expense.h"
#include "model/Supplier.h"
#include "tax/Money.h"

#include <QSet>

#include <algorithm>
#include <cmath>

// Turns a reading of the text analysis into a draft in the application's own types and derives
// suggestions from it. make() is the way in: it copies the values, converts days and amounts, and
// stores the places where each field was found. From the finished draft, findSupplier() looks for
// a stored supplier, supplierDraft() and offersNewSupplier() prepare a new one, and
// suggestedTaxTreatment() weighs hints and rates against the company's identity. Supplier lookup
// and supplier draft share this list of mail domains, so that an address at a general mail
// provider is not taken as a sign of one particular seller.
const QSet<QString>& ReceiptRecognitionDraft::commonMailboxDomains()
{
    // Entries must be in lower case, because emailDomain() lower-cases what is looked up here; an
    // entry with a capital would not be found.
    static const QSet<QString> domains {
        QStringLiteral("gmail.com"),
        QStringLiteral("googlemail.com"),
        QStringLiteral("outlook.com"),
        QStringLiteral("hotmail.com"),
        QStringLiteral("live.com"),
        QStringLiteral("msn.com"),
        QStringLiteral("yahoo.com"),
        QStringLiteral("yahoo.de"),
        QStringLiteral("yahoo.fr"),
        QStringLiteral("icloud.com"),
        QStringLiteral("me.com"),
        QStringLiteral("mac.com"),
        QStringLiteral("aol.com"),
        QStringLiteral("gmx.de"),
        QStringLiteral("gmx.net"),
        QStringLiteral("gmx.at"),
        QStringLiteral("gmx.ch"),
        QStringLiteral("web.de"),
        QStringLiteral("t-online.de"),
        QStringLiteral("freenet.de"),
        QStringLiteral("posteo.de"),
        QStringLiteral("mailbox.org"),
        QStringLiteral("bluewin.ch"),
        QStringLiteral("orange.fr"),
        QStringLiteral("free.fr"),
        QStringLiteral("laposte.net"),
        QStringLiteral("sfr.fr"),
        QStringLiteral("wp.pl"),
        QStringLiteral("onet.pl"),
        QStringLiteral("o2.pl"),
        QStringLiteral("interia.pl"),
        QStringLiteral("proton.me"),
    };
    return domains;
}

std::optional<QString> ReceiptRecognitionDraft::emailDomain(const QString& address)
{
    // The last @ is the separator, since a quoted local part may contain one itself. Text without
    // an @, or with nothing after it, has no domain; "Shop.Example" after the sign gives
    // "shop.example".
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at < 0 || at + 1 >= address.size())
        return std::nullopt;
    return address.mid(at + 1).toLower();
}

std::optional<SupplierDraft> ReceiptRecognitionDraft::supplierDraft() const
{
    // The name is the one thing a supplier draft cannot do without; all other details may stay
    // unset.
    if (!sellerName || sellerName->isEmpty())
        return std::nullopt;
    SupplierDraft draft;
    draft.name = *sellerName;
    // Takes the first address outside the general mail providers, in its original spelling. If
    // there is none, the draft goes without an address.
    for (const QString& address : emails) {
        const std::optional<QString> domain = emailDomain(address);
        if (domain && !commonMailboxDomains().contains(*domain)) {
            draft.email = address;
            break;
        }
    }
    // A country read from the document wins; the VAT ID is asked only when there is none.
    if (sellerCountryCode)
        draft.countryCode = sellerCountryCode;
    else if (sellerVATID)
        draft.countryCode = vatCountryCode(sellerVATID, std::nullopt);
    draft.vatID = sellerVATID;
    draft.taxNumber = sellerTaxNumber;
    draft.iban = iban;
    draft.bic = bic;
    return draft;
}

bool ReceiptRecognitionDraft::offersNewSupplier() const
{
    // make() leaves the kind unset for an invoice, so an unset kind passes this test. The name is
    // not checked: supplierDraft() can still give none after a true here.
    const bool isReceipt = documentKind && *documentKind == ExpenseDocumentKind::receipt;
    return !isReceipt && (sellerVATID || iban);
}

namespace {

// Makes rates comparable as whole numbers in steps of a tenth of a percent: 0.19 gives 190 and
// 0.077 gives 77. Comparing the doubles directly would separate equal rates that differ only in
// their last binary digits.
qint64 thousandths(double rate)
{
    return qint64(std::round(rate * 1000));
}

} // namespace

// Explicit hints on the document come first, then the rates decide. With own rates of 0.19 and
// 0.07 in "DE", a seller from "PL" charging 0.23 gives foreignVAT, since 230 is not among 190 and
// 70; the same seller charging 0.19 gives standard. A smallBusiness hint decides nothing here and
// goes on to the rates.
ExpenseTaxTreatment ReceiptRecognitionDraft::suggestedTaxTreatment(
    const ReceiptRecognition::OwnIdentity& identity) const
{
    if (taxHint == ReceiptTaxHint::reverseCharge)
        return ExpenseTaxTreatment::reverseCharge;
    if (taxHint == ReceiptTaxHint::intraCommunity)
        return ExpenseTaxTreatment::intraCommunity;
    QList<double> lineRates;
    // Lines without any tax say nothing about whose tax was charged, so they are left out; a
    // document with only such lines ends as standard.
    for (const DraftVATLine& line : vatLines) {
        if (line.isValueAddedTax() && line.vatCents != 0)
            lineRates.append(line.rate);
    }
    if (lineRates.isEmpty() || !identity.countryCode || identity.rates.isEmpty())
        return ExpenseTaxTreatment::standard;
    std::optional<QString> sellerCountry;
    // An ID beginning with "EU" belongs to a one-stop-shop registration and names no member state,
    // so the country read from the document has to serve instead.
    if (sellerVATID && !sellerVATID->startsWith(QLatin1String("EU")))
        sellerCountry = vatCountryCode(sellerVATID, std::nullopt);
    if (!sellerCountry)
        sellerCountry = sellerCountryCode;
    QSet<qint64> own;
    for (const double rate : identity.rates)
        own.insert(thousandths(rate));
    // Both flags can be true at once. Lines at 0.19 and 0.20 against an own rate of 0.19 set both,
    // and the seller's country then settles which one counts.
    const auto anyOwn
        = std::any_of(lineRates.cbegin(), lineRates.cend(), [&](double r) { return own.contains(thousandths(r)); });
    const auto anyForeign
        = std::any_of(lineRates.cbegin(), lineRates.cend(), [&](double r) { return !own.contains(thousandths(r)); });
    // Without a seller country, one matching rate is enough for standard; foreignVAT needs every
    // taxed line to be unknown to the company.
    if (!sellerCountry)
        return anyOwn ? ExpenseTaxTreatment::standard : ExpenseTaxTreatment::foreignVAT;
    // A seller in the company's own country stays standard even with a rate the identity does not
    // list.
    if (*sellerCountry == *identity.countryCode)
        return ExpenseTaxTreatment::standard;
    // For a seller abroad the weight is reversed: a single rate that is not the company's own
    // makes it foreignVAT.
    return anyForeign ? ExpenseTaxTreatment::foreignVAT : ExpenseTaxTreatment::standard;
}

// ---- The draft of a reading -----------------------------------------------------------------------

namespace {

double fraction(const Murello::Decimal& value)
{
    return value.toString().toDouble();
}

std::optional<Date> noon(const Murello::ReceiptDay& day, const QTimeZone& zone)
{
    // The ranges are checked before the values are narrowed to int. 30 February passes this test
    // and is refused by the date check below.
    if (day.year < 1 || day.year > 9999 || day.month < 1 || day.month > 12 || day.day < 1 || day.day > 31)
        return std::nullopt;
    const QDate date(int(day.year), int(day.month), int(day.day));
    if (!date.isValid())
        return std::nullopt;
    // Midday keeps the calendar day stable when the moment is viewed from a nearby zone: noon in
    // Berlin is 10:00 or 11:00 UTC on the same day, while midnight would fall on the day before.
    // An invalid zone is replaced by the system's.
    const QDateTime moment(date, QTime(12, 0), zone.isValid() ? zone : QTimeZone::systemTimeZone());
    return moment.isValid() ? std::optional<Date>(Date::fromDateTime(moment)) : std::nullopt;
}

// Drops the evidence that comes with a value; make() stores that separately through keep().
template <typename T> std::optional<T> valueOf(const std::optional<Murello::ReceiptValue<T>>& value)
{
    return value ? std::optional<T>(value->value) : std::nullopt;
}

} // namespace

const QList<ReceiptRecognitionDraft::Field>& ReceiptRecognitionDraft::allFields()
{
    // A new field has to be added by hand here, in rawValue() and in hasValue(). Left out of those
    // switches, it would have an empty name and count as having no value.
    static const QList<Field> fields { Field::seller, Field::number, Field::invoiceDate, Field::serviceDate,
        Field::dueDate, Field::amounts, Field::currency, Field::vatID, Field::iban, Field::paymentMethod, Field::paid,
        Field::documentKind, Field::taxTreatment };
    return fields;
}

QString ReceiptRecognitionDraft::rawValue(Field field)
{
    switch (field) {
    case Field::seller:
        return QStringLiteral("seller");
    case Field::number:
        return QStringLiteral("number");
    case Field::invoiceDate:
        return QStringLiteral("invoiceDate");
    case Field::serviceDate:
        return QStringLiteral("serviceDate");
    case Field::dueDate:
        return QStringLiteral("dueDate");
    case Field::amounts:
        return QStringLiteral("amounts");
    case Field::currency:
        return QStringLiteral("currency");
    case Field::vatID:
        return QStringLiteral("vatID");
    case Field::iban:
        return QStringLiteral("iban");
    case Field::paymentMethod:
        return QStringLiteral("paymentMethod");
    case Field::paid:
        return QStringLiteral("paid");
    case Field::documentKind:
        return QStringLiteral("documentKind");
    case Field::taxTreatment:
        return QStringLiteral("taxTreatment");
    }
    return {};
}

qint64 ReceiptRecognitionDraft::cents(const Murello::Decimal& amount)
{
    // Rounding comes before the multiplication so that the product is whole: 12.344 becomes 12.34
    // and then 1234. The step relies on the product being written without a decimal point, since
    // toLongLong() returns 0 for text such as "1234.00".
    return (amount.rounded(2) * Murello::Decimal(100)).toString().toLongLong();
}

DraftVATLine ReceiptRecognitionDraft::vatLine(const Murello::ReceiptTaxLine& line, const Murello::ReceiptAmounts& amounts)
{
    DraftVATLine drafted;
    // The rate is a fraction, no amount: four decimals of it as a number of the form.
    drafted.rate = Money::roundedToDecimals(fraction(line.rate), 4);
    drafted.netCents = cents(line.net);
    drafted.vatCents = cents(line.tax);
    // "S" is the EN 16931 category for standard-rated tax and covers reduced rates such as 0.07
    // too. A zero rate keeps the default category, because zero-rated, exempt and reverse-charge
    // lines have codes of their own.
    if (drafted.rate != 0)
        drafted.category = QStringLiteral("S");
    drafted.isDerivedFromGross = amounts.taxLinesAreDerived;
    return drafted;
}

std::optional<ReceiptRecognitionDraft> ReceiptRecognitionDraft::make(
    const Murello::ReceiptReading& reading, const QTimeZone& zone)
{
    // Nothing usable gives no draft at all; recognize() relies on this to tell when a photo needs
    // the draft of nothingRead().
    if (reading.isEmpty())
        return std::nullopt;
    ReceiptRecognitionDraft draft;
    // Stores places only when there are some, so a field without evidence has no entry instead of
    // an empty one.
    const auto keep = [&draft](Field field, const QList<Murello::ReceiptEvidence>& places) {
        if (!places.isEmpty())
            draft.evidence.insert(field, places);
    };
    switch (reading.source) {
    case Murello::ReceiptTextSource::pdfText:
        draft.source = ReceiptTextSource::pdfText;
        break;
    case Murello::ReceiptTextSource::ocr:
        draft.source = ReceiptTextSource::ocr;
        break;
    case Murello::ReceiptTextSource::mixed:
        draft.source = ReceiptTextSource::mixed;
        break;
    }
    draft.sellerName = valueOf(reading.sellerName);
    if (reading.sellerName)
        keep(Field::seller, reading.sellerName->evidence);
    draft.sellerVATID = valueOf(reading.sellerVATID);
    if (reading.sellerVATID)
        keep(Field::vatID, reading.sellerVATID->evidence);
    draft.sellerTaxNumber = valueOf(reading.sellerTaxNumber);
    draft.vatIDs = reading.vatIDs;
    draft.iban = valueOf(reading.iban);
    if (reading.iban)
        keep(Field::iban, reading.iban->evidence);
    draft.ibans = reading.ibans;
    draft.bic = valueOf(reading.bic);
    draft.emails = reading.emails;
    draft.sellerCountryCode = reading.sellerCountryCode;
    draft.number = valueOf(reading.invoiceNumber);
    if (reading.invoiceNumber)
        keep(Field::number, reading.invoiceNumber->evidence);
    // The places are kept even if noon() refuses the day, so an entry in the evidence does not
    // prove a value; hasValue() tells that. The other dates below behave the same way.
    if (reading.invoiceDate) {
        draft.invoiceDate = noon(reading.invoiceDate->value, zone);
        keep(Field::invoiceDate, reading.invoiceDate->evidence);
    }
    if (reading.dueDate) {
        draft.dueDate = noon(reading.dueDate->value, zone);
        keep(Field::dueDate, reading.dueDate->evidence);
    }
    // A period of several days is the service period; a period of one day yields to a service date.
    if (reading.servicePeriod && reading.servicePeriod->value.first < reading.servicePeriod->value.second) {
        // Only one of these branches runs. With a period from 1 to 31 March and a service date of
        // 15 March, the period is kept and serviceDate stays unset.
        draft.servicePeriodStart = noon(reading.servicePeriod->value.first, zone);
        draft.servicePeriodEnd = noon(reading.servicePeriod->value.second, zone);
        keep(Field::serviceDate, reading.servicePeriod->evidence);
    } else if (reading.servicePeriod && reading.serviceDate) {
        // With a period of just 5 March and a service date of 7 March, the draft takes 7 March.
        draft.serviceDate = noon(reading.serviceDate->value, zone);
        keep(Field::serviceDate, reading.serviceDate->evidence);
    } else if (reading.servicePeriod) {
        // A period whose end lies before its start also arrives here, and its first day is used.
        draft.serviceDate = noon(reading.servicePeriod->value.first, zone);
        keep(Field::serviceDate, reading.servicePeriod->evidence);
    } else if (reading.serviceDate) {
        draft.serviceDate = noon(reading.serviceDate->value, zone);
        keep(Field::serviceDate, reading.serviceDate->evidence);
    }
    draft.currencyCode = valueOf(reading.currencyCode);
    if (reading.currencyCode)
        keep(Field::currency, reading.currencyCode->evidence);
    if (reading.amounts) {
        const Murello::ReceiptAmounts& amounts = *reading.amounts;
        draft.gross = amounts.gross;
        for (const Murello::ReceiptTaxLine& line : amounts.taxLines)
            draft.vatLines.append(vatLine(line, amounts));
        draft.amountsAreConsistent = amounts.isConsistent;
        // Without any tax line the division into net and tax was not read from the document
        // either, so this counts as derived too.
        draft.vatLinesAreDerived = amounts.taxLinesAreDerived || amounts.taxLines.isEmpty();
        draft.amountDoubts = amounts.doubts;
        keep(Field::amounts, amounts.evidence);
    }
    // Filled independently of the main amounts, so it can be present when those are missing.
    if (reading.grossInOtherCurrency) {
        draft.otherCurrencyCode = reading.grossInOtherCurrency->code;
        draft.otherCurrencyAmount = reading.grossInOtherCurrency->amount;
    }
    if (reading.documentKind) {
        switch (reading.documentKind->value) {
        case Murello::ReceiptDocumentKind::invoice:
            break;
        case Murello::ReceiptDocumentKind::creditNote:
            draft.documentKind = ExpenseDocumentKind::creditNote;
            break;
        case Murello::ReceiptDocumentKind::receipt:
            draft.documentKind = ExpenseDocumentKind::receipt;
            break;
        }
        // A recognised invoice keeps its places, though the draft names no kind.
        keep(Field::documentKind, reading.documentKind->evidence);
    }
    if (reading.paymentMethod) {
        // Translates into the application's own enum value by value; a method added to the
        // analysis needs a case here, or the draft gets its places without a method.
        switch (reading.paymentMethod->value) {
        case Murello::ReceiptPaymentMethod::bankTransfer:
            draft.paymentMethod = ExpensePaymentMethod::bankTransfer;
            break;
        case Murello::ReceiptPaymentMethod::directDebit:
            draft.paymentMethod = ExpensePaymentMethod::directDebit;
            break;
        case Murello::ReceiptPaymentMethod::card:
            draft.paymentMethod = ExpensePaymentMethod::card;
            break;
        case Murello::ReceiptPaymentMethod::cash:
            draft.paymentMethod = ExpensePaymentMethod::cash;
            break;
        case Murello::ReceiptPaymentMethod::paypal:
            draft.paymentMethod = ExpensePaymentMethod::paypal;
            break;
        }
        keep(Field::paymentMethod, reading.paymentMethod->evidence);
    }
    if (reading.isPaid) {
        draft.isPaid = reading.isPaid->value;
        keep(Field::paid, reading.isPaid->evidence);
    }
    // Independent of isPaid: a payment date does not by itself mark the draft as paid. No places
    // are stored for it.
    if (reading.paidDate)
        draft.paidDate = noon(reading.paidDate->value, zone);
    if (reading.taxHint) {
        switch (reading.taxHint->value) {
        case Murello::ReceiptTaxHint::reverseCharge:
            draft.taxHint = ReceiptTaxHint::reverseCharge;
            break;
        case Murello::ReceiptTaxHint::intraCommunity:
            draft.taxHint = ReceiptTaxHint::intraCommunity;
            break;
        // Kept in the draft although it leads to no tax treatment: hasValue() does not count it
        // for that field.
        case Murello::ReceiptTaxHint::smallBusiness:
            draft.taxHint = ReceiptTaxHint::smallBusiness;
            break;
        }
        keep(Field::taxTreatment, reading.taxHint->evidence);
    }
    draft.paymentReference = valueOf(reading.paymentReference);
    return draft;
}

bool ReceiptRecognitionDraft::hasValue(Field field) const
{
    switch (field) {
    case Field::seller:
        return sellerName.has_value();
    case Field::number:
        return number.has_value();
    case Field::invoiceDate:
        return invoiceDate.has_value();
    case Field::serviceDate:
        // Either form of service time counts; for a period its start is enough.
        return serviceDate || servicePeriodStart;
    case Field::dueDate:
        return dueDate.has_value();
    case Field::amounts:
        return gross.has_value();
    case Field::currency:
        return currencyCode.has_value();
    case Field::vatID:
        return sellerVATID.has_value();
    case Field::iban:
        return iban.has_value();
    case Field::paymentMethod:
        return paymentMethod.has_value();
    case Field::paid:
        // A document read as unpaid and one that says nothing about payment both give false.
        return isPaid;
    case Field::documentKind:
        return documentKind.has_value();
    case Field::taxTreatment:
        // Counts just the two hints that suggestedTaxTreatment() turns directly into a treatment.
        return taxHint == ReceiptTaxHint::reverseCharge || taxHint == ReceiptTaxHint::intraCommunity;
    }
    return false;
}

ReceiptRecognitionDraft ReceiptRecognitionDraft::nothingRead(ReceiptTextSource source)
{
    ReceiptRecognitionDraft draft;
    draft.source = source;
    return draft;
}

bool ReceiptRecognitionDraft::isNothingRead() const
{
    // Compares with a blank draft of the same source, so the source alone never makes a draft
    // count as read.
    return *this == nothingRead(source);
}

// ---- Supplier lookup ------------------------------------------------------------------------------

Supplier* ReceiptRecognitionDraft::findSupplier(
    const CompanyScope& scope, ObjectContext& context, const ReceiptRecognition::OwnIdentity& identity) const
{
    // The search goes through the seller's details together, then the other VAT IDs, the other
    // IBANs and last the mail domains. The first hit ends it, so a later step cannot overrule an
    // earlier one.
    const SupplierMatcher::Identity seller { sellerName, sellerVATID, sellerTaxNumber, iban };
    if (const std::optional<SupplierMatcher::Match> match = SupplierMatcher::findMatch(seller, scope, context))
        return match->supplier;
    for (const QString& vatID : vatIDs) {
        const std::optional<QString> key = SupplierMatcher::normalizedVATID(vatID);
        // Skips the ID already searched with the seller and the user's own. The identity holds
        // normalized keys, so the spelling on the document is compared both as it stands and
        // normalized; otherwise an own ID written differently would be looked up as a supplier's.
        if (vatID == sellerVATID || identity.vatIDs.contains(vatID) || (key && identity.vatIDs.contains(*key)))
            continue;
        // The search identity holds this ID alone, so the seller's name and other details cannot
        // influence the match.
        SupplierMatcher::Identity only;
        only.vatID = vatID;
        if (const auto match = SupplierMatcher::match(only, SupplierMatcher::fetchCandidates(scope, context)))
            return match->supplier;
    }
    for (const QString& other : ibans) {
        const std::optional<QString> key = SupplierMatcher::normalizedIBAN(other);
        // The user's own account may be printed on a document as well; it must not lead to a
        // supplier.
        if (other == iban || identity.ibans.contains(other) || (key && identity.ibans.contains(*key)))
            continue;
        SupplierMatcher::Identity only;
        only.iban = other;
        if (const auto match = SupplierMatcher::match(only, SupplierMatcher::fetchCandidates(scope, context)))
            return match->supplier;
    }
    // A set, so several addresses at one company count as a single domain.
    QSet<QString> domains;
    for (const QString& address : emails) {
        const std::optional<QString> domain = emailDomain(address);
        if (domain && !commonMailboxDomains().contains(*domain))
            domains.insert(*domain);
    }
    if (domains.isEmpty())
        return nullptr;
    Supplier* found = nullptr;
    for (Supplier* candidate : SupplierMatcher::fetchCandidates(scope, context)) {
        const std::optional<QString> address = candidate->email();
        const std::optional<QString> domain = address ? emailDomain(*address) : std::nullopt;
        if (!domain || !domains.contains(*domain))
            continue;
        // Two suppliers at matching domains leave the choice open, so none is returned rather than
        // whichever came first.
        if (found)
            return nullptr;
        found = candidate;
    }
    return found;
}

std::optional<double> ReceiptRecognitionDraft::formAmount(const std::optional<Murello::Decimal>& amount)
{
    if (!amount)
        return std::nullopt;
    // Goes through whole cents, so the form gets the double nearest to a two-decimal amount:
    // 12.344 gives 1234 and then 12.34. An absent amount stays absent and does not become 0.
    return double(cents(*amount)) / 100;
}
