// Calendar-day normalisation on save, also across the daylight-saving changes (the suite runs a
// second time with TZ=Europe/Berlin).
#include "StoreTestSupport.h"

#include "store/CalendarDays.h"
#include "store/ObjectContext.h"

#include <QDateTime>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Checks that saving moves date-only values to local noon of their calendar day, and when a stored
// value is left alone instead. Test instants are built either from local wall time or from UTC, so
// a result can be checked by its local day as well as by its absolute instant. Most tests set
// values around the 2026 clock changes, save the view context and read the same objects back. An
// entry in the context's userInfo switches the pass off, which lets a test store a time other than
// noon first.
Date local(QDate day, int hour, int minute = 0)
{
    return Date::fromDateTime(QDateTime(day, QTime(hour, minute), Qt::LocalTime));
}

Date utc(QDate day, int hour, int minute = 0)
{
    return Date::fromDateTime(QDateTime(day, QTime(hour, minute), QTimeZone::utc()));
}

// Expectations with fixed UTC hours hold only under Berlin's offsets, so they depend on this
// check. Those in local time hold without it.
bool inBerlin()
{
    return QTimeZone::systemTimeZoneId() == QByteArrayLiteral("Europe/Berlin");
}

const QDate springForward(2026, 3, 29);
const QDate fallBack(2026, 10, 25);

class CalendarDaysTest : public StoreTest
{
protected:
    // Takes a QVariant, not a bool, so that a test can also store values that merely convert to
    // true. The entry stays in the context's userInfo until it is overwritten or removed.
    void preserveStoredValues(const QVariant& value)
    {
        view().userInfo().insert(QString::fromLatin1(CalendarDays::preservesStoredValues), value);
    }
};

} // namespace

TEST_F(CalendarDaysTest, NewRecordsStoreNoonOfTheirDayOnBothSidesOfTheClockChanges)
{
    // Indexes 0 to 2 are the days around the spring change and 3 to 5 those around the autumn one;
    // the UTC checks at the end rely on this order.
    const QList<QDate> days = { springForward.addDays(-1), springForward, springForward.addDays(1),
        fallBack.addDays(-1), fallBack, fallBack.addDays(1) };
    QList<Invoice*> invoices;
    for (const QDate& day : days) {
        auto* invoice = view().insert<Invoice>();
        invoice->setInvoiceDate(local(day, 0, 30));
        invoice->setDueDate(local(day, 23, 59));
        // In Berlin 02:30 does not exist on 29 March, as clocks jump from 02:00 to 03:00. Qt
        // resolves it to a neighbouring valid time, which still lies on that day.
        invoice->setDeliveryDate(local(day, 2, 30));
        invoices.append(invoice);
    }
    ASSERT_SAVED(view());
    for (qsizetype i = 0; i < days.size(); ++i) {
        SCOPED_TRACE(days.at(i).toString(Qt::ISODate).toStdString());
        for (const Date& stored :
            { invoices.at(i)->invoiceDate(), invoices.at(i)->dueDate(), *invoices.at(i)->deliveryDate() }) {
            EXPECT_EQ(stored.toLocalDateTime().date(), days.at(i));
            EXPECT_EQ(stored.toLocalDateTime().time(), QTime(12, 0));
            EXPECT_EQ(stored, local(days.at(i), 12));
        }
    }
    // The checks above compare local times with local times. Fixed UTC hours also show that the
    // right offset was used on each side of a change.
    if (inBerlin()) {
        // Noon is 11:00 UTC in winter time and 10:00 UTC in summer time, the change days included.
        EXPECT_EQ(invoices.at(0)->invoiceDate(), utc(springForward.addDays(-1), 11));
        EXPECT_EQ(invoices.at(1)->invoiceDate(), utc(springForward, 10));
        EXPECT_EQ(invoices.at(2)->dueDate(), utc(springForward.addDays(1), 10));
        EXPECT_EQ(invoices.at(3)->invoiceDate(), utc(fallBack.addDays(-1), 10));
        EXPECT_EQ(invoices.at(4)->dueDate(), utc(fallBack, 11));
        EXPECT_EQ(invoices.at(5)->invoiceDate(), utc(fallBack.addDays(1), 11));
    }
}

TEST_F(CalendarDaysTest, BothRepeatedHoursOfTheAutumnChangeBelongToTheirDay)
{
    if (!inBerlin())
        GTEST_SKIP() << "the hour repeated at 02:00 exists only in a zone with daylight-saving time";
    // 02:30 summer time (00:30 UTC) and 02:30 winter time (01:30 UTC) of 25 October 2026.
    auto* first = view().insert<InvoicePayment>();
    first->setDate(utc(fallBack, 0, 30));
    auto* second = view().insert<InvoicePayment>();
    second->setDate(utc(fallBack, 1, 30));
    // 23:30 UTC on 28 March is already 00:30 of the spring change day in Berlin.
    auto* late = view().insert<InvoicePayment>();
    // Taking the day from UTC would give noon of 28 March, 11:00 UTC. The local day is 29 March,
    // whose noon is 10:00 UTC.
    late->setDate(utc(springForward.addDays(-1), 23, 30));
    ASSERT_SAVED(view());
    EXPECT_EQ(first->date(), utc(fallBack, 11));
    EXPECT_EQ(second->date(), utc(fallBack, 11));
    EXPECT_EQ(late->date(), utc(springForward, 10));
}

TEST_F(CalendarDaysTest, AnEditOnTheSameDayKeepsTheStoredInstantAcrossTheChange)
{
    // With the pass off, midnight is stored as it is. The edits below need such a value, because
    // with noon already stored, keeping it and normalising again would look the same.
    preserveStoredValues(true);
    auto* invoice = view().insert<Invoice>();
    invoice->setInvoiceDate(local(springForward, 0, 0));
    invoice->setDueDate(local(fallBack, 0, 0));
    ASSERT_SAVED(view());
    ASSERT_EQ(invoice->invoiceDate(), local(springForward, 0, 0));

    view().userInfo().remove(QString::fromLatin1(CalendarDays::preservesStoredValues));
    // Another time of the same local day (in UTC the stored value lies on the day before).
    invoice->setInvoiceDate(local(springForward, 18, 30));
    // This edit changes the day, from 25 to 26 October, so the new value is normalised to noon
    // instead of the old midnight being kept.
    invoice->setDueDate(local(fallBack.addDays(1), 0, 15));
    ASSERT_SAVED(view());
    EXPECT_EQ(invoice->invoiceDate(), local(springForward, 0, 0));
    EXPECT_EQ(invoice->dueDate(), local(fallBack.addDays(1), 12));

    // A save that does not touch the dates leaves them exactly.
    invoice->setHeaderNote(QStringLiteral("Kopftext"));
    ASSERT_SAVED(view());
    EXPECT_EQ(invoice->invoiceDate(), local(springForward, 0, 0));
}

TEST_F(CalendarDaysTest, EveryListedAttributeOfEveryListedEntity)
{
    const Date early = local(springForward, 0, 30);
    const Date noon = local(springForward, 12);
    QList<std::pair<ManagedObject*, QString>> attributes;
    // The table the save path reads: what each entity of the model names as date-only.
    QHash<QString, QStringList> table;
    for (const EntityDescription* entity : TallwickModel::shared().entities()) {
        if (!entity->dateOnlyAttributes().isEmpty())
            table.insert(entity->name(), entity->dateOnlyAttributes());
    }
    // RecurringInvoice has to stay last, because the cast further down takes the object of the
    // last collected attribute.
    const QList<const EntityDescription*> entities = { &Invoice::entityDescription(), &Quote::entityDescription(),
        &Reminder::entityDescription(), &InvoicePayment::entityDescription(), &Expense::entityDescription(),
        &RecurringInvoice::entityDescription() };
    // A lookup of an entity that the table lacks gives an empty list and would check nothing. The
    // equal sizes, together with the counts below, guard against attributes dropping out
    // unnoticed.
    ASSERT_EQ(table.size(), entities.size());
    for (const EntityDescription* entity : entities) {
        ManagedObject* object = view().insertNewObject(*entity);
        for (const QString& key : table.value(entity->name())) {
            object->setValue(key, QVariant::fromValue(early));
            attributes.append({ object, key });
        }
    }
    EXPECT_EQ(table.value(QStringLiteral("Invoice")).size(), 8);
    EXPECT_EQ(table.value(QStringLiteral("Expense")).size(), 7);
    // Times of other attributes and entities are never touched.
    auto* recurring = ManagedObject::as<RecurringInvoice>(attributes.last().first);
    // startDate belongs to an entity with date-only attributes but is expected to keep 00:30, so
    // the pass has to choose by attribute and not by entity.
    recurring->setStartDate(early);
    auto* client = view().insert<Client>();
    client->setCreatedAt(early);
    ASSERT_SAVED(view());
    for (const auto& [object, key] : attributes)
        EXPECT_EQ(object->value(key).value<Date>(), noon) << qPrintable(object->entity().name() + u'.' + key);
    EXPECT_EQ(recurring->startDate(), early);
    EXPECT_EQ(client->createdAt(), early);
}

TEST_F(CalendarDaysTest, OnlyTheBooleanTrueSwitchesThePassOff)
{
    const Date early = local(fallBack, 0, 30);
    // QVariant's toBool gives true for both 1 and "true", so these cases fail if the switch is
    // read by conversion without checking the type.
    for (const QVariant& value : { QVariant(false), QVariant(1), QVariant(QStringLiteral("true")) }) {
        preserveStoredValues(value);
        auto* payment = view().insert<InvoicePayment>();
        payment->setDate(early);
        ASSERT_SAVED(view());
        EXPECT_EQ(payment->date(), local(fallBack, 12)) << qPrintable(value.toString());
    }
    // This replaces the string left by the last round of the loop, and the same 00:30 now survives
    // the save.
    preserveStoredValues(true);
    auto* kept = view().insert<InvoicePayment>();
    kept->setDate(early);
    ASSERT_SAVED(view());
    EXPECT_EQ(kept->date(), early);
}
