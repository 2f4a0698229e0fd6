// The sheet in which the user writes the next reminder of an invoice: payment reminder or formal
// reminder, fee, default-interest rate and its first day, new deadline and a note, with the open
// amount, the days overdue and a preview of the interest. "Erstellen & exportieren" creates the
// numbered reminder with its letter; what follows (the export, or the message of a failure) runs
// once the sheet has closed.
#pragma once

#include "payments/reminders/ReminderSheetState.h"
#include "ui/views/EditorSheet.h"

#include <QByteArray>
#include <QString>

#include <optional>

class CompanyProfile;
class DateBinding;
class Invoice;
class ModernActionButton;
class ModernCurrencyField;
class ModernInfoRow;
class ModernOptionCard;
class ModernStepper;
class ModernTextField;
class ObjectContext;
class QLineEdit;
class SelectionBinding;
class Reminder;
class StyledLabel;
class SymbolView;

class ReminderSheet : public EditorSheet
{
    Q_OBJECT

public:
    static constexpr QSize minimumSheetSize { 480, 450 };

    // `company` may be null; then nothing is created and the sheet leaves the message behind.
    ReminderSheet(Invoice& invoice, ObjectContext& context, CompanyProfile* company, const Date& today,
        QWidget* parent = nullptr);

    const ReminderSheetState& state() const { return m_state; }
    // The kind, fee, interest, deadline or note differ from those the sheet opened with.
    bool hasChanges() const override { return m_openedWith && m_state != *m_openedWith; }

    // What the sheet leaves for the screen once it has closed: the new reminder, or a message.
    Reminder* createdReminder() const { return m_created; }
    const std::optional<QString>& pendingError() const { return m_pendingError; }

    // The create button's action: creates the reminder (or notes why not) and closes the sheet.
    void createAndClose();
    void chooseKind(bool mahnung);

    // Derives every shown value anew from the invoice and the state.
    void refresh();

    StyledLabel* titleLabel() const { return m_title; }
    ModernOptionCard* reminderOption() const { return m_reminderOption; }
    ModernOptionCard* mahnungOption() const { return m_mahnungOption; }
    ModernInfoRow* openAmountRow() const { return m_openRow; }
    ModernInfoRow* paidRow() const { return m_paidRow; }
    ModernInfoRow* overdueRow() const { return m_overdueRow; }
    ModernCurrencyField* feeField() const { return m_fee; }
    QLineEdit* rateField() const { return m_rate; }
    QWidget* interestBlock() const { return m_interestBlock; }
    DateBinding* interestStartBinding() const { return m_interestStart; }
    StyledLabel* interestCaption() const { return m_interestCaption; }
    ModernInfoRow* interestRow() const { return m_interestRow; }
    StyledLabel* luxembourgCaption() const { return m_luxembourgCaption; }
    StyledLabel* dutchHint() const { return m_dutchHint; }
    StyledLabel* dutchCostsCaption() const { return m_dutchCosts; }
    ModernStepper* deadlineStepper() const { return m_deadline; }
    ModernTextField* notesField() const { return m_notes; }
    ModernActionButton* cancelButton() const { return m_cancel; }
    ModernActionButton* createButton() const { return m_create; }

private:
    QWidget* buildKindCard();
    QWidget* buildDetailsCard();
    void showState();

    Invoice& m_invoice;
    ObjectContext& m_context;
    CompanyProfile* m_company;
    Date m_today;
    ReminderSheetState m_state;
    // The rate held when the user began to type into its box, until a readable rate is taken.
    std::optional<double> m_rateBeforeTyping;
    std::optional<ReminderSheetState> m_openedWith;
    Reminder* m_created = nullptr;
    std::optional<QString> m_pendingError;
    bool m_updating = false;

    SelectionBinding* m_kind = nullptr;
    SymbolView* m_headerSymbol = nullptr;
    StyledLabel* m_title = nullptr;
    ModernOptionCard* m_reminderOption = nullptr;
    ModernOptionCard* m_mahnungOption = nullptr;
    ModernInfoRow* m_openRow = nullptr;
    ModernInfoRow* m_paidRow = nullptr;
    ModernInfoRow* m_overdueRow = nullptr;
    ModernCurrencyField* m_fee = nullptr;
    QLineEdit* m_rate = nullptr;
    QWidget* m_interestBlock = nullptr;
    DateBinding* m_interestStart = nullptr;
    StyledLabel* m_interestCaption = nullptr;
    ModernInfoRow* m_interestRow = nullptr;
    StyledLabel* m_luxembourgCaption = nullptr;
    StyledLabel* m_dutchHint = nullptr;
    StyledLabel* m_dutchCosts = nullptr;
    ModernStepper* m_deadline = nullptr;
    ModernTextField* m_notes = nullptr;
    ModernActionButton* m_cancel = nullptr;
    ModernActionButton* m_create = nullptr;
};
