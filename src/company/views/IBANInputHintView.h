// The line under an IBAN field that says when the IBAN cannot be right: at once for an impossible
// beginning or a wrong check, for a merely incomplete IBAN only once the field is left.
#pragma once

#include <QWidget>

class StyledLabel;

class IBANInputHintView : public QWidget
{
    Q_OBJECT

public:
    // A negative top padding pulls the hint up towards its field.
    explicit IBANInputHintView(int topPadding, QWidget* parent = nullptr);

    void setIBAN(const QString& iban, bool isEditing);
    // The hint shown now; empty when none (the view then takes no space).
    QString hintText() const;

private:
    StyledLabel* m_text;
};
