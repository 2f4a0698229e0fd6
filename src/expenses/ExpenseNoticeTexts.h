// The texts of the small expense notices: tax and category hints, the lock texts in their German and
// general variants, the export's lock confirmation, the review banner's count and the retention years
// of originals. Texts that depend on the country take the company's country; `companyCountry` finds it
// (an unknown code or no profile counts as Germany).
#pragma once

#include "company/ExpenseCategory.h"
#include "company/ExpenseDocumentKind.h"
#include "company/ExpenseTaxTreatment.h"
#include "tax/CompanyCountry.h"

#include <QString>

#include <optional>

class CompanyProfile;
class Expense;
class ObjectContext;

namespace ExpenseHintTexts {

// None for the standard treatment; the foreign-VAT text; the recipient-owes-tax text, followed by the
// small-business text for a small business.
std::optional<QString> taxHint(ExpenseTaxTreatment treatment, bool ownSmallBusiness);
// The own-receipt text for an own receipt whatever its treatment, else `taxHint`.
std::optional<QString> taxHintForExpense(
    ExpenseDocumentKind kind, ExpenseTaxTreatment treatment, bool ownSmallBusiness);
// Only German companies get hints, and only for assets, entertainment and gifts.
std::optional<QString> categoryHint(ExpenseCategory category, CompanyCountry country);
// "1 Beleg zu prüfen", else the counted form.
QString reviewBannerTitle(int count);

} // namespace ExpenseHintTexts

namespace ExpenseLockTexts {

// The body of the lock note in the expense list.
QString lockNoteMessage(CompanyCountry country);
// Shown with a locked expense.
QString lockedMessage(CompanyCountry country);
// The confirmation before one expense is locked.
QString confirmMessage(CompanyCountry country);
// What locking exported expenses means, and the confirmation before locking `count` of them.
QString exportExplanation(CompanyCountry country);
QString exportConfirmMessage(int count, CompanyCountry country);

} // namespace ExpenseLockTexts

namespace ExpenseCompanyRules {

// The country of the expense's company: its profile (the reused one when it is that company's), its
// code upper-cased; Germany without a profile or for a code of another country.
CompanyCountry companyCountry(const Expense& expense, CompanyProfile* reusing, ObjectContext& context);
// Years an original must be kept: Germany 8, Austria 7, Switzerland, France and Luxembourg 10, the
// Netherlands 7.
int retentionYears(CompanyCountry country);
// "CHF" for an expense of a Swiss company, else "EUR": its converted amounts are in this currency,
// whichever company the window shows.
QString baseCurrency(const Expense& expense, CompanyProfile* reusing, ObjectContext& context);
QString baseCurrency(CompanyCountry country);
// "Aufbewahrungspflicht: 8 Jahre" for the company of the expense.
QString retentionNote(const Expense& expense, CompanyProfile* reusing, ObjectContext& context);

} // namespace ExpenseCompanyRules
