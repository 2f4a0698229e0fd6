// What every editor installs: it reports the editor's unsaved input to its window and to the
// process, keeps the editor from being left by its sheet or the back navigation while input is
// unsaved, and asks before the Cancel button throws the input away.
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

    bool hasChanges() const { return m_hasChanges; }
    // The editor reports whether its values differ from those it started with, on every update.
    void setHasChanges(bool hasChanges);
    bool showsCancelButton() const { return m_showsCancelButton; }
    // Identifies the editor in both sets for its whole life.
    const QUuid& registrationID() const { return m_registrationID; }
    // The registry of the editor's window, as found when the editor was last shown.
    UnsavedChangesRegistry* registry() const { return m_registry; }

    // "Abbrechen": present while Cancel is wanted or input is unsaved.
    QPushButton* cancelButton() const { return m_cancelButton; }
    // What the Cancel button does: asks first while input is unsaved, otherwise leaves at once.
    void cancel();
    bool isConfirmingDiscard() const { return m_confirmation != nullptr; }
    QMessageBox* discardConfirmation() const { return m_confirmation; }
    // The back navigation of the editor's navigation and the interactive dismissal of its sheet.
    bool allowsLeaving() const { return !m_hasChanges; }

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
    QPointer<QDialog> m_sheet;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QMessageBox> m_confirmation;
};
