// The onboarding wizard's steps and finishing.
#include "company/onboarding/OnboardingWizard.h"

#include "catalog/CompanySettingsCopy.h"
#include "company/ActiveCompany.h"
#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "numbering/DocumentNumbering.h"
#include "numbering/SequenceKey.h"
#include "store/ObjectContext.h"
#include "store/SaveFailure.h"

#include <algorithm>

using Field = OnboardingForm::Field;

// Fixes the steps for the wizard's whole life. The first start begins with a welcome and ends with
// the bank step; a further company ends with its defaults and begins with the devices step only
// when the store is shared. For the first start the shared flag has no effect.
OnboardingWizard::OnboardingWizard(Purpose purpose, bool storeIsShared, QObject* parent)
    : QObject(parent)
    , m_purpose(purpose)
{
    if (purpose == Purpose::initialSetup) {
        m_steps = { Step::welcome, Step::company, Step::tax, Step::bank };
    } else {
        if (storeIsShared)
            m_steps.append(Step::devices);
        m_steps += { Step::company, Step::tax, Step::bank, Step::defaults };
    }
}

OnboardingWizard::~OnboardingWizard() = default;

OnboardingWizard::Step OnboardingWizard::activeStep() const
{
    // The list is never empty, as both purposes fill it, so the clamped index is always valid for
    // at().
    return m_steps.at(qBound(0, m_currentStep, int(m_steps.size()) - 1));
}

// Lets the caller change several fields in one go. Comparing with a copy taken before gives one
// signal per edit, and none when the form ends up equal.
void OnboardingWizard::editForm(const std::function<void(OnboardingForm&)>& change)
{
    const OnboardingForm before = m_form;
    change(m_form);
    if (m_form != before)
        Q_EMIT changed();
}

void OnboardingWizard::setLogoData(std::optional<QByteArray> data)
{
    // Like the other setters, stays silent when nothing changes, so a view that writes back the
    // value it was just given does not start another round of updates.
    if (m_logoData == data)
        return;
    m_logoData = std::move(data);
    Q_EMIT changed();
}

void OnboardingWizard::setDevicesConfirmed(bool confirmed)
{
    if (m_devicesConfirmed == confirmed)
        return;
    m_devicesConfirmed = confirmed;
    Q_EMIT changed();
}

void OnboardingWizard::setCopiesSettings(bool copies)
{
    if (m_copiesSettings == copies)
        return;
    m_copiesSettings = copies;
    Q_EMIT changed();
}

void OnboardingWizard::setNextInvoiceNumberText(const QString& text)
{
    // Keeps the text as typed, even when it is no number; it is parsed only when needed.
    if (m_nextInvoiceNumberText == text)
        return;
    m_nextInvoiceNumberText = text;
    Q_EMIT changed();
}

// " +42" gives 42, while "+ 42" gives none, because only the outer padding is removed and a blank
// is no digit.
std::optional<qint64> OnboardingWizard::parseNextInvoiceNumber(const QString& text)
{
    // Blanks and tabs only: a line break in the field is input, not padding.
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto isPadding = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && isPadding(text.at(start)))
        ++start;
    while (end > start && isPadding(text.at(end - 1)))
        --end;
    QStringView digits = QStringView(text).mid(start, end - start);
    if (digits.startsWith(QLatin1Char('+')))
        digits = digits.mid(1);
    // The limit keeps the conversion below from overflowing. Leading zeros count: "0000000042" has
    // ten digits and gives 42, one more zero gives none.
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    for (QChar c : digits) {
        // Compares with the plain digits 0 to 9, so digits of other scripts are refused.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const qint64 number = digits.toLongLong();
    // "1000000000" passes the length test with its ten digits and is stopped here.
    if (number < 1 || number > largestNextInvoiceNumber)
        return std::nullopt;
    return number;
}

// Lists what blocks the step; canProceed() needs it empty. E-mail, phone and BIC are left out
// because problem() never reports them.
QList<Field> OnboardingWizard::problemFields(Step step) const
{
    QList<Field> candidates;
    switch (step) {
    case Step::company:
        candidates = { Field::ownerLastName, Field::street, Field::postalCode, Field::city };
        break;
    case Step::tax:
        candidates = { Field::vatID };
        break;
    case Step::bank:
        candidates = { Field::iban };
        break;
    default:
        break;
    }
    QList<Field> fields;
    for (Field field : candidates) {
        if (m_form.problem(field))
            fields.append(field);
    }
    return fields;
}

namespace {

// The fields whose identifiers the shared checks judge, per step.
QList<OnboardingForm::Field> identifierFieldsOf(OnboardingWizard::Step step)
{
    using Field = OnboardingForm::Field;
    // VAT ID and IBAN are also candidates in problemFields(): a problem there blocks the step,
    // while a finding here only asks for confirmation.
    switch (step) {
    case OnboardingWizard::Step::company:
        return { Field::postalCode, Field::email, Field::phone };
    case OnboardingWizard::Step::tax:
        return { Field::vatID, Field::taxNumber };
    case OnboardingWizard::Step::bank:
        return { Field::iban, Field::bic };
    default:
        return {};
    }
}

} // namespace

// Judges the form as it is now. The confirmation key covers field name and text, so a confirmed
// value that is then edited is asked about again.
QList<IdentifierChecks::Finding> OnboardingWizard::unconfirmedFindings(Step step) const
{
    QList<IdentifierChecks::Finding> open;
    for (const IdentifierChecks::Finding& finding :
        IdentifierChecks::asking(IdentifierChecks::findings(m_form.identifierFields(identifierFieldsOf(step))))) {
        if (!m_confirmedFindings.contains(IdentifierChecks::confirmationKey(finding)))
            open.append(finding);
    }
    return open;
}

void OnboardingWizard::confirmFindings(Step step)
{
    // The loop runs over a finished list, so adding to the set meanwhile does not disturb it. Keys
    // are never removed; going back to a value confirmed earlier raises no new question.
    for (const IdentifierChecks::Finding& finding : unconfirmedFindings(step))
        m_confirmedFindings.insert(IdentifierChecks::confirmationKey(finding));
}

bool OnboardingWizard::canProceed() const
{
    switch (activeStep()) {
    case Step::devices:
        return m_devicesConfirmed;
    case Step::defaults: {
        // Blanks and tabs only leave the numbering as it starts for any new company.
        const bool blank = std::all_of(m_nextInvoiceNumberText.cbegin(), m_nextInvoiceNumberText.cend(),
            [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
        // An empty text counts as blank too, since all_of is true for an empty range.
        return blank || parsedNextInvoiceNumber().has_value();
    }
    case Step::welcome:
        return true;
    case Step::company:
    case Step::tax:
    case Step::bank:
        return problemFields(activeStep()).isEmpty();
    }
    return false;
}

// Blocking problems come first, then unusual identifiers, then the missing tax identifier, so one
// call raises one question. After confirmFindings() the caller advances again; the tax warning has
// no such memory and returns on each call, so the way past it is goForward().
OnboardingWizard::AdvanceOutcome OnboardingWizard::advance()
{
    if (isLastStep() || !canProceed())
        return AdvanceOutcome::refused;
    if (!unconfirmedFindings(activeStep()).isEmpty())
        return AdvanceOutcome::needsIdentifierConfirmation;
    if (activeStep() == Step::tax && m_form.isMissingTaxID())
        return AdvanceOutcome::needsTaxIDWarning;
    goForward();
    return AdvanceOutcome::moved;
}

// Checks nothing but the end of the list; whether the step may be left is decided in advance().
void OnboardingWizard::goForward()
{
    setCurrentStep(qMin(m_currentStep + 1, int(m_steps.size()) - 1));
}

void OnboardingWizard::goBack()
{
    setCurrentStep(qMax(m_currentStep - 1, 0));
}

void OnboardingWizard::setCurrentStep(int step)
{
    if (step == m_currentStep)
        return;
    m_currentStep = step;
    Q_EMIT currentStepChanged();
}

// Works once per wizard, so a later call cannot overwrite a country the user has picked since. The
// flag is set before the profile is looked up, so a call without an active profile uses up the one
// time as well.
void OnboardingWizard::prepareAdditionalCompany(const ActiveCompany& activeCompany)
{
    if (m_purpose != Purpose::additionalCompany || m_didPrepareAdditionalCompany)
        return;
    m_didPrepareAdditionalCompany = true;
    if (const CompanyProfile* profile = activeCompany.profile())
        editForm([&](OnboardingForm& form) { form.country = CompanyCountry::fromStored(profile->country()); });
}

// Tests neither canProceed() nor the open findings, so a caller that depends on them has to ask
// before.
Result<CompanyScope> OnboardingWizard::finish(ObjectContext& context, ActiveCompany& activeCompany)
{
    if (m_purpose == Purpose::additionalCompany)
        return finishAdditionalCompany(context, activeCompany);
    return finishInitialSetup(context, activeCompany);
}

Result<CompanyScope> OnboardingWizard::finishInitialSetup(ObjectContext& context, ActiveCompany& activeCompany)
{
    // Taken before the insert, so that rolling back also removes the new profile.
    const ChangeSnapshot snapshot = context.changeSnapshot();
    auto* profile = context.insert<CompanyProfile>();
    m_form.apply(*profile);
    profile->setDesignSettings(DesignSettings::standard());
    profile->setLogoData(m_logoData);
    if (const Status saved = context.saveIfChanged(); !saved) {
        context.rollBack(snapshot);
        logSaveFailure(saved.error(), QStringLiteral("Aktion"));
        return saved.error();
    }
    // Only after a successful save, so the active company never learns of a profile that was
    // rolled back.
    activeCompany.refresh(context);
    return CompanyScope::main();
}

Result<CompanyScope> OnboardingWizard::finishAdditionalCompany(ObjectContext& context, const ActiveCompany& activeCompany)
{
    // Null when copying is switched off or no company is active; both cases then start with the
    // standard design.
    const CompanyProfile* source = m_copiesSettings ? activeCompany.profile() : nullptr;
    // A blank or unusable text gives none, and the numbering is then left alone.
    const std::optional<qint64> nextNumber = parsedNextInvoiceNumber();
    const ChangeSnapshot snapshot = context.changeSnapshot();
    // Both points of failure below end here, so each undoes the insert. The company must not be
    // used afterwards.
    const auto fail = [&](const Error& error) -> Result<CompanyScope> {
        context.rollBack(snapshot);
        logSaveFailure(error, QStringLiteral("Aktion"));
        return error;
    };

    auto* company = context.insert<AdditionalCompany>();
    if (source)
        CompanySettingsCopy::copyCompanySettings(*source, *company, m_form.country);
    else
        company->setDesignSettings(DesignSettings::standard());
    // The form comes after the copy: its country, tax, address and bank data win.
    m_form.apply(*company);
    // Also follows the copy: without a logo in the wizard the company ends up with none.
    company->setLogoData(m_logoData);
    if (nextNumber) {
        DocumentNumbering numbering(context);
        // The key is made from the company, so this has to follow the insert. It precedes the
        // save, so a number that cannot be set stops the company from being saved at all.
        const QString key = SequenceKey::storageKey(QStringLiteral("invoice"), company);
        if (const Status set = numbering.resetNextNumber(key, company, *nextNumber); !set)
            return fail(set.error());
    }
    const CompanyScope scope = CompanyScope::additional(company->id());
    if (const Status saved = context.saveIfChanged(); !saved)
        return fail(saved.error());
    return scope;
}
