// The shared counter database in the running application: detached, issuing and reconciliation
// stay local and the settings window offers the page; attached, the authority is in use from the
// start and nothing counts as confirmed before it answers.
#include "LayoutCheck.h"
#include "ForgottenPasswords.h"
#include "ShellFixture.h"

#include "app/SettingsView.h"
#include "company/views/SettingsActionRow.h"
#include "app/AppWindow.h"
#include "app/AppWindows.h"
#include "app/TallwickApp.h"
#include "model/Invoice.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "numbering/authority/views/CounterAuthoritySettingsView.h"

#include <QDir>

namespace {

class SharedCountersApp : public ShellTest
{
protected:
    void TearDown() override
    {
        m_app.reset();
        ShellTest::TearDown();
    }
    Invoice* flaggedInvoice()
    {
        auto* invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(QStringLiteral("RE-2025-004"));
        invoice->setStatusRaw(QStringLiteral("sent"));
        invoice->setNumberNeedsConfirmation(true);
        invoice->setNumberPeriod(2025);
        EXPECT_TRUE(view().saveIfChanged().ok());
        return invoice;
    }
    void start() { m_app = std::make_unique<TallwickApp>([this] { return services(); }); }

    std::unique_ptr<TallwickApp> m_app;
};

TEST_F(SharedCountersApp, DetachedNumbersStayLocalAndTheSettingsOfferThePage)
{
    addMainProfile(QStringLiteral("Muster GmbH"));
    Invoice* invoice = flaggedInvoice();
    start();
    ASSERT_TRUE(AttachedNumberAuthority::shared());
    EXPECT_FALSE(AttachedNumberAuthority::currentNumberAuthority());
    EXPECT_FALSE(AttachedNumberAuthority::currentRecurrenceClaims());
    // Without an authority the start's reconciliation confirms locally.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !invoice->numberNeedsConfirmation(); }));

    AppWindow* settings = m_app->windows().showSettingsWindow();
    ASSERT_TRUE(activate(settings));
    auto* root = settings->findChild<SettingsView*>();
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->row(QStringLiteral("sharedNumbers")));
    root->row(QStringLiteral("sharedNumbers"))->click();
    auto* page = settings->findChild<CounterAuthoritySettingsView*>();
    ASSERT_TRUE(page);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return page->isVisible(); }));
    EXPECT_EQ(page->state(), CounterAuthoritySettingsView::State::detached);
    settings->resize(980, 700);
    LayoutCheck::settle(settings);
    EXPECT_TRUE(settings->grab().save(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("settings-shared-numbers.png"))));
    EXPECT_THAT(LayoutCheck::problems(settings), testing::IsEmpty());
}

TEST_F(SharedCountersApp, AttachedDatabaseIsUsedFromTheStartAndConfirmsNothingWhileItCannotAnswer)
{
    // Attached on an earlier run; this time its password is not in the keyring.
    ForgottenPasswords secrets;
    CounterAuthoritySettings earlier(*m_defaults, secrets);
    CounterDatabase database;
    database.host = QStringLiteral("127.0.0.1");
    database.port = 1;
    database.database = QStringLiteral("quorvel");
    database.user = QStringLiteral("buero");
    earlier.keep(database, QStringLiteral("geheim"), [](std::optional<QString>) { });
    ASSERT_TRUE(earlier.isAttached());
    addMainProfile(QStringLiteral("Muster GmbH"));
    Invoice* invoice = flaggedInvoice();

    start();
    const std::shared_ptr<NumberAuthority> authority = AttachedNumberAuthority::currentNumberAuthority();
    ASSERT_TRUE(authority);
    EXPECT_TRUE(AttachedNumberAuthority::currentRecurrenceClaims());
    std::optional<NumberAuthorityError> refused;
    authority->claimNext(QStringLiteral("invoice"), 2025, 4, {}, [&](auto answer) {
        if (const auto* error = std::get_if<NumberAuthorityError>(&answer))
            refused = *error;
    });
    EXPECT_EQ(refused, NumberAuthorityError::couldNotClaim) << "no number is taken silently";

    // The start's reconciliation has run (and runs again once the keyring has answered).
    EXPECT_TRUE(TestSupport::waitUntil([&] { return invoice->numberNeedsConfirmation(); }));
}

} // namespace
