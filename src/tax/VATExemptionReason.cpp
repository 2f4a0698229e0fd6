// The 34 statutory VAT exemptions.
#include "tax/VATExemptionReason.h"

namespace {

// Keeps the statutory exemptions of six countries in one constant table and answers questions
// about a reason from its row. A reason's enum value is its index in the table, so row() finds the
// key, country, texts and code without a search. The way back, from a stored key to a reason,
// walks allCases() and compares keys. The order of the rows must therefore follow the order of the
// enum.
struct Row
{
    // The text a reason is stored under. Keys must be unique, because fromRawValue returns the
    // first match. Changing one cuts off values stored with the old key:
    // VATExemption::fromStoredValue would then read them as free text.
    const char16_t* key;
    // Decides which reasons the list for a country contains; see reasons().
    CompanyCountry::Value country;
    // Names the exemption with its provision in brackets, in French for the French rows and in
    // German for the others.
    const char16_t* shortName;
    // Cites the same provision in the same language as the short name, but closes with a full
    // stop.
    const char16_t* legalText;
    // Must never be null, because vatexCode() reads its first character unchecked. The six Swiss
    // rows and the last Dutch row leave it empty. Several rows share a code, such as
    // "VATEX-EU-135-1", so a code does not identify a reason.
    const char16_t* vatex;
};

// In case order; an empty VATEX text means no code.
const Row rows[] = {
    { u"de.4.14a", CompanyCountry::germany, u"Heilbehandlung (§ 4 Nr. 14 Buchst. a UStG)",
        u"Steuerfreie Heilbehandlung nach § 4 Nr. 14 Buchst. a UStG.", u"VATEX-EU-132-1C" },
    { u"de.4.16", CompanyCountry::germany, u"Betreuung und Pflege (§ 4 Nr. 16 UStG)",
        u"Steuerfreie Betreuungs- oder Pflegeleistung nach § 4 Nr. 16 UStG.", u"VATEX-EU-132-1G" },
    { u"de.4.21", CompanyCountry::germany, u"Unterricht und Bildung (§ 4 Nr. 21 UStG)",
        u"Steuerfreie Bildungsleistung nach § 4 Nr. 21 UStG.", u"VATEX-EU-132-1I" },
    { u"de.4.20", CompanyCountry::germany, u"Kulturelle Leistung (§ 4 Nr. 20 UStG)",
        u"Steuerfreie kulturelle Leistung nach § 4 Nr. 20 UStG.", u"VATEX-EU-132-1N" },
    { u"de.4.12", CompanyCountry::germany, u"Vermietung von Grundstücken und Räumen (§ 4 Nr. 12 UStG)",
        u"Steuerfreie Vermietung nach § 4 Nr. 12 UStG.", u"VATEX-EU-135-1" },
    { u"de.4.11", CompanyCountry::germany, u"Versicherungsvermittlung (§ 4 Nr. 11 UStG)",
        u"Steuerfreie Versicherungsvermittlung nach § 4 Nr. 11 UStG.", u"VATEX-EU-135-1" },
    { u"de.4.8", CompanyCountry::germany, u"Kredit- und Finanzvermittlung (§ 4 Nr. 8 UStG)",
        u"Steuerfreier Finanzumsatz nach § 4 Nr. 8 UStG.", u"VATEX-EU-135-1" },
    { u"at.6.1.19", CompanyCountry::austria, u"Heilbehandlung (§ 6 Abs. 1 Z 19 UStG 1994)",
        u"Steuerfreie Heilbehandlung gemäß § 6 Abs. 1 Z 19 UStG 1994.", u"VATEX-EU-132-1C" },
    { u"at.6.1.11", CompanyCountry::austria, u"Unterricht (§ 6 Abs. 1 Z 11 UStG 1994)",
        u"Steuerfreie Unterrichtsleistung gemäß § 6 Abs. 1 Z 11 UStG 1994.", u"VATEX-EU-132-1I" },
    { u"at.6.1.16", CompanyCountry::austria, u"Vermietung von Grundstücken (§ 6 Abs. 1 Z 16 UStG 1994)",
        u"Steuerfreie Vermietung gemäß § 6 Abs. 1 Z 16 UStG 1994.", u"VATEX-EU-135-1" },
    { u"at.6.1.13", CompanyCountry::austria, u"Versicherungsvermittlung (§ 6 Abs. 1 Z 13 UStG 1994)",
        u"Steuerfreie Versicherungsvermittlung gemäß § 6 Abs. 1 Z 13 UStG 1994.", u"VATEX-EU-135-1" },
    { u"at.6.1.8", CompanyCountry::austria, u"Geld- und Kapitalverkehr (§ 6 Abs. 1 Z 8 UStG 1994)",
        u"Steuerfreier Umsatz im Geld- und Kapitalverkehr gemäß § 6 Abs. 1 Z 8 UStG 1994.", u"VATEX-EU-135-1" },
    { u"ch.21.2.3", CompanyCountry::switzerland, u"Heilbehandlung (Art. 21 Abs. 2 Ziff. 3 MWSTG)",
        u"Von der Steuer ausgenommene Heilbehandlung (Art. 21 Abs. 2 Ziff. 3 MWSTG).", u"" },
    { u"ch.21.2.11", CompanyCountry::switzerland, u"Bildung (Art. 21 Abs. 2 Ziff. 11 MWSTG)",
        u"Von der Steuer ausgenommene Bildungsleistung (Art. 21 Abs. 2 Ziff. 11 MWSTG).", u"" },
    { u"ch.21.2.16", CompanyCountry::switzerland, u"Kulturelle Leistung von Urhebern (Art. 21 Abs. 2 Ziff. 16 MWSTG)",
        u"Von der Steuer ausgenommene kulturelle Leistung (Art. 21 Abs. 2 Ziff. 16 MWSTG).", u"" },
    { u"ch.21.2.21", CompanyCountry::switzerland, u"Vermietung von Grundstücken (Art. 21 Abs. 2 Ziff. 21 MWSTG)",
        u"Von der Steuer ausgenommene Vermietung (Art. 21 Abs. 2 Ziff. 21 MWSTG).", u"" },
    { u"ch.21.2.18", CompanyCountry::switzerland, u"Versicherung und Vermittlung (Art. 21 Abs. 2 Ziff. 18 MWSTG)",
        u"Von der Steuer ausgenommener Versicherungsumsatz (Art. 21 Abs. 2 Ziff. 18 MWSTG).", u"" },
    { u"ch.21.2.19", CompanyCountry::switzerland, u"Geld- und Kapitalverkehr (Art. 21 Abs. 2 Ziff. 19 MWSTG)",
        u"Von der Steuer ausgenommener Umsatz im Geld- und Kapitalverkehr (Art. 21 Abs. 2 Ziff. 19 MWSTG).", u"" },
    { u"fr.261.4.1", CompanyCountry::france, u"Soins médicaux et paramédicaux (art. 261, 4, 1° du CGI)",
        u"Exonération de TVA, article 261, 4, 1° du CGI.", u"VATEX-FR-CGI261-4" },
    { u"fr.261.4.4", CompanyCountry::france, u"Enseignement et formation professionnelle (art. 261, 4, 4° du CGI)",
        u"Exonération de TVA, article 261, 4, 4° du CGI.", u"VATEX-FR-CGI261-4" },
    { u"fr.261D.2", CompanyCountry::france, u"Location de terrains et de locaux nus (art. 261 D, 2° du CGI)",
        u"Exonération de TVA, article 261 D, 2° du CGI.", u"VATEX-FR-CGI261D-2" },
    { u"fr.261C.2", CompanyCountry::france, u"Assurance et courtage d'assurance (art. 261 C, 2° du CGI)",
        u"Exonération de TVA, article 261 C, 2° du CGI.", u"VATEX-FR-CGI261C-2" },
    { u"fr.261C.1", CompanyCountry::france, u"Opérations bancaires et financières (art. 261 C, 1° du CGI)",
        u"Exonération de TVA, article 261 C, 1° du CGI.", u"VATEX-FR-CGI261C-1" },
    { u"lu.44.1.l", CompanyCountry::luxembourg, u"Heilbehandlung (Art. 44 Abs. 1 Buchst. l LTVA)",
        u"Steuerfreie Heilbehandlung gemäß Art. 44 Abs. 1 Buchst. l LTVA.", u"VATEX-EU-132-1C" },
    { u"lu.44.1.q", CompanyCountry::luxembourg, u"Unterricht und Bildung (Art. 44 Abs. 1 Buchst. q LTVA)",
        u"Steuerfreie Bildungsleistung gemäß Art. 44 Abs. 1 Buchst. q LTVA.", u"VATEX-EU-132-1I" },
    { u"lu.44.1.g", CompanyCountry::luxembourg, u"Vermietung von Grundstücken (Art. 44 Abs. 1 Buchst. g LTVA)",
        u"Steuerfreie Vermietung gemäß Art. 44 Abs. 1 Buchst. g LTVA.", u"VATEX-EU-135-1" },
    { u"lu.44.1.i", CompanyCountry::luxembourg, u"Versicherung und Vermittlung (Art. 44 Abs. 1 Buchst. i LTVA)",
        u"Steuerfreier Versicherungsumsatz gemäß Art. 44 Abs. 1 Buchst. i LTVA.", u"VATEX-EU-135-1" },
    { u"lu.44.1.c", CompanyCountry::luxembourg, u"Geld- und Kapitalverkehr (Art. 44 Abs. 1 Buchst. c LTVA)",
        u"Steuerfreier Umsatz im Geld- und Kapitalverkehr gemäß Art. 44 Abs. 1 Buchst. c LTVA.", u"VATEX-EU-135-1" },
    { u"nl.11.1.g", CompanyCountry::netherlands, u"Heilbehandlung (Art. 11 Abs. 1 Buchst. g Wet OB)",
        u"Steuerfreie Heilbehandlung gemäß Art. 11 Abs. 1 Buchst. g Wet OB.", u"VATEX-EU-132-1C" },
    { u"nl.11.1.o", CompanyCountry::netherlands, u"Unterricht (Art. 11 Abs. 1 Buchst. o Wet OB)",
        u"Steuerfreier Unterricht gemäß Art. 11 Abs. 1 Buchst. o Wet OB.", u"VATEX-EU-132-1I" },
    { u"nl.11.1.b", CompanyCountry::netherlands, u"Vermietung von Grundstücken (Art. 11 Abs. 1 Buchst. b Wet OB)",
        u"Steuerfreie Vermietung gemäß Art. 11 Abs. 1 Buchst. b Wet OB.", u"VATEX-EU-135-1" },
    { u"nl.11.1.k", CompanyCountry::netherlands, u"Versicherung und Vermittlung (Art. 11 Abs. 1 Buchst. k Wet OB)",
        u"Steuerfreier Versicherungsumsatz gemäß Art. 11 Abs. 1 Buchst. k Wet OB.", u"VATEX-EU-135-1" },
    { u"nl.11.1.ij", CompanyCountry::netherlands, u"Geld- und Kapitalverkehr (Art. 11 Abs. 1 Buchst. i und j Wet OB)",
        u"Steuerfreier Umsatz im Geld- und Kapitalverkehr gemäß Art. 11 Abs. 1 Buchst. i und j Wet OB.",
        u"VATEX-EU-135-1" },
    { u"nl.11.1.q", CompanyCountry::netherlands,
        u"Komponisten, Schriftsteller, Journalisten (Art. 11 Abs. 1 Buchst. q Wet OB)",
        u"Steuerfreie Leistung als Komponist, Schriftsteller oder Journalist gemäß Art. 11 Abs. 1 Buchst. q Wet OB.",
        u"" },
};

// Relies on nlAuthors being the last enumerator and on values that run from 0 without gaps. A
// reason added behind it needs this name and the loop bound in allCases() changed as well. Only
// the number of rows is checked: two swapped rows still compile, and each of the two reasons would
// then get the other's key, country, texts and code.
static_assert(std::size(rows) == VATExemptionReason::nlAuthors + 1, "one row per reason");

// The reference points into the constant table, so it stays valid for the whole run. The index is
// not range-checked; the reason must be one of the enumerators.
const Row& row(VATExemptionReason reason)
{
    // The enum value is the position: "de.4.14a" is row 0, "at.6.1.19" follows the seven German
    // rows as row 7, and "nl.11.1.q" is row 33.
    return rows[size_t(VATExemptionReason::Value(reason))];
}

} // namespace

const QList<VATExemptionReason>& VATExemptionReason::allCases()
{
    // The lambda runs once, on the first call. Later calls share the finished list, so the loops
    // below do not rebuild it.
    static const QList<VATExemptionReason> cases = [] {
        QList<VATExemptionReason> result;
        // The bound is inclusive, so i runs from 0 to 33 and the list has one entry per table row.
        for (int i = 0; i <= nlAuthors; ++i)
            result.append(Value(i));
        return result;
    }();
    return cases;
}

// Compares exactly, including upper and lower case, and does not trim;
// VATExemption::fromStoredValue trims before it calls this. An empty text matches nothing, as no
// key is empty.
std::optional<VATExemptionReason> VATExemptionReason::fromRawValue(QStringView text)
{
    for (VATExemptionReason reason : allCases()) {
        // The view measures the key up to its terminating zero and compares characters without
        // copying them.
        if (text == QStringView(row(reason).key))
            return reason;
    }
    return std::nullopt;
}

QString VATExemptionReason::rawValue() const
{
    // Without a length, fromUtf16 reads up to the terminating zero that each literal carries, and
    // returns a copy.
    return QString::fromUtf16(row(*this).key);
}

// Filters the full list, so the result keeps table order, which is not the order of the paragraph
// numbers: Germany's starts with "de.4.14a", "de.4.16", "de.4.21", "de.4.20". The list is built
// anew on each call.
QList<VATExemptionReason> VATExemptionReason::reasons(CompanyCountry country)
{
    QList<VATExemptionReason> result;
    for (VATExemptionReason reason : allCases()) {
        if (reason.country() == country)
            result.append(reason);
    }
    // Stays empty for a country without rows.
    return result;
}

CompanyCountry VATExemptionReason::country() const
{
    return row(*this).country;
}

// Takes no language, unlike the labels of TaxRegion: the text comes in the language of its row.
QString VATExemptionReason::shortName() const
{
    return QString::fromUtf16(row(*this).shortName);
}

// Not translated either, so a French reason keeps its French wording whatever the language of the
// document.
QString VATExemptionReason::legalText() const
{
    return QString::fromUtf16(row(*this).legalText);
}

// Returns nothing instead of an empty string for a reason without a code, so callers test the
// optional. VATExemption::vatexCode passes the result on unchanged.
std::optional<QString> VATExemptionReason::vatexCode() const
{
    const char16_t* code = row(*this).vatex;
    // An empty literal consists of its terminating zero alone, so looking at the first character
    // is enough to tell that there is no code.
    if (!*code)
        return std::nullopt;
    return QString::fromUtf16(code);
}
