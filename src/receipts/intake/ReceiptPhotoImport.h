// Photos picked for receipts: where the photo picker of this platform looks, how many it takes, the
// names the photos get (the prefix and the moment of the pick, numbered when several) and their
// loading one after the other into pending originals.
#pragma once

#include "receipts/ReceiptFileLoader.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ReceiptPhotoImport {

// At most this many photos in one pick for a window's inbox, and for one open editor.
inline constexpr int inboxLimit = 100;
inline constexpr int singleLimit = 1;

// The declared type of a photo: the first of its types that is an image, else JPEG.
QString contentType(const QStringList& supportedTypes);
// "<prefix> yyyy-MM-dd HH.mm.ss.<ext>", numbered " (i)" before the extension when n is not 1.
QString fileName(const QString& prefix, const QDateTime& moment, const QString& contentType, int position, int count);
// The photos at the paths, in order and one after the other, all named for the same moment with the
// prefix of "expense.file.photoPrefix". A photo that cannot be read is an `unreadable` failure under
// its generated name; one the loader refuses fails with the loader's error. Blocks; off the
// interface thread.
ReceiptFileLoader::LoadResult load(
    const QStringList& paths, const QDateTime& moment, const ReceiptFileLoader::Reading& reading);

} // namespace ReceiptPhotoImport
