// The card above the expense rows: how many receipts are listed, their gross, input tax and what is
// still open (side by side, or stacked when the width is short), the input tax per rate behind a
// toggle, a note, and a warning when some listed expenses lack their amount in the base currency.
#pragma once

#include "expenses/ExpenseListSummary.h"

#include <QColor>
#include <QWidget>

#include <optional>
#include <utility>

class QPushButton;
class QVBoxLayout;
class StyledLabel;

class ExpenseSummaryCard : public QWidget
{
    Q_OBJECT

public:
    explicit ExpenseSummaryCard(QWidget* parent = nullptr);

    void setSummary(const ExpenseListSummary& summary, const QString& baseCurrencyCode, bool showsTaxByRate);

    StyledLabel* countLabel() const { return m_count; }
    StyledLabel* grossValue() const { return m_gross; }
    StyledLabel* inputTaxValue() const { return m_inputTax; }
    StyledLabel* openValue() const { return m_open; }
    // Shown only while the listed expenses have input tax.
    QPushButton* rateToggle() const { return m_rateToggle; }
    // One row per rate while expanded.
    QWidget* rateRows() const { return m_rateRows; }
    StyledLabel* unconvertedWarning() const { return m_unconverted; }
    // Whether the figures stand side by side at the current width.
    bool figuresSideBySide() const;

    // "1 Beleg", or "%lld Belege" filled with the count.
    static QString countText(int count);

Q_SIGNALS:
    // The user flipped the per-rate section.
    void rateToggleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StyledLabel* m_count;
    class SummaryFigures* m_figures;
    StyledLabel* m_gross;
    StyledLabel* m_inputTax;
    StyledLabel* m_open;
    QPushButton* m_rateToggle;
    // The way the toggle's chevron points and its colour, once drawn.
    std::optional<std::pair<bool, QRgb>> m_toggleChevron;
    QWidget* m_rateRows;
    QVBoxLayout* m_rateColumn;
    QWidget* m_warningRow;
    StyledLabel* m_unconverted;
};
