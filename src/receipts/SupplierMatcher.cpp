// The matching of a seller to a stored supplier and the normalised identifier forms.
#include "receipts/SupplierMatcher.h"

#include "store/ObjectContext.h"
#include "store/Predicate.h"
#include "model/Supplier.h"

#include <QSet>

#include <algorithm>

namespace {

// The four keys of one side, each absent when its text gives none.
struct Keys
{
    std::optional<QString> vatID;
    std::optional<QString> taxNumber;
    std::optional<QString> iban;
    std::optional<QString> name;

    // Both overloads use the same normalisers, so a printed "DE 123 456 789" and a stored
    // "de123456789" become equal keys.
    static Keys of(const SupplierMatcher::Identity& identity)
    {
        return {SupplierMatcher::normalizedVATID(identity.vatID), SupplierMatcher::normalizedTaxNumber(identity.taxNumber),
            SupplierMatcher::normalizedIBAN(identity.iban), SupplierMatcher::normalizedName(identity.name)};
    }
    static Keys of(const Supplier& supplier)
    {
        return {SupplierMatcher::normalizedVATID(supplier.vatID()),
            SupplierMatcher::normalizedTaxNumber(supplier.taxNumber()), SupplierMatcher::normalizedIBAN(supplier.iban()),
            SupplierMatcher::normalizedName(supplier.name())};
    }
};

// Both sides carry the key and the two differ.
bool conflicts(const std::optional<QString>& a, const std::optional<QString>& b)
{
    // A key missing on either side is no conflict: a seller with a VAT ID can still match a
    // supplier stored without one.
    return a && b && *a != *b;
}

// Explicit ranges, because QChar's own letter and digit tests also accept umlauts and the digits
// of other scripts.
bool isASCIILetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

// Case, diacritics and character width folded away, the way every name is compared.
QString foldedName(const QString& text)
{
    // The compatibility decomposition splits "ü" into "u" and a combining mark and turns
    // full-width letters into plain ones, which is why it must come before the marks are dropped.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        // "Müller" becomes "Muller" here and so equals a name typed without the dots; "Mueller"
        // stays a different name.
        if (c.category() == QChar::Mark_NonSpacing || c.category() == QChar::Mark_Enclosing)
            continue;
        folded.append(c);
    }
    // "Straße" and "STRASSE" both end up as "strasse".
    return folded.toCaseFolded().toLower().replace(QChar(u'ß'), QStringLiteral("ss"));
}

} // namespace

QString SupplierMatcher::rawValue(MatchKey key)
{
    switch (key) {
    case MatchKey::vatID:
        return QStringLiteral("vatID");
    case MatchKey::taxNumber:
        return QStringLiteral("taxNumber");
    case MatchKey::iban:
        return QStringLiteral("iban");
    case MatchKey::name:
        break;
    }
    return QStringLiteral("name");
}

std::optional<SupplierMatcher::MatchKey> SupplierMatcher::matchKeyFromRawValue(const QString& text)
{
    // Looks the text up through rawValue(), so both directions share one spelling. A key added to
    // the enum must be added to this list too.
    for (MatchKey key : {MatchKey::vatID, MatchKey::taxNumber, MatchKey::iban, MatchKey::name}) {
        if (rawValue(key) == text)
            return key;
    }
    return std::nullopt;
}

std::optional<SupplierMatcher::Match> SupplierMatcher::findMatch(
    const Identity& identity, const CompanyScope& scope, ObjectContext& context, const Supplier* excluding)
{
    return match(identity, fetchCandidates(scope, context, excluding));
}

QList<Supplier*> SupplierMatcher::fetchCandidates(
    const CompanyScope& scope, ObjectContext& context, const Supplier* excluding)
{
    FetchRequest request = Supplier::fetchRequest();
    request.where(scope.predicate(QStringLiteral("companyID"), Predicate::equal(QStringLiteral("trashedAt"), QVariant())));
    const Result<QList<Supplier*>> fetched = context.fetch<Supplier>(request);
    if (!fetched.ok())
        return {};
    QList<Supplier*> candidates;
    for (Supplier* supplier : fetched.value()) {
        if (supplier->isDeleted() || supplier == excluding)
            continue;
        candidates.append(supplier);
    }
    // Creation time first; the identifier text makes the order total, so "oldest" is always one supplier.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Supplier* a, const Supplier* b) {
        // match() returns the first hit in list order, so this sort decides which of several equal
        // suppliers wins.
        if (a->createdAt() != b->createdAt())
            return a->createdAt() < b->createdAt();
        return a->id().toString(QUuid::WithoutBraces).toUpper() < b->id().toString(QUuid::WithoutBraces).toUpper();
    });
    return candidates;
}

// The keys form the outer loop and the candidates the inner one, so a stronger key beats age: a
// newer supplier with the right VAT ID wins over an older one that only shares the name. Within
// one key the earliest candidate in the list wins, which is the oldest when the list comes from
// fetchCandidates().
std::optional<SupplierMatcher::Match> SupplierMatcher::match(const Identity& identity, const QList<Supplier*>& candidates)
{
    const Keys wanted = Keys::of(identity);
    struct Stage
    {
        MatchKey key;
        // A pointer to the member of Keys, so that one loop can read the same key from both sides
        // at every stage.
        std::optional<QString> Keys::*field;
        bool checksVATID;
        bool checksTaxNumber;
    };
    // Array order is matching order. The flags name the keys that must not contradict the hit: a
    // tax number match is dropped when the VAT IDs differ, an IBAN or name match when the VAT IDs
    // or the tax numbers differ. Differing IBANs do not stop a name match, so a supplier with a
    // new bank account is still found by its name.
    static constexpr Stage stages[] = {
        {MatchKey::vatID, &Keys::vatID, false, false},
        {MatchKey::taxNumber, &Keys::taxNumber, true, false},
        {MatchKey::iban, &Keys::iban, true, true},
        {MatchKey::name, &Keys::name, true, true},
    };
    for (const Stage& stage : stages) {
        const std::optional<QString>& wantedKey = wanted.*stage.field;
        // Needed before the comparison below: two absent optionals compare equal, so a seller
        // without this key would otherwise match the first supplier that lacks it as well.
        if (!wantedKey)
            continue;
        for (Supplier* candidate : candidates) {
            const Keys keys = Keys::of(*candidate);
            if (keys.*stage.field != wantedKey)
                continue;
            // Skips only this candidate; a later one with the same key and no contradiction can
            // still be the match.
            if (stage.checksVATID && conflicts(wanted.vatID, keys.vatID))
                continue;
            if (stage.checksTaxNumber && conflicts(wanted.taxNumber, keys.taxNumber))
                continue;
            return Match{candidate, stage.key};
        }
    }
    return std::nullopt;
}

QString SupplierMatcher::asciiAlphanumerics(const std::optional<QString>& text)
{
    QString result;
    if (!text)
        return result;
    for (const QChar c : *text) {
        if (isASCIILetterOrDigit(c))
            result.append(c);
    }
    return result;
}

std::optional<QString> SupplierMatcher::normalizedVATID(const std::optional<QString>& text)
{
    // Spaces, dots and hyphens go first, so "CHE-123.456.789 MWST" arrives at the suffix check as
    // "CHE123456789MWST" and leaves it as "CHE123456789".
    QString key = asciiAlphanumerics(text).toUpper();
    if (key.startsWith(QLatin1String("CHE"))) {
        // The Swiss company number carries its tax suffix in one of three languages.
        for (const QLatin1String suffix : {QLatin1String("MWST"), QLatin1String("TVA"), QLatin1String("IVA")}) {
            if (key.endsWith(suffix))
                key.chop(suffix.size());
        }
    }
    // Tested after the suffix is gone: "CHE MWST" shrinks to "CHE", three characters, and gives no
    // key.
    if (key.size() < 4)
        return std::nullopt;
    return key;
}

// Letters and separators are dropped, so "12/345/67890" and "1234567890" are the same key. The key
// stays text, which keeps leading zeros significant.
std::optional<QString> SupplierMatcher::normalizedTaxNumber(const std::optional<QString>& text)
{
    QString digits;
    if (text) {
        for (const QChar c : *text) {
            if (c.unicode() >= u'0' && c.unicode() <= u'9')
                digits.append(c);
        }
    }
    if (digits.size() < 6)
        return std::nullopt;
    return digits;
}

std::optional<QString> SupplierMatcher::normalizedIBAN(const std::optional<QString>& text)
{
    const QString key = asciiAlphanumerics(text).toUpper();
    // Only the length is tested, not the check digits, so a misread IBAN of sufficient length
    // still becomes a key; it just equals no correctly stored one.
    if (key.size() < 15)
        return std::nullopt;
    return key;
}

// Folds the text, splits it into words, joins single letters and then drops legal forms, in that
// order, because the legal form list holds folded, joined words. "Müller & Co. KG" becomes
// "muller", "co", "kg" and ends as "muller".
std::optional<QString> SupplierMatcher::normalizedName(const std::optional<QString>& text)
{
    QString folded = foldedName(text.value_or(QString()));
    for (QChar& c : folded) {
        // Punctuation becomes a space instead of vanishing, so "Meier-Schulz" stays two words and
        // equals "Meier Schulz".
        if (!c.isLetterOrNumber())
            c = QLatin1Char(' ');
    }
    const QStringList pieces = folded.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Letters written apart ("G m b H", "A.B.C.") count as one word.
    QStringList words;
    QString run;
    for (const QString& piece : pieces) {
        // Single characters collect in the run until a longer piece closes it: "A.B.C. Handel"
        // gives "abc" and "handel".
        if (piece.size() == 1) {
            run += piece;
            continue;
        }
        if (!run.isEmpty()) {
            words.append(run);
            run.clear();
        }
        words.append(piece);
    }
    // Closes a run that ends the name, as in "Muster G m b H", whose last word becomes "gmbh" and
    // is then dropped as a legal form.
    if (!run.isEmpty())
        words.append(run);
    if (words.isEmpty())
        return std::nullopt;
    // The first word stays even when it is in the list, so "SE Handel GmbH" keeps "se handel" and
    // a name made only of legal forms still has a word left.
    QStringList kept{words.first()};
    for (qsizetype i = 1; i < words.size(); ++i) {
        if (!legalFormWords().contains(words.at(i)))
            kept.append(words.at(i));
    }
    const QString key = kept.join(QLatin1Char(' '));
    // "X GmbH" is reduced to "x", too short to identify a supplier, and gives no key.
    if (key.size() < 2)
        return std::nullopt;
    return key;
}

// Entries must be in the form normalizedName() produces: lower case, without accents or dots,
// single letters joined. An entry written "e.K." would never hit. "Sp. z o.o." arrives as "sp" and
// "zoo", which is why both stand here; "und" makes "Müller und Co" equal to "Müller & Co".
const QSet<QString>& SupplierMatcher::legalFormWords()
{
    static const QSet<QString> words{QStringLiteral("gmbh"), QStringLiteral("mbh"), QStringLiteral("ag"),
        QStringLiteral("kg"), QStringLiteral("kgaa"), QStringLiteral("ohg"), QStringLiteral("gbr"), QStringLiteral("ug"),
        QStringLiteral("haftungsbeschrankt"), QStringLiteral("ek"), QStringLiteral("ekfm"), QStringLiteral("ekfr"),
        QStringLiteral("ev"), QStringLiteral("eg"), QStringLiteral("se"), QStringLiteral("co"), QStringLiteral("und"),
        QStringLiteral("partg"), QStringLiteral("partgmbb"), QStringLiteral("gesmbh"), QStringLiteral("og"),
        QStringLiteral("sarl"), QStringLiteral("sas"), QStringLiteral("sasu"), QStringLiteral("sa"), QStringLiteral("eurl"),
        QStringLiteral("sci"), QStringLiteral("snc"), QStringLiteral("scop"), QStringLiteral("ltd"),
        QStringLiteral("limited"), QStringLiteral("inc"), QStringLiteral("incorporated"), QStringLiteral("llc"),
        QStringLiteral("llp"), QStringLiteral("corp"), QStringLiteral("corporation"), QStringLiteral("plc"),
        QStringLiteral("lp"), QStringLiteral("bv"), QStringLiteral("nv"), QStringLiteral("spa"), QStringLiteral("srl"),
        QStringLiteral("sro"), QStringLiteral("sp"), QStringLiteral("zoo"), QStringLiteral("spzoo"), QStringLiteral("sk"),
        QStringLiteral("ab"), QStringLiteral("as"), QStringLiteral("oy"), QStringLiteral("aps")};
    return words;
}
