// The archive of an issued document (`documentArchiveData`): a binary property list whose shape
// tells it from any other bytes. Readers of its parts (the payment state, the archived client)
// check the shape here first.
#pragma once

#include <QByteArray>

#include <plist/plist.h>

namespace DocumentArchive {

// Whether the tree is an archive: a dictionary with "createdAt" (date), "isBackfilled" (boolean),
// "pdf" (data) and "eInvoices" (dictionary).
bool isArchiveRoot(plist_t root);
// Whether the bytes are an archive.
bool isArchive(const QByteArray& archiveData);

} // namespace DocumentArchive
