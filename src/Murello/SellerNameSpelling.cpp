// The seller name's letters: a letter-spaced name joined, and a name's words spelled as the document spells them
// elsewhere (its web and mail domains, its other lines), where the engine misread a letter or two.
#include "Murello/SellerNameRules.h"

#include "Murello/Lexicon.h"
#include "Murello/MurelloRegex.h"
#include "Murello/TextFolding.h"

#include <QHash>

#include <algorithm>

namespace Murello::SellerNames {

namespace {

// A word the document prints away from the name's own line, as a second spelling of one of its words: the
// letters of a line's word, or the name of a web or mail domain (which has neither case nor diacritics).
struct SecondSpelling
{
    QString written;
    // The segments that print it, and the surest reading among them.
    int count = 0;
    float confidence = 0;
    bool domain = false;
};


// Small letters without ascender or descender, and the "t" whose stem stands barely above them: a word of
// these alone ("toom", "zum") is boxed at the height of its small letters.
bool isSmallLetterWord(const QString &text)
{
    static const QString smallLetters = u"acemnorstuvwxz"_qs;
    return !text.isEmpty()
        && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u' ' || smallLetters.contains(c); });
}

// Two pieces of one line set in the same type: about as tall, or, for a piece in small letters alone, as tall
// as small letters stand beside capitals (half to three quarters of them) and on the same baseline.
bool inSameType(const TextSegment &a, const TextSegment &b)
{
    if (std::abs(a.height - b.height) <= 0.3 * b.height)
        return true;
    const TextSegment &shorter = a.height < b.height ? a : b;
    const TextSegment &taller = a.height < b.height ? b : a;
    return isSmallLetterWord(shorter.text) && !isSmallLetterWord(taller.text)
        && shorter.height >= 0.45 * taller.height && shorter.height <= 0.8 * taller.height
        && std::abs(shorter.box.maxY() - taller.box.maxY()) <= 0.3 * taller.height;
}

// The names of the web and mail domains a line prints ("www.marktkauf-lehr.de" gives "marktkauf-lehr"), read
// with the spaces recognition puts into them removed.
QStringList domainNamesOf(const TextSegment &segment)
{
    QString joined = segment.folded;
    joined.remove(u' ');
    QStringList names;
    for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::domainName).matches(joined)) {
        const TextRange label = match.group(1);
        names.append(joined.mid(label.location, label.length));
    }
    return names;
}

// The words written in letters alone; anything else between them is a break.
QStringList letterWords(const QString &text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetter()) {
            word += c;
        } else {
            if (!word.isEmpty())
                words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// The second spellings by folded word, from the lines that do not hold the name as read; each line counts
// once per word. A line that prints a domain gives its domain's names, not the pieces recognition cut the
// address into. A line read unsure gives nothing.
QHash<QString, SecondSpelling> secondSpellings(const TextLayout &layout, const QString &foldedName, int &linesWithName)
{
    QHash<QString, SecondSpelling> spellings;
    linesWithName = 0;
    const auto add = [&spellings](const QString &written, float confidence, bool domain, QSet<QString> &seen) {
        const QString key = fold(written);
        if (key.size() < 3 || seen.contains(key))
            return;
        seen.insert(key);
        SecondSpelling &spelling = spellings[key];
        if (spelling.written.isEmpty() || (spelling.domain && !domain))
            spelling.written = written;
        spelling.domain = spelling.domain || domain;
        spelling.confidence = std::max(spelling.confidence, confidence);
        ++spelling.count;
    };
    for (const TextSegment &segment : layout.segments) {
        if (fold(segment.text).contains(foldedName)) {
            ++linesWithName;
            continue;
        }
        // A street or a slogan that sounds like the name is no spelling of it.
        if (segment.confidence < leastNameConfidence || isAddressLine(segment)
            || Lexicon::regex(Pattern::sloganLine).isMatchedIn(segment.text))
            continue;
        QSet<QString> seen;
        const QStringList domains = domainNamesOf(segment);
        for (const QString &domain : domains) {
            for (const QString &part : domain.split(u'-', Qt::SkipEmptyParts)) {
                if (std::all_of(part.cbegin(), part.cend(), [](QChar c) { return c.isLetter(); }))
                    add(part, segment.confidence, true, seen);
            }
        }
        if (!domains.isEmpty())
            continue;
        for (const TextWord &word : segment.words) {
            for (const QString &letters : letterWords(word.text))
                add(letters, word.confidence, false, seen);
        }
    }
    return spellings;
}

// The letters given, in the case the name's word is written in: all capitals, all small, capitalised, or
// letter by letter where both are as long.
QString inCaseOf(const QString &word, const QString &letters)
{
    const bool upper = !std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLower(); });
    const bool lower = !std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isUpper(); });
    if (upper)
        return letters.toUpper();
    if (lower)
        return letters.toLower();
    const bool capitalised
        = word.at(0).isUpper() && !std::any_of(word.cbegin() + 1, word.cend(), [](QChar c) { return c.isUpper(); });
    if (capitalised || word.size() != letters.size())
        return letters.left(1).toUpper() + letters.mid(1).toLower();
    QString cased;
    for (qsizetype i = 0; i < letters.size(); ++i)
        cased += word.at(i).isUpper() ? letters.at(i).toUpper() : letters.at(i).toLower();
    return cased;
}

// German domains write an umlaut as two letters ("mueller" for "Müller"): no misread, no second spelling.
QString transliterated(const QString &word)
{
    QString plain = word.toLower();
    plain.replace(u'ä', u"ae"_qs).replace(u'ö', u"oe"_qs).replace(u'ü', u"ue"_qs).replace(u'ß', u"ss"_qs);
    return plain;
}

bool isLetterWord(const QString &word)
{
    return !word.isEmpty() && std::all_of(word.cbegin(), word.cend(), [](QChar c) { return c.isLetter(); });
}

// A name's word read a letter or two amiss, which the document prints right elsewhere: the second spelling's
// letters in the word's case. The word as read wins wherever the document prints it too. A second spelling
// that differs in its letters must be printed twice alike, or once read surer than the word was: one misread
// is as likely as the other. A domain without the word's diacritics ("marktkauf" for "Marktkäuf") shows them
// misread, as a domain writes an umlaut as two letters.
std::optional<QString> mendedWord(
    const QString &word, float confidence, const QHash<QString, SecondSpelling> &spellings)
{
    const QString key = fold(word);
    if (key.size() < 4 || !isLetterWord(word))
        return std::nullopt;
    const bool diacritics = word.toLower() != key;
    if (diacritics && spellings.contains(fold(transliterated(word))))
        return std::nullopt;
    if (const auto same = spellings.constFind(key); same != spellings.cend()) {
        if (!diacritics || same->written.compare(word, Qt::CaseInsensitive) == 0)
            return std::nullopt;
        if (same->domain || same->count >= 2)
            return inCaseOf(word, same->written);
        return std::nullopt;
    }
    const int limit = key.size() >= 8 ? 2 : 1;
    const QStringList keyLetters = graphemes(key);
    std::optional<QString> best;
    int bestDistance = limit + 1;
    bool tie = false;
    for (auto it = spellings.cbegin(); it != spellings.cend(); ++it) {
        if (it.key().size() < 5 || it.key().at(0) != key.at(0) || std::abs(it.key().size() - key.size()) > limit)
            continue;
        if (it->count < 2 && it->confidence < std::max(confidence + 0.1f, sureNameConfidence))
            continue;
        const int distance = editDistance(keyLetters, graphemes(it.key()));
        if (distance > limit || distance > bestDistance)
            continue;
        tie = distance == bestDistance && best && fold(*best) != it.key();
        if (distance < bestDistance) {
            best = it->written;
            bestDistance = distance;
            tie = false;
        }
    }
    if (!best || tie)
        return std::nullopt;
    return inCaseOf(word, *best);
}

} // namespace

// A name printed letter-spaced ("t o o m  B a u m a r k t  GmbH") is read as words so far apart that the layout
// sets them into segments of their own: the row's segments together are the line, when each of them is
// readable words in the same type, with no amount or date among them. None when the row is one segment or
// holds anything else.
std::optional<QString> spacedNameLine(const ReceiptPage &page, const TextSegment &segment)
{
    const QList<TextSegment> row = page.layout().segmentsInRow(segment.row);
    if (row.size() < 2)
        return std::nullopt;
    QStringList texts;
    for (const TextSegment &part : row) {
        const SegmentValues &values = page.values().value(part.id);
        if (!values.amounts.isEmpty() || !values.dates.isEmpty() || page.recipientSegments().contains(part.id)
            || !isReadable(part) || !inSameType(part, segment))
            return std::nullopt;
        texts.append(part.text);
    }
    return texts.join(u' ');
}

QString nameLineText(const ReceiptPage &page, const TextSegment &segment)
{
    return spacedNameLine(page, segment).value_or(segment.text);
}

QString compactLetters(const QString &text)
{
    QString compact;
    for (const QChar c : fold(text)) {
        if (c.isLetterOrNumber())
            compact += c;
    }
    return compact;
}

QStringList domainNames(const TextLayout &layout)
{
    QStringList names;
    for (const TextSegment &segment : layout.segments) {
        for (const QString &name : domainNamesOf(segment)) {
            if (!names.contains(name))
                names.append(name);
        }
    }
    return names;
}

std::optional<QString> spelledAsDomain(const QString &name, const QStringList &domains)
{
    const QString compact = compactLetters(name);
    if (compact.size() < 4)
        return std::nullopt;
    const qsizetype nameWords = name.split(u' ', Qt::SkipEmptyParts).size();
    for (const QString &domain : domains) {
        const QStringList parts = domain.split(u'-', Qt::SkipEmptyParts);
        // A name already broken where its domain is keeps its own spelling and case.
        if (compactLetters(domain) != compact || nameWords <= parts.size())
            continue;
        const bool capitals = !std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLower(); });
        QStringList words;
        for (const QString &part : parts)
            words.append(capitals ? part.toUpper() : part.left(1).toUpper() + part.mid(1));
        return words.join(u' ');
    }
    return std::nullopt;
}

QString mendedSellerName(const QString &name, const TextLayout &layout)
{
    const QString foldedName = fold(name);
    int linesWithName = 0;
    const QHash<QString, SecondSpelling> spellings = secondSpellings(layout, foldedName, linesWithName);
    if (linesWithName >= 2 || spellings.isEmpty())
        return name;
    // The words' confidences where the name was read.
    QHash<QString, float> readConfidence;
    for (const TextSegment &segment : layout.segments) {
        if (!fold(segment.text).contains(foldedName))
            continue;
        for (const TextWord &word : segment.words) {
            for (const QString &letters : letterWords(word.text))
                readConfidence.insert(fold(letters), word.confidence);
        }
    }
    const auto printed
        = [&spellings](const QString &piece) { return isLetterWord(piece) && spellings.contains(fold(piece)); };

    QStringList pieces = name.split(u' ', Qt::SkipEmptyParts);
    // A stray digit or sign before the name, apart or glued on.
    if (pieces.size() > 1 && isStrayPiece(pieces.first()) && printed(pieces.at(1)))
        pieces.removeFirst();
    if (!pieces.isEmpty() && !pieces.first().at(0).isLetter()) {
        qsizetype letters = 0;
        while (letters < pieces.first().size() && !pieces.first().at(letters).isLetter())
            ++letters;
        const QString rest = pieces.first().mid(letters);
        if (letters <= 2 && rest.size() >= 4 && printed(rest))
            pieces.first() = rest;
    }
    // A space inside a word: the name's case shows the second piece goes on with the first ("Mark tkauf"), or
    // in a name of one case a piece of one or two letters does; the joined word is printed elsewhere as one,
    // and neither piece is a word of its own there.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        const QString &first = pieces.at(i);
        const QString &second = pieces.at(i + 1);
        if (!isLetterWord(first) || !isLetterWord(second) || printed(first) || printed(second))
            continue;
        const bool continues = (first.at(0).isUpper() && second.at(0).isLower())
            || ((first.size() <= 2 || second.size() <= 2) && first.isUpper() == second.isUpper());
        const QString joined = fold(first + second);
        if (!continues || joined.size() < 5)
            continue;
        const QStringList joinedLetters = graphemes(joined);
        const bool asOne = spellings.contains(joined)
            || (joined.size() >= 6 && std::any_of(spellings.keyBegin(), spellings.keyEnd(), [&](const QString &key) {
                   return std::abs(key.size() - joined.size()) <= 1 && key.at(0) == joined.at(0)
                       && editDistance(joinedLetters, graphemes(key)) <= 1;
               }));
        if (!asOne)
            continue;
        readConfidence.insert(joined, std::min(readConfidence.value(fold(first)), readConfidence.value(fold(second))));
        pieces[i] = first + second;
        pieces.removeAt(i + 1);
    }
    for (QString &piece : pieces) {
        if (const std::optional<QString> mended = mendedWord(piece, readConfidence.value(fold(piece), 1.0f), spellings))
            piece = *mended;
    }
    return pieces.isEmpty() ? name : pieces.join(u' ');
}

} // namespace Murello::SellerNames
