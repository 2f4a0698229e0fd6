// The EXTF booking-batch records and the DATEV field rules.
#include "datev/DatevCSVWriter.h"

#include "datev/Windows1252.h"

#include "format/IcuText.h"
#include "store/LocalizedStrings.h"

#include <QDateTime>

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Writes bookings as semicolon-separated text with a header record, a line of column names and one
// record per booking, and turns the whole into Windows-1252 bytes. The field functions fold and
// cut texts by grapheme and must be applied while a booking is built, because the record functions
// only quote what they are given. render() puts the text together and encoded() converts it as a
// separate last step that can fail. Column numbers count from 1 and tie the name list, the quoted
// set and the filled columns together. Column tables and record layout are built once, ICU objects
// once per thread.
const QLatin1Char separator(';');
const QLatin1String lineEnd("\r\n");

// Below U+0300 every character but CR is a grapheme of its own and already composed: no combining
// marks, no Hangul, no emoji. Most texts of an export need no break iterator.
bool isSimple(QStringView text)
{
    for (const QChar c : text) {
        // CR is left out because CR LF is one grapheme of two characters.
        if (c.unicode() >= 0x300 || c.unicode() == u'\r')
            return false;
    }
    return true;
}

// Null when ICU cannot create the iterator, and that result is kept for the thread, not tried
// again. Since the iterator is shared, a function called from forEachGrapheme() must not walk
// another text that needs it: setText() would pull it away from the outer loop.
icu::BreakIterator* characterIterator()
{
    // One per thread: building an iterator costs far more than using it.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    return iterator.get();
}

// Brings a letter with combining marks into its single-character form where there is one: u
// followed by U+0308 becomes ü. If ICU fails, the text comes back unchanged.
QString composed(QStringView text)
{
    if (isSimple(text))
        return text.toString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text.toString();
    // A read-only alias, not a copy; false says that no terminating zero follows, which a
    // QStringView does not promise.
    const icu::UnicodeString source(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    const icu::UnicodeString result = nfc->normalize(source, status);
    return U_SUCCESS(status) ? IcuText::fromUnicode(result) : text.toString();
}

// Calls the function with each grapheme of the text, in order.
template <typename Function> void forEachGrapheme(QStringView text, Function&& function)
{
    if (isSimple(text)) {
        for (qsizetype i = 0; i < text.size(); ++i)
            function(text.mid(i, 1));
        return;
    }
    icu::BreakIterator* iterator = characterIterator();
    // Without an iterator each UTF-16 unit counts as a grapheme. Nothing is lost, but a cut may
    // then fall inside a composed character.
    if (!iterator) {
        for (qsizetype i = 0; i < text.size(); ++i)
            function(text.mid(i, 1));
        return;
    }
    // The iterator keeps referring to this string after setText(), so it has to live until the
    // loop ends.
    const icu::UnicodeString unicode(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    iterator->setText(unicode);
    int32_t start = iterator->first();
    // ICU boundaries are UTF-16 offsets, the same unit QStringView counts in, so they need no
    // conversion.
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next())
        function(text.mid(start, end - start));
}

// None means there is no fold, and the caller decides whether to keep, drop or replace the
// grapheme. The switch answers single characters without touching the hash; longer graphemes are
// composed first, so that a decomposed umlaut folds like a composed one.
std::optional<QString> umlautFold(QStringView grapheme)
{
    if (grapheme.size() == 1) {
        switch (grapheme.front().unicode()) {
        case u'ä':
            return QStringLiteral("ae");
        case u'ö':
            return QStringLiteral("oe");
        case u'ü':
            return QStringLiteral("ue");
        case u'Ä':
            return QStringLiteral("Ae");
        case u'Ö':
            return QStringLiteral("Oe");
        case u'Ü':
            return QStringLiteral("Ue");
        case u'ß':
            return QStringLiteral("ss");
        default:
            return std::nullopt;
        }
    }
    const QHash<QString, QString>& folds = DatevCSVWriter::umlautFolds();
    const auto found = folds.constFind(composed(grapheme));
    if (found == folds.cend())
        return std::nullopt;
    return found.value();
}

// Rewrites other scripts in Latin letters and those in ASCII, so that ł becomes l. An empty result
// means the transliterator could not be created, and windows1252Folded() then writes "?".
QString transliterated(QStringView text)
{
    thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> created(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Any-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    if (!transliterator)
        return {};
    // A copy this time, since transliterate() changes the string in place.
    icu::UnicodeString unicode(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
    transliterator->transliterate(unicode);
    return IcuText::fromUnicode(unicode);
}

bool isAsciiLetterOrDigit(QChar c)
{
    // Spelled out instead of QChar::isLetter(), which would accept é and other letters beyond
    // ASCII.
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// A single character of the allowed set.
bool isOneOf(QStringView grapheme, QLatin1String allowed)
{
    if (grapheme.size() != 1)
        return false;
    const QChar c = grapheme.front();
    // The bound has to be tested before the cast to char: U+012D would otherwise be cut to 0x2D
    // and pass as a hyphen.
    return isAsciiLetterOrDigit(c) || (c.unicode() < 0x80 && allowed.contains(char(c.unicode())));
}

bool isLineBreakStart(QStringView grapheme)
{
    // Covers LF, VT, FF, CR, NEL and the Unicode line and paragraph separators. The grapheme must
    // not be empty. As CR LF is one grapheme, testing its first character is enough.
    const char16_t u = grapheme.front().unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The amount in euro with a decimal comma and two decimals, unsigned, written straight into the
// record: a record is written for every booking.
void appendAmount(QString& record, qint64 cents)
{
    // The sign is dropped because the Soll/Haben column carries the direction: 123456 and -123456
    // both give "1234,56", and 5 gives "0,05".
    const qint64 magnitude = cents < 0 ? -cents : cents;
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), magnitude / 100);
    // to_chars() writes no terminating zero, so the length comes from the returned end.
    record.append(QLatin1StringView(digits, written.ptr - digits));
    const int fraction = int(magnitude % 100);
    record.append(QLatin1Char(','));
    record.append(QLatin1Char(char('0' + fraction / 10)));
    record.append(QLatin1Char(char('0' + fraction % 10)));
}

} // namespace

QString DatevCSVWriter::description(WriteError)
{
    return LocalizedStrings::text(QStringLiteral("datev.notEncodable"));
}

// ---- Graphemes -------------------------------------------------------------------------------------

QStringList DatevCSVWriter::graphemes(QStringView text)
{
    QStringList result;
    forEachGrapheme(text, [&result](QStringView grapheme) { result.append(grapheme.toString()); });
    return result;
}

qsizetype DatevCSVWriter::graphemeCount(QStringView text)
{
    if (isSimple(text))
        return text.size();
    qsizetype count = 0;
    forEachGrapheme(text, [&count](QStringView) { ++count; });
    return count;
}

// Cuts after n whole graphemes, so a letter is never parted from its combining marks. For e,
// U+0301, a and n = 1 the result has two characters.
QString DatevCSVWriter::leftGraphemes(const QString& text, qsizetype n)
{
    if (n <= 0)
        return {};
    if (isSimple(text))
        return text.left(n);
    qsizetype taken = 0;
    qsizetype length = 0;
    // The walk cannot be stopped early; graphemes after the n-th are visited and ignored.
    forEachGrapheme(text, [&](QStringView grapheme) {
        if (taken < n) {
            ++taken;
            length += grapheme.size();
        }
    });
    return text.left(length);
}

// ---- Field rules -----------------------------------------------------------------------------------

const QHash<QString, QString>& DatevCSVWriter::umlautFolds()
{
    // The keys are composed characters, so a lookup has to go through composed() first.
    static const QHash<QString, QString> folds = {
        { QStringLiteral("ä"), QStringLiteral("ae") },
        { QStringLiteral("ö"), QStringLiteral("oe") },
        { QStringLiteral("ü"), QStringLiteral("ue") },
        { QStringLiteral("Ä"), QStringLiteral("Ae") },
        { QStringLiteral("Ö"), QStringLiteral("Oe") },
        { QStringLiteral("Ü"), QStringLiteral("Ue") },
        { QStringLiteral("ß"), QStringLiteral("ss") },
    };
    return folds;
}

// Replaces a run of characters that are not allowed by one hyphen, and drops such a run at either
// end. "€RE€€17€" becomes "RE-17", and "Ü7" becomes "Ue7".
QString DatevCSVWriter::documentFieldText(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool gap = false;
    const auto append = [&](QStringView part) {
        // The hyphen is written only when another part follows and something precedes it; this
        // keeps the ends clean.
        if (gap && !result.isEmpty())
            result.append(QLatin1Char('-'));
        gap = false;
        result.append(part);
    };
    forEachGrapheme(text, [&](QStringView grapheme) {
        if (const std::optional<QString> fold = umlautFold(grapheme))
            append(*fold);
        else if (isOneOf(grapheme, QLatin1String(documentFieldSigns)))
            append(grapheme);
        else
            gap = true;
    });
    // Only ASCII is left at this point, so cutting by characters equals cutting by graphemes.
    return result.left(36);
}

// Tries three steps for each grapheme: keep it if Windows-1252 can hold it, fold it, transliterate
// it; "?" is the last resort. Keeping comes first, so a composed ä stays ä here, unlike in
// documentFieldText(). The result may be longer than the input.
QString DatevCSVWriter::windows1252Folded(const QString& text)
{
    if (Windows1252::canEncode(text))
        return text;
    QString result;
    forEachGrapheme(text, [&result](QStringView grapheme) {
        if (Windows1252::canEncode(grapheme)) {
            result.append(grapheme);
        } else if (const std::optional<QString> fold = umlautFold(grapheme)) {
            result.append(*fold);
        } else {
            const QString latin = transliterated(grapheme);
            result.append(!latin.isEmpty() && Windows1252::canEncode(latin) ? latin : QStringLiteral("?"));
        }
    });
    return result;
}

QString DatevCSVWriter::bookingTextField(const QString& text)
{
    QString oneLine;
    oneLine.reserve(text.size());
    forEachGrapheme(text, [&oneLine](QStringView grapheme) {
        // A line break inside the field would split the record over two lines. CR LF gives one
        // blank, not two.
        if (isLineBreakStart(grapheme))
            oneLine.append(QLatin1Char(' '));
        else
            oneLine.append(grapheme);
    });
    // The cut comes last because folding can lengthen the text; cutting first could leave more
    // than 60.
    return leftGraphemes(windows1252Folded(oneLine), 60);
}

// Characters that are not allowed vanish without a substitute, unlike in documentFieldText():
// "Büro #3" becomes "Buero 3". The remaining text is ASCII, so left(30) cuts no character apart.
QString DatevCSVWriter::descriptionField(const QString& text)
{
    QString result;
    forEachGrapheme(text, [&result](QStringView grapheme) {
        if (const std::optional<QString> fold = umlautFold(grapheme))
            result.append(*fold);
        else if (isOneOf(grapheme, QLatin1String("_.-/ ")))
            result.append(grapheme);
    });
    return result.left(30);
}

// ---- Field texts -----------------------------------------------------------------------------------

QString DatevCSVWriter::formatDatevAmount(qint64 cents)
{
    QString text;
    appendAmount(text, cents);
    return text;
}

QString DatevCSVWriter::quoted(const QString& text)
{
    QString inner = text;
    // Doubling keeps an inner quotation mark from ending the field: A "B" becomes "A ""B""".
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString DatevCSVWriter::dateText(const Date& date)
{
    // Eight digits, year first, for the local calendar day; the same instant can give another day
    // in another time zone.
    const QDate day = date.localDay();
    return QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0')) + twoDigits(day.month())
        + twoDigits(day.day());
}

// Builds 17 digits in local time: year, month, day, hour, minute, second and three for
// milliseconds.
QString DatevCSVWriter::timestampText(const Date& date)
{
    const double seconds = date.secondsSinceReference();
    // floor() rather than truncation, so that the fraction is never negative, even for a time
    // before the reference.
    const double whole = std::floor(seconds);
    // Nanoseconds first, as a calendar reports them, then cut to milliseconds.
    const qint64 nanoseconds = std::llround((seconds - whole) * 1e9);
    // The nanoseconds can round up to a full second: a fraction of 0.9999999999 gives 1000
    // milliseconds. The cap keeps three digits and avoids a carry into the seconds.
    const int milliseconds = int(std::min<qint64>(nanoseconds / 1000000, 999));
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(whole) + Date::referenceUnixSeconds).toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    return QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0')) + twoDigits(day.month()) + twoDigits(day.day())
        + twoDigits(time.hour()) + twoDigits(time.minute()) + twoDigits(time.second())
        + QStringLiteral("%1").arg(milliseconds, 3, 10, QLatin1Char('0'));
}

// ---- Records ---------------------------------------------------------------------------------------

const QStringList& DatevCSVWriter::columnNames()
{
    static const QStringList names = [] {
        QStringList list = {
            QStringLiteral("Umsatz (ohne Soll/Haben-Kz)"),
            QStringLiteral("Soll/Haben-Kennzeichen"),
            QStringLiteral("WKZ Umsatz"),
            QStringLiteral("Kurs"),
            QStringLiteral("Basis-Umsatz"),
            QStringLiteral("WKZ Basis-Umsatz"),
            QStringLiteral("Konto"),
            QStringLiteral("Gegenkonto (ohne BU-Schlüssel)"),
            QStringLiteral("BU-Schlüssel"),
            QStringLiteral("Belegdatum"),
            QStringLiteral("Belegfeld 1"),
            QStringLiteral("Belegfeld 2"),
            QStringLiteral("Skonto"),
            QStringLiteral("Buchungstext"),
            QStringLiteral("Postensperre"),
            QStringLiteral("Diverse Adressnummer"),
            QStringLiteral("Geschäftspartnerbank"),
            QStringLiteral("Sachverhalt"),
            QStringLiteral("Zinssperre"),
            QStringLiteral("Beleglink"),
        };
        // Columns 21 to 36, after the 20 above.
        for (int i = 1; i <= 8; ++i) {
            list.append(QStringLiteral("Beleginfo - Art %1").arg(i));
            list.append(QStringLiteral("Beleginfo - Inhalt %1").arg(i));
        }
        // Columns 37 to 47; the VAT ID of a booking goes into column 40.
        list << QStringLiteral("KOST1 - Kostenstelle") << QStringLiteral("KOST2 - Kostenstelle")
             << QStringLiteral("Kost-Menge") << QStringLiteral("EU-Land u. UStID (Bestimmung)")
             << QStringLiteral("EU-Steuersatz (Bestimmung)") << QStringLiteral("Abw. Versteuerungsart")
             << QStringLiteral("Sachverhalt L+L") << QStringLiteral("Funktionsergänzung L+L")
             << QStringLiteral("BU 49 Hauptfunktionstyp") << QStringLiteral("BU 49 Hauptfunktionsnummer")
             << QStringLiteral("BU 49 Funktionsergänzung");
        // DATEV's own spelling: no blank before the hyphen of the content columns.
        for (int i = 1; i <= 20; ++i) {
            list.append(QStringLiteral("Zusatzinformation - Art %1").arg(i));
            list.append(QStringLiteral("Zusatzinformation- Inhalt %1").arg(i));
        }
        // Columns 88 to 125; Festschreibung is column 114.
        list << QStringLiteral("Stück") << QStringLiteral("Gewicht") << QStringLiteral("Zahlweise")
             << QStringLiteral("Forderungsart") << QStringLiteral("Veranlagungsjahr")
             << QStringLiteral("Zugeordnete Fälligkeit") << QStringLiteral("Skontotyp")
             << QStringLiteral("Auftragsnummer") << QStringLiteral("Buchungstyp")
             << QStringLiteral("USt-Schlüssel (Anzahlungen)") << QStringLiteral("EU-Land (Anzahlungen)")
             << QStringLiteral("Sachverhalt L+L (Anzahlungen)") << QStringLiteral("EU-Steuersatz (Anzahlungen)")
             << QStringLiteral("Erlöskonto (Anzahlungen)") << QStringLiteral("Herkunft-Kz")
             << QStringLiteral("Buchungs GUID") << QStringLiteral("KOST-Datum")
             << QStringLiteral("SEPA-Mandatsreferenz") << QStringLiteral("Skontosperre")
             << QStringLiteral("Gesellschaftername") << QStringLiteral("Beteiligtennummer")
             << QStringLiteral("Identifikationsnummer") << QStringLiteral("Zeichnernummer")
             << QStringLiteral("Postensperre bis") << QStringLiteral("Bezeichnung SoBil-Sachverhalt")
             << QStringLiteral("Kennzeichen SoBil-Buchung") << QStringLiteral("Festschreibung")
             << QStringLiteral("Leistungsdatum") << QStringLiteral("Datum Zuord. Steuerperiode")
             << QStringLiteral("Fälligkeit") << QStringLiteral("Generalumkehr (GU)") << QStringLiteral("Steuersatz")
             << QStringLiteral("Land") << QStringLiteral("Abrechnungsreferenz") << QStringLiteral("BVV-Position")
             << QStringLiteral("EU-Land u. UStID (Ursprung)") << QStringLiteral("EU-Steuersatz (Ursprung)")
             << QStringLiteral("Abw. Skontokonto");
        return list;
    }();
    return names;
}

// Columns written in quotation marks, even when empty. Only the marks keep a semicolon inside a
// value from starting a new column, so the values of the other columns must not contain one.
const QSet<int>& DatevCSVWriter::quotedColumns()
{
    static const QSet<int> columns = [] {
        QSet<int> set = { 2, 3, 6, 9, 11, 12, 14, 16, 40, 42, 91, 95, 96, 98, 102, 103, 105, 107, 109, 110, 112, 118,
            120, 121, 123 };
        // From Beleglink through the eight Beleginfo pairs to the second Kostenstelle.
        for (int column = 20; column <= 38; ++column)
            set.insert(column);
        // The twenty Zusatzinformation pairs.
        for (int column = 48; column <= 87; ++column)
            set.insert(column);
        return set;
    }();
    return columns;
}

// The 31 fields are told apart by position alone, so an unused one still needs its place. Two
// kinds of empty are used: nothing at all, and a pair of quotation marks. Both period dates are
// written as passed, without moving the end by a day.
QString DatevCSVWriter::headerRecord(const Header& header)
{
    const QString empty;
    const QString emptyQuoted = quoted(QString());
    const QStringList fields = {
        quoted(QStringLiteral("EXTF")),
        QStringLiteral("700"),
        QStringLiteral("21"),
        quoted(QStringLiteral("Buchungsstapel")),
        QStringLiteral("13"),
        timestampText(header.generatedAt),
        empty,
        quoted(QStringLiteral("TW")),
        emptyQuoted,
        emptyQuoted,
        header.beraterNumber,
        header.mandantNumber,
        dateText(header.fiscalYearStart),
        QString::number(header.sachkontenLength),
        dateText(header.dateFrom),
        dateText(header.dateTo),
        quoted(descriptionField(header.bezeichnung)),
        emptyQuoted,
        QStringLiteral("1"),
        QStringLiteral("0"),
        header.festschreibung ? QStringLiteral("1") : QStringLiteral("0"),
        quoted(QStringLiteral("EUR")),
        empty,
        emptyQuoted,
        empty,
        empty,
        quoted(header.kontenrahmen.headerCode()),
        empty,
        empty,
        emptyQuoted,
        emptyQuoted,
    };
    return fields.join(separator);
}

namespace {

// The columns a booking fills; every other column is written the same in every record.
constexpr int filledColumns[] = { 1, 2, 3, 7, 8, 9, 10, 11, 14, 40, 114 };

// A record as the constant text between the filled columns: separators and the empty quoted columns
// are laid out once, so that a record is a dozen appends rather than one per column.
struct RecordLayout
{
    struct Field
    {
        int column = 0;
        bool quoted = false;
        // The text from the end of the previous filled column up to this column.
        QString before;
    };
    QList<Field> fields;
    QString after;
};

// Walks the columns once and collects the constant text in gap until a filled column takes it
// over. After column 3 come the empty 4, 5 and 6, the last of them quoted, so the text before
// column 7 is ;;;""; and is copied in one piece.
const RecordLayout& recordLayout()
{
    static const RecordLayout layout = [] {
        const QSet<int>& quotedColumns = DatevCSVWriter::quotedColumns();
        const int count = int(DatevCSVWriter::columnNames().size());
        RecordLayout built;
        QString gap;
        for (int column = 1; column <= count; ++column) {
            if (column > 1)
                gap.append(separator);
            const bool quoted = quotedColumns.contains(column);
            if (std::find(std::begin(filledColumns), std::end(filledColumns), column) != std::end(filledColumns)) {
                built.fields.append({ column, quoted, gap });
                gap.clear();
            } else if (quoted) {
                gap.append(QLatin1String("\"\""));
            }
        }
        // What remains after the last filled column, here the columns from 115 on.
        built.after = gap;
        return built;
    }();
    return layout;
}

// Gives the same result as quoted() for a non-empty value, but writes into the record without a
// temporary string.
void appendQuoted(QString& record, QStringView value)
{
    record.append(QLatin1Char('"'));
    for (const QChar c : value) {
        if (c == u'"')
            record.append(QLatin1Char('"'));
        record.append(c);
    }
    record.append(QLatin1Char('"'));
}

void appendBookingRecord(QString& record, const DatevBooking& booking, bool festschreibung)
{
    const RecordLayout& layout = recordLayout();
    for (const RecordLayout::Field& field : layout.fields) {
        record.append(field.before);
        // The amount goes straight into the record, as its unquoted column needs no intermediate
        // text.
        if (field.column == 1 && !field.quoted) {
            appendAmount(record, booking.umsatzCents);
            continue;
        }
        // A view into the booking or a literal, so no field text is copied. It stays empty for a
        // missing buKey or VAT ID.
        QStringView value;
        QString amount;
        switch (field.column) {
        case 1:
            amount = DatevCSVWriter::formatDatevAmount(booking.umsatzCents);
            value = amount;
            break;
        case 2:
            value = booking.sollHaben == DatevSollHaben::soll ? u"S" : u"H";
            break;
        case 3:
            value = u"EUR";
            break;
        case 7:
            value = booking.konto;
            break;
        case 8:
            value = booking.gegenkonto;
            break;
        case 9:
            if (booking.buKey)
                value = *booking.buKey;
            break;
        case 10:
            value = booking.belegdatumTTMM;
            break;
        case 11:
            value = booking.belegfeld1;
            break;
        case 14:
            value = booking.buchungstext;
            break;
        case 40:
            if (booking.euVATID)
                value = *booking.euVATID;
            break;
        case 114:
            value = festschreibung ? u"1" : u"0";
            break;
        default:
            break;
        }
        // Unquoted values are written as they are. konto, gegenkonto and belegdatumTTMM must
        // therefore arrive without semicolons or line breaks.
        if (!field.quoted)
            record.append(value);
        else if (value.isEmpty())
            record.append(QLatin1String("\"\""));
        else
            appendQuoted(record, value);
    }
    record.append(layout.after);
}

} // namespace

QString DatevCSVWriter::bookingRecord(const DatevBooking& booking, bool festschreibung)
{
    QString record;
    // The constant part alone is 292 characters: 124 separators and 84 pairs of quotation marks.
    // That leaves 128 for values; a longer record merely makes the string grow.
    record.reserve(420);
    appendBookingRecord(record, booking, festschreibung);
    return record;
}

// Every line ends in CR LF, the last one included. Without bookings the header and the column
// names remain.
QString DatevCSVWriter::render(const QList<DatevBooking>& bookings, const Header& header)
{
    QString text = headerRecord(header) + lineEnd + columnNames().join(separator) + lineEnd;
    // One allocation for the usual case: about 420 per record as above, plus the line end and some
    // room.
    text.reserve(text.size() + bookings.size() * 440);
    for (const DatevBooking& booking : bookings) {
        // The flag is taken from the header, so the header field and column 114 of each record
        // agree.
        appendBookingRecord(text, booking, header.festschreibung);
        text += lineEnd;
    }
    return text;
}

QString DatevCSVWriter::fileName(const Date& dateFrom, const Date& dateTo)
{
    return QStringLiteral("EXTF_Buchungsstapel_") + dateText(dateFrom) + QLatin1Char('_') + dateText(dateTo)
        + QStringLiteral(".csv");
}

// All or nothing: a single character outside Windows-1252 yields the error and no bytes, rather
// than a silent replacement. Booking texts that went through bookingTextField() have been folded
// already, but the record functions do not fold the account numbers or the buKey.
Result<QByteArray, DatevCSVWriter::WriteError> DatevCSVWriter::encoded(const QString& text)
{
    std::optional<QByteArray> bytes = Windows1252::encode(text);
    if (!bytes)
        return WriteError::notEncodable;
    return *bytes;
}
