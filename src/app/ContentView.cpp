// The content of every main and additional window.
#include "app/ContentView.h"
#include "Pellaro/Pellaro.h"

#include "app/AppRouteReceiver.h"
#include "app/logic/AppLockManager.h"
#include "app/logic/AppRouter.h"
#include "app/logic/BackupOpenRequests.h"
#include "app/AppWindow.h"
#include "app/ScreenFactory.h"
#include "app/OnboardingSheet.h"
#include "app/SidebarView.h"
#include "app/StoredLogoMigration.h"
#include "system_search/DesktopSearchService.h"

#include "backup/AutomaticBackup.h"
#include "backup/BackupRestoreNotice.h"
#include "backup/views/BackupRestoreSheet.h"
#include "company/ActiveCompany.h"
#include "company/CompanyConsistency.h"
#include "company/CompanyDirectory.h"
#include "company/views/OnboardingView.h"
#include "einvoice/amounts/StoredTotalsRepair.h"
#include "model/DocumentSequence.h"
#include "model/PersistenceController.h"
#include "numbering/authority/AttachedNumberAuthority.h"
#include "numbering/issuing/DocumentIssuing.h"
#include "numbering/issuing/InvoiceCorrectionService.h"
#include "numbering/issuing/TrashRetention.h"
#include "receipts/ExpenseDuplicateLookup.h"
#include "receipts/ReceiptInbox.h"
#include "receipts/ReceiptRecognition.h"
#include "receipts/intake/ReceiptBatchCreation.h"
#include "receipts/views/ReceiptIntakeHost.h"
#include "recurring/RecurringDuplicate.h"
#include "recurring/RecurringInvoiceScheduler.h"
#include "store/LocalizedStrings.h"
#include "store/StoredRecordWatch.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/HouseProgressBar.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

ContentView::ContentView(const AppServices& services, QWidget* parent)
    : QWidget(parent)
    , m_services(services)
    , m_sidebar(new SidebarView(services, m_appState, this))
    , m_routeReceiver(new AppRouteReceiver(AppRouter::shared(), m_appState, services, this))
    , m_catchUpBar(new QWidget(this))
    , m_catchUpProgress(new QProgressBar(m_catchUpBar))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_sidebar, 1);
    auto* catchUpLayout = new QHBoxLayout(m_catchUpBar);
    catchUpLayout->setContentsMargins(12, 4, 12, 6);
    catchUpLayout->addWidget(new QLabel(LocalizedStrings::text(QStringLiteral("catchUp.expenseNumbers")), m_catchUpBar));
    m_catchUpProgress->setObjectName(QStringLiteral("catchUpProgress"));
    m_catchUpProgress->setMaximumWidth(240);
    HouseProgressBar::style(m_catchUpProgress);
    catchUpLayout->addWidget(m_catchUpProgress);
    catchUpLayout->addStretch(1);
    m_catchUpBar->setObjectName(QStringLiteral("catchUpBar"));
    m_catchUpBar->hide();
    layout->addWidget(m_catchUpBar);
    // The window's editors find their registry here.
    UnsavedChangesRegistry::publish(this, &m_appState.unsavedChanges());
    AppState::publish(this, &m_appState);
    connect(&m_appState, &AppState::showOnboardingChanged, this, &ContentView::updateOnboarding);
    connect(&services.activeCompany, &ActiveCompany::scopeChanged, this, [this] {
        if (m_hasAppeared)
            resetNavigation();
    });
    // A request is taken by the window the user works in, once it has appeared and its onboarding
    // has closed.
    connect(&AppRouter::shared(), &AppRouter::pendingChanged, this, [this] {
        if (m_hasAppeared)
            m_routeReceiver->consumePendingRoute();
    });
    connect(&m_appState, &AppState::showOnboardingChanged, this, [this] {
        if (m_hasAppeared)
            m_routeReceiver->consumePendingRoute();
    });
    attachReceiptIntake();
    // A backup opened with the application goes to one ready window; this one asks whenever the
    // request, its readiness or its activation changes.
    connect(&BackupOpenRequests::shared(), &BackupOpenRequests::pendingChanged, this, &ContentView::deliverBackupIfReady);
    connect(&AppLockManager::shared(), &AppLockManager::lockedChanged, this, &ContentView::deliverBackupIfReady);
    // A restore from any window or screen refreshes every window once.
    connect(&BackupRestoreNotice::shared(), &BackupRestoreNotice::backupDidRestore, this, &ContentView::handleBackupRestored);
}

void ContentView::attachReceiptIntake()
{
    ObjectContext* view = &viewContext();
    const ScreenFactory& screens = m_sidebar->screens();
    ActiveCompany* company = &m_services.activeCompany;
    ReceiptIntakeHost::Services intake { ReceiptInbox::shared(), AppLockManager::shared(), *view, {}, {}, {}, {}, {}, {} };
    // Recognition tells the active company's own names and identifiers from the seller's.
    intake.identity = [view, company] {
        return ReceiptRecognition::ownIdentity(
            CompanyDirectory::profile(company->scope(), *view), CompanyDirectory::allCompanies(*view));
    };
    intake.captureFlow = [screens](const PendingOriginal& file, std::function<void()> close) -> QWidget* {
        ExpenseCaptureFlow::Inputs inputs;
        inputs.incomingFile = file;
        inputs.isInSheet = true;
        inputs.onClose = std::move(close);
        return screens.expenseCapture(std::move(inputs));
    };
    intake.reviewEditor = [screens](ExpenseEditorView::Inputs inputs) { return screens.expenseEditor(std::move(inputs)); };
    // A batch finds the files already stored, then creates the expenses of the window's company (an
    // e-invoice goes to the company it is addressed to) in chunks.
    intake.storedDigests = [view](const QSet<QString>& digests) { return ExpenseDuplicateLookup::storedDigests(digests, *view); };
    intake.createExpenses = [view, company](const QList<PendingOriginal>& files, std::function<void(qint64)> progress,
                                std::function<void(ReceiptBatchOutcome)> done) {
        ReceiptBatchSettings settings;
        settings.context = view;
        settings.company = CompanyDirectory::profile(company->scope(), *view);
        settings.companies = CompanyDirectory::profiles(false, *view);
        ReceiptBatchCreation::createExpenses(files, settings, std::move(progress), std::move(done));
    };
    m_receiptIntake = new ReceiptIntakeHost(this, std::move(intake));
    // No receipts while the onboarding shows.
    m_receiptIntake->setBlocked(m_appState.showOnboarding());
    connect(&m_appState, &AppState::showOnboardingChanged, this,
        [this] { m_receiptIntake->setBlocked(m_appState.showOnboarding()); });
}

ContentView::~ContentView()
{
    // A catch-up or repair still under way stops before the store it works on can go.
    m_catchUpContext.reset();
    m_repairContext.reset();
    BackupOpenRequests::shared().unregisterWindow(m_windowID);
    AppRouter::shared().unregisterWindow(&m_appState);
    if (m_onboarding)
        m_onboarding->reject();
    // The sidebar works on the state, which goes before the child widgets would.
    delete m_sidebar;
}

ObjectContext& ContentView::viewContext() const
{
    return m_services.persistence.viewContext();
}

void ContentView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_hasAppeared || event->spontaneous())
        return;
    m_hasAppeared = true;
    if (auto* appWindow = qobject_cast<AppWindow*>(window())) {
        // The first activation belongs to the window's appearance; later ones repeat the maintenance.
        connect(appWindow, &AppWindow::sceneDeactivated, this, [this] { m_wasDeactivated = true; });
        connect(appWindow, &AppWindow::sceneActivated, this, [this] {
            // The key window takes the requests.
            AppRouter::shared().setCurrent(&m_appState);
            BackupOpenRequests::shared().markActive(m_windowID);
            deliverBackupIfReady();
            if (m_wasDeactivated)
                runActivation();
        });
    }
    runFirstAppearance();
}

void ContentView::runFirstAppearance()
{
    m_firstAppearance = {};
    ObjectContext& view = viewContext();
    m_firstAppearance.run(QStringLiteral("evaluateStartState"), [&] {
        m_appState.setContext(&view);
        m_appState.evaluateStartState();
    });
    m_firstAppearance.run(QStringLiteral("activeCompany"), [&] {
        m_services.activeCompany.observe(view);
        CompanyConsistency::install(view);
        m_services.activeCompany.refresh(view);
    });
    m_firstAppearance.run(QStringLiteral("recurringInvoices"), [&] {
        scheduleRecurringInvoices();
        connect(&m_appState, &AppState::recurringRunTickChanged, this, &ContentView::scheduleRecurringInvoices,
            Qt::UniqueConnection);
    });
    m_firstAppearance.run(QStringLiteral("recurringDuplicateReport"),
        [&] { (void)RecurringDuplicate::reportingStart(m_services.defaults); });
    m_firstAppearance.run(QStringLiteral("trashPurge"), [&] { scheduleTrashPurge(); });
    m_firstAppearance.run(QStringLiteral("expenseNumbers"), [&] { scheduleExpenseNumbers(); });
    m_firstAppearance.run(QStringLiteral("storedTotalsRepair"), [&] { scheduleStoredTotalsRepair(); });
    m_firstAppearance.run(QStringLiteral("creditNoteSettlements"), [&] { scheduleCreditNoteSettlements(); });
    m_firstAppearance.run(QStringLiteral("vectorLogos"), [&] { StoredLogoMigration::rasterizeStoredVectorLogos(view); });
    // The automatic backups learn the store and back up when a day's backup is due.
    m_firstAppearance.run(QStringLiteral("automaticBackup"), [&] {
        AutomaticBackup& automatic = AutomaticBackup::of(m_services.defaults);
        automatic.setStore(viewContext().store());
        automatic.runIfDue();
    });
    // The desktop search index follows the store from now on.
    m_firstAppearance.run(QStringLiteral("searchIndex"), [&] { DesktopSearchService::shared().start(view); });
    m_firstAppearance.run(QStringLiteral("routerRegister"), [&] { AppRouter::shared().registerWindow(&m_appState); });
    // A request posted before this window existed is taken now.
    m_firstAppearance.run(QStringLiteral("consumePendingRoute"), [&] { m_routeReceiver->consumePendingRoute(); });
    m_firstAppearance.run(QStringLiteral("feedbackRefresh"), [&] { Pellaro::refreshResponses(); });
    updateOnboarding();
    // A backup opened before this window existed is taken now (by the onboarding when it shows).
    m_firstAppearance.run(QStringLiteral("backupOpenRequests"), [&] {
        BackupOpenRequests& requests = BackupOpenRequests::shared();
        requests.registerWindow(m_windowID);
        if (window()->isActiveWindow())
            requests.markActive(m_windowID);
        deliverBackupIfReady();
    });
}

bool ContentView::isReadyForBackup() const
{
    if (!m_hasAppeared || m_restoreSheet || AppLockManager::shared().isLocked())
        return false;
    return !(m_onboarding && m_onboarding->wizard()->restoreView());
}

void ContentView::deliverBackupIfReady()
{
    if (!isReadyForBackup())
        return;
    const std::optional<BackupRestoreItem> item = BackupOpenRequests::shared().takePending(m_windowID);
    if (!item)
        return;
    if (m_onboarding) {
        m_onboarding->wizard()->chooseBackup(item->path);
        return;
    }
    BackupRestoreSheet::Services services;
    services.store = viewContext().store();
    services.activeCompany = &m_services.activeCompany;
    QPointer<ContentView> self(this);
    m_restoreSheet = BackupRestoreSheet::present(item->path, std::move(services),
        [self] {
            // Ready again once the sheet has gone: a request that waited is taken then.
            if (!self)
                return;
            self->m_restoreSheet = nullptr;
            QTimer::singleShot(0, self, [self] {
                if (self)
                    self->deliverBackupIfReady();
            });
        },
        window());
}

void ContentView::runActivation()
{
    m_activation = {};
    m_activation.run(QStringLiteral("routerCurrent"), [&] { AppRouter::shared().setCurrent(&m_appState); });
    m_activation.run(QStringLiteral("refreshObjects"), [&] { viewContext().refreshAllObjects(); });
    m_activation.run(QStringLiteral("searchIndex"), [&] { DesktopSearchService::shared().applicationActivated(); });
    m_activation.run(QStringLiteral("evaluateStartState"), [&] { m_appState.evaluateStartState(); });
    m_activation.run(QStringLiteral("automaticBackup"), [&] { AutomaticBackup::of(m_services.defaults).runIfDue(); });
    m_activation.run(QStringLiteral("activeCompanyRefresh"), [&] { m_services.activeCompany.refresh(viewContext()); });
    m_activation.run(QStringLiteral("recurringInvoices"), [&] { scheduleRecurringInvoices(); });
    m_activation.run(QStringLiteral("trashPurge"), [&] { scheduleTrashPurge(); });
    m_activation.run(QStringLiteral("expenseNumbers"), [&] { scheduleExpenseNumbers(); });
    m_activation.run(QStringLiteral("vectorLogos"), [&] { StoredLogoMigration::rasterizeStoredVectorLogos(viewContext()); });
    m_activation.run(QStringLiteral("feedbackRefresh"), [&] { Pellaro::refreshResponses(); });
}

void ContentView::scheduleTrashPurge()
{
    // A task on the main thread that nobody waits for.
    QTimer::singleShot(0, this, [this] { TrashRetention(viewContext()).purgeExpired(Date::now()); });
}

void ContentView::scheduleRecurringInvoices()
{
    // After the window is drawn: every company that is not archived, one after another; a failed
    // company does not stop the others. Claims of several machines are asked off this thread.
    QTimer::singleShot(0, this, [this] {
        QPointer<ContentView> self(this);
        RecurringInvoiceScheduler::runForApplication(viewContext(), m_services.defaults,
            [self](int generated, QList<RecurringInvoiceScheduler::LeftTemplate> leftTemplates) {
                QStringList left;
                for (const RecurringInvoiceScheduler::LeftTemplate& template_ : leftTemplates)
                    left.append(QStringLiteral("• %1 (%2)").arg(template_.name, template_.reason));
                if (generated > 0) {
                    std::printf("[Recurring] Generated %d invoice(s) from recurring templates\n", generated);
                    std::fflush(stdout);
                }
                if (self && !left.isEmpty())
                    self->showRecurringLeftAlert(left);
            });
    });
}

void ContentView::showRecurringLeftAlert(const QStringList& templates)
{
    const QString title = LocalizedStrings::text(QStringLiteral("recurring.run.left.title"));
    auto* alert = new HouseAlert(QMessageBox::Warning, title, title, QMessageBox::Ok, window());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setInformativeText(LocalizedStrings::format(
        QStringLiteral("recurring.run.left.message %@"), { templates.join(QLatin1Char('\n')) }));
    alert->open();
}

void ContentView::scheduleStoredTotalsRepair()
{
    // The drafts of many years are read and rewritten on a context of their own, which this view
    // owns; the view context takes the save in as any other context's. That it ran is recorded here,
    // on the settings' own thread, once the save went through.
    if (m_repairContext || !StoredTotalsRepair::isDue(m_services.defaults))
        return;
    m_repairContext = m_services.persistence.container().newBackgroundContext();
    ObjectContext* context = m_repairContext.get();
    context->setName(QStringLiteral("storedTotalsRepair"));
    // What it rewrites the program derives itself: an editor open on such a draft keeps no banner for it.
    context->setTransactionAuthor(
        QLatin1String(StoredRecordWatch::repairAuthorPrefix) + QStringLiteral("gespeicherte Summen"));
    QPointer<ContentView> self(this);
    context->perform([self, context] {
        const bool saved = StoredTotalsRepair::repairAndSave(*context).has_value();
        context->reset();
        QMetaObject::invokeMethod(
            qApp,
            [self, context, saved] {
                if (!self)
                    return;
                if (saved)
                    StoredTotalsRepair::recordDone(self->m_services.defaults);
                if (self->m_repairContext.get() == context)
                    self->m_repairContext.reset();
            },
            Qt::QueuedConnection);
    });
}

void ContentView::scheduleCreditNoteSettlements()
{
    // Credit notes of an earlier version take their amounts off their originals, on a context of
    // their own; the view context takes the save in as any other context's.
    if (m_creditNoteContext)
        return;
    m_creditNoteContext = m_services.persistence.container().newBackgroundContext();
    ObjectContext* context = m_creditNoteContext.get();
    context->setName(QStringLiteral("creditNoteSettlements"));
    QPointer<ContentView> self(this);
    context->perform([self, context] {
        InvoiceCorrectionService::settleCreditedOriginals(*context);
        context->reset();
        QMetaObject::invokeMethod(
            qApp,
            [self, context] {
                if (self && self->m_creditNoteContext.get() == context)
                    self->m_creditNoteContext.reset();
            },
            Qt::QueuedConnection);
    });
}

void ContentView::scheduleExpenseNumbers()
{
    // Expenses a capture flow saved without a number more than five minutes ago. A store of many
    // years may hold very many: they are numbered on a background context of their own, in slices
    // that each save once and let the issuing lock go; the view context takes the saves in as any
    // other context's. This view owns the context, so a window that closes ends the run with it.
    QTimer::singleShot(0, this, [this] {
        if (m_catchUpContext)
            return;
        m_catchUpClock.start();
        m_catchUpContext = m_services.persistence.container().newBackgroundContext();
        ObjectContext* context = m_catchUpContext.get();
        context->setName(QStringLiteral("expenseNumbers"));
        std::shared_ptr<NumberAuthority> authority = AttachedNumberAuthority::currentNumberAuthority();
        const Date now = Date::now();
        QPointer<ContentView> self(this);
        auto progress = [self](qsizetype handled, qsizetype total) {
            QMetaObject::invokeMethod(qApp, [self, handled, total] {
                if (self)
                    self->showCatchUpProgress(handled, total);
            }, Qt::QueuedConnection);
        };
        auto done = [self, context] {
            // Called on the context's own thread: the expenses it read go here, since freeing a
            // hundred thousand of them where the context is dropped would hold the window.
            context->reset();
            QMetaObject::invokeMethod(qApp, [self, context] {
                if (!self)
                    return;
                self->showCatchUpProgress(0, 0);
                if (self->m_catchUpContext.get() == context)
                    self->m_catchUpContext.reset();
            }, Qt::QueuedConnection);
        };
        context->perform([context, authority, now, progress, done] {
            DocumentIssuing(*context, false, authority)
                .assignMissingExpenseNumbers(CompanyDirectory::allScopes(*context), now, 300, done, progress);
        });
    });
}

void ContentView::showCatchUpProgress(qsizetype handled, qsizetype total)
{
    if (handled >= total) {
        m_catchUpBar->hide();
        return;
    }
    if (m_catchUpClock.isValid() && m_catchUpClock.elapsed() < 500)
        return;
    m_catchUpProgress->setRange(0, int(total));
    m_catchUpProgress->setValue(int(handled));
    m_catchUpBar->show();
}

void ContentView::resetNavigation()
{
    m_appState.setNavigationResetID(QUuid::createUuid());
    m_appState.unsavedChanges().removeAll();
    // A routed request waiting for this company switch is taken now.
    m_routeReceiver->consumePendingRoute();
}

void ContentView::handleBackupRestored()
{
    ObjectContext& view = viewContext();
    view.refreshAllObjects();
    (void)DocumentSequence::mergeDuplicates(view);
    m_appState.evaluateStartState();
    m_services.activeCompany.refresh(view);
    DesktopSearchService::shared().storeRestored();
}

void ContentView::updateOnboarding()
{
    if (m_appState.showOnboarding() && !m_onboarding) {
        // Once the wizard saved the first company the window reads its start state again, which
        // closes the sheet.
        m_onboarding = new OnboardingSheet(window(), m_services, [this] { m_appState.evaluateStartState(); });
        // Its restore closed: the window is ready for an opened backup again.
        connect(m_onboarding, &OnboardingSheet::restoreClosed, this, &ContentView::deliverBackupIfReady, Qt::QueuedConnection);
        m_onboarding->setAttribute(Qt::WA_DeleteOnClose);
        // Shown once the window itself is on screen.
        QTimer::singleShot(0, m_onboarding, [this, sheet = m_onboarding] {
            if (m_onboarding == sheet)
                sheet->present();
        });
    } else if (!m_appState.showOnboarding() && m_onboarding) {
        m_onboarding->reject();
        m_onboarding = nullptr;
    }
}
