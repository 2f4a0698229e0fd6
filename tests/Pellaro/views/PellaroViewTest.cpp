// The feedback root screen: placeholder without configuration, tabs with news marks, the new-entry
// button and the confirmation after the sheet.
#include "PellaroViewFixture.h"

#include "Pellaro/PellaroStrings.h"
#include "Pellaro/views/FeedbackListView.h"
#include "Pellaro/views/PellaroView.h"
#include "Pellaro/views/SubmitFeedbackView.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QDialog>
#include <QTest>
#include <QVBoxLayout>

using namespace PellaroTest;

namespace {

// The view takes no configuration from the test but finds the one set through
// Pellaro::configure(). The fixture clears it before each test, so configure() has to come before
// show() unless the placeholder is wanted. The view becomes configured a little later, which is
// why tests wait for isConfiguredState() before they go on.
class PellaroViewTest : public PellaroViewFixture
{
protected:
    std::unique_ptr<PellaroView> show()
    {
        auto view = std::make_unique<PellaroView>();
        view->resize(900, 640);
        view->show();
        return view;
    }
};

TEST_F(PellaroViewTest, WithoutConfigurationItStaysOnThePlaceholderAndSendsNothing)
{
    auto view = show();
    // Gives queued work a chance to run, so a view that left the placeholder late or sent a
    // request late would be noticed.
    TestSupport::deliverQueued();
    EXPECT_FALSE(view->isConfiguredState());
    EXPECT_TRUE(server.requests().isEmpty());
    // The placeholder says how to set feedback up: the server's address and the key's place.
    auto* how = view->findChild<QLabel*>(QStringLiteral("feedbackNotConfiguredHow"));
    ASSERT_NE(how, nullptr);
    EXPECT_TRUE(how->isVisible());
    EXPECT_TRUE(how->text().contains(QStringLiteral("feedback.baseURL")));
    EXPECT_TRUE(how->text().contains(QStringLiteral("feedback.apiKey")));
    // First in the user's words, and wrapped at a readable width in a wide window.
    auto* user = view->findChild<QLabel*>(QStringLiteral("feedbackNotConfiguredUser"));
    ASSERT_NE(user, nullptr);
    // Setting names such as feedback.baseURL belong in the second label; the one for the user must
    // be free of them.
    EXPECT_FALSE(user->text().contains(QStringLiteral("feedback.")));
    view->resize(1400, 700);
    TestSupport::deliverQueued();
    for (QLabel* label : { user, how }) {
        EXPECT_LE(label->width(), 480);
        // More than two font heights cannot come from a single line of text. With a font height of
        // 16, the label has to be taller than 32.
        EXPECT_GT(label->height(), 2 * label->fontMetrics().height()) << "wraps onto lines";
    }
    render(view.get(), QStringLiteral("feedback-not-configured.png"));
}

TEST_F(PellaroViewTest, OpensOnTheTabWithNewsAndMarksOnlyTheOtherTab)
{
    configure();
    wishes = { item("w1"), item("w2", FeedbackKind::wish, FeedbackStatus::planned) };
    bugs = { answered(item("b1", FeedbackKind::bug), 100) };
    // The tracker must know the answer to b1 before the view exists, because the view picks its
    // first tab by the unread answers.
    FeedbackResponseTracker::shared().setItems(FeedbackKind::bug, bugs);
    auto view = show();
    // Both conditions are needed: the view can be configured while its list request is still under
    // way.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->isConfiguredState() && !view->store()->items(FeedbackKind::bug).isEmpty(); }));
    EXPECT_EQ(view->selectedKind(), FeedbackKind::bug);
    ASSERT_TRUE(view->tabBar()->isVisible());
    EXPECT_EQ(view->tabBar()->tabText(0), PellaroStrings::text("fw.tab.wishes"));
    EXPECT_EQ(view->tabBar()->tabText(1), PellaroStrings::text("fw.tab.bugs"));
    EXPECT_TRUE(view->newEntryButton()->text().endsWith(PellaroStrings::text("fw.new.bug")));
    render(view.get(), QStringLiteral("feedback-root-bugs.png"));

    QTest::mouseClick(view->tabBar(), Qt::LeftButton, {}, view->tabBar()->tabRect(0).center());
    EXPECT_EQ(view->selectedKind(), FeedbackKind::wish);
    // The answer to b1 has been on screen in the list but its detail was not opened, so it is
    // still unread. The mark appears now because the bug tab is no longer the selected one.
    EXPECT_EQ(view->tabBar()->tabText(1), PellaroStrings::text("fw.tab.bugs") + QStringLiteral(" •"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->store()->items(FeedbackKind::wish).size() == 2; }));
    EXPECT_TRUE(view->newEntryButton()->text().endsWith(PellaroStrings::text("fw.new.wish")));
    render(view.get(), QStringLiteral("feedback-root-wishes.png"));
}

TEST_F(PellaroViewTest, OneKindShowsNoTabsAndNoKindLoadsWishes)
{
    configure(false, true);
    auto bugsOnly = show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bugsOnly->isConfiguredState(); }));
    EXPECT_FALSE(bugsOnly->tabBar()->isVisible());
    EXPECT_EQ(bugsOnly->selectedKind(), FeedbackKind::bug);
    // Exactly one GET shows that the hidden kind is not loaded on the side.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return listRequests() == 1; }));
    EXPECT_TRUE(server.requests().back().target.contains("kind=bug"));

    configure(false, false);
    auto none = show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return none->isConfiguredState(); }));
    EXPECT_FALSE(none->tabBar()->isVisible());
    // The server is the same, so the count goes on from the first view: 2 means one more request,
    // and the last target tells which kind it asked for.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return listRequests() == 2; }));
    EXPECT_TRUE(server.requests().back().target.contains("kind=wish"));
}

TEST_F(PellaroViewTest, AnEmptyTabShowsLoadingOnEachVisitAndAFilledTabReloadsInPlace)
{
    configure();
    // Held answers keep the loading state for as long as the picture takes, where a fixed delay
    // could run out in the middle of it.
    holdLists = true;
    auto view = show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->isConfiguredState(); }));
    EXPECT_EQ(view->list()->content(), FeedbackListView::Content::loading);
    // The request must have reached the server, or there would be nothing for releaseHeld() to let
    // go further down.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return listRequests() >= 1; }));
    render(view.get(), QStringLiteral("feedback-loading.png"));
    EXPECT_EQ(view->list()->content(), FeedbackListView::Content::loading) << "pictured while the answer is still out";
    // Cleared before the release, so that requests from here on are answered after 300 ms instead
    // of being held as well. Answers already held keep their own flag and need releaseHeld().
    holdLists = false;
    listDelay = 300;
    EXPECT_GE(server.releaseHeld(), 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->list()->content() == FeedbackListView::Content::empty; }));
    render(view.get(), QStringLiteral("feedback-empty-wishes.png"));

    bugs = { item("b1", FeedbackKind::bug) };
    view->setSelectedKind(FeedbackKind::bug);
    // Checked without a wait, so the list must turn to loading within setSelectedKind(). The same
    // holds for the two later switches.
    EXPECT_EQ(view->list()->content(), FeedbackListView::Content::loading);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->list()->content() == FeedbackListView::Content::list; }));
    view->setSelectedKind(FeedbackKind::wish);
    // The wish list was loaded before and came back empty. What decides is whether the store has
    // rows for the kind, not whether it has been asked for already.
    EXPECT_EQ(view->list()->content(), FeedbackListView::Content::loading) << "an empty tab shows loading again";
    view->setSelectedKind(FeedbackKind::bug);
    EXPECT_EQ(view->list()->content(), FeedbackListView::Content::list) << "a filled tab keeps its rows while it reloads";
}

// The compose sheet closes as every window does: Escape and Strg+W, from the field that has the focus.
TEST_F(PellaroViewTest, TheComposeSheetClosesWithEscapeAndStrgW)
{
    configure();
    auto view = show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->isConfiguredState(); }));
    // The braces of the second pair take their type from the first, which is why the first one
    // spells out std::pair.
    for (const auto& [key, modifiers] : { std::pair { Qt::Key_Escape, Qt::NoModifier }, { Qt::Key_W, Qt::ControlModifier } }) {
        SCOPED_TRACE(key == Qt::Key_Escape ? "Escape" : "Strg+W");
        view->compose();
        ASSERT_TRUE(view->composeSheet());
        // Fetched anew in each round, since the sheet of the round before is gone by then.
        QWidget* field = view->composeForm()->titleField();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return field->hasFocus(); }));
        QTest::keyClick(field, key, modifiers);
        // The field is still empty, so both keys close the sheet without the question about typed
        // text.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return !view->composeSheet(); }));
    }
}

TEST_F(PellaroViewTest, SendingClosesTheSheetThenConfirmsAndCancellingShowsNothing)
{
    configure();
    QJsonObject created = itemJson(QStringLiteral("new"), QStringLiteral("wish"), QStringLiteral("pending"));
    // The fixture returns this for a POST that is not a vote. It must be set before the form is
    // sent; the status "pending" inside it decides which confirmation text is expected below.
    createAnswer = FeedbackTestServer::json(201, QJsonDocument(QJsonObject { { QStringLiteral("item"), created } }).toJson());
    auto view = show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->isConfiguredState(); }));

    view->compose();
    ASSERT_TRUE(view->composeSheet());
    view->composeForm()->cancelButton()->click();
    // The wait may end without success here; the check after it reports that.
    TestSupport::waitUntil([&] { return !view->composeSheet(); });
    EXPECT_FALSE(view->composeSheet());
    EXPECT_FALSE(view->confirmationAlert());

    QTest::mouseClick(view->newEntryButton(), Qt::LeftButton);
    ASSERT_TRUE(view->composeSheet());
    SubmitFeedbackView* form = view->composeForm();
    // Typed as a user types: into the field that has the focus, the description after a click into it.
    // (Keys sent straight to a field without the focus make it draw a cursor beside the focused one's.)
    ASSERT_TRUE(TestSupport::waitUntil([&] { return form->titleField()->hasFocus(); }));
    QTest::keyClicks(form->titleField(), QStringLiteral("Export nach Excel"));
    // The text field is a scroll area and receives its mouse clicks on the viewport, so a click
    // sent to the field itself would not do.
    QTest::mouseClick(form->descriptionField()->viewport(), Qt::LeftButton);
    ASSERT_TRUE(form->descriptionField()->hasFocus());
    EXPECT_FALSE(form->titleField()->hasFocus());
    QTest::keyClicks(form->descriptionField(), QStringLiteral("Die Rechnungsliste als XLSX speichern."));
    render(view->composeSheet(), QStringLiteral("feedback-compose-wish.png"));
    // The sheet adds no margin to the form's own.
    EXPECT_EQ(form->titleField()->mapTo(view->composeSheet(), QPoint()).x(), SubmitFeedbackView::margin);
    QTest::mouseClick(form->submitButton(), Qt::LeftButton);
    EXPECT_FALSE(view->confirmationAlert()) << "the alert must wait until the sheet has gone";
    // By the time the alert exists the sheet must be gone, which the next line checks. Two windows
    // at once would leave the alert in front of a form that is already sent.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->confirmationAlert() != nullptr; }));
    EXPECT_FALSE(view->composeSheet());
    EXPECT_EQ(view->confirmationAlert()->informativeText(), PellaroStrings::text("fw.submitted.pending"));
    // The created item from the answer is put at the end of the stored wishes; its id "new" comes
    // from the JSON built above.
    EXPECT_EQ(view->store()->items(FeedbackKind::wish).back().id, QStringLiteral("new"));
    render(view->confirmationAlert(), QStringLiteral("feedback-confirmation.png"));
    expectFeedbackAlertLook(view->confirmationAlert(), QMessageBox::Information);
    view->confirmationAlert()->buttons().front()->click();
}

TEST_F(PellaroViewTest, TypedTextIsThrownAwayOnlyWhenTheUserSaysSo)
{
    configure();
    auto view = show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->isConfiguredState(); }));
    // Escape, closing the sheet and "Abbrechen" each ask; "Weiter bearbeiten" keeps sheet and text.
    const QList<std::pair<const char*, std::function<void(QDialog*, SubmitFeedbackView*)>>> ways {
        { "Escape", [](QDialog* sheet, SubmitFeedbackView*) { QTest::keyClick(sheet, Qt::Key_Escape); } },
        { "closing the window", [](QDialog* sheet, SubmitFeedbackView*) { sheet->close(); } },
        { "Abbrechen", [](QDialog*, SubmitFeedbackView* form) { form->cancelButton()->click(); } },
    };
    for (const auto& [way, leave] : ways) {
        view->compose();
        ASSERT_TRUE(view->composeSheet()) << way;
        // A guarded pointer turns null when the dialog is deleted, so the later check can tell a
        // closed sheet from a kept one without touching a deleted object.
        QPointer<QDialog> sheet = view->composeSheet();
        SubmitFeedbackView* form = view->composeForm();
        // Text in the description is enough to bring up the question; the title stays empty.
        form->descriptionField()->setPlainText(QStringLiteral("Beim Drucken fehlt die zweite Seite."));
        leave(sheet, form);
        // Existence is not enough, because a question that was already answered might still be
        // around, hidden, when the second attempt is made.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return form->discardQuestion() && form->discardQuestion()->isVisible(); })) << way;
        if (QString::fromUtf8(way) == QLatin1String("Escape"))
            render(form->discardQuestion(), QStringLiteral("feedback-discard-question.png"));
        // No button stands for NoButton, so this starts as null and stays null if the loop finds
        // no button with the wanted text. The assertion after the loop then stops the test.
        QAbstractButton* keep = form->discardQuestion()->button(QMessageBox::NoButton);
        for (QAbstractButton* button : form->discardQuestion()->buttons())
            if (button->text() == PellaroStrings::text("fw.discard.keep"))
                keep = button;
        ASSERT_TRUE(keep) << way;
        keep->click();
        // Lets a close that was merely queued take effect, so that a sheet about to vanish is not
        // taken for one that stayed.
        TestSupport::deliverQueued();
        ASSERT_TRUE(sheet && sheet->isVisible()) << way;
        EXPECT_EQ(form->descriptionField()->toPlainText(), QStringLiteral("Beim Drucken fehlt die zweite Seite.")) << way;

        // The same way out is taken again with the text still there. Having kept the text once
        // must not silence the question.
        leave(sheet, form);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return form->discardQuestion() && form->discardQuestion()->isVisible(); })) << way;
        for (QAbstractButton* button : form->discardQuestion()->buttons())
            if (button->text() == PellaroStrings::text("fw.discard.confirm"))
                button->click();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !view->composeSheet(); })) << way;
        EXPECT_FALSE(view->confirmationAlert()) << way;
    }
    // Nothing typed, nothing asked.
    view->compose();
    QTest::keyClick(view->composeSheet(), Qt::Key_Escape);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !view->composeSheet(); }));
    // When the number of GETs equals the number of all requests, nothing was posted: neither
    // discarding nor leaving an empty form sends the entry.
    EXPECT_TRUE(server.requests().isEmpty() || listRequests() == server.requests().size());
}

} // namespace

namespace {

// The report form is a widget of its own and is tested without a PellaroView. It finds its
// configuration in the same way, so the order of configure() and construction matters here too.
class FeedbackReportFormTest : public PellaroViewFixture
{
};

TEST_F(FeedbackReportFormTest, OffersTheBugFormWhenConfiguredAndLeavesTheConfirmation)
{
    FeedbackReportForm unconfigured;
    TestSupport::deliverQueued();
    EXPECT_EQ(unconfigured.form(), nullptr);
    // This widget is not shown, so isVisible() would be false in any case. isHidden() tells
    // whether the note itself was hidden.
    EXPECT_FALSE(unconfigured.note()->isHidden());

    configure();
    createAnswer = FeedbackTestServer::json(201,
        QJsonDocument(QJsonObject { { QStringLiteral("item"), itemJson(QStringLiteral("r"), QStringLiteral("bug")) } }).toJson());
    FeedbackReportForm report;
    report.resize(560, 600);
    report.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return report.form() != nullptr; }));
    EXPECT_NE(report.form()->metadataSection(), nullptr);
    report.form()->titleField()->setText(QStringLiteral("Speicher lädt nicht"));
    report.form()->descriptionField()->setPlainText(QStringLiteral("Nach dem Update startet die Datenbank nicht."));
    render(&report, QStringLiteral("feedback-report-form.png"));
    report.form()->submitButton()->click();
    // After sending, the form is hidden but kept, so form() can still be asked, and the note takes
    // over with the confirmation.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return report.form()->isHidden(); }));
    EXPECT_EQ(report.note()->text(), PellaroStrings::text("fw.submitted.bug"));
    // The last recorded request is the POST. Its body must carry the metadata besides the typed
    // title and description.
    EXPECT_TRUE(QJsonDocument::fromJson(server.requests().back().body).object().contains(QStringLiteral("metadata")));
}

TEST_F(FeedbackReportFormTest, ClosingItsWindowAsksBeforeTheReportIsLost)
{
    configure();
    QDialog host;
    // Owned by the host through the parent, so it needs no delete. The host stands for a foreign
    // dialog that knows nothing about the form inside it.
    auto* report = new FeedbackReportForm(&host);
    auto* layout = new QVBoxLayout(&host);
    layout->addWidget(report);
    host.resize(560, 600);
    host.show();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return report->form() != nullptr; }));
    report->form()->titleField()->setText(QStringLiteral("Speicher lädt nicht"));
    // The form has to catch the closing of a window it does not own. The host must stay visible
    // until the question has been answered.
    host.close();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return report->form()->discardQuestion() != nullptr; }));
    EXPECT_TRUE(host.isVisible());
    for (QAbstractButton* button : report->form()->discardQuestion()->buttons())
        if (button->text() == PellaroStrings::text("fw.discard.confirm"))
            button->click();
    // There is no second close() in the test: confirming has to finish the close that was held
    // back.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !host.isVisible(); }));
}

} // namespace
