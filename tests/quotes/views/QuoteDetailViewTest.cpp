// The quote detail screen, offscreen: header states, the action area per state, issuing first with
// the number-uncertainty dialog against an offline counter store, a quote in the trash, a number
// claimed for a quote accepted from its draft, conversions that open the new invoice; PNGs.
#include "../FollowUpTestSupport.h"

#include "quotes/views/QuoteDetailView.h"

#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

namespace {

template <typename Predicate> bool waitForDetail(Predicate predicate)
{
    QElapsedTimer waited;
    waited.start();
    while (!predicate() && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return predicate();
}

void saveDetailPNG(QWidget* widget, const char* name)
{
    widget->resize(1100, 900);
    widget->show();
    QApplication::processEvents();
    const QString path = QStringLiteral(TALLWICK_PNG_DIR "/") + QString::fromLatin1(name);
    EXPECT_TRUE(widget->grab().save(path)) << qPrintable(path);
}

QAbstractButton* detailButtonTitled(QMessageBox* box, const QString& title)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == title)
            return button;
    }
    return nullptr;
}

using E = QuoteDetailActions::Element;

} // namespace

class QuoteDetailViewTest : public FollowUpTest
{
protected:
    void SetUp() override
    {
        FollowUpTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m_remote = std::make_shared<MemoryCounterStore>();
        QuoteDetailView::setNumberAuthority(std::make_shared<CasNumberAuthority>(m_remote, 2));
        QuoteDetailView::setInvoiceOpener([this](QWidget&, const QUuid& id) { m_opened.append(id); });
    }
    void TearDown() override
    {
        QuoteDetailView::setNumberAuthority(nullptr);
        QuoteDetailView::setInvoiceOpener({});
        QLocale::setDefault(QLocale::c());
        FollowUpTest::TearDown();
    }
    Quote* twoLines(const QString& status)
    {
        Quote* q = quote({ { 2, 450, 0.19, QStringLiteral("standard"), QStringLiteral("Einbauschrank Eiche") },
                             { 8, 65, 0.19, QStringLiteral("standard"), QStringLiteral("Montage (Stunden)") },
                             { 1, 120, 0.19, QStringLiteral("standard"), QStringLiteral("Altmöbel entsorgen"), true } },
            status, status == QLatin1String("draft") ? QString() : QStringLiteral("AN-2024-007"));
        q->setValidUntilDate(noon(2099, 1, 31));
        return q;
    }

    std::shared_ptr<MemoryCounterStore> m_remote;
    QList<QUuid> m_opened;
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
    EXPECT_EQ(screen.pdfFileName(), QStringLiteral("Entwurf.pdf"));
    saveDetailPNG(&screen, "quote-detail-draft.png");
}

TEST_F(QuoteDetailViewTest, ExpiredAndConvertedQuotesRender)
{
    Quote* expired = twoLines(QStringLiteral("sent"));
    expired->setValidUntilDate(noon(2020, 1, 31));
    ASSERT_SAVED(view());
    QuoteDetailView expiredScreen(view(), *expired, m_company);
    EXPECT_EQ(expiredScreen.headerStatusText(), QStringLiteral("Versendet"));
    EXPECT_TRUE(expiredScreen.showsExpiredBadge());
    EXPECT_EQ(expired->statusRaw(), QStringLiteral("sent"));
    saveDetailPNG(&expiredScreen, "quote-detail-expired.png");

    Quote* accepted = twoLines(QStringLiteral("accepted"));
    accepted->setQuoteNumber(QStringLiteral("AN-2024-008"));
    for (const auto& [net, status] : { std::pair { 300.0, QStringLiteral("paid") }, std::pair { 200.0, QStringLiteral("sent") } }) {
        Invoice* deposit = invoice(net, 0.19, status, QStringLiteral("deposit"));
        deposit->setSourceQuoteID(accepted->id());
        if (status == QLatin1String("paid"))
            payment(deposit, deposit->grossTotal(), noon(2024, 3, 5));
    }
    ASSERT_SAVED(view());
    QuoteDetailView acceptedScreen(view(), *accepted, m_company);
    EXPECT_TRUE(acceptedScreen.tile(E::finalInvoice));
    EXPECT_FALSE(acceptedScreen.tile(E::convert)) << "with active deposits only the final invoice is offered";
    saveDetailPNG(&acceptedScreen, "quote-detail-accepted-deposits.png");

    Quote* converting = twoLines(QStringLiteral("sent"));
    converting->setQuoteNumber(QStringLiteral("AN-2024-009"));
    ASSERT_SAVED(view());
    QuoteDetailView convertedScreen(view(), *converting, m_company);
    convertedScreen.show();
    convertedScreen.tile(E::convert)->click();
    auto* confirmation = convertedScreen.findChild<QMessageBox*>(QStringLiteral("convertConfirmation"));
    ASSERT_TRUE(confirmation);
    EXPECT_EQ(confirmation->text(), QStringLiteral("Es wird eine neue Rechnung mit den beauftragten Positionen erstellt."));
    detailButtonTitled(confirmation, QStringLiteral("Umwandeln"))->click();
    ASSERT_TRUE(waitForDetail([&] { return converting->isConverted(); }));
    EXPECT_EQ(converting->statusRaw(), QStringLiteral("accepted"));
    EXPECT_TRUE(convertedScreen.shownElements().contains(E::convertedBanner));
    EXPECT_FALSE(convertedScreen.tile(E::convert));
    EXPECT_FALSE(view().hasChanges());
    saveDetailPNG(&convertedScreen, "quote-detail-converted.png");
}

TEST_F(QuoteDetailViewTest, UncertainNumberAsksAndRunsTheWaitingActionAtMostOnce)
{
    Quote* q = twoLines(QStringLiteral("draft"));
    ASSERT_SAVED(view());
    m_remote->setOffline(true);
    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    int ran = 0;
    screen.issueIfNeeded([&] { ++ran; });
    ASSERT_TRUE(waitForDetail([&] { return screen.uncertaintyDialog() != nullptr; }));
    EXPECT_TRUE(screen.uncertaintyDialog()->text().contains(QStringLiteral("gemeinsamen Nummernspeicher")));
    EXPECT_FALSE(screen.uncertaintyDialog()->text().contains(QStringLiteral("iCloud")));
    detailButtonTitled(screen.uncertaintyDialog(), QStringLiteral("Als Entwurf behalten"))->click();
    EXPECT_FALSE(screen.hasPendingIssuedAction());
    EXPECT_EQ(q->statusRaw(), QStringLiteral("draft"));
    EXPECT_EQ(ran, 0);

    ASSERT_TRUE(waitForDetail([&] { return screen.uncertaintyDialog() == nullptr; }));
    screen.issueIfNeeded([&] { ++ran; });
    ASSERT_TRUE(waitForDetail([&] { return screen.uncertaintyDialog() != nullptr; }));
    detailButtonTitled(screen.uncertaintyDialog(), QStringLiteral("Trotzdem ausstellen (ohne Garantie)"))->click();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(q->statusRaw(), QStringLiteral("sent"));
    EXPECT_FALSE(q->quoteNumber().isEmpty());
    EXPECT_TRUE(q->numberNeedsConfirmation()) << "a forced number waits for confirmation";
    screen.forceIssue();
    EXPECT_EQ(ran, 1) << "the consumed action never runs again";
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
    ASSERT_TRUE(waitForDetail([&] { return screen.uncertaintyDialog() != nullptr; }));
    q->setGrossTotal(q->grossTotal() + 10);
    ASSERT_SAVED(view());
    detailButtonTitled(screen.uncertaintyDialog(), QStringLiteral("Trotzdem ausstellen (ohne Garantie)"))->click();
    EXPECT_TRUE(screen.conversionError().isEmpty()) << "the warning follows after a moment";
    ASSERT_TRUE(waitForDetail([&] { return !screen.conversionError().isEmpty(); }));
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(q->statusRaw(), QStringLiteral("draft"));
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
    EXPECT_TRUE(screen.conversionError().contains(QStringLiteral("Papierkorb")));
    EXPECT_EQ(screen.uncertaintyDialog(), nullptr);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(q->statusRaw(), QStringLiteral("draft"));
}

TEST_F(QuoteDetailViewTest, AcceptedQuoteWithoutNumberGetsOneBeforeOutputAndKeepsItsStatus)
{
    Quote* q = twoLines(QStringLiteral("accepted"));
    q->setQuoteNumber(QString());
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    screen.show();
    QString fileName;
    screen.issueIfNeeded([&] { fileName = screen.pdfFileName(); });
    ASSERT_TRUE(waitForDetail([&] { return !fileName.isEmpty(); }));
    EXPECT_FALSE(q->quoteNumber().isEmpty());
    EXPECT_EQ(q->statusRaw(), QStringLiteral("accepted"));
    EXPECT_NE(fileName, QStringLiteral(".pdf"));
    EXPECT_EQ(fileName, q->quoteNumber() + QStringLiteral(".pdf"));
    EXPECT_FALSE(view().hasChanges());
}

TEST_F(QuoteDetailViewTest, NumberWithSlashNeverBecomesAPath)
{
    Quote* q = twoLines(QStringLiteral("sent"));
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
    screen.createPartialInvoice({ q->billableLineItems().first() });
    EXPECT_TRUE(m_opened.isEmpty()) << "not before the sheet has closed";
    ASSERT_TRUE(waitForDetail([&] { return m_opened.size() == 1; }));
    EXPECT_TRUE(screen.tile(E::remainingLines));
    EXPECT_FALSE(screen.tile(E::convert));
    EXPECT_FALSE(screen.tile(E::deposit)) << "no deposit once lines were billed";

    screen.createPartialInvoice({});
    EXPECT_TRUE(waitForDetail([&] { return !screen.conversionError().isEmpty(); }));
    EXPECT_EQ(m_opened.size(), 1);
}

TEST_F(QuoteDetailViewTest, EditsInPlaceOnlyWhenUnlockedAndDeletesOnlyWithoutArchivedDocuments)
{
    std::function<void()> finishEditing;
    QuoteDetailView::setEditorFactory([&](Quote&, std::function<void()> done) -> QWidget* {
        finishEditing = std::move(done);
        return new QWidget;
    });
    Quote* open = twoLines(QStringLiteral("sent"));
    Quote* confirmed = twoLines(QStringLiteral("accepted"));
    confirmed->setOrderConfirmationNumber(QStringLiteral("AB-2024-001"));
    ASSERT_SAVED(view());

    QuoteDetailView lockedScreen(view(), *confirmed, m_company);
    EXPECT_EQ(lockedScreen.editButton(), nullptr);
    EXPECT_EQ(lockedScreen.deleteButton(), nullptr);
    lockedScreen.moveToTrash();
    EXPECT_FALSE(confirmed->isTrashed()) << "the step does nothing when reached";

    QuoteDetailView screen(view(), *open, m_company);
    ASSERT_TRUE(screen.editButton());
    screen.editButton()->click();
    EXPECT_TRUE(screen.isEditing());
    ASSERT_TRUE(finishEditing);
    finishEditing();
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
    makeSavesFail();
    ASSERT_TRUE(screen.deleteButton());
    screen.deleteButton()->click();
    EXPECT_FALSE(q->isTrashed());
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(dismissed, 0);
    m_failSaves = false;
    screen.moveToTrash();
    EXPECT_TRUE(q->isTrashed());
    EXPECT_EQ(dismissed, 1);
}

TEST_F(QuoteDetailViewTest, InitialActionRunsOnceAfterShowingAndOnlyWhereItApplies)
{
    Quote* q = twoLines(QStringLiteral("sent"));
    Quote* rejected = twoLines(QStringLiteral("rejected"));
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company, DocumentMenuAction::convertToInvoice);
    EXPECT_EQ(screen.findChild<QMessageBox*>(QStringLiteral("convertConfirmation")), nullptr);
    screen.show();
    QApplication::processEvents();
    EXPECT_EQ(screen.findChild<QMessageBox*>(QStringLiteral("convertConfirmation")), nullptr) << "not before 0.45 s";
    ASSERT_TRUE(waitForDetail([&] { return screen.findChild<QMessageBox*>(QStringLiteral("convertConfirmation")) != nullptr; }));
    screen.findChild<QMessageBox*>(QStringLiteral("convertConfirmation"))->reject();
    ASSERT_TRUE(waitForDetail([&] { return screen.findChild<QMessageBox*>(QStringLiteral("convertConfirmation")) == nullptr; }));
    screen.hide();
    screen.redraw();
    screen.show();
    QTest::qWait(700);
    EXPECT_EQ(screen.findChild<QMessageBox*>(QStringLiteral("convertConfirmation")), nullptr) << "never again";
    EXPECT_FALSE(q->isConverted());

    QuoteDetailView refused(view(), *rejected, m_company, DocumentMenuAction::convertToInvoice);
    refused.show();
    QTest::qWait(700);
    EXPECT_EQ(refused.findChild<QMessageBox*>(QStringLiteral("convertConfirmation")), nullptr);
}

TEST_F(QuoteDetailViewTest, OutputDrawsAndStoresThePDFAnew)
{
    Quote* q = twoLines(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    QuoteDetailView screen(view(), *q, m_company);
    const std::optional<QByteArray> pdf = screen.renderPDF();
    ASSERT_TRUE(pdf);
    EXPECT_TRUE(pdf->startsWith("%PDF"));
    EXPECT_EQ(q->pdfData(), *pdf);
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(screen.pdfFileName(), QStringLiteral("AN-2024-007.pdf"));
}
