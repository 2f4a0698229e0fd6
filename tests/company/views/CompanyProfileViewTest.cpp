// The company profile form offscreen: typing and saving, the question before saving without a tax
// identifier, the country change, the cards that follow country and legal form, the IBAN hints, the
// logo, and a new company after a switch. It renders the form of a German and a Swiss company.
#include "CompanyTestSupport.h"
#include "LayoutCheck.h"
#include "MenuPicture.h"

#include "company/ActiveCompany.h"
#include "company/CompanyDirectory.h"
#include "company/views/CompanyContextLine.h"
#include "company/views/CompanyProfileView.h"
#include "company/views/PickerMenuFace.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "store/UserDefaults.h"
#include "numbering/DocumentNumbering.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CardContainer.h"
#include "ui/views/ModernOptionCard.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/OptionalFieldSection.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/StoredRecordNotice.h"
#include "ui/views/StyledLabel.h"
#include "ui/views/SymbolButton.h"
#include "ui/views/TypedInputCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gmock/gmock.h>

using namespace CompanyTestSupport;

namespace {

using LocalizedStrings::text;

// Compares the text on the buttons with the translation of the key, so a test names a button by
// its localization key in any language. Returns null when no button matches; the callers click the
// result straight away, so the key must be one the box shows.
QAbstractButton* buttonTitled(QMessageBox* box, const char* key)
{
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text(key))
            return button;
    }
    return nullptr;
}

// Sends real key presses, so the field reports each change as it would for a user. Selecting
// everything first makes the typed text replace the old one. An empty string presses no key and
// leaves the old text standing, selected; emptying a field takes clear() on its line edit.
void type(ModernTextField* field, const QString& typed)
{
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), typed);
}

// Picks the menu entry whose text contains the given text.
void pick(PickerMenuFace* face, const QString& contained)
{
    // The menu is never shown: the face fills this local one and the action is triggered directly,
    // so no menu loop blocks the test.
    QMenu menu;
    face->populate(menu);
    for (QAction* action : menu.actions()) {
        // The entries carry a doubled ampersand, which is folded here so that callers can write
        // "GmbH & Co. KG" as it appears on screen. The first entry containing the text wins, so a
        // short text such as "AG" depends on the order of the menu; the callers check the
        // resulting value afterwards.
        if (QString(action->text()).replace(QStringLiteral("&&"), QStringLiteral("&")).contains(contained)) {
            action->trigger();
            return;
        }
    }
    // Records a failure without ending the test, so the checks after a missing entry still run and
    // may fail as a consequence.
    ADD_FAILURE() << "no entry " << contained.toStdString();
}

// Next to the test program in the build folder.
QString renderPath(const char* name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name));
}

} // namespace

class CompanyProfileViewTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the active company is built on the defaults it
        // provides.
        StoreTest::SetUp();
        active = std::make_unique<ActiveCompany>(defaults());
    }
    void TearDown() override
    {
        // Torn down in the reverse order of use: the window was given the active company and the
        // store's view, so it goes before both, and the store goes last.
        window.reset();
        active.reset();
        StoreTest::TearDown();
    }

    // The form shown in a window of the given width, loaded for the active company.
    CompanyProfileView* show(int width = 1100, CompanyProfileView::Options options = {})
    {
        // The active company is read from the store here, so a test must insert and save its
        // companies before calling show().
        active->refresh(view());
        // A second call within one test replaces the window: the new one is built first, then the
        // old one is deleted. Pointers to the earlier form or its fields are dangling from then
        // on.
        window = std::make_unique<CompanyProfileView>(view(), *active, options);
        window->resize(width, 900);
        window->show();
        // Loading is not taken to be finished when show() returns, so the tests wait for it before
        // they read a field. The fixture keeps ownership of the returned form.
        EXPECT_TRUE(TestSupport::waitUntil([this] { return window->form().isLoaded(); }));
        return window.get();
    }

    // Inserts the company without saving it, so a test can still change or add records before its
    // own ASSERT_SAVED. The tax number matters: with it the form has no missing identifier to ask
    // about, and tests that want the question take it away.
    CompanyProfile* germanCompany()
    {
        CompanyProfile* profile = insertMainProfile(view(), QStringLiteral("Bäckerei Korn GmbH"));
        profile->setLegalFormID(QStringLiteral("gmbh"));
        profile->setOwnerFirstName(QStringLiteral("Jana"));
        profile->setOwnerLastName(QStringLiteral("Korn"));
        profile->setStreet(QStringLiteral("Mühlenweg 4"));
        profile->setPostalCode(QStringLiteral("34117"));
        profile->setCity(QStringLiteral("Kassel"));
        profile->setCountry(QStringLiteral("DE"));
        profile->setEmail(QStringLiteral("info@baeckerei-korn.de"));
        profile->setTaxNumber(QStringLiteral("026/123/45678"));
        profile->setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
        profile->setBic(QStringLiteral("COBADEFFXXX"));
        profile->setBankName(QStringLiteral("Commerzbank"));
        profile->setRegisterCourt(QStringLiteral("Amtsgericht Kassel"));
        profile->setRegisterNumber(QStringLiteral("HRB 4711"));
        return profile;
    }

    // Declared before the window, so that even plain member destruction, which runs backwards,
    // removes the window first.
    std::unique_ptr<ActiveCompany> active;
    std::unique_ptr<CompanyProfileView> window;
};

TEST_F(CompanyProfileViewTest, RendersAGermanCompany)
{
    germanCompany();
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();
    EXPECT_EQ(form->textField(QStringLiteral("companyName"))->text(), QStringLiteral("Bäckerei Korn GmbH"));
    EXPECT_EQ(form->legalFormPicker()->text(), QStringLiteral("GmbH"));
    EXPECT_EQ(form->countryPicker()->text(), CompanyCountry(CompanyCountry::germany).displayName());
    EXPECT_TRUE(form->card(QStringLiteral("registration"))->isVisible());
    EXPECT_EQ(form->card(QStringLiteral("registration"))->title()->text(), text("Handelsregister"));
    // The card can be looked up while it is hidden, so the test checks its visibility and not its
    // existence. It appears for a "GmbH & Co. KG", which the test of the management block covers.
    EXPECT_FALSE(form->card(QStringLiteral("Komplementärin"))->isVisible());
    EXPECT_EQ(form->availableRatesLine(), text("Verfügbare Sätze") + QStringLiteral(": 19 %, 7 %"));
    // The tax number set by the helper is enough to keep the warning empty.
    EXPECT_TRUE(form->taxIdentifierWarning().isEmpty());
    // One company: no context line.
    EXPECT_FALSE(form->contextLine()->isVisible());
    // A GmbH offers further managing directors and a supervisory board as chips.
    EXPECT_TRUE(form->findChild<AddFieldChip*>(QStringLiteral("furtherManagersChip"))->isVisible());
    EXPECT_TRUE(form->findChild<AddFieldChip*>(QStringLiteral("supervisoryBoardChip"))->isVisible());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("paymentQRCodeEnabled"))->isVisible());
    // The check returns its findings as a list, and the matcher prints them when it is not empty,
    // so a failure says what is wrong with the layout.
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(form, QCoreApplication::applicationDirPath(), QStringLiteral("company-profile-de-window.png")),
        testing::IsEmpty());
    EXPECT_TRUE(form->widget()->grab().save(renderPath("company-profile-de.png")));
}

TEST_F(CompanyProfileViewTest, ThePickerMenuTicksTheCurrentChoiceOnly)
{
    germanCompany();
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();
    PickerMenuFace* picker = form->legalFormPicker();
    QStringList faults;
    // Stays false unless the callback below finds the menu open, sees it become visible and saves
    // its picture. Without it, a menu that never opened would leave the list of faults empty and
    // the test would pass.
    bool pictured = false;
    // The menu runs its own loop: it is looked at from within, then closed.
    QTimer::singleShot(0, form, [&] {
        QMenu* menu = picker->openedMenu();
        if (!menu)
            return;
        if (TestSupport::waitUntil([menu] { return menu->isVisible(); })) {
            MenuPicture::placeAt(menu, picker->mapToGlobal(QPoint(0, picker->height())));
            faults = MenuPicture::markFaults(menu);
            if (menu->width() < picker->width())
                faults << QStringLiteral("the menu is narrower than its field");
            // A doubled ampersand shows as one; a single one would underline the next letter instead.
            const QList<QAction*> entries = menu->actions();
            // Here the raw action text is compared, with its doubled ampersand, unlike in pick(),
            // which folds it. An entry with a single ampersand would fail this check.
            if (std::none_of(entries.cbegin(), entries.cend(),
                    [](const QAction* entry) { return entry->text() == QStringLiteral("GmbH && Co. KG"); }))
                faults << QStringLiteral("no entry that shows \"GmbH & Co. KG\"");
            pictured = MenuPicture::of(form, { menu }).save(renderPath("company-profile-legal-form-menu.png"));
        }
        // Closed even when the menu never became visible, because openMenu() below would otherwise
        // keep waiting.
        menu->close();
    });
    picker->openMenu();
    EXPECT_TRUE(pictured);
    EXPECT_THAT(faults, testing::IsEmpty());
}

TEST_F(CompanyProfileViewTest, RendersASwissCompanyWithItsOwnBankBlock)
{
    CompanyProfile* profile = insertMainProfile(view(), QStringLiteral("Uhrenatelier Berner AG"));
    profile->setCountry(QStringLiteral("CH"));
    profile->setTaxRegionRaw(QStringLiteral("CH"));
    profile->setLegalFormID(QStringLiteral("ag"));
    profile->setStreet(QStringLiteral("Marktgasse 12"));
    profile->setPostalCode(QStringLiteral("3011"));
    profile->setCity(QStringLiteral("Bern"));
    // The five digits after the check digits, 31999, lie in the range 30000 to 31999 that is
    // reserved for QR-IBANs. So the main account field holds a QR-IBAN, and that is the single
    // hint expected below.
    profile->setIban(QStringLiteral("CH44 3199 9123 0008 8901 2"));
    profile->setVatID(QStringLiteral("CHE-123.456.789 MWST"));
    // A second company is needed for the context line to show; the German test has one company and
    // expects it hidden.
    insertCompany(view(), QStringLiteral("Berner Service GmbH"));
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();
    // The registration card stays hidden although an AG is chosen: it depends on the country as
    // well as on the legal form.
    EXPECT_FALSE(form->card(QStringLiteral("registration"))->isVisible());
    EXPECT_EQ(form->swissHints(), QStringList { text("swissQR.hint.ibanIsQRIBAN") });
    // No hint under the main IBAN of a Swiss company, no creditor identifier, no QR switch.
    EXPECT_TRUE(form->ibanHint().isEmpty());
    EXPECT_FALSE(form->textField(QStringLiteral("glaeubigerID"))->isVisible());
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("paymentQRCodeEnabled"))->isVisible());
    EXPECT_TRUE(form->textField(QStringLiteral("qrIban"))->isVisible());
    EXPECT_TRUE(form->contextLine()->isVisible());
    EXPECT_TRUE(form->contextLine()->text().contains(QStringLiteral("Uhrenatelier Berner AG")));
    EXPECT_EQ(form->textField(QStringLiteral("vatID"))->captionText(), QStringLiteral("MWST-Nr."));
    // The examples in the empty fields are Swiss ones.
    EXPECT_EQ(form->textField(QStringLiteral("email"))->lineEdit()->placeholderText(), QStringLiteral("info@musterfirma.ch"));
    EXPECT_TRUE(form->textField(QStringLiteral("phone"))->lineEdit()->placeholderText().startsWith(QStringLiteral("+41 ")));
    EXPECT_EQ(form->textField(QStringLiteral("bic"))->lineEdit()->placeholderText(), QStringLiteral("UBSWCHZH80A"));
    EXPECT_EQ(form->textField(QStringLiteral("bankName"))->lineEdit()->placeholderText(), QStringLiteral("UBS"));
    EXPECT_EQ(form->textField(QStringLiteral("city"))->lineEdit()->placeholderText(), QStringLiteral("Zürich"));
    EXPECT_EQ(form->textField(QStringLiteral("postalCode"))->lineEdit()->placeholderText(), QStringLiteral("8001"));
    EXPECT_EQ(form->textField(QStringLiteral("street"))->lineEdit()->placeholderText(), QStringLiteral("z. B. Bahnhofstrasse 1"));
    // Its rates are written with the German decimal comma.
    EXPECT_EQ(form->availableRatesLine(), text("Verfügbare Sätze") + QStringLiteral(": 8.1 %, 3.8 %, 2.6 %"));
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(form, QCoreApplication::applicationDirPath(), QStringLiteral("company-profile-ch-window.png")),
        testing::IsEmpty());
    EXPECT_TRUE(form->widget()->grab().save(renderPath("company-profile-ch.png")));
}

TEST_F(CompanyProfileViewTest, TypingMakesTheFormDirtyAndSavingStoresIt)
{
    CompanyProfile* profile = germanCompany();
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();
    // Collects every report of the signal in order. Typing "Fulda" takes five key presses, yet
    // only one true may arrive, followed by one false from saving, so the signal has to fire on a
    // change of state and not on every edit.
    QList<bool> reported;
    QObject::connect(form, &CompanyProfileView::hasUnsavedChangesChanged, [&](bool dirty) { reported.append(dirty); });
    type(form->textField(QStringLiteral("city")), QStringLiteral("Fulda"));
    EXPECT_TRUE(form->form().hasUnsavedChanges());
    form->saveButton()->click();
    EXPECT_EQ(profile->city(), QStringLiteral("Fulda"));
    EXPECT_FALSE(form->form().hasUnsavedChanges());
    EXPECT_EQ(reported, (QList<bool> { true, false }));
    EXPECT_TRUE(form->savedIndicator()->isVisible());
    // The sign of success is temporary: it must be gone again within four seconds.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !form->savedIndicator()->isVisible(); }, 4000));
}

TEST_F(CompanyProfileViewTest, IdentifiersOtherFormsRefuseAreNotSavedAndUnusualOnesAreAskedAboutOnce)
{
    CompanyProfile* profile = insertMainProfile(view(), QStringLiteral("Atelier Brunner GmbH"));
    profile->setCountry(QStringLiteral("CH"));
    profile->setTaxRegionRaw(QStringLiteral("CH"));
    profile->setStreet(QStringLiteral("Rheingasse 7"));
    profile->setPostalCode(QStringLiteral("4051"));
    profile->setCity(QStringLiteral("Basel"));
    // The digits after the check digits are 00762, outside the QR range 30000 to 31999, so this is
    // a regular account. The same number is typed into the QR-IBAN field below to provoke the
    // refusal.
    profile->setIban(QStringLiteral("CH93 0076 2011 6238 5295 7"));
    profile->setVatID(QStringLiteral("CHE-116.281.710 MWST"));
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();

    // A regular account in the QR-IBAN field: said beneath the field, once, then refused, nothing
    // stored, no "Gesichert".
    type(form->textField(QStringLiteral("qrIban")), QStringLiteral("CH93 0076 2011 6238 5295 7"));
    EXPECT_EQ(form->textField(QStringLiteral("qrIban"))->hintText(), text("swissQR.hint.qrIbanIsRegular"));
    // The fault is shown in one place only: beneath the field it belongs to, and not a second time
    // among the general Swiss hints.
    EXPECT_FALSE(form->swissHints().contains(text("swissQR.hint.qrIbanIsRegular")));
    EXPECT_TRUE(form->widget()->grab().save(renderPath("company-profile-ch-regular-qriban.png")));
    // Only the last digit differs from the valid QR-IBAN ending in 2, so the check digits 44 no
    // longer fit. The hint must change from "regular" to "invalid", which shows that the two
    // faults are told apart.
    type(form->textField(QStringLiteral("qrIban")), QStringLiteral("CH44 3199 9123 0008 8901 3"));
    EXPECT_EQ(form->textField(QStringLiteral("qrIban"))->hintText(), text("swissQR.hint.qrIbanInvalid"));
    type(form->textField(QStringLiteral("qrIban")), QStringLiteral("CH93 0076 2011 6238 5295 7"));
    // The alert does not block: saveTapped() returns while it is open, so the test can inspect it
    // and click its buttons afterwards.
    form->saveTapped();
    ASSERT_NE(form->identifierAlert(), nullptr);
    EXPECT_EQ(form->identifierAlert()->text(), text("identifier.refused.title"));
    // The message must name the field as well as the reason, since the box can be read while the
    // field itself is out of view.
    EXPECT_TRUE(form->identifierAlert()->informativeText().contains(
        QStringLiteral("QR-IBAN: ") + text("swissQR.hint.qrIbanIsRegular")))
        << qPrintable(form->identifierAlert()->informativeText());
    // A refusal stores nothing, and the form stays dirty so that the typed text is still there to
    // be corrected.
    EXPECT_EQ(profile->qrIban(), std::nullopt);
    EXPECT_FALSE(form->savedIndicator()->isVisible());
    EXPECT_TRUE(form->form().hasUnsavedChanges());
    form->identifierAlert()->buttons().first()->click();
    // The alert goes away only after the click has been processed. The test waits until the form
    // no longer holds it, so that the next check for an alert cannot find this old one.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return form->identifierAlert() == nullptr; }));

    // A real QR-IBAN passes; a UID one digit off is asked about once, and kept when the user says so.
    type(form->textField(QStringLiteral("qrIban")), QStringLiteral("CH44 3199 9123 0008 8901 2"));
    EXPECT_EQ(form->textField(QStringLiteral("qrIban"))->hintText(), QString());
    // The last digit of a UID is a check digit. For 116.281.71 the weights 5, 4, 3, 2, 7, 6, 5, 4
    // give a sum of 132, a multiple of 11, so the check digit is 0 and the ending 711 does not
    // fit. Unlike the QR-IBAN fault, this one may be saved after a question.
    type(form->textField(QStringLiteral("vatID")), QStringLiteral("CHE-116.281.711 MWST"));
    form->saveTapped();
    ASSERT_NE(form->identifierAlert(), nullptr);
    EXPECT_EQ(form->identifierAlert()->text(), text("identifier.confirm.title"));
    EXPECT_TRUE(form->identifierAlert()->informativeText().contains(text("identifier.vatID.invalid")));
    buttonTitled(form->identifierAlert(), "Abbrechen")->click();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return form->identifierAlert() == nullptr; }));
    // Cancelling leaves the stored number as it was, while the field keeps the typed one.
    EXPECT_EQ(profile->vatID(), QStringLiteral("CHE-116.281.710 MWST"));

    // Cancelling is not remembered as consent: the same unusual number is asked about again at the
    // next save.
    form->saveTapped();
    ASSERT_NE(form->identifierAlert(), nullptr);
    buttonTitled(form->identifierAlert(), "Trotzdem sichern")->click();
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] { return !form->form().hasUnsavedChanges() && form->identifierAlert() == nullptr; }));
    EXPECT_EQ(profile->vatID(), QStringLiteral("CHE-116.281.711 MWST"));
    // The valid QR-IBAN typed earlier is stored by the same save; until now the open question had
    // held back the whole form.
    EXPECT_EQ(profile->qrIban(), QStringLiteral("CH44 3199 9123 0008 8901 2"));
    // The field still names its fault, so the form does not say "Gesichert" above it.
    EXPECT_FALSE(form->savedIndicator()->isVisible());
    EXPECT_TRUE(form->widget()->grab().save(renderPath("company-profile-ch-unusual-vatid.png")));

    // Kept once, not asked again.
    type(form->textField(QStringLiteral("city")), QStringLiteral("Riehen"));
    form->saveTapped();
    EXPECT_EQ(form->identifierAlert(), nullptr);
    EXPECT_EQ(profile->city(), QStringLiteral("Riehen"));
}

TEST_F(CompanyProfileViewTest, MissingTaxIdentifierAsksBeforeSaving)
{
    CompanyProfile* profile = germanCompany();
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();
    type(form->textField(QStringLiteral("taxNumber")), QString());
    // Typing an empty string only selects the old text, so the field is emptied here; otherwise
    // the tax number would still be present and no question would come.
    form->textField(QStringLiteral("taxNumber"))->lineEdit()->clear();
    EXPECT_TRUE(form->taxIdentifierWarning().contains(QStringLiteral("USt-IdNr.")));
    // Puts the caret somewhere else first, so that finding it in the tax number later proves that
    // the button moved it.
    form->textField(QStringLiteral("city"))->lineEdit()->setFocus();
    form->saveTapped();
    ASSERT_NE(form->taxWarningAlert(), nullptr);
    EXPECT_EQ(form->taxWarningAlert()->text(), text("Steuerliche Kennung fehlt"));
    // Asked from the bottom of the form, the way back leads to the field, in view, with the caret in it.
    form->verticalScrollBar()->setValue(form->verticalScrollBar()->maximum());
    // A line edit reports focus only in the active window, so the window is activated before the
    // button is expected to move the caret.
    form->activateWindow();
    buttonTitled(form->taxWarningAlert(), "onboarding.taxID.fillIn")->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return form->taxWarningAlert() == nullptr; }));
    // The store still has the old tax number while the form holds the empty field: choosing to
    // fill it in saves nothing and discards nothing.
    EXPECT_EQ(profile->taxNumber(), QStringLiteral("026/123/45678"));
    EXPECT_TRUE(form->form().hasUnsavedChanges());
    QLineEdit* taxNumber = form->textField(QStringLiteral("taxNumber"))->lineEdit();
    // The edit's top left corner is translated into the viewport, and its whole rectangle has to
    // lie inside. A field that is only partly scrolled into view does not count.
    const auto inView = [&] {
        return form->viewport()->rect().contains(QRect(taxNumber->mapTo(form->viewport(), QPoint(0, 0)), taxNumber->size()));
    };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return taxNumber->hasFocus(); })) << "the caret stays where the save was asked";
    EXPECT_TRUE(TestSupport::waitUntil(inView)) << "the field is out of view";

    form->saveTapped();
    buttonTitled(form->taxWarningAlert(), "Trotzdem sichern")->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !form->form().hasUnsavedChanges(); }));
    // An emptied field is stored as no value at all, not as an empty string.
    EXPECT_EQ(profile->taxNumber(), std::nullopt);
}

// Opened from a document that the missing tax identifier stops, the profile starts with the caret in
// the tax number; opened so with an identifier there, it starts as usual.
TEST_F(CompanyProfileViewTest, OpenedToCompleteTheProfileItStartsAtTheMissingTaxIdentifier)
{
    CompanyProfile* profile = germanCompany();
    // Both rounds use the same profile and the same option; only the tax number differs. Each
    // show() replaces the window of the round before.
    for (const bool missing : { true, false }) {
        SCOPED_TRACE(missing ? "missing" : "present");
        profile->setTaxNumber(missing ? std::nullopt : std::optional<QString>(QStringLiteral("026/123/45678")));
        ASSERT_SAVED(view());
        CompanyProfileView::Options options {};
        options.startsAtMissingTaxIdentifier = true;
        CompanyProfileView* form = show(1100, options);
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        QLineEdit* taxNumber = form->textField(QStringLiteral("taxNumber"))->lineEdit();
        if (missing)
            EXPECT_TRUE(TestSupport::waitUntil([&] { return taxNumber->hasFocus(); }));
        else {
            // That something does not happen cannot be waited for, so the queued events are
            // delivered first; a late move of the caret would have arrived by then.
            TestSupport::deliverQueued();
            EXPECT_FALSE(taxNumber->hasFocus());
        }
    }
}

TEST_F(CompanyProfileViewTest, CountryChangeWithIssuedDocumentsAsksFirst)
{
    CompanyProfile* profile = germanCompany();
    // A legal form that exists in Germany but not in Austria, chosen so that the country change
    // has to replace it.
    profile->setLegalFormID(QStringLiteral("ug"));
    // The invoice is given no company. It counts for the main company and not for an additional
    // one, as the two checks below show, and its status "sent" is what makes it an issued
    // document.
    auto* invoice = view().insert<Invoice>();
    invoice->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    EXPECT_FALSE(DocumentNumbering::hasNoIssuedDocuments(CompanyScope::main(), view()));
    EXPECT_TRUE(DocumentNumbering::hasNoIssuedDocuments(CompanyScope::additional(QUuid::createUuid()), view()));
    CompanyProfileView* form = show();

    pick(form->countryPicker(), CompanyCountry(CompanyCountry::austria).displayName());
    ASSERT_NE(form->countryChangeAlert(), nullptr);
    EXPECT_EQ(form->countryChangeAlert()->informativeText(),
        form->form().countryChangeMessage(CompanyCountry::austria, profile));
    buttonTitled(form->countryChangeAlert(), "Abbrechen")->click();
    EXPECT_TRUE(TestSupport::waitUntil([&] { return form->countryChangeAlert() == nullptr; }));
    // The chosen country is only pending while the question is open. Cancelling must clear the
    // pending choice and leave the form's values alone, or a later save could carry the new
    // country.
    EXPECT_EQ(form->form().values().country, QStringLiteral("DE"));
    EXPECT_EQ(form->form().pendingCountry(), std::nullopt);

    pick(form->countryPicker(), CompanyCountry(CompanyCountry::austria).displayName());
    buttonTitled(form->countryChangeAlert(), "company.countryChange.confirm")->click();
    // Waits for the form's value instead of the closing of the alert, because the checks below
    // read what the country change has altered.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return form->form().values().country == QStringLiteral("AT"); }));
    // Austria has no "ug": the form falls back to the sole proprietorship; the register follows.
    EXPECT_EQ(form->form().values().legalFormID, QStringLiteral("einzelunternehmen"));
    EXPECT_EQ(form->card(QStringLiteral("registration"))->title()->text(), text("Firmenbuch"));
    // The register number survives the change of country, but the field for the court no longer
    // exists: textField() returns null for it instead of a hidden field.
    EXPECT_EQ(form->textField(QStringLiteral("registerNumber"))->text(), QStringLiteral("HRB 4711"));
    EXPECT_EQ(form->textField(QStringLiteral("registerCourt")), nullptr);
    EXPECT_EQ(form->countryPicker()->text(), CompanyCountry(CompanyCountry::austria).displayName());
    EXPECT_EQ(form->findChildren<ModernOptionCard*>().size(), 3);
}

TEST_F(CompanyProfileViewTest, ManagementBlockFollowsTheLegalForm)
{
    germanCompany();
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();
    auto* board = form->findChild<OptionalFieldSection*>(QStringLiteral("supervisoryBoardSection"));
    form->findChild<AddFieldChip*>(QStringLiteral("supervisoryBoardChip"))->click();
    EXPECT_TRUE(board->isVisible());
    type(form->textField(QStringLiteral("supervisoryBoardChair")), QStringLiteral("Eva Stein"));
    // Removing the section does more than hide it: the name typed into it is dropped from the
    // form's values too, so it cannot be saved unseen.
    board->removeButton()->click();
    EXPECT_FALSE(board->isVisible());
    EXPECT_TRUE(form->form().values().supervisoryBoardChair.isEmpty());

    pick(form->legalFormPicker(), QStringLiteral("AG"));
    EXPECT_EQ(form->form().values().legalFormID, QStringLiteral("ag"));
    // For an AG the chair of the supervisory board has a field of its own that is visible at once,
    // under a different name from the one behind the chip, and the chip disappears.
    EXPECT_TRUE(form->textField(QStringLiteral("supervisoryBoardChairPlain"))->isVisible());
    EXPECT_FALSE(form->findChild<AddFieldChip*>(QStringLiteral("supervisoryBoardChip"))->isVisible());
    form->findChild<AddFieldChip*>(QStringLiteral("furtherManagersChip"))->click();
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("ownerChairsBoard"))->isVisible());
    EXPECT_FALSE(form->findChild<AddFieldChip*>(QStringLiteral("furtherManagersChip"))->isVisible());

    pick(form->legalFormPicker(), text("Sonstige"));
    EXPECT_TRUE(form->textField(QStringLiteral("legalFormCustom"))->isVisible());
    type(form->textField(QStringLiteral("legalFormCustom")), QStringLiteral("Partnerschaft"));
    // The caption of the first name is followed by the role of the person, and that role depends
    // on the legal form; for a form entered by hand it is the general term.
    EXPECT_EQ(form->textField(QStringLiteral("ownerFirstName"))->captionText(),
        text("Vorname") + QLatin1Char(' ') + text("Vertretungsberechtigte Person"));
    pick(form->legalFormPicker(), QStringLiteral("GmbH & Co. KG"));
    EXPECT_TRUE(form->card(QStringLiteral("Komplementärin"))->isVisible());
}

TEST_F(CompanyProfileViewTest, IBANHintWaitsForTheEndOfTyping)
{
    germanCompany();
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();
    // Sets the editing state directly instead of through the focus. The typed part has 12 of the
    // 22 characters of a German IBAN, so it is wrong as it stands, yet no hint may show until
    // editing ends.
    form->setIBANEditing(true);
    type(form->textField(QStringLiteral("iban")), QStringLiteral("DE89 3704 0044"));
    EXPECT_TRUE(form->ibanHint().isEmpty());
    form->setIBANEditing(false);
    EXPECT_FALSE(form->ibanHint().isEmpty());

    form->findChild<AddFieldChip*>(QStringLiteral("secondAccountChip"))->click();
    type(form->textField(QStringLiteral("secondIBAN")), QStringLiteral("XX"));
    EXPECT_FALSE(form->secondIBANHint().isEmpty());
    form->findChild<OptionalFieldSection*>(QStringLiteral("secondAccountSection"))->removeButton()->click();
    EXPECT_TRUE(form->form().values().secondIBAN.isEmpty());
    // Opening the section again must give an empty field, which proves that removing it cleared
    // the box as well as the value behind it.
    form->findChild<AddFieldChip*>(QStringLiteral("secondAccountChip"))->click();
    EXPECT_TRUE(form->textField(QStringLiteral("secondIBAN"))->text().isEmpty());
}

TEST_F(CompanyProfileViewTest, OwnRatesAreAddedAndRemovedInTheCard)
{
    germanCompany();
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();
    form->findChild<QAbstractButton*>(QStringLiteral("region-custom"))->click();
    auto* add = form->findChild<SymbolButton*>(QStringLiteral("addCustomRate"));
    EXPECT_FALSE(add->isEnabled());
    auto* rate = form->findChild<ModernTextField*>(QStringLiteral("newCustomRate"));
    // A text that is no rate is said beneath the box and refused with the same words; nothing is added.
    for (const auto& [typed, why] : { std::pair { "12,5,3", "Bitte einen Prozentsatz wie 7,5 eingeben" },
             std::pair { "-5", "Der Prozentsatz darf nicht negativ sein" } }) {
        SCOPED_TRACE(typed);
        type(rate, QString::fromLatin1(typed));
        EXPECT_EQ(TypedInputCheck::markedMessage(rate->lineEdit()), QString::fromUtf8(why));
        add->click();
        QMessageBox* refusal = form->window()->findChild<QMessageBox*>();
        ASSERT_NE(refusal, nullptr);
        EXPECT_EQ(refusal->informativeText(), QString::fromUtf8(why));
        // Deleted at once, so that the search for a message box in the next round finds the new
        // one and not this.
        delete refusal;
        // A refused text stays in the box for correction, and the rows still show only the
        // tax-free rate.
        EXPECT_EQ(rate->text(), QString::fromLatin1(typed));
        EXPECT_EQ(form->customRateRows(), QStringList { QStringLiteral("0 % (steuerfrei)") });
    }
    type(rate, QStringLiteral("10,5"));
    EXPECT_TRUE(add->isEnabled());
    add->click();
    // The new rate stands above the tax-free row, and accepting it empties the box for the next
    // entry.
    EXPECT_EQ(form->customRateRows(), (QStringList { QStringLiteral("10,5 %"), QStringLiteral("0 % (steuerfrei)") }));
    EXPECT_TRUE(form->findChild<ModernTextField*>(QStringLiteral("newCustomRate"))->text().isEmpty());
    // Only the rows above zero can be deleted.
    TestSupport::deliverQueued();
    QList<SymbolButton*> removers = form->findChildren<SymbolButton*>(QStringLiteral("removeRate"));
    // Keeps only the buttons that are really shown. Two rows are listed, 10,5 % and the tax-free
    // one, but a single button may remain, the one for 10,5 %.
    removers.removeIf([](SymbolButton* button) { return button->isHidden() || !button->isVisible(); });
    ASSERT_EQ(removers.size(), 1);
    removers.first()->click();
    EXPECT_EQ(form->customRateRows(), QStringList { QStringLiteral("0 % (steuerfrei)") });
}

TEST_F(CompanyProfileViewTest, LogoImportKeepsThePreviousLogoWhenAFileIsRefused)
{
    germanCompany();
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();
    EXPECT_EQ(form->logoButtonTitle(), text("Logo auswählen"));
    QTemporaryDir dir;
    const QString svgPath = dir.filePath(QStringLiteral("logo.svg"));
    QFile svg(svgPath);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"100\"><circle cx=\"50\" cy=\"50\" "
              "r=\"40\" fill=\"#c83\"/></svg>");
    // Closing the file writes its buffered content to disk, so the import reads the complete
    // picture.
    svg.close();
    form->importLogo(svgPath);
    ASSERT_TRUE(form->form().values().logoData.has_value());
    // The form holds the logo as PNG data although an SVG was imported, so the values contain a
    // converted picture and not the bytes of the file.
    EXPECT_TRUE(form->form().values().logoData->startsWith("\x89PNG"));
    EXPECT_TRUE(form->showsLogoPreview());
    EXPECT_EQ(form->logoButtonTitle(), text("Logo ändern"));
    // A copy of the accepted logo, taken before the next import, to compare with what the form
    // holds after the refusal.
    const QByteArray kept = *form->form().values().logoData;

    const QString brokenPath = dir.filePath(QStringLiteral("kaputt.jpg"));
    QFile broken(brokenPath);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The name and the first bytes look like a JPEG, but no picture follows, so the import can
    // only refuse it by trying to decode it.
    broken.write("\xFF\xD8\xFF\xE0 this is no picture");
    broken.close();
    form->importLogo(brokenPath);
    ASSERT_NE(form->logoFailureAlert(), nullptr);
    EXPECT_FALSE(form->logoFailureAlert()->text().isEmpty());
    EXPECT_EQ(form->form().values().logoData, kept);
    form->logoFailureAlert()->close();

    form->removeLogo();
    EXPECT_FALSE(form->showsLogoPreview());
    EXPECT_EQ(form->logoButtonTitle(), text("Logo auswählen"));
}

TEST_F(CompanyProfileViewTest, StoredLogoThatDoesNotDecodeShowsThePlaceholder)
{
    CompanyProfile* profile = germanCompany();
    profile->setLogoData(QByteArray("not a picture"));
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();
    EXPECT_FALSE(form->showsLogoPreview());
    // The button and the offer to remove go by whether data is stored, the preview by whether it
    // decodes. So a logo that cannot be shown can still be replaced or removed.
    EXPECT_EQ(form->logoButtonTitle(), text("Logo ändern"));
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("removeLogo"))->isVisible());
}

TEST_F(CompanyProfileViewTest, SwitchingTheActiveCompanyLoadsTheOtherCompany)
{
    CompanyProfile* main = germanCompany();
    AdditionalCompany* second = insertCompany(view(), QStringLiteral("Mehl GmbH"));
    second->setCity(QStringLiteral("Fulda"));
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();
    // Left unsaved on purpose: the switch below must drop it without writing it to either company.
    type(form->textField(QStringLiteral("street")), QStringLiteral("Ungespeichert 9"));
    active->select(CompanyScope::additional(second->id()), view());
    EXPECT_EQ(form->textField(QStringLiteral("companyName"))->text(), QStringLiteral("Mehl GmbH"));
    EXPECT_EQ(form->textField(QStringLiteral("street"))->text(), QString());
    EXPECT_FALSE(form->form().hasUnsavedChanges());
    type(form->textField(QStringLiteral("postalCode")), QStringLiteral("36037"));
    // Saves directly instead of through saveTapped(), which may put a question first. The point
    // here is only which company receives the values.
    form->saveProfile();
    EXPECT_EQ(second->postalCode(), QStringLiteral("36037"));
    // The main company keeps both its street and its postal code, so neither the input from before
    // the switch nor the one after it has reached it.
    EXPECT_EQ(main->street(), QStringLiteral("Mühlenweg 4"));
    EXPECT_EQ(main->postalCode(), QStringLiteral("34117"));
}

TEST_F(CompanyProfileViewTest, NarrowWindowStacksThePairedFields)
{
    germanCompany();
    ASSERT_SAVED(view());
    CompanyProfileView* form = show(1100);
    TestSupport::deliverQueued();
    // Measures the field's top edge in the coordinates of the form's content, so scrolling does
    // not matter. Equal values mean that two fields share a row, a greater value means that the
    // field sits further down.
    const auto top = [form](const char* name) {
        QWidget* field = form->textField(QString::fromLatin1(name));
        return field->mapTo(form->widget(), QPoint()).y();
    };
    EXPECT_EQ(top("ownerLastName"), top("ownerFirstName"));
    // Beside another card the column is too narrow for phone and website side by side.
    EXPECT_GT(top("website"), top("phone"));
    EXPECT_LE(form->textField(QStringLiteral("postalCode"))->width(), 140);

    // One column of cards across the window: the pair sits side by side again.
    form->resize(820, 900);
    // The result of the wait is not used: the comparison after it fails with the two actual
    // positions, which says more than a timeout.
    TestSupport::waitUntil([&] { return top("website") == top("phone"); });
    EXPECT_EQ(top("website"), top("phone"));

    form->resize(650, 900);
    // Waits for both conditions together, since the rows may settle one after another. At this
    // width the last name wraps below while the academic title still shares the row of the first
    // name.
    TestSupport::waitUntil([&] {
        return top("ownerLastName") > top("ownerFirstName") && top("ownerAcademicTitle") == top("ownerFirstName");
    });
    EXPECT_GT(top("ownerLastName"), top("ownerFirstName"));
    EXPECT_EQ(top("ownerAcademicTitle"), top("ownerFirstName"));
    EXPECT_GT(top("website"), top("phone"));
    EXPECT_GT(top("bankName"), top("bic"));
}

// Another window saves the profile while this form holds typed input: the form's banner asks which
// version counts and does what the answer says; a save of what the form does not show, or one while
// nothing is typed, asks nothing. There is no second profile to save the input into.
TEST_F(CompanyProfileViewTest, AProfileChangedInAnotherWindowAsksWhichVersionCountsWhileInputIsTyped)
{
    CompanyProfile* profile = germanCompany();
    ASSERT_SAVED(view());
    CompanyProfileView* form = show();
    StoredRecordNotice* notice = StoredRecordNotice::attach(form);
    ASSERT_NE(notice, nullptr);
    // Plays the other window: the record is changed and saved in the store without going through
    // the form.
    const auto saveElsewhere = [&](const QString& city) {
        profile->setCity(city);
        ASSERT_SAVED(view());
    };

    saveElsewhere(QStringLiteral("Marburg"));
    TestSupport::deliverQueued();
    EXPECT_FALSE(notice->isVisible()) << "nothing typed: nothing to ask";
    // With nothing typed the form simply takes over the new value, without a question.
    EXPECT_EQ(form->textField(QStringLiteral("city"))->lineEdit()->text(), QStringLiteral("Marburg"));

    type(form->textField(QStringLiteral("street")), QStringLiteral("Brunnengasse 1"));
    ASSERT_TRUE(form->form().hasUnsavedChanges());
    // A field of the same record that the form does not show. Saving it must not raise the banner
    // even though there is typed input.
    profile->setInvoiceNumberPrefix(QStringLiteral("RE-K"));
    ASSERT_SAVED(view());
    TestSupport::deliverQueued();
    EXPECT_FALSE(notice->isVisible()) << "the numbering's settings are not the form's";

    // Now both conditions hold: there is typed input, and a value that the form shows has changed
    // in the store.
    saveElsewhere(QStringLiteral("Fulda"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return notice->isVisible(); }));
    EXPECT_EQ(notice->messageLabel()->text(), LocalizedStrings::text(QStringLiteral("storedRecord.changed.company")));
    EXPECT_FALSE(notice->saveAsNewButton()->isVisible()) << "one profile per company: nothing to save anew";
    EXPECT_TRUE(notice->keepInputButton()->isVisible());
    // The typed street is still in the field: the banner only asks, and nothing is replaced before
    // an answer.
    EXPECT_EQ(form->textField(QStringLiteral("street"))->lineEdit()->text(), QStringLiteral("Brunnengasse 1"));
    notice->discardButton()->click();
    EXPECT_FALSE(form->form().hasUnsavedChanges());
    EXPECT_TRUE(form->isVisible()) << "the form stays and shows the changed version";
    // Discarding loads the stored record as a whole: the city saved elsewhere appears and the
    // typed street returns to the stored one.
    EXPECT_EQ(form->textField(QStringLiteral("city"))->lineEdit()->text(), QStringLiteral("Fulda"));
    EXPECT_EQ(form->textField(QStringLiteral("street"))->lineEdit()->text(), QStringLiteral("Mühlenweg 4"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !notice->isVisible(); }));

    type(form->textField(QStringLiteral("street")), QStringLiteral("Brunnengasse 1"));
    saveElsewhere(QStringLiteral("Hanau"));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return notice->isVisible(); }));
    notice->keepInputButton()->click();
    EXPECT_EQ(profile->street(), QStringLiteral("Brunnengasse 1"));
    // Keeping the input saves all the values of the form, not just the typed street. The form had
    // loaded "Fulda" before the other save, so "Hanau" is overwritten.
    EXPECT_EQ(profile->city(), QStringLiteral("Fulda")) << "the input as it was typed, over the change";
    EXPECT_FALSE(form->form().hasUnsavedChanges());
    // The form's own save must not count as a foreign change, or the banner would come back at
    // once.
    EXPECT_EQ(form->storedProfileWatch().state(), StoredRecordWatch::State::unchanged);
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !notice->isVisible(); }));
}

// The banner of a profile changed elsewhere stands over the form's view: at the small, standard and
// tall window and at the largest text size it shows whole, and no field moves when it comes.
TEST_F(CompanyProfileViewTest, TheBannerOfAProfileChangedElsewhereMovesNoFieldAtAnySizeOrTextSize)
{
    CompanyProfile* profile = germanCompany();
    ASSERT_SAVED(view());
    struct Shown
    {
        QSize size;
        double textScale;
        const char* name;
    };
    const Shown cases[] = {
        { LayoutCheck::minimumWindow, AppTextSize(AppTextSize::Standard).scale(), "min" },
        { LayoutCheck::standardWindow, AppTextSize(AppTextSize::Standard).scale(), "standard" },
        { LayoutCheck::tallWindow, AppTextSize(AppTextSize::Standard).scale(), "tall" },
        { LayoutCheck::standardWindow, AppTextSize(AppTextSize::Large).scale(), "largest-text" },
    };
    for (const Shown& shown : cases) {
        SCOPED_TRACE(shown.name);
        // Set before the form is created, so that it is built and laid out at this text size from
        // the start.
        AppFontScale::shared().setFactor(shown.textScale);
        CompanyProfileView* form = show(shown.size.width());
        // show() uses a fixed height of 900, so the full size of the case is applied afterwards.
        form->resize(shown.size);
        StoredRecordNotice* notice = StoredRecordNotice::attach(form);
        ASSERT_NE(notice, nullptr);
        // Without typed input the changed record would be taken over silently and no banner would
        // appear.
        type(form->textField(QStringLiteral("street")), QStringLiteral("Brunnengasse 1"));
        // The layout has to come to rest first; a field still moving from the resize would be
        // blamed on the banner.
        LayoutCheck::settle(form);
        // Starts with the name of the case, for example "min Fulda", then "standard Fulda". All
        // cases share one profile, so the same city twice would be no change and would bring no
        // banner.
        const QString city = shown.name + QStringLiteral(" Fulda");
        // The step has a name, the action that triggers the change and the condition that shows it
        // has arrived; positions can be compared only once the banner is visible.
        const QList<LayoutCheck::Step> steps {
            { QStringLiteral("changed elsewhere"),
                [&] {
                    profile->setCity(city);
                    ASSERT_SAVED(view());
                },
                [&] { return notice->isVisible(); } },
        };
        EXPECT_THAT(LayoutCheck::movedThrough(form, steps, QCoreApplication::applicationDirPath(),
                        QStringLiteral("company-profile-changed-elsewhere-%1").arg(QLatin1String(shown.name))),
            testing::IsEmpty());
        EXPECT_THAT(LayoutCheck::problems(notice), testing::IsEmpty());
        StyledLabel* message = notice->messageLabel();
        // The height needed for the text wrapped at its present width must fit into the height the
        // label really has. At the largest text size more lines are needed, which makes this the
        // hardest case.
        EXPECT_GE(message->height(), message->heightForWidth(message->width())) << "the banner's text is not cut";
        EXPECT_GE(notice->height(), notice->heightForWidth(notice->width())) << "the banner is not cut";
        EXPECT_EQ(form->textField(QStringLiteral("street"))->lineEdit()->text(), QStringLiteral("Brunnengasse 1"));
        notice->discardButton()->click();
        // The window is closed before the next round changes the text size, so the old form does
        // not have to follow that change.
        window.reset();
    }
    // The factor is shared by the whole program, so it is set back for the tests that run after
    // this one.
    AppFontScale::shared().setFactor(1.0);
}
