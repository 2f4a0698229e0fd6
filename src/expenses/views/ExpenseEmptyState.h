// Shown in place of the expense list while the company has no expense at all: an invitation to capture
// the first receipt from a file, from photos or by hand, the drop hint and the lock note of the
// company's country. A window narrower than `compactWidth` takes the smaller symbol and margins.
#pragma once

#include "tax/CompanyCountry.h"

#include <QWidget>

#include <functional>

class ExpenseLockNote;
class ModernActionButton;
class QVBoxLayout;
class StyledLabel;
class SymbolView;

class ExpenseEmptyState : public QWidget
{
    Q_OBJECT

public:
    static constexpr int compactWidth = 600;

    // A source the list opens for the user to pick receipts from.
    enum class Source { files, photos };

    // A button whose callback is empty is not shown.
    ExpenseEmptyState(std::function<void(Source)> choose, std::function<void()> captureManually, QWidget* parent = nullptr);

    void setCountry(CompanyCountry country);
    ModernActionButton* filesButton() const { return m_files; }
    ModernActionButton* photosButton() const { return m_photos; }
    ModernActionButton* manualButton() const { return m_manual; }
    ExpenseLockNote* lockNote() const { return m_lockNote; }
    SymbolView* symbol() const { return m_symbol; }
    bool isCompact() const { return m_compact; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyCompact(bool compact);

    QVBoxLayout* m_column;
    SymbolView* m_symbol;
    QWidget* m_buttons;
    ModernActionButton* m_files = nullptr;
    ModernActionButton* m_photos = nullptr;
    ModernActionButton* m_manual = nullptr;
    ExpenseLockNote* m_lockNote;
    bool m_compact = false;
};
