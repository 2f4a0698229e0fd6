// The internal purchase price of one position under a margin scheme, with the margin it leaves.
#pragma once

#include "invoices/LineItemFormData.h"

#include <QWidget>

#include <functional>
#include <optional>

class ModernCurrencyField;
class StyledLabel;
class SymbolButton;

class PurchasePriceRow : public QWidget
{
    Q_OBJECT

public:
    PurchasePriceRow(const LineItemFormData& line, bool focusesOnAppear, std::function<void()> onRemove,
        QWidget* parent = nullptr);

    void setLine(const LineItemFormData& line);

    // |total| − |cost| but not below 0, with the sign of the total; none without a purchase price
    // and while a box of the line holds a refused text.
    static std::optional<double> margin(const LineItemFormData& line);
    // The margin as an amount, or "–" without one.
    static QString marginText(const LineItemFormData& line);

    ModernCurrencyField* priceField() const { return m_price; }
    StyledLabel* marginLabel() const { return m_margin; }
    SymbolButton* removeButton() const { return m_remove; }

Q_SIGNALS:
    void lineChanged(const LineItemFormData& line);

private:
    LineItemFormData m_line;
    ModernCurrencyField* m_price;
    StyledLabel* m_margin;
    SymbolButton* m_remove;
};
