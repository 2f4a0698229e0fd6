// The expense editor and its capture flow offscreen: a new expense typed and saved and then shown,
// an edit, a failed save that keeps every input, a locked expense, a review step, the load order and
// the company switch, and the sections' rules as the user meets them. Pictures land in the build folder.
#include "../../ui/views/WidgetTestSupport.h"

#include "expenses/editor_views/ExpenseCaptureFlow.h"
#include "expenses/editor_views/ExpenseEditorView.h"

#include "company/ActiveCompany.h"
#include "expenses/ExpenseAmountFormatter.h"
#include "expenses/ExpenseFormModel.h"
#include "expenses/views/ExpenseAmountField.h"
#include "expenses/views/ExpenseDetailView.h"
#include "expenses/views/ExpenseHintText.h"
#include "expenses/views/ExpenseVATLineFields.h"
#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "partners/SupplierEditorModel.h"
#include "payments/views/MenuChoiceButton.h"
#include "partners/views/SupplierEditorView.h"
#include "partners/views/SupplierPickerView.h"
#include "store/Error.h"
#include "store/LocalizedStrings.h"
#include "store/SqliteConnection.h"
#include "tax/CurrencyStore.h"
#include "ui/views/CardContainer.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernTextArea.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/Motion.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"
#include "ui/views/UnsavedChangesGuard.h"

#include "StoreTestSupport.h"
#include "TestSupport.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QToolButton>
#include <QVBoxLayout>

#include "LayoutCheck.h"
#include "MenuPicture.h"
#include "TabWalk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// Expected texts go through the same table as the screen, so a reworded translation does not fail
// a test. The argument is read as UTF-8 because some keys are themselves German text with
// characters beyond ASCII, such as "Anderer Satz …".
QString key(const char* text)
{
    return LocalizedStrings::text(QString::fromUtf8(text));
}

// Noon local time rather than midnight: the moment stays on the same calendar day when it is
// expressed in UTC from any zone less than twelve hours off. With midnight, 5 March in Berlin
// would already be 4 March, 23:00, in UTC, and the day comparisons below could slip by one.
Date day(int year, int month, int dayOfMonth)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, dayOfMonth), QTime(12, 0)));
}

// Draws a one-page PDF with real text straight into memory, so the tests that need a receipt carry
// no file with them. The title and total are the caller's, the line between them is the same for
// each receipt.
QByteArray receiptPDF(const QString& title, const QString& total)
{
    QByteArray pdf;
    QBuffer out(&pdf);
    // The buffer has to be open for writing before the painter begins on the writer, because the
    // PDF's bytes go to this device from that point on.
    out.open(QIODevice::WriteOnly);
    QPdfWriter writer(&out);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one painter unit is one point, so the positions below read as points on
    // the page.
    writer.setResolution(72);
    QPainter painter(&writer);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(QPointF(60, 80), title);
    painter.drawText(QPointF(60, 110), QStringLiteral("Beleg 2026-0315"));
    painter.drawText(QPointF(60, 160), total);
    // Ending the painter writes the PDF's closing tables into the buffer. Without this call the
    // bytes would be returned while the painter is still active, and the document would be cut
    // off.
    painter.end();
    return pdf;
}

// Makes a save fail for real, inside SQLite, instead of faking an error: a trigger belongs to the
// database's schema, so one created over this second connection also stops inserts made over the
// test's own. The ASSERTs return from this helper alone; a failure is recorded, but the calling
// test runs on.
void refuseInserts(const QString& storePath, const QString& table)
{
    auto connection = SqliteConnection::open(storePath, {});
    ASSERT_TRUE(connection.ok());
    // Both %1 are replaced by the same name. The table is quoted, the trigger's name is not, so
    // only plain identifiers can be passed. RAISE(ABORT) undoes the failing statement but leaves
    // the surrounding transaction open, which means the rollback checked later has to come from
    // the program itself.
    ASSERT_TRUE(connection.value()
                    ->exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON \"%1\" BEGIN "
                                          "SELECT RAISE(ABORT, 'gesperrt'); END")
                               .arg(table))
                    .ok());
}

// Each test starts with a fresh store holding one saved German company, and shows its screens in
// real windows that the fixture owns. Screens are handed out as raw pointers; they live until the
// windows list is cleared, which a test may do itself and TearDown does in the end.
class ExpenseEditorViewTest : public StoreTest
{
protected:
    // The base class goes first, because the company is inserted through view(). The company is
    // saved here so that the tests' own saves and change checks begin with nothing pending.
    void SetUp() override
    {
        StoreTest::SetUp();
        UnsavedChangesGuard::watchEditors();
        // The active country is set through a static function, so it outlives a single test.
        // Setting it each time keeps a country left behind by another test from changing the
        // currency and number formats expected here.
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        main = view().insert<CompanyProfile>();
        main->setCountry(QStringLiteral("DE"));
        main->setCompanyName(QStringLiteral("Muster Design"));
        ASSERT_SAVED(view());
    }
    // The order matters: the screens go first, as they were given the store's context, then
    // running background work is waited for, then the events that work has queued are delivered.
    // Only after that does the base class take the store down; earlier, a late result could reach
    // for something already gone.
    void TearDown() override
    {
        windows.clear();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        StoreTest::TearDown();
    }

    // An expense with seller, number, category, review date and amounts, so that an editor opened
    // on it has no missing fields. One line of 100 net at 19 % carries 19 tax, which makes 119
    // gross. It is inserted but not saved: the caller adds its own changes and then saves.
    Expense* storedExpense(const QString& seller = QStringLiteral("Bürobedarf Sommer GmbH"))
    {
        Expense* e = Expense::create(QStringLiteral("manual"), main, view());
        e->setSellerName(seller);
        e->setInvoiceDate(day(2026, 3, 5));
        e->setReceivedDate(day(2026, 3, 6));
        e->setSupplierInvoiceNumber(QStringLiteral("R-4711"));
        e->setCategoryKey(QStringLiteral("office"));
        e->setPaymentStatusRaw(QStringLiteral("open"));
        e->setReviewedAt(Date::now());
        // EXPECT rather than ASSERT, since ASSERT needs a function that returns void and this one
        // returns the expense.
        EXPECT_TRUE(e->applyVATLines({ ExpenseVATLine(0.19, 100, 19) }).ok());
        return e;
    }
    // The surroundings an editor gets from its window. Without a company list the pointer stays
    // null, and the editor works with the main company's profile alone.
    ExpenseEditorView::Environment environment(ActiveCompany* companies = nullptr)
    {
        ExpenseEditorView::Environment made;
        made.currentProfile = main;
        made.activeCompany = companies;
        // The window's dialogs are the original card's tests' business; here they only show as offered.
        made.openImportSource = [](ReceiptImportSource, QWidget*, ReceiptImportTarget::Single) { };
        return made;
    }
    // The screen in a window of its own, shown and activated.
    template <typename Screen> Screen* show(Screen* screen, QSize size = { 1100, 780 })
    {
        // The layout makes the window the parent of the screen, so deleting the window deletes the
        // screen as well. Callers therefore create the screen with new and never delete it.
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        window->resize(size);
        window->show();
        QApplication::setActiveWindow(window.get());
        // The wait comes before the move below: its lambda looks at the local pointer, which is
        // null once the window has been handed to the list.
        TestSupport::waitUntil([&window] { return window->isVisible(); });
        windows.push_back(std::move(window));
        // Lets the events queued by showing and activating run, so the caller gets a screen that
        // has been laid out and has had the chance to take its focus.
        QCoreApplication::processEvents();
        return screen;
    }
    // Opens an editor that counts its closings in dismissals, unless the test brings an onDismiss
    // of its own. The inputs are taken by value and moved on, as they may hold a file and several
    // callbacks.
    ExpenseEditorView* editor(ExpenseEditorView::Inputs inputs, ActiveCompany* companies = nullptr)
    {
        if (!inputs.onDismiss)
            inputs.onDismiss = [this] { ++dismissals; };
        return show(new ExpenseEditorView(view(), environment(companies), std::move(inputs)));
    }
    // Types as a user would: the box gets the focus, its content is selected, and the first
    // character replaces it. Each character is an event of its own, so the form sees the stages in
    // between; "119" passes through "1" and "11".
    static void type(QLineEdit* edit, const QString& text)
    {
        ASSERT_TRUE(ControlWindow::focus(edit));
        // With everything selected, an empty text still needs the Backspace below, as no key would
        // follow to replace the selection. An umlaut in first place replaces it too, since
        // insert() deletes what is selected.
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        // Key events for what a keyboard types plainly; umlauts go in as a typed insertion.
        for (const QChar c : text) {
            if (c.unicode() < 128)
                QTest::keyClick(edit, c.toLatin1());
            else
                edit->insert(QString(c));
        }
    }
    // Gives nullptr both for a field that does not exist and for one that is hidden, so a test can
    // check with one call that a field is not offered. findChild alone would also return hidden
    // fields.
    static QLineEdit* textField(ExpenseEditorView* screen, const QString& name)
    {
        auto* field = screen->findChild<ModernTextField*>(name);
        return field && field->isVisible() ? field->lineEdit() : nullptr;
    }
    // The first VAT line found in the editor's object tree, or nullptr when there is none. With a
    // single line, as in the tests that use it, there is no doubt which one is meant.
    static ExpenseVATLineFields* firstLine(ExpenseEditorView* screen)
    {
        return screen->findChild<ExpenseVATLineFields*>();
    }
    // At the given size as it stands, else through the layout check at the three window sizes.
    static void picture(QWidget* widget, const QString& name, std::optional<QSize> size = std::nullopt)
    {
        // The whole window is pictured, not just the widget passed in, so any widget of a screen
        // can stand for it.
        QWidget* window = widget->window();
        if (!size) {
            EXPECT_THAT(LayoutCheck::picture(window, QStringLiteral(TALLWICK_PNG_DIR), name), testing::IsEmpty());
            return;
        }
        // Resized and settled before the grab, since a resize alone leaves the layout's work
        // pending and the picture could show the old places. The window keeps this size
        // afterwards, and some tests check widths right after the call.
        window->resize(*size);
        LayoutCheck::settle(window);
        const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + name;
        EXPECT_TRUE(window->grab().save(path)) << qPrintable(path);
        EXPECT_THAT(LayoutCheck::problems(window), testing::IsEmpty()) << qPrintable(name);
    }
    int expenseCount() { return view().count(Expense::fetchRequest()).value(); }

    // Belongs to the store's context, not to the fixture. It is set in SetUp and may be used until
    // the base class's TearDown.
    CompanyProfile* main = nullptr;
    // Counts over all editors of one test that were opened without their own onDismiss; closing
    // the windows does not reset it.
    int dismissals = 0;
    // Owns the windows and, through them, the screens. Clearing it makes every screen pointer a
    // test still holds invalid.
    std::vector<std::unique_ptr<QWidget>> windows;
};

} // namespace

// ---- A new expense, from typing to its detail -------------------------------------------------------

TEST_F(ExpenseEditorViewTest, ANewExpenseIsTypedSavedShownAndNumberedAfterwards)
{
    // Takes down the expense of each detail the flow asks for. Comparing the whole list later
    // shows two things at once: the detail was built for the saved expense, and it was built once.
    QList<QUuid> shownDetails;
    ExpenseCaptureFlow::Inputs inputs;
    // The flow does not make the detail itself but calls the function given here with the saved
    // expense. The widget it returns is then reached through flow->detail(); the second argument,
    // a callback, has no use in this test.
    auto* flow = show(new ExpenseCaptureFlow(view(), environment(),
        [this, &shownDetails](Expense& expense, std::function<void()>) -> QWidget* {
            shownDetails << expense.id();
            ExpenseDetailView::Services services;
            services.currentProfile = main;
            return new ExpenseDetailView(view(), expense, services);
        },
        inputs));
    ExpenseEditorView* screen = flow->editor();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Neue Ausgabe"));
    EXPECT_FALSE(screen->cancelButton()->isVisible()) << "pushed, not in a sheet: no cancel while nothing changed";
    // Seller and amount are the two entries a new expense lacks, and as long as the banner lists
    // them saving is off.
    EXPECT_TRUE(screen->saveButton()->isDisabled());
    EXPECT_EQ(screen->missingFieldsBanner()->missingFields(),
        (QStringList { QStringLiteral("Lieferant oder Verkäufer"), QStringLiteral("Betrag") }));
    picture(screen, QStringLiteral("expense-editor-new-empty.png"));

    type(textField(screen, QStringLiteral("sellerName")), QStringLiteral("Bürobedarf Sommer GmbH"));
    ASSERT_NE(firstLine(screen), nullptr);
    // The new line starts at 19 %, so a gross of 119 gives 119 / 1.19 = 100 net, the figure
    // checked next.
    type(firstLine(screen)->grossField()->lineEdit(), QStringLiteral("119"));
    EXPECT_DOUBLE_EQ(screen->form().vatLines().first().net, 100.0);
    EXPECT_TRUE(screen->hasChanges());
    EXPECT_TRUE(screen->cancelButton()->isVisible());
    EXPECT_FALSE(screen->saveButton()->isDisabled()) << "an amount enables saving without any other step";
    EXPECT_TRUE(screen->part(QStringLiteral("derivedFromGross"))->isVisible());
    // The picture call leaves the window at 720 wide, and the pane's width is measured on that:
    // 720 × 0.45 = 324. Swapping the two lines would measure the earlier size.
    picture(screen, QStringLiteral("expense-editor-new-filled-minimum.png"), QSize(720, 560));
    EXPECT_EQ(screen->originalPane()->width(), 324) << "45 % of the width";
    picture(screen, QStringLiteral("expense-editor-new-filled.png"), QSize(1100, 780));
    // 1100 × 0.45 = 495, so the pane's share holds at this width as it did at the minimum one.
    EXPECT_EQ(screen->originalPane()->width(), 495);
    picture(screen, QStringLiteral("expense-editor-new-filled-tall.png"), QSize(1100, 1300));

    // Only shown if the wait for the announcement fails. The last announcement is kept by a
    // static, so this tells a text left from earlier apart from a wrong one made by this save.
    const QString before = Motion::lastAnnouncement();
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    // No wait is needed here: the save runs inside the click, and the flow knows its expense as
    // soon as the click returns.
    ASSERT_NE(flow->savedExpense(), nullptr);
    Expense* saved = flow->savedExpense();
    EXPECT_EQ(saved->sellerName(), QStringLiteral("Bürobedarf Sommer GmbH"));
    EXPECT_DOUBLE_EQ(saved->grossTotal(), 119.0);
    EXPECT_EQ(shownDetails, QList<QUuid> { saved->id() });
    // The detail takes the editor's place, so the editor's pointer taken above must not be used
    // from here on; the flow reports nullptr for it.
    EXPECT_EQ(flow->editor(), nullptr);
    EXPECT_EQ(flow->doneButton(), nullptr) << "\"Fertig\" only in a sheet";
    ASSERT_NE(qobject_cast<ExpenseDetailView*>(flow->detail()), nullptr);
    EXPECT_TRUE(flow->detail()->isVisible());
    EXPECT_EQ(expenseCount(), 1);
    // The number follows the save on its own; the announcement 0.6 s after it.
    ASSERT_TRUE(TestSupport::waitUntil([saved] { return saved->internalNumber().value_or(QString()).startsWith(QStringLiteral("ER-")); }));
    ASSERT_TRUE(TestSupport::waitUntil([] { return Motion::lastAnnouncement() == key("announce.expenseSaved"); }, 3000))
        << qPrintable(before);
    picture(flow, QStringLiteral("expense-capture-flow-detail.png"));
}

// Two ways out of a sheet, counted by one callback: leaving unsaved closes at once, while a save
// leads to the detail first and closes only with its button. The count goes from 0 to 1 for the
// cancel, stays at 1 through the save and reaches 2 with "Fertig".
TEST_F(ExpenseEditorViewTest, InASheetTheDetailGetsDoneAndLeavingWithoutSavingClosesTheFlow)
{
    int closes = 0;
    ExpenseCaptureFlow::Inputs inputs;
    inputs.isInSheet = true;
    inputs.onClose = [&closes] { ++closes; };
    auto* flow = show(new ExpenseCaptureFlow(view(), environment(),
        [this](Expense& expense, std::function<void()>) -> QWidget* {
            ExpenseDetailView::Services services;
            services.currentProfile = main;
            return new ExpenseDetailView(view(), expense, services);
        },
        inputs));
    EXPECT_TRUE(flow->editor()->cancelButton()->isVisible()) << "in a sheet the cancel shows from the start";
    // Nothing has been typed, so no question stands in the way. The callback merely counts and
    // takes nothing down, which is why the same editor can go on to the save below.
    flow->editor()->cancel();
    EXPECT_EQ(closes, 1);

    flow->editor()->form().setSellerName(QStringLiteral("Tankstelle Nord"));
    // Amounts are addressed by the line's id, not by its position; a new form already has one line
    // to ask for it.
    flow->editor()->form().setGross(58.4, flow->editor()->form().vatLines().first().id);
    flow->editor()->save();
    ASSERT_NE(flow->doneButton(), nullptr);
    EXPECT_EQ(closes, 1) << "the editor's own close after the save is ignored";
    picture(flow, QStringLiteral("expense-capture-flow-sheet-detail.png"));
    QTest::mouseClick(flow->doneButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 2);
}

// "99999999999" typed key by key into the gross passes "999999999"; "1o0" in the net passes "1". No
// amount read from part of a text stays in the line, the amounts computed from the box show a dash,
// saving refuses with the reason shown beneath the box (every time, not just the first) and the box
// keeps what the user typed.
TEST_F(ExpenseEditorViewTest, AnAmountThatIsNoNumberIsNeitherComputedWithNorSaved)
{
    ExpenseEditorView* screen = editor({});
    type(textField(screen, QStringLiteral("sellerName")), QStringLiteral("Bürobedarf Sommer GmbH"));
    ExpenseVATLineFields* line = firstLine(screen);
    ASSERT_NE(line, nullptr);
    type(line->grossField()->lineEdit(), QStringLiteral("119"));
    // The starting state each round below has to keep: 119 gross and 100 net. An ASSERT, since the
    // later comparisons mean nothing if the first amount was not taken.
    ASSERT_DOUBLE_EQ(screen->form().vatLines().first().net, 100.0);
    // Leaving the box completes the entry, so the input tax remembered next is the one belonging
    // to the finished amount.
    ASSERT_TRUE(ControlWindow::focus(textField(screen, QStringLiteral("sellerName"))));
    auto* inputTax = qobject_cast<StyledLabel*>(screen->part(QStringLiteral("inputTax")));
    ASSERT_NE(inputTax, nullptr);
    const QString inputTaxBefore = inputTax->text();

    // Each row names the box typed into, another box whose amount is computed from it, the text
    // and the reason shown beneath. The field pointers are taken once before the loop, so the test
    // also relies on the line keeping its widgets while amounts come and go.
    const struct
    {
        ExpenseAmountField* field;
        ExpenseAmountField* computed;
        const char* typed;
        const char* reason;
    } cases[] = {
        { line->grossField(), line->netField(), "99999999999", "Der Betrag ist zu groß: höchstens 999.999.999,99" },
        { line->netField(), line->grossField(), "1o0", "Bitte einen Betrag wie 1.234,56 eingeben" },
        { line->grossField(), line->vatField(), "-5", "Der Betrag darf nicht negativ sein" },
    };
    for (const auto& c : cases) {
        const QString typed = QString::fromUtf8(c.typed);
        type(c.field->lineEdit(), typed);
        const ExpenseVATLineInput& held = screen->form().vatLines().first();
        // The stages typed on the way must leave no trace. Had the "1" of "1o0" been taken as the
        // net, the line would now hold 1 net and 1.19 gross; instead it keeps 100 and 119.
        EXPECT_DOUBLE_EQ(held.gross, 119.0) << c.typed;
        EXPECT_DOUBLE_EQ(held.net, 100.0) << c.typed;
        // A withheld box has no text at all, and the dash is its placeholder. That keeps it apart
        // from a computed zero, and no one can read the dash back as an amount.
        EXPECT_TRUE(c.computed->isWithheld()) << c.typed;
        EXPECT_EQ(c.computed->text(), QString()) << c.typed;
        EXPECT_EQ(c.computed->placeholder(), TypedInputCheck::withheldFigure()) << c.typed;
        EXPECT_EQ(inputTax->text(), TypedInputCheck::withheldFigure()) << c.typed;
        EXPECT_EQ(c.field->hint()->text(), QString::fromUtf8(c.reason));
        EXPECT_TRUE(c.field->hint()->isVisible()) << c.typed;
        if (typed == QStringLiteral("1o0"))
            picture(screen, QStringLiteral("expense-editor-unreadable-net.png"), QSize(1100, 1300));
        for (int attempt = 0; attempt < 2; ++attempt) {
            QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
            auto* alert = screen->window()->findChild<QMessageBox*>();
            ASSERT_NE(alert, nullptr) << c.typed;
            // The box's name, then the reason beneath it.
            EXPECT_EQ(alert->informativeText(), TypedInputCheck::namedMessage(c.field->lineEdit())) << c.typed;
            EXPECT_TRUE(alert->informativeText().endsWith(QString::fromUtf8(c.reason))) << c.typed << " attempt " << attempt;
            // Deleted rather than closed, so that the next findChild cannot come upon this alert
            // again and pass for a second one.
            delete alert;
            // The alert was a window of its own. The editor's window is made active again because
            // the focus changes and key events that follow need it.
            QApplication::setActiveWindow(screen->window());
            EXPECT_EQ(c.field->text(), typed) << c.typed << ": the box keeps what the user typed";
            EXPECT_EQ(expenseCount(), 0) << c.typed;
        }
        // Emptied, the box stays empty and asks for an amount: the amount the line held does not
        // come back, and nothing is computed from the box.
        ASSERT_TRUE(ControlWindow::focus(c.field->lineEdit()));
        EXPECT_EQ(c.field->text(), typed) << c.typed << ": the focus leaves the text to be mended";
        c.field->lineEdit()->selectAll();
        // The whole text is selected first, so one Backspace empties the box.
        QTest::keyClick(c.field->lineEdit(), Qt::Key_Backspace);
        ASSERT_TRUE(ControlWindow::focus(textField(screen, QStringLiteral("sellerName"))));
        EXPECT_EQ(c.field->text(), QString()) << c.typed;
        EXPECT_EQ(TypedInputCheck::markedMessage(c.field->lineEdit()), QStringLiteral("Bitte einen Betrag eingeben"));
        EXPECT_TRUE(c.computed->isWithheld()) << c.typed;
        QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
        // Deleting nullptr does nothing, so this line accepts either outcome. What counts is the
        // next check: an emptied box stores no expense either.
        delete screen->window()->findChild<QMessageBox*>();
        QApplication::setActiveWindow(screen->window());
        EXPECT_EQ(expenseCount(), 0) << c.typed;
        // Typed again, the figures come back.
        type(c.field->lineEdit(), c.field == line->netField() ? QStringLiteral("100") : QStringLiteral("119"));
        ASSERT_TRUE(ControlWindow::focus(textField(screen, QStringLiteral("sellerName"))));
        EXPECT_FALSE(c.computed->isWithheld()) << c.typed;
        // Either way round leads back to the same line: 119 gross gives 100 net, and 100 net gives
        // 119 gross. Each row of the table therefore begins with the same amounts, and the input
        // tax can be compared with the one remembered before the loop.
        EXPECT_EQ(line->grossField()->text(), QStringLiteral("119,00")) << c.typed;
        EXPECT_EQ(inputTax->text(), inputTaxBefore) << c.typed;
    }
    // A value not used before, twice 119, is saved through the same button. Exactly one expense
    // afterwards shows both that saving works again and that none of the refused attempts left
    // something behind.
    type(line->grossField()->lineEdit(), QStringLiteral("238"));
    QTest::mouseClick(screen->saveButton(), Qt::LeftButton);
    ASSERT_EQ(expenseCount(), 1);
}

// The first field depends on the input: without a supplier the seller's name is typed, with one it
// is not, and the invoice number comes first. Both cases are checked against the widget that
// really holds the application's focus.
TEST_F(ExpenseEditorViewTest, OpensWithTheFocusInItsFirstFieldRatherThanOnAButton)
{
    auto* supplier = view().insert<Supplier>();
    supplier->setName(QStringLiteral("Kunz Bürobedarf"));
    ASSERT_SAVED(view());
    struct Case
    {
        const char* name;
        Supplier* prefilled;
        const char* firstField;
    };
    // With a supplier chosen the seller is not typed: the number is the first field then.
    for (const Case& c : { Case { "new", nullptr, "sellerName" }, Case { "with supplier", supplier, "supplierInvoiceNumber" } }) {
        SCOPED_TRACE(c.name);
        ExpenseEditorView::Inputs inputs;
        inputs.prefilledSupplier = c.prefilled;
        ExpenseEditorView* screen = editor(std::move(inputs));
        // Gives a focus that is set through a queued event the time to arrive before it is looked
        // at.
        QCoreApplication::processEvents();
        ASSERT_NE(textField(screen, QString::fromLatin1(c.firstField)), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), textField(screen, QString::fromLatin1(c.firstField)));
        EXPECT_FALSE(screen->cancelButton()->hasFocus());
        EXPECT_FALSE(screen->findChild<QComboBox*>(QStringLiteral("documentKind"))->hasFocus())
            << "the picker above would take typed letters as a choice";
        // The window goes before the next round, so its field cannot still hold the focus when the
        // second editor is checked. The screen pointer is invalid from here.
        windows.clear();
    }
}

// ---- Editing -----------------------------------------------------------------------------------------

// "abc" typed into a stored expense's gross, or the gross emptied, leaves the expense as loaded, but
// it is typed input: the guard hears of it.
TEST_F(ExpenseEditorViewTest, ARefusedAmountCountsAsInputForTheGuard)
{
    Expense* e = storedExpense();
    ASSERT_SAVED(view());
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = e;
    ExpenseEditorView* screen = editor(std::move(inputs));
    // The editor must open without changes, or the refused text below would prove nothing.
    ASSERT_FALSE(screen->hasChanges());
    ExpenseVATLineFields* line = firstLine(screen);
    ASSERT_NE(line, nullptr);
    // Set up after the editor is shown, so it records what the typing causes and nothing from the
    // load.
    QSignalSpy announced(screen, &ExpenseEditorView::hasChangesChanged);
    const QString loaded = line->grossField()->text();
    for (const QString& typed : { QStringLiteral("abc"), QString() }) {
        type(line->grossField()->lineEdit(), typed);
        ASSERT_TRUE(ControlWindow::focus(textField(screen, QStringLiteral("sellerName"))));
        EXPECT_EQ(line->grossField()->text(), typed);
        EXPECT_TRUE(screen->hasChanges()) << typed.toStdString();
        // The spy is not emptied between the rounds. In the second one the editor already had
        // changes, so no further signal is demanded; the last one announced has to be true.
        ASSERT_FALSE(announced.isEmpty());
        EXPECT_TRUE(announced.last().first().toBool());
    }
    // Mended, the box holds nothing refused (the amount typed anew may count as a change of its own).
    type(line->grossField()->lineEdit(), loaded);
    ASSERT_TRUE(ControlWindow::focus(textField(screen, QStringLiteral("sellerName"))));
    // Asked of the whole editor, not of the one box: no refused text is left in it. hasChanges is
    // deliberately not checked here, as the remark above explains.
    EXPECT_FALSE(TypedInputCheck::holdsTypedRefusal(screen));
}

// An edit from opening to saving. Opening must not count as a change, showing the editor again
// must not load over what was entered, and the save has to write into the expense it was given:
// same id, still one expense.
TEST_F(ExpenseEditorViewTest, AnEditShowsNoChangesUntilTypedThenSavesIntoTheSameExpense)
{
    Expense* e = storedExpense();
    ASSERT_SAVED(view());
    QList<QUuid> saves;
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = e;
    inputs.onSave = [&saves](const QUuid& id) { saves << id; };
    ExpenseEditorView* screen = editor(std::move(inputs));
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Ausgabe bearbeiten"));
    EXPECT_FALSE(screen->hasChanges());
    EXPECT_EQ(textField(screen, QStringLiteral("supplierInvoiceNumber"))->text(), QStringLiteral("R-4711"));
    EXPECT_EQ(screen->findChild<ModernTextField*>(QStringLiteral("supplierInvoiceNumber"))->captionText(),
        QStringLiteral("Rechnungsnummer"));
    // A second appearance loads nothing again.
    screen->form().setNotes(QStringLiteral("Druckerpapier"));
    screen->hide();
    screen->show();
    // The stored expense was given no notes, so a second load would replace "Druckerpapier" with
    // nothing. Hiding, showing and an explicit call are the ways a repeated load could come about.
    screen->load();
    EXPECT_EQ(screen->form().notes(), QStringLiteral("Druckerpapier"));

    type(textField(screen, QStringLiteral("supplierInvoiceNumber")), QStringLiteral("R-4712"));
    EXPECT_TRUE(screen->hasChanges());
    ASSERT_NE(UnsavedChangesGuard::of(screen), nullptr) << "whatever shows the editor guards it";
    EXPECT_TRUE(UnsavedChangesGuard::of(screen)->hasChanges());
    picture(screen, QStringLiteral("expense-editor-edit.png"));
    screen->requestSave();
    // The callback gets the id of the edited expense, once. With the count of one at the end this
    // rules out a copy being saved beside it.
    EXPECT_EQ(saves, QList<QUuid> { e->id() });
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(e->supplierInvoiceNumber(), QStringLiteral("R-4712"));
    EXPECT_EQ(e->notes(), QStringLiteral("Druckerpapier"));
    EXPECT_EQ(expenseCount(), 1);
}

// ---- A failed save -----------------------------------------------------------------------------------

TEST_F(ExpenseEditorViewTest, AFailedSaveSaysSoAndKeepsEveryInput)
{
    // The trigger is in place before the editor opens, so typing and checking work as usual and
    // only the store refuses, at the moment of the insert.
    refuseInserts(storePath(), QStringLiteral("Expense"));
    int saves = 0;
    ExpenseEditorView::Inputs inputs;
    inputs.onSave = [&saves](const QUuid&) { ++saves; };
    // The file lives in memory and waits with the form as its pending original. It is part of the
    // input that a failed save must not lose.
    inputs.incomingFile = PendingOriginal::inMemory(receiptPDF(QStringLiteral("Copyshop Mitte"), QStringLiteral("Summe 23,80 EUR")),
        QStringLiteral("Beleg.pdf"),
        QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
    ExpenseEditorView* screen = editor(std::move(inputs));
    type(textField(screen, QStringLiteral("sellerName")), QStringLiteral("Copyshop Mitte"));
    // The German decimal comma: "23,80" is held as 23.8, which is compared after the failure.
    type(firstLine(screen)->grossField()->lineEdit(), QStringLiteral("23,80"));
    // The call comes back with the alert open, so the message does not block; the test looks at it
    // through alert() and answers it further down.
    screen->requestSave();

    ASSERT_NE(screen->alert(), nullptr);
    EXPECT_EQ(screen->alert()->text(), QStringLiteral("Speichern fehlgeschlagen"));
    ASSERT_TRUE(screen->saveError().has_value());
    // The message is made of the failure's own text, a space and the sentence that the input is
    // kept. Only the end is compared, as the first part depends on the error.
    EXPECT_TRUE(screen->saveError()->endsWith(QLatin1Char(' ') + key("saveFailure.inputKept"))) << qPrintable(*screen->saveError());
    // A headline over the explanation, which names a code but no internal name.
    EXPECT_EQ(screen->alert()->text(), QStringLiteral("Speichern fehlgeschlagen"));
    EXPECT_EQ(screen->alert()->informativeText(), *screen->saveError());
    EXPECT_FALSE(screen->saveError()->contains(QLatin1String(ErrorDomain::Store))) << qPrintable(*screen->saveError());
    screen->setLoadingFile(true);
    EXPECT_TRUE(screen->saveButton()->isDisabled()) << "no save while a file loads";
    screen->setLoadingFile(false);
    // The button comes back once loading ends, so the failed save itself has not locked the form
    // and the user can try again.
    EXPECT_FALSE(screen->saveButton()->isDisabled());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(dismissals, 0) << "the editor stays open";
    EXPECT_EQ(screen->form().sellerName(), QStringLiteral("Copyshop Mitte"));
    EXPECT_DOUBLE_EQ(screen->form().vatLines().first().gross, 23.8);
    ASSERT_TRUE(screen->form().pendingOriginal().has_value()) << "the file stays with the input";
    EXPECT_EQ(screen->form().pendingOriginal()->fileName, QStringLiteral("Beleg.pdf"));
    // The expense that could not be inserted must not stay pending in the context, or the next
    // save of anything else would try to write it too.
    EXPECT_FALSE(view().hasChanges()) << "the context is rolled back";
    EXPECT_EQ(expenseCount(), 0);
    picture(screen, QStringLiteral("expense-editor-save-failed.png"));
    // The alert is a window of its own over the editor.
    EXPECT_TRUE(screen->alert()->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/expense-editor-save-failed-alert.png")));
    screen->alert()->reject();
    // Dismissing the alert also clears the stored error, which is why the message had to be
    // compared before.
    EXPECT_FALSE(screen->saveError().has_value());
}

// ---- A locked expense --------------------------------------------------------------------------------

TEST_F(ExpenseEditorViewTest, ALockedExpenseKeepsItsOriginalAndLockButTheRestSaves)
{
    // The lock covers the original and not the expense as a whole: the notes still save, while
    // another file is turned away and the stored one stays.
    Expense* e = storedExpense(QStringLiteral("Tankstelle Nord"));
    // The file is stored first and the lock set after it, so the expense is locked with an
    // original there to keep.
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*e, receiptPDF(QStringLiteral("Tankstelle Nord"), QStringLiteral("Summe 119,00 EUR")),
        QStringLiteral("Tankbeleg.pdf"),
        QStringLiteral("com.adobe.pdf")));
    e->lock(Date::now());
    ASSERT_SAVED(view());
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = e;
    ExpenseEditorView* screen = editor(std::move(inputs));
    ASSERT_NE(screen->part(QStringLiteral("lockedText")), nullptr);
    EXPECT_TRUE(screen->part(QStringLiteral("lockedText"))->isVisible());
    EXPECT_EQ(static_cast<StyledLabel*>(screen->part(QStringLiteral("lockedText")))->text(), key("expense.editor.locked"));
    EXPECT_FALSE(screen->form().canChangeOriginal());
    auto* caption = screen->findChild<StyledLabel*>(QStringLiteral("originalCaption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->text().startsWith(QStringLiteral("Tankbeleg.pdf")));
    // Nothing can take the original's place.
    screen->form().attachOriginal(PendingOriginal::inMemory(QByteArray("x"), QStringLiteral("anders.pdf"),
        QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf));
    // The attempt is ignored without any alert, and the form holds no new file that a later save
    // could write.
    EXPECT_FALSE(screen->form().pendingOriginal().has_value());

    auto* notes = screen->findChild<ModernTextArea*>(QStringLiteral("notes"));
    ASSERT_NE(notes, nullptr);
    // Entered through the text area and read from the form, so this checks the connection between
    // the two and not just the model.
    notes->editor()->setPlainText(QStringLiteral("Dienstfahrt Leipzig"));
    EXPECT_EQ(screen->form().notes(), QStringLiteral("Dienstfahrt Leipzig"));
    picture(screen, QStringLiteral("expense-editor-locked.png"));
    screen->save();
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(e->notes(), QStringLiteral("Dienstfahrt Leipzig"));
    EXPECT_TRUE(e->isLocked());
    EXPECT_FALSE(e->trashedAt().has_value());
    ASSERT_NE(e->originalDocument(), nullptr);
    EXPECT_EQ(e->originalDocument()->fileName(), QStringLiteral("Tankbeleg.pdf"));
}

// ---- Review ------------------------------------------------------------------------------------------

TEST_F(ExpenseEditorViewTest, AReviewStepSkipsAsksOnlyWithChangesDiscardsAtOnceAndStaysAfterSaving)
{
    // The editor as one step of a review of several receipts. Skipping, discarding and saving each
    // report to a callback that only counts, so one editor can go through all of them in turn.
    Expense* e = storedExpense();
    // storedExpense marks its expense as reviewed. The mark is taken away here so that the save at
    // the end can be seen to set it.
    e->setReviewedAt(std::nullopt);
    // An imported receipt comes with its original.
    ASSERT_TRUE(ExpenseDocument::storeOriginal(*e, receiptPDF(QStringLiteral("Bürobedarf Sommer"), QStringLiteral("Summe 48,90 EUR")),
        QStringLiteral("Bürobedarf Sommer.pdf"), QStringLiteral("com.adobe.pdf")));
    ASSERT_SAVED(view());
    int skips = 0;
    int discards = 0;
    int saves = 0;
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = e;
    inputs.showsCancelButton = true;
    // Second of five receipts, which the editor shows as "Beleg 2 von 5", then what to do on a
    // skip and on a discard.
    inputs.review = ExpenseReviewContext { 2, 5, [&skips] { ++skips; }, [&discards] { ++discards; } };
    inputs.onSave = [&saves](const QUuid&) { ++saves; };
    ExpenseEditorView* screen = editor(std::move(inputs));
    EXPECT_EQ(screen->titleLabel()->text(), QStringLiteral("Beleg prüfen"));
    auto* position = screen->findChild<StyledLabel*>(QStringLiteral("reviewPosition"));
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->text(), QStringLiteral("Beleg 2 von 5"));
    auto* caption = screen->findChild<StyledLabel*>(QStringLiteral("originalCaption"));
    ASSERT_NE(caption, nullptr) << "the receipt is reviewed beside its original";
    EXPECT_TRUE(caption->text().startsWith(QStringLiteral("Bürobedarf Sommer.pdf"))) << qPrintable(caption->text());

    QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("skip")), Qt::LeftButton);
    EXPECT_EQ(skips, 1);
    // Nothing was changed, so the skip went straight through; the same button asks once the number
    // has been typed below.
    EXPECT_EQ(screen->alert(), nullptr);

    type(textField(screen, QStringLiteral("supplierInvoiceNumber")), QStringLiteral("R-9"));
    picture(screen, QStringLiteral("expense-editor-review.png"));
    QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("skip")), Qt::LeftButton);
    EXPECT_EQ(skips, 1) << "with changes skipping asks first";
    ASSERT_NE(screen->alert(), nullptr);
    EXPECT_EQ(screen->alert()->text(), key("unsavedChanges.title"));
    // Rejecting the question means staying: the skip is not reported, and the typed number is
    // still in the form.
    screen->alert()->reject();
    EXPECT_EQ(skips, 1) << "keep editing";
    EXPECT_EQ(screen->form().supplierInvoiceNumber(), QStringLiteral("R-9"));

    // The typed number is still unsaved at this point, yet the callback is reached at once. That
    // is the difference from skipping, which asked in the same situation.
    QTest::mouseClick(screen->findChild<QAbstractButton*>(QStringLiteral("discard")), Qt::LeftButton);
    EXPECT_EQ(discards, 1) << "discarding asks nothing";

    // The editor was given an onDismiss by the helper, and a normal edit would call it. In a
    // review it must stay uncalled, while onSave reports the save and the expense gets its review
    // date.
    screen->save();
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(dismissals, 0) << "the review decides what follows a save";
    EXPECT_TRUE(e->reviewedAt().has_value());
    picture(screen, QStringLiteral("expense-editor-review-narrow.png"), QSize(480, 800));
    EXPECT_TRUE(screen->findChild<QAbstractButton*>(QStringLiteral("skip"))->isVisible());
}

// ---- Load order and companies ------------------------------------------------------------------------

TEST_F(ExpenseEditorViewTest, ADuplicateSetsTheCompanyAndBeatsAPresetSupplier)
{
    // A duplicate and a preset supplier are given together on purpose, to see which one wins. The
    // source belongs to a Swiss company while the window's profile is the German one, so the
    // expected francs can only come from the source.
    auto* second = view().insert<AdditionalCompany>();
    second->setCountry(QStringLiteral("CH"));
    second->setCompanyName(QStringLiteral("Muster Design GmbH"));
    ASSERT_SAVED(view());
    Expense* source = Expense::create(QStringLiteral("manual"), second, view());
    source->setSellerName(QStringLiteral("Papeterie Zürich AG"));
    source->setCategoryKey(QStringLiteral("office"));
    auto* preset = view().insert<Supplier>();
    preset->setName(QStringLiteral("Kunz Bürobedarf"));
    ASSERT_SAVED(view());

    ExpenseEditorView::Inputs inputs;
    inputs.duplicateSource = source;
    inputs.prefilledSupplier = preset;
    ExpenseEditorView* screen = editor(std::move(inputs));
    EXPECT_EQ(screen->companyScope(), CompanyScope::additional(second->id()));
    EXPECT_EQ(screen->form().sellerName(), QStringLiteral("Papeterie Zürich AG"));
    // The source has a typed seller and no supplier. An empty supplier here shows that the preset
    // one was not used to fill the gap.
    EXPECT_EQ(screen->form().supplier(), nullptr);
    EXPECT_EQ(screen->form().baseCurrencyCode(), QStringLiteral("CHF"));
    EXPECT_EQ(screen->ownIdentity().baseCurrencyCode, QStringLiteral("CHF"));
    EXPECT_EQ(screen->ownIdentity().names.first(), QStringLiteral("Muster Design GmbH"));
    EXPECT_FALSE(screen->hasChanges()) << "what the load fills in is no input";
}

// First the switch of a new expense: choosing the same company changes nothing, choosing another
// one changes the base currency and drops the supplier. Then a stored expense, which has a line of
// text in place of the menu and ignores the switch.
TEST_F(ExpenseEditorViewTest, TheCompanyRowAndTheSwitchOfANewExpense)
{
    auto* second = view().insert<AdditionalCompany>();
    second->setCountry(QStringLiteral("CH"));
    second->setCompanyName(QStringLiteral("Muster Design GmbH"));
    auto* mainSupplier = view().insert<Supplier>();
    mainSupplier->setName(QStringLiteral("Kunz Bürobedarf"));
    ASSERT_SAVED(view());
    // A local of this test, while the windows belong to the fixture and would last until TearDown.
    // The screens that point to this list are therefore closed at the end of the test body.
    ActiveCompany companies(defaults());
    companies.refresh(view());
    // The main company and the additional one. With two companies there is something to choose,
    // and the menu row is expected.
    ASSERT_EQ(companies.companies().size(), 2);

    ExpenseEditorView::Inputs inputs;
    inputs.prefilledSupplier = mainSupplier;
    ExpenseEditorView* screen = editor(std::move(inputs), &companies);
    ASSERT_NE(screen->part(QStringLiteral("companyMenu")), nullptr);
    EXPECT_TRUE(screen->part(QStringLiteral("companyMenu"))->isVisible());
    EXPECT_EQ(screen->part(QStringLiteral("companyLine")), nullptr);
    // A currency that is neither company's own: neither euro nor franc. After the switch the base
    // currency must have changed, and this one must not have.
    screen->form().setCurrencyCode(QStringLiteral("USD"));
    ASSERT_EQ(screen->form().supplier(), mainSupplier);
    // A copy, so it still holds the first company's details when compared after the switch.
    const ReceiptRecognition::OwnIdentity before = screen->ownIdentity();

    screen->chooseCompany(screen->companyScope());
    EXPECT_EQ(screen->form().supplier(), mainSupplier) << "the same company changes nothing";
    auto* choice = screen->findChild<MenuChoiceButton*>(QStringLiteral("companyChoice"));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->faceText(), QStringLiteral("Muster Design"));
    // A click on the company's name opens its menu there, with the company in use ticked, at each
    // window size.
    QWidget* window = screen->window();
    for (const LayoutCheck::WindowSize& size : LayoutCheck::windowSizes(window)) {
        window->resize(size.size);
        LayoutCheck::settle(window);
        EXPECT_THAT(LayoutCheck::problems(window), testing::IsEmpty()) << qPrintable(size.suffix);
        QTest::mouseClick(choice, Qt::LeftButton);
        QMenu* menu = choice->menu();
        // The menu's opening is waited for rather than assumed, since its position and its marks
        // are read from the visible menu.
        ASSERT_TRUE(TestSupport::waitUntil([menu] { return menu->isVisible(); })) << qPrintable(size.suffix);
        MenuPicture::placeAt(menu, choice->mapToGlobal(QPoint(0, choice->height())));
        EXPECT_THAT(MenuPicture::markFaults(menu), testing::IsEmpty());
        EXPECT_TRUE(MenuPicture::of(window, { menu })
                        .save(QStringLiteral(TALLWICK_PNG_DIR "/expense-editor-company-menu%1.png").arg(size.suffix)));
        // Closed before the next round, because an open menu would take the click meant for the
        // button and would hang over the resized window.
        menu->close();
    }
    // The signal carries a position in the company list. It is looked up by the company's scope,
    // so the test does not depend on the order the list is kept in.
    const int secondIndex = companies.companies().indexOf(*std::find_if(companies.companies().cbegin(),
        companies.companies().cend(), [second](const CompanyEntry& entry) { return entry.scope == CompanyScope::additional(second->id()); }));
    // Stands for picking the entry in the menu, which was opened and checked above.
    Q_EMIT choice->chosen(secondIndex);
    EXPECT_TRUE(screen->hasChanges()) << "only the company changed";
    EXPECT_EQ(screen->form().baseCurrencyCode(), QStringLiteral("CHF"));
    EXPECT_EQ(screen->form().currencyCode(), QStringLiteral("USD")) << "a foreign currency stays";
    EXPECT_EQ(screen->form().supplier(), nullptr) << "the other company's supplier goes";
    EXPECT_NE(screen->ownIdentity(), before);
    EXPECT_EQ(screen->ownIdentity().countryCode, QStringLiteral("CH"));
    // Looked up again by name instead of using the earlier pointer, since the switch may have
    // replaced the row with a new one.
    auto* rebuilt = screen->findChild<MenuChoiceButton*>(QStringLiteral("companyChoice"));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->faceText(), QStringLiteral("Muster Design GmbH"));

    // A stored expense only names its company.
    Expense* e = storedExpense();
    ASSERT_SAVED(view());
    ExpenseEditorView::Inputs existing;
    existing.existingExpense = e;
    ExpenseEditorView* other = editor(std::move(existing), &companies);
    EXPECT_NE(other->part(QStringLiteral("companyLine")), nullptr);
    EXPECT_EQ(other->part(QStringLiteral("companyMenu")), nullptr);
    // The call is made directly, past the missing menu, to show that the editor itself refuses:
    // the expense stays with the main company.
    other->chooseCompany(CompanyScope::additional(second->id()));
    EXPECT_EQ(other->companyScope(), CompanyScope::main());
    // The screens go before the company list they show.
    windows.clear();
}

// ---- Sections ----------------------------------------------------------------------------------------

TEST_F(ExpenseEditorViewTest, TheServiceChipTheNumberLabelAndAnUnknownCategory)
{
    // An invoice date in the middle of a month and a category key the program does not know. The
    // date lets the start of the service period be told from its end, and the key shows how the
    // picker treats a value outside its list.
    Expense* e = storedExpense();
    e->setInvoiceDate(day(2026, 3, 15));
    e->setCategoryKey(QStringLiteral("alteKategorie"));
    ASSERT_SAVED(view());
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = e;
    ExpenseEditorView* screen = editor(std::move(inputs));

    auto* category = screen->findChild<QComboBox*>(QStringLiteral("category"));
    ASSERT_NE(category, nullptr);
    EXPECT_EQ(category->currentText(), QStringLiteral("alteKategorie")) << "a stored unknown key stays visible";
    // The pop-up lists every category and ticks only the stored one.
    auto* picker = qobject_cast<MenuPickerBox*>(category);
    ASSERT_NE(picker, nullptr);
    // Goes up through all parents and scrolls each scroll area, with 120 pixels of room above and
    // below, so the picker is really in view. Its position on the screen is used next to place the
    // menu.
    for (QWidget* above = picker->parentWidget(); above; above = above->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(above))
            scroll->ensureWidgetVisible(picker, 0, 120);
    }
    QCoreApplication::processEvents();
    picker->showPopup();
    QMenu* menu = picker->popupMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([menu] { return menu->isVisible(); }));
    MenuPicture::placeAt(menu, picker->mapToGlobal(QPoint(0, picker->height())));
    QStringList ticked;
    for (QAction* action : menu->actions()) {
        if (action->isChecked())
            ticked << action->text();
    }
    EXPECT_EQ(ticked, QStringList { QStringLiteral("alteKategorie") });
    // As many rows as the picker has entries: the unknown key is one of them and pushes out none
    // of the others.
    EXPECT_EQ(menu->actions().size(), category->count());
    EXPECT_TRUE(MenuPicture::of(screen->window(), { menu })
                    .save(QStringLiteral(TALLWICK_PNG_DIR "/expense-editor-category-menu.png")));
    menu->close();

    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("Leistungsdatum")), Qt::LeftButton);
    EXPECT_EQ(screen->form().serviceMode(), ExpenseServiceMode::date);
    // Choosing the service date fills in values from the invoice date, 15 March: the date is that
    // day, and the period, though not chosen, runs from the first of the month, 1 March, to the
    // 15th.
    EXPECT_EQ(screen->form().serviceDate().localDay(), QDate(2026, 3, 15));
    EXPECT_EQ(screen->form().servicePeriodStart().localDay(), QDate(2026, 3, 1));
    EXPECT_EQ(screen->form().servicePeriodEnd().localDay(), QDate(2026, 3, 15));
    EXPECT_NE(screen->part(QStringLiteral("serviceSection")), nullptr);

    const struct
    {
        ExpenseDocumentKind kind;
        const char* label;
    } cases[] = { { ExpenseDocumentKind::invoice, "Rechnungsnummer" }, { ExpenseDocumentKind::creditNote, "Rechnungsnummer" },
        { ExpenseDocumentKind::receipt, "Belegnummer" }, { ExpenseDocumentKind::ownReceipt, "Belegnummer" } };
    // The last kind set here stays in the form. The check right after the loop builds on it: the
    // own receipt is still chosen when its card is looked for, so the order of the table matters.
    for (const auto& entry : cases) {
        screen->form().setDocumentKind(entry.kind);
        // Found anew in each round, as a change of kind may rebuild the section the field is in.
        auto* number = screen->findChild<ModernTextField*>(QStringLiteral("supplierInvoiceNumber"));
        QCoreApplication::processEvents();
        EXPECT_EQ(number->captionText(), QString::fromUtf8(entry.label)) << qPrintable(entry.kind.rawValue());
    }
    // The own receipt asks for its reason; a credit note is "Erstattet".
    EXPECT_NE(screen->card(QStringLiteral("Begründung *")), nullptr);
    screen->form().setDocumentKind(ExpenseDocumentKind::creditNote);
    EXPECT_NE(screen->card(QStringLiteral("Notiz")), nullptr);
    EXPECT_EQ(screen->findChild<ModernToggle*>(QStringLiteral("isPaid"))->title()->text(), QStringLiteral("Erstattet"));
    EXPECT_NE(screen->part(QStringLiteral("precedingSection")), nullptr) << "a credit note shows the preceding invoice";
    picture(screen, QStringLiteral("expense-editor-credit-note.png"), QSize(1100, 1300));
}

// A rate is typed as a percentage and held as a fraction with one decimal of the percentage kept:
// "7,5" becomes 0.075 and "12,34" is cut to 12.3 and becomes 0.123. 100 is still a rate, 100,1 and
// negative numbers are not; for those the line keeps the rate it had.
TEST_F(ExpenseEditorViewTest, TheCustomRatePromptKeepsOneDecimalAndIgnoresWhatIsNoRate)
{
    ExpenseEditorView* screen = editor({});
    const QUuid line = screen->form().vatLines().first().id;
    // 107.5 is 100 plus 7.5 %. The gross is the amount entered, so a new rate may change net and
    // tax but not this figure.
    screen->form().setGross(107.5, line);
    const struct
    {
        const char* typed;
        std::optional<double> rate;
    } cases[] = { { "7,5", 0.075 }, { "7.5", 0.075 }, { "100", 1.0 }, { "100,1", std::nullopt }, { "-3", std::nullopt },
        { "abc", std::nullopt }, { "12,34", 0.123 } };
    for (const auto& entry : cases) {
        // Back to 19 % before each entry. Without it a refused text could pass or fail on the rate
        // an earlier row left behind.
        screen->form().setRate(0.19, line);
        screen->requestCustomRate(line);
        ASSERT_NE(screen->alert(), nullptr);
        EXPECT_EQ(screen->alert()->text(), QStringLiteral("Anderer Steuersatz"));
        auto* field = screen->alert()->findChild<QLineEdit*>(QStringLiteral("customRateField"));
        ASSERT_NE(field, nullptr);
        field->setText(QString::fromUtf8(entry.typed));
        screen->applyCustomRate();
        EXPECT_DOUBLE_EQ(screen->form().vatLines().first().rate, entry.rate.value_or(0.19)) << entry.typed;
        EXPECT_DOUBLE_EQ(screen->form().vatLines().first().gross, 107.5) << "the entered gross stays";
        // Cleared after a refused text as well, so no line is left waiting for a rate when the
        // next prompt opens.
        EXPECT_FALSE(screen->customRateLineID().has_value());
        screen->alert()->reject();
    }
}

// One line at 19 % and one at 7 %, the totals over both, then the second line's rate menu: first
// its entries, then how it is drawn, and last the totals' disappearance when one line is left.
TEST_F(ExpenseEditorViewTest, TwoLinesShowTheTotalsAndTheirRateMenus)
{
    ExpenseEditorView* screen = editor({});
    screen->form().setGross(119, screen->form().vatLines().first().id);
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("addVATLine")), Qt::LeftButton);
    ASSERT_EQ(screen->form().vatLines().size(), 2);
    EXPECT_DOUBLE_EQ(screen->form().vatLines().at(1).rate, 0.07);
    // The first line has 119 gross with 19 tax, the second 100 net with 7 tax and so 107 gross.
    // The totals below are 119 + 107 = 226 and 19 + 7 = 26.
    screen->form().setNet(100, screen->form().vatLines().at(1).id);
    auto* gross = screen->findChild<StyledLabel*>(QStringLiteral("totalBrutto"));
    ASSERT_NE(gross, nullptr);
    EXPECT_EQ(gross->text(), ExpenseAmountFormatter::format(QStringLiteral("EUR"), 226));
    EXPECT_EQ(screen->findChild<StyledLabel*>(QStringLiteral("totalUmsatzsteuer"))->text(),
        ExpenseAmountFormatter::format(QStringLiteral("EUR"), 26));
    EXPECT_EQ(screen->findChildren<QToolButton*>(QStringLiteral("removeLine")).size(), 2);
    // The rate menu: offered rates and the lines' own, highest first, the line's own checked exactly.
    screen->form().setRate(0.1, screen->form().vatLines().at(1).id);
    // Lines are named from zero, so "vatLine1" is the second one. The chip is looked up inside it,
    // as both lines have a chip of the same name.
    auto* chip = screen->findChild<QWidget*>(QStringLiteral("vatLine1"))->findChild<QToolButton*>(QStringLiteral("rateChip"));
    ASSERT_NE(chip, nullptr);
    // The menu is filled when it is about to open. Sending the signal by hand brings its entries
    // up to date without showing it.
    Q_EMIT chip->menu()->aboutToShow();
    QStringList rates;
    QString checked;
    for (QAction* action : chip->menu()->actions()) {
        if (action->isSeparator())
            continue;
        rates << action->text();
        if (action->isChecked())
            checked = action->text();
    }
    EXPECT_EQ(rates.first(), QStringLiteral("19 %"));
    EXPECT_EQ(rates.last(), key("Anderer Satz …"));
    EXPECT_EQ(checked, QStringLiteral("10 %"));
    // 10 % is there because the line uses it, and it is sorted in among the offered rates: after
    // 19 % and before 7 %.
    EXPECT_LT(rates.indexOf(QStringLiteral("10 %")), rates.indexOf(QStringLiteral("7 %")));
    screen->form().setRate(0.07, screen->form().vatLines().at(1).id);
    picture(screen, QStringLiteral("expense-editor-two-rates.png"));
    // Opened, it is drawn as the pickers' pop-ups: the line's rate ticked, no box on the other rows.
    chip = screen->findChild<QWidget*>(QStringLiteral("vatLine1"))->findChild<QToolButton*>(QStringLiteral("rateChip"));
    ASSERT_NE(chip, nullptr);
    // The second line may lie below the visible part of the form. It is scrolled into view before
    // the chip's position is taken, or the menu would be placed from a point outside the window.
    for (QWidget* above = chip->parentWidget(); above; above = above->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(above))
            scroll->ensureWidgetVisible(chip, 0, 160);
    }
    QCoreApplication::processEvents();
    const QPoint underChip = chip->mapToGlobal(QPoint(0, chip->height()));
    chip->menu()->popup(underChip);
    ASSERT_TRUE(TestSupport::waitUntil([chip] { return chip->menu()->isVisible(); }));
    MenuPicture::placeAt(chip->menu(), underChip);
    // The start of each row, where a check box would stand: ink only on the line's rate.
    const QImage drawn = chip->menu()->grab().toImage();
    QStringList inkedRows;
    for (QAction* action : chip->menu()->actions()) {
        // Separators and entries that cannot be ticked, such as one that only opens a prompt, have
        // no mark to look for.
        if (action->isSeparator() || !action->isCheckable())
            continue;
        const QRect row = chip->menu()->actionGeometry(action);
        // Three quarters of the row's height, inside the menu's frame: the mark's column, short of the text.
        const QRect square = QRect(row.topLeft(), QSize(row.height() * 3 / 4, row.height())).adjusted(2, 2, 0, -2);
        // The background colour is taken from just inside the square's corner. For a row 24 high
        // the square is 16 wide and 20 high, and the pixel one in from its top left is expected to
        // be free of ink. Positions in the row and pixels in the image agree at a scale of one.
        const QColor blank = drawn.pixelColor(square.topLeft() + QPoint(1, 1));
        int ink = 0;
        for (int y = square.top(); y <= square.bottom(); ++y) {
            for (int x = square.left(); x <= square.right(); ++x) {
                const QColor pixel = drawn.pixelColor(x, y);
                // The comparison is worked out before the addition, so each differing pixel adds
                // one. The three colour differences are summed: against white, a grey of 230
                // differs by 75 and counts, one of 240 differs by 45 and does not, which leaves
                // out faint shading.
                ink += std::abs(pixel.red() - blank.red()) + std::abs(pixel.green() - blank.green())
                        + std::abs(pixel.blue() - blank.blue()) > 60;
            }
        }
        if (ink > 0)
            inkedRows << action->text();
    }
    EXPECT_EQ(inkedRows, QStringList { QStringLiteral("7 %") });
    EXPECT_TRUE(MenuPicture::of(screen->window(), { chip->menu() })
                    .save(QStringLiteral(TALLWICK_PNG_DIR "/expense-editor-rate-menu.png")));
    chip->menu()->close();
    // Removing the second line leaves one, whose own boxes already show all there is to add up.
    screen->form().removeVATLine(screen->form().vatLines().at(1).id);
    EXPECT_EQ(screen->findChild<StyledLabel*>(QStringLiteral("totalBrutto")), nullptr) << "one line: no totals box";
}

// The editor is opened for the German company, but the expense belongs to a Swiss one, and that
// company's rates and way of writing numbers are expected: "8.1 %" with a point.
TEST_F(ExpenseEditorViewTest, TheRateMenuOffersTheExpensesOwnCompanysRates)
{
    auto* swiss = view().insert<AdditionalCompany>();
    swiss->setCountry(QStringLiteral("CH"));
    swiss->setCompanyName(QStringLiteral("Muster Design GmbH"));
    ASSERT_SAVED(view());
    Expense* e = Expense::create(QStringLiteral("manual"), swiss, view());
    e->setSellerName(QStringLiteral("Papeterie Zürich AG"));
    e->setReviewedAt(Date::now());
    // 8.1 % of 100 is 8.1, so the line's tax agrees with its rate.
    ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine(0.081, 100, 8.1) }).ok());
    ASSERT_SAVED(view());

    // Opened in a window of the German main company.
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = e;
    ExpenseEditorView* screen = editor(std::move(inputs));
    auto* chip = screen->findChild<QToolButton*>(QStringLiteral("rateChip"));
    ASSERT_NE(chip, nullptr);
    EXPECT_TRUE(chip->text().startsWith(QStringLiteral("8.1 %"))) << qPrintable(chip->text());
    Q_EMIT chip->menu()->aboutToShow();
    QStringList rates;
    for (QAction* action : chip->menu()->actions())
        rates << action->text();
    EXPECT_TRUE(rates.contains(QStringLiteral("8.1 %"))) << qPrintable(rates.join(QLatin1Char('|')));
    // The same rate written with a comma would mean that the window's company had a hand in the
    // menu, and the rate would stand there twice. Separators join as empty texts and do not
    // disturb the search.
    EXPECT_FALSE(rates.join(QLatin1Char('|')).contains(QStringLiteral("8,1 %")));
}

// Follows the input tax and the hints beside it through three states: a plain expense of a small
// business, the same with reverse charge, and an own receipt. The tax mode is saved before the
// editor opens, since the form takes it over from the company.
TEST_F(ExpenseEditorViewTest, TreatmentInputTaxAndTheSmallBusiness)
{
    main->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    ASSERT_SAVED(view());
    ExpenseEditorView* screen = editor({});
    ASSERT_TRUE(screen->form().ownSmallBusiness());
    screen->form().setGross(119, screen->form().vatLines().first().id);
    auto* inputTax = screen->findChild<StyledLabel*>(QStringLiteral("inputTax"));
    ASSERT_NE(inputTax, nullptr);
    // 119 gross contains 19 tax at 19 %, yet a small business may deduct none of it, so zero is
    // shown.
    EXPECT_EQ(inputTax->text(), ExpenseAmountFormatter::format(QStringLiteral("EUR"), 0));
    EXPECT_TRUE(screen->part(QStringLiteral("smallBusinessHint"))->isVisible());
    EXPECT_FALSE(screen->part(QStringLiteral("treatmentHint"))->isVisible());
    EXPECT_FALSE(screen->part(QStringLiteral("inputTaxFlatRate"))->isVisible());

    screen->form().setTaxTreatment(ExpenseTaxTreatment::reverseCharge);
    // The two hints take turns. With a treatment chosen, its own hint includes the sentence for
    // small businesses, so the general one would say it twice.
    EXPECT_FALSE(screen->part(QStringLiteral("smallBusinessHint"))->isVisible());
    auto* hint = static_cast<ExpenseHintText*>(screen->part(QStringLiteral("treatmentHint")));
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->label()->text(),
        key("expense.hint.recipientOwesTax") + QLatin1Char(' ') + key("expense.hint.recipientOwesTax.smallBusiness"));
    picture(screen, QStringLiteral("expense-editor-small-business-reverse-charge.png"), QSize(1100, 1300));

    screen->form().setDocumentKind(ExpenseDocumentKind::ownReceipt);
    EXPECT_FALSE(screen->part(QStringLiteral("treatmentHint"))->isVisible()) << "an own receipt shows no treatment hint";
}

// The toggle is offered because the company uses a flat rate scheme, set and saved before the
// editor opens. Switched on, no input tax is shown; switched off, the line's tax counts.
TEST_F(ExpenseEditorViewTest, TheFlatRateToggleAndItsInputTax)
{
    main->setFlatRateSchemeRaw(QStringLiteral("de.24"));
    ASSERT_SAVED(view());
    ExpenseEditorView* screen = editor({});
    ASSERT_TRUE(screen->form().offersInputTaxFlatRate());
    // 100 net at 19 % carries 19 tax. An amount is needed, or the input tax would be zero in both
    // positions and the toggle would show no effect.
    screen->form().setNet(100, screen->form().vatLines().first().id);
    auto* toggle = static_cast<ModernToggle*>(screen->part(QStringLiteral("inputTaxFlatRate")));
    EXPECT_TRUE(toggle->isVisible());
    toggle->setOn(false);
    EXPECT_FALSE(screen->form().inputTaxFlatRate());
    EXPECT_NE(screen->findChild<StyledLabel*>(QStringLiteral("inputTax"))->text(), ExpenseAmountFormatter::format(QStringLiteral("EUR"), 0));
    toggle->setOn(true);
    EXPECT_EQ(screen->findChild<StyledLabel*>(QStringLiteral("inputTax"))->text(), ExpenseAmountFormatter::format(QStringLiteral("EUR"), 0));
    // The toggle was left on above. The own receipt hides it without touching the flag, so a
    // change back of the kind would find the setting as it was.
    screen->form().setDocumentKind(ExpenseDocumentKind::ownReceipt);
    EXPECT_FALSE(toggle->isVisible());
    EXPECT_TRUE(screen->form().inputTaxFlatRate()) << "hidden, the flag keeps its value";
}

// The optional blocks of a new expense, each added and, for bank details and currency, removed
// again. Removing has to empty the fields as well as hide them, or values the user no longer sees
// would be saved.
TEST_F(ExpenseEditorViewTest, PaymentChipsBankRemovalAndTheForeignCurrency)
{
    ExpenseEditorView* screen = editor({});
    // Set before the due date is added, because a new due date starts at the invoice date.
    screen->form().setInvoiceDate(day(2026, 3, 5));
    screen->addField(QStringLiteral("Fälligkeit"));
    EXPECT_TRUE(screen->form().hasDueDate());
    EXPECT_EQ(screen->form().dueDate().localDay(), QDate(2026, 3, 5));
    screen->addField(QStringLiteral("Bankverbindung"));
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("paymentChips"))->isVisible(), false) << "both blocks shown: no chips";
    // The account number from the supplier test below with its last digit changed from 0 to 1. The
    // check digits 89 no longer fit, so the IBAN counts as a missing field even though the box is
    // full.
    type(textField(screen, QStringLiteral("IBAN")), QStringLiteral("DE89 3704 0044 0532 0130 01"));
    EXPECT_TRUE(screen->form().missingFields().contains(QStringLiteral("IBAN")));
    // A reference of a single space looks empty but is not. Removing the block has to clear it
    // too.
    textField(screen, QStringLiteral("Verwendungszweck"))->setText(QStringLiteral(" "));
    screen->removeBankDetails();
    EXPECT_TRUE(screen->form().supplierIBAN().isEmpty());
    EXPECT_TRUE(screen->form().paymentReference().isEmpty());
    EXPECT_FALSE(screen->showsBankDetails());

    screen->form().setPaymentMethod(ExpensePaymentMethod::directDebit);
    screen->form().setIsPaid(true);
    // A payment date three days ahead: with direct debit the expense is marked paid while the
    // money has yet to leave, so toggle and date speak of a debit to come.
    screen->form().setPaidDate(Date::now().addingDays(3));
    auto* paid = screen->findChild<ModernToggle*>(QStringLiteral("isPaid"));
    ASSERT_NE(paid->subtitle(), nullptr);
    EXPECT_TRUE(paid->subtitle()->text().startsWith(QStringLiteral("Abbuchung am "))) << qPrintable(paid->subtitle()->text());
    EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("paidDate"))->findChild<StyledLabel*>()->text(),
        QStringLiteral("Abbuchung am"));

    screen->addField(QStringLiteral("Fremdwährung"));
    auto* currency = screen->findChild<QComboBox*>(QStringLiteral("currency"));
    ASSERT_NE(currency, nullptr);
    // The company's own currency stands first, ahead of the foreign ones.
    EXPECT_EQ(currency->itemData(0).toString(), QStringLiteral("EUR"));
    EXPECT_EQ(currency->itemText(currency->findData(QStringLiteral("USD"))), QStringLiteral("USD · US-Dollar"));
    currency->setCurrentIndex(currency->findData(QStringLiteral("USD")));
    // Setting the index from code does not make a combo box send activated; that signal is for a
    // user's choice. It is sent by hand so the editor reacts as it would to a click.
    Q_EMIT currency->activated(currency->currentIndex());
    screen->form().setGross(100, screen->form().vatLines().first().id);
    // The 100 are dollars and no exchange has been given, so there is no amount in euros yet, and
    // the editor says so.
    EXPECT_TRUE(screen->part(QStringLiteral("unconverted"))->isVisible());
    picture(screen, QStringLiteral("expense-editor-payment-foreign.png"), QSize(1100, 1400));
    screen->removeForeignCurrency();
    EXPECT_EQ(screen->form().currencyCode(), QStringLiteral("EUR"));
    EXPECT_FALSE(screen->showsForeignCurrency());
}

// A new supplier is made in a sheet over the expense. Opening the sheet links nothing; the link
// comes with the save, and the missing seller then leaves the banner while the amount stays in it.
TEST_F(ExpenseEditorViewTest, ASupplierMadeInTheSheetIsLinkedWhenItCloses)
{
    ExpenseEditorView* screen = editor({});
    screen->showNewSupplier();
    QDialog* sheet = screen->supplierSheet();
    ASSERT_NE(sheet, nullptr);
    auto* supplierEditor = sheet->findChild<SupplierEditorView*>();
    ASSERT_NE(supplierEditor, nullptr);
    EXPECT_EQ(screen->form().supplier(), nullptr);
    supplierEditor->model().setText(&SupplierForm::name, QStringLiteral("Druckerei Weiß"));
    supplierEditor->save();
    // Waited for, because the supplier is linked when the sheet closes and not necessarily inside
    // save().
    ASSERT_TRUE(TestSupport::waitUntil([&screen] { return screen->form().supplier() != nullptr; }));
    EXPECT_EQ(screen->form().supplier()->name(), QStringLiteral("Druckerei Weiß"));
    EXPECT_TRUE(screen->missingFieldsBanner()->missingFields().contains(QStringLiteral("Betrag")));
    EXPECT_FALSE(screen->missingFieldsBanner()->missingFields().contains(QStringLiteral("Lieferant oder Verkäufer")));
}

// What a chosen supplier brings along: its default category and bank details go into a form that
// has none. The name typed before is not thrown away but moves to a section of its own.
TEST_F(ExpenseEditorViewTest, ThePickersChoiceBecomesTheSupplierAndFillsWhatTheFormLacks)
{
    auto* kunz = view().insert<Supplier>();
    kunz->setName(QStringLiteral("Kunz Bürobedarf"));
    kunz->setDefaultCategoryKey(QStringLiteral("office"));
    kunz->setIban(QStringLiteral("DE89370400440532013000"));
    ASSERT_SAVED(view());
    ExpenseEditorView* screen = editor({});
    type(textField(screen, QStringLiteral("sellerName")), QStringLiteral("Kunz"));
    QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("supplierButton")), Qt::LeftButton);
    QDialog* sheet = screen->supplierSheet();
    ASSERT_NE(sheet, nullptr);
    auto* picker = sheet->findChild<SupplierPickerView*>();
    ASSERT_NE(picker, nullptr);
    // Stands for a click on the supplier in the list; the editor listens for this signal.
    Q_EMIT picker->selectionChanged(kunz);
    EXPECT_EQ(screen->form().supplier(), kunz);
    EXPECT_EQ(screen->form().categoryKey(), QStringLiteral("office"));
    // Stored without spaces and held in the form in groups of four, the way an IBAN is printed;
    // its 22 characters make five groups and a rest of two.
    EXPECT_EQ(screen->form().supplierIBAN(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_TRUE(screen->showsBankDetails()) << "the bank block follows its content";
    EXPECT_EQ(textField(screen, QStringLiteral("sellerName")), nullptr) << "with a supplier the seller name moves";
    EXPECT_TRUE(screen->showsSellerName()) << "the typed name shows in its own section";
    const QList<StyledLabel*> names = screen->findChildren<StyledLabel*>(QStringLiteral("supplierName"));
    // The editor must not keep a label from an earlier state under the same name, whether visible
    // or hidden: findChildren would return both.
    ASSERT_EQ(names.size(), 1) << "what the block showed before is gone";
    EXPECT_EQ(names.first()->text(), QStringLiteral("Kunz Bürobedarf"));
    sheet->reject();
}

TEST_F(ExpenseEditorViewTest, AnUnreadableEInvoiceIsNoticedAboveTheForm)
{
    ExpenseEditorView::Inputs inputs;
    PendingOriginal file = PendingOriginal::inMemory(QByteArray("%PDF-1.7 kaputt"), QStringLiteral("Rechnung.pdf"),
        QStringLiteral("com.adobe.pdf"), ExpenseSourceKind::pdf);
    // Set by hand, so the test covers how the editor shows the notice and does not depend on how
    // such a file is recognised.
    file.hasUnreadableEInvoiceData = true;
    inputs.incomingFile = file;
    ExpenseEditorView* screen = editor(std::move(inputs));
    QWidget* notice = screen->part(QStringLiteral("unreadableEInvoice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(screen->hasChanges()) << "the received file is input not yet saved: leaving asks";
    EXPECT_TRUE(screen->cancelButton()->isVisible());
    picture(screen, QStringLiteral("expense-editor-unreadable-einvoice.png"));
}

// An editor shown on its own offers the way out from the start. In the capture flow outside a
// sheet, as the first test checks, the same button stays hidden until something has changed.
TEST_F(ExpenseEditorViewTest, AnEmptyNewExpenseCanBeLeftWithCancel)
{
    ExpenseEditorView* screen = editor({});
    EXPECT_FALSE(screen->hasChanges());
    EXPECT_TRUE(screen->saveButton()->isDisabled());
    ASSERT_TRUE(screen->cancelButton()->isVisible()) << "saving is not possible yet, leaving must be";
    EXPECT_EQ(screen->cancelButton()->text(), QStringLiteral("Abbrechen"));
    QTest::mouseClick(screen->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dismissals, 1) << "nothing typed: no question, the editor closes";
}

// ---- Nothing moves ----------------------------------------------------------------------------------

// The notice of a number another expense of the supplier has, the notice of an invoice of the user's
// own company and the banner of a seller emptied in an expense that opened complete come and go while
// the user types: no control moves, at each window size.
TEST_F(ExpenseEditorViewTest, NoControlMovesWhenADuplicateNoticeOrALateBannerComesOrGoes)
{
    // Both expenses are made with the number R-4711. The second gets another one before the save,
    // so the edited expense opens without a duplicate notice, and the notice can appear during the
    // steps.
    Expense* edited = storedExpense();
    Expense* other = storedExpense();
    other->setSupplierInvoiceNumber(QStringLiteral("R-0815"));
    ASSERT_SAVED(view());
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        ExpenseEditorView::Inputs inputs;
        inputs.existingExpense = edited;
        ExpenseEditorView* screen = editor(std::move(inputs));
        QWidget* window = screen->window();
        window->resize(size);
        LayoutCheck::settle(window);
        // The banner has to be absent at first. The steps are about it arriving late in a form
        // already laid out, and a banner there from the start would hide any movement.
        ASSERT_TRUE(screen->missingFieldsBanner()->isHidden());
        // Looks the part up at every call, because a notice may not exist until it is first needed
        // and may be replaced later. A part that does not exist counts as not shown.
        const auto shown = [screen](const char* name) {
            QWidget* part = screen->part(QString::fromLatin1(name));
            return part && part->isVisible();
        };
        // Each step has a name, an action and a condition that tells whether the action had its
        // effect. The condition keeps a step from passing merely because its notice never came.
        // The steps run in order and build on each other, and they refer to this round's screen,
        // so they must not outlive it.
        const QList<LayoutCheck::Step> steps {
            { QStringLiteral("a number another expense has"),
                [&] { type(textField(screen, QStringLiteral("supplierInvoiceNumber")), QStringLiteral("R-0815")); },
                [&] { return shown("numberDuplicateNotice"); } },
            { QStringLiteral("the number typed back"),
                [&] { type(textField(screen, QStringLiteral("supplierInvoiceNumber")), QStringLiteral("R-4711")); },
                [&] { return !shown("numberDuplicateNotice"); } },
            { QStringLiteral("the seller emptied"), [&] { type(textField(screen, QStringLiteral("sellerName")), QString()); },
                [&] { return screen->missingFieldsBanner()->isVisible(); } },
            { QStringLiteral("the own company as seller"),
                [&] { type(textField(screen, QStringLiteral("sellerName")), QStringLiteral("Muster Design")); },
                [&] { return shown("ownCompanyNotice") && screen->missingFieldsBanner()->isHidden(); } },
            { QStringLiteral("another seller"),
                [&] { type(textField(screen, QStringLiteral("sellerName")), QStringLiteral("Copyshop Mitte")); },
                [&] { return !shown("ownCompanyNotice"); } },
        };
        EXPECT_THAT(LayoutCheck::movedThrough(window, steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("expense-editor-notices-%1").arg(size.height())),
            testing::IsEmpty());
        EXPECT_THAT(LayoutCheck::problems(window), testing::IsEmpty());
        // The next size gets a new editor that again opens complete. The screen and the steps'
        // references end here.
        windows.clear();
    }
}

// Amounts of every size and another rate arrive in a line, as a reading of the receipt brings them:
// the line's amount fields keep their places and widths, and nothing beside or below them moves.
TEST_F(ExpenseEditorViewTest, NoControlMovesWhenALinesAmountsOrRateChange)
{
    // The amounts are set through the form and not typed, the way a recognised receipt would
    // deliver them, from 0.5 up to 1234567.89. The boxes have to hold both without changing their
    // widths.
    Expense* edited = storedExpense();
    ASSERT_SAVED(view());
    for (const QSize size : { LayoutCheck::minimumWindow, LayoutCheck::standardWindow, LayoutCheck::tallWindow }) {
        SCOPED_TRACE(size.height());
        ExpenseEditorView::Inputs inputs;
        inputs.existingExpense = edited;
        ExpenseEditorView* screen = editor(std::move(inputs));
        QWidget* window = screen->window();
        window->resize(size);
        LayoutCheck::settle(window);
        ExpenseFormModel& form = screen->form();
        const QUuid line = form.vatLines().first().id;
        const auto gross = [&form] { return form.vatLines().first().gross; };
        // The exact comparisons are meant: each value checked is the very one just set, not the
        // result of a calculation.
        const QList<LayoutCheck::Step> steps {
            { QStringLiteral("a large amount"), [&] { form.setGross(1234567.89, line); },
                [&] { return gross() == 1234567.89; } },
            { QStringLiteral("another rate"), [&] { form.setRate(0.07, line); },
                [&] { return form.vatLines().first().rate == 0.07; } },
            { QStringLiteral("a small amount"), [&] { form.setGross(0.5, line); }, [&] { return gross() == 0.5; } },
            { QStringLiteral("no VAT"), [&] { form.setRate(0, line); },
                [&] { return form.vatLines().first().rate == 0; } },
            { QStringLiteral("back"), [&] {
                 // The rate first, then the gross: a change of rate keeps the gross, so this order
                 // ends at 19 % with 119 gross and 100 net, as the expense was loaded.
                 form.setRate(0.19, line);
                 form.setGross(119, line);
             },
                [&] { return gross() == 119; } },
        };
        EXPECT_THAT(LayoutCheck::movedThrough(window, steps, QStringLiteral(TALLWICK_PNG_DIR),
                        QStringLiteral("expense-editor-amounts-%1").arg(size.height())),
            testing::IsEmpty());
        // Another currency shows the fields of its exchange below the line, which may move what
        // follows; the line's own amount boxes, whose unit changes inside them, stay where they are.
        const auto amountPlaces = [screen] {
            // Places are taken relative to the window, so a shift of any parent shows up too, and
            // with the size a box that grew in place is noticed as well.
            QList<QRect> places;
            for (ExpenseAmountField* field : { firstLine(screen)->netField(), firstLine(screen)->vatField(),
                     firstLine(screen)->grossField() })
                places.append(QRect(field->mapTo(field->window(), QPoint()), field->size()));
            return places;
        };
        const QList<QRect> before = amountPlaces();
        form.setCurrencyCode(QStringLiteral("CHF"));
        LayoutCheck::settle(window);
        EXPECT_EQ(amountPlaces(), before) << "in francs";
        windows.clear();
    }
}

// The notice of a number another expense has comes up in the band above the form once the user has
// typed it, its link built after every field: Tab still walks the editor in reading order, from the
// original beside the form to the band's link and on to the form below it, and Shift+Tab back.
TEST_F(ExpenseEditorViewTest, TabReachesALateNoticesLinkWhereItStands)
{
    // Tab order normally follows the order in which widgets are made, and the notice's link is
    // made last. The test checks that the link is nevertheless reached where it stands on the
    // screen.
    Expense* edited = storedExpense();
    Expense* other = storedExpense();
    other->setSupplierInvoiceNumber(QStringLiteral("R-0815"));
    ASSERT_SAVED(view());
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = edited;
    ExpenseEditorView* screen = editor(std::move(inputs));
    LayoutCheck::settle(screen->window());
    type(textField(screen, QStringLiteral("supplierInvoiceNumber")), QStringLiteral("R-0815"));
    QWidget* notice = screen->part(QStringLiteral("numberDuplicateNotice"));
    // The notice is fetched again in each try, since it may be built or replaced while the wait
    // goes on; the pointer used afterwards is the one that was seen visible.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        notice = screen->part(QStringLiteral("numberDuplicateNotice"));
        return notice && notice->isVisible();
    }));
    LayoutCheck::settle(screen->window());
    auto* link = notice->findChild<QAbstractButton*>();
    ASSERT_NE(link, nullptr);

    const QList<QWidget*> order = ReadingOrder::controls(screen);
    const qsizetype at = order.indexOf(link);
    // Covers two cases: a link missing from the order gives -1, and a link in first place would
    // mean that the original beside the form does not come before it.
    ASSERT_GT(at, 0);
    // There must be a control after the link, as the next line reads it.
    ASSERT_LT(at, order.size() - 1);
    EXPECT_LT(link->mapTo(screen, QPoint(0, 0)).y(), order.at(at + 1)->mapTo(screen, QPoint(0, 0)).y())
        << "the form's first control stands below the band";
    // The order computed above says how it should go; this walks the editor with the keys and
    // reports any control reached out of turn.
    EXPECT_THAT(TabWalk::strays(screen), testing::IsEmpty());
}
