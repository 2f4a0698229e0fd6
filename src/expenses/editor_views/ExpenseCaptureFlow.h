// A new expense from entering it to seeing what was stored: the expense editor for the new expense,
// replaced in the same place by the saved expense's detail. Leaving the editor without saving closes
// the flow; in a sheet the detail has a "Fertig" button that closes it.
#pragma once

#include "expenses/editor_views/ExpenseEditorView.h"

#include <QWidget>

#include <functional>
#include <optional>

class Expense;
class ObjectContext;
class ModernActionButton;
class QStackedLayout;
class Supplier;

class ExpenseCaptureFlow : public QWidget
{
    Q_OBJECT

public:
    // Every input has its default: a caller passes only what it has.
    struct Inputs
    {
        Expense* duplicateSource = nullptr;
        Supplier* prefilledSupplier = nullptr;
        std::optional<PendingOriginal> incomingFile;
        // Shown in a sheet: the editor shows "Abbrechen" from the start, the detail gets "Fertig".
        bool isInSheet = false;
        // How the presenter closes the flow; without it the flow closes its sheet or window itself.
        std::function<void()> onClose;
    };
    // Builds the saved expense's detail; `close` leaves it (the expense was trashed meanwhile).
    using DetailScreen = std::function<QWidget*(Expense& expense, std::function<void()> close)>;

    ExpenseCaptureFlow(ObjectContext& context, ExpenseEditorView::Environment environment, DetailScreen detailScreen,
        Inputs inputs, QWidget* parent = nullptr);

    // The editor while nothing was saved; null afterwards.
    ExpenseEditorView* editor() const { return m_editor; }
    // The saved expense's detail once the editor has saved; null before.
    QWidget* detail() const { return m_detail; }
    Expense* savedExpense() const { return m_savedExpense; }
    // "Fertig" above the detail, in a sheet only.
    ModernActionButton* doneButton() const { return m_done; }

    // The presenter's close action, else the flow's own dismissal.
    void close();

private:
    void editorSaved(const QUuid& id);
    void editorDismissed();

    ObjectContext& m_context;
    DetailScreen m_detailScreen;
    Inputs m_inputs;
    QStackedLayout* m_stack;
    ExpenseEditorView* m_editor = nullptr;
    QWidget* m_detail = nullptr;
    ModernActionButton* m_done = nullptr;
    Expense* m_savedExpense = nullptr;
};
