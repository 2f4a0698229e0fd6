// The XRechnung and Peppol pre-checks: each rule's message, field and place in the list, the trim
// rules, the e-mail pattern, the phone digits, IBAN check digits and the Peppol warning text.
#include "EInvoiceFixtures.h"

#include "einvoice/checks/EInvoicePrecheck.h"
#include "einvoice/checks/PeppolPrecheck.h"
#include "einvoice/parties/EInvoiceSellerValues.h"
#include "model/InvoicePayment.h"
#include "store/LocalizedStrings.h"

#include <functional>

namespace {

using LocalizedStrings::text;

// Checks which issues the XRechnung and Peppol pre-checks report for an invoice and a seller, with
// their texts, fields and order. Each fixture starts from a document its pre-check accepts; a test
// then breaks one or more values in the document or in the seller copy and asks again. This helper
// and messagesOf() reduce the issues to plain lists, so one comparison covers content, number and
// order. Expected texts are looked up by key in the same string table, not written out here.
QStringList fieldsOf(const QList<EInvoiceValidationIssue>& issues)
{
    QStringList fields;
    for (const EInvoiceValidationIssue& issue : issues)
        fields.append(issue.field);
    return fields;
}

// Keeps the order of the issues as well. The tests also join this list into their failure output,
// which then names the issues that came unexpectedly.
QStringList messagesOf(const QList<EInvoiceValidationIssue>& issues)
{
    QStringList messages;
    for (const EInvoiceValidationIssue& issue : issues)
        messages.append(issue.message);
    return messages;
}

// Base for the XRechnung rules: a German seller and buyer with an invoice that raises no issue, so
// whatever appears after a change was caused by that change.
class Precheck : public EInvoiceStoreTest
{
protected:
    void SetUp() override
    {
        // The base class has to run first, because company() and invoice() insert into the store
        // it sets up.
        EInvoiceStoreTest::SetUp();
        profile = company(u"DE"_qs);
        // The seller values are an object of their own: tests change them directly without
        // touching the stored profile.
        seller = EInvoiceSellerValues::fromCompany(*profile);
        document = invoice(germanClient());
        // invoice() sets neither a delivery date nor a Leitweg-ID, and the pre-check requires
        // both.
        document->setDeliveryDate(day(2024, 3, 10));
        document->setClientLeitwegIDSnapshot(u"991-12345-67"_qs);
        // 2 × 100 net at 19 % is 238 gross, the amount a later test pays to settle the invoice.
        line(document, u"Beratung"_qs, 2, 100, 0.19);
    }

    // Runs the pre-check anew on each call, so a test can change the document or the seller
    // between two calls.
    QList<EInvoiceValidationIssue> issues() { return EInvoicePrecheck::issues(*document, seller); }

    CompanyProfile* profile = nullptr;
    EInvoiceSellerValues seller;
    Invoice* document = nullptr;
};

} // namespace

TEST_F(Precheck, ACompleteInvoicePasses)
{
    // The baseline for the other tests on this fixture. If it fails, their results say little.
    EXPECT_TRUE(issues().isEmpty()) << qPrintable(messagesOf(issues()).join(u" | "_qs));
}

// One change each, and the one issue it causes.
struct SingleRuleCase
{
    const char* name;
    // Gets both the invoice and the seller values, since a rule may depend on either; most rows
    // leave one parameter unnamed.
    std::function<void(Invoice&, EInvoiceSellerValues&)> change;
    // Key into the string table, not the message itself; the test looks the text up.
    const char* key;
    const char* field;
};

class SingleRule : public Precheck, public ::testing::WithParamInterface<SingleRuleCase>
{ };

TEST_P(SingleRule, GivesItsIssue)
{
    // Each row runs as its own test with a fresh SetUp, so changes don't add up from row to row.
    GetParam().change(*document, seller);
    const QList<EInvoiceValidationIssue> found = issues();
    // Exactly one issue: breaking one rule must not raise a second one. It also has to stop here,
    // as found[0] is read next.
    ASSERT_EQ(found.size(), 1) << qPrintable(messagesOf(found).join(u" | "_qs));
    EXPECT_EQ(found[0].field, QString::fromUtf8(GetParam().field));
    EXPECT_EQ(found[0].message, text(GetParam().key));
    // A lookup without an entry gives back the key. Both sides of the previous check would then be
    // equal, so a missing text would go unnoticed without this line.
    EXPECT_NE(found[0].message, QString::fromUtf8(GetParam().key)) << "the table has no text for the key";
}

// Some limits behind the rows: the tax rule fires only once both VAT and tax number are gone.
// "+49" has two digits where three are needed. A discount of 30 days goes past the payment term of
// 14. With two tiers the later one must give the smaller discount, so 2 % for 7 days before 3 %
// for 10 is refused, and two tiers on day 7 are refused too.
INSTANTIATE_TEST_SUITE_P(Rules, SingleRule,
    ::testing::Values(
        // The tax number is trimmed of line breaks too: "\n" is no tax number.
        SingleRuleCase { "noTaxIdentifier",
            [](Invoice&, EInvoiceSellerValues& s) {
                s.vatID.reset();
                s.taxNumber = u" \n "_qs;
            },
            "einvoice.precheck.sellerTax", "company.tax" },
        SingleRuleCase { "noPostalCode", [](Invoice&, EInvoiceSellerValues& s) { s.postalCode.clear(); },
            "einvoice.precheck.sellerAddress", "company.address" },
        SingleRuleCase { "noInvoiceNumber", [](Invoice& i, EInvoiceSellerValues&) { i.setInvoiceNumber({}); },
            "einvoice.precheck.invoiceNumber", "invoiceNumber" },
        SingleRuleCase { "noServiceDate", [](Invoice& i, EInvoiceSellerValues&) { i.setDeliveryDate(std::nullopt); },
            "einvoice.precheck.serviceDate", "deliveryDate" },
        SingleRuleCase { "sellerVATWithoutPrefix", [](Invoice&, EInvoiceSellerValues& s) { s.vatID = u"123456789"_qs; },
            "einvoice.missing.sellerVATPrefix", "company.vatID" },
        SingleRuleCase { "blankIBAN", [](Invoice&, EInvoiceSellerValues& s) { s.iban = u" \t "_qs; },
            "einvoice.precheck.iban.required", "company.iban" },
        SingleRuleCase { "ibanWithWrongCheckNumber",
            [](Invoice&, EInvoiceSellerValues& s) { s.iban = u"DE88 3704 0044 0532 0130 00"_qs; },
            "einvoice.precheck.iban.invalid", "company.iban" },
        SingleRuleCase { "noLeitwegID", [](Invoice& i, EInvoiceSellerValues&) { i.setClientLeitwegIDSnapshot(u"\t "_qs); },
            "einvoice.precheck.leitwegID", "client.leitwegID" },
        SingleRuleCase { "noSellerName",
            [](Invoice&, EInvoiceSellerValues& s) { s.displayName = u"  "_qs; },
            "einvoice.precheck.sellerName", "company.name" },
        SingleRuleCase { "noPhone", [](Invoice&, EInvoiceSellerValues& s) { s.phone = u" "_qs; },
            "einvoice.precheck.phone.missing", "company.phone" },
        SingleRuleCase { "countryCodeOnly", [](Invoice&, EInvoiceSellerValues& s) { s.phone = u"+49"_qs; },
            "einvoice.precheck.phone.short", "company.phone" },
        SingleRuleCase { "noEmail", [](Invoice&, EInvoiceSellerValues& s) { s.email = u"\t"_qs; },
            "einvoice.precheck.email.missing", "company.email" },
        SingleRuleCase { "emailWithoutDot", [](Invoice&, EInvoiceSellerValues& s) { s.email = u"info@localhost"_qs; },
            "einvoice.precheck.email.invalid", "company.email" },
        SingleRuleCase { "buyerWithoutTown",
            [](Invoice& i, EInvoiceSellerValues&) { i.setClientAddressSnapshot(u"Kunde & Söhne KG\nHauptstraße 5\n80331"_qs); },
            "einvoice.precheck.buyerCity", "client.address" },
        SingleRuleCase { "cancellationWithoutOriginal",
            [](Invoice& i, EInvoiceSellerValues&) { i.setDocumentTypeRaw(u"cancellation"_qs); },
            "einvoice.precheck.correctionReference", "invoice.originalInvoiceNumber" },
        SingleRuleCase { "discountAfterDue",
            [](Invoice& i, EInvoiceSellerValues&) {
                i.setSkontoPercent(2);
                i.setSkontoDays(30);
            },
            "einvoice.precheck.skonto.afterDue", "invoice.skonto" },
        SingleRuleCase { "twoTiersInWrongOrder",
            [](Invoice& i, EInvoiceSellerValues&) {
                i.setSkontoPercent(2);
                i.setSkontoDays(7);
                i.setSkonto2Percent(3);
                i.setSkonto2Days(10);
            },
            "einvoice.precheck.skonto.order", "invoice.skonto" },
        SingleRuleCase { "twoTiersOnOneDay",
            [](Invoice& i, EInvoiceSellerValues&) {
                i.setSkontoPercent(3);
                i.setSkontoDays(7);
                i.setSkonto2Percent(2);
                i.setSkonto2Days(7);
            },
            "einvoice.precheck.skonto.order", "invoice.skonto" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Precheck, EveryRuleInItsOrder)
{
    // A draft with nothing filled in: every general rule that can fire at once, then the XRechnung ones.
    document->setInvoiceNumber({});
    document->setDeliveryDate(std::nullopt);
    document->setClientNameSnapshot({});
    document->setClientAddressSnapshot({});
    document->setClientLeitwegIDSnapshot(std::nullopt);
    // Present but without a country prefix, so it raises the client.vatID issue.
    document->setClientVATIDSnapshot(u"12345"_qs);
    document->setTaxModeRaw(u"exportSupply"_qs);
    // Removes the line that SetUp added, which triggers the lineItems issue.
    for (InvoiceLineItem* item : document->sortedLineItems())
        view().deleteObject(item);
    // Clears all seller values; only what is set below remains. The VAT number "1" satisfies the
    // rule that some tax identifier must exist but fails the prefix rule, so company.vatID appears
    // and company.tax doesn't.
    seller = {};
    seller.country = u"DE"_qs;
    seller.vatID = u"1"_qs;
    // The comparison includes the order. client.address occurs twice: once from the general rule
    // on a missing address, and at the end from the XRechnung rule on the town.
    EXPECT_EQ(fieldsOf(issues()),
        (QStringList { u"company.address"_qs, u"client.name"_qs, u"client.address"_qs, u"invoiceNumber"_qs,
            u"deliveryDate"_qs, u"company.vatID"_qs, u"client.vatID"_qs, u"lineItems"_qs, u"company.iban"_qs,
            u"client.leitwegID"_qs, u"company.name"_qs, u"company.phone"_qs, u"company.email"_qs,
            u"client.address"_qs }));
}

TEST_F(Precheck, DirectDebitNeedsMandateDebtorIBANAndCreditorInThatOrder)
{
    // Nothing else is changed: the fixture has no mandate reference, debtor IBAN or creditor ID,
    // so all three are reported.
    document->setUsesDirectDebit(true);
    const QList<EInvoiceValidationIssue> found = issues();
    EXPECT_EQ(messagesOf(found),
        (QStringList { text("einvoice.precheck.mandateReference"), text("einvoice.precheck.debtorIBAN.missing"),
            text("einvoice.precheck.creditorID") }));
    EXPECT_EQ(fieldsOf(found),
        (QStringList { u"invoice.mandateReference"_qs, u"invoice.debtorIBAN"_qs, u"company.glaeubigerID"_qs }));
    // No seller-IBAN rule under direct debit, even with a broken one.
    seller.iban = u"XX"_qs;
    // Under direct debit the money is collected from the buyer's account, so the seller's own IBAN
    // isn't examined.
    EXPECT_FALSE(fieldsOf(issues()).contains(u"company.iban"_qs));
}

TEST_F(Precheck, DebtorIBANOfTheRightFormButWrongCheckDigitsIsTheXRechnungRule)
{
    document->setUsesDirectDebit(true);
    document->setMandateReferenceSnapshot(u"M-1"_qs);
    document->setCreditorIDSnapshot(u"DE98ZZZ09999999999"_qs);
    // The valid example number with its last digit changed from 0 to 1: the form is right, and
    // only the check digits disagree.
    document->setDebtorIBANSnapshot(u"DE89370400440532013001"_qs);
    EXPECT_EQ(messagesOf(issues()), QStringList { text("einvoice.precheck.debtorIBAN.checksum") });
    // Not even the form of an IBAN, so the other message appears, and it appears alone. The two
    // rules don't report the same value twice.
    document->setDebtorIBANSnapshot(u"12 34"_qs);
    EXPECT_EQ(messagesOf(issues()), QStringList { text("einvoice.precheck.debtorIBAN.invalid") });
}

TEST_F(Precheck, DirectDebitTextWithHashLinesGivesOneIssue)
{
    document->setUsesDirectDebit(true);
    document->setMandateReferenceSnapshot(u"M-1"_qs);
    document->setCreditorIDSnapshot(u"DE98ZZZ09999999999"_qs);
    document->setDebtorIBANSnapshot(u"DE89370400440532013000"_qs);
    // Two lines begin with a hash, the first one after leading spaces, yet they give a single
    // issue.
    document->setDirectDebitTextSnapshot(u"Wir buchen ab.\n   #MANDAT#\n#GLAEUBIGER#"_qs);
    EXPECT_EQ(fieldsOf(issues()), QStringList { u"invoice.directDebitText"_qs });
    // A hash in the middle of a line is allowed; only the start of a line counts.
    document->setDirectDebitTextSnapshot(u"Wir buchen ab. #Nr"_qs);
    EXPECT_TRUE(issues().isEmpty());
}

TEST_F(Precheck, SellerIBANsOfTheRegistryPassAndMutatedDigitsFail)
{
    // Examples of the ISO 13616 registry; one digit changed must fail the mod-97 check.
    for (const QString& iban : { u"DE89 3704 0044 0532 0130 00"_qs, u"AT61 1904 3002 3457 3201"_qs,
             u"CH93 0076 2011 6238 5295 7"_qs, u"FR14 2004 1010 0505 0001 3M02 606"_qs, u"NL91 ABNA 0417 1643 00"_qs,
             u"LU28 0019 4006 4475 0000"_qs, u"GB29 NWBK 6016 1331 9268 19"_qs, u"BE68 5390 0754 7034"_qs }) {
        // The seller stays German throughout, so an IBAN from another country is accepted as well.
        seller.iban = iban;
        EXPECT_FALSE(fieldsOf(issues()).contains(u"company.iban"_qs)) << qPrintable(iban);
        QString mutated = iban;
        const int last = int(mutated.size()) - 1;
        // Raises the last digit by one and wraps 9 to 0, so length and form stay valid. The
        // British example ends in 19 and becomes 10. Such a change always alters the remainder
        // modulo 97.
        mutated[last] = QChar(u'0' + (mutated[last].digitValue() + 1) % 10);
        seller.iban = mutated;
        EXPECT_EQ(messagesOf(issues()), QStringList { text("einvoice.precheck.iban.invalid") }) << qPrintable(mutated);
    }
}

// Percent and days of both tiers; 0 in both members of a pair means that the tier isn't used.
struct SkontoCase
{
    double percent1;
    int days1;
    double percent2;
    int days2;
    // Expected messages in order. A key with a placeholder has a 1 or 2 appended that names the
    // tier; this digit isn't part of the real key.
    QStringList keys;
};

class SkontoRules : public Precheck, public ::testing::WithParamInterface<SkontoCase>
{ };

TEST_P(SkontoRules, Tiers)
{
    const SkontoCase& c = GetParam();
    // Fixes the limit the days are measured against, so the rows don't depend on the fixture's
    // default.
    document->setPaymentTermDays(14);
    document->setSkontoPercent(c.percent1);
    document->setSkontoDays(c.days1);
    document->setSkonto2Percent(c.percent2);
    document->setSkonto2Days(c.days2);
    const QString first = text("einvoice.precheck.skonto.first");
    const QString second = text("einvoice.precheck.skonto.second");
    QStringList expected;
    for (const QString& key : c.keys) {
        // The trailing digit selects the label: "einvoice.precheck.skonto.incomplete %@2" takes
        // the one for the second tier. Keys without a digit fall to the first label, which then
        // goes unused as they have no placeholder.
        const QString label = key.endsWith(u'2') ? second : first;
        // Cuts off the digit so that the lookup finds the real key, which ends in "%@".
        const QString bare = key.endsWith(u'1') || key.endsWith(u'2') ? key.chopped(1) : key;
        expected.append(bare.contains(u"%@"_qs) ? LocalizedStrings::format(bare, { label }) : text(qPrintable(bare)));
    }
    EXPECT_EQ(messagesOf(issues()), expected);
}

// Days without percent are as incomplete as percent without days. 100 % is refused. A second tier
// on day 14 passes, as it ends with the payment term and not after it. The pair of 2 % for 10 days
// and 3 % for 20 breaks two rules and expects the order message before the one on the due date.
INSTANTIATE_TEST_SUITE_P(Tiers, SkontoRules,
    ::testing::Values(SkontoCase { 0, 0, 0, 0, {} }, SkontoCase { 2, 10, 0, 0, {} },
        SkontoCase { 3, 0, 0, 0, { u"einvoice.precheck.skonto.incomplete %@1"_qs } },
        SkontoCase { 0, 7, 0, 0, { u"einvoice.precheck.skonto.incomplete %@1"_qs } },
        SkontoCase { 100, 10, 0, 0, { u"einvoice.precheck.skonto.percent %@1"_qs } },
        SkontoCase { 2, 10, 3, 0, { u"einvoice.precheck.skonto.incomplete %@2"_qs } },
        SkontoCase { 3, 7, 2, 14, {} },
        SkontoCase { 2, 10, 3, 20,
            { u"einvoice.precheck.skonto.order"_qs, u"einvoice.precheck.skonto.afterDue"_qs } },
        SkontoCase { 2, 30, 0, 0, { u"einvoice.precheck.skonto.afterDue"_qs } }));

TEST_F(Precheck, NoDiscountRuleForPaidDirectDebitOrCreditDocuments)
{
    document->setSkontoPercent(3);
    document->setSkontoDays(0);
    // Proves that 3 % with 0 days does raise the issue on a plain invoice. Without this the
    // negative checks below would pass for any discount.
    ASSERT_EQ(fieldsOf(issues()), QStringList { u"invoice.skonto"_qs });

    for (const QString& type : { u"cancellation"_qs, u"creditNote"_qs, u"correction"_qs }) {
        document->setDocumentTypeRaw(type);
        // Supplies the original number that cancellations and corrections need, leaving the
        // discount as the only point in question.
        document->setOriginalInvoiceNumberSnapshot(u"RE-1"_qs);
        EXPECT_FALSE(fieldsOf(issues()).contains(u"invoice.skonto"_qs)) << qPrintable(type);
    }
    document->setDocumentTypeRaw(u"standard"_qs);
    document->setUsesDirectDebit(true);
    EXPECT_FALSE(fieldsOf(issues()).contains(u"invoice.skonto"_qs));
    // Switched off again, so that the last check depends on the payment and not on the direct
    // debit.
    document->setUsesDirectDebit(false);

    // Paid in full: 2 × 100 at 19 %.
    document->setStatusRaw(u"paid"_qs);
    auto* payment = view().insert<InvoicePayment>();
    payment->setAmount(238);
    payment->setDate(day(2024, 3, 20));
    payment->setMethodRaw(u"bankTransfer"_qs);
    payment->setInvoice(document);
    EXPECT_FALSE(fieldsOf(issues()).contains(u"invoice.skonto"_qs));
}

TEST_F(Precheck, CreditNoteNeedsNoOriginalNumber)
{
    document->setDocumentTypeRaw(u"creditNote"_qs);
    // A credit note can stand without an original invoice; a correction below can't.
    EXPECT_FALSE(fieldsOf(issues()).contains(u"invoice.originalInvoiceNumber"_qs));
    document->setDocumentTypeRaw(u"correction"_qs);
    // Spaces alone count as no number.
    document->setOriginalInvoiceNumberSnapshot(u"  "_qs);
    EXPECT_TRUE(fieldsOf(issues()).contains(u"invoice.originalInvoiceNumber"_qs));
}

TEST(PrecheckPatterns, EmailAddresses)
{
    // The address needs one @ with text before it, no spaces, and a domain with a dot inside it
    // and no empty part. So "muster..de" and a closing dot both fail.
    const QList<std::pair<QString, bool>> cases {
        { u"info@muster.de"_qs, true },
        { u"a.b@mail.muster.co.uk"_qs, true },
        { u"info@muster"_qs, false },
        { u"in fo@muster.de"_qs, false },
        { u"info@@muster.de"_qs, false },
        { u"@muster.de"_qs, false },
        { u"info@muster..de"_qs, false },
        { u"info@muster.de."_qs, false },
    };
    for (const auto& [address, valid] : cases)
        EXPECT_EQ(EInvoicePrecheck::isPlausibleEmail(address), valid) << qPrintable(address);
}

TEST(PrecheckPatterns, PhoneNeedsThreeNumericCharacters)
{
    // Counts the digits wherever they stand: "1 2 3" is enough, while "+49" has two and a word has
    // none.
    const QList<std::pair<QString, bool>> cases {
        { u"+49"_qs, false },
        { u"1 2 3"_qs, true },
        { u"+49 30"_qs, true },
        { u"Tel."_qs, false },
        // Arabic-Indic digits have numeric values too.
        { u"\u0661\u0662\u0663"_qs, true },
    };
    for (const auto& [phone, enough] : cases)
        EXPECT_EQ(EInvoicePrecheck::hasEnoughPhoneDigits(phone), enough) << qPrintable(phone);
}

// ---- Peppol ------------------------------------------------------------------------------------

namespace {

// A separate base for the Peppol rules, with its own seller and invoice. It sets no delivery date
// and no Leitweg-ID, and the complete invoice still passes.
class Peppol : public EInvoiceStoreTest
{
protected:
    void SetUp() override
    {
        EInvoiceStoreTest::SetUp();
        // Copied from the stored company, so tests can blank a phone number or a VAT number here
        // alone.
        seller = EInvoiceSellerValues::fromCompany(*company(u"DE"_qs));
        document = invoice(germanClient());
        line(document, u"Beratung"_qs, 1, 100, 0.19);
    }

    Invoice* withBuyer(const QString& country, const std::optional<QString>& vatID)
    {
        // Varies the country and the VAT number only. The address stays the same one in Vienna,
        // whichever country is passed.
        Invoice* other = invoice(client(country, u"Kunde"_qs, u"Weg 1"_qs, u"1010"_qs, u"Wien"_qs, vatID));
        other->setClientVATIDSnapshot(vatID);
        return other;
    }

    EInvoiceSellerValues seller;
    Invoice* document = nullptr;
};

} // namespace

TEST_F(Peppol, CompleteGermanPartiesPass)
{
    // An empty optional means there is nothing to warn about; it isn't an empty text.
    EXPECT_EQ(PeppolPrecheck::warning(*document, seller), std::nullopt);
}

TEST_F(Peppol, DutchSellerWithoutKvKGetsTheKvKTextAndTheFooter)
{
    EInvoiceSellerValues dutch = EInvoiceSellerValues::fromCompany(*company(u"NL"_qs));
    dutch.kvkNumber.reset();
    // Makes sure the seller still has a VAT number, which shows that it doesn't stand in for the
    // missing KvK number.
    ASSERT_TRUE(dutch.vatID.has_value());
    const std::optional<QString> warning = PeppolPrecheck::warning(*document, dutch);
    ASSERT_TRUE(warning.has_value());
    // Pins the layout: title, blank line, one bullet per issue, blank line, footer. The footer
    // belongs to identifier problems; the contact test expects none.
    EXPECT_EQ(*warning,
        text("peppol.precheck.title") + u"\n\n• "_qs + text("einvoice.nl.kvkRequired") + u"\n\n"_qs
            + text("peppol.precheck.footer"));
}

TEST_F(Peppol, UnusableVATNumbersAreNamed)
{
    // The message quotes the number trimmed, as QQ12. The seller's issue comes before the buyer's.
    seller.vatID = u" QQ12 \n"_qs;
    document->setClientVATIDSnapshot(u"XX999"_qs);
    EXPECT_EQ(PeppolPrecheck::identifierIssues(*document, seller),
        (QStringList { LocalizedStrings::format(u"peppol.precheck.sellerVATUnusable %@"_qs, { u"QQ12"_qs }),
            LocalizedStrings::format(u"peppol.precheck.buyerVATUnusable %@"_qs, { u"XX999"_qs }) }));
}

TEST_F(Peppol, BuyerWithoutAnyIdentifier)
{
    // An identifier could come from the snapshot or from the client, so both VAT numbers are
    // cleared, along with the country.
    document->setClientVATIDSnapshot(std::nullopt);
    document->client()->setCountry(QString());
    document->client()->setVatID(std::nullopt);
    EXPECT_EQ(PeppolPrecheck::identifierIssues(*document, seller), QStringList { text("peppol.precheck.buyerMissing") });
    // Once there is a reference that isn't a Leitweg-ID, the message changes: it quotes the value
    // and no longer says that the identifier is missing.
    document->setClientLeitwegIDSnapshot(u"kein-leitweg"_qs);
    EXPECT_EQ(PeppolPrecheck::identifierIssues(*document, seller),
        QStringList { LocalizedStrings::format(u"peppol.precheck.buyerReferenceNotLeitwegID %@"_qs, { u"kein-leitweg"_qs }) });

    // The helper gives this client no VAT number, and a French buyer gets a text of its own.
    Invoice* french = invoice(client(u"FR"_qs, u"Client"_qs, u"1 rue"_qs, u"75001"_qs, u"Paris"_qs));
    EXPECT_EQ(PeppolPrecheck::identifierIssues(*french, seller), QStringList { text("peppol.precheck.buyerMissing.fr") });
}

TEST_F(Peppol, ContactOnlyBetweenGermanPartiesAndWithoutFooter)
{
    // Blank and empty are treated alike: both fields are reported, phone before e-mail.
    seller.phone = u" "_qs;
    seller.email = QString();
    const QStringList both { text("peppol.precheck.sellerPhone"), text("peppol.precheck.sellerEmail") };
    EXPECT_EQ(PeppolPrecheck::contactIssues(*document, seller), both);
    // Two bullets on consecutive lines and no footer, because only contact data is missing.
    EXPECT_EQ(PeppolPrecheck::warning(*document, seller), text("peppol.precheck.title") + u"\n\n• "_qs + both.join(u"\n• "_qs));

    // The seller still lacks both values, but with an Austrian buyer the rule doesn't apply.
    Invoice* austrian = withBuyer(u"AT"_qs, u"ATU12345678"_qs);
    EXPECT_TRUE(PeppolPrecheck::contactIssues(*austrian, seller).isEmpty());

    // A buyer without country data counts as German.
    document->client()->setCountry(QString());
    EXPECT_EQ(PeppolPrecheck::contactIssues(*document, seller), both);
}

TEST_F(Peppol, DutchAddresses)
{
    EInvoiceSellerValues dutch = EInvoiceSellerValues::fromCompany(*company(u"NL"_qs));
    // Only whitespace, which counts as a missing town.
    dutch.city = u" \n"_qs;
    // A German buyer: only the seller's address counts.
    EXPECT_EQ(PeppolPrecheck::dutchAddressIssues(*document, dutch), QStringList { text("peppol.precheck.nl.sellerAddress") });
    // Repaired first, so that what follows depends on the buyer's address alone.
    dutch.city = u"Amsterdam"_qs;
    Invoice* dutchBuyer = invoice(client(u"NL"_qs, u"Klant B.V."_qs, u"Damrak 1"_qs, u"1012 LG"_qs, u"Amsterdam"_qs));
    EXPECT_TRUE(PeppolPrecheck::dutchAddressIssues(*dutchBuyer, dutch).isEmpty());
    // A single address line has no street.
    dutchBuyer->setClientAddressSnapshot(u"1012 LG Amsterdam"_qs);
    // With one line only, there is no separate line that could be the street, although postal code
    // and town are there.
    EXPECT_EQ(PeppolPrecheck::dutchAddressIssues(*dutchBuyer, dutch), QStringList { text("peppol.precheck.nl.buyerAddress") });
}
