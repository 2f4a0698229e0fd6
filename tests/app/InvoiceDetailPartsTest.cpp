// The running application puts the document body and the actions column into every invoice detail,
// opens the reminder sheet of the lists' "Mahnung", claims numbers from the counter store it
// attached, and opens the invoices a recurring template generated.
#include "LayoutCheck.h"
#include "ForgottenPasswords.h"
#include "ShellFixture.h"

#include "app/AppState.h"
#include "app/InvoiceDetailParts.h"
#include "app/SidebarView.h"
#include "app/TallwickApp.h"
#include "einvoice/amounts/EInvoiceAmounts.h"
#include "einvoice/archive/DocumentArchiveList.h"
#include "export/views/ExportService.h"
#include "invoices/views/InvoiceActionEntryRow.h"
#include "invoices/views/InvoiceActionsColumn.h"
#include "invoices/views/InvoiceActionsReceiptSection.h"
#include "invoices/views/InvoiceActionsRemindersSection.h"
#include "invoices/views/InvoiceAttachmentsDetailCard.h"
#include "invoices/views/InvoiceDetailView.h"
#include "invoices/views/InvoiceDocumentBodyView.h"
#include "invoices/views/InvoiceExportMenu.h"
#include "invoices/views/ReminderSheet.h"
#include "lists/views/InvoiceListView.h"
#include "model/Client.h"
#include "model/Invoice.h"
#include "model/InvoiceAttachmentList.h"
#include "model/InvoiceLineItem.h"
#include "model/RecurringInvoice.h"
#include "model/Reminder.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "numbering/authority/CounterAuthoritySettings.h"
#include "payments/InvoicePaymentLedger.h"
#include "quotes/views/DeliveryNoteSheet.h"
#include "quotes/views/DeliveryNotesCard.h"
#include "recurring/RecurringListModel.h"
#include "recurring/views/RecurringInvoiceDetailView.h"
#include "recurring/views/RecurringInvoiceListView.h"
#include "settings/views/PDFPreviewSheet.h"
#include "store/LocalizedStrings.h"
#include "ui/views/StyledLabel.h"

#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>
#include <QStackedWidget>
#include <QToolButton>

namespace {

// Looks through all widgets of the application, not only the top-level ones, because a sheet may
// be a child of the detail that opened it. A sheet that still exists but is hidden does not count,
// so an empty list means that none is on screen, not that none is left in memory.
QList<ReminderSheet*> shownReminderSheets()
{
    QList<ReminderSheet*> sheets;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* sheet = qobject_cast<ReminderSheet*>(widget); sheet && sheet->isVisible())
            sheets.append(sheet);
    }
    return sheets;
}

} // namespace

// Fixture with two ways to a detail. A test either creates the application and builds one
// InvoiceDetailView with the services it installed, or calls startApp and showSection and reaches
// the detail through a list, as a user would. The application has to exist before a detail asks
// for InvoiceDetailParts::services().
class InvoiceDetailPartsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        m_profile = addMainProfile(QStringLiteral("Muster GmbH"));
    }

    // The sidebar was built on a reference to the state, so it goes first, then the state, then
    // the application, and the base fixture last. The save-panel and mail overrides capture test
    // locals or the fixture by reference. Left in place, they would be called in a later test with
    // their captures gone.
    void TearDown() override
    {
        m_sidebar.reset();
        m_state.reset();
        m_app.reset();
        ExportService::overrideSavePanel({});
        ExportService::overrideMail({});
        ShellTest::TearDown();
    }

    // Inserts and saves an invoice with one line of 1 × 100 at 19 %. The totals 100, 19 and 119
    // are written by hand and not derived from the line, so a caller that changes the lines must
    // set them again. An empty number with status "draft" gives a draft. The due date is 14 days
    // after the invoice date, so a date 40 days back gives an invoice 26 days overdue.
    Invoice* addSentInvoice(const QString& number = QStringLiteral("RE-2026-001"), const QString& status = QStringLiteral("sent"),
        const Date& date = Date::now())
    {
        auto* invoice = view().insert<Invoice>();
        invoice->setStatusRaw(status);
        invoice->setInvoiceNumber(number);
        invoice->setInvoiceDate(date);
        invoice->setDueDate(date.addingDays(14));
        invoice->setClientNameSnapshot(QStringLiteral("Bäckerei Sonnenschein GmbH"));
        auto* line = view().insert<InvoiceLineItem>();
        line->setItemType(QStringLiteral("standard"));
        line->setName(QStringLiteral("Wartung"));
        line->setQuantity(1);
        line->setUnitPrice(100);
        line->setVatRate(0.19);
        line->setPosition(1);
        line->setInvoice(invoice);
        invoice->setNetTotal(100);
        invoice->setVatTotal(19);
        invoice->setGrossTotal(119);
        // EXPECT and not ASSERT, because the fatal macros return without a value and compile only
        // in functions returning void.
        EXPECT_TRUE(view().saveIfChanged().ok());
        return invoice;
    }

    // Null as long as the screen has no menu. Tests ask again after each step that may rebuild the
    // content instead of keeping the pointer.
    InvoiceExportMenu* menuOf(InvoiceDetailView& screen) { return screen.findChild<InvoiceExportMenu*>(); }

    // The detail as the running application shows it; mails go to `mailed`.
    std::unique_ptr<InvoiceDetailView> openDetail(Invoice& invoice)
    {
        // Set before the screen exists, so no mail of this detail can reach a real mail program.
        ExportService::overrideMail([this](const MailDraft& draft) { mailed = draft; });
        auto screen = std::make_unique<InvoiceDetailView>(view(), invoice, m_profile, *m_defaults, InvoiceDetailParts::services());
        screen->resize(1100, 900);
        screen->show();
        QApplication::processEvents();
        return screen;
    }

    // The last draft handed to the mail override, empty until a mail action has run.
    std::optional<MailDraft> mailed;

    // Keeps the application in the fixture, so it lives until TearDown and outlasts the sidebar.
    // Tests that create a local application instead declare it before the screen, so that the
    // screen is destroyed first.
    void startApp() { m_app = std::make_unique<TallwickApp>([this] { return services(); }); }

    // A window's sidebar showing the section.
    SidebarView& showSection(AppTab tab)
    {
        // The window is built on the first call and reused afterwards, so a second call changes
        // the section in the same sidebar.
        if (!m_state) {
            m_state = std::make_unique<AppState>();
            m_sidebar = std::make_unique<SidebarView>(services(), *m_state);
            m_sidebar->resize(1300, 900);
            m_sidebar->show();
        }
        m_state->select(tab);
        // Lets the work queued by the selection run before returning, since callers read screen()
        // at once.
        TestSupport::deliverQueued();
        return *m_sidebar;
    }
    InvoiceListView& invoiceList() { return *qobject_cast<InvoiceListView*>(showSection(AppTab::invoices).screen()); }

    CompanyProfile* m_profile = nullptr;
    // Declared so that the implicit destruction, which runs backwards, follows the same order as
    // TearDown: sidebar, state, application.
    std::unique_ptr<TallwickApp> m_app;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<SidebarView> m_sidebar;
};

TEST_F(InvoiceDetailPartsTest, TheAppsServicesFillTheBodyTheActionsColumnReceiptsAndDeliveryNoteRules)
{
    Invoice* invoice = addSentInvoice();
    {
        // Application and screen share this block and go at its end, the screen first. The second
        // screen below is therefore built with no application alive.
        auto app = std::make_unique<TallwickApp>([this] { return services(); });
        InvoiceDetailView screen(view(), *invoice, m_profile, *m_defaults, InvoiceDetailParts::services());
        screen.resize(1100, 900);
        screen.show();
        QApplication::processEvents();
        EXPECT_NE(screen.findChild<InvoiceDocumentBodyView*>(), nullptr);
        EXPECT_NE(screen.findChild<InvoiceActionsColumn*>(), nullptr);
        EXPECT_TRUE(screen.services().receipts.has_value());
        EXPECT_TRUE(bool(screen.services().deliveryNoteRules));
    }
    // A screen given no services shows none of the application's parts.
    InvoiceDetailView screen(view(), *invoice, m_profile, *m_defaults, {});
    screen.show();
    QApplication::processEvents();
    EXPECT_EQ(screen.findChild<InvoiceActionsColumn*>(), nullptr);
}

TEST_F(InvoiceDetailPartsTest, ANewDeliveryNoteFromTheMenuIsPreviewedWithItsMailAndThenListedOnItsCard)
{
    Invoice* invoice = addSentInvoice();
    auto app = std::make_unique<TallwickApp>([this] { return services(); });
    const auto screenOwner = openDetail(*invoice);
    InvoiceDetailView& screen = *screenOwner;
    EXPECT_EQ(screen.findChild<DeliveryNotesCard*>(), nullptr) << "no card before the first note";
    ASSERT_NE(menuOf(screen), nullptr);
    auto* entry = qobject_cast<QAbstractButton*>(menuOf(screen)->rowWidget(u"deliveryNote"_qs));
    ASSERT_NE(entry, nullptr);
    entry->click();
    auto* sheet = qobject_cast<DeliveryNoteSheet*>(screen.sheet());
    ASSERT_NE(sheet, nullptr) << "the menu opens the delivery-note sheet of the delivery-note service";
    sheet->startCreation();
    // Creating the note finishes later, in the event loop. The preview appearing is the sign that
    // it is done, so the archive is read only after this wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.findChild<PDFPreviewSheet*>() != nullptr; }));

    // Read back from the archive stored on the invoice and not from the sheet, which shows that
    // the note was really kept there.
    const std::optional<DocumentArchiveList> notes = DocumentArchiveList::deliveryNotes(*invoice);
    ASSERT_TRUE(notes && notes->entries.size() == 1);
    // A reference into `notes`, which has to stay alive and unchanged for the rest of the test.
    const DocumentArchiveList::Entry& created = notes->entries.first();
    PDFPreviewSheet* preview = screen.findChild<PDFPreviewSheet*>();
    EXPECT_EQ(preview->item().title, created.number);
    EXPECT_EQ(preview->item().fileName, created.number + u".pdf"_qs);
    EXPECT_FALSE(preview->item().printJobTitle.has_value());
    ASSERT_TRUE(preview->item().email);
    // The mail action calls the override before it returns, so the draft can be checked on the
    // next line without waiting.
    preview->item().email();
    ASSERT_TRUE(mailed.has_value());
    EXPECT_EQ(mailed->subject, LocalizedStrings::format(u"Lieferschein %@"_qs, { created.number }));
    // Closing the preview and running the events lets the screen redraw. The checks below look up
    // card and menu anew for that reason.
    preview->reject();
    QApplication::processEvents();

    // The screen now lists the note on its card, and the menu no longer offers the first note.
    EXPECT_NE(screen.findChild<DeliveryNotesCard*>(), nullptr);
    ASSERT_NE(menuOf(screen), nullptr);
    EXPECT_FALSE(menuOf(screen)->shownRowIds().contains(u"deliveryNote"_qs));
}

TEST_F(InvoiceDetailPartsTest, EarlierDeliveryNotesArePreviewedAndMailedInTheDocumentLanguage)
{
    Invoice* invoice = addSentInvoice();
    // The language comes from the snapshot on the invoice: with "en" the subject below reads
    // "Delivery note LS-2026-001", where the test above expects the text for "Lieferschein".
    invoice->setLanguageCodeSnapshot(u"en"_qs);
    DocumentArchiveList list;
    // The order of the calls matters. The entry appended last, LS-2026-002, is the current note,
    // which leaves LS-2026-001 as the only earlier one.
    list.append(DocumentArchiveList::Entry::make(u"LS-2026-001"_qs, Date::now(), QByteArray("%PDF-1.4 eins")), false);
    list.append(DocumentArchiveList::Entry::make(u"LS-2026-002"_qs, Date::now(), QByteArray("%PDF-1.4 zwei")), false);
    invoice->setDeliveryNotesArchiveData(list.encoded());
    // Saved before the detail is opened, so the card is there from the first display.
    ASSERT_TRUE(view().saveIfChanged().ok());
    auto app = std::make_unique<TallwickApp>([this] { return services(); });
    const auto screenOwner = openDetail(*invoice);
    InvoiceDetailView& screen = *screenOwner;
    // Content and card bodies replaced while the screen settled go first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    auto* card = screen.findChild<DeliveryNotesCard*>();
    ASSERT_NE(card, nullptr);
    // The buttons of the earlier notes are collected only after this click has unfolded them.
    card->findChild<QToolButton*>(u"earlierNotesToggle"_qs)->click();
    const QList<QPushButton*> earlier = card->findChildren<QPushButton*>(u"earlierNote"_qs);
    // Two notes in the archive give one button here, because the current note is not repeated
    // among the earlier ones.
    ASSERT_EQ(earlier.size(), 1);
    // The picture and the layout check both need the final geometry with the list unfolded.
    LayoutCheck::settle(&screen);
    EXPECT_TRUE(screen.grab().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(u"invoice-detail-delivery-notes.png"_qs)));
    EXPECT_THAT(LayoutCheck::problems(&screen), testing::IsEmpty());
    earlier.first()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.findChild<PDFPreviewSheet*>() != nullptr; }));
    // A copy, so data, title and mail action stay usable whatever happens to the sheet.
    const PDFPreviewItem item = screen.findChild<PDFPreviewSheet*>()->item();
    // The two archived notes differ in their bytes, so "eins" proves that the first note was
    // opened and not the current one.
    EXPECT_EQ(item.data, QByteArray("%PDF-1.4 eins"));
    EXPECT_EQ(item.title, u"LS-2026-001"_qs);
    ASSERT_TRUE(item.email);
    item.email();
    ASSERT_TRUE(mailed.has_value());
    EXPECT_EQ(mailed->subject, u"Delivery note LS-2026-001"_qs);
    EXPECT_TRUE(mailed->recipients.isEmpty()) << "an invoice without client has no recipients";
    ASSERT_EQ(mailed->attachments.size(), 1);
    EXPECT_EQ(mailed->attachments.first().fileName, u"LS-2026-001.pdf"_qs);
    EXPECT_EQ(mailed->attachments.first().data, QByteArray("%PDF-1.4 eins"));
    // An invoice with notes offers further ones on its card, not in the menu.
    EXPECT_FALSE(menuOf(screen)->shownRowIds().contains(u"deliveryNote"_qs));
}

TEST_F(InvoiceDetailPartsTest, ADraftShowsTheDeliveryNoteHintInsteadOfTheEntry)
{
    Invoice* invoice = addSentInvoice();
    // The invoice keeps its number and its line. Only the status differs from the tests above, so
    // the hint in place of the entry is due to the status alone.
    invoice->setStatusRaw(u"draft"_qs);
    ASSERT_TRUE(view().saveIfChanged().ok());
    auto app = std::make_unique<TallwickApp>([this] { return services(); });
    const auto screenOwner = openDetail(*invoice);
    InvoiceDetailView& screen = *screenOwner;
    ASSERT_NE(menuOf(screen), nullptr);
    const QStringList ids = menuOf(screen)->shownRowIds();
    EXPECT_FALSE(ids.contains(u"deliveryNote"_qs));
    ASSERT_TRUE(ids.contains(u"deliveryNoteHint"_qs));
    // Comparing with the text of the invoice key makes sure the hint shown is the one for
    // invoices.
    EXPECT_EQ(menuOf(screen)->state().deliveryNoteHint, LocalizedStrings::text(u"deliveryNote.hint.invoice"_qs));
}

TEST_F(InvoiceDetailPartsTest, AnExportKeepsTheFurtherFormatsOpenAndTheScreenWhereItWas)
{
    Invoice* invoice = addSentInvoice();
    QStringList saved;
    // Returning no path acts like a user who cancels the panel, so nothing is written to disk. The
    // recorded file name is the proof that the export got as far as the panel.
    ExportService::overrideSavePanel([&](const ExportFile& file, QWidget*) -> std::optional<QString> {
        saved.append(file.fileName);
        return std::nullopt;
    });
    auto app = std::make_unique<TallwickApp>([this] { return services(); });
    const auto screenOwner = openDetail(*invoice);
    InvoiceDetailView& screen = *screenOwner;
    // openDetail gives the window a height of 900. At 500 the content no longer fits, and the test
    // needs something to scroll.
    screen.resize(1100, 500);
    TestSupport::waitUntil([&] { return menuOf(screen) != nullptr; });
    ASSERT_NE(menuOf(screen), nullptr);
    // The row "more" folds the further formats open and shut, and "plainPDF" stands for them in
    // the checks below.
    qobject_cast<QAbstractButton*>(menuOf(screen)->rowWidget(u"more"_qs))->click();
    ASSERT_TRUE(menuOf(screen)->shownRowIds().contains(u"plainPDF"_qs));
    auto* scroll = screen.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    TestSupport::deliverQueued();
    // Halfway down, for example 300 of 600, so both a jump to the top and a jump to the end would
    // change the value.
    const int scrolled = scroll->verticalScrollBar()->maximum() / 2;
    // With a range of 0 the comparison after the export would hold without proving anything.
    ASSERT_GT(scrolled, 0) << "the content is taller than the window";
    scroll->verticalScrollBar()->setValue(scrolled);

    InvoiceExportMenu* before = menuOf(screen);
    // The export may replace the menu, so `before` is not used past this click and each later
    // check asks for the current one.
    qobject_cast<QAbstractButton*>(before->rowWidget(u"plainPDF"_qs))->click();
    TestSupport::waitUntil([&] { return saved.size() == 1; });
    ASSERT_EQ(saved.size(), 1);
    ASSERT_NE(menuOf(screen), nullptr);
    EXPECT_TRUE(menuOf(screen)->shownRowIds().contains(u"plainPDF"_qs)) << "the further formats stay open";
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);
    // Closed by the user, they stay closed across the next export too.
    qobject_cast<QAbstractButton*>(menuOf(screen)->rowWidget(u"more"_qs))->click();
    // A different export from the first, so the folded state is seen to survive a click on "save"
    // as well.
    qobject_cast<QAbstractButton*>(menuOf(screen)->rowWidget(u"save"_qs))->click();
    TestSupport::deliverQueued();
    EXPECT_FALSE(menuOf(screen)->shownRowIds().contains(u"plainPDF"_qs));
}

TEST_F(InvoiceDetailPartsTest, TheListsReminderOpensTheSheetOnceForARemindableInvoiceAndExportsItsLetterLater)
{
    Invoice* draft = addSentInvoice(QString(), QStringLiteral("draft"));
    // Issued 40 days ago with 14 days to pay, so it has been due for 26 days and can be reminded
    // of.
    Invoice* overdue = addSentInvoice(QStringLiteral("RE-2026-002"), QStringLiteral("sent"), Date::now().addingDays(-40));
    QStringList saved;
    QElapsedTimer sinceCreate;
    // The value -1 stands for "panel not reached". A 0 in sheetsShownAtSave can then come only
    // from a real call that found no visible sheet.
    qint64 savedAfterMs = -1;
    int sheetsShownAtSave = -1;
    ExportService::overrideSavePanel([&](const ExportFile& file, QWidget*) -> std::optional<QString> {
        saved.append(file.fileName);
        // The timer is invalid until start() is called, so an export before the sheet is closed
        // would leave -1 and fail the lower limit at the end.
        savedAfterMs = sinceCreate.isValid() ? sinceCreate.elapsed() : -1;
        sheetsShownAtSave = int(shownReminderSheets().size());
        return std::nullopt;
    });
    startApp();
    InvoiceListView& list = invoiceList();

    list.openInvoice(draft->id(), DocumentMenuAction::reminder);
    ASSERT_NE(qobject_cast<InvoiceDetailView*>(list.pushedPage()), nullptr);
    // Past the 0.45 s the detail waits before its initial action.
    TestSupport::waitPastTimersOf(450);
    // Waiting past the timer and then delivering what it queued makes the empty result meaningful.
    // Checked earlier, it would hold for a remindable invoice too.
    TestSupport::deliverQueued();
    EXPECT_TRUE(shownReminderSheets().isEmpty()) << "a draft is not remindable";

    list.openInvoice(overdue->id(), DocumentMenuAction::reminder);
    // Opening another invoice pushes a new page, so the detail is fetched again and the draft's is
    // not reused.
    auto* detail = qobject_cast<InvoiceDetailView*>(list.pushedPage());
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !shownReminderSheets().isEmpty(); }, 15000));
    // The sheet is already open here. The second wait gives a repeated initial action time to open
    // another one before the count is checked.
    TestSupport::waitPastTimersOf(450);
    TestSupport::deliverQueued();
    ASSERT_EQ(shownReminderSheets().size(), 1) << "once";
    ReminderSheet* sheet = shownReminderSheets().first();
    EXPECT_EQ(detail->sheet(), sheet) << "the screen's own sheet, bound to it";

    // Started directly before the sheet closes, so the measured time covers the whole closing.
    sinceCreate.start();
    sheet->createAndClose();
    // The reminder exists as soon as createAndClose returns; only the export of its letter comes
    // later. Its number is therefore known before the file name arrives.
    ASSERT_EQ(overdue->sortedReminders().size(), 1);
    const QString expected = overdue->sortedReminders().first()->reminderNumber() + QStringLiteral(".pdf");
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !saved.isEmpty(); }, 15000));
    EXPECT_EQ(saved, QStringList { expected });
    // Not while the sheet goes: the letter's export starts once the sheet is hidden and its
    // closing has had 300 ms to play. A coarse timer fires at most 5 % early and never
    // before that, so this holds however busy the machine is.
    EXPECT_EQ(sheetsShownAtSave, 0);
    // 300 ms less 5 % is 285 ms, the earliest moment a coarse timer may fire.
    EXPECT_GE(savedAfterMs, 285);
    EXPECT_TRUE(shownReminderSheets().isEmpty());
}

TEST_F(InvoiceDetailPartsTest, TheColumnsReminderSheetOutlivesARedrawOfTheScreenAndStillExportsItsLetter)
{
    Invoice* overdue = addSentInvoice(QStringLiteral("RE-2026-003"), QStringLiteral("sent"), Date::now().addingDays(-40));
    QStringList saved;
    ExportService::overrideSavePanel([&](const ExportFile& file, QWidget*) -> std::optional<QString> {
        saved.append(file.fileName);
        return std::nullopt;
    });
    startApp();
    InvoiceDetailView screen(view(), *overdue, m_profile, *m_defaults, InvoiceDetailParts::services());
    screen.resize(1280, 1500);
    screen.show();
    // The section is built after the screen is shown, so the test waits for it before clicking its
    // entry.
    TestSupport::waitUntil([&] { return screen.findChild<InvoiceActionsRemindersSection*>() != nullptr; });
    auto* reminders = screen.findChild<InvoiceActionsRemindersSection*>();
    ASSERT_NE(reminders, nullptr);
    reminders->createEntry()->click();
    auto* sheet = qobject_cast<ReminderSheet*>(screen.sheet());
    ASSERT_NE(sheet, nullptr) << "the screen's own sheet";

    // A payment arrives while the sheet is open: the column is built anew.
    QPointer<InvoiceActionsRemindersSection> oldSection(reminders);
    // Only 10 of the 119 are paid, so an amount stays open and the reminder still makes sense.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*overdue, 10, false, Date::now(), std::nullopt, {}));
    ASSERT_TRUE(view().saveIfChanged().ok());
    // The QPointer turns null when the section is destroyed, which proves that the column was
    // really replaced. `reminders` dangles from here on, while `sheet` belongs to the screen and
    // stays valid.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return oldSection.isNull(); }));

    // The section whose entry opened the sheet is gone by now, so the export must not depend on
    // it.
    sheet->createAndClose();
    ASSERT_EQ(overdue->sortedReminders().size(), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !saved.isEmpty(); }, 15000));
    EXPECT_EQ(saved, QStringList { overdue->sortedReminders().first()->reminderNumber() + QStringLiteral(".pdf") });
}

TEST_F(InvoiceDetailPartsTest, TheListAndItsDetailsClaimNumbersFromTheCounterStoreAttachedNow)
{
    // One invoice for each way of cancelling, so each count belongs to a single attempt.
    Invoice* local = addSentInvoice(QStringLiteral("RE-2026-010"));
    Invoice* shared = addSentInvoice(QStringLiteral("RE-2026-011"));
    Invoice* fromDetail = addSentInvoice(QStringLiteral("RE-2026-012"));
    const auto cancellationsOf = [this](const Invoice* original) {
        int count = 0;
        // Fetched anew on each call, so documents created since the last one are included. A
        // failed fetch counts as no cancellations. Both the original's id and the document type
        // must match, so another document that refers to the same original is left out.
        for (const Invoice* invoice : view().fetch<Invoice>(Invoice::fetchRequest()).valueOr({})) {
            if (invoice->originalInvoiceID() == original->id() && invoice->documentType() == DocumentType::cancellation)
                ++count;
        }
        return count;
    };
    startApp();
    // The starting point: with no counter store attached, the first cancellation takes its number
    // locally and needs no confirmation.
    ASSERT_FALSE(AttachedNumberAuthority::currentNumberAuthority());
    InvoiceListView& list = invoiceList();
    list.issueCancellation(*local, false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return cancellationsOf(local) == 1; }, 3000)) << "detached: numbered here";
    EXPECT_FALSE(list.openAlert() && list.openAlert()->objectName() == QStringLiteral("uncertaintyDialog"));

    // Attached while the list shows; its password cannot be read, so no number can be confirmed.
    ForgottenPasswords secrets;
    CounterAuthoritySettings settings(*m_defaults, secrets);
    CounterDatabase database;
    database.host = QStringLiteral("127.0.0.1");
    database.port = 1;
    database.database = QStringLiteral("quorvel");
    database.user = QStringLiteral("buero");
    settings.keep(database, QStringLiteral("geheim"), [](std::optional<QString>) { });
    bool reloaded = false;
    // Reloading ends with a callback, which sets the flag. `reloaded` is captured by reference and
    // outlives the call because the test waits for it here.
    AttachedNumberAuthority::shared()->reload([&] { reloaded = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return reloaded; }, 5000));
    // The store counts as attached although its password cannot be read: attached means
    // configured, not reachable.
    ASSERT_TRUE(AttachedNumberAuthority::currentNumberAuthority());

    // The same list object as before the store was attached. It shows the uncertainty dialog only
    // if it asks for the authority at each claim and does not keep the one it started with.
    list.issueCancellation(*shared, false);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return list.openAlert() && list.openAlert()->objectName() == QStringLiteral("uncertaintyDialog"); }, 3000));
    // Checked after the dialog has appeared, when the attempt has reached its result. Before that,
    // 0 would say nothing.
    EXPECT_EQ(cancellationsOf(shared), 0) << "no number taken silently";

    list.openAlert()->close();
    list.openInvoice(fromDetail->id());
    auto* detail = qobject_cast<InvoiceDetailView*>(list.pushedPage());
    ASSERT_NE(detail, nullptr);
    // This only asks the question. The cancellation starts with the click on "confirm", and the
    // detail's alert then changes from that question to the uncertainty message.
    detail->requestCancellation();
    ASSERT_TRUE(detail->alert());
    ASSERT_NE(detail->alert()->findChild<QAbstractButton*>(QStringLiteral("confirm")), nullptr);
    detail->alert()->findChild<QAbstractButton*>(QStringLiteral("confirm"))->click();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return detail->alert() && detail->alert()->objectName() == QStringLiteral("cancellationUncertainty"); }, 3000));
    EXPECT_EQ(cancellationsOf(fromDetail), 0);
}

TEST_F(InvoiceDetailPartsTest, AGeneratedInvoiceOpensOverTheRecurringScreenAndGoesBackToIt)
{
    auto* client = view().insert<Client>();
    client->setIsCompany(true);
    client->setCompanyName(QStringLiteral("Bäckerei Sommer"));
    auto* recurring = view().insert<RecurringInvoice>();
    recurring->setName(QStringLiteral("Wartungsvertrag"));
    recurring->setClient(client);
    recurring->setIntervalRaw(QStringLiteral("monthly"));
    // Start and next generation lie 60 days ahead, so nothing falls due while the application runs
    // and the invoice linked below stays the only generated one.
    recurring->setStartDate(Date::now().addingDays(60));
    recurring->setNextGenerationDate(Date::now().addingDays(60));
    ASSERT_TRUE(view().saveIfChanged().ok());
    Invoice* generated = addSentInvoice(QStringLiteral("RE-2026-020"));
    // This link is what makes an ordinary invoice count as generated by the template and appear in
    // its detail.
    generated->setRecurringInvoice(recurring);
    ASSERT_TRUE(view().saveIfChanged().ok());
    startApp();

    // The section's screen is a stack: the template list is one page, and an opened invoice is put
    // over it as another.
    auto* pages = qobject_cast<QStackedWidget*>(showSection(AppTab::recurring).screen());
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->objectName(), AppTab(AppTab::recurring).rawValue());
    auto* templates = pages->findChild<RecurringInvoiceListView*>();
    ASSERT_NE(templates, nullptr);
    ASSERT_EQ(templates->model().rowCount(), 1);
    templates->openDetail(0);
    RecurringInvoiceDetailView* templateDetail = templates->detail();
    ASSERT_NE(templateDetail, nullptr);
    TestSupport::deliverQueued();

    // The row of the generated invoice in the template's detail.
    const auto invoiceRow = [&]() -> QAbstractButton* {
        // Searched again at each call, so no button is kept across the navigation. A row is
        // recognised by a label inside it that shows the invoice number; the result is null when
        // there is none.
        for (QAbstractButton* button : templateDetail->findChildren<QAbstractButton*>()) {
            for (StyledLabel* label : button->findChildren<StyledLabel*>()) {
                if (label->text() == QStringLiteral("RE-2026-020"))
                    return button;
            }
        }
        return nullptr;
    };
    ASSERT_NE(invoiceRow(), nullptr);
    invoiceRow()->click();
    // Searched within the current page only, so a detail found here is really the page on top.
    auto* detail = pages->currentWidget()->findChild<InvoiceDetailView*>();
    ASSERT_NE(detail, nullptr) << "pushed over the recurring screen";
    // Compares addresses: the detail works on the very object of this view and not on a second
    // copy.
    EXPECT_EQ(&detail->invoice(), generated);
    EXPECT_TRUE(detail->isVisible());
    EXPECT_FALSE(templates->isVisible());

    pages->currentWidget()->findChild<QAbstractButton*>(QStringLiteral("back"))->click();
    EXPECT_EQ(pages->currentWidget(), templates);
    // The same pointer as before, so the template's detail stayed alive beneath the invoice and
    // was not built again.
    EXPECT_EQ(templates->detail(), templateDetail) << "back to the template it came from";
    EXPECT_TRUE(templateDetail->isVisible());

    // Closed by the detail itself: the invoice was deleted in another window.
    ASSERT_NE(invoiceRow(), nullptr);
    invoiceRow()->click();
    // Makes sure the invoice is on top again. Otherwise the wait at the end would be fulfilled at
    // once.
    ASSERT_NE(pages->currentWidget(), templates);
    ASSERT_NE(pages->currentWidget()->findChild<InvoiceDetailView*>(), nullptr);
    // `generated` must not be used after this. Nobody clicks "back" this time; the detail has to
    // notice the saved deletion and leave the stack itself, which happens in the event loop and is
    // therefore waited for.
    view().deleteObject(generated);
    ASSERT_TRUE(view().saveIfChanged().ok());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return pages->currentWidget() == templates; }));
}

TEST_F(InvoiceDetailPartsTest, RendersTheFilledDetailOfADraftAnOverdueAPaidACancelledAndATrashedInvoice)
{
    // Filled in and saved before the first screen opens, so each picture shows the sender's
    // address, tax number and bank details.
    m_profile->setStreet(QStringLiteral("Hauptstraße 1"));
    m_profile->setPostalCode(QStringLiteral("10115"));
    m_profile->setCity(QStringLiteral("Berlin"));
    m_profile->setCountry(QStringLiteral("DE"));
    m_profile->setTaxNumber(QStringLiteral("12/345/67890"));
    m_profile->setIban(QStringLiteral("DE89370400440532013000"));
    ASSERT_TRUE(view().saveIfChanged().ok());
    // A plumber's invoice: work, material and a text line.
    const auto fill = [this](Invoice* invoice) {
        invoice->setClientAddressSnapshot(QStringLiteral("Marktplatz 3\n10115 Berlin"));
        invoice->setClientVATIDSnapshot(QStringLiteral("DE123456789"));
        invoice->setHeaderNote(QStringLiteral("Vielen Dank für Ihren Auftrag. Wir berechnen die Arbeiten vom 3. und 4. März."));
        const struct
        {
            const char* type;
            const char* name;
            double quantity;
            const char* unit;
            double price;
        } lines[] = { { "standard", "Austausch Heizkörperventile", 6, "Std.", 68 },
            { "standard", "Thermostatkopf Danfoss RA 2000", 4, "Stück", 24.9 },
            { "text", "Altteile wurden fachgerecht entsorgt.", 0, "", 0 } };
        // Removes the single line that addSentInvoice created, so only the three lines above count
        // towards the totals.
        for (InvoiceLineItem* line : invoice->sortedLineItems())
            view().deleteObject(line);
        int position = 1;
        for (const auto& spec : lines) {
            auto* line = view().insert<InvoiceLineItem>();
            line->setItemType(QString::fromUtf8(spec.type));
            line->setName(QString::fromUtf8(spec.name));
            line->setQuantity(spec.quantity);
            line->setUnit(QString::fromUtf8(spec.unit));
            line->setUnitPrice(spec.price);
            line->setVatRate(0.19);
            // Counts from 1 in the order of the table, so work, material and text line keep their
            // sequence.
            line->setPosition(position++);
            line->setInvoice(invoice);
        }
        // Calculated only once the new lines hang on the invoice, because the amounts come from
        // them. 6 × 68 is 408 and 4 × 24.90 is 99.60, and the text line adds nothing: 507.60 net,
        // about 96.44 VAT and 604.04 gross. They replace the 100, 19 and 119 set at creation.
        const EInvoiceAmounts amounts = EInvoiceAmounts::forInvoice(*invoice);
        invoice->setNetTotal(amounts.taxBasisTotal());
        invoice->setVatTotal(amounts.taxTotal());
        invoice->setGrossTotal(amounts.grandTotal());
        EXPECT_TRUE(view().saveIfChanged().ok());
    };
    startApp();
    // Saves the picture beside the test program under a name for each state, so the five do not
    // overwrite each other. The layout check looks at the same settled screen, and the name in its
    // message tells which state failed.
    const auto render = [](InvoiceDetailView& screen, const QString& name) {
        LayoutCheck::settle(&screen);
        EXPECT_TRUE(screen.grab().save(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("app-invoice-detail-%1.png").arg(name))));
        EXPECT_THAT(LayoutCheck::problems(&screen), testing::IsEmpty()) << qPrintable(name);
    };
    const auto open = [this](Invoice* invoice) {
        auto screen = std::make_unique<InvoiceDetailView>(view(), *invoice, m_profile, *m_defaults, InvoiceDetailParts::services());
        screen->resize(1280, 1500);
        screen->show();
        return screen;
    };

    Invoice* draft = addSentInvoice(QString(), QStringLiteral("draft"));
    fill(draft);
    InvoiceAttachmentList attachments;
    for (const char* name : { "Stundenzettel März", "Fotos Heizungsraum" }) {
        InvoiceAttachment item;
        item.id = QUuid::createUuid();
        item.name = QString::fromUtf8(name);
        item.fileName = item.name + QStringLiteral(".pdf");
        item.mimeCode = QStringLiteral("application/pdf");
        // 64 characters, the length of a SHA-256 digest written in hexadecimal.
        item.sha256 = QString(64, QLatin1Char('a'));
        item.byteSize = 245'760;
        item.addedAt = Date::now();
        attachments.items.append(item);
    }
    // The list is stored on the invoice in encoded form and saved before the screen opens, which
    // then builds its card from it.
    draft->setAttachmentsData(attachments.toPropertyList());
    ASSERT_TRUE(view().saveIfChanged().ok());
    {
        auto screen = open(draft);
        ASSERT_NE(screen->attachmentsCard(), nullptr);
        EXPECT_EQ(screen->attachmentsCard()->rowCount(), 2);
        render(*screen, QStringLiteral("draft"));
    }

    Invoice* overdue = addSentInvoice(QStringLiteral("RE-2026-031"), QStringLiteral("sent"), Date::now().addingDays(-40));
    fill(overdue);
    // 200 of 604.04 leaves 404.04 open, so the picture shows an invoice that is partly paid and
    // overdue at the same time.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*overdue, 200, false, Date::now().addingDays(-10), std::nullopt, {}));
    ASSERT_TRUE(view().saveIfChanged().ok());
    // The temporary screen returned by `open` lives until the end of this statement, long enough
    // for the picture, and is destroyed before the next invoice is created.
    render(*open(overdue), QStringLiteral("overdue"));

    Invoice* paid = addSentInvoice(QStringLiteral("RE-2026-032"));
    fill(paid);
    // Here the flag is true and the amount 0, unlike the partial payments of 10 and 200. The
    // status is applied after the payment is in the ledger and before saving, so both are stored
    // together.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(*paid, 0, true, Date::now(), std::nullopt, {}));
    InvoicePaymentLedger::applyStatus(*paid);
    ASSERT_TRUE(view().saveIfChanged().ok());
    render(*open(paid), QStringLiteral("paid"));

    Invoice* cancelled = addSentInvoice(QStringLiteral("RE-2026-033"));
    fill(cancelled);
    {
        // The screen is open before the cancellation and stays open, so the picture shows the
        // redrawn detail and not a freshly opened one.
        auto screen = open(cancelled);
        screen->requestCancellation();
        ASSERT_TRUE(screen->alert());
        screen->alert()->findChild<QAbstractButton*>(QStringLiteral("confirm"))->click();
        // The cancellation document is created after the click returns. The original's link to it
        // is the sign that it exists, and a picture taken earlier could still show the uncancelled
        // state.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return cancelled->cancelledByInvoiceID().has_value(); }, 5000));
        render(*screen, QStringLiteral("cancelled"));
    }

    Invoice* trashed = addSentInvoice(QString(), QStringLiteral("draft"));
    fill(trashed);
    // Only the trash date is set and the status stays "draft", so any difference from the first
    // picture beyond the attachments comes from the trash.
    trashed->setTrashedAt(Date::now());
    ASSERT_TRUE(view().saveIfChanged().ok());
    render(*open(trashed), QStringLiteral("trashed"));
}
