// The change snapshot: exactly the editable values, compared exactly, clean after the set-up.
#include "InvoiceEditorTestSupport.h"

#include "model/Entities.h"

#include <gtest/gtest.h>

#include <functional>

using InvoiceEditorTestSupport::attachment;
using InvoiceEditorTestSupport::localTime;

// Takes a snapshot of the editor once a document is set up and asks hasUnsavedChanges() whether
// later calls have moved the editor away from it. The snapshot must come after the client step and
// the first rows, because whatever those fill in belongs to the loaded state and is no edit. A
// test then applies an edit, expects a difference, undoes it and expects none. Numbers and dates
// are compared without tolerance, while the order in which deposits were chosen has no effect.
TEST(InvoiceEditorSnapshotTest, HoldsExactlyTheFortyOneEditableValues)
{
    InvoiceEditorViewModel editor;
    const QStringList keys = editor.changeSnapshot().keys();
    const QStringList expected = {
        "selectedClient",
        "invoiceDate",
        "deliveryDate",
        "hasDeliveryDate",
        "deliveryIsPeriod",
        "servicePeriodStart",
        "servicePeriodEnd",
        "deliveryIsMonth",
        "deliveryIsDays",
        "serviceDayDrafts",
        "customInvoiceNumber",
        "purchaseOrderReference",
        "contractReference",
        "quoteReference",
        "orderConfirmationReference",
        "hasDeliveryAddress",
        "deliveryAddress",
        "operationNature",
        "paymentTermDays",
        "taxMode",
        "flatRateScheme",
        "vatExemption",
        "pricesIncludeVat",
        "discountValue",
        "discountIsPercentage",
        "discountLabel",
        "discountRefusedText",
        "lineItems",
        "attachmentList",
        "headerNote",
        "footerNote",
        "payments",
        "useDirectDebit",
        "skontoEnabled",
        "skontoPercent",
        "skontoDays",
        "skonto2Enabled",
        "skonto2Percent",
        "skonto2Days",
        "selectedDepositIDs",
        "correctionDueDate",
    };
    // The set comparison ignores order and fails for a missing key as well as for an extra one. A
    // new editable value therefore needs an entry in this list and a higher count below.
    EXPECT_EQ(QSet<QString>(keys.cbegin(), keys.cend()), QSet<QString>(expected.cbegin(), expected.cend()));
    EXPECT_EQ(keys.size(), 41);
}

TEST_F(InvoiceEditorTest, CleanAfterTheSetUpWhateverItFilledIn)
{
    // Company and client get their values before the editor is set up, so the client step has a
    // payment term, a tax mode and direct debit to take over.
    m_company->setDefaultHeaderNote(QStringLiteral("Oben"));
    m_company->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    Client* client = addClient(10);
    client->setUsesDirectDebit(true);
    client->setDefaultTaxModeRaw(QStringLiteral("reverseCharge"));
    Invoice* deposit = addDeposit(client, localTime(2026, 3, 1), QStringLiteral("sent"));

    auto editor = makeEditor(DocumentType::finalInvoice);
    editor->setSelectedClient(client);
    editor->setSelectedDepositIDs({ deposit->id() });
    editor->addLineItem();
    // The client, the deposit and the added row are in place by now, so they belong to the state
    // compared against and do not count as edits.
    const InvoiceEditorViewModel::Snapshot loaded = editor->changeSnapshot();
    EXPECT_FALSE(editor->hasUnsavedChanges(std::nullopt));
    EXPECT_FALSE(editor->hasUnsavedChanges(loaded));

    // Running the client step again, refreshing the offer and the preview changes nothing the user edits.
    editor->setSelectedClient(client);
    editor->refreshAvailableDeposits();
    // None of the values set from here to the validation issues is a key of the snapshot. That
    // includes the switch for editing attachments, although the attachment list itself is one.
    editor->setPreviewInvoiceNumber(QStringLiteral("anders"));
    editor->setAttachmentsAreEditable(false);
    editor->setAvailableDeposits({});
    editor->setSeededHeaderNote(QStringLiteral("anders"));
    editor->setValidationIssues({ ValidationIssue::warning(QStringLiteral("Hinweis"), QStringLiteral("client")) });
    EXPECT_FALSE(editor->hasUnsavedChanges(loaded));
    // Without a snapshot nothing counts as unsaved.
    editor->setHeaderNote(QStringLiteral("Neu"));
    EXPECT_FALSE(editor->hasUnsavedChanges(std::nullopt));
    EXPECT_TRUE(editor->hasUnsavedChanges(loaded));
}

TEST_F(InvoiceEditorTest, EditsAreDirtyAndUndoingThemIsClean)
{
    // The client edit further down is undone by choosing no client, which runs the client step.
    // Running that step once before the snapshot puts its effect on direct debit into the loaded
    // state; otherwise the undo would leave a difference.
    auto editor = makeEditor();
    // The set-up's client step: without a client there is no direct debit.
    editor->setSelectedClient(nullptr);
    editor->addLineItem();
    editor->setServiceDayDrafts({ { QUuid::createUuid(), localTime(2026, 3, 29), localTime(2026, 3, 29), false } });
    InvoiceAttachmentList attachments;
    attachments.items = { attachment(QStringLiteral("Plan"), QStringLiteral("aa")),
        attachment(QStringLiteral("Foto"), QStringLiteral("bb")) };
    editor->setAttachmentList(attachments);
    LineItemFormData priced = editor->lineItems().first();
    // This is the counterpart for the price edit below: as doubles, 0.1 + 0.2 gives
    // 0.30000000000000004, which is not the double nearest to 0.3. A comparison with a tolerance
    // would miss that edit.
    priced.unitPrice = 0.3;
    editor->updateLineItem(priced);
    const InvoiceEditorViewModel::Snapshot loaded = editor->changeSnapshot();

    struct Edit
    {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
        // Stays false for an edit whose undo restores the exact loaded value; set to true where
        // the undo produces a look-alike that still differs.
        bool dirtyAfterUndo = false;
    };
    // Row and day are copies of the loaded state, ids included. The undo steps and the reset in
    // the loop write them back, so they must be taken before any edit runs.
    const LineItemFormData row = editor->lineItems().first();
    const ServiceDayDraft day = editor->serviceDayDrafts().first();
    // Starts from the loaded row each time, so only the price differs and the id still leads
    // updateLineItem() to the same row.
    auto setPrice = [&](double price) {
        LineItemFormData changed = row;
        changed.unitPrice = price;
        editor->updateLineItem(changed);
    };
    const QList<Edit> edits = {
        { "header typed and deleted", [&] { editor->setHeaderNote(editor->headerNote() + QLatin1Char('x')); },
            [&] { editor->setHeaderNote(editor->headerNote().chopped(1)); } },
        { "trailing blank in a reference", [&] { editor->setContractReference(QStringLiteral("V-1 ")); },
            [&] { editor->setContractReference(QString()); } },
        { "price 0.1 + 0.2 against 0.3", [&] { setPrice(0.1 + 0.2); }, [&] { setPrice(0.3); } },
        { "purchase price",
            [&] {
                LineItemFormData changed = row;
                changed.purchasePrice = 3;
                editor->updateLineItem(changed);
            },
            [&] { editor->updateLineItem(row); } },
        { "discount", [&] { editor->setDiscountValue(0.30000000000000004); }, [&] { editor->setDiscountValue(0); } },
        { "invoice date one millisecond later",
            [&] { editor->setInvoiceDate(editor->invoiceDate().addingSeconds(0.001)); },
            [&] { editor->setInvoiceDate(loaded.value(QStringLiteral("invoiceDate")).value<Date>()); } },
        { "service day removed and added again", [&] { editor->setServiceDayDrafts({}); },
            [&] {
                // The dates are the old ones but the id is new, and the id is part of the
                // comparison. A day removed and entered again therefore stays a change.
                editor->setServiceDayDrafts({ { QUuid::createUuid(), day.start, day.end, day.isRange } });
            },
            true },
        { "attachment renamed",
            [&] { editor->renameAttachment(attachments.items.first().id, QStringLiteral("Grundriss")); },
            [&] { editor->renameAttachment(attachments.items.first().id, QStringLiteral("Plan")); } },
        { "attachments reordered",
            [&] {
                InvoiceAttachmentList reordered = attachments;
                // Ids, names and contents stay the same and only the two places are exchanged,
                // which shows that the order of attachments counts, unlike that of deposits.
                reordered.items.swapItemsAt(0, 1);
                editor->setAttachmentList(reordered);
            },
            [&] { editor->setAttachmentList(attachments); } },
        { "exemption", [&] { editor->setVatExemption(VATExemption::custom(QStringLiteral("x"))); },
            [&] { editor->setVatExemption(std::nullopt); } },
        { "client", [&] { editor->setSelectedClient(addClient()); }, [&] { editor->setSelectedClient(nullptr); } },
        { "payment",
            [&] {
                editor->setPayments({ PaymentDraft { QUuid::createUuid(), localTime(2026, 3, 1), 10, {} } });
            },
            [&] { editor->setPayments({}); } },
        { "flat-rate scheme", [&] { editor->storeFlatRateScheme(FlatRateScheme::germanAgriculture); },
            [&] { editor->storeFlatRateScheme(std::nullopt); } },
        { "second discount days", [&] { editor->setSkonto2Days(21); }, [&] { editor->setSkonto2Days(14); } },
    };
    for (const Edit& edit : edits) {
        edit.apply();
        EXPECT_TRUE(editor->hasUnsavedChanges(loaded)) << edit.what;
        edit.undo();
        EXPECT_EQ(editor->hasUnsavedChanges(loaded), edit.dirtyAfterUndo) << edit.what << " undone";
        // Brings date, service day and price back to the loaded values before the next edit.
        // Without this the service day with its new id would stay, and the undo check of each
        // later edit would fail.
        editor->setInvoiceDate(loaded.value(QStringLiteral("invoiceDate")).value<Date>());
        editor->setServiceDayDrafts({ day });
        setPrice(row.unitPrice);
    }
    EXPECT_FALSE(editor->hasUnsavedChanges(loaded));
}

TEST_F(InvoiceEditorTest, EqualNumbersAndDepositsInAnyOrderAreClean)
{
    auto editor = makeEditor();
    editor->addLineItem();
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    editor->setSelectedDepositIDs({ a, b });
    LineItemFormData row = editor->lineItems().first();
    row.unitPrice = 10;
    editor->updateLineItem(row);
    const InvoiceEditorViewModel::Snapshot loaded = editor->changeSnapshot();

    // Same two ids, inserted the other way round. QSet equality looks at the members only, so the
    // choice is unchanged.
    QSet<QUuid> reversed;
    reversed.insert(b);
    reversed.insert(a);
    editor->setSelectedDepositIDs(reversed);
    row.unitPrice = 10.0;
    editor->updateLineItem(row);
    EXPECT_FALSE(editor->hasUnsavedChanges(loaded));
}
