// The gross, net and tax fields of one VAT line of the expense form: each typed amount goes to the
// form's line operation, each change of the line comes back into the fields. In a row they read
// "Netto", the tax, "Brutto"; compact, "Brutto" stands alone above the other two.
#pragma once

#include "expenses/ExpenseVATLineInput.h"

#include <QUuid>
#include <QWidget>

#include <optional>

class ExpenseAmountField;
class ExpenseFormModel;

class ExpenseVATLineFields : public QWidget
{
    Q_OBJECT

public:
    ExpenseVATLineFields(ExpenseFormModel& form, const QUuid& line, bool compact = false, QWidget* parent = nullptr);

    ExpenseAmountField* grossField() const { return m_gross; }
    ExpenseAmountField* netField() const { return m_net; }
    ExpenseAmountField* vatField() const { return m_vat; }

private:
    void refresh();

    ExpenseFormModel& m_form;
    QUuid m_line;
    ExpenseAmountField* m_gross;
    ExpenseAmountField* m_net;
    ExpenseAmountField* m_vat;
    // The line as it was when the user began to type into one of its boxes.
    std::optional<ExpenseVATLineInput> m_beforeTyping;
};
