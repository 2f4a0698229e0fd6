// Safe names for exported files.
#include "export/ExportFileNames.h"

#include "store/LocalizedStrings.h"
#include "tax/TextTrimming.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A name must fit the 255 bytes a file system gives one path component.
constexpr qsizetype longestNameBytes = 200;

} // namespace

namespace ExportFileNames {

QString sanitized(const QString& fileName)
{
    QString name;
    name.reserve(fileName.size());
    // Walks whole code points, so a character made of two surrogates is copied in one piece.
    for (const char32_t scalar : fileName.toUcs4()) {
        if (scalar == U'/' || scalar == U':' || scalar == U'\\')
            name += QLatin1Char('-');
        else if (scalar <= 0x1F || (scalar >= 0x7F && scalar <= 0x9F))
            continue;
        else
            name += QString::fromUcs4(&scalar, 1);
    }
    name = TextTrimming::trimmed(name);
    // Noted before the dots go: ".pdf" ends as "Dokument.pdf", while ".tar.gz" still holds a dot
    // and ends as "tar.gz".
    const bool hadLeadingDot = name.startsWith(QLatin1Char('.'));
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = TextTrimming::trimmed(name);
    const QString fallback = LocalizedStrings::text(QStringLiteral("Dokument"));
    if (name.isEmpty())
        return fallback;
    // ".pdf" was an extension without a name.
    if (hadLeadingDot && !name.contains(QLatin1Char('.')))
        name = fallback + QLatin1Char('.') + name;
    // The limit counts UTF-8 bytes, so "ä" weighs two. Characters go from the middle to keep the
    // start and the extension: 300 ASCII characters shrink to their first 100 and last 100.
    while (name.toUtf8().size() > longestNameBytes) {
        qsizetype middle = name.size() / 2;
        // Steps back to the first half of a surrogate pair, so that both halves go together.
        if (name.at(middle).isLowSurrogate())
            --middle;
        name.remove(middle, name.at(middle).isHighSurrogate() ? 2 : 1);
    }
    return name;
}

// The path is looked up, not reserved: the caller has to write the file before it asks for the
// next one, as MailComposer::compose does.
QString unusedPath(const QString& folder, const QString& fileName)
{
    const QString name = sanitized(fileName);
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    const QFileInfo info(name);
    // The name splits at its last dot: "a.tar.gz" becomes "a.tar (2).gz".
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
