// The invoice number typed by a company that numbers its invoices itself, checked while the user
// types: an explanation below the field, or what is wrong with the number.
#pragma once

#include <QWidget>

class CompanyProfile;
class InvoiceEditorViewModel;
class ModernTextField;
class SymbolCaption;
class StyledLabel;

class CustomNumberField : public QWidget
{
    Q_OBJECT

public:
    CustomNumberField(InvoiceEditorViewModel& model, CompanyProfile* company, QWidget* parent = nullptr);

    void setCompany(CompanyProfile* company);
    // Takes the model's number and preview, and checks again.
    void refresh();
    ModernTextField* field() const { return m_field; }
    // The text below the field now: the explanation or the finding.
    QString shownMessage() const;
    bool showsError() const;

private:
    InvoiceEditorViewModel& m_model;
    CompanyProfile* m_company;
    ModernTextField* m_field;
    StyledLabel* m_hint;
    SymbolCaption* m_error;
};
