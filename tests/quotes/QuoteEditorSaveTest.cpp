// The save of the quote editor: the stored draft without number, snapshots, company, stored rates
// and categories, rows matched by id, the lock, and a failed save that leaves store and form alone.
#include "QuoteEditorFixture.h"

#include "invoices/InvoiceEditorViewModel.h"
#include "model/AdditionalCompany.h"
#include "model/QuoteStatus.h"
#include "store/LocalizedStrings.h"
#include "store/StoredRecordWatch.h"
#include "tax/Money.h"

#include "TestSupport.h"

#include <functional>

// These cases save through a form and then look at what the store holds: the quote, its snapshots
// and its lines. filledEditor() supplies the usual form and saved() runs a save that is expected
// to work, while cases about a refusal or a failure call save() themselves and read the error.
// Many cases save more than once through the same editor, because the second save has to update
// the quote that the first one made.
class QuoteEditorSaveTest : public QuoteEditorTest
{
protected:
    // Gives a form with a client and two rows: 4 × 95 = 380 at 19 % and 1 × 50 at 7 %, so 430 net.
    // The totals in the first case rest on these numbers. The client is also kept in m_client, so
    // a case can still change it between this call and the save.
    std::unique_ptr<QuoteEditorViewModel> filledEditor()
    {
        auto editor = makeEditor();
        m_client = addClient();
        editor->setSelectedClient(m_client);
        LineItemFormData first = row(QStringLiteral("Beratung"), 4, 95);
        first.position = 1;
        LineItemFormData second = row(QStringLiteral("Material"), 1, 50, 0.07);
        second.position = 2;
        editor->setLineItems({ first, second });
        return editor;
    }

    // Saves with the main company and returns the stored quote, or nullptr when the save fails. A
    // failure is reported with EXPECT_TRUE, which lets the case run on, so a case that reads the
    // quote needs its own ASSERT_NE against nullptr to stop there.
    Quote* saved(QuoteEditorViewModel& editor)
    {
        const Result<Quote*> result = editor.save(m_company);
        EXPECT_TRUE(result.ok()) << qPrintable(result.ok() ? QString() : result.error().fullDescription());
        return result.ok() ? result.value() : nullptr;
    }

    // Null until filledEditor() runs. Each call adds another client and points this at the newest
    // one.
    Client* m_client = nullptr;
};

TEST_F(QuoteEditorSaveTest, NewQuoteIsADraftWithoutNumberWithSnapshotsAndEngineTotals)
{
    // The VAT ID and the language are set after the client was selected, yet the snapshots have to
    // carry them. The save therefore takes the snapshots from the client as it is at that moment,
    // not as it was when it was picked.
    auto editor = filledEditor();
    m_client->setVatID(QStringLiteral("DE123456789"));
    m_client->setLanguageCode(QStringLiteral("en"));
    Quote* quote = saved(*editor);
    ASSERT_NE(quote, nullptr);
    EXPECT_EQ(quote->quoteNumber(), QString());
    EXPECT_EQ(quote->statusRaw(), QStringLiteral("draft"));
    EXPECT_EQ(quote->displayNumber(), LocalizedStrings::text(QStringLiteral("Nr. folgt")));
    EXPECT_EQ(quote->clientNameSnapshot(), QStringLiteral("Muster GmbH"));
    EXPECT_TRUE(quote->clientAddressSnapshot().contains(QStringLiteral("Hauptstraße 1")));
    EXPECT_EQ(quote->clientVATIDSnapshot(), QStringLiteral("DE123456789"));
    EXPECT_EQ(quote->languageCodeSnapshot(), QStringLiteral("en"));
    EXPECT_FALSE(quote->companyID().has_value());
    // The form's amounts are the yardstick for the stored totals. By hand: 380 × 0.19 = 72.20 and
    // 50 × 0.07 = 3.50, so the gross total is 430 + 75.70 = 505.70.
    const EInvoiceAmounts amounts = editor->amounts();
    EXPECT_DOUBLE_EQ(quote->netTotal(), 430);
    EXPECT_DOUBLE_EQ(quote->vatTotal(), amounts.taxTotal());
    EXPECT_DOUBLE_EQ(quote->grossTotal(), Money::roundedToCents(430 + 380 * 0.19 + 50 * 0.07));
    // After the save the editor holds the stored quote, which makes the next save an update. The
    // stored line has the same id as its form row; later saves need this to pair rows with lines.
    EXPECT_EQ(editor->existingQuote(), quote);
    EXPECT_EQ(quote->sortedLineItems().size(), 2);
    EXPECT_EQ(quote->sortedLineItems()[0]->id(), editor->lineItems()[0].id);
}

TEST_F(QuoteEditorSaveTest, WithoutClientTheSnapshotsAreEmptyAndTheProfileGivesTheCompany)
{
    auto* additional = view().insert<AdditionalCompany>();
    additional->setCompanyName(QStringLiteral("Zweitfirma"));
    ASSERT_SAVED(view());

    // Built by hand so that configure() and save() both get the additional company, whose id then
    // has to appear on the quote.
    auto editor = std::make_unique<QuoteEditorViewModel>();
    editor->configure(&view(), additional);
    editor->addLineItem();
    const Result<Quote*> result = editor->save(additional);
    ASSERT_TRUE(result.ok());
    Quote* quote = result.value();
    EXPECT_EQ(quote->companyID(), additional->id());
    // Without a client, name and address read as empty strings, while VAT ID and language are
    // optionals and hold no value at all.
    EXPECT_EQ(quote->clientNameSnapshot(), QString());
    EXPECT_EQ(quote->clientAddressSnapshot(), QString());
    EXPECT_FALSE(quote->clientVATIDSnapshot().has_value());
    EXPECT_FALSE(quote->languageCodeSnapshot().has_value());

    // A client of the additional company takes that company even when the main profile saves.
    Client* client = addClient();
    client->setCompanyID(additional->id());
    auto forClient = makeEditor();
    forClient->setSelectedClient(client);
    forClient->addLineItem();
    Quote* clientQuote = saved(*forClient);
    ASSERT_NE(clientQuote, nullptr);
    EXPECT_EQ(clientQuote->companyID(), additional->id());
}

TEST_F(QuoteEditorSaveTest, LabelsTextsAndExemptionAreStoredAsTheyApply)
{
    // A label is stored only together with a discount and only if something is left after
    // trimming. It is cut to 30 characters: "Sonderrabatt für langjährige " takes 29, so just the
    // K of the last word fits.
    const struct
    {
        const char* label;
        double discount;
        std::optional<QString> stored;
    } labels[] = {
        { "Sonderrabatt für langjährige Kundschaft 2024", 5, QStringLiteral("Sonderrabatt für langjährige K") },
        { "Sonderrabatt für langjährige Kundschaft 2024", 0, std::nullopt },
        { "   ", 5, std::nullopt },
        { "  Treue  ", 5, QStringLiteral("Treue") },
    };
    for (const auto& c : labels) {
        auto editor = filledEditor();
        // The umlauts take two bytes each in UTF-8 but count as one character in a QString.
        // Reading the literal as Latin-1 would double them and move the cut at 30.
        editor->setDiscountLabel(QString::fromUtf8(c.label));
        editor->setDiscountValue(c.discount);
        Quote* quote = saved(*editor);
        ASSERT_NE(quote, nullptr);
        EXPECT_EQ(quote->discountLabel(), c.stored) << c.label << " " << c.discount;
    }

    auto editor = filledEditor();
    // Notes are treated differently from the discount label: three blanks are stored as typed, and
    // only an empty note becomes no value.
    editor->setHeaderNote(QStringLiteral("   "));
    editor->setFooterNote(QString());
    editor->setVatExemption(VATExemption::custom(QStringLiteral("Steuerfrei nach § 4 Nr. 21 UStG")));
    Quote* quote = saved(*editor);
    EXPECT_EQ(quote->headerNote(), QStringLiteral("   "));
    EXPECT_FALSE(quote->footerNote().has_value());
    // No row is exempt: the reason is not stored.
    EXPECT_FALSE(quote->vatExemptionRaw().has_value());

    // The row was built with 19 %. Once its category is E, the store must hold rate 0 with it, and
    // the exemption reason set earlier in the form is now stored as well, because a row needs it.
    LineItemFormData exempt = editor->lineItems()[0];
    exempt.vatCategoryRaw = QStringLiteral("E");
    editor->updateLineItem(exempt);
    quote = saved(*editor);
    EXPECT_EQ(quote->vatExemptionRaw(), QStringLiteral("Steuerfrei nach § 4 Nr. 21 UStG"));
    EXPECT_EQ(quote->sortedLineItems()[0]->vatRate(), 0);
    EXPECT_EQ(quote->sortedLineItems()[0]->vatCategoryRaw(), QStringLiteral("E"));
}

TEST_F(QuoteEditorSaveTest, StoredRatesCategoriesAndPurchasePricesFollowTheTaxMode)
{
    auto editor = filledEditor();
    // Category Z goes with rate 0. The first row has both and keeps its Z; the second claims Z at
    // 7 %, so the save drops the category and keeps the rate.
    LineItemFormData zeroRated = row(QStringLiteral("Buch Z"), 1, 10, 0);
    zeroRated.vatCategoryRaw = QStringLiteral("Z");
    LineItemFormData staleZ = row(QStringLiteral("Alt Z"), 1, 10, 0.07);
    staleZ.vatCategoryRaw = QStringLiteral("Z");
    LineItemFormData bought = row(QStringLiteral("Gebraucht"), 1, 500, 0.19);
    bought.purchasePrice = 300;
    editor->setLineItems({ zeroRated, staleZ, bought });
    Quote* quote = saved(*editor);
    ASSERT_NE(quote, nullptr);
    QList<QuoteLineItem*> lines = quote->sortedLineItems();
    EXPECT_EQ(lines[0]->vatCategoryRaw(), QStringLiteral("Z"));
    EXPECT_FALSE(lines[1]->vatCategoryRaw().has_value());
    EXPECT_DOUBLE_EQ(lines[1]->vatRate(), 0.07);
    // Purchase prices belong to the margin schemes only.
    EXPECT_FALSE(lines[2]->purchasePriceValue().has_value());

    // The form still shows the rates: the store holds 0 outside regular taxation.
    QList<LineItemFormData> rows = editor->lineItems();
    // The switch sets the rates in the form to 0, so the rows copied before it are put back
    // afterwards. The form then holds 7 % and 19 % under a margin scheme, and the zeros checked
    // below can only come from the save itself.
    editor->setTaxMode(TaxMode::marginSecondHand);
    editor->setLineItems(rows);
    quote = saved(*editor);
    lines = quote->sortedLineItems();
    for (const QuoteLineItem* line : lines)
        EXPECT_EQ(line->vatRate(), 0) << qPrintable(line->name());
    // The price of 300 was left out of the first save but stayed in the form row, so the second
    // save can store it.
    EXPECT_EQ(lines[2]->purchasePriceValue(), 300);
    EXPECT_EQ(quote->taxModeRaw(), QStringLiteral("marginSecondHand"));
}

TEST_F(QuoteEditorSaveTest, RemovedRowsAreDeletedOnceAndUntouchedRowsStayUnchanged)
{
    auto editor = filledEditor();
    editor->addTextItem();
    Quote* quote = saved(*editor);
    ASSERT_NE(quote, nullptr);
    // A line another window added to the same quote.
    auto* foreign = view().insert<QuoteLineItem>();
    foreign->setName(QStringLiteral("Fremd"));
    foreign->setItemType(QStringLiteral("standard"));
    foreign->setPosition(9);
    foreign->setQuote(quote);
    ASSERT_SAVED(view());

    // The id is read before the removal, since index 1 means another row afterwards. Four lines
    // are stored at this point: two filled rows, the text row and the foreign line. Removing one
    // must leave three. A save that deleted every stored line missing from the form would take the
    // foreign one too and leave two.
    const QUuid removedID = editor->lineItems()[1].id;
    editor->removeLineItems({ 1 });
    ASSERT_TRUE(editor->save(m_company).ok());
    EXPECT_EQ(count(QuoteLineItem::fetchRequest()), 3);
    for (const QuoteLineItem* line : quote->sortedLineItems())
        EXPECT_NE(line->id(), removedID);

    // Saving again: one row edited; only that row is written, nothing further is deleted.
    LineItemFormData edited = editor->lineItems()[0];
    edited.unitPrice = 99;
    editor->updateLineItem(edited);
    QList<ManagedObject*> written;
    // The changed objects are collected while the save is under way. The first non-empty list is
    // kept, so a further run of the hook within the same save cannot replace it.
    view().addWillSaveHook([&written](ObjectContext& context) {
        if (written.isEmpty())
            written = context.updatedObjects();
    });
    ASSERT_TRUE(editor->save(m_company).ok());
    EXPECT_EQ(count(QuoteLineItem::fetchRequest()), 3);
    // The list may hold other records, such as the quote itself, so only line items are counted.
    // Exactly one is expected: the row whose price changed.
    int writtenLines = 0;
    for (ManagedObject* object : written) {
        if (auto* line = ManagedObject::as<QuoteLineItem>(object)) {
            ++writtenLines;
            EXPECT_EQ(line->id(), edited.id);
        }
    }
    EXPECT_EQ(writtenLines, 1);
}

TEST_F(QuoteEditorSaveTest, AcceptedConfirmedOrInvoicedQuotesRefuseAndStayUnchanged)
{
    // Each entry puts one condition on a fresh quote. The last two differ only in the status of
    // the deposit invoice that points to the quote: a cancelled one leaves the quote open, a live
    // one locks it. The pair also shows that the status "sent" does not lock by itself.
    const struct
    {
        const char* name;
        std::function<void(Quote&, ObjectContext&)> arrange;
        bool locked;
    } cases[] = {
        { "accepted", [](Quote& q, ObjectContext&) { q.setStatusRaw(QStringLiteral("accepted")); }, true },
        { "confirmed", [](Quote& q, ObjectContext&) { q.setOrderConfirmationNumber(QStringLiteral("AB-1")); }, true },
        { "partial invoice",
            [](Quote& q, ObjectContext&) { q.sortedLineItems()[0]->setInvoicedInvoiceID(QUuid::createUuid()); }, true },
        { "converted", [](Quote& q, ObjectContext&) { q.setConvertedToInvoiceID(QUuid::createUuid()); }, true },
        { "sent with cancelled deposit",
            [](Quote& q, ObjectContext& context) {
                q.setStatusRaw(QStringLiteral("sent"));
                auto* deposit = context.insert<Invoice>();
                deposit->setDocumentTypeRaw(QStringLiteral("deposit"));
                deposit->setStatusRaw(QStringLiteral("cancelled"));
                deposit->setSourceQuoteID(q.id());
            },
            false },
        { "sent with live deposit",
            [](Quote& q, ObjectContext& context) {
                q.setStatusRaw(QStringLiteral("sent"));
                auto* deposit = context.insert<Invoice>();
                deposit->setDocumentTypeRaw(QStringLiteral("deposit"));
                deposit->setStatusRaw(QStringLiteral("sent"));
                deposit->setSourceQuoteID(q.id());
            },
            true },
    };
    for (const auto& c : cases) {
        Client* client = addClient();
        Quote* quote = addQuote(client, { row(QStringLiteral("Alt"), 1, 10) });
        c.arrange(*quote, view());
        // What arrange() did must be stored before the editor loads the quote. Otherwise
        // hasChanges() further down would report those changes instead of anything the refused
        // save left behind.
        ASSERT_SAVED(view());
        auto editor = makeEditor();
        editor->load(*quote);
        // The form gets a new note and a second row, so a save that wrote part of its work before
        // refusing would show up in the stored note or in the line count.
        editor->setHeaderNote(QStringLiteral("geändert"));
        editor->addLineItem();
        const Result<Quote*> result = editor->save(m_company);
        EXPECT_EQ(!result.ok(), c.locked) << c.name;
        if (c.locked) {
            EXPECT_EQ(result.error().description(),
                QStringLiteral("Nach Annahme oder Abrechnung lässt sich das Angebot nicht mehr bearbeiten. Für "
                               "Änderungen duplizieren Sie es."))
                << c.name;
            EXPECT_FALSE(view().hasChanges()) << c.name;
            EXPECT_FALSE(quote->headerNote().has_value()) << c.name;
            EXPECT_EQ(quote->sortedLineItems().size(), 1) << c.name;
        }
    }
}

// Another window or process deletes the quote while the editor holds input; the view context
// merges that save.
TEST_F(QuoteEditorSaveTest, AQuoteDeletedElsewhereIsNeverSavedSilentlyAndTheInputBecomesANewQuote)
{
    auto editor = filledEditor();
    Quote* quote = saved(*editor);
    ASSERT_NE(quote, nullptr);
    editor->setHeaderNote(QStringLiteral("Wie besprochen"));
    saveInAnotherContext(controller(), *quote, [](ObjectContext& context, ManagedObject& record) { context.deleteObject(&record); });
    // The merge may arrive some time after the other context has saved, so the case waits until
    // the record turns invalid. From here on the old pointer is only compared, not read through.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !quote->isValid(); }));
    EXPECT_EQ(editor->storedRecord().state(), StoredRecordWatch::State::deletedElsewhere);

    const Result<Quote*> refused = editor->save(m_company);
    ASSERT_FALSE(refused.ok()) << "a save that writes nothing is no success";
    EXPECT_EQ(refused.error().description(), LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.quote")));
    // A count that fails gives -1, so it cannot pass for the expected 0.
    EXPECT_EQ(view().count(Quote::fetchRequest()).valueOr(-1), 0);
    EXPECT_EQ(editor->headerNote(), QStringLiteral("Wie besprochen"));

    // Until this call the editor stays tied to the deleted record and refuses to save. Afterwards
    // the same form, note and rows included, is inserted as a new quote. The store then holds one
    // quote and two lines, so nothing of the deleted one is left.
    editor->detachFromStoredQuote();
    Quote* made = saved(*editor);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, quote);
    EXPECT_EQ(made->headerNote(), QStringLiteral("Wie besprochen"));
    EXPECT_EQ(made->lineItems().size(), 2);
    EXPECT_EQ(view().count(Quote::fetchRequest()).valueOr(-1), 1);
    EXPECT_EQ(view().count(QuoteLineItem::fetchRequest()).valueOr(-1), 2);
}

TEST_F(QuoteEditorSaveTest, NoContextRefusesWithTheInvoiceEditorsError)
{
    // configure() is not called, so there is no context to write to. A company and a row are
    // given, which leaves the missing context as the reason for the refusal.
    QuoteEditorViewModel editor;
    editor.addLineItem();
    const Result<Quote*> result = editor.save(m_company);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().description(), LocalizedStrings::text(QStringLiteral("Kein Datenbank-Kontext verfügbar")));
    EXPECT_EQ(count(Quote::fetchRequest()), 0);
}

TEST_F(QuoteEditorSaveTest, FailedStoreSaveLeavesNoQuoteBehindAndTheFormAsItWas)
{
    auto editor = filledEditor();
    editor->setHeaderNote(QStringLiteral("Kopf"));
    const QuoteEditorViewModel::Snapshot before = editor->changeSnapshot();
    makeSavesFail();
    const Result<Quote*> result = editor->save(m_company);
    ASSERT_FALSE(result.ok());
    // The failed save has to take its inserted quote and lines back out of the context; otherwise
    // the next save of that context would write them. The editor must not hold on to the quote
    // either, so existingQuote() stays null and the form equals the snapshot taken before.
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(count(Quote::fetchRequest()), 0);
    EXPECT_EQ(count(QuoteLineItem::fetchRequest()), 0);
    EXPECT_EQ(editor->changeSnapshot(), before);
    EXPECT_EQ(editor->existingQuote(), nullptr);
    EXPECT_TRUE(InvoiceEditorViewModel::saveFailureMessage(result.error())
                    .endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.inputKept"))));

    // The retry uses the same editor and context. A leftover from the failed attempt would show
    // here as a second quote or as more than two lines.
    m_failSaves = false;
    ASSERT_TRUE(editor->save(m_company).ok());
    EXPECT_EQ(count(Quote::fetchRequest()), 1);
    EXPECT_EQ(count(QuoteLineItem::fetchRequest()), 2);
}
