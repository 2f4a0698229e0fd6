// The e-invoice settings of the installation (user defaults, the same for every company) and the
// legal note on e-invoicing duties of a company's country.
#pragma once

#include <QString>

#include <optional>

class CompanyProfile;
class UserDefaults;

namespace EInvoiceSettings {

// Boolean user defaults, on while unset.
inline const QString enableZUGFeRDKey = QStringLiteral("eInvoice.enableZUGFeRD");
inline const QString enablePeppolKey = QStringLiteral("eInvoice.enablePeppol");
inline const QString defaultExportHybridKey = QStringLiteral("eInvoice.defaultExportHybrid");

// Whether an exported or shared PDF of an issued invoice becomes the hybrid PDF (the invoice
// detail still requires a non-Swiss company and clean pre-export checks).
bool exportsHybrid(const UserDefaults& defaults);
void setExportsHybrid(UserDefaults& defaults, bool on);

// The German note on e-invoicing duties of the company's country; Germany's for no profile or a
// country that is none of the six.
QString legalText(const CompanyProfile* profile);

} // namespace EInvoiceSettings
