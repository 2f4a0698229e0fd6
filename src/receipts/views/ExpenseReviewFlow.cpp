// Several expenses reviewed one after the other.
#include "receipts/views/ExpenseReviewFlow.h"

#include "model/Expense.h"
#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolView.h"

#include <QDialog>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

// The first page is made before the constructor returns: showCurrent() calls the editor factory at
// once, so the session, the recognitions, the factory and the stack must all be set by then.
ExpenseReviewFlow::ExpenseReviewFlow(ObjectContext& context, QList<ObjectID> expenseIDs,
    QList<std::optional<ReceiptRecognitionDraft>> recognitions, EditorFactory editor, std::function<void()> onClose,
    QWidget* parent)
    : QWidget(parent)
    , m_session(context, std::move(expenseIDs))
    , m_recognitions(std::move(recognitions))
    , m_makeEditor(std::move(editor))
    , m_onClose(std::move(onClose))
    , m_stack(new QStackedLayout(this))
{
    setObjectName(QStringLiteral("expenseReviewFlow"));
    setWindowTitle(LocalizedStrings::text(QStringLiteral("Belege prüfen")));
    showCurrent();
}

void ExpenseReviewFlow::close()
{
    // A close given by the presenter takes precedence, and the sheet is then left to it.
    if (m_onClose) {
        m_onClose();
        return;
    }
    // Without a presenter's close the flow closes the sheet it is in.
    if (auto* sheet = qobject_cast<QDialog*>(window()))
        sheet->accept();
}

void ExpenseReviewFlow::replace(QWidget* page)
{
    // The stack holds one page at a time. removeWidget() takes the old page out of the layout but
    // leaves it a child of the flow, so it is hidden at once and deleted when control is back in
    // the event loop. A direct delete could destroy a page whose code is still running.
    while (m_stack->count() > 0) {
        QWidget* old = m_stack->widget(0);
        m_stack->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_stack->addWidget(page);
    m_stack->setCurrentWidget(page);
}

void ExpenseReviewFlow::showCurrent()
{
    // Every step comes back here, and the session alone decides what is next. No index, or an
    // index without an expense, leads to the completion screen.
    const std::optional<int> index = m_session.currentIndex();
    Expense* expense = index ? m_session.expense(*index) : nullptr;
    if (!expense) {
        showCompletion();
        return;
    }
    const int i = *index;
    QPointer<ExpenseReviewFlow> self(this);
    // Each step goes on after the editor's own handling has returned.
    const auto later = [self](std::function<void(ExpenseReviewFlow&)> step) {
        // With the flow as its context the timer does not fire once the flow is gone. The step
        // carries its own index, so it applies to the expense the editor was made for.
        QTimer::singleShot(0, self, [self, step] {
            if (self)
                step(*self);
        });
    };
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = expense;
    // The list may be shorter than that of the expenses; at() must not be called beyond its end,
    // and the recognition then keeps its default.
    if (i < m_recognitions.size())
        inputs.recognition = m_recognitions.at(i);
    inputs.showsCancelButton = true;
    // The session counts from 0 and the editor from 1: index 1 of five expenses is passed as 2 and
    // 5.
    inputs.review = ExpenseReviewContext { i + 1, m_session.total(),
        [later, i] { later([i](ExpenseReviewFlow& flow) { flow.m_session.skip(i); flow.showCurrent(); }); },
        [later, i] {
            later([i](ExpenseReviewFlow& flow) {
                // The expense is looked up again because this runs later than the click; one that
                // no longer exists is skipped instead of discarded.
                if (Expense* shown = flow.m_session.expense(i))
                    flow.m_session.discard(*shown, i);
                else
                    flow.m_session.skip(i);
                flow.showCurrent();
            });
        } };
    // The saved identifier is not needed, as the session marks the expense by its position.
    inputs.onSave = [later, i](const QUuid&) {
        later([i](ExpenseReviewFlow& flow) {
            flow.m_session.markReviewed(i);
            flow.showCurrent();
        });
    };
    // Nothing is recorded in the session for the expense on screen when its editor is dismissed.
    inputs.onDismiss = [later] { later([](ExpenseReviewFlow& flow) { flow.close(); }); };
    m_editor = m_makeEditor(std::move(inputs));
    m_editor->setObjectName(QStringLiteral("reviewEditor"));
    replace(m_editor);
}

void ExpenseReviewFlow::showCompletion()
{
    // The page has no parent until replace() puts it into the stack, which makes it a child of the
    // flow.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("reviewCompletion"));
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(32, 32, 32, 32);
    outer->addStretch(1);
    auto* column = new QWidget(page);
    column->setMaximumWidth(480);
    auto* items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(14);
    auto* symbol = new SymbolView(QStringLiteral("checkmark.circle.fill"), FontSpec(TextStyle::LargeTitle), DesignTokens::green(), column);
    symbol->setFixedSize(52, 52);
    items->addWidget(symbol, 0, Qt::AlignHCenter);
    auto* title = new StyledLabel(LocalizedStrings::text(QStringLiteral("Alle Belege durchgesehen")),
        FontSpec(TextStyle::Title2, QFont::DemiBold), DesignTokens::primary(), column);
    title->setAlignment(Qt::AlignCenter);
    items->addWidget(title);
    // An empty summary gets no label, and summaryLabel() then stays null.
    const QString summary = m_session.summaryText();
    if (!summary.isEmpty()) {
        m_summary = new StyledLabel(summary, FontSpec(TextStyle::Body), DesignTokens::secondary(), column);
        m_summary->setObjectName(QStringLiteral("reviewSummary"));
        m_summary->setAlignment(Qt::AlignCenter);
        m_summary->setWordWrap(true);
        items->addWidget(m_summary);
    }
    if (m_session.skippedCount() > 0) {
        auto* hint = new StyledLabel(LocalizedStrings::text(QStringLiteral("expense.review.skippedHint")),
            FontSpec(TextStyle::Subheadline), DesignTokens::secondary(), column);
        hint->setObjectName(QStringLiteral("skippedHint"));
        hint->setAlignment(Qt::AlignCenter);
        hint->setWordWrap(true);
        items->addWidget(hint);
    }
    items->addSpacing(8);
    auto* done = new ModernActionButton(QStringLiteral("Schließen"), QString(), ModernActionButton::ActionStyle::Primary, column);
    done->setObjectName(QStringLiteral("closeReview"));
    connect(done, &ModernActionButton::clicked, this, &ExpenseReviewFlow::close);
    items->addWidget(done, 0, Qt::AlignHCenter);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    outer->addStretch(1);
    // The old editor lives on until its deferred deletion, so the pointer would not clear itself
    // yet; set here, editor() answers null as soon as the completion screen is up.
    m_editor = nullptr;
    m_completion = page;
    replace(page);
}
