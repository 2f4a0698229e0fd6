// The submit form: length caps in user-perceived characters, the footer, what is valid, what is sent,
// and errors that keep the input.
#include "PellaroViewFixture.h"

#include "Pellaro/PellaroStrings.h"
#include "Pellaro/views/SubmitFeedbackView.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace PellaroTest;

namespace {

// Drives the submit form against a scripted test server and checks what it shows, what it posts
// and what the store holds afterwards. The tests put the server's reply in place, build a form,
// fill its fields, click its buttons and wait until the reply has changed the form. The ordinary
// cases share the form and reply helpers here, while the test of unanswered sendings installs its
// own server handler and client. The store is kept in the fixture because the form is built on it
// and tests read it again after sending.
class SubmitFeedbackViewTest : public PellaroViewFixture
{
protected:
    // The email mode and the metadata switch have to be set before makeStore, since the store is
    // built from this configuration. Each call puts a new store in place of the last, so a check
    // on the store concerns the latest form. Showing the form at a fixed size gives the position
    // checks and pictures a finished layout.
    std::unique_ptr<SubmitFeedbackView> form(FeedbackKind kind, EmailFieldMode email = EmailFieldMode::optional, bool metadata = true)
    {
        PellaroConfiguration configuration = configure();
        configuration.emailField = email;
        configuration.attachesDeviceMetadata = metadata;
        store = makeStore(configuration);
        auto view = std::make_unique<SubmitFeedbackView>(kind, *store);
        view->resize(520, 640);
        view->show();
        return view;
    }
    // Has to run before the submit click that it answers. The id "new" occurs in no typed input,
    // so finding it in the store later proves that the item was taken from the server's reply.
    void answerCreate(const QString& kind, const QString& status)
    {
        createAnswer = FeedbackTestServer::json(201,
            QJsonDocument(QJsonObject { { QStringLiteral("item"), itemJson(QStringLiteral("new"), kind, status) } }).toJson());
    }
    std::unique_ptr<FeedbackStore> store;
};

// A flag emoji is two code points and one character.
const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");

// Both caps count what a reader sees as one character, not UTF-16 units, of which the flag takes
// four. A cap on QString::size() would cut a flag in half or drop it too early.
TEST_F(SubmitFeedbackViewTest, CapsTitleAndDescriptionByCharactersAndCountsDownFrom1801)
{
    auto view = form(FeedbackKind::wish);
    view->titleField()->setText(QString(150, QLatin1Char('a')));
    EXPECT_EQ(view->titleField()->text().size(), 100);
    // 99 letters and two flags make 101 characters. The cut has to fall between the flags, leaving
    // 100 characters in 103 UTF-16 units.
    view->titleField()->setText(QString(99, QLatin1Char('a')) + flag + flag);
    EXPECT_EQ(view->titleField()->text(), QString(99, QLatin1Char('a')) + flag);

    struct Case
    {
        qsizetype typed;
        qsizetype kept;
        QString footer;
    };
    // The footer stays hidden up to 1800 characters and then shows what is left of 2000: 1801
    // typed leaves 199. Of 2500 typed, 2000 are kept and the footer stays visible with 0.
    for (const Case& c : { Case { 1800, 1800, {} }, Case { 1801, 1801, QStringLiteral("Noch 199 Zeichen") },
             Case { 2500, 2000, QStringLiteral("Noch 0 Zeichen") } }) {
        view->descriptionField()->setPlainText(QString(c.typed, QLatin1Char('b')));
        EXPECT_EQ(SubmitFeedbackView::characterCount(view->descriptionField()->toPlainText()), c.kept) << c.typed;
        EXPECT_EQ(view->descriptionFooter()->isVisibleTo(view.get()), !c.footer.isEmpty()) << c.typed;
        if (!c.footer.isEmpty()) {
            EXPECT_EQ(view->descriptionFooter()->text(), c.footer);
        }
    }
    // 1999 letters, the flag and "x" make 2001 characters. The flag is number 2000 and stays
    // whole; only the "x" goes.
    view->descriptionField()->setPlainText(QString(1999, QLatin1Char('b')) + flag + QStringLiteral("x"));
    EXPECT_TRUE(view->descriptionField()->toPlainText().endsWith(flag));
    render(view.get(), QStringLiteral("feedback-compose-limit.png"));
}

// Title and description are measured after trimming, and the address counts only where the mode
// requires it.
TEST_F(SubmitFeedbackViewTest, NeedsThreeTrimmedCharactersAndARequiredAddress)
{
    struct Case
    {
        EmailFieldMode mode;
        const char* title;
        const char* description;
        const char* email;
        bool valid;
    };
    for (const Case& c : { Case { EmailFieldMode::optional, "  ab  ", "abc", "", false }, Case { EmailFieldMode::optional, " abc ", "abc", "", true },
             Case { EmailFieldMode::optional, "abc", " \n ab \n", "", false }, Case { EmailFieldMode::optional, "abc", "abc", "kein", true },
             Case { EmailFieldMode::required, "abc", "abc", "a.b.de", false }, Case { EmailFieldMode::required, "abc", "abc", " a@b ", false },
             Case { EmailFieldMode::required, "abc", "abc", "a@b.d", true } }) {
        // The mode comes from the configuration, so each case needs a form of its own.
        auto view = form(FeedbackKind::wish, c.mode);
        view->titleField()->setText(QString::fromUtf8(c.title));
        view->descriptionField()->setPlainText(QString::fromUtf8(c.description));
        view->emailField()->setText(QString::fromUtf8(c.email));
        EXPECT_EQ(view->isValid(), c.valid) << c.title << "|" << c.description << "|" << c.email;
        // The button has to follow isValid() with every edit, as nothing here asks for a refresh.
        EXPECT_EQ(view->submitButton()->isEnabled(), c.valid);
    }
    // Hidden mode creates no field at all, so code using emailField() has to expect null.
    auto hidden = form(FeedbackKind::wish, EmailFieldMode::hidden);
    EXPECT_EQ(hidden->emailField(), nullptr);
}

// Both forms are built with metadata switched on, so its absence from the wish is due to the kind
// alone.
TEST_F(SubmitFeedbackViewTest, ABugReportShowsAndSendsTheDeviceFactsAndAWishNeither)
{
    answerCreate(QStringLiteral("bug"), QStringLiteral("open"));
    auto bug = form(FeedbackKind::bug);
    ASSERT_NE(bug->metadataSection(), nullptr);
    EXPECT_TRUE(bug->metadataSection()->isVisibleTo(bug.get()));
    render(bug.get(), QStringLiteral("feedback-compose-bug.png"));
    // The form keeps the same margin to its edge as inside the sheet.
    EXPECT_EQ(bug->titleField()->mapTo(bug.get(), QPoint()).x(), SubmitFeedbackView::margin);
    // The default action stands on the right, "Abbrechen" left of it on the same line.
    EXPECT_TRUE(bug->submitButton()->isDefault());
    // geometry() is relative to the parent widget, so this comparison holds only while both
    // buttons have the same parent.
    EXPECT_LT(bug->cancelButton()->geometry().right(), bug->submitButton()->geometry().left());
    EXPECT_EQ(bug->cancelButton()->geometry().center().y(), bug->submitButton()->geometry().center().y());
    QString confirmation;
    QObject::connect(bug.get(), &SubmitFeedbackView::submitted, [&confirmation](const QString& text) { confirmation = text; });
    bug->titleField()->setText(QStringLiteral("  Absturz beim Export  "));
    bug->descriptionField()->setPlainText(QStringLiteral("Beim Speichern als PDF."));
    // Spaces alone count as no address, and the key is then left out of the request instead of
    // being sent empty.
    bug->emailField()->setText(QStringLiteral("   "));
    bug->submitButton()->click();
    // These three checks come before any waiting: the click itself must switch the form to
    // sending, so that a second click or a cancel cannot slip in before the reply.
    EXPECT_TRUE(bug->isSending());
    EXPECT_EQ(bug->submitButton()->text(), PellaroStrings::text("fw.sending"));
    EXPECT_FALSE(bug->cancelButton()->isEnabled());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !confirmation.isEmpty(); }));
    EXPECT_EQ(confirmation, PellaroStrings::text("fw.submitted.bug"));
    // Reads the latest request, so the create must still be the last one the server has received
    // at this point.
    const QJsonObject sent = QJsonDocument::fromJson(server.requests().back().body).object();
    EXPECT_EQ(sent.value(QStringLiteral("title")).toString(), QStringLiteral("Absturz beim Export"));
    EXPECT_FALSE(sent.contains(QStringLiteral("email"))) << "an address of spaces is sent as none";
    // What is sent must equal what the form reports through metadata(), so the user sees the same
    // facts that leave the device.
    EXPECT_EQ(sent.value(QStringLiteral("metadata")).toObject(), bug->metadata()->toJson());
    EXPECT_EQ(store->items(FeedbackKind::bug).front().id, QStringLiteral("new"));

    // The reply is replaced before the second form sends; otherwise the wish would be answered
    // with a bug.
    answerCreate(QStringLiteral("wish"), QStringLiteral("open"));
    auto wish = form(FeedbackKind::wish);
    EXPECT_EQ(wish->metadataSection(), nullptr);
    EXPECT_FALSE(wish->metadata().has_value());
    wish->titleField()->setText(QStringLiteral("Dunkles Design"));
    wish->descriptionField()->setPlainText(QStringLiteral("Für abends."));
    wish->emailField()->setText(QStringLiteral(" ich@beispiel.de "));
    QString wishConfirmation;
    QObject::connect(wish.get(), &SubmitFeedbackView::submitted, [&wishConfirmation](const QString& text) { wishConfirmation = text; });
    wish->submitButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !wishConfirmation.isEmpty(); }));
    EXPECT_EQ(wishConfirmation, PellaroStrings::text("fw.submitted.open"));
    const QJsonObject sentWish = QJsonDocument::fromJson(server.requests().back().body).object();
    EXPECT_FALSE(sentWish.contains(QStringLiteral("metadata")));
    EXPECT_EQ(sentWish.value(QStringLiteral("email")).toString(), QStringLiteral("ich@beispiel.de"));
}

// A refusal by the server is a definite answer, so the form goes back to editing at once and needs
// no check for an arrived item.
TEST_F(SubmitFeedbackViewTest, AServerErrorKeepsTheInputAndTheFormCanSendAgain)
{
    createAnswer = FeedbackTestServer::json(422, R"({"error":{"code":"spam","message":"Der Titel wirkt wie Werbung."}})");
    auto view = form(FeedbackKind::wish);
    view->titleField()->setText(QStringLiteral("Gratis Angebot"));
    view->descriptionField()->setPlainText(QStringLiteral("Bitte prüfen"));
    view->submitButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->errorAlert() != nullptr; }));
    // The server's own message reaches the user unchanged, not a general text for the status code.
    EXPECT_EQ(view->errorAlert()->informativeText(), QStringLiteral("Der Titel wirkt wie Werbung."));
    render(view->errorAlert(), QStringLiteral("feedback-compose-error.png"));
    expectFeedbackAlertLook(view->errorAlert(), QMessageBox::Warning);
    EXPECT_EQ(view->titleField()->text(), QStringLiteral("Gratis Angebot"));
    EXPECT_FALSE(view->isSending());
    view->errorAlert()->buttons().front()->click();
    // The alert has to be gone from errorAlert() after it is dismissed, as a later failure is
    // recognised by the pointer being set again.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return view->errorAlert() == nullptr; }));
    EXPECT_TRUE(view->submitButton()->isEnabled());
    // The item enters the store only after a successful answer, so a refused one must leave no
    // trace in the list.
    EXPECT_TRUE(store->items(FeedbackKind::wish).isEmpty());
}

// Without a readable answer the form cannot know whether the item was created. It then asks the
// server for its list, because blindly sending again could create the item twice.
TEST_F(SubmitFeedbackViewTest, AnUnansweredSendingIsCheckedBeforeItIsSentAgain)
{
    struct Case
    {
        const char* what;
        CannedResponse answer;
        bool arrived;
    };
    CannedResponse stalled;
    stalled.stall = true;
    const QList<Case> cases {
        { "stalled, and it did arrive", stalled, true },
        { "a success without a readable answer, and it arrived", FeedbackTestServer::json(201, "{}"), true },
        { "stalled, and it did not arrive", stalled, false },
    };
    for (const Case& c : cases) {
        // A POST gets the answer of the case; every other request gets the list that the check
        // reads. Title and description here must stay equal to those typed below, so that the
        // listed item stands for the one sent.
        server.setHandler([&c](const RecordedRequest& request) {
            if (request.method == "POST")
                return c.answer;
            QJsonObject mine = itemJson(QStringLiteral("angekommen"));
            mine.insert(QStringLiteral("title"), QStringLiteral("Mahnstufen anpassen"));
            mine.insert(QStringLiteral("description"), QStringLiteral("Die dritte Stufe soll eine Frist haben."));
            mine.insert(QStringLiteral("isMine"), true);
            return FeedbackTestServer::json(200, listBody(c.arrived ? QList<QJsonObject> { itemJson("a"), mine } : QList<QJsonObject> { itemJson("a") }));
        });
        PellaroConfiguration configuration = configure();
        APIClient client(configuration);
        client.setLimits({ 300, 60000, 1 << 20 });
        // Built by hand instead of through makeStore, so that it works with the client whose
        // limits were set above. A new store per case also keeps an item found earlier out of the
        // next count.
        store = std::make_unique<FeedbackStore>(configuration, FeedbackResponseTracker::shared(), client, QStringLiteral("USER-1"));
        SubmitFeedbackView view(FeedbackKind::wish, *store);
        view.resize(520, 640);
        view.show();
        int submitted = 0;
        QObject::connect(&view, &SubmitFeedbackView::submitted, &view, [&] { ++submitted; });
        view.titleField()->setText(QStringLiteral("Mahnstufen anpassen"));
        view.descriptionField()->setPlainText(QStringLiteral("Die dritte Stufe soll eine Frist haben."));
        // The server keeps its requests across the cases, so only those after this point belong to
        // the current one.
        const qsizetype before = server.requests().size();
        view.submitButton()->click();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return view.isUncertain(); })) << c.what;
        // It says what may have happened, keeps the text as sent and offers the check, not a second sending.
        EXPECT_FALSE(view.uncertainNotice()->isHidden()) << c.what;
        EXPECT_EQ(view.uncertainNotice()->text(), PellaroStrings::text("fw.uncertain.notice")) << c.what;
        EXPECT_EQ(view.submitButton()->text(), PellaroStrings::text("fw.uncertain.check")) << c.what;
        EXPECT_FALSE(view.titleField()->isEnabled()) << c.what;
        EXPECT_EQ(view.errorAlert(), nullptr) << c.what;
        if (c.arrived && c.answer.stall)
            render(&view, QStringLiteral("feedback-compose-uncertain.png"));
        // The same button now starts the check; its label was verified above.
        view.submitButton()->click();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !view.isUncertain() && !view.isSending(); })) << c.what;
        const auto posts = std::count_if(server.requests().cbegin() + before, server.requests().cend(),
            [](const RecordedRequest& request) { return request.method == "POST"; });
        // The one POST is the first sending. A second would mean that the check had sent the text
        // again.
        EXPECT_EQ(posts, 1) << c.what;
        if (c.arrived) {
            EXPECT_EQ(submitted, 1) << c.what;
            // The list holds two items but the store ends up with one, so the check takes over
            // only the item it was looking for.
            ASSERT_EQ(store->items(FeedbackKind::wish).size(), 1) << c.what;
            EXPECT_EQ(store->items(FeedbackKind::wish).front().id, QStringLiteral("angekommen")) << c.what;
        } else {
            // With nothing found, no confirmation may appear. The form opens for editing again and
            // the button returns to sending, now without the risk of a duplicate.
            EXPECT_EQ(submitted, 0) << c.what;
            EXPECT_EQ(view.uncertainNotice()->text(), PellaroStrings::text("fw.uncertain.missing")) << c.what;
            EXPECT_EQ(view.submitButton()->text(), PellaroStrings::text("fw.submit")) << c.what;
            EXPECT_TRUE(view.submitButton()->isEnabled()) << c.what;
            EXPECT_TRUE(view.titleField()->isEnabled()) << c.what;
        }
    }
}

// An untouched form closes without a question; one typed title is enough to bring it up.
TEST_F(SubmitFeedbackViewTest, AbbrechenAsksOnlyWhenTypedTextWouldBeLost)
{
    auto view = form(FeedbackKind::bug);
    int cancelled = 0;
    QObject::connect(view.get(), &SubmitFeedbackView::cancelled, view.get(), [&] { ++cancelled; });
    view->cancelButton()->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return cancelled == 1; }));
    EXPECT_EQ(view->discardQuestion(), nullptr);

    view->titleField()->setText(QStringLiteral("Absturz beim Export"));
    view->cancelButton()->click();
    ASSERT_NE(view->discardQuestion(), nullptr);
    EXPECT_EQ(view->discardQuestion()->informativeText(), PellaroStrings::text("fw.discard.message"));
    // Escape in the question keeps editing.
    QTest::keyClick(view->discardQuestion(), Qt::Key_Escape);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return view->discardQuestion() == nullptr; }));
    // Delivers whatever is still queued first, so that a late cancelled signal would be counted by
    // the next check.
    TestSupport::deliverQueued();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(view->titleField()->text(), QStringLiteral("Absturz beim Export"));
}

// The kind decides before the status: a pending bug gets the bug text, not the pending one. Among
// wishes, pending has its own text and planned shares the one for open.
TEST(SubmitConfirmation, FollowsKindAndStatus)
{
    EXPECT_EQ(SubmitFeedbackView::confirmationText(item("a", FeedbackKind::wish, FeedbackStatus::pending)), PellaroStrings::text("fw.submitted.pending"));
    EXPECT_EQ(SubmitFeedbackView::confirmationText(item("a", FeedbackKind::wish, FeedbackStatus::planned)), PellaroStrings::text("fw.submitted.open"));
    EXPECT_EQ(SubmitFeedbackView::confirmationText(item("a", FeedbackKind::bug, FeedbackStatus::pending)), PellaroStrings::text("fw.submitted.bug"));
}

} // namespace
