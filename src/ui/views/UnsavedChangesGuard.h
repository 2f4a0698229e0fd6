// What guards every editor: it reports the editor's unsaved input to its window and to the process,
// and asks before "Abbrechen", Escape, the sheet's close button or the page's back bar throws the
// input away. Hosts never install it by hand: an editor (a GuardedEditor) is guarded as soon as it
// is shown, and a host that is left asks confirmLeaving(). An editor that is also a StoredRecordEditor
// gets the banner for its record going elsewhere in the same step (StoredRecordNotice).
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QUuid>

#include <functional>

class QDialog;
class QWidget;
class UnsavedChangesRegistry;

class UnsavedChangesGuard : public QObject
{
    Q_OBJECT

public:
    // onCancel leaves the editor without saving (as a rule: closes its sheet). The guard lives as a
    // child of the editor; the editor places cancelButton() in its toolbar.
    UnsavedChangesGuard(QWidget* editor, std::function<void()> onCancel, bool showsCancelButton = false);
    ~UnsavedChangesGuard() override;

    // The guard of a GuardedEditor, made on first use from the editor's own answer: its
    // hasChangesChanged(bool) signal reports, its cancel() leaves. Null for any other widget.
    static UnsavedChangesGuard* attach(QWidget* editor);
    // The guard already attached to the widget, if any.
    static UnsavedChangesGuard* of(const QWidget* editor);
    // What an editor's own "Abbrechen" runs: asks first while input is unsaved, then leaves.
    static void requestCancel(QWidget* editor);
    // What a host runs before it goes away with the editors inside it (a page's back bar, a section
    // rebuilt in place): leaves at once when none holds unsaved input, otherwise asks once; discarding
    // releases those editors and then leaves. Returns at once.
    static void confirmLeaving(QWidget* host, std::function<void()> leave);
    // Whether an editor inside the host (or the host itself) holds unsaved input. A host whose record
    // went elsewhere (deleted in another window or process) stays while this is true: the editor
    // says what happened and keeps the input until the user saves it as new or discards it.
    static bool holdsInput(const QWidget* host);
    // Guards every editor of the application when it is first shown. Idempotent; windows, sheets and
    // pages call it, so an editor is guarded wherever it opens.
    static void watchEditors();

    bool hasChanges() const { return m_hasChanges; }
    bool showsCancelButton() const { return m_showsCancelButton; }
    // Identifies the editor in both sets for its whole life.
    const QUuid& registrationID() const { return m_registrationID; }
    // The registry of the editor's window, as found when the editor was last shown.
    UnsavedChangesRegistry* registry() const;

    // "Abbrechen": present while Cancel is wanted or input is unsaved.
    QPushButton* cancelButton() const { return m_cancelButton; }
    // What the Cancel button does: asks first while input is unsaved, otherwise leaves at once.
    void cancel();
    bool isConfirmingDiscard() const { return m_confirmation != nullptr; }
    QMessageBox* discardConfirmation() const { return m_confirmation; }
    // The back navigation of the editor's navigation and the interactive dismissal of its sheet.
    bool allowsLeaving() const { return !m_hasChanges || m_releasing; }
    // The user chose to throw the input away: the editor leaves both sets and its sheet may close.
    void release();

    // Reports an editor's state to the process-wide set and, when given, to the window's registry.
    static void update(const QUuid& registrationID, bool hasChanges, UnsavedChangesRegistry* registry);

    // The two buttons of every discard confirmation, in this order.
    struct AlertButton
    {
        QString titleKey;
        QMessageBox::ButtonRole role;
        std::function<void()> action;
    };
    static QList<AlertButton> alertButtons(std::function<void()> discard);
    static QString alertTitle();
    static QString alertMessage();
    // Asks, as a sheet of the window, whether to throw unsaved input away: discard runs the action,
    // keep editing only closes the sheet (and runs keepEditing, if given). Returns at once.
    static QMessageBox* confirmDiscard(
        QWidget* window, std::function<void()> discard, std::function<void()> keepEditing = {});

public Q_SLOTS:
    // The editor reports whether its values differ from those it started with, on every update.
    void setHasChanges(bool hasChanges);
    // What a GuardedEditor reports: its answer, or yes while a box of it holds a text the user typed
    // that the box refuses, which leaves the values as loaded but is input all the same.
    void takeEditorAnswer(bool hasChanges);

Q_SIGNALS:
    void hasChangesChanged(bool hasChanges);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void editorShown();
    void editorGone();
    void updateCancelButton();

    QPointer<QWidget> m_editor;
    std::function<void()> m_onCancel;
    bool m_showsCancelButton;
    bool m_hasChanges = false;
    QUuid m_registrationID;
    QPointer<UnsavedChangesRegistry> m_registry;
    // Held as a plain object: its events still arrive while the dialog part is being destroyed.
    QPointer<QObject> m_sheet;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QMessageBox> m_confirmation;
    bool m_releasing = false;
    // Escape within the editor leaves it (asking first): set for editors that answer for themselves.
    bool m_leavesOnEscape = false;
};
