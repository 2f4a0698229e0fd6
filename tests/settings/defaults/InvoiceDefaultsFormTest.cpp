// The document defaults form on a real store: load, unsaved changes, the number checks, save with
// its counters, a failed save and the numbering reset, with the clock on 15 December 2026.
#include "StoreTestSupport.h"
#include "TestSupport.h"

#include "settings/defaults/InvoiceDefaultsForm.h"

#include "model/Entities.h"
#include "numbering/DocumentNumbering.h"
#include "numbering/authority/CasNumberAuthority.h"
#include "numbering/authority/MemoryCounterStore.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "store/SaveFailure.h"

#include <QCoreApplication>
#include <QDateTime>

using Sequence = InvoiceDefaultsForm::Sequence;
using TextGroup = InvoiceDefaultsForm::TextGroup;
using Outcome = InvoiceDefaultsForm::SaveOutcome;

namespace {

// Noon keeps the instant well away from midnight, so the calendar day that the year, month and day
// tokens depend on is clearly the requested one in local time.
Date localNoon(int year, int month, int day)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(12, 0), Qt::LocalTime));
}

// Gives each test a store from StoreTest with one saved company, a fixed clock and a list that
// collects failure alerts. Forms are built per test, and often several times within one, because a
// new form is how the tests see what was really stored.
class InvoiceDefaultsFormTest : public StoreTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the following lines already insert and save
        // through view().
        StoreTest::SetUp();
        m_company = view().insert<CompanyProfile>();
        m_company->setCompanyName(QStringLiteral("Werkstatt Berger"));
        ASSERT_SAVED(view());
        // The presenter is set through a free function and captures this, so it must be replaced
        // before the fixture is destroyed. Title and message are joined with a bar so that a test
        // can check the start and the end of one string.
        setSaveFailureAlertPresenter([this](const QString& title, const QString& message) {
            m_alerts.append(title + QLatin1Char('|') + message);
        });
    }
    void TearDown() override
    {
        // Drops the lambda that points at this fixture, so that a later failed save cannot append
        // to a destroyed list.
        setSaveFailureAlertPresenter({});
        StoreTest::TearDown();
    }

    // Sets the profile before loading, since without a profile there is nothing to load. The null
    // second argument leaves the form without a number authority, so only the local counter rows
    // are involved. The clock lambda reads m_now whenever the form asks for the time.
    std::unique_ptr<InvoiceDefaultsForm> loadedForm(CompanyProfile* profile = nullptr)
    {
        auto form = std::make_unique<InvoiceDefaultsForm>(view(), nullptr, [this] { return m_now; });
        form->setProfile(profile ? profile : m_company);
        form->loadIfNeeded();
        return form;
    }
    // Goes through edit() as other input does and passes the text on raw, so spaces, words and
    // out-of-range numbers reach the form's own checks.
    void setNext(InvoiceDefaultsForm& form, Sequence sequence, const QString& text)
    {
        form.edit([&](InvoiceDefaultsForm::Values& v) { v.sequence(sequence).nextNumberText = text; });
    }
    // The last number stored in the counter row of the pair; none without a row.
    std::optional<int> counter(const QString& type, int year)
    {
        // A row holds the last number used, not the next one: a next number of 40 is stored as 39.
        // A counter that was reset reads 0, which differs from none, the answer for a missing row
        // and also for a failed fetch.
        FetchRequest request = DocumentSequence::fetchRequest();
        request.where(Predicate::equal(QStringLiteral("type"), type) && Predicate::equal(QStringLiteral("year"), year));
        const auto rows = view().fetch<DocumentSequence>(request);
        if (!rows || rows.value().isEmpty())
            return std::nullopt;
        return rows.value().first()->lastNumber();
    }
    int counterRows()
    {
        return int(view().fetch<DocumentSequence>(DocumentSequence::fetchRequest()).value().size());
    }
    // Only inserts. The caller must save before a form is expected to find the invoice in the
    // store.
    Invoice* addInvoice(const QString& number, const QString& status)
    {
        auto* invoice = view().insert<Invoice>();
        invoice->setInvoiceNumber(number);
        invoice->setStatusRaw(status);
        return invoice;
    }
    // Takes the last number used, so a row added with 4 makes the form propose 5. Year 0 stands
    // for a counter that runs across years. The caller saves.
    DocumentSequence* addCounter(const QString& type, int year, int last)
    {
        auto* row = view().insert<DocumentSequence>();
        row->setType(type);
        row->setYear(year);
        row->setLastNumber(last);
        return row;
    }

    CompanyProfile* m_company = nullptr;
    // Fixes what the date tokens produce: {YYYY} gives 2026, {YY}{MM}{DD} gives 261215, and
    // counters of patterns with a year belong to 2026.
    Date m_now = localNoon(2026, 12, 15);
    QStringList m_alerts;
};

} // namespace

TEST_F(InvoiceDefaultsFormTest, LoadReadsTheStoredDefaultsWithTheirFallbacks)
{
    struct Case
    {
        int validity;
        double rate;
        std::optional<QString> category;
        qint64 loadedValidity;
        VATChoice choice;
        bool confirmed;
    };
    // Validity is accepted from 1 to 365 days; 0 and 400 lie outside and load as 30. A rate of 0
    // is ambiguous without a category, so that row loads as unconfirmed, while Z settles it as
    // zero rate and E as exempt. A rate above 0 needs no category.
    const Case cases[] = {
        { 45, 0.19, std::nullopt, 45, { 0.19, false }, true },
        { 0, 0.07, std::nullopt, 30, { 0.07, false }, true },
        { 400, 0, std::nullopt, 30, { 0, false }, false },
        { 1, 0, QStringLiteral("Z"), 1, { 0, false }, true },
        { 365, 0, QStringLiteral("E"), 365, VATChoice::exempt(), true },
    };
    for (const Case& c : cases) {
        m_company->setQuoteValidityDays(c.validity);
        m_company->setDefaultVATRate(c.rate);
        m_company->setDefaultVATCategoryRaw(c.category);
        ASSERT_SAVED(view());
        const auto form = loadedForm();
        SCOPED_TRACE(c.validity);
        EXPECT_EQ(form->values().quoteValidityDays, c.loadedValidity);
        EXPECT_EQ(form->values().defaultVATChoice, c.choice);
        EXPECT_EQ(form->values().defaultVATChoiceConfirmed, c.confirmed);
        // Holds for the fallback rows too: a stored 0 shown as 30 is no edit, because the
        // comparison starts from the loaded values and not from the stored ones.
        EXPECT_FALSE(form->hasUnsavedChanges());
    }
}

TEST_F(InvoiceDefaultsFormTest, TheSnapshotHoldsTheFiftyEightValuesAndSeesEveryEdit)
{
    const auto form = loadedForm();
    // Pins how many values take part in the comparison. Adding or removing a compared value
    // changes the count, and this number has to follow.
    EXPECT_EQ(form->snapshot().size(), 58);
    EXPECT_FALSE(form->hasUnsavedChanges());
    form->edit([](auto& v) { v.quoteValidityDays = 60; });
    EXPECT_TRUE(form->hasUnsavedChanges());
    // Going back to the loaded 30 clears the unsaved state, so the form compares values and does
    // not merely remember that an edit took place.
    form->edit([](auto& v) { v.quoteValidityDays = 30; });
    EXPECT_FALSE(form->hasUnsavedChanges());

    // Texts of a group switched off do not count; daily reset without a full date does not either.
    form->edit([](auto& v) { v.textGroup(TextGroup::quote).header = QStringLiteral("Gerne bieten wir an"); });
    EXPECT_FALSE(form->hasUnsavedChanges());
    form->edit([](auto& v) { v.invoiceNumberDailyReset = true; });
    EXPECT_FALSE(form->hasUnsavedChanges());
    form->edit([](auto& v) { v.sequence(Sequence::invoice).pattern = QStringLiteral("{YYYY}{MM}{DD}-{NN}"); });
    EXPECT_TRUE(form->hasUnsavedChanges());
    // The pattern lost its day: daily reset falls off.
    form->edit([](auto& v) { v.invoiceNumberDailyReset = true; });
    form->edit([](auto& v) { v.sequence(Sequence::invoice).pattern = QStringLiteral("{YYYY}-{MM}-{N}"); });
    // Reads the value itself: the flag is really switched off, not just left out of the comparison
    // as in the step with a pattern that has no full date.
    EXPECT_FALSE(form->values().invoiceNumberDailyReset);
}

TEST_F(InvoiceDefaultsFormTest, TextsAndTemplatesAreStoredAsTheDocumentsReadThem)
{
    auto form = loadedForm();
    form->edit([](InvoiceDefaultsForm::Values& v) {
        // A group that is shown but has empty texts. It must stay distinguishable from a group
        // that is switched off, which the stored values do with an empty string against none.
        v.textGroup(TextGroup::orderConfirmation) = { true, QString(), QString() };
        v.textGroup(TextGroup::quote) = { false, QStringLiteral("Kopf"), QStringLiteral("Fuß") };
        v.defaultHeaderNote = QStringLiteral(" ");
        v.defaultInvoiceNotes = QString();
        v.emailSubjectTemplate = QStringLiteral("  \n ");
        v.emailBodyTemplate = QStringLiteral("{Briefanrede}\n");
        v.customInvoiceNumbers = true;
        v.defaultVATChoice = VATChoice::exempt();
        v.deliveryNoteSignature = true;
    });
    ASSERT_EQ(form->save(), Outcome::saved);
    EXPECT_FALSE(form->hasUnsavedChanges());
    EXPECT_EQ(m_company->defaultOrderConfirmationHeaderNote(), QString());
    EXPECT_EQ(m_company->defaultOrderConfirmationFooterNote(), QString());
    // The group is off, so its texts are stored as none even though the form still held a header
    // and a footer.
    EXPECT_EQ(m_company->defaultQuoteHeaderNote(), std::nullopt);
    // A lone space survives in the header note, whereas the empty invoice notes become none. The
    // mail subject is treated differently: one made only of whitespace also becomes none, yet the
    // body keeps its trailing line break, so texts with content are not trimmed.
    EXPECT_EQ(m_company->defaultHeaderNote(), QStringLiteral(" "));
    EXPECT_EQ(m_company->defaultInvoiceNotes(), std::nullopt);
    EXPECT_EQ(m_company->emailSubjectTemplate(), std::nullopt);
    EXPECT_EQ(m_company->emailBodyTemplate(), QStringLiteral("{Briefanrede}\n"));
    EXPECT_TRUE(m_company->customInvoiceNumbers());
    EXPECT_EQ(m_company->defaultVATCategoryRaw(), QStringLiteral("E"));
    EXPECT_TRUE(m_company->designSettings().deliveryNoteSignature);

    // The shown flag has no value of its own in these checks; it comes back from whether the texts
    // are stored at all. The quote header typed before is therefore gone after reloading.
    const auto reloaded = loadedForm();
    EXPECT_TRUE(reloaded->values().textGroup(TextGroup::orderConfirmation).shown);
    EXPECT_FALSE(reloaded->values().textGroup(TextGroup::quote).shown);
    EXPECT_EQ(reloaded->values().textGroup(TextGroup::quote).header, QString());

    // Own invoice numbers are never stored for France.
    m_company->setCountry(QStringLiteral("fr"));
    // The country is matched regardless of case, here in lower case. The first save stored true,
    // so the false expected below shows that saving actively clears the flag and does not just
    // skip it.
    const auto french = loadedForm();
    french->edit([](auto& v) { v.customInvoiceNumbers = true; });
    ASSERT_EQ(french->save(), Outcome::saved);
    EXPECT_FALSE(m_company->customInvoiceNumbers());
}

TEST_F(InvoiceDefaultsFormTest, AnUnconfirmedVATDefaultIsNotWritten)
{
    // Rate 0 with no category can mean zero rate or exempt. Until the user confirms one, saving
    // must leave the category empty, or a mere guess would become the stored default and load as
    // confirmed next time.
    m_company->setDefaultVATRate(0);
    ASSERT_SAVED(view());
    const auto form = loadedForm();
    ASSERT_FALSE(form->values().defaultVATChoiceConfirmed);
    ASSERT_EQ(form->save(), Outcome::saved);
    EXPECT_EQ(m_company->defaultVATRate(), 0);
    EXPECT_EQ(m_company->defaultVATCategoryRaw(), std::nullopt);
}

TEST_F(InvoiceDefaultsFormTest, AChangedNextNumberLandsInTheCounterOfTheNewPatternsPeriod)
{
    auto* other = view().insert<AdditionalCompany>();
    other->setCompanyName(QStringLiteral("Zweitfirma"));
    ASSERT_SAVED(view());
    // An additional company counts separately from the main one. Its counter type is built from
    // its id, written as 32 hex digits without braces or hyphens, between the co prefix and the
    // -invoice suffix.
    const QString otherKey = QStringLiteral("co") + other->id().toString(QUuid::Id128) + QStringLiteral("-invoice");
    struct Case
    {
        CompanyProfile* company;
        QString pattern;
        QString type;
        int year;
        int next;
    };
    // The year of the counter row follows the pattern as edited, not the one loaded. {YYYY} and
    // {YY} both lead to the 2026 row, while {NNNN} has no year and leads to year 0. The second row
    // starts from the pattern the first one saved.
    const Case cases[] = {
        { m_company, QStringLiteral("{YYYY}-{NNN}"), QStringLiteral("invoice"), 2026, 50 },
        { m_company, QStringLiteral("{NNNN}"), QStringLiteral("invoice"), 0, 60 },
        { other, QStringLiteral("{YY}/{NN}"), otherKey, 2026, 50 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        auto form = loadedForm(c.company);
        form->edit([&](auto& v) { v.sequence(Sequence::invoice).pattern = c.pattern; });
        // The surrounding spaces are deliberate: the text is trimmed before it is read, so \" 50
        // \" is saved as a last number of 49.
        setNext(*form, Sequence::invoice, QStringLiteral(" %1 ").arg(c.next));
        ASSERT_EQ(form->save(), Outcome::saved);
        EXPECT_EQ(counter(c.type, c.year), c.next - 1);
        // After saving, the new number becomes the loaded one, so leaving it in the field does not
        // count as another change.
        EXPECT_EQ(form->loadedNextNumbers().value(Sequence::invoice), c.next);
    }
    // Customer numbers count across years.
    auto form = loadedForm();
    setNext(*form, Sequence::customer, QStringLiteral("120"));
    ASSERT_EQ(form->save(), Outcome::saved);
    EXPECT_EQ(counter(QStringLiteral("customer"), 0), 119);
}

TEST_F(InvoiceDefaultsFormTest, HiddenInvoiceNumbersAreNeitherCheckedNorWritten)
{
    // Two separate reasons hide the field: a full date combined with daily reset, and a number
    // counted per customer through {KD}.
    for (const QString& pattern : { QStringLiteral("{YYYY}{MM}{DD}-{NN}"), QStringLiteral("{KD}-{NNN}") }) {
        auto form = loadedForm();
        form->edit([&](auto& v) {
            v.sequence(Sequence::invoice).pattern = pattern;
            v.invoiceNumberDailyReset = true;
            // This text would be refused in a visible field. The save below succeeds only because
            // a hidden number is not parsed.
            v.sequence(Sequence::invoice).nextNumberText = QStringLiteral("kein Wert");
        });
        EXPECT_TRUE(form->hidesInvoiceNextNumber());
        ASSERT_EQ(form->save(), Outcome::saved) << pattern.toStdString();
        EXPECT_EQ(counterRows(), 0);
    }
    // Checked after the second pass, whose pattern has no full date. Daily reset needs one, so it
    // is stored as off although the edit switched it on.
    EXPECT_FALSE(m_company->invoiceNumberDailyReset());
}

TEST_F(InvoiceDefaultsFormTest, InvalidAndTakenNumbersAreRefusedAndNothingIsWritten)
{
    // The expected messages below are written out in German, so the interface language has to be
    // fixed first.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("de"));
    auto* quote = view().insert<Quote>();
    quote->setQuoteNumber(QStringLiteral("AN-2026-007"));
    auto* confirmed = view().insert<Quote>();
    confirmed->setQuoteNumber(QStringLiteral("AN-2026-001"));
    confirmed->setOrderConfirmationNumber(QStringLiteral("AB-2026-003"));
    ASSERT_SAVED(view());
    // Kept to show at the end that none of the refused saves touched the company, not even its
    // change stamp.
    const Date stamped = m_company->updatedAt();

    // Covers both ends of the range and unreadable text: 0 and -5 are too small, 1000000000 is one
    // above the limit of 999999999, and a word, an empty field and a number with a space inside do
    // not parse.
    for (const QString& typed : { QStringLiteral("0"), QStringLiteral("-5"), QStringLiteral("1000000000"),
             QStringLiteral("zwölf"), QString(), QStringLiteral("1 2") }) {
        auto form = loadedForm();
        setNext(*form, Sequence::quote, typed);
        form->edit([](auto& v) { v.quoteValidityDays = 90; });
        EXPECT_EQ(form->save(), Outcome::refused) << typed.toStdString();
        ASSERT_TRUE(form->nextNumberAlert());
        EXPECT_EQ(form->nextNumberAlert()->title, LocalizedStrings::text(QStringLiteral("numbering.next.invalid.title")));
        EXPECT_EQ(form->nextNumberAlert()->message,
            QStringLiteral("„Nächste Angebotsnummer“ muss eine ganze Zahl zwischen 1 und 999.999.999 sein."));
        // The validity of 90 was valid on its own, yet it is not written either. One bad number
        // refuses the whole save, and the input stays in the form as unsaved.
        EXPECT_EQ(m_company->quoteValidityDays(), 30);
        EXPECT_TRUE(form->hasUnsavedChanges());
    }
    {
        // A Swiss company reads the limit in its own number form.
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("CH"));
        // The active country is shared state outside the form. Resetting it in a destructor also
        // covers the early return of a failed ASSERT in this block.
        struct BackToNone
        {
            ~BackToNone() { CurrencyStore::setActiveCompanyCountry(std::nullopt); }
        } backToNone;
        auto form = loadedForm();
        setNext(*form, Sequence::quote, QStringLiteral("zwölf"));
        EXPECT_EQ(form->save(), Outcome::refused);
        ASSERT_TRUE(form->nextNumberAlert());
        EXPECT_TRUE(form->nextNumberAlert()->message.endsWith(QStringLiteral("zwischen 1 und 999’999’999 sein.")))
            << qPrintable(form->nextNumberAlert()->message);
    }

    auto form = loadedForm();
    // With the date fixed in 2026, 7 becomes AN-2026-007, which the first quote already carries.
    // The warning is available before any save, and the save then refuses the same number.
    setNext(*form, Sequence::quote, QStringLiteral("7"));
    EXPECT_EQ(form->nextNumberWarning(Sequence::quote),
        QStringLiteral("Die Nummer AN-2026-007 ist bereits vergeben. Die nächste freie Nummer ist AN-2026-008."));
    EXPECT_EQ(form->save(), Outcome::refused);
    EXPECT_EQ(form->nextNumberAlert()->title, QStringLiteral("Nächste Angebotsnummer"));
    EXPECT_TRUE(form->nextNumberAlert()->message.startsWith(QStringLiteral("Die Nummer AN-2026-007 ist bereits vergeben.")));
    EXPECT_TRUE(form->nextNumberAlert()->message.endsWith(
        LocalizedStrings::text(QStringLiteral("numbering.next.notSaved"))));

    // Order confirmations are checked as issuing checks them; the proposal skips the used one.
    addCounter(QStringLiteral("orderConfirmation"), 2026, 2);
    ASSERT_SAVED(view());
    auto followUps = loadedForm();
    // The counter ends at 2, so 3 would be next, but AB-2026-003 already stands on a quote. The
    // proposal therefore moves on to 4.
    EXPECT_EQ(followUps->values().sequence(Sequence::orderConfirmation).nextNumberText, QStringLiteral("4"));
    setNext(*followUps, Sequence::orderConfirmation, QStringLiteral("3"));
    EXPECT_TRUE(followUps->nextNumberWarning(Sequence::orderConfirmation));
    EXPECT_EQ(followUps->save(), Outcome::refused);
    EXPECT_EQ(followUps->nextNumberAlert()->title, QStringLiteral("Nächste AB-Nummer"));
    // The refused 3 would have been stored as 2, the value the row already had, so the unchanged
    // stamp in the next check is the stronger proof that nothing was written.
    EXPECT_EQ(counter(QStringLiteral("orderConfirmation"), 2026), 2);
    EXPECT_EQ(m_company->updatedAt(), stamped);
    LocalizedStrings::setInterfaceLanguage(QString());
}

TEST_F(InvoiceDefaultsFormTest, APatternWithoutRunningNumberIsRefused)
{
    auto form = loadedForm();
    form->edit([](auto& v) { v.sequence(Sequence::creditNote).pattern = QStringLiteral("{YYYY}"); });
    EXPECT_EQ(form->save(), Outcome::refused);
    ASSERT_TRUE(form->nextNumberAlert());
    EXPECT_TRUE(form->nextNumberAlert()->message.contains(QStringLiteral("Gutschriften")));
    // The stored pattern is still the earlier one, so the refusal happened before the edited
    // pattern reached the company.
    EXPECT_EQ(m_company->creditNoteNumberPattern(), QStringLiteral("{YYYY}-{NNN}"));

    // A token is one to four capital N in braces, and text around it does not matter. Five N, a
    // lower-case n or an N without braces do not count.
    for (const QString& pattern : { QStringLiteral("{N}"), QStringLiteral("A{NN}B"), QStringLiteral("{NNNN}") })
        EXPECT_TRUE(InvoiceDefaultsForm::patternHasNumberToken(pattern)) << pattern.toStdString();
    for (const QString& pattern : { QString(), QStringLiteral("{NNNNN}"), QStringLiteral("{n}"), QStringLiteral("N") })
        EXPECT_FALSE(InvoiceDefaultsForm::patternHasNumberToken(pattern)) << pattern.toStdString();
}

TEST_F(InvoiceDefaultsFormTest, AFailedSaveRollsBackKeepsTheInputAndStaysUnsaved)
{
    Invoice* frozen = addInvoice(QStringLiteral("RE-2026-001"), QStringLiteral("sent"));
    ASSERT_SAVED(view());
    bool failing = true;
    // Changing an invoice with status sent from inside the save makes that save fail. The flag is
    // captured by reference, so the same hook can be turned off later for the retry.
    view().addWillSaveHook([&failing, frozen](ObjectContext&) {
        if (failing)
            frozen->setAttachmentsData(QByteArray("x"));
    });
    auto form = loadedForm();
    form->edit([](auto& v) { v.defaultPaymentTermDays = 21; });
    setNext(*form, Sequence::quote, QStringLiteral("40"));
    EXPECT_EQ(form->save(), Outcome::failed);
    // Lets pending events run, so that an alert delivered through the event loop has reached the
    // list before it is counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(m_alerts.size(), 1);
    EXPECT_TRUE(m_alerts.first().startsWith(LocalizedStrings::text(QStringLiteral("Speichern fehlgeschlagen")) + u'|'));
    EXPECT_TRUE(m_alerts.first().endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.inputKept"))));
    // The two sides part here: the company is back at 14 days with no pending changes and no new
    // counter row, while the form still holds 21 and 40. Without the rollback, a later save of
    // anything else would carry the failed values along.
    EXPECT_EQ(m_company->defaultPaymentTermDays(), 14);
    EXPECT_FALSE(view().hasChanges());
    EXPECT_EQ(counterRows(), 0);
    EXPECT_EQ(form->values().defaultPaymentTermDays, 21);
    EXPECT_EQ(form->values().sequence(Sequence::quote).nextNumberText, QStringLiteral("40"));
    EXPECT_TRUE(form->hasUnsavedChanges());

    failing = false;
    // Saves again without retyping, which works only because the form kept its input. The next
    // number 40 ends up as a last number of 39.
    EXPECT_EQ(form->save(), Outcome::saved);
    EXPECT_EQ(counter(QStringLiteral("quote"), 2026), 39);
    EXPECT_FALSE(form->hasUnsavedChanges());
}

TEST_F(InvoiceDefaultsFormTest, APatternChangeProposesTheNextNumberOfItsPeriodUnlessTyped)
{
    // The older year is deliberately the higher one. The yearly pattern looks only at 2026 and
    // proposes 4 + 1 = 5, while the yearless pattern must clear both years and proposes 12 + 1 =
    // 13.
    addCounter(QStringLiteral("quote"), 2025, 12);
    addCounter(QStringLiteral("quote"), 2026, 4);
    ASSERT_SAVED(view());
    auto form = loadedForm();
    EXPECT_EQ(form->values().sequence(Sequence::quote).nextNumberText, QStringLiteral("5"));
    form->edit([](auto& v) { v.sequence(Sequence::quote).pattern = QStringLiteral("{NNN}"); });
    // The yearless counter continues after the highest number of the yearly ones.
    EXPECT_EQ(form->values().sequence(Sequence::quote).nextNumberText, QStringLiteral("13"));

    // A number the user typed wins over a proposal: the following pattern change leaves 77 in
    // place, unlike the untouched 5 above, which was replaced.
    setNext(*form, Sequence::quote, QStringLiteral("77"));
    form->edit([](auto& v) { v.sequence(Sequence::quote).pattern = QStringLiteral("{YYYY}-{NNN}"); });
    EXPECT_EQ(form->values().sequence(Sequence::quote).nextNumberText, QStringLiteral("77"));
}

TEST_F(InvoiceDefaultsFormTest, TheLiteralYearBecomesAYearToken)
{
    addCounter(QStringLiteral("invoice"), 2026, 41);
    ASSERT_SAVED(view());
    auto form = loadedForm();
    form->edit([](auto& v) {
        v.sequence(Sequence::invoice).prefix = QStringLiteral("RE-2026-");
        v.sequence(Sequence::invoice).pattern = QStringLiteral("{NNN}");
        // This typed number does not survive replacing the year. The new pattern counts in the
        // 2026 row, which ends at 41, so the field becomes 42.
        v.sequence(Sequence::invoice).nextNumberText = QStringLiteral("3");
    });
    EXPECT_EQ(form->literalYear(Sequence::invoice), 2026);
    form->replaceLiteralYear(Sequence::invoice);
    // The year moves from the prefix to the front of the pattern together with the hyphen after
    // it, so the finished number keeps its look: RE-2026- plus {NNN} becomes RE- plus
    // {YYYY}-{NNN}.
    EXPECT_EQ(form->values().sequence(Sequence::invoice).prefix, QStringLiteral("RE-"));
    EXPECT_EQ(form->values().sequence(Sequence::invoice).pattern, QStringLiteral("{YYYY}-{NNN}"));
    EXPECT_EQ(form->values().sequence(Sequence::invoice).nextNumberText, QStringLiteral("42"));
    EXPECT_EQ(form->literalYear(Sequence::invoice), std::nullopt);

    // A fifth digit follows here, so 2026 is only part of a longer number and must not be taken
    // for a year.
    form->edit([](auto& v) { v.sequence(Sequence::invoice).prefix = QStringLiteral("RE-20261-"); });
    // Takes the year token out of the pattern again, so the missing hint is due to the prefix
    // alone.
    form->edit([](auto& v) { v.sequence(Sequence::invoice).pattern = QStringLiteral("{NNN}"); });
    EXPECT_EQ(form->literalYear(Sequence::invoice), std::nullopt);
}

TEST_F(InvoiceDefaultsFormTest, PatternsWhoseNumbersBelegfeldOneRefusesAreNamedWhileTheCompanyExportsToDatev)
{
    struct Case
    {
        Sequence sequence;
        QString prefix;
        QString pattern;
        std::optional<QString> becomes;
    };
    // Underscore, space and dot turn into hyphens, so \"RE 2026.001\" is named as RE-2026-001.
    // Hyphen and slash are accepted as they are, and such patterns get no hint. Prefix and pattern
    // are checked together as one finished number.
    const Case cases[] = {
        { Sequence::invoice, QStringLiteral("RE_"), QStringLiteral("{YYYY}_{NNN}"), QStringLiteral("RE-2026-001") },
        { Sequence::invoice, QStringLiteral("RE "), QStringLiteral("{YYYY}.{NNN}"), QStringLiteral("RE-2026-001") },
        { Sequence::invoice, QStringLiteral("RE-"), QStringLiteral("{YYYY}/{NNN}"), std::nullopt },
        { Sequence::creditNote, QStringLiteral("GS_"), QStringLiteral("{NNN}"), QStringLiteral("GS-001") },
        { Sequence::cancellation, QStringLiteral("ST-"), QStringLiteral("{YYYY}-{NNN}"), std::nullopt },
        { Sequence::deposit, QStringLiteral("Abschlag "), QStringLiteral("{YYYY}-{NNN}"),
            QStringLiteral("Abschlag-2026-001") },
        // Quotes never reach a booking batch.
        { Sequence::quote, QStringLiteral("AN_"), QStringLiteral("{YYYY}_{NNN}"), std::nullopt },
    };
    m_company->setDatevEnabled(true);
    auto form = loadedForm();
    for (const Case& c : cases) {
        form->edit([&](auto& v) {
            v.sequence(c.sequence).prefix = c.prefix;
            v.sequence(c.sequence).pattern = c.pattern;
            // Fixes the running number at 1, so the expected numbers can end in 001 whatever the
            // counters would propose.
            v.sequence(c.sequence).nextNumberText = QStringLiteral("1");
        });
        const std::optional<QString> hint = form->datevDocumentFieldHint(c.sequence);
        ASSERT_EQ(hint.has_value(), c.becomes.has_value()) << qPrintable(form->preview(c.sequence));
        if (hint) {
            // Builds the expected hint from the form's own preview and the converted number, which
            // keeps the check independent of the interface language.
            EXPECT_EQ(*hint,
                LocalizedStrings::format(QStringLiteral("numberPattern.datevDocumentField.hint %@ %@"),
                    { form->preview(c.sequence), *c.becomes }));
        }
    }
    // Without DATEV the numbers go nowhere that refuses them.
    m_company->setDatevEnabled(false);
    form->edit([](auto& v) { v.sequence(Sequence::invoice).pattern = QStringLiteral("{YYYY}_{NNN}"); });
    EXPECT_EQ(form->datevDocumentFieldHint(Sequence::invoice), std::nullopt);
}

TEST_F(InvoiceDefaultsFormTest, PreviewsShowTheTypedNumberForToday)
{
    struct Case
    {
        Sequence sequence;
        QString prefix;
        QString pattern;
        QString next;
        QString preview;
    };
    // {KD} is previewed with the sample customer K-001 and running number 1, so the typed 42 is
    // ignored there. Text such as abc or -3 also falls back to 1. Yet 1000000000 is shown in full,
    // although saving would refuse it: the preview does not apply the upper limit. Customer
    // numbers are padded to three digits, and longer numbers are never cut.
    const Case cases[] = {
        { Sequence::invoice, QStringLiteral("RE-"), QStringLiteral("{YYYY}-{NNN}"), QStringLiteral("42"), QStringLiteral("RE-2026-042") },
        { Sequence::invoice, QStringLiteral("RE-"), QStringLiteral("{KD}-{NNN}"), QStringLiteral("42"), QStringLiteral("RE-K-001-001") },
        { Sequence::invoice, QStringLiteral("RE-"), QStringLiteral("{YYYY}-{KD}-{NN}"), QStringLiteral("9"), QStringLiteral("RE-2026-K-001-01") },
        { Sequence::invoice, QStringLiteral("RE-"), QStringLiteral("{YYYY}-{NNN}"), QStringLiteral(" 7 "), QStringLiteral("RE-2026-001") },
        { Sequence::quote, QStringLiteral("AN-"), QStringLiteral("{YYYY}-{NNN}"), QStringLiteral("abc"), QStringLiteral("AN-2026-001") },
        { Sequence::deposit, QStringLiteral("AZ-"), QStringLiteral("{YY}{MM}{DD}-{N}"), QStringLiteral("1000000000"), QStringLiteral("AZ-261215-1000000000") },
        { Sequence::customer, QStringLiteral("K-"), QString(), QStringLiteral("5"), QStringLiteral("K-005") },
        { Sequence::customer, QStringLiteral("K-"), QString(), QStringLiteral("-3"), QStringLiteral("K-001") },
        { Sequence::article, QString(), QString(), QStringLiteral("1234"), QStringLiteral("1234") },
    };
    auto form = loadedForm();
    for (const Case& c : cases) {
        form->edit([&](auto& v) {
            auto& s = v.sequence(c.sequence);
            s.prefix = c.prefix;
            // An empty pattern in a row means that the sequence keeps the one it has, as for the
            // customer and article rows, which are only given a prefix.
            if (!c.pattern.isEmpty())
                s.pattern = c.pattern;
            s.nextNumberText = c.next;
        });
        EXPECT_EQ(form->preview(c.sequence), c.preview);
    }
    // In France the invoice keeps its number field, and the preview still names a customer.
    m_company->setCountry(QStringLiteral("FR"));
    form->edit([](auto& v) {
        v.sequence(Sequence::invoice).pattern = QStringLiteral("{KD}/{NN}");
        v.sequence(Sequence::invoice).nextNumberText = QStringLiteral("4");
    });
    EXPECT_FALSE(form->hidesInvoiceNextNumber());
    EXPECT_EQ(form->preview(Sequence::invoice), QStringLiteral("RE-K-001/04"));
}

TEST_F(InvoiceDefaultsFormTest, ParsingTheNextNumber)
{
    using Kind = InvoiceDefaultsForm::ParsedNumber::Kind;
    struct Case
    {
        QString text;
        qint64 loaded;
        Kind kind;
        qint64 number;
    };
    // Unchanged is decided by the number and not by the text, so 007 equals a loaded 7. The
    // twenty-digit row exceeds the 64-bit range and must come out as invalid instead of wrapping
    // round to some acceptable number.
    const Case cases[] = {
        { QStringLiteral(" 12\n"), 12, Kind::unchanged, 12 },
        { QStringLiteral("007"), 7, Kind::unchanged, 7 },
        { QStringLiteral("+8"), 7, Kind::changed, 8 },
        { QStringLiteral("999999999"), 1, Kind::changed, 999999999 },
        { QStringLiteral("0"), 1, Kind::invalid, 0 },
        { QStringLiteral("-5"), 1, Kind::invalid, 0 },
        { QStringLiteral("1000000000"), 1, Kind::invalid, 0 },
        { QStringLiteral("99999999999999999999"), 1, Kind::invalid, 0 },
        { QStringLiteral("12a"), 1, Kind::invalid, 0 },
        { QString(), 1, Kind::invalid, 0 },
    };
    for (const Case& c : cases) {
        const auto parsed = InvoiceDefaultsForm::parseNextNumber(c.text, c.loaded);
        EXPECT_EQ(parsed.kind, c.kind) << c.text.toStdString();
        // For an invalid text the number has no meaning, so the 0 in those rows only fills the
        // column and is not compared.
        if (c.kind != Kind::invalid) {
            EXPECT_EQ(parsed.number, c.number) << c.text.toStdString();
        }
    }
}

TEST_F(InvoiceDefaultsFormTest, TheResetIsOfferedWhileNothingIsIssuedAndReloadsTheForm)
{
    // A draft without a number does not count as issued, so its presence must not block the reset.
    addInvoice(QString(), QStringLiteral("draft"));
    addCounter(QStringLiteral("invoice"), 2026, 17);
    addCounter(QStringLiteral("customer"), 0, 8);
    ASSERT_SAVED(view());
    auto form = loadedForm();
    EXPECT_TRUE(form->resetAllowed());
    EXPECT_EQ(form->values().sequence(Sequence::invoice).nextNumberText, QStringLiteral("18"));
    bool answer = false;
    // Without a number authority the whole reset runs inside this call, which is why the answer
    // can be checked on the next line without waiting.
    form->startNumberingReset([&answer](bool succeeded) { answer = succeeded; });
    EXPECT_TRUE(answer);
    EXPECT_FALSE(form->isResetting());
    // The row stays and is set to 0 rather than deleted, which makes the next number 1. The
    // customer counter keeps its 8, since the reset leaves customer numbers alone.
    EXPECT_EQ(counter(QStringLiteral("invoice"), 2026), 0);
    EXPECT_EQ(counter(QStringLiteral("customer"), 0), 8);
    EXPECT_EQ(form->values().sequence(Sequence::invoice).nextNumberText, QStringLiteral("1"));
    EXPECT_FALSE(form->hasUnsavedChanges());

    auto* issued = view().insert<Quote>();
    issued->setQuoteNumber(QStringLiteral("AN-2026-001"));
    issued->setStatusRaw(QStringLiteral("sent"));
    ASSERT_SAVED(view());
    auto locked = loadedForm();
    EXPECT_FALSE(locked->resetAllowed());
    // Set to true beforehand, so that the false expected below proves the callback was called with
    // a refusal.
    answer = true;
    locked->startNumberingReset([&answer](bool succeeded) { answer = succeeded; });
    EXPECT_FALSE(answer);
    EXPECT_EQ(counter(QStringLiteral("customer"), 0), 8);
}

TEST_F(InvoiceDefaultsFormTest, WithoutProfileNothingLoadsOrSaves)
{
    // Built directly because loadedForm() always sets a profile. Without one the form still offers
    // its built-in defaults, while saving reports the missing profile and a reset does not start,
    // even when no callback is given.
    InvoiceDefaultsForm form(view(), nullptr, [this] { return m_now; });
    form.loadIfNeeded();
    EXPECT_EQ(form.values().sequence(Sequence::invoice).prefix, QStringLiteral("RE-"));
    EXPECT_TRUE(form.allowsPerCustomerNumbers());
    EXPECT_EQ(form.save(), InvoiceDefaultsForm::SaveOutcome::noProfile);
    form.startNumberingReset();
    EXPECT_FALSE(form.isResetting());
}

TEST_F(InvoiceDefaultsFormTest, TheResetReachesTheSharedCountersAndChangesNothingWhenTheyDoNotAnswer)
{
    addCounter(QStringLiteral("quote"), 2026, 6);
    ASSERT_SAVED(view());
    // The test keeps its own pointer to the store that the authority uses, so it can take the
    // shared counters offline and bring them back while the form is in use.
    auto store = std::make_shared<MemoryCounterStore>();
    auto authority = std::make_shared<CasNumberAuthority>(store, 2);
    InvoiceDefaultsForm form(view(), [authority] { return authority; }, [this] { return m_now; });
    form.setProfile(m_company);
    form.loadIfNeeded();
    ASSERT_TRUE(form.resetAllowed());

    store->setOffline(true);
    // The answer may arrive later here, so an optional is needed to tell a reset that has not
    // answered yet from one that answered false.
    std::optional<bool> answer;
    form.startNumberingReset([&answer](bool succeeded) { answer = succeeded; });
    ASSERT_TRUE(TestSupport::waitUntil([&answer] { return answer.has_value(); }));
    EXPECT_FALSE(*answer);
    EXPECT_EQ(counter(QStringLiteral("quote"), 2026), 6) << "nothing changes locally when the database refuses";
    // The form still proposes 6 + 1 = 7. Had the local counter been cleared before the shared one
    // agreed, the two would now count differently.
    EXPECT_EQ(form.values().sequence(Sequence::quote).nextNumberText, QStringLiteral("7"));
    EXPECT_TRUE(form.resetAllowed()) << "it may be tried again";

    store->setOffline(false);
    // Without clearing the earlier answer, the wait below would end at once on the old false.
    answer.reset();
    form.startNumberingReset([&answer](bool succeeded) { answer = succeeded; });
    ASSERT_TRUE(TestSupport::waitUntil([&answer] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_GT(store->loads(), 0) << "the shared counters were reset too";
    EXPECT_EQ(counter(QStringLiteral("quote"), 2026), 0);
    EXPECT_EQ(form.values().sequence(Sequence::quote).nextNumberText, QStringLiteral("1"));
}
