// The amount parser over the shared amount patterns.
#include "Murello/AmountParser.h"

#include "Murello/Lexicon.h"

#include <QRegularExpression>

namespace Murello {

namespace {

// An optional group that took no part in the match gives an empty string here, so callers can join
// or test the result without checking the range first.
QString groupText(const QString &text, TextRange range)
{
    return range.isFound() ? text.mid(range.location, range.length) : QString();
}

// Grouping marks and blanks drop out because only digits are kept: "1.234" and "1 234" both give
// "1234". Digits of other scripts become ASCII ones through their digit value.
QString digitsOf(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c.isDigit())
            digits.append(QChar(u'0' + c.digitValue()));
    }
    return digits;
}

// Ranges that merely touch share no character and do not count as overlapping.
bool overlapsAny(TextRange range, const QList<AmountToken> &tokens)
{
    for (const AmountToken &token : tokens) {
        if (token.range.intersection(range).length > 0)
            return true;
    }
    return false;
}

// The group before the number wins. The one after it is asked when the first is absent and also
// when it is no known currency.
std::optional<QString> currencyOfGroups(const QString &text, TextRange pre, TextRange post)
{
    if (auto code = AmountParser::currencyCode(pre.isFound() ? std::optional(groupText(text, pre)) : std::nullopt))
        return code;
    return AmountParser::currencyCode(post.isFound() ? std::optional(groupText(text, post)) : std::nullopt);
}

} // namespace

QList<AmountToken> AmountParser::amounts(const QString &text, Style style, Lookalikes::Read read)
{
    if (read == Lookalikes::Read::throughTable) {
        // Separators are taken first because the search for cents needs a comma or dot right after
        // a digit. In "8,O0" the two characters after the comma then count as cents, provided no
        // digit or letter follows them.
        Lookalikes::Reading reading(text);
        reading.takeSeparators(Lookalikes::inAmount);
        static const QRegularExpression cents {
            u"(?<=\\d[,.])[0-9"_qs + Lookalikes::shownIn(Lookalikes::inAmount) + u"]{2}(?![\\d\\p{L}])"_qs
        };
        // The places are gathered before any character is taken, so all matches come from one
        // state of the reading.
        QList<TextRange> found;
        for (QRegularExpressionMatchIterator it = cents.globalMatch(reading.text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            found.append({ match.capturedStart(), match.capturedLength() });
        }
        for (const TextRange range : found)
            reading.takeCharacters(range, Lookalikes::inAmount);
        // With nothing taken from the table, the text is read as printed and the costs stay 0.
        // Both inner calls leave out the read mode, so they take the default and recurse only
        // once.
        if (!reading.tookAny())
            return amounts(text, style);
        QList<AmountToken> tokens = amounts(reading.text, style);
        for (AmountToken &token : tokens)
            token.cost = reading.costOf(token.range);
        return tokens;
    }
    QList<AmountToken> tokens;
    const MurelloRegex &pattern
        = Lexicon::regex(style.allowsSpaceGrouping ? Pattern::spaceGroupedAmount : Pattern::amount);
    const int sign = pattern.groupNumber(u"sign"_qs), pre = pattern.groupNumber(u"pre"_qs),
              integer = pattern.groupNumber(u"int"_qs), fraction = pattern.groupNumber(u"frac"_qs),
              trail = pattern.groupNumber(u"trail"_qs), post = pattern.groupNumber(u"post"_qs);
    for (const MurelloRegex::Match &match : pattern.matches(text)) {
        QString fractionText = groupText(text, match.group(fraction));
        // A hyphen fraction stands for no cents: "12,--" is parsed as "12.00".
        if (fractionText.startsWith(u'-'))
            fractionText = u"00"_qs;
        std::optional<Decimal> value
            = Decimal::parse(digitsOf(groupText(text, match.group(integer))) + u'.' + fractionText);
        if (!value)
            continue;
        // A leading sign and a trailing minus together still negate once, so the amount stays
        // negative.
        if (match.group(sign).isFound() || match.group(trail).isFound())
            *value = -*value;
        tokens.append({ *value, currencyOfGroups(text, match.group(pre), match.group(post)), match.range(), false });
    }

    // Whole amounts are searched with the amounts already read blanked out: a currency sign that closes one
    // amount would otherwise open a whole-amount match that overlaps it, and the number after it ("12,50 € 30 €")
    // would be lost with the skipped match.
    QString rest = text;
    // Each read amount is overwritten in place with a control character, so the copy keeps its
    // length and positions found in it also hold in the untouched text, from which the groups
    // below are taken.
    for (const AmountToken &token : tokens)
        std::fill(rest.begin() + token.range.location, rest.begin() + token.range.end(), QChar(u'\x1'));
    const MurelloRegex &whole = Lexicon::regex(Pattern::wholeAmount);
    const int wholePre = whole.groupNumber(u"pre"_qs), int1 = whole.groupNumber(u"int1"_qs),
              int2 = whole.groupNumber(u"int2"_qs), wholePost = whole.groupNumber(u"post"_qs);
    for (const MurelloRegex::Match &match : whole.matches(rest)) {
        if (overlapsAny(match.range(), tokens))
            continue;
        // The pattern holds the number in one of two groups; the second is used when the first
        // took no part.
        const TextRange digits = match.group(int1).isFound() ? match.group(int1) : match.group(int2);
        const std::optional<Decimal> value = Decimal::parse(digitsOf(groupText(text, digits)));
        if (!value)
            continue;
        tokens.append(
            { *value, currencyOfGroups(text, match.group(wholePre), match.group(wholePost)), match.range(), true });
    }
    // Whole amounts were appended after all the amounts with fractions, so the list is in text
    // order only after this sort.
    std::stable_sort(tokens.begin(), tokens.end(),
        [](const AmountToken &a, const AmountToken &b) { return a.range.location < b.range.location; });
    return tokens;
}

// The whole trimmed text must equal one of the listed forms, compared in upper case: " Fr. "
// becomes "FR." and gives CHF, while "EUR 5" gives nothing.
std::optional<QString> AmountParser::currencyCode(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    qsizetype start = 0, end = text->size();
    while (start < end && (text->at(start) == u' ' || text->at(start) == u'\t'))
        ++start;
    while (end > start && (text->at(end - 1) == u' ' || text->at(end - 1) == u'\t'))
        --end;
    const QString form = text->mid(start, end - start).toUpper();
    if (form.isEmpty())
        return std::nullopt;
    struct CodeForms
    {
        const char16_t *code;
        std::initializer_list<const char16_t*> forms;
    };
    static const CodeForms table[] = {
        { u"EUR", { u"€", u"EUR" } },
        { u"USD", { u"$", u"US$", u"USD" } },
        { u"CAD", { u"CA$", u"C$" } },
        { u"AUD", { u"AU$", u"A$" } },
        { u"GBP", { u"£", u"GBP" } },
        { u"CHF", { u"CHF", u"FR.", u"FR", u"SFR.", u"SFR" } },
        { u"PLN", { u"ZŁ", u"PLN" } },
    };
    // Forms are compared for equality and not as prefixes, so "CA$" can't be taken for "$" and the
    // order of the entries does not matter.
    for (const CodeForms &entry : table) {
        for (const char16_t *candidate : entry.forms) {
            if (form == QStringView(candidate))
                return QString::fromUtf16(entry.code);
        }
    }
    return std::nullopt;
}

} // namespace Murello
