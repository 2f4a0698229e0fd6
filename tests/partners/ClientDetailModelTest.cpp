// What the client detail shows: header figures, contacts, tax and payment cards, the document and
// template rows with their badges and schedules, and the home country of the address.
#include "ClientFixture.h"

#include "model/AdditionalCompany.h"
#include "model/ClientContact.h"
#include "model/DepositDeduction.h"
#include "model/CompanyProfile.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "partners/ClientDetailModel.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"
#include "tax/TaxModeChoice.h"
#include "TestSupport.h"

#include <QSignalSpy>

namespace {

using ClientDetailModelTest = ClientFixture;

using LocalizedStrings::text;

// The model is built before the documents exist, so the later figures show that it reads them
// afresh on every call and keeps no copy from its construction.
TEST_F(ClientDetailModelTest, HeaderCountsTheListedInvoicesSumsTheIssuedAndLeavesTheTrashOut)
{
    Client* client = person(QStringLiteral("anna"), QStringLiteral("berg"));
    ASSERT_SAVED(view());
    ClientDetailModel model(*client, nullptr);
    EXPECT_EQ(model.invoiceCount(), 0);
    EXPECT_EQ(model.quoteCount(), 0);
    EXPECT_EQ(model.totalText(), std::nullopt) << "no \"Gesamt\" without invoices";
    EXPECT_EQ(model.initials(), QStringLiteral("AB"));
    EXPECT_EQ(model.customerNumber(), std::nullopt);
    EXPECT_EQ(model.kindText(), text("Privatperson"));
    EXPECT_TRUE(model.showsNoDocuments());

    // The three invoices part the two figures: the draft of 100 is counted but not summed, the
    // sent 19.99 is both, and the trashed 500 is neither.
    invoice(client, { .gross = 100, .status = QStringLiteral("draft") });
    invoice(client, { .gross = 19.99, .status = QStringLiteral("sent") });
    invoice(client, { .gross = 500, .trashed = true });
    quote(client, 50, QStringLiteral("sent"));
    ASSERT_SAVED(view());
    EXPECT_EQ(model.invoiceCount(), 2) << "the header and the documents card count the draft too";
    EXPECT_EQ(model.quoteCount(), 1);
    EXPECT_EQ(model.totalText(), CurrencyStore::format(19.99));
    EXPECT_FALSE(model.showsNoDocuments());
}

TEST_F(ClientDetailModelTest, AFinalInvoiceAndItsDepositCountOnceAndACorrectionAddsNothing)
{
    Client* client = person(QStringLiteral("anna"), QStringLiteral("berg"));
    ClientDetailModel model(*client, nullptr);
    Invoice* deposit = invoice(client, { .gross = 1606.14, .type = QStringLiteral("deposit") });
    Invoice* final = invoice(client, { .gross = 5353.80, .type = QStringLiteral("finalInvoice") });
    // The final invoice states its full amount and lists the deposit as already billed. So the
    // total is 1606.14 plus the remaining 3747.66, which is 5353.80; without the deduction it
    // would come to 6959.94.
    DepositDeduction deduction;
    // The deduction refers to the deposit invoice by its id.
    deduction.id = deposit->id();
    deduction.grossTotal = 1606.14;
    final->setDepositDeductionsJSON(DepositDeduction::encodeList({ deduction }));
    // The correction repeats the full amount, so adding it would double the total.
    invoice(client, { .gross = 5353.80, .type = QStringLiteral("correction") });
    ASSERT_SAVED(view());
    EXPECT_EQ(model.invoiceCount(), 3) << "every invoice document the documents card lists";
    EXPECT_EQ(model.totalText(), CurrencyStore::format(5353.80)) << "1.606,14 received ahead, 3.747,66 asked at the end";
}

TEST_F(ClientDetailModelTest, InitialsAndKindFollowTheClient)
{
    // Without any name there is nothing to take initials from, and the result is an empty string,
    // not a placeholder.
    Client* nameless = person(QString(), QString());
    Client* company = firm(QString());
    company->setFirstName(QStringLiteral("Eva"));
    company->setLastName(QStringLiteral("Stein"));
    company->setCustomerNumber(QStringLiteral("K-7"));
    ASSERT_SAVED(view());
    EXPECT_EQ(ClientDetailModel(*nameless, nullptr).initials(), QString());
    ClientDetailModel firmModel(*company, nullptr);
    EXPECT_TRUE(firmModel.isCompany());
    EXPECT_EQ(firmModel.title(), QStringLiteral("Eva Stein")) << "a firm without a name shows the person";
    EXPECT_EQ(firmModel.kindText(), text("Unternehmen"));
    EXPECT_EQ(firmModel.customerNumber(), QStringLiteral("K-7"));
}

TEST_F(ClientDetailModelTest, PaymentTermIsShownWithinZeroTo365Days)
{
    Client* client = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    ClientDetailModel model(*client, nullptr);
    EXPECT_EQ(model.paymentTermText(), std::nullopt);
    // Values outside the range are moved to its nearest end: 400 shows as 365 and -5 as 0. Zero is
    // a real term and is shown, unlike a term that was never set.
    const std::pair<int, int> cases[] = { { 0, 0 }, { 14, 14 }, { 365, 365 }, { 400, 365 }, { -5, 0 } };
    for (const auto& [stored, shown] : cases) {
        // Nothing is saved here: the model takes the value from the client as it stands.
        client->setDefaultPaymentTermDaysValue(stored);
        EXPECT_EQ(model.paymentTermText(), LocalizedStrings::format(QStringLiteral("%lld Tage"), { shown })) << stored;
    }
}

TEST_F(ClientDetailModelTest, ContactsWithDividersNamesAndMailNotes)
{
    Client* client = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    ClientDetailModel model(*client, nullptr);
    EXPECT_TRUE(model.hasNoContactData());

    client->setAdditionalContactsData(ClientContact::encodeList({
        contact(QString(), QStringLiteral("buchhaltung@example.de"), QString(), false),
        contact(QStringLiteral("Max Adler"), QString(), QStringLiteral("0341 1234"), true),
    }));
    EXPECT_FALSE(model.hasNoContactData());
    QList<ClientDetailModel::ContactEntry> contacts = model.contacts();
    ASSERT_EQ(contacts.size(), 2);
    EXPECT_FALSE(contacts[0].dividerAbove) << "no divider above the first when neither e-mail nor phone shows";
    EXPECT_FALSE(contacts[0].hasName);
    EXPECT_EQ(contacts[0].name, text("Weiterer Kontakt"));
    // The note needs an address to make sense, so it depends on both the address and the mail
    // setting.
    EXPECT_EQ(contacts[0].mailNote, text("Bekommt keine Belege per Mail"));
    EXPECT_TRUE(contacts[1].dividerAbove);
    EXPECT_EQ(contacts[1].mailNote, std::nullopt) << "no mail line without an address";
    // The extra parentheses keep the commas inside the braces from being read as separate
    // arguments of the macro.
    EXPECT_EQ(contacts[1].rows, (QList<ClientDetailModel::InfoRow>{ { text("Telefon"), QStringLiteral("0341 1234") } }));

    client->setEmail(QStringLiteral("anna@example.de"));
    contacts = model.contacts();
    // The divider separates a contact from whatever stands above it. The first contact gets one as
    // soon as the client's own e-mail row appears.
    EXPECT_TRUE(contacts[0].dividerAbove) << "a divider below the client's own e-mail row";
    EXPECT_EQ(model.contactRows().size(), 1);
}

TEST_F(ClientDetailModelTest, TaxRowsShowTheVATIDAsStoredAndOnlyOfferedChoices)
{
    Client* client = firm(QStringLiteral("Zeller GmbH"));
    ClientDetailModel model(*client, nullptr);
    EXPECT_TRUE(model.taxRows().isEmpty());

    // A single space is neither trimmed nor treated as empty, so what is stored can be seen and
    // corrected.
    client->setVatID(QStringLiteral(" "));
    EXPECT_EQ(model.taxRows(), (QList<ClientDetailModel::InfoRow>{ { text("USt-IdNr."), QStringLiteral(" "), true } }));

    // Not offered to a German company without the flat-rate scheme.
    client->setVatID(std::nullopt);
    // The value stays stored on the client, but no row is shown for a choice that the company
    // would not be offered.
    client->setDefaultTaxModeRaw(QStringLiteral("agriculturalFlatRate"));
    EXPECT_TRUE(model.taxRows().isEmpty());

    client->setDefaultTaxModeRaw(QStringLiteral("reverseCharge"));
    // The model was given no company, and the name of the choice is then the one used for Germany.
    EXPECT_EQ(model.taxRows(),
        (QList<ClientDetailModel::InfoRow>{ { text("Besteuerung"),
            TaxModeChoice(TaxModeChoice::reverseCharge).displayName(CompanyCountry::germany), false } }));
}

TEST_F(ClientDetailModelTest, ListsTheNewestEightInvoicesAndFiveQuotes)
{
    Client* client = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    // One invoice more than is listed, dated on nine successive days, so the order and the cut can
    // both be read from the numbers: RE-9 down to RE-2. The titles still count everything, 9 and
    // 6.
    for (int i = 1; i <= 9; ++i)
        invoice(client, { .number = QStringLiteral("RE-%1").arg(i), .date = day(2026, 1, i) });
    for (int i = 1; i <= 6; ++i)
        quote(client, 10, QStringLiteral("draft"), day(2026, 2, i));
    ASSERT_SAVED(view());
    ClientDetailModel model(*client, nullptr);
    EXPECT_EQ(model.invoicesTitle(), LocalizedStrings::format(QStringLiteral("Rechnungen (%lld)"), { 9 }));
    EXPECT_EQ(model.quotesTitle(), LocalizedStrings::format(QStringLiteral("Angebote (%lld)"), { 6 }));
    const QList<ClientDetailModel::DocumentRow> rows = model.invoiceRows();
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(rows.first().number, QStringLiteral("RE-9"));
    EXPECT_EQ(rows.first().date, QStringLiteral("09.01.2026"));
    EXPECT_EQ(rows.last().number, QStringLiteral("RE-2")) << "the oldest is not listed";
    EXPECT_EQ(model.quoteRows().size(), 5);

    // At one date the later created comes first; a pending number reads "Nr. folgt".
    Invoice* later = invoice(client, { .number = QString(), .date = day(2026, 1, 9) });
    // Set a minute ahead so that the order of two invoices of the same date does not hang on how
    // fast the test runs.
    later->setCreatedAt(Date::now().addingSeconds(60));
    ASSERT_SAVED(view());
    EXPECT_EQ(model.invoiceRows().first().invoice, later);
    EXPECT_EQ(model.invoiceRows().first().number, text("Nr. folgt"));
}

TEST_F(ClientDetailModelTest, BadgesFollowTheDisplayedStatus)
{
    Client* client = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    Invoice* paid = invoice(client, { .status = QStringLiteral("paid"), .number = QStringLiteral("RE-1") });
    Invoice* correction = invoice(client, { .status = QStringLiteral("sent"), .type = QStringLiteral("correction") });
    // A correction shows the state of the invoice it corrects: it is stored as sent but reads as
    // paid, because its original is paid.
    correction->setOriginalInvoiceID(paid->id());
    // A cancellation reads as cancelled whatever its stored status, here sent.
    Invoice* cancellation = invoice(client, { .status = QStringLiteral("sent"), .type = QStringLiteral("cancellation") });
    // An unknown status falls back to draft with the gray tint. The quote with the status "weird"
    // below is treated the same way.
    Invoice* unreadable = invoice(client, { .status = QStringLiteral("bogus") });
    Quote* sentQuote = quote(client, 10, QStringLiteral("sent"));
    // The validity ended years ago, and the badge still says sent: it follows the status and not
    // the date.
    sentQuote->setValidUntilDate(day(2020, 1, 1));
    Quote* oddQuote = quote(client, 10, QStringLiteral("weird"));
    ASSERT_SAVED(view());

    const struct
    {
        ClientDetailModel::DocumentRow row;
        QString text;
        RowTint tint;
    } cases[] = {
        { ClientDetailModel::rowFor(*paid), DocumentStatus(DocumentStatus::paid).displayName(), RowTint::green },
        { ClientDetailModel::rowFor(*correction), DocumentStatus(DocumentStatus::paid).displayName(), RowTint::green },
        { ClientDetailModel::rowFor(*cancellation), DocumentStatus(DocumentStatus::cancelled).displayName(), RowTint::orange },
        { ClientDetailModel::rowFor(*unreadable), DocumentStatus(DocumentStatus::draft).displayName(), RowTint::gray },
        { ClientDetailModel::rowFor(*sentQuote), QuoteStatus(QuoteStatus::sent).label(), RowTint::blue },
        { ClientDetailModel::rowFor(*oddQuote), QuoteStatus(QuoteStatus::draft).label(), RowTint::gray },
    };
    for (const auto& [row, label, tint] : cases) {
        EXPECT_EQ(row.status, label) << qPrintable(row.number);
        EXPECT_EQ(row.tint, tint) << qPrintable(row.number);
    }
    // Ties the displayed name to the entry in the string table, which the signal test further down
    // compares with.
    EXPECT_EQ(text("Bezahlt"), DocumentStatus(DocumentStatus::paid).displayName());
}

TEST_F(ClientDetailModelTest, TemplateRowsShowTheNextCreationDateWithLeadDays)
{
    Client* client = firm(QStringLiteral("Abo GmbH"));
    // Both running templates fall due on 01.03.2026. With five lead days this one is created on
    // 24.02.2026, as February has 28 days that year.
    RecurringInvoice* ahead = recurring(client, QStringLiteral("Wartung"));
    ahead->setServicePeriodModeRaw(QStringLiteral("currentPeriod"));
    ahead->setLeadDays(5);
    RecurringInvoice* onTheDay = recurring(client, QStringLiteral("Hosting"));
    // A template billed by the day it is generated ignores its lead days, so the same five days
    // leave the date at 01.03.2026.
    onTheDay->setServicePeriodModeRaw(QStringLiteral("generationDay"));
    onTheDay->setLeadDays(5);
    // An interval that cannot be read is shown and counted as monthly.
    onTheDay->setIntervalRaw(QStringLiteral("fortnightly"));
    // A paused template has no next date, so its schedule ends after the interval and its row
    // comes after those with one.
    RecurringInvoice* paused = recurring(client, QStringLiteral("Archiv"), false);
    paused->setIntervalRaw(QStringLiteral("yearly"));
    ASSERT_SAVED(view());

    ClientDetailModel model(*client, nullptr);
    const QList<ClientDetailModel::TemplateRow> rows = model.templateRows();
    ASSERT_EQ(rows.size(), 3);
    const QString next = QStringLiteral(" \u00B7 ") + text("Nächste") + QStringLiteral(": ");
    EXPECT_EQ(rows[0].name, QStringLiteral("Wartung"));
    EXPECT_EQ(rows[0].schedule, text("Monatlich") + next + QStringLiteral("24.02.2026"));
    EXPECT_EQ(rows[1].schedule, text("Monatlich") + next + QStringLiteral("01.03.2026")) << "unreadable interval";
    EXPECT_EQ(rows[2].name, QStringLiteral("Archiv")) << "without an upcoming invoice last";
    EXPECT_FALSE(rows[2].isActive);
    EXPECT_EQ(rows[2].schedule, text("Jährlich"));
    EXPECT_EQ(rows[2].amount, CurrencyStore::format(0)) << "a template without lines comes to zero";
    EXPECT_EQ(model.templatesTitle(), LocalizedStrings::format(QStringLiteral("Wiederkehrende Rechnungen (%lld)"), { 3 }));
    EXPECT_FALSE(model.showsNoDocuments()) << "a template alone is no empty state";
}

TEST_F(ClientDetailModelTest, TheAddressTakesTheClientsOwnCompanyAsHome)
{
    auto* main = view().insert<CompanyProfile>();
    main->setCountry(QStringLiteral("DE"));
    auto* austrian = view().insert<AdditionalCompany>();
    austrian->setCountry(QStringLiteral("AT"));
    Client* german = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    // The client's own company takes precedence over the one passed to the model, and home is
    // therefore Austria.
    german->setCompanyID(austrian->id());
    ASSERT_SAVED(view());

    // Opened in a window of the German main company.
    ClientDetailModel model(*german, main);
    EXPECT_EQ(model.homeCountry(), QStringLiteral("AT"));
    EXPECT_EQ(model.companyProfile(), austrian);
    const QStringList lines = model.addressText().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), QStringLiteral("Anna Berg"));
    // The country is added as a fourth line only when it differs from the home country. The same
    // address has three lines once Germany is home.
    EXPECT_EQ(lines.size(), 4) << qPrintable(model.addressText()) << ": Germany is abroad for the Austrian company";

    // Without a company of its own the client falls back to the profile the model was given.
    german->setCompanyID(std::nullopt);
    EXPECT_EQ(model.homeCountry(), QStringLiteral("DE"));
    EXPECT_EQ(model.addressText().split(QLatin1Char('\n')).size(), 3);
}

TEST_F(ClientDetailModelTest, TellsOfChangesToItsClientsDocumentsTemplatesAndItsDeletion)
{
    Client* client = person(QStringLiteral("Anna"), QStringLiteral("Berg"));
    Client* other = person(QStringLiteral("Max"), QStringLiteral("Adler"));
    ASSERT_SAVED(view());
    ClientDetailModel model(*client, nullptr);
    // The spy starts after the first save, so creating the two clients does not count.
    QSignalSpy changed(&model, &ClientDetailModel::changed);

    invoice(other, {});
    ASSERT_SAVED(view());
    EXPECT_EQ(changed.count(), 0) << "another client's invoice";
    // One save gives one signal, whether an invoice is added, its status changes or a template is
    // added, so a view that redraws on the signal does so once per save.
    Invoice* own = invoice(client, { .status = QStringLiteral("sent") });
    ASSERT_SAVED(view());
    EXPECT_EQ(changed.count(), 1);
    own->setStatusRaw(QStringLiteral("paid"));
    ASSERT_SAVED(view());
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(model.invoiceRows().first().status, text("Bezahlt"));
    recurring(client, QStringLiteral("Wartung"));
    ASSERT_SAVED(view());
    EXPECT_EQ(changed.count(), 3);

    // The invoice and the templates are deleted before the client, so none of them is left without
    // the client it refers to.
    view().deleteObject(own);
    ASSERT_SAVED(view());
    // How many signals the deletion brings is left open; the test asks for at least one more than
    // before.
    const int before = int(changed.count());
    for (RecurringInvoice* t : client->recurringInvoiceList())
        view().deleteObject(t);
    view().deleteObject(client);
    ASSERT_SAVED(view());
    EXPECT_GT(changed.count(), before);
    EXPECT_TRUE(model.isGone());
    // After the deletion the model hands out null instead of the deleted client, so callers have
    // to check for it or ask isGone first.
    EXPECT_EQ(model.client(), nullptr);
}

} // namespace
