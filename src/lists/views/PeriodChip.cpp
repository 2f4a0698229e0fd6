// The period chip of the document lists.
#include "lists/views/PeriodChip.h"

#include "ui/views/MenuPickerBox.h"

#include <QActionGroup>
#include <QMenu>

// The base class gets a builder that calls buildMenu. m_period gets its default only after the
// base constructor has run, so the builder must not be called before then.
PeriodChip::PeriodChip(QWidget *parent)
    : FilterMenuChip(QStringLiteral("calendar"), [this](QWidget *menuParent) { return buildMenu(menuParent); }, parent)
{
    setTitle(m_period.title());
}

// Emits nothing: periodChosen comes only from a menu entry, so code that sets the period gets no
// signal back.
void PeriodChip::setPeriod(ExpensePeriod period)
{
    m_period = period;
    setTitle(period.title());
    setActive(period != ExpensePeriod::all);
}

QMenu *PeriodChip::makeMenu()
{
    return buildMenu(this);
}

QMenu *PeriodChip::buildMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    MenuPickerBox::applyMenuStyle(menu);
    auto *group = new QActionGroup(menu);
    for (ExpensePeriod period : ExpensePeriod::allCases()) {
        QAction *action = menu->addAction(period.title());
        action->setObjectName(period.rawValue());
        action->setCheckable(true);
        action->setChecked(period == m_period);
        group->addAction(action);
        // The period is stored before the signal, so a slot that reads period() finds the new one.
        connect(action, &QAction::triggered, this, [this, period] {
            setPeriod(period);
            Q_EMIT periodChosen(period);
        });
    }
    return menu;
}
