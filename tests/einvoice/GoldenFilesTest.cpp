// The exact bytes of one small invoice in each document type, as CII and as UBL, against files
// checked by hand line by line. A changed byte fails; the new output is left beside the build for
// comparison.
#include "EInvoiceFixtures.h"

#include "einvoice/cii/ZUGFeRDGenerator.h"
#include "einvoice/ubl/PeppolBISGenerator.h"

#include <QDir>
#include <QFile>

namespace {

// Runs once per document type; the parameter is the type's raw name, which the test both stores on
// the invoice and uses as the stem of the golden file names.
class GoldenFiles : public EInvoiceStoreTest, public ::testing::WithParamInterface<const char*>
{
};

// A golden file that can't be opened reads as empty, so it differs from the generated bytes, and a
// new type fails until its file exists.
QByteArray golden(const QString& name)
{
    QFile file(QStringLiteral(EN16931_EXAMPLES_DIR "/../golden/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void keepCandidate(const QString& name, const QByteArray& bytes)
{
    // The folder is made on demand, and truncation keeps the tail of a longer earlier candidate
    // out of the new one.
    const QString folder = QStringLiteral(EINVOICE_WRITTEN_DIR "/../golden-candidates");
    QDir().mkpath(folder);
    QFile file(folder + u'/' + name);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

} // namespace

TEST_P(GoldenFiles, BytesAsChecked)
{
    const QString type = QString::fromLatin1(GetParam());
    CompanyProfile* seller = company(u"DE"_qs);
    Invoice* document = invoice(germanClient(), u"2024-0007"_qs);
    document->setDocumentTypeRaw(type);
    // These two types reverse a charge through the quantity: -3 x 80 gives -240 net, while a
    // correction keeps +3 like the rest.
    const bool negative = type == QLatin1String("cancellation") || type == QLatin1String("creditNote");
    // Leaves creditNote, cancellation and correction, the types that name the invoice they refer
    // to.
    if (type != QLatin1String("standard") && type != QLatin1String("deposit") && type != QLatin1String("finalInvoice")) {
        document->setOriginalInvoiceNumberSnapshot(u"2024-0003"_qs);
        document->setOriginalInvoiceDateSnapshot(day(2024, 2, 1));
    }
    if (type == QLatin1String("finalInvoice")) {
        DepositDeduction deposit;
        deposit.id = QUuid::createUuid();
        deposit.number = u"2024-0005"_qs;
        deposit.date = day(2024, 3, 1);
        // The deposit's 100 + 19 = 119 stands against the line's 240 net, or 285.60 with 19 % VAT.
        deposit.netTotal = 100;
        deposit.vatBreakdown = { { 0.19, 100, 19 } };
        deposit.grossTotal = 119;
        document->setDepositDeductions({ deposit });
    }
    line(document, u"Beratung"_qs, negative ? -3 : 3, 80, 0.19, u"Std."_qs);
    ASSERT_SAVED(view());

    const QByteArray cii = ZUGFeRDGenerator().generate(*document, *seller);
    const QByteArray ubl = PeppolBISGenerator().generate(*document, *seller);
    for (const auto& [name, bytes] : { std::pair { type + u".cii.xml"_qs, cii }, std::pair { type + u".ubl.xml"_qs, ubl } }) {
        const bool same = bytes == golden(name);
        if (!same)
            keepCandidate(name, bytes);
        // EXPECT rather than ASSERT, so a difference in the CII file doesn't keep the UBL file
        // from being compared and saved.
        EXPECT_TRUE(same) << qPrintable(name);
    }
}

INSTANTIATE_TEST_SUITE_P(DocumentTypes, GoldenFiles,
    ::testing::Values("standard", "creditNote", "cancellation", "correction", "deposit", "finalInvoice"));
