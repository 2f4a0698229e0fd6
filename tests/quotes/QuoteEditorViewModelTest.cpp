// The quote editor's model: company and client defaults, load and copy, the seeded texts and tax
// setting, taxation switches, row operations, totals and the change snapshot.
#include "QuoteEditorFixture.h"

#include "quotes/QuoteEditorLineNumbers.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/Money.h"

#include <functional>

TEST_F(QuoteEditorTest, ValidityTakesTheProfileDaysOnlyBetweenOneAndThreeHundredSixtyFive)
{
    // The values sit on both sides of the limits: 1 and 365 are taken as they are, while 0, a
    // negative number and 366 fall back to 30 days. The profile is changed before each editor is
    // made, since the date is worked out when the editor is configured.
    const struct
    {
        int profileDays;
        int expected;
    } cases[] = { { 0, 30 }, { -4, 30 }, { 366, 30 }, { 1, 1 }, { 14, 14 }, { 365, 365 } };
    for (const auto& c : cases) {
        m_company->setQuoteValidityDays(c.profileDays);
        auto editor = makeEditor();
        EXPECT_EQ(editor->validUntilDate(), editor->quoteDate().addingDays(c.expected)) << c.profileDays;
    }
    // Despite its name, this editor is configured, with a context but no company. A null company
    // is valid input and leads to the same 30 days.
    QuoteEditorViewModel unconfigured;
    unconfigured.configure(&view(), nullptr);
    EXPECT_EQ(unconfigured.validUntilDate(), unconfigured.quoteDate().addingDays(30));
}

TEST_F(QuoteEditorTest, ConfigureFillsTheCompanyDefaultsAndShowsTheNextNumberWithoutClaimingIt)
{
    m_company->setDefaultQuoteHeaderNote(QStringLiteral("Wir bieten Ihnen an:"));
    m_company->setDefaultInvoiceNotes(QStringLiteral("Mit freundlichen Grüßen"));
    m_company->setDefaultPricesIncludeVat(true);
    m_company->setVatExemptionRaw(QStringLiteral("Steuerfrei nach § 4 UStG"));
    m_company->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    // Saved before the editor exists, so that hasChanges() below speaks of the editor alone.
    // Claiming a number would leave a change in the context.
    ASSERT_SAVED(view());

    auto editor = makeEditor();
    EXPECT_EQ(editor->headerNote(), QStringLiteral("Wir bieten Ihnen an:"));
    EXPECT_EQ(editor->footerNote(), QStringLiteral("Mit freundlichen Grüßen"));
    // Beside the visible text the editor remembers what it filled in itself. The same holds for
    // the tax setting. These seeded values are what tells a default from the user's own input when
    // the client changes.
    EXPECT_EQ(editor->seededHeaderNote(), editor->headerNote());
    EXPECT_TRUE(editor->pricesIncludeVat());
    EXPECT_EQ(editor->taxMode(), TaxMode::kleinunternehmer);
    EXPECT_EQ(editor->seededTaxSetting().taxMode, TaxMode::kleinunternehmer);
    ASSERT_TRUE(editor->vatExemption().has_value());
    EXPECT_EQ(editor->vatExemption()->storedValue(), QStringLiteral("Steuerfrei nach § 4 UStG"));

    EXPECT_FALSE(editor->previewQuoteNumber().isEmpty());
    // Looking again shows the same number: nothing was claimed.
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(makeEditor()->previewQuoteNumber(), editor->previewQuoteNumber());
}

TEST_F(QuoteEditorTest, ClientChangeReplacesOnlyTextsTheUserHasNotTouched)
{
    Client* first = addClient(QStringLiteral("Erste GmbH"));
    first->setHeaderNoteTemplate(QStringLiteral("Text für Erste"));
    Client* second = addClient(QStringLiteral("Zweite GmbH"));
    second->setHeaderNoteTemplate(QStringLiteral("Text für Zweite"));
    second->setFooterNoteTemplate(QStringLiteral("Fuß für Zweite"));

    // The header still equals the seeded text of the first client, so picking the second client
    // replaces it. The footer was just as untouched and takes the second client's template.
    auto editor = makeEditor();
    editor->setSelectedClient(first);
    EXPECT_EQ(editor->headerNote(), QStringLiteral("Text für Erste"));
    editor->setSelectedClient(second);
    EXPECT_EQ(editor->headerNote(), QStringLiteral("Text für Zweite"));
    EXPECT_EQ(editor->footerNote(), QStringLiteral("Fuß für Zweite"));

    // The user's own text stays through the change of client, yet the seeded value moves on to the
    // new client's template. Shown and seeded text now differ, which marks the header as edited.
    editor->setHeaderNote(QStringLiteral("Eigener Text"));
    editor->setSelectedClient(first);
    EXPECT_EQ(editor->headerNote(), QStringLiteral("Eigener Text"));
    EXPECT_EQ(editor->seededHeaderNote(), QStringLiteral("Text für Erste"));
    // The untouched footer follows: the first client has none, so the profile's (none) applies.
    EXPECT_EQ(editor->footerNote(), QString());
}

TEST_F(QuoteEditorTest, TaxSettingFollowsTheClientOnlyUntilTheUserPicksAnother)
{
    Client* abroad = addClient(QStringLiteral("Abroad BV"));
    abroad->setDefaultTaxModeRaw(QStringLiteral("reverseCharge"));
    Client* local = addClient(QStringLiteral("Lokal GmbH"));

    // The second client has no tax mode of its own. Picking it must bring back the profile's
    // regular taxation and not leave the reverse charge of the client before.
    auto editor = makeEditor();
    editor->setSelectedClient(abroad);
    EXPECT_EQ(editor->taxMode(), TaxMode::reverseCharge);
    editor->setSelectedClient(local);
    EXPECT_EQ(editor->taxMode(), TaxMode::regular);

    // The chosen mode differs from the seeded one, so the client no longer changes it. The seeded
    // setting is still updated to what this client would have brought.
    editor->setTaxMode(TaxMode::exportSupply);
    editor->setSelectedClient(abroad);
    EXPECT_EQ(editor->taxMode(), TaxMode::exportSupply);
    EXPECT_EQ(editor->seededTaxSetting().taxMode, TaxMode::reverseCharge);
}

TEST_F(QuoteEditorTest, LeavingRegularTaxationZeroesEveryRowAndComingBackRestoresNothing)
{
    // The text row is there on purpose: the switch sets the rate of every row to 0, whatever its
    // type. The old rates of 19 % and 7 % are not kept, so after the way back each row still has 0
    // and needs its rate entered again.
    auto editor = makeEditor();
    editor->setLineItems({ row(QStringLiteral("A"), 1, 100, 0.19), row(QStringLiteral("B"), 1, 50, 0.07),
        row(QStringLiteral("Hinweis"), 1, 0, 0.19, QStringLiteral("text")) });
    editor->setTaxMode(TaxMode::kleinunternehmer);
    for (const LineItemFormData& line : editor->lineItems())
        EXPECT_EQ(line.vatRate, 0);
    editor->setTaxMode(TaxMode::regular);
    for (const LineItemFormData& line : editor->lineItems())
        EXPECT_EQ(line.vatRate, 0);
}

TEST_F(QuoteEditorTest, FlatRateSwitchReRatesTheRowsUnderRegularTaxationOnly)
{
    m_company->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    m_company->setTaxModeRaw(QStringLiteral("regular"));
    m_company->setDefaultVATRate(0.19);
    auto editor = makeEditor();
    // The profile names a scheme, so the editor is first put on none. Only then is the next call a
    // real switch that has to change the rate of the row.
    editor->setFlatRateScheme(std::nullopt);
    editor->setLineItems({ row(QStringLiteral("Heu"), 1, 100, 0.19) });

    editor->setFlatRateScheme(FlatRateScheme(FlatRateScheme::germanAgriculture));
    ASSERT_TRUE(editor->flatRateApplies());
    // The flat rate depends on the quote date, so the expected value is looked up for that date
    // and not written as a number. The list of rates offered to the user follows the same date.
    EXPECT_DOUBLE_EQ(editor->lineItems()[0].vatRate, AgriculturalFlatRates::rates(editor->quoteDate()).general);
    EXPECT_EQ(editor->vatChoices(), AgriculturalFlatRates::vatChoices(editor->quoteDate()));

    // Leaving the scheme brings the row back to 19 %, which is the profile's default rate and also
    // the rate the row had at first.
    editor->setFlatRateScheme(std::nullopt);
    EXPECT_DOUBLE_EQ(editor->lineItems()[0].vatRate, 0.19);
    // A flat rate left in a row while the quote is not under the scheme is hinted at.
    editor->setLineItems({ row(QStringLiteral("Heu"), 1, 100, AgriculturalFlatRates::rates(editor->quoteDate()).general) });
    EXPECT_TRUE(editor->showsFlatRateLeftoverHint());

    // The mode is changed first and the scheme set second. Reverse charge has already put the row
    // to 0, and the scheme must not give it a flat rate again: it is set on the quote but does not
    // apply.
    editor->setTaxMode(TaxMode::reverseCharge);
    editor->setFlatRateScheme(FlatRateScheme(FlatRateScheme::germanAgriculture));
    EXPECT_EQ(editor->lineItems()[0].vatRate, 0);
    EXPECT_FALSE(editor->flatRateApplies());
}

TEST_F(QuoteEditorTest, FlatRateMismatchesNameRatesTheSchemeDoesNotAllowAndTheAdjustActionFixesThem)
{
    m_company->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    auto editor = makeEditor();
    editor->setFlatRateScheme(FlatRateScheme(FlatRateScheme::germanAgriculture));
    // A rate of 0 under category Z is allowed beside the scheme and must not be listed. The two
    // rows at 7 % check that a rate used more than once is named once.
    LineItemFormData zeroRated = row(QStringLiteral("Z"), 1, 10, 0);
    zeroRated.vatCategoryRaw = QStringLiteral("Z");
    editor->setLineItems({ row(QStringLiteral("A"), 1, 10, 0.19), row(QStringLiteral("B"), 1, 10, 0.07),
        row(QStringLiteral("C"), 1, 10, 0.07), zeroRated });
    const QList<double> mismatches = editor->flatRateMismatches();
    EXPECT_FALSE(mismatches.contains(0.0));
    EXPECT_TRUE(mismatches.contains(0.07));
    EXPECT_EQ(mismatches.count(0.07), 1);

    // Adjusting must clear the whole list in one go, so that no row keeps a rate the scheme does
    // not allow on the quote date.
    editor->adjustFlatRatesToQuoteDate();
    EXPECT_TRUE(editor->flatRateMismatches().isEmpty());
}

TEST_F(QuoteEditorTest, NewRowsTakeTheNextPositionAndTheDefaultRateOfTheirKind)
{
    m_company->setDefaultVAT(VATChoice::exempt());
    auto editor = makeEditor();
    // The positions 1, 2 and 5 leave a gap. The new row gets the highest position plus one, 5 + 1
    // = 6; counting the rows would give 4, which lies before C.
    LineItemFormData a = row(QStringLiteral("A"), 1, 1);
    a.position = 1;
    LineItemFormData b = row(QStringLiteral("B"), 1, 1);
    b.position = 2;
    LineItemFormData c = row(QStringLiteral("C"), 1, 1);
    c.position = 5;
    editor->setLineItems({ a, b, c });
    editor->addLineItem();
    const LineItemFormData added = editor->lineItems().last();
    EXPECT_EQ(added.position, 6);
    // The category comes from the profile's default, which is exempt here. Quantity 1 and a
    // percentage discount are the starting values of a new row.
    EXPECT_EQ(added.vatCategoryRaw, QStringLiteral("E"));
    EXPECT_EQ(added.quantity, 1);
    EXPECT_TRUE(added.discountIsPercentage);

    editor->addPageBreak();
    EXPECT_EQ(editor->lineItems().last().name, QStringLiteral("--- Seitenumbruch ---"));
    EXPECT_EQ(editor->lineItems().last().position, 7);

    // Outside regular taxation a new row starts at rate 0, so that it agrees with the rows the
    // switch has already changed.
    editor->setTaxMode(TaxMode::reverseCharge);
    editor->addLineItem();
    EXPECT_EQ(editor->lineItems().last().vatRate, 0);

    // This editor was never configured. Adding a row must still work and falls back to 19 %.
    QuoteEditorViewModel noProfile;
    noProfile.addLineItem();
    EXPECT_DOUBLE_EQ(noProfile.lineItems()[0].vatRate, 0.19);
}

TEST_F(QuoteEditorTest, MovesAndRemovalsFollowListMoveRulesAndRenumberOneToN)
{
    auto names = [](const QuoteEditorViewModel& editor) {
        QString result;
        for (const LineItemFormData& line : editor.lineItems())
            result += line.name;
        return result;
    };
    // The destination counts in the list as it was before the move. Rows taken from above it shift
    // it up: for offsets 0 and 2 with destination 4, B and D remain, the target becomes 4 − 2 = 2,
    // and the result is BDAC. Moved rows keep their order among themselves. Moving row 2 to 2
    // changes nothing.
    const struct
    {
        QSet<qsizetype> offsets;
        qsizetype destination;
        const char* expected;
    } moves[] = {
        { { 0 }, 2, "BACD" }, // one down: destination index + 2
        { { 3 }, 2, "ABDC" }, // one up: destination index − 1
        { { 1 }, 0, "BACD" },
        { { 0 }, 4, "BCDA" },
        { { 0, 2 }, 4, "BDAC" },
        { { 2 }, 2, "ABCD" },
    };
    for (const auto& move : moves) {
        auto editor = makeEditor();
        QList<LineItemFormData> rows;
        for (const char* name : { "A", "B", "C", "D" }) {
            rows.append(row(QString::fromLatin1(name), 1, 1));
            // Starting at 10, 20, 30 and 40 makes the renumbering visible. Even the move that
            // leaves the order alone has to end with positions 1 to 4.
            rows.last().position = 10 * int(rows.size());
        }
        editor->setLineItems(rows);
        editor->moveLineItems(move.offsets, move.destination);
        EXPECT_EQ(names(*editor), QString::fromLatin1(move.expected));
        for (qsizetype i = 0; i < editor->lineItems().size(); ++i)
            EXPECT_EQ(editor->lineItems()[i].position, i + 1);
    }

    // Removing the first row closes the gap too: B and C move up to positions 1 and 2.
    auto editor = makeEditor();
    editor->setLineItems({ row(QStringLiteral("A"), 1, 1), row(QStringLiteral("B"), 1, 1), row(QStringLiteral("C"), 1, 1) });
    editor->removeLineItems({ 0 });
    EXPECT_EQ(names(*editor), QStringLiteral("BC"));
    EXPECT_EQ(editor->lineItems()[0].position, 1);
    EXPECT_EQ(editor->lineItems()[1].position, 2);
}

TEST_F(QuoteEditorTest, LoadKeepsIdsAndLinksAndCopyStartsAFreshQuote)
{
    Client* client = addClient();
    // The first row is tied to an invoice and the second is marked as not ordered. Loading must
    // keep both marks, since they belong to this quote; a copy must drop both, as nothing of the
    // new quote has been invoiced or declined.
    LineItemFormData invoiced = row(QStringLiteral("Teil 1"), 2, 40);
    invoiced.invoicedInvoiceID = QUuid::createUuid();
    LineItemFormData unordered = row(QStringLiteral("Option"), 1, 15, 0.07);
    unordered.notOrdered = true;
    Quote* source = addQuote(client, { invoiced, unordered }, QStringLiteral("accepted"));
    source->setQuoteNumber(QStringLiteral("AN-2024-007"));
    source->setQuoteDate(localTime(2024, 3, 1));
    source->setValidUntilDate(localTime(2024, 3, 31));
    // A stored tax mode that nobody knows must not stop the load; the editor falls back to regular
    // taxation.
    source->setTaxModeRaw(QStringLiteral("unbekannt"));
    source->setDiscountValue(5);
    source->setDiscountIsPercentage(true);
    source->setDiscountLabel(QStringLiteral("Treue"));
    source->setHeaderNote(QStringLiteral("Kopf"));
    ASSERT_SAVED(view());

    auto loaded = makeEditor();
    loaded->load(*source);
    EXPECT_EQ(loaded->existingQuote(), source);
    EXPECT_EQ(loaded->selectedClient(), client);
    EXPECT_EQ(loaded->previewQuoteNumber(), QStringLiteral("AN-2024-007"));
    EXPECT_EQ(loaded->taxMode(), TaxMode::regular);
    EXPECT_EQ(loaded->quoteDate(), localTime(2024, 3, 1));
    ASSERT_EQ(loaded->lineItems().size(), 2);
    EXPECT_EQ(loaded->lineItems()[0].id, invoiced.id);
    EXPECT_EQ(loaded->lineItems()[0].invoicedInvoiceID, invoiced.invoicedInvoiceID);
    EXPECT_TRUE(loaded->lineItems()[1].notOrdered);
    // The ids of the loaded rows are noted as known. The copy below starts with an empty set,
    // because none of its rows is stored yet.
    EXPECT_EQ(loaded->knownLineItemIDs(), (QSet<QUuid> { invoiced.id, unordered.id }));
    EXPECT_EQ(loaded->headerNote(), QStringLiteral("Kopf"));

    auto copy = makeEditor();
    // The preview is read before the copy is filled in, to show that copying does not replace it
    // with the number of the source.
    const QString preview = copy->previewQuoteNumber();
    copy->prefillDuplicating(*source);
    EXPECT_EQ(copy->existingQuote(), nullptr);
    EXPECT_TRUE(copy->knownLineItemIDs().isEmpty());
    EXPECT_EQ(copy->previewQuoteNumber(), preview);
    // The copy is dated today and valid for 30 days from then. The source's dates in March 2024
    // must not come along, while its discount label does.
    EXPECT_EQ(copy->quoteDate().localDay(), QDate::currentDate());
    EXPECT_EQ(copy->validUntilDate(), copy->quoteDate().addingDays(30));
    EXPECT_EQ(copy->discountLabel(), QStringLiteral("Treue"));
    ASSERT_EQ(copy->lineItems().size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        const LineItemFormData& line = copy->lineItems()[i];
        // Rows are matched with stored lines by id, so a copied row needs one of its own;
        // otherwise a line of the source and a line of the copy would share it.
        EXPECT_NE(line.id, source->sortedLineItems()[i]->id());
        EXPECT_FALSE(line.invoicedInvoiceID.has_value());
        EXPECT_FALSE(line.notOrdered);
        EXPECT_EQ(line.position, i + 1);
        EXPECT_EQ(line.name, source->sortedLineItems()[i]->name());
    }

    // A copy saves as a new draft beside the accepted source.
    copy->setSelectedClient(client);
    const Result<Quote*> saved = copy->save(m_company);
    ASSERT_TRUE(saved.ok()) << qPrintable(saved.error().fullDescription());
    EXPECT_NE(saved.value(), source);
    EXPECT_EQ(count(Quote::fetchRequest()), 2);

    // A quote without a number shows none.
    Quote* unnumbered = addQuote(client, {});
    auto third = makeEditor();
    third->load(*unnumbered);
    EXPECT_EQ(third->previewQuoteNumber(), QString());
}

TEST_F(QuoteEditorTest, SnapshotHoldsTheFourteenEditableValues)
{
    auto editor = makeEditor();
    const QuoteEditorViewModel::Snapshot base = editor->changeSnapshot();
    // A new editable value needs an entry in the snapshot, this count raised and an edit in the
    // list below. Without the entry, changing that value would not count as a change of the form.
    EXPECT_EQ(base.size(), 14);

    Client* client = addClient();
    // Each edit names the snapshot key it must change and sets a value that differs from the one a
    // new editor has. For the switches this means true, since setting false would change nothing.
    // The client is added before the loop and shared by the edit that captures it.
    const QList<std::pair<const char*, std::function<void(QuoteEditorViewModel&)>>> edits = {
        { "selectedClient", [client](QuoteEditorViewModel& e) { e.setSelectedClient(client); } },
        { "quoteDate", [](QuoteEditorViewModel& e) { e.setQuoteDate(e.quoteDate().addingDays(1)); } },
        { "validUntilDate", [](QuoteEditorViewModel& e) { e.setValidUntilDate(e.validUntilDate().addingDays(1)); } },
        { "taxMode", [](QuoteEditorViewModel& e) { e.setTaxMode(TaxMode::reverseCharge); } },
        { "flatRateScheme",
            [](QuoteEditorViewModel& e) { e.setFlatRateScheme(FlatRateScheme(FlatRateScheme::germanAgriculture)); } },
        { "pricesIncludeVat", [](QuoteEditorViewModel& e) { e.setPricesIncludeVat(true); } },
        { "discountValue", [](QuoteEditorViewModel& e) { e.setDiscountValue(3); } },
        { "discountIsPercentage", [](QuoteEditorViewModel& e) { e.setDiscountIsPercentage(true); } },
        { "discountLabel", [](QuoteEditorViewModel& e) { e.setDiscountLabel(QStringLiteral("x")); } },
        { "discountRefusedText", [](QuoteEditorViewModel& e) { e.setDiscountRefusedText(QStringLiteral("150")); } },
        { "lineItems", [](QuoteEditorViewModel& e) { e.addTextItem(); } },
        { "headerNote", [](QuoteEditorViewModel& e) { e.setHeaderNote(QStringLiteral("x")); } },
        { "footerNote", [](QuoteEditorViewModel& e) { e.setFooterNote(QStringLiteral("x")); } },
        { "vatExemption",
            [](QuoteEditorViewModel& e) { e.setVatExemption(VATExemption::custom(QStringLiteral("frei"))); } },
    };
    for (const auto& [key, edit] : edits) {
        // Every edit gets a new editor, so its effect cannot mix with that of an earlier one. An
        // edit may change further values as well, as a client change can; the first check looks at
        // the named key and the second at the snapshot as a whole.
        auto changed = makeEditor();
        const QuoteEditorViewModel::Snapshot before = changed->changeSnapshot();
        edit(*changed);
        const QuoteEditorViewModel::Snapshot after = changed->changeSnapshot();
        EXPECT_NE(before.value(QString::fromLatin1(key)), after.value(QString::fromLatin1(key))) << key;
        EXPECT_NE(before, after) << key;
    }
    // A row edited in place counts; the number preview does not.
    editor->addLineItem();
    const QuoteEditorViewModel::Snapshot withRow = editor->changeSnapshot();
    LineItemFormData line = editor->lineItems()[0];
    line.unitPrice = 12.5;
    editor->updateLineItem(line);
    EXPECT_NE(editor->changeSnapshot(), withRow);
    const QuoteEditorViewModel::Snapshot edited = editor->changeSnapshot();
    // The previewed number is a display value, not input, so changing it must not make the form
    // look edited.
    editor->setPreviewQuoteNumber(QStringLiteral("AN-999"));
    EXPECT_EQ(editor->changeSnapshot(), edited);
}

TEST_F(QuoteEditorTest, DocumentTotalsCapTheDiscountAndLabourCostTakesItsShare)
{
    auto editor = makeEditor();
    // The labour row is 2 × 100 = 200 at 19 %, the material 100 at 7 %, so 300 net in two rate
    // buckets.
    LineItemFormData labour = row(QStringLiteral("Montage"), 2, 100, 0.19);
    labour.isLaborCost = true;
    editor->setLineItems({ labour, row(QStringLiteral("Material"), 1, 100, 0.07) });

    editor->setDiscountIsPercentage(true);
    // A discount of 150 % is capped at the full amount: each bucket ends at 0 and not below, and
    // the labour cost with it.
    editor->setDiscountValue(150);
    for (const DocumentTotals::RateBucket& bucket : editor->documentTotals().buckets)
        EXPECT_DOUBLE_EQ(bucket.netAfterDiscount(), 0) << bucket.rate;
    EXPECT_DOUBLE_EQ(editor->laborCostGross(), 0);

    editor->setDiscountIsPercentage(false);
    // A fixed 1000 is more than the 300 there is and is capped as well. The amount is spread over
    // the buckets, where a share need not come out exact in floating point, hence the small
    // tolerance.
    editor->setDiscountValue(1000);
    for (const DocumentTotals::RateBucket& bucket : editor->documentTotals().buckets)
        EXPECT_NEAR(bucket.netAfterDiscount(), 0, 1e-9) << bucket.rate;

    // 30 € off 300 € net: the labour share is 200 − 20 = 180 net, 214.20 gross.
    editor->setDiscountValue(30);
    EXPECT_DOUBLE_EQ(editor->laborCostGross(), 214.2);
    EXPECT_TRUE(editor->hasLaborCostLines());
    // Outside regular taxation the labour cost is a net figure.
    editor->setTaxMode(TaxMode::kleinunternehmer);
    EXPECT_DOUBLE_EQ(editor->laborCostGross(), 180);

    // Gross prices: 238 gross at 19 % is 200 net.
    auto gross = makeEditor();
    gross->setPricesIncludeVat(true);
    // This is the case's own copy of the row, not the editor's. It still has 19 %, although the
    // editor above has gone on to small business taxation.
    labour.unitPrice = 119;
    gross->setLineItems({ labour });
    EXPECT_DOUBLE_EQ(gross->documentTotals().buckets[0].netBeforeDiscount, 200);
    EXPECT_DOUBLE_EQ(gross->laborCostGross(), 238);
}

TEST_F(QuoteEditorTest, TotalsComeFromTheAmountEngine)
{
    auto editor = makeEditor();
    LineItemFormData exempt = row(QStringLiteral("Kurs"), 1, 50, 0.19);
    exempt.vatCategoryRaw = QStringLiteral("E");
    // The exempt row still carries 19 % in the form, but its category decides: its 45 after
    // discount goes into the tax basis of 134.99 and adds no tax. The tax is 89.99 × 0.19 =
    // 17.0981, rounded to 17.10.
    editor->setLineItems({ row(QStringLiteral("A"), 3, 33.33, 0.19), exempt });
    editor->setDiscountIsPercentage(true);
    editor->setDiscountValue(10);
    const EInvoiceAmounts amounts = editor->amounts();
    // 99.99 − 10 % = 89.99 (cent-rounded allowance 10.00) at 19 %; 50 − 5 exempt.
    EXPECT_NEAR(amounts.taxBasisTotal(), 89.99 + 45, 0.001);
    EXPECT_NEAR(amounts.taxTotal(), Money::roundedToCents(89.99 * 0.19), 0.001);
    EXPECT_TRUE(editor->needsExemptionReason());
    // Under reverse charge the row's exempt category no longer asks for a reason, and no tax is
    // left.
    editor->setTaxMode(TaxMode::reverseCharge);
    EXPECT_FALSE(editor->needsExemptionReason());
    EXPECT_NEAR(editor->amounts().taxTotal(), 0, 0.001);
}

TEST_F(QuoteEditorTest, MarginSchemeSplitsTheDiscountOverTheSales)
{
    auto editor = makeEditor();
    editor->setTaxMode(TaxMode::marginSecondHand);
    // The sales are 1000 and 2 × 100 = 200. The discount of 120 is a tenth of the 1200, so each
    // line gives up a tenth: 900 and 180. The purchase price stays at 800, because the discount
    // lowers the sale alone.
    LineItemFormData car = row(QStringLiteral("Wagen"), 1, 1000, 0);
    car.purchasePrice = 800;
    LineItemFormData tyres = row(QStringLiteral("Reifen"), 2, 100, 0);
    editor->setLineItems({ car, tyres });
    editor->setDiscountIsPercentage(false);
    editor->setDiscountValue(120);
    const std::optional<MarginScheme> scheme = editor->marginScheme();
    ASSERT_TRUE(scheme.has_value());
    ASSERT_EQ(scheme->lines.size(), 2);
    EXPECT_DOUBLE_EQ(scheme->lines[0].sale, 900);
    EXPECT_DOUBLE_EQ(scheme->lines[1].sale, 180);
    EXPECT_EQ(scheme->lines[0].purchase, 800);
    EXPECT_FALSE(scheme->lines[1].purchase.has_value());
    // The rows have rate 0, as the margin scheme wants it; the rate for the tax inside the margin
    // comes from the scheme.
    EXPECT_DOUBLE_EQ(scheme->rate, 0.19);
    EXPECT_FALSE(scheme->offsetsLosses);

    editor->setTaxMode(TaxMode::regular);
    EXPECT_FALSE(editor->marginScheme().has_value());
}

TEST_F(QuoteEditorTest, ZeroRateAndExemptionQuestionsOnlyUnderRegularTaxation)
{
    auto editor = makeEditor();
    // The standard row at 0 % has no category that explains its rate, so the question is raised.
    // The text row has 0 % too and must not raise it, which the last check shows by leaving that
    // row on its own.
    editor->setLineItems({ row(QStringLiteral("Null"), 1, 10, 0), row(QStringLiteral("Text"), 1, 0, 0, QStringLiteral("text")) });
    EXPECT_TRUE(editor->hasUncategorisedZeroRate());
    editor->setTaxMode(TaxMode::kleinunternehmer);
    EXPECT_FALSE(editor->hasUncategorisedZeroRate());
    editor->setTaxMode(TaxMode::regular);
    editor->setLineItems({ row(QStringLiteral("Text"), 1, 0, 0, QStringLiteral("text")) });
    EXPECT_FALSE(editor->hasUncategorisedZeroRate());
}

TEST_F(QuoteEditorTest, StoredLinesAreNumberedByTheStandardLinesUpToThem)
{
    // The number of a line is the count of standard lines up to and including it. The text before
    // the first standard line gets 0; a later text or page break repeats the number of the
    // standard line above it, so the six lines give 0, 1, 1, 2, 2, 3.
    Quote* quote = addQuote(nullptr,
        { row(QStringLiteral("Hinweis"), 1, 0, 0.19, QStringLiteral("text")), row(QStringLiteral("Eins"), 1, 1),
            row(QStringLiteral("Text"), 1, 0, 0.19, QStringLiteral("text")), row(QStringLiteral("Zwei"), 1, 1),
            row(QStringLiteral("Umbruch"), 1, 0, 0.19, QStringLiteral("pageBreak")), row(QStringLiteral("Drei"), 1, 1) });
    const QList<QuoteLineItem*> lines = quote->sortedLineItems();
    QList<int> numbers;
    for (const QuoteLineItem* line : lines)
        numbers.append(QuoteEditorLineNumbers::positionNumber(line->id(), lines));
    EXPECT_EQ(numbers, (QList<int> { 0, 1, 1, 2, 2, 3 }));
    // An id that is not in the list gives 0, the same answer as for a line ahead of the first
    // standard one.
    EXPECT_EQ(QuoteEditorLineNumbers::positionNumber(QUuid::createUuid(), lines), 0);
}
