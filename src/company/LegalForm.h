// The legal forms a company of each country can pick, and the management kind of a German form.
#pragma once

#include "company/ManagementKind.h"

#include "tax/CompanyCountry.h"

#include <QList>
#include <QString>

#include <optional>

class CompanyProfile;

struct LegalForm
{
    // Stable key within its country's catalogue, stored in `legalFormID`; the same key can mean
    // different forms in different countries.
    QString id;
    QString displayName;
    // The role of the person who represents the company.
    QString representativeLabel;

    bool operator==(const LegalForm&) const = default;

    // The country's catalogue in picker order, texts in the interface language; ends with "sonstige".
    static QList<LegalForm> forms(CompanyCountry country);
    // The form with exactly this id (case-sensitive) in the country's catalogue.
    static std::optional<LegalForm> find(const QString& id, CompanyCountry country);
    // Only German companies: "gmbh" and "ug" have managing directors, "ag" an executive board,
    // "gmbhcokg" and "ugcokg" a general partner.
    static std::optional<ManagementKind> managementKind(const std::optional<QString>& id, CompanyCountry country);

    // A profile's legal form and management kind, by its `legalFormID` and country (unknown: Germany).
    static std::optional<LegalForm> of(const CompanyProfile& profile);
    static std::optional<ManagementKind> managementKindOf(const CompanyProfile& profile);
};
