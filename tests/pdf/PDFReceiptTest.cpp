// The payment receipt: the purpose by document type, one or several payment days, the method words,
// the place and date of the receipt and the signature fields of the design.
#include "PDFDocumentTestSupport.h"

#include "model/Invoice.h"
#include "quotes/ReceiptDocument.h"

namespace {

// Builds receipts from an invoice and a payment and compares the texts of the resulting body: the
// rows of the box, the head and the place and date line. The payment day, the receipt date and the
// invoice date are three different days here, so a mix-up of them shows in the expected text.
// Tests change the company or the invoice in place and then build the body anew, because a body
// already built does not follow later changes. The last test goes one step further and draws the
// PDF, then searches the text read back from it.
class PDFReceiptTest : public PDFDocumentTest
{
protected:
    // The type is passed as raw text, so a test can also store one the program does not know. Each
    // call inserts another invoice into the view; a test that changes the invoice between two
    // bodies has to keep the pointer.
    Invoice* invoice(const QString& type = QStringLiteral("standard"))
    {
        auto* document = view().insert<Invoice>();
        document->setInvoiceNumber(QStringLiteral("RE-2026-0042"));
        document->setInvoiceDate(day(2026, 3, 2));
        document->setDueDate(day(2026, 3, 16));
        document->setLanguageCodeSnapshot(QStringLiteral("de"));
        document->setDocumentTypeRaw(type);
        document->setClient(client);
        document->setClientNameSnapshot(QStringLiteral("Kunde & Söhne KG"));
        document->setClientAddressSnapshot(QStringLiteral("Kunde & Söhne KG\nHauptstraße 5\n80331 München"));
        return document;
    }

    // Leaves the list of several days empty, so the single date counts. The amount 1234.5 needs
    // both a thousands point and a padded decimal to become "1.234,50 €". Passing std::nullopt
    // gives a payment without a method.
    static ReceiptPayment payment(std::optional<ReceiptPayment::Method> method = ReceiptPayment::Method::cash)
    {
        ReceiptPayment paid;
        paid.amount = 1234.5;
        paid.date = day(2026, 3, 17);
        paid.method = method;
        return paid;
    }

    static QString row(const PDFReceiptBox& box, const QString& label)
    {
        for (const auto& [rowLabel, value] : box.rows) {
            if (rowLabel == label)
                return value;
        }
        // A value no row is expected to hold: a missing row must not look like a row with an empty
        // value, which one test expects.
        return QStringLiteral("<missing>");
    }
};

} // namespace

TEST_F(PDFReceiptTest, TheBoxNamesPayerPurposeDayAndMethod)
{
    const PDFDocumentBody body = ReceiptDocument::body(generator(), *invoice(), payment(), day(2026, 3, 18));
    // Stops the test here if there is no box, since the next line dereferences it.
    ASSERT_TRUE(body.receiptBox);
    const PDFReceiptBox& box = *body.receiptBox;
    EXPECT_EQ(box.amountText, QStringLiteral("1.234,50 €"));
    EXPECT_EQ(row(box, QStringLiteral("Erhalten von")), QStringLiteral("Kunde & Söhne KG"));
    EXPECT_EQ(row(box, QStringLiteral("Verwendungszweck")), QStringLiteral("Rechnung RE-2026-0042 vom 02.03.2026"));
    EXPECT_EQ(row(box, QStringLiteral("Zahlungsdatum")), QStringLiteral("17.03.2026"));
    EXPECT_EQ(row(box, QStringLiteral("Zahlungsart")), QStringLiteral("Bar"));
    EXPECT_TRUE(box.note->contains(QStringLiteral("Rechnung RE-2026-0042 vom 02.03.2026")));

    // The head: no number row, the receipt date first, the invoice named as source.
    const PDFMetadataBlock& head = body.metadata;
    EXPECT_EQ(head.title, QStringLiteral("QUITTUNG"));
    EXPECT_EQ(head.numberKind, PDFMetadataBlock::NumberKind::receipt);
    ASSERT_FALSE(head.rows().isEmpty());
    // The day passed as the last argument, not the payment day of 17 March or the invoice date of
    // 2 March.
    EXPECT_EQ(head.rows().first().value, QStringLiteral("18.03.2026"));
    ASSERT_TRUE(head.source);
    EXPECT_EQ(head.source->kind, PDFMetadataBlock::SourceKind::invoice);
    EXPECT_EQ(head.customerNumber, QStringLiteral("K-1007"));

    EXPECT_EQ(body.signature->placeDateText, QStringLiteral("Berlin, 18.03.2026"));
    EXPECT_FALSE(body.signature->showsSignatureFields);
    // The amount stands in the box alone: a receipt repeats neither the lines nor the totals of
    // its invoice.
    EXPECT_FALSE(body.lineItemTable);
    EXPECT_FALSE(body.totals);
}

TEST_F(PDFReceiptTest, PurposeFollowsTheDocumentType)
{
    // The blank after each word is part of the check: "Rechnung " does not match the start of
    // "Rechnungsberichtigung ". The last type is unknown and falls back to the word for a standard
    // invoice.
    const std::pair<const char*, const char*> cases[] = {
        { "standard", "Rechnung " },
        { "creditNote", "Gutschrift " },
        { "deposit", "Abschlagsrechnung " },
        { "finalInvoice", "Schlussrechnung " },
        { "cancellation", "Stornorechnung " },
        { "correction", "Rechnungsberichtigung " },
        { "somethingElse", "Rechnung " },
    };
    for (const auto& [type, purpose] : cases) {
        const PDFDocumentBody body
            = ReceiptDocument::body(generator(), *invoice(QString::fromLatin1(type)), payment(), day(2026, 3, 18));
        EXPECT_TRUE(row(*body.receiptBox, QStringLiteral("Verwendungszweck")).startsWith(QString::fromUtf8(purpose)))
            << type;
    }
}

TEST_F(PDFReceiptTest, SeveralPaymentDaysMethodsAndPlace)
{
    ReceiptPayment paid = payment(ReceiptPayment::Method::paypal);
    // A filled list replaces the single date and changes the label from "Zahlungsdatum" to
    // "Zahlungstage". The days are joined with a comma in the order given here.
    paid.dates = { day(2026, 3, 3), day(2026, 3, 17) };
    Invoice* document = invoice();
    PDFDocumentBody body = ReceiptDocument::body(generator(), *document, paid, day(2026, 3, 18));
    EXPECT_EQ(row(*body.receiptBox, QStringLiteral("Zahlungstage")), QStringLiteral("03.03.2026, 17.03.2026"));
    EXPECT_EQ(row(*body.receiptBox, QStringLiteral("Zahlungsart")), QStringLiteral("PayPal"));

    // PayPal in every language, the other words in the document language.
    document->setLanguageCodeSnapshot(QStringLiteral("fr"));
    // The labels change with the language too, so the row has to be looked up under its French
    // name.
    body = ReceiptDocument::body(generator(), *document, paid, day(2026, 3, 18));
    EXPECT_EQ(row(*body.receiptBox, QStringLiteral("Mode de paiement")), QStringLiteral("PayPal"));
    EXPECT_EQ(ReceiptPayment::methodText(ReceiptPayment::Method::directDebit, DocumentLanguage::german),
        QStringLiteral("Lastschrift"));
    EXPECT_EQ(ReceiptPayment::methodText(std::nullopt, DocumentLanguage::german), QString());

    // Without a city the place is the date alone; the design's switch adds signature fields.
    company->setCity(QStringLiteral("  "));
    DesignSettings design;
    design.receiptSignature = true;
    company->setDesignSettings(design);
    document->setLanguageCodeSnapshot(QStringLiteral("de"));
    body = ReceiptDocument::body(generator(), *document, payment(std::nullopt), day(2026, 3, 18));
    EXPECT_EQ(body.signature->placeDateText, QStringLiteral("18.03.2026"));
    EXPECT_TRUE(body.signature->showsSignatureFields);
    // The row stays in the box with an empty value when no method is known; a dropped row would
    // give "<missing>" and fail.
    EXPECT_EQ(row(*body.receiptBox, QStringLiteral("Zahlungsart")), QString());
}

TEST_F(PDFReceiptTest, DrawnReceiptReadsBack)
{
    company->setCity(QStringLiteral("Berlin"));
    DesignSettings design;
    design.receiptSignature = true;
    company->setDesignSettings(design);
    ReceiptPayment paid = payment(ReceiptPayment::Method::bankTransfer);
    const QByteArray pdf = bytes(ReceiptDocument::pdf(generator(), *invoice(), paid, day(2026, 3, 18)));
    keep(pdf, QStringLiteral("receipt-DE"));
    const QString text = allText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("QUITTUNG"))) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("1.234,50 €")));
    EXPECT_TRUE(text.contains(QStringLiteral("Überweisung")));
    EXPECT_TRUE(text.contains(QStringLiteral("Berlin, 18.03.2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("Unterschrift")));
    // A transfer is not confirmed as cash, and the thanks are said once.
    EXPECT_FALSE(text.contains(QStringLiteral("in bar"))) << qPrintable(text);
    // The count is case-sensitive, so the label "Erhalten von" with its capital letter does not
    // add to it.
    EXPECT_EQ(text.count(QStringLiteral("erhalten")), 1) << qPrintable(text);
}
