// The sheet in which the user records one incoming payment of an issued invoice: amount, date,
// method and, when the amount leaves a rest, whether the rest stays open or is closed by a
// settlement. The sheet itself stores nothing; `present…` is the host's part that records and saves.
#pragma once

#include "payments/PaymentEntryState.h"
#include "ui/views/EditorSheet.h"

#include <optional>

class DateBinding;
class Invoice;
class MenuChoiceButton;
class QMessageBox;
class ModernActionButton;
class ModernCurrencyField;
class PaymentMethodMenu;
class RoundedBox;
class SegmentedPicker;
class StyledLabel;
class FittingScrollArea;
class QVBoxLayout;

class PaymentEntrySheet : public EditorSheet
{
    Q_OBJECT

public:
    static constexpr QSize minimumSheetSize { 420, 320 };
    // Room for the form and the rest panel with its two-line hint.
    static constexpr QSize idealSheetSize { 460, 640 };

    PaymentEntrySheet(Invoice& invoice, const PaymentEntryState& state, QWidget* parent = nullptr);

    // The host: opens the sheet window-modal over the parent's window, prefilled for a new
    // payment, from a paid mark of an older version, or with the values given; on confirm it
    // records, saves and reports.
    static PaymentEntrySheet* present(Invoice& invoice, const PaymentEntryState& state, QWidget* parent);
    static PaymentEntrySheet* presentForRecording(Invoice& invoice, QWidget* parent);
    static PaymentEntrySheet* presentForLegacyMark(
        Invoice& invoice, const InvoicePaymentLedger::LegacyMark& mark, QWidget* parent);
    // What the host does once the confirmed sheet has closed: books through PaymentBooking,
    // announces the payment, or shows the refusal alert `refusalDelay` ms later.
    static void recordConfirmed(Invoice& invoice, const PaymentEntryState& state, QWidget* parent);
    // The alert of a refused booking ("payments.locked.message"), not yet opened; every host of a
    // payment booking shows this one.
    static QMessageBox* refusalAlert(QWidget* parent);
    static constexpr int refusalDelay = 300;

    const PaymentEntryState& state() const { return m_state; }
    // Amount, date, method or the handling of the rest differ from those the sheet opened with.
    bool hasChanges() const override;
    // Leaves without recording, as "Abbrechen" does.
    void cancel() override;
    // Derives every shown value anew from the invoice and the sheet's values.
    void refresh();
    QSize sizeHint() const override;

    ModernCurrencyField* amountField() const { return m_amount; }
    DateBinding* dateBinding() const { return m_date; }
    PaymentMethodMenu* methodMenu() const { return m_method; }
    StyledLabel* openAmountLabel() const { return m_openAmount; }
    RoundedBox* restPanel() const { return m_restPanel; }
    StyledLabel* restLabel() const { return m_restLabel; }
    SegmentedPicker* restPicker() const { return m_restPicker; }
    QWidget* reasonLine() const { return m_reasonLine; }
    MenuChoiceButton* reasonMenu() const { return m_reasonMenu; }
    StyledLabel* restHint() const { return m_restHint; }
    QWidget* excessWarning() const { return m_excessWarning; }
    StyledLabel* excessLabel() const { return m_excessLabel; }
    QWidget* lockNotice() const { return m_lockNotice; }
    ModernActionButton* cancelButton() const { return m_cancel; }
    ModernActionButton* confirmButton() const { return m_confirm; }

Q_SIGNALS:
    void cancelled();
    void confirmed();

protected:
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int sheetPadding = 24;
    // The steps of the constructor: the symbol, title and form; the bar with the two buttons; the
    // reactions to the inputs.
    void buildForm(QVBoxLayout& column);
    QWidget* buildButtonBar();
    void connectInputs();
    QWidget* buildRestArea();
    QWidget* buildLockNotice();

    Invoice& m_invoice;
    PaymentEntryState m_state;
    std::optional<PaymentEntryState> m_openedWith;
    FittingScrollArea* m_scroll;
    ModernCurrencyField* m_amount;
    DateBinding* m_date;
    PaymentMethodMenu* m_method;
    StyledLabel* m_openAmount;
    QWidget* m_restArea;
    RoundedBox* m_restPanel;
    StyledLabel* m_restLabel;
    SegmentedPicker* m_restPicker;
    QWidget* m_reasonLine;
    MenuChoiceButton* m_reasonMenu;
    StyledLabel* m_restHint;
    QWidget* m_excessWarning;
    StyledLabel* m_excessLabel;
    QWidget* m_lockNotice;
    QWidget* m_bar;
    ModernActionButton* m_cancel;
    ModernActionButton* m_confirm;
};
