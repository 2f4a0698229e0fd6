// The body of the "Zahlung" card: payment term and due date, the two early-payment discount tiers,
// the payments already received, the direct-debit switch of a client with a mandate, and the chips
// that add the discount or a first payment. Cancellations and credit notes get the term only.
#pragma once

#include "store/Date.h"

#include <QHash>
#include <QWidget>

class AddFieldChip;
class DateBinding;
class DayCountPicker;
class InvoiceEditorViewModel;
class InvoicePaymentsSection;
class ModernDateRow;
class ModernInfoRow;
class ModernStepper;
class ModernToggle;
class OptionalFieldSection;
class PercentFieldRow;
class QFrame;
class QVBoxLayout;

class InvoicePaymentTermsCard : public QWidget
{
    Q_OBJECT

public:
    explicit InvoicePaymentTermsCard(InvoiceEditorViewModel& model, QWidget* parent = nullptr);

    void refresh();

    DayCountPicker* termPicker() const { return m_term; }
    ModernDateRow* dueDateRow() const { return m_dueRow; }
    DateBinding* dueDate() const { return m_due; }
    OptionalFieldSection* skontoSection() const { return m_skontoSection; }
    PercentFieldRow* skontoPercent() const { return m_percent; }
    ModernStepper* skontoDays() const { return m_days; }
    ModernInfoRow* skontoDeadline() const { return m_deadline; }
    ModernToggle* secondTier() const { return m_secondTier; }
    QWidget* secondTierFields() const { return m_secondFields; }
    ModernInfoRow* skonto2Deadline() const { return m_deadline2; }
    InvoicePaymentsSection* payments() const { return m_payments; }
    ModernToggle* directDebitToggle() const { return m_directDebit; }
    AddFieldChip* skontoChip() const { return m_skontoChip; }
    AddFieldChip* paidChip() const { return m_paidChip; }
    QWidget* chipRow() const { return m_chips; }

private:
    void rebuildDueRow();

    InvoiceEditorViewModel& m_model;
    QVBoxLayout* m_layout;
    DayCountPicker* m_term;
    DateBinding* m_due;
    ModernDateRow* m_dueRow = nullptr;
    Date m_dueShortcutBase;
    QWidget* m_ordinary;
    OptionalFieldSection* m_skontoSection;
    PercentFieldRow* m_percent;
    ModernStepper* m_days;
    ModernInfoRow* m_deadline;
    ModernToggle* m_secondTier;
    QWidget* m_secondFields;
    PercentFieldRow* m_percent2;
    ModernStepper* m_days2;
    ModernInfoRow* m_deadline2;
    InvoicePaymentsSection* m_payments;
    QFrame* m_directDebitDivider;
    ModernToggle* m_directDebit;
    QWidget* m_chips;
    AddFieldChip* m_skontoChip;
    AddFieldChip* m_paidChip;
};
