// The application type.
#include "app/TallwickApp.h"

#include "app/AppDelegate.h"
#include "app/AppLockPasswordDialog.h"
#include "app/AppLockWindowCoordinator.h"
#include "app/logic/AppLockManager.h"
#include "app/AppMenus.h"
#include "app/logic/UpdateChecker.h"
#include "app/UpdateNotice.h"
#include "app/AppWindow.h"
#include "app/AppWindows.h"
#include "app/FocusedWindowTracker.h"
#include "app/logic/IssuingStateBridge.h"
#include "app/logic/StepTrace.h"
#include "export/TemporaryFolders.h"
#include "backup/CounterStoreImportState.h"
#include "app/logic/AppRouter.h"
#include "catalog/views/CatalogItemPickerView.h"
#include "company/ActiveCompany.h"
#include "einvoice/archive/IssuingArchive.h"
#include "invoices/editor_views/DocumentEditorFrame.h"

#include "company/onboarding/DeviceToken.h"
#include "model/DocumentSequence.h"
#include "model/PersistenceController.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "numbering/authority/KeyringSecretStore.h"
#include "Pellaro/APIClient.h"
#include "Pellaro/IdentifierKeyring.h"
#include "Pellaro/Pellaro.h"
#include "numbering/issuing/DocumentIssuer.h"
#include "numbering/issuing/DraftTemplateHook.h"
#include "numbering/issuing/InvoiceArchiving.h"
#include "receipts/CounterStoreMonitor.h"
#include "receipts/ReceiptInbox.h"
#include "recurring/RecurringDraftRelease.h"
#include "recurring/RecurringInvoiceScheduler.h"
#include "Murello/IsolatedReader.h"
#include "reports/DashboardShares.h"
#include "numbering/issuing/NumberingReconciler.h"
#include "store/LocalizedStrings.h"
#include "company/views/IdentifierHints.h"
#include "Pellaro/views/PellaroEmailCheck.h"
#include "store/QtTranslations.h"
#include "store/SaveFailure.h"
#include "store/UserDefaults.h"
#include "ui/AppTextSize.h"
#include "ui/views/ButtonKeys.h"
#include "ui/views/ButtonMnemonics.h"
#include "ui/views/FocusRing.h"
#include "ui/views/FocusReturn.h"
#include "ui/views/ScrollBarStyle.h"
#include "ui/views/MenuPickerBox.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/SymbolIcon.h"
#include "ui/views/WindowCloseKeys.h"

#include <QAction>
#include <QApplication>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QDesktopServices>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <csignal>
#include <malloc.h>
#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcReceiptWindow, "com.vorlix.Tallwick.Belegeingang")

namespace {

int terminationSocket[2] = { -1, -1 };

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(terminationSocket[0], &byte, 1);
}

void installTerminationHandler()
{
    // A session that ends sends SIGTERM: quit through the event loop so that everything closes in order.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, terminationSocket) != 0)
        return;
    auto* notifier = new QSocketNotifier(terminationSocket[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        notifier->setEnabled(false);
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(terminationSocket[1], &byte, 1);
        // Not quit(): that asks every window to close first, and a window may refuse.
        QCoreApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

} // namespace

void TallwickApp::nameProcess()
{
    QApplication::setOrganizationName(QStringLiteral("vorlix"));
    QApplication::setOrganizationDomain(QStringLiteral("vorlix.com"));
    QApplication::setApplicationName(QStringLiteral("Tallwick"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorvel"));
}

void TallwickApp::configureProcess()
{
    // The readings off the interface thread each take large passing amounts (a list's search texts,
    // the first computation of the dashboard's shares): with a heap per thread the memory one of them
    // freed stays with its thread, and the process held twice what it used. Two heaps serve them all.
    mallopt(M_ARENA_MAX, 2);
    // A block of a megabyte or more (a list of every client, a reading's texts) is mapped apart and
    // handed back to the system when freed. Left to itself the allocator raises that bound to the
    // largest block freed so far, up to 32 MB: after an import the passing blocks of every later
    // reading came from the heaps, between objects that stay, and what they freed stayed with it.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    nameProcess();
    QApplication::setApplicationVersion(QStringLiteral(TALLWICK_VERSION));
    qApp->setProperty("applicationBuild", QStringLiteral(TALLWICK_BUILD));
    // The interface is German whatever the session's language is.
    LocalizedStrings::useInterfaceLocale();
    QGuiApplication::setDesktopFileName(QStringLiteral("com.vorlix.Tallwick"));
    if (!installQtTranslations())
        qWarning("Deutsche Übersetzungen von Qt fehlen (Paket qt6-translations-l10n)");
    SymbolIcon::installIconTheme();
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ScrollBarStyle::install(*application);
        FocusRing::install(*application);
        FocusReturn::install(*application);
        ButtonKeys::install(*application);
        ButtonMnemonics::install(*application);
        WindowCloseKeys::install(*application);
        MenuPickerBox::styleEveryMenu(*application);
    }
    installTerminationHandler();
    // A quit ends what reads receipts in helper processes at once: the files are read again when
    // they are opened again, and nothing is saved of a reading that did not end.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { Murello::stopReadings(); });

    setSaveFailureAlertPresenter([](const QString& title, const QString& message) {
        QWidget* window = QApplication::activeWindow();
        if (!window || !window->isVisible())
            return;
        HouseAlert* alert = HouseAlert::headed(QMessageBox::Warning, title, message, window);
        alert->setStandardButtons(QMessageBox::Ok);
        alert->setWindowModality(Qt::WindowModal);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->open();
    });
}

bool TallwickApp::installQtTranslations()
{
    // The interface is German whatever the session's language is.
    return QtTranslations::installGerman();
}

TallwickApp::TallwickApp(ServicesFactory services, QObject* parent)
    : QObject(parent)
{
    StepTrace trace;
    trace.run(QStringLiteral("appDelegate"), [&] { m_delegate = new AppDelegate(this); });
    trace.run(QStringLiteral("persistence"), [&] {
        // Opening the store happens here; a store that fails to open is kept in the load state.
        m_services.emplace(services());
        m_services->persistence.setDuplicateSequenceMerger(
            [](ObjectContext& view) { (void)DocumentSequence::mergeDuplicates(view); });
        // The shared counter database attached in the settings: issuing, the reconciliation and the
        // recurring scheduler take its authority and claims through AttachedNumberAuthority.
        UserDefaults& defaults = m_services->defaults;
        auto* counters = new AttachedNumberAuthority(defaults, std::make_unique<KeyringSecretStore>(),
            [&defaults] { return DeviceToken::current(defaults); }, this);
        AttachedNumberAuthority::setShared(counters);
        // The recurring runs claim each due date in the shared database while one is attached.
        RecurringInvoiceScheduler::setClaimsProvider(&AttachedNumberAuthority::currentRecurrenceClaims);
        RecurringInvoiceScheduler::setClaimsPreparer([](const RecurringInvoiceScheduler::PlannedClaims& planned,
                                                         AttachedNumberAuthority::PreparedClaimsDone done) {
            auto occurrences = [](const QList<std::pair<QUuid, Date>>& dates) {
                QList<PreparedRecurrenceClaims::Occurrence> list;
                for (const auto& [templateId, date] : dates)
                    list.append({ templateId, date.toDateTime() });
                return list;
            };
            AttachedNumberAuthority::prepareRecurrenceClaims(
                occurrences(planned.releases), occurrences(planned.claims), std::move(done));
        });
        // After merges from elsewhere, and once at start, numbers taken without confirmation are
        // confirmed as a task on the main thread that nobody waits for.
        auto reconcile = [](ObjectContext& view) {
            QTimer::singleShot(0, &view, [&view] {
                NumberingReconciler(view, AttachedNumberAuthority::currentNumberAuthority()).run();
            });
        };
        m_services->persistence.setNumberingReconciler(reconcile);
        // Every save of the store keeps the dashboard's shares of what it changes: installed here,
        // where the store is opened, before any window or service saves.
        DashboardShares::install(m_services->persistence.container().store());
        if (!m_services->persistence.loadState()->error())
            reconcile(m_services->persistence.viewContext());
        // Once the password is read (and after every attaching), the flags wait no longer.
        PersistenceController* persistence = &m_services->persistence;
        connect(counters, &AttachedNumberAuthority::changed, this, [persistence, reconcile] {
            if (!persistence->loadState()->error())
                reconcile(persistence->viewContext());
        });
        counters->reload();
        // The issuing controls follow the documents being issued.
        IssuingStateSource::setShared(new IssuingStateBridge(this));
        // Issuing freezes each invoice into its archive; the trash and the cancellations refresh the
        // archived payment state and read the numbers of archived delivery notes and confirmations.
        InvoiceArchiving::install(IssuingArchive::functions());
        // A generated draft that leaves for the trash, or for good, gives its due date back to its
        // recurring template; the release is recorded once the save has succeeded.
        DraftTemplateHook::install([&defaults](Invoice& draft, DraftTemplateHook::Reason, ObjectContext&, const Date& now) {
            const QList<PendingRecurrenceReleases::Entry> releases = RecurringDraftRelease::rewindTemplate(draft, now);
            return DraftTemplateHook::AfterSave([releases, &defaults] { RecurringDraftRelease::queueReleases(releases, defaults); });
        });
        // Positions are taken from the catalog of the document's company.
        ObjectContext& view = m_services->persistence.viewContext();
        auto catalogPicker = [&view](QWidget* anchor, const CompanyScope& scope,
                                 std::function<void(QList<const CatalogItem*>)> picked) {
            CatalogItemPickerView::present(anchor, view, scope, [picked](const QList<CatalogItem*>& items) {
                picked(QList<const CatalogItem*>(items.cbegin(), items.cend()));
            });
        };
        DocumentEditorFrame::setCatalogPicker(catalogPicker);
    });
    trace.run(QStringLiteral("updateChecker"), [&] {
        // Checks only when asked from the menu; the package manager installs what it finds.
        m_updates = new UpdateChecker(m_services->defaults, QApplication::applicationVersion(), this);
        connect(m_updates, &UpdateChecker::finished, this, [](const UpdateChecker::Outcome& outcome) {
            UpdateNotice::present(QApplication::activeWindow(), outcome, QApplication::applicationVersion(),
                [](const QUrl& url) { QDesktopServices::openUrl(url); });
        });
    });
    trace.run(QStringLiteral("appLockCoordinator"), [&] {
        // Before the first window: a process started with the lock on shows every window covered.
        static AppLockPasswordDialog* prompt = new AppLockPasswordDialog;
        AppLockPrompter::install(prompt);
        AppLockWindowCoordinator::shared().start();
    });
    trace.run(QStringLiteral("temporaryFolders"), [&] {
        // Received receipts of an earlier run, stale exports and temporary backups, all inside this
        // user's own temporary folder; an export folder still live is kept, however old.
        if (const std::optional<QString> folder = TemporaryFolders::privateFolder())
            TemporaryFolders::cleanUp(*folder, QDateTime::currentDateTime(), &TemporaryFolders::isLiveExportFolder);
    });
    trace.run(QStringLiteral("storageFullState"), [&] {
        // Every run starts not full; the issuer reports the number server's full storage to the monitor.
        CounterStoreMonitor::shared().clearStorageFull();
        DocumentIssuer::installStorageFullHandler(
            [](const Date& since) { CounterStoreMonitor::shared().markStorageFull(since); });
    });
    trace.run(QStringLiteral("importState"), [&] {
        // The store is local: nothing imports at start, so a restore need not wait.
        if (!CounterStoreImportState::shared().hasObserver())
            CounterStoreImportState::shared().setHasFinishedImport(true);
    });
    trace.run(QStringLiteral("receiptWindowOpener"), [&] {
        // What the receipt inbox will call: a window through "Neues Fenster" when no window takes files.
        m_delegate->setWindowOpener([this] { openWindowThroughMenu(); });
        m_delegate->setHasReceivingWindow([this] { return !m_windows->contentWindows().isEmpty(); });
        // Received files wait in the inbox; one that finds no window opens one after a short delay.
        ReceiptInbox::shared().setWindowOpener([this] {
            const qsizetype before = m_windows->contentWindows().size();
            openWindowThroughMenu();
            if (m_windows->contentWindows().size() <= before)
                qCInfo(lcReceiptWindow, "Kein Fenster geöffnet, Eingang wartet");
        });
        m_delegate->attachReceiptInbox(&ReceiptInbox::shared());
        // A routed request that finds no window opens one the same way.
        AppRouter::shared().setWindowOpener([this] { openWindowThroughMenu(); });
    });
    trace.run(QStringLiteral("feedbackConfiguration"), [&] { configureFeedback(m_services->defaults); });
    m_startupSteps = trace.steps();
    buildScenes();
}

void TallwickApp::installFeedbackEmailCheck()
{
    PellaroEmailCheck::install({ .attach = [](QLineEdit* box) -> QWidget* {
                                    return IdentifierHints::attachLine(box, IdentifierChecks::Kind::email);
                                },
        .accepts = [](const QString& text) { return IdentifierChecks::isValidEmail(text); } });
}

void TallwickApp::configureFeedback(UserDefaults& defaults)
{
    installFeedbackEmailCheck();
    // The server's address is a setting of the installation; its key lives in the desktop keyring
    // only. Without an https address the keyring is not even asked, and the package stays unconfigured.
    const QUrl baseURL(defaults.stringValue(QString::fromLatin1(feedbackBaseURLKey)));
    if (!APIClient::isAllowedBase(baseURL))
        return;
    auto keyring = std::make_shared<KeychainIdentifierKeyring>();
    keyring->read(QString::fromLatin1(feedbackKeyAccount), [keyring, baseURL](IdentifierKeyring::ReadState state, const QString& key) {
        if (state != IdentifierKeyring::ReadState::found || key.isEmpty())
            return;
        Pellaro::configure(key, baseURL);
        Pellaro::refreshResponses();
    });
}

TallwickApp::~TallwickApp()
{
    AppRouter::shared().setWindowOpener({});
    ReceiptInbox::shared().setWindowOpener({});
    // The installed hooks hold this application's services.
    DraftTemplateHook::install({});
    RecurringInvoiceScheduler::setClaimsProvider({});
    RecurringInvoiceScheduler::setClaimsPreparer({});
    DocumentEditorFrame::setCatalogPicker({});
    PellaroEmailCheck::install({});
    delete m_windows;
    m_windows = nullptr;
}

void TallwickApp::buildScenes()
{
    // Hidden windows (ordered out by the lock) keep the process; only the last closed window ends it.
    QApplication::setQuitOnLastWindowClosed(false);
    AppTextSize::followStoredSetting(m_services->defaults);
    m_focus = new FocusedWindowTracker(this);
    m_windows = new AppWindows(*m_services);
    m_menus = new AppMenus(*m_focus, *m_services, AppLockManager::shared(),
        { [this] { m_windows->openAdditionalWindow(); }, [this] { m_windows->showSettingsWindow(); },
            [this] { requestQuit(); }, [this] { showAbout(); }, [this] { checkForUpdates(); } },
        this);
    // Without a feed the item stays available and says so; choosing it explains where a feed is set.
    updateCheckTip();
    m_windows->setMenuBarBuilder([this](QMenuBar* bar) { m_menus->fill(bar); });
    connect(m_windows, &AppWindows::windowOpened, m_focus, &FocusedWindowTracker::watch);
    connect(m_windows, &AppWindows::windowOpened, m_focus, &FocusedWindowTracker::focusChanged);
    connect(
        m_windows, &AppWindows::lastWindowClosed, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TallwickApp::openMainWindow()
{
    m_windows->openMainWindow();
}

void TallwickApp::openWindowThroughMenu()
{
    // The menu item's own action, so that its title and what it does stay together.
    m_menus->newItems().newWindow()->trigger();
}

void TallwickApp::openFiles(const QStringList& files)
{
    m_delegate->openFiles(files);
}

void TallwickApp::receiveHandOver(const QStringList& files)
{
    if (!files.isEmpty())
        m_delegate->openFiles(files);
    bringWindowForward();
}

void TallwickApp::bringWindowForward()
{
    const QList<AppWindow*> windows = m_windows->contentWindows();
    if (windows.isEmpty()) {
        openWindowThroughMenu();
        return;
    }
    // The focused window, else the newest.
    AppWindow* window = m_focus->keyWindow();
    if (!window || window->kind() == AppWindow::Kind::settings)
        window = windows.last();
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void TallwickApp::requestQuit()
{
    // The user has decided: windows that would refuse to close are not asked again.
    if (m_delegate->shouldTerminate([] { QCoreApplication::exit(0); }))
        QCoreApplication::exit(0);
}

void TallwickApp::checkForUpdates()
{
    updateCheckTip();
    m_updates->check();
}

void TallwickApp::updateCheckTip()
{
    const QString tip = m_updates->feedURL() ? QString() : LocalizedStrings::text(QStringLiteral("update.noFeed.tip"));
    m_menus->checkForUpdates()->setStatusTip(tip);
    m_menus->checkForUpdates()->setToolTip(tip);
}

void TallwickApp::showAbout()
{
    auto* about = new HouseAlert(QMessageBox::NoIcon, LocalizedStrings::text(QStringLiteral("Über Quorvel")),
        QStringLiteral("Quorvel %1").arg(QApplication::applicationVersion()), QMessageBox::Ok,
        QApplication::activeWindow());
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}
