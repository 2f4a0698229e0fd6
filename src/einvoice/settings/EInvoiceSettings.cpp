// E-invoice settings and the legal notes per country.
#include "einvoice/settings/EInvoiceSettings.h"

#include "model/CompanyProfile.h"
#include "store/UserDefaults.h"
#include "tax/CompanyCountry.h"

namespace EInvoiceSettings {

// Reads and writes the stored switch for hybrid PDF export and picks the legal note that fits a
// company's country. Both accessors go through the same key in the defaults passed in, so the
// namespace keeps no state of its own beyond its constant keys. The note is chosen afresh from the
// profile on each call, so callers have to ask again after the profile changes.
bool exportsHybrid(const UserDefaults& defaults)
{
    return defaults.boolValue(defaultExportHybridKey, true);
}

void setExportsHybrid(UserDefaults& defaults, bool on)
{
    defaults.setValue(defaultExportHybridKey, on);
}

QString legalText(const CompanyProfile* profile)
{
    // A null profile is tested before it is read. The country is upper-cased first, so "at" and
    // "AT" choose the same note.
    const std::optional<CompanyCountry> country
        = profile ? CompanyCountry::fromRawValue(profile->country().toUpper()) : std::nullopt;
    // No profile and an unknown country both become Germany here, so the switch has a value to
    // work with in either case.
    switch (country.value_or(CompanyCountry::germany)) {
    case CompanyCountry::austria:
        return QStringLiteral("Österreich: Keine allgemeine E-Rechnungspflicht zwischen Unternehmen. Rechnungen an den "
                              "Bund sind elektronisch zu stellen");
    case CompanyCountry::switzerland:
        return QStringLiteral("Schweiz: Keine allgemeine E-Rechnungspflicht zwischen Unternehmen");
    case CompanyCountry::france:
        return QStringLiteral("Frankreich: Seit 01.09.2026 müssen alle Unternehmen E-Rechnungen empfangen können. "
                              "Versandpflicht für große und mittlere Unternehmen seit 01.09.2026, für KMU und "
                              "Kleinstunternehmen ab 01.09.2027");
    case CompanyCountry::luxembourg:
        return QStringLiteral("Luxemburg: Rechnungen an öffentliche Auftraggeber sind seit 18.03.2023 als E-Rechnung "
                              "über Peppol zu stellen. Für Rechnungen zwischen Unternehmen ist eine Pflicht ab 2028 "
                              "geplant (Gesetzentwurf, noch nicht verabschiedet)");
    case CompanyCountry::netherlands:
        return QStringLiteral("Niederlande: Rechnungen an öffentliche Auftraggeber sind seit 2017 als E-Rechnung über "
                              "Peppol zu stellen. Für Rechnungen zwischen Unternehmen ist eine Pflicht ab 01.07.2030 "
                              "geplant (noch nicht beschlossen)");
    // Germany leaves the switch and reaches the return below it. That return also gives the
    // function a result on the path after the switch, and without a default label the compiler can
    // warn when a new country has no case.
    case CompanyCountry::germany:
        break;
    }
    return QStringLiteral("Deutschland: Seit 01.01.2025 müssen Unternehmen E-Rechnungen empfangen können. "
                          "Versandpflicht im Inland ab 2027 bei über 800.000 € Vorjahresumsatz, ab 2028 für alle "
                          "(ausgenommen u. a. Kleinunternehmer und Rechnungen bis 250 €)");
}

} // namespace EInvoiceSettings
