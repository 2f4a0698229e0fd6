// The settings page of the counter database against a real server: attaching with a wrong and a
// right password, the attached state, the check of an unreachable database and detaching after
// the question; rendered for a look.
#include "MapSecretStore.h"
#include "PostgresTestServer.h"
#include "TestSupport.h"

#include "numbering/authority/AttachedNumberAuthority.h"
#include "numbering/authority/views/CounterAuthoritySettingsView.h"
#include "store/UserDefaults.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/StatusBadge.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "LayoutCheck.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using State = CounterAuthoritySettingsView::State;

// Wires the page to real settings and a real server, with only the secret store replaced by a map.
// Tests change m_settings directly to prepare a state, or go through the page and then check
// m_settings, m_attached and m_secrets.
class CounterAuthoritySettingsViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The macro leaves SetUp with a skip or a failure when there is no server, and the test
        // body is then not run. Tests can therefore use m_server without a null check.
        TALLWICK_REQUIRE_POSTGRES(m_server);
    }
    // Builds the page on the current state of m_attached, so a test that wants an attached
    // database must keep it and reload first.
    std::unique_ptr<CounterAuthoritySettingsView> page()
    {
        auto made = std::make_unique<CounterAuthoritySettingsView>(m_attached);
        made->resize(760, 720);
        made->show();
        TestSupport::deliverQueued();
        return made;
    }
    // Replaces the content by simulated key presses, so the field sees the same signals as with a
    // user.
    static void type(ModernTextField* field, const QString& text)
    {
        field->lineEdit()->clear();
        QTest::keyClicks(field->lineEdit(), text);
    }
    // Takes a picture of the widget into the render folder; anything the layout check returns
    // fails the test, but does not end it.
    static void render(QWidget* widget, const QString& name)
    {
        EXPECT_THAT(LayoutCheck::picture(widget, QStringLiteral(RENDER_DIR), name), testing::IsEmpty());
    }
    // Finds a button by object name, independent of its label. The result is null when the page
    // has no such button.
    static ModernActionButton* button(QWidget* page, const char* name)
    {
        return page->findChild<ModernActionButton*>(QString::fromLatin1(name));
    }
    // Leaves the CA certificate field alone; tests that need it fill it themselves.
    void fillIn(CounterAuthoritySettingsView& view, const QString& password)
    {
        const CounterDatabase database = m_server->database();
        type(view.hostField(), database.host);
        type(view.portField(), QString::number(database.port));
        type(view.databaseField(), database.database);
        type(view.userField(), database.user);
        type(view.passwordField(), password);
    }
    // Also true before a check has begun, so a wait on it relies on the click or key press having
    // started the check already.
    static bool settled(const CounterAuthoritySettingsView& view)
    {
        return view.state() != State::checking;
    }

    // The order of the members matters: each one below uses those above it, from the folder of the
    // defaults file to the settings and the authority. They are built from top to bottom and
    // destroyed in reverse.
    PostgresTestServer* m_server = nullptr;
    QTemporaryDir m_folder;
    UserDefaults m_defaults { m_folder.filePath(QStringLiteral("defaults.plist")) };
    MapSecretStore m_secrets;
    CounterAuthoritySettings m_settings { m_defaults, m_secrets };
    AttachedNumberAuthority m_attached { m_settings, [] { return qint64(11); } };
};

TEST_F(CounterAuthoritySettingsViewTest, WrongPasswordKeepsNothingAndRightOneAttaches)
{
    auto view = page();
    EXPECT_EQ(view->state(), State::detached);
    EXPECT_TRUE(button(view.get(), "counterAuthorityAttach")->isVisible());
    EXPECT_FALSE(button(view.get(), "counterAuthorityDetach")->isVisible());
    render(view.get(), QStringLiteral("counter-authority-detached.png"));

    // The server's password is a random UUID, so this word can never match it.
    fillIn(*view, QStringLiteral("falsch"));
    QTest::mouseClick(button(view.get(), "counterAuthorityAttach"), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return settled(*view); }, 20000));
    EXPECT_EQ(view->state(), State::detached);
    EXPECT_TRUE(view->stateText().contains(QStringLiteral("Keine Verbindung zur Zählerdatenbank")))
        << view->stateText().toStdString();
    // A refused attempt must leave no trace in the settings or in the secret store.
    EXPECT_FALSE(m_settings.isAttached());
    EXPECT_TRUE(m_secrets.secrets.isEmpty());
    EXPECT_EQ(view->hostField()->text(), m_server->database().host) << "the input stays for a correction";
    render(view.get(), QStringLiteral("counter-authority-refused.png"));

    type(view->passwordField(), m_server->password());
    // Return in the password field is the second way to attach, tried here in place of the button.
    QTest::keyClick(view->passwordField()->lineEdit(), Qt::Key_Return);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return settled(*view); }, 20000));
    EXPECT_EQ(view->state(), State::reachable) << view->stateText().toStdString();
    EXPECT_TRUE(m_settings.isAttached());
    // Exactly one secret is kept, the right password; the wrong one was not stored beside it.
    EXPECT_EQ(m_secrets.secrets.values(), QList<QString> { m_server->password() });
    EXPECT_TRUE(m_attached.numberAuthority());
    // Once stored, the password no longer stands on the page, and the connection fields are locked
    // while attached.
    EXPECT_TRUE(view->passwordField()->text().isEmpty());
    EXPECT_FALSE(view->hostField()->isEnabled());
    EXPECT_FALSE(button(view.get(), "counterAuthorityAttach")->isVisible());
    EXPECT_TRUE(button(view.get(), "counterAuthorityDetach")->isVisible());
    render(view.get(), QStringLiteral("counter-authority-attached.png"));
}

// The server's certificate is checked against the CA file chosen on the page: a foreign CA is named
// in the refusal, the server's own CA attaches over TLS and stays with the settings.
TEST_F(CounterAuthoritySettingsViewTest, TheEmptyCACertificateFieldNamesTheDefaultFileWithoutTheHomeFolder)
{
    // libpq takes its root certificate file from this variable if it is set. It is removed so that
    // the placeholder shows the default, whatever the machine has configured.
    const QByteArray environment = qgetenv("PGSSLROOTCERT");
    qunsetenv("PGSSLROOTCERT");
    auto view = page();
    const QString placeholder = view->caCertificateField()->lineEdit()->placeholderText();
    // Put back before the expectations, so the tests that follow in this program find the
    // environment as it was.
    if (!environment.isEmpty())
        qputenv("PGSSLROOTCERT", environment);
    EXPECT_EQ(placeholder, QStringLiteral("Leer: ~/.postgresql/root.crt"));
    // The tilde must stay: a placeholder with the full path would show the user's home folder.
    EXPECT_FALSE(placeholder.contains(QDir::homePath() + QLatin1Char('/')));
}

TEST_F(CounterAuthoritySettingsViewTest, TheChosenCACertificateDecidesWhetherTheServerIsTrusted)
{
    auto view = page();
    fillIn(*view, m_server->password());
    // The open panel fills the field with the file picked.
    QTimer::singleShot(0, [&] {
        // The timer is set before the click, so this also runs when a modal panel holds up the
        // click until it closes.
        TestSupport::waitUntil([] { return QApplication::activeModalWidget() != nullptr; }, 5000);
        // The panel may be the active modal widget or just a child of the window, so both places
        // are searched.
        auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!panel)
            panel = view->window()->findChild<QFileDialog*>();
        // A failed assertion leaves only this lambda; the test itself goes on to the wait below,
        // which then fails on the empty field.
        ASSERT_NE(panel, nullptr);
        panel->selectFile(m_server->otherCaCertificate());
        // QFileDialog makes accept() protected, while it is public in QDialog; the call is virtual
        // and still reaches the file dialog's own version.
        static_cast<QDialog*>(panel)->accept();
    });
    QTest::mouseClick(button(view.get(), "counterAuthorityChooseCACertificate"), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !view->caCertificateField()->text().isEmpty(); }, 10000));
    EXPECT_EQ(view->caCertificateField()->text(), m_server->otherCaCertificate());

    // The password is right this time, so only the foreign CA can be the reason for the refusal.
    QTest::mouseClick(button(view.get(), "counterAuthorityAttach"), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return settled(*view); }, 20000));
    EXPECT_EQ(view->state(), State::detached);
    EXPECT_TRUE(view->stateText().contains(QStringLiteral("nicht vertrauenswürdig")));
    // The message names the chosen file, so the user can see which certificate did not fit.
    EXPECT_TRUE(view->stateText().contains(m_server->otherCaCertificate())) << view->stateText().toStdString();
    render(view.get(), QStringLiteral("counter-authority-untrusted.png"));

    // Only the CA changes. The other fields are not typed again, so this also shows that the
    // refusal left them filled.
    type(view->caCertificateField(), m_server->caCertificate());
    QTest::mouseClick(button(view.get(), "counterAuthorityAttach"), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return settled(*view); }, 20000));
    EXPECT_EQ(view->state(), State::reachable) << view->stateText().toStdString();
    // The file has to be stored with the connection, as later connections are checked against it
    // too.
    EXPECT_EQ(m_settings.database().caCertificateFile, m_server->caCertificate());
    EXPECT_FALSE(view->caCertificateField()->isEnabled());
}

TEST_F(CounterAuthoritySettingsViewTest, AttachedDatabaseThatDoesNotAnswerShowsWhy)
{
    // Kept as attached earlier; the server has moved away since.
    CounterDatabase gone = m_server->database();
    // Only the port differs from the running server, so host, user and password cannot be the
    // cause of the failure.
    gone.port = 1;
    bool kept = false;
    // The flag can be checked right after the call because the map store answers within it; no
    // event loop has to run.
    m_settings.keep(gone, m_server->password(), [&](std::optional<QString> failure) { kept = !failure; });
    ASSERT_TRUE(kept);
    // m_attached was built before the database was kept, so it has to read the settings again.
    m_attached.reload();

    auto view = page();
    // Nothing is clicked: opening the page with an attached database starts the check by itself.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return settled(*view); }, 20000));
    EXPECT_EQ(view->state(), State::unreachable);
    EXPECT_TRUE(view->stateText().startsWith(QStringLiteral("Keine Verbindung zur Zählerdatenbank")))
        << view->stateText().toStdString();
    EXPECT_TRUE(button(view.get(), "counterAuthorityCheck")->isVisible());
    render(view.get(), QStringLiteral("counter-authority-unreachable.png"));
}

TEST_F(CounterAuthoritySettingsViewTest, DetachingAsksFirstAndThenForgetsTheDatabase)
{
    bool kept = false;
    m_settings.keep(m_server->database(), m_server->password(), [&](std::optional<QString> failure) { kept = !failure; });
    ASSERT_TRUE(kept);
    m_attached.reload();
    auto view = page();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return settled(*view); }, 20000));
    EXPECT_EQ(view->state(), State::reachable);

    // Looked up anew at each use, because the box exists only after the click and may be gone
    // after an answer; null means there is none.
    auto question = [&] { return view->findChild<QMessageBox*>(QStringLiteral("counterAuthorityDetachConfirmation")); };
    QTest::mouseClick(button(view.get(), "counterAuthorityDetach"), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return question() && question()->isVisible(); }));
    render(question(), QStringLiteral("counter-authority-detach-question.png"));
    // Cancelling keeps everything.
    question()->reject();
    // Lets the page finish with the cancelled question before the settings are checked and the
    // question is asked again.
    TestSupport::deliverQueued();
    EXPECT_TRUE(m_settings.isAttached());

    QTest::mouseClick(button(view.get(), "counterAuthorityDetach"), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return question() && question()->isVisible(); }));
    QPushButton* detach = nullptr;
    for (QAbstractButton* candidate : question()->buttons()) {
        // The button is found by its role and not by its text, so the wording can change without
        // breaking the test.
        if (question()->buttonRole(candidate) == QMessageBox::DestructiveRole)
            detach = qobject_cast<QPushButton*>(candidate);
    }
    ASSERT_TRUE(detach);
    detach->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_settings.isAttached(); }));
    // The result is not used: after a timeout the next line fails and shows the state the page is
    // really in.
    TestSupport::waitUntil([&] { return view->state() == State::detached; });
    EXPECT_EQ(view->state(), State::detached);
    // Detaching has to reach all places: the authority, the stored password and the page, which
    // can be filled in again.
    EXPECT_FALSE(m_attached.numberAuthority());
    EXPECT_TRUE(m_secrets.secrets.isEmpty());
    EXPECT_TRUE(view->hostField()->isEnabled());
    EXPECT_TRUE(button(view.get(), "counterAuthorityAttach")->isVisible());
}

} // namespace
