// The list of a company's own units: stored form, name check and list changes.
#include "catalog/CustomUnitList.h"

#include "store/LocalizedStrings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Tests the list of own units purely in memory, without a store: its JSON form, the check of a new
// name, and adding, renaming, looking up and moving units. A renamed or removed unit can stay in
// the list as a removed record, so its code is still found under the old name; much of what is
// checked here is how such records arise, give way and keep their place. Two small helpers build
// units with random ids and turn a list into names for comparing. The interface language is German
// throughout, as messages and fixed unit names are compared as text.
CustomUnit unit(const QString& name, const QString& code = QStringLiteral("C62"), bool removed = false)
{
    return { QUuid::createUuid(), name, code, removed };
}

// Marks removed units with a dagger, so one comparison covers order, names and removal: an active
// "Arbeitswert" and a removed "AW" give "Arbeitswert", "AW†".
QStringList namesOf(const QList<CustomUnit>& units)
{
    QStringList names;
    for (const CustomUnit& u : units)
        names.append(u.name + (u.isRemoved ? QStringLiteral("†") : QString()));
    return names;
}

} // namespace

class CustomUnitListTest : public ::testing::Test
{
protected:
    void SetUp() override { LocalizedStrings::setInterfaceLanguage(QStringLiteral("de")); }
    // The language is held outside the fixture, so the German choice would otherwise carry over
    // into later tests.
    void TearDown() override { LocalizedStrings::setInterfaceLanguage(QString()); }
};

TEST_F(CustomUnitListTest, StoredFormWritesEveryKeyAndReadsMissingOnesWithDefaults)
{
    const CustomUnit aw { QUuid::fromString(QStringLiteral("6f1c2a8e-1d2b-4c3d-9e8f-0a1b2c3d4e5f")),
        QStringLiteral("AW"), QStringLiteral("HUR"), true };
    const std::optional<QByteArray> data = CustomUnit::encodeList({ aw });
    ASSERT_TRUE(data.has_value());
    const QJsonObject object = QJsonDocument::fromJson(*data).array().first().toObject();
    // The id was parsed from small letters and `QUuid` prints small letters, so the capitals come
    // from the encoding itself.
    EXPECT_EQ(object.value("id").toString(), QStringLiteral("6F1C2A8E-1D2B-4C3D-9E8F-0A1B2C3D4E5F"));
    EXPECT_EQ(object.value("name").toString(), QStringLiteral("AW"));
    EXPECT_EQ(object.value("unitCode").toString(), QStringLiteral("HUR"));
    EXPECT_TRUE(object.value("isRemoved").toBool());
    EXPECT_EQ(CustomUnit::decodeList(data), QList<CustomUnit> { aw });
    // An empty list is encoded as no data, not as "[]".
    EXPECT_FALSE(CustomUnit::encodeList({}).has_value());

    // Only the name is required. The missing id is generated, the code becomes C62 and the unit
    // counts as active.
    const QList<CustomUnit> read = CustomUnit::decodeList(QByteArray(R"([{"name":"Palette"}])"));
    ASSERT_EQ(read.size(), 1);
    EXPECT_FALSE(read.first().id.isNull());
    EXPECT_EQ(read.first().unitCode, QStringLiteral("C62"));
    EXPECT_FALSE(read.first().isRemoved);
}

TEST_F(CustomUnitListTest, DataThatCannotBeReadIsToldApartFromNoData)
{
    // One bad entry spoils the whole list: in the text with the number 5, the readable "AW" before
    // it is not returned either. The others are broken JSON, an object in place of the array, a
    // missing name, a text for the flag and a malformed id.
    for (const char* text : { "{", R"({"name":"AW"})", R"([{"unitCode":"HUR"}])", R"([{"name":"AW","isRemoved":"ja"}])",
             R"([{"name":"AW"}, 5])", R"([{"name":"AW","id":"keine-uuid"}])" }) {
        const CustomUnit::Stored stored = CustomUnit::decodeStored(QByteArray(text));
        EXPECT_TRUE(stored.unreadable) << text;
        EXPECT_TRUE(stored.units.isEmpty()) << text;
    }
    // No data, empty data and an empty array are readable lists without units, so they must not
    // raise the flag.
    EXPECT_FALSE(CustomUnit::decodeStored(std::nullopt).unreadable);
    EXPECT_FALSE(CustomUnit::decodeStored(QByteArray()).unreadable);
    EXPECT_FALSE(CustomUnit::decodeStored(QByteArray("[]")).unreadable);
}

TEST_F(CustomUnitListTest, NameCheckInItsOrderWithItsMessages)
{
    const CustomUnit aw = unit(QStringLiteral("AW"));
    const CustomUnit deleted = unit(QStringLiteral("Palette"), QStringLiteral("C62"), true);
    const CustomUnitList list { { aw, deleted } };
    using Kind = CustomUnitNameCheck::Kind;
    // `editing` is the id of the unit being renamed, or none for a new one. `fixed` is the
    // built-in unit the name clashes with, as the interface shows it.
    struct Case
    {
        QString name;
        std::optional<QUuid> editing;
        Kind kind;
        QString fixed;
        std::optional<QString> message;
    };
    const QString twenty(20, QLatin1Char('x'));
    // Twenty letters with a combining accent each: forty code units, twenty characters.
    QString accented;
    for (int i = 0; i < 20; ++i)
        accented += QStringLiteral("e\u0301");
    // The name is trimmed before its length is checked: two blanks, twenty letters and a line
    // break pass, twenty-one letters do not. Built-in words clash in any case and also from
    // another language, as "heures" does under German. "aw" is a duplicate of "AW" unless that
    // same unit is being edited, and "palette" is free because only a removed record has it.
    const QList<Case> cases = {
        { QString(), std::nullopt, Kind::empty, {}, std::nullopt },
        { QStringLiteral(" \n\t "), std::nullopt, Kind::empty, {}, std::nullopt },
        { twenty, std::nullopt, Kind::available, {}, std::nullopt },
        { QStringLiteral("  ") + twenty + QStringLiteral("\n"), std::nullopt, Kind::available, {}, std::nullopt },
        { accented, std::nullopt, Kind::available, {}, std::nullopt },
        { twenty + QStringLiteral("y"), std::nullopt, Kind::tooLong, {}, QStringLiteral("Höchstens 20 Zeichen.") },
        { QStringLiteral("STD"), std::nullopt, Kind::conflictsWithFixedUnit, QStringLiteral("Stunden"),
            QStringLiteral("„STD“ gibt es schon als feste Einheit „Stunden“.") },
        { QStringLiteral(" heures "), std::nullopt, Kind::conflictsWithFixedUnit, QStringLiteral("Stunden"),
            QStringLiteral("„heures“ gibt es schon als feste Einheit „Stunden“.") },
        { QStringLiteral("kg"), std::nullopt, Kind::conflictsWithFixedUnit, QStringLiteral("kg"),
            QStringLiteral("„kg“ gibt es schon als feste Einheit „kg“.") },
        { QStringLiteral("L"), std::nullopt, Kind::conflictsWithFixedUnit, QStringLiteral("L"),
            QStringLiteral("„L“ gibt es schon als feste Einheit „L“.") },
        { QStringLiteral("aw"), std::nullopt, Kind::duplicate, {}, QStringLiteral("Diese Einheit gibt es schon.") },
        { QStringLiteral("aw"), aw.id, Kind::available, {}, std::nullopt },
        { QStringLiteral("palette"), std::nullopt, Kind::available, {}, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const CustomUnitNameCheck check = list.checkName(c.name, c.editing);
        EXPECT_EQ(check.kind, c.kind);
        EXPECT_EQ(check.fixedUnit, c.fixed);
        // The message quotes the name it is given, so the caller passes it trimmed: " heures "
        // appears as „heures“.
        EXPECT_EQ(check.message(c.name.trimmed()), c.message);
    }
}

TEST_F(CustomUnitListTest, AddingTrimsAndTakesTheNameOfARemovedUnit)
{
    // The removed "aw" matches the new name regardless of case. Its record is dropped and the new
    // unit goes to the end with an id of its own, hence "Palette", "AW".
    CustomUnitList list { { unit(QStringLiteral("aw"), QStringLiteral("MIN"), true), unit(QStringLiteral("Palette")) } };
    const QUuid removedID = list.units.first().id;
    const CustomUnit added = list.adding(QStringLiteral("  AW \n"), QStringLiteral("HUR"));
    EXPECT_EQ(added.name, QStringLiteral("AW"));
    EXPECT_NE(added.id, removedID);
    EXPECT_EQ(namesOf(list.units), (QStringList { "Palette", "AW" }));
    EXPECT_EQ(list.units.last(), added);
    EXPECT_EQ(list.units.last().unitCode, QStringLiteral("HUR"));
}

TEST_F(CustomUnitListTest, RenamingKeepsTheIdAndARecordOfTheOldName)
{
    CustomUnitList list { { unit(QStringLiteral("AW"), QStringLiteral("HUR")) } };
    const QUuid id = list.units.first().id;

    // Returns the old name when the text has changed, so that the caller can rewrite its usages.
    EXPECT_EQ(list.updating(id, QStringLiteral(" Arbeitswert "), QStringLiteral("MIN")), QStringLiteral("AW"));
    EXPECT_EQ(namesOf(list.units), (QStringList { "Arbeitswert", "AW†" }));
    EXPECT_EQ(list.units.first().id, id);
    EXPECT_EQ(list.units.first().unitCode, QStringLiteral("MIN"));
    // The record at the end keeps the code the unit had under its old name, so looking up "aw"
    // still gives HUR although the unit itself now has MIN.
    EXPECT_EQ(list.units.last().unitCode, QStringLiteral("HUR"));
    EXPECT_EQ(list.unit(QStringLiteral("aw"))->unitCode, QStringLiteral("HUR"));

    // Back to the earlier name: its removed record goes, the name used until then gets one.
    EXPECT_EQ(list.updating(id, QStringLiteral("AW"), QStringLiteral("HUR")), QStringLiteral("Arbeitswert"));
    EXPECT_EQ(namesOf(list.units), (QStringList { "AW", "Arbeitswert†" }));

    // Other capitals: the old text comes back for the usages, but no record is kept.
    EXPECT_EQ(list.updating(id, QStringLiteral("aw"), QStringLiteral("HUR")), QStringLiteral("AW"));
    // "AW" and "aw" are the same name to the lookup, so a record would only repeat the active
    // unit.
    EXPECT_EQ(namesOf(list.units), (QStringList { "aw", "Arbeitswert†" }));

    // Only the code: nothing to carry over, no record.
    EXPECT_EQ(list.updating(id, QStringLiteral("aw"), QStringLiteral("DAY")), std::nullopt);
    EXPECT_EQ(list.units.size(), 2);
    EXPECT_EQ(list.unit(QStringLiteral("AW"))->unitCode, QStringLiteral("DAY"));

    // An unknown id changes nothing and returns no old name.
    EXPECT_EQ(list.updating(QUuid::createUuid(), QStringLiteral("x"), QStringLiteral("C62")), std::nullopt);
    EXPECT_EQ(list.units.size(), 2);
}

TEST_F(CustomUnitListTest, LookupPrefersTheActiveUnitOverARemovedOne)
{
    // The removed unit stands first on purpose: a lookup that took the first match would give SET
    // instead of XPK.
    const CustomUnitList list { { unit(QStringLiteral("Palette"), QStringLiteral("SET"), true),
        unit(QStringLiteral("PALETTE"), QStringLiteral("XPK")) } };
    EXPECT_EQ(list.unit(QStringLiteral(" palette "))->unitCode, QStringLiteral("XPK"));
    // A blank name matches no unit.
    EXPECT_EQ(list.unit(QStringLiteral("  ")), std::nullopt);
    EXPECT_EQ(list.names(), QStringList { QStringLiteral("PALETTE") });
}

TEST_F(CustomUnitListTest, MovingSwapsActiveNeighboursAndLeavesRemovedUnitsInPlace)
{
    CustomUnitList list { { unit("A"), unit("alt", "C62", true), unit("B"), unit("C") } };
    const QUuid a = list.units.at(0).id;
    const QUuid b = list.units.at(2).id;
    const QUuid c = list.units.at(3).id;
    const QList<CustomUnit> before = list.units;
    // Three moves without effect: the first unit up, the last one down, and an unknown id.
    list.moving(a, true);
    list.moving(c, false);
    list.moving(QUuid::createUuid(), true);
    EXPECT_EQ(list.units, before);
    list.moving(b, true);
    // B changes places with A, its nearest active neighbour, at indices 2 and 0. The removed "alt"
    // between them stays at index 1, so moving B down again restores the exact list.
    EXPECT_EQ(namesOf(list.units), (QStringList { "B", "alt†", "A", "C" }));
    list.moving(b, false);
    EXPECT_EQ(list.units, before);
}
