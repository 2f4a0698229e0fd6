// The VAT selection of a line.
#include "tax/VATChoice.h"

#include "store/LocalizedStrings.h"

#include <charconv>
#include <cmath>

// Gives a line's VAT selection its key, labels and hash, and builds the list of selections from a
// set of rates. An exempt choice also carries rate 0, so the methods that name a choice test
// isExempt before they look at the rate.
QString VATChoice::identity() const
{
    if (isExempt)
        return QStringLiteral("exempt");
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, rate, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // A whole number prints without a point, so 0 becomes "0.0" while 0.19 stays as it is.
    // Infinity and NaN have no point either, and isfinite keeps the suffix off them.
    if (std::isfinite(rate) && !text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QList<VATChoice> VATChoice::choices(const QList<VATRate>& rates)
{
    QList<VATChoice> result;
    bool hasZero = false;
    for (const VATRate& rate : rates) {
        result.append({ rate.rate, false });
        hasZero = hasZero || rate.rate == 0;
    }
    // The rates 0.19 and 0.07 give 0.19, 0.07, 0 and exempt; a list that already holds 0 gains
    // only the exempt entry.
    if (!hasZero)
        result.append({ 0, false });
    result.append(exempt());
    return result;
}

QString VATChoice::summaryText(std::optional<TaxRegion> region) const
{
    if (isExempt)
        return LocalizedStrings::text(QStringLiteral("vat.exempt.summary"));
    const DocumentLanguage language = DocumentLanguage::interfaceLanguage();
    const TaxRegion shown = region.value_or(TaxRegion::germany);
    return shown.taxWord(language) + QLatin1Char(' ') + shown.percentLabel(rate, language);
}

QString VATChoice::longLabel(const QList<VATRate>& rates) const
{
    if (isExempt)
        return LocalizedStrings::text(QStringLiteral("vat.exempt.long"));
    // Comes before the search, so a 0 rate never shows the label it has in the list.
    if (rate == 0)
        return LocalizedStrings::text(QStringLiteral("vat.zeroRated.long"));
    for (const VATRate& candidate : rates) {
        // The first rate that matches wins, so the order of the list matters when two lie close
        // together.
        if (VATRate::sameRate(candidate.rate, rate))
            return candidate.label;
    }
    return VATRate::labelFor(rate, DocumentLanguage::interfaceLanguage());
}

size_t qHash(const VATChoice& choice, size_t seed)
{
    // 0 and -0 are equal and must hash alike.
    const double rate = choice.rate == 0 ? 0.0 : choice.rate;
    return qHashMulti(seed, rate, choice.isExempt);
}
