// The German code-list tables of the e-invoice reader and the country names from ICU.
#include "einvoice_reading/CodeLists.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <QHash>

namespace {

using Table = QHash<QString, QString>;

// Shared by all the name functions below. The match is exact: case, spaces and leading zeros
// count, so "hur" does not find "HUR" and "84" is not "084". A miss is reported as nullopt and
// never as an empty string, which lets each caller choose its own fallback.
std::optional<QString> lookUp(const Table& table, const QString& code)
{
    const auto found = table.constFind(code);
    // The iterator must be tested before it is dereferenced, because the end iterator points to no
    // entry.
    if (found == table.cend())
        return std::nullopt;
    return *found;
}

// The table is built on the first call and then shared by reference for the rest of the program.
// C++ makes the initialization of a local static thread-safe, and the table is const afterwards,
// so concurrent lookups need no lock. The other table functions follow the same pattern.
const Table& documentTypes()
{
    // Keys are strings, not numbers, so they are compared as the text the document carries. Each
    // key must stay unique: with a duplicate, QHash would keep the later entry and silently drop
    // the earlier one.
    static const Table table {
        { QStringLiteral("380"), QStringLiteral("Rechnung") },
        { QStringLiteral("381"), QStringLiteral("Gutschrift") },
        { QStringLiteral("84"), QStringLiteral("Wertbelastung oder Wertgutschrift") },
        { QStringLiteral("384"), QStringLiteral("Rechnungskorrektur") },
        { QStringLiteral("389"), QStringLiteral("Selbst fakturierte Rechnung") },
        { QStringLiteral("261"), QStringLiteral("Selbst fakturierte Gutschrift") },
        { QStringLiteral("386"), QStringLiteral("Abschlagsrechnung") },
        { QStringLiteral("326"), QStringLiteral("Teilrechnung") },
        { QStringLiteral("383"), QStringLiteral("Belastungsanzeige") },
        { QStringLiteral("875"), QStringLiteral("Abschlagsrechnung (Bauleistung)") },
        { QStringLiteral("876"), QStringLiteral("Teilschlussrechnung (Bauleistung)") },
        { QStringLiteral("877"), QStringLiteral("Schlussrechnung (Bauleistung)") },
    };
    return table;
}

const Table& paymentMeans()
{
    // Codes 30 and 31 share one name, so a name can't be turned back into its code.
    static const Table table {
        { QStringLiteral("1"), QStringLiteral("Nicht festgelegt") },
        { QStringLiteral("3"), QStringLiteral("Lastschrift (ACH)") },
        { QStringLiteral("10"), QStringLiteral("Bargeld") },
        { QStringLiteral("20"), QStringLiteral("Scheck") },
        { QStringLiteral("30"), QStringLiteral("Überweisung") },
        { QStringLiteral("31"), QStringLiteral("Überweisung") },
        { QStringLiteral("42"), QStringLiteral("Zahlung auf Bankkonto") },
        { QStringLiteral("48"), QStringLiteral("Bankkarte") },
        { QStringLiteral("49"), QStringLiteral("Lastschrift") },
        { QStringLiteral("54"), QStringLiteral("Kreditkarte") },
        { QStringLiteral("57"), QStringLiteral("Dauerauftrag") },
        { QStringLiteral("58"), QStringLiteral("SEPA-Überweisung") },
        { QStringLiteral("59"), QStringLiteral("SEPA-Lastschrift") },
        { QStringLiteral("68"), QStringLiteral("Online-Zahlungsdienst") },
        { QStringLiteral("97"), QStringLiteral("Verrechnung") },
    };
    return table;
}

// Short forms meant to stand beside a quantity. C62, H87 and EA all become "Stk.", so two lines
// with different codes can show the same unit.
const Table& unitNames()
{
    static const Table table {
        { QStringLiteral("C62"), QStringLiteral("Stk.") },
        { QStringLiteral("H87"), QStringLiteral("Stk.") },
        { QStringLiteral("EA"), QStringLiteral("Stk.") },
        { QStringLiteral("HUR"), QStringLiteral("Std.") },
        { QStringLiteral("MIN"), QStringLiteral("Min.") },
        { QStringLiteral("DAY"), QStringLiteral("Tag") },
        { QStringLiteral("WEE"), QStringLiteral("Woche") },
        { QStringLiteral("MON"), QStringLiteral("Monat") },
        { QStringLiteral("ANN"), QStringLiteral("Jahr") },
        { QStringLiteral("KGM"), QStringLiteral("kg") },
        { QStringLiteral("GRM"), QStringLiteral("g") },
        { QStringLiteral("TNE"), QStringLiteral("t") },
        { QStringLiteral("MTR"), QStringLiteral("m") },
        { QStringLiteral("MMT"), QStringLiteral("mm") },
        { QStringLiteral("CMT"), QStringLiteral("cm") },
        { QStringLiteral("KMT"), QStringLiteral("km") },
        { QStringLiteral("MTK"), QStringLiteral("m²") },
        { QStringLiteral("MTQ"), QStringLiteral("m³") },
        { QStringLiteral("LTR"), QStringLiteral("l") },
        { QStringLiteral("MLT"), QStringLiteral("ml") },
        { QStringLiteral("KWH"), QStringLiteral("kWh") },
        { QStringLiteral("PR"), QStringLiteral("Paar") },
        { QStringLiteral("SET"), QStringLiteral("Satz") },
        { QStringLiteral("XPK"), QStringLiteral("Paket") },
        { QStringLiteral("XBX"), QStringLiteral("Karton") },
        { QStringLiteral("XPP"), QStringLiteral("Stück (lose)") },
        { QStringLiteral("LS"), QStringLiteral("pauschal") },
        { QStringLiteral("P1"), QStringLiteral("%") },
    };
    return table;
}

// One table serves several kinds of scheme: numeric ones such as "0088" next to letter codes such
// as "EM", "VA" and "FC". This works because no key occurs in two of them; a new entry must not
// collide with an existing one. The leading zeros of the numeric keys are part of the key.
const Table& identifierSchemes()
{
    static const Table table {
        { QStringLiteral("EM"), QStringLiteral("E-Mail") },
        { QStringLiteral("0204"), QStringLiteral("Leitweg-ID") },
        { QStringLiteral("0088"), QStringLiteral("GLN") },
        { QStringLiteral("0002"), QStringLiteral("SIREN (FR)") },
        { QStringLiteral("0009"), QStringLiteral("SIRET (FR)") },
        { QStringLiteral("0060"), QStringLiteral("DUNS") },
        { QStringLiteral("0192"), QStringLiteral("Organisationsnr. (NO)") },
        { QStringLiteral("0208"), QStringLiteral("Unternehmensnr. (BE)") },
        { QStringLiteral("9930"), QStringLiteral("USt-IdNr. (DE)") },
        { QStringLiteral("9914"), QStringLiteral("USt-IdNr. (AT)") },
        { QStringLiteral("9957"), QStringLiteral("USt-IdNr. (FR)") },
        { QStringLiteral("9925"), QStringLiteral("USt-IdNr. (BE)") },
        { QStringLiteral("9944"), QStringLiteral("USt-IdNr. (NL)") },
        { QStringLiteral("VA"), QStringLiteral("USt-IdNr.") },
        { QStringLiteral("FC"), QStringLiteral("Steuernummer") },
    };
    return table;
}

const Table& noteSubjects()
{
    static const Table table {
        { QStringLiteral("AAI"), QStringLiteral("Allgemeine Information") },
        { QStringLiteral("SUR"), QStringLiteral("Anmerkung des Verkäufers") },
        { QStringLiteral("REG"), QStringLiteral("Regulatorische Information") },
        { QStringLiteral("ABL"), QStringLiteral("Rechtliche Information") },
        { QStringLiteral("TXD"), QStringLiteral("Steuerinformation") },
        { QStringLiteral("CUS"), QStringLiteral("Zollinformation") },
        { QStringLiteral("PMD"), QStringLiteral("Zahlungsdetails") },
        { QStringLiteral("PMT"), QStringLiteral("Zahlungsinformation") },
        { QStringLiteral("AAB"), QStringLiteral("Verkaufsbedingungen") },
        { QStringLiteral("AAJ"), QStringLiteral("Lieferinformation") },
    };
    return table;
}

// Keys are complete codes including the prefix, so "AE" alone finds nothing here, although it is a
// key of the VAT category table.
const Table& exemptionReasons()
{
    static const Table table {
        { QStringLiteral("VATEX-EU-AE"), QStringLiteral("Umkehrung der Steuerschuldnerschaft") },
        { QStringLiteral("VATEX-EU-IC"), QStringLiteral("Innergemeinschaftliche Lieferung") },
        { QStringLiteral("VATEX-EU-G"), QStringLiteral("Ausfuhrlieferung") },
        { QStringLiteral("VATEX-EU-O"), QStringLiteral("Nicht im Anwendungsbereich der USt") },
        { QStringLiteral("VATEX-EU-79-C"), QStringLiteral("Steuerbefreit (Art. 79c MwStSystRL)") },
        { QStringLiteral("VATEX-EU-132"), QStringLiteral("Steuerbefreit (Art. 132 MwStSystRL)") },
        { QStringLiteral("VATEX-EU-143"), QStringLiteral("Steuerbefreit (Art. 143 MwStSystRL)") },
        { QStringLiteral("VATEX-EU-148"), QStringLiteral("Steuerbefreit (Art. 148 MwStSystRL)") },
        { QStringLiteral("VATEX-EU-151"), QStringLiteral("Steuerbefreit (Art. 151 MwStSystRL)") },
        { QStringLiteral("VATEX-EU-309"), QStringLiteral("Steuerbefreit (Art. 309 MwStSystRL)") },
        { QStringLiteral("VATEX-FR-FRANCHISE"), QStringLiteral("Kleinunternehmerregelung (FR)") },
        { QStringLiteral("VATEX-FR-CNWVAT"), QStringLiteral("Gutschrift ohne USt (FR)") },
    };
    return table;
}

const Table& vatCategories()
{
    static const Table table {
        { QStringLiteral("S"), QStringLiteral("Normalsatz") },
        { QStringLiteral("Z"), QStringLiteral("Nullsatz") },
        { QStringLiteral("E"), QStringLiteral("Steuerbefreit") },
        { QStringLiteral("AE"), QStringLiteral("Umkehrung der Steuerschuld (§ 13b)") },
        { QStringLiteral("K"), QStringLiteral("Innergemeinschaftliche Lieferung") },
        { QStringLiteral("G"), QStringLiteral("Ausfuhr (Drittland)") },
        { QStringLiteral("O"), QStringLiteral("Nicht steuerbar") },
        { QStringLiteral("L"), QStringLiteral("IGIC (Kanarische Inseln)") },
        { QStringLiteral("M"), QStringLiteral("IPSI (Ceuta/Melilla)") },
    };
    return table;
}

// Two capital letters or three digits (UN M49); anything else ICU would read as a locale's other parts.
bool isRegionCode(const QString& code)
{
    // The size test comes first, so both index accesses are in range. The comparison covers ASCII
    // capitals only: "DE" passes, while "de" and "ÄT" do not.
    if (code.size() == 2)
        return code.at(0) >= u'A' && code.at(0) <= u'Z' && code.at(1) >= u'A' && code.at(1) <= u'Z';
    // A three-letter code such as "DEU" fails at its first character, while "276" passes.
    if (code.size() == 3) {
        for (QChar c : code) {
            if (c < u'0' || c > u'9')
                return false;
        }
        return true;
    }
    return false;
}

} // namespace

// An unknown code gives nullopt, so the caller decides what to show in its place.
std::optional<QString> CodeLists::documentTypeName(const QString& code)
{
    return lookUp(documentTypes(), code);
}

QString CodeLists::paymentMeansName(const QString& code)
{
    // An unknown code stays visible behind a generic label: "58" gives "SEPA-Überweisung", whereas
    // "999" gives "Zahlungsart 999". The fallback string is built on every call, as value_or
    // evaluates its argument even on a hit.
    return lookUp(paymentMeans(), code).value_or(QStringLiteral("Zahlungsart ") + code);
}

// The result is a plain string: null for an absent or empty code, the short form for a known one,
// and otherwise the code itself. "HUR" becomes "Std.", and a code outside the table such as "XYZ"
// stays "XYZ".
QString CodeLists::unitName(const std::optional<QString>& code)
{
    if (!code || code->isEmpty())
        return {};
    return lookUp(unitNames(), *code).value_or(*code);
}

std::optional<QString> CodeLists::identifierSchemeName(const std::optional<QString>& code)
{
    // The optional must be tested before the dereference below. An empty code needs no test of its
    // own, since no key is empty and the lookup misses.
    if (!code)
        return std::nullopt;
    return lookUp(identifierSchemes(), *code);
}

std::optional<QString> CodeLists::noteSubjectName(const QString& code)
{
    return lookUp(noteSubjects(), code);
}

std::optional<QString> CodeLists::exemptionReasonName(const QString& code)
{
    return lookUp(exemptionReasons(), code);
}

// Like the payment means, an unknown code keeps its text behind a label, so "X" gives "Kategorie
// X". The result is therefore never empty.
QString CodeLists::vatCategoryName(const QString& code)
{
    return lookUp(vatCategories(), code).value_or(QStringLiteral("Kategorie ") + code);
}

// Gives nullopt only when there is no code. A code that can't be translated comes back unchanged,
// so the reader still sees what the document states: "DEU" stays "DEU", while "DE" becomes
// "Deutschland".
std::optional<QString> CodeLists::countryName(const std::optional<QString>& code)
{
    if (!code || code->isEmpty())
        return std::nullopt;
    // This guard must run before the ICU locale is built. It also ensures that the code is pure
    // ASCII, so the Latin-1 conversion below loses nothing.
    if (!isRegionCode(*code))
        return *code;
    // The code is passed as the country argument, not the language. The temporary byte array lives
    // until the end of this statement, which is long enough because icu::Locale keeps its own copy
    // of the text.
    const icu::Locale region("", code->toLatin1().constData());
    icu::UnicodeString name;
    // The first locale sets the language of the answer, so names are German whatever the system's
    // own locale is.
    region.getDisplayCountry(icu::Locale("de", "DE"), name);
    // Also keeps an empty result from reaching the buffer access below.
    if (name.isEmpty())
        return *code;
    // Both libraries store UTF-16 in 16-bit units, so the buffer can be read as QChar without
    // conversion. The length is passed explicitly because getBuffer does not promise a terminating
    // null. QString copies the characters, so the result stays valid after the local name is
    // destroyed.
    return QString(reinterpret_cast<const QChar*>(name.getBuffer()), name.length());
}
