// Issuing a draft with the archive the application installs: the number, the frozen PDF drawn by the
// company's PDF generator and the CII XML land in one save, and later exports return those bytes.
#include "EInvoiceFixtures.h"

#include "einvoice/archive/InvoiceArchive.h"
#include "einvoice/archive/InvoiceDocuments.h"
#include "einvoice/archive/IssuingArchive.h"
#include "numbering/issuing/DocumentIssuing.h"

#include <poppler-qt6.h>

#include <gtest/gtest.h>

class IssuingArchiveTest : public EInvoiceStoreTest
{
};

TEST_F(IssuingArchiveTest, AnIssuedInvoiceCarriesItsNumberedPDFAndXMLFromOneSave)
{
    CompanyProfile* seller = company(QStringLiteral("DE"));
    Invoice* draft = invoice(germanClient(), QString());
    line(draft, QStringLiteral("Beratung"), 3, 95, 0.19);
    // The totals the editor stored with the draft.
    draft->setNetTotal(285);
    draft->setVatTotal(54.15);
    draft->setGrossTotal(339.15);
    ASSERT_SAVED(view());

    const DocumentIssuing issuing(view(), false, nullptr, &Date::now, IssuingArchive::functions());
    std::optional<DocumentIssuing::IssueOutcome> outcome;
    issuing.issueInvoiceAsync(*draft, *seller, false, [&](DocumentIssuing::IssueOutcome result) { outcome = result; });
    ASSERT_TRUE(outcome.has_value());
    ASSERT_EQ(outcome->kind, DocumentIssuing::IssueOutcome::Kind::issued) << qPrintable(outcome->text);
    EXPECT_FALSE(view().hasChanges());

    const QString number = draft->invoiceNumber();
    ASSERT_FALSE(number.isEmpty());
    const std::optional<InvoiceArchive> archive = InvoiceArchive::load(*draft);
    ASSERT_TRUE(archive.has_value());
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::loadFromData(archive->pdf);
    ASSERT_TRUE(pdf);
    const std::unique_ptr<Poppler::Page> page(pdf->page(0));
    ASSERT_TRUE(page);
    const QString text = page->text(QRectF());
    EXPECT_TRUE(text.contains(number)) << qPrintable(text);
    EXPECT_TRUE(text.contains(QStringLiteral("339,15"))) << qPrintable(text);
    ASSERT_TRUE(archive->eInvoice(EInvoiceFormat::cii).has_value());
    EXPECT_TRUE(archive->eInvoice(EInvoiceFormat::cii)->contains(number.toUtf8()));

    // The company changes its name afterwards: the archived PDF stays what was sent.
    seller->setCompanyName(QStringLiteral("Neuer Name GmbH"));
    ASSERT_SAVED(view());
    const Result<QByteArray, InvoiceDocumentsFailure> again = InvoiceDocuments { *draft, *seller, Date::now() }.invoicePDF();
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(again.value(), archive->pdf);
}
