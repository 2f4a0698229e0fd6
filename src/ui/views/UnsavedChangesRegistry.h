// The editors holding unsaved input: one registry per window, one set for the whole process, and
// the quit check that asks before such input is lost.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>

class QMessageBox;
class QWidget;

class UnsavedChangesRegistry : public QObject
{
    Q_OBJECT

public:
    explicit UnsavedChangesRegistry(QObject* parent = nullptr);
    ~UnsavedChangesRegistry() override;

    // The editors of this window that hold unsaved input.
    const QSet<QUuid>& editorIDs() const { return m_editorIDs; }
    bool isEmpty() const { return m_editorIDs.isEmpty(); }
    // Inserts or removes the editor; reporting the present state again notifies nobody.
    void setEditor(const QUuid& editorID, bool hasChanges);
    // Forgets every editor of this window, here and in the process-wide set: the window's views,
    // its editors included, are rebuilt right after. An empty registry notifies nobody.
    void removeAll();

    // Every editor of the process that holds unsaved input, whether or not its window has a registry.
    static const QSet<QUuid>& allEditorIDs();
    static void setEditorAnywhere(const QUuid& editorID, bool hasChanges);

    // The registry a window publishes to its widgets, and the one a widget finds from its ancestors.
    static void publish(QWidget* root, UnsavedChangesRegistry* registry);
    static UnsavedChangesRegistry* forWidget(const QWidget* widget);

    // The quit check. True: no editor anywhere holds unsaved input, terminate now. False: an
    // application-modal alert now asks (keep editing, the default, or quit); termination is
    // cancelled for now, and when the user chooses to quit every editor is forgotten and `terminate`
    // runs. Nothing blocks.
    static bool confirmTermination(std::function<void()> terminate = {});
    // The alert of the running quit check, if one is shown.
    static QMessageBox* terminationAlert();

Q_SIGNALS:
    void editorIDsChanged();

private:
    QSet<QUuid> m_editorIDs;
};
