// A store, user defaults and an active company of their own for the shell's tests, and helpers to
// drive windows offscreen.
#pragma once

#include "TestSupport.h"
#include "logic/StoreFixture.h"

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
#include "ui/views/SheetDialog.h"

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

// Deletes the windows that are open, each with its sheets and dialogs.
inline void deleteOpenWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->parentWidget())
            windows.append(window);
    }
    for (const QPointer<QWidget>& window : windows)
        delete window.data();
}

// The first shown widget of the type below the root.
template <typename T> T* visibleChild(QWidget* root)
{
    for (T* widget : root->findChildren<T*>()) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The first shown widget of the type in any window of the application, a window itself included.
template <typename T> T* shownWidget()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* self = qobject_cast<T*>(window); self && self->isVisible())
            return self;
        for (T* found : window->findChildren<T*>()) {
            if (found->isVisible())
                return found;
        }
    }
    return nullptr;
}

// The shown sheet that holds a T, and that T.
template <typename T> std::pair<SheetDialog*, T*> sheetWith()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* sheet = qobject_cast<SheetDialog*>(widget); sheet && sheet->isVisible()) {
            if (T* found = sheet->findChild<T*>())
                return { sheet, found };
        }
    }
    return { nullptr, nullptr };
}

class ShellTest : public StoreFixture
{
protected:
    void TearDown() override
    {
        // Windows first: they hold on to the services below.
        deleteOpenWindows();
        StoreFixture::TearDown();
    }

    AppServices services() { return { *m_controller, *m_company, *m_defaults }; }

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
