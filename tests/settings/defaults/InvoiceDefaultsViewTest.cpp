// The document defaults screen on screen: it loads the window's company, follows typing, saves with
// its toast, refuses numbers with their alert, keeps the input of a failed save, asks before own
// numbers and the reset, and is drawn for a German, a Swiss and a French company.
#include "LayoutCheck.h"
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "settings/defaults/views/InvoiceDefaultsView.h"
#include "settings/defaults/views/SequenceNumberFields.h"

#include "company/ActiveCompany.h"
#include "company/views/CompanyContextLine.h"
#include "invoices/editor_views/SymbolCaption.h"
#include "invoices/editor_views/VATChoiceHint.h"
#include "invoices/editor_views/VATExemptionPicker.h"
#include "model/Entities.h"
#include "store/LocalizedStrings.h"
#include "store/SaveFailure.h"
#include "ui/views/AddFieldChip.h"
#include "ui/views/CardContainer.h"
#include "ui/views/DayCountPicker.h"
#include "ui/views/ModernActionButton.h"
#include "ui/views/ModernOptionCard.h"
#include "ui/views/ModernTextField.h"
#include "ui/views/ModernToggle.h"
#include "ui/views/PlaceholderChipsView.h"
#include "ui/views/QuickPickChip.h"
#include "ui/views/SaveToolbarButton.h"
#include "ui/views/SavedToast.h"
#include "ui/views/StyledLabel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gmock/gmock.h>

using Sequence = InvoiceDefaultsForm::Sequence;
using TextGroup = InvoiceDefaultsForm::TextGroup;

namespace {

// Keys come in two kinds, symbolic ones such as vat.exempt.long and German words such as
// Gesichert; both are looked up here, so an expectation follows the table's wording instead of
// repeating it.
QString text(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// Answers a dialog by the role of its button, not its label, and clicks the first one that fits.
// The ASSERT leaves only this helper, so a missing dialog is recorded as a failure while the
// calling test goes on.
void answer(QMessageBox* box, QMessageBox::ButtonRole role)
{
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* button : box->buttons()) {
        if (box->buttonRole(button) == role) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button of that role";
}

// Replaces the field's content through real key events, so the screen sees each keystroke as an
// edit and passes through the values in between: 42 is first 4. The selection makes the first key
// overwrite the old text; an empty string sends no key and would leave that text standing.
void type(ModernTextField* field, const QString& typed)
{
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), typed);
}

// Gives each test a store with one saved company and a fixed clock. A test prepares its data
// first, saves it, and then calls show(), because the screen is built from what the store and the
// active company hold at that moment.
class InvoiceDefaultsViewTest : public StoreTest
{
protected:
    // The base class comes first, because view() and defaults() are used right after it. Save
    // failures are collected by title in m_alerts, where a test can count them.
    void SetUp() override
    {
        StoreTest::SetUp();
        m_company = view().insert<CompanyProfile>();
        m_company->setCompanyName(QStringLiteral("Tischlerei Albers"));
        ASSERT_SAVED(view());
        m_active = std::make_unique<ActiveCompany>(defaults());
        setSaveFailureAlertPresenter([this](const QString& title, const QString&) { m_alerts.append(title); });
    }
    void TearDown() override
    {
        // The presenter captures this fixture, so it is taken out before the fixture goes. The
        // screen then goes before the ActiveCompany it was built with, and both go before the
        // store.
        setSaveFailureAlertPresenter({});
        m_screen.reset();
        m_active.reset();
        StoreTest::TearDown();
    }

    // Builds a fresh screen for the active company and returns once its form has loaded. A second
    // call replaces the first screen, so pointers to the earlier one and to its fields must not be
    // used afterwards.
    InvoiceDefaultsView* show(int width = 1100)
    {
        m_active->refresh(view());
        // The clock is a lambda over m_now, which keeps every year in the expected numbers at 2026
        // whatever day the suite runs.
        m_screen = std::make_unique<InvoiceDefaultsView>(
            InvoiceDefaultsView::Services { view(), *m_active, {}, [this] { return m_now; } });
        m_screen->resize(width, 800);
        m_screen->show();
        // EXPECT instead of ASSERT, since a function that returns a value cannot use the fatal
        // form.
        EXPECT_TRUE(TestSupport::waitUntil([this] { return m_screen->form().isLoaded(); }));
        return m_screen.get();
    }
    // Only inserts the company. The caller saves it, and refreshes m_active before selecting it.
    AdditionalCompany* addCompany(const QString& name, const QString& country, const QString& region)
    {
        auto* company = view().insert<AdditionalCompany>();
        company->setCompanyName(name);
        company->setCountry(country);
        company->setTaxRegionRaw(region);
        return company;
    }

    CompanyProfile* m_company = nullptr;
    // Noon local time in mid December 2026, far from midnight, so the calendar day does not depend
    // on the zone of the machine.
    Date m_now = Date::fromDateTime(QDateTime(QDate(2026, 12, 15), QTime(12, 0), Qt::LocalTime));
    std::unique_ptr<ActiveCompany> m_active;
    std::unique_ptr<InvoiceDefaultsView> m_screen;
    // Titles of the save failure alerts in the order they came; the message text is dropped.
    QStringList m_alerts;
};

} // namespace

// One screen is carried through the whole test, so each step starts from the fields the step
// before left behind.
TEST_F(InvoiceDefaultsViewTest, ShowsTheStoredDefaultsAndFollowsTyping)
{
    // This number is taken, which the quote fields have to notice further down when 7 is typed.
    auto* quote = view().insert<Quote>();
    quote->setQuoteNumber(QStringLiteral("AN-2026-007"));
    m_company->setDefaultPaymentTermDays(30);
    ASSERT_SAVED(view());
    InvoiceDefaultsView* screen = show();
    EXPECT_EQ(screen->paymentTermPicker()->days(), 30);
    EXPECT_FALSE(screen->contextLine()->isShown()) << "one company only";
    EXPECT_EQ(screen->taxLabelText(), QStringLiteral("Standard-MwSt.-Satz"));
    // The titles are gathered in screen order, so the comparison also fails when the cards are
    // merely rearranged.
    QStringList cards;
    for (const ModernOptionCard* card : screen->vatCards())
        cards.append(card->title()->text());
    EXPECT_EQ(cards, (QStringList { QStringLiteral("19 % MwSt."), QStringLiteral("7 % MwSt."), text("vat.zeroRated.long"),
                         text("vat.exempt.long") }));
    EXPECT_TRUE(screen->vatCards().first()->isSelected());
    EXPECT_FALSE(screen->vatChoiceHint()->isVisibleTo(screen));

    // The next number is padded to the pattern's three digits: prefix RE-, year 2026 and 42 give
    // RE-2026-042.
    SequenceNumberFields* invoice = screen->numberFields(Sequence::invoice);
    type(invoice->nextNumberField(), QStringLiteral("42"));
    EXPECT_EQ(invoice->previewText(), QStringLiteral("RE-2026-042"));
    EXPECT_TRUE(screen->hasChanges());
    // With {KD} the numbers run separately for each customer, so a single next number has no
    // meaning: its field goes and a caption explains why.
    type(invoice->patternField(), QStringLiteral("{KD}-{NNN}"));
    EXPECT_FALSE(invoice->showsNextNumberField());
    EXPECT_TRUE(screen->note(QStringLiteral("perCustomerCaption"))->isVisibleTo(screen));
    // Several labels share the object name previewValue, so it is enough that one of them shows
    // the example. RE- is the prefix, K-001 stands for {KD} and the last 001 for {NNN}.
    EXPECT_THAT(screen->findChildren<StyledLabel*>(QStringLiteral("previewValue")),
        testing::Contains(testing::Property(&QLabel::text, QStringLiteral("RE-K-001-001"))));

    SequenceNumberFields* quotes = screen->numberFields(Sequence::quote);
    // 7 is written as AN-2026-007, the number of the stored quote, so the warning names it and
    // offers 008.
    type(quotes->nextNumberField(), QStringLiteral("7"));
    EXPECT_EQ(quotes->warningText(),
        QStringLiteral("Die Nummer AN-2026-007 ist bereits vergeben. Die nächste freie Nummer ist AN-2026-008."));
    // 9 is free, although it skips 008; a gap alone brings no warning.
    type(quotes->nextNumberField(), QStringLiteral("9"));
    EXPECT_EQ(quotes->warningText(), QString());

    // The literal year: RE-2026- with {NNN} becomes RE- with {YYYY}-{NNN}.
    type(invoice->prefixField(), QStringLiteral("RE-2026-"));
    // Both spellings give RE-2026-001 in 2026, but a year typed into the prefix would stay 2026 in
    // the next year. The button moves it into the pattern, where it follows the date.
    type(invoice->patternField(), QStringLiteral("{NNN}"));
    EXPECT_FALSE(invoice->literalYearHint().isEmpty());
    invoice->literalYearButton()->click();
    EXPECT_EQ(invoice->prefixField()->text(), QStringLiteral("RE-"));
    EXPECT_EQ(invoice->patternField()->text(), QStringLiteral("{YYYY}-{NNN}"));

    // The daily reset is offered for a full date only.
    EXPECT_FALSE(screen->toggle(QStringLiteral("dailyReset"))->isVisibleTo(screen));
    type(invoice->patternField(), QStringLiteral("{YYYY}{MM}{DD}-{NN}"));
    EXPECT_TRUE(screen->toggle(QStringLiteral("dailyReset"))->isVisibleTo(screen));
    // A count that starts again each day leaves nothing to set for the next number, so that field
    // disappears as it does with {KD}.
    screen->toggle(QStringLiteral("dailyReset"))->click();
    EXPECT_FALSE(invoice->showsNextNumberField());
    // Leaving the full date also switches the daily reset off in the form. Otherwise the setting
    // would stay on behind a toggle that is no longer shown.
    type(invoice->patternField(), QStringLiteral("{YYYY}-{NNN}"));
    EXPECT_FALSE(screen->form().values().invoiceNumberDailyReset);
    EXPECT_TRUE(invoice->showsNextNumberField());
}

TEST_F(InvoiceDefaultsViewTest, APatternWhoseNumbersDatevWouldAdjustIsNamedUnderItsFields)
{
    // Set and saved before the screen is built, so the form loads with DATEV already on.
    m_company->setDatevEnabled(true);
    ASSERT_SAVED(view());
    InvoiceDefaultsView* screen = show();
    SequenceNumberFields* invoice = screen->numberFields(Sequence::invoice);
    // The starting pattern joins its parts with hyphens, which need no adjustment, so there is
    // nothing to name.
    EXPECT_EQ(invoice->datevDocumentFieldHint(), QString());
    type(invoice->patternField(), QStringLiteral("{YYYY}_{NNN}"));
    // The hint shows the number before and after the adjustment: the underscore of RE-2026_001
    // becomes a hyphen.
    EXPECT_EQ(invoice->datevDocumentFieldHint(),
        LocalizedStrings::format(QStringLiteral("numberPattern.datevDocumentField.hint %@ %@"),
            { QStringLiteral("RE-2026_001"), QStringLiteral("RE-2026-001") }));
    EXPECT_TRUE(invoice->grab().save(QStringLiteral(DOCUMENT_DEFAULTS_PNG_DIR "/invoice-number-datev-hint.png")));
    // Quotes never reach a booking batch.
    SequenceNumberFields* quotes = screen->numberFields(Sequence::quote);
    type(quotes->patternField(), QStringLiteral("{YYYY}_{NNN}"));
    EXPECT_EQ(quotes->datevDocumentFieldHint(), QString());
    // Going back to the hyphen clears the hint at once, without a save.
    type(invoice->patternField(), QStringLiteral("{YYYY}-{NNN}"));
    EXPECT_EQ(invoice->datevDocumentFieldHint(), QString());
}

// Three saves in a row: one without edits, one refused for its number, and one that goes through
// after the number is corrected.
TEST_F(InvoiceDefaultsViewTest, SavingShowsTheToastForTwoSecondsAndRefusedNumbersTheirAlert)
{
    InvoiceDefaultsView* screen = show();
    // Saving without edits writes again and shows the toast.
    const Date before = m_company->updatedAt();
    screen->saveButton()->click();
    EXPECT_TRUE(screen->toast()->isShowing());
    EXPECT_EQ(screen->toast()->message(), text("Gesichert"));
    EXPECT_NE(m_company->updatedAt(), before);
    // Waiting up to three seconds leaves one second of slack over the two the toast stays.
    EXPECT_TRUE(TestSupport::waitUntil([screen] { return !screen->toast()->isShowing(); }, 3000));

    // The third chip stands for 60 days. This valid edit is made together with the invalid number,
    // to show that a refused save writes neither of them.
    screen->quoteValidityPicker()->chips().at(2)->click();
    EXPECT_EQ(screen->form().values().quoteValidityDays, 60);
    // 0 cannot be a next number; counting starts at 1.
    type(screen->numberFields(Sequence::deposit)->nextNumberField(), QStringLiteral("0"));
    screen->saveButton()->click();
    QMessageBox* alert = screen->nextNumberAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), text("numbering.next.invalid.title"));
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("Nächste Abschlagsnummer")));
    // The alert only informs, so it has one button, found below under the reject role.
    EXPECT_EQ(alert->buttons().size(), 1);
    answer(alert, QMessageBox::RejectRole);
    // Closing the dialog must also clear the form's alert state, while the typed 0 stays in its
    // field for correction.
    EXPECT_FALSE(screen->form().nextNumberAlert());
    EXPECT_EQ(screen->numberFields(Sequence::deposit)->nextNumberField()->text(), QStringLiteral("0"));
    // Still the stored 30, although the form already holds 60.
    EXPECT_EQ(m_company->quoteValidityDays(), 30);
    EXPECT_TRUE(screen->hasChanges());

    type(screen->numberFields(Sequence::deposit)->nextNumberField(), QStringLiteral("12"));
    screen->saveButton()->click();
    EXPECT_FALSE(screen->hasChanges());
    EXPECT_EQ(m_company->quoteValidityDays(), 60);
    // The sequence keeps the last number given out, not the next one: 12 typed as next is stored
    // as 11.
    EXPECT_EQ(view().fetch<DocumentSequence>(DocumentSequence::fetchRequest()).value().first()->lastNumber(), 11);
}

// The save is made to fail through another object in the same context, so nothing on the screen
// itself is invalid.
TEST_F(InvoiceDefaultsViewTest, AFailedSaveKeepsEveryTypedValue)
{
    auto* frozen = view().insert<Invoice>();
    frozen->setInvoiceNumber(QStringLiteral("RE-2026-001"));
    // A sent invoice may no longer change, which is what makes the hook below break the save.
    frozen->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    // The hook touches the sent invoice on every later save. It is added after ASSERT_SAVED, since
    // that save has to succeed.
    view().addWillSaveHook([frozen](ObjectContext&) { frozen->setAttachmentsData(QByteArray("x")); });
    InvoiceDefaultsView* screen = show();
    type(screen->emailSubjectField(), QStringLiteral("Ihre {Belegart} {Nummer}"));
    screen->saveButton()->click();
    // Lets events still waiting in the queue run before the alerts are counted.
    QCoreApplication::processEvents();
    // Comparing with a list of one title also proves that the failure was reported only once.
    EXPECT_EQ(m_alerts, QStringList { text("Speichern fehlgeschlagen") });
    EXPECT_FALSE(screen->toast()->isShowing());
    EXPECT_EQ(screen->emailSubjectField()->text(), QStringLiteral("Ihre {Belegart} {Nummer}"));
    EXPECT_TRUE(screen->hasChanges());
    // The typed subject stays in the form only; the company still has no subject of its own.
    EXPECT_EQ(m_company->emailSubjectTemplate(), std::nullopt);
}

// Both questions are answered first with no and then with yes, and after a no everything must
// stand as before.
TEST_F(InvoiceDefaultsViewTest, OwnNumbersAndTheResetAskFirst)
{
    InvoiceDefaultsView* screen = show();
    ModernToggle* own = screen->toggle(QStringLiteral("customNumbers"));
    own->click();
    answer(screen->customNumbersConfirmation(), QMessageBox::RejectRole);
    EXPECT_FALSE(screen->form().values().customInvoiceNumbers);
    // The click has already moved the toggle, so a refusal has to move it back to match the form.
    EXPECT_FALSE(own->isOn());
    own->click();
    answer(screen->customNumbersConfirmation(), QMessageBox::DestructiveRole);
    EXPECT_TRUE(screen->form().values().customInvoiceNumbers);
    EXPECT_TRUE(screen->note(QStringLiteral("customNumbersResponsibility"))->isVisibleTo(screen));
    own->click();
    EXPECT_FALSE(screen->form().values().customInvoiceNumbers) << "off without a question";
    // On and off again ends at the loaded values, so nothing is left to save.
    EXPECT_FALSE(screen->hasChanges());

    // A counter for the clock's year that stands at 9, saved while the screen is already open; the
    // reset button has to appear without the screen being built anew.
    auto* row = view().insert<DocumentSequence>();
    row->setType(QStringLiteral("invoice"));
    row->setYear(2026);
    row->setLastNumber(9);
    ASSERT_SAVED(view());
    ASSERT_TRUE(screen->resetButton()->isVisibleTo(screen));
    screen->resetButton()->click();
    answer(screen->resetConfirmation(), QMessageBox::RejectRole);
    // After the refusal the counter keeps its 9.
    EXPECT_EQ(row->lastNumber(), 9);
    screen->resetButton()->click();
    answer(screen->resetConfirmation(), QMessageBox::DestructiveRole);
    // Last number 0 means that the next one is 1, which the field shows right away.
    EXPECT_EQ(row->lastNumber(), 0);
    EXPECT_EQ(screen->numberFields(Sequence::invoice)->nextNumberField()->text(), QStringLiteral("1"));
    EXPECT_EQ(screen->toast()->message(), text("numbering.reset.done"));
    // The reset writes to the store itself and does not wait for the save button, so the form is
    // left without pending changes.
    EXPECT_FALSE(screen->hasChanges());
}

TEST_F(InvoiceDefaultsViewTest, TextsAndTemplateCards)
{
    InvoiceDefaultsView* screen = show();
    // With no texts stored, each group is represented by its chip alone.
    for (const TextGroup group : { TextGroup::quote, TextGroup::orderConfirmation, TextGroup::deliveryNote,
             TextGroup::deposit, TextGroup::finalInvoice }) {
        EXPECT_FALSE(screen->textGroup(group)->isVisibleTo(screen));
        EXPECT_TRUE(screen->textGroupChip(group)->isVisibleTo(screen));
    }
    screen->textGroupChip(TextGroup::deliveryNote)->click();
    EXPECT_TRUE(screen->textGroup(TextGroup::deliveryNote)->isVisibleTo(screen));
    EXPECT_EQ(screen->textGroupCloseButton(TextGroup::deliveryNote)->toolTip(),
        QStringLiteral("Lieferscheine ohne Kopf- und Fußtext"));
    // Opening a group counts as a change even when nothing is typed; saving then stores an empty
    // text.
    EXPECT_TRUE(screen->hasChanges());
    screen->saveButton()->click();
    EXPECT_EQ(m_company->defaultDeliveryNoteHeaderNote(), QString());
    screen->textGroupCloseButton(TextGroup::deliveryNote)->click();
    EXPECT_FALSE(screen->textGroup(TextGroup::deliveryNote)->isVisibleTo(screen));

    // Both cards offer the same placeholders; a chip copies its token.
    const QList<PlaceholderChipsView*> chips = screen->placeholderChips();
    // Fatal, because both entries are read by index below.
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips.at(0)->chips().size(), chips.at(1)->chips().size());
    chips.at(1)->copy(QStringLiteral("{Nummer}"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("{Nummer}"));
    // The count includes the heading, which is the first line.
    EXPECT_EQ(screen->placeholderHelpLines().size(), 7);
    EXPECT_EQ(screen->placeholderHelpLines().first(), QStringLiteral("Verfügbare Platzhalter:"));
}

// Each pair is a region code and the label it must give. The Netherlands share the German word,
// and a custom region falls back to the general word for tax.
TEST_F(InvoiceDefaultsViewTest, TheTaxWordFollowsTheRegion)
{
    const std::pair<QString, QString> regions[] = {
        { QStringLiteral("AT"), QStringLiteral("Standard-USt.-Satz") },
        { QStringLiteral("CH"), QStringLiteral("Standard-MWST-Satz") },
        { QStringLiteral("FR"), QStringLiteral("Standard-TVA-Satz") },
        { QStringLiteral("NL"), QStringLiteral("Standard-MwSt.-Satz") },
        { QStringLiteral("custom"), QStringLiteral("Standard-Steuer-Satz") },
    };
    for (const auto& [region, label] : regions) {
        m_company->setTaxRegionRaw(region);
        ASSERT_SAVED(view());
        // A new screen is built for every region, so this checks the label as loaded and not a
        // change while the screen is open.
        EXPECT_EQ(show()->taxLabelText(), label);
    }
    // Gross entry for a small business explains itself.
    m_company->setTaxModeRaw(QStringLiteral("kleinunternehmer"));
    ASSERT_SAVED(view());
    // The company still has the custom region from the loop's last round.
    InvoiceDefaultsView* screen = show();
    EXPECT_FALSE(screen->note(QStringLiteral("grossExemptNote"))->isVisibleTo(screen));
    // The small business alone does not bring the note; it appears once gross entry is switched on
    // as well.
    screen->toggle(QStringLiteral("grossEntry"))->click();
    EXPECT_TRUE(screen->note(QStringLiteral("grossExemptNote"))->isVisibleTo(screen));
    screen->toggle(QStringLiteral("printPaymentTerms"))->click();
    EXPECT_TRUE(screen->note(QStringLiteral("printOffNote"))->isVisibleTo(screen));
}

TEST_F(InvoiceDefaultsViewTest, PicturesOfAGermanASwissAndAFrenchCompany)
{
    m_company->setDefaultHeaderNote(QStringLiteral("Sehr geehrte Damen und Herren,\nvielen Dank für Ihren Auftrag."));
    m_company->setDefaultQuoteHeaderNote(QStringLiteral("gerne bieten wir Ihnen an:"));
    ASSERT_SAVED(view());
    // This pointer is valid until the next show() further down, so all German pictures are taken
    // before that.
    InvoiceDefaultsView* german = show();
    EXPECT_EQ(german->vatCards().size(), 4);
    // The check returns its findings as a list, so an empty one means the layout held at each
    // size, and a failure prints what was found.
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(german, QStringLiteral(DOCUMENT_DEFAULTS_PNG_DIR),
                    QStringLiteral("invoice-defaults-germany.png")),
        testing::IsEmpty());
    // The foot of the screen with the numbering reset, at the standard size.
    german->resize(LayoutCheck::standardWindow);
    // The scroll range is only known once the new size has been laid out, so the layout settles
    // before the maximum is read, and again before the picture is taken.
    LayoutCheck::settle(german);
    german->verticalScrollBar()->setValue(german->verticalScrollBar()->maximum());
    LayoutCheck::settle(german);
    EXPECT_TRUE(german->grab().save(QStringLiteral(DOCUMENT_DEFAULTS_PNG_DIR "/invoice-defaults-germany-reset.png")));

    AdditionalCompany* swiss = addCompany(QStringLiteral("Holzbau Meier AG"), QStringLiteral("CH"), QStringLiteral("CH"));
    // Rates are kept as fractions, so 0.081 is 8.1 %.
    swiss->setDefaultVATRate(0.081);
    AdditionalCompany* french = addCompany(QStringLiteral("Atelier Dubois SARL"), QStringLiteral("FR"), QStringLiteral("FR"));
    french->setDefaultVATRate(0);
    french->setInvoiceNumberPrefix(QStringLiteral("FA-"));
    // A per-customer pattern is stored on purpose, to show below that the French screen does not
    // act on it.
    french->setInvoiceNumberPattern(QStringLiteral("{KD}-{NNN}"));
    ASSERT_SAVED(view());
    // The refresh makes the two new companies known before one of them is selected.
    m_active->refresh(view());
    m_active->select(CompanyScope::additional(swiss->id()), view());
    InvoiceDefaultsView* swissScreen = show();
    EXPECT_EQ(swissScreen->form().profile(), swiss);
    EXPECT_TRUE(swissScreen->contextLine()->isShown());
    EXPECT_EQ(swissScreen->taxLabelText(), QStringLiteral("Standard-MWST-Satz"));
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(swissScreen, QStringLiteral(DOCUMENT_DEFAULTS_PNG_DIR),
                    QStringLiteral("invoice-defaults-switzerland.png")),
        testing::IsEmpty());

    // show() refreshes m_active again; the selection made here has to survive that.
    m_active->select(CompanyScope::additional(french->id()), view());
    InvoiceDefaultsView* frenchScreen = show();
    // No own numbers and no per-customer sequences in France; the rate is still to be confirmed.
    EXPECT_FALSE(frenchScreen->card(QStringLiteral("Rechnungsnummern"))
                     ->findChild<ModernToggle*>(QStringLiteral("customNumbers"))
                     ->isVisibleTo(frenchScreen));
    // The stored pattern contains {KD}, yet the caption stays hidden and the next number can still
    // be set.
    EXPECT_FALSE(frenchScreen->note(QStringLiteral("perCustomerCaption"))->isVisibleTo(frenchScreen));
    EXPECT_TRUE(frenchScreen->numberFields(Sequence::invoice)->showsNextNumberField());
    EXPECT_TRUE(frenchScreen->vatChoiceHint()->isVisibleTo(frenchScreen));
    // A French company reads no German law in the hint.
    EXPECT_FALSE(frenchScreen->vatChoiceHint()->caption()->text().contains(QStringLiteral("UStG")))
        << qPrintable(frenchScreen->vatChoiceHint()->caption()->text());
    EXPECT_THAT(LayoutCheck::checkAtWindowSizes(frenchScreen, QStringLiteral(DOCUMENT_DEFAULTS_PNG_DIR),
                    QStringLiteral("invoice-defaults-france.png")),
        testing::IsEmpty());
}
