// The capture flow of a new expense.
#include "expenses/editor_views/ExpenseCaptureFlow.h"

#include "model/Expense.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DismissBridge.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/Motion.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

// Holds the editor as the only page of a stack until it reports a save, then builds the page of
// the saved expense, switches to it and lets the editor go. The editor reaches the flow through
// two callbacks, saved and dismissed; a dismissal closes the flow only if no saved expense is
// held. The ways out end in close, which hands over to the presenter or dismisses the flow itself.
ExpenseCaptureFlow::ExpenseCaptureFlow(ObjectContext& context, ExpenseEditorView::Environment environment,
    DetailScreen detailScreen, Inputs inputs, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_detailScreen(std::move(detailScreen))
    , m_inputs(std::move(inputs))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("expenseCaptureFlow"));
    ExpenseEditorView::Inputs editorInputs;
    editorInputs.duplicateSource = m_inputs.duplicateSource;
    editorInputs.prefilledSupplier = m_inputs.prefilledSupplier;
    editorInputs.incomingFile = m_inputs.incomingFile;
    editorInputs.showsCancelButton = m_inputs.isInSheet;
    editorInputs.onSave = [this](const QUuid& id) { editorSaved(id); };
    editorInputs.onDismiss = [this] { editorDismissed(); };
    m_editor = new ExpenseEditorView(context, environment, std::move(editorInputs));
    m_stack->addWidget(m_editor);
}

void ExpenseCaptureFlow::editorSaved(const QUuid& id)
{
    m_savedExpense = Expense::fetch(id, m_context);
    // Announced after every save, whether or not the expense is shown.
    Motion::postAccessibilityAnnouncement(LocalizedStrings::text(QStringLiteral("announce.expenseSaved")));
    // Without a fetched expense the editor stays in place, and its dismissal then closes the flow.
    // Once a detail exists, a further save builds no second page.
    if (!m_savedExpense || m_detail)
        return;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("savedExpensePage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_inputs.isInSheet) {
        auto* bar = new QHBoxLayout;
        bar->setContentsMargins(16, 10, 16, 0);
        m_done = new ModernActionButton(QStringLiteral("Fertig"), QString(), ModernActionButton::ActionStyle::Secondary);
        m_done->setObjectName(QStringLiteral("done"));
        connect(m_done, &QAbstractButton::clicked, this, &ExpenseCaptureFlow::close);
        bar->addWidget(m_done);
        bar->addStretch(1);
        column->addLayout(bar);
    }
    // The builder may be absent or return null: the page is then shown without a detail, and
    // m_detail stays null.
    m_detail = m_detailScreen ? m_detailScreen(*m_savedExpense, [this] { close(); }) : nullptr;
    if (m_detail)
        column->addWidget(m_detail, 1);
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
    // The editor is still inside its save: it goes once that has returned.
    ExpenseEditorView* editor = std::exchange(m_editor, nullptr);
    // Taking the editor out of the layout neither deletes nor hides it, hence the two steps after
    // it.
    m_stack->removeWidget(editor);
    editor->hide();
    editor->deleteLater();
}

void ExpenseCaptureFlow::editorDismissed()
{
    // After a save the editor closes itself too: the flow stays on the saved expense.
    if (m_savedExpense)
        return;
    close();
}

void ExpenseCaptureFlow::close()
{
    if (m_inputs.onClose) {
        m_inputs.onClose();
        return;
    }
    DismissBridge::dismiss(this);
}
