// CII profiles.
#include "einvoice/cii/ZUGFeRDProfile.h"

#include "store/RawValueTable.h"

namespace {

// Translates profiles to and from their stored texts through one table, so that both directions
// agree, and names the guideline each profile follows. The stored text of comfort is "EN16931",
// not its own name.
constexpr auto zUGFeRDProfileTable = rawValueTable<ZUGFeRDProfile>({
    { ZUGFeRDProfile::minimum, u"MINIMUM" },
    { ZUGFeRDProfile::basic, u"BASIC" },
    { ZUGFeRDProfile::comfort, u"EN16931" },
    { ZUGFeRDProfile::extended, u"EXTENDED" },
    { ZUGFeRDProfile::xrechnung, u"XRECHNUNG" },
});

} // namespace

std::optional<ZUGFeRDProfile> ZUGFeRDProfile::fromRawValue(QStringView text)
{
    return zUGFeRDProfileTable.fromRawValue(text);
}

QString ZUGFeRDProfile::rawValue() const
{
    return zUGFeRDProfileTable.rawValue(*this);
}

QString ZUGFeRDProfile::guidelineID() const
{
    // The switch has no default, so a compiler can point out a new profile that lacks an
    // identifier. The empty text after it is reached only by a value outside the enumeration.
    switch (m_value) {
    case minimum: return QStringLiteral("urn:factur-x.eu:1p0:minimum");
    case basic: return QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:factur-x.eu:1p0:basic");
    case comfort: return QStringLiteral("urn:cen.eu:en16931:2017");
    case extended: return QStringLiteral("urn:cen.eu:en16931:2017#conformant#urn:factur-x.eu:1p0:extended");
    case xrechnung: return QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0");
    }
    return QString();
}
