// German number, currency, date and size texts of a received e-invoice, formatted by ICU.
#include "einvoice_reading/Formatters.h"

#include <unicode/locid.h>
#include <unicode/measunit.h>
#include <unicode/numberformatter.h>
#include <unicode/ucurr.h>

#include <array>
#include <string>

namespace {

using namespace icu::number;

// Turns decimals, dates, IBANs and byte sizes into German text through static functions that keep
// no state between calls. Plain numbers run through number(), amounts with a currency through
// currencyText(); both build an ICU formatter and hand it to formatted(), which passes on the
// decimal's digits as a string. When ICU reports an error, the callers fall back to the decimal's
// plain text, so a value is still shown. This constant, an en dash, is what the functions taking
// an optional return when there is no value.
const QString absent = QStringLiteral("\u2013");

// Built on first use and then shared; C++ runs the initialisation of a local static once even when
// several threads arrive together.
const icu::Locale& germanLocale()
{
    static const icu::Locale locale("de", "DE");
    return locale;
}

// Absent when ICU reports an error at either step, which leaves the choice of a fallback to the
// caller.
std::optional<QString> formatted(const LocalizedNumberFormatter& formatter, const Decimal& value)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::string digits = value.toString().toStdString();
    const FormattedNumber number
        = formatter.formatDecimal(icu::StringPiece(digits.data(), static_cast<int32_t>(digits.size())), status);
    if (U_FAILURE(status))
        return std::nullopt;
    const icu::UnicodeString text = number.toString(status);
    if (U_FAILURE(status))
        return std::nullopt;
    // QChar and ICU's char16_t are both one UTF-16 unit, so the buffer can be read as it is. The
    // length is passed because getBuffer() does not promise a terminating zero.
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

// ICU takes any three characters as a currency; the code must be three ASCII letters to mean one.
std::optional<std::array<char16_t, 4>> isoCurrency(const QString& code)
{
    if (code.size() != 3)
        return std::nullopt;
    // Zero-filled with one unit more than the code needs: ucurr_getDefaultFractionDigits() reads
    // up to a terminating zero.
    std::array<char16_t, 4> iso {};
    for (int i = 0; i < 3; ++i) {
        const char16_t c = code.at(i).unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')))
            return std::nullopt;
        iso[static_cast<std::size_t>(i)] = c;
    }
    return iso;
}

// With extraMaxFraction 0 no precision is set and ICU applies the currency's own fraction digits.
// Above 0 those digits become the minimum: EUR with 6 shows 2 to 6 digits, JPY 0 to 6. Each
// failure returns the plain decimal text without the currency.
QString currencyText(const Decimal& value, const QString& code, int extraMaxFraction)
{
    const auto iso = isoCurrency(code);
    if (!iso)
        return value.toString();
    UErrorCode status = U_ZERO_ERROR;
    const icu::CurrencyUnit unit(iso->data(), status);
    if (U_FAILURE(status))
        return value.toString();
    const int digits = ucurr_getDefaultFractionDigits(iso->data(), &status);
    if (U_FAILURE(status))
        return value.toString();
    LocalizedNumberFormatter formatter
        = NumberFormatter::withLocale(germanLocale()).unit(unit).roundingMode(UNUM_ROUND_HALFEVEN);
    // The larger of the two keeps the maximum from falling below the minimum, a range ICU rejects.
    if (extraMaxFraction > 0)
        formatter = formatter.precision(Precision::minMaxFraction(digits, std::max(digits, extraMaxFraction)));
    return formatted(formatter, value).value_or(value.toString());
}

} // namespace

// With 2 and 2, 1234.5 becomes "1.234,50". Ties go to the even digit: 0.125 becomes "0,12" and
// 0.135 becomes "0,14". The minimum must not exceed the maximum, or ICU fails and the plain text
// is returned.
QString Formatters::number(const Decimal& value, int minFractionDigits, int maxFractionDigits)
{
    const LocalizedNumberFormatter formatter
        = NumberFormatter::withLocale(germanLocale())
              .precision(Precision::minMaxFraction(minFractionDigits, maxFractionDigits))
              .roundingMode(UNUM_ROUND_HALFEVEN);
    return formatted(formatter, value).value_or(value.toString());
}

QString Formatters::amount(const std::optional<Decimal>& value, const std::optional<QString>& currency)
{
    if (!value)
        return absent;
    if (currency)
        return currencyText(*value, *currency, 0);
    return number(*value, 2, 2);
}

// Meant for values finer than the currency's smallest unit: 0.12345 keeps all its digits here,
// while amount() would show two of them for EUR.
QString Formatters::preciseAmount(const std::optional<Decimal>& value, const std::optional<QString>& currency)
{
    if (!value)
        return absent;
    if (currency)
        return currencyText(*value, *currency, 6);
    return number(*value, 2, 6);
}

// The value already counts per cent and is not scaled: 19 shows as 19 %, not 0.19.
QString Formatters::percent(const std::optional<Decimal>& value)
{
    if (!value)
        return absent;
    return number(*value, 0, 2) + QStringLiteral(" %");
}

QString Formatters::decimal(const std::optional<Decimal>& value)
{
    if (!value)
        return absent;
    return number(*value, 0, 4);
}

QString Formatters::date(const std::optional<QDate>& value)
{
    if (!value || !value->isValid())
        return absent;
    // Width and fill pad with zeros, so 5 March 2024 gives "05.03.2024".
    return QStringLiteral("%1.%2.%3")
        .arg(value->day(), 2, 10, QLatin1Char('0'))
        .arg(value->month(), 2, 10, QLatin1Char('0'))
        .arg(value->year(), 4, 10, QLatin1Char('0'));
}

QString Formatters::groupedIBAN(const std::optional<QString>& iban)
{
    if (!iban)
        return absent;
    QString compact = *iban;
    compact.remove(QLatin1Char(' '));
    QString grouped;
    grouped.reserve(compact.size() + compact.size() / 4);
    for (qsizetype i = 0; i < compact.size(); ++i) {
        // The blank goes in before a character rather than after a group, so a length divisible by
        // four gets none at the end: "ABCDEFGH" becomes "ABCD EFGH".
        if (i > 0 && i % 4 == 0)
            grouped.append(QLatin1Char(' '));
        grouped.append(compact.at(i));
    }
    return grouped;
}

// Takes the largest unit that fits the magnitude and shows at most one fraction digit: 1500 bytes
// are 1.5 kB. The unit is settled before rounding, so 999,999 bytes are still counted in kB.
QString Formatters::byteCount(qint64 bytes)
{
    struct Step
    {
        qint64 size;
        icu::MeasureUnit unit;
    };
    // Must run from largest to smallest, since the loop stops at the first step that fits. The
    // last step, size 1, takes whatever is left, zero included.
    const std::array<Step, 5> steps { Step { 1'000'000'000'000LL, icu::MeasureUnit::getTerabyte() },
        Step { 1'000'000'000LL, icu::MeasureUnit::getGigabyte() },
        Step { 1'000'000LL, icu::MeasureUnit::getMegabyte() }, Step { 1'000LL, icu::MeasureUnit::getKilobyte() },
        Step { 1, icu::MeasureUnit::getByte() } };
    // Negating the smallest qint64 would overflow, so one is added before the negation and again
    // afterwards as unsigned: -5 gives 4, then 5.
    const quint64 magnitude = bytes < 0 ? quint64(-(bytes + 1)) + 1 : quint64(bytes);
    for (const Step& step : steps) {
        if (magnitude < quint64(step.size) && step.size > 1)
            continue;
        const LocalizedNumberFormatter formatter = NumberFormatter::withLocale(germanLocale())
                                                       .unit(step.unit)
                                                       .unitWidth(UNUM_UNIT_WIDTH_SHORT)
                                                       .precision(Precision::maxFraction(step.size > 1 ? 1 : 0))
                                                       .roundingMode(UNUM_ROUND_HALFEVEN);
        if (const std::optional<Decimal> value = Decimal(bytes).dividedBy(Decimal(step.size))) {
            if (auto text = formatted(formatter, *value))
                return *text;
        }
        // Reached when dividing or formatting failed; a smaller unit is not tried, and the plain
        // text below is returned.
        break;
    }
    return QStringLiteral("%1 Byte").arg(bytes);
}

// 1536 / 1024 = 1.5 gives "1,5 KiB". Values below 1024, negative ones among them, match no step
// and are written as a count of bytes.
QString Formatters::binaryByteCount(qint64 bytes)
{
    static const std::array<std::pair<qint64, const char*>, 3> steps { std::pair { 1LL << 30, " GiB" },
        std::pair { 1LL << 20, " MiB" }, std::pair { 1LL << 10, " KiB" } };
    for (const auto& [size, unit] : steps) {
        if (bytes < size)
            continue;
        if (const std::optional<Decimal> value = Decimal(bytes).dividedBy(Decimal(size)))
            return number(*value, 0, 1) + QLatin1String(unit);
    }
    return count(bytes) + QStringLiteral(" Byte");
}

QString Formatters::count(qint64 value)
{
    return number(Decimal(value), 0, 0);
}

QString Formatters::quotedName(QStringView name)
{
    // Counted in UTF-16 units. A longer name keeps 59 * 2 / 3 = 39 units of its start and 60 - 1 -
    // 39 = 20 of its end, which with the ellipsis makes 60, or slightly fewer when a surrogate
    // pair lies on a cut.
    constexpr qsizetype most = 60;
    // Two thirds of the room for the start, the rest for the end; never half a surrogate pair.
    qsizetype head = name.size() <= most ? name.size() : (most - 1) * 2 / 3;
    qsizetype tail = name.size() <= most ? 0 : most - 1 - head;
    if (tail > 0 && name.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && name.at(name.size() - tail).isLowSurrogate())
        --tail;
    QString quoted = name.first(head).toString();
    if (name.size() > most)
        quoted += QChar(0x2026) + name.last(tail).toString();
    // Runs on the shortened text, one unit for one, so the length stays as computed. Line and
    // paragraph separators are named because they are not in the control category.
    for (QChar& c : quoted) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return quoted;
}
