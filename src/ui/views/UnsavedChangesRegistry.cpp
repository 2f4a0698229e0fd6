// The editors holding unsaved input and the quit check.
#include "ui/views/UnsavedChangesRegistry.h"

#include "ui/views/HouseAlert.h"
#include "ui/views/UnsavedChangesGuard.h"
#include "ui/views/WindowEnvironment.h"

#include "store/LocalizedStrings.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>
#include <QWidget>

namespace {

// Keeps track of which editors hold unsaved input and asks before the application quits over it.
// Two records exist side by side: each registry's own set, changed through setEditor, and a
// function-local static set for the whole process, changed through setEditorAnywhere. Neither
// setter touches the other's set, so an editor's state has to be reported to both. The quit check
// reads the process-wide set alone; once the user agrees to quit, it walks the live registries to
// empty both records before termination goes on.
QSet<QUuid>& processWideIDs()
{
    static QSet<QUuid> ids;
    return ids;
}

QSet<UnsavedChangesRegistry*>& liveRegistries()
{
    static QSet<UnsavedChangesRegistry*> registries;
    return registries;
}

constexpr char registryProperty[] = "_tallwick_unsavedChangesRegistry";

QPointer<QMessageBox>& runningTerminationAlert()
{
    static QPointer<QMessageBox> alert;
    return alert;
}

} // namespace

UnsavedChangesRegistry::UnsavedChangesRegistry(QObject* parent)
    : QObject(parent)
{
    liveRegistries().insert(this);
    // A window with a registry guards every editor that opens in it.
    UnsavedChangesGuard::watchEditors();
}

// Leaves the live set so the quit check never walks a dangling pointer; ids already in the
// process-wide set stay there.
UnsavedChangesRegistry::~UnsavedChangesRegistry()
{
    liveRegistries().remove(this);
}

void UnsavedChangesRegistry::setEditor(const QUuid& editorID, bool hasChanges)
{
    // Covers both repeats in one test: true for an id already held, and false for one that is
    // absent.
    if (hasChanges == m_editorIDs.contains(editorID))
        return;
    if (hasChanges)
        m_editorIDs.insert(editorID);
    else
        m_editorIDs.remove(editorID);
    Q_EMIT editorIDsChanged();
}

void UnsavedChangesRegistry::removeAll()
{
    // Must run before the clear below, since this window's own set is what names the ids to take
    // out of the process-wide one.
    for (const QUuid& id : std::as_const(m_editorIDs))
        processWideIDs().remove(id);
    if (m_editorIDs.isEmpty())
        return;
    m_editorIDs.clear();
    Q_EMIT editorIDsChanged();
}

const QSet<QUuid>& UnsavedChangesRegistry::allEditorIDs()
{
    return processWideIDs();
}

void UnsavedChangesRegistry::setEditorAnywhere(const QUuid& editorID, bool hasChanges)
{
    if (hasChanges)
        processWideIDs().insert(editorID);
    else
        processWideIDs().remove(editorID);
}

void UnsavedChangesRegistry::publish(QWidget* root, UnsavedChangesRegistry* registry)
{
    WindowEnvironment::publish(root, registryProperty, registry);
}

UnsavedChangesRegistry* UnsavedChangesRegistry::forWidget(const QWidget* widget)
{
    // The nearest ancestor that published a registry holds the editor's window.
    return WindowEnvironment::nearest<UnsavedChangesRegistry>(widget, registryProperty);
}

bool UnsavedChangesRegistry::confirmTermination(std::function<void()> terminate)
{
    if (processWideIDs().isEmpty())
        return true;
    // A second quit request while the alert is up brings it forward instead of stacking another;
    // the alert keeps the callback it was opened with.
    if (QMessageBox* running = runningTerminationAlert()) {
        running->raise();
        running->activateWindow();
        return false;
    }
    // Not tied to a window: the unsaved input may sit in any of them.
    auto* alert = new HouseAlert(QMessageBox::Warning, QGuiApplication::applicationDisplayName(),
        LocalizedStrings::text(QStringLiteral("unsavedChanges.quit.title")));
    alert->setInformativeText(LocalizedStrings::text(QStringLiteral("unsavedChanges.quit.message")));
    QPushButton* keepEditing = alert->addButton(
        LocalizedStrings::text(QStringLiteral("unsavedChanges.keepEditing")), QMessageBox::RejectRole);
    QPushButton* quit = alert->addButton(
        LocalizedStrings::text(QStringLiteral("unsavedChanges.quit.confirm")), QMessageBox::DestructiveRole);
    alert->setDefaultButton(keepEditing);
    alert->setEscapeButton(keepEditing);
    alert->setObjectName(QStringLiteral("unsavedChangesQuitAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::ApplicationModal);
    QObject::connect(alert, &QMessageBox::buttonClicked, alert, [quit, terminate](QAbstractButton* button) {
        if (button != quit)
            return;
        // The user gave the input up: the termination that follows must not ask again, and no
        // window may refuse to close for it.
        QList<QPointer<UnsavedChangesRegistry>> registries;
        // Copied into guarded pointers first: removeAll emits editorIDsChanged, and a slot that
        // destroys a registry would change the live set during the loop.
        for (UnsavedChangesRegistry* registry : std::as_const(liveRegistries()))
            registries.append(registry);
        for (const QPointer<UnsavedChangesRegistry>& registry : std::as_const(registries)) {
            if (registry)
                registry->removeAll();
        }
        // Also drops ids reported only process-wide, which no registry's removeAll reaches.
        processWideIDs().clear();
        if (terminate)
            terminate();
        else
            QCoreApplication::quit();
    });
    // Deletion on close is deferred, so the pointer is reset here; otherwise a quit request in
    // between would raise an alert already closed.
    QObject::connect(alert, &QDialog::finished, alert, [] { runningTerminationAlert() = nullptr; });
    runningTerminationAlert() = alert;
    alert->show();
    return false;
}

QMessageBox* UnsavedChangesRegistry::terminationAlert()
{
    return runningTerminationAlert();
}
