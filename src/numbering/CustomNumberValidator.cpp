// Custom invoice numbers.
#include "numbering/CustomNumberValidator.h"

#include "company/CompanyDirectory.h"
#include "model/Entities.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/CompanyCountry.h"

#include <QTextBoundaryFinder>

namespace {

// Decides whether a typed invoice number may be used. The checks run from cheap to costly:
// characters, length and the form of the company's own sequences need no store access, and only a
// number that passes them is looked up among the company's invoices. The form check turns each
// prefix and pattern of the company into a regular expression, so it follows the current settings
// rather than the numbers already issued. The first failing check gives the verdict, which is then
// mapped to a text for the user.
bool isAllowedCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '/'
        || u == '_';
}

// Counts grapheme boundaries after the start: "AB-1" has them at 1, 2, 3 and 4, which gives 4. An
// empty text has none and gives 0.
qsizetype userPerceivedLength(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

} // namespace

bool CustomNumberValidator::isAllowed(const CompanyProfile* company)
{
    if (!company || !company->customInvoiceNumbers())
        return false;
    // The stored country is upper-cased first, so "fr" is recognised as France too.
    return CompanyCountry::fromRawValue(company->country().toUpper()) != CompanyCountry::france;
}

Result<CustomNumberCheck> CustomNumberValidator::validate(const QString& number, const CompanyProfile* company,
    ObjectContext& context, const Invoice* excluding, bool includeDrafts)
{
    if (!std::all_of(number.cbegin(), number.cend(), isAllowedCharacter))
        return CustomNumberCheck::invalidCharacters;
    if (userPerceivedLength(number) > maximumLength)
        return CustomNumberCheck::tooLong;
    if (matchesAutomaticFormat(number, company))
        return CustomNumberCheck::matchesAutomaticFormat;

    // This condition looks at neither status nor trash: an invoice number once given stays taken.
    // Only the custom number of a draft, added below, depends on both.
    Predicate sameNumber = Predicate::equal(QStringLiteral("invoiceNumber"), number, Predicate::CaseInsensitive);
    if (includeDrafts) {
        // A draft in the trash does not reserve its custom number.
        sameNumber = sameNumber
            || Predicate::all(
                { Predicate::equal(QStringLiteral("statusRaw"), DocumentStatus(DocumentStatus::draft).rawValue()),
                    Predicate::equal(QStringLiteral("trashedAt"), QVariant()),
                    Predicate::equal(QStringLiteral("customInvoiceNumber"), number, Predicate::CaseInsensitive) });
    }
    // Without a company the number is looked up in the main company, and the form check before
    // this has found no match, as there are no sequences to compare with.
    const CompanyScope scope = company ? CompanyDirectory::scope(*company) : CompanyScope::main();
    FetchRequest request = Invoice::fetchRequest();
    // The scope receives the whole condition, with the draft alternative already joined to it, so
    // that both alternatives are limited to the company.
    request.where(scope.predicate(QStringLiteral("companyID"), sameNumber));
    auto matches = context.fetch<Invoice>(request);
    if (!matches)
        return matches.error();
    for (const Invoice* match : matches.value()) {
        // The invoice being edited is recognised by its address, so `excluding` has to be the
        // object of this same context; one from another context would count as a duplicate of
        // itself.
        if (match != excluding)
            return CustomNumberCheck::alreadyUsed;
    }
    return CustomNumberCheck::valid;
}

QString CustomNumberValidator::message(CustomNumberCheck check)
{
    switch (check) {
    case CustomNumberCheck::invalidCharacters:
        return LocalizedStrings::text(QStringLiteral("customNumber.invalidCharacters"));
    case CustomNumberCheck::tooLong:
        return LocalizedStrings::plural(QStringLiteral("customNumber.tooLong %lld"), maximumLength);
    case CustomNumberCheck::matchesAutomaticFormat:
        return LocalizedStrings::text(QStringLiteral("customNumber.matchesAutomaticFormat"));
    case CustomNumberCheck::alreadyUsed:
        return LocalizedStrings::text(QStringLiteral("customNumber.alreadyUsed"));
    case CustomNumberCheck::valid:
        break;
    }
    return QString();
}

bool CustomNumberValidator::matchesAutomaticFormat(const QString& text, const CompanyProfile* company)
{
    if (!company)
        return false;
    const std::pair<QString, QString> pairs[] = {
        { company->invoiceNumberPrefix(), company->invoiceNumberPattern() },
        { company->depositNumberPrefix(), company->depositNumberPattern() },
        { company->cancellationNumberPrefix(), company->cancellationNumberPattern() },
        { company->creditNoteNumberPrefix(), company->creditNoteNumberPattern() },
        { company->correctionNumberPrefix(), company->correctionNumberPattern() },
    };
    for (const auto& [prefix, pattern] : pairs) {
        // A format that does not compile is passed over, and the remaining sequences are still
        // compared.
        const std::optional<QRegularExpression> expression = formatExpression(prefix, pattern);
        if (expression && expression->match(text).hasMatch())
            return true;
    }
    return false;
}

std::optional<QRegularExpression> CustomNumberValidator::formatExpression(const QString& prefix, const QString& pattern)
{
    // The counter tokens set a minimum of digits, not a fixed count, so that a counter that
    // outgrew its padding still matches: "{NNN}" accepts 017 and 1234. The closing brace keeps one
    // token from being the beginning of another, so their order here does not matter.
    static const std::pair<QLatin1StringView, QLatin1StringView> tokens[] = {
        { QLatin1StringView("{KD}"), QLatin1StringView(".+") },
        { QLatin1StringView("{YYYY}"), QLatin1StringView("[0-9]{4}") },
        { QLatin1StringView("{YY}"), QLatin1StringView("[0-9]{2}") },
        { QLatin1StringView("{MM}"), QLatin1StringView("[0-9]{2}") },
        { QLatin1StringView("{M}"), QLatin1StringView("[0-9]{1,2}") },
        { QLatin1StringView("{DD}"), QLatin1StringView("[0-9]{2}") },
        { QLatin1StringView("{D}"), QLatin1StringView("[0-9]{1,2}") },
        { QLatin1StringView("{NNNN}"), QLatin1StringView("[0-9]{4,}") },
        { QLatin1StringView("{NNN}"), QLatin1StringView("[0-9]{3,}") },
        { QLatin1StringView("{NN}"), QLatin1StringView("[0-9]{2,}") },
        { QLatin1StringView("{N}"), QLatin1StringView("[0-9]+") },
    };
    // The prefix "RE-" with the pattern "{YYYY}-{NNN}" accepts "re-2024-0017" but not "RE-24-001",
    // which has only two digits for the year.
    QString expression = QStringLiteral("^") + QRegularExpression::escape(prefix);
    qsizetype i = 0;
    while (i < pattern.size()) {
        bool matchedToken = false;
        for (const auto& [token, tokenExpression] : tokens) {
            if (QStringView(pattern).mid(i).startsWith(token)) {
                expression += tokenExpression;
                i += token.size();
                matchedToken = true;
                break;
            }
        }
        if (matchedToken)
            continue;
        // A character outside the basic plane is escaped whole.
        const qsizetype width = pattern.at(i).isHighSurrogate() && i + 1 < pattern.size() ? 2 : 1;
        // Text in braces that is not in the table, such as "{X}", is also taken literally,
        // character by character.
        expression += QRegularExpression::escape(pattern.mid(i, width));
        i += width;
    }
    expression += QLatin1Char('$');
    QRegularExpression compiled(expression, QRegularExpression::CaseInsensitiveOption);
    if (!compiled.isValid())
        return std::nullopt;
    return compiled;
}
