// The seller's identifiers: VAT identifier, IBAN and BIC, tax number, e-mail addresses and country, each
// told apart from the receiving company's own.
#include "Murello/Lexicon.h"
#include "Murello/SellerAnalyzer.h"
#include "Murello/SellerRules.h"
#include "Murello/TextFolding.h"

#include <QMap>

#include <algorithm>

namespace Murello {

// Each row's names are separated by "|" and compared whole with a match of the country pattern in
// folded text, so they must be folded too: "osterreich" here, not the spelling with an umlaut. A
// new name counts only if the country pattern can also match it, and a name listed in two rows
// would go to the earlier one.
const QList<CountryNames> countryNameTable {
    { u"deutschland|germany|allemagne", u"DE" },
    { u"osterreich|austria|autriche", u"AT" },
    { u"schweiz|switzerland|suisse|svizzera", u"CH" },
    { u"frankreich|france", u"FR" },
    { u"irland|ireland|irlande", u"IE" },
    { u"zypern|cyprus|chypre", u"CY" },
    { u"luxemburg|luxembourg", u"LU" },
    { u"niederlande|netherlands|pays-bas", u"NL" },
    { u"belgien|belgium|belgique", u"BE" },
    { u"italien|italy|italia", u"IT" },
    { u"spanien|spain|espana", u"ES" },
    { u"polen|poland|polska", u"PL" },
    { u"vereinigtes konigreich|united kingdom|england", u"GB" },
    { u"united states|usa|vereinigte staaten", u"US" },
    { u"kanada|canada", u"CA" },
    { u"danemark|denmark", u"DK" },
    { u"schweden|sweden", u"SE" },
    { u"tschechien|czech", u"CZ" },
    { u"liechtenstein", u"LI" },
};

namespace {

// A possible VAT identifier of the seller with the points it earned. The segment stays empty when
// the identifier came from a payment code, which has no place among the text segments.
struct VATIDCandidate
{
    QString id;
    int score = 0;
    QList<ReceiptEvidence> evidence;
    std::optional<int64_t> segment;
};

// Unlike the VAT candidate this keeps no segment, since the page position is used up in the score
// and nothing later asks where the account stood.
struct IBANCandidate
{
    QString iban;
    int score = 0;
    QList<ReceiptEvidence> evidence;
};

// Keeps the order in which values were first seen; a repeated value leaves the list as it is.
void appendOnce(QList<QString> &list, const QString &value)
{
    if (!list.contains(value))
        list.append(value);
}

// The list with the chosen value moved to the front.
void putFirst(QList<QString> &list, const QString &value)
{
    // Removing before prepending keeps the value in the list once, even if it was already there.
    list.removeAll(value);
    list.prepend(value);
}

// What may stand around a number after its label.
bool isNumberPadding(QChar c)
{
    return QStringView(u" :.#").contains(c);
}

// Ranges are half open, so touching ends do not meet: location 5 with length 3 ends at 8 and does
// not meet a range that starts at 8, but does meet one that starts at 7.
bool rangesMeet(TextRange a, TextRange b)
{
    return a.location < b.location + b.length && b.location < a.location + a.length;
}

} // namespace

// Counts country names over the document's segments and returns the code named most often, or
// nothing when no name is found. It reads only the page, so it can run before any identifier is
// known.
std::optional<QString> SellerAnalyzer::guessSellerCountry() const
{
    QMap<QString, int> counts;
    for (const TextSegment &segment : m_page.layout().segments) {
        // The receiving company's address would vote for its own country, and segments of 80 or
        // more folded characters are left out of the count as well.
        if (m_page.recipientSegments().contains(segment.id) || segment.folded.size() > 79)
            continue;
        for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::countryName).matches(segment.folded)) {
            const QString name = segment.folded.mid(match.group(1).location, match.group(1).length);
            for (const CountryNames &row : countryNameTable) {
                // The match must equal a whole name of the row: "france" equals the second name of
                // "frankreich|france" and adds one to FR.
                if (QString::fromUtf16(row.names).split(u'|').contains(name)) {
                    ++counts[QString::fromUtf16(row.code)];
                    break;
                }
            }
        }
    }
    std::optional<QString> best;
    int bestCount = 0;
    // The map runs in ascending order, so a later code with an equal count is the greater one.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // With >= a tie goes to the later code. For AT 1, DE 2, FR 2 the best moves from AT to DE
        // and then to FR.
        if (it.value() >= bestCount) {
            best = it.key();
            bestCount = it.value();
        }
    }
    return best;
}

// Collects candidates from labelled or bare identifiers in the text, from numbers without a
// country prefix and from payment codes, then takes the highest score. It needs sellerCountryCode
// to be set already, and it leaves sellerVATID and sellerVATSegment empty when no candidate
// remains.
void SellerAnalyzer::findVATIDs(PartyAnalysis &party) const
{
    QList<VATIDCandidate> candidates;
    for (const TextSegment &segment : m_page.layout().segments) {
        const bool inRecipient = m_page.recipientSegments().contains(segment.id);
        const QList<IdentifierToken> tokens = ValueParsers::vatIDs(segment.text);
        QList<TextRange> ibanRanges;
        QString leftFolded;
        if (!tokens.isEmpty()) {
            for (const IdentifierToken &iban : ValueParsers::ibans(segment.text))
                ibanRanges.append(iban.range);
            // The nearest segment on the left in the row often holds the label.
            for (const TextSegment &other : m_page.layout().segmentsInRow(segment.row)) {
                // Only segments that end before this one begins count as left of it; the last such
                // segment the row yields is kept.
                if (other.id != segment.id && other.box.maxX() <= segment.box.minX())
                    leftFolded = other.folded;
            }
        }

        for (const IdentifierToken &token : tokens) {
            // An IBAN also begins with a country code and digits, so part of one can read like a
            // VAT identifier. A token that overlaps an IBAN is dropped before it reaches even the
            // list of all identifiers.
            const bool insideIBAN = std::any_of(ibanRanges.cbegin(), ibanRanges.cend(),
                [&token](TextRange range) { return range.length > 0 && rangesMeet(range, token.range); });
            if (insideIBAN)
                continue;
            // Listed before the checks below, so vatIDs also holds the receiving company's own
            // identifiers and those on the customer's side; they just never become candidates.
            appendOnce(party.vatIDs, token.value);
            // Only the text before the token is context, together with the left neighbour, so a
            // label or customer word after the number has no effect on it.
            const QString context = fold(segment.text.left(token.range.location)) + u' ' + leftFolded;
            if (m_page.ownVATIDs().contains(token.value) || inRecipient
                || Lexicon::regex(Pattern::customerSideWord).isMatchedIn(context))
                continue;
            int score = Lexicon::regex(Pattern::vatIDLabel).isMatchedIn(context) ? IdentifierWeight::vatIDLabelled
                                                                              : IdentifierWeight::vatIDUnlabelled;
            if (m_page.footOnPage(segment) > 0.8 || m_page.topOnPage(segment) < 0.3)
                score += IdentifierWeight::vatIDAtEdge;
            if (token.value.startsWith(u"DE") || token.value.startsWith(u"ATU"))
                score += IdentifierWeight::vatIDHomeCountry;
            candidates.append({ token.value, score, segment.textEvidence(token.range), segment.id });
        }

        // A label followed by the number without its country prefix.
        const auto label = Lexicon::regex(Pattern::vatIDLabel).firstMatch(segment.folded);
        // The number alone does not say its country, so this path depends on the guessed one and
        // is skipped without it.
        if (!label || inRecipient || !party.sellerCountryCode)
            continue;
        const auto rest = segment.textSuffix(label->range().location + label->range().length);
        if (!rest)
            continue;
        // Padding goes first, then the first piece is taken: ": 123456789 Seite 1" gives
        // "123456789". Pieces shorter than 8 characters or not starting with a number are passed
        // over.
        const QStringList pieces = trimmedWhere(rest->first, isNumberPadding).split(u' ', Qt::SkipEmptyParts);
        if (pieces.isEmpty() || pieces.first().size() < 8 || !pieces.first().at(0).isNumber())
            continue;
        const std::optional<QString> id = ValueParsers::normalizedVATID(pieces.first(), *party.sellerCountryCode);
        // An identifier that is already a candidate, perhaps from the full form in this same
        // segment, is not entered a second time with the weight for a missing prefix.
        if (!id || m_page.ownVATIDs().contains(*id)
            || std::any_of(candidates.cbegin(), candidates.cend(), [&id](const VATIDCandidate &c) { return c.id == *id; }))
            continue;
        appendOnce(party.vatIDs, *id);
        candidates.append({ *id, IdentifierWeight::vatIDWithoutPrefix, segment.textEvidence(rest->second), segment.id });
    }

    for (const ReceiptPaymentCode &code : m_page.codes()) {
        if (!code.vatID || !ValueParsers::checkedVATID(*code.vatID) || m_page.ownVATIDs().contains(*code.vatID))
            continue;
        appendOnce(party.vatIDs, *code.vatID);
        candidates.append({ *code.vatID, IdentifierWeight::vatIDPaymentCode, code.evidence, std::nullopt });
    }

    // The strict comparison keeps the earliest candidate on equal scores, so text wins over a
    // payment code. The pointer aims into the list, which must not change until the result is
    // copied out.
    const VATIDCandidate *best = nullptr;
    for (const VATIDCandidate &candidate : candidates) {
        if (!best || candidate.score > best->score)
            best = &candidate;
    }
    if (!best)
        return;
    // The score becomes a confidence as a share of vatIDCertain, capped at mostConfidence however
    // many points were added.
    party.sellerVATID = ReceiptValue<QString> { best->id,
        std::min(double(best->score) / IdentifierWeight::vatIDCertain, IdentifierWeight::mostConfidence), best->evidence };
    party.sellerVATSegment = best->segment;
    putFirst(party.vatIDs, best->id);
}

// Chooses the account to pay and then the BIC that goes with it. The order matters, because the
// BIC search compares each payment code with the IBAN chosen here.
void SellerAnalyzer::findIBANs(PartyAnalysis &party) const
{
    QList<IBANCandidate> candidates;
    for (const TextSegment &segment : m_page.layout().segments) {
        const QList<IdentifierToken> found = ValueParsers::ibans(segment.text);
        if (found.isEmpty())
            continue;
        QStringList rowTexts;
        for (const TextSegment &other : m_page.layout().segmentsInRow(segment.row))
            rowTexts.append(other.folded);
        const QString rowText = rowTexts.join(u' ');
        // The payer's own account, named in a debit note or a refund, is not where to pay.
        const bool excluded = m_page.recipientSegments().contains(segment.id)
            || Lexicon::regex(Pattern::customerAccountWord).isMatchedIn(rowText);
        for (const IdentifierToken &token : found) {
            // Skipped before the list is filled, so ibans, unlike vatIDs, leaves out the receiving
            // company's accounts and any IBAN in an excluded segment or row.
            if (m_page.ownIBANs().contains(token.value) || excluded)
                continue;
            appendOnce(party.ibans, token.value);
            const QString prefix = fold(segment.text.left(token.range.location));
            // The word may stand before the number or anywhere in its row, so a label in a
            // neighbouring column counts too.
            int score = prefix.contains(u"iban") || rowText.contains(u"iban") ? IdentifierWeight::ibanLabelled
                                                                               : IdentifierWeight::ibanUnlabelled;
            if (rowText.contains(u"bank") || rowText.contains(u"konto"))
                score += IdentifierWeight::ibanBankWord;
            if (m_page.footOnPage(segment) > 0.75)
                score += IdentifierWeight::ibanAtFoot;
            candidates.append({ token.value, score, segment.textEvidence(token.range) });
        }
    }
    for (const ReceiptPaymentCode &code : m_page.codes()) {
        if (!code.iban || !ValueParsers::isValidIBAN(*code.iban) || m_page.ownIBANs().contains(*code.iban))
            continue;
        appendOnce(party.ibans, *code.iban);
        candidates.append({ *code.iban, IdentifierWeight::ibanPaymentCode, code.evidence });
    }
    const IBANCandidate *best = nullptr;
    for (const IBANCandidate &candidate : candidates) {
        if (!best || candidate.score > best->score)
            best = &candidate;
    }
    if (best) {
        party.iban = ReceiptValue<QString> { best->iban,
            std::min(double(best->score) / IdentifierWeight::ibanCertain, IdentifierWeight::mostConfidence), best->evidence };
        putFirst(party.ibans, best->iban);
    }

    // The BIC of the code that belongs to the chosen account (or, without one, of a code without account).
    for (const ReceiptPaymentCode &code : m_page.codes()) {
        if (!code.bic)
            continue;
        // With a chosen IBAN the code must carry that same IBAN; without one it must carry none.
        // This keeps the BIC of one account from being paired with another.
        if (party.iban ? (!code.iban || *code.iban != party.iban->value) : code.iban.has_value())
            continue;
        const QList<IdentifierToken> bics = ValueParsers::bics(*code.bic);
        // The code's whole value must parse as one BIC. The loop ends at the first code that fits
        // the account even if its BIC fails this test, and the text search below may then still
        // find one.
        if (!bics.isEmpty() && bics.first().value == *code.bic)
            party.bic = ReceiptValue<QString> { *code.bic, IdentifierWeight::bicPaymentCode, code.evidence };
        break;
    }
    // A BIC in the text is looked for only when an IBAN was chosen and no code supplied one.
    if (party.bic || !party.iban)
        return;
    for (const TextSegment &segment : m_page.layout().segments) {
        if (m_page.recipientSegments().contains(segment.id))
            continue;
        const auto page = std::find_if(m_page.layout().pages.cbegin(), m_page.layout().pages.cend(),
            [&segment](const TextPage &p) { return p.index == segment.page; });
        // Recognition misreads too many letters of a code without a check digit.
        if (page == m_page.layout().pages.cend() || page->source != ReceiptTextSource::pdfText)
            continue;
        const auto label = Lexicon::regex(Pattern::bicLabel).firstMatch(segment.folded);
        if (!label)
            continue;
        const auto rest = segment.textSuffix(label->range().location + label->range().length);
        if (!rest)
            continue;
        const QList<IdentifierToken> bics = ValueParsers::bics(rest->first.toUpper());
        if (bics.isEmpty())
            continue;
        // The BIC's range counts from the start of the text after the label, so that text's own
        // location is added to point the evidence into the segment.
        party.bic = ReceiptValue<QString> { bics.first().value, IdentifierWeight::bicLabelled,
            segment.textEvidence({ rest->second.location + bics.first().range.location, bics.first().range.length }) };
        return;
    }
}

// Takes the first labelled number in segment order that passes the checks; there is no scoring.
// Segments whose number fails are skipped and the search goes on.
void SellerAnalyzer::findTaxNumber(PartyAnalysis &party) const
{
    for (const TextSegment &segment : m_page.layout().segments) {
        if (m_page.recipientSegments().contains(segment.id))
            continue;
        const auto label = Lexicon::regex(Pattern::taxNumberLabel).firstMatch(segment.folded);
        if (!label)
            continue;
        const auto rest = segment.textSuffix(label->range().location + label->range().length);
        if (!rest)
            continue;
        const QString trimmed = trimmedWhere(rest->first, isNumberPadding);
        const auto form = Lexicon::regex(Pattern::taxNumberForm).firstMatch(trimmed);
        if (!form)
            continue;
        const QString written = trimmed.mid(form->range().location, form->range().length);
        QString digits;
        for (const QChar c : written) {
            if (c.isNumber())
                digits.append(c);
        }
        // Separators are ignored for the length and for the comparison with the company's own
        // numbers: "123/456/78901" counts as 11 digits. The value handed out keeps its written
        // form.
        if (digits.size() < 10 || m_page.ownTaxNumbers().contains(digits))
            continue;
        party.sellerTaxNumber = ReceiptValue<QString> { written, IdentifierWeight::taxNumber, segment.evidence() };
        return;
    }
}

PartyAnalysis SellerAnalyzer::analyze() const
{
    PartyAnalysis party;
    // The country comes first because findVATIDs completes numbers without a prefix from it, and
    // findSellerName comes after findVATIDs because it reads sellerVATSegment.
    party.sellerCountryCode = guessSellerCountry();
    findVATIDs(party);
    findIBANs(party);
    findTaxNumber(party);
    QSet<QString> emails;
    for (const TextSegment &segment : m_page.layout().segments) {
        if (m_page.recipientSegments().contains(segment.id) || !segment.text.contains(u'@'))
            continue;
        for (const MurelloRegex::Match &match : Lexicon::regex(Pattern::email).matches(segment.text))
            emails.insert(segment.text.mid(match.range().location, match.range().length).toLower());
    }
    // The set drops duplicates but has no fixed order, so sorting is what makes the result the
    // same from run to run.
    party.emails = emails.values();
    std::sort(party.emails.begin(), party.emails.end());
    findSellerName(party);
    return party;
}

} // namespace Murello
