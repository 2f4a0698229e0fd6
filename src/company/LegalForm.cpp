// The legal forms a company of each country can pick.
#include "company/LegalForm.h"

#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"

namespace {

// Representatives and "Sonstige" are localisation keys in German wording; the French roles and the
// other names are used as they stand.
struct FormRow
{
    // Unique only within one country: "gmbh" appears for Germany, Austria and Switzerland, "sarl"
    // for France and Luxembourg. An id therefore needs its country to be looked up.
    const char16_t* id;
    const char16_t* displayName;
    // Tells resolved() whether displayName is a localisation key or the finished text.
    bool localizedName;
    const char16_t* representative;
    // The same choice for the representative, made separately: "GmbH" stays as written while its
    // "Geschäftsführer" is looked up.
    bool localizedRepresentative;
};

// This and the four constants below serve as lookup keys, so rewording one here also changes the
// key that is looked up.
constexpr char16_t owner[] = u"Inhaber";
constexpr char16_t manager[] = u"Geschäftsführer";
constexpr char16_t boardChair[] = u"Vorstandsvorsitzender";
constexpr char16_t boardPresident[] = u"Verwaltungsratspräsident";
constexpr char16_t representative[] = u"Vertretungsberechtigte Person";

// Closes every country's list and is also the fallback of rows(). It is the one row whose display
// name is localised.
constexpr FormRow other { u"sonstige", u"Sonstige", true, representative, true };

// The order of the rows is the order in which forms() returns them.
QList<FormRow> rows(CompanyCountry country)
{
    switch (country) {
    case CompanyCountry::germany:
        return {
            { u"einzelunternehmen", u"Einzelunternehmen", false, owner, true },
            { u"freiberufler", u"Freiberufler", false, owner, true },
            { u"ek", u"e.K.", false, owner, true },
            { u"gbr", u"GbR", false, manager, true },
            { u"ohg", u"OHG", false, manager, true },
            { u"kg", u"KG", false, manager, true },
            { u"gmbhcokg", u"GmbH & Co. KG", false, manager, true },
            { u"ugcokg", u"UG (haftungsbeschränkt) & Co. KG", false, manager, true },
            { u"gmbh", u"GmbH", false, manager, true },
            { u"ug", u"UG (haftungsbeschränkt)", false, manager, true },
            { u"ag", u"AG", false, boardChair, true },
            other,
        };
    case CompanyCountry::austria:
        return {
            { u"einzelunternehmen", u"Einzelunternehmen", false, owner, true },
            { u"gesbr", u"GesbR", false, manager, true },
            { u"og", u"OG", false, manager, true },
            { u"kg", u"KG", false, manager, true },
            { u"gmbh", u"GmbH", false, manager, true },
            { u"ag", u"AG", false, boardChair, true },
            other,
        };
    case CompanyCountry::switzerland:
        return {
            { u"einzelunternehmen", u"Einzelunternehmen", false, owner, true },
            { u"kollektivgesellschaft", u"Kollektivgesellschaft", false, manager, true },
            { u"kommanditgesellschaft", u"Kommanditgesellschaft", false, manager, true },
            { u"gmbh", u"GmbH", false, manager, true },
            { u"ag", u"AG", false, boardPresident, true },
            other,
        };
    case CompanyCountry::france:
        // The roles are finished French text, hence the false flags; only the closing `other` row
        // goes through localisation.
        return {
            { u"auto_entrepreneur", u"Auto-entrepreneur", false, u"Propriétaire", false },
            { u"ei", u"EI (Entreprise individuelle)", false, u"Propriétaire", false },
            { u"eurl", u"EURL", false, u"Gérant", false },
            { u"sarl", u"SARL", false, u"Gérant", false },
            { u"sas", u"SAS", false, u"Président", false },
            { u"sasu", u"SASU", false, u"Président", false },
            { u"sa", u"SA", false, u"Président", false },
            other,
        };
    case CompanyCountry::luxembourg:
        // A sole proprietorship keeps the id "einzelunternehmen" here and for the Netherlands,
        // though its display name is in another language. France uses ids of its own, "ei" and
        // "auto_entrepreneur".
        return {
            { u"einzelunternehmen", u"Entreprise individuelle", false, owner, true },
            { u"sarl", u"SARL", false, manager, true },
            { u"sarls", u"SARL-S", false, manager, true },
            { u"sa", u"SA", false, boardPresident, true },
            { u"sas", u"SAS", false, representative, true },
            { u"snc", u"SNC", false, manager, true },
            { u"secs", u"SECS", false, manager, true },
            { u"sc", u"SC (société coopérative)", false, manager, true },
            other,
        };
    case CompanyCountry::netherlands:
        return {
            { u"einzelunternehmen", u"Eenmanszaak", false, owner, true },
            { u"vof", u"V.O.F.", false, manager, true },
            { u"cv", u"C.V.", false, manager, true },
            { u"maatschap", u"Maatschap", false, manager, true },
            { u"bv", u"B.V.", false, manager, true },
            { u"nv", u"N.V.", false, manager, true },
            { u"cooperatie", u"Coöperatie", false, manager, true },
            { u"stichting", u"Stichting", false, representative, true },
            { u"vereniging", u"Vereniging", false, representative, true },
            other,
        };
    }
    // A country that no case matches still gets one entry, so the list is never empty.
    return { other };
}

QString resolved(const char16_t* text, bool localized)
{
    const QString value = QString::fromUtf16(text);
    return localized ? LocalizedStrings::text(value) : value;
}

} // namespace

// Builds the list anew on each call, so the localised texts are looked up each time and not cached
// here.
QList<LegalForm> LegalForm::forms(CompanyCountry country)
{
    QList<LegalForm> result;
    for (const FormRow& row : rows(country)) {
        result.append({ QString::fromUtf16(row.id), resolved(row.displayName, row.localizedName),
            resolved(row.representative, row.localizedRepresentative) });
    }
    return result;
}

// Compares the id exactly, including case: "gmbh" is found for Germany, while "GmbH", or "bv" with
// Germany, gives nullopt. The form is returned as a copy and outlives the temporary list.
std::optional<LegalForm> LegalForm::find(const QString& id, CompanyCountry country)
{
    for (const LegalForm& form : forms(country)) {
        if (form.id == id)
            return form;
    }
    return std::nullopt;
}

// Only German forms have a management kind: "gmbh" gives managingDirectors for Germany but nullopt
// for Austria, which lists the same id.
std::optional<ManagementKind> LegalForm::managementKind(const std::optional<QString>& id, CompanyCountry country)
{
    if (country != CompanyCountry::germany || !id)
        return std::nullopt;
    // The ids are spelled out again here, so a change to an id in the German rows has to be
    // repeated in these comparisons.
    if (*id == QLatin1String("gmbh") || *id == QLatin1String("ug"))
        return ManagementKind::managingDirectors;
    if (*id == QLatin1String("ag"))
        return ManagementKind::executiveBoard;
    // Matches the two combined forms only; a plain "kg" falls through to nullopt.
    if (*id == QLatin1String("gmbhcokg") || *id == QLatin1String("ugcokg"))
        return ManagementKind::generalPartner;
    // Covers the remaining German forms and also ids that no row has, since the id is not checked
    // against the list.
    return std::nullopt;
}

// nullopt has two causes: the profile has no form id, or its id is not in the list of its present
// country. A profile with "gmbh" whose country becomes France falls under the second.
std::optional<LegalForm> LegalForm::of(const CompanyProfile& profile)
{
    if (!profile.legalFormID())
        return std::nullopt;
    return find(*profile.legalFormID(), profile.companyCountry());
}

std::optional<ManagementKind> LegalForm::managementKindOf(const CompanyProfile& profile)
{
    // The optional id is passed on unopened, because managementKind() handles a missing one
    // itself.
    return managementKind(profile.legalFormID(), profile.companyCountry());
}
