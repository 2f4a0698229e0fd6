// The import of catalog items: fields and header names, checks, duplicate keys, writing and
// article numbers of new items.
#pragma once

#include "csv_import/RowImporter.h"

class CatalogImporter : public RowImporter
{
public:
    using RowImporter::RowImporter;

    QList<ImportFieldSpec> fields() const override;
    QStringList validate(const ImportValues& values) const override;
    QStringList warnings(const ImportValues& values) const override;
    // The name, and " · " with the price as money when it reads as a number.
    QString previewTitle(const ImportValues& values) const override;
    // "art:" and the article number, "name:" and the name, lower case.
    QStringList duplicateKeys(const ImportValues& values) const override;
    QStringList duplicateKeys(const ManagedObject& record) const override;
    QHash<QString, ManagedObject*> existingItemsByKey(ObjectContext& context) const override;
    // An update writes only what the row supplies, except that a free-text line drops its price data.
    ManagedObject* apply(const ImportValues& values, ManagedObject* existing, ObjectContext& context) const override;
    void insert(const QList<ManagedObject*>& created, const CompanyProfile& profile, ObjectContext& context) const override;
};
