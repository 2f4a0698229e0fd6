// The company profile form: company, address, contact, register, tax, bank and logo cards in two
// columns, loaded once from the profile of its company and saved in one step. Embedded in the
// settings window (following the active company) or shown in a sheet with a cancel button.
#pragma once

#include "company/CompanyProfileForm.h"
#include "company/CurrentCompanyProfile.h"
#include "company/scope/CompanyScope.h"
#include "store/StoredRecordWatch.h"
#include "ui/views/StoredRecordEditor.h"

#include <QMessageBox>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <optional>

class ActiveCompany;
class CardContainer;
class CompanyContextLine;
class FormNoticeBand;
class ModernTextField;
class ObjectContext;
class PickerMenuFace;
class QBoxLayout;
class QHBoxLayout;
class QLabel;

class QVBoxLayout;
class SaveToolbarButton;

class CompanyProfileView : public QScrollArea, public StoredRecordEditor
{
    Q_OBJECT

public:
    struct Options
    {
        // None: the active company, followed through every switch.
        std::optional<CompanyScope> scope;
        bool showsCancelButton;
        std::function<void()> onSaved;
        std::function<void()> onCancel;
        // Opened to complete the profile for a document: a missing tax identifier takes the caret first.
        bool startsAtMissingTaxIdentifier;
    };

    CompanyProfileView(ObjectContext& viewContext, ActiveCompany& activeCompany, Options options = {},
        QWidget* parent = nullptr);
    ~CompanyProfileView() override;

    CompanyProfileForm& form() { return m_form; }
    // The company the form edits now.
    CompanyScope scope() const;
    bool showsCancelButton() const { return m_options.showsCancelButton; }

    // ---- Actions -------------------------------------------------------------------------------
    // Loads the form the first time it is shown, and again for another company.
    void loadIfNeeded();
    // The save button: the missing-identifier question first, else the save.
    void saveTapped();
    void saveProfile();
    void confirmIdentifiersThenSave();
    void revealTaxIdentifier();
    // The country picker: at once, or after the question when the company has issued documents.
    void requestCountry(CompanyCountry country);
    // The logo picker's file: converted and shown, or refused with an alert that says why.
    void importLogo(const QString& path);
    void removeLogo();
    // Leaves the form without saving (the sheet's cancel).
    void cancelEditing();
    // A control of the window's editing guard (its cancel button) placed beside the save button.
    void addHeaderWidget(QWidget* widget);

    // ---- What the form shows (tests and the application read it) ---------------------------------
    SaveToolbarButton* saveButton() const { return m_saveButton; }
    QWidget* savedIndicator() const { return m_savedIndicator; }
    QMessageBox* taxWarningAlert() const { return m_taxWarning; }
    // The refusal of an identifier no form keeps, or the question whether unusual ones stay as typed.
    QMessageBox* identifierAlert() const { return m_identifierAlert; }
    QMessageBox* countryChangeAlert() const { return m_countryAlert; }
    QMessageBox* logoFailureAlert() const { return m_logoFailure; }
    StoredRecordWatch& storedProfileWatch() const { return *m_storedProfile; }

    // ---- The profile changed or deleted in another window or process -----------------------------
    // Its banner asks which version counts: "Ihre Eingaben" saves the form over the change,
    // "Geänderte Fassung" shows what is stored now. There is one profile per company and no second
    // one to save the input into, so "Als neu speichern" is not offered. A profile is deleted only
    // with its company (a further company without records, removed elsewhere): then the input has
    // nothing left to belong to and can only be discarded, which leaves the form.
    StoredRecordWatch* storedRecordWatch() const override { return m_storedProfile; }
    QString storedRecordKind() const override { return QStringLiteral("company"); }
    FormNoticeBand* storedRecordBand() const override { return m_noticeBand; }
    void saveInput() override { saveTapped(); }
    bool savesInputAsNew() const override { return false; }
    void saveInputAsNew() override { }
    void forgetInput() override;
    void leaveEditor() override;
    CompanyContextLine* contextLine() const { return m_contextLine; }
    PickerMenuFace* legalFormPicker() const { return m_legalFormPicker; }
    PickerMenuFace* countryPicker() const { return m_countryPicker; }
    // The card of a title ("Unternehmen", "Steuer", …) and whether it is shown.
    CardContainer* card(const QString& titleKey) const;
    // A text field by the name of the value it edits ("companyName", "iban", …).
    ModernTextField* textField(const QString& name) const;
    // Shown texts of the blocks that follow the values.
    QString availableRatesLine() const;
    QStringList customRateRows() const;
    QStringList swissHints() const;
    QString ibanHint() const;
    QString secondIBANHint() const;
    QString taxIdentifierWarning() const;
    bool showsLogoPreview() const;
    QString logoButtonTitle() const;

    // The hint of a field that is being edited (a focused IBAN field) is judged leniently.
    void setIBANEditing(bool editing);
    void setSecondIBANEditing(bool editing);

Q_SIGNALS:
    void hasUnsavedChangesChanged(bool hasChanges);
    void saved();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TextBinding
    {
        ModernTextField* field;
        QString CompanyProfileForm::Values::* member;
    };

    void build();
    QWidget* buildCompanyCard();
    QWidget* buildAddressCard();
    QWidget* buildContactCard();
    QWidget* buildTaxCard();
    // The tax card's parts: the regions with their rates, the own rates, the French and
    // Luxembourg options.
    void addRegionChips(QVBoxLayout* layout);
    void addCustomRatesBlock(QVBoxLayout* layout);
    void addCountryTaxOptions(QVBoxLayout* layout);
    QWidget* buildBankCard();
    QWidget* buildLogoCard();
    CardContainer* addCard(QVBoxLayout* column, const QString& titleKey, const QString& icon, QWidget* content);
    ModernTextField* bindText(const QString& name, const QString& label, const QString& placeholder,
        const QString& icon, QString CompanyProfileForm::Values::* member);
    void rebuildRegistrationFields();
    void rebuildTaxModeCards();
    void rebuildCustomRates();
    // Brings every control to the form's values; lists are rebuilt only when what they list changed.
    void refresh();
    void refreshCompanyCard(const CompanyCountry& country);
    void refreshTaxCard(const CompanyCountry& country);
    void refreshBankCard();
    void refreshLogoCard();
    void settleLayouts();
    // Columns, paired fields and card paddings for the view's width at the current text size.
    void fitToWidth(int width);
    // The owner's title, first and last name in the regular or the narrow arrangement.
    void placeOwnerFields(bool compact);
    void showSavedIndicator();
    // The checks of the identifiers typed, as hints beneath their fields.
    void showIdentifierHints();
    // Whether a field of the form shows a hint that its text is wrong.
    bool marksAnyField() const;
    void placeSavedIndicator();
    void showCountryAlert();
    CompanyProfile* storedProfile();
    // The profile changed in another window or process: without typed input the form shows what is
    // stored; with it the banner asks.
    void watchStoredProfile();
    void storedProfileChanged(StoredRecordWatch::State state);

    ObjectContext& m_context;
    ActiveCompany& m_activeCompany;
    Options m_options;
    CompanyProfileForm m_form;
    CurrentCompanyProfile m_profile;
    QList<TextBinding> m_bindings;
    QHash<QString, CardContainer*> m_cards;
    bool m_ibanEditing = false;
    bool m_secondIBANEditing = false;
    bool m_refreshing = false;
    bool m_compact = false;
    std::optional<CompanyCountry> m_registrationCountry;
    std::optional<CompanyCountry> m_taxModeCountry;
    std::optional<QList<VATRate>> m_shownCustomRates;

    QWidget* m_page = nullptr;
    QHBoxLayout* m_header = nullptr;
    // The two card columns; one above the other in a window too narrow for both side by side.
    QBoxLayout* m_columns = nullptr;
    SaveToolbarButton* m_saveButton = nullptr;
    CompanyContextLine* m_contextLine = nullptr;
    QWidget* m_savedIndicator = nullptr;
    PickerMenuFace* m_legalFormPicker = nullptr;
    PickerMenuFace* m_countryPicker = nullptr;
    QPointer<QMessageBox> m_taxWarning;
    QPointer<QMessageBox> m_identifierAlert;
    QPointer<QMessageBox> m_countryAlert;
    QPointer<QMessageBox> m_logoFailure;
    StoredRecordWatch* m_storedProfile = nullptr;
    // Over the form's view, for the banner of the profile gone elsewhere.
    FormNoticeBand* m_noticeBand = nullptr;
    // The parts that follow the values; set up by build().
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};
