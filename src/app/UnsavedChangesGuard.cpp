// The guard every editor installs.
#include "app/UnsavedChangesGuard.h"

#include "app/UnsavedChangesRegistry.h"

#include "store/LocalizedStrings.h"

#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

// Tracks one editor's unsaved input and reports it while the editor is on screen. setHasChanges,
// editorShown and editorGone all lead to the process-wide set and the window's registry, under one
// registration ID that never changes. The event filter on the editor drives showing and leaving; a
// second filter on its dialog refuses closing while changes exist. cancel() runs the callback
// directly or goes through confirmDiscard, whose message box answers later through signals. An
// editor already visible at construction is registered at once, since no Show event would follow.
UnsavedChangesGuard::UnsavedChangesGuard(QWidget* editor, std::function<void()> onCancel, bool showsCancelButton)
    : QObject(editor)
    , m_editor(editor)
    , m_onCancel(std::move(onCancel))
    , m_showsCancelButton(showsCancelButton)
    , m_registrationID(QUuid::createUuid())
{
    m_cancelButton = new QPushButton(LocalizedStrings::text(QStringLiteral("Abbrechen")), editor);
    m_cancelButton->setObjectName(QStringLiteral("unsavedChangesCancel"));
    connect(m_cancelButton, &QPushButton::clicked, this, &UnsavedChangesGuard::cancel);
    updateCancelButton();
    editor->installEventFilter(this);
    if (editor->isVisible())
        editorShown();
}

UnsavedChangesGuard::~UnsavedChangesGuard()
{
    // Needs only the ID and the registries, so the entry is withdrawn even while the editor itself
    // is being destroyed.
    editorGone();
}

void UnsavedChangesGuard::setHasChanges(bool hasChanges)
{
    // Repeated reports stop here: true, true, false after the initial false emits the signal
    // twice, not three times.
    if (hasChanges == m_hasChanges)
        return;
    m_hasChanges = hasChanges;
    updateCancelButton();
    // An editor not on screen reports when it is shown.
    if (m_editor && m_editor->isVisible())
        update(m_registrationID, m_hasChanges, m_registry);
    Q_EMIT hasChangesChanged(m_hasChanges);
}

void UnsavedChangesGuard::cancel()
{
    if (!m_hasChanges) {
        if (m_onCancel)
            m_onCancel();
        return;
    }
    // A second click while the question is open must not stack another message box.
    if (m_confirmation)
        return;
    QWidget* window = m_editor ? m_editor->window() : nullptr;
    m_confirmation = confirmDiscard(window, [this] {
        if (m_onCancel)
            m_onCancel();
    });
    // Cleared as soon as the box finishes, because its deletion on close comes later and cancel()
    // would refuse to ask until then.
    connect(m_confirmation, &QDialog::finished, this, [this] { m_confirmation = nullptr; });
}

void UnsavedChangesGuard::update(const QUuid& registrationID, bool hasChanges, UnsavedChangesRegistry* registry)
{
    UnsavedChangesRegistry::setEditorAnywhere(registrationID, hasChanges);
    if (registry)
        registry->setEditor(registrationID, hasChanges);
}

QList<UnsavedChangesGuard::AlertButton> UnsavedChangesGuard::alertButtons(std::function<void()> discard)
{
    return {
        { QStringLiteral("unsavedChanges.discard"), QMessageBox::DestructiveRole, std::move(discard) },
        { QStringLiteral("unsavedChanges.keepEditing"), QMessageBox::RejectRole, {} },
    };
}

QString UnsavedChangesGuard::alertTitle()
{
    return LocalizedStrings::text(QStringLiteral("unsavedChanges.title"));
}

QString UnsavedChangesGuard::alertMessage()
{
    return LocalizedStrings::text(QStringLiteral("unsavedChanges.message"));
}

QMessageBox* UnsavedChangesGuard::confirmDiscard(
    QWidget* window, std::function<void()> discard, std::function<void()> keepEditing)
{
    auto* alert = new QMessageBox(window);
    alert->setObjectName(QStringLiteral("unsavedChangesConfirmation"));
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowTitle(alertTitle());
    alert->setText(alertTitle());
    alert->setInformativeText(alertMessage());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QList<std::pair<QAbstractButton*, std::function<void()>>> actions;
    for (AlertButton& button : alertButtons(std::move(discard))) {
        QPushButton* added = alert->addButton(LocalizedStrings::text(button.titleKey), button.role);
        // The keep-editing button also answers Escape and Enter, so a stray key press never
        // discards input. Its action arrives empty from alertButtons and is filled in here.
        if (button.role == QMessageBox::RejectRole) {
            alert->setEscapeButton(added);
            alert->setDefaultButton(added);
            button.action = keepEditing;
        }
        actions.append({ added, std::move(button.action) });
    }
    // The list is captured by value because this function returns before a button is clicked.
    QObject::connect(alert, &QMessageBox::buttonClicked, alert, [actions](QAbstractButton* clicked) {
        for (const auto& [button, action] : actions) {
            if (button == clicked && action)
                action();
        }
    });
    // A sheet of the window: open() returns at once and the event loop keeps turning.
    alert->open();
    return alert;
}

bool UnsavedChangesGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_editor) {
        // A minimised or hidden window leaves its editors in place; only the editor's own leaving counts.
        if (event->type() == QEvent::Show)
            editorShown();
        else if (event->type() == QEvent::Hide && !event->spontaneous())
            editorGone();
        return false;
    }
    if (watched == m_sheet && m_hasChanges) {
        // Ignoring the event and returning true keeps the dialog open and stops its own close
        // handling.
        if (event->type() == QEvent::Close) {
            event->ignore();
            return true;
        }
        // QDialog turns Escape into reject(), which hides it without a Close event, so the key has
        // to be swallowed separately.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
    }
    return false;
}

void UnsavedChangesGuard::editorShown()
{
    if (!m_editor)
        return;
    m_registry = UnsavedChangesRegistry::forWidget(m_editor);
    // Applies only when the editor's window is a dialog; in other windows m_sheet stays null.
    // After a move to another dialog, the old one loses the filter.
    if (auto* sheet = qobject_cast<QDialog*>(m_editor->window()); sheet && sheet != m_sheet) {
        if (m_sheet)
            m_sheet->removeEventFilter(this);
        m_sheet = sheet;
        m_sheet->installEventFilter(this);
    }
    update(m_registrationID, m_hasChanges, m_registry);
}

void UnsavedChangesGuard::editorGone()
{
    // m_hasChanges keeps its value, so an editor hidden with changes reports them again when it is
    // next shown.
    UnsavedChangesRegistry::setEditorAnywhere(m_registrationID, false);
    if (m_registry)
        m_registry->setEditor(m_registrationID, false);
}

void UnsavedChangesGuard::updateCancelButton()
{
    if (m_cancelButton)
        m_cancelButton->setVisible(m_showsCancelButton || m_hasChanges);
}
