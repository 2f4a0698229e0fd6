// The catalog exports.
#include "catalog/CatalogExport.h"

#include "catalog/CatalogItemRules.h"
#include "csv_import/CatalogCSVWriter.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"


namespace CatalogExport {

// Turns catalog items into a CSV file or a PDF preview item. Only the CSV passes through the
// section ordering here; the price list hands its items to the drawer in the order received.
QList<CatalogItem*> inSectionOrder(const QList<CatalogItem*>& items)
{
    QList<CatalogItem*> ordered;
    ordered.reserve(items.size());
    for (const CatalogGroupSection& section : CatalogItemRules::groupSections(items))
        ordered += section.items;
    return ordered;
}

std::optional<File> csvFile(const QList<CatalogItem*>& items, const CompanyProfile* profile, const QDate& day)
{
    if (!profile)
        return std::nullopt;
    // The decimal separator depends on the company's country, so a missing profile has to end the
    // export before this line.
    const QString separator = CatalogCSVWriter::decimalSeparator(profile->country());
    return File{ CatalogCSVWriter::fileName(QStringLiteral("csv"), day),
        CatalogCSVWriter::data(inSectionOrder(items), separator) };
}

std::optional<PreviewItem> priceList(const QList<CatalogItem*>& items, const CompanyProfile* profile, Date now,
    const PriceListDrawer& drawer)
{
    if (!profile || !drawer)
        return std::nullopt;
    PreviewItem item;
    item.id = QUuid::createUuid();
    item.data = drawer(*profile, items, now);
    item.title = LocalizedStrings::text(QStringLiteral("Katalog"));
    item.fileName = CatalogCSVWriter::fileName(QStringLiteral("pdf"), now.localDay());
    item.mail.subject = item.title;
    // The attachment reuses the bytes and file name set above, so the mail carries the same PDF as
    // the preview.
    item.mail.attachments = { ExportFile::pdf(item.data, item.fileName) };
    return item;
}

} // namespace CatalogExport
