// Where new attachment files come from: the file dialog, the picture folder standing in for a photo
// library, or a scanner (which nothing offers yet).
#pragma once

#include <QString>

enum class AttachmentSource : quint8 { files, photos, scanner };

// "files", "photos", "scanner".
inline QString rawValue(AttachmentSource source)
{
    switch (source) {
    case AttachmentSource::files:
        return QStringLiteral("files");
    case AttachmentSource::photos:
        return QStringLiteral("photos");
    case AttachmentSource::scanner:
        return QStringLiteral("scanner");
    }
    return {};
}
