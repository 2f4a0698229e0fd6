// The unit codes offered for a company's own units.
#include "catalog/EInvoiceUnitCode.h"

#include "store/LocalizedStrings.h"

// Keeps the offered codes in one list, built on first use, which the lookups search from the
// start. Codes match exactly, so "hur" does not find "HUR". A lookup without a match falls back to
// the given code, so a code from outside the list passes through unchanged.
const QList<EInvoiceUnitCode>& EInvoiceUnitCode::all()
{
    static const QList<EInvoiceUnitCode> codes = [] {
        QList<EInvoiceUnitCode> list;
        for (const char* code : { "C62", "MIN", "HUR", "DAY", "WEE", "MON", "ANN", "LS", "SET", "PR", "XPK", "MTR",
                 "KMT", "MTK", "MTQ", "GRM", "KGM", "TNE", "LTR", "KWH" }) {
            const QString text = QString::fromLatin1(code);
            // Holds the key, not the text: the list is built once, while label() resolves the key
            // on each call.
            list.append({ text, QStringLiteral("unitCode.") + text });
        }
        return list;
    }();
    return codes;
}

EInvoiceUnitCode EInvoiceUnitCode::entry(const QString& code)
{
    for (const EInvoiceUnitCode& entry : all()) {
        if (entry.code == code)
            return entry;
    }
    return { code, code };
}

QString EInvoiceUnitCode::label(const QString& code)
{
    for (const EInvoiceUnitCode& entry : all()) {
        if (entry.code == code)
            return LocalizedStrings::text(entry.labelKey);
    }
    return code;
}

QString EInvoiceUnitCode::displayText(const QString& code)
{
    const QString text = label(code);
    // A label equal to the code means there is nothing to add: an unlisted "ABC" stays "ABC"
    // instead of becoming "ABC (ABC)".
    if (text == code)
        return code;
    return text + QStringLiteral(" (") + code + QLatin1Char(')');
}

// Hashes the same two fields that operator== compares, so equal entries get equal hashes.
size_t qHash(const EInvoiceUnitCode& code, size_t seed)
{
    return qHashMulti(seed, code.code, code.labelKey);
}
