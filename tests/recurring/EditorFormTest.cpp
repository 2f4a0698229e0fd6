// The recurring editor's form: preparation from company, client and stored template, the unsaved
// change test, the client's defaults, the missing entries, writing the template, the invoices a new
// template makes at once, and the save with its rollback.
#include "RecurringTestSupport.h"

#include "recurring/RecurringEditorForm.h"

#include "model/ExpenseDocument.h"
#include "model/RecurringTemplateOrder.h"
#include "store/LocalizedStrings.h"
#include "store/ObjectContext.h"
#include "tax/DeliveryAddress.h"

#include <cmath>
#include <limits>

// Drives the editor form the way a window would: create it, call prepare(), change values, then
// save. prepare() fills the form from the company, the client or a stored template and sets the
// state that later changes are measured against. Shared parts such as lines, taxes and discounts
// for early payment sit in document(), while name, client and schedule belong to the form. Saving
// writes to the same context that the tests read back from, and a failed save must leave both that
// context and the input as they were. The clock stands still at m_now, on which the expected dates
// and counts depend.
class EditorFormTest : public RecurringTest
{
protected:
    // Uses the fixture's company unless another profile is given; useCompany = false passes none
    // at all. The caller has to run prepare() itself, so a test can still change the company or
    // client after this call.
    std::unique_ptr<RecurringEditorForm> form(RecurringEditorForm::Inputs inputs = {}, CompanyProfile* profile = nullptr,
        bool useCompany = true)
    {
        auto result = std::make_unique<RecurringEditorForm>(
            view(), CompanyScope::main(), useCompany ? (profile ? profile : m_company) : nullptr, inputs);
        result->setCalendar(RecurrenceCalendar(berlin()));
        // The clock reads m_now at the time it is asked, through the fixture, which outlives the
        // forms its tests make.
        result->setClock([this] { return m_now; });
        return result;
    }

    // A form with a name, the client and one position of 100 € at 19 %.
    std::unique_ptr<RecurringEditorForm> filledForm()
    {
        // prepare() comes first, so everything set after it counts as input by the user, and the
        // form has unsaved changes when it is returned.
        auto filled = form();
        filled->prepare();
        filled->setName(QStringLiteral("Hosting"));
        filled->setSelectedClient(m_client);
        filled->document().addLineItem();
        // The line is a copy. Changes to it reach the form only through updateLineItem().
        LineItemFormData line = filled->document().lineItems().first();
        line.name = QStringLiteral("Webhosting");
        line.unitPrice = 100;
        filled->document().updateLineItem(line);
        return filled;
    }

    // The client gets no defaults of its own beyond the country, so a test sets just those it
    // wants to see applied.
    Client* addClient(const QString& name)
    {
        auto* client = view().insert<Client>();
        client->setIsCompany(true);
        client->setCompanyName(name);
        client->setCountry(QStringLiteral("DE"));
        return client;
    }

    // 20 May 2025 at 10:00. Moving it changes the counts of past and early invoices below.
    Date m_now = at(2025, 5, 20, 10);
};

// ---- Preparation ---------------------------------------------------------------------------------

TEST_F(EditorFormTest, NewTemplateWithoutCompanyKeepsTheStartingValues)
{
    auto editor = form({}, nullptr, false);
    editor->prepare();
    EXPECT_EQ(editor->document().paymentTermDays(), 14);
    EXPECT_FALSE(editor->document().pricesIncludeVat());
    EXPECT_EQ(editor->document().taxMode(), TaxMode::regular);
    EXPECT_TRUE(editor->document().headerNote().isEmpty());
    EXPECT_TRUE(editor->document().useDirectDebit());
    // The start is the current time, and the end date is proposed one year later.
    EXPECT_EQ(editor->startDate(), m_now);
    EXPECT_EQ(dayOf(editor->endDate()), QDate(2026, 5, 20));
    // Values that prepare() fills in are not changes by the user.
    EXPECT_FALSE(editor->hasUnsavedChanges());
}

TEST_F(EditorFormTest, PaymentTermOfTheClientIsClampedToAYear)
{
    struct Case
    {
        std::optional<int> clientTerm;
        int companyTerm;
        int expected;
    };
    // The client's own term wins over the company's, and either is held between 0 and 365 days:
    // 400 becomes 365, -3 becomes 0. Without a client term the company's 45 is taken, and its 900
    // is cut to 365 as well.
    for (const Case& c : { Case { 400, 30, 365 }, Case { -3, 30, 0 }, Case { 21, 30, 21 }, Case { std::nullopt, 45, 45 },
             Case { std::nullopt, 900, 365 } }) {
        m_company->setDefaultPaymentTermDays(c.companyTerm);
        m_client->setDefaultPaymentTermDaysValue(c.clientTerm);
        auto editor = form({ .prefilledClient = m_client });
        editor->prepare();
        EXPECT_EQ(editor->document().paymentTermDays(), c.expected) << c.clientTerm.value_or(-1) << "/" << c.companyTerm;
        // Clamping happens during preparation, so the corrected number does not count as a change.
        EXPECT_FALSE(editor->hasUnsavedChanges());
    }
}

// Loading a template corrects and completes some values without making the form look edited. The
// two forms opened on the same template show which parts are made anew each time.
TEST_F(EditorFormTest, AnEditedTemplateLoadsCappedLeadDaysFreshLineIdsAndTheCompanysExemption)
{
    m_company->setVatExemptionRaw(QStringLiteral("de.4.14a"));
    RecurringInvoice* recurring = addTemplate({ .mode = QStringLiteral("currentPeriod"), .start = at(2025, 1, 1), .leadDays = 40 });
    recurring->setSkontoPercent(2);
    recurring->setSkontoDays(7);
    recurring->setPurchaseOrderReference(QStringLiteral("PO-7"));
    ASSERT_SAVED(view());

    auto first = form({ .existingItem = recurring });
    first->prepare();
    // The stored 40 days are capped at 27 for a monthly template already in the entry itself, not
    // only in the effective value.
    EXPECT_EQ(first->leadDays(), 27);
    EXPECT_EQ(first->effectiveLeadDays(), 27);
    EXPECT_EQ(first->selectedClient(), m_client);
    // The template was given no exemption here; the one shown comes from the company.
    ASSERT_TRUE(first->document().vatExemption().has_value());
    EXPECT_EQ(first->document().vatExemption()->storedValue(), QStringLiteral("de.4.14a"));
    // A percentage and days in the template switch the first discount tier on; the second has
    // neither and stays off.
    EXPECT_TRUE(first->document().skontoEnabled());
    EXPECT_FALSE(first->document().skonto2Enabled());
    // The field appears because the template holds an order reference. It has no contract
    // reference, so that field stays hidden.
    EXPECT_TRUE(first->showsPurchaseOrderField());
    EXPECT_FALSE(first->showsContractField());
    // Opening and leaving at once: nothing changed, although the client and the seeds were set.
    EXPECT_FALSE(first->hasUnsavedChanges());
    // The number of values compared for unsaved changes. A value added to the snapshot has to
    // raise it; an input left out of the snapshot could be lost on closing without a warning.
    EXPECT_EQ(first->changeSnapshot().size(), 34);

    auto second = form({ .existingItem = recurring });
    second->prepare();
    ASSERT_EQ(first->document().lineItems().size(), 1);
    // Each opening gives the lines new ids, so two forms on one template share none, and neither
    // form shares one with the stored lines.
    EXPECT_NE(first->document().lineItems().first().id, second->document().lineItems().first().id);
    EXPECT_NE(first->document().lineItems().first().id, recurring->lineItemTemplates().first().id);
}

// Loading sets the client, which would normally bring in that client's defaults. The template
// differs from the client in term and header, so any default that slipped through would show.
TEST_F(EditorFormTest, LoadingAnEditedTemplateLeavesItsOwnTextsTermAndTaxAlone)
{
    m_client->setDefaultPaymentTermDaysValue(30);
    m_client->setHeaderNoteTemplate(QStringLiteral("Kopf des Kunden"));
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1) });
    recurring->setPaymentTermDays(10);
    recurring->setHeaderNote(QStringLiteral("Eigener Kopf"));
    recurring->setTaxModeRaw(QStringLiteral("reverseCharge"));
    ASSERT_SAVED(view());

    auto editor = form({ .existingItem = recurring });
    editor->prepare();
    EXPECT_EQ(editor->document().paymentTermDays(), 10);
    EXPECT_EQ(editor->document().headerNote(), QStringLiteral("Eigener Kopf"));
    EXPECT_EQ(editor->document().taxMode(), TaxMode::reverseCharge);
    // Reverse charge does not alter the rate of a loaded line; it stays at 19 %.
    EXPECT_EQ(editor->document().lineItems().first().vatRate, 0.19);
    EXPECT_FALSE(editor->hasUnsavedChanges());
}

TEST_F(EditorFormTest, UntouchedDefaultsFollowAnotherClientAndDirectDebitComesBack)
{
    Client* other = addClient(QStringLiteral("Gärtnerei Lind"));
    other->setDefaultPaymentTermDaysValue(45);
    other->setHeaderNoteTemplate(QStringLiteral("Kopf Lind"));
    other->setFooterNoteTemplate(QStringLiteral("Fuß Lind"));
    auto editor = form({ .prefilledClient = m_client });
    editor->prepare();
    // Both changes are made by hand, but they are treated differently when the client changes: the
    // written header stays, the direct debit switch does not.
    editor->document().setUseDirectDebit(false);
    editor->document().setHeaderNote(QStringLiteral("Selbst geschrieben"));

    // The footer and the term were never touched, so they take the new client's values.
    editor->setSelectedClient(other);
    EXPECT_EQ(editor->document().headerNote(), QStringLiteral("Selbst geschrieben"));
    EXPECT_EQ(editor->document().footerNote(), QStringLiteral("Fuß Lind"));
    EXPECT_EQ(editor->document().paymentTermDays(), 45);
    // Changing from one client to another switches direct debit on again, whatever was chosen for
    // the first.
    EXPECT_TRUE(editor->document().useDirectDebit());
}

TEST_F(EditorFormTest, TheFirstClientOfANewTemplateKeepsTheDirectDebitSwitch)
{
    auto editor = form();
    editor->prepare();
    editor->document().setUseDirectDebit(false);
    // There was no client before this one, so choosing it is no change of client and the switch
    // stays off.
    editor->setSelectedClient(m_client);
    EXPECT_FALSE(editor->document().useDirectDebit());
}

// ---- Schedule ------------------------------------------------------------------------------------

TEST_F(EditorFormTest, LeadDaysAreCappedOnEveryIntervalChange)
{
    auto editor = form();
    editor->prepare();
    editor->setServicePeriodMode(RecurringServicePeriodMode::currentPeriod);
    editor->setLeadDays(20);
    // The cap works on the entry itself: 20 becomes 6 and the 20 is gone, so going back to monthly
    // does not restore it.
    editor->setInterval(RecurrenceInterval::weekly);
    EXPECT_EQ(editor->leadDays(), 6);
    editor->setInterval(RecurrenceInterval::monthly);
    EXPECT_EQ(editor->leadDays(), 6);

    editor->setLeadDays(0);
    // addLead() proposes 14 days, or the cap if that is lower, which gives 6 for a weekly
    // interval.
    editor->addLead();
    EXPECT_EQ(editor->leadDays(), 14);
    editor->setInterval(RecurrenceInterval::weekly);
    // Set back to zero first, because the change to weekly has already capped the 14 at 6 and the
    // proposal could not be told apart from it.
    editor->setLeadDays(0);
    editor->addLead();
    EXPECT_EQ(editor->leadDays(), 6);

    // Another mode keeps the entry but counts no lead.
    editor->setServicePeriodMode(RecurringServicePeriodMode::previousPeriod);
    EXPECT_EQ(editor->leadDays(), 6);
    // The entry is kept for a return to currentPeriod, while the effective lead is what counts for
    // the schedule.
    EXPECT_EQ(editor->effectiveLeadDays(), 0);
}

// ---- Missing entries -----------------------------------------------------------------------------

TEST_F(EditorFormTest, MissingEntriesComeInTheirOrder)
{
    auto editor = form();
    editor->prepare();
    // The list follows the order of the form, and the texts are the labels that the user sees.
    EXPECT_EQ(editor->missingFields(), (QStringList { QStringLiteral("Bezeichnung"), QStringLiteral("Kunde"), QStringLiteral("Positionen") }));
    editor->setName(QStringLiteral("   "));
    editor->setSelectedClient(m_client);
    EXPECT_EQ(editor->missingFields(), QStringList { QStringLiteral("Positionen") });
    // A line of plain text is enough to satisfy the check for positions.
    editor->document().addTextItem();
    // A delivery place is optional, but once added it must be complete; removing it drops the
    // demand again.
    editor->addDeliveryPlace();
    EXPECT_EQ(editor->missingFields(), QStringList { QStringLiteral("Liefer-/Leistungsort (Straße, PLZ, Ort, Land)") });
    editor->removeDeliveryPlace();
    EXPECT_TRUE(editor->missingFields().isEmpty());
}

TEST_F(EditorFormTest, SkontoTiersAreChecked)
{
    struct Case
    {
        double percent;
        int days;
        // If false, the second tier still gets its numbers below, but they must not be checked.
        bool second;
        double percent2;
        int days2;
        int term;
        QStringList expected;
    };
    const QString staffel = QStringLiteral("Zweite Skonto-Staffel");
    // With 2 % in 7 days and a term of 14, the second tier must come later than 7 days, no later
    // than the term, and with a lower rate: 1 % in 14 days passes, 7 days, 30 days or 3 % fail.
    // Rates of 0 and 100 are refused. The first period may equal the term but not exceed it, so 14
    // days pass and 20 do not. A second rate of 0 has a message of its own instead of the general
    // one for the tier.
    const QList<Case> cases {
        { 2, 7, true, 1, 14, 14, {} },
        { 2, 7, true, 1, 7, 14, { staffel } },
        { 2, 7, true, 1, 30, 14, { staffel } },
        { 2, 7, true, 3, 10, 14, { staffel } },
        { 2, 7, true, 1, 14, 10, { staffel } },
        { 100, 7, false, 1, 14, 14, { QStringLiteral("Skontosatz") } },
        { 0, 7, false, 1, 14, 14, { QStringLiteral("Skontosatz") } },
        { 2, 20, false, 1, 14, 14, { QStringLiteral("Skonto-Frist") } },
        { 2, 14, false, 1, 14, 14, {} },
        { 2, 1, false, 1, 14, 0, { QStringLiteral("Skonto-Frist") } },
        { 2, 7, true, 0, 14, 14, { QStringLiteral("Skontosatz 2") } },
    };
    for (const Case& c : cases) {
        // A filled form has no other gaps, so the list holds nothing but the discount's messages.
        auto editor = filledForm();
        InvoiceEditorViewModel& document = editor->document();
        document.setPaymentTermDays(c.term);
        document.setSkontoEnabled(true);
        document.setSkontoPercent(c.percent);
        document.setSkontoDays(c.days);
        document.setSkonto2Enabled(c.second);
        document.setSkonto2Percent(c.percent2);
        document.setSkonto2Days(c.days2);
        EXPECT_EQ(editor->missingFields(), c.expected)
            << c.percent << "/" << c.days << " " << c.percent2 << "/" << c.days2 << " term " << c.term;
    }
}

TEST_F(EditorFormTest, SkontoUnderDirectDebitIsNeitherCheckedNorStored)
{
    m_client->setUsesDirectDebit(true);
    auto editor = filledForm();
    InvoiceEditorViewModel& document = editor->document();
    document.setSkontoEnabled(true);
    // 100 % would be refused on its own, so an empty list shows that the check is skipped and not
    // passed.
    document.setSkontoPercent(100);
    ASSERT_TRUE(editor->directDebitInUse());
    EXPECT_TRUE(editor->missingFields().isEmpty());

    const Result<RecurringEditorForm::Saved> saved = editor->save();
    ASSERT_TRUE(saved.ok()) << saved.error().description().toStdString();
    // The form still holds the 100 %, but the template gets zeros, as an early payment discount
    // makes no sense for a collected amount.
    EXPECT_EQ(saved.value().recurring->skontoPercent(), 0);
    EXPECT_EQ(saved.value().recurring->skontoDays(), 0);

    // Switched off, the discount is asked for and checked again.
    document.setUseDirectDebit(false);
    // The entry was not erased by the save, so the check finds the 100 % again.
    EXPECT_EQ(editor->missingFields(), QStringList { QStringLiteral("Skontosatz") });
}

// The client allows direct debit and the switch is on by default, yet the company's country rules
// it out. The discount is therefore checked as for a normal payment.
TEST_F(EditorFormTest, ASwissCompanyNeverOffersDirectDebit)
{
    m_company->setCountry(QStringLiteral("CH"));
    m_client->setUsesDirectDebit(true);
    auto editor = filledForm();
    EXPECT_FALSE(editor->offersDirectDebit());
    editor->document().setSkontoEnabled(true);
    editor->document().setSkontoPercent(100);
    EXPECT_EQ(editor->missingFields(), QStringList { QStringLiteral("Skontosatz") });
}

TEST_F(EditorFormTest, TheDeliveryPlaceStartsWithTheCountry)
{
    struct Case
    {
        QString companyCountry;
        std::optional<QString> clientCountry;
        QString expected;
    };
    // Without a client the company's country is proposed. A client's country wins over it and is
    // turned from a name into its code, Deutschland into DE; a name that is not known is taken
    // over as it stands.
    for (const Case& c : { Case { QStringLiteral("AT"), std::nullopt, QStringLiteral("AT") },
             Case { QStringLiteral("DE"), QStringLiteral("Deutschland"), QStringLiteral("DE") },
             Case { QStringLiteral("DE"), QStringLiteral("Atlantis"), QStringLiteral("Atlantis") } }) {
        m_company->setCountry(c.companyCountry);
        m_client->setCountry(c.clientCountry.value_or(QString()));
        auto editor = form();
        editor->prepare();
        if (c.clientCountry)
            editor->setSelectedClient(m_client);
        editor->addDeliveryPlace();
        EXPECT_TRUE(editor->document().hasDeliveryAddress());
        EXPECT_EQ(editor->document().deliveryAddress().country, c.expected);
    }
}

// ---- Writing -------------------------------------------------------------------------------------

TEST_F(EditorFormTest, ANewTemplateIsWrittenAsTheFormHoldsIt)
{
    // A French company, because only there is the nature of operations stored.
    m_company->setCountry(QStringLiteral("FR"));
    auto editor = filledForm();
    InvoiceEditorViewModel& document = editor->document();
    // A new template starts at noon of the chosen day, so 08:15 becomes 12:00, and its next date
    // is the same instant.
    editor->setStartDate(at(2025, 3, 3, 8, 15));
    editor->setServicePeriodMode(RecurringServicePeriodMode::generationDay);
    // Stored as 0, since the mode above allows no lead.
    editor->setLeadDays(14);
    document.setSkontoEnabled(true);
    // Rounded to two decimals when written, giving 2.35.
    document.setSkontoPercent(2.345);
    document.setSkontoDays(7);
    // The second tier gets values but is never switched on, so zeros are stored for it.
    document.setSkonto2Percent(1);
    document.setSkonto2Days(14);
    document.setDiscountValue(5);
    // The blanks are removed first, then the text is cut to 30 characters. In the other order the
    // three blanks would use up part of the 30.
    document.setDiscountLabel(QStringLiteral("   Treuerabatt für langjährige Kunden im Jahr 2025"));
    document.setPurchaseOrderReference(QStringLiteral("  4500123456 \n"));
    // Blanks alone count as no reference, so nothing is stored rather than an empty text.
    document.setContractReference(QStringLiteral("   "));
    document.setOperationNature(OperationNature::mixed);
    document.addTextItem();
    document.addPageBreak();

    const Result<RecurringEditorForm::Saved> saved = editor->save();
    ASSERT_TRUE(saved.ok()) << saved.error().description().toStdString();
    RecurringInvoice* stored = saved.value().recurring;
    EXPECT_EQ(stored->startDate(), at(2025, 3, 3, 12));
    EXPECT_EQ(stored->nextGenerationDate(), at(2025, 3, 3, 12));
    EXPECT_EQ(stored->leadDays(), 0);
    EXPECT_EQ(stored->skontoPercent(), 2.35);
    EXPECT_EQ(stored->skontoDays(), 7);
    EXPECT_EQ(stored->skonto2Percent(), 0);
    EXPECT_EQ(stored->skonto2Days(), 0);
    EXPECT_EQ(stored->discountLabel(), QStringLiteral("Treuerabatt für langjährige Ku"));
    EXPECT_EQ(stored->purchaseOrderReference(), QStringLiteral("4500123456"));
    EXPECT_FALSE(stored->contractReference().has_value());
    EXPECT_EQ(stored->operationNatureRaw(), QStringLiteral("mixed"));
    EXPECT_FALSE(stored->companyID().has_value());
    // A new template can be due at once, so the caller is told to run the schedule.
    EXPECT_TRUE(saved.value().runsSchedule);
    const QList<RecurringLineItemTemplate> lines = stored->lineItemTemplates();
    ASSERT_EQ(lines.size(), 3);
    // A normal position carries no type; the text and page break lines do.
    EXPECT_FALSE(lines[0].itemType.has_value());
    EXPECT_EQ(lines[0].vatRate, 0.19);
    EXPECT_EQ(lines[1].itemType, QStringLiteral("text"));
    EXPECT_EQ(lines[2].itemType, QStringLiteral("pageBreak"));
    // After a successful save the written state becomes the new basis for the comparison.
    EXPECT_FALSE(editor->hasUnsavedChanges());
}

TEST_F(EditorFormTest, OnlyAFrenchCompanyStoresTheNatureOfOperations)
{
    // The form accepts a nature of operations in both cases; the country decides only whether it
    // is written.
    for (const auto& [country, expected] : { std::pair { QStringLiteral("FR"), std::optional(QStringLiteral("goods")) },
             std::pair { QStringLiteral("LU"), std::optional<QString>() } }) {
        m_company->setCountry(country);
        auto editor = filledForm();
        EXPECT_EQ(editor->isFrenchCompany(), country == QStringLiteral("FR"));
        editor->document().setOperationNature(OperationNature::goods);
        // writeTemplate() is the part of save() that fills the template, so it can be tested
        // without storing anything.
        const Result<RecurringInvoice*> written = editor->writeTemplate();
        ASSERT_TRUE(written.ok());
        EXPECT_EQ(written.value()->operationNatureRaw(), expected) << country.toStdString();
    }
}

TEST_F(EditorFormTest, StoredRatesAndLabelsFollowTheTaxationAndTheDiscount)
{
    struct Case
    {
        TaxMode mode;
        std::optional<QString> category;
        double discount;
        double expectedRate;
        std::optional<QString> expectedCategory;
        std::optional<QString> expectedLabel;
    };
    // The 7 % survives only for a taxed line under regular taxation. An exempt line with category
    // E is written with rate 0, and so is each line of a Kleinunternehmer. The label is kept only
    // along with a discount, so in the first case it is dropped.
    const QList<Case> cases {
        { TaxMode::regular, std::nullopt, 0, 0.07, std::nullopt, std::nullopt },
        { TaxMode::regular, QStringLiteral("E"), 5, 0, QStringLiteral("E"), QStringLiteral("Rabatt Q") },
        { TaxMode::kleinunternehmer, std::nullopt, 5, 0, std::nullopt, QStringLiteral("Rabatt Q") },
    };
    for (const Case& c : cases) {
        // Taken before the form writes, so that the template of this case can be removed again at
        // the end of the loop.
        const ChangeSnapshot before = view().changeSnapshot();
        auto editor = filledForm();
        InvoiceEditorViewModel& document = editor->document();
        LineItemFormData line = document.lineItems().first();
        line.vatRate = 0.07;
        line.vatCategoryRaw = c.category;
        document.updateLineItem(line);
        document.setTaxMode(c.mode);
        if (c.category)
            document.setVatExemption(VATExemption::custom(QStringLiteral("Steuerfrei nach § 4")));
        document.setDiscountValue(c.discount);
        document.setDiscountLabel(QStringLiteral(" Rabatt Q "));
        const Result<RecurringInvoice*> written = editor->writeTemplate();
        ASSERT_TRUE(written.ok());
        const RecurringLineItemTemplate stored = written.value()->lineItemTemplates().first();
        EXPECT_EQ(stored.vatRate, c.expectedRate) << c.mode.rawValue().toStdString();
        EXPECT_EQ(stored.vatCategoryRaw, c.expectedCategory);
        EXPECT_EQ(written.value()->discountLabel(), c.expectedLabel);
        // An exemption is stored only where a line uses it and the taxation is regular.
        EXPECT_EQ(written.value()->vatExemptionRaw().has_value(), c.category.has_value() && c.mode == TaxMode::regular);
        view().rollBack(before);
    }
}

// Editing differs from creating in two points: the start keeps its time of day, here 09:00, and
// the next date is left where the schedule had put it, so a changed start does not bill past
// periods again.
TEST_F(EditorFormTest, EditsKeepTheNextDateAndGiveLinesNewIdsOnEverySave)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1), .next = at(2025, 6, 1) });
    auto editor = form({ .existingItem = recurring });
    editor->prepare();
    editor->setStartDate(at(2025, 2, 1, 9));
    ASSERT_TRUE(editor->save().ok());
    // Copied before the second save, because that save replaces the lines and their ids.
    const QUuid firstID = recurring->lineItemTemplates().first().id;
    EXPECT_EQ(recurring->startDate(), at(2025, 2, 1, 9));
    EXPECT_EQ(recurring->nextGenerationDate(), at(2025, 6, 1));

    editor->setName(QStringLiteral("Wartung 2"));
    const Result<RecurringEditorForm::Saved> second = editor->save();
    ASSERT_TRUE(second.ok());
    EXPECT_NE(recurring->lineItemTemplates().first().id, firstID);
    // Neither save changed the lead days: no schedule run.
    EXPECT_FALSE(second.value().runsSchedule);
}

TEST_F(EditorFormTest, ChangedLeadDaysRunTheSchedule)
{
    RecurringInvoice* recurring
        = addTemplate({ .mode = QStringLiteral("currentPeriod"), .start = at(2025, 1, 1), .next = at(2025, 6, 1), .leadDays = 5 });
    auto editor = form({ .existingItem = recurring });
    editor->prepare();
    // The entry of 5 days is not touched, but the new mode makes the stored lead 0. That is a
    // change, and the due limit moves with it.
    editor->setServicePeriodMode(RecurringServicePeriodMode::generationDay);
    const Result<RecurringEditorForm::Saved> saved = editor->save();
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved.value().runsSchedule);
    // The result also names the company, so that the caller can run the schedule for it.
    EXPECT_EQ(saved.value().company, m_company);
    EXPECT_EQ(recurring->leadDays(), 0);
}

TEST_F(EditorFormTest, LinesThatCannotBeStoredRefuseTheSave)
{
    auto editor = filledForm();
    LineItemFormData line = editor->document().lineItems().first();
    // A quantity that is not a number cannot be stored, so the save stops with an error about the
    // lines.
    line.quantity = std::numeric_limits<double>::quiet_NaN();
    editor->document().updateLineItem(line);
    const Result<RecurringEditorForm::Saved> saved = editor->save();
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(RecurringEditorForm::saveFailureMessage(saved.error()).contains(QStringLiteral("Positionen")));
    // Nothing may remain from the attempt, neither a template without lines nor one with damaged
    // ones.
    EXPECT_TRUE(view().fetch<RecurringInvoice>(RecurringInvoice::fetchRequest()).value().isEmpty());
    EXPECT_EQ(editor->name(), QStringLiteral("Hosting"));
}

TEST_F(EditorFormTest, AFailedSaveRollsBackAndKeepsTheInput)
{
    RecurringInvoice* recurring = addTemplate({ .start = at(2025, 1, 1) });
    // The hook adds a document one byte over the allowed size to each save, so the save fails
    // although the form's own data is in order.
    view().addWillSaveHook([](ObjectContext& context) {
        auto* document = context.insert<ExpenseDocument>();
        document->setFileData(QByteArray(int(ExpenseDocument::maximumByteSize) + 1, 'x'));
    });
    auto created = filledForm();
    ASSERT_FALSE(created->save().ok());
    // The new template is gone, and the one made before the save is still there: the rollback goes
    // back to the state before the attempt and no further.
    EXPECT_EQ(view().fetch<RecurringInvoice>(RecurringInvoice::fetchRequest()).value().size(), 1);
    EXPECT_EQ(created->name(), QStringLiteral("Hosting"));
    // The input is still unsaved, so closing the window has to warn about it.
    EXPECT_TRUE(created->hasUnsavedChanges());

    auto edited = form({ .existingItem = recurring });
    edited->prepare();
    edited->setName(QStringLiteral("Geändert"));
    const Result<RecurringEditorForm::Saved> saved = edited->save();
    ASSERT_FALSE(saved.ok());
    // The stored template has its old name back while the form shows the new one, so the user can
    // simply try again.
    EXPECT_EQ(recurring->name(), QStringLiteral("Wartungsvertrag"));
    EXPECT_EQ(edited->name(), QStringLiteral("Geändert"));
    EXPECT_TRUE(RecurringEditorForm::saveFailureMessage(saved.error()).endsWith(LocalizedStrings::text(QStringLiteral("saveFailure.inputKept"))));
}

// ---- Invoices made at once -----------------------------------------------------------------------

TEST_F(EditorFormTest, ImmediateInvoicesOfANewTemplate)
{
    struct Case
    {
        const char* what;
        RecurrenceInterval interval;
        Date start;
        std::optional<Date> end;
        RecurringServicePeriodMode mode;
        int lead;
        // First the invoices already due, then those that only the lead days bring forward.
        RecurringEditorForm::ImmediateCounts expected;
    };
    const RecurringServicePeriodMode day = RecurringServicePeriodMode::generationDay;
    // On 20 May the limit without lead is the start of 21 May. A start on 20 April gives two
    // dates, and tomorrow gives none. Five years of weeks would be 261 dates, but the count stops
    // at 101. An end on 1 April leaves 20 February and 20 March. The lead of 40 is capped at 27
    // days, which moves the limit to 17 June: 30 May comes early, 30 June does not.
    const QList<Case> cases {
        { "starting today", RecurrenceInterval::monthly, at(2025, 5, 20, 9), {}, day, 0, { 1, 0 } },
        { "a month ago", RecurrenceInterval::monthly, at(2025, 4, 20), {}, day, 0, { 2, 0 } },
        { "weekly five years ago", RecurrenceInterval::weekly, at(2020, 5, 20), {}, day, 0, { 101, 0 } },
        { "ended before today", RecurrenceInterval::monthly, at(2025, 2, 20), at(2025, 4, 1), day, 0, { 2, 0 } },
        { "lead brings one ahead", RecurrenceInterval::monthly, at(2025, 5, 30), {}, RecurringServicePeriodMode::currentPeriod, 40, { 0, 1 } },
        { "tomorrow without lead", RecurrenceInterval::monthly, at(2025, 5, 21), {}, day, 0, { 0, 0 } },
    };
    for (const Case& c : cases) {
        auto editor = form();
        editor->prepare();
        editor->setInterval(c.interval);
        editor->setStartDate(c.start);
        // The form holds the switch and the date apart, since it proposes an end date even when
        // there is none.
        editor->setHasEndDate(c.end.has_value());
        if (c.end)
            editor->setEndDate(*c.end);
        editor->setServicePeriodMode(c.mode);
        editor->setLeadDays(c.lead);
        EXPECT_EQ(editor->immediateInvoiceCounts(), c.expected) << c.what;
    }
    RecurringInvoice* recurring = addTemplate({ .start = at(2020, 1, 1) });
    auto edited = form({ .existingItem = recurring });
    edited->prepare();
    // For a stored template nothing is announced, although its start lies five years back, because
    // the schedule already looks after it.
    EXPECT_EQ(edited->immediateInvoiceCounts(), RecurringEditorForm::ImmediateCounts {});
}

TEST_F(EditorFormTest, ThePastMessageNamesTheCountAndTheLead)
{
    auto editor = form();
    editor->prepare();
    editor->setStartDate(at(2025, 4, 1));
    // 1 April and 1 May are due. The blank before the 2 keeps a count such as 12 from matching.
    EXPECT_TRUE(editor->pastInvoicesMessage().contains(QStringLiteral(" 2 Rechnungen")));
    EXPECT_FALSE(editor->pastInvoicesMessage().endsWith(LocalizedStrings::text(QStringLiteral("recurring.lead.pastWarning.ahead"))));
    editor->setServicePeriodMode(RecurringServicePeriodMode::currentPeriod);
    editor->setLeadDays(27);
    // 27 lead days move the limit to 17 June, so the invoice of 1 June is made as well and the
    // message gains a closing sentence about it.
    EXPECT_TRUE(editor->pastInvoicesMessage().endsWith(LocalizedStrings::text(QStringLiteral("recurring.lead.pastWarning.ahead"))));
}
