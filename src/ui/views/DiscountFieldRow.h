// A discount that is either a percentage or an amount, with an optional editable description and
// an optional remove button.
#pragma once

#include <QWidget>

#include <optional>

class AmountBox;
class QLineEdit;
class QPlainTextEdit;
class SegmentedPicker;
class StyledLabel;
class SymbolButton;

class DiscountFieldRow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int pickerWidth = 92;
    static constexpr int boxWidth = 96;
    static constexpr int maximumLabelLength = 30;

    // label: the discount's description, or none for the fixed label "Rabatt". removable: shows
    // the remove button, which asks through removeRequested.
    DiscountFieldRow(
        double value, bool isPercentage, std::optional<QString> label, bool removable, QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value);
    bool isPercentage() const { return m_isPercentage; }
    void setPercentage(bool isPercentage);
    std::optional<QString> label() const { return m_label; }
    void setLabel(const QString& label);

    // Empty for 0 (the placeholder "0" shows), the amount text otherwise.
    static QString displayText(double value);
    QString textValue() const;
    // Reads the text, raises a negative number to 0 and writes it when it differs.
    void commit();

    bool isEditingLabel() const { return m_editingLabel; }
    void beginLabelEditing();
    // Trims the description, cuts it to 30 characters and ends the editing.
    void finishLabelEditing();
    // What the description button shows: the trimmed text cut to 30 characters, or "Rabatt".
    QString shownLabel() const;

    AmountBox* box() const { return m_box; }
    QLineEdit* lineEdit() const;
    // False while the box holds a text that is no number; the row then says what it expects
    // beneath the box, keeps that text on Return and focus loss, and the form's actions refuse.
    bool isTextReadable() const;
    StyledLabel* hint() const { return m_hint; }
    SegmentedPicker* picker() const { return m_picker; }
    StyledLabel* labelView() const { return m_labelView; }
    QPlainTextEdit* labelEditor() const { return m_labelEditor; }
    SymbolButton* removeButton() const { return m_removeButton; }

Q_SIGNALS:
    void valueChanged(double value);
    void percentageChanged(bool isPercentage);
    void labelChanged(const QString& label);
    void removeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void writeValue(double value);
    void valueDidChange();
    void editingFinished();
    void labelEdited();
    void showLabelState();
    void setTextValue(const QString& text);
    void showReadability();

    double m_value;
    // The number held when the user began to type, until Return or focus loss takes the text.
    std::optional<double> m_beforeTyping;
    bool m_isPercentage;
    std::optional<QString> m_label;
    bool m_editingLabel = false;
    StyledLabel* m_labelView;
    QPlainTextEdit* m_labelEditor = nullptr;
    StyledLabel* m_hint = nullptr;
    SegmentedPicker* m_picker;
    AmountBox* m_box;
    SymbolButton* m_removeButton = nullptr;
};
