// The guard of every editor, and how hosts find and ask it.
#include "ui/views/UnsavedChangesGuard.h"

#include "ui/views/GuardedEditor.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StoredRecordEditor.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/TypedInputCheck.h"
#include "ui/views/UnsavedChangesRegistry.h"

#include "store/LocalizedStrings.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMetaMethod>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// Where an editor keeps its guard, for hosts that look for it.
constexpr char guardProperty[] = "_tallwick_unsavedChangesGuard";

} // namespace

UnsavedChangesGuard::UnsavedChangesGuard(QWidget* editor, std::function<void()> onCancel, bool showsCancelButton)
    : QObject(editor)
    , m_editor(editor)
    , m_onCancel(std::move(onCancel))
    , m_showsCancelButton(showsCancelButton)
    , m_registrationID(QUuid::createUuid())
{
    editor->setProperty(guardProperty, QVariant::fromValue(QPointer<QObject>(this)));
    m_cancelButton = new QPushButton(LocalizedStrings::text(QStringLiteral("Abbrechen")), editor);
    m_cancelButton->setObjectName(QStringLiteral("unsavedChangesCancel"));
    m_cancelButton->setStyleSheet(ModernActionButton::pushButtonStyleSheet(ModernActionButton::ActionStyle::Secondary));
    connect(m_cancelButton, &QPushButton::clicked, this, &UnsavedChangesGuard::cancel);
    updateCancelButton();
    editor->installEventFilter(this);
    // Whoever guards the input also keeps it when its record goes elsewhere: the one banner for it.
    StoredRecordNotice::attach(editor);
    if (editor->isVisible())
        editorShown();
}

UnsavedChangesGuard::~UnsavedChangesGuard()
{
    editorGone();
}

void UnsavedChangesGuard::setHasChanges(bool hasChanges)
{
    if (hasChanges == m_hasChanges)
        return;
    m_hasChanges = hasChanges;
    updateCancelButton();
    // An editor not on screen reports when it is shown.
    if (m_editor && m_editor->isVisible() && !m_releasing)
        update(m_registrationID, m_hasChanges, m_registry);
    Q_EMIT hasChangesChanged(m_hasChanges);
}

void UnsavedChangesGuard::takeEditorAnswer(bool hasChanges)
{
    setHasChanges(hasChanges || TypedInputCheck::holdsTypedRefusal(m_editor));
}

void UnsavedChangesGuard::cancel()
{
    if (!m_hasChanges) {
        if (m_onCancel)
            m_onCancel();
        return;
    }
    if (m_confirmation)
        return;
    QWidget* window = m_editor ? m_editor->window() : nullptr;
    m_confirmation = confirmDiscard(window, [self = QPointer<UnsavedChangesGuard>(this)] {
        if (!self)
            return;
        self->release();
        if (self->m_onCancel)
            self->m_onCancel();
    });
    connect(m_confirmation, &QDialog::finished, this, [this] { m_confirmation = nullptr; });
}

void UnsavedChangesGuard::release()
{
    // Leaving may close the sheet or pop the page right away: nothing may hold it back any more.
    m_releasing = true;
    editorGone();
    // An editor that stays on screen after leaving (a form reset in place) reports afresh.
    QPointer<UnsavedChangesGuard> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_releasing = false;
        auto* editor = dynamic_cast<GuardedEditor*>(self->m_editor.data());
        const bool changes = editor && (editor->hasChanges() || TypedInputCheck::holdsTypedRefusal(self->m_editor));
        self->m_hasChanges = !changes;
        self->setHasChanges(changes);
    });
}

namespace {

// Guards each editor when it is first shown, wherever its host put it.
class EditorWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (dynamic_cast<GuardedEditor*>(widget) && !UnsavedChangesGuard::of(widget))
                UnsavedChangesGuard::attach(widget);
            // An editor guarded by hand (a form embedded in settings) gets its banner all the same.
            if (dynamic_cast<StoredRecordEditor*>(widget))
                StoredRecordNotice::attach(widget);
        }
        return false;
    }
};

} // namespace

UnsavedChangesGuard* UnsavedChangesGuard::attach(QWidget* editor)
{
    auto* guarded = dynamic_cast<GuardedEditor*>(editor);
    if (!guarded)
        return nullptr;
    if (UnsavedChangesGuard* existing = of(editor))
        return existing;
    QPointer<QWidget> held(editor);
    auto* guard = new UnsavedChangesGuard(editor, [held, guarded] {
        if (held)
            guarded->cancel();
    });
    // The guard's own button is for forms without one; an editor brings its own "Abbrechen".
    delete guard->m_cancelButton;
    guard->m_leavesOnEscape = true;
    const int signal = editor->metaObject()->indexOfSignal("hasChangesChanged(bool)");
    Q_ASSERT_X(signal >= 0, "UnsavedChangesGuard::attach", "an editor declares hasChangesChanged(bool)");
    if (signal >= 0) {
        const QMetaMethod notify = editor->metaObject()->method(signal);
        const QMetaMethod slot
            = guard->metaObject()->method(guard->metaObject()->indexOfSlot("takeEditorAnswer(bool)"));
        QObject::connect(editor, notify, guard, slot);
    }
    // A box marked or mended changes the answer although the editor's values stay.
    TypedInputCheck::onMarksChanged(editor, [target = QPointer<UnsavedChangesGuard>(guard), held, guarded] {
        if (target && held)
            target->takeEditorAnswer(guarded->hasChanges());
    });
    guard->takeEditorAnswer(guarded->hasChanges());
    return guard;
}

UnsavedChangesGuard* UnsavedChangesGuard::of(const QWidget* editor)
{
    if (!editor)
        return nullptr;
    return qobject_cast<UnsavedChangesGuard*>(editor->property(guardProperty).value<QPointer<QObject>>().data());
}

void UnsavedChangesGuard::requestCancel(QWidget* editor)
{
    if (UnsavedChangesGuard* guard = attach(editor))
        guard->cancel();
    else if (auto* guarded = dynamic_cast<GuardedEditor*>(editor))
        guarded->cancel();
}

void UnsavedChangesGuard::confirmLeaving(QWidget* host, std::function<void()> leave)
{
    if (!host) {
        if (leave)
            leave();
        return;
    }
    // Editors not yet shown have no guard; they count all the same.
    QList<QWidget*> widgets = host->findChildren<QWidget*>();
    widgets.prepend(host);
    for (QWidget* widget : std::as_const(widgets))
        attach(widget);
    QList<QPointer<UnsavedChangesGuard>> holding;
    QList<UnsavedChangesGuard*> guards = host->findChildren<UnsavedChangesGuard*>();
    if (UnsavedChangesGuard* own = of(host))
        guards.prepend(own);
    for (UnsavedChangesGuard* guard : std::as_const(guards)) {
        if (guard->hasChanges() && !guard->m_releasing)
            holding.append(guard);
    }
    if (holding.isEmpty()) {
        if (leave)
            leave();
        return;
    }
    // One question for the whole host, even when several of its editors hold input.
    for (const QPointer<UnsavedChangesGuard>& guard : std::as_const(holding)) {
        if (guard->m_confirmation)
            return;
    }
    QMessageBox* alert = confirmDiscard(host->window(), [holding, leave = std::move(leave)] {
        for (const QPointer<UnsavedChangesGuard>& guard : holding) {
            if (guard)
                guard->release();
        }
        if (leave)
            leave();
    });
    holding.first()->m_confirmation = alert;
    QPointer<UnsavedChangesGuard> first = holding.first();
    QObject::connect(alert, &QDialog::finished, alert, [first] {
        if (first)
            first->m_confirmation = nullptr;
    });
}

bool UnsavedChangesGuard::holdsInput(const QWidget* host)
{
    if (!host)
        return false;
    QList<QWidget*> widgets = host->findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(host));
    for (QWidget* widget : std::as_const(widgets)) {
        const auto* editor = dynamic_cast<const GuardedEditor*>(widget);
        const UnsavedChangesGuard* guard = of(widget);
        if (guard && guard->m_releasing)
            continue;
        // A form its host guards by hand (the company profile) answers through that guard.
        if (editor ? editor->hasChanges() : guard && guard->hasChanges())
            return true;
    }
    return false;
}

void UnsavedChangesGuard::watchEditors()
{
    static QPointer<QObject> watcher;
    if (watcher || !qApp)
        return;
    watcher = new EditorWatcher(qApp);
    qApp->installEventFilter(watcher);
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
    auto* alert = new HouseAlert(window);
    alert->setObjectName(QStringLiteral("unsavedChangesConfirmation"));
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowTitle(alertTitle());
    alert->setText(alertTitle());
    alert->setInformativeText(alertMessage());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    QList<std::pair<QAbstractButton*, std::function<void()>>> actions;
    for (AlertButton& button : alertButtons(std::move(discard))) {
        QPushButton* added = alert->addButton(LocalizedStrings::text(button.titleKey), button.role);
        if (button.role == QMessageBox::RejectRole) {
            alert->setEscapeButton(added);
            alert->setDefaultButton(added);
            button.action = keepEditing;
        }
        actions.append({ added, std::move(button.action) });
    }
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
    }
    if (watched != m_editor && watched != m_sheet)
        return false;
    const bool holding = m_hasChanges && !m_releasing;
    const bool isSheet = watched == m_sheet;
    if (event->type() == QEvent::Close && isSheet && holding) {
        // The close button asks, as "Abbrechen" does.
        event->ignore();
        cancel();
        return true;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Escape leaves the editor as "Abbrechen" does, wherever it is hosted, and asks first.
        if ((watched == m_editor && m_leavesOnEscape) || (isSheet && holding)) {
            cancel();
            return true;
        }
    }
    return false;
}

void UnsavedChangesGuard::editorShown()
{
    if (!m_editor)
        return;
    m_registry = UnsavedChangesRegistry::forWidget(m_editor);
    if (auto* sheet = qobject_cast<QDialog*>(m_editor->window()); sheet && sheet != m_sheet.data()) {
        if (m_sheet)
            m_sheet->removeEventFilter(this);
        m_sheet = sheet;
        m_sheet->installEventFilter(this);
    }
    update(m_registrationID, m_hasChanges && !m_releasing, m_registry);
}

void UnsavedChangesGuard::editorGone()
{
    UnsavedChangesRegistry::setEditorAnywhere(m_registrationID, false);
    if (m_registry)
        m_registry->setEditor(m_registrationID, false);
}

void UnsavedChangesGuard::updateCancelButton()
{
    if (m_cancelButton)
        m_cancelButton->setVisible(m_showsCancelButton || m_hasChanges);
}

UnsavedChangesRegistry* UnsavedChangesGuard::registry() const
{
    return m_registry;
}
