// The coding rules of backup archives.
#include "backup/BackupCoding.h"

#include "backup/BackupError.h"
#include "export/ArchiveFileNames.h"
#include "store/Date.h"
#include "store/LocalizedStrings.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Holds the rules that carry model objects into backup records and their values back. The entity
// and property functions fix what is written and in which sequence, encodeValue and decodeValue
// translate single values between QVariant and BackupValue, and writeRecordJson, appendJson and
// appendJsonString form a chain that appends to one buffer owned by the caller. No changeable
// state is kept between calls. The two directions depend on each other: a new value form needs its
// branch in encodeValue, appendJson and decodeValue alike.
bool byName(const PropertyDescription* a, const PropertyDescription* b)
{
    return a->name < b->name;
}

} // namespace

namespace BackupCoding {

// The set is built at the first call and shared by later ones; C++ makes this initialisation of a
// local static thread safe.
const QSet<QString>& excludedEntities()
{
    // The dashboard's shares are worked out from the records again as they are restored.
    static const QSet<QString> names { QStringLiteral("DeviceReport"), QStringLiteral("DashboardShare") };
    return names;
}

const QSet<QString>& masterDataEntities()
{
    static const QSet<QString> names { QStringLiteral("CompanyProfile"), QStringLiteral("AdditionalCompany"),
        QStringLiteral("Client"), QStringLiteral("Supplier"), QStringLiteral("CatalogItem") };
    return names;
}

// Works in rounds: each collects the entities whose destinations are all placed and then moves
// them to the result. With A pointing to B, and B and C pointing nowhere, the first round gives B
// and C, the second A.
QList<const EntityDescription*> orderedEntities(const ObjectModel& model)
{
    QList<const EntityDescription*> remaining = model.entities();
    std::sort(remaining.begin(), remaining.end(),
        [](const EntityDescription* a, const EntityDescription* b) { return a->name() < b->name(); });
    QSet<QString> placed;
    QList<const EntityDescription*> result;
    while (!remaining.isEmpty()) {
        QList<const EntityDescription*> ready;
        for (const EntityDescription* entity : remaining) {
            const QList<const PropertyDescription*> relationships = storedRelationships(*entity);
            const bool waits = std::any_of(relationships.begin(), relationships.end(), [&](const PropertyDescription* r) {
                // A relationship to the entity itself does not count as waiting, as it could never
                // be satisfied before the entity is placed.
                return r->destinationName != entity->name() && !placed.contains(r->destinationName);
            });
            if (!waits)
                ready.append(entity);
        }
        // Nothing is ready when the remaining entities wait on each other or on a name the model
        // does not list. Placing the first by name breaks the deadlock, so every round shrinks the
        // list and the loop ends. With A and B pointing to each other, A goes first, then B.
        if (ready.isEmpty())
            ready.append(remaining.first());
        // Removal happens here, after the scan, because taking entries out of the list while
        // iterating over it would invalidate the iteration.
        for (const EntityDescription* entity : ready) {
            result.append(entity);
            placed.insert(entity->name());
            remaining.removeOne(entity);
        }
    }
    return result;
}

QList<const PropertyDescription*> storedAttributes(const EntityDescription& entity)
{
    QList<const PropertyDescription*> result;
    // The id is left out because a record carries it under a key of its own beside the attributes.
    for (const PropertyDescription* attribute : entity.attributes())
        if (attribute->name != QLatin1String("id"))
            result.append(attribute);
    std::sort(result.begin(), result.end(), byName);
    return result;
}

// To-many sides are left out, so a link between two records shows up here from its to-one side.
QList<const PropertyDescription*> storedRelationships(const EntityDescription& entity)
{
    QList<const PropertyDescription*> result;
    for (const PropertyDescription* relationship : entity.relationships())
        if (relationship->isToOne())
            result.append(relationship);
    std::sort(result.begin(), result.end(), byName);
    return result;
}

// When several relationships qualify, the first by name wins, whatever order the model lists them
// in. The result is null for an entity without an owner.
const PropertyDescription* owningRelationship(const EntityDescription& entity)
{
    for (const PropertyDescription* relationship : storedRelationships(entity))
        if (relationship->inverse && relationship->inverse->isToMany()
            && relationship->inverse->deleteRule == DeleteRule::Cascade)
            return relationship;
    return nullptr;
}

std::optional<BackupValue> encodeValue(const QVariant& value, AttributeType type)
{
    // A variant can have a type and still hold no value; it counts as absent too, instead of
    // coming out as 0 or an empty text.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const int id = value.typeId();
    // The exact type id is compared because QVariant's own conversions are lenient and would, for
    // example, turn the text "12" into a number.
    switch (type) {
    case AttributeType::Integer32:
    case AttributeType::Integer64:
        if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt || id == QMetaType::Short)
            return BackupValue::ofInteger(value.toLongLong());
        return std::nullopt;
    case AttributeType::Double:
        if (id == QMetaType::Double || id == QMetaType::Float || id == QMetaType::Int || id == QMetaType::LongLong)
            return BackupValue::ofReal(value.toDouble());
        return std::nullopt;
    case AttributeType::String:
        if (id == QMetaType::QString)
            return BackupValue::ofString(value.toString());
        return std::nullopt;
    case AttributeType::Boolean:
        // Integers are accepted as well: 0 becomes false, any other number true.
        if (id == QMetaType::Bool || id == QMetaType::Int || id == QMetaType::LongLong)
            return BackupValue::ofBoolean(value.toBool());
        return std::nullopt;
    case AttributeType::Date:
        if (value.canConvert<Date>() && value.metaType() == QMetaType::fromType<Date>())
            return BackupValue::ofReal(value.value<Date>().secondsSinceReference());
        return std::nullopt;
    case AttributeType::Binary:
        if (id == QMetaType::QByteArray)
            return BackupValue::ofBytes(value.toByteArray());
        return std::nullopt;
    case AttributeType::UUID:
        if (id == QMetaType::QUuid)
            return BackupValue::ofString(uuidText(value.toUuid()));
        return std::nullopt;
    }
    return std::nullopt;
}

Result<QVariant> decodeValue(const BackupValue& value, AttributeType type, const QString& entity, const QString& attribute)
{
    using Kind = BackupValue::Kind;
    const auto invalid = [&] { return Result<QVariant>(BackupError::invalidValue(entity, attribute)); };
    switch (type) {
    case AttributeType::Integer32:
        // The range is tested before narrowing to int, so 2147483648 is refused rather than stored
        // as a negative number.
        if (value.kind != Kind::integer || value.integer < std::numeric_limits<qint32>::min()
            || value.integer > std::numeric_limits<qint32>::max())
            return invalid();
        return QVariant(int(value.integer));
    case AttributeType::Integer64:
        if (value.kind != Kind::integer)
            return invalid();
        return QVariant(qlonglong(value.integer));
    case AttributeType::Double:
        if (value.kind == Kind::real)
            return QVariant(value.real);
        // appendJson writes the real 5.0 as 5, which looks like an integer in the JSON, so whole
        // numbers must be accepted here and for dates.
        if (value.kind == Kind::integer)
            return QVariant(double(value.integer));
        // JSON has no literals for these values; the three texts are the ones appendJson writes
        // for them.
        if (value.kind == Kind::string && value.text == QLatin1String("inf"))
            return QVariant(std::numeric_limits<double>::infinity());
        if (value.kind == Kind::string && value.text == QLatin1String("-inf"))
            return QVariant(-std::numeric_limits<double>::infinity());
        if (value.kind == Kind::string && value.text == QLatin1String("nan"))
            return QVariant(std::numeric_limits<double>::quiet_NaN());
        return invalid();
    case AttributeType::String:
        if (value.kind != Kind::string)
            return invalid();
        return QVariant(value.text);
    case AttributeType::Boolean:
        if (value.kind != Kind::boolean)
            return invalid();
        return QVariant(value.boolean);
    case AttributeType::Date:
        // Unlike a Double, a date has to be finite, and the texts for infinity and "nan" are
        // refused too.
        if (value.kind == Kind::real && std::isfinite(value.real))
            return QVariant::fromValue(Date(value.real));
        if (value.kind == Kind::integer)
            return QVariant::fromValue(Date(double(value.integer)));
        return invalid();
    case AttributeType::Binary:
        // A value of kind file is refused as well; it has to be replaced by its bytes before it
        // gets here.
        if (value.kind != Kind::base64)
            return invalid();
        return QVariant(value.bytes);
    case AttributeType::UUID: {
        if (value.kind != Kind::string)
            return invalid();
        const QUuid uuid = QUuid::fromString(value.text);
        // QUuid::fromString answers text it cannot parse with the null UUID, so a null result
        // counts only when the text spells that UUID out.
        if (uuid.isNull() && value.text != QLatin1String("00000000-0000-0000-0000-000000000000"))
            return invalid();
        return QVariant(uuid);
    }
    }
    return invalid();
}

// The same URI gives the same UUID on each run, so an object without an id of its own can be named
// consistently wherever it is referred to.
QUuid derivedID(const QString& objectURI)
{
    QByteArray digest = QCryptographicHash::hash(objectURI.toUtf8(), QCryptographicHash::Sha256).left(16);
    // The upper four bits become the version and the lower four stay: 0xA7 turns into 0x57. The
    // cast to quint8 avoids sign extension where char is signed.
    digest[6] = char((quint8(digest[6]) & 0x0F) | 0x50);
    // The top two bits become binary 10 and the other six stay: 0xFF turns into 0xBF.
    digest[8] = char((quint8(digest[8]) & 0x3F) | 0x80);
    return QUuid::fromRfc4122(digest);
}

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QByteArray recordJson(const QString& id, const QJsonObject& attributes, const QJsonObject& relationships)
{
    // QJsonObject sorts its keys, which gives attributes, id, relationships; writeRecordJson
    // spells out the same order by hand.
    const QJsonObject record { { QStringLiteral("attributes"), attributes }, { QStringLiteral("id"), id },
        { QStringLiteral("relationships"), relationships } };
    return QJsonDocument(record).toJson(QJsonDocument::Compact);
}

void appendJsonString(QByteArray& json, QStringView text)
{
    static constexpr char hex[] = "0123456789abcdef";
    json += '"';
    // Each branch that consumes a run leaves i on the last unit it took, since the loop's own step
    // moves on to the next.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x80) {
            // A run of other characters goes through as UTF-8 in one piece; a surrogate without
            // its partner is escaped.
            qsizetype end = i;
            while (end < text.size() && text[end].unicode() >= 0x80) {
                if (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate())
                    end += 2;
                else if (!text[end].isSurrogate())
                    ++end;
                else
                    break;
            }
            if (end > i) {
                json += text.sliced(i, end - i).toUtf8();
                i = end - 1;
                continue;
            }
            json += "\\u";
            for (const int shift : { 12, 8, 4, 0 })
                json += hex[(c >> shift) & 0xF];
            continue;
        }
        if (c >= 0x20 && c != u'"' && c != u'\\') {
            // A run of plain ASCII is copied in one piece.
            qsizetype end = i + 1;
            while (end < text.size()) {
                const char16_t next = text[end].unicode();
                if (next < 0x20 || next >= 0x80 || next == u'"' || next == u'\\')
                    break;
                ++end;
            }
            // The buffer grows once for the whole run. Its data pointer is fetched after the
            // resize, which may move the memory; one byte per unit is enough as each is below
            // 0x80.
            const qsizetype at = json.size();
            json.resize(at + end - i);
            char* out = json.data() + at;
            for (qsizetype k = i; k < end; ++k)
                *out++ = char(text[k].unicode());
            i = end - 1;
            continue;
        }
        json += '\\';
        switch (c) {
        case u'"': json += '"'; break;
        case u'\\': json += '\\'; break;
        case u'\b': json += 'b'; break;
        case u'\f': json += 'f'; break;
        case u'\n': json += 'n'; break;
        case u'\r': json += 'r'; break;
        case u'\t': json += 't'; break;
        default:
            json += "u00";
            json += hex[c >> 4];
            json += hex[c & 0xF];
        }
    }
    json += '"';
}

void appendJson(QByteArray& json, const BackupValue& value)
{
    switch (value.kind) {
    case BackupValue::Kind::string: appendJsonString(json, value.text); return;
    case BackupValue::Kind::integer: json += QByteArray::number(value.integer); return;
    // The shortest form has just enough digits to read back as the same double, so 0.1 stays 0.1.
    case BackupValue::Kind::real:
        // A text value "nan" gives the same JSON; decodeValue tells the two apart by the
        // attribute's type.
        if (std::isnan(value.real))
            json += "\"nan\"";
        else if (std::isinf(value.real))
            json += value.real > 0 ? "\"inf\"" : "\"-inf\"";
        else
            json += QByteArray::number(value.real, 'g', QLocale::FloatingPointShortest);
        return;
    case BackupValue::Kind::boolean: json += value.boolean ? "true" : "false"; return;
    // Bytes and file names are wrapped in an object with one key, so that neither can be mistaken
    // for a plain text.
    case BackupValue::Kind::base64:
        json += "{\"base64\":\"";
        json += value.bytes.toBase64();
        json += "\"}";
        return;
    case BackupValue::Kind::file:
        json += "{\"file\":";
        appendJsonString(json, value.text);
        json += '}';
        return;
    }
}

// The caller must pass both lists already sorted by name, as nothing is sorted here, and each
// value pointer must be non-null. One attribute n of 1 and no relationships give
// {"attributes":{"n":1},"id":"X","relationships":{}}.
void writeRecordJson(QByteArray& json, QStringView id, const QList<std::pair<QStringView, const BackupValue*>>& attributes,
    const QList<std::pair<QStringView, QStringView>>& relationships)
{
    // Emptied, not released: the buffer serves record after record.
    json.resize(0);
    json += "{\"attributes\":{";
    for (qsizetype i = 0; i < attributes.size(); ++i) {
        if (i > 0)
            json += ',';
        appendJsonString(json, attributes[i].first);
        json += ':';
        appendJson(json, *attributes[i].second);
    }
    json += "},\"id\":";
    appendJsonString(json, id);
    json += ",\"relationships\":{";
    for (qsizetype i = 0; i < relationships.size(); ++i) {
        if (i > 0)
            json += ',';
        appendJsonString(json, relationships[i].first);
        json += ':';
        appendJsonString(json, relationships[i].second);
    }
    json += "}}";
}

QString backupFileName(const QDateTime& date, const QString& companyName, bool masterData)
{
    const QDateTime local = date.toLocalTime();
    // Fixed widths make names with the same wording sort by time, and a dot parts hour and minute
    // because Windows does not allow a colon in file names.
    const QString stamp = QString::asprintf("%04d-%02d-%02d %02d.%02d", local.date().year(), local.date().month(),
        local.date().day(), local.time().hour(), local.time().minute());
    QString name = LocalizedStrings::format(
        masterData ? QStringLiteral("backup.fileName.masterData %@") : QStringLiteral("backup.fileName %@"), { stamp });
    const QString company = companyName.isEmpty() ? QString() : ArchiveFileNames::safeFileName(companyName, 40);
    // Tested again after the name was made safe, so that an empty result adds no empty
    // parentheses.
    if (!company.isEmpty())
        name += QStringLiteral(" (") + company + QLatin1Char(')');
    return name + QLatin1Char('.') + QLatin1String(fileExtension);
}

} // namespace BackupCoding
