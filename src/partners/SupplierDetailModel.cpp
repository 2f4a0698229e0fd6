// The supplier detail's content.
#include "partners/SupplierDetailModel.h"

#include "company/CompanyDirectory.h"
#include "company/ExpenseCategory.h"
#include "company/ExpenseDocumentKind.h"
#include "company/ExpensePaymentMethod.h"
#include "format/NumericDateStyle.h"
#include "model/CompanyProfile.h"
#include "partners/PartnerTextForms.h"
#include "model/Expense.h"
#include "model/Supplier.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CompanyCountry.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "tax/TextTrimming.h"

#include <QRegularExpression>

namespace {

// Turns one supplier and its expenses into the texts and rows a detail screen draws. Nothing is
// cached: each getter reads the supplier afresh, so a listener only has to call the getters again
// on changed(), which is emitted for a relevant context change and when the expense list is
// expanded. Most figures and rows pass through isGone() first and come back empty for a supplier
// that has left the store or sits in the trash. The one piece of display state kept here is
// whether the expense list is expanded.
QString trimmedText(const std::optional<QString>& text)
{
    return TextTrimming::trimmed(text.value_or(QString()));
}

// Amount of one expense as shown in its row. A converted or native amount in the asked currency
// wins; otherwise the expense's own figures are used, so the row still shows an amount where the
// supplier's total leaves it out.
QString grossText(const Expense& expense, const QString& currencyCode)
{
    if (const std::optional<ExpenseAmounts> amounts = expense.amounts(currencyCode))
        return CurrencyStore::format(amounts->gross, currencyCode == QLatin1String("CHF") ? Currency::chf : Currency::eur);
    // Kept in another currency without a converted gross: its own amount in its own currency.
    const double sign = expense.documentKindRaw() == QLatin1String("creditNote") ? -1 : 1;
    // The sign is applied by hand on this path: a credit note with a gross total of 50 is shown as
    // -50.
    const double gross = Money::roundedToCents(sign * expense.grossTotal());
    if (const std::optional<Currency> own = Currency::fromRawValue(expense.currencyCode()))
        return CurrencyStore::format(gross, *own);
    // The currency is none that Currency knows, so the bare number is followed by the stored code,
    // as in an amount, a space and "USD" if that code is unknown.
    return CurrencyStore::formatDecimal(gross) + QLatin1Char(' ') + expense.currencyCode();
}

} // namespace

SupplierDetailModel::SupplierDetailModel(Supplier& supplier, CompanyProfile* currentProfile, QObject* parent)
    : QObject(parent)
    , m_supplier(&supplier)
    , m_context(supplier.managedObjectContext())
    , m_currentProfile(currentProfile)
{
    // The context is taken once, at construction. Without one there is no notification of store
    // changes, and companyProfile() returns null.
    if (m_context)
        connect(m_context, &ObjectContext::objectsDidChange, this, &SupplierDetailModel::contextChanged);
}

Supplier* SupplierDetailModel::supplier() const
{
    return m_supplier;
}

// The live test comes first and short-circuits, so isTrashed() is read only on a supplier that is
// still live.
bool SupplierDetailModel::isGone() const
{
    return !SupplierTrashing::isLive(*m_supplier) || m_supplier->isTrashed();
}

QString SupplierDetailModel::title() const
{
    return TextTrimming::trimmed(m_supplier->name());
}

// Taken from the trimmed title, so leading blanks don't use up the two characters: " Müller" gives
// "MÜ". A one-letter name gives one letter, an empty name an empty badge.
QString SupplierDetailModel::badge() const
{
    return title().left(2).toUpper();
}

QString SupplierDetailModel::cityLine() const
{
    return m_supplier->cityLine();
}

// A gone supplier yields default figures, all zero. countText() then counts 0, while totalText()
// and openText() return nothing.
SupplierExpenseFigures SupplierDetailModel::figures() const
{
    if (isGone())
        return {};
    return SupplierExpenseFigures::of(*m_supplier, SupplierExpenseFigures::currentCurrencyCode());
}

QString SupplierDetailModel::countText() const
{
    return LocalizedStrings::count(double(figures().count));
}

std::optional<QString> SupplierDetailModel::totalText() const
{
    const SupplierExpenseFigures current = figures();
    if (current.count < 1)
        return std::nullopt;
    return CurrencyStore::format(current.total);
}

std::optional<QString> SupplierDetailModel::openText() const
{
    const SupplierExpenseFigures current = figures();
    // Comparing a double with zero exactly works because the sum was already rounded to cents. A
    // negative remainder, left by unpaid credit notes, is not zero and is shown.
    if (current.open == 0)
        return std::nullopt;
    return CurrencyStore::format(current.open);
}

// Null without a context or for a gone supplier, so callers need a fallback: ownCountry() uses
// "DE", taxAndBankRows() passes an empty country.
CompanyProfile* SupplierDetailModel::companyProfile() const
{
    if (!m_context || isGone())
        return nullptr;
    return CompanyDirectory::profile(*m_supplier, m_currentProfile, *m_context);
}

QString SupplierDetailModel::ownCountry() const
{
    CompanyProfile* profile = companyProfile();
    return profile ? profile->country() : QStringLiteral("DE");
}

std::optional<QString> SupplierDetailModel::address() const
{
    const QString block = m_supplier->addressLines(ownCountry());
    // With no address parts the block consists of the name alone, which the title already shows.
    // The comparison is with the trimmed name.
    if (block == title())
        return std::nullopt;
    return block;
}

QList<SupplierDetailModel::InfoRow> SupplierDetailModel::contactRows() const
{
    QList<InfoRow> rows;
    if (const QString email = trimmedText(m_supplier->email()); !email.isEmpty())
        rows.append({LocalizedStrings::text(QStringLiteral("E-Mail")), email});
    if (const QString phone = trimmedText(m_supplier->phone()); !phone.isEmpty())
        rows.append({LocalizedStrings::text(QStringLiteral("Telefon")), phone});
    return rows;
}

// The labels follow the country of the supplier's company, not the supplier's own address. The
// third value of each row is set to true here and left at its default in the contact and default
// rows.
QList<SupplierDetailModel::InfoRow> SupplierDetailModel::taxAndBankRows() const
{
    CompanyProfile* profile = companyProfile();
    const CompanyCountry country = CompanyCountry::fromStored(profile ? profile->country() : QString());
    QList<InfoRow> rows;
    if (const QString vatID = trimmedText(m_supplier->vatID()); !vatID.isEmpty())
        rows.append({country.vatIDLabel(), vatID, true});
    if (const QString taxNumber = trimmedText(m_supplier->taxNumber()); !taxNumber.isEmpty())
        rows.append({country.taxNumberLabel(), taxNumber, true});
    // All whitespace is taken out first, so the display form is built from the bare characters
    // however the stored text was spaced.
    if (const QString iban = trimmedText(m_supplier->iban()); !iban.isEmpty())
        rows.append({QStringLiteral("IBAN"), PartnerTextForms::ibanDisplayForm(QString(iban).remove(QRegularExpression(QStringLiteral("\\s")))), true});
    if (const QString bic = trimmedText(m_supplier->bic()); !bic.isEmpty())
        rows.append({QStringLiteral("BIC"), bic, true});
    return rows;
}

QList<SupplierDetailModel::InfoRow> SupplierDetailModel::defaultRows() const
{
    QList<InfoRow> rows;
    // A missing key is looked up as an empty string; a key that matches no category adds no row
    // instead of showing the raw key.
    if (const std::optional<ExpenseCategory> category
        = ExpenseCategory::fromRawValue(m_supplier->defaultCategoryKey().value_or(QString())))
        rows.append({LocalizedStrings::text(QStringLiteral("Kategorie")), category->localizedName()});
    if (const std::optional<ExpensePaymentMethod> method
        = ExpensePaymentMethod::fromRawValue(m_supplier->defaultPaymentMethodRaw().value_or(QString())))
        rows.append({LocalizedStrings::text(QStringLiteral("Zahlungsart")), method->localizedName()});
    // Zero stands for no default term, so only positive values get a row.
    if (const int days = m_supplier->defaultPaymentTermDays(); days > 0)
        rows.append({LocalizedStrings::text(QStringLiteral("Zahlungsziel")),
            LocalizedStrings::plural(QStringLiteral("%lld Tage"), days)});
    return rows;
}

std::optional<QString> SupplierDetailModel::note() const
{
    const QString text = trimmedText(m_supplier->notes());
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QList<Expense*> SupplierDetailModel::expenses() const
{
    return isGone() ? QList<Expense*>() : m_supplier->activeExpenses();
}

SupplierDetailModel::ExpenseRow SupplierDetailModel::rowFor(Expense& expense, const QString& currencyCode)
{
    ExpenseRow row;
    row.expense = &expense;
    // Both numbers are trimmed before the test, so a supplier invoice number of blanks only falls
    // through to the internal number.
    row.number = trimmedText(expense.supplierInvoiceNumber());
    if (row.number.isEmpty())
        row.number = trimmedText(expense.internalNumber());
    if (row.number.isEmpty())
        row.number = LocalizedStrings::text(QStringLiteral("Ohne Nummer"));
    // The document kind is consulted only when the category key is missing or unknown. An unknown
    // kind in turn takes the first of allCases(), so the text has a defined source for any stored
    // value.
    if (const std::optional<ExpenseCategory> category
        = ExpenseCategory::fromRawValue(expense.categoryKey().value_or(QString())))
        row.kind = category->localizedName();
    else
        row.kind = ExpenseDocumentKind::fromRawValue(expense.documentKindRaw())
                       .value_or(ExpenseDocumentKind::allCases().constFirst())
                       .localizedName();
    row.amount = grossText(expense, currencyCode);
    // The locale is fixed, so the date keeps its German form whatever language the labels are in.
    row.date = NumericDateStyle(QStringLiteral("de_DE")).format(expense.invoiceDate());
    return row;
}

QList<SupplierDetailModel::ExpenseRow> SupplierDetailModel::expenseRows() const
{
    QList<Expense*> shown = expenses();
    // Cuts the local list only; expensesTitle() and showAllText() count the full one. With 12
    // expenses and a collapsed list, 8 rows result while the title says 12.
    if (!m_showsAllExpenses && shown.size() > collapsedExpenseCount)
        shown.resize(collapsedExpenseCount);
    // Read once before the loop, so the rows of one pass share the same currency.
    const QString currencyCode = SupplierExpenseFigures::currentCurrencyCode();
    QList<ExpenseRow> rows;
    for (Expense* expense : shown)
        rows.append(rowFor(*expense, currencyCode));
    // The divider goes by what is shown, not by what exists: in a collapsed list of 12 the eighth
    // row loses it. The test guards last(), which must not be called on an empty list.
    if (!rows.isEmpty())
        rows.last().hasDivider = false;
    return rows;
}

void SupplierDetailModel::showAllExpenses()
{
    if (m_showsAllExpenses)
        return;
    m_showsAllExpenses = true;
    Q_EMIT changed();
}

QString SupplierDetailModel::expensesTitle() const
{
    const qsizetype count = expenses().size();
    if (count == 0)
        return LocalizedStrings::text(QStringLiteral("Ausgaben"));
    return LocalizedStrings::plural(QStringLiteral("Ausgaben (%lld)"), double(count));
}

std::optional<QString> SupplierDetailModel::showAllText() const
{
    const qsizetype count = expenses().size();
    // The limit itself needs no button: 8 expenses give nothing, 9 give the text.
    if (m_showsAllExpenses || count <= collapsedExpenseCount)
        return std::nullopt;
    return LocalizedStrings::plural(QStringLiteral("Alle %lld anzeigen"), double(count));
}

SupplierDetailModel::TrashRequest SupplierDetailModel::requestTrash() const
{
    return SupplierTrashing::isLive(*m_supplier) && m_supplier->hasLiveExpenses() ? TrashRequest::refused
                                                                                  : TrashRequest::confirm;
}

QString SupplierDetailModel::trashConfirmationMessage() const
{
    // The retention days are passed twice: first to choose the plural form, then as the value
    // filled in after the supplier's name.
    return LocalizedStrings::plural(QStringLiteral("supplier.trash.message %@ %lld"), SupplierTrashing::trashRetentionDays,
        {title(), SupplierTrashing::trashRetentionDays});
}

SupplierTrashing::Outcome SupplierDetailModel::confirmTrash()
{
    return SupplierTrashing::moveToTrash(*m_supplier);
}

// One pass over four lists ends at the first hit, so a change set touching many expenses emits
// changed() once. An expense of another supplier also counts, since its former supplier can't be
// told from the object.
void SupplierDetailModel::contextChanged(const ObjectChanges& changes)
{
    // The supplier itself, or any expense: one may have joined or left this supplier or the store.
    for (const QList<ManagedObject*>* list : {&changes.inserted, &changes.updated, &changes.refreshed, &changes.deleted}) {
        for (const ManagedObject* object : *list) {
            if (object == m_supplier || dynamic_cast<const Expense*>(object)) {
                Q_EMIT changed();
                return;
            }
        }
    }
}
