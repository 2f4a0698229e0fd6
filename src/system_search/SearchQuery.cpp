/*
 * Brings typed text and record texts to the same form, letters and digits only, so that matching
 * is plain substring search. normalizedSearchQuery splits what was typed at white space and cleans
 * each word; searchTermsMatch cleans a record's terms the same way and leaves the rest to
 * cleanedTermsMatch. Both sides have to pass through cleanedSearchText, otherwise a capital or a
 * hyphen on one side alone would prevent a match.
 */
#include "system_search/SearchQuery.h"

#include "model/Client.h"
#include "model/Invoice.h"
#include "format/IcuText.h"
#include "store/StringFolding.h"
#include "system_search/IntentEntities.h"

#include <QRegularExpression>

#include <unicode/normalizer2.h>

#include <algorithm>

namespace {

// Plain ASCII needs neither normalising nor folding beyond lower case: the common case of numbers,
// customer numbers and most names, done without ICU.
std::optional<QString> cleanedASCII(const QString& text)
{
    QString cleaned;
    cleaned.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // One such character gives up the whole text, which then takes the ICU path. An empty
        // string is a result of its own: "--" gives one and is not cleaned again.
        if (code >= 0x80)
            return std::nullopt;
        if (code >= u'a' && code <= u'z')
            cleaned.append(c);
        else if (code >= u'A' && code <= u'Z')
            cleaned.append(QChar(char16_t(code + (u'a' - u'A'))));
        else if (code >= u'0' && code <= u'9')
            cleaned.append(c);
    }
    return cleaned;
}

} // namespace

QString cleanedSearchText(const QString& text)
{
    if (std::optional<QString> ascii = cleanedASCII(text))
        return *std::move(ascii);
    // Compatibility forms first (full-width letters and digits, ligatures), then the store's own
    // folding of case and diacritics, so that a search here finds what a search in the lists finds.
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this instance, so it is not deleted here. When ICU fails, the text goes on to
    // folding unnormalised.
    const icu::Normalizer2* compatibility = icu::Normalizer2::getNFKCInstance(status);
    QString widthFolded = text;
    if (U_SUCCESS(status)) {
        const icu::UnicodeString normalized = compatibility->normalize(IcuText::toUnicode(text), status);
        if (U_SUCCESS(status))
            widthFolded = IcuText::fromUnicode(normalized);
    }
    const QString folded
        = StringFolding::fold(widthFolded, Predicate::Options(Predicate::CaseInsensitive | Predicate::DiacriticInsensitive));
    QString cleaned;
    cleaned.reserve(folded.size());
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded.at(i);
        // A pair is judged as one character and both halves are stepped over; a high half at the
        // very end falls to the branch below, which drops it.
        if (c.isHighSurrogate() && i + 1 < folded.size()) {
            const char32_t code = QChar::surrogateToUcs4(c, folded.at(i + 1));
            if (QChar::isLetterOrNumber(code))
                cleaned.append(folded.mid(i, 2));
            ++i;
        } else if (c.isLetterOrNumber()) {
            cleaned.append(c);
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
    // Cleaning can leave nothing of a word: "Müller - 12/3" gives the tokens "muller" and "123"
    // and the compact "muller123". An empty compact must not leave here, since every term contains
    // the empty string.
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
    return cleanedTermsMatch(cleanedTerms, query);
}

bool cleanedTermsMatch(const QStringList& cleanedTerms, const SearchQuery& query)
{
    if (cleanedTerms.isEmpty())
        return false;
    for (const QString& term : cleanedTerms) {
        if (term.contains(query.compact))
            return true;
    }
    // The words may lie in different terms and in any order: "berlin mul" matches the terms
    // "muller" and "berlin", although neither contains "berlinmul".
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
    // The link may be missing, and missing values stay in the list as empty strings;
    // searchTermsMatch drops them after cleaning.
    const Client* client = invoice.client();
    return { invoice.invoiceNumber(), invoice.customInvoiceNumber().value_or(QString()), invoiceClientName(invoice),
        client ? client->displayName() : QString(), client ? client->customerNumber().value_or(QString()) : QString() };
}

QStringList clientSearchTerms(const Client& client)
{
    return { client.displayName(), client.companyName().value_or(QString()), client.firstName().value_or(QString()),
        client.lastName().value_or(QString()), client.customerNumber().value_or(QString()), client.city() };
}
