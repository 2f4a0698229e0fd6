// The expense editor's card about a received e-invoice: its format, whether its values were taken
// over, its completeness, derived VAT, checks, another buyer and the new supplier, with the buttons to
// apply the values and to show the e-invoice, and the offer to create the seller as supplier.
#pragma once

#include "expenses/ExpenseEditorChecks.h"

#include <QWidget>

#include <functional>

class ModernToggle;
class QPushButton;
class StyledLabel;
class SymbolView;

class ExpenseEInvoiceCard : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> showDetails;
        std::function<void()> apply;
        // The switch "create on save" was set by the user.
        std::function<void(bool)> setCreatesOnSave;
        std::function<void()> createNow;
    };

    // Laid out side by side above this width, else stacked.
    static constexpr int stackedBelow = 420;

    ExpenseEInvoiceCard(
        const ExpenseEditorChecks::EInvoiceCardContent& content, bool createsOnSave, Actions actions, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    SymbolView* symbol() const { return m_symbol; }
    StyledLabel* titleLabel() const { return m_title; }
    StyledLabel* statusLabel() const { return m_status; }
    QPushButton* detailsButton() const { return m_details; }
    QPushButton* applyButton() const { return m_apply; }
    ModernToggle* createOnSaveToggle() const { return m_createOnSave; }
    QPushButton* createNowButton() const { return m_createNow; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* linkButton(const QString& title, std::function<void()> action);
    void arrangeButtons();

    QColor m_color;
    SymbolView* m_symbol = nullptr;
    StyledLabel* m_title = nullptr;
    StyledLabel* m_status = nullptr;
    QPushButton* m_details = nullptr;
    QPushButton* m_apply = nullptr;
    QWidget* m_buttons = nullptr;
    ModernToggle* m_createOnSave = nullptr;
    QPushButton* m_createNow = nullptr;
    bool m_stacked = false;
};
