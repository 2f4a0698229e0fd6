// The form that creates or changes a client: type, name, address, contact with further contacts and
// an own e-mail template, tax and payment with the default taxation, language, DATEV debtor number and
// document texts, and direct debit, under the missing-fields banner.
#pragma once

#include "company/scope/CompanyScope.h"
#include "partners/ClientEditorModel.h"
#include "partners/views/PartnerEditorFrame.h"

#include <QPointer>
#include <QUuid>

#include <functional>

class ActiveCompany;
class CardContainer;
class ClientTypeOption;
class CompanyProfile;
class CountryPickerField;
class ModernTextArea;
class ModernTextField;
class ModernToggle;
class ObjectContext;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class AddFieldChip;
class StyledLabel;
class SymbolView;

class ClientEditorView : public PartnerEditorFrame
{
    Q_OBJECT

public:
    struct Inputs
    {
        Client* existingClient = nullptr;
        // Runs instead of closing the form, after a successful save and on cancel.
        std::function<void()> onDismiss;
        // The company list; with it the form names its company while the store holds several.
        ActiveCompany* activeCompany = nullptr;
    };

    // `profile` is the company profile of the window, null while none is known.
    ClientEditorView(ObjectContext& context, const CompanyScope& scope, const CompanyProfile* profile, Inputs inputs,
        QWidget* parent = nullptr);

    ClientEditorModel& model() { return *m_model; }
    bool hasChanges() const override { return m_model->hasChanges(); }

    // The stored client deleted or changed in another window or process.
    StoredRecordWatch* storedRecordWatch() const override { return &m_model->storedRecord(); }
    QString storedRecordKind() const override { return QStringLiteral("client"); }
    void saveInputAsNew() override;
    void forgetInput() override { m_model->acceptInputAsLoaded(); }

    ModernTextField* field(QString ClientForm::*field) const { return m_fields.field(field); }
    ClientTypeOption* personOption() const { return m_person; }
    ClientTypeOption* companyOption() const { return m_companyOption; }
    CountryPickerField* countryField() const { return m_country; }
    QComboBox* salutationPicker() const { return m_salutation; }
    QComboBox* taxModePicker() const { return m_taxMode; }
    QComboBox* languagePicker() const { return m_language; }
    // The hint under the tax-mode picker, or the warnings of the choice in its place, one per line.
    StyledLabel* taxModeNote() const { return m_taxModeNoteText; }
    // The line under the VAT ID.
    QLabel* vatHint() const;
    QWidget* datevBlock() const { return m_datevBlock; }
    QPushButton* datevSuggestionButton() const { return m_datevButton; }
    CardContainer* directDebitCard() const { return m_directDebitCard; }
    ModernToggle* directDebitToggle() const { return m_directDebitToggle; }
    QWidget* creditorWarning() const { return m_creditorWarning; }
    QWidget* contactsNote() const { return m_contactsNote; }
    AddFieldChip* addContactChip() const { return m_addContact; }
    AddFieldChip* emailTemplateChip() const { return m_emailTemplateChip; }
    AddFieldChip* documentTextsChip() const { return m_documentTextsChip; }
    QWidget* emailTemplateEditor() const { return m_emailTemplate; }
    QWidget* documentTextsEditor() const { return m_documentTexts; }
    // The blocks of the further contacts, in order.
    int contactBlockCount() const { return int(m_contactBlocks.size()); }
    QWidget* contactBlock(int index) const;

protected:
    bool isFormLoaded() const override { return m_model->isLoaded(); }
    void loadForm() override;
    bool saveForm() override;
    QList<IdentifierChecks::Field> identifierFields() const override;

private:
    // A placeholder in the words of the company's country ("+41 …" for a Swiss company).
    QString placeholder(const QString& key) const;
    QWidget* buildTypeCard();
    QWidget* buildNameCard();
    QWidget* buildAddressCard();
    QWidget* buildContactCard();
    QWidget* buildTaxCard();
    QWidget* buildDirectDebitCard();
    QWidget* buildTextsEditor(const QString& titleKey, const QString& removeKey, QWidget* fields, const QString& hintKey,
        const QString& tokensTitleKey, const QString& tokensHintKey, const std::function<void()>& remove);
    void showForm();
    void rebuildContacts();
    void showTaxModeNote();
    void refresh();

    ClientEditorModel* m_model;
    Inputs m_inputs;
    PartnerTextFields<ClientForm, ClientEditorModel> m_fields;
    QList<QPair<QString ClientForm::*, ModernTextArea*>> m_areas;
    ClientTypeOption* m_person = nullptr;
    ClientTypeOption* m_companyOption = nullptr;
    CardContainer* m_nameCard = nullptr;
    QWidget* m_companyNameField = nullptr;
    QWidget* m_additionalLineField = nullptr;
    CountryPickerField* m_country = nullptr;
    QComboBox* m_salutation = nullptr;
    QComboBox* m_taxMode = nullptr;
    QComboBox* m_language = nullptr;
    QWidget* m_taxModeNote = nullptr;
    StyledLabel* m_taxModeNoteText = nullptr;
    SymbolView* m_taxModeNoteSymbol = nullptr;
    QWidget* m_siretField = nullptr;
    QWidget* m_datevBlock = nullptr;
    QPushButton* m_datevButton = nullptr;
    CardContainer* m_directDebitCard = nullptr;
    ModernToggle* m_directDebitToggle = nullptr;
    QWidget* m_directDebitFields = nullptr;
    QWidget* m_creditorWarning = nullptr;
    QWidget* m_contactsNote = nullptr;
    QVBoxLayout* m_contactsColumn = nullptr;
    QList<QPair<QUuid, QWidget*>> m_contactBlocks;
    AddFieldChip* m_addContact = nullptr;
    AddFieldChip* m_emailTemplateChip = nullptr;
    AddFieldChip* m_documentTextsChip = nullptr;
    QWidget* m_emailTemplate = nullptr;
    QWidget* m_documentTexts = nullptr;
};
