// The unit vocabulary: built-in words in five languages, printed words and e-invoice codes.
#include "catalog/CustomUnit.h"
#include "catalog/EInvoiceUnitCode.h"
#include "catalog/UnitVocabulary.h"

#include "store/LocalizedStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Checks how a typed unit becomes a canonical unit, an e-invoice code and a printed word. The
// table below pairs words with the results expected of them, and one test runs through it in
// several spellings; the others cover accents, symbols, singular forms, document languages, the
// menu, own units and the offered codes. Two kinds of answer must be told apart: `canonicalUnit()`
// and `unECECode()` return nothing for an unknown word, while `eInvoiceUnitCode()` falls back to
// C62. The interface language is shared state that some tests change on the way, so the fixture
// sets it before and after each one.
struct WordCase
{
    // The word in small letters; the test derives capitals and outer blanks from it.
    const char16_t* word;
    // The canonical unit is the German name, whatever language the word comes from: "hours" and
    // "uren" both lead to "Stunden".
    const char16_t* canonical;
    // UN/ECE Recommendation 20, revision 17: C62 "one", HUR "hour", MIN "minute", DAY "day",
    // LS "lump sum", LTR "litre".
    const char16_t* code;
};

// Every word of every language, written out here rather than taken from the code's own table.
const WordCase wordCases[] = {
    { u"stück", u"Stück", u"C62" }, { u"stk", u"Stück", u"C62" }, { u"stk.", u"Stück", u"C62" },
    { u"units", u"Stück", u"C62" }, { u"unit", u"Stück", u"C62" }, { u"pieces", u"Stück", u"C62" },
    { u"pcs", u"Stück", u"C62" }, { u"pièce", u"Stück", u"C62" }, { u"pièces", u"Stück", u"C62" },
    { u"szt.", u"Stück", u"C62" }, { u"szt", u"Stück", u"C62" }, { u"sztuki", u"Stück", u"C62" },
    { u"stuks", u"Stück", u"C62" }, { u"stuk", u"Stück", u"C62" },
    { u"stunden", u"Stunden", u"HUR" }, { u"stunde", u"Stunden", u"HUR" }, { u"std", u"Stunden", u"HUR" },
    { u"std.", u"Stunden", u"HUR" }, { u"hours", u"Stunden", u"HUR" }, { u"hour", u"Stunden", u"HUR" },
    { u"heures", u"Stunden", u"HUR" }, { u"heure", u"Stunden", u"HUR" }, { u"godziny", u"Stunden", u"HUR" },
    { u"godzina", u"Stunden", u"HUR" }, { u"uren", u"Stunden", u"HUR" }, { u"uur", u"Stunden", u"HUR" },
    { u"minuten", u"Minuten", u"MIN" }, { u"minute", u"Minuten", u"MIN" }, { u"min", u"Minuten", u"MIN" },
    { u"min.", u"Minuten", u"MIN" }, { u"minutes", u"Minuten", u"MIN" }, { u"mins", u"Minuten", u"MIN" },
    { u"minuty", u"Minuten", u"MIN" }, { u"minut", u"Minuten", u"MIN" }, { u"minuta", u"Minuten", u"MIN" },
    { u"minuut", u"Minuten", u"MIN" },
    { u"tage", u"Tage", u"DAY" }, { u"tag", u"Tage", u"DAY" }, { u"days", u"Tage", u"DAY" },
    { u"day", u"Tage", u"DAY" }, { u"jours", u"Tage", u"DAY" }, { u"jour", u"Tage", u"DAY" },
    { u"dni", u"Tage", u"DAY" }, { u"dzień", u"Tage", u"DAY" }, { u"dagen", u"Tage", u"DAY" },
    { u"dag", u"Tage", u"DAY" },
    { u"nächte", u"Nächte", u"DAY" }, { u"nacht", u"Nächte", u"DAY" }, { u"nights", u"Nächte", u"DAY" },
    { u"night", u"Nächte", u"DAY" }, { u"nuits", u"Nächte", u"DAY" }, { u"nuit", u"Nächte", u"DAY" },
    { u"noce", u"Nächte", u"DAY" }, { u"nocy", u"Nächte", u"DAY" }, { u"noc", u"Nächte", u"DAY" },
    { u"nachten", u"Nächte", u"DAY" },
    { u"pauschal", u"Pauschal", u"LS" }, { u"flat rate", u"Pauschal", u"LS" }, { u"forfait", u"Pauschal", u"LS" },
    { u"ryczałt", u"Pauschal", u"LS" }, { u"vast bedrag", u"Pauschal", u"LS" },
    { u"liter", u"Liter", u"LTR" }, { u"litre", u"Liter", u"LTR" }, { u"litres", u"Liter", u"LTR" },
    { u"liters", u"Liter", u"LTR" }, { u"litr", u"Liter", u"LTR" }, { u"litry", u"Liter", u"LTR" },
};

// Reads up to the terminating zero, so it needs a complete literal and not a part of one.
QString q(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

class UnitVocabularyTest : public ::testing::Test
{
protected:
    // German is the starting point because display names, the menu and words printed without a
    // document language follow the interface.
    void SetUp() override { LocalizedStrings::setInterfaceLanguage(QStringLiteral("de")); }
    // Runs after a failed test as well, so a switch to French or English halfway through does not
    // reach later tests.
    void TearDown() override { LocalizedStrings::setInterfaceLanguage(QString()); }
};

TEST_F(UnitVocabularyTest, EveryWordOfEveryLanguageGivesItsUnitAndCode)
{
    for (const WordCase& entry : wordCases) {
        // Three spellings for each word: as listed, in capitals, and with outer blanks. "stk." is
        // also tried as "STK." and as "  stk.\n".
        for (const QString& written : { q(entry.word), q(entry.word).toUpper(), QStringLiteral("  ") + q(entry.word) + QStringLiteral("\n") }) {
            SCOPED_TRACE(written.toStdString());
            EXPECT_EQ(UnitVocabulary::canonicalUnit(written), q(entry.canonical));
            EXPECT_EQ(UnitVocabulary::unECECode(written), q(entry.code));
            // No own units are passed, so the code can come only from the built-in words.
            EXPECT_EQ(UnitVocabulary::eInvoiceUnitCode(written, std::nullopt), q(entry.code));
        }
    }
}

TEST_F(UnitVocabularyTest, ComposedAndDecomposedAccentsAreOneWordButAMissingUmlautIsAnother)
{
    // A "u" followed by a combining diaeresis must count as "ü". Comparing the raw code units
    // would miss the word.
    EXPECT_EQ(UnitVocabulary::canonicalUnit(QStringLiteral("Stu\u0308ck")), QStringLiteral("Stück"));
    EXPECT_EQ(UnitVocabulary::canonicalUnit(QStringLiteral("PIE\u0300CES")), QStringLiteral("Stück"));
    EXPECT_EQ(UnitVocabulary::canonicalUnit(QStringLiteral("NÄCHTE")), QStringLiteral("Nächte"));
    EXPECT_EQ(UnitVocabulary::canonicalUnit(QStringLiteral("stuck")), std::nullopt);
    EXPECT_EQ(UnitVocabulary::unECECode(QStringLiteral("stuck")), std::nullopt);
    // An invoice still gets a code for an unknown word. To learn whether a unit is known, use the
    // two calls above; C62 alone does not tell, as "Stück" has it too.
    EXPECT_EQ(UnitVocabulary::eInvoiceUnitCode(QStringLiteral("stuck"), std::nullopt), QStringLiteral("C62"));
    // Inner blanks belong to the word.
    EXPECT_EQ(UnitVocabulary::canonicalUnit(QStringLiteral("flat  rate")), std::nullopt);
}

TEST_F(UnitVocabularyTest, SymbolUnitsHaveTheirCodes)
{
    // Recommendation 20: KMT kilometre, KGM kilogram, MTR metre, MTK square metre, MTQ cubic metre,
    // LTR litre.
    const std::pair<const char16_t*, const char16_t*> cases[] = { { u"km", u"KMT" }, { u"KM", u"KMT" },
        { u"kg", u"KGM" }, { u" Kg ", u"KGM" }, { u"m", u"MTR" }, { u"m²", u"MTK" }, { u"m³", u"MTQ" },
        { u"l", u"LTR" }, { u"L", u"LTR" }, { u"Liter", u"LTR" } };
    // Symbols ignore case and outer blanks like words do: " Kg " gives KGM. The symbol "l" and the
    // word "Liter" share LTR.
    for (const auto& [text, code] : cases)
        EXPECT_EQ(UnitVocabulary::unECECode(q(text)), q(code)) << q(text).toStdString();
    EXPECT_EQ(UnitVocabulary::unECECode(QStringLiteral("AW")), std::nullopt);
    EXPECT_EQ(UnitVocabulary::unECECode(QString()), std::nullopt);
    // An empty unit has no code of its own but gets the fallback on an invoice.
    EXPECT_EQ(UnitVocabulary::eInvoiceUnitCode(QString(), std::nullopt), QStringLiteral("C62"));
}

TEST_F(UnitVocabularyTest, OnlyAQuantityOfExactlyOneIsSingular)
{
    const QString typed = QStringLiteral(" Std. ");
    // With a quantity of 1 the typed text is replaced by the singular "Stunde"; otherwise it must
    // come back exactly as typed, with both blanks.
    EXPECT_EQ(UnitVocabulary::inflectedName(typed, 1, std::nullopt), QStringLiteral("Stunde"));
    // The comparison with 1 allows no tolerance: `nextafter` gives the smallest double above 1,
    // and even that is not singular. NaN equals nothing, so it is not singular either.
    for (double quantity : { 0.0, 0.5, 2.0, std::nextafter(1.0, 2.0), std::numeric_limits<double>::quiet_NaN() })
        EXPECT_EQ(UnitVocabulary::inflectedName(typed, quantity, std::nullopt), typed) << quantity;
    // Units without a singular of their own keep their word.
    EXPECT_EQ(UnitVocabulary::inflectedName(QStringLiteral("Stück"), 1, std::nullopt), QStringLiteral("Stück"));
    // The English plural is first recognised as "Nächte" and then printed in the singular of the
    // document's language.
    EXPECT_EQ(UnitVocabulary::inflectedName(QStringLiteral("nights"), 1, DocumentLanguage::german),
        QStringLiteral("Nacht"));
}

TEST_F(UnitVocabularyTest, DocumentsPrintTheirOwnLanguageWhateverWasTypedOrShown)
{
    // The typed word leads to its canonical unit, and the document's language and the quantity
    // pick the printed word: "std." gives "hours" for 2 in English and "heure" for 1 in French.
    EXPECT_EQ(UnitVocabulary::inflectedName(QStringLiteral("std."), 2, DocumentLanguage::english),
        QStringLiteral("hours"));
    EXPECT_EQ(UnitVocabulary::inflectedName(QStringLiteral("std."), 1, DocumentLanguage::french),
        QStringLiteral("heure"));
    EXPECT_EQ(UnitVocabulary::inflectedName(QStringLiteral("Tage"), 3, DocumentLanguage::dutch), QStringLiteral("dagen"));
    EXPECT_EQ(UnitVocabulary::inflectedName(QStringLiteral("pcs"), 3, DocumentLanguage::polish), QStringLiteral("szt."));
    // The interface language does not reach a document.
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("fr"));
    // The interface is French now, and "heures" would be fine on screen, but the German document
    // still prints "Stunden".
    EXPECT_EQ(UnitVocabulary::inflectedName(QStringLiteral("heures"), 2, DocumentLanguage::german),
        QStringLiteral("Stunden"));
    // A screen keeps a word of its own language, and shows its own word for a foreign one.
    EXPECT_EQ(UnitVocabulary::inflectedName(QStringLiteral("heures"), 2, std::nullopt), QStringLiteral("heures"));
    // "Std." is not a French word, so a French screen replaces it, whereas "heures" above was
    // kept.
    EXPECT_EQ(UnitVocabulary::inflectedName(QStringLiteral("Std."), 2, std::nullopt), QStringLiteral("heures"));
    // Unknown units come back untouched, blanks included.
    EXPECT_EQ(UnitVocabulary::inflectedName(QStringLiteral(" AW "), 1, DocumentLanguage::english), QStringLiteral(" AW "));
}

TEST_F(UnitVocabularyTest, EveryPrintedWordIsRecognisedAgainInItsLanguage)
{
    // A unit picked from a menu or printed on a document must map back to its unit and code.
    const std::pair<const char16_t*, const char16_t*> keys[] = { { u"Stück", u"Stück" }, { u"Stunden", u"Stunden" },
        { u"Stunde", u"Stunden" }, { u"Minuten", u"Minuten" }, { u"Minute", u"Minuten" }, { u"Tage", u"Tage" },
        { u"Tag", u"Tage" }, { u"Nächte", u"Nächte" }, { u"Nacht", u"Nächte" }, { u"Pauschal", u"Pauschal" },
        { u"Liter", u"Liter" } };
    // Ties the translations to the vocabulary: a translated word changed without teaching it to
    // `isSynonym()` fails here. The singular keys are included, so "Stunde" in each language must
    // lead back to "Stunden".
    for (DocumentLanguage language : DocumentLanguage::allCases()) {
        for (const auto& [key, canonical] : keys) {
            const QString text = DocumentLanguage::localizedString(q(key), language);
            EXPECT_TRUE(UnitVocabulary::isSynonym(text, q(canonical), language))
                << language.rawValue().toStdString() << ": " << text.toStdString();
        }
    }
}

TEST_F(UnitVocabularyTest, DisplayNamesOfBuiltInUnits)
{
    // The symbol and the word for litres stay apart here although they share a code. Symbols come
    // back in their standard spelling, so "KG" becomes "kg".
    EXPECT_EQ(UnitVocabulary::displayName(QStringLiteral("l")), QStringLiteral("l"));
    EXPECT_EQ(UnitVocabulary::displayName(QStringLiteral("Liter")), QStringLiteral("Liter"));
    EXPECT_EQ(UnitVocabulary::displayName(QStringLiteral("KG")), QStringLiteral("kg"));
    EXPECT_EQ(UnitVocabulary::displayName(QStringLiteral("M³")), QStringLiteral("m³"));
    EXPECT_EQ(UnitVocabulary::displayName(QStringLiteral("hours")), QStringLiteral("Stunden"));
    // A unit that is not built in has no display name; the caller has to deal with the missing
    // value.
    EXPECT_EQ(UnitVocabulary::displayName(QStringLiteral("AW")), std::nullopt);
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("en"));
    // The same kind of input follows the interface language: "Std" is shown as "hours" once it is
    // English.
    EXPECT_EQ(UnitVocabulary::displayName(QStringLiteral("Std")), QStringLiteral("hours"));
}

TEST_F(UnitVocabularyTest, FixedUnitsInMenuOrderAndInterfaceLanguage)
{
    // The list is compared whole, so a new, missing or moved entry fails.
    EXPECT_EQ(UnitVocabulary::fixedUnits(),
        (QStringList { QStringLiteral("Stück"), QStringLiteral("Stunden"), QStringLiteral("Minuten"),
            QStringLiteral("Tage"), QStringLiteral("Nächte"), QStringLiteral("Pauschal"), QStringLiteral("km"),
            QStringLiteral("kg"), QStringLiteral("m"), QStringLiteral("m²"), QStringLiteral("m³"),
            QStringLiteral("Liter") }));
    LocalizedStrings::setInterfaceLanguage(QStringLiteral("fr"));
    const QStringList french = UnitVocabulary::fixedUnits();
    // Words are translated while the order stays: index 0 is the French word for "Stück", and
    // index 6 is still "km", as symbols are the same in French.
    EXPECT_EQ(french.first(), QStringLiteral("pièces"));
    EXPECT_EQ(french.at(6), QStringLiteral("km"));
}

TEST_F(UnitVocabularyTest, OwnUnitsGiveTheirCodeAfterTheBuiltInOnes)
{
    // One active unit, one removed record and one that shares its name with a built-in symbol.
    CustomUnit active { QUuid::createUuid(), QStringLiteral("AW"), QStringLiteral("HUR"), false };
    CustomUnit oldName { QUuid::createUuid(), QStringLiteral("Arbeitswert"), QStringLiteral("MIN"), true };
    // A unit called like a built-in word never wins over the built-in code.
    CustomUnit shadow { QUuid::createUuid(), QStringLiteral("km"), QStringLiteral("SET"), false };
    const QList<CustomUnit> units { active, oldName, shadow };
    // Own units are found regardless of case and outer blanks, and a removed record still gives
    // its code: "ARBEITSWERT" leads to MIN.
    EXPECT_EQ(UnitVocabulary::eInvoiceUnitCode(QStringLiteral(" aw "), units), QStringLiteral("HUR"));
    EXPECT_EQ(UnitVocabulary::eInvoiceUnitCode(QStringLiteral("ARBEITSWERT"), units), QStringLiteral("MIN"));
    // KMT and not SET: the built-in code is looked up first, so an own unit cannot change what
    // "km" means on an invoice.
    EXPECT_EQ(UnitVocabulary::eInvoiceUnitCode(QStringLiteral("km"), units), QStringLiteral("KMT"));
    // The same "AW" without the list falls back to C62, so a caller that forgets to pass the own
    // units loses their codes without an error.
    EXPECT_EQ(UnitVocabulary::eInvoiceUnitCode(QStringLiteral("AW"), std::nullopt), QStringLiteral("C62"));
    EXPECT_EQ(UnitVocabulary::eInvoiceUnitCode(QStringLiteral("Paket"), units), QStringLiteral("C62"));
}

TEST_F(UnitVocabularyTest, OfferedCodesAndTheirTexts)
{
    QStringList codes;
    // Collects the codes in their offered order for the comparison below, and checks on the way
    // that each one has a label.
    for (const EInvoiceUnitCode& entry : EInvoiceUnitCode::all()) {
        codes.append(entry.code);
        EXPECT_EQ(entry.labelKey, QStringLiteral("unitCode.") + entry.code);
        // A lookup that merely gives back the key counts as a missing text, so a code added
        // without its label fails here.
        EXPECT_NE(LocalizedStrings::text(entry.labelKey), entry.labelKey) << entry.code.toStdString();
    }
    // All twenty are codes of Recommendation 20 (XPK is the package code of Recommendation 21 that
    // EN 16931 admits as a unit).
    EXPECT_EQ(codes,
        QString("C62 MIN HUR DAY WEE MON ANN LS SET PR XPK MTR KMT MTK MTQ GRM KGM TNE LTR KWH").split(' '));
    // A known code is shown as its label with the code in brackets. An unknown one is shown just
    // once, as "XYZ" and not as "XYZ (XYZ)".
    EXPECT_EQ(EInvoiceUnitCode::displayText(QStringLiteral("HUR")), QStringLiteral("Stunde (HUR)"));
    EXPECT_EQ(EInvoiceUnitCode::label(QStringLiteral("XYZ")), QStringLiteral("XYZ"));
    EXPECT_EQ(EInvoiceUnitCode::displayText(QStringLiteral("XYZ")), QStringLiteral("XYZ"));
    // An unknown code still gives a usable entry, with the code standing in for the label key, so
    // callers need not handle a missing one.
    EXPECT_EQ(EInvoiceUnitCode::entry(QStringLiteral("XYZ")), (EInvoiceUnitCode { "XYZ", "XYZ" }));
    // Index 7 counts from zero in the order above: C62, MIN, HUR, DAY, WEE, MON, ANN, then LS.
    EXPECT_EQ(EInvoiceUnitCode::entry(QStringLiteral("LS")), EInvoiceUnitCode::all().at(7));
}
