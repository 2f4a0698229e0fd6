// Reading a text through the look-alike table: the separators and the characters a kind of token mends.
#include "Murello/Lookalikes.h"

#include "Murello/MurelloRegex.h"

#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace Murello::Lookalikes {

namespace {

// The printed form of a separator row with the groups of its match put in ("\1,\2 ").
QString printedOf(const QRegularExpressionMatch &match, const QString &printed)
{
    QString text;
    for (qsizetype i = 0; i < printed.size(); ++i) {
        // A backslash refers to a group only when a digit follows, and that one digit is the whole
        // group number. The increment steps over it, so that the loop goes on behind the
        // reference. For the printed form "\1,\2 " and the match "48, 77" the groups 48 and 77
        // give "48,77 ", six characters as matched.
        if (printed.at(i) == u'\\' && i + 1 < printed.size() && printed.at(i + 1).isDigit()) {
            text += match.captured(printed.at(++i).digitValue());
            continue;
        }
        text += printed.at(i);
    }
    return text;
}

const QList<QRegularExpression> &separatorPatterns()
{
    // Compiled on the first call and kept, in the table's order: takeSeparators takes the pattern
    // and the row by the same index.
    static const QList<QRegularExpression> patterns = [] {
        QList<QRegularExpression> compiled;
        for (const SeparatorLookalike &separator : separatorTable)
            compiled.append(QRegularExpression(QString::fromUtf16(separator.shown)));
        return compiled;
    }();
    return patterns;
}

} // namespace

int costOf(QChar shown, QChar printed, Use use)
{
    // A row's uses are a set of bits, so one row can serve several kinds: O for 0 costs 1 in an
    // amount and in account digits alike, while O for D costs 2 in a country code.
    for (const Lookalike &lookalike : table) {
        if (lookalike.shown == shown.unicode() && lookalike.printed == printed.unicode() && (lookalike.uses & use))
            return lookalike.cost;
    }
    return 0;
}

// Text and costs start equally long, and the take methods write characters in place. An index into
// one is therefore an index into the other.
Reading::Reading(const QString &shown)
    : text(shown)
    , costs(shown.size(), 0)
{
}

int Reading::costOf(TextRange range) const
{
    // Both ends are held inside the text, and the end is not let before the start, so a range
    // beyond the text sums to 0. In a text of six characters the range from 4 to 9 sums the costs
    // at 4 and 5.
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, costs.size());
    const qsizetype end = std::clamp<qsizetype>(range.end(), start, costs.size());
    return std::accumulate(costs.cbegin() + start, costs.cbegin() + end, 0);
}

bool Reading::tookAny() const
{
    // The costs in both tables are 1 or 2, so a place above 0 marks a look-alike taken.
    return std::any_of(costs.cbegin(), costs.cend(), [](int cost) { return cost > 0; });
}

void Reading::takeSeparators(Use use)
{
    for (qsizetype row = 0; row < qsizetype(std::size(separatorTable)); ++row) {
        const SeparatorLookalike &separator = separatorTable[row];
        if (!(separator.uses & use))
            continue;
        // Every match of the text as it stands before this row, as a replacement of all of them finds them.
        QList<QRegularExpressionMatch> found;
        for (QRegularExpressionMatchIterator it = separatorPatterns()[row].globalMatch(text); it.hasNext();)
            found.append(it.next());
        for (const QRegularExpressionMatch &match : found) {
            const QString printed = printedOf(match, QString::fromUtf16(separator.printed));
            // The writing below goes place by place, so a printed form of another length than its
            // match is passed over and the text stays as it is there.
            if (printed.size() != match.capturedLength())
                continue;
            // A match pays once, at its first changed place, however many places change. "48, 77"
            // turned into "48,77 " differs at offsets 3 and 5, and only offset 3 gets the cost of
            // 1.
            bool charged = false;
            for (qsizetype i = 0; i < printed.size(); ++i) {
                const qsizetype at = match.capturedStart() + i;
                if (text.at(at) == printed.at(i))
                    continue;
                text[at] = printed.at(i);
                if (!charged)
                    costs[at] += separator.cost;
                charged = true;
            }
        }
    }
}

void Reading::takeCharacters(TextRange range, Use use)
{
    const qsizetype end = std::min<qsizetype>(range.end(), text.size());
    for (qsizetype at = std::max<qsizetype>(range.location, 0); at < end; ++at) {
        const QChar printed = printedFor(text.at(at), use);
        if (printed == text.at(at))
            continue;
        // The cost is looked up before the character is replaced, because the lookup needs the
        // character as shown. It is added to what a separator may have charged at this place. In a
        // date "l4" becomes "14" for 1, and "i4" for 2.
        costs[at] += Lookalikes::costOf(text.at(at), printed, use);
        text[at] = printed;
    }
}

QString labelPattern(const QString &word)
{
    QString pattern;
    for (const QChar printed : word) {
        // The letter itself comes first, then the table's single characters, then the pieces: for
        // "m" that is m, n, h and rn.
        QStringList readings { QString(printed) };
        for (const Lookalike &lookalike : table) {
            if (lookalike.printed == printed.unicode() && (lookalike.uses & inLabel))
                readings.append(QString(QChar(lookalike.shown)));
        }
        for (const PieceLookalike &piece : labelPieceTable) {
            if (piece.printed == printed.unicode())
                readings.append(QString::fromUtf16(piece.shown));
        }
        // A letter without look-alikes stands bare, and single characters go into a class, as "w"
        // gives [wuh]. A piece such as "rn" needs the alternation, since a class matches one
        // character. Nothing is escaped here.
        if (readings.size() == 1)
            pattern += printed;
        else if (std::all_of(readings.cbegin(), readings.cend(), [](const QString &reading) { return reading.size() == 1; }))
            pattern += u'[' + readings.join(QString()) + u']';
        else
            pattern += u"(?:"_qs + readings.join(u'|') + u')';
    }
    return pattern;
}

QString asWords(const QString &folded)
{
    static const QString digits = u"["_qs + shownIn(inWord) + u"]"_qs;
    // The digits come from the table as [0158], and a letter on either side is enough. The letters
    // are looked for in the folded text, not in the result, so a digit mended does not make its
    // neighbour one: "a10" becomes "al0".
    static const MurelloRegex digitInWord { u"(?<=\\p{L})"_qs + digits + u"|"_qs + digits + u"(?=\\p{L})"_qs };
    QString text = folded;
    for (const MurelloRegex::Match &match : digitInWord.matches(folded)) {
        const qsizetype at = match.range().location;
        text[at] = printedFor(folded.at(at), inWord);
    }
    return text;
}

QString asName(const QString &text)
{
    static const QString rings = shownIn(inName);
    QString result = text;
    for (qsizetype i = 0; i < result.size(); ++i) {
        // The rings are @, ® and ©, taken from the table.
        if (!rings.contains(result[i]))
            continue;
        // Both neighbours must exist and be capitals, so a ring at either end of the text stays,
        // as does the one in "info@firma".
        const bool capitalBefore = i > 0 && result[i - 1].isUpper();
        const bool capitalAfter = i + 1 < result.size() && result[i + 1].isUpper();
        if (capitalBefore && capitalAfter)
            result[i] = printedFor(result[i], inName);
    }
    return result;
}

} // namespace Murello::Lookalikes
