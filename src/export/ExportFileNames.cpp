// Safe names for exported files.
#include "export/ExportFileNames.h"

#include "store/LocalizedStrings.h"

#include <QDir>
#include <QFileInfo>

namespace ExportFileNames {

QString sanitized(const QString& fileName)
{
    QString name;
    name.reserve(fileName.size());
    for (const QChar c : fileName) {
        // Separators of every desktop file system and the characters some of them refuse.
        static const QString refused = QStringLiteral("/\\:*?\"<>|");
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || refused.contains(c))
            name += QLatin1Char('-');
        else
            name += c;
    }
    while (name.contains(QStringLiteral("..")))
        name.replace(QStringLiteral(".."), QStringLiteral("."));
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.trimmed();
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')))
        name = LocalizedStrings::text(QStringLiteral("Dokument")) + name;
    // Long numbers and texts must still fit the 255 bytes of a name.
    while (name.toUtf8().size() > 200)
        name.remove(name.size() / 2, 1);
    return name;
}

QString unusedPath(const QString& folder, const QString& fileName)
{
    const QString name = sanitized(fileName);
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QFileInfo info(name);
    const QString base = info.completeBaseName().isEmpty() ? name : info.completeBaseName();
    const QString extension = info.completeBaseName().isEmpty() ? QString() : info.suffix();
    for (int counter = 2;; ++counter) {
        const QString candidate = base + QStringLiteral(" (%1)").arg(counter)
            + (extension.isEmpty() ? QString() : QLatin1Char('.') + extension);
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return dir.filePath(candidate);
    }
}

} // namespace ExportFileNames
