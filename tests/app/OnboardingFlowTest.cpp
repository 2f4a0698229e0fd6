// The onboarding as a user goes through it: from an empty store through every step of the wizard to
// the main window with a working company, the checks that block a step, a quit in the middle, adding
// a further company from the company menu, and the company management. Every step is rendered to PNG
// in the build folder.
#include "LayoutCheck.h"
#include "ShellFixture.h"

#include "app/AppMenus.h"
#include "app/AppWindow.h"
#include "app/AppWindows.h"
#include "app/CompanyCommands.h"
#include "app/CompanySheetsHost.h"
#include "app/ContentView.h"
#include "app/MainWindowRoot.h"
#include "app/OnboardingSheet.h"
#include "backup/BackupExporter.h"
#include "backup/views/BackupRestoreSheet.h"
#include "app/TallwickApp.h"
#include "ui/views/UnsavedChangesRegistry.h"
#include "company/CompanyDirectory.h"
#include "company/views/CompanyDetailManagementView.h"
#include "company/views/CompanyManagementView.h"
#include "company/views/CompanyRowLabel.h"
#include "company/views/CompanySettingsCard.h"
#include "company/views/CompanySwitchPrompt.h"
#include "company/views/OnboardingView.h"
#include "company/views/PickerMenuFace.h"
#include "company/views/SettingsActionRow.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/PersistenceController.h"
#include "store/PersistentContainer.h"
#include "numbering/DocumentNumbering.h"
#include "numbering/SequenceKey.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "ui/views/ModernOptionCard.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"

#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gmock/gmock.h>

using Field = OnboardingForm::Field;
using Step = OnboardingWizard::Step;

namespace {

// The cast is unchecked, so the window must be one whose root is a MainWindowRoot; the tests pass
// the windows from openWindow, not the settings window. The result can still be null early on,
// which is why openWindow waits for it.
ContentView* contentOf(AppWindow* window)
{
    return static_cast<MainWindowRoot&>(window->root()).contentView();
}

// Pictures land next to the test binary: "onboarding-de-1-welcome" becomes
// "onboarding-de-1-welcome.png" in that folder.
QString pngPath(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png"));
}

// Replaces the content of a field through key events, so the form sees the same edits as from a
// user. The field must exist under the given object name, as the result is dereferenced unchecked.
// An empty text leaves the field cleared, because the selection is deleted before the loop types
// anything.
void typeInto(OnboardingView* wizard, const char* field, const QString& text)
{
    QLineEdit* edit = wizard->textField(QString::fromLatin1(field))->lineEdit();
    edit->setFocus();
    edit->selectAll();
    // With the old text selected, one Backspace removes it whole, and a second call on the same
    // field does not append to the first input.
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (QChar c : text) {
        // Letters beyond ASCII come as the text of a key, as an input method sends them.
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Leaving the field: the checks judge it as finished.
    QMetaObject::invokeMethod(edit, "editingFinished");
}

// Fills a menu of its own from the picker and triggers the entry whose object name is the country
// code, so no popup has to open. A code without an entry changes nothing and reports nothing; the
// callers notice through later checks, such as the picker text.
void chooseCountry(OnboardingView* wizard, const QString& code)
{
    QMenu menu;
    wizard->countryPicker()->populate(menu);
    for (QAction* action : menu.actions()) {
        if (action->objectName() == code)
            action->trigger();
    }
}

// The cards carry the raw value of their choice as object name. If the country offers no such
// card, nothing is clicked and the step keeps its selection; the stored tax mode compared at the
// end of the flow would then show it.
void clickCard(OnboardingView* wizard, TaxModeChoice choice)
{
    for (ModernOptionCard* card : wizard->taxCards()) {
        if (card->objectName() == choice.rawValue())
            QTest::mouseClick(card, Qt::LeftButton);
    }
}

// Finds the button by its visible text, so callers pass the localized title. A missing button is a
// non-fatal failure: the test goes on and later checks fail too.
void clickButton(QMessageBox* box, const QString& title)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == title) {
            button->click();
            // Leaves the loop at once, as the click may close the box that the remaining buttons
            // belong to.
            return;
        }
    }
    ADD_FAILURE() << "no button " << qPrintable(title);
}

// One run of the parameterized flow: what is typed for a country, including the values that have
// to be refused or questioned. Names and addresses hold umlauts and are read as UTF-8, the codes
// and numbers as Latin-1.
struct CountryCase
{
    const char* code;
    const char* company;
    const char* street;
    const char* postalCode;
    const char* city;
    // The valid-looking number of another country, which blocks the tax step: the German case gets
    // ATU12345675, the other two DE123456788.
    const char* wrongVATID;
    // Of the country's form, one check digit off: asked about, as every form asks.
    const char* unusualVATID;
    // Typed last into the VAT ID field, and the value the reopened store has to hold.
    const char* vatID;
    const char* taxNumber;
    // Has to be a choice the country shows a card for, since clickCard looks it up among the cards
    // of the wizard.
    TaxModeChoice choice;
    const char* iban;
};

// The unusual numbers differ from valid ones only in the check digit: DE123456789 would need an 8
// at the end, ATU12345678 a 5 and CHE-116.281.711 a 0. The IBANs must pass their checksum, and
// they are written in groups of four because the stored value is compared with this very text.
const CountryCase countryCases[] = {
    { "DE", "Holzwerk Berger", "Lindenstraße 12", "34117", "Kassel", "ATU12345675", "DE123456789", "", "12/345/67890",
        TaxModeChoice::regular, "DE89 3704 0044 0532 0130 00" },
    { "AT", "Bergblick Tischlerei", "Hauptplatz 3", "6020", "Innsbruck", "DE123456788", "ATU12345678", "ATU12345675",
        "", TaxModeChoice::kleinunternehmer, "AT61 1904 3002 3457 3201" },
    { "CH", "Alpenholz GmbH", "Bahnhofstrasse 7", "8001", "Zürich", "DE123456788", "CHE-116.281.711 MWST", "", "",
        TaxModeChoice::reverseCharge, "CH93 0076 2011 6238 5295 7" },
};

} // namespace

// Runs the whole application on the store and services of ShellTest. Tests open a window with
// openWindow, drive the wizard through the helpers above and compare the result with the store.
// The classes derived from it are used with TEST_F and have no parameter, so they must not call
// GetParam.
class OnboardingFlow : public ShellTest, public ::testing::WithParamInterface<CountryCase>
{
protected:
    // The base goes first, because the application asks for services() that the base has to have
    // set up. Save failures are collected as text in m_alerts, where a test can count and read
    // them.
    void SetUp() override
    {
        ShellTest::SetUp();
        m_app = std::make_unique<TallwickApp>([this] { return services(); });
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            m_alerts.append(title + QStringLiteral(" | ") + message);
        });
    }
    // Undoes what outlives the fixture before the base takes its part down. The presenter captures
    // this test object and would dangle in the next test. The application goes before the services
    // it was built on; resetting it is harmless where a test has already done so.
    void TearDown() override
    {
        setSaveFailureAlertPresenter({});
        // The registry is reached through static calls, so a mark left behind would make a later
        // test ask about unsaved input. Clearing it is done for every test, also those that did
        // not set it.
        UnsavedChangesRegistry::setEditorAnywhere(m_editor, false);
        m_app.reset();
        ShellTest::TearDown();
    }

    // Opens a main window at a fixed size, so that the pictures of different runs can be compared,
    // and returns once its content has appeared. The checks are EXPECT, since the fatal ASSERT
    // macros of GoogleTest need a function returning void; the window is returned even when one of
    // them failed.
    AppWindow* openWindow()
    {
        AppWindow* window = m_app->windows().openAdditionalWindow();
        window->resize(960, 720);
        EXPECT_TRUE(activate(window));
        EXPECT_TRUE(TestSupport::waitUntil([&] { return contentOf(window) && contentOf(window)->hasAppeared(); }));
        return window;
    }

    // Besides writing the picture, this is a check: whatever LayoutCheck::picture returns has to
    // be empty, otherwise the test fails but continues.
    void render(QWidget* widget, const QString& name)
    {
        // Selection marks and switches move animated; the picture shows where they end.
        const QFileInfo path(pngPath(name));
        EXPECT_THAT(LayoutCheck::picture(widget, path.path(), path.fileName()), testing::IsEmpty());
    }

    // Held by pointer so that a test can end the application in the middle and look at the store
    // file afterwards.
    std::unique_ptr<TallwickApp> m_app;
    // One entry per reported save failure, in the form "title | message".
    QStringList m_alerts;
    // Stands for an editor with unsaved input; no such editor exists in the window.
    QUuid m_editor = QUuid::createUuid();
};

// Walks one country through the four steps. In each step after the welcome page a wrong input is
// tried first and then corrected, so both the blocking and the release of the button are covered.
// At the end the application is gone and the file is read afresh, which shows that the data was
// written and not just held in memory.
TEST_P(OnboardingFlow, FromAnEmptyStoreToAWorkingCompany)
{
    const CountryCase c = GetParam();
    const QString code = QString::fromLatin1(c.code);
    const QString prefix = QStringLiteral("onboarding-") + code.toLower() + QLatin1Char('-');
    AppWindow* window = openWindow();
    ContentView* content = contentOf(window);
    // Fatal on failure, because the next line reaches through the sheet. The wait is needed since
    // the sheet need not be up when the window's content has appeared.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return content->onboardingSheet() && content->onboardingSheet()->isVisible(); }));
    OnboardingView* wizard = content->onboardingSheet()->wizard();
    ASSERT_NE(wizard, nullptr);

    // Welcome: no way back, always onwards, the restore offered.
    EXPECT_EQ(wizard->stepCounterText(), QStringLiteral("Schritt 1 von 4"));
    EXPECT_FALSE(wizard->backButton()->isVisible());
    EXPECT_TRUE(wizard->primaryButton()->isEnabled());
    EXPECT_NE(wizard->restoreButton(), nullptr);
    render(window, prefix + QStringLiteral("1-welcome"));
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);

    // Company: a first name alone does not do; a required field left empty is named.
    ASSERT_EQ(wizard->wizard().activeStep(), Step::company);
    typeInto(wizard, "ownerFirstName", QStringLiteral("Anna"));
    // A single blank, not an empty field: the form has to judge the name without its surrounding
    // blanks.
    typeInto(wizard, "ownerLastName", QStringLiteral(" "));
    EXPECT_FALSE(wizard->primaryButton()->isEnabled());
    EXPECT_FALSE(wizard->shownProblem(Field::ownerLastName).isEmpty());
    // Return in a step that may not go on stays there.
    QTest::keyClick(wizard->textField(QStringLiteral("ownerFirstName"))->lineEdit(), Qt::Key_Return);
    ASSERT_EQ(wizard->wizard().activeStep(), Step::company);
    typeInto(wizard, "companyName", QString::fromUtf8(c.company));
    typeInto(wizard, "ownerLastName", QStringLiteral("Berger"));
    EXPECT_TRUE(wizard->shownProblem(Field::ownerLastName).isEmpty());
    typeInto(wizard, "street", QString::fromUtf8(c.street));
    typeInto(wizard, "postalCode", QString::fromUtf8(c.postalCode));
    typeInto(wizard, "city", QString::fromUtf8(c.city));
    // The blanks around the address are deliberate; the stored value is expected without them.
    typeInto(wizard, "email", QStringLiteral(" info@example.com "));
    chooseCountry(wizard, code);
    // Also proves that chooseCountry found an entry, which it does not report itself.
    EXPECT_EQ(wizard->countryPicker()->text(), CompanyCountry::fromStored(code).displayName());
    EXPECT_TRUE(wizard->primaryButton()->isEnabled());
    // A filled field still says what it holds.
    EXPECT_EQ(wizard->textField(QStringLiteral("companyName"))->captionText(), QStringLiteral("Firmenname (optional)"));
    EXPECT_EQ(wizard->textField(QStringLiteral("city"))->captionText(), QStringLiteral("Ort *"));
    render(window, prefix + QStringLiteral("2-company"));
    // Return in a field of a complete step goes on, as "Weiter" does.
    QTest::keyClick(wizard->textField(QStringLiteral("city"))->lineEdit(), Qt::Key_Return);

    // Tax: a VAT ID of another country is named at its field and blocks the step.
    ASSERT_EQ(wizard->wizard().activeStep(), Step::tax);
    // Germany offers one tax choice more than the other two countries, four cards against three.
    EXPECT_EQ(wizard->taxCards().size(), code == QLatin1String("DE") ? 4 : 3);
    clickCard(wizard, c.choice);
    typeInto(wizard, "vatID", QString::fromLatin1(c.wrongVATID));
    EXPECT_FALSE(wizard->primaryButton()->isEnabled());
    EXPECT_FALSE(wizard->shownProblem(Field::vatID).isEmpty());
    {
        // In the smallest window the wrong field and its problem line are scrolled into view.
        const QSize before = window->size();
        window->resize(window->minimumSize());
        // Looked up by object name and possibly null, so the wait tests the pointer before using
        // it and the assertion after it stops the test cleanly.
        auto* problemLine = wizard->findChild<QWidget*>(QStringLiteral("vatIDProblem"));
        TestSupport::waitUntil([&] { return problemLine && problemLine->isVisible() && !problemLine->visibleRegion().isEmpty(); });
        ASSERT_NE(problemLine, nullptr);
        EXPECT_TRUE(problemLine->isVisible());
        // isVisible is also true for a widget scrolled out of its area; a visible region that is
        // not empty means that part of it can really be seen.
        EXPECT_FALSE(problemLine->visibleRegion().isEmpty());
        EXPECT_FALSE(wizard->textField(QStringLiteral("vatID"))->visibleRegion().isEmpty());
        // Back to the earlier size, with the queued events delivered, so that the next picture
        // shows the normal layout and not the smallest window.
        window->resize(before);
        TestSupport::deliverQueued();
    }
    render(window, prefix + QStringLiteral("3-tax-wrong-vatid"));
    // A number of the country's form whose check digit is off is named and asked about once.
    typeInto(wizard, "vatID", QString::fromLatin1(c.unusualVATID));
    // Unlike the number of another country, a wrong check digit does not disable the button. The
    // problem is shown at the field, and the question comes on the click.
    EXPECT_TRUE(wizard->primaryButton()->isEnabled());
    EXPECT_EQ(wizard->shownProblem(Field::vatID), LocalizedStrings::text(QStringLiteral("identifier.vatID.invalid")));
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return wizard->identifierConfirmation() && wizard->identifierConfirmation()->isVisible(); }));
    EXPECT_TRUE(wizard->identifierConfirmation()->informativeText().contains(
        LocalizedStrings::text(QStringLiteral("identifier.vatID.invalid"))));
    // Saved directly instead of through render, so this picture is not checked for its layout.
    EXPECT_TRUE(wizard->identifierConfirmation()->grab().save(pngPath(prefix + QStringLiteral("3-tax-unusual-vatid"))));
    // Cancelling answers the question with no: the box goes away and the wizard stays in the tax
    // step, where the number can be corrected.
    clickButton(wizard->identifierConfirmation(), LocalizedStrings::text(QStringLiteral("Abbrechen")));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return wizard->identifierConfirmation() == nullptr; }));
    EXPECT_EQ(wizard->wizard().activeStep(), Step::tax);
    // Replaces the questioned number. From here on the step holds the values of the case, which
    // are also the ones expected in the store.
    typeInto(wizard, "vatID", QString::fromLatin1(c.vatID));
    typeInto(wizard, "taxNumber", QString::fromLatin1(c.taxNumber));
    EXPECT_TRUE(wizard->primaryButton()->isEnabled());
    // The subtitle asks for at least one identifier in Germany and Austria; for Switzerland this
    // wording must be missing.
    EXPECT_EQ(wizard->taxIDSubtitle().contains(QStringLiteral("Mindestens")), code != QLatin1String("CH"));
    EXPECT_EQ(wizard->textField(QStringLiteral("vatID"))->captionText(), CompanyCountry::fromStored(code).vatIDLabel());
    EXPECT_EQ(wizard->textField(QStringLiteral("taxNumber"))->captionText(), CompanyCountry::fromStored(code).taxNumberLabel());
    render(window, prefix + QStringLiteral("3-tax"));
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    // With these inputs the click moves on directly, without the warning about a missing
    // identifier.
    EXPECT_EQ(wizard->taxIDWarning(), nullptr);

    // Bank: an IBAN that cannot be right is named under the field and blocks finishing.
    ASSERT_EQ(wizard->wizard().activeStep(), Step::bank);
    EXPECT_EQ(wizard->primaryButton()->text(), QStringLiteral("Einrichtung abschließen"));
    QString wrongIBAN = QString::fromLatin1(c.iban);
    // Changes only the last digit, which the IBAN checksum modulo 97 always notices. A final 1
    // becomes 2 and anything else becomes 1, so the result is sure to differ: the German IBAN ends
    // in 01 instead of 00, the Austrian in 3202 instead of 3201.
    wrongIBAN[wrongIBAN.size() - 1] = wrongIBAN.back() == QLatin1Char('1') ? QLatin1Char('2') : QLatin1Char('1');
    typeInto(wizard, "iban", wrongIBAN);
    EXPECT_FALSE(wizard->primaryButton()->isEnabled());
    EXPECT_FALSE(wizard->ibanHint().isEmpty());
    render(window, prefix + QStringLiteral("4-bank-wrong-iban"));
    typeInto(wizard, "iban", QString::fromLatin1(c.iban));
    typeInto(wizard, "bic", QStringLiteral("BANKXXXX"));
    typeInto(wizard, "accountHolder", QStringLiteral("Anna Berger"));
    EXPECT_TRUE(wizard->primaryButton()->isEnabled());
    render(window, prefix + QStringLiteral("4-bank"));
    // Nothing reached the store before finishing.
    EXPECT_EQ(mainProfileCount(), 0);
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);

    // The main window with the new company active.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return content->onboardingSheet() == nullptr; }));
    EXPECT_FALSE(content->appState().showOnboarding());
    // The window behind the sheet has to be usable again once the sheet is gone.
    EXPECT_TRUE(window->centralWidget()->isEnabled());
    EXPECT_EQ(m_company->scope(), CompanyScope::main());
    render(window, prefix + QStringLiteral("5-main-window"));

    // Everything typed is in the store file.
    m_app.reset();
    m_company.reset();
    m_controller = std::make_unique<PersistenceController>(
        false, m_dir.filePath(QStringLiteral("Tallwick.sqlite")), m_defaults.get());
    ASSERT_FALSE(m_controller->loadState()->error().has_value());
    const QList<CompanyProfile*> profiles = CompanyProfile::fetchAll(view());
    // Fatal, because first() on an empty list is not allowed. Exactly one also means that
    // finishing did not create the profile twice.
    ASSERT_EQ(profiles.size(), 1);
    const CompanyProfile* profile = profiles.first();
    EXPECT_EQ(profile->companyName(), QString::fromUtf8(c.company));
    EXPECT_EQ(profile->ownerLastName(), QStringLiteral("Berger"));
    EXPECT_EQ(profile->city(), QString::fromUtf8(c.city));
    EXPECT_EQ(profile->country(), code);
    // Typed with a blank on either side, stored without them.
    EXPECT_EQ(profile->email(), QStringLiteral("info@example.com"));
    // The profile keeps the choice as two values, the tax mode and the flat-rate scheme. Both are
    // put together again here, so a wrong value in either shows.
    EXPECT_EQ(TaxModeChoice::of(profile->taxMode(), profile->flatRateScheme()), c.choice);
    // An absent number and an empty one count as the same here.
    EXPECT_EQ(profile->vatID().value_or(QString()), QString::fromLatin1(c.vatID));
    EXPECT_EQ(profile->iban(), QString::fromLatin1(c.iban));
    EXPECT_EQ(profile->accountHolder(), QStringLiteral("Anna Berger"));
    EXPECT_EQ(profile->designSettings(), DesignSettings::standard());
    // Its numbering works: the first invoice number of the year.
    DocumentNumbering numbering(view());
    // A failed lookup becomes -1, which cannot be mistaken for the expected 1.
    EXPECT_EQ(numbering.peekNext(QStringLiteral("invoice"), profile).valueOr(-1), 1);
}

// The country code becomes the last part of the test name, as in
// Countries/OnboardingFlow.FromAnEmptyStoreToAWorkingCompany/DE. GoogleTest needs these names to
// be unique, so a second case for a country needs another naming.
INSTANTIATE_TEST_SUITE_P(Countries, OnboardingFlow, ::testing::ValuesIn(countryCases),
    [](const ::testing::TestParamInfo<CountryCase>& info) { return std::string(info.param.code); });

// The same fixture under a name of its own, for tests that run once and not per country.
class Onboarding : public OnboardingFlow
{
};

// Covers two side paths of the wizard in one window: a restore that fails and leads back to the
// welcome page, then the warning when the tax step is left without an identifier. The second part
// relies on the first having returned to the welcome page.
TEST_F(Onboarding, MissingTaxIdentifierWarnsAndAChosenBackupShowsTheRestoreSheet)
{
    AppWindow* window = openWindow();
    ContentView* content = contentOf(window);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return content->onboardingSheet() && content->onboardingSheet()->isVisible(); }));
    OnboardingView* wizard = content->onboardingSheet()->wizard();

    // A chosen backup shows the restore sheet in place of the wizard; a file that is no backup is
    // reported there, and "Fertig" returns to the welcome page.
    const QString chosen = m_dir.filePath(QStringLiteral("Sicherung.twbackup"));
    {
        // The file lives in a block of its own, so it is closed and its content written out before
        // the wizard reads it.
        QFile file(chosen);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keine Sicherung");
    }
    // Hands the path over directly, so no file dialog is involved.
    wizard->chooseBackup(chosen);
    ASSERT_NE(wizard->restoreView(), nullptr);
    auto* sheet = qobject_cast<BackupRestoreSheet*>(wizard->restoreView());
    ASSERT_NE(sheet, nullptr);
    // The file is examined while events run, so the test polls the phase instead of expecting the
    // failure right after the choice.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->session().phase() == BackupRestoreSession::Phase::failed; }));
    EXPECT_EQ(sheet->session().failureMessage(), LocalizedStrings::text(QStringLiteral("backup.error.notABackup")));
    render(window, QStringLiteral("onboarding-restore-failed"));
    // In the failed phase the confirm button only closes the sheet; in the ready phase of the next
    // test the same button starts the restore.
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return wizard->restoreView() == nullptr; }));
    EXPECT_EQ(wizard->wizard().activeStep(), Step::welcome);

    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    // First name, company name and e-mail stay out on purpose: the country, last name, street,
    // postal code and city are enough to complete the step.
    chooseCountry(wizard, QStringLiteral("DE"));
    typeInto(wizard, "ownerLastName", QStringLiteral("Berger"));
    typeInto(wizard, "street", QStringLiteral("Lindenstraße 12"));
    typeInto(wizard, "postalCode", QStringLiteral("34117"));
    typeInto(wizard, "city", QStringLiteral("Kassel"));
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    // No identifier: the warning names both; "Angaben ergänzen" stays, "Trotzdem fortfahren" moves on.
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    ASSERT_NE(wizard->taxIDWarning(), nullptr);
    EXPECT_TRUE(wizard->taxIDWarning()->informativeText().contains(QStringLiteral("USt-IdNr.")));
    // The default button is the one Return presses, so it has to be the harmless answer. It is
    // checked for null first because the next line reads its text.
    ASSERT_NE(wizard->taxIDWarning()->defaultButton(), nullptr);
    EXPECT_EQ(wizard->taxIDWarning()->defaultButton()->text(), LocalizedStrings::text(QStringLiteral("onboarding.taxID.fillIn")))
        << "Return goes back to correct the step";
    render(wizard->taxIDWarning(), QStringLiteral("onboarding-de-3-tax-warning"));
    clickButton(wizard->taxIDWarning(), LocalizedStrings::text(QStringLiteral("onboarding.taxID.fillIn")));
    EXPECT_EQ(wizard->wizard().activeStep(), Step::tax);
    // The warning has to come again: going back to fill in the number does not count as having
    // accepted that it is missing.
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return wizard->taxIDWarning() != nullptr; }));
    clickButton(wizard->taxIDWarning(), LocalizedStrings::text(QStringLiteral("onboarding.taxID.continueAnyway")));
    EXPECT_EQ(wizard->wizard().activeStep(), Step::bank);
}

// The file comes in through the application, as when it is opened from outside, while the wizard
// is up. The running wizard has to take it, and a successful restore has to close the onboarding
// without the remaining steps.
TEST_F(Onboarding, ABackupOpenedWithTheApplicationIsRestoredInPlaceOfTheWizardAndEndsTheOnboarding)
{
    // A backup of another installation with its company.
    const QString file = m_dir.filePath(QStringLiteral("Umzug.twbackup"));
    {
        // The source has its own settings and store file, so nothing of it reaches the store under
        // test. The settings are declared before the controller that points to them and are
        // therefore destroyed after it.
        UserDefaults sourceDefaults(m_dir.filePath(QStringLiteral("source.ini")));
        PersistenceController source(false, m_dir.filePath(QStringLiteral("Quelle.sqlite")), &sourceDefaults);
        auto* profile = source.viewContext().insert<CompanyProfile>();
        profile->setCompanyName(QStringLiteral("Berger Haustechnik"));
        source.viewContext().insert<Client>()->setCompanyName(QStringLiteral("Stadtwerke"));
        // Has to come before the export, which is given the store and not the context with its
        // unsaved objects.
        ASSERT_TRUE(source.viewContext().save().ok());
        ASSERT_TRUE(BackupExporter::run(file, source.container().store(), m_dir.filePath(QStringLiteral("work")),
            BackupExporter::Options::make(false, QDateTime::currentDateTime())).ok());
    }
    AppWindow* window = openWindow();
    ContentView* content = contentOf(window);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return content->onboardingSheet() && content->onboardingSheet()->isVisible(); }));
    OnboardingView* wizard = content->onboardingSheet()->wizard();

    m_app->openFiles({ file });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return wizard->restoreView() != nullptr; }));
    auto* sheet = qobject_cast<BackupRestoreSheet*>(wizard->restoreView());
    ASSERT_NE(sheet, nullptr);
    // The window has a restore sheet of its own for other times; during the onboarding it must not
    // open as well.
    EXPECT_EQ(content->restoreSheet(), nullptr);
    // Reading and restoring a real backup get up to ten seconds instead of the default wait.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->session().phase() == BackupRestoreSession::Phase::ready; }, 10000));
    render(window, QStringLiteral("onboarding-restore-ready"));
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->session().phase() == BackupRestoreSession::Phase::finished; }, 10000));
    // The result is dereferenced, which is why the finished phase is awaited first. Finished alone
    // does not mean success, so the failure is checked separately.
    ASSERT_FALSE(sheet->session().result()->failure.has_value());
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    // The restored company ends the onboarding.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return content->onboardingSheet() == nullptr; }));
    EXPECT_FALSE(content->appState().showOnboarding());
}

// Completes the company step, closes the window in the tax step and reopens the store file.
// Neither a main profile nor a further company may be found there.
TEST_F(Onboarding, QuittingInTheMiddleSavesNothing)
{
    AppWindow* window = openWindow();
    ContentView* content = contentOf(window);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return content->onboardingSheet() && content->onboardingSheet()->isVisible(); }));
    OnboardingView* wizard = content->onboardingSheet()->wizard();
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    typeInto(wizard, "ownerLastName", QStringLiteral("Berger"));
    typeInto(wizard, "street", QStringLiteral("Lindenstraße 12"));
    typeInto(wizard, "postalCode", QStringLiteral("34117"));
    typeInto(wizard, "city", QStringLiteral("Kassel"));
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    // The open wizard must not hold the window back: closing is accepted without a question.
    EXPECT_TRUE(window->close());
    m_app.reset();
    m_company.reset();
    m_controller = std::make_unique<PersistenceController>(
        false, m_dir.filePath(QStringLiteral("Tallwick.sqlite")), m_defaults.get());
    ASSERT_FALSE(m_controller->loadState()->error().has_value());
    EXPECT_EQ(mainProfileCount(), 0);
    EXPECT_TRUE(CompanyDirectory::additionalCompanies(true, view()).isEmpty());
}

// Starts from a store that already has a main company, so the window opens without the onboarding
// and the wizard runs in its shorter form for a further company.
class AddingCompanies : public OnboardingFlow
{
protected:
    void SetUp() override
    {
        OnboardingFlow::SetUp();
        CompanyProfile* main = addMainProfile(QStringLiteral("Muster GmbH"));
        main->setCity(QStringLiteral("Kassel"));
        // A recognisable setting of the main company: the new company has to show the same prefix
        // when settings are copied.
        main->setInvoiceNumberPrefix(QStringLiteral("MU-"));
        // Saved before a test opens its window, since a store without a company would bring up the
        // onboarding.
        ASSERT_TRUE(view().saveIfChanged().ok());
    }

    // Opens the add-company wizard from the company menu and fills the company step.
    OnboardingView* startWizard(AppWindow* window)
    {
        // The sheet is requested the way the menu does it, then looked up in the given window,
        // which therefore has to be the active one.
        m_app->menus().companies().present(CompanySheet::add);
        m_host = window->root().findChild<CompanySheetsHost*>();
        EXPECT_NE(m_host, nullptr);
        EXPECT_TRUE(TestSupport::waitUntil([&] { return m_host->wizard() && m_host->wizard()->isVisible(); }));
        OnboardingView* wizard = m_host->wizard();
        // No tax identifier and no bank data are typed here; tests that go on from this point have
        // to add a number or answer the warning in the tax step.
        typeInto(wizard, "companyName", QStringLiteral("Zweitfirma KG"));
        typeInto(wizard, "ownerLastName", QStringLiteral("Berger"));
        typeInto(wizard, "street", QStringLiteral("Marktplatz 1"));
        typeInto(wizard, "postalCode", QStringLiteral("6020"));
        typeInto(wizard, "city", QStringLiteral("Innsbruck"));
        chooseCountry(wizard, QStringLiteral("AT"));
        return wizard;
    }

    // Set by startWizard and null before it. The host belongs to the window, so the pointer is
    // valid only as long as that window exists.
    CompanySheetsHost* m_host = nullptr;
};

// Follows a further company from the company step to its profile form. It has to become the active
// company at once, take over the settings of the main company and count its invoices from the
// number that was typed.
TEST_F(AddingCompanies, TheWizardCreatesTheCompanySwitchesAndShowsItsProfile)
{
    AppWindow* window = openWindow();
    OnboardingView* wizard = startWizard(window);
    // No welcome page: the company step first; a cancel button; the active company's country first.
    EXPECT_EQ(wizard->stepCounterText(), QStringLiteral("Schritt 1 von 4"));
    EXPECT_NE(wizard->cancelButton(), nullptr);
    render(m_host->sheet(), QStringLiteral("company-add-1-company"));
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    // An Austrian number with a correct check digit, matching the country chosen in startWizard,
    // so neither the question nor the warning gets in the way.
    typeInto(wizard, "vatID", QStringLiteral("ATU12345675"));
    // This click leaves the tax step and the next one the bank step, which may stay empty.
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    ASSERT_EQ(wizard->wizard().activeStep(), Step::defaults);
    EXPECT_EQ(wizard->primaryButton()->text(), LocalizedStrings::text(QStringLiteral("company.add.finish")));
    ASSERT_NE(wizard->copySettingsToggle(), nullptr);
    // On without any click, which is why the prefix checked further down is copied from the main
    // company.
    EXPECT_TRUE(wizard->copySettingsToggle()->isOn());
    typeInto(wizard, "nextInvoiceNumber", QStringLiteral("abc"));
    EXPECT_FALSE(wizard->primaryButton()->isEnabled());
    EXPECT_EQ(wizard->textField(QStringLiteral("nextInvoiceNumber"))->hintText(),
        QStringLiteral("Bitte eine ganze Zahl von 1 bis 999.999.999 eingeben, z. B. 1001."));
    // Blanks around the number are accepted and must not end up in the value: the sequence is
    // expected to continue with 42.
    typeInto(wizard, "nextInvoiceNumber", QStringLiteral(" 42 "));
    EXPECT_TRUE(wizard->primaryButton()->isEnabled());
    render(m_host->sheet(), QStringLiteral("company-add-4-defaults"));
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);

    // The new company is active and its profile form shows at once.
    const QList<AdditionalCompany*> added = CompanyDirectory::additionalCompanies(true, view());
    ASSERT_EQ(added.size(), 1);
    const CompanyScope scope = CompanyScope::additional(added.first()->id());
    EXPECT_EQ(m_company->scope(), scope);
    EXPECT_EQ(window->root().companySheets().sheet(), CompanySheet::newCompanyProfile);
    // The form fills itself after the sheet opens, so its fields are read only once it reports
    // being loaded.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_host->profileView() && m_host->profileView()->form().isLoaded(); }));
    EXPECT_EQ(m_host->profileView()->scope(), scope);
    EXPECT_EQ(m_host->profileView()->textField(QStringLiteral("companyName"))->text(), QStringLiteral("Zweitfirma KG"));
    EXPECT_EQ(added.first()->invoiceNumberPrefix(), QStringLiteral("MU-"));
    DocumentNumbering numbering(view());
    // A further company counts under a storage key of its own, built from the document kind and
    // the company. The number typed in the wizard is the next one given out, not the last one
    // used.
    EXPECT_EQ(numbering.peekNext(SequenceKey::storageKey(QStringLiteral("invoice"), added.first()), added.first()).valueOr(-1), 42);
    m_host->profileView()->cancelEditing();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !window->root().companySheets().sheet().has_value(); }));
}

// First the plain cancel, which must leave no company behind, then a finished wizard whose switch
// is refused. In the second case the company exists although it did not become active, so creating
// and switching are separate outcomes.
TEST_F(AddingCompanies, CancelLeavesEverythingAndUnsavedInputIsAskedAboutFirst)
{
    AppWindow* window = openWindow();
    OnboardingView* wizard = startWizard(window);
    QTest::mouseClick(wizard->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !window->root().companySheets().sheet().has_value(); }));
    EXPECT_TRUE(CompanyDirectory::additionalCompanies(true, view()).isEmpty());
    EXPECT_EQ(m_company->scope(), CompanyScope::main());

    // With unsaved input elsewhere the switch waits for the answer; keeping the input keeps the
    // active company, and the new company waits in the menu.
    wizard = startWizard(window);
    // Three clicks lead from the company step over tax and bank to the defaults. The warning comes
    // up in the second round, as startWizard types no identifier; in the other rounds the pointer
    // is null.
    for (int step = 0; step < 3; ++step) {
        QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
        if (QMessageBox* warning = wizard->taxIDWarning())
            clickButton(warning, LocalizedStrings::text(QStringLiteral("onboarding.taxID.continueAnyway")));
    }
    ASSERT_EQ(wizard->wizard().activeStep(), Step::defaults);
    // Set only after the steps are done, right before finishing, so that the question can come
    // from nothing but the switch.
    UnsavedChangesRegistry::setEditorAnywhere(m_editor, true);
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    ASSERT_NE(m_host->switchPrompt(), nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return m_host->switchPrompt()->alert() != nullptr; }));
    // While the question is open, the main company stays the active one.
    EXPECT_EQ(m_company->scope(), CompanyScope::main());
    clickButton(m_host->switchPrompt()->alert(), LocalizedStrings::text(QStringLiteral("unsavedChanges.keepEditing")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !window->root().companySheets().sheet().has_value(); }));
    EXPECT_EQ(m_company->scope(), CompanyScope::main());
    EXPECT_EQ(CompanyDirectory::additionalCompanies(true, view()).size(), 1);
    // The main company and the new one: the list behind the menu already knows it without being
    // refreshed by the test.
    EXPECT_EQ(m_company->companies().size(), 2);
}

// Makes the save at the very end fail and checks that nothing is lost or half done: one message,
// the same step, the typed input still there, no new company and no switch.
TEST_F(AddingCompanies, AFailedSaveKeepsTheWizardOpenWithItsInput)
{
    AppWindow* window = openWindow();
    OnboardingView* wizard = startWizard(window);
    for (int step = 0; step < 3; ++step) {
        QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
        if (QMessageBox* warning = wizard->taxIDWarning())
            clickButton(warning, LocalizedStrings::text(QStringLiteral("onboarding.taxID.continueAnyway")));
    }
    // A pending deletion of a locked expense makes every save of the context fail.
    auto* expense = view().insert<Expense>();
    expense->setLockedAt(Date::now());
    // The locked expense has to be stored first; only then is its deletion a change that the save
    // refuses. The deletion stays pending in the same context, so the save made by the wizard runs
    // into it.
    ASSERT_TRUE(view().saveIfChanged().ok());
    view().deleteObject(expense);
    QTest::mouseClick(wizard->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !m_alerts.isEmpty(); }));
    // Exactly one message: a single failed save must not be reported twice.
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_TRUE(m_alerts.first().startsWith(QStringLiteral("Speichern fehlgeschlagen | ")));
    EXPECT_EQ(window->root().companySheets().sheet(), CompanySheet::add);
    EXPECT_EQ(wizard->wizard().activeStep(), Step::defaults);
    EXPECT_EQ(wizard->textField(QStringLiteral("city"))->text(), QStringLiteral("Innsbruck"));
    // The company prepared for the failed save must not stay behind in the context either, where a
    // later save would still write it.
    EXPECT_TRUE(CompanyDirectory::additionalCompanies(true, view()).isEmpty());
    EXPECT_EQ(m_company->scope(), CompanyScope::main());
}

// Goes through the management with three companies: the main one, one with a record and one
// without. The order matters, as each part uses the state the one before left: archiving changes
// the rows, and the empty company is made active and inactive again before it can be deleted.
TEST_F(AddingCompanies, ManagementListsSwitchesArchivesAndDeletes)
{
    AdditionalCompany* withData = addAdditionalCompany(QStringLiteral("Tochter KG"));
    withData->setCity(QStringLiteral("Graz"));
    auto* client = view().insert<Client>();
    // This one client counts as data of the company and is what rules out its deletion below.
    client->setCompanyID(withData->id());
    AdditionalCompany* empty = addAdditionalCompany(QStringLiteral("Leer GmbH"));
    ASSERT_TRUE(view().saveIfChanged().ok());
    AppWindow* window = openWindow();
    // The two companies were put into the store directly, past the application, so its list has to
    // be read again.
    m_company->refresh(view());

    // The settings list shows the companies card once there are several.
    AppWindow* settings = m_app->windows().showSettingsWindow();
    ASSERT_TRUE(activate(settings));
    auto* card = settings->findChild<CompanySettingsCard*>();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->companyRows().size(), 3);
    // The check mark belongs to the active company, here the main one in the first row.
    EXPECT_TRUE(card->companyRows().first()->showsCheckmark());
    EXPECT_FALSE(card->companyRows().at(1)->showsCheckmark());
    EXPECT_TRUE(card->isVisibleTo(settings));
    render(settings, QStringLiteral("settings-companies-card"));
    settings->close();

    // The settings window was in front until now; the main window has to be active again before
    // the menu opens a sheet in it.
    ASSERT_TRUE(activate(window));
    m_app->menus().companies().present(CompanySheet::manage);
    auto* host = window->root().findChild<CompanySheetsHost*>();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return host->management() && host->management()->isVisible(); }));
    CompanyManagementView* management = host->management();
    ASSERT_EQ(management->activeRows().size(), 3);
    EXPECT_EQ(management->activeRows().at(1)->subtitleText(), QStringLiteral("Weitere Firma · Graz"));
    EXPECT_FALSE(management->showsArchivedSection());
    render(host->sheet(), QStringLiteral("company-management-list"));

    // A company with records: no deletion, the hint says why; archive asks with its name first.
    CompanyEntry tochter = management->activeRows().at(1)->entry();
    CompanyDetailManagementView* detail = management->openDetail(tochter);
    ASSERT_NE(detail->switchRow(), nullptr);
    EXPECT_TRUE(detail->archiveRow()->isEnabled());
    EXPECT_FALSE(detail->deleteRow()->isEnabled());
    EXPECT_EQ(detail->shownHint(), LocalizedStrings::text(QStringLiteral("company.manage.hasDataHint")));
    render(host->sheet(), QStringLiteral("company-management-detail"));
    detail->archiveTapped();
    ASSERT_NE(detail->confirmation(), nullptr);
    EXPECT_TRUE(detail->confirmation()->text().contains(QStringLiteral("Tochter KG")));
    clickButton(detail->confirmation(), LocalizedStrings::text(QStringLiteral("company.archive")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return detail->isArchived(); }));
    EXPECT_NE(detail->restoreRow(), nullptr);
    EXPECT_EQ(detail->statusText(), LocalizedStrings::text(QStringLiteral("company.archived")));
    // The list is looked at only after going back; the section for archived companies, absent
    // before, has to have appeared.
    management->goBack();
    EXPECT_TRUE(management->showsArchivedSection());
    ASSERT_EQ(management->archivedRows().size(), 1);
    EXPECT_EQ(management->archivedRows().first()->subtitleText(), LocalizedStrings::text(QStringLiteral("company.archived")));
    EXPECT_FALSE(management->archivedRows().first()->showsCheckmark());
    render(host->sheet(), QStringLiteral("company-management-archived"));

    // The empty company: switch to it, then neither archive nor delete while it is active.
    CompanyEntry leer;
    // Searched by name and not by position, as archiving has moved the rows.
    for (CompanyRowLabel* row : management->activeRows()) {
        if (row->entry().name == QStringLiteral("Leer GmbH"))
            leer = row->entry();
    }
    detail = management->openDetail(leer);
    EXPECT_TRUE(detail->deleteRow()->isEnabled());
    EXPECT_TRUE(detail->shownHint().isEmpty());
    // The same detail view stays open and has to adapt to the switch: the switch row disappears,
    // and archiving and deleting are locked for the active company.
    QTest::mouseClick(detail->switchRow(), Qt::LeftButton);
    EXPECT_EQ(m_company->scope(), CompanyScope::additional(empty->id()));
    EXPECT_EQ(detail->switchRow(), nullptr);
    EXPECT_FALSE(detail->archiveRow()->isEnabled());
    EXPECT_FALSE(detail->deleteRow()->isEnabled());
    EXPECT_EQ(detail->shownHint(), LocalizedStrings::text(QStringLiteral("company.manage.activeHint")));

    // Back to the main company; the empty one is deleted after its confirmation.
    m_company->select(CompanyScope::main(), view());
    ASSERT_TRUE(detail->deleteRow()->isEnabled());
    detail->deleteTapped();
    ASSERT_NE(detail->confirmation(), nullptr);
    clickButton(detail->confirmation(), LocalizedStrings::text(QStringLiteral("company.delete")));
    EXPECT_TRUE(detail->isDeleted());
    EXPECT_EQ(CompanyDirectory::profile(CompanyScope::additional(empty->id()), view()), nullptr);
    // The open view still shows the name, although the profile can no longer be found.
    EXPECT_EQ(detail->titleText(), QStringLiteral("Leer GmbH"));

    // The main company's own screen: the profile row opens its form; there is no delete row.
    management->goBack();
    detail = management->openDetail(management->activeRows().first()->entry());
    // For the main company the row is missing altogether, whereas a further company that cannot be
    // deleted shows it disabled.
    EXPECT_EQ(detail->deleteRow(), nullptr);
    QTest::mouseClick(detail->profileRow(), Qt::LeftButton);
    ASSERT_NE(management->profileView(), nullptr);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return management->profileView()->form().isLoaded(); }));
    EXPECT_EQ(management->profileView()->textField(QStringLiteral("companyName"))->text(), QStringLiteral("Muster GmbH"));
    // Ends the whole sheet from within the profile form, without going back first; nothing was
    // edited, so no question stands in the way.
    QTest::mouseClick(management->doneButton(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !window->root().companySheets().sheet().has_value(); }));
}
