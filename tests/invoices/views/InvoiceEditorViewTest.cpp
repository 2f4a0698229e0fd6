// The invoice editor screen: titles, banners, the prefill taken once, the unsaved-changes state, the
// alert texts of the save flow, and pictures of the screen.
#include "invoices/views/InvoiceEditorView.h"

#include "InvoiceEditorScreenFixture.h"
#include "InvoiceEditorTestSupport.h"
#include "ElsewhereSteps.h"
#include "FlatRateSteps.h"
#include "RefusedPositionSteps.h"
#include "LayoutCheck.h"
#include "TestSupport.h"
#include "invoices/editor_views/FlatRateSuggestionHint.h"
#include "invoices/editor_views/LineItemEditForm.h"
#include "invoices/editor_views/LineItemListView.h"
#include "invoices/editor_views/LineItemRow.h"
#include "ui/views/QuantityField.h"
#include "invoices/editor_views/TaxModePicker.h"
#include "invoices/editor_views/VATChoiceHint.h"
#include "invoices/editor_views/VATRateMenu.h"
#include "invoices/views/InvoiceTaxCard.h"
#include "invoices/views/InvoiceTotalsSummary.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/AgriculturalFlatRates.h"
#include "tax/CurrencyStore.h"
#include "ui/AppFontScale.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/FormNoticeBand.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/ProfileIncompleteBanner.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/TypedInputCheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace InvoiceEditorTestSupport;

namespace {

// Puts the whole editor screen into a window and checks what a user would meet there: titles,
// banners, buttons, totals, alerts and the places of its controls. Tests change the form through
// model() or by typed keys, let queued events or the layout settle, and then read the widgets or
// compare their places before and after a step. open() and openNew() build the screen into
// m_screen, and fillPositions gives it three lines whose figures later checks count on. State
// shared by the whole process, such as the font scale and the catalog picker, is set back by the
// tests that change it.
class InvoiceEditorViewTest : public InvoiceEditorScreenTest
{
protected:
    // The size is set before show(), so the first layout already runs at it. Queued events are
    // delivered before returning, and the screen then has its loaded snapshot. A further call
    // builds the new screen first and destroys the old one on assignment, so references into the
    // earlier screen must not be used after it.
    InvoiceEditorView& open(InvoiceEditorView::Inputs inputs = {}, QSize size = QSize(1180, 860))
    {
        m_screen = std::make_unique<InvoiceEditorView>(view(), CompanyScope::main(), m_company, defaults(), std::move(inputs));
        m_screen->resize(size);
        m_screen->show();
        QApplication::setActiveWindow(m_screen.get());
        TestSupport::deliverQueued();
        return *m_screen;
    }
    // A new invoice for `client`, filled as it first appears.
    InvoiceEditorView& openNew(Client* client, QSize size)
    {
        InvoiceEditorView::Inputs inputs;
        inputs.prefilledClient = client;
        InvoiceEditorView& screen = open(std::move(inputs), size);
        // Called outright, so the client is in the form when the caller goes on and does not
        // depend on when showing the screen leads to the prefill.
        screen.prefillOnAppear();
        return screen;
    }
    // The check gives back a list of the layout problems it found, so an empty list is the pass. A
    // problem fails the test without ending it, and the pictures that follow are still made.
    void savePicture(const QString& name)
    {
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(m_screen.get(), QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
    }
    // Gives the client a full address with umlauts, so pictures show a filled client card. No VAT
    // ID is set here; the reverse-charge test needs a client that starts without one.
    Client* namedClient()
    {
        Client* client = addClient();
        client->setCompanyName(QStringLiteral("Bäckerei Sonnenschein GmbH"));
        client->setStreet(QStringLiteral("Lindenstraße 12"));
        client->setPostalCode(QStringLiteral("80331"));
        client->setCity(QStringLiteral("München"));
        return client;
    }
    // The amounts of an opened position stand in columns, each a caption above its field and room for a
    // hint below; columns that share a row begin at one height, or the captions and fields stagger.
    static void expectAmountColumnsLineUp(LineItemEditForm* form, const QString& where)
    {
        ASSERT_NE(form, nullptr) << where.toStdString();
        // Hidden labels are passed over, since one with the same text would give a rectangle that
        // nobody sees. A null result is not an error here; the checks below turn it into a failure
        // that names the column.
        const auto caption = [form](const QString& text) -> QWidget* {
            for (StyledLabel* label : form->findChildren<StyledLabel*>())
                if (label->text() == text && label->isVisible())
                    return label;
            return nullptr;
        };
        // Each column from the top of its caption to the bottom of its field.
        const struct
        {
            QString name;
            // Top and bottom may be the same widget. The rate menu and the price field each stand
            // for their whole column, while quantity and sum have a separate caption label above
            // them.
            QWidget* top;
            QWidget* bottom;
        } columns[] = {
            { QStringLiteral("Menge"), caption(QStringLiteral("Menge")), form->quantityField() },
            { QStringLiteral("MwSt."), form->vatMenu(), form->vatMenu() },
            { QStringLiteral("Einzelpreis"), form->priceField(), form->priceField() },
            { QStringLiteral("Summe"), caption(QStringLiteral("Summe")), form->sumLabel() },
        };
        // The widgets may sit in different parents, so their own geometry could not be compared.
        // Mapping each corner to the form puts all of them into one coordinate system.
        const auto inForm = [form](QWidget* widget) { return QRect(widget->mapTo(form, QPoint(0, 0)), widget->size()); };
        QList<QPair<QString, QRect>> rects;
        for (const auto& column : columns) {
            ASSERT_NE(column.top, nullptr) << where.toStdString() << ": " << column.name.toStdString();
            ASSERT_NE(column.bottom, nullptr) << where.toStdString() << ": " << column.name.toStdString();
            const QRect top = inForm(column.top);
            // Built from two corners: left, top and right come from the upper widget and the
            // bottom from the lower one. A caption at 0,10 that is 80 wide and 16 high, over a
            // field ending at y 60, gives the rectangle from 0,10 to 79,60.
            rects.append({ column.name, QRect(top.topLeft(), QPoint(top.right(), inForm(column.bottom).bottom())) });
        }
        // True when the vertical spans overlap, edges included. Spans 10 to 50 and 30 to 70 share
        // a row; 10 to 50 and 51 to 90 do not.
        const auto beside = [](const QRect& a, const QRect& b) { return a.top() <= b.bottom() && b.top() <= a.bottom(); };
        // rects keeps the order of the columns, so 0 is quantity and 1 is VAT. This also makes
        // sure that the loop below compares at least one pair; with every column in a row of its
        // own it would pass without checking anything.
        ASSERT_TRUE(beside(rects[0].second, rects[1].second)) << where.toStdString() << ": quantity and VAT share a row";
        // Each pair is looked at once: four columns give six pairs.
        for (qsizetype i = 0; i < rects.size(); ++i)
            for (qsizetype j = i + 1; j < rects.size(); ++j)
                if (beside(rects[i].second, rects[j].second))
                    EXPECT_EQ(rects[i].second.top(), rects[j].second.top())
                        << where.toStdString() << ": " << rects[i].first.toStdString() << " and "
                        << rects[j].first.toStdString();
    }
    // Appends three lines, which have the indices 0 to 2 on a form that was empty. Later tests
    // count on their figures: the first has quantity 1 at 1450, the second 12.5 at 95. Changing a
    // number here means changing those expectations too.
    void fillPositions(InvoiceEditorViewModel& model)
    {
        const struct
        {
            const char* name;
            const char* description;
            double quantity;
            const char* unit;
            double price;
            double discount;
        } rows[] = {
            { "Webdesign Startseite", "Entwurf, zwei Korrekturschleifen", 1, "Pauschal", 1450, 0 },
            { "Programmierung", "Umsetzung nach Entwurf", 12.5, "Stunden", 95, 10 },
            { "Hosting 12 Monate", "", 12, "Monate", 9.9, 0 },
        };
        for (const auto& spec : rows) {
            model.addLineItem();
            // The new line stands at the end, so last() finds it. What is edited is a copy; the
            // model learns of it only through updateLineItem.
            LineItemFormData row = model.lineItems().last();
            row.name = QString::fromUtf8(spec.name);
            row.itemDescription = QString::fromUtf8(spec.description);
            row.quantity = spec.quantity;
            row.unit = QString::fromUtf8(spec.unit);
            row.unitPrice = spec.price;
            row.discountValue = spec.discount;
            model.updateLineItem(row);
        }
    }
};

TEST_F(InvoiceEditorViewTest, TitlesFollowTheModelsTypeAndDraft)
{
    const struct
    {
        DocumentType type;
        const char* created;
        const char* edited;
    } cases[] = {
        { DocumentType::standard, "Neue Rechnung", "Rechnung bearbeiten" },
        { DocumentType::cancellation, "Neue Stornorechnung", "Stornorechnung bearbeiten" },
        { DocumentType::creditNote, "Neue Gutschrift", "Gutschrift bearbeiten" },
        { DocumentType::deposit, "Neue Abschlagsrechnung", "Abschlagsrechnung bearbeiten" },
        { DocumentType::finalInvoice, "Neue Schlussrechnung", "Schlussrechnung bearbeiten" },
        { DocumentType::correction, "Neue Rechnungsberichtigung", "Rechnungsberichtigung bearbeiten" },
    };
    for (const auto& c : cases) {
        // The second argument tells an existing document from a new one, and the wording changes
        // with it for each type listed.
        EXPECT_EQ(InvoiceEditorView::title(c.type, false), QString::fromUtf8(c.created));
        EXPECT_EQ(InvoiceEditorView::title(c.type, true), QString::fromUtf8(c.edited));
    }
    InvoiceEditorView::Inputs inputs;
    inputs.newDocumentType = DocumentType::deposit;
    // The static title() settles the wording above; this one opened screen shows that its label
    // really uses it, here with the type given for a new document.
    EXPECT_EQ(open(std::move(inputs)).titleLabel()->text(), QStringLiteral("Neue Abschlagsrechnung"));
}

TEST_F(InvoiceEditorViewTest, NewInvoiceNamesWhatIsMissingAndCannotSaveYet)
{
    InvoiceEditorView& screen = open();
    EXPECT_TRUE(screen.saveButton()->isDisabled());
    // The order counts: client first, then positions. Each name leaves the list as soon as its
    // part is there, with no save in between.
    EXPECT_EQ(screen.missingFieldsBanner()->missingFields(), (QStringList { QStringLiteral("Kunde"), QStringLiteral("Positionen") }));
    screen.model().setSelectedClient(addClient());
    EXPECT_EQ(screen.missingFieldsBanner()->missingFields(), QStringList { QStringLiteral("Positionen") });
    EXPECT_TRUE(screen.saveButton()->isDisabled());
    // Nothing is typed into the added position, so the banner and the button ask only that one
    // exists, not that it is filled in.
    screen.lineItems()->addButton(0)->click();
    EXPECT_TRUE(screen.missingFieldsBanner()->isHidden());
    EXPECT_FALSE(screen.saveButton()->isDisabled());
}

TEST_F(InvoiceEditorViewTest, ProfileIsIncompleteWithoutTaxIdentifiersExceptInSwitzerland)
{
    // Spaces alone count as no tax number, and the country is matched without regard to case, as
    // "ch" shows. A tax number alone is enough for the German company but not for the Dutch one,
    // while the Austrian one is complete with its VAT ID.
    const struct
    {
        const char* country;
        const char* taxNumber;
        const char* vatID;
        bool incomplete;
    } cases[] = {
        { "DE", "", "", true },
        { "DE", "  ", "", true },
        { "DE", "12/345/67890", "", false },
        { "DE", "", "DE123456789", false },
        { "CH", "", "", false },
        { "ch", "", "", false },
        { "NL", "12345678", "", true },
        { "AT", "", "ATU12345678", false },
    };
    for (const auto& c : cases) {
        m_company->setCountry(QString::fromLatin1(c.country));
        m_company->setTaxNumber(QString::fromLatin1(c.taxNumber));
        m_company->setVatID(QString::fromLatin1(c.vatID));
        // The function takes the company alone, so no screen has to be opened for these cases.
        EXPECT_EQ(DocumentEditorFrame::isProfileIncomplete(m_company), c.incomplete) << c.country << c.taxNumber;
    }
    // With no company at all the profile counts as incomplete, so callers may ask before one
    // exists.
    EXPECT_TRUE(DocumentEditorFrame::isProfileIncomplete(nullptr));
}

TEST_F(InvoiceEditorViewTest, ErrorListKeepsRepeatsWarningListDoesNot)
{
    // Two errors with equal text and three warnings, two of which share a text under different
    // fields. Each list comes to two lines: the errors because the repeat is kept, the warnings
    // because the repeat is dropped by text and the first appearance keeps its place.
    const QList<ValidationIssue> issues { ValidationIssue::error(QStringLiteral("Kunde fehlt"), QStringLiteral("client")),
        ValidationIssue::warning(QStringLiteral("Kein Leistungsdatum"), QStringLiteral("date")),
        ValidationIssue::error(QStringLiteral("Kunde fehlt"), QStringLiteral("client")),
        ValidationIssue::warning(QStringLiteral("Kein Leistungsdatum"), QStringLiteral("other")),
        ValidationIssue::warning(QStringLiteral("Betrag ist 0"), QStringLiteral("amount")) };
    EXPECT_EQ(InvoiceEditorView::errorList(issues), QStringLiteral("\u2022 Kunde fehlt\n\u2022 Kunde fehlt"));
    EXPECT_EQ(InvoiceEditorView::warningList(issues), QStringLiteral("\u2022 Kein Leistungsdatum\n\u2022 Betrag ist 0"));
    EXPECT_EQ(InvoiceEditorView::errorList({}), QString());
}

TEST_F(InvoiceEditorViewTest, ChangesFollowTheSnapshotAndRevertingClearsThem)
{
    InvoiceEditorView& screen = open();
    // Attached after the screen is open, so it records only what the edits below cause.
    QSignalSpy changes(&screen, &InvoiceEditorView::hasChangesChanged);
    ASSERT_TRUE(screen.loadedSnapshot().has_value());
    EXPECT_FALSE(screen.hasChanges());
    const QString before = screen.model().headerNote();
    screen.model().setHeaderNote(before + QStringLiteral("Vielen Dank"));
    EXPECT_TRUE(screen.hasChanges());
    // Putting the old text back clears the state, because the form is compared with its loaded
    // snapshot. A flag set at the first edit would stay true here.
    screen.model().setHeaderNote(before);
    EXPECT_FALSE(screen.hasChanges());
    // Exactly two signals, first true and then false: one for each turn of the state.
    ASSERT_EQ(changes.size(), 2);
    EXPECT_TRUE(changes.at(0).at(0).toBool());
    EXPECT_FALSE(changes.at(1).at(0).toBool());

    // Showing the screen again (a sheet closed above it) neither prefills again nor forgets changes.
    screen.model().setHeaderNote(QStringLiteral("Geändert"));
    // The snapshot must stay the one from the first showing. If show() took a new one, "Geändert"
    // would become the starting point and hasChanges() would turn false with the input still
    // unsaved.
    const auto snapshot = screen.loadedSnapshot();
    screen.hide();
    screen.show();
    TestSupport::deliverQueued();
    EXPECT_EQ(screen.loadedSnapshot(), snapshot);
    EXPECT_EQ(screen.model().headerNote(), QStringLiteral("Geändert"));
    EXPECT_TRUE(screen.hasChanges());
}

// The draft on the screen is deleted in another window while the screen holds input: the notice
// says so, and each of its two ways on does what it says.
TEST_F(InvoiceEditorViewTest, ADraftDeletedElsewhereIsNamedAndItsInputSavedAsNewOrDiscarded)
{
    // The order of the rounds matters: the discarding round expects an empty store at its end, so
    // the saving round before it has to delete the invoice it made.
    for (const bool asNew : { true, false }) {
        SCOPED_TRACE(asNew ? "saved as new" : "discarded");
        // A separate editor stores the draft first, because the screen has to open a record that
        // another context can then delete.
        auto writer = makeEditor();
        writer->setSelectedClient(namedClient());
        fillPositions(*writer);
        const Result<Invoice*> stored = writer->save(m_company);
        ASSERT_TRUE(stored.ok()) << qPrintable(stored.error().fullDescription());
        Invoice* draft = stored.value();
        QList<QUuid> saved;
        int dismissed = 0;
        InvoiceEditorView::Inputs inputs;
        inputs.existingInvoice = draft;
        inputs.onSave = [&](const QUuid& id) { saved.append(id); };
        inputs.onDismiss = [&] { ++dismissed; };
        InvoiceEditorView& screen = open(std::move(inputs));
        screen.prefillOnAppear();
        // The notice is reached through attach() throughout this test. It is there from the start
        // but stays out of sight until something happens to the record.
        ASSERT_NE(StoredRecordNotice::attach(&screen), nullptr);
        EXPECT_FALSE(StoredRecordNotice::attach(&screen)->isVisible());
        // Without an edit there would be no input to keep or to lose, and both ways on would prove
        // little.
        screen.model().setHeaderNote(QStringLiteral("Wie besprochen"));
        ASSERT_TRUE(screen.hasChanges());

        // The deletion is saved in another context and has to travel to the one the screen reads,
        // so the notice is waited for below and not expected at once.
        saveInAnotherContext(
            controller(), *draft, [](ObjectContext& context, ManagedObject& record) { context.deleteObject(&record); });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return StoredRecordNotice::attach(&screen)->isVisible(); }));
        EXPECT_EQ(StoredRecordNotice::attach(&screen)->messageLabel()->text(),
            LocalizedStrings::text(QStringLiteral("storedRecord.deleted.invoice")));
        EXPECT_TRUE(StoredRecordNotice::attach(&screen)->messageLabel()->text().contains(QStringLiteral("gelöscht")));
        EXPECT_TRUE(screen.hasChanges()) << "the input stays";

        if (asNew) {
            StoredRecordNotice::attach(&screen)->saveAsNewButton()->click();
            // If nothing is saved in time, the text of an open alert goes into the failure message
            // and tells why.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !saved.isEmpty(); }))
                << qPrintable(screen.alert() ? screen.alert()->informativeText() + screen.alert()->text() : QString());
            // Looked up by the id that onSave reported, so the callback has to name the new record
            // and not the deleted one.
            Invoice* made = Invoice::fetch(saved.first(), view());
            ASSERT_NE(made, nullptr);
            EXPECT_NE(made, draft);
            EXPECT_EQ(made->headerNote(), QStringLiteral("Wie besprochen"));
            // The three positions from fillPositions, so saving as new takes over the lines as
            // well as the edited note.
            EXPECT_EQ(made->lineItems().size(), 3);
        } else {
            StoredRecordNotice::attach(&screen)->discardButton()->click();
            EXPECT_TRUE(saved.isEmpty());
            // A count that fails gives -1 and so fails the check; it cannot pass for an empty
            // store.
            EXPECT_EQ(view().count(Invoice::fetchRequest()).valueOr(-1), 0);
        }
        EXPECT_EQ(dismissed, 1);
        EXPECT_FALSE(screen.hasChanges()) << "nothing is left for a guard to ask about";
        // The screen goes before the invoices are deleted, so it does not meet the deletion of a
        // record it may still show.
        m_screen.reset();
        if (asNew) {
            for (Invoice* invoice : view().fetch<Invoice>(Invoice::fetchRequest()).valueOr({}))
                view().deleteObject(invoice);
            ASSERT_SAVED(view());
        }
    }
}

TEST_F(InvoiceEditorViewTest, CorrectionHidesPaymentAndTaxation)
{
    InvoiceEditorView::Inputs inputs;
    inputs.newDocumentType = DocumentType::correction;
    InvoiceEditorView& screen = open(std::move(inputs));
    // isHidden() asks for the widget's own state, whereas isVisible() would also be false if just
    // a parent were hidden.
    EXPECT_TRUE(screen.card(QStringLiteral("Zahlung"))->isHidden());
    EXPECT_TRUE(screen.card(QStringLiteral("Besteuerung"))->isHidden());
    EXPECT_FALSE(screen.card(QStringLiteral("Positionen"))->isHidden());
    // The positions stay, but the bar for adding further ones is gone, so a correction's lines
    // cannot be extended from there.
    EXPECT_TRUE(screen.lineItems()->addBar()->isHidden());
}

TEST_F(InvoiceEditorViewTest, DuplicateOfAnUnreadableTypeIsAStandardInvoice)
{
    auto* source = view().insert<Invoice>();
    // A raw text that names no type. The screen is asked for a deposit invoice at the same time,
    // and the result is still a standard one: with a source to duplicate, the source decides, and
    // its unreadable type falls back to standard.
    source->setDocumentTypeRaw(QStringLiteral("nonsense"));
    InvoiceEditorView::Inputs inputs;
    inputs.duplicateSource = source;
    inputs.newDocumentType = DocumentType::deposit;
    EXPECT_EQ(open(std::move(inputs)).model().documentType(), DocumentType::standard);
}

TEST_F(InvoiceEditorViewTest, CatalogButtonHandsPickedItemsToThePositions)
{
    CatalogItem* item = addCatalogItem(QStringLiteral("Wartung"), 80, 0.19);
    int asked = 0;
    std::optional<CompanyScope> scope;
    // Replaces the picker by one that answers at once with a single item, so no dialog opens and
    // the click has done its work when it returns. It notes how often it was asked and for which
    // company.
    DocumentEditorFrame::setCatalogPicker(
        [&](QWidget*, const CompanyScope& company, std::function<void(QList<const CatalogItem*>)> picked) {
            ++asked;
            scope = company;
            picked({ item });
        });
    InvoiceEditorView& screen = open();
    screen.lineItems()->addButton(1)->click();
    // The picker is static and its lambda refers to locals of this test, so it is taken out right
    // after the click, before they go out of scope.
    DocumentEditorFrame::setCatalogPicker({});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(scope, CompanyScope::main()) << "the catalog of the document's company";
    // Fatal, because the next line reads the first position.
    ASSERT_EQ(screen.model().lineItems().size(), 1);
    EXPECT_EQ(screen.model().lineItems().first().name, QStringLiteral("Wartung"));
}

TEST_F(InvoiceEditorViewTest, CreatedUnitGoesToTheLineThatAskedForIt)
{
    auto editor = makeEditor();
    editor->addLineItem();
    editor->addLineItem();
    // Two lines, and the second one asks, so a unit that was simply given to the first line would
    // be noticed.
    const QUuid second = editor->lineItems().at(1).id;
    const QString before = editor->lineItems().first().unit;
    DocumentEditorFrame::applyCreatedUnit(*editor, UnitCreationRequest { QUuid::createUuid(), second }, QStringLiteral("Palette"));
    EXPECT_EQ(editor->lineItems().at(1).unit, QStringLiteral("Palette"));
    EXPECT_EQ(editor->lineItems().first().unit, before);

    // Neither request below has a line to go to: one names none, the other an id that no line has.
    // Both must leave the rows as they are, and must not fall back to some other line.
    const auto rows = editor->lineItems();
    DocumentEditorFrame::applyCreatedUnit(*editor, UnitCreationRequest { QUuid::createUuid(), std::nullopt }, QStringLiteral("Kiste"));
    DocumentEditorFrame::applyCreatedUnit(*editor, UnitCreationRequest { QUuid::createUuid(), QUuid::createUuid() }, QStringLiteral("Kiste"));
    EXPECT_EQ(editor->lineItems(), rows);
}

// "12345678901" typed key by key into a price passes "123456789"; "-5" into a quantity passes "-".
// Neither may leave a figure behind: the line keeps its price, the line's sum and every total show a
// dash, and saving refuses with the reason shown beneath the box, which keeps what the user typed.
TEST_F(InvoiceEditorViewTest, APriceOrQuantityThatIsNoNumberLeavesNoTotalAndIsNotSaved)
{
    InvoiceEditorView& screen = open();
    screen.model().setSelectedClient(namedClient());
    fillPositions(screen.model());
    // The second position, with quantity 12.5 and price 95. Both figures are checked after each
    // typed text, and the last step of every round types them back.
    const QUuid line = screen.model().lineItems().at(1).id;
    screen.lineItems()->setEditingLineItemID(line);
    TestSupport::deliverQueued();
    auto* form = screen.lineItems()->findChild<LineItemEditForm*>();
    ASSERT_NE(form, nullptr);
    // shownAmounts() gives the figures as the model has them, while shownTotals below reads the
    // labels. Comparing both tells a total that is withheld on the screen from one that was
    // recalculated.
    const QList<QPair<QString, QString>> totalsBefore = screen.summary()->shownAmounts();
    const auto shownTotals = [&] {
        QStringList values;
        for (SummaryRow* row : screen.summary()->findChildren<SummaryRow*>()) {
            if (row->isVisible())
                values.append(row->valueLabel()->text());
        }
        return values;
    };
    // With no visible rows, the comparison with a list of dashes further down would hold for two
    // empty lists and prove nothing.
    ASSERT_FALSE(shownTotals().isEmpty());
    ASSERT_FALSE(shownTotals().contains(TypedInputCheck::withheldFigure()));

    const struct
    {
        bool quantity;
        const char* typed;
        const char* reason;
    } cases[] = {
        { false, "12345678901", "Der Betrag ist zu groß: höchstens 999.999.999,99" },
        { false, "12,5,3", "Bitte einen Betrag wie 1.234,56 eingeben" },
        { false, "", "Bitte einen Betrag eingeben" },
        { true, "-5", "Die Menge darf nicht negativ sein" },
        { true, "zwei", "Bitte eine Menge wie 2,5 eingeben" },
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        // Asked anew for each case: the form builds its amounts block anew when its shape changes.
        QLineEdit* edit = c.quantity ? static_cast<QLineEdit*>(form->quantityField()) : form->priceField()->lineEdit();
        // The alert of the case before took the window's activation with it.
        QApplication::setActiveWindow(&screen);
        // The typed keys only count as the user's input if the box has the focus, so the test
        // waits until it does.
        edit->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return edit->hasFocus(); })) << c.typed;
        // Selecting and deleting first means that the box is empty before the first key. For the
        // case with nothing to type, this deletion is itself the input.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        TestSupport::deliverQueued();
        const LineItemFormData& held = screen.model().lineItems().at(1);
        EXPECT_EQ(held.unitPrice, 95) << c.typed;
        EXPECT_EQ(held.quantity, 12.5) << c.typed;
        EXPECT_EQ(form->sumLabel()->text(), TypedInputCheck::withheldFigure()) << c.typed;
        // Builds a list as long as the one shown and filled with the withheld sign, so every
        // visible row has to show it and a single remaining figure fails.
        EXPECT_EQ(shownTotals(), QStringList(shownTotals().size(), TypedInputCheck::withheldFigure())) << c.typed;
        EXPECT_EQ(screen.summary()->shownAmounts(), totalsBefore) << c.typed << ": the model's figures are untouched";
        // Two of the five cases are photographed, one for a price and one for a quantity.
        if (typed == QStringLiteral("12345678901") || typed == QStringLiteral("zwei")) {
            const QString name = c.quantity ? QStringLiteral("invoice-editor-unreadable-quantity.png")
                                            : QStringLiteral("invoice-editor-unreadable-price.png");
            ASSERT_TRUE(screen.grab().save(QStringLiteral(TALLWICK_PNG_DIR "/") + name));
        }

        // The click must not get as far as saveRequested: input that cannot be read is refused
        // before the save flow is asked to run.
        QSignalSpy saved(screen.saveButton(), &SaveToolbarButton::saveRequested);
        screen.saveButton()->click();
        EXPECT_EQ(saved.count(), 0) << c.typed;
        QMessageBox* alert = screen.findChild<QMessageBox*>();
        ASSERT_NE(alert, nullptr) << c.typed;
        // Which box, and why.
        EXPECT_EQ(alert->informativeText(),
            (c.quantity ? QStringLiteral("Menge: ") : QStringLiteral("Einzelpreis (netto): ")) + QString::fromUtf8(c.reason));
        // Deleted at once, so that the search in the next round cannot find this alert and read
        // its old reason.
        delete alert;
        EXPECT_EQ(edit->text(), typed) << c.typed << ": the box keeps what the user typed";
        EXPECT_TRUE(edit->hasFocus()) << c.typed;

        // Mended, everything shows figures again.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, c.quantity ? QStringLiteral("12,5") : QStringLiteral("95"));
        TestSupport::deliverQueued();
        // The expected sum comes from the model's own total in the currency's format, so the label
        // is checked to have left the withheld sign for the right figure and not just for some
        // figure.
        EXPECT_EQ(form->sumLabel()->text(), CurrencyStore::format(screen.model().lineItems().at(1).discountedTotal()))
            << c.typed;
        EXPECT_FALSE(shownTotals().contains(TypedInputCheck::withheldFigure())) << c.typed;
    }
}

TEST_F(InvoiceEditorViewTest, PicturesOfTheScreen)
{
    {
        InvoiceEditorView& screen = open();
        // The empty screen is pictured first, before a client and positions change it.
        savePicture(QStringLiteral("invoice-editor-empty.png"));
        screen.model().setSelectedClient(namedClient());
        fillPositions(screen.model());
        screen.lineItems()->addFreeText();
        // The free text stands at the end of the list, behind the three positions, so index 1
        // below is still the second position.
        LineItemFormData text = screen.model().lineItems().last();
        text.name = QStringLiteral("Alle Leistungen wurden im November 2026 erbracht.");
        screen.model().updateLineItem(text);
        // Opens the second position, so the picture shows an edit form and the alignment check
        // below has one to measure.
        screen.lineItems()->setEditingLineItemID(screen.model().lineItems().at(1).id);
        savePicture(QStringLiteral("invoice-editor-standard.png"));
        for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
            screen.resize(size);
            // The rectangles are only meaningful once the new size has gone through the layout, so
            // this has to come before the check.
            LayoutCheck::settle(&screen);
            // Row and form are asked for again at each size and not kept across the resizing.
            expectAmountColumnsLineUp(screen.lineItems()->positionRow(screen.model().lineItems().at(1).id)->editForm(),
                QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
        }
    }
    {
        InvoiceEditorView::Inputs inputs;
        inputs.newDocumentType = DocumentType::correction;
        InvoiceEditorView& screen = open(std::move(inputs));
        screen.model().setSelectedClient(namedClient());
        fillPositions(screen.model());
        screen.lineItems()->setEditingLineItemID(screen.model().lineItems().at(0).id);
        savePicture(QStringLiteral("invoice-editor-correction.png"));
    }
    {
        // A narrow and very tall window. savePicture takes no size of its own, so this one is
        // settled, photographed and checked directly.
        InvoiceEditorView& screen = open({}, QSize(760, 1900));
        screen.model().setSelectedClient(namedClient());
        fillPositions(screen.model());
        LayoutCheck::settle(&screen);
        ASSERT_TRUE(screen.grab().save(QStringLiteral(TALLWICK_PNG_DIR "/invoice-editor-narrow.png")));
        EXPECT_THAT(LayoutCheck::problems(&screen), testing::IsEmpty());
    }
}

} // namespace

namespace {

TEST_F(InvoiceEditorViewTest, TheFlatRateStaysOfferedAfterSwitchingToRegularAndBack)
{
    // A farm under the agricultural flat rate: its documents start with the scheme.
    m_company->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    // Stored before the screen is opened, so the screen starts from the company's scheme.
    ASSERT_SAVED(view());
    InvoiceEditorView& screen = open();
    TaxModePicker* picker = screen.taxModePicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->options().contains(TaxModeChoice::agriculturalFlatRate));

    // The picker is fetched again for each step, so the checks also hold if a choice puts another
    // picker in its place.
    screen.taxModePicker()->choose(TaxModeChoice::regular);
    // Choosing regular taxation clears the scheme on the document only. The company keeps it,
    // which is why the option must still be on offer afterwards.
    EXPECT_EQ(screen.model().flatRateScheme(), std::nullopt);
    ASSERT_TRUE(screen.taxModePicker()->options().contains(TaxModeChoice::agriculturalFlatRate))
        << "the company's scheme is still offered once the document left it";
    screen.taxModePicker()->choose(TaxModeChoice::agriculturalFlatRate);
    // Choosing the scheme again brings back the company's own scheme, "de.24", although the
    // document no longer held any.
    EXPECT_EQ(screen.model().flatRateScheme(), std::optional(FlatRateScheme(FlatRateScheme::germanAgriculture)));

    // A company without the scheme does not offer it.
    m_company->setFlatRateSchemeRaw(std::nullopt);
    ASSERT_SAVED(view());
    // A new screen is opened for the changed company, and the earlier one is gone with it, so
    // `screen` must not be used from here on.
    InvoiceEditorView& plain = open();
    EXPECT_FALSE(plain.taxModePicker()->options().contains(TaxModeChoice::agriculturalFlatRate));
}

} // namespace

namespace {

// Filling the last required field takes the "Pflichtfelder fehlen" banner away; the client card and
// the document data above the positions stay where the user aimed at them.
TEST_F(InvoiceEditorViewTest, TheMissingFieldsBannerGoingMovesNoFieldAboveThePositions)
{
    InvoiceEditorView& screen = open();
    // Set first, so that positions are the only thing missing and adding one is enough to take the
    // banner away.
    screen.model().setSelectedClient(namedClient());
    ASSERT_EQ(screen.missingFieldsBanner()->missingFields(), QStringList { QStringLiteral("Positionen") });
    LayoutCheck::Places above;
    // Keeps only the controls inside the client card and the card with the document data. Those
    // below may move when a position is added.
    for (const LayoutCheck::Place& place : LayoutCheck::places(&screen)) {
        for (const char* title : { "Kunde", "Rechnungsdaten" }) {
            if (screen.card(QString::fromUtf8(title))->isAncestorOf(place.widget))
                above.append(place);
        }
    }
    // Guards the last check: with an empty list nothing could have moved, and it would pass
    // without having compared anything.
    ASSERT_GE(above.size(), 3);
    // One click both adds the position and makes the banner go, so the places are compared across
    // the two changes together.
    screen.lineItems()->addButton(0)->click();
    ASSERT_TRUE(screen.missingFieldsBanner()->isHidden());
    EXPECT_THAT(LayoutCheck::moved(above, &screen), testing::IsEmpty());
}

// At the largest text size, an invoice with its positions open for editing is readable at the
// standard window size: nothing overlaps, nothing is cut.
TEST_F(InvoiceEditorViewTest, AtTheLargestTextSizeTheEditorIsReadableAtTheStandardSize)
{
    const struct Restore
    {
        // The destructor runs on every way out, also when a fatal assertion returns early. The
        // font scale is shared by the whole process, so a factor left at 1.3 would change the
        // layout of the tests that follow.
        ~Restore() { AppFontScale::shared().setFactor(1.0); }
    } restore;
    AppFontScale::shared().setFactor(1.3);
    // Opened after the factor is set, so the screen is built at the large text size from the
    // start.
    InvoiceEditorView& screen = open({}, LayoutCheck::standardWindow);
    screen.model().setSelectedClient(namedClient());
    fillPositions(screen.model());
    screen.model().setHasDeliveryDate(true);
    // An open position brings its edit form onto the screen, where many small controls stand close
    // together and large text collides first.
    screen.lineItems()->setEditingLineItemID(screen.model().lineItems().at(0).id);
    LayoutCheck::settle(&screen);
    ASSERT_TRUE(screen.grab().save(QStringLiteral(TALLWICK_PNG_DIR "/invoice-editor-largest-text.png")));
    EXPECT_THAT(LayoutCheck::problems(&screen), testing::IsEmpty());
}

// The same at the smallest window and on a tall screen, where the form is not scrolled and the left
// column is as tall as its cards ask.
TEST_F(InvoiceEditorViewTest, AtTheLargestTextSizeTheEditorIsReadableAtEverySize)
{
    const struct Restore
    {
        ~Restore() { AppFontScale::shared().setFactor(1.0); }
    } restore;
    AppFontScale::shared().setFactor(1.3);
    // The standard size is missing here because the test before covers it.
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        InvoiceEditorView& screen = open({}, size);
        screen.model().setSelectedClient(namedClient());
        fillPositions(screen.model());
        screen.model().setHasDeliveryDate(true);
        screen.lineItems()->setEditingLineItemID(screen.model().lineItems().at(0).id);
        LayoutCheck::settle(&screen);
        ASSERT_TRUE(screen.grab().save(
            QStringLiteral(TALLWICK_PNG_DIR "/invoice-editor-largest-text-%1.png").arg(size.height())));
        EXPECT_THAT(LayoutCheck::problems(&screen), testing::IsEmpty());
        // Each round closes its screen, so the next one opens alone. The picture's name carries
        // the window height, which keeps the pictures apart.
        m_screen.reset();
    }
}

} // namespace

namespace {

// The note on choosing between 0 % and tax-exempt comes with a position at 0 % without its kind and
// goes once the kind is chosen; coming late it shows in the band above the form.
TEST_F(InvoiceEditorViewTest, NoControlMovesWhenTheVATChoiceHintComesOrGoes)
{
    // Created once and used by all three rounds; each round opens a new screen for it.
    Client* client = namedClient();
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        InvoiceEditorView& screen = openNew(client, size);
        InvoiceEditorViewModel& model = screen.model();
        fillPositions(model);
        LayoutCheck::settle(&screen);
        QWidget* hint = screen.lineItems()->vatChoiceHint();
        // The hint has to be away at the start, or the first step would find it visible without
        // having caused anything.
        ASSERT_TRUE(hint->isHidden());
        // Sets the last line to 0 % and gives it the wanted kind. Without a kind the hint has to
        // come; with "Z" it has to go. The lambda refers to this round's model and is used only
        // while that screen is open.
        const auto zeroRated = [&model](std::optional<QString> category) {
            LineItemFormData line = model.lineItems().last();
            line.vatRate = 0;
            line.vatCategoryRaw = std::move(category);
            model.updateLineItem(line);
        };
        // Each step has a name for messages, an action and a condition that tells when its effect
        // has arrived. The steps build on each other: the second takes away the hint that the
        // first brought.
        const QList<LayoutCheck::Step> steps {
            { QStringLiteral("0 % without its kind"), [&] { zeroRated(std::nullopt); }, [hint] { return hint->isVisible(); } },
            { QStringLiteral("kind chosen"), [&] { zeroRated(QStringLiteral("Z")); }, [hint] { return hint->isHidden(); } },
        };
        EXPECT_THAT(LayoutCheck::movedThrough(&screen, steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("invoice-editor-vat-choice-hint-%1").arg(size.height())),
            testing::IsEmpty());
        // The hint was last hidden, but its place in the widget tree still shows that it was put
        // into the band and not between the cards.
        EXPECT_TRUE(screen.findChild<FormNoticeBand*>()->isAncestorOf(hint));
    }
}

// The invoice of a company under the flat-rate scheme, taxed regularly without it: the suggestion
// to use the scheme waits in no empty room and, coming late, shows in the band above the form.
TEST_F(InvoiceEditorViewTest, NoControlMovesWhenTheFlatRateSuggestionComesOrGoes)
{
    FlatRateSteps::useScheme(*m_company);
    // The company's scheme is stored before any screen opens, since the suggestion depends on it.
    ASSERT_SAVED(view());
    Client* client = namedClient();
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        InvoiceEditorView& screen = openNew(client, size);
        InvoiceEditorViewModel& model = screen.model();
        // The document leaves the scheme while the company keeps it, which is the state the
        // suggestion is made for. This comes before the positions and the settling, so the screen
        // starts at rest with no hint.
        model.setFlatRateScheme(std::nullopt);
        fillPositions(model);
        LayoutCheck::settle(&screen);
        QWidget* hint = screen.taxCard()->flatRateSuggestion();
        ASSERT_TRUE(hint->isHidden());
        // Read for the date the model itself uses for tax, so the test stays right when the rate
        // differs between periods.
        const double flatRate = AgriculturalFlatRates::rates(model.taxReferenceDate()).general;
        EXPECT_THAT(LayoutCheck::movedThrough(&screen, FlatRateSteps::typedAndCorrected(model, flatRate, hint),
                        QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("invoice-editor-flat-rate-suggestion-%1").arg(size.height())),
            testing::IsEmpty());
        EXPECT_TRUE(screen.findChild<FormNoticeBand*>()->isAncestorOf(hint));
    }
}

// What comes up while the user works in a stored invoice (the notice of a change or deletion
// elsewhere, the banner of a required field emptied in an invoice that opened complete) moves no
// control, wherever the form stands scrolled and whether or not it fills the window.
TEST_F(InvoiceEditorViewTest, NoControlMovesWhenTheNoticeOrALateBannerComesOrGoes)
{
    Client* client = namedClient();
    // Scrolled half way down (to the document data and the positions), at the top, and a window
    // that the whole form fits.
    const struct
    {
        QSize size;
        bool scrolled;
    } cases[] = { { LayoutCheck::minimumWindow, true }, { LayoutCheck::standardWindow, false },
        { LayoutCheck::tallWindow, false } };
    // Counts the sizes at which the columns really stood side by side, since only those take part
    // in the last comparison of each round.
    int sideBySideCases = 0;
    for (const auto& [size, scrolled] : cases) {
        SCOPED_TRACE(size.height());
        // Each round needs a draft of its own, because its last step deletes the record.
        auto writer = makeEditor();
        writer->setSelectedClient(client);
        fillPositions(*writer);
        const Result<Invoice*> stored = writer->save(m_company);
        ASSERT_TRUE(stored.ok()) << qPrintable(stored.error().fullDescription());
        Invoice* draft = stored.value();
        InvoiceEditorView::Inputs inputs;
        inputs.existingInvoice = draft;
        inputs.onDismiss = [] {};
        InvoiceEditorView& screen = open(std::move(inputs), size);
        screen.prefillOnAppear();
        LayoutCheck::settle(&screen);
        // The banner counts as late only if the invoice opened with nothing missing.
        ASSERT_TRUE(screen.missingFieldsBanner()->isHidden()) << "the invoice opened complete";
        QScrollBar* bar = screen.findChild<QScrollArea*>()->verticalScrollBar();
        // Confirms what each case stands for: at the tall size the form does not scroll, at the
        // two others it does. Were that to change, the cases would no longer test what they are
        // listed for.
        ASSERT_EQ(bar->maximum() > 0, size != LayoutCheck::tallWindow);
        if (scrolled)
            bar->setValue(bar->maximum() / 2);
        // Under reverse charge the hint on the client's missing VAT ID comes and goes with it.
        screen.model().setTaxMode(TaxMode::reverseCharge);
        LayoutCheck::settle(&screen);
        InvoiceTaxCard* taxCard = screen.taxCard();
        ASSERT_TRUE(taxCard->reverseChargeHint()->isVisible());
        // The client is changed directly, so the tax card is told to refresh and read the VAT ID
        // again.
        const auto giveVATID = [client, taxCard](std::optional<QString> vatID) {
            client->setVatID(vatID);
            taxCard->refresh();
        };
        StoredRecordNotice* notice = StoredRecordNotice::attach(&screen);
        // The order is needed. The record can only be changed elsewhere while it still exists, so
        // the deletion comes last. The VAT ID is taken away again because the client is shared:
        // the next round expects the reverse-charge hint to be visible at its start.
        const QList<LayoutCheck::Step> steps {
            { QStringLiteral("VAT ID given"), [&] { giveVATID(QStringLiteral("DE123456789")); },
                [taxCard] { return taxCard->reverseChargeHint()->isHidden(); } },
            { QStringLiteral("VAT ID taken away"), [&] { giveVATID(std::nullopt); },
                [taxCard] { return taxCard->reverseChargeHint()->isVisible(); } },
            ElsewhereSteps::changed(controller(), *draft, notice,
                [](ManagedObject& record) { static_cast<Invoice&>(record).setFooterNote(QStringLiteral("Anderswo geändert")); }),
            ElsewhereSteps::deleted(controller(), *draft, notice, QStringLiteral("invoice")),
        };
        EXPECT_THAT(LayoutCheck::movedThrough(&screen, steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("invoice-editor-notice-%1").arg(size.height())),
            testing::IsEmpty());
        EXPECT_THAT(LayoutCheck::problems(&screen), testing::IsEmpty());

        // Without a client the client card shows its picker and the cards below it in its column
        // move with it; the banner that comes with it stands in the band and moves the other column
        // no further.
        QWidget* right = screen.card(QStringLiteral("Positionen"))->parentWidget();
        LayoutCheck::Places beside;
        // Gathers the controls in the column that holds the positions. The other column is left
        // out because removing the client changes it on purpose.
        for (const LayoutCheck::Place& place : LayoutCheck::places(&screen)) {
            if (right->isAncestorOf(place.widget))
                beside.append(place);
        }
        ASSERT_GE(beside.size(), 3);
        // A column that starts right of its parent's edge has another one beside it. At x 0 the
        // columns stand one above the other, and controls below the client card may then move with
        // it.
        const bool sideBySide = right->x() > 0;
        // Clearing the client empties a required field of an invoice that opened complete, which
        // is what brings the late banner.
        screen.model().setSelectedClient(nullptr);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.missingFieldsBanner()->isVisible(); }));
        EXPECT_EQ(screen.missingFieldsBanner()->parentWidget()->parentWidget(), screen.findChild<FormNoticeBand*>());
        if (sideBySide) {
            ++sideBySideCases;
            EXPECT_THAT(LayoutCheck::moved(beside, &screen), testing::IsEmpty());
        }
        m_screen.reset();
    }
    // Without this count the test would also pass if no size ever showed the columns side by side
    // and the comparison never ran.
    EXPECT_GE(sideBySideCases, 1) << "the columns stand side by side at one size at least";
}

} // namespace

namespace {

// The card of hints that comes with a position of no quantity, and goes with it, moves no control,
// whether the columns stand side by side or, in the smallest window, one above the other.
TEST_F(InvoiceEditorViewTest, NoControlMovesWhenTheHintsComeOrGoWhereverTheColumnsStand)
{
    Client* client = namedClient();
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        InvoiceEditorView& screen = open({}, size);
        screen.model().setSelectedClient(client);
        fillPositions(screen.model());
        LayoutCheck::settle(&screen);
        CardContainer* hints = screen.card(QStringLiteral("Hinweise"));
        ASSERT_NE(hints, nullptr);
        // The positions of fillPositions all have a quantity, so the card can only come through
        // the first step below.
        ASSERT_TRUE(hints->isHidden()) << "a complete invoice gives no hint";
        // Returns a function that sets the quantity when it is run, so a step can hold it and
        // carry it out in its turn.
        const auto quantity = [&screen](double value) {
            return [&screen, value] {
                LineItemFormData line = screen.model().lineItems().first();
                line.quantity = value;
                screen.model().updateLineItem(line);
            };
        };
        // The first position starts with quantity 1, so the second step puts back exactly what the
        // first one took away.
        const QList<LayoutCheck::Step> steps {
            { QStringLiteral("a position of no quantity"), quantity(0), [hints] { return hints->isVisible(); } },
            { QStringLiteral("its quantity again"), quantity(1), [hints] { return hints->isHidden(); } },
        };
        EXPECT_THAT(LayoutCheck::movedThrough(&screen, steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("invoice-editor-hints-%1").arg(size.height())),
            testing::IsEmpty());
        EXPECT_THAT(LayoutCheck::problems(&screen), testing::IsEmpty());
        m_screen.reset();
    }
}

} // namespace

namespace {

// The rate of an open position goes from one the company offers to a flat rate or another country's
// rate and back, its unit from "Pauschal" to "Stunden", its price from 0 to thousands, its quantity
// to "1.234,567" and to a text too large: the rate and unit buttons, the quantity box and the sum
// keep their width, so that nothing beside them moves, at the largest text size too; a quantity too
// wide for its box is drawn whole, smaller, never cut.
TEST_F(InvoiceEditorViewTest, NoControlMovesWhenAnOpenPositionsRateUnitPriceOrQuantityChanges)
{
    // Stands outside both loops, so the factor is set back once, after the last round or when an
    // assertion ends the test early.
    const struct Restore
    {
        ~Restore() { AppFontScale::shared().setFactor(1.0); }
    } restore;
    Client* client = namedClient();
    for (const double factor : { 1.0, 1.3 }) {
        // Set before the screen is opened, so each screen is built at its factor. Two factors and
        // three sizes make six rounds.
        AppFontScale::shared().setFactor(factor);
        for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(size.height()).arg(factor).toStdString());
            InvoiceEditorView& screen = open({}, size);
            screen.model().setSelectedClient(client);
            fillPositions(screen.model());
            // From here to the end of the round this name hides the method open(), which is why
            // the screen is opened above it.
            const QUuid open = screen.model().lineItems().first().id;
            screen.lineItems()->setEditingLineItemID(open);
            // The edit form is not taken for granted right after the line is opened; it is waited
            // for, since the steps below use it without asking again.
            ASSERT_TRUE(
                TestSupport::waitUntil([&] { return screen.lineItems()->positionRow(open)->editForm() != nullptr; }));
            LayoutCheck::settle(&screen);
            const auto rated = [&screen, open](double rate) {
                return [&screen, open, rate] {
                    LineItemFormData line = screen.model().lineItems().first();
                    ASSERT_EQ(line.id, open);
                    line.vatRate = rate;
                    // At 0 % the kind has to be given, or the note on choosing between 0 % and
                    // tax-exempt would come up as well. Other rates carry no kind.
                    line.vatCategoryRaw = rate == 0 ? std::optional(QStringLiteral("Z")) : std::nullopt;
                    screen.model().updateLineItem(line);
                };
            };
            // What stands in the open row, the rate button's neighbours among them.
            const auto inTheRow = [&screen, open] {
                LayoutCheck::Places row;
                for (const LayoutCheck::Place& place : LayoutCheck::places(&screen)) {
                    if (screen.lineItems()->rowWidget(open)->isAncestorOf(place.widget))
                        row.append(place);
                }
                return row;
            };
            // Turns a change to one field into a step that can be stored. It works on a copy of
            // the first line and makes sure that it is still the open one before writing it back.
            const auto lineChange = [&screen, open](std::function<void(LineItemFormData&)> change) {
                return [&screen, open, change] {
                    LineItemFormData line = screen.model().lineItems().first();
                    ASSERT_EQ(line.id, open);
                    change(line);
                    screen.model().updateLineItem(line);
                };
            };
            LineItemEditForm* form = screen.lineItems()->positionRow(open)->editForm();
            // The quantity is typed and not set in the model, because what is tested includes how
            // the box shows its text and how it deals with one it refuses.
            const auto typedQuantity = [form](const QString& typed) {
                return [form, typed] {
                    form->quantityField()->setFocus(Qt::TabFocusReason);
                    form->quantityField()->selectAll();
                    QTest::keyClicks(form->quantityField(), typed);
                    // Leaving the box: a readable quantity is shown in its form, a refused text stays.
                    form->priceField()->setFocus(Qt::TabFocusReason);
                };
            };
            // Seven rates, four units, four prices and three quantities follow, eighteen changes
            // in all, made one after the other on the same line.
            QList<std::pair<QString, std::function<void()>>> changes;
            for (const double rate : { 0.078, 0.07, 0.081, 0.055, 0.0, 0.2, 0.19 })
                changes.append({ QStringLiteral("rate %1").arg(rate), rated(rate) });
            for (const char* unit : { "Stunden", "Stück", "Pauschal", "m²" })
                changes.append({ QString::fromUtf8(unit), lineChange([unit](LineItemFormData& line) { line.unit = QString::fromUtf8(unit); }) });
            for (const double price : { 0.0, 4850.5, 999999.99, 12.0 })
                changes.append({ QStringLiteral("price %1").arg(price), lineChange([price](LineItemFormData& line) { line.unitPrice = price; }) });
            changes.append({ QStringLiteral("quantity 1.234,567"), typedQuantity(QStringLiteral("1.234,567")) });
            changes.append({ QStringLiteral("quantity 99999999999"), typedQuantity(QStringLiteral("99999999999")) });
            // Follows the refused text, so the step back from it to a readable quantity is
            // measured too.
            changes.append({ QStringLiteral("quantity 2"), typedQuantity(QStringLiteral("2")) });
            // Movements are gathered with the name of the change that caused them, so one failure
            // lists all of them and not just the first.
            QStringList moved;
            for (const auto& [what, change] : changes) {
                // Taken anew for each change, so a movement is blamed on the step that caused it
                // and not on a later one.
                const LayoutCheck::Places before = inTheRow();
                // An empty or nearly empty row would have nothing to move, and the comparison
                // would pass for no reason.
                ASSERT_GE(before.size(), 4);
                change();
                for (const QString& move : LayoutCheck::moved(before, &screen))
                    moved << QStringLiteral("%1: %2").arg(what, move);
                // Checked right after this step, since the next one replaces the text.
                if (what == QStringLiteral("quantity 1.234,567")) {
                    // Shown whole: the box's text fits the box at the font it is drawn in.
                    QuantityField* box = form->quantityField();
                    EXPECT_EQ(box->text(), QStringLiteral("1.234,567"));
                    // The font is asked for at this moment, so a size reduced for the long text is
                    // taken into account. The text has to leave two pixels free: a box with 70
                    // pixels of contents may hold text 68 wide.
                    EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), box->contentsRect().width() - 2)
                        << "drawn cut at " << box->font().pointSizeF() << " pt";
                }
            }
            EXPECT_THAT(moved, testing::IsEmpty());
            EXPECT_TRUE(screen.grab().save(
                QStringLiteral(TALLWICK_PNG_DIR "/invoice-editor-open-rate-%1-%2.png").arg(size.height()).arg(factor)));
            m_screen.reset();
        }
    }
}

} // namespace

namespace {

// The document's discount refused ("150 %"): every total shows "–" and Strg+S names the box and the
// reason. Removing the discount is the one way the field goes, and it gives up the typed text with the
// number: the totals come back, and the field added again starts empty, unmarked.
TEST_F(InvoiceEditorViewTest, ARefusedDocumentDiscountWithholdsTheTotalsUntilItIsRemoved)
{
    int saves = 0;
    InvoiceEditorView::Inputs inputs;
    inputs.onSave = [&](const QUuid&) { ++saves; };
    InvoiceEditorView& screen = open(std::move(inputs));
    screen.model().setSelectedClient(namedClient());
    fillPositions(screen.model());
    // Taken with no discount entered. Once the refused one is removed, the figures have to be
    // these again.
    const QList<QPair<QString, QString>> totalsBefore = screen.summary()->shownAmounts();
    const auto shownTotals = [&] {
        QStringList values;
        for (SummaryRow* row : screen.summary()->findChildren<SummaryRow*>()) {
            if (row->isVisible())
                values.append(row->valueLabel()->text());
        }
        return values;
    };
    // The number is typed as a percentage, and that is what makes 150 too large; the reason
    // expected below speaks of 100 %.
    screen.model().setDiscountIsPercentage(true);
    screen.summary()->setDiscountFieldShown(true);
    DiscountFieldRow* discount = screen.summary()->discountField();
    QLineEdit* box = discount->lineEdit();
    QApplication::setActiveWindow(&screen);
    box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(TestSupport::waitUntil([box] { return box->hasFocus(); }));
    QTest::keyClicks(box, QStringLiteral("150"));
    TestSupport::deliverQueued();
    // The keys pass through 1 and 15, which are valid percentages. Neither may stay behind, so the
    // model is back at 0 and not at 15.
    EXPECT_EQ(screen.model().discountValue(), 0);
    EXPECT_EQ(shownTotals(), QStringList(shownTotals().size(), TypedInputCheck::withheldFigure()));
    // Saves by keyboard and gives back the text of the refusal, which names the box first and then
    // the reason.
    EXPECT_EQ(RefusedPositionSteps::saveByKeyboardAndReadTheRefusal(screen),
        QStringLiteral("Rabatt: Der Prozentsatz darf höchstens 100 % betragen"));
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(box->text(), QStringLiteral("150"));
    savePicture(QStringLiteral("invoice-editor-refused-discount"));
    // The document holds the text: the guard asks before it is lost, and no save writes the draft.
    EXPECT_TRUE(screen.hasChanges());
    // Calls the model directly, past the screen and its check of the boxes. The model knows of the
    // refused text too and turns the save down with a message of its own, which quotes what was
    // typed.
    const Result<Invoice*> stored = screen.model().save(m_company);
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.error().description(),
        QStringLiteral("Der Rabatt enthält eine Eingabe, die nicht gelesen werden kann: „150“"));

    EXPECT_EQ(discount->removeButton()->toolTip(), QStringLiteral("Rabatt entfernen"));
    discount->removeButton()->click();
    TestSupport::deliverQueued();
    EXPECT_FALSE(discount->isVisible());
    // Both places that remember the refusal have to be cleared: the model's refused text and the
    // mark on the box. If one stayed, saving would still be refused with no field in sight to
    // mend.
    EXPECT_EQ(screen.model().discountRefusedText(), std::nullopt);
    EXPECT_FALSE(TypedInputCheck::holdsUnreadable(&screen));
    EXPECT_FALSE(shownTotals().contains(TypedInputCheck::withheldFigure()));
    EXPECT_EQ(screen.summary()->shownAmounts(), totalsBefore);
    screen.summary()->setDiscountFieldShown(true);
    TestSupport::deliverQueued();
    // `box` is the same line edit as before, as the field was only hidden. So its text must have
    // been cleared on removal, not merely put out of sight.
    EXPECT_TRUE(box->text().isEmpty()) << box->text().toStdString();
    EXPECT_FALSE(TypedInputCheck::isMarked(box));
    EXPECT_FALSE(shownTotals().contains(TypedInputCheck::withheldFigure()));
}

// "abc" typed into a position's price, then the next position added: the closed line keeps "abc"
// with no sum, the totals show "–", Strg+S names the box, and no invoice is stored.
TEST_F(InvoiceEditorViewTest, ARefusedPriceSurvivesTheLineClosingAndTheSaveIsRefused)
{
    int saves = 0;
    InvoiceEditorView::Inputs inputs;
    inputs.onSave = [&](const QUuid&) { ++saves; };
    InvoiceEditorView& screen = open(std::move(inputs));
    screen.model().setSelectedClient(namedClient());
    fillPositions(screen.model());
    // Kept as an id, because the line is closed and another one is added before it is looked at
    // again.
    const QUuid first = screen.model().lineItems().first().id;
    // Adding the next position closes the first one, and with it the box that holds the refused
    // text.
    RefusedPositionSteps::typeIntoFirstPriceAndAddNext(*screen.lineItems(), first, QStringLiteral("abc"));
    RefusedPositionSteps::expectClosedLineRefused(*screen.lineItems(), first, QStringLiteral("abc"));
    // The model keeps the last readable price, so "abc" neither becomes 0 nor wipes out the
    // figure.
    EXPECT_EQ(screen.model().lineItems().first().unitPrice, 1450);
    // Hidden rows are passed over, since their labels may still hold older figures that nobody
    // sees.
    for (SummaryRow* total : screen.summary()->findChildren<SummaryRow*>()) {
        if (total->isVisible())
            EXPECT_EQ(total->valueLabel()->text(), TypedInputCheck::withheldFigure());
    }
    // The box is closed now, so the message adds the position to the box's name. It counts from 1:
    // the line at index 0 is "Position 1".
    EXPECT_EQ(RefusedPositionSteps::saveByKeyboardAndReadTheRefusal(screen),
        QStringLiteral("Position 1, Einzelpreis (netto): Bitte einen Betrag wie 1.234,56 eingeben"));
    EXPECT_EQ(saves, 0);
    // As with the discount, the model is asked directly as well, so the refusal does not depend on
    // the screen's own check.
    const Result<Invoice*> stored = screen.model().save(m_company);
    ASSERT_FALSE(stored.ok());
    EXPECT_EQ(stored.error().description(),
        QStringLiteral("Position 1 enthält eine Eingabe, die nicht gelesen werden kann: „abc“"));
    // The refused save must leave nothing behind, not even an invoice without its lines.
    EXPECT_TRUE(view().fetch<Invoice>(Invoice::fetchRequest()).value().isEmpty());
}

} // namespace
