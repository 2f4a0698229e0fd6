// The texts of the expense notices.
#include "expenses/ExpenseNoticeTexts.h"

#include "company/CompanyDirectory.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "store/LocalizedStrings.h"

using LocalizedStrings::text;

namespace ExpenseHintTexts {

// Picks the localized text, the country rule or the currency for an expense notice from plain
// values: tax treatment, category, company country or a count. The lock texts go through
// `variant`, which selects the German or the general key. The rules at the end first resolve an
// expense to its company's country with `companyCountry`, and the retention years and base
// currency follow from that. Nothing is cached, so a changed profile country shows at the next
// call. An empty optional means that there is no hint to show.
std::optional<QString> taxHint(ExpenseTaxTreatment treatment, bool ownSmallBusiness)
{
    switch (treatment) {
    case ExpenseTaxTreatment::standard:
        return std::nullopt;
    case ExpenseTaxTreatment::foreignVAT:
        return text(QStringLiteral("expense.hint.foreignVAT"));
    case ExpenseTaxTreatment::reverseCharge:
    case ExpenseTaxTreatment::intraCommunity: {
        QString hint = text(QStringLiteral("expense.hint.recipientOwesTax"));
        // The small-business text is added after a space, so a reverse-charge expense of a small
        // business gives one string with both sentences.
        if (ownSmallBusiness)
            hint += QLatin1Char(' ') + text(QStringLiteral("expense.hint.recipientOwesTax.smallBusiness"));
        return hint;
    }
    }
    return std::nullopt;
}

std::optional<QString> taxHintForExpense(ExpenseDocumentKind kind, ExpenseTaxTreatment treatment, bool ownSmallBusiness)
{
    // Tested before the treatment, so an own receipt with reverse charge gets the own-receipt text
    // and no tax hint.
    if (kind == ExpenseDocumentKind::ownReceipt)
        return text(QStringLiteral("expense.hint.ownReceipt"));
    return taxHint(treatment, ownSmallBusiness);
}

std::optional<QString> categoryHint(ExpenseCategory category, CompanyCountry country)
{
    // The category texts exist under ".de" keys here, so other countries leave before the switch.
    if (country != CompanyCountry::germany)
        return std::nullopt;
    switch (category) {
    case ExpenseCategory::assets:
        return text(QStringLiteral("expense.category.hint.assets.de"));
    case ExpenseCategory::entertainment:
        return text(QStringLiteral("expense.category.hint.entertainment.de"));
    case ExpenseCategory::gifts:
        return text(QStringLiteral("expense.category.hint.gifts.de"));
    default:
        return std::nullopt;
    }
}

QString reviewBannerTitle(int count)
{
    return LocalizedStrings::plural(QStringLiteral("%lld Belege zu prüfen"), count);
}

} // namespace ExpenseHintTexts

namespace ExpenseLockTexts {

namespace {

// Appends ".de" for Germany: "expense.locked.message" becomes "expense.locked.message.de", while
// Austria keeps the plain key. A key passed in here therefore needs both entries among the
// localized strings.
QString variant(const char* key, CompanyCountry country)
{
    const QString general = QString::fromLatin1(key);
    return text(country == CompanyCountry::germany ? general + QStringLiteral(".de") : general);
}

} // namespace

QString lockNoteMessage(CompanyCountry country)
{
    return variant("expense.lock.info.message", country);
}

QString lockedMessage(CompanyCountry country)
{
    return variant("expense.locked.message", country);
}

QString confirmMessage(CompanyCountry country)
{
    return variant("expense.lock.confirm", country);
}

QString exportExplanation(CompanyCountry country)
{
    return variant("export.lock.explanation", country);
}

// Builds its key without `variant`, which would put ".de" behind the "%lld" placeholder and so
// name a different key.
QString exportConfirmMessage(int count, CompanyCountry country)
{
    const bool german = country == CompanyCountry::germany;
    // The country suffix stands before the count suffix.
    return LocalizedStrings::plural(german ? QStringLiteral("export.lock.confirm.message.de %lld")
                                           : QStringLiteral("export.lock.confirm.message %lld"),
        count);
}

} // namespace ExpenseLockTexts

namespace ExpenseCompanyRules {

// Without a profile the result is Germany, and the callers below follow it: 8 retention years and
// "EUR".
CompanyCountry companyCountry(const Expense& expense, CompanyProfile* reusing, ObjectContext& context)
{
    CompanyProfile* profile = CompanyDirectory::profile(expense, reusing, context);
    if (!profile)
        return CompanyCountry::germany;
    return CompanyCountry::fromStored(profile->country());
}

int retentionYears(CompanyCountry country)
{
    switch (country) {
    case CompanyCountry::germany:
        return 8;
    case CompanyCountry::austria:
    case CompanyCountry::netherlands:
        return 7;
    case CompanyCountry::switzerland:
    case CompanyCountry::france:
    case CompanyCountry::luxembourg:
        return 10;
    }
    // Reached for a value that no case names; it gives the same 8 years as Germany.
    return 8;
}

QString baseCurrency(const Expense& expense, CompanyProfile* reusing, ObjectContext& context)
{
    return baseCurrency(companyCountry(expense, reusing, context));
}

QString baseCurrency(CompanyCountry country)
{
    return country == CompanyCountry::switzerland ? QStringLiteral("CHF") : QStringLiteral("EUR");
}

// The years serve as the plural count as well as the number shown, so a French company passes 10.
QString retentionNote(const Expense& expense, CompanyProfile* reusing, ObjectContext& context)
{
    return LocalizedStrings::plural(
        QStringLiteral("expense.original.retention %lld"), retentionYears(companyCountry(expense, reusing, context)));
}

} // namespace ExpenseCompanyRules
