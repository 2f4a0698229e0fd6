// A VAT rate offered to documents, and the percent texts of rates.
#include "tax/VATRate.h"

#include "tax/CurrencyStore.h"
#include "tax/TaxRegion.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

// Turns rate fractions into percent texts and stores lists of rates as JSON. percentLabel builds
// its text on percentNumber, while the screen functions ask the tax region of a company for the
// text in the interface language. labelFor prefers a region's preset label and falls back to
// percentLabel. fromJson and toJson handle one entry, decodeList and encodeList a whole list
// through them.
bool VATRate::sameRate(double a, double b)
{
    return std::fabs(a - b) < matchTolerance;
}

QString VATRate::percentNumber(double rate, const QString& decimalSeparator)
{
    // Hundredths of a percent, pre-rounded to six decimals like the cent rule, then to a whole number.
    double hundredths = rate * 10000.0;
    // A product that lands just under a half is lifted back before the real rounding:
    // 1234.4999999999 becomes 1234.5 here and then 1235, not 1234.
    hundredths = std::round(hundredths * 1000000.0) / 1000000.0;
    hundredths = std::round(hundredths);
    // This check must precede the cast, because converting NaN, infinity or an oversized double to
    // qint64 is undefined.
    if (!std::isfinite(hundredths) || std::fabs(hundredths) >= 1e12)
        return QStringLiteral("0");
    const qint64 magnitude = qint64(std::fabs(hundredths));
    const qint64 whole = magnitude / 100;
    const qint64 fraction = magnitude % 100;
    // The sign is taken after rounding, so a tiny negative rate that rounds to zero prints "0"
    // without a minus.
    QString text = hundredths < 0 ? QStringLiteral("-") : QString();
    text += QString::number(whole);
    if (fraction == 0)
        return text;
    // 0.049 gives 490 hundredths, so whole 4 and fraction 90, printed as the single digit 9.
    if (fraction % 10 == 0)
        return text + decimalSeparator + QString::number(fraction / 10);
    // 0.0705 gives 705, and the fraction 5 needs its leading zero to read "05".
    return text + decimalSeparator + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
}

QString VATRate::percentLabel(double rate, DocumentLanguage language)
{
    return percentNumber(rate, language.decimalSeparator()) + language.percentSuffix();
}

QString VATRate::screenLabel(double rate)
{
    return screenLabel(rate, CurrencyStore::companyCountry());
}

QString VATRate::screenLabel(double rate, CompanyCountry country)
{
    return TaxRegion::fromCompanyCountry(country).percentLabel(rate, DocumentLanguage::interfaceLanguage());
}

QString VATRate::screenTaxWord()
{
    return TaxRegion::fromCompanyCountry(CurrencyStore::companyCountry()).taxWord(DocumentLanguage::interfaceLanguage());
}

QString VATRate::labelFor(double rate, DocumentLanguage language)
{
    for (TaxRegion region : TaxRegion::allCases()) {
        for (const VATRate& preset : region.presetRates(language)) {
            // The first match in region order wins, even if a later preset lies closer to the
            // rate.
            if (std::fabs(preset.rate - rate) < 0.001)
                return preset.label;
        }
    }
    return percentLabel(rate, language);
}

QJsonObject VATRate::toJson() const
{
    return QJsonObject { { QStringLiteral("rate"), rate }, { QStringLiteral("label"), label } };
}

std::optional<VATRate> VATRate::fromJson(const QJsonValue& value)
{
    const QJsonObject object = value.toObject();
    const QJsonValue rateValue = object.value(QStringLiteral("rate"));
    const QJsonValue labelValue = object.value(QStringLiteral("label"));
    // toObject yields an empty object for other JSON types, so the lookups above are harmless
    // before this check.
    if (!value.isObject() || !rateValue.isDouble() || !labelValue.isString())
        return std::nullopt;
    return VATRate { rateValue.toDouble(), labelValue.toString() };
}

std::optional<QList<VATRate>> VATRate::decodeList(const QByteArray& data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<VATRate> rates;
    for (const QJsonValue& entry : document.array()) {
        const std::optional<VATRate> rate = fromJson(entry);
        // One unreadable entry rejects the whole list, so no caller gets a shortened one; an empty
        // array still decodes to an empty list.
        if (!rate)
            return std::nullopt;
        rates.append(*rate);
    }
    return rates;
}

QByteArray VATRate::encodeList(const QList<VATRate>& rates)
{
    QJsonArray array;
    for (const VATRate& rate : rates)
        array.append(rate.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}
