// Matching typed text against the texts of a record: words folded in case, diacritics and width,
// then reduced to their letters and digits.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class Client;
class Invoice;

struct SearchQuery
{
    // The cleaned words joined without separator.
    QString compact;
    // The cleaned words in typed order, none empty.
    QStringList tokens;
};

// Folded without locale ("ß" becomes "ss"), decomposed so that diacritics and full-width forms fall
// away, then only letters and numbers kept: "Müller-Lüdenscheid" gives "mullerludenscheid".
QString cleanedSearchText(const QString& text);
// None when the text holds no letter or digit.
std::optional<SearchQuery> normalizedSearchQuery(const QString& text);
// A cleaned term contains the compact query, or every token lies in some cleaned term.
bool searchTermsMatch(const QStringList& terms, const SearchQuery& query);
// The same over terms already cleaned, none empty.
bool cleanedTermsMatch(const QStringList& cleanedTerms, const SearchQuery& query);

// The number, the own number, the client name, the linked client's name and customer number.
QStringList invoiceSearchTerms(const Invoice& invoice);
// The display name, company name, first and last name, customer number and city.
QStringList clientSearchTerms(const Client& client);
