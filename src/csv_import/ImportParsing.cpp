// The value readers of the import.
#include "csv_import/ImportParsing.h"

#include "store/LocalizedStrings.h"

#include <QRegularExpression>
#include <QSet>

#include <charconv>
#include <cmath>
#include <string>

namespace ImportParsing {

// Reads the text of a cell as a number, VAT rate, item type or yes/no answer. Each of these
// readers returns nothing both for an absent cell and for text it can't read, so callers can't
// tell the two apart by the result. vatRate tries the exemption words first and leaves the rest to
// decimal; boolean looks its word up in the yes and no sets. The word sets are built on first call
// and never change, so the returned references stay valid.
const QSet<QString>& exemptWords()
{
    static const QSet<QString> words = { QStringLiteral("steuerfrei"), QStringLiteral("exempt"),
        QStringLiteral("vat exempt"), QStringLiteral("tax exempt"), QStringLiteral("exonéré"), QStringLiteral("exonere"),
        QStringLiteral("zwolniony"), QStringLiteral("zw"), QStringLiteral("zw.") };
    return words;
}

// Must share no word with noWords: boolean asks this set first, so a word in both would read as
// yes.
const QSet<QString>& yesWords()
{
    static const QSet<QString> words = { QStringLiteral("ja"), QStringLiteral("j"), QStringLiteral("yes"),
        QStringLiteral("y"), QStringLiteral("oui"), QStringLiteral("tak"), QStringLiteral("x"), QStringLiteral("1"),
        QStringLiteral("true"), QStringLiteral("wahr") };
    return words;
}

const QSet<QString>& noWords()
{
    static const QSet<QString> words = { QStringLiteral("nein"), QStringLiteral("n"), QStringLiteral("no"),
        QStringLiteral("non"), QStringLiteral("nie"), QStringLiteral("0"), QStringLiteral("false"), QStringLiteral("falsch") };
    return words;
}

// Scans before it writes: a text that is already lower case comes back unchanged, without a copy
// of its characters.
QString lowered(QString text)
{
    // Within Latin-1 lower case is a fixed offset (ß, µ and ÿ have no upper-case form there); any
    // other character leaves the text to the full Unicode mapping.
    auto isUpper = [](char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); };
    bool upper = false;
    for (const QChar c : std::as_const(text)) {
        // One such character, as in "Łódź", hands the whole text to Qt, including the letters
        // already scanned.
        if (c.unicode() > 0xFF)
            return text.toLower();
        upper = upper || isUpper(c.unicode());
    }
    if (upper) {
        // This non-const loop detaches the string from its shared data, hence the check for an
        // upper-case letter before it. "Ä" (U+00C4) plus 0x20 becomes "ä" (U+00E4).
        for (QChar& c : text) {
            if (isUpper(c.unicode()))
                c = QChar(char16_t(c.unicode() + 0x20));
        }
    }
    return text;
}

// Holds yes words beside type words, so both "ja" and "Firma" can mark a company once lower-cased.
const QSet<QString>& companyWords()
{
    static const QSet<QString> words = { QStringLiteral("1"), QStringLiteral("true"), QStringLiteral("wahr"),
        QStringLiteral("ja"), QStringLiteral("j"), QStringLiteral("yes"), QStringLiteral("y"), QStringLiteral("oui"),
        QStringLiteral("x"), QStringLiteral("firma"), QStringLiteral("unternehmen"), QStringLiteral("company"),
        QStringLiteral("business"), QStringLiteral("b2b"), QStringLiteral("société"), QStringLiteral("societe"),
        QStringLiteral("entreprise") };
    return words;
}

// Compares whole words, so "Agentur" does not match "ag". Dots are dropped after the split, which
// lets "S.A.R.L." match as "sarl".
bool namesLegalForm(const QString& name)
{
    // The legal forms of the six countries and the common foreign ones, without their dots.
    static const QSet<QString> forms = { QStringLiteral("gmbh"), QStringLiteral("mbh"), QStringLiteral("ggmbh"),
        QStringLiteral("ag"), QStringLiteral("kg"), QStringLiteral("kgaa"), QStringLiteral("ohg"), QStringLiteral("gbr"),
        QStringLiteral("ug"), QStringLiteral("ek"), QStringLiteral("ekfr"), QStringLiteral("ev"), QStringLiteral("eg"),
        QStringLiteral("se"), QStringLiteral("partg"), QStringLiteral("gesmbh"), QStringLiteral("og"), QStringLiteral("sàrl"),
        QStringLiteral("sarl"), QStringLiteral("sas"), QStringLiteral("sasu"), QStringLiteral("sa"), QStringLiteral("eurl"),
        QStringLiteral("sci"), QStringLiteral("bv"), QStringLiteral("nv"), QStringLiteral("vof"), QStringLiteral("ltd"),
        QStringLiteral("limited"), QStringLiteral("inc"), QStringLiteral("llc"), QStringLiteral("plc"), QStringLiteral("sl"),
        QStringLiteral("srl"), QStringLiteral("spa"), QStringLiteral("asbl"), QStringLiteral("sprl") };
    static const QRegularExpression separators(QStringLiteral("[\\s,;&()/+]+"));
    for (QString word : name.split(separators, Qt::SkipEmptyParts)) {
        word.remove(QLatin1Char('.'));
        if (forms.contains(lowered(word)))
            return true;
    }
    return false;
}

// Filters the text down to ASCII digits, signs and separators, settles which separator marks the
// fraction, checks the form, then converts without regard to the locale.
std::optional<double> decimal(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    std::string ascii;
    ascii.reserve(std::size_t(trimmed.size()));
    for (const QChar c : trimmed) {
        const char16_t u = c.unicode();
        // Currency and percent signs, blanks and apostrophes are skipped wherever they stand:
        // "1'234.50 €" becomes "1234.50".
        if (u == u'€' || u == u'%' || u == 0x00A0 || u == 0x202F || u == u'\'' || u == u' ')
            continue;
        if ((u >= u'0' && u <= u'9') || u == u'.' || u == u',' || u == u'+' || u == u'-')
            ascii.push_back(char(u));
        else
            return std::nullopt;
    }
    if (ascii.empty())
        return std::nullopt;
    const std::size_t lastComma = ascii.rfind(',');
    const std::size_t lastDot = ascii.rfind('.');
    auto removeAll = [](std::string& s, char c) { std::erase(s, c); };
    auto replaceAll = [](std::string& s, char from, char to) {
        for (char& c : s)
            if (c == from)
                c = to;
    };
    // With both separators present, the last one marks the fraction and the other is removed. A
    // comma alone is a decimal comma: "12,5" gives 12.5 and "1,234" gives 1.234. "1,234,567" turns
    // into "1.234.567" and fails the check below.
    if (lastComma != std::string::npos) {
        if (lastDot == std::string::npos) {
            replaceAll(ascii, ',', '.');
        } else if (lastDot < lastComma) {
            removeAll(ascii, '.');
            replaceAll(ascii, ',', '.');
        } else {
            removeAll(ascii, ',');
        }
    }
    // An optional sign, digits and an optional fraction, nothing else ("1e3" never gets here).
    std::size_t start = 0;
    if (ascii[0] == '+' || ascii[0] == '-')
        start = 1;
    const std::size_t point = ascii.find('.', start);
    std::size_t digits = 0;
    // Only the first point is passed over, so a second point or a sign after the start ends the
    // reading here.
    for (std::size_t i = start; i < ascii.size(); ++i) {
        if (i == point)
            continue;
        if (ascii[i] < '0' || ascii[i] > '9')
            return std::nullopt;
        ++digits;
    }
    // Refuses a lone sign or point, such as "-" or ".".
    if (digits == 0)
        return std::nullopt;
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over.
    const char* first = ascii.data() + (ascii[0] == '+' ? 1 : 0);
    double value = 0;
    const std::from_chars_result read = std::from_chars(first, ascii.data() + ascii.size(), value, std::chars_format::fixed);
    if (read.ec != std::errc() || read.ptr != ascii.data() + ascii.size())
        return std::nullopt;
    // The limit applies to both signs: 999999999.99 passes, 1000000000 and -1000000000 do not.
    if (!std::isfinite(value) || std::abs(value) >= 1e9)
        return std::nullopt;
    return value;
}

std::optional<VATReading> vatRate(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString word = text->trimmed().toLower();
    // Words come before numbers because decimal refuses letters. The localised short label for
    // exempt counts as well, so the accepted words depend on the language in use.
    if (exemptWords().contains(word) || word == LocalizedStrings::text(QStringLiteral("vat.exempt.short")).toLower())
        return VATReading(Exempt {});
    const std::optional<double> number = decimal(text);
    if (!number)
        return std::nullopt;
    // "19 %" is read as 19 and becomes 0.19; "0,19" is already a fraction and stays 0.19.
    return VATReading(*number > 1 ? *number / 100.0 : *number);
}

// Maps the German words to the stored ones: "Freitext" gives "text", "Position" gives "standard".
// Other words, and an empty cell, give none.
std::optional<QString> itemType(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString word = text->trimmed().toLower();
    if (word == u"freitext" || word == u"text")
        return QStringLiteral("text");
    if (word == u"position" || word == u"standard")
        return QStringLiteral("standard");
    return std::nullopt;
}

// An unknown word gives none rather than false, so the caller can tell a clear no from an
// unreadable cell.
std::optional<bool> boolean(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    const QString word = text->trimmed().toLower();
    if (yesWords().contains(word))
        return true;
    if (noWords().contains(word))
        return false;
    return std::nullopt;
}

} // namespace ImportParsing
