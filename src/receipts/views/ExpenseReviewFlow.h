// Several expenses reviewed one after the other in the expense editor, each with its place ("Beleg 2
// von 5") and the ways to skip or discard it, ending on a completion screen that counts what was
// saved, skipped and discarded. Cancelling the editor ends the whole review at once. The flow is
// shown in a sheet whose interactive dismissal is off, so it closes only through its own ways.
#pragma once

#include "expenses/editor_views/ExpenseEditorView.h"
#include "receipts/intake/ExpenseReviewSession.h"
#include "ui/views/StyledLabel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ObjectContext;
class QStackedLayout;

class ExpenseReviewFlow : public QWidget
{
    Q_OBJECT

public:
    // Builds the window's editor for the inputs (the window's company and companies).
    using EditorFactory = std::function<ExpenseEditorView*(ExpenseEditorView::Inputs inputs)>;

    // `recognitions` stand beside `expenseIDs` where known: what was read from each original at intake,
    // handed to its editor so that the file is not read again.
    ExpenseReviewFlow(ObjectContext& context, QList<ObjectID> expenseIDs,
        QList<std::optional<ReceiptRecognitionDraft>> recognitions, EditorFactory editor, std::function<void()> onClose,
        QWidget* parent = nullptr);

    const ExpenseReviewSession& session() const { return m_session; }
    // The editor of the shown expense; null on the completion screen.
    ExpenseEditorView* editor() const { return m_editor; }
    QWidget* completion() const { return m_completion; }
    StyledLabel* summaryLabel() const { return m_summary; }
    void close();

private:
    // Shows the next expense to review, or the completion screen.
    void showCurrent();
    void showCompletion();
    void replace(QWidget* page);

    ExpenseReviewSession m_session;
    QList<std::optional<ReceiptRecognitionDraft>> m_recognitions;
    EditorFactory m_makeEditor;
    std::function<void()> m_onClose;
    QStackedLayout* m_stack;
    QPointer<ExpenseEditorView> m_editor;
    QPointer<QWidget> m_completion;
    QPointer<StyledLabel> m_summary;
};
