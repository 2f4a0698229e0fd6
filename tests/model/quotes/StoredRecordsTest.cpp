// Records other subsystems keep in the store: recurring templates with their JSON lines, catalog
// items, number counters and device reports.
#include "StoreTestSupport.h"

#include "model/RecurringTemplateOrder.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Upper case on purpose: fullLine spells the same id in lower case, so reading is tested in both
// cases, while the round trip expects exactly this spelling in the stored JSON.
const char* const lineID = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";

// Carries the seven required keys, the seven optional ones and one unknown key. The unknown key
// must be ignored and must not make the line unreadable.
QByteArray fullLine()
{
    return QByteArrayLiteral(R"([{"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","position":2,"name":"Wartung",)"
                             R"("itemDescription":"Monatlich","unit":"Std.","quantity":1.5,"unitPrice":80,)"
                             R"("vatRate":0.19,"catalogItemID":"00000000-0000-0000-0000-000000000001",)"
                             R"("itemType":"text","discountValue":5,"discountIsPercentage":false,)"
                             R"("isLaborCost":true,"vatCategoryRaw":"Z","unknownKey":[1]}])");
}

// The minimal line with one key replaced or removed (an invalid JSON value removes it).
QByteArray minimalLineWith(const QString& key, const QJsonValue& value)
{
    // These seven keys are the ones a line cannot do without; the table of bad lines removes each
    // of them in turn.
    QJsonObject line { { "id", QString::fromLatin1(lineID) }, { "position", 1 }, { "name", "A" }, { "unit", "Stk" },
        { "quantity", 1 }, { "unitPrice", 10 }, { "vatRate", 0.07 } };
    // Only Undefined removes the key. Null is a JSON value of its own and is inserted, so a test
    // can tell a missing key from one that is present but null.
    if (value.isUndefined())
        line.remove(key);
    else
        line.insert(key, value);
    return QJsonDocument(QJsonArray { line }).toJson(QJsonDocument::Compact);
}

} // namespace

// The template is saved with its defaults alone, so an empty name and a missing line list must not
// stop the save.
TEST_F(StoreTest, NewRecurringTemplateIsAnActiveMonthlyTemplateWithoutLines)
{
    const Date before = Date::now();
    auto* recurring = view().insert<RecurringInvoice>();
    EXPECT_TRUE(recurring->isActive());
    EXPECT_TRUE(recurring->name().isEmpty());
    EXPECT_EQ(recurring->intervalRaw(), QStringLiteral("monthly"));
    EXPECT_GE(recurring->startDate(), before);
    EXPECT_GE(recurring->nextGenerationDate(), before);
    EXPECT_EQ(recurring->paymentTermDays(), 14);
    EXPECT_EQ(recurring->taxModeRaw(), QStringLiteral("regular"));
    EXPECT_TRUE(recurring->useDirectDebit());
    EXPECT_FALSE(recurring->autoSend());
    EXPECT_EQ(recurring->servicePeriodModeRaw(), QStringLiteral("generationDay"));
    EXPECT_TRUE(recurring->lineItemTemplates().isEmpty());
    EXPECT_FALSE(recurring->endDate().has_value());
    ASSERT_SAVED(view());
}

// The bytes are set directly instead of through setLineItemTemplates, so this tests the reader
// without help from the encoder.
TEST_F(StoreTest, TemplateLinesReadAllFieldsInEitherCase)
{
    auto* recurring = view().insert<RecurringInvoice>();
    recurring->setLineItemsJSON(fullLine());
    const QList<RecurringLineItemTemplate> lines = recurring->lineItemTemplates();
    ASSERT_EQ(lines.size(), 1);
    const RecurringLineItemTemplate& line = lines.first();
    EXPECT_EQ(line.id, QUuid::fromString(QLatin1String(lineID)));
    EXPECT_EQ(line.position, 2);
    EXPECT_EQ(line.name, QStringLiteral("Wartung"));
    EXPECT_EQ(line.itemDescription, QStringLiteral("Monatlich"));
    EXPECT_EQ(line.unit, QStringLiteral("Std."));
    EXPECT_EQ(line.quantity, 1.5);
    EXPECT_EQ(line.unitPrice, 80);
    EXPECT_EQ(line.vatRate, 0.19);
    EXPECT_EQ(line.catalogItemID, QUuid::fromString(QLatin1String("00000000-0000-0000-0000-000000000001")));
    EXPECT_EQ(line.itemType, QStringLiteral("text"));
    EXPECT_EQ(line.discountValue, 5);
    // Compared with false instead of using EXPECT_FALSE: the field is optional, and an empty
    // optional is not equal to false. The check therefore also fails if the key was not read.
    EXPECT_EQ(line.discountIsPercentage, false);
    EXPECT_EQ(line.isLaborCost, true);
    EXPECT_EQ(line.vatCategoryRaw, QStringLiteral("Z"));
}

TEST_F(StoreTest, TemplateLinesRoundTripWithUpperCaseIdsAndWithoutAbsentKeys)
{
    // Sets only the required fields, so the seven optional ones stay empty. The second line copies
    // it and fills in all seven, which covers both forms in one array.
    RecurringLineItemTemplate plain;
    plain.id = QUuid::fromString(QLatin1String(lineID));
    plain.position = 1;
    plain.name = QStringLiteral("Miete");
    plain.unit = QStringLiteral("Monat");
    plain.quantity = 1;
    plain.unitPrice = 1234.56;
    plain.vatRate = 0.19;
    RecurringLineItemTemplate full = plain;
    full.id = QUuid::createUuid();
    full.itemDescription = QStringLiteral("Büro");
    full.catalogItemID = QUuid::createUuid();
    full.itemType = QStringLiteral("pageBreak");
    // 0.1 has no exact binary form, nor has 1234.56 above, so the comparison after the round trip
    // also shows whether the JSON text keeps enough digits.
    full.discountValue = 0.1;
    full.discountIsPercentage = true;
    full.isLaborCost = false;
    full.vatCategoryRaw = QStringLiteral("E");

    auto* recurring = view().insert<RecurringInvoice>();
    recurring->setLineItemTemplates({ plain, full });
    ASSERT_SAVED(view());
    EXPECT_EQ(recurring->lineItemTemplates(), (QList<RecurringLineItemTemplate> { plain, full }));

    // Looks at the stored JSON itself, since comparing decoded lines would not show how ids are
    // spelled or whether empty fields were written as null.
    const QJsonArray stored = QJsonDocument::fromJson(recurring->lineItemsJSON().value_or(QByteArray())).array();
    ASSERT_EQ(stored.size(), 2);
    const QJsonObject first = stored.at(0).toObject();
    EXPECT_EQ(first.value("id").toString(), QString::fromLatin1(lineID));
    // QJsonObject returns its keys sorted, hence the alphabetical list. Empty optional fields must
    // be left out altogether; a null entry would add a key here.
    EXPECT_EQ(first.keys(), (QStringList { "id", "name", "position", "quantity", "unit", "unitPrice", "vatRate" }));
    EXPECT_EQ(stored.at(1).toObject().value("catalogItemID").toString(),
        full.catalogItemID->toString(QUuid::WithoutBraces).toUpper());
    // Seven required keys plus seven optional ones; a field the encoder forgot would lower the
    // count.
    EXPECT_EQ(stored.at(1).toObject().size(), 14);
    EXPECT_FALSE(recurring->lineItemsJSON()->contains('\n'));

    // An empty list is stored as an empty array.
    recurring->setLineItemTemplates({});
    // An empty list thus stays distinct from lines that could not be encoded, which are stored as
    // empty data.
    EXPECT_EQ(recurring->lineItemsJSON(), QByteArray("[]"));
}

// Reading is all or nothing: one line that breaks a rule yields an empty list, not the remaining
// good lines. Callers cannot tell this from a template without lines unless they look at the
// stored bytes.
TEST_F(StoreTest, OneBadLineMakesTheWholeArrayUnreadable)
{
    struct Case
    {
        const char* name;
        QByteArray json;
        bool readable;
    };
    // Setting vatRate to 0.07 changes nothing and so gives the plain minimal line. Null is
    // accepted for an optional key but not for a required one, and 3.0 is a valid position while
    // 1.5 is not. Types are strict: text is no quantity and 1 is no flag. The braced id is 36
    // characters long, the same as a plain UUID, so checking the length alone would let it
    // through.
    const Case cases[] = {
        { "minimal line", minimalLineWith("vatRate", 0.07), true },
        { "null optional", minimalLineWith("itemDescription", QJsonValue::Null), true },
        { "whole-number position as double", minimalLineWith("position", 3.0), true },
        { "no unit", minimalLineWith("unit", QJsonValue::Undefined), false },
        { "no id", minimalLineWith("id", QJsonValue::Undefined), false },
        { "no position", minimalLineWith("position", QJsonValue::Undefined), false },
        { "no name", minimalLineWith("name", QJsonValue::Undefined), false },
        { "no quantity", minimalLineWith("quantity", QJsonValue::Undefined), false },
        { "no unit price", minimalLineWith("unitPrice", QJsonValue::Undefined), false },
        { "no rate", minimalLineWith("vatRate", QJsonValue::Undefined), false },
        { "null unit", minimalLineWith("unit", QJsonValue::Null), false },
        { "quantity as text", minimalLineWith("quantity", "1"), false },
        { "fractional position", minimalLineWith("position", 1.5), false },
        { "id not a UUID", minimalLineWith("id", "line-1"), false },
        { "id with braces", minimalLineWith("id", "{3F2504E0-4F89-11D3-9A0C-0305E82C33}"), false },
        { "flag as number", minimalLineWith("isLaborCost", 1), false },
        { "catalog id not a UUID", minimalLineWith("catalogItemID", "x"), false },
        { "empty data", QByteArray(), false },
        { "object, not an array", QByteArrayLiteral("{}"), false },
        { "array of numbers", QByteArrayLiteral("[1]"), false },
        { "truncated", QByteArrayLiteral(R"([{"id":)"), false },
    };
    auto* recurring = view().insert<RecurringInvoice>();
    // One template serves all cases, so lines read from an earlier value must not linger: the
    // first bad case directly follows a readable one and must give 0.
    for (const Case& c : cases) {
        recurring->setLineItemsJSON(c.json);
        EXPECT_EQ(recurring->lineItemTemplates().size(), c.readable ? 1 : 0) << c.name;
        // Reading never rewrites the stored bytes.
        EXPECT_EQ(recurring->lineItemsJSON().value_or(QByteArray()), c.json) << c.name;
    }

    // A good line next to a bad one: no lines at all.
    QJsonArray mixed = QJsonDocument::fromJson(minimalLineWith("vatRate", 0.07)).array();
    // minimalLineWith returns an array of one line, so first() takes the line out before it is
    // appended; appending the array itself would test nesting instead.
    mixed.append(QJsonDocument::fromJson(minimalLineWith("unit", QJsonValue::Undefined)).array().first());
    recurring->setLineItemsJSON(QJsonDocument(mixed).toJson());
    EXPECT_TRUE(recurring->lineItemTemplates().isEmpty());
}

// JSON has no way to write infinity, so the encoder cannot produce the line. It stores empty data
// instead of leaving the attribute unset, and that reads back as no lines.
TEST_F(StoreTest, TemplateLinesThatCannotBeEncodedAreStoredAsEmptyData)
{
    RecurringLineItemTemplate line;
    line.id = QUuid::createUuid();
    line.unitPrice = std::numeric_limits<double>::infinity();
    auto* recurring = view().insert<RecurringInvoice>();
    recurring->setLineItemTemplates({ line });
    EXPECT_EQ(recurring->lineItemsJSON(), QByteArray(""));
    EXPECT_TRUE(recurring->lineItemTemplates().isEmpty());
}

// Without a company id the flag lives in isActive; with one it lives in activeInCompany. The
// setter and RecurringTemplateOrder::effectiveIsActive must choose the same field, or a template
// switched off would still count as active.
TEST_F(StoreTest, ActiveFlagIsWrittenWhereTheTemplatesCompanyReadsIt)
{
    auto* main = view().insert<RecurringInvoice>();
    main->setEffectiveIsActive(false);
    EXPECT_FALSE(main->isActive());
    EXPECT_FALSE(RecurringTemplateOrder::effectiveIsActive(*main));

    auto* further = view().insert<RecurringInvoice>();
    further->setCompanyID(QUuid::createUuid());
    further->setEffectiveIsActive(true);
    EXPECT_TRUE(further->activeInCompany());
    // A new template starts with isActive true, so false here means the flag was cleared once the
    // template had a company, not merely left alone.
    EXPECT_FALSE(further->isActive());
    EXPECT_TRUE(RecurringTemplateOrder::effectiveIsActive(*further));
    further->setEffectiveIsActive(false);
    EXPECT_FALSE(further->activeInCompany());
    EXPECT_FALSE(RecurringTemplateOrder::effectiveIsActive(*further));
}

// Lead days move the creation date ahead of the period start only in the mode "currentPeriod"; in
// the other two modes the result is the start day itself.
TEST_F(StoreTest, LeadDaysAreCappedPerIntervalAndOnlyForTheCurrentPeriod)
{
    struct Case
    {
        const char* mode;
        const char* interval;
        int leadDays;
        int daysAhead;
    };
    // The caps are 6 days for weekly, 27 for monthly and 60 for quarterly, and an unknown interval
    // is treated as monthly. With 90 lead days a monthly template is created on 4 March for a
    // period starting 31 March. The yearly case asks for 10 days and gets them in full.
    const Case cases[] = {
        { "currentPeriod", "weekly", 90, 6 },
        { "currentPeriod", "monthly", 90, 27 },
        { "currentPeriod", "unknown", 90, 27 },
        { "currentPeriod", "quarterly", 90, 60 },
        { "currentPeriod", "yearly", 10, 10 },
        { "currentPeriod", "weekly", 0, 0 },
        { "generationDay", "weekly", 5, 0 },
        { "previousPeriod", "monthly", 5, 0 },
    };
    auto* recurring = view().insert<RecurringInvoice>();
    // Noon leaves room on both sides, so a clock change of an hour between the two dates cannot
    // move the result to a neighbouring day.
    const Date periodStart = Date::fromDateTime(QDateTime(QDate(2025, 3, 31), QTime(12, 0), Qt::LocalTime));
    for (const Case& c : cases) {
        recurring->setServicePeriodModeRaw(QString::fromLatin1(c.mode));
        recurring->setIntervalRaw(QString::fromLatin1(c.interval));
        recurring->setLeadDays(c.leadDays);
        EXPECT_EQ(RecurringTemplateOrder::creationDate(*recurring, periodStart).localDay(),
            QDate(2025, 3, 31).addDays(-c.daysAhead))
            << c.mode << " " << c.interval << " " << c.leadDays;
    }
}

TEST_F(StoreTest, NewCatalogItemIsAnActiveStandardItem)
{
    // The default unit is localized at insert, so the interface language is fixed to German just
    // for that call. It is set back before the first check, so a failing assertion cannot leave
    // German in force for later tests.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    auto* item = view().insert<CatalogItem>();
    LocalizedStrings::setInterfaceLanguage(QString());
    EXPECT_FALSE(item->id().isNull());
    EXPECT_TRUE(item->name().isEmpty());
    EXPECT_EQ(item->unit(), QStringLiteral("Stück"));
    EXPECT_EQ(item->defaultQuantity(), 1);
    EXPECT_EQ(item->unitPrice(), 0);
    EXPECT_EQ(item->vatRate(), 0.19);
    EXPECT_EQ(item->itemType(), QStringLiteral("standard"));
    EXPECT_TRUE(item->isActive());
    EXPECT_FALSE(item->isLaborCost());
    EXPECT_FALSE(item->vatCategoryRaw().has_value());
    EXPECT_FALSE(item->companyID().has_value());
    ASSERT_SAVED(view());
}

// Apart from the id, nothing is filled in: each of these keys must be absent, not empty or zero.
TEST_F(StoreTest, DeviceReportGetsOnlyItsIdentity)
{
    auto* report = view().insert<DeviceReport>();
    EXPECT_FALSE(report->id().isNull());
    // Reads the raw values by key, because an invalid QVariant shows absence plainly, whereas an
    // empty string or a zero date from a getter might not.
    for (const char16_t* key : { u"installationToken", u"appVersion", u"build", u"platform", u"deviceModel",
             u"osVersion", u"firstSeenAt", u"lastSeenAt" })
        EXPECT_FALSE(report->value(QStringView(key)).isValid()) << QString::fromUtf16(key).toStdString();
}
