// The matching of a seller to a stored supplier of one company, and the normalised forms of VAT
// identifiers, tax numbers, IBANs and names by which every seller comparison is made.
#pragma once

#include "company/scope/CompanyScope.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class ObjectContext;
class Supplier;

class SupplierMatcher
{
public:
    SupplierMatcher() = delete;

    // The identity to look for, as the caller has it (not yet normalised).
    struct Identity
    {
        std::optional<QString> name = std::nullopt;
        std::optional<QString> vatID = std::nullopt;
        std::optional<QString> taxNumber = std::nullopt;
        std::optional<QString> iban = std::nullopt;

        bool operator==(const Identity&) const = default;
    };

    // The key that produced a match, strongest first.
    enum class MatchKey { vatID, taxNumber, iban, name };
    static QString rawValue(MatchKey key);
    // The case names exactly; any other text is no key.
    static std::optional<MatchKey> matchKeyFromRawValue(const QString& text);

    struct Match
    {
        Supplier* supplier = nullptr;
        MatchKey key = MatchKey::name;
    };

    // The oldest supplier of the company, outside the trash and other than `excluding`, that the
    // identity stands for. Never writes; a failed fetch is no match.
    static std::optional<Match> findMatch(const Identity& identity, const CompanyScope& scope, ObjectContext& context,
        const Supplier* excluding = nullptr);
    // The company's suppliers outside the trash, without those deleted in the context and without
    // `excluding`, oldest first (equal creation times by the upper-case text of `id`).
    static QList<Supplier*> fetchCandidates(const CompanyScope& scope, ObjectContext& context,
        const Supplier* excluding = nullptr);
    // The first candidate by VAT ID, then tax number, then IBAN, then name; a weaker key counts
    // only where the stronger keys both sides carry agree.
    static std::optional<Match> match(const Identity& identity, const QList<Supplier*>& candidates);

    // The ASCII letters and digits of the text, in order; empty for an absent text.
    static QString asciiAlphanumerics(const std::optional<QString>& text);
    // Letters and digits upper-cased, a Swiss "CHE" number without its trailing MWST/TVA/IVA;
    // none below 4 characters.
    static std::optional<QString> normalizedVATID(const std::optional<QString>& text);
    // The ASCII digits; none below 6.
    static std::optional<QString> normalizedTaxNumber(const std::optional<QString>& text);
    // Letters and digits upper-cased; none below 15.
    static std::optional<QString> normalizedIBAN(const std::optional<QString>& text);
    // Folded words without punctuation and without legal forms after the first word; none below 2
    // characters.
    static std::optional<QString> normalizedName(const std::optional<QString>& text);

    static const QSet<QString>& legalFormWords();
};
