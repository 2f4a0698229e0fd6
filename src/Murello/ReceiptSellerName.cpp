// The seller's name: candidates from payment codes, return addresses, seller labels, legal forms, the block
// of the seller's VAT identifier and the head of the first page, merged by name and ranked.
#include "Murello/Lexicon.h"
#include "Murello/MurelloRegex.h"
#include "Murello/ReceiptAnalyzer.h"
#include "Murello/TextFolding.h"

#include <QHash>

#include <algorithm>

namespace Murello {

namespace {

// What a candidate's score stands on. A line at the head large or above the address is one observation,
// however many of the rules see it: its size (the tallest line, the top-left line in large type) counts once
// for a name, and so does its place over the address (the top-left line, the line right above the first
// address). Every other rule stands on evidence of its own.
enum class NameGround
{
    Own,
    HeadSize,
    PlaceOverAddress,
};

struct SellerNameCandidate
{
    QString name;
    double score = 0;
    QList<ReceiptEvidence> evidence;
    NameGround ground = NameGround::Own;
};

struct SellerNameEntry
{
    QString name;
    QString key;
    double total = 0;
    double best = 0;
    QList<ReceiptEvidence> evidence;
    // The scores that add to the total: one per rule of its own, the best one per shared ground.
    QList<std::pair<NameGround, double>> grounds;
};

const QStringList nameCutMarkers { u" doing business as "_qs, u" d/b/a "_qs, u" dba "_qs, u" f/k/a "_qs, u" fka "_qs,
    u" c/o "_qs, u" formerly "_qs };

bool isNameTrimCharacter(QChar c)
{
    static const QString marks = u" ,;:|\u2022\u00B7-\u2013"_qs;
    return marks.contains(c) || c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isWhitespace(QChar c)
{
    return c.isSpace();
}

// Drops the folded prefix's length from the start of the text as written.
QString withoutNamePrefix(const QString &text, bool atLeastOne)
{
    const auto prefix = Lexicon::regex(Pattern::sellerNamePrefix).firstMatch(fold(text));
    const qsizetype length = prefix ? prefix->range().length : 0;
    if ((atLeastOne ? length >= 1 : length > 0) && length < text.size())
        return text.mid(length);
    return text;
}

// Recognised lines below this confidence are often logos and pictures read as letters; faint print that is
// read right still forms words of letters, which such noise seldom does.
constexpr float sureNameConfidence = 0.6f;
constexpr float leastNameConfidence = 0.35f;

bool formsWords(const QString &text)
{
    int letters = 0;
    int marks = 0;
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (const QChar c : text) {
        if (c.isLetter())
            ++letters;
        else if (!c.isSpace())
            ++marks;
    }
    return !words.isEmpty() && letters >= 4 * marks && letters >= 3.5 * double(words.size());
}

// Mostly letters: brackets, bars and dashes around a pair of letters are a picture's edges.
bool isMostlyLetters(const QString &text)
{
    const auto letters = std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
    const auto marks
        = std::count_if(text.cbegin(), text.cend(), [](QChar c) { return !c.isLetterOrNumber() && !c.isSpace(); });
    return letters >= 2 * marks;
}

// A folded text with the digits read inside words for the letters they resemble ("5tr. 12", "Sch1oß",
// "Kauf1and"): what a line says it is (a street, a town's part, a kind of business) is judged on this too.
QString lettered(const QString &folded)
{
    static const MurelloRegex digitInWord { u"(?<=\\p{L})[0158]|[0158](?=\\p{L})"_qs };
    QString text = folded;
    for (const MurelloRegex::Match &match : digitInWord.matches(folded)) {
        const qsizetype at = match.range().location;
        const QChar digit = folded.at(at);
        text[at] = digit == u'0' ? u'o' : digit == u'1' ? u'l' : digit == u'5' ? u's' : u'b';
    }
    return text;
}

bool isReadable(const TextSegment &segment)
{
    return isMostlyLetters(segment.text)
        && (segment.confidence >= sureNameConfidence
            || (segment.confidence >= leastNameConfidence && formsWords(segment.text)));
}

bool isAddressLine(const TextSegment &segment)
{
    // Recognition reads the "ß" of "Straße" as a "B" and the full stop of "Str." as a comma or not at all, and a
    // house number set apart by a wide gap becomes a segment of its own: a street so read is still where the
    // seller is, not who.
    static const MurelloRegex misreadStreet { u"(?:strabe|str,?)\\s?\\d|(?:str[.,]?|strasse|strabe)\\s*$"_qs };
    const auto namesAStreet = [](const QString &folded) {
        return Lexicon::regex(Pattern::addressLine).isMatchedIn(folded) || misreadStreet.isMatchedIn(folded);
    };
    const QString folded = fold(segment.text);
    const QString read = lettered(folded);
    // A speck read as a mark before a word ("33100 _Pohlweg") keeps the postal code from its town.
    QString unmarked;
    for (const QChar c : folded) {
        if (c.isLetterOrNumber() || c.isSpace() || QStringView(u".,-/&'").contains(c))
            unmarked.append(c);
    }
    return namesAStreet(folded) || (read != folded && namesAStreet(read)) || (unmarked != folded && namesAStreet(unmarked));
}

// A street whose name was misread ("Pohlueg 110" for "Pohlweg 110") still stands right above its postal code
// and town, with its house number at its end: words ending in a number, over the line of a postal code.
bool isStreetOverTown(const ReceiptAnalyzer &analyzer, const TextSegment &segment)
{
    // A shopping centre's or a building's name may stand before the street ("Pader-Center, Am Hoppenhof 33").
    static const MurelloRegex numbered {
        u"^(?:[^,]{2,40},\\s*)?\\p{L}[\\p{L}.\\- ]*\\p{L}\\.?\\s+\\d{1,4}(?:\\s?[a-z])?(?:\\s?-\\s?\\d{1,4})?$"_qs
    };
    // French and Luxembourg streets print the number first ("12 Rue de la République", "3bis, avenue Foch").
    static const MurelloRegex numberFirst {
        u"^\\d{1,4}(?:\\s?(?:bis|ter|[a-z]))?,?\\s+\\p{L}[\\p{L}'\u2019.\\- ]*\\p{L}$"_qs
    };
    const QString text = segment.text.trimmed();
    if (!numbered.isMatchedIn(text) && !numberFirst.isMatchedIn(text))
        return false;
    const QList<TextSegment> below = analyzer.layout().segmentsBelow(segment, 1);
    return std::any_of(below.cbegin(), below.cend(),
        [](const TextSegment &town) { return Lexicon::regex(Pattern::postalCodeCity).isMatchedIn(town.text); });
}

double factorOf(const TextSegment &segment)
{
    return double(segment.confidence) * 0.2 + 0.8;
}

QList<ReceiptEvidence> segmentEvidence(const TextSegment &segment)
{
    return segment.evidence();
}

int numericCount(const QString &text)
{
    return int(std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isNumber(); }));
}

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

// A name printed letter-spaced ("t o o m  B a u m a r k t  GmbH") is read as words so far apart that the layout
// sets them into segments of their own: the row's segments together are the line, when each of them is
// readable words in the same type, with no amount or date among them. None when the row is one segment or
// holds anything else.
std::optional<QString> spacedNameLine(const ReceiptAnalyzer &analyzer, const TextSegment &segment)
{
    const QList<TextSegment> row = analyzer.layout().segmentsInRow(segment.row);
    if (row.size() < 2)
        return std::nullopt;
    QStringList texts;
    for (const TextSegment &part : row) {
        const SegmentValues &values = analyzer.values().value(part.id);
        if (!values.amounts.isEmpty() || !values.dates.isEmpty() || analyzer.recipientSegments().contains(part.id)
            || !isReadable(part) || !inSameType(part, segment))
            return std::nullopt;
        texts.append(part.text);
    }
    return texts.join(u' ');
}

QString nameLineText(const ReceiptAnalyzer &analyzer, const TextSegment &segment)
{
    return spacedNameLine(analyzer, segment).value_or(segment.text);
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

// The names of the web and mail domains the document prints, each once.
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

// A shop's name read with a space its own domain does not have (the domain "marktkauf-lehr" for a name read
// as "Mark tkauf Lehr") is written with the domain's word breaks, in the name's case. Only the breaks: the
// domain's letters are read no better than the name's, and a misread domain must not misspell a name read
// right.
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

qsizetype letterCount(const QString &text);
// A piece of a line too short to be a word: at most two characters, fewer than two of them letters (a logo's
// mark, a stray digit).
bool isStrayPiece(const QString &piece);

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

// The seller's name mended from the document's second spellings of its words (a web or mail domain, a closing
// line, the company line at the foot): a stray digit or sign read before it is dropped ("7 Thalia" where the
// mail address is "thalia.de"), a word read with a space inside is joined ("Mark tkauf" over "marktkauf.de"),
// a word read amiss takes the spelling printed elsewhere ("Marktkaut" under "marktkauf-lehr.de" and "bei
// Marktkauf"). Only letters change: a name is never traded for another line. A name printed twice as read
// stays as it is.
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

// Candidates that name one company become one entry: its best name and place, its total score. Names of
// the receiving company, or names that hold one of its longer names, are dropped.
QList<SellerNameEntry> mergedSellerNames(const QList<SellerNameCandidate> &candidates, const QSet<QString> &ownNames)
{
    QList<SellerNameEntry> entries;
    for (const SellerNameCandidate &candidate : candidates) {
        const std::optional<QString> key = ReceiptAnalyzer::normalizedName(candidate.name);
        if (!key)
            continue;
        const bool own = ownNames.contains(*key)
            || std::any_of(ownNames.cbegin(), ownNames.cend(),
                [&key](const QString &name) { return name.size() > 5 && key->contains(name); });
        if (own)
            continue;
        const auto match = std::find_if(entries.begin(), entries.end(), [&key](const SellerNameEntry &entry) {
            if (entry.key == *key)
                return true;
            const qsizetype smaller = std::min(entry.key.size(), key->size());
            if (smaller < 4 || std::abs(entry.key.size() - key->size()) > 2)
                return false;
            // A short name read with one letter wrong ("ALDTI" over "Aldi GmbH & Co. KG") is still the one
            // name; two letters apart, names as short are other names.
            const int distance = editDistance(graphemes(entry.key), graphemes(*key));
            return smaller > 5 ? distance < 3 : distance < 2;
        });
        if (match == entries.end()) {
            entries.append({ candidate.name, *key, candidate.score, candidate.score, candidate.evidence,
                { { candidate.ground, candidate.score } } });
            continue;
        }
        const auto shared = candidate.ground == NameGround::Own
            ? match->grounds.end()
            : std::find_if(match->grounds.begin(), match->grounds.end(),
                  [&candidate](const std::pair<NameGround, double> &ground) {
                      return ground.first == candidate.ground;
                  });
        if (shared == match->grounds.end())
            match->grounds.append({ candidate.ground, candidate.score });
        else
            shared->second = std::max(shared->second, candidate.score);
        // The best score, and a share of each other one.
        double best = 0;
        double shares = 0;
        for (const auto &ground : std::as_const(match->grounds)) {
            best = std::max(best, ground.second);
            shares += std::min(12.0, ground.second);
        }
        match->total = best + shares - std::min(12.0, best);
        if (candidate.score > match->best) {
            match->name = candidate.name;
            match->best = candidate.score;
            match->evidence = candidate.evidence;
        }
    }
    return entries;
}

QString withoutStrayPieces(const QString &text);

// A line the engine is all but certain of; below it, a line must also read as words to be taken for a name
// on its size alone.
constexpr float certainNameConfidence = 0.8f;

// A logo's strokes stand large at the top of the page too, and come out as scraps of letters the engine is
// half sure of ("IT thom as l ele »", "Fes ry"); a name printed large reads as words, or is read for certain.
bool readsAsName(const TextSegment &segment)
{
    return segment.confidence >= certainNameConfidence || formsWords(withoutStrayPieces(segment.text));
}

// The head of the first page: its tallest line, and its top-left line above an address or in large type, each
// read with confidence: a logo's strokes read as letters stand large at the top too, but the engine is unsure of
// them.
template <typename Accept> void headOfPageCandidates(const ReceiptAnalyzer &analyzer, const Accept &accept)
{
    QList<const TextSegment *> head;
    for (const TextSegment &segment : analyzer.layout().segments) {
        if (analyzer.isOnFirstPage(segment) && analyzer.topOnPage(segment) < 0.2 && isReadable(segment)
            && segment.confidence >= sureNameConfidence && !analyzer.recipientSegments().contains(segment.id))
            head.append(&segment);
    }
    if (head.isEmpty())
        return;
    const TextSegment *tallest = head.first();
    for (const TextSegment *segment : head) {
        if (segment->height > tallest->height)
            tallest = segment;
    }
    if (analyzer.heightRatio(*tallest) > 1.6 && readsAsName(*tallest))
        accept(tallest->text, 24 * factorOf(*tallest), segmentEvidence(*tallest), NameGround::HeadSize);

    const TextSegment *topLeft = head.first();
    for (const TextSegment *segment : head) {
        if (segment->box.minY() < topLeft->box.minY()
            || (segment->box.minY() == topLeft->box.minY() && segment->box.minX() < topLeft->box.minX()))
            topLeft = segment;
    }
    const SegmentValues &values = analyzer.values().value(topLeft->id);
    // A street or a town under a logo that could not be read is where the seller is, not who.
    if (values.amounts.isEmpty() && values.dates.isEmpty() && !isAddressLine(*topLeft)
        && !isStreetOverTown(analyzer, *topLeft) && readsAsName(*topLeft)) {
        const QList<TextSegment> below = analyzer.layout().segmentsBelow(
            *topLeft, 2, std::pair<double, double> { topLeft->box.minX(), topLeft->box.maxX() });
        const bool addressFollows = std::any_of(below.cbegin(), below.cend(), isAddressLine);
        if (addressFollows)
            accept(topLeft->text, 45 * factorOf(*topLeft), segmentEvidence(*topLeft), NameGround::PlaceOverAddress);
        else if (analyzer.heightRatio(*topLeft) >= 1.45)
            accept(topLeft->text, 40 * factorOf(*topLeft), segmentEvidence(*topLeft), NameGround::HeadSize);
    }
}

qsizetype letterCount(const QString &text)
{
    return std::count_if(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
}

bool isStrayPiece(const QString &piece)
{
    return piece.size() <= 2 && letterCount(piece) < 2;
}

// The words of a name in legal form besides its forms, folded.
QString besidesLegalForms(const QString &nameInForm)
{
    QString rest;
    qsizetype from = 0;
    for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::legalForm).matches(nameInForm)) {
        rest += nameInForm.mid(from, match.range().location - from);
        from = match.range().location + match.range().length;
    }
    return fold(rest + nameInForm.mid(from)).trimmed();
}

// A line of legal forms and nothing else ("GmbH & Co. KG"): the end of a name printed on the lines above.
bool isLegalFormAlone(const QString &text)
{
    // Letters of the line that none remain of were all forms.
    const QString rest = besidesLegalForms(text);
    return hasLetter(text) && std::none_of(rest.cbegin(), rest.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A number with its label and nothing else ("Konzessions-Nr. 117", "Filial-Nr.: 0815"): no one's name, though
// a taxi or a branch prints it under its name.
bool namesANumber(const QString &text)
{
    static const MurelloRegex labelledNumber {
        u"^\\p{L}[\\p{L}.-]*(?:nr|nummer|(?<![\\p{L}])no)\\.?\\s?:?\\s?\\d[\\d\\s/-]*$"_qs
    };
    return labelledNumber.isMatchedIn(fold(text).trimmed());
}

bool namesABusiness(const TextSegment &segment)
{
    return Lexicon::regex(Pattern::businessKind).isMatchedIn(lettered(segment.folded))
        || Lexicon::regex(Pattern::legalForm).isMatchedIn(segment.text);
}

// A logo's stray marks read as letters and signs around a name ("y~ APOTHEKE"): short pieces at either end
// without two letters are dropped.
QString withoutStrayPieces(const QString &text)
{
    QStringList pieces = text.split(u' ', Qt::SkipEmptyParts);
    while (pieces.size() > 1 && isStrayPiece(pieces.first()))
        pieces.removeFirst();
    while (pieces.size() > 1 && isStrayPiece(pieces.last()))
        pieces.removeLast();
    return pieces.join(u' ');
}

struct ShopLine
{
    QString name;
    const TextSegment *segment = nullptr;
};

// A line of letters that may name the shop, faint as a logo's print may be.
bool usableForShopName(const ReceiptAnalyzer &analyzer, const TextSegment &segment)
{
    const SegmentValues &values = analyzer.values().value(segment.id);
    return segment.confidence >= leastNameConfidence && isMostlyLetters(segment.text) && values.amounts.isEmpty()
        && values.dates.isEmpty() && !isAddressLine(segment) && !analyzer.recipientSegments().contains(segment.id);
}

// The name printed in the same type right above a line that names a kind of business ("DELPHIN" over
// "APOTHEKE"), over a row of marks alone if need be; none when it names a kind of business itself.
std::optional<QString> nameOverShopLine(const ReceiptAnalyzer &analyzer, const TextSegment &shop)
{
    const TextLayout &layout = analyzer.layout();
    // Rows of a logo's marks alone ("_") stand between; the next row with letters is the one above.
    QList<TextSegment> over;
    for (int64_t up = shop.row - 1; up >= 0 && up >= shop.row - 2 && over.isEmpty(); --up) {
        over = layout.segmentsInRow(up);
        const bool letters = std::any_of(
            over.cbegin(), over.cend(), [](const TextSegment &segment) { return letterCount(segment.text) >= 2; });
        if (!letters)
            over.clear();
    }
    // Alone in its row, it stands over the shop's line wherever across: a till centres its name over lines it
    // prints from the left.
    if (over.size() == 1 && over.first().page == shop.page && usableForShopName(analyzer, over.first())
        && std::abs(over.first().height - shop.height) <= 0.35 * shop.height && !namesABusiness(over.first())) {
        const QString first = withoutStrayPieces(over.first().text);
        if (letterCount(first) >= 3)
            return first;
    }
    return std::nullopt;
}

// A line that names a kind of business and no one ("Drogeriemarkt", "Tierfachmarkt Paderborn", "Bau- und
// Gartenmarkt"): each of its words says the kind or the town of the address below it.
bool namesItsKindAlone(const ReceiptAnalyzer &analyzer, const TextSegment &line)
{
    if (!namesABusiness(line) || Lexicon::regex(Pattern::legalForm).isMatchedIn(line.text))
        return false;
    QString below;
    for (const TextSegment &address : analyzer.layout().segmentsBelow(line, 3))
        below += u' ' + fold(address.text);
    for (const QString &word : lettered(fold(withoutStrayPieces(line.text))).split(u' ', Qt::SkipEmptyParts)) {
        // Kinds joined ("Bau- und Gartenmarkt"): the first part of a compound the next one ends, and the "und".
        if (word.endsWith(u'-') || word == u"und"_qs)
            continue;
        if (letterCount(word) >= 3 && !Lexicon::regex(Pattern::businessKind).isMatchedIn(word) && !below.contains(word))
            return false;
    }
    return true;
}

std::optional<QString> nameOverCompanyKind(
    const ReceiptAnalyzer &analyzer, const TextSegment &line, const QString &inForm);

// A line that says a shop's kind alone joined to the name printed in the same type above it ("Müller" over
// "Drogeriemarkt"), or a legal form that says the kind of company alone joined to the name above it ("PENNY"
// over "Markt GmbH"); none when the line names more than a kind or nothing stands above it.
std::optional<QString> nameEndingInKind(const ReceiptAnalyzer &analyzer, const TextSegment &line)
{
    if (const std::optional<QString> inForm = ReceiptAnalyzer::nameBeforeLegalForm(line.text))
        return nameOverCompanyKind(analyzer, line, *inForm);
    if (isLegalFormAlone(line.text))
        return nameOverCompanyKind(analyzer, line, withoutStrayPieces(line.text));
    if (!namesItsKindAlone(analyzer, line))
        return std::nullopt;
    const std::optional<QString> over = nameOverShopLine(analyzer, line);
    return over ? std::optional<QString>(*over + u' ' + withoutStrayPieces(line.text)) : std::nullopt;
}

// A line that names the branch ("Filiale Paderborn-Schloß Neuhaus", "Zweigniederlassung West") or the centre
// the shop is in says where the shop is, as its address does, not who it is.
bool namesTheBranch(const TextSegment &line)
{
    static const MurelloRegex branchLabel {
        u"^(?:filiale|fil\\.|zweigniederlassung|niederlassung|geschaftsstelle|betriebsstatte)(?![\\p{L}])"_qs
    };
    // A shopping centre's name alone ("Pader-Center", "Libori-Galerie") says where the shop is too.
    static const MurelloRegex centreName { u"^\\p{L}[\\p{L}.]*-(?:center|centrum|zentrum|galerie|passage|arkaden)$"_qs };
    const QString folded = lettered(fold(line.text).trimmed());
    return branchLabel.isMatchedIn(folded) || centreName.isMatchedIn(folded);
}

// A line that names the town of the address below it, alone or with its part of town ("Paderborn-Mitte",
// "Paderborn Südring"), names the branch too: a chain prints it under its own name. Digits read inside its words
// are taken for the letters they resemble ("Paderborn-Sch1oß Neuhaus").
bool namesTheTownBelow(const ReceiptAnalyzer &analyzer, const TextSegment &line)
{
    static const MurelloRegex townAfterCode { u"(?<![\\d])\\d{4,5}\\s+(\\p{L}+)"_qs };
    // Two words after the town only where a hyphen joins them to it ("Paderborn-Schloß Neuhaus").
    static const MurelloRegex townWithPart {
        u"^(\\p{L}{3,})(?:\\s*-\\s*\\p{L}[\\p{L}.]*(?:\\s+\\p{L}[\\p{L}.]*)?|\\s+\\p{L}[\\p{L}.]*)?$"_qs
    };
    const QString folded = lettered(fold(withoutStrayPieces(line.text)).trimmed());
    const std::optional<MurelloRegex::Match> named = townWithPart.firstMatch(folded);
    if (!named)
        return false;
    const QString town = folded.mid(named->group(1).location, named->group(1).length);
    for (const TextSegment &below : analyzer.layout().segmentsBelow(line, 3)) {
        const QString address = fold(below.text);
        const std::optional<MurelloRegex::Match> code = townAfterCode.firstMatch(address);
        if (!code)
            continue;
        // A long town's name read a letter amiss in one of the two lines ("Padetborn") is still the one town.
        const QString written = address.mid(code->group(1).location, code->group(1).length);
        if (written == town || (town.size() >= 6 && editDistance(graphemes(written), graphemes(town)) <= 1))
            return true;
    }
    return false;
}

// A line that introduces the owner ("Inh. Ahmet Yilmaz", "Inhaberin: ..."): the shop's name stands above it.
// The label may stand apart from the name in a piece of its own ("Inh." and "Peter Wagner"), as a wide gap
// after its full stop leaves it: the row is read up to the line's end, and from the label alone to the row's.
bool namesTheOwner(const ReceiptAnalyzer &analyzer, const TextSegment &line)
{
    // Its capital I is read as a small l now and then ("lnh. A. Yilmaz").
    static const MurelloRegex ownerLabel { u"^[il]nh(?:\\.|aber(?:in)?\\b:?)\\s*\\p{L}"_qs };
    static const MurelloRegex labelAlone { u"^[il]nh(?:\\.|aber(?:in)?:?)$"_qs };
    const bool wholeRow = labelAlone.isMatchedIn(lettered(fold(line.text).trimmed()));
    QString row;
    for (const TextSegment &segment : analyzer.layout().segmentsInRow(line.row)) {
        if (segment.page == line.page && (wholeRow || segment.box.maxX() <= line.box.maxX()))
            row += (row.isEmpty() ? QString() : u" "_qs) + segment.text;
    }
    return ownerLabel.isMatchedIn(lettered(fold(row)));
}

// Within three rows above a name line, the line that names a kind of business, faint as a logo's print may
// be, with a name printed in the same type right above it joined in front ("DELPHIN" over "APOTHEKE"), over
// a row of marks alone if need be.
std::optional<ShopLine> shopLineAbove(const ReceiptAnalyzer &analyzer, const TextSegment &name)
{
    const TextLayout &layout = analyzer.layout();
    for (int64_t r = name.row - 1; r >= 0 && r >= name.row - 3; --r) {
        for (const TextSegment &candidate : layout.segmentsInRow(r)) {
            if (candidate.page != name.page || !usableForShopName(analyzer, candidate) || !namesABusiness(candidate))
                continue;
            const TextSegment &shop = layout.segments[candidate.id];
            QString text = withoutStrayPieces(shop.text);
            if (const std::optional<QString> first = nameOverShopLine(analyzer, shop))
                text = *first + u' ' + text;
            return ShopLine { text, &shop };
        }
    }
    return std::nullopt;
}

// A line of the head that the receipt prints again elsewhere, in its footer, its club's or its service's name
// ("MEDIA MARKT" ... "Media Markt Club"), is the name the shop goes by, more than a legal name printed once.
// A town repeats too, in the address: a name found in an address line is a place.
template <typename Accept> void repeatedNameCandidates(const ReceiptAnalyzer &analyzer, const Accept &accept)
{
    const TextLayout &layout = analyzer.layout();
    QList<QString> compacts;
    for (const TextSegment &segment : layout.segments)
        compacts.append(compactLetters(segment.text));
    for (const TextSegment &segment : layout.segments) {
        if (!analyzer.isOnFirstPage(segment) || analyzer.topOnPage(segment) >= 0.2 || !isReadable(segment)
            || hasDigit(segment.text) || isAddressLine(segment) || analyzer.recipientSegments().contains(segment.id))
            continue;
        const QString &name = compacts[segment.id];
        if (name.size() < 6)
            continue;
        int repeats = 0;
        bool place = false;
        for (const TextSegment &other : layout.segments) {
            if (other.row == segment.row || !compacts[other.id].contains(name))
                continue;
            place = place || isAddressLine(other);
            ++repeats;
        }
        // The lines printing it again attest its letters: it counts in full, however unsure the line was read.
        if (repeats >= 2 && !place)
            accept(segment.text, 50 + 8 * std::min(repeats, 3), segmentEvidence(segment));
    }
}

// A row of segments none of which holds a letter or a digit.
bool holdsMarksAlone(const QList<TextSegment> &row)
{
    const auto wordless = [](const TextSegment &segment) {
        return std::none_of(segment.text.cbegin(), segment.text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
    };
    return !row.isEmpty() && std::all_of(row.cbegin(), row.cend(), wordless);
}

// The line right above one, in its column and at most a line and a half above it, across one empty row. A
// line alone in the first row of words above stands over it wherever it stands across: a till centres its
// name over lines it prints from the left. A row of marks alone (a speck or a stroke of the paper's edge read
// as "+") stands between like an empty one.
const TextSegment *lineRightAbove(const ReceiptAnalyzer &analyzer, const TextSegment &below)
{
    const TextLayout &layout = analyzer.layout();
    const double line = std::max(below.height, analyzer.medianHeight());
    const TextSegment *above = nullptr;
    // Whether the row stands right above the line, or only marks stand between.
    bool nextToIt = true;
    for (int64_t r = below.row - 1; r >= 0 && r >= below.row - 2; --r) {
        const QList<TextSegment> row = layout.segmentsInRow(r);
        if (holdsMarksAlone(row))
            continue;
        const bool alone = nextToIt && row.size() == 1;
        nextToIt = false;
        for (const TextSegment &candidate : row) {
            if (candidate.page == below.page && below.box.minY() - candidate.box.maxY() < 1.5 * line
                && ((candidate.box.maxX() > below.box.minX() && candidate.box.minX() < below.box.maxX()) || alone))
                above = &layout.segments[candidate.id];
        }
        if (above)
            break;
    }
    return above;
}

// A company in legal form that says no kind of business, right under a line that does ("Aral Tankstelle" over
// "Hans Müller GmbH & Co. KG"), is the one that runs the shop: the shop's line above it.
std::optional<ShopLine> shopRunBy(const ReceiptAnalyzer &analyzer, const TextSegment &line)
{
    if (!Lexicon::regex(Pattern::legalForm).isMatchedIn(line.text)
        || Lexicon::regex(Pattern::businessKind).isMatchedIn(line.folded))
        return std::nullopt;
    std::optional<ShopLine> shop = shopLineAbove(analyzer, line);
    if (!shop || lineRightAbove(analyzer, line) != shop->segment)
        return std::nullopt;
    return shop;
}

// A line read as words, with no amount or date, outside the recipient's block.
bool readsAsNameLine(const ReceiptAnalyzer &analyzer, const TextSegment &segment)
{
    const SegmentValues &values = analyzer.values().value(segment.id);
    return isReadable(segment) && readsAsName(segment) && values.amounts.isEmpty() && values.dates.isEmpty()
        && !analyzer.recipientSegments().contains(segment.id);
}

// Whether a name in legal form says no more than what kind of company it is, and where: its words other than
// its forms say the kind ("Markt GmbH") or the town of the address below it ("Technikmarkt Paderborn GmbH"),
// or there are none (a form alone on its line, "GmbH & Co. KG", under the rest of the name).
bool namesOnlyItsKindOfCompany(const ReceiptAnalyzer &analyzer, const TextSegment &line, const QString &nameInForm)
{
    const QString rest = besidesLegalForms(nameInForm);
    if (rest.isEmpty() || Lexicon::regex(Pattern::companyWordsOnly).isMatchedIn(rest))
        return true;
    QString below;
    for (const TextSegment &address : analyzer.layout().segmentsBelow(line, 3)) {
        if (isAddressLine(address))
            below += u' ' + fold(address.text);
    }
    QStringList kept;
    for (const QString &word : rest.split(u' ', Qt::SkipEmptyParts)) {
        if (letterCount(word) < 3 || !below.contains(word))
            kept.append(word);
    }
    return kept.size() < rest.split(u' ', Qt::SkipEmptyParts).size()
        && Lexicon::regex(Pattern::companyWordsOnly).isMatchedIn(kept.join(u' '));
}

// A legal form that says only what kind of company it is ("Markt GmbH", "Stiftung & Co. KG" under "PENNY")
// joined to the name on the line above it, and a form alone on its line to the lines above it that name the
// company ("GLOBUS" over "SB-Warenhaus Holding" over "GmbH & Co. KG"); none when no name stands there.
std::optional<QString> nameOverCompanyKind(
    const ReceiptAnalyzer &analyzer, const TextSegment &line, const QString &inForm)
{
    if (!namesOnlyItsKindOfCompany(analyzer, line, inForm))
        return std::nullopt;
    QString joined = inForm;
    const TextSegment *current = &line;
    for (int step = 0; step < 2; ++step) {
        const TextSegment *above = lineRightAbove(analyzer, *current);
        if (!above || !readsAsNameLine(analyzer, *above)
            || Lexicon::regex(Pattern::addressLine).isMatchedIn(above->text))
            break;
        joined = nameLineText(analyzer, *above) + u' ' + joined;
        current = above;
        if (!namesOnlyItsKindOfCompany(analyzer, *current, joined))
            break;
    }
    if (current == &line)
        return std::nullopt;
    const std::optional<QString> cleaned = ReceiptAnalyzer::cleanedSellerName(joined);
    if (!cleaned || !ReceiptAnalyzer::isPlausibleSellerName(*cleaned))
        return std::nullopt;
    return joined;
}

// The line right above the first address of the first page's upper half (a street with its number, a postal
// code with its town): a till receipt prints its shop's name there, under any logo or slogan.
template <typename Accept> void nameAboveAddressCandidate(const ReceiptAnalyzer &analyzer, const Accept &accept)
{
    const TextLayout &layout = analyzer.layout();
    // The shop's address heads the receipt: below its first price, a number before a word is an item's ("3957
    // LADEKABEL"), not a postal code before a town. Opening hours ("Mo-Sa 7.00-20.00 Uhr") are no price.
    double firstPrice = 0.5;
    for (const TextSegment &segment : layout.segments) {
        const QList<AmountToken> &amounts = analyzer.values()[segment.id].amounts;
        if (!analyzer.isOnFirstPage(segment) || analyzer.recipientSegments().contains(segment.id)
            || std::none_of(amounts.cbegin(), amounts.cend(), [](const AmountToken &amount) { return !amount.isWhole; }))
            continue;
        if (!Lexicon::regex(Pattern::openingHours).isMatchedIn(layout.foldedRowText(segment.row)))
            firstPrice = std::min(firstPrice, analyzer.topOnPage(segment));
    }
    for (const TextSegment &segment : layout.segments) {
        // A scrap of a logo or a slogan read as a postal code before a word ("1989 und") is read unsure; an
        // address is printed in the receipt's plain type, and one read faint has its town's line under it.
        if (!analyzer.isOnFirstPage(segment) || analyzer.topOnPage(segment) > firstPrice
            || analyzer.recipientSegments().contains(segment.id) || !isAddressLine(segment)
            || segment.confidence < sureNameConfidence)
            continue;
        const TextSegment *current = &segment;
        // A shop that calls itself the reader's at the top ("Ihr toom Baumarkt"), over its slogan, with no name
        // above it: the shop's name is the rest of that line.
        static const MurelloRegex possessive { u"^\\s*(?:mein|meine|dein|deine|ihr|ihre|unser|unsere)\\s+(?=\\p{L})"_qs };
        const TextSegment *yours = nullptr;
        // Up over the address's other lines (a street above its town) to the first line that is none.
        for (int step = 0; step < 3; ++step) {
            const TextSegment *above = lineRightAbove(analyzer, *current);
            if (!above) {
                // Not where the rest says a kind alone ("Mein Drogeriemarkt"): that is a slogan under a logo.
                if (yours) {
                    TextSegment rest = *yours;
                    rest.text = rest.text.trimmed().section(u' ', 1, -1, QString::SectionSkipEmpty);
                    rest.folded = fold(rest.text);
                    if (!namesItsKindAlone(analyzer, rest))
                        accept(rest.text, 46 * factorOf(*yours), segmentEvidence(*yours), NameGround::PlaceOverAddress);
                }
                return;
            }
            // A slogan between the name and the address ("ROSSMANN" over "Mein Drogeriemarkt") is passed over as
            // well: the name stands above it.
            if (isAddressLine(*above) || isStreetOverTown(analyzer, *above) || namesTheBranch(*above)
                || namesTheTownBelow(analyzer, *above) || namesANumber(above->text)
                || (step < 2 && Lexicon::regex(Pattern::sloganLine).isMatchedIn(above->text))) {
                if (possessive.isMatchedIn(above->folded) && namesABusiness(*above) && readsAsNameLine(analyzer, *above))
                    yours = above;
                current = above;
                continue;
            }
            if (!readsAsNameLine(analyzer, *above))
                return;
            // The owner's line says whose the shop is ("Inh. Ahmet Yilmaz"): the shop's name stands above it.
            if (namesTheOwner(analyzer, *above)) {
                if (const TextSegment *shop = lineRightAbove(analyzer, *above);
                    shop && !isAddressLine(*shop) && readsAsNameLine(analyzer, *shop)) {
                    // The shop's line may say its kind alone, under the rest of its name ("ESSO" over "Tankstelle"),
                    // or the rest of a name whose kind stands alone right above it ("Apotheke" over "am Rathaus").
                    QString name = nameLineText(analyzer, *shop);
                    const TextSegment *kind = lineRightAbove(analyzer, *shop);
                    if (namesItsKindAlone(analyzer, *shop))
                        name = nameEndingInKind(analyzer, *shop).value_or(name);
                    else if (kind && readsAsNameLine(analyzer, *kind) && namesItsKindAlone(analyzer, *kind))
                        name = withoutStrayPieces(kind->text) + u' ' + name;
                    accept(name, 46 * factorOf(*shop), segmentEvidence(*shop), NameGround::PlaceOverAddress);
                    accept(nameLineText(analyzer, *above), 30 * factorOf(*above), segmentEvidence(*above),
                        NameGround::PlaceOverAddress);
                    return;
                }
            }
            // A line that says the shop's kind and no one's name, under the name in the same type, is the rest
            // of that name ("Müller" over "Drogeriemarkt").
            if (const std::optional<QString> name = nameEndingInKind(analyzer, *above)) {
                accept(*name, 46 * factorOf(*above), segmentEvidence(*above), NameGround::PlaceOverAddress);
                return;
            }
            // A name that says no kind of business, under one that does, is the owner's under the shop's
            // ("Delphin Apotheke" over "Alina Schunk"), and so is a company that says none right under it ("Aral
            // Tankstelle" over "Hans Müller GmbH & Co. KG"), the one that runs the shop: the shop is the seller.
            const std::optional<ShopLine> shop = shopLineAbove(analyzer, *above);
            if (shop && (!namesABusiness(*above) || shopRunBy(analyzer, *above))) {
                // A kind of business alone right over a name begins that name ("Restaurant" over "Zur Linde").
                const bool kindAlone = shop->name == withoutStrayPieces(shop->segment->text)
                    && namesItsKindAlone(analyzer, *shop->segment);
                if (kindAlone && lineRightAbove(analyzer, *above) == shop->segment) {
                    accept(shop->name + u' ' + nameLineText(analyzer, *above), 46 * factorOf(*above),
                        segmentEvidence(*above), NameGround::PlaceOverAddress);
                    return;
                }
                accept(shop->name, 46 * factorOf(*shop->segment), segmentEvidence(*shop->segment),
                    NameGround::PlaceOverAddress);
                accept(nameLineText(analyzer, *above), 30 * factorOf(*above), segmentEvidence(*above),
                    NameGround::PlaceOverAddress);
                return;
            }
            // A line that says a trade alone under a name that says its own ("Metzgerei Brinkmann" over "Fleisch-
            // und Wurstwaren"), or under one in larger type, tells what the shop above sells: that name is the seller.
            if (namesItsKindAlone(analyzer, *above)) {
                const TextSegment *name = lineRightAbove(analyzer, *above);
                if (name && !isAddressLine(*name) && readsAsNameLine(analyzer, *name) && !namesItsKindAlone(analyzer, *name)
                    && (namesABusiness(*name) || name->height > 1.35 * above->height)) {
                    accept(nameLineText(analyzer, *name), 46 * factorOf(*name), segmentEvidence(*name),
                        NameGround::PlaceOverAddress);
                    return;
                }
            }
            accept(nameLineText(analyzer, *above), 46 * factorOf(*above), segmentEvidence(*above),
                NameGround::PlaceOverAddress);
            return;
        }
        return;
    }
}

} // namespace

std::optional<QString> ReceiptAnalyzer::nameBeforeLegalForm(const QString &text)
{
    if (text.split(u' ', Qt::SkipEmptyParts).size() > 12)
        return std::nullopt;
    // Two letters after four digits end a Dutch postal code ("1012 AB Amsterdam"), and "KG" after a quantity is
    // its unit ("POMMES 1KG", "Hack 0,5 KG"): neither ends a name.
    static const MurelloRegex postalDigits { u"(?<![\\d])\\d{4}\\s?$"_qs };
    static const MurelloRegex quantity { u"\\d$|\\d[,.]\\d{1,3}\\s?$"_qs };
    for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::legalForm).matches(text)) {
        if (match.range().location == 0)
            continue;
        const QString before = text.left(match.range().location);
        // An ampersand joins names and a form follows the name: letters after one ("WUNSCHLOS & SE", a
        // slogan's word read amiss) are no form.
        if (trimmedWhere(before, isWhitespace).endsWith(u'&'))
            continue;
        if (match.range().length == 2 && postalDigits.isMatchedIn(before))
            continue;
        if (text.mid(match.range().location, match.range().length).compare(u"KG"_qs, Qt::CaseInsensitive) == 0
            && quantity.isMatchedIn(before))
            continue;
        const QString head = withoutNamePrefix(text.left(match.range().location + match.range().length), false);
        return trimmedWhere(head, isWhitespace);
    }
    return std::nullopt;
}

std::optional<QString> ReceiptAnalyzer::cleanedSellerName(const QString &text)
{
    QString name = withoutNamePrefix(trimmedWhere(text, isWhitespace), true);
    for (const QString &marker : nameCutMarkers) {
        const qsizetype at = name.indexOf(marker, 0, Qt::CaseInsensitive);
        if (at >= 0)
            name = name.left(at);
    }
    QStringList kept;
    for (const QString &piece : name.split(u' ', Qt::SkipEmptyParts)) {
        if (!piece.contains(u'@'))
            kept.append(piece);
    }
    name = kept.join(u' ');
    // A lone quotation mark opens or closes no quote: a speck read beside a word ("DELPHIN "APOTHEKE"). A pair
    // is the name's own (Gasthaus "Zur Linde").
    static const QString quotes = u"\"\u201C\u201D\u201E\u00AB\u00BB"_qs;
    const auto isQuote = [](QChar c) { return quotes.contains(c); };
    if (std::count_if(name.cbegin(), name.cend(), isQuote) == 1) {
        name.removeIf(isQuote);
        name = name.simplified();
    }
    if (const std::optional<QString> beforeForm = nameBeforeLegalForm(name))
        name = *beforeForm;
    name = trimmedWhere(name, isNameTrimCharacter);
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

bool ReceiptAnalyzer::isPlausibleSellerName(const QString &name)
{
    const QString folded = fold(name);
    return name.size() >= 2 && name.size() <= 80 && hasLetter(name)
        && !Lexicon::regex(Pattern::headerNoiseLine).isMatchedIn(folded)
        && !Lexicon::regex(Pattern::billToLabel).isMatchedIn(folded) && 3 * numericCount(name) < name.size()
        && !Lexicon::regex(Pattern::email).isMatchedIn(name) && !folded.startsWith(u"www.")
        && !folded.startsWith(u"http") && !Lexicon::regex(Pattern::openingHours).isMatchedIn(folded)
        && !Lexicon::regex(Pattern::sloganLine).isMatchedIn(name) && !isLegalFormAlone(name) && !namesANumber(name);
}

std::optional<TextSegment> ReceiptAnalyzer::vatBlockHead(const TextSegment &segment) const
{
    const double line = std::max(segment.height, m_medianHeight);
    const TextSegment *current = &segment;
    const TextSegment *head = nullptr;
    for (int64_t r = segment.row - 1; r >= 0 && r < m_layout.rows.size() && m_layout.rows[r].page == segment.page;
        --r) {
        const TextSegment *aligned = nullptr;
        for (const int64_t id : m_layout.rows[r].segmentIDs) {
            if (std::abs(m_layout.segments[id].box.minX() - current->box.minX()) < 0.02) {
                aligned = &m_layout.segments[id];
                break;
            }
        }
        if (aligned) {
            if (current->box.minY() - aligned->box.maxY() > 1.3 * line)
                break;
            head = aligned;
            current = aligned;
        } else if (current->box.minY() - m_layout.rows[r].box.maxY() > 1.5 * line) {
            break;
        }
    }
    if (!head || m_recipientSegments.contains(head->id) || !hasLetter(head->folded)
        || Lexicon::regex(Pattern::addressLine).isMatchedIn(head->text)
        || Lexicon::regex(Pattern::email).isMatchedIn(head->text))
        return std::nullopt;
    return *head;
}

void ReceiptAnalyzer::findSellerName(PartyAnalysis &party) const
{
    QList<SellerNameCandidate> candidates;
    const QStringList domains = domainNames(m_layout);
    const auto accept = [&candidates, &domains](const QString &text, double score,
                            const QList<ReceiptEvidence> &evidence, NameGround ground = NameGround::Own) {
        std::optional<QString> name = cleanedSellerName(text);
        if (!name || !isPlausibleSellerName(*name))
            return;
        if (const std::optional<QString> spelled = spelledAsDomain(*name, domains))
            name = spelled;
        candidates.append({ *name, score, evidence, ground });
    };

    for (const ReceiptPaymentCode &code : m_codes) {
        if (code.creditorName)
            accept(*code.creditorName, 60, code.evidence);
    }
    for (const TextSegment &segment : m_layout.segments) {
        const bool recipient = m_recipientSegments.contains(segment.id);
        const bool top = isOnFirstPage(segment) && topOnPage(segment) < 0.3;
        if (!recipient) {
            if (const std::optional<QString> returnName = returnAddressName(segment.text)) {
                if (isReturnAddressLine(segment))
                    accept(*returnName, 62 * factorOf(segment), segmentEvidence(segment));
                else if (topOnPage(segment) > 0.82)
                    accept(*returnName, 50 * factorOf(segment), segmentEvidence(segment));
            }
        }
        // A seller label is honoured wherever it stands.
        if (const auto label = Lexicon::regex(Pattern::sellerLabel).firstMatch(segment.folded)) {
            const auto rest = segment.textSuffix(label->range().location + label->range().length);
            if (rest && hasLetter(rest->first) && rest->first.size() > 2) {
                accept(rest->first, 58 * factorOf(segment), segment.textEvidence(rest->second));
            } else {
                const QList<ReceiptEvidence> labelEvidence = segment.foldedEvidence(label->range());
                const Rect box = labelEvidence.isEmpty() ? segment.box : labelEvidence.first().box;
                for (const TextSegment &below :
                    m_layout.segmentsBelow(segment, 1, std::pair<double, double> { box.minX(), box.maxX() })) {
                    if (m_recipientSegments.contains(below.id))
                        continue;
                    accept(below.text, 58 * factorOf(below), segmentEvidence(below));
                    break;
                }
            }
        }
        const std::optional<QString> spacedLine = spacedNameLine(*this, segment);
        // A letter-spaced line is weighed once, as a whole, at its first segment.
        const bool restOfSpacedLine = spacedLine && m_layout.rows[segment.row].segmentIDs.first() != segment.id;
        if (!recipient && isReadable(segment) && !restOfSpacedLine) {
            // The owner's name in legal form ("Inh. Dr. K. Müller e.K.") says whose the shop is; the shop's own
            // name stands above it.
            // So does the company that runs the shop named right above it.
            if (const std::optional<QString> beforeForm = nameBeforeLegalForm(spacedLine.value_or(segment.text));
                beforeForm && !namesTheOwner(*this, segment) && !shopRunBy(*this, segment)) {
                double base = topOnPage(segment) > 0.82 ? 48 : top ? 54 : 42;
                if (heightRatio(segment) > 1.25)
                    base += 8;
                // A legal form under a name that says only what kind of company it is ("Markt GmbH", "Stiftung &
                // Co. KG" under "PENNY") ends the name on the line above.
                accept(nameOverCompanyKind(*this, segment, *beforeForm).value_or(*beforeForm), base * factorOf(segment),
                    segmentEvidence(segment));
            }
        }
    }
    if (party.sellerVATSegment && *party.sellerVATSegment >= 0 && *party.sellerVATSegment < m_layout.segments.size()) {
        if (const std::optional<TextSegment> head = vatBlockHead(m_layout.segments[*party.sellerVATSegment]))
            accept(head->text, 40 * factorOf(*head), segmentEvidence(*head));
    }

    headOfPageCandidates(*this, accept);
    nameAboveAddressCandidate(*this, accept);
    repeatedNameCandidates(*this, accept);

    QList<SellerNameEntry> entries = mergedSellerNames(candidates, m_ownNames);
    std::stable_sort(entries.begin(), entries.end(),
        [](const SellerNameEntry &a, const SellerNameEntry &b) { return a.total > b.total; });
    party.sellerNameCandidates.clear();
    for (const SellerNameEntry &entry : entries) {
        party.sellerNameCandidates.append(
            { mendedSellerName(entry.name, m_layout), std::min(entry.total / 75.0, 0.95), entry.evidence });
    }
    if (!party.sellerNameCandidates.isEmpty()
        && party.sellerNameCandidates.first().confidence >= ReceiptValueDefaults::minimumConfidence)
        party.sellerName = party.sellerNameCandidates.first();
}

} // namespace Murello
