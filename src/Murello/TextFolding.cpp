// Folding on ICU's normalisation and case folding, and the keyword repair of misread labels.
#include "Murello/TextFolding.h"

#include <QTextBoundaryFinder>

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace Murello {

namespace {

// The length goes in explicitly, so a null character inside the text does not cut it short.
// QString and ICU both hold UTF-16, which is why no conversion is needed.
icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

// Diacritic- and width-insensitive folding: decompose, drop the combining marks, turn full- and
// half-width forms into their plain letters, compose again.
icu::UnicodeString withoutDiacriticsAndWidth(const icu::UnicodeString &text)
{
    // ICU calls do nothing once the status holds a failure, so one check after the three lookups
    // covers them all.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2 *nfkc = icu::Normalizer2::getNFKCInstance(status);
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text;
    // Canonical decomposition splits "ä" into "a" and a combining mark but leaves full-width forms
    // alone; those are handled one by one below.
    const icu::UnicodeString decomposed = nfd->normalize(text, status);
    icu::UnicodeString kept;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        // Only non-spacing marks go. A letter without a decomposition, such as "ø", stays as it
        // is.
        if (u_charType(c) == U_NON_SPACING_MARK)
            continue;
        // Compatibility folding is limited to wide and narrow forms: applied to the whole text it
        // would also turn "m²" into "m2".
        const int type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
        if (type == U_DT_WIDE || type == U_DT_NARROW) {
            kept.append(nfkc->normalize(icu::UnicodeString(c), status));
            continue;
        }
        kept.append(c);
    }
    // Puts together again what the decomposition split without dropping, such as Korean syllables.
    const icu::UnicodeString composed = nfc->normalize(kept, status);
    return U_SUCCESS(status) ? composed : kept;
}

bool isLetterCluster(const QString &cluster)
{
    // The first code point decides, so a letter with marks attached still counts as a letter.
    return !cluster.isEmpty() && QChar::isLetter(cluster.toUcs4().value(0));
}

} // namespace

char32_t normalizedCharacter(char32_t character)
{
    switch (character) {
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2212:
        return U'-';
    case 0x2018:
    case 0x2019:
    case 0x201A:
    case 0x2032:
        return U'\'';
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x00AB:
    case 0x00BB:
        return U'"';
    case 0x00A0:
    case 0x202F:
    case 0x2009:
        return U' ';
    default:
        return character;
    }
}

QString fold(const QString &text)
{
    QString sharpS = text;
    // This can lengthen the text ("Straße" has six characters, "strasse" seven), so positions in
    // the folded text are not positions in the original.
    sharpS.replace(QChar(0x00DF), QStringLiteral("ss")).replace(QChar(0x1E9E), QStringLiteral("ss"));
    icu::UnicodeString folded = withoutDiacriticsAndWidth(toIcu(sharpS));
    folded.foldCase();
    // The root locale keeps the result independent of the user's language; Turkish rules would
    // turn "I" into a dotless "ı".
    folded.toLower(icu::Locale::getRoot());
    QString result;
    result.reserve(folded.length());
    for (int32_t i = 0; i < folded.length();) {
        const UChar32 c = folded.char32At(i);
        i += U16_LENGTH(c);
        // A no-break space is neither a wide nor a narrow form, so it passes the width folding and
        // becomes a plain space only here.
        const char32_t normalized = normalizedCharacter(char32_t(c));
        result.append(QString::fromUcs4(&normalized, 1));
    }
    return result;
}

const QStringList &keywordVocabulary()
{
    // Entries must be written as fold() leaves them, without umlauts or "ß", because they are
    // compared with folded words. The shortest have seven letters, which is the lower limit in
    // correctKeyword().
    static const QStringList words { u"rechnungsdatum"_qs, u"rechnungsnummer"_qs, u"rechnungsbetrag"_qs,
        u"rechnungssumme"_qs, u"rechnungsempfanger"_qs, u"rechnungsadresse"_qs, u"gesamtbetrag"_qs, u"gesamtsumme"_qs,
        u"gesamtpreis"_qs, u"zwischensumme"_qs, u"mehrwertsteuer"_qs, u"umsatzsteuer"_qs, u"vorsteuer"_qs,
        u"falligkeitsdatum"_qs, u"leistungsdatum"_qs, u"leistungszeitraum"_qs, u"lieferdatum"_qs, u"bestellnummer"_qs,
        u"kundennummer"_qs, u"nettobetrag"_qs, u"bruttobetrag"_qs, u"endbetrag"_qs, u"zahlbetrag"_qs, u"belegdatum"_qs,
        u"ausstellungsdatum"_qs, u"gutschrift"_qs, u"rechnungskorrektur"_qs, u"steuernummer"_qs, u"bankverbindung"_qs,
        u"lastschrift"_qs, u"kreditkarte"_qs, u"zahlungsart"_qs, u"zahlungsziel"_qs, u"zahlungsbedingungen"_qs,
        u"verwendungszweck"_qs, u"mandatsreferenz"_qs, u"rechnung"_qs, u"invoice"_qs, u"subtotal"_qs, u"receipt"_qs,
        u"payment"_qs, u"quittung"_qs, u"kassenbon"_qs, u"nettosumme"_qs, u"bruttosumme"_qs,
        u"abrechnungszeitraum"_qs };
    return words;
}

const QSet<QString> &keywordVocabularySet()
{
    static const QSet<QString> set(keywordVocabulary().cbegin(), keywordVocabulary().cend());
    return set;
}

QStringList graphemes(const QString &text)
{
    QStringList result;
    // In ASCII only a carriage return before a line feed joins two characters into one cluster.
    const bool plainASCII = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80 && c != u'\r'; });
    if (plainASCII) {
        result.reserve(text.size());
        for (const QChar c : text)
            result.append(QString(c));
        return result;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    // The end of the text is a boundary too, so the last cluster is added before the finder
    // returns -1.
    while (finder.toNextBoundary() != -1) {
        const qsizetype end = finder.position();
        if (end > start)
            result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

// The result counts UTF-16 units from the start of the word, past anything that is not a letter:
// "19%must" gives 3. The tax table reading replaces four units from there.
std::optional<qsizetype> misreadTaxWord(const QString &foldedWord)
{
    qsizetype start = 0;
    while (start < foldedWord.size() && !foldedWord[start].isLetter())
        ++start;
    qsizetype end = start;
    while (end < foldedWord.size() && foldedWord[end].isLetter())
        ++end;
    // Punctuation may follow the four letters, but another letter or digit rules the word out:
    // "must." passes, "must19" does not.
    if (end - start != 4 || std::any_of(foldedWord.cbegin() + end, foldedWord.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        return std::nullopt;
    const QString core = foldedWord.mid(start, 4);
    if (core == u"mwst")
        return std::nullopt;
    const int distance = editDistance(graphemes(core), graphemes(u"mwst"_qs));
    // "hust" is two edits away and passes by its ending; "muss" is two away as well and fails.
    if (distance <= 1 || (distance == 2 && core.endsWith(u"st")))
        return start;
    return std::nullopt;
}

// Only the stretch from the first to the last letter is compared and replaced; what surrounds it
// is kept, so "rechnunq:" becomes "rechnung:".
QString correctKeyword(const QString &foldedWord)
{
    // Fewer code units than the shortest word repaired means fewer characters too.
    if (foldedWord.size() < 7)
        return foldedWord;
    const QStringList characters = graphemes(foldedWord);
    const auto first = std::find_if(characters.cbegin(), characters.cend(), isLetterCluster);
    if (first == characters.cend())
        return foldedWord;
    const auto last = std::find_if(characters.crbegin(), characters.crend(), isLetterCluster);
    const qsizetype begin = first - characters.cbegin();
    // One past the last letter, counted back from the end: for "rechnunq:" nine clusters less one
    // give 8.
    const qsizetype end = characters.size() - (last - characters.crbegin());
    const QStringList core = characters.mid(begin, end - begin);
    const QString coreText = core.join(QString());
    // A digit or hyphen between the letters leaves the word alone. A word already in the
    // vocabulary needs no search.
    if (core.size() < 7 || !std::all_of(core.cbegin(), core.cend(), isLetterCluster)
        || keywordVocabularySet().contains(coreText))
        return foldedWord;
    // Seven to eleven letters allow one edit, longer words two, since a short word soon resembles
    // a different one.
    const int allowed = core.size() < 12 ? 1 : 2;
    int best = allowed + 1;
    bool tied = false;
    QString bestWord;
    static const QList<QStringList> vocabularyCharacters = [] {
        QList<QStringList> split;
        for (const QString &word : keywordVocabulary())
            split.append(graphemes(word));
        return split;
    }();
    for (qsizetype index = 0; index < keywordVocabulary().size(); ++index) {
        const QString &word = keywordVocabulary()[index];
        const QStringList &wordCharacters = vocabularyCharacters[index];
        // The distance is at least the difference in length, so this skips no possible match.
        if (std::abs(wordCharacters.size() - core.size()) > allowed)
            continue;
        const int distance = editDistance(core, wordCharacters);
        if (distance > allowed)
            continue;
        if (distance < best) {
            best = distance;
            bestWord = word;
            tied = false;
        } else if (distance == best) {
            // Two equally near keywords leave the word unrepaired, unless a nearer one follows:
            // "rechnungssummer" is one edit from both "rechnungsnummer" and "rechnungssumme".
            tied = true;
        }
    }
    if (bestWord.isEmpty() || tied)
        return foldedWord;
    return characters.mid(0, begin).join(QString()) + bestWord + characters.mid(end).join(QString());
}

// Keeps two rows of the distance table instead of all. Before each pass, previous[j] is the
// distance between the first i - 1 elements of one list and the first j of the other.
int editDistance(const QStringList &first, const QStringList &second)
{
    QList<int> previous(second.size() + 1);
    QList<int> current(second.size() + 1);
    for (qsizetype j = 0; j <= second.size(); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= first.size(); ++i) {
        current[0] = int(i);
        for (qsizetype j = 1; j <= second.size(); ++j) {
            const int substitution = previous[j - 1] + (first[i - 1] == second[j - 1] ? 0 : 1);
            current[j] = std::min({ previous[j] + 1, current[j - 1] + 1, substitution });
        }
        // After the swap the finished row is in previous, which is why the result is read from
        // there, also when the first list is empty.
        std::swap(previous, current);
    }
    return previous[second.size()];
}

bool hasDigit(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

bool hasLetter(const QString &text)
{
    // Goes by code points, so a letter stored as a surrogate pair is recognised.
    for (char32_t c : text.toUcs4()) {
        if (QChar::isLetter(c))
            return true;
    }
    return false;
}

// Takes its own copy, so sorting leaves the caller's order intact. As a row's height it resists a
// single odd word: 0.010, 0.011 and 0.030 give 0.011.
double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace Murello
