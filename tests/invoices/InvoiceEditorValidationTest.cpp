// The checks before a save in their order with their fields, and the hints shown while typing.
#include "InvoiceDocumentFixtures.h"

#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "store/LocalizedStrings.h"

#include <functional>

using InvoiceEditorTestSupport::localTime;

namespace {

// Pins down what the editor reports before a save and while typing. The main test walks a table: a
// case changes a filled editor and the company, validate runs, and the issues are compared with
// the expected findings by position, so their order is part of the contract. Localized texts are
// first mapped back to their keys to keep the table independent of the wording. The other tests
// cover the amounts named in messages, the agreement of save with validate, the typing hints, and
// how a result lists repeated messages.
struct Finding
{
    ValidationIssue::Severity severity;
    QString message;
    QString field;
};

constexpr auto error = ValidationIssue::Severity::error;
constexpr auto warning = ValidationIssue::Severity::warning;

// Gives one line per issue for failure output; an issue without a field prints empty brackets.
QString describe(const QList<ValidationIssue>& issues)
{
    QStringList lines;
    for (const ValidationIssue& issue : issues)
        lines.append(QStringLiteral("%1 %2 [%3]")
                         .arg(issue.severity == error ? u"E" : u"W", issue.message, issue.field.value_or(QString())));
    return lines.join(u'\n');
}

} // namespace

class InvoiceEditorValidationTest : public InvoiceDocumentTest
{
protected:
    // The size is asserted before the loop because the loop indexes both lists. A failed ASSERT
    // returns from this helper only, so the calling table test goes on with its next case.
    void expectFindings(const QList<ValidationIssue>& issues, const QList<Finding>& expected)
    {
        ASSERT_EQ(issues.size(), expected.size()) << qPrintable(describe(issues));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(issues[i].severity, expected[i].severity) << i;
            EXPECT_EQ(issues[i].message, expected[i].message) << i;
            // The issue's field is optional, and an unset one does not equal even an empty string,
            // so an expected finding must name a real field.
            EXPECT_EQ(issues[i].field, expected[i].field) << i;
        }
    }
};

TEST_F(InvoiceEditorValidationTest, EachCheckWithItsMessageAndField)
{
    using Editor = InvoiceEditorViewModel;
    struct Case
    {
        const char* name;
        std::function<void(Editor&, CompanyProfile&)> arrange;
        QList<Finding> expected;
    };
    // Positions start at 3 so that the number in a field such as lineItem.3 differs from the
    // counted number in the message. Were both to start at 1, a mix-up of the two could pass
    // unnoticed. The list is taken by value, so the numbering changes only this copy.
    const auto rows = [](Editor& editor, QList<LineItemFormData> list) {
        for (qsizetype i = 0; i < list.size(); ++i)
            list[i].position = int(i) + 3;
        editor.setLineItems(list);
    };
    const QList<Case> cases = {
        { "clean", [](Editor&, auto&) {}, {} },
        { "no client and no rows",
            [](Editor& e, auto&) {
                e.setSelectedClient(nullptr);
                e.setLineItems({});
            },
            { { error, u"Kein Kunde ausgewählt"_qs, u"client"_qs },
                { error, u"Keine Positionen vorhanden"_qs, u"lineItems"_qs } } },
        { "rows numbered by standard rows, fields by position",
            [rows](Editor& e, auto&) {
                // The four rows get positions 3 to 6. Text and page break are left out of the
                // count, so the last row is "Position 2" in the message but lineItem.6 in the
                // field. The page break has no name either, yet yields no finding.
                LineItemFormData text = LineItemFormData::blank(u"text"_qs);
                text.name.clear();
                LineItemFormData pageBreak = LineItemFormData::blank(u"pageBreak"_qs);
                pageBreak.name.clear();
                rows(e, { row(QString(), 1, 10, 0.19), text, pageBreak, row(u"B"_qs, -1, 10, 0.19) });
            },
            { { error, u"Position 1: Bezeichnung fehlt"_qs, u"lineItem.3"_qs },
                { error, u"Freitext: Text fehlt"_qs, u"lineItem.4"_qs },
                { error, u"Position 2: Ungültige Menge"_qs, u"lineItem.6"_qs } } },
        { "no service date",
            [](Editor& e, auto&) { e.setHasDeliveryDate(false); },
            { { warning, u"Liefer-/Leistungsdatum oder -zeitraum fehlt (Pflichtangabe)"_qs, u"deliveryDate"_qs } } },
        { "days mode without days",
            [](Editor& e, auto&) {
                // The loop below has already set a delivery date, so this shows that in days mode
                // only the list of days counts.
                e.setDeliveryIsDays(true);
                e.setServiceDayDrafts({});
            },
            { { warning, u"Liefer-/Leistungsdatum oder -zeitraum fehlt (Pflichtangabe)"_qs, u"deliveryDate"_qs } } },
        { "no service date on a deposit", [](Editor& e, auto&) {
             e.setDocumentType(DocumentType::deposit);
             e.setHasDeliveryDate(false);
         },
            {} },
        { "German company without tax number",
            [](Editor&, CompanyProfile& t) {
                // A tax number of spaces alone is treated like a missing one. The VAT ID has to go
                // as well, since either of the two is enough.
                t.setTaxNumber(u"  "_qs);
                t.setVatID(std::nullopt);
            },
            { { error, u"Steuernummer oder USt-IdNr. in Einstellungen fehlt"_qs, u"company.tax"_qs } } },
        { "Swiss company without tax number",
            [](Editor&, CompanyProfile& t) {
                // The same gap that is an error for a German company is only a warning here, so
                // the country has to be set along with the two numbers.
                t.setCountry(u"CH"_qs);
                t.setTaxNumber(std::nullopt);
                t.setVatID(std::nullopt);
            },
            { { warning, u"Keine Steuernummer hinterlegt (in der Schweiz optional)"_qs, u"company.tax"_qs } } },
        { "delivery address incomplete",
            [](Editor& e, auto&) {
                e.setHasDeliveryAddress(true);
                DeliveryAddress address;
                address.street = u"Lagerweg 1"_qs;
                e.setDeliveryAddress(address);
            },
            { { error, u"deliveryAddress.incomplete"_qs, u"deliveryAddress"_qs } } },
        { "payments: one below a cent, one above the amount due, one after the invoice date",
            [](Editor& e, auto&) {
                // The day decides, not the time: 23:59 on the 15th is not after an invoice dated
                // 12:00 that day, while 00:30 on the 16th is. The first payment fails for its
                // amount of 0; the second causes both other findings, being one cent above the
                // 119.00 due and a day late.
                e.setInvoiceDate(localTime(2024, 3, 15, 12));
                e.setPayments({ { QUuid::createUuid(), localTime(2024, 3, 15, 23, 59), 0, std::nullopt },
                    { QUuid::createUuid(), localTime(2024, 3, 16, 0, 30), 119.01, std::nullopt } });
            },
            { { error, u"payments.error.amountMissing"_qs, u"payments"_qs },
                { error, u"payments.error.exceedsDue %@ %@"_qs, u"payments"_qs },
                { warning, u"payments.warning.afterInvoiceDate"_qs, u"payments"_qs } } },
        { "payments of exactly the amount due on the invoice day",
            [](Editor& e, auto&) {
                // Both limits are inclusive: paying exactly 119 late on the invoice day gives no
                // finding.
                e.setInvoiceDate(localTime(2024, 3, 15, 12));
                e.setPayments({ { QUuid::createUuid(), localTime(2024, 3, 15, 23, 59), 119, std::nullopt } });
            },
            {} },
        { "final invoice above its deductions without any deposit",
            [](Editor& e, auto&) { e.setDocumentType(DocumentType::finalInvoice); },
            { { warning, u"Keine Abschläge abgesetzt: Die Schlussrechnung fordert den vollen Betrag"_qs,
                u"deductions"_qs } } },
        { "discount tiers in the wrong order and after the term",
            [](Editor& e, auto&) {
                // Tier 1 fails twice: 100 % is already outside the range, and 14 days exceed the
                // term of 10. Tier 2 has the smaller percentage, but its 14 days are not later
                // than tier 1's 14, and they exceed the term too. The term message therefore
                // appears twice and is not merged.
                e.setPaymentTermDays(10);
                e.setSkontoEnabled(true);
                e.setSkontoPercent(100);
                e.setSkontoDays(14);
                e.setSkonto2Enabled(true);
                e.setSkonto2Percent(1);
                e.setSkonto2Days(14);
            },
            { { error, u"Skontosatz muss zwischen 0 und 100 % liegen"_qs, u"skonto"_qs },
                { error, u"Skonto-Frist liegt nach dem Zahlungsziel"_qs, u"skonto"_qs },
                { error, u"Zweite Skonto-Staffel: spätere Frist und kleinerer Prozentsatz als Staffel 1 nötig"_qs,
                    u"skonto"_qs },
                { error, u"Skonto-Frist liegt nach dem Zahlungsziel"_qs, u"skonto"_qs } } },
        { "discount tiers not checked on a credit note", [](Editor& e, auto&) {
             e.setDocumentType(DocumentType::creditNote);
             e.setSkontoEnabled(true);
             e.setSkontoPercent(0);
         },
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The company is shared by the whole loop and some cases change it, so its country and
        // numbers are set again each time. Without this, the cases after the Swiss one would run
        // with CH and no tax number.
        m_company->setCountry(u"DE"_qs);
        m_company->setTaxNumber(u"30/123/45678"_qs);
        m_company->setVatID(u"DE123456789"_qs);
        auto editor = filledEditor();
        editor->setHasDeliveryDate(true);
        editor->setDeliveryDate(localTime(2024, 3, 10));
        // The case runs after the defaults so that its own values win, for example when it
        // switches the delivery date off again.
        c.arrange(*editor, *m_company);
        QList<ValidationIssue> issues = editor->validate(m_company).issues;
        // The formatted payment text is compared by its key's pattern.
        for (ValidationIssue& issue : issues) {
            // The real message has the amounts filled in and cannot equal the pattern. It is
            // recognised by the pattern's first 10 characters, its field, its severity and the 119
            // in it, then replaced by the key that the table holds.
            if (issue.message.startsWith(LocalizedStrings::text(u"payments.error.exceedsDue %@ %@"_qs).left(10))
                && issue.field == u"payments"_qs && issue.severity == error && issue.message.contains(u"119"))
                issue.message = u"payments.error.exceedsDue %@ %@"_qs;
            for (const char* key : { "payments.error.amountMissing", "payments.warning.afterInvoiceDate",
                     "deliveryAddress.incomplete" }) {
                // These texts have no placeholders, so the whole message is compared. A message
                // that matches no key stays as it is and then fails the comparison in
                // expectFindings.
                if (issue.message == LocalizedStrings::text(QString::fromLatin1(key)))
                    issue.message = QString::fromLatin1(key);
            }
        }
        expectFindings(issues, c.expected);
    }
}

TEST_F(InvoiceEditorValidationTest, PaymentsAboveTheAmountDueNameBothAmounts)
{
    auto editor = filledEditor();
    editor->setPayments({ { QUuid::createUuid(), editor->invoiceDate(), 119.01, std::nullopt } });
    const InvoiceValidationResult result = editor->validate(m_company);
    ASSERT_EQ(result.errorMessages().size(), 1);
    EXPECT_TRUE(result.errorMessages()[0].contains(u"119,01"_qs)) << qPrintable(result.errorMessages()[0]);
    // The paid amount has to come before the amount due, so swapped arguments in the formatted
    // text would fail here.
    EXPECT_LT(result.errorMessages()[0].indexOf(u"119,01"_qs), result.errorMessages()[0].indexOf(u"119,00"_qs));
}

TEST_F(InvoiceEditorValidationTest, CreditNoteAboveWhatIsOpenNamesTheOpenAmount)
{
    Invoice* original = addInvoice(m_client);
    addLine(original, u"Beratung"_qs, 1, 100, 0.19);
    ASSERT_SAVED(view());
    struct Case
    {
        bool gross;
        const char* amountText;
    };
    for (const Case& c : { Case { false, "100,00" }, Case { true, "119,00" } }) {
        // Both cases describe the same sale: 100 net, or 119 with 19 % tax included. The open
        // amount is thus 100,00 or 119,00, depending on how the original states its prices.
        original->setPricesIncludeVat(c.gross);
        original->sortedLineItems().first()->setUnitPrice(c.gross ? 119 : 100);
        ASSERT_SAVED(view());
        auto editor = makeEditor();
        editor->prefillCreditNote(*original);
        QList<LineItemFormData> rows = editor->lineItems();
        // The prefilled credit note covers the original's one unit; a quantity of 2 credits twice
        // what is open.
        rows[0].quantity = 2;
        editor->setLineItems(rows);
        const QList<ValidationIssue> credit = editor->validate(m_company).issuesFor(u"creditNote"_qs);
        ASSERT_EQ(credit.size(), 1);
        EXPECT_TRUE(credit[0].message.contains(QString::fromLatin1(c.amountText))) << qPrintable(credit[0].message);
        // The word "netto" must be there for net prices and must be absent for gross ones.
        EXPECT_EQ(credit[0].message.contains(u"netto"_qs), !c.gross);

        // Saving runs into the same check and returns its message. As the save is refused, the
        // full amount is still open when the second case begins.
        const Result<Invoice*> saved = editor->save(m_company);
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error().description(), credit[0].message);
    }
}

TEST_F(InvoiceEditorValidationTest, HintsLeaveOutEditorErrorsAndAddCashAndZeroQuantity)
{
    auto editor = makeEditor();
    editor->setHasDeliveryDate(true);
    m_company->setTaxNumber(std::nullopt);
    m_company->setVatID(std::nullopt);
    // A missing client and missing tax numbers are errors in validate, but the hints must stay
    // silent about them while the form is still being filled in.
    EXPECT_TRUE(editor->editorHints(m_company).isEmpty()) << qPrintable(describe(editor->editorHints(m_company)));

    editor->setSelectedClient(m_client);
    LineItemFormData text = LineItemFormData::blank(u"text"_qs);
    text.name = u"Hinweis"_qs;
    LineItemFormData labour = row(u"Montage"_qs, 1, 100, 0.19);
    labour.isLaborCost = true;
    LineItemFormData empty = row(u"Leer"_qs, 0, 10, 0.19);
    // With the text row in front, the empty row is the second counted row but holds position 3.
    // The message and the field below therefore carry different numbers.
    text.position = 1;
    labour.position = 2;
    empty.position = 3;
    editor->setLineItems({ text, labour, empty });
    // The cash payment of 119 covers the labour row in full, which brings up the first hint.
    editor->setPayments({ { QUuid::createUuid(), editor->invoiceDate(), 119, PaymentMethod::cash } });
    QList<ValidationIssue> hints = editor->editorHints(m_company);
    ASSERT_EQ(hints.size(), 2) << qPrintable(describe(hints));
    EXPECT_EQ(hints[0].message, LocalizedStrings::text(u"laborCost.cashPayment.hint"_qs));
    EXPECT_EQ(hints[1].message, u"Position 2 hat die Menge 0."_qs);
    EXPECT_EQ(hints[1].field, u"lineItem.3"_qs);

    // Austria removes one of the two hints although rows and payment are unchanged; turning the
    // document into a correction removes the other.
    m_company->setCountry(u"AT"_qs);
    EXPECT_EQ(editor->editorHints(m_company).size(), 1);
    editor->setDocumentType(DocumentType::correction);
    EXPECT_TRUE(editor->editorHints(m_company).isEmpty()) << qPrintable(describe(editor->editorHints(m_company)));
}

TEST(InvoiceValidationResultTest, ErrorsKeepRepeatsAndWarningsAreListedOnce)
{
    InvoiceValidationResult result { { ValidationIssue::error(u"A"_qs, u"x"_qs), ValidationIssue::warning(u"W"_qs, u"y"_qs),
        ValidationIssue::error(u"A"_qs, u"z"_qs), ValidationIssue::warning(u"W"_qs, u"y"_qs) } };
    EXPECT_TRUE(result.hasErrors());
    // The two errors share a text but belong to different fields, and both are kept. The equal
    // warnings collapse into one.
    EXPECT_EQ(result.errorMessages(), QStringList({ u"A"_qs, u"A"_qs }));
    EXPECT_EQ(result.warningMessages(), QStringList({ u"W"_qs }));
}
