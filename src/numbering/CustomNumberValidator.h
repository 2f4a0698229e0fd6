// Whether a company may give invoices numbers of its own, and whether a typed number may be used.
#pragma once

#include "numbering/CustomNumberCheck.h"

#include "store/Result.h"

#include <QRegularExpression>
#include <QString>

#include <optional>

class CompanyProfile;
class Invoice;
class ObjectContext;

class CustomNumberValidator
{
public:
    CustomNumberValidator() = delete;

    // Counted as user-perceived characters.
    static constexpr int maximumLength = 36;

    // A company that allows custom numbers and is not in France (an unknown country allows them).
    static bool isAllowed(const CompanyProfile* company);

    // The number (trimmed by the caller) against the rules, the first failing one deciding: only
    // ASCII letters and digits, "-", "/" and "_"; at most 36 characters; not in the form of one of
    // the company's own sequences; not already the number of another invoice of the company (or,
    // with `includeDrafts`, the custom number of another draft not in the trash), ignoring case.
    // A failed fetch is an error: the number is never taken to be free on a guess.
    static Result<CustomNumberCheck> validate(const QString& number, const CompanyProfile* company,
        ObjectContext& context, const Invoice* excluding, bool includeDrafts);

    // The text the editor shows and issuing refuses with; empty for `valid`.
    static QString message(CustomNumberCheck check);

    // Whether the whole text has the form of the invoice, deposit, cancellation, credit-note or
    // correction numbers of the company.
    static bool matchesAutomaticFormat(const QString& text, const CompanyProfile* company);
    // "^", the escaped prefix, the pattern with its tokens as expressions, "$", ignoring case; none
    // when it does not compile.
    static std::optional<QRegularExpression> formatExpression(const QString& prefix, const QString& pattern);
};
