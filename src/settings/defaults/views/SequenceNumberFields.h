// The number settings every sequence card shares: prefix and number format, the hint that offers
// {YYYY} for a literal year, the next number with its preview, and the warning while that number
// is already used. Customer and article numbers have no format: prefix and next number in one row,
// the preview on its own line.
#pragma once

#include "settings/defaults/InvoiceDefaultsForm.h"

#include <QStringList>
#include <QWidget>

#include <optional>

class ModernTextField;
class QBoxLayout;
class QPushButton;
class RoundedBox;
class StyledLabel;

class SequenceNumberFields : public QWidget
{
    Q_OBJECT

public:
    // `rowWidth`: the widest the next-number field grows in the wide arrangement.
    SequenceNumberFields(InvoiceDefaultsForm& form, InvoiceDefaultsForm::Sequence sequence, int rowWidth,
        QWidget* parent = nullptr);

    InvoiceDefaultsForm::Sequence sequence() const { return m_sequence; }
    ModernTextField* prefixField() const { return m_prefix; }
    ModernTextField* patternField() const { return m_pattern; }
    ModernTextField* nextNumberField() const { return m_next; }
    QString previewText() const;
    // The shown texts of the hint and the warning; empty while they are hidden.
    QString literalYearHint() const;
    QPushButton* literalYearButton() const { return m_yearButton; }
    QString warningText() const;
    // The note on numbers DATEV's Belegfeld 1 would take only changed; empty while none shows.
    QString datevDocumentFieldHint() const;
    // Whether the next-number field is shown (the invoice hides it under daily reset and {KD}).
    bool showsNextNumberField() const;

    // Brings every control to the form's values.
    void refresh();
    // The narrow window stacks field and preview.
    void setCompact(bool compact);

private:
    void bind(ModernTextField* field, QString InvoiceDefaultsForm::SequenceValues::* member);

    InvoiceDefaultsForm& m_form;
    InvoiceDefaultsForm::Sequence m_sequence;
    int m_rowWidth;
    bool m_refreshing = false;
    ModernTextField* m_prefix = nullptr;
    ModernTextField* m_pattern = nullptr;
    ModernTextField* m_next = nullptr;
    RoundedBox* m_yearHint = nullptr;
    StyledLabel* m_yearHintText = nullptr;
    QPushButton* m_yearButton = nullptr;
    QWidget* m_nextRow = nullptr;
    QBoxLayout* m_nextRowLayout = nullptr;
    StyledLabel* m_preview = nullptr;
    QWidget* m_previewOnlyRow = nullptr;
    StyledLabel* m_previewOnly = nullptr;
    // The values the last warning was computed for, and that warning.
    QStringList m_checked;
    std::optional<QString> m_lastWarning;
    RoundedBox* m_warning = nullptr;
    StyledLabel* m_warningText = nullptr;
    RoundedBox* m_datevHint = nullptr;
    StyledLabel* m_datevHintText = nullptr;
};
