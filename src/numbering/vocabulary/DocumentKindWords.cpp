// The screen words of every kind of document.
#include "numbering/vocabulary/DocumentKindWords.h"

#include "store/LocalizedStrings.h"

namespace {

// Gives the German screen wording for a document kind, using one fixed record of words per kind.
// Each public method fetches the record through wordsOf() and either looks up one of its strings
// in LocalizedStrings or puts the kind's name into a sentence pattern. The grammatical gender
// matters just for the two sentences with a demonstrative before the name, where it chooses among
// three complete patterns. The records are immutable statics, so the methods share no changing
// state and can be called in any order.
enum class Gender { feminine, neuter, masculine };

// German compounds and genitives do not follow from the name, so each kind spells its own.
struct KindWords
{
    // The strings are literals that live as long as the program, so the record owns nothing and
    // copying the pointer is enough. They serve as lookup keys in text(), so a changed spelling
    // here is a changed key there.
    const char16_t* name;
    // Must agree with the name above: a wrong gender yields a wrong "Diese", "Dieses" or "Dieser"
    // in withDemonstrative().
    Gender gender;
    const char16_t* numberLabel;
    const char16_t* dateLabel;
    // A whole title, because the genitive changes both article and noun: "der Gutschrift", but
    // "des Angebots" and "des Lieferscheins".
    const char16_t* numberUncertainty;
};

// Returns a reference to a function-local static, which stays valid until the program ends. The
// locals carry the same names as the enumerators, so the case labels have to be qualified with
// DocumentKind while the return statements mean the records. A new kind needs both a record and a
// case; without the case it would be worded as an ordinary invoice.
const KindWords& wordsOf(DocumentKind kind)
{
    static const KindWords standardInvoice { u"Rechnung", Gender::feminine, u"Rechnungsnr.", u"Rechnungsdatum",
        u"Rechnungsnummer kann nicht eindeutig bestätigt werden" };
    static const KindWords cancellation { u"Stornorechnung", Gender::feminine, u"Stornonr.", u"Stornodatum",
        u"Nummer der Stornorechnung kann nicht eindeutig bestätigt werden" };
    static const KindWords creditNote { u"Gutschrift", Gender::feminine, u"Gutschriftsnr.", u"Gutschriftsdatum",
        u"Nummer der Gutschrift kann nicht eindeutig bestätigt werden" };
    static const KindWords deposit { u"Abschlagsrechnung", Gender::feminine, u"Abschlagsrechnungsnr.",
        u"Datum der Abschlagsrechnung", u"Nummer der Abschlagsrechnung kann nicht eindeutig bestätigt werden" };
    static const KindWords finalInvoice { u"Schlussrechnung", Gender::feminine, u"Schlussrechnungsnr.",
        u"Datum der Schlussrechnung", u"Nummer der Schlussrechnung kann nicht eindeutig bestätigt werden" };
    static const KindWords correction { u"Rechnungsberichtigung", Gender::feminine, u"Berichtigungsnr.",
        u"Berichtigungsdatum", u"Nummer der Rechnungsberichtigung kann nicht eindeutig bestätigt werden" };
    // The one neuter name, which makes it the sole user of the "Dieses" and "dieses" patterns.
    static const KindWords quote { u"Angebot", Gender::neuter, u"Angebotsnr.", u"Angebotsdatum",
        u"Nummer des Angebots kann nicht eindeutig bestätigt werden" };
    static const KindWords orderConfirmation { u"Auftragsbestätigung", Gender::feminine, u"Auftragsbestätigungsnr.",
        u"Datum der Auftragsbestätigung", u"Nummer der Auftragsbestätigung kann nicht eindeutig bestätigt werden" };
    // The one masculine name, and so the one whose demonstrative differs between nominative and
    // accusative.
    static const KindWords deliveryNote { u"Lieferschein", Gender::masculine, u"Lieferscheinnr.", u"Lieferscheindatum",
        u"Nummer des Lieferscheins kann nicht eindeutig bestätigt werden" };
    static const KindWords paymentReceipt { u"Quittung", Gender::feminine, u"Quittungsnr.", u"Quittungsdatum",
        u"Nummer der Quittung kann nicht eindeutig bestätigt werden" };
    switch (kind) {
    case DocumentKind::standardInvoice:
        return standardInvoice;
    case DocumentKind::cancellation:
        return cancellation;
    case DocumentKind::creditNote:
        return creditNote;
    case DocumentKind::deposit:
        return deposit;
    case DocumentKind::finalInvoice:
        return finalInvoice;
    case DocumentKind::correction:
        return correction;
    case DocumentKind::quote:
        return quote;
    case DocumentKind::orderConfirmation:
        return orderConfirmation;
    case DocumentKind::deliveryNote:
        return deliveryNote;
    case DocumentKind::paymentReceipt:
        return paymentReceipt;
    }
    // Keeps the function defined for a value outside the enumerators, with the same choice of kind
    // as DocumentKind::of().
    return standardInvoice;
}

// fromUtf16() without a length reads up to the terminating zero, so the key must be a terminated
// string, as the literals in the records are.
QString text(const char16_t* key)
{
    return LocalizedStrings::text(QString::fromUtf16(key));
}

// The demonstrative before the name, by the name's gender: nominative or accusative.
QString withDemonstrative(
    const KindWords& words, const char* feminine, const char* neuter, const char* masculine, const QString& name)
{
    // The callers pass three full sentences and not just three pronouns, so each sentence stays
    // one pattern. For a delivery note the third is taken: "Dieser %@ wurde storniert" becomes
    // "Dieser Lieferschein wurde storniert" with the German name.
    const char* pattern = words.gender == Gender::feminine ? feminine
        : words.gender == Gender::neuter                   ? neuter
                                                           : masculine;
    // The patterns arrive as narrow strings and are decoded as UTF-8, so umlauts in them survive.
    // The name must already be localized, since it goes into the slot as an argument.
    return LocalizedStrings::format(QString::fromUtf8(pattern), { name });
}

} // namespace

QString DocumentKindWords::name() const
{
    return text(wordsOf(m_kind).name);
}

QString DocumentKindWords::numberLabel() const
{
    return text(wordsOf(m_kind).numberLabel);
}

QString DocumentKindWords::dateLabel() const
{
    return text(wordsOf(m_kind).dateLabel);
}

// The name opens the sentence without an article, so one pattern fits all three genders; the same
// holds for the issue, issued and duplicate texts below.
QString DocumentKindWords::sentSubtitle() const
{
    return LocalizedStrings::format(QStringLiteral("%@ wurde an den Kunden gesendet"), { name() });
}

QString DocumentKindWords::issueTitle() const
{
    return LocalizedStrings::format(QStringLiteral("%@ ausstellen"), { name() });
}

QString DocumentKindWords::issuedNotice() const
{
    return LocalizedStrings::format(QStringLiteral("%@ ausgestellt"), { name() });
}

QString DocumentKindWords::duplicateTitle() const
{
    return LocalizedStrings::format(QStringLiteral("%@ duplizieren"), { name() });
}

// The name is the subject here, so the patterns use the nominative. Their order must be feminine,
// neuter, masculine, as nothing but the position tells them apart.
QString DocumentKindWords::cancelledNotice() const
{
    return withDemonstrative(
        wordsOf(m_kind), "Diese %@ wurde storniert", "Dieses %@ wurde storniert", "Dieser %@ wurde storniert", name());
}

// After "für" the name stands in the accusative. Feminine and neuter look the same as in the
// nominative, but masculine turns from "dieser" to "diesen", which is why this sentence needs
// patterns of its own.
QString DocumentKindWords::paymentSubtitle() const
{
    return withDemonstrative(wordsOf(m_kind), "Zahlungseingang für diese %@ buchen",
        "Zahlungseingang für dieses %@ buchen", "Zahlungseingang für diesen %@ buchen", name());
}

// Looked up as a finished title and not assembled from name(), which would give the wrong form for
// genitives such as "des Angebots".
QString DocumentKindWords::numberUncertaintyTitle() const
{
    return text(wordsOf(m_kind).numberUncertainty);
}
