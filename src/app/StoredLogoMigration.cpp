// Logos stored as PDF or SVG become raster images.
#include "app/StoredLogoMigration.h"

#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "settings/LogoConversion.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

// Changes all vector logos in memory first and then saves them together, so that one failed save
// takes back every conversion of the run, while a failed fetch merely adds no profiles.
int StoredLogoMigration::rasterizeStoredVectorLogos(ObjectContext& context)
{
    // Every profile, the additional companies' included.
    QList<CompanyProfile*> profiles;
    if (const Result<QList<CompanyProfile*>> main = context.fetch<CompanyProfile>(CompanyProfile::fetchRequest()))
        profiles = main.value();
    if (const Result<QList<AdditionalCompany*>> more = context.fetch<AdditionalCompany>(AdditionalCompany::fetchRequest())) {
        for (AdditionalCompany* company : more.value()) {
            // Keeps a company the first fetch already returned from being handled and counted
            // twice.
            if (!profiles.contains(company))
                profiles.append(company);
        }
    }
    // Must be taken before the first setLogoData, as the rollback returns to this point.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    int converted = 0;
    for (CompanyProfile* profile : profiles) {
        const std::optional<QByteArray> logo = profile->logoData();
        if (!logo || !(LogoConversion::logoDataIsPDF(*logo) || LogoConversion::logoDataIsSVG(*logo)))
            continue;
        const Result<QByteArray> raster = LogoConversion::rasterizeVectorLogo(*logo);
        if (!raster)
            continue;
        profile->setLogoData(raster.value());
        ++converted;
    }
    // With nothing converted no save is started.
    if (converted == 0)
        return 0;
    const QString author = context.transactionAuthor();
    context.setTransactionAuthor(QStringLiteral("Vektor-Logo rastern"));
    const Status saved = context.saveIfChanged();
    // The borrowed author is put back before the result is checked, so both outcomes restore it.
    context.setTransactionAuthor(author);
    if (!saved.ok()) {
        context.rollBack(snapshot);
        logSaveFailure(saved.error(), QStringLiteral("Vektor-Logo rastern"));
        return 0;
    }
    return converted;
}
