// The import of catalog items: fields and header names, checks, duplicate keys, writing and
// article numbers of new items.
#pragma once

#include "csv_import/RowImporter.h"

class CatalogImporter : public RowImporter
{
public:
    using RowImporter::RowImporter;

    // previewTitle: the name, and " · " with the price as money when it reads as a number.
    // duplicateKeys: "art:" and the article number, "name:" and the name, lower case.
    // apply: an update writes only what the row supplies, except that a free-text line drops its
    // price data.
    TALLWICK_ROW_IMPORTER_ANSWERS
};
