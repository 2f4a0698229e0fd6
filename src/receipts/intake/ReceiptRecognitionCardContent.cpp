// The texts of the recognition card.
#include "receipts/intake/ReceiptRecognitionCardContent.h"

#include "expenses/ExpenseAmountFormatter.h"
#include "format/DateFormatting.h"
#include "model/IBANChecks.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/VATRate.h"

#include <algorithm>
#include <functional>

namespace ReceiptRecognitionCardContent {

namespace {

// Turns a recognition draft into the texts of the card: status lines, doubts about the amounts,
// and a label and value for each field. shownFields picks the fields that have a value, and
// fieldLabel and fieldValue then give the text for each of them. The two variants of fieldValue
// and amountText share one helper each and differ only in how a VAT rate is written, which is
// passed in as a function. Nothing is stored, and the draft is only read.
QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// The German numeric style is fixed here and does not follow the interface language. A missing
// date gives an empty string.
QString dateText(const std::optional<Date>& date)
{
    return date ? DateFormatting::numericDateStyle(QStringLiteral("de_DE")).format(*date) : QString();
}

} // namespace

QStringList doubtTexts(const ReceiptRecognitionDraft& draft)
{
    using Kind = Murello::ReceiptAmountDoubt::Kind;
    // A draft without a currency is shown in euros, and an amount that formAmount gives no value
    // for is shown as zero.
    const auto amount = [&draft](const Murello::ReceiptAmountDoubt& doubt) {
        return ExpenseAmountFormatter::format(draft.currencyCode.value_or(QStringLiteral("EUR")),
            ReceiptRecognitionDraft::formAmount(doubt.amount).value_or(0));
    };
    QStringList texts;
    for (const Murello::ReceiptAmountDoubt& doubt : draft.amountDoubts) {
        // There is no default branch, so a new kind of doubt needs a case here; without one it
        // would add no sentence.
        switch (doubt.kind) {
        case Kind::otherTotalPrinted:
            texts.append(LocalizedStrings::fill(text("expense.recognition.doubt.otherTotal %@"), { amount(doubt) }));
            break;
        case Kind::taxLinesDisagree:
            texts.append(LocalizedStrings::fill(text("expense.recognition.doubt.taxLines %@"), { amount(doubt) }));
            break;
        case Kind::noRateRead:
            texts.append(text("expense.recognition.doubt.noRate"));
            break;
        case Kind::taxAmountsNotRead:
            texts.append(text("expense.recognition.doubt.taxAmounts"));
            break;
        case Kind::taxComputed:
            // The same text as statusLines uses for derived VAT lines, taken through the company's
            // country rather than from the plain string table.
            texts.append(
                CurrencyStore::companyCountry().localizedText(QStringLiteral("expense.recognition.derivedVAT")));
            break;
        case Kind::totalWorkedOut:
            texts.append(text("expense.recognition.doubt.workedOut"));
            break;
        }
    }
    return texts;
}

bool amountsAreDoubtful(const ReceiptRecognitionDraft& draft)
{
    // A missing gross is enough on its own. The listed doubts are not consulted: they choose the
    // words in statusLines, while the tint depends on these three values alone.
    return !draft.gross || !draft.amountsAreConsistent || draft.vatLinesAreDerived;
}

// Builds the lines in a fixed order: applied state, amounts, new supplier. The two calls to
// allFields() must give the same container, because iterators from two separate copies cannot be
// compared.
QStringList statusLines(
    const ReceiptRecognitionDraft& draft, bool isApplied, const std::optional<QString>& newSupplierName)
{
    // A photo no text was read from: the card says that and nothing else.
    if (draft.isNothingRead())
        return { text("expense.recognition.noText") };
    // A reading without any value has put nothing into the form, applied or not: the card says only what
    // is missing.
    const bool readSomething = std::any_of(ReceiptRecognitionDraft::allFields().cbegin(),
        ReceiptRecognitionDraft::allFields().cend(), [&draft](Field field) { return draft.hasValue(field); });
    QStringList lines;
    if (readSomething)
        lines.append(text(isApplied ? "expense.recognition.applied" : "expense.recognition.notApplied"));
    // At most one line about the amounts is added, the most serious first. Without a total the
    // listed doubts are not shown, and with doubts the general "unchecked" and derived texts are
    // left out. Two doubts become two sentences in one line, joined by a blank.
    if (!draft.gross)
        lines.append(text("expense.recognition.noTotal"));
    else if (!draft.amountDoubts.isEmpty())
        lines.append(LocalizedStrings::fill(text("expense.recognition.check %@"), { doubtTexts(draft).join(u' ') }));
    else if (!draft.amountsAreConsistent)
        lines.append(text("expense.recognition.unchecked"));
    else if (draft.vatLinesAreDerived)
        lines.append(CurrencyStore::companyCountry().localizedText(QStringLiteral("expense.recognition.derivedVAT")));
    // Depends only on whether a name was passed, so this line can appear even when no value was
    // read into the form.
    if (newSupplierName)
        lines.append(LocalizedStrings::fill(text("expense.eInvoice.newSupplier"), { *newSupplierName }));
    return lines;
}

// Uses the same hasValue test as statusLines, so a draft that gets no applied line there has no
// chips here either.
QList<Field> shownFields(const ReceiptRecognitionDraft& draft)
{
    QList<Field> fields;
    for (const Field field : ReceiptRecognitionDraft::allFields()) {
        if (draft.hasValue(field))
            fields.append(field);
    }
    return fields;
}

QString fieldLabel(Field field)
{
    // Every field needs a label here; one without a case would get an empty label. The VAT ID
    // takes its label from the company's country, as its name differs between countries.
    switch (field) {
    case Field::seller: return text("Lieferant");
    case Field::number: return text("Rechnungsnummer");
    case Field::invoiceDate: return text("Belegdatum");
    case Field::serviceDate: return text("Leistung");
    case Field::dueDate: return text("Fällig am");
    case Field::amounts: return text("Brutto");
    case Field::currency: return text("Währung");
    case Field::vatID: return CurrencyStore::companyCountry().vatIDLabel();
    case Field::iban: return text("IBAN");
    case Field::paymentMethod: return text("Zahlungsart");
    case Field::paid: return text("expense.status.paid");
    case Field::documentKind: return text("Belegart");
    case Field::taxTreatment: return text("Steuerliche Behandlung");
    }
    return {};
}

QString groupedIBAN(const QString& iban)
{
    return ibanInGroupsOfFour(iban);
}

namespace {

QString amountWithRates(const ReceiptRecognitionDraft& draft, const std::function<QString(double)>& rateText)
{
    // The same fallbacks as in doubtTexts: euros without a currency, zero without a usable amount.
    const QString amount = ExpenseAmountFormatter::format(draft.currencyCode.value_or(QStringLiteral("EUR")),
        ReceiptRecognitionDraft::formAmount(draft.gross).value_or(0));
    // Derived lines were worked out from the total and not read from the receipt, so their rates
    // are not shown as if they had been read.
    if (draft.vatLines.isEmpty() || draft.vatLinesAreDerived)
        return amount;
    QStringList rates;
    // One entry per VAT line in the draft's order: lines at 7 and 19 give the gross, a middle dot
    // and then both rates, separated by a comma. Two lines with the same rate would name it twice.
    for (const DraftVATLine& line : draft.vatLines)
        rates.append(rateText(line.rate));
    return amount + QStringLiteral(" · ") + rates.join(QStringLiteral(", "));
}

} // namespace

QString amountText(const ReceiptRecognitionDraft& draft, DocumentLanguage language)
{
    // The number and the percent sign both come from the language, so the decimal separator and
    // the spacing before the sign match each other.
    return amountWithRates(draft, [&](double rate) {
        return VATRate::percentNumber(rate, language.decimalSeparator()) + language.percentSuffix();
    });
}

QString amountText(const ReceiptRecognitionDraft& draft, CompanyCountry country)
{
    return amountWithRates(draft, [&](double rate) { return VATRate::screenLabel(rate, country); });
}

namespace {

// The amounts come as a function because they are the only value that depends on the caller's way
// of writing rates; it runs only when that field is asked for.
QString valueWithAmounts(const ReceiptRecognitionDraft& draft, Field field, const std::function<QString()>& amounts)
{
    switch (field) {
    case Field::seller: return draft.sellerName.value_or(QString());
    case Field::number: return draft.number.value_or(QString());
    case Field::invoiceDate: return dateText(draft.invoiceDate);
    case Field::serviceDate:
        // A period needs both its ends. With only one of them the single service date is used,
        // which may itself be missing and then gives an empty text.
        if (draft.servicePeriodStart && draft.servicePeriodEnd)
            return LocalizedStrings::format(QStringLiteral("expense.recognition.period %@ %@"),
                { dateText(draft.servicePeriodStart), dateText(draft.servicePeriodEnd) });
        return dateText(draft.serviceDate);
    case Field::dueDate: return dateText(draft.dueDate);
    case Field::amounts: return amounts();
    case Field::currency: return draft.currencyCode.value_or(QString());
    case Field::vatID: return draft.sellerVATID.value_or(QString());
    case Field::iban:
        return draft.iban ? groupedIBAN(*draft.iban) : QString();
    case Field::paymentMethod: return draft.paymentMethod ? draft.paymentMethod->localizedName() : QString();
    // Without a payment date the answer is a plain yes. Whether the draft is paid at all is not
    // tested here, so callers must ask only for fields that hasValue accepts, as shownFields does.
    case Field::paid: return draft.paidDate ? dateText(draft.paidDate) : text("expense.recognition.yes");
    case Field::documentKind: return draft.documentKind ? draft.documentKind->localizedName() : QString();
    case Field::taxTreatment:
        // Only these two hints have a text; any other state of the hint gives an empty value.
        if (draft.taxHint == ReceiptTaxHint::reverseCharge)
            return text("expense.tax.reverseCharge");
        if (draft.taxHint == ReceiptTaxHint::intraCommunity)
            return text("expense.tax.intraCommunity");
        return {};
    }
    return {};
}

} // namespace

// The language has a default in the declaration, so a call with only draft and field ends here and
// not in the variant for a country.
QString fieldValue(const ReceiptRecognitionDraft& draft, Field field, DocumentLanguage language)
{
    return valueWithAmounts(draft, field, [&] { return amountText(draft, language); });
}

// Differs from the variant above only in the rates of the amounts field; for every other field
// both give the same text.
QString fieldValue(const ReceiptRecognitionDraft& draft, Field field, CompanyCountry country)
{
    return valueWithAmounts(draft, field, [&] { return amountText(draft, country); });
}

} // namespace ReceiptRecognitionCardContent
