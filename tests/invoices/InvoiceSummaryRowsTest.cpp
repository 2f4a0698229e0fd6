// The rows of the editor's totals summary, and its totals against the EN 16931 example invoices.
#include "InvoiceDocumentFixtures.h"

#include "invoices/InvoiceSummaryRows.h"
#include "model/Client.h"
#include "model/CompanyProfile.h"
#include "model/Invoice.h"
#include "payments/InvoicePaymentLedger.h"
#include "tax/Money.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

using InvoiceEditorTestSupport::localTime;

namespace {

// Checks which rows the totals summary shows, in what order and with what amounts, for the
// different document types, tax modes and payments. The tests change an editor and rebuild the
// rows from it with InvoiceSummaryRows::rows, because a row list is a snapshot that does not
// follow later changes. Amounts are found by their German label or, where a label repeats, by
// position. The last part reads example invoices from XML, feeds their lines to an editor and
// compares its totals with those stated in the file.
QStringList labels(const QList<InvoiceSummaryRow>& rows)
{
    QStringList result;
    for (const InvoiceSummaryRow& row : rows)
        result.append(row.kind == InvoiceSummaryRow::Kind::divider ? QStringLiteral("—")
                : row.kind == InvoiceSummaryRow::Kind::note        ? QStringLiteral("note")
                                                                   : row.label);
    return result;
}

// Leaving out the method gives a payment of unknown kind, which matters to the labour cost row,
// where cash is treated differently.
PaymentDraft payment(double amount, std::optional<PaymentMethod> method = std::nullopt)
{
    return { QUuid::createUuid(), localTime(2024, 3, 1), amount, method };
}

} // namespace

class InvoiceSummaryRowsTest : public InvoiceDocumentTest
{
};

TEST_F(InvoiceSummaryRowsTest, RegularInvoiceShowsNetVATPerRateAndGross)
{
    auto editor = filledEditor();
    editor->setLineItems({ row(QStringLiteral("A"), 2, 50, 0.19), row(QStringLiteral("B"), 1, 100, 0.07) });
    const QList<InvoiceSummaryRow> rows = InvoiceSummaryRows::rows(*editor, m_company);
    EXPECT_EQ(labels(rows).mid(0, 1), QStringList { QStringLiteral("Netto") });
    EXPECT_EQ(labels(rows).last(), QStringLiteral("Gesamtbetrag"));
    EXPECT_EQ(rows.size(), 5); // net, two VAT rows, divider, gross
    EXPECT_DOUBLE_EQ(*InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Netto")), 200);
    // Adding the two VAT rows leaves their order open: 2 × 50 at 19 % gives 19 and 100 at 7 %
    // gives 7.
    EXPECT_DOUBLE_EQ(rows[1].value + rows[2].value, 19 + 7);
    EXPECT_DOUBLE_EQ(*InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Gesamtbetrag")), 226);
}

TEST_F(InvoiceSummaryRowsTest, DiscountRowsOnlyWithAMeaningfulDiscountAndACutLabel)
{
    auto editor = filledEditor();
    editor->setDiscountIsPercentage(false);
    // An amount this far below a cent counts as no discount, so the subtotal row must not appear.
    editor->setDiscountValue(0.00004);
    EXPECT_FALSE(InvoiceSummaryRows::firstAmount(InvoiceSummaryRows::rows(*editor, m_company), QStringLiteral("Zwischensumme")));
    editor->setDiscountValue(10);
    editor->setDiscountLabel(QStringLiteral("Treuerabatt für langjährige Zusammenarbeit 2024"));
    const QList<InvoiceSummaryRow> rows = InvoiceSummaryRows::rows(*editor, m_company);
    EXPECT_DOUBLE_EQ(*InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Zwischensumme")), 100);
    // The label is cut after 30 characters, here in the middle of a word and without an ellipsis.
    // A label of spaces alone falls back to "Rabatt", as checked below.
    EXPECT_EQ(rows[1].label, QStringLiteral("Treuerabatt für langjährige Zu"));
    EXPECT_EQ(rows[1].label.size(), 30);
    EXPECT_DOUBLE_EQ(rows[1].value, -10);
    EXPECT_EQ(InvoiceSummaryRows::discountLabel(QStringLiteral("   ")), QStringLiteral("Rabatt"));
}

TEST_F(InvoiceSummaryRowsTest, PaymentsNeverLeaveANegativeRemainderAndOnlyOrdinaryInvoicesShowThem)
{
    auto editor = filledEditor(); // 119,00
    editor->setPayments({ payment(100), payment(50) });
    QList<InvoiceSummaryRow> rows = InvoiceSummaryRows::rows(*editor, m_company);
    // The paid row shows the full 150 as a negative value, but the remainder stops at 0 instead of
    // going to 119 - 150 = -31.
    EXPECT_DOUBLE_EQ(*InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Bereits gezahlt")), -150);
    EXPECT_DOUBLE_EQ(*InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Restbetrag")), 0);

    editor->setDocumentType(DocumentType::creditNote);
    rows = InvoiceSummaryRows::rows(*editor, m_company);
    EXPECT_FALSE(InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Bereits gezahlt")));
    // The payments are not set again, so this also shows that the switch to a credit note only hid
    // them.
    editor->setDocumentType(DocumentType::deposit);
    rows = InvoiceSummaryRows::rows(*editor, m_company);
    EXPECT_TRUE(InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Bereits gezahlt")));
}

TEST_F(InvoiceSummaryRowsTest, FinalInvoiceWithDeductionsAndPaymentsHasTwoRemainders)
{
    // The deposit comes to 1000 net, 1190 gross. It is paid in full and saved before the final
    // invoice selects it by its id, and those 1190 are what the deduction row takes off.
    Invoice* deposit = addInvoice(m_client, QStringLiteral("AB-1"), QStringLiteral("sent"), DocumentType::deposit);
    addLine(deposit, QStringLiteral("Abschlag"), 1, 1000, 0.19);
    ASSERT_SAVED(view());
    ASSERT_TRUE(InvoicePaymentLedger::recordPayment(
        *deposit, 1190, false, localTime(2024, 3, 20), PaymentMethod::bankTransfer, RemainderHandling::keepOpen()));
    ASSERT_SAVED(view());
    auto editor = filledEditor(DocumentType::finalInvoice);
    editor->setLineItems({ row(QStringLiteral("Schluss"), 1, 2000, 0.19) });
    editor->setSelectedDepositIDs({ deposit->id() });
    editor->setPayments({ payment(500) });
    const QList<InvoiceSummaryRow> rows = InvoiceSummaryRows::rows(*editor, m_company);
    const QStringList names = labels(rows);
    // Both remainders carry the same label and firstAmount would find only the first, so the
    // checks below go by position.
    EXPECT_EQ(names.count(QStringLiteral("Restbetrag")), 2);
    const qsizetype deductions = names.indexOf(QStringLiteral("Abzüglich Abschläge"));
    const qsizetype paid = names.indexOf(QStringLiteral("Bereits gezahlt"));
    ASSERT_GE(deductions, 0);
    EXPECT_LT(deductions, paid);
    EXPECT_DOUBLE_EQ(rows[deductions].value, -1190);
    // A remainder stands two rows below the row it results from. 2000 net is 2380 gross; less 1190
    // leaves 1190, and less the payment of 500 leaves 690.
    EXPECT_DOUBLE_EQ(rows[deductions + 2].value, 2380 - 1190);
    EXPECT_DOUBLE_EQ(rows[paid + 2].value, 2380 - 1190 - 500);
}

TEST_F(InvoiceSummaryRowsTest, LabourCostHiddenOnlyWhenPaidInFullInCash)
{
    auto editor = filledEditor();
    LineItemFormData labour = row(QStringLiteral("Montage"), 1, 100, 0.19);
    labour.isLaborCost = true;
    editor->setLineItems({ labour });
    const QString label = QStringLiteral("Enthaltene Arbeitskosten (brutto)");
    EXPECT_DOUBLE_EQ(*InvoiceSummaryRows::firstAmount(InvoiceSummaryRows::rows(*editor, m_company), label), 119);
    // Half of the 119 in cash keeps the row; only the full amount in cash hides it.
    editor->setPayments({ payment(59.5, PaymentMethod::cash) });
    EXPECT_TRUE(InvoiceSummaryRows::firstAmount(InvoiceSummaryRows::rows(*editor, m_company), label));
    editor->setPayments({ payment(119, PaymentMethod::cash) });
    EXPECT_FALSE(InvoiceSummaryRows::firstAmount(InvoiceSummaryRows::rows(*editor, m_company), label));
    // The payments are cleared as well, so only the country can be the reason that the row is
    // gone.
    m_company->setCountry(QStringLiteral("AT"));
    editor->setPayments({});
    EXPECT_FALSE(InvoiceSummaryRows::firstAmount(InvoiceSummaryRows::rows(*editor, m_company), label));
}

TEST_F(InvoiceSummaryRowsTest, ReverseChargeAndMarginDocumentsDropTheirRows)
{
    auto editor = filledEditor();
    editor->setTaxMode(TaxMode::reverseCharge);
    QList<InvoiceSummaryRow> rows = InvoiceSummaryRows::rows(*editor, m_company);
    // Without tax the net and the gross total are the same amount.
    EXPECT_DOUBLE_EQ(*InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Netto")),
        *InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Gesamtbetrag")));
    EXPECT_EQ(labels(rows).count(QStringLiteral("note")), 1); // the legal note of reverse charge

    editor->setTaxMode(TaxMode::marginSecondHand);
    rows = InvoiceSummaryRows::rows(*editor, m_company);
    EXPECT_FALSE(InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Netto")));
    // No purchase price has been entered yet, so there is no margin to show. The price of 50 set
    // below makes the row appear.
    EXPECT_FALSE(InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Marge (intern)")));
    QList<LineItemFormData> lines = editor->lineItems();
    lines[0].purchasePrice = 50;
    editor->setLineItems(lines);
    rows = InvoiceSummaryRows::rows(*editor, m_company);
    ASSERT_TRUE(InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Marge (intern)")));
    // The expected tax is computed from the margin shown, so the check does not depend on the sale
    // price in filledEditor. A margin of 50, for example, would contain 50 * 0.19 / 1.19 = 7.98.
    EXPECT_DOUBLE_EQ(*InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Darin enthaltene USt (intern)")),
        Money::roundedToCents(*InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Marge (intern)")) * 0.19 / 1.19));
}

TEST_F(InvoiceSummaryRowsTest, ExemptLineWithAPresetReasonShowsItsLegalText)
{
    auto editor = filledEditor();
    // A row at rate 0 with category E is what makes the editor ask for a reason. The preset's
    // legal text then becomes the one note, in last place.
    editor->setLineItems({ InvoiceEditorTestSupport::rated(0, QStringLiteral("E")) });
    editor->setVatExemption(VATExemption::preset(VATExemptionReason::allCases().first()));
    ASSERT_TRUE(editor->needsExemptionReason());
    const QList<InvoiceSummaryRow> rows = InvoiceSummaryRows::rows(*editor, m_company);
    ASSERT_EQ(labels(rows).count(QStringLiteral("note")), 1);
    EXPECT_EQ(rows.last().label, VATExemptionReason::allCases().first().legalText());
}

// ---- EN 16931 examples ---------------------------------------------------------------------------

namespace {

// Holds the lines in the editor's form beside the totals stated in the file. A reason in
// unsupported does not stop the reading and may be replaced by a later one, so only whether it is
// empty matters.
struct ExampleInvoice
{
    QList<LineItemFormData> lines;
    double taxBasis = 0;
    double tax = 0;
    double grand = 0;
    // Why the editor cannot write the example; empty when it can.
    QString unsupported;
};

// Reads the file in one forward pass. The same element names occur in lines and in the header, so
// inLine and inHeaderSettlement decide where a value belongs. Lines start as copies of blank,
// which supplies whatever the file does not state.
ExampleInvoice readExample(const QString& path, const LineItemFormData& blank)
{
    ExampleInvoice example;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file is skipped like an unsupported one; the minimum count at the end of
        // the test keeps that from hiding a missing comparison.
        example.unsupported = QStringLiteral("unreadable");
        return example;
    }
    QXmlStreamReader xml(&file);
    LineItemFormData line;
    bool inLine = false;
    bool inHeaderSettlement = false;
    double basisQuantity = 1;
    double lineTotal = 0;
    QString currency;
    while (!xml.atEnd()) {
        xml.readNext();
        const QStringView name = xml.name();
        if (xml.isStartElement()) {
            if (name == u"InvoiceCurrencyCode")
                currency = xml.readElementText();
            else if (name == u"IncludedSupplyChainTradeLineItem") {
                inLine = true;
                // Starting again from the template keeps category, rate and price of the previous
                // line from leaking into this one. The basis quantity is reset for the same
                // reason.
                line = blank;
                line.id = QUuid::createUuid();
                basisQuantity = 1;
            } else if (name == u"ApplicableHeaderTradeSettlement")
                inHeaderSettlement = true;
            else if (inLine && name == u"BilledQuantity")
                line.quantity = xml.readElementText().toDouble();
            else if (inLine && name == u"BasisQuantity")
                basisQuantity = xml.readElementText().toDouble();
            else if (inLine && name == u"NetPriceProductTradePrice") {
                // Reading up to the closing tag takes ChargeAmount from the net price only, not
                // from other prices or charges in the line. These elements never reach the outer
                // loop, hence the second BasisQuantity branch. The atEnd check ends the loop on a
                // truncated file.
                while (!(xml.isEndElement() && xml.name() == u"NetPriceProductTradePrice") && !xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement() && xml.name() == u"ChargeAmount")
                        line.unitPrice = xml.readElementText().toDouble();
                    else if (xml.isStartElement() && xml.name() == u"BasisQuantity")
                        basisQuantity = xml.readElementText().toDouble();
                }
            } else if (inLine && name == u"CategoryCode") {
                // S needs no entry, as the row then keeps the template's category. E and Z are
                // stored, and any other code rules the example out.
                const QString code = xml.readElementText();
                if (code == u"E" || code == u"Z")
                    line.vatCategoryRaw = code;
                else if (code != u"S")
                    example.unsupported = QStringLiteral("category ") + code;
            } else if (inLine && name == u"RateApplicablePercent")
                line.vatRate = xml.readElementText().toDouble() / 100;
            else if (inLine && name == u"LineTotalAmount")
                lineTotal = xml.readElementText().toDouble();
            else if (inLine && name == u"SpecifiedTradeAllowanceCharge")
                example.unsupported = QStringLiteral("line allowance or charge");
            else if (inHeaderSettlement && !inLine && name == u"SpecifiedTradeAllowanceCharge")
                example.unsupported = QStringLiteral("document allowance or charge");
            else if (inHeaderSettlement && name == u"TaxBasisTotalAmount")
                example.taxBasis = xml.readElementText().toDouble();
            else if (inHeaderSettlement && name == u"TaxTotalAmount") {
                // The attribute must be read first, because readElementText moves the reader on to
                // the end tag. A total in another currency than the invoice's is ignored, so it
                // cannot overwrite the right one; a total without a currency is accepted.
                const QString taxCurrency = xml.attributes().value(QStringLiteral("currencyID")).toString();
                const double value = xml.readElementText().toDouble();
                if (taxCurrency.isEmpty() || taxCurrency == currency)
                    example.tax = value;
            } else if (inHeaderSettlement && name == u"GrandTotalAmount")
                example.grand = xml.readElementText().toDouble();
        } else if (xml.isEndElement() && name == u"IncludedSupplyChainTradeLineItem") {
            inLine = false;
            // A price may apply to several units: 50 for a basis quantity of 100 becomes 0.50
            // each. This waits for the end of the line, when both values have been read.
            if (basisQuantity != 1) {
                line.unitPrice /= basisQuantity;
            }
            line.position = int(example.lines.size()) + 1;
            // A returned article is written with its quantity positive and its line total negative.
            if (std::abs(Money::roundedToCents(line.quantity * line.unitPrice) + lineTotal) < 0.005 && lineTotal < 0)
                line.quantity = -line.quantity;
            // This runs after the sign change: 3 × 2.50 against a total of -7.50 becomes -3 × 2.50
            // and matches. A line still off by more than half a cent has something the editor's
            // rows cannot express.
            if (std::abs(Money::roundedToCents(line.quantity * line.unitPrice) - lineTotal) > 0.005)
                example.unsupported = QStringLiteral("line total not quantity × price");
            example.lines.append(line);
        }
    }
    return example;
}

} // namespace

TEST_F(InvoiceSummaryRowsTest, TotalsOfTheEN16931ExamplesToTheCent)
{
    const QDir folder(QStringLiteral(EN16931_EXAMPLES_DIR));
    const QStringList files = folder.entryList({ QStringLiteral("*.xml") }, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty()) << "no EN 16931 examples at " << EN16931_EXAMPLES_DIR;
    int compared = 0;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        // The template has price and rate 0, so a line for which the file gives no rate is taken
        // as untaxed.
        const ExampleInvoice example = readExample(folder.filePath(name), row(QStringLiteral("Position"), 1, 0, 0));
        if (!example.unsupported.isEmpty())
            continue;
        auto editor = filledEditor();
        editor->setLineItems(example.lines);
        const QList<InvoiceSummaryRow> rows = InvoiceSummaryRows::rows(*editor, m_company);
        double vat = 0;
        for (const InvoiceSummaryRow& row : rows) {
            // VAT rows are recognised by kind and style, not by label, and added up, since an
            // example may have several rates but states one tax total.
            if (row.kind == InvoiceSummaryRow::Kind::amount && row.style == InvoiceSummaryRow::Style::secondary)
                vat += row.value;
        }
        // Comparing whole cents as numbers avoids failures from tiny floating-point differences.
        EXPECT_EQ(Money::wholeCents(*InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Netto"))),
            Money::wholeCents(example.taxBasis));
        EXPECT_EQ(Money::wholeCents(vat), Money::wholeCents(example.tax));
        EXPECT_EQ(Money::wholeCents(*InvoiceSummaryRows::firstAmount(rows, QStringLiteral("Gesamtbetrag"))),
            Money::wholeCents(example.grand));
        ++compared;
    }
    // Two of the six examples carry neither allowances nor charges; both must be compared.
    EXPECT_GE(compared, 2);
}
