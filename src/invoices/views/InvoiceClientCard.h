// The "Kunde" card of the invoice editor: the chosen client with the printed address, VAT ID, data
// hints and, for a French company, the SIREN and the French client checks; or the invitation to
// choose one. A correction takes its client data from the client record, so it cannot change it here.
#pragma once

#include <QWidget>

class InvoiceEditorViewModel;
class CompanyProfile;
class ModernActionButton;
class QPushButton;
class QVBoxLayout;

class InvoiceClientCard : public QWidget
{
    Q_OBJECT

public:
    InvoiceClientCard(InvoiceEditorViewModel& model, CompanyProfile* company, QWidget* parent = nullptr);

    void setCompany(CompanyProfile* company);
    void refresh();
    // The texts the card shows now, top to bottom (for the screen's tests and its accessibility).
    QStringList shownTexts() const;
    ModernActionButton* chooseButton() const { return m_choose; }
    QPushButton* changeButton() const { return m_change; }

Q_SIGNALS:
    void pickRequested();

private:
    InvoiceEditorViewModel& m_model;
    CompanyProfile* m_company;
    QVBoxLayout* m_layout;
    ModernActionButton* m_choose = nullptr;
    QPushButton* m_change = nullptr;
};
