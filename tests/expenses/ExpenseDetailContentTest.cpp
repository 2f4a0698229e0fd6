// What the expense detail shows: card rows by their conditions, the header, notices, menu, change log,
// the notice texts by country and the name of a saved original.
#include "expenses/ExpenseDetailContent.h"
#include "expenses/ExpenseNoticeTexts.h"

#include "model/AdditionalCompany.h"
#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/ExpenseDocument.h"
#include "model/Supplier.h"
#include "store/LocalizedStrings.h"
#include "tax/CurrencyStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

using namespace ExpenseDetailContent;

namespace {

// Builds expenses in a test store and compares the rows, header, notes, menu and change texts that
// ExpenseDetailContent derives from them. The fixture supplies a plain expense, each test sets the
// fields its condition depends on, and labels() or rowLabelled() reduce the resulting rows to what
// is compared. Content is computed afresh on each call, so tests change a field and ask again, and
// later steps in a test build on the fields set earlier. The last tests cover the texts that vary
// by country and the lookup of the country and retention period from the expense's own company.
QString detailText(const char* key)
{
    return LocalizedStrings::text(QString::fromUtf8(key));
}

// Builds the moment in local time, the same terms in which the texts show it. Noon as the default
// keeps the day well away from midnight.
Date inMarch2026(int day, int hour = 12, int minute = 0)
{
    return Date::fromDateTime(QDateTime(QDate(2026, 3, day), QTime(hour, minute)));
}

// Gives each test a fresh store setup and the German company as the active one.
class ExpenseDetailContentTest : public StoreTest
{
protected:
    // The base class goes first; the country is set again for each test because it is shared state
    // that another test may have changed.
    void SetUp() override
    {
        StoreTest::SetUp();
        CurrencyStore::setActiveCompanyCountry(QStringLiteral("DE"));
    }
    // The two different dates give the document card its rows for the document date and the date
    // received. The expense is inserted but not saved, and the content functions read it in that
    // state.
    Expense* expense()
    {
        Expense* e = view().insert<Expense>();
        e->setCurrencyCode(QStringLiteral("EUR"));
        e->setInvoiceDate(inMarch2026(5));
        e->setReceivedDate(inMarch2026(6));
        return e;
    }
};

// Turns dividers into a dash, so that one comparison covers labels, order and separators.
QStringList labels(const QList<Row>& rows)
{
    QStringList result;
    for (const Row& row : rows)
        result << (row.kind == Row::Kind::divider ? QStringLiteral("—") : row.label);
    return result;
}

// Gives the first row with the label, or nothing. Tests that read the value straight away depend
// on the row being there; a duplicate further down would not show.
std::optional<Row> rowLabelled(const QList<Row>& rows, const QString& label)
{
    for (const Row& row : rows)
        if (row.label == label)
            return row;
    return std::nullopt;
}

} // namespace

TEST_F(ExpenseDetailContentTest, DocumentRowsFollowTheirConditions)
{
    Expense* e = expense();
    // Padded on purpose: the row must show R-77. The internal number below is all blanks.
    e->setSupplierInvoiceNumber(QStringLiteral("  R-77 "));
    e->setInternalNumber(QStringLiteral("   "));
    // A start without an end is not yet a period, so the service date is shown instead.
    e->setServicePeriodStart(inMarch2026(1));
    e->setServiceDate(inMarch2026(2));
    // An unknown category key still gets its row, with the text for no category.
    e->setCategoryKey(QStringLiteral("unbekannt"));
    EXPECT_EQ(labels(documentRows(*e, CompanyCountry::germany)),
        QStringList({ "Belegart", "Rechnungsnummer", "Belegdatum", "Eingangsdatum", "Leistungsdatum", "Kategorie" }));
    EXPECT_EQ(rowLabelled(documentRows(*e, CompanyCountry::germany), "Rechnungsnummer")->value, "R-77");
    EXPECT_TRUE(rowLabelled(documentRows(*e, CompanyCountry::germany), "Rechnungsnummer")->isMono);
    EXPECT_EQ(rowLabelled(documentRows(*e, CompanyCountry::germany), "Kategorie")->value, detailText("Ohne Kategorie"));

    // With both ends set, the period replaces the service date, although that date is still
    // stored.
    e->setServicePeriodEnd(inMarch2026(31));
    EXPECT_EQ(rowLabelled(documentRows(*e, CompanyCountry::germany), "Leistungszeitraum")->value,
        QStringLiteral("01.03.2026 – 31.03.2026"));
    EXPECT_FALSE(rowLabelled(documentRows(*e, CompanyCountry::germany), "Leistungsdatum"));
}

TEST_F(ExpenseDetailContentTest, TheCategoryHintIsGermanOnly)
{
    Expense* e = expense();
    e->setCategoryKey(QStringLiteral("gifts"));
    const QList<Row> german = documentRows(*e, CompanyCountry::germany);
    // The hint follows the category as the last row of the card.
    ASSERT_EQ(german.at(german.size() - 1).kind, Row::Kind::hint);
    EXPECT_EQ(german.last().label, detailText("expense.category.hint.gifts.de"));
    // Without the hint the category row itself comes last.
    const QList<Row> austrian = documentRows(*e, CompanyCountry::austria);
    EXPECT_EQ(austrian.last().label, detailText("Kategorie"));
}

TEST_F(ExpenseDetailContentTest, TheSellerRowShowsOnlyBesideADifferentSupplier)
{
    Expense* e = expense();
    // The blanks must not count, neither in the comparison with the supplier nor in the value
    // shown.
    e->setSellerName(QStringLiteral(" Muster GmbH "));
    const QString seller = detailText("Verkäufer laut Beleg");
    EXPECT_FALSE(rowLabelled(documentRows(*e, CompanyCountry::germany), seller)) << "no supplier linked";
    auto* supplier = view().insert<Supplier>();
    // Differs from the seller by surrounding white space alone, so no row appears.
    supplier->setName(QStringLiteral("Muster GmbH\n"));
    e->setSupplier(supplier);
    EXPECT_FALSE(rowLabelled(documentRows(*e, CompanyCountry::germany), seller));
    // Case does count: "MUSTER GmbH" is a different name, and the seller's row appears with its
    // trimmed text.
    supplier->setName(QStringLiteral("MUSTER GmbH"));
    ASSERT_TRUE(rowLabelled(documentRows(*e, CompanyCountry::germany), seller));
    EXPECT_EQ(rowLabelled(documentRows(*e, CompanyCountry::germany), seller)->value, QStringLiteral("Muster GmbH"));
}

TEST_F(ExpenseDetailContentTest, AmountRowsByTheVATLines)
{
    Expense* e = expense();
    const QString vat19 = QStringLiteral("Umsatzsteuer 19 %");
    struct Case
    {
        const char* name;
        QList<ExpenseVATLine> lines;
        QStringList labels;
    };
    // A single VAT line needs no breakdown, so its rate moves into the label of the tax row. Two
    // lines get a row per rate, a divider and then the sums. A line of another tax is broken out
    // even when it stands alone, and adds its own sum above the gross total.
    const QList<Case> cases = {
        { "none", {}, { "Netto", "Umsatzsteuer", "Brutto", "—", "Vorsteuer laut Beleg" } },
        { "one VAT line", { ExpenseVATLine(0.19, 100, 19, std::nullopt, QStringLiteral("vat")) },
            { "Netto", vat19, "Brutto", "—", "Vorsteuer laut Beleg" } },
        { "two lines", { ExpenseVATLine(0.19, 100, 19), ExpenseVATLine(0.07, 10, 0.7) },
            { "19 %", "7 %", "—", "Netto", "Umsatzsteuer", "Brutto", "—", "Vorsteuer laut Beleg" } },
        { "one other tax", { ExpenseVATLine(0, 50, 5, std::nullopt, QStringLiteral("ENERGY")) },
            { detailText("Andere Steuer"), "—", "Netto", "Umsatzsteuer", "Andere Steuern", "Brutto", "—",
                "Vorsteuer laut Beleg" } },
    };
    for (const Case& c : cases) {
        // The same expense is used throughout, so each case replaces the VAT lines of the one
        // before.
        ASSERT_TRUE(e->applyVATLines(c.lines).ok());
        QStringList expected;
        // Dashes stay as they are, while the other labels are looked up. A composed label such as
        // "Umsatzsteuer 19 %" goes through the lookup as well and has to come back unchanged.
        for (const QString& label : c.labels)
            expected << (label == QLatin1String("—") ? label : detailText(label.toUtf8().constData()));
        EXPECT_EQ(labels(amountRows(*e, CompanyCountry::germany)), expected) << c.name;
    }
    // A row of the breakdown shows net and tax together, here 100,00 € + 19,00 €.
    ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine(0.19, 100, 19), ExpenseVATLine(0.07, 10, 0.7) }).ok());
    EXPECT_EQ(amountRows(*e, CompanyCountry::germany).first().value,
        LocalizedStrings::format(
            QStringLiteral("%@ + %@"), { QStringLiteral("100,00\u00a0€"), QStringLiteral("19,00\u00a0€") }));
}

TEST_F(ExpenseDetailContentTest, TheTaxIsNamedInTheWordsOfTheExpensesCompany)
{
    // The words expected for one country.
    struct Case
    {
        CompanyCountry country;
        // A fraction, so 0.081 stands for 8.1 %; the tax on a net of 100 is computed from it.
        double rate;
        // The label of the tax row when a single VAT line puts its rate there.
        QString oneLine;
        // The label when several lines share the row and no single rate fits.
        QString total;
        QString sellerVATID;
    };
    // The countries differ in the name of the tax, the name of the seller's number and the decimal
    // sign: Switzerland writes 8.1 with a point.
    const QList<Case> cases = {
        { CompanyCountry::germany, 0.19, QStringLiteral("Umsatzsteuer 19 %"), QStringLiteral("Umsatzsteuer"),
            QStringLiteral("USt-IdNr. des Verkäufers") },
        { CompanyCountry::austria, 0.2, QStringLiteral("Umsatzsteuer 20 %"), QStringLiteral("Umsatzsteuer"),
            QStringLiteral("UID-Nummer des Verkäufers") },
        { CompanyCountry::switzerland, 0.081, QStringLiteral("MWST 8.1 %"), QStringLiteral("MWST"),
            QStringLiteral("MWST-Nr. des Verkäufers") },
    };
    Expense* e = expense();
    // Kept the same for all countries: the label changes with the company, the stored number does
    // not.
    e->setSellerVATID(QStringLiteral("CHE-123.456.788 MWST"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country.rawValue().toStdString());
        ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine(c.rate, 100, c.rate * 100) }).ok());
        EXPECT_TRUE(rowLabelled(amountRows(*e, c.country), c.oneLine));
        // The second line at 0 % adds no tax but makes two lines, which is enough for the tax row
        // to drop its rate.
        ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine(c.rate, 100, c.rate * 100), ExpenseVATLine(0, 10, 0) }).ok());
        EXPECT_TRUE(rowLabelled(amountRows(*e, c.country), c.total));
        ASSERT_TRUE(rowLabelled(documentRows(*e, c.country), c.sellerVATID));
        EXPECT_EQ(rowLabelled(documentRows(*e, c.country), c.sellerVATID)->value, QStringLiteral("CHE-123.456.788 MWST"));
    }
}

TEST_F(ExpenseDetailContentTest, HintsOfTheAmountsCard)
{
    Expense* e = expense();
    const QString derived = detailText("expense.amounts.derivedFromGross");
    // The last argument marks the line as derived. At 0 % net and gross are equal, so there is
    // nothing to explain.
    ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine(0, 10, 0, std::nullopt, std::nullopt, true) }).ok());
    EXPECT_FALSE(rowLabelled(amountRows(*e, CompanyCountry::germany), derived)) << "a derived line at 0 % needs no hint";
    // Two derived lines share one hint; the count below would be 2 if each brought its own.
    ASSERT_TRUE(e->applyVATLines({ ExpenseVATLine(0.07, 10, 0.7, std::nullopt, std::nullopt, true),
                                     ExpenseVATLine(0.19, 10, 1.9, std::nullopt, std::nullopt, true) })
                    .ok());
    EXPECT_EQ(labels(amountRows(*e, CompanyCountry::germany)).count(derived), 1);

    // The tax treatment and the small business flag together give one hint of two sentences joined
    // by a space, not two rows.
    e->setTaxTreatmentRaw(QStringLiteral("reverseCharge"));
    e->setOwnSmallBusiness(true);
    const QList<Row> rows = amountRows(*e, CompanyCountry::germany);
    EXPECT_TRUE(rowLabelled(rows, detailText("Steuerliche Behandlung")));
    EXPECT_TRUE(rowLabelled(rows,
        detailText("expense.hint.recipientOwesTax") + QLatin1Char(' ')
            + detailText("expense.hint.recipientOwesTax.smallBusiness")));

    // The flag is still set, so with the standard treatment the small business hint remains on its
    // own.
    e->setTaxTreatmentRaw(QStringLiteral("standard"));
    EXPECT_TRUE(rowLabelled(amountRows(*e, CompanyCountry::germany), detailText("expense.hint.smallBusiness")));
    // An own receipt takes precedence: its hint is shown and the one for foreign VAT is not,
    // although that treatment is set.
    e->setDocumentKindRaw(QStringLiteral("ownReceipt"));
    e->setTaxTreatmentRaw(QStringLiteral("foreignVAT"));
    EXPECT_TRUE(rowLabelled(amountRows(*e, CompanyCountry::germany), detailText("expense.hint.ownReceipt")));
    EXPECT_FALSE(rowLabelled(amountRows(*e, CompanyCountry::germany), detailText("expense.hint.foreignVAT")));
}

TEST_F(ExpenseDetailContentTest, AForeignCurrencyAsksForItsConversion)
{
    Expense* e = expense();
    // Lower case on purpose, since the currency is compared without regard to case.
    e->setCurrencyCode(QStringLiteral("usd"));
    e->setGrossTotal(120);
    const QList<Row> rows = amountRows(*e, CompanyCountry::germany);
    // While no converted amount is stored, the card ends with a divider and an orange hint that
    // names the base currency.
    EXPECT_EQ(rows.at(rows.size() - 2).kind, Row::Kind::divider);
    EXPECT_EQ(rows.last().kind, Row::Kind::hint);
    EXPECT_EQ(rows.last().color, ExpenseColor::orange);
    EXPECT_EQ(rows.last().label, LocalizedStrings::format(QStringLiteral("expense.hint.unconverted %@"), { "EUR" }));

    // The stored amount takes the place of the hint as the last row, and the header repeats it
    // after an equals sign.
    e->setGrossInBaseCurrencyValue(110.5);
    EXPECT_EQ(amountRows(*e, CompanyCountry::germany).last().value, QStringLiteral("110,50\u00a0€"));
    const Header head = header(*e, ExpensePaymentState::open(), QStringLiteral("EUR"));
    EXPECT_EQ(head.baseAmount, QStringLiteral("= 110,50\u00a0€"));

    // The expense is now in the base currency, so the conversion disappears from card and header,
    // although 110.5 is still stored.
    e->setCurrencyCode(QStringLiteral("eur"));
    EXPECT_NE(amountRows(*e, CompanyCountry::germany).last().label, detailText("Betrag laut Kontoauszug"));
    EXPECT_FALSE(header(*e, ExpensePaymentState::open(), QStringLiteral("EUR")).baseAmount);
}

TEST_F(ExpenseDetailContentTest, HeaderStateLineOnlyWhenItSaysMore)
{
    Expense* e = expense();
    // Open, or paid without a date, adds nothing to the status already shown.
    EXPECT_FALSE(header(*e, ExpensePaymentState::open(), "EUR").stateLine);
    EXPECT_FALSE(header(*e, ExpensePaymentState::paid(std::nullopt), "EUR").stateLine);
    // The method shapes the wording: the scheduled day is announced as a debit.
    e->setPaymentMethodRaw(QStringLiteral("directDebit"));
    const Header due = header(*e, ExpensePaymentState::scheduled(inMarch2026(20)), "EUR");
    ASSERT_TRUE(due.stateLine);
    EXPECT_EQ(*due.stateLine, LocalizedStrings::format(QStringLiteral("expense.state.debitOn %@"), { "20.03.2026" }));
    // Without an internal number the header leaves the number out rather than showing an empty
    // one.
    EXPECT_FALSE(header(*e, ExpensePaymentState::open(), "EUR").number);
    e->setInternalNumber(QStringLiteral("ER-2026-4"));
    EXPECT_EQ(header(*e, ExpensePaymentState::open(), "EUR").number, QStringLiteral("ER-2026-4"));
}

TEST_F(ExpenseDetailContentTest, PaymentRowsAndTheToggle)
{
    Expense* e = expense();
    // Not a known status, so the expense counts as unpaid and the toggle offers to mark it as
    // paid.
    e->setPaymentStatusRaw(QStringLiteral("bezahlt"));
    EXPECT_TRUE(paymentRows(*e).isEmpty());
    EXPECT_EQ(paymentToggleTitle(*e), detailText("Als bezahlt markieren"));
    // A paid expense offers the way back, with a matching symbol.
    e->setPaymentStatusRaw(QStringLiteral("paid"));
    EXPECT_EQ(paymentToggleTitle(*e), detailText("Als offen markieren"));
    EXPECT_EQ(paymentToggleSymbol(*e), QStringLiteral("arrow.uturn.backward.circle"));

    // Cleaned for display: white space goes, letters are raised and groups of four are formed. The
    // BIC below is shown as stored, and the blank reference gives no row.
    e->setSupplierIBAN(QStringLiteral("  de89 3704 00440532013000\n"));
    e->setSupplierBIC(QStringLiteral("cobadeffxxx"));
    e->setPaymentReference(QStringLiteral("  "));
    const QList<Row> rows = paymentRows(*e);
    EXPECT_EQ(labels(rows), QStringList({ "IBAN", "BIC" }));
    EXPECT_EQ(rows.at(0).value, QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(rows.at(1).value, QStringLiteral("cobadeffxxx"));
    // The blank is removed before grouping, so "ab cde" counts as five characters and splits after
    // the fourth.
    EXPECT_EQ(groupedIBAN(QStringLiteral("ab cde")), QStringLiteral("ABCD E"));
    // A length that divides evenly by four leaves no blank at the end.
    EXPECT_EQ(groupedIBAN(QStringLiteral("ABCDEFGH")), QStringLiteral("ABCD EFGH"));
}

TEST_F(ExpenseDetailContentTest, NotesAndMenuByState)
{
    Expense* e = expense();
    // White space alone counts as no notes, so the card is left out.
    e->setNotes(QStringLiteral(" \n "));
    EXPECT_FALSE(notes(*e));
    e->setNotes(QStringLiteral(" Fahrt zum Kunden\n"));
    // The kind of document changes the title: on an own receipt the notes serve as its
    // justification.
    e->setDocumentKindRaw(QStringLiteral("ownReceipt"));
    EXPECT_EQ(notes(*e)->title, detailText("Begründung"));
    EXPECT_EQ(notes(*e)->text, QStringLiteral("Fahrt zum Kunden"));

    using E = MenuEntry;
    // No original is stored yet, so saving one is not offered.
    EXPECT_EQ(menuEntries(*e), QList<E>({ E::togglePayment, E::duplicate, E::divider, E::lock, E::trash }));
    ASSERT_TRUE(
        ExpenseDocument::storeOriginal(*e, "%PDF-1.4", QStringLiteral("a.pdf"), QStringLiteral("com.adobe.pdf")));
    // Locking takes away the lock and trash entries and the divider before them. Payment and
    // duplicating stay, and the original stored just before adds its entry.
    e->lock(inMarch2026(5));
    EXPECT_EQ(menuEntries(*e), QList<E>({ E::togglePayment, E::duplicate, E::saveOriginal }));
    EXPECT_EQ(
        lockNoticeTitle(*e), LocalizedStrings::format(QStringLiteral("expense.locked.title %@"), { "05.03.2026" }));
}

TEST_F(ExpenseDetailContentTest, ChangeLogListsSixThenAll)
{
    // Seven entries, one more than the short list holds, dated on consecutive days.
    QList<ExpenseChangeFormatter::Entry> entries;
    for (int i = 0; i < 7; ++i)
        entries << ExpenseChangeFormatter::Entry { QUuid::createUuid(), inMarch2026(1 + i), QString::number(i), {}, {},
            false };
    // Exactly six fit without being cut.
    EXPECT_EQ(listedChanges(entries.mid(0, 6), false).size(), 6);
    // The short list keeps the first six in the order given and does not sort them.
    EXPECT_EQ(listedChanges(entries, false), entries.mid(0, 6));
    EXPECT_EQ(listedChanges(entries, true).size(), 7);

    // Day, month, hour and minute are padded to two digits, so 9:05 reads 09:05.
    EXPECT_EQ(changeDateText(inMarch2026(5, 9, 5)), QStringLiteral("05.03.2026, 09:05"));
    const QString empty = detailText("leer");
    // The word that fills the missing side of a change, so that the arrow has text on both sides.
    ExpenseChangeFormatter::Entry change { QUuid::createUuid(), inMarch2026(1), "Brutto", std::nullopt, "12,00 €",
        false };
    EXPECT_EQ(changeText(change), empty + QStringLiteral(" → 12,00 €"));
    change.before = QStringLiteral("10,00 €");
    change.after = std::nullopt;
    EXPECT_EQ(changeText(change), QStringLiteral("10,00 € → ") + empty);
    // An event has no before and after: its text stands without an arrow, and an event without
    // text gives nothing.
    ExpenseChangeFormatter::Entry event { QUuid::createUuid(), inMarch2026(1), "Festgeschrieben", std::nullopt, "a.pdf",
        true };
    EXPECT_EQ(changeText(event), QStringLiteral("a.pdf"));
    event.after = std::nullopt;
    EXPECT_FALSE(changeText(event));
}

TEST_F(ExpenseDetailContentTest, OriginalFileNames)
{
    Expense* e = expense();
    // The name is blank, so it counts as missing and the file name is built from the internal
    // number.
    auto stored
        = ExpenseDocument::storeOriginal(*e, "%PDF-1.4", QStringLiteral("   "), QStringLiteral("com.adobe.pdf"));
    ASSERT_TRUE(stored);
    ExpenseDocument& document = *stored.value();
    e->setInternalNumber(QStringLiteral("ER-2024/17"));
    // The slash would split the name into folders, so it becomes a hyphen.
    EXPECT_EQ(originalFileName(*e, document, QStringLiteral("pdf")), QStringLiteral("ER-2024-17.pdf"));
    e->setInternalNumber(QStringLiteral("A:B/C"));
    // Without an extension no dot is added either.
    EXPECT_EQ(originalFileName(*e, document, QString()), QStringLiteral("A-B-C.pdf"));
    // Each forbidden character gets its own hyphen: the four in a row give four, not one.
    e->setInternalNumber(QStringLiteral("X//<>Y"));
    EXPECT_EQ(originalFileName(*e, document, QStringLiteral("jpeg")), QStringLiteral("X----Y.jpeg"));
    // A stored name wins over the internal number. It is trimmed and kept as it is, without the
    // extension passed in.
    document.setFileName(QStringLiteral(" Beleg "));
    EXPECT_EQ(originalFileName(*e, document, QStringLiteral("pdf")), QStringLiteral("Beleg"));
}

TEST(ExpenseNoticeTexts, VariantsByCountry)
{
    using namespace ExpenseLockTexts;
    // Germany has wordings of its own here, while the other countries tested get the general text.
    EXPECT_EQ(confirmMessage(CompanyCountry::germany), detailText("expense.lock.confirm.de"));
    EXPECT_EQ(confirmMessage(CompanyCountry::switzerland), detailText("expense.lock.confirm"));
    EXPECT_EQ(lockedMessage(CompanyCountry::germany), detailText("expense.locked.message.de"));
    EXPECT_EQ(lockedMessage(CompanyCountry::france), detailText("expense.locked.message"));
    EXPECT_EQ(lockNoteMessage(CompanyCountry::austria), detailText("expense.lock.info.message"));
    EXPECT_EQ(exportExplanation(CompanyCountry::germany), detailText("export.lock.explanation.de"));
    // A count of one uses the singular sentence, and the German wording names the GoBD while the
    // Swiss one does not.
    EXPECT_EQ(exportConfirmMessage(1, CompanyCountry::switzerland),
        QStringLiteral("Die exportierte Ausgabe wird endgültig gebucht. Das kann nicht rückgängig gemacht werden."));
    EXPECT_EQ(exportConfirmMessage(1, CompanyCountry::germany),
        QStringLiteral("Die exportierte Ausgabe wird nach den GoBD festgeschrieben. Das kann nicht rückgängig gemacht werden."));
    const QString three = exportConfirmMessage(3, CompanyCountry::germany);
    // From the plural on, the sentence opens with the count, and it still differs by country.
    EXPECT_TRUE(three.startsWith(QStringLiteral("3 "))) << qPrintable(three);
    EXPECT_NE(three, exportConfirmMessage(3, CompanyCountry::luxembourg));

    using namespace ExpenseHintTexts;
    EXPECT_EQ(reviewBannerTitle(1), QStringLiteral("1 Beleg zu prüfen"));
    // Zero takes the plural form, as German does.
    EXPECT_EQ(reviewBannerTitle(0), QStringLiteral("0 Belege zu prüfen"));
    EXPECT_EQ(reviewBannerTitle(2), QStringLiteral("2 Belege zu prüfen"));
    EXPECT_FALSE(taxHint(ExpenseTaxTreatment::standard, true));
    // Shares its hint with reverse charge, because in both cases the recipient owes the tax.
    EXPECT_EQ(taxHint(ExpenseTaxTreatment::intraCommunity, false), detailText("expense.hint.recipientOwesTax"));
    // A category hint needs both a category that has one and the right country: gifts have none in
    // Austria, travel has none in Germany.
    EXPECT_FALSE(categoryHint(ExpenseCategory::gifts, CompanyCountry::austria));
    EXPECT_FALSE(categoryHint(ExpenseCategory::travel, CompanyCountry::germany));
    EXPECT_EQ(
        categoryHint(ExpenseCategory::assets, CompanyCountry::germany), detailText("expense.category.hint.assets.de"));
}

TEST_F(ExpenseDetailContentTest, CountryAndRetentionOfTheExpensesOwnCompany)
{
    auto* main = view().insert<CompanyProfile>();
    main->setCountry(QStringLiteral("DE"));
    auto* other = view().insert<AdditionalCompany>();
    // The companies are saved before the expense refers to one of them by its ID.
    ASSERT_SAVED(view());
    Expense* e = expense();
    e->setCompanyID(other->id());
    // A country code as stored in the profile, with the country and the retention period it must
    // lead to.
    struct Case
    {
        const char* code;
        int years;
        CompanyCountry country;
    };
    // Codes are read without regard to case, as "ch" shows. IT is not among the supported
    // countries and falls back to Germany with its 8 years.
    const QList<Case> cases = {
        { "AT", 7, CompanyCountry::austria },
        { "NL", 7, CompanyCountry::netherlands },
        { "ch", 10, CompanyCountry::switzerland },
        { "FR", 10, CompanyCountry::france },
        { "LU", 10, CompanyCountry::luxembourg },
        { "DE", 8, CompanyCountry::germany },
        { "IT", 8, CompanyCountry::germany },
    };
    for (const Case& c : cases) {
        // Changed in place and not saved, so the lookup has to read the current value from the
        // view.
        other->setCountry(QString::fromLatin1(c.code));
        // Asked from a window of the German main company.
        const CompanyCountry country = ExpenseCompanyRules::companyCountry(*e, main, view());
        EXPECT_EQ(country, c.country) << c.code;
        EXPECT_EQ(ExpenseCompanyRules::retentionYears(country), c.years) << c.code;
        // The note has to name the same number of years as the rule above.
        EXPECT_EQ(ExpenseCompanyRules::retentionNote(*e, main, view()),
            LocalizedStrings::plural(QStringLiteral("expense.original.retention %lld"), c.years));
    }
    // An ID that belongs to no company leads to Germany instead of failing.
    e->setCompanyID(QUuid::createUuid());
    EXPECT_EQ(ExpenseCompanyRules::companyCountry(*e, main, view()), CompanyCountry::germany) << "no profile found";
}
