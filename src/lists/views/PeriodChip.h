// The period chip of the document lists: the shared menu chip with the period's title that opens the
// menu of all periods, the current one marked; active whenever a period other than "all" is chosen.
#pragma once

#include "lists/views/FilterMenuChip.h"
#include "model/ExpensePeriod.h"

class QMenu;

class PeriodChip : public FilterMenuChip
{
    Q_OBJECT

public:
    explicit PeriodChip(QWidget *parent = nullptr);

    ExpensePeriod period() const { return m_period; }
    void setPeriod(ExpensePeriod period);
    // Built afresh for each opening; the entries carry their period's raw value as object name.
    QMenu *makeMenu();

Q_SIGNALS:
    void periodChosen(ExpensePeriod period);

private:
    QMenu *buildMenu(QWidget *parent);

    ExpensePeriod m_period = ExpensePeriod::all;
};
