// The catalog list's two exports of the shown items: the CSV file in the list's section order and
// the PDF price list handed to the preview with a mail action.
#pragma once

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

// What the PDF preview shows: the price list, its title and file name, and the mail action.
struct PreviewItem
{
    QUuid id;
    QByteArray data;
    QString title;
    QString fileName;
    // Opens the mail program with the PDF attached; false when it could not be started.
    std::function<bool()> email;
};

// Draws the price list of the items for the company on the day (the PDF subsystem's catalog page).
using PriceListDrawer
    = std::function<QByteArray(const CompanyProfile& profile, const QList<CatalogItem*>& items, Date day)>;
// Starts a program with arguments, detached; the mail action's launcher.
using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

// The preview item of the price list; none without a company profile or drawer.
std::optional<PreviewItem> priceList(const QList<CatalogItem*>& items, const CompanyProfile* profile, Date now,
    const PriceListDrawer& drawer, Launcher launcher = {});

// Writes the attachment into the temporary folder and runs `xdg-email --attach <file>` with the
// title as subject; false when the file cannot be written or the program not started.
bool mailAttachment(const QByteArray& data, const QString& fileName, const QString& title, const Launcher& launcher);

} // namespace CatalogExport
