// The shape of an issued document's archive.
#include "model/DocumentArchive.h"

#include "store/PropertyList.h"

// Recognises an archive by the kinds of its root's entries, either on a parsed tree or on bytes
// that are parsed first.
bool DocumentArchive::isArchiveRoot(plist_t root)
{
    return PropertyList::isDictionary(root) && PropertyList::date(plist_dict_get_item(root, "createdAt"))
        && PropertyList::boolean(plist_dict_get_item(root, "isBackfilled"))
        && PropertyList::isData(plist_dict_get_item(root, "pdf"))
        && PropertyList::isDictionary(plist_dict_get_item(root, "eInvoices"));
}

bool DocumentArchive::isArchive(const QByteArray& archiveData)
{
    // The node holds the parsed tree during the check; bytes that give no tree are no archive.
    const PropertyList::Node root = PropertyList::fromBinary(archiveData);
    return root && isArchiveRoot(root.get());
}
