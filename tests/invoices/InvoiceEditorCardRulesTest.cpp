// The rules the editor's cards apply while the user edits: service dates kept in order, the next
// proposed service day, the delivery address, the reverse-charge VAT-ID hint, payment coverage and
// the deposit rows.
#include "InvoiceDocumentFixtures.h"

#include "invoices/DepositOffer.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "payments/InvoicePaymentLedger.h"

#include <QDate>

using InvoiceEditorTestSupport::localTime;

// Exercises the editor's view model the way its cards do: a value is set, and the test then reads
// what the model adjusted or derived from it. Most tests start from filledEditor, with one client
// and 119 due, while those without a client use makeEditor. The last test works on stored deposit
// invoices and their payments and returns to the editor only for the ticks.
class InvoiceEditorCardRulesTest : public InvoiceDocumentTest
{
};

TEST_F(InvoiceEditorCardRulesTest, MonthModeTurnsAPeriodIntoTheWholeMonthOfItsStart)
{
    auto editor = filledEditor();
    editor->setServicePeriodStart(localTime(2024, 3, 15));
    editor->setServicePeriodEnd(localTime(2024, 4, 2));
    // The month comes from the start alone: 15 March to 2 April becomes 1 to 31 March, and the
    // April end is dropped.
    editor->setDeliveryEntryMode(DeliveryEntryMode::month);
    EXPECT_EQ(editor->servicePeriodStart().localDay(), QDate(2024, 3, 1));
    EXPECT_EQ(editor->servicePeriodEnd().localDay(), QDate(2024, 3, 31));
    // Back to a period keeps the month's bounds.
    editor->setDeliveryEntryMode(DeliveryEntryMode::period);
    EXPECT_EQ(editor->deliveryEntryMode(), DeliveryEntryMode::period);
    EXPECT_EQ(editor->servicePeriodEnd().localDay(), QDate(2024, 3, 31));
}

TEST_F(InvoiceEditorCardRulesTest, PeriodStaysInOrderWhicheverEndMoves)
{
    auto editor = filledEditor();
    editor->setServicePeriodStart(localTime(2024, 3, 1));
    editor->setServicePeriodEnd(localTime(2024, 3, 10));
    // The InOrder setters take the other end along when the order would break. Moving the start
    // from 1 to 20 March passes the end on the 10th, so the end becomes the 20th as well.
    editor->setServicePeriodStartInOrder(localTime(2024, 3, 20));
    EXPECT_EQ(editor->servicePeriodEnd().localDay(), QDate(2024, 3, 20));
    // The same in the other direction: an end on 28 February lies before the start on 20 March and
    // pulls it back.
    editor->setServicePeriodEndInOrder(localTime(2024, 2, 28));
    EXPECT_EQ(editor->servicePeriodStart().localDay(), QDate(2024, 2, 28));
    // Equal dates stay as they are.
    editor->setServicePeriodStartInOrder(localTime(2024, 2, 28));
    EXPECT_EQ(editor->servicePeriodEnd().localDay(), QDate(2024, 2, 28));
}

TEST_F(InvoiceEditorCardRulesTest, NewServiceDayLeavesAGapSoItIsPrintedApart)
{
    auto editor = filledEditor();
    editor->setServiceDayDrafts({ { QUuid::createUuid(), localTime(2024, 3, 10), localTime(2024, 3, 10), false } });
    editor->addServiceDay(false);
    ASSERT_EQ(editor->serviceDayDrafts().size(), 2);
    // The proposal is 10 + 2 = 12 March. The 11th stays free, so the two days count as two ranges
    // and do not run together.
    EXPECT_EQ(editor->serviceDayDrafts().last().start.localDay(), QDate(2024, 3, 12));
    EXPECT_EQ(editor->serviceDayRanges().size(), 2);
    // A range proposes two days after its end; the end of the last merged range counts.
    editor->setServiceDayDrafts({ { QUuid::createUuid(), localTime(2024, 3, 30), localTime(2024, 4, 2), true },
        { QUuid::createUuid(), localTime(2024, 3, 1), localTime(2024, 3, 1), false } });
    editor->addServiceDay(true);
    // The range ending on 2 April is not the last row of the list, yet the proposal is 4 April:
    // the latest date counts, not the row order.
    EXPECT_EQ(editor->serviceDayDrafts().last().start.localDay(), QDate(2024, 4, 4));
    EXPECT_TRUE(editor->serviceDayDrafts().last().isRange);
}

TEST_F(InvoiceEditorCardRulesTest, DaysModeStartsWithOneRowAndOtherModesKeepTheRows)
{
    auto editor = filledEditor();
    editor->setDeliveryEntryMode(DeliveryEntryMode::days);
    // Entering days mode with an empty list adds a first row dated today, so there is something to
    // edit.
    ASSERT_EQ(editor->serviceDayDrafts().size(), 1);
    EXPECT_EQ(editor->serviceDayDrafts().first().start.localDay(), QDate::currentDate());
    editor->setDeliveryEntryMode(DeliveryEntryMode::date);
    // The row survived the switch to a single date, so coming back must not add a second one.
    editor->setDeliveryEntryMode(DeliveryEntryMode::days);
    EXPECT_EQ(editor->serviceDayDrafts().size(), 1);
}

TEST_F(InvoiceEditorCardRulesTest, RemovingAServiceDayTakesOnlyThatRowAndRangesKeepTheirOrder)
{
    auto editor = filledEditor();
    // Both rows start on the same day, so only the id can tell them apart when one is removed.
    const ServiceDayDraft a { QUuid::createUuid(), localTime(2024, 5, 6), localTime(2024, 5, 6), false };
    ServiceDayDraft b { QUuid::createUuid(), localTime(2024, 5, 6), localTime(2024, 5, 8), true };
    editor->setServiceDayDrafts({ a, b });
    editor->removeServiceDay(a.id);
    ASSERT_EQ(editor->serviceDayDrafts().size(), 1);
    EXPECT_EQ(editor->serviceDayDrafts().first().id, b.id);
    b.start = localTime(2024, 5, 20);
    // The flag says which end the user moved. With true the start leads: 20 May lies after the end
    // on 8 May, so the end follows.
    editor->updateServiceDay(b, true);
    EXPECT_EQ(editor->serviceDayDrafts().first().end.localDay(), QDate(2024, 5, 20));
    // Read back because the editor has moved the end itself; the local copy still holds the old
    // one.
    b = editor->serviceDayDrafts().first();
    b.end = localTime(2024, 5, 1);
    // With false the end leads, and the start is pulled back to 1 May.
    editor->updateServiceDay(b, false);
    EXPECT_EQ(editor->serviceDayDrafts().first().start.localDay(), QDate(2024, 5, 1));
}

TEST_F(InvoiceEditorCardRulesTest, DeliveryAddressTakesTheClientsCountryOnlyWhenEmpty)
{
    auto editor = filledEditor();
    // A country stored by its name is turned into its code.
    m_client->setCountry(QStringLiteral("Deutschland"));
    editor->addDeliveryAddress(m_company);
    EXPECT_TRUE(editor->hasDeliveryAddress());
    EXPECT_EQ(editor->deliveryAddress().country, QStringLiteral("DE"));
    editor->removeDeliveryAddress();
    EXPECT_FALSE(editor->hasDeliveryAddress());
    EXPECT_TRUE(editor->deliveryAddress().isEmpty());

    // A name that matches no country is taken over unchanged instead of being replaced by a
    // default.
    m_client->setCountry(QStringLiteral("Atlantis"));
    editor->addDeliveryAddress(m_company);
    EXPECT_EQ(editor->deliveryAddress().country, QStringLiteral("Atlantis"));

    // An address with content is left alone.
    editor->setHasDeliveryAddress(false);
    DeliveryAddress typed;
    typed.city = QStringLiteral("Wien");
    typed.country = QStringLiteral("AT");
    // Filled in while the address is switched off, so addDeliveryAddress finds content and must
    // neither clear it nor change the country.
    editor->setDeliveryAddress(typed);
    editor->addDeliveryAddress(m_company);
    EXPECT_EQ(editor->deliveryAddress(), typed);

    // Without a client the company's home country; an unknown company country counts as DE.
    auto other = makeEditor();
    m_company->setCountry(QStringLiteral("CH"));
    other->addDeliveryAddress(m_company);
    EXPECT_EQ(other->deliveryAddress().country, QStringLiteral("CH"));
    EXPECT_EQ(InvoiceEditorViewModel::homeCountryCode(nullptr), QStringLiteral("DE"));
    m_company->setCountry(QStringLiteral("IT"));
    EXPECT_EQ(InvoiceEditorViewModel::homeCountryCode(m_company), QStringLiteral("DE"));
}

TEST_F(InvoiceEditorCardRulesTest, ReverseChargeHintFollowsCompanyAndClientLocation)
{
    struct Case
    {
        const char* company;
        const char* clientCountry;
        const char* vatID;
        bool hint;
    };
    const Case cases[] = {
        { "DE", "DE", "", true }, // domestic under a German company
        { "DE", "DE", "FR12345678901", false }, // any VAT ID entered
        { "DE", "FR", "", false }, // EU client
        { "DE", "CH", "", true }, // outside the EU
        { "DE", "DE", "   ", true }, // blank counts as absent
        { "CH", "US", "", false }, // never for a Swiss company
        { "AT", "US", "", true },
        { "AT", "AT", "", false }, // domestic outside Germany
        { "DE", "Atlantis", "", false }, // unknown location
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.company) + " " + c.clientCountry + " '" + c.vatID + "'");
        m_company->setCountry(QString::fromUtf8(c.company));
        m_client->setCountry(QString::fromUtf8(c.clientCountry));
        m_client->setVatID(QString::fromUtf8(c.vatID));
        // Built anew for each case, after company and client have been changed, so the editor
        // selects a client that already has the case's data.
        auto editor = filledEditor();
        editor->setTaxMode(TaxMode::reverseCharge);
        EXPECT_EQ(editor->lacksReverseChargeVATID(m_company), c.hint);
        // The hint belongs to reverse charge only and goes away with the mode, whatever the case
        // expected before.
        editor->setTaxMode(TaxMode::regular);
        EXPECT_FALSE(editor->lacksReverseChargeVATID(m_company));
    }
    // With no client selected there is nobody whose VAT ID could be missing.
    auto noClient = makeEditor();
    noClient->setTaxMode(TaxMode::reverseCharge);
    EXPECT_FALSE(noClient->lacksReverseChargeVATID(m_company));
}

TEST_F(InvoiceEditorCardRulesTest, PaymentsCoverTheAmountDueInWholeCents)
{
    auto editor = filledEditor(); // 119,00 due
    EXPECT_FALSE(editor->paymentsCoverAmountDue());
    // 119 − 118.996 leaves 0.004, which rounds to no cent at all, so the invoice counts as
    // covered.
    editor->setPayments({ { QUuid::createUuid(), localTime(2024, 3, 1), 118.996, std::nullopt } });
    EXPECT_TRUE(editor->paymentsCoverAmountDue()); // below half a cent
    editor->setPayments({ { QUuid::createUuid(), localTime(2024, 3, 1), 59.5, std::nullopt } });
    EXPECT_FALSE(editor->paymentsCoverAmountDue());
    EXPECT_DOUBLE_EQ(editor->amountStillOpen(), 59.5);
    // A new payment is proposed with the amount still open, 119 − 59.5 = 59.5. That covers the
    // invoice, so the next one is proposed with 0.
    editor->addPayment();
    EXPECT_DOUBLE_EQ(editor->payments().last().amount, 59.5);
    editor->addPayment();
    EXPECT_DOUBLE_EQ(editor->payments().last().amount, 0); // never negative
}

TEST_F(InvoiceEditorCardRulesTest, DirectDebitTakesCompanyClientAndSwitch)
{
    auto editor = filledEditor();
    editor->setCompanySupportsSEPADirectDebit(true);
    editor->setUseDirectDebit(true);
    m_client->setUsesDirectDebit(false);
    // The company's support and the editor's switch are already on; the client's flag alone holds
    // direct debit back.
    EXPECT_FALSE(editor->directDebitInEffect());
    m_client->setUsesDirectDebit(true);
    EXPECT_TRUE(editor->directDebitInEffect());
    // Skonto is ruled out while direct debit is in effect and applies again once the switch is
    // off.
    EXPECT_FALSE(editor->skontoApplies());
    editor->setUseDirectDebit(false);
    EXPECT_FALSE(editor->directDebitInEffect());
    EXPECT_TRUE(editor->skontoApplies());
}

TEST_F(InvoiceEditorCardRulesTest, DepositRowsShowWhatWasReceivedAndTicksToggle)
{
    Invoice* unpaid = addInvoice(m_client, QStringLiteral("AB-1"), QStringLiteral("sent"), DocumentType::deposit);
    addLine(unpaid, QStringLiteral("Abschlag"), 1, 1000, 0.19);
    Invoice* partly = addInvoice(m_client, QStringLiteral("AB-2"), QStringLiteral("sent"), DocumentType::deposit);
    addLine(partly, QStringLiteral("Abschlag"), 1, 1000, 0.19);
    Invoice* paid = addInvoice(m_client, QStringLiteral("AB-3"), QStringLiteral("sent"), DocumentType::deposit);
    addLine(paid, QStringLiteral("Abschlag"), 1, 100, 0.19);
    // Set by hand because addLine stores no totals: 1000 × 1.19 = 1190 and 100 × 1.19 = 119.
    unpaid->setGrossTotal(1190);
    partly->setGrossTotal(1190);
    paid->setGrossTotal(119);
    ASSERT_SAVED(view());
    // Pays 500 of 1190 and keeps the remainder open, which makes this deposit the partly paid
    // case.
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *partly, 500, false, localTime(2024, 3, 20), PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *paid, 119, false, localTime(2024, 3, 20), PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    ASSERT_SAVED(view());

    const DepositOffer none = DepositOffer::of(*unpaid);
    EXPECT_FALSE(none.deductible);
    // With nothing received, the row still shows the full amount, but the deposit cannot be
    // deducted.
    EXPECT_DOUBLE_EQ(none.shownAmount, 1190);
    const DepositOffer part = DepositOffer::of(*partly);
    EXPECT_TRUE(part.deductible);
    EXPECT_TRUE(part.partiallyPaid);
    // Once money has come in, the row shows the 500 received, while expected keeps the 1190
    // billed.
    EXPECT_DOUBLE_EQ(part.shownAmount, 500);
    EXPECT_DOUBLE_EQ(part.expected, 1190);
    const DepositOffer full = DepositOffer::of(*paid);
    EXPECT_TRUE(full.deductible);
    EXPECT_FALSE(full.partiallyPaid);
    EXPECT_DOUBLE_EQ(full.shownAmount, 119);

    auto editor = filledEditor(DocumentType::finalInvoice);
    // Kept for comparison, as the second toggle has to restore exactly this selection. The partly
    // paid deposit must not be in it, or the first toggle would take it out instead of adding it.
    const QSet<QUuid> before = editor->selectedDepositIDs();
    editor->toggleDeposit(partly->id());
    EXPECT_TRUE(editor->selectedDepositIDs().contains(partly->id()));
    editor->toggleDeposit(partly->id());
    EXPECT_EQ(editor->selectedDepositIDs(), before);
}
