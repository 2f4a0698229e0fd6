// The catalog exports.
#include "catalog/CatalogExport.h"

#include "catalog/CatalogItemRules.h"
#include "csv_import/CatalogCSVWriter.h"
#include "model/CompanyProfile.h"
#include "store/LocalizedStrings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

namespace CatalogExport {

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
    const QString separator = CatalogCSVWriter::decimalSeparator(profile->country());
    return File{ CatalogCSVWriter::fileName(QStringLiteral("csv"), day),
        CatalogCSVWriter::data(inSectionOrder(items), separator) };
}

bool mailAttachment(const QByteArray& data, const QString& fileName, const QString& title, const Launcher& launcher)
{
    // A folder of our own, so that the mail program finds the file under its readable name.
    const QString folder = QDir::temp().filePath(QStringLiteral("Quorvel-Anhaenge"));
    if (!QDir().mkpath(folder))
        return false;
    const QString path = QDir(folder).filePath(fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return false;
    // Arguments are passed one by one, never through a shell.
    const QStringList arguments = { QStringLiteral("--utf8"), QStringLiteral("--subject"), title,
        QStringLiteral("--attach"), path };
    if (launcher)
        return launcher(QStringLiteral("xdg-email"), arguments);
    return QProcess::startDetached(QStringLiteral("xdg-email"), arguments);
}

std::optional<PreviewItem> priceList(const QList<CatalogItem*>& items, const CompanyProfile* profile, Date now,
    const PriceListDrawer& drawer, Launcher launcher)
{
    if (!profile || !drawer)
        return std::nullopt;
    PreviewItem item;
    item.id = QUuid::createUuid();
    item.data = drawer(*profile, items, now);
    item.title = LocalizedStrings::text(QStringLiteral("Katalog"));
    item.fileName = CatalogCSVWriter::fileName(QStringLiteral("pdf"), now.localDay());
    item.email = [data = item.data, fileName = item.fileName, title = item.title, launcher = std::move(launcher)] {
        return mailAttachment(data, fileName, title, launcher);
    };
    return item;
}

} // namespace CatalogExport
