// What each import kind answers: its fields, the checks and title of a row, the keys by which a
// row finds a stored record, and the writing and numbering of records.
#pragma once

#include "csv_import/ImportFieldSpec.h"
#include "csv_import/ImportProfileInfo.h"
#include "csv_import/ImportRow.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CompanyProfile;
class EntityDescription;
class ManagedObject;
class ObjectContext;

class RowImporter
{
public:
    explicit RowImporter(ImportProfileInfo info)
        : m_info(std::move(info))
    { }
    virtual ~RowImporter() = default;

    const ImportProfileInfo& info() const { return m_info; }
    CompanyScope scope() const { return m_info.scope; }

    // In display order.
    virtual QList<ImportFieldSpec> fields() const = 0;
    // Empty when the row can be written.
    virtual QStringList validate(const ImportValues& values) const = 0;
    virtual QStringList warnings(const ImportValues& values) const = 0;
    virtual QString previewTitle(const ImportValues& values) const = 0;
    // Lower-case texts with a prefix naming the kind of key.
    virtual QStringList duplicateKeys(const ImportValues& values) const = 0;
    virtual QStringList duplicateKeys(const ManagedObject& record) const = 0;
    // Every record of the company by its keys; the first record found keeps a shared key. A
    // failed fetch counts as no records.
    virtual QHash<QString, ManagedObject*> existingItemsByKey(ObjectContext& context) const = 0;
    // Writes the row into the record, or into a new record of the company when none is given.
    virtual ManagedObject* apply(const ImportValues& values, ManagedObject* existing, ObjectContext& context) const = 0;

    // ---- Numbering of the created records, after the last row is written --------------------
    // The records' entity, the attribute of their number and the base of its counter ("customer",
    // "article").
    virtual const EntityDescription& entity() const = 0;
    virtual QString numberAttribute() const = 0;
    virtual QString numberBase() const = 0;
    virtual QString numberPrefix(const CompanyProfile& profile) const = 0;
    // Whether a created record, as written, is to be numbered; and whether every record without a
    // number is, whatever else it holds.
    virtual bool wantsNumber(const ManagedObject& record) const = 0;
    virtual bool numbersEveryNumberless() const = 0;
    virtual void setNumber(ManagedObject& record, const std::optional<QString>& number) const = 0;
    // Raises the company's counter past the numbers its records hold in the store (with what the
    // import saved so far, read without objects) and answers these numbers.
    QSet<QString> raiseCounter(const CompanyProfile& profile, ObjectContext& context) const;

    // Finds the row's errors, warnings and keys, and notes the values they belong to.
    void check(ImportRow& row) const;

    // The value of a key, trimmed; none when absent or empty.
    static std::optional<QString> value(const ImportValues& values, const QString& key);
    // The highest number among texts that are the prefix (case-sensitive) and digits only ("K-017"
    // gives 17, "K-A12" nothing); 0 when none is.
    static qint64 highestNumber(const QStringList& numbers, const QString& prefix);
    // After the counter of the base ("customer", "article") was raised past the numbers in use: the
    // next `count` numbers of the counter that none of `used` (the company's numbers) holds, counted
    // in the context and added to `used`. Looked up in one set rather than a fetch per number, so
    // that a file of 10,000 new records is numbered at once. None where no free number is found.
    static QList<std::optional<QString>> claimNumbers(
        int count, const QString& base, QSet<QString>& used, const CompanyProfile& profile, ObjectContext& context);

private:
    ImportProfileInfo m_info;
};

// Declares in an import kind's class the answers every kind gives, the pure functions above.
#define TALLWICK_ROW_IMPORTER_ANSWERS                                                                     \
    QList<ImportFieldSpec> fields() const override;                                                      \
    QStringList validate(const ImportValues& values) const override;                                     \
    QStringList warnings(const ImportValues& values) const override;                                     \
    QString previewTitle(const ImportValues& values) const override;                                     \
    QStringList duplicateKeys(const ImportValues& values) const override;                                \
    QStringList duplicateKeys(const ManagedObject& record) const override;                               \
    QHash<QString, ManagedObject*> existingItemsByKey(ObjectContext& context) const override;            \
    ManagedObject* apply(const ImportValues& values, ManagedObject* existing, ObjectContext& context)    \
        const override;                                                                                  \
    const EntityDescription& entity() const override;                                                    \
    QString numberAttribute() const override;                                                            \
    QString numberBase() const override;                                                                 \
    QString numberPrefix(const CompanyProfile& profile) const override;                                  \
    bool wantsNumber(const ManagedObject& record) const override;                                        \
    bool numbersEveryNumberless() const override;                                                        \
    void setNumber(ManagedObject& record, const std::optional<QString>& number) const override;
