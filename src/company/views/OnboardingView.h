// The onboarding wizard's screen: a header with the step counter and progress capsules, the page of
// the current step, and a footer with "Zurück" and the primary button. It creates the main company
// on the first start or a further company from the company sheets; the steps only edit the wizard's
// input, finishing saves it in one step.
#pragma once

#include "company/onboarding/OnboardingForm.h"
#include "company/onboarding/OnboardingWizard.h"
#include "company/scope/CompanyScope.h"

#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <functional>

class ActiveCompany;
class CompanyDeviceCheckStep;
class ModernOptionCard;
class ModernTextField;
class ModernToggle;
class ObjectContext;
class PickerMenuFace;
class QLabel;
class QPushButton;
class QStackedLayout;
class QStackedWidget;
class QVBoxLayout;
class RoundedBox;
class SelectionBinding;
class StyledLabel;
class UserDefaults;

class OnboardingView : public QWidget
{
    Q_OBJECT

public:
    struct Options
    {
        // A store shared with other devices: a further company first shows the devices using it.
        bool storeIsShared = false;
        // A further company was created (its scope); the caller decides what follows.
        std::function<void(const CompanyScope&)> onCompanyCreated;
        // The cancel button of the add-company wizard; without it there is no cancel button.
        std::function<void()> onCancel;
        // The first company was created; the caller closes the wizard.
        std::function<void()> onFinished;
        // The restore of a chosen backup file, shown in place of the wizard until `close` is called.
        // Without it the welcome page offers no restore.
        std::function<QWidget*(const QString& path, std::function<void()> close)> makeRestoreView;
        // The user defaults that keep this installation's device token (devices step).
        UserDefaults* defaults = nullptr;
    };

    // The first run: at least 600 × 550; a further company: 600 × 560; the content itself 520 × 480.
    static constexpr QSize contentMinimumSize { 520, 480 };

    OnboardingView(OnboardingWizard::Purpose purpose, ObjectContext& viewContext, ActiveCompany& activeCompany,
        Options options, QWidget* parent = nullptr);
    ~OnboardingView() override;

    OnboardingWizard& wizard() { return m_wizard; }

    // ---- Actions ---------------------------------------------------------------------------------
    // The primary button: "Weiter", or finishing on the last step.
    void primaryTapped();
    void backTapped();
    // A file chosen in the logo dialog: converted and taken, or ignored when nothing can be made of it.
    void importLogo(const QString& path);
    void removeLogo();
    // A backup file chosen on the welcome page: its restore replaces the wizard.
    void chooseBackup(const QString& path);
    void closeRestore();

    // ---- What the screen shows (tests read it) -------------------------------------------------------
    QString titleText() const;
    QString stepCounterText() const;
    QPushButton* primaryButton() const { return m_primary; }
    QPushButton* backButton() const { return m_back; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* restoreButton() const { return m_restoreButton; }
    // The page of the current step.
    QWidget* currentPage() const;
    // A text field by the name of the form field it edits ("companyName", "iban", …).
    ModernTextField* textField(const QString& name) const;
    // The problem shown at a field, empty when none is shown.
    QString shownProblem(OnboardingForm::Field field) const;
    PickerMenuFace* countryPicker() const { return m_countryPicker; }
    QList<ModernOptionCard*> taxCards() const { return m_taxCards; }
    QString taxIDSubtitle() const;
    ModernToggle* copySettingsToggle() const { return m_copyToggle; }
    QString ibanHint() const;
    bool showsLogoPreview() const;
    QString logoButtonTitle() const;
    QMessageBox* taxIDWarning() const { return m_taxWarning; }
    // The question whether unusual identifiers of the step are kept as typed.
    QMessageBox* identifierConfirmation() const { return m_identifierConfirmation; }
    // The restore shown in place of the wizard, if any.
    QWidget* restoreView() const { return m_restoreView; }
    CompanyDeviceCheckStep* deviceStep() const { return m_deviceStep; }

protected:
    // Return or Enter in a field of a step that may go on presses the primary button, in a window
    // of its own as in a sheet.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct FieldParts
    {
        ModernTextField* field = nullptr;
        StyledLabel* problem = nullptr;
        std::optional<OnboardingForm::Field> checked;
        bool touched = false;
    };

    void build();
    QWidget* buildHeader();
    QWidget* buildFooter();
    QWidget* buildPage(OnboardingWizard::Step step);
    QWidget* buildWelcome();
    QWidget* buildCompany();
    QWidget* buildTax();
    QWidget* buildBank();
    QWidget* buildDefaults();
    // The largest next invoice number, in the number form of the company being set up.
    QString largestNextNumberText() const;
    // A text field edited into one form member, with the line that names its problem below it.
    QWidget* boundField(const QString& name, const QString& title, QString OnboardingForm::* member,
        std::optional<OnboardingForm::Field> checked = std::nullopt);
    void rebuildTaxStep();
    void refresh();
    void stepChanged();
    void showTaxIDWarning();
    void showIdentifierConfirmation();
    void finish();
    void openLogoDialog();
    void openBackupDialog();

    OnboardingWizard m_wizard;
    ObjectContext& m_context;
    ActiveCompany& m_activeCompany;
    Options m_options;

    QStackedLayout* m_body = nullptr;
    QWidget* m_wizardPage = nullptr;
    QPointer<QWidget> m_restoreView;
    StyledLabel* m_title = nullptr;
    StyledLabel* m_counter = nullptr;
    QList<RoundedBox*> m_capsules;
    QStackedWidget* m_pages = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_primary = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_restoreButton = nullptr;

    QHash<QString, FieldParts> m_fields;
    PickerMenuFace* m_countryPicker = nullptr;
    QLabel* m_logoPreview = nullptr;
    QPushButton* m_logoButton = nullptr;
    QPushButton* m_logoRemove = nullptr;

    QVBoxLayout* m_taxCardColumn = nullptr;
    SelectionBinding* m_taxSelection = nullptr;
    QList<ModernOptionCard*> m_taxCards;
    std::optional<CompanyCountry> m_taxCardsCountry;
    StyledLabel* m_taxIDSubtitle = nullptr;
    QWidget* m_taxNumberRow = nullptr;
    bool m_ibanEditing = false;

    ModernToggle* m_copyToggle = nullptr;
    StyledLabel* m_nextNumberCaption = nullptr;
    CompanyDeviceCheckStep* m_deviceStep = nullptr;
    QPointer<QMessageBox> m_taxWarning;
    QPointer<QMessageBox> m_identifierConfirmation;
};
