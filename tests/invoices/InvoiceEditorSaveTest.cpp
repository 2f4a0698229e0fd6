// The save of the editor: the stored draft, its rows matched by id, credit signs, stored forms,
// deposits, payments, the refusals and a failed save that leaves store and form as they were.
#include "InvoiceDocumentFixtures.h"

#include "invoices/InvoiceEditorSetup.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/cii/ZUGFeRDGenerator.h"
#include "einvoice/cii/ZUGFeRDProfile.h"
#include "model/AdditionalCompany.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "payments/InvoicePaymentLedger.h"
#include "store/LocalizedStrings.h"
#include "store/FetchRequest.h"
#include "store/ObjectContext.h"
#include "tax/Money.h"

#include <functional>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSaveFile>

using InvoiceEditorTestSupport::localTime;

namespace {

// xmllint against the CII D16B schema of the EN 16931 artefacts; the empty text when valid.
QString schemaErrors(const QByteArray& xml, const QString& name)
{
    // INVOICES_WRITTEN_DIR is a string literal supplied by the build and is joined with the slash
    // at compile time. The name keeps the cases' files apart.
    const QString path = QStringLiteral(INVOICES_WRITTEN_DIR "/") + name + QStringLiteral(".cii.xml");
    // Put in place whole: the program's runs under other locales write the same file beside this one
    // and hand it to xmllint too, which must never read it half written.
    QSaveFile file(path);
    // The order matters: open, write every byte, then commit, which puts the finished file under
    // its final name. If one step fails, the later ones are skipped and the target stays as it
    // was.
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit())
        return QStringLiteral("cannot write ") + path;
    QProcess lint;
    // With --noout the document itself is not printed, which leaves the messages on standard error
    // as the result.
    lint.start(QStringLiteral("xmllint"),
        { QStringLiteral("--noout"), QStringLiteral("--schema"),
            QStringLiteral(EN16931_SCHEMA_DIR "/cii/CII/uncefact/data/standard/CrossIndustryInvoice_100pD16B.xsd"), path });
    // Returns a text and not an empty string, so a machine without xmllint fails the test instead
    // of passing it unchecked.
    if (!lint.waitForStarted(10000))
        return QStringLiteral("xmllint could not be started");
    lint.waitForFinished(60000);
    // The exit code means something after a normal end alone, so the status is asked first. Valid
    // means both a normal end and code 0.
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0)
        return QString();
    return QString::fromUtf8(lint.readAllStandardError());
}

// Amounts that were worked out along different paths are compared as whole cents, so a difference
// in the last binary digits of a double does not fail a test.
qint64 cents(double amount)
{
    return Money::wholeCents(amount);
}

} // namespace

class InvoiceEditorSaveTest : public InvoiceDocumentTest
{
protected:
    // Gives -1 when the count itself fails, a value that no expectation here asks for, so a store
    // error is not taken for an empty store.
    int count(const char* entity)
    {
        // The name is wrapped in a QByteArray because == on two char pointers would compare
        // addresses. A name other than "Invoice" counts line items.
        const FetchRequest request = QByteArray(entity) == "Invoice" ? Invoice::fetchRequest()
                                                                     : InvoiceLineItem::fetchRequest();
        return view().count(request).valueOr(-1);
    }
};

// A save sorts stored items into three groups: those with a row are updated, those the editor knew
// but no longer shows are deleted, and those it never knew are kept. Here these are Beratung,
// Reise and Fremd.
TEST_F(InvoiceEditorSaveTest, SecondSaveUpdatesTheSameItemsAndKeepsOnesAddedElsewhere)
{
    auto editor = filledEditor();
    LineItemFormData second = row(QStringLiteral("Reise"), 2, 30, 0.19);
    second.position = 2;
    editor->setLineItems({ editor->lineItems()[0], second });
    Result<Invoice*> first = editor->save(m_company);
    ASSERT_TRUE(first.ok()) << qPrintable(first.error().fullDescription());
    Invoice* invoice = first.value();
    EXPECT_EQ(invoice->statusRaw(), QStringLiteral("draft"));
    EXPECT_EQ(invoice->lineItems().size(), 2);
    // The prepared row brings 119 gross and the second one 2 × 30 × 1.19 = 71.40, together 190.40.
    EXPECT_DOUBLE_EQ(invoice->grossTotal(), 190.40);
    const QUuid firstID = editor->lineItems()[0].id;

    // Another window adds an item; this editor drops its second row and edits the first.
    InvoiceLineItem* foreign = addLine(invoice, QStringLiteral("Fremd"), 1, 5, 0.19);
    ASSERT_SAVED(view());
    // The rows are read after the foreign item was stored, yet they do not contain it: the editor
    // still holds its own two.
    QList<LineItemFormData> rows = editor->lineItems();
    rows[0].quantity = 3;
    rows.removeLast();
    editor->setLineItems(rows);
    Result<Invoice*> again = editor->save(m_company);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value(), invoice);
    // The second save must find the invoice of the first again. A count of 2 would mean that it
    // had inserted another draft.
    EXPECT_EQ(count("Invoice"), 1);
    QStringList names;
    for (const InvoiceLineItem* item : invoice->sortedLineItems())
        names.append(item->name());
    EXPECT_EQ(names, QStringList({ QStringLiteral("Beratung"), QStringLiteral("Fremd") }));
    EXPECT_EQ(invoice->sortedLineItems()[0]->id(), firstID);
    EXPECT_EQ(invoice->sortedLineItems()[0]->quantity(), 3);
    EXPECT_FALSE(foreign->isDeleted());
    // The foreign item stays unknown to this editor even after the save. If its id were added
    // here, the next save would take it for a removed row and delete it.
    EXPECT_EQ(editor->knownLineItemIDs(), QSet<QUuid>({ firstID }));
}

// Matching by id cannot tell the twins apart, so one row may claim one stored item. The first in
// order keeps the row and the twin is deleted, although its id is among those still shown.
TEST_F(InvoiceEditorSaveTest, OfTwoStoredItemsWithOneIdTheSecondGoes)
{
    Invoice* draft = addInvoice(m_client, QString(), QStringLiteral("draft"));
    InvoiceLineItem* first = addLine(draft, QStringLiteral("Erste"), 1, 10, 0.19);
    InvoiceLineItem* twin = addLine(draft, QStringLiteral("Zwilling"), 1, 20, 0.19);
    twin->setId(first->id());
    ASSERT_SAVED(view());

    InvoiceEditorViewModel editor;
    InvoiceEditorSetup setup;
    setup.existingInvoice = draft;
    setup.run(editor, &view(), m_company);
    editor.setLineItems({ editor.lineItems()[0] });
    ASSERT_TRUE(editor.save(m_company).ok());
    ASSERT_EQ(draft->lineItems().size(), 1);
    EXPECT_EQ(draft->lineItems()[0], first);
    // 10 × 1.19 = 11.90. With the twin still counted it would be 35.70.
    EXPECT_DOUBLE_EQ(draft->grossTotal(), 11.90);
}

// The form works with positive quantities and the save turns them negative. The company comes from
// the original, not from the argument of save, so the credit note stays in the books of the
// invoice it refers to.
TEST_F(InvoiceEditorSaveTest, CreditNoteIsStoredNegativeInTheOriginalsCompany)
{
    auto* other = view().insert<AdditionalCompany>();
    other->setCompanyName(QStringLiteral("Zweitfirma"));
    Invoice* original = addInvoice(m_client);
    original->setCompanyID(other->id());
    addLine(original, QStringLiteral("Beratung"), 2, 100, 0.19);
    addLine(original, QStringLiteral("Hinweis"), 1, 0, 0, QStringLiteral("text"));
    ASSERT_SAVED(view());

    auto editor = makeEditor();
    editor->prefillCreditNote(*original);
    QList<LineItemFormData> rows = editor->lineItems();
    // Credits one of the two units: net 100, VAT 19 and gross 119, each stored with a minus sign.
    rows[0].quantity = 1;
    editor->setLineItems(rows);
    Result<Invoice*> saved = editor->save(m_company);
    ASSERT_TRUE(saved.ok()) << qPrintable(saved.error().fullDescription());
    Invoice* credit = saved.value();
    EXPECT_EQ(credit->companyID(), other->id());
    EXPECT_EQ(credit->documentTypeRaw(), QStringLiteral("creditNote"));
    EXPECT_EQ(credit->originalInvoiceID(), original->id());
    EXPECT_EQ(credit->sortedLineItems()[0]->quantity(), -1);
    // The text row keeps its quantity of 1. It has no amount, so there is no sign to turn.
    EXPECT_EQ(credit->sortedLineItems()[1]->quantity(), 1);
    EXPECT_DOUBLE_EQ(credit->netTotal(), -100);
    EXPECT_DOUBLE_EQ(credit->vatTotal(), -19);
    EXPECT_DOUBLE_EQ(credit->grossTotal(), -119);
    // The stored totals are the engine's for the stored lines.
    const EInvoiceAmounts stored = EInvoiceAmounts::forInvoice(*credit);
    EXPECT_EQ(cents(stored.grandTotal()), cents(credit->grossTotal()));
}

// A refused save must leave the context without changes and the store without a new invoice. That
// is checked for two issued statuses, for one that cannot be read, for a credit note whose
// original does not exist and for an editor without a context.
TEST_F(InvoiceEditorSaveTest, RefusesIssuedAndUnreadableStatusesAndCreditsWithoutOriginal)
{
    for (const char* status : { "sent", "paid", "bezahlt?" }) {
        Invoice* invoice = addInvoice(m_client, QStringLiteral("RE-1"), QString::fromLatin1(status));
        // Saved before the editor starts, so that hasChanges below speaks of the refused save and
        // not of the fixture's own insert.
        ASSERT_SAVED(view());
        auto editor = makeEditor();
        editor->loadInvoice(*invoice);
        const Result<Invoice*> saved = editor->save(m_company);
        ASSERT_FALSE(saved.ok()) << status;
        // A status nobody can read is treated as issued. Taking it for a draft would open a
        // possibly issued invoice to changes.
        EXPECT_EQ(saved.error(), InvoiceEditorViewModel::saveError(InvoiceEditorViewModel::SaveError::issuedInvoiceImmutable));
        EXPECT_FALSE(view().hasChanges());
    }
    auto credit = filledEditor(DocumentType::creditNote);
    // A fresh id that belongs to no stored invoice, so the original has to be looked up to notice
    // that it is missing.
    credit->setOriginalInvoiceID(QUuid::createUuid());
    // The loop has already stored invoices, so the count is compared with this value and not with
    // zero.
    const int before = count("Invoice");
    const Result<Invoice*> refused = credit->save(m_company);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().description(), LocalizedStrings::text(QStringLiteral("invoiceEditor.originalMissing")));
    EXPECT_EQ(count("Invoice"), before);

    InvoiceEditorViewModel noContext;
    EXPECT_EQ(noContext.save(m_company).error().code(), 1);
}

// Checks the texts and JSON that a save writes, since other code reads these forms back. The final
// invoice of 1190 gross deducts a paid deposit of 500 × 1.19 = 595.
TEST_F(InvoiceEditorSaveTest, StoredFormsOfServiceDaysDeliveryAddressAndDeductions)
{
    Invoice* deposit = addInvoice(m_client, QStringLiteral("AB-7"), QStringLiteral("sent"), DocumentType::deposit);
    addLine(deposit, QStringLiteral("Abschlag"), 1, 500, 0.19);
    ASSERT_SAVED(view());
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *deposit, 595, false, localTime(2024, 3, 20), PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    ASSERT_SAVED(view());

    auto editor = filledEditor(DocumentType::finalInvoice);
    editor->setLineItems({ row(QStringLiteral("Schluss"), 1, 1000, 0.19) });
    editor->setDeliveryEntryMode(DeliveryEntryMode::days);
    editor->setServiceDayDrafts({ { QUuid::createUuid(), localTime(2026, 5, 3), localTime(2026, 5, 8), true } });
    editor->setHasDeliveryAddress(true);
    DeliveryAddress address;
    // The spaces around the name must be gone in the stored form, and the written-out country must
    // have become the code DE.
    address.name = QStringLiteral(" Lager Süd ");
    address.street = QStringLiteral("Lagerweg 1");
    address.postalCode = QStringLiteral("80331");
    address.city = QStringLiteral("München");
    address.country = QStringLiteral("Deutschland");
    editor->setDeliveryAddress(address);
    editor->setSelectedDepositIDs({ deposit->id() });
    editor->setDiscountValue(0);
    // A label without a discount has no meaning, so with the value 0 it must not be stored.
    editor->setDiscountLabel(QStringLiteral("Treuerabatt"));
    Result<Invoice*> saved = editor->save(m_company);
    ASSERT_TRUE(saved.ok()) << qPrintable(saved.error().fullDescription());
    Invoice* invoice = saved.value();

    EXPECT_EQ(invoice->serviceDaysData(), QStringLiteral("2026-05-03/2026-05-08"));
    EXPECT_FALSE(invoice->deliveryDate());
    EXPECT_FALSE(invoice->discountLabel());
    // A missing value becomes an empty object, so the checks below fail with readable values and
    // nothing is read from an empty optional.
    const QJsonObject json = QJsonDocument::fromJson(invoice->deliveryAddressJSON().value_or(QString()).toUtf8()).object();
    EXPECT_EQ(json.value(QStringLiteral("name")).toString(), QStringLiteral("Lager Süd"));
    EXPECT_EQ(json.value(QStringLiteral("country")).toString(), QStringLiteral("DE"));
    // Five fields were set above, yet six keys are stored: a field left empty is written as well.
    EXPECT_EQ(json.keys().size(), 6);

    const QJsonArray deductions = QJsonDocument::fromJson(invoice->depositDeductionsJSON().value_or(QByteArray())).array();
    ASSERT_EQ(deductions.size(), 1);
    const QJsonObject deduction = deductions[0].toObject();
    // QUuid prints lower-case letters and the stored form has upper-case ones, so the expected
    // text is converted before comparing.
    EXPECT_EQ(deduction.value(QStringLiteral("id")).toString(), deposit->id().toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(deduction.value(QStringLiteral("number")).toString(), QStringLiteral("AB-7"));
    // The date is stored as a number of seconds since the reference date, not as text.
    EXPECT_DOUBLE_EQ(deduction.value(QStringLiteral("date")).toDouble(), deposit->invoiceDate().secondsSinceReference());
    EXPECT_DOUBLE_EQ(deduction.value(QStringLiteral("grossTotal")).toDouble(), 595);
    // The link runs both ways: the invoice lists the deduction and the deposit names the invoice
    // that uses it. Both have to change in the same save.
    EXPECT_EQ(deposit->settledByFinalInvoiceID(), invoice->id());
    EXPECT_DOUBLE_EQ(editor->amountDue(), 1190 - 595);
    // The ledger works from the stored invoice and the editor from its form. Both must arrive at
    // 1190 - 595 = 595.
    EXPECT_EQ(cents(InvoicePaymentLedger::of(*invoice).amountDue), cents(editor->amountDue()));

    // Deselected before the next save: the deposit is free again.
    editor->setSelectedDepositIDs({});
    ASSERT_TRUE(editor->save(m_company).ok());
    EXPECT_FALSE(deposit->settledByFinalInvoiceID());
    EXPECT_TRUE(invoice->depositDeductions().isEmpty());
}

// The second list holds a draft with a new id. The save must remove the stored payment of 50 and
// leave the one of 119, not add the two up to 169.
TEST_F(InvoiceEditorSaveTest, PaymentRowsAreReplacedByTheEditorsDrafts)
{
    auto editor = filledEditor();
    editor->addPayment();
    QList<PaymentDraft> drafts = editor->payments();
    drafts[0].amount = 50;
    drafts[0].method = PaymentMethod::bankTransfer;
    editor->setPayments(drafts);
    Result<Invoice*> saved = editor->save(m_company);
    ASSERT_TRUE(saved.ok());
    ASSERT_EQ(saved.value()->paymentRows().size(), 1);
    EXPECT_DOUBLE_EQ(saved.value()->paymentRows()[0]->amount(), 50);

    editor->setPayments({ { QUuid::createUuid(), editor->invoiceDate(), 119, PaymentMethod::cash } });
    ASSERT_TRUE(editor->save(m_company).ok());
    ASSERT_EQ(saved.value()->paymentRows().size(), 1);
    EXPECT_DOUBLE_EQ(saved.value()->paymentRows()[0]->amount(), 119);
}

// After a refused save the store must look as if nothing had been tried, and the form must still
// hold the input, so that saving again is enough once the cause is gone.
TEST_F(InvoiceEditorSaveTest, FailedSaveLeavesStoreAndFormAsTheyWere)
{
    auto editor = filledEditor();
    editor->setHeaderNote(QStringLiteral("Kopf"));
    const InvoiceEditorViewModel::Snapshot before = editor->changeSnapshot();
    const QList<LineItemFormData> rows = editor->lineItems();
    // An issued invoice whose frozen attachments the hook changes: the store's rules refuse that
    // save after the editor has written everything, as a full disk would.
    Invoice* frozen = addInvoice(m_client, QStringLiteral("RE-1"), QStringLiteral("sent"));
    // The issued invoice is stored before the hook exists; otherwise this save would be the one
    // refused.
    ASSERT_SAVED(view());
    // The hook holds this flag by reference, so the test can switch the failure off later without
    // removing the hook. The flag has to outlive the saves made through this view.
    bool failing = true;
    view().addWillSaveHook([&failing, frozen](ObjectContext&) {
        if (failing)
            frozen->setAttachmentsData(QByteArray("x"));
    });
    const Result<Invoice*> saved = editor->save(m_company);
    ASSERT_FALSE(saved.ok());
    EXPECT_FALSE(view().hasChanges());
    // Just the issued invoice remains. The draft and its rows are gone, and so is the change the
    // hook made to the attachments.
    EXPECT_EQ(count("Invoice"), 1);
    EXPECT_EQ(count("InvoiceLineItem"), 0);
    EXPECT_FALSE(frozen->attachmentsData());
    EXPECT_EQ(editor->changeSnapshot(), before);
    EXPECT_EQ(editor->lineItems(), rows);
    // The editor must not hold on to the invoice that was rolled back. With it set, the next save
    // would update an object that is no longer in the store.
    EXPECT_EQ(editor->existingInvoice(), nullptr);
    EXPECT_TRUE(InvoiceEditorViewModel::saveFailureMessage(saved.error())
                    .endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.inputKept"))));

    failing = false;
    ASSERT_TRUE(editor->save(m_company).ok());
    // The same editor, still unchanged, now saves its draft beside the issued invoice.
    EXPECT_EQ(count("Invoice"), 2);
}

// Three stages have to agree to the cent: the amounts the form shows, the totals stored by the
// save and those computed anew from the stored invoice. The XML made from that invoice must
// contain the grand total and pass the schema.
TEST_F(InvoiceEditorSaveTest, SavedInvoicesAgreeWithTheEngineAndValidateAsCII)
{
    struct Case
    {
        const char* name;
        std::function<void(InvoiceEditorViewModel&)> arrange;
    };
    const QList<Case> cases = {
        { "standard-two-rates",
            [](InvoiceEditorViewModel& e) {
                LineItemFormData a = row(QStringLiteral("Webdesign"), 12.5, 95, 0.19);
                a.position = 1;
                LineItemFormData b = row(QStringLiteral("Buch"), 3, 19.99, 0.07);
                b.position = 2;
                b.discountValue = 10;
                e.setLineItems({ a, b });
                // The 5 % covers rows of 19 % and of 7 %, so the discount has to be divided
                // between the rates, and one row has a discount of its own as well.
                e.setDiscountValue(5);
                e.setDiscountIsPercentage(true);
            } },
        { "gross-prices-fixed-discount",
            [](InvoiceEditorViewModel& e) {
                e.setPricesIncludeVat(true);
                // 99.99 / 1.19 is about 84.025 and no whole cent, so net and VAT have to be
                // rounded in a way that still adds up to the gross amount.
                LineItemFormData a = row(QStringLiteral("Pauschale"), 1, 99.99, 0.19);
                a.position = 1;
                e.setLineItems({ a });
                e.setDiscountValue(10);
                e.setDiscountIsPercentage(false);
            } },
        { "small-business",
            [](InvoiceEditorViewModel& e) {
                e.setTaxMode(TaxMode::kleinunternehmer);
                e.setVatExemption(VATExemption::custom(QStringLiteral("Gemäß § 19 UStG wird keine Umsatzsteuer berechnet.")));
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = filledEditor();
        editor->setDeliveryDate(localTime(2024, 3, 10));
        // Runs last, so a case can override what the prepared editor and the delivery date have
        // set.
        c.arrange(*editor);
        // Taken before the save, so it holds what the user saw and not values the save may have
        // written back.
        const EInvoiceAmounts shown = editor->amounts();
        Result<Invoice*> saved = editor->save(m_company);
        ASSERT_TRUE(saved.ok()) << qPrintable(saved.error().fullDescription());
        Invoice* invoice = saved.value();
        // The first three letters of the case name tell the numbers apart, for example RE-2024-sta
        // and RE-2024-gro.
        invoice->setInvoiceNumber(QStringLiteral("RE-2024-") + QString::fromLatin1(c.name).left(3));
        const EInvoiceAmounts stored = EInvoiceAmounts::forInvoice(*invoice);
        EXPECT_EQ(cents(stored.grandTotal()), cents(shown.grandTotal()));
        EXPECT_EQ(cents(invoice->grossTotal()), cents(shown.grandTotal()));
        // The stored net total is the basis after discounts, on which the VAT is charged, and not
        // the plain sum of the rows.
        EXPECT_EQ(cents(invoice->netTotal()), cents(shown.taxBasisTotal()));
        EXPECT_EQ(cents(invoice->vatTotal()), cents(shown.taxTotal()));
        const QByteArray xml = ZUGFeRDGenerator(ZUGFeRDProfile::comfort).generate(*invoice, *m_company);
        // QByteArray::number writes a decimal point under each locale, as the XML needs it.
        EXPECT_TRUE(xml.contains(QByteArray::number(shown.grandTotal(), 'f', 2))) << c.name;
        EXPECT_EQ(schemaErrors(xml, QString::fromLatin1(c.name)), QString());
    }
}
