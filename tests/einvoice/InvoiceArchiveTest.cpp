// The frozen archive of issued invoices and the documents produced from it.
#include "EInvoiceFixtures.h"
#include "HybridPDFSupport.h"

#include "einvoice/archive/InvoiceArchive.h"
#include "einvoice/archive/InvoiceDocuments.h"
#include "model/InvoiceAttachmentList.h"
#include "store/PropertyList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <poppler-qt6.h>

#include <gtest/gtest.h>

namespace {

// Size and digest are computed from the data, because the archive records attachments by SHA-256
// digest and finds them again by it. The id is new on each call, so equal data gives equal digests
// but different ids.
InvoiceAttachment attachment(const QString& name, const QString& mimeCode, const QByteArray& data)
{
    InvoiceAttachment file;
    file.id = QUuid::createUuid();
    file.name = name;
    file.fileName = name;
    file.mimeCode = mimeCode;
    file.data = data;
    file.byteSize = data.size();
    file.sha256 = QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
    return file;
}

// Replaces the whole stored list; files attached earlier are gone unless they are passed again.
void attach(Invoice& invoice, const QList<InvoiceAttachment>& files)
{
    InvoiceAttachmentList list;
    list.items = files;
    invoice.setAttachmentsData(list.toPropertyList());
}

// A quarter of a second is exact in binary floating point, so createdAt can be compared for
// equality after being stored, and a form that dropped fractions of a second would be noticed.
const Date issueMoment = Date::fromUnixSeconds(1'710'500'000.25);

} // namespace

// Starts each test with a sent invoice of one line, 3 x 95 = 285 net, and no archive. Tests either
// build the archive themselves, as issuing does, or ask documents() for an export and watch what
// is stored.
class InvoiceArchiveTest : public EInvoiceStoreTest
{
protected:
    void SetUp() override
    {
        EInvoiceStoreTest::SetUp();
        seller = company(QStringLiteral("DE"));
        buyer = germanClient();
        document = invoice(buyer);
        line(document, QStringLiteral("Beratung"), 3, 95, 0.19);
        // The status decides how exports behave: a sent invoice gets an archive on its first PDF
        // export, a draft does not.
        document->setStatusRaw(QStringLiteral("sent"));
    }

    // Draws a small page naming the seller as it stands, and counts the drawings.
    InvoiceDocuments documents(const Date& now = issueMoment)
    {
        // Each call makes a new object, so what two exports share can only come from the records,
        // the stored archive or the drawings counter. That lets a test export "later" simply by
        // passing another moment.
        InvoiceDocuments result { *document, *seller, now };
        result.renderPDF = [this](const Invoice& invoice, const CompanyProfile& company) {
            ++drawings;
            return HybridPDF::cairoInvoicePage(company.displayName() + QStringLiteral(" ") + invoice.invoiceNumber());
        };
        return result;
    }

    CompanyProfile* seller = nullptr;
    Client* buyer = nullptr;
    Invoice* document = nullptr;
    // Counts calls of renderPDF over the whole test; an unchanged count shows that a PDF came from
    // the archive.
    int drawings = 0;
};

// Follows one build through to the stored form: the PDF is drawn once, only the CII file is made
// at this point, and seller, client and payments are recorded beside them.
TEST_F(InvoiceArchiveTest, IssuingStoresTheArchiveAsBinaryPropertyList)
{
    // The table and the picture are embedded in the CII file, the ZIP is not. The archive still
    // lists the digests of all three, since it records what was attached, not what the XML could
    // carry.
    attach(*document, { attachment(QStringLiteral("Stunden.csv"), QStringLiteral("text/csv"), "a;b\n1;2\n"),
                          attachment(QStringLiteral("Quellen.zip"), QStringLiteral("application/zip"), "PK\x03\x04"),
                          attachment(QStringLiteral("Foto.png"), QStringLiteral("image/png"), "\x89PNG") });
    ASSERT_TRUE(InvoiceArchive::build(documents()).ok());
    ASSERT_SAVED(view());

    const QByteArray stored = document->documentArchiveData().value_or(QByteArray());
    EXPECT_TRUE(stored.startsWith("bplist00"));
    const std::optional<InvoiceArchive> archive = InvoiceArchive::load(*document);
    ASSERT_TRUE(archive);
    EXPECT_EQ(archive->createdAt, issueMoment);
    EXPECT_FALSE(archive->isBackfilled);
    EXPECT_EQ(drawings, 1);
    EXPECT_TRUE(archive->pdf.startsWith("%PDF"));
    ASSERT_EQ(archive->eInvoices.keys(), QStringList { QStringLiteral("cii") });
    const QByteArray cii = archive->eInvoices.value(QStringLiteral("cii"));
    EXPECT_TRUE(cii.contains("urn:cen.eu:en16931:2017")) << "the EN 16931 profile";
    EXPECT_TRUE(cii.contains("Stunden.csv"));
    EXPECT_TRUE(cii.contains("Foto.png"));
    EXPECT_FALSE(cii.contains("Quellen.zip"));
    ASSERT_TRUE(archive->attachmentDigests);
    EXPECT_EQ(archive->attachmentDigests->size(), 3);
    ASSERT_TRUE(archive->seller);
    EXPECT_EQ(archive->seller->displayName, QStringLiteral("Muster GmbH"));
    EXPECT_EQ(archive->seller->companyCountry, QStringLiteral("DE"));
    EXPECT_EQ(archive->seller->currency, QStringLiteral("EUR"));
    ASSERT_TRUE(archive->client);
    EXPECT_EQ(archive->client->companyName, QStringLiteral("Kunde & Söhne KG"));
    EXPECT_EQ(archive->client->salutation, QString()) << "no salutation is archived as the empty text";
    EXPECT_TRUE(archive->payments);
    EXPECT_TRUE(InvoiceArchive::hasArchivedEInvoice(*document, EInvoiceFormat::cii));
    EXPECT_FALSE(InvoiceArchive::hasArchivedEInvoice(*document, EInvoiceFormat::peppol));
}

// An invoice that can't become an e-invoice must still be issued: the build succeeds and keeps the
// PDF, just without XML.
TEST_F(InvoiceArchiveTest, IssuesOrASwissCompanyLeaveTheArchiveWithoutXML)
{
    seller->setVatID(std::nullopt);
    seller->setTaxNumber(std::nullopt);
    ASSERT_TRUE(InvoiceArchive::build(documents()).ok());
    EXPECT_TRUE(InvoiceArchive::load(*document)->eInvoices.isEmpty());

    // Restores the VAT ID so that the country is the only remaining reason for having no XML. The
    // second build replaces the first archive, and the lower-case "ch" is recorded as CH, with CHF
    // as its currency.
    seller->setVatID(QStringLiteral("DE123456789"));
    seller->setCountry(QStringLiteral("ch"));
    ASSERT_TRUE(InvoiceArchive::build(documents()).ok());
    const std::optional<InvoiceArchive> swiss = InvoiceArchive::load(*document);
    EXPECT_TRUE(swiss->eInvoices.isEmpty());
    EXPECT_EQ(swiss->seller->companyCountry, QStringLiteral("CH"));
    EXPECT_EQ(swiss->seller->currency, QStringLiteral("CHF"));
}

// Empty bytes from renderPDF mean that no PDF could be made. The build then reports pdfUnavailable
// and stores nothing, so the invoice doesn't end up with half an archive.
TEST_F(InvoiceArchiveTest, WithoutAPDFNoArchiveIsBuilt)
{
    InvoiceDocuments empty = documents();
    empty.renderPDF = [](const Invoice&, const CompanyProfile&) { return QByteArray(); };
    const Result<void, InvoiceDocumentsFailure> missing = InvoiceArchive::build(empty);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, InvoiceDocumentsFailure::Kind::pdfUnavailable);
    EXPECT_FALSE(missing.error().description().isEmpty());
    EXPECT_FALSE(document->documentArchiveData());
}

TEST_F(InvoiceArchiveTest, WithoutOwnDrawingTheCompanysPDFGeneratorDrawsTheArchivedPDF)
{
    // A number that appears nowhere else, so finding it in the page text proves that this invoice
    // was drawn.
    document->setInvoiceNumber(QStringLiteral("RE-2026-0815"));
    ASSERT_TRUE(InvoiceArchive::build(InvoiceDocuments { *document, *seller, issueMoment }).ok());
    const std::optional<InvoiceArchive> archive = InvoiceArchive::load(*document);
    ASSERT_TRUE(archive.has_value());
    ASSERT_TRUE(archive->pdf.startsWith("%PDF-"));
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::loadFromData(archive->pdf);
    ASSERT_TRUE(pdf);
    // Declared after the document and so destroyed before it, as a page refers to the document it
    // came from.
    const std::unique_ptr<Poppler::Page> page(pdf->page(0));
    ASSERT_TRUE(page);
    // An empty rectangle asks poppler for the text of the whole page.
    EXPECT_TRUE(page->text(QRectF()).contains(QStringLiteral("RE-2026-0815")));
}

// Exports in three stages: those made at issue, an XRechnung made afterwards but before any
// change, and a Peppol file made after seller and buyer were renamed. Each must come back byte for
// byte when asked for again, and the last must still show the old names.
TEST_F(InvoiceArchiveTest, LaterExportsReturnTheIssuedBytes)
{
    ASSERT_TRUE(InvoiceArchive::build(documents()).ok());
    ASSERT_SAVED(view());
    const QByteArray issuedPDF = documents().invoicePDF().value();
    const QByteArray issuedCII = documents().eInvoiceXML(EInvoiceFormat::cii).value();
    // Not part of the build; the first request makes it and adds it to the archive, as
    // hasArchivedEInvoice confirms below.
    const QByteArray xrechnung = documents().eInvoiceXML(EInvoiceFormat::xrechnung).value();
    EXPECT_TRUE(xrechnung.contains("xrechnung"));
    // The seller's legal details read the same in the file made at issue and the one made later.
    const auto legalText = [](const QByteArray& xml) {
        const qsizetype party = xml.indexOf("<ram:SellerTradeParty>");
        const qsizetype description = xml.indexOf("<ram:Description>", party);
        // Accepts the description only when it stands between the start of the seller and the
        // first address after it. Otherwise the description of another element further down could
        // be taken for the legal text.
        if (party < 0 || description < 0 || description > xml.indexOf("<ram:PostalTradeAddress>", party))
            return QByteArray();
        return xml.mid(description, xml.indexOf("</ram:Description>", description) - description);
    };
    // Without this check two files that both lack the text would compare as equal.
    EXPECT_FALSE(legalText(issuedCII).isEmpty());
    EXPECT_EQ(legalText(issuedCII), legalText(xrechnung));
    EXPECT_TRUE(InvoiceArchive::hasArchivedEInvoice(*document, EInvoiceFormat::xrechnung));
    ASSERT_SAVED(view());

    // The company and the client change after issue.
    seller->setCompanyName(QStringLiteral("Neuer Name AG"));
    seller->setStreet(QStringLiteral("Andere Straße 1"));
    buyer->setCompanyName(QStringLiteral("Umbenannt GmbH"));
    ASSERT_SAVED(view());

    const int drawn = drawings;
    EXPECT_EQ(documents().invoicePDF().value(), issuedPDF);
    EXPECT_EQ(drawings, drawn) << "an archived PDF is never drawn again";
    EXPECT_EQ(documents().eInvoiceXML(EInvoiceFormat::cii).value(), issuedCII);
    EXPECT_EQ(documents().eInvoiceXML(EInvoiceFormat::xrechnung).value(), xrechnung);

    // A format made only now is made from the archived seller and client.
    const QByteArray ubl = documents().eInvoiceXML(EInvoiceFormat::peppol).value();
    EXPECT_TRUE(ubl.contains("Muster GmbH"));
    EXPECT_FALSE(ubl.contains("Neuer Name AG"));
    // The ampersand of the client's name is escaped in XML, so the search has to use the escaped
    // form.
    EXPECT_TRUE(ubl.contains("Kunde &amp; Söhne KG"));
    EXPECT_FALSE(ubl.contains("Umbenannt"));
    EXPECT_EQ(documents().eInvoiceXML(EInvoiceFormat::peppol).value(), ubl);
    EXPECT_EQ(documents().sellerValues().displayName, QStringLiteral("Muster GmbH"));
    EXPECT_EQ(InvoiceArchive::withClientSnapshot(*document)->companyName, QStringLiteral("Kunde & Söhne KG"));
}

// An archive that exists but can't be read is not the same as a missing one: a missing one is
// filled in later, this one makes each export fail.
TEST_F(InvoiceArchiveTest, UnreadableArchiveIsReportedAndKept)
{
    // Begins like a binary property list, so the right first bytes alone must not pass for an
    // archive.
    const QByteArray damaged = "bplist00 damaged archive bytes";
    document->setDocumentArchiveData(damaged);
    for (const InvoiceDocumentsFailure& failure :
        { documents().invoicePDF().error(), documents().eInvoiceXML(EInvoiceFormat::cii).error(),
            documents().hybridPDF().error() }) {
        EXPECT_EQ(failure.kind, InvoiceDocumentsFailure::Kind::unreadableArchive);
        EXPECT_FALSE(failure.description().isEmpty());
    }
    EXPECT_EQ(drawings, 0) << "no PDF is drawn in place of the archived one";
    // The exports must not write over the damaged bytes, not even with a newly made archive.
    EXPECT_EQ(document->documentArchiveData(), damaged);
    EXPECT_TRUE(InvoiceArchive::isUnreadable(*document));
    EXPECT_FALSE(InvoiceArchive::hasArchivedEInvoice(*document, EInvoiceFormat::cii));
    // The writers fall back to the live client.
    EXPECT_EQ(InvoiceArchive::withClientSnapshot(*document)->companyName, buyer->companyName());
}

// A sent invoice without an archive gets one on its first PDF export. It is marked as back-filled
// and claims only what is known then: no attachment digests and no XML.
TEST_F(InvoiceArchiveTest, IssuedInvoiceWithoutArchiveIsBackfilledOnce)
{
    const Date later = issueMoment.addingSeconds(3600);
    const QByteArray first = documents(later).invoicePDF().value();
    EXPECT_EQ(drawings, 1);
    const std::optional<InvoiceArchive> archive = InvoiceArchive::load(*document);
    ASSERT_TRUE(archive);
    EXPECT_TRUE(archive->isBackfilled);
    EXPECT_FALSE(archive->attachmentDigests);
    EXPECT_TRUE(archive->eInvoices.isEmpty());
    EXPECT_EQ(archive->createdAt, later);
    // Asked with an earlier moment than the back-fill's; the bytes and the count of drawings must
    // not change.
    EXPECT_EQ(documents().invoicePDF().value(), first);
    EXPECT_EQ(drawings, 1);
    EXPECT_TRUE(InvoiceArchive::attachmentList(*document, *archive).isEmpty());

    // The hybrid PDF of the back-filled invoice carries the back-fill's moment.
    const QByteArray hybrid = documents(issueMoment.addingSeconds(99999)).hybridPDF().value();
    // The hybrid is the archived PDF with data appended, so the archived bytes stay unchanged at
    // its start.
    EXPECT_TRUE(hybrid.startsWith(first));
    EXPECT_TRUE(hybrid.contains("/CreationDate (" + FacturXPDFEmbedder::pdfDate(later).toLatin1() + ")"));
}

// A draft can still change, so nothing may be frozen. The archive is checked after each kind of
// export, since any one of them could have stored it.
TEST_F(InvoiceArchiveTest, DraftDocumentsAreMadeFromTheLiveRecordsAndNothingIsStored)
{
    document->setStatusRaw(QStringLiteral("draft"));
    const QByteArray ubl = documents().eInvoiceXML(EInvoiceFormat::peppol).value();
    EXPECT_TRUE(ubl.contains("Invoice"));
    EXPECT_FALSE(document->documentArchiveData());
    EXPECT_TRUE(documents().invoicePDF().ok());
    EXPECT_FALSE(document->documentArchiveData());
    // Without an archive there is no recorded moment, so the PDF carries the time of the export
    // itself.
    const Date now = issueMoment.addingSeconds(42);
    const QByteArray hybrid = documents(now).hybridPDF().value();
    EXPECT_TRUE(hybrid.contains("/ModDate (" + FacturXPDFEmbedder::pdfDate(now).toLatin1() + ")"));
    EXPECT_FALSE(document->documentArchiveData());
}

TEST_F(InvoiceArchiveTest, HybridOfAnIssuedInvoiceCarriesTheArchivedXML)
{
    ASSERT_TRUE(InvoiceArchive::build(documents()).ok());
    // Exported 500 seconds after issue, while the creation date checked below has to stay the
    // moment of issue.
    const Result<QByteArray, InvoiceDocumentsFailure> hybrid = documents(issueMoment.addingSeconds(500)).hybridPDF();
    ASSERT_TRUE(hybrid.ok());
    const InvoiceArchive archive = *InvoiceArchive::load(*document);
    EXPECT_TRUE(hybrid.value().startsWith(archive.pdf));
    EXPECT_TRUE(hybrid.value().contains("/CreationDate (" + FacturXPDFEmbedder::pdfDate(issueMoment).toLatin1() + ")"));

    const QString path = HybridPDF::writeTemporary(hybrid.value(), QStringLiteral("issued-invoice.pdf"));
    const HybridPDF::ToolRun check = HybridPDF::run(QStringLiteral("qpdf"), { QStringLiteral("--check"), path });
    // qpdf returns 0 only when it finds neither errors nor warnings.
    EXPECT_EQ(check.exitCode, 0) << qPrintable(check.output);
    // Written empty just to get a path in the temporary folder; pdfdetach then saves the first
    // embedded file there.
    const QString detached = HybridPDF::writeTemporary({}, QStringLiteral("issued-invoice.xml"));
    ASSERT_EQ(HybridPDF::run(QStringLiteral("pdfdetach"),
                  { QStringLiteral("-save"), QStringLiteral("1"), QStringLiteral("-o"), detached, path })
                  .exitCode,
        0);
    QFile xml(detached);
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    // Compares whole files: what a recipient takes out of the PDF must be the archived CII file,
    // not one generated anew.
    EXPECT_EQ(xml.readAll(), archive.eInvoices.value(QStringLiteral("cii")));
}

// The list follows the digests, not the present attachments: each digest yields the first attached
// file that matches it, in the order recorded.
TEST_F(InvoiceArchiveTest, ArchivedAttachmentsAreThoseOfTheTimeOfIssueStillAttached)
{
    const InvoiceAttachment a = attachment(QStringLiteral("A.pdf"), QStringLiteral("application/pdf"), "%PDF-a");
    const InvoiceAttachment b = attachment(QStringLiteral("B.png"), QStringLiteral("image/png"), "png-b");
    // Same data and so the same digest as A.pdf, under another name; being second in the list, it
    // is not chosen.
    InvoiceAttachment aCopy = a;
    aCopy.name = QStringLiteral("A (2).pdf");
    InvoiceArchive archive;
    // Four digests give three files: B, A, nothing for "0000", whose file is no longer attached,
    // and B again because its digest is listed twice.
    archive.attachmentDigests = QStringList { b.sha256, a.sha256, QStringLiteral("0000"), b.sha256 };
    // Attached after issue. Its digest is not in the archive, so it must not appear.
    const InvoiceAttachment added = attachment(QStringLiteral("C.csv"), QStringLiteral("text/csv"), "c");
    attach(*document, { a, aCopy, b, added });
    const QList<InvoiceAttachment> restored = InvoiceArchive::attachmentList(*document, archive);
    ASSERT_EQ(restored.size(), 3);
    EXPECT_EQ(restored[0].name, QStringLiteral("B.png"));
    EXPECT_EQ(restored[1].name, QStringLiteral("A.pdf")) << "the first of two equal digests";
    EXPECT_EQ(restored[2].name, QStringLiteral("B.png"));

    // An allowed code in upper case is not an e-invoice attachment.
    const QByteArray xml = documents().makeEInvoiceXML(EInvoiceFormat::cii, *seller,
        { attachment(QStringLiteral("Laut.pdf"), QStringLiteral("APPLICATION/PDF"), "%PDF") });
    EXPECT_FALSE(xml.contains("Laut.pdf"));
}

// Sets how tolerant the stored form is: an unknown key is ignored, so an archive with additional
// fields stays readable, but a missing required key or a value of the wrong type makes it
// unreadable.
TEST_F(InvoiceArchiveTest, StoredFormReadsUnknownKeysAndRefusesMissingOnes)
{
    ASSERT_TRUE(InvoiceArchive::build(documents()).ok());
    const QByteArray stored = *document->documentArchiveData();
    const InvoiceArchive original = *InvoiceArchive::fromPropertyList(stored);

    PropertyList::Node extended = PropertyList::fromBinary(stored);
    // The dictionary takes ownership of the new node, so it isn't freed here.
    plist_dict_set_item(extended.get(), "futureField", PropertyList::newString(QStringLiteral("x")));
    EXPECT_EQ(InvoiceArchive::fromPropertyList(PropertyList::toBinary(extended.get())), original);

    for (const char* key : { "createdAt", "isBackfilled", "pdf", "eInvoices" }) {
        // Parsed afresh for each key, so that exactly one is missing at a time.
        PropertyList::Node root = PropertyList::fromBinary(stored);
        plist_dict_remove_item(root.get(), key);
        EXPECT_FALSE(InvoiceArchive::fromPropertyList(PropertyList::toBinary(root.get()))) << key;
    }
    // A client snapshot of the wrong shape makes the archive unreadable as a whole.
    PropertyList::Node wrong = PropertyList::fromBinary(stored);
    // The client node belongs to the tree of "wrong", so the change is made in place. A boolean
    // where text is expected must not be read as an absent e-mail address.
    plist_dict_set_item(plist_dict_get_item(wrong.get(), "client"), "email", plist_new_bool(true));
    EXPECT_FALSE(InvoiceArchive::fromPropertyList(PropertyList::toBinary(wrong.get())));
}

// An absent value, an empty one and a blank one mean different things. Absent falls back to the
// live client; empty means that there was none at issue and stays so, even though the live client
// has a value. For the e-mail address, blank also falls back to the live one.
TEST(ArchivedClientTest, SnapshotValuesWithTheLiveClientWhereNothingWasRecorded)
{
    EInvoiceClientValues live;
    live.clientSalutation = ClientSalutation::frau;
    live.firstName = QStringLiteral("Eva");
    live.countryCode = QStringLiteral("AT");
    live.displayName = QStringLiteral("Eva Neu");
    live.outputCountry = QStringLiteral("AT");
    live.email = QStringLiteral("neu@kunde.example");
    live.phone = QStringLiteral("+43 1");

    // outputCountry is left unset on purpose, as the one absent value among those that are filled.
    ArchivedClient archived;
    archived.salutation = QString();
    archived.firstName = QString();
    archived.countryCode = QString();
    archived.displayName = QString();
    archived.email = QStringLiteral(" \n ");
    archived.phone = QStringLiteral(" +49 30 ");
    const EInvoiceClientValues values = EInvoiceClientValues::fromArchived(archived, live);
    EXPECT_FALSE(values.clientSalutation) << "the empty salutation is none, not the live one";
    EXPECT_FALSE(values.firstName);
    EXPECT_FALSE(values.countryCode);
    EXPECT_EQ(values.displayName, QString()) << "an archived empty name stays empty";
    EXPECT_EQ(values.outputCountry, QStringLiteral("AT")) << "absent: the live value";
    EXPECT_EQ(values.email, QStringLiteral("neu@kunde.example")) << "blank at issue: today's address";
    EXPECT_EQ(values.phone, QStringLiteral(" +49 30 ")) << "taken untrimmed";

    // With neither a snapshot value nor a live client, the name is empty text and the e-mail
    // address stays unset.
    const EInvoiceClientValues alone = EInvoiceClientValues::fromArchived(ArchivedClient {}, std::nullopt);
    EXPECT_EQ(alone.displayName, QString());
    EXPECT_FALSE(alone.email);
}

// Snapshot and live company are made to differ field by field, so each result shows which of the
// two was used.
TEST_F(InvoiceArchiveTest, ArchivedSellerValuesPreferTheSnapshotWhereItIsUsable)
{
    ArchivedSeller archived = ArchivedSeller::fromCompany(*seller);
    EXPECT_FALSE(archived.customUnits) << "no own units, nothing stored";
    // Only the upper-case code counts when the snapshot is read back, so the country comes from
    // the live company, which is moved to Austria below.
    archived.companyCountry = QStringLiteral("de");
    archived.displayName = QStringLiteral("   ");
    archived.street = QStringLiteral("Alte Straße 9");
    // The archived USD is not taken over; the result is EUR.
    archived.currency = QStringLiteral("USD");
    seller->setCountry(QStringLiteral("AT"));
    EInvoiceSellerValues values = archived.values(*seller);
    EXPECT_EQ(values.companyCountry, CompanyCountry::austria) << "lower case is not recognised";
    EXPECT_EQ(values.displayName, seller->displayName()) << "blank keeps the live name";
    EXPECT_EQ(values.street, QStringLiteral("Alte Straße 9"));
    EXPECT_EQ(values.currency, Currency::eur);

    // Stored but undecodable units and absent units are told apart: the first give an empty list,
    // although the live company has "Paket", while the second, after the reset below, give the
    // live company's one unit.
    archived.customUnits = QByteArray("not json");
    CustomUnit unit;
    unit.name = QStringLiteral("Paket");
    unit.unitCode = QStringLiteral("PK");
    seller->setCustomUnitsData(CustomUnit::encodeList({ unit }));
    EXPECT_TRUE(archived.values(*seller).customUnits.isEmpty()) << "undecodable archived units: none, not the live ones";
    archived.customUnits.reset();
    EXPECT_EQ(archived.values(*seller).customUnits.size(), 1);

    // Only the outer spaces are removed; those between the groups of digits are part of the number
    // as written.
    seller->setTaxNumber(QStringLiteral("  12 345 678  "));
    EXPECT_EQ(EInvoiceSellerValues::fromCompany(*seller).normalizedTaxNumber(), QStringLiteral("12 345 678"));

    // The snapshot survives the stored form.
    const ArchivedSeller full = ArchivedSeller::fromCompany(*seller);
    PropertyList::Node node(full.toPropertyList());
    EXPECT_EQ(ArchivedSeller::fromPropertyList(node.get()), full);
}
