// What a restore will do, decided before anything is written: per entity the archived records to
// insert, how many the store already has, which are left out and why, and which customer, article
// and debtor numbers change so that restored master data does not collide with the store's.
// A restore only adds: it never deletes or changes what the store holds.
#pragma once

#include "backup/BackupManifest.h"
#include "backup/BackupRecord.h"
#include "store/Result.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <optional>

class EntityDescription;
class ObjectContext;
class ObjectModel;

size_t qHash(const std::optional<QUuid>& company, size_t seed = 0);

// What the plan reads of the store: identities, numbers with their companies, the company
// profiles' number settings and the stored number sequences. Filled from the store by the restore;
// any source of the same values serves.
struct RestoreStoreState
{
    struct NumberRow
    {
        QString id;
        std::optional<QUuid> company;
        QVariant number;

        bool operator==(const NumberRow&) const = default;
    };

    // Entity name → identities (upper-case UUID text) of exactly that entity.
    QHash<QString, QSet<QString>> identities;
    // "Entity.attribute" → the rows of that number attribute.
    QHash<QString, QList<NumberRow>> numbers;
    // Company text ("main" or the upper-case UUID) → the profile's values by attribute name.
    QHash<QString, QVariantHash> profiles;
    // Sequence storage text ("customer", "co<uuid>-article", …) → last number of year 0.
    QHash<QString, qint64> lastSequenceNumbers;

    static QString numbersKey(const QString& entity, const QString& attribute) { return entity + QLatin1Char('.') + attribute; }

    // Whether a plan made from `earlier` is the plan this state makes of the same records: the same
    // identities, numbers and company settings, and the same sequences of the companies this state
    // read (those of the records still planned, a part of what the plan read).
    bool plansAs(const RestoreStoreState& earlier) const;
};

struct BackupRestorePlan
{
    struct Renumbering
    {
        QString id;
        QString name;
        QString oldNumber;
        QString newNumber;

        bool operator==(const Renumbering&) const = default;
    };

    struct EntityPlan
    {
        QString name;
        QList<BackupRecord> inserts;
        int present = 0;
        QStringList skippedNumbers;
        QList<Renumbering> renumbered;
        QList<Renumbering> renumberedDebitors;
        int skippedExpiredTrash = 0;
    };

    BackupManifest manifest;
    QList<EntityPlan> entities;
    bool keepsExistingProfile = false;
    // The store as the plan read it: while the store reads the same, the plan holds.
    RestoreStoreState store;

    qsizetype totalInserts() const;
    const EntityPlan* entity(const QString& name) const;
    // Whether an archive of a version without companies puts its data into the main company of an
    // installation that has several.
    bool putsOlderDataIntoMainCompany(bool hasSeveralCompanies) const;
    // How many restored recurring templates the scheduler will generate from at once: active ones
    // whose next generation falls before the end of `now`'s day plus their lead days.
    int dueRecurringInvoiceCount(const QDateTime& now) const;
    static bool isDueRecurringTemplate(const BackupRecord& record, const QDateTime& now);
};

namespace BackupRestorer {

struct MasterDataNumber
{
    QString attribute;
    QString sequenceBase;
    QString prefixAttribute;
};

const QHash<QString, QString>& documentNumberAttributes();
const QHash<QString, MasterDataNumber>& masterDataNumbers();
inline constexpr char debitorNumberAttribute[] = "datevDebitorNumber";
// New master-data numbers give up after this many taken candidates in a row.
inline constexpr int candidateMissLimit = 10000;

// Whether planning reads the attribute of the entity's records: numbers, company, trash date and
// the settings of companies and recurring templates. A plan made from records with only these
// (BackupArchive::readRecords with this filter) is the plan of the whole records but for the names
// of renumbered records, which BackupRestorer::nameRenumbered reads afterwards; the restore reads
// the other values from the archive.
bool isPlanningAttribute(const EntityDescription& entity, const QString& attribute);
// Whether the attribute goes into the name a renumbered record is shown with (displayName). The
// names are most of what a client holds for planning, and only the few renumbered ones need them.
bool isNamingAttribute(const EntityDescription& entity, const QString& attribute);
// isPlanningAttribute by entity and attribute name, for BackupArchive::readRecords: asked for every
// value of every record, it answers each name of an entity once and remembers; on one thread.
std::function<bool(const QString& entity, const QString& attribute)> planningValues(const ObjectModel& model);

// Makes the id text of every linked record and every link to it one shared text: most records
// link to the same few (lines to their document, documents to their client), and the plan holds
// them all.
void shareIdentityTexts(QHash<QString, QList<BackupRecord>>& records, const ObjectModel& model);

// newerVersion when the archive names an entity, attribute or relationship the model lacks.
Status checkCompatibility(const BackupManifest& manifest, const ObjectModel& model);

// The plan; fails only when no free master-data number is left (the numbering's exhausted error).
Result<BackupRestorePlan> makePlan(const QDateTime& now, const RestoreStoreState& store, const ObjectModel& model,
    const QHash<QString, QList<BackupRecord>>& records, const BackupManifest& manifest);

// Reads what the plan needs of the store through `context`, for the entities `records` holds.
Result<RestoreStoreState> readStoreState(ObjectContext& context, const ObjectModel& model,
    const QHash<QString, QList<BackupRecord>>& records);

// ---- Pieces -----------------------------------------------------------------------------------
// "main" or the company's UUID text, "#", the number.
QString numberKey(const std::optional<QUuid>& company, const QString& number);
QString companyText(const std::optional<QUuid>& company);
std::optional<QUuid> recordCompany(const BackupRecord& record);
// The sequence the company's new numbers of `base` continue, in its storage form.
QString sequenceText(const std::optional<QUuid>& company, const QString& base);
QString displayName(const QString& entity, const BackupRecord& record);
std::optional<QString> trimmedText(const QString& attribute, const BackupRecord& record);
// Ascending, digit runs as numbers, optionally without regard to case; no locale.
bool numericLess(const QString& a, const QString& b, bool caseInsensitive);

} // namespace BackupRestorer
