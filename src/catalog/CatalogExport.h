// The catalog list's two exports of the shown items: the CSV file in the list's section order and
// the PDF price list handed to the preview with its mail draft.
#pragma once

#include "export/MailDraft.h"
#include "store/Date.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

class CatalogItem;
class CompanyProfile;

namespace CatalogExport {

// The items as the list shows its sections: groups in natural order, ungrouped last.
QList<CatalogItem*> inSectionOrder(const QList<CatalogItem*>& items);

struct File
{
    QString fileName;
    QByteArray data;
};

// The CSV file; none without a company profile.
std::optional<File> csvFile(const QList<CatalogItem*>& items, const CompanyProfile* profile, const QDate& day);

// What the PDF preview shows: the price list, its title and file name, and the mail the export
// service hands to the mail program (the title as subject, the PDF attached).
struct PreviewItem
{
    QUuid id;
    QByteArray data;
    QString title;
    QString fileName;
    MailDraft mail;
};

// Draws the price list of the items for the company on the day (the PDF subsystem's catalog page).
using PriceListDrawer
    = std::function<QByteArray(const CompanyProfile& profile, const QList<CatalogItem*>& items, Date day)>;
// The preview item of the price list; none without a company profile or drawer.
std::optional<PreviewItem> priceList(const QList<CatalogItem*>& items, const CompanyProfile* profile, Date now,
    const PriceListDrawer& drawer);

} // namespace CatalogExport
