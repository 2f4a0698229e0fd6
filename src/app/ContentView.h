// The content of every main and additional window once the store is loaded: it owns the window's
// state, shows the sidebar, presents the onboarding, and runs the window's start-up maintenance when
// it is first shown and again, in part, whenever the window becomes active.
#pragma once

#include "app/AppServices.h"
#include "app/AppState.h"
#include "app/OnboardingSheet.h"
#include "app/logic/StepTrace.h"
#include "backup/views/BackupRestoreSheet.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <memory>

class AppRouteReceiver;
class ObjectContext;
class ReceiptIntakeHost;
class QProgressBar;
class SidebarView;

class ContentView : public QWidget
{
    Q_OBJECT

public:
    explicit ContentView(const AppServices& services, QWidget* parent = nullptr);
    ~ContentView() override;

    AppState& appState() { return m_appState; }
    SidebarView& sidebar() const { return *m_sidebar; }
    // The onboarding sheet while it is shown.
    OnboardingSheet* onboardingSheet() const { return m_onboarding; }
    // The window's side of the request router.
    AppRouteReceiver& routeReceiver() const { return *m_routeReceiver; }

    // The window content was shown.
    void runFirstAppearance();
    // The window became active again.
    void runActivation();
    // The active company changed: the window's navigation starts over and its editors are gone.
    void resetNavigation();
    // A backup was restored into the store.
    void handleBackupRestored();

    // ---- Backups opened with the application ----------------------------------------------------
    // This window's identity among the windows that take opened backups.
    const QUuid& windowID() const { return m_windowID; }
    // Whether the window can show a restore now: appeared, unlocked, and no restore showing (as its
    // sheet or inside its onboarding).
    bool isReadyForBackup() const;
    // Takes the pending backup when this window is the chosen one and ready, and shows its restore.
    void deliverBackupIfReady();
    // The restore sheet of an opened backup while it shows.
    BackupRestoreSheet* restoreSheet() const { return m_restoreSheet; }

    // The steps of the last first appearance and activation, in the order they ran.
    const QStringList& firstAppearanceSteps() const { return m_firstAppearance.steps(); }
    const QStringList& activationSteps() const { return m_activation.steps(); }
    // The window's receipt intake.
    ReceiptIntakeHost& receiptIntake() const { return *m_receiptIntake; }
    bool hasAppeared() const { return m_hasAppeared; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateOnboarding();
    void attachReceiptIntake();
    void scheduleTrashPurge();
    void scheduleExpenseNumbers();
    void scheduleStoredTotalsRepair();
    void scheduleCreditNoteSettlements();
    // The bar at the foot of the window while the expense numbers are caught up for longer than half
    // a second; hidden once `handled` reaches `total`.
    void showCatchUpProgress(qsizetype handled, qsizetype total);
    // The recurring run for every company, after the current event; prints what it generated and
    // names the templates it left for the next start.
    void scheduleRecurringInvoices();
    void showRecurringLeftAlert(const QStringList& templates);
    ObjectContext& viewContext() const;

    AppServices m_services;
    AppState m_appState;
    SidebarView* m_sidebar;
    AppRouteReceiver* m_routeReceiver;
    ReceiptIntakeHost* m_receiptIntake = nullptr;
    QPointer<OnboardingSheet> m_onboarding;
    QPointer<BackupRestoreSheet> m_restoreSheet;
    QUuid m_windowID = QUuid::createUuid();
    StepTrace m_firstAppearance;
    StepTrace m_activation;
    bool m_hasAppeared = false;
    bool m_wasDeactivated = false;
    QWidget* m_catchUpBar;
    QProgressBar* m_catchUpProgress;
    QElapsedTimer m_catchUpClock;
    // The context the expense numbers are caught up on while the run lasts; ending it ends the run.
    std::unique_ptr<ObjectContext> m_catchUpContext;
    std::unique_ptr<ObjectContext> m_repairContext;
    std::unique_ptr<ObjectContext> m_creditNoteContext;
};
