// A discount that is either a percentage or an amount, with an optional editable description and
// an optional remove button.
#pragma once

#include "ui/views/TypedNumberRow.h"

#include <optional>

class QPlainTextEdit;
class SegmentedPicker;
class StyledLabel;
class SymbolButton;

class DiscountFieldRow : public TypedNumberRow
{
    Q_OBJECT

public:
    static constexpr int pickerWidth = 92;
    static constexpr int maximumLabelLength = 30;

    // label: the discount's description, or none for the fixed label "Rabatt". removable: shows
    // the remove button, which asks through removeRequested.
    DiscountFieldRow(
        double value, bool isPercentage, std::optional<QString> label, bool removable, QWidget* parent = nullptr);

    bool isPercentage() const { return m_isPercentage; }
    void setPercentage(bool isPercentage);
    std::optional<QString> label() const { return m_label; }
    void setLabel(const QString& label);

    // Empty for 0 (the placeholder "0" shows), the amount text otherwise.
    static QString displayText(double value);

    bool isEditingLabel() const { return m_editingLabel; }
    void beginLabelEditing();
    // Trims the description, cuts it to 30 characters and ends the editing.
    void finishLabelEditing();
    // What the description button shows: the trimmed text cut to 30 characters, or "Rabatt".
    QString shownLabel() const;
    // A fixed discount larger than what it is taken from takes only that much: the line beneath the
    // row says so with the amount taken ("Abgezogen werden nur 1.269,80 €"); none hides it.
    void setCappedAmount(const std::optional<QString>& taken);
    StyledLabel* cappedNote() const { return m_cappedNote; }

    SegmentedPicker* picker() const { return m_picker; }
    StyledLabel* labelView() const { return m_labelView; }
    QPlainTextEdit* labelEditor() const { return m_labelEditor; }
    SymbolButton* removeButton() const { return m_removeButton; }

Q_SIGNALS:
    void percentageChanged(bool isPercentage);
    void labelChanged(const QString& label);
    void removeRequested();
    // The box's text may have become refused, or readable again: `refusedText()` says which. The form
    // keeps it with the document, so that the document is not saved from it and nothing typed is lost.
    void refusedTextChanged();

protected:
    QString shownText(double value) const override { return displayText(value); }
    // Never negative, two decimals; a percentage up to 100.
    AmountInput::Limits limits() const override;
    TypedInputCheck::Expected expected() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void labelEdited();
    void showLabelState();

    bool m_isPercentage;
    std::optional<QString> m_label;
    bool m_editingLabel = false;
    StyledLabel* m_labelView;
    QPlainTextEdit* m_labelEditor = nullptr;
    SegmentedPicker* m_picker;
    SymbolButton* m_removeButton = nullptr;
    StyledLabel* m_cappedNote;
};
