// A new expense without a file, as the expense list's "Ohne Datei erfassen" starts it: the editor in its sheet.
#pragma once

#include "ShellFixture.h"

#include "app/AppState.h"
#include "expenses/editor_views/ExpenseCaptureFlow.h"
#include "expenses/editor_views/ExpenseEditorView.h"
#include "expenses/views/ExpenseListView.h"
#include "ui/views/SheetDialog.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

inline ExpenseEditorView* openManualExpense(AppWindow* window)
{
    window->appState()->select(AppTab::expenses);
    ExpenseListView* list = nullptr;
    if (!TestSupport::waitUntil([&] { return (list = shownWidget<ExpenseListView>()) != nullptr; }))
        return nullptr;
    list->captureButton()->menu()->findChild<QAction*>(QStringLiteral("manual"))->trigger();
    SheetDialog* sheet = nullptr;
    if (!TestSupport::waitUntil([&] { return (sheet = sheetWith<ExpenseCaptureFlow>().first) != nullptr; }))
        return nullptr;
    TestSupport::deliverQueued();
    return sheet->findChild<ExpenseCaptureFlow*>()->editor();
}
