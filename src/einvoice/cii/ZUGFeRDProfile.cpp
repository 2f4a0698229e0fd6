// CII profiles.
#include "einvoice/cii/ZUGFeRDProfile.h"

std::optional<ZUGFeRDProfile> ZUGFeRDProfile::fromRawValue(QStringView text)
{
    for (Value value : { minimum, basic, comfort, extended, xrechnung })
        if (ZUGFeRDProfile(value).rawValue() == text)
            return ZUGFeRDProfile(value);
    return std::nullopt;
}

QString ZUGFeRDProfile::rawValue() const
{
    switch (m_value) {
    case minimum: return QStringLiteral("MINIMUM");
    case basic: return QStringLiteral("BASIC");
    case comfort: return QStringLiteral("EN16931");
    case extended: return QStringLiteral("EXTENDED");
    case xrechnung: return QStringLiteral("XRECHNUNG");
    }
    return QString();
}

QString ZUGFeRDProfile::guidelineID() const
{
    switch (m_value) {
    case minimum: return QStringLiteral("urn:factur-x.eu:1p0:minimum");
    case basic: return QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:factur-x.eu:1p0:basic");
    case comfort: return QStringLiteral("urn:cen.eu:en16931:2017");
    case extended: return QStringLiteral("urn:cen.eu:en16931:2017#conformant#urn:factur-x.eu:1p0:extended");
    case xrechnung: return QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0");
    }
    return QString();
}
