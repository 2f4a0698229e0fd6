// The company management screens offscreen: which actions the screen of one company offers, enables
// and explains for each kind of company, the confirmations and the alert of a failed action, the
// rows' subtitles, and the device list of the add-company wizard.
#include "CompanyTestSupport.h"
#include "LayoutCheck.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "company/views/CompanyDeviceCheckStep.h"
#include "company/views/CompanyDetailManagementView.h"
#include "company/views/CompanyRowLabel.h"
#include "company/views/SettingsActionRow.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"
#include "store/UserDefaults.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageBox>

#include <gmock/gmock.h>

using namespace CompanyTestSupport;

namespace {

using LocalizedStrings::text;

void clickButton(QMessageBox* box, const QString& title)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == title) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << qPrintable(title);
}

} // namespace

class CompanyManagementViews : public StoreTest
{
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        m_company = std::make_unique<ActiveCompany>(defaults());
        m_company->observe(view());
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            m_alerts.append(title + QStringLiteral(" | ") + message);
        });
    }
    void TearDown() override
    {
        setSaveFailureAlertPresenter({});
        m_company.reset();
        StoreTest::TearDown();
    }

    CompanyEntry entryOf(const CompanyScope& scope) const
    {
        for (const CompanyEntry& entry : m_company->companies() + m_company->archivedCompanies()) {
            if (entry.scope == scope)
                return entry;
        }
        return {};
    }

    std::unique_ptr<ActiveCompany> m_company;
    QStringList m_alerts;
};

TEST_F(CompanyManagementViews, ActionsAndHintsFollowTheCompanysState)
{
    insertMainProfile(view(), QStringLiteral("Haupt GmbH"));
    AdditionalCompany* second = insertCompany(view(), QStringLiteral("Zweit KG"));
    ASSERT_SAVED(view());
    m_company->refresh(view());
    const CompanyScope secondScope = CompanyScope::additional(second->id());

    struct Expectation
    {
        bool switchRow;
        bool archiveShown;
        bool archiveEnabled;
        bool restoreShown;
        bool deleteShown;
        bool deleteEnabled;
        QString hint;
    };
    const auto check = [&](const CompanyScope& scope, const Expectation& e, const char* what) {
        CompanyDetailManagementView screen(entryOf(scope), view(), *m_company);
        SCOPED_TRACE(what);
        EXPECT_EQ(screen.switchRow() != nullptr, e.switchRow);
        EXPECT_EQ(screen.archiveRow() != nullptr, e.archiveShown);
        if (screen.archiveRow()) {
            EXPECT_EQ(screen.archiveRow()->isEnabled(), e.archiveEnabled);
            EXPECT_DOUBLE_EQ(screen.archiveRow()->drawnOpacity(), e.archiveEnabled ? 1.0 : 0.5);
        }
        EXPECT_EQ(screen.restoreRow() != nullptr, e.restoreShown);
        EXPECT_EQ(screen.deleteRow() != nullptr, e.deleteShown);
        if (screen.deleteRow()) {
            EXPECT_EQ(screen.deleteRow()->isEnabled(), e.deleteEnabled);
        }
        EXPECT_EQ(screen.shownHint(), e.hint);
    };

    // The active main company beside another one.
    check(CompanyScope::main(), { false, true, false, false, false, false, text("company.manage.activeHint") }, "active main");
    // An empty additional company that is not active: everything offered, no hint.
    check(secondScope, { true, true, true, false, true, true, QString() }, "empty additional");
    // With a record it can no longer be deleted.
    auto* client = view().insert<Client>();
    assign(client, secondScope);
    ASSERT_SAVED(view());
    check(secondScope, { true, true, true, false, true, false, text("company.manage.hasDataHint") }, "with records");

    // The main company archived while the other is active: Restore, no hint, never a delete row.
    m_company->select(secondScope, view());
    ASSERT_TRUE(CompanyDirectory::archive(CompanyScope::main(), Date::now(), view()).ok());
    check(CompanyScope::main(), { false, false, false, true, false, false, QString() }, "archived main");
    // The only company that is not archived, seen while it is not the active one (the active company
    // was just deleted elsewhere): it cannot be archived, and the hint says it is the last one.
    m_company->setScope(CompanyScope::additional(QUuid::createUuid()));
    check(secondScope, { true, true, false, false, true, false, text("company.manage.lastHint") }, "last one");
}

TEST_F(CompanyManagementViews, ArchiveAsksRestoreRunsAtOnceAndFailuresAreReported)
{
    insertMainProfile(view(), QStringLiteral("Haupt GmbH"));
    AdditionalCompany* second = insertCompany(view(), QStringLiteral("Zweit KG"));
    ASSERT_SAVED(view());
    m_company->refresh(view());
    const CompanyScope scope = CompanyScope::additional(second->id());
    CompanyDetailManagementView screen(entryOf(scope), view(), *m_company);

    // Cancelling the question changes nothing.
    screen.archiveTapped();
    ASSERT_NE(screen.confirmation(), nullptr);
    EXPECT_EQ(screen.confirmation()->text(), LocalizedStrings::format(QStringLiteral("company.archive.confirm %@"), { QStringLiteral("Zweit KG") }));
    clickButton(screen.confirmation(), text("Abbrechen"));
    EXPECT_FALSE(second->archivedAt().has_value());

    screen.archiveTapped();
    clickButton(screen.confirmation(), text("company.archive"));
    EXPECT_TRUE(second->archivedAt().has_value());
    EXPECT_TRUE(screen.isArchived());
    EXPECT_EQ(screen.statusText(), text("company.archived"));
    ASSERT_NE(screen.restoreRow(), nullptr);
    EXPECT_EQ(screen.switchRow(), nullptr);

    screen.restoreTapped();
    EXPECT_FALSE(second->archivedAt().has_value());
    EXPECT_EQ(screen.statusText(), text("company.notActive"));

    // A failed delete: the alert with the reverted note, the actions stay.
    auto* expense = view().insert<Expense>();
    expense->setLockedAt(Date::now());
    ASSERT_SAVED(view());
    view().deleteObject(expense);
    screen.deleteTapped();
    clickButton(screen.confirmation(), text("company.delete"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_alerts.isEmpty(); }));
    EXPECT_TRUE(m_alerts.first().startsWith(text("Speichern fehlgeschlagen") + QStringLiteral(" | ")));
    EXPECT_TRUE(m_alerts.first().endsWith(text("saveFailure.reverted")));
    EXPECT_FALSE(screen.isDeleted());
    EXPECT_NE(CompanyDirectory::profile(scope, view()), nullptr);

    // Once the obstacle is gone the delete goes through; only the header stays.
    view().rollback();
    screen.deleteTapped();
    clickButton(screen.confirmation(), text("company.delete"));
    EXPECT_TRUE(screen.isDeleted());
    EXPECT_EQ(screen.deleteRow(), nullptr);
    EXPECT_EQ(screen.titleText(), QStringLiteral("Zweit KG"));
    EXPECT_EQ(CompanyDirectory::profile(scope, view()), nullptr);
}

TEST_F(CompanyManagementViews, RowSubtitles)
{
    CompanyEntry main { CompanyScope::main(), QStringLiteral("Haupt GmbH"), QStringLiteral("Kassel"), QStringLiteral("HG"),
        std::nullopt, false };
    EXPECT_EQ(CompanyRowLabel::subtitle(main), text("company.main") + QStringLiteral(" \u00B7 Kassel"));
    CompanyEntry other { CompanyScope::additional(QUuid::createUuid()), QStringLiteral("Zweit"), QString(),
        QStringLiteral("Z"), std::nullopt, false };
    EXPECT_EQ(CompanyRowLabel::subtitle(other), text("company.additional"));
    other.city = QStringLiteral("Graz");
    other.isArchived = true;
    EXPECT_EQ(CompanyRowLabel::subtitle(other), text("company.archived"));
    // An archived row never carries the check mark.
    CompanyRowLabel archivedRow(other, true, true);
    EXPECT_FALSE(archivedRow.showsCheckmark());
}

TEST_F(CompanyManagementViews, DeviceListMarksThisInstallationAndOlderVersions)
{
    const QList<std::pair<QString, bool>> versions = { { QStringLiteral("1.9.3"), true }, { QString(), true },
        { QStringLiteral("2.0"), false }, { QStringLiteral("2.0.1"), false }, { QStringLiteral("10.1"), false } };
    for (const auto& [version, older] : versions)
        EXPECT_EQ(CompanyDeviceCheckStep::isOlderVersion(version), older) << qPrintable(version);
    EXPECT_EQ(CompanyDeviceCheckStep::displayName(QStringLiteral("iOS")), QStringLiteral("iPhone"));
    // Linux is this build's desktop, pictured like the Mac rather than a phone.
    EXPECT_EQ(CompanyDeviceCheckStep::symbolName(QStringLiteral("Linux")), QStringLiteral("desktopcomputer"));
    EXPECT_EQ(CompanyDeviceCheckStep::symbolName(QStringLiteral("iOS")), QStringLiteral("iphone"));
    EXPECT_EQ(CompanyDeviceCheckStep::displayName(QStringLiteral("Linux")), QStringLiteral("Linux"));

    defaults().setValue(QStringLiteral("recurrenceClaimDeviceToken"), qint64(77));
    const auto report = [&](qint64 token, const QString& platform, const QString& version, int daysAgo) {
        auto* device = view().insert<DeviceReport>();
        device->setInstallationToken(token);
        device->setPlatform(platform);
        device->setAppVersion(version);
        device->setLastSeenAt(Date::now().addingSeconds(-86400.0 * daysAgo));
    };
    // This installation runs the version that adds companies and reported today; the Mac lags behind.
    report(5, QStringLiteral("macOS"), QStringLiteral("1.5"), 3);
    report(77, QStringLiteral("Linux"), QStringLiteral("2.1"), 0);
    ASSERT_SAVED(view());
    CompanyDeviceCheckStep step(view(), &defaults());
    step.loadDevices();
    ASSERT_EQ(step.devices().size(), 2);
    EXPECT_TRUE(step.devices().first().isThisDevice);
    const QString older = text("company.devices.olderVersion");
    int warnings = 0;
    for (const QLabel* label : step.findChildren<QLabel*>())
        warnings += label->text() == older ? 1 : 0;
    EXPECT_EQ(warnings, 1) << "only the Mac is told to update";
    EXPECT_FALSE(step.isConfirmed());
    EXPECT_THAT(LayoutCheck::picture(&step, QCoreApplication::applicationDirPath(), QStringLiteral("company-add-devices.png")),
        testing::IsEmpty());
}
