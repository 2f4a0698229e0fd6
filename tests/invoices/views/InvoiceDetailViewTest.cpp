// The invoice detail screen offscreen: the capture flow, the guards, trash and restore, issuing
// with its dialogs, cancellation, the payment step, the hand-overs bound to the screen's life,
// related changes and documents, and PNGs of its faces.
#include "ui/views/ModernTextField.h"
#include "partners/views/ClientEditorView.h"
#include "partners/ClientEditorModel.h"
#include "partners/ClientForm.h"
#include "invoices/InvoiceExportChecks.h"
#include "invoices/views/InvoiceCaptureFlow.h"
#include "invoices/views/InvoiceDetailView.h"

#include "InvoiceEditorTestSupport.h"
#include "einvoice/archive/IssuingArchive.h"
#include "export/views/ExportService.h"
#include "invoices/views/InvoiceActionsColumn.h"
#include "invoices/views/InvoiceDetailActionsHost.h"
#include "invoices/views/InvoiceDetailDocuments.h"
#include "invoices/views/InvoiceDocumentBodyView.h"
#include "invoices/views/InvoiceExportMenu.h"
#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"
#include "LayoutCheck.h"
#include "TestSupport.h"
#include "UnsavedChangesQuestion.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/archive/DocumentArchiveList.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/Invoice.h"
#include "invoices/views/InvoiceAttachmentsDetailCard.h"
#include "model/InvoiceAttachmentList.h"
#include "model/InvoiceLineItem.h"
#include "model/InvoicePayment.h"
#include "numbering/issuing/DocumentIssuer.h"
#include "numbering/issuing/InvoiceArchiving.h"
#include "numbering/issuing/NumberAuthority.h"
#include "payments/InvoicePaymentLedger.h"
#include "payments/views/PaymentEntrySheet.h"
#include "receipts/CounterStoreMonitor.h"
#include "settings/views/PDFPreviewSheet.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/PersistentContainer.h"
#include "store/SaveFailure.h"
#include "tax/CurrencyStore.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/Motion.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StyledLabel.h"

#include <QTest>
#include <QLineEdit>
#include <QScrollBar>
#include <QScrollArea>
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTimer>

using namespace InvoiceEditorTestSupport;

namespace {

// Answers every claim with a failure: issuing cannot confirm its number.
class RefusingAuthority : public NumberAuthority
{
public:
    // The answer is given before this call returns, with no event loop turn in between, so code
    // that claims a number must cope with its callback running while it is still inside the claim.
    void claimNext(const QString&, qint32, qint64, const QList<qint32>&, ClaimDone done) override
    {
        done(NumberAuthorityError::couldNotClaim);
    }
    void raise(const QString&, qint32, qint64, const QList<qint32>&, Done done) override
    {
        done(NumberAuthorityError::couldNotClaim);
    }
    void reset(const QString&, qint32, qint64, Done done) override { done(NumberAuthorityError::couldNotClaim); }
};

// A pending deletion of a locked expense: every save of the context fails until it is undone.
void breakSaves(ObjectContext& context)
{
    // The expense has to be stored as locked before it is deleted; the deletion itself is left
    // unsaved, so that the next save made by the screen is the one that runs into it.
    auto* expense = context.insert<Expense>();
    expense->setLockedAt(Date::now());
    // A failed ASSERT leaves only this helper, not the test that called it. The deletion below is
    // then not made, and the test's later checks for a failed save do not hold.
    ASSERT_TRUE(context.saveIfChanged().ok());
    // A test that wants working saves again calls rollback() on the context, which takes this
    // deletion back.
    context.deleteObject(expense);
}

// Finds the button by object name, so the lookup does not depend on the interface language. A null
// box gives null, and so does a box without such a button, which lets the result of waitForAlert()
// be passed straight in.
QAbstractButton* button(QMessageBox* box, const QString& name)
{
    return box ? box->findChild<QAbstractButton*>(name) : nullptr;
}

// Keeps the order in which QMessageBox::buttons() lists them, so comparing the result with a fixed
// list checks the order and the number of buttons as well as their wording.
QStringList buttonTexts(QMessageBox* box)
{
    QStringList texts;
    for (QAbstractButton* b : box->buttons())
        texts.append(b->text());
    return texts;
}

// Opens a real detail screen or capture flow on the context and company of the base fixture. What
// a test wants to differ in m_services has to be set before open(), which passes the services to
// the screen's constructor. Save failures, delayed steps and the number authority are routed into
// members here, so that tests can watch or steer them.
class InvoiceDetailViewTest : public InvoiceEditorTest
{
protected:
    void SetUp() override
    {
        // The base fixture provides the context and the company that the lines below use, so it is
        // set up first and, in TearDown(), taken down last.
        InvoiceEditorTest::SetUp();
        // Many tests compare with German literals, so the language is fixed here rather than taken
        // from the machine. TearDown() sets it back to an empty string.
        LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
        Motion::setReduceMotion(true);
        m_company->setCountry(QStringLiteral("DE"));
        m_company->setTaxNumber(QStringLiteral("12/345/67890"));
        m_company->setStreet(QStringLiteral("Hauptstraße 1"));
        ASSERT_SAVED(view());
        // Issuing gets an archive step that succeeds at once (a default Status) and stores a few
        // fixed bytes, so most tests do not depend on a real document being produced. The print
        // test needs real content and installs IssuingArchive::functions() over this.
        InvoiceArchiving archiving;
        archiving.build = [](Invoice& invoice, const CompanyProfile&, const Date&) -> Status {
            invoice.setDocumentArchiveData(QByteArray("archive"));
            return {};
        };
        archiving.refreshPaymentState = [](Invoice&) { };
        // Read before install() replaces it: the installed functions outlive a single test, and
        // TearDown() puts these back.
        m_previousArchiving = InvoiceArchiving::installed();
        InvoiceArchiving::install(archiving);
        // A failed save adds one entry, "title | message", instead of opening a dialog. Tests
        // check the start of an entry for the title and its end for the message. The callback
        // holds this fixture, so TearDown() clears it before the fixture goes.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            m_saveAlerts.append(title + QStringLiteral(" | ") + message);
        });
        // The screen as the application builds it, with the parts of this library; the counter
        // store claims go to the test's authority.
        InvoiceDetailDocuments::addTo(m_services);
        InvoiceDetailActionsHost::addTo(m_services);
        // Set after the two addTo() calls, so that this assignment has the last word. It reads
        // m_authority when it is asked, not now, which lets a test choose its authority after
        // SetUp(). Without a choice the result is null, and issuing then goes through without a
        // question about the number.
        m_services.numberAuthority = [this] { return m_authority; };
        // While held, a step the screen puts off waits for runHeldSteps(); otherwise it runs after its time.
        m_services.delay = [this](int milliseconds, std::function<void()> step) {
            // The flag counts at the moment a step is handed over: a step already on a timer stays
            // there when the flag is set later, and clearing the flag does not release steps
            // already held. The timer is bound to the application, not to the screen, so a step
            // still fires after its screen was destroyed and has to notice that by itself.
            if (m_holdSteps)
                m_heldSteps.append(std::move(step));
            else
                QTimer::singleShot(milliseconds, qApp, std::move(step));
        };
    }
    void TearDown() override
    {
        // Screen and flow go first, while the context, the company and the services they were
        // built with still exist.
        m_screen.reset();
        m_flow.reset();
        setSaveFailureAlertPresenter({});
        InvoiceArchiving::install(m_previousArchiving);
        LocalizedStrings::setInterfaceLanguage(QString());
        InvoiceEditorTest::TearDown();
    }

    // An invoice of the main company with one position of 100 € at 19 %.
    Invoice* addInvoice(const QString& status, const QString& number, const Date& date = Date::now(),
        DocumentType type = DocumentType::standard)
    {
        Client* client = addClient(14);
        client->setCompanyName(QStringLiteral("Bäckerei Sonnenschein GmbH"));
        auto* invoice = view().insert<Invoice>();
        invoice->setDocumentType(type);
        invoice->setClient(client);
        invoice->setClientNameSnapshot(QStringLiteral("Bäckerei Sonnenschein GmbH"));
        invoice->setClientAddressSnapshot(QStringLiteral("Marktplatz 3\n10115 Berlin"));
        // Status and number are written straight into the record. An invoice added here as "sent"
        // has therefore not passed through issuing and has no document archive of its own.
        invoice->setStatusRaw(status);
        invoice->setInvoiceNumber(number);
        invoice->setInvoiceDate(date);
        invoice->setDueDate(date.addingDays(14));
        invoice->setPaymentTermDays(14);
        invoice->setDeliveryDate(date);
        auto* line = view().insert<InvoiceLineItem>();
        line->setItemType(QStringLiteral("standard"));
        line->setName(QStringLiteral("Wartung Backofen"));
        line->setUnit(QStringLiteral("Std."));
        line->setQuantity(2);
        line->setUnitPrice(50);
        line->setVatRate(0.19);
        line->setPosition(1);
        line->setInvoice(invoice);
        // The position must already hang on the invoice, because the amounts are worked out from
        // it: 2 × 50 gives 100 net, 19 % of that is 19 VAT, and the gross total is 119. Issuing
        // refuses a draft whose stored totals differ from its positions, so typed-in values would
        // have to be kept in step by hand.
        const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(*invoice);
        invoice->setNetTotal(amounts.taxBasisTotal());
        invoice->setVatTotal(amounts.taxTotal());
        invoice->setGrossTotal(amounts.grandTotal());
        // An ASSERT macro can be used only in a function returning void; this one returns the
        // invoice, so a failed save is reported and the test goes on.
        EXPECT_TRUE(view().saveIfChanged().ok());
        return invoice;
    }

    // The new screen is built before the assignment destroys the one held until then, so a
    // reference from an earlier open() is dead after the next call. At a width of 1100 the content
    // stands in two columns. The parent is the id of the invoice the screen was reached from; the
    // action is one the screen starts by itself after it is shown.
    InvoiceDetailView& open(Invoice& invoice, std::optional<QUuid> parent = std::nullopt,
        std::optional<DocumentMenuAction> action = std::nullopt)
    {
        m_screen = std::make_unique<InvoiceDetailView>(view(), invoice, m_company, defaults(), m_services, parent, action);
        m_screen->resize(1100, 900);
        m_screen->show();
        return *m_screen;
    }

    // Runs the held steps and what they hand on in turn, so that a check of what a step did not
    // do follows the step rather than a time.
    void runHeldSteps()
    {
        // Queued events run first, because closing a sheet or alert may hand over its step only
        // then. The list is emptied before its steps run, so a step that hands on another one does
        // not change the list being walked; the new step waits for the next round. The limit of
        // five rounds ends a chain of steps that keeps renewing itself.
        for (int round = 0; round < 5; ++round) {
            TestSupport::deliverQueued();
            if (m_heldSteps.isEmpty())
                return;
            for (const std::function<void()>& step : std::exchange(m_heldSteps, {}))
                step();
        }
    }

    // Looks at the screen opened last. The outcome of the wait is not used; the alert is read once
    // more afterwards, so both a timeout and an alert with another name end in null. Tests check
    // for null before they use the box, or pass the result to button().
    QMessageBox* waitForAlert(const QString& name, int timeoutMs = 2000)
    {
        TestSupport::waitUntil([&] { return m_screen->alert() && m_screen->alert()->objectName() == name; }, timeoutMs);
        QMessageBox* box = m_screen->alert();
        return box && box->objectName() == name ? box : nullptr;
    }

    // Screens and sheets pass the layout check at every window size; alerts are pictured as they stand.
    void render(QWidget* widget, const QString& name)
    {
        if (qobject_cast<QMessageBox*>(widget)) {
            LayoutCheck::settle(widget);
            widget->grab().save(QStringLiteral(TALLWICK_PNG_DIR "/%1.png").arg(name));
            return;
        }
        // The check hands back its findings, and an empty list is a pass. With EXPECT a finding is
        // reported without ending the test, so the steps after the picture still run.
        EXPECT_THAT(LayoutCheck::checkAtWindowSizes(widget, QStringLiteral(TALLWICK_PNG_DIR), name + QStringLiteral(".png")),
            testing::IsEmpty());
    }

    InvoiceArchiving m_previousArchiving;
    // Null unless a test sets it. It is shared because the service above gives out a copy of the
    // pointer each time it is asked.
    std::shared_ptr<NumberAuthority> m_authority;
    InvoiceDetailView::Services m_services;
    QStringList m_saveAlerts;
    bool m_holdSteps = false;
    QList<std::function<void()>> m_heldSteps;
    // Members are destroyed in reverse order, so the screen and the flow, declared last, would go
    // before the services and the held steps even without the resets in TearDown().
    std::unique_ptr<InvoiceDetailView> m_screen;
    std::unique_ptr<InvoiceCaptureFlow> m_flow;
};

} // namespace

// ---- Capture flow ---------------------------------------------------------------------------------------

TEST_F(InvoiceDetailViewTest, ACancelledCaptureFlowClosesAndCreatesNothing)
{
    InvoiceEditorView::Inputs inputs;
    inputs.newDocumentType = DocumentType::standard;
    m_flow = std::make_unique<InvoiceCaptureFlow>(
        view(), CompanyScope::main(), m_company, defaults(), m_services, std::move(inputs));
    m_flow->show();
    QSignalSpy dismissed(m_flow.get(), &InvoiceCaptureFlow::dismissRequested);
    ASSERT_NE(m_flow->editor(), nullptr);
    m_flow->editor()->cancel();
    // Read straight after cancel() with no wait in between: the flow passes the editor's cancel on
    // within the same call.
    EXPECT_EQ(dismissed.count(), 1);
    // The fallback of -1 keeps a failed count apart from a count of zero, so a broken fetch cannot
    // pass for "nothing was created".
    EXPECT_EQ(view().count(Invoice::fetchRequest()).valueOr(-1), 0);
    EXPECT_EQ(m_flow->detail(), nullptr);
}

TEST_F(InvoiceDetailViewTest, ASavedNewInvoiceBecomesItsDetailScreenInPlace)
{
    Client* client = addClient(14);
    ASSERT_SAVED(view());
    InvoiceEditorView::Inputs inputs;
    inputs.prefilledClient = client;
    m_flow = std::make_unique<InvoiceCaptureFlow>(
        view(), CompanyScope::main(), m_company, defaults(), m_services, std::move(inputs));
    m_flow->resize(1100, 800);
    m_flow->show();
    QSignalSpy dismissed(m_flow.get(), &InvoiceCaptureFlow::dismissRequested);
    InvoiceEditorView* editor = m_flow->editor();
    editor->prefillOnAppear();
    editor->model().addLineItem();
    // This is a copy of the model's rows. The changes below reach the model only when the whole
    // list is handed back through setLineItems().
    QList<LineItemFormData> rows = editor->model().lineItems();
    ASSERT_EQ(rows.size(), 1);
    rows[0].name = QStringLiteral("Beratung");
    rows[0].quantity = 1;
    rows[0].unitPrice = 80;
    editor->model().setLineItems(rows);
    editor->performSave();
    // The editor is gone once the detail screen shows, and editor() then gives null, so the local
    // pointer must not be used from here on.
    TestSupport::waitUntil([&] { return m_flow->detail() != nullptr; });
    ASSERT_NE(m_flow->detail(), nullptr) << "the saved invoice shows in place of the editor";
    EXPECT_EQ(m_flow->editor(), nullptr);
    EXPECT_EQ(dismissed.count(), 0) << "the editor's leave after the save does not close the flow";
    EXPECT_EQ(m_flow->detail()->invoice().clientNameSnapshot(), client->displayName());
    // A draft has no number yet and is titled with the word for draft; once issued, the title is
    // the invoice number, as the issuing tests check.
    EXPECT_EQ(m_flow->detail()->navigationTitle(), QStringLiteral("Entwurf"));
}

// ---- Faces and changes ---------------------------------------------------------------------------------

TEST_F(InvoiceDetailViewTest, AnInvoiceDeletedInAnotherWindowClosesTheScreen)
{
    Invoice* invoice = addInvoice(QStringLiteral("draft"), QString());
    InvoiceDetailView& screen = open(*invoice);
    QSignalSpy dismissed(&screen, &InvoiceDetailView::dismissRequested);
    // Another window of the application works on the same view context.
    view().deleteObject(invoice);
    // The screen learns of the deletion through the context. From here on the test asks only the
    // screen and leaves the invoice pointer alone.
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dismissed.count() == 1; }));
    // The screen object is still alive, since a request to dismiss leaves closing to its owner.
    // Until then it has to manage without its invoice, which is why it answers invoiceIsGone() and
    // holds no content that could read the record.
    EXPECT_TRUE(screen.invoiceIsGone());
    EXPECT_EQ(screen.content(), nullptr) << "nothing of the gone invoice is shown";
}

// The actions column of a replaced content keeps a pending rebuild that reads the invoice: the
// content must go with the screen, not live on without an owner after it.
TEST_F(InvoiceDetailViewTest, ReplacedAndGoneContentEndsWithTheScreenAtTheLatest)
{
    Invoice* invoice = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-009"));
    InvoiceDetailView& screen = open(*invoice);
    // A QPointer becomes null when its widget is deleted, so the test can follow the widget's life
    // without touching freed memory.
    QPointer<QWidget> replaced = screen.content();
    ASSERT_NE(screen.content()->findChild<InvoiceActionsColumn*>(), nullptr) << "the real column";
    screen.redraw();
    // No events may run between redraw() and these checks. The replaced content is deleted only by
    // a later event, and until then it must be hidden and still be a child of the screen, so that
    // destroying the screen takes it along even if that event does not come.
    ASSERT_FALSE(replaced.isNull()) << "goes once events run";
    EXPECT_NE(replaced.data(), screen.content());
    EXPECT_EQ(replaced->parent(), &screen);
    EXPECT_FALSE(replaced->isVisible());

    QPointer<QWidget> shown = screen.content();
    view().deleteObject(invoice);
    ASSERT_SAVED(view());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.invoiceIsGone() && screen.content() == nullptr; }));
    // Nothing is delivered after this reset: both the content replaced by redraw() and the one
    // dropped with the deleted invoice must be gone as soon as the screen is.
    m_screen.reset();
    EXPECT_TRUE(replaced.isNull());
    EXPECT_TRUE(shown.isNull());
}

TEST_F(InvoiceDetailViewTest, OnlyRelatedChangesRaiseTheRevisionAndRedraw)
{
    Invoice* invoice = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-001"));
    Invoice* other = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-002"));
    InvoiceDetailView& screen = open(*invoice);
    QSignalSpy redrawn(&screen, &InvoiceDetailView::redrawn);
    other->setHeaderNote(QStringLiteral("anders"));
    ASSERT_SAVED(view());
    // To show that nothing happens, the test lets queued events run and then looks, rather than
    // waiting some length of time. A redraw caused by the other invoice would be counted by now.
    TestSupport::deliverQueued();
    EXPECT_EQ(screen.invoiceRevision(), 0);
    EXPECT_EQ(redrawn.count(), 0);

    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*invoice, 50, false, Date::now(), std::nullopt, {}));
    ASSERT_SAVED(view());
    TestSupport::waitUntil([&] { return screen.invoiceRevision() == 1 && redrawn.count() >= 1; });
    EXPECT_EQ(screen.invoiceRevision(), 1);
    // The revision is exact, one for each related save, but how often the screen redraws for it is
    // left open, so only a lower limit is checked.
    EXPECT_GE(redrawn.count(), 1);
    auto* partial = screen.content()->findChild<StyledLabel*>(QStringLiteral("partialPayment"));
    ASSERT_NE(partial, nullptr) << "the redrawn header shows the payment";
    // The rest is the gross total less the payment: 119 − 50 = 69.
    EXPECT_EQ(partial->text(), QStringLiteral("Teilweise bezahlt · Restbetrag: ") + CurrencyStore::format(69));

    // What ties the credit note to the shown invoice is originalInvoiceID alone. Saving it raises
    // the revision from 1 to 2 and adds the one related row.
    auto* credit = view().insert<Invoice>();
    credit->setDocumentType(DocumentType::creditNote);
    credit->setOriginalInvoiceID(invoice->id());
    ASSERT_SAVED(view());
    TestSupport::waitUntil([&] { return screen.invoiceRevision() == 2; });
    EXPECT_EQ(screen.invoiceRevision(), 2);
    EXPECT_EQ(screen.content()->findChildren<QWidget*>(QStringLiteral("relatedRow")).size(), 1);
}

TEST_F(InvoiceDetailViewTest, TakingAPaymentBackRedrawsTheStatusAndEveryCardAsBookingDoes)
{
    Invoice* invoice = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-003"));
    InvoiceDetailView& screen = open(*invoice);
    // Both helpers search the current content on every call. A redraw replaces the whole content,
    // so a label or column kept from before would belong to widgets that are gone.
    const auto statusTitle = [&screen] {
        auto* title = screen.content()->findChild<StyledLabel*>(QStringLiteral("statusTitle"));
        return title ? title->text() : QString();
    };
    const auto offersPayment = [&screen] {
        auto* column = screen.content()->findChild<InvoiceActionsColumn*>();
        return column && column->recordPaymentCard() != nullptr;
    };
    // The starting state is recorded rather than spelled out, and taking the payment back has to
    // lead to exactly this title and this offer again.
    const QString openTitle = statusTitle();
    const bool offeredAtFirst = offersPayment();
    ASSERT_FALSE(openTitle.isEmpty());

    // The second round shows that taking a payment back leaves nothing behind that would stop the
    // next booking, or the screen from following it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // With the flag set, the amount of 0 does not matter: the invoice is booked as settled in
        // full and becomes paid, unlike the part payment of 50 in the test above.
        ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*invoice, 0, true, Date::now(), std::nullopt, {}));
        ASSERT_SAVED(view());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return statusTitle() != openTitle; })) << "booked: the header says paid";
        EXPECT_EQ(invoice->statusRaw(), QStringLiteral("paid"));
        EXPECT_TRUE(invoice->paidDate().has_value());
        EXPECT_FALSE(offersPayment());

        // What "Zahlung zurücknehmen" does.
        ASSERT_TRUE(InvoicePaymentLedger::revertPayments(*invoice));
        ASSERT_SAVED(view());
        ASSERT_TRUE(TestSupport::waitUntil([&] { return statusTitle() == openTitle; }))
            << "taken back: the header no longer says " << qPrintable(statusTitle());
        EXPECT_EQ(invoice->statusRaw(), QStringLiteral("sent"));
        EXPECT_FALSE(invoice->paidDate().has_value());
        EXPECT_EQ(offersPayment(), offeredAtFirst);
        EXPECT_EQ(screen.content()->findChild<StyledLabel*>(QStringLiteral("partialPayment")), nullptr);
    }
}

// ---- Attachments --------------------------------------------------------------------------------------------

// Another window's work: a context of its own saves; returns once the view context has merged it.
template <typename Change>
void changeInvoiceElsewhere(PersistenceController& controller, Invoice& invoice, Change change)
{
    // The callback gets the other context's own object for the same invoice, handed over as its
    // base type, which is why the cast holds. Changes must be made on that object; one made on the
    // invoice passed in would be the view context's own change and not another window's.
    saveInAnotherContextAndMerge(
        controller, invoice, [&change](ObjectContext&, ManagedObject& theirs) { change(static_cast<Invoice&>(theirs)); });
}

// Replaces the whole list, so items that are not passed are dropped. Saving is left to the caller.
void setDetailAttachments(Invoice& invoice, const QList<InvoiceAttachment>& items)
{
    InvoiceAttachmentList list;
    list.items = items;
    invoice.setAttachmentsData(list.toPropertyList());
}

TEST_F(InvoiceDetailViewTest, AttachmentsEditedInAnotherWindowAppearInTheirCardBelowTheDocument)
{
    Invoice* draft = addInvoice(QStringLiteral("draft"), QString());
    Invoice* other = addInvoice(QStringLiteral("draft"), QString());
    InvoiceDetailView& screen = open(*draft);
    EXPECT_EQ(screen.attachmentsCard(), nullptr) << "no attachments, no card";
    // The slot is part of the content even without a card, so the card can be put in later without
    // building the content anew. While empty it must be hidden, or it would leave a gap in the
    // column.
    EXPECT_FALSE(screen.content()->findChild<QWidget*>(QStringLiteral("attachmentsSlot"))->isVisibleTo(&screen))
        << "an empty place takes no room";

    changeInvoiceElsewhere(controller(), *draft, [](Invoice& theirs) {
        setDetailAttachments(theirs,
            { attachment(QStringLiteral("Stundenzettel"), QString(64, QLatin1Char('a'))),
                attachment(QStringLiteral("Lieferschein"), QString(64, QLatin1Char('b'))) });
    });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.attachmentsCard() != nullptr; }));
    InvoiceAttachmentsDetailCard* card = screen.attachmentsCard();
    EXPECT_EQ(card->rowCount(), 2);
    ASSERT_NE(card->captionLabel(), nullptr);
    EXPECT_EQ(card->captionLabel()->text(), LocalizedStrings::text(QStringLiteral("attachment.caption")));
    // The attachments are stored on the invoice itself. They renew the card but not the revision,
    // which counts payments and linked documents.
    EXPECT_EQ(screen.invoiceRevision(), 0) << "a change of the invoice itself is not a related change";
    TestSupport::deliverQueued();
    // Below the document's details, in the same column as the client card.
    QWidget* content = screen.content();
    QWidget* client = content->findChild<QWidget*>(QStringLiteral("clientCard"));
    auto* body = content->findChild<InvoiceDocumentBodyView*>();
    ASSERT_TRUE(client && body);
    QWidget* details = body->detailsCard();
    // Positions are compared in the coordinates of the content, because the widgets sit in
    // different parents. The same x means the same column.
    EXPECT_EQ(card->mapTo(content, QPoint()).x(), client->mapTo(content, QPoint()).x());
    // The mapped point is the first row below the details. With details from y = 100 and 50 high
    // it is 150, and "greater than 149" lets the card begin right there but not overlap.
    EXPECT_GT(card->mapTo(content, QPoint()).y(), details->mapTo(content, QPoint(0, details->height())).y() - 1);

    // Another invoice's change leaves the card (and a preview opened from it) alone.
    QPointer<InvoiceAttachmentsDetailCard> kept(card);
    changeInvoiceElsewhere(controller(), *other, [](Invoice& theirs) {
        setDetailAttachments(theirs, { attachment(QStringLiteral("X"), QString(64, QLatin1Char('c'))) });
    });
    TestSupport::deliverQueued();
    // The guarded pointer makes this comparison meaningful: a card built anew could land at the
    // freed card's address, and a plain pointer would then look unchanged.
    EXPECT_EQ(screen.attachmentsCard(), kept.data());

    changeInvoiceElsewhere(controller(), *draft, [](Invoice& theirs) { setDetailAttachments(theirs, {}); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.attachmentsCard() == nullptr; }));
}

// Wide: client, details, notes and attachments on the left, 260 to 340 wide; positions, amounts and
// the actions on the right in the rest of the width. Narrow: one column in that order.
TEST_F(InvoiceDetailViewTest, TheSectionsStandInTwoColumnsWhenWideAndInOneWhenNarrow)
{
    Invoice* draft = addInvoice(QStringLiteral("draft"), QString());
    draft->setHeaderNote(QStringLiteral("   "));
    setDetailAttachments(*draft, { attachment(QStringLiteral("Stundenzettel"), QString(64, QLatin1Char('a'))) });
    ASSERT_SAVED(view());
    InvoiceDetailView& screen = open(*draft);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.attachmentsCard() != nullptr; }));

    // Gives the frames in the order of the narrow layout: 0 client, 1 details, 2 notes, 3
    // attachments, 4 positions, 5 totals, 6 actions. The loops below rely on these indices. A card
    // that is not found gives an empty frame, so a check fails instead of the test crashing.
    const auto cardsTopDown = [&] {
        QWidget* content = screen.content();
        auto* body = content->findChild<InvoiceDocumentBodyView*>();
        EXPECT_NE(body, nullptr);
        EXPECT_NE(body->notesCard(), nullptr) << "a note of blanks still shows the notes card";
        QList<QWidget*> cards { content->findChild<QWidget*>(QStringLiteral("clientCard")), body->detailsCard(),
            body->notesCard(), screen.attachmentsCard(), body->positionsCard(), body->totalsCard(),
            content->findChild<QWidget*>(QStringLiteral("actionsColumn")) };
        QList<QRect> frames;
        for (QWidget* card : cards)
            frames.append(card ? QRect(card->mapTo(content, QPoint()), card->size()) : QRect());
        return frames;
    };

    screen.resize(1100, 900);
    LayoutCheck::settle(&screen);
    QList<QRect> wide = cardsTopDown();
    // Cards 0 to 3 form the left column: one left edge, and a width that stays between 260 and 340
    // however wide the window is.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(wide[i].x(), wide[0].x()) << "left column, card " << i;
        EXPECT_GE(wide[i].width(), 260);
        EXPECT_LE(wide[i].width(), 340);
        if (i > 0) {
            // QRect::bottom() is the last row inside the card: top 100 and height 50 give 149. A
            // gap of 20 puts the next card at 170, and the check asks for at least 169, which
            // leaves one pixel of play.
            EXPECT_GE(wide[i].top(), wide[i - 1].bottom() + 20) << "20 between cards, card " << i;
        }
    }
    for (int i = 4; i < 7; ++i) {
        EXPECT_GE(wide[i].x(), wide[0].right() + 20) << "right column, card " << i;
        EXPECT_GT(wide[i].width(), wide[0].width()) << "the right column takes the rest, card " << i;
        // Card 4 opens the right column. The frame before it in the list is the last one on the
        // left, so comparing their heights would say nothing about the order.
        if (i > 4) {
            EXPECT_GT(wide[i].top(), wide[i - 1].bottom()) << "card " << i;
        }
    }
    EXPECT_EQ(wide[4].top(), wide[0].top()) << "both columns start together";

    // The smallest main window still holds both columns without a sideways scroll bar.
    screen.resize(LayoutCheck::minimumWindow);
    LayoutCheck::settle(&screen);
    // A QScrollArea puts its widget into a viewport, so the scroll area is the parent of the
    // content's parent. If the content has no parent, the result is null and the check below
    // reports it.
    auto* scroll = screen.content()->parentWidget() ? qobject_cast<QScrollArea*>(screen.content()->parentWidget()->parentWidget())
                                                    : nullptr;
    ASSERT_NE(scroll, nullptr);
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_LE(screen.content()->width(), scroll->viewport()->width());
    const QList<QRect> smallest = cardsTopDown();
    EXPECT_GT(smallest[4].x(), smallest[0].right()) << "still two columns";

    // A change of width arranges the same cards anew: nothing is fetched or built again.
    QWidget* const built = screen.content();
    screen.resize(560, 900);
    LayoutCheck::settle(&screen);
    // The same pointer as before the resize shows that the screen did not redraw: a redraw would
    // have put another widget in its place.
    EXPECT_EQ(screen.content(), built);
    const QList<QRect> narrow = cardsTopDown();
    for (int i = 1; i < 7; ++i) {
        EXPECT_EQ(narrow[i].x(), narrow[0].x()) << "one column, card " << i;
        EXPECT_GT(narrow[i].top(), narrow[i - 1].bottom()) << "in order, card " << i;
    }
    // 340 is the limit of the left column in the wide layout. A card wider than that shows that
    // the limit is lifted once there is just one column.
    EXPECT_GT(narrow[0].width(), 340) << "the one column takes the width";

    screen.resize(1100, 900);
    LayoutCheck::settle(&screen);
    EXPECT_EQ(screen.content(), built);
    // Compares all seven frames exactly, so sizes left over from the narrow layout would show up
    // here.
    EXPECT_EQ(cardsTopDown(), wide) << "wide again: the two columns as before";
}

TEST_F(InvoiceDetailViewTest, APaymentFromAnotherWindowReloadsTheAttachmentsWithTheRestOfTheScreen)
{
    // Attached while a draft: an issued invoice's attachments no longer change.
    Invoice* sent = addInvoice(QStringLiteral("draft"), QString());
    setDetailAttachments(*sent, { attachment(QStringLiteral("Aufmaß"), QString(64, QLatin1Char('d'))) });
    ASSERT_SAVED(view());
    sent->setStatusRaw(QStringLiteral("sent"));
    sent->setInvoiceNumber(QStringLiteral("RE-2026-010"));
    // The attachments were stored in an earlier save of their own, while the status was still
    // draft. This second save makes the same invoice an issued one.
    ASSERT_SAVED(view());
    InvoiceDetailView& screen = open(*sent);
    ASSERT_NE(screen.attachmentsCard(), nullptr);
    QPointer<InvoiceAttachmentsDetailCard> before(screen.attachmentsCard());
    // The caption depends on the status: a draft's card shows "attachment.caption", an issued
    // invoice without an archive shows this one.
    EXPECT_EQ(before->captionLabel()->text(), LocalizedStrings::text(QStringLiteral("attachment.detail.issued")))
        << "issued without an archive of its own";

    Invoice* other = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-011"));
    // Books through the ledger on the other context's copy of the invoice, so the screen hears of
    // the payment only through the merge.
    const auto payElsewhere = [this](Invoice& invoice) {
        changeInvoiceElsewhere(controller(), invoice, [](Invoice& theirs) {
            ASSERT_TRUE(InvoicePaymentLedger::recordPayment(theirs, 50, false, Date::now(), std::nullopt, {}));
        });
    };
    payElsewhere(*other);
    TestSupport::deliverQueued();
    EXPECT_EQ(screen.invoiceRevision(), 0) << "another invoice's payment";
    EXPECT_EQ(screen.attachmentsCard(), before.data());

    payElsewhere(*sent);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.invoiceRevision() >= 1; }));
    // The wait ends as soon as the revision is at least 1. Queued events are then let through
    // before the exact check, so that a second count for the same save would be noticed.
    TestSupport::deliverQueued();
    EXPECT_EQ(screen.invoiceRevision(), 1) << "one save, one revision";
    // Unlike a change to another invoice, a related change rebuilds the content. The old card goes
    // with it, and the new one has to find the single attachment again.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return before.isNull(); })) << "loaded anew, not kept";
    ASSERT_NE(screen.attachmentsCard(), nullptr);
    EXPECT_EQ(screen.attachmentsCard()->rowCount(), 1);
    EXPECT_TRUE(screen.attachmentsCard()->isVisibleTo(&screen));
}

// ---- Guards -------------------------------------------------------------------------------------------

// A refused XRechnung export for a company without a Leitweg-ID says that a business gives its order
// or buyer reference instead, and leads to the field: the client's editor opens with the caret in
// it, and the draft takes what is saved there as its buyer reference.
TEST_F(InvoiceDetailViewTest, ARefusedXRechnungLeadsToTheClientsBuyerReference)
{
    Invoice* draft = addInvoice(QStringLiteral("draft"), QString());
    draft->client()->setEmail(QStringLiteral("buchhaltung@sonnenschein.example"));
    ASSERT_TRUE(view().saveIfChanged().ok());
    InvoiceDetailView& screen = open(*draft);
    // The refusal text comes from the real export check and is handed to the screen as it is, so
    // the alert under test shows what an actual refusal would say.
    const std::optional<QString> refusal = InvoiceExportChecks::xRechnungExportWarning(*draft, m_company);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_TRUE(refusal->contains(LocalizedStrings::text(QStringLiteral("einvoice.precheck.leitwegID"))));
    EXPECT_TRUE(refusal->contains(QStringLiteral("Bestell- oder Käuferreferenz")));
    screen.showEInvoiceWarning(*refusal);
    QMessageBox* box = waitForAlert(QStringLiteral("eInvoiceWarning"));
    ASSERT_NE(box, nullptr);
    auto* editClient = box->findChild<QPushButton*>(QStringLiteral("editClient"));
    ASSERT_NE(editClient, nullptr) << "no way to the client";
    editClient->click();
    ClientEditorView* editor = nullptr;
    // The editor opens in a window of its own, so all visible top-level windows are searched. The
    // pointer is cleared on every try, so that an editor found earlier in a window since closed is
    // not kept.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        editor = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* found = window->isVisible() ? window->findChild<ClientEditorView*>() : nullptr)
                editor = found;
        return editor != nullptr;
    }));
    QLineEdit* leitweg = editor->field(&ClientForm::leitwegID)->lineEdit();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return leitweg->hasFocus(); })) << "the caret is not in the field";
    QTest::keyClicks(leitweg, QStringLiteral("PO-4711"));
    editor->model().save();
    // The editor saves the client, but the export reads the draft's own copy of the reference. The
    // value typed above therefore has to travel on from the client into the draft's snapshot.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return draft->clientLeitwegIDSnapshot() == QStringLiteral("PO-4711"); }));
    // The export may still be refused for other reasons, or not at all. Only the part about the
    // missing reference has to be gone.
    const std::optional<QString> after = InvoiceExportChecks::xRechnungExportWarning(*draft, m_company);
    // The text after the check is evaluated only when the check fails, and in that case "after"
    // holds a value, so reading it there is fine.
    EXPECT_FALSE(after && after->contains(LocalizedStrings::text(QStringLiteral("einvoice.precheck.leitwegID"))))
        << after->toStdString();
}

TEST_F(InvoiceDetailViewTest, EditingOpensTheEditorInPlaceOnlyForDraftsAndUnknownStatuses)
{
    // The refusal says what can be done instead: an issued invoice is cancelled and issued anew, a
    // cancelled one is duplicated into a new draft.
    const QString issuedWay = LocalizedStrings::text(QStringLiteral("invoice.edit.issued"));
    const QString cancelledWay
        = LocalizedStrings::format(QStringLiteral("invoice.edit.cancelled %@"), { QStringLiteral("Rechnung duplizieren") });
    // The three issued statuses share one answer and the cancelled one has its own, so both the
    // refusal and the way out it names are checked for each status.
    const std::pair<const char*, QString> cases[] = {
        { "sent", issuedWay }, { "paid", issuedWay }, { "overdue", issuedWay }, { "cancelled", cancelledWay } };
    for (const auto& [status, way] : cases) {
        Invoice* issued = addInvoice(QString::fromLatin1(status), QStringLiteral("RE-9"));
        InvoiceDetailView& screen = open(*issued);
        screen.requestEdit();
        QMessageBox* box = waitForAlert(QStringLiteral("editNotAllowed"));
        ASSERT_NE(box, nullptr) << status;
        EXPECT_EQ(box->text(), QStringLiteral("Bearbeitung nicht möglich"));
        EXPECT_EQ(box->informativeText(), way) << status;
        EXPECT_FALSE(screen.editorShown()) << status;
    }
    // A status the application does not know is not treated as issued: the invoice stays editable,
    // so a record with such a value can still be opened and corrected.
    Invoice* unknown = addInvoice(QStringLiteral("unbekannt"), QString());
    InvoiceDetailView& screen = open(*unknown);
    screen.requestEdit();
    ASSERT_TRUE(screen.editorShown());
    ASSERT_NE(screen.editor(), nullptr);
    EXPECT_EQ(screen.editor()->model().existingInvoice(), unknown);
    // The spy is attached only once the editor is open, so what it counts is the redraw on leaving
    // and not one from opening.
    QSignalSpy redrawn(&screen, &InvoiceDetailView::redrawn);
    screen.editor()->cancel();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen.editorShown(); }));
    EXPECT_GE(redrawn.count(), 1) << "leaving the editor builds the content anew";
}

TEST_F(InvoiceDetailViewTest, DeletingADraftAsksAndMovesItToTheTrash)
{
    Invoice* draft = addInvoice(QStringLiteral("draft"), QString());
    // The draft has no invoice number yet; the question names it by this custom number instead.
    draft->setCustomInvoiceNumber(QStringLiteral("E-12"));
    ASSERT_SAVED(view());
    InvoiceDetailView& screen = open(*draft);
    QSignalSpy dismissed(&screen, &InvoiceDetailView::dismissRequested);
    screen.requestDelete();
    QMessageBox* box = waitForAlert(QStringLiteral("deleteConfirmation"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Rechnung löschen?"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("Die Rechnung „E-12“ wird in den Papierkorb verschoben und kann dort 30 "
                                                     "Tage lang wiederhergestellt werden."));
    render(box, QStringLiteral("invoice-detail-trash-confirmation"));
    button(box, QStringLiteral("abort"))->click();
    // Checked right after the click, with no wait: cancelling the question changes nothing and
    // leaves the screen open.
    EXPECT_FALSE(draft->isTrashed());
    EXPECT_EQ(dismissed.count(), 0);

    screen.requestDelete();
    box = waitForAlert(QStringLiteral("deleteConfirmation"));
    ASSERT_NE(box, nullptr);
    button(box, QStringLiteral("trash"))->click();
    EXPECT_TRUE(draft->isTrashed());
    EXPECT_FALSE(view().hasPendingChanges()) << "saved";
    // Moving to the trash also leaves the screen. The record itself still exists and is merely
    // marked as trashed, which is why the next tests can open and restore such an invoice.
    EXPECT_EQ(dismissed.count(), 1);
}

TEST_F(InvoiceDetailViewTest, ABlockedDeleteOffersTheCancellationOnlyAfterTheAlertHasGone)
{
    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-004"));
    InvoiceDetailView& screen = open(*sent);
    screen.requestDelete();
    QMessageBox* box = waitForAlert(QStringLiteral("deleteNotAllowed"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(), LocalizedStrings::text(QStringLiteral("invoice.delete.blocked.cancellable")));
    EXPECT_EQ(buttonTexts(box), (QStringList { QStringLiteral("Stornorechnung erstellen"), QStringLiteral("OK") }));
    // With steps held back, anything the OK button put off would be run by runHeldSteps() right
    // away. That the screen has no alert afterwards is then a real result and not a check made too
    // early.
    m_holdSteps = true;
    button(box, QStringLiteral("ok"))->click();
    runHeldSteps();
    EXPECT_EQ(screen.alert(), nullptr) << "OK leads nowhere";
    m_holdSteps = false;

    screen.requestDelete();
    box = waitForAlert(QStringLiteral("deleteNotAllowed"));
    QElapsedTimer clock;
    // Started before the click, so the measured time covers the whole delay. The limit of 280
    // leaves a little room below 300 for timer rounding, and a slow machine only makes the time
    // longer.
    clock.start();
    button(box, QStringLiteral("createCancellation"))->click();
    QMessageBox* prompt = waitForAlert(QStringLiteral("cancellationConfirmation"));
    ASSERT_NE(prompt, nullptr);
    EXPECT_GE(clock.elapsed(), 280) << "0.3 s after the alert closed";
    EXPECT_FALSE(sent->isTrashed());
}

TEST_F(InvoiceDetailViewTest, AnInvoiceAlreadyCreditedGetsTheBlockedDeleteWithOkOnly)
{
    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-005"));
    Invoice* credit = addInvoice(QStringLiteral("sent"), QStringLiteral("GS-2026-001"), Date::now(), DocumentType::creditNote);
    // This link by id is what marks the invoice as credited. With it, the alert has the shorter
    // text and no button for creating a cancellation.
    credit->setOriginalInvoiceID(sent->id());
    ASSERT_SAVED(view());
    InvoiceDetailView& screen = open(*sent);
    screen.requestDelete();
    QMessageBox* box = waitForAlert(QStringLiteral("deleteNotAllowed"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(), LocalizedStrings::text(QStringLiteral("invoice.delete.blocked")));
    EXPECT_EQ(buttonTexts(box), QStringList { QStringLiteral("OK") });
}

TEST_F(InvoiceDetailViewTest, RestoringTakesTheInvoiceOutOfTheTrashAndAFailedSaveKeepsItThere)
{
    Invoice* draft = addInvoice(QStringLiteral("draft"), QString());
    draft->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    InvoiceDetailView& screen = open(*draft);
    ASSERT_NE(screen.content()->findChild<QWidget*>(QStringLiteral("trashedNotice")), nullptr);
    EXPECT_EQ(screen.content()->findChild<InvoiceActionsColumn*>(), nullptr)
        << "the notice stands in place of the actions";
    // The actions still exist in the screen and are only hidden. isVisibleTo() tells whether an
    // action would show within the screen, whatever the state of the window itself.
    for (const QString& name : { QStringLiteral("edit"), QStringLiteral("delete") }) {
        auto* action = screen.findChild<QWidget*>(name);
        ASSERT_NE(action, nullptr) << qPrintable(name);
        EXPECT_FALSE(action->isVisibleTo(&screen)) << qPrintable(name) << " is not offered in the trash";
    }
    // Called directly, past the hidden buttons: the methods have to refuse a trashed invoice
    // themselves, since hiding a button guards just the one way in.
    screen.requestEdit();
    screen.requestDelete();
    TestSupport::deliverQueued();
    EXPECT_EQ(screen.findChild<QMessageBox*>(), nullptr) << "neither editing nor deleting starts";
    EXPECT_EQ(screen.editor(), nullptr);
    render(&screen, QStringLiteral("invoice-detail-trashed"));

    // From here on every save fails, so the click below first clears the trash mark and must then
    // take that back.
    breakSaves(view());
    QSignalSpy redrawn(&screen, &InvoiceDetailView::redrawn);
    screen.content()->findChild<QAbstractButton*>(QStringLiteral("restore"))->click();
    EXPECT_TRUE(draft->isTrashed()) << "rolled back";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_saveAlerts.size() == 1; }));
    EXPECT_TRUE(m_saveAlerts.first().startsWith(QStringLiteral("Speichern fehlgeschlagen | ")));
    // The message ends by telling the user that the change was reverted, which has to match what
    // the draft shows above.
    EXPECT_TRUE(m_saveAlerts.first().endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.reverted"))));
    EXPECT_EQ(redrawn.count(), 1) << "the screen still redraws";

    // Clears away the pending deletion that made the save fail, so that the second restore can be
    // stored.
    view().rollback();
    screen.restoreFromTrash();
    EXPECT_FALSE(draft->isTrashed());
    EXPECT_FALSE(view().hasPendingChanges());
    EXPECT_EQ(screen.content()->findChild<QWidget*>(QStringLiteral("trashedNotice")), nullptr);
    EXPECT_TRUE(screen.findChild<QWidget*>(QStringLiteral("edit"))->isVisibleTo(&screen)) << "restored, it is edited again";
}

// ---- Issuing ----------------------------------------------------------------------------------------------

TEST_F(InvoiceDetailViewTest, APastDatedDraftOffersThreeButtonsAndIssuesWithItsOwnDate)
{
    // A draft dated before today raises the question of which date to use: "issue" keeps the
    // draft's own date, "issueToday", used in the next test, moves it to today.
    const Date yesterday = Date::now().addingDays(-1);
    Invoice* draft = addInvoice(QStringLiteral("draft"), QString(), yesterday);
    InvoiceDetailView& screen = open(*draft);
    int followUps = 0;
    screen.requestIssue([&] { ++followUps; });
    QMessageBox* box = waitForAlert(QStringLiteral("issueConfirmation"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Rechnung ausstellen?"));
    EXPECT_EQ(box->buttons().size(), 3);
    render(box, QStringLiteral("invoice-detail-issue-confirmation"));
    button(box, QStringLiteral("issue"))->click();
    // The follow-up is the work that was waiting for the number. It runs after the invoice was
    // issued, so status, number and title can be checked from here on.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return followUps == 1; }));
    EXPECT_EQ(draft->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(draft->invoiceNumber().isEmpty());
    EXPECT_TRUE(draft->isDatedBefore(Date::now())) << "kept its date";
    EXPECT_EQ(screen.successFeedback(), 1);
    EXPECT_EQ(screen.navigationTitle(), draft->invoiceNumber());

    // Confirming again once issued runs the follow-up at once and issues nothing.
    const QString number = draft->invoiceNumber();
    InvoiceDetailView& again = open(*draft);
    again.requestIssue([&] { ++followUps; });
    EXPECT_EQ(again.alert(), nullptr) << "an issued invoice asks nothing";
}

TEST_F(InvoiceDetailViewTest, IssuingWithTodaysDateMovesTheDateAndAFailedSaveKeepsTheDraft)
{
    const Date lastWeek = Date::now().addingDays(-7);
    Invoice* draft = addInvoice(QStringLiteral("draft"), QString(), lastWeek);
    // Read back from the invoice and not taken from lastWeek, so that the later comparison holds
    // even if the setter does not keep the value exactly as given.
    const Date stored = draft->invoiceDate();
    InvoiceDetailView& screen = open(*draft);
    int followUps = 0;

    breakSaves(view());
    screen.requestIssue([&] { ++followUps; });
    QMessageBox* box = waitForAlert(QStringLiteral("issueConfirmation"));
    ASSERT_NE(box, nullptr);
    // This answer changes the date as well as the status and the number. When the save fails all
    // of it has to be undone together, or the draft would be left with a new date but not issued.
    button(box, QStringLiteral("issueToday"))->click();
    TestSupport::deliverQueued();
    EXPECT_EQ(draft->invoiceDate(), stored) << "rolled back";
    EXPECT_EQ(draft->statusRaw(), QStringLiteral("draft"));
    // The follow-up belongs to a successful issue only; a print or export run here would work on a
    // draft without a number.
    EXPECT_EQ(followUps, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_saveAlerts.size() == 1; }));
    EXPECT_TRUE(m_saveAlerts.first().startsWith(QStringLiteral("Speichern fehlgeschlagen")));

    view().rollback();
    screen.requestIssue([&] { ++followUps; });
    box = waitForAlert(QStringLiteral("issueConfirmation"));
    ASSERT_NE(box, nullptr);
    button(box, QStringLiteral("issueToday"))->click();
    // The count goes from 0 to 1 and not to 2: the follow-up of the failed attempt was dropped and
    // does not run along with this one.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return followUps == 1; }));
    EXPECT_FALSE(draft->isDatedBefore(Date::now()));
    EXPECT_EQ(draft->statusRaw(), QStringLiteral("sent"));
}

TEST_F(InvoiceDetailViewTest, AnUnconfirmedNumberAsksAndKeepingTheDraftDropsTheFollowUp)
{
    m_authority = std::make_shared<RefusingAuthority>();
    Invoice* draft = addInvoice(QStringLiteral("draft"), QString());
    InvoiceDetailView& screen = open(*draft);
    int followUps = 0;
    screen.requestIssue([&] { ++followUps; });
    button(waitForAlert(QStringLiteral("issueConfirmation")), QStringLiteral("issue"))->click();
    QMessageBox* uncertainty = waitForAlert(QStringLiteral("issueUncertainty"));
    ASSERT_NE(uncertainty, nullptr) << "the attached authority is asked";
    EXPECT_EQ(uncertainty->text(), QStringLiteral("Rechnungsnummer kann nicht eindeutig bestätigt werden"));
    EXPECT_TRUE(uncertainty->informativeText().contains(QStringLiteral("gemeinsamen Nummernspeicher")));
    EXPECT_EQ(screen.warningFeedback(), 1);
    render(uncertainty, QStringLiteral("invoice-detail-issue-uncertainty"));
    // The draft must come out as it was before: still a draft and with no number left on it from
    // the attempt.
    button(uncertainty, QStringLiteral("keepDraft"))->click();
    TestSupport::deliverQueued();
    EXPECT_EQ(draft->statusRaw(), QStringLiteral("draft"));
    EXPECT_TRUE(draft->invoiceNumber().isEmpty());
    EXPECT_EQ(followUps, 0);

    screen.requestIssue([&] { ++followUps; });
    button(waitForAlert(QStringLiteral("issueConfirmation")), QStringLiteral("issue"))->click();
    // Forcing issues with a number that the authority has not confirmed. The invoice is marked for
    // that, so the confirmation can be made up for later.
    button(waitForAlert(QStringLiteral("issueUncertainty")), QStringLiteral("force"))->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return followUps == 1; }));
    EXPECT_EQ(draft->statusRaw(), QStringLiteral("sent"));
    EXPECT_TRUE(draft->numberNeedsConfirmation()) << "a local number waiting for confirmation";
}

// The export menu is part of the content, which is built anew once the issue attempt ends: the
// print that waits for the draft's number must outlive the menu it was started from.
TEST_F(InvoiceDetailViewTest, ADraftsPrintWaitingForAnUnconfirmedNumberRunsOnceTheDraftIsIssued)
{
    // The printed PDF is drawn from the archive made at issue.
    InvoiceArchiving::install(IssuingArchive::functions());
    // The export menu stands alone in place of the actions column. Set before open(), because the
    // content is built from the services.
    m_services.actionsColumn = [](InvoiceDetailView& screen) { return InvoiceDetailDocuments::makeExportMenu(screen); };
    QList<ExportService::PrintJob> printed;
    // Print jobs are collected in a local list instead of reaching a printer. The callback refers
    // to that list, so it is taken out again at the end of the test.
    ExportService::overridePrinter([&](const ExportService::PrintJob& job) { printed.append(job); });
    struct Case
    {
        const char* answer;
        // The counter store answers again before "Erneut versuchen".
        bool reachableAgain;
        bool numberConfirmed;
    };
    // With "retry" the store is back before the click, the claim succeeds and the number is
    // confirmed. With "force" the store stays offline, and the invoice is issued with a number
    // that still needs confirmation. In both cases the waiting print must run exactly once.
    for (const Case& c : { Case { "retry", true, true }, Case { "force", false, false } }) {
        SCOPED_TRACE(c.answer);
        printed.clear();
        // Each case gets a store of its own, so no claim of the first case can affect the second.
        // It is offline before the screen asks for a number, which brings up the question.
        auto store = std::make_shared<MemoryCounterStore>();
        store->setOffline(true);
        m_authority = std::make_shared<CasNumberAuthority>(store, 3);
        Invoice* draft = addInvoice(QStringLiteral("draft"), QString());
        InvoiceDetailView& screen = open(*draft);
        TestSupport::waitUntil([&] { return screen.findChild<InvoiceExportMenu*>() != nullptr; });
        QPointer<InvoiceExportMenu> menu = screen.findChild<InvoiceExportMenu*>();
        ASSERT_NE(menu, nullptr);
        auto* print = qobject_cast<QAbstractButton*>(menu->rowWidget(QStringLiteral("print")));
        ASSERT_NE(print, nullptr);
        print->click();
        QAbstractButton* issue = button(waitForAlert(QStringLiteral("issueConfirmation")), QStringLiteral("issue"));
        ASSERT_NE(issue, nullptr);
        issue->click();
        QMessageBox* uncertainty = waitForAlert(QStringLiteral("issueUncertainty"));
        ASSERT_NE(uncertainty, nullptr);
        // The menu is destroyed while the question is still open. The question and the waiting
        // print therefore cannot depend on the menu; from here they have to live with the screen.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return menu.isNull(); })) << "the content was built anew";
        EXPECT_TRUE(printed.isEmpty());

        // The store's state has to be set before the answer is clicked, because "retry" may claim
        // the number within that click.
        store->setOffline(!c.reachableAgain);
        button(uncertainty, QString::fromLatin1(c.answer))->click();
        // The limit is longer than usual, since this step builds the real archive and draws the
        // printed document from it.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !printed.isEmpty(); }, 5000))
            << "the print never ran; shown: "
            << qPrintable(screen.alert() ? screen.alert()->informativeText() : QStringLiteral("nothing"));
        EXPECT_EQ(draft->statusRaw(), QStringLiteral("sent"));
        EXPECT_FALSE(draft->invoiceNumber().isEmpty());
        EXPECT_EQ(printed.size(), 1);
        EXPECT_EQ(printed.first().title, draft->invoiceNumber());
        EXPECT_EQ(draft->numberNeedsConfirmation(), !c.numberConfirmed);
        // The screen goes before the next round clears the list and puts another authority in
        // place.
        m_screen.reset();
    }
    ExportService::overridePrinter({});
}

TEST_F(InvoiceDetailViewTest, ATrashedOrStaleDraftIsRefusedBeforeTheConfirmation)
{
    Invoice* draft = addInvoice(QStringLiteral("draft"), QString());
    // The positions add up to 119, so a stored gross total of 1 no longer fits them, and the draft
    // counts as stale.
    draft->setGrossTotal(1);
    ASSERT_SAVED(view());
    InvoiceDetailView& screen = open(*draft);
    screen.requestIssue();
    QMessageBox* box = waitForAlert(QStringLiteral("correctionError"));
    ASSERT_NE(box, nullptr) << "the stale totals are named";
    EXPECT_EQ(box->text(), QStringLiteral("Fehler"));
    // The totals are still wrong, yet the message is now about the trash: that check comes before
    // the one on the totals. Both alerts have the same object name, so only the text tells them
    // apart.
    draft->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    screen.requestIssue();
    box = waitForAlert(QStringLiteral("correctionError"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(), LocalizedStrings::text(QStringLiteral("invoice.trashed.message")));
}

// ---- Cancellation ---------------------------------------------------------------------------------------------

TEST_F(InvoiceDetailViewTest, ConfirmingTheCancellationIssuesItAndShowsItAmongTheRelatedDocuments)
{
    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-010"));
    InvoiceDetailView& screen = open(*sent);
    screen.requestCancellation();
    QMessageBox* prompt = waitForAlert(QStringLiteral("cancellationConfirmation"));
    ASSERT_NE(prompt, nullptr);
    button(prompt, QStringLiteral("confirm"))->click();
    // The cancellation is a document of its own. The original stores its id and becomes
    // "cancelled", and that link is what puts the cancellation among the related documents.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sent->cancelledByInvoiceID().has_value(); }));
    EXPECT_EQ(sent->statusRaw(), QStringLiteral("cancelled"));
    const QList<QWidget*> rows = screen.content()->findChildren<QWidget*>(QStringLiteral("relatedRow"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first()->findChild<StyledLabel*>(QStringLiteral("title"))->text(), QStringLiteral("Storniert"));
    render(&screen, QStringLiteral("invoice-detail-cancelled"));
}

// Where the number store is full, both questions say so, as the storage-full monitor words it.
TEST_F(InvoiceDetailViewTest, AFullNumberStoreIsNamedWhenIssuingAndCancelling)
{
    DocumentIssuer::installStorageFullHandler([](const Date& since) { CounterStoreMonitor::shared().markStorageFull(since); });
    // The handler and the monitor are shared by the whole process. The guard resets them even when
    // an ASSERT leaves the test early, so a full store does not carry over into other tests.
    const auto restore = qScopeGuard([] {
        DocumentIssuer::installStorageFullHandler(nullptr);
        CounterStoreMonitor::shared().clearStorageFull();
    });
    auto store = std::make_shared<MemoryCounterStore>();
    // The store answers here, but reports that it has no room. Both questions must then give this
    // reason and not the general one about a number that cannot be confirmed.
    store->setStorageFull(true);
    m_authority = std::make_shared<CasNumberAuthority>(store, 3);
    const QString full = LocalizedStrings::text(QStringLiteral("issue.uncertainty.storageFull"));

    Invoice* draft = addInvoice(QStringLiteral("draft"), QString());
    InvoiceDetailView& screen = open(*draft);
    screen.requestIssue();
    button(waitForAlert(QStringLiteral("issueConfirmation")), QStringLiteral("issue"))->click();
    QMessageBox* uncertainty = waitForAlert(QStringLiteral("issueUncertainty"));
    ASSERT_NE(uncertainty, nullptr);
    EXPECT_TRUE(CounterStoreMonitor::shared().isStorageFull());
    EXPECT_EQ(uncertainty->informativeText(), full);
    // The first half ends with the draft kept and its screen closed, so that the second question
    // can come only from the cancellation.
    button(uncertainty, QStringLiteral("keepDraft"))->click();
    TestSupport::deliverQueued();
    m_screen.reset();

    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-012"));
    InvoiceDetailView& sentScreen = open(*sent);
    sentScreen.requestCancellation();
    button(waitForAlert(QStringLiteral("cancellationConfirmation")), QStringLiteral("confirm"))->click();
    uncertainty = waitForAlert(QStringLiteral("cancellationUncertainty"));
    ASSERT_NE(uncertainty, nullptr);
    EXPECT_EQ(uncertainty->informativeText(), full);
    // The question is left unanswered, and until it is answered the original must not carry any
    // link to a cancellation.
    EXPECT_FALSE(sent->cancelledByInvoiceID());
}

TEST_F(InvoiceDetailViewTest, AnUncertainCancellationAsksAndAForcedOneNeverDoes)
{
    m_authority = std::make_shared<RefusingAuthority>();
    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-011"));
    InvoiceDetailView& screen = open(*sent);
    screen.requestCancellation();
    button(waitForAlert(QStringLiteral("cancellationConfirmation")), QStringLiteral("confirm"))->click();
    QMessageBox* uncertainty = waitForAlert(QStringLiteral("cancellationUncertainty"));
    ASSERT_NE(uncertainty, nullptr);
    EXPECT_FALSE(sent->cancelledByInvoiceID());
    button(uncertainty, QStringLiteral("force"))->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sent->cancelledByInvoiceID().has_value(); }));
    // The authority still refuses at this point. A forced cancellation must go through without
    // putting the same question again.
    EXPECT_FALSE(screen.alert() && screen.alert()->objectName() == QStringLiteral("cancellationUncertainty"));
}

// ---- Payments and hand-overs ----------------------------------------------------------------------------------

TEST_F(InvoiceDetailViewTest, AConfirmedPaymentIsBookedOnceAfterTheSheetClosedACancelledOneNot)
{
    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-020"));
    InvoiceDetailView& screen = open(*sent);
    PaymentEntryState state = PaymentEntryState::forRecording(*sent, Date::now());
    // Less than the open 119, so this is a part payment, and the booked row can be told apart from
    // a full settlement.
    state.amount = 19;
    screen.presentPaymentSheet(state);
    auto* sheet = qobject_cast<PaymentEntrySheet*>(screen.sheet());
    ASSERT_NE(sheet, nullptr);
    sheet->cancelButton()->click();
    // Booking comes after the sheet has closed. Queued events are therefore let through before the
    // check that the cancelled sheet booked nothing.
    TestSupport::deliverQueued();
    EXPECT_TRUE(sent->paymentRows().isEmpty());

    screen.presentPaymentSheet(state);
    sheet = qobject_cast<PaymentEntrySheet*>(screen.sheet());
    ASSERT_NE(sheet, nullptr);
    render(sheet, QStringLiteral("invoice-detail-payment-sheet"));
    sheet->confirmButton()->click();
    TestSupport::waitUntil([&] { return sent->paymentRows().size() == 1; });
    ASSERT_EQ(sent->paymentRows().size(), 1);
    EXPECT_DOUBLE_EQ(sent->paymentRows().first()->amount(), 19);
    EXPECT_FALSE(view().hasPendingChanges());
    // One success for two sheets: the cancelled one gave none.
    EXPECT_EQ(screen.successFeedback(), 1);
}

TEST_F(InvoiceDetailViewTest, AFailedPaymentSaveRestoresTheLedger)
{
    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-021"));
    InvoiceDetailView& screen = open(*sent);
    breakSaves(view());
    PaymentEntryState state = PaymentEntryState::forRecording(*sent, Date::now());
    // Called directly, without the sheet. The checks follow at once, so a failed save has to take
    // back the payment row and the status before this call returns.
    screen.recordPayment(state);
    EXPECT_TRUE(sent->paymentRows().isEmpty());
    EXPECT_EQ(sent->statusRaw(), QStringLiteral("sent"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_saveAlerts.size() == 1; }));
    EXPECT_EQ(screen.successFeedback(), 0);
}

TEST_F(InvoiceDetailViewTest, ARefusedPaymentShowsTheLockedMessageLaterAndNothingOnceTheScreenIsGone)
{
    Invoice* cancelled = addInvoice(QStringLiteral("cancelled"), QStringLiteral("RE-2026-022"));
    InvoiceDetailView& screen = open(*cancelled);
    screen.recordPayment(PaymentEntryState::forRecording(*cancelled, Date::now()));
    EXPECT_TRUE(cancelled->paymentRows().isEmpty());
    // The refusal is put off like the other follow-up alerts, so that it does not open while the
    // payment sheet is still going away.
    EXPECT_EQ(screen.alert(), nullptr) << "not at once";
    // The payment sheet's own refusal alert, as every booking host shows it.
    QMessageBox* box = waitForAlert(QStringLiteral("paymentRefused"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(), LocalizedStrings::text(QStringLiteral("payments.locked.message")));

    // Closed within the delay: the step never runs and touches nothing freed.
    m_holdSteps = true;
    open(*cancelled).recordPayment(PaymentEntryState::forRecording(*cancelled, Date::now()));
    m_screen.reset();
    // The held step is really called here, after its screen was destroyed. It has to find that out
    // for itself and return without using the screen.
    runHeldSteps();
    // There is no screen left to ask for its alert, so the open windows of the application are
    // searched instead.
    for (QWidget* widget : QApplication::topLevelWidgets())
        EXPECT_FALSE(widget->isVisible() && widget->objectName() == QStringLiteral("paymentRefused"));
}

TEST_F(InvoiceDetailViewTest, TheInitialReminderRunsOnceForARemindableInvoiceAndNeverAfterClosing)
{
    // The screen's delayed steps wait here until the test lets them run, so the order of events is
    // checked rather than the machine's speed.
    struct DelayedStep
    {
        int milliseconds;
        std::function<void()> step;
    };
    QList<DelayedStep> delayed;
    m_services.delay = [&](int milliseconds, std::function<void()> step) {
        delayed.append({ milliseconds, std::move(step) });
    };
    // Steps with a delay of 0 are other work the screen puts off to the next turn. Only those with
    // a real delay can be the initial action, so the rest is left out of the count.
    const auto initialActionDelays = [&] {
        QList<int> delays;
        for (const DelayedStep& waiting : delayed)
            if (waiting.milliseconds > 0)
                delays.append(waiting.milliseconds);
        return delays;
    };
    // Runs what waits and what those steps hand on in turn.
    const auto runDelayed = [&] {
        // Each round takes the whole list before running it, because a step may add new ones. Five
        // rounds at most, so steps that keep renewing themselves cannot hang the test.
        for (int round = 0; round < 5 && !delayed.isEmpty(); ++round) {
            const QList<DelayedStep> due = std::exchange(delayed, {});
            for (const DelayedStep& waiting : due)
                waiting.step();
            TestSupport::deliverQueued();
        }
    };
    int sheets = 0;
    m_services.reminderSheet = [&](InvoiceDetailView& host) -> QDialog* {
        ++sheets;
        return new QDialog(&host);
    };
    Invoice* draft = addInvoice(QStringLiteral("draft"), QString());
    open(*draft, std::nullopt, DocumentMenuAction::reminder);
    runDelayed();
    // The steps were run before this check, so the action was dropped because of the status and
    // not because its time had not come.
    EXPECT_EQ(sheets, 0) << "a draft is not remindable";

    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-030"));
    InvoiceDetailView& screen = open(*sent, std::nullopt, DocumentMenuAction::reminder);
    TestSupport::deliverQueued();
    EXPECT_EQ(initialActionDelays(), QList<int> { 450 }) << "not before 0.45 s";
    EXPECT_EQ(sheets, 0) << "not before 0.45 s";
    runDelayed();
    EXPECT_EQ(sheets, 1);
    // Showing the screen again must not plan the action a second time; otherwise going back to an
    // open invoice would bring up the reminder sheet again.
    screen.hide();
    screen.show();
    TestSupport::deliverQueued();
    EXPECT_THAT(initialActionDelays(), testing::IsEmpty()) << "once";
    runDelayed();
    EXPECT_EQ(sheets, 1) << "once";

    open(*sent, std::nullopt, DocumentMenuAction::reminder);
    TestSupport::deliverQueued();
    EXPECT_EQ(initialActionDelays(), QList<int> { 450 });
    // The step is already planned when the screen is destroyed. Running it afterwards must neither
    // open a sheet nor touch the screen.
    m_screen.reset();
    runDelayed();
    EXPECT_EQ(sheets, 1) << "a closed screen runs nothing";
}

TEST_F(InvoiceDetailViewTest, AClosedReminderSheetHandsOnItsExportAndItsErrorLater)
{
    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-031"));
    auto* reminder = view().insert<Reminder>();
    reminder->setInvoice(sent);
    reminder->setReminderNumber(QStringLiteral("MA-1"));
    reminder->setPdfData(QByteArray("%PDF"));
    ASSERT_SAVED(view());
    QList<QString> exported;
    m_services.reminderExporter = [&](InvoiceDetailView&, Reminder& written) { exported.append(written.reminderNumber()); };
    // The export and the error are left on the screen while the sheet is made, so they are already
    // waiting when the sheet closes. Each opening of the sheet leaves both anew.
    m_services.reminderSheet = [&](InvoiceDetailView& host) -> QDialog* {
        host.setPendingReminderExport(reminder);
        host.setPendingReminderError(QStringLiteral("Mahnung ohne Betrag"));
        return new QDialog(&host);
    };
    InvoiceDetailView& screen = open(*sent);
    screen.openReminderSheet();
    ASSERT_NE(screen.sheet(), nullptr);
    screen.sheet()->reject();
    EXPECT_TRUE(exported.isEmpty()) << "not while the sheet goes";
    QMessageBox* box = waitForAlert(QStringLiteral("correctionError"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->informativeText(), QStringLiteral("Mahnung ohne Betrag"));
    // Both hand-overs reach their goal: the error as an alert and the export through the service,
    // one not displacing the other.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return exported.size() == 1; }));
    EXPECT_EQ(exported.first(), QStringLiteral("MA-1"));

    // Closing the screen right after the sheet: neither hand-over runs.
    m_holdSteps = true;
    screen.openReminderSheet();
    screen.sheet()->reject();
    m_screen.reset();
    runHeldSteps();
    // The count stays at the one export from before, although the steps planned by the second
    // sheet were run after the screen had gone.
    EXPECT_EQ(exported.size(), 1);
}

// ---- Related documents and follow-ups ----------------------------------------------------------------------

TEST_F(InvoiceDetailViewTest, TappingTheParentGoesBackAndAnyOtherRelatedInvoiceIsPushed)
{
    Invoice* original = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-040"));
    Invoice* credit = addInvoice(QStringLiteral("sent"), QStringLiteral("GS-2026-001"), Date::now(), DocumentType::creditNote);
    credit->setOriginalInvoiceID(original->id());
    credit->setOriginalInvoiceNumberSnapshot(original->invoiceNumber());
    ASSERT_SAVED(view());

    // The screen is told that it was opened from the original. A tap on the original's row then
    // closes this screen instead of opening a second one for the same invoice on top.
    InvoiceDetailView& fromOriginal = open(*credit, original->id());
    QSignalSpy dismissed(&fromOriginal, &InvoiceDetailView::dismissRequested);
    auto* row = fromOriginal.content()->findChild<QAbstractButton*>(QStringLiteral("relatedRow"));
    ASSERT_NE(row, nullptr);
    row->click();
    EXPECT_EQ(dismissed.count(), 1) << "back to the screen it came from";
    EXPECT_EQ(fromOriginal.pushedDetail(), nullptr);

    // The same credit note, this time without a parent: the same row now opens the original on
    // top.
    InvoiceDetailView& screen = open(*credit);
    screen.content()->findChild<QAbstractButton*>(QStringLiteral("relatedRow"))->click();
    ASSERT_NE(screen.pushedDetail(), nullptr);
    EXPECT_EQ(&screen.pushedDetail()->invoice(), original);
    // The pushed screen knows where it came from, so its own row for the credit note leads back
    // rather than stacking up further screens.
    EXPECT_EQ(screen.pushedDetail()->parentInvoiceID(), credit->id());

    view().deleteObject(original);
    ASSERT_SAVED(view());
    // The invoice is looked up by its id and is no longer found. The detail pushed earlier showed
    // the deleted invoice, so it must not be left standing either.
    screen.openInvoice(original->id());
    EXPECT_EQ(screen.pushedDetail(), nullptr) << "a deleted invoice pushes nothing";
}

TEST_F(InvoiceDetailViewTest, ASavedDuplicateOpensItsOwnDetailOverTheOriginal)
{
    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-050"));
    InvoiceDetailView& screen = open(*sent);
    screen.openFollowUp(InvoiceDetailView::FollowUp::duplicate);
    QDialog* sheet = screen.sheet();
    ASSERT_NE(sheet, nullptr);
    auto* editor = sheet->findChild<InvoiceEditorView*>();
    ASSERT_NE(editor, nullptr);
    // The copy's data is filled in by this call, so it has to come before the save. The save then
    // stores the duplicate without any further input.
    editor->prefillOnAppear();
    editor->performSave();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.pushedDetail() != nullptr; }));
    Invoice& copy = screen.pushedDetail()->invoice();
    EXPECT_NE(&copy, sent);
    // The copy starts as a draft although the original was sent, and it gets the original as its
    // parent so that the way back leads there.
    EXPECT_EQ(copy.statusRaw(), QStringLiteral("draft"));
    EXPECT_EQ(screen.pushedDetail()->parentInvoiceID(), sent->id());
}

TEST_F(InvoiceDetailViewTest, EveryFollowUpEditorAsksBeforeItsInputIsThrownAway)
{
    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-070"));
    ASSERT_SAVED(view());
    InvoiceDetailView& screen = open(*sent);
    // Counts only what is in the store. An invoice left behind unsaved would show up through
    // hasChanges() instead, so the two together cover both kinds of leftover.
    auto storedInvoices = [&] { return view().fetch<Invoice>(Invoice::fetchRequest().storeOnly()).value().size(); };
    const qsizetype invoices = storedInvoices();
    auto editorOf = [](QDialog* sheet) { return sheet->findChild<InvoiceEditorView*>(); };
    const QList<std::pair<const char*, InvoiceDetailView::FollowUp>> kinds {
        { "credit note", InvoiceDetailView::FollowUp::creditNote },
        { "remainder credit note", InvoiceDetailView::FollowUp::remainderCreditNote },
        { "correction", InvoiceDetailView::FollowUp::correction },
        { "final invoice", InvoiceDetailView::FollowUp::finalInvoice },
        { "duplicate", InvoiceDetailView::FollowUp::duplicate },
    };
    for (const auto& [name, kind] : kinds) {
        // Hands the shared check its parts: how to open the sheet, how to enter something, how to
        // tell that the input is still there, and how to tell that nothing was left behind. The
        // kind is copied by name into the first function because C++ before C++20 does not let a
        // lambda capture a structured binding directly.
        UnsavedChangesQuestion::expectGuarded({ name,
            [&, kind = kind]() -> QDialog* {
                screen.openFollowUp(kind);
                return screen.sheet();
            },
            [&](QDialog* sheet) {
                InvoiceEditorView* editor = editorOf(sheet);
                // Appends a character instead of setting a text, so the input differs from the
                // starting state whether the editor was prefilled with a note or not.
                editor->model().setHeaderNote(editor->model().headerNote() + QStringLiteral("x"));
            },
            [&](QDialog* sheet) { return editorOf(sheet)->model().headerNote().endsWith(QLatin1Char('x')); },
            [&] { return !view().hasChanges() && storedInvoices() == invoices; } });
    }
}

// ---- Pictures --------------------------------------------------------------------------------------------------

TEST_F(InvoiceDetailViewTest, RendersDraftOverdueAndPaidInvoices)
{
    Invoice* draft = addInvoice(QStringLiteral("draft"), QString());
    draft->setHeaderNote(QStringLiteral("Vielen Dank für Ihren Auftrag."));
    ASSERT_SAVED(view());
    InvoiceDetailView& draftScreen = open(*draft);
    auto* body = draftScreen.content()->findChild<InvoiceDocumentBodyView*>();
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->notesCard(), nullptr);
    render(&draftScreen, QStringLiteral("invoice-detail-draft"));

    // Dated 40 days ago and due 14 days later, the invoice is 26 days past due. Its stored status
    // stays "sent"; the badge follows from the due date.
    Invoice* overdue = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-060"), Date::now().addingDays(-40));
    // 40 of 119 are paid, so 79 stay open. The invoice is overdue and partly paid at once, which
    // is what puts the partial payment line on the tinted card.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*overdue, 40, false, Date::now().addingDays(-10), std::nullopt, {}));
    ASSERT_SAVED(view());
    InvoiceDetailView& overdueScreen = open(*overdue);
    EXPECT_NE(overdueScreen.content()->findChild<QWidget*>(QStringLiteral("overdueBadge")), nullptr);
    render(&overdueScreen, QStringLiteral("invoice-detail-overdue"));
    // The partial payment line reads on the tinted status card: its colour against the colour the
    // window shows most under the line (the card's own), at the contrast body text needs.
    auto* partial = overdueScreen.content()->findChild<StyledLabel*>(QStringLiteral("partialPayment"));
    ASSERT_NE(partial, nullptr);
    // The whole window is grabbed, because the card's tint is painted by widgets behind the label.
    // The pixel coordinates below equal widget coordinates only at a device pixel ratio of 1.
    const QImage window = overdueScreen.window()->grab().toImage();
    const QRect area(partial->mapTo(overdueScreen.window(), QPoint(0, 0)), partial->size());
    // Counts the colours behind the line. The letters cover fewer pixels than the area around
    // them, so the most frequent colour is the background.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[window.pixel(x, y)];
    }
    ASSERT_FALSE(counts.isEmpty());
    QRgb background = counts.constBegin().key();
    // Starts from any one entry and moves on only to a strictly higher count; with 900 pixels of
    // tint and 200 of text colour it ends at the tint, whatever order the hash gives.
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it) {
        if (it.value() > counts.value(background))
            background = it.key();
    }
    EXPECT_NE(QColor(background), QApplication::palette().color(QPalette::Window)) << "the card's tint, not the window's";
    // 4.5 to 1 is the WCAG AA minimum for text of normal size. The colour comes from the label and
    // not from the picture, where smoothed letter edges would blur it.
    EXPECT_GE(DesignTokens::contrastRatio(partial->color(), QColor(background)), 4.5)
        << partial->color().name().toStdString() << " on " << QColor(background).name().toStdString();

    Invoice* paid = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-061"));
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*paid, 0, true, Date::now(), std::nullopt, {}));
    // Brings the status in line with the booked payments before the save, so the screen opens on
    // an invoice that is already paid.
    InvoicePaymentLedger::applyStatus(*paid);
    ASSERT_SAVED(view());
    InvoiceDetailView& paidScreen = open(*paid);
    EXPECT_EQ(paidScreen.content()->findChild<QWidget*>(QStringLiteral("partialPayment")), nullptr);
    render(&paidScreen, QStringLiteral("invoice-detail-paid"));

    paidScreen.resize(560, 900);
    TestSupport::deliverQueued();
    render(&paidScreen, QStringLiteral("invoice-detail-paid-narrow"));
}

TEST_F(InvoiceDetailViewTest, ACreatedDeliveryNoteIsPreviewedOnceItsSheetHasClosed)
{
    Invoice* sent = addInvoice(QStringLiteral("sent"), QStringLiteral("RE-2026-070"));
    // The sheet's button reads this flag when it is clicked, so one sheet factory serves both the
    // run without a delivery note and the later one with notes.
    bool appendNote = false;
    m_services.deliveryNoteSheet
        = [&](InvoiceDetailView& host, CompanyProfile&, std::function<void()> created) -> QDialog* {
            auto* sheet = new QDialog(&host);
            auto* make = new QPushButton(QStringLiteral("Erstellen"), sheet);
            make->setObjectName(QStringLiteral("make"));
            // The callback is copied into the handler, because the parameter ends with the factory
            // call while the click comes later. The test's own variables are captured by reference
            // and outlive the sheet.
            QObject::connect(make, &QPushButton::clicked, sheet, [&, created] {
                if (appendNote) {
                    DocumentArchiveList list = DocumentArchiveList::deliveryNotes(*sent).value_or(DocumentArchiveList());
                    // Two notes are added in one go, so the preview has to pick between them: it
                    // must show LS-2, the one added last.
                    list.append(DocumentArchiveList::Entry::make(QStringLiteral("LS-1"), Date::now(), QByteArray("%PDF-1")), false);
                    list.append(DocumentArchiveList::Entry::make(QStringLiteral("LS-2"), Date::now(), QByteArray("%PDF-2")), false);
                    // The list is a decoded copy. The invoice changes only when the encoded list
                    // is written back, and it is saved before created() tells the screen to look
                    // for the new note.
                    sent->setDeliveryNotesArchiveData(list.encoded());
                    ASSERT_SAVED(view());
                }
                created();
            });
            return sheet;
        };
    InvoiceDetailView& screen = open(*sent);

    // Created, but the archive holds nothing: no preview.
    m_holdSteps = true;
    screen.openDeliveryNoteSheet();
    ASSERT_NE(screen.sheet(), nullptr);
    screen.sheet()->findChild<QPushButton*>(QStringLiteral("make"))->click();
    // Runs whatever the closing sheet put off, so a preview planned despite the empty archive
    // would have opened by the next checks.
    runHeldSteps();
    EXPECT_EQ(screen.sheet(), nullptr) << "the sheet closed itself";
    EXPECT_EQ(screen.findChild<PDFPreviewSheet*>(), nullptr);

    // Closed without creating: no preview either.
    screen.openDeliveryNoteSheet();
    screen.sheet()->reject();
    runHeldSteps();
    EXPECT_EQ(screen.findChild<PDFPreviewSheet*>(), nullptr);
    // From here on the delays run on real timers again, so the preview below is waited for.
    m_holdSteps = false;

    appendNote = true;
    screen.openDeliveryNoteSheet();
    screen.sheet()->findChild<QPushButton*>(QStringLiteral("make"))->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.findChild<PDFPreviewSheet*>() != nullptr; }));
    // Asks for all previews: finding a first one would not reveal a second opened for the other
    // note.
    const QList<PDFPreviewSheet*> previews = screen.findChildren<PDFPreviewSheet*>();
    ASSERT_EQ(previews.size(), 1) << "previewed once";
    EXPECT_EQ(previews.first()->item().data, QByteArray("%PDF-2")) << "the newest delivery note";
    // The file name is made from the number of the archived note with ".pdf" added.
    EXPECT_EQ(previews.first()->item().fileName, QStringLiteral("LS-2.pdf"));
}
