// The actions column of an invoice's detail, offscreen, with a host that records the screen's
// steps: the status area and cards per status, marking as sent, recording payments, the
// "Korrektur" entries, the direct-debit return, the reminder sheet and the reminders card, the
// receipt card; and the rendered column of a draft, a sent, a direct-debit, a paid, a cancelled
// invoice and a correction.
#include "LayoutCheck.h"
#include "InvoiceDocumentFixtures.h"
#include "TestSupport.h"
#include "UnsavedChangesQuestion.h"

#include "invoices/editor_views/InvoiceActionCard.h"
#include "invoices/views/CorrectionOutcomeCard.h"
#include "invoices/views/InvoiceActionEntryRow.h"
#include "invoices/views/InvoiceActionsColumn.h"
#include "invoices/views/InvoiceActionsCorrectionSection.h"
#include "invoices/views/InvoiceActionsDirectDebitSection.h"
#include "invoices/views/InvoiceActionsHost.h"
#include "invoices/views/InvoiceActionsReceiptSection.h"
#include "invoices/views/InvoiceActionsRemindersSection.h"
#include "invoices/views/ReminderSheet.h"
#include "ui/views/ModernCurrencyField.h"

#include "einvoice/amounts/EInvoiceAmounts.h"
#include "format/DateFormatting.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "model/InvoicePayment.h"
#include "model/Reminder.h"
#include "numbering/issuing/IssuingInProgress.h"
#include "payments/views/InvoicePaymentsCard.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"
#include "tax/Money.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernInfoRow.h"
#include "ui/views/ModernOptionCard.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/TypedInputCheck.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

using InvoiceEditorTestSupport::localTime;

namespace {

// The screen's steps, recorded; delays are real so that "after the sheet closed" can be seen.
class RecordingHost : public InvoiceActionsHost
{
public:
    using InvoiceActionsHost::InvoiceActionsHost;

    void recordPayment(const PaymentEntryState& state) override { payments.append(state); }
    void showError(const QString& message) override { errors.append(message); }
    // Keeps the continuation instead of running it: the column has asked for the confirmation, and
    // the test decides when issuing counts as done. A second request replaces the first
    // continuation, so the counter is what tells repeated requests apart.
    void confirmIssue(std::function<void()> afterIssuing) override
    {
        ++issueRequests;
        pendingIssued = std::move(afterIssuing);
    }
    // The inputs carry the editor's callbacks along. A test calls `onSave` from the recorded entry
    // to play an editor that has saved, without an editor being opened.
    void presentEditor(InvoiceEditorView::Inputs inputs) override { editors.append(std::move(inputs)); }
    void confirmCancellation() override { ++cancellations; }
    void presentFinalInvoiceSheet() override { ++finalInvoiceSheets; }
    void openInvoice(const QUuid& id) override { opened.append(id); }
    void exportPDF(const QByteArray& pdf, const QString& fileName) override { exports.append({ pdf, fileName }); }
    void composeMail(const MailDraft& mail) override { mails.append(mail); }
    bool canComposeMail() const override { return mailAvailable; }
    void previewPDF(PDFPreviewItem item) override { previews.append(std::move(item)); }
    // Counted, so that a test knows when every step the screen put off has run.
    void runLater(int milliseconds, std::function<void()> step) override
    {
        // Raised before the step is handed on, so the count cannot read zero while a step is still
        // waiting.
        ++waitingSteps;
        // The base class still does the waiting, which lets a test look at the state between the
        // click and the delayed step.
        InvoiceActionsHost::runLater(milliseconds, [this, step = std::move(step)] {
            // Lowered before the step runs. A step that puts off another one raises the count
            // again, so a test waiting for zero also waits for such a chain to end.
            --waitingSteps;
            step();
        });
    }
    QWidget* makeDocumentsContent() override
    {
        // Two entries as the export menu shows them; the menu itself is the screen's.
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(new InvoiceActionEntryRow(QStringLiteral("eye"), QColor(0x00, 0x7a, 0xff),
            QStringLiteral("PDF-Vorschau"), QStringLiteral("Rechnung als PDF anzeigen")));
        column->addWidget(new InvoiceActionEntryRow(QStringLiteral("square.and.arrow.up"), QColor(0x00, 0x7a, 0xff),
            QStringLiteral("PDF exportieren"), QStringLiteral("Als PDF-Datei speichern")));
        return content;
    }

    QList<PaymentEntryState> payments;
    QStringList errors;
    int issueRequests = 0;
    // Empty until an issue has been requested. Calling an empty `std::function` throws, so a test
    // asserts that it is set before running it.
    std::function<void()> pendingIssued;
    // In the order of the requests, so `last()` is what the latest click asked for and the size
    // shows whether a refused click added one.
    QList<InvoiceEditorView::Inputs> editors;
    int cancellations = 0;
    int finalInvoiceSheets = 0;
    QList<QUuid> opened;
    // The document's bytes first, its file name second.
    QList<QPair<QByteArray, QString>> exports;
    QList<MailDraft> mails;
    // Read whenever the screen asks. Changing it is no change in the store, so a column already
    // shown has to be rebuilt before its mail buttons follow.
    bool mailAvailable = true;
    QList<PDFPreviewItem> previews;
    // Steps handed to `runLater` that have not started yet; zero means that nothing more will
    // arrive from them.
    int waitingSteps = 0;
};

// Shows the actions column of one invoice in a window of its own, with a `RecordingHost` that
// notes what the column asks of the screen. Tests first build and save their invoice, then call
// `show`, click entries and read the host's lists. A change in the store reaches the column
// through a deferred rebuild, so `settle` comes between a save and the next look at the cards, and
// entries are fetched again after it. A further `show` replaces window and host, which ends the
// life of widgets from the earlier one.
class InvoiceActionsColumnTest : public InvoiceDocumentTest
{
protected:
    void SetUp() override
    {
        // First, because the company and the store used below come from the base fixture.
        InvoiceDocumentTest::SetUp();
        // Amounts, dates and typed numbers are expected in German form throughout these tests,
        // such as "7,5" and "02.04.2024".
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
        m_company->setInvoiceNumberPrefix(QStringLiteral("RE-"));
        ASSERT_SAVED(view());
        // Failed saves are collected as "title|message", so a test can count them and check the
        // title by the text before the bar.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            m_saveFailures.append(title + QLatin1Char('|') + message);
        });
    }
    void TearDown() override
    {
        // The presenter captures this fixture and must be gone before the fixture is.
        setSaveFailureAlertPresenter({});
        // The window takes the column with it while the host the column was built on still exists;
        // the host follows, and the store goes last.
        m_window.reset();
        m_host.reset();
        InvoiceDocumentTest::TearDown();
    }

    // Despite its name it takes any status, "draft" included. It leaves the invoice unsaved, so a
    // test can still alter it before its own save.
    Invoice* issued(const QString& status = QStringLiteral("sent"), DocumentType type = DocumentType::standard)
    {
        // The counter is raised first: the first invoice of a test is RE-2024-41, the next
        // RE-2024-42. File names and mail subjects expected further down rely on this.
        Invoice* invoice = addInvoice(m_client, QStringLiteral("RE-2024-%1").arg(40 + (++m_count)), status, type);
        // 10 × 100 is 1000 net, and 19 % on top makes the 1190 gross that the payments and totals
        // in these tests are measured against.
        addLine(invoice, QStringLiteral("Beratung Buchhaltung"), 10, 100, 0.19);
        return invoice;
    }

    // Adds an incoming payment and brings the invoice's status in line with it, leaving the save
    // to the caller. An empty `method` records a payment without one, as the direct-debit tests
    // do.
    InvoicePayment* pay(Invoice* invoice, double amount, const Date& day, const std::optional<QString>& method)
    {
        auto* row = view().insert<InvoicePayment>();
        row->setKindRaw(QStringLiteral("payment"));
        row->setAmount(amount);
        row->setDate(day);
        // The payment's own day rather than the present moment, so the entries do not depend on
        // when the test runs.
        row->setCreatedAt(day);
        row->setMethodRaw(method);
        row->setInvoice(invoice);
        // The ledger derives the status from the rows: 500 and 690 on an invoice of 1190 make it
        // "paid". This can replace a status set by hand, so a test that needs "sent" or
        // "cancelled" on a paid invoice sets it again after paying.
        InvoicePaymentLedger::applyStatus(*invoice);
        return row;
    }

    // The column of the invoice in a window 460 points wide, as the detail screen's side column.
    InvoiceActionsColumn* show(Invoice* invoice, CompanyProfile* profile)
    {
        // The assignment destroys an earlier window together with its column, while the earlier
        // host is still there. Pointers to widgets of that column must not be used after this.
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("detail"));
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(20, 20, 20, 20);
        m_host = std::make_unique<RecordingHost>(*invoice, view(), profile, m_window.get());
        // Before the column is built, so that its first layout already knows whether receipts can
        // be offered.
        m_host->setReceiptService(m_receipts);
        auto* column = new InvoiceActionsColumn(*m_host);
        layout->addWidget(column);
        // Takes up spare height below, so the column keeps its natural height instead of being
        // stretched.
        layout->addStretch(1);
        m_window->resize(460, 300);
        m_window->show();
        // Keyboard focus needs an active window; without it the tests that type into fields and
        // wait for focus would not get it.
        QApplication::setActiveWindow(m_window.get());
        TestSupport::waitUntil([this] { return m_window->isVisible(); });
        return column;
    }

    // Lets the deferred rebuild run.
    static void settle() { TestSupport::deliverQueued(); }

    // Saves a picture of the whole window and fails if the layout check finds a problem in it, so
    // one call serves as both a record for the eye and a test.
    void render(InvoiceActionsColumn* column, const QString& name)
    {
        // A rebuild still waiting would otherwise replace the cards after the window has been
        // measured for the old ones.
        settle();
        m_window->adjustSize();
        // The width stays that of the side column while the height follows the content, so the
        // picture and the check cover the column down to its last card.
        m_window->resize(460, m_window->sizeHint().height());
        QApplication::processEvents();
        LayoutCheck::settle(m_window.get());
        // The directory is joined to the name as adjacent string literals, so the macro has to be
        // a literal itself. `save` does not create folders: a missing directory fails the
        // expectation.
        EXPECT_TRUE(m_window->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/InvoiceActions-%1.png").arg(name)));
        EXPECT_THAT(LayoutCheck::problems(m_window.get()), testing::IsEmpty()) << qPrintable(name);
        Q_UNUSED(column);
    }

    // Opens the sheet the way a user does, through the entry in the reminders card, so the invoice
    // shown has to offer that card. If the sheet does not appear in time the result can be null,
    // which is why callers assert it before going on.
    ReminderSheet* openSheet(InvoiceActionsColumn* column)
    {
        QTest::mouseClick(column->remindersSection()->createEntry(), Qt::LeftButton);
        ReminderSheet* sheet = nullptr;
        TestSupport::waitUntil([&] {
            // Looked up anew on each poll, because the sheet may not exist yet when the click
            // returns. It is found below the window and therefore belongs to the column currently
            // shown.
            sheet = m_window->findChild<ReminderSheet*>();
            return sheet && sheet->isVisible();
        });
        return sheet;
    }

    // Makes saves in this store fail from here on, for tests of what happens to a change that
    // could not be saved. Call it after the test's own saves, since the hook stays in place.
    void refuseSaves()
    {
        Invoice* frozen = issued();
        // The sent invoice has to be in the store before the hook is added; otherwise this save
        // would already be the one that is refused.
        ASSERT_SAVED(view());
        // Each later save now also carries a change to the attachments of an invoice already sent,
        // and that is what gets the whole save refused.
        view().addWillSaveHook([frozen](ObjectContext&) { frozen->setAttachmentsData(QByteArray("x")); });
    }

    std::unique_ptr<QWidget> m_window;
    // Has to outlive the column in the window, which works on a reference to it.
    std::unique_ptr<RecordingHost> m_host;
    // The receipt service each shown column's host gets; none by default.
    std::optional<InvoiceActionsReceiptSection::Service> m_receipts;
    // Each entry is "title|message" of one failed save.
    QStringList m_saveFailures;
    // Invoices made by `issued` so far, those of `refuseSaves` included; the source of the running
    // number.
    int m_count = 0;
};

TEST_F(InvoiceActionsColumnTest, ADraftIsMarkedAsSentOnlyOnceItsChecksPass)
{
    Invoice* draft = issued(QStringLiteral("draft"));
    // The second position, after the consulting line, with a quantity of zero: the flaw that the
    // check before sending has to find.
    InvoiceLineItem* empty = addLine(draft, QStringLiteral("Anfahrt"), 0, 45, 0.19);
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(draft, m_company);
    // A draft offers neither "Mahnung" nor "Korrektur": there is nothing to remind of or to
    // correct yet.
    EXPECT_EQ(column->cardTitles(), (QStringList { QStringLiteral("Dokumente"), QStringLiteral("Duplizieren") }));
    ASSERT_TRUE(column->markAsSentCard());
    EXPECT_EQ(column->markAsSentCard()->titleText(), QStringLiteral("Als versendet markieren"));
    EXPECT_EQ(column->duplicateEntry()->titleText(), QStringLiteral("Rechnung duplizieren"));

    QTest::mouseClick(column->markAsSentCard(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_host->errors.isEmpty(); }));
    EXPECT_EQ(m_host->issueRequests, 0) << "the zero quantity is named instead";
    // "2" is the position of the line with the zero quantity.
    EXPECT_TRUE(m_host->errors.first().contains(QStringLiteral("2"))) << qPrintable(m_host->errors.first());

    // Now 1000 + 45 is 1045 net, which at 19 % gives 1243.55 gross, so the total set next has to
    // be worked out from the lines again.
    empty->setQuantity(1);
    // The stored totals follow the lines, as the editor's save leaves them.
    draft->setGrossTotal(EInvoiceAmounts::forInvoice(*draft).grandTotal());
    ASSERT_SAVED(view());
    // The save has a rebuild waiting; the card clicked below is fetched after it has run.
    settle();
    // While another window issues it, marking does nothing.
    ASSERT_TRUE(IssuingInProgress::shared().begin(draft));
    // Called directly rather than by a click, so the check is known to have run by the time the
    // expectations are read.
    column->markAsSent();
    // Must be released again, or the click that follows would be held back in the same way.
    IssuingInProgress::shared().end(draft);
    EXPECT_EQ(m_host->issueRequests, 0);
    // Still the one message from the first click: marking is skipped without an error while the
    // invoice is being issued elsewhere.
    EXPECT_EQ(m_host->errors.size(), 1);

    QTest::mouseClick(column->markAsSentCard(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_host->issueRequests == 1; }));
    ASSERT_TRUE(m_host->pendingIssued);
    // Plays the screen reporting that issuing is done. The column's own continuation leaves the
    // status alone, so the invoice is still a draft afterwards.
    m_host->pendingIssued();
    EXPECT_EQ(draft->statusRaw(), QStringLiteral("draft")) << "issuing is the screen's confirmation";
    render(column, QStringLiteral("draft"));
}

TEST_F(InvoiceActionsColumnTest, RecordingAPaymentPrefillsWhatIsOpen)
{
    Invoice* invoice = issued();
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(invoice, m_company);
    EXPECT_EQ(column->statusArea(), InvoiceActionsPlan::StatusArea::paymentSection);
    EXPECT_EQ(column->cardTitles(),
        (QStringList { QStringLiteral("Dokumente"), QStringLiteral("Mahnung"), QStringLiteral("Duplizieren"),
            QStringLiteral("Korrektur") }));
    ASSERT_TRUE(column->recordPaymentCard());
    // The card depends on there being entries and appears further down once the first payment has
    // been saved.
    EXPECT_FALSE(column->paymentsCard()) << "no payments card without entries";
    EXPECT_EQ(column->recordPaymentCard()->subtitleText(), QStringLiteral("Zahlungseingang für diese Rechnung buchen"));
    render(column, QStringLiteral("sent"));

    QTest::mouseClick(column->recordPaymentCard(), Qt::LeftButton);
    ASSERT_EQ(m_host->payments.size(), 1);
    // 1190.00 compared as 119000 whole cents, so rounding in the floating-point amount cannot
    // decide the test.
    EXPECT_EQ(Money::wholeCents(m_host->payments.first().amount), 119000);
    // No payment method is preselected, and the remainder is set to stay open: the user has to
    // choose anything else.
    EXPECT_FALSE(m_host->payments.first().method);
    EXPECT_TRUE(m_host->payments.first().remainder.isKeepOpen());

    pay(invoice, 300, localTime(2024, 4, 2), QStringLiteral("bankTransfer"));
    ASSERT_SAVED(view());
    // Both the payments card and the other subtitle come with the rebuild that follows the save.
    settle();
    ASSERT_TRUE(column->paymentsCard());
    EXPECT_EQ(column->recordPaymentCard()->subtitleText(), QStringLiteral("Weitere Zahlung oder den Rest buchen"));
    QTest::mouseClick(column->recordPaymentCard(), Qt::LeftButton);
    // 1190 − 300 leaves 890.00 open.
    EXPECT_EQ(Money::wholeCents(m_host->payments.last().amount), 89000);

    // An overpaid invoice prefills nothing rather than a negative amount.
    pay(invoice, 1000, localTime(2024, 4, 3), QStringLiteral("bankTransfer"));
    // With 1300 paid on 1190 the ledger has moved the invoice on from "sent". Setting it back
    // shows that the amount is held at zero for an invoice still open, where 1190 − 1300 would
    // give −110.
    invoice->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    EXPECT_EQ(PaymentEntryState::forRecording(*invoice, Date::now()).amount, 0);
}

TEST_F(InvoiceActionsColumnTest, CorrectionsAndCreditsOfAnIssuedInvoice)
{
    Invoice* invoice = issued();
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(invoice, m_company);
    InvoiceActionsCorrectionSection* section = column->correctionSection();
    ASSERT_TRUE(section);
    ASSERT_TRUE(section->cancellationEntry());
    // Crediting the rest is offered once a part has been credited; before that, the full
    // cancellation takes its place.
    EXPECT_FALSE(section->remainderCreditEntry());
    ASSERT_TRUE(section->creditNoteEntry());
    ASSERT_TRUE(section->correctionEntry());
    // Three entries with a divider between neighbours.
    EXPECT_EQ(section->dividerCount(), 2);

    QTest::mouseClick(section->cancellationEntry(), Qt::LeftButton);
    // The click does no more than ask the screen for its confirmation; nothing has been cancelled
    // yet.
    EXPECT_EQ(m_host->cancellations, 1);
    QTest::mouseClick(section->creditNoteEntry(), Qt::LeftButton);
    ASSERT_EQ(m_host->editors.size(), 1);
    EXPECT_EQ(m_host->editors.last().creditNoteSource, invoice);
    EXPECT_FALSE(m_host->editors.last().creditsRemainder);

    QTest::mouseClick(section->correctionEntry(), Qt::LeftButton);
    ASSERT_EQ(m_host->editors.size(), 2);
    EXPECT_EQ(m_host->editors.last().correctionSource, invoice);
    const QUuid saved = QUuid::createUuid();
    // The test plays the editor reporting the id it saved. The invoice opens after a delay, hence
    // the wait.
    m_host->editors.last().onSave(saved);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_host->opened.isEmpty(); }));
    EXPECT_EQ(m_host->opened.first(), saved) << "a saved correction opens";

    QTest::mouseClick(column->duplicateEntry(), Qt::LeftButton);
    EXPECT_EQ(m_host->editors.last().duplicateSource, invoice);

    // A credit is checked when it is asked for: the invoice was cancelled meanwhile.
    invoice->setCancelledByInvoiceID(QUuid::createUuid());
    section->openCredit(false);
    // The three are the credit note, the correction and the duplicate opened above; the refused
    // credit adds none and reports an error instead.
    EXPECT_EQ(m_host->editors.size(), 3) << "no credit editor";
    ASSERT_EQ(m_host->errors.size(), 1);
    EXPECT_FALSE(m_host->errors.first().isEmpty());
}

TEST_F(InvoiceActionsColumnTest, AfterAPartialCreditTheRestCanBeCredited)
{
    Invoice* invoice = issued();
    Invoice* note = addInvoice(m_client, QStringLiteral("GS-1"), QStringLiteral("sent"), DocumentType::creditNote);
    // The link by id is what makes the note count against this invoice.
    note->setOriginalInvoiceID(invoice->id());
    // −400 net is −476 gross at 19 %, so 1190 − 476 = 714 remains, the figure the subtitle has to
    // name.
    addLine(note, QStringLiteral("Gutschrift"), 1, -400, 0.19);
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(invoice, m_company);
    InvoiceActionsCorrectionSection* section = column->correctionSection();
    ASSERT_TRUE(section);
    // A full cancellation would credit the 476 a second time, so the entry for the remainder
    // stands in its place.
    EXPECT_FALSE(section->cancellationEntry());
    ASSERT_TRUE(section->remainderCreditEntry());
    EXPECT_TRUE(section->remainderCreditEntry()->subtitleText().contains(CurrencyStore::format(714)))
        << qPrintable(section->remainderCreditEntry()->subtitleText());
    QTest::mouseClick(section->remainderCreditEntry(), Qt::LeftButton);
    ASSERT_EQ(m_host->editors.size(), 1);
    EXPECT_TRUE(m_host->editors.first().creditsRemainder);
}

TEST_F(InvoiceActionsColumnTest, AReturnedDirectDebitOpensTheInvoiceForRemindersAndCanBeWithdrawn)
{
    Invoice* invoice = issued(QStringLiteral("paid"));
    invoice->setUsesDirectDebit(true);
    // Recorded without a method, as the collection of the whole amount; the return has to remove
    // exactly this row.
    pay(invoice, 1190, localTime(2024, 4, 2), std::nullopt);
    ASSERT_SAVED(view());
    ASSERT_EQ(invoice->statusRaw(), QStringLiteral("paid"));
    InvoiceActionsColumn* column = show(invoice, m_company);
    EXPECT_TRUE(column->cardTitles().contains(QStringLiteral("Lastschrift")));
    // Nothing is open on a paid invoice, so no reminder can be offered until the debit comes back.
    EXPECT_FALSE(column->cardTitles().contains(QStringLiteral("Mahnung")));
    ASSERT_TRUE(column->directDebitSection()->reportEntry());

    QTest::mouseClick(column->directDebitSection()->reportEntry(), Qt::LeftButton);
    settle();
    // With its single payment row gone, the invoice counts as unpaid again, and that is what
    // brings the reminder card back.
    EXPECT_EQ(invoice->statusRaw(), QStringLiteral("sent"));
    EXPECT_TRUE(invoice->paymentRows().isEmpty());
    EXPECT_TRUE(column->cardTitles().contains(QStringLiteral("Mahnung")));
    ASSERT_TRUE(column->directDebitSection()->returnedCaption());
    EXPECT_TRUE(column->directDebitSection()->returnedCaption()->text().contains(
        DateFormatting::numericDate(Date::now(), QStringLiteral("de"))));
    render(column, QStringLiteral("directDebitReturned"));

    QTest::mouseClick(column->directDebitSection()->withdrawEntry(), Qt::LeftButton);
    settle();
    // Withdrawing the report restores the payment that the report had removed, and the status
    // follows from it: "paid" once more, with one row.
    EXPECT_EQ(invoice->statusRaw(), QStringLiteral("paid")) << "the collection is back";
    EXPECT_EQ(invoice->paymentRows().size(), 1);
    EXPECT_FALSE(column->cardTitles().contains(QStringLiteral("Mahnung")));
    ASSERT_TRUE(column->directDebitSection()->reportEntry());
    EXPECT_EQ(column->directDebitSection()->reportEntry()->subtitleText(),
        LocalizedStrings::text(QStringLiteral("payments.directDebitReturn.subtitle")));
    render(column, QStringLiteral("directDebit"));
}

TEST_F(InvoiceActionsColumnTest, AFailedSaveOfTheReturnRollsBack)
{
    Invoice* invoice = issued();
    invoice->setUsesDirectDebit(true);
    // Part of the amount is enough here: 500 of 1190 gives the return a row to remove, whose
    // restoration can then be checked.
    pay(invoice, 500, localTime(2024, 4, 2), std::nullopt);
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(invoice, m_company);
    // After the test's own save and after the column is shown, so the report of the return is the
    // first change to be refused.
    refuseSaves();
    QTest::mouseClick(column->directDebitSection()->reportEntry(), Qt::LeftButton);
    settle();
    // One failure for one click: the save is not tried a second time.
    ASSERT_EQ(m_saveFailures.size(), 1);
    EXPECT_TRUE(m_saveFailures.first().startsWith(QStringLiteral("Speichern fehlgeschlagen|")));
    // The mark and the removed payment go back together. Keeping one of them would leave an
    // invoice marked as returned that still counts the money, or the reverse.
    EXPECT_FALSE(invoice->directDebitReturned());
    EXPECT_EQ(invoice->paymentRows().size(), 1) << "the payment is back";
}

TEST_F(InvoiceActionsColumnTest, TheReminderSheetsButtonsStayInViewAtItsSmallestSize)
{
    Invoice* invoice = issued();
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(invoice, m_company);
    ReminderSheet* sheet = openSheet(column);
    ASSERT_TRUE(sheet);
    // A Mahnung shows the interest block too: the tallest content.
    QTest::mouseClick(sheet->mahnungOption(), Qt::LeftButton);
    // The smallest size the user can drag the sheet to, where the content has the least room.
    sheet->resize(sheet->minimumSize());
    LayoutCheck::settle(sheet);
    // In the sheet's own coordinates, as the button may sit several containers deep.
    const QRect button(sheet->createButton()->mapTo(sheet, QPoint(0, 0)), sheet->createButton()->size());
    EXPECT_TRUE(sheet->rect().contains(button)) << "the buttons lie below the visible area";
    // Lying within the sheet's rectangle is not enough: a scroll area or a neighbour could still
    // cover the button. The visible region leaves out clipped and hidden parts, so it has the full
    // size when the whole button shows.
    EXPECT_TRUE(sheet->createButton()->visibleRegion().boundingRect().size() == sheet->createButton()->size());
}

// Emptying the interest box of a formal reminder keeps the interest rows' room: "Neues
// Zahlungsziel" and what follows stay where the pointer found them.
TEST_F(InvoiceActionsColumnTest, EmptyingTheReminderSheetsInterestBoxMovesNothingBelowIt)
{
    Invoice* invoice = issued();
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(invoice, m_company);
    ReminderSheet* sheet = openSheet(column);
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->mahnungOption(), Qt::LeftButton);
    sheet->rateField()->setFocus(Qt::TabFocusReason);
    sheet->rateField()->selectAll();
    // A valid rate first, so the interest rows are filled when the places below them are noted.
    QTest::keyClicks(sheet->rateField(), QStringLiteral("9,12"));
    LayoutCheck::settle(sheet);
    const QRect rate(sheet->rateField()->mapTo(sheet, QPoint(0, 0)), sheet->rateField()->size());
    LayoutCheck::Places below;
    for (const LayoutCheck::Place& place : LayoutCheck::places(sheet)) {
        // The 60 points leave out what directly follows the box, such as its hint, since that is
        // meant to change. What starts lower has to stay put.
        if (place.rect.top() > rate.bottom() + 60)
            below.append(place);
    }
    // With an empty list the checks for movement would pass without having compared anything.
    ASSERT_GE(below.size(), 3);
    sheet->rateField()->selectAll();
    QTest::keyClick(sheet->rateField(), Qt::Key_Backspace);
    EXPECT_THAT(LayoutCheck::moved(below, sheet), testing::IsEmpty()) << "while the box is emptied";
    // Checked a second time because leaving the box ends the editing, and the field may react to
    // that in its own way.
    sheet->createButton()->setFocus(Qt::TabFocusReason);
    EXPECT_THAT(LayoutCheck::moved(below, sheet), testing::IsEmpty()) << "once it is left";
}

TEST_F(InvoiceActionsColumnTest, TheReminderSheetCreatesOneReminderAndExportsItAfterClosing)
{
    Invoice* invoice = issued();
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(invoice, m_company);
    ReminderSheet* sheet = openSheet(column);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("Zahlungserinnerung"));
    // The sheet starts as a friendly payment reminder, which charges no interest.
    EXPECT_FALSE(sheet->interestBlock()->isVisible());
    QTest::mouseClick(sheet->mahnungOption(), Qt::LeftButton);
    // The levels count the payment reminder as 1, so the first formal reminder is level 2 although
    // its title says "1. Mahnung".
    EXPECT_EQ(sheet->state().level, 2);
    EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("1. Mahnung"));
    EXPECT_TRUE(sheet->interestBlock()->isVisible());
    // Large enough to show the whole content, so the picture and the layout check cover the
    // interest block as well.
    sheet->resize(540, 900);
    LayoutCheck::settle(sheet); // the option cards animate their selection
    EXPECT_TRUE(sheet->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/ReminderSheet-mahnung.png")));
    EXPECT_THAT(LayoutCheck::problems(sheet), testing::IsEmpty());
    // The two figures typed in one after the other, fee and rate, are drawn alike.
    EXPECT_EQ(sheet->rateField()->font(), sheet->feeField()->lineEdit()->font());

    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    // Read straight after the click, before the event loop has had a chance to run the step that
    // was put off.
    EXPECT_TRUE(m_host->exports.isEmpty()) << "the export waits until the sheet has closed";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_host->exports.isEmpty(); }));
    // Every step put off has run: a second export would have come by now.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_host->waitingSteps == 0; }));
    // Also lets through events queued by the last of those steps, so a second export could not
    // slip in behind the count.
    TestSupport::deliverQueued();
    ASSERT_EQ(m_host->exports.size(), 1);
    ASSERT_EQ(invoice->reminders().size(), 1);
    Reminder* reminder = invoice->sortedReminders().first();
    EXPECT_EQ(reminder->level(), 2);
    // The file is named after the reminder's own number, not after the invoice.
    EXPECT_EQ(m_host->exports.first().second, reminder->reminderNumber() + QStringLiteral(".pdf"));
    ASSERT_TRUE(reminder->pdfData());
    EXPECT_EQ(*reminder->pdfData(), m_host->exports.first().first) << "the letter is stored as exported";
    // The stored letter must not wait for some later save.
    EXPECT_FALSE(view().hasChanges()) << "and saved";
    EXPECT_TRUE(m_host->errors.isEmpty());
}

// "1o0" typed into the interest rate passes "1": no interest of that rate is shown, the reminder is
// refused with the reason beneath the box, and the rate mended shows its interest again.
TEST_F(InvoiceActionsColumnTest, AnInterestRateThatIsNoNumberShowsNoInterestAndCreatesNothing)
{
    Invoice* invoice = issued();
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(invoice, m_company);
    ReminderSheet* sheet = openSheet(column);
    ASSERT_TRUE(sheet);
    QLineEdit* rate = sheet->rateField();
    rate->selectAll();
    QTest::keyClicks(rate, QStringLiteral("9"));
    // The figure for 9 % serves as the reference for the end of the test.
    const QString interest = sheet->interestRow()->value()->text();
    ASSERT_FALSE(interest.isEmpty());
    // If the reference were itself the sign for a withheld figure, the comparisons below would
    // prove nothing.
    ASSERT_NE(interest, TypedInputCheck::withheldFigure());

    rate->selectAll();
    QTest::keyClicks(rate, QStringLiteral("1o0"));
    EXPECT_EQ(sheet->interestRow()->value()->text(), TypedInputCheck::withheldFigure());
    EXPECT_EQ(TypedInputCheck::markedMessage(rate), QStringLiteral("Bitte einen Prozentsatz wie 7,5 eingeben"));
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    // Looked up right after the click: the message is a child of the sheet, and the click returns
    // while it is still open.
    auto* alert = sheet->findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    // The label of the box comes first, so the message can be understood away from the field.
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Verzugszinsen (% p.a.): Bitte einen Prozentsatz wie 7,5 eingeben"));
    delete alert;
    EXPECT_EQ(rate->text(), QStringLiteral("1o0"));
    settle();
    EXPECT_TRUE(invoice->reminders().isEmpty());

    rate->selectAll();
    QTest::keyClicks(rate, QStringLiteral("9"));
    // The same rate gives the same figure again, so the refused text has left nothing behind in
    // the calculation.
    EXPECT_EQ(sheet->interestRow()->value()->text(), interest);
}

// A refused rate stays in its box when the box is left, never snapping back to the rate before, and
// "5,5,5" is no 5,5 %: the interest stays withheld until the user mends the rate.
TEST_F(InvoiceActionsColumnTest, ARefusedInterestRateStaysAsTypedWhenTheBoxIsLeft)
{
    Invoice* invoice = issued();
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(invoice, m_company);
    ReminderSheet* sheet = openSheet(column);
    ASSERT_TRUE(sheet);
    QLineEdit* rate = sheet->rateField();
    rate->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return rate->hasFocus(); }));
    // The rate the sheet holds before anything is typed; each of the refused texts has to leave it
    // standing.
    const double before = sheet->state().ratePercent;
    // Two separators, a rate too high, a negative one and three decimal places. Typed key by key,
    // "7,125" passes through "7", "7,1" and "7,12", so a rate picked up on the way would show in
    // the state.
    for (const QString& typed : { QStringLiteral("5,5,5"), QStringLiteral("150"), QStringLiteral("-2"),
             QStringLiteral("7,125") }) {
        rate->selectAll();
        QTest::keyClicks(rate, typed);
        EXPECT_EQ(sheet->state().ratePercent, before) << typed.toStdString() << ": no rate read from part of the text";
        // Tells the field that editing has ended without moving the focus, so the next text can go
        // straight into the same box.
        Q_EMIT rate->editingFinished();
        EXPECT_EQ(rate->text(), typed) << typed.toStdString();
        EXPECT_TRUE(TypedInputCheck::isMarked(rate)) << typed.toStdString();
        EXPECT_EQ(sheet->interestRow()->value()->text(), TypedInputCheck::withheldFigure()) << typed.toStdString();
    }
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    auto* alert = sheet->findChild<QMessageBox*>();
    ASSERT_NE(alert, nullptr);
    // The box still holds "7,125", the last of the texts, so the reason given is the one about
    // decimal places.
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Verzugszinsen (% p.a.): Ein Prozentsatz hat höchstens zwei Nachkommastellen"));
    delete alert;
    EXPECT_TRUE(invoice->reminders().isEmpty());
}

TEST_F(InvoiceActionsColumnTest, WithoutAProfileTheSheetCreatesNothingAndSaysSoAfterClosing)
{
    Invoice* invoice = issued();
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(invoice, nullptr);
    ReminderSheet* sheet = openSheet(column);
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    // Nothing is reported while the sheet is still closing; the message arrives with the delayed
    // step.
    EXPECT_TRUE(m_host->errors.isEmpty());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_host->errors.isEmpty(); }));
    // The German sentence is itself the key of the text.
    EXPECT_EQ(m_host->errors.first(),
        LocalizedStrings::text(QStringLiteral("Unternehmensprofil fehlt – bitte in den Einstellungen einrichten.")));
    EXPECT_TRUE(invoice->reminders().isEmpty());
    EXPECT_TRUE(m_host->exports.isEmpty());
}

TEST_F(InvoiceActionsColumnTest, TheRemindersAreListedByLevelAndHandTheStoredLetterOver)
{
    Invoice* invoice = issued(QStringLiteral("overdue"));
    invoice->setDueDate(localTime(2024, 3, 29));
    // Fills a reminder as if it had been created earlier. It sets no `pdfData`, so its letter has
    // yet to be drawn.
    auto reminder = [&](int level, const Date& date, const QString& number) {
        auto* made = view().insert<Reminder>();
        made->setLevel(level);
        made->setReminderDate(date);
        made->setNewDueDate(date.addingDays(14));
        made->setInvoiceNumber(invoice->invoiceNumber());
        made->setReminderNumber(number);
        made->setClientNameSnapshot(invoice->clientNameSnapshot());
        made->setOriginalAmount(1190);
        // Differs by level, 1196 for the payment reminder up to 1198 for level 3, so the rows do
        // not all show the same sum.
        made->setTotalAmount(1195 + level);
        made->setInvoice(invoice);
        return made;
    };
    // Inserted as 2, 1, 3, so a list in order of insertion would not pass for one in order of
    // level.
    reminder(2, localTime(2024, 4, 20), QStringLiteral("M-2"));
    Reminder* friendly = reminder(1, localTime(2024, 4, 5), QStringLiteral("M-1"));
    reminder(3, localTime(2024, 5, 5), QStringLiteral("M-3"));
    ASSERT_SAVED(view());

    m_host.reset();
    InvoiceActionsColumn* column = show(invoice, m_company);
    InvoiceActionsRemindersSection* section = column->remindersSection();
    ASSERT_EQ(section->rows().size(), 3);
    EXPECT_EQ(section->dividerCount(), 3);
    const QStringList titles = [&] {
        QStringList found;
        // The first label within a row is its title.
        for (QWidget* row : section->rows())
            found.append(row->findChildren<StyledLabel*>().first()->text());
        return found;
    }();
    EXPECT_EQ(titles, (QStringList { QStringLiteral("Zahlungserinnerung"), QStringLiteral("1. Mahnung"),
                          QStringLiteral("2. Mahnung") }));
    render(column, QStringLiteral("overdueWithReminders"));

    // The payment reminder's letter: drawn and stored on its first mail, handed over as stored after.
    ASSERT_TRUE(section->mailButtons().first());
    // The first button belongs to the first row, which is level 1 with the number M-1, the
    // reminder kept in `friendly`.
    QTest::mouseClick(section->mailButtons().first(), Qt::LeftButton);
    ASSERT_EQ(m_host->mails.size(), 1);
    const MailDraft mail = m_host->mails.first();
    ASSERT_EQ(mail.attachments.size(), 1);
    EXPECT_EQ(mail.attachments.first().fileName, QStringLiteral("M-1.pdf"));
    EXPECT_EQ(mail.recipients, QStringList { QStringLiteral("einkauf@kunde.example") });
    EXPECT_TRUE(mail.body.contains(QStringLiteral("Zahlungserinnerung")));
    // The reminder had no letter before the click. What was attached is now stored, and the store
    // has no unsaved changes left.
    ASSERT_TRUE(friendly->pdfData());
    EXPECT_EQ(*friendly->pdfData(), mail.attachments.first().data);
    EXPECT_FALSE(view().hasChanges());

    // Bytes that no drawing would produce: if the export returns them unchanged, it has used the
    // stored letter.
    const QByteArray stored = QByteArrayLiteral("%PDF-1.7 stored letter");
    friendly->setPdfData(stored);
    ASSERT_SAVED(view());
    section->exportReminder(*m_host, *friendly);
    ASSERT_EQ(m_host->exports.size(), 1);
    EXPECT_EQ(m_host->exports.first().first, stored) << "never redrawn with today's design";

    m_host->mailAvailable = false;
    // Asked for directly, because the availability of mail is no change in the store that would
    // trigger a rebuild.
    column->rebuild();
    // One place per row even without a button, so an index means the same reminder here as in
    // `rows()`. The export buttons do not depend on mail and remain.
    EXPECT_EQ(column->remindersSection()->mailButtons(), (QList<QAbstractButton*> { nullptr, nullptr, nullptr }));
    EXPECT_EQ(column->remindersSection()->exportButtons().size(), 3);
}

TEST_F(InvoiceActionsColumnTest, StatusAreasOfCorrectionsCreditNotesAndCancelledInvoices)
{
    Invoice* original = issued(QStringLiteral("paid"));
    // Settled in full on 2 April, the day the correction's card is expected to name.
    pay(original, 1190, localTime(2024, 4, 2), QStringLiteral("cash"));
    Invoice* correction = issued(QStringLiteral("sent"), DocumentType::correction);
    correction->setOriginalInvoiceID(original->id());
    // The correction keeps the original's number as text besides the link by id.
    correction->setOriginalInvoiceNumberSnapshot(original->invoiceNumber());
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(correction, m_company);
    auto* outcome = qobject_cast<CorrectionOutcomeCard*>(column->statusWidget());
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->message()->text().contains(original->invoiceNumber())) << qPrintable(outcome->message()->text());
    EXPECT_TRUE(outcome->message()->text().contains(QStringLiteral("02.04.2024"))) << qPrintable(outcome->message()->text());
    EXPECT_EQ(column->cardTitles(), QStringList { QStringLiteral("Dokumente") });
    render(column, QStringLiteral("correction"));

    Invoice* note = issued(QStringLiteral("sent"), DocumentType::creditNote);
    // From here on `column` and `outcome` belong to a window that no longer exists, so the checks
    // go through the new window.
    show(note, m_company);
    EXPECT_TRUE(m_window->findChild<QWidget*>(QStringLiteral("noPaymentRequired")));

    Invoice* cancelled = issued(QStringLiteral("cancelled"));
    pay(cancelled, 200, localTime(2024, 4, 2), QStringLiteral("bankTransfer"));
    // Recording the payment lets the ledger set the status, so the cancellation is put in place
    // again before the save.
    cancelled->setStatusRaw(QStringLiteral("cancelled"));
    ASSERT_SAVED(view());
    InvoiceActionsColumn* stamped = show(cancelled, m_company);
    EXPECT_TRUE(m_window->findChild<QWidget*>(QStringLiteral("cancelledStamp")));
    EXPECT_TRUE(stamped->paymentsCard()) << "its payment is still shown";
    // A cancelled invoice has nothing left to remind of or to correct, though the money received
    // for it still shows.
    EXPECT_FALSE(stamped->cardTitles().contains(QStringLiteral("Mahnung")));
    EXPECT_FALSE(stamped->cardTitles().contains(QStringLiteral("Korrektur")));
    render(stamped, QStringLiteral("cancelled"));
}

TEST_F(InvoiceActionsColumnTest, ADepositOffersTheFinalInvoice)
{
    Invoice* deposit = issued(QStringLiteral("draft"), DocumentType::deposit);
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(deposit, m_company);
    EXPECT_EQ(column->cardTitles(),
        (QStringList { QStringLiteral("Dokumente"), QStringLiteral("Schlussrechnung"), QStringLiteral("Duplizieren") }));
    EXPECT_EQ(column->duplicateEntry()->titleText(), QStringLiteral("Abschlagsrechnung duplizieren"));
    QTest::mouseClick(column->finalInvoiceEntry(), Qt::LeftButton);
    // The column asks for the sheet and leaves opening it to the screen.
    EXPECT_EQ(m_host->finalInvoiceSheets, 1);
}

// The receipt card with a stand-in service that keeps one archive entry per payment state.
class ReceiptCardTest : public InvoiceActionsColumnTest
{
protected:
    void SetUp() override
    {
        InvoiceActionsColumnTest::SetUp();
        InvoiceActionsReceiptSection::Service service;
        // Follows the stored status, so the receipt card depends on what the ledger made of the
        // payments.
        service.canCreateReceipt = [](const Invoice& invoice) { return invoice.statusRaw() == QStringLiteral("paid"); };
        service.payments = [](const Invoice& invoice) {
            ReceiptPayment payment;
            const InvoicePaymentLedger ledger = InvoicePaymentLedger::of(invoice);
            payment.amount = ledger.paidAmount();
            payment.date = ledger.settledDate().value_or(Date());
            // The same for all payments here, whatever method a row has; the "Überweisung"
            // expected on the card comes from this line.
            payment.method = ReceiptPayment::Method::bankTransfer;
            return payment;
        };
        service.contentFingerprint
            = [](const ReceiptPayment& payment) { return QString::number(Money::wholeCents(payment.amount)); };
        service.create = [this](Invoice& invoice, const CompanyProfile&, ObjectContext& context)
            -> Result<std::optional<DocumentArchiveList::Entry>> {
            // Counts calls, not receipts: a call that returns an existing entry is included.
            ++m_created;
            // Has to be formed exactly as in `contentFingerprint` above; otherwise the card would
            // take a receipt just made for an outdated one.
            const QString fingerprint = QString::number(Money::wholeCents(InvoicePaymentLedger::of(invoice).paidAmount()));
            DocumentArchiveList archive = *DocumentArchiveList::receipts(invoice);
            if (const std::optional<DocumentArchiveList::Entry> latest = archive.latestActiveEntry();
                latest && latest->contentFingerprint == fingerprint)
                return std::optional(*latest);
            const DocumentArchiveList::Entry entry = DocumentArchiveList::Entry::make(
                invoice.invoiceNumber(), Date::now(), QByteArray("%PDF receipt ") + fingerprint.toLatin1(), fingerprint);
            archive.append(entry, true);
            invoice.setReceiptArchiveData(archive.encoded());
            // A failed save gives a successful result that holds no entry, which is different from
            // an error result.
            if (!context.saveIfChanged())
                return std::optional<DocumentArchiveList::Entry>();
            return std::optional(entry);
        };
        service.fileName = [](const Invoice& invoice) { return QStringLiteral("Quittung %1.pdf").arg(invoice.invoiceNumber()); };
        service.mailText = [](const Invoice& invoice, const Date&, const CompanyProfile*, double) {
            return std::pair(QStringLiteral("Quittung zu Rechnung %1").arg(invoice.invoiceNumber()), QStringLiteral("Anbei"));
        };
        // `show` hands it to the host, so the service must be complete before a test shows its
        // column.
        m_receipts = service;
    }

    int m_created = 0;
};

TEST_F(ReceiptCardTest, AReceiptIsReusedUntilAFurtherPaymentReplacesIt)
{
    Invoice* invoice = issued();
    pay(invoice, 500, localTime(2024, 4, 2), QStringLiteral("bankTransfer"));
    // 500 + 690 = 1190 settles the invoice, and 9 April becomes the date on the card because the
    // last payment closes it.
    pay(invoice, 690, localTime(2024, 4, 9), QStringLiteral("bankTransfer"));
    ASSERT_SAVED(view());
    ASSERT_EQ(invoice->statusRaw(), QStringLiteral("paid"));
    InvoiceActionsColumn* column = show(invoice, m_company);
    ASSERT_TRUE(column->receiptSection());
    EXPECT_EQ(column->cardTitles().at(1), QStringLiteral("Quittung"));
    EXPECT_EQ(column->receiptSection()->amountLabel()->text(), CurrencyStore::format(1190));
    EXPECT_EQ(column->receiptSection()->paymentLabel()->text(), QStringLiteral("Zahlung vom 09.04.2024 · Überweisung"));
    // No receipt has been made yet, so there is no earlier one to unfold.
    EXPECT_FALSE(column->receiptSection()->earlierToggle());

    QTest::mouseClick(column->receiptSection()->previewEntry(), Qt::LeftButton);
    ASSERT_EQ(m_host->previews.size(), 1);
    EXPECT_EQ(m_host->previews.first().fileName, QStringLiteral("Quittung RE-2024-41.pdf"));
    ASSERT_TRUE(m_host->previews.first().email);
    // The preview stored a receipt in the invoice, so the card is rebuilt before its export entry
    // is fetched.
    settle();
    QTest::mouseClick(column->receiptSection()->exportEntry(), Qt::LeftButton);
    EXPECT_EQ(m_host->exports.size(), 1);
    EXPECT_EQ(DocumentArchiveList::receipts(*invoice)->entries.size(), 1) << "reused while the payments stay";
    // The preview's mail action is called as its button would, and reaches the host like a mail
    // from the card itself.
    m_host->previews.first().email();
    ASSERT_EQ(m_host->mails.size(), 1);
    EXPECT_EQ(m_host->mails.first().subject, QStringLiteral("Quittung zu Rechnung RE-2024-41"));

    // A further payment (a fee settled afterwards) changes what the receipt confirms.
    auto* fee = view().insert<InvoicePayment>();
    // Entered directly and not through `pay`, which would record a payment and work out the status
    // anew. The paid sum it changes is all the fingerprint looks at, so the stored receipt no
    // longer matches.
    fee->setKindRaw(QStringLiteral("settlement"));
    fee->setReasonRaw(QStringLiteral("fees"));
    fee->setAmount(10);
    fee->setDate(localTime(2024, 4, 10));
    fee->setCreatedAt(localTime(2024, 4, 10));
    fee->setInvoice(invoice);
    ASSERT_SAVED(view());
    settle();
    ASSERT_TRUE(column->receiptSection()->earlierToggle());
    // The existing receipt already counts as earlier before a new one is made, since it confirms a
    // sum that no longer applies.
    EXPECT_TRUE(column->receiptSection()->earlierToggle()->text().contains(QStringLiteral("(1)")));
    QTest::mouseClick(column->receiptSection()->mailEntry(), Qt::LeftButton);
    settle();
    // Mailing needs a receipt that fits the payments, so it creates the second entry; the first is
    // kept.
    EXPECT_EQ(DocumentArchiveList::receipts(*invoice)->entries.size(), 2);
    ASSERT_TRUE(column->receiptSection()->earlierToggle());
    column->receiptSection()->earlierToggle()->click();
    render(column, QStringLiteral("paidWithReceipt"));
    // The new receipt is the current one, so the list of earlier ones still has a single entry.
    ASSERT_EQ(column->receiptSection()->earlierButtons().size(), 1);
    column->receiptSection()->earlierButtons().first()->click();
    const PDFPreviewItem earlier = m_host->previews.last();
    // The missing file name and mail action are how the preview learns what not to offer; opening
    // has a file name of its own and stays possible.
    EXPECT_FALSE(earlier.fileName) << "an earlier receipt is not exported";
    EXPECT_FALSE(earlier.email) << "nor mailed";
    EXPECT_TRUE(earlier.openFileName);
}

TEST_F(ReceiptCardTest, AnUnreadableArchiveShowsOnlyItsTextAndNoProfileIsNamed)
{
    Invoice* invoice = issued(QStringLiteral("paid"));
    pay(invoice, 1190, localTime(2024, 4, 2), QStringLiteral("cash"));
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(invoice, nullptr);
    ASSERT_TRUE(column->receiptSection());
    QTest::mouseClick(column->receiptSection()->previewEntry(), Qt::LeftButton);
    // The missing profile is noticed before the service is called, so no receipt is created that
    // would lack its issuer.
    EXPECT_EQ(m_created, 0);
    ASSERT_EQ(m_host->errors.size(), 1) << "without a profile the action says why";
    EXPECT_TRUE(m_host->previews.isEmpty());

    m_host->mailAvailable = false;
    // Bytes that cannot be read as an archive. The card must not offer to create a receipt now, as
    // it cannot tell which ones already exist.
    invoice->setReceiptArchiveData(QByteArray("kaputt"));
    ASSERT_SAVED(view());
    settle();
    ASSERT_TRUE(column->receiptSection());
    ASSERT_TRUE(column->receiptSection()->unreadableNotice());
    EXPECT_FALSE(column->receiptSection()->previewEntry());
    EXPECT_FALSE(column->receiptSection()->mailEntry());
}

} // namespace

TEST_F(InvoiceActionsColumnTest, TheReminderSheetAsksBeforeTypedInputIsThrownAway)
{
    Invoice* invoice = issued(QStringLiteral("overdue"));
    ASSERT_SAVED(view());
    InvoiceActionsColumn* column = show(invoice, m_company);
    // What must hold after the typed input has been dropped or kept: no reminder, no export and no
    // unsaved change. It settles first, so a late step would be noticed.
    auto storedNothing = [&] {
        settle();
        return invoice->reminders().isEmpty() && m_host->exports.isEmpty() && !view().hasChanges();
    };
    auto opened = [&]() -> QDialog* { return openSheet(column); };
    // Each case gives a name, how to open the sheet, one change by the user, how to tell that the
    // change is still there, and the check that nothing was stored.
    const QList<UnsavedChangesQuestion::SheetCase> cases {
        { "note", opened,
            [](QDialog* sheet) {
                QTest::keyClicks(static_cast<ReminderSheet*>(sheet)->notesField()->lineEdit(), QStringLiteral("B"));
            },
            [](QDialog* sheet) { return static_cast<ReminderSheet*>(sheet)->state().notes == QStringLiteral("B"); },
            storedNothing },
        { "interest rate", opened,
            [](QDialog* sheet) {
                QLineEdit* rate = static_cast<ReminderSheet*>(sheet)->rateField();
                // Replaces the suggested rate; without the selection the "7" would be added to it
                // and the state would not read 7.
                rate->selectAll();
                QTest::keyClicks(rate, QStringLiteral("7"));
            },
            [](QDialog* sheet) { return static_cast<ReminderSheet*>(sheet)->state().ratePercent == 7; }, storedNothing },
        { "kind", opened,
            [](QDialog* sheet) {
                QTest::mouseClick(static_cast<ReminderSheet*>(sheet)->mahnungOption(), Qt::LeftButton);
            },
            [](QDialog* sheet) { return static_cast<ReminderSheet*>(sheet)->state().isMahnung; }, storedNothing },
    };
    // All cases use the same column and invoice, which works because each of them has to leave
    // both without a reminder.
    for (const UnsavedChangesQuestion::SheetCase& sheetCase : cases)
        UnsavedChangesQuestion::expectGuarded(sheetCase);
}

TEST_F(InvoiceActionsColumnTest, SendingAndCancellationNameTheDocumentByItsType)
{
    const struct
    {
        DocumentType type;
        QString sent;
        QString cancelled;
        bool offersMarkAsSent;
    } cases[] = {
        { DocumentType::standard, QStringLiteral("Rechnung wurde an den Kunden gesendet"),
            QStringLiteral("Diese Rechnung wurde storniert"), true },
        { DocumentType::creditNote, QStringLiteral("Gutschrift wurde an den Kunden gesendet"),
            QStringLiteral("Diese Gutschrift wurde storniert"), true },
        { DocumentType::cancellation, QStringLiteral("Stornorechnung wurde an den Kunden gesendet"),
            QStringLiteral("Diese Stornorechnung wurde storniert"), false },
        { DocumentType::correction, QStringLiteral("Rechnungsberichtigung wurde an den Kunden gesendet"),
            QStringLiteral("Diese Rechnungsberichtigung wurde storniert"), false },
        { DocumentType::deposit, QStringLiteral("Abschlagsrechnung wurde an den Kunden gesendet"),
            QStringLiteral("Diese Abschlagsrechnung wurde storniert"), true },
        { DocumentType::finalInvoice, QStringLiteral("Schlussrechnung wurde an den Kunden gesendet"),
            QStringLiteral("Diese Schlussrechnung wurde storniert"), true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type.rawValue().toStdString());
        Invoice* draft = issued(QStringLiteral("draft"), c.type);
        ASSERT_SAVED(view());
        InvoiceActionsColumn* column = show(draft, m_company);
        // The flag states where the card must exist. For the other types its absence is not
        // demanded; should it be there, its text is checked all the same.
        if (c.offersMarkAsSent) {
            ASSERT_TRUE(column->markAsSentCard());
        }
        if (column->markAsSentCard()) {
            EXPECT_EQ(column->markAsSentCard()->subtitleText(), c.sent);
        }

        // A second invoice of the same type, since the draft's screen and the cancelled one's
        // cannot be shown by the same document.
        Invoice* cancelled = issued(QStringLiteral("cancelled"), c.type);
        ASSERT_SAVED(view());
        show(cancelled, m_company);
        if (QWidget* stamp = m_window->findChild<QWidget*>(QStringLiteral("cancelledStamp"))) {
            QStringList texts;
            // The stamp holds several texts, so the sentence is looked for among all its labels
            // and they are printed together on failure.
            for (const QLabel* label : stamp->findChildren<QLabel*>())
                texts.append(label->text());
            EXPECT_TRUE(texts.contains(c.cancelled)) << texts.join(QLatin1Char('|')).toStdString();
        } else {
            // A missing stamp is accepted for types that refer to an original invoice; for the
            // others the test fails here instead of passing over the text unchecked.
            EXPECT_TRUE(c.type.referencesOriginalInvoice()) << "an ordinary invoice shows its stamp";
        }
    }
}
