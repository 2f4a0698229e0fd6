// The catalog CSV export.
#include "csv_import/CatalogCSVWriter.h"

#include "csv_import/CSVCell.h"
#include "model/CatalogItem.h"
#include "store/LocalizedStrings.h"
#include "tax/VATRate.h"

#include <QLocale>

#include <charconv>
#include <cmath>

namespace CatalogCSVWriter {

// Builds the catalog export as one text: data() writes the titles, then one line per item from
// row(), and encodes the whole as UTF-8 behind a byte-order mark. Cells are matched to titles by
// position alone, so columns() and both branches of row() must keep the same ten places in the
// same order. The decimal separator is handed down from data() through row() to numberText().
// fileName() and decimalSeparator() stand beside this path and supply a caller with the name and
// the separator.
const QStringList& columns()
{
    static const QStringList titles = { QStringLiteral("Bezeichnung"), QStringLiteral("Artikelnummer"),
        QStringLiteral("Beschreibung"), QStringLiteral("Einheit"), QStringLiteral("Einzelpreis"), QStringLiteral("MwSt"),
        QStringLiteral("Standardmenge"), QStringLiteral("Produktgruppe"), QStringLiteral("Typ"),
        QStringLiteral("Arbeitskosten") };
    return titles;
}

// Rounding works on the decimal characters, not on the double. With 2 minimum digits and ",",
// 9.99995 is split into "9" and "99995"; the fifth digit rounds up, the carry runs through "99999"
// to "100000", and the result is "10,00".
QString numberText(double value, int minFractionDigits, const QString& decimalSeparator)
{
    constexpr int maxFractionDigits = 4;
    if (!std::isfinite(value))
        return {};
    // The shortest decimal text that reads back as the value, so that 0.125 rounds as written.
    char buffer[512];
    // The sign is left off here and put back at the end, so the digit steps see digits alone.
    // Fixed notation can need more than 300 characters for very large or very small values, hence
    // the wide buffer.
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, std::abs(value), std::chars_format::fixed);
    if (written.ec != std::errc())
        return {};
    const std::string text(buffer, written.ptr);
    const std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
    if (fraction.size() > maxFractionDigits) {
        const bool roundsUp = fraction[maxFractionDigits] >= '5';
        fraction.resize(maxFractionDigits);
        if (roundsUp) {
            std::string digits = whole + fraction;
            int i = int(digits.size()) - 1;
            while (i >= 0 && digits[std::size_t(i)] == '9')
                digits[std::size_t(i--)] = '0';
            // The carry stops at the first digit that is not 9. When every digit was 9, a leading
            // 1 makes the whole part one digit longer, which is why the split below counts from
            // the end.
            if (i >= 0)
                ++digits[std::size_t(i)];
            else
                digits.insert(digits.begin(), '1');
            whole = digits.substr(0, digits.size() - maxFractionDigits);
            fraction = digits.substr(digits.size() - maxFractionDigits);
        }
    }
    // Rounding can leave zeros: 1.19999 becomes "1.2000", shown as "1.20" with 2 minimum digits
    // and "1.2" with 0.
    while (int(fraction.size()) > minFractionDigits && !fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    while (int(fraction.size()) < minFractionDigits)
        fraction.push_back('0');
    // A small negative value such as -0.00001 rounds to zero and must not come out as "-0,00".
    const bool isZero = whole.find_first_not_of('0') == std::string::npos
        && fraction.find_first_not_of('0') == std::string::npos;
    QString result = QString::fromStdString(whole);
    if (value < 0 && !isZero)
        result.prepend(QLatin1Char('-'));
    if (!fraction.empty())
        result += decimalSeparator + QString::fromStdString(fraction);
    return result;
}

QStringList row(const CatalogItem& item, const QString& decimalSeparator)
{
    auto cell = [](const std::optional<QString>& text) { return CSVCell::escaped(text.value_or(QString()), true); };
    // A free-text line carries just name, group and type; the import clears the other values of
    // such an item as well.
    if (item.itemType() == QStringLiteral("text")) {
        return { cell(item.name()), {}, {}, {}, {}, {}, {}, cell(item.groupName()), QStringLiteral("Freitext"), {} };
    }
    // The category is asked before the rate, because an exempt item is stored with rate 0 and a
    // bare 0 would not tell the two apart.
    const QString vat = item.vatCategoryRaw() == QStringLiteral("E")
        ? QStringLiteral("steuerfrei")
        : VATRate::percentNumber(item.vatRate(), decimalSeparator);
    return { cell(item.name()), cell(item.articleNumber()), cell(item.itemDescription()), cell(item.unit()),
        numberText(item.unitPrice(), 2, decimalSeparator), vat, numberText(item.defaultQuantity(), 0, decimalSeparator),
        cell(item.groupName()), QStringLiteral("Position"),
        item.isLaborCost() ? QStringLiteral("ja") : QStringLiteral("nein") };
}

// An empty list still gives the mark and the header line.
QByteArray data(const QList<CatalogItem*>& items, const QString& decimalSeparator)
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = columns().join(QLatin1Char(';')) + lineEnd;
    for (const CatalogItem* item : items)
        text += row(*item, decimalSeparator).join(QLatin1Char(';')) + lineEnd;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QString fileName(const QString& extension, const QDate& day)
{
    return LocalizedStrings::text(QStringLiteral("Katalog")) + QLatin1Char(' ')
        + day.toString(u"yyyy-MM-dd") + QLatin1Char('.') + extension;
}

// The country code is compared in any letter case; an empty or other code takes the German
// separator.
QString decimalSeparator(const QString& companyCountry)
{
    const QLocale locale(companyCountry.toUpper() == QStringLiteral("CH") ? QStringLiteral("de_CH") : QStringLiteral("de_DE"));
    const QString separator = locale.decimalPoint();
    return separator.isEmpty() ? QStringLiteral(",") : separator;
}

} // namespace CatalogCSVWriter
