// ICU regular expressions over QString's UTF-16 text without copying it.
#include "Murello/MurelloRegex.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <cstdlib>

namespace Murello {

namespace {

// A read-only alias of the QString's UTF-16 buffer; the text outlives every matcher made on it.
icu::UnicodeString aliasOf(const QString &text)
{
    // The false tells ICU not to count on a terminating zero, so the length alone bounds the text.
    // Offsets in the alias are QString offsets, as both count UTF-16 units.
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

// Matching stops after about this many of ICU's time steps (roughly milliseconds), so a pattern that
// backtracks badly on hostile text costs a moment instead of the reading.
constexpr int32_t matchTimeLimit = 1000;

} // namespace

MurelloRegex::MurelloRegex(const QString &pattern)
    : m_pattern(pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError {};
    // Unlike aliasOf, this constructor copies the characters.
    const icu::UnicodeString source(reinterpret_cast<const UChar *>(pattern.utf16()), int32_t(pattern.size()));
    m_compiled.reset(icu::RegexPattern::compile(source, 0, parseError, status));
    // A pattern that does not compile ends the process, so a constructed object holds a compiled
    // pattern and the methods below use it without a check.
    if (U_FAILURE(status) || !m_compiled) {
        std::fprintf(stderr, "regular expression does not compile (%s at %d): %s\n", u_errorName(status),
            parseError.offset, pattern.toUtf8().constData());
        std::abort();
    }
}

MurelloRegex::~MurelloRegex() = default;

// Borrows a matcher for one search, an idle one if there is any or else a new one, and gives it
// back at the end. Each lease has a matcher of its own, so searches on several threads can share
// one expression. The idle list grows to the largest number of leases held at once.
class MurelloRegex::Lease
{
public:
    Lease(const MurelloRegex &regex, const icu::UnicodeString &input)
        : m_regex(regex)
    {
        {
            // The lock covers only the idle list and is released before the matcher is made or
            // reset, so searches do not wait for each other.
            std::lock_guard<std::mutex> lock(regex.m_idleMutex);
            if (!regex.m_idle.empty()) {
                m_matcher = std::move(regex.m_idle.back());
                regex.m_idle.pop_back();
            }
        }
        UErrorCode status = U_ZERO_ERROR;
        if (m_matcher)
            m_matcher->reset(input);
        else
            m_matcher.reset(regex.m_compiled->matcher(input, status));
        // After a failure the lease stays empty: get() returns null, which the searches answer as
        // no match.
        if (U_FAILURE(status)) {
            m_matcher.reset();
            return;
        }
        // Set on reused and new matchers alike, after the input is in place.
        m_matcher->setTimeLimit(matchTimeLimit, status);
    }
    ~Lease()
    {
        if (!m_matcher)
            return;
        // The matcher must not keep pointing at a text that is about to go.
        m_matcher->reset(icu::UnicodeString());
        std::lock_guard<std::mutex> lock(m_regex.m_idleMutex);
        // Leases also take from the back, so the matcher used last is reused first.
        m_regex.m_idle.push_back(std::move(m_matcher));
    }
    Lease(const Lease &) = delete;
    Lease &operator=(const Lease &) = delete;

    icu::RegexMatcher *get() const { return m_matcher.get(); }

private:
    const MurelloRegex &m_regex;
    std::unique_ptr<icu::RegexMatcher> m_matcher;
};

QList<MurelloRegex::Match> MurelloRegex::matches(const QString &text) const
{
    QList<Match> result;
    // The input is declared before the lease and so is destroyed after it. The matcher refers to
    // this string instead of copying it, so the order must stay.
    const icu::UnicodeString input = aliasOf(text);
    const Lease lease(*this, input);
    icu::RegexMatcher *matcher = lease.get();
    if (!matcher)
        return result;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t groupCount = matcher->groupCount();
    // Exceeding the time limit makes find fail through the status. The loop then ends, and the
    // matches found so far are returned.
    while (matcher->find(status) && U_SUCCESS(status)) {
        Match match;
        match.groups.reserve(groupCount + 1);
        for (int32_t group = 0; group <= groupCount; ++group) {
            const int32_t start = matcher->start(group, status);
            const int32_t end = matcher->end(group, status);
            // Group 0 is the whole match, so a group's number is its index in the list. A group
            // that took no part starts at -1 and gets an empty range to keep the numbering; one
            // from 3 to 5 becomes location 3, length 2.
            match.groups.append(start < 0 ? TextRange {} : TextRange { start, end - start });
        }
        result.append(match);
    }
    return result;
}

std::optional<MurelloRegex::Match> MurelloRegex::firstMatch(const QString &text) const
{
    const icu::UnicodeString input = aliasOf(text);
    const Lease lease(*this, input);
    icu::RegexMatcher *matcher = lease.get();
    if (!matcher)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // A search stopped by the time limit is answered like one that finds nothing.
    if (!matcher->find(status) || U_FAILURE(status))
        return std::nullopt;
    Match match;
    for (int32_t group = 0; group <= matcher->groupCount(); ++group) {
        const int32_t start = matcher->start(group, status);
        const int32_t end = matcher->end(group, status);
        match.groups.append(start < 0 ? TextRange {} : TextRange { start, end - start });
    }
    return match;
}

bool MurelloRegex::isMatchedIn(const QString &text) const
{
    const icu::UnicodeString input = aliasOf(text);
    const Lease lease(*this, input);
    UErrorCode status = U_ZERO_ERROR;
    // The lease is tested first, as it may hold no matcher. No groups are read, which makes this
    // the cheapest of the searches.
    return lease.get() && lease.get()->find(status) && U_SUCCESS(status);
}

int MurelloRegex::groupNumber(const QString &name) const
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString groupName(reinterpret_cast<const UChar *>(name.utf16()), int32_t(name.size()));
    const int32_t number = m_compiled->groupNumberFromName(groupName, status);
    // The number can be used as an index into a match's groups. A name the pattern does not hold
    // gives -1, which callers must test before indexing.
    return U_SUCCESS(status) ? number : -1;
}

} // namespace Murello
