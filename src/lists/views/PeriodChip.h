// The period chip of the document lists: a capsule with the period's title that opens the menu of
// all periods, the current one marked; active whenever a period other than "all" is chosen.
#pragma once

#include "model/ExpensePeriod.h"

#include <QAbstractButton>

class QMenu;

class PeriodChip : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PeriodChip(QWidget *parent = nullptr);

    ExpensePeriod period() const { return m_period; }
    void setPeriod(ExpensePeriod period);
    bool isActive() const { return m_period != ExpensePeriod::all; }
    // Built afresh for each opening; the entries carry their period's raw value as object name.
    QMenu *makeMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void periodChosen(ExpensePeriod period);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ExpensePeriod m_period = ExpensePeriod::all;
};
