// Every form that takes an identifier, walked box by box: a box whose caption or name says it takes an
// IBAN, QR-IBAN, BIC, VAT ID, UID, postal code, e-mail address, telephone number, Leitweg-ID or DATEV
// number must be under the shared check of its kind. Typed with a value that check finds fault with,
// the line beneath the box says the shared words in the one colour of their severity; corrected, the
// line goes; and neither moves any control of the form.
#include "LayoutCheck.h"
#include "logic/StoreFixture.h"

#include "Pellaro/APIClient.h"
#include "Pellaro/FeedbackResponseTracker.h"
#include "Pellaro/FeedbackStore.h"
#include "Pellaro/views/PellaroEmailCheck.h"
#include "Pellaro/views/SubmitFeedbackView.h"
#include "app/TallwickApp.h"

#include "company/views/CompanyProfileView.h"
#include "company/views/IdentifierHints.h"
#include "company/views/OnboardingView.h"
#include "datev/views/DatevSettingsView.h"
#include "expenses/editor_views/ExpenseEditorView.h"
#include "model/Expense.h"
#include "model/ExpenseVATLine.h"
#include "store/LocalizedStrings.h"
#include "ui/views/MissingFieldsBanner.h"
#include "ui/views/SaveToolbarButton.h"
#include "invoices/editor_views/DeliveryAddressFields.h"
#include "partners/views/ClientEditorView.h"
#include "partners/views/SupplierEditorView.h"
#include "quotes/views/DeliveryNoteAddressFields.h"
#include "ui/AppFontScale.h"
#include "ui/AppTextSize.h"
#include "ui/views/CaptionedField.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/StyledLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>

namespace identifier_forms_walk {

using IdentifierChecks::Kind;

// What a box takes, told by its caption, its name or its example, and a value of that kind the shared
// check finds fault with in a German or Swiss company's form.
struct Taken
{
    // The check the box must carry; walk() compares it with the number stored in the box's check
    // property.
    Kind kind;
    // A case-sensitive regular expression searched for anywhere in Box::description, which is why
    // some entries spell a word in both cases.
    const char* pattern;
    // Typed in every form that is not walked as Swiss. The IBAN here has 21 characters where a
    // German one has 22.
    const char* bad;
    // Typed when walk() is told the form is Swiss. The IBAN here differs from the valid one in
    // company() only in its last digit, 8 for 7, so its check digits no longer fit.
    const char* badSwiss;
};
// The order matters, since takenBy() takes the first match: "QR-IBAN" also contains "IBAN", so the
// QR entry has to stand first or its box would be expected under the plain IBAN check. The faulty
// QR-IBAN is the very number company() stores as a valid Swiss IBAN: well formed, but no QR-IBAN.
const Taken takenKinds[] = {
    { Kind::qrIBAN, "QR-IBAN|qrIban", "CH93 0076 2011 6238 5295 7", "CH93 0076 2011 6238 5295 7" },
    { Kind::iban, "IBAN", "DE5137040044053201300", "CH93 0076 2011 6238 5295 8" },
    { Kind::bic, "\\bBIC\\b|\\bbic\\b", "XYZ", "XYZ" },
    { Kind::vatID, "USt-Id|UID|MWST|vatID|VATID", "DE123456789", "CHE-116.281.711" },
    { Kind::postalCode, "PLZ|Postleitzahl|postalCode", "123", "123" },
    // Not the subject or text of an e-mail template.
    { Kind::email, "E-Mail(?!-)|email(?!Subject|Body|Template)", "anna@firma", "anna@firma" },
    { Kind::phone, "Telefon|phone", "0170 abc", "0170 abc" },
    { Kind::leitwegID, "Leitweg", "04011000-1234512345-07", "04011000-1234512345-07" },
    { Kind::datevAdviserNumber, "Berater|berater", "29;98", "29;98" },
    { Kind::datevClientNumber, "Mandant|mandant", "0", "0" },
};

// One box of a form as the walk finds it.
struct Box
{
    // Owned by the form, like the host: a Box must not be used after the form is gone.
    QLineEdit* edit;
    // The widget that carries the check: the captioned field around the edit, or the edit itself.
    QWidget* host;
    // Object name, placeholder and accessible name of the edit, followed by the name and caption
    // of the captioned field around it, if there is one. The patterns search this one string.
    QString description;
};

// Collects the boxes a user could type into at this moment. The list is a snapshot: a section
// opened or a contact added later needs a new call.
QList<Box> boxesOf(QWidget* form)
{
    QList<Box> boxes;
    for (QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        // Visibility is judged relative to the form, so a box in a collapsed section is left out
        // even though the form has already built it. Tests open such sections before they walk.
        if (!edit->isVisibleTo(form) || edit->isReadOnly())
            continue;
        QWidget* host = edit;
        QString description = edit->objectName() + QLatin1Char(' ') + edit->placeholderText() + QLatin1Char(' ')
            + edit->accessibleName();
        // Climbs to the nearest captioned field and stops there, or at the form itself. Without
        // one the edit remains its own host.
        for (QWidget* up = edit->parentWidget(); up && up != form; up = up->parentWidget()) {
            if (auto* field = qobject_cast<CaptionedField*>(up)) {
                host = field;
                description += QLatin1Char(' ') + field->objectName() + QLatin1Char(' ') + field->captionText();
                break;
            }
        }
        // A number picker, date field or search box inside a form is no identifier box.
        if (edit->parentWidget() && edit->parentWidget()->inherits("QAbstractSpinBox"))
            continue;
        boxes.append({ edit, host, description.simplified() });
    }
    return boxes;
}

// An empty result means that the box takes no identifier and is left alone. A box described as
// "qrIban QR-IBAN" fits two entries and gets the first, qrIBAN.
std::optional<Taken> takenBy(const Box& box)
{
    for (const Taken& taken : takenKinds) {
        if (QRegularExpression(QString::fromLatin1(taken.pattern)).match(box.description).hasMatch())
            return taken;
    }
    return std::nullopt;
}

// A captioned field knows its hint line; a bare edit carries it as a QObject pointer in a dynamic
// property. Where that property is missing or holds something else, the cast gives null, which
// callers have to check.
StyledLabel* hintLineOf(const Box& box)
{
    if (auto* field = qobject_cast<CaptionedField*>(box.host))
        return field->hintLine();
    return qobject_cast<StyledLabel*>(box.host->property(IdentifierHints::hintLineProperty).value<QObject*>());
}

// Replaces the text by key events, so the box reacts as it does to a user and not as it does to
// setText(). An empty text simply leaves the box cleared, which is how walk() restores a box that
// was empty.
void type(QLineEdit* edit, const QString& text)
{
    // The box needs the focus first, since clearFocus() below causes a focus-out only in a widget
    // that has it.
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
    // Leaving the box: an IBAN is judged strictly only then.
    edit->clearFocus();
    // Updates queued by the typing or by leaving the box run here, so callers can check the hint
    // at once.
    TestSupport::deliverQueued();
}

// Keeps one form at a time in a window of its own, over the store and company of StoreFixture. A
// test builds its data first, then shows the form, then walks it.
class IdentifierFormsWalk : public StoreFixture
{
protected:
    // The window goes first: its form was built on view() and m_company and must not outlive what
    // the base class takes down.
    void TearDown() override
    {
        m_window.reset();
        StoreFixture::TearDown();
    }

    // A saved main company whose own postal code and IBAN fit its country, so that putting a box
    // back to its old value also takes the hint away. "CH" gets 4051 and a Swiss IBAN, any other
    // country 10115 and a German one.
    CompanyProfile* company(const QString& country)
    {
        CompanyProfile* profile = addMainProfile(QStringLiteral("Studio Brunner"));
        profile->setCountry(country);
        profile->setOwnerLastName(QStringLiteral("Brunner"));
        profile->setStreet(QStringLiteral("Hauptstrasse 1"));
        profile->setPostalCode(country == QLatin1String("CH") ? QStringLiteral("4051") : QStringLiteral("10115"));
        profile->setCity(QStringLiteral("Basel"));
        profile->setIban(country == QLatin1String("CH") ? QStringLiteral("CH93 0076 2011 6238 5295 7")
                                                        : QStringLiteral("DE89 3704 0044 0532 0130 00"));
        // Saved first, then refreshed: the refresh makes m_company take up the new profile before
        // a form is built on it. A test that changes the profile afterwards has to save, and
        // refresh where the form reads m_company.
        EXPECT_TRUE(view().saveIfChanged().ok());
        m_company->refresh(view());
        return profile;
    }

    // The form in a window of its own at the size a new user starts with.
    template <typename Form> Form* show(Form* form)
    {
        // Replaces the window of an earlier call and destroys its form with it, so a pointer
        // returned by show() is good only until the next show() or m_window.reset().
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // Adding the form to the layout makes it a child of the window, which from then on owns
        // it.
        layout->addWidget(form);
        m_window->resize(LayoutCheck::standardWindow.width(), 1600);
        m_window->show();
        // Only the active window gives a widget the keyboard focus, and type() depends on the
        // focus coming and going.
        QApplication::setActiveWindow(m_window.get());
        TestSupport::waitUntil([this] { return m_window->isVisible(); });
        // The layout has to be at rest before positions are recorded, or its own late movement
        // would be blamed on a hint.
        LayoutCheck::settle(m_window.get());
        return form;
    }

    // Walks the boxes of the form as it stands; returns the kinds of identifier it found, each once.
    QList<Kind> walk(const QString& formName, QWidget* form, bool swiss)
    {
        SCOPED_TRACE(formName.toStdString());
        QList<Kind> found;
        // The boxes are listed once before any typing, so one that appears as a result of the
        // typing is not visited.
        for (const Box& box : boxesOf(form)) {
            const std::optional<Taken> taken = takenBy(box);
            if (!taken)
                continue;
            SCOPED_TRACE(box.description.toStdString());
            // Noted before the check is tested: the returned list says which kinds of box the form
            // shows, not which of them passed.
            if (!found.contains(taken->kind))
                found.append(taken->kind);
            // A box without the property is the main fault this walk looks for. It is reported and
            // then skipped, as the remaining steps need a check and its line.
            const QVariant check = box.host->property(IdentifierHints::checkProperty);
            EXPECT_TRUE(check.isValid()) << "a box that takes an identifier without the shared check";
            if (!check.isValid())
                continue;
            EXPECT_EQ(check.toInt(), int(taken->kind)) << "under the check of another kind";
            StyledLabel* line = hintLineOf(box);
            EXPECT_NE(line, nullptr);
            if (!line)
                continue;
            // Kept so that each box is left as it was found and the next one is tried in an
            // otherwise unchanged form.
            const QString before = box.edit->text();
            // Positions are compared twice, across the hint's coming and across its going. They
            // are recorded anew in between, so a shift in the first half is not reported again in
            // the second.
            LayoutCheck::Places places = LayoutCheck::places(form);
            type(box.edit, QString::fromLatin1(swiss ? taken->badSwiss : taken->bad));
            EXPECT_TRUE(line->isVisibleTo(form)) << "no hint for " << box.edit->text().toStdString();
            // Any wording of the kind's shared texts will do, since one check can find several
            // faults; a text of the form's own fails.
            EXPECT_TRUE(IdentifierChecks::hintTexts(taken->kind).contains(line->text()))
                << "not the shared words: " << line->text().toStdString();
            EXPECT_EQ(line->color(), CaptionedField::hintColor(IdentifierHints::severity(taken->kind)))
                << "not the colour of the severity";
            EXPECT_THAT(LayoutCheck::moved(places, form), testing::IsEmpty()) << "as the hint came";
            // The height of the box within the form tells the pictures of one form apart:
            // "onboarding DE" with a box at y = 240 gives identifier-onboarding-DE-240.png.
            const QString picture = QStringLiteral(TALLWICK_PNG_DIR "/identifier-%1-%2.png")
                                        .arg(formName.simplified().replace(QLatin1Char(' '), QLatin1Char('-')))
                                        .arg(int(box.host->mapTo(form, QPoint()).y()));
            EXPECT_TRUE(form->window()->grab().save(picture));
            places = LayoutCheck::places(form);
            type(box.edit, before);
            // A required box left empty may name that instead.
            EXPECT_FALSE(line->isVisibleTo(form) && IdentifierChecks::hintTexts(taken->kind).contains(line->text()))
                << line->text().toStdString();
            EXPECT_THAT(LayoutCheck::moved(places, form), testing::IsEmpty()) << "as the hint went";
        }
        return found;
    }

    std::unique_ptr<QWidget> m_window;
};

TEST_F(IdentifierFormsWalk, OnboardingInEveryStep)
{
    for (const char* country : { "DE", "CH" }) {
        const bool swiss = QLatin1String(country) == QLatin1String("CH");
        auto* onboarding = show(new OnboardingView(OnboardingWizard::Purpose::initialSetup, view(), *m_company, {}));
        // The country is set before the first page is walked, as it decides which values the
        // checks find fault with and which faulty value walk() types.
        onboarding->wizard().editForm([&](OnboardingForm& form) {
            form.country = CompanyCountry::fromStored(QString::fromLatin1(country));
        });
        QList<Kind> found;
        // The kinds are gathered over all four pages and compared only afterwards, so it does not
        // matter on which page a box stands. currentPage() is asked anew each time because
        // goForward() changes it.
        for (int step = 0; step < 4; ++step) {
            found += walk(QStringLiteral("onboarding ") + QString::fromLatin1(country), onboarding->currentPage(), swiss);
            onboarding->wizard().goForward();
            LayoutCheck::settle(m_window.get());
        }
        for (const Kind kind : { Kind::postalCode, Kind::email, Kind::phone, Kind::vatID, Kind::iban, Kind::bic })
            EXPECT_TRUE(found.contains(kind)) << country << " " << int(kind);
        m_window.reset();
    }
}

TEST_F(IdentifierFormsWalk, CompanyProfile)
{
    for (const char* country : { "DE", "CH" }) {
        CompanyProfile* profile = company(QString::fromLatin1(country));
        auto* form = show(new CompanyProfileView(view(), *m_company));
        // The form fills itself after it is shown. Walking earlier could record an old text that
        // the loading then replaces.
        TestSupport::waitUntil([form] { return form->form().isLoaded(); });
        LayoutCheck::settle(m_window.get());
        const QList<Kind> found = walk(QStringLiteral("profile ") + QString::fromLatin1(country), form,
            QLatin1String(country) == QLatin1String("CH"));
        for (const Kind kind : { Kind::postalCode, Kind::email, Kind::phone, Kind::vatID, Kind::iban, Kind::bic })
            EXPECT_TRUE(found.contains(kind)) << country << " " << int(kind);
        // An equality, so it works both ways: the Swiss profile must show a QR-IBAN box and the
        // German one must not.
        EXPECT_EQ(found.contains(Kind::qrIBAN), QLatin1String(country) == QLatin1String("CH"));
        // The form goes before the profile it shows is deleted. The deletion then leaves the next
        // country to start without the earlier main company.
        m_window.reset();
        view().deleteObject(profile);
        ASSERT_TRUE(view().saveIfChanged().ok());
    }
}

TEST_F(IdentifierFormsWalk, ClientWithDirectDebit)
{
    CompanyProfile* profile = company(QStringLiteral("DE"));
    profile->setGlaeubigerID(QStringLiteral("DE98ZZZ09999999999"));
    ASSERT_TRUE(view().saveIfChanged().ok());
    auto* editor = show(new ClientEditorView(view(), CompanyScope::main(), profile, {}));
    // The switch and the further contact come before the walk, because boxesOf() passes over what
    // is not shown yet.
    editor->directDebitToggle()->setOn(true);
    // A further contact brings an address and a number of its own.
    editor->model().addContact();
    LayoutCheck::settle(m_window.get());
    const QList<Kind> found = walk(QStringLiteral("client"), editor, false);
    for (const Kind kind : { Kind::postalCode, Kind::email, Kind::phone, Kind::vatID, Kind::leitwegID, Kind::iban })
        EXPECT_TRUE(found.contains(kind)) << int(kind);
    // Counts boxes, where walk() reports each kind only once: a contact's e-mail box that lacked
    // the check's property would show up here as a smaller number.
    const auto contactBoxes = [editor] {
        int count = 0;
        for (const CaptionedField* field : editor->findChildren<CaptionedField*>()) {
            if (field->isVisible() && field->property(IdentifierHints::checkProperty).isValid())
                ++count;
        }
        return count;
    };
    // Postal code, e-mail, phone, VAT ID, Leitweg-ID and IBAN make six; the added contact's e-mail
    // and phone make eight.
    EXPECT_EQ(contactBoxes(), 8) << "the client's six and the contact's two";
}

TEST_F(IdentifierFormsWalk, Supplier)
{
    company(QStringLiteral("DE"));
    auto* editor = show(new SupplierEditorView(view(), CompanyScope::main(), QStringLiteral("DE"), {}));
    const QList<Kind> found = walk(QStringLiteral("supplier"), editor, false);
    for (const Kind kind : { Kind::postalCode, Kind::email, Kind::phone, Kind::vatID, Kind::iban, Kind::bic })
        EXPECT_TRUE(found.contains(kind)) << int(kind);
}

TEST_F(IdentifierFormsWalk, ExpenseWithItsBankDetails)
{
    CompanyProfile* profile = company(QStringLiteral("DE"));
    ExpenseEditorView::Environment environment;
    environment.currentProfile = profile;
    ExpenseEditorView::Inputs inputs;
    inputs.onDismiss = [] { };
    auto* editor = show(new ExpenseEditorView(view(), environment, std::move(inputs)));
    QAbstractButton* bank = nullptr;
    for (QAbstractButton* button : editor->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text().contains(QStringLiteral("Bankverbindung")))
            bank = button;
    }
    ASSERT_NE(bank, nullptr);
    // The bank details start out folded away, and the walk sees only visible boxes, so without
    // this click neither IBAN nor BIC would be found.
    bank->click();
    LayoutCheck::settle(m_window.get());
    const QList<Kind> found = walk(QStringLiteral("expense"), editor, false);
    for (const Kind kind : { Kind::iban, Kind::bic })
        EXPECT_TRUE(found.contains(kind)) << int(kind);
}

TEST_F(IdentifierFormsWalk, DatevSettings)
{
    company(QStringLiteral("DE"))->setDatevEnabled(true);
    ASSERT_TRUE(view().saveIfChanged().ok());
    // company() refreshed before DATEV was switched on, so the change needs a save and a refresh
    // of its own before the view is built.
    m_company->refresh(view());
    auto* settings = show(new DatevSettingsView({ &view(), m_company.get(), [] { return Date::now(); } }));
    const QList<Kind> found = walk(QStringLiteral("DATEV"), settings, false);
    for (const Kind kind : { Kind::datevAdviserNumber, Kind::datevClientNumber })
        EXPECT_TRUE(found.contains(kind)) << int(kind);
}

// The feedback package calls no code of the application; the shell hands its form the same check.
TEST_F(IdentifierFormsWalk, FeedbackForm)
{
    // The check is installed for the whole process, not for one form, so it has to be in place
    // before a form is built and is taken out again at the end.
    TallwickApp::installFeedbackEmailCheck();
    QTemporaryDir folder;
    FeedbackResponseTracker::shared().resetForTests(
        std::make_unique<QSettings>(folder.filePath(QStringLiteral("feedback.ini")), QSettings::IniFormat));
    for (const EmailFieldMode mode : { EmailFieldMode::optional, EmailFieldMode::required }) {
        PellaroConfiguration configuration;
        configuration.apiKey = QStringLiteral("key");
        // The .invalid ending is reserved and never resolves, so no request could reach a real
        // server.
        configuration.baseURL = QUrl(QStringLiteral("https://feedback.invalid"));
        configuration.emailField = mode;
        FeedbackStore store(configuration, FeedbackResponseTracker::shared(), APIClient(configuration),
            QStringLiteral("USER-1"));
        auto* form = show(new SubmitFeedbackView(FeedbackKind::wish, store, QStringLiteral("Dunkles Design"),
            QStringLiteral("Bitte ein dunkles Design")));
        EXPECT_TRUE(walk(QStringLiteral("feedback"), form, false).contains(Kind::email));
        // A required address must pass the check to be sent.
        type(form->emailField(), QStringLiteral("anna@firma"));
        // The same faulty address is judged by the mode: an optional one only brings the hint and
        // may be sent, a required one holds the form back.
        EXPECT_EQ(form->isValid(), mode == EmailFieldMode::optional);
        type(form->emailField(), QStringLiteral("anna@firma.de"));
        EXPECT_TRUE(form->isValid());
        // The form was given the store, which ends with this round of the loop, so the window has
        // to go first.
        m_window.reset();
    }
    // An empty check takes the application's one out again, so that tests running later in the
    // same process do not inherit it.
    PellaroEmailCheck::install({});
}

// The supplier's bank details go through the checks every form shares: an IBAN one character short of
// its country's length stops the save and is named under its box; a BIC that is none is asked about
// once and stored only when the user keeps it.
TEST_F(IdentifierFormsWalk, TheExpensesBankDetailsAreRefusedOrAskedAboutAsInEveryForm)
{
    CompanyProfile* profile = company(QStringLiteral("DE"));
    Expense* e = Expense::create(QStringLiteral("manual"), profile, view());
    e->setSellerName(QStringLiteral("Bürobedarf Muster GmbH"));
    // The amounts agree with each other: 19 % of 84.03 is 15.97 when rounded, which makes 100.00
    // in all.
    ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine(0.19, 84.03, 15.97) }).ok());
    ASSERT_TRUE(view().saveIfChanged().ok());
    ExpenseEditorView::Environment environment;
    environment.currentProfile = profile;
    ExpenseEditorView::Inputs inputs;
    inputs.existingExpense = e;
    inputs.onDismiss = [] { };
    auto* screen = show(new ExpenseEditorView(view(), environment, std::move(inputs)));
    QAbstractButton* bank = nullptr;
    for (QAbstractButton* button : screen->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text().contains(QStringLiteral("Bankverbindung")))
            bank = button;
    }
    ASSERT_NE(bank, nullptr);
    bank->click();
    auto* iban = screen->findChild<ModernTextField*>(QStringLiteral("IBAN"));
    auto* bic = screen->findChild<ModernTextField*>(QStringLiteral("BIC"));
    ASSERT_TRUE(iban && bic);

    type(iban->lineEdit(), QStringLiteral("DE5137040044053201300"));
    EXPECT_TRUE(screen->missingFieldsBanner()->missingFields().contains(QStringLiteral("IBAN")));
    // A refused IBAN is treated like a missing required field: the banner names it and the save
    // button is off.
    EXPECT_TRUE(screen->saveButton()->isDisabled());
    EXPECT_EQ(iban->hintText(), *IdentifierChecks::ibanHint(QStringLiteral("DE5137040044053201300")));
    EXPECT_EQ(iban->hintKind(), CaptionedField::HintKind::refusal);

    // The IBAN is put right before the BIC is spoilt, so that what follows depends on the BIC
    // alone.
    type(iban->lineEdit(), QStringLiteral("DE89 3704 0044 0532 0130 00"));
    type(bic->lineEdit(), QStringLiteral("XYZ"));
    EXPECT_TRUE(iban->hintText().isEmpty());
    EXPECT_EQ(bic->hintText(), *IdentifierChecks::bicHint(QStringLiteral("XYZ")));
    EXPECT_EQ(bic->hintKind(), CaptionedField::HintKind::unusual);
    // With the IBAN corrected the button is on again although the BIC is faulty. That also shows
    // that nothing else in this expense was holding the save back.
    ASSERT_FALSE(screen->saveButton()->isDisabled());
    screen->requestSave();
    ASSERT_NE(screen->alert(), nullptr);
    EXPECT_EQ(screen->alert()->objectName(), QStringLiteral("identifierConfirmation"));
    EXPECT_TRUE(screen->alert()->informativeText().contains(*IdentifierChecks::bicHint(QStringLiteral("XYZ"))));
    screen->alert()->reject();
    // Whatever the rejection queued runs before the look at the expense; otherwise "nothing
    // stored" could pass merely because it came too early.
    TestSupport::deliverQueued();
    EXPECT_EQ(e->supplierBIC(), std::nullopt) << "not kept: nothing stored";
    // The refusal is not remembered: a second save with the same BIC has to ask again.
    screen->requestSave();
    ASSERT_NE(screen->alert(), nullptr);
    QAbstractButton* keep = nullptr;
    for (QAbstractButton* button : screen->alert()->buttons()) {
        // Found by its text from the string table, so that a new wording there does not break the
        // test.
        if (button->text() == LocalizedStrings::text(QStringLiteral("identifier.confirm.keep")))
            keep = button;
    }
    ASSERT_NE(keep, nullptr);
    keep->click();
    // The save finishes some time after the click, so the stored BIC is waited for. The IBAN below
    // went in with the same save.
    ASSERT_TRUE(TestSupport::waitUntil([e] { return e->supplierBIC().has_value(); }));
    EXPECT_EQ(e->supplierBIC(), QStringLiteral("XYZ"));
    // Spaces are removed because only the characters matter here, not their grouping. A missing
    // IBAN becomes an empty string and fails the comparison.
    EXPECT_EQ(e->supplierIBAN().value_or(QString()).remove(QLatin1Char(' ')), QStringLiteral("DE89370400440532013000"));
}

// The delivery address of an invoice and that of a delivery note: the postal code by the delivery
// country.
TEST_F(IdentifierFormsWalk, DeliveryAddresses)
{
    company(QStringLiteral("DE"));
    DeliveryAddress address;
    address.country = QStringLiteral("DE");
    // With DE as the delivery country the typed 123 falls short of the five digits of a German
    // postal code.
    auto* invoiceAddress = show(new DeliveryAddressFields(address, QStringLiteral("DE")));
    EXPECT_TRUE(walk(QStringLiteral("invoice delivery address"), invoiceAddress, false).contains(Kind::postalCode));
    m_window.reset();
    auto* noteAddress = show(new DeliveryNoteAddressFields(QStringLiteral("DE")));
    noteAddress->setAddress(address);
    EXPECT_TRUE(walk(QStringLiteral("delivery note address"), noteAddress, false).contains(Kind::postalCode));
}

// The refusal under the next invoice number of a further company's last step keeps its room.
TEST_F(IdentifierFormsWalk, TheNextInvoiceNumbersRefusalMovesNothing)
{
    company(QStringLiteral("DE"));
    auto* onboarding = show(new OnboardingView(OnboardingWizard::Purpose::additionalCompany, view(), *m_company, {}));
    // Goes by the wizard's own answer and not by a fixed number of steps, so a step added later
    // does not break the test.
    while (!onboarding->wizard().isLastStep())
        onboarding->wizard().goForward();
    LayoutCheck::settle(m_window.get());
    ModernTextField* number = onboarding->textField(QStringLiteral("nextInvoiceNumber"));
    ASSERT_NE(number, nullptr);
    // Each step is an action and the condition that shows it has taken effect. The refusal has to
    // appear for "abc" before "42" can make it go, so the order covers both movements.
    const QList<LayoutCheck::Step> steps {
        { QStringLiteral("no number"), [number] { type(number->lineEdit(), QStringLiteral("abc")); },
            [number] { return !number->hintText().isEmpty(); } },
        { QStringLiteral("a number"), [number] { type(number->lineEdit(), QStringLiteral("42")); },
            [number] { return number->hintText().isEmpty(); } },
    };
    EXPECT_THAT(LayoutCheck::movedThrough(m_window.get(), steps, QStringLiteral(TALLWICK_PNG_DIR),
                    QStringLiteral("onboarding-next-number")),
        testing::IsEmpty());
}

// At the largest text size, with a faulty value in every identifier box, each form shows its hints
// whole at the three window sizes, and their pictures are kept.
TEST_F(IdentifierFormsWalk, EveryHintReadsWholeAtTheLargestTextSize)
{
    CompanyProfile* profile = company(QStringLiteral("DE"));
    // The scale is shared by the whole process. It is set before the forms are built and put back
    // to 1.0 at the end, or later tests would lay out their windows in the large size.
    AppFontScale::shared().setFactor(AppTextSize(AppTextSize::Large).scale());
    // Unlike walk(), this leaves the faulty values in place, so all hints stand at once and the
    // form needs the most room when it is measured. It destroys the window at the end, so the form
    // passed in must not be used afterwards.
    const auto fillAndCheck = [this](const QString& name, QWidget* form) {
        for (const Box& box : boxesOf(form)) {
            if (const std::optional<Taken> taken = takenBy(box))
                type(box.edit, QString::fromLatin1(taken->bad));
        }
        const QStringList faults = LayoutCheck::checkAtWindowSizes(
            m_window.get(), QStringLiteral(TALLWICK_PNG_DIR), QStringLiteral("identifier-largest-") + name);
        EXPECT_THAT(faults, testing::IsEmpty()) << name.toStdString();
        m_window.reset();
    };
    fillAndCheck(QStringLiteral("supplier"), show(new SupplierEditorView(view(), CompanyScope::main(), QStringLiteral("DE"), {})));
    fillAndCheck(QStringLiteral("client"), show(new ClientEditorView(view(), CompanyScope::main(), profile, {})));
    auto* form = show(new CompanyProfileView(view(), *m_company));
    // The profile's own values have to be in the boxes before the faulty ones are typed, or the
    // loading could overwrite them.
    TestSupport::waitUntil([form] { return form->form().isLoaded(); });
    fillAndCheck(QStringLiteral("profile"), form);
    AppFontScale::shared().setFactor(1.0);
}

} // namespace identifier_forms_walk
