// Every entity of the model: insertion defaults, a round trip through the store, relationships
// with their inverses and delete rules.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "model/ExpenseChangeRecorder.h"

#include "store/ObjectContext.h"

#include <QDateTime>

namespace {

// A distinct, valid value for an attribute, derived from a seed.
QVariant sampleValue(const PropertyDescription &attribute, int seed)
{
    switch (attribute.type) {
    // Umlaut, euro sign and both kinds of quote make the comparison fail if an encoding or SQL
    // quoting step alters the text. Name and seed keep it different between attributes and between
    // passes.
    case AttributeType::String: return QStringLiteral("%1 ä€ \"'%2").arg(attribute.name).arg(seed);
    // Noon of a local day: date-only attributes keep exactly that, other dates keep any instant.
    case AttributeType::Date:
        // Seed 1 gives 2 March 2024 and seed 2 the day after, so different seeds never share a
        // date.
        return QVariant::fromValue(Date::fromDateTime(QDateTime(QDate(2024, 3, 1).addDays(seed), QTime(12, 0), Qt::LocalTime)));
    // Unlike the other cases this ignores the seed: two calls with the same arguments give
    // different values. A caller has to keep what it wrote, as it can't compute the expected value
    // again.
    case AttributeType::UUID: return QVariant::fromValue(QUuid::createUuid());
    // The length is passed explicitly because the data begins with a zero byte, at which a plain C
    // string would end. Storage that treats binary data as text would lose everything after it.
    case AttributeType::Binary: return QByteArray("\x00\x01bytes", 7) + QByteArray::number(seed);
    case AttributeType::Boolean: return seed % 2 == 0;
    case AttributeType::Integer32: return 1000 + seed;
    // Starts above 2147483647, the largest signed 32-bit number, so a value narrowed to 32 bits on
    // its way to the store and back would no longer match.
    case AttributeType::Integer64: return qlonglong(5000000000LL + seed);
    case AttributeType::Double: return 12.345 + seed;
    }
    // A type without a case above ends up as an invalid QVariant, which the model takes as an
    // absent value.
    return {};
}

// Attributes that switch on a rule of their entity (a locked expense refuses every later change, an
// issued invoice refuses changed attachments, a stored original keeps its file) keep their insert
// defaults here: this test is about storage; the rules have tests of their own.
bool switchesOnARule(const QString &entity, const QString &attribute)
{
    // The names count only together with their entity, so an attribute called lockedAt or
    // statusRaw elsewhere is still written and compared. The document keys are asked from the
    // recorder, so a key it protects later is left out here without a change.
    return (entity == QLatin1String("Expense") && attribute == QLatin1String("lockedAt"))
        || (entity == QLatin1String("Invoice") && attribute == QLatin1String("statusRaw"))
        || (entity == QLatin1String("ExpenseDocument")
            && ExpenseChangeRecorder::protectedOriginalKeys().contains(attribute));
}

// The parameter is an entity name that the test looks up in the shared model, so one test body
// works on generic objects and needs no C++ class of the entity.
class EntityRoundTrip : public StoreTest, public ::testing::WithParamInterface<QString>
{
};

} // namespace

// One object goes through insert, change, removal of its optional values and deletion. After each
// of the first three saves the controller is closed and opened again, so the values compared come
// from the store and not from objects still in memory. Each step fetches the object anew by its
// id.
TEST_P(EntityRoundTrip, InsertFetchChangeSaveDelete)
{
    const EntityDescription *entity = TallwickModel::shared().entity(GetParam());
    // Stops here if a name in the list below is not in the model, since the entity is dereferenced
    // from the next statement on.
    ASSERT_NE(entity, nullptr);

    ManagedObject *object = view().insertNewObject(*entity);
    QVariantMap written;
    // The seed grows with each attribute, so two attributes of the same type get different texts,
    // numbers or dates and a mix-up of columns would show.
    int seed = 1;
    for (const PropertyDescription *attribute : entity->attributes()) {
        // The id is left as the insert set it, because later fetches find the row by it.
        if (attribute->name == QLatin1String("id") || switchesOnARule(entity->name(), attribute->name))
            continue;
        const QVariant value = sampleValue(*attribute, seed++);
        object->setValue(attribute->name, value);
        written.insert(attribute->name, value);
    }
    // Copied out as a value, since it is needed after the controller that owns the object has been
    // closed.
    const QUuid id = object->value(u"id").toUuid();
    ASSERT_FALSE(id.isNull());
    ASSERT_SAVED(view());
    // An inserted object starts with a temporary ID and gets its permanent one from the save.
    EXPECT_FALSE(object->objectID().isTemporary());

    // Read back by a fresh controller: every value arrives exactly as written.
    closeController();
    openController();
    auto fetched = view().fetch(FetchRequest(*entity).where(Predicate::equal(QStringLiteral("id"), id)));
    ASSERT_TRUE(fetched.ok());
    // An assertion rather than an expectation, because first() on an empty list is undefined.
    ASSERT_EQ(fetched.value().size(), 1);
    ManagedObject *stored = fetched.value().first();
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        EXPECT_EQ(stored->value(it.key()), it.value()) << qPrintable(entity->name() + QLatin1Char('.') + it.key());

    // Change every attribute, save, read back.
    for (const PropertyDescription *attribute : entity->attributes()) {
        // The seed runs on from the first pass with 100 added: with three attributes the first
        // pass uses 1, 2 and 3 and this one 104, 105 and 106, so numbers, texts and dates all
        // differ from those stored before.
        if (attribute->name != QLatin1String("id") && !switchesOnARule(entity->name(), attribute->name))
            stored->setValue(attribute->name, sampleValue(*attribute, 100 + seed++));
    }
    // Expected values are read from the object before the save and not computed again, because
    // sampleValue returns a new random identifier on each call.
    const QVariantMap changed = stored->dictionaryWithValues(written.keys());
    ASSERT_SAVED(view());
    closeController();
    openController();
    fetched = view().fetch(FetchRequest(*entity).where(Predicate::equal(QStringLiteral("id"), id)));
    ASSERT_EQ(fetched.value().size(), 1);
    for (auto it = changed.cbegin(); it != changed.cend(); ++it)
        EXPECT_EQ(fetched.value().first()->value(it.key()), it.value()) << qPrintable(it.key());

    // Optional values can be removed again.
    for (const PropertyDescription *attribute : entity->attributes()) {
        // An invalid QVariant stands for no value. The id is not excepted here, so it has to be
        // non-optional in the entities listed below: the next fetch still looks for it.
        if (attribute->isOptional && !switchesOnARule(entity->name(), attribute->name))
            fetched.value().first()->setValue(attribute->name, QVariant());
    }
    ASSERT_SAVED(view());
    closeController();
    openController();
    fetched = view().fetch(FetchRequest(*entity).where(Predicate::equal(QStringLiteral("id"), id)));
    ASSERT_EQ(fetched.value().size(), 1);
    for (const PropertyDescription *attribute : entity->attributes()) {
        if (attribute->isOptional && !switchesOnARule(entity->name(), attribute->name)) {
            // Checks for an absent value, not an empty one: an empty text would be valid and fail
            // here.
            EXPECT_FALSE(fetched.value().first()->value(attribute->name).isValid()) << qPrintable(attribute->name);
        }
    }

    view().deleteObject(fetched.value().first());
    ASSERT_SAVED(view());
    // The store was empty at the start and held this one object, so zero means that its row is
    // gone.
    EXPECT_EQ(view().count(FetchRequest(*entity)).value(), 0);
}

// The list is kept by hand: a new entity is only covered once its name is added here. The last
// argument turns the name into the test's suffix, for which GoogleTest allows letters and digits
// and no duplicates.
INSTANTIATE_TEST_SUITE_P(AllEntities, EntityRoundTrip,
                         ::testing::Values(QStringLiteral("Invoice"), QStringLiteral("InvoiceLineItem"),
                                           QStringLiteral("InvoicePayment"), QStringLiteral("Reminder"),
                                           QStringLiteral("Quote"), QStringLiteral("QuoteLineItem"),
                                           QStringLiteral("RecurringInvoice"), QStringLiteral("Client"),
                                           QStringLiteral("Supplier"), QStringLiteral("Expense"),
                                           QStringLiteral("ExpenseDocument"), QStringLiteral("ExpenseChange"),
                                           QStringLiteral("CatalogItem"), QStringLiteral("CompanyProfile"),
                                           QStringLiteral("AdditionalCompany"), QStringLiteral("DocumentSequence"),
                                           QStringLiteral("DeviceReport"), QStringLiteral("DashboardShare")),
                         [](const auto &info) { return info.param.toStdString(); });

// Checks the structure of the model without touching any data. The exact numbers are meant to be
// changed together with the model: adding an entity or an attribute to a counted one fails here
// until they are.
TEST_F(StoreTest, ModelHasEighteenEntitiesWithResolvedRelationships)
{
    const ObjectModel &model = TallwickModel::shared();
    EXPECT_EQ(model.entities().size(), 18);
    for (const EntityDescription *entity : model.entities()) {
        for (const PropertyDescription *relationship : entity->relationships()) {
            // Asserted because the next two lines dereference the inverse.
            ASSERT_NE(relationship->inverse, nullptr) << qPrintable(entity->name() + QLatin1Char('.') + relationship->name);
            // The pairing has to hold from both ends; an inverse that points to some third
            // relationship fails here.
            EXPECT_EQ(relationship->inverse->inverse, relationship);
            // Exactly one side of a pair is to-many, so the model has neither one-to-one nor
            // many-to-many relationships. The test of inverses below depends on this when it reads
            // the other side as a list.
            EXPECT_NE(relationship->isToMany(), relationship->inverse->isToMany());
        }
    }
    EXPECT_EQ(model.entity(u"AdditionalCompany")->superentity(), model.entity(u"CompanyProfile"));
    EXPECT_EQ(model.entity(u"AdditionalCompany")->attributes().size(), 118);
    // Attributes and relationships are counted together for this entity, so turning one into the
    // other leaves the sum as it is.
    EXPECT_EQ(model.entity(u"Invoice")->attributes().size() + model.entity(u"Invoice")->relationships().size(), 79);
}

// A conflict message starts with the record it met; an entity the model leaves unnamed would read
// "Ein Datensatz". A sub-entity names itself rather than taking its super-entity's name.
TEST_F(StoreTest, EveryEntityNamesItsRecordForConflictMessages)
{
    const ObjectModel &model = TallwickModel::shared();
    for (const EntityDescription *entity : model.entities())
        EXPECT_FALSE(entity->recordName().isEmpty()) << qPrintable(entity->name());
    // The two names differ although one entity derives from the other, which shows that the name
    // is not inherited.
    EXPECT_EQ(model.entity(u"AdditionalCompany")->recordName(), QStringLiteral("Die Firma"));
    EXPECT_EQ(model.entity(u"CompanyProfile")->recordName(), QStringLiteral("Das Firmenprofil"));
    EXPECT_TRUE(model.entity(u"AdditionalCompany")->dateOnlyAttributes().isEmpty());
    // Two dates of the same entity with opposite answers: whether an attribute is compared on save
    // is set for each one and does not follow from its type.
    EXPECT_TRUE(model.entity(u"RecurringInvoice")->isComparedOnSave(QStringLiteral("nextGenerationDate")));
    EXPECT_FALSE(model.entity(u"RecurringInvoice")->isComparedOnSave(QStringLiteral("endDate")));
}

// Objects made by insert<T>() carry the defaults at once, before any save. Where a field may be
// absent, the checks tell an empty value from no value, since the two are stored and queried
// differently.
TEST_F(StoreTest, InsertDefaults)
{
    // Taken before the insert, so that createdAt has a lower bound to be compared with.
    const QDateTime before = QDateTime::currentDateTime();
    auto *invoice = view().insert<Invoice>();
    EXPECT_FALSE(invoice->id().isNull());
    EXPECT_EQ(invoice->statusRaw(), QStringLiteral("draft"));
    EXPECT_EQ(invoice->documentTypeRaw(), QStringLiteral("standard"));
    EXPECT_EQ(invoice->taxModeRaw(), QStringLiteral("regular"));
    EXPECT_EQ(invoice->paymentTermDays(), 14);
    EXPECT_EQ(invoice->amountsVersion(), 1);
    EXPECT_TRUE(invoice->invoiceNumber().isEmpty());
    EXPECT_TRUE(invoice->value(u"invoiceNumber").isValid()); // the empty text, not an absent value
    // Fourteen days are 1209600 seconds. Counted in local days the span is an hour longer or
    // shorter across a clock change, hence a tolerance of one hour and one second.
    const double term = invoice->dueDate().secondsSinceReference() - invoice->invoiceDate().secondsSinceReference();
    EXPECT_NEAR(term, 14 * 86400.0, 3601.0); // a daylight-saving change may lie in between
    // One second of slack allows for rounding when the date is converted.
    EXPECT_GE(invoice->createdAt().toDateTime(), before.addSecs(-1));
    EXPECT_FALSE(invoice->paidAmountValue().has_value());

    auto *line = view().insert<InvoiceLineItem>();
    EXPECT_EQ(line->quantity(), 1.0);
    EXPECT_EQ(line->vatRate(), 0.19);
    EXPECT_TRUE(line->discountIsPercentage());
    EXPECT_EQ(line->unit(), QStringLiteral("Stück"));
    EXPECT_EQ(line->itemType(), QStringLiteral("standard"));

    auto *quote = view().insert<Quote>();
    // Compared as calendar days, so a clock change within the 30 days makes no difference here.
    EXPECT_EQ(quote->validUntilDate().toLocalDateTime().date(), quote->quoteDate().toLocalDateTime().date().addDays(30));

    auto *payment = view().insert<InvoicePayment>();
    EXPECT_EQ(payment->date().toLocalDateTime().time(), QTime(12, 0));
    EXPECT_EQ(payment->date().toLocalDateTime().date(), QDate::currentDate());
    EXPECT_EQ(payment->kindRaw(), QStringLiteral("payment"));

    auto *recurring = view().insert<RecurringInvoice>();
    EXPECT_TRUE(recurring->isActive());
    EXPECT_TRUE(recurring->useDirectDebit());
    EXPECT_EQ(recurring->intervalRaw(), QStringLiteral("monthly"));
    EXPECT_EQ(recurring->servicePeriodModeRaw(), QStringLiteral("generationDay"));
    // Two separate facts: the value is present, and it is empty. The first is asserted because the
    // second dereferences the optional.
    ASSERT_TRUE(recurring->lineItemsJSON().has_value());
    EXPECT_TRUE(recurring->lineItemsJSON()->isEmpty());

    auto *expense = view().insert<Expense>();
    // Exact equality holds only if both fields get the same instant; two readings of the clock
    // could differ. The same goes for the supplier below.
    EXPECT_EQ(expense->invoiceDate(), expense->createdAt());
    EXPECT_EQ(expense->receivedDate(), expense->updatedAt());
    EXPECT_EQ(expense->sourceKindRaw(), QStringLiteral("manual"));
    EXPECT_EQ(expense->currencyCode(), QStringLiteral("EUR"));

    auto *supplier = view().insert<Supplier>();
    EXPECT_EQ(supplier->createdAt(), supplier->updatedAt());

    auto *company = view().insert<AdditionalCompany>();
    EXPECT_EQ(company->country(), QStringLiteral("DE"));
    EXPECT_EQ(company->invoiceNumberPrefix(), QStringLiteral("RE-"));
    EXPECT_EQ(company->deliveryNoteNumberPattern(), QStringLiteral("{YYYY}-{NNN}"));
    EXPECT_TRUE(company->paymentQRCodeEnabled());
    // This prefix has no default and stays absent, unlike the invoice number prefix above.
    EXPECT_FALSE(company->reminderPrefix().has_value());

    auto *sequence = view().insert<DocumentSequence>();
    EXPECT_TRUE(sequence->type().isEmpty());
    EXPECT_EQ(sequence->year(), 0);

    auto *device = view().insert<DeviceReport>();
    EXPECT_FALSE(device->id().isNull());
    EXPECT_FALSE(device->value(u"lastSeenAt").isValid());
}

// insertObject takes the values as they are given, whereas insert<T>() fills in defaults.
// Attributes that were not passed therefore stay absent, and saving must not add them later.
TEST_F(StoreTest, ObjectInsertedWithPresetIdKeepsItsValuesAndGetsNoDefaults)
{
    const QUuid id = QUuid::createUuid();
    auto *invoice = static_cast<Invoice *>(view().insertObject(
        Invoice::entityDescription(), {{QStringLiteral("id"), QVariant::fromValue(id)},
                                       {QStringLiteral("invoiceNumber"), QStringLiteral("RE-2024-007")}}));
    EXPECT_EQ(invoice->id(), id);
    EXPECT_EQ(invoice->invoiceNumber(), QStringLiteral("RE-2024-007"));
    // insert<Invoice>() would give "draft" here.
    EXPECT_FALSE(invoice->value(u"statusRaw").isValid());
    EXPECT_FALSE(invoice->value(u"createdAt").isValid());
    EXPECT_FALSE(invoice->value(u"documentTypeRaw").isValid());
    ASSERT_SAVED(view());
    // Restricted to saved rows, so a match proves that the save wrote the object with its preset
    // id.
    auto found = view().fetch<Invoice>(Invoice::fetchRequest().where(Predicate::equal(QStringLiteral("id"), id)).storeOnly());
    ASSERT_EQ(found.value().size(), 1);
    EXPECT_FALSE(found.value().first()->value(u"statusRaw").isValid());
}

// AdditionalCompany derives from CompanyProfile in the model, yet a request for the super-entity
// must leave its sub-entity out. One main profile and two additional companies give the counts 1
// and 2.
TEST_F(StoreTest, CompanyProfileFetchNeverReturnsAdditionalCompanies)
{
    view().insert<CompanyProfile>()->setCompanyName(QStringLiteral("Haupt GmbH"));
    view().insert<AdditionalCompany>()->setCompanyName(QStringLiteral("Zweit GmbH"));
    view().insert<AdditionalCompany>()->setCompanyName(QStringLiteral("Dritt GmbH"));
    // The first round answers from pending inserts, the second from saved rows; both must give the
    // same result.
    for (bool saved : {false, true}) {
        if (saved)
            ASSERT_SAVED(view());
        EXPECT_EQ(view().count(CompanyProfile::fetchRequest()).value(), 1) << saved;
        EXPECT_EQ(view().count(AdditionalCompany::fetchRequest()).value(), 2) << saved;
        auto main = view().fetch<CompanyProfile>(CompanyProfile::fetchRequest());
        ASSERT_EQ(main.value().size(), 1);
        EXPECT_EQ(main.value().first()->companyName(), QStringLiteral("Haupt GmbH"));
        // The checked cast gives null for an object of another entity, so the fetched profile is
        // not an additional company under the wrong type.
        EXPECT_EQ(ManagedObject::as<AdditionalCompany>(main.value().first()), nullptr);
    }
}

// Setting either side of a relationship updates the other at once. Nothing is saved in this test,
// so the inverses can only come from memory.
TEST_F(StoreTest, InversesHoldInMemoryBeforeAnySave)
{
    auto *client = view().insert<Client>();
    auto *invoice = view().insert<Invoice>();
    invoice->setClient(client);
    EXPECT_EQ(client->invoices(), QList<Invoice *>{invoice});
    invoice->setClient(nullptr);
    EXPECT_TRUE(client->invoices().isEmpty());

    auto *line = view().insert<InvoiceLineItem>();
    invoice->addToLineItems(line);
    EXPECT_EQ(line->invoice(), invoice);
    invoice->removeFromLineItems(line);
    EXPECT_EQ(line->invoice(), nullptr);

    // Every relationship pair of the model, set from the to-one side and read from the other.
    for (const EntityDescription *entity : TallwickModel::shared().entities()) {
        for (const PropertyDescription *relationship : entity->relationships()) {
            // Each pair has exactly one to-one side, so skipping the to-many side still visits
            // every pair, and visits it once.
            if (!relationship->isToOne())
                continue;
            // A new member and owner for each pair, so the owner's list can hold nothing but this
            // member.
            ManagedObject *member = view().insertNewObject(*entity);
            ManagedObject *owner = view().insertNewObject(*relationship->destination);
            member->setValue(*relationship, QVariant::fromValue(owner));
            const auto members = owner->value(*relationship->inverse).value<QList<ManagedObject *>>();
            EXPECT_EQ(members, QList<ManagedObject *>{member}) << qPrintable(entity->name() + QLatin1Char('.') + relationship->name);
            // Clearing the to-one side has to take the member out of the owner's list again.
            member->setValue(*relationship, QVariant());
            EXPECT_TRUE(owner->value(*relationship->inverse).value<QList<ManagedObject *>>().isEmpty());
        }
    }
}

// Here the inverse list is first read from the store and must then follow a change that exists in
// memory only: the line moves from one stored invoice to the other.
TEST_F(StoreTest, InverseOfStoredRelationshipFollowsUnsavedChanges)
{
    auto *first = view().insert<Invoice>();
    view().insert<Invoice>();
    auto *line = view().insert<InvoiceLineItem>();
    line->setInvoice(first);
    const QUuid firstID = first->id();
    ASSERT_SAVED(view());
    closeController();
    openController();
    auto invoices = view().fetch<Invoice>(Invoice::fetchRequest().sortedBy(QStringLiteral("createdAt")));
    ASSERT_EQ(invoices.value().size(), 2);
    // The two invoices are created in quick succession, so createdAt may not tell which came
    // first. The swap makes a the invoice that owns the line, whatever the order.
    Invoice *a = invoices.value().at(0);
    Invoice *b = invoices.value().at(1);
    if (a->id() != firstID)
        std::swap(a, b);
    // Copied before the controller is closed, as b can't be used after that.
    const QUuid secondID = b->id();
    ASSERT_EQ(a->lineItems().size(), 1);
    InvoiceLineItem *stored = a->lineItems().first();
    stored->setInvoice(b);
    EXPECT_TRUE(a->lineItems().isEmpty());
    EXPECT_EQ(b->lineItems(), QList<InvoiceLineItem *>{stored});
    // Only the line was set, but the invoice that lost it counts as changed too.
    EXPECT_TRUE(a->hasChanges());
    ASSERT_SAVED(view());
    closeController();
    openController();
    auto moved = view().fetch<InvoiceLineItem>(InvoiceLineItem::fetchRequest());
    ASSERT_EQ(moved.value().size(), 1);
    EXPECT_EQ(moved.value().first()->invoice()->id(), secondID);
}

// Deleting a client only clears the reference in its invoice, while deleting an invoice takes its
// line items, payments and reminders along. Both effects are visible before the save and stored by
// it.
TEST_F(StoreTest, DeleteRulesCascadeAndNullify)
{
    auto *client = view().insert<Client>();
    auto *invoice = view().insert<Invoice>();
    invoice->setClient(client);
    for (int i = 0; i < 3; ++i)
        invoice->addToLineItems(view().insert<InvoiceLineItem>());
    invoice->addToPayments(view().insert<InvoicePayment>());
    invoice->addToReminders(view().insert<Reminder>());
    ASSERT_SAVED(view());

    view().deleteObject(client);
    // The reference is gone as soon as the client is deleted, so the invoice never points to a
    // deleted object while the save is pending.
    EXPECT_EQ(invoice->client(), nullptr);
    ASSERT_SAVED(view());
    EXPECT_EQ(view().count(Invoice::fetchRequest()).value(), 1);

    view().deleteObject(invoice);
    EXPECT_EQ(view().count(InvoiceLineItem::fetchRequest()).value(), 0); // pending deletions already gone
    ASSERT_SAVED(view());
    // After the save the rows themselves have to be gone, not just hidden by pending deletions.
    EXPECT_EQ(view().count(InvoiceLineItem::fetchRequest().storeOnly()).value(), 0);
    EXPECT_EQ(view().count(InvoicePayment::fetchRequest().storeOnly()).value(), 0);
    EXPECT_EQ(view().count(Reminder::fetchRequest().storeOnly()).value(), 0);
    // The context still answers for the pointer after the save, but reports the object as no
    // longer valid.
    EXPECT_FALSE(invoice->isValid());
}

// Follows one client's ID from temporary to permanent, through an update, as text across a
// reopened store, and beyond the deletion of its object.
TEST_F(StoreTest, ObjectIDsAreStableAndRoundTripAsText)
{
    auto *client = view().insert<Client>();
    const ObjectID temporary = client->objectID();
    EXPECT_TRUE(temporary.isTemporary());
    // A temporary ID has no text form, so a reference can't be written down before the object is
    // saved.
    EXPECT_TRUE(controller().container().store().uriRepresentation(temporary).isEmpty());
    ASSERT_SAVED(view());
    const ObjectID permanent = client->objectID();
    ASSERT_FALSE(permanent.isTemporary());
    const QString uri = controller().container().store().uriRepresentation(permanent);
    // A second save with a changed value must update the same row and leave the ID alone.
    client->setCity(QStringLiteral("Köln"));
    ASSERT_SAVED(view());
    EXPECT_EQ(client->objectID(), permanent);

    closeController();
    openController();
    const ObjectID parsed = controller().container().store().objectID(uri);
    // The text carries the entity and the primary key, so parsing it gives an ID equal to one
    // built from these two.
    ASSERT_EQ(parsed, ObjectID::permanent(Client::entityDescription(), permanent.primaryKey()));
    auto object = view().existingObject(parsed);
    ASSERT_TRUE(object.ok());
    EXPECT_EQ(static_cast<Client *>(object.value())->city(), QStringLiteral("Köln"));
    // The text names a known entity and looks like a key, but does not belong to this store; the
    // answer is a null ID and not one that happens to hit a row.
    EXPECT_TRUE(controller().container().store().objectID(QStringLiteral("tallwick://nonsense/Client/p1")).isNull());

    // A deleted object's ID is never given to a new object.
    view().deleteObject(object.value());
    ASSERT_SAVED(view());
    // The deleted client was the only row of its table. SQLite, unless told otherwise, gives a new
    // row the largest existing key plus one, so this is where a reused key would show.
    auto *next = view().insert<Client>();
    ASSERT_SAVED(view());
    EXPECT_NE(next->objectID(), parsed);
    // Looking up the old ID reports an error instead of returning the new client or an empty
    // object.
    EXPECT_FALSE(view().existingObject(parsed).ok());
}
