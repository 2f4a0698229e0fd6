// The field in which an amount of an expense is typed: the formatted amount while the user is not
// editing it, an empty box with the amount as placeholder while focused, each typed amount that differs
// from the current one reported at once, and the currency symbol beside the number.
#pragma once

#include "format/AmountInput.h"

#include <QWidget>

#include <functional>
#include <optional>

class AmountBox;
class QLineEdit;
class StyledLabel;

class ExpenseAmountField : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        // The string-table key of the caption ("Brutto"); empty: no caption.
        QString labelKey;
        // The number semibold (the gross amount).
        bool isEmphasized = false;
        // Caption and unfocused border orange.
        bool isWarning = false;
        // An explicitly typed zero is reported although the value is already zero.
        bool reportsTypedZero = false;
    };

    // The owner keeps the amount: `onEdit` receives each typed amount that is to replace `value`.
    ExpenseAmountField(double value, QString currencyCode, Options options, std::function<void(double)> onEdit,
        QWidget* parent = nullptr);
    ~ExpenseAmountField() override;

    double value() const { return m_value; }
    // A new amount from the owner: shown at once unless the user is typing.
    void setValue(double value);
    QString currencyCode() const { return m_currencyCode; }
    void setCurrencyCode(const QString& code);
    bool isWarning() const { return m_options.isWarning; }
    void setWarning(bool warning);

    QString text() const;
    QString placeholder() const;
    QString symbolText() const;
    QString captionText() const;
    QColor captionColor() const;
    AmountBox* box() const { return m_box; }
    QLineEdit* lineEdit() const;

    // ---- The rules, for the active company's country (a Swiss company: de_CH) ------------------------
    // Two fraction digits, no grouping, the decimal separator of de_DE or de_CH.
    static QString displayText(double value, bool swiss);
    // Empty (the amount stays) or a number of zero or more, read whole; any other text is marked, kept
    // and says why beneath the box (a negative amount means nothing here: a credit note is a kind of
    // document, not a sign).
    static AmountInput::Reading reading(const QString& text);
    static bool isReadable(const QString& text) { return reading(text).isReadable(); }
    StyledLabel* hint() const { return m_hint; }
    // True while the field shows a dash instead of its amount, because another box of its form holds a
    // text that is no number and the amount would be computed from what the user never typed.
    bool isWithheld() const { return m_withheld; }
    // The user emptied the box: it stays empty and marked until an amount is typed, and the amount it
    // held before does not come back.
    bool isEmptiedByUser() const;
    // "€" or "CHF" for those codes; for a code not three characters long the company's; ICU's symbol in
    // the company's locale for any other.
    static QString currencySymbol(const QString& code, bool swiss);
    // The amount to report for a typed text, or none: unreadable text, and an amount that rounds to the
    // current value, report nothing; a typed zero is reported only with the flag and when it is not
    // just the shown zero.
    static std::optional<double> typedAmount(const QString& text, double value, bool reportsTypedZero, bool swiss);
    // Whether the active company is Swiss.
    static bool activeCompanyIsSwiss();

Q_SIGNALS:
    // The box took the focus: the user is about to type over the amount.
    void editingBegan();
    // What the user typed turned into a text that is no amount: the owner puts back what it held when
    // the typing began, so that no amount read from part of the text remains.
    void typedTextUnreadable();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void focusChanged(bool focused);
    void textEdited(const QString& text);
    void showValue();
    void showWithheld();

    double m_value;
    QString m_currencyCode;
    Options m_options;
    std::function<void(double)> m_onEdit;
    StyledLabel* m_caption = nullptr;
    AmountBox* m_box;
    StyledLabel* m_hint;
    bool m_withheld = false;
    // The user typed and then erased the box's text: it stays empty and asks for an amount.
    bool m_emptiedByUser = false;
};
