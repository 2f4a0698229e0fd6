// A store, user defaults and an active company of their own for the shell's tests, and helpers to
// drive windows offscreen.
#pragma once

#include "TestSupport.h"

#include "app/AppServices.h"
#include "app/AppWindow.h"
#include "app/AppWindows.h"
#include "app/ContentView.h"
#include "app/MainWindowRoot.h"
#include "app/TallwickApp.h"
#include "company/ActiveCompany.h"
#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/PersistenceController.h"
#include "store/UserDefaults.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

class ShellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_defaults = std::make_unique<UserDefaults>(m_dir.filePath(QStringLiteral("defaults.ini")));
        m_controller = std::make_unique<PersistenceController>(
            false, m_dir.filePath(QStringLiteral("Tallwick.sqlite")), m_defaults.get());
        ASSERT_FALSE(m_controller->loadState()->error().has_value());
        m_company = std::make_unique<ActiveCompany>(*m_defaults);
    }

    void TearDown() override
    {
        // Windows first: they hold on to the services below.
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->parentWidget())
                windows.append(window);
        }
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
        TestSupport::spin(0);
        m_company.reset();
        m_controller.reset();
        m_defaults.reset();
    }

    AppServices services() { return { *m_controller, *m_company, *m_defaults }; }
    ObjectContext& view() { return m_controller->viewContext(); }

    CompanyProfile* addMainProfile(const QString& name)
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(name);
        EXPECT_TRUE(view().saveIfChanged().ok());
        return profile;
    }

    AdditionalCompany* addAdditionalCompany(const QString& name)
    {
        auto* company = view().insert<AdditionalCompany>();
        company->setCompanyName(name);
        EXPECT_TRUE(view().saveIfChanged().ok());
        return company;
    }

    int mainProfileCount() { return view().count(FetchRequest(CompanyProfile::entityDescription())).valueOr(-1); }

    // Makes the window the active one, as a click on it would; a sheet of the window may take the focus.
    static bool activate(QWidget* window)
    {
        window->show();
        window->activateWindow();
        return TestSupport::waitUntil([window] {
            for (QWidget* active = QApplication::activeWindow(); active; active = active->parentWidget()) {
                if (active == window)
                    return true;
            }
            return false;
        });
    }

    QTemporaryDir m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<PersistenceController> m_controller;
    std::unique_ptr<ActiveCompany> m_company;
};

// The running application over a main company profile, and its windows as the user opens them.
class AppShellTest : public ShellTest
{
protected:
    explicit AppShellTest(QString profileName = QStringLiteral("Muster GmbH"))
        : m_profileName(std::move(profileName))
    {
    }

    void SetUp() override
    {
        ShellTest::SetUp();
        addMainProfile(m_profileName);
        m_app = std::make_unique<TallwickApp>([this] { return services(); });
    }
    void TearDown() override
    {
        m_app.reset();
        ShellTest::TearDown();
    }

    static ContentView* contentOf(AppWindow* window)
    {
        return static_cast<MainWindowRoot&>(window->root()).contentView();
    }

    // A further window, active and with its content shown.
    AppWindow* openWindow()
    {
        AppWindow* window = m_app->windows().openAdditionalWindow();
        EXPECT_TRUE(activate(window));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return contentOf(window) && contentOf(window)->hasAppeared(); }));
        return window;
    }

    std::unique_ptr<TallwickApp> m_app;

private:
    QString m_profileName;
};
