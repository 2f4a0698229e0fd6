// The body of the "Besteuerung" card: the tax mode (with the § 24 flat-rate choice), the flat-rate
// suggestion, the hint that a reverse-charge e-invoice needs the client's VAT ID, and net or gross
// unit prices under regular taxation.
#pragma once

#include <QWidget>

class CompanyProfile;
class FlatRateSuggestionHint;
class InvoiceEditorViewModel;
class ModernToggle;
class QVBoxLayout;
class SymbolCaption;
class TaxModePicker;

class InvoiceTaxCard : public QWidget
{
    Q_OBJECT

public:
    InvoiceTaxCard(InvoiceEditorViewModel& model, CompanyProfile* company, QWidget* parent = nullptr);

    // The company's country and scheme decide the picker's choices, so a change builds it anew.
    void setCompany(CompanyProfile* company);
    void refresh();

    TaxModePicker* picker() const { return m_picker; }
    FlatRateSuggestionHint* flatRateSuggestion() const { return m_suggestion; }
    SymbolCaption* reverseChargeHint() const { return m_reverseChargeHint; }
    ModernToggle* grossPricesToggle() const { return m_gross; }

private:
    void placePicker();

    InvoiceEditorViewModel& m_model;
    CompanyProfile* m_company;
    QVBoxLayout* m_layout;
    TaxModePicker* m_picker = nullptr;
    bool m_pickerOffersFlatRate = false;
    FlatRateSuggestionHint* m_suggestion;
    SymbolCaption* m_reverseChargeHint;
    ModernToggle* m_gross;
};
