// What a restore plan reads of the store: identities, numbers, company settings and sequences, all
// as dictionary rows so that no object is loaded.
#include "backup/BackupRestorePlan.h"

#include "backup/BackupCoding.h"
#include "numbering/DocumentNumbering.h"
#include "store/EntityDescription.h"
#include "store/FetchRequest.h"
#include "store/ObjectContext.h"

namespace {

// Takes a snapshot of the store for the entities that occur in the records, and tells whether two
// snapshots lead to the same plan. readStoreState() first walks the record groups, collecting ids
// and numbers from the store and, from the records themselves, the companies that need master data
// numbers; those companies decide which sequences are looked up at the end. rows() makes the
// dictionary fetches, while idText() and companyOf() accept an id held as a QUuid or as text and
// turn a null one into no value.
std::optional<QString> idText(const QVariant& value)
{
    const QUuid id = value.typeId() == QMetaType::QUuid ? value.toUuid() : QUuid::fromString(value.toString());
    if (id.isNull())
        return std::nullopt;
    return BackupCoding::uuidText(id);
}

// Properties the entity does not have are left out of the request, so a caller may ask for
// companyID everywhere and gets an invalid QVariant from row.value() where it is missing.
Result<QList<QVariantMap>> rows(ObjectContext& context, const EntityDescription& entity, const QStringList& properties)
{
    FetchRequest request(entity);
    request.storeOnly();
    request.propertiesToFetch = { FetchExpression::property(QStringLiteral("id")) };
    for (const QString& property : properties)
        if (entity.property(property))
            request.propertiesToFetch.append(FetchExpression::property(property));
    return context.fetchDictionaries(request);
}

std::optional<QUuid> companyOf(const QVariantMap& row)
{
    const QVariant value = row.value(QStringLiteral("companyID"));
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QUuid id = value.typeId() == QMetaType::QUuid ? value.toUuid() : QUuid::fromString(value.toString());
    return id.isNull() ? std::nullopt : std::optional<QUuid>(id);
}

} // namespace

// For sequences the comparison is one-sided: each one here must be in the earlier state with the
// same last number, while one that only the earlier state holds is ignored. A last number of 8
// here against 7 there gives false.
bool RestoreStoreState::plansAs(const RestoreStoreState& earlier) const
{
    if (identities != earlier.identities || numbers != earlier.numbers || profiles != earlier.profiles)
        return false;
    for (auto it = lastSequenceNumbers.cbegin(); it != lastSequenceNumbers.cend(); ++it) {
        const auto before = earlier.lastSequenceNumbers.constFind(it.key());
        if (before == earlier.lastSequenceNumbers.cend() || *before != *it)
            return false;
    }
    return true;
}

namespace BackupRestorer {

Result<RestoreStoreState> readStoreState(ObjectContext& context, const ObjectModel& model,
    const QHash<QString, QList<BackupRecord>>& records)
{
    RestoreStoreState state;
    // Filled from the records to restore, not from the store's rows. The empty optional is a
    // member like any other, so records without a company get their sequences read too.
    QSet<std::optional<QUuid>> numberedCompanies;
    for (auto list = records.cbegin(); list != records.cend(); ++list) {
        const EntityDescription* entity = model.entity(list.key());
        if (!entity || !entity->property(u"id"))
            continue;
        QStringList numberAttributes;
        if (documentNumberAttributes().contains(entity->name()))
            numberAttributes.append(documentNumberAttributes().value(entity->name()));
        if (masterDataNumbers().contains(entity->name())) {
            numberAttributes.append(masterDataNumbers().value(entity->name()).attribute);
            for (const BackupRecord& record : *list)
                numberedCompanies.insert(recordCompany(record));
        }
        if (entity->name() == QLatin1String("Client"))
            numberAttributes.append(QString::fromLatin1(debitorNumberAttribute));
        Result<QList<QVariantMap>> fetched = rows(context, *entity, numberAttributes + QStringList { QStringLiteral("companyID") });
        if (!fetched)
            return fetched.error();
        // The subscript creates the set even when the entity has no rows, so an entity that was
        // read differs from one that was not.
        QSet<QString>& identities = state.identities[entity->name()];
        for (const QVariantMap& row : *fetched) {
            const std::optional<QString> id = idText(row.value(QStringLiteral("id")));
            if (!id)
                continue;
            identities.insert(*id);
            for (const QString& attribute : numberAttributes)
                state.numbers[RestoreStoreState::numbersKey(entity->name(), attribute)].append(
                    { *id, companyOf(row), row.value(attribute) });
        }
    }

    // The number settings of the main company and of every additional company.
    const QStringList settings { QStringLiteral("customerNumberPrefix"), QStringLiteral("articleNumberPrefix"),
        QStringLiteral("datevSachkontenLength"), QStringLiteral("datevSammeldebitorAccount") };
    for (const char* name : { "CompanyProfile", "AdditionalCompany" }) {
        const EntityDescription* entity = model.entity(QString::fromLatin1(name));
        if (!entity)
            continue;
        Result<QList<QVariantMap>> fetched = rows(context, *entity, settings);
        if (!fetched)
            return fetched.error();
        const bool isMain = entity->name() == QLatin1String("CompanyProfile");
        for (const QVariantMap& row : *fetched) {
            const std::optional<QString> id = idText(row.value(QStringLiteral("id")));
            const QString key = isMain ? QStringLiteral("main") : id.value_or(QString());
            // The first row wins. All CompanyProfile rows share the key "main", so a second one is
            // ignored even under another id; an additional company without a usable id is left
            // out.
            if (key.isEmpty() || state.profiles.contains(key))
                continue;
            QVariantHash values;
            for (const QString& setting : settings)
                if (row.contains(setting) && !row.value(setting).isNull())
                    values.insert(setting, row.value(setting));
            state.profiles.insert(key, values);
        }
    }

    DocumentNumbering numbering(context);
    for (const std::optional<QUuid>& company : std::as_const(numberedCompanies)) {
        // Each company is paired with every kind of master data number, whether or not its records
        // use that kind: two companies and three kinds give six lookups.
        for (const MasterDataNumber& number : masterDataNumbers()) {
            const QString sequence = sequenceText(company, number.sequenceBase);
            Result<qint32> last = numbering.lastNumber(sequence, 0);
            if (!last)
                return last.error();
            state.lastSequenceNumbers.insert(sequence, *last);
        }
    }
    return state;
}

} // namespace BackupRestorer
