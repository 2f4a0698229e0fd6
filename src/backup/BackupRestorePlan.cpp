// The restore plan and the new numbers of colliding master data.
#include "backup/BackupRestorePlan.h"

#include "backup/BackupCoding.h"
#include "backup/BackupError.h"
#include "datev/DatevDebtorNumbers.h"
#include "model/RecurringTemplateOrder.h"
#include "numbering/DocumentNumbering.h"
#include "store/EntityDescription.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <memory>

// Companies as hash keys; none is the main company.
size_t qHash(const std::optional<QUuid>& company, size_t seed)
{
    // QHash finds this overload by argument-dependent lookup through QUuid's global namespace, so
    // it cannot move into the unnamed namespace below. Should a company hash to the same value as
    // none, the equality of the optionals still tells them apart.
    return company ? qHash(*company, seed) : qHash(0, seed);
}

namespace {

// Seconds since 2001-01-01 UTC, the archive's date form.
const QDateTime& referenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference;
}

// Accepts whole and fractional seconds alike. A missing value, another kind, or a real that is NaN
// or infinite gives none, which makePlan takes as "not expired" rather than rounding it to an
// integer.
std::optional<double> secondsValue(const BackupRecord& record, const QString& attribute)
{
    const auto found = record.attributes.constFind(attribute);
    if (found == record.attributes.cend())
        return std::nullopt;
    if (found->kind == BackupValue::Kind::integer)
        return double(found->integer);
    if (found->kind == BackupValue::Kind::real && std::isfinite(found->real))
        return found->real;
    return std::nullopt;
}

// A missing attribute and one of another kind look the same to the caller. An empty text is
// returned as it is; callers that need content test for that themselves.
std::optional<QString> stringValue(const BackupRecord& record, const QString& attribute)
{
    const auto found = record.attributes.constFind(attribute);
    if (found == record.attributes.cend() || found->kind != BackupValue::Kind::string)
        return std::nullopt;
    return found->text;
}

// Master data numbers that differ only in case or outer blanks count as the same number: " k-007 "
// and "K-007" both become "K-007".
QString masterNormalised(const QString& text)
{
    return text.trimmed().toUpper();
}

// The store's numbers of one attribute: number key → identities.
using NumberIndex = QHash<QString, QSet<QString>>;

// Builds the lookup that takenByOther and numbersInUse work on. Each key holds a set because
// several stored records may share a number. The lookup only works when the caller normalises the
// archived number just as `normalise` does here: with masterNormalised, a main company row "k-007"
// is filed under "main#K-007".
NumberIndex indexNumbers(const RestoreStoreState& store, const QString& entity, const QString& attribute,
    const std::function<QString(const QString&)>& normalise)
{
    NumberIndex index;
    for (const RestoreStoreState::NumberRow& row : store.numbers.value(RestoreStoreState::numbersKey(entity, attribute))) {
        if (row.number.typeId() != QMetaType::QString)
            continue;
        const QString number = normalise(row.number.toString());
        if (!number.isEmpty())
            index[BackupRestorer::numberKey(row.company, number)].insert(row.id);
    }
    return index;
}

// A number held only by the record's own identity is no collision.
bool takenByOther(const NumberIndex& index, const QString& key, const QString& ownID)
{
    const auto found = index.constFind(key);
    if (found == index.cend())
        return false;
    return std::any_of(found->cbegin(), found->cend(), [&](const QString& id) { return id != ownID; });
}

// Gives the numbers in their normalised form, as the keys hold them: "main#K-007" yields "K-007".
// Only the leading prefix is cut off, so a '#' within the number itself survives.
QStringList numbersInUse(const NumberIndex& index, const std::optional<QUuid>& company)
{
    const QString prefix = BackupRestorer::companyText(company) + QLatin1Char('#');
    QStringList numbers;
    for (auto it = index.cbegin(); it != index.cend(); ++it)
        if (it.key().startsWith(prefix))
            numbers.append(it.key().mid(prefix.size()));
    return numbers;
}

// The archived record that describes a company: the first main profile, or the additional company.
const BackupRecord* archivedCompanyRecord(const std::optional<QUuid>& company,
    const QHash<QString, QList<BackupRecord>>& records)
{
    if (!company) {
        // This list is a copy that ends with the function, so the pointer returned is taken from
        // `records` itself and stays valid as long as that hash is unchanged.
        const QList<BackupRecord>& profiles = records.value(QStringLiteral("CompanyProfile"));
        return profiles.isEmpty() ? nullptr : &records.find(QStringLiteral("CompanyProfile"))->front();
    }
    const auto list = records.constFind(QStringLiteral("AdditionalCompany"));
    if (list == records.cend())
        return nullptr;
    // The identities are compared without regard to case, so a UUID written in the other letter
    // case still finds its company.
    const QString id = BackupCoding::uuidText(*company);
    for (const BackupRecord& record : *list)
        if (record.id.compare(id, Qt::CaseInsensitive) == 0)
            return &record;
    return nullptr;
}

QString numberPrefix(const QString& prefixAttribute, const std::optional<QUuid>& company, const RestoreStoreState& store,
    const QHash<QString, QList<BackupRecord>>& records)
{
    // The store's profile wins, so that restored clients of a company get the prefix it uses now.
    const auto profile = store.profiles.constFind(BackupRestorer::companyText(company));
    // A stored profile decides even when it has no prefix: the result is then empty, and the
    // archive is not asked.
    if (profile != store.profiles.cend()) {
        const QVariant value = profile->value(prefixAttribute);
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    }
    if (const BackupRecord* archived = archivedCompanyRecord(company, records))
        return stringValue(*archived, prefixAttribute).value_or(QString());
    return {};
}

// The account length and the collective account that DatevDebtorNumbers::next needs. As in
// numberPrefix, a stored profile settles both values and the archived company record is read only
// when there is none; with neither, the length is 4 and there is no collective account.
std::pair<int, std::optional<QString>> debitorSettings(const std::optional<QUuid>& company, const RestoreStoreState& store,
    const QHash<QString, QList<BackupRecord>>& records)
{
    // Lengths outside 4 to 8 are replaced, not clamped: 6 stays 6, while 9 becomes 4, as does a
    // missing value.
    auto length = [](std::optional<qint64> value) { return value && *value >= 4 && *value <= 8 ? int(*value) : 4; };
    const QString lengthAttribute = QStringLiteral("datevSachkontenLength");
    const QString collectiveAttribute = QStringLiteral("datevSammeldebitorAccount");
    const auto profile = store.profiles.constFind(BackupRestorer::companyText(company));
    if (profile != store.profiles.cend()) {
        const QVariant lengthValue = profile->value(lengthAttribute);
        const QVariant collective = profile->value(collectiveAttribute);
        return { length(lengthValue.isValid() && !lengthValue.isNull() ? std::optional<qint64>(lengthValue.toLongLong()) : std::nullopt),
            collective.typeId() == QMetaType::QString ? std::optional<QString>(collective.toString()) : std::nullopt };
    }
    const BackupRecord* archived = archivedCompanyRecord(company, records);
    if (!archived)
        return { 4, std::nullopt };
    const auto lengthValue = archived->attributes.constFind(lengthAttribute);
    return { length(lengthValue != archived->attributes.cend() && lengthValue->kind == BackupValue::Kind::integer
                 ? std::optional<qint64>(lengthValue->integer)
                 : std::nullopt),
        stringValue(*archived, collectiveAttribute) };
}

// Positions ordered by their old numbers; equal numbers keep their order.
QList<int> orderedByOldNumber(const QList<int>& positions, const QHash<int, QString>& oldNumbers, bool caseInsensitive)
{
    QList<int> ordered = positions;
    // The numeric order puts "K-2" before "K-10", so the new numbers follow the sequence in which
    // the old ones were counted.
    std::stable_sort(ordered.begin(), ordered.end(), [&](int a, int b) {
        return BackupRestorer::numericLess(oldNumbers.value(a), oldNumbers.value(b), caseInsensitive);
    });
    return ordered;
}

// Gives each record of `group` a new number above `last`. `used` starts with the store's
// normalised numbers and is a copy, so additions stay local. All new numbers are found before any
// record is changed; when the search fails, the inserts are still as they were.
Status renumberMasterData(BackupRestorePlan::EntityPlan& plan, const QList<int>& group, const std::optional<QUuid>& company,
    const BackupRestorer::MasterDataNumber& number, const QString& prefix, QSet<QString> used, qint64 last)
{
    const QSet<int> inGroup(group.cbegin(), group.cend());
    // Records of the same company that keep their number block it as well. Those in the group are
    // left out, because they are about to give theirs up.
    for (int position = 0; position < plan.inserts.size(); ++position) {
        const BackupRecord& record = plan.inserts[position];
        if (inGroup.contains(position) || BackupRestorer::recordCompany(record) != company)
            continue;
        if (const std::optional<QString> value = stringValue(record, number.attribute); value && !masterNormalised(*value).isEmpty())
            used.insert(masterNormalised(*value));
    }
    QHash<int, QString> oldNumbers;
    for (int position : group)
        oldNumbers.insert(position, BackupRestorer::trimmedText(number.attribute, plan.inserts[position]).value_or(QString()));
    const QList<int> ordered = orderedByOldNumber(group, oldNumbers, true);

    QStringList fresh;
    int misses = 0;
    // Counts on from the last number of the sequence: with prefix "K-" and last = 7 the first
    // candidate is "K-008". Three digits are a minimum, so 1234 gives "K-1234". The prefix is
    // joined on after the formatting, so a '%' in it is not read as a place marker.
    for (qint64 n = last + 1; fresh.size() < ordered.size(); ++n) {
        const QString candidate = prefix + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        if (used.contains(masterNormalised(candidate))) {
            // Counts taken candidates in a row, not in total: a free number sets it back to 0, so
            // only one long unbroken block of used numbers ends the search.
            if (++misses >= BackupRestorer::candidateMissLimit)
                return DocumentNumbering::error(DocumentNumbering::NumberingError::exhausted);
            continue;
        }
        misses = 0;
        // No need to add it to `used`: `n` only rises, so no later candidate can equal this one.
        fresh.append(candidate);
    }
    // Both lists have the same length, and the record with the lowest old number gets the lowest
    // new one. The old number in the report comes from `oldNumbers`, which was filled before the
    // attribute is overwritten here.
    for (int k = 0; k < ordered.size(); ++k) {
        BackupRecord& record = plan.inserts[ordered[k]];
        plan.renumbered.append({ record.id, BackupRestorer::displayName(plan.name, record), oldNumbers.value(ordered[k]), fresh[k] });
        record.attributes.insert(number.attribute, BackupValue::ofString(fresh[k]));
    }
    return {};
}

// The counterpart of renumberMasterData for debtor numbers. The numbers come from
// DatevDebtorNumbers::next instead of a sequence, and they are compared trimmed but with their
// case kept. Running out does not fail the plan; it costs only the clients concerned their number.
void renumberDebitors(BackupRestorePlan::EntityPlan& plan, const QList<int>& group, const std::optional<QUuid>& company,
    QStringList used, int accountLength, const std::optional<QString>& collectiveAccount)
{
    const QString attribute = QString::fromLatin1(BackupRestorer::debitorNumberAttribute);
    const QSet<int> inGroup(group.cbegin(), group.cend());
    // The debtor numbers that other planned clients of this company keep are not in the store yet,
    // so they have to be added to `used` here.
    for (int position = 0; position < plan.inserts.size(); ++position) {
        const BackupRecord& record = plan.inserts[position];
        if (inGroup.contains(position) || BackupRestorer::recordCompany(record) != company)
            continue;
        if (const std::optional<QString> value = BackupRestorer::trimmedText(attribute, record))
            used.append(*value);
    }
    QHash<int, QString> oldNumbers;
    for (int position : group)
        oldNumbers.insert(position, BackupRestorer::trimmedText(attribute, plan.inserts[position]).value_or(QString()));
    for (int position : orderedByOldNumber(group, oldNumbers, false)) {
        BackupRecord& record = plan.inserts[position];
        const std::optional<QString> next = DatevDebtorNumbers::next(used, accountLength, collectiveAccount);
        if (next) {
            // Must happen before the next round, or `next` would be asked with the same list again
            // and could offer the same number twice.
            used.append(*next);
            record.attributes.insert(attribute, BackupValue::ofString(*next));
        } else {
            // The debtor range is used up: the client comes back without a debtor number.
            record.attributes.remove(attribute);
        }
        // An empty new number in the report means that the client comes back without one.
        plan.renumberedDebitors.append({ record.id, BackupRestorer::displayName(plan.name, record), oldNumbers.value(position),
            next.value_or(QString()) });
    }
}

// Groups insert positions by company, keeping their order within each group. `order` lists the
// companies as they first appear, because the iteration order of a QHash is unspecified; walking
// `order` keeps the numbering and the report in archive order. Positions 0, 2 and 5 of companies
// A, main and A give A: {0, 5}, main: {2} and the order A, main.
QHash<std::optional<QUuid>, QList<int>> byCompany(const QList<int>& positions, const QList<BackupRecord>& inserts,
    QList<std::optional<QUuid>>& order)
{
    QHash<std::optional<QUuid>, QList<int>> groups;
    for (int position : positions) {
        const std::optional<QUuid> company = BackupRestorer::recordCompany(inserts[position]);
        if (!groups.contains(company))
            order.append(company);
        groups[company].append(position);
    }
    return groups;
}

} // namespace

// Counts what will be inserted; records already present or skipped are not part of it.
qsizetype BackupRestorePlan::totalInserts() const
{
    qsizetype total = 0;
    for (const EntityPlan& plan : entities)
        total += plan.inserts.size();
    return total;
}

// Null when the archive brought no record list for this entity. A plan that is found may still
// have no inserts. The pointer leads into `entities` and is valid only while that list is
// unchanged.
const BackupRestorePlan::EntityPlan* BackupRestorePlan::entity(const QString& name) const
{
    for (const EntityPlan& plan : entities)
        if (plan.name == name)
            return &plan;
    return nullptr;
}

// Looks only at templates that will be inserted, not at those already in the store.
int BackupRestorePlan::dueRecurringInvoiceCount(const QDateTime& now) const
{
    const EntityPlan* templates = entity(QStringLiteral("RecurringInvoice"));
    if (!templates)
        return 0;
    return int(std::count_if(templates->inserts.cbegin(), templates->inserts.cend(),
        [&](const BackupRecord& record) { return isDueRecurringTemplate(record, now); }));
}

// A template is due when one of the two active flags is set and its next date lies before the end
// of today plus the lead time. The attributes read here must also be in the `recurring` set of
// isPlanningAttribute, since records filtered by planningValues hold no others and a template
// would then silently not count.
bool BackupRestorePlan::isDueRecurringTemplate(const BackupRecord& record, const QDateTime& now)
{
    // Only a real boolean counts; an integer 1 is not taken as true.
    auto isTrue = [&](const char* name) {
        const auto found = record.attributes.constFind(QString::fromLatin1(name));
        return found != record.attributes.cend() && found->kind == BackupValue::Kind::boolean && found->boolean;
    };
    auto text = [&](const char* name) {
        const BackupValue found = record.attributes.value(QString::fromLatin1(name));
        return found.kind == BackupValue::Kind::string ? found.text : QString();
    };
    if (!isTrue("isActive") && !isTrue("activeInCompany"))
        return false;
    const auto next = record.attributes.constFind(QStringLiteral("nextGenerationDate"));
    if (next == record.attributes.cend())
        return false;
    double seconds = 0;
    if (next->kind == BackupValue::Kind::integer)
        seconds = double(next->integer);
    else if (next->kind == BackupValue::Kind::real)
        seconds = next->real;
    else
        return false;
    // A missing or non-integer lead counts as 0. The clamp works on the 64-bit value, before the
    // conversion to int, so a huge number becomes 366 instead of wrapping.
    const auto lead = record.attributes.constFind(QStringLiteral("leadDays"));
    const int leadDays = lead != record.attributes.cend() && lead->kind == BackupValue::Kind::integer
        ? int(std::clamp<qint64>(lead->integer, 0, 366)) : 0;
    const int effectiveLead = RecurringTemplateOrder::effectiveLeadDays(leadDays, text("servicePeriodModeRaw"), text("intervalRaw"));
    // The limit is local midnight after the last day that counts, hence the extra day. On 10 March
    // with an effective lead of 3 it is 14 March 00:00, so a date late on 13 March is due and one
    // at exactly that midnight is not.
    const QDateTime limit(now.toLocalTime().date().addDays(1 + effectiveLead), QTime(0, 0));
    return Date(seconds) < Date::fromDateTime(limit);
}

// Tells whether records without a company would join the main company although there are several.
// An archive whose invoices carry "companyID" knows companies and is ruled out first. Otherwise
// one planned insert in any of the entities below is enough.
bool BackupRestorePlan::putsOlderDataIntoMainCompany(bool hasSeveralCompanies) const
{
    if (!hasSeveralCompanies)
        return false;
    const BackupManifest::EntityInfo* invoices = manifest.entityInfo(QStringLiteral("Invoice"));
    if (invoices && invoices->attributes.contains(QStringLiteral("companyID")))
        return false;
    for (const char* name : { "Invoice", "Quote", "Client", "CatalogItem", "Expense", "Supplier", "RecurringInvoice" })
        if (const EntityPlan* plan = entity(QString::fromLatin1(name)); plan && !plan->inserts.isEmpty())
            return true;
    return false;
}

namespace BackupRestorer {

// The number attribute of each kind of document. A document whose number is taken by another one
// is left out by makePlan and reported; it is never given a new number.
const QHash<QString, QString>& documentNumberAttributes()
{
    static const QHash<QString, QString> table {
        { QStringLiteral("Invoice"), QStringLiteral("invoiceNumber") },
        { QStringLiteral("Quote"), QStringLiteral("quoteNumber") },
        { QStringLiteral("Expense"), QStringLiteral("internalNumber") },
    };
    return table;
}

// Entities whose colliding records are kept and renumbered, with the number attribute, the name of
// its sequence and the company attribute that holds its prefix.
const QHash<QString, MasterDataNumber>& masterDataNumbers()
{
    static const QHash<QString, MasterDataNumber> table {
        { QStringLiteral("Client"), { QStringLiteral("customerNumber"), QStringLiteral("customer"), QStringLiteral("customerNumberPrefix") } },
        { QStringLiteral("CatalogItem"), { QStringLiteral("articleNumber"), QStringLiteral("article"), QStringLiteral("articleNumberPrefix") } },
    };
    return table;
}

// Names the attributes that making a plan reads. When makePlan or one of its helpers comes to read
// another attribute, it has to be added here, or it will be missing from records that were read
// with this filter.
bool isPlanningAttribute(const EntityDescription& entity, const QString& attribute)
{
    static const QSet<QString> everywhere { QStringLiteral("companyID"), QStringLiteral("trashedAt"),
        QString::fromLatin1(debitorNumberAttribute) };
    // The settings that numberPrefix and debitorSettings take from an archived company when the
    // store has no profile for it.
    static const QSet<QString> companySettings { QStringLiteral("customerNumberPrefix"), QStringLiteral("articleNumberPrefix"),
        QStringLiteral("datevSachkontenLength"), QStringLiteral("datevSammeldebitorAccount") };
    static const QSet<QString> recurring { QStringLiteral("isActive"), QStringLiteral("activeInCompany"),
        QStringLiteral("nextGenerationDate"), QStringLiteral("leadDays"), QStringLiteral("servicePeriodModeRaw"),
        QStringLiteral("intervalRaw") };
    const QString name = entity.name();
    if (everywhere.contains(attribute) || documentNumberAttributes().value(name) == attribute)
        return true;
    if (masterDataNumbers().value(name).attribute == attribute)
        return true;
    if (name == QLatin1String("CompanyProfile") || name == QLatin1String("AdditionalCompany"))
        return companySettings.contains(attribute);
    return name == QLatin1String("RecurringInvoice") && recurring.contains(attribute);
}

// The attributes that displayName reads. They matter only for entities whose records can be
// renumbered, because the name appears beside the old and new number; other entities answer false
// for all of them.
bool isNamingAttribute(const EntityDescription& entity, const QString& attribute)
{
    static const QSet<QString> naming { QStringLiteral("name"), QStringLiteral("companyName"), QStringLiteral("isCompany"),
        QStringLiteral("academicTitle"), QStringLiteral("firstName"), QStringLiteral("lastName") };
    const bool numbered = masterDataNumbers().contains(entity.name()) || entity.property(QString::fromLatin1(debitorNumberAttribute));
    return numbered && naming.contains(attribute);
}

// Returns a filter that remembers its answers, as it is asked for every attribute of every record.
// It refers to `model`, which must outlive it. Copies of the function share one table through the
// shared pointer, and nothing guards that table, so they must not be called from several threads
// at once.
std::function<bool(const QString& entity, const QString& attribute)> planningValues(const ObjectModel& model)
{
    struct Answers
    {
        QString entity;
        const EntityDescription* description = nullptr;
        QHash<QString, bool> byName;
    };
    // The records of one entity come one after the other: the answers of the last entity suffice.
    auto answers = std::make_shared<Answers>();
    return [&model, answers](const QString& entity, const QString& attribute) {
        if (entity != answers->entity || !answers->description) {
            answers->entity = entity;
            answers->description = model.entity(entity);
            answers->byName.clear();
        }
        // An entity outside the model keeps nothing. As its description stays null, the model is
        // asked again on each call.
        if (!answers->description)
            return false;
        const auto known = answers->byName.constFind(attribute);
        if (known != answers->byName.cend())
            return *known;
        const bool planning = isPlanningAttribute(*answers->description, attribute);
        // Names outside the model are few in a genuine file; a hostile one cannot grow the table without bound.
        if (answers->byName.size() < 4096)
            answers->byName.insert(attribute, planning);
        return planning;
    };
}

void shareIdentityTexts(QHash<QString, QList<BackupRecord>>& records, const ObjectModel& model)
{
    // Only the targets of links are looked up: they are few beside the records, and the table of
    // them is made while every record is held. Only records of entities that links point to can be
    // targets.
    QSet<QString> targets;
    QSet<QString> linkedEntities;
    for (auto list = records.begin(); list != records.end(); ++list) {
        if (const EntityDescription* entity = model.entity(list.key()))
            for (const PropertyDescription* relationship : BackupCoding::storedRelationships(*entity))
                if (relationship->destination)
                    linkedEntities.insert(relationship->destination->name());
        // QSet::insert returns the element already there when the text is known, so the assignment
        // makes equal targets share one QString buffer. A hundred lines of one invoice then hold
        // its identity once. The texts themselves do not change.
        for (BackupRecord& record : *list)
            for (QString& target : record.relationships)
                target = *targets.insert(target);
    }
    // A second pass, because a record can be the target of an entity visited after its own;
    // `targets` is complete only now.
    for (auto list = records.begin(); list != records.end(); ++list) {
        if (!linkedEntities.contains(list.key()))
            continue;
        for (BackupRecord& record : *list)
            if (const auto shared = targets.constFind(record.id); shared != targets.cend())
                record.id = *shared;
    }
}

// Every entity, attribute and relationship the manifest lists must exist in the model; the first
// unknown name ends the check with the archive's app version. The reverse is not required, so an
// archive that lacks newer attributes passes. This check matters because makePlan walks the
// model's entities only and would pass over the records of an unknown one without notice.
Status checkCompatibility(const BackupManifest& manifest, const ObjectModel& model)
{
    for (const BackupManifest::EntityInfo& info : manifest.entities) {
        const EntityDescription* entity = model.entity(info.name);
        if (!entity)
            return BackupError::newerVersion(manifest.appVersion);
        QSet<QString> attributes;
        for (const PropertyDescription* attribute : BackupCoding::storedAttributes(*entity))
            attributes.insert(attribute->name);
        QSet<QString> relationships;
        for (const PropertyDescription* relationship : BackupCoding::storedRelationships(*entity))
            relationships.insert(relationship->name);
        for (const QString& name : info.attributes)
            if (!attributes.contains(name))
                return BackupError::newerVersion(manifest.appVersion);
        for (const QString& name : info.relationships)
            if (!relationships.contains(name))
                return BackupError::newerVersion(manifest.appVersion);
    }
    return {};
}

// Decides for each archived record whether it is inserted, and changes only the plan. Each entity
// goes through two steps: its records are sorted into inserts, skipped and present ones while
// number collisions are marked, then the marked ones are renumbered. Records lists, store state
// and manifest are read only. The one error is a master data sequence that offers no free number.
Result<BackupRestorePlan> makePlan(const QDateTime& now, const RestoreStoreState& store, const ObjectModel& model,
    const QHash<QString, QList<BackupRecord>>& records, const BackupManifest& manifest)
{
    BackupRestorePlan plan;
    plan.manifest = manifest;
    plan.store = store;
    const QDateTime cutOff = now.toLocalTime().addDays(-30);
    // The planned identities of the entities that own others' records (lines their document): an
    // owned record is planned only with its owner. The identities of other entities are not kept.
    QHash<QString, QSet<QString>> insertedByEntity;
    QSet<QString> owningEntities;
    for (const EntityDescription* entity : model.entities())
        if (const PropertyDescription* owner = BackupCoding::owningRelationship(*entity); owner && owner->destination)
            owningEntities.insert(owner->destination->name());

    // An owning entity has to come before those it owns: its planned identities are noted only at
    // the end of its round, and an owned record that finds none is dropped.
    for (const EntityDescription* entity : BackupCoding::orderedEntities(model)) {
        const QString name = entity->name();
        const auto list = records.constFind(name);
        if (name.isEmpty() || list == records.cend())
            continue;
        BackupRestorePlan::EntityPlan entityPlan;
        entityPlan.name = name;
        // The plan is held through the restore: its lists take no room they do not use.
        entityPlan.inserts.reserve(list->size());
        const QSet<QString> existing = store.identities.value(name);

        const QString documentAttribute = documentNumberAttributes().value(name);
        // Document numbers are compared exactly as written, unlike master data and debtor numbers.
        // Entities without such a number get an empty index, in which nothing collides.
        const NumberIndex documentNumbers = documentAttribute.isEmpty()
            ? NumberIndex()
            : indexNumbers(store, name, documentAttribute, [](const QString& text) { return text; });
        const std::optional<MasterDataNumber> master = masterDataNumbers().contains(name)
            ? std::optional<MasterDataNumber>(masterDataNumbers().value(name))
            : std::nullopt;
        const NumberIndex masterNumbers = master ? indexNumbers(store, name, master->attribute, &masterNormalised) : NumberIndex();
        const QString debitorAttribute = QString::fromLatin1(debitorNumberAttribute);
        const NumberIndex debitorNumbers = name == QLatin1String("Client")
            ? indexNumbers(store, name, debitorAttribute, [](const QString& text) { return text.trimmed(); })
            : NumberIndex();
        const PropertyDescription* trashDate = entity->property(u"trashedAt");
        const bool hasTrashDate = trashDate && trashDate->isAttribute() && trashDate->type == AttributeType::Date;
        const bool isProfile = name == QLatin1String("CompanyProfile");
        const PropertyDescription* owner = BackupCoding::owningRelationship(*entity);

        // Holds only owners that this plan inserts, not those already in the store.
        const QSet<QString> ownersPlanned = owner && owner->destination ? insertedByEntity.value(owner->destination->name()) : QSet<QString>();
        // The backup writes each file in the order of the identities: while they ascend none
        // repeats, and only from where the file leaves that order is each checked against those
        // before it.
        QSet<QString> seen;
        const QString* previous = nullptr;
        QList<int> masterMarked;
        QList<int> debitorMarked;
        for (const BackupRecord& record : *list) {
            // Equal neighbours also fail the test. For A, C, B the set is filled with A and C on
            // reaching B, which is then new and kept; for A, C, C the second C is found in the set
            // and skipped. The first copy of an identity wins.
            if (previous && seen.isEmpty() && !(*previous < record.id))
                for (const BackupRecord* earlier = list->constData(); earlier != &record; ++earlier)
                    seen.insert(earlier->id);
            if (!seen.isEmpty()) {
                if (seen.contains(record.id))
                    continue;
                seen.insert(record.id);
            }
            previous = &record.id;
            // Comes before all other rules: a record that the store already has is left untouched,
            // whatever the archive says.
            if (existing.contains(record.id)) {
                ++entityPlan.present;
                continue;
            }
            // An owned record follows its owner and skips the checks below. When the owner is
            // already present, expired or skipped for its number, its lines are dropped too, so
            // nothing is added to a document that stays as it is.
            if (owner) {
                const QString ownerID = record.relationships.value(owner->name);
                if (!ownerID.isEmpty() && ownersPlanned.contains(ownerID))
                    entityPlan.inserts.append(record);
                continue;
            }
            // Any stored profile blocks all archived ones, even under another identity. The flag
            // is set only when an archived profile was really held back.
            if (isProfile) {
                if (!existing.isEmpty())
                    plan.keepsExistingProfile = true;
                else
                    entityPlan.inserts.append(record);
                continue;
            }
            // Without a valid `now` the cut-off is invalid and nothing counts as expired. The test
            // stands before the number checks, so expired trash is neither reported as a number
            // conflict nor renumbered.
            if (hasTrashDate && cutOff.isValid()) {
                if (const std::optional<double> trashed = secondsValue(record, QStringLiteral("trashedAt"));
                    trashed && referenceDate().addMSecs(qint64(std::llround(*trashed * 1000))) < cutOff) {
                    ++entityPlan.skippedExpiredTrash;
                    continue;
                }
            }
            const std::optional<QUuid> company = recordCompany(record);
            if (!documentAttribute.isEmpty()) {
                if (const std::optional<QString> number = stringValue(record, documentAttribute);
                    number && !number->isEmpty() && takenByOther(documentNumbers, numberKey(company, *number), record.id)) {
                    entityPlan.skippedNumbers.append(*number);
                    continue;
                }
            }
            // Notes the position the record is about to get, which is the size of the list before
            // the append. No step between here and that append may skip the record, or the mark
            // would point to the wrong one.
            if (master) {
                if (const std::optional<QString> number = stringValue(record, master->attribute); number
                    && !masterNormalised(*number).isEmpty()
                    && takenByOther(masterNumbers, numberKey(company, masterNormalised(*number)), record.id))
                    masterMarked.append(int(entityPlan.inserts.size()));
            }
            // Only clients have an index here, so other entities are never marked. A client can be
            // marked for both of its numbers.
            if (const std::optional<QString> number = stringValue(record, debitorAttribute);
                number && !number->trimmed().isEmpty() && takenByOther(debitorNumbers, numberKey(company, number->trimmed()), record.id))
                debitorMarked.append(int(entityPlan.inserts.size()));
            entityPlan.inserts.append(record);
        }

        // Renumbering waits until the list is complete, since a new number must also avoid those
        // of records that come later in the file.
        if (master && !masterMarked.isEmpty()) {
            QList<std::optional<QUuid>> order;
            const auto groups = byCompany(masterMarked, entityPlan.inserts, order);
            for (const std::optional<QUuid>& company : order) {
                const QStringList inUse = numbersInUse(masterNumbers, company);
                // The prefix and the last sequence number belong to the company, so each company
                // is numbered on its own and two of them may receive the same number.
                const Status renumbered = renumberMasterData(entityPlan, groups.value(company), company, *master,
                    numberPrefix(master->prefixAttribute, company, store, records), QSet<QString>(inUse.cbegin(), inUse.cend()),
                    store.lastSequenceNumbers.value(sequenceText(company, master->sequenceBase)));
                if (!renumbered)
                    return renumbered.error();
            }
        }
        if (!debitorMarked.isEmpty()) {
            QList<std::optional<QUuid>> order;
            const auto groups = byCompany(debitorMarked, entityPlan.inserts, order);
            for (const std::optional<QUuid>& company : order) {
                const auto [length, collective] = debitorSettings(company, store, records);
                renumberDebitors(entityPlan, groups.value(company), company, numbersInUse(debitorNumbers, company), length, collective);
            }
        }
        // Taken from the final inserts, so that records left out above also keep their owned
        // records out.
        if (owningEntities.contains(name)) {
            QSet<QString>& inserted = insertedByEntity[name];
            inserted.reserve(entityPlan.inserts.size());
            for (const BackupRecord& record : entityPlan.inserts)
                inserted.insert(record.id);
        }
        entityPlan.inserts.squeeze();
        plan.entities.append(std::move(entityPlan));
    }
    return plan;
}

// The company part of the keys for numbers and profiles. "main" cannot clash with the text of a
// UUID.
QString companyText(const std::optional<QUuid>& company)
{
    return company ? BackupCoding::uuidText(*company) : QStringLiteral("main");
}

// For the main company and "K-007" this is "main#K-007". The number must already be normalised the
// way the index was built.
QString numberKey(const std::optional<QUuid>& company, const QString& number)
{
    return companyText(company) + QLatin1Char('#') + number;
}

// A missing, non-text, unreadable or all-zero company identity counts as the main company, because
// QUuid::fromString gives a null UUID for text it cannot parse.
std::optional<QUuid> recordCompany(const BackupRecord& record)
{
    const std::optional<QString> text = stringValue(record, QStringLiteral("companyID"));
    if (!text)
        return std::nullopt;
    const QUuid id = QUuid::fromString(*text);
    if (id.isNull())
        return std::nullopt;
    return id;
}

// The key of a number sequence in lastSequenceNumbers. The main company uses the bare base, such
// as "customer"; any other gets "co", its UUID as 32 lowercase hex digits without hyphens, then
// "-customer".
QString sequenceText(const std::optional<QUuid>& company, const QString& base)
{
    if (!company)
        return base;
    return QStringLiteral("co") + company->toString(QUuid::Id128).toLower() + QLatin1Char('-') + base;
}

// Blank text counts as missing, so callers can chain fallbacks without testing for empty strings.
std::optional<QString> trimmedText(const QString& attribute, const BackupRecord& record)
{
    const std::optional<QString> text = stringValue(record, attribute);
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

// The name shown beside a renumbered record. A client flagged as a company goes by its company
// name; otherwise title, first and last name are joined, leaving out blank parts. The company name
// is the last resort for a client with no personal name, and the result may be empty.
QString displayName(const QString& entity, const BackupRecord& record)
{
    if (entity != QLatin1String("Client"))
        return trimmedText(QStringLiteral("name"), record).value_or(QString());
    const std::optional<QString> companyName = trimmedText(QStringLiteral("companyName"), record);
    const auto isCompany = record.attributes.constFind(QStringLiteral("isCompany"));
    if (isCompany != record.attributes.cend() && isCompany->kind == BackupValue::Kind::boolean && isCompany->boolean && companyName)
        return *companyName;
    QStringList parts;
    for (const char* attribute : { "academicTitle", "firstName", "lastName" })
        if (const std::optional<QString> part = trimmedText(QString::fromLatin1(attribute), record))
            parts.append(*part);
    if (!parts.isEmpty())
        return parts.join(QLatin1Char(' '));
    return companyName.value_or(QString());
}

// Compares digit runs by value and all else character by character, so "K-9" comes before "K-10".
// The runs are never converted to integers, so their length is not limited. "K-007" and "K-7" are
// equal: neither is less, and a stable sort keeps their order.
bool numericLess(const QString& a, const QString& b, bool caseInsensitive)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && a[endA].isDigit())
                ++endA;
            while (endB < b.size() && b[endB].isDigit())
                ++endB;
            // Compare the runs as numbers: without leading zeros, the longer is larger.
            QStringView runA = QStringView(a).sliced(i, endA - i);
            QStringView runB = QStringView(b).sliced(j, endB - j);
            // Keeps the last digit, so "000" becomes "0" and not an empty run.
            while (runA.size() > 1 && runA.front() == QLatin1Char('0'))
                runA = runA.sliced(1);
            while (runB.size() > 1 && runB.front() == QLatin1Char('0'))
                runB = runB.sliced(1);
            if (runA.size() != runB.size())
                return runA.size() < runB.size();
            // With equal lengths and no leading zeros, the order of the characters is the order of
            // the values.
            if (const int order = runA.compare(runB); order != 0)
                return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        const QChar x = caseInsensitive ? a[i].toCaseFolded() : a[i];
        const QChar y = caseInsensitive ? b[j].toCaseFolded() : b[j];
        if (x != y)
            return x < y;
        ++i;
        ++j;
    }
    // Compares what is left, not the full lengths: "007" and "7" both have nothing left and are
    // equal, though their sizes are 3 and 1. A text that ends first comes first, as "K-1" before
    // "K-1a".
    return a.size() - i < b.size() - j;
}

} // namespace BackupRestorer
