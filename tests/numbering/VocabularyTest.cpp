// Document types, statuses and salutations; document languages and their text tables; the amount
// after per-rate discount shares.
#include "TestSupport.h"

#include "numbering/vocabulary/ClientSalutation.h"
#include "numbering/vocabulary/DocumentLanguage.h"
#include "numbering/vocabulary/DocumentStatus.h"
#include "numbering/vocabulary/DocumentTextTable.h"
#include "numbering/vocabulary/DocumentType.h"
#include "numbering/vocabulary/RateReduction.h"
#include "store/LocalizedStrings.h"
#include "store/RawValueTable.h"

#include <QJsonValue>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks the fixed vocabularies of the numbering code, the texts looked up for them and the sums
// left after discounts. Raw values must match exactly; the stored and JSON forms differ in how
// they treat anything else. Text lookups depend on a document language or, without one, on the
// interface language, which is global state. Tests that need a certain interface language hold an
// InterfaceLanguage object, which sets it and on leaving scope clears it instead of restoring the
// earlier one.
class InterfaceLanguage
{
public:
    explicit InterfaceLanguage(const char* language)
    {
        LocalizedStrings::setInterfaceLanguage(QString::fromLatin1(language));
    }
    ~InterfaceLanguage() { LocalizedStrings::setInterfaceLanguage(QString()); }
};

} // namespace

TEST(DocumentTypeTest, RawValuesAreExactAndCaseSensitive)
{
    QStringList raw;
    for (DocumentType type : DocumentType::allCases())
        raw.append(type.rawValue());
    // Lists compare element by element, so this fixes the order of allCases() as well as the
    // spelling.
    EXPECT_EQ(raw, (QStringList { "standard", "cancellation", "creditNote", "deposit", "finalInvoice", "correction" }));
    // Neither case nor surrounding space is forgiven: " standard" is as unknown as "STANDARD".
    for (const QString& text : { QStringLiteral("Standard"), QStringLiteral("STANDARD"), QStringLiteral(" standard"),
             QStringLiteral(""), QStringLiteral("creditnote") })
        EXPECT_FALSE(DocumentType::fromRawValue(text).has_value()) << qPrintable(text);
    EXPECT_EQ(DocumentType::fromRawValue(u"creditNote"), DocumentType(DocumentType::creditNote));
    // Reading a stored value falls back where fromRawValue gives nothing. "Deposit" has the wrong
    // case and so becomes standard, not deposit.
    EXPECT_EQ(DocumentType::fromStored(QStringLiteral("Deposit")), DocumentType(DocumentType::standard));
    EXPECT_EQ(DocumentType::fromStored(std::nullopt), DocumentType(DocumentType::standard));
}

TEST(DocumentTypeTest, NamesAndPredicates)
{
    InterfaceLanguage german("de");
    EXPECT_EQ(DocumentType(DocumentType::standard).displayName(), QStringLiteral("Rechnung"));
    // An ordinary invoice has a display name but an empty short name.
    EXPECT_EQ(DocumentType(DocumentType::standard).shortName(), QString());
    EXPECT_EQ(DocumentType(DocumentType::cancellation).shortName(), QStringLiteral("Storno"));
    EXPECT_EQ(DocumentType(DocumentType::correction).displayName(), QStringLiteral("Rechnungsberichtigung"));
    EXPECT_EQ(DocumentType(DocumentType::correction).shortName(), QStringLiteral("Berichtigung"));
    EXPECT_EQ(DocumentStatus(DocumentStatus::overdue).displayName(), QStringLiteral("Überfällig"));
    {
        // When this inner object goes, it clears the language and does not bring German back, so
        // name checks that need German have to come before this block.
        InterfaceLanguage english("en");
        EXPECT_EQ(DocumentType(DocumentType::deposit).displayName(), QStringLiteral("Deposit invoice"));
        EXPECT_EQ(DocumentStatus(DocumentStatus::cancelled).displayName(), QStringLiteral("Cancelled"));
    }

    // An absent type is an ordinary invoice for both predicates; present types are one or the other.
    EXPECT_TRUE(DocumentType::isOrdinaryInvoice(std::nullopt));
    EXPECT_FALSE(DocumentType::referencesOriginalInvoice(std::nullopt));
    const QList<DocumentType> referencing
        = { DocumentType::cancellation, DocumentType::creditNote, DocumentType::correction };
    // Running over allCases() makes a newly added type face both checks: it must be in the list
    // above or count as ordinary. Deposit and final invoices are ordinary here.
    for (DocumentType type : DocumentType::allCases()) {
        EXPECT_EQ(DocumentType::referencesOriginalInvoice(type), referencing.contains(type))
            << qPrintable(type.rawValue());
        // The two predicates must differ for each type, so exactly one of them is true.
        EXPECT_NE(DocumentType::isOrdinaryInvoice(type), DocumentType::referencesOriginalInvoice(type));
    }
}

TEST(DocumentStatusTest, DecodesTheRawStringAndRejectsAnyOther)
{
    // Decoding from JSON reports an error for an unknown value, unlike fromStored, which replaces
    // it by a default.
    const Result<DocumentStatus> overdue = DocumentStatus::fromJson(QJsonValue(QStringLiteral("overdue")));
    ASSERT_TRUE(overdue.ok());
    EXPECT_EQ(overdue.value(), DocumentStatus(DocumentStatus::overdue));
    EXPECT_EQ(DocumentStatus(DocumentStatus::paid).toJson(), QJsonValue(QStringLiteral("paid")));

    // A wrongly cased string, a number and a JSON null all end in the same domain and code, so a
    // caller cannot tell them apart by these two.
    for (const QJsonValue& value : { QJsonValue(QStringLiteral("Overdue")), QJsonValue(3), QJsonValue() }) {
        const Result<DocumentStatus> decoded = DocumentStatus::fromJson(value);
        // Has to be an ASSERT, because the lines after it read the error, which only a failed
        // result has.
        ASSERT_FALSE(decoded.ok());
        EXPECT_EQ(decoded.error().domain(), QString::fromLatin1(RawValues::errorDomain));
        EXPECT_EQ(decoded.error().code(), RawValues::dataCorrupted);
    }
    EXPECT_EQ(DocumentType::fromJson(QJsonValue(QStringLiteral("finalInvoice"))).value(),
        DocumentType(DocumentType::finalInvoice));
    EXPECT_FALSE(DocumentType::fromJson(QJsonValue(QStringLiteral("FinalInvoice"))).ok());
    EXPECT_FALSE(DocumentStatus::fromRawValue(u"").has_value());
    // The fallback for an unknown stored status is draft.
    EXPECT_EQ(DocumentStatus::fromStored(u"unknown"), DocumentStatus(DocumentStatus::draft));
}

TEST(ClientSalutationTest, OnlyTheExactRawTexts)
{
    EXPECT_EQ(ClientSalutation::fromRawValue(u"herr"), ClientSalutation(ClientSalutation::herr));
    EXPECT_EQ(ClientSalutation::fromRawValue(u"neutral"), ClientSalutation(ClientSalutation::neutral));
    EXPECT_FALSE(ClientSalutation::fromRawValue(u"Herr").has_value());
    // A salutation has no default: an absent stored value stays absent, where a document type
    // would become standard.
    EXPECT_FALSE(ClientSalutation::fromStored(std::nullopt).has_value());
    EXPECT_EQ(ClientSalutation::allCases().size(), 3);
}

TEST(DocumentLanguageTest, CodesAndLocales)
{
    // Only the bare lower-case code is accepted; a locale such as de_DE or de-CH is not cut down
    // to its language.
    for (const QString& code :
        { QStringLiteral("DE"), QStringLiteral("de_DE"), QStringLiteral("de-CH"), QStringLiteral("") })
        EXPECT_FALSE(DocumentLanguage::fromRawValue(code).has_value()) << qPrintable(code);
    EXPECT_EQ(DocumentLanguage::fromRawValue(u"nl"), DocumentLanguage(DocumentLanguage::dutch));
    // The argument true asks for the Swiss variant. German and French have one and change to de_CH
    // and fr_CH, while English stays en_GB.
    EXPECT_EQ(DocumentLanguage(DocumentLanguage::german).localeIdentifier(true), QStringLiteral("de_CH"));
    EXPECT_EQ(DocumentLanguage(DocumentLanguage::french).localeIdentifier(true), QStringLiteral("fr_CH"));
    EXPECT_EQ(DocumentLanguage(DocumentLanguage::english).localeIdentifier(true), QStringLiteral("en_GB"));
    EXPECT_EQ(DocumentLanguage(DocumentLanguage::polish).localeIdentifier(false), QStringLiteral("pl_PL"));
}

TEST(DocumentLanguageTest, LooksUpTheDocumentLanguageWhateverTheInterfaceSpeaks)
{
    InterfaceLanguage french("fr");
    const QString key = QStringLiteral("Rechnung %@");
    // The key is the German text itself, so the German lookup gives it back unchanged.
    EXPECT_EQ(DocumentLanguage::localizedString(key, DocumentLanguage::german), key);
    EXPECT_EQ(DocumentLanguage::localizedString(key, DocumentLanguage::english), QStringLiteral("Invoice %@"));
    EXPECT_EQ(DocumentLanguage::localizedString(key, DocumentLanguage::polish), QStringLiteral("Faktura %@"));
    EXPECT_EQ(DocumentLanguage::localizedString(key, DocumentLanguage::dutch), QStringLiteral("Factuur %@"));
    // Without a document language the interface's language answers.
    EXPECT_EQ(DocumentLanguage::localizedString(key, std::nullopt), QStringLiteral("Facture %@"));
    EXPECT_EQ(DocumentLanguage::localizedString(QStringLiteral("customNumber.alreadyUsed"), std::nullopt),
        QStringLiteral("Ce numéro est déjà attribué."));
    // The tax texts live in the same tables.
    EXPECT_EQ(DocumentLanguage::localizedString(QStringLiteral("Rabatt"), DocumentLanguage::dutch),
        QStringLiteral("Korting"));
    // A key missing in the French tables comes back as itself, not in German.
    EXPECT_EQ(DocumentLanguage::localizedString(QStringLiteral("greeting.unknown"), DocumentLanguage::french),
        QStringLiteral("greeting.unknown"));
    // The text is looked up first and its placeholder filled afterwards, so the argument AN-7 is
    // not translated.
    EXPECT_EQ(DocumentLanguage::localizedFormat(
                  QStringLiteral("Angebot %@"), DocumentLanguage::english, { QStringLiteral("AN-7") }),
        QStringLiteral("Quote AN-7"));
}

TEST(DocumentLanguageTest, DutchFallsBackToEnglishAndRemembersTheKeyOnce)
{
    // Each row holds the key and then German, English, French, Polish and Dutch. An empty German
    // text means the key serves as the text; an empty Dutch one leads to English. A table built
    // here keeps its record of missing keys apart from the shared one.
    const DocumentTextTable table({
        { u"Zahlbar bis %@", u"", u"Payable by %@", u"Payable jusqu'au %@", u"Płatne do %@", u"" },
        { u"Danke", u"", u"Thank you", u"Merci", u"Dziękujemy", u"Bedankt" },
    });
    EXPECT_EQ(table.text(QStringLiteral("Zahlbar bis %@"), DocumentLanguage::dutch), QStringLiteral("Payable by %@"));
    // The lookup has a side effect even on a const table: the key that lacked Dutch is recorded.
    EXPECT_EQ(table.missingDutchKeys(), QSet<QString> { QStringLiteral("Zahlbar bis %@") });
    EXPECT_EQ(table.text(QStringLiteral("Zahlbar bis %@"), DocumentLanguage::dutch), QStringLiteral("Payable by %@"));
    // The second lookup of the same key falls back again but adds no second entry.
    EXPECT_EQ(table.missingDutchKeys().size(), 1);
    EXPECT_EQ(table.text(QStringLiteral("Danke"), DocumentLanguage::dutch), QStringLiteral("Bedankt"));
    // Missing everywhere: English answers with the key itself.
    EXPECT_EQ(table.text(QStringLiteral("Fehlt"), DocumentLanguage::dutch), QStringLiteral("Fehlt"));
    // A key unknown to the whole table is recorded too, beside the one with only its Dutch text
    // missing.
    EXPECT_EQ(table.missingDutchKeys().size(), 2);
    EXPECT_EQ(table.text(QStringLiteral("Danke"), DocumentLanguage::german), QStringLiteral("Danke"));
    EXPECT_EQ(table.text(QStringLiteral("Fehlt"), DocumentLanguage::french), QStringLiteral("Fehlt"));
}

TEST(DocumentLanguageTest, EveryBuiltInTextExistsInEveryLanguage)
{
    // The shipped tables give Dutch (and every other language) a text of its own for each key, so
    // that the English fallback stays a safety net.
    const DocumentTextTable& table = DocumentTextTable::shared();
    for (const DocumentTextTable::Entry& entry : DocumentTextTable::builtInEntries()) {
        const QString key = QString::fromUtf16(entry.key);
        for (DocumentLanguage language : DocumentLanguage::allCases()) {
            // German is left out because there the key may be the text, and the comparison below
            // would fail for a correct entry.
            if (language == DocumentLanguage::german)
                continue;
            // A lookup that finds nothing answers with the key, so a result that differs from the
            // key shows that a text was found.
            EXPECT_NE(table.text(key, language), key) << qPrintable(key) << " " << qPrintable(language.rawValue());
        }
    }
    // The inequality above cannot catch Dutch falling back to English, since the English text
    // differs from the key as well. The record of missing keys does show it.
    EXPECT_TRUE(table.missingDutchKeys().isEmpty());
}

TEST(DocumentLanguageTest, TheDottedKeysTheDocumentsPrintHaveTextsInEveryLanguage)
{
    // A key missing from the table would be printed as it stands on a customer's document.
    const QString keys[] = {
        QStringLiteral("pdf.serviceDays"), QStringLiteral("pdf.serviceDays.and"), QStringLiteral("pdf.qr.remittance"),
        QStringLiteral("pdf.deductionsTitle"), QStringLiteral("pdf.deductionFrom"),
        QStringLiteral("pdf.deductionDetail"), QStringLiteral("pdf.deductionVatPart"),
        QStringLiteral("pdf.deductionGross"), QStringLiteral("pdf.remainingAmount"),
        QStringLiteral("pdf.laborCostIncluded"), QStringLiteral("pdf.skontoLine"),
    };
    const DocumentTextTable& table = DocumentTextTable::shared();
    for (const QString& key : keys) {
        // Stops at the first unknown key instead of reporting the same gap once for each language.
        ASSERT_TRUE(table.contains(key)) << qPrintable(key);
        // German is included this time: a dotted key is no readable text, so German needs an entry
        // of its own too.
        for (DocumentLanguage language : DocumentLanguage::allCases())
            EXPECT_NE(table.text(key, language), key) << qPrintable(key) << " " << qPrintable(language.rawValue());
    }
    // Arguments fill the placeholders in the order given, first the number and then the date.
    EXPECT_EQ(DocumentLanguage::localizedFormat(QStringLiteral("pdf.deductionFrom"), DocumentLanguage::german,
                  { QStringLiteral("AR-7"), QStringLiteral("01.03.2024") }),
        QStringLiteral("Abschlagsrechnung AR-7 vom 01.03.2024"));
    // The percent sign printed after 19 belongs to the text and must come through formatting
    // without being taken for a placeholder.
    EXPECT_EQ(DocumentLanguage::localizedFormat(QStringLiteral("pdf.deductionVatPart"), DocumentLanguage::german,
                  { QStringLiteral("19"), QStringLiteral("190,00") }),
        QStringLiteral("MwSt. 19 %: 190,00"));
}

// Counted document texts take the singular where the language's rules say "one" (French counts
// 0 as one too, Polish has one form for 2–4 and 5 and up), the plural otherwise.
TEST(DocumentLanguageTest, CountedTextsFollowEachLanguagesPluralRules)
{
    // One count in one language with the full sentence expected; X stands in the place of the due
    // date.
    struct Case
    {
        DocumentLanguage language;
        qlonglong days;
        const char* expected;
    };
    // The counts sit at the edges of the plural rules: German 0 takes the plural, French 0 the
    // singular, and Polish 22 the same form as 3.
    const Case cases[] = {
        { DocumentLanguage::german, 1, "Zahlbar innerhalb von 1 Tag bis zum X ohne Abzug." },
        { DocumentLanguage::german, 0, "Zahlbar innerhalb von 0 Tagen bis zum X ohne Abzug." },
        { DocumentLanguage::german, 14, "Zahlbar innerhalb von 14 Tagen bis zum X ohne Abzug." },
        { DocumentLanguage::english, 1, "Payable within 1 day, by X, without deduction." },
        { DocumentLanguage::english, 30, "Payable within 30 days, by X, without deduction." },
        { DocumentLanguage::french, 0, "Payable sous 0 jour, au plus tard le X, sans escompte." },
        { DocumentLanguage::french, 1, "Payable sous 1 jour, au plus tard le X, sans escompte." },
        { DocumentLanguage::french, 2, "Payable sous 2 jours, au plus tard le X, sans escompte." },
        { DocumentLanguage::polish, 1, "Płatne w ciągu 1 dnia, do X, bez potrąceń." },
        { DocumentLanguage::polish, 3, "Płatne w ciągu 3 dni, do X, bez potrąceń." },
        { DocumentLanguage::polish, 22, "Płatne w ciągu 22 dni, do X, bez potrąceń." },
        { DocumentLanguage::dutch, 1, "Te betalen binnen 1 dag, uiterlijk op X, zonder aftrek." },
        { DocumentLanguage::dutch, 8, "Te betalen binnen 8 dagen, uiterlijk op X, zonder aftrek." },
    };
    // The count is passed twice: as a double it selects the singular or plural, and in the
    // argument list it is the number printed.
    for (const Case& test : cases)
        EXPECT_EQ(DocumentLanguage::countedFormat(QStringLiteral("pdf.paymentTerms"), double(test.days), test.language,
                      { test.days, QStringLiteral("X") }),
            QString::fromUtf8(test.expected))
            << qPrintable(test.language.rawValue()) << " " << test.days;
    // The count that selects the form is separate from the arguments, where the printed number of
    // days comes last here.
    EXPECT_EQ(DocumentLanguage::countedFormat(QStringLiteral("pdf.interestPeriodLine"), 1, DocumentLanguage::german,
                  { QStringLiteral("5,12"), QStringLiteral("100,00 €"), QStringLiteral("01.03.2024"),
                      QStringLiteral("01.03.2024"), qlonglong(1) }),
        QStringLiteral("5,12 % auf 100,00 € vom 01.03.2024 bis 01.03.2024 (1 Tag)"));
    // A key without a singular answers its own text for every count.
    EXPECT_EQ(DocumentLanguage::countedString(QStringLiteral("pdf.pageNumber"), 1, DocumentLanguage::german),
        DocumentLanguage::localizedString(QStringLiteral("pdf.pageNumber"), DocumentLanguage::german));
}

// Each singular stands beside its plural and fills the same places in every language.
TEST(DocumentLanguageTest, EverySingularHasItsPluralWithTheSamePlaceholders)
{
    const DocumentTextTable& table = DocumentTextTable::shared();
    // Matches %@, %lld and %d, and for numbered placeholders the percent sign with its position
    // digit.
    const QRegularExpression placeholder(QStringLiteral("%(@|lld|d|[1-9])"));
    // Collects the placeholders in order of appearance, so the comparison below also fails when
    // the same ones stand in a different order.
    const auto placeholders = [&](const QString& text) {
        QStringList found;
        for (auto match = placeholder.globalMatch(text); match.hasNext();)
            found.append(match.next().captured());
        return found;
    };
    int singulars = 0;
    // Goes through four entry lists, while the texts themselves are looked up in the shared table.
    for (const QList<DocumentTextTable::Entry>& part :
        { DocumentTextTable::builtInEntries(), DocumentTextTable::pageEntries(), DocumentTextTable::bodyEntries(),
            DocumentTextTable::followUpEntries() }) {
        for (const DocumentTextTable::Entry& entry : part) {
            const QString key = QString::fromUtf16(entry.key);
            if (!key.endsWith(QStringLiteral("#one")))
                continue;
            ++singulars;
            // Drops the four characters of "#one", which leaves the key of the plural.
            const QString plural = key.chopped(4);
            ASSERT_TRUE(table.contains(plural)) << qPrintable(key);
            for (DocumentLanguage language : DocumentLanguage::allCases()) {
                const QString one = table.text(key, language);
                const QString other = table.text(plural, language);
                // Equal texts would mean that the singular was only copied from its plural, or
                // that neither was found in a way that tells them apart.
                EXPECT_NE(one, other) << qPrintable(key) << " " << qPrintable(language.rawValue());
                EXPECT_EQ(placeholders(one), placeholders(other)) << qPrintable(key) << " " << qPrintable(language.rawValue());
            }
        }
    }
    // Keeps the test from passing without checking anything, for instance if the suffix changed
    // and no key matched.
    EXPECT_GE(singulars, 4);
}

// Amounts are given as rate and net sum, reductions as rate, total and the part taken off. They
// are matched by rate and not by position: in the last case 100 at 19 % loses 50/200 and becomes
// 75, and 10 at 7 % loses 2/20 and becomes 9, so the gross sum is 75 * 1.19 + 9 * 1.07 = 98.88.
TEST(RateReductionTest, ReducesByTheShareOfTheFirstEntryOfExactlyTheRate)
{
    // 40 of 400 is a tenth, so 100 becomes 90, and the tax brings it to 107.10.
    EXPECT_DOUBLE_EQ(totalAfterRateReductions({ { 0.19, 100 } }, { { 0.19, 400, 40 } }, false), 100 * 0.9 * 1.19);
    // With true as the last argument no tax is added, and the result stays at 90.
    EXPECT_DOUBLE_EQ(totalAfterRateReductions({ { 0.19, 100 } }, { { 0.19, 400, 40 } }, true), 90);
    EXPECT_DOUBLE_EQ(totalAfterRateReductions({}, { { 0.19, 400, 40 } }, false), 0);
    // A rate total of 0 leaves the amount whole, and only the first entry of a rate counts.
    EXPECT_DOUBLE_EQ(totalAfterRateReductions({ { 0.19, 100 } }, { { 0.19, 0, 40 }, { 0.19, 400, 40 } }, true), 100);
    // The first entry halves 50 to 25; the second, which takes nothing off, is not looked at.
    EXPECT_DOUBLE_EQ(totalAfterRateReductions({ { 0.07, 50 } }, { { 0.07, 100, 50 }, { 0.07, 100, 0 } }, true), 25);
    // No tolerance on the rate.
    EXPECT_DOUBLE_EQ(totalAfterRateReductions({ { 0.07, 100 } }, { { 0.0700001, 100, 50 } }, true), 100);
    // NaN is unequal to every number, itself included, so an entry with this rate matches no
    // amount and the 100 stays whole.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DOUBLE_EQ(totalAfterRateReductions({ { 0.07, 100 } }, { { nan, 100, 50 } }, true), 100);
    // Amounts of several rates, each with its own share, gross.
    EXPECT_DOUBLE_EQ(
        totalAfterRateReductions({ { 0.19, 100 }, { 0.07, 10 } }, { { 0.07, 20, 2 }, { 0.19, 200, 50 } }, false),
        100 * 0.75 * 1.19 + 10 * 0.9 * 1.07);
}
