// The coding rules of backup archives: entity order, value coding both ways, record JSON, derived
// record ids (checked against Python's uuid module) and the offered file name.
#include "backup/BackupCoding.h"
#include "backup/BackupError.h"
#include "backup/BackupRecord.h"

#include "store/Date.h"

#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Turns the pointers into names, in list order, so that an expected order can be written as
// strings and a failed comparison prints names, not addresses.
QStringList names(const QList<const EntityDescription*>& entities)
{
    QStringList result;
    for (const EntityDescription* entity : entities)
        result.append(entity->name());
    return result;
}

// A to-one relationship places its entity after the target; the to-many side makes no demand. The
// expected list fits working in rounds: C and P wait for no other entity, then B follows C, then A
// follows B. X and Y wait for each other, so no order satisfies both, and they come last by name.
TEST(BackupCoding, EntitiesComeAfterTheEntitiesTheyPointTo)
{
    // A → B → C; X ↔ Y in a cycle; P points to itself.
    const EntityDescription a = EntityDescription::Builder(QStringLiteral("A"))
                                    .toOne(QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("as")).build();
    const EntityDescription b = EntityDescription::Builder(QStringLiteral("B"))
                                    .toMany(QStringLiteral("as"), QStringLiteral("A"), QStringLiteral("b"))
                                    .toOne(QStringLiteral("c"), QStringLiteral("C"), QStringLiteral("bs")).build();
    const EntityDescription c = EntityDescription::Builder(QStringLiteral("C"))
                                    .toMany(QStringLiteral("bs"), QStringLiteral("B"), QStringLiteral("c")).build();
    const EntityDescription x = EntityDescription::Builder(QStringLiteral("X"))
                                    .toOne(QStringLiteral("y"), QStringLiteral("Y"), QStringLiteral("xs"))
                                    .toMany(QStringLiteral("ys"), QStringLiteral("Y"), QStringLiteral("x")).build();
    const EntityDescription y = EntityDescription::Builder(QStringLiteral("Y"))
                                    .toOne(QStringLiteral("x"), QStringLiteral("X"), QStringLiteral("ys"))
                                    .toMany(QStringLiteral("xs"), QStringLiteral("X"), QStringLiteral("y")).build();
    const EntityDescription p = EntityDescription::Builder(QStringLiteral("P"))
                                    .toOne(QStringLiteral("parent"), QStringLiteral("P"), QStringLiteral("children"))
                                    .toMany(QStringLiteral("children"), QStringLiteral("P"), QStringLiteral("parent"),
                                        DeleteRule::Cascade)
                                    .build();
    const ObjectModel model(1, { &y, &a, &x, &p, &b, &c });
    EXPECT_EQ(names(BackupCoding::orderedEntities(model)),
        (QStringList { QStringLiteral("C"), QStringLiteral("P"), QStringLiteral("B"), QStringLiteral("A"),
            QStringLiteral("X"), QStringLiteral("Y") }));
    // P's parent counts as owning, while A's b gives a null pointer, which callers have to expect.
    // The two differ twice: parent points to its own entity, and its inverse cascades on delete.
    EXPECT_EQ(BackupCoding::owningRelationship(p)->name, QStringLiteral("parent"));
    EXPECT_EQ(BackupCoding::owningRelationship(a), nullptr);
}

TEST(BackupCoding, DatesAreSecondsSince2001ExactToTheBit)
{
    // From here to the start of 2001 lie the 366 days of the leap year 2000 and one second: 366 ×
    // 86400 + 1 = 31622401, negative because the date comes before the reference. Qt::UTC keeps
    // the machine's time zone out of the number.
    const QDateTime before2001(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    // Doubles near 757382400 are 2^-23 apart, about 0.00000012, so the long fraction is rounded.
    // Both sides of the pair use the same literal and get the same double.
    const std::vector<std::pair<Date, double>> cases = {
        { Date(0), 0.0 },
        { Date::fromDateTime(before2001), -31622401.0 },
        { Date(757382400.123456789), 757382400.123456789 },
    };
    for (const auto& [date, seconds] : cases) {
        const std::optional<BackupValue> encoded = BackupCoding::encodeValue(QVariant::fromValue(date), AttributeType::Date);
        ASSERT_TRUE(encoded);
        EXPECT_EQ(encoded->kind, BackupValue::Kind::real);
        // EXPECT_EQ compares doubles with == and no tolerance, so a change in the last bit fails.
        EXPECT_EQ(encoded->real, seconds);
        // Through the record's JSON text and the restore's reader back, bit for bit.
        const QByteArray json = BackupCoding::recordJson(QStringLiteral("X"), { { QStringLiteral("d"), encoded->toJson() } }, {});
        const std::optional<BackupRecord> read = BackupRecord::fromJson(json);
        ASSERT_TRUE(read);
        ASSERT_TRUE(read->attributes.contains(QStringLiteral("d"))) << json.constData();
        const Result<QVariant> decoded = BackupCoding::decodeValue(
            read->attributes.value(QStringLiteral("d")), AttributeType::Date, QStringLiteral("E"), QStringLiteral("d"));
        ASSERT_TRUE(decoded.ok());
        EXPECT_EQ(decoded->value<Date>().secondsSinceReference(), seconds) << json.constData();
    }
}

struct DecodeCase
{
    const char* what;
    BackupValue value;
    AttributeType type;
    std::optional<QVariant> expected; // none: refused with invalidValue
};

TEST(BackupCoding, DecodingAcceptsOnlyWhatFitsTheAttributeType)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // The 32-bit limit is 2147483647, and 1 << 31 is 2147483648, the first integer beyond it; the
    // qint64 cast keeps the shift itself from overflowing an int. Text enters a Double when it
    // spells a special number, while "1.5" is refused. The byte arrays carry an explicit length
    // because the leading zero byte would otherwise end them at once.
    const std::vector<DecodeCase> cases = {
        { "integer into 32 bits", BackupValue::ofInteger(40000), AttributeType::Integer32, QVariant(40000) },
        { "integer beyond 32 bits", BackupValue::ofInteger(qint64(1) << 31), AttributeType::Integer32, std::nullopt },
        { "integer into 64 bits", BackupValue::ofInteger(qint64(1) << 40), AttributeType::Integer64, QVariant(qlonglong(1) << 40) },
        { "integer into a double", BackupValue::ofInteger(3), AttributeType::Double, QVariant(3.0) },
        { "inf text into a double", BackupValue::ofString(QStringLiteral("inf")), AttributeType::Double, QVariant(infinity) },
        { "-inf text into a double", BackupValue::ofString(QStringLiteral("-inf")), AttributeType::Double, QVariant(-infinity) },
        { "other text into a double", BackupValue::ofString(QStringLiteral("1.5")), AttributeType::Double, std::nullopt },
        { "text into a Boolean", BackupValue::ofString(QStringLiteral("true")), AttributeType::Boolean, std::nullopt },
        { "Boolean", BackupValue::ofBoolean(true), AttributeType::Boolean, QVariant(true) },
        { "UUID text", BackupValue::ofString(QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")), AttributeType::UUID,
            QVariant(QUuid(QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"))) },
        { "text that is no UUID", BackupValue::ofString(QStringLiteral("not-a-uuid")), AttributeType::UUID, std::nullopt },
        { "bytes", BackupValue::ofBytes(QByteArray("\x00\x01", 2)), AttributeType::Binary, QVariant(QByteArray("\x00\x01", 2)) },
        { "file reference is never decoded", BackupValue::ofFile(QStringLiteral("data/files/X/Y_z")), AttributeType::Binary, std::nullopt },
        { "number into text", BackupValue::ofInteger(7), AttributeType::String, std::nullopt },
    };
    for (const DecodeCase& c : cases) {
        const Result<QVariant> decoded = BackupCoding::decodeValue(c.value, c.type, QStringLiteral("Entity"), QStringLiteral("attr"));
        if (!c.expected) {
            ASSERT_FALSE(decoded.ok()) << c.what;
            EXPECT_EQ(BackupError::kind(decoded.error()), BackupError::Kind::invalidValue) << c.what;
            // The message must leave out the entity name, although decodeValue is given it.
            EXPECT_FALSE(decoded.error().description().contains(QStringLiteral("Entity"))) << c.what;
            // A refused value holds no result to dereference, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(decoded.ok()) << c.what;
        EXPECT_EQ(*decoded, *c.expected) << c.what;
    }
    // NaN is unequal to itself, so a table row compared with == could not pass; std::isnan has to
    // judge it.
    const Result<QVariant> nan = BackupCoding::decodeValue(BackupValue::ofString(QStringLiteral("nan")), AttributeType::Double, {}, {});
    ASSERT_TRUE(nan.ok());
    EXPECT_TRUE(std::isnan(nan->toDouble()));
}

TEST(BackupCoding, RecordsAreCompactWithSortedKeysAndSpecialNumbersAsText)
{
    // JSON numbers cannot express infinity or NaN, hence the text forms. 9007199254740993 is 2^53
    // + 1, which a double cannot hold: passing through one would give 9007199254740992.
    const QJsonObject attributes {
        { QStringLiteral("zeta"), BackupValue::ofReal(std::numeric_limits<double>::infinity()).toJson() },
        { QStringLiteral("alpha"), BackupValue::ofReal(-std::numeric_limits<double>::infinity()).toJson() },
        { QStringLiteral("mid"), BackupValue::ofReal(std::nan("")).toJson() },
        { QStringLiteral("path"), BackupValue::ofFile(QStringLiteral("data/files/A/B_c")).toJson() },
        { QStringLiteral("bytes"), BackupValue::ofBytes("hello").toJson() },
        { QStringLiteral("big"), BackupValue::ofInteger(9007199254740993).toJson() },
    };
    const QByteArray json = BackupCoding::recordJson(QStringLiteral("ID"), attributes, { { QStringLiteral("owner"), QStringLiteral("O/1") } });
    // Comparing the whole text fixes the sorted keys, the missing white space, the unescaped
    // slashes and the one-key objects, base64 or file, that keep bytes and file references apart
    // from plain strings.
    EXPECT_EQ(json,
        QByteArray(R"({"attributes":{"alpha":"-inf","big":9007199254740993,"bytes":{"base64":"aGVsbG8="},"mid":"nan",)"
                   R"("path":{"file":"data/files/A/B_c"},"zeta":"inf"},"id":"ID","relationships":{"owner":"O/1"}})"));
    // Read back by the restore's reader: the special numbers come back as text, the large integer exactly.
    const std::optional<BackupRecord> read = BackupRecord::fromJson(json);
    ASSERT_TRUE(read);
    // The reader knows no attribute type, so "inf" stays a string here; it becomes a number when
    // decodeValue is asked for a Double.
    EXPECT_EQ(read->attributes.value(QStringLiteral("zeta")), BackupValue::ofString(QStringLiteral("inf")));
    EXPECT_EQ(read->attributes.value(QStringLiteral("big")), BackupValue::ofInteger(9007199254740993));
    EXPECT_EQ(read->attributes.value(QStringLiteral("bytes")), BackupValue::ofBytes("hello"));
    EXPECT_EQ(read->attributes.value(QStringLiteral("path")), BackupValue::ofFile(QStringLiteral("data/files/A/B_c")));
    EXPECT_EQ(read->relationships.value(QStringLiteral("owner")), QStringLiteral("O/1"));
    // An attribute object with the unknown key "other" makes the reader refuse the whole record,
    // not just drop that attribute.
    EXPECT_FALSE(BackupRecord::fromJson(BackupCoding::recordJson(
        QStringLiteral("ID"), { { QStringLiteral("other"), QJsonObject { { QStringLiteral("other"), 1 } } } }, {})));
}

TEST(BackupCoding, RecordsWrittenStraightAreTheBytesOfTheJsonDocument)
{
    // Every form of value and every character class the JSON writer treats apart, judged by Qt's
    // own writer, which the archives written so far come from.
    const QString texts[] = { QString(), QStringLiteral("Müller & Söhne GmbH"), QStringLiteral("\"quoted\" \\ back/slash"),
        QStringLiteral("Zeile 1\nZeile 2\r\n\tTab\b\f"), QString(QChar(0x01)) + QChar(0x1F) + QChar(0x7F),
        QStringLiteral("€ 😀 中文") + QChar(0x2028) + QChar(0xA0), QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00) + QStringLiteral("ä") + QChar(0xDBFF),
        QStringLiteral("ascii then ä"), QStringLiteral("ä then ascii") };
    QList<BackupValue> values;
    // The texts include control characters with short escapes and others without, and surrogates
    // lacking their partner: D800 before x, DC00 after it, DBFF at the end. The last two texts
    // change between ASCII and non-ASCII in either direction.
    for (const QString& text : texts)
        values.append(BackupValue::ofString(text));
    for (const qint64 integer : { qint64(0), qint64(-1), qint64(9007199254740993), std::numeric_limits<qint64>::min(),
             std::numeric_limits<qint64>::max() })
        values.append(BackupValue::ofInteger(integer));
    // Covers whole-valued doubles such as 600.0, negative zero, sizes that call for an exponent,
    // and 5e-324, the smallest double above zero.
    for (const double real : { 0.0, -0.0, 0.1, 19.99 * 3, 600.0, 1e21, 1e-7, 123456789012345680.0, 5e-324,
             std::numeric_limits<double>::max(), 787234567.123, std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity(), std::nan("") })
        values.append(BackupValue::ofReal(real));
    values.append(BackupValue::ofBoolean(true));
    values.append(BackupValue::ofBoolean(false));
    // With ä as two UTF-8 bytes the literal has nine bytes, so length 10 takes in its closing zero
    // byte too. Ten bytes leave one over after three groups of three, so the base64 text ends in
    // two padding signs.
    values.append(BackupValue::ofBytes(QByteArray("\x00\xff binär", 10)));
    values.append(BackupValue::ofBytes(QByteArray()));
    values.append(BackupValue::ofFile(QStringLiteral("data/files/Invoice/ä_\"b\"")));

    for (qsizetype i = 0; i < values.size(); ++i) {
        const BackupValue& value = values.at(i);
        const QString id = QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
        const QString target = i % 2 ? QStringLiteral("ä\n") : QStringLiteral("A/1");
        const QByteArray expected = BackupCoding::recordJson(id,
            { { QStringLiteral("after"), value.toJson() }, { QStringLiteral("before"), BackupValue::ofInteger(1).toJson() } },
            { { QStringLiteral("owner"), target }, { QStringLiteral("zone"), QStringLiteral("Z") } });
        // The attribute values are passed by pointer, so value and one have to live until the call
        // returns.
        const BackupValue one = BackupValue::ofInteger(1);
        // The old content must be gone afterwards: the writer replaces what is in the buffer and
        // does not append.
        QByteArray written = "left over";
        BackupCoding::writeRecordJson(written, id, { { u"after", &value }, { u"before", &one } },
            { { u"owner", target }, { u"zone", u"Z" } });
        EXPECT_EQ(written, expected) << "value " << i;
    }
    QByteArray empty;
    BackupCoding::writeRecordJson(empty, u"X", {}, {});
    EXPECT_EQ(empty, BackupCoding::recordJson(QStringLiteral("X"), {}, {}));
}

TEST(BackupCoding, AbsentAndMismatchedValuesAreNotWritten)
{
    EXPECT_FALSE(BackupCoding::encodeValue(QVariant(), AttributeType::String));
    EXPECT_FALSE(BackupCoding::encodeValue(QVariant(QStringLiteral("12")), AttributeType::Integer64));
    EXPECT_EQ(BackupCoding::encodeValue(QVariant(QUuid(QStringLiteral("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"))), AttributeType::UUID),
        BackupValue::ofString(QStringLiteral("0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0")));
}

TEST(BackupCoding, DerivedIDsEqualPythonsVersion5UUIDsOfTheURIsDigest)
{
    // The ß takes two bytes in UTF-8, so a digest over Latin-1 or UTF-16 text would give another
    // id for the second URI.
    const QStringList uris { QStringLiteral("tallwick://6B1F5C1E-0000-4000-8000-000000000001/DeviceReport/p1"),
        QStringLiteral("tallwick://ABC/Straße/p42") };
    for (const QString& uri : uris) {
        QProcess python;
        // With -c the URI becomes sys.argv[1]. SHA-256 gives 32 bytes, of which the first 16 are
        // used; version=5 then overwrites the version and variant bits, so the third group starts
        // with 5.
        python.start(QStringLiteral("python3"), { QStringLiteral("-c"),
            QStringLiteral("import sys, uuid, hashlib\n"
                           "print(str(uuid.UUID(bytes=hashlib.sha256(sys.argv[1].encode()).digest()[:16], version=5)).upper())"),
            uri });
        ASSERT_TRUE(python.waitForFinished(30000));
        const QString expected = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
        // 32 hexadecimal digits and 4 hyphens make 36 characters. If Python fails to print an id,
        // its error text appears in this message.
        ASSERT_EQ(expected.size(), 36) << qPrintable(QString::fromUtf8(python.readAllStandardError()));
        EXPECT_EQ(BackupCoding::uuidText(BackupCoding::derivedID(uri)), expected);
    }
}

TEST(BackupCoding, TheFileNameCarriesTheLocalMinuteAndAnASCIICompany)
{
    // The 59 seconds are cut off, not rounded up, so the name says 14.07 and not 14.08.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 59));
    EXPECT_EQ(BackupCoding::backupFileName(when, {}, false), QStringLiteral("Quorvel-Sicherung 2024-03-05 14.07.twbackup"));
    // The letters ü and ö become ue and oe, and the run " & " shrinks to a single hyphen.
    EXPECT_EQ(BackupCoding::backupFileName(when, QStringLiteral("Müller & Söhne GmbH"), true),
        QStringLiteral("Quorvel-Stammdaten 2024-03-05 14.07 (Mueller-Soehne-GmbH).twbackup"));
    // Nothing of "&&&" can be kept, so the parentheses go too and the name equals the one without
    // a company.
    EXPECT_EQ(BackupCoding::backupFileName(when, QStringLiteral("&&&"), false), QStringLiteral("Quorvel-Sicherung 2024-03-05 14.07.twbackup"));
}

} // namespace
