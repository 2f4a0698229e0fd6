// A sheet: a dialog modal to its window only, shown without blocking the event loop, whose
// interactive dismissal (Escape, the window's close button) can be refused. The quit command of the
// window's menu bar works inside it.
#pragma once

#include <QDialog>

#include <functional>

class SheetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SheetDialog(QWidget* window);

    // While disabled, Escape and the close button do nothing; reject() and accept() still close.
    void setInteractiveDismissDisabled(bool disabled) { m_dismissDisabled = disabled; }
    bool isInteractiveDismissDisabled() const { return m_dismissDisabled; }
    // Tab and Shift+Tab walk the sheet's controls in reading order (for a sheet whose controls are
    // made in another order), unless a screen inside it walks its own. Off by default: a sheet's own
    // tab order stands.
    void setTabInReadingOrder(bool inReadingOrder) { m_readingOrder = inReadingOrder; }
    // Shows the sheet on its window and returns at once.
    void present();
    // A sheet that one screen or editor fills edge to edge (add it to the sheet's layout): named,
    // deleted once closed, at least `minimum` and first shown at `size`.
    static SheetDialog* forScreen(QWidget* window, const QString& name, QSize minimum, QSize size);
    // What an editor inside runs to leave (its onDismiss): accepts the sheet while it is still there.
    std::function<void()> acceptor();

    // Whether the window shows a sheet (the menu commands refuse while it does).
    static bool hasSheet(const QWidget* window);

    // Return in a field presses only a button the sheet's code made its default; Qt's own choice of
    // the first push button (often "Abbrechen") is taken back when the sheet is shown.
    // A sheet opens inside the available area of its window's screen: no larger than it (nor smaller
    // than its minimum), and moved onto it where its window stands near an edge.
    void setVisible(bool visible) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool m_dismissDisabled = false;
    bool m_readingOrder = false;
};
