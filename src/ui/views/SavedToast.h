// The small confirmation that floats at the top of a settings screen after a save: a green check
// and a short text in a rounded capsule, 8 points below the top edge, gone again after 2 seconds.
// With an action it tells what was just done that can be taken back (a draft moved to the trash):
// the trash symbol, the text and a button that takes it back, which Strg+Z in the host's window
// presses too, for 8 seconds.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;
class QShortcut;
class QTimer;
class StyledLabel;
class SymbolView;

class SavedToast : public QWidget
{
    Q_OBJECT

public:
    static constexpr int visibleMs = 2000;
    static constexpr int undoableMs = 8000;

    // Floats over `host` (a scroll area's viewport, a page) and follows its width.
    explicit SavedToast(QWidget* host);

    // Shows the message for two seconds from now; a second call starts the two seconds again.
    void showMessage(const QString& message);
    // The message with the button titled `actionTitle` that runs `action` and hides the toast.
    void showUndoable(const QString& message, const QString& actionTitle, std::function<void()> action);
    bool isShowing() const { return isVisible(); }
    QString message() const;
    QPushButton* actionButton() const { return m_actionButton; }
    // The toast of `host` that tells of a step the user may take back, made on first use.
    static SavedToast* undoableOver(QWidget* host);
    // Over the part of the screen that holds `list` and stays when its last row goes (the empty state
    // takes the list's place): "„RE-2026-004“ liegt im Papierkorb." with "Rückgängig", which runs
    // `takeBack`.
    static void tellTrashed(QWidget* list, const QString& name, std::function<void()> takeBack);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();

    void runAction();

    SymbolView* m_symbol;
    StyledLabel* m_text;
    QPushButton* m_actionButton;
    QPointer<QShortcut> m_undoKey;
    std::function<void()> m_action;
    QTimer* m_timer;
};
