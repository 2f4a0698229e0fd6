// The application type: runs the start-up sequence once per process, then opens the windows with
// their menu bar and routes what reaches the application from outside.
#pragma once

#include "app/AppServices.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class AppDelegate;
class AppMenus;
class UpdateChecker;
class AppWindows;
class FocusedWindowTracker;

class TallwickApp : public QObject
{
    Q_OBJECT

public:
    // The services of the process; tests hand in their own store.
    using ServicesFactory = std::function<AppServices()>;

    explicit TallwickApp(ServicesFactory services = &AppServices::shared, QObject* parent = nullptr);
    ~TallwickApp() override;

    // Names, the German translations of Qt's own texts, the save-failure alert and the quit on
    // SIGTERM: what the process sets up before the store.
    static void configureProcess();
    // The process's names: the code name Tallwick where files and settings are found, the product's
    // name Quorvel where a user reads it (window and alert titles).
    static void nameProcess();
    // Loads the German translations of Qt's own texts (key names such as "Strg", standard dialogs);
    // false when they are not installed.
    static bool installQtTranslations();
    // The feedback server's address in the settings and the keyring entry of its key.
    static constexpr const char* feedbackBaseURLKey = "feedback.baseURL";
    static constexpr const char* feedbackKeyAccount = "feedback.apiKey";
    // Configures the feedback package once the key has been read from the keyring; nothing when the
    // address or the key is missing.
    static void configureFeedback(UserDefaults& defaults);
    // Hands the feedback form the e-mail check of every other form, which the package cannot call.
    static void installFeedbackEmailCheck();

    // The steps of the start-up sequence in the order they ran.
    const QStringList& startupSteps() const { return m_startupSteps; }

    AppDelegate& delegate() const { return *m_delegate; }
    const AppServices& services() const { return *m_services; }
    AppWindows& windows() const { return *m_windows; }
    FocusedWindowTracker& focus() const { return *m_focus; }
    AppMenus& menus() const { return *m_menus; }
    UpdateChecker& updates() const { return *m_updates; }
    // "Nach Updates suchen …": the feed's answer in a notice; without a feed, the notice says so.
    void checkForUpdates();

    // The first window of the main group, at launch.
    void openMainWindow();
    // Opens a further window exactly as the menu item "Neues Fenster" does.
    void openWindowThroughMenu();
    // Files handed to the application by the desktop at launch; they bring no window forward.
    void openFiles(const QStringList& files);
    // A later start handed over its files (perhaps none): they are routed as opened files, and a
    // window comes forward, from minimised too; a new one when no main or additional window is open.
    void receiveHandOver(const QStringList& files);
    // Quits unless an editor holds unsaved input and the user keeps editing.
    void requestQuit();

private:
    void buildScenes();
    void bringWindowForward();
    void showAbout();
    void updateCheckTip();

    QStringList m_startupSteps;
    AppDelegate* m_delegate = nullptr;
    std::optional<AppServices> m_services;
    FocusedWindowTracker* m_focus = nullptr;
    AppWindows* m_windows = nullptr;
    AppMenus* m_menus = nullptr;
    UpdateChecker* m_updates = nullptr;
};
