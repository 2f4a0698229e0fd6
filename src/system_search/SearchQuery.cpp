#include "system_search/SearchQuery.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "system_search/IntentEntities.h"

#include <QRegularExpression>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

QString cleanedSearchText(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decompose = icu::Normalizer2::getNFKDInstance(status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString source(reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()));
    // Fold first, so that a folded form's own marks ("İ") are decomposed as well.
    source.foldCase();
    const icu::UnicodeString decomposed = decompose->normalize(source, status);
    if (U_FAILURE(status))
        return {};
    QString cleaned;
    cleaned.reserve(decomposed.length());
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if (u_isalpha(c) || u_isdigit(c) || u_getIntPropertyValue(c, UCHAR_GENERAL_CATEGORY_MASK) & U_GC_N_MASK) {
            // Full-width and compatibility forms folded after decomposition still need lower case.
            const UChar32 lower = u_foldCase(c, U_FOLD_CASE_DEFAULT);
            if (QChar::requiresSurrogates(static_cast<char32_t>(lower))) {
                cleaned.append(QChar(QChar::highSurrogate(static_cast<char32_t>(lower))));
                cleaned.append(QChar(QChar::lowSurrogate(static_cast<char32_t>(lower))));
            } else {
                cleaned.append(QChar(static_cast<char16_t>(lower)));
            }
        }
    }
    return cleaned;
}

std::optional<SearchQuery> normalizedSearchQuery(const QString& text)
{
    SearchQuery query;
    static const QRegularExpression whiteSpace(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    for (const QString& piece : text.split(whiteSpace, Qt::SkipEmptyParts)) {
        const QString cleaned = cleanedSearchText(piece);
        if (!cleaned.isEmpty())
            query.tokens.append(cleaned);
    }
    if (query.tokens.isEmpty())
        return std::nullopt;
    query.compact = query.tokens.join(QString());
    return query;
}

bool searchTermsMatch(const QStringList& terms, const SearchQuery& query)
{
    QStringList cleanedTerms;
    for (const QString& term : terms) {
        QString cleaned = cleanedSearchText(term);
        if (cleaned.isEmpty())
            continue;
        if (cleaned.contains(query.compact))
            return true;
        cleanedTerms.append(std::move(cleaned));
    }
    if (cleanedTerms.isEmpty())
        return false;
    for (const QString& token : query.tokens) {
        const bool found = std::any_of(cleanedTerms.cbegin(), cleanedTerms.cend(),
            [&token](const QString& term) { return term.contains(token); });
        if (!found)
            return false;
    }
    return true;
}

QStringList invoiceSearchTerms(const Invoice& invoice)
{
    const Client* client = invoice.client();
    return { invoice.invoiceNumber(), invoice.customInvoiceNumber().value_or(QString()), invoiceClientName(invoice),
        client ? client->displayName() : QString(), client ? client->customerNumber().value_or(QString()) : QString() };
}

QStringList clientSearchTerms(const Client& client)
{
    return { client.displayName(), client.companyName().value_or(QString()), client.firstName().value_or(QString()),
        client.lastName().value_or(QString()), client.customerNumber().value_or(QString()), client.city() };
}
