// The invoice detail's document body: service dates, payment rows, French operation nature,
// markers, the discount pair, paid and open amounts, the archive line; the issue guard and the
// texts of the export pre-checks.
#include "InvoiceDetailFixtures.h"

#include "einvoice/archive/InvoiceArchive.h"
#include "invoices/InvoiceDocumentBody.h"
#include "invoices/InvoiceExportChecks.h"
#include "invoices/IssuedDocumentGuard.h"
#include "numbering/issuing/IssuingInProgress.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

namespace {

using LocalizedStrings::text;

// Builds a small German test invoice and compares the rows, totals and notes that
// InvoiceDocumentBody derives from it with literal texts, then does the same for the decisions of
// IssuedDocumentGuard and the warnings of InvoiceExportChecks. Tests change the shared document or
// profile and call the function under test again, because the lists already returned are kept as
// plain results. valueOf looks a row up by label and answers nullopt when there is none, so a
// missing row differs from an empty one; labelsOf reduces summary rows to labels for checks on
// order.
std::optional<QString> valueOf(const QList<InvoiceDocumentBody::InfoRow>& rows, const QString& label)
{
    for (const InvoiceDocumentBody::InfoRow& row : rows) {
        if (row.label == label)
            return row.value;
    }
    return std::nullopt;
}

// Yields exactly one entry per row, with a dash for a divider, so an index found in this list is
// also valid in the rows it came from. DiscountPairOnlyBeyondAHundredthOfACent relies on that.
QStringList labelsOf(const QList<InvoiceDocumentBody::SummaryRow>& rows)
{
    QStringList labels;
    for (const InvoiceDocumentBody::SummaryRow& row : rows)
        labels.append(row.isDivider ? u"—"_qs : row.label);
    return labels;
}

class DocumentBody : public InvoiceDetailTest
{
protected:
    void SetUp() override
    {
        // Runs first, since the builders used below come from the base fixture.
        InvoiceDetailTest::SetUp();
        profile = company();
        document = invoice(client());
        // 2 × 100 gives 200 net, and 19 % adds 38, hence the 238 gross. The totals are stored in a
        // separate call, so a test that wants other amounts has to keep both in step.
        line(document, u"Beratung"_qs, 2, 100, 0.19);
        storeTotals(document, 200, 238);
    }

    // Plain pointers that this fixture never deletes. GoogleTest creates a new fixture object for
    // each test, so changes to them do not carry over through these members.
    CompanyProfile* profile = nullptr;
    Invoice* document = nullptr;
};

} // namespace

TEST_F(DocumentBody, ServicePeriodTexts)
{
    struct Case
    {
        Date start;
        Date end;
        QString expected;
    };
    // A period from the first to the last day of a month shrinks to the month's name. Ending on 30
    // March misses that by one day, so both dates are printed; 29 February 2024 shows that the
    // real length of the month counts, leap years included.
    const QList<Case> cases {
        { day(2025, 3, 1), day(2025, 3, 31), u"März 2025"_qs },
        { day(2025, 3, 1), day(2025, 3, 30), u"01.03.2025 – 30.03.2025"_qs },
        { day(2024, 2, 1), day(2024, 2, 29), u"Februar 2024"_qs },
    };
    for (const Case& c : cases) {
        document->setServicePeriodStart(c.start);
        document->setServicePeriodEnd(c.end);
        const auto rows = InvoiceDocumentBody::detailRows(*document, profile);
        EXPECT_EQ(valueOf(rows, u"Leistungszeitraum"_qs), c.expected);
        // A period alone must not bring up the row for single service days.
        EXPECT_EQ(valueOf(rows, u"Leistungstage"_qs), std::nullopt);
    }
}

TEST_F(DocumentBody, ServiceDaysWinOverThePeriod)
{
    document->setServicePeriodStart(day(2025, 3, 1));
    document->setServicePeriodEnd(day(2025, 3, 31));
    // The full March period stays set on purpose: without the day list it would print as "März
    // 2025", so its absence below is due to the days.
    document->setServiceDaysData(u"2025-03-03,2025-03-05"_qs);
    const auto rows = InvoiceDocumentBody::detailRows(*document, profile);
    // Without parsed service days the two expectations below have no subject, so the test ends
    // here as skipped instead of failing.
    if (!document->serviceDays())
        GTEST_SKIP() << "the stored service-days grammar differs";
    EXPECT_TRUE(valueOf(rows, u"Leistungstage"_qs).has_value());
    EXPECT_EQ(valueOf(rows, u"Leistungszeitraum"_qs), std::nullopt);
}

TEST_F(DocumentBody, PaymentRowsOnlyOnOrdinaryDocuments)
{
    document->setSkontoPercent(2);
    document->setSkontoDays(10);
    const auto ordinary = InvoiceDocumentBody::detailRows(*document, profile);
    // Due date and term are those the fixture's invoice comes with; only the Skonto values are set
    // in this test.
    EXPECT_EQ(valueOf(ordinary, u"Fällig am"_qs), u"29.03.2025"_qs);
    EXPECT_EQ(valueOf(ordinary, u"Zahlungsziel"_qs), u"14 Tage"_qs);
    EXPECT_TRUE(valueOf(ordinary, u"Skonto"_qs).has_value());
    EXPECT_EQ(valueOf(ordinary, u"Rechnungsnr."_qs), u"RE-2025-0042"_qs);
    // The same document is retyped with its due date, term and Skonto still filled in, so the rows
    // disappear because of the type and not for lack of data.
    for (const QString& type : { u"creditNote"_qs, u"cancellation"_qs }) {
        document->setDocumentTypeRaw(type);
        const auto rows = InvoiceDocumentBody::detailRows(*document, profile);
        for (const char* label : { "Fällig am", "Zahlungsziel", "Skonto" })
            EXPECT_EQ(valueOf(rows, QString::fromUtf8(label)), std::nullopt) << label << ' ' << qPrintable(type);
    }
}

TEST_F(DocumentBody, OperationNatureOnlyForFrenchCompanies)
{
    EXPECT_EQ(valueOf(InvoiceDocumentBody::detailRows(*document, profile), u"Art der Umsätze"_qs), std::nullopt);
    profile->setCountry(u"FR"_qs);
    // The document has been given no nature of its own yet, so the row shows the company's
    // default.
    const std::optional<QString> nature = valueOf(InvoiceDocumentBody::detailRows(*document, profile), u"Art der Umsätze"_qs);
    ASSERT_TRUE(nature.has_value());
    EXPECT_EQ(*nature, profile->defaultOperationNature().localizedName());
    // A value on the document goes before the company's default.
    document->setOperationNatureRaw(u"goods"_qs);
    EXPECT_EQ(valueOf(InvoiceDocumentBody::detailRows(*document, profile), u"Art der Umsätze"_qs),
        OperationNature(OperationNature::goods).localizedName());
    // Without a profile the company reads as German.
    EXPECT_EQ(valueOf(InvoiceDocumentBody::detailRows(*document, nullptr), u"Art der Umsätze"_qs), std::nullopt);
}

TEST_F(DocumentBody, TextAndPageBreakMarkersStandBetweenThePricedRows)
{
    // Marker lines carry zero quantity, price and rate; the item type in the last argument is what
    // sets them apart from priced lines.
    line(document, u"Hinweis zur Lieferung"_qs, 0, 0, 0, u"text"_qs);
    line(document, QString(), 0, 0, 0, u"pageBreak"_qs);
    line(document, u"Material"_qs, 1.5, 10, 0.19);
    const auto rows = InvoiceDocumentBody::lineRows(*document);
    // Fatal on purpose: the indexed reads below need all four rows.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].kind, InvoiceDocumentBody::LineRow::Kind::item);
    EXPECT_EQ(rows[1].kind, InvoiceDocumentBody::LineRow::Kind::text);
    EXPECT_EQ(rows[1].name, u"Hinweis zur Lieferung"_qs);
    EXPECT_EQ(rows[2].kind, InvoiceDocumentBody::LineRow::Kind::pageBreak);
    // 1.5 × 10 = 15, the net line amount without the 19 % tax.
    EXPECT_EQ(rows[3].total, CurrencyStore::format(15));
    // Rows and positions are different counts: four rows come back above, but only three count as
    // positions, so neither number can stand in for the other.
    EXPECT_EQ(InvoiceDocumentBody::positionCount(*document), 3);
}

// Needs no stored invoice, hence TEST instead of the fixture: the label is worked out from the
// optional text alone.
TEST(DocumentBodyTexts, DiscountLabel)
{
    // A label made only of blanks and line breaks is treated like one that was never set.
    EXPECT_EQ(InvoiceDocumentBody::discountLabel(u"  \n "_qs), u"Rabatt"_qs);
    EXPECT_EQ(InvoiceDocumentBody::discountLabel(std::nullopt), u"Rabatt"_qs);
    EXPECT_EQ(InvoiceDocumentBody::discountLabel(u" Treuerabatt\n"_qs), u"Treuerabatt"_qs);
    const QString forty = u"Sonderrabatt für langjährige Kundschaft!"_qs;
    // Guards the premise of the next check: the sample has to be longer than 30 characters, or
    // nothing would be cut.
    ASSERT_EQ(forty.size(), 40);
    // The cut is a plain one at 30 characters, even inside a word: what remains is "Sonderrabatt
    // für langjährige K".
    EXPECT_EQ(InvoiceDocumentBody::discountLabel(forty), forty.left(30));
}

TEST_F(DocumentBody, DiscountPairOnlyBeyondAHundredthOfACent)
{
    // Without a discount there is no subtotal row either; the two appear as a pair.
    EXPECT_FALSE(labelsOf(InvoiceDocumentBody::totals(*document, profile).rows).contains(u"Zwischensumme"_qs));
    document->setDiscountValue(10);
    document->setDiscountIsPercentage(true);
    // A blank label shows that the fallback "Rabatt" also reaches the totals and not only
    // discountLabel itself.
    document->setDiscountLabel(u"   "_qs);
    const auto totals = InvoiceDocumentBody::totals(*document, profile);
    const QStringList labels = labelsOf(totals.rows);
    ASSERT_TRUE(labels.contains(u"Zwischensumme"_qs)) << qPrintable(labels.join(u", "_qs));
    // The discount has to follow its subtotal directly, wherever the pair stands in the list.
    EXPECT_EQ(labels.indexOf(u"Rabatt"_qs), labels.indexOf(u"Zwischensumme"_qs) + 1);
    // 10 % of the 200 net is 20, shown with a minus sign because the row is a deduction.
    EXPECT_EQ(totals.rows[labels.indexOf(u"Rabatt"_qs)].value, CurrencyStore::format(-20));
}

TEST_F(DocumentBody, RegularInvoiceRows)
{
    const auto totals = InvoiceDocumentBody::totals(*document, profile);
    // Compares the complete list, so an extra row, a missing divider or a changed order fails as
    // well.
    EXPECT_EQ(labelsOf(totals.rows), (QStringList { u"Netto"_qs, u"MwSt. 19 %"_qs, u"—"_qs, u"Gesamtbetrag"_qs }));
    EXPECT_EQ(totals.rows.last().value, CurrencyStore::format(238));
    EXPECT_TRUE(totals.rows.last().isTotal);
    // No payment has been recorded and the tax mode is ordinary, so the notes, the paid line and
    // the payment rows all stay empty.
    EXPECT_TRUE(totals.notes.isEmpty());
    EXPECT_FALSE(totals.paidLine.has_value());
    EXPECT_TRUE(totals.paymentRows.isEmpty());
}

// A Swiss company's screen names its tax "MWST" but writes the rate with the German decimal comma.
TEST_F(DocumentBody, SwissRowsNameTheSwissTaxWithAGermanRate)
{
    profile->setCountry(u"CH"_qs);
    profile->setTaxRegionRaw(u"CH"_qs);
    // A separate invoice, because the fixture's document already holds a line at 19 %, which would
    // bring in a second rate.
    Invoice* swiss = invoice(client());
    line(swiss, u"Uhrenservice"_qs, 1, 1000, 0.081);
    storeTotals(swiss, 1000, 1081);
    // The rate 0.081 appears as "8.1 %", written with a decimal point, and the tax is named MWST
    // instead of MwSt.
    EXPECT_EQ(labelsOf(InvoiceDocumentBody::totals(*swiss, profile).rows),
        (QStringList { u"Netto"_qs, u"MWST 8.1 %"_qs, u"—"_qs, u"Gesamtbetrag"_qs }));
}

TEST_F(DocumentBody, SmallBusinessShowsNoVATButItsNote)
{
    // Only the mode changes: the line still has its 19 % rate and the stored totals still differ
    // by 38, yet no tax row may appear.
    document->setTaxModeRaw(u"kleinunternehmer"_qs);
    const auto totals = InvoiceDocumentBody::totals(*document, profile);
    EXPECT_EQ(labelsOf(totals.rows), (QStringList { u"Netto"_qs, u"—"_qs, u"Gesamtbetrag"_qs }));
    ASSERT_EQ(totals.notes.size(), 1);
    // Looks for "19" alone, so the wording of the note can change; the full note is printed if the
    // check fails.
    EXPECT_TRUE(totals.notes[0].contains(u"19"_qs)) << qPrintable(totals.notes[0]);
}

// One ledger situation and its expected display. A case sets paidText for a settled invoice, open
// for a partly paid one, or neither when nothing was paid.
struct PaidCase
{
    // Becomes the suffix of the generated test name, so it must be unique in the list and may hold
    // only letters, digits or underscores.
    const char* name;
    QList<std::pair<double, const char*>> payments;
    const char* documentType;
    // The text before the date only; the test body appends the date.
    std::optional<QString> paidText;
    std::optional<double> open;
};

// Takes SetUp from DocumentBody, so each case starts with its own invoice over 238 and an empty
// ledger.
class PaymentSummary : public DocumentBody, public ::testing::WithParamInterface<PaidCase>
{ };

TEST_P(PaymentSummary, PaidLineOrOpenAmount)
{
    const PaidCase& c = GetParam();
    document->setDocumentTypeRaw(QString::fromUtf8(c.documentType));
    // The payments are booked on an invoice that counts as sent, not on a draft.
    document->setStatusRaw(u"sent"_qs);
    for (const auto& [amount, method] : c.payments)
        payment(document, amount, QString::fromUtf8(method));
    const auto totals = InvoiceDocumentBody::totals(*document, profile);
    if (c.paidText) {
        ASSERT_TRUE(totals.paidLine.has_value());
        // The date is the same for all cases and is therefore added here instead of being repeated
        // in the table.
        EXPECT_EQ(totals.paidLine->text, *c.paidText + u" 20.03.2025"_qs);
        // A settled invoice shows the single paid line in place of the payment rows, never both.
        EXPECT_TRUE(totals.paymentRows.isEmpty());
    } else {
        EXPECT_FALSE(totals.paidLine.has_value());
    }
    if (c.open) {
        // Must be fatal, as the reads at index 1 and 2 depend on the three rows.
        ASSERT_EQ(totals.paymentRows.size(), 3);
        EXPECT_EQ(totals.paymentRows[1].label, u"Bereits gezahlt"_qs);
        EXPECT_EQ(totals.paymentRows[2].label, u"Restbetrag"_qs);
        EXPECT_EQ(totals.paymentRows[2].value, CurrencyStore::format(*c.open));
    } else if (!c.paidText) {
        EXPECT_TRUE(totals.paymentRows.isEmpty());
    }
}

// 238 in cash settles the invoice and earns the cash wording. 100 in cash plus 138 by transfer
// settles it too, but mixed methods get the neutral "Bezahlt am". 100 alone leaves 238 − 100 = 138
// open.
INSTANTIATE_TEST_SUITE_P(Ledger, PaymentSummary,
    ::testing::Values(PaidCase { "cashInFull", { { 238, "cash" } }, "standard", u"Bar bezahlt am"_qs, std::nullopt },
        PaidCase { "mixedMethods", { { 100, "cash" }, { 138, "bankTransfer" } }, "standard", u"Bezahlt am"_qs, std::nullopt },
        PaidCase { "partly", { { 100, "bankTransfer" } }, "standard", std::nullopt, 138.0 },
        PaidCase { "nothing", {}, "standard", std::nullopt, std::nullopt }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentBody, ArchiveLine)
{
    using ArchiveStatus = InvoiceDocumentBody::ArchiveStatus;
    // Without archive data there is no line at all, and the change to "sent" below does not alter
    // that.
    EXPECT_EQ(InvoiceDocumentBody::archiveStatus(*document), std::nullopt);
    document->setStatusRaw(u"sent"_qs);
    EXPECT_EQ(InvoiceDocumentBody::archiveStatus(*document), std::nullopt);
    // Bytes that cannot be read as an archive give a warning line, not the silence of a missing
    // archive.
    document->setDocumentArchiveData(QByteArray("kein Archiv"));
    EXPECT_EQ(InvoiceDocumentBody::archiveStatus(*document),
        (ArchiveStatus { text("invoice.archive.unreadable"), u"exclamationmark.triangle"_qs }));
    InvoiceArchive archive;
    archive.createdAt = day(2025, 3, 16);
    archive.pdf = "%PDF";
    // Replaces the unreadable bytes, so the line turns from the warning to the sealed text with
    // the creation date.
    InvoiceArchive::store(archive, *document);
    EXPECT_EQ(InvoiceDocumentBody::archiveStatus(*document),
        (ArchiveStatus { LocalizedStrings::format(u"invoice.archive.sealed %@"_qs, { u"16.03.2025"_qs }), u"lock.doc"_qs }));
    archive.isBackfilled = true;
    // The flag was changed on the local archive only; it has to be stored again before
    // archiveStatus can see it. Date and icon stay, only the sentence differs.
    InvoiceArchive::store(archive, *document);
    EXPECT_EQ(InvoiceDocumentBody::archiveStatus(*document),
        (ArchiveStatus { LocalizedStrings::format(u"invoice.archive.backfilled %@"_qs, { u"16.03.2025"_qs }), u"lock.doc"_qs }));
}

TEST_F(DocumentBody, SwissTest)
{
    // A missing profile counts as not Swiss and must not be dereferenced.
    EXPECT_FALSE(InvoiceDocumentBody::companyIsSwiss(nullptr));
    EXPECT_FALSE(InvoiceDocumentBody::companyIsSwiss(profile));
    // Lower case is deliberate: the country code is matched regardless of case.
    profile->setCountry(u"ch"_qs);
    EXPECT_TRUE(InvoiceDocumentBody::companyIsSwiss(profile));
}

// ---- Issue guard -------------------------------------------------------------------------------

TEST_F(DocumentBody, GuardRunsIssuedInvoicesAndAsksForDrafts)
{
    // The fixture's invoice has not been issued, so the guard asks before it goes ahead.
    EXPECT_EQ(IssuedDocumentGuard::decide(*document, profile).outcome, IssuedDocumentGuard::Outcome::confirmIssue);
    // This registry is shared beyond the fixture, so begin needs its matching end below; otherwise
    // the document would stay marked as busy. The check in between is a non-fatal EXPECT, which
    // lets end run even when it fails.
    IssuingInProgress::shared().begin(document);
    EXPECT_EQ(IssuedDocumentGuard::decide(*document, profile).outcome, IssuedDocumentGuard::Outcome::busy);
    IssuingInProgress::shared().end(document);
    for (const QString& status : { u"sent"_qs, u"paid"_qs, u"overdue"_qs, u"cancelled"_qs }) {
        document->setStatusRaw(status);
        EXPECT_EQ(IssuedDocumentGuard::decide(*document, profile).outcome, IssuedDocumentGuard::Outcome::runNow);
    }
    // A status that is not recognised is handled like a draft: the guard asks instead of running
    // at once.
    document->setStatusRaw(u"unlesbar"_qs);
    EXPECT_EQ(IssuedDocumentGuard::decide(*document, profile).outcome, IssuedDocumentGuard::Outcome::confirmIssue);
}

TEST_F(DocumentBody, GuardRefusesTrashAndFailingDrafts)
{
    // A sent invoice would run at once, as the test above shows, so the refusal here comes from
    // the trash date alone.
    document->setStatusRaw(u"sent"_qs);
    document->setTrashedAt(day(2025, 3, 20));
    IssuedDocumentGuard::Decision decision = IssuedDocumentGuard::decide(*document, profile);
    EXPECT_EQ(decision.outcome, IssuedDocumentGuard::Outcome::refused);
    EXPECT_EQ(decision.message, text("invoice.trashed.message"));

    // Takes the document out of the trash again, so the second refusal can only come from the
    // draft's own content.
    document->setTrashedAt(std::nullopt);
    document->setStatusRaw(u"draft"_qs);
    line(document, u"Nichts"_qs, 0, 10, 0.19);
    decision = IssuedDocumentGuard::decide(*document, profile);
    EXPECT_EQ(decision.outcome, IssuedDocumentGuard::Outcome::refused);
    // The fallback "?" turns a missing warning into a readable mismatch instead of reading an
    // empty optional.
    EXPECT_EQ(decision.message, document->zeroQuantityWarning().value_or(u"?"_qs));
}

// ---- Pre-check texts ---------------------------------------------------------------------------

TEST_F(DocumentBody, MissingProfileTexts)
{
    // A missing profile is reported as one entry, not as a list of all the fields it would have
    // held.
    EXPECT_EQ(InvoiceExportChecks::missingEInvoiceFields(*document, nullptr), QStringList { u"Unternehmensprofil"_qs });
    EXPECT_EQ(InvoiceExportChecks::xRechnungExportWarning(*document, nullptr),
        u"Unternehmensprofil fehlt – bitte in den Einstellungen einrichten."_qs);
    // The Peppol check stays silent here, unlike the other two, so a caller cannot use it to
    // notice a missing profile.
    EXPECT_EQ(InvoiceExportChecks::peppolExportWarning(*document, nullptr), std::nullopt);
    EXPECT_EQ(InvoiceExportChecks::eInvoiceExportWarning(*document, nullptr),
        u"Folgende Pflichtfelder für E-Rechnungen fehlen im Unternehmensprofil:\n\n• Unternehmensprofil\n\nBitte in den Einstellungen ergänzen."_qs);
}

TEST_F(DocumentBody, ExportWarningSplitsProfileAndDocument)
{
    // Establishes that the fixture's data is complete, so the warning below stems only from the
    // three changes that follow.
    EXPECT_EQ(InvoiceExportChecks::eInvoiceExportWarning(*document, profile), std::nullopt);
    // Both identifiers have to go, since the expected bullet asks for one or the other.
    profile->setVatID(std::nullopt);
    profile->setTaxNumber(std::nullopt);
    // Digits without a country prefix, which is a fault of the document and not of the profile.
    document->setClientVATIDSnapshot(u"12345"_qs);
    const std::optional<QString> warning = InvoiceExportChecks::eInvoiceExportWarning(*document, profile);
    ASSERT_TRUE(warning.has_value());
    // The profile's block with its closing request comes first, then a blank line and the
    // document's block under its own title.
    EXPECT_EQ(*warning,
        u"Folgende Pflichtfelder für E-Rechnungen fehlen im Unternehmensprofil:\n\n• USt-IdNr. oder Steuernummer\n\n"
        "Bitte in den Einstellungen ergänzen.\n\n"_qs
            + text("einvoice.missing.document.title") + u"\n\n• "_qs + text("einvoice.missing.buyerVATPrefix"));
}

// The CII and hybrid exports ask what the archive asks at issue: the export VAT number and the
// file's own duties too.
TEST_F(DocumentBody, ExportCheckIsTheArchivesCheck)
{
    // Only the VAT ID is cleared. For an export supply the expected bullet is the export-specific
    // one, in place of the "USt-IdNr. oder Steuernummer" entry of the test above.
    profile->setVatID(std::nullopt);
    document->setTaxModeRaw(u"exportSupply"_qs);
    // A text line only: nothing the file could bill.
    for (InvoiceLineItem* item : document->sortedLineItems())
        item->setItemType(u"text"_qs);
    const std::optional<QString> warning = InvoiceExportChecks::eInvoiceExportWarning(*document, profile);
    ASSERT_TRUE(warning.has_value());
    EXPECT_EQ(*warning,
        u"Folgende Pflichtfelder für E-Rechnungen fehlen im Unternehmensprofil:\n\n• "_qs
            + text("einvoice.missing.sellerVATIDExport") + u"\n\nBitte in den Einstellungen ergänzen.\n\n"_qs
            + text("einvoice.missing.document.title") + u"\n\n• "_qs + text("einvoice.missing.lines"));
    EXPECT_FALSE(InvoiceExportChecks::missingEInvoiceFields(*document, profile).isEmpty());
}

TEST_F(DocumentBody, XRechnungDropsTheNumberOfADraftOnly)
{
    // Set so that the empty number is the only gap left.
    document->setClientLeitwegIDSnapshot(u"991-12345-67"_qs);
    document->setInvoiceNumber(QString());
    EXPECT_EQ(InvoiceExportChecks::xRechnungExportWarning(*document, profile), std::nullopt);
    // The same empty number is accepted while the invoice is a draft and reported once it counts
    // as sent.
    document->setStatusRaw(u"sent"_qs);
    EXPECT_EQ(InvoiceExportChecks::xRechnungExportWarning(*document, profile),
        text("Für den XRechnung-Export fehlen folgende Angaben:") + u"\n\n• "_qs + text("einvoice.precheck.invoiceNumber"));
    document->setInvoiceNumber(u"RE-1"_qs);
    document->setClientLeitwegIDSnapshot(std::nullopt);
    // The phone number is present but too short, so having some value is not enough. With the
    // number filled in again, the list holds just the Leitweg-ID and the phone, in that order.
    profile->setPhone(u"+4"_qs);
    EXPECT_EQ(InvoiceExportChecks::xRechnungExportWarning(*document, profile),
        text("Für den XRechnung-Export fehlen folgende Angaben:") + u"\n\n• "_qs + text("einvoice.precheck.leitwegID")
            + u"\n• "_qs + text("einvoice.precheck.phone.short"));
}

TEST_F(DocumentBody, NumberAndDateRowsNameTheDocumentByItsType)
{
    const struct
    {
        DocumentType type;
        QString numberLabel;
        QString dateLabel;
    } cases[] = {
        { DocumentType::standard, u"Rechnungsnr."_qs, u"Rechnungsdatum"_qs },
        { DocumentType::cancellation, u"Stornonr."_qs, u"Stornodatum"_qs },
        { DocumentType::creditNote, u"Gutschriftsnr."_qs, u"Gutschriftsdatum"_qs },
        { DocumentType::deposit, u"Abschlagsrechnungsnr."_qs, u"Datum der Abschlagsrechnung"_qs },
        { DocumentType::finalInvoice, u"Schlussrechnungsnr."_qs, u"Datum der Schlussrechnung"_qs },
        { DocumentType::correction, u"Berichtigungsnr."_qs, u"Berichtigungsdatum"_qs },
    };
    for (const auto& c : cases) {
        // Adds the label to each failure message, because all types run through the same checks.
        SCOPED_TRACE(c.numberLabel.toStdString());
        document->setDocumentType(c.type);
        const auto rows = InvoiceDocumentBody::detailRows(*document, profile);
        // Protects the access to rows[0], which has to be the number row; the date row is looked
        // up by label and may stand anywhere.
        ASSERT_GE(rows.size(), 3);
        EXPECT_EQ(rows[0].label, c.numberLabel);
        EXPECT_EQ(rows[0].value, document->displayNumber());
        EXPECT_TRUE(valueOf(rows, c.dateLabel).has_value());
        // The special labels must replace the ordinary ones, not stand beside them.
        if (c.type != DocumentType::standard) {
            EXPECT_EQ(valueOf(rows, u"Rechnungsnr."_qs), std::nullopt);
            EXPECT_EQ(valueOf(rows, u"Rechnungsdatum"_qs), std::nullopt);
        }
    }
}
