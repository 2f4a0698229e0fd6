// The recurring template editor on screen, offscreen: a new template with a past start confirmed,
// generated and followed by its detail; an unchanged edit; Skonto under direct debit; the lead
// days; switching on with past periods; a failed run told; PNGs of a new and an edited template.
#include "ElsewhereSteps.h"
#include "FlatRateSteps.h"
#include "RefusedPositionSteps.h"
#include "LayoutCheck.h"
#include "RecurringTestSupport.h"
#include "TestSupport.h"

#include "invoices/views/OperationNaturePicker.h"
#include "recurring/views/RecurringCaptureFlow.h"
#include "recurring/views/RecurringInvoiceDetailView.h"
#include "recurring/views/RecurringInvoiceEditorView.h"

#include "invoices/editor_views/FlatRateSuggestionHint.h"
#include "invoices/editor_views/LineItemEditForm.h"
#include "invoices/editor_views/LineItemListView.h"
#include "model/ExpenseDocument.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/AgriculturalFlatRates.h"
#include "ui/views/DateBinding.h"
#include "ui/views/DayCountPicker.h"
#include "ui/views/DiscountFieldRow.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernDateField.h"
#include "ui/views/ModernDateRow.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/ModernCurrencyField.h"
#include "ui/views/SummaryRow.h"
#include "ui/views/TypedInputCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

// Screens pass the layout check at every window size; alerts are pictured as they stand.
void saveEditorPng(QWidget& widget, const QString& name)
{
    // QPixmap::save creates no directory, so the folder has to exist before either branch writes.
    // mkpath also succeeds when the folder is already there, so repeated calls are harmless. The
    // path is relative, so the pictures land under the working directory of the test run.
    QDir().mkpath(QStringLiteral("recurring-screens"));
    // A QMessageBox is a window too, so it has to be excluded by type, or the resizing check would
    // treat it as a screen. A plain child widget also falls through to the single grab below.
    if (widget.isWindow() && !qobject_cast<QMessageBox*>(&widget)) {
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(&widget, QStringLiteral("recurring-screens"), name + QStringLiteral(".png")),
            testing::IsEmpty());
        return;
    }
    // The whole window is settled, not just the widget, because a child gets its geometry from the
    // layouts above it. Grabbing first could picture a stale size.
    LayoutCheck::settle(widget.window());
    widget.grab().save(QStringLiteral("recurring-screens/%1.png").arg(name));
}

// Finds a button by its exact text, so a changed wording or a mnemonic "&" in the label means no
// match. A null box or no match gives nullptr. Callers that click the result directly therefore
// rely on the alert being open with that very button.
QPushButton* editorAlertButton(QMessageBox* box, const QString& text)
{
    if (!box)
        return nullptr;
    for (QAbstractButton* candidate : box->buttons()) {
        if (candidate->text() == text)
            return qobject_cast<QPushButton*>(candidate);
    }
    return nullptr;
}

// Asks whether the widget would be visible once its window is, so the answer does not depend on
// the window itself being shown. Null counts as not shown, which puts a control that was never
// built and one that is hidden on the same footing.
bool shown(QWidget* widget)
{
    return widget && widget->isVisibleTo(widget->window());
}

} // namespace

// Fixture that stands between the editor and two things the tests need to steer. The scheduler
// factory counts the runs the editor starts, and a save hook on the shared context can spoil saves
// on demand. Tests set the flags and the clock, drive an editor or a capture flow, then compare
// m_runs, the stored records and the open alert.
class EditorViewTest : public RecurringTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the company and the context used below are the base
        // class's.
        RecurringTest::SetUp();
        m_company->setTaxNumber(QStringLiteral("143/123/45678"));
        ASSERT_SAVED(view());
        // The factory is set on the class, not on one editor, so it applies to editors created
        // later in the test as well. It captures this fixture, which is why TearDown has to take
        // it out again.
        RecurringInvoiceEditorView::setSchedulerFactory([this](ObjectContext&) {
            ++m_runs;
            // Refusal starts only when the editor asks for a scheduler. The template's own save
            // comes before that and goes through, while what the run saves afterwards is refused.
            // Setting m_refusing directly makes the template's save fail instead.
            if (m_refuseRunSaves)
                m_refusing = true;
            return scheduler();
        });
        // The hook runs before a save of this context. While m_refusing is set it adds a document
        // one byte larger than ExpenseDocument::maximumByteSize, and the tests count on the save
        // failing because of it. With the flag off it leaves the context untouched, so it can stay
        // installed for every test.
        view().addWillSaveHook([this](ObjectContext& context) {
            if (!m_refusing)
                return;
            auto* document = context.insert<ExpenseDocument>();
            document->setFileData(QByteArray(int(ExpenseDocument::maximumByteSize) + 1, 'x'));
        });
    }
    void TearDown() override
    {
        // A run still queued is delivered here, while the factory and the members it captures
        // exist. Clearing the factory first would leave such a run without the scheduler it
        // expects, and clearing it after the base tear-down would leave it pointing at a fixture
        // half taken down.
        QApplication::processEvents();
        RecurringInvoiceEditorView::setSchedulerFactory({});
        RecurringTest::TearDown();
    }

    // Takes the editor and its window separately: with a capture flow the host is the flow,
    // otherwise the editor is its own host. Calendar and clock are set before anything is shown or
    // saved, so dates are judged by Berlin time and m_now, not by the machine's clock. The clock
    // reads m_now on each call and does not freeze a copy.
    void prepare(RecurringInvoiceEditorView& editor, QWidget& host)
    {
        editor.form().setCalendar(RecurrenceCalendar(berlin()));
        editor.form().setClock([this] { return m_now; });
        host.resize(1200, 1250);
        host.show();
        QApplication::processEvents();
    }

    // Name, client and one position of 120 € as the user enters them.
    void fill(RecurringInvoiceEditorView& editor)
    {
        editor.control<ModernTextField>(QStringLiteral("name"))->setText(QStringLiteral("Webhosting Premium"));
        editor.form().setSelectedClient(m_client);
        editor.lineItems()->addPosition();
        // The line is a copy of the form's first position, so the new name and price reach the
        // document only through updateLineItem. addPosition has to come before it, since first()
        // needs a list that is not empty.
        LineItemFormData line = editor.form().document().lineItems().first();
        line.name = QStringLiteral("Hosting-Paket M");
        line.unitPrice = 120;
        editor.form().document().updateLineItem(line);
        QApplication::processEvents();
    }

    // Counts every invoice in the context, whichever template it came from. The expected numbers
    // hold only because the tests using it start without invoices.
    int generatedCount()
    {
        return int(view().fetch<Invoice>(Invoice::fetchRequest()).value().size());
    }

    // The present for all tests here: 20 May 2025, 10:00. Start and next dates are chosen around
    // it. A start at 8:00 that day is already past, while 1 June is still ahead and raises no
    // question about past invoices.
    Date m_now = at(2025, 5, 20, 10);
    // Goes up once per call of the scheduler factory, so zero proves that the editor never asked
    // for a run, which a count of invoices alone could not show.
    int m_runs = 0;
    // Arms the refusal for the run only: the factory turns m_refusing on when it is called.
    bool m_refuseRunSaves = false;
    // While true, the hook spoils each save of the context, whoever starts it. Nothing resets it
    // within a test, so a test that wants later saves to pass has to switch it off itself.
    bool m_refusing = false;
};

TEST_F(EditorViewTest, AFrenchTemplateTakesTheInvoiceEditorsNaturePickerWithItsNotice)
{
    // The country and the VAT setting are stored before the flow is built, so the editor meets a
    // French company from its first drawing on.
    m_company->setCountry(QStringLiteral("FR"));
    m_company->setVatOnDebits(true);
    ASSERT_SAVED(view());
    RecurringCaptureFlow flow(view(), CompanyScope::main(), m_company, defaults(), {});
    RecurringInvoiceEditorView* editor = flow.editor();
    prepare(*editor, flow);
    fill(*editor);
    editor->form().document().setOperationNature(OperationNature::goods);
    QApplication::processEvents();
    // A QPointer turns null when its widget is destroyed. The second isNull check below thus
    // proves that the same picker outlived the change of nature, where a raw pointer would dangle
    // and a new lookup would also accept a rebuilt one.
    QPointer<OperationNaturePicker> picker = editor->findChild<OperationNaturePicker*>(QStringLiteral("operationNature"));
    ASSERT_FALSE(picker.isNull()) << "the shared picker, not a copy of its own";
    EXPECT_FALSE(picker->notice()->isVisibleTo(editor)) << "goods alone owe no notice";
    editor->form().document().setOperationNature(OperationNature::services);
    QApplication::processEvents();
    ASSERT_FALSE(picker.isNull()) << "choosing a nature moves nothing: the picker stays";
    EXPECT_EQ(picker->nature(), OperationNature::services);
    EXPECT_TRUE(picker->notice()->isVisibleTo(editor));
}

TEST_F(EditorViewTest, ANewTemplateWithAPastStartIsConfirmedGeneratedAndShowsItsDetail)
{
    RecurringCaptureFlow flow(view(), CompanyScope::main(), m_company, defaults(), {});
    RecurringInvoiceEditorView* editor = flow.editor();
    prepare(*editor, flow);
    EXPECT_EQ(editor->titleLabel()->text(), QStringLiteral("Neue wiederkehrende Rechnung"));
    EXPECT_TRUE(editor->saveButton()->isDisabled());
    EXPECT_TRUE(shown(editor->missingFieldsBanner()));
    saveEditorPng(flow, QStringLiteral("editor-new-empty"));

    fill(*editor);
    // The clock stands at 20 May, 10:00, so a monthly template from 20 April has two dates due, 20
    // April and 20 May. That is the 2 in the question, in the log line and in the count of
    // invoices, and it leaves 20 June as the next date.
    editor->form().setStartDate(at(2025, 4, 20, 9));
    QApplication::processEvents();
    EXPECT_FALSE(editor->saveButton()->isDisabled());
    EXPECT_FALSE(shown(editor->missingFieldsBanner()));
    EXPECT_EQ(editor->control<ModernDateRow>(QStringLiteral("startDate"))->field()->date()->value(), at(2025, 4, 20, 9));
    saveEditorPng(flow, QStringLiteral("editor-new-filled"));

    // With past dates requestSave only opens the question. The empty fetch below shows that the
    // template is not stored before the user confirms.
    editor->requestSave();
    QMessageBox* alert = editor->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), QStringLiteral("Rechnungen für die Vergangenheit"));
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("sofort 2 Rechnungen")));
    EXPECT_TRUE(view().fetch<RecurringInvoice>(RecurringInvoice::fetchRequest()).value().isEmpty());

    // Capturing begins before the click and ends after the events are processed, so the log line
    // is caught whether it is printed at once or from the queued run. GetCapturedStdout also gives
    // stdout back, so it has to be called before the checks that could end the test.
    testing::internal::CaptureStdout();
    editorAlertButton(alert, QStringLiteral("Trotzdem anlegen"))->click();
    // The editor stays while the run is pending.
    EXPECT_TRUE(editor->isRunningSchedule());
    EXPECT_FALSE(flow.detail());
    // The run waits in the event queue. This call lets it happen, and only then does the flow
    // replace the pending state with the detail.
    QApplication::processEvents();
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(m_runs, 1);
    EXPECT_EQ(generatedCount(), 2);
    EXPECT_NE(printed.find("[Recurring] Generated 2 invoice(s) from new recurring template\n"), std::string::npos);
    ASSERT_TRUE(flow.detail());
    RecurringInvoice* saved = flow.detail()->recurring();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->name(), QStringLiteral("Webhosting Premium"));
    EXPECT_EQ(saved->generatedInvoices().size(), 2);
    EXPECT_EQ(dayOf(saved->nextGenerationDate()), QDate(2025, 6, 20));
}

TEST_F(EditorViewTest, APriceThatIsNoNumberShowsNoTotalAndTheTemplateIsNotSaved)
{
    RecurringCaptureFlow flow(view(), CompanyScope::main(), m_company, defaults(), {});
    RecurringInvoiceEditorView* editor = flow.editor();
    prepare(*editor, flow);
    fill(*editor);
    // The line's edit form exists only while the line is being edited, so the line is opened and
    // the events are processed before the form is looked up.
    editor->lineItems()->setEditingLineItemID(editor->form().document().lineItems().first().id);
    QApplication::processEvents();
    auto* form = editor->lineItems()->findChild<LineItemEditForm*>();
    ASSERT_NE(form, nullptr);
    QLineEdit* price = form->priceField()->lineEdit();
    // A widget has keyboard focus only in the active window. Offscreen nobody activates it by
    // clicking, so the test does, and then waits for the focus before typing.
    QApplication::setActiveWindow(&flow);
    price->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return price->hasFocus(); }));
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("12,5,3"));
    QApplication::processEvents();
    // The document keeps the last price that could be read, 120, while the field shows "12,5,3".
    // Totals worked out from that 120 would look valid, so the visible summary rows have to show
    // the withheld figure instead.
    EXPECT_EQ(editor->form().document().lineItems().first().unitPrice, 120);
    const QList<SummaryRow*> rows = editor->findChildren<SummaryRow*>();
    ASSERT_FALSE(rows.isEmpty());
    for (SummaryRow* row : rows) {
        if (!row->isVisible())
            continue;
        EXPECT_EQ(row->valueLabel()->text(), TypedInputCheck::withheldFigure()) << qPrintable(row->titleLabel()->text());
    }

    editor->requestSave();
    // The refusal is looked up as a child of the flow, not through editor->alert(). It is deleted
    // after its text is read, so it does not stay open over the checks that follow.
    QMessageBox* refusal = flow.findChild<QMessageBox*>();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->informativeText(), QStringLiteral("Einzelpreis (netto): Bitte einen Betrag wie 1.234,56 eingeben"));
    delete refusal;
    EXPECT_EQ(price->text(), QStringLiteral("12,5,3"));
    EXPECT_TRUE(view().fetch<RecurringInvoice>(RecurringInvoice::fetchRequest()).value().isEmpty());
    EXPECT_EQ(m_runs, 0);
}

// The same once the line is closed by adding the next position: the row keeps the text, and the
// refusal names the position.
TEST_F(EditorViewTest, ARefusedPriceSurvivesTheLineClosingAndTheTemplateIsNotSaved)
{
    RecurringCaptureFlow flow(view(), CompanyScope::main(), m_company, defaults(), {});
    RecurringInvoiceEditorView* editor = flow.editor();
    prepare(*editor, flow);
    fill(*editor);
    QApplication::setActiveWindow(&flow);
    const QUuid first = editor->form().document().lineItems().first().id;
    // With German separators "1.234,567" is a well-formed number with three decimals. It is
    // therefore refused for another reason than "12,5,3", and the message has to name the decimals
    // as well as the position, because the field itself is no longer open.
    RefusedPositionSteps::typeIntoFirstPriceAndAddNext(*editor->lineItems(), first, QStringLiteral("1.234,567"));
    RefusedPositionSteps::expectClosedLineRefused(*editor->lineItems(), first, QStringLiteral("1.234,567"));
    EXPECT_EQ(editor->form().document().lineItems().first().unitPrice, 120);
    editor->requestSave();
    QMessageBox* refusal = flow.findChild<QMessageBox*>();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->informativeText(),
        QStringLiteral("Position 1, Einzelpreis (netto): Ein Betrag hat höchstens zwei Nachkommastellen"));
    delete refusal;
    // Saving through the form directly, without requestSave and its message box, has to fail too.
    // The refusal must therefore not depend on the button's path alone.
    EXPECT_FALSE(editor->form().save().ok());
    EXPECT_TRUE(view().fetch<RecurringInvoice>(RecurringInvoice::fetchRequest()).value().isEmpty());
}

// The template's discount refused ("150 %"): the totals show "–", the save names the box, and the
// text stays with the template while the summary is drawn anew on every change.
TEST_F(EditorViewTest, ARefusedDiscountStaysWithTheTemplateAndIsNotSaved)
{
    RecurringCaptureFlow flow(view(), CompanyScope::main(), m_company, defaults(), {});
    RecurringInvoiceEditorView* editor = flow.editor();
    prepare(*editor, flow);
    fill(*editor);
    QApplication::setActiveWindow(&flow);
    // The discount has to be a percentage before typing, since 150 is refused here for exceeding
    // 100 %. The row is looked up only after the queued redraw that follows showing the field.
    editor->form().document().setDiscountIsPercentage(true);
    editor->form().setShowsDiscountField(true);
    TestSupport::deliverQueued();
    auto* discount = editor->findChild<DiscountFieldRow*>(QStringLiteral("discount"));
    ASSERT_NE(discount, nullptr);
    QLineEdit* box = discount->lineEdit();
    box->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(TestSupport::waitUntil([box] { return box->hasFocus(); }));
    QTest::keyClicks(box, QStringLiteral("150"));
    TestSupport::deliverQueued();
    EXPECT_EQ(editor->form().document().discountRefusedText(), QStringLiteral("150"));
    // Another change draws the summary anew.
    editor->form().document().setHeaderNote(QStringLiteral("Monatliche Pflege"));
    TestSupport::deliverQueued();
    // The redraw may have replaced the row, so the earlier pointer is not used again. The new
    // lookup also makes the point of the test: text and mark must come from the document's
    // discountRefusedText, not from a surviving line edit.
    discount = editor->findChild<DiscountFieldRow*>(QStringLiteral("discount"));
    ASSERT_NE(discount, nullptr);
    EXPECT_EQ(discount->lineEdit()->text(), QStringLiteral("150"));
    EXPECT_TRUE(TypedInputCheck::isMarked(discount->lineEdit()));
    for (SummaryRow* total : editor->findChildren<SummaryRow*>()) {
        if (total->isVisible())
            EXPECT_EQ(total->valueLabel()->text(), TypedInputCheck::withheldFigure());
    }
    editor->requestSave();
    QMessageBox* refusal = flow.findChild<QMessageBox*>();
    ASSERT_NE(refusal, nullptr);
    EXPECT_EQ(refusal->informativeText(), QStringLiteral("Rabatt: Der Prozentsatz darf höchstens 100 % betragen"));
    delete refusal;
    // The form refuses by itself as well, with a message of its own that quotes the typed text
    // rather than the limit.
    const auto saved = editor->form().save();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().description(),
        QStringLiteral("Der Rabatt enthält eine Eingabe, die nicht gelesen werden kann: „150“"));
    EXPECT_TRUE(view().fetch<RecurringInvoice>(RecurringInvoice::fetchRequest()).value().isEmpty());
    // Removing the discount has to drop the refused text along with the value. Otherwise an entry
    // the user can no longer see would go on blocking the save.
    editor->form().removeDiscount();
    EXPECT_EQ(editor->form().document().discountRefusedText(), std::nullopt);
}

TEST_F(EditorViewTest, CancellingThePastQuestionSavesNothing)
{
    RecurringCaptureFlow flow(view(), CompanyScope::main(), m_company, defaults(), {});
    prepare(*flow.editor(), flow);
    fill(*flow.editor());
    // Two hours before the clock's 10:00 on the same day, so exactly one date is due. The blank
    // after "1 Rechnung" in the check below keeps the plural "Rechnungen" from passing.
    flow.editor()->form().setStartDate(at(2025, 5, 20, 8));
    flow.editor()->requestSave();
    ASSERT_TRUE(flow.editor()->alert());
    EXPECT_TRUE(flow.editor()->alert()->informativeText().contains(QStringLiteral("sofort 1 Rechnung ")));
    editorAlertButton(flow.editor()->alert(), QStringLiteral("Abbrechen"))->click();
    QApplication::processEvents();
    EXPECT_EQ(m_runs, 0);
    EXPECT_TRUE(view().fetch<RecurringInvoice>(RecurringInvoice::fetchRequest()).value().isEmpty());
    EXPECT_TRUE(flow.editor()->hasChanges());
}

TEST_F(EditorViewTest, AnUnchangedEditEndsAtOnceWithoutARun)
{
    // The next date, 1 June, lies ahead of the clock, so even a run would generate nothing. That
    // is why m_runs is checked and not just the number of invoices.
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 6, 1) });
    // Declared before the editor, so it is destroyed after it and the callback can never write to
    // a counter that is gone.
    int dismissed = 0;
    RecurringInvoiceEditorView editor(view(), CompanyScope::main(), m_company, defaults(),
        { .existingItem = recurring, .onDismiss = [&dismissed] { ++dismissed; } });
    prepare(editor, editor);
    EXPECT_EQ(editor.titleLabel()->text(), QStringLiteral("Wiederkehrende Rechnung bearbeiten"));
    EXPECT_FALSE(editor.hasChanges());
    EXPECT_EQ(editor.control<ModernTextField>(QStringLiteral("name"))->text(), QStringLiteral("Wartungsvertrag"));
    saveEditorPng(editor, QStringLiteral("editor-edit"));
    // The client card names the client once, in bold; the address below starts with the street.
    qsizetype named = 0;
    for (QLabel* label : editor.findChildren<QLabel*>())
        named += label->isVisibleTo(&editor) && label->text().contains(QStringLiteral("Bäckerei Sommer"));
    EXPECT_EQ(named, 1);

    // The dismissal is expected within this call, before any event is processed, because nothing
    // changed and there is no run to wait for. Processing events afterwards gives a wrongly queued
    // run its chance to show up in the count.
    editor.requestSave();
    EXPECT_FALSE(editor.alert());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(m_runs, 0);
    QApplication::processEvents();
    EXPECT_EQ(generatedCount(), 0);
}

TEST_F(EditorViewTest, ChangedLeadDaysRunTheScheduleBeforeTheEditorEnds)
{
    // The mode matters: the chip that adds lead days is offered for currentPeriod, while a new
    // template in its default mode has none.
    RecurringInvoice* recurring = addTemplate({ .mode = QStringLiteral("currentPeriod"), .start = at(2025, 1, 1), .next = at(2025, 6, 1) });
    RecurringInvoice* handed = nullptr;
    RecurringInvoiceEditorView editor(view(), CompanyScope::main(), m_company, defaults(),
        { .existingItem = recurring, .onSave = [&handed](RecurringInvoice* saved) { handed = saved; } });
    prepare(editor, editor);
    EXPECT_FALSE(editor.control<DayCountPicker>(QStringLiteral("leadDays")));
    editor.control<QAbstractButton>(QStringLiteral("addLead"))->click();
    QApplication::processEvents();
    EXPECT_EQ(editor.form().leadDays(), 14);

    editor.requestSave();
    // After requestSave the callback has not fired yet. It follows the run, so whoever receives
    // the template finds the invoices already made.
    EXPECT_FALSE(handed);
    QApplication::processEvents();
    EXPECT_EQ(m_runs, 1);
    EXPECT_EQ(handed, recurring);
    // 1 June 12:00 less 14 days of lead lies before the 21 May: generated at once.
    EXPECT_EQ(generatedCount(), 1);
}

TEST_F(EditorViewTest, SkontoHidesUnderDirectDebitAndComesBackWithoutIt)
{
    // Stored on the client before the flow opens with that client prefilled, so the toggle starts
    // switched on and neither the Skonto chip nor its section is built.
    m_client->setUsesDirectDebit(true);
    ASSERT_SAVED(view());
    RecurringCaptureFlow flow(view(), CompanyScope::main(), m_company, defaults(), { .prefilledClient = m_client });
    RecurringInvoiceEditorView* editor = flow.editor();
    prepare(*editor, flow);
    fill(*editor);
    auto* directDebit = editor->control<ModernToggle>(QStringLiteral("useDirectDebit"));
    ASSERT_TRUE(shown(directDebit));
    EXPECT_TRUE(directDebit->isOn());
    EXPECT_FALSE(editor->control<QAbstractButton>(QStringLiteral("addSkonto")));
    EXPECT_FALSE(editor->control<OptionalFieldSection>(QStringLiteral("skontoSection")));

    directDebit->setOn(false);
    QApplication::processEvents();
    // Looked up only now, since the chip did not exist while direct debit was on. Clicking it
    // opens the section with 2 % entered.
    auto* chip = editor->control<QAbstractButton>(QStringLiteral("addSkonto"));
    ASSERT_TRUE(shown(chip));
    chip->click();
    QApplication::processEvents();
    EXPECT_TRUE(shown(editor->control<OptionalFieldSection>(QStringLiteral("skontoSection"))));
    EXPECT_EQ(editor->form().document().skontoPercent(), 2);

    // Back on: the section goes, and the tiers are not stored.
    editor->control<ModernToggle>(QStringLiteral("useDirectDebit"))->setOn(true);
    QApplication::processEvents();
    EXPECT_FALSE(editor->control<OptionalFieldSection>(QStringLiteral("skontoSection")));
    // A start after the clock's 20 May has no past dates, so requestSave asks nothing and one
    // round of events leads to the detail. The stored Skonto has to be 0 although 2 % was entered
    // earlier.
    editor->form().setStartDate(at(2025, 6, 1));
    editor->requestSave();
    QApplication::processEvents();
    ASSERT_TRUE(flow.detail());
    EXPECT_EQ(flow.detail()->recurring()->skontoPercent(), 0);
    EXPECT_TRUE(flow.detail()->recurring()->useDirectDebit());
}

TEST_F(EditorViewTest, TheLeadControlFollowsModeAndInterval)
{
    RecurringInvoiceEditorView editor(view(), CompanyScope::main(), m_company, defaults(), {});
    prepare(editor, editor);
    EXPECT_FALSE(editor.control<QAbstractButton>(QStringLiteral("addLead")));
    editor.form().setServicePeriodMode(RecurringServicePeriodMode::currentPeriod);
    QApplication::processEvents();
    auto* explanation = editor.control<StyledLabel>(QStringLiteral("servicePeriodExplanation"));
    EXPECT_EQ(explanation->text(), RecurringServicePeriodMode(RecurringServicePeriodMode::currentPeriod).explanation());

    // Under the weekly interval the lead starts at 6 days, one less than the week, and no quick
    // choices are offered. Under the monthly interval another test sees the same chip start at 14.
    editor.control<QAbstractButton>(QStringLiteral("interval.weekly"))->click();
    editor.control<QAbstractButton>(QStringLiteral("addLead"))->click();
    QApplication::processEvents();
    auto* picker = editor.control<DayCountPicker>(QStringLiteral("leadDays"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->days(), 6);
    EXPECT_TRUE(picker->chips().isEmpty());
    EXPECT_EQ(explanation->text(), LocalizedStrings::text(QStringLiteral("recurring.servicePeriod.currentWithLead")));

    editor.control<QAbstractButton>(QStringLiteral("interval.quarterly"))->click();
    QApplication::processEvents();
    // Picker pointers are fetched anew after each change of interval, as the control may have been
    // rebuilt with other chips: none for weekly, three for quarterly, two for monthly.
    picker = editor.control<DayCountPicker>(QStringLiteral("leadDays"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->chips().size(), 3);
    // 40 days are set while the interval is quarterly. Going to monthly then cuts the stored lead
    // to 27, so the form itself adjusts the value and not just the choices on show.
    editor.form().setLeadDays(40);
    editor.control<QAbstractButton>(QStringLiteral("interval.monthly"))->click();
    QApplication::processEvents();
    EXPECT_EQ(editor.form().leadDays(), 27);
    picker = editor.control<DayCountPicker>(QStringLiteral("leadDays"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->chips().size(), 2);

    // The section's own signal stands in for the user removing it. The lead goes back to 0 and the
    // chip that adds it returns.
    Q_EMIT editor.control<OptionalFieldSection>(QStringLiteral("leadSection"))->removeRequested();
    QApplication::processEvents();
    EXPECT_EQ(editor.form().leadDays(), 0);
    EXPECT_TRUE(editor.control<QAbstractButton>(QStringLiteral("addLead")));
}

TEST_F(EditorViewTest, SwitchingOnATemplateWithPastDatesAsksFirst)
{
    // With the next date at 1 April and the clock at 20 May, 1 April and 1 May are due, hence two
    // invoices. The blank before the 2 in the check keeps a number such as 12 from matching.
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 4, 1) });
    recurring->setIsActive(false);
    ASSERT_SAVED(view());
    RecurringInvoiceEditorView editor(view(), CompanyScope::main(), m_company, defaults(), { .existingItem = recurring });
    prepare(editor, editor);
    auto* active = editor.control<ModernToggle>(QStringLiteral("active"));
    EXPECT_FALSE(active->isOn());
    // The question opens within this call. Until it is answered, both the form and the toggle have
    // to read off again, so that dismissing it would leave nothing half switched on.
    active->setOn(true);
    ASSERT_TRUE(editor.alert());
    EXPECT_TRUE(editor.alert()->informativeText().contains(QStringLiteral(" 2 Rechnungen")));
    EXPECT_FALSE(editor.form().isActive());
    EXPECT_FALSE(active->isOn());
    editorAlertButton(editor.alert(), QStringLiteral("Trotzdem aktivieren"))->click();
    QApplication::processEvents();
    EXPECT_TRUE(editor.form().isActive());
    EXPECT_TRUE(active->isOn());
}

TEST_F(EditorViewTest, AFailedRunIsToldBeforeTheEditorEnds)
{
    // Only the run's saves are to fail, so the flag that arms the factory is used and not
    // m_refusing itself.
    m_refuseRunSaves = true;
    // Declared before the flow so that it outlives it: the connection below has no context object
    // and writes here for as long as the flow exists.
    RecurringInvoice* handed = nullptr;
    RecurringCaptureFlow flow(view(), CompanyScope::main(), m_company, defaults(), {});
    RecurringInvoiceEditorView* editor = flow.editor();
    prepare(*editor, flow);
    fill(*editor);
    editor->form().setStartDate(at(2025, 5, 20));
    QObject::connect(&flow, &RecurringCaptureFlow::detailShown, [&handed](RecurringInvoice* saved) { handed = saved; });
    editor->requestSave();
    editorAlertButton(editor->alert(), QStringLiteral("Trotzdem anlegen"))->click();
    QApplication::processEvents();
    EXPECT_EQ(m_runs, 1);
    // The template itself was saved before the run.
    EXPECT_EQ(view().fetch<RecurringInvoice>(RecurringInvoice::fetchRequest()).value().size(), 1);
    ASSERT_TRUE(editor->alert());
    EXPECT_EQ(editor->alert()->text(), LocalizedStrings::text(QStringLiteral("recurring.editor.runFailed.title")));
    EXPECT_FALSE(handed);
    // Refusal ends before the alert is closed, so saves made while the flow moves on to the detail
    // are not spoiled as well.
    m_refusing = false;
    // Closes the alert as its OK button would. Only after that may detailShown fire, so the user
    // has read about the failed run before the editor gives way.
    editor->alert()->done(QMessageBox::Ok);
    QApplication::processEvents();
    EXPECT_TRUE(handed);
}

TEST_F(EditorViewTest, AFailedSaveKeepsTheEditorAndItsInput)
{
    // Set directly, so the very first save, the template's own, is refused. No scheduler is then
    // asked for, which is why m_runs stays 0.
    m_refusing = true;
    RecurringCaptureFlow flow(view(), CompanyScope::main(), m_company, defaults(), {});
    RecurringInvoiceEditorView* editor = flow.editor();
    prepare(*editor, flow);
    fill(*editor);
    // A start in the future skips the question about past invoices, so the alert found next can
    // only be the one about the failed save.
    editor->form().setStartDate(at(2025, 6, 1));
    editor->requestSave();
    ASSERT_TRUE(editor->alert());
    EXPECT_EQ(editor->alert()->text(), QStringLiteral("Speichern fehlgeschlagen"));
    EXPECT_TRUE(editor->alert()->informativeText().endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.inputKept"))));
    EXPECT_EQ(m_runs, 0);
    EXPECT_FALSE(flow.detail());
    EXPECT_EQ(editor->control<ModernTextField>(QStringLiteral("name"))->text(), QStringLiteral("Webhosting Premium"));
    EXPECT_TRUE(editor->hasChanges());
}

TEST_F(EditorViewTest, AFullTemplateRendersEveryCard)
{
    m_client->setUsesDirectDebit(false);
    RecurringInvoice* recurring = addTemplate({ .interval = QStringLiteral("quarterly"), .mode = QStringLiteral("currentPeriod"),
        .start = at(2025, 1, 1), .next = at(2025, 7, 1), .leadDays = 14, .name = QStringLiteral("Wartungsvertrag Heizung"), .price = 480 });
    RecurringLineItemTemplate labour;
    labour.id = QUuid::createUuid();
    // The added lines are numbered 2 and 3, behind the line the template already has, and are
    // appended in that order.
    labour.position = 2;
    labour.name = QStringLiteral("Anfahrt und Arbeitszeit");
    labour.unit = QStringLiteral("Std.");
    labour.quantity = 2;
    labour.unitPrice = 65;
    // A fraction: 0.19 is 19 %. The discount and Skonto values further down are whole percentages,
    // 5 and 2, so the two notations must not be mixed.
    labour.vatRate = 0.19;
    // Marks the line as labour, which the summary row "Enthaltene Arbeitskosten (brutto)" depends
    // on. Two hours at 65 € are 130 € net and 154.70 € with 19 % VAT, before the discount.
    labour.isLaborCost = true;
    RecurringLineItemTemplate note;
    note.id = QUuid::createUuid();
    note.position = 3;
    note.name = QStringLiteral("Inklusive Prüfprotokoll nach jeder Wartung.");
    note.itemType = QStringLiteral("text");
    QList<RecurringLineItemTemplate> lines = recurring->lineItemTemplates();
    lines << labour << note;
    recurring->setLineItemTemplates(lines);
    recurring->setSkontoPercent(2);
    recurring->setSkontoDays(10);
    recurring->setPaymentTermDays(30);
    recurring->setDiscountValue(5);
    recurring->setDiscountIsPercentage(true);
    recurring->setDiscountLabel(QStringLiteral("Stammkundenrabatt"));
    recurring->setContractReference(QStringLiteral("V-2025-014"));
    recurring->setHeaderNote(QStringLiteral("Vielen Dank für Ihr Vertrauen."));
    ASSERT_SAVED(view());

    RecurringInvoiceEditorView editor(view(), CompanyScope::main(), m_company, defaults(), { .existingItem = recurring });
    prepare(editor, editor);
    // Loading a template with nearly every optional field filled must not count as a change.
    // Otherwise merely opening it would make the editor believe it holds input.
    EXPECT_FALSE(editor.hasChanges());
    EXPECT_TRUE(shown(editor.control<OptionalFieldSection>(QStringLiteral("skontoSection"))));
    EXPECT_TRUE(shown(editor.control<OptionalFieldSection>(QStringLiteral("contractReferenceSection"))));
    EXPECT_TRUE(shown(editor.control<DayCountPicker>(QStringLiteral("leadDays"))));
    const QStringList totals = editor.shownTexts(QStringLiteral("Zusammenfassung pro Intervall"));
    EXPECT_TRUE(totals.contains(QStringLiteral("Stammkundenrabatt")));
    EXPECT_TRUE(totals.contains(QStringLiteral("Enthaltene Arbeitskosten (brutto)")));
    saveEditorPng(editor, QStringLiteral("editor-edit-full"));
}

TEST_F(EditorViewTest, ANewTemplateStartsInItsNameFieldAndTabWalksInReadingOrder)
{
    RecurringInvoiceEditorView editor(view(), CompanyScope::main(), m_company, defaults(), {});
    prepare(editor, editor);
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    QLineEdit* name = editor.control<ModernTextField>(QStringLiteral("name"))->lineEdit();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return name->hasFocus(); }));
    QTest::keyClicks(name, QStringLiteral("Webhosting"));
    EXPECT_EQ(editor.control<ModernTextField>(QStringLiteral("name"))->text(), QStringLiteral("Webhosting"));

    const QList<QWidget*> order = ReadingOrder::controls(&editor);
    const qsizetype start = order.indexOf(name);
    ASSERT_GE(start, 0);
    EXPECT_EQ(order.indexOf(editor.cancelButton()), 0);
    // Goes once round the ring: at the last step (start + size) % size is start again, so the
    // focus is back in the name field. Each step presses Tab on whichever widget has the focus, so
    // a wrong stop ends the test at once instead of failing every later step.
    for (qsizetype step = 1; step <= order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* expected = order[(start + step) % order.size()];
        // A compound control may pass the focus to an inner widget, so a descendant of the
        // expected control is accepted too.
        ASSERT_TRUE(QApplication::focusWidget() == expected || expected->isAncestorOf(QApplication::focusWidget()))
            << "step " << step;
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    // Adding the size before taking the remainder keeps the index from turning negative if the
    // name field were first: with start 0 and 10 controls it gives 9.
    EXPECT_EQ(QApplication::focusWidget(), order[(start - 1 + order.size()) % order.size()]);
}

// The template on the form is changed, then deleted in another window while the form holds input:
// the notice says which, a save into the deleted template is refused with the input kept, and each
// of the notice's two ways on does what it says, as in the invoice editor.
TEST_F(EditorViewTest, ATemplateChangedOrDeletedElsewhereIsNamedAndItsInputSavedAsNewOrDiscarded)
{
    // Fetches afresh on each call, so the counts below follow each save and deletion.
    const auto templates = [this] { return view().fetch<RecurringInvoice>(RecurringInvoice::fetchRequest()).value(); };
    for (const bool asNew : { true, false }) {
        SCOPED_TRACE(asNew ? "saved as new" : "discarded");
        RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 6, 1) });
        ASSERT_SAVED(view());
        // Taken with the template already stored. The deletion elsewhere leaves before - 1, saving
        // as new brings it back to before, and discarding stays one below.
        const qsizetype before = templates().size();
        int dismissed = 0;
        RecurringInvoiceEditorView editor(view(), CompanyScope::main(), m_company, defaults(),
            { .existingItem = recurring, .onDismiss = [&dismissed] { ++dismissed; } });
        prepare(editor, editor);
        StoredRecordNotice* notice = StoredRecordNotice::attach(&editor);
        ASSERT_NE(notice, nullptr);
        EXPECT_FALSE(notice->isVisible());
        // The input is typed before the record changes elsewhere, since the notice matters only
        // when there is something to lose.
        editor.control<ModernTextField>(QStringLiteral("name"))->setText(QStringLiteral("Wartung Plus"));
        ASSERT_TRUE(editor.hasChanges());

        // Neither notice moves a field of the form.
        QDir().mkpath(QStringLiteral("recurring-screens"));
        // movedThrough carries out the given step and reports the fields that moved, so an empty
        // result also means the step has been run. The change has to come before the deletion, as
        // a deleted template can no longer be edited.
        EXPECT_THAT(LayoutCheck::movedThrough(&editor,
                        { ElsewhereSteps::changed(controller(), *recurring, notice,
                            [](ManagedObject& record) { static_cast<RecurringInvoice&>(record).setPaymentTermDays(30); }) },
                        QStringLiteral("recurring-screens"), QStringLiteral("editor-changed-elsewhere")),
            testing::IsEmpty());
        EXPECT_EQ(notice->messageLabel()->text(), LocalizedStrings::text(QStringLiteral("storedRecord.changed.recurring")));
        EXPECT_THAT(LayoutCheck::movedThrough(&editor,
                        { ElsewhereSteps::deleted(controller(), *recurring, notice, QStringLiteral("recurring")) },
                        QStringLiteral("recurring-screens"), QStringLiteral("editor-deleted-elsewhere-step")),
            testing::IsEmpty());
        EXPECT_TRUE(editor.hasChanges()) << "the input stays";
        if (asNew)
            saveEditorPng(editor, QStringLiteral("editor-deleted-elsewhere"));

        // The count after this stays at before - 1, so the refused save neither revives the
        // deleted template nor quietly creates another. The editor stays open as well, since the
        // dismissal counter is still 0.
        editor.requestSave();
        ASSERT_TRUE(editor.alert());
        EXPECT_TRUE(editor.alert()->informativeText().startsWith(
            LocalizedStrings::text(QStringLiteral("storedRecord.saveRefused.recurring"))));
        editor.alert()->close();
        EXPECT_EQ(templates().size(), before - 1);
        EXPECT_EQ(dismissed, 0);

        if (asNew) {
            notice->saveAsNewButton()->click();
            // The new template starts in the past: the editor asks before it makes those invoices.
            if (QPushButton* confirm = editorAlertButton(editor.alert(), QStringLiteral("Trotzdem anlegen")))
                confirm->click();
            // Saving as new may first have to run the schedule for the past dates, so the
            // dismissal comes later and is waited for. Discarding has nothing to run and is
            // expected to dismiss within the click.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return dismissed == 1; }));
            bool found = false;
            for (RecurringInvoice* stored : templates())
                found = found || stored->name() == QStringLiteral("Wartung Plus");
            EXPECT_TRUE(found) << "the input became a new template";
            EXPECT_EQ(templates().size(), before);
        } else {
            notice->discardButton()->click();
            EXPECT_EQ(dismissed, 1);
            EXPECT_FALSE(editor.hasChanges()) << "nothing is left for a guard to ask about";
            EXPECT_EQ(templates().size(), before - 1);
        }
        // Work still queued is delivered before the records it may refer to are deleted.
        TestSupport::deliverQueued();
        for (RecurringInvoice* left : templates())
            view().deleteObject(left);
        // Saving as new can leave invoices behind. They go together with the templates so that the
        // second pass starts from an empty store.
        for (Invoice* generated : view().fetch<Invoice>(Invoice::fetchRequest()).value())
            view().deleteObject(generated);
        ASSERT_SAVED(view());
    }
}

TEST_F(EditorViewTest, NoControlMovesWhenTheFlatRateSuggestionComesOrGoes)
{
    FlatRateSteps::useScheme(*m_company);
    ASSERT_SAVED(view());
    // The hint below the fold of the smaller windows, and in view in a tall one.
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        RecurringInvoiceEditorView editor(view(), CompanyScope::main(), m_company, defaults(), {});
        prepare(editor, editor);
        // Has to follow prepare, which gives the window its own size of 1200 by 1250.
        editor.resize(size);
        InvoiceEditorViewModel& document = editor.form().document();
        document.setFlatRateScheme(std::nullopt);
        fill(editor);
        // Closed, so that the row's own rate button, wider for "7,8 %", moves nothing beside it.
        editor.lineItems()->setEditingLineItemID(std::nullopt);
        LayoutCheck::settle(&editor);
        QWidget* hint = editor.flatRateSuggestion();
        // isHidden asks about the hint's own state, so it does not pass merely because the window
        // is not on screen. Were the hint already showing here, its first appearance could not be
        // measured.
        ASSERT_TRUE(hint->isHidden());
        // Read from the rate table for the form's reference date, so the step types the rate valid
        // on that day and the test holds when the table gains a new one.
        const double flatRate = AgriculturalFlatRates::rates(editor.form().referenceDate()).general;
        QDir().mkpath(QStringLiteral("recurring-screens"));
        // The hint appears and goes again during these steps. The window height in the picture's
        // name keeps the three passes from overwriting each other.
        EXPECT_THAT(LayoutCheck::movedThrough(&editor, FlatRateSteps::typedAndCorrected(document, flatRate, hint),
                        QStringLiteral("recurring-screens"),
                        QStringLiteral("editor-flat-rate-suggestion-%1").arg(size.height())),
            testing::IsEmpty());
    }
}
