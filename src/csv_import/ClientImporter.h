// The import of clients: fields and header names, checks, duplicate keys, writing with further
// e-mail addresses as contacts, and customer numbers of new clients.
#pragma once

#include "csv_import/RowImporter.h"

#include "numbering/vocabulary/DocumentLanguage.h"

class ClientImporter : public RowImporter
{
public:
    using RowImporter::RowImporter;

    // validate: a country no ISO code is found for is an error: it would be stored as typed and
    // break the country rules of every document written for the client.
    // previewTitle: the name and " · " with the city.
    // duplicateKeys: "num:", "mail:" (first address) and "addr:" (name|postal code|street), lower case.
    // apply: an update writes only what the row supplies; a row that names neither type nor company
    // name keeps a stored company a company, with its name.
    TALLWICK_ROW_IMPORTER_ANSWERS

    // By the type word when there is one, else by the presence of a company name.
    // A row of a company: its type column says so, or it has a company name, or its one name column
    // carries a legal form.
    static bool isCompanyRow(const ImportValues& values);
    // The company name of a company's row: its company column, else its one name column.
    static std::optional<QString> companyNameOf(const ImportValues& values);
    // Whether the company's name came from the name column (mapped to the surname).
    static bool namesCompanyInNameColumn(const ImportValues& values);
    static QString displayName(const ImportValues& values);
    // A code ("DE", "de_CH", "en-GB") or a language name in one of the document languages.
    static std::optional<DocumentLanguage> documentLanguage(const QString& text);
};
