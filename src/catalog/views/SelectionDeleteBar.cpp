// The selection bar of the catalog and client lists.
#include "catalog/views/SelectionDeleteBar.h"

#include "store/LocalizedStrings.h"
#include "ui/views/DesignTokens.h"
#include "ui/views/HouseAlert.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/StyledLabel.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

// Shows the state of a selection it does not hold: the owner pushes counts in through setState()
// and learns of clicks through callbacks. A click on delete fetches a plan, shows its title and
// message in an alert and, once confirmed, executes that same plan and then calls m_onDeleted.
// m_plan carries the plan from the alert to the confirmation and is emptied when it is used or the
// alert is destroyed.
SelectionDeleteBar::SelectionDeleteBar(ObjectContext& context, std::function<void()> toggleAll,
    std::function<BulkDeletionPlan()> makePlan, std::function<void()> onDeleted, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_toggleAll(std::move(toggleAll))
    , m_makePlan(std::move(makePlan))
    , m_onDeleted(std::move(onDeleted))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 13, 20, 12);
    row->setSpacing(12);
    m_selectAll = new QPushButton(LocalizedStrings::text(QStringLiteral("Alle auswählen")));
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    m_selectAll->setFlat(true);
    m_selectAll->setCursor(Qt::PointingHandCursor);
    m_selectAll->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(DesignTokens::accent().name()));
    row->addWidget(m_selectAll);
    // This stretch and the equal one after the count share the spare width, which centres the
    // count between the two buttons rather than in the bar itself.
    row->addStretch(1);
    m_count = new StyledLabel(QString(), { TextStyle::Subheadline, std::nullopt, true }, DesignTokens::secondary());
    row->addWidget(m_count);
    row->addStretch(1);
    m_delete = new ModernActionButton(QStringLiteral("Löschen"), QStringLiteral("trash"),
        ModernActionButton::ActionStyle::Destructive);
    m_delete->setObjectName(QStringLiteral("bulkDelete"));
    row->addWidget(m_delete);
    connect(m_selectAll, &QPushButton::clicked, this, [this] {
        if (m_toggleAll)
            m_toggleAll();
    });
    connect(m_delete, &ModernActionButton::clicked, this, &SelectionDeleteBar::requestDeletion);
    // Needs all three widgets, so it comes last. It gives labels and buttons a defined state
    // before the owner's first call.
    setState({});
}

// Created without a parent, so the caller has to place it in a layout or otherwise own it.
QPushButton* SelectionDeleteBar::selectButton()
{
    auto* button = new QPushButton(LocalizedStrings::text(QStringLiteral("Auswählen")));
    button->setObjectName(QStringLiteral("select"));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void SelectionDeleteBar::showSelecting(QPushButton* button, bool selecting, bool canSelect, const QString& startToolTip)
{
    button->setText(LocalizedStrings::text(selecting ? QStringLiteral("Abbrechen") : QStringLiteral("Auswählen")));
    button->setToolTip(selecting ? LocalizedStrings::text(QStringLiteral("Auswahl beenden")) : startToolTip);
    // While selecting, the button stays enabled even if nothing can be selected any more;
    // otherwise there would be no way to leave the mode with it.
    button->setEnabled(selecting || canSelect);
}

SelectionDeleteBar* SelectionDeleteBar::below(QVBoxLayout* column, SelectionDeleteBar* bar)
{
    // Hidden explicitly, so showing the parent does not reveal the bar; the owner has to make it
    // visible.
    bar->setVisible(false);
    column->addWidget(bar);
    return bar;
}

void SelectionDeleteBar::setState(const State& state)
{
    m_selectAll->setText(LocalizedStrings::text(
        state.allVisibleSelected ? QStringLiteral("Auswahl aufheben") : QStringLiteral("Alle auswählen")));
    // Visible items and selected items count separately. With three selected but none visible,
    // this button is off while delete stays on.
    m_selectAll->setEnabled(state.hasVisibleItems);
    m_count->setText(LocalizedStrings::plural(QStringLiteral("%lld ausgewählt"), double(state.selectedCount)));
    m_delete->setEnabled(state.selectedCount > 0);
}

void SelectionDeleteBar::requestDeletion()
{
    // One alert at a time, and without a plan maker the click has no effect.
    if (m_confirmation || !m_makePlan)
        return;
    // Made once per click and kept, so the confirmation executes what the alert described even if
    // the selection changes meanwhile.
    m_plan = m_makePlan();
    auto* box = new HouseAlert(QMessageBox::Warning, m_plan->title(), m_plan->message(), QMessageBox::NoButton, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // If the plan cannot delete, the alert only informs and offers "Abbrechen" alone.
    if (m_plan->canDelete()) {
        QPushButton* remove = box->addButton(LocalizedStrings::text(QStringLiteral("Löschen")), QMessageBox::DestructiveRole);
        // Qt defers the destruction of a closed dialog to the event loop, so this slot still finds
        // the plan that the destroyed handler below drops.
        connect(remove, &QPushButton::clicked, this, &SelectionDeleteBar::deleteConfirmed);
    }
    box->addButton(LocalizedStrings::text(QStringLiteral("Abbrechen")), QMessageBox::RejectRole);
    // Every way of closing the dialog forgets the plan.
    connect(box, &QObject::destroyed, this, [this] { m_plan.reset(); });
    m_confirmation = box;
    box->open();
}

void SelectionDeleteBar::deleteConfirmed()
{
    if (!m_plan)
        return;
    // Copied before the reset, which destroys the stored value. With m_plan empty during
    // execution, a repeated call returns at the check above.
    const BulkDeletionPlan plan = *m_plan;
    m_plan.reset();
    // The owner is told only if execute() reports success.
    if (plan.execute(m_context) && m_onDeleted)
        m_onDeleted();
}

void SelectionDeleteBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Filled by hand so that the bar has an opaque window background. The border line runs along
    // the top pixel row: at a width of 600 from x = 0 to x = 599.
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(DesignTokens::border());
    painter.drawLine(rect().topLeft(), rect().topRight());
}
