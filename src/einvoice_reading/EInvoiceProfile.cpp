// Profile detection by substrings of the lower-cased guideline identifier (CustomizationID or the CII guideline parameter), in a fixed order.
#include "einvoice_reading/EInvoiceProfile.h"

// The first match wins, so the order carries meaning:
// "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0" also contains the EN
// 16931 part, yet gives XRechnung with version "3.0".
EInvoiceProfile EInvoiceProfile::detect(const std::optional<QString>& customizationID)
{
    if (!customizationID)
        return unknown();
    const QString id = customizationID->trimmed().toLower();
    if (id.isEmpty())
        return unknown();
    // The parts must be written in lower case, because id has been lowered and contains() is
    // case-sensitive here.
    const auto has = [&id](const char* part) { return id.contains(QLatin1String(part)); };
    if (has("xrechnung") || has("xeinkauf.de:kosit") || has("xoev-de:kosit")) {
        const qsizetype at = id.indexOf(QLatin1String("xrechnung_"));
        QString version;
        if (at >= 0) {
            // 10 is the length of "xrechnung_". Digits and dots are taken up to the first other
            // character, so "xrechnung_2.3#conformant" gives "2.3"; without the marker the version
            // stays empty and displayName() shows the bare name.
            for (qsizetype i = at + 10; i < id.size(); ++i) {
                const QChar c = id.at(i);
                if (!(c == u'.' || (c >= u'0' && c <= u'9')))
                    break;
                version.append(c);
            }
        }
        return xrechnung(version);
    }
    if (has("factur-x") || has("zugferd.de")) {
        if (has("minimum"))
            return facturX(QStringLiteral("MINIMUM"));
        // Has to come before the test for "basic", which "basicwl" and "basic-wl" contain as well.
        if (has("basicwl") || has("basic-wl"))
            return facturX(QStringLiteral("BASIC WL"));
        if (has("basic"))
            return facturX(QStringLiteral("BASIC"));
        if (has("extended"))
            return facturX(QStringLiteral("EXTENDED"));
        return facturX(QStringLiteral("EN 16931"));
    }
    if (has("urn:ferd:crossindustrydocument"))
        return zugferd1();
    if (has("peppol.eu") && has("billing"))
        return peppolBIS();
    // Stays behind the more specific profiles, whose identifiers commonly begin with this same
    // part.
    if (has("urn:cen.eu:en16931:2017"))
        return en16931();
    return unknown();
}

QString EInvoiceProfile::displayName() const
{
    switch (m_kind) {
    case Kind::xrechnung:
        return m_payload.isEmpty() ? QStringLiteral("XRechnung") : QStringLiteral("XRechnung ") + m_payload;
    case Kind::facturX:
        return QStringLiteral("Factur-X/ZUGFeRD ") + m_payload;
    case Kind::zugferd1:
        return QStringLiteral("ZUGFeRD 1.0");
    case Kind::peppolBIS:
        return QStringLiteral("Peppol BIS Billing 3.0");
    case Kind::en16931:
        return QStringLiteral("EN 16931");
    case Kind::unknown:
        break;
    }
    return QStringLiteral("Unbekanntes Profil");
}

bool EInvoiceProfile::isCompleteInvoice() const
{
    // Compares with the exact spelling detect() passes to facturX(); a level renamed in one place
    // only would count as complete. Every other kind, unknown included, counts as complete too.
    return !(
        m_kind == Kind::facturX && (m_payload == QLatin1String("MINIMUM") || m_payload == QLatin1String("BASIC WL")));
}
