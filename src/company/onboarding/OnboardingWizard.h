// The onboarding wizard without its screens: the steps of each purpose, which step may be left,
// the missing-identifier warning, and what finishing writes: the main company on the first start,
// or a further company with the settings of the active one and its chosen first invoice number.
// Nothing reaches the store before finishing; a failed finish leaves the store as it was and the
// input as typed.
#pragma once

#include "company/onboarding/OnboardingForm.h"
#include "company/scope/CompanyScope.h"
#include "store/Result.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>

#include <functional>
#include <optional>

class ActiveCompany;
class ObjectContext;

class OnboardingWizard : public QObject
{
    Q_OBJECT

public:
    enum class Purpose { initialSetup, additionalCompany };
    enum class Step { welcome, devices, company, tax, bank, defaults };
    enum class AdvanceOutcome { moved, needsTaxIDWarning, needsIdentifierConfirmation, refused };

    // With a store shared through a cloud, a further company first asks which devices use it.
    OnboardingWizard(Purpose purpose, bool storeIsShared = false, QObject* parent = nullptr);
    ~OnboardingWizard() override;

    Purpose purpose() const { return m_purpose; }
    const QList<Step>& steps() const { return m_steps; }
    int currentStep() const { return m_currentStep; }
    // The step at the current index, the last one at most.
    Step activeStep() const;
    bool isLastStep() const { return m_currentStep >= m_steps.size() - 1; }

    // ---- Input ----------------------------------------------------------------------------------
    const OnboardingForm& form() const { return m_form; }
    void editForm(const std::function<void(OnboardingForm&)>& change);
    const std::optional<QByteArray>& logoData() const { return m_logoData; }
    void setLogoData(std::optional<QByteArray> data);
    bool devicesConfirmed() const { return m_devicesConfirmed; }
    void setDevicesConfirmed(bool confirmed);
    bool copiesSettings() const { return m_copiesSettings; }
    void setCopiesSettings(bool copies);
    const QString& nextInvoiceNumberText() const { return m_nextInvoiceNumberText; }
    void setNextInvoiceNumberText(const QString& text);

    // A whole number from 1 to 999,999,999 after trimming blanks and tabs; a leading plus is allowed.
    static std::optional<qint64> parseNextInvoiceNumber(const QString& text);
    static constexpr qint64 largestNextInvoiceNumber = 999'999'999;
    std::optional<qint64> parsedNextInvoiceNumber() const { return parseNextInvoiceNumber(m_nextInvoiceNumberText); }

    // The fields of the step that hold a problem now.
    QList<OnboardingForm::Field> problemFields(Step step) const;
    // The unusual identifiers of the step the user has not yet agreed to keep (the shared checks'
    // findings that ask rather than refuse).
    QList<IdentifierChecks::Finding> unconfirmedFindings(Step step) const;
    // The user keeps the step's unusual identifiers as typed; the same values are not asked about again.
    void confirmFindings(Step step);

    // ---- Moving -----------------------------------------------------------------------------------
    // Whether the primary button of the current step is enabled.
    bool canProceed() const;
    // "Weiter": with unusual identifiers on the step it asks for their confirmation first, on the
    // tax step with no identifier for the warning; refused while the step cannot be left or on the
    // last step.
    AdvanceOutcome advance();
    // One step on (also past the warning) or back; never beyond the ends.
    void goForward();
    void goBack();

    // ---- Finishing ------------------------------------------------------------------------------
    // A further company starts in the active company's country.
    void prepareAdditionalCompany(const ActiveCompany& activeCompany);
    // Creates and saves the company of the purpose and returns its scope; the first company is
    // then made known to the active company. After a failure the context is rolled back to its
    // state before finishing, the failure is logged, and the wizard keeps its input.
    Result<CompanyScope> finish(ObjectContext& context, ActiveCompany& activeCompany);
    Result<CompanyScope> finishInitialSetup(ObjectContext& context, ActiveCompany& activeCompany);
    Result<CompanyScope> finishAdditionalCompany(ObjectContext& context, const ActiveCompany& activeCompany);

Q_SIGNALS:
    // Any input changed (the primary button and the field problems follow).
    void changed();
    void currentStepChanged();

private:
    void setCurrentStep(int step);

    Purpose m_purpose;
    QList<Step> m_steps;
    int m_currentStep = 0;
    OnboardingForm m_form;
    std::optional<QByteArray> m_logoData;
    bool m_devicesConfirmed = false;
    bool m_copiesSettings = true;
    QString m_nextInvoiceNumberText;
    bool m_didPrepareAdditionalCompany = false;
    // Field name and text of every unusual value the user agreed to keep.
    QSet<QString> m_confirmedFindings;
};
