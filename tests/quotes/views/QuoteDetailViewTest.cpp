// The quote detail screen, offscreen: header states, the action area per state, issuing first with
// the number-uncertainty dialog against an offline counter store, a quote in the trash, a number
// claimed for a quote accepted from its draft, conversions that open the new invoice; PNGs.
#include "LayoutCheck.h"
#include "../FollowUpTestSupport.h"

#include "quotes/views/QuoteDetailView.h"
#include "UnsavedChangesQuestion.h"

#include "export/views/ExportService.h"

#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"

#include "einvoice/archive/DocumentArchiveList.h"
#include "export/MailComposer.h"
#include "invoices/editor_views/InvoiceDetailEntryRow.h"
#include "numbering/issuing/DocumentIssuer.h"
#include "numbering/issuing/IssuingInProgress.h"
#include "quotes/views/DepositInvoiceSheet.h"
#include "quotes/views/QuoteDetailContentCards.h"
#include "quotes/views/QuotePartialInvoiceSheet.h"
#include "receipts/CounterStoreMonitor.h"
#include "ui/IssuingStateSource.h"
#include "ui/views/IssuingProgressOverlay.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Takes two pictures of a screen: one from the layout check at window sizes, and one at the full
// height of the page. The two names differ, so the second does not overwrite the first.
void saveDetailPNG(QWidget* widget, const char* name)
{
    widget->resize(1100, 900);
    widget->show();
    QString checked = QString::fromLatin1(name);
    // The suffix goes in front of a four-character extension: "quote-detail-draft.png" has 22
    // characters, so it is inserted at 18 and gives "quote-detail-draft-checked.png". Names passed
    // in must therefore end in something like ".png".
    checked.insert(checked.size() - 4, QStringLiteral("-checked"));
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(widget, QStringLiteral(TALLWICK_PNG_DIR), checked), testing::IsEmpty());
    // Tall enough for the whole page, so the picture shows every card.
    if (auto* scroll = widget->findChild<QScrollArea*>(QStringLiteral("quoteDetailScroll")); scroll && scroll->widget()) {
        QWidget* page = scroll->widget();
        // heightForWidth is not positive when the page's height does not depend on its width; the
        // size hint is used then. The result is at least 900, plus 8 to spare: a page of 1400
        // gives 1408, one of 600 gives 908.
        widget->resize(1100, std::max(900, page->heightForWidth(1100) > 0 ? page->heightForWidth(1100) : page->sizeHint().height()) + 8);
        LayoutCheck::settle(widget);
        // The whole page fits: no scroll bar into empty room below it.
        EXPECT_THAT(LayoutCheck::problems(widget), testing::IsEmpty()) << name;
        EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << name;
    }
    const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + QString::fromLatin1(name);
    EXPECT_TRUE(widget->grab().save(path)) << qPrintable(path);
}

// Finds a button by its visible German title and returns null when none matches. Callers click the
// result directly, so a changed button text has to be changed in these tests too.
QAbstractButton* detailButtonTitled(QMessageBox* box, const QString& title)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

using E = QuoteDetailActions::Element;

// A missing title label yields an empty string, so the comparison in the test fails with a
// readable message instead of reading through a null pointer.
QString detailTitle(const QuoteDetailView& screen)
{
    const auto* title = screen.findChild<QLabel*>(QStringLiteral("detailTitle"));
    return title ? title->text() : QString();
}

} // namespace

// The number authority, the invoice screen and the editor are static hooks of the detail view, so
// they apply to every screen a test builds. They are installed before each test and taken out
// after it.
class QuoteDetailViewTest : public GermanFollowUpTest
{
protected:
    void SetUp() override
    {
        GermanFollowUpTest::SetUp();
        m_remote = std::make_shared<MemoryCounterStore>();
        // The authority works on the same in-memory store that m_remote points to. A test can
        // therefore take the store offline or fill it at any moment, also while a screen is
        // already open.
        QuoteDetailView::setNumberAuthority(std::make_shared<CasNumberAuthority>(m_remote, 2));
        // A plain label takes the place of the invoice screen. The hook notes which invoice was
        // opened and keeps the close callback, so a test can later end the invoice screen from the
        // invoice's side.
        QuoteDetailView::setInvoiceScreen([this](ObjectContext&, Invoice& invoice, CompanyProfile*, std::function<void()> close) {
            m_opened.append(invoice.id());
            m_closeInvoice = std::move(close);
            auto* screen = new QLabel(invoice.displayNumber());
            screen->setObjectName(QStringLiteral("invoiceScreen"));
            return screen;
        });
        // As in the application, an editor is at hand, so the screens show "Bearbeiten" where it applies.
        QuoteDetailView::setEditorFactory([](Quote&, std::function<void(const QUuid&)>) -> QWidget* { return new QWidget; });
    }
    void TearDown() override
    {
        // The invoice hook captures this fixture and the hooks are static, so they must be emptied
        // before the fixture goes; a later screen would otherwise call into a destroyed object.
        // The mail override is withdrawn here as well, so that it does not reach the next test
        // even when an assertion ended this one early.
        QuoteDetailView::setNumberAuthority(nullptr);
        QuoteDetailView::setInvoiceScreen({});
        QuoteDetailView::setEditorFactory({});
        MailComposer::overrideCanComposeMail(std::nullopt);
        GermanFollowUpTest::TearDown();
    }
    // Builds two ordered lines, 2 × 450 and 8 × 65, so 900 + 520 = 1420 net, and a third one of
    // 120 marked as not ordered. A draft gets no number, any other status gets AN-2024-007; a test
    // that needs a second numbered quote or a missing number sets that itself.
    Quote* twoLines(const QString& status)
    {
        Quote* q = quote({ { 2, 450, 0.19, QStringLiteral("standard"), QStringLiteral("Einbauschrank Eiche") },
                             { 8, 65, 0.19, QStringLiteral("standard"), QStringLiteral("Montage (Stunden)") },
                             { 1, 120, 0.19, QStringLiteral("standard"), QStringLiteral("Altmöbel entsorgen"), true } },
            status, status == QLatin1String("draft") ? QString() : QStringLiteral("AN-2024-007"));
        // A date far ahead keeps the quote from counting as expired, whatever day the tests run
        // on.
        q->setValidUntilDate(noon(2099, 1, 31));
        return q;
    }

    std::shared_ptr<MemoryCounterStore> m_remote;
    // Ids in the order in which the invoice screens were opened; the size doubles as the count of
    // openings.
    QList<QUuid> m_opened;
    // Filled when an invoice screen is built, so it is empty until a test has opened an invoice.
    std::function<void()> m_closeInvoice;
};

TEST_F(QuoteDetailViewTest, DraftShowsItsStateContentAndOffer)
{
    Quote* q = twoLines(QStringLiteral("draft"));
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    EXPECT_EQ(screen.headerStatusText(), QStringLiteral("Entwurf"));
    EXPECT_FALSE(screen.showsExpiredBadge());
    EXPECT_TRUE(screen.tile(E::convert));
    EXPECT_TRUE(screen.tile(E::markSent));
    EXPECT_FALSE(screen.tile(E::finalInvoice));
    // Without a number, the file name and the title both fall back to the word for a draft rather
    // than to an empty name.
    EXPECT_EQ(screen.pdfFileName(), QStringLiteral("Entwurf.pdf"));
    EXPECT_EQ(detailTitle(screen), QStringLiteral("Entwurf"));
    EXPECT_TRUE(screen.editButton());
    saveDetailPNG(&screen, "quote-detail-draft.png");
    screen.resize(1700, 900);
    // The new width reaches the layout through events, so they are handled before the picture is
    // taken.
    QApplication::processEvents();
    screen.grab().save(QStringLiteral(TALLWICK_PNG_DIR "/quote-detail-wide.png"));
}

TEST_F(QuoteDetailViewTest, ExpiredAndConvertedQuotesRender)
{
    Quote* expired = twoLines(QStringLiteral("sent"));
    // Being past the date is worked out for display and not written back: the badge shows while
    // the header and the stored status both stay at "sent".
    expired->setValidUntilDate(noon(2020, 1, 31));
    ASSERT_SAVED(view());
    QuoteDetailView expiredScreen(view(), *expired, m_company);
    EXPECT_EQ(expiredScreen.headerStatusText(), QStringLiteral("Versendet"));
    EXPECT_TRUE(expiredScreen.showsExpiredBadge());
    EXPECT_EQ(expired->statusRaw(), QStringLiteral("sent"));
    EXPECT_EQ(detailTitle(expiredScreen), QStringLiteral("AN-2024-007"));
    saveDetailPNG(&expiredScreen, "quote-detail-expired.png");

    Quote* accepted = twoLines(QStringLiteral("accepted"));
    // twoLines gives any quote that is not a draft the same number, so the second and third quote
    // here get their own.
    accepted->setQuoteNumber(QStringLiteral("AN-2024-008"));
    QStringList depositNumbers;
    // One deposit is paid and one merely sent, so the card shows two status words of different
    // width. The payment covers the whole gross amount, 300 net plus 19 % being 357.
    for (const auto& [net, status] : { std::pair { 300.0, QStringLiteral("paid") }, std::pair { 200.0, QStringLiteral("sent") } }) {
        Invoice* deposit = invoice(net, 0.19, status, QStringLiteral("deposit"));
        depositNumbers.append(deposit->invoiceNumber());
        deposit->setSourceQuoteID(accepted->id());
        if (status == QLatin1String("paid"))
            payment(deposit, deposit->grossTotal(), noon(2024, 3, 5));
    }
    ASSERT_SAVED(view());
    QuoteDetailView acceptedScreen(view(), *accepted, m_company);
    EXPECT_TRUE(acceptedScreen.tile(E::finalInvoice));
    EXPECT_FALSE(acceptedScreen.tile(E::convert)) << "with active deposits only the final invoice is offered";
    // Two deposits sharing a number would shrink the list to one entry here.
    depositNumbers.removeDuplicates();
    EXPECT_EQ(depositNumbers.size(), 2) << "each deposit invoice carries its own number";
    saveDetailPNG(&acceptedScreen, "quote-detail-accepted-deposits.png");
    // The deposits' amounts stand in one column, although "Bezahlt" and "Versendet" after them differ in
    // width.
    QWidget* deposits = acceptedScreen.findChild<QWidget*>(QStringLiteral("depositsCard"));
    ASSERT_TRUE(deposits);
    QList<int> amountRights;
    // The amounts are recognised by their euro sign. Their right edges are mapped into the card's
    // coordinates, because positions inside two different rows could not be compared directly.
    for (QWidget* row : deposits->findChildren<QWidget*>(QStringLiteral("invoiceRow")))
        for (QLabel* label : row->findChildren<QLabel*>())
            if (label->text().endsWith(QStringLiteral("€")))
                amountRights.append(label->mapTo(deposits, label->rect().topRight()).x());
    ASSERT_EQ(amountRights.size(), 2);
    EXPECT_EQ(amountRights[0], amountRights[1]);

    Quote* converting = twoLines(QStringLiteral("sent"));
    converting->setQuoteNumber(QStringLiteral("AN-2024-009"));
    ASSERT_SAVED(view());
    QuoteDetailView convertedScreen(view(), *converting, m_company);
    convertedScreen.show();
    convertedScreen.tile(E::convert)->click();
    // The box is looked up straight after the click, so the click has to return while the question
    // is still open. A question that blocked until it was answered would hang the test at this
    // point.
    auto* confirmation = convertedScreen.findChild<QMessageBox*>(QStringLiteral("convertConfirmation"));
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->informativeText(), QStringLiteral("Es wird eine neue Rechnung mit den beauftragten Positionen erstellt."));
    detailButtonTitled(confirmation, QStringLiteral("Umwandeln"))->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return converting->isConverted(); }, 10000));
    // Converting accepts the quote on the way: it started as "sent", and no separate step has
    // marked it as accepted.
    EXPECT_EQ(converting->statusRaw(), QStringLiteral("accepted"));
    EXPECT_TRUE(convertedScreen.shownElements().contains(E::convertedBanner));
    // The new invoice is a draft whose number is drawn when it is issued.
    auto* openInvoice = convertedScreen.findChild<QPushButton*>(QStringLiteral("openConvertedInvoice"));
    ASSERT_TRUE(openInvoice);
    EXPECT_EQ(openInvoice->text(), QStringLiteral("Rechnungsentwurf öffnen"));
    EXPECT_FALSE(convertedScreen.tile(E::convert));
    EXPECT_FALSE(view().hasChanges());
    saveDetailPNG(&convertedScreen, "quote-detail-converted.png");
}

TEST_F(QuoteDetailViewTest, UncertainNumberAsksAndRunsTheWaitingActionAtMostOnce)
{
    Quote* q = twoLines(QStringLiteral("draft"));
    ASSERT_SAVED(view());
    // With the store offline no number can be confirmed, so issuing ends in the question instead
    // of running the waiting action.
    m_remote->setOffline(true);
    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    int ran = 0;
    screen.issueIfNeeded([&] { ++ran; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.uncertaintyDialog() != nullptr; }, 10000));
    // The body says the title; the title bar names the application alone.
    EXPECT_EQ(screen.uncertaintyDialog()->text(), QStringLiteral("Angebotsnummer kann nicht eindeutig bestätigt werden"));
    EXPECT_TRUE(screen.uncertaintyDialog()->informativeText().contains(QStringLiteral("gemeinsamen Nummernspeicher")));
    EXPECT_FALSE(screen.uncertaintyDialog()->informativeText().contains(QStringLiteral("iCloud")));
    detailButtonTitled(screen.uncertaintyDialog(), QStringLiteral("Als Entwurf behalten"))->click();
    // Keeping the draft also drops the waiting action. If it stayed, a later issue of this quote
    // would run an action the user had already given up.
    EXPECT_FALSE(screen.hasPendingIssuedAction());
    EXPECT_EQ(q->statusRaw(), QStringLiteral("draft"));
    EXPECT_EQ(ran, 0);

    // The first dialog must be gone before the next attempt. The wait below merely looks for a
    // dialog and would otherwise be satisfied by the old one.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.uncertaintyDialog() == nullptr; }, 10000));
    screen.issueIfNeeded([&] { ++ran; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.uncertaintyDialog() != nullptr; }, 10000));
    detailButtonTitled(screen.uncertaintyDialog(), QStringLiteral("Trotzdem ausstellen (ohne Garantie)"))->click();
    // No wait is needed here: the forced issue and the action it releases are done by the time the
    // click returns.
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(q->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(q->quoteNumber().isEmpty());
    EXPECT_TRUE(q->numberNeedsConfirmation()) << "a forced number waits for confirmation";
    // Calling the step again on a quote that is already issued shows that the action was taken out
    // before or while it ran, and is not kept for another round.
    screen.forceIssue();
    EXPECT_EQ(ran, 1) << "the consumed action never runs again";
}

TEST_F(QuoteDetailViewTest, AFullNumberStoreIsNamedInTheQuestion)
{
    // As the application does: the issuer tells the storage-full monitor.
    DocumentIssuer::installStorageFullHandler([](const Date& since) { CounterStoreMonitor::shared().markStorageFull(since); });
    // The handler and the monitor are shared by the whole process. The guard resets them on every
    // way out, including a failed ASSERT, which returns from the test at once; a store still
    // marked as full would change the question's text in later tests.
    const auto restore = qScopeGuard([] {
        DocumentIssuer::installStorageFullHandler(nullptr);
        CounterStoreMonitor::shared().clearStorageFull();
    });
    Quote* q = twoLines(QStringLiteral("draft"));
    ASSERT_SAVED(view());
    m_remote->setStorageFull(true);
    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    screen.issueIfNeeded([] {});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.uncertaintyDialog() != nullptr; }, 10000));
    EXPECT_TRUE(CounterStoreMonitor::shared().isStorageFull());
    // The text differs from the one for an unreachable store, so the user learns that the storage
    // is full rather than that the connection is missing.
    EXPECT_EQ(screen.uncertaintyDialog()->informativeText(), LocalizedStrings::text(QStringLiteral("issue.uncertainty.storageFull")));
    detailButtonTitled(screen.uncertaintyDialog(), QStringLiteral("Als Entwurf behalten"))->click();
    EXPECT_EQ(q->statusRaw(), QStringLiteral("draft"));
}

// The rows that start a print are built anew while the number question waits; the print waits
// with the screen and runs once the quote is issued, whichever way.
TEST_F(QuoteDetailViewTest, APrintWaitingForAnUnconfirmedNumberRunsOnceTheQuoteIsIssued)
{
    QList<ExportService::PrintJob> printed;
    // The override holds a reference to the local list, so it is replaced by an empty one at the
    // end, before the list goes out of scope.
    ExportService::overridePrinter([&](const ExportService::PrintJob& job) { printed.append(job); });
    // Both answers that lead to an issued quote are tried, each with a new quote and screen. The
    // list is cleared each round, so a print left from the first cannot pass for one of the
    // second.
    for (const QString& answer : { QStringLiteral("Erneut versuchen"), QStringLiteral("Trotzdem ausstellen (ohne Garantie)") }) {
        SCOPED_TRACE(qPrintable(answer));
        printed.clear();
        Quote* q = twoLines(QStringLiteral("draft"));
        ASSERT_SAVED(view());
        m_remote->setOffline(true);
        QuoteDetailView screen(view(), *q, m_company);
        screen.show();
        // A guarded pointer turns null when the row is destroyed, which lets the test prove that
        // the row which started the print no longer exists when the print runs.
        QPointer<QAbstractButton> print = screen.actionRow(QStringLiteral("print"));
        ASSERT_NE(print, nullptr);
        print->click();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.uncertaintyDialog() != nullptr; }, 10000));
        screen.redraw();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return print.isNull(); })) << "the rows were built anew";
        // The store is back before the answer is given, so "Erneut versuchen" can succeed. Were it
        // still offline, the retry would only bring the question up again.
        m_remote->setOffline(false);
        detailButtonTitled(screen.uncertaintyDialog(), answer)->click();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !printed.isEmpty(); }, 5000)) << "the print never ran";
        EXPECT_EQ(q->statusRaw(), QStringLiteral("sent"));
        EXPECT_EQ(printed.size(), 1);
        // The job carries the number that was drawn during issuing, so the print was put together
        // after the quote had been issued and not when the row was clicked.
        EXPECT_EQ(printed.first().title, q->quoteNumber());
    }
    ExportService::overridePrinter({});
}

TEST_F(QuoteDetailViewTest, ForcingWithStaleLinesWarnsLaterAndIssuesNothing)
{
    Quote* q = twoLines(QStringLiteral("draft"));
    ASSERT_SAVED(view());
    m_remote->setOffline(true);
    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    int ran = 0;
    screen.issueIfNeeded([&] { ++ran; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.uncertaintyDialog() != nullptr; }, 10000));
    // The stored gross sum is raised by 10 while the lines stay as they are, so the two no longer
    // agree. This happens while the question is open, after the checks made when issuing began, so
    // the forced issue has to check again.
    q->setGrossTotal(q->grossTotal() + 10);
    ASSERT_SAVED(view());
    detailButtonTitled(screen.uncertaintyDialog(), QStringLiteral("Trotzdem ausstellen (ohne Garantie)"))->click();
    // Checked before any further events are handled: the click itself must not have set the
    // message yet. The wait below then lets it arrive.
    EXPECT_TRUE(screen.conversionError().isEmpty()) << "the warning follows after a moment";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen.conversionError().isEmpty(); }, 10000));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(q->statusRaw(), QStringLiteral("draft"));
}

TEST_F(QuoteDetailViewTest, AForcedIssueThatCannotHappenSaysWhyAndRunsNothing)
{
    Quote* q = twoLines(QStringLiteral("draft"));
    ASSERT_SAVED(view());
    m_remote->setOffline(true);
    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    int ran = 0;
    screen.issueIfNeeded([&] { ++ran; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.uncertaintyDialog() != nullptr; }, 10000));
    // Another window moves the quote to the trash while the question waits.
    q->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    detailButtonTitled(screen.uncertaintyDialog(), QStringLiteral("Trotzdem ausstellen (ohne Garantie)"))->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen.conversionError().isEmpty(); }, 10000));
    // The refusal has its own text, so the user is told why nothing happened after choosing to
    // issue anyway.
    EXPECT_EQ(screen.conversionError(), LocalizedStrings::text(QStringLiteral("quote.issue.force.refused")));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(q->statusRaw(), QStringLiteral("draft"));
    // A refused issue must not leave a number on the quote, since that number would be used up for
    // a document nobody receives.
    EXPECT_TRUE(q->quoteNumber().isEmpty());
}

TEST_F(QuoteDetailViewTest, QuoteInTheTrashIsNotIssuedAndSaysSo)
{
    Quote* q = twoLines(QStringLiteral("draft"));
    q->setTrashedAt(Date::now());
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    int ran = 0;
    screen.issueIfNeeded([&] { ++ran; });
    QApplication::processEvents();
    // The store is online in this test, so the message comes from the quote being in the trash and
    // not from the number. The action is dropped without a question.
    EXPECT_TRUE(screen.conversionError().contains(QStringLiteral("Papierkorb")));
    EXPECT_EQ(screen.uncertaintyDialog(), nullptr);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(q->statusRaw(), QStringLiteral("draft"));
}

TEST_F(QuoteDetailViewTest, AcceptedQuoteWithoutNumberGetsOneBeforeOutputAndKeepsItsStatus)
{
    Quote* q = twoLines(QStringLiteral("accepted"));
    // twoLines has given the accepted quote a number; it is taken away to get a quote that was
    // accepted straight from its draft.
    q->setQuoteNumber(QString());
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    QString fileName;
    // The file name is read inside the action, so the test sees what the action sees. A number
    // assigned only after the action ran would show up here as the name of a draft.
    screen.issueIfNeeded([&] { fileName = screen.pdfFileName(); });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !fileName.isEmpty(); }, 10000));
    EXPECT_FALSE(q->quoteNumber().isEmpty());
    EXPECT_EQ(q->statusRaw(), QStringLiteral("accepted"));
    EXPECT_NE(fileName, QStringLiteral(".pdf"));
    EXPECT_EQ(fileName, q->quoteNumber() + QStringLiteral(".pdf"));
    // The number has been saved as well, so closing the screen after the output cannot lose it.
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(QuoteDetailViewTest, NumberWithSlashNeverBecomesAPath)
{
    Quote* q = twoLines(QStringLiteral("sent"));
    // The number holds both separators and a step to the parent folder. Used as it stands, it
    // would point outside the folder in which the PDF is written.
    q->setQuoteNumber(QStringLiteral("AN/2024/../7"));
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    EXPECT_FALSE(screen.pdfFileName().contains(QLatin1Char('/')));
    EXPECT_TRUE(screen.pdfFileName().endsWith(QStringLiteral(".pdf")));
}

TEST_F(QuoteDetailViewTest, NewInvoicesOpenOnTheNextTurnAndBillNoLineTwice)
{
    Quote* q = twoLines(QStringLiteral("accepted"));
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    // Bills the first line, 900 net, and leaves the 8 × 65 = 520 of the second open. That is why
    // the tile for the remaining lines takes the place of the one for converting the whole quote.
    screen.createPartialInvoice({ q->billableLineItems().first() });
    EXPECT_TRUE(m_opened.isEmpty()) << "not before the sheet has closed";
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_opened.size() == 1; }, 10000));
    EXPECT_TRUE(screen.tile(E::remainingLines));
    EXPECT_FALSE(screen.tile(E::convert));
    EXPECT_FALSE(screen.tile(E::deposit)) << "no deposit once lines were billed";

    // An empty selection is answered with a message and creates no invoice, so the number of
    // opened invoices stays at one.
    screen.createPartialInvoice({});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !screen.conversionError().isEmpty(); }, 10000));
    EXPECT_EQ(m_opened.size(), 1);
}

TEST_F(QuoteDetailViewTest, EditsInPlaceOnlyWhenUnlockedAndDeletesOnlyWithoutArchivedDocuments)
{
    std::function<void(const QUuid&)> finishEditing;
    // Replaces the editor hook of the fixture to get hold of the callback that ends editing. It
    // writes to a local variable through a reference, so it has to be removed before this test
    // returns.
    QuoteDetailView::setEditorFactory([&](Quote&, std::function<void(const QUuid&)> done) -> QWidget* {
        finishEditing = std::move(done);
        return new QWidget;
    });
    Quote* open = twoLines(QStringLiteral("sent"));
    Quote* confirmed = twoLines(QStringLiteral("accepted"));
    // A confirmation number is enough to lock the quote: neither the button for editing nor the
    // one for deleting is built.
    confirmed->setOrderConfirmationNumber(QStringLiteral("AB-2024-001"));
    ASSERT_SAVED(view());

    QuoteDetailView lockedScreen(view(), *confirmed, m_company);
    EXPECT_EQ(lockedScreen.editButton(), nullptr);
    EXPECT_EQ(lockedScreen.deleteButton(), nullptr);
    // The step is called directly, past the missing button, because it has to check the lock
    // itself and not rely on the button being hidden.
    lockedScreen.moveToTrash();
    EXPECT_FALSE(confirmed->isTrashed()) << "the step does nothing when reached";

    QuoteDetailView screen(view(), *open, m_company);
    ASSERT_TRUE(screen.editButton());
    screen.editButton()->click();
    EXPECT_TRUE(screen.isEditing());
    ASSERT_TRUE(finishEditing);
    // A null id is a valid way to finish: the editor closes and the screen returns to showing the
    // quote.
    finishEditing(QUuid());
    EXPECT_FALSE(screen.isEditing());
    QuoteDetailView::setEditorFactory({});
}

TEST_F(QuoteDetailViewTest, FailedMoveToTheTrashIsRolledBackAndTheScreenStays)
{
    Quote* q = twoLines(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    int dismissed = 0;
    QObject::connect(&screen, &QuoteDetailView::dismissRequested, [&] { ++dismissed; });
    // Makes every following save fail until m_failSaves is set back. The quote was saved before,
    // so there is a stored state to return to.
    makeSavesFail();
    ASSERT_TRUE(screen.deleteButton());
    screen.deleteButton()->click();
    EXPECT_FALSE(q->isTrashed()) << "the button asks first";
    auto* confirmation = screen.findChild<QMessageBox*>(QStringLiteral("deleteConfirmation"));
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->informativeText(),
        QStringLiteral("Das Angebot „AN-2024-007“ wird in den Papierkorb verschoben und kann dort 30 Tage lang wiederhergestellt werden."));
    detailButtonTitled(confirmation, QStringLiteral("In den Papierkorb"))->click();
    // The failed save must undo the change in memory too. Otherwise the quote would look deleted
    // on other screens, and the next successful save would carry the move along unasked.
    EXPECT_FALSE(q->isTrashed());
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(dismissed, 0);
    m_failSaves = false;
    // With saves working again the step is called directly, so no question comes first. The screen
    // asks to be closed once, after the move has really been stored.
    screen.moveToTrash();
    EXPECT_TRUE(q->isTrashed());
    EXPECT_EQ(dismissed, 1);
}

TEST_F(QuoteDetailViewTest, InitialActionRunsOnceAfterShowingAndOnlyWhereItApplies)
{
    Quote* q = twoLines(QStringLiteral("sent"));
    Quote* rejected = twoLines(QStringLiteral("rejected"));
    ASSERT_SAVED(view());
    // The initial action's wait is handed to the test, which lets it end: the order of events is
    // checked rather than the machine's speed.
    QList<int> delays;
    QList<std::function<void()>> waiting;
    // Takes the place of the timer: notes the delay asked for and keeps the step, which does not
    // run until endWaits is called.
    const auto waitHere = [&](int milliseconds, std::function<void()> step) {
        delays.append(milliseconds);
        waiting.append(std::move(step));
    };
    const auto endWaits = [&] {
        // The list is emptied before the steps run. A step that asks for another wait then adds to
        // a fresh list and does not change the one being walked through.
        for (const std::function<void()>& step : std::exchange(waiting, {}))
            step();
    };
    const auto confirmation = [](QWidget& screen) {
        return screen.findChild<QMessageBox*>(QStringLiteral("convertConfirmation"));
    };
    QuoteDetailView screen(view(), *q, m_company, DocumentMenuAction::convertToInvoice);
    // Must be set before the screen is shown, because showing is what starts the wait.
    screen.setInitialActionDelay(waitHere);
    EXPECT_EQ(confirmation(screen), nullptr);
    EXPECT_TRUE(delays.isEmpty()) << "nothing waits before the screen shows";
    screen.show();
    QApplication::processEvents();
    EXPECT_EQ(delays, QList<int> { 450 }) << "not before 0.45 s";
    EXPECT_EQ(confirmation(screen), nullptr) << "not before 0.45 s";
    endWaits();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return confirmation(screen) != nullptr; }, 10000));
    confirmation(screen)->reject();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return confirmation(screen) == nullptr; }, 10000));
    // Hiding, redrawing and showing again are the occasions on which the action could start a
    // second time. The count of delays staying at one shows that no new wait was begun.
    screen.hide();
    screen.redraw();
    screen.show();
    TestSupport::deliverQueued();
    EXPECT_EQ(delays.size(), 1) << "never again";
    endWaits();
    TestSupport::deliverQueued();
    EXPECT_EQ(confirmation(screen), nullptr) << "never again";
    EXPECT_FALSE(q->isConverted());

    QuoteDetailView refused(view(), *rejected, m_company, DocumentMenuAction::convertToInvoice);
    refused.setInitialActionDelay(waitHere);
    refused.show();
    QApplication::processEvents();
    // Holds either way, whether the screen never asked for a wait or checks the status when the
    // wait ends: with no step kept, this call does nothing. What counts is that a rejected quote
    // gets no question.
    endWaits();
    TestSupport::deliverQueued();
    EXPECT_EQ(confirmation(refused), nullptr);
}

TEST_F(QuoteDetailViewTest, OutputDrawsAndStoresThePDFAnew)
{
    Quote* q = twoLines(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    const std::optional<QByteArray> pdf = screen.renderPDF();
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->startsWith("%PDF"));
    // The bytes handed out and the bytes stored with the quote must be the same, and they must
    // already be saved, so that a later look at the quote shows what left the house.
    EXPECT_EQ(q->pdfData(), *pdf);
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(screen.pdfFileName(), QStringLiteral("AN-2024-007.pdf"));
}

TEST_F(QuoteDetailViewTest, MailCarriesTheIssuedPDFToTheClientsDocumentRecipients)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString log = QDir(folder.path()).filePath(QStringLiteral("mail.log"));
    // The test mail program writes its arguments into this file, one to a line, instead of sending
    // anything. The file lies in a temporary folder that is removed with the test.
    qputenv("TALLWICK_MAIL_LOG", log.toUtf8());
    Client* sommer = clientWithDocumentRecipients();
    Quote* q = twoLines(QStringLiteral("draft"));
    q->setClient(sommer);
    ASSERT_SAVED(view());

    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    ASSERT_TRUE(screen.actionRow(QStringLiteral("mail"))) << "the stand-in mail program is on the PATH";
    auto* mailRow = qobject_cast<InvoiceDetailEntryRow*>(screen.actionRow(QStringLiteral("mail")));
    ASSERT_TRUE(mailRow);
    EXPECT_EQ(mailRow->title(), QStringLiteral("Per Mail senden"));
    EXPECT_FALSE(mailRow->subtitle().contains(QStringLiteral("Mail versenden"))) << "no mail program is named";
    mailRow->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return QFileInfo::exists(log); }, 10000));
    // Asserted before the number is used below: with an empty number, the check that the subject
    // contains it would hold for any subject.
    ASSERT_FALSE(q->quoteNumber().isEmpty()) << "a draft is issued before it leaves";
    EXPECT_EQ(q->statusRaw(), QStringLiteral("sent"));
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // Each option is followed by its value on the next line, so the path stands at attach + 1.
    // value() returns an empty string when the list ends there, where an index would run past the
    // end.
    const qsizetype attach = arguments.indexOf(QStringLiteral("--attach"));
    ASSERT_GE(attach, 0);
    EXPECT_EQ(QFileInfo(arguments.value(attach + 1)).fileName(), q->quoteNumber() + QStringLiteral(".pdf"));
    QFile attached(arguments.value(attach + 1));
    ASSERT_TRUE(attached.open(QIODevice::ReadOnly));
    EXPECT_EQ(attached.readAll(), q->pdfData());
    // Two of the client's addresses are marked to receive documents, the third is not and must not
    // appear among the arguments.
    EXPECT_TRUE(arguments.contains(QStringLiteral("info@baeckerei-sommer.de")));
    EXPECT_TRUE(arguments.contains(QStringLiteral("buchhaltung@baeckerei-sommer.de")));
    EXPECT_FALSE(arguments.contains(QStringLiteral("chef@baeckerei-sommer.de")));
    const qsizetype subject = arguments.indexOf(QStringLiteral("--subject"));
    ASSERT_GE(subject, 0);
    EXPECT_TRUE(arguments.value(subject + 1).contains(q->quoteNumber()));
    // The attachment lies in a folder of its own outside the test's temporary one, so it is
    // removed here. This is reached only after the file has been opened, so the path is known to
    // be a real one.
    QDir(QFileInfo(arguments.value(attach + 1)).absolutePath()).removeRecursively();

    MailComposer::overrideCanComposeMail(false);
    // The rows are worked out when the screen is drawn, so the changed setting shows after a
    // redraw. Printing does not depend on a mail program and stays.
    screen.redraw();
    EXPECT_EQ(screen.actionRow(QStringLiteral("mail")), nullptr);
    EXPECT_TRUE(screen.actionRow(QStringLiteral("print")));
}

TEST_F(QuoteDetailViewTest, StatusRowsFollowTheManualTargets)
{
    struct Row
    {
        QString name;
        QString title;
        QString subtitle;
    };
    // One state of a quote and the status rows it must offer. Locked means that an order
    // confirmation number is set.
    struct Case
    {
        QString status;
        bool locked;
        QList<Row> rows;
    };
    const Row accept { QStringLiteral("status-accepted"), QStringLiteral("Als angenommen markieren"),
        QStringLiteral("Kunde hat das Angebot angenommen") };
    const Row acceptAgain { QStringLiteral("status-accepted"), QStringLiteral("Als angenommen markieren"),
        QStringLiteral("Kunde hat doch noch zugesagt") };
    const Row reject { QStringLiteral("status-rejected"), QStringLiteral("Als abgelehnt markieren"),
        QStringLiteral("Kunde hat das Angebot abgelehnt") };
    const Row undoAccept { QStringLiteral("status-sent"), QStringLiteral("Annahme zurücknehmen"),
        QStringLiteral("Angebot wieder als versendet führen") };
    const Row undoReject { QStringLiteral("status-sent"), QStringLiteral("Ablehnung zurücknehmen"),
        QStringLiteral("Angebot wieder als versendet führen") };
    // The lock removes the ways back and the rejection but keeps the acceptance: a sent quote
    // offers both rows, a locked one only "Als angenommen markieren". An accepted and locked quote
    // has nothing left to change, and an unknown status offers nothing.
    const QList<Case> cases {
        { QStringLiteral("draft"), false, {} },
        { QStringLiteral("draft"), true, { accept } },
        { QStringLiteral("sent"), false, { accept, reject } },
        { QStringLiteral("sent"), true, { accept } },
        { QStringLiteral("accepted"), false, { reject, undoAccept } },
        { QStringLiteral("accepted"), true, {} },
        { QStringLiteral("rejected"), false, { acceptAgain, undoReject } },
        { QStringLiteral("rejected"), true, { acceptAgain } },
        { QStringLiteral("expired"), false, { accept, reject } },
        { QStringLiteral("unbekannt"), false, {} },
    };
    // Holds names that no case expects as well, so a row for "draft" or "expired" turning up
    // somewhere would be noticed.
    const QStringList allRows { QStringLiteral("status-accepted"), QStringLiteral("status-rejected"), QStringLiteral("status-sent"),
        QStringLiteral("status-draft"), QStringLiteral("status-expired") };
    for (const Case& c : cases) {
        const QString where = c.status + (c.locked ? QStringLiteral(" (gesperrt)") : QString());
        Quote* q = twoLines(c.status);
        if (c.locked)
            q->setOrderConfirmationNumber(QStringLiteral("AB-2024-001"));
        ASSERT_SAVED(view());
        QuoteDetailView screen(view(), *q, m_company);
        // The card as a whole disappears when it would have no rows, so no empty frame is left on
        // the screen.
        EXPECT_EQ(screen.shownElements().contains(E::statusCard), !c.rows.isEmpty()) << qPrintable(where);
        QStringList shown;
        for (const QString& name : allRows) {
            if (screen.actionRow(name))
                shown.append(name);
        }
        QStringList expected;
        for (const Row& row : c.rows)
            expected.append(row.name);
        // Both lists are sorted first, so the comparison is about which rows exist and not about
        // their order on the screen.
        std::sort(shown.begin(), shown.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected) << qPrintable(where);
        for (const Row& row : c.rows) {
            auto* entry = qobject_cast<InvoiceDetailEntryRow*>(screen.actionRow(row.name));
            ASSERT_TRUE(entry) << qPrintable(where + QLatin1Char(' ') + row.name);
            EXPECT_EQ(entry->title(), row.title) << qPrintable(where);
            EXPECT_EQ(entry->subtitle(), row.subtitle) << qPrintable(where);
        }
    }
}

TEST_F(QuoteDetailViewTest, StatusRowSetsTheStatusAndAFailedSaveRestoresTheFormerOne)
{
    Quote* q = twoLines(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    makeSavesFail();
    ASSERT_TRUE(screen.actionRow(QStringLiteral("status-rejected")));
    screen.actionRow(QStringLiteral("status-rejected"))->click();
    // The screen writes the former status back after the failed save. Without that the header
    // would show a rejection that was never stored.
    EXPECT_EQ(q->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(screen.headerStatusText(), QStringLiteral("Versendet"));

    m_failSaves = false;
    // The row is looked up again instead of being kept from above, because a redraw builds the
    // rows anew and a kept pointer could be stale.
    screen.actionRow(QStringLiteral("status-rejected"))->click();
    EXPECT_EQ(q->statusRaw(), QStringLiteral("rejected"));
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(screen.headerStatusText(), QStringLiteral("Abgelehnt"));
    EXPECT_TRUE(screen.actionRow(QStringLiteral("status-sent")));
}

TEST_F(QuoteDetailViewTest, InvoiceOpensOverTheQuoteAndGoesBack)
{
    Quote* q = twoLines(QStringLiteral("accepted"));
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    screen.createPartialInvoice({ q->billableLineItems().first() });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.invoiceScreen() != nullptr; }, 10000));
    ASSERT_EQ(m_opened.size(), 1);
    EXPECT_TRUE(screen.invoiceScreen()->isVisible());
    auto* back = screen.findChild<QPushButton*>(QStringLiteral("back"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), QStringLiteral("Angebot AN-2024-007"));
    back->click();
    // Going back takes the invoice screen away at once, whereas closing from the invoice's side,
    // further down, takes effect a little later and is waited for.
    EXPECT_EQ(screen.invoiceScreen(), nullptr);
    EXPECT_TRUE(screen.tile(E::remainingLines)->isVisible());

    // An invoice leaving for the trash hands the screen back to the quote.
    ASSERT_TRUE(screen.shownElements().contains(E::partialInvoicesCard));
    // Opening the invoice a second time calls the hook again, so m_closeInvoice belongs to the
    // screen that is open now.
    screen.openInvoice(m_opened.first());
    ASSERT_TRUE(screen.invoiceScreen());
    ASSERT_TRUE(m_closeInvoice);
    m_closeInvoice();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.invoiceScreen() == nullptr; }, 10000));

    // A freshly made id belongs to no stored invoice, as happens when the invoice was removed in
    // the meantime.
    screen.openInvoice(QUuid::createUuid());
    EXPECT_EQ(screen.invoiceScreen(), nullptr) << "an unknown invoice opens nothing";
}

namespace {

// The record of documents being issued as the issuing controls see it.
class QuoteIssuingSource final : public IssuingStateSource
{
public:
    QuoteIssuingSource()
    {
        // Passes the shared record's signal on as the source's own. Without this connection the
        // overlay and the buttons would not learn that an issue has begun or ended elsewhere.
        connect(&IssuingInProgress::shared(), &IssuingInProgress::documentsChanged, this, &IssuingStateSource::issuingChanged);
    }
    bool isIssuing(const ManagedObject* document) const override { return IssuingInProgress::shared().contains(document); }
};

} // namespace

TEST_F(QuoteDetailViewTest, NothingElseStartsWhileTheQuoteIsBeingIssued)
{
    QuoteIssuingSource source;
    // The source lives on the stack of this test while the shared pointer is global, so the
    // pointer is reset at the end before the source goes.
    IssuingStateSource::setShared(&source);
    Quote* q = twoLines(QStringLiteral("draft"));
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    auto* overlay = screen.findChild<IssuingProgressOverlay*>();
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(screen.tile(E::convert)->isEnabled());

    // Another window issues this quote: the overlay shows and nothing here starts meanwhile.
    ASSERT_TRUE(IssuingInProgress::shared().begin(q));
    EXPECT_TRUE(overlay->isIssuing());
    EXPECT_FALSE(screen.tile(E::markSent)->isEnabled());
    EXPECT_FALSE(screen.actionRow(QStringLiteral("export"))->isEnabled());
    int ran = 0;
    // The request is turned away while the mark is set: the action has not run and the quote is
    // still a draft after the events were handled.
    screen.issueIfNeeded([&] { ++ran; });
    QApplication::processEvents();
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(q->statusRaw(), QStringLiteral("draft"));

    IssuingInProgress::shared().end(q);
    // The end of the mark is passed on directly, so the overlay and the rows are checked without
    // waiting.
    EXPECT_FALSE(overlay->isIssuing());
    EXPECT_TRUE(screen.actionRow(QStringLiteral("export"))->isEnabled());
    screen.issueIfNeeded([&] { ++ran; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return ran == 1; }, 10000));
    EXPECT_EQ(q->statusRaw(), QStringLiteral("sent"));
    IssuingStateSource::setShared(nullptr);
}

TEST_F(QuoteDetailViewTest, LinesNotOrderedAreDimmedAndTheNumberFollowsLater)
{
    Quote* q = twoLines(QStringLiteral("draft"));
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    auto* unordered = screen.findChild<QWidget*>(QStringLiteral("unorderedLine"));
    ASSERT_TRUE(unordered);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(unordered->graphicsEffect());
    ASSERT_TRUE(effect);
    // Compared with the constant of the cards, so a change of the dimming does not need a change
    // here.
    EXPECT_DOUBLE_EQ(effect->opacity(), QuoteDetailContentCards::unorderedOpacity);
    // Ordered lines must have no effect at all rather than one with full opacity.
    for (QWidget* ordered : screen.findChildren<QWidget*>(QStringLiteral("orderedLine")))
        EXPECT_EQ(ordered->graphicsEffect(), nullptr);
    bool numberFollows = false;
    // The label is found by how its text begins, since what follows these words is not part of the
    // check.
    for (QLabel* label : screen.findChildren<QLabel*>())
        numberFollows = numberFollows || label->text().startsWith(QStringLiteral("Nr. folgt"));
    EXPECT_TRUE(numberFollows);
}

TEST_F(QuoteDetailViewTest, FollowUpCardsListConfirmationsDepositsAndPartialInvoices)
{
    Quote* q = twoLines(QStringLiteral("accepted"));
    DocumentArchiveList confirmations;
    confirmations.append(DocumentArchiveList::Entry::make(QStringLiteral("AB-2024-001"), noon(2024, 3, 1), "%PDF-1"), false);
    confirmations.append(DocumentArchiveList::Entry::make(QStringLiteral("AB-2024-002"), noon(2024, 3, 2), "%PDF-2"), true);
    confirmations.append(DocumentArchiveList::Entry::make(QStringLiteral("AB-2024-003"), noon(2024, 3, 3), "%PDF-3"), true);
    // The number of the third entry is the quote's current one, which leaves two earlier
    // confirmations for the list of replaced ones and gives the "(2)" in its heading.
    q->setOrderConfirmationNumber(QStringLiteral("AB-2024-003"));
    q->setOrderConfirmationArchiveData(*confirmations.encoded());
    Invoice* kept = invoice(100);
    kept->setInvoiceNumber(QStringLiteral("RE-2024-010"));
    Invoice* trashed = invoice(50);
    trashed->setInvoiceNumber(QStringLiteral("RE-2024-011"));
    trashed->setTrashedAt(Date::now());
    // The first line is billed by the invoice that is kept and the second by the one in the trash,
    // so the card has a row of each kind.
    q->billableLineItems()[0]->setInvoicedInvoiceID(kept->id());
    q->billableLineItems()[1]->setInvoicedInvoiceID(trashed->id());
    ASSERT_SAVED(view());

    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    EXPECT_TRUE(screen.shownElements().contains(E::orderConfirmationCard));
    auto* disclosure = screen.findChild<QToolButton*>(QStringLiteral("replacedConfirmations"));
    ASSERT_TRUE(disclosure);
    EXPECT_EQ(disclosure->text(), QStringLiteral("Frühere Auftragsbestätigungen (2)"));
    auto* replacedRows = screen.findChild<QWidget*>(QStringLiteral("replacedConfirmationRows"));
    ASSERT_TRUE(replacedRows);
    EXPECT_FALSE(replacedRows->isVisible()) << "folded at first";
    disclosure->click();
    EXPECT_TRUE(replacedRows->isVisible());
    saveDetailPNG(&screen, "quote-detail-follow-ups.png");
    QStringList replacedNumbers;
    // Other labels in these rows, such as dates, are passed over; the numbers are collected in the
    // order the labels are found, which is compared with newest first.
    for (QLabel* label : replacedRows->findChildren<QLabel*>()) {
        if (label->text().startsWith(QStringLiteral("AB-")))
            replacedNumbers.append(label->text());
    }
    EXPECT_EQ(replacedNumbers, (QStringList { QStringLiteral("AB-2024-002"), QStringLiteral("AB-2024-001") }))
        << "the latest replaced first";
    EXPECT_TRUE(screen.findChild<QAbstractButton*>(QStringLiteral("confirmation-preview")));
    EXPECT_EQ(screen.findChild<QAbstractButton*>(QStringLiteral("confirmation-recreate")), nullptr)
        << "no new confirmation once lines are invoiced";
    EXPECT_EQ(screen.actionRow(QStringLiteral("orderConfirmation")), nullptr);

    // The trashed partial invoice is listed but does not open; the other one opens over the quote.
    ASSERT_TRUE(screen.shownElements().contains(E::partialInvoicesCard));
    auto* trashedRow = screen.findChild<QAbstractButton*>(QStringLiteral("trashedInvoiceRow"));
    ASSERT_TRUE(trashedRow);
    EXPECT_FALSE(trashedRow->isEnabled());
    auto* keptRow = screen.findChild<QAbstractButton*>(QStringLiteral("invoiceRow"));
    ASSERT_TRUE(keptRow);
    // The row is a button, so clicking it goes the same way as a user's click and ends in the hook
    // that notes the opened id.
    keptRow->click();
    ASSERT_EQ(m_opened, QList<QUuid> { kept->id() });
    EXPECT_TRUE(screen.invoiceScreen());
}

TEST_F(QuoteDetailViewTest, AChangedDepositOrPartialInvoiceSheetClosesWithoutAskingOnceTheInvoiceIsMade)
{
    // The two sheets have different types and controls. Each case brings its own way to find,
    // change and complete the sheet, and the loop below applies the same checks to both.
    struct Case
    {
        const char* name;
        E tile;
        std::function<QDialog*(QuoteDetailView&)> sheet;
        std::function<void(QDialog*)> edit;
        std::function<void(QDialog*)> create;
    };
    const QList<Case> cases {
        { "deposit", E::deposit, [](QuoteDetailView& screen) -> QDialog* { return screen.findChild<DepositInvoiceSheet*>(); },
            [](QDialog* sheet) {
                // 5 % in place of the 30 % the sheet starts with; "305" would be no share of the quote.
                static_cast<DepositInvoiceSheet*>(sheet)->percentField()->selectAll();
                QTest::keyClicks(static_cast<DepositInvoiceSheet*>(sheet)->percentField(), QStringLiteral("5"));
            },
            [](QDialog* sheet) { static_cast<DepositInvoiceSheet*>(sheet)->createButton()->click(); } },
        { "partial invoice", E::partialInvoice,
            [](QuoteDetailView& screen) -> QDialog* { return screen.findChild<QuotePartialInvoiceSheet*>(); },
            [](QDialog* sheet) { sheet->findChildren<QPushButton*>(QStringLiteral("lineToggle")).value(0)->click(); },
            [](QDialog* sheet) { static_cast<QuotePartialInvoiceSheet*>(sheet)->createButton()->click(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The opened invoice of the previous case is still listed; without clearing, the wait for
        // one opened invoice would end too early or never.
        m_opened.clear();
        Quote* q = twoLines(QStringLiteral("accepted"));
        ASSERT_SAVED(view());
        QuoteDetailView screen(view(), *q, m_company);
        screen.show();
        ASSERT_NE(screen.tile(c.tile), nullptr);
        screen.tile(c.tile)->click();
        // The sheet may be deleted as soon as it closes, so a guarded pointer is used and a null
        // one counts as closed below.
        QPointer<QDialog> sheet = c.sheet(screen);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet && sheet->isVisible(); }));
        c.edit(sheet);
        // The sheet must really hold changes at this point. An untouched one would close without a
        // question in any case, and the test would prove nothing.
        ASSERT_TRUE(dynamic_cast<GuardedEditor*>(sheet.data())->hasChanges());
        c.create(sheet);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return m_opened.size() == 1; }, 10000)) << "the invoice is made";
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !sheet || !sheet->isVisible(); }));
        EXPECT_FALSE(UnsavedChangesQuestion::isOpen()) << "a handed-over sheet has nothing left to lose";
    }
}
