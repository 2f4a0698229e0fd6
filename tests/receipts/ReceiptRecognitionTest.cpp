// The recognition draft of a reading, the company's own identity, the drafts applied to an expense,
// and a recognition that keeps nothing for the process and never hands one company's result to another.
#include "receipts/ReceiptRecognition.h"
#include "receipts/ReceiptRecognitionDraft.h"

#include "StoreTestSupport.h"

#include "model/CompanyProfile.h"
#include "model/Expense.h"
#include "model/Supplier.h"

#include <QTimeZone>

#include <atomic>

namespace {

using Field = ReceiptRecognitionDraft::Field;
using Murello::ReceiptDay;
using Murello::ReceiptEvidence;
// Both the reading fields and this alias are filled by position, so the value comes first, then a
// number between 0 and 1, then the evidence list.
template <typename T> using Value = Murello::ReceiptValue<T>;

// The rectangle is the same for each page, so two of these lists differ only in their page number.
// The tests give separate fields separate pages and can then tell from a draft's evidence which
// field of the reading it was taken from.
QList<ReceiptEvidence> at(int page)
{
    return { ReceiptEvidence { page, Murello::Rect { 0.1, 0.2, 0.3, 0.04 } } };
}

// The parse result is dereferenced unchecked, so the text must be a valid number. Amounts start as
// text and not as a double, which keeps 107.70 exact for the comparisons below.
Murello::Decimal dec(const char* text)
{
    return *Murello::Decimal::parse(QString::fromLatin1(text));
}

// The smallest reading in these tests that yields a draft: the seller's name alone is enough. The
// other tests add the one field they are about, so a missing draft there can't be blamed on a
// missing key value.
Murello::ReceiptReading withSeller()
{
    Murello::ReceiptReading reading;
    reading.sellerName = Value<QString> { QStringLiteral("Bäckerei Korn"), 0.9, at(0) };
    return reading;
}

// A missing date becomes an invalid QDateTime, whose date() is a null QDate. That equals the
// QDate() which value_or supplies for a missing expectation, so one comparison covers both present
// and absent days.
QDateTime inZone(const std::optional<Date>& date, const QTimeZone& zone)
{
    return date ? date->toDateTime().toTimeZone(zone) : QDateTime();
}

} // namespace

TEST(ReceiptRecognitionDraftOfAReading, NoDraftWithoutAKeyValue)
{
    // Three filled fields are still not enough: payment method, paid state and currency describe
    // an expense but give no key value, so make returns nothing. Adding a field to the key values
    // must leave these three out.
    Murello::ReceiptReading reading;
    reading.paymentMethod = Value<Murello::ReceiptPaymentMethod> { Murello::ReceiptPaymentMethod::card, 0.9, at(0) };
    reading.isPaid = Value<bool> { true, 0.9, at(0) };
    reading.currencyCode = Value<QString> { QStringLiteral("EUR"), 0.9, at(0) };
    EXPECT_FALSE(ReceiptRecognitionDraft::make(reading));
    EXPECT_TRUE(ReceiptRecognitionDraft::make(withSeller()));
}

TEST(ReceiptRecognitionDraftOfAReading, KindsHintsAndTheirEvidence)
{
    struct Case
    {
        // An invoice expects no kind at all, unlike the credit note and the receipt, which map to
        // their own value.
        Murello::ReceiptDocumentKind kind;
        std::optional<ExpenseDocumentKind> expected;
    };
    for (const Case& c : { Case { Murello::ReceiptDocumentKind::invoice, std::nullopt },
             Case { Murello::ReceiptDocumentKind::creditNote, ExpenseDocumentKind::creditNote },
             Case { Murello::ReceiptDocumentKind::receipt, ExpenseDocumentKind::receipt } }) {
        Murello::ReceiptReading reading = withSeller();
        reading.documentKind = Value<Murello::ReceiptDocumentKind> { c.kind, 0.8, at(1) };
        const std::optional<ReceiptRecognitionDraft> draft = ReceiptRecognitionDraft::make(reading);
        ASSERT_TRUE(draft);
        EXPECT_EQ(draft->documentKind, c.expected);
        // hasValue follows the mapped value and not the presence of a reading: an invoice was
        // read, yet the field counts as empty. The evidence is kept apart from the value and
        // survives in each of the three cases.
        EXPECT_EQ(draft->hasValue(Field::documentKind), c.expected.has_value());
        EXPECT_EQ(draft->evidence.value(Field::documentKind), at(1)) << "kept even for an invoice";
    }
    struct HintCase
    {
        Murello::ReceiptTaxHint hint;
        bool chip;
    };
    // A hint for a small business sets no tax treatment value, while reverse charge and
    // intra-community supply each do.
    for (const HintCase& c : { HintCase { Murello::ReceiptTaxHint::smallBusiness, false },
             HintCase { Murello::ReceiptTaxHint::reverseCharge, true },
             HintCase { Murello::ReceiptTaxHint::intraCommunity, true } }) {
        Murello::ReceiptReading reading = withSeller();
        reading.taxHint = Value<Murello::ReceiptTaxHint> { c.hint, 0.8, at(0) };
        EXPECT_EQ(ReceiptRecognitionDraft::make(reading)->hasValue(Field::taxTreatment), c.chip);
    }
    Murello::ReceiptReading unpaid = withSeller();
    // Being read as unpaid is no value for the paid field, but the place on page 2 where it was
    // read stays in the evidence. The seller is checked as well, to show that the rest of the
    // draft is unaffected.
    unpaid.isPaid = Value<bool> { false, 0.7, at(2) };
    const std::optional<ReceiptRecognitionDraft> draft = ReceiptRecognitionDraft::make(unpaid);
    EXPECT_FALSE(draft->hasValue(Field::paid));
    EXPECT_EQ(draft->evidence.value(Field::paid), at(2));
    EXPECT_TRUE(draft->hasValue(Field::seller));
    // A new field in the draft changes this count and has to be reflected here.
    EXPECT_EQ(ReceiptRecognitionDraft::allFields().size(), 13);
    EXPECT_EQ(ReceiptRecognitionDraft::rawValue(Field::invoiceDate), QStringLiteral("invoiceDate"));
}

TEST(ReceiptRecognitionDraftOfAReading, DaysAtNoonAndTheServiceRule)
{
    // Auckland is 13 hours ahead of UTC in March, so noon there on 31 March 2024 is 23:00 UTC on
    // 30 March. A draft that built its days in UTC, or in the machine's zone, would miss the
    // expected noon below.
    const QTimeZone zone("Pacific/Auckland");
    struct Case
    {
        const char* name;
        // First and last day, both inclusive: a single day is a pair of equal days.
        std::optional<std::pair<ReceiptDay, ReceiptDay>> period;
        std::optional<ReceiptDay> serviceDate;
        std::optional<QDate> expectedDate, expectedStart, expectedEnd;
    };
    // A period over several days fills start and end and leaves the service date empty. A period
    // of one day counts as a plain date: 5 March alone becomes the service date, but a service
    // date that was read, 4 March, takes precedence over it. The leap day, 29 February 2024, is
    // valid.
    const std::vector<Case> cases {
        { "a month", std::pair { ReceiptDay { 2024, 3, 1 }, ReceiptDay { 2024, 3, 31 } }, std::nullopt, std::nullopt,
            QDate(2024, 3, 1), QDate(2024, 3, 31) },
        { "one day and a service date", std::pair { ReceiptDay { 2024, 3, 5 }, ReceiptDay { 2024, 3, 5 } },
            ReceiptDay { 2024, 3, 4 }, QDate(2024, 3, 4), std::nullopt, std::nullopt },
        { "one day alone", std::pair { ReceiptDay { 2024, 3, 5 }, ReceiptDay { 2024, 3, 5 } }, std::nullopt,
            QDate(2024, 3, 5), std::nullopt, std::nullopt },
        { "a service date alone", std::nullopt, ReceiptDay { 2024, 2, 29 }, QDate(2024, 2, 29), std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        Murello::ReceiptReading reading = withSeller();
        if (c.period)
            reading.servicePeriod = Value<Murello::ReceiptDayRange> { *c.period, 0.8, at(3) };
        if (c.serviceDate)
            reading.serviceDate = Value<ReceiptDay> { *c.serviceDate, 0.8, at(4) };
        reading.invoiceDate = Value<ReceiptDay> { ReceiptDay { 2024, 3, 31 }, 0.9, at(0) };
        // An impossible day costs only its own field: the draft is still made, and the other dates
        // stand.
        reading.dueDate = Value<ReceiptDay> { ReceiptDay { 2024, 2, 30 }, 0.9, at(0) };
        const std::optional<ReceiptRecognitionDraft> draft = ReceiptRecognitionDraft::make(reading, zone);
        ASSERT_TRUE(draft) << c.name;
        EXPECT_EQ(inZone(draft->serviceDate, zone).date(), c.expectedDate.value_or(QDate())) << c.name;
        EXPECT_EQ(inZone(draft->servicePeriodStart, zone).date(), c.expectedStart.value_or(QDate())) << c.name;
        EXPECT_EQ(inZone(draft->servicePeriodEnd, zone).date(), c.expectedEnd.value_or(QDate())) << c.name;
        // The whole moment is compared here, not just the day, so the invoice date must be exactly
        // 12:00 in the zone handed to make.
        EXPECT_EQ(inZone(draft->invoiceDate, zone), QDateTime(QDate(2024, 3, 31), QTime(12, 0), zone)) << c.name;
        EXPECT_FALSE(draft->dueDate) << "30 February is no day";
        // This field stands for the period too: in the first case only start and end are set, and
        // it still has a value.
        EXPECT_TRUE(draft->hasValue(Field::serviceDate)) << c.name;
        // The evidence comes from whichever source supplied the days. Page 3 is expected for the
        // month and for the single day alone, page 4 where a service date was read and either no
        // period or a one-day period stands beside it.
        EXPECT_EQ(draft->evidence.value(Field::serviceDate), c.period && !(c.serviceDate && c.period->first == c.period->second)
                ? at(3)
                : at(4))
            << c.name;
    }
}

TEST(ReceiptRecognitionDraftOfAReading, AmountsRatesAndCurrencies)
{
    Murello::ReceiptReading reading = withSeller();
    // The lines add up to 100 + 7.70 + 5 + 0 = 112.70, not to the gross of 107.70, and the draft
    // is still expected to be consistent: the flag is carried over from the reading and not worked
    // out again by make.
    reading.amounts = Murello::ReceiptAmounts { dec("107.70"),
        { Murello::ReceiptTaxLine { dec("0.0769999"), dec("100"), dec("7.70") },
            Murello::ReceiptTaxLine { dec("0"), dec("5"), dec("0") } },
        true, false, 0.9, at(0), {} };
    reading.grossInOtherCurrency = Murello::ReceiptMoney { QStringLiteral("EUR"), dec("99.5") };
    std::optional<ReceiptRecognitionDraft> draft = ReceiptRecognitionDraft::make(reading);
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->gross, dec("107.70")) << "exact as printed";
    // The rate 0.0769999 is rounded to 0.077, and the amounts turn into whole cents: 100 gives
    // 10000 and 7.70 gives 770. Only the taxed line gets the category S; the line at rate 0 keeps
    // the default one.
    EXPECT_EQ(draft->vatLines,
        (QList<DraftVATLine> { DraftVATLine { .rate = 0.077, .netCents = 10000, .vatCents = 770, .category = QStringLiteral("S") },
            DraftVATLine { .rate = 0, .netCents = 500, .vatCents = 0 } }))
        << "to the cent as printed";
    EXPECT_TRUE(draft->amountsAreConsistent);
    EXPECT_FALSE(draft->vatLinesAreDerived);
    EXPECT_EQ(draft->otherCurrencyAmount, dec("99.5"));
    EXPECT_TRUE(draft->hasValue(Field::amounts));

    // Amounts without tax lines and no amounts at all are different states: the first counts as
    // derived, while after the reset below both flags are false and the field has no value.
    reading.amounts->taxLines.clear();
    EXPECT_TRUE(ReceiptRecognitionDraft::make(reading)->vatLinesAreDerived) << "no tax lines count as derived";
    reading.amounts.reset();
    reading.grossInOtherCurrency.reset();
    draft = ReceiptRecognitionDraft::make(reading);
    EXPECT_FALSE(draft->gross);
    EXPECT_TRUE(draft->vatLines.isEmpty());
    EXPECT_FALSE(draft->vatLinesAreDerived);
    EXPECT_FALSE(draft->amountsAreConsistent);
    EXPECT_FALSE(draft->hasValue(Field::amounts));
}

TEST(ReceiptRecognitionLanguages, ByInterfaceLanguage)
{
    // Dutch has German first, and French has it in second place. The order is part of the result,
    // so these checks look at positions and not just at membership. Without an argument the list
    // must equal the German one.
    EXPECT_EQ(ReceiptRecognition::recognitionLanguages(QStringLiteral("nl")).first(), QStringLiteral("de-DE"));
    EXPECT_EQ(ReceiptRecognition::recognitionLanguages(QStringLiteral("en")).first(), QStringLiteral("en-US"));
    EXPECT_EQ(ReceiptRecognition::recognitionLanguages(QStringLiteral("pl")).size(), 5);
    EXPECT_EQ(ReceiptRecognition::recognitionLanguages(QStringLiteral("fr")).at(1), QStringLiteral("de-DE"));
    EXPECT_EQ(ReceiptRecognition::recognitionLanguages(), ReceiptRecognition::recognitionLanguages(QStringLiteral("de")));
}

TEST(ReceiptRecognitionIdentity, TheCompanysOwnNameIsNeverTheSeller)
{
    // The extraction below holds a reference to this counter, so it has to outlive counting and
    // the copy made of it.
    std::atomic<int> runs = 0;
    Murello::TextExtraction counting;
    // A receipt from "Erste GmbH": the seller for anyone but that company itself.
    counting.extract = [&runs](const QByteArray&, const Murello::MurelloContext&) -> std::optional<Murello::ExtractedText> {
        ++runs;
        Murello::ExtractedText text;
        text.pageCount = 1;
        // Each word box has the same size, and words that share a line number are also given the
        // same y, so both ways of grouping them agree.
        const auto word = [](const char* t, double x, double y, int64_t line) {
            return Murello::TextWord { QString::fromUtf8(t), Murello::Rect { x, y, 0.12, 0.02 }, 0.95f, line };
        };
        text.pages.append(Murello::TextPage { 0,
            { word("Erste", 0.1, 0.05, 0), word("GmbH", 0.25, 0.05, 0), word("Hauptstr.", 0.1, 0.08, 1),
                word("5", 0.25, 0.08, 1), word("10115", 0.1, 0.11, 2), word("Berlin", 0.25, 0.11, 2),
                word("Gesamtbetrag", 0.1, 0.5, 3), word("10,00", 0.6, 0.5, 3), word("EUR", 0.75, 0.5, 3) },
            Murello::ReceiptTextSource::pdfText, 1.414 });
        return text;
    };
    // The pages pass through unchanged, so the outcome depends only on the text from extract and
    // on the identity.
    counting.complete = [](const QList<Murello::TextPage>& pages, const QByteArray&, const Murello::MurelloContext&) {
        return pages;
    };
    // Both companies are given the same bytes and differ only in their names, so a difference
    // between the drafts can come from nothing else.
    ReceiptRecognition::OwnIdentity first;
    first.names = { QStringLiteral("Erste GmbH") };
    ReceiptRecognition::OwnIdentity second;
    second.names = { QStringLiteral("Zweite GmbH") };
    const std::optional<ReceiptRecognitionDraft> forFirst = ReceiptRecognition::recognize(QByteArray("%PDF-1.4"), first, counting);
    // A draft is still expected after the company's own name has been ruled out as seller.
    ASSERT_TRUE(forFirst);
    EXPECT_NE(forFirst->sellerName, QStringLiteral("Erste GmbH")) << "the company's own name is never the seller";
    const std::optional<ReceiptRecognitionDraft> forSecond
        = ReceiptRecognition::recognize(QByteArray("%PDF-1.4"), second, counting);
    ASSERT_TRUE(forSecond);
    EXPECT_EQ(forSecond->sellerName, QStringLiteral("Erste GmbH"));
    // Nothing is kept for the process: each call reads, and one company's reading is never another's.
    EXPECT_EQ(runs, 2);
    // The repeated call must give an equal draft and also raise the count to 3: the equality comes
    // from reading again, not from a remembered result.
    EXPECT_EQ(ReceiptRecognition::recognize(QByteArray("%PDF-1.4"), first, counting), forFirst);
    EXPECT_EQ(runs, 3);

    // A PDF whose text gave nothing has no reading.
    Murello::TextExtraction nothing = counting;
    // Only extract is replaced in the copy; complete still passes pages through, and the counter
    // no longer moves.
    nothing.extract = [](const QByteArray&, const Murello::MurelloContext&) -> std::optional<Murello::ExtractedText> {
        return std::nullopt;
    };
    EXPECT_FALSE(ReceiptRecognition::recognize(QByteArray("%PDF-1.4"), first, nothing));
}

class ReceiptRecognitionStoreTest : public StoreTest
{
protected:
    // The profile only sits in the view until the test saves it. Country and tax region are set
    // separately.
    CompanyProfile* company(const QString& name, const QString& country, const QString& region)
    {
        auto* profile = view().insert<CompanyProfile>();
        profile->setCompanyName(name);
        profile->setCountry(country);
        profile->setTaxRegionRaw(region);
        return profile;
    }
};

TEST_F(ReceiptRecognitionStoreTest, OwnIdentityOfTheCompanyAndAllCompanies)
{
    // The values carry outer blanks, a tab, lower case and separators on purpose: the expected
    // identity below has them trimmed or removed, so "de 123 456 789" becomes DE123456789 and
    // "12/345/67890" becomes 1234567890.
    CompanyProfile* german = company(QStringLiteral("  Malerei Weiß  "), QStringLiteral("de"), QStringLiteral("DE"));
    german->setOwnerFirstName(QStringLiteral(" Anna\t"));
    german->setOwnerLastName(QString());
    german->setAccountHolder(QStringLiteral("AW"));
    german->setVatID(QStringLiteral("de 123 456 789"));
    german->setTaxNumber(QStringLiteral("12/345/67890"));
    german->setIban(QStringLiteral("DE89 3704 0044 0532 0130 00"));
    german->setSecondIBAN(QStringLiteral("DE02120300000000202051"));
    CompanyProfile* swiss = company(QStringLiteral("Weiss AG"), QStringLiteral("ch"), QStringLiteral("CH"));
    // The same account as the first one of the other company, written without blanks. It must
    // appear once in the identity, which works only if IBANs are normalized before duplicates are
    // dropped.
    swiss->setIban(QStringLiteral("DE89370400440532013000"));
    ASSERT_SAVED(view());

    // The list names the other company first, yet the names of the company passed as first
    // argument lead. The null last name adds no entry, and the account holder "AW" isn't among the
    // names either.
    const ReceiptRecognition::OwnIdentity identity = ReceiptRecognition::ownIdentity(german, { swiss, german });
    EXPECT_EQ(identity.names, (QStringList { QStringLiteral("Malerei Weiß"), QStringLiteral("Anna"), QStringLiteral("Weiss AG") }));
    EXPECT_EQ(identity.vatIDs, QStringList { QStringLiteral("DE123456789") });
    EXPECT_EQ(identity.taxNumbers, QStringList { QStringLiteral("1234567890") });
    EXPECT_EQ(identity.ibans, (QStringList { QStringLiteral("DE89370400440532013000"), QStringLiteral("DE02120300000000202051") }));
    EXPECT_EQ(identity.countryCode, QStringLiteral("DE"));
    EXPECT_EQ(identity.baseCurrencyCode, QStringLiteral("EUR"));
    QList<double> rates;
    // The company's own VAT options come first, in their order, and the flat rates follow. The
    // lists are compared as a whole, so order and duplicates count.
    for (const VATRate& option : german->vatRateOptions())
        rates << option.rate;
    rates << 0.055 << 0.078 << 0.084 << 0.09 << 0.095;
    EXPECT_EQ(identity.rates, rates);

    const ReceiptRecognition::OwnIdentity other = ReceiptRecognition::ownIdentity(swiss, { german, swiss });
    EXPECT_EQ(other.countryCode, QStringLiteral("CH"));
    EXPECT_EQ(other.baseCurrencyCode, QStringLiteral("CHF"));
    EXPECT_EQ(other.names.first(), QStringLiteral("Weiss AG"));
    EXPECT_FALSE(other.rates.contains(0.078)) << "the flat rates are German";

    // Without a company the identity stays at its defaults, even though the list of all companies
    // isn't empty.
    const ReceiptRecognition::OwnIdentity empty = ReceiptRecognition::ownIdentity(nullptr, { german });
    EXPECT_EQ(empty, ReceiptRecognition::OwnIdentity());
}

TEST_F(ReceiptRecognitionStoreTest, SupplierLookupBeyondTheSellersOwnKeys)
{
    // The returned pointer is what the lookups are compared with, so a match means this very
    // object and not one with equal data.
    const auto supplier = [this](const QString& name, std::optional<QString> vatID, std::optional<QString> email) {
        auto* created = view().insert<Supplier>();
        created->setName(name);
        created->setVatID(vatID);
        created->setEmail(email);
        return created;
    };
    Supplier* byVAT = supplier(QStringLiteral("Holz Huber"), QStringLiteral("DE111111111"), std::nullopt);
    Supplier* byMail = supplier(QStringLiteral("Farben Frey"), std::nullopt, QStringLiteral("info@farben-frey.de"));
    supplier(QStringLiteral("Zwei A"), std::nullopt, QStringLiteral("a@geteilt.de"));
    supplier(QStringLiteral("Zwei B"), std::nullopt, QStringLiteral("b@geteilt.de"));
    supplier(QStringLiteral("Post"), std::nullopt, QStringLiteral("x@gmail.com"));
    ASSERT_SAVED(view());
    ReceiptRecognition::OwnIdentity identity;
    identity.vatIDs = { QStringLiteral("DE999999999") };

    ReceiptRecognitionDraft second;
    // The seller's own VAT ID belongs to no supplier, so the lookup goes on through the other IDs
    // of the document. The first is the company's own, the second is unknown, and the third
    // matches Holz Huber once its blanks are gone.
    second.sellerVATID = QStringLiteral("DE222222222");
    second.vatIDs = { QStringLiteral("DE999999999"), QStringLiteral("DE222222222"), QStringLiteral("DE 111 111 111") };
    EXPECT_EQ(second.findSupplier(CompanyScope::main(), view(), identity), byVAT);

    ReceiptRecognitionDraft ownOnly;
    ownOnly.vatIDs = { QStringLiteral("DE999999999") };
    EXPECT_EQ(ownOnly.findSupplier(CompanyScope::main(), view(), identity), nullptr);

    ReceiptRecognitionDraft mail;
    // The first address equals that of the supplier "Post" exactly and still doesn't match,
    // because its domain is a public mail service. The second matches Farben Frey by domain alone,
    // ignoring case: the part before the @ differs.
    mail.emails = { QStringLiteral("x@gmail.com"), QStringLiteral("buchhaltung@FARBEN-FREY.de") };
    EXPECT_EQ(mail.findSupplier(CompanyScope::main(), view(), identity), byMail);
    mail.emails = { QStringLiteral("c@geteilt.de") };
    EXPECT_EQ(mail.findSupplier(CompanyScope::main(), view(), identity), nullptr) << "two suppliers share the domain";
    mail.emails = { QStringLiteral("y@gmail.com") };
    EXPECT_EQ(mail.findSupplier(CompanyScope::main(), view(), identity), nullptr) << "public mail services say nothing";
}

TEST(ReceiptRecognitionDraft, ExactAmountsBecomeCentsHalvesAwayFromZero)
{
    const struct {
        // Halves move away from zero on both sides: 12.345 is 1234.5 cents and becomes 1235, while
        // -0.005 is -0.5 cents and becomes -1. Just below the half, 12.344999 stays at 1234. The
        // last amount gives 9999999999 cents, more than 32 bits can hold.
        const char* amount;
        qint64 cents;
    } cases[] = { { "7.70", 770 }, { "12.345", 1235 }, { "12.344999", 1234 }, { "-0.005", -1 }, { "-3.5", -350 },
        { "0", 0 }, { "99999999.99", 9999999999 } };
    for (const auto& c : cases)
        EXPECT_EQ(ReceiptRecognitionDraft::cents(*Murello::Decimal::parse(QString::fromLatin1(c.amount))), c.cents) << c.amount;
}
