// Sheets as window-modal dialogs.
#include "ui/views/SheetDialog.h"

#include "ui/views/DialogDefaultButton.h"
#include "ui/views/ReadingOrder.h"
#include "ui/views/ScreenFit.h"
#include "ui/views/UnsavedChangesGuard.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

SheetDialog::SheetDialog(QWidget* window)
    : QDialog(window, Qt::Sheet)
{
    setWindowModality(Qt::WindowModal);
    // An editor in the sheet is guarded once shown: Escape and the close button ask first.
    UnsavedChangesGuard::watchEditors();
}

void SheetDialog::present()
{
    open();
}

SheetDialog* SheetDialog::forScreen(QWidget* window, const QString& name, QSize minimum, QSize size)
{
    auto* sheet = new SheetDialog(window);
    sheet->setObjectName(name);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMinimumSize(minimum);
    sheet->resize(size);
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(0, 0, 0, 0);
    return sheet;
}

std::function<void()> SheetDialog::acceptor()
{
    return [held = QPointer<SheetDialog>(this)] {
        if (held)
            held->accept();
    };
}

bool SheetDialog::hasSheet(const QWidget* window)
{
    if (!window)
        return false;
    for (const QDialog* dialog : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        if (dialog->isVisible() && dialog->windowModality() != Qt::NonModal)
            return true;
    }
    return false;
}

void SheetDialog::setVisible(bool visible)
{
    if (!visible || isVisible()) {
        QDialog::setVisible(visible);
        return;
    }
    ScreenFit::fitSize(*this, ScreenFit::availableArea(*this));
    DialogDefaultButton::showKeepingOnlyChosen(*this, [this] {
        QDialog::setVisible(true);
        // Shown, the sheet knows its decoration; and the platform centres it on its window, which may
        // stand near a screen's edge.
        ScreenFit::keepInside(*this);
    });
}

void SheetDialog::closeEvent(QCloseEvent* event)
{
    if (m_dismissDisabled) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void SheetDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The window's menu shortcuts do not reach a window of its own that the sheet is; quitting must.
    // A sheet over another sheet finds the main window through the sheets below it.
    QMainWindow* mainWindow = nullptr;
    for (QWidget* owner = isWindow() && parentWidget() ? parentWidget()->window() : nullptr; owner && !mainWindow;
         owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr)
        mainWindow = qobject_cast<QMainWindow*>(owner);
    auto* bar = mainWindow ? qobject_cast<QMenuBar*>(mainWindow->menuWidget()) : nullptr;
    if (!bar)
        return;
    for (QAction* menuAction : bar->actions()) {
        QMenu* menu = menuAction->menu();
        if (!menu)
            continue;
        for (QAction* action : menu->actions()) {
            if (action->menuRole() == QAction::QuitRole && !actions().contains(action))
                addAction(action);
        }
    }
}

bool SheetDialog::focusNextPrevChild(bool next)
{
    if (m_readingOrder && ReadingOrder::step(this, next))
        return true;
    return QDialog::focusNextPrevChild(next);
}

void SheetDialog::keyPressEvent(QKeyEvent* event)
{
    if (m_dismissDisabled && event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
