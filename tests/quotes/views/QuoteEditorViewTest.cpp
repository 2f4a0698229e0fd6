// The quote editor screen and the new-quote flow, offscreen: the three modes, the set-up taken once,
// the banner and save button, validity shortcuts, client change, positions and their numbers, the
// save with its failure alert, cancel, the flow's hand-over to the detail screen, and pictures.
#include "ElsewhereSteps.h"
#include "FlatRateSteps.h"
#include "LayoutCheck.h"
#include "quotes/views/QuoteEditorView.h"

#include "QuoteEditorFixture.h"
#include "RefusedPositionSteps.h"
#include "TestSupport.h"
#include "invoices/InvoiceEditorViewModel.h"
#include "invoices/editor_views/FlatRateMismatchHint.h"
#include "invoices/editor_views/FlatRateSuggestionHint.h"
#include "invoices/editor_views/LineItemEditForm.h"
#include "invoices/editor_views/LineItemListView.h"
#include "invoices/editor_views/LineItemRow.h"
#include "invoices/editor_views/TaxModePicker.h"
#include "invoices/editor_views/VATExemptionPicker.h"
// The picker hands out its client editor, which it only declares.
#include "partners/views/ClientEditorView.h"
#include "partners/views/ClientPickerView.h"
#include "quotes/views/QuoteCaptureFlow.h"
#include "store/LocalizedStrings.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CurrencyStore.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/LegacySheetSearchField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/QuantityField.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/TypedInputCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QMessageBox>
#include <QTest>

namespace {

// Drives the quote editor and the new-quote flow offscreen and checks what is shown, what the
// model holds and what is stored. A test gets its screen from open() or openFlow(), changes it by
// mouse, by key or through the model, lets queued updates run, and then reads labels, rows and
// fetched quotes. The fixture owns at most one editor and one flow, so a second open() destroys
// the screen an earlier reference points to. Company, store view and defaults come from the base
// fixture and are shared by the screens of a test.
class QuoteEditorViewTest : public QuoteEditorTest
{
protected:
    // The base set-up comes first because it provides the company and the view used below. German
    // is set because the tests compare literal German texts. The save at the end leaves the view
    // without pending changes, which lets a test tell its own changes from the set-up.
    void SetUp() override
    {
        QuoteEditorTest::SetUp();
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        m_company->setTaxNumber(QStringLiteral("12/345/67890"));
        ASSERT_SAVED(view());
    }
    // The flow and the editor go first, since both were built on the view and the company that the
    // base tears down last. The detail screen factory is static and may hold a lambda with a
    // reference to a local of the finished test, so it is emptied before the next test runs.
    void TearDown() override
    {
        m_flow.reset();
        m_screen.reset();
        QuoteCaptureFlow::setDetailScreen({});
        LocalizedStrings::setInterfaceLanguage(QString());
        QuoteEditorTest::TearDown();
    }

    // A null profile stands for the fixture's company here, so this helper cannot open an editor
    // without a profile; the test for that case builds its own. The returned reference is valid
    // until the next call, which replaces m_screen.
    QuoteEditorView& open(QuoteEditorView::Inputs inputs = {}, CompanyProfile* profile = nullptr,
        QSize size = QSize(1180, 900))
    {
        m_screen = std::make_unique<QuoteEditorView>(
            view(), CompanyScope::main(), profile ? profile : m_company, defaults(), std::move(inputs));
        m_screen->resize(size);
        m_screen->show();
        // Key events and focus need an active window, and offscreen there is no window manager to
        // activate this one after show().
        QApplication::setActiveWindow(m_screen.get());
        TestSupport::deliverQueued();
        return *m_screen;
    }
    // A null client opens the flow without a preselected client. As with open(), a second call
    // destroys the flow of the first, so its reference must not be used afterwards.
    QuoteCaptureFlow& openFlow(Client* client = nullptr)
    {
        m_flow = std::make_unique<QuoteCaptureFlow>(view(), CompanyScope::main(), m_company, defaults(), client);
        m_flow->resize(1180, 900);
        m_flow->show();
        TestSupport::deliverQueued();
        return *m_flow;
    }
    // Takes the pictures and checks the layout in one call; the test passes when the returned list
    // is empty. It is an expectation and not an assertion, so the steps after the picture still
    // run.
    void savePicture(QWidget& widget, const QString& name)
    {
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(&widget, QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
    }
    // Fills the address but does not save. A test that needs the client stored, or wants a view
    // without pending changes, calls ASSERT_SAVED itself afterwards.
    Client* namedClient()
    {
        Client* client = addClient(QStringLiteral("Bäckerei Sonnenschein GmbH"));
        client->setStreet(QStringLiteral("Lindenstraße 12"));
        client->setPostalCode(QStringLiteral("80331"));
        client->setCity(QStringLiteral("München"));
        return client;
    }
    // Adds a position through the model with the given values.
    static void addPosition(QuoteEditorViewModel& model, const QString& name, double quantity, const QString& unit,
        double price, const QString& description = QString())
    {
        // The new row is the last one. It is copied into a local, so the values set on it reach
        // the model only through updateLineItem; the copy keeps the row's id and whatever else
        // addLineItem filled in, such as the VAT rate.
        model.addLineItem();
        LineItemFormData line = model.lineItems().last();
        line.name = name;
        line.quantity = quantity;
        line.unit = unit;
        line.unitPrice = price;
        line.itemDescription = description;
        model.updateLineItem(line);
    }
    // The index follows the order of the buttons under the list: the tests use 0 for a standard
    // position and 3 for a page break.
    ModernActionButton* addButton(QuoteEditorView& screen, int index) { return screen.lineItems()->addButton(index); }

    std::unique_ptr<QuoteEditorView> m_screen;
    std::unique_ptr<QuoteCaptureFlow> m_flow;
};

} // namespace

// The prefilled client belongs to the starting state, not to the user's input: it leaves the
// banner with one missing field and hasChanges() false. Adding a position clears the banner,
// enables saving and counts as the first change.
TEST_F(QuoteEditorViewTest, NewQuoteForAClientAsksOnlyForPositionsUntilOneIsAdded)
{
    Client* client = namedClient();
    QuoteEditorView::Inputs inputs;
    inputs.prefilledClient = client;
    QuoteEditorView& screen = open(std::move(inputs));
    EXPECT_EQ(screen.titleLabel()->text(), QStringLiteral("Neues Angebot"));
    EXPECT_EQ(screen.clientName()->text(), QStringLiteral("Bäckerei Sonnenschein GmbH"));
    EXPECT_TRUE(screen.clientName()->isVisible());
    EXPECT_EQ(screen.missingFieldsBanner()->missingFields(), QStringList { QStringLiteral("Positionen") });
    EXPECT_TRUE(screen.saveButton()->isDisabled());
    EXPECT_FALSE(screen.hasChanges());
    EXPECT_TRUE(screen.numberRow()->isVisible());
    EXPECT_FALSE(screen.numberRow()->value()->text().isEmpty());

    // A real click, unlike addPosition(), goes through the list view, which is what puts the new
    // row into editing.
    QTest::mouseClick(addButton(screen, 0), Qt::LeftButton);
    TestSupport::deliverQueued();
    EXPECT_FALSE(screen.saveButton()->isDisabled());
    EXPECT_FALSE(screen.missingFieldsBanner()->isVisible());
    EXPECT_TRUE(screen.hasChanges());
    // The new row is the one being edited.
    const QUuid added = screen.model().lineItems().last().id;
    ASSERT_NE(screen.lineItems()->positionRow(added), nullptr);
    EXPECT_TRUE(screen.lineItems()->positionRow(added)->inputs().isEditing);

    // Showing the screen again does not fill the model again.
    screen.hide();
    screen.show();
    TestSupport::deliverQueued();
    // A second filling would show here as a lost or doubled row, or as a fresh starting state that
    // no longer counts the added position as a change.
    EXPECT_EQ(screen.model().lineItems().size(), 1);
    EXPECT_TRUE(screen.hasChanges());
}

TEST_F(QuoteEditorViewTest, EmptyQuoteNamesBothMissingFieldsAndShowsTheClientChoice)
{
    QuoteEditorView& screen = open();
    // With neither client nor position, both names are expected, and in this order: the client
    // first, then the positions.
    EXPECT_EQ(screen.missingFieldsBanner()->missingFields(),
        (QStringList { QStringLiteral("Kunde"), QStringLiteral("Positionen") }));
    EXPECT_EQ(screen.clientButton()->text(), QStringLiteral("Kunde auswählen"));
    EXPECT_TRUE(screen.clientButton()->isVisible());
    EXPECT_TRUE(screen.lineItems()->emptyState()->isVisible());
    EXPECT_FALSE(screen.lineItems()->header()->isVisible());
    // Without a position the exemption picker does not exist at all, whereas the header exists and
    // is merely hidden. Code that reaches for the picker has to expect null.
    EXPECT_EQ(screen.lineItems()->exemptionPicker(), nullptr);
    savePicture(screen, QStringLiteral("quote-editor-empty.png"));

    // A client picked later re-seeds the untouched texts; the card and the button follow.
    Client* client = namedClient();
    // The template has to be set before the client is selected, because the selection is the
    // moment at which it is copied into the header note.
    client->setHeaderNoteTemplate(QStringLiteral("Vielen Dank für Ihre Anfrage."));
    screen.model().setSelectedClient(client);
    TestSupport::deliverQueued();
    EXPECT_EQ(screen.model().headerNote(), QStringLiteral("Vielen Dank für Ihre Anfrage."));
    EXPECT_EQ(screen.clientButton()->text(), QStringLiteral("Kunde ändern"));
    EXPECT_EQ(screen.missingFieldsBanner()->missingFields(), QStringList { QStringLiteral("Positionen") });
}

// The profile's days join 14 and 30 only within a range: 7 and 365 are taken, 0 and 400 are
// dropped. The result is sorted and has no duplicates, so 7 gives 7, 14, 30 while 30 adds nothing.
TEST_F(QuoteEditorViewTest, ValidityShortcutsAreFourteenThirtyAndTheProfileDays)
{
    const struct
    {
        std::optional<int> days;
        QList<int> expected;
    } cases[] = {
        { std::nullopt, { 14, 30 } },
        { 0, { 14, 30 } },
        { 400, { 14, 30 } },
        { 14, { 14, 30 } },
        { 30, { 14, 30 } },
        { 60, { 14, 30, 60 } },
        { 7, { 7, 14, 30 } },
        { 365, { 14, 30, 365 } },
    };
    for (const auto& c : cases) {
        // The case without days passes a null profile instead of changing the company, and the
        // failure message shows it as -1.
        if (c.days)
            m_company->setQuoteValidityDays(*c.days);
        EXPECT_EQ(QuoteEditorView::validityShortcutDays(c.days ? m_company : nullptr), c.expected)
            << (c.days ? *c.days : -1);
    }
}

// Covers the two ways to start from a stored quote. Editing works on the quote itself; duplicating
// starts a new quote with the same content, and turns into editing once the copy is saved.
TEST_F(QuoteEditorViewTest, EditAndDuplicateModesLoadTheQuoteAndTitleItByTheSavedQuote)
{
    Client* client = namedClient();
    // The second position is given its own VAT rate of 0.07 as the last argument, so the loaded
    // quote has rows with different rates.
    Quote* quote = addQuote(client, { row(QStringLiteral("Torte"), 2, 45.5), row(QStringLiteral("Kaffee"), 10, 2.8, 0.07) });
    quote->setDiscountValue(5);
    quote->setDiscountIsPercentage(true);
    ASSERT_SAVED(view());

    QuoteEditorView::Inputs edit;
    edit.existingQuote = quote;
    QuoteEditorView& editor = open(std::move(edit));
    EXPECT_EQ(editor.titleLabel()->text(), QStringLiteral("Angebot bearbeiten"));
    EXPECT_EQ(editor.model().lineItems().size(), 2);
    // A discount above 0 opens the discount field at once.
    ASSERT_NE(editor.discountField(), nullptr);
    EXPECT_FALSE(editor.discountChip()->isVisible());
    EXPECT_FALSE(editor.hasChanges());
    // hasChanges() compares with the loaded state and does not merely remember that something was
    // set: a new note makes it true, and putting the old value back makes it false again.
    editor.model().setHeaderNote(QStringLiteral("Neu"));
    EXPECT_TRUE(editor.hasChanges());
    editor.model().setHeaderNote(QString());
    EXPECT_FALSE(editor.hasChanges());

    bool saved = false;
    bool dismissed = false;
    QList<QString> order;
    QuoteEditorView::Inputs duplicate;
    duplicate.duplicateSource = quote;
    duplicate.onSave = [&](const QUuid&) { order.append(QStringLiteral("save")); saved = true; };
    duplicate.onDismiss = [&] { order.append(QStringLiteral("dismiss")); dismissed = true; };
    // This open() destroys the first editor, so the reference to it is dead from here on.
    QuoteEditorView& copy = open(std::move(duplicate));
    EXPECT_EQ(copy.titleLabel()->text(), QStringLiteral("Neues Angebot"));
    // The copy's rows carry ids of their own. With the source's ids, a row of the copy could be
    // taken for the stored row it came from.
    EXPECT_NE(copy.model().lineItems()[0].id, quote->sortedLineItems()[0]->id());
    // A duplicate can be saved without any edit, since client and positions are already filled in.
    QTest::mouseClick(copy.saveButton(), Qt::LeftButton);
    TestSupport::deliverQueued();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(dismissed);
    // The caller learns the new id before it is asked to close, so it can still act on the saved
    // quote while the editor exists.
    EXPECT_EQ(order, (QList<QString> { QStringLiteral("save"), QStringLiteral("dismiss") }));
    // Two quotes: the source, which is still there, and the copy. A save into the source would
    // have left one.
    EXPECT_EQ(count(Quote::fetchRequest()), 2);
    // The caller kept the screen open: it now edits the saved copy.
    EXPECT_EQ(copy.titleLabel()->text(), QStringLiteral("Angebot bearbeiten"));
    EXPECT_FALSE(copy.hasChanges());
}

TEST_F(QuoteEditorViewTest, CtrlSSavesTheEditedQuote)
{
    Quote* quote = addQuote(namedClient(), { row(QStringLiteral("Torte"), 2, 45.5) });
    ASSERT_SAVED(view());
    int saves = 0;
    QuoteEditorView::Inputs edit;
    edit.existingQuote = quote;
    edit.onSave = [&](const QUuid&) { ++saves; };
    // A dismiss handler that does nothing keeps the editor open after the save, so its state can
    // be checked below. Without a handler the editor would close itself.
    edit.onDismiss = [] {};
    QuoteEditorView& editor = open(std::move(edit));
    editor.model().setHeaderNote(QStringLiteral("Lieferung frei Haus"));
    // The shortcut is delivered to the active window; without this wait the key could arrive too
    // early and no save would happen.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));

    QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
    TestSupport::deliverQueued();
    EXPECT_EQ(saves, 1);
    // Edit mode writes into the quote it was opened with, so the pointer from before the save
    // shows the new note.
    EXPECT_EQ(quote->headerNote(), QStringLiteral("Lieferung frei Haus"));
    EXPECT_FALSE(editor.hasChanges());
}

// Another window changes, then deletes, the quote on the screen while it holds input: the notice
// follows each, and the input becomes a new quote.
TEST_F(QuoteEditorViewTest, AQuoteChangedThenDeletedElsewhereIsNamedAndItsInputSavedAsNew)
{
    Quote* quote = addQuote(namedClient(), { row(QStringLiteral("Torte"), 2, 45.5) });
    ASSERT_SAVED(view());
    QList<QUuid> saved;
    int dismissed = 0;
    QuoteEditorView::Inputs edit;
    edit.existingQuote = quote;
    edit.onSave = [&](const QUuid& id) { saved.append(id); };
    edit.onDismiss = [&] { ++dismissed; };
    QuoteEditorView& editor = open(std::move(edit));
    StoredRecordNotice* notice = StoredRecordNotice::attach(&editor);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->isVisible());
    // The input is made before the other window acts, so the editor holds an unsaved change when
    // the stored quote changes under it. The note typed here and the footer set elsewhere are
    // different fields.
    editor.model().setHeaderNote(QStringLiteral("Lieferung frei Haus"));

    // Neither notice moves a field of the form.
    EXPECT_THAT(LayoutCheck::movedThrough(&editor,
                    { ElsewhereSteps::changed(controller(), *quote, notice,
                          [](ManagedObject& record) { static_cast<Quote&>(record).setFooterNote(QStringLiteral("Anderswo")); }) },
                    QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("quote-editor-changed-elsewhere")),
        testing::IsEmpty());
    EXPECT_EQ(notice->messageLabel()->text(), LocalizedStrings::text(QStringLiteral("storedRecord.changed.quote")));
    EXPECT_THAT(LayoutCheck::movedThrough(&editor, { ElsewhereSteps::deleted(controller(), *quote, notice, QStringLiteral("quote")) },
                    QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("quote-editor-deleted-elsewhere")),
        testing::IsEmpty());
    EXPECT_TRUE(editor.hasChanges()) << "the input stays";

    // Saving as new uses the ordinary handlers: onSave reports one id and onDismiss is called
    // once, just as for a quote that was new from the start.
    notice->saveAsNewButton()->click();
    ASSERT_EQ(saved.size(), 1);
    // The new quote is looked up by the reported id. The old pointer belongs to the deleted
    // record, so it is compared but not read.
    Quote* made = Quote::fetch(saved.first(), view());
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, quote);
    EXPECT_EQ(made->headerNote(), QStringLiteral("Lieferung frei Haus"));
    // The position comes along with the note, so the new quote is complete and not just the
    // changed fields.
    EXPECT_EQ(made->lineItems().size(), 1);
    EXPECT_EQ(dismissed, 1);
}

// A farmer's quote taxed regularly: a position typed at a flat rate brings the suggestion to use
// the scheme, and correcting the rate takes it away; neither moves the toggle or the cards below.
TEST_F(QuoteEditorViewTest, NoControlMovesWhenTheFlatRateSuggestionComesOrGoes)
{
    FlatRateSteps::useScheme(*m_company);
    ASSERT_SAVED(view());
    Client* client = namedClient();
    // The hint below the fold of the smaller windows, and in view in a tall one.
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        QuoteEditorView::Inputs inputs;
        inputs.prefilledClient = client;
        QuoteEditorView& screen = open(std::move(inputs), nullptr, size);
        QuoteEditorViewModel& model = screen.model();
        // The company uses the scheme but this quote is taken out of it. The suggestion depends on
        // that difference: it appears once a position carries a flat rate although the quote is
        // taxed regularly.
        model.setFlatRateScheme(std::nullopt);
        addPosition(model, QStringLiteral("Heu"), 10, QStringLiteral("Ballen"), 40);
        LayoutCheck::settle(&screen);
        QWidget* hint = screen.flatRateSuggestion();
        // isHidden() asks for the hint's own state. isVisible() would also be false when a parent
        // is hidden, and so would not prove that the hint itself is off.
        ASSERT_TRUE(hint->isHidden());
        // The rate is looked up for the quote's date, because flat rates depend on the date and a
        // fixed number would stop matching.
        const double flatRate = AgriculturalFlatRates::rates(model.quoteDate()).general;
        // The list holds the typed rate first and the corrected one second. With the first step
        // appended again the run is typed, corrected, typed, so the hint comes, goes and comes
        // back.
        QList<LayoutCheck::Step> steps = FlatRateSteps::typedAndCorrected(model, flatRate, hint);
        // Once in the band, it comes back there.
        steps.append(steps.first());
        EXPECT_THAT(LayoutCheck::movedThrough(&screen, steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("quote-editor-flat-rate-suggestion-%1").arg(size.height())),
            testing::IsEmpty());
        // It came after the form was drawn: the band above the form shows it.
        EXPECT_TRUE(screen.findChild<FormNoticeBand*>()->isAncestorOf(hint));
    }
}

// The counterpart to the test before: here the reason for the hint is already in the stored quote
// when the form is first drawn. The hint then sits in its card and not in the band, and its room
// has to stay when it goes.
TEST_F(QuoteEditorViewTest, AQuoteOpenedWithTheFlatRateSuggestionKeepsItsRoomOnceTheRateIsCorrected)
{
    FlatRateSteps::useScheme(*m_company);
    // The position is stored with today's general flat rate, so the suggestion is due as soon as
    // the quote is loaded, without any typing.
    Quote* quote = addQuote(namedClient(),
        { row(QStringLiteral("Heu"), 10, 40, AgriculturalFlatRates::rates(Date::now()).general) });
    ASSERT_SAVED(view());
    QuoteEditorView::Inputs inputs;
    inputs.existingQuote = quote;
    QuoteEditorView& screen = open(std::move(inputs), nullptr, LayoutCheck::tallWindow);
    QuoteEditorViewModel& model = screen.model();
    LayoutCheck::settle(&screen);
    QWidget* hint = screen.flatRateSuggestion();
    ASSERT_TRUE(hint->isVisible());
    EXPECT_FALSE(screen.findChild<FormNoticeBand*>()->isAncestorOf(hint)) << "drawn in its card, it stays there";
    // The rate comes from the loaded position, so typing it again restores exactly the state the
    // editor was opened with.
    QList<LayoutCheck::Step> steps = FlatRateSteps::typedAndCorrected(model, model.lineItems().first().vatRate, hint);
    // Corrected first, then typed again.
    std::swap(steps[0], steps[1]);
    EXPECT_THAT(LayoutCheck::movedThrough(&screen, steps, QStringLiteral(TALLWICK_PNG_DIR),
                    QStringLiteral("quote-editor-opened-with-flat-rate-suggestion")),
        testing::IsEmpty());
}

TEST_F(QuoteEditorViewTest, NoEmptyRoomWaitsUnderTheTaxModeForTheFlatRateSuggestion)
{
    // Where the gross-price switch stands below the tax mode, with and without the scheme.
    const auto gap = [this] {
        // Each call opens a new editor on the company as it is at that moment, which is how the
        // second measurement picks up the scheme.
        QuoteEditorView& screen = open({}, nullptr, LayoutCheck::tallWindow);
        screen.model().setFlatRateScheme(std::nullopt);
        addPosition(screen.model(), QStringLiteral("Heu"), 10, QStringLiteral("Ballen"), 40);
        LayoutCheck::settle(&screen);
        EXPECT_TRUE(screen.flatRateSuggestion()->isHidden());
        const QWidget* picker = screen.taxModePicker();
        // Both points are mapped to the screen, so the result is the free height between the
        // picker's lower edge and the switch's upper edge. With a picker at 300 that is 40 high
        // and a switch at 352, the gap is 352 - 340 = 12.
        return screen.grossPricesToggle()->mapTo(&screen, QPoint()).y() - picker->mapTo(&screen, QPoint(0, picker->height())).y();
    };
    // The first gap is taken under plain regular taxation and serves as the measure. With the
    // scheme added the hidden hint could claim room, and a larger second gap would show it.
    m_company->setTaxModeRaw(QStringLiteral("regular"));
    ASSERT_SAVED(view());
    const int withoutScheme = gap();
    m_company->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    ASSERT_SAVED(view());
    EXPECT_EQ(gap(), withoutScheme);
}

TEST_F(QuoteEditorViewTest, GrossPriceSwitchOnlyUnderRegularTaxation)
{
    QuoteEditorView& screen = open();
    EXPECT_TRUE(screen.grossPricesToggle()->isVisible());
    screen.model().setTaxMode(TaxMode::kleinunternehmer);
    TestSupport::deliverQueued();
    EXPECT_FALSE(screen.grossPricesToggle()->isVisible());
    // The value is changed while the switch is hidden. When regular taxation returns, the switch
    // has to show what the model holds now, not what it showed before it was hidden.
    screen.model().setPricesIncludeVat(true);
    screen.model().setTaxMode(TaxMode::regular);
    TestSupport::deliverQueued();
    EXPECT_TRUE(screen.grossPricesToggle()->isVisible());
    EXPECT_TRUE(screen.grossPricesToggle()->isOn());
}

TEST_F(QuoteEditorViewTest, PositionNumbersCountStandardRowsAndRowActionsFindTheirRowById)
{
    QuoteEditorView& screen = open();
    QuoteEditorViewModel& model = screen.model();
    addPosition(model, QStringLiteral("Eins"), 1, QStringLiteral("Stück"), 10);
    model.addTextItem();
    addPosition(model, QStringLiteral("Zwei"), 1, QStringLiteral("Stück"), 10);
    model.addPageBreak();
    addPosition(model, QStringLiteral("Drei"), 1, QStringLiteral("Stück"), 10);
    TestSupport::deliverQueued();
    // This copy keeps the original order: first position, text, second position, page break, third
    // position. The indexes into it below mean these rows even after the model has reordered them.
    const QList<LineItemFormData> rows = model.lineItems();
    auto numberOf = [&](const QUuid& id) { return screen.lineItems()->positionRow(id)->inputs().number; };
    EXPECT_EQ(numberOf(rows[0].id), 1);
    EXPECT_EQ(numberOf(rows[2].id), 2);
    EXPECT_EQ(numberOf(rows[4].id), 3);
    // A text row has no number of its own and gets the count of standard positions down to it,
    // here 1. An id that is not in the list gives 0.
    EXPECT_EQ(LineItemListView::positionNumber(rows[1].id, rows), 1);
    EXPECT_EQ(LineItemListView::positionNumber(QUuid::createUuid(), rows), 0);

    // The text row to the top keeps the numbers; the second position above the first swaps them.
    screen.lineItems()->moveUp(rows[1].id);
    EXPECT_EQ(model.lineItems()[0].id, rows[1].id);
    EXPECT_EQ(numberOf(rows[0].id), 1);
    // After the text row moved up the order is text, first, second. Two moves take the second
    // position past the first and then past the text row, so it becomes number 1 and the first
    // becomes number 2.
    screen.lineItems()->moveUp(rows[2].id);
    screen.lineItems()->moveUp(rows[2].id);
    TestSupport::deliverQueued();
    EXPECT_EQ(numberOf(rows[2].id), 1);
    EXPECT_EQ(numberOf(rows[0].id), 2);
    // The stored position counts the rows of every type from 1 without gaps, unlike the displayed
    // number, which skips texts and page breaks. It has to be renewed after each move.
    for (qsizetype i = 0; i < model.lineItems().size(); ++i)
        EXPECT_EQ(model.lineItems()[i].position, i + 1);

    // Moving the first row up or the last down changes nothing; a removed row's actions do nothing.
    const QList<LineItemFormData> before = model.lineItems();
    screen.lineItems()->moveUp(before.first().id);
    screen.lineItems()->moveDown(before.last().id);
    EXPECT_EQ(model.lineItems(), before);
    // Index 3 is the page break, which the moves above did not touch. Its id is used again after
    // the removal, as a late click on a row that is already gone would do.
    const QUuid gone = before[3].id;
    screen.lineItems()->remove(gone);
    EXPECT_EQ(model.lineItems().size(), 4);
    screen.lineItems()->remove(gone);
    screen.lineItems()->moveDown(gone);
    EXPECT_EQ(model.lineItems().size(), 4);

    // "Umbruch" adds a page break without opening or focusing anything.
    QTest::mouseClick(addButton(screen, 0), Qt::LeftButton);
    // Noted between the two clicks: adding a position may change which row is being edited, adding
    // a page break must not.
    const std::optional<QUuid> editing = screen.lineItems()->editingLineItemID();
    QTest::mouseClick(addButton(screen, 3), Qt::LeftButton);
    EXPECT_EQ(model.lineItems().last().itemType, QStringLiteral("pageBreak"));
    EXPECT_EQ(screen.lineItems()->editingLineItemID(), editing);
}

TEST_F(QuoteEditorViewTest, SummaryShowsTheDiscountFromTheChipAndRemovesItWithTheField)
{
    QuoteEditorView& screen = open();
    addPosition(screen.model(), QStringLiteral("Beratung"), 4, QStringLiteral("Stunden"), 100);
    TestSupport::deliverQueued();
    EXPECT_EQ(screen.discountField(), nullptr);
    QTest::mouseClick(screen.discountChip(), Qt::LeftButton);
    TestSupport::deliverQueued();
    ASSERT_NE(screen.discountField(), nullptr);
    // The field alone changes nothing in the totals.
    EXPECT_EQ(screen.summaryTexts().first().first, QStringLiteral("Netto"));
    // Four hours at 100 make a subtotal of 400, and 10 % of it is 40. The discount line shows this
    // as a negative amount, and the first line changes its title from net to subtotal.
    screen.model().setDiscountIsPercentage(true);
    screen.model().setDiscountValue(10);
    TestSupport::deliverQueued();
    const auto texts = screen.summaryTexts();
    // An assertion, because the lines below index into the list and would read past its end if the
    // discount line were missing.
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[0].first, QStringLiteral("Zwischensumme"));
    EXPECT_EQ(texts[1].first, QStringLiteral("Rabatt"));
    EXPECT_EQ(texts[1].second, CurrencyStore::format(-40));

    // The signal is emitted on the field's behalf, as its remove button would. The screen answers
    // by taking the field away, so the pointer must be fetched anew afterwards.
    Q_EMIT screen.discountField()->removeRequested();
    TestSupport::deliverQueued();
    // Removing the field also sets the value back to 0. Were it kept, the totals would go on
    // subtracting a discount that no field shows.
    EXPECT_EQ(screen.model().discountValue(), 0);
    EXPECT_EQ(screen.discountField(), nullptr);
    EXPECT_TRUE(screen.discountChip()->isVisible());
    EXPECT_EQ(screen.summaryTexts().first().first, QStringLiteral("Netto"));
}

TEST_F(QuoteEditorViewTest, APositionTextThatIsNoNumberLeavesNoTotalAndIsNotSaved)
{
    QuoteEditorView& screen = open();
    screen.model().setSelectedClient(namedClient());
    addPosition(screen.model(), QStringLiteral("Beratung"), 2, QStringLiteral("Stunden"), 90);
    screen.lineItems()->setEditingLineItemID(screen.model().lineItems().first().id);
    TestSupport::deliverQueued();
    auto* form = screen.lineItems()->findChild<LineItemEditForm*>();
    ASSERT_NE(form, nullptr);
    // The figures of the valid position are kept as the measure for the end of each case, when the
    // box has been mended.
    const QList<std::pair<QString, QString>> totals = screen.summaryTexts();
    ASSERT_FALSE(totals.isEmpty());
    // The flag chooses the box: true for the quantity, false for the price. The cases cover a text
    // that is no number, an empty box and a number outside the permitted range.
    const struct
    {
        bool quantity;
        const char* typed;
        const char* reason;
    } cases[] = {
        { false, "1o0", "Bitte einen Betrag wie 1.234,56 eingeben" },
        { true, "", "Bitte eine Menge eingeben" },
        { true, "-5", "Die Menge darf nicht negativ sein" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* edit = c.quantity ? static_cast<QLineEdit*>(form->quantityField()) : form->priceField()->lineEdit();
        QApplication::setActiveWindow(&screen);
        edit->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return edit->hasFocus(); }));
        // Selecting and deleting with keys, not setText(), makes the field see a user's edit. For
        // the empty case nothing is typed afterwards, so the box stays empty.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        TestSupport::deliverQueued();
        // The model keeps the last readable values, 2 and 90. The totals must therefore be
        // withheld on purpose: calculated from the model they would look valid while the box shows
        // something else.
        EXPECT_EQ(screen.model().lineItems().first().unitPrice, 90);
        EXPECT_EQ(screen.model().lineItems().first().quantity, 2);
        for (const auto& [title, value] : screen.summaryTexts())
            EXPECT_EQ(value, TypedInputCheck::withheldFigure()) << qPrintable(title);

        screen.saveButton()->click();
        QMessageBox* alert = screen.findChild<QMessageBox*>();
        ASSERT_NE(alert, nullptr);
        // The box's name, then the reason.
        EXPECT_EQ(alert->informativeText(), TypedInputCheck::namedMessage(edit));
        EXPECT_TRUE(alert->informativeText().endsWith(QString::fromUtf8(c.reason))) << qPrintable(alert->informativeText());
        // Deleted at once, because the next case looks for a message box among the screen's
        // children and would otherwise find this one again.
        delete alert;
        EXPECT_EQ(count(Quote::fetchRequest()), 0);
        // The refused text stays in the box, so the user can correct it instead of typing it anew.
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));

        // Typing the value the model still holds brings back the same totals, and it leaves a
        // valid form for the next case.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, c.quantity ? QStringLiteral("2") : QStringLiteral("90"));
        TestSupport::deliverQueued();
        EXPECT_EQ(screen.summaryTexts(), totals) << "mended, the figures are back";
    }
    // After three refusals and three corrections a single save stores one quote, so no mark of an
    // earlier refusal is left to block it.
    screen.saveButton()->click();
    TestSupport::deliverQueued();
    EXPECT_EQ(count(Quote::fetchRequest()), 1);
}

TEST_F(QuoteEditorViewTest, FailedSaveKeepsEveryInputAndAlertsWithTheKeptInputText)
{
    QuoteEditorView& screen = open();
    screen.model().setSelectedClient(namedClient());
    addPosition(screen.model(), QStringLiteral("Beratung"), 2, QStringLiteral("Stunden"), 90);
    screen.model().setFooterNote(QStringLiteral("Gültig 30 Tage"));
    // The snapshot holds the form's content before the attempt, so one comparison shows that the
    // failed save changed none of it.
    const QuoteEditorViewModel::Snapshot before = screen.model().changeSnapshot();
    makeSavesFail();

    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    TestSupport::deliverQueued();
    ASSERT_NE(screen.alert(), nullptr);
    EXPECT_EQ(screen.alert()->text(), QStringLiteral("Speichern fehlgeschlagen"));
    // Only the ending is compared, because the reason for the failure comes before it and may be
    // worded differently.
    EXPECT_TRUE(screen.alert()->informativeText().endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.inputKept"))));
    EXPECT_EQ(screen.model().changeSnapshot(), before);
    // A failed save must also take back the quote it began. If it stayed in the view, the next
    // successful save would write it along with the new one.
    EXPECT_EQ(count(Quote::fetchRequest()), 0);
    EXPECT_TRUE(screen.hasChanges());
    screen.alert()->close();

    m_failSaves = false;
    QTest::mouseClick(screen.saveButton(), Qt::LeftButton);
    TestSupport::deliverQueued();
    // The second attempt uses the same input without retyping, and one quote shows that the first
    // attempt left nothing behind.
    EXPECT_EQ(count(Quote::fetchRequest()), 1);
}

TEST_F(QuoteEditorViewTest, WithoutAProfileNothingIsWritten)
{
    QuoteEditorView::Inputs inputs;
    inputs.prefilledClient = namedClient();
    ASSERT_SAVED(view());
    // Built by hand because open() replaces a null profile with the fixture's company.
    m_screen = std::make_unique<QuoteEditorView>(view(), CompanyScope::main(), nullptr, defaults(), std::move(inputs));
    m_screen->show();
    TestSupport::deliverQueued();
    m_screen->model().addLineItem();
    // The client and a position are there, so the missing profile is the one reason left to refuse
    // the save.
    m_screen->save();
    ASSERT_NE(m_screen->alert(), nullptr);
    EXPECT_EQ(m_screen->alert()->informativeText(), QStringLiteral("Unternehmensprofil fehlt – bitte in den Einstellungen einrichten."));
    EXPECT_EQ(count(Quote::fetchRequest()), 0);
}

TEST_F(QuoteEditorViewTest, EditorWithoutDismissHandlerClosesAndReportsTheSaveLater)
{
    QuoteEditorView::Inputs inputs;
    inputs.prefilledClient = namedClient();
    std::optional<QUuid> reported;
    QElapsedTimer clock;
    // Stays -1 until the handler has run, so a report that did not come cannot pass for an early
    // one.
    qint64 reportedAfter = -1;
    inputs.onSave = [&](const QUuid& id) {
        reported = id;
        reportedAfter = clock.elapsed();
    };
    QuoteEditorView& screen = open(std::move(inputs));
    addPosition(screen.model(), QStringLiteral("Beratung"), 1, QStringLiteral("Stunden"), 90);
    clock.start();
    screen.save();
    // Without a dismiss handler the editor hides within save() itself, while the report comes
    // later. A caller must not expect its onSave handler to have run when save() returns.
    EXPECT_FALSE(screen.isVisible());
    EXPECT_FALSE(reported.has_value());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reported.has_value(); }, 3000));
    // The clock starts right before save(), so this sets a lower limit of 280 ms on the delay of
    // the report.
    EXPECT_GE(reportedAfter, 280);
    ASSERT_NE(Quote::fetch(*reported, view()), nullptr);
}

TEST_F(QuoteEditorViewTest, FlowClosesAnUntouchedQuoteWithoutStoringAnything)
{
    QuoteCaptureFlow& flow = openFlow();
    ASSERT_NE(flow.editor(), nullptr);
    EXPECT_TRUE(flow.editor()->cancelButton()->isVisible());
    int closes = 0;
    QObject::connect(&flow, &QuoteCaptureFlow::closeRequested, [&closes] { ++closes; });
    flow.editor()->cancel();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(flow.dismissRequested());
    EXPECT_EQ(count(Quote::fetchRequest()), 0);
    // Besides no stored quote there must be no pending one either: a draft inserted on opening
    // would be written by the next save of anything else in this view.
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(QuoteEditorViewTest, FlowReplacesTheEditorByTheDetailScreenAfterTheFirstSave)
{
    Quote* shown = nullptr;
    // The factory is static, so it has to be set before the flow saves. It captures a local by
    // reference, which is valid as long as this test runs; TearDown() empties it.
    QuoteCaptureFlow::setDetailScreen([&shown](Quote& quote) -> QWidget* {
        shown = &quote;
        auto* detail = new QWidget;
        detail->setObjectName(QStringLiteral("detail"));
        return detail;
    });
    Client* client = namedClient();
    client->setHeaderNoteTemplate(QStringLiteral("Für Sonnenschein"));
    ASSERT_SAVED(view());
    QuoteCaptureFlow& flow = openFlow(client);
    // Opened for a client: the client and what it seeds are there.
    EXPECT_EQ(flow.editor()->model().selectedClient(), client);
    EXPECT_EQ(flow.editor()->model().headerNote(), QStringLiteral("Für Sonnenschein"));
    int closes = 0;
    QObject::connect(&flow, &QuoteCaptureFlow::closeRequested, [&closes] { ++closes; });
    addPosition(flow.editor()->model(), QStringLiteral("Torte"), 1, QStringLiteral("Stück"), 45);
    flow.editor()->save();
    TestSupport::deliverQueued();
    // The save leads through the flow: it fetches the quote by the reported id and hands it to the
    // factory, which notes it in shown. The assertion guards the reads of shown below.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(flow.savedQuote(), shown);
    // The editor is gone once the detail screen is in place, so a pointer to it from before the
    // save must not be used.
    EXPECT_EQ(flow.editor(), nullptr);
    ASSERT_NE(flow.detail(), nullptr);
    EXPECT_TRUE(flow.detail()->isVisible());
    // With a detail screen to show, the save does not close the flow; it stays open on the saved
    // quote.
    EXPECT_EQ(closes, 0);
    // The editor shows a number while the quote is being written, but the saved quote has none
    // yet. The client's name, in contrast, is already copied into the quote at this save.
    EXPECT_EQ(shown->quoteNumber(), QString());
    EXPECT_EQ(shown->clientNameSnapshot(), QStringLiteral("Bäckerei Sonnenschein GmbH"));
}

TEST_F(QuoteEditorViewTest, FlowClosesWhenTheSavedQuoteCannotBeFetchedOrNoDetailScreenExists)
{
    QuoteCaptureFlow& flow = openFlow();
    int closes = 0;
    QObject::connect(&flow, &QuoteCaptureFlow::closeRequested, [&closes] { ++closes; });
    // The two calls stand for an editor that reports a save and then asks to close. The random id
    // matches no quote, so there is nothing to show and the dismissal closes the flow, once.
    flow.editorDidSave(QUuid::createUuid());
    flow.editorDidDismiss();
    EXPECT_EQ(flow.savedQuote(), nullptr);
    EXPECT_EQ(closes, 1);

    // Without a detail screen the flow reports the saved quote and closes.
    QuoteCaptureFlow& second = openFlow(namedClient());
    // From here on the first flow no longer exists, since openFlow() replaced it. Its counter is
    // left alone and the second flow gets its own.
    std::optional<QUuid> reported;
    QObject::connect(&second, &QuoteCaptureFlow::quoteSaved, [&reported](const QUuid& id) { reported = id; });
    int secondCloses = 0;
    QObject::connect(&second, &QuoteCaptureFlow::closeRequested, [&secondCloses] { ++secondCloses; });
    addPosition(second.editor()->model(), QStringLiteral("Torte"), 1, QStringLiteral("Stück"), 45);
    second.editor()->save();
    // Checked without delivering queued events: the flow reports the quote and closes within
    // save().
    ASSERT_TRUE(reported.has_value());
    EXPECT_EQ(secondCloses, 1);
    EXPECT_NE(Quote::fetch(*reported, view()), nullptr);
}

TEST_F(QuoteEditorViewTest, FilledEditorPicture)
{
    m_company->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    m_company->setDefaultQuoteFooterNote(QStringLiteral("Wir freuen uns auf Ihren Auftrag."));
    ASSERT_SAVED(view());
    Client* client = namedClient();
    QuoteEditorView::Inputs inputs;
    inputs.prefilledClient = client;
    QuoteEditorView& screen = open(std::move(inputs), nullptr, QSize(1240, 1250));
    QuoteEditorViewModel& model = screen.model();
    model.setHeaderNote(QStringLiteral("Vielen Dank für Ihre Anfrage. Gerne bieten wir Ihnen an:"));
    addPosition(model, QStringLiteral("Hofladen-Umbau"), 1, QStringLiteral("Pauschal"), 4800,
        QStringLiteral("Regale, Theke und Beleuchtung"));
    addPosition(model, QStringLiteral("Montage"), 16, QStringLiteral("Stunden"), 65);
    model.addTextItem();
    // The text row is the last one at this point, so it has to be edited before the next position
    // is added.
    LineItemFormData text = model.lineItems().last();
    text.name = QStringLiteral("Anlieferung nach Absprache");
    model.updateLineItem(text);
    addPosition(model, QStringLiteral("Schulung Kassensystem"), 1, QStringLiteral("Pauschal"), 350);
    // Category E with a rate of 0 makes this position exempt, which is what brings up the
    // exemption picker checked below.
    LineItemFormData exempt = model.lineItems().last();
    exempt.vatCategoryRaw = QStringLiteral("E");
    exempt.vatRate = 0;
    model.updateLineItem(exempt);
    // A rate outside the flat rates: the mismatch hint shows under the scheme.
    LineItemFormData reduced = model.lineItems()[1];
    // Index 1 is the second position. The local is a copy made before the change, so
    // updateLineItem() has to write it back.
    reduced.vatRate = 0.07;
    reduced.isLaborCost = true;
    model.updateLineItem(reduced);
    model.setDiscountIsPercentage(true);
    model.setDiscountValue(5);
    model.setDiscountLabel(QStringLiteral("Treuerabatt"));
    // The discount was set through the model after opening, so the field is opened by the chip to
    // have it in the picture.
    QTest::mouseClick(screen.discountChip(), Qt::LeftButton);
    TestSupport::deliverQueued();
    ASSERT_TRUE(model.flatRateApplies());
    ASSERT_NE(screen.lineItems()->flatRateHint(), nullptr);
    EXPECT_TRUE(screen.lineItems()->flatRateHint()->isVisible());
    ASSERT_NE(screen.lineItems()->exemptionPicker(), nullptr);
    EXPECT_TRUE(screen.lineItems()->exemptionPicker()->isVisible());
    EXPECT_FALSE(screen.missingFieldsBanner()->isVisible());
    // Taken before the adjustment below, because that removes the mismatch hint the picture is
    // meant to show.
    savePicture(screen, QStringLiteral("quote-editor-filled.png"));

    // The hint's adjustment takes every taxable row to a flat rate of the quote date.
    model.adjustFlatRatesToQuoteDate();
    TestSupport::deliverQueued();
    EXPECT_TRUE(model.flatRateMismatches().isEmpty());
    EXPECT_EQ(screen.lineItems()->flatRateHint(), nullptr);
}

TEST_F(QuoteEditorViewTest, ANewQuoteStartsOnItsClientAndTabWalksInReadingOrder)
{
    Client* client = addClient(QStringLiteral("Nordlicht Design GmbH"));
    ASSERT_SAVED(view());
    QuoteEditorView& screen = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    // The focus is set by the screen itself: no key or click has been sent yet, and it has to land
    // on the client button.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::focusWidget() == screen.clientButton(); }));

    // The picker takes the only match with Return, and the keyboard is back on the client card.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // The picker exists only once it is opened, so both are awaited: that it is there and that its
    // search field has the keyboard. Keys sent earlier would go to the client button.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        auto* picker = screen.findChild<ClientPickerView*>();
        return picker && picker->searchField()->lineEdit()->hasFocus();
    }));
    // The keys go to whichever widget has the focus, not to a named one, so the test fails if the
    // picker does not take the keyboard by itself.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Nord"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.model().selectedClient() == client; }));
    // The window manager gives the window back its activation when the sheet closes; the offscreen
    // platform has none.
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QApplication::focusWidget() == screen.clientButton(); }));

    const QList<QWidget*> order = ReadingOrder::controls(&screen);
    const qsizetype start = order.indexOf(screen.clientButton());
    ASSERT_GE(start, 0);
    // One round through the form, starting behind the client button and wrapping at the end. With
    // 10 controls and a start at 3, step 7 expects index 0 and step 10 expects index 3 again.
    for (qsizetype step = 1; step <= order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* expected = order[(start + step) % order.size()];
        // A control made of several widgets may give the focus to an inner one, so a focused child
        // of the expected control counts as well.
        ASSERT_TRUE(QApplication::focusWidget() == expected || expected->isAncestorOf(QApplication::focusWidget()))
            << "step " << step;
    }
}

// "abc" typed into a position's price, then the next position added: the closed line keeps "abc"
// with no sum, every total shows "–", and Strg+S names the box and stores nothing.
TEST_F(QuoteEditorViewTest, ARefusedPriceSurvivesTheLineClosingAndTheSaveIsRefused)
{
    Quote* quote = addQuote(namedClient(), { row(QStringLiteral("Torte"), 2, 45.5) });
    ASSERT_SAVED(view());
    int saves = 0;
    QuoteEditorView::Inputs edit;
    edit.existingQuote = quote;
    edit.onSave = [&](const QUuid&) { ++saves; };
    edit.onDismiss = [] {};
    QuoteEditorView& editor = open(std::move(edit));
    // Noted before the next position is added, since the helpers find the closed line by this id.
    const QUuid first = editor.model().lineItems().first().id;
    RefusedPositionSteps::typeIntoFirstPriceAndAddNext(*editor.lineItems(), first, QStringLiteral("abc"));
    RefusedPositionSteps::expectClosedLineRefused(*editor.lineItems(), first, QStringLiteral("abc"));
    // Rows that are hidden at the moment are skipped, because their labels are not figures the
    // user can see.
    for (SummaryRow* total : editor.findChildren<SummaryRow*>()) {
        if (total->isVisible())
            EXPECT_EQ(total->valueLabel()->text(), TypedInputCheck::withheldFigure());
    }
    EXPECT_EQ(RefusedPositionSteps::saveByKeyboardAndReadTheRefusal(editor),
        QStringLiteral("Position 1, Einzelpreis (netto): Bitte einen Betrag wie 1.234,56 eingeben"));
    EXPECT_EQ(saves, 0);
    // The stored quote keeps its old price, and below it still has one position although the form
    // already shows a second.
    EXPECT_EQ(quote->sortedLineItems().first()->unitPrice(), 45.5);
    // The model refuses on its own too.
    EXPECT_FALSE(editor.model().save(m_company).ok());
    EXPECT_EQ(quote->sortedLineItems().size(), 1);
}

// The quote's discount refused ("150 %"): every total shows "–", Strg+S names the box, the quote
// holds the text (the guard asks, the model refuses), and the field built again after it was
// removed starts empty.
TEST_F(QuoteEditorViewTest, ARefusedDiscountIsKeptWithTheQuoteUntilItIsRemoved)
{
    Quote* quote = addQuote(namedClient(), { row(QStringLiteral("Torte"), 2, 45.5) });
    ASSERT_SAVED(view());
    QuoteEditorView::Inputs edit;
    edit.existingQuote = quote;
    edit.onDismiss = [] {};
    QuoteEditorView& editor = open(std::move(edit));
    // The limit of 100 holds for percentages, so the discount has to be one before 150 is typed.
    editor.model().setDiscountIsPercentage(true);
    auto* chip = editor.findChild<QAbstractButton*>(QStringLiteral("discountButton"));
    ASSERT_NE(chip, nullptr);
    chip->click();
    ASSERT_NE(editor.discountField(), nullptr);
    QLineEdit* box = editor.discountField()->lineEdit();
    QApplication::setActiveWindow(&editor);
    box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(TestSupport::waitUntil([box] { return box->hasFocus(); }));
    // The field was just opened and is empty, so the keys alone make up its text.
    QTest::keyClicks(box, QStringLiteral("150"));
    TestSupport::deliverQueued();
    for (SummaryRow* total : editor.findChildren<SummaryRow*>()) {
        if (total->isVisible())
            EXPECT_EQ(total->valueLabel()->text(), TypedInputCheck::withheldFigure());
    }
    EXPECT_EQ(RefusedPositionSteps::saveByKeyboardAndReadTheRefusal(editor),
        QStringLiteral("Rabatt: Der Prozentsatz darf höchstens 100 % betragen"));
    // The refused text counts as a change although no discount value came of it; otherwise closing
    // the editor would drop the input without asking.
    EXPECT_TRUE(editor.hasChanges());
    // Called on the model directly, past the screen's own check of its boxes. The error quotes the
    // refused text, which the model therefore has to hold itself.
    const Result<Quote*> stored = editor.model().save(m_company);
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.error().description(),
        QStringLiteral("Der Rabatt enthält eine Eingabe, die nicht gelesen werden kann: „150“"));

    editor.discountField()->removeButton()->click();
    TestSupport::deliverQueued();
    // The refused text must go with the field. If it stayed, the model would go on refusing the
    // save with no box left in which to correct it.
    EXPECT_EQ(editor.model().discountRefusedText(), std::nullopt);
    chip->click();
    ASSERT_NE(editor.discountField(), nullptr);
    EXPECT_TRUE(editor.discountField()->lineEdit()->text().isEmpty());
    // The new field must carry neither the text nor the mark of the refused input, since it starts
    // from what the model holds now.
    EXPECT_FALSE(TypedInputCheck::isMarked(editor.discountField()->lineEdit()));
}
