// A regular expression in ICU's syntax (look-behind, \p{L}, named groups, ICU word boundaries) whose
// matches are ranges of UTF-16 code units of the searched QString.
#pragma once

#include "Murello/TextRange.h"

#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
class RegexMatcher;
U_NAMESPACE_END

namespace Murello {

class MurelloRegex
{
public:
    struct Match
    {
        // Index 0 is the whole match; a group that took no part is not found.
        QList<TextRange> groups;

        TextRange range() const { return groups.value(0); }
        TextRange group(int index) const { return groups.value(index); }
    };

    // Compiles the pattern with no options. A pattern that does not compile stops the program: every
    // pattern is a constant of the program, so a failure is a defect caught by the first test.
    explicit MurelloRegex(const QString &pattern);
    ~MurelloRegex();
    MurelloRegex(const MurelloRegex &) = delete;
    MurelloRegex &operator=(const MurelloRegex &) = delete;

    // Every match from left to right, as NSRegularExpression gives them. A match that runs past ICU's time
    // limit (about a second of backtracking) ends the search with the matches found before it.
    QList<Match> matches(const QString &text) const;
    std::optional<Match> firstMatch(const QString &text) const;
    bool isMatchedIn(const QString &text) const;
    // The number of a named group, for Match::group; -1 when the pattern has no such group.
    int groupNumber(const QString &name) const;
    QString pattern() const { return m_pattern; }

private:
    // A matcher lent out for one search and then kept for the next: making one costs more than most searches.
    class Lease;

    QString m_pattern;
    std::unique_ptr<icu::RegexPattern> m_compiled;
    mutable std::mutex m_idleMutex;
    mutable std::vector<std::unique_ptr<icu::RegexMatcher>> m_idle;
};

} // namespace Murello
