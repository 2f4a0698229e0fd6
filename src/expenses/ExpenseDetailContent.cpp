// The content of the expense detail.
#include "expenses/ExpenseDetailContent.h"

#include "expenses/ExpenseAmountFormatter.h"
#include "expenses/ExpenseDisplay.h"
#include "expenses/ExpenseNoticeTexts.h"

#include "company/ExpenseCategory.h"
#include "company/ExpenseDocumentKind.h"
#include "company/ExpensePaymentMethod.h"
#include "company/ExpenseTaxTreatment.h"
#include "format/DateFormatting.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/IBANChecks.h"
#include "model/Supplier.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "store/LocalizedStrings.h"
#include "tax/TextTrimming.h"
#include "tax/VATRate.h"

using LocalizedStrings::text;

namespace ExpenseDetailContent {

namespace {

// Builds the texts and rows of an expense's detail view, one card at a time. The functions only
// read the expense and return plain values, with no state kept between them, so they can be called
// in any order and again after a change. Optional texts pass through present(), which treats blank
// text like a missing one, so a row appears only when there is something to show. Amounts are
// written in the expense's own currency, except the converted gross, which is in the company's
// base currency.
std::optional<QString> present(const std::optional<QString>& value)
{
    if (!value)
        return std::nullopt;
    QString trimmed = TextTrimming::trimmed(*value);
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

using DateFormatting::germanDate;

// A line without a tax type counts as VAT, and so does "vat" in any case.
bool isOtherTax(const ExpenseVATLine& line)
{
    return line.taxType && line.taxType->toUpper() != QLatin1String("VAT");
}

// The tests run in this order because && stops at a null pointer before the first member call. An
// object that is deleted or has no context fails as well, so its fields are not read.
bool isLiveObject(const ManagedObject* object)
{
    return object && object->isValid() && !object->isDeleted() && object->managedObjectContext();
}

// An unknown stored kind is treated as an invoice, the one default behind the document row, the
// tax hint and the heading of the notes.
ExpenseDocumentKind kindOf(const Expense& expense)
{
    return ExpenseDocumentKind::fromRawValue(expense.documentKindRaw()).value_or(ExpenseDocumentKind::invoice);
}

} // namespace

// labelKey is looked up in the interface texts, while value is taken as finished text.
Row Row::info(const QString& labelKey, const QString& value, bool isMono)
{
    Row row;
    row.label = text(labelKey);
    row.value = value;
    row.isMono = isMono;
    return row;
}

// Unlike info(), this takes finished text: the parameter hides the text() lookup, so a key passed
// here would be shown as the key itself.
Row Row::hint(const QString& text, const QString& symbol, ExpenseColor color)
{
    Row row;
    row.kind = Kind::hint;
    row.label = text;
    row.symbol = symbol;
    row.color = color;
    return row;
}

Row Row::divider()
{
    Row row;
    row.kind = Kind::divider;
    return row;
}

// ---- Header -----------------------------------------------------------------------------------------

Header header(const Expense& expense, const ExpensePaymentState& state, const QString& baseCurrency)
{
    Header result;
    result.title = ExpenseDisplay::displayTitle(expense);
    result.number = ExpenseDisplay::displayNumber(expense);
    result.amount = ExpenseAmountFormatter::format(expense.currencyCode(), expense.grossTotal());
    // Only the expense's code is upper-cased for the comparison, so baseCurrency has to arrive in
    // upper case. An expense in the base currency, or one without a converted amount, gets no
    // second amount.
    if (expense.currencyCode().toUpper() != baseCurrency && expense.grossInBaseCurrencyValue())
        result.baseAmount
            = QStringLiteral("= ") + ExpenseAmountFormatter::format(baseCurrency, *expense.grossInBaseCurrencyValue());
    const std::optional<ExpensePaymentMethod> method
        = ExpensePaymentMethod::fromRawValue(expense.paymentMethodRaw().value_or(QString()));
    const QString line = state.text(method);
    // stateLine stays unset when the full text equals the short one, so it holds only wording that
    // adds something.
    if (line != state.shortText())
        result.stateLine = line;
    return result;
}

// ---- Notices ----------------------------------------------------------------------------------------

bool showsReviewNotice(const Expense& expense)
{
    return !expense.reviewedAt().has_value();
}

bool showsLockNotice(const Expense& expense)
{
    return expense.lockedAt().has_value();
}

// The default Date merely keeps the call valid for an expense without a lock date; the title names
// a meaningful day only when showsLockNotice() holds.
QString lockNoticeTitle(const Expense& expense)
{
    return LocalizedStrings::format(
        QStringLiteral("expense.locked.title %@"), { germanDate(expense.lockedAt().value_or(Date())) });
}

// ---- Cards ------------------------------------------------------------------------------------------

QList<Row> documentRows(const Expense& expense, CompanyCountry country)
{
    QList<Row> rows;
    rows << Row::info(QStringLiteral("Belegart"), kindOf(expense).localizedName());
    if (const std::optional<QString> number = present(expense.supplierInvoiceNumber()))
        rows << Row::info(QStringLiteral("Rechnungsnummer"), *number, true);
    if (const std::optional<QString> number = present(expense.internalNumber()))
        rows << Row::info(QStringLiteral("Interne Nummer"), *number, true);
    rows << Row::info(QStringLiteral("Belegdatum"), germanDate(expense.invoiceDate()));
    rows << Row::info(QStringLiteral("Eingangsdatum"), germanDate(expense.receivedDate()));
    // A period needs both ends and then takes the place of the single service date. With only one
    // end stored, the service date is shown instead, if there is one.
    if (expense.servicePeriodStart() && expense.servicePeriodEnd())
        rows << Row::info(QStringLiteral("Leistungszeitraum"),
            germanDate(*expense.servicePeriodStart()) + QStringLiteral(" – ")
                + germanDate(*expense.servicePeriodEnd()));
    else if (expense.serviceDate())
        rows << Row::info(QStringLiteral("Leistungsdatum"), germanDate(*expense.serviceDate()));
    if (const std::optional<QString> number = present(expense.precedingInvoiceNumber()))
        rows << Row::info(QStringLiteral("Bezug auf Rechnung"), *number, true);
    // A missing key is looked up as an empty text. Without a match the row reads "Ohne Kategorie"
    // and no hint can follow, since hints belong to a category.
    const std::optional<ExpenseCategory> category
        = ExpenseCategory::fromRawValue(expense.categoryKey().value_or(QString()));
    rows << Row::info(
        QStringLiteral("Kategorie"), category ? category->localizedName() : text(QStringLiteral("Ohne Kategorie")));
    if (category)
        if (const std::optional<QString> hint = ExpenseHintTexts::categoryHint(*category, country))
            rows << Row::hint(*hint, QStringLiteral("info.circle"), ExpenseColor::secondary);
    Supplier* supplier = expense.supplier();
    // The seller named on the document gets a row only where it differs from the linked supplier.
    // Both names are trimmed, so a trailing blank makes no difference. Without a live supplier
    // there is nothing to compare with, and the row is left out.
    if (const std::optional<QString> seller = present(expense.sellerName());
        seller && isLiveObject(supplier) && TextTrimming::trimmed(supplier->name()) != *seller)
        rows << Row::info(QStringLiteral("Verkäufer laut Beleg"), *seller);
    if (const std::optional<QString> vatID = present(expense.sellerVATID()))
        rows << Row::info(country.localizedText(QStringLiteral("expense.field.sellerVATID")), *vatID, true);
    return rows;
}

// The card runs from the breakdown by rate through the totals to the tax treatment and its hint,
// and ends with the conversion for a foreign currency. Dividers are appended together with the
// block they close or open, so an omitted block leaves no stray one behind.
QList<Row> amountRows(const Expense& expense, CompanyCountry country)
{
    const QString baseCurrency = ExpenseCompanyRules::baseCurrency(country);
    const QString currency = expense.currencyCode();
    // Bound to the expense's currency; the converted gross at the end must not go through it.
    const auto amount = [&currency](double value) { return ExpenseAmountFormatter::format(currency, value); };
    const QList<ExpenseVATLine> lines = expense.vatLines();
    QList<Row> rows;
    // One plain VAT line needs no breakdown, because its rate moves into the label of the VAT
    // total. Two or more lines, or a single line of another tax, are listed one by one first.
    if (lines.size() >= 2 || (lines.size() == 1 && isOtherTax(lines.first()))) {
        for (const ExpenseVATLine& line : lines) {
            Row row;
            row.kind = Row::Kind::rate;
            row.label
                = isOtherTax(line) ? text(QStringLiteral("Andere Steuer")) : VATRate::screenLabel(line.rate, country);
            row.value = LocalizedStrings::format(QStringLiteral("%@ + %@"), { amount(line.net), amount(line.vat) });
            row.isMono = true;
            rows << row;
        }
        rows << Row::divider();
    }
    rows << Row::info(QStringLiteral("Netto"), amount(expense.netTotal()));
    if (lines.size() == 1 && !isOtherTax(lines.first())) {
        // Built with an empty key and labelled afterwards, because the label is a pattern filled
        // with the rate and not a key that info() could look up.
        Row row = Row::info(QString(), amount(expense.vatTotal()));
        row.label = LocalizedStrings::fill(country.localizedText(QStringLiteral("expense.field.vat.rate %@")),
            { VATRate::screenLabel(lines.first().rate, country) });
        rows << row;
    } else {
        rows << Row::info(country.localizedText(QStringLiteral("expense.field.vat")), amount(expense.vatTotal()));
    }
    // Tested against zero and not for being positive, so a negative total is shown too.
    if (const double other = expense.otherTaxTotal(); other != 0)
        rows << Row::info(QStringLiteral("Andere Steuern"), amount(other));
    rows << Row::info(QStringLiteral("Brutto"), amount(expense.grossTotal()));
    for (const ExpenseVATLine& line : lines) {
        // At a rate of 0 net and gross are equal, so such a line does not call for the hint. The
        // first line that does is enough, and the loop stops there to keep the hint from
        // repeating.
        if (line.isDerivedFromGross && line.rate != 0) {
            rows << Row::hint(country.localizedText(QStringLiteral("expense.amounts.derivedFromGross")), QStringLiteral("info.circle"),
                ExpenseColor::secondary);
            break;
        }
    }
    rows << Row::divider();
    const ExpenseTaxTreatment treatment
        = ExpenseTaxTreatment::fromRawValue(expense.taxTreatmentRaw()).value_or(ExpenseTaxTreatment::standard);
    if (treatment != ExpenseTaxTreatment::standard)
        rows << Row::info(QStringLiteral("Steuerliche Behandlung"), treatment.localizedName());
    rows << Row::info(QStringLiteral("Vorsteuer laut Beleg"), amount(expense.deductibleInputTax()));
    // At most one tax hint is shown, by precedence: kind and treatment first, then small business,
    // then the flat rate. The latter two are added only when the expense carries VAT.
    std::optional<QString> taxHint
        = ExpenseHintTexts::taxHintForExpense(kindOf(expense), treatment, expense.ownSmallBusiness());
    if (!taxHint && expense.ownSmallBusiness() && expense.vatTotal() != 0)
        taxHint = text(QStringLiteral("expense.hint.smallBusiness"));
    if (!taxHint && expense.inputTaxFlatRate() && expense.vatTotal() != 0)
        taxHint = text(QStringLiteral("expense.hint.inputTaxFlatRate"));
    if (taxHint)
        rows << Row::hint(*taxHint, QStringLiteral("info.circle"), ExpenseColor::secondary);
    if (currency.toUpper() != baseCurrency) {
        rows << Row::divider();
        // Tests for presence, not for a value: a converted amount of 0 is shown as an amount, and
        // only a missing one brings the warning.
        if (const std::optional<double> converted = expense.grossInBaseCurrencyValue())
            rows << Row::info(
                QStringLiteral("Betrag laut Kontoauszug"), ExpenseAmountFormatter::format(baseCurrency, *converted));
        else
            rows << Row::hint(LocalizedStrings::format(QStringLiteral("expense.hint.unconverted %@"), { baseCurrency }),
                QStringLiteral("exclamationmark.triangle"), ExpenseColor::orange);
    }
    return rows;
}

QString groupedIBAN(const QString& iban)
{
    return ibanInGroupsOfFour(TextTrimming::trimmed(iban));
}

// Each row depends on its own field, so the list is empty for an expense that stores no payment
// data.
QList<Row> paymentRows(const Expense& expense)
{
    QList<Row> rows;
    if (const std::optional<ExpensePaymentMethod> method
        = ExpensePaymentMethod::fromRawValue(expense.paymentMethodRaw().value_or(QString())))
        rows << Row::info(QStringLiteral("Zahlungsart"), method->localizedName());
    if (const std::optional<Date> due = expense.dueDate())
        rows << Row::info(QStringLiteral("Fällig am"), germanDate(*due));
    if (const std::optional<QString> iban = present(expense.supplierIBAN()))
        rows << Row::info(QStringLiteral("IBAN"), groupedIBAN(*iban), true);
    if (const std::optional<QString> bic = present(expense.supplierBIC()))
        rows << Row::info(QStringLiteral("BIC"), *bic, true);
    if (const std::optional<QString> reference = present(expense.paymentReference()))
        rows << Row::info(QStringLiteral("Verwendungszweck"), *reference);
    return rows;
}

// Compares with the exact stored word; every other status counts as open for the toggle's title
// and symbol.
bool isPaid(const Expense& expense)
{
    return expense.paymentStatusRaw() == QLatin1String("paid");
}

QString paymentToggleTitle(const Expense& expense)
{
    // Names the action and not the state: a paid expense offers to be marked as open.
    return text(isPaid(expense) ? QStringLiteral("Als offen markieren") : QStringLiteral("Als bezahlt markieren"));
}

QString paymentToggleSymbol(const Expense& expense)
{
    return isPaid(expense) ? QStringLiteral("arrow.uturn.backward.circle") : QStringLiteral("checkmark.circle");
}

std::optional<Notes> notes(const Expense& expense)
{
    const std::optional<QString> body = present(expense.notes());
    if (!body)
        return std::nullopt;
    // The same field is headed "Begründung" for an own receipt and "Notiz" for every other kind.
    const bool ownReceipt = kindOf(expense) == ExpenseDocumentKind::ownReceipt;
    return Notes { text(ownReceipt ? QStringLiteral("Begründung") : QStringLiteral("Notiz")), *body };
}

// ---- Change log -------------------------------------------------------------------------------------

QList<ExpenseChangeFormatter::Entry> listedChanges(const QList<ExpenseChangeFormatter::Entry>& entries, bool showsAll)
{
    // With exactly collapsedChangeCount entries nothing is hidden. The cut keeps the front of the
    // list, which holds the latest changes as long as the entries come newest first, as
    // ExpenseChangeFormatter::entries() returns them.
    if (showsAll || entries.size() <= collapsedChangeCount)
        return entries;
    return entries.mid(0, collapsedChangeCount);
}

QString changeDateText(const Date& date)
{
    return germanDate(date) + QStringLiteral(", ") + date.toLocalDateTime().time().toString(QStringLiteral("HH:mm"));
}

std::optional<QString> changeText(const ExpenseChangeFormatter::Entry& entry)
{
    // The lock event has neither side and gets no text. Past this test at least one side is set,
    // which the dereference of before for an event relies on.
    if (!entry.before && !entry.after)
        return std::nullopt;
    if (entry.isEvent)
        return entry.after ? *entry.after : *entry.before;
    // Stands in for a missing side of a field change, so a due date entered for the first time
    // reads "leer → 31.03.2024".
    const QString empty = text(QStringLiteral("leer"));
    return entry.before.value_or(empty) + QStringLiteral(" → ") + entry.after.value_or(empty);
}

// ---- Menu -------------------------------------------------------------------------------------------

QList<MenuEntry> menuEntries(const Expense& expense)
{
    QList<MenuEntry> entries { MenuEntry::togglePayment, MenuEntry::duplicate };
    if (expense.originalDocument())
        entries << MenuEntry::saveOriginal;
    // Locking and trashing disappear together with their divider, so a locked expense's menu does
    // not end in one. Toggling the payment and duplicating remain available.
    if (!expense.isLocked())
        entries << MenuEntry::divider << MenuEntry::lock << MenuEntry::trash;
    return entries;
}

// ---- Saving an original -----------------------------------------------------------------------------

QString originalFileName(const Expense& expense, const ExpenseDocument& document, const QString& preferredExtension)
{
    if (const std::optional<QString> stored = present(document.fileName()))
        return *stored;
    // Without a stored name the internal number names the file, or the display title when that
    // number is blank. Characters that common file systems reserve become dashes: "2024/17" with
    // no preferred extension ends as "2024-17.pdf".
    QString base = present(expense.internalNumber()).value_or(ExpenseDisplay::displayTitle(expense));
    static const QString replaced = QStringLiteral("/\\:?%*|\"<>");
    for (QChar& c : base)
        if (replaced.contains(c))
            c = QLatin1Char('-');
    // The dot is added here, so preferredExtension has to come without one.
    return base + QLatin1Char('.') + (preferredExtension.isEmpty() ? QStringLiteral("pdf") : preferredExtension);
}

} // namespace ExpenseDetailContent
