// The editor's initial state, how its properties announce changes, attachments and catalog picks.
#include "InvoiceEditorTestSupport.h"

#include "model/Entities.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

using Field = InvoiceEditorViewModel::Field;
using InvoiceEditorTestSupport::ChangeRecorder;
using InvoiceEditorTestSupport::localTime;

namespace {

// Drives the editor through its setters and compares the announcements a ChangeRecorder collected
// with the values read back afterwards. The recorder is created or cleared after the preparation,
// so its counts cover only the calls under test. A setter that receives the current value stays
// silent, and a refused attachment change leaves both the list and the record untouched.
// Attachments built here take their SHA-256 digest in hex and their byte size from the given
// bytes, so all three agree.
InvoiceAttachment attachmentOfBytes(const QString& name, const QByteArray& bytes)
{
    InvoiceAttachment result = InvoiceEditorTestSupport::attachment(
        name, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    result.byteSize = bytes.size();
    result.data = bytes;
    return result;
}

} // namespace

TEST(InvoiceEditorStateTest, StartsWithTheDocumentedValues)
{
    // The clock is read on both sides of the construction, which lets the default dates be checked
    // without a fixed time.
    const Date before = Date::now();
    InvoiceEditorViewModel editor;
    const Date after = Date::now();

    EXPECT_TRUE(editor.hasDeliveryDate());
    EXPECT_TRUE(editor.useDirectDebit());
    EXPECT_EQ(editor.paymentTermDays(), 14);
    EXPECT_EQ(editor.seededPaymentTermDays(), 14);
    EXPECT_FALSE(editor.skontoEnabled());
    EXPECT_EQ(editor.skontoPercent(), 2.0);
    EXPECT_EQ(editor.skontoDays(), 7);
    EXPECT_FALSE(editor.skonto2Enabled());
    EXPECT_EQ(editor.skonto2Percent(), 1.0);
    EXPECT_EQ(editor.skonto2Days(), 14);
    EXPECT_EQ(editor.amountsVersion(), 1);
    EXPECT_EQ(editor.operationNature(), OperationNature::services);
    EXPECT_EQ(editor.taxMode(), TaxMode::regular);
    EXPECT_EQ(editor.documentType(), DocumentType::standard);
    EXPECT_EQ(editor.attachmentList().version, 1);
    EXPECT_TRUE(editor.attachmentList().items.isEmpty());
    EXPECT_TRUE(editor.attachmentsAreEditable());
    EXPECT_FALSE(editor.pricesIncludeVat());
    EXPECT_FALSE(editor.discountIsPercentage());
    EXPECT_EQ(editor.discountValue(), 0);
    EXPECT_FALSE(editor.companySupportsSEPADirectDebit());
    EXPECT_EQ(editor.seededTaxSetting(), TaxSetting());
    EXPECT_EQ(editor.deliveryEntryMode(), DeliveryEntryMode::date);
    // Both bounds are inclusive, because the construction can fall into the same clock tick as
    // either reading.
    for (const Date& date : { editor.invoiceDate(), editor.deliveryDate(), editor.servicePeriodStart(),
             editor.servicePeriodEnd(), editor.correctionDueDate() }) {
        EXPECT_GE(date, before);
        EXPECT_LE(date, after);
    }
}

TEST_F(InvoiceEditorTest, PropertiesAnnounceRealChangesOnlyOnce)
{
    // A bare editor has no profile yet, so assigning the company below is a real change. Had it
    // been assigned already, the first run of that step would announce nothing.
    InvoiceEditorViewModel editor;
    ChangeRecorder recorder(editor);
    Client* client = addClient();
    const Date day = localTime(2026, 3, 29, 3, 0);
    const DeliveryAddress address { QStringLiteral("Lager"), QStringLiteral("Hafenstr. 1"), QString(),
        QStringLiteral("20457"), QStringLiteral("Hamburg"), QStringLiteral("DE") };
    CreditNoteBalance balance;
    balance.comparesGross = true;
    balance.limitGross = 119;
    balance.creditedGross = 19;

    // Each assignment runs twice: the first run has to announce exactly this field, the second
    // nothing at all.
    struct Step
    {
        const char* what;
        std::function<void()> assign;
        Field field;
    };
    // Each value differs from what the editor holds at that point, such as a discount of 5 against
    // the initial 0. The deposit choice uses the client's id merely as some id; no deposit stands
    // behind it.
    const QList<Step> steps = {
        { "date", [&] { editor.setInvoiceDate(day); }, Field::invoiceDate },
        { "text", [&] { editor.setContractReference(QStringLiteral("V-1")); }, Field::contractReference },
        { "number", [&] { editor.setDiscountValue(5); }, Field::discountValue },
        { "address", [&] { editor.setDeliveryAddress(address); }, Field::deliveryAddress },
        { "preset exemption",
            [&] { editor.setVatExemption(VATExemption::preset(VATExemptionReason::allCases().first())); },
            Field::vatExemption },
        { "profile", [&] { editor.setProfile(m_company); }, Field::profile },
        { "deposit choice", [&] { editor.setSelectedDepositIDs({ client->id() }); }, Field::selectedDepositIDs },
        { "credit-note balance", [&] { editor.setCreditNoteBalance(balance); }, Field::creditNoteBalance },
    };
    for (const Step& step : steps) {
        recorder.clear();
        step.assign();
        // Compares the whole list instead of counting one field, so an additional announcement of
        // another property fails as well.
        EXPECT_EQ(recorder.fields(), QList<Field> { step.field }) << step.what << " first time";
        recorder.clear();
        step.assign();
        EXPECT_TRUE(recorder.fields().isEmpty()) << step.what << " again";
    }
    EXPECT_TRUE(recorder.announcementsPaired());

    // The address compares field by field, the exemption by its reason or text.
    DeliveryAddress other = address;
    // Only the additional line differs, going from empty to a text, and that alone has to make the
    // address a new value.
    other.additionalLine = QStringLiteral("Tor 3");
    recorder.clear();
    editor.setDeliveryAddress(other);
    editor.setVatExemption(VATExemption::custom(QStringLiteral("Steuerfrei")));
    editor.setVatExemption(VATExemption::custom(QStringLiteral("Steuerfrei")));
    editor.setVatExemption(VATExemption::custom(QStringLiteral("Steuerfrei.")));
    editor.setVatExemption(std::nullopt);
    EXPECT_EQ(recorder.count(Field::deliveryAddress), 1);
    // Four assignments give three changes: from the preset to the text, then nothing for the equal
    // text, then the text with a full stop, then no exemption.
    EXPECT_EQ(recorder.count(Field::vatExemption), 3);
}

TEST_F(InvoiceEditorTest, AssigningTheSameClientRunsTheClientStepAgain)
{
    auto editor = makeEditor();
    Client* client = addClient(10);
    ChangeRecorder recorder(*editor);
    editor->setSelectedClient(client);
    EXPECT_EQ(recorder.count(Field::selectedClient), 1);
    EXPECT_EQ(editor->paymentTermDays(), 10);

    // The client's term changes behind the editor's back; choosing the same client takes it over.
    client->setDefaultPaymentTermDaysValue(20);
    recorder.clear();
    editor->setSelectedClient(client);
    // The selection itself did not change and is not announced, yet the client step ran: the term
    // went from 10 to 20 days, and the seeded term moved with it. An early return for an unchanged
    // client would break this.
    EXPECT_EQ(recorder.count(Field::selectedClient), 0);
    EXPECT_EQ(editor->paymentTermDays(), 20);
    EXPECT_EQ(editor->seededPaymentTermDays(), 20);
}

TEST_F(InvoiceEditorTest, RowsAreBoundByTheirId)
{
    InvoiceEditorViewModel editor;
    editor.addLineItem();
    editor.addTextItem();
    // The id is noted while the text row is at index 1. Moving it up puts it at index 0, so an
    // update that went by the old index would hit the other row.
    const QUuid textID = editor.lineItems().at(1).id;
    editor.moveLineItemUp(1);

    ChangeRecorder recorder(editor);
    LineItemFormData text = *editor.lineItem(textID);
    text.name = QStringLiteral("Hinweis");
    editor.updateLineItem(text);
    EXPECT_EQ(editor.lineItems().at(0).name, QStringLiteral("Hinweis"));
    editor.updateLineItem(text);
    // Same content under an id that no row carries. The update is ignored and adds no row.
    LineItemFormData unknown = text;
    unknown.id = QUuid::createUuid();
    editor.updateLineItem(unknown);
    // Of the three updates only the first counts: the second brings equal content and the third
    // finds no row.
    EXPECT_EQ(recorder.count(Field::lineItems), 1);
    EXPECT_EQ(editor.lineItem(unknown.id), std::nullopt);
}

TEST_F(InvoiceEditorTest, AttachmentsChangeOnlyWhileEditable)
{
    InvoiceEditorViewModel editor;
    InvoiceAttachmentList list;
    list.items = { attachmentOfBytes(QStringLiteral("Aufmaß"), "a"), attachmentOfBytes(QStringLiteral("Plan"), "b") };
    editor.setAttachmentList(list);
    const QUuid first = list.items.first().id;
    ChangeRecorder recorder(editor);

    editor.setAttachmentsAreEditable(false);
    editor.renameAttachment(first, QStringLiteral("Neu"));
    editor.removeAttachment(first);
    // The complete list is compared, so neither the new name nor the removal may have left a
    // trace.
    EXPECT_EQ(editor.attachmentList(), list);
    EXPECT_EQ(recorder.count(Field::attachmentList), 0);

    editor.setAttachmentsAreEditable(true);
    editor.renameAttachment(first, QStringLiteral("Aufmaß 2"));
    EXPECT_EQ(editor.attachmentList().items.first().name, QStringLiteral("Aufmaß 2"));
    editor.removeAttachment(first);
    EXPECT_EQ(editor.attachmentList().items.size(), 1);
    // One for the rename and one for the removal; the two attempts made while editing was switched
    // off add nothing.
    EXPECT_EQ(recorder.count(Field::attachmentList), 2);

    // A list of a newer version refuses the change, and nothing is announced.
    InvoiceAttachmentList newer = editor.attachmentList();
    // Editing is still switched on here, so the refusal comes from the version alone: 2 against
    // the 1 a new editor starts with. Setting such a list as a whole is accepted; only changes
    // within it are refused.
    newer.version = 2;
    editor.setAttachmentList(newer);
    // Drops what setting the newer list itself announced, so that the check below sees only the
    // two refused calls.
    recorder.clear();
    editor.removeAttachment(newer.items.first().id);
    editor.renameAttachment(newer.items.first().id, QStringLiteral("X"));
    EXPECT_EQ(editor.attachmentList(), newer);
    EXPECT_TRUE(recorder.fields().isEmpty());
}

TEST_F(InvoiceEditorTest, PickedCatalogItemsArriveInOneChange)
{
    auto editor = makeEditor();
    editor->addLineItem();
    ChangeRecorder recorder(*editor);
    editor->addCatalogItems({ addCatalogItem(QStringLiteral("A"), 1, 0.19),
        addCatalogItem(QStringLiteral("B"), 2, 0.07), addCatalogItem(QStringLiteral("C"), 3, 0.19) });

    // Three rows arrive with a single announcement, so a listener never sees a state with only
    // some of the picks.
    EXPECT_EQ(recorder.fields(), QList<Field> { Field::lineItems });
    ASSERT_EQ(editor->lineItems().size(), 4);
    QStringList names;
    for (const LineItemFormData& row : editor->lineItems())
        names.append(row.name);
    // The row without a name is the one added before the picks. It is kept, and the picks follow
    // it in the order they were passed.
    EXPECT_EQ(names, (QStringList { QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
    // Positions count from 1, so the last of four rows carries 4, not its index 3.
    EXPECT_EQ(editor->lineItems().last().position, 4);
}

TEST_F(InvoiceEditorTest, CatalogItemsFollowTheDocumentsTaxation)
{
    // A gross-entering company's catalog into a net document, and the flat rate of the service day.
    m_company->setDefaultPricesIncludeVat(true);
    m_company->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    auto editor = makeEditor();
    ASSERT_TRUE(editor->appliesFlatRate());
    // Pricing and delivery date have to be set before the item is added, because price and rate
    // are worked out when the catalog item becomes a row.
    editor->setPricesIncludeVat(false);
    editor->setDeliveryDate(localTime(2024, 12, 10));
    editor->addCatalogItems({ addCatalogItem(QStringLiteral("Kartoffeln"), 10.84, 0.07) });

    const LineItemFormData row = editor->lineItems().first();
    // The item's 7 % is replaced by the flat rate valid on 10 December 2024, which is 8.4 %.
    EXPECT_EQ(row.vatRate, 0.084);
    // The gross price is reduced by the item's own rate, not by the flat rate: 10.84 / 1.07 gives
    // 10.1308 at four decimals, whereas 10.84 / 1.084 would give 10.
    EXPECT_DOUBLE_EQ(row.unitPrice, 10.1308);
}
