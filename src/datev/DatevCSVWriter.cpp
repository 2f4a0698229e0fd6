// The EXTF booking-batch records and the DATEV field rules.
#include "datev/DatevCSVWriter.h"

#include "datev/Windows1252.h"

#include "format/IcuText.h"
#include "store/LocalizedStrings.h"

#include <QDateTime>

#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/translit.h>

#include <cmath>
#include <memory>

namespace {

const QLatin1Char separator(';');
const QLatin1String lineEnd("\r\n");

// A text of ASCII characters without CR is one grapheme per character; no break iterator needed.
bool isPlainAscii(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80 || c.unicode() == u'\r')
            return false;
    }
    return true;
}

icu::BreakIterator* characterIterator()
{
    // One per thread: building an iterator costs far more than using it.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> created(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    return iterator.get();
}

QString composed(const QString& text)
{
    if (isPlainAscii(text))
        return text;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text;
    const icu::UnicodeString result = nfc->normalize(IcuText::toUnicode(text), status);
    return U_SUCCESS(status) ? IcuText::fromUnicode(result) : text;
}

std::optional<QString> umlautFold(const QString& grapheme)
{
    const QHash<QString, QString>& folds = DatevCSVWriter::umlautFolds();
    const auto found = folds.constFind(composed(grapheme));
    if (found == folds.cend())
        return std::nullopt;
    return found.value();
}

QString transliterated(const QString& text)
{
    thread_local std::unique_ptr<icu::Transliterator> transliterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> created(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Any-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(created) : nullptr;
    }();
    if (!transliterator)
        return {};
    icu::UnicodeString unicode = IcuText::toUnicode(text);
    transliterator->transliterate(unicode);
    return IcuText::fromUnicode(unicode);
}

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
}

// A single character of the allowed set.
bool isOneOf(const QString& grapheme, QLatin1String allowed)
{
    if (grapheme.size() != 1)
        return false;
    const QChar c = grapheme.front();
    return isAsciiLetterOrDigit(c) || (c.unicode() < 0x80 && allowed.contains(char(c.unicode())));
}

bool isLineBreakStart(const QString& grapheme)
{
    const char16_t u = grapheme.front().unicode();
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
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
    if (isPlainAscii(text)) {
        result.reserve(text.size());
        for (const QChar c : text)
            result.append(QString(c));
        return result;
    }
    icu::BreakIterator* iterator = characterIterator();
    const QString copy = text.toString();
    if (!iterator) {
        for (const QChar c : text)
            result.append(QString(c));
        return result;
    }
    const icu::UnicodeString unicode = IcuText::toUnicode(copy);
    iterator->setText(unicode);
    int32_t start = iterator->first();
    for (int32_t end = iterator->next(); end != icu::BreakIterator::DONE; start = end, end = iterator->next())
        result.append(copy.mid(start, end - start));
    return result;
}

qsizetype DatevCSVWriter::graphemeCount(QStringView text)
{
    return isPlainAscii(text) ? text.size() : graphemes(text).size();
}

QString DatevCSVWriter::leftGraphemes(const QString& text, qsizetype n)
{
    if (n <= 0)
        return {};
    if (isPlainAscii(text))
        return text.left(n);
    const QStringList parts = graphemes(text);
    if (parts.size() <= n)
        return text;
    return parts.mid(0, n).join(QString());
}

// ---- Field rules -----------------------------------------------------------------------------------

const QHash<QString, QString>& DatevCSVWriter::umlautFolds()
{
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

QString DatevCSVWriter::documentFieldText(const QString& text)
{
    QString result;
    bool gap = false;
    const auto append = [&](const QString& part) {
        if (gap && !result.isEmpty())
            result.append(QLatin1Char('-'));
        gap = false;
        result.append(part);
    };
    for (const QString& grapheme : graphemes(text)) {
        if (const std::optional<QString> fold = umlautFold(grapheme))
            append(*fold);
        else if (isOneOf(grapheme, QLatin1String("$%-/_")))
            append(grapheme);
        else
            gap = true;
    }
    return result.left(36);
}

QString DatevCSVWriter::windows1252Folded(const QString& text)
{
    if (Windows1252::canEncode(text))
        return text;
    QString result;
    for (const QString& grapheme : graphemes(text)) {
        if (Windows1252::canEncode(grapheme)) {
            result.append(grapheme);
        } else if (const std::optional<QString> fold = umlautFold(grapheme)) {
            result.append(*fold);
        } else {
            const QString latin = transliterated(grapheme);
            result.append(!latin.isEmpty() && Windows1252::canEncode(latin) ? latin : QStringLiteral("?"));
        }
    }
    return result;
}

QString DatevCSVWriter::bookingTextField(const QString& text)
{
    QString oneLine;
    oneLine.reserve(text.size());
    for (const QString& grapheme : graphemes(text))
        oneLine.append(isLineBreakStart(grapheme) ? QStringLiteral(" ") : grapheme);
    return leftGraphemes(windows1252Folded(oneLine), 60);
}

QString DatevCSVWriter::descriptionField(const QString& text)
{
    QString result;
    for (const QString& grapheme : graphemes(text)) {
        if (const std::optional<QString> fold = umlautFold(grapheme))
            result.append(*fold);
        else if (isOneOf(grapheme, QLatin1String("_.-/ ")))
            result.append(grapheme);
    }
    return result.left(30);
}

// ---- Field texts -----------------------------------------------------------------------------------

QString DatevCSVWriter::formatDatevAmount(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return QString::number(magnitude / 100) + QLatin1Char(',') + twoDigits(int(magnitude % 100));
}

QString DatevCSVWriter::quoted(const QString& text)
{
    QString inner = text;
    inner.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString DatevCSVWriter::dateText(const Date& date)
{
    const QDate day = date.localDay();
    return QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0')) + twoDigits(day.month()) + twoDigits(day.day());
}

QString DatevCSVWriter::timestampText(const Date& date)
{
    const double seconds = date.secondsSinceReference();
    const double whole = std::floor(seconds);
    // Nanoseconds first, as a calendar reports them, then cut to milliseconds.
    const qint64 nanoseconds = std::llround((seconds - whole) * 1e9);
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
            QStringLiteral("Umsatz (ohne Soll/Haben-Kz)"), QStringLiteral("Soll/Haben-Kennzeichen"),
            QStringLiteral("WKZ Umsatz"), QStringLiteral("Kurs"), QStringLiteral("Basis-Umsatz"),
            QStringLiteral("WKZ Basis-Umsatz"), QStringLiteral("Konto"), QStringLiteral("Gegenkonto (ohne BU-Schlüssel)"),
            QStringLiteral("BU-Schlüssel"), QStringLiteral("Belegdatum"), QStringLiteral("Belegfeld 1"),
            QStringLiteral("Belegfeld 2"), QStringLiteral("Skonto"), QStringLiteral("Buchungstext"),
            QStringLiteral("Postensperre"), QStringLiteral("Diverse Adressnummer"), QStringLiteral("Geschäftspartnerbank"),
            QStringLiteral("Sachverhalt"), QStringLiteral("Zinssperre"), QStringLiteral("Beleglink"),
        };
        for (int i = 1; i <= 8; ++i) {
            list.append(QStringLiteral("Beleginfo - Art %1").arg(i));
            list.append(QStringLiteral("Beleginfo - Inhalt %1").arg(i));
        }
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
        list << QStringLiteral("Stück") << QStringLiteral("Gewicht") << QStringLiteral("Zahlweise")
             << QStringLiteral("Forderungsart") << QStringLiteral("Veranlagungsjahr")
             << QStringLiteral("Zugeordnete Fälligkeit") << QStringLiteral("Skontotyp")
             << QStringLiteral("Auftragsnummer") << QStringLiteral("Buchungstyp")
             << QStringLiteral("USt-Schlüssel (Anzahlungen)") << QStringLiteral("EU-Land (Anzahlungen)")
             << QStringLiteral("Sachverhalt L+L (Anzahlungen)") << QStringLiteral("EU-Steuersatz (Anzahlungen)")
             << QStringLiteral("Erlöskonto (Anzahlungen)") << QStringLiteral("Herkunft-Kz")
             << QStringLiteral("Buchungs GUID") << QStringLiteral("KOST-Datum") << QStringLiteral("SEPA-Mandatsreferenz")
             << QStringLiteral("Skontosperre") << QStringLiteral("Gesellschaftername")
             << QStringLiteral("Beteiligtennummer") << QStringLiteral("Identifikationsnummer")
             << QStringLiteral("Zeichnernummer") << QStringLiteral("Postensperre bis")
             << QStringLiteral("Bezeichnung SoBil-Sachverhalt") << QStringLiteral("Kennzeichen SoBil-Buchung")
             << QStringLiteral("Festschreibung") << QStringLiteral("Leistungsdatum")
             << QStringLiteral("Datum Zuord. Steuerperiode") << QStringLiteral("Fälligkeit")
             << QStringLiteral("Generalumkehr (GU)") << QStringLiteral("Steuersatz") << QStringLiteral("Land")
             << QStringLiteral("Abrechnungsreferenz") << QStringLiteral("BVV-Position")
             << QStringLiteral("EU-Land u. UStID (Ursprung)") << QStringLiteral("EU-Steuersatz (Ursprung)")
             << QStringLiteral("Abw. Skontokonto");
        return list;
    }();
    return names;
}

const QSet<int>& DatevCSVWriter::quotedColumns()
{
    static const QSet<int> columns = [] {
        QSet<int> set = { 2, 3, 6, 9, 11, 12, 14, 16, 40, 42, 91, 95, 96, 98, 102, 103, 105, 107, 109, 110, 112, 118,
            120, 121, 123 };
        for (int column = 20; column <= 38; ++column)
            set.insert(column);
        for (int column = 48; column <= 87; ++column)
            set.insert(column);
        return set;
    }();
    return columns;
}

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

QString DatevCSVWriter::bookingRecord(const DatevBooking& booking, bool festschreibung)
{
    const QSet<int>& quotedSet = quotedColumns();
    const qsizetype count = columnNames().size();
    QStringList fields;
    fields.reserve(count);
    for (int column = 1; column <= count; ++column)
        fields.append(quotedSet.contains(column) ? QStringLiteral("\"\"") : QString());
    const auto set = [&](int column, const QString& value) {
        fields[column - 1] = quotedSet.contains(column) ? quoted(value) : value;
    };
    set(1, formatDatevAmount(booking.umsatzCents));
    set(2, rawValue(booking.sollHaben));
    set(3, QStringLiteral("EUR"));
    set(7, booking.konto);
    set(8, booking.gegenkonto);
    if (booking.buKey && !booking.buKey->isEmpty())
        set(9, *booking.buKey);
    set(10, booking.belegdatumTTMM);
    set(11, booking.belegfeld1);
    set(14, booking.buchungstext);
    if (booking.euVATID && !booking.euVATID->isEmpty())
        set(40, *booking.euVATID);
    set(114, festschreibung ? QStringLiteral("1") : QStringLiteral("0"));
    return fields.join(separator);
}

QString DatevCSVWriter::render(const QList<DatevBooking>& bookings, const Header& header)
{
    QString text = headerRecord(header) + lineEnd + columnNames().join(separator) + lineEnd;
    for (const DatevBooking& booking : bookings)
        text += bookingRecord(booking, header.festschreibung) + lineEnd;
    return text;
}

QString DatevCSVWriter::fileName(const Date& dateFrom, const Date& dateTo)
{
    return QStringLiteral("EXTF_Buchungsstapel_") + dateText(dateFrom) + QLatin1Char('_') + dateText(dateTo)
        + QStringLiteral(".csv");
}

Result<QByteArray, DatevCSVWriter::WriteError> DatevCSVWriter::encoded(const QString& text)
{
    std::optional<QByteArray> bytes = Windows1252::encode(text);
    if (!bytes)
        return WriteError::notEncodable;
    return *bytes;
}
